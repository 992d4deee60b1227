// PSP vertex descriptors, the vertex-list pointer list and the order of an
// object's whole vertex-list output; the array names of its meshsets.
#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>

#include "d3d9/kxc_out_d3d9.h"
#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Writes the vertex lists of one object as arrays that refer to each other by name: vertex
// buffers, strip lengths, bone matrix lists, descriptors and finally the pointer list. An index
// built first from the object's subobjects pairs every meshset with its vertex list and gives it a
// unique name, and all later steps take their names from it. With indexed primitives a buffer
// belongs to the vertex list and is shared by its meshsets; otherwise each meshset has its own.
// Whether an array is written and whether a descriptor points to it are decided by the same tests,
// which must stay in step.
constexpr uint32_t kEnvironmentMap = 0x100;

// The three-axis flag counts only with scaled 16-bit positions. The record name, the list kind and
// the scale field all depend on this answer and have to agree.
bool ThreeAxis(const KXC_OBJECT* object) {
    return object->use3AxisScale != 0 && object->posFormat == KXC_PSP_POS_SINT16_SCALED;
}

// A material index outside the object's list counts as no texture, which leads to the
// single-texture descriptor.
int32_t TextureCount(const KXC_OBJECT* object, const KXC_TRIGROUP* group) {
    const KXC_MATERIAL* m = kxcMeshsetMaterialPSP(object, group);
    return m ? m->textures.count : 0;
}

// The descriptor kind by MULTI, _IDX and _3SCALE.
const KXCEnumName kListKinds[8] = {
    {0x1, "KXD_VTXLIST_PSP_VTXDESC_SINGLE"},           {0x2, "KXD_VTXLIST_PSP_VTXDESC_MULTI"},
    {0x4, "KXD_VTXLIST_PSP_VTXDESC_SINGLE_IDX"},       {0x8, "KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX"},
    {0x400, "KXD_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE"},  {0x800, "KXD_VTXLIST_PSP_VTXDESC_MULTI_3SCALE"},
    {0x1000, "KXD_VTXLIST_PSP_VTXDESC_SINGLE_IDX_3SCALE"}, {0x2000, "KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX_3SCALE"},
};

const KXCEnumName& ListKind(bool multi, bool indexed, bool threeAxis) {
    // The three flags form the table index, so the row order matters: multi and indexed without
    // three axes is 1 + 2 = row 3, value 0x8.
    return kListKinds[(multi ? 1 : 0) | (indexed ? 2 : 0) | (threeAxis ? 4 : 0)];
}

// Used both to decide on writing a buffer and on pointing to it, so a descriptor gets NULL exactly
// where a meshset has no vertices.
bool HasBuffer(const KXCMeshsetPSP& m, bool indexed) {
    return kxcMeshsetVertexCountPSP(m.group, indexed) > 0;
}

// An empty initialiser would not compile: a meshset without strips has no list.
bool HasNumList(const KXCMeshsetPSP& m) { return m.group->strips.count > 0; }

