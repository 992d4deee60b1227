// Direct3D 9 vertex lists of the object chunk: the vertex head, descriptors,
// bone matrix lists, the vertex list pointer array and the interleaved
// vertex arrays.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "records/kxc_out_common.h"
#include "d3d9/kxc_out_d3d9.h"
#include "d3d9/kxc_out_d3d9_internal.h"
#include "kxwriter.h"

namespace {

constexpr uint32_t kPos = 0x1, kNrmF = 0x2, kNrmP = 0x4, kCol = 0x8, kCol2 = 0x10, kTanF = 0x40, kTanP = 0x80,
                   kBnrmF = 0x100, kBnrmP = 0x200, kIdx = 0x400, kWgtF = 0x7000, kWgtP = 0x7800;
constexpr uint32_t kTexFmtMask = 0x300000, kTexHalf = 0x300000;
constexpr uint32_t kObjectSpaceNormal = 0x40000000, kReverseTangent = 0x10000000;

bool HasWeights(const KXC_MESH* l) { return l->weightsPerVertex >= 1; }

int32_t TexSets(const KXC_MESH* l) { return std::clamp(l->uvSetCount, 0, 4); }

uint32_t TexFormatBits(int32_t code) {
    switch (code) {
        case 0: return 0x100000;
        case 1: return 0x200000;
        case 3: return 0x300000;
        default: return 0;
    }
}

// ---- vertex type table -------------------------------------------------------

struct TypeRow {
    uint32_t format;
    std::string constant, structure;
};

std::string TypeCode(uint32_t w) {
    std::string groups = "P", packed = "U";
    auto add = [&](const char* g, bool p) {
        groups += g;
        packed += p ? 'P' : 'U';
    };
    if ((w & kWgtP) == kWgtP) add("W4", true);
    else if ((w & kWgtF) == kWgtF) add("W4", false);
    if (w & kIdx) add("I", false);
    if (w & kNrmF) add("N", false);
    if (w & kNrmP) add("N", true);
    if (w & kCol) add("C", false);
    if (w & kCol2) add("C", false);
    const int32_t sets = static_cast<int32_t>((w >> 16) & 0xF);
    for (int32_t k = 0; k < sets; ++k) add("T", (w & kTexFmtMask) == kTexHalf);
    if (w & (kTanF | kTanP)) add("A", (w & kTanP) != 0);
    if (w & (kBnrmF | kBnrmP)) add("B", (w & kBnrmP) != 0);
    if (packed.find('P') != std::string::npos) return groups + "_" + packed;
    return groups;
}

const std::vector<TypeRow>& TypeTable() {
    static std::vector<TypeRow> table;
    static std::once_flag once;
    std::call_once(once, [] {
        const uint32_t weights[] = {0, kWgtF, kWgtF | kIdx, kWgtP, kWgtP | kIdx};
        const uint32_t normals[] = {0, kNrmF, kNrmP};
        const uint32_t colours[] = {0, kCol, kCol | kCol2};
        for (uint32_t w : weights) {
            for (uint32_t n : normals) {
                for (uint32_t c : colours) {
                    for (int32_t sets = 0; sets <= 4; ++sets) {
                        for (uint32_t fmt : {0u, kTexHalf}) {
                            if (sets == 0 && fmt) continue;
                            const uint32_t base = kPos | w | n | c | uint32_t(sets) * 0x10000 | fmt;
                            const uint32_t frame = n == kNrmP ? (kTanP | kBnrmP) : (kTanF | kBnrmF);
                            for (int t = 0; t < (n && sets ? 2 : 1); ++t) {
                                const uint32_t word = base | (t ? frame : 0);
                                const std::string code = TypeCode(word);
                                table.push_back({word, "KXD_VTXTYPE_XB_" + code, "KXS_VTXTYPE_XB_" + code});
                            }
                        }
                    }
                }
            }
        }
        std::sort(table.begin(), table.end(), [](const TypeRow& a, const TypeRow& b) { return a.format < b.format; });
    });
    return table;
}

// ---- vertex values --------------------------------------------------------------

template <class T>
T At(const KXC_ARRAY<T>& a, int32_t i) {
    return i >= 0 && i < a.count ? a.items[i] : T{};
}

uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

int32_t Pack10(float v, float scale) {
    const float scaled = v * scale;
    // Only the low ten bits are kept; out-of-range values must not reach an undefined conversion.
    if (!(scaled > -1e9f && scaled < 1e9f)) return 0;
    return static_cast<int32_t>(scaled) & 0x3FF;
}

// The four blend weights and matrix indices of one vertex.
struct Blend {
    float w[4] = {0, 0, 0, 0};
    int32_t index[4] = {0, 0, 0, 0};
};

Blend VertexBlend(const KXC_MESH* l, const KXC_POLYVERTEX& v) {
    Blend b;
    const KXC_ARRAY<int32_t>& palette = l->nodeTable;
    const int32_t first = std::max(v.weightStart, 0);
    const int32_t last = std::min<int64_t>(int64_t(first) + std::max(v.weightCount, 0), l->weights.count);
    auto slotOf = [&](int32_t node) -> int32_t {
        for (int32_t j = 0; j < palette.count; ++j)
            if (palette.items[j] == node) return j;
        return -1;
    };
    if (palette.count <= 4) {
        for (int32_t e = first; e < last; ++e) {
            const KXC_WEIGHT& wt = l->weights.items[e];
            const int32_t slot = wt.node >= 0 ? slotOf(wt.node) : -1;
            if (slot >= 0 && b.w[slot] == 0.0f) b.w[slot] = wt.weight;
        }
    } else {
        for (int32_t e = first, k = 0; e < last && k < 4; ++e, ++k) {
            const KXC_WEIGHT& wt = l->weights.items[e];
            b.w[k] = wt.weight;
            b.index[k] = std::max(wt.node >= 0 ? slotOf(wt.node) : 0, 0);
        }
    }
    return b;
}

void PrintPacked3(KXWriter* chain, const char* macro, float x, float y, float z, uint32_t word) {
    kxwPrintBinary(chain, "i", {word});
    kxcPrintText(chain, "\t%s( %fF, %fF, %fF ),\n", {macro, x, y, z});
}

void PrintFloat3(KXWriter* chain, const char* macro, const KXC_FLOAT3& v) {
    kxcPrint(chain, "!gfff", "\t%s( %fF, %fF, %fF ),\n", {macro, v.x, v.y, v.z});
}

void PrintDirection(KXWriter* chain, bool packed, const char* floatMacro, const char* packMacro,
                    const KXC_FLOAT3& v) {
    if (packed) PrintPacked3(chain, packMacro, v.x, v.y, v.z, kxcPackNormalDX(v.x, v.y, v.z));
    else PrintFloat3(chain, floatMacro, v);
}

}  // namespace

