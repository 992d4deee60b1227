// The batch mode on scenes whose values the runtime data cannot carry: key
// frames beyond 16 bits, more nodes than 16-bit indices reach, NaN and
// infinite positions. Each run fails, says why in the log and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/fe_scenes.h"
#include "support/fe_support.h"
#include "support/read_scene_builder.h"
#include "frontend/zqkg.h"
#include "zqr.h"
#include "zqrfile.h"

namespace {

namespace fs = std::filesystem;
using readtest::IdOf;
using readtest::Make;

// Builds a small valid scene, lets each case spoil one aspect of it, and runs the batch on the
// result. Square returns the handles a case may change; Write applies the change before saving, so
// the batch meets the bad values in the file as a user's scene would bring them. Converted then
// shows whether any output was left behind. Each case works in a folder named after it, which
// keeps logs and output apart.
struct Scene {
  ZQR_HANDLE scene, object, root, box, vertices;
};

// Scene "values", frames 0 to 10: object "thing" whose node "box" holds a
// square on one plain material.
Scene Square() {
  // The braces fill the members in the order they are declared. All of them have one type, so
  // reordering the struct would mix up the handles without a compile error.
  Scene s{Make(ZQM_SCENE), Make(ZQM_OBJECT), Make(ZQM_NODE), Make(ZQM_NODE), Make(ZQM_VERTEX, 4)};
  zqSetString(&s.scene, 0, ZQM_NAME, "values");
  zqSetValueFloat(&s.scene, 0, ZQM_STARTFRAME, 0);
  zqSetValueFloat(&s.scene, 0, ZQM_ENDFRAME, 10);
  zqSetValueFloat(&s.scene, 0, ZQM_FRAMERATE, 30);
  zqSetString(&s.object, 0, ZQM_NAME, "thing");
  zqSetString(&s.root, 0, ZQM_NAME, "root");
  zqSetString(&s.box, 0, ZQM_NAME, "box");
  zqSetHandle(&s.scene, 0, ZQM_OBJECT, &s.object);
  zqSetHandle(&s.object, 0, ZQM_NODE, &s.root);
  zqSetHandle(&s.root, 0, ZQM_CHILD, &s.box);

  ZQR_HANDLE materials = Make(ZQM_MATERIAL), clusters = Make(ZQM_MATERIALCLUSTER);
  zqSetString(&materials, 0, ZQM_NAME, "plain");
  zqSetHandle(&s.object, 0, ZQM_MATERIAL, &materials);
  // Materials are reached through IDs in two steps: the polygon names the cluster, and the cluster
  // names the material.
  zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
  zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);

  // Bit 0 of v gives x and bit 1 gives y, so vertices 0 to 3 lie at (0,0), (1,0), (0,1) and (1,1).
  for (int v = 0; v < 4; ++v)
    zqSetValueFloatX3(&s.vertices, v, ZQM_POSITION, v & 1 ? 1.0f : 0.0f, v & 2 ? 1.0f : 0.0f, 0.0f);
  ZQR_HANDLE model = Make(ZQM_MODEL), normals = Make(ZQM_VECTOR3), polygons = Make(ZQM_POLYGON),
             corners = Make(ZQM_POLYVTX, 4);
  zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 0, 1);
  // Walks round the edge of the square: (0,0), (1,0), (1,1), (0,1). Taking the vertices in plain
  // order would make the outline cross itself.
  const int order[4] = {0, 1, 3, 2};
  for (int k = 0; k < 4; ++k) {
    zqSetValueSint32(&corners, k, ZQM_VERTEX, IdOf(&s.vertices, order[k]));
    zqSetValueSint32(&corners, k, ZQM_NORMAL, IdOf(&normals));
  }
  zqSetValueSint32(&polygons, 0, ZQM_MATERIALCLUSTER, IdOf(&clusters));
  zqSetHandle(&polygons, 0, ZQM_POLYVTX, &corners);
  zqSetHandle(&model, 0, ZQM_VERTEX, &s.vertices);
  zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
  zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
  zqSetHandle(&s.box, 0, ZQM_ITEM, &model);
  return s;
}

class BatchValues : public ::testing::Test {
 protected:
  void SetUp() override { fetest::UseProgramIn(dir_); }
  void TearDown() override { zqkg::SetProgramPath(""); }

