// Gathering picture files into one folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform_testing/unprivileged.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace zqr090_test {
namespace {

// Gives each test a folder of its own under the system's temporary directory. The process ID in
// its name keeps test processes that run at the same time apart.
class Zqr090Pictures : public Library {
 protected:
    void SetUp() override {
        // The library must be started before Scene can create handles.
        Library::SetUp();
        root_ = fs::temp_directory_path() / ("zqr090_pictures_" + std::to_string(getpid()));
        // A killed run can leave a folder behind whose process ID comes round again, so old
        // content is cleared first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "out");
    }
    void TearDown() override {
        fs::remove_all(root_);
        Library::TearDown();
    }
    std::string Write(const std::string& relative, const std::string& content) {
        fs::create_directories((root_ / relative).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(root_ / relative, std::ios::binary) << content;
        return (root_ / relative).string();
    }
    // A scene whose one object holds pictures with these file names.
    ZQR090_HANDLE Scene(const std::vector<std::string>& files) {
        ZQR090_HANDLE scene = Make(0x1000), object = Make(0x2000);
        ZQR090_HANDLE pictures = Make(0x19000, static_cast<int32_t>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) zqSetString(&pictures, static_cast<int32_t>(i), 0x19002, files[i].c_str());
        zqSetValueDataHandle(&object, 0, 0x2010, &pictures);
        zqSetValueDataHandle(&scene, 0, 0x1007, &object);
        // Keeps the handle so that tests can read the names back after the conversion has
        // rewritten them.
        pictures_ = pictures;
        return scene;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
    ZQR090_HANDLE pictures_{};
};

TEST_F(Zqr090Pictures, CopiesPicturesAndNamesThemRelative) {
    const std::string wood = Write("tex/wood.tga", "wood");
    const std::string other = Write("other/wood.tga", "other wood");
    const std::string upper = Write("tex/Stone.TGA", "stone");
    std::string backslashed = upper;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // Five entries, one case each: a plain file, a path that doesn't exist here, a second file
    // with a taken name, a path with backslashes, and a repeat of the first.
    ZQR090_HANDLE scene = Scene({wood, "D:\\tex\\wood.tga", other, backslashed, wood});
    // The one picture that can't be found makes the result -3, yet the other four are still copied
    // and renamed.
    EXPECT_EQ(zqConvertRelativeDir(&scene, (root_ / "out").c_str()), -3);
    EXPECT_EQ(NameOf(pictures_, 0x19002, 0), "./wood.tga");
    EXPECT_EQ(NameOf(pictures_, 0x19002, 1), "D:\\tex\\wood.tga");  // kept
    EXPECT_EQ(NameOf(pictures_, 0x19002, 2), "./wood_2.tga");           // not over the first
    EXPECT_EQ(NameOf(pictures_, 0x19002, 3), "./Stone.TGA");
    // The same source again gets the name of its first copy. A new suffix is used only when a
    // different file wants the name, as for entry 2.
    EXPECT_EQ(NameOf(pictures_, 0x19002, 4), "./wood.tga");
    EXPECT_EQ(Read(root_ / "out/wood.tga"), "wood");
    EXPECT_EQ(Read(root_ / "out/wood_2.tga"), "other wood");
    EXPECT_EQ(Read(root_ / "out/Stone.TGA"), "stone");
}

TEST_F(Zqr090Pictures, ResultsForBadScenesAndFolders) {
    ZQR090_HANDLE scene = Scene({Write("tex/wood.tga", "wood")});
    ZQR090_HANDLE empty;
    zqInitHandle(&empty, 0x1000);
    ZQR090_HANDLE node = Make(0x3000);
    EXPECT_EQ(zqConvertRelativeDir(nullptr, "x"), -1);
    EXPECT_EQ(zqConvertRelativeDir(&empty, "x"), -1);
    // A handle of another type, here a node, is told apart from a null or empty one by -2.
    EXPECT_EQ(zqConvertRelativeDir(&node, "x"), -2);
    // A folder the user may not write: nothing copied, the name stays.
    fs::permissions(root_, fs::perms::all);
    fs::create_directories(root_ / "locked");
    // Read and search permission but no write, for owner and others alike, so the folder can be
    // entered but no file created in it.
    fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    // The source folder stays open to other users, so that the failure can come only from the
    // target.
    fs::permissions(root_ / "tex", fs::perms::all);
    // Root ignores permission bits and could write to the folder regardless.
    kxplat_test::RunUnprivileged([&] {
        EXPECT_EQ(zqConvertRelativeDir(&scene, (root_ / "locked").c_str()), -3);
        EXPECT_EQ(NameOf(pictures_, 0x19002, 0), (root_ / "tex/wood.tga").string());
        EXPECT_FALSE(fs::exists(root_ / "locked/wood.tga"));
    });
}

}  // namespace
}  // namespace zqr090_test
