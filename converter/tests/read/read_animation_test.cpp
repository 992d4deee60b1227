// Reading the animated parts of a scene through the scene library: camera
// and light channels, texture motions, morph targets and shape keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_stages.h"

using namespace readtest;

namespace {

// A single key is enough, as Channels() looks only at the first key of each motion. A different
// number per member then shows where that member ended up.
ZQR_HANDLE Constant(float value) { return FloatKeys({{0, value}}); }

// The pair a test compares: which bit a motion drives, and the value that tells which source it
// was read from.
struct Channel {
    uint32_t bits;
    float value;  // of the first key
};

// Keeps the list order, so comparing the result with an expected vector checks the reading order
// as well as the contents.
std::vector<Channel> Channels(const KXC_MOTIONLIST& list) {
    std::vector<Channel> out;
    for (const KXC_MOTION* m = list.head; m; m = m->next) {
        // The value sits four bytes into a key record. It is copied out with memcpy because the
        // keys are untyped bytes here.
        const uint8_t* first = static_cast<const uint8_t*>(m->keys) + 4;
        float value = 0;
        if (m->keyType == 5 || m->keyType == 6) {  // ids and hide flags are integers
            int32_t i = 0;
            // The bits of an integer 13 taken as a float would be a number close to zero, so
            // integer keys go through an int32 first and are then converted to 13.0f.
            std::memcpy(&i, first, 4);
            value = static_cast<float>(i);
        } else {
            std::memcpy(&value, first, 4);
        }
        out.push_back({m->channel, value});
    }
    return out;
}

// The comparison is exact, without tolerance. Expected values that are computed must therefore
// round as the reader's do, which is why one below is written as 0.4f * 0.5f.
bool operator==(const Channel& a, const Channel& b) { return a.bits == b.bits && a.value == b.value; }
// GoogleTest finds this through the argument's namespace, so it has to stay beside Channel.
// Failures then show the bits in hex, as the expected lists write them.
void PrintTo(const Channel& c, std::ostream* os) { *os << std::hex << "{0x" << c.bits << ", " << c.value << "}"; }

// Base of all the scene tests here. A test builds a scene, calls Read() and inspects records_; the
// derived fixtures add their own scene and switches.
class ReadAnimationTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputCamera = 1;
        options_.outputLight = 1;
        options_.outputNodeMotion = 1;
        options_.outputNodeHideMotion = 1;
        options_.outputNodeUserDataMotion = 1;
        // With 0 in this field or the next, the cameras or lights are still read but their motions
        // are not.
        options_.cameraFileType = 1;
        options_.lightFileType = 1;
        options_.assignVtxColor = 0;
        options_.freezeTexRepetitions = 0;
        options_.ps2CropRepeat = 0;
        options_.useOutputFileName = 0;
    }
    // A node under `parent` holding `item`, with a motion whose TRS track and
    // item motion are returned.
    ZQR_HANDLE Animated(ZQR_HANDLE* parent, const char* name, ZQR_HANDLE item, ZQR_HANDLE* trs, ZQR_HANDLE* motion,
                        ZQR_HANDLE itemMotion) {
        ZQR_HANDLE node = AddNode(parent, name);
        zqSetHandle(&node, 0, ZQM_ITEM, &item);
        *motion = Make(ZQM_MOTION);
        *trs = Make(ZQM_TRSMOTION);
        // The track is attached while still empty. Tests fill it after this helper returns,
        // through the handle it hands back.
        zqSetHandle(motion, 0, ZQM_TRSMOTION, trs);
        // Callers pass an empty handle when the item has no motion of its own; the node's track is
        // then the only source of channels.
        if (zqIsValidHandle(&itemMotion)) zqSetHandle(motion, 0, ZQM_ITEM, &itemMotion);
        zqSetHandle(&node, 0, ZQM_MOTION, motion);
        return node;
    }
    // An empty handle marks an axis without animation, and no channel comes out for it. A
    // translation with only z set to Constant(11) gives the single channel {0x4, 11}.
    static void Xyz(ZQR_HANDLE* h, uint32_t member, ZQR_HANDLE x, ZQR_HANDLE y, ZQR_HANDLE z) {
        ZQR_HANDLE three[3] = {x, y, z};
        zqSetValueDataHandleX3(h, 0, member, three);
    }
    // Returns 1 on success and 0 when a part could not be read; the records can hold the other
    // parts even then.
    int Read(ZQR_HANDLE* scene) { return zqcReadObjects(scene, records_.get(), &options_); }
    RecordScene records_;
};

