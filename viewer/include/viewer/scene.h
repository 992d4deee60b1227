// The viewer scene: the one drawing state between the data table, the
// pages and the runtime library. Build prepares one work record per object
// entry after every load or change; DrawFrame evaluates and draws a frame
// from the fields the pages set; Release frees what Build made. Needs a
// current OpenGL context (or, built with KXVIEW_D3D9, the Direct3D 9
// library's device) for everything but the draw tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kxruntime.h"
#include "viewer/data_table.h"
#ifdef KXVIEW_D3D9
#include "viewer/d3d9_scene_backend.h"
#else
#include "kxruntime_gl.h"
#include "viewer/std_shader_source.h"
#endif

namespace kxview {

#ifndef KXVIEW_D3D9
// The back end's records the scene keeps.
using ViewerEnvelopeWork = KXS_ENVELOPE_OBJECT;
using ViewerTexList = KXS_TEXINFO_LIST;
inline constexpr int kViewerStdShaderSettings = KXE_STDSHADER_SETTINGS_COUNT;
#endif

inline constexpr int kNodeMotionPlaces = 128;

struct ViewerNodeMotion {
    int hasHide = 0;
    const KXS_MOTION* motion = nullptr;
    float frame = 0;
};

struct ViewerObjectEntry {
    const KXS_OBJECT* object = nullptr;
    ViewerEnvelopeWork* envelopeObject = nullptr;
    const KXS_TEXFILELIST* texFileList = nullptr;
    int nodeMotionCount = 0;
    std::array<ViewerNodeMotion, kNodeMotionPlaces> nodeMotions{};
    const KXS_MOTION* morphMotion = nullptr;
    float morphFrame = 0;
    const KXS_MOTION* materialMotion = nullptr;
    float materialFrame = 0;
    const KXS_MORPHTARGETLIST* morphTargetList = nullptr;
    const KXS_NODENAMELIST* nodeNameList = nullptr;
    std::string folder;
    // The object file's name when the back end leaves some of its vertex
    // lists undrawn (the Direct3D 9 one draws no common lists).
    std::string undrawnLists;
};

struct ViewerCameraEntry {
    const KXS_CAMERAPTR* record = nullptr;
    const KXS_MOTION* motion = nullptr;
    float frame = 0;
};

struct ViewerLightEntry {
    const KXS_LIGHTPTR* record = nullptr;
    const KXS_MOTION* motion = nullptr;
    float frame = 0;
};

struct ViewerObjectWork {
    KXS_MATRIX* palette = nullptr;
    KXS_MATRIX* basePalette = nullptr;
    int paletteSize = 0;
    KXS_NODE_TRANSFORM* nodeTransforms = nullptr;
    KXS_MATRIX* nodeMatrices = nullptr;
    Uint32* nodeFlags = nullptr;
    int nodeCount = 0;
    float* morphWeightsMotion = nullptr;
    float* morphWeightsHand = nullptr;
    KXS_OBJECT* morphObject = nullptr;
    KXS_OBJECT* materialMotionObject = nullptr;
    void* texListMemory = nullptr;
    ViewerTexList* texList = nullptr;
};

// One user light of the light page: on, type (1 parallel, 2 point) and
// the record the light slots read, pointed at the data of that type.
struct ViewerUserLight {
    int on = 0;
    int type = KXD_LIGHTTYPE_PARALLEL;
    KXS_LIGHTPTR ptr{};
    KXS_LIGHT_PARALLEL parallel{};
    KXS_LIGHT_POINT point{};
};

// Nine counters: objects, sub-objects, nodes, matrices, vertices,
// primitives, meshsets, materials, textures.
struct ViewerStatistics {
    Uint32 count[9] = {};
};

// What the last frame did, for the statistics window and for checks.
struct FrameReport {
    int objectDraws = 0;      // object draw calls made (both passes, overlays excluded)
    Uint32 drawFlags[2] = {};  // of the last entry drawn
    int lodBiasSet = 0;        // map kinds given a bias
    float lodBias = 0;
    int lightShapes = 0;
    float pointSphereRadius = 0;  // of the last point light drawn
    float coneRadius = 0;         // end radius of the last spot cone
    KXS_MATRIX coneMatrix{};      // its placement before the scaling
    int texts = 0;
    char text[24][64] = {};    // row-ordered copies of the texts printed
    int textRow[24] = {};
    int textColumn[24] = {};
};

class CViewerScene {
public:
    CViewerScene();
    ~CViewerScene();
    CViewerScene(const CViewerScene&) = delete;
    CViewerScene& operator=(const CViewerScene&) = delete;

    // ---- renderer start and stop, build and release
    void InitRenderer(int renderWidth, int renderHeight);
    void ReleaseRenderer();
    int Build(int skipTextures);
    void Release();

