// In-process runs of the translator's writer with the scene export, the
// scene taken at the hand-off and read back into plain records.
#pragma once

#include <mdt.h>
#include <mld_options.h>
#include <mth_export.h>
#include <mth_plugin.h>
#include <mth_shell.h>

#include <maya/global.h>
#include <maya/host.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <zqr2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace export_test {

// The scene as a dump shows it, without the record of MEL commands run.
inline nlohmann::json SceneState() {
  // The dump is parsed so that two states compare as JSON values. Erasing a top-level key that is
  // absent does nothing, but `dump["session"]` has to be an object: indexing an absent key inserts
  // null, and erasing by key from null throws.
  nlohmann::json dump = nlohmann::json::parse(kxmaya::DumpScene());
  dump.erase("commands");
  dump["session"].erase("workspace");
  return dump;
}

// MAYA_EXPORT_FIXTURES has to be a string literal set by the build; the name is appended to it
// after one slash.
inline std::string FixturePath(const std::string& name) { return std::string(MAYA_EXPORT_FIXTURES) + "/" + name; }

using Vec = std::array<float, 4>;

// One key reduced to its first component. `type` stays 0 unless ReadKeys meets a list of handle
// type 0x104000.
struct KeyInfo {
  float frame = 0, value = 0;
  int type = 0;
};
using KeyList = std::vector<KeyInfo>;

// Keeps the order of the list without sorting, so a test can also check that keys were written in
// ascending order.
inline std::vector<float> Frames(const KeyList& keys) {
  std::vector<float> frames;
  for (const auto& k : keys) frames.push_back(k.frame);
  return frames;
}

// A copy of one node that holds no handles, so it can still be read after the scene is freed.
// ReadNode fills the node and item parts, ReadMotion the animated parts; the -1 defaults and the
// `has` flags mark what was not found.
struct NodeInfo {
  std::string name;
  int id = -1;
  int envRef = 0;
  int rotationType = -1;
  Vec translation{}, rotation{}, quaternion{}, initTranslation{}, initRotation{}, initScale{};
  Vec rotatePivot{}, scalePivot{};
  std::string child, sibling;
  int itemType = 0;
  std::string source;  // an instance: its source's node name
  // Keyed by ZQM member and filled for a node with an item of whatever type. Int starts from 0, so
  // a 0 here can also mean that the item gave no value.
  std::map<uint32_t, int> ints;
  // Filled for camera and light items; for the other item types the map stays empty. A scalar
  // member sits in component 0.
  std::map<uint32_t, Vec> floats;  // one to four components
  bool hasMotion = false;
  int motionRotationType = -1;
  // "T0".."T2", "R0".."R2", "S0".."S2", "Q" (x of each quaternion), "D" (display)
  std::map<std::string, KeyList> keys;
  // Handle type of the motion's item; ReadMotion uses it to choose which members to read.
  int itemMotionType = 0;
  // Bit j stands for component j: links on components 0 and 2 give 1 | 4 = 5. An entry of 0 means
  // the member was read but linked no list, while no entry means the read was skipped or failed.
  std::map<std::string, int> itemLinks;  // bits of the linked components
  // A Model item: its lists.
  struct Model {
    // Runs parallel to `weights`: entry v of both belongs to vertex v.
    std::vector<Vec> positions;
    std::vector<std::vector<std::pair<int, float>>> weights;  // (node id, weight) per vertex
    int normals = 0, polygonNormals = 0;
    std::vector<std::string> colourSets;  // by element
    std::vector<std::vector<Vec>> colours;
    std::vector<std::string> uvSets;
    std::vector<int> uvCounts;
    std::string tangentSpace;
    std::vector<int> tangentIds;
    int binormals = 0;
    // `vertices` and `normals` have one entry per corner. The other three gain an entry only where
    // the corner has that layer, so their indices can shift: if corner 1 of a triangle has no UV
    // layer, uvs[1] belongs to corner 2.
    struct Polygon {
      int id = -1, cluster = -1, polygonNormal = -1;
      std::vector<int> vertices, normals, uvs, colours;  // per corner; uvs and colours of the first set
      std::vector<int> tangents;                         // per corner: the first tangent layer's tangent id
    };
    std::vector<Polygon> polygons;
  } model;
  // A ModelMotion in the node's Motion element.
  struct Geometry {
    // `id` and `name` are filled for morph targets and `frame` for shape keys; the fields of the
    // other kind keep their defaults.
    int id = -1;
    float frame = 0;
    std::string name;
    int use[5] = {-1, -1, -1, -1, -1};  // position, normal, colour, UV, tangent; -1 unwritten
    std::vector<Vec> positions;
    std::vector<Vec> normals;
    int colourSets = 0, uvSets = 0;
    bool tangentSpace = false;
    // Set for morph targets alone, and true even when the linked weight list holds no keys.
    bool hasWeight = false;
    KeyList weight;
  };
  // With `hasShapeKeyList` this tells three cases apart: no model motion, a model motion without a
  // shape key list, and a list that is present but empty.
  bool hasModelMotion = false;
  bool hasShapeKeyList = false;
  std::vector<Geometry> shapeKeys, morphTargets;
  // User data keys: float keys, and the integer list's type, frames, IDs and key types.
  bool hasUserFloat = false, hasUserInteger = false;
  KeyList userFloat;
  int userIntegerType = 0;
  // `userFrames`, `userIds` and `userTypes` grow together in ReadUserKeys, so index k means the
  // same key in all three.
  std::vector<float> userFrames;
  std::vector<int> userIds, userTypes;
  // A Curve item: its NURBSCurve data.
  int curveDimension = -1, curveLoop = -1;
  std::vector<float> knots;
  std::vector<Vec> controlPoints;
};

