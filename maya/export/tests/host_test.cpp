// The DirectX Generation 2.0 plug-in in the test host: the real converter
// writes the camera and light files, the Maya scene is the same before and
// after, also when the conversion fails.
#include "records/out_chunk_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own under /tmp. Export runs the host with that folder as working
// directory, so the two scene dumps and the stderr text land beside the exported files, where
// Dump, Files and ExpectReadable look for them.
class PluginExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X letters, so this must be a writable array, not a
    // pointer to a literal. A fatal failure here keeps the test body from running.
    char pattern[] = "/tmp/maya_export_host_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Output lines of one export; the exit status in `status`.
  // A scene named by a path is taken from there, else from the fixtures.
  std::vector<std::string> Export(const std::string& file, const std::string& options, int* status,
                                  const std::string& scene = "handoff.json", const std::string& plugin = KX_MAYA_PLUGIN) {
    std::string scenePath = scene.front() == '/' ? scene : std::string(MAYA_EXPORT_FIXTURES) + "/" + scene;
    // The single quotes keep the shell from splitting the options at their semicolons. They also
    // mean that no argument may itself contain a single quote. Because of the cd, the export path
    // has to be absolute or relative to folder_.
    std::string command = "cd '" + folder_ + "' && '" KXMAYA_HOST "' --plugin '" + plugin + "' --scene '" +
                          scenePath + "' --export '" + file + "' --options '" + options +
                          "' --dump-before before.json --dump after.json 2>stderr";
    std::vector<std::string> lines;
    FILE* out = popen(command.c_str(), "r");
    // On this path the status is not written, which is why callers start it at -1.
    if (!out) return lines;
    char line[4096];
    // A line longer than the buffer comes back in several pieces, each stored as an entry of its
    // own.
    while (std::fgets(line, sizeof line, out)) {
      std::string text(line);
      // Only the line feed goes; a blank line stays as an empty entry, which the check of the line
      // before the verdict needs.
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back(text);
    }
    // pclose waits for the command to end, so the files are complete once Export returns. An end
    // by signal becomes -1 instead of an exit code.
    int raw = pclose(out);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return lines;
  }
  // Parsing runs without exceptions: a missing or malformed dump yields a discarded value, for
  // which is_object is false, and is returned as it is.
  nlohmann::json Dump(const std::string& name) {
    std::ifstream in(folder_ + "/" + name);
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_object()) {
      // These two entries are left out of the before and after comparison, so a difference in them
      // does not fail a test. The session entry must be an object, as erasing a key from a null
      // value throws.
      dump.erase("commands");
      dump["session"].erase("workspace");
    }
    return dump;
  }
  // The search goes into subfolders, since some tests export to out/ below the folder. The
  // extension is given with its dot, and the order of the result is unspecified.
  std::vector<fs::path> Files(const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
      if (entry.path().extension() == extension) out.push_back(entry.path());
    return out;
  }
  // Every written file of the extension walks with the chunk reader; how
  // many there are.
  size_t ExpectReadable(const std::string& extension) {
    auto files = Files(extension);
    for (const fs::path& path : files) {
      std::ifstream in(path, std::ios::binary);
      // The extra parentheses around the first iterator are needed: without them this line would
      // declare a function instead of a vector.
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      outtest::ChunkFile file;
      // Parse answers with an error text, empty on success. The chunk check below also rejects a
      // file that parses but holds nothing. Both are non-fatal, so the count returned includes
      // unreadable files too.
      EXPECT_EQ(file.Parse(bytes), "") << path;
      EXPECT_FALSE(file.chunks().empty()) << path;
    }
    return files.size();
  }
  std::string folder_;
};

// The export's verdict; the writer's total time and the unload follow it.
std::string Verdict(const std::vector<std::string>& lines) {
  // Searching from the end finds the last verdict if several were printed. The whole line is
  // returned, prefix included, and an empty string if there is none.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find("<<<<<  ") != std::string::npos) return *it;
  return "";
}

// Both texts are compared as whole lines, so the tab and the run of spaces before the closing
// arrows must match exactly.
const char kSuccess[] = "VAZA2010 VUVudozivi zuv ArozazI V2.0 :\t<<<<<  Export is successful.  >>>>>";
const char kFailure[] = "VAZA2010 VUVudozivi zuv ArozazI V2.0 :\t<<<<<  Export is failed.      >>>>>";

