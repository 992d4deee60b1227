// The per-object driver: node tree preparation and model conversion, each a
// fixed run of steps where the first failing step ends the run.
#include <algorithm>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "zqc.h"
#include "driver/zqc_internal.h"
#include "materials/zqc_material.h"
#include "model/zqc_meshset.h"
#include "model/zqc_model.h"
#include "nodes/zqc_node.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "strips/zqc_strip.h"
#include "model/zqc_unify.h"
#include "model/zqc_weight.h"

int zqcPrepareObject(KXC_OBJECT* object, const KXRConvertOptions* options) {
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    for (int32_t i = 0; i < object->nodes.count; ++i) object->nodes[i].runtimeFlags = 0;
    if (int r = zqcSortSiblingNodes(object, options)) return r;
    if (options->outputObject) {
        if (int r = zqcComputeNodeMatrices(&object->nodes)) return r;
        if (int r = zqcComputeModelBounds(object)) return r;
        if (int r = zqcCopyInstanceMatrices(&object->nodes, &object->instances)) return r;
        if (int r = zqcSetIkEffectorTranslations(&object->nodes)) return r;
        if (options->localCoordinateVertex)
            if (int r = zqcUseLocalVertices(object)) return r;
        if (int r = zqcTransformModelsToBindSpace(object)) return r;
        if (int r = zqcFreezeBones(object)) return r;
        if (back && back->setupObjectFormat)
            if (int r = back->setupObjectFormat(object, options)) return r;
        if (int r = zqcCompactModelMorphs(object, options)) return r;
        if (back && back->quantizeObject)
            if (int r = back->quantizeObject(object, options)) return r;
        if (int r = zqcComputeNodeBounds(object)) return r;
        if (int r = zqcCopyInstanceBounds(&object->nodes, &object->instances)) return r;
        if (int r = zqcApplyCircumspheres(object)) return r;
    }
    if (int r = zqcRemoveSkippedNodes(object)) return r;
    if (int r = zqcNumberNodes(object)) return r;
    if (options->outputObject)
        if (int r = zqcRemapModels(object, options)) return r;
    if (options->outputNodeMotion) {
        if (int r = zqcRemapNodeMotions(object)) return r;
        if (int r = zqcSortNodeMotions(&object->nodeMotions)) return r;
    }
    if (int r = zqcRelayoutNodes(object)) return r;
    if (options->outputObject) {
        if (int r = zqcCheckNodeCount(object)) return r;
        if (int r = zqcSetNodeTypeFlags(&object->nodes)) return r;
        object->maxNodeDepth = zqcComputeNodeDepth(&object->nodes);
    } else if (options->outputNodeNameList) {
        object->maxNodeDepth = zqcComputeNodeDepth(&object->nodes);
    }
    if (back && back->prepareObject)
        if (int r = back->prepareObject(object, options)) return r;
    return 0;
}

namespace {

// Polygons freed between heap trims after triangulation (about 6 MB of index lists).
constexpr int64_t kTrimPolygons = 1 << 16;

const char* NodeName(const KXC_OBJECT* object, int32_t index) {
    return index >= 0 && index < object->nodes.count ? object->nodes[index].name.c_str() : "";
}

void MarkNeeded(KXC_OBJECT* object, int32_t index) {
    if (index >= 0 && index < object->nodes.count) object->nodes[index].flags |= ZQC_NODE_NEEDED;
}

}  // namespace

int zqcCheckInstances(KXC_OBJECT* object, const KXRConvertOptions* options) {
    for (int32_t i = 0; i < object->nodes.count; ++i) object->nodes[i].flags &= ~ZQC_NODE_NEEDED;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        const KXC_MESHMODEL& model = object->meshModels[m];
        const KXC_MESH& mesh = model.mesh;
        for (int32_t v = 0; v < mesh.polygonVertices.count; ++v) {
            const KXC_POLYVERTEX& vertex = mesh.polygonVertices[v];
            if (vertex.weightCount <= 0) {
                MarkNeeded(object, model.nodeIndex);
                continue;
            }
            for (int32_t w = 0; w < vertex.weightCount; ++w) {
                const int32_t at = vertex.weightStart + w;
                if (at >= 0 && at < mesh.weights.count) MarkNeeded(object, mesh.weights[at].node);
            }
        }
    }
    for (int32_t p = 0; p < object->instances.count; ++p) {
        const KXC_INDEXPAIR& pair = object->instances[p];
        const bool known = pair.first >= 0 && pair.first < object->nodes.count && pair.second >= 0 &&
                           pair.second < object->nodes.count;
        if (!known) continue;
        const uint32_t instance = object->nodes[pair.first].flags;
        const uint32_t source = object->nodes[pair.second].flags;
        const char* name = NodeName(object, pair.first);
        const char* sourceName = NodeName(object, pair.second);
        if (instance & (ZQC_NODE_RIGID_MESH | ZQC_NODE_ENVELOPE_MESH))
            kxcWarning("The instance node is a mesh model.[Node \"%s\"]", name);
        if (instance & ZQC_NODE_BONE) kxcWarning("The instance node is a mesh bone.[Node \"%s\"]", name);
        if (source & ZQC_NODE_ENVELOPE_MESH)
            kxcWarning("The instance source node is an envelope model.[Node \"%s\", Src Node \"%s\"]", name,
                       sourceName);
        else if (!(source & ZQC_NODE_RIGID_MESH))
            kxcWarning("The instance source node is not a mesh model.[Node \"%s\", Src Node \"%s\"]", name,
                       sourceName);
        if (source & ZQC_NODE_BONE)
            kxcWarning("The instance source node is an envelope bone.[Node \"%s\", Src Node \"%s\"]", name,
                       sourceName);
        MarkNeeded(object, pair.first);
    }
    if (options->assignMatrixPalette == ZQC_ASSIGN_MATRIX_PALETTE_ALL)
        for (int32_t i = 0; i < object->nodes.count; ++i) object->nodes[i].flags |= ZQC_NODE_NEEDED;
    return 0;
}

