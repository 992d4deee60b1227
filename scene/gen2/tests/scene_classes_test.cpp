/*
 * Builds scene trees through the C handle functions and checks which links, numbers and texts the
 * classes take. A test makes free objects, links them into a holder, reads members back and
 * deletes the top of the tree. An accepted link passes ownership to the holder, so linked objects
 * are not deleted one by one, while a refused object stays with the test. Where a test ends with
 * AllMemoryBack, whatever was refused or unlinked must be deleted before that check.
 */
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capi_support.h"
#include "system.h"
#include "tracked_memory.h"

using namespace gen2_test;
using ZQR_CORE::ResolveMemContext;

namespace {

class SceneClassesTest : public LibraryPeriod {
protected:
    // Starts from INT32_MIN so that a failed read cannot pass for 0 or -1, both of which are
    // expected values in these tests. The status is checked with EXPECT, so the caller carries on
    // with that number.
    static int32_t Sint(ZQR_HANDLE& h, uint32_t member, int32_t index = 0) {
        int32_t v = INT32_MIN;
        EXPECT_EQ(zqGetValueSint32(&h, index, member, &v), 0) << std::hex << member;
        return v;
    }
    // An empty member and a failed read both come back with a null object, but the failed one is
    // also reported. The result points into the tree and stays owned by it, so the tests do not
    // delete it.
    static ZQR_HANDLE Get(ZQR_HANDLE& h, uint32_t member, int32_t index = 0) {
        ZQR_HANDLE out;
        zqInitHandle(&out, 0);
        EXPECT_EQ(zqGetHandle(&h, index, member, &out), 0) << std::hex << member;
        return out;
    }
    static std::string Text(ZQR_HANDLE& h, uint32_t member) {
        char buffer[256] = {};
        EXPECT_EQ(zqGetString2(&h, 0, member, buffer, sizeof buffer), 0) << std::hex << member;
        return buffer;
    }
    // Returns the status unchecked, because many callers expect a refusal. The index picks the
    // element of the holder's list, not of the linked one.
    static int32_t Link(ZQR_HANDLE& h, uint32_t member, const ZQR_HANDLE& other, int32_t index = 0) {
        return zqSetHandle(&h, index, member, &other);
    }
    static ZQR_HANDLE Empty() {
        ZQR_HANDLE h;
        zqInitHandle(&h, 0);
        return h;
    }
    // Only means something once every handle the test still owns has been deleted: the context
    // keeps a list of the blocks in use, and one forgotten object is enough to keep firstBlock
    // set.
    static bool AllMemoryBack() { return ResolveMemContext(nullptr)->firstBlock == nullptr; }
};

// ---- objects and per-vertex layers ---------------------------------------------------

TEST_F(SceneClassesTest, ObjectChainFollowsNextAndPrev) {
    ZQR_HANDLE scene = Make(ZQM_SCENE), a = Make(ZQM_OBJECT), b = Make(ZQM_OBJECT), c = Make(ZQM_OBJECT);
    ASSERT_EQ(Link(scene, ZQM_OBJECT, a), 0);
    ASSERT_EQ(Link(a, ZQM_NEXT, b), 0);
    ZQR_HANDLE objects = Get(scene, ZQM_OBJECT);
    EXPECT_EQ(zqGetHandleDataCount(&objects), 2);
    EXPECT_EQ(Sint(objects, ZQM_ID, 0), 0);
    EXPECT_EQ(Sint(objects, ZQM_ID, 1), 1);
    // a is the scene's first object, so putting c before it has to move the scene's own reference
    // as well. The handle is then fetched anew, since the old one still names a.
    ASSERT_EQ(Link(a, ZQM_PREV, c), 0);
    objects = Get(scene, ZQM_OBJECT);
    EXPECT_EQ(objects.object, c.object) << "the scene refers to the new first object";
    // IDs were given in the order of creation, a 0, b 1 and c 2, and linking does not renumber
    // them, so the chain c, a, b reads 2, 0, 1.
    const int32_t order[] = {2, 0, 1};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Sint(objects, ZQM_ID, i), order[i]);
    EXPECT_EQ(Get(a, ZQM_NEXT).object, b.object);
    EXPECT_EQ(Get(a, ZQM_PREV).object, c.object);
    EXPECT_EQ(Get(c, ZQM_PREV).object, nullptr);

