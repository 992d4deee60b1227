// The material table: one entry per shader, ids, growth and the shading
// values of each model.
#include "layer.h"
#include "shell_test_support.h"

namespace {

using mdt_test::ShellTest;

// Loads a JSON scene, has DtSceneBuild fill the material table, and checks ids, growth and shading
// values against that table. A material's id is its position in the table, so the tests compare
// ids and entries with each other. The table lives from DtSceneBuild to DtSceneFree, and
// references got from Description point into it, so they must not be used after the scene is
// freed.
class MaterialsTest : public ShellTest {
 protected:
  const MtDescription& Description(const char* shader) {
    MtMaterial* m = MtFindMaterial(MtGetTable(), shader);
    EXPECT_NE(m, nullptr) << shader;
    static const MtDescription none;
    return m && m->description ? *m->description : none;
  }
};

TEST_F(MaterialsTest, OneEntryPerShaderInOrderOfFirstUse) {
  Load("materials.json");
  DtSceneBuild();
  MtTable* table = MtGetTable();
  ASSERT_NE(table, nullptr);
  // Eight shapes share seven materials, so ids run from 0 to 6 and -1 is left to mean "no entry".
  EXPECT_EQ(table->materialCount, 7);
  EXPECT_EQ(table->shapeCount, 8);
  EXPECT_EQ(MtGetMaterialID(Node("matte")), 0);
  EXPECT_EQ(MtGetMaterialID(Node("viewport")), 6);
  EXPECT_EQ(MtGetMaterialID(Node("unused")), -1);
  EXPECT_EQ(MtGetMaterialID(MObject()), -1);
  EXPECT_EQ(table->materials[0].shader, Node("matte"));
  EXPECT_EQ(table->materials[0].name, "matte");
  // A shader already in the table changes nothing.
  MtAddMtl(table, Node("matte"));
  EXPECT_EQ(table->materialCount, 7);
  EXPECT_EQ(MtFindMaterial(table, "nothing"), nullptr);
  DtSceneFree();
  // After the free there is no table, and both the id lookup and the name lookup must cope with
  // that.
  EXPECT_EQ(MtGetTable(), nullptr);
  EXPECT_EQ(MtGetMaterialID(Node("matte")), -1);
  EXPECT_EQ(MtFindMaterial(MtGetTable(), "matte"), nullptr);
}

TEST_F(MaterialsTest, SeventeenthMaterialDoublesTheCapacity) {
  std::string nodes;
  for (int i = 0; i < 17; ++i)
    nodes += (i ? "," : "") + std::string("{\"name\": \"m") + std::to_string(i) + "\", \"type\": \"lambert\"}";
  LoadText("{\"nodes\": [" + nodes + "]}");
  DtSceneBuild();
  MtTable* table = MtGetTable();
  ASSERT_NE(table, nullptr);
  // The scene text has shaders but no shapes, so the build adds no material and the growth below
  // starts from zero.
  EXPECT_EQ(table->materialCapacity, 0);
  for (int i = 0; i < 16; ++i) MtAddMtl(table, Node(("m" + std::to_string(i)).c_str()));
  EXPECT_EQ(table->materialCapacity, 16);
  MtAddMtl(table, Node("m16"));
  EXPECT_EQ(table->materialCount, 17);
  EXPECT_EQ(table->materialCapacity, 32);
  ASSERT_EQ(table->materials.size(), 32u);
  // The vector is as long as the capacity, not the count: slots 17 to 31 are blank spares, so
  // loops over materials must stop at materialCount.
  for (int i = 17; i < 32; ++i) {
    EXPECT_TRUE(table->materials[i].name.empty());
    EXPECT_EQ(table->materials[i].description, nullptr);
  }
  EXPECT_EQ(MtGetMaterialID(Node("m16")), 16);
  // An entry added before the growth keeps its place and shader.
  EXPECT_EQ(MtFindMaterial(table, "m3")->shader, Node("m3"));
}

TEST_F(MaterialsTest, LambertValues) {
  Load("materials.json");
  DtSceneBuild();
  const MtDescription& d = Description("matte");
  EXPECT_FLOAT_EQ(d.diffuseCoeff, 0.5f);
  EXPECT_FLOAT_EQ(d.color[1], 0.4f);
  // The stored diffuse colour is already multiplied by the coefficient: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(d.diffuseColor[1], 0.4f * 0.5f);
  EXPECT_EQ(d.diffuseColor[3], 0);
  // Transparency is one number, the mean of the three channels: 1.8 / 3 = 0.6.
  EXPECT_FLOAT_EQ(d.transparency, (0.3f + 0.6f + 0.9f) / 3);
  EXPECT_FLOAT_EQ(d.incandescence[0], 0.1f);
  EXPECT_FLOAT_EQ(d.ambientColor[2], 0.15f);
  EXPECT_EQ(d.shininess, 0);
  EXPECT_EQ(d.specularColor[0], 0);
}

TEST_F(MaterialsTest, ShininessAndSpecularByModel) {
  Load("materials.json");
  DtSceneBuild();
  struct Case {
    const char* shader;
    float shininess;
    float specularRed;
  };
  const Case cases[] = {
      {"shiny", 30, 0.9f}, {"soft", 0.4f, 0.5f}, {"explorer", 0.7f, 0.5f}, {"brushed", 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    const MtDescription& d = Description(c.shader);
    EXPECT_FLOAT_EQ(d.shininess, c.shininess);
    EXPECT_FLOAT_EQ(d.specularColor[0], c.specularRed);
    EXPECT_FLOAT_EQ(d.color[0], 0.5f);
    EXPECT_FLOAT_EQ(d.diffuseCoeff, 0.8f);
  }
}

TEST_F(MaterialsTest, LayeredAndHardwareShadersAreGrey) {
  Load("materials.json");
  DtSceneBuild();
  struct Case {
    const char* shader;
    float coefficient;
  };
  for (const Case& c : {Case{"stack", 0.8f}, Case{"viewport", 0.0f}}) {
    SCOPED_TRACE(c.shader);
    const MtDescription& d = Description(c.shader);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.color[i], 0.5f);
      // The grey is set directly, not computed: "stack" has coefficient 0.8, yet its diffuse
      // colour is 0.5 and not 0.4.
      EXPECT_EQ(d.diffuseColor[i], 0.5f);
      EXPECT_EQ(d.ambientColor[i], 0.5f);
      EXPECT_EQ(d.incandescence[i], 0);
    }
    EXPECT_EQ(d.diffuseCoeff, c.coefficient);
    EXPECT_EQ(d.transparency, 0);
    EXPECT_EQ(d.shininess, 0);
  }
  MtDescription d;
  EXPECT_EQ(MtReadShader(MObject(), &d), nullptr);
}

}  // namespace
