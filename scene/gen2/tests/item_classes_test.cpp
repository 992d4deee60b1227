// Materials, morphs and motions, curves, user data, keys, cameras, lights, IK
// items and volumes as the C interface shows them; comparison and
// duplication of whole objects.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "capi_support.h"
#include "std_list.h"
#include "system.h"
#include "class_schema.h"
#include "tracked_memory.h"

using namespace gen2_test;

namespace {

// The system interface takes object pointers, whereas the C calls take handles; this bridges the
// two without changing ownership.
ZQR_CORE::IRef* Obj(const ZQR_HANDLE& h) { return static_cast<ZQR_CORE::IRef*>(h.object); }

// Adds checked readers to the library fixture. They use EXPECT rather than ASSERT because they
// return values, so a failed read is reported and the test goes on with the preset value.
class ItemClassesTest : public LibraryPeriod {
protected:
    // INT32_MIN stays in place if the read writes nothing, so a failure cannot pass for a
    // plausible 0 or -1.
    static int32_t Sint(ZQR_HANDLE& h, uint32_t member, int32_t index = 0) {
        int32_t v = INT32_MIN;
        EXPECT_EQ(zqGetValueSint32(&h, index, member, &v), 0) << std::hex << member;
        return v;
    }
    // An unset member is a successful read with a null object, so callers compare the object
    // themselves. The returned handle refers to what the owner holds and is not a copy to be
    // deleted.
    static ZQR_HANDLE Get(ZQR_HANDLE& h, uint32_t member, int32_t index = 0) {
        ZQR_HANDLE out;
        zqInitHandle(&out, 0);
        EXPECT_EQ(zqGetHandle(&h, index, member, &out), 0) << std::hex << member;
        return out;
    }
    // Wraps one element of a list in a handle. Indexes used with it then count from that element,
    // not from the start of the list.
    static ZQR_HANDLE At(ZQR_HANDLE& list, int32_t index) {
        return ZQR_HANDLE{zqSysGetSystem()->ElementAt(Obj(list), index), 0, 0};
    }
    // The default memory context chains its live blocks from firstBlock, so null means that
    // nothing is still allocated. Call it after the test has deleted whatever it still owns, or it
    // reports those objects too.
    static bool AllMemoryBack() { return ZQR_CORE::ResolveMemContext(nullptr)->firstBlock == nullptr; }
};

// ---- defaults, numbering, reset ------------------------------------------------------

TEST_F(ItemClassesTest, NewElementsHoldTheirDefaults) {
    // Selects the getter for a row: float components, signed integer or bool.
    enum Kind { kSint, kFloat, kBool };
    // The length of expected matters for floats: three values mean that the getter must write
    // three components and leave the fourth alone. Integer and bool rows use just the first value.
    const struct {
        const char* name;
        uint32_t type, member;
        Kind kind;
        std::vector<float> expected;  // one per component
    } cases[] = {
        {"material shading", ZQM_MATERIAL, ZQM_SHADINGTYPE, kSint, {2}},
        {"material diffuse", ZQM_MATERIAL, ZQM_DIFFUSE, kFloat, {1, 1, 1}},
        {"material emissive", ZQM_MATERIAL, ZQM_EMISSIVE, kFloat, {0, 0, 0, 1}},
        {"material refraction", ZQM_MATERIAL, ZQM_REFRACTION, kFloat, {1}},
        {"material ambient", ZQM_MATERIAL, ZQM_AMBIENT, kFloat, {0, 0, 0}},
        {"texture type", ZQM_TEXTURE, ZQM_TYPE, kSint, {1}},
        {"texture picture", ZQM_TEXTURE, ZQM_PICTURE, kSint, {-1}},
        {"texture mapping", ZQM_TEXTURE, ZQM_MAPPINGMETHOD, kSint, {3}},
        {"texture U scale", ZQM_TEXTURE, ZQM_USCALE, kFloat, {1}},
        {"texture V scale", ZQM_TEXTURE, ZQM_VSCALE, kFloat, {1}},
        {"texture U repeat", ZQM_TEXTURE, ZQM_UREPEAT, kFloat, {1}},
        {"texture V repeat", ZQM_TEXTURE, ZQM_VREPEAT, kFloat, {1}},
        {"texture U max crop", ZQM_TEXTURE, ZQM_UMAXCROP, kFloat, {1}},
        {"texture V max crop", ZQM_TEXTURE, ZQM_VMAXCROP, kFloat, {1}},
        {"texture U min crop", ZQM_TEXTURE, ZQM_UMINCROP, kFloat, {0}},
        {"texture blend", ZQM_TEXTURE, ZQM_BLEND, kFloat, {1}},
        {"cluster material", ZQM_MATERIALCLUSTER, ZQM_MATERIAL, kSint, {-1}},
        {"cluster shader", ZQM_MATERIALCLUSTER, ZQM_CUSTOMSHADER, kSint, {-1}},
        {"cluster ID", ZQM_MATERIALCLUSTER, ZQM_ID, kSint, {0}},
        {"morph position", ZQM_MORPHTARGET, ZQM_USEPOSITION, kBool, {1}},
        {"morph normal", ZQM_MORPHTARGET, ZQM_USENORMAL, kBool, {1}},
        {"morph tangent", ZQM_MORPHTARGET, ZQM_USETANGENT, kBool, {1}},
        {"morph colour", ZQM_MORPHTARGET, ZQM_USEVTXCOLOR, kBool, {1}},
        {"morph UV", ZQM_MORPHTARGET, ZQM_USEUV, kBool, {1}},
        {"shape key position", ZQM_SHAPEKEY, ZQM_USEPOSITION, kBool, {1}},
        {"shape key normal", ZQM_SHAPEKEY, ZQM_USENORMAL, kBool, {1}},
        {"shape key tangent", ZQM_SHAPEKEY, ZQM_USETANGENT, kBool, {1}},
        {"shape key colour", ZQM_SHAPEKEY, ZQM_USEVTXCOLOR, kBool, {1}},
        {"shape key UV", ZQM_SHAPEKEY, ZQM_USEUV, kBool, {1}},
        {"TRS motion ID", ZQM_TRSMOTION, ZQM_ID, kSint, {0}},
        {"TRS motion layer ID", ZQM_TRSMOTIONLAYER, ZQM_ID, kSint, {-1}},
        {"NURBS dimension", ZQM_NURBSCURVE, ZQM_DIMENSION, kSint, {1}},
        {"NURBS control point", ZQM_NURBSCURVE_CP, ZQM_POSITION, kFloat, {0, 0, 0, 1}},
        {"NURBS knot", ZQM_NURBSCURVE_KNOT, ZQM_KNOT, kFloat, {0}},
        {"freeform point", ZQM_FREEFORMCURVE_CP, ZQM_VEC_OUT, kFloat, {0, 0, 0}},
        {"light colour", ZQM_LIGHT, ZQM_COLOR, kFloat, {1, 1, 1, 1}},
        {"light intensity", ZQM_LIGHT, ZQM_INTENSITY, kFloat, {0}},
        {"light outer range", ZQM_LIGHT, ZQM_OUTERRANGE, kFloat, {0}},
        {"light far range end", ZQM_LIGHT, ZQM_FARRANGE_END, kFloat, {0}},
        {"light outer angle", ZQM_LIGHT, ZQM_OUTERANGLE, kFloat, {0}},
        {"light inner angle", ZQM_LIGHT, ZQM_INNERANGLE, kFloat, {0}},
        {"camera aspect", ZQM_CAMERA, ZQM_IMAGEASPECT, kFloat, {1}},
        {"camera angle", ZQM_CAMERA, ZQM_ANGLE, kFloat, {0}},
        {"camera far", ZQM_CAMERA, ZQM_FARZ, kFloat, {0}},
        {"camera target", ZQM_CAMERA, ZQM_TARGET, kFloat, {0, 0, 0}},
        {"camera type", ZQM_CAMERA, ZQM_TYPE, kSint, {0}},
        {"SI chain root", ZQM_SICHAINRT, ZQM_IK, kBool, {1}},
        {"XSI chain root", ZQM_XSICHAINRT, ZQM_IK, kBool, {1}},
        {"SI effector", ZQM_SIEFF, ZQM_EFFBYLASTBONE, kBool, {1}},
        {"XSI effector", ZQM_XSIEFF, ZQM_EFFBYLASTBONE, kBool, {1}},
        {"SI bone length", ZQM_SIBONE, ZQM_LENGTH, kFloat, {0}},
        {"box width", ZQM_BOX, ZQM_WIDTH, kFloat, {0}},
        {"box height", ZQM_BOX, ZQM_HEIGHT, kFloat, {0}},
        {"box depth", ZQM_BOX, ZQM_DEPTH, kFloat, {0}},
        {"sphere radius", ZQM_SPHERE, ZQM_RADIUS, kFloat, {1}},
        {"capsule radius", ZQM_CAPSULE, ZQM_RADIUS, kFloat, {1}},
        {"capsule height", ZQM_CAPSULE, ZQM_HEIGHT, kFloat, {1}},
        {"cylinder radius", ZQM_CYLINDER, ZQM_RADIUS, kFloat, {1}},
        {"cylinder height", ZQM_CYLINDER, ZQM_HEIGHT, kFloat, {1}},
        {"typical UID key type", ZQM_TUIDKEY, ZQM_TYPE, kSint, {257}},
        {"ID key frame", ZQM_IDKEY, ZQM_FRAME, kFloat, {0}},
        {"ID key key", ZQM_IDKEY, ZQM_KEY, kSint, {0}},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE h = Make(int32_t(c.type), 3);
        // Elements 0 and 2 are the ends of the three made, so defaults set on the first element
        // alone would fail. For the cluster and TRS motion ID rows it also shows that these IDs do
        // not count up with the position.
        for (int32_t index : {0, 2}) {
            if (c.kind == kFloat) {
                // -9 marks components that were not written. Material diffuse expects 1, 1, 1 and
                // then -9 still in v[3], while emissive fills all four with 0, 0, 0, 1.
                float v[4] = {-9, -9, -9, -9};
                ASSERT_EQ(zqGetFloatX(&h, index, c.member, v), 0) << c.name;
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_EQ(v[i], i < c.expected.size() ? c.expected[i] : -9.0f) << c.name << " component " << i;
            } else if (c.kind == kSint) {
                int32_t v = INT32_MIN;
                ASSERT_EQ(zqGetValueSint32(&h, index, c.member, &v), 0) << c.name;
                EXPECT_EQ(v, int32_t(c.expected[0])) << c.name;
            } else {
                // A bool reads as 0 or 1, so -1 shows that nothing was stored.
                int32_t v = -1;
                ASSERT_EQ(zqGetValueBool(&h, index, c.member, &v), 0) << c.name;
                EXPECT_EQ(v, int32_t(c.expected[0])) << c.name;
            }
        }
        // Deleted per row, because the memory check after the loop covers the objects of the whole
        // table.
        zqDeleteHandle(&h);
    }
    EXPECT_TRUE(AllMemoryBack());
}

// Two passes over the same kinds. In the first each kind gives ID 0 although other kinds were made
// before it, so the counters are separate; in the second each gives 1, so each counter did
// advance.
TEST_F(ItemClassesTest, EachKindCountsItsOwnIds) {
    const uint32_t kinds[] = {ZQM_MATERIAL, ZQM_CAMERA, ZQM_LIGHT, ZQM_INSTMDL, ZQM_BONE,   ZQM_CURVE,
                              ZQM_SIBONE,   ZQM_XSIBONE, ZQM_SICHAINRT, ZQM_XSIEFF, ZQM_TEXTURE, ZQM_PICTURE};
    std::vector<ZQR_HANDLE> made;
    for (const uint32_t kind : kinds) {
        made.push_back(Make(int32_t(kind)));
        EXPECT_EQ(Sint(made.back(), ZQM_ID), 0) << std::hex << kind;
    }
    for (const uint32_t kind : kinds) {
        made.push_back(Make(int32_t(kind)));
        EXPECT_EQ(Sint(made.back(), ZQM_ID), 1) << std::hex << kind;
    }
    // A reset instance goes back to ID 0 but keeps the node it repeats.
    ZQR_HANDLE& instance = made[sizeof kinds / sizeof kinds[0] + 3];
    ASSERT_EQ(zqSetString(&instance, 0, ZQM_SOURCENODENAME, "body"), 0);
    // Initialize works on the object in place, so the handle remains usable afterwards.
    Obj(instance)->Initialize();
    EXPECT_EQ(Sint(instance, ZQM_ID), 0);
    char name[16] = {};
    ASSERT_EQ(zqGetString(&instance, 0, ZQM_SOURCENODENAME, name), 0);
    EXPECT_STREQ(name, "body");
    for (ZQR_HANDLE& h : made) zqDeleteHandle(&h);
}

// ---- link checks ---------------------------------------------------------------------

TEST_F(ItemClassesTest, RefusedLinksChangeNothing) {
    // Each row links objects into a member of a new owner and gives the expected return code, 0
    // for accepted and 10 for a wrong type. Rows with three objects fill a translation member,
    // which has one key list per axis.
    const struct {
        const char* name;
        uint32_t owner, member;
        std::vector<uint32_t> linked;  // one object per component (0: none)
        int32_t code;
    } cases[] = {
        {"material animation", ZQM_MATERIAL, ZQM_MATANI, {ZQM_MTRANIM}, 0},
        {"texture animation as material's", ZQM_MATERIAL, ZQM_MATANI, {ZQM_TEXANIM}, 10},
        {"material's textures", ZQM_MATERIAL, ZQM_TEXTURE, {ZQM_TEXTURE}, 0},
        {"texture animation", ZQM_TEXTURE, ZQM_TEXANI, {ZQM_TEXANIM}, 0},
        {"material animation as texture's", ZQM_TEXTURE, ZQM_TEXANI, {ZQM_MTRANIM}, 10},
        {"quaternion keys", ZQM_TRSMOTION, ZQM_QUATERNION, {ZQM_QUATERNIONKEY}, 0},
        {"float keys as quaternions", ZQM_TRSMOTION, ZQM_QUATERNION, {ZQM_FLOATKEY}, 10},
        {"translation keys", ZQM_TRSMOTION, ZQM_TRANSLATION, {ZQM_FLOATKEY, ZQM_TFLOATKEY, ZQM_FLOATKEY}, 0},
        {"a quaternion axis", ZQM_TRSMOTION, ZQM_TRANSLATION, {ZQM_FLOATKEY, ZQM_QUATERNIONKEY, ZQM_FLOATKEY}, 10},
        {"layer weight", ZQM_TRSMOTIONLAYER, ZQM_WEIGHT, {ZQM_TFLOATKEY}, 0},
        {"morph vertices", ZQM_MORPHTARGET, ZQM_VERTEX, {ZQM_VECTOR3}, 0},
        {"morph vertices of two floats", ZQM_MORPHTARGET, ZQM_VERTEX, {ZQM_VECTOR2}, 10},
        {"shape key colours", ZQM_SHAPEKEY, ZQM_VERTEXCOLOR, {ZQM_VERTEXCOLOR}, 0},
        {"knots", ZQM_NURBSCURVE, ZQM_NURBSCURVE_KNOT, {ZQM_NURBSCURVE_KNOT}, 0},
        {"control points as knots", ZQM_NURBSCURVE, ZQM_NURBSCURVE_KNOT, {ZQM_NURBSCURVE_CP}, 10},
        {"freeform points", ZQM_FREEFORMCURVE, ZQM_FREEFORMCURVE_CP, {ZQM_NURBSCURVE_CP}, 10},
        {"NURBS curve data", ZQM_CURVE, ZQM_CURVEDATA, {ZQM_NURBSCURVE}, 0},
        {"freeform curve data", ZQM_CURVE, ZQM_CURVEDATA, {ZQM_FREEFORMCURVE}, 0},
        {"control points as curve data", ZQM_CURVE, ZQM_CURVEDATA, {ZQM_FREEFORMCURVE_CP}, 10},
        {"XSI chain", ZQM_XSICHAINRT, ZQM_XSICHAIN, {ZQM_XSICHAIN}, 0},
        {"SI chain in an XSI root", ZQM_XSICHAINRT, ZQM_XSICHAIN, {ZQM_SICHAIN}, 10},
        {"camera user data", ZQM_CAMERA, ZQM_USER_DATA, {ZQM_USER_DATA}, 0},
        {"light user data of members", ZQM_LIGHT, ZQM_USER_DATA, {ZQM_USER_MEMBER}, 10},
        {"picture user data of members", ZQM_PICTURE, ZQM_USER_DATA, {ZQM_USER_MEMBER}, 10},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE owner = Make(int32_t(c.owner));
        ZQR_HANDLE linked[4] = {};
        for (size_t i = 0; i < c.linked.size(); ++i) linked[i] = Make(int32_t(c.linked[i]));
        // Making the objects could leave an error record behind; clearing it here ties the record
        // read below to the link call.
        zqSysClearError();
        // A member with one component is set through the plain call. Three components go in one
        // call, so a wrong type on the middle axis must refuse the two good ones as well.
        const int32_t code = c.linked.size() == 1 ? zqSetHandle(&owner, 0, c.member, &linked[0])
                                                  : zqSetHandleX(&owner, 0, c.member, linked);
        EXPECT_EQ(code, c.code) << c.name;
        ZQR_HANDLE held[4] = {};
        // The X form reads one component or three alike, and the zeroed slots beyond them stay
        // null.
        ASSERT_EQ(zqGetHandleX(&owner, 0, c.member, held), 0) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(held[0].object, linked[0].object) << c.name;
            // Linking hands ownership over. Without clearing these handles, the deletes below
            // would release objects that the owner still holds and releases itself.
            for (ZQR_HANDLE& h : linked) h.object = nullptr;  // the owner has them now
        } else {
            // The record names the owner's type, element 0 and the member asked for, not the type
            // of the refused object.
            EXPECT_EQ(LastError(), (ErrorRecord{10, c.owner, 0, c.member})) << c.name;
            // With the quaternion on the middle axis, the first axis must be empty too, although
            // its float keys were acceptable.
            for (const ZQR_HANDLE& h : held) EXPECT_EQ(h.object, nullptr) << c.name;
        }
        // After a refusal the objects still belong to the test, so they are released here; after a
        // success these handles are null.
        for (ZQR_HANDLE& h : linked) zqDeleteHandle(&h);
        zqDeleteHandle(&owner);
    }
    EXPECT_TRUE(AllMemoryBack());
}

