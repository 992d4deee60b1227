/*
 * Checks the error recorder and the library-wide settings next to it: the version text and the
 * angle unit. Reports go in through the recorder object and mostly come back out through the C
 * call, so both sides are shown to share one record that keeps just the latest report. That record
 * and the on/off switch outlive a single test, so the fixture starts the system anew each time and
 * switches recording back on before ending it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "error.h"
#include "library.h"
#include "interfaces.h"

using ZQR_CORE::Error;
using ZQR_CORE::IRef;
using ZQR2::Value;

namespace {

// An object that only knows its type id.
class TypedObject : public IRef {
public:
    explicit TypedObject(int32_t type) : type_(type) {}
    int32_t GetType() override { return type_; }
    void Initialize() override {}
    IRef* FindAncestor(int32_t) override { return nullptr; }
    IRef* GetOwner() override { return nullptr; }
    void SetOwner(IRef*, IRef**) override {}
    void Detach() override {}
    IRef* GetSelf() override { return this; }
    // The remaining methods are inert: the tests need an object whose type can be asked, nothing
    // more. Instances live on the stack, so nothing they are passed to may delete them.
    IRef* Clone() override { return nullptr; }

private:
    int32_t type_;
};

std::array<int64_t, 4> LastError() {
    // Starts from values no cleared record holds, so a zero in the result was written by the call.
    int32_t code = -1, type = -1, index = -1;
    uint32_t member = 0xdeadbeef;
    zqSysGetLastError(&code, &type, &index, &member);
    return {code, type, index, member};
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override {
        // The recorder is one shared instance, so a test that stopped while it was off would
        // otherwise silence the tests after it.
        Error::Instance().Enable(1);
        zqSysExitSystem();
    }
    Error& recorder = Error::Instance();
};

TEST_F(RecorderTest, VersionText) {
    EXPECT_STREQ(zqSysGetVersion(), "Zqr Ver 2.17.00/H00 Build:Jun 14 2011 17:34:46");
}

TEST_F(RecorderTest, AngleUnitKeepsRadiansAndDegreesOnly) {
    EXPECT_EQ(zqSysGetAngleUnit(), -1) << "as stored after a start";
    // Only 0 and 1 are kept; whatever else is tried, down to INT32_MIN, is stored as -1.
    const struct {
        int32_t given, stored;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}, {-7, -1}, {INT32_MIN, -1}};
    for (const auto& c : cases) {
        zqSysSetAngleUnit(c.given);
        EXPECT_EQ(zqSysGetAngleUnit(), c.stored) << c.given;
    }
    zqSysSetAngleUnit(1);
    // A second start without an end in between. The unit is set to 1 first, so the return to -1 is
    // visible.
    zqSysInitSystem();
    EXPECT_EQ(zqSysGetAngleUnit(), -1) << "a start resets the unit";
}

TEST_F(RecorderTest, ReportReturnsItsCodeAndKeepsOnlyTheLast) {
    EXPECT_EQ(recorder.Report(6, 0x3000, 3, 0x50001), 6);
    EXPECT_EQ(recorder.Report(12, 0x9000, 1, 0x9002), 12);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{12, 0x9000, 1, 0x9002}));

    int32_t code = 0;
    // Each output may be left out by passing null, even all four at once.
    zqSysGetLastError(&code, nullptr, nullptr, nullptr);
    EXPECT_EQ(code, 12);
    zqSysGetLastError(nullptr, nullptr, nullptr, nullptr);

    zqSysClearError();
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{0, 0, 0, 0}));
}

TEST_F(RecorderTest, SwitchedOffNothingIsStoredButTheCodeComesBack) {
    // Stored while recording is on, so the check further down can tell "left alone" from
    // "cleared".
    recorder.Report(8, 0x2000, 0, 0);
    recorder.Enable(0);
    EXPECT_EQ(recorder.Report(10, 0x3000, 2, 0x50008), 10);
    TypedObject camera(0x13000);
    EXPECT_EQ(recorder.ReportValue(10, 0x50008, 0, Value(&camera), 0), 10);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{8, 0x2000, 0, 0}));
    recorder.Enable(1);
    recorder.Report(10, 0x3000, 2, 0x50008);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x3000, 2, 0x50008}));
}

TEST_F(RecorderTest, ReportValueTakesTheTypeOfTheRefusedObject) {
    TypedObject texture(0x10000), camera(0x13000);
    // The fourth slot of the record carries the type of the object in the chosen component, and 0
    // when there is none. The sint32 case holds the same number as the camera's type, yet gives 0:
    // a plain number is not taken for an object.
    const struct {
        const char* name;
        Value value;
        int32_t component;
        int64_t fourth;
    } cases[] = {
        {"reference in component 0", Value(&texture, &camera), 0, 0x10000},
        {"reference in component 1", Value(&texture, &camera), 1, 0x13000},
        {"null reference", Value(&texture, nullptr), 1, 0},
        {"component outside the value", Value(&texture), 7, 0},
        {"sint32 value", Value(int32_t{0x13000}), 0, 0},
        {"string value", Value("abc"), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recorder.ReportValue(10, 0x50008, 0, c.value, c.component), 10) << c.name;
        EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x50008, 0, c.fourth})) << c.name;
    }
}

TEST_F(RecorderTest, LastErrorSurvivesTheEndAndAStartClearsIt) {
    recorder.Report(14, 0x1000, 0, 0x1001);
    zqSysExitSystem();
    // The record is still readable after the system has ended; it is the next start that clears
    // it.
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{14, 0x1000, 0, 0x1001}));
    EXPECT_EQ(recorder.CallbackCount(), 0u);
    // Also gives TearDown a running system to end.
    zqSysInitSystem();
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{0, 0, 0, 0}));
}

}  // namespace
