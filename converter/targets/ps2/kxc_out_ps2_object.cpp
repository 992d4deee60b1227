// The PlayStation 2 object chunk: the core's chunk with the PlayStation 2
// materials, vertex buffers and primitive pointer list, node-ex records with
// their per-node lists, and the OBJECT2 record whose type can carry QMPLUS.
#include <iterator>
#include <string>

#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "nodeex/kxc_nodeex.h"
#include "ps2/kxc_out_ps2.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"
#include "records/kxc_out_object.h"

namespace {

// Writes one object as a chunk, in text and binary together. kxcOutputObjectPS2 puts out the lists
// first (materials, vertex data, primitive pointers, then node data) and the OBJECT2 record last,
// because the record points to those lists by names built from the object name. Whether nodes go
// out as node-ex lists or as a plain node list with sub-objects is decided in one predicate, which
// the list code and the record both ask. The small node writers are handed as callbacks to
// kxcOutputNodeExList, which gives each a node whose listName names its arrays.
constexpr int32_t kVertexFormatCommon = 1;
constexpr uint32_t kObjTypeQmplus = 0x10000000;
// The binary carries 0x20 where the C source names KXD_OBJTYPE_COMPILED_TEXT.
constexpr uint32_t kObjTypeBinary = 0x20, kObjTypeCompiledText = 0x40;

constexpr KXCFlagName kObjectTypeNames[] = {
    {0x1, "KXD_OBJTYPE_OPAQUE"},           {0x2, "KXD_OBJTYPE_TRANSPARENT"},
    {0x4, "KXD_OBJTYPE_PUNCHTHROUGH"},     {0x8, "KXD_OBJTYPE_RIGID"},
    {0x10, "KXD_OBJTYPE_PLIABLE"},         {0x10000, "KXD_OBJTYPE_COMMONVTXFORM"},
    {0x20000, "KXD_OBJTYPE_NODETREE_OBJECT"}, {0x40000, "KXD_OBJTYPE_MESH_OBJECT"},
    {0x40, "KXD_OBJTYPE_COMPILED_TEXT"},   {0x80000, "KXD_OBJTYPE_PRIORITYNODE_OBJECT"},
    {0x10000000, "KXD_OBJTYPE_QMPLUS"},
};

const char* const T1 = "\t";
const char* const T2 = "\t\t";

// True when nodes go out as node-ex lists, which takes both priority-node objects and a vertex
// format other than the common one. The chunk writer and OutputObjectRecord must get the same
// answer, or the record would name a list that was not written.
bool NodesBelongToTarget(const KXRConvertOptions* o) {
    return o->priorityNodeObject && o->vertexFormat != kVertexFormatCommon;
}

// Each pointer field below becomes a real reference only when its count is above zero, the same
// test the chunk writer uses before it emits that list. Pass nodeExWritten exactly as the node-ex
// writer returned it, since it decides both the node count and the node pointer.
void OutputObjectRecord(KXWriter* chain, const KXC_OBJECT* object, const KXRConvertOptions* o, bool nodeExWritten) {
    const std::string name = kxcCIdent(object->name);
    const bool targetNodes = NodesBelongToTarget(o);
    const bool meshOnly = (object->flags & ZQC_OBJECT_MESH_ONLY) != 0;
    const int32_t primLists = kxcCountPrimitiveLists(object);
    kxcOutputArrayHead(chain, "KXS_OBJECT", "kxobj_", name, true);
    kxwPrintText(chain, "%s%s(\n", {T1, "OBJECT2"});
    kxcOutputFloat3Field(chain, "OBJ_CENTER", object->centre, ",\n");
    kxcOutputFloatField(chain, "OBJ_RADIUS", object->radius, ",\n");
    kxcOutputIntField(chain, "OBJ_N_MAT", object->materials.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_MATPTR_LIST", "kxmatptrlist_", name, object->materials.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_VTXLIST", object->meshes.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_VTXLISTPTR_LIST", "kxvtxlistptrlist_", name, object->meshes.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_PRIMLIST", primLists, ",\n");
    kxcOutputPointerField(chain, "OBJ_PRIMLISTPTR_LIST", "kxprimlistptrlist_", name, primLists > 0, ",\n");
    // A mesh object's one node is the node-ex list it points at; without
    // that list it points at no node at all.
    const int32_t nodes = targetNodes && meshOnly ? (nodeExWritten ? 1 : 0) : object->nodes.count;
    kxcOutputIntField(chain, "OBJ_N_NODE", nodes, ",\n");
    kxcOutputIntField(chain, "OBJ_MAXNODEDEPTH", object->maxNodeDepth, ",\n");
    if (!targetNodes) {
        kxcOutputPointerField(chain, "OBJ_NODELIST", "kxnodelist_", name, object->nodes.count > 0, ",\n");
    } else if (nodeExWritten) {
        // The cast is needed because OBJ_NODELIST expects KXS_NODE while the target is the node-ex
        // pointer list. P2 takes the last two arguments, prefix and name, as one symbol.
        kxwPrint(chain, "!g!gP2", "%s%s( (KXS_NODE *)%s%s ),\n", {T2, "OBJ_NODELIST", "kxnodeexptrlist_", name});
    } else {
        kxcOutputPointerField(chain, "OBJ_NODELIST", "", "", false, ",\n");
    }
    kxcOutputIntField(chain, "OBJ_N_MTXPAL", object->matrixCount, ",\n");
    // With node-ex lists the chunk writer skips kxcOutputSubObjectList, so the count is forced to
    // zero here and the pointer becomes null even if the object has sub-objects.
    const int32_t subObjects = targetNodes ? 0 : object->subObjects.count;
    kxcOutputIntField(chain, "OBJ_N_SUBOBJ", subObjects, ",\n");
    kxcOutputPointerField(chain, "OBJ_SUBOBJ_LIST", "kxsubobjlist_", name, subObjects > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_TEX", object->pictures.count, "");
    kxwPrintText(chain, ",\n");
    uint32_t type = kxcObjectTypeFlags(object, o);
    if (o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS) type |= kObjTypeQmplus;
    // The two outputs differ on purpose: a type of 0x10000001 goes to the binary as 0x10000021,
    // while the names printed below are those of 0x10000041.
    kxwPrintBinary(chain, "i", {type | kObjTypeBinary});
    kxwPrintText(chain, "%s%s(\n", {T2, "OBJ_TYPE"});
    kxcOutputFlagNames(chain, type | kObjTypeCompiledText, kObjectTypeNames, int(std::size(kObjectTypeNames)),
                       "\t\t\t");
    kxwPrintText(chain, "%s),\n", {T2});
    kxwPrint(chain, "!g!gi", "%s%s( %u ),\n", {T2, "OBJ_VERSION", kxcObjectVersion(o)});
    const KXC_FLOAT3 size{object->boxMax.x - object->boxMin.x, object->boxMax.y - object->boxMin.y,
                          object->boxMax.z - object->boxMin.z};
    kxcOutputFloatField(chain, "OBJ_BBXSIZE", size.x, ",\n");
    kxcOutputFloatField(chain, "OBJ_BBYSIZE", size.y, ",\n");
    kxcOutputFloatField(chain, "OBJ_BBZSIZE", size.z, "");
    kxwPrintText(chain, "\n%s)\n", {T1});
    kxcOutputArrayEnd(chain);
}

void OutputNodeMaterials(KXWriter* chain, const KXC_OBJECT* object, const KXCNodeExTables&,
                         const KXCNodeExNode& node) {
    // A node without materials gets no array at all, not an empty one. The entries of
    // node.materials index object->materials, so the node must have been built for this same
    // object.
    if (node.materials.empty()) return;
    const bool qmplus = kxcRecordOptions()->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    kxcOutputArrayHead(chain, "KXS_MATERIALPTR", "kxmatptrlist_", node.listName);
    for (int32_t m : node.materials) kxcOutputMaterialPtrPS2(chain, &object->materials[m], qmplus);
    kxcOutputArrayEnd(chain);
}

// Each entry points to the descriptor named after the last meshset that the index holds for that
// mesh. A mesh for which the index gives none keeps its row with a NULL pointer, so the row count
// still equals node.vertexLists.size().
void OutputNodeVertexLists(KXWriter* chain, const KXCVtxListIndexPSP& index, const KXCNodeExNode& node) {
    if (node.vertexLists.empty()) return;
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", node.listName);
    for (const KXC_MESH* list : node.vertexLists) {
        const KXCMeshsetPSP* last = index.Last(list);
        kxwPrintText(chain, "%s%s(\n", {T1, "VTXLISTPTR"});
        // Items marked with ! feed only the text. The unmarked i has no conversion in the format,
        // so its 0 is the binary value that stands beside the printed type name.
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {T2, "VTXLISTTYPE", "KXD_VTXTYPE_PS2_VTXDESC_VU", 0});
        if (last) kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {T2, "VTXLIST", "kxvertexdesc_", last->name});
        else kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {T2, "VTXLIST", "NULL"});
        kxwPrintText(chain, "%s),\n", {T1});
    }
    kxcOutputArrayEnd(chain);
}