// Both owners are addressed at element 2 with the same wrong key type, but they report it
// differently: the morph target records index 2, the motion layer index 0. Code that reads the
// record cannot rely on the index for motion layers.
TEST_F(ItemClassesTest, MorphTargetRefusalsNameTheTarget) {
    ZQR_HANDLE targets = Make(ZQM_MORPHTARGET, 3), layers = Make(ZQM_TRSMOTIONLAYER, 3), bools = Make(ZQM_BOOLKEY);
    EXPECT_EQ(zqSetHandle(&targets, 2, ZQM_WEIGHT, &bools), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_MORPHTARGET, 2, ZQM_WEIGHT}));
    EXPECT_EQ(zqSetHandle(&layers, 2, ZQM_WEIGHT, &bools), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_TRSMOTIONLAYER, 0, ZQM_WEIGHT}));
    // Two refused links left the bool keys with the test, so they need their own delete.
    zqDeleteHandle(&bools);
    zqDeleteHandle(&targets);
    zqDeleteHandle(&layers);
}

// ---- aliases and computed members ---------------------------------------------------

TEST_F(ItemClassesTest, MembersServedByOthers) {
    // Several members are second names for the same stored value. Each block writes through one
    // name and reads through the other, so separate storage would show up as a default value.
    ZQR_HANDLE pictures = Make(ZQM_PICTURE);
    ASSERT_EQ(zqSetString(&pictures, 0, ZQM_FILENAME, "wood.tga"), 0);
    char name[32] = {};
    ASSERT_EQ(zqGetString(&pictures, 0, ZQM_NAME, name), 0);
    EXPECT_STREQ(name, "wood.tga");

    ZQR_HANDLE freeform = Make(ZQM_FREEFORMCURVE), points = Make(ZQM_FREEFORMCURVE_CP, 2);
    ASSERT_EQ(zqSetHandle(&freeform, 0, ZQM_FREEFORMCURVE_CP, &points), 0);
    EXPECT_EQ(Get(freeform, ZQM_CP).object, points.object);
    // Here the short names write and the long names read, the reverse of the freeform case above.
    ZQR_HANDLE nurbs = Make(ZQM_NURBSCURVE), weighted = Make(ZQM_NURBSCURVE_CP, 2), knots = Make(ZQM_NURBSCURVE_KNOT, 3);
    ASSERT_EQ(zqSetHandle(&nurbs, 0, ZQM_CP, &weighted), 0);
    ASSERT_EQ(zqSetHandle(&nurbs, 0, ZQM_KNOT, &knots), 0);
    EXPECT_EQ(Get(nurbs, ZQM_NURBSCURVE_CP).object, weighted.object);
    EXPECT_EQ(Get(nurbs, ZQM_NURBSCURVE_KNOT).object, knots.object);
    // The knots become 0, 0.5 and 1.0. These are exact in a float, so the last one can be compared
    // for equality when read as ZQM_VALUE.
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetValueFloat(&knots, i, ZQM_KNOT, 0.5f * float(i)), 0);
    float knot = -1;
    ASSERT_EQ(zqGetValueFloat(&knots, 2, ZQM_VALUE, &knot), 0);
    EXPECT_EQ(knot, 1.0f);

    // ID keys are written as ZQM_ID and read as ZQM_KEY, UID keys the other way round, which
    // covers both directions. Element 1 of the ID keys must stay 0 after element 2 is set to 5.
    ZQR_HANDLE ids = Make(ZQM_IDKEY, 3), uids = Make(ZQM_UIDKEY, 3);
    ASSERT_EQ(zqSetValueSint32(&ids, 2, ZQM_ID, 5), 0);
    EXPECT_EQ(Sint(ids, ZQM_KEY, 2), 5);
    EXPECT_EQ(Sint(ids, ZQM_KEY, 1), 0);
    ASSERT_EQ(zqSetValueUint32(&uids, 1, ZQM_KEY, 7), 0);
    uint32_t uid = 0;
    ASSERT_EQ(zqGetValueUint32(&uids, 1, ZQM_ID, &uid), 0);
    EXPECT_EQ(uid, 7u);

    ZQR_HANDLE texture = Make(ZQM_TEXTURE);
    ASSERT_EQ(zqSetValueSint32(&texture, 0, ZQM_UV, 2), 0);
    EXPECT_EQ(Sint(texture, ZQM_UVLAYER), 2);

    ZQR_HANDLE sphere = Make(ZQM_SPHERE);
    float height = 0;
    // A sphere has a radius but no height, so the read gives a type error instead of some value
    // from a neighbouring volume class.
    EXPECT_EQ(zqGetValueFloat(&sphere, 0, ZQM_HEIGHT, &height), ZQR_ERR_MEMBER_TYPE);
    // The two point lists and the knots are missing from this list because their curves own them
    // and release them.
    for (ZQR_HANDLE* h : {&pictures, &freeform, &nurbs, &ids, &uids, &texture, &sphere}) zqDeleteHandle(h);
    EXPECT_TRUE(AllMemoryBack());
}

