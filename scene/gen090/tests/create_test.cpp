// The schema's types, creation with numbering and defaults.
#include "schema.h"
#include "test_support.h"

namespace zqr090_test {
namespace {

using Zqr090Create = Library;

// Two elements per handle let the member reads below go to index 1, so a member that answers for
// the first element alone would show up here.
TEST_F(Zqr090Create, SchemaHasThirtyNineTypesEachReachable) {
    ASSERT_EQ(zqr090::TypeCount(), 39u);
    for (size_t i = 0; i < zqr090::TypeCount(); ++i) {
        const zqr090::TypeRow& row = zqr090::TypeAt(i);
        SCOPED_TRACE(row.itemType);
        ZQR090_HANDLE h = Make(row.itemType, 2);
        EXPECT_EQ(h.layout, row.layout);
        EXPECT_EQ(zqGetHandleDataCount(&h), 2);
        // Every member of every type answers through the generic get.
        for (int32_t m = 0; m < row.memberCount; ++m) {
            ZQR090_HANDLE links[4];
            char buffer[64];
            // The generic get is given no buffer size, so the destination has to suit the member:
            // link members write handles, with room for the four of an X4 channel, and the others
            // write plain values.
            void* out = row.members[m].valueType == zqr090::kLink ? static_cast<void*>(links) : buffer;
            const int r = zqGetValue(&h, 1, row.members[m].id, out);
            // Success, no data and 16 all count as an answer here; another code means the table
            // lists a member that the get does not handle.
            EXPECT_TRUE(r == 0 || r == ZQR090_ERR_NODATA || r == 16) << std::hex << row.members[m].id << " " << r;
        }
    }
    // Types without a usable row still give a handle that is not null, with layout 0. Reads on it
    // end with 12, and deletion tells the two apart: 0 for 0x160000, 12 for 0x8000.
    for (int32_t missing : {0x160000, 0x8000}) {
        ZQR090_HANDLE h = Make(missing, 2);
        EXPECT_EQ(h.layout, 0);
        EXPECT_EQ(zqIsNullHandle(&h), 0);
        int32_t value;
        EXPECT_EQ(zqGetValueSint32(&h, 0, missing + 1, &value), 12);
        EXPECT_EQ(zqDeleteModule(&h), missing == 0x160000 ? 0 : 12);
    }
}

TEST_F(Zqr090Create, DefaultsAreSetOnEveryElement) {
    struct Case {
        const char* name;
        int32_t type;
        uint32_t member;
        // Each case fills one of the two vectors: a non-empty one here selects the float read, and
        // its length is the number of components compared.
        std::vector<float> floats;  // or ints below
        std::vector<int32_t> ints;
    } cases[] = {
        {"node quaternion", 0x3000, 0x300C, {0, 0, 0, 1}, {}},
        {"node scale", 0x3000, 0x300D, {1, 1, 1}, {}},
        {"node init quaternion", 0x3000, 0x3011, {0, 0, 0, 1}, {}},
        {"node inherit flags", 0x3000, 0x3029, {}, {1}},
        {"material shading", 0x12000, 0x12005, {}, {2}},
        {"material diffuse", 0x12000, 0x12007, {1, 1, 1}, {}},
        {"camera aspect", 0x17000, 0x1700B, {1.3333334f}, {}},
        {"texture max crop", 0x13000, 0x1300E, {1}, {}},
        {"colour vector", 0x40000, 0x40002, {1, 1, 1, 1}, {}},
        {"shape key flags", 0x22000, 0x2200C, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQR090_HANDLE h = Make(c.type, 3);
        // All three elements are checked, since a default written to the first element alone would
        // pass otherwise.
        for (int32_t i = 0; i < 3; ++i) {
            float f[4] = {};
            int32_t n[4] = {};
            if (!c.floats.empty()) {
                ASSERT_EQ(zqGetFloatX(&h, i, c.member, f), 0);
                EXPECT_EQ(std::vector<float>(f, f + c.floats.size()), c.floats);
            } else {
                ASSERT_EQ(zqGetValue(&h, i, c.member, n), 0);
                EXPECT_EQ(std::vector<int32_t>(n, n + c.ints.size()), c.ints);
            }
        }
    }
    for (uint32_t flag = 0x3021; flag <= 0x3029; ++flag) {
        ZQR090_HANDLE node = Make(0x3000);
        EXPECT_EQ(zqGetBool(&node, 0, flag), 1) << std::hex << flag;
    }
}

TEST_F(Zqr090Create, IdsComeFromTheTypesCounter) {
    // The order matters: the first list uses up 0 to 2, so the second goes on at 3. The numbers
    // hold only while this type's counter starts the test at 0.
    ZQR090_HANDLE first = Make(0x6000, 3);
    ZQR090_HANDLE second = Make(0x6000, 2);
    int32_t ids[3];
    zqGetArrayValue(&first, 0, 0x6001, ids, 3);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 3), (std::vector<int32_t>{0, 1, 2}));
    zqGetArrayValue(&second, 0, 0x6001, ids, 2);
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 2), (std::vector<int32_t>{3, 4}));
    // Nodes: the first element takes the next ID, the others keep 0.
    Make(0x3000);
    // The single node before took 0, so this pair gets 1 and 0, not 1 and 2.
    ZQR090_HANDLE nodes = Make(0x3000, 2);
    EXPECT_EQ(zqGetSint32(&nodes, 0, 0x3001), 1);
    EXPECT_EQ(zqGetSint32(&nodes, 1, 0x3001), 0);
    // Vector lists number by position.
    ZQR090_HANDLE uvs = Make(0x37000, 3);
    EXPECT_EQ(zqGetSint32(&uvs, 2, 0x37001), 2);
}

TEST_F(Zqr090Create, CreationRecordsItsResult) {
    EXPECT_EQ(zqCreateHandle(nullptr, 4, 0x3000), 3);
    EXPECT_EQ(LastError(), (ErrorRecord{3, 4, 0x3000}));
    // Left uninitialised on purpose of the checks below: a count of 0 succeeds, and creation
    // itself has to make the handle null and still set its layout to 1.
    ZQR090_HANDLE h;
    EXPECT_EQ(zqCreateHandle(&h, 0, 0x12000), 0);
    EXPECT_EQ(zqIsNullHandle(&h), 1);
    EXPECT_EQ(h.layout, 1);
}

}  // namespace
}  // namespace zqr090_test
