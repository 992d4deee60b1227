/*
 * Links key lists to material, texture, camera and light animations through the C interface, and
 * checks which key types a link takes, what its key-type member then reads, how angle keys follow
 * the angle unit and who owns the lists. One table of link members drives both the refusal test
 * and the copy test. SetLinks, GetLinks and Numbers hide whether a link has one, three or four
 * components. Error reports pile up in the fixture until TakeReports fetches them, so a test
 * compares them right after a call meant to fail or in one batch at its end.
 */
#include <vector>

#include "memory.h"
#include "test_support.h"

namespace {

// The angle test compares floats exactly with products of this value. It parts from pi / 180 in
// the ninth significant digit, so a finer constant could round to another float.
constexpr double kToRadians = 0.01745329238474369;

// The helpers address element 0 of the owner. The getters read into buffers of four, so n must not
// exceed four.
class AnimationItemsTest : public SceneTest {
protected:
    // Sets a one-, three- or four-link member from `lists`.
    static int SetLinks(ZQR_HANDLE* owner, uint32_t member, const std::vector<ZQR_HANDLE>& lists) {
        // The size of the vector picks the call. Every size but 1 and 3 goes to the four-link
        // call, so a caller must pass exactly one, three or four handles.
        switch (lists.size()) {
            case 1: return zqSetHandle(owner, 0, member, lists.data());
            case 3: return zqSetValueDataHandleX3(owner, 0, member, lists.data());
            default: return zqSetValueDataHandleX4(owner, 0, member, lists.data());
        }
    }
    // The call is not told how many components to write, so the buffer has room for the widest
    // member and only the first n are returned. EXPECT_EQ is needed here, because an ASSERT does
    // not compile in a function that returns a value.
    static std::vector<ZQR_HANDLE> GetLinks(ZQR_HANDLE* owner, uint32_t member, size_t n) {
        ZQR_HANDLE out[4]{};
        EXPECT_EQ(zqGetHandleX(owner, 0, member, out), 0) << zqGetMemberName(member);
        return std::vector<ZQR_HANDLE>(out, out + n);
    }
    // Read this way, a link member gives the element count of each linked list and a key-type
    // member gives the item type of each. No count is -1, so a component that was never written
    // shows as a mismatch.
    static std::vector<int32_t> Numbers(ZQR_HANDLE* owner, uint32_t member, size_t n) {
        int32_t out[4] = {-1, -1, -1, -1};
        EXPECT_EQ(zqGetSint32X(owner, 0, member, out), 0) << zqGetMemberName(member);
        return std::vector<int32_t>(out, out + n);
    }
};

// A row ties a link member to the animation type that has it and to the member that tells the type
// of each linked list.
struct LinkMember {
    int32_t owner;
    uint32_t member;
    // Must be 1, 3 or 4, the link counts SetLinks can pass on.
    size_t components;
    uint32_t typeMember;
};

// Holds the links that take float keys; ZQM_PICTURECHANGE takes ID keys and is tested apart. A row
// added here is picked up by the refusal test, and by the copy test if that test's type list names
// its owner.
const LinkMember kFloatKeyMembers[] = {
    {ZQM_MATANI, ZQM_TRANSPARENCY, 1, ZQM_TRANSPARENCYTYPE},
    {ZQM_MATANI, ZQM_DIFFUSE, 3, ZQM_DIFFUSETYPE},
    {ZQM_MATANI, ZQM_SPECULAR, 3, ZQM_SPECULARTYPE},
    {ZQM_MATANI, ZQM_AMBIENT, 3, ZQM_AMBIENTTYPE},
    {ZQM_TEXANI, ZQM_UOFFSET, 1, ZQM_UOFFSETTYPE},
    {ZQM_TEXANI, ZQM_VOFFSET, 1, ZQM_VOFFSETTYPE},
    {ZQM_TEXANI, ZQM_BLEND, 1, ZQM_BLENDTYPE},
    {ZQM_CAMERAMOT, ZQM_TARGET, 3, ZQM_TARGETTYPE},
    {ZQM_CAMERAMOT, ZQM_ROLL, 1, ZQM_ROLLTYPE},
    {ZQM_CAMERAMOT, ZQM_UPTARGET, 3, ZQM_UPTARGETTYPE},
    {ZQM_CAMERAMOT, ZQM_ANGLE, 1, ZQM_ANGLETYPE},
    {ZQM_CAMERAMOT, ZQM_NEARZ, 1, ZQM_NEARZTYPE},
    {ZQM_CAMERAMOT, ZQM_FARZ, 1, ZQM_FARZTYPE},
    {ZQM_LIGHTMOT, ZQM_COLOR, 4, ZQM_COLORTYPE},
    {ZQM_LIGHTMOT, ZQM_TARGET, 3, ZQM_TARGETTYPE},
    {ZQM_LIGHTMOT, ZQM_OUTERANGLE, 1, ZQM_OUTERANGLETYPE},
    {ZQM_LIGHTMOT, ZQM_INNERANGLE, 1, ZQM_INNERANGLETYPE},
    {ZQM_LIGHTMOT, ZQM_OUTERRANGE, 1, ZQM_OUTERRANGETYPE},
    {ZQM_LIGHTMOT, ZQM_INNERRANGE, 1, ZQM_INNERRANGETYPE},
    {ZQM_LIGHTMOT, ZQM_NEARRANGE_START, 1, ZQM_NEARRANGE_STARTTYPE},
    {ZQM_LIGHTMOT, ZQM_NEARRANGE_END, 1, ZQM_NEARRANGE_ENDTYPE},
    {ZQM_LIGHTMOT, ZQM_FARRANGE_START, 1, ZQM_FARRANGE_STARTTYPE},
    {ZQM_LIGHTMOT, ZQM_FARRANGE_END, 1, ZQM_FARRANGE_ENDTYPE},
    {ZQM_LIGHTMOT, ZQM_INTENSITY, 1, ZQM_INTENSITYTYPE},
};

// Each row goes through an accepted set of lists, a set with one wrong list, and a write to the
// key-type member. The two failing calls must file one report each.
TEST_F(AnimationItemsTest, FloatKeyLinksTakePlainOrTypicalKeysOnly) {
    for (const auto& m : kFloatKeyMembers) {
        const char* what = zqGetMemberName(m.member);
        ZQR_HANDLE owner = Create(m.owner);
        std::vector<ZQR_HANDLE> lists;
        std::vector<int32_t> types, counts;
        for (size_t i = 0; i < m.components; ++i) {
            // Types alternate and counts rise, so swapped components show. Four components get
            // plain, typical, plain, typical with counts 1, 2, 3, 4.
            types.push_back(i % 2 ? ZQM_TFLOATKEY : ZQM_FLOATKEY);
            counts.push_back(int32_t(i) + 1);
            lists.push_back(Create(types.back(), counts.back()));
        }
        ASSERT_EQ(SetLinks(&owner, m.member, lists), 0) << what;
        EXPECT_EQ(Numbers(&owner, m.typeMember, m.components), types) << what;
        EXPECT_EQ(Numbers(&owner, m.member, m.components), counts) << what << ": one count per component";

        // An ID key list in the second component (the only one for one link)
        // is refused once; the other components take their new lists.
        std::vector<ZQR_HANDLE> next;
        // These lists are made while the first ones are still linked, so their addresses differ
        // and tell later which of the two sets a component holds.
        for (size_t i = 0; i < m.components; ++i) next.push_back(Create(ZQM_FLOATKEY, 5));
        const size_t refusedAt = m.components == 1 ? 0 : 1;
        next[refusedAt] = Create(ZQM_IDKEY);
        EXPECT_EQ(SetLinks(&owner, m.member, next), ZQR_ERR_SET_HANDLE_TYPE) << what;
        // With code 10 the last value is the item type of the refused list, not the member that
        // was written.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, m.owner, 0, ZQM_IDKEY}})) << what;
        const std::vector<ZQR_HANDLE> linked = GetLinks(&owner, m.member, m.components);
        // With three components the owner now holds next[0], lists[1] and next[2]; a single link
        // still holds lists[0].
        for (size_t i = 0; i < m.components; ++i)
            EXPECT_EQ(linked[i].object, (i == refusedAt ? lists : next)[i].object) << what << " component " << i;

        // The key-type member is read-only.
        int32_t value[4] = {};
        EXPECT_EQ(zqSetValue(&owner, 0, m.typeMember, value), ZQR_ERR_MEMBER_TYPE) << what;
        // Here the last value is the member itself, unlike in the code 10 report above.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{12, m.owner, 0, m.typeMember}})) << what;
    }
}

TEST_F(AnimationItemsTest, PictureChangeTakesOnlyIdKeys) {
    ZQR_HANDLE anim = Create(ZQM_TEXANI);
    for (int32_t type : {ZQM_FLOATKEY, ZQM_TFLOATKEY, ZQM_ITEMIDKEY}) {
        ZQR_HANDLE keys = Create(type);
        EXPECT_EQ(zqSetHandle(&anim, 0, ZQM_PICTURECHANGE, &keys), ZQR_ERR_SET_HANDLE_TYPE) << std::hex << type;
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_TEXANI, 0, uint32_t(type)}}));
    }
    // 0 means that no list is linked: the three refused calls must leave the link empty.
    EXPECT_EQ(zqGetSint32(&anim, 0, ZQM_PICTURECHANGETYPE), 0);
    ZQR_HANDLE ids = Create(ZQM_IDKEY, 2);
    ASSERT_EQ(zqSetHandle(&anim, 0, ZQM_PICTURECHANGE, &ids), 0);
    EXPECT_EQ(zqGetSint32(&anim, 0, ZQM_PICTURECHANGETYPE), ZQM_IDKEY);
    // The result of the next call is not checked, so the start value of -1 makes a call that
    // writes nothing fail the comparison.
    int32_t count = -1;
    zqGetValueSint32(&anim, 0, ZQM_PICTURECHANGE, &count);
    EXPECT_EQ(count, 2);
    // Writes the very value the member already holds, so the refusal cannot be due to the value.
    // Its report waits for the batch check at the end.
    EXPECT_EQ(zqSetValueSint32(&anim, 0, ZQM_PICTURECHANGETYPE, ZQM_IDKEY), ZQR_ERR_MEMBER_READONLY);

    // A multi-component key type cannot be written as one number either.
    ZQR_HANDLE camera = Create(ZQM_CAMERAMOT);
    // The target has three components, so a one-number write ends in the handle type error and
    // code 5, not in the read-only error and code 13 of the single picture change type.
    EXPECT_EQ(zqSetValueSint32(&camera, 0, ZQM_TARGETTYPE, 0), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{13, ZQM_TEXANI, 0, ZQM_PICTURECHANGETYPE},
                                                       {5, ZQM_CAMERAMOT, 0, ZQM_TARGETTYPE}}));
}