int zqcNumberMatrixNodes(KXC_OBJECT* object) {
    int32_t next = 0;
    for (int32_t i = 0; i < object->nodes.count; ++i)
        object->nodes[i].matrixIndex = (object->nodes[i].flags & ZQC_NODE_NEEDED) ? next++ : -1;
    object->matrixCount = next;
    return 0;
}

int zqcSortInstances(KXC_OBJECT* object) {
    if (object->instances.count > 1)
        std::stable_sort(object->instances.items, object->instances.items + object->instances.count,
                         [](const KXC_INDEXPAIR& a, const KXC_INDEXPAIR& b) { return a.second < b.second; });
    return 0;
}

int zqcCountInstances(KXC_OBJECT* object) {
    // The pairs are sorted by source, so each node's pairs form one run.
    int32_t p = 0;
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        while (p < object->instances.count && object->instances[p].second < i) ++p;
        int32_t run = 0;
        while (p < object->instances.count && object->instances[p].second == i) ++p, ++run;
        object->nodes[i].instanceCount = run;
    }
    for (KXC_SUBOBJECT* s = object->subObjects.head; s; s = s->next) {
        s->instanceCount = 0;
        if (!(s->key & 0x100)) continue;
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
            if (g->nodeIndex >= 0 && g->nodeIndex < object->nodes.count &&
                (object->nodes[g->nodeIndex].flags & ZQC_NODE_RIGID_MESH))
                s->instanceCount += object->nodes[g->nodeIndex].instanceCount;
    }
    return 0;
}

namespace {

// An object has a morph target list once its meshsets carry target records
// that its name table covers; the list then holds one entry per name, as a
// separated mesh object's list does.
void NumberMorphTargetList(KXC_OBJECT* object) {
    KXC_OBJECTLINK& morph = object->morph;
    if (morph.nameCount <= 0 || !morph.names) return;
    for (const KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next)
        for (int32_t t = 0; t < mesh->morphTargets.count; ++t)
            if (mesh->morphTargets[t].id < static_cast<uint32_t>(morph.nameCount)) {
                morph.listIndex = morph.secondIndex = morph.nameCount;
                return;
            }
}

}  // namespace

int zqcCheckNodeCount(const KXC_OBJECT* object) {
    if (object->nodes.count <= ZQC_MAX_OBJECT_NODES) return 0;
    kxcError(100, "Too many nodes in Object.(\"%s\" %d nodes, a node list holds at most %d)", object->name.c_str(),
             object->nodes.count, ZQC_MAX_OBJECT_NODES);
    return 100;
}

int32_t zqcMeshsetVertexLimit(const KXRConvertOptions* options) {
    const int32_t restart = options->nvRestartIndex;
    if (options->useNvTriStirp && options->nvEnableRestart && restart > 0 && restart < ZQC_MAX_MESHSET_VERTICES)
        return restart;
    return ZQC_MAX_MESHSET_VERTICES;
}

int zqcCheckMeshsetVertexCounts(const KXC_OBJECT* object, const KXRConvertOptions* options) {
    const int32_t limit = zqcMeshsetVertexLimit(options);
    for (const KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next)
        if (mesh->polygonVertices.count > limit) {
            const int32_t node = mesh->nodeIndex;
            const std::string why =
                limit < ZQC_MAX_MESHSET_VERTICES ? zqcFormat(": vertex %d is the strip restart index", limit) : "";
            kxcError(100, "Too many vertices in Meshset.");
            kxcError(100, "Meshset %s has %d vertices (at most %d%s). object name : %s, node name : %s",
                     mesh->name.c_str(), mesh->polygonVertices.count, limit, why.c_str(), object->name.c_str(),
                     node >= 0 && node < object->nodes.count ? object->nodes[node].name.c_str() : "");
            return 100;
        }
    return 0;
}

