// The exporter object of one export and its per-node and rig records.
#pragma once

#include <mth_export.h>
#include <zqc.h>

#include <maya/anim.h>
#include <maya/dag.h>
#include <maya/geometry.h>
#include <maya/mesh.h>

#include "keys.h"
#include "material_attrs.h"

#include <mth_shading.h>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

struct MthHandleSlot {
  ZQR_HANDLE handle{};
  ZQR_HANDLE* ref = &handle;
  MthHandleSlot() = default;
  MthHandleSlot(const MthHandleSlot&) = delete;
  MthHandleSlot& operator=(const MthHandleSlot&) = delete;
  void Clear() {
    handle = ZQR_HANDLE{};
    ref = &handle;
  }
};

// The rig around a camera: its lookAt node and what feeds it.
struct MthCameraTarget {
  MObject aimTarget;
  MObject upObject;
  MObject lookAt;
  int32_t targetKind = 0;
  float twist = 0;
};

// One texture input of a material side.
struct MthTextureEntry {
  std::string name;
  MObject fileNode;
  MObject layeredNode;
  int type = 0;
  int picture = 0;
  bool isCubeMap = false;
  int cubePictures[6] = {-1, -1, -1, -1, -1, -1};
  int uvSet = 0;
  int tangentSpaceLayer = 0;
  int clampType = 0;
  bool mirrorU = false, mirrorV = false;
  float uScale = 0, vScale = 0;
  float blend = 0;
  int blendType = 0;
  MthAnimatedValue uOffset, vOffset, uRepeat, vRepeat;
  bool blendAnimated = false;
  MObject blendCurve;
  int spaceType = 0;
  int layerIndex = -1;
  MObject frameExtensionCurve;
};

// One image of the current Object.
struct MthPictureEntry {
  std::string name;
  std::string path;
  int width = 0, height = 0;
};

// One material of the current Object: a shader's front side, or with
// "_back" appended the side a condition node's colorIfFalse gives.
struct MthMaterialEntry {
  std::string name;
  MObject shader;
  int shadingType = 0;
  float ambient[4] = {0, 0, 0, 0};
  float color[4] = {0, 0, 0, 0};
  float specular[4] = {0, 0, 0, 0};
  float incandescence[4] = {0, 0, 0, 0};
  float transparency = 0;
  int animatedBlendCount = 0;
  int textureCount = 0;
  int uvLayerCount = 0;
  bool hasBack = false;
  bool isBack = false;
  std::vector<MthTextureEntry> textures;
  // Components found animated: R, G, B (transparency: one).
  uint8_t transparencyAnimated = 0;
  uint8_t colorAnimated[3] = {0, 0, 0};
  uint8_t ambientAnimated[3] = {0, 0, 0};
  uint8_t specularAnimated[3] = {0, 0, 0};
  uint8_t incandescenceAnimated[3] = {0, 0, 0};
};

// Blinn, phong, phongE and anisotropic; the other shaders have no
// specular colour, neither in the material nor in its motion.
bool mthHasSpecularColour(const MObject& shader);

// A cluster's material, shader and two vertex-colour switches, mixed.
struct MthClusterKeyHash {
  size_t operator()(const std::array<int, 4>& key) const noexcept {
    size_t hash = 0;
    for (int value : key) hash = hash * 1000003u ^ static_cast<uint32_t>(value);
    return hash;
  }
};

struct MthClusterEntry {
  int materialIndex = -1;
  int customShaderIndex = -1;
  int vertexColor = 0;
  int vertexColor2 = 0;
};

struct MthInfluenceEntry {
  int boneNodeId = -1;
  // The influence's entry and name; -1 when it has none.
  int boneNode = -1;
  std::string boneName;
  bool boneIsJoint = false;
  int weightCount = 0;
  std::vector<float> weights;
};