// The lookup matches frames exactly, not by the nearest key or the interval.
TEST_F(ItemClassesTest, IndexOfFrame) {
    ZQR_CORE::ISystem* sys = zqSysGetSystem();
    for (const uint32_t type : {ZQM_SHAPEKEY, ZQM_UIDKEY, ZQM_IDKEY}) {
        ZQR_HANDLE keys = Make(int32_t(type), 3);
        // Frames are 0, 10 and 20, so 10 is found at position 1. 15 lies midway between two keys
        // and 10.5 close to one, and both give -1.
        for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetValueFloat(&keys, i, ZQM_FRAME, 10.0f * float(i)), 0);
        ZQR_CORE::IBaseList* list = sys->BaseListOf(Obj(keys));
        EXPECT_EQ(list->IndexOfFrame(10.0f), 1) << std::hex << type;
        EXPECT_EQ(list->IndexOfFrame(15.0f), -1) << std::hex << type;
        EXPECT_EQ(list->IndexOfFrame(10.5f), -1) << std::hex << type;
        zqDeleteHandle(&keys);
    }
}

// The motion of a camera or light is not stored in it but looked up: from the item to its node,
// from the node to its motion, and from there to the motion's item. The test adds these links one
// after another, and the result stays null until the last one is in place.
TEST_F(ItemClassesTest, CamerasAndLightsReadTheirNodesMotion) {
    ZQR_HANDLE nodes = Make(ZQM_NODE, 2), camera = Make(ZQM_CAMERA), light = Make(ZQM_LIGHT);
    ZQR_HANDLE motion = Get(camera, ZQM_MOTION);
    EXPECT_EQ(motion.object, nullptr) << "outside a node";
    // Camera and light sit on different nodes of one list, so a lookup that took the first node
    // instead of the item's own would give the light the camera's motion.
    ASSERT_EQ(zqSetHandle(&nodes, 0, ZQM_ITEM, &camera), 0);
    ASSERT_EQ(zqSetHandle(&nodes, 1, ZQM_ITEM, &light), 0);
    EXPECT_EQ(Get(camera, ZQM_MOTION).object, nullptr) << "a node without motion";
    ZQR_HANDLE nodeMotion = Make(ZQM_MOTION), cameraMotion = Make(ZQM_CAMERAMOT);
    // The camera motion hangs below a general motion object. The camera must report the inner
    // object, not nodeMotion.
    ASSERT_EQ(zqSetHandle(&nodeMotion, 0, ZQM_ITEM, &cameraMotion), 0);
    ASSERT_EQ(zqSetHandle(&nodes, 0, ZQM_MOTION, &nodeMotion), 0);
    EXPECT_EQ(Get(camera, ZQM_MOTION).object, cameraMotion.object);
    EXPECT_EQ(Get(light, ZQM_MOTION).object, nullptr);
    // The nodes now own the items and, through the node's motion, the camera motion, so one delete
    // frees the lot.
    zqDeleteHandle(&nodes);
    EXPECT_TRUE(AllMemoryBack());
}

