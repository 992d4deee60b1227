// Scenes as artists have them, exported on both roads as users run them:
// the DirectX Generation 2.0 plug-in straight to runtime data, and the
// scene-file plug-in followed by the front end. What an export leaves out
// is named, and the run says so in its last line and its exit status.
#include <maya/testing/grey_jpeg.h>
#include <maya/testing/run_host.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

const char kDxg2[] = "Diri2010ToKxDxg2";
const char kDxg2x64[] = "Diri2010x64ToKxDxg2";
const char kZqr[] = "Maya2008ToZqr";
const char kDxg2Name[] = "VAZA2010 VUVudozivi zuv ArozazI V2.0";
const char kZqrName[] = "MAYA2008 ZQRExporter";

// One road: the plug-in, its file's extension and its translator's name.
struct Road {
  const char* library;
  const char* extension;
  const char* name;
};
const Road kRoads[] = {{kDxg2, "zko", kDxg2Name}, {kZqr, "zqa", kZqrName}};

// The plug-in that converts straight to runtime data.
bool Direct(const Road& road) { return std::string(road.extension) == "zko"; }

class ExportRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/maya_roads_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  // An export of the fixture (a name in the fixtures, or a path) to
  // "<folder>/<file>", made by the host when missing.
  kxmaya_testing::HostRun Export(const char* library, const std::string& fixture, const std::string& file,
                                 const std::string& options) {
    const std::string scene = fixture[0] == '/' ? fixture : std::string(KX_MAYA_PLUGIN_FIXTURES) + "/" + fixture;
    return kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                       "--plugin '" + std::string(KX_MAYA_PLUGIN_DIR) + "/" + library +
                                           ".so' --scene '" + scene + "' --export '" + folder_ + "/" + file +
                                           "' --options '" + options + "'");
  }
  kxmaya_testing::HostRun Export(const Road& road, const std::string& fixture, const std::string& options) {
    std::filesystem::create_directories(folder_ + "/out");
    return Export(road.library, fixture, "out/scene." + std::string(road.extension), options);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ + "/" + name); }
  std::vector<std::string> Files(const std::string& sub) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/" + sub))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string folder_;
};

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HasPart(const Lines& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// The export's verdict: the last line of "<<<<<" before the total time.
std::string Verdict(const Lines& lines) {
  std::string last;
  for (const std::string& line : lines)
    if (line.find("<<<<<  ") != std::string::npos) last = line;
  return last;
}

TEST_F(ExportRoads, ShapesInstancesAndSurfacesLeftOutAreNamedAndTheRunIsNoSuccess) {
  // A transform with two shapes (an import from another package), an
  // instance under a top-level node of its own and a NURBS surface: each
  // the design leaves out of the runtime data.
  const std::string warnings[] = {
      "Shape Node(|scene|duck|beakShape) is not exported: Transform Node(duck) exports one shape, bodyShape.",
      "The geometry of instance Transform Node(crateCopy) is not exported: its source crate lies under another "
      "top-level node, crate, and an instance is found only under its own top-level node.",
      "NURBS surface Shape Node(sailShape) of Transform Node(sail) is not exported: only polygon meshes are; convert "
      "it to polygons."};
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.library);
    std::filesystem::remove_all(folder_ + "/out");
    kxmaya_testing::HostRun run = Export(road, "dropped.json", Direct(road) ? "outputModel=1" : "FileType=0");
    EXPECT_NE(run.status, 0) << "a run that leaves things out is no success";
    const std::string name = road.name;
    for (const std::string& warning : warnings) {
      EXPECT_TRUE(Has(run.lines, name + " :    Warning : " + warning)) << warning << "\n"
                                                                       << ::testing::PrintToString(run.lines);
      EXPECT_TRUE(Has(run.lines, name + " :    Dropped : " + warning)) << "listed again at the end";
    }
    EXPECT_EQ(Verdict(run.lines), name + " :\t<<<<<  Export finished with dropped items (3).  >>>>>");
    EXPECT_NE(Read("out/scene.log").find(name + " :\t<<<<<  Export finished with dropped items (3).  >>>>>\n"),
              std::string::npos);
  }
  // The body stays in the Object of the duck's top-level node, with its two
  // triangles, and what is exported is written.
  std::filesystem::remove_all(folder_ + "/out");
  Export(kRoads[0], "dropped.json", "outputModel=1");
  EXPECT_EQ(Files("out"), (std::vector<std::string>{"crate.zto", "crateCopy.zto", "sail.zto", "scene.log",
                                                    "scene.zto"}));
  const std::string converted = Read("out/scene.log");
  size_t object = converted.find("Object Name : \"scene\"");
  ASSERT_NE(object, std::string::npos) << converted;
  EXPECT_NE(converted.find("Number of triangles            : 2", object), std::string::npos);
  EXPECT_EQ(converted.find("Object Name : \"duck\""), std::string::npos) << "the duck is no top-level node";
}

