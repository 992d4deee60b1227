/*
 * Drives conversions from the outside and checks what a run reports: its return code, the order of
 * phases, progress, errors, the log and the files written. Scenes come in two forms: handles built
 * with the zq calls, which go through the reading step, and RecordScene records, which are handed
 * straight to zqcConvertObjects. A test that must look at the state in the middle of a run gives
 * InspectingSteps to zqcRun, and that function forwards to g_inspect. The base fixture supplies
 * options_ and dir_, and Rec() holds what the callbacks recorded until a test clears it.
 */
#include <cmath>
#include <numbers>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kxr.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"

namespace {

class ZqcConvertScene : public ConverterTest {
protected:
    // EXPECT_EQ is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a handle. After a failed creation the test is marked failed but
    // carries on.
    ZQR_HANDLE NewScene() {
        ZQR_HANDLE scene;
        EXPECT_EQ(zqCreateHandle(&scene, 1, ZQM_SCENE), 0);
        return scene;
    }
};

// Runs `inspect` on the run's context after the scene was read, in place of
// the standard steps.
std::function<int(ZQCContext*, const KXRConvertOptions*)> g_inspect;
// g_inspect must be set before a run that uses this, since calling an empty std::function throws.
// The lambdas stored there capture locals of their test by reference and stay stored afterwards,
// so a test has to set its own and not rely on an earlier one.
int InspectingSteps(ZQCContext* context, const KXRConvertOptions* options) { return g_inspect(context, options); }

TEST_F(ZqcConvertScene, EmptySceneConvertsCleanlyAndWritesNothing) {
    ZQR_HANDLE scene = NewScene();
    options_.outputCamera = options_.outputLight = 1;
    // A pool of the caller is made the default before the run, so that a default that is put back
    // can be told from one that is merely cleared.
    KXRPoolContext callersPool{};
    kxrPoolInit(&callersPool);
    kxrPoolSetDefault(&callersPool);
    EXPECT_EQ(zqcConvertScene(scene, &options_), 0);
    EXPECT_EQ(kxrPoolGetDefault(), &callersPool) << "the run's own pool is the default only while it runs";
    EXPECT_EQ(callersPool.firstTracked, nullptr);
    // callersPool is a local, so the default must not point at it once the test body returns.
    kxrPoolSetDefault(nullptr);
    // Phase numbers do not arrive in numeric order. Other tests here show a failed read stopping
    // after 0 and an illegal option after 1, which leaves 3 and 2 for the texture and output
    // phases. The phase numbers in the progress calls below are a separate numbering.
    EXPECT_EQ(Rec().phases, (std::vector<int>{0, 1, 3, 2}));
    EXPECT_TRUE(Rec().errors.empty());
    EXPECT_TRUE(Rec().outputFiles.empty());
    EXPECT_TRUE(OutputFiles().empty());
    const std::string log = LogText();
    EXPECT_NE(log.find(std::string("\n") + kxcGetVersion() + "\n\n"), std::string::npos);
    EXPECT_NE(log.find("\nKX Converter Output Files\n"), std::string::npos);
    // Conversion, texture and output phases each report their step 0 of 0.
    EXPECT_EQ(Rec().progress, (std::vector<ProgressCall>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    // After the run the state is back at rest: no scene, and each count at 0 of 1, which differs
    // from the 0 of 0 reported for the empty scene.
    const ZQCProgressState* state = zqcGetProgressState();
    EXPECT_EQ(state->scene, nullptr);
    EXPECT_EQ(state->phaseCount, 4);
    for (const ZQCProgressCount& c : state->counts) {
        EXPECT_EQ(c.done, 0);
        EXPECT_EQ(c.total, 1);
    }
}

// One scene handle serves all the cases, so this also shows that neither a failed nor a finished
// conversion uses the handle up.
TEST_F(ZqcConvertScene, IllegalOptionsStopTheConversionWith300) {
    struct Case {
        std::function<void(KXRConvertOptions&)> set;
        const char* message;  // null: accepted
    };
    // The rows stand on both sides of each limit: -1 and 4 pass for the bone count while -2 and 5
    // do not, and the matrix count takes -1 or 3 to 32. NaN has its own row because it compares
    // false with everything: a check written as "scale <= 0" would let it through, while "not
    // greater than zero" catches it.
    const Case cases[] = {
        {[](auto& o) { o.globalScale = 0.0f; }, "GLOBAL SCALE(0.000000) MUST BE GREATER THAN ZERO."},
        {[](auto& o) { o.globalScale = -2.5f; }, "GLOBAL SCALE(-2.500000) MUST BE GREATER THAN ZERO."},
        {[](auto& o) { o.globalScale = NAN; }, "GLOBAL SCALE(nan) MUST BE GREATER THAN ZERO."},
        {[](auto& o) { o.vtxMaxBoneCount = -1; }, nullptr},  // "auto"
        {[](auto& o) { o.vtxMaxBoneCount = -2; }, "VERTEX BONE MAX COUNT(-2) IS ILLEGAL."},
        {[](auto& o) { o.vtxMaxBoneCount = 5; }, "VERTEX BONE MAX COUNT(5) IS ILLEGAL."},
        {[](auto& o) { o.vtxMaxBoneCount = 4; }, nullptr},
        {[](auto& o) { o.stripMaxCount = 2; }, "STRIP MAX COUNT(2) IS ILLEGAL."},
        {[](auto& o) { o.stripMaxCount = 3; }, nullptr},
        {[](auto& o) { o.stripMaxCount = -1; }, nullptr},
        {[](auto& o) { o.maxMatrixInMeshset = 2; }, "MAX MATRIX IN MESHSET OPTION (2) IS ILLEGAL."},
        {[](auto& o) { o.maxMatrixInMeshset = 33; }, "MAX MATRIX IN MESHSET OPTION (33) IS ILLEGAL."},
        {[](auto& o) { o.maxMatrixInMeshset = 3; }, nullptr},
        {[](auto& o) { o.maxMatrixInMeshset = 32; }, nullptr},
        {[](auto& o) { o.maxMatrixInMeshset = -1; }, nullptr},
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 0; },
         "NV RESTART INDEX (0) IS ILLEGAL: a restart index is 3 to 65535."},
        // A meshset's vertices lie below the restart index: a triangle needs three.
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 1; },
         "NV RESTART INDEX (1) IS ILLEGAL: a restart index is 3 to 65535."},
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 2; },
         "NV RESTART INDEX (2) IS ILLEGAL: a restart index is 3 to 65535."},
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 3; }, nullptr},
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 65536; },
         "NV RESTART INDEX (65536) IS ILLEGAL: a restart index is 3 to 65535."},
        {[](auto& o) { o.useNvTriStirp = o.nvEnableRestart = 1, o.nvRestartIndex = 65535; }, nullptr},
        // Only the NvTriStrip builder writes restart indices.
        {[](auto& o) { o.nvEnableRestart = 1, o.nvRestartIndex = 0; }, nullptr},
    };
    ZQR_HANDLE scene = NewScene();
    for (const Case& c : cases) {
        // The recorder keeps collecting from run to run, so without clearing, the exact
        // comparisons below would also see the errors and phases of earlier rows.
        Rec().errors.clear();
        Rec().phases.clear();
        // Each row changes a fresh copy, so an illegal value from one row cannot make the next one
        // fail.
        KXRConvertOptions options = options_;
        c.set(options);
        const int code = zqcConvertScene(scene, &options);
        if (!c.message) {
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(Rec().errors.empty());
            continue;
        }
        EXPECT_EQ(code, 300) << c.message;
        // The whole list is compared, so a second message from the driver on top of the option's
        // own would fail here.
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{300, c.message}}));
        EXPECT_EQ(Rec().phases, (std::vector<int>{0, 1})) << "no texture or output phase";
        EXPECT_EQ(zqcGetProgressState()->counts[1].done, 0) << "progress is reset after a failure";
    }
}

