/*
 * Drives the library's C interface for reading and writing scene members through handles, and
 * checks returned codes, output buffers and queued error reports together. The tests build handles
 * with the fixture's Create or MakeScene, call typed, generic or raw accessors on them, and
 * compare what comes back. Error reports pile up in the fixture until TakeReports hands them over
 * and empties the queue, so a test that expects an exact list has to drain earlier failures first.
 * The angle unit passed to zqSysSetAngleUnit is system-wide state that later reads depend on.
 */
#include <cstring>
#include <string>

#include "test_support.h"

namespace {

class MemberAccessTest : public SceneTest {};

// A report holds the code, the handle's type, the element index and the member. The empty handle
// has no type, so its report carries 0 there but still keeps the requested index 2.
TEST_F(MemberAccessTest, LookupFailuresReportOnceWithTheirValues) {
    ZQR_HANDLE node = Create(ZQM_NODE);
    ZQR_HANDLE empty{};
    float f[3];
    int32_t i = 0;
    // Captureless lambdas convert to plain function pointers, so the handles and buffers come in
    // as arguments and a case leaves unnamed those it does not use.
    struct Case {
        const char* name;
        int (*call)(ZQR_HANDLE*, ZQR_HANDLE*, float*, int32_t*);
        int code;
        ErrorReport report;
    } cases[] = {
        {"empty handle", [](ZQR_HANDLE*, ZQR_HANDLE* e, float* v, int32_t*) { return zqGetValue(e, 2, ZQM_ROTATION, v); },
         3, {3, 0, 2, ZQM_ROTATION}},
        {"null buffer", [](ZQR_HANDLE* n, ZQR_HANDLE*, float*, int32_t*) { return zqGetValue(n, 0, ZQM_ROTATION, nullptr); },
         19, {19, ZQM_NODE, 0, ZQM_ROTATION}},
        {"unknown member", [](ZQR_HANDLE* n, ZQR_HANDLE*, float* v, int32_t*) { return zqGetValue(n, 0, ZQM_ANGLEUNIT, v); },
         12, {12, ZQM_NODE, 0, ZQM_ANGLEUNIT}},
        {"read-only member", [](ZQR_HANDLE* n, ZQR_HANDLE*, float* v, int32_t*) { return zqSetValue(n, 0, ZQM_BASENAME, v); },
         12, {12, ZQM_NODE, 0, ZQM_BASENAME}},
        {"computed value", [](ZQR_HANDLE* n, ZQR_HANDLE*, float* v, int32_t*) { return zqSetValue(n, 0, ZQM_WORLDSCALE, v); },
         12, {12, ZQM_NODE, 0, ZQM_WORLDSCALE}},
        {"uncountable", [](ZQR_HANDLE* n, ZQR_HANDLE*, float*, int32_t* c) { return zqGetValueCount(n, 0, ZQM_ROTATION, c); },
         12, {12, ZQM_NODE, 0, ZQM_ROTATION}},
        {"signed set on item type", [](ZQR_HANDLE* n, ZQR_HANDLE*, float*, int32_t*) { return zqSetValueSint32(n, 0, ZQM_ITEMTYPE, 1); },
         13, {13, ZQM_NODE, 0, ZQM_ITEMTYPE}},
        {"float set on signed", [](ZQR_HANDLE* n, ZQR_HANDLE*, float*, int32_t*) { return zqSetValueFloat(n, 0, ZQM_ROTATIONTYPE, 1.0f); },
         5, {5, ZQM_NODE, 0, ZQM_ROTATIONTYPE}},
        {"bool get on float3", [](ZQR_HANDLE* n, ZQR_HANDLE*, float*, int32_t* b) { return zqGetValueBool(n, 0, ZQM_SCALE, b); },
         5, {5, ZQM_NODE, 0, ZQM_SCALE}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(&node, &empty, f, &i), c.code) << c.name;
        // Exactly one report may be waiting here. Taking it also empties the queue for the next
        // case.
        EXPECT_EQ(TakeReports(), std::vector<ErrorReport>{c.report}) << c.name;
    }
}

TEST_F(MemberAccessTest, TypedAccessorsReadWhatWasWritten) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    ZQR_HANDLE node = Create(ZQM_NODE);
    EXPECT_EQ(zqSetValueFloatX3(&node, 0, ZQM_TRANSLATION, 1, 2, 3), 0);
    float xyz[3] = {};
    EXPECT_EQ(zqGetFloatX(&node, 0, ZQM_TRANSLATION, xyz), 0);
    EXPECT_EQ(std::vector<float>(xyz, xyz + 3), (std::vector<float>{1, 2, 3}));
    float q[4];
    // A new node's quaternion is the identity, with w last: 0, 0, 0, 1.
    zqGetValueFloatX4(&node, 0, ZQM_QUATERNION, &q[0], &q[1], &q[2], &q[3]);
    EXPECT_EQ(std::vector<float>(q, q + 4), (std::vector<float>{0, 0, 0, 1}));
    // Starting from -1 tells a flag that was really read as 1 or 0 from one that was never
    // written.
    int32_t flag = -1;
    zqGetValueBool(&node, 0, ZQM_PARENTINHERITSY, &flag);
    EXPECT_EQ(flag, 1);
    zqSetBool(&node, 0, ZQM_PARENTINHERITSY, 0);
    EXPECT_EQ(zqGetSint32(&node, 0, ZQM_PARENTINHERITSY), 0) << "bool is not a signed member";
    zqGetValueBool(&node, 0, ZQM_PARENTINHERITSY, &flag);
    EXPECT_EQ(flag, 0);
    zqSetSint32(&node, 0, ZQM_ROTATIONTYPE, 4);
    EXPECT_EQ(zqGetSint32(&node, 0, ZQM_ROTATIONTYPE), 4);
    float base[3] = {0.5f, 1.5f, 2.5f};
    EXPECT_EQ(zqSetFloatX(&scene, 0, ZQM_COORDINATESBASE, base), 0);
    float x = 0, y = 0;
    // A null output skips its component without shifting the others: from 0.5, 1.5, 2.5 the third
    // value still lands in y.
    EXPECT_EQ(zqGetValueFloatX3(&scene, 0, ZQM_COORDINATESBASE, &x, nullptr, &y), 0);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 2.5f);
    x = y = -1;
    // The accessor's width must match the member. Asking a three-float member for two floats fails
    // rather than returning the first two.
    EXPECT_EQ(zqGetValueFloatX2(&scene, 0, ZQM_COORDINATESBASE, &x, &y), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(x, -1) << "a failed read leaves the outputs alone";
    char version[64];
    zqGetString(&scene, 0, ZQM_ZQRVERSION, version);
    EXPECT_STREQ(version, zqSysGetVersion());
    int32_t length = 0;
    // The length leaves out the terminator: 0 for a name not yet set, then 4 for a four-letter
    // one.
    zqGetNbString(&scene, 0, ZQM_TOOLNAME, &length);
    EXPECT_EQ(length, 0);
    zqSetString(&scene, 0, ZQM_TOOLNAME, "Maya");
    zqGetValueNbString(&scene, 0, ZQM_TOOLNAME, &length);
    EXPECT_EQ(length, 4);
}

