// Placeholder until the writer lands.
#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

void kxcOutputVtxListPtrListPSP(KXWriter*, const KXC_OBJECT*) {}

void kxcOutputVtxListPtrEntryPSP(KXWriter* chain, const KXC_OBJECT*, const KXC_MESH* list) {
    kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTXLISTTYPE", "KXD_VTXLIST_PSP_VTXDESC_SINGLE", 1, "VTXLIST",
                             "kxvertexdesc_", kxcCIdent(list->name));
}
