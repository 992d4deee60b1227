// Primitive lists (Direct3D 9 and common strip lists), meshsets and
// subobjects of the object chunk.
#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "kxc_out_common.h"
#include "kxc_out_d3d9.h"
#include "kxc_out_d3d9_internal.h"
#include "kxwriter.h"
#include "zqc_node.h"

namespace {

// Meshsets in meshset order: subobjects in list order, their groups in order.
std::vector<const KXC_TRIGROUP*> Meshsets(const KXC_OBJECT* object) {
    // The position in this vector is the primitive list number of a meshset.
    // kxcOutputSubObjectList walks the same two lists in the same order and counts primList along,
    // so a change of order here alone would point meshsets at the wrong lists.
    std::vector<const KXC_TRIGROUP*> out;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) out.push_back(g);
    return out;
}

// Type 1 is a right strip and type 2 a left one; the format flags in OutputStripListDescDX rely on
// the same numbers.
bool IsStrip(const KXC_STRIP& s) { return s.primitiveType == 1 || s.primitiveType == 2; }

// A strip without its index list counts as empty rather than being read.
int32_t Length(const KXC_STRIP& s) { return s.indices ? std::max(s.vertexCount, 0) : 0; }

// The first strip speaks for its whole group when format flags and macro names are chosen. A group
// without strips gives 0, which is neither right nor left.
int32_t FirstStripType(const KXC_TRIGROUP* g) { return g->strips.count > 0 ? g->strips.items[0].primitiveType : 0; }

// ---- Direct3D 9 strip lists ---------------------------------------------------------

struct StripTotals {
    int32_t strips = 0, indices = 0;
};

// The totals must agree with the arrays of OutputStripArraysDX, so both use IsStrip and Length. A
// strip without indices still counts as a strip: lengths 5 and 0 plus a strip of type 0 give 2
// strips and 5 indices.
StripTotals CountStrips(const KXC_TRIGROUP* g) {
    StripTotals t;
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        if (!IsStrip(s)) continue;
        ++t.strips;
        t.indices += Length(s);
    }
    return t;
}

void OutputStripArraysDX(KXWriter* chain, const KXC_TRIGROUP* g, const std::string& name) {
    // Only right and left strips are listed, so the lengths always add up to the indices.
    kxcOutputArrayHead(chain, "Uint16", "kxprimitivelength_", name);
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        // A length of 0 is written too. Leaving it out would make the array shorter than the strip
        // count in the descriptor.
        if (IsStrip(s)) kxwPrint(chain, "s", "\t%d,\n", {Length(s)});
    }
    kxcOutputArrayEnd(chain);
    kxcOutputArrayHead(chain, "Uint16", "kxprimitiveindex_", name);
    for (int32_t i = 0; i < g->strips.count; ++i) {
        const KXC_STRIP& s = g->strips.items[i];
        if (!IsStrip(s)) continue;
        kxwPrintText(chain, "\t");
        const int32_t n = Length(s);
        for (int32_t k = 0; k < n; ++k) {
            kxwPrint(chain, "s", "%d, ", {s.indices[k]});
            // Breaks the line after every tenth index, but not after the last one: 10 indices stay
            // on one line, 11 get one break.
            if ((k + 1) % 10 == 0 && k + 1 < n) kxwPrintText(chain, "\n\t");
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputStripListDescDX(KXWriter* chain, const KXC_TRIGROUP* g, const std::string& name) {
    const StripTotals t = CountStrips(g);
    const int32_t first = FirstStripType(g);
    // The word written to the binary must match the names printed below it. A right strip gives
    // 0x4000 | 0x10 | 0x400 = 0x4410, a left one 0x4810, and a group whose first strip is neither
    // keeps 0x4000 alone.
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
    // The same test decides in kxcOutputStripListsDX whether the two arrays are written at all. If
    // the two tests differed, the descriptor could refer to arrays that do not exist.
    if (t.strips > 0) {
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SLIST_LENPTR", "kxprimitivelength_", name});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SLIST_IDXPTR", "kxprimitiveindex_", name});
    } else {
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SLIST_LENPTR"});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SLIST_IDXPTR"});
    }
    kxwPrint(chain, "!g!gP0", "\t\t%s( %s )\n", {"SLIST_IDXBUF", "NULL"});
    // Two closing zero words go to the binary alone; the C source has no field line for them.
    kxwPrintBinary(chain, "ii", {0, 0});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

// ---- common strip lists ------------------------------------------------------------------

