#include "reader_plan.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <string_view>

namespace {

struct Capture {
    int32_t itemType;
    const char* keyword;
    int8_t slot;
};

using namespace zqslot;

// A count keyword and the pointer keyword of the same child share a slot.
constexpr Capture kCaptures[] = {
    {0x1000, "ObjectNumber", kSceneObjects}, {0x1000, "ObjectPtr", kSceneObjects},
    {0x1000, "CameraChangeNumber", kSceneCameraChanges}, {0x1000, "CameraChangePtr", kSceneCameraChanges},

    {0x2000, "NodeNumber", kObjNodes}, {0x2000, "NodePtr", kObjNodes},
    {0x2000, "MaterialNumber", kObjMaterials}, {0x2000, "MaterialPtr", kObjMaterials},
    {0x2000, "PictureNumber", kObjPictures}, {0x2000, "PicturePtr", kObjPictures},
    {0x2000, "CustomShader", kObjShaders}, {0x2000, "CustomShaderPtr", kObjShaders},
    {0x2000, "TRSMotionLayerNo", kObjLayers}, {0x2000, "TRSMotionLayerPtr", kObjLayers},
    {0x2000, "MaterialClusterNo", kObjClusters}, {0x2000, "MaterialClusterPtr", kObjClusters},
    {0x2000, "NextObject", kObjNext},

    {0x3000, "NodeType", kNodeType}, {0x3000, "NodeItemPtr", kNodeItem}, {0x3000, "MotionPtr", kNodeMotion},
    {0x3000, "ChildPtr", kNodeChild}, {0x3000, "SiblingPtr", kNodeSibling},

    {0x29000, "ChainNo", kChains}, {0x29000, "ChainPtr", kChains},

    {0x4000, "PolygonNumber", kModelPolygons}, {0x4000, "PolygonPtr", kModelPolygons},
    {0x4000, "VertexNumber", kModelVertices}, {0x4000, "VertexPtr", kModelVertices},
    {0x4000, "NormalNumber", kModelNormals}, {0x4000, "NormalPtr", kModelNormals},
    {0x4000, "PolyNormalNumber", kModelPolyNormals}, {0x4000, "PolyNormalPtr", kModelPolyNormals},
    {0x4000, "DiffuseNumber", kModelDiffuse}, {0x4000, "DiffusePtr", kModelDiffuse},
    {0x4000, "SpecularNumber", kModelSpecular}, {0x4000, "SpecularPtr", kModelSpecular},
    {0x4000, "UVNumber", kModelUVs}, {0x4000, "UVPtr", kModelUVs},
    {0x4000, "TangentSpaceNumber", kModelTangentSpaces}, {0x4000, "TangentSpacePtr", kModelTangentSpaces},

    {0x5000, "PolygonVertexNumber", kPolyVertices}, {0x5000, "PolygonVertexPtr", kPolyVertices},

    {0x5001, "UVLayerNo", kPvUVLayers}, {0x5001, "UVLayerPtr", kPvUVLayers},
    {0x5001, "TSpaceLayerNo", kPvTSpaceLayers}, {0x5001, "TSpaceLayerPtr", kPvTSpaceLayers},

    {0x7000, "VertexIndex", kVertexIndex},
    {0x7000, "EnvelopeNodeNumber", kVertexWeights}, {0x7000, "WeightPtr", kVertexWeights},

    {0x9000, "TextureNumber", kMatTextures}, {0x9000, "TexturePtr", kMatTextures},
    {0x9000, "MaterialAnim", kMatAnimation},

    {0x10000, "TextureAnimation", kTexAnimation},

    {0x18000, "TRSNumber", kMotTRS}, {0x18000, "TRSDataPtr", kMotTRS},
    {0x18000, "UserFloatMotionType", kMotUserFloatType},
    {0x18000, "UserFloatMotionNo", kMotUserFloat}, {0x18000, "UserFloatMotionPtr", kMotUserFloat},
    {0x18000, "UserUIDDataType", kMotUserUIDType},
    {0x18000, "UserUIDDataNo", kMotUserUID}, {0x18000, "UserUIDDataPtr", kMotUserUID},
    {0x18000, "DisplayDataType", kMotDisplayType},
    {0x18000, "DisplayNumber", kMotDisplay}, {0x18000, "DisplayPtr", kMotDisplay},
    {0x18000, "ItemMotionType", kMotItemType}, {0x18000, "ItemMotionPtr", kMotItem},

    {0x19000, "TranslationDataType", kTrsTranslationType},
    {0x19000, "TranslationNumber", kTrsTranslation}, {0x19000, "TranslationPtr", kTrsTranslation},
    {0x19000, "RotationDataType", kTrsRotationType},
    {0x19000, "RotationNumber", kTrsRotation}, {0x19000, "RotationPtr", kTrsRotation},
    {0x19000, "ScaleDataType", kTrsScaleType},
    {0x19000, "ScaleNumber", kTrsScale}, {0x19000, "ScalePtr", kTrsScale},
    {0x19000, "QuaternionNumber", kTrsQuaternion}, {0x19000, "QuaternionPtr", kTrsQuaternion},

    {0x20000, "WeightDataType", kLayerWeightType},
    {0x20000, "WeightDataNo", kLayerWeights}, {0x20000, "WeightDataPtr", kLayerWeights},

    {0x21000, "ShapeKeyNumber", kMmShapeKeys}, {0x21000, "ShapeKeyPtr", kMmShapeKeys},
    {0x21000, "MorphTargetNumber", kMmMorphTargets}, {0x21000, "MorphTargetPtr", kMmMorphTargets},

    {0x22000, "VertexNumber", kSkVertices}, {0x22000, "VertexPtr", kSkVertices},
    {0x22000, "NormalNumber", kSkNormals}, {0x22000, "NormalPtr", kSkNormals},
    {0x22000, "DiffuseNumber", kSkDiffuse}, {0x22000, "DiffusePtr", kSkDiffuse},
    {0x22000, "SpecularNumber", kSkSpecular}, {0x22000, "SpecularPtr", kSkSpecular},
    {0x22000, "UVNumber", kSkUVs}, {0x22000, "UVPtr", kSkUVs},
    {0x22000, "TangentSpaceNumber", kSkTangentSpaces}, {0x22000, "TangentSpace", kSkTangentSpaces},

    {0x27000, "VertexNumber", kSkVertices}, {0x27000, "VertexPtr", kSkVertices},
    {0x27000, "NormalNumber", kSkNormals}, {0x27000, "NormalPtr", kSkNormals},
    {0x27000, "DiffuseNumber", kSkDiffuse}, {0x27000, "DiffusePtr", kSkDiffuse},
    {0x27000, "SpecularNumber", kSkSpecular}, {0x27000, "SpecularPtr", kSkSpecular},
    {0x27000, "UVNumber", kSkUVs}, {0x27000, "UVPtr", kSkUVs},
    {0x27000, "TangentSpaceNumber", kSkTangentSpaces}, {0x27000, "TangentSpacePtr", kSkTangentSpaces},
    {0x27000, "WeightType", kMtWeightType},
    {0x27000, "WeightNo", kMtWeights}, {0x27000, "WeightPtr", kMtWeights},

    {0x23000, "TransparencyType", kMaTransparencyType},
    {0x23000, "TransparencyNumber", kMaTransparency}, {0x23000, "TransparencyPtr", kMaTransparency},
    {0x23000, "DiffuseDataType", kMaDiffuseType},
    {0x23000, "DiffuseNumber", kMaDiffuse}, {0x23000, "DiffusePtr", kMaDiffuse},
    {0x23000, "SpecularDataType", kMaSpecularType},
    {0x23000, "SpecularNumber", kMaSpecular}, {0x23000, "SpecularPtr", kMaSpecular},
    {0x23000, "AmbientDataType", kMaAmbientType},
    {0x23000, "AmbientNumber", kMaAmbient}, {0x23000, "AmbientPtr", kMaAmbient},

    {0x24000, "PictureChangeNumber", kTaPictureChanges}, {0x24000, "PictureChangePtr", kTaPictureChanges},
    {0x24000, "UOffestType", kTaUOffsetType},
    {0x24000, "UOffestNumber", kTaUOffset}, {0x24000, "UOffestPtr", kTaUOffset},
    {0x24000, "VOffestType", kTaVOffsetType},
    {0x24000, "VOffestNumber", kTaVOffset}, {0x24000, "VOffestPtr", kTaVOffset},
    {0x24000, "BlendType", kTaBlendType},
    {0x24000, "BlendNumber", kTaBlend}, {0x24000, "BlendPtr", kTaBlend},

    {0x25000, "TargetDataType", kCmTargetType},
    {0x25000, "TargetNumber", kCmTarget}, {0x25000, "TargetPtr", kCmTarget},
    {0x25000, "RollDataType", kCmRollType},
    {0x25000, "RollDataNumber", kCmRoll}, {0x25000, "RollDataPtr", kCmRoll},
    {0x25000, "AngleDataType", kCmAngleType},
    {0x25000, "AngleDataNumber", kCmAngle}, {0x25000, "AngleDataPtr", kCmAngle},
    {0x25000, "UpTargetDataType", kCmUpTargetType},
    {0x25000, "UpTargetDataNumber", kCmUpTarget}, {0x25000, "UpTargetDataPtr", kCmUpTarget},
    {0x25000, "NearDataType", kCmNearType},
    {0x25000, "NearDataNumber", kCmNear}, {0x25000, "NearDataPtr", kCmNear},
    {0x25000, "FarDataType", kCmFarType},
    {0x25000, "FarDataNumber", kCmFar}, {0x25000, "FarDataPtr", kCmFar},

    {0x26000, "ColorDataType", kLmColorType},
    {0x26000, "ColorNumber", kLmColor}, {0x26000, "ColorPtr", kLmColor},
    {0x26000, "TargetDataType", kLmTargetType},
    {0x26000, "TargetNumber", kLmTarget}, {0x26000, "TargetPtr", kLmTarget},
    {0x26000, "IOAngleDataType", kLmAngleType},
    {0x26000, "IOAngleNumber", kLmAngle}, {0x26000, "IOAnglePtr", kLmAngle},
    {0x26000, "IORangeDataType", kLmRangeType},
    {0x26000, "IORangeNumber", kLmRange}, {0x26000, "IORangePtr", kLmRange},
    {0x26000, "NearRanDataTypeS/E", kLmNearType},
    {0x26000, "NearRanNumberS/E", kLmNear}, {0x26000, "NearRanPtrS/E", kLmNear},
    {0x26000, "FarRangeDataTypeS/E", kLmFarType},
    {0x26000, "FarRangeNumberS/E", kLmFar}, {0x26000, "FarRangePtrS/E", kLmFar},
    {0x26000, "IntensityDataType", kLmIntensityType},
    {0x26000, "IntensityNumber", kLmIntensity}, {0x26000, "IntensityPtr", kLmIntensity},
};

struct Skip {
    int32_t itemType;
    const char* keyword;
};

constexpr Skip kSkips[] = {
    {0x4000, "TangentNumber"}, {0x4000, "TangentPtr"}, {0x4000, "BinormalNumber"}, {0x4000, "BinormalPtr"},
    {0x5001, "TangentID"},     {0x5001, "BinormalID"},
};

struct Names {
    int32_t itemType;
    const char* keyword;
    const ZQR_EnumRow* names;
};

const Names kNames[] = {
    {0x1000, "AngelUnit", zqEnumAngleUnit},
    {0x2000, "ScaleInheritType", zqEnumScaleInheritType},
    {0x3000, "NodeType", zqEnumNodeType},
    {0x3000, "RotationType", zqEnumRotationType},
    {0x3000, "EnvelopeRefNode", zqEnumEnvelopeRefNode},
    {0x5000, "PolygonType", zqEnumPolygonType},
    {0x16000, "AlphaType", zqEnumAlphaType},
    {0x9000, "ShadingType", zqEnumShadingType},
    {0x10000, "Type", zqEnumTextureType},
    {0x10000, "PictureType", zqEnumPictureType},
    {0x10000, "TextureMethod", nullptr},  // set below: the table is a pointer
    {0x10000, "UVDirection", zqEnumUVDirection},
    {0x10000, "ClampType", zqEnumClampType},
    {0x10000, "Space", zqEnumSpace},
    {0x10000, "BlendType", zqEnumBlendType},
    {0x18000, "RotationType", zqEnumRotationType},
    {0x18000, "ItemMotionType", zqEnumItemMotionType},
    {0x13000, "Type", zqEnumCameraType},
    {0x13000, "FovType", zqEnumFovType},
    {0x15000, "Type", zqEnumLightType},
    {0x15000, "VectorType", zqEnumLightVectorType},
    {0x15000, "Decline", zqEnumDecline},
};

int32_t KeywordLength(const ZQR_KeywordRow& row) {
    return static_cast<int32_t>(strcspn(row.keyword, "\t"));
}

int FindRow(const ZqBlockPlan& plan, const char* keyword) {
    const std::string_view k(keyword);
    for (int32_t r = 0; r < plan.rowCount; ++r)
        if (std::string_view(plan.rows[r].keyword, static_cast<size_t>(plan.keywordLength[r])) == k) return r;
    return -1;
}

ZqBlockPlan MakePlan(int32_t itemType) {
    ZqBlockPlan plan;
    plan.itemType = itemType;
    plan.blockName = zqFileItemName(itemType);
    int32_t n = 0;
    plan.rows = zqFileKeywordTable(itemType, &n);
    plan.rowCount = plan.rows ? (n < kZqMaxPlanRows ? n : kZqMaxPlanRows) : 0;
    plan.keywordLength.resize(static_cast<size_t>(plan.rowCount));
    plan.plan.resize(static_cast<size_t>(plan.rowCount));
    for (int32_t r = 0; r < plan.rowCount; ++r) plan.keywordLength[static_cast<size_t>(r)] = KeywordLength(plan.rows[r]);
    int32_t longest = 0;
    for (const int32_t k : plan.keywordLength) longest = std::max(longest, k);
    plan.firstOfLength.assign(static_cast<size_t>(longest) + 1, -1);
    plan.nextOfLength.assign(static_cast<size_t>(plan.rowCount), -1);
    plan.keywordsPlain = true;
    for (int32_t r = 0; r < plan.rowCount; ++r)
        if (std::memchr(plan.rows[r].keyword, '(', static_cast<size_t>(plan.keywordLength[static_cast<size_t>(r)])))
            plan.keywordsPlain = false;
    // Chains in table order, so the first row of a length is found first.
    for (int32_t r = plan.rowCount - 1; r >= 0; --r) {
        const auto k = static_cast<size_t>(plan.keywordLength[static_cast<size_t>(r)]);
        plan.nextOfLength[static_cast<size_t>(r)] = plan.firstOfLength[k];
        plan.firstOfLength[k] = static_cast<int8_t>(r);
    }
    for (const Capture& c : kCaptures) {
        if (c.itemType != itemType) continue;
        const int r = FindRow(plan, c.keyword);
        if (r < 0) continue;
        plan.plan[static_cast<size_t>(r)].use = ZqRowPlan::kCapture;
        plan.plan[static_cast<size_t>(r)].slot = c.slot;
    }
    for (const Skip& s : kSkips) {
        if (s.itemType != itemType) continue;
        const int r = FindRow(plan, s.keyword);
        if (r >= 0) plan.plan[static_cast<size_t>(r)].use = ZqRowPlan::kSkip;
    }
    for (const Names& m : kNames) {
        if (m.itemType != itemType) continue;
        const int r = FindRow(plan, m.keyword);
        if (r < 0) continue;
        plan.plan[static_cast<size_t>(r)].names = m.names ? m.names : zqEnumTextureMethod;
    }
    for (int32_t r = 0; r < plan.rowCount; ++r) {
        const ZQR_KeywordRow& row = plan.rows[r];
        ZqRowPlan& p = plan.plan[static_cast<size_t>(r)];
        if (row.count != 1) continue;
        if (p.use != ZqRowPlan::kSkip && (row.kind == kZqfInt || row.kind == kZqfFloat || row.kind == kZqfEnum))
            p.oneWord |= ZqRowPlan::kOneWordSet;
        if (p.use == ZqRowPlan::kCapture && (row.kind == kZqfInt || row.kind == kZqfListLength))
            p.oneWord |= ZqRowPlan::kOneWordCount;
        if (p.use != ZqRowPlan::kSkip && (row.kind == kZqfLink || row.kind == kZqfLinkPair))
            p.oneWord |= ZqRowPlan::kOneLink;
    }
    return plan;
}

}  // namespace

ZqBlockPlan& zqFilePlan(int32_t itemType) {
    static std::map<int32_t, ZqBlockPlan> plans;
    // Asked once per list: a small cache in front of the map (its entries
    // never move).
    static std::pair<int32_t, ZqBlockPlan*> recent[16] = {};
    auto& slot = recent[(static_cast<uint32_t>(itemType) >> 12 ^ static_cast<uint32_t>(itemType)) & 15];
    if (slot.second && slot.first == itemType) return *slot.second;
    auto it = plans.find(itemType);
    if (it == plans.end()) it = plans.emplace(itemType, MakePlan(itemType)).first;
    slot = {itemType, &it->second};
    return it->second;
}
