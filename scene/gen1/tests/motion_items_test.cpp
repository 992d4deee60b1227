/*
 * Tests motion data: the links from motions to their key lists, unit conversion of rotation keys,
 * frame ranges, deep copies and deletion. The fixture's helpers build key lists and attach them
 * bottom-up to tracks, motions and nodes, and the tests then read results through the public
 * accessors, often from far above, such as an object's frame count. Reports gather in the fixture
 * until TakeReports drains them. The system angle unit and the next ID are global, so the tests
 * that depend on them set them first.
 */
#include <functional>
#include <string>
#include <vector>

#include "memory.h"
#include "test_support.h"

namespace {

// Both factors are pi / 180 and 180 / pi rounded to float precision but held as double. Expected
// values are multiplied in double and narrowed once, so the exact comparisons below depend on
// these digits.
constexpr double kToRadians = 0.01745329238474369;
constexpr double kToDegrees = 57.295780181884766;

// Helpers that return a value check with EXPECT, because ASSERT can return only from a void
// function. A failed ASSERT in Link or Link3 leaves the helper but not the calling test.
class MotionItemsTest : public SceneTest {
public:
    // Public so that the case tables can build through them.
    using SceneTest::Create;
    // A key list of `type` with one key per frame, in the order given.
    ZQR_HANDLE Keys(int32_t type, std::initializer_list<float> frames) {
        ZQR_HANDLE keys = Create(type, int32_t(frames.size()));
        int32_t i = 0;
        // Frames go to consecutive elements: {0, 12, 30} sets keys 0, 1 and 2.
        for (float f : frames) EXPECT_EQ(zqSetValueFloat(&keys, i++, ZQM_FRAME, f), 0);
        return keys;
    }
    // Reading a link as a signed integer yields the length of the linked list. The index picks the
    // element of the owning list, not of the linked one.
    static int32_t Count(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
        int32_t n = -1;
        EXPECT_EQ(zqGetValueSint32(h, index, member, &n), 0) << zqGetMemberName(member);
        return n;
    }
    ZQR_HANDLE LinkOf(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
        // Starts empty, so a failed read looks like no link.
        ZQR_HANDLE out{};
        EXPECT_EQ(zqGetHandle(h, index, member, &out), 0) << zqGetMemberName(member);
        return out;
    }
    void Link(ZQR_HANDLE* owner, uint32_t member, ZQR_HANDLE list, int32_t index = 0) {
        ASSERT_EQ(zqSetHandle(owner, index, member, &list), 0) << zqGetMemberName(member);
    }
    // x, y, z links of a three-link member, `{}` for none.
    void Link3(ZQR_HANDLE* owner, uint32_t member, ZQR_HANDLE x, ZQR_HANDLE y, ZQR_HANDLE z) {
        ZQR_HANDLE three[3] = {x, y, z};
        ASSERT_EQ(zqSetValueDataHandleX3(owner, 0, member, three), 0) << zqGetMemberName(member);
    }
    // A motion on a node of a scene whose angles are stored in `unit`.
    ZQR_HANDLE MotionInScene(int32_t unit, ZQR_HANDLE* sceneOut = nullptr) {
        ZQR_HANDLE object, node;
        ZQR_HANDLE scene = MakeScene(&object, &node);
        // The unit sits on the scene. Keys below the motion can be converted because the motion
        // hangs on one of this scene's nodes.
        EXPECT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, unit), 0);
        ZQR_HANDLE motion = Create(ZQM_MOTION);
        Link(&node, ZQM_MOTION, motion);
        if (sceneOut) *sceneOut = scene;
        return motion;
    }
};

