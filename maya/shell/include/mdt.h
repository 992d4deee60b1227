// The Maya scene layer: one walk of the host's DAG per export gathers shapes,
// cameras, lights and materials into process-wide tables, which the scene
// export reads back through the Dt and Mt queries below. Every call runs on
// the host's main thread; nothing here is re-entrant.
//
// Results: 1 for success, 0 for failure (an index outside its table, a failed
// host call), -1 where a looked-up index does not exist. Texts handed back
// live in buffers of the layer that the next call of the same query replaces.
#pragma once

#include <maya/dag.h>
#include <maya/geometry.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// ---- Settings: switches that steer how the tables are filled.

// 0 every node; 1 selected paths only; 2 selected paths and everything below
// them. Any other value acts as 0.
void DtExtSetWalkMode(int mode);
int DtExtGetWalkMode();
// Only mode 2 adds transforms, joints, IK nodes, locators, constraints,
// curves, cameras and lights; mode 0 reads mesh geometry in world space.
void DtExtSetTransformMode(int mode);
int DtExtGetTransformMode();
// Non-zero keeps group-like nodes without geometry below, childless ones too.
void DtExtSetKeepEmptyTransforms(int keep);
int DtExtGetKeepEmptyTransforms();
// 0: DtShapeGetChildIDs reports no children.
void DtExtSetShapeChildren(int on);
int DtExtGetShapeChildren();
void DtExtSetExportCameras(bool on);
bool DtExtGetExportCameras();
void DtExtSetExportLights(bool on);
bool DtExtGetExportLights();
// Always false: cameras under "persp", "top", "front" and "side" are skipped.
bool DtExtGetKeepDefaultCameras();
// DtCameraAdd records only while this is non-zero; DtSceneBuild sets it to 1.
void DtExtSetCameraTable(int on);
int DtExtGetCameraTable();
// 3: NURBS surfaces become triangles, else quads.
int DtExtGetTessellationMode();
void DtExtSetAmbientTextures(int on);
int DtExtGetAmbientTextures();
void DtExtSetPlacementRestore(int on);
int DtExtGetPlacementRestore();
int DtExtGetTextureTransforms();
int DtExtGetBakeWidth();
int DtExtGetBakeHeight();
int DtExtGetMaxBakeWidth();
int DtExtGetMaxBakeHeight();
int DtExtGetBakeFileTextures();
int DtExtGetReverseWinding();
int DtExtGetNormalizeLightIntensity();
// Folder list of the image reader; null (never set).
const char* DtExtGetTextureSearchPath();
int DtExtGetDebugTrace();

// ---- Scene record and the whole build.

struct DtScene {
  std::optional<std::string> name;
  int start = 0;
  int end = 0;
  int step = 0;
  double times[3] = {0, 0, 0};
  std::vector<int> frames;
  // 1 when end differs from start; set by DtSceneBuild.
  int animated = 0;
};

// The record, or null before the first DtSceneInit/DtSceneClear.
const DtScene* DtSceneGetRecord();
void DtSceneInit(const char* name);
void DtSceneClear();
// Does nothing before the record exists; null leaves it without a name.
void DtSceneSetName(const char* name);
void DtFrameReset();
// These make the record when there is none yet.
void DtFrameSetStart(int frame);
void DtFrameSetEnd(int frame);
void DtFrameSetBy(int step);
// Fills every table: cameras and lights, shapes (the DAG walk), materials.
void DtSceneBuild();
// Frees every table; the scene record and the settings stay.
void DtSceneFree();
// printf-style line to standard error, cut to 255 bytes.
void DtErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Shape table.

// Walks the DAG into the shape table; an interrupted walk leaves it empty.
void DtShapeTableBuild();
// 1 when the user interrupted the walk, else 0.
int DtWalkDag();
void DtShapeFreeAll();

int DtShapeGetCount();
int DtGroupNodeGetCount();
int DtJointGetCount();
int DtIkHandleGetCount();
int DtEffectorGetCount();
int DtLocatorGetCount();
int DtConstraintGetCount();
int DtModelGetCount();
int DtCurveGetCount();
int DtCameraGetCount();
int DtLightGetCount();

