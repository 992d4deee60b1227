// Every converter library loaded as the front end loads it: the exports, the
// texts and numbers a host reads, and the progress count.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host_support.h"

using namespace hosttest;

namespace {

// One library and what is expected of it. library has neither folder nor suffix, because
// LibraryPath adds both; targetText is spliced into three version texts, so its case and blanks
// count as much as its letters.
struct TargetRow {
    const char* library;
    const char* targetText;
    const char* optionType;
    int fieldCount;
};

// Field counts of the libraries' own descriptors: the earlier option build's
// lists, eleven fewer than the current build's (twelve fields added since,
// xsiForPeltaExport dropped since).
const TargetRow kTargets[] = {
    {"ZqrToKxPSP", "PSP", "PSPConvertOptions", 311},
    {"ZqrToKxPS2", "PlayStation2", "PS2ConvertOptions", 316},
    {"ZqrToKxGC", "GAMECUBE", "GCConvertOptions", 306},
    {"ZqrToKxXB", "DirectX Generation1.1", "XboxConvertOptions", 312},
    {"ZqrToKxQV", "Torveline", "TorvelinConvertOptions", 325},
    {"ZqrToKxX360", "Xbox360", "Xbox360ConvertOptions", 324},
    {"ZqrToKxPS3", "PLAYSTATION3", "PS3ConvertOptions", 324},
    {"ZqrToKxDXG20", "DirectX Generation2.0", "DirectXG20ConvertOptions", 324},
};

// Looked up by name in every library of kTargets. The static_assert in the test ties the length to
// its three groups, so a changed list needs a changed sum there.
const char* const kExports[] = {
    "ZqrToKxOutput", "ZqrToKxPreview", "ZqrToKxPreviewCheck", "ZqrToKxIsPreview", "ZqrToKxPreviewExit",
    "ZqrToKxSetPreviewDllPath", "ZqrToKxGetPreviewDllPath", "ZqrToKxSetPreviewDllName", "ZqrToKxGetPreviewDllName",
    "ZqrToKxGetProgressMaxCount", "ZqrToKxSetProgressCallback", "ZqrToKxGetDLLVersion", "ZqrToKxGetDLLVersionNo",
    "ZqrToKxGetVersionList", "dllGetConvertOptions",
    "kxcSetErrorCallback", "kxcError", "kxcGetLastError", "kxcResetError", "kxcSetWarningCallback", "kxcWarning",
    "kxcSetPrintLogCallback", "kxcPrintLog", "kxcSetExporterName", "kxcSetOutputFileCallback",
    "kxcSetOverwriteCallback", "kxcSetFilesReadyCallback", "kxcKeepInputFile",
    "kxrAllResCreate", "kxrWriteFileHeader", "kxrGetVersion", "kxrGetVersionNo", "kxrCopyOptionsEx",
    "kxrCopyKxrOptions", "kxrInitKxrOptions", "kxrInitKxrOptionsByName", "kxrFreeKxrOptions",
    "kxrAddEntryKxrOptions", "kxrDeleteEntryKxrOptions", "kxrReadFile", "kxrWriteFile", "kxrReadFileOptions",
    "kxrWriteFileOptions", "kxrInitPS2ConvertOptions", "kxrInitGCConvertOptions", "kxrInitXboxConvertOptions",
    "kxrInitPCConvertOptions", "kxrInitQVConvertOptions", "kxrInitPSPConvertOptions", "kxrInitMQ12ConvertOptions",
    "kxrInitDXG20ConvertOptions", "kxrInitPS3ConvertOptions", "kxrInitX360ConvertOptions",
    "kxrInitGLES11ConvertOptions", "kxrInitZQRExportOptions", "kxrInitPS2TexConvertOptions",
    "kxrInitPS2PalConvertOptions", "kxrInitGCTexConvertOptions", "kxrInitGCPalConvertOptions",
    "kxrInitXboxTexConvertOptions", "kxrInitPCTexConvertOptions", "kxrInitQVTexConvertOptions",
    "kxrInitDXG20TexConvertOptions", "kxrInitQLTexConvertOptions", "kxrInitQLPalConvertOptions",
    "kxrInitPS3TexConvertOptions", "kxrInitX360TexConvertOptions", "kxrInitGLES11TexConvertOptions",
};

// Ends in a build stamp like "Apr 23 2009 16:05:47" (pattern letters: A
// upper, a lower, d digit, s blank or digit).
bool Stamped(const std::string& text) {
    // 20 characters, compared with the last 20 of the text. The s lets a day below ten pass with a
    // blank in front, as in "Apr  3 2009 16:05:47".
    const std::string pattern = "Aaa sd dddd dd:dd:dd";
    // Without this the subtraction below would wrap around for a short text and substr would
    // throw.
    if (text.size() < pattern.size()) return false;
    const std::string tail = text.substr(text.size() - pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The character tests take values of unsigned char; a plain char above 127 could arrive
        // negative, which they do not allow.
        const unsigned char c = static_cast<unsigned char>(tail[i]);
        // Blanks and colons of the pattern stand for themselves and fall to the last branch.
        const bool ok = pattern[i] == 'A'   ? std::isupper(c)
                        : pattern[i] == 'a' ? std::islower(c)
                        : pattern[i] == 'd' ? std::isdigit(c)
                        : pattern[i] == 's' ? (c == ' ' || std::isdigit(c))
                                            : c == static_cast<unsigned char>(pattern[i]);
        if (!ok) return false;
    }
    return true;
}

// Searching backwards from position 0 can only match at position 0, so the rest of the text is
// never scanned.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

}  // namespace

