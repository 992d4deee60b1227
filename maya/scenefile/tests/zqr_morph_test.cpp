// Morph targets, shape keys and skin weights of the scene-file exporter in
// the test host, read back from both written files.
#include "export_folder_test.h"

#include <maya/testing/run_host.h>

#include <zqr_common.h>
#include <zqrfile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Vec = std::array<float, 4>;

// An invalid handle counts as an empty list, so the loops over these lists simply run zero times
// for it.
int Count(ZQR_HANDLE* h) { return zqIsValidHandle(h) ? zqGetHandleDataCount(h) : 0; }

// Reads one member list of one element of `owner`. A list that can't be fetched comes back as an
// empty vector, the same as a list with no entries, so callers can't tell the two apart.
std::vector<Vec> Values(ZQR_HANDLE* owner, int element, uint32_t member) {
  std::vector<Vec> out;
  ZQR_HANDLE list{};
  if (zqGetHandle(owner, element, member, &list) != 0) return out;
  for (int i = 0; i < Count(&list); ++i) {
    // Zeroed for each entry because a value may fill fewer than four floats. A UV pair of 0.5, 0.5
    // is compared as {0.5, 0.5, 0, 0} in the tests, and the padding must not vary.
    Vec v{};
    zqGetFloatX(&list, i, ZQM_VALUE, v.data());
    out.push_back(v);
  }
  return out;
}

// One MorphTarget or ShapeKey element as written.
struct Geometry {
  // Filled for morph targets only; a shape key leaves it empty and is told apart by `frame`.
  std::string name;
  float frame = 0;
  std::vector<Vec> positions, normals, diffuse, specular, uvs;
  std::vector<Vec> tangents;  // tangent x, y, z and binormal x
  // Frames of the target's weight keys, in file order. Stays empty for shape keys, which have no
  // weight list read.
  std::vector<float> weightFrames;
  // Stays -1 when the flag can't be read, which keeps a missing flag distinct from a written 0 or
  // 1.
  int useTangent = -1;
};

// What one node holds in the written file. The defaults stand for "not found", so a node without a
// model or motion compares as having no normals, weights or lists.
struct NodeBack {
  int normals = 0;
  std::vector<std::vector<std::pair<int, float>>> weights;  // per vertex: (node, weight)
  bool hasModelMotion = false, hasMorphList = false, hasShapeKeyList = false;
  std::vector<Geometry> morphs, shapeKeys;
};

// Turns each element of a MorphTarget or ShapeKey list into a Geometry. Both kinds share the
// vertex, normal, colour, UV and tangent lists; `morph` chooses between the name with weight keys
// and the single frame number.
std::vector<Geometry> ReadGeometry(ZQR_HANDLE* list, bool morph) {
  std::vector<Geometry> out;
  for (int e = 0; e < Count(list); ++e) {
    Geometry g;
    if (morph) {
      char name[256] = {};
      zqGetString(list, e, ZQM_NAME, name);
      g.name = name;
    } else {
      zqGetValueFloat(list, e, ZQM_FRAME, &g.frame);
    }
    int32_t flag = -1;
    if (zqGetValueBool(list, e, ZQM_USETANGENTSPACE, &flag) == 0) g.useTangent = flag;
    g.positions = Values(list, e, ZQM_VERTEX);
    g.normals = Values(list, e, ZQM_NORMAL);
    g.diffuse = Values(list, e, ZQM_DIFFUSE);
    g.specular = Values(list, e, ZQM_SPECULAR);
    g.uvs = Values(list, e, ZQM_UV);
    ZQR_HANDLE space{}, weight{};
    if (zqGetHandle(list, e, ZQM_TANGENTSPACE, &space) == 0)
      for (int i = 0; i < Count(&space); ++i) {
        float tangent[3] = {}, binormal[3] = {};
        zqGetFloatX(&space, i, ZQM_TANGENT, tangent);
        zqGetFloatX(&space, i, ZQM_BINORMAL, binormal);
        // Only the binormal's x is kept, so that tangent and binormal fit one Vec and a single
        // Negated comparison covers both.
        g.tangents.push_back({tangent[0], tangent[1], tangent[2], binormal[0]});
      }
    if (morph && zqGetHandle(list, e, ZQM_WEIGHT, &weight) == 0)
      for (int k = 0; k < Count(&weight); ++k) {
        float frame = 0;
        zqGetValueFloat(&weight, k, ZQM_FRAME, &frame);
        g.weightFrames.push_back(frame);
      }
    out.push_back(g);
  }
  return out;
}