    // ---- draw tables from the data table's slot groups
    void AllocObjectEntries();
    void BuildObjectEntries();
    void FreeObjectEntries();
    void AllocCameraEntries();
    void FillCameraEntries(int resetRequest);
    void ClearCameraEntries();
    void AllocLightEntries();
    void FillLightEntries();
    void FreeLightEntries();
    void ResetMotionFrames();

    // ---- frame
    void DrawFrame();
    void SetupCamera();
    void SetupLights(const KXS_MATRIX* view);
    void DrawLightShape(const KXS_LIGHTPTR* light);

    // Light page setters.
    void SetUserLights(ViewerUserLight* lights) { userLightPtr = lights; }
    void SetAmbientColor(const float* rgb, float intensity)
    {
        ambientColorPtr = rgb;
        ambIntensity = intensity;
    }
    void SetStdLightColor(const float rgba[4], float intensity);

    // The data table the draw tables are built from; the settings file
    // ("KXPCViewer.ini") Build reads.
    ViewerDataTable* table = nullptr;
    std::string settingsPath = "KXPCViewer.ini";
    // Millisecond tick; replaceable so a test can play the clock.
    uint32_t (*tick)() = nullptr;
    FrameReport report;

    // ---- library state and work memory
    Sint32 stdShaderSettings[kViewerStdShaderSettings] = {};
    uint32_t printColor = 0xFFFFFFFFu;
    int objectCount = 0;
    int activeLightCount = 0;
    void* printWork = nullptr;
    KXS_MATRIX* matrixStackWork = nullptr;
    KXS_MATRIX_STACK matrixStack{};
    const KXS_OBJECT* basePoseObject = nullptr;
    ViewerObjectWork* objectWork = nullptr;
    const KXS_CAMERAPTR* dataCamera = nullptr;
    const KXS_MOTION* dataCameraMotion = nullptr;
    KXS_CAMERA_COPY* cameraWork = nullptr;
    float* dataCameraFramePtr = nullptr;
    const KXS_LIGHTPTR* lightSlots[8] = {};
    KXS_LIGHT_COPY* lightCopies[4] = {};
    KXS_LIGHTPTR stdLight{};
    KXS_LIGHT_PARALLEL stdLightData{};
    float stdLightColor[4] = {1, 1, 1, 1};
    float stdLightIntensity = 1;
    ViewerUserLight* userLightPtr = nullptr;
    const float* ambientColorPtr = nullptr;
    void* gridWork = nullptr;
    uint32_t lastTick = 0;
    KXS_CAMERA_TARGET_UPVECTOR viewCamera{}, initialCamera{};
    KXS_CAMERA_TARGET_UPVECTOR stdCamera{0, 8192, 4.0f / 3.0f, 1.0f, 100000.0f, {0, 0, 100}, {0, 0, 0}, {0, 1, 0}};
    int cameraRequest = 0;
    KXS_CAMERAPTR viewCameraRecord{};
    Uint32 drawFlags[2] = {};
    Uint32 circumsphereFlags = 0;
    Uint32 passFlags[2] = {};
    Uint32 fragmentParallelMask = 0, fragmentPointMask = 0;
    float sceneRadius = 0;
    float sceneCenter[3] = {};
    KXS_MATRIX view{}, projection{};
    // A tiled capture: scale s > 1 draws tile (x, y) of an s x s picture.
    int captureScale = 0, captureTileX = 0, captureTileY = 0;

    // ---- object page
    int drawType = 0, drawNormal = 0, drawTangent = 0, drawWire = 0;
    float normalLength = 1;
    int initialPose = 0, drawBone = 0, measure = 0, drawNodeST = 0, drawNodeAll = 0, drawNodeDraw = 0;
    int rootTranslate = 1, rootRotation = 1;
    int textureOff[16] = {};
    int opaque = 1, trans = 1, punch = 1, rigid = 1, pliable = 1;
    int fragLight = 0, ignTex = 0, dsLight = 0, ignSpec = 0, dblSide = 0, mipOff = 0;
    int objCS = 0, nodeCS = 0, meshCS = 0, hideCS = 0;
    int motionV = 0, motionFR = 0, motionStop = 0;
    float motionSpeed = 1;
    int motionBlend = 0, useBasePose = 0;
    int autoRange = 1;  // the page's automatic frame range
    float pageStartFrame = 0, pageEndFrame = 0;

    // ---- frames
    float startFrame = 0, endFrame = 0;
    float nodeFrame = 0, morphFrame = 0, cameraFrame = 0, lightFrame = 0;
    int resetFrames = 0;
    float nodeFrameRate = 1, cameraFrameRate = 1, lightFrameRate = 1;
    const KXS_MOTION* nodeMotion = nullptr;
    const KXS_MOTION* morphMotion = nullptr;
    const KXS_MOTION* materialMotion = nullptr;
    const KXS_MOTION* cameraMotion = nullptr;
    const KXS_MOTION* lightMotion = nullptr;
    int lightEditKey = 0;

