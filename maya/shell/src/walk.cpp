// The scene build, the DAG walk with its node handler, the shape table's
// appends, parent links and release.
#include "layer.h"

#include <maya/global.h>
#include <maya/mesh.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mdt {
namespace {

std::unique_ptr<DtSceneLocal> table;

// Group-like nodes that have children.
constexpr std::string_view kListA[] = {"transform", "joint", "ikEffector", "ikHandle", "pointConstraint", "orientConstraint",
                              "normalConstraint", "poleVectorConstraint", "scaleConstraint", "tangentConstraint"};
// Child types that make a node group-like.
constexpr std::string_view kListB[] = {"transform", "locator", "joint", "ikEffector", "ikHandle", "pointConstraint",
                              "orientConstraint", "normalConstraint", "poleVectorConstraint", "scaleConstraint",
                              "tangentConstraint", "nurbsCurve", "bezierCurve"};
constexpr std::string_view kLightShapes[] = {"ambientLight", "pointLight", "spotLight",
                                    "areaLight", "volumeLight", "directionalLight"};
constexpr std::string_view kDefaultCameras[] = {"persp", "top", "front", "side"};
constexpr std::string_view kConstraints[] = {"pointConstraint", "parentConstraint", "aimConstraint",
                                    "geometryConstraint", "normalConstraint", "orientConstraint",
                                    "poleVectorConstraint", "scaleConstraint", "tangentConstraint"};

// Views know their lengths, so most names are told apart without comparing
// a character.
template <size_t N>
bool In(std::string_view type, const std::string_view (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&](std::string_view name) { return type == name; });
}

std::string TypeOf(const MObject& node) { return MFnDependencyNode(node).typeName().str(); }

DtSceneLocal& Table() {
  if (!table) table = std::make_unique<DtSceneLocal>();
  return *table;
}

// Made once: asked of every node the walk visits.
const MString kVisibility("visibility");
const MString kIntermediateObject("intermediateObject");

bool PlugValue(const MFnDependencyNode& fn, const MString& attribute, bool* value) {
  MStatus status;
  MPlug plug = fn.findPlug(attribute, &status);
  return status && plug.getValue(*value, MDGContext::fsNormal);
}

// Visible and not an intermediate object, as the mesh step asks of a shape.
bool ShapeShown(const MObject& shape) {
  MFnDependencyNode fn(shape);
  bool visible = false, intermediate = true;
  if (!PlugValue(fn, kVisibility, &visible) || !PlugValue(fn, kIntermediateObject, &intermediate)) return false;
  return visible && !intermediate;
}

// A full path name less `levels` levels. Node names hold no '|' of their
// own, but the second byte of a Shift_JIS character may read as one: a '|'
// after an odd run of bytes that can lead a character is such a byte.
std::string_view CutLevels(std::string_view name, unsigned levels) {
  auto lead = [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); };
  for (; levels > 0; --levels) {
    size_t bar = name.rfind('|');
    while (bar != std::string_view::npos) {
      size_t leads = 0;
      while (leads < bar && lead(static_cast<unsigned char>(name[bar - 1 - leads]))) ++leads;
      if (leads % 2 == 0) break;
      bar = bar == 0 ? std::string_view::npos : name.rfind('|', bar - 1);
    }
    name = bar == std::string_view::npos ? std::string_view() : name.substr(0, bar);
  }
  return name;
}