// `transparency` starts at -1 and `specularLevel` at 0; these values remain if the read writes
// nothing.
struct MaterialInfo {
  std::string name;
  int shadingType = 0;
  Vec diffuse{}, ambient{};
  bool hasSpecular = false;
  float specularLevel = 0, transparency = -1;
};

// `rootNode` is a key into Snapshot::nodes, from which the tree is followed through `child` and
// `sibling`; an empty string ends a chain.
struct ObjectInfo {
  int id = -1;
  std::string name;
  int frame = 0, cameras = 0, lights = 0, bones = 0;
  std::string rootNode;
  std::vector<MaterialInfo> materials;
  std::vector<std::array<int, 2>> clusters;  // material, custom shader
};

// Everything a test can check once the scene is gone. `called` separates an export that never
// reached the hand-off from one that handed over an empty scene. `result` is an input: a test sets
// it before the export to choose what CaptureScene returns.
struct Snapshot {
  bool called = false;
  std::string toolName, sceneName;
  int cameras = -1, lights = -1;
  float start = 0, end = 0;
  std::vector<ObjectInfo> objects;
  // One map for the nodes of all objects, so a name that occurs twice keeps only the record stored
  // last.
  std::map<std::string, NodeInfo> nodes;  // by the name the scene gives them
  std::string outputDirName;
  int result = 0;  // what the stand-in answers
};

// A static inside an inline function is one object across all translation units, so the hand-off
// callback and the tests share it. It outlives each test and CaptureScene appends to it, so it has
// to be reset before every capture.
inline Snapshot& Captured() {
  static Snapshot snapshot;
  return snapshot;
}

// Zeroed first, so components that the member does not have read as 0. The member may have at most
// four floats, the size of the buffer.
inline Vec Floats(ZQR_HANDLE* h, uint32_t member) {
  Vec v{};
  zqGetFloatX(h, 0, member, v.data());
  return v;
}

// Reads element 0 and gives 0 if nothing is written; where 0 must differ from unwritten, the
// callers read the value directly and test the return code.
inline int Int(ZQR_HANDLE* h, uint32_t member) {
  int32_t v = 0;
  zqGetValueSint32(h, 0, member, &v);
  return v;
}

// Like Int, but for element `index` of a list handle.
inline int Int2(ZQR_HANDLE* h, int index, uint32_t member) {
  int32_t v = 0;
  zqGetValueSint32(h, index, member, &v);
  return v;
}

// The buffer is zeroed, so a read that writes nothing gives an empty string.
inline std::string Text2(ZQR_HANDLE* h, int index, uint32_t member) {
  char buffer[2048] = {};
  zqGetString2(h, index, member, buffer, sizeof buffer);
  return buffer;
}

// Has half the buffer of Text2, so text that may reach 1024 bytes needs the other helper.
inline std::string Text(ZQR_HANDLE* h, uint32_t member) {
  char buffer[1024] = {};
  zqGetString2(h, 0, member, buffer, sizeof buffer);
  return buffer;
}

