// Getters resolved once per item type answer, read and report exactly as the
// C functions they stand for, refusals and angle conversion included.
#include <cstring>
#include <iterator>
#include <vector>

#include "bulk_access.h"
#include "test_support.h"

namespace {

class ResolvedGetterTest : public SceneTest {};

// Runs the plain C getter for a function code, with `v` as untyped storage the caller must size
// for the widest result. Any code not listed, ZQ_GET_HANDLE among them, goes to zqGetHandle.
int CallDirectly(int32_t function, ZQR_HANDLE* h, int32_t e, uint32_t m, void* v) {
    auto* f = static_cast<float*>(v);
    switch (function) {
    case ZQ_GET_SINT32: return zqGetValueSint32(h, e, m, static_cast<int32_t*>(v));
    case ZQ_GET_FLOAT: return zqGetValueFloat(h, e, m, f);
    // The C function takes one pointer per component. Pointing them at consecutive floats gives
    // the same layout as the resolved getter's single buffer, so the bytes can be compared.
    case ZQ_GET_FLOATX2: return zqGetValueFloatX2(h, e, m, &f[0], &f[1]);
    case ZQ_GET_FLOATX3: return zqGetValueFloatX3(h, e, m, &f[0], &f[1], &f[2]);
    case ZQ_GET_FLOATX4: return zqGetValueFloatX4(h, e, m, &f[0], &f[1], &f[2], &f[3]);
    default: return zqGetHandle(h, e, m, static_cast<ZQR_HANDLE*>(v));
    }
}

struct Case {
    const char* name;
    // Kept apart from `resolvedFor` so that a getter can be used on a handle it was not resolved
    // for. The rows "handle of another type" and "empty handle" do this.
    int32_t itemType;     // of the handle read (0: an empty handle)
    int32_t resolvedFor;  // item type the getter is resolved for
    uint32_t member;
    int32_t function;
    int32_t index;
};

TEST_F(ResolvedGetterTest, AnswerReadAndReportAsTheCFunctions) {
    // Expected codes are not listed here: whatever the direct call answers is the expectation.
    // Indices refer to the lists built below, so on the three corners 2 is the last valid index
    // while 3 and -1 fall outside.
    const Case cases[] = {
        {"index member", 0x5001, 0x5001, ZQM_VERTEX, ZQ_GET_SINT32, 2},
        {"index past the list", 0x5001, 0x5001, ZQM_VERTEX, ZQ_GET_SINT32, 3},
        {"negative index", 0x5001, 0x5001, ZQM_VERTEX, ZQ_GET_SINT32, -1},
        {"index member as a handle", 0x5001, 0x5001, ZQM_VERTEX, ZQ_GET_HANDLE, 1},
        {"link", 0x5001, 0x5001, ZQM_UVLAYER, ZQ_GET_HANDLE, 1},
        {"link as integer: its count", 0x5001, 0x5001, ZQM_UVLAYER, ZQ_GET_SINT32, 1},
        {"integer as floats: refused", 0x5001, 0x5001, ZQM_VERTEX, ZQ_GET_FLOATX3, 0},
        {"member the type lacks", 0x5001, 0x5001, ZQM_ID, ZQ_GET_SINT32, 0},
        {"handle of another type", 0x3000, 0x5001, ZQM_VERTEX, ZQ_GET_SINT32, 0},
        {"empty handle", 0, 0x5001, ZQM_VERTEX, ZQ_GET_SINT32, 0},
        {"three floats", 0x3000, 0x3000, ZQM_SCALE, ZQ_GET_FLOATX3, 0},
        {"single item ignores the index", 0x3000, 0x3000, ZQM_SCALE, ZQ_GET_FLOATX3, 5},
        {"angle, scene in degrees", 0x3000, 0x3000, ZQM_ROTATION, ZQ_GET_FLOATX3, 0},
        {"two floats", 0x200000, 0x200000, ZQM_VALUE, ZQ_GET_FLOATX2, 3},
        {"three floats on two: refused", 0x200000, 0x200000, ZQM_VALUE, ZQ_GET_FLOATX3, 3},
        {"four floats", 0x202000, 0x202000, ZQM_VALUE, ZQ_GET_FLOATX4, 2},
        {"float", 0x1000, 0x1000, ZQM_ENDFRAME, ZQ_GET_FLOAT, 0},
    };
    for (const Case& c : cases) {
        ZQR_HANDLE h;
        // The row with item type 0 takes the default branch of the switch, so this is the handle
        // it reads.
        zqInitHandle(&h, 0);
        ZQR_HANDLE child = Create(0x28000, 2);
        switch (c.itemType) {
        case 0x5001:
            h = Create(0x5001, 3);
            for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetValueSint32(&h, i, ZQM_VERTEX, 700 + i), 0);
            // Only corner 1 gets the two-element child, which is why both link rows read index 1.
            ASSERT_EQ(zqSetHandle(&h, 1, ZQM_UVLAYER, &child), 0);
            break;
        case 0x3000: {
            // The rotation must sit on a node inside a scene for the unit set below to apply to
            // it.
            ZQR_HANDLE scene = MakeScene(nullptr, &h);
            ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1), 0);
            ASSERT_EQ(zqSetValueFloatX3(&h, 0, ZQM_SCALE, 2, 3, 4), 0);
            ASSERT_EQ(zqSetValueFloatX3(&h, 0, ZQM_ROTATION, 90, 30, 45), 0);
            break;
        }
        case 0x200000:
            h = Create(0x200000, 4);
            // Every element differs, so reading the wrong one shows up: index 3 holds (1.5, -4).
            for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(zqSetValueFloatX2(&h, i, ZQM_VALUE, 0.5f * i, -1.0f - i), 0);
            break;
        case 0x202000:
            h = Create(0x202000, 4);
            // The last component carries the index, so element 2 reads as (1, 2, 3.5, 2).
            for (int32_t i = 0; i < 4; ++i) ASSERT_EQ(zqSetValueFloatX4(&h, i, ZQM_VALUE, 1, 2, 3.5f, i), 0);
            break;
        case 0x1000:
            h = Create(0x1000);
            ASSERT_EQ(zqSetValueFloat(&h, 0, ZQM_ENDFRAME, 120.5f), 0);
            break;
        default: break;
        }
        zqSysSetAngleUnit(0);  // radians wanted: angle members of a scene in degrees convert
        // Throws away reports left by the setup, so that the next TakeReports holds only those of
        // the direct call.
        TakeReports();
        unsigned char direct[64], resolved[64];
        // Both buffers start with the same filler and are compared over all 64 bytes. A resolved
        // getter that writes too far, or writes on a refusal where the direct call does not,
        // therefore fails.
        std::memset(direct, 0xAB, sizeof direct);
        std::memset(resolved, 0xAB, sizeof resolved);
        const int directCode = CallDirectly(c.function, &h, c.index, c.member, direct);
        // Has to be collected before the resolved call, or the two sets of reports would run
        // together.
        const std::vector<ErrorReport> directReports = TakeReports();
        ZQR_MEMBER_GETTER getter;
        // Resolving happens after the direct reports were taken, so anything it reported itself
        // would count against the comparison. For a member the type lacks, the one expected report
        // must come from the read alone.
        zqResolveMemberGetter(c.resolvedFor, c.member, c.function, &getter);
        EXPECT_EQ(zqGetResolvedMember(&getter, &h, c.index, resolved), directCode) << c.name;
        EXPECT_EQ(TakeReports(), directReports) << c.name;
        EXPECT_EQ(std::memcmp(resolved, direct, sizeof direct), 0) << c.name;
        zqSysSetAngleUnit(-1);
    }
}

