// Prints a hash of everything the Maya scene layer's build makes (shape
// table with its groups, index lists and geometry, camera, light and
// material tables, the host's messages, progress and scene afterwards), one
// line per case: the benchmark scenes and every fixture of a folder under
// several walk switches. Two builds of the layer and host give the same
// output exactly when they build the same tables: diff the outputs after a
// change that must not alter results. "--print N" writes case N's text.
#include <mdt.h>

#include <maya/global.h>
#include <maya/host.h>

#include <cinttypes>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layer.h"
#include "support/maya_scenes.h"

namespace {

struct Case {
  std::string name;
  std::string text;    // fixture text, or empty with `file`
  std::string file;
  std::string folder;  // relative paths of the fixture
  int walkMode = 0, transformMode = 2, keepEmpty = 1;
  bool window = true;  // false: no progress window open, as in the benchmark
};

// A mesh of quads in two shading groups with a second UV set that some
// faces lack wholly or in part, and a colour set on some corners.
std::string MixedMesh(int quads) {
  std::string points, faces, full, part, colours;
  for (int i = 0; i <= quads; ++i) {
    std::string x = std::to_string(i);
    if (i) points += ',';
    points += "[" + x + ",0,0],[" + x + ",1,0]";
  }
  for (int q = 0; q < quads; ++q) {
    int a = 2 * q, b = a + 2, c = a + 3, d = a + 1;
    std::string face = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
    std::string sep = q ? "," : "";
    faces += sep + "[" + face + "]";
    full += sep + "[0,1,2,3]";
    part += sep + (q % 3 == 0 ? "[-1,-1,-1,-1]" : q % 3 == 1 ? "[0,-1,2,3]" : "[3,2,1,0]");
    colours += sep + (q % 2 ? "[0,1,-1,0]" : "[-1,-1,-1,-1]");
  }
  std::string half = std::to_string(quads / 2 - 1), next = std::to_string(quads / 2), last = std::to_string(quads - 1);
  return "{\"nodes\": [{\"name\": \"strip\", \"type\": \"transform\"},\n"
         "{\"name\": \"stripShape\", \"type\": \"mesh\", \"parents\": [\"strip\"], \"mesh\": {\"points\": [" + points +
         "], \"faces\": [" + faces + "], \"uvSets\": [{\"name\": \"map1\", \"uvs\": [[0,0],[1,0],[1,1],[0,1]], \"ids\": [" + full +
         "]}, {\"name\": \"part\", \"uvs\": [[0,0],[1,0],[1,1],[0,1]], \"ids\": [" + part +
         "]}], \"colorSets\": [{\"name\": \"c\", \"colors\": [[1,0,0,1],[0,1,0,0.5]], \"ids\": [" + colours + "]}]}},\n"
         "{\"name\": \"matA\", \"type\": \"lambert\", \"attributes\": {\"outColor\": [0, 0, 0]}},\n"
         "{\"name\": \"matB\", \"type\": \"phong\", \"attributes\": {\"outColor\": [0, 0, 0]}},\n"
         "{\"name\": \"sgA\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
         "\"members\": [\"|strip|stripShape.f[0:" + half + "]\"]},\n"
         "{\"name\": \"sgB\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
         "\"members\": [\"|strip|stripShape.f[" + next + ":" + last + "]\"]}],\n"
         "\"connections\": [[\"matA.outColor\", \"sgA.surfaceShader\"], [\"matB.outColor\", \"sgB.surfaceShader\"]]}\n";
}

class Out {
 public:
  Out& operator<<(const std::string& s) { text_ += s; text_ += ' '; return *this; }
  Out& operator<<(const char* s) { return *this << std::string(s ? s : "(null)"); }
  Out& operator<<(long long v) { return *this << std::to_string(v); }
  Out& operator<<(int v) { return *this << static_cast<long long>(v); }
  Out& operator<<(size_t v) { return *this << static_cast<long long>(v); }
  Out& operator<<(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%a", v);
    return *this << std::string(b);
  }
  Out& operator<<(float v) { return *this << static_cast<double>(v); }
  void Line() { text_ += '\n'; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string Name(const MObject& o) { return o.isNull() ? "-" : DtObjectGetName(o); }

template <class T>
void List(Out& out, const char* label, const std::vector<T>& values) {
  out << label << values.size();
  for (const T& v : values) out << v;
  out.Line();
}

void Geometry(Out& out, const mdt::DtGeometry& g) {
  out << "geometry" << Name(g.groupShapeNode) << g.groupCount << g.vertexCount << g.uvSetCount << g.normalCount
      << g.polygonCount << g.faceVertexColorCount;
  out.Line();
  for (const mdt::DtGroup& group : g.groups) out << "group" << Name(group.shader) << Name(group.shape);
  out.Line();
  for (size_t i = 0; i < g.vertexIndex.size(); ++i) List(out, "vertexIndex", g.vertexIndex[i]);
  for (size_t i = 0; i < g.normalIndex.size(); ++i) List(out, "normalIndex", g.normalIndex[i]);
  for (size_t i = 0; i < g.faceIndex.size(); ++i) List(out, "faceIndex", g.faceIndex[i]);
  for (size_t i = 0; i < g.colorIndex.size(); ++i) List(out, "colorIndex", g.colorIndex[i]);
  for (int u = 0; u < mdt::kMaxUVSets; ++u) {
    for (size_t i = 0; i < g.uvIndex[u].size(); ++i) List(out, "uvIndex", g.uvIndex[u][i]);
    if (!g.uvs[u].empty() || g.uvCounts[u]) {
      out << "uvCount" << g.uvCounts[u];
      List(out, "uvs", g.uvs[u]);
    }
  }
  List(out, "vertices", g.vertices);
  List(out, "normals", g.normals);
  List(out, "polygonNormals", g.polygonNormals);
  std::vector<int> colours(g.vertexColors.begin(), g.vertexColors.end());
  List(out, "vertexColors", colours);
  List(out, "faceVertexColors", g.faceVertexColors);
}

void Tables(Out& out) {
  out << "counts" << DtShapeGetCount() << DtGroupNodeGetCount() << DtJointGetCount() << DtIkHandleGetCount()
      << DtEffectorGetCount() << DtLocatorGetCount() << DtConstraintGetCount() << DtModelGetCount()
      << DtCurveGetCount() << DtCameraGetCount() << DtLightGetCount();
  out.Line();
  if (const mdt::DtSceneLocal* t = mdt::ShapeTable()) {
    out << "entries" << t->shapes.size();
    out.Line();
    for (const mdt::DtShapeEntry& e : t->shapes) {
      out << "entry" << e.originalIndex << e.parent << e.path.fullPathName().str() << e.kind << Name(e.transform)
          << Name(e.shapeNode) << Name(e.geometryNode) << e.texturedGroupCount;
      out.Line();
      if (e.geometry) Geometry(out, *e.geometry);
    }
    List(out, "childStart", t->childStart);
    List(out, "childList", t->childList);
  }
  if (const auto* cameras = mdt::CameraTable())
    for (const mdt::DtCameraEntry& c : *cameras) out << "camera" << c.kind << Name(c.camera) << Name(c.transform);
  out.Line();
  if (const auto* lights = mdt::LightTable())
    for (const mdt::DtLightEntry& l : *lights)
      out << "light" << l.kind << l.intensity << l.kindFactor << Name(l.light) << Name(l.transform);
  out.Line();
  if (const MtTable* m = MtGetTable()) {
    out << "materials" << m->shapeCount << m->materialCount << m->materialCapacity << m->textureCount
        << m->textureCapacity;
    out.Line();
    for (int i = 0; i < m->materialCount; ++i) {
      const MtMaterial& mat = m->materials[i];
      out << "material" << mat.name << Name(mat.shader) << mat.colorTexture.value_or("-")
          << mat.colorTextureFile.value_or("-") << mat.transparencyTextured << mat.flag;
      for (const auto& channel : mat.channelTextures) out << channel.value_or("-");
      if (const MtDescription* d = mat.description.get()) {
        out << d->shininess << d->transparency << d->diffuseCoeff;
        for (const float* colour : {d->diffuseColor, d->incandescence, d->color, d->ambientColor, d->specularColor})
          for (int k = 0; k < 4; ++k) out << colour[k];
      }
      out.Line();
    }
    for (int i = 0; i < m->textureCount; ++i) {
      const MtTexture& tex = m->textures[i];
      out << "texture" << tex.name << tex.fileName << tex.placementNode.value_or("-") << tex.isFile << tex.width
          << tex.height << tex.components << tex.pixels.size();
      uint64_t h = 1469598103934665603ull;
      for (unsigned char c : tex.pixels) h = (h ^ c) * 1099511628211ull;
      out << static_cast<long long>(h);
      out.Line();
    }
  }
  if (const DtScene* s = DtSceneGetRecord()) out << "scene" << s->animated;
  out << "progress" << mthProgressGet() << MProgressWindow::progressStatus().str();
  out.Line();
}

std::string Run(const Case& c) {
  DtSceneFree();
  kxmaya::ResetHostSwitches();
  kxmaya::ResetScene();
  std::string error;
  bool loaded = c.text.empty() ? kxmaya::LoadFixture(c.file, &error) : kxmaya::LoadFixtureText(c.text, c.folder, &error);
  Out out;
  out << c.name << c.walkMode << c.transformMode << c.keepEmpty;
  out.Line();
  if (!loaded) {
    out << "refused" << error;
    return out.Text();
  }
  DtExtSetWalkMode(c.walkMode);
  DtExtSetTransformMode(c.transformMode);
  DtExtSetShapeChildren(1);
  DtExtSetKeepEmptyTransforms(c.keepEmpty);
  DtExtSetExportCameras(true);
  DtExtSetExportLights(true);
  DtExtSetAmbientTextures(1);
  DtExtSetPlacementRestore(1);
  DtSceneInit("digest");
  DtFrameSetStart(1);
  DtFrameSetEnd(1);
  DtFrameSetBy(1);
  if (c.window) mthProgressOpen("digest", 0, 20000);
  DtSceneBuild();
  Tables(out);
  if (c.window) mthProgressEnd();
  for (const std::string& m : kxmaya::TakeMessages()) out << "message" << m;
  out.Line();
  out << kxmaya::DumpScene();
  DtSceneFree();
  return out.Text();
}

std::vector<Case> Cases(const char* fixtures) {
  std::vector<Case> cases;
  for (int transforms : {20, 5000, 20000}) cases.push_back({"transforms" + std::to_string(transforms), kxbench::ManyTransforms(transforms), "", "/bench"});
  for (int faces : {7, 1000, 250000}) cases.push_back({"mesh" + std::to_string(faces), kxbench::BigMesh(faces), "", "/bench"});
  for (int quads : {3, 40}) cases.push_back({"mixed" + std::to_string(quads), MixedMesh(quads), "", "/bench"});
  for (Case c : {cases[0], cases[4]}) {
    c.name += "-nowindow";
    c.window = false;
    cases.push_back(c);
  }
  if (fixtures) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures))
      if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
      for (int walk : {0, 1, 2, 5})
        for (int transform : {0, 2})
          for (int keep : {0, 1}) {
            Case c{std::filesystem::path(file).filename().string(), "", file, ""};
            c.walkMode = walk;
            c.transformMode = transform;
            c.keepEmpty = keep;
            cases.push_back(c);
          }
  }
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  const char* fixtures = nullptr;
  int print = -1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--print" && i + 1 < argc)
      print = std::atoi(argv[++i]);
    else
      fixtures = argv[i];
  }
  std::vector<Case> cases = Cases(fixtures);
  for (size_t i = 0; i < cases.size(); ++i) {
    if (print >= 0 && static_cast<int>(i) != print) continue;
    std::string text = Run(cases[i]);
    if (print >= 0) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      continue;
    }
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    std::printf("%3zu %-24s %d %d %d %016" PRIx64 " %zu\n", i, cases[i].name.c_str(), cases[i].walkMode,
                cases[i].transformMode, cases[i].keepEmpty, h, text.size());
  }
  return 0;
}
