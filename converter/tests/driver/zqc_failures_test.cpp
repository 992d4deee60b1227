// How a conversion ends when part of the scene or the setting is bad: each
// failing path reports its own code and cause through the error callback;
// a scene part that cannot be used is left out and the rest converts.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

// Narrows the options to one C source file per object, with no textures and no scene name in
// front, so the object "cube" ends up in "cube.zto" and a failure can be traced to the one thing a
// test spoils.
class ConversionFailures : public ConverterTest {
protected:
    void SetUp() override {
        // The base set-up comes first so that the values below have the last word.
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputFileType = 0;
        options_.addSceneName = 0;
        options_.useOutputFileName = 0;
    }

    // Looks for the text anywhere in a recorded warning, so a prefix added by the driver does not
    // matter.
    static bool Warned(const std::string& text) {
        for (const std::string& w : Rec().warnings)
            if (w.find(text) != std::string::npos) return true;
        return false;
    }
};

// A model with positions and nothing to draw them with.
void AddEmptyModel(ZQR_HANDLE* parent, const char* nodeName) {
    ZQR_HANDLE node = AddNode(parent, nodeName);
    // Three vertices without polygon or corner data give the "3 vertices, 0 polygons, 0 corners"
    // that the warning quotes.
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, 3);
    for (int v = 0; v < 3; ++v) zqSetValueFloatX3(&vertices, v, ZQM_POSITION, float(v), 0, 0);
    ZQR_HANDLE model = Make(ZQM_MODEL);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&node, 0, ZQM_ITEM, &model);
}

TEST_F(ConversionFailures, EmptyModelIsLeftOutAndTheRestConverts) {
    SceneParts s = DemoScene("tip");
    // The hollow node hangs below the root of a scene that otherwise converts, so the test sees
    // both what is dropped and what survives.
    AddEmptyModel(&s.root, "hollow");
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    EXPECT_TRUE(Rec().errors.empty());
    EXPECT_TRUE(Warned("Empty model is left out (3 vertices, 0 polygons, 0 corners). object name : cube, "
                       "node name : hollow"));
    EXPECT_EQ(Rec().phases, (std::vector<int>{0, 1, 3, 2}));
    const std::string source = Read("cube.zto");
    EXPECT_NE(source.find("KXS_OBJECT kxobj_cube[] ="), std::string::npos);
    EXPECT_NE(source.find("hollow"), std::string::npos) << "its node stays in the tree";
}

