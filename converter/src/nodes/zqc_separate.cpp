// Node tree separation: an object tagged "St" leaves its node tree (with the
// node motions) as one object and gives every marked child of its root a mesh
// object of its own with exactly the parts its subtree uses.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "model/zqc_meshset.h"
#include "motion/zqc_motion.h"
#include "driver/zqc_stages.h"

// Splits one object's geometry into new mesh objects, one for each marked child of the root, and
// leaves the node tree behind. zqcSeparateNodes collects the marked children, grows the scene's
// object array and calls zqcSeparateMeshObject for each. That function moves triangle groups and
// meshsets but copies materials, pictures, morph names, shader records and motions, which several
// subtrees may use. The source tables therefore keep their numbering until the last call is done
// and are freed only then. Subtrees are taken as index ranges, which needs nodes in depth-first
// order.
int zqcSeparateMeshObject(KXC_OBJECT* out, KXC_OBJECT* source, int32_t nodeIndex, std::vector<int32_t>* scratch);
int zqcCopyMaterial(const KXC_MATERIAL* source, KXC_MATERIAL* out);
int zqcCopyMotion(KXC_MOTIONLIST* out, const KXC_MOTION* source, const std::vector<int32_t>& ownerMap);

namespace {

// zqcFlagNodeGeometry sets this bit on a child of the root whose subtree holds rigid or envelope
// meshes. A subtree with nothing but bones gets 0x10 alone and is not split off.
constexpr uint32_t kMarkedSubtree = 0x20;

// Marked children of the root in sibling order; the walk stops at a repeat so
// a damaged sibling chain cannot loop.
std::vector<int32_t> MarkedChildren(const KXC_OBJECT& o) {
    std::vector<int32_t> marked;
    if (o.nodes.count <= 0) return marked;
    std::vector<char> seen(static_cast<size_t>(o.nodes.count), 0);
    for (int32_t c = o.nodes[0].firstChild; c > 0 && c < o.nodes.count && !seen[static_cast<size_t>(c)];
         c = o.nodes[c].nextSibling) {
        seen[static_cast<size_t>(c)] = 1;
        if (o.nodes[c].flags & kMarkedSubtree) marked.push_back(c);
    }
    return marked;
}

// Gives the index just past the subtree of n: with 9 nodes, n at 2 and its sibling at 6, the range
// is 2 to 5. The last sibling's range runs to the end of the array.
int32_t SubtreeEnd(const KXC_OBJECT& o, int32_t n) {
    const int32_t s = o.nodes[n].nextSibling;
    return s > n && s < o.nodes.count ? s : o.nodes.count;
}

int CopyText(KXC_TEXT* out, const KXC_TEXT& source) {
    // Callers have often just copied a whole struct, so the text still points at the source's
    // characters. Clearing it first drops that shared pointer without freeing it.
    zqcClearText(out);
    return source.empty() ? 0 : zqcSetText(out, source.c_str());
}

int CopyPicture(const KXC_PICTURE& source, KXC_PICTURE* out) {
    *out = source;
    // Both texts are copied even if the first one fails; otherwise the second would still share
    // its characters with the source.
    int failed = CopyText(&out->fileName, source.fileName);
    failed |= CopyText(&out->convertedFileName, source.convertedFileName);
    return failed ? KXC_ERR_MEMORY : 0;
}

void FreePictures(KXC_ARRAY<KXC_PICTURE>* pictures) {
    for (int32_t i = 0; i < pictures->count; ++i) {
        zqcFreeText(&(*pictures)[i].fileName);
        zqcFreeText(&(*pictures)[i].convertedFileName);
    }
    zqcFreeArray(pictures);
}

void FreeMorphNames(KXC_OBJECTLINK* link) {
    // The texts go before the arrays that hold them. Either array may be null, as scene names are
    // optional.
    for (int32_t i = 0; i < link->nameCount; ++i) {
        if (link->names) zqcFreeText(&link->names[i]);
        if (link->sceneNames) zqcFreeText(&link->sceneNames[i]);
    }
    zqcFree(link->names);
    zqcFree(link->sceneNames);
    zqcInitObjectLink(link);
    link->sceneNames = nullptr;
}

// Numbers values in order of first use; map[old] = new or -1.
struct FirstUse {
    std::vector<int32_t> map;
    std::vector<int32_t> order;  // old values by new number
    explicit FirstUse(int32_t size) : map(static_cast<size_t>(size > 0 ? size : 0), -1) {}
    void Use(int32_t v) {
        // Repeats, negative values and values beyond the table are ignored, so callers can pass
        // indices such as -1 unchecked.
        if (v < 0 || v >= static_cast<int32_t>(map.size()) || map[static_cast<size_t>(v)] != -1) return;
        map[static_cast<size_t>(v)] = static_cast<int32_t>(order.size());
        order.push_back(v);
    }
    int32_t operator[](int32_t v) const {
        return v >= 0 && v < static_cast<int32_t>(map.size()) ? map[static_cast<size_t>(v)] : -1;
    }
    // Ascending numbering of the used values instead of first use.
    void Sort() {
        // Must run before the map is used to rewrite indices. If 5 and then 2 were used, they had
        // numbers 0 and 1; afterwards 2 has 0 and 5 has 1.
        order.clear();
        for (size_t v = 0; v < map.size(); ++v)
            if (map[v] != -1) {
                map[v] = static_cast<int32_t>(order.size());
                order.push_back(static_cast<int32_t>(v));
            }
    }
};

// Keeps meshsetIndex equal to the position in the list, which changes for both objects when
// meshsets move.
void Renumber(KXC_LIST<KXC_MESH>* meshes) {
    int32_t i = 0;
    for (KXC_MESH* m = meshes->head; m; m = m->next) m->meshsetIndex = i++;
}

}  // namespace