// The blend shape whose base a mesh is, its weights as found and the
// target geometry paired with each weight.
struct MthBlendShapeEntry {
  MObject blendShapeNode;
  int targetCount = 0;
  // Per weight: the target's node index, or -1, and its geometry node.
  std::vector<int> targetNodes;
  std::vector<MObject> targetObjects;
  std::vector<std::string> weightNames;
  std::vector<float> weights;
  std::vector<int> weightAnimated;
  // Set while the weights in the user's scene are held at 0.
  bool weightsReset = false;
  // What holds the weights at 0 while the base is read: whatever drives a
  // weight (its curve, an expression, another plug) is disconnected and the
  // weight set to 0; undoing it gives the scene back as it was.
  std::unique_ptr<MDGModifier> heldAtZero;
};

// Per-shape switches of morph targets, shape keys and user keys.
struct MthMorphShapeAttributes {
  bool morphVertex = true, morphNormal = true, morphColor = false, morphUV = false, morphTangent = false;
  bool shapeVertex = true, shapeNormal = true, shapeColor = false, shapeUV = false, shapeTangent = false;
  float userFloatKey = 0;
  int userIntegerInterpType = -1;
  int userIntegerKey = 0;
  // Whether blend shape targets and shape keys are built at all, and the
  // shape keys' frames: 0 every frame, 1 or 2 the kxShapeKey curve's keys.
  bool buildTargets = true, buildShapeKeys = true;
  int shapeKeyType = 1;
};

void mthGetMorphShapeAttributes(int node, MthMorphShapeAttributes* out);
bool mthIsAttrAnimated(int node, const char* attribute);
bool mthHasShapeKeyAnim(int node);

struct MthNodeEntry {
  int objectIndex = 0;
  // The ZQM_ID its Node gets within its Object (the gathering walk's count).
  int serial = -1;
  int deformerKind = 0;
  bool inheritsTransform = true;
  int duplicateNumber = 0;
  bool isTreeRoot = false;
  int ikHandleIndex = -1;
  int morphRole = 0;
  bool isMesh = false;
  int rotationInterpolation = 1;
  ZQR_HANDLE nodeHandle{};
  ZQR_HANDLE motion{};
  ZQR_HANDLE trsMotion{};
  float dtRotation[3] = {0, 0, 0};
  float dtTranslation[3] = {0, 0, 0};
  float dtScale[3] = {1, 1, 1};
  // Left as it is while walkRotation stands for it (see WalkQuaternion).
  float dtQuaternion[4] = {0, 0, 0, 1};
  int dtRotationOrder = 1;
  // Translation, quaternion and scale all read by the walk.
  bool dtTransformRead = false;
  // The rest rotation is the transform's own (not a joint's, read whole).
  bool restRotationRead = false;
  float restTranslation[3] = {0, 0, 0};
  float restRotation[3] = {0, 0, 0};
  float restScale[3] = {1, 1, 1};
  // The walk's reads at full precision, standing for the static pass's own
  // while nothing between them can move a transform.
  MVector walkTranslation;
  MEulerRotation walkRotation;
  bool walkRotationRead = false;
  double walkScale[3] = {1, 1, 1};
  MVector walkRotatePivotTranslation, walkScalePivotTranslation;
  MPoint walkRotatePivot, walkScalePivot;
  // The entry's name as the walk read it for unique names.
  std::string walkName;
  bool walkNameRead = false;
  // What the walk found of a plain transform for the tree, standing with
  // its transform reads: visibility, added attributes, rotation curves.
  bool walkPlain = false;
  bool walkVisible = true;
  bool walkAddedAttributes = true;
  int walkRotationInterpolation = 1;
  bool lightAim = false;
  bool bindPoseApplied = false;
  // A skin influence's world matrix at its binding (internal units), from
  // the skin or the bind pose: its rest values are made to place it there.
  bool bindWorldKnown = false;
  MMatrix bindWorld;
  bool skipTree = false;
  bool hasBackFaces = false;
  std::unique_ptr<MthCameraTarget> cameraTarget;
  std::vector<MthInfluenceEntry> influences;
  // Set for a base (morphRole 2) only.
  std::unique_ptr<MthBlendShapeEntry> blend;
  int morphTargetCount() const { return blend ? blend->targetCount : 0; }
  int morphWeightCount() const { return blend ? static_cast<int>(blend->weights.size()) : 0; }
};

