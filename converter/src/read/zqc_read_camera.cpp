// Cameras and lights: nodes whose item is a camera or a light.
#include <cmath>
#include <string>

#include "driver/zqc_internal.h"
#include "read/zqc_read_motion.h"
#include "read/zqc_read_state.h"

namespace {

void ReadName(ZQR_HANDLE* node, int32_t number, KXC_TEXT* name) { zqcReadNodeName(node, number, name); }

// Calls `visit` with every node's item, depth first; 0 when a visit failed.
template <class Visit>
int WalkNodes(ZQR_HANDLE root, Visit& visit) {
    return zqcWalkNodes(root, [&](ZQR_HANDLE* node, int32_t) {
        int32_t id = 0;
        if (!zqcGetInt(node, 0, ZQM_ID, &id, "get node id")) return 0;
        ZQR_HANDLE item{};
        int32_t type = 0;
        if (!zqcGetNodeItem(node, &item, &type, zqcFormat("get node item. node id %d", id))) return 0;
        return visit(node, &item, type, id);
    });
}

struct CameraVisit {
    KXC_ARRAY<KXC_CAMERA>* cameras;
    const KXRConvertOptions* options;

    int operator()(ZQR_HANDLE* node, ZQR_HANDLE* item, int32_t type, int32_t id) {
        if (type != ZQM_CAMERA) return 1;
        KXC_CAMERA camera;
        zqcInitCamera(&camera);
        ReadName(node, cameras->count, &camera.name);
        const std::string name = camera.name.c_str();
        const char* n = name.c_str();
        int32_t sceneType = 0;
        if (!zqcGetInt(item, 0, ZQM_TYPE, &sceneType, zqcFormat("get camera type. camera name : %s", n))) {
            zqcFreeText(&camera.name);
            return 0;
        }
        if (sceneType == 1) {
            camera.kind = 0;
            zqcGetFloat(item, 0, ZQM_ROLL, &camera.roll, zqcFormat("get camera roll. camera name : %s", n));
        } else if (sceneType == 2) {
            camera.kind = 2;
            zqcGetFloat3(item, 0, ZQM_UPTARGET, &camera.upTarget,
                         zqcFormat("get camera uptarget. camera name : %s", n));
        } else if (sceneType == 0 || sceneType == 3) {
            camera.kind = 3;
            zqcGetFloat3(node, 0, ZQM_ROTATION, &camera.rotation, zqcFormat("get node rotation. camera name : %s", n));
            int32_t order = 0;
            zqGetValueSint32(node, 0, ZQM_ROTATIONTYPE, &order);
            camera.rotationOrder = order >= 1 && order <= 5 ? order : 0;
        } else {
            kxcWarning("no support camera type. camera name : %s (node id : %d)", n, id);
            zqcFreeText(&camera.name);
            return 1;
        }
        int32_t fovType = 0;
        zqcGetFloat3(node, 0, ZQM_TRANSLATION, &camera.position, zqcFormat("get camera position. camera name : %s", n));
        zqcGetFloat3(item, 0, ZQM_TARGET, &camera.target, zqcFormat("get camera target. camera name : %s", n));
        zqcGetFloat(item, 0, ZQM_IMAGEASPECT, &camera.aspect, zqcFormat("get camera aspect. camera name : %s", n));
        zqcGetFloat(item, 0, ZQM_ANGLE, &camera.fieldOfView, zqcFormat("get camera angle. camera name : %s", n));
        zqcGetInt(item, 0, ZQM_FOVTYPE, &fovType, zqcFormat("get camera fov type. camera name : %s", n));
        // A horizontal angle becomes the vertical one.
        if (fovType == 1 && camera.aspect != 0.0f)
            camera.fieldOfView = 2.0f * std::atan(std::tan(camera.fieldOfView / 2.0f) / camera.aspect);
        zqcGetFloat(item, 0, ZQM_NEARZ, &camera.nearZ, zqcFormat("get camera z near. camera name : %s", n));
        zqcGetFloat(item, 0, ZQM_FARZ, &camera.farZ, zqcFormat("get camera z far. camera name : %s", n));
        if (options->cameraFileType != 0) zqcReadItemMotion(node, &camera.motions, options);
        KXC_CAMERA* slot = zqcGrowArray(cameras);
        if (!slot) {
            zqcFreeText(&camera.name);
            return 0;
        }
        *slot = camera;
        return 1;
    }
};

struct LightVisit {
    KXC_ARRAY<KXC_LIGHT>* lights;
    const KXRConvertOptions* options;

    static void Falloff(ZQR_HANDLE* item, KXC_LIGHT* light, const char* n) {
        zqcGetFloat(item, 0, ZQM_FARRANGE_START, &light->falloffStart,
                    zqcFormat("get light falloff start. light name : %s", n));
        zqcGetFloat(item, 0, ZQM_FARRANGE_END, &light->falloffEnd,
                    zqcFormat("get light falloff end. light name : %s", n));
        if (light->falloffStart == -1.0f) light->flags |= 1;
        if (light->falloffEnd == -1.0f) light->flags |= 2;
    }

