// GameCube vertex lists of the object chunk: one array per vertex member,
// one descriptor per list naming each member's encoding, count and array,
// and the pointer list over the descriptors.
#include <algorithm>
#include <cmath>
#include <string>

#include "gc/kxc_out_gc.h"
#include "gc/kxc_out_gc_internal.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace kxgc {

// Decides between the two weight layouts. A list setting of -1 or above 2 selects variable weights
// at once; otherwise a single vertex with more than two is enough. The arrays and the descriptor
// both ask this function, so they cannot disagree on the layout.
bool VariableWeights(const KXC_MESH* l) {
    if (l->weightsPerVertex == -1 || l->weightsPerVertex > 2) return true;
    for (int32_t i = 0; i < l->polygonVertices.count; ++i)
        if (l->polygonVertices[i].weightCount > 2) return true;
    return false;
}

// Prints one macro row of three components. Negative bits mean plain floats. Otherwise the text
// still shows the floats, and the converted integers are passed after them for the numeric form,
// as bytes or as 16-bit values depending on the flag.
void PrintVector(KXWriter* chain, const char* macro, const KXC_FLOAT3& v, int32_t bits, bool bytes) {
    const char* text = "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n";
    if (bits < 0) {
        kxcPrint(chain, "!g!gfff", text, {"\t", macro, v.x, v.y, v.z});
        return;
    }
    const int32_t x = kxcGcFixed(v.x, bits), y = kxcGcFixed(v.y, bits), z = kxcGcFixed(v.z, bits);
    kxcPrint(chain, bytes ? "!g!g!f!f!fccc" : "!g!g!f!f!fsss", text, {"\t", macro, v.x, v.y, v.z, x, y, z});
}

// Opens the array and its brace; the caller must close it with kxcOutputArrayEnd. A record name,
// if given, is appended to the label.
void ArrayHead(KXWriter* chain, const char* type, const char* prefix, const std::string& list,
               const std::string& record) {
    if (record.empty()) kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {type, prefix, list});
    else kxwPrint(chain, "!gT3", "%s %s%s%s[] =\n", {type, prefix, list, record});
    kxwPrintText(chain, "{\n");
}

int32_t ColorByte(float channel) {
    // The product is cut, not rounded, and then reduced to its low byte: 0.5 gives 127, 1.0 gives
    // 255, and 2.0 gives 510, which wraps to 254. The negated comparison below also catches a
    // value that is not a number and turns it into 0.
    const double v = double(channel) * 255.0;
    // Beyond what an int holds the low byte means nothing; keep the ends.
    if (!(v > -2147483648.0)) return 0;
    // Must come before the cast, since converting a double that does not fit the integer is
    // undefined.
    if (v >= 2147483647.0) return 255;
    return static_cast<int32_t>(v) & 0xFF;
}

}  // namespace kxgc

using namespace kxgc;

namespace {

// Normal encodings of vtxNrmFormat: FLOAT, FIXED8_6, FIXED16_14.
struct NormalForm {
    const char* suffix;  // of type and row names
    int32_t bits;        // -1 floats
    bool bytes;
    // Type numbers for the descriptor, the first for plain normals and the second for tangent
    // space. They do not follow the table order: S8 has 3 and S16 has 2.
    int32_t code, nbtCode;
};
constexpr NormalForm kNormalForms[] = {{"F32", -1, false, 1, 4}, {"S8", 6, true, 3, 6}, {"S16", 14, false, 2, 5}};

// A format outside 0 to 2 falls back to floats. The arrays and the descriptor both come here, so
// the fallback applies to both alike.
const NormalForm& NormalFormOf(const KXRConvertOptions* o) {
    return kNormalForms[o->vtxNrmFormat >= 0 && o->vtxNrmFormat <= 2 ? o->vtxNrmFormat : 0];
}

// UV formats of a list: S16_8, S16_10, F32.
struct UvForm {
    const char* suffix;
    int32_t bits;
    int32_t code;
};
// Indexed by the list's uvFormat. Floats are entry 2, which is also the fallback in UvFormOf for
// an unknown format.
constexpr UvForm kUvForms[] = {{"S16_8", 8, 2}, {"S16_10", 10, 3}, {"F32", -1, 1}};
const UvForm& UvFormOf(const KXC_MESH* l) { return kUvForms[l->uvFormat >= 0 && l->uvFormat <= 2 ? l->uvFormat : 2]; }

// Gives the shared ending of type and macro names: F32 for floats, or S16_8 for eight fractional
// bits.
std::string PositionSuffix(int32_t posFormat) {
    const int32_t bits = kxcGcPositionBits(posFormat);
    return bits < 0 ? "F32" : "S16_" + std::to_string(bits);
}

// The vertex's weight records that lie inside the list's weight array.
std::pair<int32_t, int32_t> WeightRun(const KXC_MESH* l, const KXC_POLYVERTEX& v) {
    // A start outside the array or a count of zero or less gives an empty run, and a run crossing
    // the end is shortened. With 10 records, start 8 and count 4 give {8, 2}. Everything that
    // prints or counts weights goes through this, so rows, counts and offsets match.
    if (v.weightStart < 0 || v.weightStart >= l->weights.count || v.weightCount <= 0) return {0, 0};
    return {v.weightStart, std::min(v.weightCount, l->weights.count - v.weightStart)};
}

// Counts the rows OutputWeights prints in the variable layout. Vertices that share records count
// them once each, so the sum can differ from the size of the weight array.
int32_t WeightRows(const KXC_MESH* l) {
    int32_t rows = 0;
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) rows += WeightRun(l, l->polygonVertices[i]).second;
    return rows;
}