// Channels saved per joint: translateX..Z, rotateX..Z.
constexpr int kMthJointChannels = 6;

struct MthJointEntry {
  int nodeIndex = 0;
  int sequence = 0;
  int influenceKind = 0;
  bool isRoot = false;
  bool hasIkHandle = false;
  MObject transform;
  MObject ikHandle;
  bool hasEffector = false;
  MObject effector;
  MEulerRotation savedRotation;
  double savedTranslation[3] = {0, 0, 0};
  // Key values kept at full precision, so that they come back bit for bit.
  std::vector<double> keyValues[kMthJointChannels];
};

// A channel plug the bind pose wrote and what it answered before.
struct MthPoseWrite {
  MObject node;
  const char* channel;
  double before;
};

struct MthSolverKey {
  float time = 0;
  bool enabled = false;
};

struct MthIkHandleEntry {
  int nodeIndex = 0;
  bool ikBlend = false;
  MObject transform;
  std::vector<MthSolverKey> solverKeys;
  // The "ikBlend" keys as they were: switching the handle off zeroes them.
  std::vector<double> ikBlendKeys;
  // The plug's own value, which a boolean would not give back exactly.
  double ikBlendValue = 0;
  bool ikBlendChanged = false;
  // Key times of the handle's translation inside the export range, ascending.
  std::vector<float> keyTimes;
};

struct MthConstraintEntry {
  int nodeIndex = 0;
  int savedNodeState = 0;
  MObject transform;
};

struct MthNodeAttributes {
  bool nodeBreak = false;
  bool noNodeBreak = false;
  bool nodeSkip = false;
  int nodeFreeze = 0;
  bool nodeCircumsphere = false;
  bool nodeResetRotation = false;
  uint32_t nodeUserData = 0;
  int nodeHide = 0;
  bool nodeDisableFogging = false;
  bool nodeSeparateSkinModel = false;
  bool nodeSeparateNodeTree = false;
  int rotEpsilonId = 0;
  std::string taggedName;
};

enum class MthNodeKind { kOrdinary, kCamera, kLight };

// How a node's curves become keys: the key type option, whether the root
// and child gates apply, and which groups share their key times.
struct MthNodeKeyWay {
  int keyType = 1;
  bool gated = true;
  bool merge[3] = {false, false, false};
};

// What every corner of one mesh shares, read once per mesh: its colour
// and UV sets, the colour layers and the number of normals. The corners'
// vertices, normal ids and UVs are read for the whole mesh at once too; a
// face the whole reads do not cover is asked on its own.
struct MthMeshCorners {
  explicit MthMeshCorners(const MFnMesh& mesh);
  MStringArray colourSets, uvSets;
  std::vector<int> layers;
  int normalCount = 0;
  // First corner of each face and one past the last face's; empty when the
  // mesh gave no whole list.
  std::vector<int> starts;
  MIntArray vertices, normalIds;
  bool wholeNormals = false;
  // Per UV set, the UV of every corner (-1: none); empty for a set read
  // corner by corner.
  std::vector<std::vector<int>> uvs;
};

class MthExportZQR {
 public:
  explicit MthExportZQR(const MthExportSettings& settings);
  virtual ~MthExportZQR();
  MthExportZQR(const MthExportZQR&) = delete;
  MthExportZQR& operator=(const MthExportZQR&) = delete;

  // The whole export; true when the converter reported success.
  bool Run();

  // Steps, public for the tests of single steps.
  void Prepare();
  void BuildScene();
  void BuildObjects();
  void ReleaseNodeData();
  void RebuildSceneLayer();
  bool ConvertAndWrite(const std::string& directory);

  // Node walk and tree. A skin needs the walk that gathers its influences,
  // joints or not.
  bool HasSkin() const;
  void BuildNodesAnimated();
  void BuildNodesStatic(bool afterWalk = false);
  void BuildNodeTree(int node, bool isRoot, int siblingIndex, ZQR_HANDLE* prevHandle, ZQR_HANDLE* outHandle);
  void BuildNodeContent(int node, ZQR_HANDLE* nodeHandle);
  void SetNodeTransform(int node, ZQR_HANDLE* nodeHandle);
  bool WalkValuesHeld() const;
  // tell: print the change of a duplicate name.
  std::string GetExportNodeName(int node, bool tell = true);
  // Every node's and Object's name as exported: Objects whose files would
  // meet, node names that would meet in one Object's runtime data, and
  // cameras or lights that would write one file, are numbered, with a
  // warning.
  void AssignExportNames();
  // Camera and light shapes the scene layer left out, once per top-level node.
  void ReportLeftOutItems();
  void MarkSkipTree(const MObject& transform);

