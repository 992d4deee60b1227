/*
 * Checks the items that describe an object's surface: materials, textures, pictures, custom
 * shaders, material clusters and their animations. The tests build small lists with Create, link
 * them with zqSetHandle and read them back through the same handle calls. They cover which links
 * are accepted, how an ID stored as a number resolves to an item of the owning object, how names
 * are split and searched, and what deleting or copying a material does to everything linked below
 * it. Error reports gather in the fixture's shared list, so a test that provokes one takes it out
 * before it checks for silence.
 */
#include <string>
#include <vector>

#include "test_support.h"

namespace {

class SurfaceItemsTest : public SceneTest {
protected:
    // Returns the handle that a link member holds. A null object in the result means that nothing
    // is linked.
    ZQR_HANDLE LinkOf(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
        ZQR_HANDLE out{};
        EXPECT_EQ(zqGetHandle(h, index, member, &out), 0) << std::hex << member;
        return out;
    }
    // The buffer starts as "#", so a call that writes nothing shows up as "#" and cannot pass for
    // an empty string. No size goes to zqGetString, so the text has to fit in 128 bytes with its
    // terminator.
    std::string Text(ZQR_HANDLE* h, uint32_t member, int32_t index = 0) {
        char buffer[128] = "#";
        EXPECT_EQ(zqGetString(h, index, member, buffer), 0) << std::hex << member;
        return buffer;
    }
    // Gives the first ID to item 0, the second to item 1 and so on. ASSERT_EQ needs a function
    // that returns void, and a failure leaves this helper only, not the calling test.
    static void SetIds(ZQR_HANDLE* list, std::initializer_list<int32_t> ids) {
        int32_t i = 0;
        for (int32_t id : ids) ASSERT_EQ(zqSetValueSint32(list, i++, ZQM_ID, id), 0);
    }
};

// Each row offers a link an item of a wrong type, then one of the right type, then the wrong one
// again. This covers a refusal both on an empty link and on one that is already set.
TEST_F(SurfaceItemsTest, LinksTakeOnlyTheirTypesAndReportTheRefusedOne) {
    struct Case {
        int32_t owner;
        uint32_t member;
        int32_t accepted;
        int32_t refused;
    } const cases[] = {
        {ZQM_MATERIAL, ZQM_TEXTURE, ZQM_TEXTURE, ZQM_PICTURE},
        {ZQM_MATERIAL, ZQM_MATANI, ZQM_MATANI, ZQM_TEXANI},
        {ZQM_TEXTURE, ZQM_TEXANI, ZQM_TEXANI, ZQM_MATANI},
        {ZQM_OBJECT, ZQM_MATERIAL, ZQM_MATERIAL, ZQM_TEXTURE},
        {ZQM_OBJECT, ZQM_PICTURE, ZQM_PICTURE, ZQM_TEXTURE},
        {ZQM_OBJECT, ZQM_CUSTOMSHADER, ZQM_CUSTOMSHADER, ZQM_MATERIAL},
        {ZQM_OBJECT, ZQM_MATERIALCLUSTER, ZQM_MATERIALCLUSTER, ZQM_MATERIAL},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE owner = Create(c.owner);
        ZQR_HANDLE wrong = Create(c.refused);
        EXPECT_EQ(zqSetHandle(&owner, 0, c.member, &wrong), ZQR_ERR_SET_HANDLE_TYPE) << std::hex << c.member;
        // The last field of the report carries the refused item type, not the link member. A
        // picture offered as a material's texture gives {10, ZQM_MATERIAL, 0, ZQM_PICTURE}.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, c.owner, 0, uint32_t(c.refused)}}))
            << std::hex << c.owner << " " << c.member;
        EXPECT_EQ(LinkOf(&owner, c.member).object, nullptr);

        ZQR_HANDLE right = Create(c.accepted, 2);
        EXPECT_EQ(zqSetHandle(&owner, 0, c.member, &right), 0);
        EXPECT_EQ(zqSetHandle(&owner, 0, c.member, &wrong), ZQR_ERR_SET_HANDLE_TYPE);
        EXPECT_EQ(LinkOf(&owner, c.member).object, right.object) << "a refusal keeps the former link";
        // Drops the report of the second refusal, or the next row would find two reports where it
        // expects one.
        TakeReports();
    }

    ZQR_HANDLE material = Create(ZQM_MATERIAL);
    ZQR_HANDLE textures = Create(ZQM_TEXTURE, 3);
    zqSetHandle(&material, 0, ZQM_TEXTURE, &textures);
    int32_t count = -1;
    // Read as a number, a link gives the length of the linked list.
    EXPECT_EQ(zqGetValueSint32(&material, 0, ZQM_TEXTURE, &count), 0);
    EXPECT_EQ(count, 3);
}

// Textures, materials and clusters name the object's pictures, custom shaders
// and materials by ID.
TEST_F(SurfaceItemsTest, CrossReferencesResolveByIdInTheOwningObject) {
    ZQR_HANDLE object;
    MakeScene(&object);
    ZQR_HANDLE materials = Create(ZQM_MATERIAL, 3);
    ZQR_HANDLE pictures = Create(ZQM_PICTURE, 3);
    ZQR_HANDLE shaders = Create(ZQM_CUSTOMSHADER, 3);
    ZQR_HANDLE clusters = Create(ZQM_MATERIALCLUSTER, 2);
    ZQR_HANDLE textures = Create(ZQM_TEXTURE, 2);
    // IDs out of step with positions, so a lookup by position lands elsewhere.
    SetIds(&materials, {4, 0, 1});
    SetIds(&pictures, {2, 1, 0});
    SetIds(&shaders, {9, 3, 1});
    // The textures hang below the third material, so the way from a texture to the object's
    // pictures leads through that material. The link is made before the materials join the object.
    ASSERT_EQ(zqSetHandle(&materials, 2, ZQM_TEXTURE, &textures), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_MATERIAL, &materials), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_PICTURE, &pictures), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_CUSTOMSHADER, &shaders), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters), 0);

    // One reference to try: item `index` of the referring list gets `id` in `member`. The member
    // also serves as the item type expected of the handle that is found.
    struct Case {
        ZQR_HANDLE* referrer;
        int32_t index;
        uint32_t member;
        int32_t id;
        int32_t expectedId;  // -1: resolves to no item
    } const cases[] = {
        {&textures, 1, ZQM_PICTURE, 0, 0},
        {&textures, 1, ZQM_PICTURE, 2, 2},
        {&textures, 0, ZQM_PICTURE, 7, -1},
        {&materials, 1, ZQM_CUSTOMSHADER, 1, 1},
        {&materials, 1, ZQM_CUSTOMSHADER, 9, 9},
        {&materials, 1, ZQM_CUSTOMSHADER, -1, -1},
        {&clusters, 1, ZQM_MATERIAL, 4, 4},
        {&clusters, 1, ZQM_MATERIAL, 1, 1},
        {&clusters, 1, ZQM_MATERIAL, -1, -1},
        {&clusters, 1, ZQM_MATERIAL, 3, -1},
    };
    // Each row writes an ID as a plain number, reads it back unchanged, then reads the same member
    // as a handle, which looks the ID up. The materials carry the IDs 4, 0 and 1, so a cluster
    // that names 1 gets the material at position 2, and one that names 3 gets none. A miss is not
    // a failure: the call still returns 0.
    for (const auto& c : cases) {
        ASSERT_EQ(zqSetValueSint32(c.referrer, c.index, c.member, c.id), 0);
        EXPECT_EQ(zqGetSint32(c.referrer, c.index, c.member), c.id);
        // Starts as the object's own handle, so a null object afterwards can only have been
        // written by the call.
        ZQR_HANDLE found = object;
        ASSERT_EQ(zqGetHandle(c.referrer, c.index, c.member, &found), 0);
        if (c.expectedId < 0) {
            EXPECT_EQ(found.object, nullptr) << zqGetMemberName(c.member) << " " << c.id;
        } else {
            EXPECT_EQ(zqGetHandleType(&found), int32_t(c.member)) << zqGetMemberName(c.member) << " " << c.id;
            EXPECT_EQ(zqGetSint32(&found, 0, ZQM_ID), c.expectedId) << zqGetMemberName(c.member) << " " << c.id;
        }
    }

    // -1 names no material even when one carries that ID.
    zqSetValueSint32(&materials, 0, ZQM_ID, -1);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, -1);
    ZQR_HANDLE found = object;
    zqGetHandle(&clusters, 0, ZQM_MATERIAL, &found);
    EXPECT_EQ(found.object, nullptr);

    // Cut loose from the object, nothing resolves.
    ASSERT_EQ(zqDetachHandle(&pictures), 0);
    // The first picture still carries ID 2. The lookup fails only because the object no longer
    // links to the list.
    zqSetValueSint32(&textures, 1, ZQM_PICTURE, 2);
    found = object;
    zqGetHandle(&textures, 1, ZQM_PICTURE, &found);
    EXPECT_EQ(found.object, nullptr);
    // Neither the unknown IDs nor the detached list may raise a report.
    EXPECT_TRUE(TakeReports().empty());
}

