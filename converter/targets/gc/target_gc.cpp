// The GameCube back-end: fixed-point position formats chosen and snapped
// while the model is converted, "__Kg" material attributes, member vertex
// arrays with descriptors, display lists or strip arrays, materials, morph
// target arrays, the GameCube object record and the specular light files.
#include "driver/zqc_target.h"
#include "gc/kxc_out_gc.h"

namespace {

// The texture library's converter-side code of GameCube containers (.gvr).
constexpr int32_t kTextureTargetGc = 1;
// The texture environment of a material takes eight maps.
constexpr int32_t kGcTextures = 8;

}  // namespace

const ZQCBackEnd* zqcGcBackEnd() {
    static const ZQCBackEnd backEnd{
        .vertexHead = nullptr,
        .materials = kxcOutputGcMaterials,
        .vertexLists = nullptr,
        .primitiveLists = nullptr,
        .subObjectLists = nullptr,
        .vertexData = nullptr,
        .morphTargetVertices = kxcOutputGcMorphTargets,
        .nodeExList = nullptr,
        .prepareObject = nullptr,
        .mapMaterials = kxcMapMaterialsGC,
        .setupObjectFormat = nullptr,
        .quantizeObject = nullptr,
        .choosePositionFormat = kxcChooseGcPositionFormat,
        .snapPositions = kxcSnapGcFixedPoint,
        .scanObjects = nullptr,
        .maxTextures = kGcTextures,
        .outputObject = kxcOutputGcObject,
        .outputLight = nullptr,
        .outputLightFile = kxcOutputGcSpecularLightFile,
        .outputLightFileChunk = kxcOutputGcSpecularLightChunk,
        .textureTarget = kTextureTargetGc,
        .textureExtension = ".gvr",
    };
    return &backEnd;
}