// Walks the tree with a loop over siblings and recursion into children, so the recursion depth
// follows the depth of the hierarchy and not the number of siblings. `node` is a copy, so stepping
// it leaves the caller's handle alone.
void ReadNodes(ZQR_HANDLE node, std::map<std::string, NodeBack>* out) {
  while (zqIsValidHandle(&node)) {
    char name[256] = {};
    zqGetString(&node, 0, ZQM_NAME, name);
    // Nodes are keyed by name alone. Two nodes of the same name would share an entry, with the
    // vertex weights of the second appended after those of the first, so the tests need unique
    // names.
    NodeBack& back = (*out)[name];
    ZQR_HANDLE item{}, motion{}, modelMotion{};
    if (zqGetHandle(&node, 0, ZQM_ITEM, &item) == 0 && zqGetHandleType(&item) == ZQM_MODEL) {
      ZQR_HANDLE vertices{}, normals{};
      if (zqGetHandle(&item, 0, ZQM_NORMAL, &normals) == 0) back.normals = Count(&normals);
      zqGetHandle(&item, 0, ZQM_VERTEX, &vertices);
      for (int v = 0; v < Count(&vertices); ++v) {
        std::vector<std::pair<int, float>> w;
        ZQR_HANDLE weights{};
        if (zqGetHandle(&vertices, v, ZQM_ENVWEIGHT, &weights) == 0)
          for (int k = 0; k < Count(&weights); ++k) {
            int32_t id = -1;
            float weight = 0;
            zqGetValueSint32(&weights, k, ZQM_NODE, &id);
            zqGetValueFloat(&weights, k, ZQM_WEIGHT, &weight);
            w.emplace_back(id, weight);
          }
        // Added even when the vertex has no weights, so that the index in `weights` remains the
        // vertex number.
        back.weights.push_back(w);
      }
    }
    // The order matters: the item is looked up through the motion handle, and its type is asked
    // for only once it is known to be valid.
    if (zqGetHandle(&node, 0, ZQM_MOTION, &motion) == 0 && zqGetHandle(&motion, 0, ZQM_ITEM, &modelMotion) == 0 &&
        zqIsValidHandle(&modelMotion) && zqGetHandleType(&modelMotion) == ZQM_MODELMOT) {
      back.hasModelMotion = true;
      ZQR_HANDLE morphs{}, keys{};
      // A list counts as present only when it can be fetched and holds at least one element; an
      // empty list reads as none.
      back.hasMorphList = zqGetHandle(&modelMotion, 0, ZQM_MORPHTARGET, &morphs) == 0 && Count(&morphs) > 0;
      back.hasShapeKeyList = zqGetHandle(&modelMotion, 0, ZQM_SHAPEKEY, &keys) == 0 && Count(&keys) > 0;
      if (back.hasMorphList) back.morphs = ReadGeometry(&morphs, true);
      if (back.hasShapeKeyList) back.shapeKeys = ReadGeometry(&keys, false);
    }
    ZQR_HANDLE child{}, sibling{};
    if (zqGetHandle(&node, 0, ZQM_CHILD, &child) == 0) ReadNodes(child, out);
    if (zqGetHandle(&node, 0, ZQM_SIBLING, &sibling) != 0) break;
    node = sibling;
  }
}

// Every node of every Object of a written file, by name.
std::map<std::string, NodeBack> ReadScene(const std::string& path) {
  std::map<std::string, NodeBack> nodes;
  ZQR_HANDLE scene{}, object{};
  uint32_t attribute = 0;
  int32_t detail = 0;
  // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a function
  // that returns one. The path in the message tells which of the two files failed.
  EXPECT_EQ(zquImportZQRFile(&scene, path.c_str(), &attribute, &detail), 0) << path;
  // `got` is set again at the end of the body by the lookup of the next object, so the condition
  // tests the step just taken and the walk ends at the first failed or invalid one.
  for (int got = zqGetHandle(&scene, 0, ZQM_OBJECT, &object); got == 0 && zqIsValidHandle(&object);) {
    ZQR_HANDLE node{}, next{};
    if (zqGetHandle(&object, 0, ZQM_NODE, &node) == 0) ReadNodes(node, &nodes);
    got = zqGetHandle(&object, 0, ZQM_NEXT, &next);
    object = next;
  }
  return nodes;
}

// Zero components need no special care: -0.0f compares equal to 0.0f.
Vec Negated(const Vec& v) { return {-v[0], -v[1], -v[2], -v[3]}; }

