// Numbers and names of the host's object model: class ids, type names,
// value types, enumerations. Kept in one place so the fixture reader, the
// object model and plug-ins agree.
#pragma once

#define KXXSI_API __attribute__((visibility("default")))

// Entry points of a plug-in: C names, exported.
#define XSIPLUGINCALLBACK extern "C" __attribute__((visibility("default")))

namespace XSI {

// Class ids (CRef::GetClassID). Only the numbers plug-ins compare against
// are fixed; the rest just have to differ.
enum siClassID {
  siUnknownClassID = 0,
  siNurbsSurfaceMeshID = 23,
  siPolygonMeshID = 25,
  siParameterID = 44,
  siShaderID = 52,
  siEnvelopeID = 54,
  siClusterPropertyID = 58,
  siCustomPropertyID = 61,
  siMaterialID = 64,
  siX3DObjectID = 72,
  siChainRootID = 76,
  siChainBoneID = 77,
  siChainEffectorID = 78,
  siCameraID = 80,
  siLightID = 81,
  siSIObjectID = 100,
  siModelID = 101,
  siNullID = 102,
  siPropertyID = 103,
  siProxyParameterID = 105,
  siKinematicsID = 106,
  siKinematicStateID = 107,
  siStaticKinematicStateID = 108,
  siConstraintID = 109,
  siFCurveID = 110,
  siFCurveKeyID = 111,
  siPrimitiveID = 112,
  siProjectID = 115,
  siTextureID = 116,  // a shader that reads an image
  siGroupID = 117,
  siJointID = 118,
  siCommandID = 119,
  siMenuID = 120,
  siMenuItemID = 121,
  siContextID = 122,
  siPluginRegistrarID = 123,
  siApplicationID = 124,
  siSceneID = 125,
  siConnectionPointID = 127,  // where a shader plugs into a parameter
  siClusterID = 130,
  siOperatorID = 131,
  siPortID = 132,
  siMixerID = 133,
  siTrackID = 134,
  siClipID = 135,
  siClipContainerID = 136,  // a compound clip
  siActionSourceID = 137,
  siAnimationSourceItemID = 138,
  siImageClipID = 139,
  siTextureLayerID = 140,
  siTextureLayerPortID = 141,
};

// Type names (SIObject::GetType). The fixture's "type" takes these texts.
inline constexpr const wchar_t* siNullPrimType = L"null";
inline constexpr const wchar_t* siPolyMeshType = L"polymsh";
inline constexpr const wchar_t* siModelType = L"#model";
inline constexpr const wchar_t* siCameraPrimType = L"camera";
inline constexpr const wchar_t* siLightPrimType = L"light";
inline constexpr const wchar_t* siChainRootPrimType = L"root";
inline constexpr const wchar_t* siChainBonePrimType = L"bone";
inline constexpr const wchar_t* siChainEffPrimType = L"eff";
inline constexpr const wchar_t* siCubePrimType = L"cube";
inline constexpr const wchar_t* siCrvListPrimType = L"crvlist";
inline constexpr const wchar_t* siSrfMeshPrimType = L"surfmsh";
inline constexpr const wchar_t* siTxtSupportType = L"TextSupport";
inline constexpr const wchar_t* siCameraInterestType = L"CameraInterest";
inline constexpr const wchar_t* siSpotInterestType = L"SpotInterest";
inline constexpr const wchar_t* siPosCnsType = L"poscns";
inline constexpr const wchar_t* siDirCnsType = L"dircns";
inline constexpr const wchar_t* siMaterialType = L"material";
inline constexpr const wchar_t* siKinematicsType = L"kine";
inline constexpr const wchar_t* siGroupType = L"#Group";
inline constexpr const wchar_t* siCustomParamSet = L"customparamset";

// Clusters (by what their elements index), cluster properties, operators.
inline constexpr const wchar_t* siPolygonCluster = L"poly";
inline constexpr const wchar_t* siSampledPointCluster = L"sample";
inline constexpr const wchar_t* siVertexCluster = L"pnt";
inline constexpr const wchar_t* siClsUVSpaceTxtType = L"uvspace";
inline constexpr const wchar_t* siVertexcolorType = L"vertexcolor";
inline constexpr const wchar_t* siClsKeyType = L"clskey";
inline constexpr const wchar_t* siUVProjDefType = L"uvprojdef";
inline constexpr const wchar_t* siEnvelopeOpType = L"envelopop";
inline constexpr const wchar_t* siClusterShapeCombinerOpType = L"clustershapecombiner";
inline constexpr const wchar_t* siCopyShapeOpType = L"copyshapeop";

// The animation mixer.
inline constexpr const wchar_t* siMixerType = L"mixer";
inline constexpr const wchar_t* siTrackAnimationType = L"animtrack";
inline constexpr const wchar_t* siTrackShapeType = L"shapetrack";
inline constexpr const wchar_t* siClipAnimationType = L"mixeranimclip";
inline constexpr const wchar_t* siClipShapeType = L"mixershapeclip";
inline constexpr const wchar_t* siClipAnimCompoundType = L"mixercompoundclip";
inline constexpr const wchar_t* siActionType = L"action";
inline constexpr const wchar_t* siTimeControlType = L"timectrl";

// Shading.
inline constexpr const wchar_t* siImageClipType = L"ImageClip";
inline constexpr const wchar_t* siTextureLayerType = L"TextureLayer";
inline constexpr const wchar_t* siTextureLayerPortType = L"TextureLayerPort";

// CValue data types (the numbers are the ones the value conversions use).
enum siValueType {
  siEmpty = 0,
  siInt2 = 2,
  siInt4 = 3,
  siFloat = 4,
  siDouble = 5,
  siString = 8,
  siBool = 11,
  siRef = 13,
  siInt1 = 16,
  siUByte = 17,
  siUInt2 = 18,
  siUInt4 = 19,
  siArray = 8192,
};

// Parameter capabilities (bit flags).
enum siCapabilities {
  siReadOnly = 2,
  siPersistable = 4,
  siNotInspectable = 8,
  siSilent = 16,
  siNotPresetPersistable = 128,
  siAnimatable = 1,
};

// Sources of animation (IsAnimated, GetAnimatedParameters).
enum siSourceType {
  siAnySource = 0,
  siExpressionSource = 1,
  siConstraintSource = 2,
  siScriptedOperatorSource = 3,
  siFCurveSource = 4,
};

enum siFCurveKeyInterpolation {
  siDefaultKeyInterpolation = 0,
  siConstantKeyInterpolation = 1,
  siLinearKeyInterpolation = 2,
  siCubicKeyInterpolation = 3,
};

enum siFCurveExtrapolation {
  siConstantExtrapolation = 1,
  siLinearExtrapolation = 2,
  siPeriodicExtrapolation = 3,
  siPeriodicRelativeExtrapolation = 4,
};

// Rotation orders: the first axis turns first.
enum siRotationOrder {
  siXYZ = 0,
  siXZY = 1,
  siYXZ = 2,
  siYZX = 3,
  siZXY = 4,
  siZYX = 5,
};

enum siSeverityType {
  siFatalMsg = 1,
  siErrorMsg = 2,
  siWarningMsg = 4,
  siInfoMsg = 8,
  siVerboseMsg = 16,
  siCommentMsg = 32,
};

// Menu anchors.
enum siMenuAnchorPoints {
  siMenuMainFileExportID = 1002,
  siMenuMainFileImportID = 1003,
};

// The default time argument: the scene's current frame.
inline constexpr double kCurrentTime = 1.7976931348623157e308;

}  // namespace XSI
