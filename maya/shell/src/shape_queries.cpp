// Queries of the shape table by shape index, and the names of host objects.
#include "layer.h"

#include <maya/transform.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

using mdt::DtSceneLocal;
using mdt::DtShapeEntry;

namespace {

// Gives null when there is no table or the index lies outside 0 to shapeCount - 1, and the callers
// turn that null into their own failure result. The pointer leads into the table itself, so a
// write through it changes the entry.
DtShapeEntry* Entry(int shapeID) {
  DtSceneLocal* t = mdt::ShapeTable();
  if (!t || shapeID < 0 || shapeID >= t->shapeCount) return nullptr;
  return &t->shapes[shapeID];
}

// The first entry whose `field` is `node`. Entries are looked up by the
// node's name and then compared as objects, so a lookup costs the entries
// of that name; the name index is made on the first lookup of a table.
int FirstByNode(const MObject& node, MObject DtShapeEntry::*field) {
  DtSceneLocal* t = mdt::ShapeTable();
  if (!t || node.isNull()) return -1;
  // The member pointer selects the index that matches the compared field, since a transform and
  // its shape carry different names.
  auto& index = field == &DtShapeEntry::transform ? t->byTransformName : t->byShapeName;
  // The index is filled only while it is empty, so a lookup relies on the entries and their names
  // being those it was built from. Indices go in ascending, which is what makes the first match
  // below the lowest entry.
  if (index.empty() && t->shapeCount > 0)
    for (int i = 0; i < t->shapeCount; ++i) index[MFnDependencyNode(t->shapes[i].*field).name().str()].push_back(i);
  MStatus status;
  std::string name = MFnDependencyNode(node).name(&status).str();
  if (!status) return -1;
  auto found = index.find(name);
  if (found == index.end()) return -1;
  // Names in the DAG can repeat under different parents, so the name only narrows the search and
  // the object comparison decides. If entries 2 and 7 share a name and the node belongs to 7, the
  // list {2, 7} is walked, 2 is passed over and 7 is returned.
  for (int i : found->second)
    if (t->shapes[i].*field == node) return i;
  return -1;
}

// The member pointer names the counter to read. With no table, or a table without shapes, the
// answer is 0 whatever the counter itself holds.
int CountOf(int DtSceneLocal::*field) {
  DtSceneLocal* t = mdt::ShapeTable();
  return t && t->shapeCount > 0 ? t->*field : 0;
}

// A bad shape index clears the output to a null object, while a bad group index leaves it as the
// caller had it, so the return value has to be checked before the object is used.
int GroupObject(int shapeID, int groupID, MObject& out, MObject mdt::DtGroup::*field) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) {
    out = MObject();
    return 0;
  }
  // An entry without geometry counts as having zero groups, so each group index fails the test
  // below and the geometry is not dereferenced.
  int groups = e->geometry ? e->geometry->groupCount : 0;
  if (groupID < 0 || groupID >= groups) return 0;
  out = e->geometry->groups[groupID].*field;
  return 1;
}

// Reads a bool attribute of the shape through its first path.
int ShapeFlag(int shapeID, const char* attribute) {
  // A bad index, an attribute that is not found and a stored false all give 0, so callers cannot
  // tell these cases apart.
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MDagPath path;
  MFnDagNode(e->shapeNode).getPath(path);
  MFnDagNode fn(path);
  bool value = false;
  MStatus status;
  MPlug plug = fn.findPlug(attribute, &status);
  if (status) plug.getValue(value);
  return value ? 1 : 0;
}

// Storage behind the returned names. Node names and type names have separate holders, so one of
// each can be in use together, but a second node name replaces the first.
std::string objectName;
std::string objectTypeName;
char shapeName[mdt::kTextBuffer];

// Cuts the text to kTextBuffer through a local buffer and then stores it in the holder. The
// pointer belongs to the holder and lasts until the next call that uses the same one.
const char* Cut(std::string& holder, const MString& text) {
  char cut[mdt::kTextBuffer];
  mdt::CopyCut(text.asChar(), cut, sizeof cut);
  holder = cut;
  return holder.c_str();
}

}  // namespace

int DtShapeGetCount() { return CountOf(&DtSceneLocal::shapeCount); }
int DtGroupNodeGetCount() { return CountOf(&DtSceneLocal::groupCount); }
int DtJointGetCount() { return CountOf(&DtSceneLocal::jointCount); }
int DtIkHandleGetCount() { return CountOf(&DtSceneLocal::ikHandleCount); }
int DtEffectorGetCount() { return CountOf(&DtSceneLocal::effectorCount); }
int DtLocatorGetCount() { return CountOf(&DtSceneLocal::locatorCount); }
int DtConstraintGetCount() { return CountOf(&DtSceneLocal::constraintCount); }
int DtModelGetCount() { return CountOf(&DtSceneLocal::modelCount); }
int DtCurveGetCount() { return CountOf(&DtSceneLocal::curveCount); }
int DtCameraGetCount() { return CountOf(&DtSceneLocal::cameraCount); }
int DtLightGetCount() { return CountOf(&DtSceneLocal::lightCount); }