// ---- colours, shared with the morph target writers ------------------------------------

int32_t kxcColorByte(float component) {
    const double scaled = static_cast<double>(component) * 255.0;
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 255.0) return 255;
    return static_cast<int32_t>(scaled);
}

void kxcOutputColorLineDX(KXWriter* chain, const KXC_COLOR& c) {
    const int32_t r = kxcColorByte(c.r), g = kxcColorByte(c.g), b = kxcColorByte(c.b), a = kxcColorByte(c.a);
    kxwPrintBinary(chain, "8", {a, r, g, b});
    kxwPrintText(chain, "\t%s( %d, %d, %d, %d ),\n", {"RGBA8888", r, g, b, a});
}

// ---- member word, stride, flexible vertex format ----------------------------------------

uint32_t kxcGetVtxFormatFlagsDX(const KXC_MESH* l, const KXRConvertOptions* o) {
    uint32_t w = kPos;
    if (HasWeights(l)) {
        w |= o->weightFormat == 1 ? kWgtP : kWgtF;
        if (l->nodeTable.count > 4) w |= kIdx;
    }
    const uint32_t attr = l->attributeFlags;
    if (attr & 0x1) w |= o->vtxNrmFormat == 2 ? kNrmP : kNrmF;
    if (attr & 0x8) w |= kCol;
    if (attr & 0x10) w |= kCol2;
    const int32_t sets = TexSets(l);
    if (sets > 0) w |= uint32_t(sets) * 0x10000 | TexFormatBits(l->uvFormat);
    if (attr & 0x2) w |= o->tangentFormat == 1 ? kTanP : kTanF;
    if (attr & 0x4) w |= o->binomalFormat == 1 ? kBnrmP : kBnrmF;
    if (attr & 0x20) w |= kObjectSpaceNormal;
    if (attr & 0x40) w |= kReverseTangent;
    return w;
}

