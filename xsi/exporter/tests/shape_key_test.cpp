// Shape keys through xsihost and the plug-in: morph targets in group
// order with their weights and changed vertices and normals, whether the
// weights come from the mixer or the cluster, baked shapes and their
// thinning, clip time controls, source meshes, and the combiner and shape
// track put back afterwards.
#include "mesh_support.h"

namespace {

using namespace xsiexp_test;

constexpr uint32_t kMorphAll = kOutput | 0x1u | 0x2u | 0x4u;

ZQR_HANDLE ModelMotion(SceneFile& file, const std::string& node) {
  ZQR_HANDLE n = MeshRun::NodeOfName(file, node);
  ZQR_HANDLE motion = Link(&n, ZQM_MOTION);
  return Link(&motion, ZQM_ITEM);
}

std::vector<std::string> Names(ZQR_HANDLE targets) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < Count(targets); ++i) out.push_back(String(&targets, ZQM_NAME, i));
  return out;
}

struct Moved {
  int32_t id;
  std::vector<float> value;
  bool operator==(const Moved& o) const { return id == o.id && value == o.value; }
  friend void PrintTo(const Moved& m, std::ostream* os) {
    *os << m.id << ":(" << m.value.at(0) << ", " << m.value.at(1) << ", " << m.value.at(2) << ")";
  }
};

std::vector<Moved> Vectors(ZQR_HANDLE list) {
  std::vector<Moved> out;
  for (int32_t i = 0; i < Count(list); ++i) out.push_back({IntAt(&list, i, ZQM_ID), ValueAt(&list, i, 3)});
  return out;
}

// A quad with keys weighted on their cluster, without a mixer: the mesh
// at a frame follows the combiner alone.
const char* kPlainShapes = R"({"frames": {"start": 1, "end": 30, "current": 1}, "objects": [
  {"name": "source", "type": "polymsh", "mesh": {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 5, 0], [2, 2, 2]],
    "polygons": [[0, 1, 2, 3], [1, 4, 2]]}},
  {"name": "blob", "type": "polymsh", "mesh": {
    "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0], [2, 2, 2]], "polygons": [[0, 1, 2, 3], [1, 4, 2]],
    "clusters": [{"name": "Shape", "type": "pnt", "elements": [0, 1, 2, 4], "properties": [
      {"name": "Grow", "type": "clskey", "values": [[0, 0, 1], [0, 0, 0], [0, 0, 2], [1, 0, 0]],
       "weight": {"keys": [[1, 0], [10, 1]]}},
      {"name": "Copied", "type": "clskey", "values": [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]],
       "copiedFrom": "source", "weight": {"keys": [[1, 0], [10, 1]]}}]}]}}]})";