// Each row spoils one thing in its setUp, runs a complete conversion and compares the code and the
// list of causes. Where two causes are listed, the first comes from the place that failed and the
// second sums up the result.
TEST_F(ConversionFailures, EachFailingPathReportsItsCodeAndCause) {
    struct Case {
        const char* what;
        std::function<ZQR_HANDLE(KXRConvertOptions& options, const std::filesystem::path& dir)> setUp;
        int code;
        std::vector<std::string> causes;  // in the reported order
    };
    // DemoScene's argument names one of its nodes. "tip" is harmless, "body" clashes with a node
    // already there, and "tip__KnBk" turns the node into one that is skipped although vertex
    // weights refer to it.
    const Case cases[] = {
        {"no scene",
         [](auto&, auto&) {
             ZQR_HANDLE none;
             zqInitHandle(&none, ZQM_SCENE);
             return none;
         },
         100,
         {"no scene to read: the scene handle is not valid", "The scene could not be read; nothing was converted."}},
        {"illegal option",
         [](auto& o, auto&) {
             o.vtxMaxBoneCount = 7;
             return DemoScene("tip").scene;
         },
         300,
         {"VERTEX BONE MAX COUNT(7) IS ILLEGAL."}},
        {"duplicate node names", [](auto&, auto&) { return DemoScene("body").scene; }, 101,
         {"Node Name Conflict.(\"body\" ID 1 and 3)"}},
        {"weights on a removed node", [](auto&, auto&) { return DemoScene("tip__KnBk").scene; }, 100,
         {"Vertex weights are attached to the skip node."}},
        {"output folder is a file",
         [](auto& o, auto& dir) {
             // A plain file takes the name that the output folder would need, so the folder cannot
             // be created.
             const std::filesystem::path file = dir / "taken";
             std::ofstream(file) << "x";
             std::snprintf(o.outputDirName, sizeof o.outputDirName, "%s", file.c_str());
             return DemoScene("tip").scene;
         },
         202,
         {"File Open Error : "}},
        {"motion base information that cannot be loaded",
         [](auto& o, auto& dir) {
             o.outputNodeMotion = o.extractDiffMotion = o.loadMotBaseInfo = 1;
             std::snprintf(o.motBaseInfoFilename, sizeof o.motBaseInfoFilename, "%s",
                           (dir / "missing.tvo").c_str());
             return DemoScene("tip").scene;
         },
         202,
         {"missing.tvo"}},
        {"target without its back-end",
         [](auto&, auto&) {
             // Every target has its back-end now: a row of the test's own lacks one.
             static ZQCTarget row = *zqcTargetRow(ZQC_TARGET_X360);
             row.backEnd = nullptr;
             row.missing = "the test's records";
             // The row is static so that the pointer handed over here stays valid after the lambda
             // returns, which is when zqcConvertScene runs.
             zqcSelectTargetRow(&row);
             return DemoScene("tip").scene;
         },
         9999,
         {"ZqrToKxX360: the Xbox360 back-end is not available in this build (the test's records)"}},
    };
    // setUp writes into options_ itself, so the starting values are kept here and put back before
    // each row.
    const KXRConvertOptions defaults = options_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorded{};
        options_ = defaults;
        // The selected target lives outside options_ and would carry over between rows. It is
        // reset before setUp, because a row may select its own target there.
        zqcSelectTarget(ZQC_TARGET_DXG20);
        const ZQR_HANDLE scene = c.setUp(options_, dir_);
        EXPECT_EQ(zqcConvertScene(scene, &options_), c.code);
        // This has to stop the test on a mismatch, since the loop below indexes errors by the
        // number of causes.
        ASSERT_EQ(Rec().errors.size(), c.causes.size()) << LogText();
        for (size_t i = 0; i < c.causes.size(); ++i) {
            EXPECT_EQ(Rec().errors[i].code, c.code);
            EXPECT_NE(Rec().errors[i].text.find(c.causes[i]), std::string::npos) << Rec().errors[i].text;
        }
    }
}

// A step that gives up without saying why is named by the driver.
TEST_F(ConversionFailures, SilentStepIsNamedByTheDriver) {
    // The step only sets the activity text and returns a code. The driver finds no reported error
    // and builds the message from that text, putting "Conversion failed while " in front and a
    // full stop behind.
    const auto silent = [](ZQCContext*, const KXRConvertOptions*) {
        zqcSetActivity("converting object \"cube\"");
        return KXC_ERR_MEMORY;
    };
    EXPECT_EQ(zqcRun(DemoScene("tip").scene, &options_, silent), KXC_ERR_MEMORY);
    EXPECT_EQ(Rec().errors,
              (std::vector<ErrorMessage>{{KXC_ERR_MEMORY, "Conversion failed while converting object \"cube\"."}}));

    // A step that reported its cause is left to speak for itself.
    Rec() = Recorded{};
    const auto reporting = [](ZQCContext*, const KXRConvertOptions*) {
        kxcError(KXC_ERR_MEMORY, "Memory allocation error.");
        return KXC_ERR_MEMORY;
    };
    EXPECT_EQ(zqcRun(DemoScene("tip").scene, &options_, reporting), KXC_ERR_MEMORY);
    // Comparing the whole list shows that the driver adds no message of its own once a cause has
    // been reported.
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{KXC_ERR_MEMORY, "Memory allocation error."}}));
}

}  // namespace