// Every member lands on its own bit, in the reading order, with owner 0; the
// node part of the road depends on how the item is aimed.
TEST_F(ReadAnimationTest, CameraAndLightRoadsReadEveryChannel) {
    SceneParts s = MakeScene("rig", "root");
    ZQR_HANDLE camera = Make(ZQM_CAMERA);
    zqSetValueSint32(&camera, 0, ZQM_TYPE, 1);  // aimed at a target: no rotation channels
    ZQR_HANDLE cameraMotion = Make(ZQM_CAMERAMOT);
    ZQR_HANDLE trs{}, motion{};
    Animated(&s.root, "cam", camera, &trs, &motion, cameraMotion);
    Xyz(&trs, ZQM_TRANSLATION, Constant(1), {}, {});
    // A marker that must not come out: 99 is missing from the expected camera channels because a
    // camera aimed at a target takes no rotation from its node.
    Xyz(&trs, ZQM_ROTATION, Constant(99), {}, {});
    // Display is turned round on the way: the key says 0, not shown, and the hide channel 0x1000
    // carries 1.
    ZQR_HANDLE display = Constant(0), userFloat = Constant(3);
    zqSetHandle(&motion, 0, ZQM_DISPLAY, &display);
    zqSetHandle(&motion, 0, ZQM_NODEUSER_FLOAT, &userFloat);
    Xyz(&cameraMotion, ZQM_TARGET, {}, Constant(4), {});
    Xyz(&cameraMotion, ZQM_UPTARGET, {}, {}, Constant(5));
    ZQR_HANDLE roll = Constant(6), nearZ = Constant(7), farZ = Constant(8);
    zqSetHandle(&cameraMotion, 0, ZQM_ROLL, &roll);
    zqSetHandle(&cameraMotion, 0, ZQM_NEARZ, &nearZ);
    zqSetHandle(&cameraMotion, 0, ZQM_FARZ, &farZ);

    ZQR_HANDLE light = Make(ZQM_LIGHT);
    zqSetValueSint32(&light, 0, ZQM_TYPE, 3);
    zqSetValueSint32(&light, 0, ZQM_VECTORTYPE, 2);  // turned by its node: rotation channels too
    ZQR_HANDLE lightMotion = Make(ZQM_LIGHTMOT);
    ZQR_HANDLE ltrs{}, lmotion{};
    Animated(&s.root, "spot", light, &ltrs, &lmotion, lightMotion);
    Xyz(&ltrs, ZQM_TRANSLATION, {}, {}, Constant(11));
    Xyz(&ltrs, ZQM_ROTATION, Constant(12), {}, {});
    // The second marker that must not come out: a light has no scale channel, so 98 is absent
    // below.
    Xyz(&ltrs, ZQM_SCALE, Constant(98), {}, {});
    ZQR_HANDLE userId = Make(ZQM_UIDKEY, 1);
    zqSetValueUint32(&userId, 0, ZQM_ID, 13);
    zqSetHandle(&lmotion, 0, ZQM_NODEUSER_UID, &userId);
    // The second component is left empty, so the expected bits go from 0x800 straight to 0x2000.
    ZQR_HANDLE colour[4] = {Constant(21), {}, Constant(23), Constant(24)};
    zqSetValueDataHandleX4(&lightMotion, 0, ZQM_COLOR, colour);
    Xyz(&lightMotion, ZQM_TARGET, Constant(25), {}, {});
    // The order matters: the values 30 to 36 are dealt out in this sequence, and the expected bits
    // double with each step from 0x8000 to 0x200000.
    const uint32_t members[] = {ZQM_INTENSITY,  ZQM_FARRANGE_START, ZQM_FARRANGE_END, ZQM_INNERANGLE,
                                ZQM_OUTERANGLE, ZQM_INNERRANGE,     ZQM_OUTERRANGE};
    for (size_t i = 0; i < std::size(members); ++i) {
        ZQR_HANDLE keys = Constant(30.0f + static_cast<float>(i));
        zqSetHandle(&lightMotion, 0, members[i], &keys);
    }

    ASSERT_EQ(Read(&s.scene), 1);
    ASSERT_EQ(records_.get()->cameras.count, 1);
    ASSERT_EQ(records_.get()->lights.count, 1);
    // The node's channels come first, then the camera's own. The order is the reader's and follows
    // neither the bits nor the order of attaching: roll comes before the up target, which was set
    // earlier.
    const std::vector<Channel> cameraChannels = {{0x1, 1},   {0x1000, 1}, {0x400, 3},     {0x200, 4},
                                                 {0x800, 6}, {0x20000, 5}, {0x80000, 7}, {0x100000, 8}};
    EXPECT_EQ(Channels(records_.get()->cameras[0].motions), cameraChannels);
    // The bit 0x800 appears twice, once for the user id 13 of the node and once for the first
    // colour component, 21. A bit alone does not identify a light channel, so the values are
    // needed too.
    const std::vector<Channel> lightChannels = {
        {0x4, 11},     {0x8, 12},      {0x800, 13},    {0x800, 21},    {0x2000, 23},    {0x4000, 24},
        {0x100, 25},   {0x8000, 30},   {0x10000, 31},  {0x20000, 32},  {0x40000, 33},   {0x80000, 34},
        {0x100000, 35}, {0x200000, 36}};
    EXPECT_EQ(Channels(records_.get()->lights[0].motions), lightChannels);
    for (const KXC_MOTION* m = records_.get()->lights[0].motions.head; m; m = m->next) EXPECT_EQ(m->owner, 0);
}

