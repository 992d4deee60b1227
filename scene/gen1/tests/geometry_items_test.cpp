/*
 * Checks the items behind models, materials, animation and scene nodes through the handle
 * interface: starting values, ID counters, type-checked links, indices that resolve to elements,
 * and deep copies. Two tables drive the broadest test, one saying what to create and the other
 * what a member must then hold; ReadMember turns the different value types into doubles so that a
 * single comparison serves the whole table. The index tests hang a model under a scene object
 * first, because an index is resolved through the owners of the item that stores it. Refused calls
 * leave entries in a shared report log, and TakeReports empties it, so a test has to collect its
 * own reports before the next check.
 */
#include <sstream>
#include <vector>

#include "memory.h"
#include "test_support.h"

namespace {

class GeometryItemsTest : public SceneTest {};

// Result of one generic read: the getter's return code together with the components it delivered,
// so a caller can tell a failed call from a wrong value.
struct Read {
    int rc;
    std::vector<double> values;
};

// Reads any member the way its value type asks for; links read as 1 (linked)
// or 0 (empty) per component, strings as their length.
Read ReadMember(ZQR_HANDLE* h, uint32_t member) {
    const int32_t vt = zqGetMemberValueType(h, member);
    // The -1 survives when the value type is one the switches below do not know, since no getter
    // runs then. The caller's check for 0 turns that into a test failure instead of an accidental
    // match.
    Read r{-1, {}};
    switch (vt) {
        case ZQR_VALUE_LINK1:
        case ZQR_VALUE_LINK3:
        case ZQR_VALUE_LINK4: {
            // Four slots hold the widest link value. They start zeroed, so a component the getter
            // leaves alone reads as an empty link.
            ZQR_HANDLE links[4]{};
            r.rc = zqGetHandleX(h, 0, member, links);
            // The link value types are numbered by their width, so vt itself is the loop bound:
            // value type 3 pushes three entries, value type 4 pushes four.
            for (int i = 0; i < (vt == 1 ? 1 : vt); ++i) r.values.push_back(links[i].object ? 1 : 0);
            break;
        }
        case ZQR_VALUE_INDEX:
        case ZQR_VALUE_SINT32:
        case ZQR_VALUE_ITEMTYPE: {
            // A filler that no row of kDefaults expects. A getter that returned 0 without writing
            // would leave 23130 here and fail the comparison, where a zero start would pass
            // unnoticed.
            int32_t v = 0x5a5a;
            r.rc = zqGetValueSint32(h, 0, member, &v);
            r.values = {double(v)};
            break;
        }
        case ZQR_VALUE_UINT32: {
            uint32_t v = 0x5a5a;
            r.rc = zqGetValueUint32(h, 0, member, &v);
            r.values = {double(v)};
            break;
        }
        case ZQR_VALUE_BOOL: {
            // The number is kept as the getter wrote it rather than reduced to true or false, so a
            // set flag has to read as exactly 1.
            int32_t v = 0x5a5a;
            r.rc = zqGetValueBool(h, 0, member, &v);
            r.values = {double(v)};
            break;
        }
        case ZQR_VALUE_STRING: {
            // Starts at -1 because 0 is a real answer, the length of an unset name; an unwritten
            // result stays distinguishable.
            int32_t n = -1;
            r.rc = zqGetNbString(h, 0, member, &n);
            r.values = {double(n)};
            break;
        }
        case ZQR_VALUE_ITEMTYPEX3:
        case ZQR_VALUE_ITEMTYPEX4: {
            // The array is sized for the four-wide type and then cut to three entries for the
            // other one. Rows of these types expect zeros, so a leftover -1 marks a component that
            // was not written.
            int32_t v[4] = {-1, -1, -1, -1};
            r.rc = zqGetSint32X(h, 0, member, v);
            r.values.assign(v, v + (vt == ZQR_VALUE_ITEMTYPEX3 ? 3 : 4));
            break;
        }
        default: {
            // The floating-point types differ here just in width, so the inner switch picks the
            // component count and one getter serves them all. An unknown type leaves at once with
            // rc still -1 and no values.
            int n = 0;
            switch (vt) {
                case ZQR_VALUE_FLOAT: n = 1; break;
                case ZQR_VALUE_F2D: n = 2; break;
                case ZQR_VALUE_FLOATX3:
                case ZQR_VALUE_F3D: n = 3; break;
                case ZQR_VALUE_F4D: n = 4; break;
                default: return r;
            }
            // No row expects -7, so an unwritten component shows up in the comparison.
            float v[4] = {-7, -7, -7, -7};
            r.rc = zqGetFloatX(h, 0, member, v);
            r.values.assign(v, v + n);
        }
    }
    return r;
}

// Follows a link of element 0. The handle returned refers to the list its owner still holds, which
// is why callers compare its object pointer and do not delete it. A failing getter is recorded,
// but the test goes on with whatever is in out.
ZQR_HANDLE LinkOf(ZQR_HANDLE* h, uint32_t member) {
    ZQR_HANDLE out{};
    EXPECT_EQ(zqGetHandle(h, 0, member, &out), 0) << std::hex << member;
    return out;
}

// Every item type of the table, with whether its elements form a list.
struct TypeKind {
    int32_t type;
    bool list;
} const kAllTypes[] = {
    {0x200000, true},  {0x201000, true},  {0x202000, true},  {0x5001, true},   {0x7000, true},   {0x8000, true},
    {0x28000, true},   {0x5000, true},    {0x10000, true},   {0x9000, true},   {0x107000, true}, {0x4003, true},
    {0x34000, true},   {0x33000, true},   {0x100000, true},  {0x104000, true}, {0x101000, true}, {0x3000, false},
    {0x4000, false},   {0x18000, false},  {0x19000, true},   {0x11000, false}, {0x12000, false}, {0x16000, true},
    {0x20000, true},   {0x21000, false},  {0x23000, false},  {0x24000, false}, {0x22000, true},  {0x27000, true},
    {0x105000, true},  {0x106000, true},  {0x102000, true},  {0x103000, true}, {0x29000, false}, {0x30000, true},
    {0x31000, false},  {0x32000, false},  {0x25000, false},  {0x26000, false}, {0x13000, false}, {0x15000, false},
    {0x2000, false},   {0x1000, false},
};

constexpr int32_t kAbsent = 0;  // the type has no such member

// One expectation about a freshly created item. A row may stop early: kAbsent asks that the member
// be missing, and an empty value asks for the value type alone, as with the ID of ZQM_BONE, which
// depends on a counter.
struct DefaultRow {
    int32_t type;
    uint32_t member;
    // Compared with the number zqGetMemberValueType returns. It also fixes how many entries value
    // needs, because whole vectors are compared: 33 goes with three numbers, 34 with four, 17 with
    // one.
    int32_t valueType;
    // Compared for exact equality after floats have been widened to double, so a new row needs
    // numbers a float holds exactly: 1 or 0.25 works, 0.1 would not match.
    std::vector<double> value;  // empty: the starting value is not fixed
};

// The type of a row must also occur in kAllTypes, which lists raw numbers, or handleOf reports a
// failure for it. The same constant can be a type in the first column and a member in the second:
// ZQM_POLYGON is an item of its own and also the model's link to its polygon list.
const DefaultRow kDefaults[] = {
    {ZQM_UV, ZQM_VALUE, 32, {0, 0}},
    {ZQM_VECTOR3, ZQM_VALUE, 33, {0, 0, 0}},
    {ZQM_VECTOR4, ZQM_VALUE, 34, {0, 0, 0, 0}},

    {ZQM_POLYVTX, ZQM_VERTEX, 5, {0}},
    {ZQM_POLYVTX, ZQM_NORMAL, 5, {0}},
    {ZQM_POLYVTX, ZQM_DIFFUSE, 5, {0}},
    {ZQM_POLYVTX, ZQM_SPECULAR, 5, {0}},
    {ZQM_POLYVTX, ZQM_UVLAYER, 1, {0}},
    {ZQM_POLYVTX, ZQM_TANGENTSPACELAYER, 1, {0}},
    {ZQM_POLYVTX, ZQM_ID, kAbsent, {}},

    {ZQM_VERTEX, ZQM_POSITION, 33, {0, 0, 0}},
    {ZQM_VERTEX, ZQM_ENVWEIGHT, 1, {0}},
    {ZQM_ENVWEIGHT, ZQM_NODE, 5, {0}},
    {ZQM_ENVWEIGHT, ZQM_WEIGHT, 17, {1}},
    {ZQM_ENVWEIGHT, ZQM_ID, kAbsent, {}},
    {ZQM_UVLAYER, ZQM_UV, 5, {0}},
    {ZQM_UVLAYER, ZQM_ID, kAbsent, {}},
    {ZQM_TANGENTSPACELAYER, ZQM_TANGENTSPACE, 5, {0}},
    {ZQM_TANGENTSPACE, ZQM_TANGENT, 33, {0, 0, 0}},
    {ZQM_TANGENTSPACE, ZQM_BINORMAL, 33, {0, 0, 0}},

    {ZQM_POLYGON, ZQM_MATERIALCLUSTER, 5, {0}},
    {ZQM_POLYGON, ZQM_POLYNORMAL, 5, {0}},
    {ZQM_POLYGON, ZQM_NORMAL, 5, {0}},
    {ZQM_POLYGON, ZQM_TYPE, 13, {0}},
    {ZQM_POLYGON, ZQM_POLYVTX, 1, {0}},

    {ZQM_MODEL, ZQM_POLYGON, 1, {0}},
    {ZQM_MODEL, ZQM_VERTEX, 1, {0}},
    {ZQM_MODEL, ZQM_NORMAL, 1, {0}},
    {ZQM_MODEL, ZQM_POLYNORMAL, 1, {0}},
    {ZQM_MODEL, ZQM_DIFFUSE, 1, {0}},
    {ZQM_MODEL, ZQM_SPECULAR, 1, {0}},
    {ZQM_MODEL, ZQM_UV, 1, {0}},
    {ZQM_MODEL, ZQM_TANGENTSPACE, 1, {0}},

    {ZQM_TEXTURE, ZQM_TYPE, 13, {1}},
    {ZQM_TEXTURE, ZQM_PICTURE, 5, {0}},
    {ZQM_TEXTURE, ZQM_PICTURETYPE, 13, {0}},
    {ZQM_TEXTURE, ZQM_MAPPINGMETHOD, 13, {3}},
    {ZQM_TEXTURE, ZQM_UV, 13, {0}},
    {ZQM_TEXTURE, ZQM_UVLAYER, 13, {0}},
    {ZQM_TEXTURE, ZQM_TANGENTSPACELAYER, 13, {0}},
    {ZQM_TEXTURE, ZQM_UOFFSET, 17, {0}},
    {ZQM_TEXTURE, ZQM_USCALE, 17, {1}},
    {ZQM_TEXTURE, ZQM_VSCALE, 17, {1}},
    {ZQM_TEXTURE, ZQM_UREPEAT, 17, {1}},
    {ZQM_TEXTURE, ZQM_VREPEAT, 17, {1}},
    {ZQM_TEXTURE, ZQM_UMINCROP, 17, {0}},
    {ZQM_TEXTURE, ZQM_UMAXCROP, 17, {1}},
    {ZQM_TEXTURE, ZQM_VMAXCROP, 17, {1}},
    {ZQM_TEXTURE, ZQM_UALTERNATE, 21, {0}},
    {ZQM_TEXTURE, ZQM_CLAMPTYPE, 13, {0}},
    {ZQM_TEXTURE, ZQM_BLEND, 17, {1}},
    {ZQM_TEXTURE, ZQM_SPACETYPE, 13, {0}},
    {ZQM_TEXTURE, ZQM_BLENDTYPE, 13, {0}},
    {ZQM_TEXTURE, ZQM_TEXANI, 1, {0}},
    {ZQM_TEXTURE, ZQM_NAME, 25, {0}},

    {ZQM_MATERIAL, ZQM_SHADINGTYPE, 13, {2}},
    {ZQM_MATERIAL, ZQM_AMBIENT, 33, {0, 0, 0}},
    {ZQM_MATERIAL, ZQM_DIFFUSE, 33, {1, 1, 1}},
    {ZQM_MATERIAL, ZQM_SPECULAR, 33, {0, 0, 0}},
    {ZQM_MATERIAL, ZQM_SPECULARLEVEL, 17, {0}},
    {ZQM_MATERIAL, ZQM_TRANSPARENCY, 17, {0}},
    {ZQM_MATERIAL, ZQM_EMISSIVE, 34, {0, 0, 0, 1}},
    {ZQM_MATERIAL, ZQM_REFLECTION, 17, {0}},
    {ZQM_MATERIAL, ZQM_REFRACTION, 17, {1}},
    {ZQM_MATERIAL, ZQM_FLAT, 21, {0}},
    {ZQM_MATERIAL, ZQM_DOUBLESIDE, 21, {0}},
    {ZQM_MATERIAL, ZQM_WIRE, 21, {0}},
    {ZQM_MATERIAL, ZQM_IGNORELIGHT, 21, {0}},
    {ZQM_MATERIAL, ZQM_TEXTURE, 1, {0}},
    {ZQM_MATERIAL, ZQM_MATANI, 1, {0}},
    {ZQM_MATERIAL, ZQM_CUSTOMSHADER, 5, {-1}},
    {ZQM_MATERIAL, ZQM_EXPONENT, kAbsent, {}},
    {ZQM_MATERIALCLUSTER, ZQM_MATERIAL, 5, {-1}},
    {ZQM_MATERIALCLUSTER, ZQM_VERTEXCOLOR, 13, {0}},
    {ZQM_MATERIALCLUSTER, ZQM_VERTEXSPECULARCOLOR, 13, {0}},
    {ZQM_CUSTOMSHADER, ZQM_NAME, 25, {0}},
    {ZQM_CUSTOMSHADER, ZQM_FILENAME, 25, {0}},
    {ZQM_CUSTOMSHADER, ZQM_TECHNIQUENAME, 25, {0}},
    {ZQM_PICTURE, ZQM_FILENAME, 25, {0}},
    {ZQM_PICTURE, ZQM_ALPHATYPE, 13, {0}},
    {ZQM_PICTURE, ZQM_WIDTH, 13, {0}},
    {ZQM_PICTURE, ZQM_DEPTH, 13, {0}},
    {ZQM_PICTURE, ZQM_BASENAME, kAbsent, {}},

    {ZQM_FLOATKEY, ZQM_FRAME, 17, {0}},
    {ZQM_FLOATKEY, ZQM_KEY, 17, {0}},
    {ZQM_FLOATKEY, ZQM_ID, kAbsent, {}},
    {ZQM_TFLOATKEY, ZQM_KEY, 17, {0}},
    {ZQM_TFLOATKEY, ZQM_TYPE, 13, {0}},
    {ZQM_TFLOATKEY, ZQM_INPARAM, 19, {0, 0, 0}},
    {ZQM_TFLOATKEY, ZQM_OUTPARAM, 19, {0, 0, 0}},
    {ZQM_QUATERNIONKEY, ZQM_KEY, 34, {0, 0, 0, 0}},
    {ZQM_UIDKEY, ZQM_ID, 9, {0}},
    {ZQM_UIDKEY, ZQM_KEY, 9, {0}},
    {ZQM_TUIDKEY, ZQM_KEY, 9, {0}},
    {ZQM_TUIDKEY, ZQM_TYPE, 13, {0}},
    {ZQM_IDKEY, ZQM_ID, 13, {0}},
    {ZQM_IDKEY, ZQM_KEY, 13, {0}},
    {ZQM_ITEMIDKEY, ZQM_OBJECT, 5, {0}},
    {ZQM_ITEMIDKEY, ZQM_ITEM, 5, {0}},
    {ZQM_ITEMIDKEY, ZQM_FRAME, 17, {0}},

    {ZQM_MOTION, ZQM_TRSMOTION, 1, {0}},
    {ZQM_MOTION, ZQM_ROTATIONTYPE, 13, {0}},
    {ZQM_MOTION, ZQM_NODEUSER_FLOATTYPE, 35, {0}},
    {ZQM_MOTION, ZQM_NODEUSER_UIDTYPE, 35, {0}},
    {ZQM_MOTION, ZQM_DISPLAYTYPE, 35, {0}},
    {ZQM_MOTION, ZQM_ITEMTYPE, 35, {0}},
    {ZQM_MOTION, ZQM_ITEM, 1, {0}},
    {ZQM_MOTION, ZQM_ID, kAbsent, {}},
    {ZQM_TRSMOTION, ZQM_ID, 13, {1}},
    {ZQM_TRSMOTION, ZQM_TRANSLATION, 3, {0, 0, 0}},
    {ZQM_TRSMOTION, ZQM_TRANSLATIONTYPE, 37, {0, 0, 0}},
    {ZQM_TRSMOTION, ZQM_ROTATIONTYPE, 37, {0, 0, 0}},
    {ZQM_TRSMOTION, ZQM_SCALETYPE, 37, {0, 0, 0}},
    {ZQM_TRSMOTION, ZQM_QUATERNION, 1, {0}},
    {ZQM_TRSMOTIONLAYER, ZQM_ID, 13, {0}},
    {ZQM_TRSMOTIONLAYER, ZQM_WEIGHT, 1, {0}},
    {ZQM_TRSMOTIONLAYER, ZQM_WEIGHTTYPE, 35, {0}},
    {ZQM_TRSMOTIONLAYER, ZQM_MINFRAME, 17, {0}},
    {ZQM_TRSMOTIONLAYER, ZQM_MAXFRAME, 17, {0}},
    {ZQM_MODELMOT, ZQM_SHAPEKEY, 1, {0}},
    {ZQM_MODELMOT, ZQM_MORPHTARGET, 1, {0}},
    {ZQM_SHAPEKEY, ZQM_FRAME, 17, {0}},
    {ZQM_SHAPEKEY, ZQM_VERTEX, 1, {0}},
    {ZQM_SHAPEKEY, ZQM_USEPOSITION, 21, {1}},
    {ZQM_SHAPEKEY, ZQM_USENORMAL, 21, {1}},
    {ZQM_SHAPEKEY, ZQM_USEVTXCOLOR, 21, {1}},
    {ZQM_SHAPEKEY, ZQM_USEUV, 21, {1}},
    {ZQM_SHAPEKEY, ZQM_USETANGENTSPACE, 21, {1}},
    {ZQM_SHAPEKEY, ZQM_ID, kAbsent, {}},
    {ZQM_MORPHTARGET, ZQM_WEIGHT, 1, {0}},
    {ZQM_MORPHTARGET, ZQM_WEIGHTTYPE, 35, {0}},
    {ZQM_MORPHTARGET, ZQM_USEPOSITION, 21, {1}},
    {ZQM_MORPHTARGET, ZQM_USENORMAL, 21, {1}},
    {ZQM_MORPHTARGET, ZQM_USEVTXCOLOR, 21, {1}},
    {ZQM_MORPHTARGET, ZQM_USEUV, 21, {1}},
    {ZQM_MORPHTARGET, ZQM_USETANGENTSPACE, 21, {1}},
    {ZQM_MORPHTARGET, ZQM_NAME, 25, {0}},

    {ZQM_MATANI, ZQM_TRANSPARENCY, 1, {0}},
    {ZQM_MATANI, ZQM_DIFFUSE, 3, {0, 0, 0}},
    {ZQM_MATANI, ZQM_AMBIENT, 3, {0, 0, 0}},
    {ZQM_MATANI, ZQM_TRANSPARENCYTYPE, 35, {0}},
    {ZQM_MATANI, ZQM_SPECULARTYPE, 37, {0, 0, 0}},
    {ZQM_TEXANI, ZQM_PICTURECHANGE, 1, {0}},
    {ZQM_TEXANI, ZQM_PICTURECHANGETYPE, 35, {0}},
    {ZQM_TEXANI, ZQM_BLENDTYPE, 35, {0}},
    {ZQM_CAMERAMOT, ZQM_TARGET, 3, {0, 0, 0}},
    {ZQM_CAMERAMOT, ZQM_TARGETTYPE, 37, {0, 0, 0}},
    {ZQM_CAMERAMOT, ZQM_ROLLTYPE, 35, {0}},
    {ZQM_CAMERAMOT, ZQM_NEARZTYPE, 35, {0}},
    {ZQM_CAMERAMOT, ZQM_FARZTYPE, 35, {0}},
    {ZQM_LIGHTMOT, ZQM_COLOR, 4, {0, 0, 0, 0}},
    {ZQM_LIGHTMOT, ZQM_COLORTYPE, 38, {0, 0, 0, 0}},
    {ZQM_LIGHTMOT, ZQM_INTENSITY, 1, {0}},
    {ZQM_LIGHTMOT, ZQM_FARRANGE_ENDTYPE, 35, {0}},

    {ZQM_INSTMDL, ZQM_SOURCENODENAME, 25, {0}},
    {ZQM_BONE, ZQM_ID, 13, {}},
    {ZQM_CAMERA, ZQM_TYPE, 13, {0}},
    {ZQM_CAMERA, ZQM_TARGET, 33, {0, 0, 0}},
    {ZQM_CAMERA, ZQM_ROLL, 17, {0}},
    {ZQM_CAMERA, ZQM_UPTARGET, 33, {0, 0, 0}},
    {ZQM_CAMERA, ZQM_FOVTYPE, 13, {0}},
    {ZQM_CAMERA, ZQM_ANGLE, 17, {0}},
    {ZQM_CAMERA, ZQM_NEARZ, 17, {0}},
    {ZQM_CAMERA, ZQM_FARZ, 17, {0}},
    {ZQM_CAMERA, ZQM_IMAGEASPECT, 17, {1}},
    {ZQM_LIGHT, ZQM_TYPE, 13, {0}},
    {ZQM_LIGHT, ZQM_VECTORTYPE, 13, {0}},
    {ZQM_LIGHT, ZQM_DECLINE, 13, {0}},
    {ZQM_LIGHT, ZQM_COLOR, 34, {1, 1, 1, 1}},
    {ZQM_LIGHT, ZQM_VECTOR, 33, {0, 0, 0}},
    {ZQM_LIGHT, ZQM_TARGET, 33, {0, 0, 0}},
    {ZQM_LIGHT, ZQM_OUTERANGLE, 17, {0}},
    {ZQM_LIGHT, ZQM_INNERRANGE, 17, {0}},
    {ZQM_LIGHT, ZQM_INTENSITY, 17, {0}},
    {ZQM_SICHAINRT, ZQM_SICHAIN, 1, {0}},
    {ZQM_SICHAINRT, ZQM_IK, 21, {}},
    {ZQM_SICHAIN, ZQM_NODE, 5, {0}},
    {ZQM_SICHAIN, ZQM_ID, kAbsent, {}},
    {ZQM_SIBONE, ZQM_LENGTH, 17, {0}},
    {ZQM_SIBONE, ZQM_PREFERANGLE, 33, {0, 0, 0}},
    {ZQM_SIEFF, ZQM_ID, 13, {}},
};

// Creates the items once and runs all the rows against them. Nothing in the test writes to an
// item, so the order of the rows does not matter and each one sees untouched starting values.
// ReadMember looks at element 0.
TEST_F(GeometryItemsTest, EveryItemTypeIsCreatedWithItsDefaults) {
    // Parallel to kAllTypes: made[i] is the handle for kAllTypes[i], and handleOf depends on that.
    std::vector<ZQR_HANDLE> made;
    for (const auto& t : kAllTypes) {
        ZQR_HANDLE h{};
        // This must stop the test rather than merely record the failure, since a skipped entry
        // would shift all later handles against the table.
        ASSERT_EQ(zqCreateHandle(&h, 3, t.type), 0) << std::hex << t.type;
        EXPECT_EQ(zqGetHandleType(&h), t.type) << std::hex << t.type;
        // Single items ignore the count; nodes and objects are single here
        // although the factory made three of them.
        EXPECT_EQ(zqGetHandleDataCount(&h), t.list ? 3 : 1) << std::hex << t.type;
        made.push_back(h);
    }
    // Returns a copy of the handle, which still refers to the one item made above. A type outside
    // the list is reported and yields an empty handle, so the remaining rows still get their turn.
    auto handleOf = [&](int32_t type) {
        for (size_t i = 0; i < std::size(kAllTypes); ++i)
            if (kAllTypes[i].type == type) return made[i];
        ADD_FAILURE() << "not in the type list: " << std::hex << type;
        return ZQR_HANDLE{};
    };

    for (const auto& row : kDefaults) {
        ZQR_HANDLE h = handleOf(row.type);
        // Built up front because the checks below share the message; the type is printed in hex to
        // match the entries of kAllTypes.
        std::ostringstream where;
        where << zqGetMemberName(row.member) << " of type 0x" << std::hex << row.type;
        // A missing member has no value type or value to compare, so the row ends after this
        // check.
        if (row.valueType == kAbsent) {
            EXPECT_EQ(zqHasMember(&h, row.member), 0) << where.str();
            continue;
        }
        EXPECT_EQ(zqGetMemberValueType(&h, row.member), row.valueType) << where.str();
        // The value type has been checked by now; what is skipped is the read of a value that the
        // table leaves open.
        if (row.value.empty()) continue;
        const Read r = ReadMember(&h, row.member);
        EXPECT_EQ(r.rc, 0) << where.str();
        EXPECT_EQ(r.values, row.value) << where.str();
    }

    // These two facts do not fit a table row. The cluster count of a model is worked out from its
    // polygons, and the count starts at -1 so that the expected 0 has to be written by the call.
    ZQR_HANDLE model = handleOf(ZQM_MODEL);
    int32_t clusters = -1;
    EXPECT_EQ(zqGetValueCount(&model, 0, ZQM_MATERIALCLUSTER, &clusters), 0);
    EXPECT_EQ(clusters, 0) << "no polygons, no clusters";
    ZQR_HANDLE cluster = handleOf(ZQM_MATERIALCLUSTER);
    // The same member read in two forms: as a number it is -1, as the table says, and as a handle
    // it is empty. LinkOf also expects return code 0 here, so an index that names nothing is not
    // an error.
    EXPECT_EQ(LinkOf(&cluster, ZQM_MATERIAL).object, nullptr) << "-1 names no material";
    EXPECT_TRUE(TakeReports().empty());
}

// Counter keys are item types except the shared vector counter (ZQM_VECTOR).
TEST_F(GeometryItemsTest, EveryNumberedTypeDrawsItsIdsFromItsOwnCounter) {
    // Most rows name the same type twice. ZQM_VECTOR3 and ZQM_VECTOR4 name each other, which shows
    // from both sides that they draw from one sequence.
    struct Case {
        int32_t type;
        // The counter that is set to 100 before anything is created. If the type drew from a
        // different counter, its first ID would not follow that setting.
        uint32_t key;
        int32_t nextType;  // drawn from the same counter right after
    } const cases[] = {
        {ZQM_POLYGON, 0x5000, ZQM_POLYGON},
        {ZQM_VERTEX, 0x7000, ZQM_VERTEX},
        {ZQM_UV, 0x200000, ZQM_UV},
        {ZQM_VECTOR3, ZQM_VECTOR, ZQM_VECTOR4},
        {ZQM_VECTOR4, ZQM_VECTOR, ZQM_VECTOR3},
        {ZQM_TANGENTSPACE, 0x4003, ZQM_TANGENTSPACE},
        {ZQM_MATERIAL, 0x9000, ZQM_MATERIAL},
        {ZQM_MATERIALCLUSTER, 0x107000, ZQM_MATERIALCLUSTER},
        {ZQM_TEXTURE, 0x10000, ZQM_TEXTURE},
        {ZQM_PICTURE, 0x16000, ZQM_PICTURE},
        {ZQM_CUSTOMSHADER, 0x33000, ZQM_CUSTOMSHADER},
        {ZQM_MORPHTARGET, 0x27000, ZQM_MORPHTARGET},
        {ZQM_MODEL, 0x4000, ZQM_MODEL},
        {ZQM_INSTMDL, 0x11000, ZQM_INSTMDL},
        {ZQM_BONE, 0x12000, ZQM_BONE},
        {ZQM_CAMERA, 0x13000, ZQM_CAMERA},
        {ZQM_LIGHT, 0x15000, ZQM_LIGHT},
        {ZQM_SICHAINRT, 0x29000, ZQM_SICHAINRT},
        {ZQM_SIBONE, 0x31000, ZQM_SIBONE},
        {ZQM_SIEFF, 0x32000, ZQM_SIEFF},
    };
    for (const auto& c : cases) {
        // The reset has to come before the setting below, or it would wipe out the 100. It also
        // separates the cases, as the two vector rows use the same counter.
        zqSysResetIDs();
        zqSysSetNextID(c.key, 100);
        ZQR_HANDLE first = Create(c.type, 2);
        ZQR_HANDLE next = Create(c.nextType, 1);
        // Two elements were asked for, but a single item is made once and draws one ID. A list
        // therefore takes 100 and 101 and leaves 102 for the next item. A single item takes 100,
        // reads 100 at index 1 as well because the index is ignored, and leaves 101.
        const bool list = zqGetHandleDataCount(&first) == 2;
        EXPECT_EQ(zqGetSint32(&first, 0, ZQM_ID), 100) << std::hex << c.type;
        EXPECT_EQ(zqGetSint32(&first, 1, ZQM_ID), list ? 101 : 100) << std::hex << c.type;
        EXPECT_EQ(zqGetSint32(&next, 0, ZQM_ID), list ? 102 : 101) << std::hex << c.type;
    }

    // Layers and TRS motions take constant IDs, whatever the counters say.
    zqSysSetNextID(0x20000, 50);
    // The second element is the telling one: numbered from the counter just set to 50 it would
    // read 51, whereas these types give the constants 0 and 1.
    ZQR_HANDLE layers = Create(ZQM_TRSMOTIONLAYER, 2);
    ZQR_HANDLE tracks = Create(ZQM_TRSMOTION, 2);
    EXPECT_EQ(zqGetSint32(&layers, 1, ZQM_ID), 0);
    EXPECT_EQ(zqGetSint32(&tracks, 1, ZQM_ID), 1);
    EXPECT_TRUE(TakeReports().empty());
}

// Links a list of the right type first and then offers a wrong one, so each row proves both the
// refusal and that a refused call changes nothing.
TEST_F(GeometryItemsTest, ModelLinksTakeOnlyTheirListTypes) {
    struct Case {
        int32_t owner;
        uint32_t member;
        int32_t accepted;
        // Chosen close to the accepted type, such as ZQM_VECTOR4 offered where ZQM_VECTOR3
        // belongs, or a UV layer where the UV list belongs.
        int32_t refused;
    } const cases[] = {
        {ZQM_MODEL, ZQM_POLYGON, ZQM_POLYGON, ZQM_POLYVTX},
        {ZQM_MODEL, ZQM_VERTEX, ZQM_VERTEX, ZQM_VECTOR3},
        {ZQM_MODEL, ZQM_NORMAL, ZQM_VECTOR3, ZQM_VECTOR4},
        {ZQM_MODEL, ZQM_POLYNORMAL, ZQM_VECTOR3, ZQM_POLYGON},
        {ZQM_MODEL, ZQM_DIFFUSE, ZQM_VECTOR4, ZQM_VECTOR3},
        {ZQM_MODEL, ZQM_SPECULAR, ZQM_VECTOR4, ZQM_UV},
        {ZQM_MODEL, ZQM_UV, ZQM_UV, ZQM_UVLAYER},
        {ZQM_MODEL, ZQM_TANGENTSPACE, ZQM_TANGENTSPACE, ZQM_TANGENTSPACELAYER},
        {ZQM_POLYGON, ZQM_POLYVTX, ZQM_POLYVTX, ZQM_VERTEX},
        {ZQM_POLYVTX, ZQM_UVLAYER, ZQM_UVLAYER, ZQM_UV},
        {ZQM_POLYVTX, ZQM_TANGENTSPACELAYER, ZQM_TANGENTSPACELAYER, ZQM_TANGENTSPACE},
        {ZQM_VERTEX, ZQM_ENVWEIGHT, ZQM_ENVWEIGHT, ZQM_FLOATKEY},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE owner = Create(c.owner);
        // The lists differ in length, three against two, so the count read at the end of the loop
        // also tells which of them is linked.
        ZQR_HANDLE list = Create(c.accepted, 3);
        ZQR_HANDLE wrong = Create(c.refused, 2);
        ASSERT_EQ(zqSetHandle(&owner, 0, c.member, &list), 0) << std::hex << c.member;
        EXPECT_EQ(zqSetHandle(&owner, 0, c.member, &wrong), ZQR_ERR_SET_HANDLE_TYPE) << std::hex << c.member;
        // The last field of this report is the type of the refused list, not the member being set
        // as in the other reports of these tests. Taking the reports inside the loop keeps one
        // row's entry out of the next comparison.
        EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{10, c.owner, 0, uint32_t(c.refused)}}))
            << std::hex << c.member;
        EXPECT_EQ(LinkOf(&owner, c.member).object, list.object) << "the refused list leaves the link alone";
        // Read as a number, a link member gives the length of the linked list. An index member
        // read with the same call gives the stored ID instead.
        int32_t count = -1;
        EXPECT_EQ(zqGetValueSint32(&owner, 0, c.member, &count), 0);
        EXPECT_EQ(count, 3) << std::hex << c.member;
    }
}

