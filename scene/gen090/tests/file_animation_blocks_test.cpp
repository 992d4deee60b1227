// 0.90 scene files: material and texture animations, lights, cameras, their
// motions and the scene's camera changes, written, read and refused.
#include <cstring>
#include <string>
#include <vector>

#include "file_blocks.h"
#include "file_import.h"
#include "file_test_support.h"
#include "memory.h"

namespace zqr090_test {
namespace {

// Adds nothing to Library; it gives these tests a suite name of their own.
class Zqr090AnimationBlocks : public Library {};

// Besides naming the key types, these values are the base of their member IDs, which Keys forms by
// adding a small offset to the type.
constexpr int32_t kFloatKey = 0x100000, kTypicalKey = 0x105000, kIDKey = 0x103000, kItemIDKey = 0x104000,
                  kUIDKey = 0x106000, kQuatKey = 0x102000;

// `count` keys at frames 0, 1, ... with values from `base`.
ZQR090_HANDLE Keys(int32_t type, int32_t count, float base = 0.5f) {
    ZQR090_HANDLE h = Make(type, count);
    // The frame is member type + 1 and the values start at type + 2, so a FloatKey has 0x100001
    // and 0x100002.
    const uint32_t m = static_cast<uint32_t>(type);
    for (int32_t i = 0; i < count; ++i) {
        // With the default base the third key has frame 2 and value 1.0. Steps of a quarter are
        // exact in binary floating point and short in decimal, so they survive the six decimals of
        // the text form unchanged.
        const float frame = static_cast<float>(i), value = base + 0.25f * static_cast<float>(i);
        zqSetValue(&h, i, m + 1, &frame);
        switch (type) {
            case kFloatKey: zqSetValue(&h, i, m + 2, &value); break;
            case kTypicalKey: {
                const float in[3] = {value, -1.0f, 0.125f}, out[3] = {2.0f, value, -0.5f};
                // The first key gets another word than those after it, so a list of two or more
                // keys also shows whether the word is kept per key.
                SetWord(&h, i, m + 2, i ? 0x301 : 0x102);
                zqSetValue(&h, i, m + 3, &value);
                zqSetValue(&h, i, m + 4, in);
                zqSetValue(&h, i, m + 5, out);
                break;
            }
            case kIDKey: SetWord(&h, i, m + 2, 10 + i); break;
            case kQuatKey: {
                const float q[4] = {0.0f, value, 0.0f, 1.0f};
                zqSetValue(&h, i, m + 2, q);
                break;
            }
            // The first key holds 3 and 7, the pair that LinesAsWritten looks for in the scene's
            // camera changes.
            case kItemIDKey: SetWord(&h, i, m + 2, 3 + i), SetWord(&h, i, m + 3, 7 + i); break;
            // UIDKey lists end up here and get -5, -6 and so on, which checks that negative words
            // keep their sign.
            default: SetWord(&h, i, m + 2, -5 - i); break;
        }
    }
    return h;
}

// Stands for a component without keys: the handle is initialised but has no elements, and it is
// written as count 0 and a NULL link beside components that do have keys.
ZQR090_HANDLE None(int32_t type = kFloatKey) {
    ZQR090_HANDLE h;
    zqInitHandle(&h, type);
    return h;
}

// ASSERT_EQ returns from this helper alone: a failed link marks the test as failed, but the caller
// goes on building its tree.
void Link(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE child) {
    ASSERT_EQ(zqSetValueDataHandle(h, index, member, &child), 0) << std::hex << member;
}
// Sets the three lists of one channel in a single call, on element 0. The order of the arguments
// is the order in the file, so lists on x and z give a link line of "----,NULL,----".
void Link3(ZQR090_HANDLE* h, uint32_t member, ZQR090_HANDLE x, ZQR090_HANDLE y, ZQR090_HANDLE z) {
    const ZQR090_HANDLE axes[3] = {x, y, z};
    ASSERT_EQ(zqSetValueDataHandleX3(h, 0, member, axes), 0) << std::hex << member;
}

ZQR090_HANDLE TextureAnimations() {
    // The two elements differ in what they carry: the first has ID keys, both offsets and a blend,
    // the second a blend alone. A reader that mixes up the lists of neighbouring elements
    // therefore fails the comparison.
    ZQR090_HANDLE t = Make(0x28000, 2);
    zqSetSint32(&t, 0, 0x28001, 3);
    Link(&t, 0, 0x28003, Keys(kIDKey, 2));
    Link(&t, 0, 0x28008, Keys(kFloatKey, 2));
    Link(&t, 0, 0x2800B, Keys(kTypicalKey, 1));
    // The base of 0.75 keeps the blend values apart from those of the U offset list, which has the
    // same key type and starts at 0.5.
    Link(&t, 0, 0x28005, Keys(kFloatKey, 3, 0.75f));
    zqSetSint32(&t, 1, 0x28001, 4);
    Link(&t, 1, 0x28005, Keys(kTypicalKey, 2));
    return t;
}

// Diffuse keys on r and b only (5, 0, 5), specular on g, no ambient.
ZQR090_HANDLE MaterialAnimation() {
    ZQR090_HANDLE m = Make(0x27000);
    zqSetSint32(&m, 0, 0x27001, 4);
    Link(&m, 0, 0x27004, Keys(kFloatKey, 2));
    // Five keys on each outer component and two key types make the number, type and link lines
    // differ in a way that shows a swapped component.
    Link3(&m, 0x27007, Keys(kFloatKey, 5), None(), Keys(kTypicalKey, 5));
    Link3(&m, 0x2700A, None(), Keys(kTypicalKey, 1), None());
    // One word is negative, so both the decimal and the hexadecimal text have to carry the sign.
    const int32_t words[4] = {1, -2, 3, 4};
    zqSetValue(&m, 0, 0x27010, words);
    Link(&m, 0, 0x2700F, TextureAnimations());
    return m;
}

// Colour keys on the fourth component only; every two-value channel with
// keys on one side or both.
ZQR090_HANDLE LightMotion() {
    ZQR090_HANDLE m = Make(0x30000);
    // The six keys sit behind three null handles, so the number line reads 0,0,0,6 and the reader
    // must not move the list to the first free place.
    const ZQR090_HANDLE colour[4] = {None(), None(), None(), Keys(kFloatKey, 6)};
    EXPECT_EQ(zqSetValueDataHandleX4(&m, 0, 0x30003, colour), 0);
    Link3(&m, 0x30006, Keys(kTypicalKey, 2), None(), Keys(kFloatKey, 1));
    // In this pair the higher member comes first in the file: 0x30012 holds the first value and
    // 0x3000F the second, hence "2,0" in IORangeNumber.
    Link(&m, 0, 0x30012, Keys(kFloatKey, 2));
    // Here it is the second value that has keys, giving "0,1" in IOAngleNumber.
    Link(&m, 0, 0x30009, Keys(kTypicalKey, 1));
    // Both sides of this pair have keys, one and two, which gives "1,2". The base of 3.0 on the
    // second list tells the two apart if they are read in the wrong order.
    Link(&m, 0, 0x30015, Keys(kFloatKey, 1));
    Link(&m, 0, 0x30018, Keys(kFloatKey, 2, 3.0f));
    Link(&m, 0, 0x3001E, Keys(kTypicalKey, 3));
    Link(&m, 0, 0x30021, Keys(kFloatKey, 4));
    // One word of four is set, so a form that leaves out default rows may not judge this row by
    // its first word.
    const int32_t words[4] = {0, 0, 7, 0};
    zqSetValue(&m, 0, 0x30022, words);
    return m;
}

ZQR090_HANDLE CameraMotion() {
    // The two three-component channels complement each other: the target has keys on x and z, the
    // up target on y alone. Roll and angle use different key types, so their type lines differ
    // too.
    ZQR090_HANDLE m = Make(0x29000);
    Link3(&m, 0x29003, Keys(kFloatKey, 2), None(), Keys(kTypicalKey, 1));
    Link(&m, 0, 0x29006, Keys(kFloatKey, 3));
    Link(&m, 0, 0x29009, Keys(kTypicalKey, 2));
    Link3(&m, 0x2900E, None(), Keys(kFloatKey, 1), None());
    return m;
}

// The type is a parameter because the text form treats the values differently: 3 is written as the
// word Spot, while 2 has no word and is written as the number.
ZQR090_HANDLE Light(int32_t type) {
    ZQR090_HANDLE l = Make(0x18000);
    zqSetSint32(&l, 0, 0x18001, 1);
    zqSetSint32(&l, 0, 0x18002, type);
    zqSetSint32(&l, 0, 0x18010, 1);
    zqSetValueFloatX4(&l, 0, 0x18003, 1.0f, 0.5f, 0.25f, 1.0f);
    zqSetValueFloatX3(&l, 0, 0x18004, 0.0f, -2.0f, 10.0f);
    zqSetValueFloatX3(&l, 0, 0x18011, 0.0f, 0.0f, -1.0f);
    // This is the outer angle and the next member the inner one. They differ so that the order in
    // the shared row "0.750000f, 0.500000f" can be checked.
    zqSetFloat(&l, 0, 0x18005, 0.75f);
    zqSetFloat(&l, 0, 0x18006, 0.5f);
    zqSetFloat(&l, 0, 0x18008, 100.0f);
    zqSetFloat(&l, 0, 0x1800C, 1000.0f);
    zqSetFloat(&l, 0, 0x1800D, 2.0f);
    return l;
}

// The aspect is a parameter because two nearly equal values behave differently when defaults are
// left out: 1.333333f is the row default, 4.0f / 3.0f is not.
ZQR090_HANDLE Camera(float aspect) {
    ZQR090_HANDLE c = Make(0x17000);
    zqSetSint32(&c, 0, 0x17001, 2);
    zqSetSint32(&c, 0, 0x17002, 2);
    zqSetValueFloatX3(&c, 0, 0x17003, 1.0f, 2.0f, 3.0f);
    zqSetValueFloatX3(&c, 0, 0x1700A, 0.0f, 1.0f, 0.0f);
    zqSetFloat(&c, 0, 0x17004, 0.1f);
    zqSetFloat(&c, 0, 0x17005, 45.0f);
    zqSetFloat(&c, 0, 0x17006, 0.5f);
    zqSetFloat(&c, 0, 0x17007, 5000.0f);
    zqSetFloat(&c, 0, 0x1700B, aspect);
    return c;
}

// A scene with camera changes, and light and camera nodes.
ZQR090_HANDLE ViewScene() {
    // Builds scene, object and four nodes. Through member 0x3015 the nodes form one chain: "spot",
    // "odd", "camera", "default aspect".
    ZQR090_HANDLE scene = Make(0x1000);
    zqSetString(&scene, 0, 0x1005, "views");
    Link(&scene, 0, 0x100B, Keys(kItemIDKey, 3));
    ZQR090_HANDLE object = Make(0x2000);
    ZQR090_HANDLE lights[2] = {MakeNode("spot"), MakeNode("odd")};
    ZQR090_HANDLE cameras[2] = {MakeNode("camera"), MakeNode("default aspect")};
    Link(&lights[0], 0, 0x3006, Light(3));
    Link(&lights[1], 0, 0x3006, Light(2));
    Link(&cameras[0], 0, 0x3006, Camera(1.5f));
    Link(&cameras[1], 0, 0x3006, Camera(1.333333f));
    // The links are made from the end of the chain backwards, so each node already carries its own
    // successor when it is handed on.
    Link(&cameras[0], 0, 0x3015, cameras[1]);
    Link(&lights[1], 0, 0x3015, cameras[0]);
    Link(&lights[0], 0, 0x3015, lights[1]);
    Link(&object, 0, 0x200B, lights[0]);
    // The object's count of 4 has to agree with the length of the node chain.
    zqSetSint32(&object, 0, 0x2005, 4);
    Link(&scene, 0, 0x1007, object);
    return scene;
}

// The attribute word is a set of flags that can be joined: "optimise short hex" is 0x02000000 +
// 0x08000000 + 0x1 = 0x0A000001. The top bit selects the binary form.
const struct Mode {
    const char* name;
    uint32_t attribute;
} kModes[] = {
    {"plain", 0},
    {"short", 0x08000000u},
    {"hex", 0x1u},
    {"hex short", 0x08000001u},
    {"hex without comments", 0x10000001u},
    {"optimise", 0x02000000u},
    {"optimise short hex", 0x0A000001u},
    {"binary", 0x80000000u},
    {"binary optimise", 0x82000000u},
};

// Runs four trees through nine forms. Each pass exports, imports and compares the two trees; the
// text forms are then exported again and also read with other line ends.
TEST_F(Zqr090AnimationBlocks, EveryBlockInEveryFormMemberByMember) {
    const struct {
        const char* name;
        ZQR090_HANDLE root;
    } roots[] = {
        {"scene", ViewScene()},
        {"material animation", MaterialAnimation()},
        {"light motion", LightMotion()},
        {"camera motion", CameraMotion()},
    };
    for (const auto& root : roots) {
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(std::string(root.name) + ", " + mode.name);
            // Both start at -1, so an export that leaves them unset cannot pass for a success.
            int result = -1;
            int32_t error = -1;
            const std::string bytes = Export(root.root, mode.attribute, &result, &error);
            ASSERT_EQ(result, 0);
            EXPECT_EQ(error, 0);
            ZQR090_HANDLE back{};
            ASSERT_EQ(Import(bytes, &back, nullptr, &error), 0);
            EXPECT_EQ(error, 0);
            ExpectSameTree(root.root, back);
            // What follows holds for text only: in a binary file a byte equal to a line feed may
            // be part of a value, and the replacement below would destroy it.
            if (mode.attribute & 0x80000000u) continue;
            // Comparing the bytes goes further than comparing the trees: it shows that the second
            // writing makes the same choices about rows, spacing and number format.
            EXPECT_EQ(Export(back, mode.attribute), bytes);
            std::string crlf;
            // Turns each line feed into a carriage return and line feed, so the reader has to cope
            // with the extra character after words, numbers and braces alike.
            for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            ZQR090_HANDLE fromCrlf{};
            ASSERT_EQ(Import(crlf, &fromCrlf), 0);
            ExpectSameTree(root.root, fromCrlf);
        }
    }
}

// The lines the blocks are known by.
TEST_F(Zqr090AnimationBlocks, LinesAsWritten) {
    // Each case exports one tree with one attribute; the strings in lines must occur in the text,
    // and those in absent must not.
    const struct {
        const char* name;
        ZQR090_HANDLE root;
        uint32_t attribute;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {"diffuse keys on r and b", MaterialAnimation(), 0,
         {"\tDiffuseNumber\t\t5,0,5\n", "\tDiffuseDataType\t\tNormalKey,NormalKey,TypicalKey\n",
          "\tDiffusePtr\t\t\t----,NULL,----\n", "\tSpecularPtr\t\t\tNULL,----,NULL\n", "\tTransparencyPtr\t\t----\n",
          "\tTextureAnimeNumber\t2\n", "\tUOffestType\t\t\tNormalKey\n", "\tVOffestType\t\t\tTypicalKey\n"},
         {"AmbientPtr", "UScalePtr"}},
        {"colour keys on the fourth component", LightMotion(), 0,
         {"\tColorNumber\t\t\t0,0,0,6\n", "\tColorPtr\t\t\tNULL,NULL,NULL,----\n", "\tIORangeNumber\t\t2,0\n",
          "\tIORangePtr\t\t\t----,NULL\n", "\tIOAngleNumber\t\t0,1\n", "\tIOAngleDataType\t\t0,TypicalKey\n",
          "\tNearRanNumberS/E\t1,2\n", "\tFarRangeDataTypeS/E\t0,TypicalKey\n", "\tIntensityNumber\t\t4\n",
          "\tIntensityPtr\t\t----\n"},
         {}},
        {"camera motion", CameraMotion(), 0,
         {"\tTargetNumber\t\t2,0,1\n", "\tTargetPtr\t\t\t----,NULL,----\n", "\tRollDataNumber\t\t3\n",
          "\tRollDataPtr\t\t\t----\n", "\tAngleDataType\t\tTypicalKey\n", "\tUpTargetDataPtr\t\tNULL,----,NULL\n"},
         {}},
        {"spot light, outer angle first", Light(3), 0,
         {"\tType\t\t\t\tSpot\n", "\tVectorType\t\t\tTarget\n", "\tOuter-InnerAngle\t 0.750000f, 0.500000f\n",
          "\tIntensity\t\t\t 2.000000f\n"},
         {}},
        {"light type without a name", Light(2), 0x02000000u, {"\tType\t\t\t\t2\n"}, {"NearRangeStart-End"}},
        {"4:3 differs from the row default", Camera(4.0f / 3.0f), 0x02000000u,
         {"\tType\t\t\t\tUpTarget\n", "\tImageAspect\t\t\t 1.333333f\n"},
         {}},
        {"the row default is left out", Camera(1.333333f), 0x02000000u, {"\tFarZ\t\t\t\t"}, {"ImageAspect"}},
        {"camera changes, their body one tab deeper", ViewScene(), 0,
         {"\tCameraChangeNumber\t3\n\tCameraChangePtr\t\t----\n",
          "\t#ItemIDKey\n\t\t\t{\n\t\t\t 0.000000f,    3,    7,\n"},
         {}},
    };
    for (const auto& c : cases) {
        int result = -1;
        const std::string text = Export(c.root, c.attribute, &result);
        EXPECT_EQ(result, 0) << c.name;
        // The search covers the whole text, so the order of separate strings is not checked. Where
        // order matters, as with CameraChangeNumber and CameraChangePtr, the rows are joined into
        // one string.
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << c.name << ": " << line << text;
        // A channel without keys gets no link row even in the plain form, as AmbientPtr shows.
        // With 0x02000000 set, rows still at their default are missing as well, as with
        // NearRangeStart-End.
        for (const std::string& word : c.absent) EXPECT_EQ(text.find(word), std::string::npos) << c.name << ": " << word;
    }
}

// The value starts at 0 and the result of the get is dropped, so a failed read shows up as a wrong
// aspect in the caller's comparison.
float AspectOf(ZQR090_HANDLE camera) {
    float v = 0;
    zqGetValue(&camera, 0, 0x1700B, &v);
    return v;
}

// A missing line reads as its row default, not as the created 4:3 (which
// only the hexadecimal and binary forms carry exactly).
TEST_F(Zqr090AnimationBlocks, LeftOutAspectReadsAsTheRowDefault) {
    // Both attributes leave out default rows, one in hexadecimal text and one in binary. Neither
    // rounds a float to six decimals, so exact comparison is possible.
    for (uint32_t attribute : {0x02000001u, 0x82000000u}) {
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(Export(Camera(1.333333f), attribute), &back), 0);
        const float aspect = AspectOf(back);
        uint32_t bits;
        // Copying the bytes is the defined way to see a float's bits. They matter here: 0x3FAAAAA8
        // lies three steps below 4.0f / 3.0f, which is 0x3FAAAAAB, and both print as 1.333333.
        std::memcpy(&bits, &aspect, 4);
        EXPECT_EQ(bits, 0x3FAAAAA8u) << attribute;
        // This value is not the row default, so its row is written even by these forms and comes
        // back exactly.
        ASSERT_EQ(Import(Export(Camera(4.0f / 3.0f), attribute), &back), 0);
        EXPECT_EQ(AspectOf(back), 4.0f / 3.0f) << attribute;
    }
}

