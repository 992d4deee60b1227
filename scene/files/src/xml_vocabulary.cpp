#include "xml_vocabulary.h"

#include <array>
#include <iterator>

#include "zqr.h"

namespace zqxml {

namespace {

// ---- enumeration names --------------------------------------------------------

constexpr ZQR_XmlEnumRow kAngleUnit[] = {{"Radian", "ラジアン"}, {"Degree", "ディグリー"}};
constexpr ZQR_XmlEnumRow kHandedness[] = {{"Right", "右手"}, {"Left", "左手"}};
constexpr ZQR_XmlEnumRow kNodeItemType[] = {
    {"Null", "ヌルオブジェクト"},   {"Model", "モデル"},          {"InstanceModel", "インスタンスモデル"},
    {"Bone", "ボーン"},             {"SIIK_ChainRoot", "SIIKチェーンルート"}, {"SIIK_Bone", "SIIKボーン"},
    {"SIIK_Effector", "SIIKエフェクト"}, {"Camera", "カメラ"},    {"Light", "ライト"}};
constexpr ZQR_XmlEnumRow kScaleInherit[] = {{"SIClassic", "通常のマトリクス継承"}, {"SI3D", "SI3Dタイプ"}};
constexpr ZQR_XmlEnumRow kEnvelopeRef[] = {{"Unknown", "不明"}, {"NotReference", "参照無し"}, {"Reference", "参照"}};
// One row per rotation order code, so every code is written and read as itself
// (ZYX at 5, the quaternion at 6, up to ZYZ at 12).
constexpr ZQR_XmlEnumRow kRotationOrder[] = {
    {"XYZ", "XYZ"}, {"XZY", "XZY"}, {"YZX", "YZX"}, {"YXZ", "YXZ"}, {"ZXY", "ZXY"},
    {"ZYX", "ZYX"}, {"QUATERNION", "クオータニオン"}, {"XYX", "XYX"}, {"XZX", "XZX"},
    {"YXY", "YXY"}, {"YZY", "YZY"}, {"ZXZ", "ZXZ"}, {"ZYZ", "ZYZ"}};
constexpr ZQR_XmlEnumRow kCameraType[] = {
    {"Vector", "ベクター"}, {"TargetRoll", "ターゲットロール"}, {"TargetUPTarget", "ターゲットUPターゲット"},
    {"VectorRoll", "ベクターロール"}};
constexpr ZQR_XmlEnumRow kFovType[] = {{"Vertical", "垂直画角"}, {"Horizontal", "水平画角"}};
constexpr ZQR_XmlEnumRow kLightType[] = {{"PointLight", "点光源"},     {"DirectinalLight", "平行光源"},
                                          {"SpotLight", "スポットライト"}, {"AmbientLight", "環境光"},
                                          {"OtherLight", "その他"}};
constexpr ZQR_XmlEnumRow kLightVector[] = {{"Vector", "ベクター"}, {"Target", "ターゲット"},
                                            {"ZAxis", "Z軸マイナス方向"}, {"None", "無し"}, {"Other", "その他"}};
constexpr ZQR_XmlEnumRow kDecay[] = {{"NoDecay", "減衰無し"}, {"Linear", "逆"}, {"Quadratic", "逆２乗"},
                                      {"Cubic", "逆３乗"}};
constexpr ZQR_XmlEnumRow kWinding[] = {{"Polygon_Right", "右回りポリゴン"}, {"Polygon_Left", "左周りポリゴン"},
                                        {"Strip_Right", "右ストリップ"}, {"Strip_Left", "左ストリップ"}};
constexpr ZQR_XmlEnumRow kAlphaType[] = {{"Unknown", "不明"}, {"Opacity", "不透明"}, {"Transparency", "半透明"},
                                          {"PunchThrough", "パンチスルー"}};
constexpr ZQR_XmlEnumRow kShading[] = {{"Constant", "コンスタント"}, {"Lambert", "ランバード"}, {"Phong", "フォン"},
                                        {"Blinn", "ブリン"},         {"Shadow", "影"},           {"Strauss", "シュトラウス"},
                                        {"Other", "その他"}};
constexpr ZQR_XmlEnumRow kVertexColor[] = {{"OFF", "無効"}, {"USE_VERTEXCOLOR", "有効"},
                                            {"BLEND_DIFFUSECOLOR", "拡散反射光色との混合"}};
constexpr ZQR_XmlEnumRow kTextureType[] = {
    {"AmbientMap", "環境光マップ"},
    {"DiffuseMap", "拡散反射光マップ"},
    {"SpecularMap", "鏡面反射光マップ"},
    {"SpecularLevelMap", "鏡面反射光レベルマップ"},
    {"OpacityMap", "不透明度マップ"},
    {"BumpMap", "バンプマップ"},
    {"ReflectionMap", "反射マップ"},
    {"DisplacementMap", "ディスプレースメントマップ"},
    {"IntensityMap", "強度マップ"},
    {"NormalMap", "法線マップ"},
    {"TransparencyMap", "透明度マップ"},
    {"EmissiveMap", "自己発光マップ"},
    {"SpecularGlossinessMap", "鏡面反射光光沢度マップ"},
    {"EnvironmentMaskMap", "環境マスクマップ"},
    {"DualparaboloidMap", "双放物面環境マップ"},
    {"User1Map", "ユーザーマップ１"},
    {"User2Map", "ユーザーマップ２"},
    {"User3Map", "ユーザーマップ３"},
    {"User4Map", "ユーザーマップ４"},
    {"User5Map", "ユーザーマップ５"},
    {"User6Map", "ユーザーマップ６"},
    {"User7Map", "ユーザーマップ７"},
    {"User8Map", "ユーザーマップ８"},
    {"OtherMap", "その他"}};
// Overlay has a Japanese name of its own; sharing "ブレンド" with Blend made
// Japanese files read Blend back as Overlay.
constexpr ZQR_XmlEnumRow kBlendMode[] = {
    {"None", "無し"},           {"Over", "オーバー"},         {"In", "イン"},
    {"Out", "アウト"},           {"Add", "加算"},              {"AddBounded", "上限付き加算"},
    {"Subtract", "減算"},        {"Multiply", "乗算"},         {"MultiplyBounded", "上限付き乗算"},
    {"Difference", "差異"},      {"Lighten", "比較(明)"},      {"Darken", "比較(暗)"},
    {"Saturate", "脱色"},        {"Desaturate", "彩度"},       {"Illuminate", "照射"},
    {"Hardlight", "ハードライト"}, {"Softlight", "ソフトライト"}, {"Screen", "スクリーン"},
    {"Overlay", "オーバーレイ"},  {"Blend", "ブレンド"}};
constexpr ZQR_XmlEnumRow kTextureSpace[] = {{"TangentSpace", "正接空間"}, {"ObjectSpace", "オブジェクト空間"},
                                             {"WoldSpace", "絶対空間"}};
// Picture types 3, 7 and 99 get rows of their own (named as the mapping
// methods), so they are no longer lost.
constexpr ZQR_XmlEnumRow kPictureType[] = {
    {"2D", "2D"}, {"3D", "3D"}, {"UV", "UV"}, {"EnvironmentMap", "環境マップ"}, {"Other", "その他"}};
constexpr ZQR_XmlEnumRow kMapping[] = {{"UV", "UV"}, {"EnvironmentMap", "環境マップ"}, {"Other", "その他"}};
constexpr ZQR_XmlEnumRow kUVDirection[] = {{"Type1", "タイプ1"}, {"Type2", "タイプ2"}, {"Type3", "タイプ3"}};
constexpr ZQR_XmlEnumRow kClamp[] = {{"Ignore", "無視"}, {"UVClamp", "UVクランプ"}, {"UClamp", "Uクランプ"},
                                      {"VClamp", "Vクランプ"}};
constexpr ZQR_XmlEnumRow kMotionItem[] = {{"None", "無し"}, {"ModelMotion", "モデルモーション"},
                                           {"CameraMotion", "カメラモーション"}, {"LightMotion", "ライトモーション"}};
constexpr ZQR_XmlEnumRow kKeyDataType[] = {{"None", "無し"},
                                            {"FloatKey", "フロートキー"},
                                            {"TypicalFloatKey", "ティピカルフロートキー"},
                                            {"UIDKey", "UIDキー"},
                                            {"TypicalUIDKey", "ティピカルUIDキー"}};
constexpr ZQR_XmlEnumRow kInterpolation[] = {
    {"SI_LINEAR", "SI_LINEAR"},       {"SI_SPLINE", "SI_SPLINE"},       {"SI_BEZIER", "SI_BEZIER"},
    {"SI_CONSTANT", "SI_CONSTANT"},   {"SI_ONESHOT", "SI_ONESHOT"},     {"SI_LASTKEY", "SI_LASTKEY"},
    {"XSI_LINEAR", "XSI_LINEAR"},     {"XSI_BEZIER", "XSI_BEZIER"},     {"XSI_CONSTANT", "XSI_CONSTANT"},
    {"XSI_ONESHOT", "XSI_ONESHOT"},   {"XSI_LASTKEY", "XSI_LASTKEY"},   {"MAX_LINEAR", "MAX_LINEAR"},
    {"MAX_BEZIER", "MAX_BEZIER"},     {"MAX_CONSTANT", "MAX_CONSTANT"}, {"MAX_ONESHOT", "MAX_ONESHOT"},
    {"MAX_LASTKEY", "MAX_LASTKEY"},   {"MAYA_LINEAR", "MAYA_LINEAR"},   {"MAYA_BEZIER", "MAYA_BEZIER"},
    {"MAYA_CONSTANT", "MAYA_CONSTANT"}, {"MAYA_ONESHOT", "MAYA_ONESHOT"}, {"MAYA_LASTKEY", "MAYA_LASTKEY"}};

#define ZQX_TABLE(t) {t, static_cast<int32_t>(std::size(t))}
constexpr ZQR_XmlEnumTable kEnumTables[] = {
    ZQX_TABLE(kAngleUnit),    ZQX_TABLE(kHandedness),  ZQX_TABLE(kNodeItemType), ZQX_TABLE(kScaleInherit),
    ZQX_TABLE(kEnvelopeRef),  ZQX_TABLE(kRotationOrder), ZQX_TABLE(kCameraType), ZQX_TABLE(kFovType),
    ZQX_TABLE(kLightType),    ZQX_TABLE(kLightVector), ZQX_TABLE(kDecay),        ZQX_TABLE(kWinding),
    ZQX_TABLE(kAlphaType),    ZQX_TABLE(kShading),     ZQX_TABLE(kVertexColor),  ZQX_TABLE(kTextureType),
    ZQX_TABLE(kBlendMode),    ZQX_TABLE(kTextureSpace), ZQX_TABLE(kPictureType), ZQX_TABLE(kMapping),
    ZQX_TABLE(kUVDirection),  ZQX_TABLE(kClamp),       ZQX_TABLE(kMotionItem),   ZQX_TABLE(kKeyDataType),
    ZQX_TABLE(kInterpolation)};
#undef ZQX_TABLE
static_assert(std::size(kEnumTables) == 25);

// ---- value lists --------------------------------------------------------------

constexpr int32_t kNodeItemValues[] = {0, 0x4000, 0x11000, 0x12000, 0x29000, 0x31000, 0x32000, 0x13000, 0x15000};
// "OtherLight" stands for the library's other-light code 99.
constexpr int32_t kLightTypeValues[] = {0, 1, 3, 5, 99};
constexpr int32_t kShadingValues[] = {0, 2, 3, 4, 5, 6, 99};
constexpr int32_t kTextureTypeValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 70, 71, 72, 73, 74, 75, 76, 77, 99};
constexpr int32_t kBlendValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr int32_t kPictureTypeValues[] = {0, 1, 3, 7, 99};
constexpr int32_t kMappingValues[] = {3, 7, 99};
constexpr int32_t kMotionItemValues[] = {0, 0x21000, 0x25000, 0x26000};
constexpr int32_t kInterpolationValues[] = {0x101, 0x105, 0x102, 0x103, 0x106, 0x104, 0x201, 0x202, 0x203, 0x206, 0x204,
                                            0x401, 0x402, 0x403, 0x406, 0x404, 0x801, 0x802, 0x803, 0x806, 0x804};
constexpr int32_t kFloatKeyValues[] = {0, 0x100000, 0x104000, 0, 0};
constexpr int32_t kKeyValues[] = {0, 0x100000, 0x104000, 0x105000, 0x106000};

#define ZQX_LIST(v) ZQR_XmlValueList{v, static_cast<int32_t>(std::size(v))}

// ---- row builders -------------------------------------------------------------

using Row = ZQR_XmlAttributeInfo;
constexpr ZQR_XmlValueList kNoList{nullptr, 0};

constexpr Row Plain(uint32_t m, int32_t form, const char* en, const char* ja) {
    return {m, false, form, 0, 0.0f, {0, 0, 0, 0}, en, ja, -1, kNoList};
}
constexpr Row IntDef(uint32_t m, int32_t form, int32_t def, const char* en, const char* ja) {
    return {m, true, form, def, 0.0f, {0, 0, 0, 0}, en, ja, -1, kNoList};
}
constexpr Row FloatDef(uint32_t m, int32_t form, float def, const char* en, const char* ja) {
    return {m, true, form, 0, def, {0, 0, 0, 0}, en, ja, -1, kNoList};
}
constexpr Row Vec(uint32_t m, int32_t form, float x, float y, float z, float w, const char* en, const char* ja) {
    return {m, true, form, 0, 0.0f, {x, y, z, w}, en, ja, -1, kNoList};
}
constexpr Row EnumRow(uint32_t m, int32_t table, bool hasDef, int32_t def, const char* en, const char* ja) {
    return {m, hasDef, kEnum, def, 0.0f, {0, 0, 0, 0}, en, ja, table, kNoList};
}
constexpr Row Mapped(uint32_t m, int32_t form, int32_t table, ZQR_XmlValueList list, bool hasDef, int32_t def,
                     const char* en, const char* ja) {
    return {m, hasDef, form, def, 0.0f, {0, 0, 0, 0}, en, ja, table, list};
}
constexpr Row Num(uint32_t m) { return Plain(m, kCount, "num", "数"); }

constexpr Row kKeyFrame = Plain(ZQM_KEYFRAME, kFloat, "KeyFrame", "キーフレーム");

// ---- attribute lists ----------------------------------------------------------

constexpr Row kSceneRows[] = {
    Plain(ZQM_ZQRVERSION, kString, "ZQRVersion", "ZQRバージョン"),
    Plain(ZQM_DEVELOPERNAME, kString, "DeveloperName", "開発元"),
    Plain(ZQM_TOOLNAME, kString, "ToolName", "ツール名"),
    Plain(ZQM_TOOLVERSION, kString, "ToolVersion", "ツールバージョン"),
    Plain(ZQM_EDITORNAME, kString, "EditorName", "編集ツール名"),
    Plain(ZQM_NAME, kString, "SceneName", "シーン名"),
    IntDef(ZQM_OBJECT, kCount, 0, "nbObject", "オブジェクト数"),
    IntDef(ZQM_CAMERA, kCount, 0, "nbCamera", "カメラ数"),
    IntDef(ZQM_LIGHT, kCount, 0, "nbLight", "ライト数"),
    IntDef(ZQM_CAMERACHANGE, kCount, 0, "nbCameraChange", "カメラチェンジモーションデータ数"),
    EnumRow(ZQM_ANGLEUNIT, 0, true, 0, "AngleUnit", "角度単位"),
};
constexpr Row kFrameRows[] = {
    Plain(ZQM_STARTFRAME, kFloat, "Start", "開始"),
    Plain(ZQM_ENDFRAME, kFloat, "End", "終了"),
    Plain(ZQM_FRAMERATE, kFloat, "Rate", "率"),
};
constexpr Row kCoordinatesRows[] = {
    EnumRow(ZQM_COORDINATESTYPE, 1, true, 0, "Type", "種類"),
    Vec(ZQM_COORDINATESBASE, kFloat3, 0, 0, 0, 0, "Base_xyz", "向き_xyz"),
};
constexpr Row kCameraChangeRows[] = {Num(ZQM_CAMERACHANGE)};
constexpr Row kItemIDKeyRows[] = {
    kKeyFrame,
    Plain(ZQM_OBJECT, kInt, "ObjectID", "オブジェクト番号"),
    Plain(ZQM_ITEM, kInt, "ItemID", "アイテム番号"),
};
constexpr Row kObjectRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    IntDef(ZQM_NODE, kCount, 0, "nbNode", "ノード数"),
    IntDef(ZQM_MODEL, kCount, 0, "nbModel", "モデル数"),
    IntDef(ZQM_INSTMDL, kCount, 0, "nbInstanceModel", "インスタンスモデル数"),
    IntDef(ZQM_BONE, kCount, 0, "nbBone", "ボーン数"),
    IntDef(ZQM_CAMERA, kCount, 0, "nbCamera", "カメラ数"),
    IntDef(ZQM_LIGHT, kCount, 0, "nbLight", "ライト数"),
    IntDef(ZQM_FRAME, kCount, 0, "nbFrame", "フレーム数"),
    IntDef(ZQM_TEXTURE, kCount, 0, "nbTexture", "テクスチャ数"),
    IntDef(ZQM_MATERIALCLUSTER, kCount, 0, "nbMaterialCluster", "マテリアル区分数"),
    IntDef(ZQM_MATERIAL, kCount, 0, "nbMaterial", "マテリアル数"),
    IntDef(ZQM_CUSTOMSHADER, kCount, 0, "nbCustomShader", "カスタムシェーダー数数"),
    IntDef(ZQM_PICTURE, kCount, 0, "nbPicture", "画像数"),
    IntDef(ZQM_TRSMOTIONLAYER, kCount, 0, "nbTRSMotionLayer", "TRSモーションレイヤー数"),
    EnumRow(ZQM_SCALEINHERITTYPE, 3, true, 0, "ScaleInheritType", "スケール継承タイプ"),
};
constexpr Row kCustomShaderArrayRows[] = {Plain(ZQM_CUSTOMSHADER, kCount, "num", "ZQR_カスタムシェーダー配列")};
constexpr Row kCustomShaderRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    Plain(ZQM_FILENAME, kString, "FileName", "ファイル名"),
    Plain(ZQM_TECHNIQUENAME, kString, "TechniqueName", "テクニック名"),
};
constexpr Row kTRSMotionLayerArrayRows[] = {Num(ZQM_TRSMOTIONLAYER)};
constexpr Row kTRSMotionLayerRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    FloatDef(ZQM_MINFRAME, kFloat, 0.0f, "MinFrame", "最小フレーム"),
    FloatDef(ZQM_MAXFRAME, kFloat, 0.0f, "MaxFrame", "最大フレーム"),
};
constexpr Row kNodeArrayRows[] = {Num(ZQM_NODE)};
constexpr Row kNodeRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    Mapped(ZQM_ITEM, kLinkType, 2, ZQX_LIST(kNodeItemValues), false, 0, "ItemType", "アイテムタイプ"),
    EnumRow(ZQM_ENVREFNODE, 4, true, 0, "EnvelopeReferenceNode", "エンベローブ頂点参照ノード"),
    IntDef(ZQM_ROTATIONRESET, kBool, 0, "RotationReset", "ローテーションリセット"),
    IntDef(ZQM_CHILD, kHasLink, 0, "ChildNode", "子ノード"),
    IntDef(ZQM_SIBLING, kHasLink, 0, "SiblingNode", "兄弟ノード"),
};
constexpr Row kMatrixRows[] = {
    EnumRow(ZQM_ROTATIONTYPE, 5, false, 0, "RotationType", "回転形式"),
    Vec(ZQM_TRANSLATION, kFloat3, 0, 0, 0, 0, "Translation_xyz", "移動_xyz"),
    Vec(ZQM_ROTATION, kFloat3, 0, 0, 0, 0, "Rotation_xyz", "回転_xyz"),
    Vec(ZQM_QUATERNION, kFloat4, 0, 0, 0, 1, "Quaternion_xyzw", "クォータニオン_xyzw"),
    Vec(ZQM_SCALE, kFloat3, 1, 1, 1, 0, "Scale_xyz", "スケール_xyz"),
};
constexpr Row kInitMatrixRows[] = {
    Vec(ZQM_INITTRANSLATION, kFloat3, 0, 0, 0, 0, "Translation_xyz", "移動_xyz"),
    Vec(ZQM_INITROTATION, kFloat3, 0, 0, 0, 0, "Rotation_xyz", "回転_xyz"),
    Vec(ZQM_INITQUATERNION, kFloat4, 0, 0, 0, 1, "Quaternion_xyzw", "クォータニオン_xyzw"),
    Vec(ZQM_INITSCALE, kFloat3, 1, 1, 1, 0, "Scale_xyz", "スケール_xyz"),
};
constexpr Row kPivotRows[] = {
    Vec(ZQM_ROTATIONPIVOT, kFloat3, 0, 0, 0, 0, "RotationPivot_xyz", "回転軸ピボット_xyz"),
    Vec(ZQM_SCALEPIVOT, kFloat3, 0, 0, 0, 0, "ScalePivot_xyz", "スケール軸ピボット_xyz"),
    Vec(ZQM_PIVOTPOSITION, kFloat3, 0, 0, 0, 0, "PivotPosition_xyz", "ピボット位置_xyz"),
    Vec(ZQM_PIVOTROTATION, kFloat3, 0, 0, 0, 0, "PivotRotation_xyz", "ピボット回転_xyz"),
};
constexpr Row kParentInheritRows[] = {
    IntDef(ZQM_PARENTINHERITTX, kBool, 1, "TranslateX", "移動X"),
    IntDef(ZQM_PARENTINHERITTY, kBool, 1, "TranslateY", "移動Y"),
    IntDef(ZQM_PARENTINHERITTZ, kBool, 1, "TranslateZ", "移動Z"),
    IntDef(ZQM_PARENTINHERITRX, kBool, 1, "RotationX", "回転X"),
    IntDef(ZQM_PARENTINHERITRY, kBool, 1, "RotationY", "回転Y"),
    IntDef(ZQM_PARENTINHERITRZ, kBool, 1, "RotationZ", "回転Z"),
    IntDef(ZQM_PARENTINHERITSX, kBool, 1, "ScaleX", "スケールX"),
    IntDef(ZQM_PARENTINHERITSY, kBool, 1, "ScaleY", "スケールY"),
    IntDef(ZQM_PARENTINHERITSZ, kBool, 1, "ScaleZ", "スケールZ"),
};
constexpr Row kIdRows[] = {Plain(ZQM_ID, kInt, "ID", "番号")};
constexpr Row kInstanceRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_SOURCENODENAME, kString, "SourceNodeName", "元ノード名"),
};
constexpr Row kChainRootRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_IK, kBool, "IK", "IK"),
};
constexpr Row kChainArrayRows[] = {Num(ZQM_SICHAIN)};
constexpr Row kChainRows[] = {Plain(ZQM_NODE, kInt, "NodeID", "ノード番号")};
constexpr Row kSIBoneRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    FloatDef(ZQM_LENGTH, kFloat, 0.0f, "length", "ボーン長"),
    Vec(ZQM_PREFERANGLE, kFloat3, 0, 0, 0, 0, "PreferAngle", "プリファー角度"),
};
constexpr Row kCameraRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    EnumRow(ZQM_TYPE, 6, false, 0, "Type", "タイプ"),
    Vec(ZQM_TARGET, kFloat3, 0, 0, 0, 0, "Target_xyz", "ターゲット_xyz"),
    FloatDef(ZQM_ROLL, kFloat, 0.0f, "Roll", "ロール角度"),
    Vec(ZQM_UPTARGET, kFloat3, 0, 0, 0, 0, "UpTarget_xyz", "Upターゲット_xyz"),
    EnumRow(ZQM_FOVTYPE, 7, true, 0, "FOVType", "画角タイプ"),
    FloatDef(ZQM_ANGLE, kFloat, 0.0f, "Angle", "画角"),
    FloatDef(ZQM_NEARZ, kFloat, 0.0f, "NearZ", "近接面Z値"),
    FloatDef(ZQM_FARZ, kFloat, 0.0f, "FarZ", "遠隔面Z値"),
    FloatDef(ZQM_IMAGEASPECT, kFloat, 4.0f / 3.0f, "ImageAspect", "アスペクト比"),
};
// `Vector_xyz` has always carried the light's target; the direction vector
// travels in `Direction_xyz` (the row that used to have no name).
constexpr Row kLightRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Mapped(ZQM_TYPE, kMappedEnum, 8, ZQX_LIST(kLightTypeValues), false, 0, "Type", "タイプ"),
    EnumRow(ZQM_VECTORTYPE, 9, true, 0, "VectorType", "ベクタータイプ"),
    EnumRow(ZQM_DECLINE, 10, true, 0, "DecayType", "減衰タイプ"),
    Vec(ZQM_COLOR, kFloat4, 1, 1, 1, 1, "Color_rgba", "カラー_rgba"),
    Vec(ZQM_TARGET, kFloat3, 0, 0, 0, 0, "Vector_xyz", "照射方向_xyz"),
    FloatDef(ZQM_OUTERANGLE, kFloatPair, 0.0f, "OuterInnerAngle", "外／内円錐角度"),
    FloatDef(ZQM_INNERANGLE, kFloatPair, 0.0f, "OuterInnerAngle", "外／内円錐角度"),
    FloatDef(ZQM_OUTERRANGE, kFloatPair, 0.0f, "OuterInnerRange", "外／内円柱半径"),
    FloatDef(ZQM_INNERRANGE, kFloatPair, 0.0f, "OuterInnerRange", "外／内円柱半径"),
    FloatDef(ZQM_NEARRANGE_START, kFloatPair, 0.0f, "NearRangeFalloff", "近接面フォールオフ"),
    FloatDef(ZQM_NEARRANGE_END, kFloatPair, 0.0f, "NearRangeFalloff", "近接面フォールオフ"),
    FloatDef(ZQM_FARRANGE_START, kFloatPair, 0.0f, "FarRangeFalloff", "遠方面フォールオフ"),
    FloatDef(ZQM_FARRANGE_END, kFloatPair, 0.0f, "FarRangeFalloff", "遠方面フォールオフ"),
    FloatDef(ZQM_INTENSITY, kFloat, 1.0f, "Intensity", "ライト強度"),
    Vec(ZQM_VECTOR, kFloat3, 0, 0, 0, 0, "Direction_xyz", "方向ベクトル_xyz"),
};
constexpr Row kPolygonArrayRows[] = {Num(ZQM_POLYGON)};
constexpr Row kPolygonRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_MATERIALCLUSTER, kInt, "MaterialClusterID", "マテリアル区分番号"),
    Plain(ZQM_POLYNORMAL, kInt, "PolyNormalID", "面法線番号"),
    EnumRow(ZQM_TYPE, 11, false, 0, "PolygonType", "ポリゴンタイプ"),
};
constexpr Row kPolygonVertexArrayRows[] = {Num(ZQM_POLYVTX)};
constexpr Row kPolygonVertexRows[] = {
    Plain(ZQM_VERTEX, kInt, "VertexID", "頂点番号"),
    IntDef(ZQM_NORMAL, kInt, 0, "NormalID", "法線番号"),
    IntDef(ZQM_DIFFUSE, kInt, 0, "DiffuseID", "頂点拡散反射光色番号"),
    IntDef(ZQM_SPECULAR, kInt, 0, "SpecularID", "頂点鏡面反射光色番号"),
    IntDef(ZQM_TANGENT, kInt, 0, "TangentID", "接線番号"),
    IntDef(ZQM_BINORMAL, kInt, 0, "BinormalID", "従法線番号"),
};
constexpr Row kUVLayerRows[] = {Num(ZQM_UVLAYER)};
constexpr Row kTangentSpaceLayerRows[] = {Num(ZQM_TANGENTSPACELAYER)};
constexpr Row kVertexArrayRows[] = {Num(ZQM_VERTEX)};
constexpr Row kModelVertexRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    {ZQM_POSITION, false, kFloat3, 0, 0.0f, {0, 0, 0, 0}, "Position_xyz", "位置_xyz", -1, kNoList},
};
constexpr Row kEnvelopeArrayRows[] = {Num(ZQM_ENVWEIGHT)};
constexpr Row kEnvelopeRows[] = {
    Plain(ZQM_NODE, kInt, "NodeID", "ノード番号"),
    Plain(ZQM_ENVWEIGHT, kFloat, "Weight", "重み"),
};
constexpr Row kNormalListRows[] = {Num(ZQM_NORMAL)};
constexpr Row kPolyNormalListRows[] = {Num(ZQM_POLYNORMAL)};
constexpr Row kDiffuseListRows[] = {Num(ZQM_DIFFUSE)};
constexpr Row kSpecularListRows[] = {Num(ZQM_SPECULAR)};
constexpr Row kUVListRows[] = {Num(ZQM_IDXF2D)};
constexpr Row kVertexListRows[] = {Num(ZQM_VERTEX)};
constexpr Row kTangentSpaceListRows[] = {Num(ZQM_TANGENTSPACE)};
constexpr Row kTangentSpaceVectorRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_TANGENT, kFloat3, "tangent", "接線"),
    Plain(ZQM_BINORMAL, kFloat3, "binormal", "従法線"),
};
constexpr Row kVectorRows[] = {Plain(ZQM_ID, kInt, "ID", "番号"), Plain(ZQM_VALUE, kFloat3, "xyz", "xyz")};
constexpr Row kColorRows[] = {Plain(ZQM_ID, kInt, "ID", "番号"), Plain(ZQM_VALUE, kFloat4, "rgba", "rgba")};
constexpr Row kTexCoordRows[] = {Plain(ZQM_ID, kInt, "ID", "番号"), Plain(ZQM_VALUE, kFloat2, "uv", "uv")};
constexpr Row kMotionRows[] = {
    EnumRow(ZQM_ROTATIONTYPE, 5, false, 0, "RotationType", "回転形式"),
    Mapped(ZQM_ITEM, kLinkType, 22, ZQX_LIST(kMotionItemValues), true, 0, "ItemType", "アイテムタイプ"),
};
constexpr Row kTRSMotionArrayRows[] = {Num(ZQM_TRSMOTION)};
constexpr Row kTRSMotionRows[] = {Plain(ZQM_ID, kInt, "ID", "番号")};