enum SlotKind { kSlotPos, kSlotNrm, kSlotCol, kSlotUv0, kSlotUv1 };

// One index per strip vertex that the common format can carry. A slot with `own` false still takes
// up its number, so later slots keep theirs, but the group writes no index for it.
struct IndexSlot {
    SlotKind kind;
    bool own;
};

// The place of a slot in the result is its list number, which later becomes a bit of the index
// type. The vertex list decides which slots exist, while the group's material and UV set count
// decide which of them are written.
std::vector<IndexSlot> IndexSlots(const KXC_OBJECT* object, const KXC_TRIGROUP* g, const KXRConvertOptions* o) {
    const KXC_MESH* list = g->meshset;
    const uint32_t attr = list ? list->attributeFlags : 0;
    // A material index outside the object's materials counts as needing nothing: the normal and
    // colour slots may still exist, but they are not written.
    const uint32_t needs = g->materialIndex >= 0 && g->materialIndex < object->materials.count
                               ? object->materials.items[g->materialIndex].vertexNeeds
                               : 0;
    std::vector<IndexSlot> slots{{kSlotPos, true}};
    // With commonVtxUnitePosNrmIdx set there is no normal slot, and the slots after it move down
    // by one, so colour becomes list 1 instead of list 2.
    if (!o->commonVtxUnitePosNrmIdx && (attr & 0x1)) slots.push_back({kSlotNrm, (needs & 0x1) != 0});
    if (attr & 0x8) slots.push_back({kSlotCol, (needs & 0x8) != 0});
    const bool hasUv = list && list->uvs.count > 0;
    if (hasUv) slots.push_back({kSlotUv0, g->uvSetCount >= 1});
    // Four slots are the limit. Position, normal, colour and the first UV set already fill them,
    // so the second UV set gets a slot only when normal or colour has none.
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

// The caller must pass a vertex list that is not null. Indices may lie outside its arrays, since
// kxcArrayAt then supplies zeros for the printed values.
void PrintSlotComment(KXWriter* chain, const KXC_MESH* list, const KXC_POLYVERTEX& v, SlotKind kind) {
    switch (kind) {
        case kSlotPos: {
            const KXC_FLOAT3 p = kxcArrayAt(list->positions, v.position);
            kxwPrintText(chain, "POS(% #.6fF, % #.6fF, % #.6fF) ", {p.x, p.y, p.z});
            break;
        }
        case kSlotNrm: {
            const KXC_FLOAT3 n = kxcArrayAt(list->normals, v.normal);
            kxwPrintText(chain, "NRM(% #.6fF, % #.6fF, % #.6fF) ", {n.x, n.y, n.z});
            break;
        }
        case kSlotCol: {
            const KXC_COLOR c = kxcArrayAt(list->diffuse, v.diffuse);
            kxwPrintText(chain, "COL(% #.6fF, % #.6fF, % #.6fF, % #.6fF) ", {c.r, c.g, c.b, c.a});
            break;
        }
        case kSlotUv0:
        case kSlotUv1: {
            // Both UV sets index the same uvs array; only the index taken from the vertex differs.
            const KXC_FLOAT2 t = kxcArrayAt(list->uvs, SlotIndex(v, kind));
            kxwPrintText(chain, kind == kSlotUv0 ? "UV0(% #.6fF, % #.6fF) " : "UV1(% #.6fF, % #.6fF) ", {t.u, t.v});
            break;
        }
    }
}

void OutputCommonStrip(KXWriter* chain, const KXC_OBJECT* object, const KXC_TRIGROUP* g, const std::string& name,
                       const KXRConvertOptions* o) {
    const KXC_MESH* list = g->meshset;
    const std::vector<IndexSlot> slots = IndexSlots(object, g, o);
    // `sets` counts the indices written per vertex, and idxType has bit j set for each written
    // slot j. With position, an unwritten normal and a written colour, sets is 2 and idxType is 1
    // | 4 = 5, printed as LIST0 | LIST2. Position is always written, so bit 0 is set from the
    // start.
    int32_t sets = 0;
    uint32_t idxType = 1;
    for (size_t j = 0; j < slots.size(); ++j) {
        if (!slots[j].own) continue;
        ++sets;
        if (j > 0) idxType |= 1u << j;
    }

    if (g->strips.count > 0) {
        kxcOutputArrayHead(chain, "Uint16", "kxlength_", name);
        kxwPrintText(chain, "\t");
        // Lengths count vertices, not numbers in the strip array: a strip of 5 vertices with 2
        // index sets has length 5 but fills 10 entries of kxstrip_.
        for (int32_t i = 0; i < g->strips.count; ++i) kxwPrint(chain, "s", "%u, ", {Length(g->strips.items[i])});
        kxwPrintText(chain, "\n");
        kxcOutputArrayEnd(chain);

        kxcOutputArrayHead(chain, "Uint16", "kxstrip_", name);
        for (int32_t i = 0; i < g->strips.count; ++i) {
            const KXC_STRIP& s = g->strips.items[i];
            kxwPrintText(chain, "\t");
            for (int32_t k = 0; k < Length(s); ++k) {
                // Strip indices point into the polygon vertices of the vertex list, which hold a
                // separate index per attribute. Without a vertex list, or with an index outside
                // it, an empty vertex stands in, so the number of entries still matches the
                // length.
                const KXC_POLYVERTEX v = list ? kxcArrayAt(list->polygonVertices, s.indices[k]) : KXC_POLYVERTEX{};
                for (const IndexSlot& slot : slots)
                    if (slot.own) kxwPrint(chain, "s", " %u,", {SlotIndex(v, slot.kind)});
                kxwPrintText(chain, " ");
                if (o->debugComment && list) {
                    kxwPrintText(chain, "/* ");
                    for (const IndexSlot& slot : slots)
                        if (slot.own) PrintSlotComment(chain, list, v, slot.kind);
                    // The line ends after each comment and a tab opens the next one, so every
                    // vertex gets a line of its own in debug output.
                    kxwPrintText(chain, "*/\n%s", {"\t"});
                }
            }
            kxwPrintText(chain, "\n");
        }
        kxcOutputArrayEnd(chain);
    }

    // Anything but a left first strip is written as a right one, including a group with no strips.
    // kxcOutputCommonStripList repeats this test for the pointer row, and the two must agree or
    // the row would name another type than the record it points at.
    const bool left = FirstStripType(g) == 2;
    kxcOutputArrayHead(chain,
                       left ? "KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_L" : "KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R",
                       "kxprim_", name);
    kxwPrintText(chain, "\t%s(\n", {left ? "CMN_PRIM_STRIP_L" : "CMN_PRIM_STRIP_R"});
    kxwPrintBinary(chain, "i", {idxType});
    // `sets` is never below 1, because the position slot is always written. The single name fits
    // on one line; with more sets, each further name is preceded by " |", so no separator is left
    // at the end.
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
    kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"CMN_PRIM_NSTRIP", g->strips.count});
    // Uses the condition under which kxlength_ and kxstrip_ were written above, so the pointers
    // are NULL exactly when those arrays are absent.
    if (g->strips.count > 0) {
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"CMN_PRIM_LENPTR", "kxlength_", name});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"CMN_PRIM_PTR", "kxstrip_", name});
    } else {
        kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"CMN_PRIM_LENPTR"});
        kxwPrint(chain, "!gP0", "\t\t%s( NULL )\n", {"CMN_PRIM_PTR"});
    }
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