    int nodeClip = 0, preCompile = 0, forceDisableShader = 0, reInitialize = 0;
    int normalizeVertexNormal = 0, rescaleVertexNormal = 0, shaderEnvelope = 0;
    int shaderRebuild = 0, shaderSourceLoaded = 0;
    float userUniform[2][4] = {};
    int fragmentParallelLighting = 0, fragmentPointLighting = 0;
    int maxParallelLight = 1, maxPointLight = 0, maxSpotLight = 0, lightAmbient = 1;
    int pointLightDistAtten = 0, spotLightDistAtten = 0;

    // ---- option page
    int fogMode = 0, builtFogMode = 0, distanceFog = 0, fragmentFog = 0;
    int grid = 0;
    float gridSize = 10;
    int gridNum = 10;
    int plane = 0;
    float planeColor[4] = {0.5f, 0.5f, 0.5f, 1};
    int axis = 0;
    float axisSize = 10;
    float backColor[3] = {}, backIntensity = 1;
    int fogSwitch = 0;
    float fogColor[3] = {}, fogNear = 1, fogFar = 1000, fogDensity = 0.01f;

    // ---- camera page
    int cameraType = 1, cameraPrint = 0;
    int cameraMotionV = 0, cameraMotionFR = 0, cameraMotionStop = 0;
    float cameraMotionSpeed = 1;

    // ---- light page
    int lightType = 1, lightDraw = 0;
    int lightMotionV = 0, lightMotionFR = 0, lightMotionStop = 0;
    float lightMotionSpeed = 1;
    float ambIntensity = 1;
    int lightsChanged = 1;

    // ---- morph
    int morphAvailable = 0, morphManual = 0, morphTarget = 0, morphTargetMax = 0;
    float morphWeight = 0;
    float* morphWeights = nullptr;

    // ---- draw tables
    int objectEntryCount = 0, cameraEntryCount = 0, lightEntryCount = 0;
    ViewerObjectEntry* objectEntries = nullptr;
    ViewerCameraEntry* cameraEntries = nullptr;
    ViewerLightEntry* lightEntries = nullptr;

    float mipMapBiasOffset = 0;
    bool stdShaderRunning() const { return stdShaderTable_ != nullptr; }

private:
    void ShutDownStdShader();
    void BuildLightShapes();
    void FreeLightShapes();
    void BuildPrograms(bool force);
    void ManagePrograms();
    void Print(int x, int y, const char* format, ...);
    void DrawEntry(int g);

#ifdef KXVIEW_D3D9
public:
    // The standard-shader programs and the two light-shape objects.
    D3d9StdShaderPrograms programs;

private:
#else
    StdShaderSource shaderSource_{};
#endif
    void* stdShaderTable_ = nullptr;
    bool firstBuild_ = true;
    // Light shapes and the two arrow objects.
    float* coneLines_ = nullptr;
    int coneCount_ = 0;
    float* sphereStrips_ = nullptr;
    int sphereStripLength_ = 0, sphereStrips_n_ = 0;
    float* wireSphere_ = nullptr;
    int wireCount_ = 0;
    KXS_MATRIX* arrowPalette_ = nullptr;
    Uint32* arrowFlags_ = nullptr;
    // Frame-rate measurement and program state of the frame.
    int fpsFrames_ = 0;
    int64_t fpsMicros_ = 0;
    int64_t lastCounter_ = -1;
    float fps_ = 0;
    float nodeStep_ = 0, cameraStep_ = 0, lightStep_ = 0;
    Uint32 builtDrawFlags_[2] = {};
    bool forceRebuild_ = true;
    int latchedParallel_ = 0, latchedPoint_ = 0;
    ViewerStatistics staticStats_, drawnStats_;
};

// Rotation matrix that turns direction `from` into direction `to`.
void MakeRotationBetween(KXS_MATRIX* m, const KXS_VECTOR& from, const KXS_VECTOR& to);

// The screen lines that name the object files whose common vertex lists the
// Direct3D 9 back end leaves undrawn: the reason first, then each name,
// wrapped, each line short enough to stay clear of the tab host in the
// default window; at most `rows` lines, the last one counting the names left
// out when they do not all fit.
std::vector<std::string> UndrawnListLines(const std::vector<std::string>& names, int rows);
// The host stands 700 pixels into the 800-pixel view: 43 cells of 16, less
// room for the frame's border.
inline constexpr int kUncoveredTextColumns = 40;

// The two arrow objects: the standard light's (along +Y) and the parallel
// data lights' (along -Z).
const KXS_OBJECT* StdLightArrow();
const KXS_OBJECT* ParallelLightArrow();

}  // namespace kxview
