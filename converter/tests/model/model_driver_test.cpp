#include <string>
#include <vector>

#include "model/zqc_model.h"
#include "nodes/zqc_node.h"
#include "driver/zqc_stages.h"
#include "support/zqc_test_support.h"

namespace {

class ModelDriver : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        options_.assignMatrixPalette = 1;
    }
    int32_t AddNode(const char* name, uint32_t flags = 0) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        n->flags = flags;
        return object_->nodes.count - 1;
    }
    KXC_MESH* AddMeshset(int32_t vertices) {
        auto* mesh = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        zqcInitMesh(mesh);
        mesh->polygonVertices.items = static_cast<KXC_POLYVERTEX*>(ZQC_MALLOC(sizeof(KXC_POLYVERTEX) * size_t(vertices)));
        mesh->polygonVertices.count = mesh->polygonVertices.capacity = vertices;
        zqcAppendMesh(&object_->meshes, mesh);
        return mesh;
    }
    void AddInstance(int32_t instance, int32_t source) { *zqcGrowArray(&object_->instances) = {instance, source}; }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

TEST_F(ModelDriver, MeshsetVertexLimitIsInclusive) {
    AddMeshset(10);
    AddMeshset(ZQC_MAX_MESHSET_VERTICES);
    EXPECT_EQ(zqcCheckMeshsetVertexCounts(object_, &options_), 0);
    AddNode("root");
    KXC_MESH* big = AddMeshset(ZQC_MAX_MESHSET_VERTICES + 1);
    big->nodeIndex = AddNode("arm");
    zqcSetText(&big->name, "mesh_arm");
    EXPECT_EQ(zqcCheckMeshsetVertexCounts(object_, &options_), 100);
    // The fixed text first, then which meshset it is.
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                {100, "Too many vertices in Meshset."},
                                {100, "Meshset mesh_arm has 65537 vertices (at most 65536). object name : obj, "
                                      "node name : arm"}}));
}

TEST_F(ModelDriver, StripRestartTakesTheLastVertexOfAMeshset) {
    options_.useNvTriStirp = options_.nvEnableRestart = 1;
    options_.nvRestartIndex = 65535;
    AddMeshset(65535);
    EXPECT_EQ(zqcCheckMeshsetVertexCounts(object_, &options_), 0);
    KXC_MESH* full = AddMeshset(65536);
    zqcSetText(&full->name, "mesh_grid");
    EXPECT_EQ(zqcCheckMeshsetVertexCounts(object_, &options_), 100);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                {100, "Too many vertices in Meshset."},
                                {100, "Meshset mesh_grid has 65536 vertices (at most 65535: vertex 65535 is the strip "
                                      "restart index). object name : obj, node name : "}}));
}

TEST_F(ModelDriver, NeededNodesGetMatrixIndicesInNodeOrder) {
    AddNode("root");
    const int32_t body = AddNode("body", ZQC_NODE_RIGID_MESH);
    const int32_t bone = AddNode("bone", ZQC_NODE_BONE);
    const int32_t inst = AddNode("inst");
    KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
    zqcInitMeshModel(model);
    model->nodeIndex = body;
    *zqcGrowArray(&model->mesh.weights) = {bone, 1.0f};
    for (int32_t weighted : {0, 1}) {
        KXC_POLYVERTEX* v = zqcGrowArray(&model->mesh.polygonVertices);
        *v = {};
        v->weightCount = weighted;
    }
    AddInstance(inst, body);

    struct Case {
        int32_t palette;
        std::vector<int32_t> indices;
    } cases[] = {{1, {-1, 0, 1, 2}}, {2, {-1, 0, 1, 2}}, {0, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        options_.assignMatrixPalette = c.palette;
        ASSERT_EQ(zqcCheckInstances(object_, &options_), 0);
        ASSERT_EQ(zqcNumberMatrixNodes(object_), 0);
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < object_->nodes.count; ++i) indices.push_back(object_->nodes[i].matrixIndex);
        EXPECT_EQ(indices, c.indices) << c.palette;
        EXPECT_EQ(object_->matrixCount, static_cast<int32_t>(c.indices.size()) - (c.palette ? 1 : 0));
    }
    EXPECT_TRUE(Rec().warnings.empty());
}

