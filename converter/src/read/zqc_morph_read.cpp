// Reading morph targets and shape keys of a polygon model: complete
// per-target vertex arrays for the model's mesh and the weight channels.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "motion/zqc_motion.h"
#include "read/zqc_read_form.h"
#include "read/zqc_read_motion.h"
#include "read/zqc_read_state.h"

namespace {

int32_t ListCount(ZQR_HANDLE* list) { return zqIsValidHandle(list) ? zqGetHandleDataCount(list) : 0; }

bool Link(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    *out = ZQR_HANDLE{};
    if (zqGetHandle(h, index, member, out) != ZQR_SUCCESS) {
        zqSysClearError();
        *out = ZQR_HANDLE{};
        return false;
    }
    return zqIsValidHandle(out) != 0;
}

bool Use(ZQR_HANDLE* targets, int32_t index, uint32_t member) {
    int32_t on = 0;
    if (zqGetValueBool(targets, index, member, &on) != ZQR_SUCCESS) {
        zqSysClearError();
        return false;
    }
    return on != 0;
}

bool KeepTargets(const ZQCMorphRead& r) {
    const KXRConvertOptions* o = r.options;
    return r.mesh && ((o->optimizeTerminalNode && o->outputMorphWtMotion) || (o->outputObject && o->outputMorphTargetList));
}

template <class T>
bool CopyBase(const KXC_ARRAY<T>& base, KXC_ARRAY<T>* out) {
    zqcClearArray(out);
    if (base.count <= 0) return true;
    out->items = static_cast<T*>(ZQC_MALLOC(sizeof(T) * static_cast<size_t>(base.count)));
    if (!out->items) return false;
    std::memcpy(out->items, base.items, sizeof(T) * static_cast<size_t>(base.count));
    out->count = base.count;
    out->capacity = base.count;
    return true;
}

struct Texts {
    const char* over;
    const char* missing;
    const char* check;
};

// One kind of per-vertex replacement: the target's entries name model
// elements by id; every other element keeps the model's value.
template <class T, class Read>
int ReadEntries(const ZQCMorphRead& r, ZQR_HANDLE* entries, ZQR_HANDLE* modelList, int32_t targetIndex,
                const KXC_ARRAY<T>& base, KXC_ARRAY<T>* out, const Texts& texts, Read read) {
    if (!zqIsValidHandle(r.modelItem)) return 0;
    if (base.count <= 0) return 1;
    int32_t n = ListCount(entries);
    if (n > base.count) {
        kxcError(KXC_ERR_SCENE_DATA, texts.over, base.count, n, r.nodeId, targetIndex);
        n = base.count;
    }
    if (!CopyBase(base, out)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = -1, at = -1;
        zqGetValueSint32(entries, i, ZQM_ID, &id);
        if (zqGetIndexByID(modelList, id, &at) != ZQR_SUCCESS || at < 0 || at >= base.count) {
            zqSysClearError();
            kxcError(KXC_ERR_SCENE_DATA, texts.missing, id, r.nodeId);
            continue;
        }
        read(entries, i, &(*out)[at]);
    }
    zqcReportPendingSceneError(zqcFormat(texts.check, r.nodeId, targetIndex));
    return 1;
}

void ReadFloat3(ZQR_HANDLE* list, int32_t i, KXC_FLOAT3* v) { zqGetValueFloatX3(list, i, ZQM_VALUE, &v->x, &v->y, &v->z); }
void ReadColor(ZQR_HANDLE* list, int32_t i, KXC_COLOR* c) { zqGetValueFloatX4(list, i, ZQM_VALUE, &c->r, &c->g, &c->b, &c->a); }

void FreeTarget(KXC_MORPHTARGET* t) {
    zqcFreeArray(&t->positions);
    zqcFreeArray(&t->normals);
    zqcFreeArray(&t->tangents);
    zqcFreeArray(&t->binormals);
    zqcFreeArray(&t->diffuse);
    zqcFreeArray(&t->specular);
    zqcFreeArray(&t->uvs);
    t->presence = 0;
}

const Texts kVectorTexts = {"over morph data count. %d < %d. node id = %d, morph id = %d", "no morph data id %d, node id %d",
                            "get morph data. node id = %d, morph idx = %d"};
const Texts kColorTexts = {"over morph color count. %d < %d. node id = %d, morph id = %d",
                           "no morph color id %d, node id %d", "get morph color. node id = %d, morph idx = %d"};
const Texts kTangentTexts = {"over morph tangent space count. %d < %d. node id = %d, morph id = %d",
                             "no morph tangent space id %d, node id %d",
                             "get morph tangent space. node id = %d, morph idx = %d"};

int ReadVectors(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, uint32_t member,
                const KXC_ARRAY<KXC_FLOAT3>& base, KXC_ARRAY<KXC_FLOAT3>* out) {
    ZQR_HANDLE entries{}, modelList{};
    Link(targets, index, member, &entries);
    Link(r.modelItem, 0, member, &modelList);
    return ReadEntries(r, &entries, &modelList, index, base, out, kVectorTexts, ReadFloat3);
}

// The target's UVs entry by entry as the model's table was built: each entry
// takes the target's pair for the same corner UV id through the same
// texture's transform; entries the target does not list keep the model's.
bool ReadMorphUvs(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, KXC_MORPHTARGET* t) {
    if (!CopyBase(r.mesh->uvs, &t->uvs)) return false;
    // Flat scenes keep one UV list for every layer, sets one per layer.
    ZQR_HANDLE coords{};
    const bool perLayer = zqcSceneForm() == ZQCSceneForm::kSets;
    if (!perLayer && !zqcReadUvList(targets, index, 0, &coords)) return true;
    int32_t coordLayer = -1;
    const ZQCReadState& state = zqcReadState();
    int32_t modelId = 0;
    zqGetValueSint32(r.modelItem, 0, ZQM_ID, &modelId);
    const int32_t model = zqcFindModelIndex(modelId);
    if (model < 0 || static_cast<size_t>(model) >= state.modelUvSources.size()) {
        zqSysClearError();
        return true;
    }
    const std::vector<ZQCReadState::UvSource>& sources = state.modelUvSources[static_cast<size_t>(model)];
    int32_t coordCount = ListCount(&coords);
    for (size_t i = 0; i < sources.size() && i < static_cast<size_t>(t->uvs.count); ++i) {
        const ZQCReadState::UvSource& source = sources[i];
        if (source.material < 0 || static_cast<size_t>(source.material) >= state.textureUvs.size()) continue;
        const std::vector<ZQCReadState::TextureUv>& settings = state.textureUvs[static_cast<size_t>(source.material)];
        if (source.texture < 0 || static_cast<size_t>(source.texture) >= settings.size()) continue;
        if (perLayer && settings[static_cast<size_t>(source.texture)].layer != coordLayer) {
            coordLayer = settings[static_cast<size_t>(source.texture)].layer;
            zqcReadUvList(targets, index, coordLayer, &coords);
            coordCount = ListCount(&coords);
        }
        if (perLayer && coordCount <= 0) continue;  // the target keeps the model's UVs of this layer
        int32_t at = -1;
        if (zqGetIndexByID(&coords, source.id, &at) != ZQR_SUCCESS || at < 0 || at >= coordCount) {
            zqSysClearError();
            kxcError(KXC_ERR_SCENE_DATA, "no uv id %d", source.id);
            continue;
        }
        float uv[4] = {};
        zqGetFloatX(&coords, at, ZQM_VALUE, uv);
        float u = uv[0], v = uv[1];
        zqcApplyUvTransform(settings[static_cast<size_t>(source.texture)], &u, &v, r.options);
        t->uvs[static_cast<int32_t>(i)] = KXC_FLOAT2{u, v};
    }
    zqcReportPendingSceneError(zqcFormat("get morph uv. node id = %d, morph idx = %d", r.nodeId, index));
    return true;
}

}  // namespace

