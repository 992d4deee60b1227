// PlayStation 3 vertex lists: interleaved records by vertex type, their
// descriptors, the bone matrix lists and the vertex list pointer list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "d3d9/kxc_out_d3d9.h"
#include "d3d9/kxc_out_d3d9_internal.h"
#include "kxwriter.h"
#include "ps3/kxc_out_ps3.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Turns the meshes of an object into vertex lists whose layout is described by one 32-bit format
// word. The word is computed from the mesh and the output options, looked up in a sorted table of
// type names, and then drives the stride, the descriptor and the member order of the array, so
// these have to agree bit for bit. Output comes in two passes over the same meshes: the first
// writes bone matrix lists, extern declarations, descriptors and the pointer list, the second the
// arrays they refer to. The word is recomputed in both passes, so mesh and options must not change
// in between.
constexpr uint32_t kPos = 0x1, kNrmF = 0x2, kNrmP = 0x4, kCol = 0x8, kCol2 = 0x10, kTanF = 0x40, kTanP = 0x80,
                   kBnrmF = 0x100, kBnrmP = 0x200, kIdx = 0x400, kWgtF = 0x800, kWgtP = 0x1000;
// These two bits give the format of all UV sets together; the number of sets is kept beside them
// in bits 16-19. Two half-float sets make 0x20000 | 0x200000 = 0x220000.
constexpr uint32_t kUvF = 0x100000, kUvH = 0x200000;

int32_t UvSets(uint32_t w) { return static_cast<int32_t>((w >> 16) & 0xF); }

// One letter per member; a second colour without a first one is S, so that
// its name differs from the first colour's.
std::string TypeCode(uint32_t w) {
    // Letters and forms grow in step, one character per member, U for unpacked and P for packed. A
    // position, a packed normal and one half-float UV set give "PNT" and "UPP", hence "PNT_UPP";
    // with no packed member the suffix is dropped and the name is just the letters.
    std::string letters = "P", forms = "U";
    auto add = [&](char letter, bool packed) {
        letters += letter;
        forms += packed ? 'P' : 'U';
    };
    if (w & (kWgtF | kWgtP)) add('W', (w & kWgtP) != 0);
    if (w & kIdx) add('I', false);
    if (w & (kNrmF | kNrmP)) add('N', (w & kNrmP) != 0);
    if (w & kCol) add('C', false);
    if (w & kCol2) add(w & kCol ? 'C' : 'S', false);
    for (int32_t k = 0; k < UvSets(w); ++k) add('T', (w & kUvH) != 0);
    if (w & (kTanF | kTanP)) add('A', (w & kTanP) != 0);
    if (w & (kBnrmF | kBnrmP)) add('B', (w & kBnrmP) != 0);
    return forms.find('P') != std::string::npos ? letters + "_" + forms : letters;
}

// The strings live in the static table, and kxcFindVtxTypePS3 hands out pointers into them, so
// rows must not change once the table is built.
struct TypeRow {
    uint32_t format;
    std::string constant, structure;
};

