// Reading and writing the pages' settings sections.
#include "viewer/app/page_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <platform/gui/gui.h>
#include <platform/settings.h>

namespace kxview {

namespace {

// One section read from the file.
class Reader {
public:
    Reader(const std::string& path, const char* section) : path_(path), section_(section) {}

    int Int(const char* key, int def) const { return kxplat::GetProfileInt(section_, key, def, path_); }
    std::string Text(const char* key, const char* def) const
    {
        char value[256];
        kxplat::GetProfileString(section_, key, def, value, sizeof value, path_);
        return value;
    }
    // The default is a text and is parsed like a stored value. strtod reads as far as it can:
    // "2.5x" gives 2.5, while a value with no number at its start gives 0 and not the default.
    float Float(const char* key, const char* def) const { return float(std::strtod(Text(key, def).c_str(), nullptr)); }
    // Colours stand in the file as whole numbers, with 255 for full strength: "51" reads as 0.2.
    // The range is not checked, so "510" reads as 2.0.
    float Color(const char* key, const char* def) const
    {
        return float(std::atoi(Text(key, def).c_str())) / 255.0f;
    }
    // Only the exact text "FALSE" is off. Anything else is on, "false" and "0" included.
    int Switch(const char* key, const char* def) const { return Text(key, def) != "FALSE" ? 1 : 0; }

private:
    // Both members refer to the caller's data. The path and the section name must outlive the
    // Reader, so a section name built on the spot has to be kept in a variable first.
    const std::string& path_;
    const char* section_;
};

// One section written in key order: the old section goes first, so the
// keys stand in this order whatever the file held before.
class Writer {
public:
    // With fresh false the section stays, and the other keys in it survive. That is for a section
    // shared by two pages. The section pointer is kept, so its text must outlive the Writer.
    Writer(kxplat::IniFile& ini, const char* section, bool fresh) : ini_(ini), section_(section)
    {
        if (fresh) ini_.RemoveSection(section_);
    }
    void Int(const char* key, int value) { ini_.Set(section_, key, std::to_string(value)); }
    void Text(const char* key, const char* value) { ini_.Set(section_, key, value); }
    // "%f" as the settings have always held it, unless its six decimals
    // would give back another value (a fog density of 1e-7 is not 0).
    void Float(const char* key, float value) { Text(key, kxgui::FormatFloatKept(value, false).c_str()); }
    // Truncated toward zero, as the value reads back as integer / 255.
    void Color(const char* key, float value) { Int(key, int(value * 255.0f)); }
    // Any value but 0 is written as TRUE, so a 2 would come back from Reader::Switch as 1.
    void Switch(const char* key, int value) { Text(key, value ? "TRUE" : "FALSE"); }

private:
    kxplat::IniFile& ini_;
    const char* section_;
};

bool Save(kxplat::IniFile& ini, const std::string& path) { return ini.Save(path); }

constexpr const char* kObjectSection = "DialogObj0";
// Shared by two pages: ObjectSettings owns most of the keys, and OptionSettings adds DistanceFog,
// FragmentFog and FogModel.
constexpr const char* kShaderSection = "StandardShaderSetting";
// Indexed like userUniform, first by uniform and then by component, so one pair of loop counters
// serves both.
constexpr const char* kUniformKeys[2][4] = {{"UserUniform0X", "UserUniform0Y", "UserUniform0Z", "UserUniform0W"},
                                            {"UserUniform1X", "UserUniform1Y", "UserUniform1Z", "UserUniform1W"}};

// Ties a key to the int field it fills. Read and Write walk the same tables, so one new row is
// enough to have a field both loaded and saved, and the row's place sets the key's place in the
// file.
struct IntKey {
    const char* key;
    int ObjectSettings::*field;
};

// "DialogObj0" in its order; every key is an integer.
constexpr IntKey kObjectKeys[] = {
    {"DrawType", &ObjectSettings::drawType},
    {"Normal", &ObjectSettings::drawNormal},
    {"Tan", &ObjectSettings::drawTangent},
    {"Wire", &ObjectSettings::drawWire},
    {"NormalSlider", &ObjectSettings::normalLengthIndex},
    {"InitialPose", &ObjectSettings::initialPose},
    {"Bone", &ObjectSettings::drawBone},
    {"DrawNodeST", &ObjectSettings::drawNodeST},
    {"DrawNodeAll", &ObjectSettings::drawNodeAll},
    {"DrawNodeDraw", &ObjectSettings::drawNodeDraw},
    {"RootTranslate", &ObjectSettings::rootTranslate},
    {"RootRotation", &ObjectSettings::rootRotation},
    {"Opaque", &ObjectSettings::opaque},
    {"Trans", &ObjectSettings::trans},
    {"Punch", &ObjectSettings::punch},
    {"Rigid", &ObjectSettings::rigid},
    {"Pliable", &ObjectSettings::pliable},
    {"FragLight", &ObjectSettings::fragLight},
    {"IgnTex", &ObjectSettings::ignTex},
    {"DsLight", &ObjectSettings::dsLight},
    {"IgnSpec", &ObjectSettings::ignSpec},
    {"DblSide", &ObjectSettings::dblSide},
    {"MipOff", &ObjectSettings::mipOff},
    {"ObjCS", &ObjectSettings::objCS},
    {"NodeCS", &ObjectSettings::nodeCS},
    {"MeshCS", &ObjectSettings::meshCS},
    {"HideCS", &ObjectSettings::hideCS},
    {"Measure", &ObjectSettings::measure},
    {"MotionV", &ObjectSettings::motionV},
    {"MotionFR", &ObjectSettings::motionFR},
    {"MotionStop", &ObjectSettings::motionStop},
    {"MotionSlider", &ObjectSettings::motionSpeedIndex},
    {"MotionBlend", &ObjectSettings::motionBlend},
    {"AutoMotionStartEndFrame", &ObjectSettings::autoStartEnd},
    {"Clip", &ObjectSettings::nodeClip},
};

// "StandardShaderSetting" before and after the user uniforms.
constexpr IntKey kShaderKeysHead[] = {
    {"PreCompile", &ObjectSettings::preCompile},
    {"ForceDisableShader", &ObjectSettings::forceDisableShader},
    {"ReInitialize", &ObjectSettings::reInitialize},
    {"NormalizeVertexNormal", &ObjectSettings::normalizeVertexNormal},
    {"RescaleVertexNormal", &ObjectSettings::rescaleVertexNormal},
    {"ShaderEnvelope", &ObjectSettings::shaderEnvelope},
};
// The two attenuation settings come after these in the file. They are stored as words, so they
// cannot be rows of an integer table and are handled one by one.
constexpr IntKey kShaderKeysTail[] = {
    {"FragmentParallelLighting", &ObjectSettings::fragmentParallelLighting},
    {"FragmentPointLighting", &ObjectSettings::fragmentPointLighting},
    {"MaxParallelLight", &ObjectSettings::maxParallelLight},
    {"MaxPointLight", &ObjectSettings::maxPointLight},
    {"MaxSpotLight", &ObjectSettings::maxSpotLight},
    {"LightAmbient", &ObjectSettings::lightAmbient},
};

// All three channels share one default. A fourth element is not touched, so callers with an alpha
// set it themselves.
void ReadColor3(const Reader& r, const char* const keys[3], const char* def, float* rgb)
{
    for (int i = 0; i < 3; ++i) rgb[i] = r.Color(keys[i], def);
}

}  // namespace

// Brings a stored or scrolled index into 0 to last: with last 5, -1 gives 0 and 9 gives 5. last
// must not be negative, because std::clamp requires its lower bound not to exceed the upper.
int ClampIndex(int index, int last) { return std::clamp(index, 0, last); }

// Values other than 0 and 1 are all written as INVQUADRATIC, which reads back as 2.
const char* AttenuationText(int value)
{
    return value == 0 ? "CONSTANT" : value == 1 ? "INVLINEAR" : "INVQUADRATIC";
}

// The comparison is exact, so an unknown word or other letter case, such as "constant", gives 2. A
// missing key is another matter: the callers pass CONSTANT as the default, which gives 0.
int AttenuationValue(const std::string& text)
{
    return text == "CONSTANT" ? 0 : text == "INVLINEAR" ? 1 : 2;
}

// The words carry no padding, unlike the texts in the option page's combo, because FogModelValue
// compares them exactly. A number outside 0 to 3 is written as EXP2.
const char* FogModelText(int value)
{
    return value == 0 ? "NONE" : value == 1 ? "LINEAR" : value == 2 ? "EXP" : "EXP2";
}

// An unknown word gives 3, the last model, and not the LINEAR that OptionSettings::Read uses for a
// missing key.
int FogModelValue(const std::string& text)
{
    return text == "NONE" ? 0 : text == "LINEAR" ? 1 : text == "EXP" ? 2 : 3;
}

// ---- object page

void ObjectSettings::Read(const std::string& iniPath)
{
    // A fresh object supplies the defaults. A key missing from the file therefore resets its field
    // to the starting value and does not keep what this object held before.
    const ObjectSettings d;
    const Reader obj(iniPath, kObjectSection);
    for (const IntKey& k : kObjectKeys) this->*k.field = obj.Int(k.key, d.*k.field);
    // These four are brought into range after loading; the other integers from the tables are
    // taken as they stand in the file. A drawType of 9 becomes 7 and a motionBlend of -1 becomes
    // 0.
    normalLengthIndex = ClampIndex(normalLengthIndex);
    motionSpeedIndex = ClampIndex(motionSpeedIndex);
    drawType = std::clamp(drawType, 0, 7);
    motionBlend = std::clamp(motionBlend, 0, 2);

    const Reader sh(iniPath, kShaderSection);
    for (const IntKey& k : kShaderKeysHead) this->*k.field = sh.Int(k.key, d.*k.field);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) userUniform[i][j] = sh.Float(kUniformKeys[i][j], "0.0");
    for (const IntKey& k : kShaderKeysTail) this->*k.field = sh.Int(k.key, d.*k.field);
    pointLightDistAtten = AttenuationValue(sh.Text("PointLightDistAtten", "CONSTANT"));
    spotLightDistAtten = AttenuationValue(sh.Text("SpotLightDistAtten", "CONSTANT"));
}

