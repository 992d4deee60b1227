/*
 * Builds a scene tree through the library's setters, sends it through a file on disk and compares
 * two trees member by member. MakeFixtureScene puts the tree together from small builders that
 * each return a handle, and Link or LinkAxes hangs one builder's result on a member of another.
 * Export and Import deal in byte strings for the caller but go through two fixed file names in one
 * folder per process, so a call replaces the file of the call before. Checks report through gtest,
 * so the helpers belong inside a running test.
 */
#include "file_test_support.h"

#include <unistd.h>

#include <cstring>
#include <string_view>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "access.h"
#include "schema.h"

namespace zqr090_test {

// The lambda runs once, on the first call, and later calls reuse the folder. The process id in the
// name keeps test processes that run side by side from overwriting each other's fixed file names.
// create_directories accepts a folder that already exists and throws if it cannot make one.
std::string TempPath(const std::string& name) {
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("zqr090_files_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    return folder + "/" + name;
}

// Opening at the end makes tellg answer the file size. For a file that cannot be opened it answers
// -1, which max turns into 0, so a missing file and an empty one both give an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    // The stream still stands at the end after the size was taken; without this the read would get
    // no bytes and the string would keep its zeros.
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are handed to
// the file before the function returns. Import depends on that, as the library opens the path
// right afterwards.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Export(ZQR090_HANDLE root, uint32_t attribute, int* result, int32_t* error, int32_t depth) {
    const std::string path = TempPath("export.zqa");
    // Each export uses the same name. Without the removal, a call that fails before it writes
    // would answer the bytes of the export before it; this way the answer is an empty string.
    // Removing a file that is not there is no error.
    std::filesystem::remove(path);
    // Starts at -1 so that a call which leaves the error number alone can be told from one that
    // sets it to 0.
    int32_t e = -1;
    const int r = zquFIOExportZQRFile(&root, depth, attribute, path.c_str(), &e);
    if (result) *result = r;
    if (error) *error = e;
    return ReadFile(path);
}

// `attribute` and `error` go on to the library as they come, null included, whereas Export catches
// both results in locals and copies them only to pointers that are set.
int Import(const std::string& bytes, ZQR090_HANDLE* root, uint32_t* attribute, int32_t* error) {
    const std::string path = TempPath("import.zqa");
    WriteFile(path, bytes);
    return zquFIOImportZQRFile(root, path.c_str(), attribute, error);
}

namespace {

// `child` comes by value so that a builder's result can be passed straight in, while the setter
// wants an address. ASSERT_EQ needs a void function, and a failure leaves only this one: the
// builder that called it goes on and the test is marked as failed.
void Link(ZQR090_HANDLE* parent, int32_t index, uint32_t member, ZQR090_HANDLE child) {
    ASSERT_EQ(zqSetValueDataHandle(parent, index, member, &child), 0) << std::hex << member;
}

// Element i gets the number 100 + i, which differs from its position, so a reader that mixes up
// the two is noticed. `floats` only decides whether the second member is set: any value but 0
// passes the same four floats, as zqSetValue takes no count.
ZQR090_HANDLE Vectors(int32_t type, int32_t count, int floats) {
    ZQR090_HANDLE h = Make(type, count);
    for (int32_t i = 0; i < count; ++i) {
        zqSetSint32(&h, i, type + 1, 100 + i);
        float v[4] = {0.25f * i, -1.5f, 2.0f + i, 0.75f};
        if (floats) {
            EXPECT_EQ(zqSetValue(&h, i, type + 2, v), 0);
        }
    }
    return h;
}

ZQR090_HANDLE Model() {
    ZQR090_HANDLE model = Make(0x4000);
    zqSetSint32(&model, 0, 0x4001, 7);
    ZQR090_HANDLE polygons = Make(0x6000, 2);
    for (int32_t p = 0; p < 2; ++p) {
        zqSetSint32(&polygons, p, 0x6001, p);
        zqSetSint32(&polygons, p, 0x6006, p);
        zqSetSint32(&polygons, p, 0x6005, p == 0 ? 0 : 3);
        zqSetSint32(&polygons, p, 0x600A, p + 1);
        ZQR090_HANDLE corners = Make(0x7000, 3);
        for (int32_t c = 0; c < 3; ++c) {
            zqSetSint32(&corners, c, 0x7001, c);
            zqSetSint32(&corners, c, 0x7007, c);
            zqSetSint32(&corners, c, 0x7008, c == 0 ? 1 : 0);  // 1: the row default
            zqSetSint32(&corners, c, 0x7009, 2);
            // Corners 0 and 1 get a list of two elements and corner 2 gets none, so one corner
            // list holds both set and empty links.
            if (c < 2) Link(&corners, c, 0x700B, Vectors(0x35000, 2, 0));
        }
        Link(&polygons, p, 0x6003, corners);
        // A negative word and the largest int32 show whether the sign and the full width survive
        // the file.
        int32_t words[4] = {1, -2, 3, 0x7FFFFFFF};
        zqSetValue(&polygons, p, 0x6008, words);
    }
    Link(&model, 0, 0x4003, polygons);
    ZQR090_HANDLE vertices = Make(0x10000, 3);
    // The numbers jump from 2 to 9, so a reader that numbered the vertices by position would give
    // 0, 1, 2 and fail the comparison.
    const int32_t indices[3] = {1, 2, 9};
    for (int32_t v = 0; v < 3; ++v) {
        zqSetSint32(&vertices, v, 0x10001, indices[v]);
        zqSetValueFloatX3(&vertices, v, 0x10002, 1.0f * v, -0.5f, 1e-3f);
        // Only the middle vertex has weights, 0.25 and 0.75, which add up to 1; its neighbours
        // keep an empty link.
        if (v == 1) {
            ZQR090_HANDLE weights = Make(0x11000, 2);
            zqSetSint32(&weights, 0, 0x11001, 3);
            zqSetFloat(&weights, 0, 0x11002, 0.25f);
            zqSetSint32(&weights, 1, 0x11001, 4);
            zqSetFloat(&weights, 1, 0x11002, 0.75f);
            Link(&vertices, v, 0x10005, weights);
        }
    }
    Link(&model, 0, 0x4005, vertices);
    ZQR090_HANDLE materials = Make(0x12000, 2);
    for (int32_t m = 0; m < 2; ++m) {
        zqSetSint32(&materials, m, 0x12001, m);
        zqSetString(&materials, m, 0x12002, m ? "Wood__a" : "Metal");
        zqSetSint32(&materials, m, 0x12005, m ? 1 : 3);
        zqSetValueFloatX3(&materials, m, 0x12007, 0.5f, 0.25f, 1.0f);
        SetWord(&materials, m, 0x1200B, 1);
        zqSetFloat(&materials, m, 0x12017, 0.5f);
        zqSetFloat(&materials, m, 0x12011, 1.0f);
        zqSetSint32(&materials, m, 0x12018, m ? 2 : 0);
        // The count has to agree with the loop bound t <= m: material 0 gets one texture and
        // material 1 gets two. If one changes without the other, the loop either misses an element
        // or addresses one that is not there.
        ZQR090_HANDLE textures = Make(0x13000, 1 + m);
        for (int32_t t = 0; t <= m; ++t) {
            zqSetString(&textures, t, 0x13002, "tex");
            zqSetSint32(&textures, t, 0x13001, t);
            zqSetSint32(&textures, t, 0x13006, t);
            zqSetSint32(&textures, t, 0x13009, t ? 3 : 0);
            zqSetFloat(&textures, t, 0x13013, 2.0f);
            zqSetFloat(&textures, t, 0x13012, 0.5f);
            SetWord(&textures, t, 0x13010, 1);
            zqSetSint32(&textures, t, 0x13011, 2);
        }
        Link(&materials, m, 0x12013, textures);
    }
    Link(&model, 0, 0x4007, materials);
    // 0x38000 and 0x40000 lists are each linked at two members with different lengths, 3 and 2,
    // then 2 and 1. A reader that swaps such a pair fails on the element count.
    Link(&model, 0, 0x400C, Vectors(0x38000, 3, 3));
    Link(&model, 0, 0x400E, Vectors(0x38000, 2, 3));
    Link(&model, 0, 0x4010, Vectors(0x40000, 2, 4));
    Link(&model, 0, 0x4012, Vectors(0x40000, 1, 4));
    Link(&model, 0, 0x4014, Vectors(0x37000, 2, 2));
    return model;
}

// Keys at frames 0, 1, ... with values from `seed`; the interpolation of
// typical keys alternates between a named one and one without a name.
ZQR090_HANDLE Keys(int32_t type, int32_t count, float seed) {
    ZQR090_HANDLE h = Make(type, count);
    // Members are numbered from the type itself, so base + 1 is the frame for each type and the
    // rest depends on the switch. `seed` matters only to 0x100000, 0x102000 and 0x105000; the
    // others store whole words and ignore it.
    const uint32_t base = static_cast<uint32_t>(type);
    for (int32_t i = 0; i < count; ++i) {
        // Works out as 1.5 * i, so three keys stand at 0, 1.5 and 3, and both whole and fractional
        // frames pass through the file.
        zqSetFloat(&h, i, base + 1, float(i) + 0.5f * float(i));
        const float v[4] = {seed + float(i), -seed, 0.25f, 1.0f};
        switch (type) {
            case 0x100000: zqSetFloat(&h, i, base + 2, v[0]); break;
            case 0x102000: EXPECT_EQ(zqSetValue(&h, i, base + 2, v), 0); break;
            case 0x103000: SetWord(&h, i, base + 2, 10 + i); break;
            case 0x104000:
                SetWord(&h, i, base + 2, 3 + i);
                SetWord(&h, i, base + 3, 7 - i);
                break;
            case 0x105000:
                // Even keys get 0x102 and odd ones 0x301, so a list needs at least two keys to
                // show both.
                zqSetSint32(&h, i, base + 2, i % 2 ? 0x301 : 0x102);
                zqSetFloat(&h, i, base + 3, v[0]);
                EXPECT_EQ(zqSetValue(&h, i, base + 4, v), 0);
                // From v + 1 the array has three floats left, -seed, 0.25 and 1, so this member
                // must not take more than three.
                EXPECT_EQ(zqSetValue(&h, i, base + 5, v + 1), 0);
                break;
            case 0x106000: SetWord(&h, i, base + 2, i ? 7 : -1); break;
            case 0x107000:
                zqSetSint32(&h, i, base + 2, 0x801);
                SetWord(&h, i, base + 3, 40 + i);
                break;
            default: break;
        }
    }
    return h;
}

// Sets up a handle of a type without making an item. The type still counts: ExpectSameTree
// compares item types before it asks whether a handle is null.
ZQR090_HANDLE NoKeys(int32_t type) {
    ZQR090_HANDLE h;
    zqInitHandle(&h, type);
    return h;
}

// The member takes its three handles in one call, so an axis without keys is passed as NoKeys, not
// left out. Each axis stands alone: x may hold 0x100000 keys, y none and z 0x105000 keys.
void LinkAxes(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE x, ZQR090_HANDLE y, ZQR090_HANDLE z) {
    const ZQR090_HANDLE axes[3] = {x, y, z};
    ASSERT_EQ(zqSetValueDataHandleX3(h, index, member, axes), 0) << std::hex << member;
}

// The files carry only the user-data line; the block itself is empty.
void LinkUserData(ZQR090_HANDLE* h, uint32_t member) { Link(h, 0, member, Make(0x160000)); }

// Picture changes, offsets and blends in both key kinds.
ZQR090_HANDLE TextureAnimations() {
    // The two elements use different link members: 0x28003, 0x28008 and 0x2800B on the first,
    // 0x28005 on the second. Each thus also shows the empty links of the other.
    ZQR090_HANDLE t = Make(0x28000, 2);
    zqSetSint32(&t, 0, 0x28001, 1);
    Link(&t, 0, 0x28003, Keys(0x103000, 2, 0.0f));
    Link(&t, 0, 0x28008, Keys(0x100000, 2, 1.0f));
    Link(&t, 0, 0x2800B, Keys(0x105000, 1, 2.0f));
    zqSetSint32(&t, 1, 0x28001, 2);
    Link(&t, 1, 0x28005, Keys(0x105000, 2, 3.0f));
    return t;
}

// Two material animations: transparency, colour axes with keys on some axes
// only, texture animations and user data on the first.
ZQR090_HANDLE MaterialAnimations() {
    ZQR090_HANDLE m = Make(0x27000, 2);
    zqSetSint32(&m, 0, 0x27001, 0);
    Link(&m, 0, 0x27004, Keys(0x100000, 2, 0.5f));
    LinkAxes(&m, 0, 0x27007, Keys(0x100000, 3, 1.0f), NoKeys(0x100000), Keys(0x105000, 1, 2.0f));
    LinkAxes(&m, 0, 0x2700D, NoKeys(0x100000), Keys(0x105000, 2, 1.5f), NoKeys(0x100000));
    Link(&m, 0, 0x2700F, TextureAnimations());
    Link(&m, 0, 0x27011, Make(0x160000));
    zqSetSint32(&m, 1, 0x27001, 1);
    // Uses the axis member that the first animation leaves empty, with keys on the last axis only.
    LinkAxes(&m, 1, 0x2700A, NoKeys(0x100000), NoKeys(0x100000), Keys(0x100000, 1, 4.0f));
    int32_t words[4] = {1, 0, -1, 0};
    zqSetValue(&m, 1, 0x27010, words);
    return m;
}

// Two shape keys and two morph targets with vector lists and weight keys;
// the material animations of the model.
ZQR090_HANDLE ModelMotion() {
    // Shape 0 and shape 1 fill different list members, and so do the two targets below. The weight
    // keys at 0x31008 are of type 0x100000 on one target and 0x105000 on the other, so both types
    // are met at the same member.
    ZQR090_HANDLE shapes = Make(0x22000, 2);
    zqSetFloat(&shapes, 0, 0x22001, 5.0f);
    zqSetFloat(&shapes, 1, 0x22001, 12.5f);
    Link(&shapes, 0, 0x2200E, Vectors(0x38000, 2, 3));
    Link(&shapes, 0, 0x22016, Vectors(0x37000, 1, 2));
    Link(&shapes, 1, 0x22012, Vectors(0x40000, 2, 4));
    SetWord(&shapes, 1, 0x2200B, 0);
    SetWord(&shapes, 1, 0x22009, 0);
    ZQR090_HANDLE targets = Make(0x31000, 2);
    zqSetString(&targets, 0, 0x3100D, "smile__m");
    zqSetString(&targets, 1, 0x3100D, "blink");
    zqSetSint32(&targets, 1, 0x31001, 3);
    Link(&targets, 0, 0x31008, Keys(0x100000, 2, 0.5f));
    Link(&targets, 0, 0x31017, Vectors(0x40000, 1, 4));
    Link(&targets, 1, 0x31008, Keys(0x105000, 1, 1.0f));
    Link(&targets, 1, 0x31013, Vectors(0x38000, 2, 3));
    SetWord(&targets, 1, 0x3100C, 0);
    ZQR090_HANDLE motion = Make(0x21000);
    Link(&motion, 0, 0x21002, shapes);
    Link(&motion, 0, 0x2100D, targets);
    Link(&motion, 0, 0x21006, MaterialAnimations());
    LinkUserData(&motion, 0x2100B);
    int32_t words[4] = {0, 0, 5, 0};
    zqSetValue(&motion, 0, 0x2100A, words);
    return motion;
}

// Every key type a Motion takes, on every channel; the item motion a model's.
ZQR090_HANDLE FullMotion() {
    ZQR090_HANDLE m = Make(0x20000);
    ZQR090_HANDLE translation[3] = {NoKeys(0x100000), Keys(0x100000, 2, 1.0f), NoKeys(0x100000)};
    ZQR090_HANDLE rotation[3] = {Keys(0x105000, 2, 2.0f), NoKeys(0x100000), Keys(0x100000, 1, 3.0f)};
    ZQR090_HANDLE scale[3] = {NoKeys(0x105000), NoKeys(0x100000), Keys(0x105000, 1, 4.0f)};
    // EXPECT and not ASSERT, because gtest's fatal checks cannot stand in a function that returns
    // a value.
    EXPECT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20003, translation), 0);
    EXPECT_EQ(zqSetValueDataHandleX3(&m, 0, 0x20007, rotation), 0);
    EXPECT_EQ(zqSetValueDataHandleX3(&m, 0, 0x2000C, scale), 0);
    zqSetSint32(&m, 0, 0x20005, 6);
    Link(&m, 0, 0x20013, Keys(0x105000, 1, 5.0f));
    Link(&m, 0, 0x20016, Keys(0x106000, 2, 0.0f));
    Link(&m, 0, 0x20009, Keys(0x102000, 2, 0.5f));
    Link(&m, 0, 0x20019, Keys(0x100000, 1, 1.0f));
    Link(&m, 0, 0x2000E, ModelMotion());
    int32_t words[4] = {1, 2, 3, 4};
    zqSetValue(&m, 0, 0x2000F, words);
    return m;
}