int DtShapeGetIDByShapeNode(const MObject& node);
int DtShapeGetIDByTransform(const MObject& node);
int DtShapeGetTransform(int shapeID, MObject& transform);
int DtShapeGetShapeNode(int shapeID, MObject& shape);
int DtShapeGetDagPath(int shapeID, MDagPath& path);
// The first entry of the same node for a later instance; -1 for any other.
int DtShapeGetOriginalID(int shapeID);
int DtShapeGetGroupCount(int shapeID);
int DtGroupGetShader(int shapeID, int groupID, MObject& shader);
int DtGroupGetShapeNode(int shapeID, int groupID, MObject& shape);
int DtShapeAddTexturedGroup(int shapeID);

int DtShapeGetTranslation(int shapeID, float translation[3], int space);
// Angles in the transform's own order; `order` has no effect.
int DtShapeGetRotation(int shapeID, float rotation[3], int order, int space);
int DtShapeGetRotationOrder(int shapeID, int* order);
int DtShapeGetQuaternion(int shapeID, float quaternion[4], int space);
int DtShapeGetScale(int shapeID, float scale[3]);
// Pivots of the entry's transform in `space` (an MSpace::Space), read
// through the transform's own DAG path; 0 and the output untouched when the
// transform cannot be read.
int DtShapeGetRotatePivot(int shapeID, float pivot[3], int space);
int DtShapeGetScalePivot(int shapeID, float pivot[3], int space);
int DtShapeGetRotatePivotTranslation(int shapeID, float translation[3], int space);
int DtShapeGetScalePivotTranslation(int shapeID, float translation[3], int space);
// The UV sets the walk kept for a mesh entry; 0 for other entries.
int DtShapeGetUVSetCount(int shapeID, int* count);

// The entry's own arrays (three floats a vertex / a polygon): not copies.
int DtShapeGetVertices(int shapeID, int* count, float** vertices);
int DtShapeGetNormals(int shapeID, int* count, float** normals);
int DtShapeIsDoubleSided(int shapeID);
int DtShapeIsOpposite(int shapeID);

// Indices of the entries whose parent is this one, in a malloc'd list the
// caller frees (null when there are none).
int DtShapeGetChildIDs(int shapeID, int* count, int** children);

// A visible mesh or surface, or a camera or light that the export asks
// for, that the walk found under a transform that exports another shape,
// or none as a group, or right under a node of another type (a joint,
// say): one shape is exported per transform, none by other nodes.
struct DtLeftOutShape {
  std::string shape;      // the shape's full path name
  std::string transform;  // the parent node's name
  std::string kept;       // the shape's name the transform exports; empty for a group
  std::string nodeType;   // the parent's type when it is no transform, else empty
  std::string shapeType;  // the shape's node type
  std::string top;        // cameras and lights: the top-level node above them
};
// Those of the last walk, in walk order.
const std::vector<DtLeftOutShape>& DtShapeGetLeftOut();

// The transform's name in a 256-byte buffer of the layer.
int DtShapeGetName(int shapeID, char** name);
// The shape node's type name into the caller's buffer of `size` bytes.
int DtShapeGetTypeName(int shapeID, char* buffer, size_t size = 256);
// "(Null)" for a null object, "(Unknown)" when the name cannot be read.
const char* DtObjectGetName(const MObject& object);
const char* DtObjectGetTypeName(const MObject& object);

// ---- Camera and light tables.

void DtCameraTableReset();
void DtLightTableReset();
void DtCameraTableFree();
void DtLightTableFree();
int DtCameraAdd(const MObject& transform, const MObject& camera);
int DtLightAdd(const MObject& transform, const MObject& light);

// Angle of (x, y) in degrees, in (-180, 180].
float DtVectorAngle(float x, float y);
int DtCameraGetPosition(int cameraID, float* x, float* y, float* z);
int DtCameraGetOrientation(int cameraID, float* a, float* b, float* c);
// 16 floats, row-major, in a buffer the next call overwrites.
int DtCameraGetMatrix(int cameraID, float** matrix);
int DtCameraGetAspect(int cameraID, float* aspect);
int DtCameraGetNearClip(int cameraID, float* nearClip);
int DtCameraGetFarClip(int cameraID, float* farClip);
int DtCameraGetFocalDistance(int cameraID, float* focal);

// ---- Material table.

