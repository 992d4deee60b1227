/*
 * Exercises the general handle operations: creating, querying, deleting, detaching, copying,
 * appending and searching. Scenes, objects and nodes serve as the material, with MakeScene
 * building linked trees where ownership matters. Error cases compare the return code and usually
 * the exact report too; because TakeReports empties the log, it is called after each provoked
 * error so that the next comparison starts fresh.
 */
#include <cstring>

#include "bulk_access.h"
#include "test_support.h"

namespace {

class HandleTest : public SceneTest {};

TEST_F(HandleTest, CreateRefusesUnknownTypesAndEmptyCountsWithOneReport) {
    struct Case {
        int32_t count, type;
    } cases[] = {{0, ZQM_NODE}, {-2, ZQM_SCENE}, {1, 0x123}, {3, 0x500000}};
    for (const auto& c : cases) {
        // Filled with junk on purpose: a refused creation must clear all three words of the
        // handle, not leave the caller's old pointer in place.
        ZQR_HANDLE h{reinterpret_cast<void*>(1), 5, 5};
        EXPECT_EQ(zqCreateHandle(&h, c.count, c.type), ZQR_ERR_MEMBER_TYPE);
        EXPECT_EQ(h.object, nullptr);
        EXPECT_EQ(h.reserved1 | h.reserved2, 0u);
        // For this error the third report field carries the requested count, where access errors
        // put the element index. Asking for -2 scenes gives 12, the scene type, -2 and 0.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{12, c.type, c.count, 0}}));
    }
    // Without a handle there is no item type to name, so the second field is 0 and the requested
    // type moves to the last one.
    EXPECT_EQ(zqCreateHandle(nullptr, 1, ZQM_SCENE), ZQR_ERR_HANDLE_NULL);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{3, 0, 1, ZQM_SCENE}}));
}

// Uses zqCreateHandle as the reference: each case is made both ways, and code, reports, type and
// count must agree. The cases mix valid requests with zero and negative counts and an unknown
// type, for which the resolved maker must fail in the same manner.
TEST_F(HandleTest, ResolvedCreationAnswersMakesAndReportsAsCreate) {
    struct Case {
        int32_t count, type;
    } cases[] = {{1, 0x28000}, {3, 0x28000}, {1, 0x5001}, {1, ZQM_SCENE}, {0, 0x28000}, {-1, 0x34000},
                 {1, 0x123}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << std::hex << c.type);
        ZQR_ITEM_MAKER maker;
        zqResolveItemMaker(c.type, &maker);
        ZQR_HANDLE direct{reinterpret_cast<void*>(1), 5, 5}, resolved = direct;
        // Counted after the maker has been resolved, so the balance at the end of the loop covers
        // just the two creations and their deletion.
        const uint32_t blocks = zqMemCount(nullptr);
        const int expected = zqCreateHandle(&direct, c.count, c.type);
        // Collected before the second creation; otherwise the reports of both calls would run
        // together.
        const std::vector<ErrorReport> expectedReports = TakeReports();
        EXPECT_EQ(zqCreateResolvedHandle(&maker, &resolved, c.count), expected);
        EXPECT_EQ(TakeReports(), expectedReports);
        EXPECT_EQ(resolved.object != nullptr, direct.object != nullptr);
        EXPECT_EQ(resolved.reserved1 | resolved.reserved2, 0u);
        EXPECT_EQ(zqGetHandleType(&resolved), zqGetHandleType(&direct));
        EXPECT_EQ(zqGetHandleDataCount(&resolved), zqGetHandleDataCount(&direct));
        zqDeleteHandle(&resolved);
        zqDeleteHandle(&direct);
        EXPECT_EQ(zqMemCount(nullptr), blocks);
    }
    ZQR_ITEM_MAKER maker;
    zqResolveItemMaker(0x28000, &maker);
    // The report names type 0x28000 although this call is not given it, so the maker has to carry
    // its type.
    EXPECT_EQ(zqCreateResolvedHandle(&maker, nullptr, 1), ZQR_ERR_HANDLE_NULL);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{3, 0, 1, 0x28000}}));
}