    // A chain link cannot be cleared with an empty handle, unlike the model members further down
    // that accept one.
    EXPECT_EQ(Link(a, ZQM_NEXT, Empty()), ZQR_ERR_SET_HANDLE_NULL);
    ZQR_HANDLE material = Make(ZQM_MATERIAL);
    EXPECT_EQ(Link(a, ZQM_NEXT, material), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(a, ZQM_NODE, material), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_OBJECT, 0, ZQM_NODE}));
    zqDeleteHandle(&material);
    zqDeleteHandle(&scene);
    EXPECT_TRUE(AllMemoryBack());
}

TEST_F(SceneClassesTest, ObjectCountsWhatItsNodesCarry) {
    ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 3);
    ASSERT_EQ(Link(scene, ZQM_OBJECT, object), 0);
    ASSERT_EQ(Link(object, ZQM_NODE, nodes), 0);
    EXPECT_EQ(Sint(object, ZQM_CAMERA), 0);
    ASSERT_EQ(Link(nodes, ZQM_ITEM, Make(ZQM_CAMERA), 0), 0);
    ASSERT_EQ(Link(nodes, ZQM_ITEM, Make(ZQM_LIGHT), 1), 0);
    ASSERT_EQ(Link(nodes, ZQM_ITEM, Make(ZQM_CAMERA), 2), 0);
    // The test sets these counts nowhere: they follow from the items in the three nodes, cameras
    // at 0 and 2 and a light at 1. The scene gives the same totals for its objects.
    EXPECT_EQ(Sint(object, ZQM_CAMERA), 2);
    EXPECT_EQ(Sint(object, ZQM_LIGHT), 1);
    EXPECT_EQ(Sint(object, ZQM_MODEL), 0);
    uint32_t asUnsigned = 0;
    EXPECT_EQ(zqGetValueUint32(&object, 0, ZQM_CAMERA, &asUnsigned), 0);
    EXPECT_EQ(asUnsigned, 2u);
    EXPECT_EQ(Sint(object, ZQM_FRAME), 0);
    EXPECT_EQ(Sint(scene, ZQM_CAMERA), 2);
    EXPECT_EQ(Sint(scene, ZQM_LIGHT), 1);
    ZQR_HANDLE out;
    EXPECT_EQ(zqGetHandle(&object, 0, ZQM_CAMERA, &out), ZQR_ERR_MEMBER_TYPE) << "as a handle: an ordinary get";

    ZQR_HANDLE materials = Make(ZQM_MATERIAL, 2);
    ASSERT_EQ(Link(materials, ZQM_TEXTURE, Make(ZQM_TEXTURE, 2), 0), 0);
    ASSERT_EQ(Link(materials, ZQM_TEXTURE, Make(ZQM_TEXTURE, 3), 1), 0);
    ASSERT_EQ(Link(object, ZQM_MATERIAL, materials), 0);
    EXPECT_EQ(Sint(object, ZQM_TEXTURE), 5);
    zqDeleteHandle(&scene);
    EXPECT_TRUE(AllMemoryBack());
}

TEST_F(SceneClassesTest, VertexSetsAndLayers) {
    ZQR_HANDLE coords = Make(ZQM_TEXCOORD), uv2 = Make(ZQM_IDXF2D, 4), uv3 = Make(ZQM_IDXF3D, 4);
    // Texture coordinates take the two-component list and refuse the three-component one, while
    // tangents below do the reverse. uv2 ends up owned by coords and uv3 by spaces, which is why
    // neither is in the list of handles to delete.
    EXPECT_EQ(Link(coords, ZQM_VALUE, uv3), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Get(coords, ZQM_VALUE).object, nullptr);
    EXPECT_EQ(Link(coords, ZQM_VALUE, uv2), 0);
    // Written as the value and read under the list's own type: both ids lead to the same member.
    EXPECT_EQ(Get(coords, ZQM_IDXF2D).object, uv2.object);
    EXPECT_EQ(Sint(coords, ZQM_ID), 0) << "texture coordinate sets are not numbered";

    ZQR_HANDLE colors = Make(ZQM_VERTEXCOLOR);
    EXPECT_EQ(Sint(colors, ZQM_MAPCHANNELRGB), -3);
    EXPECT_EQ(Sint(colors, ZQM_MAPCHANNELA), -3);
    EXPECT_EQ(Link(colors, ZQM_VALUE, uv3), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(colors, ZQM_COLOR, Make(ZQM_IDXF4D, 2)), 0);
    ZQR_HANDLE spaces = Make(ZQM_TANGENTSPACE);
    EXPECT_EQ(Link(spaces, ZQM_TANGENT, uv2), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(spaces, ZQM_TANGENT, uv3), 0);

    ZQR_HANDLE colorLayer = Make(ZQM_VERTEXCOLORLAYER), uvLayer = Make(ZQM_UVLAYER);
    for (uint32_t member : {ZQM_VERTEXCOLOR, ZQM_COLOR, ZQM_VALUE}) EXPECT_EQ(Sint(colorLayer, member), -1);
    EXPECT_EQ(Sint(uvLayer, ZQM_VALUE), 0);
    ASSERT_EQ(zqSetValueSint32(&uvLayer, 0, ZQM_IDXF2D, 2), 0);
    EXPECT_EQ(Sint(uvLayer, ZQM_TEXCOORD), 2);
    ZQR_HANDLE layer = Make(ZQM_TANGENTSPACELAYER);
    EXPECT_EQ(Sint(layer, ZQM_TANGENT), -1);
    EXPECT_EQ(Sint(layer, ZQM_BINORMAL), -1);

    ASSERT_EQ(zqSetString(&coords, 0, ZQM_NAME, "map__uv"), 0);
    // The name is split at the double underscore, so map__uv gives the base name map and the
    // attribute name uv.
    EXPECT_EQ(Text(coords, ZQM_BASENAME), "map");
    EXPECT_EQ(Text(coords, ZQM_ATTRIBUTENAME), "uv");
    for (ZQR_HANDLE* h : {&coords, &colors, &spaces, &colorLayer, &uvLayer, &layer}) zqDeleteHandle(h);
    EXPECT_TRUE(AllMemoryBack());
}