// The size counts the terminator, so a buffer of n bytes receives at most n - 1 characters: size 4
// gives "abc", size 6 drops just the last letter, and size 7 is the first to hold all six.
TEST_F(MemberAccessTest, GetString2CutsToTheBufferAndRefusesNoRoom) {
    ZQR_HANDLE node = Create(ZQM_NODE);
    zqSetString(&node, 0, ZQM_NAME, "abcdef");
    struct Case {
        int32_t size;
        const char* expected;
    } cases[] = {{4, "abc"}, {6, "abcde"}, {7, "abcdef"}, {1, ""}, {50, "abcdef"}};
    for (const auto& c : cases) {
        char buffer[64];
        // The filler makes stray writes visible. The array is larger than the largest size tried,
        // 50, so the byte at index size can be inspected.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(zqGetString2(&node, 0, ZQM_NAME, buffer, c.size), 0);
        EXPECT_STREQ(buffer, c.expected) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "nothing past the buffer";
    }
    // The pointer passed below starts in the middle, so with size 0 a terminator placed at size -
    // 1 would hit guard[1] and show.
    char guard[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(zqGetString2(&node, 0, ZQM_NAME, guard + 2, 0), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(zqGetString2(&node, 0, ZQM_NAME, guard + 2, -3), ZQR_ERR_BUFFER_NULL);
    EXPECT_EQ(std::string(guard, 4), "####");
    // Drops the reports of the two refusals so that the count below covers one call.
    TakeReports();
    char buffer[8];
    EXPECT_EQ(zqGetString2(&node, 0, ZQM_ROTATION, buffer, 8), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(TakeReports().size(), 2u) << "a failing count is reported again";
}

// The name splits at the double underscore, and the attribute part keeps it: "__tag01" has 2 + 5 =
// 7 characters.
TEST_F(MemberAccessTest, NamesSplitThroughTheInterface) {
    ZQR_HANDLE node = Create(ZQM_NODE);
    zqSetString(&node, 0, ZQM_NAME, "arm__tag01");
    char text[32];
    zqGetString(&node, 0, ZQM_BASENAME, text);
    EXPECT_STREQ(text, "arm");
    zqGetString(&node, 0, ZQM_ATTRIBUTENAME, text);
    EXPECT_STREQ(text, "__tag01");
    int32_t n = 0;
    zqGetValueCount(&node, 0, ZQM_ATTRIBUTENAME, &n);
    EXPECT_EQ(n, 7);
}

TEST_F(MemberAccessTest, LinksCheckTypesCountElementsAndDetachTheFormerItem) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    ZQR_HANDLE node = Create(ZQM_NODE);
    // For a refused link the report's last field is the type of the offered handle, not the
    // member.
    EXPECT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &node), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_SCENE, 0, ZQM_NODE}}));
    ZQR_HANDLE object = Create(ZQM_OBJECT);
    EXPECT_EQ(zqSetHandle(&node, 0, ZQM_ITEM, &object), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, ZQM_NODE, 0, ZQM_OBJECT}}));
    EXPECT_EQ(zqGetSint32(&node, 0, ZQM_ITEMTYPE), 0);

    int32_t count = -1;
    // Read as a signed integer, a link member gives the number of elements in the linked list: 0
    // without a link, 2 once a second object follows the first.
    EXPECT_EQ(zqGetValueSint32(&scene, 0, ZQM_OBJECT, &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &object), 0);
    ZQR_HANDLE other = Create(ZQM_OBJECT);
    zqSetHandle(&object, 0, ZQM_NEXT, &other);
    zqGetValueSint32(&scene, 0, ZQM_OBJECT, &count);
    EXPECT_EQ(count, 2);
    // The count is derived from the list, so it cannot be written.
    EXPECT_EQ(zqSetValueSint32(&scene, 0, ZQM_OBJECT, 5), ZQR_ERR_MEMBER_READONLY);
    TakeReports();

    // Replacing the link: the former list leaves the scene and may die alone.
    ZQR_HANDLE replacement = Create(ZQM_OBJECT);
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &replacement), 0);
    // The tail goes while the former head still links to it, then the head. Both deletions must
    // succeed, and the scene must keep its new link.
    ASSERT_EQ(zqDeleteHandle(&other), 0);
    ASSERT_EQ(zqDeleteHandle(&object), 0);
    ZQR_HANDLE linked;
    zqGetHandle(&scene, 0, ZQM_OBJECT, &linked);
    EXPECT_EQ(linked.object, replacement.object);
    ZQR_HANDLE none{};
    // An empty handle clears the link.
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &none), 0);
    zqGetHandle(&scene, 0, ZQM_OBJECT, &linked);
    EXPECT_EQ(linked.object, nullptr);
    EXPECT_TRUE(TakeReports().empty());
}