// Links every entry with a parent path to the first entry whose own path
// (a shape entry's minus one level) names the same node path. The names
// are the ones the table was made with, cut rather than asked of the host;
// only a path with a deleted node on it asks (its name is no longer its
// nodes').
void ResolveParents(DtSceneLocal& t) {
  int count = t.shapeCount;
  const std::deque<std::string>& names = t.names;
  // Nothing is deleted while the links are made: each path is checked once.
  std::vector<char> valid(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) valid[j] = t.shapes[j].path.isValid();
  std::deque<std::string> asked;
  auto own = [&](int j) -> std::string_view {
    if (valid[j]) return names[j];
    return asked.emplace_back(t.shapes[j].path.fullPathName().str());
  };
  // A group whose one shape came after a child transform keeps the path
  // extended to that shape; it stands for its transform's path all the
  // same, or its children and itself would lose their parents.
  std::vector<char> extended(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    const DtShapeEntry& entry = t.shapes[j];
    extended[j] = entry.kind == 1 && valid[j] && entry.path.length() > 1 && !(entry.path.node() == entry.transform);
  }
  NameIndex keys(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    const DtShapeEntry& entry = t.shapes[j];
    std::string_view key;
    if (extended[j]) {
      key = CutLevels(names[j], 1);
      keys.Add(key, NameIndex::Hash(key), j);
      continue;
    }
    if (entry.kind != 2 && valid[j]) {
      keys.Add(names[j], t.nameHashes[j], j);
      continue;
    }
    if (entry.kind != 2) {
      key = own(j);
    } else if (valid[j]) {
      key = CutLevels(names[j], 1);
    } else {
      MDagPath up = entry.path;
      up.pop(1);
      key = asked.emplace_back(up.fullPathName().str());
    }
    keys.Add(key, NameIndex::Hash(key), j);
  }
  for (int i = 0; i < count; ++i) {
    DtShapeEntry& entry = t.shapes[i];
    if (!entry.hasParentPath) continue;
    if (mthProgressGet() < 6000) mthProgressAdvance(1);
    std::string_view parent = entry.parentPath.length() > 0
                                  ? asked.emplace_back(entry.parentPath.fullPathName().str())
                                  : CutLevels(own(i), static_cast<unsigned>(entry.kind) + (extended[i] ? 1 : 0));
    if (parent.empty()) continue;
    int found = keys.Find(parent, NameIndex::Hash(parent));
    if (found >= 0 && found != i) entry.parent = found;
  }
  t.childStart.assign(static_cast<size_t>(count) + 1, 0);
  for (int i = 0; i < count; ++i)
    if (t.shapes[i].parent >= 0) ++t.childStart[t.shapes[i].parent + 1];
  for (int i = 0; i < count; ++i) t.childStart[i + 1] += t.childStart[i];
  t.childList.assign(t.childStart[count], 0);
  std::vector<int> fill(t.childStart.begin(), t.childStart.end() - 1);
  for (int i = 0; i < count; ++i)
    if (t.shapes[i].parent >= 0) t.childList[fill[t.shapes[i].parent]++] = i;
}

}  // namespace

NameIndex::NameIndex(size_t expected) {
  size_t size = 16;
  while (2 * size < 3 * expected) size <<= 1;
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  keys_.reserve(expected);
}

uint32_t NameIndex::Hash(std::string_view name) {
  return static_cast<uint32_t>(std::hash<std::string_view>()(name));
}

bool NameIndex::Add(std::string_view name, uint32_t hash, int index) {
  // At most two thirds full, so a probe ends soon.
  if (3 * (keys_.size() + 1) > 2 * slots_.size()) Grow();
  for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
    Slot& slot = slots_[at];
    if (slot.key < 0) {
      slot = {hash, static_cast<int>(keys_.size()), index};
      keys_.push_back(name);
      return true;
    }
    if (slot.hash == hash && keys_[slot.key] == name) return false;  // the first stays
  }
}

int NameIndex::Find(std::string_view name, uint32_t hash) const {
  if (slots_.empty()) return -1;
  for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
    const Slot& slot = slots_[at];
    if (slot.key < 0) return -1;
    if (slot.hash == hash && keys_[slot.key] == name) return slot.index;
  }
}

void NameIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  size_t size = std::max<size_t>(16, 2 * old.size());
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  for (const Slot& slot : old) {
    if (slot.key < 0) continue;
    size_t at = slot.hash & mask_;
    while (slots_[at].key >= 0) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
}

DtSceneLocal* ShapeTable() { return table.get(); }

