// Xbox node-ex output: the shared node-ex records with the Xbox's per-node
// material, vertex-list and primitive-list pointer lists.
#include <string>

#include "kxwriter.h"
#include "nodeex/kxc_nodeex.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"
#include "xbox/kxc_out_xbox.h"

void kxcOutputXbNodeVtxListPtrLists(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables&,
                                    const KXCNodeExNode& node) {
    if (node.vertexLists.empty()) return;
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", node.listName);
    for (const KXC_MESH* list : node.vertexLists)
        kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTX_TYPE", "KXD_VTXTYPE_DX_VERTEXDESC", 1, "VTX_LIST",
                                 "kxvertexdesc_", kxcCIdent(list->name));
    kxcOutputArrayEnd(chain);
}

void kxcOutputXbNodePrimListPtrLists(KXWriter* chain, const KXC_OBJECT*, const KXCNodeExTables& tables,
                                     const KXCNodeExNode& node) {
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", node.listName);
    for (int32_t k : node.primLists)
        kxcOutputTypedPointerRow(chain, "PRIMLISTPTR", "PRIM_TYPE", "KXD_PRIMTYPE_DX_STRIPLIST", 1, "PRIM_LIST",
                                 "kxprimitivestriplist_", kxcCIdent(tables.meshsets[size_t(k)].group->name));
    // The node record points at the list even when there is nothing to draw.
    if (node.primLists.empty()) {
        kxwPrintText(chain, "\t%s(\n", {"PRIMLISTPTR"});
        kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {"PRIM_TYPE", "KXD_PRIMTYPE_DX_STRIPLIST", 1});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL )\n", {"PRIM_LIST"});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

bool kxcOutputNodeExListXB(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree) {
    // Meshset, material-set and texture number lists are the same on every target.
    const KXCNodeExListWriter families[] = {
        kxcOutputXbNodeMatPtrLists,   kxcOutputXbNodeVtxListPtrLists, kxcOutputXbNodePrimListPtrLists,
        kxcOutputMeshsetExListPSP,    kxcOutputMatSetDescListPSP,     kxcOutputNodeExTexNumListPSP,
    };
    return kxcOutputNodeExList(chain, object, tree, families);
}