// Both nodes carry a translation key that would give a channel, so the empty lists can only come
// from the file types set to 0. The camera and the light themselves must still be there.
TEST_F(ReadAnimationTest, CameraAndLightMotionsAreReadOnlyForTheirFiles) {
    SceneParts s = MakeScene("rig", "root");
    ZQR_HANDLE camera = Make(ZQM_CAMERA), light = Make(ZQM_LIGHT);
    zqSetValueSint32(&camera, 0, ZQM_TYPE, 1);
    ZQR_HANDLE trs{}, motion{}, ltrs{}, lmotion{};
    Animated(&s.root, "cam", camera, &trs, &motion, {});
    Animated(&s.root, "lamp", light, &ltrs, &lmotion, {});
    Xyz(&trs, ZQM_TRANSLATION, Constant(1), {}, {});
    Xyz(&ltrs, ZQM_TRANSLATION, Constant(1), {}, {});
    options_.cameraFileType = 0;
    options_.lightFileType = 0;
    ASSERT_EQ(Read(&s.scene), 1);
    ASSERT_EQ(records_.get()->cameras.count, 1);
    ASSERT_EQ(records_.get()->lights.count, 1);
    EXPECT_EQ(records_.get()->cameras[0].motions.head, nullptr);
    EXPECT_EQ(records_.get()->lights[0].motions.head, nullptr);
}

// Uses the same animated texture for each combination of switches, so a case differs only in which
// channels it lets through.
class ReadTextureMotionTest : public ReadAnimationTest {
protected:
    // One material with an unanimated texture and an animated one whose U
    // crop is (0.25, 0.75) and whose V runs downwards.
    void Build() {
        s_ = MakeScene("obj", "root");
        zqSetString(&s_.scene, 0, ZQM_TOOLNAME, "MAYA");
        ZQR_HANDLE pictures = Make(ZQM_PICTURE, 2);
        zqSetString(&pictures, 0, ZQM_FILENAME, "a.tga");
        zqSetString(&pictures, 1, ZQM_FILENAME, "b.tga");
        zqSetHandle(&s_.object, 0, ZQM_PICTURE, &pictures);
        ZQR_HANDLE materials = Make(ZQM_MATERIAL, 1);
        ZQR_HANDLE textures = Make(ZQM_TEXTURE, 2);
        // Both textures start on the first picture. The second is named only by the picture change
        // keys, so it can reach the object only through the motion.
        for (int32_t i = 0; i < 2; ++i) zqSetValueSint32(&textures, i, ZQM_PICTURE, IdOf(&pictures, 0));
        // The crop is 0.5 wide, which scales the U offset of 0.4 to 0.2.
        zqSetValueFloat(&textures, 1, ZQM_UMINCROP, 0.25f);
        zqSetValueFloat(&textures, 1, ZQM_UMAXCROP, 0.75f);
        // This direction reverses the sign of the V offset, so 0.3 is expected as -0.3.
        zqSetValueSint32(&textures, 1, ZQM_UVDIRECTION, 1);
        ZQR_HANDLE animation = Make(ZQM_TEXANI);
        ZQR_HANDLE change = Make(ZQM_IDKEY, 2);
        zqSetValueFloat(&change, 1, ZQM_FRAME, 10);
        // The first key switches to the second picture and the key at frame 10 goes back to the
        // first, so the indices read are 1 and then 0.
        zqSetValueSint32(&change, 0, ZQM_ID, IdOf(&pictures, 1));
        zqSetValueSint32(&change, 1, ZQM_ID, IdOf(&pictures, 0));
        // U has a second key, but the channel list compares just the first one, 0.4.
        ZQR_HANDLE blend = Constant(0.5f), u = FloatKeys({{0, 0.4f}, {10, 0}}), v = Constant(0.3f);
        zqSetHandle(&animation, 0, ZQM_PICTURECHANGE, &change);
        zqSetHandle(&animation, 0, ZQM_BLEND, &blend);
        zqSetHandle(&animation, 0, ZQM_UOFFSET, &u);
        zqSetHandle(&animation, 0, ZQM_VOFFSET, &v);
        zqSetHandle(&textures, 1, ZQM_TEXANI, &animation);
        zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures);
        zqSetHandle(&s_.object, 0, ZQM_MATERIAL, &materials);
        ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
        zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
        zqSetHandle(&s_.object, 0, ZQM_MATERIALCLUSTER, &clusters);
        options_.outputMaterialMotion = 1;
    }
    SceneParts s_{};
};

