// Tree operations: shape, deletion, unlinking, search, counts, numbering.
#include "memory.h"
#include "test_support.h"

namespace zqr090_test {
namespace {

using Zqr090Tree = Library;

// Takes the handle by value, so whatever the reads do to its cursor stays in the copy. An empty
// handle yields an empty vector.
std::vector<int32_t> Ids(ZQR090_HANDLE h, uint32_t member) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < h.count; ++i) ids.push_back(zqGetSint32(&h, i, member));
    return ids;
}

TEST_F(Zqr090Tree, ResizeInsertsAndRemovesInBothLayouts) {
    // A positive delta inserts before the position and a negative one removes that many elements
    // from it onwards. Position 4 of 4 is a valid append, 5 is not. Removing 3 from position 2
    // would need 5 elements, so it fails with 6 and changes nothing. Inserted elements have ID 0
    // and take no number from the counter.
    struct Case {
        const char* name;
        int32_t type, position, delta;
        int expected;
        std::vector<int32_t> ids;  // after, the ID member (IDs start at 0; 4 elements)
        int32_t typeAfter;
    } cases[] = {
        {"array append", 0x6000, 4, 2, 0, {0, 1, 2, 3, 0, 0}, 0x6000},
        {"array insert front", 0x6000, 0, 1, 0, {0, 0, 1, 2, 3}, 0x6000},
        {"array remove middle", 0x6000, 1, -2, 0, {0, 3}, 0x6000},
        {"array remove all", 0x6000, 0, -4, 0, {}, 0},
        {"list append", 0x12000, 4, 2, 0, {0, 1, 2, 3, 0, 0}, 0x12000},
        {"list insert middle", 0x12000, 2, 1, 0, {0, 1, 0, 2, 3}, 0x12000},
        {"list remove front", 0x12000, 0, -3, 0, {3}, 0x12000},
        {"list remove tail", 0x12000, 2, -2, 0, {0, 1}, 0x12000},
        {"list remove all", 0x12000, 0, -4, 0, {}, 0},
        {"past the end", 0x6000, 5, 1, 6, {0, 1, 2, 3}, 0x6000},
        {"removal past the end", 0x12000, 2, -3, 6, {0, 1, 2, 3}, 0x12000},
        {"negative position", 0x6000, -1, 1, 6, {0, 1, 2, 3}, 0x6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ID counters must begin at 0 in each case, since the expected lists assume elements
        // numbered 0 to 3.
        zqSysInitSystem();
        ZQR090_HANDLE h = Make(c.type, 4);
        EXPECT_EQ(zqResizeHandle(&h, c.position, c.delta), c.expected);
        EXPECT_EQ(h.count, static_cast<int32_t>(c.ids.size()));
        // A handle that loses its last element also loses its type, hence the 0 in the two "remove
        // all" cases.
        EXPECT_EQ(h.itemType, c.typeAfter);
        // The ID is the member right after the type's own number, for example 0x6001 for 0x6000.
        EXPECT_EQ(Ids(h, c.type + 1), c.ids);
        if (h.layout == 1 && h.count > 0) {  // both ends still reach the chain
            // With the cursor cleared, the read can't start from a remembered place and has to
            // reach the last element through the chain itself.
            ZQR090_HANDLE copy = h;
            copy.cursor = nullptr;
            EXPECT_EQ(zqGetSint32(&copy, h.count - 1, c.type + 1), c.ids.back());
        }
    }
    ZQR090_HANDLE empty;
    zqInitHandle(&empty, 0x6000);
    EXPECT_EQ(zqResizeHandle(nullptr, 0, 1), 3);
    // No handle at all is 3, a handle without elements is 4.
    EXPECT_EQ(zqResizeHandle(&empty, 0, 1), 4);
}

TEST_F(Zqr090Tree, ResizeDeletesWhatRemovedElementsOwn) {
    ZQR090_HANDLE materials = Make(0x12000, 2);
    ZQR090_HANDLE textures = Make(0x13000, 2);
    zqSetString(&materials, 1, 0x12002, "metal");
    zqSetValueDataHandle(&materials, 1, 0x12013, &textures);
    // The address is noted beforehand because after the removal it may only be compared, not read.
    void* textureNode = textures.first;
    ASSERT_TRUE(zqr090::IsTracked(textureNode));
    EXPECT_EQ(zqResizeHandle(&materials, 1, -1), 0);
    EXPECT_FALSE(zqr090::IsTracked(textureNode));
}

TEST_F(Zqr090Tree, AppendingListsJoinsTheirChains) {
    ZQR090_HANDLE a = Make(0x12000, 2), b = Make(0x12000, 3);
    // Both lists drew from one counter, a taking 0 and 1 and b taking 2 to 4, so the joined IDs
    // run from 0 to 4. The elements now belong to a, and b is emptied so that they aren't owned
    // twice.
    EXPECT_EQ(zqAddValueDataHandle(&a, &b), 0);
    EXPECT_EQ(a.count, 5);
    EXPECT_EQ(zqIsNullHandle(&b), 1);
    EXPECT_EQ(Ids(a, 0x12001), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    ZQR090_HANDLE array = Make(0x6000, 2);
    // Lists and arrays of different types don't mix, whichever side is the target.
    EXPECT_EQ(zqAddValueDataHandle(&a, &array), 5);
    EXPECT_EQ(zqAddValueDataHandle(&array, &a), 5);
}

// root -> child a (siblings b, c); deleting b takes c too, not a.
TEST_F(Zqr090Tree, DeletingANodeTakesItsSubtreeAndLaterSiblings) {
    ZQR090_HANDLE root = MakeNode("root"), a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c"),
                  grandchild = MakeNode("g");
    // Member 0x3015 links the next sibling and 0x3014 the first child. The model hung on c checks
    // that what a later sibling owns goes as well.
    zqSetValueDataHandle(&b, 0, 0x3015, &c);
    zqSetValueDataHandle(&a, 0, 0x3015, &b);
    zqSetValueDataHandle(&root, 0, 0x3014, &a);
    zqSetValueDataHandle(&b, 0, 0x3014, &grandchild);
    ZQR090_HANDLE model = Make(0x4000);
    zqSetValueDataHandle(&c, 0, 0x3006, &model);
    // Collected before the deletion, while the handles still lead to live storage.
    void* gone[] = {b.data, c.data, grandchild.data, model.data};
    ZQR090_HANDLE target = b;
    EXPECT_EQ(zqDeleteModule(&target), 0);
    for (void* p : gone) EXPECT_FALSE(zqr090::IsTracked(p));
    EXPECT_TRUE(zqr090::IsTracked(a.data));
    EXPECT_TRUE(zqr090::IsTracked(root.data));
    // A node item of a type nodes cannot hold is refused.
    ZQR090_HANDLE odd = MakeNode("odd"), polygon = Make(0x6000);
    zqSetValueDataHandle(&odd, 0, 0x3006, &polygon);
    // Deletion must know an item's type to free it; a polygon directly under a node gives 13.
    EXPECT_EQ(zqDeleteModule(&odd), 13);
}

// The object count follows every removal, not only a new first object.
TEST_F(Zqr090Tree, DeletionByRangeMemberAndHandle) {
    // A range in the middle: its texts and what it owns go, the elements stay empty.
    ZQR090_HANDLE materials = Make(0x12000, 3), textures = Make(0x13000, 2);
    for (int32_t i = 0; i < 3; ++i) zqSetString(&materials, i, 0x12002, "m");
    zqSetValueDataHandle(&materials, 1, 0x12013, &textures);
    void* texture = textures.first;
    // The arguments after the handle are the first element, the number of elements and whether to
    // follow links. Only element 1 is cleared here, so the "m" of element 2 survives.
    EXPECT_EQ(zqDeleteModuleEx(&materials, 1, 1, 1), 0);
    EXPECT_EQ(materials.count, 3);
    EXPECT_EQ(NameOf(materials, 0x12002, 1), "<null>");
    EXPECT_EQ(NameOf(materials, 0x12002, 2), "m");
    // Member 0x12012 belongs to the link 0x12013 and must drop to 0 with it, or readers would
    // expect textures that are gone.
    EXPECT_EQ(zqGetSint32(&materials, 1, 0x12012), 0);
    EXPECT_FALSE(zqr090::IsTracked(texture));
    // Without recursion only the texts go.
    ZQR090_HANDLE more = Make(0x13000);
    zqSetValueDataHandle(&materials, 2, 0x12013, &more);
    EXPECT_EQ(zqDeleteModuleEx(&materials, 2, 1, 0), 0);
    // The handle still leads to this storage, which stays tracked until the library ends.
    EXPECT_TRUE(zqr090::IsTracked(more.first));
    // One link member of one element.
    ZQR090_HANDLE model = Make(0x4000), vertices = Make(0x10000, 4);
    zqSetValueDataHandle(&model, 0, 0x4005, &vertices);
    EXPECT_EQ(zqDeleteModuleByMember(&model, 0, 0x4005), 0);
    EXPECT_FALSE(zqr090::IsTracked(vertices.data));
    EXPECT_EQ(zqGetSint32(&model, 0, 0x4004), 0);
    // 0x4004 is not a link itself, so there is nothing to delete through it; the call fails with
    // 12 and records the member.
    EXPECT_EQ(zqDeleteModuleByMember(&model, 0, 0x4004), 12);
    EXPECT_EQ(LastError(), (ErrorRecord{12, 0, 0x4004}));
    // The storage alone: what the elements own stays.
    ZQR090_HANDLE owner = Make(0x4000, 2), polygons = Make(0x6000, 2);
    zqSetValueDataHandle(&owner, 1, 0x4003, &polygons);
    EXPECT_EQ(zqDeleteHandle(&owner), 0);
    EXPECT_EQ(owner.data, nullptr);
    EXPECT_EQ(owner.itemType, 0);
    // The polygons outlive their owner, so a caller who wants them gone must delete them
    // separately.
    EXPECT_TRUE(zqr090::IsTracked(polygons.data));
    ZQR090_HANDLE list = Make(0x12000, 2);
    // Type 0x12000 is kept as a list. A layout that disagrees with the type is refused with 5.
    list.layout = 0;
    EXPECT_EQ(zqDeleteHandle(&list), 5);
}

// Storage linked from two places is freed once, and not read once freed.
TEST_F(Zqr090Tree, StorageLinkedTwiceIsDeletedOnce) {
    ZQR090_HANDLE model = Make(0x4000), normals = Make(0x38000, 3);
    // Two different link members of the model lead to the same normals.
    zqSetValueDataHandle(&model, 0, 0x400C, &normals);
    zqSetValueDataHandle(&model, 0, 0x400E, &normals);
    const size_t before = zqr090::TrackedCount();
    EXPECT_EQ(zqDeleteModule(&model), 0);
    // One block for the model and one for the normals: the second link must not count or free
    // again.
    EXPECT_EQ(zqr090::TrackedCount(), before - 2);
    EXPECT_EQ(zqIsNullHandle(&model), 1);
}

TEST_F(Zqr090Tree, RemoveObjectUnlinksDeleteModuleDoesNot) {
    // Removes the first, middle and last object in turn, since each needs different links mended.
    // In the middle case A and C remain, so C's previous object must become A.
    struct Case {
        int removed;
        std::vector<int> left;  // positions of the objects still in the chain
    } cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        zqSysInitSystem();
        ZQR090_HANDLE scene = Make(0x1000);
        std::vector<ZQR090_HANDLE> objects = MakeObjectChain(3);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) zqSetString(&objects[i], 0, 0x2002, names[i]);
        zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
        // The call gets a copy, so the addresses in the vector stay available for the comparisons
        // below.
        ZQR090_HANDLE removed = objects[c.removed];
        EXPECT_EQ(zqRemoveObject(&scene, &removed), 0);
        // Member 0x1006 holds the scene's object count, down from 3 to 2.
        EXPECT_EQ(zqGetSint32(&scene, 0, 0x1006), 2);
        ZQR090_HANDLE found;
        EXPECT_EQ(zqFindObject(&scene, names[c.left[1]], &found), 0);
        EXPECT_EQ(found.data, objects[c.left[1]].data);
        ZQR090_HANDLE previous;
        // Looking up the second remaining object proves the forward links; its previous link,
        // 0x2011, proves the way back.
        zqGetValueDataHandle(&found, 0, 0x2011, &previous);
        EXPECT_EQ(previous.data, objects[c.left[0]].data);
    }
    zqSysInitSystem();
    ZQR090_HANDLE scene = Make(0x1000);
    std::vector<ZQR090_HANDLE> objects = MakeObjectChain(2);
    zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
    ZQR090_HANDLE second = objects[1];
    // The first object keeps its link to storage that is now freed. The check below compares the
    // address and doesn't read through it.
    EXPECT_EQ(zqDeleteModule(&second), 0);
    ZQR090_HANDLE next;
    zqGetValueDataHandle(&objects[0], 0, 0x2012, &next);
    EXPECT_EQ(next.data, objects[1].data);  // still linked: the caller's to mend
    EXPECT_TRUE(zqr090::IsTracked(objects[0].data));
}

