/*
 * Exercises the C functions on small lists and checks three things after a call: the returned
 * code, what was stored and the last-error record. Each test runs between the fixture's init and
 * exit, so numbering of new elements starts at 0 and no handle may be carried into another test.
 * Tests that expect an empty error record clear it first, because a successful call is not relied
 * on to do so. The table-driven tests compare two ways to the same result, such as the head of a
 * list against a later element, or a run against single calls. The last test also goes through
 * ISystem, to see a list cursor that a handle does not show.
 */
#include <cmath>
#include <cstring>
#include <string>

#include "capi_support.h"
#include "system.h"

using namespace gen2_test;

namespace {

using CApiTest = LibraryPeriod;

// Queries that answer with a plain value give 0 for an empty handle and stay silent, while a
// getter that returns a code refuses and reports. The silent ones come first, since the failing
// getter fills the record they must leave at zero.
TEST_F(CApiTest, EmptyHandles) {
    ZQR_HANDLE empty;
    zqInitHandle(&empty, ZQM_NODE);
    zqSysClearError();
    EXPECT_EQ(zqIsValidHandle(&empty), 0);
    EXPECT_EQ(zqIsValidHandle(nullptr), 0);
    EXPECT_EQ(zqGetHandleType(&empty), 0);
    EXPECT_EQ(zqGetHandleDataCount(&empty), 0);
    EXPECT_EQ(zqGetMemberValueType(&empty, 0, ZQM_ID), 0);
    EXPECT_EQ(LastError(), (ErrorRecord{0, 0, 0, 0})) << "no report for these";

    // 77 is a marker: a failed get must leave the caller's variable as it was.
    int32_t out = 77;
    EXPECT_EQ(zqGetValueSint32(&empty, 2, ZQM_ID, &out), ZQR_ERR_HANDLE_NULL);
    EXPECT_EQ(out, 77);
    // The record reads code, type, index, member. The type is 0 as there is no element, but the
    // index asked for, 2, is kept.
    EXPECT_EQ(LastError(), (ErrorRecord{3, 0, 2, ZQM_ID}));
}

TEST_F(CApiTest, IndexPastTheListAndSingleItems) {
    ZQR_HANDLE nodes = Make(ZQM_NODE, 3);
    EXPECT_EQ(zqGetHandleDataCount(&nodes), 3);
    int32_t out = 0;
    // Three elements have the indices 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(zqGetValueSint32(&nodes, 3, ZQM_ID, &out), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(LastError(), (ErrorRecord{6, 0x3000, 3, ZQM_ID}));
    EXPECT_EQ(zqGetValueSint32(&nodes, 2, ZQM_ID, &out), 0);
    // The list is the first of its kind in this period, so its IDs are 0, 1 and 2.
    EXPECT_EQ(out, 2);

    ZQR_HANDLE scene = Make(ZQM_SCENE);
    EXPECT_EQ(zqSetValueSint32(&scene, 57, ZQM_ANGLEUNIT, 1), 0) << "single items ignore the index";
    EXPECT_EQ(zqGetValueSint32(&scene, 0, ZQM_ANGLEUNIT, &out), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(zqGetHandleDataCount(&scene), 1);
}

TEST_F(CApiTest, CreateHandleCountsAndUnknownTypes) {
    for (int32_t count : {0, -1}) {
        // The handle starts with non-zero fields so that the checks can tell a handle that was
        // cleared from one that was left alone. A count of 0 or less is no error: the call returns
        // 0 and hands back an empty handle.
        ZQR_HANDLE h{reinterpret_cast<void*>(1), 5, 6};
        EXPECT_EQ(zqCreateHandle(&h, count, ZQM_NODE), 0);
        EXPECT_EQ(h.object, nullptr);
        EXPECT_EQ(h.reserved1, 0u);
    }
    ZQR_HANDLE h;
    zqInitHandle(&h, 0);
    EXPECT_EQ(zqCreateHandle(&h, 1, 0x50011), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(h.object, nullptr);
    // A type that cannot be created is reported in the member slot, with 0 as the type.
    EXPECT_EQ(LastError(), (ErrorRecord{12, 0, 1, 0x50011}));
}

TEST_F(CApiTest, MemberNames) {
    EXPECT_STREQ(zqGetMemberName(0x1012), "ZQM_ANGLEUNIT");
    // Some values stand for more than one member. The name then lists them all, so the text cannot
    // be used as a single identifier.
    EXPECT_STREQ(zqGetMemberName(0x8000), "ZQM_ENVWEIGHT or ZQM_WEIGHT");
    EXPECT_STREQ(zqGetMemberName(0x0), "ZQM_NULL or ZQM_UNKNOWN");
    EXPECT_STREQ(zqGetMemberName(0x800038), "ZQM_FARTYPE");
    EXPECT_STREQ(zqGetMemberName(0x300A), "");
    zqSysExitSystem();
    EXPECT_STREQ(zqGetMemberName(0x1012), "");
    // The system is started again so that the fixture's exit call finds it running.
    zqSysInitSystem();
}

// The size passed to zqGetString2 includes the terminator: size 4 leaves room for "abc", 7 just
// holds all of "abcdef", and 1 gives the empty string. A shortened text still returns 0, so a
// caller who must know compares with zqGetNbString.
TEST_F(CApiTest, StringsIntoBuffers) {
    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    ASSERT_EQ(zqSetString(&materials, 0, ZQM_NAME, "abcdef"), 0);
    const struct {
        int32_t size;
        const char* expected;
    } cases[] = {{4, "abc"}, {6, "abcde"}, {7, "abcdef"}, {1, ""}};
    for (const auto& c : cases) {
        char buffer[8];
        // Filling the buffer first keeps a missing terminator from being hidden by a zero that
        // happened to be there.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(zqGetString2(&materials, 0, ZQM_NAME, buffer, c.size), 0);
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    char untouched[4] = {'x', 'x', 'x', 'x'};
    // Without room for even the terminator the call is refused and the buffer is not touched.
    for (int32_t size : {0, -3}) {
        EXPECT_EQ(zqGetString2(&materials, 0, ZQM_NAME, untouched, size), ZQR_ERR_BUFFER_NULL);
        EXPECT_EQ(untouched[0], 'x');
    }
    int32_t length = 0;
    EXPECT_EQ(zqGetNbString(&materials, 0, ZQM_NAME, &length), 0);
    // The length leaves out the terminator, so a buffer for the whole text needs 7 bytes.
    EXPECT_EQ(length, 6);
    char whole[16];
    // This call is given no size, so the caller has to provide a buffer long enough for the text
    // and its terminator.
    EXPECT_EQ(zqGetString(&materials, 0, ZQM_NAME, whole), 0);
    EXPECT_STREQ(whole, "abcdef");
    EXPECT_EQ(zqGetString(&materials, 0, ZQM_ID, whole), ZQR_ERR_HANDLE_TYPE) << "an ID is no text";
}

TEST_F(CApiTest, ComponentsAndShortcuts) {
    ZQR_HANDLE nodes = Make(ZQM_NODE);
    EXPECT_EQ(zqGetMemberValueType(&nodes, 0, ZQM_TRANSLATION), 19);
    EXPECT_EQ(zqGetMemberValueType(&nodes, 0, ZQM_NAME), 25);
    EXPECT_EQ(zqGetMemberValueType(&nodes, 0, ZQM_ITEM), 1);
    EXPECT_EQ(zqGetMemberValueType(&nodes, 0, ZQM_QUATERNION), 20);
    // A member the node does not have also gives 0, but here a report is left, unlike the same
    // query on an empty handle.
    EXPECT_EQ(zqGetMemberValueType(&nodes, 0, ZQM_CAMERA), 0);
    EXPECT_EQ(LastError(), (ErrorRecord{12, 0x3000, 0, ZQM_CAMERA}));

    const float in[4] = {1, 2, 3, 9};
    ASSERT_EQ(zqSetFloatX(&nodes, 0, ZQM_TRANSLATION, in), 0);
    // The number of components must match: the pair is refused as a whole, so x stays 1 instead of
    // becoming 7.
    EXPECT_EQ(zqSetValueFloatX2(&nodes, 0, ZQM_TRANSLATION, 7, 8), ZQR_ERR_HANDLE_TYPE) << "kind 19 is no pair";
    float x = 0, z = 0;
    EXPECT_EQ(zqGetValueFloatX3(&nodes, 0, ZQM_TRANSLATION, &x, nullptr, &z), 0);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(z, 3.0f) << "the pair was refused, nothing written";

    // The -5 marks the fourth float. A three-component member fills only the first three, so a
    // caller who needs a defined fourth value must set it beforehand.
    float out[4] = {0, 0, 0, -5};
    EXPECT_EQ(zqGetFloatX(&nodes, 0, ZQM_TRANSLATION, out), 0);
    EXPECT_EQ(out[3], -5.0f) << "absent components keep what they held";
    EXPECT_EQ(zqGetFloatX(&nodes, 0, ZQM_ID, out), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{5, 0x3000, 0, ZQM_ID}));
    // This getter returns the value itself, so a member of the wrong kind comes back as 0 and
    // looks the same as a stored 0.
    EXPECT_EQ(zqGetUint32(&nodes, 0, ZQM_TRANSLATION), 0u);

    ZQR_HANDLE picture = Make(ZQM_MATERIAL);
    // The nines show how many words zqGetValue writes: a flag takes one, and the second stays 9.
    uint32_t buffer[4] = {9, 9, 9, 9};
    // Any non-zero number is stored as 1 in a flag, here 5.
    ASSERT_EQ(zqSetValueBool(&picture, 0, ZQM_DOUBLESIDE, 5), 0);
    EXPECT_EQ(zqGetValue(&picture, 0, ZQM_DOUBLESIDE, buffer), 0);
    EXPECT_EQ(buffer[0], 1u);
    EXPECT_EQ(buffer[1], 9u);
}

TEST_F(CApiTest, AppendHandles) {
    ZQR_HANDLE empty, alsoEmpty;
    zqInitHandle(&empty, 0);
    zqInitHandle(&alsoEmpty, 0);
    ZQR_HANDLE nodes = Make(ZQM_NODE, 2);
    // Appending to an empty handle makes it refer to the other list. With both sides empty there
    // is nothing to take, and the call fails.
    EXPECT_EQ(zqAppendHandle(&empty, &nodes), 0);
    EXPECT_EQ(empty.object, nodes.object);
    EXPECT_EQ(zqAppendHandle(&alsoEmpty, &alsoEmpty), ZQR_ERR_HANDLE_NULL);

    ZQR_HANDLE a = Make(ZQM_VERTEX, 2), b = Make(ZQM_VERTEX, 3);
    EXPECT_EQ(zqAppendHandle(&a, &b), 0);
    // The elements of both lists end up in one, 2 + 3 = 5. Both handles then name the same object,
    // so b must no longer be treated as a list of its own.
    EXPECT_EQ(zqGetHandleDataCount(&a), 5);
    EXPECT_EQ(b.object, a.object) << "the other packed list is gone";

    ZQR_HANDLE scene = Make(ZQM_SCENE), more = Make(ZQM_NODE, 1);
    // Copies of both handles are kept because the call may rewrite either argument. When the types
    // do not fit, both must come back unchanged and the second list must keep its element.
    const ZQR_HANDLE before = scene, otherBefore = more;
    EXPECT_EQ(zqAppendHandle(&scene, &more), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(scene.object, before.object);
    EXPECT_EQ(more.object, otherBefore.object);
    EXPECT_EQ(zqGetHandleDataCount(&more), 1);
}

TEST_F(CApiTest, IdsStartAgainWithEveryPeriod) {
    ZQR_HANDLE nodes = Make(ZQM_NODE, 3);
    ZQR_HANDLE more = Make(ZQM_NODE, 1);
    int32_t id = -1;
    ASSERT_EQ(zqGetValueSint32(&more, 0, ZQM_ID, &id), 0);
    // IDs count on across lists of one type: the first list took 0 to 2, so the next element gets
    // 3.
    EXPECT_EQ(id, 3);
    zqSysExitSystem();
    zqSysInitSystem();
    // The old handles ended with the period, so nodes is filled anew before it is used; its first
    // ID is 0 again.
    nodes = Make(ZQM_NODE, 1);
    ASSERT_EQ(zqGetValueSint32(&nodes, 0, ZQM_ID, &id), 0);
    EXPECT_EQ(id, 0);
}

TEST_F(CApiTest, IndexById) {
    int32_t at = 5;
    ZQR_HANDLE empty;
    zqInitHandle(&empty, 0);
    EXPECT_EQ(zqGetIndexByID(&empty, 0, &at), ZQR_ERR_HANDLE_NULL);
    EXPECT_EQ(LastError(), (ErrorRecord{3, 0, 0, 0}));
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    EXPECT_EQ(zqGetIndexByID(&scene, 0, &at), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{5, 0x1000, 0, 0}));
    // Both refusals, the empty handle and the type that forms no list, leave the output at its
    // starting 5.
    EXPECT_EQ(at, 5);

    // IDs offset from the positions, one repeated: the first holder wins.
    const int32_t n = 100;
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, n);
    for (int32_t i = 0; i < n; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 1000 + i);
    // Position 70 now repeats the ID of position 40, and the search for 1040 must still answer 40.
    zqSetValueSint32(&vertices, 70, ZQM_ID, 1040);
    // An ID that nobody holds is no error: the call returns 0 and the position is -1, so callers
    // have to test the position as well as the code.
    for (const auto& [id, expected] : {std::pair{1000, 0}, {1040, 40}, {1099, 99}, {5, -1}}) {
        EXPECT_EQ(zqGetIndexByID(&vertices, id, &at), 0);
        EXPECT_EQ(at, expected) << id;
    }
    zqSetValueSint32(&vertices, 3, ZQM_ID, 1040);  // a change drops the index
    EXPECT_EQ(zqGetIndexByID(&vertices, 1040, &at), 0);
    // Position 3 now holds 1040 too and lies before 40. An answer of 40 would mean that the lookup
    // still used the index built before the change.
    EXPECT_EQ(at, 3);

    // IDs rising in a run, rising with gaps, and falling.
    const struct {
        int32_t step;
        int32_t id;
        int32_t expected;
    } shapes[] = {{1, 1030, 30}, {1, 999, -1}, {1, 1100, -1}, {2, 1060, 30}, {2, 1061, -1}, {-3, 1000 - 90, 30}};
    for (const auto& c : shapes) {
        // Rewriting every ID also removes the repeated ones left by the steps before.
        for (int32_t i = 0; i < n; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 1000 + c.step * i);
        EXPECT_EQ(zqGetIndexByID(&vertices, c.id, &at), 0);
        EXPECT_EQ(at, c.expected) << c.step << " " << c.id;
    }

    ZQR_HANDLE nodes = Make(ZQM_NODE, 40);
    for (int32_t i = 0; i < 40; ++i) zqSetValueSint32(&nodes, i, ZQM_ID, 500 - i);
    // The same lookup on nodes with falling IDs: 500 - 20 = 480 is at position 20.
    EXPECT_EQ(zqGetIndexByID(&nodes, 480, &at), 0);
    EXPECT_EQ(at, 20);
}

// Sets at the head of a linked list take a shorter way than sets further
// down it: both answer, store and report alike, on plain elements, on nodes
// and through a member served by another.
TEST_F(CApiTest, SetsAtTheHeadOfAListAsFurtherDown) {
    // Selects the setter a row goes through, and with it the type of the value passed; the
    // member's own type may differ on purpose.
    enum Kind { kSint32, kUint32, kFloats, kFloat, kString, kNullHandle };
    const struct {
        const char* what;
        int32_t type;
        uint32_t member;
        Kind kind;
        int32_t code;
        bool reportAtIndex;  // else at index 0
        uint32_t reported = 0;  // the member named in the report when not the one asked
    } cases[] = {
        {"number into a flag", ZQM_NODE, ZQM_PARENTINHERITTX, kSint32, ZQR_ERR_SET_HANDLE_TYPE, true},
        {"id", ZQM_NODE, ZQM_ID, kSint32, 0, true},
        {"unsigned into signed", ZQM_NODE, ZQM_ROTATIONTYPE, kUint32, 0, true},
        {"absent number", ZQM_NODE, ZQM_SCALEINHERITTYPE, kSint32, ZQR_ERR_MEMBER_TYPE, false},
        {"floats", ZQM_NODE, ZQM_TRANSLATION, kFloats, 0, true},
        {"one float into three", ZQM_NODE, ZQM_TRANSLATION, kFloat, 0, true},
        {"floats into a number", ZQM_NODE, ZQM_ROTATIONTYPE, kFloats, ZQR_ERR_SET_HANDLE_TYPE, true},
        {"absent floats", ZQM_NODE, ZQM_SCALEINHERITTYPE, kFloats, ZQR_ERR_MEMBER_TYPE, true},
        {"float into a handle", ZQM_OBJECT, ZQM_NODE, kFloat, ZQR_ERR_SET_HANDLE_TYPE, false},
        {"empty handle", ZQM_OBJECT, ZQM_NODE, kNullHandle, 0, true},
        {"name", ZQM_OBJECT, ZQM_NAME, kString, 0, true},
        {"served by the file name", ZQM_PICTURE, ZQM_NAME, kString, 0, true},
        {"text into a number", ZQM_NODE, ZQM_ENVREFNODE, kString, ZQR_ERR_SET_HANDLE_TYPE, true},
        {"number into a text", ZQM_OBJECT, ZQM_NAME, kUint32, ZQR_ERR_SET_HANDLE_TYPE, true},
        {"number into the file name", ZQM_PICTURE, ZQM_NAME, kSint32, ZQR_ERR_SET_HANDLE_TYPE, true, ZQM_FILENAME},
    };
    const float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    for (const auto& c : cases) {
        std::string read[2];
        for (int32_t index : {0, 1}) {
            // Each index gets a new list, so the set at the head cannot influence the one at index
            // 1.
            ZQR_HANDLE list = Make(c.type, 2);
            int32_t at = -1;
            ASSERT_EQ(zqGetIndexByID(&list, 77, &at), 0);  // the ID index is made
            zqSysClearError();
            // No row expects -1, so a kind without a case in the switch would fail the comparison
            // below.
            int code = -1;
            switch (c.kind) {
            case kSint32: code = zqSetValueSint32(&list, index, c.member, 77); break;
            case kUint32: code = zqSetValueUint32(&list, index, c.member, 77u); break;
            case kFloats: code = zqSetFloatX(&list, index, c.member, floats); break;
            case kFloat: code = zqSetValueFloat(&list, index, c.member, 1.5f); break;
            case kString: code = zqSetString(&list, index, c.member, "walk"); break;
            case kNullHandle: {
                ZQR_HANDLE none;
                zqInitHandle(&none, 0);
                code = zqSetHandle(&list, index, c.member, &none);
                break;
            }
            }
            EXPECT_EQ(code, c.code) << c.what << " at " << index;
            // A success must leave the cleared record empty. For a number into the picture's name
            // at index 1, the expected record is the set-type error, ZQM_PICTURE, 1, ZQM_FILENAME.
            // An absent member set as a number reports index 0 even when index 1 was asked for.
            const ErrorRecord expected =
                c.code == 0 ? ErrorRecord{0, 0, 0, 0}
                            : ErrorRecord{c.code, c.type, c.reportAtIndex ? index : 0, c.reported ? c.reported : c.member};
            EXPECT_EQ(LastError(), expected) << c.what << " at " << index;
            // The index was built before the set, when no element had ID 77. Finding it now shows
            // that the set updated or dropped that index.
            if (c.member == ZQM_ID) {
                ASSERT_EQ(zqGetIndexByID(&list, 77, &at), 0);
                EXPECT_EQ(at, c.code == 0 ? index : -1) << c.what << ": the ID index follows the set";
            }
            // A member the type lacks has nothing to read back; both entries stay empty and
            // compare equal.
            if (c.code == ZQR_ERR_MEMBER_TYPE) continue;
            if (zqGetMemberValueType(&list, index, c.member) == 25) {  // a text
                char text[16] = {};
                ASSERT_EQ(zqGetString2(&list, index, c.member, text, sizeof text), 0);
                read[index] = text;
            } else {
                // The words start at zero, so those the getter does not write are equal for both
                // indices.
                uint32_t words[8] = {};
                ASSERT_EQ(zqGetValue(&list, index, c.member, words), 0) << c.what;
                read[index].assign(reinterpret_cast<const char*>(words), sizeof words);
            }
        }
        // For refused sets this compares what the elements held before, so a refusal that wrote at
        // only one of the two places would show.
        EXPECT_EQ(read[0], read[1]) << c.what;
    }
    ZQR_HANDLE picture = Make(ZQM_PICTURE);
    // Written under one member and read under the other: on a picture both lead to the same text.
    ASSERT_EQ(zqSetString(&picture, 0, ZQM_NAME, "wood.tga"), 0);
    char text[16] = {};
    ASSERT_EQ(zqGetString2(&picture, 0, ZQM_FILENAME, text, sizeof text), 0);
    EXPECT_STREQ(text, "wood.tga");
}

// A handle to an element appended to a longer list sets that element as
// its head: the list's ID index follows an ID set, floats included, and a
// refusal names the element's place in the list.
TEST_F(CApiTest, SetsThroughAHandleToALaterElement) {
    // After the append the later handle still starts at its own element. Its index 0 is therefore
    // position 20 of the joined list, whose length is 20 + 1 = 21.
    ZQR_HANDLE list = Make(ZQM_OBJECT, 20);
    ZQR_HANDLE later = Make(ZQM_OBJECT);
    ASSERT_EQ(zqAppendHandle(&list, &later), 0);
    ASSERT_EQ(zqGetHandleDataCount(&list), 21);
    int32_t at = -1;
    ASSERT_EQ(zqGetIndexByID(&list, 999, &at), 0);  // the ID index is made
    ASSERT_EQ(at, -1);
    ASSERT_EQ(zqSetValueSint32(&later, 0, ZQM_ID, 77), 0);
    ASSERT_EQ(zqGetIndexByID(&list, 77, &at), 0);
    EXPECT_EQ(at, 20);
    ASSERT_EQ(zqSetValueUint32(&later, 0, ZQM_ID, 78u), 0);
    ASSERT_EQ(zqGetIndexByID(&list, 78, &at), 0);
    EXPECT_EQ(at, 20);

    zqSysClearError();
    EXPECT_EQ(zqSetString(&later, 0, ZQM_ID, "77"), ZQR_ERR_SET_HANDLE_TYPE);
    // The refused text is reported at position 20, although the call was given index 0. The absent
    // member below is reported at index 0 instead.
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_OBJECT, 20, ZQM_ID}));
    EXPECT_EQ(zqSetValueSint32(&later, 0, ZQM_TRANSLATION, 1), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{12, ZQM_OBJECT, 0, ZQM_TRANSLATION}));
    int32_t id = 0;
    ASSERT_EQ(zqGetValueSint32(&list, 20, ZQM_ID, &id), 0);
    // 78 was the last accepted ID; neither the text "77" nor the number for the absent member may
    // have replaced it.
    EXPECT_EQ(id, 78) << "refused sets change nothing";
}

