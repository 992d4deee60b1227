// The item type table: every item type the C interface can create and reach,
// in table order.
#include <iterator>

#include "schema.h"

namespace ZQR_CORE {

// These declarations must repeat the type and namespace of the definitions, such as kUVType beside
// the geometry rows. A name that is declared and used below but defined nowhere fails at link
// time.
extern const zqItemTypeRow kUVType, kVector3Type, kVector4Type, kPolyVertexType, kVertexType, kEnvWeightType,
    kUVLayerType, kPolygonType, kTextureType, kMaterialType, kMaterialClusterType, kTangentSpaceType,
    kTangentSpaceLayerType, kCustomShaderType, kFloatKeyType, kTypicalFloatKeyType, kQuaternionKeyType, kNodeType,
    kModelType, kMotionType, kTRSMotionType, kInstanceType, kBoneType, kPictureType, kTRSMotionLayerType,
    kModelMotionType, kMaterialAnimationType, kTextureAnimationType, kShapeKeyType, kMorphTargetType, kUIDKeyType,
    kTypicalUIDKeyType, kIDKeyType, kItemIDKeyType, kChainRootType, kChainType, kSIBoneType, kEffectorType,
    kCameraMotionType, kLightMotionType, kCameraType, kLightType, kObjectType, kSceneType;

// The entries are not sorted by type number: 0x202000 is followed by 0x5001 and then 0x7000, so a
// binary search on the number would not work. Only addresses are stored, so the table itself needs
// no code to run at startup.
extern const zqItemTypeRow* const zqItemTypeTable[] = {
    &kUVType,           &kVector3Type,           &kVector4Type,         &kPolyVertexType,
    &kVertexType,       &kEnvWeightType,         &kUVLayerType,         &kPolygonType,
    &kTextureType,      &kMaterialType,          &kMaterialClusterType, &kTangentSpaceType,
    &kTangentSpaceLayerType, &kCustomShaderType, &kFloatKeyType,        &kTypicalFloatKeyType,
    &kQuaternionKeyType, &kNodeType,             &kModelType,           &kMotionType,
    &kTRSMotionType,    &kInstanceType,          &kBoneType,            &kPictureType,
    &kTRSMotionLayerType, &kModelMotionType,     &kMaterialAnimationType, &kTextureAnimationType,
    &kShapeKeyType,     &kMorphTargetType,       &kUIDKeyType,          &kTypicalUIDKeyType,
    &kIDKeyType,        &kItemIDKeyType,         &kChainRootType,       &kChainType,
    &kSIBoneType,       &kEffectorType,          &kCameraMotionType,    &kLightMotionType,
    &kCameraType,       &kLightType,             &kObjectType,          &kSceneType,
};
// Compares the number of entries only; it doesn't notice a row listed twice in place of another.
static_assert(std::size(zqItemTypeTable) == 44);
// Exported because code that sees the table as an array of unknown bound can't take its size.
extern const size_t zqItemTypeCount = std::size(zqItemTypeTable);

}  // namespace ZQR_CORE