// Two member names can stand for one stored value, so a write through either has to show through
// the other.
TEST_F(SurfaceItemsTest, AliasedMembersShareOneValue) {
    ZQR_HANDLE texture = Create(ZQM_TEXTURE);
    zqSetValueSint32(&texture, 0, ZQM_UV, 3);
    EXPECT_EQ(zqGetSint32(&texture, 0, ZQM_UVLAYER), 3);
    zqSetValueSint32(&texture, 0, ZQM_UVLAYER, 5);
    EXPECT_EQ(zqGetSint32(&texture, 0, ZQM_UV), 5);
    EXPECT_EQ(zqGetSint32(&texture, 0, ZQM_TANGENTSPACELAYER), 0) << "a field of its own";
    ZQR_HANDLE none = texture;
    EXPECT_EQ(zqGetHandle(&texture, 0, ZQM_UV, &none), ZQR_ERR_HANDLE_TYPE) << "a plain number, never resolved";
    // Here the last field names the member that was asked for, unlike the report of a refused
    // link.
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{5, ZQM_TEXTURE, 0, ZQM_UV}}));

    // A picture has no name of its own: its name is the file name, unsplit.
    ZQR_HANDLE picture = Create(ZQM_PICTURE);
    ASSERT_EQ(zqSetString(&picture, 0, ZQM_FILENAME, "maps/wood__old.tga"), 0);
    EXPECT_EQ(Text(&picture, ZQM_NAME), "maps/wood__old.tga");
    ASSERT_EQ(zqSetString(&picture, 0, ZQM_NAME, "stone.png"), 0);
    EXPECT_EQ(Text(&picture, ZQM_FILENAME), "stone.png");
    int32_t length = 0;
    zqGetNbString(&picture, 0, ZQM_NAME, &length);
    // Counts the nine characters of "stone.png" without the terminator.
    EXPECT_EQ(length, 9);
    EXPECT_EQ(zqHasMember(&picture, ZQM_BASENAME), 0);
    EXPECT_TRUE(TakeReports().empty());

    // The same member can be writable on one item type and read-only on another, so access has to
    // be decided by type and member together.
    ZQR_HANDLE texAnim = Create(ZQM_TEXANI);
    ZQR_HANDLE textures = Create(ZQM_TEXTURE, 1);
    EXPECT_EQ(zqSetValueSint32(&textures, 0, ZQM_BLENDTYPE, 2), 0) << "a plain number on a texture";
    EXPECT_EQ(zqGetSint32(&textures, 0, ZQM_BLENDTYPE), 2);
    EXPECT_EQ(zqSetValueSint32(&texAnim, 0, ZQM_BLENDTYPE, 2), ZQR_ERR_MEMBER_READONLY) << "a key type here";
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{13, ZQM_TEXANI, 0, ZQM_BLENDTYPE}}));
}

