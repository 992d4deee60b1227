/*
 * Exercises the things a node can carry (cameras, lights, bones, chain roots and the like) through
 * the public handle functions. Each test builds its own items, writes members and reads them back,
 * and the failing paths are checked by the code returned together with the report that TakeReports
 * hands over. Scene placement matters in several tests: angle conversion and the lookup of a
 * chain's node both work only once the item hangs on a node inside a scene. ID counters and the
 * angle unit are set without a handle, so tests set them before they depend on them.
 */
#include <string>
#include <vector>

#include "memory.h"
#include "test_support.h"

namespace {

// Converted angles are compared exactly, so this precise value is part of the expected result. It
// departs from pi/180 (0.01745329252) at the ninth significant digit.
constexpr double kToRadians = 0.01745329238474369;

class NodeItemsTest : public SceneTest {
protected:
    // A failed read is recorded but does not stop the test, and the caller then gets whatever is
    // in `out`, which starts zeroed.
    ZQR_HANDLE LinkOf(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
        ZQR_HANDLE out{};
        EXPECT_EQ(zqGetHandle(h, index, member, &out), 0) << zqGetMemberName(member);
        return out;
    }
    // A node of a fresh scene whose angles are stored in `unit`.
    ZQR_HANDLE NodeInScene(int32_t unit) {
        ZQR_HANDLE object, node;
        ZQR_HANDLE scene = MakeScene(&object, &node);
        // The unit is written to the scene, not to the node. The returned node reaches it only
        // through the scene that MakeScene put it in.
        EXPECT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, unit), 0);
        return node;
    }
};

// One member value: floats, a number or a text, whichever the member holds.
struct Value {
    // Write and ExpectValue pick the kind in the same order: a non-null text wins, then non-empty
    // floats, and otherwise the number counts. That is why a row such as {ZQM_TYPE, {}, 2} passes
    // empty floats to get to the 2.
    uint32_t member;
    std::vector<float> floats;
    int32_t number = 0;
    const char* text = nullptr;
};

void Write(ZQR_HANDLE* h, const Value& v) {
    int rc = -1;
    if (v.text) {
        rc = zqSetString(h, 0, v.member, v.text);
    } else if (!v.floats.empty()) {
        rc = zqSetFloatX(h, 0, v.member, v.floats.data());
    } else if (zqGetMemberValueType(h, v.member) == ZQR_VALUE_BOOL) {
        // Flags and integers share the `number` field, so the member's own value type decides
        // which setter is called.
        rc = zqSetValueBool(h, 0, v.member, v.number);
    } else {
        rc = zqSetValueSint32(h, 0, v.member, v.number);
    }
    EXPECT_EQ(rc, 0) << zqGetMemberName(v.member);
}

void ExpectValue(ZQR_HANDLE* h, const Value& v, const std::string& what) {
    if (v.text) {
        // The "#" start value makes a getter that succeeds without writing fail the comparison.
        // Texts in the tables must fit in 64 bytes with their terminator.
        char text[64] = "#";
        EXPECT_EQ(zqGetString(h, 0, v.member, text), 0);
        EXPECT_STREQ(text, v.text) << what;
    } else if (!v.floats.empty()) {
        // Four floats is the widest value that can be checked here, since `got` is read up to
        // v.floats.size(). The -9 filler exposes components that were not written.
        float got[4] = {-9, -9, -9, -9};
        EXPECT_EQ(zqGetFloatX(h, 0, v.member, got), 0);
        EXPECT_EQ(std::vector<float>(got, got + v.floats.size()), v.floats) << what << " " << zqGetMemberName(v.member);
    } else if (zqGetMemberValueType(h, v.member) == ZQR_VALUE_BOOL) {
        int32_t got = -1;
        EXPECT_EQ(zqGetValueBool(h, 0, v.member, &got), 0);
        EXPECT_EQ(got, v.number) << what << " " << zqGetMemberName(v.member);
    } else {
        EXPECT_EQ(zqGetSint32(h, 0, v.member), v.number) << what << " " << zqGetMemberName(v.member);
    }
}