// The opening lines shared by the handwritten files below; File adds the root type and the blocks.
const char kHead[] = "ZQRFormatText\nVersion 0.90.5.8\nAttribute 04000000\n";

// The root type is written in decimal, so File(0x29000, ...) gives the line "RootData 167936".
std::string File(int32_t root, const std::string& body) { return kHead + ("RootData " + std::to_string(root) + "\n" + body); }

TEST_F(Zqr090AnimationBlocks, ListsLinkedWhereTheirLinesSay) {
    // The fourth colour list, the first range list, the only key of a roll
    // that has no number line.
    ZQR090_HANDLE light{};
    ASSERT_EQ(Import(Export(LightMotion(), 0), &light), 0);
    ZQR090_HANDLE colour[4];
    ASSERT_EQ(zqGetValueDataHandleX4(&light, 0, 0x30003, colour), 0);
    // Checking the three empty places matters as much as the count in the fourth: a list linked to
    // the wrong component would still have six keys.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(zqIsNullHandle(&colour[k])) << k;
    EXPECT_EQ(colour[3].count, 6);
    ZQR090_HANDLE range;
    ASSERT_EQ(zqGetValueDataHandle(&light, 0, 0x30012, &range), 0);
    EXPECT_EQ(range.count, 2);
    // The other half of the range pair has to stay null, as its count in the file is 0.
    ASSERT_EQ(zqGetValueDataHandle(&light, 0, 0x3000F, &range), 0);
    EXPECT_TRUE(zqIsNullHandle(&range));

    ZQR090_HANDLE camera{};
    // There is no RollDataNumber here, yet the link row alone makes the reader take the block
    // after it, as a list of one key.
    ASSERT_EQ(Import(File(0x29000, "#CameraMotion\n{\n\tRollDataPtr\t\t\t----\n}\n#FloatKey\n{\n 2.0f, 0.5f\n}\n"),
                     &camera),
              0);
    ZQR090_HANDLE roll;
    ASSERT_EQ(zqGetValueDataHandle(&camera, 0, 0x29006, &roll), 0);
    ASSERT_EQ(roll.count, 1);
    float frame = 0;
    zqGetValue(&roll, 0, 0x100001, &frame);
    // The frame comes from the block's single key, so the list was really read and not just
    // created with one element.
    EXPECT_EQ(frame, 2.0f);
    // While the count is set the link line is not asked.
    EXPECT_EQ(Import(File(0x29000, "#CameraMotion\n{\n\tRollDataNumber\t\t1\n\tRollDataPtr\t\t\tNULL\n}\n"
                                   "#FloatKey\n{\n 2.0f, 0.5f\n}\n"),
                     &camera),
              0);
}