// ---- scene and model ---------------------------------------------------------------

TEST_F(SceneClassesTest, NewSceneTextsAndCounts) {
    ::setenv("COMPUTERNAME", "workstation", 1);
    ::setenv("USERNAME", "artist", 1);
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    EXPECT_EQ(Text(scene, ZQM_ZQRVERSION), zqSysGetVersion());
    EXPECT_EQ(Text(scene, ZQM_COMPUTERNAME), "workstation");
    EXPECT_EQ(Text(scene, ZQM_USERNAME), "artist");
    for (uint32_t member : {ZQM_DEVELOPERNAME, ZQM_TOOLNAME, ZQM_TOOLVERSION, ZQM_EDITORNAME, ZQM_NAME})
        EXPECT_EQ(Text(scene, member), "") << std::hex << member;
    EXPECT_EQ(Sint(scene, ZQM_ANGLEUNIT), 0);
    EXPECT_EQ(Sint(scene, ZQM_CAMERA), 0);
    EXPECT_EQ(Sint(scene, ZQM_LIGHT), 0);
    float f = 0;
    EXPECT_EQ(zqGetValueFloat(&scene, 0, ZQM_CAMERA, &f), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(zqSetString(&scene, 0, ZQM_ZQRVERSION, "x"), ZQR_ERR_MEMBER_READONLY);
    zqDeleteHandle(&scene);

    // Without the Windows names: the host name and the login name.
    ::unsetenv("COMPUTERNAME");
    ::unsetenv("USERNAME");
    ::setenv("USER", "login", 1);
    // One byte less than the buffer is offered, so the zeroed last byte ends the text even if a
    // long host name is cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    scene = Make(ZQM_SCENE);
    EXPECT_EQ(Text(scene, ZQM_COMPUTERNAME), host);
    EXPECT_EQ(Text(scene, ZQM_USERNAME), "login");
    zqDeleteHandle(&scene);
}

TEST_F(SceneClassesTest, ModelLinksAndNumbers) {
    ZQR_HANDLE model = Make(ZQM_MODEL), second = Make(ZQM_MODEL);
    EXPECT_EQ(Sint(model, ZQM_ID), 0);
    EXPECT_EQ(Sint(second, ZQM_ID), 1);
    ZQR_HANDLE vectors = Make(ZQM_IDXF3D, 2), vertices = Make(ZQM_VERTEX, 2), box = Make(ZQM_BOX);
    EXPECT_EQ(Link(model, ZQM_PRIMITIVE, vectors), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_MODEL, 0, ZQM_PRIMITIVE}));
    EXPECT_EQ(Link(model, ZQM_NORMAL, vertices), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(model, ZQM_VERTEX, vectors), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(model, ZQM_PRIMITIVE, box), 0);
    EXPECT_EQ(Link(model, ZQM_NORMAL, vectors), 0);
    EXPECT_EQ(Link(model, ZQM_VERTEX, vertices), 0);
    // An empty handle is a valid value here and gives the former object back to the test, which
    // has to delete the box and the vectors itself. The vertices stay linked and go with the
    // model.
    EXPECT_EQ(Link(model, ZQM_PRIMITIVE, Empty()), 0);
    EXPECT_EQ(Get(model, ZQM_PRIMITIVE).object, nullptr);
    EXPECT_EQ(Link(model, ZQM_NORMAL, Empty()), 0);
    EXPECT_EQ(Get(model, ZQM_NORMAL).object, nullptr);
    zqDeleteHandle(&box);  // both now free
    zqDeleteHandle(&vectors);

    ZQR_HANDLE copy;
    // Duplicate makes a deep copy without drawing a new number: two models exist by now, yet the
    // copy reads 0 like its source. Its vertices are a list of their own, and it is deleted
    // separately.
    copy.object = zqSysGetSystem()->Duplicate(static_cast<ZQR_CORE::IRef*>(model.object), 0, 0);
    EXPECT_EQ(Sint(copy, ZQM_ID), 0) << "a clone keeps its ID";
    EXPECT_NE(Get(copy, ZQM_VERTEX).object, vertices.object);
    for (ZQR_HANDLE* h : {&model, &second, &copy}) zqDeleteHandle(h);
    EXPECT_TRUE(AllMemoryBack());
}

