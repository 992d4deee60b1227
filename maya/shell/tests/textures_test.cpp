// The texture list filled by the scene build: colour and channel textures
// with placement restore on (nothing baked) and off (baked through the
// host, placement reset for the bake and written back exactly), bake sizes
// and the clean-up of temporary nodes and files.
#include "image_support.h"
#include "layer.h"

#include <algorithm>
#include <cstring>

namespace {

using mdt_test::ImageTest;
using mdt_test::Solid;

// Runs with ambient textures and placement restore on unless a test changes them. The images have
// known sizes and pixels, so both recorded sizes and baked bytes can be checked against them.
class TexturesTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    DtExtSetAmbientTextures(1);
    DtExtSetPlacementRestore(1);
    // Colour encodes position: pixel (1, 1) is 60, 200, 30. The bake test relies on this to see
    // that the pixels arrive in the right place.
    mdt_test::WritePng(File("wood.png"), 4, 2, [](int x, int y) { return Solid(x * 60, y * 200, 30); });
    mdt_test::WritePng(File("gloss.png"), 2, 2, [](int, int) { return Solid(10, 20, 30); });
    mdt_test::WritePng(File("height.png"), 8, 4, [](int, int) { return Solid(128, 128, 128); });
    // White on the left half and black on the right, so a transparency taken from it gives two
    // distinct alpha values.
    mdt_test::WritePng(File("mask.png"), 4, 2, [](int x, int) { return x < 2 ? Solid(255, 255, 255) : Solid(0, 0, 0); });
  }
  void TearDown() override {
    // The switches are global and outlive the test, so they go back to 0 here for the tests that
    // follow.
    DtExtSetAmbientTextures(0);
    DtExtSetPlacementRestore(0);
    ImageTest::TearDown();
  }
  // A missing material is recorded as a failure, and an empty static one is returned, so the
  // caller's checks go on without a null reference.
  static const MtMaterial& Material(const char* name) {
    const MtMaterial* m = MtFindMaterial(MtGetTable(), name);
    static const MtMaterial none;
    EXPECT_NE(m, nullptr) << name;
    return m ? *m : none;
  }
  static const MtTexture& Texture(const char* name) {
    const MtTexture* t = MtFindTexture(MtGetTable(), name);
    static const MtTexture none;
    EXPECT_NE(t, nullptr) << name;
    return t ? *t : none;
  }
  // Reads the buffer as a zero-terminated string, so it suits the marker text stored when nothing
  // is baked. Real pixel data need not contain a terminator.
  static std::string Text(const std::vector<unsigned char>& pixels) {
    return pixels.empty() ? "" : std::string(reinterpret_cast<const char*>(pixels.data()));
  }
  // "(none)" keeps a channel without a texture distinct from one whose texture name is empty.
  static std::string Slot(const char* material, MtChannel channel) {
    return Material(material).channelTextures[channel].value_or("(none)");
  }
  // Where the first command starting with `prefix` is in the log; -1 for none.
  static long Find(const std::vector<std::string>& log, const std::string& prefix, long from = 0) {
    // rfind with position 0 can match at the start alone, which makes this a prefix test. The
    // first hit at or after `from` is returned, so a search for the next one starts at the last
    // hit plus 1.
    for (size_t i = static_cast<size_t>(from); i < log.size(); ++i)
      if (log[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
  }
};

TEST_F(TexturesTest, RestoreOnRecordsEachTextureOnceWithoutBakingAndLeavesTheSceneAsItWas) {
  LoadHere("textures.json");
  // Taken before the build, to be compared with the scene after the build and the free.
  nlohmann::json before = Scene();
  DtSceneBuild();
  const MtTexture& wood = Texture("wood");
  EXPECT_EQ(wood.fileName, File("wood.png"));
  EXPECT_EQ(wood.isFile, 1);
  EXPECT_EQ(wood.placementNode.value_or(""), "woodPlace");
  // With restore on, the pixel buffer holds this marker word instead of an image, while width and
  // height are still those of the file.
  EXPECT_EQ(Text(wood.pixels), "originalFile");
  EXPECT_EQ(wood.width, 4);
  EXPECT_EQ(wood.height, 2);
  // One file node on two shaders: one entry, named in both.
  const MtTable* table = MtGetTable();
  // Counts within textureCount, the number of entries in use, rather than over the whole vector.
  EXPECT_EQ(std::count_if(table->textures.begin(), table->textures.begin() + table->textureCount,
                          [](const MtTexture& t) { return t.name == "wood"; }),
            1);
  for (const char* shader : {"matte", "shiny"}) {
    EXPECT_EQ(Material(shader).colorTexture.value_or(""), "wood") << shader;
    EXPECT_EQ(Material(shader).colorTextureFile.value_or(""), File("wood.png")) << shader;
  }
  // A layered shader is its own colour texture and has no channel textures.
  EXPECT_EQ(Material("stack").colorTexture.value_or(""), "stack");
  EXPECT_EQ(Texture("stack").isFile, 0);
  EXPECT_EQ(Texture("stack").fileName, "");
  for (int c = 0; c < kMtChannelCount; ++c) EXPECT_FALSE(Material("stack").channelTextures[c]) << c;
  // A bump through bump2d is recorded as the bump node with the file's name.
  EXPECT_EQ(Slot("bumpy", kMtBump), "bumper");
  EXPECT_EQ(Texture("bumper").fileName, File("height.png"));
  EXPECT_EQ(Texture("bumper").isFile, 1);
  EXPECT_EQ(Texture("bumper").width, 8);
  // A projection of a file records the file.
  EXPECT_EQ(Material("projected").colorTexture.value_or(""), "slide");
  EXPECT_EQ(Texture("slide").fileName, File("gloss.png"));
  // A textured transparency alone makes no colour texture.
  EXPECT_FALSE(Material("ghost").colorTexture);
  struct Case {
    const char* material;
    MtChannel channel;
    const char* texture;
  };
  // Shininess on phong only; specular, reflectivity and reflected on all but lambert.
  const Case cases[] = {
      {"shiny", kMtShininess, "phongGloss"},  {"shiny", kMtSpecular, "phongSpec"},
      {"soft", kMtShininess, "(none)"},       {"soft", kMtReflectivity, "blinnRefl"},
      {"soft", kMtReflected, "blinnEnv"},     {"soft", kMtAmbient, "blinnAmbient"},
      {"matte", kMtShininess, "(none)"},      {"matte", kMtSpecular, "(none)"},
      {"matte", kMtReflectivity, "(none)"},   {"matte", kMtReflected, "(none)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Slot(c.material, c.channel), c.texture) << c.material << " " << c.channel;
  EXPECT_EQ(MtFindTexture(MtGetTable(), "lambertGloss"), nullptr);
  // The placement was reset and written back, to the same values.
  std::vector<std::string> log = kxmaya::CommandLog();
  // The scene comparison below could not tell a placement that was reset and restored from one
  // never touched, so the command log has to show the reset.
  EXPECT_GE(Find(log, "setAttr woodPlace.rotateUV 0"), 0);
  DtSceneFree();
  EXPECT_EQ(Scene(), before);
}

TEST_F(TexturesTest, RestoreOffBakesWithThePlacementResetAndWritesItBack) {
  // Overrides the fixture's setting and must come before the build, which is when textures are
  // baked.
  DtExtSetPlacementRestore(0);
  LoadHere("textures.json");
  nlohmann::json before = Scene();
  DtSceneBuild();
  std::vector<std::string> log = kxmaya::CommandLog();
  // These are positions in the command log. The bake must fall between them: the host samples the
  // texture with its placement neutral, then the scene's own repeat of 4 by 2 returns.
  long reset = Find(log, "setAttr woodPlace.repeatU 1");
  long bake = Find(log, "convertSolidTx -rx 4 -ry 2 -n \"mdt_tmp_texture_name\"");
  long back = Find(log, "setAttr woodPlace.repeatUV 4 2");
  // Ruling out -1 here is enough for all three: the two comparisons below then force the bake and
  // the write-back to be found as well.
  ASSERT_GE(reset, 0);
  EXPECT_LT(reset, bake);
  EXPECT_LT(bake, back);
  EXPECT_GE(Find(log, "setAttr woodPlace.offset 0 0"), 0);
  // The frame attributes are left alone in this mode; the texture transforms setting swaps the two
  // groups.
  EXPECT_EQ(Find(log, "setAttr woodPlace.rotateFrame 0"), -1);
  // The baked pixels are the file's own at its size.
  const MtTexture& wood = Texture("wood");
  // Four by two pixels at four bytes each, 32 bytes in all. The assert guards the indexing below.
  ASSERT_EQ(wood.pixels.size(), 4u * 2 * 4);
  // Pixel 5 in rows of four is x = 1, y = 1, which wood.png paints as red 1 * 60 and green 1 *
  // 200.
  EXPECT_EQ(wood.pixels[4 * 5 + 0], 60);
  EXPECT_EQ(wood.pixels[4 * 5 + 1], 200);
  // The transparency bake becomes the alpha: white 0, black 255.
  const MtTexture& tint = Texture("tint");
  ASSERT_EQ(tint.pixels.size(), 4u * 2 * 4);
  // Byte 3 is the alpha of the first pixel and byte 15 that of the fourth, at the two ends of the
  // first row.
  EXPECT_EQ(tint.pixels[3], 0);
  EXPECT_EQ(tint.pixels[4 * 3 + 3], 255);
  EXPECT_EQ(Material("clear").transparencyTextured, 1);
  EXPECT_EQ(Material("matte").transparencyTextured, 0);
  // Procedural textures (the layered shader) bake at 256 x 256.
  EXPECT_EQ(Texture("stack").width, 256);
  EXPECT_EQ(Texture("stack").height, 256);
  EXPECT_TRUE(TempFiles().empty());
  MStringArray left;
  // Asks the host itself for leftovers, since temporary nodes and temporary files are cleaned up
  // separately.
  MGlobal::executeCommand("ls mdt_tmp*", left);
  EXPECT_EQ(left.length(), 0u);
  DtSceneFree();
  EXPECT_EQ(Scene(), before);
}

TEST_F(TexturesTest, TextureTransformsSettingResetsTheFrameInstead) {
  DtExtSetPlacementRestore(0);
  // Must be set before the build. It changes which attributes are neutralised for a bake:
  // rotateFrame and translateFrame are reset, while rotateUV and offset keep their values.
  setenv("MDT_USE_TEXTURE_TRANSFORMS", "", 1);
  LoadHere("textures.json");
  nlohmann::json before = Scene();
  DtSceneBuild();
  std::vector<std::string> log = kxmaya::CommandLog();
  EXPECT_GE(Find(log, "setAttr woodPlace.rotateFrame 0"), 0);
  EXPECT_GE(Find(log, "setAttr woodPlace.translateFrame 0 0"), 0);
  EXPECT_EQ(Find(log, "setAttr woodPlace.rotateUV 0"), -1);
  EXPECT_EQ(Find(log, "setAttr woodPlace.offset 0 0"), -1);
  DtSceneFree();
  EXPECT_EQ(Scene(), before);
}

TEST_F(TexturesTest, ColourBakesAreCappedAt4096AndOtherChannelsAreNot) {
  DtExtSetPlacementRestore(0);
  DtExtSetAmbientTextures(1);
  // gloss.png is just 2 x 2; the bake size comes from the outSize of 5000 x 3000 on the file
  // nodes. One node feeds the colour and the other the diffuse channel, so the two limits can be
  // compared in one build.
  LoadTextHere(R"({"nodes": [
    {"name": "a", "type": "lambert", "attributes": {"outColor": [0, 0, 0]}},
    {"name": "bigColour", "type": "file", "attributes": {"fileTextureName": "gloss.png", "outSize": [5000, 3000], "outColor": [0, 0, 0]}},
    {"name": "bigDiffuse", "type": "file", "attributes": {"fileTextureName": "gloss.png", "outSize": [5000, 3000], "outAlpha": 0.5, "outColor": [0, 0, 0]}},
    {"name": "t", "type": "transform"},
    {"name": "tShape", "type": "mesh", "parents": ["t"], "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}},
    {"name": "aSG", "type": "shadingEngine", "attributes": {"surfaceShader": [0, 0, 0]}, "members": ["|t|tShape"]}],
   "connections": [["a.outColor", "aSG.surfaceShader"], ["bigColour.outColor", "a.color"], ["bigDiffuse.outAlpha", "a.diffuse"]]})");
  // The bake requests are what count; the host need not write 100 MB of
  // pixels for them.
  kxmaya::FailCommand("convertSolidTx");
  // Swallows the errors that the forced failures print; this test does not look at the text.
  testing::internal::CaptureStderr();
  DtSceneBuild();
  testing::internal::GetCapturedStderr();
  std::vector<std::string> log = kxmaya::CommandLog();
  // The cap works on each side by itself: 5000 becomes 4096 while 3000 stays, so the proportions
  // are not kept.
  long colour = Find(log, "convertSolidTx -rx 4096 -ry 3000 -n \"mdt_tmp_texture_name\"");
  ASSERT_GE(colour, 0);
  // The prefix names no texture, so the rest of the command is checked for the node and the shape
  // it was issued for.
  EXPECT_NE(log[colour].find(" bigColour |t|tShape"), std::string::npos) << log[colour];
  long diffuse = Find(log, "convertSolidTx -rx 5000 -ry 3000 -n \"mdt_tmp_texture_name\"");
  ASSERT_GE(diffuse, 0);
  // The diffuse channel is connected through outAlpha, yet the bake asks for the node's outColor.
  EXPECT_NE(log[diffuse].find(" bigDiffuse.outColor |t|tShape"), std::string::npos) << log[diffuse];
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(TexturesTest, AFailedBakeRecordsNothingAndLeavesNoNodeNoFileAndTheScene) {
  DtExtSetPlacementRestore(0);
  LoadHere("textures.json");
  nlohmann::json before = Scene();
  kxmaya::FailCommand("convertSolidTx");
  testing::internal::CaptureStderr();
  DtSceneBuild();
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("error from convertSolidTx"), std::string::npos);
  // A failed bake leaves no half-filled entry: the table stays empty and the material names no
  // texture.
  EXPECT_EQ(MtGetTable()->textureCount, 0);
  EXPECT_FALSE(Material("matte").colorTexture);
  EXPECT_TRUE(TempFiles().empty());
  DtSceneFree();
  // Lifts the forced failure, so the closing snapshot is read from a host in its normal state.
  kxmaya::ResetHostSwitches();
  EXPECT_EQ(Scene(), before);
}

// Shapes sharing a shader: each counts its textured group, whether the
// texture was read for it or for a shape before; a failed bake is no answer
// for the next shape, which bakes again.
TEST_F(TexturesTest, ShapesSharingAShaderEachCountTheTextureAndRetryAFailedBake) {
  DtExtSetPlacementRestore(0);
  DtExtSetAmbientTextures(0);
  // Both shapes are members of one shading group, so the build meets the same texture twice. The
  // text is kept in a variable because the second half loads it again.
  const char* scene = R"({"nodes": [
    {"name": "a", "type": "lambert", "attributes": {"outColor": [0, 0, 0]}},
    {"name": "wood", "type": "file", "attributes": {"fileTextureName": "wood.png", "outColor": [0, 0, 0]}},
    {"name": "t", "type": "transform"},
    {"name": "tShape", "type": "mesh", "parents": ["t"], "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}},
    {"name": "u", "type": "transform"},
    {"name": "uShape", "type": "mesh", "parents": ["u"], "mesh": {"points": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "faces": [[0, 1, 2]]}},
    {"name": "aSG", "type": "shadingEngine", "attributes": {"surfaceShader": [0, 0, 0]}, "members": ["|t|tShape", "|u|uShape"]}],
   "connections": [["a.outColor", "aSG.surfaceShader"], ["wood.outColor", "a.color"]]})";
  LoadTextHere(scene);
  DtSceneBuild();
  ASSERT_EQ(DtShapeGetCount(), 2);
  // The two counts are per shape and both are 1, although the texture itself is stored once.
  EXPECT_EQ(mdt::ShapeTable()->shapes[0].texturedGroupCount, 1);
  EXPECT_EQ(mdt::ShapeTable()->shapes[1].texturedGroupCount, 1);
  EXPECT_EQ(MtGetTable()->textureCount, 1);
  // Empties the tables, so the second build cannot find "wood" already recorded and has to try the
  // bake.
  DtSceneFree();

  LoadTextHere(scene);
  kxmaya::FailCommand("convertSolidTx");
  testing::internal::CaptureStderr();
  DtSceneBuild();
  testing::internal::GetCapturedStderr();
  std::vector<std::string> log = kxmaya::CommandLog();
  long first = Find(log, "convertSolidTx");
  ASSERT_GE(first, 0);
  // Searching from just past the first attempt proves a second one; a remembered failure would
  // leave a single command in the log.
  EXPECT_GE(Find(log, "convertSolidTx", first + 1), 0);
  // The retry failed too, so the second shape counts no textured group.
  EXPECT_EQ(mdt::ShapeTable()->shapes[1].texturedGroupCount, 0);
  DtSceneFree();
  kxmaya::ResetHostSwitches();
}