TEST_F(Zqr090Tree, RemoveNodeKeepsItsSiblings) {
    ZQR090_HANDLE object = Make(0x2000);
    ZQR090_HANDLE a = MakeNode("a"), b = MakeNode("b"), c = MakeNode("c");
    zqSetValueDataHandle(&b, 0, 0x3015, &c);
    zqSetValueDataHandle(&a, 0, 0x3015, &b);
    zqSetValueDataHandle(&object, 0, 0x200B, &a);
    ZQR090_HANDLE removed = a;
    // Removing the first node has to move the object's link on to b. Plain deletion of a would
    // have taken b and c with it.
    EXPECT_EQ(zqRemoveNode(&object, &removed), 0);
    ZQR090_HANDLE head, found;
    zqGetValueDataHandle(&object, 0, 0x200B, &head);
    EXPECT_EQ(head.data, b.data);
    EXPECT_EQ(zqFindNode(&object, "c", &found), 0);
    EXPECT_EQ(found.data, c.data);
    EXPECT_FALSE(zqr090::IsTracked(a.data));
    // Now the last node, where the sibling before it must end up with an empty link.
    removed = c;
    EXPECT_EQ(zqRemoveNode(&object, &removed), 0);
    ZQR090_HANDLE after;
    zqGetValueDataHandle(&b, 0, 0x3015, &after);
    EXPECT_EQ(zqIsNullHandle(&after), 1);
}

