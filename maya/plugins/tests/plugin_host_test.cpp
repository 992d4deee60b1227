// The five builds of the plug-in in the test host: loading, the version
// command, the option commands, the writer with its log, and what each
// library exports.
#include <maya/host.h>
#include <maya/testing/plugin_exports.h>
#include <maya/testing/run_host.h>

#include <gtest/gtest.h>
#include <maya/testing/grey_jpeg.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Build {
  const char* library;
  const char* product;
  const char* banner;
  const char* api;
};

const Build kBuilds[] = {
    {"Diri2010ToKxDxg2", "VAZA2010 VUVudozivi zuv ArozazI V2.0", "DIRI2010 KX Exporter for DirectX G2.0", "201000"},
    {"Diri2010x64ToKxDxg2", "VAZA2010 VUVudozivi zuv ArozazI V2.0", "DIRI2010 KX Exporter for DirectX G2.0",
     "201000"},
    {"Maya2011x64ToKxDxg2", "ZUVE2011 VEViveradi dev IviredU Z2.0", "MAYA2011 KX Exporter for DirectX G2.0",
     "201104"},
    {"Vivu2012ToKxDxg2", "REDI2012 ZIZizudeze vez AvuzudA V2.0", "VIVU2012 KX Exporter for DirectX G2.0", "201203"},
    {"Vivu2012x64ToKxDxg2", "REDI2012 ZIZizudeze vez AvuzudA V2.0", "VIVU2012 KX Exporter for DirectX G2.0",
     "201204"},
};

std::string Library(const Build& build) { return std::string(KX_MAYA_PLUGIN_DIR) + "/" + build.library + ".so"; }

using kxmaya_testing::HostRun;

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

class PluginHost : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/maya_plugins_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  HostRun Start(const Build& build, const std::string& args, const std::string& fixture = "scene.json") {
    return kxmaya_testing::RunMayaHost(KXMAYA_HOST, folder_,
                                       "--plugin '" + Library(build) + "' --scene '" +
                                           KX_MAYA_PLUGIN_FIXTURES "/" + fixture + "' " + args);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
};

TEST_F(PluginHost, EveryBuildLoadsListsItsVersionsAndExportsOnlyItsEntries) {
  const std::set<std::string> entries{"initializePlugin", "uninitializePlugin", "MApiVersion"};
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.library);
    EXPECT_EQ(kxmaya_testing::ExportedSymbols(Library(build)), entries);
    HostRun run = Start(build, "--command mthGetVerDXG2");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 11u);
    EXPECT_EQ(run.lines[0], std::string(build.product) + " is loaded.");
    EXPECT_TRUE(StartsWith(run.lines[1], std::string(build.product) + " Ver. 1.12.03 Build:")) << run.lines[1];
    EXPECT_EQ(run.lines[2], "") << "the banner ends in a line feed";
    const char* heads[] = {"Zqr Ver 2.17.00/H00 Build:",
                           "KX Converter for DirectX Generation2.0 Version 1.31.05 Build: ",
                           "KX Material Name Attribute Version 0.33.00 Build:",
                           "Tvo Ver 0.01.09 Build:",
                           "Pixlo Ver 0.66.36 Build:",
                           "Zqr to KXC for DirectX Generation2.0 Version 2.34.01 Build: ",
                           "KXResource Version 0.87.78 Build: "};
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(StartsWith(run.lines[3 + i], heads[i])) << run.lines[3 + i];
    EXPECT_EQ(run.lines[10], std::string(build.product) + " is unloaded.");
  }
}

TEST_F(PluginHost, ApiVersionOfEachBuild) {
  for (const Build& build : kBuilds) {
    // Kept loaded: what its static objects hold stays reachable.
    void* library = dlopen(Library(build).c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const char* api = static_cast<const char*>(dlsym(library, "MApiVersion"));
    ASSERT_NE(api, nullptr) << build.library;
    EXPECT_STREQ(api, build.api) << build.library;
  }
}

TEST_F(PluginHost, JapaneseLoadMessage) {
  HostRun run = Start(kBuilds[3], "", "ja.json");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.lines, (Lines{"REDI2012 ZIZizudeze vez AvuzudA V2.0 がロードされた。",
                              "REDI2012 ZIZizudeze vez AvuzudA V2.0 がアンロードされた。"}));
}

TEST_F(PluginHost, RefusedCommandStopsLoading) {
  HostRun run = Start(kBuilds[0], "--refuse mthLoadKxrDXG2");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.lines, Lines{"mthLoadKxrDXG2: registerCommand"});
  run = Start(kBuilds[0], "--refuse 'VAZA2010 VUVudozivi zuv ArozazI V2.0' --command mthGetVerDXG2");
  EXPECT_EQ(run.status, 0) << "a refused translator alone does not stop loading";
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[0], "VAZA2010 VUVudozivi zuv ArozazI V2.0: registerFileTranslator");
  EXPECT_EQ(run.lines[1], "VAZA2010 VUVudozivi zuv ArozazI V2.0 is loaded.");
}