// A model under an object: polygon -> corner -> UV and tangent-space layer,
// so every index member has an owner chain to resolve through.
struct ModelTree {
    // Plain handles, filled in by whoever uses the struct: Build sets all eight, while the skin
    // weight test sets scene, object, node and model and leaves the rest alone.
    ZQR_HANDLE scene, object, node, model, polygon, corner, uvLayer, tsLayer;
};

// Supplies the owner chain that the index tests need. The items made here hold one element each;
// lists to search in are added by the tests themselves.
class GeometryIndexTest : public GeometryItemsTest {
protected:
    ModelTree Build() {
        ModelTree t;
        t.scene = MakeScene(&t.object, &t.node);
        t.model = Create(ZQM_MODEL);
        t.polygon = Create(ZQM_POLYGON);
        t.corner = Create(ZQM_POLYVTX);
        t.uvLayer = Create(ZQM_UVLAYER);
        t.tsLayer = Create(ZQM_TANGENTSPACELAYER);
        // These checks record a failure and carry on, because GoogleTest's ASSERT macros cannot be
        // used in a function that returns a value. A broken link therefore shows up first here and
        // then again in the test that uses the tree.
        EXPECT_EQ(zqSetHandle(&t.node, 0, ZQM_ITEM, &t.model), 0);
        EXPECT_EQ(zqSetHandle(&t.model, 0, ZQM_POLYGON, &t.polygon), 0);
        EXPECT_EQ(zqSetHandle(&t.polygon, 0, ZQM_POLYVTX, &t.corner), 0);
        EXPECT_EQ(zqSetHandle(&t.corner, 0, ZQM_UVLAYER, &t.uvLayer), 0);
        EXPECT_EQ(zqSetHandle(&t.corner, 0, ZQM_TANGENTSPACELAYER, &t.tsLayer), 0);
        return t;
    }
};