// Both lookups return -1 when nothing matches. Where several entries have the same node, the
// lowest index is returned.
int DtShapeGetIDByShapeNode(const MObject& node) { return FirstByNode(node, &DtShapeEntry::shapeNode); }
int DtShapeGetIDByTransform(const MObject& node) { return FirstByNode(node, &DtShapeEntry::transform); }

// The output is written in either case: on failure it becomes a null object, so no earlier value
// survives in it.
int DtShapeGetTransform(int shapeID, MObject& transform) {
  DtShapeEntry* e = Entry(shapeID);
  transform = e ? e->transform : MObject();
  return e ? 1 : 0;
}

int DtShapeGetShapeNode(int shapeID, MObject& shape) {
  DtShapeEntry* e = Entry(shapeID);
  shape = e ? e->shapeNode : MObject();
  return e ? 1 : 0;
}

// Hands out the path stored in the entry rather than asking the node for one. On a bad index the
// caller's path is left as it was.
int DtShapeGetDagPath(int shapeID, MDagPath& path) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) {
    std::cerr << "error in getting DagPath" << std::endl;
    return 0;
  }
  path = e->path;
  return 1;
}

int DtShapeGetOriginalID(int shapeID) {
  DtShapeEntry* e = Entry(shapeID);
  // An entry that is its own original also gives -1. Entry 5 with originalIndex 2 gives 2, while
  // entry 2 with originalIndex 2 gives -1.
  if (!e || e->originalIndex == shapeID) return -1;
  return e->originalIndex;
}

int DtShapeGetGroupCount(int shapeID) {
  DtShapeEntry* e = Entry(shapeID);
  return e && e->geometry ? e->geometry->groupCount : 0;
}

int DtGroupGetShader(int shapeID, int groupID, MObject& shader) {
  return GroupObject(shapeID, groupID, shader, &mdt::DtGroup::shader);
}

int DtGroupGetShapeNode(int shapeID, int groupID, MObject& shape) {
  return GroupObject(shapeID, groupID, shape, &mdt::DtGroup::shape);
}

// Raises the entry's counter by one per call and checks no group, so calling it twice for the same
// group counts it twice.
int DtShapeAddTexturedGroup(int shapeID) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  ++e->texturedGroupCount;
  return 1;
}

// The output is written only after the host has answered, so a failed call leaves the caller's
// three floats intact.
int DtShapeGetTranslation(int shapeID, float translation[3], int space) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnTransform fn(e->transform, &status);
  if (!status) return 0;
  MVector t = fn.translation(static_cast<MSpace::Space>(space), &status);
  if (!status) return 0;
  translation[0] = static_cast<float>(t.x);
  translation[1] = static_cast<float>(t.y);
  translation[2] = static_cast<float>(t.z);
  return 1;
}

// The unnamed third parameter is ignored. The angles are in radians, as MEulerRotation holds them,
// and have a definite meaning only together with the order from DtShapeGetRotationOrder.
int DtShapeGetRotation(int shapeID, float rotation[3], int, int space) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnTransform fn(e->transform, &status);
  if (!status) return 0;
  MEulerRotation r;
  if (!fn.getRotation(r, static_cast<MSpace::Space>(space))) return 0;
  rotation[0] = static_cast<float>(r.x);
  rotation[1] = static_cast<float>(r.y);
  rotation[2] = static_cast<float>(r.z);
  return 1;
}

int DtShapeGetRotationOrder(int shapeID, int* order) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnTransform fn(e->transform, &status);
  if (!status) return 0;
  // The host's enum value is passed on as a plain int, so callers have to read it by the host's
  // numbering.
  auto value = fn.rotationOrder(&status);
  if (!status) return 0;
  *order = static_cast<int>(value);
  return 1;
}

// Components are stored as x, y, z, w, with the scalar part last.
int DtShapeGetQuaternion(int shapeID, float quaternion[4], int space) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnTransform fn(e->transform, &status);
  if (!status) return 0;
  double x, y, z, w;
  if (!fn.getRotationQuaternion(x, y, z, w, static_cast<MSpace::Space>(space))) return 0;
  quaternion[0] = static_cast<float>(x);
  quaternion[1] = static_cast<float>(y);
  quaternion[2] = static_cast<float>(z);
  quaternion[3] = static_cast<float>(w);
  return 1;
}

