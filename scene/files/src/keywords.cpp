// Block names, enumeration names and row-driven member access.
#include <cstring>

#include "keywords.h"

namespace {

constexpr ZQR_EnumRow E(const char* name, int32_t value, int32_t last = 0) {
    ZQR_EnumRow r{};
    for (int i = 0; name[i] != 0 && i < 51; ++i) r.name[i] = name[i];
    r.last = last;
    r.value = value;
    return r;
}

struct ItemName {
    int32_t itemType;
    const char* name;
};

constexpr ItemName kItemNames[] = {
    {0x1000, "Scene"},           {0x2000, "Object"},           {0x3000, "Node"},
    {0x4000, "Model"},           {0x5000, "Polygon"},          {0x5001, "PolygonVertex"},
    {0x7000, "Vertex"},          {0x8000, "EnvWeight"},        {0x9000, "Material"},
    {0x10000, "Texture"},        {0x11000, "InstanceModel"},   {0x12000, "Bone"},
    {0x13000, "Camera"},         {0x15000, "Light"},           {0x16000, "Picture"},
    {0x18000, "Motion"},         {0x19000, "TRSMotion"},       {0x20000, "TRSMotionLayer"},
    {0x21000, "ModelMotion"},    {0x22000, "ShapeKey"},        {0x23000, "MaterialAnimation"},
    {0x24000, "TextureAnimation"}, {0x25000, "CameraMotion"},  {0x26000, "LightMotion"},
    {0x27000, "MorphTarget"},    {0x29000, "SIIKChainRoot"},   {0x30000, "SIIKChain"},
    {0x31000, "SIIKBone"},       {0x32000, "SIIKEffector"},    {0x33000, "CustomShader"},
    {0x100000, "FloatKey"},      {0x101000, "QuaternionKey"},  {0x102000, "IDKey"},
    {0x103000, "ItemIDKey"},     {0x104000, "TypicalKey"},     {0x105000, "UIDKey"},
    {0x106000, "TypicalUIDKey"}, {0x107000, "MaterialCluster"}, {0x200000, "UV"},
};

constexpr const char* kListDataTypeNames[] = {
    "",        "Vertex",  "Normal",         "PolygonNormal", "Diffuse",
    "Specular", "UV",     "UVLayer",        "EnvelopeWeight", "Tangent",
    "Binormal", "TangentSpaceLayer", "TangentSpace",
};

}  // namespace

const ZQR_EnumRow zqEnumAngleUnit[] = {E("Degree", 1), E("Radian", 0, 1)};
const ZQR_EnumRow zqEnumNodeType[] = {
    E("NULL", 0),           E("Model", 0x4000),    E("Instance", 0x11000), E("Bone", 0x12000),
    E("Camera", 0x13000),   E("Light", 0x15000),   E("SIChainRoot", 0x29000),
    E("SIBone", 0x31000),   E("SIEffector", 0x32000), E("Other", 0, 1)};
const ZQR_EnumRow zqEnumRotationType[] = {
    E("XYZ", 0), E("XZY", 1), E("YZX", 2), E("YXZ", 3),  E("ZXY", 4),  E("ZYX", 5),  E("Quat", 6),
    E("XYX", 7), E("XZX", 8), E("YXY", 9), E("YZY", 10), E("ZXZ", 11), E("ZYZ", 12, 1)};
const ZQR_EnumRow zqEnumEnvelopeRefNode[] = {E("Unknown", 0), E("NotReference", 1), E("Reference", 2, 1)};
const ZQR_EnumRow zqEnumScaleInheritType[] = {E("SIClassic", 0), E("SI3D", 1, 1)};
const ZQR_EnumRow zqEnumPolygonType[] = {E("Polygon_Right", 0), E("Polygon_Left", 1), E("Strip_Right", 2),
                                         E("Strip_Left", 3, 1)};
const ZQR_EnumRow zqEnumAlphaType[] = {E("Unknown", 0), E("Opacity", 1), E("Transparency", 2),
                                       E("PunchThrough", 3, 1)};
const ZQR_EnumRow zqEnumShadingType[] = {E("Constant", 0), E("Lambert", 2), E("Phong", 3), E("Blinn", 4),
                                         E("Shadow", 5),   E("Straus", 6),  E("Others", 99, 1)};
