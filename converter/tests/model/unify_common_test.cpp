/*
 * Checks the step that rewrites meshsets for the common vertex format, where one index has to
 * serve a vertex's position, normal and weights. AddMeshset builds a meshset from short corner
 * descriptions, zqcCheckCommonVertexFormat rewrites its arrays and indices in place, and the tests
 * compare the result with the input. Two options set in SetUp steer the step: one keeps the
 * original position numbers, the other unites normals with positions. Where the kept numbering
 * cannot hold every value, one is chosen and a warning is recorded, so the tests check warnings as
 * closely as data.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/zqc_model.h"
#include "model/zqc_unify.h"
#include "support/zqc_test_support.h"

namespace {

// One vertex given by its position and normal numbers and its weight run.
struct Corner {
    int32_t position, normal;
    std::vector<KXC_WEIGHT> weights = {};
};

class UnifyCommon : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        options_.vertexFormat = ZQC_VERTEX_FORMAT_COMMON;
        // Keeping the vertex index means a position number stays the record number, so a position
        // with several normals must give up all but one. Tests that want splitting instead set
        // this to 0.
        options_.commonKeepVertexIndex = 1;
        options_.commonVtxUnitePosNrmIdx = 1;
    }

    KXC_MESH* AddMeshset(const char* name, int32_t positions, int32_t normals, const std::vector<Corner>& corners,
                         int32_t weightsPerVertex = 0) {
        auto* m = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        zqcInitMesh(m);
        zqcSetText(&m->name, name);
        m->attributeFlags = normals > 0 ? 0x1 : 0;
        m->weightsPerVertex = weightsPerVertex;
        // Each position's x and each normal's z equal their original index, so a value read after
        // the rewrite tells which entry it came from.
        for (int32_t i = 0; i < positions; ++i) *zqcGrowArray(&m->positions) = {float(i), 10.0f + float(i), 0};
        for (int32_t i = 0; i < normals; ++i) *zqcGrowArray(&m->normals) = {0, 0, float(i)};
        for (const Corner& c : corners) {
            KXC_POLYVERTEX* v = zqcGrowArray(&m->polygonVertices);
            *v = {};
            v->position = c.position;
            v->normal = c.normal;
            v->weightCount = int32_t(c.weights.size());
            // The start must be taken before the loop below appends this vertex's weights, so
            // every vertex gets a run of its own even when the values repeat.
            v->weightStart = m->weights.count;
            for (const KXC_WEIGHT& w : c.weights) *zqcGrowArray(&m->weights) = w;
        }
        zqcAppendMesh(&object_->meshes, m);
        return m;
    }

    // A position and a normal per vertex, as its indices now read them.
    static std::vector<std::pair<float, float>> Values(const KXC_MESH* m) {
        std::vector<std::pair<float, float>> out;
        for (int32_t i = 0; i < m->polygonVertices.count; ++i) {
            const KXC_POLYVERTEX& v = m->polygonVertices[i];
            out.push_back({m->positions[v.position].x, m->normals.count ? m->normals[v.normal].z : -1.0f});
        }
        return out;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

// 8 corners, 6 faces: each corner is used by three faces with their normals.
std::vector<Corner> CubeCorners() {
    // The normal number is the face number, so corner 5, used by faces 1, 2 and 5, appears with
    // three different normals.
    static const int32_t faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    std::vector<Corner> corners;
    for (int32_t f = 0; f < 6; ++f)
        for (int32_t k = 0; k < 4; ++k) corners.push_back({faces[f][k], f});
    return corners;
}

TEST_F(UnifyCommon, CubeKeepsOneRecordPerCornerAndWarnsOfItsNormals) {
    KXC_MESH* cube = AddMeshset("cube", 8, 6, CubeCorners());
    ASSERT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 0);
    EXPECT_EQ(cube->positions.count, 8);
    EXPECT_EQ(cube->normals.count, 8);
    EXPECT_EQ(cube->polygonVertices.count, 24);
    for (int32_t i = 0; i < 24; ++i) {
        const KXC_POLYVERTEX& v = cube->polygonVertices[i];
        // After uniting, a single index addresses both arrays.
        EXPECT_EQ(v.normal, v.position) << i;
        EXPECT_EQ(cube->positions[v.position].x, float(CubeCorners()[size_t(i)].position)) << i;
    }
    // Two of every corner's three normals differ from the one it keeps.
    ASSERT_EQ(Rec().warnings.size(), 16u);
    const std::string corner5 = "Normal vector is not united on vertex 5 of cube";
    // Corner 5 keeps normal 1, and each vertex with normal 2 or 5 adds one warning, so the text
    // appears twice.
    EXPECT_EQ(std::count(Rec().warnings.begin(), Rec().warnings.end(), corner5), 2);
    // The kept normal is the lowest of the corner's faces.
    EXPECT_EQ(cube->normals[0].z, 0.0f);
    // Corner 6 lies on faces 1, 3 and 5, so normal 1 remains.
    EXPECT_EQ(cube->normals[6].z, 1.0f);
}

TEST_F(UnifyCommon, UnusedPositionsWarnAndStillGetARecord) {
    // Positions 0, 2 and 4 are named by no vertex; 0 lies below every used one.
    KXC_MESH* m = AddMeshset("m", 5, 2, {{3, 1}, {1, 0}, {3, 1}});
    ASSERT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 0);
    // The warnings run from the highest position down, and their order is part of the expectation.
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{"Vertex 4 of m is not used.", "Vertex 2 of m is not used.",
                                                        "Vertex 0 of m is not used."}));
    ASSERT_EQ(m->positions.count, 5);
    ASSERT_EQ(m->normals.count, 5);
    // Place 4 copies the record of position 3, place 2 that of position 1.
    std::vector<float> normals;
    for (int32_t k = 0; k < 5; ++k) normals.push_back(m->normals[k].z);
    EXPECT_EQ(normals, (std::vector<float>{0, 0, 0, 1, 1}));
    EXPECT_EQ(Values(m), (std::vector<std::pair<float, float>>{{3, 1}, {1, 0}, {3, 1}}));
    // The normal index is now the position number: vertex 0 had normal 1 and reads the same value
    // at place 3.
    EXPECT_EQ(m->polygonVertices[0].normal, 3);
    EXPECT_EQ(m->polygonVertices[1].normal, 1);
}

// With the numbering free, a position used with two normals is split and nothing has to be given
// up, so no warning is expected. In the first case the pairs (0, 0), (0, 1) and (1, 0) make 3
// records, and the repeated (0, 0) adds none.
TEST_F(UnifyCommon, WithoutKeptIndicesEveryPositionNormalPairIsOneRecord) {
    options_.commonKeepVertexIndex = 0;
    struct Case {
        const char* what;
        int32_t positions;
        std::vector<Corner> corners;
        int32_t records;
    } cases[] = {
        {"split corner", 2, {{0, 0}, {0, 1}, {1, 0}, {0, 0}}, 3},
        // As many records as positions, yet not in position order: position 1
        // is unused and position 0 splits.
        {"equal count, other order", 3, {{2, 0}, {0, 1}, {0, 0}}, 3},
        {"unused positions dropped", 4, {{3, 0}, {3, 0}}, 1},
    };
    for (const Case& c : cases) {
        Rec().warnings.clear();
        KXC_MESH* m = AddMeshset(c.what, c.positions, 2, c.corners);
        // Taken before the call, because the step rewrites the arrays and the indices together;
        // equal values afterwards show that each vertex still reads what it did.
        const auto before = Values(m);
        ASSERT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 0) << c.what;
        EXPECT_EQ(m->positions.count, c.records) << c.what;
        EXPECT_EQ(m->normals.count, c.records) << c.what;
        EXPECT_EQ(Values(m), before) << c.what;
        for (int32_t i = 0; i < m->polygonVertices.count; ++i)
            EXPECT_EQ(m->polygonVertices[i].normal, m->polygonVertices[i].position) << c.what;
        EXPECT_TRUE(Rec().warnings.empty()) << c.what;
        // The step works on the object's whole mesh list, so each case removes its meshset before
        // the next is added. m must not be used after this.
        zqcFreeMeshes(&object_->meshes);
    }
}

// Each record owns 4 weight slots, so three positions need 12 and record p starts at 4 * p. Short
// runs are padded with node -1 and weight 0.
TEST_F(UnifyCommon, WeightsGetOneFixedBlockPerRecord) {
    options_.commonVtxUnitePosNrmIdx = 0;
    // The last run is longer than a block holds: it is cut, not spilled.
    KXC_MESH* m = AddMeshset("skin", 3, 0,
                             {{0, 0, {{4, 0.75f}, {5, 0.25f}}},
                              {1, 0, {{6, 1.0f}}},
                              {0, 0, {{4, 0.75f}, {5, 0.25f}}},
                              {2, 0, {{1, 0.2f}, {2, 0.2f}, {3, 0.2f}, {4, 0.2f}, {5, 0.2f}}}},
                             4);
    // Vertices 0 and 2 share their position but not their first weight.
    ASSERT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 0);
    // The runs of vertices 0 and 2 hold equal values but start at 0 and 3. The warning is raised
    // all the same, so it goes by where a run starts and not by its contents.
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{"Weight value is not united on vertex 0 of skin"}));
    ASSERT_EQ(m->weights.count, 12);
    std::vector<int32_t> nodes;
    for (int32_t i = 0; i < 12; ++i) nodes.push_back(m->weights[i].node);
    EXPECT_EQ(nodes, (std::vector<int32_t>{4, 5, -1, -1, 6, -1, -1, -1, 1, 2, 3, 4}));
    EXPECT_EQ(m->weights[2].weight, 0.0f);
    std::vector<int32_t> starts, counts;
    for (int32_t i = 0; i < 4; ++i) starts.push_back(m->polygonVertices[i].weightStart);
    for (int32_t i = 0; i < 4; ++i) counts.push_back(m->polygonVertices[i].weightCount);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 4, 0, 8}));
    // Counts give the weights really in use, without padding. The last vertex drops from 5 to 4
    // because its node 5 was cut.
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 1, 2, 4}));
}

// Either condition alone is enough to skip the work: another vertex format, or the common format
// with uniting off and no weights to arrange.
TEST_F(UnifyCommon, WhatTheStepLeavesAlone) {
    struct Case {
        const char* what;
        int32_t format, unitePosNrm;
    } cases[] = {{"platform format", 0, 1}, {"positions only", ZQC_VERTEX_FORMAT_COMMON, 0}};
    for (const Case& c : cases) {
        options_.vertexFormat = c.format;
        options_.commonVtxUnitePosNrmIdx = c.unitePosNrm;
        KXC_MESH* m = AddMeshset("m", 8, 6, CubeCorners());
        ASSERT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 0) << c.what;
        EXPECT_EQ(m->normals.count, 6) << c.what;
        // Vertex 4 is the first corner of face 1, with position 4 and normal 1. Had the step
        // united the indices, the normal would read 4.
        EXPECT_EQ(m->polygonVertices[4].normal, 1) << c.what;
        EXPECT_TRUE(Rec().warnings.empty()) << c.what;
        zqcFreeMeshes(&object_->meshes);
    }
}

TEST_F(UnifyCommon, NormalMapsAreRefused) {
    // The attribute bit 0x2 and a filled binormal array are tried separately, so each must cause
    // the refusal without the other.
    for (bool byFlag : {true, false}) {
        // Both turns expect exactly one error, so the one from the turn before has to go.
        Rec().errors.clear();
        KXC_MESH* m = AddMeshset("m", 3, 1, {{0, 0}, {1, 0}, {2, 0}});
        if (byFlag) m->attributeFlags |= 0x2;
        else *zqcGrowArray(&m->binormals) = {1, 0, 0};
        EXPECT_EQ(zqcCheckCommonVertexFormat(object_, &options_), 300);
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{300, "No support common vertex format for normal map."}}));
        zqcFreeMeshes(&object_->meshes);
    }
}

}  // namespace