// ---- meshsets and subobjects -----------------------------------------------------------------

const KXCFlagName kSubObjectTypes[] = {
    {0x1, "KXD_SUBOBJTYPE_OPAQUE"},       {0x2, "KXD_SUBOBJTYPE_TRANSPARENT"},
    {0x4, "KXD_SUBOBJTYPE_PUNCHTHROUGH"}, {0x100, "KXD_SUBOBJTYPE_RIGID"},
    {0x200, "KXD_SUBOBJTYPE_PLIABLE"},    {0x10000, "KXD_SUBOBJTYPE_COLLISION"},
    {0x1000000, "KXD_SUBOBJTYPE_BILLBOARD"},
};

// One row of a meshset list: either the meshset itself or a copy of it placed at an instance node.
// Node and matrix use -1 for none, which PrintIndexField turns into the NIL names.
struct MeshsetElement {
    const KXC_TRIGROUP* group;
    int32_t node, matrix;
    int32_t instanceOf;  // the instance node for a copy, -1 for the meshset itself
    // Copies share the primitive list of their meshset, but each has a shader list number of its
    // own.
    int32_t primList, shaderList;
};

// Only the exact value -1 is printed as the NIL name, and the number still goes to the binary. Any
// other value is printed as it is.
void PrintIndexField(KXWriter* chain, const char* macro, const char* nil, int32_t value) {
    if (value == -1) kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {macro, nil, value});
    else kxwPrint(chain, "!gi", "\t\t%s( % 6d ),\n", {macro, value});
}