// Each row is tried in full: link every accepted type, offer a refused one, try to write the type
// member, then clear the link. Where a type member exists it reports the type of the linked list
// and follows the link, so it cannot be set by itself.
TEST_F(MotionItemsTest, LinksTakeOnlyTheirTypesAndTypeMembersNameThem) {
    // The typeMember is 0 where a link takes a single type and has nothing to report. Rows with
    // counted false skip the length check, since those links are not tested as lists.
    struct Case {
        int32_t owner;
        uint32_t member;
        uint32_t typeMember;  // 0: none
        std::vector<int32_t> accepted;
        int32_t refused;
        bool counted;
    } const cases[] = {
        {ZQM_MOTION, ZQM_TRSMOTION, 0, {ZQM_TRSMOTION}, ZQM_TRSMOTIONLAYER, true},
        {ZQM_MOTION, ZQM_NODEUSER_FLOAT, ZQM_NODEUSER_FLOATTYPE, {ZQM_FLOATKEY, ZQM_TFLOATKEY}, ZQM_UIDKEY, true},
        {ZQM_MOTION, ZQM_NODEUSER_UID, ZQM_NODEUSER_UIDTYPE, {ZQM_UIDKEY, ZQM_TUIDKEY}, ZQM_FLOATKEY, true},
        {ZQM_MOTION, ZQM_DISPLAY, ZQM_DISPLAYTYPE, {ZQM_FLOATKEY, ZQM_TFLOATKEY}, ZQM_QUATERNIONKEY, true},
        {ZQM_MOTION, ZQM_ITEM, ZQM_ITEMTYPE, {ZQM_MODELMOT, ZQM_CAMERAMOT, ZQM_LIGHTMOT}, ZQM_CAMERA, false},
        {ZQM_TRSMOTION, ZQM_QUATERNION, 0, {ZQM_QUATERNIONKEY}, ZQM_FLOATKEY, true},
        {ZQM_TRSMOTIONLAYER, ZQM_WEIGHT, ZQM_WEIGHTTYPE, {ZQM_FLOATKEY, ZQM_TFLOATKEY}, ZQM_IDKEY, true},
        {ZQM_MODELMOT, ZQM_SHAPEKEY, 0, {ZQM_SHAPEKEY}, ZQM_MORPHTARGET, true},
        {ZQM_MODELMOT, ZQM_MORPHTARGET, 0, {ZQM_MORPHTARGET}, ZQM_SHAPEKEY, true},
        {ZQM_SHAPEKEY, ZQM_VERTEX, 0, {ZQM_VECTOR3}, ZQM_VERTEX, true},
        {ZQM_SHAPEKEY, ZQM_NORMAL, 0, {ZQM_VECTOR3}, ZQM_VECTOR4, true},
        {ZQM_SHAPEKEY, ZQM_DIFFUSE, 0, {ZQM_VECTOR4}, ZQM_VECTOR3, true},
        {ZQM_SHAPEKEY, ZQM_UV, 0, {ZQM_UV}, ZQM_UVLAYER, true},
        {ZQM_SHAPEKEY, ZQM_TANGENTSPACE, 0, {ZQM_TANGENTSPACE}, ZQM_TANGENTSPACELAYER, true},
        {ZQM_MORPHTARGET, ZQM_VERTEX, 0, {ZQM_VECTOR3}, ZQM_VERTEX, true},
        {ZQM_MORPHTARGET, ZQM_SPECULAR, 0, {ZQM_VECTOR4}, ZQM_VECTOR3, true},
        {ZQM_MORPHTARGET, ZQM_WEIGHT, ZQM_WEIGHTTYPE, {ZQM_FLOATKEY, ZQM_TFLOATKEY}, ZQM_UIDKEY, true},
        {ZQM_NODE, ZQM_MOTION, 0, {ZQM_MOTION}, ZQM_MODELMOT, false},
    };
    for (const auto& c : cases) {
        const std::string what = zqGetMemberName(c.member);
        ZQR_HANDLE owner = Create(c.owner);
        ZQR_HANDLE wrong = Create(c.refused, 2);
        for (int32_t type : c.accepted) {
            // With two accepted types, the second pass replaces the list linked by the first, so
            // the type member must change with it.
            ZQR_HANDLE list = Create(type, 2);
            ASSERT_EQ(zqSetHandle(&owner, 0, c.member, &list), 0) << what << " " << std::hex << type;
            EXPECT_EQ(LinkOf(&owner, c.member).object, list.object) << what;
            if (c.typeMember) {
                EXPECT_EQ(zqGetSint32(&owner, 0, c.typeMember), type) << what;
            }
            if (c.counted) {
                EXPECT_EQ(Count(&owner, c.member), 2) << what << ": a count of the list";
            }

            // The owner already has a valid link at this point, which shows that a refusal neither
            // clears nor replaces it.
            EXPECT_EQ(zqSetHandle(&owner, 0, c.member, &wrong), ZQR_ERR_SET_HANDLE_TYPE) << what;
            EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, c.owner, 0, uint32_t(c.refused)}})) << what;
            EXPECT_EQ(LinkOf(&owner, c.member).object, list.object) << what << ": the refusal changes nothing";
        }
        if (c.typeMember) {
            int32_t value[4] = {};
            // The two setters refuse differently: the signed setter finds a read-only member (13),
            // while the generic one does not accept the member at all (12).
            EXPECT_EQ(zqSetValueSint32(&owner, 0, c.typeMember, ZQM_FLOATKEY), ZQR_ERR_MEMBER_READONLY) << what;
            EXPECT_EQ(zqSetValue(&owner, 0, c.typeMember, value), ZQR_ERR_MEMBER_TYPE) << what;
            EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{13, c.owner, 0, c.typeMember},
                                                               {12, c.owner, 0, c.typeMember}}))
                << what;
        }
        // Clearing the link also brings the type member back to 0.
        ZQR_HANDLE none{};
        ASSERT_EQ(zqSetHandle(&owner, 0, c.member, &none), 0) << what;
        EXPECT_EQ(LinkOf(&owner, c.member).object, nullptr) << what;
        if (c.typeMember) {
            EXPECT_EQ(zqGetSint32(&owner, 0, c.typeMember), 0) << what;
        }
    }
}