int zqcConvertModel(KXC_OBJECT* object, const KXRConvertOptions* options) {
    kxcPrintLog("Object Name : \"%s\"\n", object->sceneName.c_str());
    kxcPrintLog("-> KX Object Name : \"%s\"\n", object->name.c_str());
    if (options->outputMaterialMotion)
        if (int r = zqcCountMaterialMotions(object)) return r;
    const ZQCBackEnd* back = zqcCurrentTarget()->backEnd;
    if (back && back->prepareMaterials) {
        if (int r = back->prepareMaterials(object, options)) return r;
    } else if (int r = zqcPrepareMaterials(object, options)) {
        return r;
    }
    if (options->outputMatNameList)
        if (int r = zqcBuildMaterialNameList(&object->materialNames, &object->materials)) return r;
    if (options->chgDiffColForTex)
        if (int r = zqcChangeDiffuseColor(&object->materials, options->chgDiffColor)) return r;
    if (options->chgAmbientColor)
        if (int r = zqcChangeAmbientColor(&object->materials, options->chgAmbientColorValue)) return r;
    if (int r = zqcSortTextures(object)) return r;
    if (int r = zqcSortMaterials(object, options)) return r;
    if (options->outputMatNameList)
        if (int r = zqcSortMaterialNameList(&object->materialNames, options)) return r;
    if (int r = zqcMakeMaterialNames(&object->materials, object->name.c_str())) return r;
    if (options->outputMaterialMotion)
        if (int r = zqcPrepareMaterialMotions(object, options)) return r;
    if (int r = zqcSetMaterialAlphaModes(&object->materials, &object->pictures, options)) return r;
    // Nothing reads a model's polygons once it is triangulated; their room goes
    // to the triangles of the models that follow.
    int64_t untrimmed = 0;
    for (int32_t m = 0; m < object->meshModels.count; ++m) {
        KXC_MESHMODEL& model = object->meshModels[m];
        if (int r = zqcTriangulatePrimitives(&model)) return r;
        untrimmed += model.polygons.count;
        for (int32_t p = 0; p < model.polygons.count; ++p) zqcFree(model.polygons[p].vertices);
        zqcFreeArray(&model.polygons);
#ifdef __GLIBC__
        // Polygon index lists sit in small pool blocks the C library keeps
        // resident when freed; large ones would otherwise stay under the
        // triangles of the models that follow. Trimming walks the heap, so
        // not for every small model.
        if (untrimmed >= kTrimPolygons) {
            malloc_trim(0);
            untrimmed = 0;
        }
#endif
    }
    if (back && back->finishMaterials)
        if (int r = back->finishMaterials(object, options)) return r;
    if (int r = zqcPrepareVertexWeights(object, options)) return r;
    if (back && back->choosePositionFormat)
        if (int r = back->choosePositionFormat(object, options)) return r;
    if (int r = zqcOptimizeMeshModels(object, options)) return r;
    if (back && back->snapPositions)
        if (int r = back->snapPositions(object, options)) return r;
    if (int r = zqcCheckInstances(object, options)) return r;
    if (int r = zqcNumberMatrixNodes(object)) return r;
    if (int r = zqcSetModelTriangleMatrices(object)) return r;
    if (int r = zqcCreateTangents(object)) return r;
    if (int r = zqcCountMeshsetTriangles(object, options)) return r;
    // The meshsets hold the geometry from here on.
    zqcFreeMeshModels(&object->meshModels);
    if (int r = zqcBuildUvTables(object)) return r;
    if (int r = zqcOptimizeMeshsets(object, options)) return r;
    if (int r = zqcDuplicateDoubleSided(object)) return r;
    if (int r = zqcCheckUvIndices(&object->materials)) return r;
    if (int r = zqcCompactMeshsetMorphs(object, options)) return r;
    if (int r = zqcComputeMeshsetBounds(object, options)) return r;
    if (int r = zqcBuildNodeMatrixTables(object)) return r;
    // Whole-model meshsets keep their vertex indices, so their lists stay apart.
    if (!(options->vertexFormat == ZQC_VERTEX_FORMAT_COMMON && options->commonKeepVertexIndex)) {
        if (int r = zqcUniteVertexLists(object, options)) return r;
        if (int r = zqcOptimizeMeshsets(object, options)) return r;
    }
    if (int r = zqcCheckCommonVertexFormat(object, options)) return r;
    if (int r = zqcRemoveDegenerateTriangles(object)) return r;
    zqcNumberVertexLists(object);
    zqcLinkTriGroupVertexLists(object);
    if (int r = zqcCheckMeshsetVertexCounts(object, options)) return r;
    if (int r = zqcBuildStrips(object, options)) return r;
    if (int r = zqcSortAllTriGroups(object)) return r;
    if (int r = zqcSortSubObjects(&object->subObjects)) return r;
    if (int r = zqcBuildSubPictureLists(object)) return r;
    if (int r = zqcSortInstances(object)) return r;
    if (int r = zqcCountInstances(object)) return r;
    NumberMorphTargetList(object);
    return 0;
}
