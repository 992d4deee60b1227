// PSP node-ex output: the node-ex records with the PSP's per-node lists.
#include <iterator>
#include <string>

#include "kxwriter.h"
#include "nodeex/kxc_nodeex.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "records/kxc_out_common.h"

namespace {

constexpr uint32_t kEnvironmentMap = 0x100;
constexpr int32_t kMatTypeSingle = 1, kMatTypeMulti = 2;
constexpr int32_t kPrimTypeNone = 0;

// Meshset-ex records name only the skinning kind.
constexpr uint32_t kMeshsetExKindBits = 0x300;
constexpr KXCFlagName kMeshsetExTypes[] = {
    {0x100, "KXD_MESHSETEXTYPE_RIGID"},
    {0x200, "KXD_MESHSETEXTYPE_PLIABLE"},
};
constexpr KXCFlagName kMatSetDescTypes[] = {
    {0x1, "KXD_MATSETDESCTYPE_OPAQUE"},       {0x2, "KXD_MATSETDESCTYPE_TRANSPARENT"},
    {0x4, "KXD_MATSETDESCTYPE_PUNCHTHROUGH"}, {0x100, "KXD_MATSETDESCTYPE_RIGID"},
    {0x200, "KXD_MATSETDESCTYPE_PLIABLE"},
};

// The caller passes "\n" as end for the last field of a record, which must not be followed by a
// comma.
void OutputIntRow(KXWriter* chain, const char* field, int32_t value, const char* end = ",\n") {
    kxwPrint(chain, "!g!gi", "%s%s( %d )", {"\t\t", field, value});
    kxwPrintText(chain, "%s", {end});
}

// The closing line always carries a comma, so a flags field cannot be the last one in its record.
void OutputFlagsRow(KXWriter* chain, const char* field, uint32_t word, const KXCFlagName* table, int count) {
    kxwPrintText(chain, "%s%s(\n", {"\t\t", field});
    kxcOutputFlags(chain, word, table, count, "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
}

// The set must hold at least one meshset, as front() on an empty vector is undefined. This name
// ties the two writers together: kxcOutputMeshsetExListPSP names its array with it and
// kxcOutputMatSetDescListPSP points to that array.
std::string FirstMeshsetName(const KXCNodeExTables& t, const KXCNodeExMaterialSet& set) {
    return kxcCIdent(t.meshsets[set.meshsets.front()].group->name);
}

}  // namespace

void kxcOutputNodeExMatPtrListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables&,
                                  const KXCNodeExNode& node) {
    // A node without materials gets no array at all, not an empty one. The other list writers here
    // treat their own empty lists in the same way.
    if (node.materials.empty()) return;
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", node.listName);
    for (int32_t m : node.materials) {
        // The node stores indices into the object's material array, so the records themselves are
        // not written again; each entry refers to its kxmaterial_ array by name.
        const KXC_MATERIAL& material = object->materials[m];
        // A second pass only when the first map is not an environment map.
        const bool multi = material.textures.count >= 2 && !(material.textures[0].flags & kEnvironmentMap);
        const std::string name = kxcCIdent(material.name);
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n",
                 {"\t\t", "MAT_TYPE", multi ? "KXD_MATTYPE_DATA_MULTI" : "KXD_MATTYPE_DATA_SINGLE",
                  multi ? kMatTypeMulti : kMatTypeSingle});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "MAT_PTR", "kxmaterial_", name});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

namespace {

// Takes the index from the caller so that one index can serve many nodes. It is passed by
// non-const reference and must be built from the object that owns the node's vertex lists.
void OutputVtxListPtrList(KXWriter* chain, KXCVtxListIndexPSP& index, const KXCNodeExNode& node) {
    if (node.vertexLists.empty()) return;
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", node.listName);
    for (const KXC_MESH* list : node.vertexLists) kxcOutputVtxListPtrEntryPSP(chain, index, list);
    kxcOutputArrayEnd(chain);
}

}  // namespace

void kxcOutputNodeExVtxListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables&,
                                      const KXCNodeExNode& node) {
    // Builds an index for this single call. When all nodes are written, kxcOutputNodeExListPSP
    // goes straight to OutputVtxListPtrList with a shared one.
    KXCVtxListIndexPSP index(object);
    OutputVtxListPtrList(chain, index, node);
}