TEST_F(NodeItemsTest, NodeCarriesExactlyTheEightItemTypes) {
    // One node serves all the types, so every accepted item also has to replace the one set before
    // it.
    ZQR_HANDLE node = Create(ZQM_NODE);
    for (int32_t type : {ZQM_MODEL, ZQM_INSTMDL, ZQM_BONE, ZQM_CAMERA, ZQM_LIGHT, ZQM_SICHAINRT, ZQM_SIBONE, ZQM_SIEFF}) {
        ZQR_HANDLE item = Create(type);
        ASSERT_EQ(zqSetHandle(&node, 0, ZQM_ITEM, &item), 0) << std::hex << type;
        EXPECT_EQ(zqGetSint32(&node, 0, ZQM_ITEMTYPE), type);
        EXPECT_EQ(LinkOf(&node, ZQM_ITEM).object, item.object);
    }
    // The accepting loop ends with ZQM_SIEFF, so that item is on the node now. Each refusal below
    // must leave exactly this object in place.
    ZQR_HANDLE effector = LinkOf(&node, ZQM_ITEM);
    for (int32_t type : {ZQM_SICHAIN, ZQM_CAMERAMOT, ZQM_LIGHTMOT, ZQM_MATERIAL, ZQM_MOTION}) {
        ZQR_HANDLE item = Create(type);
        EXPECT_EQ(zqSetHandle(&node, 0, ZQM_ITEM, &item), ZQR_ERR_SET_HANDLE_TYPE) << std::hex << type;
        // The expected report names the node's type and, as its last value, the type of the
        // refused item.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_NODE, 0, uint32_t(type)}}));
        EXPECT_EQ(LinkOf(&node, ZQM_ITEM).object, effector.object);
    }
}

