// PlayStation 2 vertex lists: one VU1 packet per meshset in the layout the
// options choose, its descriptor, the bone matrix lists and the object's
// vertex-list pointer list.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "d3d9/kxc_out_d3d9.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_vertex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace ps2vtx {

namespace {

// Values of the vertexType option. They also index kVertexTypeNames, so the two have to keep the
// same order.
constexpr int32_t kUncompress = 0, kSeparateSmall = 1, kSeparateReduced = 2, kSeparateReducedMorph = 3;
constexpr int32_t kEnvelopeEeOnly = 2;
// Largest DMA quadword count of one buffer, and matrices one VU buffer holds.
constexpr int32_t kMaxDmaQwc = 65535, kMaxBoneMatrices = 28;

// Stands in for an index outside the list. With no valid index and no counts above zero, it yields
// zero texture coordinates and zero weights.
constexpr KXC_POLYVERTEX kNoVertex{-1, -1, -1, -1, -1, -1, 0, {-1, -1, -1, -1}, 0, 0};

}  // namespace

// The order of the tests matters. QMPLUS wins over every vertexType. Type 3 without weights is
// settled before the morph test, so it stays reduced with a morph target list, while types 1 and 2
// fall back to uncompressed. Any weight also forces uncompressed outside QMPLUS. VertexTypes makes
// the same choice again for the descriptor, and the two must agree or the descriptor would
// misstate the buffer.
Layout LayoutOf(const KXC_MESH* list, const KXRConvertOptions* o) {
    const int32_t wmax = WeightMax(list);
    if (o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS) return Layout::Qmplus;
    if (o->vertexType == kSeparateReducedMorph && wmax == 0) return Layout::Reduced;
    if (o->vertexType == kUncompress || o->outputMorphTargetList || wmax != 0) return Layout::Uncompressed;
    if (o->vertexType == kSeparateSmall) return Layout::Small;
    if (o->vertexType == kSeparateReduced) return Layout::Reduced;
    return Layout::Uncompressed;
}

// Returns a reference to the list's storage or to the constant kNoVertex, so callers may keep its
// address while the list stays unchanged.
const KXC_POLYVERTEX& VertexAt(const KXC_MESH* l, int32_t i) {
    return i >= 0 && i < l->polygonVertices.count ? l->polygonVertices.items[i] : kNoVertex;
}

// Gives (0, 0) for a set the vertex doesn't have, which lets the writers fill a fixed number of
// sets. The test against 4 keeps the index inside the vertex's uv array.
KXC_FLOAT2 UvOf(const KXC_MESH* l, const KXC_POLYVERTEX& v, int32_t set) {
    return set < v.uvCount && set < 4 ? kxcArrayAt(l->uvs, v.uv[set]) : KXC_FLOAT2{0, 0};
}

// Builds the reverse of the node table, from node number to palette position. For a node table {7,
// 2} the result has 8 entries, with 0 at node 7, 1 at node 2 and -1 elsewhere. Negative nodes are
// left out, and a node listed twice keeps its later position. Returns false after reporting when
// memory runs out.
bool Slots::Build(const KXC_MESH* l) {
    int32_t last = -1;
    for (int32_t i = 0; i < l->nodeTable.count; ++i) last = std::max(last, l->nodeTable.items[i]);
    try {
        // With an empty node table last is still -1, so this makes an empty table and Of answers 0
        // for every node.
        table_.assign(size_t(last + 1), -1);
    } catch (const std::bad_alloc&) {
        kxcError(201, "Memory allocation error. [kxcOutputVertexBuffer]");
        return false;
    }
    for (int32_t i = 0; i < l->nodeTable.count; ++i)
        if (l->nodeTable.items[i] >= 0) table_[size_t(l->nodeTable.items[i])] = i;
    return true;
}

int32_t Slots::Of(int32_t node) const {
    // A node outside the palette has no matrix of its own; the first stands in.
    if (node < 0 || size_t(node) >= table_.size() || table_[size_t(node)] < 0) return 0;
    return table_[size_t(node)];
}