constexpr Row Channel3(uint32_t m) { return Plain(m, kCount3, "num", "数"); }
constexpr Row Channel4(uint32_t m) { return Plain(m, kCount4, "num", "数"); }
constexpr Row Type3(uint32_t m) {
    return Mapped(m, kLinkType3, 23, ZQX_LIST(kFloatKeyValues), false, 0, "DataType", "データタイプ");
}
constexpr Row Type4(uint32_t m) {
    return Mapped(m, kLinkType4, 23, ZQX_LIST(kFloatKeyValues), false, 0, "DataType", "データタイプ");
}
constexpr Row KeyType(uint32_t m) {
    return Mapped(m, kLinkType, 23, ZQX_LIST(kFloatKeyValues), false, 0, "DataType", "データタイプ");
}
constexpr Row kTranslationChannel[] = {Channel3(ZQM_TRANSLATION), Type3(ZQM_TRANSLATION)};
constexpr Row kRotationChannel[] = {Channel3(ZQM_ROTATION), Type3(ZQM_ROTATION)};
constexpr Row kScaleChannel[] = {Channel3(ZQM_SCALE), Type3(ZQM_SCALE)};
constexpr Row kTargetChannel[] = {Channel3(ZQM_TARGET), Type3(ZQM_TARGET)};
constexpr Row kUpTargetChannel[] = {Channel3(ZQM_UPTARGET), Type3(ZQM_UPTARGET)};
constexpr Row kColorChannel[] = {Channel4(ZQM_COLOR), Type4(ZQM_COLOR)};
constexpr Row kDiffuseChannel[] = {Channel3(ZQM_DIFFUSE), Type3(ZQM_DIFFUSE)};
constexpr Row kSpecularChannel[] = {Channel3(ZQM_SPECULAR), Type3(ZQM_SPECULAR)};
constexpr Row kAmbientChannel[] = {Channel3(ZQM_AMBIENT), Type3(ZQM_AMBIENT)};