TEST_F(ReadTextureMotionTest, ChannelsFollowTheirSwitchesAndConvertTheirValues) {
    struct Case {
        int32_t picture, blend, offsetU, offsetV;
        std::vector<Channel> channels;
    } cases[] = {
        // Picture ids become picture indices (the second picture is added by
        // the motion); offsets go through crop and direction as the
        // texture's own offsets do.
        {1, 1, 1, 1, {{0x2000, 1}, {0x4000, 0.5f}, {0x8000, 0.4f * 0.5f}, {0x10000, -0.3f}}},
        {0, 0, 0, 1, {{0x10000, -0.3f}}},
    };
    // Each case gets a fresh scene and fresh records, so neither channels nor added pictures carry
    // over from the case before.
    for (const Case& c : cases) {
        RecordScene records;
        Build();
        options_.materialMotionPicture = c.picture;
        options_.materialMotionTexBlend = c.blend;
        options_.materialMotionOffsetU = c.offsetU;
        options_.materialMotionOffsetV = c.offsetV;
        ASSERT_EQ(zqcReadObjects(&s_.scene, records.get(), &options_), 1);
        const KXC_OBJECT& o = records.get()->objects[0];
        EXPECT_EQ(Channels(o.materialMotions), c.channels);
        for (const KXC_MOTION* m = o.materialMotions.head; m; m = m->next) {
            EXPECT_EQ(m->owner, 0);
            EXPECT_EQ(m->secondOwner, 1);  // the texture's position
        }
        // Only the picture channel brings in the second picture, so the count of two holds only
        // for cases with that switch on.
        if (c.picture) {
            ASSERT_EQ(o.pictures.count, 2);
            EXPECT_STREQ(o.pictures[1].fileName.c_str(), "b.tga");
            int32_t second[3];
            // Key records of this channel are 12 bytes long, so the copy takes the second key,
            // whose picture index is its second int32. The head of the list is the picture channel
            // because 0x2000 is read first.
            std::memcpy(second, static_cast<const uint8_t*>(o.materialMotions.head->keys) + 12, 12);
            EXPECT_EQ(second[1], 0);
        }
    }
}

