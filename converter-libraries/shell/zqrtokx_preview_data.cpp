// The viewer block: one record image per word, in the order the records are
// written. A word written twice (node user-data motion over the node motion,
// a specular light over its light) keeps the later image; the earlier one
// is freed at once, and every image of a preview is freed when the next one
// builds, so repeated previews do not grow.
#include "zqrtokx_preview_data.h"

#include <array>
#include <new>
#include <vector>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "records/kxc_out_object.h"
#include "zqrtokx_record_image.h"
#include "zqrtokx_texture_image.h"

namespace {

// Motions the viewer plays under a name of its own.
constexpr const char* kViewerMotionName = "TEST";

constexpr int32_t kNodeMotion = 1, kCameraMotion = 2, kMorphWeightMotion = 8, kMaterialMotion = 16;

enum ObjectWord {
    kObject,
    kTextureList,
    kNodeMotionWord,
    kMorphWeightWord,
    kMorphTargets,
    kMaterialMotionWord,
    kNodeNames,
    kMaterialNames,
    kMorphTargetNames,
    kObjectWords
};

constexpr void* KXViewerObjectEntry::* kObjectField[kObjectWords] = {
    &KXViewerObjectEntry::object,         &KXViewerObjectEntry::textureList,
    &KXViewerObjectEntry::nodeMotion,     &KXViewerObjectEntry::morphWeightMotion,
    &KXViewerObjectEntry::morphTargets,   &KXViewerObjectEntry::materialMotion,
    &KXViewerObjectEntry::nodeNames,      &KXViewerObjectEntry::materialNames,
    &KXViewerObjectEntry::morphTargetNames,
};

struct Preview {
    KXViewerData data{};
    std::vector<KXViewerObjectEntry> objects;
    std::vector<std::array<ZqrToKxBlock, kObjectWords>> objectImages;
    std::vector<KXViewerCameraEntry> cameras;
    std::vector<std::array<ZqrToKxBlock, 2>> cameraImages;
    std::vector<KXViewerLightEntry> lights;
    std::vector<ZqrToKxBlock> lightImages;
    std::vector<std::vector<KXViewerTextureImage>> textureArrays;
    std::vector<ZqrToKxBlock> textureImages;
};

Preview g_preview;

// The word takes the image; what it held before is freed.
void Store(ZqrToKxBlock image, ZqrToKxBlock* owner, void** word) {
    if (!image) return;
    *owner = std::move(image);
    *word = owner->get();
}

class Builder {
public:
    Builder(KXC_SCENE* scene, const KXRConvertOptions* o, Preview* p) : scene_(scene), o_(o), p_(p) {
        const ZQCTarget* row = zqcCurrentTarget();
        // The viewers read every Xbox image little-endian, whatever the files use.
        format_.writerMode = KXW_MODE_BINARY | (row->bigEndian ? KXW_MODE_BIG_ENDIAN : 0u);
        format_.infoChunkId = kxwInfoChunkId(zqcTargetLetter(o));
        format_.chunkAlign = row->chunkAlign;
    }

    void TextureImages();
    void Objects();
    void Cameras();
    void Lights();

private:
    template <class Write>
    void ObjectImage(int32_t i, ObjectWord word, Write write) {
        Store(zqrtokxRecordImage(format_, write), &p_->objectImages[size_t(i)][word],
              &(p_->objects[size_t(i)].*kObjectField[word]));
    }
    template <class Write>
    void CameraImage(int32_t i, int word, Write write) {
        void** field = word == 0 ? &p_->cameras[size_t(i)].camera : &p_->cameras[size_t(i)].cameraMotion;
        Store(zqrtokxRecordImage(format_, write), &p_->cameraImages[size_t(i)][size_t(word)], field);
    }
    void MotionImage(int32_t i, ObjectWord word, KXC_MOTIONLIST* motions, const char* name, int32_t type) {
        if (motions->count <= 0) return;
        ObjectImage(i, word, [&](KXWriter* c) { kxcOutputMotion(c, motions, name, type, scene_); });
    }