// The two bone classes treat the same member differently: the SI bone converts its angle between
// the scene's unit and the system's when read, the XSI bone returns the number as stored.
TEST_F(ItemClassesTest, SiBonesConvertTheirPreferAngle) {
    ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 2);
    ZQR_HANDLE si = Make(ZQM_SIBONE), xsi = Make(ZQM_XSIBONE);
    // The links build the path from scene to object to nodes to bones, which places both bones
    // under the scene whose angle unit is set below.
    ASSERT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &object), 0);
    ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NODE, &nodes), 0);
    ASSERT_EQ(zqSetHandle(&nodes, 0, ZQM_ITEM, &si), 0);
    ASSERT_EQ(zqSetHandle(&nodes, 1, ZQM_ITEM, &xsi), 0);
    ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 0), 0);
    const float angle[4] = {1, 0, 0, 0};
    ASSERT_EQ(zqSetFloatX(&si, 0, ZQM_PREFERANGLE, angle), 0);
    ASSERT_EQ(zqSetFloatX(&xsi, 0, ZQM_PREFERANGLE, angle), 0);
    // The unit changes after both angles are stored, so the first read has something to convert. 1
    // radian becomes 180 / pi = 57.29578 degrees, compared with a tolerance because the product is
    // rounded.
    zqSysSetAngleUnit(1);
    float read[4] = {};
    ASSERT_EQ(zqGetFloatX(&si, 0, ZQM_PREFERANGLE, read), 0);
    EXPECT_NEAR(read[0], 57.29578f, 1e-4);
    ASSERT_EQ(zqGetFloatX(&xsi, 0, ZQM_PREFERANGLE, read), 0);
    EXPECT_EQ(read[0], 1.0f);
    zqSysSetAngleUnit(-1);
    zqDeleteHandle(&scene);
}