// Keys of a list, or of the list an FCurve links.
inline KeyList ReadKeys(ZQR_HANDLE list) {
  // Type 0x60000 is a wrapper whose keys sit one link further, so the handle is swapped for the
  // inner list before anything is counted. `list` is a by-value copy, so the caller's handle is
  // unchanged.
  if (zqIsValidHandle(&list) && zqGetHandleType(&list) == 0x60000) {
    ZQR_HANDLE inner{};
    zqGetHandle(&list, 0, ZQM_KEY, &inner);
    list = inner;
  }
  // An invalid handle, including an inner list that was not found, gives an empty result and the
  // loop below does not run.
  KeyList keys(zqIsValidHandle(&list) ? static_cast<size_t>(zqGetHandleDataCount(&list)) : 0);
  // Taken after the unwrapping, as it is the inner list's type that decides whether keys carry a
  // type.
  bool typical = zqIsValidHandle(&list) && zqGetHandleType(&list) == 0x104000;
  for (size_t i = 0; i < keys.size(); ++i) {
    int index = static_cast<int>(i);
    zqGetValueFloat(&list, index, ZQM_FRAME, &keys[i].frame);
    float value[4] = {};
    // Keys of type 0x101000 have several components and need the vector getter with its four-float
    // buffer; the others are single floats. Only component 0 is kept, so a key of (0.5, 0, 0, 1)
    // is recorded as 0.5.
    if (zqGetHandleType(&list) == 0x101000)
      zqGetFloatX(&list, index, ZQM_KEY, value);
    else
      zqGetValueFloat(&list, index, ZQM_KEY, value);
    keys[i].value = value[0];
    if (typical) zqGetValueSint32(&list, index, ZQM_TYPE, &keys[i].type);
  }
  return keys;
}

// Declared ahead because ReadGeometry and ReadUserKeys use it before its definition.
inline int Count(ZQR_HANDLE* h);

// Reads both kinds of geometry list, which share their layout apart from the heading: `morph`
// selects ID, name and weight keys, otherwise the frame is read.
inline std::vector<NodeInfo::Geometry> ReadGeometry(ZQR_HANDLE* list, bool morph) {
  std::vector<NodeInfo::Geometry> out;
  for (int e = 0; e < Count(list); ++e) {
    NodeInfo::Geometry g;
    int32_t v = 0;
    if (morph) {
      zqGetValueSint32(list, e, ZQM_ID, &v);
      g.id = v;
      char name[256] = {};
      zqGetString2(list, e, ZQM_NAME, name, sizeof name);
      g.name = name;
    } else {
      zqGetValueFloat(list, e, ZQM_FRAME, &g.frame);
    }
    // The order has to match the index order documented at Geometry::use, since the loop stores
    // flag u in use[u].
    const uint32_t uses[5] = {ZQM_USEPOSITION, ZQM_USENORMAL, ZQM_USEVTXCOLOR, ZQM_USEUV, ZQM_USETANGENT};
    for (int u = 0; u < 5; ++u) {
      int32_t flag = -1;
      // A getter returns 0 on success; on failure the entry stays at -1, which keeps "unwritten"
      // apart from a written false.
      if (zqGetValueBool(list, e, uses[u], &flag) == 0) g.use[u] = flag;
    }
    ZQR_HANDLE positions{}, normals{}, colours{}, uvs{}, space{}, weight{};
    zqGetHandle(list, e, ZQM_VERTEX, &positions);
    for (int p = 0; p < Count(&positions); ++p) {
      Vec value{};
      zqGetFloatX(&positions, p, ZQM_VALUE, value.data());
      g.positions.push_back(value);
    }
    zqGetHandle(list, e, ZQM_NORMAL, &normals);
    for (int n = 0; n < Count(&normals); ++n) {
      Vec value{};
      zqGetFloatX(&normals, n, ZQM_VALUE, value.data());
      g.normals.push_back(value);
    }
    zqGetHandle(list, e, ZQM_VERTEXCOLOR, &colours);
    g.colourSets = Count(&colours);
    zqGetHandle(list, e, ZQM_TEXCOORD, &uvs);
    g.uvSets = Count(&uvs);
    // Both checks are needed: the read can succeed and still give a handle that links nothing.
    g.tangentSpace = zqGetHandle(list, e, ZQM_TANGENTSPACE, &space) == 0 && zqIsValidHandle(&space);
    if (morph && zqGetHandle(list, e, ZQM_WEIGHT, &weight) == 0 && zqIsValidHandle(&weight)) {
      g.hasWeight = true;
      g.weight = ReadKeys(weight);
    }
    out.push_back(g);
  }
  return out;
}