TEST_F(AnimationItemsTest, AngleKeysOfCameraAndLightMotionsConvert) {
    struct Case {
        int32_t owner;
        uint32_t member;
        size_t components;
        // True if the keys convert between degrees and radians; false if they must read the same
        // under either unit.
        bool angle;
    } const cases[] = {
        {ZQM_CAMERAMOT, ZQM_ROLL, 1, true},       {ZQM_CAMERAMOT, ZQM_ANGLE, 1, true},
        {ZQM_CAMERAMOT, ZQM_NEARZ, 1, false},     {ZQM_CAMERAMOT, ZQM_TARGET, 3, false},
        {ZQM_LIGHTMOT, ZQM_OUTERANGLE, 1, true},  {ZQM_LIGHTMOT, ZQM_INNERANGLE, 1, true},
        {ZQM_LIGHTMOT, ZQM_OUTERRANGE, 1, false}, {ZQM_LIGHTMOT, ZQM_INTENSITY, 1, false},
        {ZQM_LIGHTMOT, ZQM_COLOR, 4, false},      {ZQM_MATANI, ZQM_TRANSPARENCY, 1, false},
    };
    for (const auto& c : cases) {
        const char* what = zqGetMemberName(c.member);
        // scene (degrees) -> object -> node -> motion -> item motion -> keys
        ZQR_HANDLE object, node;
        ZQR_HANDLE scene = MakeScene(&object, &node);
        // Unit 1 is degrees. The keys can only be read as degrees if every link from them up to
        // this scene is in place.
        zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1);
        ZQR_HANDLE motion = Create(ZQM_MOTION);
        ZQR_HANDLE owner = Create(c.owner);
        ASSERT_EQ(zqSetHandle(&node, 0, ZQM_MOTION, &motion), 0);
        if (c.owner == ZQM_MATANI) {
            // Material animations hang below a material of the object.
            ZQR_HANDLE material = Create(ZQM_MATERIAL);
            ASSERT_EQ(zqSetHandle(&material, 0, ZQM_MATANI, &owner), 0);
            ASSERT_EQ(zqSetHandle(&object, 0, ZQM_MATERIAL, &material), 0);
        } else {
            ASSERT_EQ(zqSetHandle(&motion, 0, ZQM_ITEM, &owner), 0);
        }
        // Filled while still unlinked, so 90 and 30 go in as bare numbers and take their meaning
        // from the scene they are later linked under.
        ZQR_HANDLE keys = Create(ZQM_TFLOATKEY, 2);
        zqSetValueFloat(&keys, 0, ZQM_KEY, 90);
        zqSetValueFloat(&keys, 1, ZQM_KEY, 30);
        // Only the first component gets a list. The null handles in the others are accepted as
        // empty links.
        std::vector<ZQR_HANDLE> lists(c.components, ZQR_HANDLE{});
        lists[0] = keys;
        ASSERT_EQ(SetLinks(&owner, c.member, lists), 0) << what;

        zqSysSetAngleUnit(0);
        float v[2] = {};
        zqGetValueFloat(&keys, 0, ZQM_KEY, &v[0]);
        zqGetValueFloat(&keys, 1, ZQM_KEY, &v[1]);
        if (c.angle) {
            // Under unit 0 the keys read as about 1.5708 and 0.5236. The product is formed in
            // double and narrowed once, which matters as the comparison is exact.
            EXPECT_EQ(v[0], float(90 * kToRadians)) << what;
            EXPECT_EQ(v[1], float(30 * kToRadians)) << what;
        } else {
            EXPECT_EQ(v[0], 90.0f) << what;
            EXPECT_EQ(v[1], 30.0f) << what;
        }
        zqSysSetAngleUnit(1);
        // Under unit 1, the scene's own, angle keys and other keys alike must read as they were
        // written.
        zqGetValueFloat(&keys, 1, ZQM_KEY, &v[1]);
        EXPECT_EQ(v[1], 30.0f) << what;
        // Undoes the forced unit, which would otherwise still hold while the next case fills its
        // keys.
        zqSysSetAngleUnit(-1);
    }
}

