// Setters resolved once per item type answer, store and report exactly as the
// C functions they stand for, refusals included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reader.h"
#include "support/fixture_scene.h"

namespace {

std::vector<std::string> g_reports;

int Record(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    g_reports.push_back(std::to_string(code) + " " + std::to_string(itemType) + " " + std::to_string(value) + " " +
                        std::to_string(member));
    return 0;
}

// The C function a setter stands for, called the way the reader called it.
int CallDirectly(int32_t function, ZQR_HANDLE* h, int32_t e, uint32_t m, void* v) {
    auto* i = static_cast<int32_t*>(v);
    auto* f = static_cast<float*>(v);
    switch (function) {
    case ZQ_SET_SINT32: return zqSetValueSint32(h, e, m, i[0]);
    case ZQ_SET_SINT32X: return zqSetValueSint32Array(h, e, m, i);
    case ZQ_SET_FLOAT: return zqSetValueFloat(h, e, m, f[0]);
    case ZQ_SET_FLOATX: return zqSetValueFloatArray(h, e, m, f);
    case ZQ_SET_FLOATX2: return zqSetValueFloatX2(h, e, m, f[0], f[1]);
    case ZQ_SET_FLOATX3: return zqSetValueFloatX3(h, e, m, f[0], f[1], f[2]);
    case ZQ_SET_FLOATX4: return zqSetValueFloatX4(h, e, m, f[0], f[1], f[2], f[3]);
    case ZQ_SET_BOOL: return zqSetValueBool(h, e, m, i[0]);
    case ZQ_SET_UINT32: return zqSetValueUint32(h, e, m, static_cast<uint32_t*>(v)[0]);
    case ZQ_SET_HANDLE: return zqSetHandle(h, e, m, static_cast<ZQR_HANDLE*>(v));
    default: return zqSetString(h, e, m, static_cast<const char*>(v));
    }
}

struct Case {
    const char* name;
    int32_t itemType;     // of the handle set (0: an empty handle)
    int32_t count;
    int32_t resolvedFor;  // item type the setter is resolved for
    uint32_t member;
    int32_t function;
    int32_t index;
};

// What the element holds afterwards, as the generic getter gives it.
std::string State(ZQR_HANDLE* h, int32_t index, uint32_t member) {
    if (!zqIsValidHandle(h)) return "empty";
    unsigned char value[256] = {};
    const int rc = zqGetValue(h, index < 0 ? 0 : index, member, value);
    if (zqGetMemberValueType(h, member) == ZQR_VALUE_LINK1) {
        ZQR_HANDLE linked;
        std::memcpy(&linked, value, sizeof linked);
        return std::to_string(rc) + " type " + std::to_string(zqGetHandleType(&linked));
    }
    return std::to_string(rc) + " " + std::string(reinterpret_cast<const char*>(value), sizeof value);
}

TEST(ReaderSetters, AnswerStoreAndReportAsTheCFunctions) {
    const Case cases[] = {
        {"index member", 0x5001, 3, 0x5001, ZQM_VERTEX, ZQ_SET_SINT32, 2},
        {"index member as array", 0x5001, 3, 0x5001, ZQM_NORMAL, ZQ_SET_SINT32X, 1},
        {"index past the list", 0x5001, 3, 0x5001, ZQM_VERTEX, ZQ_SET_SINT32, 3},
        {"negative index", 0x5001, 3, 0x5001, ZQM_VERTEX, ZQ_SET_SINT32, -1},
        {"link as integer: read-only", 0x5001, 3, 0x5001, ZQM_UVLAYER, ZQ_SET_SINT32, 0},
        {"integer as float: refused", 0x5001, 3, 0x5001, ZQM_VERTEX, ZQ_SET_FLOAT, 0},
        {"member the type lacks", 0x5001, 3, 0x5001, ZQM_ID, ZQ_SET_SINT32, 0},
        {"link", 0x5001, 3, 0x5001, ZQM_UVLAYER, ZQ_SET_HANDLE, 1},
        {"link on a value member", 0x5001, 3, 0x5001, ZQM_VERTEX, ZQ_SET_HANDLE, 1},
        {"handle of another type", 0x3000, 1, 0x5001, ZQM_VERTEX, ZQ_SET_SINT32, 0},
        {"empty handle", 0, 0, 0x5001, ZQM_VERTEX, ZQ_SET_SINT32, 0},
        {"three floats", 0x3000, 1, 0x3000, ZQM_SCALE, ZQ_SET_FLOATX3, 0},
        {"float array", 0x3000, 1, 0x3000, ZQM_TRANSLATION, ZQ_SET_FLOATX, 0},
        {"four floats", 0x3000, 1, 0x3000, ZQM_QUATERNION, ZQ_SET_FLOATX4, 0},
        {"four floats on three", 0x3000, 1, 0x3000, ZQM_SCALE, ZQ_SET_FLOATX4, 0},
        {"single item ignores the index", 0x3000, 1, 0x3000, ZQM_ROTATIONTYPE, ZQ_SET_SINT32X, 5},
        {"bool", 0x3000, 1, 0x3000, ZQM_ROTATIONRESET, ZQ_SET_BOOL, 0},
        {"bool of a triple", 0x3000, 1, 0x3000, ZQM_PARENTINHERITTY, ZQ_SET_BOOL, 0},
        {"bool on an integer", 0x3000, 1, 0x3000, ZQM_ROTATIONTYPE, ZQ_SET_BOOL, 0},
        {"world value: no setter", 0x3000, 1, 0x3000, ZQM_WORLDSCALE, ZQ_SET_FLOATX3, 0},
        {"string", 0x3000, 1, 0x3000, ZQM_NAME, ZQ_SET_VALUE, 0},
        {"two floats", 0x200000, 4, 0x200000, ZQM_VALUE, ZQ_SET_FLOATX2, 3},
        {"three floats on two", 0x200000, 4, 0x200000, ZQM_VALUE, ZQ_SET_FLOATX3, 3},
        {"four floats of a list", 0x202000, 4, 0x202000, ZQM_VALUE, ZQ_SET_FLOATX4, 2},
        {"list ID", 0x201000, 2, 0x201000, ZQM_ID, ZQ_SET_SINT32, 1},
        {"float", 0x1000, 1, 0x1000, ZQM_ENDFRAME, ZQ_SET_FLOAT, 0},
        {"unsigned on a signed member", 0x1000, 1, 0x1000, ZQM_ENDFRAME, ZQ_SET_UINT32, 0},
    };
    for (const Case& c : cases) {
        ResetSceneLibrary();
        zqSysSetErrorCallback(Record);
        ZQR_HANDLE a, b, childA, childB;
        zqInitHandle(&a, 0);
        zqInitHandle(&b, 0);
        if (c.itemType) {
            ASSERT_EQ(zqCreateHandle(&a, c.count, c.itemType), 0) << c.name;
            ASSERT_EQ(zqCreateHandle(&b, c.count, c.itemType), 0) << c.name;
        }
        ASSERT_EQ(zqCreateHandle(&childA, 2, 0x28000), 0);
        ASSERT_EQ(zqCreateHandle(&childB, 2, 0x28000), 0);
        float floats[4] = {1.5f, -2.25f, 3.0f, 0.125f};
        int32_t ints[4] = {709, 5, 6, 7};
        char text[] = "band0";
        auto value = [&](ZQR_HANDLE* child) -> void* {
            switch (c.function) {
            case ZQ_SET_VALUE: return text;
            case ZQ_SET_HANDLE: return child;
            case ZQ_SET_FLOAT: case ZQ_SET_FLOATX: case ZQ_SET_FLOATX2: case ZQ_SET_FLOATX3: case ZQ_SET_FLOATX4:
                return floats;
            default: return ints;
            }
        };
        g_reports.clear();
        const int direct = CallDirectly(c.function, &a, c.index, c.member, value(&childA));
        const std::vector<std::string> directReports = g_reports;
        g_reports.clear();
        ZQR_MEMBER_SETTER setter;
        zqResolveMemberSetter(c.resolvedFor, c.member, c.function, &setter);
        const int resolved = zqSetResolvedMember(&setter, &b, c.index, value(&childB));
        EXPECT_EQ(resolved, direct) << c.name;
        EXPECT_EQ(g_reports, directReports) << c.name;
        const auto directState = State(&a, c.index, c.member);
        EXPECT_EQ(State(&b, c.index, c.member), directState) << c.name;
        // The reader's own entry resolves for the handle's type (and so does
        // not ask it again when setting).
        // A library of its own, with a handle of the case's type and a child.
        auto fresh = [&](ZQR_HANDLE* h, ZQR_HANDLE* child) {
            ResetSceneLibrary();
            zqSysSetErrorCallback(Record);
            zqInitHandle(h, 0);
            if (c.itemType) {
                ASSERT_EQ(zqCreateHandle(h, c.count, c.itemType), 0) << c.name;
            }
            ASSERT_EQ(zqCreateHandle(child, 2, 0x28000), 0);
            g_reports.clear();
        };
        ZQR_HANDLE r, childR;
        fresh(&r, &childR);
        EXPECT_EQ(zqFileSet(&r, c.index, c.member, c.function, value(&childR)), direct) << c.name;
        EXPECT_EQ(g_reports, directReports) << c.name;
        EXPECT_EQ(State(&r, c.index, c.member), directState) << c.name;
        // Several sets on one element: the element is found once and each
        // set goes to it (the reader's blocks), for a handle of the
        // setter's own type.
        if (c.itemType == c.resolvedFor || c.itemType == 0) {
            ZQR_HANDLE s, childS;
            fresh(&s, &childS);
            ZQR_MEMBER_SETTER own;
            zqResolveMemberSetter(c.resolvedFor, c.member, c.function, &own);
            void* element = zqResolvedSetElement(&own, &s, c.index);
            if (!own.row || !c.itemType || c.index < 0) {
                EXPECT_EQ(element, nullptr) << c.name;
            }
            EXPECT_EQ(zqSetResolvedMemberOn(&own, element, &s, c.index, value(&childS)), direct) << c.name;
            EXPECT_EQ(g_reports, directReports) << c.name;
            EXPECT_EQ(State(&s, c.index, c.member), directState) << c.name;
        }
    }
    ResetSceneLibrary();  // drops the callback
}

}  // namespace
