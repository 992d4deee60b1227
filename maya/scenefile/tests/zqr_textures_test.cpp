// The scene-file exporter's textures, pictures, texture motions and
// material motions, exported through the plug-in in the test host and
// read back with the scene file readers.
#include "export_folder_test.h"

#include <maya/testing/run_host.h>

#include <zqr_common.h>
#include <zqrfile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPlugin = std::string(KX_MAYA_PLUGIN_DIR) + "/Maya2008ToZqr.so";

int Count(ZQR_HANDLE* h) { return zqIsValidHandle(h) ? zqGetHandleDataCount(h) : 0; }

int Int(ZQR_HANDLE* h, int index, uint32_t member) {
  int32_t value = -1;
  zqGetValueSint32(h, index, member, &value);
  return value;
}

float Float(ZQR_HANDLE* h, int index, uint32_t member) {
  float value = -1;
  zqGetValueFloat(h, index, member, &value);
  return value;
}

std::string Text(ZQR_HANDLE* h, int index, uint32_t member) {
  char text[1024] = {};
  zqGetString2(h, index, member, text, sizeof text);
  return text;
}

// One key list: frames and values (picture ids for picture changes).
struct KeysBack {
  bool present = false;
  std::vector<float> frames, values;
};

KeysBack Keys(ZQR_HANDLE list, uint32_t valueMember) {
  KeysBack back;
  back.present = zqIsValidHandle(&list);
  for (int k = 0; k < Count(&list); ++k) {
    back.frames.push_back(Float(&list, k, ZQM_FRAME));
    back.values.push_back(valueMember == ZQM_ID ? static_cast<float>(Int(&list, k, ZQM_ID))
                                                : Float(&list, k, ZQM_KEY));
  }
  return back;
}

struct TextureBack {
  std::string name;
  int type = -1, uv = -1, tangentLayer = -1, space = -1;
  int blendType = -1;
  float blend = -1;
  bool animated = false;
  std::map<uint32_t, KeysBack> keys;  // by TextureAnimation member
};

struct MaterialBack {
  std::string name;
  float specular[3] = {-1, -1, -1};
  std::vector<TextureBack> textures;
  bool animated = false;
  KeysBack transparency;
  std::map<uint32_t, std::vector<KeysBack>> colours;  // by member: R, G, B
};

struct SceneBack {
  int code = -1;
  std::vector<std::string> pictures;
  std::map<std::string, MaterialBack> materials;  // by name without tags
};

SceneBack ReadBack(const std::string& path) {
  SceneBack back;
  ZQR_HANDLE scene{}, object{}, list{};
  uint32_t attribute = 0;
  int32_t detail = 0;
  back.code = zquImportZQRFile(&scene, path.c_str(), &attribute, &detail);
  if (back.code != 0 || zqGetHandle(&scene, 0, ZQM_OBJECT, &object) != 0) return back;
  ZQR_HANDLE pictures{};
  if (zqGetHandle(&object, 0, ZQM_PICTURE, &pictures) == 0)
    for (int i = 0; i < Count(&pictures); ++i) back.pictures.push_back(Text(&pictures, i, ZQM_FILENAME));
  if (zqGetHandle(&object, 0, ZQM_MATERIAL, &list) != 0) return back;
  for (int i = 0; i < Count(&list); ++i) {
    MaterialBack m;
    m.name = Text(&list, i, ZQM_NAME);
    m.name = m.name.substr(0, m.name.find("__K"));
    zqGetFloatX(&list, i, ZQM_SPECULAR, m.specular);
    ZQR_HANDLE textures{};
    if (zqGetHandle(&list, i, ZQM_TEXTURE, &textures) == 0)
      for (int t = 0; t < Count(&textures); ++t) {
        TextureBack texture;
        texture.name = Text(&textures, t, ZQM_NAME);
        texture.type = Int(&textures, t, ZQM_TYPE);
        texture.uv = Int(&textures, t, ZQM_UV);
        texture.tangentLayer = Int(&textures, t, ZQM_TANGENTSPACELAYER);
        texture.space = Int(&textures, t, ZQM_SPACETYPE);
        texture.blendType = Int(&textures, t, ZQM_BLENDTYPE);
        texture.blend = Float(&textures, t, ZQM_BLEND);
        ZQR_HANDLE animation{};
        texture.animated = zqGetHandle(&textures, t, ZQM_TEXANI, &animation) == 0 && zqIsValidHandle(&animation);
        for (uint32_t member : {ZQM_UOFFSET, ZQM_VOFFSET, ZQM_PICTURECHANGE, ZQM_BLEND, ZQM_UREPEAT}) {
          ZQR_HANDLE keys{};
          if (texture.animated && zqGetHandle(&animation, 0, member, &keys) == 0 && zqIsValidHandle(&keys))
            texture.keys[member] = Keys(keys, member == ZQM_PICTURECHANGE ? ZQM_ID : ZQM_KEY);
        }
        m.textures.push_back(texture);
      }
    ZQR_HANDLE animation{};
    m.animated = zqGetHandle(&list, i, ZQM_MATANI, &animation) == 0 && zqIsValidHandle(&animation);
    if (m.animated) {
      ZQR_HANDLE transparency{};
      if (zqGetHandle(&animation, 0, ZQM_TRANSPARENCY, &transparency) == 0)
        m.transparency = Keys(transparency, ZQM_KEY);
      for (uint32_t member : {ZQM_DIFFUSE, ZQM_AMBIENT, ZQM_SPECULAR, ZQM_EMISSIVE}) {
        ZQR_HANDLE lists[4] = {};
        if (zqGetHandleX(&animation, 0, member, lists) != 0) continue;
        // A member without any list is one the file leaves out.
        std::vector<KeysBack> rgb;
        bool any = false;
        for (int c = 0; c < 3; ++c) rgb.push_back(Keys(lists[c], ZQM_KEY)), any = any || rgb.back().present;
        if (any) m.colours[member] = rgb;
      }
    }
    back.materials[m.name] = m;
  }
  return back;
}