// Builds the word while printing the flag names and emits the binary value once it is complete.
// Two UV sets, two textures without environment mapping and scaled positions give 0x4 | 0x100 |
// 0x10000 | 0x10 = 0x10114.
void OutputFlagWord(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m, bool multi) {
    const KXC_MATERIAL* material = kxcMeshsetMaterialPSP(object, m.group);
    const int32_t textures = material ? material->textures.count : 0;
    uint32_t word;
    const char* uv;
    if (m.list->uvSetCount == 0) word = 0x1, uv = "KXD_VTXFLAG_PSP_NO_UV";
    else if (m.list->uvSetCount == 2) word = 0x4, uv = "KXD_VTXFLAG_PSP_MULTI_UV";
    else word = 0x2, uv = "KXD_VTXFLAG_PSP_SINGLE_UV";
    kxwPrintText(chain, "%s%s(\n", {"\t", "VTXLIST_FLAG"});
    kxwPrintText(chain, "%s %s\n", {"\t\t", uv});
    // Adding the bit and printing its name in one place keeps the binary and the text output from
    // drifting apart.
    const auto add = [&](uint32_t flag, const char* name) {
        word |= flag;
        kxwPrintText(chain, "%s| %s\n", {"\t\t", name});
    };
    if (textures > 0) {
        if (material->textures.items[0].flags & kEnvironmentMap) add(0x200, "KXD_VTXFLAG_PSP_TEX1ENV");
        else add(0x100, "KXD_VTXFLAG_PSP_TEX1NORMAL");
    }
    // `multi` must come from the same meshset: it means more than one texture, which is what
    // guarantees a material and a second texture to read here.
    if (multi) {
        if (material->textures.items[1].flags & kEnvironmentMap) add(0x20000, "KXD_VTXFLAG_PSP_TEX2ENV");
        else add(0x10000, "KXD_VTXFLAG_PSP_TEX2NORMAL");
    }
    if (object->posFormat == KXC_PSP_POS_SINT16_SCALED) add(0x10, "KXD_VTXFLAG_PSP_VTX_COMPRESS");
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

// Each table is indexed directly by a format number of the layout, so a new format needs a row in
// the right place. An indexed list with 16-bit UVs, 8888 colours, S8 normals and 16-bit positions
// and no weights gives 0x1000 | 0x2 | 0x1C | 0x20 | 0x100 = 0x113E.
void OutputTypeWord(KXWriter* chain, const KXCVertexLayoutPSP& L, bool indexed) {
    static const KXCEnumName kWeight[] = {{0x600, "KXD_VTXELEMENT_PSP_WEIGHT_F32"},
                                          {0x200, "KXD_VTXELEMENT_PSP_WEIGHT_S8_7"},
                                          {0x400, "KXD_VTXELEMENT_PSP_WEIGHT_S16_15"}};
    // The row is the palette size less one and the value is that number shifted left by 14: three
    // matrices take row 2, 2 << 14 = 0x8000.
    static const KXCEnumName kCount[] = {
        {0x0, "KXD_VTXELEMENT_PSP_WEIGHT_1"},     {0x4000, "KXD_VTXELEMENT_PSP_WEIGHT_2"},
        {0x8000, "KXD_VTXELEMENT_PSP_WEIGHT_3"},  {0xC000, "KXD_VTXELEMENT_PSP_WEIGHT_4"},
        {0x10000, "KXD_VTXELEMENT_PSP_WEIGHT_5"}, {0x14000, "KXD_VTXELEMENT_PSP_WEIGHT_6"},
        {0x18000, "KXD_VTXELEMENT_PSP_WEIGHT_7"}, {0x1C000, "KXD_VTXELEMENT_PSP_WEIGHT_8"}};
    // By vtxUvFormat: the SCALED forms store the same integers.
    static const KXCEnumName kUv[] = {{0x3, "KXD_VTXELEMENT_PSP_TEX_F32"},
                                      {0x1, "KXD_VTXELEMENT_PSP_TEX_U8_7"},
                                      {0x1, "KXD_VTXELEMENT_PSP_TEX_U8_7"},
                                      {0x2, "KXD_VTXELEMENT_PSP_TEX_U16_15"},
                                      {0x2, "KXD_VTXELEMENT_PSP_TEX_U16_15"}};
    static const KXCEnumName kColor[] = {{0x10, "KXD_VTXELEMENT_PSP_COL_565"},
                                         {0x14, "KXD_VTXELEMENT_PSP_COL_5551"},
                                         {0x18, "KXD_VTXELEMENT_PSP_COL_4444"},
                                         {0x1C, "KXD_VTXELEMENT_PSP_COL_8888"}};
    static const KXCEnumName kNormal[] = {{0x60, "KXD_VTXELEMENT_PSP_NRM_F32"},
                                          {0x20, "KXD_VTXELEMENT_PSP_NRM_S8_7"},
                                          {0x40, "KXD_VTXELEMENT_PSP_NRM_S16_15"}};
    static const KXCEnumName kPosition[] = {{0x180, "KXD_VTXELEMENT_PSP_POS_F32"},
                                            {0x100, "KXD_VTXELEMENT_PSP_POS_S16_15"},
                                            {0x100, "KXD_VTXELEMENT_PSP_POS_S16_15"}};
    const bool weights = L.present[KXC_PSP_WEIGHTS];
    // The weight count lookup needs a palette of 1 to 8 entries whenever weights are present;
    // larger palettes are refused in kxcOutputVtxListPtrListPSP before a descriptor is written.
    // Without weights the count has a null name, which the loop skips.
    const KXCEnumName parts[] = {
        weights ? kWeight[L.weightFormat] : KXCEnumName{0, "KXD_VTXELEMENT_PSP_WEIGHT_NONE"},
        weights ? kCount[L.palette - 1] : KXCEnumName{0, nullptr},
        L.present[KXC_PSP_UVS] ? kUv[L.uvFormat] : KXCEnumName{0, "KXD_VTXELEMENT_PSP_TEX_NONE"},
        L.present[KXC_PSP_COLOR] ? kColor[L.colorFormat] : KXCEnumName{0, "KXD_VTXELEMENT_PSP_COL_NONE"},
        L.present[KXC_PSP_NORMAL] ? kNormal[L.normalFormat] : KXCEnumName{0, "KXD_VTXELEMENT_PSP_NRM_NONE"},
        kPosition[L.positionFormat],
        indexed ? KXCEnumName{0x1000, "KXD_VTXELEMENT_PSP_INDEX_U16"} : KXCEnumName{0, "KXD_VTXELEMENT_PSP_INDEX_NONE"},
        {0, "KXD_VTXELEMENT_PSP_BLEND_NONE"},
        {0, "KXD_VTXELEMENT_PSP_NORMAL"},
    };
    kxwPrintText(chain, "%s%s(\n", {"\t", "VTXTYPE"});
    uint32_t word = 0;
    bool first = true;
    for (const KXCEnumName& p : parts) {
        if (!p.name) continue;
        word |= uint32_t(p.value);
        // The first name goes without a bar, so that the text forms one valid OR expression.
        kxwPrintText(chain, first ? "%s %s\n" : "%s | %s\n", {"\t\t", p.name});
        first = false;
    }
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

// A NULL row takes the place of the name when the array was not output, as the generated C would
// otherwise refer to an undefined symbol.
void OutputPointer(KXWriter* chain, const char* field, const char* prefix, const std::string& name, bool present) {
    if (present) kxwPrint(chain, "!g!gP2", "%s%s(%s%s),\n", {"\t", field, prefix, name});
    else kxwPrint(chain, "!g!gP0", "%s%s( NULL ),\n", {"\t", field});
}

}  // namespace

// ---- meshsets and their names -------------------------------------------------------

KXCVtxListIndexPSP::KXCVtxListIndexPSP(const KXC_OBJECT* object) : object_(object) {
    // Counts the meshsets per list. The count marks the first user during this walk, and
    // afterwards tells whether a list is shared and its meshsets need numbers.
    std::unordered_map<const KXC_MESH*, int32_t> users;
    for (const KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next)
        for (const KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
            if (!g->meshset) continue;
            // Overwritten at each further use, so the last meshset wins. A position is stored
            // rather than a pointer because meshsets_ is still growing.
            last_[g->meshset] = meshsets_.size();
            meshsets_.push_back({g, g->meshset, std::string(), std::string(), users[g->meshset]++ == 0});
        }
    // All list names are reserved before any numbered name is made, including those of lists that
    // a meshset uses but the object's mesh chain may not hold.
    std::unordered_set<std::string> taken;
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) taken.insert(ListName(l));
    for (KXCMeshsetPSP& m : meshsets_) taken.insert(m.listName = ListName(m.list));
    // Numbered per list in subobject order; a number that meets another
    // list's name is lengthened until it is free.
    std::unordered_map<const KXC_MESH*, int32_t> numbers;
    for (KXCMeshsetPSP& m : meshsets_) {
        // The only meshset of a list can take the plain list name, as nothing else competes for
        // it.
        if (users[m.list] == 1) {
            m.name = m.listName;
            continue;
        }
        // A list "body" with three meshsets gives "body_0", "body_1" and "body_2". If another list
        // is itself called "body_1", the second becomes "body_1_".
        std::string name = m.listName + "_" + std::to_string(numbers[m.list]++);
        while (!taken.insert(name).second) name += "_";
        m.name = std::move(name);
    }
}