// A three-link set is not all or nothing. Components are handled one by one: accepted ones are
// stored, refused ones keep their old link, and the call returns an error if one was refused.
TEST_F(MotionItemsTest, ThreeLinkSetsKeepTheComponentsTheyAccept) {
    const struct {
        uint32_t member, typeMember;
    } cases[] = {{ZQM_TRANSLATION, ZQM_TRANSLATIONTYPE}, {ZQM_ROTATION, ZQM_ROTATIONTYPE}, {ZQM_SCALE, ZQM_SCALETYPE}};
    for (const auto& c : cases) {
        const char* what = zqGetMemberName(c.member);
        ZQR_HANDLE trs = Create(ZQM_TRSMOTION);
        // Lengths 1, 2 and 3 differ so that swapped components would show in the counts.
        ZQR_HANDLE x = Create(ZQM_FLOATKEY, 1), y = Create(ZQM_FLOATKEY, 2), z = Create(ZQM_FLOATKEY, 3);
        Link3(&trs, c.member, x, y, z);
        int32_t n[3] = {};
        ASSERT_EQ(zqGetValueSint32X3(&trs, 0, c.member, &n[0], &n[1], &n[2]), 0) << what;
        EXPECT_EQ(std::vector<int32_t>(n, n + 3), (std::vector<int32_t>{1, 2, 3})) << what;

        // X typical floats, Y UID keys (refused), Z empty.
        ZQR_HANDLE newX = Create(ZQM_TFLOATKEY, 4), uid = Create(ZQM_UIDKEY);
        ZQR_HANDLE three[3] = {newX, uid, ZQR_HANDLE{}};
        // The call fails because of Y, yet X and Z have taken effect.
        EXPECT_EQ(zqSetHandleX(&trs, 0, c.member, three), ZQR_ERR_SET_HANDLE_TYPE) << what;
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_TRSMOTION, 0, ZQM_UIDKEY}})) << what;
        ZQR_HANDLE linked[3];
        ASSERT_EQ(zqGetValueDataHandleX3(&trs, 0, c.member, linked), 0) << what;
        EXPECT_EQ(linked[0].object, newX.object) << what;
        EXPECT_EQ(linked[1].object, y.object) << what << ": the refused component keeps its link";
        EXPECT_EQ(linked[2].object, nullptr) << what << ": an empty handle clears";
        int32_t t[3] = {-1, -1, -1};
        ASSERT_EQ(zqGetValueSint32X3(&trs, 0, c.typeMember, &t[0], &t[1], &t[2]), 0) << what;
        EXPECT_EQ(std::vector<int32_t>(t, t + 3), (std::vector<int32_t>{ZQM_TFLOATKEY, ZQM_FLOATKEY, 0})) << what;
        // The types can be read in two ways, through the type member and from the linked handles,
        // and both must agree after a partly refused set.
        zqGetHandleTypeX3(&trs, 0, c.member, &t[0], &t[1], &t[2]);
        EXPECT_EQ(std::vector<int32_t>(t, t + 3), (std::vector<int32_t>{ZQM_TFLOATKEY, ZQM_FLOATKEY, 0})) << what;
        zqGetSint32X(&trs, 0, c.member, n);
        // X has the new list of 4, Y still its old 2, and Z none.
        EXPECT_EQ(std::vector<int32_t>(n, n + 3), (std::vector<int32_t>{4, 2, 0})) << what;

        // Two refused components: one report each, in component order.
        ZQR_HANDLE quat = Create(ZQM_QUATERNIONKEY), z2 = Create(ZQM_FLOATKEY);
        ZQR_HANDLE mixed[3] = {uid, quat, z2};
        EXPECT_EQ(zqSetValueDataHandleX3(&trs, 0, c.member, mixed), ZQR_ERR_SET_HANDLE_TYPE) << what;
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_TRSMOTION, 0, ZQM_UIDKEY},
                                                           {10, ZQM_TRSMOTION, 0, ZQM_QUATERNIONKEY}}))
            << what;
        zqGetValueDataHandleX3(&trs, 0, c.member, linked);
        // Z comes after two refusals and is still stored, so the loop over components does not
        // stop at the first error.
        EXPECT_EQ(linked[2].object, z2.object) << what;

        int32_t written[3] = {0, 0, 0};
        // Counts and types are both derived from the links. Writing the counts fails as read-only,
        // writing the types with the three-value setter as a type mismatch.
        EXPECT_EQ(zqSetSint32X(&trs, 0, c.member, written), ZQR_ERR_MEMBER_READONLY) << what;
        EXPECT_EQ(zqSetSint32X(&trs, 0, c.typeMember, written), ZQR_ERR_HANDLE_TYPE) << what;
        EXPECT_EQ(TakeReports().size(), 2u) << what;
    }

    ZQR_HANDLE trs = Create(ZQM_TRSMOTION);
    // With only Y linked, X and Z must read as 0 and not take over their neighbour's type.
    Link3(&trs, ZQM_TRANSLATION, {}, Create(ZQM_TFLOATKEY), {});
    int32_t t[3] = {-1, -1, -1};
    zqGetSint32X(&trs, 0, ZQM_TRANSLATIONTYPE, t);
    EXPECT_EQ(std::vector<int32_t>(t, t + 3), (std::vector<int32_t>{0, ZQM_TFLOATKEY, 0}));
}