// Lists after a quaternion list stand one tab deeper; no item motion.
ZQR090_HANDLE SmallMotion() {
    ZQR090_HANDLE m = Make(0x20000);
    zqSetSint32(&m, 0, 0x20005, 12);
    // FullMotion links 0x106000 keys at this member, so it has to accept both types. The fixture
    // has no other 0x107000 keys.
    Link(&m, 0, 0x20016, Keys(0x107000, 1, 0.0f));
    Link(&m, 0, 0x20009, Keys(0x102000, 1, 2.0f));
    Link(&m, 0, 0x20019, Keys(0x105000, 2, 3.0f));
    return m;
}

// Colour, target and every two-value channel on one side or both.
ZQR090_HANDLE LightMotion() {
    ZQR090_HANDLE m = Make(0x30000);
    const ZQR090_HANDLE colour[4] = {Keys(0x100000, 2, 0.5f), NoKeys(0x100000), NoKeys(0x100000),
                                     Keys(0x105000, 1, 1.0f)};
    EXPECT_EQ(zqSetValueDataHandleX4(&m, 0, 0x30003, colour), 0);
    LinkAxes(&m, 0, 0x30006, NoKeys(0x100000), Keys(0x100000, 1, 2.0f), NoKeys(0x100000));
    // The parity of the member id picks the key type: 0x3000F is odd and gets 0x105000, 0x30012 is
    // even and gets 0x100000, four channels each. The ids listed are all multiples of three, so
    // channel % 3 is 0 and each channel gets one key.
    for (uint32_t channel : {0x30012u, 0x3000Fu, 0x3000Cu, 0x30009u, 0x30015u, 0x30018u, 0x3001Bu, 0x3001Eu})
        Link(&m, 0, channel, Keys(channel % 2 ? 0x105000 : 0x100000, 1 + int32_t(channel % 3), 0.25f));
    Link(&m, 0, 0x30021, Keys(0x100000, 2, 3.0f));
    LinkUserData(&m, 0x30023);
    return m;
}