// The whole file is loaded first, so the other pages' sections survive the save. The shader
// section is removed and rebuilt, and the option page's fog keys go with it, so
// OptionSettings::Write has to run after this one to put them back.
bool ObjectSettings::Write(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    ini.Load(iniPath);  // a missing file starts empty
    Writer obj(ini, kObjectSection, true);
    for (const IntKey& k : kObjectKeys) obj.Int(k.key, this->*k.field);
    // The option page's fog keys follow these in the same section.
    Writer sh(ini, kShaderSection, true);
    for (const IntKey& k : kShaderKeysHead) sh.Int(k.key, this->*k.field);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) sh.Float(kUniformKeys[i][j], userUniform[i][j]);
    for (const IntKey& k : kShaderKeysTail) sh.Int(k.key, this->*k.field);
    sh.Text("PointLightDistAtten", AttenuationText(pointLightDistAtten));
    sh.Text("SpotLightDistAtten", AttenuationText(spotLightDistAtten));
    return Save(ini, iniPath);
}

// ---- camera page

namespace {

constexpr const char* kCameraSection = "CameraData";
constexpr const char* kPositionKeys[3] = {"CameraPosition_x", "CameraPosition_y", "CameraPosition_z"};
constexpr const char* kTargetKeys[3] = {"CameraTarget_x", "CameraTarget_y", "CameraTarget_z"};
constexpr const char* kUpKeys[3] = {"CameraUpVector_x", "CameraUpVector_y", "CameraUpVector_z"};

}  // namespace

