// PSP morph target members: per meshset and target the member arrays (in
// the order of the meshset's vertex buffer) and their descriptor, then per
// morph target of the object its list over the vertex lists.
#include <string>

#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

enum Member { kPos, kNrm, kCol, kTex };

struct Form {
    const char* group;
    const char* typeField;
    const char* pointerField;
    const char* prefix;
};

const Form kForms[5] = {
    {"MTVTX_POSITION", "MTVTX_POS_TYPE", "MTVTX_POS_PTR", "kxvertex_morph_psp_pos_"},
    {"MTVTX_NORMAL", "MTVTX_NRM_TYPE", "MTVTX_NRM_PTR", "kxvertex_morph_psp_nrm_"},
    {"MTVTX_COLOR", "MTVTX_COL_TYPE", "MTVTX_COL_PTR", "kxvertex_morph_psp_col_"},
    {"MTVTX_TEXTURE", "MTVTX_TEX_TYPE", "MTVTX_TEX_PTR", "kxvertex_morph_psp_uv_"},
    {"MTVTX_WEIGHT", "MTVTX_WGT_TYPE", "MTVTX_WGT_PTR", nullptr},
};

constexpr KXC_POLYVERTEX kNoVertex{-1, -1, -1, -1, -1, -1, 0, {-1, -1, -1, -1}, 0, 0};

const KXC_POLYVERTEX& VertexAt(const KXC_MESH* l, int32_t i) {
    return i >= 0 && i < l->polygonVertices.count ? l->polygonVertices.items[i] : kNoVertex;
}

// One test decides both the array and the descriptor's pointer, so no
// pointer names an array that was left out. Without vertex colours in the
// output there is no colour member either.
bool Present(const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, Member member, const KXRConvertOptions* o) {
    if (kxcMeshsetVertexCountPSP(m.group, o->indexFormat != 0) <= 0) return false;
    switch (member) {
        case kPos: return (t.presence & 0x1) && m.list->positions.count > 0;
        case kNrm: return (t.presence & 0x2) && (m.list->attributeFlags & 0x1);
        case kCol: return (t.presence & 0x10) && o->outputVtxColor != 0 && (m.list->attributeFlags & 0x8);
        case kTex: return (t.presence & 0x40) && m.list->uvSetCount > 0;
    }
    return false;
}

// The descriptor's member type; the NULL type for an absent member.
KXCEnumName MemberType(Member member, bool present, const KXRConvertOptions* o) {
    switch (member) {
        case kPos:
            if (!present) return {0, "KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_NULL"};
            return o->morphVtxPosFormat == 1 ? KXCEnumName{2, "KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_F32_DIFF"}
                                             : KXCEnumName{1, "KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_F32"};
        case kNrm:
            if (!present) return {0, "KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_NULL"};
            return o->morphVtxNrmFormat == 1 ? KXCEnumName{32, "KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_F32_DIFF"}
                                             : KXCEnumName{16, "KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_F32"};
        case kCol:
            return present ? KXCEnumName{512, "KXD_VTXMEMBER_PSP_MORPH_TARGET_COL_P32"}
                           : KXCEnumName{0, "KXD_VTXMEMBER_PSP_MORPH_TARGET_COL_NULL"};
        case kTex:
            return present ? KXCEnumName{8192, "KXD_VTXMEMBER_PSP_MORPH_TARGET_TEX_F32_DIFF"}
                           : KXCEnumName{0, "KXD_VTXMEMBER_PSP_MORPH_TARGET_TEX_NULL"};
    }
    return {0, nullptr};
}

// Calls `row` with every vertex of the meshset's buffer, in buffer order.
template <class Row>
void ForEachVertex(KXWriter* chain, const KXCMeshsetPSP& m, bool indexed, Row row) {
    if (indexed) {
        for (int32_t i = 0; i < m.list->polygonVertices.count; ++i) row(m.list->polygonVertices.items[i]);
        return;
    }
    for (int32_t s = 0; s < m.group->strips.count; ++s) {
        const KXC_STRIP& strip = m.group->strips.items[s];
        const int32_t n = kxcStripLength(strip);
        for (int32_t k = 0; k < n; ++k) row(VertexAt(m.list, strip.indices[k]));
        kxwPrintText(chain, "\n");
    }
}

