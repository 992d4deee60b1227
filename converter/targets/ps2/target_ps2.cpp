// The PlayStation 2 back-end: position formats, material preparation for the
// GS, QM and QMPLUS materials, VU1 vertex buffers, morph target members, its
// own object chunk and the specular light files.
#include "driver/zqc_target.h"
#include "ps2/kxc_out_ps2.h"

namespace {

// The texture library's converter-side code of PlayStation 2 containers.
constexpr int32_t kTextureTargetPs2 = 0;
// The GS draws a material in two passes at most.
constexpr int32_t kPs2Textures = 2;

}  // namespace

const ZQCBackEnd* zqcPs2BackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = nullptr,
        .materials = kxcOutputMaterialListPS2,
        .vertexLists = nullptr,
        .primitiveLists = nullptr,
        .subObjectLists = nullptr,
        .vertexData = nullptr,
        .morphTargetVertices = kxcOutputMorphTargetsPS2,
        .nodeExList = nullptr,
        .prepareObject = nullptr,
        .mapMaterials = nullptr,
        .prepareMaterials = kxcPrepareMaterialsPS2,
        .finishMaterials = kxcFinishMaterialsPS2,
        // Both run while the object is prepared with object output on.
        .setupObjectFormat = kxcChoosePositionFormatPS2,
        .quantizeObject = kxcQuantizePositionsPS2,
        .scanObjects = nullptr,
        .maxTextures = kPs2Textures,
        .outputObject = kxcOutputObjectPS2,
        .outputLight = nullptr,
        .outputLightFile = kxcOutputSpecularLightFilePS2,
        .outputLightFileChunk = kxcOutputSpecularLightChunkPS2,
        .textureTarget = kTextureTargetPs2,
        .textureExtension = ".svr",
    };
    return &backEnd;
}