TEST_F(SceneClassesTest, ReleasingASceneReturnsEverything) {
    ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 2);
    ZQR_HANDLE model = Make(ZQM_MODEL), polygons = Make(ZQM_POLYGON, 2), motion = Make(ZQM_MOTION);
    ASSERT_EQ(Link(scene, ZQM_OBJECT, object), 0);
    ASSERT_EQ(Link(scene, ZQM_ANIMCONTROL, Make(ZQM_ANIMCONTROL)), 0);
    ASSERT_EQ(Link(scene, ZQM_USER_DATA, Make(ZQM_USER_DATA, 2)), 0);
    ASSERT_EQ(Link(object, ZQM_NODE, nodes), 0);
    // Only the second node gets an item and a motion, so the release also has to cope with the
    // empty members of the first.
    ASSERT_EQ(Link(nodes, ZQM_ITEM, model, 1), 0);
    ASSERT_EQ(Link(nodes, ZQM_MOTION, motion, 1), 0);
    ASSERT_EQ(Link(motion, ZQM_ITEM, Make(ZQM_CAMERAMOT)), 0);
    ASSERT_EQ(Link(model, ZQM_POLYGON, polygons), 0);
    ASSERT_EQ(Link(polygons, ZQM_POLYVTX, Make(ZQM_POLYVTX, 4), 1), 0);
    ASSERT_EQ(zqSetString(&scene, 0, ZQM_NAME, "whole"), 0);
    zqDeleteHandle(&scene);
    EXPECT_TRUE(AllMemoryBack());
}

// ---- mesh data ------------------------------------------------------------------

TEST_F(SceneClassesTest, NewPolygonsAndCorners) {
    ZQR_HANDLE polygons = Make(ZQM_POLYGON, 2), corners = Make(ZQM_POLYVTX, 3), vertices = Make(ZQM_VERTEX, 3);
    EXPECT_EQ(Sint(polygons, ZQM_MATERIALCLUSTER, 1), -1);
    EXPECT_EQ(Sint(polygons, ZQM_POLYNORMAL, 1), -1);
    EXPECT_EQ(Sint(polygons, ZQM_TYPE, 1), 0);
    EXPECT_EQ(Get(polygons, ZQM_POLYVTX, 1).object, nullptr);
    EXPECT_EQ(Sint(corners, ZQM_VERTEX, 2), -1);
    EXPECT_EQ(Sint(corners, ZQM_NORMAL, 2), -1);
    EXPECT_EQ(Get(corners, ZQM_UVLAYER, 2).object, nullptr);

    ASSERT_EQ(zqSetValueSint32(&polygons, 1, ZQM_NORMAL, 7), 0);
    EXPECT_EQ(Sint(polygons, ZQM_POLYNORMAL, 1), 7);
    EXPECT_EQ(Sint(polygons, ZQM_NORMAL, 1), 7);

    EXPECT_EQ(Link(polygons, ZQM_POLYVTX, vertices, 1), ZQR_ERR_SET_HANDLE_TYPE);
    // The third field is 0 although element 1 was addressed, so it is not the list index.
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_POLYGON, 0, ZQM_POLYVTX}));
    EXPECT_EQ(Link(corners, ZQM_UVLAYER, Make(ZQM_VERTEXCOLORLAYER), 0), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(vertices, ZQM_ENVWEIGHT, Make(ZQM_ENVWEIGHT, 2), 0), 0);
    EXPECT_EQ(Link(polygons, ZQM_POLYVTX, corners, 1), 0);
    EXPECT_EQ(Link(polygons, ZQM_POLYVTX, Empty(), 1), 0);
    EXPECT_EQ(Get(polygons, ZQM_POLYVTX, 1).object, nullptr);
    for (ZQR_HANDLE* h : {&polygons, &corners, &vertices}) zqDeleteHandle(h);
    zqSysExitSystem();  // the refused layer list was left to the library's end
    zqSysInitSystem();
}

