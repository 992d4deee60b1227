/*
 * Builds small scenes through the library's own calls and reads names and error records back for
 * the tests. The builders check each result, so a failed setup shows up in the test using it.
 */
#include "test_support.h"

#include <vector>

namespace zqr090_test {

ZQR090_HANDLE Make(int32_t itemType, int32_t count) {
    ZQR090_HANDLE h;
    EXPECT_EQ(zqCreateHandle(&h, count, itemType), 0);
    return h;
}

ZQR090_HANDLE MakeNode(const char* name) {
    ZQR090_HANDLE h = Make(0x3000);
    if (name) {
        EXPECT_EQ(zqSetString(&h, 0, 0x3002, name), 0);
    }
    return h;
}

std::vector<ZQR090_HANDLE> MakeObjectChain(int count) {
    std::vector<ZQR090_HANDLE> objects;
    for (int i = 0; i < count; ++i) objects.push_back(Make(0x2000));
    // Stops one short of the end, so a count of 0 or 1 links nothing.
    for (int i = 0; i + 1 < count; ++i) EXPECT_EQ(zqSetValueDataHandle(&objects[i], 0, 0x2012, &objects[i + 1]), 0);
    return objects;
}

std::string NameOf(ZQR090_HANDLE h, uint32_t member, int32_t index) {
    const char* text = zqReadStringEx(&h, index, member);
    // std::string can't be built from null.
    return text ? text : "<null>";
}

ErrorRecord FirstError() {
    ErrorRecord r{};
    zqSysGetFirstError(&r.code, &r.value, &r.id);
    return r;
}

ErrorRecord LastError() {
    ErrorRecord r{};
    zqSysGetLastError(&r.code, &r.value, &r.id);
    return r;
}

}  // namespace zqr090_test