TEST_F(Zqr090Tree, FindNodeSearchesDescendantsFirst) {
    ZQR090_HANDLE scene = Make(0x1000);
    std::vector<ZQR090_HANDLE> objects = MakeObjectChain(2);
    zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
    // Two nodes share the name "arm", one at the top and one two levels below it. They sit in the
    // second object, so the search must also pass the first one, which has no nodes.
    ZQR090_HANDLE top = MakeNode("arm"), middle = MakeNode("x"), deep = MakeNode("arm");
    zqSetValueDataHandle(&middle, 0, 0x3014, &deep);
    zqSetValueDataHandle(&top, 0, 0x3014, &middle);
    zqSetValueDataHandle(&objects[1], 0, 0x200B, &top);
    ZQR090_HANDLE found;
    EXPECT_EQ(zqFindNode(&scene, "arm", &found), 0);
    // The deeper node wins because a node's descendants are tried before the node itself.
    EXPECT_EQ(found.data, deep.data);
    EXPECT_EQ(zqFindNodeByID(&objects[1], zqGetSint32(&middle, 0, 0x3001), &found), 0);
    EXPECT_EQ(found.data, middle.data);
    // Not finding anything still returns 0. Callers have to test the handle, which comes back null
    // but typed as a node.
    EXPECT_EQ(zqFindNode(&scene, "leg", &found), 0);
    EXPECT_EQ(zqIsNullHandle(&found), 1);
    EXPECT_EQ(found.itemType, 0x3000);
    EXPECT_EQ(zqFindNode(&scene, "arm", nullptr), 8);
    // A search starts from a scene or an object; a node as the start is refused with 5.
    EXPECT_EQ(zqFindNode(&top, "arm", &found), 5);
}