// Takes each index through four states: as created, naming the first element, naming a later one,
// and naming an ID that does not exist. The untouched state comes first because the later steps
// overwrite the index.
TEST_F(GeometryIndexTest, IndexMembersFindTheModelsElementById) {
    ModelTree t = Build();
    struct Case {
        // A pointer to member, so a constant row can say which handle of the tree stores the
        // index; t.*c.referrer then picks it out of the tree built for this test.
        ZQR_HANDLE ModelTree::*referrer;
        uint32_t member;
        // The member of the model that receives the list. In these rows it is the same constant as
        // member, but it means something different on each side: an index on the referrer, a link
        // to a whole list on the model.
        uint32_t listMember;
        int32_t listType;
    } const cases[] = {
        {&ModelTree::corner, ZQM_VERTEX, ZQM_VERTEX, ZQM_VERTEX},
        {&ModelTree::corner, ZQM_NORMAL, ZQM_NORMAL, ZQM_VECTOR3},
        {&ModelTree::corner, ZQM_DIFFUSE, ZQM_DIFFUSE, ZQM_VECTOR4},
        {&ModelTree::corner, ZQM_SPECULAR, ZQM_SPECULAR, ZQM_VECTOR4},
        {&ModelTree::uvLayer, ZQM_UV, ZQM_UV, ZQM_UV},
        {&ModelTree::tsLayer, ZQM_TANGENTSPACE, ZQM_TANGENTSPACE, ZQM_TANGENTSPACE},
        {&ModelTree::polygon, ZQM_POLYNORMAL, ZQM_POLYNORMAL, ZQM_VECTOR3},
    };
    for (const auto& c : cases) {
        ZQR_HANDLE referrer = t.*c.referrer;
        ZQR_HANDLE list = Create(c.listType, 3);
        // IDs out of step with positions: a lookup by position gives another element.
        const int32_t ids[3] = {2, 42, 0};
        // Positions 0, 1 and 2 now carry IDs 2, 42 and 0. Index 2 must lead to position 0; taken
        // as a position it would land on the element with ID 0.
        for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetValueSint32(&list, i, ZQM_ID, ids[i]), 0);
        ASSERT_EQ(zqSetHandle(&t.model, 0, c.listMember, &list), 0);
        const char* name = zqGetMemberName(c.member);

        // The referrer's index has not been written yet and holds 0. That matches the last element
        // here, not the first, so a lookup that fell back to the start of the list would fail.
        ZQR_HANDLE found{};
        ASSERT_EQ(zqGetHandle(&referrer, 0, c.member, &found), 0) << name;
        EXPECT_EQ(zqGetSint32(&found, 0, ZQM_ID), 0) << name << ": a new index names ID 0";

        ASSERT_EQ(zqSetValueSint32(&referrer, 0, c.member, 2), 0);
        zqGetHandle(&referrer, 0, c.member, &found);
        // The list handle stands for its first element, so a hit at position 0 can be proved by
        // the object pointer. The element with ID 42 sits at position 1 and is recognised below by
        // reading its ID.
        EXPECT_EQ(found.object, list.object) << name << ": ID 2 is the first element";
        EXPECT_EQ(zqGetHandleType(&found), c.listType) << name;

        zqSetValueSint32(&referrer, 0, c.member, 42);
        zqGetHandle(&referrer, 0, c.member, &found);
        EXPECT_EQ(zqGetSint32(&found, 0, ZQM_ID), 42) << name;
        EXPECT_EQ(zqGetSint32(&referrer, 0, c.member), 42) << name << ": the index reads as the stored ID";

        zqSetValueSint32(&referrer, 0, c.member, 5);
        // Filled with a valid handle beforehand, so the null expected next must come from the
        // call. A lookup without a match returns 0 and an empty handle.
        found = list;
        EXPECT_EQ(zqGetHandle(&referrer, 0, c.member, &found), 0) << name;
        EXPECT_EQ(found.object, nullptr) << name << ": no element has ID 5";
    }

    // Both polygon members are one stored value.
    zqSetValueSint32(&t.polygon, 0, ZQM_NORMAL, 7);
    EXPECT_EQ(zqGetSint32(&t.polygon, 0, ZQM_POLYNORMAL), 7);
    zqSetValueSint32(&t.polygon, 0, ZQM_POLYNORMAL, 9);
    EXPECT_EQ(zqGetSint32(&t.polygon, 0, ZQM_NORMAL), 9);

    // The resolving form is read-only.
    ZQR_HANDLE any = Create(ZQM_VERTEX);
    // The offered item has the very type the index refers to and is still refused. To redirect an
    // index, write the ID with zqSetValueSint32.
    EXPECT_EQ(zqSetHandle(&t.corner, 0, ZQM_VERTEX, &any), ZQR_ERR_HANDLE_TYPE);
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{5, ZQM_POLYVTX, 0, ZQM_VERTEX}}));
}