  // Skeletons.
  void GatherJoints(int node);
  void GatherJoint(int node);
  int FindJointIndex(const MObject& transform) const;
  // The entry of a joint record's transform, -1 when none.
  int FindJointNode(const MObject& transform) const;
  void SaveJointPose(MthJointEntry* joint);
  void RestoreJointPoses();
  void SaveIkHandleState(MthIkHandleEntry* handle);
  void DisableIkBlend();
  void RestoreIkHandles();
  void DisableConstraints();
  void RestoreConstraintStates();
  void GetIkChain(int ikIndex, const MObject& handle);
  void GetBindPose(const MObject& joint, const MMatrix& parentBind, bool isRoot);
  void ApplyBindRotation(int node, const MObject& transform, const MMatrix& parentBind, const MMatrix& bind);
  // Puts an influence at its bind world matrix, translation and rotation.
  void ApplyBindMatrix(int node, const MObject& transform, const MMatrix& bind);
  // The bind world of every skin influence that no joint record posed
  // (transforms and locators without null bones, a mesh's own transform).
  void RecordInfluenceBinds();
  // The rest values of the influences that have bind matrices, relative to
  // the rest matrices of their exported parents.
  void PlaceRestAtBindWorlds();
  bool WritePoseChannels(const MObject& transform, const char* compound, const char* const names[3],
                         const double now[3], const double values[3]);

  // Cameras and lights.
  void GetCameraTarget(int node);
  void BuildCamera(int node, ZQR_HANDLE* nodeHandle);
  void GetCameraTargetPosition(const MObject& object, float out[3]);
  void BuildLight(int node, ZQR_HANDLE* nodeHandle);

  // Meshes and curves.
  // False when the mesh gets no Model: a hidden blend-shape target that no
  // hide key shows (a target only), or a mesh left out with a warning.
  bool BuildMesh(int node, ZQR_HANDLE* nodeHandle);
  bool HiddenTargetLeftOut(int node, const MObject& transform, const MObject& shape, const MFnMesh& mesh);
  bool ShownByHideKeys(const MObject& transform) const;
  int BuildVertices(int node, ZQR_HANDLE* owner, int index, bool withSkin);
  // False, with the export failed, when a skin joint lies in another Object.
  bool SkinInOwnObject(int node);
  void BuildNormals(int node, ZQR_HANDLE* owner, int index, const MFnMesh& mesh);
  void AppendBackNormals(int node, ZQR_HANDLE* owner, int index, const MFnMesh& mesh);
  void BuildPolygonNormals(int node, ZQR_HANDLE* owner);
  void AppendBackPolygonNormals(int node, ZQR_HANDLE* owner);
  int BuildVertexColors(int node, ZQR_HANDLE* owner, int index, const MFnMesh& mesh);
  int BuildTexCoords(ZQR_HANDLE* owner, int index, const MFnMesh& mesh);
  int BuildTangentSpace(ZQR_HANDLE* owner, int index, const MFnMesh& mesh);
  void BuildCurve(const MObject& shape, ZQR_HANDLE* nodeHandle);
  void BuildPolygons(int node, ZQR_HANDLE* model, const MFnMesh& mesh);
  void BuildBackPolygons(int node, ZQR_HANDLE* model, const MFnMesh& mesh);
  // The corners of `face` into polygon `element` of the list; a back copy
  // takes them in reverse order, on the negated normals.
  void BuildPolyVertices(ZQR_HANDLE* polygons, int element, int face, const MFnMesh& mesh,
                         const MthMeshCorners& sets, const MObject& bumpShader, bool back);
  int FindCustomShaderIndex(const MObject& shader);
  bool FaceGroup(const MObjectArray& groups, const MIntArray& perFace, int face, MObject* group) const;

