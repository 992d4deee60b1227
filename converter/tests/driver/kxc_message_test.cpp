/*
 * Checks how the converter reports to its host: log text, warnings, errors, the last error code,
 * the creator text and the version line. Each test calls the reporting functions directly and
 * compares what the callbacks recorded in Rec() with the exact text expected. Log text is buffered
 * until a line end arrives, and the last error code and the selected target also outlive a call,
 * so the tests clear or reset such state where one step could affect the next.
 */
#include <string>
#include <vector>

#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"

namespace {

class KxcMessages : public ConverterTest {};

TEST_F(KxcMessages, LogCallbackReceivesWholeLinesOnly) {
    struct Case {
        std::vector<const char*> calls;
        std::vector<std::string> received;
        const char* pendingCompletion;  // logged last to show what was left waiting
    };
    // A call delivers everything up to its last line end in one piece and holds back the rest.
    // After "a", the call "b\nc" delivers "ab\n" and keeps "c" until the final "\n". Two line ends
    // in one call arrive together, and an empty text delivers nothing.
    const Case cases[] = {
        {{"a", "b\nc", "\n"}, {"ab\n", "c\n"}, nullptr},
        {{"x\ny\nz"}, {"x\ny\n"}, "\n"},  // z waits, then completes alone
        {{"no line end"}, {}, nullptr},
        {{"", "\n\n"}, {"\n\n"}, nullptr},
    };
    for (const Case& c : cases) {
        Rec().log.clear();
        // The case without a line end leaves text waiting, which would otherwise be put in front
        // of the next case's first line.
        zqcDiscardPendingLog();
        for (const char* text : c.calls) kxcPrintLog("%s", text);
        EXPECT_EQ(Rec().log, c.received) << c.calls.front();
        if (c.pendingCompletion) {
            kxcPrintLog("%s", c.pendingCompletion);
            EXPECT_EQ(Rec().log.back(), "z\n");
        }
    }
}

// A 6000-character name must come through whole in both the log and the error text, which a
// fixed-size message buffer of ordinary length would cut.
TEST_F(KxcMessages, LongMessagesAreNotCut) {
    const std::string name(6000, 'n');
    kxcPrintLog("Output : %s\n", name.c_str());
    kxcError(202, "File Open Error : %s", name.c_str());
    ASSERT_EQ(Rec().log.size(), 1u);
    EXPECT_EQ(Rec().log[0], "Output : " + name + "\n");
    EXPECT_EQ(Rec().errors.at(0).text, "File Open Error : " + name);
}

// With no callbacks set, the messages vanish but the error code is still stored, so a host can
// poll kxcGetLastError instead. The code stays until kxcResetError sets it back to 0.
TEST_F(KxcMessages, ErrorCodeIsKeptWithoutCallbackUntilReset) {
    kxcSetErrorCallback(nullptr);
    kxcSetWarningCallback(nullptr);
    kxcSetPrintLogCallback(nullptr);
    kxcError(300, "dropped %d", 1);
    kxcWarning("dropped");
    kxcPrintLog("dropped\n");
    EXPECT_EQ(kxcGetLastError(), 300);
    EXPECT_TRUE(Rec().errors.empty());
    EXPECT_TRUE(Rec().warnings.empty());
    EXPECT_TRUE(Rec().log.empty());
    kxcResetError();
    EXPECT_EQ(kxcGetLastError(), 0);
}

TEST_F(KxcMessages, SceneErrorsBecomeMessagesWithTheAttemptedOperation) {
    EXPECT_EQ(zqcCheckSceneError(ZQR_SUCCESS, "get scene name"), 1);
    EXPECT_TRUE(Rec().errors.empty());

    // Missing data returns 0 like a failure but is reported as a warning, so no error is recorded.
    EXPECT_EQ(zqcCheckSceneError(ZQR_ERR_NODATA, "get tool name"), 0);
    EXPECT_EQ(Rec().warnings, std::vector<std::string>{"no data : get tool name"});
    EXPECT_TRUE(Rec().errors.empty());

    // Every other failure is reported under code 100 as the reason followed by the formatted
    // operation: result 3 gives "null handle. : get node child. node name : arm". Results without
    // a text of their own, including negative ones, read "other."
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {1, "out of memory."}, {3, "null handle."},     {5, "handle type."},    {9, "set handle null pointing."},
        {12, "member type."},  {13, "other."},          {14, "notfound target."}, {15, "missmatch member."},
        {17, "null string."},  {18, "other."},          {19, "other."},         {-4, "other."},
    };
    for (const auto& c : cases) {
        Rec().errors.clear();
        EXPECT_EQ(zqcCheckSceneError(c.result, "get node child. node name : %s", "arm"), 0);
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{100, std::string(c.text) + " : get node child. node name : arm"}}))
            << c.result;
    }
    EXPECT_EQ(kxcGetLastError(), 100);
}

