// Material textures and pictures: channels, shared images, clamps, types,
// image sequences and the alpha probe, on images the test writes.
#include "export_steps.h"
#include "exporter.h"

#include <maya/testing/grey_jpeg.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using export_test::Captured;
using export_test::ExportTest;

// A 2 x 2 uncompressed TGA whose four alphas are given.
void WriteTga(const std::string& path, const std::array<uint8_t, 4>& alphas) {
  std::ofstream out(path, std::ios::binary);
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (uint8_t a : alphas) {
    const uint8_t pixel[4] = {10, 20, 30, a};
    out.write(reinterpret_cast<const char*>(pixel), sizeof pixel);
  }
}


class TextureTest : public ExportTest {
 protected:
  struct Texture {
    std::string name;
    int type = 0, picture = -1, clamp = -1;
    float blend = 0;
  };
  struct Picture {
    std::string file;
    int alphaType = -1;
  };
  std::map<std::string, std::vector<Texture>> textures_;  // by material name
  std::vector<Picture> pictures_;
  std::vector<std::string> materialNames_;

  // Writes the images, loads the scene and takes the Object's pictures and
  // the textures of its materials at the hand-off.
  void Export(const std::string& scene) {
    WriteTga(folder_ + "/opaque.tga", {255, 255, 255, 255});
    WriteTga(folder_ + "/graded.tga", {255, 128, 255, 255});
    for (int frame : {3, 4, 5}) WriteTga(folder_ + "/img." + std::to_string(frame) + ".tga", {0, 255, 255, 255});
    std::string text = scene;
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, folder_);
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(text, MAYA_EXPORT_FIXTURES, &error)) << error;
    mthSetSceneHandOff([](ZQR_HANDLE scene, const KXRConvertOptions* options) {
      ZQR_HANDLE object{}, pictures{}, materials{};
      zqGetHandle(&scene, 0, ZQM_OBJECT, &object);
      zqGetHandle(&object, 0, ZQM_PICTURE, &pictures);
      zqGetHandle(&object, 0, ZQM_MATERIAL, &materials);
      auto& self = *current_;
      for (int j = 0; j < export_test::Count(&pictures); ++j)
        self.pictures_.push_back({export_test::Text2(&pictures, j, ZQM_FILENAME), export_test::Int2(&pictures, j, ZQM_ALPHATYPE)});
      for (int m = 0; m < export_test::Count(&materials); ++m) {
        std::string name = export_test::Text2(&materials, m, ZQM_NAME);
        self.materialNames_.push_back(name);
        ZQR_HANDLE list{};
        zqGetHandle(&materials, m, ZQM_TEXTURE, &list);
        for (int t = 0; t < export_test::Count(&list); ++t) {
          Texture texture;
          texture.name = export_test::Text2(&list, t, ZQM_NAME);
          texture.type = export_test::Int2(&list, t, ZQM_TYPE);
          texture.picture = export_test::Int2(&list, t, ZQM_PICTURE);
          texture.clamp = export_test::Int2(&list, t, ZQM_CLAMPTYPE);
          zqGetValueFloat(&list, t, ZQM_BLEND, &texture.blend);
          self.textures_[name].push_back(texture);
        }
      }
      return export_test::CaptureScene(scene, options);
    });
    current_ = this;
    lines_ = Write("");
  }
  std::vector<std::string> lines_;
  static TextureTest* current_;
};

TextureTest* TextureTest::current_ = nullptr;