// The 1,092 types, sorted by word: weights (either format) or none, normal
// (either) or none, each colour or not, up to four UV sets in either format,
// and a tangent frame (tangent and binormal, each in either format) only
// beside a normal and at least one UV set, as the geometry makes it.
const std::vector<TypeRow>& TypeTable() {
    // The table is built on first use; call_once makes concurrent first callers wait until it is
    // filled and sorted.
    static std::vector<TypeRow> table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (uint32_t w : {0u, kWgtF | kIdx, kWgtP | kIdx})
            for (uint32_t n : {0u, kNrmF, kNrmP})
                for (uint32_t c : {0u, kCol, kCol2, kCol | kCol2})
                    for (uint32_t sets = 0; sets <= 4; ++sets)
                        for (uint32_t uv : {kUvF, kUvH}) {
                            // Without UV sets the format bit is left out of the word, so the
                            // half-float turn would add the same word a second time.
                            if (sets == 0 && uv == kUvH) continue;
                            const bool frame = n != 0 && sets > 0;
                            for (uint32_t t : {0u, kTanF, kTanP})
                                for (uint32_t b : {0u, kBnrmF, kBnrmP}) {
                                    // Tangent and binormal come together or not at all, and need a
                                    // normal and a UV set. A mesh whose word breaks this is not
                                    // found in the table, and its list is then refused with error
                                    // 100.
                                    if ((t == 0) != (b == 0) || (t != 0 && !frame)) continue;
                                    const uint32_t word = kPos | w | n | c | (sets ? sets * 0x10000 | uv : 0) | t | b;
                                    const std::string code = TypeCode(word);
                                    table.push_back({word, "KXD_VTXTYPE_PS3_" + code, "KXS_VTXTYPE_PS3_" + code});
                                }
                        }
        // The nested loops do not produce ascending words, while the lookup is a binary search
        // that depends on this order.
        std::sort(table.begin(), table.end(), [](const TypeRow& a, const TypeRow& b) { return a.format < b.format; });
    });
    return table;
}

// Scales, truncates toward zero and keeps the low bits as two's complement. With scale 1023 and
// mask 0x7FF, 1.0 gives 0x3FF and -1.0 gives -1023 & 0x7FF = 0x401. Nothing is clamped to the
// field, so components are expected within -1 to 1. A NaN fails both comparisons below and yields
// 0.
int32_t Field(float v, float scale, uint32_t mask) {
    const double s = double(v) * scale;
    // Only the field's bits are kept; values outside any field must not reach an undefined conversion.
    if (!(s > -1e9 && s < 1e9)) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(s) & mask);
}

// Copies the bit pattern with memcpy, since reading a float through an integer pointer would break
// the aliasing rules; the half-float conversion takes the bits, not the value.
uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The packed form needs separate binary and text calls, because the binary holds one 32-bit word
// where the text shows three floats inside a macro.
void PrintVector(KXWriter* chain, bool packed, const char* floatMacro, const char* packMacro, const KXC_FLOAT3& v) {
    if (packed) {
        kxwPrintBinary(chain, "i", {kxcPackFixed11_11_10(v.x, v.y, v.z)});
        kxcPrintText(chain, "\t%s( %fF, %fF, %fF ),\n", {packMacro, v.x, v.y, v.z});
    } else {
        kxcPrint(chain, "!gfff", "\t%s( %fF, %fF, %fF ),", {floatMacro, v.x, v.y, v.z});
        kxwPrintText(chain, "\n");
    }
}

void PrintColor(KXWriter* chain, const KXC_COLOR& c) {
    const int32_t r = kxcColorByte(c.r), g = kxcColorByte(c.g), b = kxcColorByte(c.b), a = kxcColorByte(c.a);
    kxwPrintBinary(chain, "8", {r, g, b, a});
    kxwPrintText(chain, "\t%s( %d, %d, %d, %d ),\n", {"COL_U32", r, g, b, a});
}

// Writes the fixed sequence of descriptor fields. An absent pointer still gets its NULL row, so
// the fields after it keep their places.
void OutputDesc(KXWriter* chain, const KXC_MESH* l, uint32_t word, const KXCVtxTypePS3& type) {
    const std::string name = kxcCIdent(l->name);
    kxcOutputArrayHead(chain, "KXS_VTXLIST_PS3_DESC", "kxvtxdesc_", name);
    kxwPrintText(chain, "\t%s(\n", {"VTXDESC"});
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "\t\t%s( %s ),\n", {"VDESC_FORMAT", type.constantName ? type.constantName : "0"});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VDESC_STRIDE", kxcGetVtxStridePS3(word)});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VDESC_N_VTX", l->polygonVertices.count});
    // The test matches the one for the extern declaration and for writing the array; an empty list
    // has neither, so naming it here would leave an undefined symbol.
    if (l->polygonVertices.count > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"VDESC_P_VTX", "kxvertex_", name});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VDESC_P_VTX"});
    // Has to stay the same condition as the one that writes the bone matrix list in
    // kxcOutputVertexListsPS3, or the pointer would name a list that was not output.
    const bool palette = (word & kIdx) && l->nodeTable.count > 0;
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"VDESC_N_MTX", palette ? l->nodeTable.count : 0});
    if (palette) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"VDESC_P_MTX", "kxbonematrixlist_", name});
    else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VDESC_P_MTX"});
    kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VDESC_P_SBGLVF"});
    for (int k = 0; k < 3; ++k) kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"VDESC_P_SBGLVB"});
    kxwPrint(chain, "!gP0", "\t\t%s( 0 )\n", {"VDESC_VBIDX"});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