// A node outside the object's list gives -1, the same value as no matrix.
int32_t NodeMatrix(const KXC_OBJECT* object, int32_t node) {
    return node >= 0 && node < object->nodes.count ? object->nodes.items[node].matrixIndex : -1;
}

}  // namespace

// ---- Direct3D 9 and common primitive lists ---------------------------------------------------

void kxcOutputStripListsDX(KXWriter* chain, const KXC_OBJECT* object) {
    const std::vector<const KXC_TRIGROUP*> meshsets = Meshsets(object);
    if (meshsets.empty()) return;
    std::vector<std::string> names;
    names.reserve(meshsets.size());
    for (const KXC_TRIGROUP* g : meshsets) names.push_back(kxcCIdent(g->name));
    // Arrays come first, then the descriptors that point at them, then the pointer list that
    // points at the descriptors, because C needs a name declared before it is used. A meshset
    // without right or left strips skips its arrays but still gets a descriptor, which keeps the
    // pointer list at one row per meshset.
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

void kxcOutputCommonStripList(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::vector<const KXC_TRIGROUP*> meshsets = Meshsets(object);
    if (meshsets.empty()) return;
    std::vector<std::string> names;
    for (const KXC_TRIGROUP* g : meshsets) {
        names.push_back(kxcCIdent(g->name));
        // Each call writes the arrays and the record of one meshset together. The pointer list has
        // to wait until all records exist, as it refers to them by name.
        OutputCommonStrip(chain, object, g, names.back(), o);
    }
    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", objectName);
    for (size_t i = 0; i < meshsets.size(); ++i) {
        const bool left = FirstStripType(meshsets[i]) == 2;
        kxwPrintText(chain, "\t%s(\n", {"PRIMLISTPTR"});
        // The number for the binary and the macro name are chosen by the same test: 0x20000 for
        // left strips, 0x10000 for right ones.
        kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n",
                 {"PRIMTYPE", left ? "KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_L" : "KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R",
                  left ? 0x20000 : 0x10000});
        kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"PRIMLIST", "kxprim_", names[i]});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

// ---- subobjects -----------------------------------------------------------------------------