void OutputPositions(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* l, const std::string& name) {
    if (!HasPositions(l)) return;
    const std::string suffix = PositionSuffix(object->posFormat);
    const int32_t bits = kxcGcPositionBits(object->posFormat);
    ArrayHead(chain, ("KXS_VTXMEMBERTYPE_GC_POS_" + suffix).c_str(), "kxvertex_gc_pos_", name);
    const std::string macro = "POS_" + suffix;
    // Per vertex, positions are repeated in polygon vertex order so that a strip index can address
    // them directly. Otherwise the stored positions are written once each and strips reach them
    // through the vertex. OutputDescriptor makes the same choice for its count.
    if (PositionsPerVertex(l)) {
        for (int32_t i = 0; i < l->polygonVertices.count; ++i)
            PrintVector(chain, macro.c_str(), kxcArrayAt(l->positions, l->polygonVertices[i].position), bits, false);
    } else {
        for (int32_t i = 0; i < l->positions.count; ++i)
            PrintVector(chain, macro.c_str(), l->positions[i], bits, false);
    }
    kxcOutputArrayEnd(chain);
}

void OutputNormals(KXWriter* chain, const KXC_MESH* l, const std::string& name, const KXRConvertOptions* o) {
    if (!HasNormals(l)) return;
    const NormalForm& f = NormalFormOf(o);
    const std::string s = f.suffix;
    // With tangent space each vertex takes three rows in the fixed order normal, binormal,
    // tangent, and the array gets the nbt label that the descriptor then uses.
    if (HasTangentSpace(l)) {
        ArrayHead(chain, ("KXS_VTXMEMBERTYPE_GC_NBT_" + s).c_str(), "kxvertex_gc_nbt_", name);
        const std::string n = "NRM_" + s, b = "BNM_" + s, t = "TAN_" + s;
        for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
            const KXC_POLYVERTEX& v = l->polygonVertices[i];
            PrintVector(chain, n.c_str(), kxcArrayAt(l->normals, v.normal), f.bits, f.bytes);
            PrintVector(chain, b.c_str(), kxcArrayAt(l->binormals, v.binormal), f.bits, f.bytes);
            PrintVector(chain, t.c_str(), kxcArrayAt(l->tangents, v.tangent), f.bits, f.bytes);
        }
    } else {
        ArrayHead(chain, ("KXS_VTXMEMBERTYPE_GC_NRM_" + s).c_str(), "kxvertex_gc_nrm_", name);
        const std::string n = "NRM_" + s;
        // Per vertex wherever the descriptor counts vertices.
        if (PositionsPerVertex(l)) {
            for (int32_t i = 0; i < l->polygonVertices.count; ++i)
                PrintVector(chain, n.c_str(), kxcArrayAt(l->normals, l->polygonVertices[i].normal), f.bits, f.bytes);
        } else {
            for (int32_t i = 0; i < l->normals.count; ++i)
                PrintVector(chain, n.c_str(), l->normals[i], f.bits, f.bytes);
        }
    }
    kxcOutputArrayEnd(chain);
}