int zqcCopyMaterial(const KXC_MATERIAL* source, KXC_MATERIAL* out) {
    *out = *source;
    // The struct copy shares the source's texture array, so the field is emptied before a new
    // array is made. Motion links are reset as well, because motions are copied separately into
    // the new object's list.
    zqcClearArray(&out->textures);
    out->firstMotion = nullptr;
    out->motionCount = 0;
    int failed = CopyText(&out->name, source->name);
    if (source->textures.count > 0) {
        const size_t bytes = sizeof(KXC_TEXTURE) * static_cast<size_t>(source->textures.count);
        auto* textures = static_cast<KXC_TEXTURE*>(ZQC_MALLOC(bytes));
        if (!textures) return KXC_ERR_MEMORY;
        std::memcpy(textures, source->textures.items, bytes);
        out->textures.items = textures;
        out->textures.count = source->textures.count;
        out->textures.capacity = out->textures.count;
        // The raw copy leaves each texture with the source's name pointer and motion list. The
        // loop runs to its end even after a failed text copy, so that no texture keeps them.
        for (int32_t t = 0; t < out->textures.count; ++t) {
            failed |= CopyText(&textures[t].name, source->textures[t].name);
            zqcInitMotionList(&textures[t].motions);
        }
    }
    return failed ? KXC_ERR_MEMORY : 0;
}

int zqcCopyMotion(KXC_MOTIONLIST* out, const KXC_MOTION* source, const std::vector<int32_t>& ownerMap) {
    auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    if (!m) return KXC_ERR_MEMORY;
    *m = *source;
    // Links, keys and name are detached before anything can fail, so the error paths below never
    // free something that belongs to the source.
    m->prev = m->next = nullptr;
    m->keys = nullptr;
    zqcClearText(&m->name);
    const size_t bytes = zqcGetKeySize(source->keyType) * static_cast<size_t>(source->keyCount > 0 ? source->keyCount : 0);
    if (bytes) {
        m->keys = ZQC_MALLOC(bytes);
        if (!m->keys) {
            // Only the struct itself is owned at this point; once the keys are copied,
            // zqcFreeMotion has to release them too.
            zqcFree(m);
            return KXC_ERR_MEMORY;
        }
        std::memcpy(m->keys, source->keys, bytes);
    }
    if (CopyText(&m->name, source->name)) {
        zqcFreeMotion(m);
        return KXC_ERR_MEMORY;
    }
    // The owner is translated from the old table to the new one, and an owner outside the map
    // becomes -1.
    m->owner = source->owner >= 0 && source->owner < static_cast<int32_t>(ownerMap.size())
                   ? ownerMap[static_cast<size_t>(source->owner)]
                   : -1;
    zqcAppendMotion(out, m);
    return 0;
}