int zqcReadMorphColors(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, uint32_t member,
                       const KXC_ARRAY<KXC_COLOR>& base, KXC_ARRAY<KXC_COLOR>* out) {
    ZQR_HANDLE entries{}, modelList{};
    if (!zqcReadColourList(targets, index, member == ZQM_SPECULAR, &entries)) return 0;
    zqcReadColourList(r.modelItem, 0, member == ZQM_SPECULAR, &modelList);
    return ReadEntries(r, &entries, &modelList, index, base, out, kColorTexts, ReadColor) ? 1 : -1;
}

int zqcReadMorphTangentSpace(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, KXC_MORPHTARGET* t) {
    ZQR_HANDLE entries{}, binormals{}, modelList{}, modelBinormals{};
    zqcReadTangentLists(targets, index, &entries, &binormals);
    zqcReadTangentLists(r.modelItem, 0, &modelList, &modelBinormals);
    if (!CopyBase(r.mesh->binormals, &t->binormals)) return 0;
    const int result = ReadEntries(r, &entries, &modelList, index, r.mesh->tangents, &t->tangents, kTangentTexts,
                                   [&](ZQR_HANDLE* list, int32_t i, KXC_FLOAT3* tangent) {
                                       const ptrdiff_t at = tangent - t->tangents.items;
                                       KXC_FLOAT3* b = at >= 0 && at < t->binormals.count
                                                           ? &t->binormals[static_cast<int32_t>(at)]
                                                           : nullptr;
                                       zqcReadTangentEntry(list, &binormals, i, tangent, b);
                                   });
    if (result) t->presence |= 0x4 | 0x8;
    return result;
}