// The float and integer lists are independent, so a motion can have either, both or neither.
inline void ReadUserKeys(ZQR_HANDLE* motion, NodeInfo* info) {
  ZQR_HANDLE floats{}, integers{};
  if (zqGetHandle(motion, 0, ZQM_NODEUSER_FLOAT, &floats) == 0 && zqIsValidHandle(&floats)) {
    info->hasUserFloat = true;
    info->userFloat = ReadKeys(floats);
  }
  if (zqGetHandle(motion, 0, ZQM_NODEUSER_UID, &integers) == 0 && zqIsValidHandle(&integers)) {
    info->hasUserInteger = true;
    info->userIntegerType = zqGetHandleType(&integers);
    for (int k = 0; k < Count(&integers); ++k) {
      float frame = 0;
      uint32_t id = 0;
      int32_t type = -1;
      zqGetValueFloat(&integers, k, ZQM_FRAME, &frame);
      zqGetValueUint32(&integers, k, ZQM_ID, &id);
      // Key types are read only from lists of type 0x106000. Other lists still push -1, which
      // keeps the three vectors the same length.
      if (info->userIntegerType == 0x106000) zqGetValueSint32(&integers, k, ZQM_TYPE, &type);
      info->userFrames.push_back(frame);
      // The ID is read as unsigned and stored as int, so 0xFFFFFFFF shows up as -1.
      info->userIds.push_back(static_cast<int32_t>(id));
      info->userTypes.push_back(type);
    }
  }
}

// Without a valid motion it returns at once: `hasMotion` stays false and `keys` empty. Otherwise a
// channel gets an entry in `keys` only if its list is linked, so a test can tell an unlinked
// channel from one with no keys.
inline void ReadMotion(ZQR_HANDLE* node, NodeInfo* info) {
  ZQR_HANDLE motion{};
  if (zqGetHandle(node, 0, ZQM_MOTION, &motion) != 0 || !zqIsValidHandle(&motion)) return;
  info->hasMotion = true;
  info->motionRotationType = Int(&motion, ZQM_ROTATIONTYPE);
  ReadUserKeys(&motion, info);
  ZQR_HANDLE trs{};
  zqGetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
  // The prefix is joined with the component number, so component 1 of the rotation is stored under
  // "R1".
  const std::pair<uint32_t, const char*> groups[] = {{ZQM_TRANSLATION, "T"}, {ZQM_ROTATION, "R"}, {ZQM_SCALE, "S"}};
  for (const auto& [member, prefix] : groups) {
    ZQR_HANDLE lists[3] = {};
    zqGetHandleX(&trs, 0, member, lists);
    for (int j = 0; j < 3; ++j)
      if (zqIsValidHandle(&lists[j])) info->keys[prefix + std::to_string(j)] = ReadKeys(lists[j]);
  }
  // Camera and light motions: "<member in hex>/<component>" or "<member in hex>".
  ZQR_HANDLE item{};
  if (zqGetHandle(&motion, 0, ZQM_ITEM, &item) == 0 && zqIsValidHandle(&item)) {
    info->itemMotionType = zqGetHandleType(&item);
    if (info->itemMotionType == ZQM_MODELMOT) {
      info->hasModelMotion = true;
      ZQR_HANDLE shapes{}, morphs{};
      if (zqGetHandle(&item, 0, ZQM_SHAPEKEY, &shapes) == 0 && zqIsValidHandle(&shapes)) {
        info->hasShapeKeyList = true;
        info->shapeKeys = ReadGeometry(&shapes, false);
      }
      if (zqGetHandle(&item, 0, ZQM_MORPHTARGET, &morphs) == 0 && zqIsValidHandle(&morphs))
        info->morphTargets = ReadGeometry(&morphs, true);
    }
    // Lower-case digits without a 0x prefix: a member of 0x1a0 gives "1a0". Tests have to build
    // their lookup keys the same way.
    auto hex = [](uint32_t member) {
      char text[16];
      std::snprintf(text, sizeof text, "%x", member);
      return std::string(text);
    };
    // Item type 0x25000 is not asked for a colour nor 0x26000 for an up target, so those entries
    // are absent from `itemLinks` for these types.
    for (uint32_t member : {ZQM_TARGET, ZQM_UPTARGET, ZQM_COLOR}) {
      if (info->itemMotionType == 0x25000 && member == ZQM_COLOR) continue;
      if (info->itemMotionType == 0x26000 && member == ZQM_UPTARGET) continue;
      // Cleared for each member, so no handle is carried over from the one before; slots that the
      // getter leaves alone are skipped by the validity check.
      ZQR_HANDLE lists[4] = {};
      if (zqGetHandleX(&item, 0, member, lists) != 0) continue;
      // Created before the components are looked at, so a member that is present with no linked
      // list still shows up as 0.
      info->itemLinks[hex(member)] = 0;
      for (int j = 0; j < 4; ++j) {
        if (!zqIsValidHandle(&lists[j])) continue;
        info->itemLinks[hex(member)] |= 1 << j;
        info->keys[hex(member) + "/" + std::to_string(j)] = ReadKeys(lists[j]);
      }
    }
    // These have a single list each, so the key is the hex member with no slash. The loop asks for
    // all of them whatever the item type, and those that fail to read leave no entry.
    for (uint32_t member : {ZQM_ROLL, ZQM_ANGLE, ZQM_NEARZ, ZQM_FARZ, ZQM_INTENSITY, ZQM_INNERANGLE, ZQM_OUTERANGLE,
                            ZQM_NEARRANGE_START, ZQM_NEARRANGE_END, ZQM_FARRANGE_START, ZQM_FARRANGE_END}) {
      ZQR_HANDLE list{};
      if (zqGetHandle(&item, 0, member, &list) == 0 && zqIsValidHandle(&list)) info->keys[hex(member)] = ReadKeys(list);
    }
  }
  ZQR_HANDLE quaternion{}, display{};
  if (zqGetHandle(&trs, 0, ZQM_QUATERNION, &quaternion) == 0 && zqIsValidHandle(&quaternion))
    info->keys["Q"] = ReadKeys(quaternion);
  if (zqGetHandle(&motion, 0, ZQM_DISPLAY, &display) == 0 && zqIsValidHandle(&display))
    info->keys["D"] = ReadKeys(display);
}

