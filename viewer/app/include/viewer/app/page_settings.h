// The settings records of the four control pages and their sections of
// "KXPCViewer.ini": read once when a page is made, written once when it
// goes. Integers through the profile's integer form; floats as "%f" text;
// colours as "%d" of value x 255; switches as "TRUE" / "FALSE".
#pragma once

#include <string>

#include "viewer/scene.h"

namespace kxview {

// Slider tables the pages turn positions into values with.
inline constexpr float kNormalLengthTable[7] = {0.05f, 0.1f, 0.5f, 1.0f, 2.0f, 10.0f, 20.0f};
inline constexpr float kMotionSpeedTable[7] = {0.01f, 0.1f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f};
inline constexpr float kGridSizeTable[7] = {0.1f, 0.5f, 1.0f, 2.0f, 10.0f, 50.0f, 100.0f};
inline constexpr int kGridCountTable[7] = {1, 2, 5, 10, 25, 50, 100};
// A table index from a file edited by hand stays inside its slider.
int ClampIndex(int index, int last = 6);

struct ObjectSettings {
    int drawType = 0, drawNormal = 0, drawTangent = 0, drawWire = 0, normalLengthIndex = 3;
    int initialPose = 0, drawBone = 0, drawNodeST = 0, drawNodeAll = 0, drawNodeDraw = 0;
    int rootTranslate = 1, rootRotation = 1;
    int opaque = 1, trans = 1, punch = 1, rigid = 1, pliable = 1;
    int fragLight = 1, ignTex = 0, dsLight = 0, ignSpec = 0, dblSide = 0, mipOff = 0;
    int objCS = 0, nodeCS = 0, meshCS = 0, hideCS = 0, measure = 0;
    int motionV = 0, motionFR = 0, motionStop = 0, motionSpeedIndex = 3, motionBlend = 0;
    int autoStartEnd = 1, nodeClip = 1;
    // Standard shader keys.
    int preCompile = 1, forceDisableShader = 0, reInitialize = 0, normalizeVertexNormal = 1;
    int rescaleVertexNormal = 0, shaderEnvelope = 0;
    float userUniform[2][4] = {};
    int fragmentParallelLighting = 1, fragmentPointLighting = 1;
    int maxParallelLight = 1, maxPointLight = 1, maxSpotLight = 1, lightAmbient = 0;
    int pointLightDistAtten = 0, spotLightDistAtten = 0;

    void Read(const std::string& iniPath);
    bool Write(const std::string& iniPath) const;
};

struct CameraSettings {
    int cameraType = 1, cameraPrint = 0;
    int motionV = 1, motionFR = 1, motionStop = 0, motionSpeedIndex = 3;
    float position[3] = {0, 0, 10}, target[3] = {0, 0, 0}, upVector[3] = {0, 1, 0};
    float fovy = 45, aspect = 1.333333f, znear = 1, zfar = 10000;

    void Read(const std::string& iniPath);
    bool Write(const std::string& iniPath) const;
};

// One user light: on, type (1 parallel, 2 point) and both records.
void DefaultUserLight(ViewerUserLight& light);

struct LightSettings {
    int lightType = 1, lightDraw = 0;
    int motionV = 1, motionFR = 1, motionStop = 0, motionSpeedIndex = 3;
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, ambIntensity = 1;
    float stdColor[4] = {1, 1, 1, 1}, stdIntensity = 1;
    ViewerUserLight user[4];

    LightSettings();
    void Read(const std::string& iniPath);
    bool Write(const std::string& iniPath) const;
};

// The two viewers share the pages; the Direct3D 9 one has a vertex
// processing mode and another background default.
enum class ViewerVariant { OpenGL, Direct3D9 };

struct OptionSettings {
    explicit OptionSettings(ViewerVariant v = ViewerVariant::OpenGL);

    ViewerVariant variant = ViewerVariant::OpenGL;
    int grid = 0, gridSizeIndex = 2, gridNumIndex = 3, plane = 0;
    float planeColor[4] = {1, 1, 1, 10.0f / 255.0f};
    int axis = 0, axisSizeIndex = 3;
    float backColor[3] = {80, 32, 0}, backIntensity = 1;
    int fogSwitch = 0;
    float fogColor[3] = {1, 1, 1}, fogNear = 0, fogFar = 100, fogDensity = 0.2f;
    // Direct3D 9: 0 "AUTO", 1 "HARDWARE", 2 "SOFTWARE"; used at the next start.
    int vertexProcessing = 0;
    // In "StandardShaderSetting", after the object page's keys.
    int distanceFog = 0, fragmentFog = 0, fogModel = 1;

    void Read(const std::string& iniPath);
    bool Write(const std::string& iniPath) const;
};

// The texts of the enumerated keys.
const char* AttenuationText(int value);
int AttenuationValue(const std::string& text);
const char* FogModelText(int value);
int FogModelValue(const std::string& text);

}  // namespace kxview