TEST_F(KxcMessages, ConvertFlagMapsTheFirstMatchOrReports9999) {
    // Key 1 appears twice to show that the earlier entry wins, giving 20 and not 30. Key 7 is
    // absent, so it returns 0 and reports an error.
    const KXCFlagPair table[] = {{0, 10}, {1, 20}, {1, 30}};
    EXPECT_EQ(kxcConvertFlag(1, table, 3), 20);
    EXPECT_TRUE(Rec().errors.empty());
    EXPECT_EQ(kxcConvertFlag(7, table, 3), 0);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{9999, "FATAL ERROR(kxcConvertFlag)"}}));
}

TEST_F(KxcMessages, CreatorTextIsStoredUnderBothSetterNames) {
    EXPECT_STREQ(kxcGetCreatorText(), "");
    kxcSetCreatorText("Vivu2012ToKxDxg2 1.2");
    EXPECT_STREQ(kxcGetCreatorText(), "Vivu2012ToKxDxg2 1.2");
    kxcSetExporterName("Maya Exporter 3");
    EXPECT_STREQ(kxcGetCreatorText(), "Maya Exporter 3");
    // A null text clears the stored one, and the getter then returns an empty string rather than
    // null.
    kxcSetCreatorText(nullptr);
    EXPECT_STREQ(kxcGetCreatorText(), "");
    const std::string version = kxcGetVersion();
    EXPECT_NE(version.find("Version"), std::string::npos);
    EXPECT_EQ(version.find('\n'), std::string::npos) << "one line";
}

// The converter's version text names the target of the row in force; a
// conversion logs it and writes it into the C source header.
TEST_F(KxcMessages, VersionTextNamesTheSelectedTarget) {
    const struct {
        ZQCTargetId row;
        const char* head;
    } cases[] = {
        {ZQC_TARGET_DXG20, "KX Converter for DirectX Generation2.0 Version 1.31.00 Build: "},
        {ZQC_TARGET_PSP, "KX Converter for PSP Version 1.31.00 Build: "},
        {ZQC_TARGET_X360, "KX Converter for Xbox360 Version 1.31.00 Build: "},
    };
    for (const auto& c : cases) {
        zqcSelectTarget(c.row);
        const std::string version = kxcGetVersion();
        EXPECT_EQ(version.rfind(c.head, 0), 0u) << version;
        // Only the length of the build stamp is compared, since the converter may be compiled at
        // another time than this test. __DATE__ and __TIME__ have fixed widths, so the stamp is
        // always 11 + 1 + 8 = 20 characters.
        EXPECT_EQ(version.size(), std::string(c.head).size() + std::string(__DATE__ " " __TIME__).size()) << version;
        EXPECT_EQ(version, zqcVersionText(zqcTargetRow(c.row)));
    }
    // A null row drops the selection, so the version text falls back to the default target instead
    // of the last one chosen in the loop.
    zqcSelectTargetRow(nullptr);
    EXPECT_EQ(std::string(kxcGetVersion()).rfind("KX Converter for DirectX Generation2.0 ", 0), 0u)
        << "the converter's own default";
}

}  // namespace