int addShapeTable(int kind, const MDagPath& path, const MObject& transform, const MObject& shape,
                  const MObject& geometry) {
  DtSceneLocal& t = Table();
  // An entry written earlier but never counted is replaced.
  if (t.names.size() > static_cast<size_t>(t.shapeCount)) t.names.pop_back();
  MString name = path.fullPathName();
  uint32_t hash = NameIndex::Hash(name.str());
  if (t.byPath.Find(name.str(), hash) >= 0) return 0;
  t.names.push_back(name.str());
  t.pendingHash = hash;
  t.shapes.resize(static_cast<size_t>(t.shapeCount));
  DtShapeEntry& entry = t.shapes.emplace_back();
  entry.transform = transform;
  entry.shapeNode = shape;
  entry.geometryNode = geometry;
  entry.kind = kind;
  entry.path = path;
  if (path.length() > static_cast<unsigned>(kind)) {
    if (path.isValid()) {
      // The parent path's name is cut from the entry's when parents are linked.
      entry.hasParentPath = true;
    } else {
      MDagPath up = path;
      up.pop(static_cast<unsigned>(kind));
      if (!up.node().isNull()) {
        entry.hasParentPath = true;
        entry.parentPath = std::move(up);
      }
    }
  }
  entry.originalIndex = t.shapeCount;
  if (path.isInstanced() && path.instanceNumber() != 0) {
    entry.originalIndex = -1;
    MDagPath first;
    if (MDagPath::getAPathTo(path.node(), first)) {
      MString name = first.fullPathName();
      int found = t.byPath.Find(name.str(), NameIndex::Hash(name.str()));
      if (found >= 0) entry.originalIndex = found;
    }
  }
  entry.texturedGroupCount = 0;
  return 1;
}

void countShape(Counter counter) {
  DtSceneLocal& t = Table();
  t.byPath.Add(t.names.back(), t.pendingHash, t.shapeCount);
  t.nameHashes.push_back(t.pendingHash);
  ++t.shapeCount;
  // A lookup made before this entry would miss it.
  if (!t.byTransformName.empty()) t.byTransformName.clear();
  if (!t.byShapeName.empty()) t.byShapeName.clear();
  switch (counter) {
    case Counter::kNone: break;
    case Counter::kGroup: ++t.groupCount; break;
    case Counter::kJoint: ++t.jointCount; break;
    case Counter::kIkHandle: ++t.ikHandleCount; break;
    case Counter::kEffector: ++t.effectorCount; break;
    case Counter::kLocator: ++t.locatorCount; break;
    case Counter::kConstraint: ++t.constraintCount; break;
    case Counter::kModel: ++t.modelCount; break;
    case Counter::kCamera: ++t.cameraCount; break;
    case Counter::kLight: ++t.lightCount; break;
    case Counter::kCurve: ++t.curveCount; break;
  }
}

bool DtIsNodeVisible(const MDagPath& path) {
  bool intermediate = false;
  PlugValue(MFnDependencyNode(path.node()), kIntermediateObject, &intermediate);
  return !intermediate;
}

bool DtIsPathVisible(const MDagPath& path) {
  MDagPath at = path;
  while (at.length() > 0) {
    if (!DtIsNodeVisible(at)) return false;
    at.pop(1);
  }
  return true;
}

bool DtIsPathSelected(const MDagPath& path) {
  MSelectionList selection;
  MGlobal::getActiveSelectionList(selection);
  for (MItSelectionList it(selection, MFn::kDagNode); !it.isDone(); it.next()) {
    MDagPath item;
    if (it.getDagPath(item) && item == path) return true;
  }
  return false;
}

bool DtIsPathOrParentSelected(const MDagPath& path) {
  MDagPath at = path;
  if (DtIsPathSelected(at)) return true;
  while (at.length() >= 2) {
    at.pop(1);
    if (DtIsPathSelected(at)) return true;
  }
  return false;
}

bool DtHasVisibleGeometryBelow(const MObject& node) {
  MFnDagNode fn(node);
  unsigned count = fn.childCount();
  for (unsigned i = 0; i < count; ++i) {
    MStatus status;
    MObject child = fn.child(i, &status);
    if (!status || child.isNull()) continue;
    std::string type = TypeOf(child);
    if (type == "mesh" || type == "nurbsSurface") {
      if (ShapeShown(child)) return true;
    } else if (type == "transform" || type == "joint" || type == "locator") {
      if (DtHasVisibleGeometryBelow(child)) return true;
    }
  }
  return false;
}