// A name splits at its double underscore: "cloth__dbl" gives the base name "cloth" and the
// attribute name "__dbl", which keeps the underscores.
TEST_F(SurfaceItemsTest, NamedListsSplitNamesAndFindByName) {
    ZQR_HANDLE materials = Create(ZQM_MATERIAL, 3);
    const char* names[] = {"skin", "cloth__dbl", "metal"};
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetString(&materials, i, ZQM_NAME, names[i]), 0);
    EXPECT_EQ(Text(&materials, ZQM_BASENAME, 1), "cloth");
    EXPECT_EQ(Text(&materials, ZQM_ATTRIBUTENAME, 1), "__dbl");
    ZQR_HANDLE found{};
    ASSERT_EQ(zqFindByName(&materials, "metal", &found), 0);
    EXPECT_EQ(Text(&found, ZQM_NAME), "metal");
    // The base name is a part cut from the full name, so it can be read but not set by itself.
    EXPECT_EQ(zqSetString(&materials, 0, ZQM_BASENAME, "x"), ZQR_ERR_MEMBER_TYPE);
    // Clears the record after the refused write, so that the check at the end covers only the
    // calls that follow.
    TakeReports();

    ZQR_HANDLE shaders = Create(ZQM_CUSTOMSHADER, 2);
    zqSetString(&shaders, 1, ZQM_NAME, "toon__fx");
    // A shader keeps its name and its file name apart, unlike a picture. Setting the file name
    // must not disturb the name that the search below looks for.
    zqSetString(&shaders, 1, ZQM_FILENAME, "toon.fx");
    zqSetString(&shaders, 1, ZQM_TECHNIQUENAME, "Outline");
    ASSERT_EQ(zqFindByName(&shaders, "toon__fx", &found), 0);
    EXPECT_EQ(Text(&found, ZQM_BASENAME), "toon");
    EXPECT_EQ(Text(&found, ZQM_TECHNIQUENAME), "Outline");

    ZQR_HANDLE pictures = Create(ZQM_PICTURE, 2);
    found = pictures;
    EXPECT_EQ(zqFindByName(&pictures, "", &found), ZQR_ERR_HANDLE_TYPE) << "pictures carry no name part";
    // The refused search on the pictures shows only in the return value and leaves no report.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SurfaceItemsTest, ObjectCountsTexturesOverItsMaterials) {
    ZQR_HANDLE object;
    MakeScene(&object);
    ZQR_HANDLE materials = Create(ZQM_MATERIAL, 3);
    ZQR_HANDLE two = Create(ZQM_TEXTURE, 2), three = Create(ZQM_TEXTURE, 3);
    zqSetHandle(&materials, 0, ZQM_TEXTURE, &two);
    zqSetHandle(&materials, 2, ZQM_TEXTURE, &three);
    zqSetHandle(&object, 0, ZQM_MATERIAL, &materials);
    int32_t count = -1;
    // The object has no texture list of its own; the number is summed over its materials. The
    // middle one has no textures, so the sum is 2 + 0 + 3 = 5.
    EXPECT_EQ(zqGetValueSint32(&object, 0, ZQM_TEXTURE, &count), 0);
    EXPECT_EQ(count, 5);
}