void OutputColors(KXWriter* chain, const KXC_MESH* l, const std::string& name, const KXRConvertOptions* o) {
    if (!WritesColors(l, o)) return;
    ArrayHead(chain, "KXS_VTXMEMBERTYPE_GC_COL_U32", "kxvertex_gc_col_", name);
    // Writes the stored colours in their own order, because strips refer to them through each
    // vertex's diffuse index, even for skinned lists.
    for (int32_t i = 0; i < l->diffuse.count; ++i) {
        const KXC_COLOR& c = l->diffuse[i];
        kxwPrint(chain, "!g!g8", "%s%s( %d , %d , %d , %d ),\n",
                 {"\t", "COL_RGBA", ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)});
    }
    kxcOutputArrayEnd(chain);
}

// Writes a single array for all sets. Each set has its own index per vertex into it, and every
// used texture block of the descriptor points here.
void OutputTexCoords(KXWriter* chain, const KXC_MESH* l, const std::string& name) {
    if (!HasUvs(l)) return;
    const UvForm& f = UvFormOf(l);
    const std::string s = f.suffix;
    ArrayHead(chain, ("KXS_VTXMEMBERTYPE_GC_TEX_" + s).c_str(), "kxvertex_gc_uv_", name);
    const std::string macro = "ST0_" + s;
    for (int32_t i = 0; i < l->uvs.count; ++i) {
        const KXC_FLOAT2& uv = l->uvs[i];
        const char* text = "%s%s( % #.6fF,% #.6fF ),\n";
        if (f.bits < 0) kxcPrint(chain, "!g!gff", text, {"\t", macro, uv.u, uv.v});
        else
            kxcPrint(chain, "!g!g!f!fss", text,
                     {"\t", macro, uv.u, uv.v, kxcGcFixed(uv.u, f.bits), kxcGcFixed(uv.v, f.bits)});
    }
    kxcOutputArrayEnd(chain);
}

void OutputWeights(KXWriter* chain, const KXC_MESH* l, const std::string& name, const KXRConvertOptions* o) {
    if (!Skinned(l)) return;
    // In the fixed layout each vertex has exactly one row, so no pointer array is needed.
    if (!VariableWeights(l)) {
        ArrayHead(chain, "KXS_VTXMEMBERTYPE_GC_WEIGHT_2", "kxvertex_gc_wgt_", name);
        for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
            const auto [first, count] = WeightRun(l, l->polygonVertices[i]);
            // A vertex without weight records still gets a row, with node 0 and weight 0, so that
            // row i keeps belonging to vertex i.
            const KXC_WEIGHT w0 = count > 0 ? l->weights[first] : KXC_WEIGHT{0, 0.0f};
            const uint32_t m1 = count > 1 ? uint32_t(l->weights[first + 1].node) : 0u;
            // The row carries both nodes but only the first weight; the weight of a second record
            // is not written. With a single record the second node is 0.
            kxcPrint(chain, "!g!gcc!fs", "%s%s( % 3u , % 3u , % #.6fF ),\n",
                     {"\t", "WEIGHT2", uint32_t(w0.node), m1, w0.weight, kxcGcFixed(w0.weight, 14)});
        }
        kxcOutputArrayEnd(chain);
        return;
    }
    ArrayHead(chain, "KXS_VTXMEMBER_GC_WEIGHT", "kxvertex_gc_wgt_", name);
    // In the variable layout the rows of all vertices follow one another without gaps or
    // separators, and a vertex without records adds none. OutputWeightPointers tells where each
    // vertex begins.
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const auto [first, count] = WeightRun(l, l->polygonVertices[i]);
        for (int32_t k = 0; k < count; ++k) {
            const KXC_WEIGHT& w = l->weights[first + k];
            // Only the first row of a vertex names its index. The index is passed in either case,
            // but the shorter text has no place for it.
            const bool note = k == 0 && o->debugComment;
            kxcPrint(chain, "!g!gs!fs", note ? "%s%s( % 3u , % #.6fF ),/* Index %d */\n" : "%s%s( % 3u , % #.6fF ),\n",
                     {"\t", "WEIGHT", uint32_t(w.node), w.weight, kxcGcFixed(w.weight, 14), i});
        }
    }
    kxcOutputArrayEnd(chain);
}

// Writes the number of rows and the first row of each vertex for the array that OutputWeights
// prints, so both must visit the vertices in the same order. Counts of 1, 3 and 0 give offsets 0,
// 1 and 4.
void OutputWeightPointers(KXWriter* chain, const KXC_MESH* l, const std::string& name) {
    if (!Skinned(l) || !VariableWeights(l)) return;
    ArrayHead(chain, "KXS_VTXMEMBERTYPE_GC_WEIGHT_N", "kxvertex_gc_wtp_", name);
    int32_t before = 0;
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const int32_t count = WeightRun(l, l->polygonVertices[i]).second;
        kxwPrint(chain, "!g!gss", "%s%s( % 6d , % 6d ),\n", {"\t", "WEIGHT_PTR", count, before});
        before += count;
    }
    kxcOutputArrayEnd(chain);
}