// Lists of a type their channel does not take are stepped over whole, so
// the lists after them still read; text and binary.
TEST_F(Zqr090AnimationBlocks, ListsOfAnotherTypeAreSkippedWhole) {
    ZQR090_HANDLE material = Make(0x27000);
    Link(&material, 0, 0x27004, Keys(kUIDKey, 3));
    // The foreign list stands between two good ones. If its length were misjudged, the list for
    // the third component would fail or come back with the wrong keys.
    Link3(&material, 0x27007, Keys(kFloatKey, 2), Keys(kQuatKey, 2), Keys(kTypicalKey, 1));
    ZQR090_HANDLE light = Make(0x30000);
    // Here the foreign list comes first in its channel, with good keys for the third component and
    // a later channel after it.
    Link3(&light, 0x30006, Keys(kQuatKey, 1), None(), Keys(kFloatKey, 2));
    Link(&light, 0, 0x30012, Keys(kUIDKey, 2));
    Link(&light, 0, 0x30021, Keys(kFloatKey, 1));
    ZQR090_HANDLE camera = Make(0x29000);
    Link(&camera, 0, 0x29006, Keys(kUIDKey, 2));
    Link(&camera, 0, 0x29009, Keys(kFloatKey, 2));
    // Plain text, binary and hexadecimal text are each stepped over differently, so all three are
    // tried with the same trees.
    for (uint32_t attribute : {0u, 0x80000000u, 0x00000001u}) {
        ZQR090_HANDLE m{}, transparency;
        ASSERT_EQ(Import(Export(material, attribute), &m), 0) << attribute;
        ASSERT_EQ(zqGetValueDataHandle(&m, 0, 0x27004, &transparency), 0);
        EXPECT_TRUE(zqIsNullHandle(&transparency)) << attribute;
        ZQR090_HANDLE diffuse[3];
        ASSERT_EQ(zqGetValueDataHandleX3(&m, 0, 0x27007, diffuse), 0);
        // The skipped list leaves its own component null and does not pull the next one forward:
        // the counts are 2, null and 1.
        EXPECT_EQ(diffuse[0].count, 2) << attribute;
        EXPECT_TRUE(zqIsNullHandle(&diffuse[1])) << attribute;
        EXPECT_EQ(diffuse[2].count, 1) << attribute;

        ZQR090_HANDLE l{};
        ASSERT_EQ(Import(Export(light, attribute), &l), 0) << attribute;
        ZQR090_HANDLE target[3], range, intensity;
        ASSERT_EQ(zqGetValueDataHandleX3(&l, 0, 0x30006, target), 0);
        EXPECT_TRUE(zqIsNullHandle(&target[0]));
        EXPECT_EQ(target[2].count, 2) << attribute;
        zqGetValueDataHandle(&l, 0, 0x30012, &range);
        EXPECT_TRUE(zqIsNullHandle(&range));
        zqGetValueDataHandle(&l, 0, 0x30021, &intensity);
        // Intensity comes after both skipped lists in the file, so its one key shows that the
        // reader was still in the right place.
        EXPECT_EQ(intensity.count, 1) << attribute;

        ZQR090_HANDLE c{};
        ASSERT_EQ(Import(Export(camera, attribute), &c), 0) << attribute;
        ZQR090_HANDLE roll, angle;
        zqGetValueDataHandle(&c, 0, 0x29006, &roll);
        zqGetValueDataHandle(&c, 0, 0x29009, &angle);
        EXPECT_TRUE(zqIsNullHandle(&roll));
        // The roll list of two UID keys is dropped, while the angle list behind it still arrives
        // with its two keys.
        EXPECT_EQ(angle.count, 2) << attribute;
    }
}

