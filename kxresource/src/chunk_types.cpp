// The chunk types the library knows: the built-in table of 31 that a resource
// made by kxrAllResCreate uses, three more that only head option lists, and
// their getters.
#include "chunk_types.h"

#include <array>
#include <cstring>
#include <vector>

#include "convert_types.h"

namespace kxr {
#ifdef KXR_FRONTEND_BUILD
using namespace current;
#endif
namespace {

using convert::Target;

// Builds the library's chunk type descriptors once and hands out pointers to them. The conversion
// types come from two parallel tables, one of names and targets and one of default functions, with
// a field list computed for each target; the texture, palette and export types come from builders
// declared in the header. The first call to Types() fills a single Registry, and the name lookup
// and the C getters read from that same object, so a type has one address for the whole run. The
// getters find built-in types by position, which ties their indexes to the order in which the
// Registry constructor appends. A front end build leaves out the C getters but keeps CurrentType.
struct ConvertTarget {
    const char* name;
    Target target;
    void (*setDefaults)(KXRConvertOptions*);
};

// Built-in table order of the 13 conversion types.
constexpr ConvertTarget kConvertTargets[] = {
    {"PS2ConvertOptions", convert::kPS2, &kxrSetDefaultPS2ConvertOptions},
    {"GCConvertOptions", convert::kGC, &kxrSetDefaultGCConvertOptions},
    {"XboxConvertOptions", convert::kXbox, &kxrSetDefaultXboxConvertOptions},
    {"PCConvertOptions", convert::kPC, &kxrSetDefaultPCConvertOptions},
    {"TorvelinConvertOptions", convert::kQV, &kxrSetDefaultTorvelinConvertOptions},
    {"GLES11ConvertOptions", convert::kGLES11, &kxrSetDefaultGLES11ConvertOptions},
    {"GLES20ConvertOptions", convert::kGLES20, &kxrSetDefaultGLES20ConvertOptions},
    {"PSPConvertOptions", convert::kPSP, &kxrSetDefaultPSPConvertOptions},
    {"MQ12ConvertOptions", convert::kMQ12, &kxrSetDefaultMQ12ConvertOptions},
    {"DirectXG20ConvertOptions", convert::kDXG20, &kxrSetDefaultDirectXG20ConvertOptions},
    {"Xbox360ConvertOptions", convert::kX360, &kxrSetDefaultDirectXG20ConvertOptions},
    {"PS3ConvertOptions", convert::kPS3, &kxrSetDefaultPS3ConvertOptions},
    {"PSVitaConvertOptions", convert::kPSVita, &kxrSetDefaultPSVitaConvertOptions},
};
// Sizes the thunk table and the field lists, and is also the index where the texture types begin,
// now 13.
constexpr size_t kConvertCount = std::size(kConvertTargets);

// Chunk types hold a plain `void (*)(void*)`; one thunk per default function.
template <void (*F)(KXRConvertOptions*)>
void DefaultsThunk(void* record) {
    // The cast is made on the argument because calling a function through a pointer of another
    // function type is undefined in C++. The record must be a whole KXRConvertOptions.
    F(static_cast<KXRConvertOptions*>(record));
}

// Paired with kConvertTargets by index alone, so a row added or moved there needs the same change
// here. A missing last entry would still compile and leave a null pointer. Slots 9 and 10
// deliberately hold the same thunk, as both targets share one set of defaults.
constexpr void (*kConvertThunks[kConvertCount])(void*) = {
    &DefaultsThunk<&kxrSetDefaultPS2ConvertOptions>,        &DefaultsThunk<&kxrSetDefaultGCConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultXboxConvertOptions>,       &DefaultsThunk<&kxrSetDefaultPCConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultTorvelinConvertOptions>,   &DefaultsThunk<&kxrSetDefaultGLES11ConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultGLES20ConvertOptions>,     &DefaultsThunk<&kxrSetDefaultPSPConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultMQ12ConvertOptions>,       &DefaultsThunk<&kxrSetDefaultDirectXG20ConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultDirectXG20ConvertOptions>, &DefaultsThunk<&kxrSetDefaultPS3ConvertOptions>,
    &DefaultsThunk<&kxrSetDefaultPSVitaConvertOptions>,
};

// Returns the common fields first, in their own order, followed by the extra fields whose target
// mask includes this target.
std::vector<KXRField> FieldsFor(Target target) {
    std::vector<KXRField> fields(convert::CommonFields().begin(), convert::CommonFields().end());
    for (const convert::TargetField& tf : convert::TargetOnlyFields()) {
        if (!(tf.targets & target)) continue;
        // Works on a copy, so the enum list chosen below for one target does not leak into the
        // shared table and from there into other targets.
        KXRField f = tf.field;
        // The first entry whose mask matches supplies the enum list; with no match the field keeps
        // the one it came with.
        for (const convert::TargetValues& v : tf.values) {
            if (v.targets & target) {
                f.enumItems = v.items;
                f.enumCount = v.count;
                break;
            }
        }
        fields.push_back(f);
    }
    return fields;
}

// Built once and never moved: the chunk types point into the field vectors.
struct Registry {
    // Owns the field arrays that the conversion types in builtins point to. Resizing or
    // reassigning a vector after construction would leave those pointers dangling.
    std::array<std::vector<KXRField>, kConvertCount> convertFields;
    std::array<KXRChunkType, 31> builtins{};
    KXRChunkType generic{};
    KXRChunkType pspTex{};
    KXRChunkType pspPal{};