// Every row is the same, type NONE with a NULL list, so only the count carries information: three
// primitive lists give three such rows. The count must match the one stored by whoever points to
// the array.
void OutputPrimListPtrRows(KXWriter* chain, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        kxwPrintText(chain, "%s%s(\n", {T1, "PRIMLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {T2, "PRIMTYPE", "KXD_PRIMTYPE_PS2_NONE", 0});
        kxwPrint(chain, "!g!gP0", "%s%s( NULL )\n", {T2, "PRIMLIST"});
        kxwPrintText(chain, "%s),\n", {T1});
    }
}

void OutputNodePrimLists(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables&, const KXCNodeExNode& node) {
    if (node.primLists.empty()) return;
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", node.listName);
    OutputPrimListPtrRows(chain, node.primLists.size());
    kxcOutputArrayEnd(chain);
}

}  // namespace

// Counts with kxcCountPrimitiveLists, as OBJ_N_PRIMLIST does, so the array length and the record
// agree. It does not test for zero itself; kxcOutputObjectPS2 calls it only when there is at least
// one list.
void kxcOutputPrimListPtrListPS2(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", kxcCIdent(object->name));
    OutputPrimListPtrRows(chain, size_t(kxcCountPrimitiveLists(object)));
    kxcOutputArrayEnd(chain);
}