TEST_F(Zqr090AnimationBlocks, TextureAnimationListsAndScaleBlocks) {
    // U offsets of any key type but NormalKey are read as TypicalKey: a
    // QuaternionKey block there fails the read.
    ZQR090_HANDLE t = Make(0x28000);
    zqSetSint32(&t, 0, 0x28001, 1);
    Link(&t, 0, 0x28008, Keys(kQuatKey, 1));
    ZQR090_HANDLE back{};
    int32_t error = 0;
    // The export itself goes through; it is the import that ends with 1, and the error value 26
    // shows where it stopped.
    EXPECT_EQ(Import(Export(t, 0), &back, nullptr, &error), 1);
    EXPECT_EQ(error, 26);
    // A scale list in the file is stepped over after the offsets, before the blend.
    const std::string body =
        "#TextureAnimation\n{\n\tTextureID\t\t\t5\n\tUOffestNumber\t\t1\n\tBlendNumber\t\t\t1\n"
        "\tUOffestPtr\t\t\t----\n\tBlendPtr\t\t\t----\n\tUScalePtr\t\t\t----\n}\n"
        "#FloatKey\n{\n 1.0f, 0.25f\n}\n#FloatKey\n{\n 0.0f, 9.0f\n 1.0f, 9.0f\n}\n#FloatKey\n{\n 4.0f, 0.5f\n}\n";
    // The three FloatKey blocks are the U offset (frame 1), the scale (frames 0 and 1) and the
    // blend (frame 4). The scale has a link row but no number row, and still takes up the second
    // block.
    ASSERT_EQ(Import(File(0x28000, body), &back), 0);
    ZQR090_HANDLE blend;
    ASSERT_EQ(zqGetValueDataHandle(&back, 0, 0x28005, &blend), 0);
    ASSERT_EQ(blend.count, 1);
    float frame = 0;
    zqGetValue(&blend, 0, 0x100001, &frame);
    // Frame 4 identifies the third block; had the scale block been taken for the blend, the frame
    // would be 0.
    EXPECT_EQ(frame, 4.0f);
}

