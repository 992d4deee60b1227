// Material name tags from shader and file texture attributes, glossiness
// and the readers whose values go to clusters and textures.
#include "material_attrs.h"

#include <maya/global.h>
#include <maya/host.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts from an empty scene and leaves one behind, so a node named "s" or "f" in one
// test can't be found by the next.
class MaterialAttrs : public ::testing::Test {
 protected:
  void SetUp() override { kxmaya::ResetScene(); }
  void TearDown() override { kxmaya::ResetScene(); }
  // Wraps the two JSON arrays into one scene document. It returns void because ASSERT_TRUE can
  // only be used in a function without a return value; a failed load ends Load itself, not the
  // test that called it.
  void Load(const std::string& nodes, const std::string& connections = "[]") {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"nodes": )" + nodes + R"(, "connections": )" + connections + "}",
                                        MAYA_EXPORT_FIXTURES, &error))
        << error;
  }
  // A name that isn't in the scene gives a null MObject, since the node is only filled when the
  // selection list accepts the name.
  static MObject Node(const char* name) {
    MSelectionList list;
    MObject node;
    if (list.add(name)) list.getDependNode(0, node);
    return node;
  }
  // The name the material part gives a shader of the attributes.
  std::string Tagged(const std::string& name, const std::string& attributes) {
    // One test calls Tagged several times, and each call creates a lambert "s" again, so the
    // previous one has to go first.
    kxmaya::ResetScene();
    Load(R"([{"name": "s", "type": "lambert", "attributes": )" + attributes + "}]");
    MthMaterialAttributes record;
    mthGetMaterialNameAttributes(name.c_str(), Node("s"), &record);
    return record.taggedName;
  }
};

// Builds the expected name with the encoder itself: a record set to its defaults, then only the
// fields the case changes. It suits cases that are about which fields get read, not how the tag is
// spelled. The setter is a plain function pointer, so the lambdas passed in can't capture.
std::string Expected(const char* name, void (*set)(KXMaterialNameAttr*)) {
  KXMaterialNameAttr attr;
  kxInitMaterialNameAttr(&attr);
  set(&attr);
  char buffer[2048] = {};
  std::snprintf(buffer, sizeof buffer, "%s", name);
  kxEncodeMaterialNameAttr(buffer, sizeof buffer, &attr);
  return buffer;
}

TEST_F(MaterialAttrs, MaterialTags) {
  struct Case {
    const char* name;
    const char* attributes;
    std::string tagged;
  };
  // The first rows spell their tags out and so pin the encoding too. An attribute set to 0 isn't
  // the same as a missing one: kxQVAlphaTest at 0 adds Atf, while no attributes add nothing.
  const Case cases[] = {
      {"mat", "{}", "mat"},
      {"mat", R"({"kxIgnoreLight": {"type": "int", "value": 1}})", "mat__KqNl"},
      {"mat", R"({"kxSortKey": {"type": "int", "value": 50}})", "mat__KqSk50"},
      {"mat", R"({"kxQVAlphaTest": {"type": "int", "value": 0}})", "mat__KqAtf"},
      {"mat__KqNl", "{}", "mat"},  // the old tag goes
      // Blending off: the equation is not read, whatever it holds.
      {"mat", R"({"kxQVBlendFlag": {"type": "int", "value": 0}, "kxQVBlendEquation": {"type": "int", "value": 7}})",
       Expected("mat", [](KXMaterialNameAttr* a) { a->material.blendFlag = 0; })},
      {"mat", R"({"kxUserData": "0x10", "kxDoubleSidePolygon": {"type": "int", "value": 2}})",
       Expected("mat", [](KXMaterialNameAttr* a) {
         // The user data is text in the scene, and "0x10" has to be read as hexadecimal, giving 16
         // and not 10 or 0.
         a->material.userData = 16;
         a->material.doubleSide2 = 1;
       })},
  };
  for (const Case& c : cases) EXPECT_EQ(Tagged(c.name, c.attributes), c.tagged) << c.attributes;
  // A long name is kept whole before its tag.
  std::string longName(1500, 'm');
  // The result is 1506 characters, 1500 of the name and 6 of the tag, so a short fixed buffer on
  // the way would show up here.
  EXPECT_EQ(Tagged(longName, R"({"kxIgnoreLight": {"type": "int", "value": 1}})"), longName + "__KqNl");
}

