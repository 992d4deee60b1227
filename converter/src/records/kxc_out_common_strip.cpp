// Common strip lists (vertexFormat COMMON): per meshset the strip length and
// index arrays over separate attribute indices, its primitive record, then
// the primitive list pointer array.
#include <algorithm>
#include <string>
#include <vector>

#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

std::vector<const KXC_TRIGROUP*> kxcMeshsetsInOrder(const KXC_OBJECT* object) {
    std::vector<const KXC_TRIGROUP*> out;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) out.push_back(g);
    return out;
}

// A strip without its index list counts as empty rather than being read.
int32_t kxcStripLength(const KXC_STRIP& s) { return s.indices ? std::max(s.vertexCount, 0) : 0; }

int32_t kxcFirstStripType(const KXC_TRIGROUP* g) { return g->strips.count > 0 ? g->strips.items[0].primitiveType : 0; }

KXCWrittenStrips kxcWrittenStrips(const KXC_TRIGROUP* g, int32_t listType) {
    KXCWrittenStrips out;
    const auto triangle = [&out](int32_t a, int32_t b, int32_t c) {
        out.lengths.push_back(3);
        out.indices.insert(out.indices.end(), {a, b, c});
    };
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        const int32_t n = kxcStripLength(s);
        switch (s.primitiveType) {
            case 1:
            case 2:
                if (!out.type) out.type = s.primitiveType;
                out.lengths.push_back(n);
                out.indices.insert(out.indices.end(), s.indices, s.indices + n);
                break;
            case 3:  // every triangle shares the first index and keeps the first one's winding
                if (!out.type) out.type = listType;
                for (int32_t k = 1; k + 1 < n; ++k) triangle(s.indices[0], s.indices[k], s.indices[k + 1]);
                break;
            case 4:
                if (!out.type) out.type = listType;
                for (int32_t k = 0; k + 2 < n; k += 3) triangle(s.indices[k], s.indices[k + 1], s.indices[k + 2]);
                break;
            default: break;
        }
    }
    return out;
}

