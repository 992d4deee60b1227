// The Torveline board back-end: OpenGL vertex arrays, index arrays, meshset
// lists, morph target arrays and materials; textures as DDS files.
#include "board/kxc_out_board.h"
#include "driver/zqc_target.h"

namespace {

// The board's texture pages offer the Direct3D pixel formats: DDS files.
constexpr int32_t kTextureTargetDds = 6;

}  // namespace

const ZQCBackEnd* zqcBoardBackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = nullptr,
        .materials = kxcOutputMaterialsGL,
        .vertexLists = kxcOutputVertexListsGL,
        .primitiveLists = kxcOutputPrimitiveListsGL,
        .subObjectLists = kxcOutputMeshsetListsGL,
        .vertexData = nullptr,
        .morphTargetVertices = kxcOutputMorphTargetArraysGL,
        .nodeExList = nullptr,
        .prepareObject = nullptr,
        .mapMaterials = kxcMapMaterialsGL,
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