// Replaces every stored camera value, with defaults for missing keys. The integers take theirs
// from a fresh CameraSettings, while the floats have theirs as texts below; a change to a float's
// starting value has to be made in both places.
void CameraSettings::Read(const std::string& iniPath)
{
    const CameraSettings d;
    const Reader r(iniPath, kCameraSection);
    cameraType = 1;  // the page always starts with its standard camera
    cameraPrint = r.Int("CameraPrint", d.cameraPrint);
    motionV = r.Int("CameraMotionV", d.motionV);
    motionFR = r.Int("CameraMotionFR", d.motionFR);
    motionStop = r.Int("CameraMotionStop", d.motionStop);
    motionSpeedIndex = ClampIndex(r.Int("CameraMotionSlider", d.motionSpeedIndex));
    // With no file the camera stands at (0, 0, 10), looks at the origin and has y as its up
    // direction. The target needs no table, since all its defaults are 0.
    const char* posDef[3] = {"0.0", "0.0", "10.0"};
    const char* upDef[3] = {"0.0", "1.0", "0.0"};
    for (int i = 0; i < 3; ++i) {
        position[i] = r.Float(kPositionKeys[i], posDef[i]);
        target[i] = r.Float(kTargetKeys[i], "0.0");
        upVector[i] = r.Float(kUpKeys[i], upDef[i]);
    }
    fovy = r.Float("CameraFovy", "45");
    aspect = r.Float("CameraAspect", "1.333333");
    znear = r.Float("CameraZnear", "1.0");
    zfar = r.Float("CameraZfar", "10000.0");
}

