/*
 * Checks the library-wide calls: version and name lookups, error callbacks, the last error, the ID
 * counters and the angle unit. The SceneSystem tests call init and exit by hand, because what
 * survives each of them is what most of them check. The ID and angle tests use the SceneTest
 * fixture instead. Two callbacks count their calls in g_calls, which a test resets before it
 * registers them.
 */
#include <cstring>

#include "test_support.h"

namespace {

TEST(SceneSystem, VersionAndNames) {
    EXPECT_STREQ(zqSysGetVersion(), "Zqr Ver 1.03.03/H02 Build:Dec  1 2008 17:27:47");
    EXPECT_EQ(zqSysGetVersionNo(), 1000000);
    // Codes without a name of their own, such as 20 and -1, share the unknown name.
    const struct {
        int32_t code;
        const char* name;
    } errors[] = {{0, "ZQR_SUCCESS"},
                  {10, "ZQR_ERR_SET_HANDLE_TYPE"},
                  {15, "ZQR_ERR_MISSMATCH_MEMBER"},
                  {19, "ZQR_ERR_BUFFER_NULL"},
                  {0x1000000, "ZQR_ERR_NODATA"},
                  {20, "ZQR_ERR_UNKNOWN"},
                  {-1, "ZQR_ERR_UNKNOWN"}};
    for (const auto& e : errors) EXPECT_STREQ(zqGetErrorName(e.code), e.name) << e.code;
    // Several member names can share one value, and the lookup then joins them with " or ". A
    // value that matches none, such as 0x50050, gives ZQM_UNKNOWN.
    const struct {
        uint32_t member;
        const char* name;
    } members[] = {{0x8000, "ZQM_ENVWEIGHT or ZQM_WEIGHT"},
                   {0, "ZQM_NULL or ZQM_UNKNOWN"},
                   {0x50050, "ZQM_UNKNOWN"},
                   {0x200000, "ZQM_IDXF2D or ZQM_VECTOR2 or ZQM_UV"},
                   {0x1012, "ZQM_ANGLEUNIT"},
                   {0x800038, "ZQM_FARTYPE"}};
    for (const auto& m : members) EXPECT_STREQ(zqGetMemberName(m.member), m.name) << std::hex << m.member;
}

// Calls seen by First and Second. They are global because the callbacks are plain function
// pointers and cannot carry state.
int g_calls[2];
int First(int32_t, int32_t, int32_t, uint32_t) { return ++g_calls[0]; }
// Works only when First is registered ahead of it: at report n, g_calls[0] is already n while
// g_calls[1] is still n - 1.
int Second(int32_t, int32_t, int32_t, uint32_t) {
    EXPECT_EQ(g_calls[0], g_calls[1] + 1) << "callbacks run in registration order";
    return ++g_calls[1];
}

TEST(SceneSystem, CallbacksOncePerReportInOrderAndGoneAfterExit) {
    zqSysInitSystem();
    g_calls[0] = g_calls[1] = 0;
    ASSERT_EQ(zqSysSetErrorCallback(&First), 0);
    ASSERT_EQ(zqSysSetErrorCallback(&Second), 0);
    ASSERT_EQ(zqSysSetErrorCallback(&First), 0);  // already there: no second entry
    ZQR_HANDLE h;
    // A count of 0 is refused, which raises exactly one report.
    zqCreateHandle(&h, 0, ZQM_NODE);
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(g_calls[1], 1);

    zqSysInitSystem();  // a new period keeps the callbacks
    zqCreateHandle(&h, 0, ZQM_NODE);
    EXPECT_EQ(g_calls[0], 2);

    zqSysExitSystem();
    zqSysInitSystem();
    zqCreateHandle(&h, 0, ZQM_NODE);
    EXPECT_EQ(g_calls[0], 2) << "exit forgets every callback";
    zqSysExitSystem();
}

TEST(SceneSystem, LastErrorIsKeptUntilCleared) {
    zqSysInitSystem();
    ZQR_HANDLE h;
    zqCreateHandle(&h, 2, 0x123);
    int32_t code = -1, type = -1, value = -1;
    uint32_t member = 99;
    zqSysGetLastError(&code, &type, &value, &member);
    // The refused call leaves the requested item type in type and the requested count in value.
    EXPECT_EQ(code, 12);
    EXPECT_EQ(type, 0x123);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(member, 0u);
    // Null is accepted for all four outputs.
    zqSysGetLastError(nullptr, nullptr, nullptr, nullptr);
    zqSysClearError();
    zqSysGetLastError(&code, &type, &value, &member);
    // The OR is 0 only if all three values are 0.
    EXPECT_EQ(code | type | value, 0);
    EXPECT_EQ(member, 0u);
    zqSysExitSystem();
}

TEST(SceneSystem, SecondInitWithoutExitReleasesThePeriodButKeepsCallbacks) {
    zqSysInitSystem();
    g_calls[0] = 0;
    zqSysSetErrorCallback(&First);
    ZQR_HANDLE scene;
    for (int i = 0; i < 100; ++i) zqCreateHandle(&scene, 1, ZQM_SCENE);
    // The callback array alone accounts for 1, so only a larger count shows that the scenes are
    // tracked.
    ASSERT_GT(zqMemCount(nullptr), 1u) << "the scenes hold tracked memory";
    zqSysInitSystem();
    EXPECT_EQ(zqMemCount(nullptr), 1u) << "only the callback array is left";
    zqCreateHandle(&scene, 0, ZQM_SCENE);
    EXPECT_EQ(g_calls[0], 1);
    zqSysExitSystem();
    // Exit, unlike a second init, frees the callback array too.
    EXPECT_EQ(zqMemCount(nullptr), 0u);
}

class IdCounterTest : public SceneTest {};

// Takes the handle by value, so the result of Create can be passed straight in although the
// library wants a pointer.
int32_t IdOf(ZQR_HANDLE h) {
    int32_t id = -1;
    EXPECT_EQ(zqGetValueSint32(&h, 0, ZQM_ID, &id), 0);
    return id;
}

TEST_F(IdCounterTest, ListsDrawConsecutiveIdsAndCountersRestart) {
    ZQR_HANDLE nodes = Create(ZQM_NODE, 3);
    ZQR_HANDLE n0 = nodes;
    EXPECT_EQ(IdOf(n0), 0);
    zqSysSetNextID(ZQM_NODE, 100);
    ZQR_HANDLE more = Create(ZQM_NODE, 3);
    // The other nodes of a list are reached through the tree links only, so
    // check the counter through the next list.
    EXPECT_EQ(IdOf(more), 100);
    // The list of three drew 100, 101 and 102.
    EXPECT_EQ(IdOf(Create(ZQM_NODE)), 103);
    zqSysSetNextID(0x201000, 5);  // not a counter key: nothing changes
    EXPECT_EQ(IdOf(Create(ZQM_NODE)), 104);
    zqSysResetIDs();
    EXPECT_EQ(IdOf(Create(ZQM_NODE)), 0);
    EXPECT_EQ(IdOf(Create(ZQM_OBJECT)), 0);
    zqSysSetNextID(ZQM_OBJECT, 7);
    zqSysInitSystem();
    // Init restarts the counters as well, so the 7 set above is gone.
    EXPECT_EQ(IdOf(Create(ZQM_OBJECT)), 0);
}

TEST_F(IdCounterTest, AngleUnitAcceptsOnlyRadiansOrDegrees) {
    ZQR_HANDLE scene, object, node;
    scene = MakeScene(&object, &node);
    // Unit 1 marks the scene's angles as degrees, so the 90 stored on the node is a right angle.
    // It reads as 90 while the system unit is -1 and as 1.5707964 under unit 0, radians.
    zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1);
    zqSetValueFloatX3(&node, 0, ZQM_ROTATION, 90, 0, 0);
    float x = 0;
    for (int32_t unit : {2, -5}) {
        zqSysSetAngleUnit(unit);
        zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &x, nullptr, nullptr);
        EXPECT_EQ(x, 90.0f) << unit << " is stored as -1 (as stored)";
    }
    zqSysSetAngleUnit(0);
    zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &x, nullptr, nullptr);
    EXPECT_EQ(x, 1.5707964f);
}

}  // namespace