// ---- user members --------------------------------------------------------------------

TEST_F(ItemClassesTest, UserMemberTypesAndResets) {
    // A user member starts with type 0 and takes no value until a type is chosen. The choice is
    // final: after 8 is set, 6 is refused as read-only and 8 stays.
    ZQR_HANDLE members = Make(ZQM_USER_MEMBER, 3);
    EXPECT_EQ(zqSetValueFloat(&members, 2, ZQM_VALUE, 1.0f), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_USER_MEMBER, 2, ZQM_VALUE}));
    ASSERT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 8), 0);
    EXPECT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 6), ZQR_ERR_MEMBER_READONLY);
    EXPECT_EQ(Sint(members, ZQM_TYPE, 0), 8);
    // 25 is no accepted type. The refusal leaves the type at 0, so it does not use up the one
    // choice.
    EXPECT_EQ(zqSetValueSint32(&members, 1, ZQM_TYPE, 25), ZQR_ERR_MEMBER_TYPE);
    EXPECT_EQ(Sint(members, ZQM_TYPE, 1), 0);
    // The type decides which motion keys fit. Bool keys are refused for type 8, while float keys
    // are accepted for it in the duplication test below.
    ZQR_HANDLE bools = Make(ZQM_BOOLKEY);
    EXPECT_EQ(zqSetHandle(&members, 0, ZQM_MOTION, &bools), ZQR_ERR_SET_HANDLE_TYPE);
    zqDeleteHandle(&bools);

    ASSERT_EQ(zqSetValueSint32(&members, 2, ZQM_TYPE, 16), 0);
    // Type 16 holds three texts. They are set through the element interface, whose value object
    // carries all three in one call.
    auto* element = zqSysGetSystem()->ElementOf(zqSysGetSystem()->ElementAt(Obj(members), 2));
    ASSERT_EQ(element->SetValueByID(ZQM_VALUE, ZQR2::Value("a", "b", "c")), 0);
    ZQR2::Value texts;
    ASSERT_EQ(element->GetValueByID(ZQM_VALUE, texts), 0);
    // One bit per component that is present: 1 + 2 + 4 = 7 for three texts.
    EXPECT_EQ(texts.GetMask(), 7);
    EXPECT_STREQ(texts.Text(2), "c");
    // A reset empties the texts but leaves the member readable: the same read still succeeds and
    // gives three empty strings.
    element->GetRef()->Initialize();
    ASSERT_EQ(element->GetValueByID(ZQM_VALUE, texts), 0);
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(texts.Text(i), "") << i;
    zqDeleteHandle(&members);
}

