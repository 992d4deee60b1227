// Shared by the mesh tests: exporting through xsihost with the scene state
// dumped before and after, and reading models, polygons, vertices and value
// lists of the written scene.
#pragma once

#include <cmath>

#include "motion_support.h"

namespace xsiexp_test {

struct Corner {
  int32_t vertex = -1, normal = -1, diffuse = -1, specular = -1;
  std::vector<int32_t> uvs;
};

struct Face {
  int32_t id = -1, cluster = -1, normal = -1, type = -1;
  std::vector<Corner> corners;
};

inline int32_t IntAt(ZQR_HANDLE* h, int32_t i, uint32_t member) {
  int32_t v = -12345;
  zqGetValueSint32(h, i, member, &v);
  return v;
}

inline ZQR_HANDLE LinkAt(ZQR_HANDLE* h, int32_t i, uint32_t member) {
  ZQR_HANDLE out{};
  zqGetValueDataHandle(h, i, member, &out);
  return out;
}

inline int32_t Count(ZQR_HANDLE h) { return zqIsValidHandle(&h) ? zqGetHandleDataCount(&h) : 0; }

inline std::vector<Face> Faces(ZQR_HANDLE model) {
  std::vector<Face> out;
  ZQR_HANDLE polygons = Link(&model, ZQM_POLYGON);
  for (int32_t i = 0; i < Count(polygons); ++i) {
    Face f;
    f.id = IntAt(&polygons, i, ZQM_ID);
    f.cluster = IntAt(&polygons, i, ZQM_MATERIALCLUSTER);
    f.normal = IntAt(&polygons, i, ZQM_NORMAL);
    f.type = IntAt(&polygons, i, ZQM_TYPE);
    ZQR_HANDLE corners = LinkAt(&polygons, i, ZQM_POLYVTX);
    for (int32_t c = 0; c < Count(corners); ++c) {
      Corner k;
      k.vertex = IntAt(&corners, c, ZQM_VERTEX);
      k.normal = IntAt(&corners, c, ZQM_NORMAL);
      if (zqHasMember(&corners, ZQM_DIFFUSE)) k.diffuse = IntAt(&corners, c, ZQM_DIFFUSE);
      if (zqHasMember(&corners, ZQM_SPECULAR)) k.specular = IntAt(&corners, c, ZQM_SPECULAR);
      ZQR_HANDLE layers = LinkAt(&corners, c, ZQM_UVLAYER);
      for (int32_t u = 0; u < Count(layers); ++u) k.uvs.push_back(IntAt(&layers, u, ZQM_UV));
      f.corners.push_back(k);
    }
    out.push_back(f);
  }
  return out;
}

inline std::vector<float> ValueAt(ZQR_HANDLE* list, int32_t i, int n) {
  std::vector<float> v(n, -12345.0f);
  zqGetValueFloatArray(list, i, ZQM_VALUE, v.data());
  return v;
}

// The exporter's runs with the scene state before and after each.
class MeshRun : public ExportRun {
 public:
  static ZQR_HANDLE NodeOfName(SceneFile& file, const std::string& name) { return NodeOf(file, name); }

 protected:
  std::string ExportDumped(const std::string& json, const std::function<void(ZQRExportOptions&)>& edit = {}) {
    const std::string fixture = dir_ + "/mesh" + std::to_string(++runs_) + ".json";
    WriteText(fixture, json);
    return ExportFileDumped(fixture, edit);
  }
  std::string ExportFileDumped(const std::string& fixture, const std::function<void(ZQRExportOptions&)>& edit = {}) {
    std::string scene;
    kxxsi_testing::HostRun run = RunExport(fixture, edit, &scene);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run.status == 0 ? scene : "";
  }
  // The export of a fixture file, failed or not; `scene` gets the path of
  // the scene file it writes (.zqa unless `edit` chooses otherwise).
  kxxsi_testing::HostRun RunExport(const std::string& fixture, const std::function<void(ZQRExportOptions&)>& edit,
                                   std::string* scene) {
    const std::string name = "out" + std::to_string(++runs_);
    int32_t fileType = 0;
    WriteOptions(dir_ + "/" + name + ".kxr", [&](ZQRExportOptions& o) {
      o.outputFileType = 0;
      if (edit) edit(o);
      fileType = o.outputFileType;
    });
    before_ = dir_ + "/" + name + ".before.json";
    after_ = dir_ + "/" + name + ".after.json";
    char* cwd = getcwd(nullptr, 0);
    setenv("KXPATH", dir_.c_str(), 1);
    EXPECT_EQ(chdir(dir_.c_str()), 0);
    kxxsi_testing::HostRun run = kxxsi_testing::RunXsiHost(
        XSIEXP_HOST, "--plugin '" XSIEXP_PLUGIN "' --scene '" + fixture + "' --dump-before '" + before_ +
                         "' --dump '" + after_ + "' --command \"ExportZQR kxr=" + name + ".kxr out=" + dir_ +
                         "/D fname=" + name + "\"");
    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    unsetenv("KXPATH");
    lines_ = run.lines;
    *scene = dir_ + "/D/" + name + (fileType == 0 ? ".zqa" : ".zqb");
    return run;
  }
  // The scene states before and after the last run, without the frame.
  std::string StatesBefore() const { return States(before_); }
  std::string StatesAfter() const { return States(after_); }
  static std::string States(const std::string& path) {
    std::string text = ReadText(path);
    size_t at = text.find("\"states\"");
    return at == std::string::npos ? text : text.substr(at);
  }
  // The model item of a node; invalid when it has none.
  static ZQR_HANDLE ModelOf(SceneFile& file, const std::string& node) {
    ZQR_HANDLE n = NodeOf(file, node);
    ZQR_HANDLE item = Link(&n, ZQM_ITEM);
    return zqIsValidHandle(&item) && zqGetHandleType(&item) == static_cast<int32_t>(ZQM_MODEL) ? item : ZQR_HANDLE{};
  }
  std::string before_, after_;
  std::vector<std::string> lines_;
};

}  // namespace xsiexp_test