const ZQR_EnumRow zqEnumTextureType[] = {
    E("Ambient", 0),          E("Diffuse", 1),          E("SpecularColor", 2),   E("SpecularLevel", 3),
    E("Opacity", 4),          E("Bump", 5),             E("Reflection", 6),      E("Displacement", 7),
    E("Intensity", 8),        E("NormalMap", 9),        E("TransparencyMap", 10), E("EmissiveMap", 11),
    E("SpecularGlossiness", 12), E("DualParaboloid", 13), E("MaskEnvironment", 14), E("User1", 70),
    E("User2", 71),           E("User3", 72),           E("User4", 73),          E("User5", 74),
    E("User6", 75),           E("User7", 76),           E("User8", 77),          E("Others", 99, 1)};
const ZQR_EnumRow zqEnumPictureType[] = {E("2D", 0), E("3D", 1), E("UV", 3), E("Environment", 7),
                                         E("Others", 99, 1)};
const ZQR_EnumRow* const zqEnumTextureMethod = &zqEnumPictureType[2];
const ZQR_EnumRow zqEnumUVDirection[] = {E("Type1", 0), E("Type2", 1), E("Type3", 2, 1)};
const ZQR_EnumRow zqEnumClampType[] = {E("Ignore", 0), E("UVClamp", 1), E("UClamp", 2), E("VClamp", 3, 1)};
const ZQR_EnumRow zqEnumSpace[] = {E("Tangent", 0), E("Object", 1), E("World", 2, 1)};
const ZQR_EnumRow zqEnumBlendType[] = {
    E("none", 0),      E("over", 1),      E("in", 2),          E("out", 3),       E("add", 4),
    E("add_bounded", 5), E("subtract", 6), E("multiply", 7),   E("multiply_bounded", 8),
    E("difference", 9), E("lighten", 10), E("darken", 12),     E("saturate", 13), E("desaturate", 14),
    E("illuminate", 15), E("hardlight", 16), E("softlight", 17), E("screen", 18), E("overlay", 19),
    E("blend", 20, 1)};
// Reading maps the first group of names; writing the item motion types
// 0x21000 / 0x25000 finds the second group.
const ZQR_EnumRow zqEnumItemMotionType[] = {
    E("NULL", 0),       E("Model", 0x4000),    E("Instance", 0x4000), E("Bone", 0x4000),
    E("Camera", 0x13000), E("Light", 0x26000), E("NULL", 0),          E("Model", 0x21000),
    E("Instance", 0x21000), E("Bone", 0x21000), E("Camera", 0x25000), E("Light", 0x26000),
    E("Other", 0, 1)};
const ZQR_EnumRow zqEnumCameraType[] = {E("Vector", 0), E("Target", 1), E("UpTarget", 2), E("VectorRoll", 3, 1)};
const ZQR_EnumRow zqEnumFovType[] = {E("Vertical", 0), E("Horizontal", 1, 1)};
const ZQR_EnumRow zqEnumLightType[] = {E("Point", 0), E("Direct", 1), E("Spot", 3), E("Ambient", 5),
                                       E("Other", 99, 1)};
const ZQR_EnumRow zqEnumLightVectorType[] = {E("Vector", 0), E("Target", 1), E("Zaxis", 2), E("NON", 3),
                                             E("Other", 4, 1)};
const ZQR_EnumRow zqEnumDecline[] = {E("none", 0), E("rev", 1), E("revpow2", 2), E("revpow3", 3, 1)};
const ZQR_EnumRow zqEnumKeyType[] = {E("NormalKey", 0x100000), E("TypicalKey", 0x104000),
                                     E("QuatKey", 0x101000), E("UIDKey", 0x105000),
                                     E("TypicalUIDKey", 0x106000, 1)};
const ZQR_EnumRow zqEnumInterpolation[] = {
    E("SI_Linear", 257),    E("SI_Bezier", 258),    E("SI_Constant", 259),  E("SI_LastKey", 260),
    E("SI_Spline", 261),    E("SI_OneShot", 262),   E("XSI_Linear", 513),   E("XSI_Bezier", 514),
    E("XSI_Constant", 515), E("XSI_LastKey", 516),  E("XSI_OneShot", 518),  E("MAX_Linear", 1025),
    E("MAX_Bezier", 1026),  E("MAX_Constant", 1027), E("MAX_LastKey", 1028), E("MAX_OneShot", 1030),
    E("MAYA_Linear", 2049), E("MAYA_Bezier", 2050), E("MAYA_Constant", 2051), E("MAYA_LastKey", 2052),
    E("MAYA_OneShot", 2054, 1)};