// Gives 0 for an invalid handle, which lets the loops here run over an absent list without a check
// of their own.
inline int Count(ZQR_HANDLE* h) { return zqIsValidHandle(h) ? zqGetHandleDataCount(h) : 0; }

// Copies the lists in their stored order, since polygons refer to vertices, normals, UVs and
// colours by index.
inline void ReadModel(ZQR_HANDLE* model, NodeInfo::Model* out) {
  ZQR_HANDLE list{};
  zqGetHandle(model, 0, ZQM_VERTEX, &list);
  for (int v = 0; v < Count(&list); ++v) {
    Vec p{};
    zqGetFloatX(&list, v, ZQM_POSITION, p.data());
    out->positions.push_back(p);
    ZQR_HANDLE weights{};
    std::vector<std::pair<int, float>> w;
    if (zqGetHandle(&list, v, ZQM_ENVWEIGHT, &weights) == 0)
      for (int k = 0; k < Count(&weights); ++k) {
        int32_t id = -1;
        float weight = 0;
        zqGetValueSint32(&weights, k, ZQM_NODE, &id);
        zqGetValueFloat(&weights, k, ZQM_WEIGHT, &weight);
        w.emplace_back(id, weight);
      }
    // Pushed even when the vertex has no weights, so that `weights` stays as long as `positions`.
    out->weights.push_back(w);
  }
  ZQR_HANDLE normals{}, polygonNormals{}, colours{}, uvs{}, space{};
  zqGetHandle(model, 0, ZQM_NORMAL, &normals);
  zqGetHandle(model, 0, ZQM_POLYNORMAL, &polygonNormals);
  out->normals = Count(&normals);
  out->polygonNormals = Count(&polygonNormals);
  zqGetHandle(model, 0, ZQM_VERTEXCOLOR, &colours);
  for (int c = 0; c < Count(&colours); ++c) {
    char name[256] = {};
    zqGetString2(&colours, c, ZQM_NAME, name, sizeof name);
    out->colourSets.push_back(name);
    ZQR_HANDLE values{};
    zqGetHandle(&colours, c, ZQM_COLOR, &values);
    std::vector<Vec> set;
    for (int j = 0; j < Count(&values); ++j) {
      Vec rgba{};
      zqGetFloatX(&values, j, ZQM_VALUE, rgba.data());
      set.push_back(rgba);
    }
    // Pushed for an empty set too, so colours[c] goes with colourSets[c].
    out->colours.push_back(set);
  }
  zqGetHandle(model, 0, ZQM_TEXCOORD, &uvs);
  // Only the number of UVs per set is kept, not the coordinates; uvCounts[s] goes with uvSets[s].
  for (int s = 0; s < Count(&uvs); ++s) {
    char name[256] = {};
    zqGetString2(&uvs, s, ZQM_NAME, name, sizeof name);
    out->uvSets.push_back(name);
    ZQR_HANDLE values{};
    zqGetHandle(&uvs, s, ZQM_UV, &values);
    out->uvCounts.push_back(Count(&values));
  }
  ZQR_HANDLE polygons{};
  zqGetHandle(model, 0, ZQM_POLYGON, &polygons);
  for (int f = 0; f < Count(&polygons); ++f) {
    NodeInfo::Model::Polygon p;
    p.id = Int2(&polygons, f, ZQM_ID);
    p.cluster = Int2(&polygons, f, ZQM_MATERIALCLUSTER);
    p.polygonNormal = Int2(&polygons, f, ZQM_POLYNORMAL);
    ZQR_HANDLE corners{};
    zqGetHandle(&polygons, f, ZQM_POLYVTX, &corners);
    for (int c = 0; c < Count(&corners); ++c) {
      p.vertices.push_back(Int2(&corners, c, ZQM_VERTEX));
      p.normals.push_back(Int2(&corners, c, ZQM_NORMAL));
      // These hide the model-wide lists of the same names: here they are the layers of one corner,
      // and element 0 of each is its first set.
      ZQR_HANDLE uvs{}, colours{}, tangents{};
      if (zqGetHandle(&corners, c, ZQM_UVLAYER, &uvs) == 0 && Count(&uvs) > 0) p.uvs.push_back(Int2(&uvs, 0, ZQM_UV));
      if (zqGetHandle(&corners, c, ZQM_TANGENTSPACELAYER, &tangents) == 0 && Count(&tangents) > 0)
        p.tangents.push_back(Int2(&tangents, 0, ZQM_TANGENT));
      if (zqGetHandle(&corners, c, ZQM_VERTEXCOLORLAYER, &colours) == 0 && Count(&colours) > 0)
        p.colours.push_back(Int2(&colours, 0, ZQM_COLOR));
    }
    out->polygons.push_back(p);
  }
  if (zqGetHandle(model, 0, ZQM_TANGENTSPACE, &space) == 0 && zqIsValidHandle(&space)) {
    out->tangentSpace = Text(&space, ZQM_NAME);
    ZQR_HANDLE tangents{}, binormals{};
    zqGetHandle(&space, 0, ZQM_TANGENT, &tangents);
    zqGetHandle(&space, 0, ZQM_BINORMAL, &binormals);
    for (int j = 0; j < Count(&tangents); ++j) out->tangentIds.push_back(Int2(&tangents, j, ZQM_ID));
    out->binormals = Count(&binormals);
  }
}