// Writes one record per polygon vertex. The members present must add up to kxcGetVtxStridePS3 for
// the same word, so a member added here needs its bytes there and its letter in TypeCode as well.
void OutputArray(KXWriter* chain, const KXRConvertOptions* o, const KXC_MESH* l, uint32_t word,
                 const KXCVtxTypePS3& type) {
    const std::string name = kxcCIdent(l->name);
    const bool objectSpace = (l->attributeFlags & 0x20) != 0;
    kxcOutputArrayHead(chain, type.structName, "kxvertex_", name);
    static const char* const kStF[4] = {"ST0_F32", "ST1_F32", "ST2_F32", "ST3_F32"};
    static const char* const kStH[4] = {"ST0_F16", "ST1_F16", "ST2_F16", "ST3_F16"};
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const KXC_POLYVERTEX& v = l->polygonVertices.items[i];
        const KXC_FLOAT3 p = kxcArrayAt(l->positions, v.position);
        kxcPrint(chain, "!gfff", "\t%s( %fF, %fF, %fF ),", {"POS_F32", p.x, p.y, p.z});
        kxwPrintText(chain, "\n");
        if (word & kIdx) {
            // Starting from zeros lets a vertex with fewer than four influences still fill its
            // whole record. Three weights are written but four palette slots.
            float w[4] = {0, 0, 0, 0};
            int32_t slot[4] = {0, 0, 0, 0};
            const int32_t first = std::max(v.weightStart, 0);
            // The sum is taken in 64 bits so that a large start cannot overflow, then cut at the
            // end of the weight array. Start 10 with count 6 in an array of 12 becomes min(10 + 4,
            // 12) = 12, so two weights are read.
            const int64_t last = std::min<int64_t>(int64_t(first) + std::clamp(v.weightCount, 0, 4), l->weights.count);
            for (int64_t e = first, k = 0; e < last; ++e, ++k) {
                const KXC_WEIGHT& wt = l->weights.items[e];
                w[k] = wt.weight;
                // Translates the scene node of the weight into its position in the list's own node
                // table, which is the order the bone matrix list is written in. A node that is not
                // in the table leaves slot 0.
                for (int32_t j = 0; j < l->nodeTable.count; ++j)
                    if (l->nodeTable.items[j] == wt.node) slot[k] = j;
            }
            if (word & kWgtP) {
                kxwPrintBinary(chain, "i", {kxcPackFixed11_11_10(w[0], w[1], w[2])});
                kxcPrintText(chain, "\t%s( %fF, %fF, %fF ),\n", {"WGT_P32", w[0], w[1], w[2]});
            } else {
                kxcPrint(chain, "!gfff", "\t%s( %fF, %fF, %fF ),", {"WGT_F32", w[0], w[1], w[2]});
                kxwPrintText(chain, "\n");
            }
            kxwPrint(chain, "!gcccc", "\t%s( %d, %d, %d, %d ),",
                     {"MTXIDX_U8", slot[0] & 0xFF, slot[1] & 0xFF, slot[2] & 0xFF, slot[3] & 0xFF});
            kxwPrintText(chain, "\n");
        }
        // Object-space lists carry the constant frame in place of their own.
        if (word & (kNrmF | kNrmP))
            PrintVector(chain, word & kNrmP, "NRM_F32", "NRM_P32",
                        objectSpace ? KXC_FLOAT3{0, 0, 1} : kxcArrayAt(l->normals, v.normal));
        if (word & kCol) PrintColor(chain, kxcArrayAt(l->diffuse, v.diffuse));
        if (word & kCol2) PrintColor(chain, kxcArrayAt(l->specular, v.specular));
        // The number of sets comes from the word, not from the vertex: a vertex with fewer sets
        // gets zero coordinates for the rest, which keeps all records at the same stride.
        for (int32_t k = 0; k < UvSets(word); ++k) {
            const KXC_FLOAT2 uv = k < v.uvCount ? kxcArrayAt(l->uvs, v.uv[k]) : KXC_FLOAT2{};
            if (word & kUvH) {
                const uint16_t hu = kxcFloatToHalf(FloatBits(uv.u)), hv = kxcFloatToHalf(FloatBits(uv.v));
                kxwPrint(chain, "!gss", "\t%s( 0x%04x, 0x%04x ),", {kStH[k], hu, hv});
                // The hexadecimal halves are hard to read in the text output, so an option adds
                // the original floats as a comment; either branch ends the line.
                if (o->floatValueComment) kxcPrintText(chain, "\t/* %fF, %fF */\n", {uv.u, uv.v});
                else kxwPrintText(chain, "\n");
            } else {
                kxcPrint(chain, "!gff", "\t%s( %fF, %fF ),\n", {kStF[k], uv.u, uv.v});
            }
        }
        // Affects only the constant object-space frame, where it turns the tangent to -X; tangents
        // stored in the mesh are written as they are.
        const float reverse = (l->attributeFlags & 0x40) ? -1.0f : 1.0f;
        if (word & (kTanF | kTanP))
            PrintVector(chain, word & kTanP, "TAN_F32", "TAN_P32",
                        objectSpace ? KXC_FLOAT3{reverse, 0, 0} : kxcArrayAt(l->tangents, v.tangent));
        if (word & (kBnrmF | kBnrmP))
            PrintVector(chain, word & kBnrmP, "BNRM_F32", "BNRM_P32",
                        objectSpace ? KXC_FLOAT3{0, 1, 0} : kxcArrayAt(l->binormals, v.binormal));
    }
    kxcOutputArrayEnd(chain);
}

}  // namespace