// A user data list copied whole keeps its values when the source changes and
// when it is released.
TEST_F(ItemClassesTest, DuplicatedUserDataOwnsItsValues) {
    ZQR_HANDLE data = Make(ZQM_USER_DATA, 2), members = Make(ZQM_USER_MEMBER, 2), keys = Make(ZQM_FLOATKEY, 2);
    ASSERT_EQ(zqSetString(&data, 0, ZQM_NAME, "block"), 0);
    ASSERT_EQ(zqSetHandle(&data, 0, ZQM_USER_MEMBER, &members), 0);
    // Types come before values, since a member without a type refuses them.
    ASSERT_EQ(zqSetValueSint32(&members, 0, ZQM_TYPE, 14), 0);
    ASSERT_EQ(zqSetString(&members, 0, ZQM_VALUE, "before"), 0);
    ASSERT_EQ(zqSetValueSint32(&members, 1, ZQM_TYPE, 8), 0);
    const float v[4] = {1, 2, 3, 0};
    ASSERT_EQ(zqSetFloatX(&members, 1, ZQM_VALUE, v), 0);
    ASSERT_EQ(zqSetHandle(&members, 1, ZQM_MOTION, &keys), 0);
    ASSERT_EQ(zqSetValueFloat(&keys, 1, ZQM_KEY, 4.0f), 0);

    ZQR_HANDLE copy;
    // Start 0 with count 0 copies the list from its first element to its end.
    ASSERT_EQ(zqDuplicateHandle(&data, 0, 0, &copy), 0);
    // Taken before the source is released, so that later reads go through the copy alone.
    ZQR_HANDLE copied = Get(copy, ZQM_USER_MEMBER);
    EXPECT_NE(copied.object, members.object);
    // Each kind of content in the source is overwritten: the text, the vector and a key of the
    // attached motion. A copy sharing storage with it would show 9 or 5 below instead of 3 or 4.
    ASSERT_EQ(zqSetString(&members, 0, ZQM_VALUE, "after, and long enough to move the text"), 0);
    const float w[4] = {7, 8, 9, 0};
    ASSERT_EQ(zqSetFloatX(&members, 1, ZQM_VALUE, w), 0);
    ASSERT_EQ(zqSetValueFloat(&keys, 1, ZQM_KEY, 5.0f), 0);
    // Releasing the source takes its members and keys along. The reads that follow therefore fail
    // if the copy still points into them.
    zqDeleteHandle(&data);

    char text[64] = {};
    ASSERT_EQ(zqGetString(&copied, 0, ZQM_VALUE, text), 0);
    EXPECT_STREQ(text, "before");
    float read[4] = {};
    ASSERT_EQ(zqGetFloatX(&copied, 1, ZQM_VALUE, read), 0);
    EXPECT_EQ(read[2], 3.0f);
    // The keys hang two levels below the copied list, so this shows that duplication follows
    // linked objects all the way down.
    ZQR_HANDLE copiedKeys = Get(copied, ZQM_MOTION, 1);
    float key = 0;
    ASSERT_EQ(zqGetValueFloat(&copiedKeys, 1, ZQM_KEY, &key), 0);
    EXPECT_EQ(key, 4.0f);
    EXPECT_EQ(zqSetValueSint32(&copied, 1, ZQM_TYPE, 9), ZQR_ERR_MEMBER_READONLY) << "the copy's type is fixed too";
    zqDeleteHandle(&copy);
    EXPECT_TRUE(AllMemoryBack());
}