#define ZQX_KEYLIST(name, m) constexpr Row name[] = {Num(m), KeyType(m)}
ZQX_KEYLIST(kWeightKeyRows, ZQM_ENVWEIGHT);
ZQX_KEYLIST(kDisplayRows, ZQM_DISPLAY);
ZQX_KEYLIST(kNodeUserFloatRows, ZQM_NODEUSER_FLOAT);
ZQX_KEYLIST(kRollRows, ZQM_ROLL);
ZQX_KEYLIST(kAngleRows, ZQM_ANGLE);
ZQX_KEYLIST(kNearZRows, ZQM_NEARZ);
ZQX_KEYLIST(kFarZRows, ZQM_FARZ);
ZQX_KEYLIST(kOuterAngleRows, ZQM_OUTERANGLE);
ZQX_KEYLIST(kInnerAngleRows, ZQM_INNERANGLE);
ZQX_KEYLIST(kOuterRangeRows, ZQM_OUTERRANGE);
ZQX_KEYLIST(kInnerRangeRows, ZQM_INNERRANGE);
ZQX_KEYLIST(kNearStartRows, ZQM_NEARRANGE_START);
ZQX_KEYLIST(kNearEndRows, ZQM_NEARRANGE_END);
ZQX_KEYLIST(kFarStartRows, ZQM_FARRANGE_START);
ZQX_KEYLIST(kFarEndRows, ZQM_FARRANGE_END);
ZQX_KEYLIST(kIntensityRows, ZQM_INTENSITY);
ZQX_KEYLIST(kTransparencyRows, ZQM_TRANSPARENCY);
ZQX_KEYLIST(kUOffsetRows, ZQM_UOFFSET);
ZQX_KEYLIST(kVOffsetRows, ZQM_VOFFSET);
ZQX_KEYLIST(kBlendRatioRows, ZQM_BLEND);
#undef ZQX_KEYLIST
constexpr Row kNodeUserUIDRows[] = {
    Num(ZQM_NODEUSER_UID),
    Mapped(ZQM_NODEUSER_UID, kLinkType, 23, ZQX_LIST(kKeyValues), false, 0, "DataType", "データタイプ"),
};
constexpr Row kQuaternionListRows[] = {Num(ZQM_QUATERNION)};
constexpr Row kMorphTargetArrayRows[] = {Num(ZQM_MORPHTARGET)};
constexpr Row kShapeMotionRows[] = {Num(ZQM_SHAPEKEY)};
constexpr Row kMorphTargetRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    IntDef(ZQM_USEPOSITION, kBool, 1, "UsePosition", "位置"),
    IntDef(ZQM_USENORMAL, kBool, 1, "UseNormal", "法線"),
    IntDef(ZQM_USEVTXCOLOR, kBool, 1, "UseVertexColor", "頂点カラー"),
    IntDef(ZQM_USEUV, kBool, 1, "UseUV", "UV"),
    IntDef(ZQM_USETANGENTSPACE, kBool, 1, "UseTangentSpace", "接空間"),
};
constexpr Row kShapeKeyRows[] = {
    Plain(ZQM_FRAME, kFloat, "FrameNo", "フレーム番号"),
    IntDef(ZQM_USEPOSITION, kBool, 1, "UsePosition", "位置"),
    IntDef(ZQM_USENORMAL, kBool, 1, "UseNormal", "法線"),
    IntDef(ZQM_USEVTXCOLOR, kBool, 1, "UseVertexColor", "頂点カラー"),
    IntDef(ZQM_USEUV, kBool, 1, "UseUV", "UV"),
    IntDef(ZQM_USETANGENTSPACE, kBool, 1, "UseTangentSpace", "接空間"),
};
constexpr Row kMaterialClusterArrayRows[] = {Num(ZQM_MATERIALCLUSTER)};
constexpr Row kMaterialClusterRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_MATERIAL, kInt, "MaterialID", "マテリアル番号"),
    EnumRow(ZQM_VERTEXCOLOR, 14, true, 0, "VertexColor", "頂点カラーフラグ"),
    EnumRow(ZQM_VERTEXSPECULARCOLOR, 14, true, 0, "VertexSpecularColor", "頂点鏡面反射光色フラグ"),
};
constexpr Row kMaterialArrayRows[] = {Num(ZQM_MATERIAL)};
constexpr Row kMaterialRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    Mapped(ZQM_SHADINGTYPE, kMappedEnum, 13, ZQX_LIST(kShadingValues), false, 0, "ShadingType", "シェーディングタイプ"),
    Vec(ZQM_AMBIENT, kFloat3, 0, 0, 0, 0, "Ambient", "環境光色"),
    Vec(ZQM_DIFFUSE, kFloat3, 1, 1, 1, 0, "Diffuse", "拡散反射光色"),
    Vec(ZQM_SPECULAR, kFloat3, 0, 0, 0, 0, "Specular", "鏡面反射光色"),
    FloatDef(ZQM_SPECULARLEVEL, kFloat, 0.0f, "SpecularLevel", "鏡面反射光色強度"),
    FloatDef(ZQM_SPECULARGLOSSINESS, kFloat, 0.0f, "SpecularGlossiness", "鏡面反射光色範囲"),
    FloatDef(ZQM_TRANSPARENCY, kFloat, 0.0f, "Transparency", "透明度"),
    Vec(ZQM_EMISSIVE, kFloat4, 0, 0, 0, 1, "Emissive", "自己発光"),
    FloatDef(ZQM_REFLECTION, kFloat, 0.0f, "Reflection", "反射"),
    FloatDef(ZQM_REFRACTION, kFloat, 1.0f, "Refraction", "屈折"),
    IntDef(ZQM_FLAT, kBool, 0, "Flat", "フラットフラグ"),
    IntDef(ZQM_DOUBLESIDE, kBool, 0, "DoubleSide", "両面フラグ"),
    IntDef(ZQM_WIRE, kBool, 0, "Wire", "ワイヤーフラグ"),
    IntDef(ZQM_IGNORELIGHT, kBool, 0, "IgnoreLight", "光源無視フラグ"),
    IntDef(ZQM_CUSTOMSHADER, kInt, -1, "CustomShaderID", "カスタムシェーダーID"),
};
constexpr Row kTextureArrayRows[] = {Num(ZQM_TEXTURE)};
constexpr Row kTextureRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_NAME, kString, "Name", "名前"),
    Mapped(ZQM_TYPE, kMappedEnum, 15, ZQX_LIST(kTextureTypeValues), false, 0, "Type", "タイプ"),
    Mapped(ZQM_BLENDTYPE, kMappedEnum, 16, ZQX_LIST(kBlendValues), true, 0, "BlendType", "ブレンドタイプ"),
    IntDef(ZQM_PICTURE, kInt, 0, "PictureID", "ピクチャ番号"),
    Mapped(ZQM_PICTURETYPE, kMappedEnum, 18, ZQX_LIST(kPictureTypeValues), true, 0, "PictureType", "ピクチャタイプ"),
    Mapped(ZQM_MAPPINGMETHOD, kMappedEnum, 19, ZQX_LIST(kMappingValues), true, 3, "MappingMethod", "マッピング方法"),
    IntDef(ZQM_TANGENTSPACELAYER, kInt, 0, "TangentSpaceID", "接空間番号"),
    IntDef(ZQM_IDXF2D, kInt, 0, "UVID", "UV番号"),
    EnumRow(ZQM_UVDIRECTION, 20, false, 0, "UVDirectionType", "UV方向タイプ"),
    FloatDef(ZQM_UOFFSET, kFloatPair, 0.0f, "UVOffset", "UVオフセット"),
    FloatDef(ZQM_VOFFSET, kFloatPair, 0.0f, "UVOffset", "UVオフセット"),
    FloatDef(ZQM_USCALE, kFloatPair, 1.0f, "UVScale", "UVスケール"),
    FloatDef(ZQM_VSCALE, kFloatPair, 1.0f, "UVScale", "UVスケール"),
    FloatDef(ZQM_UREPEAT, kFloatPair, 1.0f, "UVRepeat", "UVリピート"),
    FloatDef(ZQM_VREPEAT, kFloatPair, 1.0f, "UVRepeat", "UVリピート"),
    FloatDef(ZQM_UMINCROP, kFloatQuad, 0.0f, "UVCrop", "UVクロップ"),
    FloatDef(ZQM_VMINCROP, kFloatQuad, 0.0f, "UVCrop", "UVクロップ"),
    FloatDef(ZQM_UMAXCROP, kFloatQuad, 1.0f, "UVCrop", "UVクロップ"),
    FloatDef(ZQM_VMAXCROP, kFloatQuad, 1.0f, "UVCrop", "UVクロップ"),
    EnumRow(ZQM_CLAMPTYPE, 21, true, 0, "ClampType", "クランプタイプ"),
    IntDef(ZQM_UALTERNATE, kBoolPair, 0, "UVAlternate", "UVタイリング"),
    IntDef(ZQM_VALTERNATE, kBoolPair, 0, "UVAlternate", "UVタイリング"),
    FloatDef(ZQM_BLEND, kFloat, 1.0f, "BlendRate", "ブレンド率"),
    EnumRow(ZQM_SPACETYPE, 17, true, 0, "Space", "座標空間"),
};
constexpr Row kPictureArrayRows[] = {Num(ZQM_PICTURE)};
constexpr Row kPictureRows[] = {
    Plain(ZQM_ID, kInt, "ID", "番号"),
    Plain(ZQM_FILENAME, kString, "Name", "名前"),
    EnumRow(ZQM_ALPHATYPE, 12, false, 0, "AlphaType", "アルファタイプ"),
};
constexpr Row kPictureSizeRows[] = {
    IntDef(ZQM_WIDTH, kInt, 0, "Width", "幅"),
    IntDef(ZQM_HEIGHT, kInt, 0, "Hight", "高さ"),
    IntDef(ZQM_DEPTH, kInt, 0, "Depth", "奥行き"),
};
constexpr Row kPictureChangeRows[] = {Num(ZQM_PICTURECHANGE)};
constexpr Row kFloatKeyRows[] = {kKeyFrame, Plain(ZQM_KEY, kFloat, "Value", "値")};
constexpr Row kTypicalFloatKeyRows[] = {
    kKeyFrame,
    Mapped(ZQM_TYPE, kMappedEnum, 24, ZQX_LIST(kInterpolationValues), false, 0, "Type", "タイプ"),
    Plain(ZQM_KEY, kFloat, "Value", "値"),
    Vec(ZQM_INPARAM, kFloat3, 0, 0, 0, 0, "OutParam", "Out側パラメータ"),
    Vec(ZQM_OUTPARAM, kFloat3, 0, 0, 0, 0, "NextInParam", "次キーIn側パラメータ"),
};
constexpr Row kQuaternionKeyRows[] = {kKeyFrame, Plain(ZQM_KEY, kFloat4, "Value_xyzw", "値_xyzw")};
constexpr Row kUIDKeyRows[] = {kKeyFrame, Plain(ZQM_ID, kUInt, "Value", "値")};
constexpr Row kTypicalUIDKeyRows[] = {
    kKeyFrame,
    Mapped(ZQM_TYPE, kMappedEnum, 24, ZQX_LIST(kInterpolationValues), false, 0, "Type", "タイプ"),
    Plain(ZQM_ID, kUInt, "Value", "値"),
};
constexpr Row kIDKeyRows[] = {kKeyFrame, Plain(ZQM_ID, kInt, "ID", "番号")};