TEST_F(ZqcConvertScene, SceneThatCannotBeReadFailsTheRunWith100) {
    // The handle is initialised with a type but never created, so there is no scene behind it to
    // read.
    ZQR_HANDLE none;
    zqInitHandle(&none, ZQM_SCENE);
    EXPECT_EQ(zqcConvertScene(none, &options_), 100);
    EXPECT_EQ(Rec().phases, (std::vector<int>{0})) << "nothing is converted from an unread scene";
    EXPECT_TRUE(OutputFiles().empty());
}

// The stored angles do not change in this test; the library converts them on delivery, according
// to the scene's unit and the unit asked for. The same node is read during and after a run to see
// which unit is in force: 90 degrees arrive as pi/2 during the run and as 90 after it.
TEST_F(ZqcConvertScene, DegreeSceneIsReadInRadiansAndTheUnitIsRestored) {
    ZQR_HANDLE scene = NewScene(), object, node;
    zqCreateHandle(&object, 1, ZQM_OBJECT);
    zqCreateHandle(&node, 1, ZQM_NODE);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NODE, &node), 0);
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &object), 0);
    // Angle unit 1 marks the scene as holding degrees; the second half of the test sets 0 for
    // radians.
    ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1), 0);
    ASSERT_EQ(zqSetValueFloatX3(&node, 0, ZQM_ROTATION, 90.0f, 0.0f, 180.0f), 0);

    float during[3] = {};
    // This runs inside zqcRun, so the rotation is read while the unit chosen for the run still
    // applies.
    g_inspect = [&](ZQCContext*, const KXRConvertOptions*) {
        zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &during[0], &during[1], &during[2]);
        return 0;
    };
    EXPECT_EQ(zqcRun(scene, &options_, InspectingSteps), 0);
    EXPECT_FLOAT_EQ(during[0], std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(during[2], std::numbers::pi_v<float>);

    float after[3] = {};
    zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &after[0], &after[1], &after[2]);
    // Compared exactly, not with EXPECT_FLOAT_EQ, because a value delivered without conversion
    // comes back unchanged.
    EXPECT_EQ(after[0], 90.0f) << "the library delivers angles unconverted again";

    // A radian scene leaves the requested unit alone.
    ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 0), 0);
    // The caller now asks for degrees before the run. The stored 90 counts as radians, so it is
    // delivered as 90 * 180 / pi, about 5156.6. A run that reset the unit to a fixed value,
    // whatever the caller had asked for, would fail here.
    zqSysSetAngleUnit(1);
    EXPECT_EQ(zqcRun(scene, &options_, InspectingSteps), 0);
    zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &after[0], &after[1], &after[2]);
    EXPECT_FLOAT_EQ(after[0], 90.0f * 180.0f / std::numbers::pi_v<float>) << "still converted to degrees";
}

