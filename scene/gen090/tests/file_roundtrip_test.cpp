// 0.90 scene files: a whole scene through every form and back, the shared
// library writing the same bytes, and chains too long for recursion.
#include <string>
#include <vector>

#include "file_test_support.h"
#include "platform/module.h"

namespace zqr090_test {
namespace {

// Sends whole scenes through Export and Import and judges the result as a tree, as bytes and link
// by link. Three tests start from the fixture scene, while the last builds its own long chains.
// Where bytes are compared, the reference is mostly a file written after one read, because reading
// drops the content of user-data blocks and the first export still has their lines.
class Zqr090FileRoundTrip : public Library {};

TEST_F(Zqr090FileRoundTrip, FixtureInEveryFormMemberByMember) {
    ZQR090_HANDLE scene = MakeFixtureScene();
    // The attribute is a set of bits that combine: 0x0A000001 is short (0x08000000), optimise
    // (0x02000000) and hex (0x1) together.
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
        // No mode sets 0x04000000, yet it is in the file and so in the attribute read back.
        EXPECT_EQ(attribute, mode.attribute | 0x04000000u) << mode.name;
        SCOPED_TRACE(mode.name);
        ExpectSameTree(scene, back);
        // What was read writes the same bytes again, but for the user-data
        // lines, whose blocks have no content.
        const std::string again = Export(back, mode.attribute);
        // A third tree is needed because the first export cannot serve as the reference. Once the
        // user-data lines are gone, another read and write must change nothing.
        ZQR090_HANDLE third{};
        ASSERT_EQ(Import(again, &third), 0) << mode.name;
        EXPECT_EQ(Export(third, mode.attribute), again) << mode.name;
        zqDeleteModule(&third);
        // What follows works on lines of text and has no meaning for binary bytes.
        if (mode.attribute & 0x80000000u) continue;
        // Shows that the fixture does write user-data lines; without them the next check would not
        // exercise their removal.
        EXPECT_NE(WithoutUserDataLines(bytes), bytes) << mode.name;
        EXPECT_EQ(again, WithoutUserDataLines(bytes)) << mode.name;
        std::string crlf;
        // Nothing but the line ends changes, so the tree must still equal the scene it came from.
        for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ZQR090_HANDLE fromCrlf{};
        ASSERT_EQ(Import(crlf, &fromCrlf), 0) << mode.name;
        ExpectSameTree(scene, fromCrlf);
    }
}

TEST_F(Zqr090FileRoundTrip, SharedLibraryWritesTheSameBytes) {
    ZQR090_HANDLE scene = MakeFixtureScene();
    for (uint32_t attribute : {0u, 0x80000000u}) {
        // Both copies are written from what each read of the same file.
        const std::string written = Export(scene, attribute);
        // The library linked into the test reads the file before writing it, as the loaded one
        // does below, so both sides have dropped the same user-data lines.
        ZQR090_HANDLE here{};
        ASSERT_EQ(Import(written, &here), 0);
        const std::string bytes = Export(here, attribute);
        zqDeleteModule(&here);
        // The functions of the loaded library take paths, not strings, so the bytes go through
        // temporary files in both directions.
        const std::string source = TempPath("source.zqa"), copy = TempPath("copy.zqa");
        WriteFile(source, written);
        kxplat::Module module;
        ASSERT_TRUE(module.Load(ZQR090_LIBRARY)) << module.Error();
        // The casts must match the real signatures, since neither compiler nor linker can check a
        // symbol looked up by name. The system is set up before the import and shut down after the
        // save.
        auto init = reinterpret_cast<zqr090_zqSysInitSystem_t>(module.Symbol("zqSysInitSystem"));
        auto exit = reinterpret_cast<zqr090_zqSysExitSystem_t>(module.Symbol("zqSysExitSystem"));
        auto import = reinterpret_cast<zqr090_zquFIOImportZQRFile_t>(module.Symbol("zquFIOImportZQRFile"));
        auto save = reinterpret_cast<zqr090_zquFIOExportZQRFile_t>(module.Symbol("zquFIOExportZQRFile"));
        ASSERT_EQ(init(), 0);
        // This handle comes from the loaded copy, so it is passed just to functions taken from
        // that copy, not to the calls linked into the test.
        ZQR090_HANDLE root{};
        uint32_t read = 0;
        int32_t error = -1;
        ASSERT_EQ(import(&root, source.c_str(), &read, &error), 0);
        ASSERT_EQ(save(&root, 0, attribute, copy.c_str(), &error), 0);
        EXPECT_EQ(exit(), 0);
        EXPECT_EQ(ReadFile(copy), bytes) << attribute;
    }
}

// After reading, each link leads to the block it names, with the parent's
// type or count member agreeing.
TEST_F(Zqr090FileRoundTrip, CrossLinksLeadToTheirBlocks) {
    // All paths but the first begin with 0x1007 and these two, and then branch through the node
    // members.
    constexpr uint32_t kObject1 = 0x2012, kLonely = 0x200B;  // from the first object
    // In each row parentMember is the last member of the path less one: 0x3006 goes with 0x3005
    // and 0x2700F with 0x2700E. Beside 0x3006 and 0x2000E it holds the type of the linked block,
    // beside the others its count.
    const struct {
        const char* name;
        std::vector<uint32_t> path;  // members from the scene, element 0 each
        int32_t type, count;
        uint32_t parentMember;  // on the last item before the link
        int32_t parentValue;
    } links[] = {
        {"camera changes", {0x100B}, 0x104000, 3, 0x100A, 3},
        {"light of a node", {0x1007, kObject1, kLonely, 0x3015, 0x3006}, 0x18000, 1, 0x3005, 0x18000},
        {"light motion", {0x1007, kObject1, kLonely, 0x3015, 0x3017, 0x2000E}, 0x30000, 1, 0x2000D, 0x30000},
        {"camera of a node", {0x1007, kObject1, kLonely, 0x3015, 0x3015, 0x3006}, 0x17000, 1, 0x3005, 0x17000},
        {"camera motion", {0x1007, kObject1, kLonely, 0x3015, 0x3015, 0x3017, 0x2000E}, 0x29000, 1, 0x2000D,
         0x29000},
        {"model motion", {0x1007, kObject1, kLonely, 0x3017, 0x2000E}, 0x21000, 1, 0x2000D, 0x21000},
        {"shape keys", {0x1007, kObject1, kLonely, 0x3017, 0x2000E, 0x21002}, 0x22000, 2, 0x21001, 2},
        {"material animations", {0x1007, kObject1, kLonely, 0x3017, 0x2000E, 0x21006}, 0x27000, 2, 0x21005, 2},
        {"texture animations", {0x1007, kObject1, kLonely, 0x3017, 0x2000E, 0x21006, 0x2700F}, 0x28000, 2, 0x2700E,
         2},
        {"picture changes", {0x1007, kObject1, kLonely, 0x3017, 0x2000E, 0x21006, 0x2700F, 0x28003}, 0x103000, 2,
         0x28002, 2},
        {"morph targets", {0x1007, kObject1, kLonely, 0x3017, 0x2000E, 0x2100D}, 0x31000, 2, 0x2100C, 2},
    };
    ZQR090_HANDLE scene = MakeFixtureScene();
    for (uint32_t attribute : {0u, 0x80000000u}) {
        ZQR090_HANDLE back{};
        ASSERT_EQ(Import(Export(scene, attribute), &back), 0);
        for (const auto& link : links) {
            SCOPED_TRACE(std::string(link.name) + (attribute ? ", binary" : ", text"));
            // The parent trails the item by one step, so after the walk it is the handle that held
            // the last link and can be asked for the matching type or count.
            ZQR090_HANDLE parent = back, item = back;
            for (uint32_t member : link.path) {
                parent = item;
                ASSERT_EQ(zqGetValueDataHandle(&parent, 0, member, &item), 0) << std::hex << member;
                // The return code and the handle are checked apart, so a link that can be fetched
                // but is empty stops the walk here.
                ASSERT_FALSE(zqIsNullHandle(&item)) << std::hex << member;
            }
            EXPECT_EQ(item.itemType, link.type);
            EXPECT_EQ(item.count, link.count);
            EXPECT_EQ(zqGetSint32(&parent, 0, link.parentMember), link.parentValue);
        }
        zqDeleteModule(&back);
    }
}

// 100,000 siblings under one node, and a chain of 10,000 children.
TEST_F(Zqr090FileRoundTrip, LongSiblingListsAndDeepChainsNeedNoStack) {
    // Export, import and delete each have to cover the whole chain. With one call frame per node,
    // the sibling case would stack 100,000 of them.
    for (bool deep : {false, true}) {
        const int count = deep ? 10000 : 100000;
        ZQR090_HANDLE top = MakeNode("top");
        ZQR090_HANDLE last = top;
        for (int i = 0; i < count; ++i) {
            ZQR090_HANDLE n = Make(0x3000);
            zqSetSint32(&n, 0, 0x3001, i);
            // Member 0x3014 leads to a child and 0x3015 to the next sibling. Node 0 hangs under
            // the top node in both cases; later ones hang under the previous node when deep and
            // beside it otherwise.
            ASSERT_EQ(zqSetValueDataHandle(&last, 0, deep || i == 0 ? 0x3014 : 0x3015, &n), 0);
            last = n;
        }
        for (uint32_t attribute : {0x0A000000u, 0x82000000u}) {  // optimised: small files
            const std::string bytes = Export(top, attribute);
            ZQR090_HANDLE back{};
            ASSERT_EQ(Import(bytes, &back), 0);
            ZQR090_HANDLE n;
            ASSERT_EQ(zqGetValueDataHandle(&back, 0, 0x3014, &n), 0);
            // Starts at 1 for the child already fetched. The loop stops at the first empty link
            // with n on the last node, so its 0x3001 must be count - 1, which shows that the end
            // of the chain is the node added last.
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