// Null means that no meshset uses the list, so there is no descriptor for it; callers have to test
// for this.
const KXCMeshsetPSP* KXCVtxListIndexPSP::Last(const KXC_MESH* list) const {
    const auto it = last_.find(list);
    return it == last_.end() ? nullptr : &meshsets_[it->second];
}

// Each name is converted once and then kept, as the same list is asked for by the constructor, the
// buffers and its meshsets.
const std::string& KXCVtxListIndexPSP::ListName(const KXC_MESH* list) {
    auto it = listNames_.find(list);
    if (it == listNames_.end()) it = listNames_.emplace(list, kxcCIdent(list->name)).first;
    return it->second;
}

const KXC_MATERIAL* kxcMeshsetMaterialPSP(const KXC_OBJECT* object, const KXC_TRIGROUP* group) {
    const int32_t i = group->materialIndex;
    return i >= 0 && i < object->materials.count ? &object->materials.items[i] : nullptr;
}

int32_t kxcMeshsetVertexCountPSP(const KXC_TRIGROUP* group, bool indexed) {
    // With indices the meshset draws from the whole buffer of its list, so the count is that of
    // the list, not of the vertices this meshset touches.
    if (indexed) return group->meshset ? group->meshset->polygonVertices.count : 0;
    // Without indices the strips are written out one after another, so strips of 5 and 7 vertices
    // need 12. The sum is kept in 64 bits and capped at the largest int32_t instead of
    // overflowing.
    int64_t total = 0;
    for (int32_t s = 0; s < group->strips.count; ++s) total += kxcStripLength(group->strips.items[s]);
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// ---- descriptors --------------------------------------------------------------------

void kxcOutputVertexDescPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m, bool indexed) {
    const KXCVertexLayoutPSP L = kxcVertexLayoutPSP(m.list, kxcRecordOptions());
    const bool multi = TextureCount(object, m.group) > 1;
    const bool threeAxis = ThreeAxis(object);
    static const char* const kRecord[4] = {"KXS_VTXLIST_PSP_VTXDESC_SINGLE", "KXS_VTXLIST_PSP_VTXDESC_MULTI",
                                           "KXS_VTXLIST_PSP_VTXDESC_SINGLE_3SCALE",
                                           "KXS_VTXLIST_PSP_VTXDESC_MULTI_3SCALE"};
    // Only the texture count and the kind of scale select the record structure. Indexing does not
    // change it and shows up in the type word and in the list kind.
    kxcOutputArrayHead(chain, kRecord[(multi ? 1 : 0) | (threeAxis ? 2 : 0)], "kxvertexdesc_", m.name);
    OutputFlagWord(chain, object, m, multi);
    OutputTypeWord(chain, L, indexed);
    kxwPrintText(chain, "%s%s(\n", {"\t", "VTXSTRIDE"});
    kxwPrint(chain, "!gcccccc", "%s%d,%d,%d,%d,%d,%d\n",
             {"\t\t", L.bytes[0], L.bytes[1], L.bytes[2], L.bytes[3], L.bytes[4], L.stride});
    kxwPrintText(chain, "%s),\n", {"\t"});
    kxwPrint(chain, "!g!gs", "%s%s(%d),\n", {"\t", "VTX_STRIP_NUM", m.group->strips.count & 0xFFFF});
    OutputPointer(chain, "VTX_NUMLIST_PTR", "kxvtxnumlist_", m.name, HasNumList(m));
    // An indexed buffer was written under the list's name, an unindexed one under the meshset's;
    // the two differ as soon as a list is shared.
    OutputPointer(chain, "VTX_LIST_PTR", "kxvtxbuff_", indexed ? m.listName : m.name, HasBuffer(m, indexed));
    const bool skinned = L.present[KXC_PSP_WEIGHTS];
    // The bone matrix list goes by the list's name in either mode, since it is written once per
    // list and all its meshsets point to the same one.
    OutputPointer(chain, "VTX_BONEIDXLIST_PTR", "kxbonematrixlist_", m.listName, skinned);
    kxwPrint(chain, "!g!gi", "%s%s(%d),\n", {"\t", "VTX_BONEIDX_NUM", L.palette});
    kxwPrint(chain, "!g!gi", "%s%s(%d),\n", {"\t", "VTX_VERTEX_NUM", kxcMeshsetVertexCountPSP(m.group, indexed)});
    kxwPrint(chain, "!gii", "%s0,0,\n", {"\t", 0, 0});
    // The last field is three floats or one, and must match the _3SCALE choice made for the record
    // structure above.
    if (threeAxis) {
        const KXC_FLOAT3 s = object->posScale3;
        kxcPrint(chain, "!g!gfff", "%s%s(%f,%f,%f),\n", {"\t", "VTX_VERTEX_SCALE3", s.x, s.y, s.z});
    } else {
        // Positions that are not stored scaled get the neutral factor 1, whatever posScale holds.
        const float scale = object->posFormat == KXC_PSP_POS_SINT16_SCALED ? object->posScale : 1.0f;
        kxcPrint(chain, "!g!gf", "%s%s(%f),\n", {"\t", "VTX_VERTEX_SCALE", scale});
    }
    kxcOutputArrayEnd(chain);
}