TEST_F(Zqr090Tree, CountsNodeItemsPerObjectAndScene) {
    ZQR090_HANDLE scene = Make(0x1000);
    std::vector<ZQR090_HANDLE> objects = MakeObjectChain(2);
    zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
    const int32_t kinds[] = {0x17000, 0x18000, 0x4000, 0x17000};
    ZQR090_HANDLE parent = MakeNode("p");
    ZQR090_HANDLE previous{};
    for (int32_t kind : kinds) {
        ZQR090_HANDLE node = MakeNode(nullptr), item = Make(kind);
        zqSetValueDataHandle(&node, 0, 0x3006, &item);
        // Each new node is put in front of the earlier ones, so the last one made heads the chain
        // and becomes the parent's child.
        if (previous.data) zqSetValueDataHandle(&node, 0, 0x3015, &previous);
        previous = node;
    }
    zqSetValueDataHandle(&parent, 0, 0x3014, &previous);
    zqSetValueDataHandle(&objects[1], 0, 0x200B, &parent);
    int32_t counts[8];
    EXPECT_EQ(zqCountItemTypeForObject(&objects[1], counts), 0);
    // Slot 0 counts the parent, which has no item, slot 1 the model, slot 4 the two 0x17000 items
    // and slot 5 the 0x18000 one. The last slot is the total: 1 + 1 + 2 + 1 = 5 nodes.
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 8), (std::vector<int32_t>{1, 1, 0, 0, 2, 1, 0, 5}));
    // The count is also stored in the object, and the scene call below stores its sums in the
    // scene.
    EXPECT_EQ(zqGetSint32(&objects[1], 0, 0x2005), 5);
    EXPECT_EQ(zqCountItemTypeForScene(&scene), 0);
    EXPECT_EQ(zqGetSint32(&scene, 0, 0x1008), 2);
    EXPECT_EQ(zqGetSint32(&scene, 0, 0x1009), 1);
}