TEST_F(MaterialAttrs, TextureTagsStopAtTheEighthTexture) {
  Load(R"([{"name": "s", "type": "lambert"},
           {"name": "f", "type": "file", "attributes": {"kxReverseXAxis": {"type": "int", "value": 1}}}])");
  MthMaterialAttributes record;
  mthGetMaterialNameAttributes("mat", Node("s"), &record);
  // The index counts from 0 but the tag counts from 1: texture 0 is written as T1.
  mthGetTextureNameAttributes(&record, 0, Node("f"));
  EXPECT_EQ(record.taggedName, "mat__Kq_T1Rvx");
  // Index 8 goes to the same record, so the name must stay exactly as texture 0 left it.
  mthGetTextureNameAttributes(&record, 8, Node("f"));
  EXPECT_EQ(record.taggedName, "mat__Kq_T1Rvx") << "a ninth texture adds no part";
}

TEST_F(MaterialAttrs, GlossinessBorderColourAndReaders) {
  Load(R"([{"name": "shiny", "type": "phong", "attributes": {"cosinePower": {"type": "float", "value": 16}}},
           {"name": "mapped", "type": "blinn", "attributes": {"cosinePower": {"type": "float", "value": 0}}},
           {"name": "own", "type": "lambert", "attributes": {"kxSpecularGlossiness": 0.3, "kxVertexColor": {"type": "int", "value": 2}}},
           {"name": "gloss", "type": "file", "attributes": {"outAlpha": {"type": "float", "value": 0}}},
           {"name": "user", "type": "file", "attributes": {"kxQVUserMap": {"type": "int", "value": 2},
              "kxQVEnviromentMap": true, "kxQVEnviromentMapType": {"type": "int", "value": 1}}},
           {"name": "sphere", "type": "file", "attributes": {"kxQVEnviromentMap": true}}])",
       R"([["gloss.outAlpha", "mapped.cosinePower"]])");
  struct Case {
    const char* shader;
    float glossiness;
  };
  // The three shaders take different ways to a value: "shiny" gets 0.2 from its cosinePower of 16,
  // "mapped" has a texture connected to cosinePower and gets 0.6 although the plug holds 0, and
  // "own" has its 0.3 taken from kxSpecularGlossiness as it stands.
  for (const Case& c : {Case{"shiny", 0.2f}, Case{"mapped", 0.6f}, Case{"own", 0.3f}}) {
    MthMaterialAttributes record;
    mthGetMaterialNameAttributes("m", Node(c.shader), &record);
    EXPECT_NEAR(record.specularGlossiness, c.glossiness, 1e-6) << c.shader;
  }
  const float border[4] = {1, 0.5f, 0, 1};
  // The first component lands in the top byte and the fourth in the lowest. 0.5 becomes 0x7F
  // because 127.5 is cut off, not rounded up.
  EXPECT_EQ(mthPackBorderColor(border), 0xFF7F00FFu);
  const float outside[4] = {1.5f, -0.2f, 0.5f, 2};
  EXPECT_EQ(mthPackBorderColor(outside), 0xFF007FFFu) << "held to 0..1";
  EXPECT_EQ(mthGetUserMapType(Node("user")), 71);
  EXPECT_EQ(mthGetUserMapType(Node("gloss")), 0);
  // With the map switched on, the kind is one more than the type: type 1 gives 2 and a missing
  // type gives 1. That leaves 0 for a texture without the map.
  EXPECT_EQ(mthGetEnvironmentMapKind(Node("user")), 2);
  EXPECT_EQ(mthGetEnvironmentMapKind(Node("sphere")), 1) << "a missing type reads 0";
  EXPECT_EQ(mthGetEnvironmentMapKind(Node("gloss")), 0);
  EXPECT_EQ(mthGetVertexColorAttr(Node("own")), 2);
  EXPECT_EQ(mthGetVertexColor2Attr(Node("own")), 0);
}

}  // namespace
