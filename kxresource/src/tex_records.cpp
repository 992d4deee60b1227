// Texture and palette option records: one record, a chunk type per target.
#include <cstddef>
#include <cstring>

#include "chunk_types.h"
#include "fields.h"
#include "value_tables.h"

namespace kxr::texrec {
namespace {

using namespace kxr::tables;
using R = KXRTexConvertOptions;

#define SW(m) MakeField(KXR_FIELD_SWITCH, #m, offsetof(R, m))
#define INT(m) MakeField(KXR_FIELD_INT32, #m, offsetof(R, m))
#define ENUM(m, values) MakeEnum(#m, offsetof(R, m), values)

constexpr KXREnumItem kPs2Layouts[] = {{0, "SVR"},          {1, "BIND_AUTO"}, {2, "BIND4"},   {3, "BIND8"},
                                       {4, "PALETTE_AUTO"}, {5, "PALETTE4"},  {6, "PALETTE8"}};
constexpr KXREnumItem kPspLayouts[] = {{0, "UVR"},          {1, "BIND_AUTO"}, {2, "BIND4"},   {3, "BIND8"},
                                       {4, "PALETTE_AUTO"}, {5, "PALETTE4"},  {6, "PALETTE8"}};
constexpr KXREnumItem kGcLayouts[] = {{0, "GVR"},          {1, "BIND_AUTO"}, {2, "BIND4"},   {3, "BIND8"},
                                      {4, "PALETTE_AUTO"}, {5, "PALETTE4"},  {6, "PALETTE8"}};
constexpr KXREnumItem kGcTexFormats[] = {{0, "AUTO"}, {1, "RGB565"}, {2, "RGB5A3"}, {3, "RGBA8888"}, {4, "CMPR8881"},
                                         {5, "I4"},   {6, "I8"},     {7, "IA4"},    {8, "IA8"}};
constexpr KXREnumItem kXboxTexFormats[] = {
    {0, "AUTO"},      {1, "ARGB1555"},  {2, "RGBA5551"},  {3, "XRGB1555"}, {4, "RGB565"},    {5, "RGB655"},
    {6, "ARGB4444"},  {7, "RGBA4444"},  {8, "ARGB8888"},  {9, "RGBA8888"}, {10, "ABGR8888"}, {11, "BGRA8888"},
    {12, "XRGB8888"}, {13, "GB88"},     {14, "RB88"},     {15, "A8"},      {16, "L8"},       {17, "L16"},
    {18, "AL8"},      {19, "AL88"},     {20, "YUY2"},     {21, "UYVY"},    {22, "VU88"},     {23, "LVU655"},
    {24, "V16U16"},   {25, "XLVU8888"}, {26, "QWVU8888"}, {27, "P8"}};
constexpr KXREnumItem kQlLayouts[] = {{0, "AUTO"},       {1, "Twiddled"},   {2, "Rectangle"},
                                      {3, "Stride"},     {4, "VQ"},         {5, "SmallVQ"},
                                      {6, "Palettize4"}, {7, "Palettize8"}, {8, "Twiddled_DMA"}};
constexpr KXREnumItem kQlFormats[] = {{0, "AUTO"}, {1, "ARGB1555"}, {2, "RGB565"},  {3, "ARGB4444"},
                                      {4, "BUMP"}, {5, "YUV422"},   {6, "ARGB8888"}};
constexpr KXREnumItem kVqModes[] = {{2, "VQ3"}, {3, "VQ4"}};
constexpr KXREnumItem kGxtLayouts[] = {{0, "GXT"}};
constexpr KXREnumItem kGxtFormats[] = {
    {0, "GXT_RGB565"}, {1, "GXT_ARGB1555"},  {2, "GXT_ARGB4444"},  {3, "GXT_ARGB8888"},    {4, "GXT_L8"},
    {5, "GXT_A8"},     {6, "GXT_A8L8"},      {7, "GXT_L16"},       {8, "GXT_R16F"},        {9, "GXT_R16G16F"},
    {10, "GXT_R32F"},  {11, "GXT_PVRT2BPP"}, {12, "GXT_PVRT4BPP"}, {13, "GXT_PVRTII2BPP"}, {14, "GXT_PVRTII4BPP"}};
constexpr KXREnumItem kDdsLayout[] = {{0, "DDS"}};
constexpr KXREnumItem kPvrLayout[] = {{0, "PVR"}};
// The OpenGL formats of the earlier build: no ETC yet.
constexpr KXREnumItem kGles11Formats[] = {{0, "OGL_RGBA4444"}, {1, "OGL_RGBA5551"}, {2, "OGL_RGB565"},
                                          {3, "OGL_RGB888"},   {4, "OGL_RGBA8888"}, {8, "OGL_PVRTC2"},
                                          {9, "OGL_PVRTC4"}};

// Every texture type starts with these, in this file order.
#define COMMON_TEX_FIELDS                                                                                            \
    SW(overWrite), SW(mipmapOn), SW(dither), SW(alphaDither), INT(globalIndex), SW(autoGlobalIndex), SW(autoMipmap), \
        SW(lockOn)

// PS2 and PSP keep the palette switches as integers.
const KXRField kPs2Fields[] = {COMMON_TEX_FIELDS,
                               INT(usePaletteFlag),
                               INT(paletteBank),
                               INT(autoPaletteBank),
                               ENUM(textureType, kPs2Layouts),
                               ENUM(pixelFormat, kPs2Formats),
                               INT(maxMipLevel)};
const KXRField kPspFields[] = {COMMON_TEX_FIELDS,
                               INT(usePaletteFlag),
                               INT(paletteBank),
                               INT(autoPaletteBank),
                               ENUM(textureType, kPspLayouts),
                               ENUM(pixelFormat, kPspFormats),
                               INT(maxMipLevel)};
const KXRField kGcFields[] = {COMMON_TEX_FIELDS,
                              SW(usePaletteFlag),
                              SW(autoPaletteBank),
                              INT(paletteBank),
                              ENUM(textureType, kGcLayouts),
                              ENUM(pixelFormat, kGcTexFormats),
                              INT(maxMipLevel)};
const KXRField kXboxFields[] = {COMMON_TEX_FIELDS, ENUM(textureType, kXboxTextureLayouts),
                                ENUM(pixelFormat, kXboxTexFormats), INT(maxMipLevel)};
const KXRField kPcFields[] = {COMMON_TEX_FIELDS, ENUM(textureType, kDdsLayout), ENUM(pixelFormat, kPcFormats),
                              INT(maxMipLevel)};
const KXRField kD3d9Fields[] = {COMMON_TEX_FIELDS, ENUM(textureType, kDdsLayout), ENUM(pixelFormat, kD3d9Formats),
                                INT(maxMipLevel)};
const KXRField kQlFields[] = {COMMON_TEX_FIELDS,
                              SW(usePaletteFlag),
                              INT(paletteBank),
                              SW(autoPaletteBank),
                              ENUM(textureType, kQlLayouts),
                              ENUM(pixelFormat, kQlFormats),
                              ENUM(VQMode, kVqModes)};
const KXRField kVitaFields[] = {COMMON_TEX_FIELDS, ENUM(textureType, kGxtLayouts), ENUM(pixelFormat, kGxtFormats),
                                INT(maxMipLevel)};
// Only the front end build lists this type; its fields keep their own order.
const KXRField kGles11Fields[] = {ENUM(textureType, kPvrLayout),
                                  ENUM(pixelFormat, kGles11Formats),
                                  SW(overWrite),
                                  SW(mipmapOn),
                                  INT(maxMipLevel),
                                  SW(dither),
                                  SW(alphaDither),
                                  SW(autoGlobalIndex),
                                  INT(globalIndex),
                                  SW(autoMipmap),
                                  SW(lockOn)};

#define PALETTE_FIELDS(formats) \
    { INT(paletteBank), SW(autoPaletteBank), SW(usePaletteFlag), ENUM(pixelFormat, formats) }
const KXRField kPs2Palette[] = PALETTE_FIELDS(kPs2Formats);
const KXRField kGcPalette[] = PALETTE_FIELDS(kGcTexFormats);
const KXRField kQlPalette[] = PALETTE_FIELDS(kQlFormats);
const KXRField kPspPalette[] = PALETTE_FIELDS(kPspFormats);

#undef PALETTE_FIELDS
#undef COMMON_TEX_FIELDS
#undef SW
#undef INT
#undef ENUM

R* Common(void* record) {
    auto* o = static_cast<R*>(record);
    std::memset(o, 0, sizeof *o);
    o->mipmapOn = 1;
    o->usePaletteFlag = 1;
    o->autoMipmap = 1;
    return o;
}

void Ps2Defaults(void* r) { Common(r)->maxMipLevel = 3; }
void PspDefaults(void* r) {
    R* o = Common(r);
    o->pixelFormat = 2;  // RGBA8888
    o->maxMipLevel = 3;
}
void GcXboxDefaults(void* r) { Common(r); }
void DdsDefaults(void* r) { Common(r)->pixelFormat = 1; }    // A8R8G8B8
void Ps3Defaults(void* r) { Common(r); }                     // pixelFormat 0 has no name there
void QlDefaults(void* r) { Common(r)->VQMode = 3; }          // VQ4
void VitaDefaults(void* r) { Common(r)->pixelFormat = 14; }  // GXT_PVRTII4BPP
void Gles11Defaults(void* r) { Common(r)->pixelFormat = 4; } // OGL_RGBA8888

void PaletteDefaults(void* r) {
    auto* o = static_cast<R*>(r);
    std::memset(o, 0, sizeof *o);
    o->usePaletteFlag = 1;
}
void PspPaletteDefaults(void* r) {
    PaletteDefaults(r);
    static_cast<R*>(r)->pixelFormat = 2;  // RGBA8888
}

template <size_t N>
KXRChunkType Make(const char* name, const KXRField (&fields)[N], void (*setDefaults)(void*)) {
    return KXRChunkType{name, fields, static_cast<int32_t>(N), setDefaults, sizeof(R)};
}

}  // namespace

KXRChunkType TextureType(Kind kind) {
    switch (kind) {
        case Kind::PS2:
            return Make("PS2TexConvertOptions", kPs2Fields, &Ps2Defaults);
        case Kind::PSP:
            return Make("PSPTexConvertOptions", kPspFields, &PspDefaults);
        case Kind::GC:
            return Make("GCTexConvertOptions", kGcFields, &GcXboxDefaults);
        case Kind::Xbox:
            return Make("XboxTexConvertOptions", kXboxFields, &GcXboxDefaults);
        case Kind::PC:
            return Make("PCTexConvertOptions", kPcFields, &DdsDefaults);
        case Kind::Torvelin:
            return Make("TorvelinTexConvertOptions", kD3d9Fields, &DdsDefaults);
        case Kind::DirectXG20:
            return Make("DirectXG20TexConvertOptions", kD3d9Fields, &DdsDefaults);
        case Kind::Xbox360:
            return Make("Xbox360TexConvertOptions", kD3d9Fields, &DdsDefaults);
        case Kind::PS3:
            return Make("PS3TexConvertOptions", kD3d9Fields, &Ps3Defaults);
        case Kind::QL:
            return Make("QLTexConvertOptions", kQlFields, &QlDefaults);
        case Kind::PSVita:
            return Make("PSVitaTexConvertOptions", kVitaFields, &VitaDefaults);
        case Kind::GLES11:
            return Make("GLES11TexConvertOptions", kGles11Fields, &Gles11Defaults);
    }
    return {};
}

KXRChunkType PaletteType(Palette kind) {
    switch (kind) {
        case Palette::PS2:
            return Make("PS2PalConvertOptions", kPs2Palette, &PaletteDefaults);
        case Palette::GC:
            return Make("GCPalConvertOptions", kGcPalette, &PaletteDefaults);
        case Palette::QL:
            return Make("QLPalConvertOptions", kQlPalette, &PaletteDefaults);
        case Palette::PSP:
            return Make("PSPPalConvertOptions", kPspPalette, &PspPaletteDefaults);
    }
    return {};
}

}  // namespace kxr::texrec