TEST_F(SceneClassesTest, JoinedAndClonedPolygonListsOwnTheirCorners) {
    ZQR_HANDLE model = Make(ZQM_MODEL), vertices = Make(ZQM_VERTEX, 6);
    // IDs from 100 keep the vertex numbers apart from the positions 0 to 5, so a corner lookup by
    // position would fail.
    for (int32_t i = 0; i < 6; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 100 + i);
    ASSERT_EQ(Link(model, ZQM_VERTEX, vertices), 0);
    ZQR_HANDLE first = Make(ZQM_POLYGON, 1), second = Make(ZQM_POLYGON, 1);
    for (ZQR_HANDLE* polygons : {&first, &second}) {
        ZQR_HANDLE corners = Make(ZQM_POLYVTX, 3);
        for (int32_t k = 0; k < 3; ++k) zqSetValueSint32(&corners, k, ZQM_VERTEX, polygons == &first ? 100 + k : 103 + k);
        ASSERT_EQ(Link(*polygons, ZQM_POLYVTX, corners), 0);
    }
    ASSERT_EQ(Link(model, ZQM_POLYGON, first), 0);
    // The polygons of second move into first, together with their corner lists. second is not
    // deleted afterwards, because the model releases everything through first.
    ASSERT_EQ(zqAppendHandle(&first, &second), 0);
    EXPECT_EQ(zqGetHandleDataCount(&first), 2);
    // The moved corner list still reaches the model through the joined list.
    ZQR_HANDLE corners = Get(first, ZQM_POLYVTX, 1);
    // The corner holds the number 105, but reading it as a handle resolves it: up to the model,
    // into its vertex list, and to the element with that ID, here position 5.
    ZQR_HANDLE vertex = Get(corners, ZQM_VERTEX, 2);
    EXPECT_EQ(vertex.object, vertices.object);
    EXPECT_EQ(Sint(vertex, ZQM_ID), 105) << "the cursor stands on the vertex with that ID";

    ZQR_HANDLE copy;
    copy.object = zqSysGetSystem()->Duplicate(static_cast<ZQR_CORE::IRef*>(first.object), 0, 0);
    ZQR_HANDLE copiedCorners = Get(copy, ZQM_POLYVTX, 1);
    EXPECT_NE(copiedCorners.object, corners.object);
    // Writing to the copy must not show in the source, whose second polygon still begins with 103;
    // shared corner lists would fail here and be released twice below.
    ASSERT_EQ(zqSetValueSint32(&copiedCorners, 0, ZQM_VERTEX, 1), 0);
    EXPECT_EQ(Sint(corners, ZQM_VERTEX, 0), 103);
    zqDeleteHandle(&copy);
    zqDeleteHandle(&model);
    EXPECT_TRUE(AllMemoryBack()) << "every corner list released once";
}

// ---- motions -------------------------------------------------------------------------

