// Which keyword rows each item reader keeps for itself (capture slots that
// decide the child blocks), which it passes over, and the name tables of the
// enumeration rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader.h"

constexpr int kZqMaxSlots = 32;
constexpr int kZqMaxPlanRows = 64;

// The plan of an item type's keyword block; built on first use.
ZqBlockPlan& zqFilePlan(int32_t itemType);

// 1 text tag, 2 binary tag, 0 neither (first 14 bytes of a file).
int zqFileRecogniseTag(const void* data, size_t size);

// Which key list reads an animated value of the given data type.
enum ZqKeyListMode : int {
    kZqKeysGeneric = 0,           // NormalKey: FloatKey, TypicalKey: TypicalKey, else none
    kZqKeysUID = 1,               // UIDKey, TypicalUIDKey, else none
    kZqKeysFloatElseTypical = 2,  // NormalKey: FloatKey, anything else: TypicalKey
    kZqKeysTranslation = 3,       // as generic, but another type fails the read
};
// The key list item type; 0 for none, -1 when the data type is refused.
int32_t zqFileKeyListFor(int32_t dataType, int mode);

// Capture slots of the readers.
namespace zqslot {
enum Scene { kSceneObjects = 0, kSceneCameraChanges = 1 };
enum Object {
    kObjNodes = 0, kObjMaterials = 1, kObjPictures = 2, kObjShaders = 3, kObjLayers = 4, kObjClusters = 5, kObjNext = 6
};
enum Node { kNodeType = 0, kNodeItem = 1, kNodeMotion = 2, kNodeChild = 3, kNodeSibling = 4 };
enum ChainRoot { kChains = 0 };
enum Model {
    kModelPolygons = 0, kModelVertices = 1, kModelNormals = 2, kModelPolyNormals = 3, kModelDiffuse = 4,
    kModelSpecular = 5, kModelUVs = 6, kModelTangentSpaces = 7
};
enum Polygon { kPolyVertices = 0 };
enum PolygonVertex { kPvUVLayers = 0, kPvTSpaceLayers = 1 };
enum Vertex { kVertexIndex = 0, kVertexWeights = 1 };
enum Material { kMatTextures = 0, kMatAnimation = 1 };
enum Texture { kTexAnimation = 0 };
enum Motion {
    kMotTRS = 0, kMotUserFloatType = 1, kMotUserFloat = 2, kMotUserUIDType = 3, kMotUserUID = 4,
    kMotDisplayType = 5, kMotDisplay = 6, kMotItemType = 7, kMotItem = 8
};
enum TRSMotion {
    kTrsTranslationType = 0, kTrsTranslation = 3, kTrsRotationType = 6, kTrsRotation = 9, kTrsScaleType = 12,
    kTrsScale = 15, kTrsQuaternion = 18
};
enum TRSMotionLayer { kLayerWeightType = 0, kLayerWeights = 1 };
enum ModelMotion { kMmShapeKeys = 0, kMmMorphTargets = 1 };
enum ShapeKey {
    kSkVertices = 0, kSkNormals = 1, kSkDiffuse = 2, kSkSpecular = 3, kSkUVs = 4, kSkTangentSpaces = 5,
    kMtWeightType = 6, kMtWeights = 7
};
enum MaterialAnimation {
    kMaTransparencyType = 0, kMaTransparency = 1, kMaDiffuseType = 2, kMaDiffuse = 5, kMaSpecularType = 8,
    kMaSpecular = 11, kMaAmbientType = 14, kMaAmbient = 17
};
enum TextureAnimation {
    kTaPictureChanges = 0, kTaUOffsetType = 1, kTaUOffset = 2, kTaVOffsetType = 3, kTaVOffset = 4,
    kTaBlendType = 5, kTaBlend = 6
};
enum CameraMotion {
    kCmTargetType = 0, kCmTarget = 3, kCmRollType = 6, kCmRoll = 7, kCmAngleType = 8, kCmAngle = 9,
    kCmUpTargetType = 10, kCmUpTarget = 13, kCmNearType = 16, kCmNear = 17, kCmFarType = 18, kCmFar = 19
};
enum LightMotion {
    kLmColorType = 0, kLmColor = 4, kLmTargetType = 8, kLmTarget = 11, kLmAngleType = 14, kLmAngle = 16,
    kLmRangeType = 18, kLmRange = 20, kLmNearType = 22, kLmNear = 24, kLmFarType = 26, kLmFar = 28,
    kLmIntensityType = 30, kLmIntensity = 31
};
}  // namespace zqslot