// Copies at most four weights in their stored order and turns their nodes into palette slots; the
// rest stay zero. The values are not rescaled. Meshes with more than four weights are refused by
// kxcOutputVertexListPS2 before any writer gets here.
Weights WeightsOf(const KXC_MESH* l, const KXC_POLYVERTEX& v, const Slots& slots) {
    Weights w{{0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int32_t i = 0; i < 4 && i < v.weightCount; ++i) {
        const KXC_WEIGHT pair = kxcArrayAt(l->weights, v.weightStart + i);
        w.m[i] = slots.Of(pair.node);
        w.w[i] = pair.weight;
    }
    return w;
}

// Ends the line in both cases. The writers leave their text without a line break before this call,
// so each format has to end in one.
void Comment(KXWriter* chain, const char* format, KXWArgs args) {
    if (kxcRecordOptions()->floatValueComment) kxcPrintText(chain, format, args);
    else kxwPrintText(chain, "\n");
}

// Works out the size a layout would need without writing anything. The sums repeat those of
// OutputUncompressed, OutputSeparate and OutputQmplus term by term, so a change in one of them
// must be made here too. Returns -1 when a strip is too long for the layout. Only the sign of
// posBits counts, and only for QMPLUS.
int64_t BufferQuadwords(Layout layout, const KXC_MESH* l, const KXC_ARRAY<KXC_STRIP>& strips, int32_t posBits) {
    const int32_t sets = UvSets(l), wmax = WeightMax(l);
    // Two 16-bit triples fill three words.
    auto triples = [](int64_t n) { return 3 * (n / 2) + 2 * (n % 2); };
    // Rounds up to a multiple of four words: 50 becomes 52.
    auto padded = [](int64_t words) { return (words + 3) / 4 * 4; };
    // QMPLUS is summed in words over all strips, starting with the opening cycle word, because
    // only its end is padded.
    int64_t quadwords = 0, qmplusWords = 1;
    for (int32_t i = 0; i < strips.count; ++i) {
        const int64_t n = kxcStripLength(strips.items[i]);
        switch (layout) {
            case Layout::Uncompressed: {
                const int32_t q = UncompressedQuadwords(l);
                if (n * q + 2 > kMaxUnpack) return -1;
                quadwords += 4 + n * q;
                break;
            }
            case Layout::Small:
            case Layout::Reduced: {
                if (n > kMaxUnpack) return -1;
                const bool reduced = layout == Layout::Reduced;
                // Two words ahead of VERTICES, then the cycle and position codes.
                int64_t words = 4 + 3 * n;
                if (HasNormals(l)) words += 1 + (reduced ? triples(n) : 3 * n);
                if (HasColors(l)) words += 1 + n;
                // One set is counted even for a mesh without any, as the writer sends zeros.
                words += 1 + n * (sets == 2 ? 2 : 1) * (reduced ? 1 : 2);
                // The last strip has one more word, which resets the cycle.
                words += i == strips.count - 1 ? 2 : 1;
                // The 2 are VERTICES and the GIF tag; each strip is rounded up separately.
                quadwords += 2 + padded(words) / 4;
                break;
            }
            case Layout::Qmplus: {
                if (n > kMaxQmplusStrip) return -1;
                // Five words for the strip's head and one for the position block's code.
                int64_t words = 5 + 1 + (posBits < 0 ? 3 * n : triples(n));
                if (HasNormals(l)) words += 1 + triples(n);
                if (HasColors(l)) words += 1 + n;
                if (sets > 0) words += 1 + n * sets;
                if (wmax == 1) words += 3 + (n + 3) / 4;
                else if (wmax == 2) words += 3 + 2 * n;
                else if (wmax >= 3) words += 3 + 4 * n;
                // The 1 is the word that ends the strip.
                qmplusWords += words + 1;
                break;
            }
        }
    }
    // The added word closes the buffer. One strip of 10 vertices with float positions and one set
    // has 1 + 36 + 11 + 1 + 1 = 50 words, padded to 52, so 13 quadwords.
    return layout == Layout::Qmplus ? padded(qmplusWords + 1) / 4 : quadwords;
}

namespace {

constexpr const char* kVertexTypeNames[] = {"UNCOMPRESS", "SEPARATE_SMALL", "SEPARATE_REDUCED",
                                            "SEPARATE_REDUCED_MORPH"};

const char* LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Uncompressed: return "uncompressed";
        case Layout::Small: return "separate small";
        case Layout::Reduced: return "separate reduced";
        case Layout::Qmplus: return "QMPLUS";
    }
    return "";
}

}  // namespace