TEST_F(SurfaceItemsTest, DeletingOneMaterialDeletesTheWholeListBelowTheObject) {
    ZQR_HANDLE object;
    MakeScene(&object);
    // Taken after MakeScene, so the scene, object and node are included and the count has to come
    // back to exactly this value.
    const uint32_t before = zqMemCount(nullptr);
    ZQR_HANDLE materials = Create(ZQM_MATERIAL, 3);
    ZQR_HANDLE textures = Create(ZQM_TEXTURE, 2);
    ZQR_HANDLE anim = Create(ZQM_MATANI);
    // The keys hang on the animation, the animation and the textures on the middle material, and
    // the materials on the object. One delete therefore has three levels to free.
    ZQR_HANDLE keys = Create(ZQM_FLOATKEY, 4);
    zqSetHandle(&anim, 0, ZQM_TRANSPARENCY, &keys);
    zqSetHandle(&materials, 1, ZQM_MATANI, &anim);
    zqSetHandle(&materials, 1, ZQM_TEXTURE, &textures);
    zqSetString(&materials, 1, ZQM_NAME, "middle");
    zqSetString(&textures, 1, ZQM_NAME, "diffuse map");
    zqSetHandle(&object, 0, ZQM_MATERIAL, &materials);

    ZQR_HANDLE middle{};
    ASSERT_EQ(zqFindByName(&materials, "middle", &middle), 0);
    // The handle points at an element inside the list, not at its head. Deleting through it still
    // has to take the whole list and clear the object's link.
    ASSERT_NE(middle.object, materials.object);
    ASSERT_EQ(zqDeleteHandle(&middle), 0);
    // Starts out non-null, so the null found below must come from the call.
    ZQR_HANDLE link = object;
    zqGetHandle(&object, 0, ZQM_MATERIAL, &link);
    EXPECT_EQ(link.object, nullptr);
    EXPECT_EQ(zqMemCount(nullptr), before) << "materials, textures, animation and keys are all gone";
}