TEST_F(NodeItemsTest, CopiesKeepIdAndValuesAndDrawNoNewId) {
    struct Case {
        int32_t type;
        std::vector<Value> values;
    } const cases[] = {
        {ZQM_CAMERA,
         {{ZQM_TYPE, {}, 2},
          {ZQM_TARGET, {1, 2, 3}},
          {ZQM_ROLL, {0.5f}},
          {ZQM_UPTARGET, {0, 1, 0}},
          {ZQM_FOVTYPE, {}, 1},
          {ZQM_ANGLE, {0.75f}},
          {ZQM_NEARZ, {0.125f}},
          {ZQM_FARZ, {1000}},
          {ZQM_IMAGEASPECT, {1.5f}}}},
        {ZQM_LIGHT,
         {{ZQM_TYPE, {}, 3},
          {ZQM_VECTORTYPE, {}, 1},
          {ZQM_DECLINE, {}, 2},
          {ZQM_COLOR, {0.5f, 0.25f, 1, 0.75f}},
          {ZQM_VECTOR, {0, -1, 0}},
          {ZQM_TARGET, {4, 5, 6}},
          {ZQM_INNERANGLE, {0.25f}},
          {ZQM_OUTERANGLE, {0.5f}},
          {ZQM_INNERRANGE, {3}},
          {ZQM_OUTERRANGE, {9}},
          {ZQM_NEARRANGE_START, {1}},
          {ZQM_NEARRANGE_END, {2}},
          {ZQM_FARRANGE_START, {7}},
          {ZQM_FARRANGE_END, {8}},
          {ZQM_INTENSITY, {2.5f}}}},
        {ZQM_INSTMDL, {{ZQM_SOURCENODENAME, {}, 0, "body__mesh"}}},
        {ZQM_SIBONE, {{ZQM_LENGTH, {4.5f}}, {ZQM_PREFERANGLE, {0.1f, 0.2f, 0.3f}}}},
        {ZQM_SICHAINRT, {{ZQM_IK, {}, 1}}},
        {ZQM_BONE, {}},
        {ZQM_SIEFF, {}},
    };
    for (const auto& c : cases) {
        // With the counter at 40, the first item draws 40 and the second 41. The copy of the
        // second must also say 41, and the third item must then get 42; a copy that drew an ID of
        // its own would push it to 43.
        zqSysSetNextID(uint32_t(c.type), 40);
        ZQR_HANDLE first = Create(c.type), second = Create(c.type);
        EXPECT_EQ(zqGetSint32(&first, 0, ZQM_ID), 40) << std::hex << c.type;
        EXPECT_EQ(zqGetSint32(&second, 0, ZQM_ID), 41) << std::hex << c.type;
        for (const auto& v : c.values) Write(&second, v);
        // Reading back only after all the writes shows that no member's write disturbs another's
        // value. For types with an empty list, just the IDs are checked.
        for (const auto& v : c.values) ExpectValue(&second, v, "written");

        ZQR_HANDLE copy{};
        ASSERT_EQ(zqCopyModule(&second, 0, &copy, 0), 0);
        ASSERT_NE(copy.object, nullptr);
        EXPECT_NE(copy.object, second.object);
        EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ID), 41) << std::hex << c.type;
        // The source goes before the copy is read, so a copy that merely pointed at the source's
        // data would not pass.
        ASSERT_EQ(zqDeleteHandle(&second), 0);
        for (const auto& v : c.values) ExpectValue(&copy, v, "copied");
        ZQR_HANDLE third = Create(c.type);
        EXPECT_EQ(zqGetSint32(&third, 0, ZQM_ID), 42) << std::hex << c.type;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(NodeItemsTest, AngleMembersConvertDistancesDoNot) {
    struct Case {
        int32_t type;
        uint32_t member;
        std::vector<float> stored;
        bool angle;
    } const cases[] = {
        {ZQM_CAMERA, ZQM_ROLL, {90}, true},
        {ZQM_CAMERA, ZQM_ANGLE, {45}, true},
        {ZQM_CAMERA, ZQM_NEARZ, {90}, false},
        {ZQM_CAMERA, ZQM_TARGET, {90, 0, 0}, false},
        {ZQM_LIGHT, ZQM_OUTERANGLE, {60}, true},
        {ZQM_LIGHT, ZQM_INNERANGLE, {30}, true},
        {ZQM_LIGHT, ZQM_OUTERRANGE, {-1}, false},
        {ZQM_LIGHT, ZQM_INNERRANGE, {90}, false},
        {ZQM_LIGHT, ZQM_INTENSITY, {90}, false},
        {ZQM_SIBONE, ZQM_PREFERANGLE, {90, 180, -45}, true},
        {ZQM_SIBONE, ZQM_LENGTH, {90}, false},
    };
    for (const auto& c : cases) {
        const char* what = zqGetMemberName(c.member);
        ZQR_HANDLE node = NodeInScene(1);
        ZQR_HANDLE item = Create(c.type);
        // The item has to be on the node before it is read, because its unit comes from the scene
        // above it.
        ASSERT_EQ(zqSetHandle(&node, 0, ZQM_ITEM, &item), 0);
        ASSERT_EQ(zqSetFloatX(&item, 0, c.member, c.stored.data()), 0);
        std::vector<float> expected = c.stored;
        // The product is formed in double and rounded to float once, and the test is for equality.
        // For example, a stored 90 is expected as float(90 * kToRadians), about 1.5707963.
        if (c.angle)
            for (float& f : expected) f = float(f * kToRadians);

        // Unit 0 asks for radians while the scene holds degrees (1), so angle members must convert
        // and plain distances must come back as stored.
        zqSysSetAngleUnit(0);
        float got[3] = {};
        ASSERT_EQ(zqGetFloatX(&item, 0, c.member, got), 0);
        EXPECT_EQ(std::vector<float>(got, got + c.stored.size()), expected) << what;
        // Read through zqGetString, the same float member yields its stored numbers even while
        // radians are requested: a roll of 90 stays 90.
        zqGetString(&item, 0, c.member, got);
        EXPECT_EQ(std::vector<float>(got, got + c.stored.size()), c.stored) << what << ": raw read";
        // Requested and stored unit now agree, so the angle members must come back unconverted as
        // well.
        zqSysSetAngleUnit(1);
        zqGetFloatX(&item, 0, c.member, got);
        EXPECT_EQ(std::vector<float>(got, got + c.stored.size()), c.stored) << what << ": the scene's unit";
        // The setting is not tied to a handle, so it is put back to -1 before the next case builds
        // its scene.
        zqSysSetAngleUnit(-1);
    }

    // A camera on no node has no scene to take the unit from.
    ZQR_HANDLE loose = Create(ZQM_CAMERA);
    zqSetValueFloat(&loose, 0, ZQM_ROLL, 90);
    zqSysSetAngleUnit(0);
    float roll = 0;
    zqGetValueFloat(&loose, 0, ZQM_ROLL, &roll);
    EXPECT_EQ(roll, 90.0f);
}