// Only the camera section is replaced; the rest of the loaded file is written back with it.
bool CameraSettings::Write(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    ini.Load(iniPath);
    Writer w(ini, kCameraSection, true);
    // Stored for the file's sake: Read does not take this key back but sets the type to 1.
    w.Int("CameraType", cameraType);
    w.Int("CameraPrint", cameraPrint);
    w.Int("CameraMotionV", motionV);
    w.Int("CameraMotionFR", motionFR);
    w.Int("CameraMotionStop", motionStop);
    w.Int("CameraMotionSlider", motionSpeedIndex);
    // Separate loops keep the file grouped as position, target and up vector. Read can handle all
    // three in one loop, because the order of lookups does not matter there.
    for (int i = 0; i < 3; ++i) w.Float(kPositionKeys[i], position[i]);
    for (int i = 0; i < 3; ++i) w.Float(kTargetKeys[i], target[i]);
    for (int i = 0; i < 3; ++i) w.Float(kUpKeys[i], upVector[i]);
    w.Float("CameraFovy", fovy);
    w.Float("CameraAspect", aspect);
    w.Float("CameraZnear", znear);
    w.Float("CameraZfar", zfar);
    return Save(ini, iniPath);
}

// ---- light page

namespace {

constexpr const char* kLightSection = "LightData";
constexpr const char* kAmbientKeys[3] = {"Ambient_r", "Ambient_g", "Ambient_b"};
constexpr const char* kStdColorKeys[3] = {"StdLightColor_r", "StdLightColor_g", "StdLightColor_b"};
constexpr const char* kDirectionKeys[3] = {"ParallelDirection_x", "ParallelDirection_y", "ParallelDirection_z"};
constexpr const char* kParallelColorKeys[3] = {"ParallelColor_r", "ParallelColor_g", "ParallelColor_b"};
constexpr const char* kPointPositionKeys[3] = {"PointPosition_x", "PointPosition_y", "PointPosition_z"};
constexpr const char* kPointColorKeys[3] = {"PointColor_r", "PointColor_g", "PointColor_b"};

// Gives "Light0" to "Light3" for the four lights. The string is returned by value, so callers keep
// it in a variable for as long as a Reader or Writer points into it.
std::string UserLightSection(int i) { return "Light" + std::to_string(i); }

}  // namespace

// An unlit white parallel light. The point data is filled in too, with a falloff from 0 to 100, so
// that a change of type finds usable values. These match the defaults that LightSettings::Read
// uses for missing keys.
void DefaultUserLight(ViewerUserLight& light)
{
    light = ViewerUserLight{};
    light.on = 0;
    light.type = KXD_LIGHTTYPE_PARALLEL;
    light.parallel = KXS_LIGHT_PARALLEL{0, {1, 1, 1, 1}, 1, {0, 0, 0}};
    light.point = KXS_LIGHT_POINT{0, {1, 1, 1, 1}, 1, {0, 0, 0}, 0, 100};
}

// Thanks to this, settings that were never read from a file can still be written as four complete
// lights.
LightSettings::LightSettings()
{
    for (ViewerUserLight& u : user) DefaultUserLight(u);
}

