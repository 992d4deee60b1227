// PlayStation 2 morph target members: per meshset and target the member
// arrays in the strips' vertex order (as the VU stream holds the vertices)
// and their descriptor, then per morph target of the object its list over
// the vertex lists.
#include <string>

#include "kxwriter.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_vertex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

using namespace ps2vtx;

namespace {

enum Member { kPos, kNrm, kCol, kTex };

struct Form {
    const char* group;
    const char* typeField;
    const char* pointerField;
    const char* prefix;
};

const Form kForms[5] = {
    {"MTVTX_POSITION", "MTVTX_POS_TYPE", "MTVTX_POS_PTR", "kxvertex_morph_ps2_pos_"},
    {"MTVTX_NORMAL", "MTVTX_NRM_TYPE", "MTVTX_NRM_PTR", "kxvertex_morph_ps2_nrm_"},
    {"MTVTX_COLOR", "MTVTX_COL_TYPE", "MTVTX_COL_PTR", "kxvertex_morph_ps2_col_"},
    {"MTVTX_TEXTURE", "MTVTX_TEX_TYPE", "MTVTX_TEX_PTR", "kxvertex_morph_ps2_uv_"},
    {"MTVTX_WEIGHT", "MTVTX_WGT_TYPE", "MTVTX_WGT_PTR", nullptr},
};

constexpr int32_t kDifference = 1;

int32_t StripVertices(const KXC_TRIGROUP* group) {
    int32_t n = 0;
    for (int32_t s = 0; s < group->strips.count; ++s) n += kxcStripLength(group->strips.items[s]);
    return n;
}

// One test decides both the array and the descriptor's pointer, so no
// pointer names an array that was left out: without vertex colours in the
// output there is no colour member either.
bool Present(const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, Member member, const KXRConvertOptions* o) {
    if (StripVertices(m.group) <= 0) return false;  // an empty C array would not compile
    switch (member) {
        case kPos: return (t.presence & 0x1) && m.list->positions.count > 0;
        case kNrm: return (t.presence & 0x2) && HasNormals(m.list);
        case kCol: return (t.presence & 0x10) && o->outputVtxColor != 0 && HasColors(m.list);
        case kTex: return (t.presence & 0x40) && UvSets(m.list) > 0;
    }
    return false;
}

KXCEnumName MemberType(Member member, bool present, const KXRConvertOptions* o) {
    switch (member) {
        case kPos:
            if (!present) return {0, "KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_NULL"};
            return o->morphVtxPosFormat == kDifference ? KXCEnumName{2, "KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_F32_DIFF"}
                                                       : KXCEnumName{1, "KXD_VTXMEMBER_PS2_MORPH_TARGET_POS_F32"};
        case kNrm:
            if (!present) return {0, "KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_NULL"};
            return o->morphVtxNrmFormat == kDifference ? KXCEnumName{32, "KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_F32_DIFF"}
                                                       : KXCEnumName{16, "KXD_VTXMEMBER_PS2_MORPH_TARGET_NRM_F32"};
        case kCol:
            return present ? KXCEnumName{512, "KXD_VTXMEMBER_PS2_MORPH_TARGET_COL_P32"}
                           : KXCEnumName{0, "KXD_VTXMEMBER_PS2_MORPH_TARGET_COL_NULL"};
        case kTex:
            return present ? KXCEnumName{8192, "KXD_VTXMEMBER_PS2_MORPH_TARGET_TEX_F32_DIFF"}
                           : KXCEnumName{0, "KXD_VTXMEMBER_PS2_MORPH_TARGET_TEX_NULL"};
    }
    return {0, nullptr};
}

// Calls `row` with every vertex of the meshset's strips, a blank line after each strip.
template <class Row>
void ForEachVertex(KXWriter* chain, const KXCMeshsetPSP& m, Row row) {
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
    kxwPrint(chain, "!gT3!g", "%s %s%s%s[] %s =\n", {type, kForms[member].prefix, m.name, target, "ALIGN16"});
    kxwPrintText(chain, "{\n");
}

void OutputVectors(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                   Member member, const KXRConvertOptions* o) {
    const bool positions = member == kPos;
    const bool diff = (positions ? o->morphVtxPosFormat : o->morphVtxNrmFormat) == kDifference;
    const char* type = positions ? (diff ? "KXS_VTXMEMBERTYPE_PS2_POS_F32_DIFF" : "KXS_VTXMEMBERTYPE_PS2_POS_F32")
                                 : (diff ? "KXS_VTXMEMBERTYPE_PS2_NRM_F32_DIFF" : "KXS_VTXMEMBERTYPE_PS2_NRM_F32");
    const char* macro = positions ? (diff ? "MT_POS_F32_D" : "MT_POS_F32") : (diff ? "MT_NRM_F32_D" : "MT_NRM_F32");
    const KXC_ARRAY<KXC_FLOAT3>& base = positions ? m.list->positions : m.list->normals;
    const KXC_ARRAY<KXC_FLOAT3>& moved = positions ? t.positions : t.normals;
    OutputMemberHead(chain, type, member, m, target);
    ForEachVertex(chain, m, [&](const KXC_POLYVERTEX& v) {
        const int32_t i = positions ? v.position : v.normal;
        KXC_FLOAT3 p = kxcArrayAt(moved, i);
        if (diff) {
            const KXC_FLOAT3 b = kxcArrayAt(base, i);
            p = {p.x - b.x, p.y - b.y, p.z - b.z};
        }
        kxcPrint(chain, "!g!gffff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n",
                 {T1, macro, p.x, p.y, p.z, diff ? 0.0 : 1.0});
    });
    kxcOutputArrayEnd(chain);
}

void OutputColors(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                  const KXRConvertOptions* o) {
    OutputMemberHead(chain, "KXS_VTXMEMBERTYPE_PS2_COL_P32", kCol, m, target);
    const bool qmplus = o->objectFormat == KXC_PS2_OBJECT_FORMAT_QMPLUS;
    ForEachVertex(chain, m, [&](const KXC_POLYVERTEX& v) {
        const KXC_COLOR c = kxcArrayAt(t.diffuse, v.diffuse);
        // As the vertex buffers scale them: GS colours of textured vertices are halved.
        const double scale = qmplus || v.uvCount > 0 ? 128 : 255;
        const auto q = [](double x) { return kxcTruncMaskPSP(x, 0xFF); };
        kxwPrint(chain, "!g!gcccc", "%s%s( %d , %d , %d , %d ),\n",
                 {T1, "MT_COL_P32", q(c.r * scale), q(c.g * scale), q(c.b * scale), q(c.a * 128.0)});
    });
    kxcOutputArrayEnd(chain);
}

void OutputUvs(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target) {
    OutputMemberHead(chain, "KXS_VTXMEMBERTYPE_PS2_TEX_F32_DIFF", kTex, m, target);
    ForEachVertex(chain, m, [&](const KXC_POLYVERTEX& v) {
        const int32_t i = v.uvCount > 0 ? v.uv[0] : -1;
        const KXC_FLOAT2 a = kxcArrayAt(t.uvs, i), b = kxcArrayAt(m.list->uvs, i);
        kxcPrint(chain, "!g!gff", "%s%s( % #.6fF,% #.6fF ),\n", {T1, "MT_ST2_F32_D", a.u - b.u, a.v - b.v});
    });
    kxcOutputArrayEnd(chain);
}

void OutputDescriptor(KXWriter* chain, const KXCMeshsetPSP& m, const KXC_MORPHTARGET& t, const std::string& target,
                      const KXRConvertOptions* o) {
    kxwPrint(chain, "!gT3", "%s %s%s%s[] =\n",
             {"KXS_VTXLIST_PS2_DESC_MORPH_TARGET", "kxmorphtgtdesc_", m.name, target});
    kxwPrintText(chain, "{\n");
    kxwPrintText(chain, "%s%s(\n", {T1, "MTVTX_DESC"});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {T2, "MTVTX_STP_NUM", m.group->strips.count});
    for (int32_t member = 0; member < 5; ++member) {
        const Form& f = kForms[member];
        if (member > 0) kxwPrintText(chain, "%s),\n", {T2});
        kxwPrintText(chain, "%s%s(\n", {T2, f.group});
        const bool present = member < 4 && Present(m, t, Member(member), o);
        const KXCEnumName type = member < 4 ? MemberType(Member(member), present, o)
                                            : KXCEnumName{0, "KXD_VTXMEMBER_PS2_MORPH_TARGET_WEIGHT_NULL"};
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {T3, f.typeField, type.name, type.value});
        if (present) kxwPrint(chain, "!g!gP3", "%s%s( %s%s%s )\n", {T3, f.pointerField, f.prefix, m.name, target});
        else kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {T3, f.pointerField, "NULL"});
    }
    kxwPrintText(chain, "%s)\n", {T2});
    kxwPrintText(chain, "%s)\n", {T1});
    kxcOutputArrayEnd(chain);
}

