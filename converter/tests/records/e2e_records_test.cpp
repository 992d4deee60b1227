// A whole conversion with the DirectX Generation 2.0 defaults: a textured
// cube on a node tree, a skinned mesh, a camera, a light and node motions;
// then the same scene with a morphing quad.
// Every binary file is walked by the independent reader (chunks, relocations
// inside the data area), record fields are checked, and every C source file
// is compiled against the format header.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/out_chunk_reader.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"

using namespace readtest;

namespace {

class EndToEnd : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputFileType = 3;  // C source, binary and dump
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputNodeMotion = 1;
        options_.outputCamera = 1;
        options_.outputLight = 1;
        options_.cameraFileType = 0;
        options_.lightFileType = 0;
        options_.useOutputFileName = 0;
        options_.outputNodeNameList = 1;
        options_.outputMatNameList = 1;
        options_.separateNodeNameListFile = 0;  // both name lists in the object file
        options_.separateMatNameListFile = 0;
    }

    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Parses a binary file and compiles its C source.
    outtest::ChunkFile Check(const std::string& base, const std::string& binaryExt, const std::string& textExt) {
        outtest::ChunkFile file;
        const std::vector<uint8_t> bytes = Bytes(base + "." + binaryExt);
        EXPECT_FALSE(bytes.empty()) << base << "." << binaryExt;
        EXPECT_EQ(file.Parse(bytes), "") << base;
        EXPECT_EQ(file.Unresolved(), 0) << base << ": every pointer names a record of its chunk";
        const std::string source = Read(base + "." + textExt);
        const std::string compiled = outtest::CompileC(source, base + "_" + textExt);
        if (compiled != "skip") { EXPECT_EQ(compiled, "") << source; }
        return file;
    }

    // A quad with two morph targets on a node of its own; the first target's
    // weight is animated. Target 1 moves corner 0 to (7, 7, 7).
    static void AddMorphingFace(SceneParts* s) {
        ZQR_HANDLE clusters{};
        zqGetHandle(&s->object, 0, ZQM_MATERIALCLUSTER, &clusters);
        ZQR_HANDLE face = AddNode(&s->root, "face");
        ZQR_HANDLE vertices = Make(ZQM_VERTEX, 4);
        for (int v = 0; v < 4; ++v)
            zqSetValueFloatX3(&vertices, v, ZQM_POSITION, v & 1 ? 1.0f : 0.0f, v & 2 ? 1.0f : 0.0f, -3.0f);
        ZQR_HANDLE model = Model(&vertices, {{0, 1, 3, 2}}, {{0, 0, 1}}, IdOf(&clusters));
        zqSetHandle(&face, 0, ZQM_ITEM, &model);

        ZQR_HANDLE targets = Make(ZQM_MORPHTARGET, 2);
        const struct {
            const char* name;
            std::vector<std::pair<int32_t, KXC_FLOAT3>> moves;
        } morphs[] = {{"smile", {{1, {1, 0.5f, -2}}, {3, {1, 1.5f, -2}}}}, {"blink", {{0, {7, 7, 7}}}}};
        for (int32_t t = 0; t < 2; ++t) {
            zqSetString(&targets, t, ZQM_NAME, morphs[t].name);
            zqSetValueBool(&targets, t, ZQM_USEPOSITION, 1);
            ZQR_HANDLE moved = Make(ZQM_VECTOR3, int32_t(morphs[t].moves.size()));
            for (size_t e = 0; e < morphs[t].moves.size(); ++e) {
                const auto& [vertex, to] = morphs[t].moves[e];
                zqSetValueSint32(&moved, int32_t(e), ZQM_ID, IdOf(&vertices, vertex));
                zqSetValueFloatX3(&moved, int32_t(e), ZQM_VALUE, to.x, to.y, to.z);
            }
            zqSetHandle(&targets, t, ZQM_VERTEX, &moved);
        }
        ZQR_HANDLE weight = FloatKeys({{0, 0}, {5, 1}, {10, 0}});
        zqSetHandle(&targets, 0, ZQM_WEIGHT, &weight);
        ZQR_HANDLE itemMotion = Make(ZQM_MODELMOT);
        zqSetHandle(&itemMotion, 0, ZQM_MORPHTARGET, &targets);
        ZQR_HANDLE motion = Make(ZQM_MOTION);
        zqSetHandle(&motion, 0, ZQM_ITEM, &itemMotion);
        zqSetHandle(&face, 0, ZQM_MOTION, &motion);
    }

    SceneParts BuildScene() {
        // Texts that C source must neither end a comment nor a string with.
        SceneParts s = DemoScene("tip */ \"\\");
        zqSetString(&s.scene, 0, ZQM_TOOLNAME, "Maya */ 2008");
        return s;
    }
};

