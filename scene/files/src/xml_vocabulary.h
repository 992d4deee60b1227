// The XML vocabulary shared by the XML writer and reader: element names,
// attribute rows (member, value form, default) and the enumeration name
// tables. Names are UTF-8, as the document layer hands them out.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zqxml {

enum ZQR_XmlValueForm : int32_t {
    kBool = 0,
    kBoolPair = 1,
    kInt = 2,
    kUInt = 3,
    kFloat = 4,
    kFloat2 = 5,
    kFloat3 = 6,
    kFloat4 = 7,
    kFloatPair = 8,
    kFloatQuad = 9,
    kString = 10,
    kCount = 11,
    kCount3 = 12,
    kCount4 = 13,
    kLinkType = 15,
    kLinkType3 = 16,
    kLinkType4 = 17,
    kEnum = 18,
    kMappedEnum = 19,
    kHasLink = 23,
};

struct ZQR_XmlEnumRow {
    const char* englishName;
    const char* japaneseName;
};

struct ZQR_XmlEnumTable {
    const ZQR_XmlEnumRow* rows;
    int32_t rowCount;
};

// A value list runs parallel to its table's rows; null means "the row number".
struct ZQR_XmlValueList {
    const int32_t* values;
    int32_t count;
};

struct ZQR_XmlAttributeInfo {
    uint32_t memberId;
    bool hasDefault;
    int32_t form;
    int32_t defaultInt;    // integer, count and enumeration forms
    float defaultFloat;    // Float, FloatPair, FloatQuad
    float compare[4];      // Float2, Float3, Float4
    const char* englishName;
    const char* japaneseName;
    int32_t enumTable;     // -1 when none
    ZQR_XmlValueList valueList;
};

enum ZQR_XmlElement : int32_t {
    kXml, kHead, kScene, kFrame, kCoordinates, kCameraChange, kItemIDKey, kObject,
    kNodeArray, kNode, kMatrix, kInitMatrix, kPivot, kParentInherit,
    kModel, kInstanceModel, kBone, kSIChainRoot, kSIIKBone, kSIIKEffector, kCamera, kLight,
    kPolygonArray, kPolygon, kPolygonVertexArray, kPolygonVertex, kUVLayer, kTangentSpaceLayer,
    kVertexArray, kModelVertex, kEnvelopeArray, kEnvelope,
    kVertexNormal, kPolygonNormal, kVertexDiffuse, kVertexSpecular, kModelUV, kModelTangentSpace,
    kTangentSpaceVector, kVector, kColor, kTexCoordinate,
    kSIIKChainArray, kSIIKChain,
    kMotion, kTRSMotionArray, kTRSMotion,
    kXTranslation, kYTranslation, kZTranslation, kXRotation, kYRotation, kZRotation,
    kQuaternion, kQuaternionKey, kXScale, kYScale, kZScale,
    kDisplayAnimation, kNodeUserFloatMotion, kNodeUserUIDMotion, kUIDKey, kTypicalUIDKey,
    kModelMotion, kMorphTargetArray, kMorphTarget,
    kMorphVertex, kMorphNormal, kMorphDiffuse, kMorphSpecular, kMorphUV, kMorphTangentSpace, kWeightMotion,
    kShapeMotion, kShapeKey,
    kShapeVertex, kShapeNormal, kShapeDiffuse, kShapeSpecular, kShapeUV, kShapeTangentSpace,
    kCameraMotion, kCameraTargetX, kCameraTargetY, kCameraTargetZ, kRoll, kUpTargetX, kUpTargetY, kUpTargetZ,
    kAngle, kNearZ, kFarZ,
    kLightMotion, kColorR, kColorG, kColorB, kColorA, kLightTargetX, kLightTargetY, kLightTargetZ,
    kOuterAngle, kInnerAngle, kOuterRange, kInnerRange, kNearRangeStart, kNearRangeEnd, kFarRangeStart,
    kFarRangeEnd, kIntensity,
    kMaterialClusterArray, kMaterialCluster, kMaterialArray, kMaterial,
    kMaterialMotion, kTransparency, kDiffuseR, kDiffuseG, kDiffuseB, kSpecularR, kSpecularG, kSpecularB,
    kAmbientR, kAmbientG, kAmbientB,
    kTextureArray, kTexture, kTextureMotion, kUOffset, kVOffset, kPictureChange, kIDKey, kBlendRatio,
    kPictureArray, kPicture, kPictureSize,
    kCustomShaderArray, kCustomShader,
    kTRSMotionLayerArray, kTRSMotionLayer, kWeightKey,
    kFloatKey, kTypicalFloatKey,
    kElementCount
};

struct ZQR_XmlElementInfo {
    int32_t depth;
    const char* englishName;
    const char* japaneseName;
};

// Element names and child depth; null for an index outside the table.
const ZQR_XmlElementInfo* zquXMLGetElementInfo(int32_t element);
// The element's attribute rows in table order (empty when it has none).
std::span<const ZQR_XmlAttributeInfo> zquXMLGetAttributeList(int32_t element);
// Enumeration table 0 to 24; null otherwise. *nameCount receives twice the rows.
const ZQR_XmlEnumTable* zquXMLGetEnumTable(int32_t table, int32_t* nameCount = nullptr);

// Names of the head element and its attributes, per language.
struct ZQR_XmlHeadNames {
    const char* version;
    const char* date;
    const char* tool;
};
const ZQR_XmlHeadNames& zquXMLHeadNames(bool japanese);

// "UNDEFINE" / "未定義"
const char* zquXMLUndefinedName(bool japanese);

inline const char* NameOf(const ZQR_XmlElementInfo& e, bool japanese) {
    return japanese ? e.japaneseName : e.englishName;
}
inline const char* NameOf(const ZQR_XmlAttributeInfo& a, bool japanese) {
    return japanese ? a.japaneseName : a.englishName;
}

// True when `name` is the English or Japanese name of the element.
bool zquXMLMatchElement(std::string_view name, int32_t element);
// The first row whose English or Japanese name equals `name`; -1 when none.
int32_t zquXMLFindAttributeRow(std::string_view name, std::span<const ZQR_XmlAttributeInfo> rows);

}  // namespace zqxml