TEST_F(SceneClassesTest, ChannelsTakeTheirKeyLists) {
    ZQR_HANDLE camera = Make(ZQM_CAMERAMOT);
    // One key list for each component of the target. Replaced and refused lists are left without a
    // holder in this test, so it makes no AllMemoryBack check.
    const ZQR_HANDLE three[3] = {Make(ZQM_FLOATKEY, 2), Make(ZQM_FLOATKEY, 2), Make(ZQM_FLOATKEY, 2)};
    EXPECT_EQ(zqSetHandleX(&camera, 0, ZQM_TARGET, three), 0);
    const ZQR_HANDLE twoAndEmpty[3] = {Make(ZQM_FLOATKEY, 1), Empty(), Make(ZQM_TFLOATKEY, 1)};
    EXPECT_EQ(zqSetHandleX(&camera, 0, ZQM_TARGET, twoAndEmpty), 0);
    ZQR_HANDLE curve = Make(ZQM_FCURVE);
    ASSERT_EQ(Link(curve, ZQM_KEY, Make(ZQM_TFLOATKEY, 3)), 0);
    const ZQR_HANDLE withCurve[3] = {Empty(), curve, Empty()};
    EXPECT_EQ(zqSetHandleX(&camera, 0, ZQM_TARGET, withCurve), 0);
    // One unfit component refuses the whole value: the float list in front of the quaternions is
    // not taken either, and the curve from the earlier call stays in the middle.
    const ZQR_HANDLE withQuaternions[3] = {Make(ZQM_FLOATKEY, 1), Make(ZQM_QUATERNIONKEY, 1), Empty()};
    EXPECT_EQ(zqSetHandleX(&camera, 0, ZQM_TARGET, withQuaternions), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_CAMERAMOT, 0, 0x13001}));
    ZQR_HANDLE held[3];
    ASSERT_EQ(zqGetHandleX(&camera, 0, ZQM_TARGET, held), 0);
    EXPECT_EQ(held[1].object, curve.object) << "the refused value changed nothing";

    ZQR_HANDLE light = Make(ZQM_LIGHTMOT), quaternions = Make(ZQM_QUATERNIONKEY, 1);
    const ZQR_HANDLE four[4] = {quaternions, Empty(), Empty(), Empty()};
    EXPECT_EQ(zqSetHandleX(&light, 0, ZQM_COLOR, four), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_LIGHTMOT, 0, ZQM_COLOR}));
    EXPECT_EQ(Link(light, ZQM_INTENSITY, quaternions), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_LIGHTMOT, 0, ZQM_INTENSITY}));

    ZQR_HANDLE texture = Make(ZQM_TEXANI), floats = Make(ZQM_FLOATKEY, 1);
    EXPECT_EQ(Link(texture, ZQM_PICTURECHANGE, Make(ZQM_IDKEY, 2)), 0);
    EXPECT_EQ(Link(texture, ZQM_PICTURECHANGE, floats), ZQR_ERR_SET_HANDLE_TYPE);

    ZQR_HANDLE motion = Make(ZQM_MOTION), materialAnimation = Make(ZQM_MATANI);
    EXPECT_EQ(Link(motion, ZQM_ITEM, light), 0);
    EXPECT_EQ(Link(motion, ZQM_ITEM, materialAnimation), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Get(motion, ZQM_ITEM).object, light.object);

    ZQR_HANDLE strings = Make(ZQM_FCURVE), bare = Make(ZQM_FCURVE), vectors = Make(ZQM_IDXF3D, 1);
    EXPECT_EQ(Link(strings, ZQM_KEY, Make(ZQM_STRINGKEY, 1)), 0);
    // A curve takes string keys but not a plain vector list. What a channel later accepts depends
    // on the keys in the curve, so the same curve is refused by the intensity channel below.
    EXPECT_EQ(Link(strings, ZQM_KEY, vectors), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(Link(camera, ZQM_ROLL, bare), 0) << "a curve without keys passes every channel";

    ASSERT_EQ(Link(light, ZQM_INTENSITY, strings), ZQR_ERR_SET_HANDLE_TYPE) << "string keys are no float channel";
}

TEST_F(SceneClassesTest, ReleasingANodeReleasesItsMotionTree) {
    ZQR_HANDLE node = Make(ZQM_NODE), motion = Make(ZQM_MOTION), light = Make(ZQM_LIGHTMOT), curve = Make(ZQM_FCURVE);
    // The tree is built from the leaves up and reaches the node only with the last link, after
    // which one deletion must release every level of it.
    ASSERT_EQ(Link(curve, ZQM_KEY, Make(ZQM_FLOATKEY, 2)), 0);
    ASSERT_EQ(Link(curve, ZQM_ANIMCONTROL, Make(ZQM_ANIMCONTROL)), 0);
    ASSERT_EQ(Link(light, ZQM_INTENSITY, curve), 0);
    ASSERT_EQ(Link(motion, ZQM_ITEM, light), 0);
    ASSERT_EQ(Link(motion, ZQM_DISPLAY, Make(ZQM_TFLOATKEY, 1)), 0);
    ASSERT_EQ(Link(motion, ZQM_TRSMOTION, Make(ZQM_TRSMOTION, 2)), 0);
    ASSERT_EQ(Link(node, ZQM_MOTION, motion), 0);
    zqDeleteHandle(&node);
    EXPECT_TRUE(AllMemoryBack());
}

}  // namespace