// Builds the warning text for a buffer over the DMA limit: its size, the other settings whose
// layout would hold it, and a rough vertex limit for the present layout. It only calculates; the
// options are changed in a copy.
std::string FittingLayoutsText(const KXC_OBJECT* object, const KXCMeshsetPSP& m, const KXRConvertOptions* o,
                               int64_t quadwords) {
    const KXC_ARRAY<KXC_STRIP>& strips = m.group->strips;
    const Layout chosen = LayoutOf(m.list, o);
    const bool qmplus = o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    std::string fits;
    // Adds an option to the list only if its strips fit the layout and its size fits the DMA
    // count. The result tells the caller whether to go on and try another.
    auto offer = [&](const std::string& what, Layout layout, int32_t posBits) {
        const int64_t count = BufferQuadwords(layout, m.list, strips, posBits);
        if (count < 0 || count > kMaxDmaQwc) return false;
        fits += (fits.empty() ? "" : ", ") + what + " (" + std::to_string(count) + " quadwords)";
        return true;
    };
    KXRConvertOptions other = *o;
    // Needed because LayoutOf would answer QMPLUS for all four types otherwise.
    other.objectFormat = KXC_PS2_OBJECT_FORMAT_QM;
    for (int32_t type = 0; type < 4; ++type) {
        other.vertexType = type;
        const Layout layout = LayoutOf(m.list, &other);
        // Types that end in the layout that was already too big bring nothing. For a weighted QM
        // mesh that is all four of them, so only QMPLUS is left to offer.
        if (layout == chosen) continue;
        offer((qmplus ? "objectFormat QM with vertexType " : "vertexType ") + std::string(kVertexTypeNames[type]),
              layout, -1);
    }
    // QMPLUS positions are 16-bit unless the position format is FLOAT; any
    // FIXED16 format takes the same room.
    const bool floats = qmplus ? kxcPs2PositionBits(object->posFormat) < 0 : o->vtxPosFormat == KXC_PS2_POS_FLOAT;
    const std::string plus = qmplus ? "" : "objectFormat QMPLUS";
    // QMPLUS is tried with the present position format first. Only if that doesn't fit and the
    // positions are floats is the 16-bit form tried, which takes 3 words for two vertices instead
    // of 6.
    if (!qmplus && !offer(plus, Layout::Qmplus, floats ? -1 : 0) && floats)
        offer(plus + " with vtxPosFormat FIXED16_AUTO", Layout::Qmplus, 0);
    if (qmplus && floats) offer("vtxPosFormat FIXED16_AUTO", Layout::Qmplus, 0);
    int64_t vertices = 0;
    for (int32_t i = 0; i < strips.count; ++i) vertices += kxcStripLength(strips.items[i]);
    // As many strips of the same lengths as the 16-bit count allows.
    const int64_t most = quadwords > 0 ? vertices * kMaxDmaQwc / quadwords : 0;
    return "vertexbuffer_" + m.name + ": " + std::to_string(quadwords) + " quadwords in the " + LayoutName(chosen) +
           " layout. Layouts that hold it: " + (fits.empty() ? "none" : fits) + ". The " + LayoutName(chosen) +
           " layout holds a meshset of up to about " + std::to_string(most) +
           " strip vertices in strips like these (this one has " + std::to_string(vertices) + " in " +
           std::to_string(strips.count) + " strips).";
}

// Aligns the binary to 16 bytes, matching ALIGN16 in the text, and opens the array. The layout
// writers close it with kxcOutputArrayEnd.
void BufferHead(KXWriter* chain, const std::string& name) {
    kxwPrintBinary(chain, "A16");
    kxwPrint(chain, "!gT2!g", "%s %s%s[] %s =\n", {"Uint32", "vertexbuffer_", name, "ALIGN16"});
    kxwPrintText(chain, "{\n");
}

}  // namespace ps2vtx

using namespace ps2vtx;