// Walks the tree depth first and returns the node's name, which the caller stores as its link. For
// a root A with child B, and C as B's sibling, A.child is "B", B.sibling is "C" and C's links are
// empty. Siblings recurse as well, so the depth grows with a long row of them, and the links must
// not form a cycle.
inline std::string ReadNode(ZQR_HANDLE node, Snapshot* out) {
  if (!zqIsValidHandle(&node)) return "";
  NodeInfo info;
  info.name = Text(&node, ZQM_NAME);
  info.id = Int(&node, ZQM_ID);
  info.envRef = Int(&node, ZQM_ENVREFNODE);
  info.rotationType = Int(&node, ZQM_ROTATIONTYPE);
  info.translation = Floats(&node, ZQM_TRANSLATION);
  info.rotation = Floats(&node, ZQM_ROTATION);
  info.quaternion = Floats(&node, ZQM_QUATERNION);
  info.initTranslation = Floats(&node, ZQM_INITTRANSLATION);
  info.initRotation = Floats(&node, ZQM_INITROTATION);
  info.initScale = Floats(&node, ZQM_INITSCALE);
  info.rotatePivot = Floats(&node, ZQM_ROTATIONPIVOT);
  info.scalePivot = Floats(&node, ZQM_SCALEPIVOT);
  ZQR_HANDLE item{};
  if (zqGetHandle(&node, 0, ZQM_ITEM, &item) == 0 && zqIsValidHandle(&item)) {
    info.itemType = zqGetHandleType(&item);
    // Read for every item type before the type is looked at; the blocks below add what belongs to
    // one type.
    for (uint32_t m : {ZQM_ID, ZQM_TYPE, ZQM_VECTORTYPE, ZQM_DECLINETYPE}) info.ints[m] = Int(&item, m);
    if (info.itemType == ZQM_CAMERA)
      for (uint32_t m : {ZQM_TARGET, ZQM_UPTARGET, ZQM_ROLL, ZQM_ANGLE, ZQM_IMAGEASPECT, ZQM_NEARZ, ZQM_FARZ})
        info.floats[m] = Floats(&item, m);
    if (info.itemType == ZQM_MODEL) ReadModel(&item, &info.model);
    if (info.itemType == ZQM_INSTMDL) info.source = Text(&item, ZQM_SOURCENODENAME);
    if (info.itemType == ZQM_CURVE) {
      ZQR_HANDLE data{}, knots{}, points{};
      zqGetHandle(&item, 0, ZQM_CURVEDATA, &data);
      info.curveDimension = Int(&data, ZQM_DIMENSION);
      int32_t loop = -1;
      // Read directly instead of through Int, so that a failed read leaves -1 and not 0, which
      // could be a real loop type.
      if (zqGetValueSint32(&data, 0, ZQM_LOOPTYPE, &loop) == 0) info.curveLoop = loop;
      if (zqGetHandle(&data, 0, ZQM_KNOT, &knots) == 0 && zqIsValidHandle(&knots))
        for (int i = 0; i < zqGetHandleDataCount(&knots); ++i) {
          float knot = 0;
          zqGetValueFloat(&knots, i, ZQM_VALUE, &knot);
          info.knots.push_back(knot);
        }
      if (zqGetHandle(&data, 0, ZQM_CP, &points) == 0 && zqIsValidHandle(&points))
        for (int i = 0; i < zqGetHandleDataCount(&points); ++i) {
          Vec point{};
          zqGetFloatX(&points, i, ZQM_POSITION, point.data());
          info.controlPoints.push_back(point);
        }
    }
    if (info.itemType == ZQM_LIGHT)
      for (uint32_t m : {ZQM_COLOR, ZQM_INTENSITY, ZQM_INNERANGLE, ZQM_OUTERANGLE, ZQM_INNERRANGE, ZQM_OUTERRANGE,
                         ZQM_NEARRANGE_START, ZQM_NEARRANGE_END, ZQM_FARRANGE_START, ZQM_FARRANGE_END})
        info.floats[m] = Floats(&item, m);
  }
  // Has to come before `info` is copied into the map, or the stored record would have no motion.
  ReadMotion(&node, &info);
  ZQR_HANDLE child{}, sibling{};
  zqGetHandle(&node, 0, ZQM_CHILD, &child);
  zqGetHandle(&node, 0, ZQM_SIBLING, &sibling);
  std::string name = info.name;
  // Stored before the recursion and then looked up again by name to set the links. Inserting into
  // a std::map does not move its other entries, so the nodes added by the nested calls do no harm
  // here.
  out->nodes[name] = info;
  out->nodes[name].child = ReadNode(child, out);
  out->nodes[name].sibling = ReadNode(sibling, out);
  return name;
}