void LightSettings::Read(const std::string& iniPath)
{
    const LightSettings d;
    const Reader r(iniPath, kLightSection);
    lightType = 1;  // the page always starts with the standard light
    lightDraw = r.Int("LightDraw", d.lightDraw);
    motionV = r.Int("LightMotionV", d.motionV);
    motionFR = r.Int("LightMotionFR", d.motionFR);
    motionStop = r.Int("LightMotionStop", d.motionStop);
    motionSpeedIndex = ClampIndex(r.Int("LightMotionSlider", d.motionSpeedIndex));
    // The default 51 is 51 / 255, an ambient level of 0.2 in each channel.
    ReadColor3(r, kAmbientKeys, "51", ambient);
    // The file has no alpha for light colours, so it is set to 1 here, and likewise for the other
    // colours below.
    ambient[3] = 1;
    ambIntensity = r.Float("AmbIntensity", "1.0");
    ReadColor3(r, kStdColorKeys, "255", stdColor);
    stdColor[3] = 1;
    stdIntensity = r.Float("StdLightIntensity", "1.0");

    for (int i = 0; i < 4; ++i) {
        const std::string section = UserLightSection(i);
        // The Reader keeps only a pointer to the name. The string must therefore be a variable of
        // this loop pass, not a temporary that ends with the statement.
        const Reader u(iniPath, section.c_str());
        ViewerUserLight& l = user[i];
        l.on = u.Switch("Switch", "FALSE");
        // Only the exact word "POINT" makes a point light; any other text gives a parallel one.
        l.type = u.Text("Type", "PARALLEL") == "POINT" ? KXD_LIGHTTYPE_POINT : KXD_LIGHTTYPE_PARALLEL;
        // Not stored in the file, so it starts from its empty value at each Read.
        l.ptr = KXS_LIGHTPTR{};
        l.parallel.user = 0;
        // Both the parallel and the point values are read whatever the type is, so the user can
        // switch the type and find the other set as it was saved.
        for (int k = 0; k < 3; ++k) l.parallel.direction[k] = u.Float(kDirectionKeys[k], "0.0");
        ReadColor3(u, kParallelColorKeys, "255", l.parallel.col);
        l.parallel.col[3] = 1;
        // A user light's intensity is stored in whole 255ths, unlike the ambient and standard
        // intensities, which are stored as decimals. A missing key gives 255 / 255, full strength.
        l.parallel.intensity = float(u.Int("ParallelIntensity", 255)) / 255.0f;
        l.point.user = 0;
        for (int k = 0; k < 3; ++k) l.point.pos[k] = u.Float(kPointPositionKeys[k], "0.0");
        ReadColor3(u, kPointColorKeys, "255", l.point.col);
        l.point.col[3] = 1;
        l.point.intensity = float(u.Int("PointIntensity", 255)) / 255.0f;
        l.point.falloffstart = u.Float("PointFallOffStart", "0.0");
        l.point.falloffend = u.Float("PointFallOffEnd", "100.0");
    }
}

bool LightSettings::Write(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    ini.Load(iniPath);
    Writer w(ini, kLightSection, true);
    w.Int("LightType", lightType);
    w.Int("LightDraw", lightDraw);
    w.Int("LightMotionV", motionV);
    w.Int("LightMotionFR", motionFR);
    w.Int("LightMotionStop", motionStop);
    w.Int("LightMotionSlider", motionSpeedIndex);
    for (int i = 0; i < 3; ++i) w.Color(kAmbientKeys[i], ambient[i]);
    w.Float("AmbIntensity", ambIntensity);
    for (int i = 0; i < 3; ++i) w.Color(kStdColorKeys[i], stdColor[i]);
    w.Float("StdLightIntensity", stdIntensity);

    for (int i = 0; i < 4; ++i) {
        const std::string section = UserLightSection(i);
        // Each light has a section of its own, emptied first like the page's main section.
        Writer u(ini, section.c_str(), true);
        const ViewerUserLight& l = user[i];
        u.Switch("Switch", l.on);
        u.Text("Type", l.type == KXD_LIGHTTYPE_POINT ? "POINT" : "PARALLEL");
        for (int k = 0; k < 3; ++k) u.Float(kDirectionKeys[k], l.parallel.direction[k]);
        for (int k = 0; k < 3; ++k) u.Color(kParallelColorKeys[k], l.parallel.col[k]);
        // The fraction is cut off, so finer steps are lost: 0.5 becomes 127 and reads back as
        // 0.498.
        u.Int("ParallelIntensity", int(l.parallel.intensity * 255.0f));
        for (int k = 0; k < 3; ++k) u.Float(kPointPositionKeys[k], l.point.pos[k]);
        for (int k = 0; k < 3; ++k) u.Color(kPointColorKeys[k], l.point.col[k]);
        u.Int("PointIntensity", int(l.point.intensity * 255.0f));
        u.Float("PointFallOffStart", l.point.falloffstart);
        u.Float("PointFallOffEnd", l.point.falloffend);
    }
    return Save(ini, iniPath);
}

// ---- option page

namespace {

constexpr const char* kOptionSection = "Option";
constexpr const char* kPlaneKeys[4] = {"PlaneColor_r", "PlaneColor_g", "PlaneColor_b", "PlaneColor_a"};
constexpr const char* kBackKeys[3] = {"BackColor_r", "BackColor_g", "BackColor_b"};
constexpr const char* kFogColorKeys[3] = {"FogColor_r", "FogColor_g", "FogColor_b"};

}  // namespace

