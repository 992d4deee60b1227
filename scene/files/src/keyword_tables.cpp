// Keyword rows of every item type. Only length and itemType change at run
// time (zqFilePrepareKeywordTables).
#include <cstring>

#include "keywords.h"

namespace {

// Builds one table row from literals. Because it is constexpr and its arguments are constants, the
// arrays below are filled without any start-up code, so another file's static initialiser can
// already look rows up. The row types are not const, since zqFilePrepareKeywordTables still has to
// write two fields into each row.
constexpr ZQR_KeywordRow Row(const char* keyword, int32_t always, float dflt, int32_t member,
                             int32_t kind, int32_t count, int32_t member2, int32_t tag) {
    // The empty braces zero the whole row first. That leaves length and itemType at 0 until
    // zqFilePrepareKeywordTables runs, and it also ends a short keyword with a zero byte, which
    // the copy loop below does not write itself.
    ZQR_KeywordRow r{};
    // Copies the keyword with its trailing tabs, which belong to the stored text and are not
    // counted in length later. The copy stops after 151 characters, so a longer literal would be
    // cut without a message.
    for (int i = 0; keyword[i] != 0 && i < 151; ++i) r.keyword[i] = keyword[i];
    r.alwaysWrite = always;
    r.defaultValue = dflt;
    // The member number does not identify a row by itself. A list can take two rows with the same
    // member, told apart by kind: in kModelRows, VertexNumber and VertexPtr both carry 0x7000, the
    // first with kind 20 and the second with kind 24.
    r.member = member;
    r.kind = kind;
    // For rows of fixed size this is the number of values, such as 3 for Translation and 4 for
    // Quaternion. The UserData rows carry -1, and so do the kind 12 text rows except those of
    // kCustomShaderRows, which carry 1. Code that loops up to count has to treat -1 apart.
    r.count = count;
    // Nonzero in the rows of kinds 25, 29, 30 and 31, whose count is 2 because one keyword covers
    // two members. UVRepeat, for example, pairs member 0x10009 with member2 0x10010. The order
    // matters and is not always ascending: IOAngleNumber has 0x15002 first and 0x15001 second.
    r.member2 = member2;
    // In each table the tags run 0, 1, 2 and so on in step with the row's position, except for
    // UserDataNo and UserData, which come last with 100 and 101. zqFileKeywordRow uses a tag as an
    // array index and relies on this, so a new row must go before the user data rows and take the
    // next free number; inserting one in the middle shifts what later tags select.
    r.tag = tag;
    return r;
}

// Scene
ZQR_KeywordRow kSceneRows[] = {
    Row("ZQRVersion\t\t\t", 1, 0.0f, 0x1001, 12, -1, 0, 0),
    Row("DeveloperName\t\t", 1, 0.0f, 0x1002, 12, -1, 0, 1),
    Row("ToolName\t\t\t", 1, 0.0f, 0x1003, 12, -1, 0, 2),
    Row("ToolVersion\t\t\t", 1, 0.0f, 0x1004, 12, -1, 0, 3),
    Row("ExpoterVersion\t\t", 1, 0.0f, 0x1005, 12, -1, 0, 4),
    Row("SceneName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 5),
    Row("ObjectNumber\t\t", 0, 0.0f, 0x2000, 20, 1, 0, 6),
    Row("ObjectPtr\t\t\t", 0, 0.0f, 0x2000, 24, 1, 0, 7),
    Row("CameraNumber\t\t", 0, 0.0f, 0x13000, 20, 1, 0, 8),
    Row("LightNumber\t\t\t", 0, 0.0f, 0x15000, 20, 1, 0, 9),
    Row("CameraChangeNumber\t", 0, 0.0f, 0x14000, 20, 1, 0, 10),
    Row("CameraChangePtr\t\t", 0, 0.0f, 0x14000, 24, 1, 0, 11),
    Row("StartFrame\t\t\t", 0, 0.0f, 0x1006, 19, 1, 0, 12),
    Row("EndFrame\t\t\t", 0, 0.0f, 0x1007, 19, 1, 0, 13),
    Row("FrameRate\t\t\t", 0, 0.0f, 0x1008, 19, 1, 0, 14),
    Row("CoordinatesType\t\t", 0, 0.0f, 0x1009, 20, 1, 0, 15),
    Row("CoordinatesBase\t\t", 0, 0.0f, 0x1010, 19, 3, 0, 16),
    Row("AngelUnit\t\t\t", 1, 0.0f, 0x1012, 28, 1, 0, 17),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Object
ZQR_KeywordRow kObjectRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FullName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("NodeNumber\t\t\t", 0, 0.0f, 0x3000, 20, 1, 0, 2),
    Row("NodePtr\t\t\t\t", 0, 0.0f, 0x3000, 24, 1, 0, 3),
    Row("ModelNumber\t\t\t", 0, 0.0f, 0x4000, 20, 1, 0, 4),
    Row("InstanceModelNumber\t", 0, 0.0f, 0x11000, 20, 1, 0, 5),
    Row("BoneNumber\t\t\t", 0, 0.0f, 0x12000, 20, 1, 0, 6),
    Row("CameraNumber\t\t", 0, 0.0f, 0x13000, 20, 1, 0, 7),
    Row("LightNumber\t\t\t", 0, 0.0f, 0x15000, 20, 1, 0, 8),
    Row("FrameNumber\t\t\t", 1, 0.0f, 0x50033, 20, 1, 0, 9),
    Row("TextureNumber\t\t", 1, 0.0f, 0x10000, 20, 1, 0, 10),
    Row("MaterialNumber\t\t", 1, 0.0f, 0x9000, 20, 1, 0, 11),
    Row("MaterialPtr\t\t\t", 1, 0.0f, 0x9000, 24, 1, 0, 12),
    Row("PictureNumber\t\t", 1, 0.0f, 0x16000, 20, 1, 0, 13),
    Row("PicturePtr\t\t\t", 0, 0.0f, 0x16000, 24, 1, 0, 14),
    Row("CustomShader\t\t", 0, 0.0f, 0x33000, 20, 1, 0, 15),
    Row("CustomShaderPtr\t\t", 0, 0.0f, 0x33000, 24, 1, 0, 16),
    Row("TRSMotionLayerNo\t", 0, 0.0f, 0x20000, 20, 1, 0, 17),
    Row("TRSMotionLayerPtr\t", 0, 0.0f, 0x20000, 24, 1, 0, 18),
    Row("MaterialClusterNo\t", 0, 0.0f, 0x107000, 20, 1, 0, 19),
    Row("MaterialClusterPtr\t", 0, 0.0f, 0x107000, 24, 1, 0, 20),
    Row("PreviousObject\t\t", 1, 0.0f, 0x50024, 24, 1, 0, 21),
    Row("NextObject\t\t\t", 1, 0.0f, 0x50023, 24, 1, 0, 22),
    Row("ScaleInheritType\t", 0, 0.0f, 0x2001, 28, 1, 0, 23),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Node
ZQR_KeywordRow kNodeRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FullName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("NodeType\t\t\t", 0, 0.0f, 0x800001, 28, 1, 0, 2),
    Row("NodeItemPtr\t\t\t", 0, 0.0f, 0x50008, 24, 1, 0, 3),
    Row("RotationType\t\t", 1, 0.0f, 0x800003, 28, 1, 0, 4),
    Row("Translation\t\t\t", 0, 0.0f, 0x50012, 19, 3, 0, 5),
    Row("Rotation\t\t\t", 0, 0.0f, 0x50014, 19, 3, 0, 6),
    Row("Quaternion\t\t\t", 0, -100000.0f, 0x50018, 19, 4, 0, 7),
    Row("Scale\t\t\t\t", 0, 1.0f, 0x50016, 19, 3, 0, 8),
    Row("InitTranslation\t\t", 0, 0.0f, 0x50013, 19, 3, 0, 9),
    Row("InitRotation\t\t", 0, 0.0f, 0x50015, 19, 3, 0, 10),
    Row("InitQuaternion\t\t", 0, -100000.0f, 0x50019, 19, 4, 0, 11),
    Row("InitScale\t\t\t", 0, 1.0f, 0x50017, 19, 3, 0, 12),
    Row("ParentPtr\t\t\t", 0, 0.0f, 0x50025, 24, 1, 0, 13),
    Row("ChildPtr\t\t\t", 0, 0.0f, 0x50026, 24, 1, 0, 14),
    Row("SiblingPtr\t\t\t", 0, 0.0f, 0x50027, 24, 1, 0, 15),
    Row("PreSiblingPtr\t\t", 0, 0.0f, 0x50028, 24, 1, 0, 16),
    Row("MotionPtr\t\t\t", 0, 0.0f, 0x18000, 24, 1, 0, 17),
    Row("RotationPivot\t\t", 0, 0.0f, 0x3001, 19, 3, 0, 18),
    Row("ScalePivot\t\t\t", 0, 0.0f, 0x3002, 19, 3, 0, 19),
    Row("PivotPosition\t\t", 0, 0.0f, 0x3003, 19, 3, 0, 20),
    Row("PivotRotation\t\t", 0, 0.0f, 0x3004, 19, 3, 0, 21),
    Row("EnvelopeRefNode\t\t", 0, 0.0f, 0x3005, 28, 1, 0, 22),
    Row("RotationReset\t\t", 0, 0.0f, 0x3006, 22, 1, 0, 23),
    Row("TransInherit\t\t", 0, 1.0f, 0x3007, 23, 3, 0, 24),
    Row("RotationInherit\t\t", 0, 1.0f, 0x3010, 23, 3, 0, 25),
    Row("ScaleInherit\t\t", 0, 1.0f, 0x3013, 23, 3, 0, 26),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Model
ZQR_KeywordRow kModelRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("PolygonNumber\t\t", 0, 0.0f, 0x5000, 20, 1, 0, 1),
    Row("PolygonPtr\t\t\t", 0, 0.0f, 0x5000, 24, 1, 0, 2),
    Row("VertexNumber\t\t", 0, 0.0f, 0x7000, 20, 1, 0, 3),
    Row("VertexPtr\t\t\t", 0, 0.0f, 0x7000, 24, 1, 0, 4),
    Row("NormalNumber\t\t", 0, 0.0f, 0x50011, 20, 1, 0, 5),
    Row("NormalPtr\t\t\t", 0, 0.0f, 0x50011, 24, 1, 0, 6),
    Row("PolyNormalNumber\t", 0, 0.0f, 0x5002, 20, 1, 0, 7),
    Row("PolyNormalPtr\t\t", 0, 0.0f, 0x5002, 24, 1, 0, 8),
    Row("DiffuseNumber\t\t", 0, 0.0f, 0x50030, 20, 1, 0, 9),
    Row("DiffusePtr\t\t\t", 0, 0.0f, 0x50030, 24, 1, 0, 10),
    Row("SpecularNumber\t\t", 0, 0.0f, 0x50032, 20, 1, 0, 11),
    Row("SpecularPtr\t\t\t", 0, 0.0f, 0x50032, 24, 1, 0, 12),
    Row("UVNumber\t\t\t", 0, 0.0f, 0x200000, 20, 1, 0, 13),
    Row("UVPtr\t\t\t\t", 0, 0.0f, 0x200000, 24, 1, 0, 14),
    Row("MaterialNo\t\t\t", 0, 0.0f, 0x107000, 20, 1, 0, 15),
    Row("TangentNumber\t\t", 0, 0.0f, 0x4001, 20, 1, 0, 16),
    Row("TangentPtr\t\t\t", 0, 0.0f, 0x4001, 24, 1, 0, 17),
    Row("BinormalNumber\t\t", 0, 0.0f, 0x4002, 20, 1, 0, 18),
    Row("BinormalPtr\t\t\t", 0, 0.0f, 0x4002, 24, 1, 0, 19),
    Row("TangentSpaceNumber\t", 0, 0.0f, 0x4003, 20, 1, 0, 20),
    Row("TangentSpacePtr\t\t", 0, 0.0f, 0x4003, 24, 1, 0, 21),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Polygon
ZQR_KeywordRow kPolygonRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("PolygonVertexNumber\t", 0, 0.0f, 0x5001, 20, 1, 0, 1),
    Row("PolygonVertexPtr\t", 0, 0.0f, 0x5001, 24, 1, 0, 2),
    Row("NormalID\t\t\t", 0, 0.0f, 0x5002, 20, 1, 0, 3),
    Row("PolygonType\t\t\t", 0, 0.0f, 0x50004, 28, 1, 0, 4),
    Row("ClusterID\t\t\t", 1, 0.0f, 0x107000, 20, 1, 0, 5),
};

// PolygonVertex
ZQR_KeywordRow kPolygonVertexRows[] = {
    Row("VertexIndex\t\t\t", 1, 0.0f, 0x7000, 20, 1, 0, 0),
    Row("NormalID\t\t\t", 0, 0.0f, 0x50011, 20, 1, 0, 1),
    Row("DiffuseID\t\t\t", 0, 0.0f, 0x50030, 20, 1, 0, 2),
    Row("SpecularID\t\t\t", 0, 0.0f, 0x50032, 20, 1, 0, 3),
    Row("UVLayerNo\t\t\t", 0, 0.0f, 0x28000, 20, 1, 0, 4),
    Row("UVLayerPtr\t\t\t", 0, 0.0f, 0x28000, 24, 1, 0, 5),
    Row("TangentID\t\t\t", 0, 0.0f, 0x4001, 20, 1, 0, 6),
    Row("BinormalID\t\t\t", 0, 0.0f, 0x4002, 20, 1, 0, 7),
    Row("TSpaceLayerPtr\t\t", 0, 0.0f, 0x34000, 24, 1, 0, 8),
    Row("TSpaceLayerNo\t\t", 0, 0.0f, 0x34000, 20, 1, 0, 9),
};

// Vertex
ZQR_KeywordRow kVertexRows[] = {
    Row("VertexIndex\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Position\t\t\t", 1, 0.0f, 0x50010, 19, 3, 0, 1),
    Row("EnvelopeNodeNumber\t", 0, 0.0f, 0x8000, 20, 1, 0, 2),
    Row("WeightPtr\t\t\t", 0, 0.0f, 0x8000, 24, 1, 0, 3),
};

// EnvWeight
ZQR_KeywordRow kEnvWeightRows[] = {
    Row("NodeID\t\t\t\t", 1, 0.0f, 0x3000, 20, 1, 0, 0),
    Row("Weight\t\t\t\t", 1, 0.0f, 0x8000, 19, 1, 0, 1),
};

// Material
ZQR_KeywordRow kMaterialRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FullName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("ShadingType\t\t\t", 1, 0.0f, 0x9001, 28, 1, 0, 2),
    Row("Ambient\t\t\t\t", 0, 0.0f, 0x50031, 19, 3, 0, 3),
    Row("Diffuse\t\t\t\t", 0, 1.0f, 0x50030, 19, 3, 0, 4),
    Row("Specular\t\t\t", 0, 0.0f, 0x50032, 19, 3, 0, 5),
    Row("SpecularLevel\t\t", 0, 0.0f, 0x9011, 19, 1, 0, 6),
    Row("SpecularGlossiness\t", 0, 0.0f, 0x9012, 19, 1, 0, 7),
    Row("Transparency\t\t", 0, 0.0f, 0x9003, 19, 1, 0, 8),
    Row("Emissive\t\t\t", 0, 0.0f, 0x9004, 19, 4, 0, 9),
    Row("DoubleSide\t\t\t", 0, 0.0f, 0x9005, 22, 1, 0, 10),
    Row("Wire\t\t\t\t", 0, 0.0f, 0x9006, 22, 1, 0, 11),
    Row("IgnoreLight\t\t\t", 0, 0.0f, 0x9007, 22, 1, 0, 12),
    Row("Reflection\t\t\t", 0, 0.0f, 0x9008, 19, 1, 0, 13),
    Row("Refraction\t\t\t", 0, 1.0f, 0x9009, 19, 1, 0, 14),
    Row("Flat\t\t\t\t", 0, 0.0f, 0x9010, 22, 1, 0, 15),
    Row("TextureNumber\t\t", 0, 0.0f, 0x10000, 20, 1, 0, 16),
    Row("TexturePtr\t\t\t", 0, 0.0f, 0x10000, 24, 1, 0, 17),
    Row("MaterialAnim\t\t", 0, 0.0f, 0x23000, 24, 1, 0, 18),
    Row("CustomShaderID\t\t", 0, 0.0f, 0x33000, 20, 1, 0, 19),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Texture
ZQR_KeywordRow kTextureRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FullName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("Type\t\t\t\t", 1, 0.0f, 0x50004, 28, 1, 0, 2),
    Row("PictureID\t\t\t", 1, 0.0f, 0x16000, 20, 1, 0, 3),
    Row("PictureType\t\t\t", 0, 0.0f, 0x10001, 28, 1, 0, 4),
    Row("TextureMethod\t\t", 1, 0.0f, 0x10003, 28, 1, 0, 5),
    Row("UVID\t\t\t\t", 1, 0.0f, 0x200000, 20, 1, 0, 6),
    Row("UVDirection\t\t\t", 1, 0.0f, 0x10004, 28, 1, 0, 7),
    Row("UVRepeat\t\t\t", 0, 1.0f, 0x10009, 29, 2, 0x10010, 8),
    Row("UVScale\t\t\t\t", 0, 1.0f, 0x10007, 29, 2, 0x10008, 9),
    Row("UVOffset\t\t\t", 0, 0.0f, 0x10005, 29, 2, 0x10006, 10),
    Row("UAlternate\t\t\t", 0, 0.0f, 0x10015, 22, 1, 0, 11),
    Row("VAlternate\t\t\t", 0, 0.0f, 0x10016, 22, 1, 0, 12),
    Row("UVMinCrop\t\t\t", 0, 0.0f, 0x10011, 29, 2, 0x10012, 13),
    Row("UVMaxCrop\t\t\t", 0, 1.0f, 0x10013, 29, 2, 0x10014, 14),
    Row("Blend\t\t\t\t", 0, 1.0f, 0x10018, 19, 1, 0, 15),
    Row("ClampType\t\t\t", 0, 0.0f, 0x10017, 28, 1, 0, 16),
    Row("Space\t\t\t\t", 0, 0.0f, 0x10019, 28, 1, 0, 17),
    Row("TextureAnimation\t", 0, 0.0f, 0x24000, 24, 1, 0, 18),
    Row("BlendType\t\t\t", 0, 0.0f, 0x800015, 28, 1, 0, 19),
    Row("TSpaceLayerIdx\t\t", 0, 0.0f, 0x34000, 20, 1, 0, 20),
    Row("UVIdx\t\t\t\t", 1, 0.0f, 0x200000, 20, 1, 0, 21),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// InstanceModel
ZQR_KeywordRow kInstanceModelRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("SourceNodeName\t\t", 1, 0.0f, 0x11001, 12, -1, 0, 1),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Bone
ZQR_KeywordRow kBoneRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Camera
ZQR_KeywordRow kCameraRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Type\t\t\t\t", 1, 0.0f, 0x50004, 28, 1, 0, 1),
    Row("Target\t\t\t\t", 0, 0.0f, 0x13001, 19, 3, 0, 2),
    Row("Roll\t\t\t\t", 0, 0.0f, 0x13002, 19, 1, 0, 3),
    Row("Angle\t\t\t\t", 0, 0.0f, 0x13003, 19, 1, 0, 4),
    Row("NearZ\t\t\t\t", 0, 0.0f, 0x13004, 19, 1, 0, 5),
    Row("FarZ\t\t\t\t", 0, 0.0f, 0x13005, 19, 1, 0, 6),
    Row("UpTarget\t\t\t", 0, 0.0f, 0x13006, 19, 3, 0, 7),
    Row("ImageAspect\t\t\t", 0, 1.333333f, 0x13007, 19, 1, 0, 8),
    Row("FovType\t\t\t\t", 1, 0.0f, 0x13008, 28, 1, 0, 9),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Light
ZQR_KeywordRow kLightRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Type\t\t\t\t", 1, 0.0f, 0x50004, 28, 1, 0, 1),
    Row("VectorType\t\t\t", 1, 0.0f, 0x800020, 28, 1, 0, 2),
    Row("Color\t\t\t\t", 0, 1.0f, 0x15010, 19, 4, 0, 3),
    Row("Target\t\t\t\t", 0, 0.0f, 0x13001, 19, 3, 0, 4),
    Row("Vector\t\t\t\t", 0, 0.0f, 0x15009, 19, 3, 0, 5),
    Row("Outer-InnerAngle\t", 0, 0.0f, 0x15001, 29, 2, 0x15002, 6),
    Row("Outer-InnerRange\t", 0, 0.0f, 0x15003, 29, 2, 0x15004, 7),
    Row("NearRangeStart-End\t", 0, 0.0f, 0x15005, 29, 2, 0x15006, 8),
    Row("FarRangeStart-End\t", 0, 0.0f, 0x15007, 29, 2, 0x15008, 9),
    Row("Intensity\t\t\t", 0, 1.0f, 0x10002, 19, 1, 0, 10),
    Row("Decline\t\t\t\t", 0, 1.0f, 0x15011, 28, 1, 0, 11),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// Picture
ZQR_KeywordRow kPictureRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FileName\t\t\t", 1, 0.0f, 0x16001, 12, -1, 0, 1),
    Row("Width\t\t\t\t", 1, 0.0f, 0x16003, 20, 1, 0, 2),
    Row("Height\t\t\t\t", 1, 0.0f, 0x16004, 20, 1, 0, 3),
    Row("Depth\t\t\t\t", 0, 0.0f, 0x16005, 20, 1, 0, 4),
    Row("AlphaType\t\t\t", 0, 0.0f, 0x16002, 28, 1, 0, 5),
};

// Motion
ZQR_KeywordRow kMotionRows[] = {
    Row("TRSNumber\t\t\t", 0, 0.0f, 0x19000, 20, 1, 0, 0),
    Row("TRSDataPtr\t\t\t", 0, 0.0f, 0x19000, 24, 1, 0, 1),
    Row("RotationType\t\t", 0, 0.0f, 0x800003, 28, 1, 0, 2),
    Row("UserFloatMotionType\t", 0, 0.0f, 0x800009, 27, 1, 0, 3),
    Row("UserFloatMotionNo\t", 0, 0.0f, 0x18001, 20, 1, 0, 4),
    Row("UserFloatMotionPtr\t", 0, 0.0f, 0x18001, 24, 1, 0, 5),
    Row("UserUIDDataType\t\t", 0, 0.0f, 0x800010, 27, 1, 0, 6),
    Row("UserUIDDataNo\t\t", 0, 0.0f, 0x18002, 20, 1, 0, 7),
    Row("UserUIDDataPtr\t\t", 0, 0.0f, 0x18002, 24, 1, 0, 8),
    Row("ItemMotionType\t\t", 1, 0.0f, 0x800001, 28, 1, 0, 9),
    Row("ItemMotionPtr\t\t", 1, 0.0f, 0x50008, 24, 1, 0, 10),
    Row("DisplayDataType\t\t", 0, 0.0f, 0x800011, 27, 1, 0, 11),
    Row("DisplayNumber\t\t", 0, 0.0f, 0x18003, 20, 1, 0, 12),
    Row("DisplayPtr\t\t\t", 0, 0.0f, 0x18003, 24, 1, 0, 13),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// TRSMotion
ZQR_KeywordRow kTRSMotionRows[] = {
    Row("TranslationDataType\t", 0, 0.0f, 0x800002, 27, 3, 0, 0),
    Row("TranslationNumber\t", 0, 0.0f, 0x50012, 20, 3, 0, 1),
    Row("TranslationPtr\t\t", 0, 0.0f, 0x50012, 24, 3, 0, 2),
    Row("RotationDataType\t", 0, 0.0f, 0x800003, 27, 3, 0, 3),
    Row("RotationNumber\t\t", 0, 0.0f, 0x50014, 20, 3, 0, 4),
    Row("RotationPtr\t\t\t", 0, 0.0f, 0x50014, 24, 3, 0, 5),
    Row("QuaternionNumber\t", 0, 0.0f, 0x50018, 20, 1, 0, 6),
    Row("QuaternionPtr\t\t", 0, 0.0f, 0x50018, 24, 1, 0, 7),
    Row("ScaleDataType\t\t", 0, 0.0f, 0x800004, 27, 3, 0, 8),
    Row("ScaleNumber\t\t\t", 0, 0.0f, 0x50016, 20, 3, 0, 9),
    Row("ScalePtr\t\t\t", 0, 0.0f, 0x50016, 24, 3, 0, 10),
    Row("ID\t\t\t\t\t", 0, 0.0f, 0x50000, 20, 1, 0, 11),
};

// TRSMotionLayer
ZQR_KeywordRow kTRSMotionLayerRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Name\t\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("WeightDataType\t\t", 1, 0.0f, 0x800031, 27, 1, 0, 2),
    Row("WeightDataNo\t\t", 1, 0.0f, 0x8000, 20, 1, 0, 3),
    Row("WeightDataPtr\t\t", 1, 0.0f, 0x8000, 24, 1, 0, 4),
    Row("MinFrame\t\t\t", 1, 0.0f, 0x20001, 19, 1, 0, 5),
    Row("MaxFrame\t\t\t", 1, 0.0f, 0x20002, 19, 1, 0, 6),
};

// ModelMotion
ZQR_KeywordRow kModelMotionRows[] = {
    Row("ShapeKeyNumber\t\t", 0, 0.0f, 0x22000, 20, 1, 0, 0),
    Row("ShapeKeyPtr\t\t\t", 0, 0.0f, 0x22000, 24, 1, 0, 1),
    Row("MorphTargetNumber\t", 0, 0.0f, 0x27000, 20, 1, 0, 2),
    Row("MorphTargetPtr\t\t", 0, 0.0f, 0x27000, 24, 1, 0, 3),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// ShapeKey
ZQR_KeywordRow kShapeKeyRows[] = {
    Row("KeyFrame\t\t\t", 1, 0.0f, 0x50033, 19, 1, 0, 0),
    Row("UsePosition\t\t\t", 0, 1.0f, 0x22001, 22, 1, 0, 1),
    Row("UseNormal\t\t\t", 0, 1.0f, 0x22002, 22, 1, 0, 2),
    Row("UseVertexColor\t\t", 0, 0.0f, 0x22003, 22, 1, 0, 3),
    Row("UseUV\t\t\t\t", 0, 0.0f, 0x22004, 22, 1, 0, 4),
    Row("VertexNumber\t\t", 0, 0.0f, 0x7000, 20, 1, 0, 5),
    Row("VertexPtr\t\t\t", 0, 0.0f, 0x7000, 24, 1, 0, 6),
    Row("NormalNumber\t\t", 0, 0.0f, 0x50011, 20, 1, 0, 7),
    Row("NormalPtr\t\t\t", 0, 0.0f, 0x50011, 24, 1, 0, 8),
    Row("DiffuseNumber\t\t", 0, 0.0f, 0x50030, 20, 1, 0, 9),
    Row("DiffusePtr\t\t\t", 0, 0.0f, 0x50030, 24, 1, 0, 10),
    Row("SpecularNumber\t\t", 0, 0.0f, 0x50032, 20, 1, 0, 11),
    Row("SpecularPtr\t\t\t", 0, 0.0f, 0x50032, 24, 1, 0, 12),
    Row("UVNumber\t\t\t", 0, 0.0f, 0x200000, 20, 1, 0, 13),
    Row("UVPtr\t\t\t\t", 0, 0.0f, 0x200000, 24, 1, 0, 14),
    Row("TangentSpace\t\t", 0, 0.0f, 0x4003, 24, 1, 0, 15),
    Row("TangentSpaceNumber\t", 0, 0.0f, 0x4003, 20, 1, 0, 16),
    Row("UseTangentSpace\t\t", 0, 0.0f, 0x22005, 22, 1, 0, 17),
};

// MaterialAnimation
ZQR_KeywordRow kMaterialAnimationRows[] = {
    Row("TransparencyType\t", 0, 0.0f, 0x800006, 27, 1, 0, 0),
    Row("TransparencyNumber\t", 0, 0.0f, 0x9003, 20, 1, 0, 1),
    Row("TransparencyPtr\t\t", 0, 0.0f, 0x9003, 24, 1, 0, 2),
    Row("DiffuseDataType\t\t", 0, 0.0f, 0x800005, 27, 3, 0, 3),
    Row("DiffuseNumber\t\t", 0, 0.0f, 0x50030, 20, 3, 0, 4),
    Row("DiffusePtr\t\t\t", 0, 0.0f, 0x50030, 24, 3, 0, 5),
    Row("SpecularDataType\t", 0, 0.0f, 0x800007, 27, 3, 0, 6),
    Row("SpecularNumber\t\t", 0, 0.0f, 0x50032, 20, 3, 0, 7),
    Row("SpecularPtr\t\t\t", 0, 0.0f, 0x50032, 24, 3, 0, 8),
    Row("AmbientDataType\t\t", 0, 0.0f, 0x800008, 27, 3, 0, 9),
    Row("AmbientNumber\t\t", 0, 0.0f, 0x50031, 20, 3, 0, 10),
    Row("AmbientPtr\t\t\t", 0, 0.0f, 0x50031, 24, 3, 0, 11),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// TextureAnimation
ZQR_KeywordRow kTextureAnimationRows[] = {
    Row("PictureChangeNumber\t", 0, 0.0f, 0x24001, 20, 1, 0, 0),
    Row("PictureChangePtr\t", 0, 0.0f, 0x24001, 24, 1, 0, 1),
    Row("BlendType\t\t\t", 0, 0.0f, 0x800015, 27, 1, 0, 2),
    Row("BlendNumber\t\t\t", 0, 0.0f, 0x10018, 20, 1, 0, 3),
    Row("BlendPtr\t\t\t", 0, 0.0f, 0x10018, 24, 1, 0, 4),
    Row("UOffestType\t\t\t", 0, 0.0f, 0x800012, 27, 1, 0, 5),
    Row("UOffestNumber\t\t", 0, 0.0f, 0x10005, 20, 1, 0, 6),
    Row("UOffestPtr\t\t\t", 0, 0.0f, 0x10005, 24, 1, 0, 7),
    Row("VOffestType\t\t\t", 0, 0.0f, 0x800013, 27, 1, 0, 8),
    Row("VOffestNumber\t\t", 0, 0.0f, 0x10006, 20, 1, 0, 9),
    Row("VOffestPtr\t\t\t", 0, 0.0f, 0x10006, 24, 1, 0, 10),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// CameraMotion
ZQR_KeywordRow kCameraMotionRows[] = {
    Row("TargetDataType\t\t", 0, 0.0f, 0x800016, 27, 3, 0, 0),
    Row("TargetNumber\t\t", 0, 0.0f, 0x13001, 20, 3, 0, 1),
    Row("TargetPtr\t\t\t", 0, 0.0f, 0x13001, 24, 3, 0, 2),
    Row("RollDataType\t\t", 0, 0.0f, 0x800017, 27, 1, 0, 3),
    Row("RollDataNumber\t\t", 0, 0.0f, 0x13002, 20, 1, 0, 4),
    Row("RollDataPtr\t\t\t", 0, 0.0f, 0x13002, 24, 1, 0, 5),
    Row("AngleDataType\t\t", 0, 0.0f, 0x800018, 27, 1, 0, 6),
    Row("AngleDataNumber\t\t", 0, 0.0f, 0x13003, 20, 1, 0, 7),
    Row("AngleDataPtr\t\t", 0, 0.0f, 0x13003, 24, 1, 0, 8),
    Row("UpTargetDataType\t", 0, 0.0f, 0x800019, 27, 3, 0, 9),
    Row("UpTargetDataNumber\t", 0, 0.0f, 0x13006, 20, 3, 0, 10),
    Row("UpTargetDataPtr\t\t", 0, 0.0f, 0x13006, 24, 3, 0, 11),
    Row("NearDataType\t\t", 0, 0.0f, 0x25001, 27, 1, 0, 12),
    Row("NearDataNumber\t\t", 0, 0.0f, 0x13004, 32, 1, 0, 13),
    Row("NearDataPtr\t\t\t", 0, 0.0f, 0x13004, 24, 1, 0, 14),
    Row("FarDataType\t\t\t", 0, 0.0f, 0x25002, 27, 1, 0, 15),
    Row("FarDataNumber\t\t", 0, 0.0f, 0x13005, 32, 1, 0, 16),
    Row("FarDataPtr\t\t\t", 0, 0.0f, 0x13005, 24, 1, 0, 17),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// LightMotion
ZQR_KeywordRow kLightMotionRows[] = {
    Row("ColorDataType\t\t", 0, 0.0f, 0x800021, 27, 4, 0, 0),
    Row("ColorNumber\t\t\t", 0, 0.0f, 0x15010, 20, 4, 0, 1),
    Row("ColorPtr\t\t\t", 0, 0.0f, 0x15010, 24, 4, 0, 2),
    Row("TargetDataType\t\t", 0, 0.0f, 0x800016, 27, 3, 0, 3),
    Row("TargetNumber\t\t", 0, 0.0f, 0x13001, 20, 3, 0, 4),
    Row("TargetPtr\t\t\t", 0, 0.0f, 0x13001, 24, 3, 0, 5),
    Row("IOAngleDataType\t\t", 0, 0.0f, 0x800023, 30, 2, 0x800022, 6),
    Row("IOAngleNumber\t\t", 0, 0.0f, 0x15002, 31, 2, 0x15001, 7),
    Row("IOAnglePtr\t\t\t", 0, 0.0f, 0x15002, 25, 2, 0x15001, 8),
    Row("IORangeDataType\t\t", 0, 0.0f, 0x800025, 30, 2, 0x800024, 9),
    Row("IORangeNumber\t\t", 0, 0.0f, 0x15004, 31, 2, 0x15003, 10),
    Row("IORangePtr\t\t\t", 0, 0.0f, 0x15004, 25, 2, 0x15003, 11),
    Row("NearRanDataTypeS/E\t", 0, 0.0f, 0x800026, 30, 2, 0x800027, 12),
    Row("NearRanNumberS/E\t", 0, 0.0f, 0x15005, 31, 2, 0x15006, 13),
    Row("NearRanPtrS/E\t\t", 0, 0.0f, 0x15005, 25, 2, 0x15006, 14),
    Row("FarRangeDataTypeS/E\t", 0, 0.0f, 0x800028, 30, 2, 0x800029, 15),
    Row("FarRangeNumberS/E\t", 0, 0.0f, 0x15007, 31, 2, 0x15008, 16),
    Row("FarRangePtrS/E\t\t", 0, 0.0f, 0x15007, 25, 2, 0x15008, 17),
    Row("IntensityDataType\t", 0, 0.0f, 0x800030, 27, 1, 0, 18),
    Row("IntensityNumber\t\t", 0, 0.0f, 0x10002, 20, 1, 0, 19),
    Row("IntensityPtr\t\t", 0, 0.0f, 0x10002, 24, 1, 0, 20),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// MorphTarget
ZQR_KeywordRow kMorphTargetRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("FullName\t\t\t", 1, 0.0f, 0x50001, 12, -1, 0, 1),
    Row("UsePosition\t\t\t", 0, 1.0f, 0x22001, 22, 1, 0, 2),
    Row("UseNormal\t\t\t", 0, 1.0f, 0x22002, 22, 1, 0, 3),
    Row("UseVertexColor\t\t", 0, 0.0f, 0x22003, 22, 1, 0, 4),
    Row("UseUV\t\t\t\t", 0, 0.0f, 0x22004, 22, 1, 0, 5),
    Row("WeightType\t\t\t", 0, 0.0f, 0x800031, 27, 1, 0, 6),
    Row("WeightNo\t\t\t", 0, 0.0f, 0x8000, 20, 1, 0, 7),
    Row("WeightPtr\t\t\t", 0, 0.0f, 0x8000, 24, 1, 0, 8),
    Row("VertexPtr\t\t\t", 0, 0.0f, 0x7000, 24, 1, 0, 9),
    Row("VertexNumber\t\t", 0, 0.0f, 0x7000, 20, 1, 0, 10),
    Row("NormalPtr\t\t\t", 0, 0.0f, 0x50011, 24, 1, 0, 11),
    Row("NormalNumber\t\t", 0, 0.0f, 0x50011, 20, 1, 0, 12),
    Row("DiffusePtr\t\t\t", 0, 0.0f, 0x50030, 24, 1, 0, 13),
    Row("DiffuseNumber\t\t", 0, 0.0f, 0x50030, 20, 1, 0, 14),
    Row("SpecularPtr\t\t\t", 0, 0.0f, 0x50032, 24, 1, 0, 15),
    Row("SpecularNumber\t\t", 0, 0.0f, 0x50032, 20, 1, 0, 16),
    Row("UVPtr\t\t\t\t", 0, 0.0f, 0x200000, 24, 1, 0, 17),
    Row("UVNumber\t\t\t", 0, 0.0f, 0x200000, 20, 1, 0, 18),
    Row("TangentSpacePtr\t\t", 0, 0.0f, 0x4003, 24, 1, 0, 19),
    Row("TangentSpaceNumber\t", 0, 0.0f, 0x4003, 20, 1, 0, 20),
    Row("UseTangentSpace\t\t", 0, 0.0f, 0x22005, 22, 1, 0, 21),
};

// SIIKChainRoot
ZQR_KeywordRow kSIIKChainRootRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("IK\t\t\t\t\t", 1, 1.0f, 0x50007, 22, 1, 0, 1),
    Row("ChainNo\t\t\t\t", 1, 0.0f, 0x30000, 20, 1, 0, 2),
    Row("ChainPtr\t\t\t", 0, 0.0f, 0x30000, 24, 1, 0, 3),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// SIIKChain
ZQR_KeywordRow kSIIKChainRows[] = {
    Row("NodeID\t\t\t\t", 1, 0.0f, 0x3000, 20, 1, 0, 0),
};

// SIIKBone
ZQR_KeywordRow kSIIKBoneRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Length\t\t\t\t", 1, 0.0f, 0x31001, 19, 1, 0, 1),
    Row("PreferAngle\t\t\t", 1, 0.0f, 0x31002, 19, 3, 0, 2),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// SIIKEffector
ZQR_KeywordRow kSIIKEffectorRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// CustomShader
ZQR_KeywordRow kCustomShaderRows[] = {
    Row("ID\t\t\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("Name\t\t\t\t", 1, 0.0f, 0x50001, 12, 1, 0, 1),
    Row("FileName\t\t\t", 1, 0.0f, 0x16001, 12, 1, 0, 2),
    Row("TechniqueName\t\t", 1, 0.0f, 0x33001, 12, 1, 0, 3),
};

// IDKey
ZQR_KeywordRow kIDKeyRows[] = {
    Row("ID\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
};

// ItemIDKey
ZQR_KeywordRow kItemIDKeyRows[] = {
    Row("ObjectID\t", 1, 0.0f, 0x2000, 20, 1, 0, 0),
    Row("ItemID\t\t", 1, 0.0f, 0x50008, 20, 1, 0, 1),
};

// MaterialCluster
ZQR_KeywordRow kMaterialClusterRows[] = {
    Row("ClusterID\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 0),
    Row("MaterialID\t\t\t", 1, 0.0f, 0x9000, 20, 1, 0, 1),
    Row("VertexColor\t\t\t", 1, 0.0f, 0x9013, 20, 1, 0, 2),
    Row("VertexSpecularColor\t", 1, 0.0f, 0x9014, 20, 1, 0, 3),
    Row("UserDataNo\t\t\t", 0, 0.0f, 0x500000, 20, 1, 0, 100),
    Row("UserData\t\t\t", 0, 0.0f, 0x500000, 26, -1, 0, 101),
};

// UV
ZQR_KeywordRow kUVRows[] = {
    Row("IDFXID\t\t", 1, 0.0f, 0x200000, 20, 1, 0, 0),
    Row("ID\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 1),
    Row("Data\t\t", 1, 0.0f, 0x50006, 19, 1, 0, 2),
};

// TangentSpace
ZQR_KeywordRow kTangentSpaceRows[] = {
    Row("TangentSpace", 1, 0.0f, 0x4003, 20, 1, 0, 0),
    Row("ID\t\t\t", 1, 0.0f, 0x50000, 20, 1, 0, 1),
    Row("Tangent\t\t", 1, 0.0f, 0x4001, 19, 3, 0, 2),
    Row("Binormal\t", 1, 0.0f, 0x4002, 19, 3, 0, 3),
};


// The brace rows stand outside kTables because they are the same for every item type. They are
// therefore not found through zqFileKeywordTable or zqFileFindRowByTag, only through their own
// accessors and zqFileKeywordRow, and their itemType stays 0.
ZQR_KeywordRow kOpenRow = Row("{", 1, 0.0f, 0, kZqfOpen, 0, 0, kZqfTagOpen);
ZQR_KeywordRow kCloseRow = Row("}", 1, 0.0f, 0, kZqfClose, 0, 0, kZqfTagClose);

// Ties an item type number to its row array. It owns nothing: rows points at one of the static
// arrays above, so pointers handed out from here stay valid for the whole run of the program. The
// pointer is not const because zqFilePrepareKeywordTables writes through it.
struct TableRef {
    int32_t itemType;
    ZQR_KeywordRow* rows;
    int32_t count;
};

// Takes the row count from the array's own size, so adding or removing a row needs no change here.
// The second argument must be the array itself; with a pointer, sizeof would measure the pointer
// and give a wrong count.
#define TABLE(type, rows) {type, rows, int32_t(sizeof(rows) / sizeof(rows[0]))}

// The order has no effect on results, only on how far FindTable has to search, but a type may
// appear just once, since the first match wins. Many of these numbers also serve as member values
// in the rows: 0x5001 is the member of PolygonVertexPtr and here the type of the polygon vertex
// table. The reverse does not hold for every member: 0x14000, 0x28000 and 0x34000 are used in rows
// and have no table.
TableRef kTables[] = {
    TABLE(0x1000, kSceneRows),
    TABLE(0x2000, kObjectRows),
    TABLE(0x3000, kNodeRows),
    TABLE(0x4000, kModelRows),
    TABLE(0x5000, kPolygonRows),
    TABLE(0x5001, kPolygonVertexRows),
    TABLE(0x7000, kVertexRows),
    TABLE(0x8000, kEnvWeightRows),
    TABLE(0x9000, kMaterialRows),
    TABLE(0x10000, kTextureRows),
    TABLE(0x11000, kInstanceModelRows),
    TABLE(0x12000, kBoneRows),
    TABLE(0x13000, kCameraRows),
    TABLE(0x15000, kLightRows),
    TABLE(0x16000, kPictureRows),
    TABLE(0x18000, kMotionRows),
    TABLE(0x19000, kTRSMotionRows),
    TABLE(0x20000, kTRSMotionLayerRows),
    TABLE(0x21000, kModelMotionRows),
    TABLE(0x22000, kShapeKeyRows),
    TABLE(0x23000, kMaterialAnimationRows),
    TABLE(0x24000, kTextureAnimationRows),
    TABLE(0x25000, kCameraMotionRows),
    TABLE(0x26000, kLightMotionRows),
    TABLE(0x27000, kMorphTargetRows),
    TABLE(0x29000, kSIIKChainRootRows),
    TABLE(0x30000, kSIIKChainRows),
    TABLE(0x31000, kSIIKBoneRows),
    TABLE(0x32000, kSIIKEffectorRows),
    TABLE(0x33000, kCustomShaderRows),
    TABLE(0x102000, kIDKeyRows),
    TABLE(0x103000, kItemIDKeyRows),
    TABLE(0x107000, kMaterialClusterRows),
    TABLE(0x200000, kUVRows),
    TABLE(0x4003, kTangentSpaceRows),
};

#undef TABLE

// Linear search over kTables, giving nullptr for a type without a table. Each caller has to handle
// that null. The cost grows with the position in the list, 0x200000 being next to last, which is
// why zqFileSetItemType remembers recent results instead of coming here for each item header.
const TableRef* FindTable(int32_t itemType) {
    for (const TableRef& t : kTables)
        if (t.itemType == itemType) return &t;
    return nullptr;
}

// The type last given to zqFileSetItemType, kept even when no table exists for it. It is 0 before
// the first call, and 0 has no table. Together with g_currentTable it decides what a tag means in
// zqFileKeywordRow, so the two must change together.
int32_t g_currentItemType = 0;
// Null before the first zqFileSetItemType and whenever the current type has no table;
// zqFileKeywordRow then returns nullptr for ordinary tags.
const TableRef* g_currentTable = nullptr;  // looked up once per item header

}  // namespace

// Fills in length and itemType, which Row leaves at 0. It must run before anything compares
// keywords by length; Run in import.cpp calls it ahead of each read. Calling it again is harmless,
// because both values are derived from data that does not change and come out the same. Rows
// already handed out as const pointers show the new values too, since they are the same objects.
void zqFilePrepareKeywordTables() {
    // The tangent-space rows are prepared too: the text matcher needs their
    // lengths like any other row's.
    for (TableRef& t : kTables) {
        for (int32_t i = 0; i < t.count; ++i) {
            ZQR_KeywordRow& r = t.rows[i];
            // The length ends at the first tab, so the alignment tabs do not take part in
            // matching: "ID" followed by five tabs gets 2, and "Outer-InnerAngle" with its tab
            // gets 16. A keyword must not contain a tab in its middle, or the rest of it would be
            // ignored.
            const char* tab = std::strchr(r.keyword, '\t');
            // The strlen branch serves keywords stored without a tab, such as "TangentSpace",
            // which gets 12.
            r.length = tab ? int32_t(tab - r.keyword) : int32_t(std::strlen(r.keyword));
            // Lets code that holds only a row pointer tell which table the row came from. This is
            // needed because the same keyword occurs in several tables, ID and UserData among
            // them.
            r.itemType = t.itemType;
        }
    }
    // The loop above does not reach the brace rows, as they are in no table. Their keywords are a
    // single character without a tab, hence the fixed 1.
    kOpenRow.length = kCloseRow.length = 1;
}

// Gives a whole table for callers that walk its rows, independent of the current item type.
// rowCount may be null. The array has no end marker, so the count is the only way to know where it
// stops.
const ZQR_KeywordRow* zqFileKeywordTable(int32_t itemType, int32_t* rowCount) {
    const TableRef* t = FindTable(itemType);
    // For an unknown type the count becomes 0 as well as the result null, so a loop bounded by the
    // count does not touch the null pointer.
    if (rowCount) *rowCount = t ? t->count : 0;
    return t ? t->rows : nullptr;
}

// Finds a row by its stored tag, not by its position, and for any type that is passed in. This is
// how the user data rows are reached by number: for type 0x12000 and tag 100 it skips ID with tag
// 0 and returns the second row. Neither the current item type nor the version rule of
// zqFileKeywordRow plays a part, so tag 17 of type 0x10000 is Space here in every case.
const ZQR_KeywordRow* zqFileFindRowByTag(int32_t itemType, int32_t tag) {
    const TableRef* t = FindTable(itemType);
    if (!t) return nullptr;
    for (int32_t i = 0; i < t->count; ++i)
        if (t->rows[i].tag == tag) return &t->rows[i];
    // A known type without the wanted tag ends the same way as an unknown type, so the caller
    // cannot tell the two apart from the result.
    return nullptr;
}

const ZQR_KeywordRow* zqFileOpenRow() { return &kOpenRow; }
const ZQR_KeywordRow* zqFileCloseRow() { return &kCloseRow; }

// Turns a tag into a row of the current item type, so zqFileSetItemType must have been called for
// the item first. The tag is used directly as an index, which makes the lookup constant in time
// but ties it to the row order. Null means that the tag has no row here, and callers must check
// for it.
const ZQR_KeywordRow* zqFileKeywordRow(int32_t tag, int32_t version) {
    // The braces are tested before anything that depends on the item type, so a block can be
    // opened and closed when no type is set, when the type has no table, and inside the UV and
    // tangent-space lists that are turned away below.
    if (tag == kZqfTagOpen) return &kOpenRow;
    if (tag == kZqfTagClose) return &kCloseRow;
    // UV lists and tangent-space lists are read record by record, not by tag.
    if (g_currentItemType == 0x200000 || g_currentItemType == kZqfTangentSpaceType) return nullptr;
    const TableRef* t = g_currentTable;
    // Tags are signed and may come from input, so both ends are checked before indexing. The limit
    // is the number of rows, not the highest stored tag: the bone table has three rows, so tag 100
    // is out of range here although one of its rows stores that number.
    if (!t || tag < 0 || tag >= t->count) return nullptr;
    // Textures are numbered differently when the version lies between 0x01000100 and 0x010001FF:
    // tag 17 then means the row at index 18, TextureAnimation, instead of Space at index 17. The
    // mask drops the lowest byte, so 0x01000105 matches while 0x01000200 does not. The literal 18
    // is a position in kTextureRows and must follow if rows there are moved.
    if (g_currentItemType == 0x10000 && tag == 17 &&
        (uint32_t(version) & 0xFFFFFF00u) == 0x01000100u)
        return &t->rows[18];
    return &t->rows[tag];
}

// Sets the type and table that zqFileKeywordRow works with, using a memory of the last two types
// to save searches. For the headers 0x5000, 0x5001, 0x5000, 0x5001 only the first two calls search
// kTables; the others find their table in the second slot. The memory never has to be emptied,
// because kTables does not change while the program runs.
void zqFileSetItemType(int32_t itemType) {
    // Item headers take turns among a few types: the last ones are kept.
    static int32_t recentType[2] = {-1, -1};
    // Starts as null pointers to match the -1 types beside it. No table has type -1, so even a
    // call with that value gets the same null that FindTable would return.
    static const TableRef* recentTable[2] = {};
    g_currentItemType = itemType;
    // Slot 0 holds the type of the previous call, which makes a run of equal items the cheapest
    // case: one comparison, and no shift afterwards.
    if (recentType[0] == itemType) {
        g_currentTable = recentTable[0];
    } else if (recentType[1] == itemType) {
        g_currentTable = recentTable[1];
    } else {
        // A type without a table yields null, and that null is remembered like any other result,
        // so repeated headers of such a type do not search again.
        g_currentTable = FindTable(itemType);
    }
    // The older of the two gives way.
    if (recentType[0] != itemType) {
        // Slot 0 moves to slot 1 and the current type takes slot 0. On a hit in slot 1 this swaps
        // the two, so with A in slot 1 and B in slot 0, a call for A leaves A, B. A third type C
        // then leaves C, A and drops B. g_currentTable has to be set before this point, because
        // the shift overwrites recentTable[1], where the hit may have been found.
        recentType[1] = recentType[0];
        recentTable[1] = recentTable[0];
        recentType[0] = itemType;
        // Taken from g_currentTable and not from a slot, since by now both slots hold the entry
        // that was just moved.
        recentTable[0] = g_currentTable;
    }
}
// Returns the last type set, whether or not it has a table, so a nonzero result does not mean that
// zqFileKeywordRow will find rows.
int32_t zqFileGetItemType() { return g_currentItemType; }