// Every link of every animation filled; the copy must own copies of all.
TEST_F(AnimationItemsTest, CopiesAreDeepAndDeletingAnAnimationDeletesItsKeyLists) {
    // Each type is built, copied and deleted between two readings of the memory count, so a leak
    // is pinned to one animation type.
    for (int32_t type : {ZQM_MATANI, ZQM_TEXANI, ZQM_CAMERAMOT, ZQM_LIGHTMOT}) {
        const uint32_t empty = zqMemCount(nullptr);
        const uint32_t emptyObjects = ZQR_CORE::LiveObjects();
        ZQR_HANDLE anim = Create(type);
        std::vector<const LinkMember*> members;
        // Numbers the lists: the first gets frame 1 and key 2, the second frame 2 and key 4.
        // Reading them back in the same order exposes a list that was swapped or left out.
        float value = 1;
        for (const auto& m : kFloatKeyMembers) {
            if (m.owner != type) continue;
            members.push_back(&m);
            std::vector<ZQR_HANDLE> lists;
            for (size_t i = 0; i < m.components; ++i) {
                ZQR_HANDLE keys = Create(ZQM_TFLOATKEY, 2);
                // The second element is written, so a copy that carried over only the first would
                // fail.
                zqSetValueFloat(&keys, 1, ZQM_FRAME, value);
                zqSetValueFloat(&keys, 1, ZQM_KEY, value * 2);
                zqSetValueSint32(&keys, 1, ZQM_TYPE, 0x103);
                value += 1;
                lists.push_back(keys);
            }
            ASSERT_EQ(SetLinks(&anim, m.member, lists), 0);
        }
        if (type == ZQM_TEXANI) {
            ZQR_HANDLE ids = Create(ZQM_IDKEY, 3);
            zqSetValueSint32(&ids, 2, ZQM_ID, 17);
            ASSERT_EQ(zqSetHandle(&anim, 0, ZQM_PICTURECHANGE, &ids), 0);
        }
        const uint32_t built = ZQR_CORE::LiveObjects();

        ZQR_HANDLE copy{};
        ASSERT_EQ(zqCopyModule(&anim, 0, &copy, 0), 0);
        ASSERT_NE(copy.object, nullptr);
        const uint32_t copied = ZQR_CORE::LiveObjects();
        for (const LinkMember* m : members) {
            const auto a = GetLinks(&anim, m->member, m->components);
            const auto b = GetLinks(&copy, m->member, m->components);
            for (size_t i = 0; i < m->components; ++i) {
                // A null link would also differ from the source's pointer, so it is ruled out
                // before the test for sharing.
                ASSERT_NE(b[i].object, nullptr) << zqGetMemberName(m->member);
                EXPECT_NE(b[i].object, a[i].object) << zqGetMemberName(m->member) << " is shared";
            }
            EXPECT_EQ(Numbers(&copy, m->typeMember, m->components), Numbers(&anim, m->typeMember, m->components));
        }
        ASSERT_EQ(zqDeleteHandle(&anim), 0);
        // Deleting the source must remove exactly what building it added. With 5 objects at the
        // start, 12 once built and 19 once copied, 19 - (12 - 5) = 12 must be left.
        EXPECT_EQ(ZQR_CORE::LiveObjects(), copied - (built - emptyObjects)) << std::hex << type << ": key lists left behind";

        // The values are read only now that the source is gone, so the copy has to stand on lists
        // of its own.
        float expected = 1;
        for (const LinkMember* m : members) {
            for (const ZQR_HANDLE& keys : GetLinks(&copy, m->member, m->components)) {
                ZQR_HANDLE k = keys;
                float frame = 0, key = 0;
                zqGetValueFloat(&k, 1, ZQM_FRAME, &frame);
                zqGetValueFloat(&k, 1, ZQM_KEY, &key);
                EXPECT_EQ(frame, expected) << zqGetMemberName(m->member);
                EXPECT_EQ(key, expected * 2) << zqGetMemberName(m->member);
                EXPECT_EQ(zqGetSint32(&k, 1, ZQM_TYPE), 0x103);
                expected += 1;
            }
        }
        if (type == ZQM_TEXANI) {
            ZQR_HANDLE ids{};
            zqGetHandle(&copy, 0, ZQM_PICTURECHANGE, &ids);
            EXPECT_EQ(zqGetHandleDataCount(&ids), 3);
            // Written through ZQM_ID and read through ZQM_KEY: for ID keys both reach the same
            // number.
            EXPECT_EQ(zqGetSint32(&ids, 2, ZQM_KEY), 17);
        }
        ASSERT_EQ(zqDeleteHandle(&copy), 0);
        EXPECT_EQ(zqMemCount(nullptr), empty) << std::hex << type;
    }
    // Also covers the calls above whose results are ignored, since a failing one would have filed
    // a report.
    EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