namespace {

// addTransformTransform with the types the node handler has read already.
int AddTransformTransform(int kind, const MDagPath& path, const MObject& node, const MObject& child,
                          const std::string& nodeType, const std::string& childType) {
  if (DtExtGetTransformMode() != 2) return 0;
  if (!DtExtGetKeepEmptyTransforms() && !DtHasVisibleGeometryBelow(node)) return 0;
  MObject shape = node;
  Counter counter = Counter::kNone;
  if (childType == "locator") {
    shape = child;
    counter = Counter::kLocator;
  } else if (nodeType == "joint") {
    counter = Counter::kJoint;
  } else if (nodeType == "ikHandle") {
    counter = Counter::kIkHandle;
  } else if (nodeType == "ikEffector") {
    counter = Counter::kEffector;
  } else if (In(nodeType, kConstraints)) {
    counter = Counter::kConstraint;
  } else if (childType == "nurbsCurve" || childType == "bezierCurve") {
    shape = child;
    counter = Counter::kCurve;
  } else if (nodeType == "transform" || childType == "transform") {
    counter = Counter::kGroup;
  }
  if (!addShapeTable(kind, path, node, shape, MObject())) return 0;
  countShape(counter);
  return 1;
}

}  // namespace

int addTransformTransform(int kind, const MDagPath& path, const MObject& node, const MObject& child) {
  return AddTransformTransform(kind, path, node, child, TypeOf(node), TypeOf(child));
}

int addTransformLight(int kind, const MDagPath& path, const MObject& transform, const MObject& light) {
  if (DtExtGetTransformMode() != 2) return 0;
  if (!addShapeTable(kind, path, transform, light, MObject())) return 0;
  countShape(Counter::kLight);
  return 1;
}

int addTransformCamera(int kind, const MDagPath& path, const MObject& transform, const MObject& camera) {
  if (DtExtGetTransformMode() != 2) return 0;
  if (!addShapeTable(kind, path, transform, camera, MObject())) return 0;
  countShape(Counter::kCamera);
  return 1;
}

int addTransformMesh(const MDagPath& path, const MObject& transform, const MObject& shape, const MObject& geometry) {
  if (!ShapeShown(shape)) return 0;
  if (!addShapeTable(2, path, transform, shape, geometry)) return 0;
  if (!addShapeGroups(path, shape, geometry)) return 0;
  int kept = addShapeGeometry(transform, shape, geometry);
  if (kept == 1) countShape(Counter::kModel);
  return kept;
}

int addTransformSurface(const MDagPath& path, const MObject& transform, const MObject& surface) {
  if (!ShapeShown(surface)) return 0;
  return processSurface(path, transform, surface);
}

