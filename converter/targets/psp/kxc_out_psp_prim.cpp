// PSP primitive lists: with indexed primitives an index list and a primitive
// descriptor per meshset; then the primitive-list pointer list, which in
// strip mode only says that no meshset has primitive data.
#include <string>
#include <vector>

#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

constexpr int32_t kPrimTypeIdx = 1;
constexpr int32_t kPrimitiveNone = 0, kPrimitivePrimDescIdx = 1;

// Both the list writer and each pointer entry ask this, so entries name descriptors exactly when
// the descriptors were written. The options must not change in the middle of an object.
bool IndexMode() { return kxcRecordOptions()->indexFormat != 0; }

// Sums the strip lengths: strips of 5 and 3 indices give 8, and a meshset without strips gives 0.
// Zero decides both that no index list is written and that the descriptor holds NULL.
int32_t IndexCount(const KXC_TRIGROUP* g) {
    int32_t count = 0;
    for (int32_t s = 0; s < g->strips.count; ++s) count += kxcStripLength(g->strips[s]);
    return count;
}

void OutputPrimListPtrEntry(KXWriter* chain, const KXC_TRIGROUP* meshset) {
    kxwPrintText(chain, "%s%s(\n", {"\t", "PRIMLISTPTR"});
    if (IndexMode()) {
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n",
                 {"\t\t", "PRIMTYPE", "KXD_PRIMITIVE_PSP_PRIMDESC_IDX", kPrimitivePrimDescIdx});
        const std::string name = kxcCIdent(meshset->name);
        // Needs no check for an empty meshset, because kxcOutputPrimDescPSP writes a descriptor
        // even when there are no indices. The prefix and the kxcCIdent name must match the ones
        // used there.
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "PRIMLIST", "kxprimdesc_", name});
    } else {
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "PRIMTYPE", "KXD_PRIMITIVE_PSP_NONE", kPrimitiveNone});
        kxwPrint(chain, "!g!gP0", "%s%s( NULL )\n", {"\t\t", "PRIMLIST"});
    }
    kxwPrintText(chain, "%s),\n", {"\t"});
}

}  // namespace

void kxcOutputPrimIdxListPSP(KXWriter* chain, const KXC_OBJECT* object) {
    for (const KXC_TRIGROUP* g : kxcMeshsetsInOrder(object)) {
        // An empty initialiser is not C: a meshset without indices has no list.
        if (IndexCount(g) == 0) continue;
        const std::string name = kxcCIdent(g->name);
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"Uint16", "kxprimidxlist_", name});
        kxwPrintText(chain, "{\n");
        for (int32_t s = 0; s < g->strips.count; ++s) {
            const KXC_STRIP& strip = g->strips[s];
            const int32_t length = kxcStripLength(strip);
            kxwPrintText(chain, "%s// VERTICES( %d )\n", {"\t", length});
            kxwPrintText(chain, "\t");
            for (int32_t i = 0; i < length; ++i) {
                // The index is the vertex's place in the list's polygonVertices, which is also its
                // place within one copy of the buffer that kxcOutputVertexBufferIdxPSP writes.
                kxwPrint(chain, "s", "%d, ", {strip.indices[i]});
                // The count restarts with each strip, so a strip of 20 indices breaks once, after
                // its sixteenth.
                if ((i + 1) % 16 == 0) kxwPrintText(chain, "\n\t");
            }
        }
        kxwPrintText(chain, "\n");
        kxcOutputArrayEnd(chain);
    }
}

void kxcOutputPrimDescPSP(KXWriter* chain, const KXC_OBJECT* object) {
    for (const KXC_TRIGROUP* g : kxcMeshsetsInOrder(object)) {
        const std::string name = kxcCIdent(g->name);
        const int32_t count = IndexCount(g);
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"KXS_PRIMLIST_PSP_PRIMDESC", "kxprimdesc_", name});
        kxwPrintText(chain, "{\n");
        kxwPrintText(chain, "%s%s(\n", {"\t", "PRIMDESC_IDX"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "KXF_PRIMTYPE", "KXD_PRIMTYPE_IDX", kPrimTypeIdx});
        // Must stay the same test as the skip in kxcOutputPrimIdxListPSP, or the descriptor would
        // name an array that was never declared.
        if (count > 0)
            kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "PRIM_IDXLIST_PTR", "kxprimidxlist_", name});
        else kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t\t", "PRIM_IDXLIST_PTR"});
        // The total over all strips, since the index list joins them without separators.
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "PRIM_IDX_NUM", count});
        kxwPrint(chain, "!gi", "%s%d\n", {"\t\t", 0});
        kxwPrintText(chain, "%s)\n", {"\t"});
        kxcOutputArrayEnd(chain);
    }
}

void kxcOutputPrimListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object) {
    const std::vector<const KXC_TRIGROUP*> meshsets = kxcMeshsetsInOrder(object);
    // Without meshsets the pointer list would have an empty initialiser, so the object gets no
    // array at all.
    if (meshsets.empty()) return;
    // Index lists come first, then descriptors, then the pointer list: each array takes the
    // address of one from the step before, and C needs that name declared already.
    if (IndexMode()) {
        kxcOutputPrimIdxListPSP(chain, object);
        kxcOutputPrimDescPSP(chain, object);
    }
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", kxcCIdent(object->name));
    for (const KXC_TRIGROUP* g : meshsets) OutputPrimListPtrEntry(chain, g);
    kxcOutputArrayEnd(chain);
}