int32_t kxcGetVtxStrideDX(const KXC_MESH* l, const KXRConvertOptions* o) {
    const uint32_t w = kxcGetVtxFormatFlagsDX(l, o);
    int32_t s = 12;
    if ((w & kWgtP) == kWgtP) s += 4;
    else if ((w & kWgtF) == kWgtF) s += 12;
    if (w & kIdx) s += 4;
    if (w & kNrmF) s += 12;
    if (w & kNrmP) s += 4;
    if (w & kCol) s += 4;
    if (w & kCol2) s += 4;
    s += TexSets(l) * ((w & kTexFmtMask) == 0 ? 8 : 4);
    if (w & kTanF) s += 12;
    if (w & kTanP) s += 4;
    if (w & kBnrmF) s += 12;
    if (w & kBnrmP) s += 4;
    return s;
}

uint32_t kxcGetVtxFvfDX(const KXC_MESH* l, const KXRConvertOptions* o) {
    const uint32_t w = kxcGetVtxFormatFlagsDX(l, o);
    uint32_t fvf = HasWeights(l) ? 0xA : 0x2;
    if (w & kIdx) fvf += 0x1000;
    if (w & kNrmF) fvf += 0x10;
    if (w & kCol) fvf += 0x40;
    if (w & kCol2) fvf += 0x80;
    fvf += uint32_t(TexSets(l)) * 0x100;
    return fvf;
}

KXCVtxTypeDX kxcFindVtxTypeByFormatDX(uint32_t format) {
    format &= ~(kObjectSpaceNormal | kReverseTangent);
    const auto& table = TypeTable();
    auto it = std::lower_bound(table.begin(), table.end(), format,
                               [](const TypeRow& r, uint32_t f) { return r.format < f; });
    if (it == table.end() || it->format != format) return {format, "(null)", "(null)"};
    return {it->format, it->constant.c_str(), it->structure.c_str()};
}

KXCVtxTypeDX kxcFindVtxTypeDX(const KXC_MESH* l, const KXRConvertOptions* o) {
    return kxcFindVtxTypeByFormatDX(kxcGetVtxFormatFlagsDX(l, o));
}

int32_t kxcVtxTypeCountDX() { return static_cast<int32_t>(TypeTable().size()); }

uint16_t kxcFloatToHalf(uint32_t f) {
    const uint32_t sign = (f >> 16) & 0x8000;
    uint32_t magnitude = f & 0x7FFFFFFF;
    if (magnitude > 0x47FFEFFF) return static_cast<uint16_t>(sign | 0x7FFF);
    uint32_t value;
    if (magnitude > 0x387FFFFF) {
        value = magnitude - 0x38000000;
    } else {
        const uint32_t exponent = magnitude >> 23;
        const uint32_t shift = 113 - exponent;
        // Below 2^-25 every bit is shifted out; a shift of 32 or more is not defined in C++.
        value = shift < 32 ? ((magnitude & 0x7FFFFF) | 0x800000) >> shift : 0;
    }
    return static_cast<uint16_t>(((value + 0x0FFF + ((value >> 13) & 1)) >> 13) | sign);
}