TEST_F(GeometryIndexTest, CornerVertexResolvesByIdEvenOffItsPosition) {
    ModelTree t = Build();
    // Has to precede the creation of the vertices, since IDs are drawn when an element is made.
    zqSysSetNextID(0x7000, 5);
    ZQR_HANDLE vertices = Create(ZQM_VERTEX, 10);  // IDs 5 to 14: ID 7 sits at position 2
    // Two elements get telling coordinates. The corner stores 7, so a lookup by ID reaches
    // position 2 and reads 1, 2, 3, while a lookup by position would reach the vertex with ID 12
    // and read 9, 9, 9.
    zqSetValueFloatX3(&vertices, 2, ZQM_POSITION, 1, 2, 3);
    zqSetValueFloatX3(&vertices, 7, ZQM_POSITION, 9, 9, 9);
    ASSERT_EQ(zqSetHandle(&t.model, 0, ZQM_VERTEX, &vertices), 0);
    ASSERT_EQ(zqSetValueSint32(&t.corner, 0, ZQM_VERTEX, 7), 0);
    ZQR_HANDLE vertex{};
    ASSERT_EQ(zqGetHandle(&t.corner, 0, ZQM_VERTEX, &vertex), 0);
    float p[3] = {};
    zqGetFloatX(&vertex, 0, ZQM_POSITION, p);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{1, 2, 3}));
    // Resolving must not rewrite the index: the corner still stores ID 7, not position 2.
    int32_t stored = -1;
    zqGetValueSint32(&t.corner, 0, ZQM_VERTEX, &stored);
    EXPECT_EQ(stored, 7);

    // A corner outside any model has nowhere to look.
    ZQR_HANDLE loose = Create(ZQM_POLYVTX);
    zqSetValueSint32(&loose, 0, ZQM_VERTEX, 7);
    // Starts as a copy of a valid handle, so the empty result has to be written by the call.
    ZQR_HANDLE none = loose;
    EXPECT_EQ(zqGetHandle(&loose, 0, ZQM_VERTEX, &none), 0);
    EXPECT_EQ(none.object, nullptr);
    EXPECT_TRUE(TakeReports().empty());
}