// Whether a key is an angle depends on where its list is linked, not on the key itself: the same
// float keys are converted under a rotation link and left alone under translation, scale or user
// data. The source unit comes from the scene above, here 1 for degrees.
TEST_F(MotionItemsTest, RotationKeysConvertToTheRequestedUnitTranslationKeysDoNot) {
    ZQR_HANDLE scene;
    ZQR_HANDLE motion = MotionInScene(1, &scene);
    ZQR_HANDLE trs = Create(ZQM_TRSMOTION, 2);
    Link(&motion, ZQM_TRSMOTION, trs);
    // The rotation lists cover plain and typical float keys, and rx has two keys so that an index
    // past the first is checked as well.
    ZQR_HANDLE rx = Keys(ZQM_FLOATKEY, {0, 10}), ry = Keys(ZQM_TFLOATKEY, {0}), tx = Keys(ZQM_FLOATKEY, {0});
    ZQR_HANDLE sx = Keys(ZQM_FLOATKEY, {0}), user = Keys(ZQM_FLOATKEY, {0});
    ZQR_HANDLE other = Keys(ZQM_FLOATKEY, {0});
    zqSetValueFloat(&rx, 0, ZQM_KEY, 90);
    zqSetValueFloat(&rx, 1, ZQM_KEY, 180);
    zqSetValueFloat(&ry, 0, ZQM_KEY, 45);
    // The same value everywhere means a wrong conversion, or a missing one in the case of other,
    // stands out.
    for (ZQR_HANDLE* h : {&tx, &sx, &user, &other}) zqSetValueFloat(h, 0, ZQM_KEY, 90);
    Link3(&trs, ZQM_ROTATION, rx, ry, {});
    Link3(&trs, ZQM_TRANSLATION, tx, {}, {});
    Link3(&trs, ZQM_SCALE, sx, {}, {});
    Link(&motion, ZQM_NODEUSER_FLOAT, user);
    // The second TRS element's rotation keys are angles too.
    ZQR_HANDLE three[3] = {other, {}, {}};
    ASSERT_EQ(zqSetValueDataHandleX3(&trs, 1, ZQM_ROTATION, three), 0);

    // The -1 start value matches none of the expected results, so an unwritten output fails the
    // comparison.
    auto read = [](ZQR_HANDLE* h, int32_t index) {
        float v = -1;
        EXPECT_EQ(zqGetValueFloat(h, index, ZQM_KEY, &v), 0);
        return v;
    };
    auto radians = [](double v) { return float(v * kToRadians); };

    zqSysSetAngleUnit(0);
    EXPECT_EQ(read(&rx, 0), radians(90));
    // A literal backs up the computed value, so an error shared by the factor and the code would
    // not pass unseen.
    EXPECT_EQ(read(&rx, 0), 1.5707964f);
    EXPECT_EQ(read(&rx, 1), radians(180)) << "any key read through the linked element";
    EXPECT_EQ(read(&ry, 0), radians(45)) << "typical keys as well";
    EXPECT_EQ(read(&other, 0), radians(90));
    EXPECT_EQ(read(&tx, 0), 90.0f);
    EXPECT_EQ(read(&sx, 0), 90.0f);
    EXPECT_EQ(read(&user, 0), 90.0f);
    float frame = -1;
    zqGetValueFloat(&rx, 1, ZQM_FRAME, &frame);
    EXPECT_EQ(frame, 10.0f) << "frames are not angles";
    float raw = -1;
    zqGetString(&rx, 0, ZQM_KEY, &raw);
    EXPECT_EQ(raw, 90.0f) << "raw reads are never converted";

    zqSysSetAngleUnit(1);
    EXPECT_EQ(read(&rx, 0), 90.0f) << "the scene's own unit";
    // With -1 requested, the value comes back as stored.
    zqSysSetAngleUnit(-1);
    EXPECT_EQ(read(&rx, 0), 90.0f);

    // The reverse direction: the scene now counts in radians and degrees are requested, so the
    // other factor applies. The key is written anew in the scene's unit.
    zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 0);
    zqSetValueFloat(&rx, 0, ZQM_KEY, 1.5707964f);
    zqSysSetAngleUnit(1);
    EXPECT_EQ(read(&rx, 0), float(double(1.5707964f) * kToDegrees));

    // Keys of a motion that belongs to no scene have no unit to convert from.
    ZQR_HANDLE loose = Create(ZQM_TRSMOTION);
    // Radians are requested while the track belongs to no motion. Treating the 2 as degrees would
    // give about 0.035.
    ZQR_HANDLE lx = Keys(ZQM_FLOATKEY, {0});
    zqSetValueFloat(&lx, 0, ZQM_KEY, 2);
    Link3(&loose, ZQM_ROTATION, lx, {}, {});
    zqSysSetAngleUnit(0);
    EXPECT_EQ(read(&lx, 0), 2.0f);
}