TEST_F(Zqr090AnimationBlocks, WriterFailures) {
    // Each tree declares a count and links no list. For the roll and intensity keys the writer
    // returns 1005 and leaves a marker in the text; for the counted texture animations and blend
    // it returns 1006 without one.
    const struct {
        const char* name;
        ZQR090_HANDLE root;
        int result;
        int error;
        bool structureLine;
    } cases[] = {
        {"keyed roll without a list", [] {
             // The lambda is called on the spot, because the handle needs a setter call before it
             // can initialise the case's field.
             ZQR090_HANDLE m = Make(0x29000);
             zqSetSint32(&m, 0, 0x29005, 2);
             return m;
         }(), 1005, 16, true},
        {"keyed intensity without a list", [] {
             ZQR090_HANDLE m = Make(0x30000);
             zqSetSint32(&m, 0, 0x30020, 1);
             return m;
         }(), 1005, 20, true},
        {"texture animations counted but not linked", [] {
             ZQR090_HANDLE m = Make(0x27000);
             zqSetSint32(&m, 0, 0x2700E, 1);
             return m;
         }(), 1006, 36, false},
        {"blend counted but not linked", [] {
             ZQR090_HANDLE m = Make(0x28000);
             zqSetSint32(&m, 0, 0x28004, 1);
             return m;
         }(), 1006, 12, false},
    };
    for (const auto& c : cases) {
        int result = 0;
        int32_t error = 0;
        // The text written up to the failure is still returned, which makes it possible to look
        // for the marker.
        const std::string text = Export(c.root, 0, &result, &error);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Comparing with the flag checks both directions: the brace and marker must be there for
        // the 1005 cases and must not be there for the 1006 cases.
        EXPECT_EQ(text.find("\t}\n// Structure error occuerd\n") != std::string::npos, c.structureLine)
            << c.name << text;
    }
}

