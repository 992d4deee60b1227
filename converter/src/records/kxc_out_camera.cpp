// Camera and light chunks.
#include <iterator>

#include "driver/zqc_target.h"
#include "records/kxc_out_camera.h"
#include "records/kxc_out_common.h"
#include "driver/zqc_stages.h"

namespace {

struct Kind {
    const char* structName;
    const char* row;
    int32_t type;
    const char* typeName;
};

constexpr Kind kCameraKinds[] = {
    {"KXS_CAMERA_TARGET_ROLL", "CAM_TGT_ROLL", 255, "KXD_CAMERATYPE_TARGET_ROLL"},
    {"KXS_CAMERA_TARGET_UPVECTOR", "CAM_TGT_UPVEC", 383, "KXD_CAMERATYPE_TARGET_UPVECTOR"},
    {"KXS_CAMERA_TARGET_UPTARGET", "CAM_TGT_UPTGT", 639, "KXD_CAMERATYPE_TARGET_UPTARGET"},
    {"KXS_CAMERA_ROTATION", "CAM_ROTATION", 3135, "KXD_CAMERATYPE_ROTATION"},
};

constexpr Kind kLightKinds[] = {
    {"KXS_LIGHT_PARALLEL", "LIT_PARA", 1, "KXD_LIGHTTYPE_PARALLEL"},
    {"KXS_LIGHT_POINT", "LIT_PNT", 2, "KXD_LIGHTTYPE_POINT"},
    {"KXS_LIGHT_TARGET_SPOT", "LIT_TGT_SPOT", 4, "KXD_LIGHTTYPE_TARGET_SPOT"},
    {"KXS_LIGHT_ROTATION_SPOT", "LIT_ROT_SPOT", 8, "KXD_LIGHTTYPE_ROTATION_SPOT"},
    {"KXS_LIGHT_TARGET_DIRECTIONAL", "LIT_TGT_DIR", 16, "KXD_LIGHTTYPE_TARGET_DIRECTIONAL"},
    {"KXS_LIGHT_ROTATION_DIRECTIONAL", "LIT_ROT_DIR", 32, "KXD_LIGHTTYPE_ROTATION_DIRECTIONAL"},
};

// Field groups of the light kinds.
enum : uint32_t { kDirection = 1, kPosition = 2, kTarget = 4, kRotation = 8, kAngles = 16, kRanges = 32, kFalloff = 64 };

constexpr uint32_t kLightGroups[] = {
    kDirection,
    kPosition | kFalloff,
    kPosition | kTarget | kAngles | kFalloff,
    kPosition | kRotation | kAngles | kFalloff,
    kPosition | kTarget | kRanges | kFalloff,
    kPosition | kRotation | kRanges | kFalloff,
};

// The float nearest to 1.0e12: an unlimited distance.
constexpr float kLargeValue = 1.0e12f;

void OutputPointerRecord(KXWriter* chain, const char* structName, const char* prefix, const std::string& name,
                         const char* row, const char* typeMacro, const Kind& kind, const char* pointerMacro,
                         const char* targetPrefix) {
    kxcOutputArrayHead(chain, structName, prefix, name, true);
    kxwPrintText(chain, "\t%s(\n", {row});
    kxwPrint(chain, "!g!gi", "\t\t%s( %s ),\n", {typeMacro, kind.typeName, kind.type});
    kxcOutputPointerField(chain, pointerMacro, targetPrefix, name, true, "\n");
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
}

// A distance that the light's flag marks as unlimited.
void OutputDistance(KXWriter* chain, const char* macro, float value, bool unlimited, const char* end) {
    if (unlimited) {
        kxwPrint(chain, "!g!gf", "\t\t%s( %s )", {macro, "KXD_FLOAT_LARGE_VALUE", kLargeValue});
        kxwPrintText(chain, "%s", {end});
    } else {
        kxcOutputFloatField(chain, macro, value, end);
    }
}

}  // namespace

void kxcOutputRotateType(KXWriter* chain, const char* macro, int32_t order) {
    static constexpr KXCEnumName kOrders[] = {
        {0, "KXE_ROTATETYPE_XYZ"}, {1, "KXE_ROTATETYPE_XZY"}, {3, "KXE_ROTATETYPE_YZX"},
        {2, "KXE_ROTATETYPE_YXZ"}, {4, "KXE_ROTATETYPE_ZXY"}, {5, "KXE_ROTATETYPE_ZYX"},
    };
    const bool known = order >= 0 && order < 6;
    const int32_t value = known ? kOrders[order].value : 0;
    kxwPrintBinary(chain, "i", {value});
    kxwPrintText(chain, "%s%s( ", {"\t\t", macro});
    // An unknown order is written as 0; the C source says so instead of leaving the field empty.
    if (known) kxcOutputEnumName(chain, value, kOrders, int(std::size(kOrders)));
    else kxwPrintText(chain, "0");
    kxwPrintText(chain, " ),\n");
}