// ---- comparison and duplication -----------------------------------------------------

TEST_F(ItemClassesTest, CompareOptions) {
    // The second material gets ID 1, which alone makes the two unequal. The test then removes one
    // difference at a time, so each option is checked against exactly the difference it is meant
    // to hide.
    ZQR_HANDLE a = Make(ZQM_MATERIAL), b = Make(ZQM_MATERIAL);
    const ZQR2_COMPARE_OPTIONS plain{0, 0.001f}, noId{ZQR2_COMPARE_SKIP_ID, 0.001f},
        noName{ZQR2_COMPARE_SKIP_NAME, 0.001f};
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &plain), 0) << "IDs 0 and 1";
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &noId), 1);
    zqSetValueSint32(&b, 0, ZQM_ID, 0);
    zqSetString(&b, 0, ZQM_NAME, "other");
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &plain), 0);
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &noName), 1);
    // Restores the name, leaving the textures as the next difference.
    zqSetString(&b, 0, ZQM_NAME, "");

    // One texture differs: unequal unless handle members are left out.
    ZQR_HANDLE ta = Make(ZQM_TEXTURE, 2), tb = Make(ZQM_TEXTURE, 2);
    // These textures were numbered 2 and 3 after the pair in ta. They are set to 0 and 1 so that
    // the offset is what differs.
    zqSetValueSint32(&tb, 0, ZQM_ID, 0);
    zqSetValueSint32(&tb, 1, ZQM_ID, 1);
    zqSetValueFloat(&tb, 1, ZQM_UOFFSET, 0.5f);
    zqSetHandle(&a, 0, ZQM_TEXTURE, &ta);
    zqSetHandle(&b, 0, ZQM_TEXTURE, &tb);
    const ZQR2_COMPARE_OPTIONS noHandles{ZQR2_COMPARE_SKIP_HANDLES, 0.001f};
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &plain), 0);
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &noHandles), 1);
    // The handle still reaches the textures after b took ownership, so this changes b's content
    // and makes both materials equal again.
    zqSetValueFloat(&tb, 1, ZQM_UOFFSET, 0.0f);
    EXPECT_EQ(zqIsSameElement(&a, 0, &b, 0, &plain), 1);

    // A clone equals its source at any positive tolerance, never at 0.
    ZQR_HANDLE clone;
    ASSERT_EQ(zqDuplicateHandle(&a, 0, 0, &clone), 0);
    // The results are those of a strict test: a difference of 0 lies below 1e-30 but not below 0.
    // An element compared with itself is equal even at 0.
    const ZQR2_COMPARE_OPTIONS tiny{0, 1e-30f}, zero{0, 0.0f};
    EXPECT_EQ(zqIsSameElement(&a, 0, &clone, 0, &tiny), 1);
    EXPECT_EQ(zqIsSameElement(&a, 0, &clone, 0, &zero), 0);
    EXPECT_EQ(zqIsSameElement(&a, 0, &a, 0, &zero), 1) << "itself";

    // 1.0 against 1.0005.
    zqSetValueFloat(&clone, 0, ZQM_REFRACTION, 1.0005f);
    // The difference of about 0.0005 is below 0.001 but above 0.0001, so the answer changes
    // between the first two rows.
    const struct {
        float tolerance;
        int32_t same;
    } tolerances[] = {{0.001f, 1}, {0.0001f, 0}, {0.0f, 0}};
    for (const auto& t : tolerances) {
        const ZQR2_COMPARE_OPTIONS o{0, t.tolerance};
        EXPECT_EQ(zqIsSameElement(&a, 0, &clone, 0, &o), t.same) << t.tolerance;
    }
    // The materials own their textures, so ta and tb are not listed.
    for (ZQR_HANDLE* h : {&a, &b, &clone}) zqDeleteHandle(h);
    EXPECT_TRUE(AllMemoryBack());
}