// A run equals its single calls on packed and linked lists, with numbers
// converted where the member's type differs and components taken at the
// given stride; it stops at the first failure.
TEST_F(CApiTest, RunsSetAsTheirSingleCalls) {
    const int32_t ints[] = {7, -3, 12, 40, 5};
    // At stride 3 the second element takes 9, 4, 5.25; at stride 4 it takes 4, 5.25, 6. The
    // longest run asks for four elements at stride 4, which is 16 floats, so the array must not
    // become shorter than that.
    const float floats[] = {1.5f, -2, 3, 9, 4, 5.25f, 6, 9, -7, 8, 0.5f, 9, 10, 11, 12, 9, 13, 14, 15, 9};
    const struct {
        int32_t type;
        uint32_t member;
        bool isFloat;
        // Distance in floats between the values of neighbouring elements; rows with integers do
        // not use it.
        int32_t stride;
    } cases[] = {
        {ZQM_POLYGON, ZQM_MATERIALCLUSTER, false, 0},  // rows of a packed list
        {ZQM_VERTEX, ZQM_ID, false, 0},
        {ZQM_VECTOR3, ZQM_ID, false, 0},               // value elements
        {ZQM_UIDKEY, ZQM_ID, false, 0},                // an unsigned member
        {ZQM_UVLAYER, ZQM_UV, false, 0},               // a linked list
        {ZQM_VERTEX, ZQM_POSITION, true, 3},
        {ZQM_VECTOR3, ZQM_VALUE, true, 4},             // every fourth float left out
        {ZQM_VECTOR2, ZQM_VALUE, true, 2},
        {ZQM_VECTOR4, ZQM_VALUE, true, 4},
    };
    // The member's words in every element of both lists.
    auto same = [](ZQR_HANDLE* a, ZQR_HANDLE* b, uint32_t member) {
        for (int32_t i = 0; i < 5; ++i) {
            uint32_t x[4] = {}, y[4] = {};
            if (zqGetValue(a, i, member, x) != 0 || zqGetValue(b, i, member, y) != 0) return false;
            if (std::memcmp(x, y, sizeof x) != 0) return false;
        }
        return true;
    };
    for (const auto& c : cases) {
        ZQR_HANDLE singles = Make(c.type, 5), runs = Make(c.type, 5);
        // The run covers elements 1 to 3 only. Elements 0 and 4 would otherwise keep IDs that
        // differ between the two lists, and the comparison of all five would fail.
        if (c.member == ZQM_ID)  // IDs count on from list to list: the same where a run writes none
            for (int32_t i = 0; i < 5; ++i) {
                zqSetValueSint32(&singles, i, ZQM_ID, 100 + i);
                zqSetValueSint32(&runs, i, ZQM_ID, 100 + i);
            }
        // Element i takes value i - 1, as the run does when it starts at element 1: that element
        // gets 7, the next one -3.
        for (int32_t i = 1; i < 4; ++i) {
            if (c.isFloat) zqSetFloatX(&singles, i, c.member, floats + (i - 1) * c.stride);
            else zqSetValueSint32(&singles, i, c.member, ints[i - 1]);
        }
        const int code = c.isFloat ? zqSetFloatXRun(&runs, 1, 3, c.member, floats, c.stride)
                                   : zqSetValueSint32Run(&runs, 1, 3, c.member, ints);
        EXPECT_EQ(code, 0) << std::hex << c.type;
        EXPECT_TRUE(same(&singles, &runs, c.member)) << std::hex << c.type << " " << c.member;
        EXPECT_EQ(zqSetValueSint32Run(&runs, 0, 0, c.member, ints), 0) << "an empty run sets nothing";
        EXPECT_TRUE(same(&singles, &runs, c.member));

        // Past the end: the elements before are set, the first outside reported.
        zqSysClearError();
        // The run asks for elements 3 to 6 of a list of five. Elements 3 and 4 are set, 5 is
        // reported, and the two sets are not undone.
        const int past = c.isFloat ? zqSetFloatXRun(&runs, 3, 4, c.member, floats, c.stride)
                                   : zqSetValueSint32Run(&runs, 3, 4, c.member, ints);
        EXPECT_EQ(past, ZQR_ERR_HANDLE_COUNT) << std::hex << c.type;
        EXPECT_EQ(LastError(), (ErrorRecord{6, c.type, 5, c.member}));
        uint32_t words[4] = {};
        EXPECT_EQ(zqGetValue(&runs, 4, c.member, words), 0);
        if (c.isFloat) {
            float first = 0;
            std::memcpy(&first, words, sizeof first);
            // Element 4 is the second of the run, so its first component is the float one stride
            // in: 9 at stride 3, 3 at stride 2 and 4 at stride 4.
            EXPECT_EQ(first, floats[c.stride]);
        } else {
            // The second integer is -3. An unsigned member returns the same bits, which the cast
            // turns back into -3.
            EXPECT_EQ(static_cast<int32_t>(words[0]), ints[1]);
        }
    }

    // IDs written by a run are found by ID, also after the index was built.
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, 6);
    int32_t at = -1;
    // This lookup is made only to have the index built before the run changes the IDs.
    EXPECT_EQ(zqGetIndexByID(&vertices, 3, &at), 0);
    const int32_t ids[] = {20, 21, 22, 23, 24, 25};
    EXPECT_EQ(zqSetValueSint32Run(&vertices, 0, 6, ZQM_ID, ids), 0);
    EXPECT_EQ(zqGetIndexByID(&vertices, 24, &at), 0);
    EXPECT_EQ(at, 4);

    // A member the class lacks is refused as the single call refuses it.
    zqSysClearError();
    EXPECT_EQ(zqSetValueSint32Run(&vertices, 0, 3, ZQM_ANGLEUNIT, ids), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(LastError()[0], ZQR_ERR_MEMBER_TYPE);
}