TEST_F(ExportRoads, ASkeletonBesideItsSkinnedMeshFailsOnBothRoadsAndWritesNothing) {
  // Bind Skin leaves the mesh and the skeleton side by side at the top:
  // two Objects, and a weight could name a node of the mesh's Object only.
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.library);
    std::filesystem::remove_all(folder_ + "/out");
    kxmaya_testing::HostRun run =
        Export(road, "bindskin.json",
               Direct(road) ? "outputModel=1" : "FileType=0;OutputNode=1;OutputModel=1;OutputEnvelope=1");
    EXPECT_NE(run.status, 0);
    const std::string name = road.name;
    EXPECT_TRUE(Has(run.lines, name + " :    Error : The skin of Shape Node(bodyShape) uses joints outside its "
                                      "top-level node body; one object is exported per top-level node, so the "
                                      "joints must be under the mesh's top-level node: hip, knee"))
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Verdict(run.lines), name + " :\t<<<<<  Export is failed.      >>>>>");
    EXPECT_FALSE(HasPart(run.lines, "unknown weight node id")) << "nothing reaches the converter";
    EXPECT_EQ(Files("out"), std::vector<std::string>{"scene.log"}) << "no file of a failed export";
  }
}

TEST_F(ExportRoads, ObjectNamesThatGiveOneFileAreNumberedAsTheConverterNumbersNodeNames) {
  // A namespace's ':' and each double-byte character become '_' in a file
  // name: "ch1:body" and "ch1_body" give one file, and so do two Japanese
  // names of one character.
  kxmaya_testing::HostRun run = Export(kRoads[0], "names.json", "outputModel=1");
  EXPECT_NE(run.status, 0) << "a renamed object is no plain success";
  const std::string name = kDxg2Name;
  const std::string renamed =
      "Object \"ch1_body\" would write the files of object \"ch1:body\" (ch1_body): it is exported as "
      "\"ch1_body_dup1\".";
  EXPECT_TRUE(Has(run.lines, name + " :    Warning : " + renamed)) << ::testing::PrintToString(run.lines);
  EXPECT_TRUE(Has(run.lines, name + " :    Renamed : " + renamed));
  EXPECT_TRUE(HasPart(run.lines, "_dup1\".")) << "the second Japanese name";
  EXPECT_EQ(Verdict(run.lines), name + " :\t<<<<<  Export finished with renamed objects (2).  >>>>>");
  EXPECT_EQ(Files("out"), (std::vector<std::string>{"__.zto", "___dup1.zto", "ch1_body.zto", "ch1_body_dup1.zto",
                                                    "scene.log"}));

  // The scene file carries the new names, so the front end's files are
  // four too.
  std::filesystem::remove_all(folder_ + "/out");
  run = Export(kRoads[1], "names.json", "FileType=0");
  EXPECT_TRUE(Has(run.lines, std::string(kZqrName) + " :    Warning : " + renamed));
  std::filesystem::create_directories(folder_ + "/conv");
  kxmaya_testing::HostRun convert = kxplat_test::RunCommand(
      "cd '" + folder_ + "' && '" ZQRTOKX_GUI "' StandAlone out/scene.zqa -xe -d conv >conv.out 2>'" + folder_ +
          "/conv.err'",
      folder_ + "/conv.err");
  EXPECT_EQ(convert.status, 0) << convert.errors;
  std::vector<std::string> objects;
  for (const std::string& file : Files("conv/DirectX Generation2.0"))
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".zko") == 0) objects.push_back(file);
  EXPECT_EQ(objects.size(), 4u) << ::testing::PrintToString(objects);
}

TEST_F(ExportRoads, PicturesTheConverterDropsAreListedAndTheExportSaysSo) {
  // The texture library takes no side that is not a power of two; the
  // image modules of the x64 builds have no JPEG decoder.
  std::ifstream in(std::string(KX_MAYA_PLUGIN_FIXTURES) + "/textured.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string fixture = text.str();
  {
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 8, 0, 24, 0};
    std::ofstream image(folder_ + "/decal.tga", std::ios::binary);
    image.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 12 * 8; ++i) image.put(0).put(0).put(static_cast<char>(255));
  }
  kxmaya_testing::WriteGreyJpeg(folder_ + "/decal.jpg", 16, 8);
  struct Case {
    const char* library;
    const char* image;
    const char* reason;
  };
  for (const Case& c : {Case{kDxg2, "decal.tga", "invalid width 12"}, Case{kDxg2x64, "decal.jpg", "Decoder Not Found"}}) {
    SCOPED_TRACE(c.library);
    std::string scene = fixture;
    scene.replace(scene.find("decal.tga"), 9, c.image);
    std::ofstream(folder_ + "/textured.json") << scene;
    std::filesystem::remove_all(folder_ + "/out");
    std::filesystem::create_directories(folder_ + "/out");
    kxmaya_testing::HostRun run = Export(c.library, folder_ + "/textured.json", "out/scene.zko",
                                         "outputModel=1;outputTexture=1");
    EXPECT_NE(run.status, 0);
    const std::string name = kDxg2Name;
    bool listed = false;
    for (const std::string& line : run.lines)
      listed |= line.rfind(name + " :    Dropped picture : [Error : Convert " + c.image + "]", 0) == 0 &&
                line.find(c.reason) != std::string::npos;
    EXPECT_TRUE(listed) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Verdict(run.lines), name + " :\t<<<<<  Export finished with dropped pictures (1).  >>>>>");
    EXPECT_TRUE(Exists("out/box.zto")) << "the model is written";
  }
}

