// Typed member access: resolution, checks, names, links, arrays.
#include <cstring>

#include "test_support.h"

namespace zqr090_test {
namespace {

using Zqr090Access = Library;

// Each case writes through the shared id and reads through the type's own member, so it passes
// only if both lead to the same slot.
TEST_F(Zqr090Access, SharedIdReachesTheMemberOfTheHandlesType) {
    struct Case {
        int32_t type;
        uint32_t shared, member;
    } cases[] = {
        {0x12000, 0x200000, 0x12001},  // Material ID
        {0x19000, 0x200000, 0x19001},  // Picture ID
        {0x3000, 0x202004, 0x300D},    // Node scale
        {0x10000, 0x200000, 0x10001},  // Vertex index plays the ID
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ZQR090_HANDLE h = Make(c.type);
        // Four words cover the widest case, the three components of 0x300D. That member holds
        // floats, yet integers can be used because zqSetValue and zqGetValue take untyped buffers
        // and the test compares the stored bits.
        int32_t words[4] = {7, 8, 9, 10};
        EXPECT_EQ(zqSetValue(&h, 0, c.shared, words), 0);
        int32_t back[4] = {};
        EXPECT_EQ(zqGetValue(&h, 0, c.member, back), 0);
        EXPECT_EQ(back[0], 7);
    }
}

// The cases separate errors that look alike. 0x3001 belongs to type 0x3000 and gives 14 on an
// object, while 0x20FF has the object's type bits but no such member exists and gives 12. Asking
// for the float member 0x300D as an integer also gives 12.
TEST_F(Zqr090Access, ChecksAnswerTheirCodes) {
    ZQR090_HANDLE object = Make(0x2000);
    // With five elements, index 5 is the first one outside.
    ZQR090_HANDLE node = Make(0x3000, 5);
    ZQR090_HANDLE empty;
    zqInitHandle(&empty, 0x3000);
    float f[4] = {};
    int32_t i[4] = {};
    struct Case {
        const char* name;
        ZQR090_HANDLE* h;
        int32_t index;
        uint32_t member;
        int expected;
    } cases[] = {
        {"null handle", nullptr, 0, 0x3001, 3},
        {"empty handle", &empty, 0, 0x3001, 4},
        {"index past the end", &node, 5, 0x3001, 6},
        {"negative index", &node, -1, 0x3001, 6},
        {"node member on an object", &object, 0, 0x3001, 14},
        {"unknown member of the type", &object, 0, 0x20FF, 12},
        {"shared id the type lacks", &object, 0, 0x202004, 12},
        {"wrong requested type", &node, 0, 0x300D, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zqGetSint32X(c.h, c.index, c.member, i), c.expected);
    }
    // Component index: n = count is outside, n = -1 moves all.
    ZQR090_HANDLE out[4];
    // 0x3014 has one component, so component 1 is already out of range.
    EXPECT_EQ(zqGetHandleXN(&node, 0, 0x3014, 1, out), 15);
    EXPECT_EQ(zqGetFloatX(&node, 0, 0x300C, f), 0);
    // The node was not written to, so this is the creation default of the rotation, whose last
    // component is 1.
    EXPECT_EQ(f[3], 1.0f);
    EXPECT_EQ(zqGetValueFloat(&node, 0, 0x300C, nullptr), 8);
}

// A full name splits at its first double underscore, so an attribute may contain further ones. An
// empty attribute drops the separator, giving "Box", but an empty base keeps it, giving "__K1";
// otherwise the attribute would be read back as a base.
TEST_F(Zqr090Access, NamePartsRecomposeTheFullName) {
    struct Case {
        const char* stored;  // null: unnamed
        uint32_t part;       // 0x3003 attribute, 0x3004 base
        const char* given;
        const char* full;
    } cases[] = {
        {"Box__K1", 0x3004, "Cube", "Cube__K1"},
        {"Box__K1", 0x3004, "", "__K1"},
        {"Box__K1", 0x3003, "", "Box"},
        {"Box__K1", 0x3003, "K2", "Box__K2"},
        {nullptr, 0x3003, "K2", "__K2"},
        {nullptr, 0x3004, "Box", "Box"},
        {"Box", 0x3003, "K3__X", "Box__K3__X"},
    };
    for (const Case& c : cases) {
        // The null check is needed because a std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.stored ? c.stored : "<unnamed>") + " <- " + c.given);
        ZQR090_HANDLE node = MakeNode(c.stored);
        EXPECT_EQ(zqSetString(&node, 0, c.part, c.given), 0);
        EXPECT_EQ(NameOf(node, 0x3002), c.full);
    }
    ZQR090_HANDLE node = MakeNode("Arm__K1__L");
    char text[32];
    EXPECT_EQ(zqGetString(&node, 0, 0x3004, text), 0);
    EXPECT_STREQ(text, "Arm");
    EXPECT_EQ(zqGetString(&node, 0, 0x3003, text), 0);
    EXPECT_STREQ(text, "K1__L");
    int32_t length = 0;
    EXPECT_EQ(zqGetNbString(&node, 0, 0x3003, &length), 0);
    // The length leaves out the terminator: "K1__L" has five characters.
    EXPECT_EQ(length, 5);
}

// The size includes the terminator, so 4 leaves room for "Cam" and 9 is just enough for
// "Camera01".
TEST_F(Zqr090Access, GetString2CutsAndRefusesSizesBelowOne) {
    ZQR090_HANDLE camera = MakeNode("Camera01");
    struct Case {
        int32_t size;
        int expected;
        const char* text;
    } cases[] = {{4, 0, "Cam"}, {1, 0, ""}, {9, 0, "Camera01"}, {20, 0, "Camera01"}, {0, 19, "xxxx"}, {-3, 19, "xxxx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[24];
        std::memset(buffer, 'x', sizeof buffer);
        // An untouched buffer now reads as "xxxx", which is how the refused sizes 0 and -3 show
        // that nothing was written.
        buffer[4] = '\0';
        zqSysClearError();
        EXPECT_EQ(zqGetString2(&camera, 0, 0x3002, buffer, c.size), c.expected);
        EXPECT_STREQ(buffer, c.text);
        if (c.size > 0) {
            // For size 20 this looks at byte 19, far behind the end of "Camera01" and filled with
            // 'x' before the call. The function must therefore clear the rest of the buffer and
            // not just end the text.
            EXPECT_EQ(buffer[c.size - 1], '\0');
        }
        // The records were cleared before the call, so a success must leave code 0 and a refusal
        // must have recorded the 19 it returned.
        EXPECT_EQ(LastError().code, c.expected);
    }
}

TEST_F(Zqr090Access, NbStringChecksHandleAndIndex) {
    ZQR090_HANDLE node = MakeNode("Root");
    ZQR090_HANDLE empty;
    zqInitHandle(&empty, 0x3000);
    // The value 99 marks the output as untouched; the four failing calls below must leave it so.
    int32_t length = 99;
    EXPECT_EQ(zqGetNbString(nullptr, 0, 0x3002, &length), 3);
    EXPECT_EQ(zqGetNbString(&empty, 0, 0x3002, &length), 4);
    EXPECT_EQ(zqGetNbString(&node, 1, 0x3002, &length), 6);
    EXPECT_EQ(zqGetNbString(&node, 0, 0x3005, &length), 12);
    EXPECT_EQ(length, 99);
    // The shared full name id resolves to 0x3002 on a node, so the result is the length of "Root".
    EXPECT_EQ(zqGetNbString(&node, 0, 0x200001, &length), 0);
    EXPECT_EQ(length, 4);
}

TEST_F(Zqr090Access, ListLinkCountsItsChain) {
    ZQR090_HANDLE model = Make(0x4000);
    ZQR090_HANDLE materials = Make(0x12000, 3);
    EXPECT_EQ(zqSetValueDataHandle(&model, 0, 0x4007, &materials), 0);
    EXPECT_EQ(zqSetValueSint32(&model, 0, 0x4006, 1), 0);  // the count member does not matter
    ZQR090_HANDLE linked;
    EXPECT_EQ(zqGetValueDataHandle(&model, 0, 0x4007, &linked), 0);
    EXPECT_EQ(linked.count, 3);
    EXPECT_EQ(linked.layout, 1);
    EXPECT_EQ(linked.itemType, 0x12000);
    EXPECT_EQ(zqIsSameHandle(&linked, &materials), 1);
    // Elements of the linked list are the created ones, reached from either end.
    for (int32_t i : {2, 0, 1}) EXPECT_EQ(zqGetSint32(&linked, i, 0x12001), i);
}

// Another copy of a list handle may remove the nodes this one's cursor and
// last node point to; reads walk from the first node then.
TEST_F(Zqr090Access, ListReadsSurviveNodesRemovedThroughACopy) {
    // Reading the last element first moves the handle's cursor to a node that the resize below
    // removes.
    ZQR090_HANDLE materials = Make(0x12000, 4);
    EXPECT_EQ(zqGetSint32(&materials, 3, 0x12001), 3);
    ZQR090_HANDLE copy = materials;
    // Removes elements 2 and 3 through the copy, while the first handle keeps its old fields. The
    // test stops if this fails, because the reads after it would prove nothing.
    ASSERT_EQ(zqResizeHandle(&copy, 2, -2), 0);
    EXPECT_EQ(zqGetSint32(&materials, 1, 0x12001), 1);
    EXPECT_EQ(zqGetSint32(&copy, 1, 0x12001), 1);
}

// Setting a forward link must also maintain the counts and back links that depend on it, which the
// test never sets itself.
TEST_F(Zqr090Access, LinksKeepChainsAndTreesWhole) {
    ZQR090_HANDLE scene = Make(0x1000);
    std::vector<ZQR090_HANDLE> objects = MakeObjectChain(4);
    EXPECT_EQ(zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]), 0);
    EXPECT_EQ(zqGetSint32(&scene, 0, 0x1006), 4);
    ZQR090_HANDLE previous;
    zqGetValueDataHandle(&objects[2], 0, 0x2011, &previous);
    EXPECT_EQ(previous.data, objects[1].data);