int kxcOutputCamera(KXWriter* chain, KXC_CAMERA* camera) {
    if (camera->kind < 0 || camera->kind > 3) return 0;
    const Kind& kind = kCameraKinds[camera->kind];
    const std::string name = kxcCIdent(camera->name);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_CAMERA), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* CAMERA START */\n\n");
    kxcOutputArrayHead(chain, kind.structName, "kxcamera_", name);
    kxwPrintText(chain, "\t%s(\n", {kind.row});
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"CAM_USER", camera->user});
    kxcOutputAngleField(chain, "CAM_FOVY", camera->fieldOfView, ",\n");
    kxcOutputFloatField(chain, "CAM_ASPECT", camera->aspect, ",\n");
    kxcOutputFloatField(chain, "CAM_ZNEAR", camera->nearZ, ",\n");
    kxcOutputFloatField(chain, "CAM_ZFAR", camera->farZ, ",\n");
    kxcOutputFloat3Field(chain, "CAM_POS", camera->position, ",\n");
    switch (camera->kind) {
        case 0:
            kxcOutputFloat3Field(chain, "CAM_TGT", camera->target, ",\n");
            kxcOutputAngleField(chain, "CAM_ROLL", camera->roll, "\n");
            break;
        case 1:
            kxcOutputFloat3Field(chain, "CAM_TGT", camera->target, ",\n");
            kxcOutputFloat3Field(chain, "CAM_UPVEC", camera->upVector, "\n");
            break;
        case 2:
            kxcOutputFloat3Field(chain, "CAM_TGT", camera->target, ",\n");
            kxcOutputFloat3Field(chain, "CAM_UPTGT", camera->upTarget, "\n");
            break;
        default:
            kxcOutputRotateType(chain, "CAM_ROTTYPE", camera->rotationOrder);
            kxcOutputAngle3Field(chain, "CAM_ROT", camera->rotation, "\n");
            break;
    }
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
    OutputPointerRecord(chain, "KXS_CAMERAPTR", "kxcameraptr_", name, "CAMERAPTR", "CAM_TYPE", kind, "CAM_CAM",
                        "kxcamera_");
    kxwPrintText(chain, "/* CAMERA END */\n\n");
    kxwEndChunk(chain);
    return 0;
}

int kxcOutputLight(KXWriter* chain, KXC_LIGHT* light) {
    if (light->kind < 0 || light->kind > 5) return 0;
    const Kind& kind = kLightKinds[light->kind];
    const uint32_t groups = kLightGroups[light->kind];
    const std::string name = kxcCIdent(light->name);
    kxwBeginChunk(chain, zqcTargetChunkId(KXC_DATA_LIGHT), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* LIGHT START */\n\n");
    kxcOutputArrayHead(chain, kind.structName, "kxlight_", name);
    kxwPrintText(chain, "\t%s(\n", {kind.row});
    // Every field line but the last ends with a comma.
    auto end = [&](uint32_t group) { return (groups & ~(group * 2 - 1)) ? ",\n" : "\n"; };
    kxwPrint(chain, "!gi", "\t\t%s( 0x%08x ),\n", {"LIT_USER", light->user});
    const KXC_COLOR& c = light->color;
    kxcPrint(chain, "!gffff", "\t\t%s( % #.6fF, % #.6fF, % #.6fF, % #.6fF ),\n", {"LIT_COL", c.r, c.g, c.b, c.a});
    kxcOutputFloatField(chain, "LIT_INTENSITY", light->intensity, ",\n");
    if (groups & kDirection) kxcOutputFloat3Field(chain, "LIT_DIRECTION", light->direction, end(kDirection));
    if (groups & kPosition) kxcOutputFloat3Field(chain, "LIT_POS", light->position, end(kPosition));
    if (groups & kTarget) kxcOutputFloat3Field(chain, "LIT_TGT", light->target, end(kTarget));
    if (groups & kRotation) {
        kxcOutputRotateType(chain, "LIT_ROTTYPE", light->rotationOrder);
        kxcOutputAngle3Field(chain, "LIT_ROT", light->rotation, end(kRotation));
    }
    if (groups & kAngles) {
        kxcOutputAngleField(chain, "LIT_INNERANG", light->innerAngle, ",\n");
        kxcOutputAngleField(chain, "LIT_OUTERANG", light->outerAngle, end(kAngles));
    }
    if (groups & kRanges) {
        OutputDistance(chain, "LIT_INNERRANGE", light->innerRange, light->flags & 8, ",\n");
        OutputDistance(chain, "LIT_OUTERRANGE", light->outerRange, light->flags & 4, end(kRanges));
    }
    if (groups & kFalloff) {
        OutputDistance(chain, "LIT_FALLOFFSTART", light->falloffStart, light->flags & 1, ",\n");
        OutputDistance(chain, "LIT_FALLOFFEND", light->falloffEnd, light->flags & 2, end(kFalloff));
    }
    kxwPrintText(chain, "%s)\n", {"\t"});
    kxcOutputArrayEnd(chain);
    OutputPointerRecord(chain, "KXS_LIGHTPTR", "kxlightptr_", name, "LIGHTPTR", "LIT_TYPE", kind, "LIT_LIT",
                        "kxlight_");
    kxwPrintText(chain, "/* LIGHT END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
