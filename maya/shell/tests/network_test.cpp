// Shader-network queries over a fixture of shaders, file, layered,
// condition, bump and environment textures, and UV set links.
#include "shell_test_support.h"

#include <mth_shading.h>

#include <maya/mesh.h>

namespace {

using mdt_test::ShellTest;

class NetworkTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Load("network.json");
  }
  static std::vector<std::string> Names(const MObjectArray& nodes) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < nodes.length(); ++i) out.push_back(mthGetNodeName(nodes[i]).str());
    return out;
  }
};

TEST_F(NetworkTest, TextureKindsOnMaterialAttributes) {
  struct Case {
    const char* material;
    const char* attribute;
    int kind;
    const char* texture;
  };
  const Case cases[] = {
      {"shiny", "color", kMthFileTexture, "wood"},
      {"shiny", "ambientColor", kMthNoTexture, ""},
      {"matte", "color", kMthEnvCube, "sky"},
      // A lambert has no cosine power: its connection is not even looked at.
      {"matte", "cosinePower", kMthNoTexture, ""},
      {"chooser", "color", kMthCondition, "pick"},
      {"stacked", "color", kMthLayeredTexture, "layers"},
      {"bumpy", "normalCamera", kMthFileTexture, "height"},
      {"hlsl", "color", kMthNoTexture, ""},
      {"hlsl", "normalCamera", kMthNoTexture, ""},
      {"cgfx", "color", kMthNoTexture, ""},
      {"shiny", "noSuchAttribute", kMthNoTexture, ""},
  };
  for (const Case& c : cases) {
    MObject texture = Node("wood");
    EXPECT_EQ(mthGetAttrTexture(c.attribute, Node(c.material), texture), c.kind) << c.material << "." << c.attribute;
    EXPECT_EQ(mthGetNodeName(texture).str(), c.texture) << c.material << "." << c.attribute;
  }
}