ZQR090_HANDLE CameraMotion() {
    ZQR090_HANDLE m = Make(0x29000);
    // x and z have keys here and only y has them at 0x2900E, so between them the two members cover
    // each axis both with and without keys.
    LinkAxes(&m, 0, 0x29003, Keys(0x100000, 2, 1.0f), NoKeys(0x100000), Keys(0x105000, 1, 2.0f));
    Link(&m, 0, 0x29006, Keys(0x100000, 1, 0.1f));
    Link(&m, 0, 0x29009, Keys(0x105000, 2, 45.0f));
    LinkAxes(&m, 0, 0x2900E, NoKeys(0x100000), Keys(0x100000, 1, 1.0f), NoKeys(0x100000));
    int32_t words[4] = {0, 3, 0, 0};
    zqSetValue(&m, 0, 0x2900A, words);
    return m;
}

// A node's motion: translation keys and the motion of what the node holds.
ZQR090_HANDLE MotionOf(ZQR090_HANDLE item) {
    // `item` goes to the member where FullMotion puts a model's motion, so this one member holds
    // items of type 0x21000, 0x30000 or 0x29000.
    ZQR090_HANDLE m = Make(0x20000);
    LinkAxes(&m, 0, 0x20003, NoKeys(0x100000), NoKeys(0x100000), Keys(0x100000, 2, 6.0f));
    Link(&m, 0, 0x2000E, item);
    LinkUserData(&m, 0x20010);
    return m;
}