uint32_t kxcPackNormalDX(float x, float y, float z) {
    return uint32_t(Pack10(x, 511.0f)) | uint32_t(Pack10(y, 511.0f)) << 10 | uint32_t(Pack10(z, 511.0f)) << 20;
}

uint32_t kxcPackWeightsDX(float w0, float w1, float w2) {
    return uint32_t(Pack10(w0, 512.0f)) | uint32_t(Pack10(w1, 512.0f)) << 10 | uint32_t(Pack10(w2, 512.0f)) << 20;
}

// ---- writers -----------------------------------------------------------------------------

void kxcOutputBoneMatrixList(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* l) {
    if (l->nodeTable.count <= 0) return;  // an empty C array would not compile
    const std::string name = kxcCIdent(l->name);
    kxcOutputArrayHead(chain, "Sint32", "kxbonematrixlist_", name);
    kxwPrintText(chain, "\t");
    for (int32_t j = 0; j < l->nodeTable.count; ++j) kxwPrint(chain, "i", "%d, ", {l->nodeTable.items[j]});
    kxwPrintText(chain, "\n");
    kxcOutputArrayEnd(chain);
}

void kxcOutputVtxDescDX(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* l) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::string name = kxcCIdent(l->name);
    const uint32_t word = kxcGetVtxFormatFlagsDX(l, o);
    const KXCVtxTypeDX type = kxcFindVtxTypeByFormatDX(word);
    const bool known = std::strcmp(type.constantName, "(null)") != 0;
    char number[16];
    std::snprintf(number, sizeof number, "0x%08x", word & ~(kObjectSpaceNormal | kReverseTangent));
    // An unknown member word has no constant; its number keeps the C source valid.
    const char* constant = known ? type.constantName : number;

    kxcOutputArrayHead(chain, "KXS_VTXLIST_DX_DESC", "kxvertexdesc_", name);
    kxwPrintText(chain, "\t%s(\n", {"VTXDESC"});
    kxwPrintBinary(chain, "i", {word});
    if (word & (kObjectSpaceNormal | kReverseTangent)) {
        kxwPrintText(chain, "\t\t%s(\n\t\t\t%s", {"VTX_FORMAT", constant});
        if (word & kObjectSpaceNormal) kxwPrintText(chain, " |\n\t\t\t%s", {"KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL"});
        if (word & kReverseTangent) kxwPrintText(chain, " |\n\t\t\t%s", {"KXD_VTXMEMBER_DX_REVERSE_TANGENT"});
        kxwPrintText(chain, "\n\t\t),\n");
    } else {
        kxwPrintText(chain, "\t\t%s( %s ),\n", {"VTX_FORMAT", constant});
    }

    kxwPrintBinary(chain, "i", {kxcGetVtxFvfDX(l, o)});
    kxwPrintText(chain, "\t\t%s(\n", {"VTX_FVF"});
    auto fvfLine = [&](const char* text) { kxwPrintText(chain, "\t\t\t%s\n", {text}); };
    fvfLine(HasWeights(l) ? "  KXD_D3DFVF_XYZB3" : "  KXD_D3DFVF_XYZ");
    if (word & kIdx) fvfLine("| KXD_D3DFVF_LASTBETA_UBYTE4");
    if (word & kNrmF) fvfLine("| KXD_D3DFVF_NORMAL");
    if (word & kCol) fvfLine("| KXD_D3DFVF_DIFFUSE");
    if (word & kCol2) fvfLine("| KXD_D3DFVF_SPECULAR");
    static const char* const kTex[4] = {
        "| KXD_D3DFVF_TEX1 | KXD_D3DFVF_TEXCOORDSIZE2(0)", "| KXD_D3DFVF_TEX2 | KXD_D3DFVF_TEXCOORDSIZE2(1)",
        "| KXD_D3DFVF_TEX3 | KXD_D3DFVF_TEXCOORDSIZE2(2)", "| KXD_D3DFVF_TEX4 | KXD_D3DFVF_TEXCOORDSIZE2(3)"};
    if (TexSets(l) > 0) fvfLine(kTex[TexSets(l) - 1]);
    kxwPrintText(chain, "\t\t),\n");

    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_STRIDE", kxcGetVtxStrideDX(l, o)});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_NUM", l->polygonVertices.count});
    if (l->polygonVertices.count > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"VTX_LISTPTR", "kxvertex_", name});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VTX_LISTPTR"});
    const bool weights = HasWeights(l);
    kxcOutputVertexDescEnd(chain, weights ? l->nodeTable.count : 0,
                           weights && l->nodeTable.count > 0 ? name : std::string());
}