// Lists of 3 and 5 equal points differ by length, unless the option limits the comparison to the
// shorter one.
TEST_F(ItemClassesTest, ListsOfDifferentLengthAndEmptyViews) {
    ZQR_HANDLE three = Make(ZQM_NURBSCURVE_CP, 3), five = Make(ZQM_NURBSCURVE_CP, 5);
    const ZQR2_COMPARE_OPTIONS plain{0, 0.001f}, shorter{ZQR2_COMPARE_SHORTER, 0.001f};
    EXPECT_EQ(zqIsSameList(&three, &five, &plain), 0);
    EXPECT_EQ(zqIsSameList(&three, &five, &shorter), 1);
    const float moved[4] = {4, 4, 4, 1};
    // Element 2 is the last one both lists share. Moving it must break the match, which shows that
    // the comparison runs up to the end of the shorter list.
    zqSetFloatX(&five, 2, ZQM_POSITION, moved);
    EXPECT_EQ(zqIsSameList(&three, &five, &shorter), 0);

    // A linked-list view without a first element has nothing to start from.
    auto* empty = new ZQR_CORE::StdListVector(&ZQR_CORE::zqMaterialInfo, 0);
    auto* other = new ZQR_CORE::StdListVector(&ZQR_CORE::zqMaterialInfo, 0);
    ZQR_CORE::ISystem* sys = zqSysGetSystem();
    ZQR_CORE::ICompareOptions* none = nullptr;
    // Two separate empty views are unequal although neither holds anything; identity is what makes
    // the second call succeed.
    EXPECT_EQ(sys->IsSameList(empty, other, none), 0);
    EXPECT_EQ(sys->IsSameList(empty, empty, none), 1) << "the same view";
    delete empty;
    delete other;
    zqDeleteHandle(&three);
    zqDeleteHandle(&five);
}

// The start position counts from the element in the handle. From the second material, start 1 is
// the third, and count 0 means to the end, so the copy holds "c" and "d" with IDs 2 and 3.
TEST_F(ItemClassesTest, DuplicatesAreFreeAndKeepTheirIds) {
    ZQR_HANDLE materials = Make(ZQM_MATERIAL, 4);
    const char* names[] = {"a", "b", "c", "d"};
    for (int32_t i = 0; i < 4; ++i) zqSetString(&materials, i, ZQM_NAME, names[i]);
    ZQR_HANDLE second = At(materials, 1), copy;
    ASSERT_EQ(zqDuplicateHandle(&second, 1, 0, &copy), 0);
    EXPECT_EQ(zqGetHandleDataCount(&copy), 2);
    char name[8] = {};
    zqGetString(&copy, 0, ZQM_NAME, name);
    EXPECT_STREQ(name, "c");
    EXPECT_EQ(Sint(copy, ZQM_ID, 1), 3) << "IDs are copied, not drawn";
    EXPECT_EQ(Obj(copy)->GetOwner(), nullptr);
    ZQR_HANDLE none;
    // Start 5 lies beyond the end of the list. The call fails and also sets the output object to
    // null, which is why the handle needs no preset.
    EXPECT_EQ(zqDuplicateHandle(&second, 5, 0, &none), ZQR_ERR_NOALLOCATE);
    EXPECT_EQ(none.object, nullptr);

    // An owned item: the copy is free; a node keeps its ID.
    ZQR_HANDLE nodes = Make(ZQM_NODE, 2), camera = Make(ZQM_CAMERA), cameraCopy, nodeCopy;
    // From here on the node owns the camera. Duplicating the camera must not carry that owner
    // over, or the copy would claim a place in a node that does not hold it.
    ASSERT_EQ(zqSetHandle(&nodes, 1, ZQM_ITEM, &camera), 0);
    ASSERT_EQ(zqDuplicateHandle(&camera, 0, 0, &cameraCopy), 0);
    EXPECT_NE(Obj(camera)->GetOwner(), nullptr);
    EXPECT_EQ(Obj(cameraCopy)->GetOwner(), nullptr);
    // Start 1 and count 1 copy the second node alone, together with a camera of its own.
    ASSERT_EQ(zqDuplicateHandle(&nodes, 1, 1, &nodeCopy), 0);
    EXPECT_EQ(Sint(nodeCopy, ZQM_ID), Sint(nodes, ZQM_ID, 1));
    EXPECT_NE(Get(nodeCopy, ZQM_ITEM).object, camera.object) << "its item is its own";
    // The original camera is left out because its node releases it.
    for (ZQR_HANDLE* h : {&materials, &copy, &nodes, &cameraCopy, &nodeCopy}) zqDeleteHandle(h);
    EXPECT_TRUE(AllMemoryBack());
}

}  // namespace
