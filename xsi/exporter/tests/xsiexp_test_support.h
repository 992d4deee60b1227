// Shared by the exporter's tests: temporary folders, option resources made
// with the plug-in's own option build, a clean host per test, and reading
// written scenes back.
#pragma once

#include <xsi/host.h>
#include <xsi/scene.h>

#include <gtest/gtest.h>
#include <kxr.h>
#include <kxr_records.h>
#include <zqr.h>
#include <zqrfile.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace xsiexp_test {

inline std::string FixturePath(const std::string& name) { return std::string(XSIEXP_FIXTURES) + "/" + name; }

inline std::string MakeTempDir() {
  char pattern[] = "/tmp/xsiexp_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// An option resource whose "ZQRExportOptions" entry holds the defaults as
// changed by `edit`.
inline void WriteOptions(const std::string& path, const std::function<void(ZQRExportOptions&)>& edit = {}) {
  ZQRExportOptions o;
  kxrGetZQRExportOptionsType()->setDefaults(&o);
  if (edit) edit(o);
  int32_t result = kxrWriteFile(path.c_str(), &o, "ZQRExportOptions", kxrGetZQRExportOptionsType);
  ASSERT_TRUE(result == KXR_FILE_DONE || result == KXR_FILE_UPDATED) << result;
}

inline std::string String(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
  char buffer[1024] = {};
  zqGetString2(h, index, member, buffer, sizeof buffer);
  return buffer;
}

inline ZQR_HANDLE Link(ZQR_HANDLE* h, uint32_t member) {
  ZQR_HANDLE out{};
  zqGetValueDataHandle(h, 0, member, &out);
  return out;
}

inline int32_t Int(ZQR_HANDLE* h, uint32_t member) {
  int32_t v = -12345;
  zqGetValueSint32(h, 0, member, &v);
  return v;
}

inline float Float(ZQR_HANDLE* h, uint32_t member) {
  float v = -12345.0f;
  zqGetValueFloat(h, 0, member, &v);
  return v;
}

inline std::vector<float> Float3(ZQR_HANDLE* h, uint32_t member) {
  float x = 0, y = 0, z = 0;
  zqGetValueFloatX3(h, 0, member, &x, &y, &z);
  return {x, y, z};
}

inline bool Bool(ZQR_HANDLE* h, uint32_t member) {
  int32_t v = -1;
  zqGetValueBool(h, 0, member, &v);
  return v != 0;
}

// The objects of a scene, following ZQM_NEXT.
inline std::vector<ZQR_HANDLE> Objects(ZQR_HANDLE* scene) {
  std::vector<ZQR_HANDLE> out;
  for (ZQR_HANDLE o = Link(scene, ZQM_OBJECT); zqIsValidHandle(&o) && out.size() < 100; o = Link(&o, ZQM_NEXT))
    out.push_back(o);
  return out;
}

// The node tree below a node item in pre-order, as "name:id" with "(" and
// ")" around children.
inline std::string Tree(ZQR_HANDLE node) {
  std::string text;
  for (ZQR_HANDLE n = node; zqIsValidHandle(&n); n = Link(&n, ZQM_SIBLING)) {
    if (!text.empty()) text += " ";
    text += String(&n, ZQM_NAME) + ":" + std::to_string(Int(&n, ZQM_ID));
    ZQR_HANDLE child = Link(&n, ZQM_CHILD);
    if (zqIsValidHandle(&child)) text += "(" + Tree(child) + ")";
  }
  return text;
}

// Finds a node item by name below `node` (pre-order).
inline bool FindNode(ZQR_HANDLE node, const std::string& name, ZQR_HANDLE* out) {
  for (ZQR_HANDLE n = node; zqIsValidHandle(&n); n = Link(&n, ZQM_SIBLING)) {
    if (String(&n, ZQM_NAME) == name) {
      *out = n;
      return true;
    }
    if (FindNode(Link(&n, ZQM_CHILD), name, out)) return true;
  }
  return false;
}

// A clean host and scene library around each test.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxxsi::UnloadPlugins();
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    kxxsi::UnloadPlugins();
    kxxsi::ResetScene();
    kxxsi::TakeScriptLog();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  void LoadText(const std::string& json) {
    std::string error;
    ASSERT_TRUE(kxxsi::LoadFixtureText(json, dir_, &error)) << error;
  }
  void LoadFile(const std::string& name) {
    std::string error;
    ASSERT_TRUE(kxxsi::LoadFixture(FixturePath(name), &error)) << error;
  }
  std::vector<std::string> LogTexts() {
    std::vector<std::string> out;
    for (const auto& line : kxxsi::TakeScriptLog()) out.push_back(kxxsi::FormatLogLine(line));
    return out;
  }
  std::string dir_;
};

// Reads a scene file into a scene of its own; the scene library is started
// and stopped around it.
class SceneFile {
 public:
  explicit SceneFile(const std::string& path) {
    zqSysInitSystem();
    result = zquImportZQRFile(&scene, path.c_str(), &attribute, nullptr);
  }
  ~SceneFile() { zqSysExitSystem(); }
  SceneFile(const SceneFile&) = delete;
  SceneFile& operator=(const SceneFile&) = delete;
  ZQR_HANDLE scene{};
  uint32_t attribute = 0;
  int result = -1;
};

}  // namespace xsiexp_test
