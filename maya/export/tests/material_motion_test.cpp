// Material and texture motions at the hand-off: keyed and sampled colour
// channels, the back side of a condition, texture offsets and picture
// changes of an image sequence.
#include "export_support.h"

#include <maya/anim.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

using export_test::ExportTest;
using export_test::KeyList;

// One member of a MaterialAnimation or TextureAnimation: its component
// lists, absent ones as null.
struct Member {
  // Transparency has one entry, the colours three in the order red, green, blue. An absent channel
  // keeps its place as null, so an index always means the same component.
  std::vector<std::optional<KeyList>> components;
};

// What one export handed over, copied out of the scene handles so that the tests can read it after
// the export has returned.
struct Motions {
  std::vector<std::string> materials;
  // Holds a member only if at least one of its components has a key list, so a count of 0 means
  // that member has no motion.
  std::map<std::string, std::map<uint32_t, Member>> materialKeys;  // by material, member
  // Has an entry for every captured material, false ones included, which lets a test go through
  // them and check that none is animated.
  std::map<std::string, bool> hasMatAni;
  // An entry exists as soon as the first texture has an animation, even if none of the offset,
  // repeat or blend lists is there. An empty map therefore means no such texture animation at all.
  std::map<std::string, std::map<uint32_t, KeyList>> textureKeys;  // by material's first texture, member
  // Frames and ids are appended side by side over all materials, so entry k of one belongs to
  // entry k of the other. The tests compare them whole, which works while one material in the
  // scene has picture changes.
  std::vector<float> pictureFrames;
  std::vector<int> pictureIds;
  std::vector<std::string> pictureFiles;
};

// The hand-off is a plain function without a pointer to the test, so the results live in a static.
// It outlasts a test, which is why Export clears it before writing.
Motions& Seen() {
  static Motions motions;
  return motions;
}

void CaptureObject(ZQR_HANDLE* object);

int CaptureMotions(ZQR_HANDLE scene, const KXRConvertOptions*) {
  ZQR_HANDLE object{};
  zqGetHandle(&scene, 0, ZQM_OBJECT, &object);
  // Follows the chain of siblings from the first Object. The guard ends the walk after 100
  // Objects, so a chain that loops back fails a test instead of hanging it.
  for (int guard = 0; zqIsValidHandle(&object) && guard < 100; ++guard) {
    CaptureObject(&object);
    ZQR_HANDLE next{};
    zqGetHandle(&object, 0, ZQM_NEXT, &next);
    object = next;
  }
  return 0;
}

