// Scene reading: the readers of objects, nodes, materials, pictures, meshes,
// cameras and lights, and the per-object tables they share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "zqc.h"
#include "zqr_common.h"

// Item types of the second skeleton kind; the scene library may hold them.
inline constexpr int32_t ZQC_ITEM_XSICHAINRT = 0x29100;
inline constexpr int32_t ZQC_ITEM_XSICHAIN = 0x30100;
inline constexpr int32_t ZQC_ITEM_XSIBONE = 0x31100;
inline constexpr int32_t ZQC_ITEM_XSIEFF = 0x32100;
inline constexpr uint32_t ZQC_MEMBER_EFFECTED_BY_LAST_BONE = 0x32101;

// Tables of the object being read; reset for every object.
struct ZQCReadState {
    ZQR_HANDLE object{};
    std::string objectName;
    std::vector<int32_t> nodeIds;  // scene id per node index
    struct Instance {
        int32_t node;
        std::string source;
    };
    std::vector<Instance> instances;
    std::vector<int32_t> pictureIds;
    KXC_ARRAY<KXC_PICTURE>* pictures = nullptr;
    struct Cluster {
        int32_t id, material;
    };
    std::vector<Cluster> clusters;
    struct MaterialKey {
        int32_t material, vertexColor, vertexSpecular;
    };
    std::vector<MaterialKey> materialKeys;
    int32_t dummyMaterial = 0;
    KXC_ARRAY<KXC_MATERIAL>* materials = nullptr;
    KXC_MOTIONLIST* materialMotions = nullptr;
    int32_t currentMaterial = 0;
    // UV settings of every texture read, per material, in texture order.
    struct TextureUv {
        int32_t layer;
        int32_t sharedWith;  // -1: its own UVs
        int32_t direction;
        float minimum[2], maximum[2];
        float repeat[2], scale[2];
        bool cropped[2];
    };
    std::vector<std::vector<TextureUv>> textureUvs;
    std::vector<int32_t> modelIds;
    // Where each UV of a model's table came from, so that morph targets can
    // give the same table entry by entry; aligned with modelIds.
    struct UvSource {
        int32_t material, texture, id;
    };
    std::vector<std::vector<UvSource>> modelUvSources;
    bool xsiTool = false;
    std::string tool;
};

ZQCReadState& zqcReadState();
// Running picture number over every object of the run.
int32_t& zqcPictureNumber();

// Checked reads; `what` names the attempted operation in the report.
bool zqcGetInt(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out, const std::string& what);
bool zqcGetFloat(ZQR_HANDLE* h, int32_t index, uint32_t member, float* out, const std::string& what);
bool zqcGetFloat3(ZQR_HANDLE* h, int32_t index, uint32_t member, KXC_FLOAT3* out, const std::string& what);
bool zqcGetBool(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out, const std::string& what);
bool zqcGetCount(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out, const std::string& what);
bool zqcGetLink(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out, const std::string& what);
// Type of the node's item, 0 when it has none; false when the read failed.
bool zqcGetNodeItem(ZQR_HANDLE* node, ZQR_HANDLE* item, int32_t* type, const std::string& what);
// A pending scene-library error as error 100 after the operation's text.
void zqcReportPendingSceneError(const std::string& what);

// Node name, sized by its content; default "node%04d" with `number`, or
// "nonodename" when `number` is negative.
void zqcReadNodeName(ZQR_HANDLE* node, int32_t number, KXC_TEXT* out);
int zqcReadNodeTree(ZQR_HANDLE* root, KXC_ARRAY<KXC_NODE>* nodes, const KXRConvertOptions* options);
// Visits the tree from `root` depth first (node, children, following
// siblings) with the running node index; 0 when a visit returned 0 or the
// tree holds more than kMaxNodes nodes.
inline constexpr int32_t kMaxNodes = 1 << 20;
int zqcWalkNodes(ZQR_HANDLE root, const std::function<int(ZQR_HANDLE* node, int32_t index)>& visit);
int32_t zqcGetNodeIndexById(int32_t id);
// 1 when the name's node tag section holds "Sm"; the name is cut at the tag.
int zqcHasSeparateModelTag(std::string* name);
// Cuts the name at its node tag ("__" + "Kn"); 1 when it had one.
int zqcCutNodeTag(std::string* name);
int zqcFindFreezeTag(const char* name, size_t* offset);
int zqcAddFreezeTag(KXC_TEXT* name);

void zqcBeginPictures(ZQR_HANDLE* object, KXC_ARRAY<KXC_PICTURE>* pictures);
int32_t zqcGetPictureIndex(int32_t pictureId);
int zqcReadCustomShaders(ZQR_HANDLE* object, KXC_CUSTOMSHADERLIST* list, const KXRConvertOptions* options);
int zqcReadMaterials(ZQR_HANDLE* scene, ZQR_HANDLE* object, KXC_OBJECT* out, const KXRConvertOptions* options);
int32_t zqcGetMaterialIndexByCluster(int32_t clusterId);
KXC_MATERIAL* zqcGetMaterial(int32_t index);
// The material's textures, in the order the corners' UVs follow.
int zqcReadTextures(ZQR_HANDLE* textures, int32_t count, KXC_MATERIAL* material,
                    std::vector<ZQCReadState::TextureUv>* uvs, const KXRConvertOptions* options);
// One UV pair through a texture's crop, repeat and scale.
void zqcApplyUvTransform(const ZQCReadState::TextureUv& t, float* u, float* v, const KXRConvertOptions* options);

int zqcReadMeshModels(ZQR_HANDLE* scene, ZQR_HANDLE* object, ZQR_HANDLE* root, KXC_OBJECT* out,
                      const KXRConvertOptions* options);
int32_t zqcGetModelIndexById(int32_t id);
// Index of the read model with this id, or -1 (no fallback to the first).
int32_t zqcFindModelIndex(int32_t id);
int zqcResolveInstances(KXC_OBJECT* object);

int zqcReadObjectCameras(ZQR_HANDLE* object, KXC_ARRAY<KXC_CAMERA>* cameras, const KXRConvertOptions* options);
int zqcReadObjectLights(ZQR_HANDLE* object, KXC_ARRAY<KXC_LIGHT>* lights, const KXRConvertOptions* options);