// Installed as the hand-off callback by SetUp and also called directly by RunExportSteps. The
// scene must still be alive, as all values are read through its handles, and `options` must not be
// null. Objects are appended, so a second capture without a reset would add to the first.
inline int CaptureScene(ZQR_HANDLE scene, const KXRConvertOptions* options) {
  Snapshot& s = Captured();
  s.called = true;
  s.toolName = Text(&scene, ZQM_TOOLNAME);
  s.sceneName = Text(&scene, ZQM_NAME);
  s.cameras = Int(&scene, ZQM_CAMERA);
  s.lights = Int(&scene, ZQM_LIGHT);
  ZQR_HANDLE control{};
  zqGetHandle(&scene, 0, ZQM_ANIMCONTROL, &control);
  zqGetValueFloat(&control, 0, ZQM_STARTFRAME, &s.start);
  zqGetValueFloat(&control, 0, ZQM_ENDFRAME, &s.end);
  ZQR_HANDLE object{};
  zqGetHandle(&scene, 0, ZQM_OBJECT, &object);
  // Objects form a linked list; the guard stops after 1000 of them, so a chain that loops back
  // ends instead of hanging the test.
  for (int guard = 0; zqIsValidHandle(&object) && guard < 1000; ++guard) {
    ObjectInfo info;
    info.id = Int(&object, ZQM_ID);
    info.name = Text(&object, ZQM_NAME);
    info.frame = Int(&object, ZQM_FRAME);
    info.cameras = Int(&object, ZQM_CAMERA);
    info.lights = Int(&object, ZQM_LIGHT);
    info.bones = Int(&object, ZQM_BONE);
    ZQR_HANDLE node{};
    zqGetHandle(&object, 0, ZQM_NODE, &node);
    info.rootNode = ReadNode(node, &s);
    ZQR_HANDLE materials{}, clusters{};
    zqGetHandle(&object, 0, ZQM_MATERIAL, &materials);
    for (int m = 0; m < Count(&materials); ++m) {
      MaterialInfo material;
      char name[2048] = {};
      zqGetString2(&materials, m, ZQM_NAME, name, sizeof name);
      material.name = name;
      material.shadingType = Int2(&materials, m, ZQM_SHADINGTYPE);
      zqGetFloatX(&materials, m, ZQM_DIFFUSE, material.diffuse.data());
      zqGetFloatX(&materials, m, ZQM_AMBIENT, material.ambient.data());
      Vec specular{-1, -1, -1, -1};
      zqGetFloatX(&materials, m, ZQM_SPECULAR, specular.data());
      // An unwritten specular keeps the element's default.
      material.hasSpecular = !(specular[0] == 0 && specular[1] == 0 && specular[2] == 0);
      zqGetValueFloat(&materials, m, ZQM_SPECULARLEVEL, &material.specularLevel);
      zqGetValueFloat(&materials, m, ZQM_TRANSPARENCY, &material.transparency);
      info.materials.push_back(material);
    }
    zqGetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters);
    for (int c = 0; c < Count(&clusters); ++c)
      info.clusters.push_back({Int2(&clusters, c, ZQM_MATERIAL), Int2(&clusters, c, ZQM_CUSTOMSHADER)});
    s.objects.push_back(info);
    ZQR_HANDLE next{};
    zqGetHandle(&object, 0, ZQM_NEXT, &next);
    // `next` starts empty on each round, so the last object gives an invalid handle and ends the
    // loop.
    object = next;
  }
  s.outputDirName = options->outputDirName;
  return s.result;
}