    // The index i runs on through all the groups: 0-12 conversion, 13-22 texture, 23-25 palette,
    // 26-27 export, 28-30 presets. That fills the 31 slots exactly, so a new type needs a larger
    // array as well as a getter index.
    Registry() {
        size_t i = 0;
        for (; i < kConvertCount; ++i) {
            // Must come before the next statement, which takes the address and length of the
            // stored vector.
            convertFields[i] = FieldsFor(kConvertTargets[i].target);
            builtins[i] = KXRChunkType{kConvertTargets[i].name, convertFields[i].data(),
                                       static_cast<int32_t>(convertFields[i].size()), kConvertThunks[i],
                                       sizeof(KXRConvertOptions)};
        }
        using texrec::Kind;
        using texrec::Palette;
        // PSP is left out of this list and of the palette list below; its two types are kept in
        // members of their own, so they don't shift the built-in indexes.
        for (Kind k : {Kind::PS2, Kind::GC, Kind::Xbox, Kind::PC, Kind::Torvelin, Kind::DirectXG20, Kind::Xbox360,
                       Kind::PS3, Kind::QL, Kind::PSVita})
            builtins[i++] = texrec::TextureType(k);
        for (Palette p : {Palette::PS2, Palette::GC, Palette::QL}) builtins[i++] = texrec::PaletteType(p);
        builtins[i++] = exportrec::SceneExportType();
        builtins[i++] = exportrec::BaseExportType();
        builtins[i++] = exportrec::PresetType("KXGCMaterialAttributePreset");
        builtins[i++] = exportrec::PresetType("KXPS2MaterialAttributePreset");
        builtins[i++] = exportrec::PresetType("KXXBMaterialAttributePreset");

        auto common = convert::CommonFields();
        // Takes the common fields alone, with no target's extras, so it needs no entry in
        // convertFields.
        generic = KXRChunkType{"KXRConvertOptions", common.data(), static_cast<int32_t>(common.size()),
                               &DefaultsThunk<&kxrSetDefaultConvertOptions>, sizeof(KXRConvertOptions)};
        pspTex = texrec::TextureType(Kind::PSP);
        pspPal = texrec::PaletteType(Palette::PSP);
    }
};

// The local static is built on first use, and C++ guarantees that concurrent first callers wait
// for one construction. This also makes it usable from other static initializers.
const Registry& Types() {
    static const Registry registry;
    return registry;
}

}  // namespace

// Exact, case-sensitive match, with the built-in types searched before the three separate ones.
// The result points into the registry and must not be freed.
const KXRChunkType* CurrentType(std::string_view name) {
    const Registry& r = Types();
    for (const KXRChunkType& t : r.builtins)
        if (name == t.name) return &t;
    for (const KXRChunkType* t : {&r.generic, &r.pspTex, &r.pspPal})
        if (name == t->name) return t;
    return nullptr;
}

}  // namespace kxr