// Takes no space argument because getScale has none. The host fills doubles, which are narrowed
// only once the call has succeeded.
int DtShapeGetScale(int shapeID, float scale[3]) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  MStatus status;
  MFnTransform fn(e->transform, &status);
  if (!status) return 0;
  double s[3];
  if (!fn.getScale(s)) return 0;
  for (int i = 0; i < 3; ++i) scale[i] = static_cast<float>(s[i]);
  return 1;
}

// An entry without vertices still succeeds, with a count of 0 and a null pointer. The pointer
// handed out is the table's own storage: the caller must not free it, unlike the list from
// DtShapeGetChildIDs.
int DtShapeGetVertices(int shapeID, int* count, float** vertices) {
  *count = 0;
  *vertices = nullptr;
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  if (e->geometry && !e->geometry->vertices.empty()) {
    *count = e->geometry->vertexCount;
    *vertices = e->geometry->vertices.data();
  }
  return 1;
}

// Works like DtShapeGetVertices, but the count is the number of polygons. The storage again stays
// with the table.
int DtShapeGetNormals(int shapeID, int* count, float** normals) {
  *count = 0;
  *normals = nullptr;
  DtShapeEntry* e = Entry(shapeID);
  if (!e) return 0;
  if (e->geometry && !e->geometry->polygonNormals.empty()) {
    *count = e->geometry->polygonCount;
    *normals = e->geometry->polygonNormals.data();
  }
  return 1;
}

int DtShapeIsDoubleSided(int shapeID) { return ShapeFlag(shapeID, "doubleSided"); }
int DtShapeIsOpposite(int shapeID) { return ShapeFlag(shapeID, "opposite"); }

// The list is a malloc copy that the caller has to release with free. A count of 0 comes with a
// null pointer, so there is then nothing to release.
int DtShapeGetChildIDs(int shapeID, int* count, int** children) {
  *count = 0;
  *children = nullptr;
  if (!Entry(shapeID)) return 0;
  if (!DtExtGetShapeChildren()) return 1;
  DtSceneLocal* t = mdt::ShapeTable();
  // The children of a shape lie between two neighbouring offsets, so the element after shapeID
  // must exist too. With childStart {0, 2, 2, 5}, shape 0 has list positions 0 and 1, shape 1 has
  // none and shape 2 has positions 2 to 4.
  if (t->childStart.size() <= static_cast<size_t>(shapeID) + 1) return 1;
  int first = t->childStart[shapeID], n = t->childStart[shapeID + 1] - first;
  if (n == 0) return 1;
  int* list = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
  if (!list) return 1;
  std::memcpy(list, t->childList.data() + first, sizeof(int) * static_cast<size_t>(n));
  *count = n;
  *children = list;
  return 1;
}

int DtShapeGetName(int shapeID, char** name) {
  DtShapeEntry* e = Entry(shapeID);
  if (!e) {
    *name = nullptr;
    return 0;
  }
  // The name is the transform's, not the shape node's. It is copied once more into its own buffer,
  // so later DtObjectGetName calls do not change it, though the next DtShapeGetName does.
  mdt::CopyCut(DtObjectGetName(e->transform), shapeName, sizeof shapeName);
  *name = shapeName;
  return 1;
}

// Reports the type of the shape node, whereas DtShapeGetName reports the transform. A bad index
// leaves an empty string, so a usable buffer is terminated on that path as well.
int DtShapeGetTypeName(int shapeID, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  DtShapeEntry* e = Entry(shapeID);
  if (!e) {
    buffer[0] = '\0';
    return 0;
  }
  mdt::CopyCut(DtObjectGetTypeName(e->shapeNode), buffer, size);
  return 1;
}

// The result is never null: it is either a fixed text in parentheses or the shared holder. Callers
// that keep a name across calls must copy it.
const char* DtObjectGetName(const MObject& object) {
  if (object.isNull()) return "(Null)";
  MStatus status;
  MFnDependencyNode fn;
  if (fn.setObject(object)) {
    MString name = fn.name(&status);
    if (status) return Cut(objectName, name);
  }
  std::cerr << "Error: can not get the name of this object.\n";
  return "(Unknown)";
}

// Follows the same rules as DtObjectGetName but writes to the other holder, so a type name does
// not disturb a node name.
const char* DtObjectGetTypeName(const MObject& object) {
  if (object.isNull()) return "(Null)";
  MStatus status;
  MFnDependencyNode fn;
  if (fn.setObject(object)) {
    MString name = fn.typeName(&status);
    if (status) return Cut(objectTypeName, name);
  }
  std::cerr << "Error: can not get the type name of this object.\n";
  return "(Unknown)";
}
