// The whole model conversion of small objects, with the default options.
#include <cmath>

#include "driver/zqc_stages.h"
#include "model/meshset_fixture.h"

namespace {

class ModelConvert : public MeshsetTest {
protected:
    void SetUp() override {
        MeshsetTest::SetUp();
        zqcSetText(&object_->sceneName, "obj");
    }
    int Convert() {
        for (int32_t i = 0; i < object_->nodes.count; ++i) object_->nodes[i].newIndex = i;
        return zqcConvertModel(object_, &options_);
    }
    struct Shape {
        std::string subObject;
        std::vector<int32_t> vertices;  // per group, in output order
        bool operator==(const Shape&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Shape& s) {
            os << s.subObject << ":";
            for (int32_t v : s.vertices) os << " " << v;
            return os;
        }
    };
    std::vector<Shape> Shapes() const {
        std::vector<Shape> out;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next) {
            Shape shape{s->name.c_str(), {}};
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                shape.vertices.push_back(g->meshset ? g->meshset->polygonVertices.count : -1);
                EXPECT_GT(g->strips.count, 0) << g->name.c_str();
            }
            out.push_back(shape);
        }
        return out;
    }
};

TEST_F(ModelConvert, CubeBecomesOneMeshsetOfTwentyFourVertices) {
    MakeCube(AddMaterial("wood", 0));
    ASSERT_EQ(Convert(), 0) << (Rec().errors.empty() ? "" : Rec().errors[0].text);
    EXPECT_EQ(Shapes(), (std::vector<Shape>{{"rgd_op_obj", {24}}}));
    EXPECT_EQ(object_->meshModels.count, 0);
    EXPECT_EQ(zqcMeshsetCount(object_), 1);
    const KXC_MESH& mesh = *object_->meshes.head;
    EXPECT_EQ(mesh.positions.count, 8);
    EXPECT_EQ(mesh.normals.count, 6);
    EXPECT_FLOAT_EQ(object_->subObjects.head->groups.head->radius, std::sqrt(0.75f));
}

TEST_F(ModelConvert, TwoBoneStripGivesRigidAndPliableSubobjects) {
    MakeTwoBoneStrip();
    options_.pliableMesh = 0;
    struct Case {
        int32_t unite;
        std::vector<Shape> shapes;
        int32_t lists;
    } cases[] = {
        {2, {{"rgd_op_obj", {4, 4}}, {"plb_op_obj", {6}}}, 3},
        // United: both rigid groups draw from one list of their 8 vertices.
        {0, {{"rgd_op_obj", {8, 8}}, {"plb_op_obj", {6}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unite);
        if (c.unite == 0) {
            object_->meshModels.count = 0;
            object_->nodes.count = object_->materials.count = 0;
            zqcFreeSubObjects(&object_->subObjects);
            zqcClearList(&object_->meshes);
            MakeTwoBoneStrip();
        }
        options_.uniteVertexList = c.unite;
        ASSERT_EQ(Convert(), 0) << (Rec().errors.empty() ? "" : Rec().errors[0].text);
        EXPECT_EQ(Shapes(), c.shapes);
        EXPECT_EQ(zqcMeshsetCount(object_), 3);
        EXPECT_EQ(object_->meshes.count, c.lists);
    }
}

TEST_F(ModelConvert, MeshsetVertexLimitIsInclusive) {
    for (int32_t vertices : {65536, 65537}) {
        SCOPED_TRACE(vertices);
        Rec() = Recorded{};
        zqcFreeSubObjects(&object_->subObjects);
        zqcClearList(&object_->meshes);
        object_->nodes.count = 0;
        object_->materials.count = 0;
        const int32_t node = AddNode("big");
        const int32_t mat = AddMaterial("m", 0);
        const int32_t m = AddModel(node);
        std::vector<int32_t> corners;
        for (int32_t i = 0; i < vertices; ++i) {
            AddPosition(m, {float(i), float(i % 7), 0});
            corners.push_back(AddVertex(m, i));
        }
        // Triangles cover every vertex; the last ones may repeat a corner.
        while (corners.size() % 3) corners.push_back(corners.back() - 1);
        AddPolygon(m, corners, mat, 4);
        options_.stripMaxCount = -1;
        options_.useNvTriStirp = 1;  // the quickest builder for this many separate triangles
        const int r = Convert();
        if (vertices == 65536) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(Rec().errors.empty());
        } else {
            EXPECT_EQ(r, 100);
            EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                        {100, "Too many vertices in Meshset."},
                                        {100, "Meshset rgd_op_obj_m_big_big has 65537 vertices (at most 65536). "
                                              "object name : obj, node name : big"}}));
        }
    }
}

