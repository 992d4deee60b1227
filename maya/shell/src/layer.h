// The scene layer's tables and the operations used only inside the layer.
#pragma once

#include <mdt.h>

#include <maya/mesh.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mdt {

// A mesh entry holds at most this many UV sets.
constexpr int kMaxUVSets = 50;
// Texts the layer hands back fit 255 bytes and their end.
constexpr size_t kTextBuffer = 256;

struct DtGroup {
  MObject shader;
  MObject shape;
};

// Per-face-vertex values of one group's faces, each face closed by -1.
using IndexList = std::vector<int>;

struct DtGeometry {
  MObject groupShapeNode;
  int groupCount = 0;
  std::vector<DtGroup> groups;
  std::vector<IndexList> vertexIndex;
  std::array<std::vector<IndexList>, kMaxUVSets> uvIndex;
  std::vector<IndexList> normalIndex;
  std::vector<IndexList> faceIndex;
  std::vector<IndexList> colorIndex;
  std::vector<float> vertices;
  std::vector<float> normals;
  std::array<std::vector<float>, kMaxUVSets> uvs;
  std::vector<float> polygonNormals;
  std::vector<unsigned char> vertexColors;
  std::vector<float> faceVertexColors;
  int vertexCount = 0;
  int uvSetCount = 0;
  std::array<int, kMaxUVSets> uvCounts{};
  int normalCount = 0;
  int polygonCount = 0;
  int faceVertexColorCount = 0;
};

// Names to the first index added under each, in one flat table probed in
// line: no name costs an allocation. The names are views of text that must
// outlive the table.
class NameIndex {
 public:
  explicit NameIndex(size_t expected = 0);
  static uint32_t Hash(std::string_view name);
  // False, with nothing changed, when the name is there already.
  bool Add(std::string_view name, uint32_t hash, int index);
  // -1 when the name is not there.
  int Find(std::string_view name, uint32_t hash) const;

 private:
  struct Slot {
    uint32_t hash = 0;
    int key = -1;  // position in keys_; -1: empty
    int index = -1;
  };
  void Grow();
  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;
  size_t mask_ = 0;
};

struct DtShapeEntry {
  int originalIndex = 0;
  int parent = -1;
  MDagPath path;
  bool hasParentPath = false;
  MDagPath parentPath;
  MObject transform;
  MObject shapeNode;
  MObject geometryNode;
  // 1: the path names the node itself; 2: a shape below the transform.
  int kind = 0;
  // Mesh entries only.
  std::unique_ptr<DtGeometry> geometry;
  int texturedGroupCount = 0;
};

struct DtSceneLocal {
  int shapeCount = 0;
  // Counted entries, plus at most one written but not counted at the end.
  std::vector<DtShapeEntry> shapes;
  int groupCount = 0;
  int jointCount = 0;
  int ikHandleCount = 0;
  int effectorCount = 0;
  int locatorCount = 0;
  int constraintCount = 0;
  int modelCount = 0;
  int cameraCount = 0;
  int lightCount = 0;
  int curveCount = 0;
  // Full path name of every counted entry by index, then that of the entry
  // written last when it is not counted yet; the counted ones by name.
  std::deque<std::string> names;
  std::vector<uint32_t> nameHashes;  // NameIndex::Hash of each counted name
  NameIndex byPath;
  uint32_t pendingHash = 0;
  // Children of each entry, filled after the parent links: the children of
  // entry i are childList[childStart[i] .. childStart[i + 1]).
  std::vector<int> childStart;
  std::vector<int> childList;
  // Entries by the name of their transform and of their shape node, in
  // index order; made by the first lookup.
  std::unordered_map<std::string, std::vector<int>> byTransformName;
  std::unordered_map<std::string, std::vector<int>> byShapeName;
  // Counted entries by their transform's name, brought up to the count when
  // a NURBS surface asks whether its transform has an entry already.
  std::unordered_map<std::string, std::vector<int>> surfaceTransforms;
  int surfaceIndexed = 0;
  // Visible shapes of transforms that export another one, or a group.
  std::vector<DtLeftOutShape> leftOut;
};

struct DtCameraEntry {
  int kind = 0;
  MObject camera;
  MObject transform;
};

struct DtLightEntry {
  int kind = 0;
  float intensity = 0;
  float kindFactor = 0;
  MObject light;
  MObject transform;
};

// Null when there is no table.
DtSceneLocal* ShapeTable();
const std::vector<DtCameraEntry>* CameraTable();
const std::vector<DtLightEntry>* LightTable();
DtScene* SceneRecord();

// Creates the material table when missing and empties both lists.
void MtResetTable();

// Counters of the shape table a kept entry raises.
enum class Counter { kNone, kGroup, kJoint, kIkHandle, kEffector, kLocator, kConstraint, kModel, kCamera, kLight, kCurve };

int handleDagNode(const MDagPath& path, const MObject& node);
int addShapeTable(int kind, const MDagPath& path, const MObject& transform, const MObject& shape,
                  const MObject& geometry);
// Counts the entry written last by addShapeTable.
void countShape(Counter counter);
int addTransformTransform(int kind, const MDagPath& path, const MObject& node, const MObject& child);
int addTransformLight(int kind, const MDagPath& path, const MObject& transform, const MObject& light);
int addTransformCamera(int kind, const MDagPath& path, const MObject& transform, const MObject& camera);
int addTransformMesh(const MDagPath& path, const MObject& transform, const MObject& shape, const MObject& geometry);
int addTransformSurface(const MDagPath& path, const MObject& transform, const MObject& surface);
int processSurface(const MDagPath& path, const MObject& transform, const MObject& surface);
int addShapeGroups(const MDagPath& path, const MObject& shape, const MObject& geometry);
int buildShapeGroups(const MDagPath& path, const MObject& shape, const MObject& geometry, DtGeometry* out);
int addShapeGeometry(const MObject& transform, const MObject& shape, const MObject& geometry);

// The texture readers of the scene build; *settled becomes false when the
// answer came from a failed bake or image read (another surface may fare
// otherwise), else it is what any later call for the shader answers.
int AddColorTexture(const MObject& shader, const MObject& shape, const MDagPath& path, bool* settled);
int AddChannelTextures(const MObject& shader, const MObject& shape, const MDagPath& path, bool* settled);
int AddChannelTexture(const char* shaderName, const char* channel, const MStringArray& connections,
                      const MDagPath& path, bool* settled);

bool DtHasVisibleGeometryBelow(const MObject& node);
bool DtIsNodeVisible(const MDagPath& path);
bool DtIsPathVisible(const MDagPath& path);
bool DtIsPathSelected(const MDagPath& path);
bool DtIsPathOrParentSelected(const MDagPath& path);

// The camera orientation angles from its up and view directions.
void CameraAngles(const MVector& up, const MVector& view, float* a, float* b, float* c);

// Copies `text` into `out` (size bytes), cut before a split double-byte
// character; `out` always ends.
void CopyCut(const char* text, char* out, size_t size);

}  // namespace mdt