// The front end build hands out the earlier types (front_end_types.cpp).
#ifndef KXR_FRONTEND_BUILD
using kxr::Types;

extern "C" {

// The count may be null when the caller wants just the array. The types lie contiguously, so the
// result can be indexed from 0 to count - 1.
const KXRChunkType* kxrGetBuiltinChunkTypes(int32_t* count) {
    if (count) *count = static_cast<int32_t>(Types().builtins.size());
    return Types().builtins.data();
}

// The index is not range-checked and must agree with the constructor's order: 13, for example, is
// the first texture type, PS2, and 23 the first palette type.
#define KXR_GETTER(fn, index) \
    const KXRChunkType* fn(void) { return &Types().builtins[index]; }
KXR_GETTER(kxrGetPS2ConvertOptionsType, 0)
KXR_GETTER(kxrGetGCConvertOptionsType, 1)
KXR_GETTER(kxrGetXboxConvertOptionsType, 2)
KXR_GETTER(kxrGetPCConvertOptionsType, 3)
KXR_GETTER(kxrGetTorvelinConvertOptionsType, 4)
KXR_GETTER(kxrGetGLES11ConvertOptionsType, 5)
KXR_GETTER(kxrGetGLES20ConvertOptionsType, 6)
KXR_GETTER(kxrGetPSPConvertOptionsType, 7)
KXR_GETTER(kxrGetMQ12ConvertOptionsType, 8)
KXR_GETTER(kxrGetDirectXG20ConvertOptionsType, 9)
KXR_GETTER(kxrGetXbox360ConvertOptionsType, 10)
KXR_GETTER(kxrGetPS3ConvertOptionsType, 11)
KXR_GETTER(kxrGetPSVitaConvertOptionsType, 12)
KXR_GETTER(kxrGetPS2TexConvertOptionsType, 13)
KXR_GETTER(kxrGetGCTexConvertOptionsType, 14)
KXR_GETTER(kxrGetXboxTexConvertOptionsType, 15)
KXR_GETTER(kxrGetPCTexConvertOptionsType, 16)
KXR_GETTER(kxrGetTorvelinTexConvertOptionsType, 17)
KXR_GETTER(kxrGetDirectXG20TexConvertOptionsType, 18)
KXR_GETTER(kxrGetXbox360TexConvertOptionsType, 19)
KXR_GETTER(kxrGetPS3TexConvertOptionsType, 20)
KXR_GETTER(kxrGetQLTexConvertOptionsType, 21)
KXR_GETTER(kxrGetPSVitaTexConvertOptionsType, 22)
KXR_GETTER(kxrGetPS2PalConvertOptionsType, 23)
KXR_GETTER(kxrGetGCPalConvertOptionsType, 24)
KXR_GETTER(kxrGetQLPalConvertOptionsType, 25)
KXR_GETTER(kxrGetZQRExportOptionsType, 26)
KXR_GETTER(kxrGetKXRBaseExportOptionsType, 27)
KXR_GETTER(kxrGetKXGCMaterialAttributePresetType, 28)
KXR_GETTER(kxrGetKXPS2MaterialAttributePresetType, 29)
KXR_GETTER(kxrGetKXXBMaterialAttributePresetType, 30)
#undef KXR_GETTER

const KXRChunkType* kxrGetKXRConvertOptionsType(void) { return &Types().generic; }
// Reachable through this getter or by name, but absent from the array that kxrGetBuiltinChunkTypes
// returns.
const KXRChunkType* kxrGetPSPTexConvertOptionsType(void) { return &Types().pspTex; }
const KXRChunkType* kxrGetPSPPalConvertOptionsType(void) { return &Types().pspPal; }

}  // extern "C"
#endif