TEST_F(ZqcConvertScene, SceneInformationIsReadWithItsDefaults) {
    struct Case {
        const char* name;
        const char* tool;
        const char* version;
        std::string wantName, wantTool;
    };
    // Far longer than a usual fixed name buffer, so a name that is cut on reading shows up.
    const std::string longName(3000, 's');
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "NoSceneName", "NoToolName"},
        {"stage", "Maya", "2008", "stage", "Maya 2008"},
        {longName.c_str(), "XSI", nullptr, longName, "XSI"},
    };
    for (const Case& c : cases) {
        // A new scene per case keeps a null entry truly unset; a reused handle would still carry
        // the name or tool of the case before.
        ZQR_HANDLE scene = NewScene();
        if (c.name) zqSetString(&scene, 0, ZQM_NAME, c.name);
        if (c.tool) zqSetString(&scene, 0, ZQM_TOOLNAME, c.tool);
        if (c.version) zqSetString(&scene, 0, ZQM_TOOLVERSION, c.version);
        zqSetValueFloat(&scene, 0, ZQM_STARTFRAME, 10.0f);
        zqSetValueFloat(&scene, 0, ZQM_ENDFRAME, 40.0f);
        zqSetValueFloat(&scene, 0, ZQM_FRAMERATE, 60.0f);
        std::string name, tool;
        float frames[3] = {};
        const ZQCProgressState* during = nullptr;
        g_inspect = [&](ZQCContext* context, const KXRConvertOptions*) {
            // Texts are copied into std::string while the steps run, so nothing below has to read
            // the run's scene after zqcRun has returned.
            name = context->scene->name.c_str();
            tool = context->scene->tool.c_str();
            frames[0] = context->scene->startFrame;
            frames[1] = context->scene->endFrame;
            frames[2] = context->scene->frameRate;
            // The pointer is kept only if the progress state points at this very scene, so the
            // null check below covers both the presence and the identity of the scene.
            during = zqcGetProgressState()->scene == context->scene ? zqcGetProgressState() : nullptr;
            return 0;
        };
        EXPECT_EQ(zqcRun(scene, &options_, InspectingSteps), 0);
        EXPECT_EQ(name, c.wantName);
        EXPECT_EQ(tool, c.wantTool);
        EXPECT_EQ(std::vector<float>(frames, frames + 3), (std::vector<float>{10, 40, 60}));
        EXPECT_NE(during, nullptr) << "the read scene is the progress state's current scene";
        EXPECT_TRUE(Rec().errors.empty());
    }
}