const KXC_MORPHTARGET* TargetOf(const KXC_MESH* l, uint32_t id) {
    for (int32_t k = 0; k < l->morphTargets.count; ++k)
        if (l->morphTargets.items[k].id == id) return &l->morphTargets.items[k];
    return nullptr;
}

}  // namespace

void kxcOutputMorphTargetsPS2(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    KXCVtxListIndexPSP index(object);

    for (const KXCMeshsetPSP& m : index.meshsets())
        for (int32_t k = 0; k < m.list->morphTargets.count; ++k) {
            const KXC_MORPHTARGET& t = m.list->morphTargets.items[k];
            const std::string target = kxcCIdent(t.name);
            if (Present(m, t, kPos, o)) OutputVectors(chain, m, t, target, kPos, o);
            if (Present(m, t, kNrm, o)) OutputVectors(chain, m, t, target, kNrm, o);
            if (Present(m, t, kCol, o)) OutputColors(chain, m, t, target, o);
            if (Present(m, t, kTex, o)) OutputUvs(chain, m, t, target);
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
            kxwPrintText(chain, "%s%s(\n", {T1, "MTGT"});
            if (last) {
                kxwPrint(chain, "!g!gi", "%s%s( KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET ),\n", {T2, "MTGTTYPE", 16});
                const std::string target = kxcCIdent(t->name);
                kxwPrint(chain, "!g!gP3", "%s%s( %s%s%s )\n", {T2, "VTXLIST", "kxmorphtgtdesc_", last->name, target});
            } else {
                kxwPrint(chain, "!g!gi", "%s%s( KXD_VTXTYPE_PS2_VTXDESC_MORPH_TARGET_NULL ),\n", {T2, "MTGTTYPE", 48});
                kxwPrint(chain, "!g!gP0", "%s%s( %s )\n", {T2, "VTXLIST", "NULL"});
            }
            kxwPrintText(chain, "%s),\n", {T1});
        }
        kxcOutputArrayEnd(chain);
    }
}