    ZQR090_HANDLE parent = MakeNode("parent"), a = MakeNode("a"), b = MakeNode("b");
    // The siblings are joined before the parent is linked to the first of them. The parent link
    // must therefore be passed along the whole sibling chain for b to receive it.
    EXPECT_EQ(zqSetValueDataHandle(&a, 0, 0x3015, &b), 0);
    EXPECT_EQ(zqSetValueDataHandle(&parent, 0, 0x3014, &a), 0);
    ZQR090_HANDLE up, back;
    zqGetValueDataHandle(&b, 0, 0x3013, &up);
    zqGetValueDataHandle(&b, 0, 0x3016, &back);
    EXPECT_EQ(up.data, parent.data);
    EXPECT_EQ(back.data, a.data);
}

// Stored links are read back as records of the linked type.
TEST_F(Zqr090Access, LinksRefuseHandlesOfAnotherTypeOrLayout) {
    ZQR090_HANDLE object = Make(0x2000), materials = Make(0x12000, 2), node = Make(0x3000);
    EXPECT_EQ(zqSetValueDataHandle(&object, 0, 0x200B, &materials), 5);
    ZQR090_HANDLE disguised = materials;
    // Changing the type alone gets past a type comparison, but the handle still describes a list
    // while nodes are arrays, so the layout has to be compared as well.
    disguised.itemType = 0x3000;
    EXPECT_EQ(zqSetValueDataHandle(&object, 0, 0x200B, &disguised), 5);
    ZQR090_HANDLE linked;
    zqGetValueDataHandle(&object, 0, 0x200B, &linked);
    // Both refusals must leave the link empty and not half written.
    EXPECT_EQ(zqIsNullHandle(&linked), 1);
    EXPECT_EQ(zqSetValueDataHandle(&object, 0, 0x200B, &node), 0);
    // A typed link takes any type; the type member follows.
    ZQR090_HANDLE camera = Make(0x17000);
    EXPECT_EQ(zqSetValueDataHandle(&node, 0, 0x3006, &camera), 0);
    EXPECT_EQ(zqGetSint32(&node, 0, 0x3005), 0x17000);
}

TEST_F(Zqr090Access, ArrayValuesCoverARangeOfElements) {
    ZQR090_HANDLE vertices = Make(0x10000, 5);
    const int32_t ids[5] = {10, 11, 12, 13, 14};
    EXPECT_EQ(zqSetArrayValue(&vertices, 0, 0x10001, ids, 5), 0);
    int32_t got[4] = {-1, -1, -1, -1};
    // Reads elements 2 to 4, so three values are written and got[3] keeps its -1.
    EXPECT_EQ(zqGetArrayValue(&vertices, 2, 0x10001, got, 3), 0);
    EXPECT_EQ(got[0], 12);
    EXPECT_EQ(got[2], 14);
    EXPECT_EQ(got[3], -1);
    // Elements 3 to 5 were asked for and 5 does not exist, so the whole range is refused.
    EXPECT_EQ(zqGetArrayValue(&vertices, 3, 0x10001, got, 3), 6);
    // Links advance by a whole handle per component.
    ZQR090_HANDLE weights = Make(0x11000, 2);
    // Links the weights to vertex 1 alone, so the read below must give a null handle for vertex 0
    // and the two weights for vertex 1.
    EXPECT_EQ(zqSetHandleXN(&vertices, 1, 0x10005, 0, &weights), 0);
    ZQR090_HANDLE links[2];
    EXPECT_EQ(zqGetArrayValue(&vertices, 0, 0x10005, links, 2), 0);
    EXPECT_EQ(zqIsNullHandle(&links[0]), 1);
    EXPECT_EQ(links[1].data, weights.data);
    EXPECT_EQ(links[1].count, 2);
}

TEST_F(Zqr090Access, SpreadFormsMoveEveryComponent) {
    ZQR090_HANDLE node = Make(0x3000);
    float x = 0, y = 0, z = 0, w = 0;
    EXPECT_EQ(zqGetValueFloatX4(&node, 0, 0x300C, &x, &y, &z, &w), 0);
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(zqSetValueFloatX3(&node, 0, 0x300A, 1, 2, 3), 0);
    EXPECT_EQ(zqGetValueFloatX3(&node, 0, 0x300A, &x, &y, &z), 0);
    EXPECT_EQ(z, 3.0f);
    // A member with fewer components leaves the missing outputs 0.
    EXPECT_EQ(zqGetValueFloatX3(&node, 0, 0x300D, &x, &y, &z), 0);
    ZQR090_HANDLE light = Make(0x18000);
    EXPECT_EQ(zqGetValueFloatX2(&light, 0, 0x1800D, &x, &y), 0);
    EXPECT_EQ(x, 1.0f);
    // The scale read before left y at 1, its creation default. A 0 here shows that the call
    // cleared the output the one-component member cannot fill.
    EXPECT_EQ(y, 0.0f);
}

TEST_F(Zqr090Access, DisconnectAndClearEmptyALink) {
    ZQR090_HANDLE model = Make(0x4000);
    ZQR090_HANDLE vertices = Make(0x10000, 3);
    zqSetValueDataHandle(&model, 0, 0x4005, &vertices);
    // Linking three vertices also sets the count member 0x4004 that the link names.
    EXPECT_EQ(zqGetSint32(&model, 0, 0x4004), 3);
    ZQR090_HANDLE taken;
    // The link is emptied and its count returns to 0, but the elements are handed back through the
    // last argument and still exist.
    EXPECT_EQ(zqDissconnectHandle(&model, 0, 0x4005, &taken), 0);
    EXPECT_EQ(taken.data, vertices.data);
    EXPECT_EQ(zqGetSint32(&model, 0, 0x4004), 0);
    ZQR090_HANDLE motion = Make(0x20000), keys = Make(0x100000, 2);
    // Uses component 1 of three, so the type must appear in types[1].
    zqSetHandleXN(&motion, 0, 0x20003, 1, &keys);
    int32_t types[3];
    zqGetSint32X(&motion, 0, 0x20001, types);
    EXPECT_EQ(types[1], 0x100000);
    // No component is given, and types[1] turning 0 shows that clearing reaches beyond component 0
    // and resets the type member too.
    EXPECT_EQ(zqClearValueDataHandle(&motion, 0, 0x20003), 0);
    zqGetSint32X(&motion, 0, 0x20001, types);
    EXPECT_EQ(types[1], 0);
    // 0x20001 holds integers and is not a link, so there is nothing to clear and the call is
    // refused.
    EXPECT_EQ(zqClearValueDataHandle(&motion, 0, 0x20001), 12);
}

}  // namespace
}  // namespace zqr090_test
