// The member schema of every element class beyond the vectors and keys: one
// descriptor row per member, laid out in row order, and the class infos in
// registration order.
#pragma once

#include <cstdint>

#include "registry.h"
#include "value_elements.h"

namespace ZQR_CORE {

extern ClassInfo zqCustomShaderInfo;
extern ClassInfo zqEnvWeightInfo;
extern ClassInfo zqFreeformCurveInfo;
extern ClassInfo zqFreeformCurveCPInfo;
extern ClassInfo zqMaterialInfo;
extern ClassInfo zqMaterialClusterInfo;
extern ClassInfo zqMorphTargetInfo;
extern ClassInfo zqNodeInfo;
extern ClassInfo zqNURBSCurveInfo;
extern ClassInfo zqNURBSCurveCPInfo;
extern ClassInfo zqNURBSCurveKnotInfo;
extern ClassInfo zqObjectInfo;
extern ClassInfo zqPictureInfo;
extern ClassInfo zqShapeKeyInfo;
extern ClassInfo zqSI_ChainInfo;
extern ClassInfo zqTangentSpaceInfo;
extern ClassInfo zqTangentSpaceLayerInfo;
extern ClassInfo zqTexCoordInfo;
extern ClassInfo zqTextureInfo;
extern ClassInfo zqTRSMotionInfo;
extern ClassInfo zqTRSMotionLayerInfo;
extern ClassInfo zqUserDataInfo;
extern ClassInfo zqUVLayerInfo;
extern ClassInfo zqVertexColorInfo;
extern ClassInfo zqVertexColorLayerInfo;
extern ClassInfo zqXSI_ChainInfo;
extern ClassInfo zqUserMemberInfo;
extern ClassInfo zqUIDKeyInfo;
extern ClassInfo zqTypicalUIDKeyInfo;
extern ClassInfo zqIDKeyInfo;
extern ClassInfo zqFCurveInfo;
extern ClassInfo zqAnimControlInfo;
extern ClassInfo zqCurveInfo;
extern ClassInfo zqSI_EffectorInfo;
extern ClassInfo zqXSI_EffectorInfo;
extern ClassInfo zqXSI_BoneInfo;
extern ClassInfo zqSI_BoneInfo;
extern ClassInfo zqXSI_ChainRootInfo;
extern ClassInfo zqSI_ChainRootInfo;
extern ClassInfo zqLightMotionInfo;
extern ClassInfo zqCameraMotionInfo;
extern ClassInfo zqTextureAnimationInfo;
extern ClassInfo zqMaterialAnimationInfo;
extern ClassInfo zqModelMotionInfo;
extern ClassInfo zqCubeMapPictureInfo;
extern ClassInfo zqMotionInfo;
extern ClassInfo zqLightInfo;
extern ClassInfo zqBoneInfo;
extern ClassInfo zqCameraInfo;
extern ClassInfo zqInstanceInfo;
extern ClassInfo zqVertexInfo;
extern ClassInfo zqPolygonInfo;
extern ClassInfo zqPolyVertexInfo;
extern ClassInfo zqCylinderInfo;
extern ClassInfo zqCapsuleInfo;
extern ClassInfo zqBoxInfo;
extern ClassInfo zqSphereInfo;
extern ClassInfo zqModelInfo;
extern ClassInfo zqSceneInfo;

// Every class info in registration order.
ClassInfo* const* RegisteredClasses(int32_t* count);

// The dynamic value of a user member, fixed when its type is set.
inline constexpr int32_t kDynamicValue = 0;

}  // namespace ZQR_CORE