constexpr const char* kScene = R"({"nodes": [
    {"name": "t", "type": "transform"},
    {"name": "q", "type": "mesh", "parents": ["t"], "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "faces": [[0, 1, 2, 3], [0, 2, 3]],
      "uvSets": [{"name": "map1", "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "ids": [[0, 1, 2, 3], [0, 2, 3]]}]}},
    {"name": "shiny", "type": "blinn", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "base", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/opaque.tga", "wrapU": true, "wrapV": false,
      "colorGain": {"type": "float3", "children": ["colorGainR", "colorGainG", "colorGainB"], "value": [1, 0.5, 0.25]},
      "kxReverseXAxis": {"type": "int", "value": 1}}},
    {"name": "again", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/opaque.tga", "wrapU": false, "wrapV": false}},
    {"name": "see", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/graded.tga", "kxQVEnviromentMap": true, "kxQVEnviromentMapType": {"type": "int", "value": 1}}},
    {"name": "shinySG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}},
     "members": ["|t|q.f[0]"]},
    {"name": "moving", "type": "lambert", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "frames", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/img.1.tga", "frameExtension": {"type": "float", "value": 1}}},
    {"name": "step", "type": "animCurveTU", "keys": [[1, 3], [10, 5]]},
    {"name": "movingSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}},
     "members": ["|t|q.f[1]"]}],
  "connections": [["base.outColor", "shiny.color"], ["again.outColor", "shiny.specularColor"],
                  ["see.outColor", "shiny.reflectedColor"], ["shiny.outColor", "shinySG.surfaceShader"],
                  ["frames.outColor", "moving.color"], ["step.output", "frames.frameExtension"],
                  ["moving.outColor", "movingSG.surfaceShader"]]})";

TEST_F(TextureTest, ChannelsPicturesAndSequences) {
  Export(kScene);
  ASSERT_TRUE(Captured().called) << ::testing::PrintToString(lines_);
  // One image on two textures is one picture; the sequence frames follow
  // the picture of their base file.
  ASSERT_EQ(pictures_.size(), 6u) << ::testing::PrintToString(lines_);
  EXPECT_EQ(pictures_[0].file, folder_ + "/opaque.tga");
  EXPECT_EQ(pictures_[0].alphaType, 1);
  EXPECT_EQ(pictures_[1].file, folder_ + "/graded.tga");
  EXPECT_EQ(pictures_[1].alphaType, 2) << "graded alpha";
  EXPECT_EQ(pictures_[2].file, folder_ + "/img.1.tga");
  EXPECT_EQ(pictures_[2].alphaType, 0) << "no such file";
  EXPECT_EQ(pictures_[3].file, folder_ + "/img.3.tga");
  EXPECT_EQ(pictures_[3].alphaType, 3) << "one-bit alpha";
  EXPECT_EQ(pictures_[5].file, folder_ + "/img.5.tga");
  ASSERT_EQ(materialNames_.size(), 2u);
  EXPECT_EQ(materialNames_[0], "shiny__Kq_T1Rvx_T3Dp") << "the tags of the first and third textures";
  const auto& shiny = textures_[materialNames_[0]];
  ASSERT_EQ(shiny.size(), 3u);
  EXPECT_EQ(shiny[0].name, "base");
  EXPECT_EQ(shiny[0].type, 1);
  EXPECT_EQ(shiny[0].clamp, 3) << "only U wraps";
  EXPECT_FLOAT_EQ(shiny[0].blend, 1);
  EXPECT_EQ(shiny[1].name, "again");
  EXPECT_EQ(shiny[1].type, 2);
  EXPECT_EQ(shiny[1].clamp, 1);
  EXPECT_EQ(shiny[1].picture, shiny[0].picture);
  EXPECT_EQ(shiny[2].type, 13) << "an environment map of type 1";
  // The file's colour gain times the diffuse coefficient 0.8.
  const auto& materials = Captured().objects[0].materials;
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_NEAR(materials[0].diffuse[0], 0.8f, 1e-6);
  EXPECT_NEAR(materials[0].diffuse[1], 0.4f, 1e-6);
  EXPECT_NEAR(materials[0].diffuse[2], 0.2f, 1e-6);
  const auto& moving = textures_[materialNames_[1]];
  ASSERT_EQ(moving.size(), 1u);
  EXPECT_EQ(moving[0].picture, 2);
}

// Six quads, each on a shader of its own kind.
constexpr const char* kKinds = R"({"nodes": [
    {"name": "t", "type": "transform"},
    {"name": "q", "type": "mesh", "parents": ["t"], "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [2, 0, 0], [3, 0, 0], [4, 0, 0], [5, 0, 0], [6, 0, 0],
                 [0, 1, 0], [1, 1, 0], [2, 1, 0], [3, 1, 0], [4, 1, 0], [5, 1, 0], [6, 1, 0]],
      "faces": [[0, 1, 8, 7], [1, 2, 9, 8], [2, 3, 10, 9], [3, 4, 11, 10], [4, 5, 12, 11], [5, 6, 13, 12]],
      "uvSets": [{"name": "map1", "uvs": [[0, 0]], "ids": [[0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]]}]}},
    {"name": "aniso", "type": "anisotropic", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "stack", "type": "layeredShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "clear", "type": "lambert", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "veil", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "outTransparency": {"type": "float3", "value": [0, 0, 0]}, "fileTextureName": "$DIR/opaque.tga", "alphaGain": 0.25}},
    {"name": "mirror", "type": "blinn", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "shine", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/graded.tga"}},
    {"name": "room", "type": "blinn", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "cube", "type": "envCube", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "right": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "side", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/img.3.tga"}},
    {"name": "hw1", "type": "hlslShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "hw2", "type": "cgfxShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "anisoSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[0]"]},
    {"name": "stackSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[1]"]},
    {"name": "clearSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[2]"]},
    {"name": "mirrorSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[3]"]},
    {"name": "roomSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[4]"]},
    {"name": "hw1SG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[5]"]}],
  "connections": [["aniso.outColor", "anisoSG.surfaceShader"], ["stack.outColor", "stackSG.surfaceShader"],
                  ["veil.outTransparency", "clear.transparency"], ["clear.outColor", "clearSG.surfaceShader"],
                  ["shine.outColor", "mirror.reflectedColor"], ["mirror.outColor", "mirrorSG.surfaceShader"],
                  ["side.outColor", "cube.right"], ["cube.outColor", "room.reflectedColor"],
                  ["room.outColor", "roomSG.surfaceShader"], ["hw1.outColor", "hw1SG.surfaceShader"]]})";

