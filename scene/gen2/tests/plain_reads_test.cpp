// Reads and sets on rows of packed lists and on elements of linked lists
// past their head answer as the general calls answer: the same values,
// codes, reports, list views, ID lookups and handed-out handles.
#include <cstring>

#include "capi_support.h"
#include "system.h"

using namespace gen2_test;

namespace {

using PlainReadsTest = LibraryPeriod;

// Names the typed call a table row uses, so one loop can drive them all through Read.
enum Getter { kSint32, kFloat, kFloatX, kFloatX3, kHandle };

// Reads with the typed getter into words; its code.
int Read(Getter getter, ZQR_HANDLE* list, int32_t index, uint32_t member, uint32_t words[4]) {
    // Each call writes into the same four words, whatever its result type, so the outcome can be
    // compared byte for byte with the general read and an untouched receiver keeps what the caller
    // put there.
    switch (getter) {
    case kSint32: return zqGetValueSint32(list, index, member, reinterpret_cast<int32_t*>(words));
    case kFloat: return zqGetValueFloat(list, index, member, reinterpret_cast<float*>(words));
    case kFloatX: return zqGetFloatX(list, index, member, reinterpret_cast<float*>(words));
    case kFloatX3: {
        auto* f = reinterpret_cast<float*>(words);
        return zqGetValueFloatX3(list, index, member, &f[0], &f[1], &f[2]);
    }
    case kHandle: {
        ZQR_HANDLE out{};
        const int code = zqGetHandle(list, index, member, &out);
        // The object pointer is copied even when the call failed. Since out starts zeroed, a
        // failure that leaves it alone shows as zero words, not as the caller's old contents.
        std::memcpy(words, &out.object, sizeof out.object);
        return code;
    }
    }
    // Reached only for a value outside the enum.
    return -1;
}

// Asks the list behind the handle for its current position, which the C calls themselves don't
// return.
int32_t ViewIndex(ZQR_HANDLE* list) {
    return zqSysGetSystem()->BaseListOf(static_cast<ZQR_CORE::IRef*>(list->object))->GetIndex();
}

TEST_F(PlainReadsTest, ValuesAndViewsAsTheGeneralRead) {
    const struct {
        int32_t type;
        uint32_t member;
        Getter getter;
        int32_t components;  // stored per element
    } cases[] = {
        {ZQM_POLYGON, ZQM_MATERIALCLUSTER, kSint32, 1},  // rows of a packed list
        {ZQM_VERTEX, ZQM_POSITION, kFloatX3, 3},
        {ZQM_VERTEX, ZQM_POSITION, kFloatX, 3},
        {ZQM_VECTOR3, ZQM_VALUE, kFloatX3, 3},           // value elements
        {ZQM_VECTOR3, ZQM_ID, kSint32, 1},
        {ZQM_VECTOR2, ZQM_VALUE, kFloatX, 2},
        {ZQM_VECTOR4, ZQM_VALUE, kFloatX, 4},
        {ZQM_ENVWEIGHT, ZQM_WEIGHT, kFloat, 1},          // a linked list
        {ZQM_UVLAYER, ZQM_UV, kSint32, 1},               // a member served by another
        {ZQM_POLYGON, ZQM_POLYVTX, kHandle, 1},          // links held by rows
        {ZQM_VERTEX, ZQM_WEIGHT, kHandle, 1},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE list = Make(c.type, 4);
        // Fills each row with its own values first, for instance the numbers 40, 33, 26 and 19, so
        // a read that lands on the wrong row can't match by accident.
        for (int32_t i = 0; i < 4; ++i) {
            if (c.getter == kHandle) {
                ZQR_HANDLE held = Make(c.member == ZQM_POLYVTX ? ZQM_POLYVTX : ZQM_ENVWEIGHT, 3);
                // Each row gets a list made for it alone, as a link set into a second row would
                // leave the first.
                ASSERT_EQ(zqSetHandle(&list, i, c.member, &held), 0);
            } else if (c.getter == kSint32) {
                ASSERT_EQ(zqSetValueSint32(&list, i, c.member, 40 - 7 * i), 0);
            } else {
                const float in[4] = {1.5f + i, -2.0f * i, 0.25f, 9.0f + i};
                // Four floats are always offered; how many of them count depends on the member,
                // and the comparison below looks at the stored ones only.
                ASSERT_EQ(zqSetFloatX(&list, i, c.member, in), 0);
            }
        }
        // Jumps back and forth, so each read has to find its row from the list's start whatever
        // the view was left on: after 2, index 0 means row 0, not row 2.
        for (int32_t i : {2, 0, 3, 1}) {
            zqSysClearError();
            uint32_t typed[4] = {}, general[4] = {};
            ASSERT_EQ(Read(c.getter, &list, i, c.member, typed), 0) << std::hex << c.type << " " << c.member;
            EXPECT_EQ(LastError(), (ErrorRecord{0, 0, 0, 0}));
            // Checked before the general read, so the view seen here is the typed read's doing.
            // Env weights and UV layers are left out of this check.
            if (c.type != ZQM_ENVWEIGHT && c.type != ZQM_UVLAYER) {
                EXPECT_EQ(ViewIndex(&list), i) << "the view on it";
            }
            ASSERT_EQ(zqGetValue(&list, i, c.member, general), 0);
            // A handle is compared as a bare pointer, two words where pointers take 8 bytes. A
            // two-component value compares 8 bytes and leaves the unused words out.
            const size_t words = c.getter == kHandle ? sizeof(void*) / 4 : size_t(c.components);
            EXPECT_EQ(std::memcmp(typed, general, 4 * words), 0) << std::hex << c.type << " " << c.member << " " << i;
        }
    }

    // A packed list handed out is viewed from its start, as the general
    // read leaves it.
    ZQR_HANDLE polygons = Make(ZQM_POLYGON, 2), corners = Make(ZQM_POLYVTX, 4);
    ASSERT_EQ(zqSetHandle(&polygons, 1, ZQM_POLYVTX, &corners), 0);
    int32_t vertex = 0;
    ASSERT_EQ(zqGetValueSint32(&corners, 3, ZQM_VERTEX, &vertex), 0);
    // Proves that the view stands on 3 beforehand; otherwise the 0 expected after the handout
    // could simply be where it started.
    ASSERT_EQ(ViewIndex(&corners), 3);
    ZQR_HANDLE out{};
    ASSERT_EQ(zqGetHandle(&polygons, 1, ZQM_POLYVTX, &out), 0);
    // The handle refers to the very list that was set, not to a copy, which is why its view can be
    // checked through corners.
    EXPECT_EQ(out.object, corners.object);
    EXPECT_EQ(ViewIndex(&corners), 0);

    // Reads further down a linked list, from an element past its head.
    ZQR_HANDLE weights = Make(ZQM_ENVWEIGHT, 3), more = Make(ZQM_ENVWEIGHT, 2);
    // Marks the second element of the shorter list. Once that list is appended to three others,
    // the same element is index 3 + 1 = 4 from the head.
    ASSERT_EQ(zqSetValueFloat(&more, 1, ZQM_WEIGHT, 0.75f), 0);
    ASSERT_EQ(zqAppendHandle(&weights, &more), 0);
    float weight = 0;
    EXPECT_EQ(zqGetValueFloat(&weights, 4, ZQM_WEIGHT, &weight), 0);
    EXPECT_EQ(weight, 0.75f);
    // The handle more still refers to its own first element, now in the middle of the joined list,
    // and indices count from there: 1 reaches the element that weights reaches with 4.
    EXPECT_EQ(zqGetValueFloat(&more, 1, ZQM_WEIGHT, &weight), 0);
    EXPECT_EQ(weight, 0.75f);
}

// Failures are the general read's: codes, reports, and what the receiver
// keeps.
TEST_F(PlainReadsTest, FailuresAsTheGeneralRead) {
    // The returned code and the recorded one are expected separately and need not match: index 4
    // of four Vector3 values returns ZQR_ERR_HANDLE_TYPE but records 6, while the same overrun on
    // vertex rows returns ZQR_ERR_HANDLE_COUNT. A missing member is reported with index 0,
    // whatever index was asked for, and reading three floats from a Vector2 fails without a
    // report.
    const struct {
        const char* what;
        int32_t type;
        uint32_t member;
        Getter getter;
        int32_t index;
        int code;
        ErrorRecord report;
        uint32_t kept;  // the receiver's first word afterwards
    } cases[] = {
        {"past the rows", ZQM_VERTEX, ZQM_ID, kSint32, 4, ZQR_ERR_HANDLE_COUNT, {6, ZQM_VERTEX, 4, ZQM_ID}, 77},
        {"past the values", ZQM_VECTOR3, ZQM_VALUE, kFloatX3, 4, ZQR_ERR_HANDLE_TYPE, {6, ZQM_VECTOR3, 4, ZQM_VALUE}, 77},
        {"past the linked elements", ZQM_ENVWEIGHT, ZQM_NODE, kSint32, 4, ZQR_ERR_HANDLE_COUNT,
         {6, ZQM_ENVWEIGHT, 4, ZQM_NODE}, 77},
        {"a member the rows lack", ZQM_VERTEX, ZQM_ANGLEUNIT, kSint32, 2, ZQR_ERR_MEMBER_TYPE,
         {12, ZQM_VERTEX, 0, ZQM_ANGLEUNIT}, 0},
        {"a member the elements lack", ZQM_ENVWEIGHT, ZQM_ANGLEUNIT, kFloat, 1, ZQR_ERR_MEMBER_TYPE,
         {12, ZQM_ENVWEIGHT, 0, ZQM_ANGLEUNIT}, 0},
        {"an unsigned member", ZQM_UIDKEY, ZQM_ID, kSint32, 1, ZQR_ERR_HANDLE_TYPE, {5, ZQM_UIDKEY, 1, ZQM_KEY}, 0},
        {"floats of a number", ZQM_POLYGON, ZQM_MATERIALCLUSTER, kFloatX, 1, ZQR_ERR_HANDLE_TYPE,
         {5, ZQM_POLYGON, 1, ZQM_MATERIALCLUSTER}, 77},
        {"three floats of two", ZQM_VECTOR2, ZQM_VALUE, kFloatX3, 1, ZQR_ERR_HANDLE_TYPE, {0, 0, 0, 0}, 77},
        {"a number of floats", ZQM_VERTEX, ZQM_POSITION, kSint32, 1, ZQR_ERR_HANDLE_TYPE,
         {5, ZQM_VERTEX, 1, ZQM_POSITION}, 0},
        {"a link outside a model", ZQM_POLYGON, ZQM_MATERIALCLUSTER, kHandle, 1, ZQR_ERR_HANDLE_NULL, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE list = Make(c.type, 4);
        zqSysClearError();
        // 77 shows whether the receiver was written: where it survives, the call failed before
        // touching it, and where 0 is expected, the receiver was cleared. In the handle case the 0
        // comes through Read, which copies its zeroed handle.
        uint32_t words[4] = {77, 77, 77, 77};
        EXPECT_EQ(Read(c.getter, &list, c.index, c.member, words), c.code) << c.what;
        EXPECT_EQ(LastError(), c.report) << c.what;
        EXPECT_EQ(words[0], c.kept) << c.what;
    }
}

// Sets further down a list: stored, refused and reported alike, the ID
// index following an ID set and links taken from their former owner.
TEST_F(PlainReadsTest, SetsFurtherDownAsTheGeneralSet) {
    // The kind of input a case offers, which selects the setter; the last two both go through
    // zqSetHandle and differ in the type of the linked list.
    enum Value { kNumber, kFloats, kText, kCorners, kWeights };
    const struct {
        const char* what;
        int32_t type;
        uint32_t member;
        Value value;
        int code;
        ErrorRecord report;
    } cases[] = {
        {"a row's number", ZQM_POLYGON, ZQM_MATERIALCLUSTER, kNumber, 0, {0, 0, 0, 0}},
        {"a row's floats", ZQM_VERTEX, ZQM_POSITION, kFloats, 0, {0, 0, 0, 0}},
        {"a value element's floats", ZQM_VECTOR3, ZQM_VALUE, kFloats, 0, {0, 0, 0, 0}},
        {"a linked element's number", ZQM_ENVWEIGHT, ZQM_NODE, kNumber, 0, {0, 0, 0, 0}},
        {"a served member", ZQM_UVLAYER, ZQM_UV, kNumber, 0, {0, 0, 0, 0}},
        {"a row's link", ZQM_POLYGON, ZQM_POLYVTX, kCorners, 0, {0, 0, 0, 0}},
        {"floats into a number", ZQM_POLYGON, ZQM_MATERIALCLUSTER, kFloats, ZQR_ERR_SET_HANDLE_TYPE,
         {10, ZQM_POLYGON, 2, ZQM_MATERIALCLUSTER}},
        {"a text into a number", ZQM_ENVWEIGHT, ZQM_NODE, kText, ZQR_ERR_SET_HANDLE_TYPE,
         {10, ZQM_ENVWEIGHT, 2, ZQM_NODE}},
        {"a member the rows lack", ZQM_VERTEX, ZQM_ANGLEUNIT, kNumber, ZQR_ERR_MEMBER_TYPE,
         {12, ZQM_VERTEX, 0, ZQM_ANGLEUNIT}},
        {"a link of another type", ZQM_POLYGON, ZQM_POLYVTX, kWeights, ZQR_ERR_SET_HANDLE_TYPE,
         {10, ZQM_POLYGON, 0, ZQM_POLYVTX}},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE list = Make(c.type, 4), link{};
        // Only the two link cases need a list to set; the others leave link empty.
        if (c.value == kCorners || c.value == kWeights) link = Make(c.value == kCorners ? ZQM_POLYVTX : ZQM_ENVWEIGHT, 2);
        // Comes after the lists are made, so the record compared below is the setter's own.
        // Successful sets are expected to leave it all zero.
        zqSysClearError();
        const float floats[4] = {1.5f, -2, 3, 4};
        int code = -1;
        switch (c.value) {
        case kNumber: code = zqSetValueSint32(&list, 2, c.member, 17); break;
        case kFloats: code = zqSetFloatX(&list, 2, c.member, floats); break;
        case kText: code = zqSetString(&list, 2, c.member, "17"); break;
        case kCorners:
        case kWeights: code = zqSetHandle(&list, 2, c.member, &link); break;
        }
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(LastError(), c.report) << c.what;
        // A refused set has stored nothing to read back.
        if (c.code != 0) continue;
        uint32_t words[4] = {};
        // Reads back through the general call, so a typed setter that stored in the wrong place or
        // form is noticed.
        ASSERT_EQ(zqGetValue(&list, 2, c.member, words), 0) << c.what;
        if (c.value == kNumber) {
            EXPECT_EQ(words[0], 17u) << c.what;
        }
        if (c.value == kFloats) {
            // 12 bytes are three floats: the cases that get this far with floats are a vertex
            // position and a Vector3 value. The fourth float given is not expected back.
            EXPECT_EQ(std::memcmp(words, floats, 12), 0) << c.what;
        }
        if (c.value == kCorners) {
            ZQR_HANDLE held{};
            ASSERT_EQ(zqGetHandle(&list, 2, c.member, &held), 0);
            EXPECT_EQ(held.object, link.object) << c.what;
            // Set into another row, it leaves the first.
            ASSERT_EQ(zqSetHandle(&list, 3, c.member, &link), 0);
            ASSERT_EQ(zqGetHandle(&list, 2, c.member, &held), 0);
            EXPECT_EQ(held.object, nullptr) << c.what;
        }
    }

    // An ID set on a row or a value element after the ID index was made.
    for (int32_t type : {ZQM_VERTEX, ZQM_VECTOR3}) {
        ZQR_HANDLE list = Make(type, 5);
        // IDs run from 10 to 14, so none equals its position and a lookup can't succeed by
        // position alone: ID 13 sits at 3.
        for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(zqSetValueSint32(&list, i, ZQM_ID, 10 + i), 0);
        int32_t at = -1;
        // This first lookup has to come before the ID changes, as it leaves an index that the
        // following set must bring up to date.
        ASSERT_EQ(zqGetIndexByID(&list, 13, &at), 0);
        ASSERT_EQ(at, 3);
        ASSERT_EQ(zqSetValueSint32(&list, 3, ZQM_ID, 90), 0);
        ASSERT_EQ(zqGetIndexByID(&list, 90, &at), 0);
        EXPECT_EQ(at, 3) << std::hex << type;
        // The old ID must be gone as well. Finding nothing is no failure: the code is 0 and the
        // position is -1.
        ASSERT_EQ(zqGetIndexByID(&list, 13, &at), 0);
        EXPECT_EQ(at, -1) << std::hex << type;
    }
}

}  // namespace