// For example (1, -1, 0.5) gives the fields 0x3FF, 0x401 and 0xFF, and together 0x3FE00BFF. Field
// has already masked each value, so a negative component cannot spill into its neighbour.
uint32_t kxcPackFixed11_11_10(float x, float y, float z) {
    return uint32_t(Field(x, 1023.0f, 0x7FF)) | uint32_t(Field(y, 1023.0f, 0x7FF)) << 11 |
           uint32_t(Field(z, 511.0f, 0x3FF)) << 22;
}

// A mesh with weights, normals, a first colour and one UV set, all in float formats, gives
// 0x110C0B: type "PWINCT" with a stride of 12 + 4 + 12 + 12 + 4 + 8 = 52 bytes.
uint32_t kxcGetVtxFormatFlagsPS3(const KXC_MESH* l, const KXRConvertOptions* o) {
    uint32_t w = kPos;
    // Weights and matrix indices are set together because the type table has no entry with just
    // one of them.
    if (l->weightsPerVertex > 0) w |= (o->weightFormat == 1 ? kWgtP : kWgtF) | kIdx;
    const uint32_t attr = l->attributeFlags;
    const bool objectSpace = (attr & 0x20) != 0;
    // Object-space lists get a normal, tangent and binormal even when the mesh has none, since
    // OutputArray writes a constant frame for them.
    if ((attr & 0x1) || objectSpace) w |= o->vtxNrmFormat == 1 ? kNrmP : kNrmF;
    if (attr & 0x8) w |= kCol;
    if (attr & 0x10) w |= kCol2;
    // Four is the limit of both the type table and the macro name arrays in OutputArray.
    const int32_t sets = std::clamp(l->uvSetCount, 0, 4);
    if (sets > 0) w |= uint32_t(sets) * 0x10000 | (o->vtxUvFormat == 1 ? kUvH : kUvF);
    if ((attr & 0x2) || objectSpace) w |= o->tangentFormat == 1 ? kTanP : kTanF;
    if ((attr & 0x4) || objectSpace) w |= o->binomalFormat == 1 ? kBnrmP : kBnrmF;
    return w;
}