  // Materials.
  bool BuildMaterial(int node, const MObject& group, MObject* shader);
  int FindShaderMaterial(const MObject& group, bool front) const;
  int FindMaterialEntry(const std::string& name, bool* hasBack) const;
  void AddMaterialEntry(const MthMaterialEntry& entry);
  static int GetShadingType(const MObject& shader);
  static int GetHardwareShaderKind(const MObject& shader);
  void GetMaterialColor(int row, int kind, float out[4], const MObject& shader, const MObject& texture,
                        const MObject& condition);
  int AddMaterialCluster(int materialIndex, int customShaderIndex, int vertexColor, int vertexColor2);
  void BuildMaterialClusters(ZQR_HANDLE* object);
  void BuildMaterials(ZQR_HANDLE* object);

  // Textures and pictures.
  // The pictures the scene's materials can need, which sizes the table.
  int CountScenePictures();
  void CollectMaterialTextures(int node, MthMaterialEntry* material, bool front);
  static int AssignTangentSpaceLayers(std::vector<MthTextureEntry>* entries);
  bool AddPicture(const std::string& name, const std::string& path, int width, int height);
  int FindPictureByPath(const std::string& path) const;
  void AddSequencePictures(const MthTextureEntry& entry, const MString& fileName);
  void BuildPictures(ZQR_HANDLE* object);
  void BuildMaterialTextures(int index, MthMaterialAttributes* record, ZQR_HANDLE* materialList);

  // Material and texture motions.
  bool IsMaterialChannelAnimated(int channel, const MObject& shader, uint8_t* flags, bool back);
  void SampledMaterialColour(int materialIndex, int channel, float out[4]);
  static float SampledMaterialTransparency(const MObject& shader);
  bool CreateSampledMaterialKeys(ZQR_HANDLE* element, int materialIndex);
  bool GetMaterialChannelKeys(ZQR_HANDLE* element, int materialIndex);
  void BuildMaterialAnimation(int materialIndex, ZQR_HANDLE* materialList);
  void SampleMaterialAnimations(ZQR_HANDLE* materialList, int index, float time);
  int GetSequencePictureIndex(int frame, const MString& fileName) const;
  void BuildTextureAnimation(int materialIndex, int textureIndex, ZQR_HANDLE* textureList);
  void SampleTextureAnimations(int materialIndex, int index, float time);
  void DropUnwrittenBlendKeys(ZQR_HANDLE* materialList);

  // Node motions.
  void CreateNodeMotion(int node, ZQR_HANDLE* nodeHandle);
  void BuildNodeMotions();
  void mthiSetTRSKeyFrame(int node);
  // The merging builders: typical keys (mthiSetXYZTKeyFrame) or plain ones.
  void SetMergedKeyFrame(int node, bool typical);
  void BuildNodeHideKeys(int node);
  bool IsTranslationDriven(const MObject& object);
  MthNodeKind NodeKind(int node) const;
  MthNodeKeyWay NodeKeyWay(int node) const;
  bool GateOpen(int node, int group) const;
  int NodeRotationType(int node) const;
  MthKeyChannel NodeChannel(int node, int code) const;
  MthKeyRange KeyRange() const;
  static int SampledFrameCount();

  // Sampled motions.
  void CreateSampledNodeKeys(int node, int frames);
  void CreateSampledCameraKeys(int node, int frames);
  void SampleNodeMotions(int frames);
  void SampleIkChainMotion(int node);
  std::vector<float> GetTranslateKeyTimes(const MObject& ikTransform);
  void PruneNodeMotion(int node);
  void PruneNodeMotions();

  // Camera motions.
  void BuildCameraMotions();
  void BuildKeyedCameraMotion(int node, ZQR_HANDLE* motion);
  void BuildSampledCameraMotion(int node, ZQR_HANDLE* motion);
  void KeyCameraPosition(int node, ZQR_HANDLE* motion, const MObject& target, uint32_t member);
  void KeyCameraPositionShared(int node, ZQR_HANDLE* motion, const MObject& target, uint32_t member,
                               int evaluatedCode, bool typical);
  void KeyCameraScalar(int node, ZQR_HANDLE* motion, const MObject& object, const char* attribute, int code,
                       uint32_t member);
  void KeyCameraAngle(const MObject& shape, ZQR_HANDLE* motion);