// Every top-level node is an Object of its own, with its own pictures.
void CaptureObject(ZQR_HANDLE* object) {
  Motions& out = Seen();
  ZQR_HANDLE materials{}, pictures{};
  std::vector<std::string> files;
  // The file names are collected in picture order, so a picture id from a change key can be used
  // directly as an index into them.
  zqGetHandle(object, 0, ZQM_PICTURE, &pictures);
  for (int p = 0; p < export_test::Count(&pictures); ++p) files.push_back(export_test::Text2(&pictures, p, ZQM_FILENAME));
  zqGetHandle(object, 0, ZQM_MATERIAL, &materials);
  for (int m = 0; m < export_test::Count(&materials); ++m) {
    std::string name = export_test::Text2(&materials, m, ZQM_NAME);
    out.materials.push_back(name);
    ZQR_HANDLE element{};
    out.hasMatAni[name] = zqGetHandle(&materials, m, ZQM_MATANI, &element) == 0 && zqIsValidHandle(&element);
    if (out.hasMatAni[name])
      for (uint32_t member : {ZQM_TRANSPARENCY, ZQM_DIFFUSE, ZQM_AMBIENT, ZQM_SPECULAR, ZQM_EMISSIVE}) {
        ZQR_HANDLE lists[4] = {};
        if (zqGetHandleX(&element, 0, member, lists) != 0) continue;
        Member seen;
        // Transparency is a single value, so only the first of the four handles is looked at; the
        // colours use three.
        int n = member == ZQM_TRANSPARENCY ? 1 : 3;
        for (int c = 0; c < n; ++c)
          seen.components.push_back(zqIsValidHandle(&lists[c]) ? std::optional<KeyList>(export_test::ReadKeys(lists[c]))
                                                                 : std::nullopt);
        // A member whose lists are all absent isn't recorded, otherwise the tests' count checks
        // would find it.
        bool any = false;
        for (const auto& c : seen.components) any = any || c.has_value();
        if (any) out.materialKeys[name][member] = seen;
      }
    ZQR_HANDLE textures{}, animation{};
    // A material without textures ends here, after its colour motion has been stored. Only texture
    // 0 is read for the others.
    if (zqGetHandle(&materials, m, ZQM_TEXTURE, &textures) != 0 || export_test::Count(&textures) == 0) continue;
    if (zqGetHandle(&textures, 0, ZQM_TEXANI, &animation) != 0 || !zqIsValidHandle(&animation)) continue;
    auto& keys = out.textureKeys[name];
    for (uint32_t member : {ZQM_UOFFSET, ZQM_VOFFSET, ZQM_UREPEAT, ZQM_VREPEAT, ZQM_BLEND}) {
      ZQR_HANDLE list{};
      if (zqGetHandle(&animation, 0, member, &list) == 0 && zqIsValidHandle(&list))
        keys[member] = export_test::ReadKeys(list);
    }
    ZQR_HANDLE change{};
    if (zqGetHandle(&animation, 0, ZQM_PICTURECHANGE, &change) == 0 && zqIsValidHandle(&change))
      for (int k = 0; k < export_test::Count(&change); ++k) {
        float frame = 0;
        zqGetValueFloat(&change, k, ZQM_FRAME, &frame);
        out.pictureFrames.push_back(frame);
        out.pictureIds.push_back(export_test::Int2(&change, k, ZQM_ID));
        // Ids only mean something within their own Object, so the list kept is the one of the
        // Object that has the picture changes.
        out.pictureFiles = files;
      }
  }
}

using export_test::Frames;