TEST_F(ExportRoads, HiddenBlendShapeTargetsNeedNeitherUvsNorShadingGroupsOnEitherRoad) {
  // With hide keys a hidden node gets its content; a target kept only for
  // its points has no UV set and no shading group.
  const std::string warning =
      " :    Warning : The model of hidden blend-shape target Shape Node(smileShape) of Transform Node(smile) is not "
      "exported, as it has no UV set and no shading group; its node is, and its blend shape keeps it as a target.";
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.library);
    std::filesystem::remove_all(folder_ + "/out");
    kxmaya_testing::HostRun run =
        Export(road, "blendtargets.json",
               Direct(road) ? "outputModel=1;outputMorphTargetList=1;outputNodeHideMotion=1"
                                     : "FileType=0;OutputMotion=1;MorphMotionKeyType=1;OutputMorph=1");
    const std::string name = road.name;
    EXPECT_TRUE(Has(run.lines, name + warning)) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Verdict(run.lines), name + " :\t<<<<<  Export finished with dropped items (1).  >>>>>");
  }
  EXPECT_NE(Read("out/scene.zqa").find("MorphTargetNumber\t    1\n"), std::string::npos) << "the base keeps it";
  std::filesystem::remove_all(folder_ + "/out");
  Export(kRoads[0], "blendtargets.json", "outputModel=1;outputMorphTargetList=1;outputNodeHideMotion=1");
  EXPECT_TRUE(Exists("out/face.zto"));
}

TEST_F(ExportRoads, AnExportWithNothingSelectedSaysSo) {
  struct Case {
    const Road& road;
    const char* told;
  };
  const Case cases[] = {
      {kRoads[0],
       " :    Nothing is selected for output: outputModel, outputModelMotion, outputNodeHideMotion, "
       "outputNodeUserDataMotion, outputNodeNameList, outputMorphWtMotion, outputCamera and outputLight are all off."},
      {kRoads[1], " :    Nothing is selected for output: FileType is -1, not 0 (text), 1 (binary), 2 (both) or 3 (XML)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road.library);
    kxmaya_testing::HostRun run = Export(c.road, "blendtargets.json", "");
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Has(run.lines, c.road.name + std::string(c.told))) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Verdict(run.lines).find("successful"), std::string::npos) << Verdict(run.lines);
  }
}

TEST_F(ExportRoads, TheLogIsWrittenIntoAnExportFolderThatDidNotExistYet) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.library);
    const std::string folder = std::string("new/") + road.extension;
    kxmaya_testing::HostRun run = Export(road.library, "blendtargets.json", folder + "/face." + road.extension,
                                         Direct(road) ? "outputModel=1" : "FileType=0");
    EXPECT_FALSE(HasPart(run.lines, "Open Error")) << ::testing::PrintToString(run.lines);
    EXPECT_NE(Read(folder + "/face.log").find("SCENE NAME:                      face\n"), std::string::npos);
  }
  EXPECT_TRUE(Exists("new/zko/face.zto"));
  EXPECT_TRUE(Exists("new/zqa/face.zqa"));
}

TEST_F(ExportRoads, OptionCommandsBeforeAnyExportFindTheDefaults) {
  const std::string kxr = folder_ + "/opts";
  kxmaya_testing::HostRun run = kxmaya_testing::RunMayaHost(
      KXMAYA_HOST, folder_,
      "--plugin '" + std::string(KX_MAYA_PLUGIN_DIR) + "/" + kDxg2 + ".so' --scene '" KX_MAYA_PLUGIN_FIXTURES
      "/scene.json' --command 'mthSaveKxrDXG2 \"sceneName=s;saveKXRFile=" + kxr +
          ".kxr;entryName=first\"' --command 'mthLoadKxrDXG2 \"" + kxr + "\" 1'");
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* item : {"globalScale=1.000000", "vtxMaxBoneCount=4", "vtxAlphaBoundary=0.980000"})
    EXPECT_TRUE(Has(run.lines, item)) << item << "\n" << ::testing::PrintToString(run.lines);

  // The scene-file plug-in's file type starts unset: a save needs one.
  run = kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                    "--plugin '" + std::string(KX_MAYA_PLUGIN_DIR) + "/" + kZqr +
                                        ".so' --scene '" KX_MAYA_PLUGIN_FIXTURES
                                        "/scene.json' --command 'mthSaveKxrZqr \"sceneName=s;saveKXRFile=" +
                                        folder_ + "/zqr.kxr\"'");
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(Exists("zqr.kxr"));
}

}  // namespace