TEST_F(EndToEnd, SceneBecomesTheRuntimeDataFiles) {
    SceneParts s = BuildScene();
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    for (const ErrorMessage& e : Rec().errors) ADD_FAILURE() << e.code << " " << e.text;

    const std::vector<std::string> files = OutputFiles();
    for (const char* expected : {"demo_cube.zko", "demo_cube.zto", "demo_cube.zkm", "demo_cube.ztm", "demo_cam.zkc",
                                 "demo_cam.ztc", "demo_lamp.zkl", "demo_lamp.ztl"})
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;

    // The object file: texture list, then the object chunk.
    const outtest::ChunkFile object = Check("demo_cube", "zko", "zto");
    const outtest::Chunk* texList = object.Find("KZTL");
    ASSERT_NE(texList, nullptr);
    EXPECT_EQ(object.I32(uint32_t(texList->mainOffset)), 1);
    EXPECT_EQ(object.Str(object.Ptr(uint32_t(texList->mainOffset) + 4) + 4), "wood.dds");
    const outtest::Chunk* nodeNames = object.Find("KZNN");
    ASSERT_NE(nodeNames, nullptr);
    ASSERT_NE(object.Find("KZMN"), nullptr);
    EXPECT_NE(Read("demo_cube.zto").find("(Data from Maya * / 2008)"), std::string::npos)
        << "the tool name cannot end the opening comment";
    const outtest::Chunk* chunk = object.Find("KZOB");
    ASSERT_NE(chunk, nullptr);
    const uint32_t obj = uint32_t(chunk->mainOffset);
    EXPECT_EQ(chunk->version, object.U32(obj + 72));
    const int32_t nodes = object.I32(obj + 40);
    EXPECT_GE(nodes, 4) << "root, body, bone, tip, skin (nodes without use may be removed)";
    const uint32_t nodeList = object.Ptr(obj + 48);
    EXPECT_EQ((32 + nodeList) % 16, 0u);
    EXPECT_EQ(object.I16(nodeList + 6), -1) << "the root has no parent";
    for (int32_t i = 1; i < nodes; ++i) {
        const int16_t parent = object.I16(nodeList + 144 * uint32_t(i) + 6);
        EXPECT_TRUE(parent >= 0 && parent < i) << "node " << i << " comes after its parent";
    }
    EXPECT_EQ(object.I32(obj + 16), 1) << "one material";
    EXPECT_GE(object.I32(obj + 24), 1) << "vertex lists";
    EXPECT_GE(object.I32(obj + 32), 1) << "primitive lists";
    EXPECT_GE(object.I32(obj + 56), 1) << "subobjects";
    EXPECT_EQ(object.I32(obj + 64), 1) << "texture list entries";
    const uint32_t type = object.U32(obj + 68);
    EXPECT_EQ(type & 0x20u, 0x20u);
    EXPECT_EQ(type & 0x1u, 0x1u) << "opaque";
    EXPECT_EQ(type & 0x18u, 0x18u) << "a rigid cube and a pliable skin";
    for (uint32_t field : {20u, 28u, 36u, 60u}) EXPECT_TRUE(object.IsRelocated(obj + field)) << field;

    // The cube's vertex list: position, normal and one UV set.
    const uint32_t vertexLists = object.Ptr(obj + 28);
    bool cubeList = false;
    for (int32_t i = 0; i < object.I32(obj + 24); ++i) {
        const uint32_t entry = vertexLists + 8 * uint32_t(i);
        EXPECT_EQ(object.I32(entry), 1) << "Direct3D 9 descriptor";
        const uint32_t desc = object.Ptr(entry + 4);
        if (object.U32(desc) == 0x10003u) {
            cubeList = true;
            EXPECT_EQ(object.U32(desc + 4), 0x112u) << "FVF";
            EXPECT_EQ(object.I32(desc + 8), 32) << "stride";
        }
    }
    EXPECT_TRUE(cubeList);

    // Node motions: the bone's channels.
    const outtest::ChunkFile motion = Check("demo_cube", "zkm", "ztm");
    const outtest::Chunk* mo = motion.Find("KZMO");
    ASSERT_NE(mo, nullptr);
    const uint32_t mot = uint32_t(mo->mainOffset);
    EXPECT_EQ(motion.U32(mot), 0x10010001u) << "node motion, NOREPEAT (the default), version 2";
    EXPECT_EQ(motion.F32(mot + 8), 10.0f);
    const int32_t subs = motion.I32(mot + 12);
    ASSERT_GE(subs, 1);
    const uint32_t sub = motion.Ptr(mot + 16);
    for (int32_t i = 0; i < subs; ++i) {
        const uint32_t at = sub + 40 * uint32_t(i);
        EXPECT_GT(motion.I32(at + 28), 0) << "keys";
        EXPECT_GT(motion.I32(at + 32), 0) << "key size";
        motion.Ptr(at + 36);
    }

    const outtest::ChunkFile camera = Check("demo_cam", "zkc", "ztc");
    const outtest::Chunk* ca = camera.Find("KZCA");
    ASSERT_NE(ca, nullptr);
    const uint32_t camRecord = camera.Ptr(uint32_t(ca->mainOffset) + 4);
    EXPECT_EQ(camera.I32(camRecord + 4), 8192) << "fov pi/4";
    EXPECT_EQ(camera.F32(camRecord + 8), 1.5f);

    const outtest::ChunkFile light = Check("demo_lamp", "zkl", "ztl");
    const outtest::Chunk* li = light.Find("KZLI");
    ASSERT_NE(li, nullptr);
    const uint32_t lightRecord = light.Ptr(uint32_t(li->mainOffset) + 4);
    EXPECT_EQ(light.F32(lightRecord + 8), 0.5f) << "colour green";
}