int zqcReadMorphTarget(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, KXC_MORPHTARGET* t) {
    const KXRConvertOptions* o = r.options;
    zqcInitMorphTarget(t);
    t->id = static_cast<uint32_t>(*r.idCounter);
    const KXC_MESH& mesh = *r.mesh;
    bool ok = true;
    if (ok && Use(targets, index, ZQM_USEPOSITION) && o->morphVtxPosition == 1) {
        ok = ReadVectors(r, targets, index, ZQM_VERTEX, mesh.positions, &t->positions) == 1;
        t->presence |= 0x1;
    }
    if (ok && Use(targets, index, ZQM_USENORMAL) && o->morphVtxNormal == 1) {
        ok = ReadVectors(r, targets, index, ZQM_NORMAL, mesh.normals, &t->normals) == 1;
        t->presence |= 0x2;
    }
    if (ok && Use(targets, index, ZQM_USEVTXCOLOR) && o->morphVtxColor == 1) {
        const int diffuse = zqcReadMorphColors(r, targets, index, ZQM_DIFFUSE, mesh.diffuse, &t->diffuse);
        if (diffuse == 1) t->presence |= 0x10;
        const int specular =
            diffuse < 0 ? -1 : zqcReadMorphColors(r, targets, index, ZQM_SPECULAR, mesh.specular, &t->specular);
        if (specular == 1) t->presence |= 0x20;
        ok = diffuse >= 0 && specular >= 0;
    }
    if (ok && Use(targets, index, ZQM_USEUV) && o->morphVtxUV == 1) {
        ok = ReadMorphUvs(r, targets, index, t);
        t->presence |= 0x40;
    }
    if (ok && Use(targets, index, ZQM_USETANGENTSPACE) && o->morphVtxTangentSpace == 1)
        ok = zqcReadMorphTangentSpace(r, targets, index, t) == 1;
    if (!ok) {
        FreeTarget(t);
        return 0;
    }
    return 1;
}