class MaterialMotionTest : public ExportTest {
 protected:
  // Loads the scene, sets the playback range, clears the last results, installs the capture and
  // writes. The range must follow the load, and the capture must be in place before Write.
  void Export(const std::string& options, double start = 1, double end = 24) {
    std::ifstream in(export_test::FixturePath("matanim.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    // The fixture names its image files relative to $DIR. Each one is replaced by the test's
    // folder until none is left.
    for (size_t at; (at = scene.find("$DIR")) != std::string::npos;) scene.replace(at, 4, folder_);
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(scene, MAYA_EXPORT_FIXTURES, &error)) << error;
    MAnimControl::setMinTime(MTime(start, MTime::uiUnit()));
    MAnimControl::setMaxTime(MTime(end, MTime::uiUnit()));
    Seen() = Motions{};
    mthSetSceneHandOff(CaptureMotions);
    // Taken after the range has been set, so that a later difference can only come from the
    // export.
    before_ = export_test::SceneState();
    lines_ = Write(options);
    // Several tests check that something is absent; without this they would also pass if the
    // capture had seen no materials.
    ASSERT_FALSE(Seen().materials.empty()) << ::testing::PrintToString(lines_);
  }
  // Matches the end of the stored path, since that may hold the folder as well. A file that isn't
  // found gives -2 rather than a usable index.
  int PictureOf(const std::string& file) const {
    const auto& files = Seen().pictureFiles;
    for (size_t p = 0; p < files.size(); ++p)
      if (files[p].size() >= file.size() && files[p].compare(files[p].size() - file.size(), file.size(), file) == 0)
        return static_cast<int>(p);
    return -2;
  }
  nlohmann::json before_;
  std::vector<std::string> lines_;
};

TEST_F(MaterialMotionTest, OffOrKeyTypeThreeMakesNoMotion) {
  // Two ways to get no motion: the option left out, and the option on with key type 3.
  for (const char* options : {"outputCamera=1", "outputMaterialMotion=1;materialMotionKeyType=3"}) {
    SCOPED_TRACE(options);
    Export(options);
    for (const auto& [name, has] : Seen().hasMatAni) EXPECT_FALSE(has) << name;
    EXPECT_TRUE(Seen().textureKeys.empty());
    EXPECT_EQ(export_test::SceneState(), before_);
    // The framework prepares the fixture once per test, so the second round of the loop renews it
    // by hand.
    TearDown();
    SetUp();
  }
}

TEST_F(MaterialMotionTest, SampledColourComponentsDiffuseAndOffsets) {
  Export("outputMaterialMotion=1;materialMotionKeyType=0", 1, 10);
  EXPECT_EQ(export_test::SceneState(), before_);
  const auto& tint = Seen().materialKeys.at("tint");
  ASSERT_EQ(tint.count(ZQM_DIFFUSE), 1u);
  const Member& diffuse = tint.at(ZQM_DIFFUSE);
  // Only green is driven in "tint". Red and blue stay absent instead of getting ten equal keys.
  EXPECT_FALSE(diffuse.components[0]);
  ASSERT_TRUE(diffuse.components[1]);
  EXPECT_FALSE(diffuse.components[2]);
  const KeyList& g = *diffuse.components[1];
  ASSERT_EQ(g.size(), 10u);
  for (size_t k = 0; k < g.size(); ++k) {
    EXPECT_EQ(g[k].frame, static_cast<float>(k + 1));
    // Key k sits on frame k + 1. The last one, k = 9 on frame 10, is 0.1 * 9 * 0.5 = 0.45, the
    // same value the keyed export gives for that frame.
    EXPECT_NEAR(g[k].value, 0.1 * k * 0.5, 1e-5) << "colour times diffuse";
  }
  EXPECT_EQ(tint.count(ZQM_SPECULAR), 0u) << "a lambert has no specular";
  // A driven diffuse coefficient animates every colour component.
  const Member& dull = Seen().materialKeys.at("dull").at(ZQM_DIFFUSE);
  // The coefficient multiplies the whole colour, so all three components change on each frame even
  // though the colour itself isn't keyed.
  for (const auto& c : dull.components) ASSERT_TRUE(c && c->size() == 10u);
  EXPECT_NEAR((*dull.components[0])[9].value, 0.8, 1e-5);
  EXPECT_NEAR((*dull.components[2])[9].value, 0.2, 1e-5);
  // Texture offsets sampled on the same frames.
  const auto& poster = Seen().textureKeys.at("poster");
  ASSERT_EQ(poster.count(ZQM_UOFFSET), 1u);
  EXPECT_EQ(poster.count(ZQM_VOFFSET), 0u);
  EXPECT_EQ(poster.at(ZQM_UOFFSET).size(), 10u);
  // The picture of each frame: files 3 (frames 1-9) and 5 (frame 10).
  ASSERT_EQ(Seen().pictureIds.size(), 10u);
  // Sampling writes a picture key for each of the ten frames, also where the picture stays the
  // same. Index 0 is frame 1 and index 9 is frame 10.
  EXPECT_EQ(Seen().pictureIds[0], PictureOf("img.3.tga"));
  EXPECT_EQ(Seen().pictureIds[9], PictureOf("img.5.tga"));
}

TEST_F(MaterialMotionTest, HiddenLayerInputLeavesItsBlendKeysOut) {
  Export("outputMaterialMotion=1;materialMotionKeyType=0", 1, 10);
  const auto& layer = Seen().textureKeys.at("layer");
  ASSERT_EQ(layer.count(ZQM_BLEND), 1u);
  const KeyList& blend = layer.at(ZQM_BLEND);
  EXPECT_EQ(Frames(blend), (std::vector<float>{1, 2, 3, 7, 8, 9, 10})) << "hidden at 4 to 6";
  // With frames 4 to 6 left out, index 3 is frame 7, and its value is 0.7.
  EXPECT_NEAR(blend[3].value, 0.7, 1e-5);
}

TEST_F(MaterialMotionTest, SampledOffsetOverTheWholeRange) {
  Export("outputMaterialMotion=1;materialMotionKeyType=0", 1, 24);
  const auto& poster = Seen().textureKeys.at("poster");
  ASSERT_EQ(poster.count(ZQM_UOFFSET), 1u);
  std::vector<float> frames;
  for (int f = 1; f <= 24; ++f) frames.push_back(static_cast<float>(f));
  EXPECT_EQ(Frames(poster.at(ZQM_UOFFSET)), frames);
  // The host passes no value along plain connections: the fixture's curve
  // also drives the file's own offsetU, as the placement does in Maya.
  EXPECT_NEAR(poster.at(ZQM_UOFFSET)[23].value, 1, 1e-5);
}

// Only the shaders with a specular colour animate it, keyed or sampled: a
// lambert's keyed specularColorR is left out as the sampled lists leave it.
TEST_F(MaterialMotionTest, SpecularMotionOnlyForShadersWithASpecularColour) {
  // All three key types must agree on which shaders have specular motion; they differ only in the
  // number of keys.
  for (const char* keyType : {"0", "1", "2"}) {
    Export(std::string("outputMaterialMotion=1;materialMotionKeyType=") + keyType, 1, 10);
    EXPECT_EQ(Seen().materialKeys.at("tint").count(ZQM_SPECULAR), 0u) << keyType;
    const auto& glint = Seen().materialKeys.at("glint");
    ASSERT_EQ(glint.count(ZQM_SPECULAR), 1u) << keyType;
    const Member& specular = glint.at(ZQM_SPECULAR);
    ASSERT_TRUE(specular.components[0]) << keyType;
    EXPECT_FALSE(specular.components[1]);
    const KeyList& r = *specular.components[0];
    ASSERT_FALSE(r.empty());
    // The last key falls on the end of the curve whether it was sampled or keyed, so one value
    // serves all three types.
    EXPECT_NEAR(r.back().value, 0.75, 1e-5) << keyType;
    // Sampling gives one key per frame from 1 to 10, the other two types just the curve's two
    // keys.
    EXPECT_EQ(r.size(), std::string(keyType) == "0" ? 10u : 2u) << keyType;
  }
}

TEST_F(MaterialMotionTest, KeyedChannelsBackSideAndPictureChanges) {
  Export("outputMaterialMotion=1;materialMotionKeyType=1");
  EXPECT_EQ(export_test::SceneState(), before_);
  const auto& tint = Seen().materialKeys.at("tint");
  // Colour keys are the colour at each key; ambient keys the curve's own.
  ASSERT_TRUE(tint.at(ZQM_DIFFUSE).components[1]);
  const KeyList& g = *tint.at(ZQM_DIFFUSE).components[1];
  ASSERT_EQ(Frames(g), (std::vector<float>{1, 10}));
  // The colour curve is 0.9 at frame 10 and the diffuse coefficient 0.5, so the key has to be
  // 0.45. Ambient below isn't scaled by it.
  EXPECT_NEAR(g[1].value, 0.45, 1e-5);
  ASSERT_TRUE(tint.at(ZQM_AMBIENT).components[0]);
  EXPECT_NEAR((*tint.at(ZQM_AMBIENT).components[0])[1].value, 0.4, 1e-5);
  EXPECT_FALSE(tint.at(ZQM_AMBIENT).components[1]);
  // Only the back side reads colorIfFalse.
  EXPECT_FALSE(Seen().hasMatAni.at("shiny"));
  // The front and the back of one shader are separate materials here, so one can have motion while
  // the other has none.
  ASSERT_TRUE(Seen().hasMatAni.at("shiny_back"));
  const auto& back = Seen().materialKeys.at("shiny_back").at(ZQM_DIFFUSE);
  EXPECT_TRUE(back.components[0]);
  EXPECT_FALSE(back.components[1]);
  // Every frameExtension key names its sequence file's picture.
  EXPECT_EQ(Seen().pictureFrames, (std::vector<float>{1, 10, 20}));
  EXPECT_EQ(Seen().pictureIds,
            (std::vector<int>{PictureOf("img.3.tga"), PictureOf("img.5.tga"), PictureOf("img.9.tga")}));
  // PictureOf also gives -2 for a file it can't find, so equal lists alone wouldn't prove that the
  // pictures were there.
  EXPECT_NE(Seen().pictureIds[0], -2);
}

}  // namespace