TEST_F(NodeItemsTest, ChainRootTakesOnlyChainLists) {
    ZQR_HANDLE root = Create(ZQM_SICHAINRT);
    ZQR_HANDLE chain = Create(ZQM_SICHAIN, 3);
    ZQR_HANDLE bone = Create(ZQM_SIBONE);
    ASSERT_EQ(zqSetHandle(&root, 0, ZQM_SICHAIN, &chain), 0);
    EXPECT_EQ(zqSetHandle(&root, 0, ZQM_SICHAIN, &bone), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_SICHAINRT, 0, ZQM_SIBONE}}));
    EXPECT_EQ(LinkOf(&root, ZQM_SICHAIN).object, chain.object);
    int32_t count = -1;
    // Read as an integer, the link answers with the number of elements in the linked list, here
    // the 3 given to Create.
    EXPECT_EQ(zqGetValueSint32(&root, 0, ZQM_SICHAIN, &count), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(zqSetValueBool(&root, 0, ZQM_IK, 1), 0);
    int32_t ik = -1;
    zqGetValueBool(&root, 0, ZQM_IK, &ik);
    EXPECT_EQ(ik, 1);
}

TEST_F(NodeItemsTest, ChainElementsFindTheirNodeByIdInTheObject) {
    // Node IDs follow creation order, so the nodes must be made in the sequence below to get 20,
    // 21 and 22.
    zqSysSetNextID(ZQM_NODE, 20);
    ZQR_HANDLE object, root;
    MakeScene(&object, &root);  // ID 20
    ZQR_HANDLE second = Create(ZQM_NODE), third = Create(ZQM_NODE);  // 21, 22
    ASSERT_EQ(zqSetHandle(&root, 0, ZQM_CHILD, &second), 0);
    ASSERT_EQ(zqSetHandle(&second, 0, ZQM_CHILD, &third), 0);
    ZQR_HANDLE chainRoot = Create(ZQM_SICHAINRT);
    ZQR_HANDLE chain = Create(ZQM_SICHAIN, 2);
    ASSERT_EQ(zqSetHandle(&chainRoot, 0, ZQM_SICHAIN, &chain), 0);

    // ZQM_NODE has two faces on a chain element: the integer setter stores an ID, and the handle
    // getter looks up the node with that ID at the time of the call.
    ASSERT_EQ(zqSetValueSint32(&chain, 0, ZQM_NODE, 22), 0);
    ASSERT_EQ(zqSetValueSint32(&chain, 1, ZQM_NODE, 99), 0);
    // Preloading `found` with a non-null handle proves that the getter really wrote the empty
    // result. The call still returns 0 when nothing is found.
    ZQR_HANDLE found = chain;
    ASSERT_EQ(zqGetHandle(&chain, 0, ZQM_NODE, &found), 0);
    EXPECT_EQ(found.object, nullptr) << "the chain root hangs under no node yet";

    // Hanging the chain root on `second` gives the search an object to work in. It then finds ID
    // 22 on `third`, a different node from the one that carries the chain root.
    ASSERT_EQ(zqSetHandle(&second, 0, ZQM_ITEM, &chainRoot), 0);
    ASSERT_EQ(zqGetHandle(&chain, 0, ZQM_NODE, &found), 0);
    EXPECT_EQ(found.object, third.object);
    EXPECT_EQ(zqGetSint32(&chain, 0, ZQM_NODE), 22);
    found = chain;
    ASSERT_EQ(zqGetHandle(&chain, 1, ZQM_NODE, &found), 0);
    EXPECT_EQ(found.object, nullptr) << "no node has ID 99";

    // The ID is a plain number: renumbering the node leaves it behind.
    ASSERT_EQ(zqSetValueSint32(&third, 0, ZQM_ID, 30), 0);
    EXPECT_EQ(zqGetSint32(&chain, 0, ZQM_NODE), 22);
    zqGetHandle(&chain, 0, ZQM_NODE, &found);
    EXPECT_EQ(found.object, nullptr);
    // ID 20 belongs to the top node, above the node carrying the chain root, so the search is not
    // limited to what lies below it.
    zqSetValueSint32(&chain, 1, ZQM_NODE, 20);
    zqGetHandle(&chain, 1, ZQM_NODE, &found);
    EXPECT_EQ(found.object, root.object);
    EXPECT_TRUE(TakeReports().empty());

    EXPECT_EQ(zqSetHandle(&chain, 0, ZQM_NODE, &root), ZQR_ERR_HANDLE_TYPE) << "only the ID can be written";
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{5, ZQM_SICHAIN, 0, ZQM_NODE}}));
}