    // Target from the vector or the target member, or the node's rotation;
    // false for an unknown vector type.
    static bool Aim(ZQR_HANDLE* node, ZQR_HANDLE* item, KXC_LIGHT* light, int32_t vectorType, int targetKind,
                    const char* n) {
        if (vectorType == 0) {
            KXC_FLOAT3 v{};
            zqcGetFloat3(item, 0, ZQM_VECTOR, &v, zqcFormat("get light vector. light name : %s", n));
            light->kind = targetKind;
            light->target = {light->position.x + v.x, light->position.y + v.y, light->position.z + v.z};
        } else if (vectorType == 1) {
            light->kind = targetKind;
            zqcGetFloat3(item, 0, ZQM_TARGET, &light->target, zqcFormat("get light target. light name : %s", n));
        } else if (vectorType == 2) {
            light->kind = targetKind + 1;
            int32_t order = 0;
            zqGetValueSint32(node, 0, ZQM_ROTATIONTYPE, &order);
            light->rotationOrder = order >= 1 && order <= 5 ? order : 0;
            zqcGetFloat3(node, 0, ZQM_ROTATION, &light->rotation, zqcFormat("get light rotation. light name : %s", n));
        } else {
            return false;
        }
        return true;
    }

    int operator()(ZQR_HANDLE* node, ZQR_HANDLE* item, int32_t type, int32_t id) {
        if (type != ZQM_LIGHT) return 1;
        KXC_LIGHT light;
        zqcInitLight(&light);
        ReadName(node, lights->count, &light.name);
        const std::string name = light.name.c_str();
        const char* n = name.c_str();
        int32_t sceneType = 0, vectorType = -1;
        if (!zqcGetInt(item, 0, ZQM_TYPE, &sceneType, zqcFormat("get light type. light name : %s", n))) {
            zqcFreeText(&light.name);
            return 0;
        }
        bool supported = true;
        if (sceneType == 0) {
            light.kind = 1;
            zqcGetFloat3(node, 0, ZQM_TRANSLATION, &light.position,
                         zqcFormat("get light position. light name : %s", n));
            Falloff(item, &light, n);
        } else if (sceneType == 3) {
            zqcGetFloat3(node, 0, ZQM_TRANSLATION, &light.position,
                         zqcFormat("get node translation. light name : %s", n));
            zqcGetInt(item, 0, ZQM_VECTORTYPE, &vectorType, zqcFormat("get light vector type. light name : %s", n));
            supported = Aim(node, item, &light, vectorType, 2, n);
            zqcGetFloat(item, 0, ZQM_INNERANGLE, &light.innerAngle,
                        zqcFormat("get light inner angle. light name : %s", n));
            zqcGetFloat(item, 0, ZQM_OUTERANGLE, &light.outerAngle,
                        zqcFormat("get light outer angle. light name : %s", n));
            Falloff(item, &light, n);
        } else if (sceneType == 1) {
            zqcGetInt(item, 0, ZQM_VECTORTYPE, &vectorType, zqcFormat("get light vector type. light name : %s", n));
            zqcGetFloat3(node, 0, ZQM_TRANSLATION, &light.position,
                         zqcFormat("get light position. light name : %s", n));
            supported = Aim(node, item, &light, vectorType, 4, n);
            zqcGetFloat(item, 0, ZQM_OUTERRANGE, &light.outerRange,
                        zqcFormat("get light Outer Range. light name : %s", n));
            zqcGetFloat(item, 0, ZQM_INNERRANGE, &light.innerRange,
                        zqcFormat("get light Inner Range. light name : %s", n));
            if (light.outerRange == -1.0f) light.flags |= 4;
            if (light.innerRange == -1.0f) light.flags |= 8;
        } else {
            supported = false;
        }
        if (!supported) {
            kxcWarning("no support light type. light name : %s (node id : %d)", n, id);
            zqcFreeText(&light.name);
            return 1;
        }
        float c[4] = {1, 1, 1, 1};
        if (zqcCheckSceneError(zqGetValueFloatX4(item, 0, ZQM_COLOR, &c[0], &c[1], &c[2], &c[3]),
                               "get light color. light name : %s", n))
            light.color = {c[0], c[1], c[2], c[3]};
        zqcGetFloat(item, 0, ZQM_INTENSITY, &light.intensity, zqcFormat("get light intensity. light name : %s", n));
        if (options->lightFileType != 0) zqcReadItemMotion(node, &light.motions, options);
        KXC_LIGHT* slot = zqcGrowArray(lights);
        if (!slot) {
            zqcFreeText(&light.name);
            return 0;
        }
        *slot = light;
        return 1;
    }
};

}  // namespace

int zqcReadObjectCameras(ZQR_HANDLE* object, KXC_ARRAY<KXC_CAMERA>* cameras, const KXRConvertOptions* options) {
    ZQR_HANDLE root{};
    int32_t count = 0;
    if (!zqcGetLink(object, 0, ZQM_NODE, &root, "get object node") ||
        !zqcGetCount(object, 0, ZQM_CAMERA, &count, "object camera count"))
        return 0;
    if (count > 0 && (options->outputCamera == 1 || options->cameraFileType != 0)) {
        CameraVisit visit{cameras, options};
        if (!WalkNodes(root, visit)) {
            zqSysClearError();
            return 0;
        }
    }
    int32_t rootId = 0;
    zqGetValueSint32(&root, 0, ZQM_ID, &rootId);
    zqcReportPendingSceneError(zqcFormat("get camera node. node id = %d", rootId));
    return 1;
}

int zqcReadObjectLights(ZQR_HANDLE* object, KXC_ARRAY<KXC_LIGHT>* lights, const KXRConvertOptions* options) {
    if (!options->outputLight) return 1;
    ZQR_HANDLE root{};
    int32_t count = 0;
    if (!zqcGetLink(object, 0, ZQM_NODE, &root, "get object node") ||
        !zqcGetCount(object, 0, ZQM_LIGHT, &count, "object light count"))
        return 0;
    if (count > 0) {
        LightVisit visit{lights, options};
        if (!WalkNodes(root, visit)) {
            zqSysClearError();
            return 0;
        }
    }
    zqSysClearError();
    return 1;
}