namespace {

// The node's path down to one of its children: the path a mesh entry reads
// its faces through. Extending to the shape would keep the transform's path
// when the transform has more than one shape.
MDagPath ChildPath(const MDagPath& path, const MObject& child) {
  MDagPath out = path;
  out.push(child);
  return out;
}

// A camera or light shape the walk would export from a transform of its
// own: the handler takes these whatever their visibility.
bool ExportedItem(const std::string& type, const MFnDagNode& parent) {
  if (type == "camera")
    return DtExtGetExportCameras() && (DtExtGetKeepDefaultCameras() || !In(parent.name().str(), kDefaultCameras));
  return DtExtGetExportLights() && In(type, kLightShapes);
}

// The name of the top-level node of a path.
std::string TopName(const MDagPath& path) {
  MDagPath top = path;
  if (top.length() > 1) top.pop(top.length() - 1);
  return MFnDagNode(top.node()).name().str();
}

// Every visible mesh or surface, and every camera or light, of the node
// that the entry just counted does not export: a transform gives the table
// one entry.
void NoteLeftOutShapes(const MDagPath& path, const MFnDagNode& fn) {
  DtSceneLocal& t = Table();
  if (t.shapeCount == 0) return;
  const DtShapeEntry& entry = t.shapes[static_cast<size_t>(t.shapeCount - 1)];
  const bool group = entry.shapeNode == entry.transform;
  // Asked only of a transform with a shape to name: it walks the path up.
  int pathShown = -1;
  for (unsigned i = 0; i < fn.childCount(); ++i) {
    MObject child = fn.child(i);
    if (child == entry.shapeNode || child == entry.geometryNode) continue;
    std::string type = TypeOf(child);
    auto kept = [&] { return group ? std::string() : std::string(DtObjectGetName(entry.shapeNode)); };
    if (ExportedItem(type, fn)) {
      t.leftOut.push_back({ChildPath(path, child).fullPathName().str(), fn.name().str(), kept(), std::string(), type,
                           TopName(path)});
      continue;
    }
    if ((type != "mesh" && type != "nurbsSurface") || !ShapeShown(child)) continue;
    if (pathShown < 0) pathShown = DtIsPathVisible(path) ? 1 : 0;
    if (!pathShown) continue;
    t.leftOut.push_back(
        {ChildPath(path, child).fullPathName().str(), fn.name().str(), kept(), std::string(), type, std::string()});
  }
}

// Every visible mesh or surface, and every camera or light, right under a
// group-like node that is no transform (a joint, an IK node, a
// constraint): such nodes export no shape.
void NoteShapesOfOtherNodes(const MDagPath& path, const MFnDagNode& fn, const std::string& type) {
  int pathShown = -1;
  for (unsigned i = 0; i < fn.childCount(); ++i) {
    MObject child = fn.child(i);
    std::string childType = TypeOf(child);
    if (ExportedItem(childType, fn)) {
      Table().leftOut.push_back({ChildPath(path, child).fullPathName().str(), fn.name().str(), std::string(), type,
                                 childType, TopName(path)});
      continue;
    }
    if ((childType != "mesh" && childType != "nurbsSurface") || !ShapeShown(child)) continue;
    if (pathShown < 0) pathShown = DtIsPathVisible(path) ? 1 : 0;
    if (!pathShown) continue;
    Table().leftOut.push_back(
        {ChildPath(path, child).fullPathName().str(), fn.name().str(), std::string(), type, childType, std::string()});
  }
}

int HandleChildren(const MDagPath& path, const MObject& node, const MFnDagNode& fn, unsigned childCount,
                   const std::string& type) {
  MDagPath shapePath = path;
  shapePath.extendToShape();  // unchanged when there is no one shape below
  bool groupLike = In(type, kListA);
  bool isTransform = type == "transform";
  for (unsigned i = 0; i < childCount; ++i) {
    MObject child = fn.child(i);
    std::string childType = TypeOf(child);
    if (groupLike && In(childType, kListB)) {
      int kind = childType == "locator" || childType == "nurbsCurve" || childType == "bezierCurve" ? 2 : 1;
      if (AddTransformTransform(kind, shapePath, node, child, type, childType)) return 1;
    }
    if (isTransform && childType == "mesh") {
      if (!DtIsPathVisible(path)) continue;
      if (addTransformMesh(ChildPath(path, child), node, child, child)) return 1;
    }
    if (isTransform && childType == "nurbsSurface") {
      if (!DtIsPathVisible(path)) continue;
      if (addTransformSurface(ChildPath(path, child), node, child)) return 1;
    }
    if (DtExtGetExportLights() && isTransform && In(childType, kLightShapes)) {
      int added = addTransformLight(2, shapePath, node, child);
      DtLightAdd(node, child);
      if (added) return 1;
    }
    if (DtExtGetExportCameras() && isTransform && childType == "camera") {
      if (!DtExtGetKeepDefaultCameras() && In(fn.name().str(), kDefaultCameras)) continue;
      int added = addTransformCamera(2, shapePath, node, child);
      DtCameraAdd(node, child);
      if (added) return 1;
    }
  }
  return 0;
}

}  // namespace

int handleDagNode(const MDagPath& path, const MObject& node) {
  MFnDagNode fn(node);
  unsigned childCount = fn.childCount();
  std::string type = fn.typeName().str();
  if (childCount == 0) {
    if (DtExtGetKeepEmptyTransforms() && (In(type, kListA) || type == "aimConstraint"))
      return AddTransformTransform(1, path, node, node, type, type);
    return 0;
  }
  if (type != "transform" && In(type, kListA)) NoteShapesOfOtherNodes(path, fn, type);
  if (!HandleChildren(path, node, fn, childCount, type)) return 0;
  if (type == "transform") NoteLeftOutShapes(path, fn);
  return 1;
}

}  // namespace mdt