void OutputMemberHead(KXWriter* chain, const char* type, Member member, const KXCMeshsetPSP& m,
                      const std::string& target) {
    kxwPrintBinary(chain, "A16");
    kxwPrint(chain, "!gT3", "%s %s%s%s[] %s =\n", {type, kForms[member].prefix, m.name, target, "ALIGN16"});
    kxwPrintText(chain, "{\n");
}

void OutputVector(KXWriter* chain, const char* macro, const KXC_FLOAT3& v, float w) {
    kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {"\t", macro, v.x, v.y, v.z, w});
}

// Absolute or difference rows of positions or normals.
void OutputVectors(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                   const KXC_OBJECT* object, Member member, const KXRConvertOptions* o) {
    const bool indexed = o->indexFormat != 0;
    const bool positions = member == kPos;
    const bool diff = (positions ? o->morphVtxPosFormat : o->morphVtxNrmFormat) == 1;
    const char* type = positions ? (diff ? "KXS_VTXMEMBERTYPE_PSP_POS_F32_DIFF" : "KXS_VTXMEMBERTYPE_PSP_POS_F32")
                                 : (diff ? "KXS_VTXMEMBERTYPE_PSP_NRM_F32_DIFF" : "KXS_VTXMEMBERTYPE_PSP_NRM_F32");
    const char* macro = positions ? (diff ? "MT_POS_F32_D" : "MT_POS_F32") : (diff ? "MT_NRM_F32_D" : "MT_NRM_F32");
    const KXC_ARRAY<KXC_FLOAT3>& base = positions ? m.list->positions : m.list->normals;
    const KXC_ARRAY<KXC_FLOAT3>& moved = positions ? t.positions : t.normals;
    // The strip buffer stores scaled positions; its members follow it. The
    // index form keeps object units.
    KXC_FLOAT3 scale{1, 1, 1};
    if (positions && !indexed && object->posFormat == KXC_PSP_POS_SINT16_SCALED)
        scale = object->use3AxisScale ? object->posScale3
                                      : KXC_FLOAT3{object->posScale, object->posScale, object->posScale};
    OutputMemberHead(chain, type, member, m, target);
    ForEachVertex(chain, m, indexed, [&](const KXC_POLYVERTEX& v) {
        const int32_t i = positions ? v.position : v.normal;
        KXC_FLOAT3 p = kxcArrayAt(moved, i);
        if (diff) {
            const KXC_FLOAT3 b = kxcArrayAt(base, i);
            p = {p.x - b.x, p.y - b.y, p.z - b.z};
        }
        OutputVector(chain, macro, {p.x / scale.x, p.y / scale.y, p.z / scale.z}, diff ? 0.0f : 1.0f);
    });
    kxcOutputArrayEnd(chain);
}

void OutputColors(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                  bool indexed) {
    OutputMemberHead(chain, "KXS_VTXMEMBERTYPE_PSP_COL_P32", kCol, m, target);
    ForEachVertex(chain, m, indexed, [&](const KXC_POLYVERTEX& v) {
        const KXC_COLOR c = kxcArrayAt(t.diffuse, v.diffuse);
        const auto q = [](float x) { return kxcTruncMaskPSP(double(x) * 255, 0xFF); };
        kxwPrint(chain, "!g!gcccc", "%s%s( %d , %d , %d , %d ),\n", {"\t", "MT_COL_P32", q(c.r), q(c.g), q(c.b), q(c.a)});
    });
    kxcOutputArrayEnd(chain);
}

void OutputUvs(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
               const KXC_OBJECT* object, bool indexed) {
    const bool scaled = object->uvFormat == KXC_PSP_UV_UINT8_SCALED || object->uvFormat == KXC_PSP_UV_UINT16_SCALED;
    const KXC_FLOAT2 scale = scaled ? object->uvScale : KXC_FLOAT2{1, 1};
    OutputMemberHead(chain, "KXS_VTXMEMBERTYPE_PSP_TEX_F32_DIFF", kTex, m, target);
    ForEachVertex(chain, m, indexed, [&](const KXC_POLYVERTEX& v) {
        const int32_t i = v.uvCount > 0 ? v.uv[0] : -1;
        const KXC_FLOAT2 a = kxcArrayAt(t.uvs, i), b = kxcArrayAt(m.list->uvs, i);
        kxcPrint(chain, "!g!gff", "%s%s( % #.6fF,% #.6fF ),\n",
                 {"\t", "MT_ST2_F32_D", (a.u - b.u) / scale.u, (a.v - b.v) / scale.v});
    });
    kxcOutputArrayEnd(chain);
}