// The floats here are exact in binary and short in decimal, so a difference after a round trip
// points to the member and not to rounding.
ZQR090_HANDLE Light() {
    ZQR090_HANDLE l = Make(0x18000);
    zqSetSint32(&l, 0, 0x18001, 1);
    zqSetSint32(&l, 0, 0x18002, 3);
    zqSetSint32(&l, 0, 0x18010, 1);
    zqSetValueFloatX4(&l, 0, 0x18003, 1.0f, 0.5f, 0.25f, 1.0f);
    zqSetValueFloatX3(&l, 0, 0x18004, 0.0f, -2.0f, 10.0f);
    zqSetValueFloatX3(&l, 0, 0x18011, 0.0f, 0.0f, -1.0f);
    zqSetFloat(&l, 0, 0x18005, 0.75f);
    zqSetFloat(&l, 0, 0x18006, 0.5f);
    zqSetFloat(&l, 0, 0x1800C, 1000.0f);
    zqSetFloat(&l, 0, 0x1800D, 2.0f);
    LinkUserData(&l, 0x1800F);
    return l;
}

// Answers the bare item. NodeWith gives it its place in the tree, and its motion is linked to that
// node, not to the camera.
ZQR090_HANDLE Camera() {
    ZQR090_HANDLE c = Make(0x17000);
    zqSetSint32(&c, 0, 0x17001, 2);
    zqSetSint32(&c, 0, 0x17002, 2);
    zqSetValueFloatX3(&c, 0, 0x17003, 1.0f, 2.0f, 3.0f);
    zqSetValueFloatX3(&c, 0, 0x1700A, 0.0f, 1.0f, 0.0f);
    zqSetFloat(&c, 0, 0x17005, 45.0f);
    zqSetFloat(&c, 0, 0x17007, 5000.0f);
    zqSetFloat(&c, 0, 0x1700B, 1.5f);
    LinkUserData(&c, 0x17009);
    return c;
}

