// Board primitive lists of the object chunk: per meshset the strip index,
// length and pointer arrays and the primitive descriptor, then the
// primitive list pointer array; and the board's meshset lists.
#include <algorithm>
#include <string>
#include <vector>

#include "board/kxc_out_board.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Lists and fans go out as strips of the spin the options ask for.
int32_t ListStripType() { return kxcRecordOptions()->stripSpinType == 2 ? 2 : 1; }

void OutputDebugVertex(KXWriter* chain, const KXC_MESH* l, int32_t index) {
    const KXC_POLYVERTEX v = kxcArrayAt(l->polygonVertices, index);
    const KXC_FLOAT3 p = kxcArrayAt(l->positions, v.position);
    kxwPrintText(chain, "\t/* ");
    kxcPrintText(chain, "POS( % #.6fF, % #.6fF, % #.6fF )", {p.x, p.y, p.z});
    if (l->weightsPerVertex >= 1) {
        const int32_t n = std::min(l->weightsPerVertex, 4);
        float w[4] = {};
        int32_t m[4] = {};
        for (int32_t k = 0; k < n && k < v.weightCount; ++k) {
            const KXC_WEIGHT e = kxcArrayAt(l->weights, v.weightStart + k);
            w[k] = e.weight;
            m[k] = e.node;
        }
        kxcPrintText(chain, ", WGT( % #.6fF", {w[0]});
        for (int32_t k = 1; k < n; ++k) kxcPrintText(chain, ", % #.6fF", {w[k]});
        kxwPrintText(chain, " ), MTXIDX( %d", {m[0]});
        for (int32_t k = 1; k < n; ++k) kxwPrintText(chain, ", %d", {m[k]});
        kxwPrintText(chain, " )");
    }
    if (l->attributeFlags & 0x1) {
        const KXC_FLOAT3 nrm = kxcArrayAt(l->normals, v.normal);
        kxcPrintText(chain, ", NRM( % #.6fF, % #.6fF, % #.6fF )", {nrm.x, nrm.y, nrm.z});
    }
    if (l->attributeFlags & 0x8) {
        const KXC_COLOR c = kxcArrayAt(l->diffuse, v.diffuse);
        auto byte = [](float f) { return static_cast<uint32_t>(std::clamp(double(f) * 255.0, 0.0, 255.0)); };
        kxwPrintText(chain, ", COL( % 3u, % 3u, % 3u )", {byte(c.r), byte(c.g), byte(c.b)});
    }
    for (int32_t k = 0; k < std::clamp(l->uvSetCount, 0, 4); ++k) {
        const KXC_FLOAT2 uv = k < v.uvCount ? kxcArrayAt(l->uvs, v.uv[k]) : KXC_FLOAT2{};
        kxcPrintText(chain, ", TEX%d( % #.6fF, % #.6fF )", {k, uv.u, uv.v});
    }
    kxwPrintText(chain, " */\n%s ", {"\t"});
}

// What the board and the PlayStation 3 forms of the primitive lists name differently.
struct PrimForm {
    const char* descType;
    const char* modeName;
    int32_t mode;
    const char* dataTypeName;
    const char* primTypeName;
    bool runtimePointer;  // last field: a null runtime pointer in place of the buffer name
};
constexpr PrimForm kBoard{"KXS_PRIMLIST_GL_DESC", "KXD_PRIMMODE_GL_TRIANGLE_STRIP", 5, "KXD_DATATYPE_GL_UNSIGNED_SHORT",
                          "KXD_PRIMTYPE_GL_PRIMITIVEDESC", false};
constexpr PrimForm kPs3{"KXS_PRIMLIST_PS3_DESC", "KXD_PRIMMODE_PS3_TRIANGLE_STRIP", 6, "KXD_DATATYPE_PS3_UNSIGNED_SHORT",
                        "KXD_PRIMTYPE_PS3_PRIMITIVEDESC", true};

