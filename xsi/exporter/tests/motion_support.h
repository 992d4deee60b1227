// Shared by the motion, chain, camera and light tests: exporting a fixture
// through xsihost and the plug-in, and reading key lists and motion items
// of the written scene.
#pragma once

#include <xsi/testing/run_host.h>

#include <unistd.h>

#include "xsiexp_test_support.h"

namespace xsiexp_test {

constexpr uint32_t kOutput = 0x40000000u;

struct Key {
  float frame = 0, value = 0;
  int32_t type = -1;
  std::vector<float> in, out;
};

// The keys of a key list; type, in and out only for ZQM_TFLOATKEY lists.
inline std::vector<Key> Keys(ZQR_HANDLE list) {
  std::vector<Key> keys;
  if (!zqIsValidHandle(&list)) return keys;
  const bool typed = zqGetHandleType(&list) == static_cast<int32_t>(ZQM_TFLOATKEY);
  for (int32_t i = 0, n = zqGetHandleDataCount(&list); i < n; ++i) {
    Key k;
    zqGetValueFloat(&list, i, ZQM_FRAME, &k.frame);
    zqGetValueFloat(&list, i, ZQM_KEY, &k.value);
    if (typed) {
      zqGetValueSint32(&list, i, ZQM_TYPE, &k.type);
      float x = 0, y = 0, z = 0;
      zqGetValueFloatX3(&list, i, ZQM_INPARAM, &x, &y, &z);
      k.in = {x, y, z};
      zqGetValueFloatX3(&list, i, ZQM_OUTPARAM, &x, &y, &z);
      k.out = {x, y, z};
    }
    keys.push_back(k);
  }
  return keys;
}

inline std::vector<float> Frames(ZQR_HANDLE list) {
  std::vector<float> out;
  for (const Key& k : Keys(list)) out.push_back(k.frame);
  return out;
}

inline std::vector<float> Values(ZQR_HANDLE list) {
  std::vector<float> out;
  for (const Key& k : Keys(list)) out.push_back(k.value);
  return out;
}

inline std::vector<ZQR_HANDLE> Link3(ZQR_HANDLE* h, uint32_t member) {
  std::vector<ZQR_HANDLE> out(3);
  zqGetValueDataHandleX3(h, 0, member, out.data());
  return out;
}

inline std::vector<ZQR_HANDLE> Link4(ZQR_HANDLE* h, uint32_t member) {
  std::vector<ZQR_HANDLE> out(4);
  zqGetValueDataHandleX4(h, 0, member, out.data());
  return out;
}

inline bool Has(ZQR_HANDLE h) { return zqIsValidHandle(&h) != 0; }

inline bool HasLink(ZQR_HANDLE* h, uint32_t member) { return Has(Link(h, member)); }

// The TRS motion item of a node; invalid when it has none.
inline ZQR_HANDLE TrsMotion(ZQR_HANDLE node) {
  ZQR_HANDLE motion = Link(&node, ZQM_MOTION);
  return Link(&motion, ZQM_TRSMOTION);
}

// Exports fixtures with xsihost and the plug-in and reads the result back.
class ExportRun : public HostTest {
 protected:
  // Writes the fixture and the options, runs the export; the scene file's
  // path, empty when the run failed.
  std::string Export(const std::string& json, const std::function<void(ZQRExportOptions&)>& edit = {}) {
    const std::string fixture = dir_ + "/scene" + std::to_string(++runs_) + ".json";
    WriteText(fixture, json);
    return ExportFile(fixture, edit);
  }
  std::string ExportFile(const std::string& fixture, const std::function<void(ZQRExportOptions&)>& edit = {}) {
    const std::string name = "out" + std::to_string(++runs_);
    WriteOptions(dir_ + "/" + name + ".kxr", edit);
    ZQRExportOptions chosen;
    kxrGetZQRExportOptionsType()->setDefaults(&chosen);
    if (edit) edit(chosen);
    char* cwd = getcwd(nullptr, 0);
    setenv("KXPATH", dir_.c_str(), 1);
    EXPECT_EQ(chdir(dir_.c_str()), 0);
    kxxsi_testing::HostRun run = kxxsi_testing::RunXsiHost(
        XSIEXP_HOST, "--plugin '" XSIEXP_PLUGIN "' --scene '" + fixture + "' --command \"ExportZQR kxr=" + name +
                         ".kxr out=" + dir_ + "/D fname=" + name + "\"");
    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    unsetenv("KXPATH");
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.status == 0 ? dir_ + "/D/" + name + (chosen.outputFileType == 0 ? ".zqa" : ".zqb") : "";
  }
  // The node of this name in any object of the file.
  static ZQR_HANDLE NodeOf(SceneFile& file, const std::string& name) {
    ZQR_HANDLE out{};
    for (ZQR_HANDLE o : Objects(&file.scene))
      if (FindNode(Link(&o, ZQM_NODE), name, &out)) return out;
    ADD_FAILURE() << "no node " << name;
    return out;
  }
  int runs_ = 0;
};

}  // namespace xsiexp_test