// Scene -> object list -> node list, the scene's unit and the requested one.
TEST_F(CApiTest, AnglesConvertOnRead) {
    // Unit 1 is degrees and 0 is radians; a request of -1 returns the number as stored. One radian
    // read in degrees gives 57.29578.
    const struct {
        int32_t sceneUnit;
        int32_t requested;
        float stored;
        float expected;
    } cases[] = {
        {1, 0, 90.0f, 1.5707963f}, {1, 1, 90.0f, 90.0f}, {1, -1, 90.0f, 90.0f},
        {0, 1, 1.0f, 57.29578f},   {0, 0, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE scene = Make(ZQM_SCENE), objects = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 2);
        ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &objects), 0);
        ASSERT_EQ(zqSetHandle(&objects, 0, ZQM_NODE, &nodes), 0);
        ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, c.sceneUnit), 0);
        const float in[4] = {c.stored, 0, 0, 0};
        // The angle goes to the second node, so the scene's unit has to be found from an element
        // that is not the head of its list.
        ASSERT_EQ(zqSetFloatX(&nodes, 1, ZQM_ROTATION, in), 0);
        zqSysSetAngleUnit(c.requested);
        float out[4] = {};
        EXPECT_EQ(zqGetFloatX(&nodes, 1, ZQM_ROTATION, out), 0);
        EXPECT_NEAR(out[0], c.expected, 1e-5) << c.sceneUnit << " " << c.requested;
        EXPECT_EQ(out[1], 0.0f);
        zqSysSetAngleUnit(-1);
        EXPECT_EQ(zqGetFloatX(&nodes, 1, ZQM_ROTATION, out), 0);
        // Reading again with -1 shows that the conversion touched only the copy handed out, not
        // the stored angle.
        EXPECT_EQ(out[0], c.stored) << "stored unchanged";
        zqDeleteHandle(&scene);
    }
}