// ---- elements -----------------------------------------------------------------

struct ElementRow {
    ZQR_XmlElementInfo info;
    std::span<const Row> rows;
};

struct ElementTable {
    std::array<ElementRow, kElementCount> rows{};
    constexpr void Set(ZQR_XmlElement e, int32_t depth, const char* en, const char* ja, std::span<const Row> r = {}) {
        rows[e] = {{depth, en, ja}, r};
    }
};

constexpr ElementTable BuildElements() {
    ElementTable t;
    t.Set(kXml, 1, "ZQR_XML", "ZQR_XML");
    t.Set(kHead, 0, "ZQR_Head", "ZQR_ヘッダー");
    t.Set(kScene, 2, "ZQR_Scene", "ZQR_シーン", kSceneRows);
    t.Set(kFrame, 0, "ZQR_Frame", "ZQR_フレーム", kFrameRows);
    t.Set(kCoordinates, 0, "ZQR_Coordinates", "ZQR_座標軸", kCoordinatesRows);
    t.Set(kCameraChange, 3, "ZQR_CameraChange", "ZQR_カメラチェンジ", kCameraChangeRows);
    t.Set(kItemIDKey, 0, "ZQR_ItemIDKey", "ZQR_アイテムIDキー", kItemIDKeyRows);
    t.Set(kObject, 3, "ZQR_Object", "ZQR_オブジェクト", kObjectRows);
    t.Set(kNodeArray, 4, "ZQR_NodeArray", "ZQR_ノード配列", kNodeArrayRows);
    t.Set(kNode, 5, "ZQR_Node", "ZQR_ノード", kNodeRows);
    t.Set(kMatrix, 0, "ZQR_Matrix", "ZQR_マトリックス", kMatrixRows);
    t.Set(kInitMatrix, 0, "ZQR_InitMatrix", "ZQR_イニシャルマトリックス", kInitMatrixRows);
    t.Set(kPivot, 0, "ZQR_Pivot", "ZQR_ピボット", kPivotRows);
    t.Set(kParentInherit, 0, "ZQR_ParentInherit", "ZQR_親継承フラグ", kParentInheritRows);
    t.Set(kModel, 6, "ZQR_Model", "ZQR_モデル", kIdRows);
    t.Set(kInstanceModel, 0, "ZQR_InstanceModel", "ZQR_インスタンスモデル", kInstanceRows);
    t.Set(kBone, 0, "ZQR_Bone", "ZQR_ボーン", kIdRows);
    t.Set(kSIChainRoot, 6, "ZQR_SIChainRoot", "ZQR_SIIKチェインルート", kChainRootRows);
    t.Set(kSIIKBone, 0, "ZQR_SIIKBone", "ZQR_SIIKボーン", kSIBoneRows);
    t.Set(kSIIKEffector, 0, "ZQR_SIIKEffector", "ZQR_SIIKエフェクター", kIdRows);
    t.Set(kCamera, 0, "ZQR_Camera", "ZQR_カメラ", kCameraRows);
    t.Set(kLight, 0, "ZQR_Light", "ZQR_ライト", kLightRows);
    t.Set(kPolygonArray, 7, "ZQR_PolygonArray", "ZQR_ポリゴン配列", kPolygonArrayRows);
    t.Set(kPolygon, 8, "ZQR_Polygon", "ZQR_ポリゴン", kPolygonRows);
    t.Set(kPolygonVertexArray, 9, "ZQR_PolygonVertexArray", "ZQR_ポリゴン頂点配列", kPolygonVertexArrayRows);
    t.Set(kPolygonVertex, 10, "ZQR_PolygonVertex", "ZQR_ポリゴン頂点", kPolygonVertexRows);
    t.Set(kUVLayer, 0, "ZQR_UVLayer", "ZQR_UV層", kUVLayerRows);
    t.Set(kTangentSpaceLayer, 0, "ZQR_TangentSpaceLayer", "ZQR_接空間層", kTangentSpaceLayerRows);
    t.Set(kVertexArray, 7, "ZQR_VertexArray", "ZQR_頂点配列", kVertexArrayRows);
    t.Set(kModelVertex, 8, "ZQR_Vertex", "ZQR_頂点", kModelVertexRows);
    t.Set(kEnvelopeArray, 9, "ZQR_EnvelopeArray", "ZQR_エンベロープ配列", kEnvelopeArrayRows);
    t.Set(kEnvelope, 0, "ZQR_Envelope", "ZQR_エンベロープ", kEnvelopeRows);
    t.Set(kVertexNormal, 7, "ZQR_VertexNormal", "ZQR_頂点法線", kNormalListRows);
    t.Set(kPolygonNormal, 7, "ZQR_PolygonNormal", "ZQR_面法線", kPolyNormalListRows);
    t.Set(kVertexDiffuse, 7, "ZQR_VertexDiffuse", "ZQR_頂点拡散反射光色", kDiffuseListRows);
    t.Set(kVertexSpecular, 7, "ZQR_VertexSpecular", "ZQR_頂点鏡面反射光色", kSpecularListRows);
    t.Set(kModelUV, 7, "ZQR_UV", "ZQR_UV", kUVListRows);
    t.Set(kModelTangentSpace, 7, "ZQR_TangentSpace", "ZQR_接空間", kTangentSpaceListRows);
    t.Set(kTangentSpaceVector, 0, "ZQR_TangentSpaceVector", "ZQR_接空間ベクター", kTangentSpaceVectorRows);
    t.Set(kVector, 0, "ZQR_Vector", "ZQR_ベクター", kVectorRows);
    t.Set(kColor, 0, "ZQR_Color", "ZQR_カラー", kColorRows);
    t.Set(kTexCoordinate, 0, "ZQR_TexCoordinate", "ZQR_テクスチャ座標", kTexCoordRows);
    t.Set(kSIIKChainArray, 7, "ZQR_SIIKChainArray", "ZQR_SIチェイン配列", kChainArrayRows);
    t.Set(kSIIKChain, 0, "ZQR_SIIKChain", "ZQR_SIチェイン", kChainRows);
    t.Set(kMotion, 6, "ZQR_Motion", "ZQR_モーション", kMotionRows);
    t.Set(kTRSMotionArray, 7, "ZQR_TRSMotionArray", "ZQR_TRSモーション配列", kTRSMotionArrayRows);
    t.Set(kTRSMotion, 8, "ZQR_TRSMotion", "ZQR_TRSモーション", kTRSMotionRows);
    t.Set(kXTranslation, 9, "ZQR_XTranslation", "ZQR_X軸移動", kTranslationChannel);
    t.Set(kYTranslation, 9, "ZQR_YTranslation", "ZQR_Y軸移動", kTranslationChannel);
    t.Set(kZTranslation, 9, "ZQR_ZTranslation", "ZQR_Z軸移動", kTranslationChannel);
    t.Set(kXRotation, 9, "ZQR_XRotation", "ZQR_X軸回転", kRotationChannel);
    t.Set(kYRotation, 9, "ZQR_YRotation", "ZQR_Y軸回転", kRotationChannel);
    t.Set(kZRotation, 9, "ZQR_ZRotation", "ZQR_Z軸回転", kRotationChannel);
    t.Set(kQuaternion, 9, "ZQR_Quaternion", "ZQR_クオータニオン", kQuaternionListRows);
    t.Set(kQuaternionKey, 0, "ZQR_QuaternionKey", "ZQR_クオータニオンキー", kQuaternionKeyRows);
    t.Set(kXScale, 9, "ZQR_XScale", "ZQR_X軸スケール", kScaleChannel);
    t.Set(kYScale, 9, "ZQR_YScale", "ZQR_Y軸スケール", kScaleChannel);
    t.Set(kZScale, 9, "ZQR_ZScale", "ZQR_Z軸スケール", kScaleChannel);
    t.Set(kDisplayAnimation, 7, "ZQR_DisplayAnimation", "ZQR_ディスプレイアニメーション", kDisplayRows);
    t.Set(kNodeUserFloatMotion, 7, "ZQR_NodeUserFloatMotion", "ZQR_ノードユーザフロートモーション", kNodeUserFloatRows);
    t.Set(kNodeUserUIDMotion, 7, "ZQR_NodeUserUIDMotion", "ZQR_ノードユーザUIDモーション", kNodeUserUIDRows);
    t.Set(kUIDKey, 0, "ZQR_UIDKey", "ZQR_UIDキー", kUIDKeyRows);
    t.Set(kTypicalUIDKey, 0, "ZQR_TypicalUIDKey", "ZQR_ティピカルUIDキー", kTypicalUIDKeyRows);
    t.Set(kModelMotion, 7, "ZQR_ModelMotion", "ZQR_モデルモーション");
    t.Set(kMorphTargetArray, 8, "ZQR_MorphTargetArray", "ZQR_モーフターゲット配列", kMorphTargetArrayRows);
    t.Set(kMorphTarget, 9, "ZQR_MorphTarget", "ZQR_モーフターゲット", kMorphTargetRows);
    t.Set(kMorphVertex, 10, "ZQR_Vertex", "ZQR_頂点", kVertexListRows);
    t.Set(kMorphNormal, 10, "ZQR_Normal", "ZQR_頂点法線", kNormalListRows);
    t.Set(kMorphDiffuse, 10, "ZQR_Diffuse", "ZQR_頂点拡散反射光色", kDiffuseListRows);
    t.Set(kMorphSpecular, 10, "ZQR_Specular", "ZQR_頂点鏡面反射光色", kSpecularListRows);
    t.Set(kMorphUV, 10, "ZQR_UV", "ZQR_UV", kUVListRows);
    t.Set(kMorphTangentSpace, 10, "ZQR_TangentSpace", "ZQR_接空間", kTangentSpaceListRows);
    t.Set(kWeightMotion, 10, "ZQR_WeightMotion", "ZQR_ウェイトモーション", kWeightKeyRows);
    t.Set(kShapeMotion, 8, "ZQR_ShapeMotion", "ZQR_シェープモーション", kShapeMotionRows);
    t.Set(kShapeKey, 9, "ZQR_ShapeKey", "ZQR_シェープキー", kShapeKeyRows);
    t.Set(kShapeVertex, 10, "ZQR_Vertex", "ZQR_頂点", kVertexListRows);
    t.Set(kShapeNormal, 10, "ZQR_Normal", "ZQR_頂点法線", kNormalListRows);
    t.Set(kShapeDiffuse, 10, "ZQR_Diffuse", "ZQR_頂点拡散反射光色", kDiffuseListRows);
    t.Set(kShapeSpecular, 10, "ZQR_Specular", "ZQR_頂点鏡面反射光色", kSpecularListRows);
    t.Set(kShapeUV, 10, "ZQR_UV", "ZQR_UV", kUVListRows);
    t.Set(kShapeTangentSpace, 10, "ZQR_TangentSpace", "ZQR_接空間", kTangentSpaceListRows);
    t.Set(kCameraMotion, 7, "ZQR_CameraMotion", "ZQR_カメラモーション");
    t.Set(kCameraTargetX, 8, "ZQR_TargetX", "ZQR_X軸ターゲット", kTargetChannel);
    t.Set(kCameraTargetY, 8, "ZQR_TargetY", "ZQR_Y軸ターゲット", kTargetChannel);
    t.Set(kCameraTargetZ, 8, "ZQR_TargetZ", "ZQR_Z軸ターゲット", kTargetChannel);
    t.Set(kRoll, 8, "ZQR_Roll", "ZQR_ロール", kRollRows);
    t.Set(kUpTargetX, 8, "ZQR_UpTargetX", "ZQR_X軸アップターゲット", kUpTargetChannel);
    t.Set(kUpTargetY, 8, "ZQR_UpTargetY", "ZQR_Y軸アップターゲット", kUpTargetChannel);
    t.Set(kUpTargetZ, 8, "ZQR_UpTargetZ", "ZQR_Z軸アップターゲット", kUpTargetChannel);
    t.Set(kAngle, 8, "ZQR_Angle", "ZQR_画角", kAngleRows);
    t.Set(kNearZ, 8, "ZQR_NearZ", "ZQR_近接面Z", kNearZRows);
    t.Set(kFarZ, 8, "ZQR_FarZ", "ZQR_遠方面Z", kFarZRows);
    t.Set(kLightMotion, 7, "ZQR_LightMotion", "ZQR_ライトモーション");
    t.Set(kColorR, 8, "ZQR_ColorR", "ZQR_赤", kColorChannel);
    t.Set(kColorG, 8, "ZQR_ColorG", "ZQR_緑", kColorChannel);
    t.Set(kColorB, 8, "ZQR_ColorB", "ZQR_青", kColorChannel);
    t.Set(kColorA, 8, "ZQR_ColorA", "ZQR_アルファ", kColorChannel);
    t.Set(kLightTargetX, 8, "ZQR_TargetX", "ZQR_X軸ターゲット", kTargetChannel);
    t.Set(kLightTargetY, 8, "ZQR_TargetY", "ZQR_Y軸ターゲット", kTargetChannel);
    t.Set(kLightTargetZ, 8, "ZQR_TargetZ", "ZQR_Z軸ターゲット", kTargetChannel);
    t.Set(kOuterAngle, 8, "ZQR_OuterAngle", "ZQR_外円錐角度", kOuterAngleRows);
    t.Set(kInnerAngle, 8, "ZQR_InnerAngle", "ZQR_内円錐角度", kInnerAngleRows);
    t.Set(kOuterRange, 8, "ZQR_OuterRange", "ZQR_外円柱半径", kOuterRangeRows);
    t.Set(kInnerRange, 8, "ZQR_InnerRange", "ZQR_内円柱半径", kInnerRangeRows);
    t.Set(kNearRangeStart, 8, "ZQR_NearRangeStart", "ZQR_近接面フォールオフ開始位置", kNearStartRows);
    t.Set(kNearRangeEnd, 8, "ZQR_NearRangeEnd", "ZQR_近接面フォールオフ終了位置", kNearEndRows);
    t.Set(kFarRangeStart, 8, "ZQR_FarRangeStart", "ZQR_遠方面フォールオフ開始位置", kFarStartRows);
    t.Set(kFarRangeEnd, 8, "ZQR_FarRangeEnd", "ZQR_遠方面フォールオフ終了位置", kFarEndRows);
    t.Set(kIntensity, 8, "ZQR_Intensity", "ZQR_強度", kIntensityRows);
    t.Set(kMaterialClusterArray, 4, "ZQR_MaterialClusterArray", "ZQR_マテリアル区分配列", kMaterialClusterArrayRows);
    t.Set(kMaterialCluster, 5, "ZQR_MaterialCluster", "ZQR_マテリアル区分", kMaterialClusterRows);
    t.Set(kMaterialArray, 4, "ZQR_MaterialArray", "ZQR_マテリアル配列", kMaterialArrayRows);
    t.Set(kMaterial, 5, "ZQR_Material", "ZQR_マテリアル", kMaterialRows);
    t.Set(kMaterialMotion, 6, "ZQR_MaterialMotion", "ZQR_マテリアルモーション");
    t.Set(kTransparency, 7, "ZQR_Transparency", "ZQR_透明度", kTransparencyRows);
    t.Set(kDiffuseR, 7, "ZQR_DiffuseR", "ZQR_拡散反射光色_赤", kDiffuseChannel);
    t.Set(kDiffuseG, 7, "ZQR_DiffuseG", "ZQR_拡散反射光色_緑", kDiffuseChannel);
    t.Set(kDiffuseB, 7, "ZQR_DiffuseB", "ZQR_拡散反射光色_青", kDiffuseChannel);
    t.Set(kSpecularR, 7, "ZQR_SpecularR", "ZQR_鏡面反射光色_赤", kSpecularChannel);
    t.Set(kSpecularG, 7, "ZQR_SpecularG", "ZQR_鏡面反射光色_緑", kSpecularChannel);
    t.Set(kSpecularB, 7, "ZQR_SpecularB", "ZQR_鏡面反射光色_青", kSpecularChannel);
    t.Set(kAmbientR, 7, "ZQR_AmbientR", "ZQR_環境光色_赤", kAmbientChannel);
    t.Set(kAmbientG, 7, "ZQR_AmbientG", "ZQR_環境光色_緑", kAmbientChannel);
    t.Set(kAmbientB, 7, "ZQR_AmbientB", "ZQR_環境光色_青", kAmbientChannel);
    t.Set(kTextureArray, 6, "ZQR_TextureArray", "ZQR_テクスチャ配列", kTextureArrayRows);
    t.Set(kTexture, 7, "ZQR_Texture", "ZQR_テクスチャ", kTextureRows);
    t.Set(kTextureMotion, 8, "ZQR_TextureMotion", "ZQR_テクスチャモーション");
    t.Set(kUOffset, 9, "ZQR_UOffset", "ZQR_Uオフセット", kUOffsetRows);
    t.Set(kVOffset, 9, "ZQR_VOffset", "ZQR_Vオフセット", kVOffsetRows);
    t.Set(kPictureChange, 9, "ZQR_PictureChange", "ZQR_画像切り替え", kPictureChangeRows);
    t.Set(kIDKey, 0, "ZQR_IDKey", "ZQR_IDキー", kIDKeyRows);
    t.Set(kBlendRatio, 9, "ZQR_BlendRatio", "ZQR_合成率", kBlendRatioRows);
    t.Set(kPictureArray, 4, "ZQR_PictureArray", "ZQR_画像配列", kPictureArrayRows);
    t.Set(kPicture, 5, "ZQR_Picture", "ZQR_画像", kPictureRows);
    t.Set(kPictureSize, 0, "ZQR_PictureSize", "ZQR_画像サイズ", kPictureSizeRows);
    t.Set(kCustomShaderArray, 4, "ZQR_CustomShaderArray", "ZQR_カスタムシェーダー配列", kCustomShaderArrayRows);
    t.Set(kCustomShader, 0, "ZQR_CustomShader", "ZQR_カスタムシェーダー", kCustomShaderRows);
    t.Set(kTRSMotionLayerArray, 4, "ZQR_TRSMotionLayerArray", "ZQR_TRSモーションレイヤー配列", kTRSMotionLayerArrayRows);
    t.Set(kTRSMotionLayer, 5, "ZQR_TRSMotionLayer", "ZQR_TRSモーションレイヤー", kTRSMotionLayerRows);
    t.Set(kWeightKey, 6, "ZQR_WeightKey", "ZQR_ウェイトキー", kWeightKeyRows);
    t.Set(kFloatKey, 0, "ZQR_FloatKey", "ZQR_フロートキー", kFloatKeyRows);
    t.Set(kTypicalFloatKey, 0, "ZQR_TypicalFloatKey", "ZQR_ティピカルフロートキー", kTypicalFloatKeyRows);
    return t;
}