TEST_F(NetworkTest, LayeredTextureInputs) {
  MthLayerInputs inputs;
  mthGetLayeredTextureInputs(Node("layers"), inputs);
  // Multiply and Lighten, then the nested layer's Add; the colour-only
  // input has no file and no entry.
  EXPECT_EQ(inputs.blendModes.items(), (std::vector<int>{7, 10, 4}));
  EXPECT_EQ(inputs.alphas.items(), (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(inputs.visible.items(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(inputs.alphaAnimated.items(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(inputs.alphaDriven.items(), (std::vector<int>{0, 0, 1}));
  ASSERT_EQ(inputs.alphaCurves.length(), 3u);
  EXPECT_TRUE(inputs.alphaCurves[0].isNull());
  EXPECT_EQ(inputs.alphaCurves[1], Node("fade"));
  MObjectArray files;
  files.append(Node("wood"));
  mthGetLayeredFileTextures(Node("layers"), files);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"wood", "layerA", "layerB", "layerC"}));
  float colour[3] = {-1, -1, -1};
  EXPECT_TRUE(mthGetLayeredInputColor(Node("layers"), colour));
  EXPECT_FLOAT_EQ(colour[0], 0.3f);
  EXPECT_FLOAT_EQ(colour[2], 0.9f);
}

TEST_F(NetworkTest, ConditionSidesAndColours) {
  int trueKind = -1, falseKind = -1;
  MObject trueTexture = Node("wood"), falseTexture = Node("wood");
  mthGetConditionTextures(Node("pick"), trueKind, trueTexture, falseKind, falseTexture);
  EXPECT_EQ(trueKind, kMthFileTexture);
  EXPECT_EQ(trueTexture, Node("truth"));
  EXPECT_EQ(falseKind, kMthLayeredTexture);
  EXPECT_EQ(falseTexture, Node("layers"));
  const float expected[] = {0.4f, 0.5f, 0.6f, 0.1f, 0.2f, 0.3f, 0};
  for (int component = 0; component < 7; ++component)
    EXPECT_FLOAT_EQ(mthGetConditionColor(component, Node("pick")), expected[component]) << component;
  EXPECT_EQ(mthGetConditionColor(0, Node("wood")), 0);
}

TEST_F(NetworkTest, ShaderChannels) {
  struct Case {
    int code;
    float value;
  };
  const Case cases[] = {{10, 0.1f}, {12, 0.3f}, {13, 0},     {14, 0.25f}, {15, 0.125f}, {16, 0.5f}, {17, 0.4f},
                        {19, 0.6f}, {20, 0.7f}, {22, 0.9f}, {23, 0.5f},  {24, 0.01f},  {26, 0.03f}, {27, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(mthGetShaderChannel(c.code, Node("shiny")), c.value) << c.code;
}

TEST_F(NetworkTest, FileTextureValues) {
  float gain[4], offset[4];
  mthGetColorGain(Node("info"), gain);
  EXPECT_FLOAT_EQ(gain[0], 0.9f);
  EXPECT_FLOAT_EQ(gain[3], 0.6f);
  mthGetColorOffset(Node("info"), offset);
  EXPECT_FLOAT_EQ(offset[2], 0.3f);
  EXPECT_EQ(offset[3], 1.0f);
  // A file node that sets none has Maya's gain 1 and offset 0; a node
  // without the attributes reads 0 for either.
  mthGetColorGain(Node("wood"), gain);
  EXPECT_EQ(gain[1], 1);
  EXPECT_EQ(gain[3], 1);
  mthGetColorOffset(Node("wood"), offset);
  EXPECT_EQ(offset[0], 0);
  EXPECT_EQ(offset[3], 1.0f);
  mthGetColorGain(Node("matte"), gain);
  EXPECT_EQ(gain[1], 0);

  MthTextureFileInfo info;
  mthGetFileTextureInfo(Node("info"), info);
  EXPECT_FLOAT_EQ(info.coverage[1], 0.75f);
  EXPECT_FLOAT_EQ(info.translateFrame[0], 0.1f);
  EXPECT_FLOAT_EQ(info.rotateFrame, 0.3f);
  EXPECT_TRUE(info.mirrorU);
  EXPECT_TRUE(info.stagger);
  EXPECT_FALSE(info.wrapV);
  EXPECT_FLOAT_EQ(info.repeatU.value, 2);
  EXPECT_FLOAT_EQ(info.offsetV.value, 0.5f);
  EXPECT_FLOAT_EQ(info.noiseUV[1], 0.02f);
  EXPECT_EQ(info.outSizeX, 64);
  EXPECT_EQ(info.outSizeY, 32);
  EXPECT_TRUE(info.repeatU.animated);
  EXPECT_EQ(info.repeatU.curve, Node("slide"));
  EXPECT_FALSE(info.offsetU.animated);
  EXPECT_TRUE(info.offsetU.curve.isNull());

  // Without a placement the animated flags and curves stay as they were;
  // so do fields whose attributes the node lacks.
  MthTextureFileInfo kept;
  kept.offsetU.animated = true;
  kept.offsetU.curve = Node("fade");
  kept.coverage[0] = 7;
  mthGetFileTextureInfo(Node("wood"), kept);
  EXPECT_TRUE(kept.offsetU.animated);
  EXPECT_EQ(kept.offsetU.curve, Node("fade"));
  EXPECT_EQ(kept.coverage[0], 1) << "Maya's default coverage";
  kept.coverage[0] = 7;
  mthGetFileTextureInfo(Node("matte"), kept);
  EXPECT_EQ(kept.coverage[0], 7);
}

TEST_F(NetworkTest, UVSetLinksAndShaderLists) {
  DtShapeTableBuild();
  int shape = IndexOf("|o|oShape");
  ASSERT_GE(shape, 0);
  // "height" reads the second set; "wood" none; both read as 0 but the first.
  EXPECT_EQ(mthGetUVSetTextures(shape, "height"), 1);
  EXPECT_EQ(mthGetUVSetTextures(shape, "wood"), 0);
  EXPECT_EQ(mthGetUVSetTextures(shape + 100, "height"), 0);
  MFnMesh mesh(Node("oShape"));
  EXPECT_TRUE(mthIsBumpOnUVSet(mesh, "second", Node("bumpy")));
  EXPECT_FALSE(mthIsBumpOnUVSet(mesh, "map1", Node("bumpy")));
  EXPECT_FALSE(mthIsBumpOnUVSet(mesh, "second", Node("shiny")));

  MStringArray names;
  EXPECT_TRUE(mthGetMaterialUVSets(Node("bumpySG"), names, "map1", MFnDependencyNode(Node("oShape"))));
  EXPECT_EQ(names.items(), (std::vector<MString>{"second"}));
  names.clear();
  // A file without placement reads the default set.
  EXPECT_TRUE(mthGetMaterialUVSets(Node("shinySG"), names, "map1", MFnDependencyNode(Node("oShape"))));
  EXPECT_EQ(names.items(), (std::vector<MString>{"map1"}));

  names.clear();
  // A layered input's file placed through the mesh's chooser reads the
  // chooser's names, as the other roads do.
  EXPECT_TRUE(mthGetMaterialUVSets(Node("decaledSG"), names, "map1", MFnDependencyNode(Node("oShape"))));
  EXPECT_EQ(names.items(), (std::vector<MString>{"second"}));

  MObjectArray shaders;
  mthAddShadingGroupShader(Node("shinySG"), shaders);
  mthAddShadingGroupShader(Node("shinySG"), shaders);
  EXPECT_EQ(Names(shaders), (std::vector<std::string>{"shiny"}));
  // Every lambert-family shader, lambert1 that every scene has among them,
  // and both hardware shaders.
  EXPECT_EQ(mthCountMaterials(), 9);
}

TEST_F(NetworkTest, SmallHelpers) {
  EXPECT_EQ(mthGetNodeName(MObject()).str(), "");
  MStringArray list;
  EXPECT_EQ(mthAppendUniqueString("a", list), 1);
  EXPECT_EQ(mthAppendUniqueString("A", list), 1);
  EXPECT_EQ(mthAppendUniqueString("a", list), 0);
  EXPECT_EQ(list.length(), 2u);
}

}  // namespace
