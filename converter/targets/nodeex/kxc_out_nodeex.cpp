// Node-ex records: the target's per-node lists, one record per node with a
// kind and the pointer list over the records.
#include <iterator>

#include "kxwriter.h"
#include "nodeex/kxc_nodeex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_object.h"

namespace {

constexpr KXCFlagName kMeshTypes[] = {
    {0x1, "KXD_NODEEXMESHTYPE_OPAQUE"},       {0x2, "KXD_NODEEXMESHTYPE_TRANSPARENT"},
    {0x4, "KXD_NODEEXMESHTYPE_PUNCHTHROUGH"}, {0x100, "KXD_NODEEXMESHTYPE_RIGID"},
    {0x200, "KXD_NODEEXMESHTYPE_PLIABLE"},
};

constexpr uint32_t kPointerType = 0x80000000u;

const char* RecordType(int32_t kind) {
    switch (kind) {
        case KXC_NODEEX_MESH: return "KXS_NODEEXMESH";
        case KXC_NODEEX_SIBONE: return "KXS_NODEEXSIBONE";
        default: return "KXS_NODEEXNULL";
    }
}
const char* RecordMacro(int32_t kind) {
    switch (kind) {
        case KXC_NODEEX_MESH: return "NODEEXMESH";
        case KXC_NODEEX_SIBONE: return "NODEEXSIBONE";
        default: return "NODEEXNULL";
    }
}
const char* TypeName(int32_t kind) {
    switch (kind) {
        case KXC_NODEEX_MESH: return "KXD_NODEEXTYPE_MESH";
        case KXC_NODEEX_SIBONE: return "KXD_NODEEXTYPE_SIBONE";
        default: return "KXD_NODEEXTYPE_NULL";
    }
}

void OutputNodePointer(KXWriter* chain, const char* field, const KXCNodeExTables& t, int32_t related) {
    // A mesh object's records stand alone: the tree they hang in is another object's.
    if (t.meshObject || related < 0 || related >= static_cast<int32_t>(t.nodes.size()) ||
        t.nodes[related].kind == KXC_NODEEX_NONE) {
        kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", field});
    } else {
        kxwPrint(chain, "!g!gP2", "%s%s( (KXS_NODEEX *)%s%s ),\n", {"\t\t", field, "kxnodeex_", t.nodes[related].name});
    }
}

// Angles are single precision: shown at that precision, so a quarter turn
// reads 90.000000 and not the float's 90.000003.
void OutputRotation(KXWriter* chain, const KXC_FLOAT3& r) {
    kxwPrintBinary(chain, "iii", {kxcAngle32(r.x), kxcAngle32(r.y), kxcAngle32(r.z)});
    const float x = static_cast<float>(kxcDegrees(r.x)), y = static_cast<float>(kxcDegrees(r.y)),
                z = static_cast<float>(kxcDegrees(r.z));
    kxcPrintText(chain, "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {"\t\t", "NODEEX_ROT", x, y, z});
}

void OutputListField(KXWriter* chain, const KXCNodeExTables& t, const KXCNodeExNode& n, const char* countField,
                     const char* listField, const char* prefix, size_t count) {
    kxcOutputIntField(chain, countField, static_cast<int32_t>(count), ",\n");
    // Empty lists are never written; a node-tree object writes none at all.
    kxcOutputPointerField(chain, listField, prefix, n.listName, t.listsWritten && count > 0, ",\n");
}

void OutputRecord(KXWriter* chain, const KXCNodeExTables& t, int32_t index, const KXC_NODE& node) {
    const KXCNodeExNode& n = t.nodes[index];
    kxwPrintBinary(chain, "A16");
    const std::string comment = kxcCComment(node.name.c_str());
    kxwPrintText(chain, "/* Node %d : %s */\n", {index, comment});
    kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {RecordType(n.kind), "kxnodeex_", n.name});
    kxwPrintText(chain, "{\n");
    kxwPrintText(chain, "%s%s(\n", {"\t", RecordMacro(n.kind)});
    kxwPrint(
        chain, "!g!g!g!gi", "%s%s( %s | %s ),\n",
        {"\t\t", "NODEEX_NODEEXTYPE", TypeName(n.kind), "KXD_NODEEXTYPE_POINTER", kPointerType | uint32_t(n.kind)});
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "NODEEX_NODETYPE"});
    kxcOutputNodeTypeFlags(chain, node.runtimeFlags, "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
    // Matrix indices beyond 16 bits cannot be stored; they read as none.
    if (node.matrixIndex < 0 || node.matrixIndex > INT16_MAX)
        kxwPrint(chain, "!g!g!gs", "%s%s( %s ),\n", {"\t\t", "NODEEX_MATRIX", "KXD_MTXIDX_NIL", -1});
    else kxwPrint(chain, "!g!gs", "%s%s( % 6d ),\n", {"\t\t", "NODEEX_MATRIX", node.matrixIndex});
    kxwPrint(chain, "!g!gs", "%s%s( % 6d ),\n", {"\t\t", "NODEEX_NODE", index});
    OutputNodePointer(chain, "NODEEX_PARENT", t, node.parent);
    OutputNodePointer(chain, "NODEEX_CHILD", t, node.firstChild);
    OutputNodePointer(chain, "NODEEX_SIBLING", t, node.nextSibling);
    kxcOutputFloat3Field(chain, "NODEEX_TRN", node.translation, ",\n");
    OutputRotation(chain, node.rotation);
    kxcOutputFloat3Field(chain, "NODEEX_SCL", node.scale, ",\n");
    kxwPrint(chain, "!g!gi", "%s%s( 0x%08x ),\n", {"\t\t", "NODEEX_USER", node.userValue});
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "NODEEX_INVINIT_MTX"});
    kxcOutputMatrix44(chain, node.inverseInitMatrix, "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
    if (n.kind == KXC_NODEEX_MESH) {
        kxcOutputFloat3Field(chain, "NODEEX_CENTER", node.sphereCentre, ",\n");
        kxcOutputFloatField(chain, "NODEEX_RADIUS", node.radius, ",\n");
        kxcOutputFloatField(chain, "NODEEX_BBXSIZE", node.boxSize.x * 0.5f, ",\n");
        kxcOutputFloatField(chain, "NODEEX_BBYSIZE", node.boxSize.y * 0.5f, ",\n");
        kxcOutputFloatField(chain, "NODEEX_BBZSIZE", node.boxSize.z * 0.5f, ",\n");
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "NODEEX_MESHTYPE"});
        kxcOutputFlags(chain, n.meshKind, kMeshTypes, static_cast<int>(std::size(kMeshTypes)), "\t\t\t");
        kxwPrintText(chain, "%s),\n", {"\t\t"});
        OutputListField(chain, t, n, "NODEEX_N_MAT", "NODEEX_MATPTR_LIST", "kxmatptrlist_", n.materials.size());
        OutputListField(chain, t, n, "NODEEX_N_VTXLIST", "NODEEX_VTXLISTPTR_LIST", "kxvtxlistptrlist_",
                        n.vertexLists.size());
        OutputListField(chain, t, n, "NODEEX_N_PRIMLIST", "NODEEX_PRIMLISTPTR_LIST", "kxprimlistptrlist_",
                        n.primLists.size());
        OutputListField(chain, t, n, "NODEEX_N_MATSETDESC", "NODEEX_MATSETDESC_LIST", "kxmaterialsetdesclist_",
                        n.sets.size());
        OutputListField(chain, t, n, "NODEEX_N_TEX", "NODEEX_TEXNUMLIST", "kxtexnumlist_", n.textures.size());
        kxcOutputPointerField(chain, "NODEEX_TEXLIST", "", "", false, ",\n");
    } else if (n.kind == KXC_NODEEX_SIBONE) {
        kxcOutputFloatField(chain, "NODEEX_BONE_LEN", node.boneLength, ",\n");
    }
    kxwPrint(chain, "!g!gi", "%s%s( 0x%08x )\n", {"\t\t", "NODEEX_RSV", 0});
    kxwPrintText(chain, "%s),\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

}  // namespace

