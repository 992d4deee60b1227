/*
 * Records the error reports raised during a test and builds small scenes for it. SetUp opens a
 * library period, empties the list and registers Record, which appends each report to one list
 * shared by the whole program. TakeReports hands that list over and leaves it empty.
 */
#include "test_support.h"

#include <ostream>

namespace {

int Record(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    SceneTest_Reports().push_back({code, itemType, value, member});
    return 0;
}

}  // namespace

// A local static is built on first use, so the list exists whenever a callback or a test reaches
// for it.
std::vector<ErrorReport>& SceneTest_Reports() {
    static std::vector<ErrorReport> reports;
    return reports;
}

std::ostream& operator<<(std::ostream& os, const ErrorReport& r) {
    // Switches back to decimal after each hex field, so that later numbers on the same stream are
    // not printed in hex.
    return os << "{" << r.code << ", 0x" << std::hex << r.itemType << std::dec << ", " << r.value << ", 0x"
              << std::hex << r.member << std::dec << "}";
}

void SceneTest::SetUp() {
    zqSysInitSystem();
    Reports().clear();
    // Exit forgets the callbacks, so each test has to register again after init.
    ASSERT_EQ(zqSysSetErrorCallback(&Record), 0);
}

void SceneTest::TearDown() {
    zqSysExitSystem();
    // Puts the angle unit back to "as stored", so a test that changed it does not affect the next
    // one.
    zqSysSetAngleUnit(-1);
}

std::vector<ErrorReport>& SceneTest::Reports() { return SceneTest_Reports(); }

std::vector<ErrorReport> SceneTest::TakeReports() {
    std::vector<ErrorReport> out;
    out.swap(Reports());
    return out;
}

ZQR_HANDLE SceneTest::Create(int32_t itemType, int32_t count) {
    ZQR_HANDLE h;
    EXPECT_EQ(zqCreateHandle(&h, count, itemType), 0);
    return h;
}

ZQR_HANDLE SceneTest::MakeScene(ZQR_HANDLE* object, ZQR_HANDLE* nodes, int32_t nodeCount) {
    ZQR_HANDLE scene = Create(ZQM_SCENE);
    ZQR_HANDLE obj = Create(ZQM_OBJECT);
    ZQR_HANDLE node = Create(ZQM_NODE, nodeCount);
    EXPECT_EQ(zqSetHandle(&obj, 0, ZQM_NODE, &node), 0);
    EXPECT_EQ(zqSetHandle(&scene, 0, ZQM_OBJECT, &obj), 0);
    if (object) *object = obj;
    if (nodes) *nodes = node;
    return scene;
}

ZQR_HANDLE HandleOf(void* object) { return ZQR_HANDLE{object, 0, 0}; }