TEST_F(MeshRun, ShapeGroupsAreSortedBytewiseAndClipTimeControlsMoveTheWeights) {
  SceneFile file(ExportFileDumped(XSI_SHARED_FIXTURES "/shapes.json",
                                  [](ZQRExportOptions& o) { o.outputMorphWtMotion = kMorphAll; }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE motion = ModelMotion(file, "face");
  ASSERT_EQ(zqGetHandleType(&motion), static_cast<int32_t>(ZQM_MODELMOT));
  ZQR_HANDLE targets = Link(&motion, ZQM_MORPHTARGET);
  ASSERT_EQ(Names(targets), (std::vector<std::string>{"Smile", "Frown"})) << "group \"B\" before \"a\"";
  EXPECT_EQ(Frames(LinkAt(&targets, 0, ZQM_WEIGHT)), (std::vector<float>{1, 11}));
  // startoffset 100, clipin 1, scale 2: frame 5 of the clip plays at 102.
  EXPECT_EQ(Frames(LinkAt(&targets, 1, ZQM_WEIGHT)), (std::vector<float>{100, 102}));
  EXPECT_EQ(StatesAfter(), StatesBefore());
}

TEST_F(MeshRun, ShapeOptimizeKeepsTheMovedVerticesOnly) {
  struct Case {
    int optimize;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {{1, {0, 2, 4}}, {0, {0, 1, 2, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optimize);
    SceneFile file(ExportDumped(kPlainShapes, [&](ZQRExportOptions& o) {
      o.outputMorphWtMotion = kMorphAll;
      o.shapeMotOptimize = c.optimize;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE motion = ModelMotion(file, "blob");
    ZQR_HANDLE targets = Link(&motion, ZQM_MORPHTARGET);
    ASSERT_EQ(Names(targets), (std::vector<std::string>{"Grow", "Copied"}));
    std::vector<Moved> grow = Vectors(LinkAt(&targets, 0, ZQM_VERTEX));
    std::vector<int32_t> ids;
    for (const Moved& m : grow) ids.push_back(m.id);
    EXPECT_EQ(ids, c.ids);
    ASSERT_FALSE(grow.empty());
    EXPECT_EQ(grow.front(), (Moved{0, {0, 0, 1}}));
    EXPECT_EQ(grow.back(), (Moved{4, {3, 2, 2}}));
    EXPECT_FALSE(Bool(&targets, ZQM_USEUV));
    EXPECT_EQ(StatesAfter(), StatesBefore());
  }
}

TEST_F(MeshRun, UseTargetTakesTheSourceMeshAndFallsBackToTheSoloShape) {
  SceneFile file(ExportDumped(kPlainShapes, [](ZQRExportOptions& o) {
    o.outputMorphWtMotion = kMorphAll;
    o.xsiUseTargetMorph = 1;
  }));
  ASSERT_EQ(file.result, 0);
  ZQR_HANDLE motion = ModelMotion(file, "blob");
  ZQR_HANDLE targets = Link(&motion, ZQM_MORPHTARGET);
  ASSERT_EQ(Count(targets), 2);
  EXPECT_EQ(Vectors(LinkAt(&targets, 1, ZQM_VERTEX)), (std::vector<Moved>{{3, {0, 5, 0}}})) << "from \"source\"";
  EXPECT_EQ(Vectors(LinkAt(&targets, 0, ZQM_VERTEX)).size(), 3u) << "no source: the soloed shape";
  EXPECT_EQ(StatesAfter(), StatesBefore());
}

// Two triangles, each folded by a key of its own into an axis plane, so
// the folded normals are exact. MIXER, WEIGHT and COMBINER say where the
// keys' weights come from: clips in the scene root's mixer (as XSI
// animates shape keys), the cluster, or a key the artist left soloed.
const char* kFolds = R"({"frames": {"start": 1, "end": 30, "current": 1}, MIXER
  "objects": [{"name": "flap", "type": "polymsh", "mesh": {
    "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [2, 0, 0], [3, 0, 0], [2, 1, 0]],
    "polygons": [[0, 1, 2], [3, 4, 5]],
    "clusters": [{"name": "Shape", "type": "pnt", "elements": [2, 4], "properties": [
      {"name": "FoldA", "type": "clskey", "values": [[0, -1, 1], [0, 0, 0]] WEIGHT},
      {"name": "FoldB", "type": "clskey", "values": [[0, 0, 0], [-1, 0, -1]] WEIGHT}]}]COMBINER}}]})";

struct FoldScene {
  std::string mixer, weight, combiner;
};

std::string Folds(const FoldScene& scene) {
  std::string text = kFolds;
  auto put = [&](const std::string& mark, const std::string& value) {
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
  };
  put("MIXER", scene.mixer);
  put("WEIGHT", scene.weight);
  put("COMBINER", scene.combiner);
  return text;
}

// At the export frame, the first, FoldA weighs 1 and FoldB 0.5.
const char* kFoldClips = R"([{"name": "FoldA_Clip", "weight": {"keys": [[1, 1], [10, 0]]}},
    {"name": "FoldB_Clip", "weight": {"keys": [[1, 0.5], [15, 1]]}}])";

std::string FoldTrack(bool muted) {
  return std::string(R"("mixer": {"tracks": [{"name": "Shapes", "type": "shape", "mute": )") +
         (muted ? "true" : "false") + R"(, "clips": )" + kFoldClips + "}]},";
}

TEST_F(MeshRun, MorphTargetsAreMeasuredFromTheUnweightedBaseWhateverDrivesTheWeights) {
  struct Case {
    const char* weights;
    FoldScene scene;
    int32_t weightKeys;
  };
  const Case cases[] = {
      {"shape track clips", {FoldTrack(false), "", ""}, 2},
      {"clips of a muted shape track", {FoldTrack(true), "", ""}, 2},
      {"the cluster, at 0", {"", R"(, "weight": {"keys": [[1, 0], [10, 1]]})", ""}, 2},
      {"the cluster, at 1", {"", R"(, "weight": {"keys": [[1, 1], [10, 0]]})", ""}, 2},
      {"the cluster, constant 1", {"", R"(, "weight": 1)", ""}, 0},
      {"a key left soloed", {FoldTrack(false), "", R"(, "combiner": {"ShowResult": false, "SoloIndex": 2})"}, 2},
      {"a compound clip on an animation track",
       {std::string(R"("mixer": {"tracks": [{"name": "Anim", "clips": [{"name": "Combo", "tracks": [
          {"name": "Inner", "type": "shape", "clips": )") + kFoldClips + "}]}]}]},",
        "", ""},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weights);
    SceneFile file(ExportDumped(Folds(c.scene), [](ZQRExportOptions& o) {
      o.outputMorphWtMotion = kMorphAll;
      o.shapeMotOptimize = 1;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE motion = ModelMotion(file, "flap");
    ZQR_HANDLE targets = Link(&motion, ZQM_MORPHTARGET);
    ASSERT_EQ(Names(targets), (std::vector<std::string>{"FoldA", "FoldB"}));
    EXPECT_EQ(Vectors(LinkAt(&targets, 0, ZQM_VERTEX)), (std::vector<Moved>{{2, {0, 0, 1}}}));
    EXPECT_EQ(Vectors(LinkAt(&targets, 0, ZQM_NORMAL)),
              (std::vector<Moved>{{0, {0, -1, 0}}, {1, {0, -1, 0}}, {2, {0, -1, 0}}}));
    EXPECT_EQ(Vectors(LinkAt(&targets, 1, ZQM_VERTEX)), (std::vector<Moved>{{4, {2, 0, -1}}}));
    EXPECT_EQ(Vectors(LinkAt(&targets, 1, ZQM_NORMAL)),
              (std::vector<Moved>{{3, {1, 0, 0}}, {4, {1, 0, 0}}, {5, {1, 0, 0}}}));
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Count(LinkAt(&targets, i, ZQM_WEIGHT)), c.weightKeys) << i;
    // The base mesh is unfolded, its normals face +z.
    ZQR_HANDLE model = ModelOf(file, "flap");
    ZQR_HANDLE vertices = Link(&model, ZQM_VERTEX);
    ASSERT_EQ(Count(vertices), 6);
    for (const auto& [v, expected] : {std::pair{2, std::vector<float>{0, 1, 0}}, {4, {3, 0, 0}}}) {
      float x = -1, y = -1, z = -1;
      zqGetValueFloatX3(&vertices, v, ZQM_POSITION, &x, &y, &z);
      EXPECT_EQ((std::vector<float>{x, y, z}), expected) << v;
    }
    ZQR_HANDLE normals = Link(&model, ZQM_NORMAL);
    ASSERT_GT(Count(normals), 0);
    for (int32_t n = 0; n < Count(normals); ++n) EXPECT_EQ(ValueAt(&normals, n, 3), (std::vector<float>{0, 0, 1})) << n;
    EXPECT_EQ(StatesAfter(), StatesBefore());
  }
}