// The object's frame count is the distance from the earliest start to the latest end over its
// nodes' motions, not the longest single motion.
TEST_F(MotionItemsTest, ObjectFrameCountSpansItsNodesMotions) {
    ZQR_HANDLE object, nodes;
    MakeScene(&object, &nodes, 1);
    ZQR_HANDLE second = Create(ZQM_NODE), third = Create(ZQM_NODE);
    // The nodes form a sibling chain, nodes to second to third, and the object reaches the later
    // ones through it.
    zqSetHandle(&nodes, 0, ZQM_SIBLING, &second);
    zqSetHandle(&second, 0, ZQM_SIBLING, &third);

    ZQR_HANDLE m1 = Create(ZQM_MOTION), t1 = Create(ZQM_TRSMOTION);
    Link(&m1, ZQM_TRSMOTION, t1);
    Link3(&t1, ZQM_ROTATION, Keys(ZQM_FLOATKEY, {0, 12, 30}), {}, {});
    ZQR_HANDLE m3 = Create(ZQM_MOTION), t3 = Create(ZQM_TRSMOTION);
    Link(&m3, ZQM_TRSMOTION, t3);
    // The keys sit on Y alone, so the range has to look past the empty X link.
    Link3(&t3, ZQM_TRANSLATION, {}, Keys(ZQM_TFLOATKEY, {10, 45.5f}), {});

    int32_t frames = -1;
    Link(&nodes, ZQM_MOTION, m1);
    zqGetValueSint32(&object, 0, ZQM_FRAME, &frames);
    // One motion from 0 to 30 gives 30.
    EXPECT_EQ(frames, 30);
    Link(&third, ZQM_MOTION, m3);  // the middle node has no motion
    frames = -1;
    EXPECT_EQ(zqGetValueSint32(&object, 0, ZQM_FRAME, &frames), 0);
    // The ranges 0 to 30 and 10 to 45.5 join into 0 to 45.5, which is cut to 45. A walk that
    // stopped at the middle node would still give 30.
    EXPECT_EQ(frames, 45);
    frames = -1;
    // The generic count call must give the same answer as the signed read.
    EXPECT_EQ(zqGetValueCount(&object, 0, ZQM_FRAME, &frames), 0);
    EXPECT_EQ(frames, 45);
}

