// Result and detail codes of the reader on bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture_scene.h"
#include "support/reader_support.h"
#include "zqrfile.h"
#include "zqrfile_testing.h"
#include "zqrxml.h"

namespace {

std::string Header(const char* version = "1.0.3.34", uint32_t attribute = 0x04000000, int root = 0x1000) {
    char text[160];
    std::snprintf(text, sizeof text, "ZQRFormatText\nVersion\t\t%s\n\nAttribute\t%08X\n\nRootData\t%d\n\n", version,
                  attribute, root);
    return text;
}

// One object with a material list; `materials` holds its blocks.
std::string SceneWithMaterials(int count, const std::string& materials) {
    return Header() + "#Scene\n{\nObjectNumber\t1\n}\n#Object\n{\nID\t0\nMaterialNumber\t" + std::to_string(count) +
           "\n}\n" + materials;
}

std::string Material(int id, int textures) {
    return "#Material\n{\nID\t" + std::to_string(id) + "\nTextureNumber\t" + std::to_string(textures) + "\n}\n";
}

struct Case {
    const char* name;
    std::string bytes;
    int code;
    int32_t detail;
};

std::string Binary(std::initializer_list<int32_t> words, const std::string& tail = "") {
    std::string s("ZQRFormatBina", 14);
    for (int32_t w : words) s.append(reinterpret_cast<const char*>(&w), 4);
    return s + tail;
}

std::string Word(int32_t w) { return std::string(reinterpret_cast<const char*>(&w), 4); }
std::string ItemHeader(int32_t type) { return "##" + Word(type); }

class ReaderFailure : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { ResetSceneLibrary(); }
};

TEST_P(ReaderFailure, AnswersItsCodeAndLeavesTheHandleEmpty) {
    const Case& c = GetParam();
    ZQR_HANDLE scene;
    const ReadResult r = ReadSceneBytes(c.bytes, &scene);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.detail, c.detail);
    EXPECT_TRUE(r.handleEmpty);
    EXPECT_EQ(r.attribute, 0u) << "the attribute is stored on success only";
}

const std::string kTwoMaterialsBadTexture =
    SceneWithMaterials(2, Material(0, 0) + Material(1, 1) + "#Texture\nID\t0\n}\n");
const std::string kIKChainFourRows =
    Header("1.0.3.34", 0x04000000, 0x29000) + "#SIIKChainRoot\n{\nID\t1\nChainNo\t3\n}\n" +
    "#SIIKChain\n{\nNodeID\t1\nNodeID\t2\nNodeID\t3\nNodeID\t4\n}\n";
const std::string kFourFloatKeys = Header("1.0.3.34", 0x04000000, 0x18000) +
                                   "#Motion\n{\nUserFloatMotionType\tNormalKey\nUserFloatMotionNo\t3\n}\n" +
                                   "#FloatKey\n{\n0.0, 1.0\n1.0, 2.0\n2.0, 3.0\n3.0, 4.0\n}\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderFailure,
    testing::Values(
        Case{"Empty", "", 1007, 0},
        Case{"ShortWithoutTag", "ZQRForm", 1007, 0},
        Case{"BlankLineBeforeTag", "\n" + Header(), 1007, 0},
        Case{"TextHeaderWithBinaryBit", Header("1.0.3.34", 0x84000000), 1007, 0},
        Case{"BinaryHeaderWithoutBinaryBit", Binary({0x01000322, 0x04000000, 0x1000}), 1007, 0},
        Case{"MissingAttributeLine", "ZQRFormatText\nVersion\t\t1.0.3.34\n\nRootData\t4096\n", 1007, 0},
        Case{"VersionWithThreeNumbers", "ZQRFormatText\nVersion\t\t1.0.3\n", 1007, 0},
        Case{"OlderGeneration", Header("0.90.6.8"), 1008, 0},
        Case{"UnknownVersion", Header("-1.-1.-1.-1"), 1008, 0},
        Case{"FirstBlockNotScene", Header() + "#Object\n{\nID\t0\n}\n", 1, 1},
        Case{"BlockWithoutOpenBrace", Header() + "#Scene\nSceneName\tx\n}\n", 1, 1},
        Case{"EndOfFileInsideBlock", Header() + "#Scene\n{\nSceneName\tx\n", 1, 1},
        Case{"TextureFailsInSecondMaterial", kTwoMaterialsBadTexture, 1, 11},
        Case{"FourthRowOfThreeChainElements", kIKChainFourRows, ZQR_ERR_HANDLE_COUNT, 48},
        Case{"FourthRowOfThreeKeys", kFourFloatKeys, ZQR_ERR_HANDLE_COUNT, 25},
        Case{"NegativeObjectNumber", Header() + "#Scene\n{\nObjectNumber\t-2\n}\n", 1003, 1},
        Case{"NegativeMaterialNumber", SceneWithMaterials(-1, ""), 1003, 10},
        Case{"CountBeyondTheFile", SceneWithMaterials(100000, Material(0, 0)), 1002, 10},
        Case{"EnumerationWithoutTab", Header() + "#Scene\n{\nAngelUnit Degree\n}\n", 1, 1},
        Case{"TranslationKeysOfQuaternionType",
             Header("1.0.3.34", 0x04000000, 0x19000) + "#TRSMotion\n{\nTranslationNumber\t0,2,0\n" +
                 "TranslationDataType\tNormalKey,QuatKey,NormalKey\n}\n",
             1, 54},
        Case{"BinaryUnknownTag", Binary({0x01000322, int32_t(0x84000000), 0x1000}, ItemHeader(0x1000) +
                                        Word(0x7FFFFFFF) + Word(100) + Word(1) + Word(0x7EEEEEEE)),
             1005, 1},
        Case{"BinaryItemWithoutBlockName",
             Binary({0x01000322, int32_t(0x84000000), 0x1000}, ItemHeader(0x1234)), 1005, 1},
        Case{"BinaryStringLongerThanFile",
             Binary({0x01000322, int32_t(0x84000000), 0x1000},
                    ItemHeader(0x1000) + Word(0x7FFFFFFF) + Word(5) + Word(1000) + "abc"),
             1, 1},
        Case{"BinaryNegativeStringLength",
             Binary({0x01000322, int32_t(0x84000000), 0x1000},
                    ItemHeader(0x1000) + Word(0x7FFFFFFF) + Word(5) + Word(-4) + Word(0x7EEEEEEE)),
             1, 1},
        Case{"BinaryCountWordDiffers",
             Binary({0x01000322, int32_t(0x84000000), 0x1000},
                    ItemHeader(0x1000) + Word(0x7FFFFFFF) + Word(16) + Word(2) + Word(0) + Word(0) +
                        Word(0x7EEEEEEE)),
             1, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReaderEntry, MissingFileAndFolderAnswer1001) {
    ResetSceneLibrary();
    ZQR_HANDLE scene;
    uint32_t attribute = 0;
    int32_t detail = -1;
    EXPECT_EQ(zquImportZQRFile(&scene, "/nonexistent/scene.zqa", &attribute, &detail), 1001);
    EXPECT_EQ(zquImportZQRFile(&scene, testing::TempDir().c_str(), &attribute, nullptr), 1001);
    // A FIFO fails at once like any file that cannot be read, instead of waiting for a writer.
    const std::string fifo = testing::TempDir() + "/reader_entry_pipe.zqa";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(zquImportZQRFile(&scene, fifo.c_str(), &attribute, nullptr), 1001);
    int32_t error = -1;
    zquXMLImportZQRFile(&scene, fifo.c_str(), 0, &error);
    EXPECT_EQ(error, ZQRXML_ERR_NOTLOADED);
    ::unlink(fifo.c_str());
}

TEST(ReaderEntry, WriterUnknownVersionReadsAsOlderGeneration) {
    ResetSceneLibrary();
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    for (uint32_t attribute : {0x100u, 0x80000100u}) {
        const std::string path = TempPath("unknown_version");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, attribute, path.c_str(), nullptr), 0);
        ZQR_HANDLE read;
        uint32_t got = 0;
        EXPECT_EQ(zquImportZQRFile(&read, path.c_str(), &got, nullptr), 1008) << attribute;
        std::remove(path.c_str());
    }
}

