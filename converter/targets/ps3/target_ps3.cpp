// The PlayStation 3 back-end: interleaved vertex lists around the object
// record, the board's primitive, meshset, morph and material writers in the
// PlayStation 3 form; textures as DDS files.
#include "board/kxc_out_board.h"
#include "driver/zqc_target.h"
#include "ps3/kxc_out_ps3.h"

namespace {

// Descriptors before the primitive lists, the interleaved arrays after the object record.
void VertexLists(KXWriter* chain, const KXC_OBJECT* object) { kxcOutputVertexListsPS3(chain, object, 1); }
void VertexData(KXWriter* chain, const KXC_OBJECT* object) { kxcOutputVertexListsPS3(chain, object, 2); }

// The PlayStation 3 texture pages offer the Direct3D pixel formats: DDS files.
constexpr int32_t kTextureTargetDds = 6;

}  // namespace

const ZQCBackEnd* zqcPs3BackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = nullptr,
        .materials = kxcOutputMaterialsPS3,
        .vertexLists = VertexLists,
        .primitiveLists = kxcOutputPrimitiveListsPS3,
        .subObjectLists = kxcOutputMeshsetListsGL,
        .vertexData = VertexData,
        .morphTargetVertices = kxcOutputMorphTargetArraysPS3,
        .nodeExList = nullptr,
        .prepareObject = nullptr,
        .mapMaterials = kxcMapMaterialsPS3,
        .prepareMaterials = nullptr,
        .finishMaterials = nullptr,
        .setupObjectFormat = nullptr,
        .quantizeObject = nullptr,
        .scanObjects = nullptr,
        .maxTextures = 0,
        .outputLight = nullptr,
        .outputLightFile = nullptr,
        .textureTarget = kTextureTargetDds,
        .textureExtension = ".dds",
    };
    return &backEnd;
}
