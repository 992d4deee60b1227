// Node kinds of the host, one enumeration for every host version.
//
// Kinds the plug-ins test carry the numbers of the 2010 host; a number that
// differs in another version names the same kind there (see VersionNumber).
// Kinds without a known 2010 number get numbers from 2000 up, ours alone.
// The curve shape that only the 2011 and 2012 hosts have is a kind of its own
// (kBezierCurve), below kNurbsCurve.
#pragma once

#include <maya/api_export.h>

class MFn {
 public:
  enum Type {
    kInvalid = 0,
    kDependencyNode = 4,
    kAnimCurve = 7,
    kAnimCurveTimeToAngular = 8,
    kAnimCurveTimeToDistance = 9,
    kAnimCurveTimeToTime = 10,
    kAnimCurveTimeToUnitless = 11,
    kBump = 32,
    kCondition = 37,
    kDagNode = 107,
    kTransform = 110,
    kAimConstraint = 111,
    kGeometryConstraint = 113,
    kIkEffector = 119,
    kIkHandle = 120,
    kJoint = 121,
    kNormalConstraint = 238,
    kOrientConstraint = 239,
    kParentConstraint = 240,
    kPointConstraint = 241,
    kPoleVectorConstraint = 242,
    kScaleConstraint = 243,
    kTangentConstraint = 244,
    kNurbsCurve = 266,
    kAmbientLight = 302,
    kDirectionalLight = 307,
    kPointLight = 308,
    kSpotLight = 309,
    kLocator = 280,
    kMesh = 295,
    kBlendShape = 335,
    kTweak = 341,
    kWeightGeometryFilt = 345,
    kGroupParts = 348,
    kLambert = 362,
    kBlinn = 364,
    kPhong = 365,
    kPhongExplorer = 366,
    kPlace2dTexture = 445,
    kSet = 459,
    kEnvCube = 480,
    kTexture2d = 484,
    kFileTexture = 488,
    kAttribute = 553,
    kAnisotropy = 608,
    kSkinClusterFilter = 671,
    kDagPose = 674,
    kUvChooser = 778,
    kLayeredTexture = 785,
    kPluginHardwareShader = 870,
    kPluginHwShaderNode = 871,
    // Numbers of our own.
    kWorld = 2000,
    kShape = 2001,
    kNurbsSurface = 2002,
    kBezierCurve = 2003,
    kCamera = 2004,
    kLight = 2005,
    kAreaLight = 2010,
    kVolumeLight = 2011,
    kLookAt = 2012,
    kGeometryFilt = 2013,
    kShadingEngine = 2015,
    kData = 2016,
    kMatrixData = 2017,
    kPlugin = 2018,
    kComponent = 2019,
    kMeshPolygonComponent = 2020,
    kReflect = 2021,
    kLayeredShader = 2022,
    kProjection = 2023,
    kBump3d = 2024,
    kAnimCurveUnitlessToAngular = 2025,
    kAnimCurveUnitlessToDistance = 2026,
    kAnimCurveUnitlessToTime = 2027,
    kAnimCurveUnitlessToUnitless = 2028,
    kMeshVertComponent = 2029,
    kGroupId = 2030,
  };
};

namespace kxmaya {

// One row per kind: its node type name (null for kinds no node is created
// as) and the kind whose function set it also has (kInvalid: none).
struct KindInfo {
  MFn::Type kind;
  const char* typeName;
  MFn::Type parent;
};

KXMAYA_API const KindInfo* FindKind(MFn::Type kind);
// The kind of a node type name ("transform", "mesh", "file", ...);
// kInvalid for a name the host does not know.
KXMAYA_API MFn::Type KindOfTypeName(const char* typeName);
// True when `kind` is `base` or lies below it.
KXMAYA_API bool KindHasFn(MFn::Type kind, MFn::Type base);
// The number a host version (2010, 2011, 2012) gives a kind, and back;
// kInvalid when the version has no such number.
KXMAYA_API int VersionNumber(MFn::Type kind, int version);
KXMAYA_API MFn::Type KindOfVersionNumber(int number, int version);

}  // namespace kxmaya