void OutputDescriptor(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                      const KXRConvertOptions* o) {
    kxwPrint(chain, "!gT3", "%s %s%s%s[] =\n", {"KXS_VTXLIST_PSP_VTXDESC_MORPH_TARGET", "kxmorphtgtdesc_", m.name, target});
    kxwPrintText(chain, "{\n");
    kxwPrintText(chain, "%s%s(\n", {"\t", "MTVTX_DESC"});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "MTVTX_STP_NUM", m.group->strips.count});
    for (int32_t member = 0; member < 5; ++member) {
        const Form& f = kForms[member];
        if (member > 0) kxwPrintText(chain, "%s),\n", {"\t\t"});
        kxwPrintText(chain, "%s%s(\n", {"\t\t", f.group});
        const bool present = member < 4 && Present(m, t, Member(member), o);
        const KXCEnumName type =
            member < 4 ? MemberType(Member(member), present, o) : KXCEnumName{0, "KXD_VTXMEMBER_PSP_MORPH_TARGET_WEIGHT_NULL"};
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t\t", f.typeField, type.name, type.value});
        if (present) kxwPrint(chain, "!g!gP3", "%s%s( %s%s%s )\n", {"\t\t\t", f.pointerField, f.prefix, m.name, target});
        else kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {"\t\t\t", f.pointerField, "NULL"});
    }
    kxwPrintText(chain, "%s)\n", {"\t\t"});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

const KXC_MORPHTARGET* TargetOf(const KXC_MESH* l, uint32_t id) {
    for (int32_t k = 0; k < l->morphTargets.count; ++k)
        if (l->morphTargets.items[k].id == id) return &l->morphTargets.items[k];
    return nullptr;
}

}  // namespace

void kxcOutputMorphTargetPSP(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const bool indexed = o->indexFormat != 0;
    KXCVtxListIndexPSP index(object);

    for (const KXCMeshsetPSP& m : index.meshsets())
        for (int32_t k = 0; k < m.list->morphTargets.count; ++k) {
            const KXC_MORPHTARGET& t = m.list->morphTargets.items[k];
            const std::string target = kxcCIdent(t.name);
            if (Present(m, t, kPos, o)) OutputVectors(chain, m, t, target, object, kPos, o);
            if (Present(m, t, kNrm, o)) OutputVectors(chain, m, t, target, object, kNrm, o);
            if (Present(m, t, kCol, o)) OutputColors(chain, m, t, target, indexed);
            if (Present(m, t, kTex, o)) OutputUvs(chain, m, t, target, object, indexed);
        }
    for (const KXCMeshsetPSP& m : index.meshsets())
        for (int32_t k = 0; k < m.list->morphTargets.count; ++k) {
            const KXC_MORPHTARGET& t = m.list->morphTargets.items[k];
            OutputDescriptor(chain, m, t, kxcCIdent(t.name), o);
        }

    if (!object->morph.names) return;
    for (int32_t i = 0; i < object->morph.nameCount; ++i) {
        kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxmorphtgtptr_", kxcCIdent(object->morph.names[i]));
        for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
            const KXC_MORPHTARGET* t = TargetOf(l, uint32_t(i));
            // A list that no meshset draws has no descriptor to point to.
            const KXCMeshsetPSP* last = t ? index.Last(l) : nullptr;
            kxwPrintText(chain, "%s%s(\n", {"\t", "MTGT"});
            if (last) {
                kxwPrint(chain, "!g!gi", "%s%s( KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET ),\n", {"\t\t", "MTGTTYPE", 16});
                const std::string target = kxcCIdent(t->name);
                kxwPrint(chain, "!g!gP3", "%s%s( %s%s%s )\n", {"\t\t", "VTXLIST", "kxmorphtgtdesc_", last->name, target});
            } else {
                kxwPrint(chain, "!g!gi", "%s%s( KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET_NULL ),\n", {"\t\t", "MTGTTYPE", 32});
                kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {"\t\t", "VTXLIST", "NULL"});
            }
            kxwPrintText(chain, "%s),\n", {"\t"});
        }
        kxcOutputArrayEnd(chain);
    }
}
