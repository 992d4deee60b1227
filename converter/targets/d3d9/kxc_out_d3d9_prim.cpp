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

bool IsStrip(const KXC_STRIP& s) { return s.primitiveType == 1 || s.primitiveType == 2; }

// ---- Direct3D 9 strip lists ---------------------------------------------------------

struct StripTotals {
    int32_t strips = 0, indices = 0;
};

StripTotals CountStrips(const KXC_TRIGROUP* g) {
    StripTotals t;
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        if (!IsStrip(s)) continue;
        ++t.strips;
        t.indices += kxcStripLength(s);
    }
    return t;
}

void OutputStripArraysDX(KXWriter* chain, const KXC_TRIGROUP* g, const std::string& name) {
    // Only right and left strips are listed, so the lengths always add up to the indices.
    kxcOutputArrayHead(chain, "Uint16", "kxprimitivelength_", name);
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        if (IsStrip(s)) kxwPrint(chain, "s", "\t%d,\n", {kxcStripLength(s)});
    }
    kxcOutputArrayEnd(chain);
    kxcOutputArrayHead(chain, "Uint16", "kxprimitiveindex_", name);
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        if (!IsStrip(s)) continue;
        kxwPrintText(chain, "\t");
        const int32_t n = kxcStripLength(s);
        for (int32_t k = 0; k < n; ++k) {
            kxwPrint(chain, "s", "%d, ", {s.indices[k]});
            if ((k + 1) % 10 == 0 && k + 1 < n) kxwPrintText(chain, "\n\t");
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputStripListDescDX(KXWriter* chain, const KXC_TRIGROUP* g, const std::string& name) {
    const StripTotals t = CountStrips(g);
    const int32_t first = kxcFirstStripType(g);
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
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SLIST_INDEX_NUM", t.indices});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SLIST_STRIP_NUM", t.strips});
    if (t.strips > 0) {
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
    for (size_t i = 0; i < meshsets.size(); ++i)
        if (CountStrips(meshsets[i]).strips > 0) OutputStripArraysDX(chain, meshsets[i], names[i]);
    for (size_t i = 0; i < meshsets.size(); ++i) OutputStripListDescDX(chain, meshsets[i], names[i]);

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", objectName);
    for (const std::string& name : names)
        kxcOutputTypedPointerRow(chain, "PRIMLISTPTR", "PRIM_TYPE", "KXD_PRIMTYPE_DX_STRIPLIST", 1, "PRIM_LIST",
                                 "kxprimitivestriplist_", name);
    kxcOutputArrayEnd(chain);
}