// Fills an initialised object with the parts used by the nodes from n up to the end of its
// subtree. Indices are first collected from the moved parts, then rewritten, and the table entries
// are copied in the same new order, so each index matches its entry. A non-zero result can leave
// out partly filled.
int zqcSeparateMeshObject(KXC_OBJECT* out, KXC_OBJECT* source, int32_t n, std::vector<int32_t>*) {
    const int32_t e = SubtreeEnd(*source, n);
    out->flags |= ZQC_OBJECT_MESH_ONLY;
    if (zqcSetText(&out->name, zqcFormat("%s_%s", source->name.c_str(), source->nodes[n].name.c_str()).c_str()))
        return KXC_ERR_MEMORY;
    out->work[0] = source->work[0];
    // The geometry keeps the vertex formats and scales it was prepared with.
    out->posFormat = source->posFormat;
    out->posScale = source->posScale;
    out->posScale3 = source->posScale3;
    out->use3AxisScale = source->use3AxisScale;
    out->uvFormat = source->uvFormat;
    out->uvScale = source->uvScale;
    out->uvOffset = source->uvOffset;

    // Triangle groups of the subtree, each into a subobject of the same key.
    std::vector<KXC_TRIGROUP*> moved;
    for (KXC_SUBOBJECT* sub = source->subObjects.head; sub; sub = sub->next) {
        KXC_SUBOBJECT* target = nullptr;
        for (KXC_TRIGROUP* g = sub->groups.head; g;) {
            // Saved first, because moving the group to another list changes its links.
            KXC_TRIGROUP* next = g->next;
            if (g->nodeIndex >= n && g->nodeIndex < e) {
                // The subobject is created at the first matching group, so a key without groups in
                // this subtree leaves no empty one. It is appended before it is named, so out
                // already owns it if naming fails.
                if (!target) {
                    target = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
                    if (!target) return KXC_ERR_MEMORY;
                    zqcInitSubObject(target);
                    target->key = sub->key;
                    zqcAppendSubObject(&out->subObjects, target);
                    if (zqcSetText(&target->name,
                                   zqcFormat("%s_%s", zqcGetSubObjectTypeName(sub->key), out->name.c_str()).c_str()))
                        return KXC_ERR_MEMORY;
                }
                zqcRemoveTriGroup(&sub->groups, g);
                zqcAppendTriGroup(&target->groups, g);
                moved.push_back(g);
            }
            g = next;
        }
    }

    // Meshsets in order of first use; the source keeps the rest in order.
    std::vector<KXC_MESH*> meshsets;
    // Several groups can share a meshset. The search keeps it once, so it is unlinked and appended
    // a single time.
    for (KXC_TRIGROUP* g : moved)
        if (g->meshset && std::find(meshsets.begin(), meshsets.end(), g->meshset) == meshsets.end())
            meshsets.push_back(g->meshset);
    for (KXC_MESH* m : meshsets) {
        zqcRemoveMesh(&source->meshes, m);
        zqcAppendMesh(&out->meshes, m);
    }
    Renumber(&out->meshes);
    Renumber(&source->meshes);

    // Morph targets of the moved meshsets.
    FirstUse morphIds(source->morph.nameCount);
    // Targets with ids 7, 3 and 7 get 0, 1 and 0, and the new name table then holds old names 7
    // and 3 in that order.
    for (KXC_MESH* m : meshsets)
        for (int32_t t = 0; t < m->morphTargets.count; ++t) morphIds.Use(static_cast<int32_t>(m->morphTargets[t].id));
    for (KXC_MESH* m : meshsets)
        for (int32_t t = 0; t < m->morphTargets.count; ++t) {
            const int32_t id = morphIds[static_cast<int32_t>(m->morphTargets[t].id)];
            if (id >= 0) m->morphTargets[t].id = static_cast<uint32_t>(id);
        }
    const int32_t used = static_cast<int32_t>(morphIds.order.size());
    if (used > 0) {
        out->morph.names = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * static_cast<size_t>(used)));
        out->morph.sceneNames = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * static_cast<size_t>(used)));
        if (!out->morph.names || !out->morph.sceneNames) return KXC_ERR_MEMORY;
        out->morph.nameCount = used;
        out->morph.listIndex = out->morph.secondIndex = used;
        int failed = 0;
        // nameCount already covers the whole table, so the loop goes on after a failure: each
        // entry must at least be cleared, as fresh memory holds no valid text.
        for (int32_t i = 0; i < used; ++i) {
            const int32_t old = morphIds.order[static_cast<size_t>(i)];
            failed |= CopyText(&out->morph.names[i], source->morph.names[old]);
            zqcClearText(&out->morph.sceneNames[i]);
            if (source->morph.sceneNames) failed |= CopyText(&out->morph.sceneNames[i], source->morph.sceneNames[old]);
        }
        if (failed) return KXC_ERR_MEMORY;
    }
    // Only motions whose morph target is in use here are copied; the source list stays whole for
    // the subtrees that follow.
    for (const KXC_MOTION* m = source->morphMotions.head; m; m = m->next)
        if (morphIds[m->owner] >= 0)
            if (zqcCopyMotion(&out->morphMotions, m, morphIds.map)) return KXC_ERR_MEMORY;

    // Materials of the moved groups, in order of first use.
    FirstUse materials(source->materials.count);
    // Groups with materials 4, 1 and 4 get 0, 1 and 0. Strips and triangles go through the same
    // map, so they agree with their group.
    for (KXC_TRIGROUP* g : moved) materials.Use(g->materialIndex);
    for (KXC_TRIGROUP* g : moved) {
        g->materialIndex = materials[g->materialIndex];
        for (int32_t s = 0; s < g->strips.count; ++s) g->strips[s].materialIndex = materials[g->strips[s].materialIndex];
        for (int32_t t = 0; t < g->triangles.count; ++t)
            g->triangles[t].materialIndex = materials[g->triangles[t].materialIndex];
    }
    // Appending in this order puts each copy at the index its users were just given.
    for (int32_t old : materials.order) {
        KXC_MATERIAL* copy = zqcGrowArray(&out->materials);
        if (!copy || zqcCopyMaterial(&source->materials[old], copy)) return KXC_ERR_MEMORY;
    }
    for (const KXC_MOTION* m = source->materialMotions.head; m; m = m->next)
        if (materials[m->owner] >= 0)
            if (zqcCopyMotion(&out->materialMotions, m, materials.map)) return KXC_ERR_MEMORY;

    // Pictures used by the new materials, in ascending order.
    FirstUse pictures(source->pictures.count);
    // The copied textures still hold source picture numbers here. They are all collected and
    // sorted before the next loop rewrites them, since sorting changes the numbers given out at
    // first.
    for (int32_t i = 0; i < out->materials.count; ++i)
        for (int32_t t = 0; t < out->materials[i].textures.count; ++t) pictures.Use(out->materials[i].textures[t].pictureIndex);
    pictures.Sort();
    for (int32_t i = 0; i < out->materials.count; ++i)
        for (int32_t t = 0; t < out->materials[i].textures.count; ++t) {
            KXC_TEXTURE& tex = out->materials[i].textures[t];
            tex.pictureIndex = pictures[tex.pictureIndex];
        }
    for (int32_t old : pictures.order) {
        KXC_PICTURE* copy = zqcGrowArray(&out->pictures);
        if (!copy || CopyPicture(source->pictures[old], copy)) return KXC_ERR_MEMORY;
    }

    // Custom shader records of the new materials, then the files they name.
    const KXC_CUSTOMSHADERLIST& shaders = source->customShaders;
    FirstUse records(shaders.shaderCount);
    // Works on two levels: materials name shader records, and records name files. Files are
    // therefore collected only from the records kept. An index of -1 means no shader and stays as
    // it is.
    for (int32_t i = 0; i < out->materials.count; ++i) records.Use(out->materials[i].customShaderIndex);
    records.Sort();
    for (int32_t i = 0; i < out->materials.count; ++i)
        if (out->materials[i].customShaderIndex != -1)
            out->materials[i].customShaderIndex = records[out->materials[i].customShaderIndex];
    FirstUse files(shaders.fileCount);
    for (int32_t old : records.order) files.Use(shaders.shaders[old].index);
    files.Sort();
    KXC_CUSTOMSHADERLIST& outShaders = out->customShaders;
    if (!records.order.empty()) {
        outShaders.shaders = static_cast<KXC_CUSTOMSHADER*>(
            ZQC_MALLOC(sizeof(KXC_CUSTOMSHADER) * records.order.size()));
        if (!outShaders.shaders) return KXC_ERR_MEMORY;
        for (size_t i = 0; i < records.order.size(); ++i) {
            const KXC_CUSTOMSHADER& from = shaders.shaders[records.order[i]];
            // Read from the source record, whose file number is still the old one.
            outShaders.shaders[i].index = files[from.index];
            zqcClearText(&outShaders.shaders[i].technique);
            // The count rises only once the entry's text is cleared, so after a failure it covers
            // no uninitialised entry. The file names below follow the same rule.
            outShaders.shaderCount = static_cast<int32_t>(i + 1);
            if (CopyText(&outShaders.shaders[i].technique, from.technique)) return KXC_ERR_MEMORY;
        }
    }
    if (!files.order.empty()) {
        outShaders.fileNames = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * files.order.size()));
        if (!outShaders.fileNames) return KXC_ERR_MEMORY;
        for (size_t i = 0; i < files.order.size(); ++i) {
            zqcClearText(&outShaders.fileNames[i]);
            outShaders.fileCount = static_cast<int32_t>(i + 1);
            if (CopyText(&outShaders.fileNames[i], shaders.fileNames[files.order[i]])) return KXC_ERR_MEMORY;
        }
    }
    // These come last because they work on the finished object, with its groups, meshsets and
    // picture indices in their final form.
    if (int code = zqcBuildSubPictureLists(out)) return code;
    return zqcComputeObjectBounds(out);
}