// Covers the two indices that look beyond the model: a skin weight names a node, and a polygon
// names a cluster held by the object. Both need the model to hang under a node of that object.
TEST_F(GeometryIndexTest, SkinWeightsAndClustersResolveInTheObject) {
    // Set before MakeScene, which creates the nodes. Starting at 10 keeps ID 0 free, and the check
    // of the untouched weight below depends on that.
    zqSysSetNextID(ZQM_NODE, 10);
    ModelTree t;
    t.scene = MakeScene(&t.object, &t.node, 3);  // node IDs 10, 11, 12
    t.model = Create(ZQM_MODEL);
    ZQR_HANDLE vertices = Create(ZQM_VERTEX, 2);
    ZQR_HANDLE weights = Create(ZQM_ENVWEIGHT, 2);
    ASSERT_EQ(zqSetHandle(&vertices, 1, ZQM_ENVWEIGHT, &weights), 0);
    ASSERT_EQ(zqSetHandle(&t.model, 0, ZQM_VERTEX, &vertices), 0);

    // Weight 1 names the third node and weight 0 keeps its starting index of 0. The weights sit on
    // vertex 1, so the way up to the object also starts from an element that is not the first.
    ASSERT_EQ(zqSetValueSint32(&weights, 1, ZQM_NODE, 12), 0);
    ZQR_HANDLE node{};
    ASSERT_EQ(zqGetHandle(&weights, 1, ZQM_NODE, &node), 0);
    EXPECT_EQ(node.object, nullptr) << "the model hangs under no node yet";

    // Attaching the model is all that changes; the index is not written again. The same read now
    // succeeds, so resolution happens at each read through the owners of that moment.
    ASSERT_EQ(zqSetHandle(&t.node, 0, ZQM_ITEM, &t.model), 0);
    ASSERT_EQ(zqGetHandle(&weights, 1, ZQM_NODE, &node), 0);
    EXPECT_EQ(zqGetHandleType(&node), ZQM_NODE);
    EXPECT_EQ(zqGetSint32(&node, 0, ZQM_ID), 12);
    zqGetHandle(&weights, 0, ZQM_NODE, &node);
    EXPECT_EQ(node.object, nullptr) << "ID 0 names no node here";

    // A polygon names a cluster of the object, not of the model.
    ZQR_HANDLE clusters = Create(ZQM_MATERIALCLUSTER, 3);
    // IDs 8 and 6 lie outside the positions 0 to 2 of this list, so neither can be found by
    // position.
    zqSetValueSint32(&clusters, 0, ZQM_ID, 8);
    zqSetValueSint32(&clusters, 2, ZQM_ID, 6);
    ASSERT_EQ(zqSetHandle(&t.object, 0, ZQM_MATERIALCLUSTER, &clusters), 0);
    ZQR_HANDLE polygons = Create(ZQM_POLYGON, 2);
    ASSERT_EQ(zqSetHandle(&t.model, 0, ZQM_POLYGON, &polygons), 0);
    zqSetValueSint32(&polygons, 1, ZQM_MATERIALCLUSTER, 8);
    ZQR_HANDLE cluster{};
    ASSERT_EQ(zqGetHandle(&polygons, 1, ZQM_MATERIALCLUSTER, &cluster), 0);
    EXPECT_EQ(cluster.object, clusters.object);
    zqSetValueSint32(&polygons, 1, ZQM_MATERIALCLUSTER, 6);
    zqGetHandle(&polygons, 1, ZQM_MATERIALCLUSTER, &cluster);
    EXPECT_EQ(zqGetSint32(&cluster, 0, ZQM_ID), 6);
    EXPECT_TRUE(TakeReports().empty());
}