// The face node has a target and two shape keys, and the brow node one target. Two nodes are
// needed to show that ids run on across models and that targets stay with their own mesh.
class ReadMorphSceneTest : public ReadAnimationTest {
protected:
    void SetUp() override {
        ReadAnimationTest::SetUp();
        options_.outputMorphTargetList = 1;
        options_.outputMorphWtMotion = 1;
        options_.enableMorphIdGroup = 0;
        // Positions and UVs are the only parts switched on, so a target using both has the
        // presence 0x41, which is 0x1 for positions plus 0x40 for UVs.
        options_.morphVtxPosition = 1;
        options_.morphVtxNormal = 0;
        options_.morphVtxColor = 0;
        options_.morphVtxTangentSpace = 0;
        options_.morphVtxUV = 1;
    }
    // A triangle whose one texture crops U to (0.5, 1).
    ZQR_HANDLE Triangle(ZQR_HANDLE* vertices, ZQR_HANDLE* uvs) {
        ZQR_HANDLE model = Make(ZQM_MODEL);
        *vertices = Make(ZQM_VERTEX, 3);
        ZQR_HANDLE normals = Make(ZQM_VECTOR3, 1);
        *uvs = Make(ZQM_UV, 3);
        for (int32_t i = 0; i < 3; ++i) {
            zqSetValueFloatX3(vertices, i, ZQM_POSITION, static_cast<float>(i), 0, 0);
            // The stored u values are 0, 0.25 and 0.5, which the crop turns into 0.5, 0.625 and
            // 0.75.
            zqSetValueFloatX2(uvs, i, ZQM_VALUE, 0.25f * static_cast<float>(i), 0.5f);
        }
        zqSetHandle(&model, 0, ZQM_VERTEX, vertices);
        zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
        zqSetHandle(&model, 0, ZQM_UV, uvs);
        ZQR_HANDLE polygons = Make(ZQM_POLYGON, 1);
        // Refers to the cluster by id, so Build() must have created clusters_ before it calls this
        // function.
        zqSetValueSint32(&polygons, 0, ZQM_MATERIALCLUSTER, IdOf(&clusters_));
        ZQR_HANDLE corners = Make(ZQM_POLYVTX, 3);
        for (int32_t k = 0; k < 3; ++k) {
            // Corners name vertices, normals and UVs by id and not by index; all three corners
            // share the one normal.
            zqSetValueSint32(&corners, k, ZQM_VERTEX, IdOf(vertices, k));
            zqSetValueSint32(&corners, k, ZQM_NORMAL, IdOf(&normals));
            ZQR_HANDLE layers = Make(ZQM_UVLAYER, 1);
            zqSetValueSint32(&layers, 0, ZQM_UV, IdOf(uvs, k));
            zqSetHandle(&corners, k, ZQM_UVLAYER, &layers);
        }
        zqSetHandle(&polygons, 0, ZQM_POLYVTX, &corners);
        zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
        return model;
    }
    // `browRead`: the brow's model is a triangle too; else it has no
    // polygons and is not read.
    void Build(bool browRead = true) {
        s_ = MakeScene("obj", "root");
        ZQR_HANDLE pictures = Make(ZQM_PICTURE, 1);
        ZQR_HANDLE materials = Make(ZQM_MATERIAL, 1);
        ZQR_HANDLE textures = Make(ZQM_TEXTURE, 1);
        zqSetValueSint32(&textures, 0, ZQM_PICTURE, IdOf(&pictures));
        // Only the lower bound is set. With the upper one at 1, a value u becomes 0.5 + 0.5 * u.
        zqSetValueFloat(&textures, 0, ZQM_UMINCROP, 0.5f);
        zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures);
        zqSetHandle(&s_.object, 0, ZQM_PICTURE, &pictures);
        zqSetHandle(&s_.object, 0, ZQM_MATERIAL, &materials);
        clusters_ = Make(ZQM_MATERIALCLUSTER);
        zqSetValueSint32(&clusters_, 0, ZQM_MATERIAL, IdOf(&materials));
        zqSetHandle(&s_.object, 0, ZQM_MATERIALCLUSTER, &clusters_);

