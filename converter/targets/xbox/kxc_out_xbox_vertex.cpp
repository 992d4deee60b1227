// Xbox vertex lists: interleaved float vertex arrays and their Direct3D
// descriptors, written inside the shared DirectX vertex output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "d3d9/kxc_out_d3d9.h"
#include "d3d9/kxc_out_d3d9_internal.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "xbox/kxc_out_xbox.h"

namespace {

// One bit per vertex member, with kWgt as a three-bit group that is set and tested as a whole.
// Bits 16 to 19 hold the number of texture sets, which TexSets reads back.
constexpr uint32_t kPos = 0x1, kNrm = 0x2, kCol = 0x8, kCol2 = 0x10, kTan = 0x40, kBnrm = 0x100, kIdx = 0x400,
                   kWgt = 0x7000;

int32_t TexSets(uint32_t format) { return static_cast<int32_t>((format >> 16) & 0xF); }

// Appends one code per member in the order kxcOutputXbVertexArray writes them, so the name
// describes the memory layout. The word 0x17003 (position, weights, normal, one texture set) gives
// "PW4NT". An empty result means no type exists for the combination, and callers must handle it.
std::string TypeCode(uint32_t w) {
    // Tangents need normals, binormals tangents, a second colour the first.
    if (((w & kTan) && !(w & kNrm)) || ((w & kBnrm) && !(w & kTan)) || ((w & kCol2) && !(w & kCol))) return "";
    std::string code = "P";
    if (w & kWgt) code += "W4";
    if (w & kIdx) code += "I";
    if (w & kNrm) code += "N";
    if (w & kCol) code += "C";
    if (w & kCol2) code += "C";
    code.append(static_cast<size_t>(TexSets(w)), 'T');
    if (w & kTan) code += "A";
    if (w & kBnrm) code += "B";
    return code;
}

// An index outside the array, such as -1 for an absent member, yields a zero value. The member is
// still written then, which keeps every vertex at the full stride.
template <class T>
T At(const KXC_ARRAY<T>& a, int32_t i) {
    return i >= 0 && i < a.count ? a.items[i] : T{};
}

void PrintFloat3(KXWriter* chain, const char* macro, const KXC_FLOAT3& v) {
    kxcPrint(chain, "!gfff", "\t%s( %fF, %fF, %fF ),\n", {macro, v.x, v.y, v.z});
}

// Channel x 255 as the C source shows it: truncated, not clamped.
int32_t TextChannel(float channel) {
    // Widened to double so that the product and the clamp bounds below are exact: 0.5 gives 127.5
    // and prints 127, while 2.0 prints 510.
    const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
    // Only NaN differs from itself. It has to be caught here because clamp lets it through and
    // converting it to an integer is undefined.
    if (!(scaled == scaled)) return 0;
    return static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

// The two outputs use different channel orders: A, R, G, B in the binary and R, G, B, A in the
// macro.
void PrintColour(KXWriter* chain, const KXC_COLOR& c) {
    kxwPrintBinary(chain, "8", {kxcColorByte(c.a), kxcColorByte(c.r), kxcColorByte(c.g), kxcColorByte(c.b)});
    kxwPrintText(chain, "\t%s( %d, %d, %d, %d ),\n",
                 {"RGBA8888", TextChannel(c.r), TextChannel(c.g), TextChannel(c.b), TextChannel(c.a)});
}

// Three weights serve up to four matrices, as Direct3D blending takes the last weight as one minus
// the sum of the others.
struct Blend {
    float w[3] = {0, 0, 0};
    int32_t index[4] = {0, 0, 0, 0};
};

// Indexed vertices keep their weights in influence order and name the palette entry of each.
// Unindexed ones have no indices, so the weight's slot itself must be the palette position. With
// palette {7, 9} and influences 9 at 0.75 and 7 at 0.25, the indexed form gives weights 0.75,
// 0.25, 0 with indices 1, 0, 0, 0, and the unindexed form gives weights 0.25, 0.75, 0.
Blend VertexBlend(const KXC_MESH* l, const KXC_POLYVERTEX& v, bool indexed) {
    Blend b;
    const KXC_ARRAY<int32_t>& palette = l->nodeTable;
    const int32_t first = std::max(v.weightStart, 0);
    // Summed in 64 bits so a large start plus count can't overflow, then cut to the weights
    // present. A start past the end leaves both loops below with nothing to do.
    const int32_t last = static_cast<int32_t>(
        std::min<int64_t>(int64_t(first) + std::max(v.weightCount, 0), l->weights.count));
    if (indexed) {
        // Influences past the fourth are dropped, and the fourth contributes only its index. A
        // node missing from the palette keeps index 0.
        for (int32_t e = first, k = 0; e < last && k < 4; ++e, ++k) {
            const KXC_WEIGHT& wt = l->weights.items[e];
            if (k < 3) b.w[k] = wt.weight;
            for (int32_t j = 0; j < palette.count; ++j)
                if (palette.items[j] == wt.node) b.index[k] = j;  // the last equal entry
        }
    } else {
        for (int32_t slot = 0; slot < 3 && slot < palette.count; ++slot) {
            for (int32_t e = first; e < last; ++e) {
                if (l->weights.items[e].node == palette.items[slot]) {
                    b.w[slot] = l->weights.items[e].weight;
                    break;
                }
            }
        }
    }
    return b;
}

// Adapters for the shared DirectX vertex output.
int32_t Stride(const KXC_MESH* l, const KXRConvertOptions* o) { return kxcXbVertexStride(kxcXbVertexFormat(l, o)); }
std::string TypeName(const KXC_MESH* l, const KXRConvertOptions*) { return kxcXbVertexTypeName(l); }
void Descriptor(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* l) {
    int64_t total = 0;  // the head record has summed the lists already
    kxcOutputXbVertexDesc(chain, object, l, &total);
}

}  // namespace

// Translates the mesh's attribute flags into the format word from which the type name, stride, FVF
// and array are derived. The bits are not in the same places: tangents are 0x2 in the attributes
// but 0x40 in the word, so they can't be copied over with a mask.
uint32_t kxcXbVertexFormat(const KXC_MESH* l, const KXRConvertOptions* o) {
    uint32_t w = kPos;
    if (l->weightsPerVertex > 0) {
        w |= kWgt;
        // Up to four palette nodes can be addressed by weight position alone. A larger palette, or
        // an option that permits one, needs explicit indices.
        if (l->nodeTable.count > 4 || o->maxMatrixInMeshset > 4) w |= kIdx;
    }
    const uint32_t attr = l->attributeFlags;
    if (attr & 0x1) w |= kNrm;
    if (attr & 0x8) w |= kCol;
    if (attr & 0x10) w |= kCol2;
    // The limit of four also protects the four-entry name tables that the descriptor and array
    // writers index by texture set.
    w |= static_cast<uint32_t>(std::clamp(l->uvSetCount, 0, 4)) << 16;
    if (attr & 0x2) w |= kTan;
    if (attr & 0x4) w |= kBnrm;
    return w;
}

// Byte size of one vertex, which must equal what kxcOutputXbVertexArray writes for the same word.
// Position, weights, normal and one texture set take 12 + 12 + 12 + 8 = 44 bytes.
int32_t kxcXbVertexStride(uint32_t w) {
    int32_t s = 12;
    if (w & kWgt) s += 12;
    if (w & kIdx) s += 4;
    if (w & kNrm) s += 12;
    if (w & kCol) s += 4;
    if (w & kCol2) s += 4;
    s += 8 * TexSets(w);
    if (w & kTan) s += 12;
    if (w & kBnrm) s += 12;
    return s;
}

// Numeric form of the flag names the descriptor prints. The word 0x17003 gives 0xA + 0x10 + 0x100
// = 0x11A. Tangents and binormals add nothing, so they show only in the format word and the
// stride.
uint32_t kxcXbVertexFvf(uint32_t w) {
    uint32_t fvf = (w & kWgt) ? 0xA : 0x2;
    if (w & kIdx) fvf += 0x1000;
    if (w & kNrm) fvf += 0x10;
    if (w & kCol) fvf += 0x40;
    if (w & kCol2) fvf += 0x80;
    return fvf + static_cast<uint32_t>(TexSets(w)) * 0x100;
}

std::string kxcXbVertexTypeName(const KXC_MESH* l) {
    const std::string code = TypeCode(kxcXbVertexFormat(l, kxcRecordOptions()));
    return code.empty() ? code : "KXS_VTXTYPE_XB_" + code;
}

void kxcOutputXbVertexDesc(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* l, int64_t* total) {
    const std::string name = kxcCIdent(l->name);
    const uint32_t word = kxcXbVertexFormat(l, kxcRecordOptions());
    const std::string code = TypeCode(word);
    char number[16];
    std::snprintf(number, sizeof number, "0x%08x", word);
    // A member word without a type shows its number, so the C source stays valid.
    const std::string constant = code.empty() ? std::string(number) : "KXD_VTXTYPE_XB_" + code;
    const int32_t stride = kxcXbVertexStride(word);
    // Widened before multiplying, so large lists don't overflow: 100 vertices of 44 bytes add
    // 4400.
    if (total) *total += int64_t(stride) * l->polygonVertices.count;

    kxcOutputArrayHead(chain, "KXS_VTXLIST_DX_DESC", "kxvertexdesc_", name);
    kxwPrintText(chain, "\t%s(\n", {"VTXDESC"});
    kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {"VTX_FORMAT", constant, word});
    kxwPrintText(chain, "\t\t%s(\n", {"VTX_FVF"});
    auto fvfLine = [&](const char* text) { kxwPrintText(chain, "\t\t\t%s\n", {text}); };
    fvfLine((word & kWgt) ? "  KXD_D3DFVF_XYZB3" : "  KXD_D3DFVF_XYZ");
    if (word & kIdx) fvfLine("| KXD_D3DFVF_LASTBETA_UBYTE4");
    if (word & kNrm) fvfLine("| KXD_D3DFVF_NORMAL");
    if (word & kCol) fvfLine("| KXD_D3DFVF_DIFFUSE");
    if (word & kCol2) fvfLine("| KXD_D3DFVF_SPECULAR");
    static const char* const kTex[4] = {
        "| KXD_D3DFVF_TEX1 | KXD_D3DFVF_TEXCOORDSIZE2(0)", "| KXD_D3DFVF_TEX2 | KXD_D3DFVF_TEXCOORDSIZE2(1)",
        "| KXD_D3DFVF_TEX3 | KXD_D3DFVF_TEXCOORDSIZE2(2)", "| KXD_D3DFVF_TEX4 | KXD_D3DFVF_TEXCOORDSIZE2(3)"};
    if (TexSets(word) > 0) fvfLine(kTex[TexSets(word) - 1]);
    kxwPrintText(chain, "\t\t),\n");
    // The names above are text only, and this word is their binary counterpart. A flag added to
    // those lines must also be added to kxcXbVertexFvf.
    kxwPrintBinary(chain, "i", {kxcXbVertexFvf(word)});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_STRIDE", stride});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_NUM", l->polygonVertices.count});
    // kxcOutputXbVertexArray writes no array for an empty list, so the pointer must be NULL rather
    // than name a missing symbol.
    if (l->polygonVertices.count > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"VTX_LISTPTR", "kxvertex_", name});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VTX_LISTPTR"});
    // The node palette is passed on only for weighted lists. Otherwise the count is 0 and the name
    // empty, even if the mesh has a node table.
    const bool weighted = (word & kWgt) != 0;
    kxcOutputVertexDescEnd(chain, weighted ? l->nodeTable.count : 0,
                           weighted && l->nodeTable.count > 0 ? name : std::string());
}