// The count comes from the indices stored in the polygons: this model has no object above it and
// no cluster exists in the test, yet 0, 2, 0 and 5 count as three distinct IDs.
TEST_F(GeometryItemsTest, ModelCountsDistinctMaterialClusterIds) {
    ZQR_HANDLE model = Create(ZQM_MODEL);
    ZQR_HANDLE polygons = Create(ZQM_POLYGON, 4);
    const int32_t ids[] = {0, 2, 0, 5};
    for (int32_t i = 0; i < 4; ++i) zqSetValueSint32(&polygons, i, ZQM_MATERIALCLUSTER, ids[i]);
    ASSERT_EQ(zqSetHandle(&model, 0, ZQM_POLYGON, &polygons), 0);
    int32_t count = -1;
    EXPECT_EQ(zqGetValueCount(&model, 0, ZQM_MATERIALCLUSTER, &count), 0);
    EXPECT_EQ(count, 3);
    // Reset so that the second getter has to deliver the 3 itself instead of inheriting it from
    // the first.
    count = -1;
    EXPECT_EQ(zqGetValueSint32(&model, 0, ZQM_MATERIALCLUSTER, &count), 0);
    EXPECT_EQ(count, 3);
    int32_t value[4];
    // The number is derived from the polygons, so there is nothing to store. To change it, change
    // the cluster indices of the polygons.
    EXPECT_EQ(zqSetValue(&model, 0, ZQM_MATERIALCLUSTER, value), ZQR_ERR_MEMBER_TYPE) << "count only";
    EXPECT_EQ(TakeReports(), (std::vector<ErrorReport>{{12, ZQM_MODEL, 0, ZQM_MATERIALCLUSTER}}));
}