TEST_F(ResolvedGetterTest, ListElementsReadTheirOwnValues) {
    ZQR_HANDLE uvs = Create(0x200000, 5);
    // Steps of 0.25 and 1 are exact in float, so plain equality is enough; element 4 holds (1,
    // -3).
    for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(zqSetValueFloatX2(&uvs, i, ZQM_VALUE, 0.25f * i, 1.0f - i), 0);
    ZQR_MEMBER_GETTER getter;
    zqResolveMemberGetter(0x200000, ZQM_VALUE, ZQ_GET_FLOATX2, &getter);
    ASSERT_NE(getter.row, nullptr);  // the direct path, not the fallback
    for (int32_t i = 0; i < 5; ++i) {
        float uv[2] = {};
        ASSERT_EQ(zqGetResolvedMember(&getter, &uvs, i, uv), 0);
        EXPECT_EQ(uv[0], 0.25f * i);
        EXPECT_EQ(uv[1], 1.0f - i);
    }
    EXPECT_TRUE(TakeReports().empty());
}

// The typed getters keep the row they read per item type and member: warm
// reads, reads of the same member on other item types and reads that fail
// after a warm one answer as the first read, and values as zqGetValue reads
// them where the getter reads the member's own row.
TEST_F(ResolvedGetterTest, TypedGettersAnswerAlikeColdAndWarm) {
    // These items live through all the passes, since a kept row is tested only if the same members
    // are read again.
    ZQR_HANDLE corners = Create(0x5001, 3), layers = Create(0x28000, 2);
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(zqSetValueSint32(&corners, i, ZQM_VERTEX, 700 + i), 0);
    ASSERT_EQ(zqSetHandle(&corners, 1, ZQM_UVLAYER, &layers), 0);
    ZQR_HANDLE uvs = Create(0x200000, 4), colours = Create(0x202000, 4), node;
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(zqSetValueFloatX2(&uvs, i, ZQM_VALUE, 0.5f * i, -1.0f - i), 0);
        ASSERT_EQ(zqSetValueFloatX4(&colours, i, ZQM_VALUE, 1, 2, 3.5f, i), 0);
    }
    ZQR_HANDLE scene = MakeScene(nullptr, &node);
    ASSERT_EQ(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1), 0);
    ASSERT_EQ(zqSetValueFloatX3(&node, 0, ZQM_ROTATION, 90, 30, 45), 0);
    ASSERT_EQ(zqSetValueFloatX3(&node, 0, ZQM_SCALE, 2, 3, 4), 0);
    ZQR_HANDLE empty;
    zqInitHandle(&empty, 0);
    struct Read {
        const char* name;
        ZQR_HANDLE* h;
        uint32_t member;
        int32_t function;  // zqGetterFunction; 0: zqGetFloatX
        int32_t index;
        // A value of -1 leaves the exact code open. Such a read must still give the same code on
        // every pass, and a report exactly when the code is not 0.
        int code;
        // False where the getter converts what the member holds, as with a link read as its count.
        // zqGetValue would give a different result there, so those rows skip the comparison with
        // it.
        bool ownRow = true;
    };
    // The order matters. ZQM_VERTEX is read successfully first and then with bad indices and on an
    // empty handle, while ZQM_VALUE is read on two-float and then four-float items. A row kept for
    // the wrong item type would give the wrong width.
    const Read reads[] = {
        {"index member", &corners, ZQM_VERTEX, ZQ_GET_SINT32, 2, 0},
        {"index past the list", &corners, ZQM_VERTEX, ZQ_GET_SINT32, 3, ZQR_ERR_HANDLE_COUNT},
        {"negative index", &corners, ZQM_VERTEX, ZQ_GET_SINT32, -1, ZQR_ERR_HANDLE_COUNT},
        {"index member as a handle", &corners, ZQM_VERTEX, ZQ_GET_HANDLE, 1, -1, false},
        {"link", &corners, ZQM_UVLAYER, ZQ_GET_HANDLE, 1, 0},
        {"link as integer: its count", &corners, ZQM_UVLAYER, ZQ_GET_SINT32, 1, 0, false},
        {"integer as floats", &corners, ZQM_VERTEX, ZQ_GET_FLOATX3, 0, ZQR_ERR_HANDLE_TYPE},
        {"member the type lacks", &corners, ZQM_ID, ZQ_GET_SINT32, 0, -1},
        {"empty handle", &empty, ZQM_VERTEX, ZQ_GET_SINT32, 0, -1},
        {"two floats", &uvs, ZQM_VALUE, 0, 3, 0},
        {"four floats, same member", &colours, ZQM_VALUE, 0, 2, 0},
        {"four floats past the list", &colours, ZQM_VALUE, ZQ_GET_FLOATX4, 4, ZQR_ERR_HANDLE_COUNT},
        {"angle converted", &node, ZQM_ROTATION, ZQ_GET_FLOATX3, 0, 0},
        {"not an angle", &node, ZQM_SCALE, ZQ_GET_FLOATX3, 0, 0},
    };
    zqSysSetAngleUnit(0);
    std::vector<std::vector<unsigned char>> first(std::size(reads));
    std::vector<int> firstCode(std::size(reads));
    // Pass 0 records the answers, and passes 1 and 2 must repeat them after all the other reads
    // have run in between.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t k = 0; k < std::size(reads); ++k) {
            const Read& r = reads[k];
            TakeReports();
            unsigned char typed[64], generic[64];
            std::memset(typed, 0xAB, sizeof typed);
            std::memset(generic, 0xAB, sizeof generic);
            // zqGetFloatX is given no width; the item decides it, two floats for `uvs` and four
            // for `colours`.
            const int code = r.function == 0 ? zqGetFloatX(r.h, r.index, r.member, reinterpret_cast<float*>(typed))
                                             : CallDirectly(r.function, r.h, r.index, r.member, typed);
            const std::vector<ErrorReport> reports = TakeReports();
            if (r.code >= 0) {
              EXPECT_EQ(code, r.code) << r.name;
            }
            EXPECT_EQ(reports.empty(), code == 0) << r.name << " pass " << pass;
            if (pass == 0) {
                first[k].assign(typed, typed + sizeof typed);
                firstCode[k] = code;
            }
            EXPECT_EQ(code, firstCode[k]) << r.name << " pass " << pass;
            // Comparing the whole buffer, filler included, also catches a warm read that writes
            // more or less than the first one did.
            EXPECT_EQ(std::memcmp(typed, first[k].data(), sizeof typed), 0) << r.name << " pass " << pass;
            if (code != 0 || !r.ownRow) continue;
            // The rotation row takes part too, so zqGetValue has to return the same converted
            // angles as the typed getter.
            ASSERT_EQ(zqGetValue(r.h, r.index, r.member, generic), 0) << r.name;
            // Only the bytes of the value itself are compared: 4 for an integer, 12 for three
            // floats, and for zqGetFloatX 8 on `uvs` or 16 on `colours`.
            const size_t bytes = r.function == ZQ_GET_HANDLE ? sizeof(ZQR_HANDLE)
                                 : r.function == ZQ_GET_SINT32 ? 4
                                 : r.function == ZQ_GET_FLOATX3 ? 12
                                 : r.h == &uvs ? 8 : 16;
            EXPECT_EQ(std::memcmp(typed, generic, bytes), 0) << r.name << " pass " << pass;
        }
    }
    // The table only shows that the getters agree with each other, which they would also do if
    // none converted. This fixes the actual number: 90 degrees must read as about 1.5707964.
    float rotation[3] = {};
    ASSERT_EQ(zqGetValueFloatX3(&node, 0, ZQM_ROTATION, &rotation[0], &rotation[1], &rotation[2]), 0);
    EXPECT_NEAR(rotation[0], 1.5707964f, 1e-6f);  // the scene's degrees, read in radians
    zqSysSetAngleUnit(-1);
}

}  // namespace