// ---- pointer list ----------------------------------------------------------------------

void kxcOutputVtxListPtrEntryPSP(KXWriter* chain, KXCVtxListIndexPSP& index, const KXC_MESH* list) {
    const KXC_OBJECT* object = index.object();
    const KXCMeshsetPSP* last = index.Last(list);
    // The kind is taken from the last meshset, the same one whose descriptor the row points to, so
    // that the type and the pointer describe one record. An unused list counts as single-texture.
    const bool multi = last && TextureCount(object, last->group) > 1;
    const KXCEnumName& kind = ListKind(multi, kxcRecordOptions()->indexFormat != 0, ThreeAxis(object));
    if (last) {
        kxcOutputTypedPointerRow(chain, "VTXLISTPTR", "VTXLISTTYPE", kind.name, kind.value, "VTXLIST", "kxvertexdesc_",
                                 last->name);
        return;
    }
    // No meshset draws the list, so it has no descriptor to point to.
    kxwPrintText(chain, "%s%s(\n", {"\t", "VTXLISTPTR"});
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "VTXLISTTYPE", kind.name, kind.value});
    kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {"\t\t", "VTXLIST", "NULL"});
    kxwPrintText(chain, "%s),\n", {"\t"});
}

void kxcOutputVtxListPtrEntryPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list) {
    // Walks all meshsets of the object for a single entry; a caller with many entries should build
    // the index once and use the other overload.
    KXCVtxListIndexPSP index(object);
    kxcOutputVtxListPtrEntryPSP(chain, index, list);
}

