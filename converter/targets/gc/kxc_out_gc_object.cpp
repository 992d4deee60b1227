// The GameCube object chunk: node list, materials, vertex and primitive
// records, subobjects and the GameCube object record (the common record
// without type, version and bounding box); and the object summary.
#include <string>

#include "driver/zqc_target.h"
#include "gc/kxc_out_gc.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"
#include "records/kxc_out_object.h"

namespace {

// Value of the vertexFormat option that selects the common vertex and strip writers; every other
// value selects the GameCube ones.
constexpr int32_t kVertexFormatCommon = 1;

// Indexed directly by posFormat, so the order of the ten names must follow the format numbers 0 to
// 9, the range kxcOutputGcObjectSummary tests before reading.
const char* const kPositionFormatNames[] = {"FLOAT",     "FIXED16_0",  "FIXED16_2",  "FIXED16_4", "FIXED16_6",
                                            "FIXED16_8", "FIXED16_10", "FIXED16_12", "FIXED16_14", "FIXED16_16"};

// Writes the record that ties the object's arrays together. Each list pointer is written as
// present only when its count is above zero, and its label is a fixed prefix plus the object's
// identifier. The prefixes must therefore equal those used where the lists are written, such as
// kxprimlistptrlist_ in kxcOutputGcPrimitiveLists.
void OutputObjectRecord(KXWriter* chain, const KXC_OBJECT* object) {
    const std::string name = kxcCIdent(object->name);
    const int32_t primLists = kxcCountPrimitiveLists(object);
    kxcOutputArrayHead(chain, "KXS_OBJECT", "kxobj_", name, true);
    kxwPrintText(chain, "%s%s(\n", {"\t", "OBJECT"});
    kxcOutputFloat3Field(chain, "OBJ_CENTER", object->centre, ",\n");
    kxcOutputFloatField(chain, "OBJ_RADIUS", object->radius, ",\n");
    kxcOutputIntField(chain, "OBJ_N_MAT", object->materials.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_MATPTR_LIST", "kxmatptrlist_", name, object->materials.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_VTXLIST", object->meshes.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_VTXLISTPTR_LIST", "kxvtxlistptrlist_", name, object->meshes.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_PRIMLIST", primLists, ",\n");
    kxcOutputPointerField(chain, "OBJ_PRIMLISTPTR_LIST", "kxprimlistptrlist_", name, primLists > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_NODE", object->nodes.count, ",\n");
    kxcOutputIntField(chain, "OBJ_MAXNODEDEPTH", object->maxNodeDepth, ",\n");
    kxcOutputPointerField(chain, "OBJ_NODELIST", "kxnodelist_", name, object->nodes.count > 0, ",\n");
    kxcOutputIntField(chain, "OBJ_N_MTXPAL", object->matrixCount, ",\n");
    kxcOutputIntField(chain, "OBJ_N_SUBOBJ", object->subObjects.count, ",\n");
    kxcOutputPointerField(chain, "OBJ_SUBOBJ_LIST", "kxsubobjlist_", name, object->subObjects.count > 0, ",\n");
    // The last field passes an empty ending instead of a comma, because the next call prints the
    // line break and the closing bracket.
    kxcOutputIntField(chain, "OBJ_N_TEX", object->pictures.count, "");
    kxwPrintText(chain, "\n%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
}

}  // namespace

void kxcOutputGcObjectSummary(const KXC_OBJECT* object) {
    kxcPrintObjectSummary(object);
    const int32_t f = object->posFormat;
    kxcPrintLog("Vertex Positon Format : %s\n", f >= 0 && f <= 9 ? kPositionFormatNames[f] : "");
}

int kxcOutputGcObject(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* options) {
    // Null options fall back to the record options. Here they decide only between the common and
    // the GameCube writers; the GameCube list writers fetch kxcRecordOptions() themselves.
    const KXRConvertOptions* o = options ? options : kxcRecordOptions();
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    const bool platform = o->vertexFormat != kVertexFormatCommon;
    kxcOutputGcObjectSummary(object);

    // An object with both flags set is written as a node tree, since that flag is tested first.
    uint32_t kind = KXC_DATA_OBJECT;
    if (object->flags & ZQC_OBJECT_NODE_TREE_ONLY) kind = KXC_DATA_NODETREEOBJECT;
    else if (object->flags & ZQC_OBJECT_MESH_ONLY) kind = KXC_DATA_MESHOBJECT;
    kxwBeginChunk(chain, zqcTargetChunkId(kind), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* OBJECT START */\n\n");
    if (object->nodes.count) kxcOutputNodeList(chain, object);
    if (object->materials.count && back && back->materials) back->materials(chain, object);
    if (object->meshes.count) {
        if (platform) kxcOutputGcVertexLists(chain, object);
        else kxcOutputCommonVtxDesc(chain, object);
    }
    // This choice must match the one made for the vertex lists above, because the strips hold
    // indices into the arrays written there.
    if (kxcCountPrimitiveLists(object)) {
        if (platform) kxcOutputGcPrimitiveLists(chain, object);
        else kxcOutputCommonStripList(chain, object);
    }
    if (object->subObjects.count) kxcOutputSubObjectList(chain, object);
    // The record comes last because it names the arrays written by the steps above.
    OutputObjectRecord(chain, object);
    kxwPrintText(chain, "/* OBJECT END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