namespace {

// A flag as a number for the binary and as a macro name for the text; the two stand for the same
// value.
struct TypeName {
    uint32_t value;
    const char* name;
};

// The member types of the QM layouts, indexed [layout row][normal + 2 * colour].
constexpr TypeName kQmTypes[3][4] = {
    {{3, "KXD_VTXTYPE_PS2_PT"}, {1, "KXD_VTXTYPE_PS2_PNT"}, {2, "KXD_VTXTYPE_PS2_PCT"}, {0, "KXD_VTXTYPE_PS2_PNCT"}},
    {{7, "KXD_VTXTYPE_PS2_S_PT"},
     {5, "KXD_VTXTYPE_PS2_S_PNT"},
     {6, "KXD_VTXTYPE_PS2_S_PCT"},
     {4, "KXD_VTXTYPE_PS2_S_PNCT"}},
    {{11, "KXD_VTXTYPE_PS2_R_PT"},
     {9, "KXD_VTXTYPE_PS2_R_PNT"},
     {10, "KXD_VTXTYPE_PS2_R_PCT"},
     {8, "KXD_VTXTYPE_PS2_R_PNCT"}},
};

// QMPLUS member types, indexed [texture sets][normal + 2 * colour].
constexpr TypeName kQmplusTypes[3][4] = {
    {{0x60000, "KXD_VTXTYPE_PS2P_P"},
     {0xE0000, "KXD_VTXTYPE_PS2P_PN"},
     {0x260000, "KXD_VTXTYPE_PS2P_PC"},
     {0x2E0000, "KXD_VTXTYPE_PS2P_PNC"}},
    {{0x860000, "KXD_VTXTYPE_PS2P_PT"},
     {0x8E0000, "KXD_VTXTYPE_PS2P_PNT"},
     {0xA60000, "KXD_VTXTYPE_PS2P_PCT"},
     {0xAE0000, "KXD_VTXTYPE_PS2P_PNCT"}},
    {{0x1860000, "KXD_VTXTYPE_PS2P_PTT"},
     {0x18E0000, "KXD_VTXTYPE_PS2P_PNTT"},
     {0x1A60000, "KXD_VTXTYPE_PS2P_PCTT"},
     {0x1AE0000, "KXD_VTXTYPE_PS2P_PNCTT"}},
};

// Indexed by fraction bits + 1, so entry 0 is float (-1 bits) and entry 17 is 16 bits.
constexpr const char* kPositionTypes[] = {
    "KXD_VTXTYPE_PS2P_POS_F32",    "KXD_VTXTYPE_PS2P_POS_S16_0",  "KXD_VTXTYPE_PS2P_POS_S16_1",
    "KXD_VTXTYPE_PS2P_POS_S16_2",  "KXD_VTXTYPE_PS2P_POS_S16_3",  "KXD_VTXTYPE_PS2P_POS_S16_4",
    "KXD_VTXTYPE_PS2P_POS_S16_5",  "KXD_VTXTYPE_PS2P_POS_S16_6",  "KXD_VTXTYPE_PS2P_POS_S16_7",
    "KXD_VTXTYPE_PS2P_POS_S16_8",  "KXD_VTXTYPE_PS2P_POS_S16_9",  "KXD_VTXTYPE_PS2P_POS_S16_10",
    "KXD_VTXTYPE_PS2P_POS_S16_11", "KXD_VTXTYPE_PS2P_POS_S16_12", "KXD_VTXTYPE_PS2P_POS_S16_13",
    "KXD_VTXTYPE_PS2P_POS_S16_14", "KXD_VTXTYPE_PS2P_POS_S16_15", "KXD_VTXTYPE_PS2P_POS_S16_16",
};

// Collects the flags that describe a buffer: its members, then weights, second texture set and,
// for QMPLUS, the position format. The caller adds up the values and joins the names.
std::vector<TypeName> VertexTypes(const KXC_OBJECT* object, const KXC_MESH* l, const KXRConvertOptions* o) {
    std::vector<TypeName> names;
    // Column of both type tables: 0 for neither, 1 for normals, 2 for colours, 3 for both.
    const int32_t members = (HasNormals(l) ? 1 : 0) + (HasColors(l) ? 2 : 0);
    const int32_t wmax = WeightMax(l);
    const bool qmplus = o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    if (qmplus) {
        names.push_back({0, "KXD_VTXTYPE_PS2_QMPLUS"});
        // The table has three rows, so UvSets must stay within 0 to 2.
        names.push_back(kQmplusTypes[UvSets(l)][members]);
    } else {
        int32_t row = 0;
        // The uncompressed cases of LayoutOf once more. Type 3 is exempt from the morph test here
        // as it is there.
        const bool plain = o->vertexType == kUncompress || wmax != 0 ||
                           (o->outputMorphTargetList && o->vertexType != kSeparateReducedMorph);
        if (!plain && o->vertexType == kSeparateSmall) row = 1;
        else if (!plain && (o->vertexType == kSeparateReduced || o->vertexType == kSeparateReducedMorph)) row = 2;
        names.push_back(kQmTypes[row][members]);
    }
    // Both formats share the numbers and differ only in the macro names. Three weights count as
    // four, as in the writers.
    if (wmax == 1) names.push_back({0x30, qmplus ? "KXD_VTXTYPE_PS2P_1I0W" : "KXD_VTXTYPE_PS2_1I0W"});
    else if (wmax == 2) names.push_back({0x10, qmplus ? "KXD_VTXTYPE_PS2P_2I2W" : "KXD_VTXTYPE_PS2_2I1W"});
    else if (wmax >= 3) names.push_back({0x20, qmplus ? "KXD_VTXTYPE_PS2P_4I4W" : "KXD_VTXTYPE_PS2_4I3W"});
    if (UvSets(l) == 2) names.push_back({0x100, "KXD_VTXTYPE_PS2_MULTIUV"});
    if (qmplus) {
        // Float positions give 0 and add nothing to the number. With 12 fraction bits, 13 << 25 =
        // 0x1A000000, which lies above all the values in kQmplusTypes.
        const int32_t k = kxcPs2PositionBits(object->posFormat) + 1;
        names.push_back({uint32_t(k) << 25, kPositionTypes[k]});
    }
    return names;
}

// Writes the descriptor that ties a buffer to its type flags, size and bone matrices. The buffer
// has to be written already, since dmaQwc is its measured size and the text refers to it by name.
void OutputDescriptor(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m, int32_t dmaQwc) {
    const KXRConvertOptions* o = kxcRecordOptions();
    kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"KXS_VTXLIST_PS2_VU_DESC", "kxvertexdesc_", m.name});
    kxwPrintText(chain, "{\n");
    kxwPrintText(chain, "%s%s(\n", {T1, "VTX_VU_DESC"});
    kxwPrintText(chain, "%s%s(\n", {T2, "VTX_TYPE"});
    uint32_t type = 0;
    const std::vector<TypeName> names = VertexTypes(object, m.list, o);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) kxwPrintText(chain, " |\n");
        kxwPrintText(chain, "%s%s", {T3, names[i].name});
        // The text joins the names with | while the binary adds the numbers. Both give the same
        // result because the flags share no bits: 1 + 0x30 + 0x100 = 0x131.
        type += names[i].value;
    }
    kxwPrintBinary(chain, "i", {type});
    kxwPrintText(chain, "\n%s),\n", {T2});
    // The text lets the C compiler take the size from the array itself, and the binary stores
    // dmaQwc. They agree only if the writer's count matches what it wrote.
    kxwPrint(chain, "!g!g!g!gi", "%s%s( sizeof( %s%s )/16 ), /* %d */ \n",
             {T2, "VTX_DMAQWC", "vertexbuffer_", m.name, dmaQwc});
    kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {T2, "VTX_PTR", "vertexbuffer_", m.name});
    const int32_t wmax = WeightMax(m.list);
    // Count and pointer go together: either both are set, or the count is 0 and the pointer NULL.
    if (wmax >= 1 && wmax <= 4 && o->envlVtxType != kEnvelopeEeOnly && m.list->nodeTable.count > 0) {
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {T2, "VTX_N_BONEMTX", m.list->nodeTable.count});
        // Uses the list's name and not the meshset's, because meshsets of one vertex list share
        // its matrices.
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {T2, "VTX_BONEMTX_LIST", "kxbonematrixlist_", m.listName});
    } else {
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {T2, "VTX_N_BONEMTX", 0});
        kxwPrint(chain, "!g!gP0", "%s%s( NULL )\n", {T2, "VTX_BONEMTX_LIST"});
    }
    kxwPrintText(chain, "%s),\n", {T1});
    kxcOutputArrayEnd(chain);
}