TEST_F(Zqr090Tree, RenumberingVertexIdsFollowsThroughPolygonsAndMotions) {
    ZQR090_HANDLE node = Make(0x3000), model = Make(0x4000), vertices = Make(0x10000, 3);
    const int32_t old[] = {10, 20, 30};
    zqSetArrayValue(&vertices, 0, 0x10001, old, 3);
    zqSetValueDataHandle(&model, 0, 0x4005, &vertices);
    ZQR090_HANDLE polygon = Make(0x6000), corners = Make(0x7000, 2);
    const int32_t refs[] = {20, 99};
    zqSetArrayValue(&corners, 0, 0x7001, refs, 2);
    zqSetValueDataHandle(&polygon, 0, 0x6003, &corners);
    zqSetValueDataHandle(&model, 0, 0x4003, &polygon);
    zqSetValueDataHandle(&node, 0, 0x3006, &model);
    // The vertex references of a motion lie four links deep: node, motion, model motion, key,
    // vectors.
    ZQR090_HANDLE motion = Make(0x20000), modelMotion = Make(0x21000), key = Make(0x22000),
                  vectors = Make(0x38000, 2);
    const int32_t vectorIds[] = {30, 10};
    zqSetArrayValue(&vectors, 0, 0x38001, vectorIds, 2);
    zqSetValueDataHandle(&key, 0, 0x2200E, &vectors);
    zqSetValueDataHandle(&modelMotion, 0, 0x21002, &key);
    zqSetValueDataHandle(&motion, 0, 0x2000E, &modelMotion);
    zqSetValueDataHandle(&node, 0, 0x3017, &motion);

    EXPECT_EQ(zqGetSint32(&node, 0, 0x3005), 0x4000);  // the item link sets NodeType
    // Vertices 10, 20 and 30 become 0, 1 and 2, and references are mapped the same way: corner 20
    // becomes 1 and vector IDs 30 and 10 become 2 and 0. Corner 99 matches no vertex and becomes
    // -1.
    EXPECT_EQ(zqSetReNumberingVertexID(&node), 0);
    EXPECT_EQ(Ids(vertices, 0x10001), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Ids(corners, 0x7001), (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(Ids(vectors, 0x38001), (std::vector<int32_t>{2, 0}));
    // Files name the model itself as the item motion type; the link still reads the model motion.
    zqSetValueSint32(&motion, 0, 0x2000D, 0x4000);
    ZQR090_HANDLE linked;
    zqGetValueDataHandle(&motion, 0, 0x2000E, &linked);
    EXPECT_EQ(linked.itemType, 0x21000);
    // The IDs already run from 0, so a second pass maps each to itself and the vectors stay 2 and
    // 0.
    EXPECT_EQ(zqSetReNumberingVertexID(&node), 0);
    EXPECT_EQ(Ids(vectors, 0x38001), (std::vector<int32_t>{2, 0}));
    zqSetValueSint32(&motion, 0, 0x2000D, 0x16000);
    // A motion of any other item type can't be followed, and neither can a node whose item is not
    // a model, as with the camera below.
    EXPECT_EQ(zqSetReNumberingVertexID(&node), 5);
    EXPECT_EQ(zqSetReNumberingVertexID(nullptr), 3);
    ZQR090_HANDLE cameraNode = Make(0x3000), camera = Make(0x17000);
    zqSetValueDataHandle(&cameraNode, 0, 0x3006, &camera);
    EXPECT_EQ(zqSetReNumberingVertexID(&cameraNode), 5);
}

TEST_F(Zqr090Tree, SortVertexOrdersByIndex) {
    ZQR090_HANDLE model = Make(0x4000), vertices = Make(0x10000, 4);
    const int32_t ids[] = {3, 1, 2, 0};
    zqSetArrayValue(&vertices, 0, 0x10001, ids, 4);
    // Coordinates are given to the vertex with ID 1, which stands at index 1 before and after
    // sorting. They must still be with that ID afterwards.
    zqSetValueFloatX3(&vertices, 1, 0x10002, 5, 6, 7);
    zqSetValueDataHandle(&model, 0, 0x4005, &vertices);
    EXPECT_EQ(zqSortVertex(&model), 0);
    EXPECT_EQ(Ids(vertices, 0x10001), (std::vector<int32_t>{0, 1, 2, 3}));
    float x, y, z;
    zqGetValueFloatX3(&vertices, 1, 0x10002, &x, &y, &z);
    EXPECT_EQ(z, 7.0f);
}

// The next item takes the ID after the highest present, never a taken one.
TEST_F(Zqr090Tree, ReseedingSetsCountersFromTheScene) {
    // Creating an element is the way to see a counter, and it uses up the number it shows. Member
    // 0x200000 reads the ID whatever the type.
    auto nextId = [](int32_t type) {
        ZQR090_HANDLE h = Make(type);
        return zqGetSint32(&h, 0, 0x200000);
    };
    ZQR090_HANDLE model = Make(0x4000);
    ZQR090_HANDLE polygons = Make(0x6000, 2), materials = Make(0x12000, 3);
    // The polygons were numbered 0 and 1. Raising the second to 40 makes 41 the next free ID,
    // while the untouched materials 0 to 2 lead to 3.
    zqSetValueSint32(&polygons, 1, 0x6001, 40);
    zqSetValueDataHandle(&model, 0, 0x4003, &polygons);
    zqSetValueDataHandle(&model, 0, 0x4007, &materials);
    EXPECT_EQ(zqSysSetCurrentModel(&model), 0);
    ZQR090_HANDLE next = Make(0x6000);
    EXPECT_EQ(zqGetSint32(&next, 0, 0x6001), 41);
    ZQR090_HANDLE nextMaterial = Make(0x12000);
    EXPECT_EQ(zqGetSint32(&nextMaterial, 0, 0x12001), 3);
    EXPECT_EQ(zqSysSetCurrentModel(nullptr), 3);
    // Nothing to count from: numbering starts again at 0.
    ZQR090_HANDLE bare = Make(0x4000);
    EXPECT_EQ(zqSysSetCurrentModel(&bare), 0);
    ZQR090_HANDLE fresh = Make(0x6000);
    EXPECT_EQ(zqGetSint32(&fresh, 0, 0x6001), 0);
    // Objects of a scene and the nodes of an object.
    ZQR090_HANDLE scene = Make(0x1000);
    std::vector<ZQR090_HANDLE> objects = MakeObjectChain(2);
    // The highest ID present counts, not the number of objects: with IDs 0 and 7 the next is 8.
    zqSetValueSint32(&objects[1], 0, 0x2001, 7);
    zqSetValueDataHandle(&scene, 0, 0x1007, &objects[0]);
    EXPECT_EQ(zqSysSetCurrentScene(&scene), 0);
    EXPECT_EQ(nextId(0x2000), 8);
    ZQR090_HANDLE root = MakeNode("r"), camera = Make(0x17000);
    zqSetValueSint32(&root, 0, 0x3001, 12);
    // Items on nodes are counted by type: camera 5 leads to 6, nodes go from 12 to 13, and type
    // 0x18000, absent from this object, starts at 0.
    zqSetValueSint32(&camera, 0, 0x17001, 5);
    zqSetValueDataHandle(&root, 0, 0x3006, &camera);
    zqSetValueDataHandle(&objects[0], 0, 0x200B, &root);
    EXPECT_EQ(zqSysSetCurrentObject(&objects[0]), 0);
    EXPECT_EQ(nextId(0x3000), 13);
    EXPECT_EQ(nextId(0x17000), 6);
    EXPECT_EQ(nextId(0x18000), 0);
}

// Chains far longer than a thread's stack would allow with recursion.
TEST_F(Zqr090Tree, LongSiblingChainsAndDeepTreesNeedNoRecursion) {
    ZQR090_HANDLE object = Make(0x2000);
    constexpr int kSiblings = 100000, kDepth = 10000;
    std::vector<ZQR090_HANDLE> siblings(kSiblings);
    for (auto& n : siblings) n = Make(0x3000);
    for (int i = 0; i + 1 < kSiblings; ++i) zqSetValueDataHandle(&siblings[i], 0, 0x3015, &siblings[i + 1]);
    ZQR090_HANDLE deep = Make(0x3000);
    zqSetString(&deep, 0, 0x3002, "bottom");
    // Builds the tree from the bottom up, each new node taking the earlier top as its child, so
    // the named node ends up deepest.
    for (int i = 0; i < kDepth; ++i) {
        ZQR090_HANDLE up = Make(0x3000);
        zqSetValueDataHandle(&up, 0, 0x3014, &deep);
        deep = up;
    }
    // Hanging the deep tree on the last sibling makes a walk cross the full chain and then the
    // full depth.
    zqSetValueDataHandle(&siblings.back(), 0, 0x3014, &deep);
    zqSetValueDataHandle(&object, 0, 0x200B, &siblings[0]);
    int32_t counts[8];
    EXPECT_EQ(zqCountItemTypeForObject(&object, counts), 0);
    // 100000 siblings, 10000 levels and the named node at the bottom make 110001.
    EXPECT_EQ(counts[7], kSiblings + kDepth + 1);
    ZQR090_HANDLE found;
    EXPECT_EQ(zqFindNode(&object, "bottom", &found), 0);
    EXPECT_FALSE(zqIsNullHandle(&found));
    EXPECT_EQ(zqSysSetCurrentObject(&object), 0);
    const size_t before = zqr090::TrackedCount();
    ZQR090_HANDLE head = siblings[0];
    EXPECT_EQ(zqDeleteModule(&head), 0);
    // Each node is one block and the single name is another, so 110002 blocks go; the object
    // itself remains.
    EXPECT_EQ(zqr090::TrackedCount(), before - (kSiblings + kDepth + 1) - 1);  // the name too
}

}  // namespace
}  // namespace zqr090_test