void OutputPrimitiveList(KXWriter* chain, const KXC_TRIGROUP* g, const std::string& name, bool debug,
                         const PrimForm& form) {
    const KXCWrittenStrips strips = kxcWrittenStrips(g, ListStripType());
    const int32_t count = static_cast<int32_t>(strips.lengths.size());
    if (count > 0) {
        kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"Uint16", "kxprimidx_", name});
        kxwPrintText(chain, "{\n");
        const int32_t* index = strips.indices.data();
        for (int32_t k = 0; k < count; ++k) {
            const std::string label = name + "##" + std::to_string(k);
            kxwPrintBinary(chain, "t2", {"kxprimidx_", label});
            kxwPrintText(chain, "\t");
            const int32_t n = strips.lengths[k];
            for (int32_t j = 0; j < n; ++j) {
                const int32_t value = *index++;
                kxwPrint(chain, "s", " %u,", {static_cast<uint32_t>(value) & 0xFFFF});
                if (debug) OutputDebugVertex(chain, g->meshset, value);
                else if ((j + 1) % 16 == 0) kxwPrintText(chain, "\n%s ", {"\t"});
            }
            kxwPrintText(chain, "\n");
        }
        kxcOutputArrayEnd(chain);

        kxcOutputArrayHead(chain, "Sint32", "kxprimcount_", name);
        kxwPrintText(chain, "\t");
        for (int32_t k = 0; k < count; ++k) {
            kxwPrint(chain, "i", " %d,", {strips.lengths[k]});
            if ((k + 1) % 16 == 0) kxwPrintText(chain, "\n%s", {"\t"});
        }
        kxwPrintText(chain, "\n");
        kxcOutputArrayEnd(chain);

        kxcOutputArrayHead(chain, "Uint16 *", "kxprimidxptr_", name);
        int32_t start = 0;
        for (int32_t k = 0; k < count; ++k) {
            const std::string label = name + "##" + std::to_string(k);
            kxwPrintBinary(chain, "P2", {"kxprimidx_", label});
            kxwPrintText(chain, "%s &%s%s[%d],\n", {"\t", "kxprimidx_", name, start});
            start += strips.lengths[k];
        }
        kxcOutputArrayEnd(chain);
    }

    kxcOutputArrayHead(chain, form.descType, "kxprimdesc_", name);
    kxwPrintText(chain, "%s%s(\n", {"\t", "PRIMDESC"});
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "PDESC_MODE", form.modeName, form.mode});
    auto pointer = [&](const char* field, const char* prefix) {
        // An empty meshset has no arrays to point at.
        if (count > 0) kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", field, prefix, name});
        else kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {"\t\t", field, "NULL"});
    };
    pointer("PDESC_P_COUNT", "kxprimcount_");
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "PDESC_DATATYPE", form.dataTypeName, 5123});
    pointer("PDESC_P_INDEX", "kxprimidxptr_");
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "PDESC_N_PRIM", count});
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "PDESC_BUFSIZE", 2 * strips.Total()});
    pointer("PDESC_P_BUF", "kxprimidx_");
    if (form.runtimePointer) kxwPrint(chain, "!g!g!gP0", "%s%s( %s )\n", {"\t\t", "PDESC_P_SBGLIB", "NULL"});
    else kxwPrint(chain, "!g!gi", "%s%s( %u )\n", {"\t\t", "PDESC_BUFNAME", 0});
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

void OutputPrimitiveLists(KXWriter* chain, const KXC_OBJECT* object, const PrimForm& form) {
    const std::vector<const KXC_TRIGROUP*> meshsets = kxcMeshsetsInOrder(object);
    if (meshsets.empty()) return;
    const bool debug = kxcRecordOptions()->debugComment != 0;
    std::vector<std::string> names;
    names.reserve(meshsets.size());
    for (const KXC_TRIGROUP* g : meshsets) names.push_back(kxcCIdent(g->name));
    for (size_t i = 0; i < meshsets.size(); ++i)
        OutputPrimitiveList(chain, meshsets[i], names[i], debug && meshsets[i]->meshset, form);

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", objectName);
    for (const std::string& name : names) {
        kxwPrintText(chain, "%s%s(\n", {"\t", "PRIMLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "PRIM_TYPE", form.primTypeName, 1});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "PRIM_LIST", "kxprimdesc_", name});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

}  // namespace

void kxcOutputPrimitiveListsGL(KXWriter* chain, const KXC_OBJECT* object) { OutputPrimitiveLists(chain, object, kBoard); }
void kxcOutputPrimitiveListsPS3(KXWriter* chain, const KXC_OBJECT* object) { OutputPrimitiveLists(chain, object, kPs3); }

void kxcOutputMeshsetListsGL(KXWriter* chain, const KXC_OBJECT* object) {
    kxcOutputSubObjectListForm(chain, object, KXC_MESHSET_RESERVED);
}
