// Pieces the QM and QMPLUS material writers share: GS register values and
// their texts, the pass colours, level of detail and CLAMP values.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "records/kxc_out_common.h"

struct KXWriter;

namespace ps2out {

inline constexpr uint32_t kFlatShading = 0x2, kSpecular = 0x8, kTranslucent = 0x20000;
inline constexpr uint32_t kPrimGouraud = 0x8, kPrimTexture = 0x10, kPrimFog = 0x20, kPrimAlphaBlend = 0x40,
                          kPrimContext2 = 0x200;

// The texture's map type with its texture function decided: the attribute's,
// else HIGHLIGHT2 for a specular material and MODULATE for the others.
uint32_t MapTypeOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t);

// Pass count and the texture of each pass (null: the untextured pass).
int32_t PassCountQm(const KXC_MATERIAL& m);
int32_t PassCountQmplus(const KXC_MATERIAL& m);

// GS TEST of a context: ZTE always on, ZTST ALWAYS when the context's depth
// test is off.
uint32_t GsTest(const KXC_PS2CONTEXT& c);
uint32_t GsAlpha(const KXC_PS2CONTEXT& c);
// "MAT_GSTEST" with its names, at two tabs.
void OutputGsTest(KXWriter* chain, const KXC_PS2CONTEXT& c);
// "MAT_GSALPHA" with its comment, at two tabs.
void OutputGsAlpha(KXWriter* chain, const KXC_PS2CONTEXT& c);
// Names of the set bits at `indent`, joined by " |\n"; false when none was set.
bool OutputNames(KXWriter* chain, uint32_t word, const KXCFlagName* table, int count, const char* indent);

// Exactly one of A and B takes the zero colour: fog would add to it.
bool FogBreaksBlend(const KXC_PS2CONTEXT& c);
// Pass 1 blends unless its context keeps the plain (Cs - Cd) * As + Cd.
bool UsesAlphaBlend(const KXC_MATERIAL& m, int32_t pass);

// Level of detail of one texture: L and K (16 bits, sign extended from 12).
struct Lod {
    uint32_t l;
    int32_t k;
};
Lod LodOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t);
// The UV area the K rule takes for a texture.
float UvAreaOf(const KXC_MATERIAL& m, const KXC_TEXTURE& t);

// The wrap mode after the crop-repeat option and the CLAMP bounds, with the
// two warnings when a REGION_REPEAT mask and fix share a bit.
struct Clamp {
    uint16_t wrapMode;
    uint32_t minU, maxU, minV, maxV;
};
Clamp ClampOf(const KXC_TEXTURE& t);
const char* WrapNameU(uint16_t wrapMode);
const char* WrapNameV(uint16_t wrapMode);
bool IsRegion(uint16_t mode);  // one direction's value

}  // namespace ps2out