// Each case fills one node's motion; the object's frame count shows the range.
TEST_F(MotionItemsTest, MotionFrameRangeCoversItsListsFirstTrackAndItemMotion) {
    using Build = std::function<void(MotionItemsTest&, ZQR_HANDLE*)>;
    // A list contributes its first and last key as they stand. {20, 0, 30} therefore spans 20 to
    // 30 and gives 10, where a search for the smallest frame would give 30. From -10 to 5.9 is
    // 15.9, cut to 15.
    const struct Case {
        const char* what;
        Build build;
        int32_t frames;
    } cases[] = {
        {"no key lists", [](MotionItemsTest&, ZQR_HANDLE*) {}, 0},
        {"rotation and display",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE trs = t.Create(ZQM_TRSMOTION);
             t.Link(m, ZQM_TRSMOTION, trs);
             t.Link3(&trs, ZQM_ROTATION, t.Keys(ZQM_FLOATKEY, {0, 30}), {}, {});
             // Rotation spans 0 to 30 and display 10 to 50, together 0 to 50.
             t.Link(m, ZQM_DISPLAY, t.Keys(ZQM_TFLOATKEY, {10, 50}));
         },
         50},
        {"first and last key in list order, not sorted",
         [](MotionItemsTest& t, ZQR_HANDLE* m) { t.Link(m, ZQM_NODEUSER_FLOAT, t.Keys(ZQM_FLOATKEY, {20, 0, 30})); }, 10},
        {"negative frames, truncated",
         [](MotionItemsTest& t, ZQR_HANDLE* m) { t.Link(m, ZQM_NODEUSER_FLOAT, t.Keys(ZQM_FLOATKEY, {-10, 5.9f})); }, 15},
        {"user UID keys", [](MotionItemsTest& t, ZQR_HANDLE* m) { t.Link(m, ZQM_NODEUSER_UID, t.Keys(ZQM_TUIDKEY, {1, 7})); },
         6},
        {"quaternion and scale keys",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE trs = t.Create(ZQM_TRSMOTION);
             t.Link(m, ZQM_TRSMOTION, trs);
             // Quaternion keys start at 3 and the Z scale keys end at 12, so both lists are needed
             // to get 9.
             t.Link(&trs, ZQM_QUATERNION, t.Keys(ZQM_QUATERNIONKEY, {3, 10}));
             t.Link3(&trs, ZQM_SCALE, {}, {}, t.Keys(ZQM_FLOATKEY, {5, 12}));
         },
         9},
        {"only the first TRS element",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE trs = t.Create(ZQM_TRSMOTION, 2);
             t.Link(m, ZQM_TRSMOTION, trs);
             ZQR_HANDLE z[3] = {{}, {}, t.Keys(ZQM_FLOATKEY, {10, 20})};
             // This list goes to the second track element. If it counted, the range would be 0 to
             // 100 instead of 10 to 20.
             ZQR_HANDLE x[3] = {t.Keys(ZQM_FLOATKEY, {0, 100}), {}, {}};
             zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, z);
             zqSetValueDataHandleX3(&trs, 1, ZQM_TRANSLATION, x);
         },
         10},
        {"camera motion far keys",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE cm = t.Create(ZQM_CAMERAMOT);
             // Keys on the camera motion alone must give a range, here 20 - 5 = 15.
             t.Link(&cm, ZQM_FARZ, t.Keys(ZQM_FLOATKEY, {5, 20}));
             t.Link(m, ZQM_ITEM, cm);
         },
         15},
        {"light motion widens the display range",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE lm = t.Create(ZQM_LIGHTMOT);
             t.Link(&lm, ZQM_INTENSITY, t.Keys(ZQM_FLOATKEY, {2, 9}));
             t.Link(m, ZQM_ITEM, lm);
             // The start comes from display (0) and the end from the light motion (9), so neither
             // list alone gives the result.
             t.Link(m, ZQM_DISPLAY, t.Keys(ZQM_FLOATKEY, {0, 4}));
         },
         9},
        {"an item motion without keys adds nothing",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             // An empty item motion must not bring in a start at frame 0, which would turn the
             // range 2 to 5 into 0 to 5 and the result into 5.
             t.Link(m, ZQM_ITEM, t.Create(ZQM_CAMERAMOT));
             t.Link(m, ZQM_DISPLAY, t.Keys(ZQM_FLOATKEY, {2, 5}));
         },
         3},
        {"shape keys and every morph target's weights",
         [](MotionItemsTest& t, ZQR_HANDLE* m) {
             ZQR_HANDLE mm = t.Create(ZQM_MODELMOT);
             ZQR_HANDLE targets = t.Create(ZQM_MORPHTARGET, 2);
             t.Link(&mm, ZQM_SHAPEKEY, t.Keys(ZQM_SHAPEKEY, {3, 8}));
             // The first target supplies the start 1 and the second the end 12, giving 11. Leaving
             // out the first would give 3 to 12, and leaving out the second 1 to 8.
             t.Link(&targets, ZQM_WEIGHT, t.Keys(ZQM_FLOATKEY, {1, 4}), 0);
             t.Link(&targets, ZQM_WEIGHT, t.Keys(ZQM_TFLOATKEY, {6, 12}), 1);
             t.Link(&mm, ZQM_MORPHTARGET, targets);
             t.Link(m, ZQM_ITEM, mm);
         },
         11},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE object, node;
        // A new scene for each case keeps the previous case's motion out of the count.
        MakeScene(&object, &node);
        ZQR_HANDLE motion = Create(ZQM_MOTION);
        Link(&node, ZQM_MOTION, motion);
        // The motion is already linked to its node when it gets its lists, so the count has to
        // reflect links made afterwards.
        c.build(*this, &motion);
        int32_t frames = -1;
        EXPECT_EQ(zqGetValueSint32(&object, 0, ZQM_FRAME, &frames), 0) << c.what;
        EXPECT_EQ(frames, c.frames) << c.what;
    }
    EXPECT_TRUE(TakeReports().empty());
}