// Member 0x3006 takes whatever the node holds, from a model to a light. A null `item` leaves it
// unset, which is how the nodes "empty" and "lonely" come about.
ZQR090_HANDLE NodeWith(const char* name, int32_t id, ZQR090_HANDLE item) {
    ZQR090_HANDLE node = MakeNode(name);
    zqSetSint32(&node, 0, 0x3001, id);
    if (!zqIsNullHandle(&item)) Link(&node, 0, 0x3006, item);
    return node;
}

}  // namespace

ZQR090_HANDLE MakeFixtureScene() {
    ZQR090_HANDLE scene = Make(0x1000);
    zqSetString(&scene, 0, 0x1002, "dev");
    zqSetString(&scene, 0, 0x1003, "tool with blanks");
    zqSetString(&scene, 0, 0x1004, "1.0");
    zqSetString(&scene, 0, 0x1005, "fixture");
    zqSetFloat(&scene, 0, 0x100D, 60.0f);
    // 29.97 has no exact binary form. ExpectSameTree compares floats bit by bit, so a text file
    // has to carry enough digits; nine significant ones are always enough for a float.
    zqSetFloat(&scene, 0, 0x100E, 29.97f);
    zqSetValueFloatX3(&scene, 0, 0x1012, 0.0f, 1.0f, 0.0f);
    // Only objects[0] is linked to the scene at the end, so the scene reaches objects[1] through
    // this chain alone.
    auto objects = MakeObjectChain(2);
    for (int o = 0; o < 2; ++o) {
        zqSetSint32(&objects[o], 0, 0x2001, o);
        zqSetString(&objects[o], 0, 0x2002, o ? "second" : "first__tag");
        zqSetSint32(&objects[o], 0, 0x2016, o);
    }
    // Object 0: a model node with a child chain of instance, bone and IK nodes.
    ZQR090_HANDLE none;
    // A null handle that NodeWith takes as "holds nothing".
    zqInitHandle(&none, 0x3000);
    ZQR090_HANDLE root = NodeWith("root", 0, Model());
    zqSetValueFloatX3(&root, 0, 0x300D, 1.0f, 1.0f, 2.0f);
    zqSetValueFloatX4(&root, 0, 0x300C, 0.0f, 0.5f, 0.0f, 0.5f);
    zqSetSint32(&root, 0, 0x3008, 6);
    SetWord(&root, 0, 0x3022, 0);
    zqSetSint32(&root, 0, 0x301F, 2);
    SetWord(&root, 0, 0x3020, 1);
    ZQR090_HANDLE instance = Make(0x15000);
    zqSetSint32(&instance, 0, 0x15001, 3);
    zqSetString(&instance, 0, 0x15002, "source node");
    ZQR090_HANDLE bone = Make(0x16000);
    zqSetSint32(&bone, 0, 0x16001, 4);
    int32_t words[4] = {9, 8, 7, 6};
    zqSetValue(&bone, 0, 0x16002, words);
    ZQR090_HANDLE ikRoot = Make(0x41000);
    zqSetSint32(&ikRoot, 0, 0x41001, 5);
    SetWord(&ikRoot, 0, 0x41002, 1);
    ZQR090_HANDLE chain = Make(0x42000, 3);
    for (int32_t i = 0; i < 3; ++i) zqSetSint32(&chain, i, 0x42001, 10 + i);
    Link(&ikRoot, 0, 0x41004, chain);
    ZQR090_HANDLE ikBone = Make(0x43000);
    zqSetFloat(&ikBone, 0, 0x43002, 2.5f);
    zqSetValueFloatX3(&ikBone, 0, 0x43003, 0.1f, 0.2f, 0.3f);
    ZQR090_HANDLE effector = Make(0x44000);
    zqSetSint32(&effector, 0, 0x44001, 9);
    ZQR090_HANDLE a = NodeWith("instance", 1, instance), b = NodeWith("bone", 2, bone),
                  c = NodeWith("ikroot", 3, ikRoot), d = NodeWith("ikbone", 4, ikBone),
                  e = NodeWith("effector", 5, effector), f = NodeWith("empty", 6, none);
    // The links are set from the innermost node outwards, but c takes d before d gets its sibling
    // e. That works only as long as a handle still reaches its item after it was linked, and the
    // same goes for f and its motion below.
    Link(&c, 0, 0x3014, d);  // c's child d, whose sibling is e
    Link(&d, 0, 0x3015, e);
    Link(&b, 0, 0x3015, c);
    Link(&a, 0, 0x3015, b);
    Link(&root, 0, 0x3014, a);
    Link(&root, 0, 0x3015, f);
    Link(&f, 0, 0x3017, SmallMotion());
    Link(&objects[0], 0, 0x200B, root);
    // Agrees with the seven nodes of this object, root and a to f, as the 3 below agrees with
    // lonely, light and camera. Adding or dropping a node means changing the number too.
    zqSetSint32(&objects[0], 0, 0x2005, 7);
    ZQR090_HANDLE pictures = Make(0x19000, 2);
    for (int32_t p = 0; p < 2; ++p) {
        zqSetSint32(&pictures, p, 0x19001, p);
        zqSetString(&pictures, p, 0x19002, p ? "./b.tga" : "a.bmp");
        zqSetSint32(&pictures, p, 0x19004, 64);
        zqSetSint32(&pictures, p, 0x19005, 32);
        zqSetSint32(&pictures, p, 0x19007, p ? 3 : 0);
    }
    Link(&objects[0], 0, 0x2010, pictures);
    ZQR090_HANDLE lonely = NodeWith("lonely", 0, none);
    Link(&lonely, 0, 0x3017, FullMotion());
    // Object 1: the node with the full motion, then a light and a camera node
    // animated through their motions.
    ZQR090_HANDLE light = NodeWith("light", 1, Light()), camera = NodeWith("camera", 2, Camera());
    Link(&light, 0, 0x3017, MotionOf(LightMotion()));
    Link(&camera, 0, 0x3017, MotionOf(CameraMotion()));
    LinkUserData(&camera, 0x301A);
    Link(&light, 0, 0x3015, camera);
    Link(&lonely, 0, 0x3015, light);
    Link(&objects[1], 0, 0x200B, lonely);
    zqSetSint32(&objects[1], 0, 0x2005, 3);
    LinkUserData(&objects[1], 0x2014);
    Link(&scene, 0, 0x100B, Keys(0x104000, 3, 0.0f));
    LinkUserData(&scene, 0x1014);
    Link(&scene, 0, 0x1007, objects[0]);
    return scene;
}

