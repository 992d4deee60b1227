// Direct3D 9 primitive lists of the object chunk: strip length and index
// arrays, strip list records and the primitive list pointer array.
#include <algorithm>
#include <string>
#include <vector>

#include "d3d9/kxc_out_d3d9.h"
#include "d3d9/kxc_out_d3d9_internal.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Lists and fans go out as strips of the spin the options ask for.
int32_t ListStripType() { return kxcRecordOptions()->stripSpinType == 2 ? 2 : 1; }

// ---- Direct3D 9 strip lists ---------------------------------------------------------

void OutputStripArraysDX(KXWriter* chain, const KXCWrittenStrips& strips, const std::string& name) {
    kxcOutputArrayHead(chain, "Uint16", "kxprimitivelength_", name);
    for (const int32_t length : strips.lengths) kxwPrint(chain, "s", "\t%d,\n", {length});
    kxcOutputArrayEnd(chain);
    kxcOutputArrayHead(chain, "Uint16", "kxprimitiveindex_", name);
    const int32_t* index = strips.indices.data();
    for (const int32_t n : strips.lengths) {
        kxwPrintText(chain, "\t");
        for (int32_t k = 0; k < n; ++k) {
            kxwPrint(chain, "s", "%d, ", {*index++});
            if ((k + 1) % 10 == 0 && k + 1 < n) kxwPrintText(chain, "\n\t");
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputStripListDescDX(KXWriter* chain, const KXCWrittenStrips& strips, const std::string& name) {
    const int32_t first = strips.type;
    const int32_t stripCount = static_cast<int32_t>(strips.lengths.size());
    uint32_t format = 0x4000;
    if (first == 1) format |= 0x10 | 0x400;
    if (first == 2) format |= 0x10 | 0x800;
    kxcOutputArrayHead(chain, "KXS_PRIMTYPE_DX_STRIPLIST", "kxprimitivestriplist_", name);
    kxwPrintText(chain, "\t%s(\n", {"SLISTDESC"});
    kxwPrintBinary(chain, "i", {format});
    kxwPrintText(chain, "\t\t%s(\n", {"SLIST_FORMAT"});
    if (first == 1 || first == 2) {
        kxwPrintText(chain, "\t\t\t%s\n", {"KXD_PRIMMEMBER_DX_TRIANGLESTRIP"});
        kxwPrintText(chain, "\t\t  | %s\n", {first == 1 ? "KXD_PRIMMEMBER_DX_ONLY_STRIP_R" : "KXD_PRIMMEMBER_DX_ONLY_STRIP_L"});
        kxwPrintText(chain, "\t\t  | %s\n", {"KXD_PRIMMEMBER_DX_INDEXFMT_U16"});
    } else {
        // Alone, the name must not start with '|'.
        kxwPrintText(chain, "\t\t\t%s\n", {"KXD_PRIMMEMBER_DX_INDEXFMT_U16"});
    }
    kxwPrintText(chain, "\t\t),\n");
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SLIST_INDEX_NUM", strips.Total()});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SLIST_STRIP_NUM", stripCount});
    if (stripCount > 0) {
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SLIST_LENPTR", "kxprimitivelength_", name});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SLIST_IDXPTR", "kxprimitiveindex_", name});
    } else {
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SLIST_LENPTR"});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SLIST_IDXPTR"});
    }
    kxwPrint(chain, "!g!gP0", "\t\t%s( %s )\n", {"SLIST_IDXBUF", "NULL"});
    kxwPrintBinary(chain, "ii", {0, 0});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

}  // namespace

void kxcOutputStripListsDX(KXWriter* chain, const KXC_OBJECT* object) {
    const std::vector<const KXC_TRIGROUP*> meshsets = kxcMeshsetsInOrder(object);
    if (meshsets.empty()) return;
    std::vector<std::string> names;
    names.reserve(meshsets.size());
    for (const KXC_TRIGROUP* g : meshsets) names.push_back(kxcCIdent(g->name));
    std::vector<KXCWrittenStrips> strips;
    strips.reserve(meshsets.size());
    for (const KXC_TRIGROUP* g : meshsets) strips.push_back(kxcWrittenStrips(g, ListStripType()));
    for (size_t i = 0; i < meshsets.size(); ++i)
        if (!strips[i].lengths.empty()) OutputStripArraysDX(chain, strips[i], names[i]);
    for (size_t i = 0; i < meshsets.size(); ++i) OutputStripListDescDX(chain, strips[i], names[i]);

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", objectName);
    for (const std::string& name : names)
        kxcOutputTypedPointerRow(chain, "PRIMLISTPTR", "PRIM_TYPE", "KXD_PRIMTYPE_DX_STRIPLIST", 1, "PRIM_LIST",
                                 "kxprimitivestriplist_", name);
    kxcOutputArrayEnd(chain);
}