bool kxcOutputNodeExListPS2(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree) {
    // The object's meshsets are indexed once for all its nodes' vertex-list entries.
    KXCVtxListIndexPSP index(object);
    // The lambda adds the shared index to the fixed callback signature. It holds a reference to a
    // local, so these writers must not be kept after this function returns. The last three entries
    // reuse the PSP writers unchanged.
    const KXCNodeExListWriter families[] = {
        OutputNodeMaterials,
        [&index](KXWriter* c, const KXC_OBJECT*, const KXCNodeExTables&, const KXCNodeExNode& node) {
            OutputNodeVertexLists(c, index, node);
        },
        OutputNodePrimLists,
        kxcOutputMeshsetExListPSP,
        kxcOutputMatSetDescListPSP,
        kxcOutputNodeExTexNumListPSP,
    };
    return kxcOutputNodeExList(chain, object, tree, families);
}

// A null options pointer falls back to the global record options. The result is 0 on every path,
// including the one that reports a missing node tree, so callers can't detect that case from it.
int kxcOutputObjectPS2(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* options) {
    const KXRConvertOptions* o = options ? options : kxcRecordOptions();
    const bool platform = o->vertexFormat != kVertexFormatCommon;
    kxcPrintObjectSummary(object);

    uint32_t kind = KXC_DATA_OBJECT;
    // The node-tree flag is tested first and wins if an object carries both flags.
    if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) kind = KXC_DATA_NODETREEOBJECT;
    else if (object->flags & ZQC_OBJECT_MESH_ONLY) kind = KXC_DATA_MESHOBJECT;
    kxwBeginChunk(chain, zqcTargetChunkId(kind), KXW_SIZE_LITTLE_ENDIAN, kxcObjectVersion(o));
    kxwPrintText(chain, "/* OBJECT START */\n\n");
    if (object->nodes.count && !NodesBelongToTarget(o)) kxcOutputNodeList(chain, object);
    if (object->materials.count) kxcOutputMaterialListPS2(chain, object);
    if (object->meshes.count) {
        if (platform) kxcOutputVertexListPS2(chain, object);
        else kxcOutputCommonVtxDesc(chain, object);
    }
    if (kxcCountPrimitiveLists(object)) {
        if (platform) kxcOutputPrimListPtrListPS2(chain, object);
        else kxcOutputCommonStripList(chain, object);
    }
    bool nodeExWritten = false;
    if (NodesBelongToTarget(o)) {
        const bool meshOnly = (object->flags & ZQC_OBJECT_MESH_ONLY) != 0;
        // A node-tree object has to be remembered when it is written, because a later mesh-only
        // object has its node-ex lists built from kxcLastNodeTree(). This is why the tree object
        // must come before its mesh objects.
        if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) kxcRememberNodeTree(object);
        const KXC_OBJECT* tree = meshOnly ? kxcLastNodeTree() : object;
        // Without a tree, nodeExWritten stays false, so the record of this mesh object gets zero
        // nodes and a null node list. A tree with no nodes ends the same way but reports no error.
        if (!tree) {
            kxcError(100, "The mesh object has no node-tree object written before it.[Object \"%s\"]",
                     object->name.c_str());
        } else if (tree->nodes.count > 0) {
            nodeExWritten = kxcOutputNodeExListPS2(chain, object, tree);
        }
    } else if (object->subObjects.count) {
        kxcOutputSubObjectList(chain, object);
    }
    OutputObjectRecord(chain, object, o, nodeExWritten);
    kxwPrintText(chain, "/* OBJECT END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