void kxcOutputVtxListPtrListPSP(KXWriter* chain, const KXC_OBJECT* object) {
    const bool indexed = kxcRecordOptions()->indexFormat != 0;
    KXCVtxListIndexPSP index(object);

    // A larger palette has no vertex layout: refuse the object's lists before
    // any of them is written.
    bool refused = false;
    // A list can be met in the mesh chain and again through several meshsets; remembering it keeps
    // its error from being repeated.
    std::unordered_set<const KXC_MESH*> checked;
    const auto check = [&](const KXC_MESH* l) {
        if (!checked.insert(l).second || !kxcSkinnedPSP(l) || l->nodeTable.count <= KXC_PSP_MAX_PALETTE) return;
        kxcError(100, "Vertex list \"%s\" has %d matrices in its palette; the PSP blends at most %d.",
                 l->name.c_str(), l->nodeTable.count, KXC_PSP_MAX_PALETTE);
        refused = true;
    };
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) check(l);
    // Meshsets are checked as well, because the list they refer to need not be in the object's
    // mesh chain.
    for (const KXCMeshsetPSP& m : index.meshsets()) check(m.list);
    // The return comes after both loops, so all oversized palettes are reported in one run. The
    // object then gets no pointer list either.
    if (refused) return;

    // Indexed output writes one buffer per vertex list, however many meshsets share it; unindexed
    // output writes one per meshset, with the vertices in strip order.
    if (indexed) {
        for (const KXC_MESH* l = object->meshes.head; l; l = l->next)
            if (l->polygonVertices.count > 0) kxcOutputVertexBufferIdxPSP(chain, object, l, index.ListName(l));
    } else {
        for (const KXCMeshsetPSP& m : index.meshsets())
            if (HasBuffer(m, false)) kxcOutputVertexBufferPSP(chain, object, m);
    }
    for (const KXCMeshsetPSP& m : index.meshsets())
        if (HasNumList(m)) kxcOutputVtxNumListPSP(chain, m);
    // The bone matrix list belongs to the vertex list: written once, shared by its meshsets.
    for (const KXCMeshsetPSP& m : index.meshsets())
        if (m.firstOfList && kxcSkinnedPSP(m.list)) kxcOutputBoneMatrixList(chain, object, m.list);
    // Descriptors follow the arrays whose addresses they hold, and precede the pointer list that
    // names them. Each meshset gets one, although the pointer list refers to just the last of each
    // list.
    for (const KXCMeshsetPSP& m : index.meshsets()) kxcOutputVertexDescPSP(chain, object, m, indexed);

    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", kxcCIdent(object->name));
    // One row per list in chain order, including lists without a meshset, so that a row's position
    // still matches the list's position in the object.
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) kxcOutputVtxListPtrEntryPSP(chain, index, l);
    kxcOutputArrayEnd(chain);
}