TEST_F(PluginExport, CameraAndLightFilesAndTheSceneUnchanged) {
  int status = -1;
  auto lines = Export(folder_ + "/out.zko", "outputFileType=1;outputCamera=1;outputLight=1", &status);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Verdict(lines), kSuccess) << ::testing::PrintToString(lines);
  // Starts at 1 because each step looks at the line before.
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i] == kSuccess) {
      EXPECT_EQ(lines[i - 1], "") << "the verdict starts with a line feed";
    }
  EXPECT_EQ(status, 0);
  for (const char* extension : {".zkc", ".zkl"}) EXPECT_EQ(ExpectReadable(extension), 1u) << extension;
  EXPECT_EQ(Dump("after.json"), Dump("before.json"));
}

TEST_F(PluginExport, NodeCameraAndLightMotionsWriteMotionFiles) {
  // Node motions of the skeleton scene; camera and light motions (".zkb",
  // ".zkn") of the scene whose camera rig and lights are keyed.
  struct Case {
    const char* scene;
    const char* options;
    std::vector<const char*> extensions;
  };
  // The extensions listed are the ones that must appear; other files of a case are not checked.
  // The first case also asks for camera and light output, but only its node motions are looked
  // for.
  const Case cases[] = {
      {"handoff.json",
       "outputFileType=1;outputModelMotion=1;modelKeyType=1;outputCamera=1;cameraFileType=1;outputLight=1;"
       "lightFileType=1",
       {".zkm"}},
      {"camlight.json",
       "outputFileType=1;outputModelMotion=1;modelKeyType=1;outputCamera=1;cameraFileType=1;"
       "outputCameraInterpType=1;outputLight=1;lightFileType=1;outputLightInterpType=1",
       {".zkb", ".zkn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Emptied for each case, or the files and dumps of the case before could satisfy the checks of
    // this one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    int status = -1;
    auto lines = Export(folder_ + "/out.zko", c.options, &status, c.scene);
    EXPECT_EQ(Verdict(lines), kSuccess) << ::testing::PrintToString(lines);
    EXPECT_EQ(status, 0);
    // One file an Object: every light here is a hierarchy of its own.
    for (const char* extension : c.extensions) EXPECT_GT(ExpectReadable(extension), 0u) << extension;
    EXPECT_EQ(Dump("after.json"), Dump("before.json"));
  }
}

TEST_F(PluginExport, MeshesWithMaterialsWriteModelFiles) {
  int status = -1;
  auto lines = Export(folder_ + "/out.zko", "outputFileType=1;outputModel=1", &status, "shaded.json");
  EXPECT_EQ(Verdict(lines), kSuccess) << ::testing::PrintToString(lines);
  EXPECT_EQ(status, 0);
  // Converter errors are looked for separately, so a success verdict alone is not enough to pass.
  for (const auto& line : lines) EXPECT_EQ(line.find("KX Convert Error"), std::string::npos) << line;
  EXPECT_EQ(ExpectReadable(".zko"), 2u) << "one an Object";
  EXPECT_EQ(Dump("after.json"), Dump("before.json"));
}

TEST_F(PluginExport, TexturedSkinnedCubeThroughBothBuilds) {
  // The cube and its 16 x 16 image side by side: the file is named from the scene's folder.
  for (const char* plugin : {KX_MAYA_PLUGIN, KX_MAYA_PLUGIN_X64}) {
    SCOPED_TRACE(plugin);
    fs::remove_all(folder_);
    // Makes the removed test folder again together with out/ in one call.
    fs::create_directories(folder_ + "/out");
    fs::copy_file(std::string(MAYA_EXPORT_FIXTURES) + "/cube.json", folder_ + "/cube.json");
    std::ofstream image(folder_ + "/cube.tga", std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 32, 0x28};
    image.write(reinterpret_cast<const char*>(header), sizeof header);
    // 256 pixels of 4 bytes, 16 x 16, follow the header.
    for (int i = 0; i < 256; ++i) image.write("\x0a\x14\x1e\xff", 4);
    // Closed before the export, so that the buffered bytes are on disk when the host reads the
    // image.
    image.close();
    int status = -1;
    auto lines = Export(folder_ + "/out/out.zko", "outputFileType=1;outputModel=1;outputTexture=1", &status,
                        folder_ + "/cube.json", plugin);
    EXPECT_EQ(Verdict(lines), kSuccess) << ::testing::PrintToString(lines);
    for (const auto& line : lines) {
      EXPECT_EQ(line.find("KX Convert Error"), std::string::npos) << line;
      EXPECT_EQ(line.find("KX Convert Warnning"), std::string::npos) << line;
    }
    EXPECT_EQ(ExpectReadable(".zko"), 1u);
    EXPECT_TRUE(fs::exists(folder_ + "/out/cube.dds"));
    EXPECT_EQ(Dump("after.json"), Dump("before.json")) << "the bind pose given back";
  }
}

TEST_F(PluginExport, MorphsShapeKeysAndMaterialMotionsWriteFiles) {
  // The blend-shape and shape-keyed meshes (morph files), then the keyed
  // shaders (material motion files) with an image sequence beside its images.
  const std::string options =
      "outputFileType=1;outputModel=1;outputTexture=1;outputModelMotion=1;modelKeyType=1;outputMorphWtMotion=1;"
      "morphWtMotionKeyType=1;outputMaterialMotion=1;materialMotionKeyType=1";
  struct Case {
    const char* scene;
    std::vector<const char*> extensions;
    std::vector<const char*> pictures;
  };
  const Case cases[] = {
      {"morph.json", {".zko", ".zkf"}, {}},
      {"matanim.json", {".zko", ".zkv"}, {"img.3.dds", "img.5.dds", "img.9.dds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/out");
    std::ifstream in(std::string(MAYA_EXPORT_FIXTURES) + "/" + c.scene);
    std::stringstream text;
    text << in.rdbuf();
    std::string fixture = text.str();
    // Puts the real folder in place of each $DIR mark. The search restarts at the front after
    // every replacement and ends because the folder's name does not contain the mark.
    for (size_t at; (at = fixture.find("$DIR")) != std::string::npos;) fixture.replace(at, 4, folder_);
    // The temporary stream closes at the end of this statement, so the scene is complete before
    // the host opens it.
    std::ofstream(folder_ + "/scene.json") << fixture;
    // The images are written for both scenes, img.1.tga to img.9.tga; the second case then expects
    // only frames 3, 5 and 9 as converted pictures.
    for (int frame = 1; frame <= 9; ++frame) {
      std::ofstream image(folder_ + "/img." + std::to_string(frame) + ".tga", std::ios::binary);
      const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 32, 0x28};
      image.write(reinterpret_cast<const char*>(header), sizeof header);
      for (int i = 0; i < 256; ++i) image.write("\x0a\x14\x1e\xff", 4);
    }
    int status = -1;
    auto lines = Export(folder_ + "/out/out.zko", options, &status, folder_ + "/scene.json");
    EXPECT_EQ(Verdict(lines), kSuccess) << ::testing::PrintToString(lines);
    EXPECT_EQ(status, 0);
    for (const auto& line : lines) {
      EXPECT_EQ(line.find("KX Convert Error"), std::string::npos) << line;
      EXPECT_EQ(line.find("KX Convert Warnning"), std::string::npos) << line;
    }
    for (const char* extension : c.extensions) EXPECT_GT(ExpectReadable(extension), 0u) << extension;
    for (const char* picture : c.pictures) EXPECT_TRUE(fs::exists(folder_ + "/out/" + picture)) << picture;
    EXPECT_EQ(Dump("after.json"), Dump("before.json"));
  }
}

TEST_F(PluginExport, FailedConversionLeavesTheSceneUnchanged) {
  // A file where the output folder should be: nothing can be written.
  std::ofstream(folder_ + "/blocked") << "x";
  int status = -1;
  auto lines = Export(folder_ + "/blocked/out.zko", "outputCamera=1;outputLight=1", &status);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Verdict(lines), kFailure) << ::testing::PrintToString(lines);
  EXPECT_NE(status, 0);
  // Makes sure that a dump was really written and parsed after the failure, before the two are
  // compared.
  EXPECT_TRUE(Dump("after.json").is_object());
  EXPECT_EQ(Dump("after.json"), Dump("before.json"));
}

}  // namespace