// Recurses through each link, siblings included, so the depth grows with the length of a node
// chain. A failed ASSERT ends only the call it stands in: the rest of that item is skipped and the
// caller goes on with its next member. The arguments are not interchangeable, as `a` is the tree
// before the file and `b` the one read from it.
void ExpectSameTree(ZQR090_HANDLE a, ZQR090_HANDLE b, const std::string& where) {
    using namespace zqr090;
    ASSERT_EQ(a.itemType, b.itemType) << where;
    ASSERT_EQ(a.count, b.count) << where;
    ASSERT_EQ(zqIsNullHandle(&a), zqIsNullHandle(&b)) << where;
    const TypeRow* row = FindType(a.itemType);
    // Both handles are null or neither is by now, so testing `a` is enough. A type without a row
    // has no member list, and only its type and count are compared.
    if (!row || zqIsNullHandle(&a)) return;
    for (int32_t i = 0; i < a.count; ++i) {
        for (int32_t k = 0; k < row->memberCount; ++k) {
            const Member& m = row->members[k];
            char at[64];
            // Adds element and member to the path, so the name of the first object shows up as
            // root/0:1007/0:2002.
            std::snprintf(at, sizeof at, "/%d:%X", i, m.id);
            const std::string here = where + at;
            // A back link leads to an item already on the way down; following it would never end.
            if (IsBackLink(m.id) || m.valueType == kAttribute || m.valueType == kBase) continue;
            if (m.valueType == kName) {
                const char* x = zqReadStringEx(&a, i, m.id);
                const char* y = zqReadStringEx(&b, i, m.id);
                // A null string and an empty one count as equal.
                EXPECT_STREQ(x ? x : "", y ? y : "") << here;
            } else if (m.valueType == kLink) {
                // Reading fills as many handles as the member has components, three for an axis
                // member, so the buffers are sized from the row.
                std::vector<ZQR090_HANDLE> x(m.components), y(m.components);
                ASSERT_EQ(AccessQuiet(false, &a, i, m.id, kAny, -1, x.data()), 0) << here;
                ASSERT_EQ(AccessQuiet(false, &b, i, m.id, kAny, -1, y.data()), 0) << here;
                for (int32_t n = 0; n < m.components; ++n) {
                    // The only place where the trees may differ. If the link is null in `a`, the
                    // call below still asks for null in `b`.
                    if (x[n].itemType == 0x160000 && !zqIsNullHandle(&x[n])) {
                        EXPECT_TRUE(zqIsNullHandle(&y[n])) << here << " user data";
                        continue;
                    }
                    ExpectSameTree(x[n], y[n], here);
                }
            } else {
                // Values are compared as raw words, so floats must match in each bit and 0.0
                // differs from -0.0. The buffers hold 16 words, the most components a member may
                // have here.
                uint32_t x[16] = {}, y[16] = {};
                ASSERT_EQ(AccessQuiet(false, &a, i, m.id, kAny, -1, x), 0) << here;
                ASSERT_EQ(AccessQuiet(false, &b, i, m.id, kAny, -1, y), 0) << here;
                for (int32_t n = 0; n < m.components; ++n) EXPECT_EQ(x[n], y[n]) << here << " component " << n;
            }
        }
    }
}

std::string WithoutUserDataLines(const std::string& bytes) {
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        // Takes the line break into the line, so kept lines are copied unchanged. A last line
        // without a break ends with the text.
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string_view line(bytes.data() + at, end - at);
        // Both searches meet only if the mark is the first thing after the tabs. Two tabs before
        // it give 2 and 2, and the line is dropped; a UserData line with NULL gives no match for
        // the mark and stays.
        if (line.find_first_not_of('\t') == line.find("UserData\t\t\t----")) {
            at = end;
            continue;
        }
        out.append(line);
        at = end;
    }
    return out;
}

}  // namespace zqr090_test