constexpr ElementTable kElements = BuildElements();

constexpr ZQR_XmlHeadNames kHeadEnglish{"version", "date", "tool"};
constexpr ZQR_XmlHeadNames kHeadJapanese{"バージョン", "日付", "ツール名"};

}  // namespace

const ZQR_XmlElementInfo* zquXMLGetElementInfo(int32_t element) {
    if (element < 0 || element >= kElementCount) return nullptr;
    return &kElements.rows[element].info;
}

std::span<const ZQR_XmlAttributeInfo> zquXMLGetAttributeList(int32_t element) {
    if (element < 0 || element >= kElementCount) return {};
    return kElements.rows[element].rows;
}

const ZQR_XmlEnumTable* zquXMLGetEnumTable(int32_t table, int32_t* nameCount) {
    if (table < 0 || table >= static_cast<int32_t>(std::size(kEnumTables))) return nullptr;
    if (nameCount) *nameCount = kEnumTables[table].rowCount * 2;
    return &kEnumTables[table];
}

const ZQR_XmlHeadNames& zquXMLHeadNames(bool japanese) { return japanese ? kHeadJapanese : kHeadEnglish; }

const char* zquXMLUndefinedName(bool japanese) { return japanese ? "未定義" : "UNDEFINE"; }

bool zquXMLMatchElement(std::string_view name, int32_t element) {
    const ZQR_XmlElementInfo* e = zquXMLGetElementInfo(element);
    return e && e->englishName && (name == e->englishName || name == e->japaneseName);
}

int32_t zquXMLFindAttributeRow(std::string_view name, std::span<const ZQR_XmlAttributeInfo> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const ZQR_XmlAttributeInfo& r = rows[i];
        if ((r.englishName && name == r.englishName) || (r.japaneseName && name == r.japaneseName))
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace zqxml
