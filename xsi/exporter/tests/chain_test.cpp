// IK chains and instances: node IDs of joints and effectors, the SI-IK
// decision, bone items, effector items and the instance's source model.
#include <cmath>

#include "motion_support.h"
#include "writer/chain_writer.h"
#include "xe/export_options.h"

namespace {

using namespace xsiexp_test;

struct Chain {
  std::vector<int32_t> nodes;
  bool ik = false;
  int32_t type = 0;
};

Chain ChainOf(ZQR_HANDLE root) {
  Chain c;
  ZQR_HANDLE item = Link(&root, ZQM_ITEM);
  c.type = zqGetHandleType(&item);
  ZQR_HANDLE list = Link(&item, ZQM_SICHAIN);
  for (int32_t i = 0, n = zqGetHandleDataCount(&list); i < n; ++i) {
    int32_t id = -99;
    zqGetValueSint32(&list, i, ZQM_NODE, &id);
    c.nodes.push_back(id);
  }
  c.ik = Bool(&item, ZQM_IK);
  return c;
}

TEST_F(ExportRun, ChainElementsAreNamedByTheirNodeIds) {
  struct Case {
    const char* what;
    int flag, limit;
    bool ik;
  };
  const Case cases[] = {
      {"SI-IK allowed", 1, 2, true},
      {"SI-IK off", 0, 2, false},
      {"more bones than the limit", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFile file(ExportFile(XSI_SHARED_FIXTURES "/strip.json", [&](ZQRExportOptions& o) {
      o.nodeIKFlag = c.flag;
      o.nodeIKLimit = c.limit;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE root = NodeOf(file, "chainRoot");
    EXPECT_EQ(Int(&root, ZQM_ID), 1);
    Chain chain = ChainOf(root);
    EXPECT_EQ(chain.type, static_cast<int32_t>(ZQM_SICHAINRT));
    EXPECT_EQ(chain.nodes, (std::vector<int32_t>{2, 3, 4})) << "bone1, bone2 below it, then the effector";
    EXPECT_EQ(chain.ik, c.ik);
    ZQR_HANDLE bone2 = NodeOf(file, "bone2"), eff = NodeOf(file, "eff");
    EXPECT_EQ(Int(&bone2, ZQM_ID), 3);
    ZQR_HANDLE bone = Link(&bone2, ZQM_ITEM), effector = Link(&eff, ZQM_ITEM);
    EXPECT_EQ(zqGetHandleType(&bone), static_cast<int32_t>(ZQM_SIBONE));
    EXPECT_EQ(zqGetHandleType(&effector), static_cast<int32_t>(ZQM_SIEFF));
  }
}

TEST_F(ExportRun, ChainsWithoutEffectorOrBonesAndJointValues) {
  std::string path = Export(R"({"objects": [
    {"name": "three", "type": "root", "children": [{"name": "b1", "type": "bone", "children": [
      {"name": "b2", "type": "bone", "children": [{"name": "b3", "type": "bone"}, {"name": "e", "type": "eff"}]}]}]},
    {"name": "open", "type": "root", "children": [{"name": "o1", "type": "bone",
      "parameters": {"length": 2.5, "prefroty": 90, "prefrotz": -45}}]},
    {"name": "bare", "type": "root", "children": [{"name": "be", "type": "eff"}]},
    {"name": "plane", "type": "root", "children": [{"name": "p1", "type": "bone", "parameters": {"resplane": 1},
      "children": [{"name": "pe", "type": "eff"}]}]}]})",
                            [](ZQRExportOptions& o) {
                              o.nodeIKFlag = 1;
                              o.nodeIKLimit = 2;
                              o.nodeIKCheckMotion = 0;
                            });
  SceneFile file(path);
  ASSERT_EQ(file.result, 0);
  Chain three = ChainOf(NodeOf(file, "three"));
  EXPECT_EQ(three.nodes, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(three.ik) << "three bones, limit 2";
  // No effector: the last element names no node.
  Chain open = ChainOf(NodeOf(file, "open"));
  EXPECT_EQ(open.nodes, (std::vector<int32_t>{1, -1}));
  EXPECT_TRUE(open.ik);
  // No bone: nothing to read the chain's settings from.
  Chain bare = ChainOf(NodeOf(file, "bare"));
  EXPECT_EQ(bare.nodes, (std::vector<int32_t>{1}));
  EXPECT_FALSE(bare.ik);
  EXPECT_FALSE(ChainOf(NodeOf(file, "plane")).ik) << "resolution plane 1";

  ZQR_HANDLE o1 = NodeOf(file, "o1");
  ZQR_HANDLE bone = Link(&o1, ZQM_ITEM);
  EXPECT_EQ(Float(&bone, ZQM_LENGTH), 2.5f);
  std::vector<float> preferred = Float3(&bone, ZQM_PREFERANGLE);
  EXPECT_EQ(preferred[0], 0.0f);
  EXPECT_EQ(preferred[1], 1.5707964f);
  EXPECT_FLOAT_EQ(preferred[2], static_cast<float>(-M_PI / 4));
}

TEST_F(ExportRun, AnUnanimatedEffectorBelowAJointTurnsSiIkOff) {
  const char* rig = R"({"frames": {"start": 1, "end": 3}, "objects": [
    {"name": "r", "type": "root", "children": [{"name": "b", "type": "bone", "children": [
      {"name": "e", "type": "eff", "parameters": {"posx": %s}}]}]}]})";
  char still[512], moving[512];
  std::snprintf(still, sizeof still, rig, "1");
  std::snprintf(moving, sizeof moving, rig, R"({"keys": [[1, 0], [3, 1]]})");
  auto options = [](ZQRExportOptions& o) {
    o.nodeIKFlag = 1;
    o.nodeIKCheckMotion = 1;
  };
  SceneFile a(Export(still, options));
  EXPECT_FALSE(ChainOf(NodeOf(a, "r")).ik);
  SceneFile b(Export(moving, options));
  EXPECT_TRUE(ChainOf(NodeOf(b, "r")).ik);
}

TEST_F(ExportRun, AnInstanceNamesTheModelOfItsGroup) {
  SceneFile file(Export(R"({"objects": [
    {"name": "Source", "type": "#model", "children": [{"name": "part", "type": "null"}]},
    {"name": "copy", "type": "#model"}],
    "groups": [{"name": "InstanceGroup", "parent": "Source", "members": ["copy"]}]})"));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE copy = NodeOf(file, "copy");
  ZQR_HANDLE item = Link(&copy, ZQM_ITEM);
  EXPECT_EQ(zqGetHandleType(&item), static_cast<int32_t>(ZQM_INSTMDL));
  EXPECT_EQ(String(&item, ZQM_SOURCENODENAME), "Source");
}

TEST_F(HostTest, AnInstanceWithoutItsGroupWritesNoSourceName) {
  LoadText(R"({"objects": [{"name": "lonely", "type": "#model"}],
    "groups": [{"name": "Others", "members": ["lonely"]}]})");
  zqSysInitSystem();
  {
    XSI::CRef ref;
    ref.Set(L"lonely");
    XSItoZQR::Instance instance(ref);
    instance.Output();
    char name[64] = "unset";
    zqGetString2(instance.GetHandle(), 0, ZQM_SOURCENODENAME, name, sizeof name);
    EXPECT_STREQ(name, "");
  }
  zqSysExitSystem();
}

}  // namespace