const char* zqFileItemName(int32_t itemType) {
    for (const ItemName& n : kItemNames)
        if (n.itemType == itemType) return n.name;
    return nullptr;
}

const char* zqFileListDataTypeName(int32_t index) {
    if (index < 0 || index >= int32_t(sizeof(kListDataTypeNames) / sizeof(kListDataTypeNames[0])))
        return nullptr;
    return kListDataTypeNames[index];
}

int32_t zquFIOFindEnumValue(const ZQR_EnumRow* table, int32_t value) {
    if (!table) return -1;
    for (int32_t i = 0;; ++i) {
        if (table[i].value == value) return i;
        if (table[i].last) return -1;
    }
}

int32_t zquFIOFindEnumName(const ZQR_EnumRow* table, const char* text) {
    if (!table || !text) return -1;
    for (int32_t i = 0;; ++i) {
        if (std::strcmp(table[i].name, text) == 0) return table[i].value;
        if (table[i].last) return -1;
    }
}

// ---- row-driven member access ----------------------------------------------

int zqFileGetRowSint32(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, int32_t* v) {
    switch (row->count) {
        case 1: return zqGetValueSint32(h, index, uint32_t(row->member), v);
        case 2: return 1;
        case 3: return zqGetValueSint32X3(h, index, uint32_t(row->member), &v[0], &v[1], &v[2]);
        case 4: return zqGetValueSint32X4(h, index, uint32_t(row->member), &v[0], &v[1], &v[2], &v[3]);
        default: return 1;
    }
}

int zqFileGetRowFloat(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, float* v) {
    const uint32_t m = uint32_t(row->member);
    switch (row->count) {
        case 1: return zqGetValueFloat(h, index, m, v);
        case 2: return zqGetValueFloatX2(h, index, m, &v[0], &v[1]);
        case 3: return zqGetValueFloatX3(h, index, m, &v[0], &v[1], &v[2]);
        case 4: return zqGetValueFloatX4(h, index, m, &v[0], &v[1], &v[2], &v[3]);
        default: return 1;
    }
}

int zqFileGetRowHandle(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, ZQR_HANDLE* v) {
    const uint32_t m = uint32_t(row->member);
    switch (row->count) {
        case 1: return zqGetValueDataHandle(h, index, m, v);
        case 3: return zqGetValueDataHandleX3(h, index, m, v);
        case 4: return zqGetValueDataHandleX4(h, index, m, v);
        default: return 1;
    }
}

int zqFileSetRowFloat(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, const float* v) {
    const uint32_t m = uint32_t(row->member);
    switch (row->count) {
        case 1: return zqSetValueFloat(h, index, m, v[0]);
        case 2: return zqSetValueFloatX2(h, index, m, v[0], v[1]);
        case 3: return zqSetValueFloatX3(h, index, m, v[0], v[1], v[2]);
        case 4: return zqSetValueFloatX4(h, index, m, v[0], v[1], v[2], v[3]);
        default: return 1;
    }
}

int zqFileSetRowSint32(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, const int32_t* v) {
    if (row->count != 1) return 1;
    return zqSetValueSint32(h, index, uint32_t(row->member), v[0]);
}

int zqFileSetRowHandle(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, const ZQR_HANDLE* v) {
    const uint32_t m = uint32_t(row->member);
    switch (row->count) {
        case 1: return zqSetValueDataHandle(h, index, m, v);
        case 3: return zqSetValueDataHandleX3(h, index, m, v);
        case 4: return zqSetValueDataHandleX4(h, index, m, v);
        default: return 1;
    }
}

int zqFileSetRowBool(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, const int32_t* v) {
    if (row->count != 0 && row->count != 1) return 1;
    return zqSetValueBool(h, index, uint32_t(row->member), v[0]);
}

int zqFileGetRowHandles(ZQR_HANDLE* h, int32_t index, const ZQR_KeywordRow* row, ZQR_HANDLE* v) {
    int result = 0;
    for (int32_t i = 0; i < row->count; ++i) {
        const uint32_t m = row->count == 2 ? uint32_t(i == 0 ? row->member : row->member2)
                                           : uint32_t(row->member) + uint32_t(i);
        result = zqGetValueDataHandle(h, index, m, &v[i]);
    }
    return result;
}
