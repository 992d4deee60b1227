/*
 * Creates objects by numeric type ID and checks what the resulting handle holds. IDs fall into
 * three storage forms, told apart by the element count and by which list lookup accepts the
 * object. Further tests cover counts that do not fit the form, IDs that creation refuses, and the
 * values a new element starts with. Both loose handles and raw system pointers are used on the
 * same objects.
 */
#include <vector>

#include "capi_support.h"
#include "system.h"

using namespace gen2_test;
using namespace ZQR_CORE;

namespace {

using CreateTest = LibraryPeriod;

// Every id creation accepts, with what the handle then holds.
TEST_F(CreateTest, EveryTypeId) {
    // Asked for three elements, these types still give one, and the system finds no base list for
    // them.
    const int32_t single[] = {0x1000,  0x4000,  0x4010,  0x4020,  0x4030,  0x4040,  0x11000, 0x12000, 0x13000,
                              0x15000, 0x18000, 0x21000, 0x23000, 0x24000, 0x25000, 0x26000, 0x29000, 0x29100,
                              0x31000, 0x31100, 0x32000, 0x32100, 0x35000, 0x60000, 0x61000};
    const int32_t linked[] = {0x2000,  0x3000,  0x4003,  0x8000,  0x9000,  0x9013,  0x9015,   0x10000,
                              0x16000, 0x19000, 0x20000, 0x22000, 0x27000, 0x28000, 0x28010,  0x30000,
                              0x30100, 0x33000, 0x34000, 0x35010, 0x35020, 0x107000, 0x500000, 0x500001};
    const int32_t packed[] = {0x5000,   0x5001,   0x7000,   0x16100,  0x35011,  0x35021,  0x35022,  0x100000,
                              0x101000, 0x101200, 0x101300, 0x101400, 0x101500, 0x101600, 0x101700, 0x101800,
                              0x102000, 0x103000, 0x104000, 0x105000, 0x106000, 0x200000, 0x201000, 0x202000};
    int32_t made = 0;
    for (int32_t type : single) {
        ZQR_HANDLE h = Make(type, 3);
        EXPECT_EQ(zqGetHandleType(&h), type);
        EXPECT_EQ(zqGetHandleDataCount(&h), 1) << std::hex << type;
        EXPECT_EQ(zqSysGetSystem()->BaseListOf(static_cast<IRef*>(h.object)), nullptr);
        ++made;
    }
    for (int32_t type : linked) {
        ZQR_HANDLE h = Make(type, 3);
        EXPECT_EQ(zqGetHandleType(&h), type);
        EXPECT_EQ(zqGetHandleDataCount(&h), 3) << std::hex << type;
        EXPECT_NE(zqSysGetSystem()->StdListOf(static_cast<IRef*>(h.object)), nullptr);
        ++made;
    }
    for (int32_t type : packed) {
        ZQR_HANDLE h = Make(type, 3);
        EXPECT_EQ(zqGetHandleType(&h), type);
        EXPECT_EQ(zqGetHandleDataCount(&h), 3) << std::hex << type;
        EXPECT_EQ(zqSysGetSystem()->IsFastListType(static_cast<IRef*>(h.object)), 1);
        ++made;
    }
    // The handle reports a different type from the one asked for: 0x4001 comes back as 0x201000, a
    // packed type.
    const struct {
        int32_t asked, type, count;
    } aliases[] = {{0x4001, 0x201000, 3}, {0x4002, 0x201000, 3}, {0x15010, 0x202000, 2}};
    for (const auto& a : aliases) {
        ZQR_HANDLE h = Make(a.asked, a.count);
        EXPECT_EQ(zqGetHandleType(&h), a.type);
        EXPECT_EQ(zqGetHandleDataCount(&h), a.count);
        ++made;
    }
    // 25 single, 24 linked, 24 packed and 3 aliases make 76, so dropping a table row fails here.
    EXPECT_EQ(made, 76);
}

// A count of 0 gives null for a linked type but a real, empty list for a packed one, which still
// has to be released.
TEST_F(CreateTest, CountsAndUnknownIds) {
    ISystem* system = zqSysGetSystem();
    EXPECT_EQ(system->Create(0x2000, 0), nullptr);
    IRef* keys = system->Create(0x100000, 0);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(system->Count(keys), 0);
    system->Release(keys);
    // A scene ignores the 5 and holds one element.
    IRef* scene = system->Create(0x1000, 5);
    EXPECT_EQ(system->Count(scene), 1);
    system->Release(scene);
    for (int32_t unknown : {0x50011, 0x5002, 0x14000, 0x0, -1}) EXPECT_EQ(system->Create(unknown, 1), nullptr);
}

TEST_F(CreateTest, NewElementsAreNumberedAndScenesSigned) {
    // The first call uses up material IDs 0 and 1, so b gets 2, while the camera starts at 0 on
    // its own counter.
    ZQR_HANDLE a = Make(ZQM_MATERIAL, 2), b = Make(ZQM_MATERIAL, 1), cam = Make(ZQM_CAMERA), weights = Make(ZQM_ENVWEIGHT);
    int32_t id = -1;
    zqGetValueSint32(&b, 0, ZQM_ID, &id);
    EXPECT_EQ(id, 2);
    zqGetValueSint32(&cam, 0, ZQM_ID, &id);
    EXPECT_EQ(id, 0);
    ZQR_HANDLE scene = Make(ZQM_SCENE);
    char version[64];
    ASSERT_EQ(zqGetString(&scene, 0, ZQM_ZQRVERSION, version), 0);
    EXPECT_STREQ(version, zqSysGetVersion());
    EXPECT_EQ(zqSetString(&scene, 0, ZQM_ZQRVERSION, "x"), ZQR_ERR_MEMBER_READONLY);
    (void)a;
    (void)weights;

    ZQR_HANDLE keys = Make(ZQM_TUIDKEY, 2);
    int32_t interpolation = 0;
    // Reads the second key, so the default must reach beyond the first element.
    ASSERT_EQ(zqGetValueSint32(&keys, 1, ZQM_TYPE, &interpolation), 0);
    EXPECT_EQ(interpolation, 257);
}

}  // namespace