TEST_F(EndToEnd, MorphTargetsBecomeTheirChunksAndAWeightMotion) {
    options_.outputMorphTargetList = 1;
    options_.outputMorphTgtNameList = 1;
    options_.separateMorphTargetList = 0;  // both morph chunks in the object file
    options_.separateMorphTgtNameListFile = 0;
    options_.morphTgtNameListSortType = 0;
    options_.outputMorphWtMotion = 1;
    options_.morphVtxPosition = 1;
    options_.morphVtxPosFormat = 0;  // the target's own positions
    options_.enableMorphIdGroup = 0;
    SceneParts s = BuildScene();
    AddMorphingFace(&s);
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    for (const ErrorMessage& e : Rec().errors) ADD_FAILURE() << e.code << " " << e.text;

    const outtest::ChunkFile object = Check("demo_cube", "zko", "zto");
    const std::string source = Read("demo_cube.zto");
    EXPECT_EQ(source.find("No MorphTarget"), std::string::npos);
    EXPECT_NE(source.find("kxmorphtgtlist_demo_cube"), std::string::npos);
    const outtest::Chunk* ob = object.Find("KZOB");
    ASSERT_NE(ob, nullptr);
    const int32_t vertexLists = object.I32(uint32_t(ob->mainOffset) + 24);

    // Names in index order, as the scene gave them.
    const outtest::Chunk* names = object.Find("KZTN");
    ASSERT_NE(names, nullptr);
    const uint32_t nameList = uint32_t(names->mainOffset);
    EXPECT_EQ(object.I32(nameList), 0) << "index order";
    ASSERT_EQ(object.I32(nameList + 4), 2);
    const uint32_t nameArray = object.Ptr(nameList + 8);
    const char* expected[] = {"smile", "blink"};
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(object.I32(nameArray + 8 * i), int32_t(i));
        EXPECT_EQ(object.Str(nameArray + 8 * i + 4), expected[i]);
    }

    // The list: per target one pointer array over every vertex list; the
    // lists a target touches point at a descriptor of its morph positions.
    const outtest::Chunk* list = object.Find("KZMT");
    ASSERT_NE(list, nullptr);
    const uint32_t main = uint32_t(list->mainOffset);
    ASSERT_EQ(object.I32(main), 2) << "morph targets";
    const uint32_t targets = object.Ptr(main + 4);
    bool movedCorner = false;
    for (uint32_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(expected[t]);
        EXPECT_EQ(object.I32(targets + 8 * t), vertexLists);
        const uint32_t pointers = object.Ptr(targets + 8 * t + 4);
        int touched = 0;
        for (uint32_t l = 0; l < uint32_t(vertexLists); ++l) {
            const uint32_t entry = pointers + 8 * l;
            const int32_t type = object.I32(entry);
            ASSERT_TRUE(type == 2 || type == 4) << type;
            if (type == 4) {
                EXPECT_EQ(object.U32(entry + 4), 0u);
                EXPECT_FALSE(object.IsRelocated(entry + 4));
                continue;
            }
            ++touched;
            const uint32_t desc = object.Ptr(entry + 4);
            EXPECT_EQ(object.U32(desc), 0x1u) << "positions take part";
            EXPECT_EQ(object.U32(desc + 4), 0x1u) << "KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32";
            EXPECT_EQ(object.I32(desc + 8), 12) << "stride";
            const int32_t count = object.I32(desc + 12);
            ASSERT_GT(count, 0);
            const uint32_t data = object.Ptr(desc + 16);
            EXPECT_LE(data + 12 * uint32_t(count), list->dataEnd) << "the vertex data lies in the chunk";
            for (uint32_t v = 0; t == 1 && v < uint32_t(count); ++v)
                movedCorner |= object.F32(data + 12 * v) == 7.0f && object.F32(data + 12 * v + 4) == 7.0f &&
                               object.F32(data + 12 * v + 8) == 7.0f;
        }
        EXPECT_GE(touched, 1);
    }
    EXPECT_TRUE(movedCorner) << "blink's moved corner is in its own vertex data";

    // The animated weight of "smile" is the one morph motion.
    const outtest::ChunkFile motion = Check("demo_cube", "zkf", "ztf");
    const outtest::Chunk* mm = motion.Find("KZMM");
    ASSERT_NE(mm, nullptr);
    const uint32_t mot = uint32_t(mm->mainOffset);
    ASSERT_EQ(motion.I32(mot + 12), 1) << "one weight channel";
    const uint32_t sub = motion.Ptr(mot + 16);
    EXPECT_EQ(motion.I32(sub + 8), 0) << "owned by morph target 0";
    EXPECT_GT(motion.I32(sub + 28), 0) << "keys";
}

}  // namespace