// A clean host, the plug-in's identity and the export with the hand-off
// stand-in; each test runs in a folder of its own.
class ExportTest : public ::testing::Test {
 protected:
  // The scene and the host settings outlive a test, so they are reset first. Taking the messages
  // here empties the queue, so that Write returns only what its own run produced.
  void SetUp() override {
    DtSceneFree();
    kxmaya::ResetHostSwitches();
    kxmaya::ResetScene();
    kxmaya::SetOutputSink(nullptr);
    kxmaya::TakeMessages();
    mthSetProduct(MthProduct{"VAZA2010 VUVudozivi zuv ArozazI V2.0", "DIRI2010 KX Exporter for DirectX G2.0",
                             "KX Tools", "Dec 18 2026 12:00:00"});
    mthSetSceneExport(mthExportScene);
    mthSetSceneHandOff(CaptureScene);
    Captured() = Snapshot{};
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/maya_export_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  // Takes the callbacks out again, so that code running after the test does not write into the
  // snapshot, then removes the test's folder with all it holds.
  void TearDown() override {
    mthSetSceneHandOff(nullptr);
    mthSetSceneExport(nullptr);
    DtSceneFree();
    kxmaya::ResetScene();
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  // A failed ASSERT in a helper leaves only the helper: the test goes on after Load unless it
  // checks for a fatal failure itself.
  void Load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixture(FixturePath(name), &error)) << error;
  }
  // The writer on the loaded scene; every message it gave, one a line.
  std::vector<std::string> Write(const std::string& options, const std::string& file = "") {
    mayaToZQR translator;
    MFileObject object;
    // With no file given, the output goes to out.zko in the test's own folder.
    object.setRawFullName(MString((file.empty() ? folder_ + "/out.zko" : file).c_str()));
    // The status is kept in a member because the return value is taken by the message lines.
    status_ = translator.writer(object, MString(options.c_str()), MPxFileTranslator::kExportAccessMode);
    std::vector<std::string> lines;
    // Splits at each newline and keeps empty pieces: "a\nb" gives "a" and "b", and "a\n" gives "a"
    // and an empty line.
    for (const std::string& message : kxmaya::TakeMessages()) {
      size_t start = 0;
      for (;;) {
        size_t end = message.find('\n', start);
        lines.push_back(message.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    return lines;
  }
  // Compares whole lines, so a part of a message does not match.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  // Splits at the first dot, so "ball.translate.x" looks for "translate.x" on the node "ball". An
  // unknown node gives a null plug, which the test should check before use.
  static MPlug Plug(const char* name) {
    MSelectionList list;
    MObject node;
    std::string text(name);
    size_t dot = text.find('.');
    if (!list.add(text.substr(0, dot).c_str()) || !list.getDependNode(0, node)) return MPlug();
    return MFnDependencyNode(node).findPlug(text.substr(dot + 1).c_str());
  }
  // Set by SetUp and deleted with its contents by TearDown; files a test wants removed belong in
  // here.
  std::string folder_;
  // Result of the latest Write; a further call overwrites it.
  MStatus status_;
};

// The same text that SetUp passes as the first field of MthProduct; a change to one has to be made
// to the other.
constexpr const char* kTranslator = "VAZA2010 VUVudozivi zuv ArozazI V2.0";

}  // namespace export_test