// The whole scene moves by its start frame, here 10: the range 10 to 40 becomes 0 to 30 and the
// keys at 10, 25 and 40 land on 0, 15 and 30. Calling zqcConvertObjects directly leaves the
// records in the test's hands, so they can be examined afterwards.
TEST_F(ZqcConvertScene, ResetStartFrameMovesTheSceneAndItsMotionsToZero) {
    RecordScene records;
    KXC_SCENE* scene = records.get();
    scene->startFrame = 10.0f;
    scene->endFrame = 40.0f;
    KXC_CAMERA* camera = records.AddCamera("cam");
    KXC_MOTION* m = RecordScene::AddMotion(&camera->motions, {10, 25, 40});
    // The motion list has a frame range of its own besides that of each motion, and both have to
    // move.
    camera->motions.startFrame = 10.0f;
    camera->motions.endFrame = 40.0f;
    options_.outputCamera = 1;
    options_.resetStartFrame = 1;
    ASSERT_EQ(zqcConvertObjects(scene, &options_), 0);
    EXPECT_EQ(scene->startFrame, 0.0f);
    EXPECT_EQ(scene->endFrame, 30.0f);
    EXPECT_EQ(m->startFrame, 0.0f);
    EXPECT_EQ(m->endFrame, 30.0f);
    EXPECT_EQ(camera->motions.endFrame, 30.0f);
    // A key takes four floats here with its frame first, so indices 0, 4 and 8 are frames and
    // index 5 is a value of the second key.
    const float* keys = static_cast<const float*>(m->keys);
    EXPECT_EQ((std::vector<float>{keys[0], keys[4], keys[8]}), (std::vector<float>{0, 15, 30}));
    EXPECT_EQ(keys[5], 1.0f) << "only the frame of a key moves";
}

TEST_F(ZqcConvertScene, ConversionStepsAddUpToTheirCountWhenObjectsAreSkipped) {
    RecordScene records;
    KXC_SCENE* scene = records.get();
    records.AddObject("a");
    records.AddObject("skipped")->flags |= ZQC_OBJECT_SKIP;
    records.AddObject("c");
    records.AddLight("lamp");
    options_.outputObject = 1;
    options_.outputNodeMotion = 1;
    options_.outputMorphWtMotion = 1;
    options_.outputLight = 1;
    options_.globalScale = 2.0f;
    options_.addSceneName = 1;
    // The count is taken before the conversion, which removes the skipped object from the array.
    // That object is still among the three counted, so its steps have to be reported too, or
    // progress would stop short of 19 of 19.
    const int expected = zqcGetProgressStepCount(0, scene, &options_);
    EXPECT_EQ(expected, 3 * 3 + 3 + 3 + 3 + 1);
    ASSERT_EQ(zqcConvertObjects(scene, &options_), 0);
    ASSERT_FALSE(Rec().progress.empty());
    EXPECT_EQ(Rec().progress.back(), (ProgressCall{0, expected, expected}));
    ASSERT_EQ(scene->objects.count, 2);
    // The scene's name and an underscore go in front of each name. With the skipped object gone,
    // "c" moves up to index 1 and the order is kept.
    EXPECT_STREQ(scene->objects[0].name.c_str(), "scene_a");
    EXPECT_STREQ(scene->objects[1].name.c_str(), "scene_c");
    EXPECT_STREQ(scene->lights[0].name.c_str(), "scene_lamp");
    EXPECT_NE(LogText().find("Global Scale : 2.000000\n"), std::string::npos);
}

TEST_F(ZqcConvertScene, MissingOutputFolderLevelsAreCreated) {
    const std::filesystem::path deep = dir_ / "one" / "two" / "three";
    // The first level already exists and the two below it do not, so the function must pass over
    // an existing folder and then create more than one.
    std::filesystem::create_directory(dir_ / "one");
    EXPECT_EQ(zqcMakeDirectories(deep.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(zqcMakeDirectories(deep.c_str()), 0) << "an existing folder is fine";

    // Windows separators from an option resource, through a conversion.
    const std::string windows = dir_.string() + "\\out\\sub";
    std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", windows.c_str());
    EXPECT_EQ(zqcConvertScene(NewScene(), &options_), 0);
    // On a POSIX system a backslash is an ordinary character in a name, so without translation
    // there would be no nested folder to find here.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "out" / "sub"));
}

}  // namespace