TEST_F(HandleTest, HandleQueries) {
    ZQR_HANDLE empty;
    zqInitHandle(&empty, ZQM_NODE);
    ZQR_HANDLE node = Create(ZQM_NODE, 3);
    EXPECT_EQ(zqIsValidHandle(&node), 1);
    EXPECT_EQ(zqIsNullHandle(&empty), 1);
    EXPECT_EQ(zqIsValidHandle(nullptr), 0);
    EXPECT_EQ(zqGetHandleType(&node), ZQM_NODE);
    EXPECT_EQ(zqGetHandleType(&empty), 0);
    EXPECT_EQ(zqHasMember(&node, ZQM_WORLDSCALE), 1);
    EXPECT_EQ(zqHasMember(&node, ZQM_ANGLEUNIT), 0);
    EXPECT_EQ(zqGetMemberValueType(&node, ZQM_ROTATION), ZQR_VALUE_F3D);
    EXPECT_EQ(zqGetMemberValueType(&node, ZQM_ITEMTYPE), ZQR_VALUE_ITEMTYPE);
    EXPECT_EQ(zqGetMemberValueType(&empty, ZQM_ROTATION), 0);
    EXPECT_EQ(zqGetHandleDataCount(&node), 1) << "nodes count as single items";
    EXPECT_EQ(zqGetHandleDataCount(&empty), 0);
    ZQR_HANDLE copy = node;
    EXPECT_EQ(zqIsSameHandle(&node, &copy), 1);
    // Still the same node, but no longer the same handle: the comparison takes in reserved2 as
    // well as the object pointer.
    copy.reserved2 = 1;
    EXPECT_EQ(zqIsSameHandle(&node, &copy), 0);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(HandleTest, SingleItemsIgnoreTheIndexButNotANegativeOne) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    float rate = 0;
    ASSERT_EQ(zqSetValueFloat(&scene, 0, ZQM_FRAMERATE, 30.0f), 0);
    // A scene is one item, so index 7 reads the same frame rate as index 0. A negative index is
    // refused before that rule applies, and the report keeps the -1.
    EXPECT_EQ(zqGetValueFloat(&scene, 7, ZQM_FRAMERATE, &rate), 0);
    EXPECT_EQ(rate, 30.0f);
    EXPECT_EQ(zqGetValueFloat(&scene, -1, ZQM_FRAMERATE, &rate), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{6, ZQM_SCENE, -1, ZQM_FRAMERATE}}));
}

TEST_F(HandleTest, DeletingANodeOfATreeUnlinksItAlone) {
    ZQR_HANDLE object, nodes;
    MakeScene(&object, &nodes);
    ZQR_HANDLE second = Create(ZQM_NODE), third = Create(ZQM_NODE);
    ASSERT_EQ(zqSetHandle(&nodes, 0, ZQM_SIBLING, &second), 0);
    ASSERT_EQ(zqSetHandle(&second, 0, ZQM_SIBLING, &third), 0);
    // Removes the middle of a chain of three. The neighbours are joined and the caller's handle is
    // emptied, while the handle for the third node stays usable.
    ASSERT_EQ(zqDeleteHandle(&second), 0);
    EXPECT_EQ(second.object, nullptr);
    ZQR_HANDLE sibling;
    ASSERT_EQ(zqGetHandle(&nodes, 0, ZQM_SIBLING, &sibling), 0);
    EXPECT_EQ(sibling.object, third.object);
    int32_t count = 0;
    // Read as a number, the object's node link gives the nodes left in the chain: three less the
    // deleted one.
    zqGetValueSint32(&object, 0, ZQM_NODE, &count);
    EXPECT_EQ(count, 2);

    ASSERT_EQ(zqDeleteHandle(&nodes), 0);  // the first root: the object now starts at the next
    ZQR_HANDLE first;
    zqGetHandle(&object, 0, ZQM_NODE, &first);
    EXPECT_EQ(first.object, third.object);
    ASSERT_EQ(zqDeleteHandle(&third), 0);  // the last node takes the list with it
    zqGetHandle(&object, 0, ZQM_NODE, &first);
    EXPECT_EQ(first.object, nullptr);
    EXPECT_EQ(zqDeleteHandle(nullptr), ZQR_ERR_HANDLE_NULL);
}

TEST_F(HandleTest, DetachHandsTheItemToTheCaller) {
    ZQR_HANDLE object;
    ZQR_HANDLE scene = MakeScene(&object);
    EXPECT_EQ(zqDetachHandle(&object), 0);
    ZQR_HANDLE linked;
    zqGetHandle(&scene, 0, ZQM_OBJECT, &linked);
    EXPECT_EQ(linked.object, nullptr);
    // The object has been detached, so deleting the scene must not take it along. From the detach
    // on, the caller answers for its lifetime.
    EXPECT_EQ(zqDeleteHandle(&scene), 0);
    int32_t id = -1;
    EXPECT_EQ(zqGetValueSint32(&object, 0, ZQM_ID, &id), 0) << "still alive after its former owner died";
    ZQR_HANDLE empty{};
    EXPECT_EQ(zqDetachHandle(&empty), ZQR_ERR_HANDLE_NULL);
}