TEST_F(PluginHost, OptionCommandsRoundTrip) {
  std::string kxr = folder_ + "/opts";
  HostRun run = Start(kBuilds[1], "--command 'mthSaveKxrDXG2 \"sceneName=s;saveKXRFile=" + kxr +
                                      ".kxr;entryName=shot;globalScale=4\"' --command 'mthLoadKxrDXG2 \"" + kxr +
                                      "\" 1'");
  ASSERT_EQ(run.status, 0) << run.errors;
  auto has = [&](const std::string& line) {
    for (const std::string& l : run.lines)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(has("<<<<<<<<           Execute Export KX Text File"));
  EXPECT_TRUE(has("entryName=shot"));
  EXPECT_TRUE(has("globalScale=4.000000"));
}

TEST_F(PluginHost, WriterLogsTheBannerAndCountsAndFailsOnAMeshItCannotExport) {
  mkdir((folder_ + "/out").c_str(), 0755);
  std::vector<int> counts;
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "all");
    HostRun run = Start(kBuilds[0], "--export '" + folder_ + "/out/my.scene.zko' --options 'outputCamera=1;"
                                    "projectPath=pro\"ject' --dump dump.json" + (selected ? " --selected" : ""));
    EXPECT_NE(run.status, 0) << "meshes are not exported yet";
    std::string log = Read("out/my.log");
    EXPECT_NE(log.find("####  DIRI2010 KX Exporter for DirectX G2.0           Ver. 1.12.03 ##\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("SCENE NAME:                      my\n"), std::string::npos) << log;
    const std::string label = "\nVAZA2010 VUVudozivi zuv ArozazI V2.0 :    TOTAL NODE NUMBER :              ";
    size_t at = log.find(label);
    ASSERT_NE(at, std::string::npos) << log;
    counts.push_back(std::atoi(log.c_str() + at + label.size()));
    EXPECT_NE(log.find(" :    TOTAL CAMERA NODE NUMBER :       0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("TOTAL LIGHT NODE NUMBER"), std::string::npos) << "lights are off";
    EXPECT_NE(log.find(":\t=====  TOTAL EXPORT TIME "), std::string::npos) << log;
    std::string dump = Read("dump.json");
    EXPECT_NE(dump.find("\"autoKeyframe\": true"), std::string::npos) << "switched on again";
    EXPECT_NE(dump.find("autoKeyframe -state false"), std::string::npos);
    EXPECT_NE(dump.find("setProject \\\"pro\\\\\\\"ject\\\""), std::string::npos) << dump;
  }
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_GT(counts[0], counts[1]) << "export selected walks the selection and below";
  EXPECT_GT(counts[1], 0);
}

TEST_F(PluginHost, EveryBuildHasItsBanner) {
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.library);
    Start(build, "--export '" + folder_ + "/b.zko' --options ''");
    char title[64];
    std::snprintf(title, sizeof title, "%-47s", build.banner);
    std::string log = Read("b.log");
    EXPECT_NE(log.find("####  " + std::string(title) + " Ver. 1.12.03 ##\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n" + std::string(build.product) + " :    SCENE NAME:                      b\n"),
              std::string::npos)
        << log;
  }
}

// The address in a loaded library of one of its own, unexported symbols,
// placed from its offset against the exported MApiVersion.
void* InternalSymbol(void* library, const std::string& path, const std::string& name) {
  FILE* nm = popen(("nm --defined-only '" + path + "'").c_str(), "r");
  if (!nm) return nullptr;
  uintptr_t wanted = 0, api = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, nm)) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);
    size_t kind = text.find(' ');
    if (kind == std::string::npos || kind + 3 > text.size()) continue;
    std::string symbol = text.substr(kind + 3);
    uintptr_t offset = std::strtoull(text.substr(0, kind).c_str(), nullptr, 16);
    if (symbol == name) wanted = offset;
    if (symbol == "MApiVersion") api = offset;
  }
  pclose(nm);
  auto* exported = static_cast<char*>(dlsym(library, "MApiVersion"));
  if (!wanted || !api || !exported) return nullptr;
  return exported - api + wanted;
}


// The picture probe each build installs when it loads: the x64 builds read
// images through the image modules, which have no JPEG decoder; the others
// through the texture library.
TEST_F(PluginHost, EachBuildProbesPicturesThroughItsOwnImageReader) {
  kxmaya_testing::WriteGreyJpeg(folder_ + "/photo.jpg", 16, 8);
  {
    std::ofstream tga(folder_ + "/graded.tga", std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
    tga.write(reinterpret_cast<const char*>(header), sizeof header);
    for (uint8_t alpha : {0, 255, 128, 255}) {
      const uint8_t pixel[4] = {10, 20, 30, alpha};
      tga.write(reinterpret_cast<const char*>(pixel), sizeof pixel);
    }
  }
  struct Probe {
    int alphaKind = 0, width = 0, height = 0;
  };
  using ProbeFunction = Probe (*)(const char* path);
  using EntryPoint = MStatus (*)(MObject);
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.library);
    bool modules = std::string(build.library).find("x64") != std::string::npos;
    // Kept loaded: what its static objects hold stays reachable.
    void* library = dlopen(Library(build).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto probe = reinterpret_cast<ProbeFunction>(InternalSymbol(library, Library(build), "_Z18mthProbeImageAlphaPKc"));
    ASSERT_NE(probe, nullptr) << "the plug-in's own probe entry";
    auto initialize = reinterpret_cast<EntryPoint>(dlsym(library, "initializePlugin"));
    auto uninitialize = reinterpret_cast<EntryPoint>(dlsym(library, "uninitializePlugin"));
    ASSERT_TRUE(initialize && uninitialize);
    MObject plugin = kxmaya::CreatePluginObject(build.library, Library(build));
    ASSERT_TRUE(static_cast<bool>(initialize(plugin)));
    struct Case {
      const char* file;
      std::array<int, 3> expected;  // alpha kind, width, height
    } cases[] = {
        {"photo.jpg", modules ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{1, 16, 8}},
        {"graded.tga", {3, 2, 2}},
        {"missing.tga", {0, 0, 0}},
    };
    for (const Case& c : cases) {
      Probe got = probe((folder_ + "/" + c.file).c_str());
      EXPECT_EQ((std::array<int, 3>{got.alphaKind, got.width, got.height}), c.expected) << c.file;
    }
    uninitialize(plugin);
    kxmaya::ForgetPlugins();
    kxmaya::TakeMessages();
  }
}

}  // namespace