TEST_F(SurfaceItemsTest, MaterialCopyIsDeepAndKeepsIds) {
    // Taken before any item exists; the test has to end at this number once source, copy and the
    // extra material are deleted.
    const uint32_t empty = zqMemCount(nullptr);
    // Fixed counters make the IDs predictable: the materials get 30 and 31, the textures 60 and
    // 61.
    zqSysSetNextID(ZQM_MATERIAL, 30);
    zqSysSetNextID(ZQM_TEXTURE, 60);
    ZQR_HANDLE materials = Create(ZQM_MATERIAL, 2);
    ZQR_HANDLE textures = Create(ZQM_TEXTURE, 2);
    ZQR_HANDLE anim = Create(ZQM_MATANI);
    ZQR_HANDLE keys = Create(ZQM_TFLOATKEY, 2);
    zqSetValueFloat(&keys, 1, ZQM_KEY, 0.5f);
    zqSetHandle(&anim, 0, ZQM_TRANSPARENCY, &keys);
    zqSetHandle(&materials, 1, ZQM_MATANI, &anim);
    zqSetHandle(&materials, 1, ZQM_TEXTURE, &textures);
    zqSetString(&materials, 1, ZQM_NAME, "glass__a");
    zqSetValueSint32(&materials, 1, ZQM_SHADINGTYPE, 3);
    zqSetValueFloatX4(&materials, 1, ZQM_EMISSIVE, 0.1f, 0.2f, 0.3f, 0.4f);
    // No shader with ID 6 and no picture with ID 8 exists here. The copy has to carry both as
    // plain numbers without resolving them.
    zqSetValueSint32(&materials, 1, ZQM_CUSTOMSHADER, 6);
    zqSetValueFloat(&textures, 1, ZQM_USCALE, 4);
    zqSetValueSint32(&textures, 1, ZQM_PICTURE, 8);

    // Copy from the second material on: a one-element list.
    ZQR_HANDLE copy{};
    ASSERT_EQ(zqCopyModule(&materials, 1, &copy, 0), 0);
    ASSERT_NE(copy.object, nullptr);
    EXPECT_EQ(zqGetHandleDataCount(&copy), 1);
    // Element 0 of the copy is element 1 of the source, hence ID 31 and not 30.
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ID), 31);
    EXPECT_EQ(Text(&copy, ZQM_NAME), "glass__a");
    EXPECT_EQ(Text(&copy, ZQM_ATTRIBUTENAME), "__a");
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_SHADINGTYPE), 3);
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_CUSTOMSHADER), 6);
    float e[4] = {};
    zqGetFloatX(&copy, 0, ZQM_EMISSIVE, e);
    EXPECT_EQ(std::vector<float>(e, e + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));

    ZQR_HANDLE copiedTextures = LinkOf(&copy, ZQM_TEXTURE);
    ZQR_HANDLE copiedAnim = LinkOf(&copy, ZQM_MATANI);
    // The copy needs lists of its own. If it shared them, its links would dangle once the source
    // is deleted below.
    EXPECT_NE(copiedTextures.object, textures.object);
    EXPECT_NE(copiedAnim.object, anim.object);
    EXPECT_EQ(zqGetHandleDataCount(&copiedTextures), 2);
    EXPECT_EQ(zqGetSint32(&copiedTextures, 1, ZQM_ID), 61);
    EXPECT_EQ(zqGetSint32(&copiedTextures, 1, ZQM_PICTURE), 8);
    ZQR_HANDLE copiedKeys = LinkOf(&copiedAnim, ZQM_TRANSPARENCY);
    EXPECT_NE(copiedKeys.object, keys.object);
    // The copied animation must still know which kind of key it holds, since a transparency link
    // also takes ZQM_FLOATKEY lists.
    EXPECT_EQ(zqGetSint32(&copiedAnim, 0, ZQM_TRANSPARENCYTYPE), ZQM_TFLOATKEY);

    // The source dies with everything below it; the copy lives on.
    ASSERT_EQ(zqDeleteHandle(&materials), 0);
    float scale = 0, key = 0;
    zqGetValueFloat(&copiedTextures, 1, ZQM_USCALE, &scale);
    zqGetValueFloat(&copiedKeys, 1, ZQM_KEY, &key);
    EXPECT_EQ(scale, 4.0f);
    EXPECT_EQ(key, 0.5f);
    // The two source materials drew 30 and 31, so the next one gets 32. It would be 33 if the copy
    // had drawn an ID too.
    ZQR_HANDLE next = Create(ZQM_MATERIAL);
    EXPECT_EQ(zqGetSint32(&next, 0, ZQM_ID), 32) << "a copy draws no ID";
    ASSERT_EQ(zqDeleteHandle(&next), 0);
    ASSERT_EQ(zqDeleteHandle(&copy), 0);
    EXPECT_EQ(zqMemCount(nullptr), empty);
    EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