TEST_F(TexturesTest, PlacementIsWrittenBackOnlyWhereItWasRead) {
  LoadTextHere(R"({"nodes": [
    {"name": "one", "type": "file", "attributes": {"uvCoord": {"type": "float2", "value": [0, 0]}}},
    {"name": "onePlace", "type": "place2dTexture", "attributes": {"outUV": {"type": "float2", "value": [0, 0]}, "rotateUV": 45, "offset": [0.5, 0.25], "repeatUV": [3, 3]}},
    {"name": "two", "type": "file", "attributes": {"uvCoord": {"type": "float2", "value": [0, 0]}}},
    {"name": "twoPlace", "type": "place2dTexture", "attributes": {"outUV": {"type": "float2", "value": [0, 0]}, "rotateUV": 10, "offset": [0.75, 0.125], "repeatUV": [5, 6]}}],
   "connections": [["onePlace.outUV", "one.uvCoord"], ["twoPlace.outUV", "two.uvCoord"]]})");
  nlohmann::json before = Scene();
  // A complete save and restore of the first placement comes first, so that its values could be
  // left behind for the next save to pick up.
  MtSavePlacement("one");
  MtRestorePlacement("one");
  // Nothing of the second placement can be read: it keeps its own values
  // instead of taking the first one's.
  kxmaya::FailCommand("getAttr");
  // With getAttr failing, this save reads nothing. Values left over from "one" would then show up
  // as a rotateUV of 45 in place of 10.
  MtSavePlacement("two");
  // Commands work again before the restore, so an unchanged scene comes from the restore itself
  // and not from a host that refuses to answer.
  kxmaya::ResetHostSwitches();
  MtRestorePlacement("two");
  EXPECT_EQ(Scene(), before);
  // A texture without placement is recorded without one.
  MtTable table;
  // Uses a table of its own, apart from the one the build fills. The result is 1 when an entry was
  // added, and 0 for a name already present or a null name.
  EXPECT_EQ(MtAddTex(&table, "solo", nullptr, 0, {}, 1, 1, 4), 1);
  EXPECT_FALSE(table.textures[0].placementNode);
  std::vector<unsigned char> pixels = {1, 2, 3, 4};
  EXPECT_EQ(MtAddTex(&table, "solo", nullptr, 0, std::move(pixels), 1, 1, 4), 0);
  // The refused duplicate must not have taken the buffer: despite std::move the caller still owns
  // its four bytes.
  EXPECT_EQ(pixels.size(), 4u);
  EXPECT_EQ(MtAddTex(&table, nullptr, nullptr, 0, {}, 1, 1, 4), 0);
  EXPECT_EQ(MtAddTex(&table, "one", "x.png", 1, {}, 1, 1, 4), 1);
  // Index 1 shows that the refused calls added no entry. The placement name was not passed in; it
  // comes from the scene's connection to "one".
  EXPECT_EQ(table.textures[1].placementNode.value_or(""), "onePlace");
}

TEST_F(TexturesTest, BakeSizes) {
  LoadHere("textures.json");
  int width = 0, height = 0, components = 0;
  struct Case {
    int isFile;
    const char* node;
    int width, height;
  };
  // Without the file flag even the 4 x 2 "wood" answers the procedural size of 256 x 256. A node
  // that does not exist falls back to the same size and still reports success.
  const Case cases[] = {{1, "wood", 4, 2}, {1, "height", 8, 4}, {0, "wood", 256, 256}, {1, "missing", 256, 256}};
  for (const Case& c : cases) {
    EXPECT_EQ(MtGetTextureSize(c.isFile, c.node, &width, &height, &components), 1);
    EXPECT_EQ(width, c.width) << c.node;
    EXPECT_EQ(height, c.height) << c.node;
    EXPECT_EQ(components, 4);
  }
}

}  // namespace