TEST_F(Zqr090AnimationBlocks, ReaderFailures) {
    // Taken before the first import: each failing read has to bring the count of tracked
    // allocations back to this number, so whatever it had created by then is released again.
    const size_t before = zqr090::TrackedCount();
    const struct {
        const char* name;
        std::string file;
        int result;
        int error;
    } cases[] = {
        {"another block where a camera belongs", File(0x17000, "#Light\n{\n}\n"), 1, 0},
        {"another block where a texture animation belongs", File(0x28000, "#Camera\n{\n}\n"), 1, 0},
        {"light without its brace", File(0x18000, "#Light\nID\t\t\t\t\t1\n"), 1, 19},
        {"keys declared beyond the file", File(0x30000, "#LightMotion\n{\n\tColorNumber\t\t\t0,0,0,2000000000\n}\n"
                                                        "#FloatKey\n{\n 1.0f, 1.0f\n}\n"),
         1005, 25},
        {"texture animations declared beyond the file",
         File(0x27000, "#MaterialAnimation\n{\n\tMaterialID\t\t\t0\n\tTextureAnimeNumber\t2000000000\n"
                       "\tTextureAnimePtr\t\t----\n}\n#TextureAnimation\n{\n}\n"),
         1005, 12},
        {"NULL link of a keyed transparency",
         File(0x27000, "#MaterialAnimation\n{\n\tTransparencyNumber\t2\n\tTransparencyPtr\t\tNULL\n}\n"), 1005, 36},
        {"file ends inside a key list", File(0x29000, "#CameraMotion\n{\n\tAngleDataNumber\t\t2\n}\n#FloatKey\n{\n"),
         1, 25},
    };
    // The files that declare 2000000000 elements must end with a code, although their blocks hold
    // one key or none. For the light that is 1005 with error 25, for the texture animations 1005
    // with error 12.
    for (const auto& c : cases) {
        ZQR090_HANDLE back{};
        // Two of the cases expect an error value of 0, so starting at -1 proves that the reader
        // sets it even then.
        int32_t error = -1;
        EXPECT_EQ(Import(c.file, &back, nullptr, &error), c.result) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(zqr090::TrackedCount(), before) << c.name;
    }
}