        // "face": one morph target and two shape keys.
        ZQR_HANDLE vertices{}, uvs{};
        ZQR_HANDLE model = Triangle(&vertices, &uvs);
        ZQR_HANDLE modelMotion = Make(ZQM_MODELMOT), trs{}, motion{};
        Animated(&s_.root, "face", model, &trs, &motion, modelMotion);
        ZQR_HANDLE targets = Make(ZQM_MORPHTARGET, 1);
        zqSetString(&targets, 0, ZQM_NAME, "smile");
        zqSetValueBool(&targets, 0, ZQM_USEPOSITION, 1);
        zqSetValueBool(&targets, 0, ZQM_USEUV, 1);
        ZQR_HANDLE moved = Make(ZQM_VECTOR3, 1);
        // Only the second vertex is replaced. The other two have no entry, and the target must
        // still end up with three positions.
        zqSetValueSint32(&moved, 0, ZQM_ID, IdOf(&vertices, 1));
        zqSetValueFloatX3(&moved, 0, ZQM_VALUE, 9, 1, 1);
        zqSetHandle(&targets, 0, ZQM_VERTEX, &moved);
        // The target lists the second and third UV only.
        ZQR_HANDLE targetUvs = Make(ZQM_UV, 2);
        // Entry 0 replaces the second UV with (1, 0) and entry 1 the third with (0, 1). The first
        // UV is left out on purpose of the test for unlisted ids.
        for (int32_t i = 0; i < 2; ++i) {
            zqSetValueSint32(&targetUvs, i, ZQM_ID, IdOf(&uvs, i + 1));
            zqSetValueFloatX2(&targetUvs, i, ZQM_VALUE, 1.0f - static_cast<float>(i), static_cast<float>(i));
        }
        zqSetHandle(&targets, 0, ZQM_UV, &targetUvs);
        ZQR_HANDLE weight = FloatKeys({{0, 0}, {10, 1}});
        zqSetHandle(&targets, 0, ZQM_WEIGHT, &weight);
        zqSetHandle(&modelMotion, 0, ZQM_MORPHTARGET, &targets);
        ZQR_HANDLE shapes = Make(ZQM_SHAPEKEY, 2);
        zqSetValueFloat(&shapes, 0, ZQM_FRAME, 5);
        zqSetValueFloat(&shapes, 1, ZQM_FRAME, 15);
        zqSetHandle(&modelMotion, 0, ZQM_SHAPEKEY, &shapes);

        // "brow": one more target.
        ZQR_HANDLE bv{}, buv{};
        // A model without polygons still gets its node, motion, target and weight below, so a test
        // can see what happens to these when the mesh is missing.
        ZQR_HANDLE brow = browRead ? Triangle(&bv, &buv) : Make(ZQM_MODEL);
        ZQR_HANDLE browMotion = Make(ZQM_MODELMOT), btrs{}, bmotion{};
        Animated(&s_.root, "brow", brow, &btrs, &bmotion, browMotion);
        ZQR_HANDLE browTargets = Make(ZQM_MORPHTARGET, 1);
        zqSetString(&browTargets, 0, ZQM_NAME, "lift");
        zqSetValueBool(&browTargets, 0, ZQM_USEPOSITION, 1);
        ZQR_HANDLE browWeight = FloatKeys({{0, 1}});
        zqSetHandle(&browTargets, 0, ZQM_WEIGHT, &browWeight);
        zqSetHandle(&browMotion, 0, ZQM_MORPHTARGET, &browTargets);
        // Kept because the local list is gone after Build(), while the expected message contains
        // this id.
        uv0_ = IdOf(&uvs, 0);
    }
    SceneParts s_{};
    // The material cluster that the polygons of each triangle point to; set by Build().
    ZQR_HANDLE clusters_{};
    int32_t uv0_ = 0;
};