// With strip restart on, the restart index cannot also be a vertex: a
// meshset stops one vertex short of it and the group is split as the palette
// split does, so a grid of 65,536 vertices keeps every triangle.
TEST_F(ModelConvert, RestartIndexIsNeverAVertex) {
    constexpr int32_t kQuads = 255, kSide = kQuads + 1;
    const int32_t mat = AddMaterial("m", 0);
    const int32_t m = AddModel(AddNode("grid"));
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            AddPosition(m, {float(x), float(y), 0});
            AddVertex(m, y * kSide + x);
        }
    std::vector<int32_t> quads;
    for (int32_t y = 0; y < kQuads; ++y)
        for (int32_t x = 0; x < kQuads; ++x) {
            const int32_t v = y * kSide + x;
            quads.insert(quads.end(), {v, v + 1, v + kSide + 1, v + kSide});
        }
    AddPolygon(m, quads, mat, 5);
    options_.stripMaxCount = -1;
    options_.useNvTriStirp = 1;
    options_.nvEnableRestart = 1;
    options_.nvRestartIndex = 65535;
    options_.nvStitchStrips = 1;
    ASSERT_EQ(Convert(), 0) << (Rec().errors.empty() ? "" : Rec().errors[0].text);
    int64_t triangles = 0;
    std::vector<std::string> names;
    for (KXC_TRIGROUP* g : Groups()) {
        names.push_back(g->name.c_str());
        EXPECT_LE(g->meshset->polygonVertices.count, 65535) << g->name.c_str();
        for (int32_t i = 0; i < g->strips.count; ++i) {
            const KXC_STRIP& s = g->strips[i];
            if (s.primitiveType == 4) {
                triangles += s.vertexCount / 3;
                continue;
            }
            // Runs between restart indices are strips of their own.
            int32_t run = 0;
            for (int32_t k = 0; k <= s.vertexCount; ++k) {
                if (k < s.vertexCount && s.indices[k] != 65535) {
                    const int32_t* x = s.indices + k;
                    if (++run >= 3 && x[0] != x[-1] && x[0] != x[-2] && x[-1] != x[-2]) ++triangles;
                    continue;
                }
                run = 0;
            }
        }
    }
    EXPECT_EQ(triangles, 2 * kQuads * kQuads);
    EXPECT_EQ(names, (std::vector<std::string>{"rgd_op_obj_m_grid_grid", "rgd_op_obj_m_grid_grid__2"}));
}

// The object preparation takes the object's volume in the bind pose and each
// node's volume in that node's own space.
TEST_F(ModelConvert, PreparedObjectCarriesModelAndNodeBounds) {
    AddNode("root");
    MakeCube(AddMaterial("wood", 0));
    KXC_NODE& root = object_->nodes[0];
    KXC_NODE& cube = object_->nodes[1];
    root.firstChild = 1;
    cube.parent = 0;
    cube.translation = cube.initTranslation = {5, 0, 0};
    ASSERT_EQ(zqcPrepareObject(object_, &options_), 0);
    EXPECT_NEAR(object_->centre.x, 5.5f, 1e-5f);
    EXPECT_NEAR(object_->centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(object_->radius, std::sqrt(0.75f), 1e-5f);
    EXPECT_NEAR(object_->boxMin.x, 5.0f, 1e-5f);
    EXPECT_NEAR(object_->boxMax.x, 6.0f, 1e-5f);
    const KXC_NODE& prepared = object_->nodes[1];
    EXPECT_STREQ(prepared.name.c_str(), "cube");
    EXPECT_NEAR(prepared.sphereCentre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(prepared.radius, std::sqrt(0.75f), 1e-5f);
    EXPECT_NEAR(prepared.boxSize.z, 1.0f, 1e-5f);
    // The geometry itself is in the bind pose now.
    EXPECT_NEAR(Model(0).mesh.positions[1].x, 6.0f, 1e-5f);
}

}  // namespace
