// 0.90 scene files: a whole scene through every form and back, the shared
// library writing the same bytes, and chains too long for recursion.
#include <string>

#include "file_test_support.h"
#include "platform/module.h"

namespace zqr090_test {
namespace {

class Zqr090FileRoundTrip : public Library {};

TEST_F(Zqr090FileRoundTrip, FixtureInEveryFormMemberByMember) {
    ZQR090_HANDLE scene = MakeFixtureScene();
    const struct {
        const char* name;
        uint32_t attribute;
    } modes[] = {
        {"plain", 0},
        {"short", 0x08000000u},
        {"hex", 0x1u},
        {"hex short", 0x08000001u},
        {"hex without comments", 0x10000001u},
        {"no indentation", 0x20000000u},
        {"optimise", 0x02000000u},
        {"optimise short hex", 0x0A000001u},
        {"binary", 0x80000000u},
        {"binary optimise", 0x82000000u},
    };
    for (const auto& mode : modes) {
        int result = -1;
        int32_t error = -1;
        const std::string bytes = Export(scene, mode.attribute, &result, &error);
        ASSERT_EQ(result, 0) << mode.name;
        EXPECT_EQ(error, 0) << mode.name;
        ZQR090_HANDLE back{};
        uint32_t attribute = 0;
        ASSERT_EQ(Import(bytes, &back, &attribute, &error), 0) << mode.name;
        EXPECT_EQ(attribute, mode.attribute | 0x04000000u) << mode.name;
        SCOPED_TRACE(mode.name);
        ExpectSameTree(scene, back);
        if (mode.attribute & 0x80000000u) continue;
        EXPECT_EQ(Export(back, mode.attribute), bytes) << mode.name;
        std::string crlf;
        for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ZQR090_HANDLE fromCrlf{};
        ASSERT_EQ(Import(crlf, &fromCrlf), 0) << mode.name;
        ExpectSameTree(scene, fromCrlf);
    }
}

TEST_F(Zqr090FileRoundTrip, SharedLibraryWritesTheSameBytes) {
    ZQR090_HANDLE scene = MakeFixtureScene();
    for (uint32_t attribute : {0u, 0x80000000u}) {
        const std::string bytes = Export(scene, attribute);
        const std::string source = TempPath("source.zqa"), copy = TempPath("copy.zqa");
        WriteFile(source, bytes);
        kxplat::Module module;
        ASSERT_TRUE(module.Load(ZQR090_LIBRARY)) << module.Error();
        auto init = reinterpret_cast<zqr090_zqSysInitSystem_t>(module.Symbol("zqSysInitSystem"));
        auto exit = reinterpret_cast<zqr090_zqSysExitSystem_t>(module.Symbol("zqSysExitSystem"));
        auto import = reinterpret_cast<zqr090_zquFIOImportZQRFile_t>(module.Symbol("zquFIOImportZQRFile"));
        auto save = reinterpret_cast<zqr090_zquFIOExportZQRFile_t>(module.Symbol("zquFIOExportZQRFile"));
        ASSERT_EQ(init(), 0);
        ZQR090_HANDLE root{};
        uint32_t read = 0;
        int32_t error = -1;
        ASSERT_EQ(import(&root, source.c_str(), &read, &error), 0);
        ASSERT_EQ(save(&root, 0, attribute, copy.c_str(), &error), 0);
        EXPECT_EQ(exit(), 0);
        EXPECT_EQ(ReadFile(copy), bytes) << attribute;
    }
}

// 100,000 siblings under one node, and a chain of 10,000 children.
TEST_F(Zqr090FileRoundTrip, LongSiblingListsAndDeepChainsNeedNoStack) {
    for (bool deep : {false, true}) {
        const int count = deep ? 10000 : 100000;
        ZQR090_HANDLE top = MakeNode("top");
        ZQR090_HANDLE last = top;
        for (int i = 0; i < count; ++i) {
            ZQR090_HANDLE n = Make(0x3000);
            zqSetSint32(&n, 0, 0x3001, i);
            ASSERT_EQ(zqSetValueDataHandle(&last, 0, deep || i == 0 ? 0x3014 : 0x3015, &n), 0);
            last = n;
        }
        for (uint32_t attribute : {0x0A000000u, 0x82000000u}) {  // optimised: small files
            const std::string bytes = Export(top, attribute);
            ZQR090_HANDLE back{};
            ASSERT_EQ(Import(bytes, &back), 0);
            ZQR090_HANDLE n;
            ASSERT_EQ(zqGetValueDataHandle(&back, 0, 0x3014, &n), 0);
            int seen = 1;
            for (ZQR090_HANDLE next; zqGetValueDataHandle(&n, 0, deep ? 0x3014 : 0x3015, &next) == 0 &&
                                     !zqIsNullHandle(&next);
                 n = next)
                ++seen;
            EXPECT_EQ(seen, count);
            EXPECT_EQ(zqGetSint32(&n, 0, 0x3001), count - 1);
            zqDeleteModule(&back);
        }
        zqDeleteModule(&top);
    }
}

}  // namespace
}  // namespace zqr090_test
