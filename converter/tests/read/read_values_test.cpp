// Scenes holding infinities or NaNs: the run stops after reading with one
// error 100 per list that names where the value sits, and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

// Each case takes a newly built demo scene, spoils one or more floats in it through handles,
// converts it, and compares the return code, messages, phases and output files with what is
// expected. The fixture fixes the options once, and the table in the test pairs each spoiling
// function with the exact error text. Small helpers walk from the scene parts to the handle a case
// has to change. The expected texts also pin how bad values are counted and which one is named.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ReadValues : public ConverterTest {
protected:
    void SetUp() override {
        // The base runs first so that the values below stand over whatever it sets.
        ConverterTest::SetUp();
        options_.outputFileType = 3;
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputNodeMotion = 1;
        options_.outputNodeHideMotion = 1;
        options_.outputCamera = 1;
        options_.outputLight = 1;
        options_.useOutputFileName = 0;
    }
    // Each case of a table starts with no messages and an empty folder.
    void Fresh() {
        // gtest calls SetUp once for the whole test, not once per table row, so the loop has to
        // clear this state itself. The options stay as SetUp left them.
        Rec() = Recorded{};
        kxcResetError();
        std::filesystem::remove_all(dir_);
        // remove_all deletes the folder as well as its contents, so it has to be made again.
        std::filesystem::create_directories(dir_);
    }
};

// The node of the demo scene with this name.
ZQR_HANDLE Node(SceneParts& s, const char* name) {
    // Depth-first walk without recursion. The sibling is pushed before the child, so the child is
    // popped first and a subtree is finished before the next sibling. The first match wins.
    std::vector<ZQR_HANDLE> stack{s.root};
    while (!stack.empty()) {
        ZQR_HANDLE n = stack.back();
        stack.pop_back();
        char buffer[64] = "";
        zqGetString2(&n, 0, ZQM_NAME, buffer, sizeof buffer);
        if (std::string(buffer) == name) return n;
        ZQR_HANDLE child{}, sibling{};
        if (zqGetHandle(&n, 0, ZQM_SIBLING, &sibling) == 0 && zqIsValidHandle(&sibling)) stack.push_back(sibling);
        if (zqGetHandle(&n, 0, ZQM_CHILD, &child) == 0 && zqIsValidHandle(&child)) stack.push_back(child);
    }
    // This marks the test as failed but does not stop it; the caller goes on with a zeroed handle.
    ADD_FAILURE() << "no node " << name;
    return {};
}

ZQR_HANDLE Member(ZQR_HANDLE owner, uint32_t member) {
    ZQR_HANDLE h{};
    zqGetHandle(&owner, 0, member, &h);
    return h;
}

ZQR_HANDLE ModelOf(SceneParts& s, const char* node) { return Member(Node(s, node), ZQM_ITEM); }

// The keys of one axis of the bone's translation (0) or rotation (2).
ZQR_HANDLE BoneKeys(SceneParts& s, uint32_t member, int axis) {
    // Goes from node to motion to its transform motion, then gets the handles of all three axes in
    // one call. The axis must be 0 to 2, as it indexes the array directly.
    ZQR_HANDLE trs = Member(Member(Node(s, "bone"), ZQM_MOTION), ZQM_TRSMOTION);
    ZQR_HANDLE three[3] = {};
    zqGetValueDataHandleX3(&trs, 0, member, three);
    return three[axis];
}