// Unit 1 is degrees and 0 radians, as 90 turning into 1.5707964 shows. Conversion happens on
// reading, from the scene's unit to the system's, and the stored value stays as written.
TEST_F(MemberAccessTest, AnglesConvertToTheRequestedUnit) {
    ZQR_HANDLE object, node;
    ZQR_HANDLE scene = MakeScene(&object, &node);
    zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1);
    zqSetValueFloatX3(&node, 0, ZQM_ROTATION, 90, 0, 0);
    // The same 90 is stored in two members that are not angles, so a conversion applied too widely
    // would show up.
    zqSetValueFloatX3(&node, 0, ZQM_TRANSLATION, 90, 0, 0);
    zqSetValueFloatX3(&node, 0, ZQM_ROTATIONPIVOT, 90, 0, 0);
    zqSysSetAngleUnit(0);
    float v[3];
    zqGetValue(&node, 0, ZQM_ROTATION, v);
    EXPECT_EQ(v[0], 1.5707964f);
    zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &v[0], nullptr, nullptr);
    EXPECT_EQ(v[0], 1.5707964f);
    zqGetString(&node, 0, ZQM_ROTATION, v);
    EXPECT_EQ(v[0], 90.0f) << "raw reads are never converted";
    zqGetValue(&node, 0, ZQM_TRANSLATION, v);
    EXPECT_EQ(v[0], 90.0f);
    zqGetValue(&node, 0, ZQM_ROTATIONPIVOT, v);
    EXPECT_EQ(v[0], 90.0f) << "the rotation pivot is a position";
    zqSysSetAngleUnit(1);
    zqGetValue(&node, 0, ZQM_ROTATION, v);
    EXPECT_EQ(v[0], 90.0f) << "same unit as the scene";

    // The opposite direction, from a scene in radians to a request for degrees. The product is
    // rounded, hence the tolerant comparison.
    zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 0);
    zqSetValueFloatX3(&node, 0, ZQM_ROTATION, 1.5707964f, 0, 0);
    zqGetValue(&node, 0, ZQM_ROTATION, v);
    EXPECT_FLOAT_EQ(v[0], 90.0f);

    // Degrees are still requested here, so treating the loose node's 2 as radians would return
    // about 114.6.
    ZQR_HANDLE loose = Create(ZQM_NODE);
    zqSetValueFloatX3(&loose, 0, ZQM_ROTATION, 2, 0, 0);
    zqGetValue(&loose, 0, ZQM_ROTATION, v);
    EXPECT_EQ(v[0], 2.0f) << "a node outside a scene has no unit to convert from";
}

}  // namespace