class ZqrPluginsTextures : public ZqrExportFolder {
 protected:

  // The fixture copied beside its images with its end frame replaced;
  // exported with the options, read back.
  SceneBack Export(const std::string& options, const std::string& end = "30",
                   const std::string& fixture = "texanim.json") {
    std::ifstream in(std::string(ZQR_PLUGIN_FIXTURES) + "/" + fixture);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    size_t at = scene.find("\"end\": 30");
    if (at != std::string::npos) scene.replace(at, 9, "\"end\": " + end);
    for (const auto& [from, to] : edits_) {
      size_t found = scene.find(from);
      if (found != std::string::npos) scene.replace(found, from.size(), to);
    }
    std::ofstream(folder_ + "/" + fixture) << scene;
    std::system(("rm -f '" + folder_ + "/out/t.zqa'").c_str());
    run_ = kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                       "--plugin '" + kPlugin + "' --scene '" + folder_ + "/" + fixture +
                                           "' --export '" + folder_ + "/out/t.zqa' --options 'FileType=0;" + options +
                                           "'");
    EXPECT_EQ(run_.status, 0) << run_.errors;
    return ReadBack(folder_ + "/out/t.zqa");
  }

  bool Warned(const std::string& text) const {
    for (const std::string& line : run_.lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  kxmaya_testing::HostRun run_;
  // Texts of the fixture replaced before the export, first match each.
  std::vector<std::pair<std::string, std::string>> edits_;
};

TEST_F(ZqrPluginsTextures, LayeredInputsComeLastFirstWithTheirAlphasAndBlendModes) {
  SceneBack back = Export("");
  ASSERT_EQ(back.code, 0);
  const MaterialBack& layers = back.materials["layers"];
  ASSERT_EQ(layers.textures.size(), 3u);
  // Inputs A, B, C give C, B, A, each with its own input's alpha and mode
  // (Maya's blend modes 1, 5 and 12 are the scene's 1, 6 and 15).
  EXPECT_EQ(layers.textures[0].name, "C");
  EXPECT_EQ(layers.textures[1].name, "B");
  EXPECT_EQ(layers.textures[2].name, "A");
  EXPECT_FLOAT_EQ(layers.textures[0].blend, 0.75f);
  EXPECT_FLOAT_EQ(layers.textures[1].blend, 0.5f);
  EXPECT_FLOAT_EQ(layers.textures[2].blend, 0.25f);
  EXPECT_EQ(layers.textures[0].blendType, 15);
  EXPECT_EQ(layers.textures[1].blendType, 6);
  EXPECT_EQ(layers.textures[2].blendType, 1);
}

TEST_F(ZqrPluginsTextures, AnImageSequenceAddsAPicturePerFrameOfItsKeyedRange) {
  SceneBack back = Export("");
  ASSERT_EQ(back.code, 0);
  // c, b, a (the layered inputs, last first), then the sequence's first
  // file and its frames 2 to 10; the transparency's a.tga is the same picture.
  std::vector<std::string> expected{"c.tga", "b.tga", "a.tga"};
  for (int n = 1; n <= 10; ++n) expected.push_back("img." + std::to_string(n) + ".tga");
  ASSERT_EQ(back.pictures.size(), expected.size()) << ::testing::PrintToString(back.pictures);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(back.pictures[i], folder_ + "/" + expected[i]);
}

TEST_F(ZqrPluginsTextures, SampledTextureMotionHasAKeyPerFrameOfTheSwitchedChannels) {
  SceneBack back = Export("OutputTexture=1;UOffset=1;PictureChange=1;TexAnimKeyType=0");
  ASSERT_EQ(back.code, 0);
  const TextureBack& seq = back.materials["flip"].textures.at(0);
  ASSERT_TRUE(seq.animated);
  ASSERT_EQ(seq.keys.count(ZQM_UOFFSET), 1u);
  ASSERT_EQ(seq.keys.count(ZQM_PICTURECHANGE), 1u);
  EXPECT_EQ(seq.keys.size(), 2u) << "no V offset, blend or repeat list";
  const KeysBack& u = seq.keys.at(ZQM_UOFFSET);
  const KeysBack& pictures = seq.keys.at(ZQM_PICTURECHANGE);
  ASSERT_EQ(u.frames.size(), 30u) << "frames 1 to 30";
  ASSERT_EQ(pictures.frames.size(), 30u);
  EXPECT_FLOAT_EQ(u.frames[29], 30.0f);
  EXPECT_FLOAT_EQ(u.values[29], 1.0f);
  // Frame f shows img.f (picture f + 2), the last image after frame 10.
  EXPECT_EQ(pictures.values[0], 3);
  EXPECT_EQ(pictures.values[4], 7);
  EXPECT_EQ(pictures.values[29], 12);
  // The layered inputs' still alphas animate nothing.
  for (const TextureBack& t : back.materials["layers"].textures) EXPECT_FALSE(t.animated) << t.name;
}

TEST_F(ZqrPluginsTextures, TextureMotionKeyTypeAndSwitches) {
  struct Case {
    const char* options;
    bool animated;
    size_t uKeys, vKeys, pictureKeys;  // 0: no list
  };
  const Case cases[] = {
      // Its own key type: the material's does not count.
      {"OutputTexture=1;UOffset=1;PictureChange=1;MatAnimKeyType=0;TexAnimKeyType=1", true, 2, 0, 2},
      {"OutputTexture=1;UOffset=1;PictureChange=1;TexAnimKeyType=2", true, 2, 0, 2},
      // Either offset switch copies the offset keys.
      {"OutputTexture=1;VOffset=1;TexAnimKeyType=1", true, 2, 0, 0},
      {"OutputTexture=1;PictureChange=1;TexAnimKeyType=1", true, 0, 0, 2},
      {"OutputTexture=1;VOffset=1;TexAnimKeyType=0", true, 0, 0, 0},
      // Another key type keys nothing, but the animation is still linked.
      {"OutputTexture=1;UOffset=1;PictureChange=1;TexAnimKeyType=3", true, 0, 0, 0},
      {"OutputTexture=0;UOffset=1;PictureChange=1;TexAnimKeyType=1", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    SceneBack back = Export(c.options);
    ASSERT_EQ(back.code, 0);
    const TextureBack& seq = back.materials["flip"].textures.at(0);
    EXPECT_EQ(seq.animated, c.animated);
    auto size = [&](uint32_t member) { return seq.keys.count(member) ? seq.keys.at(member).frames.size() : 0u; };
    EXPECT_EQ(size(ZQM_UOFFSET), c.uKeys);
    EXPECT_EQ(size(ZQM_VOFFSET), c.vKeys);
    EXPECT_EQ(size(ZQM_PICTURECHANGE), c.pictureKeys);
    if (c.pictureKeys == 2) {
      // The keys 1 and 10 show the first and the tenth image.
      EXPECT_EQ(seq.keys.at(ZQM_PICTURECHANGE).values, (std::vector<float>{3, 12}));
      EXPECT_EQ(seq.keys.at(ZQM_PICTURECHANGE).frames, (std::vector<float>{1, 10}));
    }
  }
}

TEST_F(ZqrPluginsTextures, SampledMaterialMotionKeysTheSwitchedChannelsOverTheWholeFrames) {
  struct Case {
    const char* options;
    const char* end;
    size_t keys;
    bool diffuse;
  };
  const Case cases[] = {
      {"OutputMaterial=1;Transparency=1;Specular=1;MatAnimKeyType=0", "30", 30, false},
      {"OutputMaterial=1;Transparency=1;Specular=1;Diffuse=1;MatAnimKeyType=0", "11.5", 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    SceneBack back = Export(c.options, c.end);
    ASSERT_EQ(back.code, 0);
    const MaterialBack& clear = back.materials["clear"];
    ASSERT_TRUE(clear.animated);
    // A file texture's alphaGain 0.25 is a transparency of 0.75.
    ASSERT_EQ(clear.transparency.values.size(), c.keys);
    for (float value : clear.transparency.values) EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(clear.transparency.frames.back(), static_cast<float>(c.keys));
    EXPECT_EQ(clear.colours.count(ZQM_SPECULAR), 0u) << "a lambert has no specular motion";
    // Nor a specular colour, though the node holds one: the file keeps its default.
    for (float c : clear.specular) EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_EQ(clear.colours.count(ZQM_EMISSIVE), 0u);
    EXPECT_EQ(clear.colours.count(ZQM_AMBIENT), 0u) << "no ambient switch";
    ASSERT_EQ(clear.colours.count(ZQM_DIFFUSE), c.diffuse ? 1u : 0u);
    if (c.diffuse) {
      const std::vector<KeysBack>& rgb = clear.colours.at(ZQM_DIFFUSE);
      EXPECT_FALSE(rgb[0].present);
      EXPECT_EQ(rgb[1].values.size(), c.keys) << "only green";
      EXPECT_FALSE(rgb[2].present);
    }
    EXPECT_FALSE(back.materials["layers"].animated) << "nothing of it is animated";
  }
}

TEST_F(ZqrPluginsTextures, KindsComeFromTheMapAttributesOnEveryChannelAndUvKeysCountTexturedSets) {
  SceneBack back = Export("", "1", "kinds.json");
  ASSERT_EQ(back.code, 0);
  struct Case {
    const char* material;
    std::vector<std::pair<std::string, int>> kinds;  // name, kind, in record order
  };
  const Case cases[] = {
      // An environment map of map type 2 on the colour, a switched-off map
      // type on the ambient colour, a user map 3, a plain reflection, and
      // a bump whose node does not interpolate.
      {"shiny", {{"envColor", 13}, {"flat", 0}, {"glow", 72}, {"mirror", 6}, {"height", 5}}},
      // An interpolating bump; the environment cube on the transparency
      // makes no record.
      {"rough", {{"onSet1", 1}, {"height2", 9}}},
      {"split", {{"onSet1", 1}, {"loose", 0}, {"onSet2", 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    const std::vector<TextureBack>& textures = back.materials[c.material].textures;
    ASSERT_EQ(textures.size(), c.kinds.size());
    for (size_t i = 0; i < textures.size(); ++i) {
      EXPECT_EQ(textures[i].name, c.kinds[i].first);
      EXPECT_EQ(textures[i].type, c.kinds[i].second) << textures[i].name;
    }
  }
  // The environment map blends by its colour gain.
  EXPECT_FLOAT_EQ(back.materials["shiny"].textures[0].blend, 0.5f);
  // map1 carries no texture: set1 is the first textured set, so the
  // unlinked texture shares its layer and set2 comes next.
  const std::vector<TextureBack>& split = back.materials["split"].textures;
  EXPECT_EQ(split[0].uv, 0);
  EXPECT_EQ(split[1].uv, 0);
  EXPECT_EQ(split[2].uv, 1);
  // Only a bump texture keeps its tangent-space layer and space; the
  // others read the defaults.
  const TextureBack& bump = back.materials["rough"].textures[1];
  EXPECT_EQ(bump.uv, 1);
  EXPECT_EQ(bump.tangentLayer, 1);
  EXPECT_EQ(bump.space, 1);
  EXPECT_EQ(split[2].tangentLayer, 0);
  EXPECT_EQ(split[2].space, 0);
}

TEST_F(ZqrPluginsTextures, AnAbsolutePathWithBackslashesStaysAbsolute) {
  // "\tmp\...\wood.tga" names the image in the test's folder, not one
  // below the scene's folder: the same file as the other texture's
  // "wood.tga" beside the scene, so one Picture.
  std::string windows = folder_ + "/wood.tga";
  for (char& c : windows)
    if (c == '/') c = '\\';
  std::string escaped;
  for (char c : windows) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  edits_ = {{"\"wood.tga\"", "\"" + escaped + "\""}};
  std::ofstream(folder_ + "/wood.tga") << "image";
  SceneBack plain = Export("", "30", "textures.json");
  ASSERT_EQ(plain.code, 0);
  ASSERT_EQ(plain.pictures.size(), 1u) << ::testing::PrintToString(plain.pictures);
  EXPECT_EQ(plain.pictures[0], folder_ + "/wood.tga");
  SceneBack copied = Export("OutputPicture=1", "30", "textures.json");
  ASSERT_EQ(copied.code, 0);
  ASSERT_EQ(copied.pictures.size(), 1u);
  EXPECT_EQ(copied.pictures[0], "./wood.tga");
  EXPECT_FALSE(Warned("could not be copied")) << ::testing::PrintToString(run_.lines);
  std::ifstream in(folder_ + "/out/wood.tga");
  std::string content;
  in >> content;
  EXPECT_EQ(content, "image");
}

// A mesh of 40 faces with 10 UV sets, every face its own lambert with a
// custom shader triple of 1,500-character texts; the first lambert's colour
// a layered texture of 40 file inputs (inputs 0 to 9 on UV sets 0 to 9)
// whose images lie in a folder deeper than 512 bytes; the second lambert's
// colour, ambient and incandescence files on UV sets 7, 3 and 7.
std::string OversizedScene(const std::string& images) {
  constexpr int kFaces = 40, kSets = 10, kInputs = 40;
  auto quote = [](const std::string& text) { return "\"" + text + "\""; };
  std::string nodes, connections;
  auto node = [&](const std::string& text) { nodes += (nodes.empty() ? "" : ",\n") + text; };
  auto connect = [&](const std::string& from, const std::string& to) {
    connections += (connections.empty() ? "" : ", ") + ("[" + quote(from) + ", " + quote(to) + "]");
  };
  std::string points, faces, ids;
  for (int i = 0; i <= kFaces; ++i) points += "[" + std::to_string(i) + ", 0, 0], ";
  for (int i = 0; i <= kFaces; ++i) points += "[" + std::to_string(i) + ", 1, 0]" + (i < kFaces ? ", " : "");
  for (int f = 0; f < kFaces; ++f) {
    std::string sep = f + 1 < kFaces ? ", " : "";
    faces += "[" + std::to_string(f) + ", " + std::to_string(f + 1) + ", " + std::to_string(kFaces + 2 + f) + ", " +
             std::to_string(kFaces + 1 + f) + "]" + sep;
    ids += "[0, 1, 2, 3]" + sep;
  }
  std::string sets;
  for (int k = 0; k < kSets; ++k)
    sets += std::string(k ? ", " : "") + "{\"name\": " + quote(k ? "set" + std::to_string(k) : "map1") +
            ", \"uvs\": [[0, 0], [1, 0], [1, 1], [0, 1]], \"ids\": [" + ids + "]}";
  node(R"({"name": "grid", "type": "transform"})");
  node(R"({"name": "gridShape", "type": "mesh", "parents": ["grid"], "mesh": {"points": [)" + points +
       "], \"faces\": [" + faces + "], \"uvSets\": [" + sets + "]}}");
  const std::string colour = R"("outColor": {"type": "float3", "value": [0, 0, 0]})";
  const std::string uv = R"("uvCoord": {"type": "float2", "value": [0, 0]})";
  // A file on a UV set: set chooser -> placement -> file.
  auto place = [&](const std::string& file, int set) {
    node("{\"name\": " + quote(file + "Place") + ", \"type\": \"place2dTexture\", \"attributes\": {" + uv +
         R"(, "outUV": {"type": "float2", "value": [0, 0]}}})");
    connect("pick" + std::to_string(set) + ".outUv", file + "Place.uvCoord");
    connect(file + "Place.outUV", file + ".uvCoord");
  };
  for (int k = 0; k < kSets; ++k) {
    std::string chooser = "pick" + std::to_string(k);
    node("{\"name\": " + quote(chooser) +
         R"(, "type": "uvChooser", "attributes": {"uvSets": {"type": "string", "array": true, "elements": {"0": ")" +
         (k ? "set" + std::to_string(k) : std::string("map1")) + R"("}}, "outUv": {"type": "float2", "value": [0, 0]}}})");
    connect("gridShape.uvSet[" + std::to_string(k) + "].uvSetName", chooser + ".uvSets[0]");
  }
  std::string inputs;
  for (int k = 0; k < kInputs; ++k) {
    std::string file = "L" + std::to_string(k);
    node("{\"name\": " + quote(file) + ", \"type\": \"file\", \"attributes\": {" + colour + ", " + uv +
         ", \"fileTextureName\": " + quote(images + "/l" + std::to_string(k) + ".tga") + "}}");
    inputs += std::string(k ? ", " : "") + quote(std::to_string(k)) +
              R"(: {"color": [0, 0, 0], "alpha": 1, "blendMode": 0, "isVisible": true})";
    connect(file + ".outColor", "stack.inputs[" + std::to_string(k) + "].color");
    if (k < kSets) place(file, k);
  }
  node(R"({"name": "stack", "type": "layeredTexture", "attributes": {)" + colour +
       R"(, "inputs": {"type": "compound", "array": true, "children": {"color": {"type": "float3", "children": ["colorR", "colorG", "colorB"]}, "alpha": {"type": "float"}, "blendMode": {"type": "int"}, "isVisible": {"type": "bool"}}, "elements": {)" +
       inputs + "}}}}");
  const std::pair<const char*, int> picked[3] = {{"X", 7}, {"Y", 3}, {"Z", 7}};
  for (const auto& [name, set] : picked) {
    node("{\"name\": " + quote(name) + ", \"type\": \"file\", \"attributes\": {" + colour + ", " + uv +
         ", \"fileTextureName\": " + quote(std::string(name) + ".tga") + "}}");
    place(name, set);
  }
  const std::string longText(1500, 'n');
  for (int f = 0; f < kFaces; ++f) {
    std::string m = "m" + std::to_string(f);
    node("{\"name\": " + quote(m) + ", \"type\": \"lambert\", \"attributes\": {" + colour +
         ", \"kxCusShaderName\": " + quote(longText + std::to_string(f)) + ", \"kxShaderFXName\": " +
         quote("fx" + longText) + ", \"kxTechniqueName\": " + quote("t" + longText) + "}}");
    node("{\"name\": " + quote(m + "SG") +
         R"(, "type": "shadingEngine", "attributes": {"surfaceShader": {"type": "float3", "value": [0, 0, 0]}}, "members": ["|grid|gridShape.f[)" +
         std::to_string(f) + "]\"]}");
    connect(m + ".outColor", m + "SG.surfaceShader");
  }
  connect("stack.outColor", "m0.color");
  connect("X.outColor", "m1.color");
  connect("Y.outColor", "m1.ambientColor");
  connect("Z.outColor", "m1.incandescence");
  return "{\"frames\": {\"start\": 1, \"end\": 1, \"current\": 1, \"rate\": 30},\n"
         "\"session\": {\"autoKeyframe\": false, \"workspace\": \"project\", \"userAppDir\": \"prefs\"},\n"
         "\"nodes\": [\n" + nodes + "],\n\"connections\": [" + connections + "]}\n";
}

// A folder below `base` longer than 512 bytes, made.
std::string DeepFolder(const std::string& base, char letter) {
  std::string path = base;
  for (int i = 0; i < 3; ++i) {
    path += "/" + std::string(200, letter);
    mkdir(path.c_str(), 0755);
  }
  return path;
}

TEST_F(ZqrPluginsTextures, OversizedInputsGrowTheirTablesAndTextsAndNothingIsCut) {
  std::string images = DeepFolder(folder_, 'i');
  std::ofstream(images + "/l0.tga") << "image";
  std::string output = DeepFolder(folder_ + "/out", 'o');
  std::ofstream(folder_ + "/big.json") << OversizedScene(images);
  run_ = kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                     "--plugin '" + kPlugin + "' --scene '" + folder_ + "/big.json' --export '" +
                                         output + "/big.zqa' --options 'FileType=0;OutputPicture=1'");
  ASSERT_EQ(run_.status, 0) << run_.errors;
  SceneBack back = ReadBack(output + "/big.zqa");
  ASSERT_EQ(back.code, 0) << "written whole in a folder of " << output.size() << " bytes";
  // 40 layered inputs (last first) and X, Y, Z: 43 pictures, paths whole.
  ASSERT_EQ(back.pictures.size(), 43u);
  EXPECT_EQ(back.pictures[0], images + "/l39.tga");
  EXPECT_EQ(back.pictures[39], "./l0.tga") << "the one image that exists is copied";
  std::ifstream copy(output + "/l0.tga");
  std::string content;
  copy >> content;
  EXPECT_EQ(content, "image");
  ASSERT_EQ(back.materials.size(), 40u);
  EXPECT_EQ(back.materials["m0"].textures.size(), 40u) << "more than 32 texture records";
  EXPECT_EQ(back.materials["m0"].textures[0].name, "L39");
  EXPECT_EQ(back.materials["m0"].textures[39].name, "L0");

  ZQR_HANDLE scene{}, object{}, shaders{}, clusters{}, materials{}, node{}, model{};
  uint32_t attribute = 0;
  int32_t detail = 0;
  ASSERT_EQ(zquImportZQRFile(&scene, (output + "/big.zqa").c_str(), &attribute, &detail), 0);
  ASSERT_EQ(zqGetHandle(&scene, 0, ZQM_OBJECT, &object), 0);
  ASSERT_EQ(zqGetHandle(&object, 0, ZQM_CUSTOMSHADER, &shaders), 0);
  ASSERT_EQ(Count(&shaders), 40) << "one per distinct triple";
  int size = 0;
  zqGetNbString(&shaders, 39, ZQM_NAME, &size);
  std::string name(static_cast<size_t>(size) + 1, '\0');
  zqGetString2(&shaders, 39, ZQM_NAME, name.data(), static_cast<int32_t>(name.size()));
  EXPECT_EQ(std::string(name.c_str()), std::string(1500, 'n') + "39") << "a 1,500-character text whole";
  ASSERT_EQ(zqGetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters), 0);
  EXPECT_EQ(Count(&clusters), 40);
  // The UVs of all ten sets.
  ASSERT_EQ(zqGetHandle(&object, 0, ZQM_NODE, &node), 0);
  ASSERT_EQ(zqGetHandle(&node, 0, ZQM_ITEM, &model), 0);
  ZQR_HANDLE uvs{};
  ASSERT_EQ(zqGetHandle(&model, 0, ZQM_UV, &uvs), 0);
  EXPECT_EQ(Count(&uvs), 40) << "four UVs in each of ten sets";
  // Textures keyed by UV sets 7, 3, 7 take layers 1, 0, 1 of two.
  ASSERT_EQ(zqGetHandle(&object, 0, ZQM_MATERIAL, &materials), 0);
  ZQR_HANDLE textures{};
  ASSERT_EQ(zqGetHandle(&materials, 1, ZQM_TEXTURE, &textures), 0);
  ASSERT_EQ(Count(&textures), 3);
  EXPECT_EQ(Int(&textures, 0, ZQM_UV), 1);
  EXPECT_EQ(Int(&textures, 1, ZQM_UV), 0);
  EXPECT_EQ(Int(&textures, 2, ZQM_UV), 1);
  zqDeleteHandle(&scene);
}

TEST_F(ZqrPluginsTextures, AHugeImageSequenceIsCappedWithAWarning) {
  for (const char* keys : {"[[1, -1000000000, \"linear\", \"linear\"], [10, 1000000000,",
                           "[[1, 1000000000, \"linear\", \"linear\"], [10, -1000000000,"}) {
    SCOPED_TRACE(keys);
    edits_ = {{"[[1, 1, \"linear\", \"linear\"], [10, 10,", keys}};
    SceneBack back = Export("");
    ASSERT_EQ(back.code, 0);
    EXPECT_TRUE(Warned("Warning : The image sequence of seq spans")) << ::testing::PrintToString(run_.lines);
    // c, b, a, the sequence's own file and the first 10,000 frames.
    ASSERT_EQ(back.pictures.size(), 10004u);
    EXPECT_EQ(back.pictures[4], folder_ + "/img.-1000000000.tga");
    EXPECT_EQ(back.pictures.back(), folder_ + "/img.-999990001.tga");
  }
}

}  // namespace