  // Light motions.
  void BuildLightMotions();
  void BuildKeyedLightMotion(int node);
  void BuildSampledLightMotion(int node);
  bool KeySpotAngles(const MObject& shape, ZQR_HANDLE* motion);
  bool KeyVolumeAngles(const MObject& shape, const MObject& transform, ZQR_HANDLE* motion);
  bool KeyVolumeRanges(const MObject& shape, const MObject& transform, ZQR_HANDLE* motion);

  // Blend shapes and morph targets.
  void GetBlendShapeTargets(int node, const MObject& shape);
  static bool FindBlendShapeNode(const MObject& shape, MObject* blendShape);
  static bool IsBlendShapeTarget(const MObject& shape);
  void ReadBlendShapeWeights(int node);
  void ResetBlendShapeWeights(int node);
  void RestoreBlendShapeWeights(int node);
  void RestoreAllBlendShapeWeights();
  // Weights paired with a target that has geometry in the scene layer.
  std::vector<int> PairedMorphWeights(int node);
  void BuildMorphTargets(int node, ZQR_HANDLE* modelMotion);
  void BuildMorphTargetGeometry(int node, ZQR_HANDLE* list, int element, int target);
  void BuildMorphWeightKeys(int node, ZQR_HANDLE* list, const std::vector<int>& paired, bool typical);
  void BuildSampledMorphTargets(int node, ZQR_HANDLE* list, int frames);
  void SetMorphWeightKey(int node, int index, float frame, ZQR_HANDLE* list);

  // Model motions and shape keys.
  void BuildModelMotions();
  void BuildSampledModelMotion(int node, ZQR_HANDLE* modelMotion, int flags);
  void mthiSetShapeKeyFrame(int node, ZQR_HANDLE* modelMotion);
  void SetShapeKey(int node, int index, float frame, ZQR_HANDLE* list);
  int BuildCurrentVertices(int node, ZQR_HANDLE* owner, int index);

  // User data keys.
  void BuildUserDataKeys();
  void BuildUserFloatKeys(int node, ZQR_HANDLE* motion);
  void BuildUserIntegerKeys(int node, ZQR_HANDLE* motion);


  // What the run leaves out: each is warned of when found and listed again
  // at the end, and the run then reports no plain success.
  void ReportDropped(const std::string& text);
  // The list and the verdict line at the end (pictures the converter did
  // not convert and skins whose weights it changed too); true when anything
  // was dropped.
  bool ReportDrops(const std::vector<std::string>& pictures, const std::vector<std::string>& changedWeights = {});
  // The top-level entry of every node's hierarchy, as the Objects are made.
  void AssignTreeRoots();
  bool SameObject(int a, int b) const;

  const MthExportSettings& settings() const { return settings_; }
  ZQR_HANDLE* scene() { return sceneSlot.ref; }

  MthHandleSlot sceneSlot;
  MthHandleSlot objectSlot;
  MthHandleSlot prevObjectSlot;
  int objectCount = 0;
  int nodeCount = 0;
  int groupCount = 0;
  int jointCount = 0;
  int ikHandleCount = 0;
  int effectorCount = 0;
  int constraintCount = 0;
  int locatorCount = 0;
  int nodeSerial = 0;
  int modelCount = 0;
  int instanceCount = 0;
  int boneCount = 0;
  int cameraCount = 0;
  int lightCount = 0;
  int frameCount = 0;
  int curveCount = 0;
  int meshMaterialCount = 0;
  // Tangents of each UV set of the mesh being built that gave any.
  std::vector<int> meshWorkIndices;
  int nodeCursor = 0;
  int jointCursor = 0;
  bool firstObject = true;
  bool sceneRebuildNeeded = false;
  bool bindPoseApplied = false;
  // The walk reset a blend shape's weights.
  bool weightsReset = false;
  // A bind pose changed what the scene layer was made from.
  bool bindPoseMoved = false;