// The source is filled with recognisable values at several depths, copied, checked and then
// deleted, after which the copy is read again. A link shared between the two would show as equal
// object pointers, or as missing data once the source is gone.
TEST_F(MotionItemsTest, MotionCopyIsDeepKeepsIdsAndDiesWithEverythingBelow) {
    // Both baselines are taken before anything is created, and they measure different things:
    // tracked memory blocks in the default context, and live library objects.
    const uint32_t empty = zqMemCount(nullptr);
    const uint32_t emptyObjects = ZQR_CORE::LiveObjects();
    zqSysSetNextID(ZQM_MORPHTARGET, 20);
    ZQR_HANDLE motion = Create(ZQM_MOTION);
    zqSetValueSint32(&motion, 0, ZQM_ROTATIONTYPE, ZQR_ROT_ZXY);
    ZQR_HANDLE trs = Create(ZQM_TRSMOTION, 2);
    // Values are put on later elements, here the second track, because a copy of the list heads
    // alone would lose them.
    zqSetValueSint32(&trs, 1, ZQM_ID, 7);
    Link(&motion, ZQM_TRSMOTION, trs);
    ZQR_HANDLE rx = Keys(ZQM_TFLOATKEY, {0, 5});
    zqSetValueSint32(&rx, 1, ZQM_TYPE, 0x402);
    Link3(&trs, ZQM_ROTATION, rx, {}, {});
    Link(&trs, ZQM_QUATERNION, Keys(ZQM_QUATERNIONKEY, {1}));
    Link(&motion, ZQM_NODEUSER_UID, Keys(ZQM_UIDKEY, {2, 3}));
    ZQR_HANDLE mm = Create(ZQM_MODELMOT);
    ZQR_HANDLE shapes = Keys(ZQM_SHAPEKEY, {0, 6});
    zqSetValueBool(&shapes, 1, ZQM_USEUV, 0);
    // The vertex list hangs on the second shape key, several links below the motion.
    Link(&shapes, ZQM_VERTEX, Create(ZQM_VECTOR3, 4), 1);
    ZQR_HANDLE targets = Create(ZQM_MORPHTARGET, 3);  // IDs 20, 21, 22
    zqSetString(&targets, 2, ZQM_NAME, "smile__L");
    Link(&targets, ZQM_WEIGHT, Keys(ZQM_FLOATKEY, {0, 1}), 2);
    Link(&mm, ZQM_SHAPEKEY, shapes);
    Link(&mm, ZQM_MORPHTARGET, targets);
    Link(&motion, ZQM_ITEM, mm);
    // The difference to emptyObjects is the number of objects the source tree holds, used below to
    // check its deletion.
    const uint32_t built = ZQR_CORE::LiveObjects();

    ZQR_HANDLE copy{};
    ASSERT_EQ(zqCopyModule(&motion, 0, &copy, 0), 0);
    ASSERT_NE(copy.object, nullptr);
    const uint32_t copied = ZQR_CORE::LiveObjects();
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ROTATIONTYPE), ZQR_ROT_ZXY);
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ITEMTYPE), ZQM_MODELMOT);
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_NODEUSER_UIDTYPE), ZQM_UIDKEY);
    ZQR_HANDLE copyTrs = LinkOf(&copy, ZQM_TRSMOTION);
    ZQR_HANDLE copyMm = LinkOf(&copy, ZQM_ITEM);
    // Different pointers show new objects; the equal values below show that their contents came
    // along.
    EXPECT_NE(copyTrs.object, trs.object);
    EXPECT_NE(copyMm.object, mm.object);
    EXPECT_EQ(zqGetHandleDataCount(&copyTrs), 2);
    EXPECT_EQ(zqGetSint32(&copyTrs, 1, ZQM_ID), 7);
    ZQR_HANDLE copyRot[3];
    zqGetValueDataHandleX3(&copyTrs, 0, ZQM_ROTATION, copyRot);
    EXPECT_NE(copyRot[0].object, rx.object);
    EXPECT_EQ(zqGetSint32(&copyRot[0], 1, ZQM_TYPE), 0x402);
    EXPECT_EQ(Count(&copyTrs, ZQM_QUATERNION), 1);
    ZQR_HANDLE copyTargets = LinkOf(&copyMm, ZQM_MORPHTARGET);
    EXPECT_NE(copyTargets.object, targets.object);
    // The copied targets keep 20, 21 and 22 instead of drawing new IDs.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(zqGetSint32(&copyTargets, i, ZQM_ID), 20 + i);
    ZQR_HANDLE smile{};
    // Finding the third target by name checks that names were copied and that the list can be
    // searched from its new head.
    ASSERT_EQ(zqFindByName(&copyTargets, "smile__L", &smile), 0);
    ASSERT_NE(smile.object, nullptr);
    EXPECT_EQ(zqGetSint32(&smile, 0, ZQM_WEIGHTTYPE), ZQM_FLOATKEY);

    ASSERT_EQ(zqDeleteHandle(&motion), 0);
    // Deletion must remove exactly as many objects as building the source added: fewer would mean
    // leftovers, more would mean it reached into the copy.
    EXPECT_EQ(ZQR_CORE::LiveObjects(), copied - (built - emptyObjects)) << "the source took all it held along";
    // From here on the source no longer exists, so these reads rely on the copy's own data.
    ZQR_HANDLE copyShapes = LinkOf(&copyMm, ZQM_SHAPEKEY);
    int32_t useUv = -1;
    zqGetValueBool(&copyShapes, 1, ZQM_USEUV, &useUv);
    EXPECT_EQ(useUv, 0);
    float frame = 0;
    zqGetValueFloat(&copyShapes, 1, ZQM_FRAME, &frame);
    EXPECT_EQ(frame, 6.0f);
    EXPECT_EQ(Count(&copyShapes, ZQM_VERTEX, 1), 4);

    ZQR_HANDLE next = Create(ZQM_MORPHTARGET);
    // Three targets starting at 20 make 23 the next ID. If copying had drawn three more, it would
    // be 26.
    EXPECT_EQ(zqGetSint32(&next, 0, ZQM_ID), 23) << "the copy drew no IDs";
    // This extra target has to go as well before memory is compared with the baseline.
    zqDeleteHandle(&next);
    ASSERT_EQ(zqDeleteHandle(&copy), 0);
    EXPECT_EQ(zqMemCount(nullptr), empty);
    EXPECT_TRUE(TakeReports().empty());
}