// Expects the counters to stand at 0 when the test begins. The normals then take 0 and 1, the
// colours continue with 2 and 3, and the UV list starts again at 0.
TEST_F(GeometryItemsTest, VectorListsShareOneIdSequence) {
    ZQR_HANDLE normals = Create(ZQM_VECTOR3, 2);
    ZQR_HANDLE colours = Create(ZQM_VECTOR4, 2);
    ZQR_HANDLE uvs = Create(ZQM_UV, 1);
    EXPECT_EQ(zqGetSint32(&normals, 1, ZQM_ID), 1);
    EXPECT_EQ(zqGetSint32(&colours, 0, ZQM_ID), 2);
    EXPECT_EQ(zqGetSint32(&colours, 1, ZQM_ID), 3);
    EXPECT_EQ(zqGetSint32(&uvs, 0, ZQM_ID), 0) << "UVs count on their own";

    // The components here and in the UV check are sums of powers of two, so they pass through
    // float unchanged and can be compared exactly.
    zqSetValueFloatX4(&colours, 1, ZQM_VALUE, 0.25f, 0.5f, 0.75f, 1);
    float c[4] = {};
    zqGetValueFloatX4(&colours, 1, ZQM_VALUE, &c[0], &c[1], &c[2], &c[3]);
    EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    zqSetValueFloatX2(&uvs, 0, ZQM_VALUE, 0.5f, -2);
    float u = 0, v = 0;
    zqGetValueFloatX2(&uvs, 0, ZQM_VALUE, &u, &v);
    EXPECT_EQ(u, 0.5f);
    EXPECT_EQ(v, -2.0f);
}