TEST_F(TextureTest, MaterialKindsTransparencyAndReflections) {
  Export(kKinds);
  ASSERT_TRUE(Captured().called) << ::testing::PrintToString(lines_);
  const auto& object = Captured().objects[0];
  ASSERT_EQ(object.materials.size(), 5u) << "no material for the hardware shader";
  EXPECT_EQ(object.materials[0].shadingType, 4);
  EXPECT_TRUE(object.materials[0].hasSpecular);
  EXPECT_EQ(object.materials[1].shadingType, 99);
  EXPECT_EQ(object.materials[2].shadingType, 2);
  EXPECT_FLOAT_EQ(object.materials[2].transparency, 0.75f) << "1 - the file's alphaGain";
  ASSERT_EQ(textures_["mirror"].size(), 1u);
  EXPECT_EQ(textures_["mirror"][0].type, 11) << "a reflectedColor file";
  ASSERT_EQ(textures_["room"].size(), 1u);
  EXPECT_EQ(textures_["room"][0].type, 6) << "an environment cube keeps 6";
  ASSERT_EQ(object.clusters.size(), 6u);
  EXPECT_EQ(object.clusters[5], (std::array<int, 2>{-1, 0}));
}

TEST_F(TextureTest, LongImageSequenceIsCapped) {
  std::string scene = kScene;
  std::string keys = "[[1, 3], [10, 5]]";
  scene.replace(scene.find(keys), keys.size(), "[[1, -5000], [10, 15000]]");
  Export(scene);
  ASSERT_TRUE(Captured().called) << ::testing::PrintToString(lines_);
  // Frames -5000 to 4999; frame 1 is the base file's own picture.
  EXPECT_EQ(pictures_.size(), 3u + 10000u - 1u);
  EXPECT_EQ(pictures_[3].file, folder_ + "/img.-5000.tga");
  bool warned = false;
  for (const auto& l : lines_) warned = warned || l.find("spans 20001 frames; the first 10000 are exported") != std::string::npos;
  EXPECT_TRUE(warned) << ::testing::PrintToString(lines_);
}

TEST_F(TextureTest, UvLayersAndProbe) {
  std::vector<MthTextureEntry> entries(3);
  entries[0].uvSet = 2;
  entries[1].uvSet = 0;
  entries[2].uvSet = 2;
  EXPECT_EQ(MthExportZQR::AssignTangentSpaceLayers(&entries), 2);
  EXPECT_EQ(entries[0].tangentSpaceLayer, 1);
  EXPECT_EQ(entries[1].tangentSpaceLayer, 0);
  EXPECT_EQ(entries[2].tangentSpaceLayer, 1);
  std::vector<MthTextureEntry> none;
  EXPECT_EQ(MthExportZQR::AssignTangentSpaceLayers(&none), 1);
  WriteTga(folder_ + "/probe.tga", {0, 255, 128, 255});
  MthImageProbeResult probe = mthProbeImageAlpha((folder_ + "/probe.tga").c_str());
  EXPECT_EQ(probe.alphaKind, 3);
  EXPECT_EQ(probe.width, 2);
  EXPECT_EQ(probe.height, 2);
  EXPECT_EQ(mthProbeImageAlpha((folder_ + "/missing.tga").c_str()).alphaKind, 0);
}

// The two builds' probes on the same files: the texture library reads the
// JPEG, the image modules have no decoder for it.
TEST_F(TextureTest, TextureLibraryAndImageModuleProbes) {
  WriteTga(folder_ + "/graded.tga", {0, 255, 128, 255});
  WriteTga(folder_ + "/cut.tga", {0, 255, 0, 255});
  WriteTga(folder_ + "/solid.tga", {255, 255, 255, 255});
  kxmaya_testing::WriteGreyJpeg(folder_ + "/photo.jpg", 16, 8);
  struct Case {
    const char* file;
    MthImageProbe probe;
    int kind, width, height;
  } cases[] = {
      {"graded.tga", nullptr, 3, 2, 2},
      {"graded.tga", mthQuilletImageProbe, 3, 2, 2},
      {"cut.tga", nullptr, 2, 2, 2},
      {"cut.tga", mthQuilletImageProbe, 2, 2, 2},
      {"solid.tga", nullptr, 1, 2, 2},
      {"solid.tga", mthQuilletImageProbe, 1, 2, 2},
      {"photo.jpg", nullptr, 1, 16, 8},
      {"photo.jpg", mthQuilletImageProbe, 0, 0, 0},
      {"missing.tga", mthQuilletImageProbe, 0, 0, 0},
  };
  for (const Case& c : cases) {
    mthSetImageProbe(c.probe);
    MthImageProbeResult probe = mthProbeImageAlpha((folder_ + "/" + c.file).c_str());
    const char* which = c.probe ? "image modules" : "texture library";
    EXPECT_EQ(probe.alphaKind, c.kind) << c.file << " " << which;
    EXPECT_EQ(probe.width, c.width) << c.file << " " << which;
    EXPECT_EQ(probe.height, c.height) << c.file << " " << which;
  }
  mthSetImageProbe(nullptr);
}