TEST_F(ReadValues, ValuesThatAreNoNumbersStopTheRunNamingWhereTheySit) {
    const struct {
        const char* what;
        std::function<void(SceneParts&)> spoil;
        std::string error;
    } cases[] = {
        {"three vertex positions",
         [](SceneParts& s) {
             ZQR_HANDLE v = Member(ModelOf(s, "body"), ZQM_VERTEX);
             // Vertex 0 gets two bad components but counts once: with vertices 1 and 5 that makes
             // 3 of 8. The lowest index is the one named.
             zqSetValueFloatX3(&v, 0, ZQM_POSITION, kInf, -kNaN, 1);
             zqSetValueFloatX3(&v, 1, ZQM_POSITION, 1, -kInf, 1);
             zqSetValueFloatX3(&v, 5, ZQM_POSITION, 1, 1, kNaN);
         },
         "Not a finite number: vertex position 0 of the model of node \"body\" (3 of 8). object name : cube"},
        {"a normal",
         [](SceneParts& s) {
             ZQR_HANDLE n = Member(ModelOf(s, "body"), ZQM_NORMAL);
             zqSetValueFloatX3(&n, 2, ZQM_VALUE, 0, kNaN, 0);
         },
         "Not a finite number: normal 2 of the model of node \"body\" (1 of 6). object name : cube"},
        {"a UV used by six corners",
         [](SceneParts& s) {
             ZQR_HANDLE uv = Member(ModelOf(s, "body"), ZQM_UV);
             // One entry is spoiled, yet the count is 6 of 24, because it goes by the corners that
             // use the UV.
             zqSetValueFloatX2(&uv, 1, ZQM_VALUE, kInf, 0);
         },
         "Not a finite number: UV 1 of the model of node \"body\" (6 of 24). object name : cube"},
        {"a vertex weight",
         [](SceneParts& s) {
             ZQR_HANDLE v = Member(ModelOf(s, "skin"), ZQM_VERTEX);
             ZQR_HANDLE w{};
             zqGetHandle(&v, 2, ZQM_WEIGHT, &w);
             // Weights are numbered through the whole model: vertices 0 and 1 hold four, so weight
             // 1 of vertex 2 is 4 + 1 = 5.
             zqSetValueFloat(&w, 1, ZQM_WEIGHT, kNaN);
         },
         "Not a finite number: vertex weight 5 of the model of node \"skin\" (1 of 8). object name : cube"},
        {"a material colour",
         [](SceneParts& s) {
             ZQR_HANDLE m = Member(s.object, ZQM_MATERIAL);
             zqSetValueFloatX3(&m, 0, ZQM_SPECULAR, 0, 0, kInf);
         },
         "Not a finite number: specular colour of material \"wood\". object name : cube"},
        {"the transforms of two nodes",
         [](SceneParts& s) {
             ZQR_HANDLE bone = Node(s, "bone"), skin = Node(s, "skin");
             // Two different transform fields on two nodes still give one message, with both in
             // the count and the bone's named.
             zqSetValueFloatX3(&bone, 0, ZQM_INITSCALE, 1, kNaN, 1);
             zqSetValueFloatX3(&skin, 0, ZQM_TRANSLATION, -kInf, 0, 0);
         },
         "Not a finite number: initial scale of node \"bone\" (2 of 7). object name : cube"},
        {"a key value",
         [](SceneParts& s) {
             // Axis 2 of the rotation is what the message calls rotz; axis 0 of the translation
             // below is posx.
             ZQR_HANDLE keys = BoneKeys(s, ZQM_ROTATION, 2);
             zqSetValueFloat(&keys, 1, ZQM_KEY, kNaN);
         },
         "Not a finite number: key 1 (frame 10.0) of the rotz motion of node \"bone\" (1 of 5 keys). object name : "
         "cube"},
        {"a key frame",
         [](SceneParts& s) {
             ZQR_HANDLE keys = BoneKeys(s, ZQM_TRANSLATION, 0);
             zqSetValueFloat(&keys, 2, ZQM_FRAME, kInf);
         },
         "Not a finite number: key 2 (frame inf) of the posx motion of node \"bone\" (1 of 5 keys). object name : "
         "cube"},
        {"a hide key",
         [](SceneParts& s) {
             ZQR_HANDLE motion = Member(Node(s, "bone"), ZQM_MOTION);
             // This list has only two keys, so the 7 in the message takes in keys from outside it.
             ZQR_HANDLE hide = FloatKeys({{0, 1}, {5, kNaN}});
             zqSetHandle(&motion, 0, ZQM_DISPLAY, &hide);
         },
         "Not a finite number: key 1 (frame 5.0) of the hide motion of node \"bone\" (1 of 7 keys). object name : "
         "cube"},
        {"the camera's field of view",
         [](SceneParts& s) {
             ZQR_HANDLE camera = ModelOf(s, "cam");
             zqSetValueFloat(&camera, 0, ZQM_ANGLE, kNaN);
         },
         "Not a finite number: field of view of the camera. camera name : cam"},
        {"the light's colour",
         [](SceneParts& s) {
             ZQR_HANDLE light = ModelOf(s, "lamp");
             zqSetValueFloatX4(&light, 0, ZQM_COLOR, 1, kInf, 1, 1);
         },
         "Not a finite number: colour of the light. light name : lamp"},
        {"the scene's end frame", [](SceneParts& s) { zqSetValueFloat(&s.scene, 0, ZQM_ENDFRAME, kInf); },
         "Not a finite number: end frame of the scene. scene name : demo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Rebuilt for every case, so the damage from one row cannot reach the next.
        SceneParts s = DemoScene("tip");
        c.spoil(s);
        EXPECT_EQ(zqcConvertScene(s.scene, &options_), 100);
        // Comparing the whole vector also fails on a second message, not just on a wrong text.
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{100, c.error}}));
        EXPECT_EQ(Rec().phases, (std::vector<int>{0})) << "nothing past reading";
        EXPECT_TRUE(OutputFiles().empty());
    }
}

}  // namespace