// Provides the source for the copy test. What FullModel stores at the nested levels is what that
// test looks up again in the copy, so the two have to change together.
class GeometryCopyTest : public GeometryItemsTest {
protected:
    // A model with every list filled, corners with layers and vertices with weights.
    ZQR_HANDLE FullModel() {
        ZQR_HANDLE model = Create(ZQM_MODEL);
        ZQR_HANDLE polygons = Create(ZQM_POLYGON, 2);
        ZQR_HANDLE corners = Create(ZQM_POLYVTX, 3);
        ZQR_HANDLE uvLayers = Create(ZQM_UVLAYER, 2);
        ZQR_HANDLE tsLayers = Create(ZQM_TANGENTSPACELAYER, 1);
        ZQR_HANDLE vertices = Create(ZQM_VERTEX, 3);
        ZQR_HANDLE weights = Create(ZQM_ENVWEIGHT, 2);
        // Nested lists hang on elements other than the first: corner 1, polygon 1 and vertex 2. A
        // copy that followed the links of the first element alone would lose them.
        EXPECT_EQ(zqSetHandle(&corners, 1, ZQM_UVLAYER, &uvLayers), 0);
        EXPECT_EQ(zqSetHandle(&corners, 1, ZQM_TANGENTSPACELAYER, &tsLayers), 0);
        EXPECT_EQ(zqSetHandle(&polygons, 1, ZQM_POLYVTX, &corners), 0);
        EXPECT_EQ(zqSetHandle(&vertices, 2, ZQM_ENVWEIGHT, &weights), 0);
        EXPECT_EQ(zqSetHandle(&model, 0, ZQM_POLYGON, &polygons), 0);
        EXPECT_EQ(zqSetHandle(&model, 0, ZQM_VERTEX, &vertices), 0);
        const struct {
            uint32_t member;
            int32_t type;
        } lists[] = {{ZQM_NORMAL, ZQM_VECTOR3},   {ZQM_POLYNORMAL, ZQM_VECTOR3}, {ZQM_DIFFUSE, ZQM_VECTOR4},
                     {ZQM_SPECULAR, ZQM_VECTOR4}, {ZQM_UV, ZQM_UV},              {ZQM_TANGENTSPACE, ZQM_TANGENTSPACE}};
        // The local handle may go out of scope after linking, because the list then belongs to the
        // model and is removed along with it.
        for (const auto& l : lists) {
            ZQR_HANDLE list = Create(l.type, 2);
            EXPECT_EQ(zqSetHandle(&model, 0, l.member, &list), 0);
        }
        // Written after the lists were linked, through the original handles. This works because
        // linking attaches the same elements rather than duplicates. The values differ from the
        // starting values 0, 1 and (0, 0, 0), so lost data would be noticed.
        zqSetValueSint32(&uvLayers, 1, ZQM_UV, 4);
        zqSetValueFloat(&weights, 1, ZQM_WEIGHT, 0.25f);
        zqSetValueFloatX3(&vertices, 2, ZQM_POSITION, 4, 5, 6);
        return model;
    }
};

TEST_F(GeometryCopyTest, ModelCopyIsDeepKeepsIdsAndDiesWithItsLists) {
    // Both baselines are taken before the first item exists. The block count must come back to
    // this value at the end, and the object count lets the test work out how many objects the
    // source model brought.
    const uint32_t empty = zqMemCount(nullptr);
    const uint32_t emptyObjects = ZQR_CORE::LiveObjects();
    ZQR_HANDLE model = FullModel();
    const uint32_t built = ZQR_CORE::LiveObjects();
    ZQR_HANDLE copy{};
    ASSERT_EQ(zqCopyModule(&model, 0, &copy, 0), 0);
    const uint32_t copied = ZQR_CORE::LiveObjects();
    ASSERT_NE(copy.object, nullptr);
    EXPECT_NE(copy.object, model.object);
    EXPECT_EQ(zqGetSint32(&copy, 0, ZQM_ID), zqGetSint32(&model, 0, ZQM_ID));

    // For each list of the model the copy must have a list of its own, of equal length and with
    // the same IDs in the same order. Preserved IDs matter because the copied indices refer to
    // elements by ID.
    for (uint32_t member : {ZQM_POLYGON, ZQM_VERTEX, ZQM_NORMAL, ZQM_POLYNORMAL, ZQM_DIFFUSE, ZQM_SPECULAR, ZQM_UV,
                            ZQM_TANGENTSPACE}) {
        ZQR_HANDLE a = LinkOf(&model, member), b = LinkOf(&copy, member);
        ASSERT_NE(b.object, nullptr) << zqGetMemberName(member);
        EXPECT_NE(a.object, b.object) << zqGetMemberName(member) << " is shared";
        EXPECT_EQ(zqGetHandleDataCount(&b), zqGetHandleDataCount(&a)) << zqGetMemberName(member);
        for (int32_t i = 0; i < zqGetHandleDataCount(&a); ++i)
            EXPECT_EQ(zqGetSint32(&b, i, ZQM_ID), zqGetSint32(&a, i, ZQM_ID)) << zqGetMemberName(member);
    }

    // The copy stands alone once the source is gone, and the source took
    // every list below it along.
    ASSERT_EQ(zqDeleteHandle(&model), 0);
    // Deleting the source may remove its own share and no more. If 2 objects existed before and
    // the model added 10, built is 12; a copy of equal size makes it 22, and 22 - (12 - 2) leaves
    // 12.
    EXPECT_EQ(ZQR_CORE::LiveObjects(), copied - (built - emptyObjects));
    // From here on the data is read after the source has been deleted, so it can no longer come
    // from there. The path goes through the same later elements that FullModel filled.
    ZQR_HANDLE vertices = LinkOf(&copy, ZQM_VERTEX);
    float p[3] = {};
    zqGetFloatX(&vertices, 2, ZQM_POSITION, p);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{4, 5, 6}));
    ZQR_HANDLE weights{};
    zqGetHandle(&vertices, 2, ZQM_ENVWEIGHT, &weights);
    float w = 0;
    zqGetValueFloat(&weights, 1, ZQM_WEIGHT, &w);
    EXPECT_EQ(w, 0.25f);
    ZQR_HANDLE polygons = LinkOf(&copy, ZQM_POLYGON), corners{}, layers{};
    zqGetHandle(&polygons, 1, ZQM_POLYVTX, &corners);
    zqGetHandle(&corners, 1, ZQM_UVLAYER, &layers);
    EXPECT_EQ(zqGetSint32(&layers, 1, ZQM_UV), 4);

    ASSERT_EQ(zqDeleteHandle(&copy), 0);
    EXPECT_EQ(zqMemCount(nullptr), empty) << "everything below the copy went with it";
    EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