TEST_F(CApiTest, CornersResolveTheirVertexInTheModel) {
    ZQR_HANDLE model = Make(ZQM_MODEL), vertices = Make(ZQM_VERTEX, 4), polygons = Make(ZQM_POLYGON, 1),
               corners = Make(ZQM_POLYVTX, 3);
    for (int32_t i = 0; i < 4; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 10 + i);
    // A corner keeps its vertex as an ID, written as a number. Read as a handle, the same member
    // is looked up in the vertex list of the model that holds the corner.
    ASSERT_EQ(zqSetValueSint32(&corners, 1, ZQM_VERTEX, 12), 0);
    ZQR_HANDLE out{};
    // The corner list is not linked to a polygon or model here, so there are no vertices to search
    // and the read fails.
    EXPECT_EQ(zqGetHandle(&corners, 1, ZQM_VERTEX, &out), ZQR_ERR_HANDLE_NULL) << "no model yet";

    ASSERT_EQ(zqSetHandle(&polygons, 0, ZQM_POLYVTX, &corners), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_POLYGON, &polygons), 0);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_VERTEX, &vertices), 0);
    ZQR_HANDLE inner{};
    ASSERT_EQ(zqGetHandle(&polygons, 0, ZQM_POLYVTX, &inner), 0);
    EXPECT_EQ(inner.object, corners.object);
    ASSERT_EQ(zqGetHandle(&inner, 1, ZQM_VERTEX, &out), 0);
    // The result refers to the vertex list that was linked, not to a copy with one vertex in it.
    EXPECT_EQ(out.object, vertices.object);
    auto* list = zqSysGetSystem()->BaseListOf(static_cast<ZQR_CORE::IRef*>(out.object));
    // IDs run from 10, so 12 is at position 2. The object is the same one the vertices handle
    // names, so only the list's cursor tells which vertex was meant.
    EXPECT_EQ(list->GetIndex(), 2) << "the cursor on that ID";
}

}  // namespace