// Each call of Export runs the host once and reads both results, so the loops in the tests apply
// every expectation to the text file and the binary file alike.
class ZqrMorphShapes : public ZqrExportFolder {
 protected:
  // The morph fixture exported to text and binary files with the common
  // options and `options`; the nodes of each file.
  std::vector<std::map<std::string, NodeBack>> Export(const std::string& options) {
    // Placed before the test's own options. A test may name MorphMotionKeyType again with 0 and
    // expects that later entry to win over the 1 given here.
    const std::string common =
        "FileType=2;OutputNode=1;OutputModel=1;OutputEnvelope=1;OutputMotion=1;MorphMotionKeyType=1;";
    kxmaya_testing::HostRun run = kxmaya_testing::RunMayaHost(
        KXMAYA_HOST, folder_,
        "--plugin '" KX_MAYA_PLUGIN_DIR "/Maya2008ToZqr.so' --scene '" ZQR_PLUGIN_FIXTURES
        "/morph.json' --export '" + folder_ + "/out/m.zqa' --options '" + common + options + "'");
    EXPECT_EQ(run.status, 0) << run.errors;
    return {ReadScene(folder_ + "/out/m.zqa"), ReadScene(folder_ + "/out/m.zqb")};
  }
};

TEST_F(ZqrMorphShapes, TargetsFollowTheMorphSwitchesAndMirrorADoubleSidedBase) {
  for (auto& nodes : Export("OutputMorph=1;MorphVertex=0;MorphNormal=1;MorphColor=1;MorphUV=1;UseTangentSpace=1")) {
    // The map's operator[] adds an empty entry for a missing name, so a lost node shows up as a
    // failed size check below.
    const NodeBack& face = nodes["face"];
    ASSERT_EQ(face.morphs.size(), 1u);
    const Geometry& smile = face.morphs[0];
    EXPECT_EQ(smile.name, "smile");
    EXPECT_EQ(smile.weightFrames, (std::vector<float>{1, 3}));
    EXPECT_TRUE(smile.positions.empty()) << "MorphVertex off";
    // The base is double-sided: the target's normals and tangents twice,
    // the second half negated.
    int n = nodes["smile"].normals;
    // Without this a target with no normals would pass the mirror check, as the loop would never
    // run.
    ASSERT_GT(n, 0);
    ASSERT_EQ(smile.normals.size(), 2u * static_cast<size_t>(n));
    // Normal i of the second half must be the exact negation of normal i of the first: with n = 4,
    // entry 5 is compared with entry 1.
    for (int i = 0; i < n; ++i) EXPECT_EQ(smile.normals[static_cast<size_t>(n + i)], Negated(smile.normals[static_cast<size_t>(i)]));
    ASSERT_EQ(smile.tangents.size(), 8u) << "four corners' tangents of the first set, then negated";
    EXPECT_EQ(smile.tangents[4], Negated(smile.tangents[0]));
    // Colours as the Models keep them: the current set B clamped, the first other A.
    ASSERT_EQ(smile.diffuse.size(), 4u);
    EXPECT_EQ(smile.diffuse[0], (Vec{0, 1, 0, 1}));
    EXPECT_EQ(smile.diffuse[1], (Vec{0.25f, 0.5f, 0.75f, 0.5f}));
    ASSERT_EQ(smile.specular.size(), 4u);
    // 0.1 has no exact binary form, hence the tolerant comparison; the diffuse values above are
    // exact fractions and compare directly.
    EXPECT_FLOAT_EQ(smile.specular[0][0], 0.1f);
    // No file texture: the current set's three UVs alone.
    ASSERT_EQ(smile.uvs.size(), 3u);
    EXPECT_EQ(smile.uvs[2], (Vec{0.5f, 0.5f, 0, 0}));
    EXPECT_FALSE(face.hasShapeKeyList) << "targets are exported: no shape keys";
  }
  // Sampled weights: a key at every frame, the same geometry.
  for (auto& nodes : Export("OutputMorph=1;MorphMotionKeyType=0;MorphVertex=0;MorphNormal=1;MorphColor=1;MorphUV=1")) {
    ASSERT_EQ(nodes["face"].morphs.size(), 1u);
    const Geometry& smile = nodes["face"].morphs[0];
    // The same weight curve had keys at 1 and 3 in the first export; sampling adds frame 2 between
    // them.
    EXPECT_EQ(smile.weightFrames, (std::vector<float>{1, 2, 3}));
    EXPECT_TRUE(smile.positions.empty());
    EXPECT_EQ(smile.normals.size(), 2u * static_cast<size_t>(nodes["smile"].normals));
    EXPECT_TRUE(smile.tangents.empty()) << "UseTangentSpace off";
    EXPECT_EQ(smile.uvs.size(), 3u);
  }
  // The switches the other way round: positions alone, with UseTangentSpace left on to show that
  // it writes nothing while normals are off.
  for (auto& nodes : Export("OutputMorph=1;MorphVertex=1;MorphNormal=0;MorphColor=0;MorphUV=0;UseTangentSpace=1")) {
    ASSERT_EQ(nodes["face"].morphs.size(), 1u);
    const Geometry& smile = nodes["face"].morphs[0];
    ASSERT_EQ(smile.positions.size(), 4u);
    EXPECT_EQ(smile.positions[0], (Vec{0, -1, 0, 0}));
    EXPECT_TRUE(smile.normals.empty());
    EXPECT_TRUE(smile.tangents.empty()) << "tangents follow the normals";
    EXPECT_TRUE(smile.diffuse.empty());
    EXPECT_TRUE(smile.uvs.empty());
  }
}

