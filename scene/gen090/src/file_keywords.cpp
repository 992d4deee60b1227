// Keyword rows, name tables and item names of the 0.90 scene files.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "file_format.h"

namespace zqr090::file {
namespace {

// Passed as the fourth argument of K. A row without it keeps always at 0, and its def is then the
// value that a field is compared with. A row that needs a def or a count but not this flag has to
// spell out the 0, as the Scale row does with 0, 1.0f, 3.
constexpr int32_t A = 1;  // always written

// Builds a row from arguments in a different order from the fields of Keyword: tag and form come
// early here but land after the default. The tabs in text are part of the keyword, not decoration:
// with tab stops of four they bring a name to column 20, so ID (2 characters) takes five tabs and
// UserReserved (12 characters) takes two. Row compares the complete text, so a changed tab count
// makes a different keyword. The default is a float even for integer and bool forms, which is why
// DiffuseID has 1.0f.
constexpr Keyword K(const char* text, int32_t tag, int32_t form, int32_t always = 0, float def = 0.0f,
                    int32_t count = 1) {
    return Keyword{text, KeywordLength(text), always, def, tag, form, count};
}

// Quaternion arrays compare against (0, 0, 0, 1).
constexpr float kIdentityQuaternion = -100000.0f;

// The braces belong to no keyword table. Their tags divided by 256 lie far above
// TagIndex::kPrefixes, for example 0x7FFFFFFF / 256 = 0x7FFFFF against a limit of 0x1000, so
// FindKeywordByTag has to test for them before it uses the index.
const Keyword kOpen = K("{", 0x7FFFFFFF, kFormOpen, A);
const Keyword kClose = K("}", 0x7EEEEEEE, kFormClose, A);
// The two user rows are shared by the item tables instead of being repeated in them. Their tags
// have the prefix 0x10 of kScene, which has no rows for 0x1013 and 0x1014, so both lookups treat
// them apart: FindKeywordByTag tests for them first, and Row tries them after the given table.
const Keyword kUserReserved = K("UserReserved\t\t", 0x1013, kFormInt32Array, 0, 0.0f, 4);
const Keyword kUserData = K("UserData\t\t\t", 0x1014, kFormLink);

// The high part of a tag names the table and the low byte names the row: 0x100C / 256 = 0x10
// selects this table and 0x0C selects StartFrame. A new row must keep the prefix 0x10, or the tag
// index passes over it.
const Keyword kScene[] = {
    K("ZQRVersion\t\t\t", 0x1001, kFormString, A),
    K("DeveloperName\t\t", 0x1002, kFormString, A),
    K("ToolName\t\t\t", 0x1003, kFormString, A),
    K("ToolVersion\t\t\t", 0x1004, kFormString, A),
    K("SceneName\t\t\t", 0x1005, kFormString, A),
    K("ObjectNumber\t\t", 0x1006, kFormInt32),
    K("ObjectPtr\t\t\t", 0x1007, kFormLink),
    K("CameraNumber\t\t", 0x1008, kFormInt32),
    K("LightNumber\t\t\t", 0x1009, kFormInt32),
    K("CameraChangeNumber\t", 0x100A, kFormInt32),
    K("CameraChangePtr\t\t", 0x100B, kFormLink),
    K("StartFrame\t\t\t", 0x100C, kFormFloat),
    K("EndFrame\t\t\t", 0x100D, kFormFloat),
    K("FrameRate\t\t\t", 0x100E, kFormFloat),
    K("CoordinatesType\t\t", 0x1011, kFormInt32),
    K("CoordinatesBase\t\t", 0x1012, kFormVector3, 0, 0.0f, 3),
};

// A keyword is unique only together with its table. CameraNumber is 0x1008 in kScene and 0x2009
// here, so a search by text needs the right table, while a tag is enough by itself.
const Keyword kObject[] = {
    K("ID\t\t\t\t\t", 0x2001, kFormInt32, A),
    K("FullName\t\t\t", 0x2002, kFormString, A),
    K("NodeNumber\t\t\t", 0x2005, kFormInt32),
    K("ModelNumber\t\t\t", 0x2006, kFormInt32),
    K("InstanceModelNumber\t", 0x2007, kFormInt32),
    K("BoneNumber\t\t\t", 0x2008, kFormInt32),
    K("CameraNumber\t\t", 0x2009, kFormInt32),
    K("LightNumber\t\t\t", 0x200A, kFormInt32),
    K("NodePtr\t\t\t\t", 0x200B, kFormLink),
    K("FrameNumber\t\t\t", 0x200C, kFormInt32, A),
    K("TextureNumber\t\t", 0x200D, kFormInt32, A),
    K("MaterialNumber\t\t", 0x200E, kFormInt32, A),
    K("PictureNumber\t\t", 0x200F, kFormInt32, A),
    K("PicturePtr\t\t\t", 0x2010, kFormLink),
    K("PreviousObject\t\t", 0x2011, kFormLink),
    K("NextObject\t\t\t", 0x2012, kFormLink),
    K("ScaleInheritType\t", 0x2016, kFormInt32),
};

// The three inherit rows step their tags by their count of 3: 0x3021, 0x3024, 0x3027. The numbers
// between them have no row, so FindKeywordByTag(0x3022) returns null. Other rows with three
// values, such as Translation at 0x300A and Rotation at 0x300B, do not leave such a gap. Scale and
// the inherit flags default to 1, the neutral value for them, where most vectors default to 0.
const Keyword kNode[] = {
    K("ID\t\t\t\t\t", 0x3001, kFormInt32, A),
    K("FullName\t\t\t", 0x3002, kFormString, A),
    K("NodeType\t\t\t", 0x3005, kFormInt32),
    K("NodeItemPtr\t\t\t", 0x3006, kFormLink),
    K("RotationType\t\t", 0x3008, kFormInt32, A),
    K("Translation\t\t\t", 0x300A, kFormPoint3, 0, 0.0f, 3),
    K("Rotation\t\t\t", 0x300B, kFormPoint3, 0, 0.0f, 3),
    K("Quaternion\t\t\t", 0x300C, kFormFloatArray, 0, kIdentityQuaternion, 4),
    K("Scale\t\t\t\t", 0x300D, kFormPoint3, 0, 1.0f, 3),
    K("InitTranslation\t\t", 0x300F, kFormPoint3, 0, 0.0f, 3),
    K("InitRotation\t\t", 0x3010, kFormPoint3, 0, 0.0f, 3),
    K("InitQuaternion\t\t", 0x3011, kFormFloatArray, 0, kIdentityQuaternion, 4),
    K("InitScale\t\t\t", 0x3012, kFormPoint3, 0, 1.0f, 3),
    K("ParentPtr\t\t\t", 0x3013, kFormLink),
    K("ChildPtr\t\t\t", 0x3014, kFormLink),
    K("SiblingPtr\t\t\t", 0x3015, kFormLink),
    K("PreSiblingPtr\t\t", 0x3016, kFormLink),
    K("MotionPtr\t\t\t", 0x3017, kFormLink),
    K("RotationPivot\t\t", 0x301B, kFormPoint3, 0, 0.0f, 3),
    K("ScalePivot\t\t\t", 0x301C, kFormPoint3, 0, 0.0f, 3),
    K("PivotPosition\t\t", 0x301D, kFormPoint3, 0, 0.0f, 3),
    K("PivotRotation\t\t", 0x301E, kFormFloatArray, 0, 0.0f, 3),
    K("EnvelopeRefNode\t\t", 0x301F, kFormInt32),
    K("RotationReset\t\t", 0x3020, kFormBool),
    K("TransInherit\t\t", 0x3021, kFormBool3, 0, 1.0f, 3),
    K("RotationInherit\t\t", 0x3024, kFormBool3, 0, 1.0f, 3),
    K("ScaleInherit\t\t", 0x3027, kFormBool3, 0, 1.0f, 3),
};

// Apart from ID, the rows come in pairs of a number and a link with neighbouring tags, such as
// VertexNumber 0x4004 and VertexPtr 0x4005. Tags 0x4008 to 0x400A have no row and are reported as
// unknown.
const Keyword kModel[] = {
    K("ID\t\t\t\t\t", 0x4001, kFormInt32, A),
    K("PolygonNumber\t\t", 0x4002, kFormInt32),
    K("PolygonPtr\t\t\t", 0x4003, kFormLink),
    K("VertexNumber\t\t", 0x4004, kFormInt32),
    K("VertexPtr\t\t\t", 0x4005, kFormLink),
    K("MaterialNumber\t\t", 0x4006, kFormInt32),
    K("MaterialPtr\t\t\t", 0x4007, kFormLink),
    K("NormalNumber\t\t", 0x400B, kFormInt32),
    K("NormalPtr\t\t\t", 0x400C, kFormLink),
    K("PolyNormalNumber\t", 0x400D, kFormInt32),
    K("PolyNormalPtr\t\t", 0x400E, kFormLink),
    K("DiffuseNumber\t\t", 0x400F, kFormInt32),
    K("DiffusePtr\t\t\t", 0x4010, kFormLink),
    K("SpecularNumber\t\t", 0x4011, kFormInt32),
    K("SpecularPtr\t\t\t", 0x4012, kFormLink),
    K("UVNumber\t\t\t", 0x4013, kFormInt32),
    K("UVPtr\t\t\t\t", 0x4014, kFormLink),
};

// NormalID has tag 0x600A but stands before 0x6005. Array order and tag order are independent,
// because the tag index places a row by its low byte and not by its position.
const Keyword kPolygon[] = {
    K("ID\t\t\t\t\t", 0x6001, kFormInt32, A),
    K("PolygonVertexNumber\t", 0x6002, kFormInt32),
    K("PolygonVertexPtr\t", 0x6003, kFormLink),
    K("NormalID\t\t\t", 0x600A, kFormInt32),
    K("PolygonType\t\t\t", 0x6005, kFormInt32),
    K("MaterialID\t\t\t", 0x6006, kFormInt32, A),
};

// DiffuseID and SpecularID compare against 1, the other optional rows here against 0. An index of
// 0 in these two fields therefore differs from their default.
const Keyword kPolygonVertex[] = {
    K("VertexIndex\t\t\t", 0x7001, kFormInt32, A),
    K("NormalID\t\t\t", 0x7007, kFormInt32),
    K("DiffuseID\t\t\t", 0x7008, kFormInt32, 0, 1.0f),
    K("SpecularID\t\t\t", 0x7009, kFormInt32, 0, 1.0f),
    K("UVLayerNo\t\t\t", 0x700A, kFormInt32),
    K("UVLayerPtr\t\t\t", 0x700B, kFormLink),
};

// Tags from here on can have five hexadecimal digits, and the division by 256 still yields the
// table: 0x10002 / 256 = 0x100. Position is marked A, so its default of 0 does not decide whether
// the row appears.
const Keyword kVertex[] = {
    K("VertexIndex\t\t\t", 0x10001, kFormInt32, A),
    K("Position\t\t\t", 0x10002, kFormPoint3, A, 0.0f, 3),
    K("EnvelopeNodeNumber\t", 0x10004, kFormInt32),
    K("WeightPtr\t\t\t", 0x10005, kFormLink),
};

const Keyword kEnvWeight[] = {
    K("NodeID\t\t\t\t", 0x11001, kFormInt32, A),
    K("Weight\t\t\t\t", 0x11002, kFormFloat, A),
};

const Keyword kPicture[] = {
    K("ID\t\t\t\t\t", 0x19001, kFormInt32, A),
    K("FileName\t\t\t", 0x19002, kFormString, A),
    K("Width\t\t\t\t", 0x19004, kFormInt32, A),
    K("Height\t\t\t\t", 0x19005, kFormInt32, A),
    K("Depth\t\t\t\t", 0x19006, kFormInt32),
    K("AlphaType\t\t\t", 0x19007, kFormInt32),
};

// The rows are not sorted by tag: SpecularIntensity 0x12009 follows IgnoreLight 0x1200D, and
// VertexColor 0x12018 precedes Reflection 0x12010. The lookups in this code need no sorting; for
// them the order counts only where a tag or a text occurs twice.
const Keyword kMaterial[] = {
    K("ID\t\t\t\t\t", 0x12001, kFormInt32, A),
    K("FullName\t\t\t", 0x12002, kFormString, A),
    K("ShadingType\t\t\t", 0x12005, kFormInt32, A),
    K("Ambient\t\t\t\t", 0x12006, kFormColor3, 0, 0.0f, 3),
    K("Diffuse\t\t\t\t", 0x12007, kFormColor3, 0, 1.0f, 3),
    K("Specular\t\t\t", 0x12008, kFormColor3, 0, 0.0f, 3),
    K("Transparency\t\t", 0x1200A, kFormFloat),
    K("DoubleSide\t\t\t", 0x1200B, kFormBool),
    K("Wire\t\t\t\t", 0x1200C, kFormBool),
    K("IgnoreLight\t\t\t", 0x1200D, kFormBool),
    K("SpecularIntensity\t", 0x12009, kFormFloat),
    K("VertexColor\t\t\t", 0x12018, kFormInt32),
    K("Reflection\t\t\t", 0x12010, kFormFloat),
    K("Refraction\t\t\t", 0x12011, kFormFloat, 0, 1.0f),
    K("Flat\t\t\t\t", 0x12016, kFormBool),
    K("TextureNumber\t\t", 0x12012, kFormInt32),
    K("TexturePtr\t\t\t", 0x12013, kFormLink),
    K("SpecularLevel\t\t", 0x12017, kFormFloat),
    K("SpecularGlossiness\t", 0x12019, kFormFloat),
    K("VertexColor2\t\t", 0x1201A, kFormInt32),
};

// The rows of form kFormUV hold two values and take up two tag numbers: UVRepeat is 0x13013,
// UVScale 0x13015 and UVOffset 0x13017. A new row must not use a number in between, such as
// 0x13014, without checking how the pair is stored. Repeat, scale and the maximum crop default to
// 1, offset and the minimum crop to 0.
const Keyword kTexture[] = {
    K("ID\t\t\t\t\t", 0x13001, kFormInt32, A),
    K("FullName\t\t\t", 0x13002, kFormString, A),
    K("Type\t\t\t\t", 0x13005, kFormInt32, A),
    K("PictureID\t\t\t", 0x13006, kFormInt32, A),
    K("PictureType\t\t\t", 0x13007, kFormInt32),
    K("TextureMethod\t\t", 0x13009, kFormInt32, A),
    K("UVID\t\t\t\t", 0x1301E, kFormInt32, A),
    K("UVDirection\t\t\t", 0x1300A, kFormInt32, A),
    K("UVRepeat\t\t\t", 0x13013, kFormUV, 0, 1.0f, 2),
    K("UVScale\t\t\t\t", 0x13015, kFormUV, 0, 1.0f, 2),
    K("UVOffset\t\t\t", 0x13017, kFormUV, 0, 0.0f, 2),
    K("UAlternate\t\t\t", 0x1300F, kFormBool),
    K("VAlternate\t\t\t", 0x13010, kFormBool),
    K("UVMinCrop\t\t\t", 0x1300B, kFormUV, 0, 0.0f, 2),
    K("UVMaxCrop\t\t\t", 0x1300D, kFormUV, 0, 1.0f, 2),
    K("Blend\t\t\t\t", 0x13012, kFormFloat, 0, 1.0f),
    K("ClampType\t\t\t", 0x13011, kFormInt32),
};

const Keyword kInstanceModel[] = {
    K("ID\t\t\t\t\t", 0x15001, kFormInt32, A),
    K("SourceNodeName\t\t", 0x15002, kFormString, A),
};
// A table of one row is still an array, since Table takes its row count from the array type.
const Keyword kBone[] = {K("ID\t\t\t\t\t", 0x16001, kFormInt32, A)};
const Keyword kIKChainRoot[] = {
    K("ID\t\t\t\t\t", 0x41001, kFormInt32, A),
    K("IK\t\t\t\t\t", 0x41002, kFormBool, A),
    K("ChainNo\t\t\t\t", 0x41003, kFormInt32, A),
    K("ChainPtr\t\t\t", 0x41004, kFormLink),
};
const Keyword kIKChain[] = {K("NodeID\t\t\t\t", 0x42001, kFormInt32, A)};
const Keyword kIKBone[] = {
    K("ID\t\t\t\t\t", 0x43001, kFormInt32, A),
    K("Length\t\t\t\t", 0x43002, kFormFloat, A),
    K("PreferAngle\t\t\t", 0x43003, kFormPoint3, A, 0.0f, 3),
};
const Keyword kIKEffector[] = {K("ID\t\t\t\t\t", 0x44001, kFormInt32, A)};

// Key types compare against FloatKey.
constexpr float kNormalKey = 0x100000;

// The misspelt translation rows come first: a binary tag finds them.
const Keyword kMotion[] = {
    K("TransrationDataType\t", 0x20001, kFormKeyType3, 0, kNormalKey, 3),
    K("TransrationNumber\t", 0x20002, kFormXyzInt, 0, 0.0f, 3),
    K("TransrationPtr\t\t", 0x20003, kFormLink3Xyz, 0, 0.0f, 3),
    K("RotationType\t\t", 0x20005, kFormInt32),
    K("RotationDataType\t", 0x20004, kFormKeyType3, 0, kNormalKey, 3),
    K("RotationNumber\t\t", 0x20006, kFormXyzInt, 0, 0.0f, 3),
    K("RotationPtr\t\t\t", 0x20007, kFormLink3Xyz, 0, 0.0f, 3),
    K("QuaternionNumber\t", 0x20008, kFormInt32),
    K("QuaternionPtr\t\t", 0x20009, kFormLink),
    K("ScaleDataType\t\t", 0x2000A, kFormKeyType3, 0, kNormalKey, 3),
    K("ScaleNumber\t\t\t", 0x2000B, kFormXyzInt, 0, 0.0f, 3),
    K("ScalePtr\t\t\t", 0x2000C, kFormLink3Xyz, 0, 0.0f, 3),
    K("UserFloatMotionType\t", 0x20011, kFormInt32),
    K("UserFloatMotionNo\t", 0x20012, kFormInt32),
    K("UserFloatMotionPtr\t", 0x20013, kFormLink),
    K("UserUIDDataType\t\t", 0x20014, kFormInt32),
    K("UserUIDDataNo\t\t", 0x20015, kFormInt32),
    K("UserUIDDataPtr\t\t", 0x20016, kFormLink),
    K("ItemMotionType\t\t", 0x2000D, kFormInt32, A),
    K("ItemMotionPtr\t\t", 0x2000E, kFormLink, A),
    K("TranslationDataType\t", 0x20001, kFormKeyType3, 0, kNormalKey, 3),
    K("TranslationNumber\t", 0x20002, kFormXyzInt, 0, 0.0f, 3),
    K("TranslationPtr\t\t", 0x20003, kFormLink3Xyz, 0, 0.0f, 3),
    K("DisplayDataType\t\t", 0x20017, kFormInt32, 0, kNormalKey),
    K("DisplayNumber\t\t", 0x20018, kFormInt32),
    K("DisplayPtr\t\t\t", 0x20019, kFormLink),
};
// The three Display rows have the same texts as those at the end of kMotion but other tags,
// 0x21007 to 0x21009 instead of 0x20017 to 0x20019. Finding them by text in the wrong table would
// succeed and give the wrong tag.
const Keyword kModelMotion[] = {
    K("ShapeKeyNumber\t\t", 0x21001, kFormInt32),
    K("ShapeKeyPtr\t\t\t", 0x21002, kFormLink),
    K("MaterialAnimeNumber\t", 0x21005, kFormInt32),
    K("MaterialAnimePtr\t", 0x21006, kFormLink),
    K("DisplayDataType\t\t", 0x21007, kFormInt32, 0, kNormalKey),
    K("DisplayNumber\t\t", 0x21008, kFormInt32),
    K("DisplayPtr\t\t\t", 0x21009, kFormLink),
    K("MorphTargetNumber\t", 0x2100C, kFormInt32),
    K("MorphTargetPtr\t\t", 0x2100D, kFormLink),
};
// UseVertexColor and UseVertexColor2 share tag 0x2200B, and UseUV and UseUV2 share 0x2200C, with
// different defaults. A search by text tells them apart; a search by tag yields the first of the
// pair, whose default is 0. Swapping the rows of a pair would change both the text and the default
// that a binary tag leads to.
const Keyword kShapeKey[] = {
    K("KeyFrame\t\t\t", 0x22001, kFormFloat, A),
    K("UsePosition\t\t\t", 0x22009, kFormBool, 0, 1.0f),
    K("UseNormal\t\t\t", 0x2200A, kFormBool, 0, 1.0f),
    K("UseVertexColor\t\t", 0x2200B, kFormBool),
    K("UseUV\t\t\t\t", 0x2200C, kFormBool),
    K("UseVertexColor2\t\t", 0x2200B, kFormBool, 0, 1.0f),
    K("UseUV2\t\t\t\t", 0x2200C, kFormBool, 0, 1.0f),
    K("VertexNumber\t\t", 0x2200D, kFormInt32),
    K("VertexPtr\t\t\t", 0x2200E, kFormLink),
    K("NormalNumber\t\t", 0x2200F, kFormInt32),
    K("NormalPtr\t\t\t", 0x22010, kFormLink),
    K("DiffuseNumber\t\t", 0x22011, kFormInt32),
    K("DiffusePtr\t\t\t", 0x22012, kFormLink),
    K("SpecularNumber\t\t", 0x22013, kFormInt32),
    K("SpecularPtr\t\t\t", 0x22014, kFormLink),
    K("UVNumber\t\t\t", 0x22015, kFormInt32),
    K("UVPtr\t\t\t\t", 0x22016, kFormLink),
};
// Tags 0x3100B and 0x3100C are each used by two rows, as in kShapeKey, and the earlier row is the
// one found by tag. From VertexPtr on, the link stands before its number although its tag is one
// higher, for example 0x31011 before 0x31010.
const Keyword kMorphTarget[] = {
    K("ID\t\t\t\t\t", 0x31001, kFormInt32, A),
    K("WeightType\t\t\t", 0x31006, kFormInt32, 0, kNormalKey),
    K("WeightNo\t\t\t", 0x31007, kFormInt32),
    K("WeightPtr\t\t\t", 0x31008, kFormLink),
    K("FullName\t\t\t", 0x3100D, kFormString, A),
    K("UsePosition\t\t\t", 0x31009, kFormBool, 0, 1.0f),
    K("UseNormal\t\t\t", 0x3100A, kFormBool, 0, 1.0f),
    K("UseVertexColor\t\t", 0x3100B, kFormBool),
    K("UseUV\t\t\t\t", 0x3100C, kFormBool),
    K("UseVertexColor2\t\t", 0x3100B, kFormBool, 0, 1.0f),
    K("UseUV2\t\t\t\t", 0x3100C, kFormBool, 0, 1.0f),
    K("VertexPtr\t\t\t", 0x31011, kFormLink),
    K("VertexNumber\t\t", 0x31010, kFormInt32),
    K("NormalPtr\t\t\t", 0x31013, kFormLink),
    K("NormalNumber\t\t", 0x31012, kFormInt32),
    K("DiffusePtr\t\t\t", 0x31015, kFormLink),
    K("DiffuseNumber\t\t", 0x31014, kFormInt32),
    K("SpecularPtr\t\t\t", 0x31017, kFormLink),
    K("SpecularNumber\t\t", 0x31016, kFormInt32),
    K("UVPtr\t\t\t\t", 0x31019, kFormLink),
    K("UVNumber\t\t\t", 0x31018, kFormInt32),
};

// Printed 1.333333, which is not the 4:3 of a created camera.
constexpr float kImageAspect = 1.333333f;

// The four rows of form kFormRange hold a pair of values and take up two tag numbers: 0x18005,
// 0x18007, 0x18009 and 0x1800B, with Intensity following at 0x1800D. Color has four components
// here, against three for the colours of kMaterial.
const Keyword kLight[] = {
    K("ID\t\t\t\t\t", 0x18001, kFormInt32, A),
    K("Type\t\t\t\t", 0x18002, kFormInt32, A),
    K("VectorType\t\t\t", 0x18010, kFormInt32, A),
    K("Color\t\t\t\t", 0x18003, kFormColor4, 0, 1.0f, 4),
    K("Target\t\t\t\t", 0x18004, kFormPoint3, 0, 0.0f, 3),
    K("Vector\t\t\t\t", 0x18011, kFormVector3, 0, 0.0f, 3),
    K("Outer-InnerAngle\t", 0x18005, kFormRange, 0, 0.0f, 2),
    K("Outer-InnerRange\t", 0x18007, kFormRange, 0, 0.0f, 2),
    K("NearRangeStart-End\t", 0x18009, kFormRange, 0, 0.0f, 2),
    K("FarRangeStart-End\t", 0x1800B, kFormRange, 0, 0.0f, 2),
    K("Intensity\t\t\t", 0x1800D, kFormFloat, 0, 1.0f),
};
const Keyword kCamera[] = {
    K("ID\t\t\t\t\t", 0x17001, kFormInt32, A),
    K("Type\t\t\t\t", 0x17002, kFormInt32, A),
    K("Target\t\t\t\t", 0x17003, kFormPoint3, 0, 0.0f, 3),
    K("Roll\t\t\t\t", 0x17004, kFormFloat),
    K("Angle\t\t\t\t", 0x17005, kFormFloat),
    K("NearZ\t\t\t\t", 0x17006, kFormFloat),
    K("FarZ\t\t\t\t", 0x17007, kFormFloat),
    K("UpTarget\t\t\t", 0x1700A, kFormPoint3, 0, 0.0f, 3),
    K("ImageAspect\t\t\t", 0x1700B, kFormFloat, 0, kImageAspect),
};
// The rows run in groups of three: key type, number of keys, link. The form and count of a group
// follow its components: four for the colour, three for the target, two for the ranges and one for
// the intensity. The default kNormalKey is 0x100000, or 2 to the power of 20, which a float holds
// exactly, so comparing an integer key type with it loses nothing.
const Keyword kLightMotion[] = {
    K("ColorDataType\t\t", 0x30001, kFormKeyType4, 0, kNormalKey, 4),
    K("ColorNumber\t\t\t", 0x30002, kFormArgbInt, 0, 0.0f, 4),
    K("ColorPtr\t\t\t", 0x30003, kFormLink4, 0, 0.0f, 4),
    K("TargetDataType\t\t", 0x30004, kFormKeyType3, 0, kNormalKey, 3),
    K("TargetNumber\t\t", 0x30005, kFormXyzInt, 0, 0.0f, 3),
    K("TargetPtr\t\t\t", 0x30006, kFormLink3Xyz, 0, 0.0f, 3),
    K("IOAngleDataType\t\t", 0x30007, kFormKeyType2, 0, kNormalKey, 2),
    K("IOAngleNumber\t\t", 0x30008, kFormInt2, 0, 0.0f, 2),
    K("IOAnglePtr\t\t\t", 0x30009, kFormLink2, 0, 0.0f, 2),
    K("IORangeDataType\t\t", 0x3000D, kFormKeyType2, 0, kNormalKey, 2),
    K("IORangeNumber\t\t", 0x3000E, kFormInt2, 0, 0.0f, 2),
    K("IORangePtr\t\t\t", 0x3000F, kFormLink2, 0, 0.0f, 2),
    K("NearRanDataTypeS/E\t", 0x30013, kFormKeyType2, 0, kNormalKey, 2),
    K("NearRanNumberS/E\t", 0x30014, kFormInt2, 0, 0.0f, 2),
    K("NearRanPtrS/E\t\t", 0x30015, kFormLink2, 0, 0.0f, 2),
    K("FarRangeDataTypeS/E\t", 0x30019, kFormKeyType2, 0, kNormalKey, 2),
    K("FarRangeNumberS/E\t", 0x3001A, kFormInt2, 0, 0.0f, 2),
    K("FarRangePtrS/E\t\t", 0x3001B, kFormLink2, 0, 0.0f, 2),
    K("IntensityDataType\t", 0x3001F, kFormInt32, 0, kNormalKey),
    K("IntensityNumber\t\t", 0x30020, kFormInt32),
    K("IntensityPtr\t\t", 0x30021, kFormLink),
};
// Roll and Angle have one component and use the plain kFormInt32 and kFormLink rows, yet their key
// type still compares against kNormalKey. Leaving out that default would make it 0, which is no
// value of kKeyTypeNames.
const Keyword kCameraMotion[] = {
    K("TargetDataType\t\t", 0x29001, kFormKeyType3, 0, kNormalKey, 3),
    K("TargetNumber\t\t", 0x29002, kFormXyzInt, 0, 0.0f, 3),
    K("TargetPtr\t\t\t", 0x29003, kFormLink3Xyz, 0, 0.0f, 3),
    K("RollDataType\t\t", 0x29004, kFormInt32, 0, kNormalKey),
    K("RollDataNumber\t\t", 0x29005, kFormInt32),
    K("RollDataPtr\t\t\t", 0x29006, kFormLink),
    K("AngleDataType\t\t", 0x29007, kFormInt32, 0, kNormalKey),
    K("AngleDataNumber\t\t", 0x29008, kFormInt32),
    K("AngleDataPtr\t\t", 0x29009, kFormLink),
    K("UpTargetDataType\t", 0x2900C, kFormKeyType3, 0, kNormalKey, 3),
    K("UpTargetDataNumber\t", 0x2900D, kFormXyzInt, 0, 0.0f, 3),
    K("UpTargetDataPtr\t\t", 0x2900E, kFormLink3Xyz, 0, 0.0f, 3),
};
// DiffuseNumber and SpecularNumber also occur in kModel, kShapeKey and kMorphTarget, where they
// are single integers. Here they hold three counts, so the form must be taken from the row of this
// table and not inferred from the keyword.
const Keyword kMaterialAnimation[] = {
    K("MaterialID\t\t\t", 0x27001, kFormInt32, A),
    K("TransparencyType\t", 0x27002, kFormInt32, 0, kNormalKey),
    K("TransparencyNumber\t", 0x27003, kFormInt32),
    K("TransparencyPtr\t\t", 0x27004, kFormLink),
    K("DiffuseDataType\t\t", 0x27005, kFormKeyType3, 0, kNormalKey, 3),
    K("DiffuseNumber\t\t", 0x27006, kFormRgbInt, 0, 0.0f, 3),
    K("DiffusePtr\t\t\t", 0x27007, kFormLink3Rgb, 0, 0.0f, 3),
    K("SpecularDataType\t", 0x27008, kFormKeyType3, 0, kNormalKey, 3),
    K("SpecularNumber\t\t", 0x27009, kFormRgbInt, 0, 0.0f, 3),
    K("SpecularPtr\t\t\t", 0x2700A, kFormLink3Rgb, 0, 0.0f, 3),
    K("AmbientDataType\t\t", 0x2700B, kFormKeyType3, 0, kNormalKey, 3),
    K("AmbientNumber\t\t", 0x2700C, kFormRgbInt, 0, 0.0f, 3),
    K("AmbientPtr\t\t\t", 0x2700D, kFormLink3Rgb, 0, 0.0f, 3),
    K("TextureAnimeNumber\t", 0x2700E, kFormInt32),
    K("TextureAnimePtr\t\t", 0x2700F, kFormLink),
};
// "Offest" is the format's spelling.
const Keyword kTextureAnimation[] = {
    K("TextureID\t\t\t", 0x28001, kFormInt32, A),
    K("PictureChangeNumber\t", 0x28002, kFormInt32),
    K("PictureChangePtr\t", 0x28003, kFormLink),
    K("BlendType\t\t\t", 0x28012, kFormInt32, 0, kNormalKey),
    K("BlendNumber\t\t\t", 0x28004, kFormInt32),
    K("BlendPtr\t\t\t", 0x28005, kFormLink),
    K("UOffestType\t\t\t", 0x28006, kFormInt32, 0, kNormalKey),
    K("UOffestNumber\t\t", 0x28007, kFormInt32),
    K("UOffestPtr\t\t\t", 0x28008, kFormLink),
    K("VOffestType\t\t\t", 0x28009, kFormInt32, 0, kNormalKey),
    K("VOffestNumber\t\t", 0x2800A, kFormInt32),
    K("VOffestPtr\t\t\t", 0x2800B, kFormLink),
    K("UScalePtr\t\t\t", 0x2800E, kFormLink),
    K("VScalePtr\t\t\t", 0x28011, kFormLink),
};

// The row count comes from the array type, so adding a row to a table needs no second edit. The
// result points at the array and copies nothing, which is sound because the arrays passed here
// live as long as the program.
template <size_t N>
constexpr KeywordTable Table(const Keyword (&rows)[N]) {
    return KeywordTable{rows, static_cast<int32_t>(N)};
}

// Tables by tag / 256.
struct TagTable {
    // A tag of this table divided by 256, not the item type: material tags such as 0x12005 give
    // 0x120, while the item type is 0x12000.
    int32_t prefix;
    KeywordTable table;
};
// A new keyword table must be entered here as well as in an accessor, or its rows can be found by
// text but not by tag. The order of the entries has no effect while the prefixes differ. If two
// entries had the same prefix, only the first would be indexed.
const TagTable kTagTables[] = {
    {0x10, Table(kScene)},          {0x20, Table(kObject)},        {0x30, Table(kNode)},
    {0x40, Table(kModel)},          {0x60, Table(kPolygon)},       {0x70, Table(kPolygonVertex)},
    {0x100, Table(kVertex)},        {0x110, Table(kEnvWeight)},    {0x120, Table(kMaterial)},
    {0x130, Table(kTexture)},       {0x150, Table(kInstanceModel)}, {0x160, Table(kBone)},
    {0x190, Table(kPicture)},       {0x200, Table(kMotion)},       {0x210, Table(kModelMotion)},
    {0x220, Table(kShapeKey)},      {0x310, Table(kMorphTarget)},  {0x410, Table(kIKChainRoot)},  {0x420, Table(kIKChain)},
    {0x430, Table(kIKBone)},        {0x440, Table(kIKEffector)},
    {0x170, Table(kCamera)},        {0x180, Table(kLight)},        {0x270, Table(kMaterialAnimation)},
    {0x280, Table(kTextureAnimation)}, {0x290, Table(kCameraMotion)}, {0x300, Table(kLightMotion)},
};

// Defines the rows and the table that points to them, with the count taken from the array. The
// rows have to be variadic: the preprocessor splits an argument at the comma inside {"SI3D", 1},
// because braces do not protect it, and __VA_ARGS__ joins the pieces again. Outside the unnamed
// namespace, these const objects have external linkage only if an earlier declaration makes them
// extern.
#define ZQR090_ENUM(name, ...)                                    \
    const EnumRow name##Rows[] = {__VA_ARGS__};                   \
    const EnumTable name = {name##Rows, static_cast<int32_t>(sizeof(name##Rows) / sizeof(EnumRow))};

}  // namespace

// A value can occur in several rows of the tables below, and then the order decides. In
// kNodeTypeNames both NULL and Other have the value 0: looking up 0 yields NULL, while the name
// Other is still accepted and yields 0. Putting Other first would change the name given for 0.
ZQR090_ENUM(kScaleInheritNames, {"SIClassic", 0}, {"SI3D", 1})
ZQR090_ENUM(kNodeTypeNames, {"NULL", 0}, {"Model", 0x4000}, {"Instance", 0x15000}, {"Bone", 0x16000},
            {"Camera", 0x17000}, {"Light", 0x18000}, {"SIChainRoot", 0x41000}, {"SIBone", 0x43000},
            {"SIEffector", 0x44000}, {"Other", 0})
ZQR090_ENUM(kRotationTypeNames, {"XYZ", 0}, {"XZY", 1}, {"YZX", 2}, {"YXZ", 3}, {"ZXY", 4}, {"ZYX", 5},
            {"Quat", 6}, {"XYX", 7}, {"XZX", 8}, {"YXY", 9}, {"YZY", 10}, {"ZXZ", 11}, {"ZYZ", 12})
// Written by the first row with the value; read through kNodeTypeNames.
ZQR090_ENUM(kItemMotionTypeNames, {"NULL", 0}, {"Model", 0x4000}, {"Instance", 0x4000}, {"Bone", 0x4000},
            {"Camera", 0x17000}, {"Light", 0}, {"NULL", 0}, {"Model", 0x21000}, {"Instance", 0x21000},
            {"Bone", 0x21000}, {"Camera", 0x29000}, {"Light", 0x30000}, {"Other", 0})
ZQR090_ENUM(kEnvelopeRefNames, {"Unknown", 0}, {"NotReference", 1}, {"Reference", 2})
ZQR090_ENUM(kPolygonTypeNames, {"Polygon_Right", 0}, {"Polygon_Left", 1}, {"Strip_Right", 2}, {"Strip_Left", 3})
ZQR090_ENUM(kAlphaTypeNames, {"Unknown", 0}, {"Opacity", 1}, {"Transparency", 2}, {"PunchThrough", 3})
ZQR090_ENUM(kShadingTypeNames, {"Constant", 0}, {"Lambert", 2}, {"Phong", 3}, {"Blinn", 4}, {"Shadow", 5},
            {"Straus", 6}, {"Others", 99})
ZQR090_ENUM(kVertexColorNames, {"Off", 0}, {"On", 1}, {"BrendDiffuse", 2})
ZQR090_ENUM(kTextureTypeNames, {"Ambient", 0}, {"Diffuse", 1}, {"SpecularColor", 2}, {"SpecularLevel", 3},
            {"Opacity", 4}, {"Bump", 5}, {"Reflection", 6}, {"Displacement", 7}, {"Intensity", 8}, {"Others", 99})
ZQR090_ENUM(kPictureTypeNames, {"2D", 0}, {"3D", 1}, {"UV", 3}, {"Environment", 7}, {"Others", 99})
// The tail of the picture types: 0 and 1 stay numbers.
const EnumTable kTextureMethodNames = {kPictureTypeNamesRows + 2, 3};
// In this table and the next the value equals the row number, but that does not hold for the key
// type and interpolation tables. SI_OneShot has the value 0x106 and is row 5, and the XSI group
// goes from 0x204 to 0x206 without a 0x205. Code must convert with EnumIndexOfValue instead of
// using a value as an index.
ZQR090_ENUM(kUVDirectionNames, {"Type1", 0}, {"Type2", 1}, {"Type3", 2})
ZQR090_ENUM(kClampTypeNames, {"Ignore", 0}, {"UVClamp", 1}, {"UClamp", 2}, {"VClamp", 3})
ZQR090_ENUM(kVectorListNames, {"", 0}, {"Vertex", 1}, {"Normal", 2}, {"PolygonNormal", 3}, {"Diffuse", 4},
            {"Specular", 5}, {"UV", 6}, {"UVLayer", 7}, {"EnvelopeWeight", 8})
ZQR090_ENUM(kKeyTypeNames, {"NormalKey", 0x100000}, {"TypicalKey", 0x105000}, {"QuatKey", 0x102000},
            {"UIDKey", 0x106000}, {"TypicalUIDKey", 0x107000})
// Searched in this order: the first row with a value names it.
ZQR090_ENUM(kInterpolationNames, {"SI_Linear", 0x101}, {"SI_Bezier", 0x102}, {"SI_Constant", 0x103},
            {"SI_LastKey", 0x104}, {"SI_Spline", 0x105}, {"SI_OneShot", 0x106}, {"XSI_Linear", 0x201},
            {"XSI_Bezier", 0x202}, {"XSI_Constant", 0x203}, {"XSI_LastKey", 0x204}, {"XSI_OneShot", 0x206},
            {"MAX_Linear", 0x401}, {"MAX_Bezier", 0x402}, {"MAX_Constant", 0x403}, {"MAX_LastKey", 0x404},
            {"MAX_OneShot", 0x406}, {"MAYA_Linear", 0x801}, {"MAYA_Bezier", 0x802}, {"MAYA_Constant", 0x803},
            {"MAYA_LastKey", 0x804}, {"MAYA_OneShot", 0x806})
#undef ZQR090_ENUM

const Keyword& OpenRow() { return kOpen; }
// Refers to the same object that FindKeywordByTag returns for 0x7EEEEEEE, so a caller may compare
// addresses to recognise the brace. The same holds for the opening brace and the two user rows.
const Keyword& CloseRow() { return kClose; }
const Keyword& UserReservedRow() { return kUserReserved; }
const Keyword& UserDataRow() { return kUserData; }

namespace {

// Every binary record looks its row up: rows by tag / 256 (the first table of
// that prefix) and tag % 256 (the first row of that tag).
struct TagIndex {
    // Bounds the prefixes and so the tags: 0x1000 prefixes of 256 tags cover 0 to 0xFFFFF. The
    // largest prefix in kTagTables is 0x440.
    static constexpr int32_t kPrefixes = 0x1000;
    // Number of the table in kTagTables for a prefix, or -1 for none. It has no initialiser, so
    // TheTagIndex must fill it before reading it.
    int8_t tableOf[kPrefixes];
    // First subscript is the table number from tableOf, second the low byte of the tag. The braces
    // set the slots to null, which marks a tag without a row.
    std::array<std::array<const Keyword*, 256>, std::size(kTagTables)> rows{};
    std::array<std::array<uint8_t, 256>, std::size(kTagTables)> sizes{};  // of the rows' texts
};

// Builds the index at the first call and returns the same object afterwards. Initialisation of a
// function-local static runs once even if several threads arrive together, and the index is const
// from then on, so lookups need no lock.
const TagIndex& TheTagIndex() {
    static const TagIndex index = [] {
        // Table numbers are stored in an int8_t whose negative values mean no table. The limit
        // keeps the conversion below from turning a valid number negative.
        static_assert(std::size(kTagTables) < 128);
        TagIndex ix;
        std::fill(std::begin(ix.tableOf), std::end(ix.tableOf), int8_t{-1});
        for (size_t t = 0; t < std::size(kTagTables); ++t) {
            const TagTable& table = kTagTables[t];
            // The prefix is about to be used as an array index, so a bad entry in kTagTables stops
            // the program here instead of writing outside tableOf.
            if (table.prefix < 0 || table.prefix >= TagIndex::kPrefixes) __builtin_trap();
            // A prefix that already has a table keeps it, so the earlier entry wins.
            if (ix.tableOf[table.prefix] >= 0) continue;
            ix.tableOf[table.prefix] = static_cast<int8_t>(t);
            // Runs backwards so that the first row with a tag is stored last and stays. For tag
            // 0x20001 in kMotion, row 20 (TranslationDataType) is stored first and row 0
            // (TransrationDataType) then replaces it. A forward loop would leave the later
            // spelling in the slot.
            for (int32_t i = table.table.count - 1; i >= 0; --i) {
                const Keyword& row = table.table.rows[i];
                // The slot depends on the low byte alone, so a row with a foreign prefix would
                // otherwise take the place of an unrelated tag.
                if (row.tag / 256 != table.prefix) continue;
                const size_t at = static_cast<size_t>(row.tag & 0xFF);
                const size_t size = std::strlen(row.text);
                // The length is kept in a uint8_t; a longer text would be cut to its length modulo
                // 256 and give a wrong view. The length includes the trailing tabs.
                if (size > 255) __builtin_trap();
                ix.rows[t][at] = &row;
                ix.sizes[t][at] = static_cast<uint8_t>(size);
            }
        }
        return ix;
    }();
    return index;
}

}  // namespace

// Returns the row for a binary tag and sets *text to its keyword, tabs included. The view refers
// to the row's own static text, so it stays valid. For an unknown tag the result is null and *text
// is left as it was, so callers must test the pointer before they use the text.
const Keyword* FindKeywordByTag(int32_t tag, std::string_view* text) {
    const Keyword* row = nullptr;
    if (tag == 0x1013) row = &kUserReserved;
    else if (tag == 0x1014) row = &kUserData;
    else if (tag == 0x7FFFFFFF) row = &kOpen;
    else if (tag == 0x7EEEEEEE) row = &kClose;
    // These rows are outside the index and have no stored size, so the assignment from the C
    // string measures the text.
    if (row) {
        *text = row->text;
        return row;
    }
    // Division rounds toward zero, so tags from -255 to -1 give prefix 0 and pass the range check
    // below. They still end in null, because no table has prefix 0. For 0x13015 the prefix is
    // 0x130 and the low byte 0x15, which leads to UVScale.
    const int32_t prefix = tag / 256;
    if (prefix < 0 || prefix >= TagIndex::kPrefixes) return nullptr;
    const TagIndex& index = TheTagIndex();
    const int8_t t = index.tableOf[prefix];
    if (t < 0) return nullptr;
    const size_t at = static_cast<size_t>(tag & 0xFF);
    // The slot is null if the table exists but has no row for this tag. The size is read only
    // after that test, since its 0 would not tell a gap from an empty text.
    row = index.rows[static_cast<size_t>(t)][at];
    if (row) *text = std::string_view(row->text, index.sizes[static_cast<size_t>(t)][at]);
    return row;
}

// Finds a row by its exact keyword, case and trailing tabs included: "ID" alone does not match
// "ID\t\t\t\t\t". The first match wins, and the given table is searched before the shared user
// rows. A miss ends the program, so this suits keywords fixed in code; text read from a file must
// not be passed without checking it first.
const Keyword& Row(const KeywordTable& table, std::string_view text) {
    for (int32_t i = 0; i < table.count; ++i)
        if (text == table.rows[i].text) return table.rows[i];
    if (text == kUserReserved.text) return kUserReserved;
    if (text == kUserData.text) return kUserData;
    __builtin_trap();  // a table of this library names a row that is not there
}

// The accessors hand out a small pointer-and-count view by value. The rows behind it are static,
// so a caller may keep the view or pointers to its rows.
KeywordTable SceneKeywords() { return Table(kScene); }
KeywordTable ObjectKeywords() { return Table(kObject); }
KeywordTable NodeKeywords() { return Table(kNode); }
KeywordTable ModelKeywords() { return Table(kModel); }
KeywordTable PolygonKeywords() { return Table(kPolygon); }
KeywordTable PolygonVertexKeywords() { return Table(kPolygonVertex); }
KeywordTable VertexKeywords() { return Table(kVertex); }
KeywordTable EnvWeightKeywords() { return Table(kEnvWeight); }
KeywordTable PictureKeywords() { return Table(kPicture); }
KeywordTable MaterialKeywords() { return Table(kMaterial); }
KeywordTable TextureKeywords() { return Table(kTexture); }
KeywordTable InstanceModelKeywords() { return Table(kInstanceModel); }
KeywordTable BoneKeywords() { return Table(kBone); }
KeywordTable IKChainRootKeywords() { return Table(kIKChainRoot); }
KeywordTable IKChainKeywords() { return Table(kIKChain); }
KeywordTable IKBoneKeywords() { return Table(kIKBone); }
KeywordTable IKEffectorKeywords() { return Table(kIKEffector); }
// By text this table gives both spellings of the translation keywords: TransrationNumber is row 1
// and TranslationNumber row 21, both with tag 0x20002. Code that picks a row by text thereby picks
// the spelling too.
KeywordTable MotionKeywords() { return Table(kMotion); }
KeywordTable ModelMotionKeywords() { return Table(kModelMotion); }
KeywordTable ShapeKeyKeywords() { return Table(kShapeKey); }
KeywordTable MorphTargetKeywords() { return Table(kMorphTarget); }
KeywordTable LightKeywords() { return Table(kLight); }
KeywordTable CameraKeywords() { return Table(kCamera); }
KeywordTable LightMotionKeywords() { return Table(kLightMotion); }
KeywordTable CameraMotionKeywords() { return Table(kCameraMotion); }
KeywordTable MaterialAnimationKeywords() { return Table(kMaterialAnimation); }
KeywordTable TextureAnimationKeywords() { return Table(kTextureAnimation); }

// Returns the row number, not the value, or -1 if no row has the value. In kShadingTypeNames 99
// gives 6 and 1 gives -1, so the result must be checked before it is used as a subscript. With
// repeated values the first row is returned.
int32_t EnumIndexOfValue(const EnumTable& table, int32_t value) {
    for (int32_t i = 0; i < table.count; ++i)
        if (table.rows[i].value == value) return i;
    return -1;
}

// The reverse of EnumIndexOfValue, but it delivers the value itself. The comparison is exact, and
// the first row with the name wins: Model in kItemMotionTypeNames gives 0x4000, although a later
// row pairs it with 0x21000. On false, *value is unchanged, so a default set by the caller
// survives.
bool EnumValueOfName(const EnumTable& table, std::string_view name, int32_t* value) {
    for (int32_t i = 0; i < table.count; ++i)
        if (name == table.rows[i].name) {
            *value = table.rows[i].value;
            return true;
        }
    return false;
}

// Matches the item type exactly: 0x13000 gives a head, but the tag 0x13005 of one of its rows
// gives null. The strings are literals and must not be freed.
const char* ItemHead(int32_t itemType) {
    switch (itemType) {
        case 0x1000: return "#Scene";
        case 0x2000: return "#Object";
        case 0x3000: return "#Node";
        case 0x4000: return "#Model";
        case 0x6000: return "#Polygon";
        case 0x7000: return "#PolygonVertex";
        case 0x10000: return "#Vertex";
        case 0x11000: return "#EnvWeight";
        case 0x12000: return "#Material";
        case 0x13000: return "#Texture";
        // Has a head but no entry in kTagTables, like the Shape and Morph vertex and polygon items
        // below. Knowing the name of an item type therefore does not imply that it has keyword
        // rows.
        case 0x14000: return "#BoundingArea";
        case 0x15000: return "#InstanceModel";
        case 0x16000: return "#Bone";
        case 0x17000: return "#Camera";
        case 0x18000: return "#Light";
        case 0x19000: return "#Picture";
        case 0x20000: return "#Motion";
        case 0x21000: return "#ModelMotion";
        case 0x22000: return "#ShapeKey";
        case 0x23000: return "#ShapeVertex";
        case 0x25000: return "#ShapePolygon";
        case 0x26000: return "#ShapePolygonVertex";
        case 0x27000: return "#MaterialAnimation";
        case 0x28000: return "#TextureAnimation";
        case 0x29000: return "#CameraMotion";
        case 0x30000: return "#LightMotion";
        case 0x31000: return "#MorphTarget";
        case 0x32000: return "#MorphPolygon";
        case 0x33000: return "#MorphPolygonVertex";
        case 0x34000: return "#MorphVertex";
        case 0x41000: return "#SIIKChainRoot";
        case 0x42000: return "#SIIKChain";
        case 0x43000: return "#SIIKBone";
        case 0x44000: return "#SIIKEffector";
        // The key types from here on have prefixes of 0x1000 and above, beyond the tag index, so
        // FindKeywordByTag returns null for them. They are the same numbers that kKeyTypeNames and
        // kNormalKey use.
        case 0x100000: return "#FloatKey";
        case 0x102000: return "#QuaternionKey";
        case 0x103000: return "#IDKey";
        case 0x104000: return "#ItemIDKey";
        case 0x105000: return "#TypicalKey";
        case 0x106000: return "#UIDKey";
        case 0x107000: return "#TypicalUIDKey";
        default: return nullptr;
    }
}

// Skips the leading # by pointing one character into the literal of ItemHead, so 0x20000 gives
// Motion without a copy. This relies on the heads starting with exactly one such character. Null
// has to be passed on separately, because adding 1 to it would be undefined and would hide the
// unknown type from the caller.
const char* ItemName(int32_t itemType) {
    const char* head = ItemHead(itemType);
    return head ? head + 1 : nullptr;
}

}  // namespace zqr090::file