  // Writes <folder>/scene.zqa, its floats as exact bit images so that NaN
  // survives the file, and the options of the conversion as scene.kxr.
  void Write(const std::string& folder, const std::function<void(Scene&)>& spoil, bool nodeMotion) {
    // The scene is built inside the callback because writing a scene starts the scene library
    // anew; handles made before the call would belong to the earlier start.
    fetest::WriteScene(dir_ / (folder + "/scene.zqa"), [&] {
      Scene s = Square();
      spoil(s);
      return s.scene;
    }, ZQRFILE_ATTR_HEX);
    fetest::WriteOptions(dir_ / (folder + "/scene.kxr"),
                         [&](KXRConvertOptions& o) { o.outputNodeMotion = nodeMotion; }, fetest::kDxg20Row, "values");
  }

  // Gives bare file names from any depth. A folder that was never created counts the same as an
  // empty one, since either means that nothing was converted.
  std::vector<std::string> Converted(const std::string& folder) const {
    std::vector<std::string> files;
    const fs::path out = dir_.Path() / folder / "DirectX Generation2.0";
    if (fs::exists(out))
      for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) files.push_back(e.path().filename().string());
    return files;
  }

  fetest::TempDir dir_;
};

TEST_F(BatchValues, ScenesTheRuntimeDataCannotCarryFailWithTheirReason) {
  constexpr float kInf = std::numeric_limits<float>::infinity(), kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::function<void(Scene&)> spoil;
    std::string message;
    // Cases that leave this out convert without node motion; only the key frame case needs it,
    // because its bad values sit in a motion.
    bool nodeMotion = false;
  } cases[] = {
      {"frames",
       [](Scene& s) {
         ZQR_HANDLE motion = Make(ZQM_MOTION), trs = Make(ZQM_TRSMOTION), keys = Make(ZQM_FLOATKEY, 2);
         // 40000 is above 32767, the largest signed 16-bit value, though it would fit an unsigned
         // one.
         zqSetValueFloat(&keys, 0, ZQM_FRAME, 40000);
         zqSetValueFloat(&keys, 1, ZQM_FRAME, 40100);
         zqSetValueFloat(&keys, 1, ZQM_KEY, 1.5f);
         // Only the middle axis, Y, has keys, hence the "roty" in the expected motion name.
         ZQR_HANDLE axes[3] = {{}, keys, {}};
         zqSetValueDataHandleX3(&trs, 0, ZQM_ROTATION, axes);
         zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
         zqSetHandle(&s.box, 0, ZQM_MOTION, &motion);
       },
       "Key frame 40000.0 of motion \"roty_values_thing_box\" does not fit in a 16-bit frame. Turn on resetStartFrame to "
       "count frames from the scene's start frame, or set nodeMotionAngle to ANGLE32 for float frames.",
       true},
      {"nodes",
       [](Scene& s) {
         // Each new node becomes the sibling of the one before. With root and box the 40000 nodes
         // make the 40002 of the message, above the limit of 32768.
         ZQR_HANDLE last = s.box;
         for (int i = 0; i < 40000; ++i) {
           ZQR_HANDLE node = Make(ZQM_NODE);
           zqSetString(&node, 0, ZQM_NAME, ("n" + std::to_string(i)).c_str());
           zqSetHandle(&last, 0, ZQM_SIBLING, &node);
           last = node;
         }
       },
       "Too many nodes in Object.(\"values_thing\" 40002 nodes, a node list holds at most 32768)"},
      {"positions",
       [&](Scene& s) {
         // Vertex 0 stays finite, so the message names 1 as the first bad position and counts 3 of
         // 4. The count goes by vertex, not by component: vertex 1 has two bad components and
         // still counts once.
         zqSetValueFloatX3(&s.vertices, 1, ZQM_POSITION, kInf, -kNaN, 0);
         zqSetValueFloatX3(&s.vertices, 2, ZQM_POSITION, 0, kNaN, 0);
         zqSetValueFloatX3(&s.vertices, 3, ZQM_POSITION, 1, 1, -kInf);
       },
       "Not a finite number: vertex position 1 of the model of node \"box\" (3 of 4). object name : thing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.spoil, c.nodeMotion);
    const fetest::BatchRun run =
        fetest::Run({"StandAlone", std::string(c.name) + "/scene.zqa", "-xe"}, dir_.Path().string());
    EXPECT_NE(run.status, 0) << run.out << run.err;
    const std::string log = fetest::ReadText(dir_ / (std::string(c.name) + "/scene.log"));
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_EQ(Converted(c.name), std::vector<std::string>{});
  }
}

}  // namespace