TEST_F(ReadMorphSceneTest, ModelNodesReadTargetsShapeKeysAndWeightChannels) {
    Build();
    // Has to be set before the read, which takes the end of the last shape key's weight from it.
    records_.get()->endFrame = 40;
    ASSERT_EQ(Read(&s_.scene), 1);
    const KXC_OBJECT& o = records_.get()->objects[0];
    ASSERT_EQ(o.meshModels.count, 2);
    const KXC_MESH& mesh = o.meshModels[0].mesh;
    ASSERT_EQ(o.meshModels[1].mesh.morphTargets.count, 1);
    EXPECT_STREQ(o.meshModels[1].mesh.morphTargets[0].name.c_str(), "lift");
    // The face has used ids 0 to 2, so the brow's target is 3 although it is the first in its own
    // mesh.
    EXPECT_EQ(o.meshModels[1].mesh.morphTargets[0].id, 3u);
    ASSERT_EQ(mesh.morphTargets.count, 3);
    // Shape keys follow the targets and are named after their ids, which is why the numbering
    // starts at 0001 here: id 0 belongs to the named target.
    const char* names[] = {"smile", "shape0001", "shape0002"};
    for (int32_t t = 0; t < 3; ++t) {
        EXPECT_EQ(mesh.morphTargets[t].id, static_cast<uint32_t>(t));
        EXPECT_STREQ(mesh.morphTargets[t].name.c_str(), names[t]);
    }
    const KXC_MORPHTARGET& smile = mesh.morphTargets[0];
    EXPECT_EQ(smile.presence, 0x41u);
    ASSERT_EQ(smile.positions.count, 3);
    EXPECT_EQ(smile.positions[1].x, 9.0f);
    EXPECT_EQ(smile.positions[2].x, 2.0f);

    // The model's UVs through the crop: u = 0.5 + 0.5 u.
    ASSERT_EQ(mesh.uvs.count, 3);
    // The second UV: 0.5 + 0.5 * 0.25 = 0.625.
    EXPECT_EQ(mesh.uvs[1].u, 0.625f);
    // The target's UVs go through the same crop entry by entry; the one it
    // does not list keeps the model's and is reported.
    ASSERT_EQ(smile.uvs.count, 3);
    // The first row is the model's own (0, 0.5) after the crop. The others are the target's (1, 0)
    // and (0, 1), whose u becomes 1 and 0.5; v is not cropped.
    const float expected[3][2] = {{0.5f, 0.5f}, {1.0f, 0.0f}, {0.5f, 1.0f}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(smile.uvs[i].u, expected[i][0]) << i;
        EXPECT_EQ(smile.uvs[i].v, expected[i][1]) << i;
    }
    // Exactly one message: the UV without an entry is reported, while the two vertices without an
    // entry are not.
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0].code, 100);
    EXPECT_EQ(Rec().errors[0].text, "no uv id " + std::to_string(uv0_));

    // Weight channels: the target's, the two shape keys', then the brow's,
    // with ids running over the whole object.
    struct Weight {
        int32_t owner;
        std::string name;
    };
    // The last shape key holds its weight to the scene's end.
    ASSERT_NE(o.morphMotions.tail, nullptr);
    // The tail is the brow's weight, so the last shape key's is the one before it.
    EXPECT_EQ(o.morphMotions.tail->prev->endFrame, 40.0f);
    std::vector<Weight> weights;
    for (const KXC_MOTION* m = o.morphMotions.head; m; m = m->next) {
        EXPECT_EQ(m->channel, 1u);
        weights.push_back({m->owner, m->name.c_str()});
    }
    // Stops the test when the count is wrong, since the loop below indexes four elements.
    ASSERT_EQ(weights.size(), 4u);
    const Weight want[] = {{0, "smile"}, {1, "shape0001"}, {2, "shape0002"}, {3, "lift"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(weights[i].owner, want[i].owner) << i;
        EXPECT_EQ(weights[i].name, want[i].name) << i;
    }
}

// The failed model is reported through the result; its target has no mesh to
// go to, not the first model's, and its weight channel is still read.
TEST_F(ReadMorphSceneTest, TargetsOfAModelThatWasNotReadStayOutOfOtherMeshes) {
    Build(false);
    // Not fatal, because the point of the test is what the records hold after a read that reports
    // failure.
    EXPECT_EQ(Read(&s_.scene), 0);
    const KXC_OBJECT& o = records_.get()->objects[0];
    ASSERT_EQ(o.meshModels.count, 1);
    // If the brow's target had gone to the first mesh, this count would be 4.
    EXPECT_EQ(o.meshModels[0].mesh.morphTargets.count, 3);
    ASSERT_NE(o.morphMotions.tail, nullptr);
    EXPECT_STREQ(o.morphMotions.tail->name.c_str(), "lift");
    // The id is 3, the same as when the brow's model is read, so a missing mesh does not shift the
    // numbering.
    EXPECT_EQ(o.morphMotions.tail->owner, 3);
}

// The scene is the full one, with targets, shape keys and weights in place, so the empty results
// come from the two switches alone.
TEST_F(ReadMorphSceneTest, TargetsAreNotReadWithoutTheirOutputs) {
    Build();
    options_.outputMorphTargetList = 0;
    options_.outputMorphWtMotion = 0;
    ASSERT_EQ(Read(&s_.scene), 1);
    const KXC_OBJECT& o = records_.get()->objects[0];
    EXPECT_EQ(o.meshModels[0].mesh.morphTargets.count, 0);
    EXPECT_EQ(o.morphMotions.head, nullptr);
    // The UV left out of the target, reported in a normal read, gives no message here.
    EXPECT_TRUE(Rec().errors.empty());
}

}  // namespace