// Writes one entry per vertex list in the order of the object's chain. Lists without a meshset
// keep their place with a NULL pointer, so positions in this array still match the chain.
void OutputPointerList(KXWriter* chain, const KXC_OBJECT* object, const KXCVtxListIndexPSP& index) {
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", kxcCIdent(object->name));
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const KXCMeshsetPSP* last = index.Last(l);
        kxwPrintText(chain, "%s%s(\n", {T1, "VTXLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {T2, "VTXLISTTYPE", "KXD_VTXTYPE_PS2_VTXDESC_VU", 0});
        // A list no meshset draws has no descriptor to point to.
        if (last) kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {T2, "VTXLIST", "kxvertexdesc_", last->name});
        else kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {T2, "VTXLIST", "NULL"});
        kxwPrintText(chain, "%s),\n", {T1});
    }
    kxcOutputArrayEnd(chain);
}

}  // namespace

// Writes everything in the order the references need: all buffers, then the bone matrix lists,
// then the descriptors that point to both, and last the pointer list that points to the
// descriptors. An error ends the function early, and what was written before it stays in the
// chain.
void kxcOutputVertexListPS2(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    KXCVtxListIndexPSP index(object);
    const std::vector<KXCMeshsetPSP>& meshsets = index.meshsets();
    // Keeps each buffer's size until the descriptors are written. At least one element is
    // requested, because malloc may return null for size zero and that would look like a failure.
    auto* counts = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * std::max<size_t>(meshsets.size(), 1)));
    if (!counts) {
        kxcError(201, "Memory allocation error. [kxcOutputVertexListPS2]");
        return;
    }
    int32_t buffers = 0, vertices = 0, primitives = 0, dmaTotal = 0;
    for (size_t i = 0; i < meshsets.size(); ++i) {
        const KXCMeshsetPSP& m = meshsets[i];
        // Must come before the writers, since WeightsOf holds four entries and drops the rest.
        if (WeightMax(m.list) > 4) {
            kxcError(100, "Not supported weight number. [WeightMax : %d]", WeightMax(m.list));
            zqcFree(counts);
            return;
        }
        // Stays -1, and so counts as a failure, if no case sets it.
        int32_t count = -1;
        switch (LayoutOf(m.list, o)) {
            case Layout::Uncompressed: count = OutputUncompressed(chain, object, m); break;
            case Layout::Small: count = OutputSmall(chain, object, m); break;
            case Layout::Reduced: count = OutputReduced(chain, object, m); break;
            case Layout::Qmplus: count = OutputQmplus(chain, object, m); break;
        }
        // The writer has already reported the reason, so this test comes first and adds no second
        // message.
        if (count == kRefused) {
            zqcFree(counts);
            return;
        }
        // Reached for instance when the slot table couldn't be allocated.
        if (count < 0) {
            kxcError(100, "Not supported vertex buffer size. [DmaQwc < %d]", 0);
            zqcFree(counts);
            return;
        }
        // The size is known only once the buffer has been written. The error is followed by a
        // warning that lists the layouts that would fit.
        if (count > kMaxDmaQwc) {
            kxcError(100, "Not supported vertex buffer size. [DmaQwc %d > %d]", count, kMaxDmaQwc);
            kxcWarning("%s", FittingLayoutsText(object, m, o, count).c_str());
            zqcFree(counts);
            return;
        }
        counts[i] = count;
        ++buffers;
        primitives += m.group->strips.count;
        // Counts strip entries, so a vertex used by several strips is counted each time.
        for (int32_t s = 0; s < m.group->strips.count; ++s) vertices += kxcStripLength(m.group->strips.items[s]);
        dmaTotal += count;
    }
    // The bone matrix list belongs to the vertex list: written once, shared by its meshsets.
    for (const KXCMeshsetPSP& m : meshsets) {
        const int32_t wmax = WeightMax(m.list);
        // A list split into several meshsets would otherwise get its matrices several times under
        // the same name.
        if (m.firstOfList && wmax >= 1 && wmax <= 4) kxcOutputBoneMatrixList(chain, object, m.list);
    }
    for (size_t i = 0; i < meshsets.size(); ++i) {
        OutputDescriptor(chain, object, meshsets[i], counts[i]);
        // 28 matrices pass and 29 stop the output.
        if (meshsets[i].list->nodeTable.count > kMaxBoneMatrices) {
            kxcError(100, "Not supported bone matrix number. [bone matrix number > %d]", kMaxBoneMatrices);
            zqcFree(counts);
            return;
        }
    }
    // The sizes have served their purpose; each early return above frees them as well.
    zqcFree(counts);
    OutputPointerList(chain, object, index);
    // The totals are logged only after a complete run. A primitive here is one strip.
    kxcPrintLog("VERTEXLIST\n");
    kxcPrintLog("\tnVertexBuffer   : %d\n", buffers);
    kxcPrintLog("\tnTotalVertex    : %d\n", vertices);
    kxcPrintLog("\tnTotalPrimitive : %d\n", primitives);
    kxcPrintLog("\tnTotalDmaQwc    : %d\n", dmaTotal);
}