// Shading values of a shader; each colour is red, green, blue and a fourth 0.
struct MtDescription {
  float shininess = 0;
  float transparency = 0;
  float diffuseCoeff = 0;
  float diffuseColor[4] = {0, 0, 0, 0};
  float incandescence[4] = {0, 0, 0, 0};
  float color[4] = {0, 0, 0, 0};
  float ambientColor[4] = {0, 0, 0, 0};
  float specularColor[4] = {0, 0, 0, 0};
};

// Channels of MtMaterial::channelTextures, in order.
enum MtChannel {
  kMtAmbient, kMtDiffuse, kMtTranslucence, kMtIncandescence, kMtBump,
  kMtShininess, kMtSpecular, kMtReflectivity, kMtReflected, kMtChannelCount
};

struct MtMaterial {
  std::string name;
  std::unique_ptr<MtDescription> description;
  MObject shader;
  std::optional<std::string> colorTexture;
  std::optional<std::string> colorTextureFile;
  std::optional<std::string> channelTextures[kMtChannelCount];
  int transparencyTextured = 0;
  // Cleared when made and again by DtSceneBuild after each group.
  int flag = 0;
};

struct MtTexture {
  std::string name;
  std::string fileName;
  std::optional<std::string> placementNode;
  int isFile = 0;
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  int components = 4;
};

struct MtTable {
  int shapeCount = 0;
  int materialCount = 0;
  int materialCapacity = 0;
  // `materialCapacity` entries; those from `materialCount` on are unused.
  std::vector<MtMaterial> materials;
  int textureCount = 0;
  int textureCapacity = 0;
  std::vector<MtTexture> textures;
  // Name to index of the entries in use.
  std::unordered_map<std::string, int> materialIndex;
  std::unordered_map<std::string, int> textureIndex;
};

// The one table, or null when there is none.
MtTable* MtGetTable();
void MtAddMtl(MtTable* table, const MObject& shader);
int MtGetMaterialID(const MObject& shader);
MtMaterial* MtFindMaterial(MtTable* table, const char* name);
// Fills `description` (zeroed by the caller); null for a null shader.
MtDescription* MtReadShader(const MObject& shader, MtDescription* description);
void MtFreeAll();

// ---- Texture list, placement and bakes.

// The pixels of an entry whose image was not baked: this text and its end.
extern const char kMtOriginalFile[];

// 1 when added; 0 for a null name or one already listed, and then the
// pixels stay with the caller. `fileName` may be null (no file).
int MtAddTex(MtTable* table, const char* name, const char* fileName, int isFile,
             std::vector<unsigned char>&& pixels, int width, int height, int components);
MtTexture* MtFindTexture(MtTable* table, const char* name);
// Saves the values of the texture's place2dTexture and resets those a bake
// must not see; MtRestorePlacement writes back exactly what was saved.
void MtSavePlacement(const char* textureNode);
void MtRestorePlacement(const char* textureNode);
// The bake size: a file texture's own size, else 256 x 256; always 1.
int MtGetTextureSize(int isFile, const char* textureNode, int* width, int* height, int* components);
// Width x height pixels of four bytes (colour, then alpha), or empty when
// the image cannot be read. With `useTransparency` the second image's
// colour becomes the alpha (white: 0, black: 255).
std::vector<unsigned char> MtReadImage(const char* fileName, const char* transparencyFile, int useTransparency,
                                       int* width, int* height, int* components);

// ---- Textures of material channels.

// 1 when a colour texture was recorded for the shader; `shape` is unused,
// `path` names the surface a bake is made on.
int MtAddColorTexture(const MObject& shader, const MObject& shape, const MDagPath& path);
// The number of further channels (ambient ... reflected) given a texture.
int MtAddChannelTextures(const MObject& shader, const MObject& shape, const MDagPath& path);
// One channel ("ambient", "bump" ...) from its listConnections answer.
int MtAddChannelTexture(const char* shaderName, const char* channel, const MStringArray& connections,
                        const MDagPath& path);

// ---- Progress window of one export (0 to 30000).

void mthProgressOpen(const char* title, int minimum, int maximum);
void mthProgressStart();
void mthProgressSet(int value);
int mthProgressGet();
void mthProgressAdvance(int step);
void mthProgressEnd();
