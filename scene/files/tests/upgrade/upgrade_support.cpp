/*
 * Builds 0.90 scenes through functions looked up by name in the old library, and reads converted
 * scenes back through the current API. Builder needs a successful Bind before any other call; its
 * handles are then linked into a tree and passed to Write or to Upgrade::Convert. Setters and
 * getters record a failed call as a non-fatal test failure that shows the member number in hex, so
 * the test runs on.
 */
#include "upgrade/upgrade_support.h"

namespace upgrade_test {

bool Builder::Bind(const char* path) { return module_.Load(path); }

void* Builder::Fn(const char* name) {
    void* f = module_.Symbol(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
}

// The name serves twice: CALL(zqSetString, ...) looks up "zqSetString" and casts the result to
// zqr090_zqSetString_t. It works only inside Builder's members, because Fn is private.
#define CALL(name, ...) reinterpret_cast<zqr090_##name##_t>(Fn(#name))(__VA_ARGS__)

H90 Builder::Make(int32_t type, int32_t count) {
    // The export takes count before type, the reverse of Make's own order; both are int32_t, so a
    // mix-up would still compile.
    H90 h{};
    EXPECT_EQ(CALL(zqCreateHandle, &h, count, type), 0) << std::hex << type;
    return h;
}

void Builder::Int(H90& h, int32_t i, uint32_t m, int32_t v) {
    EXPECT_EQ(CALL(zqSetValueSint32, &h, i, m, v), 0) << std::hex << m;
}

void Builder::Ints(H90& h, int32_t i, uint32_t m, std::initializer_list<int32_t> v) {
    // No length is passed on, so v must hold as many values as member m takes. The same holds for
    // Floats.
    std::vector<int32_t> values(v);
    EXPECT_EQ(CALL(zqSetSint32X, &h, i, m, values.data()), 0) << std::hex << m;
}

void Builder::Uint(H90& h, int32_t i, uint32_t m, uint32_t v) {
    EXPECT_EQ(CALL(zqSetUint32, &h, i, m, v), 0) << std::hex << m;
}

void Builder::Float(H90& h, int32_t i, uint32_t m, float v) {
    EXPECT_EQ(CALL(zqSetValueFloat, &h, i, m, v), 0) << std::hex << m;
}

void Builder::Floats(H90& h, int32_t i, uint32_t m, std::initializer_list<float> v) {
    std::vector<float> values(v);
    EXPECT_EQ(CALL(zqSetFloatX, &h, i, m, values.data()), 0) << std::hex << m;
}

void Builder::Bool(H90& h, int32_t i, uint32_t m, bool v) {
    EXPECT_EQ(CALL(zqSetValueBool, &h, i, m, v ? 1 : 0), 0) << std::hex << m;
}

void Builder::Text(H90& h, int32_t i, uint32_t m, const char* v) {
    EXPECT_EQ(CALL(zqSetString, &h, i, m, v), 0) << std::hex << m;
}

void Builder::Link(H90& h, int32_t i, uint32_t m, const H90& child) {
    EXPECT_EQ(CALL(zqSetValueDataHandle, &h, i, m, &child), 0) << std::hex << m;
}

void Builder::Links(H90& h, int32_t i, uint32_t m, std::vector<H90> children) {
    // Exactly three children use the X3 export and any other number the X4 one, so pass three or
    // four.
    const int rc = children.size() == 3 ? CALL(zqSetValueDataHandleX3, &h, i, m, children.data())
                                        : CALL(zqSetValueDataHandleX4, &h, i, m, children.data());
    EXPECT_EQ(rc, 0) << std::hex << m;
}

H90 Builder::FloatKeys(std::vector<std::pair<float, float>> keys) {
    // The list gets one element per pair: {{0, 10}} makes a single key with frame 0 and value 10.
    H90 h = Make(0x100000, int32_t(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
        Float(h, int32_t(k), 0x100001, keys[k].first);
        Float(h, int32_t(k), 0x100002, keys[k].second);
    }
    return h;
}

int Builder::Write(H90& root, const std::string& path, uint32_t attribute) {
    int32_t error = 0;
    // The writer's code goes back unchecked and its error detail is dropped, so the caller has to
    // test the result.
    return CALL(zquFIOExportZQRFile, &root, 0, attribute, path.c_str(), &error);
}

void Builder::Channel(H90& h, uint32_t handle, uint32_t type, uint32_t count, const H90& keys, int32_t n) {
    Link(h, 0, handle, keys);
    // The key type is fixed to the one FloatKeys creates, so keys must come from there and n must
    // be its length.
    Int(h, 0, type, 0x100000);
    Int(h, 0, count, n);
}

#undef CALL

ZQR_HANDLE Get(ZQR_HANDLE h, int32_t i, uint32_t m) {
    ZQR_HANDLE out{};
    EXPECT_EQ(zqGetValueDataHandle(&h, i, m, &out), 0) << std::hex << m;
    return out;
}

bool Has(ZQR_HANDLE h, int32_t i, uint32_t m) {
    ZQR_HANDLE out{};
    // A failed get and a null link both answer false without failing the test, so absence can be
    // checked, which Get does not allow.
    return zqGetValueDataHandle(&h, i, m, &out) == 0 && !zqIsNullHandle(&out);
}

int32_t GetInt(ZQR_HANDLE h, int32_t i, uint32_t m) {
    int32_t v = -12345;
    switch (zqGetMemberValueType(&h, m)) {
    case ZQR_VALUE_BOOL: EXPECT_EQ(zqGetValueBool(&h, i, m, &v), 0) << std::hex << m; break;
    // Unsigned members come back through a cast, so a value with the top bit set, such as
    // 0x80000000, turns negative.
    case ZQR_VALUE_UINT32: v = int32_t(GetUint(h, i, m)); break;
    default: EXPECT_EQ(zqGetValueSint32(&h, i, m, &v), 0) << std::hex << m; break;
    }
    return v;
}

uint32_t GetUint(ZQR_HANDLE h, int32_t i, uint32_t m) {
    uint32_t v = 12345;
    EXPECT_EQ(zqGetValueUint32(&h, i, m, &v), 0) << std::hex << m;
    return v;
}

std::vector<float> GetFloats(ZQR_HANDLE h, int32_t i, uint32_t m) {
    size_t n = 0;
    // zqGetFloatX is given no buffer size, so the member's type decides how many of the four
    // floats are returned.
    switch (zqGetMemberValueType(&h, m)) {
    case ZQR_VALUE_FLOAT: n = 1; break;
    case ZQR_VALUE_FLOATX2: case ZQR_VALUE_F2D: n = 2; break;
    case ZQR_VALUE_FLOATX3: case ZQR_VALUE_F3D: n = 3; break;
    case ZQR_VALUE_FLOATX4: case ZQR_VALUE_F4D: n = 4; break;
    default: ADD_FAILURE() << "not a float member " << std::hex << m; return {};
    }
    float v[4] = {};
    EXPECT_EQ(zqGetFloatX(&h, i, m, v), 0) << std::hex << m;
    return std::vector<float>(v, v + n);
}

std::string GetText(ZQR_HANDLE h, int32_t i, uint32_t m) {
    int32_t n = 0;
    EXPECT_EQ(zqGetNbString(&h, i, m, &n), 0) << std::hex << m;
    // One extra character makes room for the terminator, which the resize drops again: "old scene"
    // has n = 9 and is read into 10.
    std::string text(size_t(n) + 1, '\0');
    EXPECT_EQ(zqGetString2(&h, i, m, text.data(), n + 1), 0) << std::hex << m;
    text.resize(size_t(n));
    return text;
}

int32_t Count(ZQR_HANDLE h) { return zqGetHandleDataCount(&h); }

std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Expects plain LF input: "a\nb" becomes "a\r\nb", but an existing CR LF would gain a
        // second CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void Upgrade::SetUp() {
    zqSysInitSystem();
    ASSERT_EQ(zqUpgradeLoadLibrary(KX_ZQR090_LIBRARY), 1);
    // The builder has its own binding, so it can go on making scenes after a test has unloaded the
    // upgrade's library.
    ASSERT_TRUE(b_.Bind(KX_ZQR090_LIBRARY));
}

void Upgrade::TearDown() {
    // Some tests have already unloaded the library by now, so this call may find nothing loaded.
    zqUpgradeUnload(nullptr);
    zqSysExitSystem();
}

ZQR_HANDLE Upgrade::Convert(H90& old) {
    ZQR_HANDLE scene{};
    EXPECT_EQ(zqUpgradeConvertScene(&scene, &old), 1);
    return scene;
}

}  // namespace upgrade_test