void kxcOutputNodeExPrimListPtrListPSP(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables&,
                                       const KXCNodeExNode& node) {
    if (node.primLists.empty()) return;
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", node.listName);
    // Only the number of primitive lists matters: each one yields an entry of type none with a
    // null pointer, and the list contents are not read.
    for (size_t i = 0; i < node.primLists.size(); ++i) {
        kxwPrintText(chain, "%s%s(\n", {"\t", "PRIMLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "PRIMTYPE", "KXD_PRIMTYPE_PSP_NONE", kPrimTypeNone});
        kxwPrint(chain, "!g!gP0", "%s%s( NULL )\n", {"\t\t", "PRIMLIST"});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

void kxcOutputMeshsetExListPSP(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables& tables,
                               const KXCNodeExNode& node) {
    // Each set gets its own array, named after its first meshset, so one node can produce several
    // arrays. Empty sets are skipped, having neither entries nor a name.
    for (const KXCNodeExMaterialSet& set : node.sets) {
        if (set.meshsets.empty()) continue;
        kxcOutputArrayHead(chain, "KXS_MESHSETEX", "kxmeshsetexlist_", FirstMeshsetName(tables, set));
        // k is an index into the shared meshset table, and the order within the set becomes the
        // order of the records.
        for (int32_t k : set.meshsets) {
            const KXCNodeExMeshset& m = tables.meshsets[k];
            kxwPrintText(chain, "%s%s(\n", {"\t", "MSSTEX"});
            OutputFlagsRow(chain, "MSSTEX_TYPE", m.kind & kMeshsetExKindBits, kMeshsetExTypes,
                           static_cast<int>(std::size(kMeshsetExTypes)));
            // Every negative matrix index is written as the one value -1 under its symbolic name;
            // zero and above are written as plain numbers.
            if (m.matrix < 0)
                kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "MSST_MATRIX", "KXD_MTXIDX_NIL", -1});
            else OutputIntRow(chain, "MSST_MATRIX", m.matrix);
            OutputIntRow(chain, "MSST_VTXLIST", m.localVertexList);
            OutputIntRow(chain, "MSST_PRIMLIST", -1);
            OutputIntRow(chain, "MSSTEX_VSHADERLIST", -1);
            OutputIntRow(chain, "MSSTEX_RSV0", 0);
            OutputIntRow(chain, "MSSTEX_RSV1", 0);
            OutputIntRow(chain, "MSSTEX_RSV2", 0, "\n");
            kxwPrintText(chain, "%s),\n", {"\t"});
        }
        kxcOutputArrayEnd(chain);
    }
}

// One record per set, in the node's order. Each describes a run of meshset-ex records by a count
// and a pointer to the array holding them.
void kxcOutputMatSetDescListPSP(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables& tables,
                                const KXCNodeExNode& node) {
    if (node.sets.empty()) return;
    kxcOutputArrayHead(chain, "KXS_MATSETDESC", "kxmaterialsetdesclist_", node.listName);
    for (const KXCNodeExMaterialSet& set : node.sets) {
        kxwPrintText(chain, "%s%s(\n", {"\t", "MATSTDESC"});
        // The kind is passed unmasked here, unlike in the meshset-ex records, because this table
        // also names the surface kinds: 0x101 is both opaque and rigid.
        OutputFlagsRow(chain, "MATSTDESC_TYPE", set.kind, kMatSetDescTypes,
                       static_cast<int>(std::size(kMatSetDescTypes)));
        OutputIntRow(chain, "MATSTDESC_MATERIAL", set.number);
        OutputIntRow(chain, "MATSTDESC_PSHADER", set.shader);
        // This count is the length of the array named just below. Both come from the same set, and
        // kxcOutputMeshsetExListPSP writes one record for each of its meshsets.
        OutputIntRow(chain, "MATSTDESC_N_MSST", static_cast<int32_t>(set.meshsets.size()));
        const std::string first = FirstMeshsetName(tables, set);
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "MATSTDESC_MSSTPTR_LIST", "kxmeshsetexlist_", first});
        OutputIntRow(chain, "MATSTDESC_RSV0", 0);
        OutputIntRow(chain, "MATSTDESC_RSV1", 0);
        OutputIntRow(chain, "MATSTDESC_RSV2", 0, "\n");
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

void kxcOutputNodeExTexNumListPSP(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables&,
                                  const KXCNodeExNode& node) {
    if (node.textures.empty()) return;
    kxcOutputArrayHead(chain, "Sint16", "kxtexnumlist_", node.listName);
    kxwPrintText(chain, "\t");
    // Writes positions and not the stored texture values, so three textures give "0, 1, 2, ". The
    // trailing comma is valid in a C initialiser.
    for (size_t i = 0; i < node.textures.size(); ++i) kxwPrint(chain, "s", "%d, ", {static_cast<int32_t>(i)});
    kxwPrintText(chain, "\n");
    kxcOutputArrayEnd(chain);
}

bool kxcOutputNodeExListPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree) {
    // The object's meshsets are indexed once for all its nodes' vertex-list entries.
    KXCVtxListIndexPSP index(object);
    // The lambda stands in for kxcOutputNodeExVtxListPtrListPSP so that the index is not rebuilt
    // for every node. It holds a reference to the local index, so the writers must not be kept
    // beyond this call. The meshset-ex writer comes before the descriptor writer, whose records
    // name its arrays.
    const KXCNodeExListWriter families[] = {
        kxcOutputNodeExMatPtrListPSP,
        [&index](KXWriter* c, const KXC_OBJECT*, const KXCNodeExTables&, const KXCNodeExNode& node) {
            OutputVtxListPtrList(c, index, node);
        },
        kxcOutputNodeExPrimListPtrListPSP,
        kxcOutputMeshsetExListPSP,
        kxcOutputMatSetDescListPSP,
        kxcOutputNodeExTexNumListPSP,
    };
    // The shared writer receives the object, its tree and these list writers, and its result is
    // returned unchanged.
    return kxcOutputNodeExList(chain, object, tree, families);
}