// A condition node whose branches are a file and a two-input layered
// texture, a hardware shader with a file (not counted) and a shader on no
// mesh (not counted).
constexpr const char* kBranches = R"({"nodes": [
    {"name": "t", "type": "transform"},
    {"name": "q", "type": "mesh", "parents": ["t"], "mesh": {
      "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "faces": [[0, 1, 2], [0, 2, 3]],
      "uvSets": [{"name": "map1", "uvs": [[0, 0]], "ids": [[0, 0, 0], [0, 0, 0]]}]}},
    {"name": "pick", "type": "condition", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "colorIfTrue": {"type": "float3", "children": ["colorIfTrueR", "colorIfTrueG", "colorIfTrueB"], "value": [1, 0, 0]},
      "colorIfFalse": {"type": "float3", "children": ["colorIfFalseR", "colorIfFalseG", "colorIfFalseB"], "value": [0, 0, 1]}}},
    {"name": "one", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/opaque.tga"}},
    {"name": "two", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/graded.tga"}},
    {"name": "three", "type": "file", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "fileTextureName": "$DIR/img.3.tga"}},
    {"name": "stack", "type": "layeredTexture", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "inputs": {"type": "compound", "array": true, "children": {
        "color": {"type": "float3", "children": ["colorR", "colorG", "colorB"]}, "alpha": {"type": "float"},
        "blendMode": {"type": "int"}, "isVisible": {"type": "bool"}},
        "elements": {"0": {"color": [0, 0, 0], "alpha": 1, "blendMode": 0, "isVisible": true},
                     "1": {"color": [0, 0, 0], "alpha": 1, "blendMode": 0, "isVisible": true}}}}},
    {"name": "split", "type": "blinn", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "hw", "type": "hlslShader", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]},
      "color": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "loose", "type": "lambert", "attributes": {"outColor": {"type": "float3", "value": [0, 0, 0]}}},
    {"name": "splitSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[0]"]},
    {"name": "hwSG", "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3"}}, "members": ["|t|q.f[1]"]}],
  "connections": [["one.outColor", "pick.colorIfTrue"], ["two.outColor", "stack.inputs[0].color"],
                  ["three.outColor", "stack.inputs[1].color"], ["stack.outColor", "pick.colorIfFalse"],
                  ["pick.outColor", "split.color"], ["split.outColor", "splitSG.surfaceShader"],
                  ["one.outColor", "hw.color"], ["hw.outColor", "hwSG.surfaceShader"],
                  ["three.outColor", "loose.color"]]})";

// The estimate over each texture kind, and the pictures that the export
// then collects, which it never falls short of.
TEST_F(TextureTest, PictureEstimateCountsEveryChannelOfTheMeshesShaders) {
  struct Case {
    const char* name;
    const char* scene;
    int estimate;
  } cases[] = {
      // Three files, one of them twice; a sequence of frames 3 to 5.
      {"files and a sequence", kScene, 7},
      // A transparency file, a reflection file, an environment cube.
      {"kinds", kKinds, 8},
      // Both condition branches: a file, a layered texture of two files.
      {"condition branches", kBranches, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTga(folder_ + "/opaque.tga", {255, 255, 255, 255});
    std::string text = c.scene;
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;) text.replace(at, 4, folder_);
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(text, MAYA_EXPORT_FIXTURES, &error)) << error;
    Write("");
    size_t collected = 0;
    export_test::RunExportSteps([&](MthExportZQR& exporter) {
      EXPECT_EQ(exporter.pictureCapacity, c.estimate);
      EXPECT_EQ(exporter.CountScenePictures(), c.estimate);
      collected = exporter.pictures.size();
    });
    EXPECT_LE(collected, static_cast<size_t>(c.estimate));
    EXPECT_GT(collected, 0u);
    kxmaya::ResetScene();
    DtSceneFree();
  }
}

}  // namespace