  std::vector<MthConstraintEntry> constraints;
  std::vector<MthJointEntry> joints;
  // Undone in reverse order when the poses are given back.
  std::vector<MthPoseWrite> poseWrites;
  // Influences posed without a bind matrix (their rotations only), and
  // influences that are no joint record and have none either.
  std::vector<std::string> unboundInfluences;
  std::vector<std::string> unboundTransforms;
  // Influences that skins bind at different matrices, with the skins.
  std::vector<std::string> bindConflicts;
  // Influences whose bindPreMatrix cannot be inverted, with their skins.
  std::vector<std::string> singularBinds;
  // The skins' bind matrix of an influence (SkinBindMatrix), with its
  // conflicts and its skins' bindPreMatrices that cannot be inverted noted;
  // `singular` gets those skins.
  bool SkinBind(const MObject& influence, MMatrix* bind, std::vector<std::string>* singular);
  std::vector<MthIkHandleEntry> ikHandles;
  std::vector<int> effectors;
  // The current Object's materials and clusters; indices start at 0 in
  // every Object.
  std::vector<MthMaterialEntry> materials;
  std::vector<MthClusterEntry> clusters;
  std::unordered_map<std::string, int> materialByName;
  // Sized once an export by the estimate; grows past it when it falls short.
  int pictureCapacity = 0;
  std::vector<MthPictureEntry> pictures;
  std::unordered_map<std::string, int> pictureByPath;
  int materialTextureCount = 0;
  // The current Object's Material list, and whether sampled material or
  // texture keys wait for the frame loop.
  MthHandleSlot materialListSlot;
  bool materialsSampled = false;
  bool texturesSampled = false;
  // Per (material, texture) with a sampled blend list: which keys the
  // frame loop wrote (a hidden layer input writes none).
  std::map<std::pair<int, int>, std::vector<char>> blendKeysWritten;
  int materialAnimatedBlendCount = 0;
  std::unordered_map<std::array<int, 4>, int, MthClusterKeyHash> clusterByKey;
  // Hardware shaders met on faces, in order of first use in the export.
  std::vector<MObject> meshObjects;
  std::vector<MthNodeEntry> nodes;
  std::vector<int> treeRoots;
  std::vector<std::string> dropped;
  // Objects renamed because their files would be another Object's.
  std::vector<std::string> renamed;
  // Nodes renamed inside their Objects, and the names of this export.
  std::vector<std::string> renamedNodes;
  std::vector<std::string> exportNames;  // per node
  std::vector<std::string> objectNames;  // per root: its Object's name

 private:
  void LinkNodeGroup(int node, int group, bool gated, ZQR_HANDLE components[3], ZQR_HANDLE* quaternionList);
  void CreateSampledKeys(int node, int frames, bool camera);
  bool IsSampled(int node) const;
  void SampleRotation(int node, bool joint, int order, float out[3]);

  MthExportSettings settings_;
  // Sampling every frame asks the host for the same arrays each time: kept
  // with their room, they are not faulted in afresh at every frame.
  MPointArray framePoints_;
  MFloatVectorArray frameNormals_;
  std::vector<float> frameFloats_;
};


// The installed hand-off, else the converter.
int mthCallSceneHandOff(ZQR_HANDLE scene, const KXRConvertOptions* options);

// The name of an entry's transform, whole.
std::string mthGetEntryName(int node);
// The names joined by ", ", each between `before` and `after`.
std::string mthJoinNames(const std::vector<std::string>& names, const char* before = "", const char* after = "");

// The translator name of this build, the first argument of messages.
const char* mthTranslatorName();
// What the plug-in running the export gives it: its translator name and
// the set-up that rebuilds the scene layer after the walk moved joints.
void mthSetExportHost(const char* translatorName, void (*rebuildSceneLayer)());
// Formats into 512 bytes; to the host's output and the log.
void mthPrintAndLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Converter callbacks.
void mthOnConvertWarning(const char* text);
void mthOnConvertInfo(const char* text);
void mthOnConvertProgress(int phase);