// Runs the same checks for each row. A failed EXPECT lets the row go on, while a failed ASSERT
// leaves the whole test, so the rows after it are then not reached.
TEST(ConverterLibrary, EveryLibraryExportsTheInterfaceAndItsTexts) {
    // 15 ZqrToKx and dllGet names, 13 kxc names and 40 kxr names, 68 in all; a name added or
    // dropped without changing the sum stops the build.
    static_assert(std::size(kExports) == 15 + 13 + 40);
    for (const TargetRow& row : kTargets) {
        SCOPED_TRACE(row.library);
        Library lib(row.library);
        ASSERT_TRUE(lib.Loaded()) << lib.Error();
        for (const char* name : kExports) EXPECT_NE(lib.Symbol(name), nullptr) << name;
        // Only the interface is exported: the library's own copies stay inside.
        for (const char* inner : {"zqSysInitSystem", "zqcRun", "zqcConvertScene", "kxwCreateHandle", "zqrtokxTarget"})
            EXPECT_EQ(lib.Symbol(inner), nullptr) << inner;

        EXPECT_EQ(lib.Get<ZqrToKxGetDLLVersionNoFunc>("ZqrToKxGetDLLVersionNo")(), 5600);
        const std::string banner = lib.Get<ZqrToKxGetDLLVersionFunc>("ZqrToKxGetDLLVersion")();
        EXPECT_TRUE(StartsWith(banner, std::string("ZQRtoKX.DLL for ") + row.targetText + " Version 0.57.00 Build: "))
            << banner;
        EXPECT_TRUE(Stamped(banner)) << banner;

        int count = 0;
        const char** list = lib.Get<ZqrToKxGetVersionListFunc>("ZqrToKxGetVersionList")(&count);
        // Must stop the test on failure, since entries 0 to 6 are read below.
        ASSERT_EQ(count, 7);
        EXPECT_STREQ(list[0], zqSysGetVersion()) << "the same scene library build as the host's";
        EXPECT_TRUE(StartsWith(list[1], std::string("KX Converter for ") + row.targetText + " Version 1.31.00 Build: "))
            << list[1];
        EXPECT_TRUE(StartsWith(list[2], "KX Material Name Attribute Version 0.32.00 Build:")) << list[2];
        EXPECT_TRUE(StartsWith(list[3], "Tvo Ver 0.01.09 Build:")) << list[3];
        EXPECT_STREQ(list[4], "Pixlo Ver 0.66.33 Build:Apr 16 2009 21:09:13");
        EXPECT_TRUE(StartsWith(list[5], std::string("Zqr to KXC for ") + row.targetText + " Version 1.32.00 Build: "))
            << list[5];
        EXPECT_TRUE(StartsWith(list[6], "KXResource Version 0.87.01 Build: ")) << list[6];
        // Entries 0 and 4 are compared whole above, and of entry 3 only the head is checked.
        for (int i : {1, 2, 5, 6}) EXPECT_TRUE(Stamped(list[i])) << list[i];
        EXPECT_STREQ(list[6], lib.Get<const char* (*)()>("kxrGetVersion")());
        // The version 0.87.01 from the text above, written as one number: 87 * 100 + 1 = 8701.
        EXPECT_EQ(lib.Get<int32_t (*)()>("kxrGetVersionNo")(), 8701);
        // A null count is accepted, and the comparison is of addresses: the second call must hand
        // back the same array, not an equal one.
        EXPECT_EQ(lib.Get<ZqrToKxGetVersionListFunc>("ZqrToKxGetVersionList")(nullptr), list);

        const KXRChunkType* type = lib.Get<dllGetConvertOptionsFunc>("dllGetConvertOptions")();
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->name, row.optionType);
        EXPECT_EQ(type->fieldCount, row.fieldCount);
        EXPECT_EQ(type->recordSize, 2460u);
        // The record has 2460 bytes and its last four words take 16, which leaves 2444 for fields.
        // A 256-byte text can therefore start at 2188 at the latest, and a 4-byte field at 2440.
        for (int32_t i = 0; i < type->fieldCount; ++i) {
            const KXRField& f = type->fields[i];
            EXPECT_LE(f.offset + (f.type == KXR_FIELD_TEXT256 ? 256u : 4u), 2444u)
                << f.name << ": the last four words are reserved";
        }
        // Exactly the record's size: the default function writes no further.
        std::vector<unsigned char> record(type->recordSize, 0xAB);
        // Nothing is compared afterwards. A write past the end would leave the vector's heap
        // block, which is for a memory checker to report.
        type->setDefaults(record.data());

        auto maxCount = lib.Get<ZqrToKxGetProgressMaxCountFunc>("ZqrToKxGetProgressMaxCount");
        // A first argument of 1 asks for the preview's count, which is one lower: a preview
        // reports phases 0, 1 and 2 and has no texture phase.
        EXPECT_EQ(maxCount(0, nullptr), 4);
        EXPECT_EQ(maxCount(1, nullptr), 3);
        // Options without a run in progress change nothing.
        KXRConvertOptions options{};
        EXPECT_EQ(maxCount(0, &options), 4);

        auto viewerName = lib.Get<const char* (*)()>("ZqrToKxGetPreviewDllName");
        // Only the common head is checked here, as the rest differs by library; for ZqrToKxPSP the
        // whole name is KXPCViewerPSP.
        EXPECT_TRUE(StartsWith(viewerName(), "KXPCViewer")) << viewerName();
    }
}

