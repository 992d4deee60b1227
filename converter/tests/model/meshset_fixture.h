// Small objects built record by record for the meshset tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/zqc_meshset.h"
#include "model/zqc_model.h"
#include "support/zqc_test_support.h"

struct TestWeight {
    int32_t node;
    float weight;
};

class MeshsetTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        options_.maxMatrixInMeshset = -1;
        options_.vtxAlphaBoundary = 0.5f;
        options_.assignMatrixPalette = 1;
    }
    int32_t AddNode(const char* name) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        return object_->nodes.count - 1;
    }
    int32_t AddMaterial(const char* name, uint32_t needs, uint32_t flags = 0) {
        KXC_MATERIAL* m = zqcGrowArray(&object_->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, name);
        m->vertexNeeds = needs;
        m->flags = flags;
        return object_->materials.count - 1;
    }
    int32_t AddModel(int32_t node) {
        KXC_MESHMODEL* m = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(m);
        m->nodeIndex = node;
        return object_->meshModels.count - 1;
    }
    KXC_MESHMODEL& Model(int32_t i) { return object_->meshModels[i]; }
    void AddPosition(int32_t model, KXC_FLOAT3 p) { *zqcGrowArray(&Model(model).mesh.positions) = p; }
    // A vertex naming position, normal and UV indices (-1: none) and its weights.
    int32_t AddVertex(int32_t model, int32_t position, int32_t normal = 0, std::vector<int32_t> uvs = {},
                      std::vector<TestWeight> weights = {}) {
        KXC_MESH& mesh = Model(model).mesh;
        KXC_POLYVERTEX* v = zqcGrowArray(&mesh.polygonVertices);
        *v = {};
        v->position = position;
        v->normal = normal;
        v->uvCount = int32_t(uvs.size());
        for (size_t k = 0; k < uvs.size(); ++k) v->uv[k] = uvs[k];
        v->weightCount = int32_t(weights.size());
        v->weightStart = mesh.weights.count;
        for (const TestWeight& w : weights) *zqcGrowArray(&mesh.weights) = {w.node, w.weight};
        return mesh.polygonVertices.count - 1;
    }
    void AddPolygon(int32_t model, std::vector<int32_t> indices, int32_t material, int32_t type = 0) {
        auto* list = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * (indices.size() + 1)));
        std::copy(indices.begin(), indices.end(), list);
        KXC_POLYGON* p = zqcGrowArray(&Model(model).polygons);
        *p = {};
        p->primitiveType = type;
        p->materialIndex = material;
        p->vertexCount = int32_t(indices.size());
        p->vertices = list;
    }
    // A unit cube: 8 positions, one normal per face, 4 vertices per face.
    void MakeCube(int32_t material) {
        const int32_t node = AddNode("cube");
        const int32_t m = AddModel(node);
        for (int32_t i = 0; i < 8; ++i) AddPosition(m, {float(i & 1), float((i >> 1) & 1), float(i >> 2)});
        const int32_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        const KXC_FLOAT3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int32_t f = 0; f < 6; ++f) {
            *zqcGrowArray(&Model(m).mesh.normals) = normals[f];
            std::vector<int32_t> corners;
            for (int32_t k = 0; k < 4; ++k) corners.push_back(AddVertex(m, faces[f][k], f));
            AddPolygon(m, corners, material);
        }
    }

    // A strip of four quads along x skinned to two bones: the first quad
    // follows b0 alone, the last b1 alone, the middle ones blend both.
    void MakeTwoBoneStrip() {
        AddNode("root");
        const int32_t skin = AddNode("skin");
        const int32_t b0 = AddNode("b0");
        const int32_t b1 = AddNode("b1");
        const int32_t mat = AddMaterial("mat", 0x1);
        const int32_t m = AddModel(skin);
        *zqcGrowArray(&Model(m).mesh.normals) = {0, 0, 1};
        const std::vector<TestWeight> columns[5] = {
            {{b0, 1}}, {{b0, 1}}, {{b0, 0.5f}, {b1, 0.5f}}, {{b1, 1}}, {{b1, 1}}};
        for (int32_t x = 0; x < 5; ++x)
            for (int32_t y = 0; y < 2; ++y) {
                AddPosition(m, {float(x), float(y), 0});
                AddVertex(m, 2 * x + y, 0, {}, columns[x]);
            }
        for (int32_t x = 0; x < 4; ++x) AddPolygon(m, {2 * x, 2 * x + 2, 2 * x + 3, 2 * x + 1}, mat);
    }

    // The steps of the model conversion up to the meshsets.
    int BuildMeshsets() {
        if (int r = zqcTriangulateModels(object_)) return r;
        zqcCheckInstances(object_, &options_);
        zqcNumberMatrixNodes(object_);
        if (int r = zqcSetModelTriangleMatrices(object_)) return r;
        return zqcCountMeshsetTriangles(object_, &options_);
    }
    std::vector<std::string> SubObjectNames() const {
        std::vector<std::string> out;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next) out.push_back(s->name.c_str());
        return out;
    }
    std::vector<KXC_TRIGROUP*> Groups() const {
        std::vector<KXC_TRIGROUP*> out;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) out.push_back(g);
        return out;
    }
    static std::vector<std::array<int32_t, 3>> Corners(KXC_TRIGROUP* g) {
        std::vector<std::array<int32_t, 3>> out;
        for (int32_t i = 0; i < g->triangles.count; ++i) {
            const int32_t* v = zqcTriangleData(&g->triangles[i]);
            out.push_back({v[0], v[1], v[2]});
        }
        return out;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};
