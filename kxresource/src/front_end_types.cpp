// The front end's build of this library (0.87.00): its table of 29 chunk
// types, derived from the current types so the two cannot drift apart, and
// that build's defaults. Only the front end target compiles this file; the
// getters and default functions here take the public names there.
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chunk_types.h"
#include "exporter_defaults.h"
#include "fields.h"
#include "kxr.h"
#include "lib_convert_defaults.h"
#include "value_tables.h"

namespace kxr {
namespace {

// The conversion types of this build in table order, then the generic one.
constexpr const char* kConvertNames[] = {
    "PS2ConvertOptions",    "GCConvertOptions",         "XboxConvertOptions",    "PCConvertOptions",
    "TorvelinConvertOptions", "GLES11ConvertOptions",   "PSPConvertOptions",     "MQ12ConvertOptions",
    "DirectXG20ConvertOptions", "Xbox360ConvertOptions", "PS3ConvertOptions",    "KXRConvertOptions",
};
constexpr size_t kConvertCount = std::size(kConvertNames);
constexpr size_t kGenericIndex = kConvertCount - 1;
constexpr size_t kBuiltinCount = 29;

// Scene export fields added since this build.
constexpr std::string_view kSceneAddedSince[] = {
    "outputFileCompress", "outputShaderFile",   "separateFile",          "separateObject",
    "useTriangulation",   "outputFileList",     "instanceToMesh",        "outputCustomAttrMotion",
    "customAttrMotKeyType", "maxMtxRoundMode",  "maxUseTexOutputAmount", "xsiGetPeltaMatAttr",
    "xsiUseTangentSpace", "xsiResetActor",      "xsiOutputAmbientMap",   "xsiUseCameraProj",
    "xsiUseTargetName",   "xsiResetPointAt",    "xsiOutputMaterialType", "xsiTriangulate",
    "xsiUseIsTransMapFunc",
};

// The flag vocabularies of this build: the later bits are missing.
constexpr KXRFlagItem kOutputNodeFlags[] = {
    {0, 0x0u, "NONE"},   {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "MODEL"},     {1, 0x2u, "ENVELOPE"},
    {1, 0x4u, "CAMERA"}, {1, 0x8u, "LIGHT"},       {1, 0x10u, "INSTANCE"}, {1, 0x20u, "BONE"},
    {1, 0x40000000u, "OUTPUT"}};
constexpr KXRFlagItem kMaterialAnimationFlags[] = {
    {0, 0x0u, "NONE"},      {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "TRANS"},    {1, 0x2u, "REFLECT"},
    {1, 0x4u, "SPECULAR"},  {1, 0x8u, "DIFFUSE"},     {1, 0x10u, "AMBIENT"}, {1, 0x40000000u, "OUTPUT"}};
constexpr KXRFlagItem kTextureAnimationFlags[] = {
    {0, 0x0u, "NONE"}, {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "UOFFSET"},        {1, 0x2u, "VOFFSET"},
    {1, 0x4u, "PIC"},  {1, 0x8u, "BLEND"},       {1, 0x40000000u, "OUTPUT"}};
constexpr KXRFlagItem kPlatformFlags[] = {
    {0, 0x0u, "NONE"}, {1, 0x1u, "PS2"},    {1, 0x2u, "GC"},     {1, 0x4u, "XB"},    {1, 0x8u, "PC"},
    {1, 0x10u, "QV"},  {1, 0x20u, "PSP"},   {1, 0x40u, "MQ12"},  {1, 0x80u, "DXG20"}, {1, 0x100u, "PS3"},
    {1, 0x200u, "X360"}, {1, 0x400u, "GLES11"}};

template <size_t N>
bool Listed(const std::string_view (&names)[N], const char* name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

void Replace(std::vector<KXRField>& fields, const char* name, const KXRField& with) {
    for (KXRField& f : fields)
        if (std::strcmp(f.name, name) == 0) f = with;
}

// Where each field of the earlier conversion types sits in our record.
struct Place {
    size_t offset;
    int32_t type;
};

const std::map<std::string, Place, std::less<>>& ConvertPlaces() {
    static const std::map<std::string, Place, std::less<>> places = [] {
        std::map<std::string, Place, std::less<>> out;
        for (const char* name : kConvertNames)
            for (const KXRField& f : lib::EarlierConvertFields(CurrentType(name), false))
                out.emplace(f.name, Place{f.offset, f.type});
        return out;
    }();
    return places;
}

void Apply(std::span<const lib::DefaultValue> values, unsigned char* record) {
    const auto& places = ConvertPlaces();
    for (const lib::DefaultValue& v : values) {
        auto it = places.find(std::string_view(v.field));
        if (it == places.end()) continue;
        unsigned char* at = record + it->second.offset;
        if (it->second.type == KXR_FIELD_TEXT256 || it->second.type == KXR_FIELD_TEXT64) {
            const size_t size = it->second.type == KXR_FIELD_TEXT256 ? 256 : 64;
            CopyText(reinterpret_cast<char*>(at), size, v.text ? v.text : "");
        } else if (it->second.type == KXR_FIELD_FLOAT) {
            const float f = static_cast<float>(v.number);
            std::memcpy(at, &f, sizeof f);
        } else {
            const int32_t n = static_cast<int32_t>(v.number);
            std::memcpy(at, &n, sizeof n);
        }
    }
}

// The common defaults, then the part of the named type (none for the generic).
void ConvertDefaults(KXRConvertOptions* record, std::string_view typeName) {
    if (!record) return;
    std::memset(record, 0, sizeof *record);
    auto* bytes = reinterpret_cast<unsigned char*>(record);
    Apply(lib::CommonDefaults(), bytes);
    Apply(lib::TargetDefaults(typeName), bytes);
}

// The defaults come from constant tables: each type's record is made once
// and copied, since every entry of a big resource starts from it.
template <size_t I>
void ConvertThunk(void* record) {
    static const KXRConvertOptions made = [] {
        KXRConvertOptions r;
        ConvertDefaults(&r, kConvertNames[I]);
        return r;
    }();
    if (record) std::memcpy(record, &made, sizeof made);
}

template <size_t... I>
constexpr auto MakeThunks(std::index_sequence<I...>) {
    return std::array<void (*)(void*), sizeof...(I)>{&ConvertThunk<I>...};
}
constexpr auto kConvertThunks = MakeThunks(std::make_index_sequence<kConvertCount>());

void SceneDefaults(void* record) {
    if (!record) return;
    auto* o = static_cast<ZQRExportOptions*>(record);
    std::memset(o, 0, sizeof *o);
    CopyText(o->outputDirName, sizeof o->outputDirName, ".");
    o->fileAttribute = 0xDu;  // DEC|VIEWDEFAULT|OPTIMIZE
    o->outputPicture = 1;
    o->addSceneName = 1;
    o->useSCADMatching = 1;
    o->outputNode = 0xFFFFFFFFu;  // FULL
    o->nodeIKCheckMotion = 1;
    o->nodeIKLimit = 2;
    o->UserFps = 30.0f;
    o->nodeMotionKeyMargin = -1;
    o->outputNodeMotion = 27;       // RT|RR|CT|CR
    o->nodeUserDataMotkeyType = 2;  // TKEY
    o->lightMotionKeyMargin = -1;
    o->outputLightMotion = 31;  // INOUTER|FARNEAR|COLOR|INTENSITY|TARGET
    o->cameraMotionKeyMargin = -1;
    o->outputCameraMotion = 15;  // ROLL|ANGLE|TARGET|UPTARGET
    o->shapeMotOptimize = 1;
    o->shapeMotionKeyType = 1;  // KEY
    o->shapeMotionKeyMargin = -1;
    o->outputShapeMotion = 15;  // VERTEX|NORMAL|DIFFUSE|UV
    o->morphWtMotionKeyMargin = -1;
    o->materialAnimationKeyMargin = -1;
    o->textureAnimationKeyMargin = -1;
    SetExporterSideDefaults(o);
    o->xsiShapeVtxPosEpsilon = 0.01f;
    o->xsiShapeVtxNorEpsilon = 0.01f;
    o->xsiKXTextureMappingMode = 1;
    o->xsiGetPeltaMatAttr = 1;  // holds xsiForPeltaExport in this build
}

// Built once and never moved: the chunk types point into the field vectors.
struct Registry {
    std::array<std::vector<KXRField>, kConvertCount> convertFields;
    std::vector<KXRField> sceneFields;
    std::vector<KXRField> baseFields;
    std::array<KXRChunkType, kBuiltinCount> builtins{};
    KXRChunkType generic{};
    KXRChunkType pspTex{};
    KXRChunkType pspPal{};
    KXRChunkType gles11Tex{};

    Registry();
};

Registry::Registry() {
    size_t i = 0;
    for (size_t t = 0; t < kConvertCount; ++t) {
        const KXRChunkType* current = CurrentType(kConvertNames[t]);
        convertFields[t] = lib::EarlierConvertFields(current, std::strcmp(current->name, "GLES11ConvertOptions") == 0);
        const KXRChunkType type{current->name, convertFields[t].data(), static_cast<int32_t>(convertFields[t].size()),
                                kConvertThunks[t], sizeof(KXRConvertOptions)};
        if (t == kGenericIndex)
            generic = type;
        else
            builtins[i++] = type;
    }

    using texrec::Kind;
    using texrec::Palette;
    gles11Tex = texrec::TextureType(Kind::GLES11);
    for (Kind k : {Kind::PS2, Kind::GC, Kind::Xbox, Kind::PC, Kind::Torvelin, Kind::GLES11, Kind::DirectXG20,
                   Kind::Xbox360, Kind::PS3, Kind::QL})
        builtins[i++] = k == Kind::GLES11 ? gles11Tex : texrec::TextureType(k);
    for (Palette p : {Palette::PS2, Palette::GC, Palette::QL}) builtins[i++] = texrec::PaletteType(p);

    const KXRChunkType scene = exportrec::SceneExportType();
    for (int32_t f = 0; f < scene.fieldCount; ++f) {
        const KXRField& field = scene.fields[f];
        if (Listed(kSceneAddedSince, field.name)) continue;
        sceneFields.push_back(field);
        if (std::strcmp(field.name, "xsiSeparateMotionTrack") == 0)
            sceneFields.push_back(MakeField(KXR_FIELD_SWITCH, "xsiForPeltaExport",
                                            offsetof(ZQRExportOptions, xsiGetPeltaMatAttr)));
    }
    for (KXRField& f : sceneFields)
        if (std::strcmp(f.name, "outputFileType") == 0) f.enumCount = 2;  // TEXT and BINARY only
    Replace(sceneFields, "outputNode",
            MakeFlags<kOutputNodeFlags>("outputNode", offsetof(ZQRExportOptions, outputNode)));
    Replace(sceneFields, "outputMaterialAnimation",
            MakeFlags<kMaterialAnimationFlags>("outputMaterialAnimation",
                                               offsetof(ZQRExportOptions, outputMaterialAnimation)));
    Replace(sceneFields, "outputTextureAnimation",
            MakeFlags<kTextureAnimationFlags>("outputTextureAnimation",
                                              offsetof(ZQRExportOptions, outputTextureAnimation)));
    builtins[i++] = KXRChunkType{scene.name, sceneFields.data(), static_cast<int32_t>(sceneFields.size()),
                                 &SceneDefaults, scene.recordSize};

    const KXRChunkType base = exportrec::BaseExportType();
    baseFields.assign(base.fields, base.fields + base.fieldCount);
    Replace(baseFields, "currentPlatform",
            MakeFlags<kPlatformFlags>("currentPlatform", offsetof(KXRBaseExportOptions, currentPlatform)));
    builtins[i++] = KXRChunkType{base.name, baseFields.data(), static_cast<int32_t>(baseFields.size()),
                                 base.setDefaults, base.recordSize};
    for (const char* name : {"KXGCMaterialAttributePreset", "KXPS2MaterialAttributePreset",
                             "KXXBMaterialAttributePreset"})
        builtins[i++] = exportrec::PresetType(name);

    pspTex = texrec::TextureType(Kind::PSP);
    pspPal = texrec::PaletteType(Palette::PSP);
}

const Registry& Types() {
    static const Registry registry;
    return registry;
}

const KXRChunkType* Builtin(std::string_view name) {
    for (const KXRChunkType& t : Types().builtins)
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace

const KXRChunkType* GetGLES11TexConvertOptionsType() { return &Types().gles11Tex; }

}  // namespace kxr

using kxr::Builtin;
using kxr::ConvertDefaults;
using kxr::Types;

extern "C" {

const KXRChunkType* kxrGetBuiltinChunkTypes(int32_t* count) {
    if (count) *count = static_cast<int32_t>(Types().builtins.size());
    return Types().builtins.data();
}

#define KXR_GETTER(fn, name) \
    const KXRChunkType* fn(void) { return Builtin(name); }
KXR_GETTER(kxrGetPS2ConvertOptionsType, "PS2ConvertOptions")
KXR_GETTER(kxrGetGCConvertOptionsType, "GCConvertOptions")
KXR_GETTER(kxrGetXboxConvertOptionsType, "XboxConvertOptions")
KXR_GETTER(kxrGetPCConvertOptionsType, "PCConvertOptions")
KXR_GETTER(kxrGetTorvelinConvertOptionsType, "TorvelinConvertOptions")
KXR_GETTER(kxrGetGLES11ConvertOptionsType, "GLES11ConvertOptions")
KXR_GETTER(kxrGetPSPConvertOptionsType, "PSPConvertOptions")
KXR_GETTER(kxrGetMQ12ConvertOptionsType, "MQ12ConvertOptions")
KXR_GETTER(kxrGetDirectXG20ConvertOptionsType, "DirectXG20ConvertOptions")
KXR_GETTER(kxrGetXbox360ConvertOptionsType, "Xbox360ConvertOptions")
KXR_GETTER(kxrGetPS3ConvertOptionsType, "PS3ConvertOptions")
KXR_GETTER(kxrGetPS2TexConvertOptionsType, "PS2TexConvertOptions")
KXR_GETTER(kxrGetGCTexConvertOptionsType, "GCTexConvertOptions")
KXR_GETTER(kxrGetXboxTexConvertOptionsType, "XboxTexConvertOptions")
KXR_GETTER(kxrGetPCTexConvertOptionsType, "PCTexConvertOptions")
KXR_GETTER(kxrGetTorvelinTexConvertOptionsType, "TorvelinTexConvertOptions")
KXR_GETTER(kxrGetDirectXG20TexConvertOptionsType, "DirectXG20TexConvertOptions")
KXR_GETTER(kxrGetXbox360TexConvertOptionsType, "Xbox360TexConvertOptions")
KXR_GETTER(kxrGetPS3TexConvertOptionsType, "PS3TexConvertOptions")
KXR_GETTER(kxrGetQLTexConvertOptionsType, "QLTexConvertOptions")
KXR_GETTER(kxrGetPS2PalConvertOptionsType, "PS2PalConvertOptions")
KXR_GETTER(kxrGetGCPalConvertOptionsType, "GCPalConvertOptions")
KXR_GETTER(kxrGetQLPalConvertOptionsType, "QLPalConvertOptions")
KXR_GETTER(kxrGetZQRExportOptionsType, "ZQRExportOptions")
KXR_GETTER(kxrGetKXRBaseExportOptionsType, "KXRBaseExportOptions")
KXR_GETTER(kxrGetKXGCMaterialAttributePresetType, "KXGCMaterialAttributePreset")
KXR_GETTER(kxrGetKXPS2MaterialAttributePresetType, "KXPS2MaterialAttributePreset")
KXR_GETTER(kxrGetKXXBMaterialAttributePresetType, "KXXBMaterialAttributePreset")
#undef KXR_GETTER

const KXRChunkType* kxrGetKXRConvertOptionsType(void) { return &Types().generic; }
const KXRChunkType* kxrGetPSPTexConvertOptionsType(void) { return &Types().pspTex; }
const KXRChunkType* kxrGetPSPPalConvertOptionsType(void) { return &Types().pspPal; }

void kxrSetDefaultConvertOptions(KXRConvertOptions* o) { ConvertDefaults(o, "KXRConvertOptions"); }
#define KXR_DEFAULTS(fn, name) \
    void fn(KXRConvertOptions* o) { ConvertDefaults(o, name); }
KXR_DEFAULTS(kxrSetDefaultPS2ConvertOptions, "PS2ConvertOptions")
KXR_DEFAULTS(kxrSetDefaultGCConvertOptions, "GCConvertOptions")
KXR_DEFAULTS(kxrSetDefaultXboxConvertOptions, "XboxConvertOptions")
KXR_DEFAULTS(kxrSetDefaultPCConvertOptions, "PCConvertOptions")
KXR_DEFAULTS(kxrSetDefaultTorvelinConvertOptions, "TorvelinConvertOptions")
KXR_DEFAULTS(kxrSetDefaultGLES11ConvertOptions, "GLES11ConvertOptions")
KXR_DEFAULTS(kxrSetDefaultPSPConvertOptions, "PSPConvertOptions")
KXR_DEFAULTS(kxrSetDefaultMQ12ConvertOptions, "MQ12ConvertOptions")
KXR_DEFAULTS(kxrSetDefaultDirectXG20ConvertOptions, "DirectXG20ConvertOptions")
KXR_DEFAULTS(kxrSetDefaultPS3ConvertOptions, "PS3ConvertOptions")
#undef KXR_DEFAULTS

void kxrSetTargetPartConvertOptions(KXRConvertOptions* o, const char* typeName) {
    if (o && typeName) kxr::Apply(kxr::lib::TargetDefaults(typeName), reinterpret_cast<unsigned char*>(o));
}

}  // extern "C"