    KXC_SCENE* scene_;
    const KXRConvertOptions* o_;
    Preview* p_;
    ZqrToKxImageFormat format_{};
};

void Builder::TextureImages() {
    p_->textureArrays.resize(size_t(scene_->objects.count));
    for (int32_t i = 0; i < scene_->objects.count; ++i) {
        const KXC_ARRAY<KXC_PICTURE>& pictures = scene_->objects[i].pictures;
        if (pictures.count <= 0) continue;
        std::vector<KXViewerTextureImage>& images = p_->textureArrays[size_t(i)];
        images.assign(size_t(pictures.count), KXViewerTextureImage{});
        for (int32_t t = 0; t < pictures.count; ++t) {
            int32_t width = 0, height = 0;
            ZqrToKxBlock image =
                zqrtokxTextureImage(zqrtokxPicturePath(pictures[t].fileName.c_str()), &width, &height);
            if (!image) continue;
            images[size_t(t)] = {0, width, height, image.get()};
            p_->textureImages.push_back(std::move(image));
        }
    }
}

void Builder::Objects() {
    KXC_ARRAY<KXC_OBJECT>& objects = scene_->objects;
    const int32_t n = objects.count;
    auto hasMorphs = [](const KXC_OBJECT& obj) { return obj.morph.listIndex != -1; };
    if (o_->outputObject) {
        for (int32_t i = 0; i < n; ++i) {
            KXC_OBJECT* obj = &objects[i];
            ObjectImage(i, kObject, [&](KXWriter* c) { kxcOutputObject(c, obj, KXC_DATA_OBJECT, o_); });
            if (obj->pictures.count > 0)
                ObjectImage(i, kTextureList, [&](KXWriter* c) { kxcOutputTextureList(c, obj); });
            if (o_->outputMorphTargetList && hasMorphs(*obj))
                ObjectImage(i, kMorphTargets,
                            [&](KXWriter* c) { kxcOutputMorphTargetList(c, obj, KXC_DATA_MORPHTARGETLIST); });
        }
        if (o_->outputMatNameList)
            for (int32_t i = 0; i < n; ++i)
                if (objects[i].materials.count > 0)
                    ObjectImage(i, kMaterialNames, [&](KXWriter* c) { kxcOutputMaterialNameList(c, &objects[i]); });
        if (o_->outputMaterialMotion)
            for (int32_t i = 0; i < n; ++i)
                MotionImage(i, kMaterialMotionWord, &objects[i].materialMotions, kViewerMotionName, kMaterialMotion);
        if (o_->outputMorphTargetList && o_->outputMorphTgtNameList)
            for (int32_t i = 0; i < n; ++i)
                if (hasMorphs(objects[i]))
                    ObjectImage(i, kMorphTargetNames,
                                [&](KXWriter* c) { kxcOutputMorphTargetNameList(c, &objects[i]); });
    }
    if (o_->outputNodeNameList)
        for (int32_t i = 0; i < n; ++i)
            ObjectImage(i, kNodeNames, [&](KXWriter* c) { kxcOutputNodeNameList(c, &objects[i]); });
    if (o_->outputNodeMotion || o_->outputNodeUserDataMotion) {
        for (int32_t i = 0; i < n; ++i) {
            MotionImage(i, kNodeMotionWord, &objects[i].nodeMotions, objects[i].name.c_str(), kNodeMotion);
            MotionImage(i, kNodeMotionWord, &objects[i].userDataMotions, kViewerMotionName, kNodeMotion);
        }
    }
    if (o_->outputMorphWtMotion)
        for (int32_t i = 0; i < n; ++i)
            MotionImage(i, kMorphWeightWord, &objects[i].morphMotions, kViewerMotionName, kMorphWeightMotion);
}

void Builder::Cameras() {
    if (!o_->outputCamera) return;
    const bool camera = o_->cameraFileType == 0 || o_->cameraFileType == 2 || o_->cameraFileType == 3;
    const bool motion = o_->cameraFileType >= 1 && o_->cameraFileType <= 3;
    for (int32_t i = 0; i < scene_->cameras.count; ++i) {
        KXC_CAMERA* cam = &scene_->cameras[i];
        if (camera) CameraImage(i, 0, [&](KXWriter* c) { kxcOutputCamera(c, cam); });
        if (motion && cam->motions.count > 0)
            CameraImage(i, 1, [&](KXWriter* c) { kxcOutputMotion(c, &cam->motions, cam->name.c_str(), kCameraMotion, scene_); });
    }
}

void Builder::Lights() {
    if (!o_->outputLight) return;
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    for (int32_t i = 0; i < scene_->lights.count; ++i) {
        KXC_LIGHT* light = &scene_->lights[i];
        void** word = &p_->lights[size_t(i)].light;
        ZqrToKxBlock* owner = &p_->lightImages[size_t(i)];
        Store(zqrtokxRecordImage(format_,
                                 [&](KXWriter* c) {
                                     if (back && back->outputLight) back->outputLight(c, light);
                                     else kxcOutputLight(c, light);
                                 }),
              owner, word);
        if (!back || !back->outputLightFileChunk) continue;
        bool written = false;
        ZqrToKxBlock spec = zqrtokxRecordImage(format_, [&](KXWriter* c) { written = back->outputLightFileChunk(c, light); });
        if (written) Store(std::move(spec), owner, word);
    }
}

}  // namespace

KXViewerData* zqrtokxViewerData() { return &g_preview.data; }

void zqrtokxReleaseViewerData() { g_preview = Preview{}; }

int zqrtokxBuildViewerData(KXC_SCENE* scene, const KXRConvertOptions* options) {
    zqrtokxReleaseViewerData();
    Preview& p = g_preview;
    try {
        Builder build(scene, options, &p);
        if (options->outputObject) build.TextureImages();
        if (scene->objects.count <= 0) {
            kxcError(ZQRTOKX_PREVIEW_FAILED, "The scene has no object to preview.");
            return ZQRTOKX_PREVIEW_FAILED;
        }
        p.objects.assign(size_t(scene->objects.count), KXViewerObjectEntry{});
        p.objectImages.resize(p.objects.size());
        for (size_t i = 0; i < p.objects.size(); ++i)
            if (i < p.textureArrays.size() && !p.textureArrays[i].empty())
                p.objects[i].textureImages = p.textureArrays[i].data();
        p.cameras.assign(size_t(scene->cameras.count), KXViewerCameraEntry{});
        p.cameraImages.resize(p.cameras.size());
        p.lights.assign(size_t(scene->lights.count), KXViewerLightEntry{});
        p.lightImages.resize(p.lights.size());

        // The record writers read the options of the running output.
        zqcSetOutputOptions(options);
        kxcResetNodeTreeMemory();
        build.Objects();
        build.Cameras();
        build.Lights();
        zqcSetOutputOptions(nullptr);
    } catch (const std::bad_alloc&) {
        zqcSetOutputOptions(nullptr);
        zqrtokxReleaseViewerData();
        return KXC_ERR_MEMORY;
    }
    p.data.objectCount = int32_t(p.objects.size());
    p.data.cameraCount = int32_t(p.cameras.size());
    p.data.lightCount = int32_t(p.lights.size());
    p.data.objects = p.objects.data();
    p.data.cameras = p.cameras.empty() ? nullptr : p.cameras.data();
    p.data.lights = p.lights.empty() ? nullptr : p.lights.data();
    return 0;
}