// Direct3D 9 starts with a background of its own, given in the 0 to 255 range that backColor uses.
// The other fields keep the same starting values for all variants.
OptionSettings::OptionSettings(ViewerVariant v) : variant(v)
{
    if (v == ViewerVariant::Direct3D9) {
        backColor[0] = 32;
        backColor[1] = 80;
        backColor[2] = 0;
    }
}

void OptionSettings::Read(const std::string& iniPath)
{
    // Built for the same variant, so that missing background keys get that variant's colour:
    // without BackColor_g, Direct3D 9 falls back to 80.
    const OptionSettings d(variant);
    const Reader r(iniPath, kOptionSection);
    grid = r.Int("Grid", d.grid);
    gridSizeIndex = ClampIndex(r.Int("GridSizeSlider", d.gridSizeIndex));
    gridNumIndex = ClampIndex(r.Int("GridNumSlider", d.gridNumIndex));
    plane = r.Int("Plane", d.plane);
    for (int i = 0; i < 3; ++i) planeColor[i] = r.Color(kPlaneKeys[i], "255");
    // Alpha has a default of its own: 10 / 255 is about 0.04, a nearly transparent plane.
    planeColor[3] = r.Color(kPlaneKeys[3], "10");
    axis = r.Int("Axis", d.axis);
    axisSizeIndex = ClampIndex(r.Int("AxisSizeSlider", d.axisSizeIndex));
    // Read as plain integers and not divided by 255, unlike the plane and fog colours. Going
    // through Color would turn an 80 into 0.31 where the page expects 80.
    for (int i = 0; i < 3; ++i) backColor[i] = float(r.Int(kBackKeys[i], int(d.backColor[i])));
    backIntensity = r.Float("BackIntensity", "1.0");
    fogSwitch = r.Switch("FogSwitch", "FALSE");
    for (int i = 0; i < 3; ++i) fogColor[i] = r.Color(kFogColorKeys[i], "255");
    fogNear = r.Float("FogNear", "0.0");
    fogFar = r.Float("FogFar", "100.0");
    fogDensity = r.Float("FogDensity", "0.2");
    if (variant == ViewerVariant::Direct3D9) {
        // Outside 0..2 no device could be made: taken as automatic.
        vertexProcessing = r.Int("VertexProcessing", d.vertexProcessing);
        // Not a clamp: a stored 5 becomes 0, where clamping would have chosen 2.
        if (vertexProcessing < 0 || vertexProcessing > 2) vertexProcessing = 0;
    }

    // The shader fog settings stand in the section shared with the object page, so they need a
    // second Reader.
    const Reader sh(iniPath, kShaderSection);
    distanceFog = sh.Int("DistanceFog", d.distanceFog);
    fragmentFog = sh.Int("FragmentFog", d.fragmentFog);
    fogModel = FogModelValue(sh.Text("FogModel", "LINEAR"));
}

// Rebuilds the option section but only adds to the shared shader section. Run it after
// ObjectSettings::Write, which removes that section with the fog keys in it.
bool OptionSettings::Write(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    ini.Load(iniPath);
    Writer w(ini, kOptionSection, true);
    w.Int("Grid", grid);
    w.Int("GridSizeSlider", gridSizeIndex);
    w.Int("GridNumSlider", gridNumIndex);
    w.Int("Plane", plane);
    for (int i = 0; i < 4; ++i) w.Color(kPlaneKeys[i], planeColor[i]);
    w.Int("Axis", axis);
    w.Int("AxisSizeSlider", axisSizeIndex);
    // Whole numbers again, to match Read; a fraction is cut off, so 79.9 is stored as 79.
    for (int i = 0; i < 3; ++i) w.Int(kBackKeys[i], int(backColor[i]));
    w.Float("BackIntensity", backIntensity);
    w.Switch("FogSwitch", fogSwitch);
    for (int i = 0; i < 3; ++i) w.Color(kFogColorKeys[i], fogColor[i]);
    w.Float("FogNear", fogNear);
    w.Float("FogFar", fogFar);
    w.Float("FogDensity", fogDensity);
    // Read looks for this key under the same condition.
    if (variant == ViewerVariant::Direct3D9) w.Int("VertexProcessing", vertexProcessing);
    // Beside the object page's keys, which keep their places.
    Writer sh(ini, kShaderSection, false);
    sh.Int("DistanceFog", distanceFog);
    sh.Int("FragmentFog", fragmentFog);
    sh.Text("FogModel", FogModelText(fogModel));
    return Save(ini, iniPath);
}

}  // namespace kxview