// One descriptor member: type, count and array (or NULL).
void Member(KXWriter* chain, const char* block, const char* field, const std::string& type, int32_t code,
            int32_t count, const char* prefix, const std::string& name, bool present, bool last) {
    // Each block holds type, count and pointer. The type is printed by name with its number passed
    // alongside, an absent member gets NULL as its pointer, and the last block leaves out the
    // comma.
    kxwPrintText(chain, "%s%s(\n", {"\t\t", block});
    const std::string typeField = std::string("VTX_") + field + "_TYPE";
    const std::string numField = std::string("VTX_") + field + "_NUM";
    const std::string ptrField = std::string("VTX_") + field + "_PTR";
    const std::string typeName = "KXD_VTXMEMBER_GC_" + type;
    kxwPrint(chain, "!g!gs", "\t\t\t%s( %s ),\n", {typeField, typeName, code});
    kxwPrint(chain, "!g!gs", "%s%s( %d ),\n", {"\t\t\t", numField, count});
    if (present) kxwPrint(chain, "!gP2", "\t\t\t%s( %s%s )\n", {ptrField, prefix, name});
    else kxwPrint(chain, "!gP0", "\t\t\t%s( NULL )\n", {ptrField});
    kxwPrintText(chain, last ? "%s)\n" : "%s),\n", {"\t\t"});
}

// More than two texture coordinate sets need the larger descriptor. The descriptor and the pointer
// list both ask here, so the type in the pointer row fits the record it points to.
bool Desc2(const KXC_MESH* l) { return UvSets(l) > 2; }

// Describes the arrays written by kxcOutputGcVertexArrays. Each member repeats the conditions of
// its array writer, so a change to when or how an array is written has to be made here too, or the
// record would name a missing array or give a wrong count.
void OutputDescriptor(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* l, const std::string& name,
                      const KXRConvertOptions* o) {
    const bool desc2 = Desc2(l);
    ArrayHead(chain, desc2 ? "KXS_VTXLIST_GC_DESC2" : "KXS_VTXLIST_GC_DESC", "kxvertex_desc_", name);
    kxwPrintText(chain, "%s%s(\n", {"\t", desc2 ? "VTX_DESC2" : "VTX_DESC"});
    const int32_t vertices = l->polygonVertices.count;

    const bool pos = HasPositions(l);
    const int32_t posBits = kxcGcPositionBits(object->posFormat);
    const std::string posType = pos ? "POS_" + PositionSuffix(object->posFormat) : "POS_NULL";
    // Floats are 1 and the fixed formats start at 2, one step for every two fractional bits: 0
    // bits give 2, 8 bits give 2 + 4 = 6.
    const int32_t posCode = !pos ? 0 : posBits < 0 ? 1 : 2 + posBits / 2;
    const int32_t posCount = !pos ? 0 : PositionsPerVertex(l) ? vertices : l->positions.count;
    Member(chain, "VTX_POSITION", "POS", posType, posCode, posCount, "kxvertex_gc_pos_", name, pos, false);

    const bool nrm = HasNormals(l), nbt = nrm && HasTangentSpace(l);
    const NormalForm& nf = NormalFormOf(o);
    const std::string nrmType = !nrm ? "NRM_NULL" : std::string(nbt ? "NBT_" : "NRM_") + nf.suffix;
    // Counts normals, not printed rows: a tangent space array has three rows for each vertex
    // counted here.
    const int32_t nrmCount = !nrm ? 0 : PositionsPerVertex(l) ? vertices : l->normals.count;
    Member(chain, "VTX_NORMAL", "NRM", nrmType, !nrm ? 0 : nbt ? nf.nbtCode : nf.code, nrmCount,
           nbt ? "kxvertex_gc_nbt_" : "kxvertex_gc_nrm_", name, nrm, false);

    const bool col = WritesColors(l, o);
    Member(chain, "VTX_COLOR", "COL", col ? "COL_U32" : "COL_NULL", col ? 1 : 0, col ? l->diffuse.count : 0,
           "kxvertex_gc_col_", name, col, false);

    const UvForm& uf = UvFormOf(l);
    static const char* const kTexBlocks[4] = {"VTX_TEXTURE0", "VTX_TEXTURE1", "VTX_TEXTURE2", "VTX_TEXTURE3"};
    static const char* const kTexFields[4] = {"TEX0", "TEX1", "TEX2", "TEX3"};
    // The small descriptor has two texture blocks and the large one four, and every block has to
    // be filled. With one set, block 0 names the array and block 1 gets TEX_NULL, count 0 and
    // NULL.
    for (int32_t k = 0; k < (desc2 ? 4 : 2); ++k) {
        const bool tex = k < UvSets(l);
        const std::string texType = tex ? std::string("TEX_") + uf.suffix : "TEX_NULL";
        Member(chain, kTexBlocks[k], kTexFields[k], texType, tex ? uf.code : 0, tex ? l->uvs.count : 0,
               "kxvertex_gc_uv_", name, tex, false);
    }

    // The count follows the layout: the total of rows for variable weights, one per vertex for the
    // fixed pair, and 0 for a list that is not skinned.
    const bool skinned = Skinned(l), variable = skinned && VariableWeights(l);
    Member(chain, "VTX_WEIGHT", "WGT", variable ? "WEIGHT_N" : skinned ? "WEIGHT_2" : "WEIGHT_NULL",
           variable ? 8 : skinned ? 1 : 0, variable ? WeightRows(l) : skinned ? vertices : 0, "kxvertex_gc_wgt_", name,
           skinned, false);
    // Only the variable layout has a pointer array, with one entry per vertex. This is the last
    // block, hence no comma after it.
    Member(chain, "VTX_WEIGHTPTR", "WTP", variable ? "WEIGHTPTR_FIX" : "WEIGHTPTR_NULL", variable ? 1 : 0,
           variable ? vertices : 0, "kxvertex_gc_wtp_", name, variable, true);
    kxwPrintText(chain, "\t)\n");
    kxcOutputArrayEnd(chain);
}