void kxcOutputXbVertexArray(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* l) {
    if (l->polygonVertices.count <= 0) return;
    const uint32_t word = kxcXbVertexFormat(l, kxcRecordOptions());
    const std::string name = kxcCIdent(l->name);
    const std::string type = kxcXbVertexTypeName(l);
    static const char* const kSt[4] = {"ST0_F32", "ST1_F32", "ST2_F32", "ST3_F32"};

    kxcOutputArrayHead(chain, type.empty() ? "Uint32" : type.c_str(), "kxvertex_", name);
    // The members must follow the order of TypeCode's letters and add up to kxcXbVertexStride, so
    // a change here has to be made in both of those as well.
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const KXC_POLYVERTEX& v = l->polygonVertices.items[i];
        PrintFloat3(chain, "POS_F32", At(l->positions, v.position));
        if (word & kWgt) {
            const Blend b = VertexBlend(l, v, (word & kIdx) != 0);
            PrintFloat3(chain, "WEIGHT3_F32", {b.w[0], b.w[1], b.w[2]});
            if (word & kIdx)
                kxwPrint(chain, "!gcccc", "\t%s( %d, %d, %d, %d ),\n",
                         {"MTXIDX4_I8", b.index[0], b.index[1], b.index[2], b.index[3]});
        }
        if (word & kNrm) PrintFloat3(chain, "NRM_F32", At(l->normals, v.normal));
        if (word & kCol) PrintColour(chain, At(l->diffuse, v.diffuse));
        if (word & kCol2) PrintColour(chain, At(l->specular, v.specular));
        for (int32_t k = 0; k < TexSets(word); ++k) {
            // A vertex with fewer texture sets than the list is padded with 0, 0 to keep the
            // stride.
            const KXC_FLOAT2 uv = k < v.uvCount ? At(l->uvs, v.uv[k]) : KXC_FLOAT2{};
            kxcPrint(chain, "!gff", "\t%s( %fF, %fF ),\n", {kSt[k], uv.u, uv.v});
        }
        if (word & kTan) PrintFloat3(chain, "TAN_F32", At(l->tangents, v.tangent));
        if (word & kBnrm) PrintFloat3(chain, "BNRM_F32", At(l->binormals, v.binormal));
    }
    kxcOutputArrayEnd(chain);
}

const KXCVertexWritersDX& kxcXbVertexWriters() {
    static const KXCVertexWritersDX writers{Stride, TypeName, Descriptor, kxcOutputXbVertexArray};
    return writers;
}