KXC_MOTION* zqcReadMorphWeightMotion(const ZQCMorphRead& r, ZQR_HANDLE* targets, int32_t index, int32_t id) {
    ZQR_HANDLE keys{};
    if (!Link(targets, index, ZQM_WEIGHT, &keys) || ListCount(&keys) <= 0) return nullptr;
    KXC_MOTION* m = zqcReadMotion(&keys, 1, r.options);
    if (!m) return nullptr;
    m->owner = id;
    zqcReadStringMember(targets, index, ZQM_NAME, &m->name, "get morph target name");
    return m;
}

namespace {

bool OwnsMotion(const KXC_MOTIONLIST* list, int32_t id) {
    for (const KXC_MOTION* m = list->head; m; m = m->next)
        if (m->owner == id) return true;
    return false;
}

// Appends a record to the mesh's targets; false when memory runs out.
KXC_MORPHTARGET* NextTarget(KXC_MESH* mesh) { return zqcGrowArray(&mesh->morphTargets); }

void DropLastTarget(KXC_MESH* mesh) { --mesh->morphTargets.count; }

}  // namespace

void zqcReadMorphTargetMotions(const ZQCMorphRead& r) {
    const KXRConvertOptions* o = r.options;
    ZQR_HANDLE targets{};
    if (!Link(r.itemMotion, 0, ZQM_MORPHTARGET, &targets)) return;
    const bool keep = KeepTargets(r);
    for (int32_t i = 0, n = ListCount(&targets); i < n; ++i) {
        if (o->enableMorphIdGroup) zqGetValueSint32(&targets, i, ZQM_ID, r.idCounter);
        bool failed = false;
        if (keep) {
            KXC_MORPHTARGET* t = NextTarget(r.mesh);
            if (!t || !zqcReadMorphTarget(r, &targets, i, t)) {
                if (t) DropLastTarget(r.mesh);
                failed = true;
            } else {
                zqcReadStringMember(&targets, i, ZQM_NAME, &t->name, "get morph target name");
            }
        }
        if (failed) continue;
        if (o->outputMorphWtMotion && !(o->enableMorphIdGroup && OwnsMotion(r.motions, *r.idCounter)))
            if (KXC_MOTION* m = zqcReadMorphWeightMotion(r, &targets, i, *r.idCounter)) zqcAppendMotion(r.motions, m);
        if (!o->enableMorphIdGroup) ++*r.idCounter;
    }
    zqcReportPendingSceneError(zqcFormat("get morph motion. node id = %d", r.nodeId));
}

void zqcReadShapeKeys(const ZQCMorphRead& r) {
    ZQR_HANDLE keys{};
    if (!Link(r.itemMotion, 0, ZQM_SHAPEKEY, &keys)) return;
    const int32_t n = ListCount(&keys);
    const int32_t firstId = *r.idCounter;
    const bool keep = KeepTargets(r);
    for (int32_t i = 0; i < n; ++i) {
        if (keep) {
            KXC_MORPHTARGET* t = NextTarget(r.mesh);
            if (t && zqcReadMorphTarget(r, &keys, i, t)) zqcSetText(&t->name, zqcFormat("shape%04d", t->id).c_str());
            else if (t) DropLastTarget(r.mesh);
        }
        ++*r.idCounter;
    }
    if (!r.options->outputMorphWtMotion || n <= 0) return;
    std::vector<float> f(static_cast<size_t>(n), 0.0f);
    for (int32_t i = 0; i < n; ++i) zqGetValueFloat(&keys, i, ZQM_FRAME, &f[i]);
    for (int32_t i = 0; i < n; ++i)
        if (KXC_MOTION* m = zqcMakeShapeMotionKeys(f.data(), n, i, firstId + i, r.sceneStart, r.sceneEnd))
            zqcAppendMotion(r.motions, m);
    zqcReportPendingSceneError(zqcFormat("get shape motion. shape idx = %d", n - 1));
}

int zqcReadMorph(const ZQCMorphRead& r) {
    zqcReadMorphTargetMotions(r);
    zqcReadShapeKeys(r);
    zqcReportPendingSceneError(zqcFormat("get morph. node id = %d", r.nodeId));
    return 1;
}