TEST_F(ModelDriver, InstanceWarningsNameBothNodes) {
    const int32_t meshInst = AddNode("meshInst", ZQC_NODE_RIGID_MESH | ZQC_NODE_BONE);
    const int32_t env = AddNode("env", ZQC_NODE_ENVELOPE_MESH | ZQC_NODE_BONE);
    const int32_t empty = AddNode("empty");
    const int32_t plain = AddNode("plain");
    AddInstance(meshInst, env);
    AddInstance(plain, empty);
    ASSERT_EQ(zqcCheckInstances(object_, &options_), 0);
    EXPECT_EQ(Rec().warnings,
              (std::vector<std::string>{
                  "The instance node is a mesh model.[Node \"meshInst\"]",
                  "The instance node is a mesh bone.[Node \"meshInst\"]",
                  "The instance source node is an envelope model.[Node \"meshInst\", Src Node \"env\"]",
                  "The instance source node is an envelope bone.[Node \"meshInst\", Src Node \"env\"]",
                  "The instance source node is not a mesh model.[Node \"plain\", Src Node \"empty\"]",
              }));
    // Warned instances still need their matrix.
    EXPECT_TRUE(object_->nodes[meshInst].flags & ZQC_NODE_NEEDED);
    EXPECT_TRUE(object_->nodes[plain].flags & ZQC_NODE_NEEDED);
    EXPECT_FALSE(object_->nodes[empty].flags & ZQC_NODE_NEEDED);
}

TEST_F(ModelDriver, InstancesAreCountedPerSourceAndRigidSubobject) {
    const int32_t a = AddNode("a", ZQC_NODE_RIGID_MESH);
    const int32_t b = AddNode("b", ZQC_NODE_RIGID_MESH);
    const int32_t c = AddNode("c");
    for (int32_t s : {b, a, b, c, b}) AddInstance(c, s);
    // A rigid subobject with groups on a and b; a skinned one on b.
    for (uint32_t key : {0x101u, 0x202u}) {
        auto* sub = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
        zqcInitSubObject(sub);
        sub->key = key;
        for (int32_t node : key == 0x101u ? std::vector<int32_t>{a, b, c} : std::vector<int32_t>{b}) {
            auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
            zqcInitTriangleGroup(g);
            g->nodeIndex = node;
            zqcAppendTriGroup(&sub->groups, g);
        }
        zqcAppendSubObject(&object_->subObjects, sub);
    }
    ASSERT_EQ(zqcSortInstances(object_), 0);
    for (int32_t i = 1; i < object_->instances.count; ++i)
        EXPECT_LE(object_->instances[i - 1].second, object_->instances[i].second);
    ASSERT_EQ(zqcCountInstances(object_), 0);
    EXPECT_EQ(object_->nodes[a].instanceCount, 1);
    EXPECT_EQ(object_->nodes[b].instanceCount, 3);
    EXPECT_EQ(object_->nodes[c].instanceCount, 1);
    // c holds no rigid mesh, so its instance does not count.
    EXPECT_EQ(object_->subObjects.head->instanceCount, 4);
    EXPECT_EQ(object_->subObjects.tail->instanceCount, 0);
}

TEST_F(ModelDriver, PreparingWithoutObjectOutputKeepsOnlyTheTreeSteps) {
    const int32_t root = AddNode("root");
    const int32_t child = AddNode("child");
    object_->nodes[root].firstChild = child;
    object_->nodes[child].parent = root;
    for (int32_t nameList : {0, 1}) {
        object_->maxNodeDepth = -5;
        object_->nodes[child].runtimeFlags = 0xdead;
        options_.outputObject = 0;
        options_.outputNodeNameList = nameList;
        ASSERT_EQ(zqcPrepareObject(object_, &options_), 0);
        EXPECT_EQ(object_->nodes.count, 2);
        for (int32_t i = 0; i < object_->nodes.count; ++i) EXPECT_EQ(object_->nodes[i].runtimeFlags, 0u);
        if (nameList) EXPECT_GE(object_->maxNodeDepth, 1);
        else EXPECT_EQ(object_->maxNodeDepth, -5);
    }
}

}  // namespace