// Both limits include the terminating zero: a path may have up to 259 characters and a name up to
// 255.
TEST(ConverterLibrary, PreviewSettingsRefuseTextsThatDoNotFit) {
    Library lib("ZqrToKxPSP");
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    auto setPath = lib.Get<int (*)(const char*)>("ZqrToKxSetPreviewDllPath");
    auto getPath = lib.Get<const char* (*)()>("ZqrToKxGetPreviewDllPath");
    auto setName = lib.Get<int (*)(const char*)>("ZqrToKxSetPreviewDllName");
    auto getName = lib.Get<const char* (*)()>("ZqrToKxGetPreviewDllName");
    // The default name has to be read before the cases below overwrite it.
    EXPECT_STREQ(getName(), "KXPCViewerPSP");
    struct Case {
        int (*set)(const char*);
        const char* (*get)();
        size_t limit;
    } cases[] = {{setPath, getPath, 260}, {setName, getName, 256}};
    for (const Case& c : cases) {
        // For the path these are 259 times a and 260 times b. The letters differ so that a long
        // text cut to fit could not be mistaken for the one kept.
        const std::string fits(c.limit - 1, 'a'), tooLong(c.limit, 'b');
        EXPECT_EQ(c.set(fits.c_str()), 1);
        EXPECT_EQ(c.set(tooLong.c_str()), 0);
        // Read only after the refusal, so this one comparison shows both that the fitting text was
        // stored and that the refused one left it alone.
        EXPECT_EQ(c.get(), fits) << "a refused text keeps the setting";
    }
    // No viewer library in that folder.
    EXPECT_EQ(setPath("/nonexistent-viewer-folder"), 1);
    EXPECT_EQ(lib.Get<int (*)()>("ZqrToKxPreviewCheck")(), ZQRTOKX_PREVIEW_NO_LIBRARY);
    EXPECT_EQ(lib.Get<int (*)()>("ZqrToKxIsPreview")(), 0);
    EXPECT_EQ(lib.Get<int (*)()>("ZqrToKxPreviewExit")(), 1) << "nothing loaded to free";
}