// "{" then "}" where keys were declared ends with a result: the keys keep
// their creation values.
TEST_F(Zqr090AnimationBlocks, EmptyBlocksEndTheRead) {
    ZQR090_HANDLE back{};
    // A block without rows declares no keys, so the read may end right after the closing brace.
    ASSERT_EQ(Import(File(0x30000, "#LightMotion\n{\n}\n"), &back), 0);
    ASSERT_EQ(Import(File(0x30000, "#LightMotion\n{\n\tIntensityNumber\t\t3\n}\n#FloatKey\n{\n}\n"), &back), 0);
    ZQR090_HANDLE intensity;
    ASSERT_EQ(zqGetValueDataHandle(&back, 0, 0x30021, &intensity), 0);
    // The length comes from IntensityNumber, not from the rows found, so the list has three keys
    // although the block is empty.
    EXPECT_EQ(intensity.count, 3);
    EXPECT_EQ(Import(File(0x27000, "#MaterialAnimation\n{\n\tTextureAnimeNumber\t1\n}\n#TextureAnimation\n{\n}\n"),
                     &back),
              0);
}

// Every cut of a binary file with key lists fails with a code.
TEST_F(Zqr090AnimationBlocks, TruncatedBinaryFilesFail) {
    ZQR090_HANDLE none{};
    EXPECT_EQ(Import("", &none), 1007);  // an empty file reaches the reader without a buffer
    for (ZQR090_HANDLE root : {LightMotion(), MaterialAnimation(), CameraMotion()}) {
        const std::string bytes = Export(root, 0x80000000u);
        // Counted after the export, so the tree and anything kept from writing it are part of the
        // base; only what a cut import leaves behind can change it.
        const size_t before = zqr090::TrackedCount();
        // Starts at no bytes at all and stops one byte short of the full length, since the whole
        // file would be read successfully.
        for (size_t n = 0; n < bytes.size(); ++n) {
            ZQR090_HANDLE back{};
            uint32_t attribute = 0;
            int32_t error = 0;
            EXPECT_NE(zqr090::file::ImportMemory(&back, bytes.data(), n, &attribute, &error), 0) << n;
            // ASSERT ends the test at the first length that leaves something behind; later lengths
            // would all be measured against a base that no longer holds.
            ASSERT_EQ(zqr090::TrackedCount(), before) << n;
        }
    }
}