// Weights from a clip of a muted shape track, linear from 10 to 20; the
// key moves a point within the triangle's plane, so normals stay.
const char* kBaked = R"({"frames": {"start": 1, "end": 30, "current": 1},
  "mixer": {"tracks": [{"name": "Shapes", "type": "shape", "mute": true,
    "clips": [{"name": "Grow_Clip", "weight": {"keys": [[10, 0], [20, 1]]}}]}]},
  "objects": [{"name": "blob", "type": "polymsh", "mesh": {
    "points": [[0, 0, 0], [1, 0, 0], [1, 1, 0]], "polygons": [[0, 1, 2]],
    "clusters": [{"name": "Shape", "type": "pnt", "elements": [2], "properties": [
      {"name": "Grow", "type": "clskey", "values": [[0, 10, 0]]}]}]}}]})";

TEST_F(MeshRun, ConvertShapeBakesTheWeightRangeAndThinsLinearChanges) {
  struct Case {
    int optimize;
    std::vector<float> frames;
  };
  const Case cases[] = {{0, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}, {1, {10, 20}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optimize);
    SceneFile file(ExportDumped(kBaked, [&](ZQRExportOptions& o) {
      o.outputMorphWtMotion = kMorphAll;
      o.xsiConvertShape = 1;
      o.shapeMotOptimize = c.optimize;
    }));
    ASSERT_EQ(file.result, 0);
    ZQR_HANDLE motion = ModelMotion(file, "blob");
    EXPECT_FALSE(HasLink(&motion, ZQM_MORPHTARGET));
    ZQR_HANDLE shapes = Link(&motion, ZQM_SHAPEKEY);
    std::vector<float> frames;
    for (int32_t i = 0; i < Count(shapes); ++i) {
      float f = 0;
      zqGetValueFloat(&shapes, i, ZQM_FRAME, &f);
      frames.push_back(f);
    }
    EXPECT_EQ(frames, c.frames);
    ASSERT_FALSE(frames.empty());
    ZQR_HANDLE last = LinkAt(&shapes, Count(shapes) - 1, ZQM_VERTEX);
    EXPECT_EQ(Vectors(last).at(2), (Moved{2, {1, 11, 0}}));
    EXPECT_EQ(Count(LinkAt(&shapes, 0, ZQM_NORMAL)), 3) << "a normal per triangle corner";
    // The track was muted before the export; baking unmuted it.
    EXPECT_NE(StatesBefore().find("\"Scene_Root.Mixer.Shapes.mute\": true"), std::string::npos) << StatesBefore();
    EXPECT_EQ(StatesAfter(), StatesBefore());
  }
}

}  // namespace
