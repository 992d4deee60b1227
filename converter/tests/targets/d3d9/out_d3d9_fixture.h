// Hand-made objects for the geometry and material writer tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"
#include "d3d9/kxc_out_d3d9.h"
#include "targets/d3d9/out_d3d9_reader.h"
#include "driver/zqc_internal.h"

namespace d3d9test {

// One vertex list with its arrays.
struct List {
    std::vector<KXC_POLYVERTEX> vertices;
    std::vector<KXC_FLOAT3> positions, normals, tangents, binormals;
    std::vector<KXC_COLOR> diffuse, specular;
    std::vector<KXC_FLOAT2> uvs;
    std::vector<KXC_WEIGHT> weights;
    std::vector<int32_t> palette;
    std::deque<KXC_MORPHTARGET> morphStore;
    std::vector<KXC_MORPHTARGET> morphs;
    KXC_MESH mesh;

    explicit List(const std::string& name) {
        zqcInitMesh(&mesh);
        Name(mesh.name, name);
        mesh.uvFormat = 2;
    }
    // Vertex i uses element i of every array.
    void AddVertex(KXC_FLOAT3 p, KXC_FLOAT3 n = {0, 0, 1}, KXC_FLOAT2 uv = {0, 0}) {
        const int32_t i = static_cast<int32_t>(vertices.size());
        KXC_POLYVERTEX v{};
        v.position = v.normal = v.tangent = v.binormal = v.diffuse = v.specular = i;
        v.uvCount = mesh.uvSetCount;
        for (int k = 0; k < 4; ++k) v.uv[k] = i;
        vertices.push_back(v);
        positions.push_back(p);
        normals.push_back(n);
        tangents.push_back({1, 0, 0});
        binormals.push_back({0, 1, 0});
        diffuse.push_back({1, 0.5f, 0, 1});
        specular.push_back({0, 0, 1, 1});
        uvs.push_back(uv);
    }
    KXC_MESH* Bind() {
        Point(mesh.polygonVertices, vertices);
        Point(mesh.positions, positions);
        Point(mesh.normals, normals);
        Point(mesh.tangents, tangents);
        Point(mesh.binormals, binormals);
        Point(mesh.diffuse, diffuse);
        Point(mesh.specular, specular);
        Point(mesh.uvs, uvs);
        Point(mesh.weights, weights);
        Point(mesh.nodeTable, palette);
        morphs.assign(morphStore.begin(), morphStore.end());
        Point(mesh.morphTargets, morphs);
        return &mesh;
    }
};

// An object that owns its records.
struct Object {
    KXC_OBJECT object;
    std::deque<List> lists;
    std::deque<KXC_SUBOBJECT> subobjects;
    std::deque<KXC_TRIGROUP> groups;
    std::deque<std::vector<KXC_STRIP>> strips;
    std::deque<std::vector<int32_t>> indices;
    std::vector<KXC_MATERIAL> materials;
    std::deque<std::vector<KXC_TEXTURE>> textures;
    std::vector<KXC_NODE> nodes;
    std::vector<KXC_INDEXPAIR> instances;
    std::vector<KXC_TEXT> morphNames;

    explicit Object(const std::string& name) {
        zqcInitObject(&object);
        Name(object.name, name);
    }
    List& AddList(const std::string& name, int32_t uvSets = 0, uint32_t attributes = 0x1) {
        lists.emplace_back(name);
        lists.back().mesh.uvSetCount = uvSets;
        lists.back().mesh.attributeFlags = attributes;
        return lists.back();
    }
    KXC_SUBOBJECT& AddSubObject(const std::string& name, uint32_t key) {
        subobjects.emplace_back();
        KXC_SUBOBJECT& s = subobjects.back();
        zqcInitSubObject(&s);
        s.key = key;
        Name(s.name, name);
        zqcListAppend(&object.subObjects, &s);
        return s;
    }
    // A meshset of `s` over `list` with strips of the given types and index runs.
    KXC_TRIGROUP& AddMeshset(KXC_SUBOBJECT& s, const std::string& name, List* list,
                             const std::vector<std::pair<int32_t, std::vector<int32_t>>>& stripRuns) {
        groups.emplace_back();
        KXC_TRIGROUP& g = groups.back();
        zqcInitTriangleGroup(&g);
        Name(g.name, name);
        g.meshset = list ? &list->mesh : nullptr;
        g.materialIndex = 0;
        g.skinMatrixIndex = -1;
        strips.emplace_back();
        for (const auto& [type, run] : stripRuns) {
            indices.push_back(run);
            strips.back().push_back({type, 0, static_cast<int32_t>(run.size()), indices.back().data()});
        }
        Point(g.strips, strips.back());
        zqcAppendTriGroup(&s.groups, &g);
        return g;
    }

    KXC_MATERIAL& AddMaterial(const std::string& name) {
        materials.emplace_back();
        KXC_MATERIAL& m = materials.back();
        zqcInitMaterial(&m);
        Name(m.name, name);
        textures.emplace_back();
        return m;
    }
    KXC_TEXTURE& AddTexture(size_t material) {
        textures[material].emplace_back();
        zqcInitTexture(&textures[material].back());
        return textures[material].back();
    }
    KXC_NODE& AddNode(const std::string& name, int32_t matrix) {
        nodes.emplace_back();
        zqcInitNode(&nodes.back());
        Name(nodes.back().name, name);
        nodes.back().matrixIndex = matrix;
        return nodes.back();
    }
    KXC_OBJECT* Bind() {
        zqcClearList(&object.meshes);
        for (List& l : lists) zqcListAppend(&object.meshes, l.Bind());
        for (size_t i = 0; i < materials.size(); ++i) Point(materials[i].textures, textures[i]);
        Point(object.materials, materials);
        Point(object.nodes, nodes);
        Point(object.instances, instances);
        object.morph.nameCount = static_cast<int32_t>(morphNames.size());
        object.morph.names = morphNames.empty() ? nullptr : morphNames.data();
        return &object;
    }
};

// Default options of the Direct3D 9 target's writers, made current for the test.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        options_ = KXRConvertOptions{};
        options_.morphTgtVtxUVEpsilon = 0.001f;
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override { zqcSetOutputOptions(nullptr); }
    KXRConvertOptions options_{};
};

}  // namespace d3d9test