using namespace mdt;

int DtWalkDag() {
  MStatus status;
  MItDag it(MItDag::kDepthFirst, MFn::kInvalid, &status);
  // One path for the walk: each node's is copied into the room of the last.
  MDagPath path;
  if (!status) {
    DtErrorPrintf("Error: Failure in DAG iterator setup.\n");
    return 0;
  }
  MComputation computation;
  computation.beginComputation();
  int mode = DtExtGetWalkMode();
  for (; !it.isDone(); it.next()) {
    if (mthProgressGet() < 3000) mthProgressAdvance(1);
    MObject node = it.item();
    it.getPath(path);
    bool accepted = mode == 1 ? DtIsPathSelected(path) : mode == 2 ? DtIsPathOrParentSelected(path) : true;
    if (accepted) {
      handleDagNode(path, node);
      if (computation.isInterruptRequested()) {
        computation.endComputation();
        return 1;
      }
    }
  }
  computation.endComputation();
  ResolveParents(Table());
  return 0;
}

const std::vector<DtLeftOutShape>& DtShapeGetLeftOut() {
  static const std::vector<DtLeftOutShape> kNone;
  const DtSceneLocal* t = ShapeTable();
  return t ? t->leftOut : kNone;
}

void DtShapeTableBuild() {
  Table();
  if (DtWalkDag()) DtShapeFreeAll();
}

void DtShapeFreeAll() {
  if (!table) return;
  for (DtShapeEntry& entry : table->shapes) {
    // A tessellated surface's mesh was made by the walk: take it away again.
    if (!entry.shapeNode.isNull() && !entry.geometryNode.isNull() && entry.shapeNode != entry.geometryNode)
      MGlobal::removeFromModel(entry.geometryNode);
  }
  table.reset();
}

void DtSceneBuild() {
  DtExtSetCameraTable(1);
  DtScene* scene = SceneRecord();
  scene->animated = scene->end != scene->start ? 1 : 0;
  DtLightTableReset();
  DtCameraTableReset();
  DtShapeTableBuild();
  MtResetTable();
  MtTable* materials = MtGetTable();
  int count = DtShapeGetCount();
  materials->shapeCount = count;
  int step = count < 1 ? 1 : 6000 / count;
  if (step == 0) step = 1;
  // A shader's texture answers, once settled, hold for its further groups:
  // the readers' queries of the unchanged scene would answer alike.
  struct Answers {
    int colour = -1, channels = -1;  // -1: ask the readers
  };
  std::unordered_map<std::string, Answers> answers;
  for (int i = 0; i < count; ++i) {
    int groups = DtShapeGetGroupCount(i);
    // Only the texture readers take the path, and only until their answers
    // are settled.
    MDagPath path;
    bool havePath = false;
    auto shapePath = [&]() -> const MDagPath& {
      if (!havePath) {
        DtShapeGetDagPath(i, path);
        havePath = true;
      }
      return path;
    };
    if (mthProgressGet() < 12000) mthProgressAdvance(step);
    for (int j = 0; j < groups; ++j) {
      MObject shader;
      if (!DtGroupGetShader(i, j, shader)) continue;
      std::string name = DtObjectGetName(shader);
      MtMaterial* material = MtFindMaterial(materials, name.c_str());
      if (!material) {
        MtAddMtl(materials, shader);
        material = MtFindMaterial(materials, name.c_str());
      }
      MObject shape;
      DtGroupGetShapeNode(i, j, shape);
      Answers& known = answers[name];
      int colour = known.colour;
      if (colour < 0) {
        bool settled = true;
        colour = mdt::AddColorTexture(shader, shape, shapePath(), &settled);
        if (settled) known.colour = colour;
      }
      if (colour) DtShapeAddTexturedGroup(i);
      if (DtExtGetAmbientTextures()) {
        int channels = known.channels;
        if (channels < 0) {
          bool settled = true;
          channels = mdt::AddChannelTextures(shader, shape, shapePath(), &settled);
          if (settled) known.channels = channels;
        }
        if (channels) DtShapeAddTexturedGroup(i);
      }
      // The readers add textures, never materials: the entry stays put.
      if (material) material->flag = 0;
    }
  }
}
