// The builder on shader nodes of the host: int, bool, enum, float and text
// plugs, text numbers, the Phong glossiness and a file texture on the
// cosine power.
#include <mth_material_attr.h>

#include <maya/global.h>
#include <maya/host.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kScene = R"({
  "nodes": [
    {"name": "shiny", "type": "phong", "attributes": {
      "kxIgnoreLight": 1, "kxDisableFogging": true, "kxAlphaFlag": {"type": "enum", "value": 2},
      "kxUserData": "0x10", "kxPSPBlendColorA1": "0XFF",
      "kxXBLODBias1": {"type": "float", "value": 1.0}, "kxShaderFXName": "water.fx",
      "kxDoubleSidePolygon": {"type": "int", "value": 2}}},
    {"name": "flat", "type": "phong", "attributes": {"cosinePower": {"type": "float", "value": 4}}},
    {"name": "matte", "type": "lambert", "attributes": {"kxSpecularGlossiness": {"type": "float", "value": 0.3}}},
    {"name": "soft", "type": "blinn", "attributes": {"kxSpecularGlossiness": {"type": "float", "value": 0.4}}},
    {"name": "gloss", "type": "file", "attributes": {"outAlpha": {"type": "float", "value": 0}}},
    {"name": "mapped", "type": "phong"}
  ],
  "connections": [["gloss.outAlpha", "mapped.cosinePower"]]
})";

class HostSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxmaya::ResetScene();
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(kScene, ".", &error)) << error;
  }
  void TearDown() override { kxmaya::ResetScene(); }
  static MObject Node(const char* name) {
    MSelectionList list;
    MObject node;
    if (list.add(name)) list.getDependNode(0, node);
    return node;
  }
  static MaterialNameAttrBlock Build(const char* shader, unsigned char backPair = 0) {
    MaterialNameAttrBlock block;
    mthBuildMaterialNameAttr(shader, Node(shader), block, backPair);
    return block;
  }
};

TEST_F(HostSourceTest, ReadsIntFloatAndTextPlugs) {
  const MaterialNameAttrBlock block = Build("shiny");
  EXPECT_EQ(block.name,
            "shiny__KsD2NlNfAtrX0x00000010__KgD2NlNfAtrX0x00000010__KxD2NlNfAtrX0x00000010_T1Lb0x3f800000"
            "__KqD2NlNfAtrX0x00000010__KuD2NlNfAtrX0x00000010Bxa0x0000ff");
  EXPECT_EQ(block.shaderFxName, "water.fx");
  EXPECT_NEAR(block.glossiness, 0.2322f, 5e-5);  // the default cosine power 20
  EXPECT_EQ(Build("shiny", 1).name.find("D2"), std::string::npos);
}

TEST_F(HostSourceTest, Glossiness) {
  EXPECT_NEAR(Build("flat").glossiness, 0.0f, 1e-6);
  EXPECT_EQ(Build("matte").glossiness, 0.3f);
  EXPECT_EQ(Build("soft").glossiness, 0.4f);
  EXPECT_EQ(Build("mapped").glossiness, 0.6f);
  EXPECT_EQ(Build("mapped").name, "mapped");
}

}  // namespace