TEST_F(HandleTest, CopyIsDeepOwnerlessAndKeepsIds) {
    ZQR_HANDLE object, nodes;
    ZQR_HANDLE scene = MakeScene(&object, &nodes);
    zqSetString(&nodes, 0, ZQM_NAME, "root__tag");
    zqSetString(&scene, 0, ZQM_NAME, "scene");
    // The two 9s show which words get written. Creation clears them, whereas a copy leaves them as
    // the caller set them.
    ZQR_HANDLE copy{nullptr, 9, 9};
    ASSERT_EQ(zqCopyModule(&scene, 0, &copy, 0), 0);
    EXPECT_EQ(copy.reserved1, 9u) << "only the object word is written";
    ZQR_HANDLE copiedObject, copiedNode;
    zqGetHandle(&copy, 0, ZQM_OBJECT, &copiedObject);
    zqGetHandle(&copiedObject, 0, ZQM_NODE, &copiedNode);
    ASSERT_NE(copiedNode.object, nullptr);
    EXPECT_NE(copiedNode.object, nodes.object);
    char name[32];
    zqGetString(&copiedNode, 0, ZQM_NAME, name);
    EXPECT_STREQ(name, "root__tag");
    EXPECT_EQ(zqGetSint32(&copiedNode, 0, ZQM_ID), zqGetSint32(&nodes, 0, ZQM_ID));

    ZQR_HANDLE objectCopy;
    ASSERT_EQ(zqCopyModule(&object, 0, &objectCopy, 0), 0);
    // The source object is linked into a scene but its copy is not. Deleting the copy must
    // therefore leave the scene's link to the original untouched.
    EXPECT_EQ(zqDeleteHandle(&objectCopy), 0);
    ZQR_HANDLE still;
    zqGetHandle(&scene, 0, ZQM_OBJECT, &still);
    EXPECT_EQ(still.object, object.object) << "a copy never clears the source's owner";
    EXPECT_EQ(zqCopyModule(&scene, 0, nullptr, 0), ZQR_ERR_SET_HANDLE_NULL);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{8, ZQM_SCENE, 0, 0}}));
}

TEST_F(HandleTest, AppendAndSearch) {
    ZQR_HANDLE empty{};
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    // An empty target simply takes on the item itself: afterwards both handles refer to one scene,
    // with no copy made.
    EXPECT_EQ(zqAppendHandle(&empty, &scene), 0);
    EXPECT_EQ(empty.object, scene.object);
    ZQR_HANDLE node = Create(ZQM_NODE);
    EXPECT_EQ(zqAppendHandle(&scene, &node), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{5, ZQM_SCENE, 0, 0}}));

    ZQR_HANDLE object, nodes;
    MakeScene(&object, &nodes, 1);
    ZQR_HANDLE second = Create(ZQM_NODE);
    zqSetHandle(&nodes, 0, ZQM_SIBLING, &second);
    zqSetString(&nodes, 0, ZQM_NAME, "hip");
    zqSetString(&second, 0, ZQM_NAME, "knee");
    ZQR_HANDLE found;
    // The search starts at the given node and moves on along its siblings. A name that is not
    // found gives return code 0 and an empty handle, so callers must check the handle and not just
    // the code.
    ASSERT_EQ(zqFindByName(&nodes, "knee", &found), 0);
    EXPECT_EQ(found.object, second.object);
    ASSERT_EQ(zqFindByName(&nodes, "ankle", &found), 0);
    EXPECT_EQ(found.object, nullptr);
    ASSERT_EQ(zqFindByName(&scene, "", &found), 0);
    EXPECT_EQ(found.object, scene.object) << "an unset name is the empty text";
    EXPECT_EQ(zqFindByName(&scene, nullptr, &found), ZQR_ERR_STRING_NULL);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{17, ZQM_SCENE, 0, 0}}));

    int32_t index = 5;
    EXPECT_EQ(zqGetIndexByID(&nodes, 0, &index), ZQR_ERR_HANDLE_TYPE) << "nodes are single items here";
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{5, ZQM_NODE, 0, 0}}));
}

TEST_F(HandleTest, ReservedEntries) {
    ZQR_HANDLE scene = Create(ZQM_SCENE), empty{};
    EXPECT_EQ(zqReservedEntry1(1, 2, 3, 4, 5), 0);
    EXPECT_EQ(zqReservedEntry2(1, 2, 3, 4, 5), 0);
    // Unlike the first two entries, which are passed plain numbers, this one and the next take a
    // handle; the empty one is answered with an error and a report.
    EXPECT_EQ(zqReservedEntry3(&scene, 0, 0, 0, 0), 0);
    EXPECT_EQ(zqReservedEntry4(&empty, 0, 0, 0, 0), ZQR_ERR_HANDLE_NULL);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{3, 0, 0, 0}}));
}

}  // namespace