void kxcOutputVertexDescEnd(KXWriter* chain, int32_t blendCount, const std::string& matrixList) {
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_BLEND_NUM", blendCount});
    if (!matrixList.empty())
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"VTX_MTX_PTR", "kxbonematrixlist_", matrixList});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VTX_MTX_PTR"});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_HDR_COMMON", 0});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VTX_HDR_DATA", 0});
    kxwPrint(chain, "!gi", "\t\t%s( %d )\n", {"VTX_HDR_LOCK", 0});
    kxwPrintBinary(chain, "ii", {0, 0});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

void kxcOutputVertexArrayDX(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* l) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::string name = kxcCIdent(l->name);
    const uint32_t word = kxcGetVtxFormatFlagsDX(l, o);
    const KXCVtxTypeDX type = kxcFindVtxTypeByFormatDX(word);
    const bool known = std::strcmp(type.structName, "(null)") != 0;
    const int32_t sets = TexSets(l);
    const int32_t uvFormat = l->uvFormat;
    static const char* const kStF[4] = {"ST0_F32", "ST1_F32", "ST2_F32", "ST3_F32"};
    static const char* const kStP[4] = {"ST0_PACK", "ST1_PACK", "ST2_PACK", "ST3_PACK"};

    if (l->polygonVertices.count <= 0) return;
    kxcOutputArrayHead(chain, known ? type.structName : "Uint32", "kxvertex_", name);
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const KXC_POLYVERTEX& v = l->polygonVertices.items[i];
        PrintFloat3(chain, "POS_F32", At(l->positions, v.position));
        if (word & kWgtF) {
            const Blend b = VertexBlend(l, v);
            if ((word & kWgtP) == kWgtP) {
                PrintPacked3(chain, "WEIGHT3_PACK", b.w[0], b.w[1], b.w[2], kxcPackWeightsDX(b.w[0], b.w[1], b.w[2]));
            } else {
                PrintFloat3(chain, "WEIGHT3_F32", {b.w[0], b.w[1], b.w[2]});
            }
            if (word & kIdx) {
                // One word, first index in its lowest byte: the bytes stay in
                // index order in little-endian files, and a big-endian file
                // turns back to that order when its loader swaps the word.
                const uint32_t indices = uint32_t(b.index[0] & 0xFF) | uint32_t(b.index[1] & 0xFF) << 8 |
                                         uint32_t(b.index[2] & 0xFF) << 16 | uint32_t(b.index[3] & 0xFF) << 24;
                kxwPrintBinary(chain, "i", {indices});
                kxwPrintText(chain, "\t%s( %d, %d, %d, %d ),\n",
                             {"MTXIDX4_I8", b.index[0], b.index[1], b.index[2], b.index[3]});
            }
        }
        if (word & (kNrmF | kNrmP))
            PrintDirection(chain, word & kNrmP, "NRM_F32", "NRM_PACK", At(l->normals, v.normal));
        if (word & kCol) kxcOutputColorLineDX(chain, At(l->diffuse, v.diffuse));
        if (word & kCol2) kxcOutputColorLineDX(chain, At(l->specular, v.specular));
        for (int32_t k = 0; k < sets; ++k) {
            const KXC_FLOAT2 uv = k < v.uvCount ? At(l->uvs, v.uv[k]) : KXC_FLOAT2{};
            if (uvFormat == 2) {
                kxcPrint(chain, "!gff", "\t%s( %fF, %fF ),\n", {kStF[k], uv.u, uv.v});
            } else if (uvFormat == 3) {
                const uint16_t hu = kxcFloatToHalf(FloatBits(uv.u)), hv = kxcFloatToHalf(FloatBits(uv.v));
                kxwPrint(chain, "!gss", "\t%s( 0x%04x, 0x%04x ),\n", {kStP[k], hu, hv});
            } else {
                // No writer for these formats: zeros keep the vertex as long as its stride says.
                kxwPrint(chain, "i", "\t%d,\n", {0});
            }
        }
        if (word & (kTanF | kTanP))
            PrintDirection(chain, word & kTanP, "TAN_F32", "TAN_PACK", At(l->tangents, v.tangent));
        if (word & (kBnrmF | kBnrmP))
            PrintDirection(chain, word & kBnrmP, "BNRM_F32", "BNRM_PACK", At(l->binormals, v.binormal));
    }
    kxcOutputArrayEnd(chain);
}