// Descriptor counts and index values are 16 bits wide: a list beyond that
// would be written with wrapped counts and indices.
void CheckCounts(const KXC_MESH* l) {
    // The largest value 16 bits can hold; a list with exactly this many entries still passes.
    constexpr int32_t kMost = 65535;
    const struct {
        const char* what;
        int32_t count;
    } counts[] = {{"positions", l->positions.count}, {"normals", l->normals.count}, {"colours", l->diffuse.count},
                  {"texture coordinates", l->uvs.count}, {"weights", WeightRows(l)}};
    for (const auto& c : counts)
        if (c.count > kMost)
            kxcError(100, "Vertex list %s has %d %s (at most %d).", l->name.c_str(), c.count, c.what, kMost);
}

}  // namespace

// Writes the arrays of every list. The labels are built from the list's identifier, in the same
// way as in kxcOutputGcVtxDescs, which is how the descriptors find them.
void kxcOutputGcVertexArrays(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const std::string name = kxcCIdent(l->name);
        CheckCounts(l);
        OutputPositions(chain, object, l, name);
        OutputNormals(chain, l, name, o);
        OutputColors(chain, l, name, o);
        OutputTexCoords(chain, l, name);
        OutputWeights(chain, l, name, o);
        OutputWeightPointers(chain, l, name);
    }
}

void kxcOutputGcVtxDescs(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next)
        OutputDescriptor(chain, object, l, kxcCIdent(l->name), o);
}

// Writes one row per list, in list order, pointing to the kxvertex_desc_ records. The object
// record refers to this array by the object's identifier.
void kxcOutputGcVtxListPtrList(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", kxcCIdent(object->name));
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const bool desc2 = Desc2(l);
        // Type name and number belong together: 16 goes with the large descriptor and 1 with the
        // small one.
        const char* type = desc2 ? "KXD_VTXTYPE_GC_VTXDESC2" : "KXD_VTXTYPE_GC_VTXDESC";
        kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTXLISTTYPE", type, desc2 ? 16 : 1, "VTXLIST", "kxvertex_desc_",
                                 kxcCIdent(l->name));
    }
    kxcOutputArrayEnd(chain);
}

// The order matters, since each step names what the one before it wrote: descriptors point to the
// arrays, and the pointer list points to the descriptors.
void kxcOutputGcVertexLists(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputGcVertexArrays(chain, object);
    kxcOutputGcVtxDescs(chain, object);
    kxcOutputGcVtxListPtrList(chain, object);
}