// Every cut of the fixture files fails with a code: never a crash, never a
// silent success (cuts that only drop the final line end are still whole).
TEST(ReaderEntry, EveryTruncationOfTheFixtureFails) {
    ResetSceneLibrary();
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    std::vector<std::string> files;
    for (uint32_t attribute : {0u, 0x80000000u, 0x0A000001u}) {
        const std::string path = TempPath("truncate");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, attribute, path.c_str(), nullptr), 0);
        files.push_back(ReadWholeFile(path));
        std::remove(path.c_str());
    }
    for (const std::string& whole : files) {
        size_t end = whole.size();
        while (end > 0 && (whole[end - 1] == '\n' || whole[end - 1] == '\t')) --end;
        // Every cut near the end, where most blocks close, and a stride elsewhere.
        for (size_t cut = 0; cut < end; cut += (cut + 400 < end ? 7 : 1)) {
            ResetSceneLibrary();
            ZQR_HANDLE read;
            const ReadResult r = ReadSceneBytes(whole.substr(0, cut), &read);
            ASSERT_NE(r.code, 0) << "cut at " << cut << " of " << whole.size();
            ASSERT_TRUE(r.handleEmpty);
        }
        ResetSceneLibrary();
        ZQR_HANDLE read;
        ASSERT_EQ(ReadSceneBytes(whole, &read).code, 0);
    }
}

// Another program cuts the file while it is read (an exporter writing it
// again, a copy over it): a clear code, never a bus error.
TEST(ReaderEntry, FileCutWhileItIsReadAnswersCutShort) {
    ResetSceneLibrary();
    ZQR_HANDLE scene;
    ASSERT_EQ(BuildFixtureScene(&scene), 0);
    struct Case {
        const char* name;
        uint32_t attribute;
        double keep;  // of the size when opened
    };
    static double keep = 0;
    // Cuts past whole pages fault, one in the last page reads zeros.
    for (const Case& c : {Case{"text cut to half", 0u, 0.5}, Case{"binary cut to half", 0x80000000u, 0.5},
                          Case{"binary emptied", 0x80000000u, 0.0}, Case{"text cut by a byte", 0u, 0.9999}}) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("cut_while_read");
        ASSERT_EQ(zquExportZQRFile(&scene, 0, c.attribute, path.c_str(), nullptr), 0);
        keep = c.keep;
        zqFileSetReadHook([](const char* file, size_t done) {
            if (done == 0) std::filesystem::resize_file(file, size_t(double(std::filesystem::file_size(file)) * keep));
        });
        ZQR_HANDLE read;
        uint32_t attribute = 0;
        int32_t detail = -1;
        EXPECT_EQ(zquImportZQRFile(&read, path.c_str(), &attribute, &detail), ZQRFILE_ERR_CUT);
        EXPECT_EQ(detail, 0);
        zqFileSetReadHook(nullptr);
        std::remove(path.c_str());
    }
}

}  // namespace