namespace {

std::string TypeNameDX(const KXC_MESH* l, const KXRConvertOptions* o) {
    const KXCVtxTypeDX type = kxcFindVtxTypeDX(l, o);
    return std::strcmp(type.structName, "(null)") != 0 ? type.structName : std::string();
}

}  // namespace

void kxcOutputVertexListsDX(KXWriter* chain, const KXC_OBJECT* object, int phase) {
    static const KXCVertexWritersDX kDirect3D9{kxcGetVtxStrideDX, TypeNameDX, kxcOutputVtxDescDX,
                                               kxcOutputVertexArrayDX};
    kxcOutputVertexListsDX(chain, object, phase, kDirect3D9);
}

void kxcOutputVertexListsDX(KXWriter* chain, const KXC_OBJECT* object, int phase, const KXCVertexWritersDX& writers) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const KXC_MESH* first = object->meshes.head;
    if (!first) return;
    if (phase == 0) {
        int64_t total = 0;
        for (const KXC_MESH* l = first; l; l = l->next)
            total += int64_t(writers.stride(l, o)) * l->polygonVertices.count;
        // Empty lists have no array; the block starts at the first one that has.
        const KXC_MESH* start = first;
        while (start && start->polygonVertices.count <= 0) start = start->next;
        if (start) {
            const std::string name = kxcCIdent(start->name);
            kxwPrintBinary(chain, "iP2ii", {static_cast<int32_t>(total), "kxvertex_", name, 0, 0});
        } else {
            kxwPrintBinary(chain, "iP0ii", {static_cast<int32_t>(total), 0, 0});
        }
    } else if (phase == 1) {
        for (const KXC_MESH* l = first; l; l = l->next) {
            if (HasWeights(l)) kxcOutputBoneMatrixList(chain, object, l);
            std::string type = writers.typeName(l, o);
            if (type.empty()) type = "Uint32";
            const std::string name = kxcCIdent(l->name);
            if (l->polygonVertices.count > 0)
                kxwPrintText(chain, "extern %s %s%s[];\n\n", {type, "kxvertex_", name});
            writers.descriptor(chain, object, l);
        }
        const std::string objectName = kxcCIdent(object->name);
        kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", objectName);
        for (const KXC_MESH* l = first; l; l = l->next)
            kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTX_TYPE", "KXD_VTXTYPE_DX_VERTEXDESC", 1, "VTX_LIST",
                                     "kxvertexdesc_", kxcCIdent(l->name));
        kxcOutputArrayEnd(chain);
    } else if (phase == 2) {
        for (const KXC_MESH* l = first; l; l = l->next) writers.array(chain, object, l);
    }
}