namespace {

enum SlotKind { kSlotPos, kSlotNrm, kSlotCol, kSlotUv0, kSlotUv1 };

struct IndexSlot {
    SlotKind kind;
    bool own;
};

std::vector<IndexSlot> IndexSlots(const KXC_OBJECT* object, const KXC_TRIGROUP* g, const KXRConvertOptions* o) {
    const KXC_MESH* list = g->meshset;
    const uint32_t attr = list ? list->attributeFlags : 0;
    const uint32_t needs = g->materialIndex >= 0 && g->materialIndex < object->materials.count
                               ? object->materials.items[g->materialIndex].vertexNeeds
                               : 0;
    std::vector<IndexSlot> slots{{kSlotPos, true}};
    if (!o->commonVtxUnitePosNrmIdx && (attr & 0x1)) slots.push_back({kSlotNrm, (needs & 0x1) != 0});
    if (attr & 0x8) slots.push_back({kSlotCol, (needs & 0x8) != 0});
    const bool hasUv = list && list->uvs.count > 0;
    if (hasUv) slots.push_back({kSlotUv0, g->uvSetCount >= 1});
    if (hasUv && list->uvSetCount >= 2 && slots.size() < 4) slots.push_back({kSlotUv1, g->uvSetCount >= 2});
    return slots;
}

int32_t SlotIndex(const KXC_POLYVERTEX& v, SlotKind kind) {
    switch (kind) {
        case kSlotPos: return v.position;
        case kSlotNrm: return v.normal;
        case kSlotCol: return v.diffuse;
        case kSlotUv0: return v.uv[0];
        case kSlotUv1: return v.uv[1];
    }
    return 0;
}

void PrintSlotComment(KXWriter* chain, const KXC_MESH* list, const KXC_POLYVERTEX& v, SlotKind kind) {
    switch (kind) {
        case kSlotPos: {
            const KXC_FLOAT3 p = kxcArrayAt(list->positions, v.position);
            kxcPrintText(chain, "POS(% #.6fF, % #.6fF, % #.6fF) ", {p.x, p.y, p.z});
            break;
        }
        case kSlotNrm: {
            const KXC_FLOAT3 n = kxcArrayAt(list->normals, v.normal);
            kxcPrintText(chain, "NRM(% #.6fF, % #.6fF, % #.6fF) ", {n.x, n.y, n.z});
            break;
        }
        case kSlotCol: {
            const KXC_COLOR c = kxcArrayAt(list->diffuse, v.diffuse);
            kxcPrintText(chain, "COL(% #.6fF, % #.6fF, % #.6fF, % #.6fF) ", {c.r, c.g, c.b, c.a});
            break;
        }
        case kSlotUv0:
        case kSlotUv1: {
            const KXC_FLOAT2 t = kxcArrayAt(list->uvs, SlotIndex(v, kind));
            kxcPrintText(chain, kind == kSlotUv0 ? "UV0(% #.6fF, % #.6fF) " : "UV1(% #.6fF, % #.6fF) ", {t.u, t.v});
            break;
        }
    }
}

void OutputCommonStrip(KXWriter* chain, const KXC_OBJECT* object, const KXC_TRIGROUP* g,
                       const KXCWrittenStrips& strips, const std::string& name, const KXRConvertOptions* o) {
    const KXC_MESH* list = g->meshset;
    const std::vector<IndexSlot> slots = IndexSlots(object, g, o);
    int32_t sets = 0;
    uint32_t idxType = 1;
    for (size_t j = 0; j < slots.size(); ++j) {
        if (!slots[j].own) continue;
        ++sets;
        if (j > 0) idxType |= 1u << j;
    }

    const int32_t stripCount = static_cast<int32_t>(strips.lengths.size());
    if (stripCount > 0) {
        kxcOutputArrayHead(chain, "Uint16", "kxlength_", name);
        kxwPrintText(chain, "\t");
        for (const int32_t length : strips.lengths) kxwPrint(chain, "s", "%u, ", {length});
        kxwPrintText(chain, "\n");
        kxcOutputArrayEnd(chain);

        kxcOutputArrayHead(chain, "Uint16", "kxstrip_", name);
        const int32_t* index = strips.indices.data();
        for (const int32_t length : strips.lengths) {
            kxwPrintText(chain, "\t");
            for (int32_t k = 0; k < length; ++k) {
                const KXC_POLYVERTEX v = list ? kxcArrayAt(list->polygonVertices, *index++) : KXC_POLYVERTEX{};
                for (const IndexSlot& slot : slots)
                    if (slot.own) kxwPrint(chain, "s", " %u,", {SlotIndex(v, slot.kind)});
                kxwPrintText(chain, " ");
                if (o->debugComment && list) {
                    kxwPrintText(chain, "/* ");
                    for (const IndexSlot& slot : slots)
                        if (slot.own) PrintSlotComment(chain, list, v, slot.kind);
                    kxwPrintText(chain, "*/\n%s", {"\t"});
                }
            }
            kxwPrintText(chain, "\n");
        }
        kxcOutputArrayEnd(chain);
    }

    const bool left = strips.type == 2;
    kxcOutputArrayHead(chain,
                       left ? "KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_L" : "KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R",
                       "kxprim_", name);
    kxwPrintText(chain, "\t%s(\n", {left ? "CMN_PRIM_STRIP_L" : "CMN_PRIM_STRIP_R"});
    kxwPrintBinary(chain, "i", {idxType});
    if (sets <= 1) {
        kxwPrintText(chain, "%s%s(", {"\t\t", "CMN_PRIM_IDXTYPE"});
        kxwPrintText(chain, " %s ", {"KXD_PRIMINDEXTYPE_LIST0"});
        kxwPrintText(chain, "),\n");
    } else {
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "CMN_PRIM_IDXTYPE"});
        kxwPrintText(chain, "%s%s", {"\t\t\t", "KXD_PRIMINDEXTYPE_LIST0"});
        for (size_t j = 1; j < slots.size(); ++j) {
            if (!slots[j].own) continue;
            kxwPrintText(chain, " |\n");
            kxwPrintText(chain, "%s%s%d", {"\t\t\t", "KXD_PRIMINDEXTYPE_LIST", static_cast<int32_t>(j)});
        }
        kxwPrintText(chain, "\n%s),\n", {"\t\t"});
    }
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"CMN_PRIM_NIDXSET", sets});
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"CMN_PRIM_NSTRIP", stripCount});
    if (stripCount > 0) {
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"CMN_PRIM_LENPTR", "kxlength_", name});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"CMN_PRIM_PTR", "kxstrip_", name});
    } else {
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"CMN_PRIM_LENPTR"});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL )\n", {"CMN_PRIM_PTR"});
    }
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

}  // namespace

void kxcOutputCommonStripList(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::vector<const KXC_TRIGROUP*> meshsets = kxcMeshsetsInOrder(object);
    if (meshsets.empty()) return;
    // Lists and fans become strips of the spin the common primitive type asks for.
    const int32_t listType = o->commonPrimitiveType == 1 ? 2 : 1;
    std::vector<std::string> names;
    std::vector<int32_t> types;
    for (const KXC_TRIGROUP* g : meshsets) {
        names.push_back(kxcCIdent(g->name));
        const KXCWrittenStrips strips = kxcWrittenStrips(g, listType);
        types.push_back(strips.type);
        OutputCommonStrip(chain, object, g, strips, names.back(), o);
    }
    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", objectName);
    for (size_t i = 0; i < meshsets.size(); ++i) {
        const bool left = types[i] == 2;
        kxwPrintText(chain, "\t%s(\n", {"PRIMLISTPTR"});
        kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n",
                 {"PRIMTYPE", left ? "KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L" : "KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R",
                  left ? 0x20000 : 0x10000});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"PRIMLIST", "kxprim_", names[i]});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}