// An index out of range, an object without the tag, an empty tree or no marked child leaves the
// scene as it is and counts as success. A later failure returns at once and undoes nothing that
// was already moved.
int zqcSeparateNodes(KXC_SCENE* scene, int32_t objectIndex) {
    if (objectIndex < 0 || objectIndex >= scene->objects.count) return 0;
    const KXC_OBJECT& tagged = scene->objects[objectIndex];
    if (!(tagged.flags & ZQC_OBJECT_SEPARATE_NODES) || tagged.nodes.count <= 0) return 0;
    // Collected before the array grows, as the reference to the tagged object may be invalid after
    // that.
    const std::vector<int32_t> marked = MarkedChildren(tagged);
    if (marked.empty()) return 0;

    // The array may move while it grows: reach the objects by index only.
    const int32_t first = scene->objects.count;
    // All objects are added before the first is filled, so the pointers passed below stay valid.
    // With 5 objects and 3 marked children, the new ones take 5, 6 and 7 in sibling order.
    for (size_t i = 0; i < marked.size(); ++i) {
        KXC_OBJECT* o = zqcGrowArray(&scene->objects);
        if (!o) return KXC_ERR_MEMORY;
        zqcInitObject(o);
        o->morph.sceneNames = nullptr;
    }
    std::vector<int32_t> scratch;
    for (size_t i = 0; i < marked.size(); ++i)
        if (int code = zqcSeparateMeshObject(&scene->objects[first + static_cast<int32_t>(i)],
                                             &scene->objects[objectIndex], marked[i], &scratch))
            return code;

    // Fetched again by index, since the growth may have moved the object.
    KXC_OBJECT* o = &scene->objects[objectIndex];
    o->flags |= ZQC_OBJECT_NODE_TREE_ONLY;
    // Has to wait until the last subtree is done, because each call copies from these tables.
    // Geometry outside the marked subtrees is still here and is freed with the rest, while nodes
    // and node motions stay.
    zqcFreeMaterials(&o->materials);
    FreePictures(&o->pictures);
    zqcFreeSubObjects(&o->subObjects);
    zqcFreeMeshes(&o->meshes);
    FreeMorphNames(&o->morph);
    zqcFreeCustomShaderList(&o->customShaders);
    zqcFreeMotionList(&o->morphMotions);
    zqcInitMotionList(&o->morphMotions);
    zqcFreeMotionList(&o->materialMotions);
    zqcInitMotionList(&o->materialMotions);
    return 0;
}