bool kxcOutputNodeExList(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree,
                         std::span<const KXCNodeExListWriter> families) {
    KXCNodeExTables t;
    kxcBuildNodeExTables(object, tree, &t);
    const int32_t count = static_cast<int32_t>(t.nodes.size());

    if (t.listsWritten) {
        for (const KXCNodeExListWriter& family : families)
            for (const KXCNodeExNode& n : t.nodes)
                if (n.kind == KXC_NODEEX_MESH) family(chain, object, t, n);
    }

    bool any = false;
    for (const KXCNodeExNode& n : t.nodes) {
        if (n.kind == KXC_NODEEX_NONE) continue;
        kxwPrintText(chain, "%s %s%s[];\n", {RecordType(n.kind), "kxnodeex_", n.name});
        any = true;
    }
    if (!any) return false;
    kxwPrintText(chain, "\n");
    for (int32_t i = 0; i < count; ++i)
        if (t.nodes[i].kind != KXC_NODEEX_NONE) OutputRecord(chain, t, i, tree->nodes[i]);

    kxcOutputArrayHead(chain, "KXS_NODEEXPTR", "kxnodeexptrlist_", kxcCIdent(object->name));
    for (const KXCNodeExNode& n : t.nodes) {
        if (n.kind == KXC_NODEEX_NONE) continue;
        kxwPrintText(chain, "%s%s(\n", {"\t", "NODEEXPTR"});
        kxwPrint(chain, "!g!gP2", "%s%s( (KXS_NODEEX *)%s%s )\n", {"\t\t", "NODEEXPTR_NDEX", "kxnodeex_", n.name});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
    return true;
}