TEST_F(ZqrMorphShapes, ShapeKeysWhereNoTargetsAreExportedAtKeysOrEveryFrame) {
  const std::string shapes = "OutputShape=1;Vertex=1;PolygonNormal=1;PolygonColor=1;PolygonUV=1;";
  struct Case {
    std::string options;
    bool targets;                          // the base keeps its targets
    std::vector<float> baseKeys, jellyKeys;  // frames; none: no list
  } cases[] = {
      {shapes + "OutputMorph=1;ShapeMotionKeyType=1", true, {}, {2, 3}},
      {shapes + "OutputMorph=0;ShapeMotionKeyType=1", false, {1, 3}, {2, 3}},
      {shapes + "OutputMorph=0;ShapeMotionKeyType=0", false, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    for (auto& nodes : Export(c.options)) {
      const NodeBack& face = nodes["face"];
      const NodeBack& jelly = nodes["jelly"];
      EXPECT_EQ(face.hasMorphList, c.targets);
      std::vector<float> baseKeys, jellyKeys;
      for (const Geometry& g : face.shapeKeys) baseKeys.push_back(g.frame);
      for (const Geometry& g : jelly.shapeKeys) jellyKeys.push_back(g.frame);
      // Whole vectors are compared, so the order of the keys and any duplicate frame count too. In
      // the first case the base has no shape keys at all, because its targets are exported.
      EXPECT_EQ(baseKeys, c.baseKeys);
      EXPECT_EQ(jellyKeys, c.jellyKeys);
      // Guards the [0] below. A failure here leaves the whole test, so the remaining cases don't
      // run.
      ASSERT_FALSE(jelly.shapeKeys.empty());
      const Geometry& key = jelly.shapeKeys[0];
      EXPECT_EQ(key.positions.size(), 3u);
      EXPECT_EQ(key.normals.size(), static_cast<size_t>(jelly.normals));
      ASSERT_EQ(key.diffuse.size(), 3u);
      EXPECT_EQ(key.diffuse[0], (Vec{0.5f, 0.25f, 1, 1})) << "2 is 1";
      EXPECT_TRUE(key.specular.empty()) << "one colour set";
      EXPECT_EQ(key.uvs.size(), 3u);
      EXPECT_TRUE(key.tangents.empty()) << "shape keys carry no tangent space";
      EXPECT_EQ(key.useTangent, 1) << "no option switches it: the element's default";
      // The double-sided base's keys mirror its normals.
      for (const Geometry& g : face.shapeKeys) EXPECT_EQ(g.normals.size(), 2u * static_cast<size_t>(face.normals / 2));
    }
  }
  for (auto& nodes : Export("OutputShape=1;Vertex=0;PolygonNormal=0;PolygonColor=0;PolygonUV=1;ShapeMotionKeyType=1")) {
    // Two keys, matching frames 2 and 3 of the key-only case above; switching components off must
    // not remove the keys themselves.
    ASSERT_EQ(nodes["jelly"].shapeKeys.size(), 2u);
    const Geometry& key = nodes["jelly"].shapeKeys[0];
    EXPECT_TRUE(key.positions.empty());
    EXPECT_TRUE(key.normals.empty());
    EXPECT_TRUE(key.diffuse.empty());
    EXPECT_EQ(key.uvs.size(), 3u);
  }
  // With both outputs off, a key type on its own must not bring either list into the file.
  for (auto& nodes : Export("OutputShape=0;OutputMorph=0;ShapeMotionKeyType=1")) {
    EXPECT_FALSE(nodes["jelly"].hasShapeKeyList);
    EXPECT_FALSE(nodes["face"].hasMorphList);
  }
}

TEST_F(ZqrMorphShapes, SkinWeightsAtOrBelowAMillionthAreDropped) {
  for (auto& nodes : Export("")) {
    const NodeBack& limb = nodes["limb"];
    using Weights = std::vector<std::pair<int, float>>;
    ASSERT_EQ(limb.weights.size(), 3u);
    // The rig's nodes by number: rig 0, limb 1, hip 2, knee 3.
    EXPECT_EQ(limb.weights[0], (Weights{{2, 1.0f}})) << "0.000001 is dropped";
    // Pairs compare exactly and in order: node 2 comes before node 3, and 0.5 is exact in a float.
    EXPECT_EQ(limb.weights[1], (Weights{{2, 0.5f}, {3, 0.5f}}));
    EXPECT_EQ(limb.weights[2], (Weights{{3, 1.0f}})) << "0.0000005 is dropped";
  }
}

}  // namespace