// Builds the bytes of one binary row: a four-byte tag, then four bytes for each value, in the byte
// order of the machine running the test. Record(0x3000E, {2, 0}) is therefore 12 bytes long.
std::string Record(int32_t tag, std::initializer_list<int32_t> ints) {
    std::string bytes(reinterpret_cast<const char*>(&tag), 4);
    for (int32_t v : ints) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

// Two-value rows carry their row's member as tag and both values.
TEST_F(Zqr090AnimationBlocks, BinaryRecordsOfTwoValueRows) {
    const std::string motion = Export(LightMotion(), 0x80000000u);
    EXPECT_NE(motion.find(Record(0x3000E, {2, 0})), std::string::npos);  // IORangeNumber
    EXPECT_NE(motion.find(Record(0x30008, {0, 1})), std::string::npos);  // IOAngleNumber
    // Both lists of this pair are FloatKey lists, so the row that carries the key types holds
    // 0x100000 twice.
    EXPECT_NE(motion.find(Record(0x30013, {0x100000, 0x100000})), std::string::npos);
    // A link row has one byte per side instead of four: 1 for the linked list, 0 for the missing
    // one. The length of 2 must be given, because a string built from the literal alone would end
    // at the zero byte.
    EXPECT_NE(motion.find(Record(0x3000F, {}) + std::string("\1\0", 2)), std::string::npos);  // IORangePtr
    const float angles[2] = {0.75f, 0.5f};
    std::string outerFirst = Record(0x18005, {});
    // Record takes integers only, so the two floats are added as raw bytes, the outer angle in
    // front as in the text form.
    outerFirst.append(reinterpret_cast<const char*>(angles), 8);
    EXPECT_NE(Export(Light(3), 0x80000000u).find(outerFirst), std::string::npos);
}

// A list of material animations: each element with its lists before the
// next element's header; user data stays a line without content.
TEST_F(Zqr090AnimationBlocks, MaterialAnimationListElementByElement) {
    using zqr090::file::kBinary;
    // The elements carry different lists, key frames on the first and texture animations on the
    // second, so a list that lands on the wrong element is noticed.
    ZQR090_HANDLE list = Make(0x27000, 2);
    zqSetSint32(&list, 0, 0x27001, 8);
    zqSetSint32(&list, 1, 0x27001, 9);
    Link(&list, 0, 0x27004, Keys(kTypicalKey, 2));
    Link(&list, 1, 0x2700F, TextureAnimations());
    ZQR090_HANDLE data = Make(0x160000);
    Link(&list, 0, 0x27011, data);
    // The same form twice, apart from the top bit that selects binary.
    for (uint32_t attribute : {0x04000000u, 0x84000000u}) {
        zqr090::file::Writer w(attribute);
        ASSERT_EQ(zqr090::file::WriteMaterialAnimation(w, &list, 2, 0), 0);
        if (!(attribute & kBinary)) {
            const std::string& text = w.Bytes();
            // The first element's key block must come before the second element's ID row; headers
            // gathered in front of the lists would fail here.
            EXPECT_LT(text.find("#TypicalKey"), text.find("MaterialID\t\t\t9"));
            EXPECT_NE(text.find("\tUserData\t\t\t----\n"), std::string::npos);
        }
        // No file header is parsed on this path, so the attribute and the binary flag are handed
        // to the reader and must match those the bytes were written with.
        zqr090::file::Reader r(w.Bytes().data(), w.Bytes().size(), 0, attribute, (attribute & kBinary) != 0);
        ZQR090_HANDLE back;
        ASSERT_EQ(zqr090::file::ReadMaterialAnimation(r, &back, 2), 0) << attribute;
        // Nothing may be left over: a block that was written but not read would still be counted
        // here.
        EXPECT_EQ(r.Remaining(), 0u);
        EXPECT_EQ(zqGetSint32(&back, 1, 0x27001), 9);
        ZQR090_HANDLE user, transparency, textures;
        EXPECT_EQ(zqGetValueDataHandle(&back, 0, 0x27011, &user), 0);
        // The link to the user data is written as a row, but no block follows it, so after reading
        // the member is there and null.
        EXPECT_TRUE(zqIsNullHandle(&user));
        ASSERT_EQ(zqGetValueDataHandle(&back, 0, 0x27004, &transparency), 0);
        EXPECT_EQ(transparency.count, 2);
        ASSERT_EQ(zqGetValueDataHandle(&back, 1, 0x2700F, &textures), 0);
        EXPECT_EQ(textures.count, 2);
        // The read calls here bypass Import, and each pass makes a new list, so it is deleted
        // before the handle goes out of scope.
        zqDeleteModule(&back);
    }
}

}  // namespace
}  // namespace zqr090_test