TEST_F(NodeItemsTest, ChainRootCopyOwnsItsOwnChain) {
    // Both baselines are taken before anything is created, so the later checks compare differences
    // and do not depend on what was alive earlier.
    const uint32_t empty = zqMemCount(nullptr);
    const uint32_t emptyObjects = ZQR_CORE::LiveObjects();
    ZQR_HANDLE root = Create(ZQM_SICHAINRT);
    ZQR_HANDLE chain = Create(ZQM_SICHAIN, 3);
    for (int32_t i = 0; i < 3; ++i) zqSetValueSint32(&chain, i, ZQM_NODE, 5 + i);
    zqSetHandle(&root, 0, ZQM_SICHAIN, &chain);
    zqSetValueBool(&root, 0, ZQM_IK, 0);
    const uint32_t built = ZQR_CORE::LiveObjects();

    ZQR_HANDLE copy{};
    ASSERT_EQ(zqCopyModule(&root, 0, &copy, 0), 0);
    const uint32_t copied = ZQR_CORE::LiveObjects();
    ZQR_HANDLE copyChain = LinkOf(&copy, ZQM_SICHAIN);
    ASSERT_NE(copyChain.object, nullptr);
    EXPECT_NE(copyChain.object, chain.object);
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ID), zqGetSint32(&root, 0, ZQM_ID));
    int32_t ik = -1;
    zqGetValueBool(&copy, 0, ZQM_IK, &ik);
    EXPECT_EQ(ik, 0);

    ASSERT_EQ(zqDeleteHandle(&root), 0);
    // built - emptyObjects is what the root and its chain added together. If each were one object,
    // the copy would bring the total to baseline + 4, and deleting the root must leave baseline +
    // 2.
    EXPECT_EQ(ZQR_CORE::LiveObjects(), copied - (built - emptyObjects)) << "the chain died with its root";
    // `copyChain` was fetched before the root was deleted and must still hold 5, 6 and 7, so the
    // copy's list is separate storage.
    ASSERT_EQ(zqGetHandleDataCount(&copyChain), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(zqGetSint32(&copyChain, i, ZQM_NODE), 5 + i);
    // Deleting the copy takes its chain along, so `copyChain` must not be used after this. The
    // memory count returning to its start shows that neither chain needs a delete of its own.
    ASSERT_EQ(zqDeleteHandle(&copy), 0);
    EXPECT_EQ(zqMemCount(nullptr), empty);
}

}  // namespace