int32_t kxcGetVtxStridePS3(uint32_t w) {
    // The position is counted without looking at its bit, as every word made here has it.
    int32_t s = 12;
    if (w & kIdx) s += 4;
    if (w & kWgtF) s += 12;
    if (w & kWgtP) s += 4;
    if (w & kNrmF) s += 12;
    if (w & kNrmP) s += 4;
    if (w & kCol) s += 4;
    if (w & kCol2) s += 4;
    s += UvSets(w) * ((w & kUvH) ? 4 : 8);
    if (w & kTanF) s += 12;
    if (w & kTanP) s += 4;
    if (w & kBnrmF) s += 12;
    if (w & kBnrmP) s += 4;
    return s;
}

KXCVtxTypePS3 kxcFindVtxTypePS3(uint32_t format) {
    const auto& table = TypeTable();
    auto it = std::lower_bound(table.begin(), table.end(), format,
                               [](const TypeRow& r, uint32_t f) { return r.format < f; });
    // lower_bound returns the first word that is not smaller, which may be a different one, so
    // equality has to be checked. The null names are the signal for "no such type".
    if (it == table.end() || it->format != format) return {format, nullptr, nullptr};
    return {it->format, it->constant.c_str(), it->structure.c_str()};
}

void kxcOutputVertexListsPS3(KXWriter* chain, const KXC_OBJECT* object, int phase) {
    const KXRConvertOptions* o = kxcRecordOptions();
    // Without meshes neither phase writes anything, not even an empty pointer list.
    if (!object->meshes.head) return;
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const uint32_t word = kxcGetVtxFormatFlagsPS3(l, o);
        const KXCVtxTypePS3 type = kxcFindVtxTypePS3(word);
        // The list is skipped in both phases but reported in the first alone, so the user sees one
        // error per list.
        if (!type.constantName) {
            // A nameless layout cannot be declared in C nor read by the runtime.
            if (phase == 1) kxcError(100, "No vertex type for vertex list \"%s\" (format 0x%08x).", l->name.c_str(), word);
            continue;
        }
        if (phase == 1) {
            if ((word & kIdx) && l->nodeTable.count > 0) {
                const std::string name = kxcCIdent(l->name);
                kxcOutputArrayHead(chain, "Uint16", "kxbonematrixlist_", name);
                kxwPrintText(chain, "\t");
                for (int32_t j = 0; j < l->nodeTable.count; ++j)
                    kxwPrint(chain, "s", "%d, ", {l->nodeTable.items[j] & 0xFFFF});
                kxwPrintText(chain, "\n");
                kxcOutputArrayEnd(chain);
            }
            if (l->polygonVertices.count > 0) {
                const std::string name = kxcCIdent(l->name);
                // The descriptor below takes the address of an array that is not defined until
                // phase 2, hence the forward declaration.
                kxwPrintText(chain, "extern %s %s%s[];\n\n", {type.structName, "kxvertex_", name});
            }
            OutputDesc(chain, l, word, type);
        } else if (phase == 2 && l->polygonVertices.count > 0) {
            OutputArray(chain, o, l, word, type);
        }
    }
    // The pointer list refers to the descriptors, so it is written once, after all of them and in
    // the order of the mesh chain.
    if (phase != 1) return;
    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", objectName);
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next)
        kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTX_TYPE", "KXD_VTXTYPE_PS3_VERTEXDESC", 1, "VTX_LIST",
                                 "kxvtxdesc_", kxcCIdent(l->name));
    kxcOutputArrayEnd(chain);
}