void kxcOutputSubObjectList(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    if (!object->subObjects.head) return;
    std::unordered_map<const KXC_MESH*, int32_t> listIndex;
    int32_t n = 0;
    // Numbers the vertex lists by their place in the object's list. Meshsets refer to them by this
    // number, so it holds only while the vertex lists are written in the same order.
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) listIndex.emplace(l, n++);

    struct SubObjectOut {
        std::string name;
        int32_t elements;
    };
    // The subobject rows come after all meshset and texture lists, so the name and row count of
    // each subobject are kept here until then.
    std::vector<SubObjectOut> written;
    // Both counters run through the whole object and are not reset per subobject, because the
    // numbers refer to lists kept per object.
    int32_t primList = 0, shaderList = 0;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        std::vector<MeshsetElement> elements;
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            // The meshset itself always comes before its copies. A meshset with two instances
            // followed by a plain one gives primitive lists 0, 0, 0, 1 and shader lists 0, 1, 2,
            // 3.
            elements.push_back({g, g->nodeIndex, g->skinMatrixIndex, -1, primList, shaderList++});
            const bool rigidMesh = g->nodeIndex >= 0 && g->nodeIndex < object->nodes.count &&
                                   (object->nodes.items[g->nodeIndex].flags & ZQC_NODE_RIGID_MESH);
            // Copies are made only when the subobject has the rigid bit and the meshset's node
            // carries the rigid mesh flag. Other meshsets appear once, whatever the instance list
            // holds.
            if ((s->key & 0x100) && rigidMesh) {
                for (int32_t i = 0; i < object->instances.count; ++i) {
                    const KXC_INDEXPAIR& pair = object->instances.items[i];
                    // The second node of a pair is the source and the first is the instance. A
                    // copy takes the node and matrix of the instance, and everything else from the
                    // source meshset.
                    if (pair.second != g->nodeIndex) continue;
                    elements.push_back({g, pair.first, NodeMatrix(object, pair.first), pair.first, primList,
                                        shaderList++});
                }
            }
            // Advances once per meshset, after its copies, which is what lets them share one
            // primitive list.
            ++primList;
        }
        const std::string name = kxcCIdent(s->name);
        // Recorded even when there are no rows, so that `written` keeps one entry per subobject.
        // The count includes instance copies, since they are rows of the list as well.
        written.push_back({name, static_cast<int32_t>(elements.size())});
        if (!elements.empty()) {
            kxcOutputArrayHead(chain, "KXS_MESHSET", "kxmeshsetlist_", name);
            for (const MeshsetElement& e : elements) {
                const KXC_TRIGROUP* g = e.group;
                if (o->debugComment) {
                    if (e.instanceOf < 0) {
                        const std::string comment = kxcCComment(g->name.c_str());
                        kxwPrintText(chain, "%s/* Meshset : %s */\n", {"\t", comment});
                    } else {
                        const char* node = e.instanceOf < object->nodes.count
                                               ? object->nodes.items[e.instanceOf].name.c_str()
                                               : "";
                        const std::string comment = kxcCComment(node);
                        kxwPrintText(chain, "%s/* Instance Meshset : Node %s */\n", {"\t", comment});
                    }
                }
                const auto it = listIndex.find(g->meshset);
                // A meshset without a vertex list, or with one that is not in the object's list,
                // gets -1.
                const int32_t vtxList = it != listIndex.end() ? it->second : -1;
                kxwPrintText(chain, "%s%s(\n", {"\t", "MSST"});
                // Copies repeat the centre and radius of the source meshset unchanged; nothing is
                // moved to the instance node here.
                kxwPrint(chain, "!gfff", "\t\t%s( % #.6fF, % #.6fF, % #.6fF ),\n",
                         {"MSST_CENTER", g->vector.x, g->vector.y, g->vector.z});
                kxwPrint(chain, "!gf", "\t\t%s( % #.6fF ),\n", {"MSST_RADIUS", g->radius});
                PrintIndexField(chain, "MSST_NODE", "KXD_NODEIDX_NIL", e.node);
                PrintIndexField(chain, "MSST_MATRIX", "KXD_MTXIDX_NIL", e.matrix);
                kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MSST_MATERIAL", g->materialIndex});
                kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"MSST_VTXLIST", vtxList});
                kxwPrint(chain, "!gi", "\t\t%s( %d )", {"MSST_PRIMLIST", e.primList});
                kxwPrintText(chain, ",\n");
                kxwPrint(chain, "!gi", "\t\t%s( %d )", {"MSST_SHADERLIST", e.shaderList});
                kxwPrintText(chain, "\n%s),\n", {"\t"});
            }
            kxcOutputArrayEnd(chain);
        }
        if (s->array.count > 0) {
            kxcOutputArrayHead(chain, "Sint32", "kxtexnumlist_", name);
            kxwPrintText(chain, "\t");
            for (int32_t i = 0; i < s->array.count; ++i) kxwPrint(chain, "i", "%d, ", {s->array.items[i]});
            kxwPrintText(chain, "\n");
            kxcOutputArrayEnd(chain);
        }
    }

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_SUBOBJ", "kxsubobjlist_", objectName);
    size_t k = 0;
    // Walks the subobjects in the same order as the first loop, with k picking the matching entry
    // of `written`. Skipping a subobject in only one of the loops would shift the names and counts
    // of all that follow.
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next, ++k) {
        const SubObjectOut& w = written[k];
        kxwPrintText(chain, "\t%s(\n", {"SUBOBJ"});
        kxwPrintText(chain, "%s%s(\n", {"\t\t", "SOBJ_TYPE"});
        kxcOutputFlags(chain, s->key, kSubObjectTypes, static_cast<int>(std::size(kSubObjectTypes)), "\t\t\t");
        kxwPrintText(chain, "%s),\n", {"\t\t"});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SOBJ_N_MSST", w.elements});
        // Follows the test that guarded the meshset list above, so a subobject without rows points
        // at NULL instead of a list that was not written.
        if (w.elements > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s ),\n", {"SOBJ_MSSTLIST", "kxmeshsetlist_", w.name});
        else kxwPrint(chain, "!gP0", "\t\t%s( NULL ),\n", {"SOBJ_MSSTLIST"});
        kxwPrint(chain, "!gi", "\t\t%s( %d ),\n", {"SOBJ_N_TEX", s->array.count});
        if (s->array.count > 0) kxwPrint(chain, "!gP2", "\t\t%s( %s%s )\n", {"SOBJ_TEXNUMLIST", "kxtexnumlist_", w.name});
        else kxwPrint(chain, "!g!gP0", "\t\t%s( %s )\n", {"SOBJ_TEXNUMLIST", "NULL"});
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}