// A morph target list lives and dies as one: deleting through any element takes its neighbours and
// their weight keys along, and the owner's link becomes empty.
TEST_F(MotionItemsTest, DeletingOneMorphTargetDeletesTheListAndClearsTheLink) {
    ZQR_HANDLE mm = Create(ZQM_MODELMOT);
    // Taken after the model motion is created, as that one stays alive to the end of the
    // comparison.
    const uint32_t before = zqMemCount(nullptr);
    ZQR_HANDLE targets = Create(ZQM_MORPHTARGET, 3);
    const char* names[] = {"a", "b", "c"};
    for (int32_t i = 0; i < 3; ++i) {
        zqSetString(&targets, i, ZQM_NAME, names[i]);
        Link(&targets, ZQM_WEIGHT, Keys(ZQM_FLOATKEY, {0, 1}), i);
    }
    Link(&mm, ZQM_MORPHTARGET, targets);
    ZQR_HANDLE b{};
    ASSERT_EQ(zqFindByName(&targets, "b", &b), 0);
    // The handle found is a middle element, not the head the model motion links to, so deletion
    // has to find its way back to the head.
    ASSERT_NE(b.object, targets.object);
    ASSERT_EQ(zqDeleteHandle(&b), 0);
    EXPECT_EQ(LinkOf(&mm, ZQM_MORPHTARGET).object, nullptr);
    // Returning to the baseline means the targets, their names and the three weight lists are
    // gone, though only "b" was named in the call.
    EXPECT_EQ(zqMemCount(nullptr), before);
}

}  // namespace
