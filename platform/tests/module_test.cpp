#include <platform/module.h>

#include <dlfcn.h>
#include <unistd.h>

#include <platform/path.h>

#include "test_util.h"

namespace kxplat {
namespace {

using AddFn = int (*)(int, int);

TEST(PlatformModule, LoadsByAbsolutePathAndFindsExports) {
  ASSERT_EQ(ModuleFileName(KX_TEST_MODULE_DIR, "KxPlatformTestModule"), KX_TEST_MODULE_PATH);

  Module m;
  ASSERT_TRUE(m.Load(KX_TEST_MODULE_PATH)) << m.Error();
  EXPECT_TRUE(m.IsLoaded());
  auto add = reinterpret_cast<AddFn>(m.Symbol("kxplat_test_add"));
  ASSERT_NE(add, nullptr) << m.Error();
  EXPECT_EQ(add(2, 3), 5);

  EXPECT_EQ(m.Symbol("kxplat_test_hidden"), nullptr);
  EXPECT_NE(m.Error().find("kxplat_test_hidden"), std::string::npos) << m.Error();
  EXPECT_EQ(m.Symbol(nullptr), nullptr);

  // Moving hands over the handle; the moved-from object owns nothing.
  Module other = std::move(m);
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_EQ(m.Symbol("kxplat_test_add"), nullptr);
  ASSERT_NE(other.Symbol("kxplat_test_add"), nullptr);

  other.Unload();
  EXPECT_FALSE(other.IsLoaded());
  EXPECT_EQ(other.Symbol("kxplat_test_add"), nullptr);
}

// Release forgets the library but leaves it loaded for the process.
TEST(PlatformModule, ReleaseLeavesTheLibraryLoaded) {
  Module m;
  ASSERT_TRUE(m.Load(KX_TEST_MODULE_PATH)) << m.Error();
  void* handle = m.Handle();
  ASSERT_NE(handle, nullptr);
  m.Release();
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_EQ(m.Handle(), nullptr);
  void* again = ::dlopen(KX_TEST_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(again, handle) << "still loaded";
  if (again) ::dlclose(again);
  ::dlclose(handle);
}

TEST(PlatformModule, RefusesRelativeAndMissingPaths) {
  // The bare file name would be found through the search path if it were
  // passed to dlopen; relative names must be refused before that.
  const std::string base = BaseName(KX_TEST_MODULE_PATH);
  for (const std::string& p : {base, "./" + base, std::string("")}) {
    Module m;
    EXPECT_FALSE(m.Load(p)) << p;
    EXPECT_FALSE(m.IsLoaded());
    EXPECT_NE(m.Error().find("not absolute"), std::string::npos) << m.Error();
  }
  Module m;
  EXPECT_FALSE(m.Load(std::string(KX_TEST_MODULE_DIR) + "/NoSuchModule.so"));
  EXPECT_NE(m.Error().find("NoSuchModule.so"), std::string::npos) << m.Error();
}

TEST(PlatformModule, ModuleFileName) {
  EXPECT_EQ(ModuleFileName("/opt/kx", "ZqrToKxPSP"), "/opt/kx/ZqrToKxPSP.so");
  EXPECT_EQ(ModuleFileName("/opt/kx/", "ZqrToKxPSP"), "/opt/kx/ZqrToKxPSP.so");
}

// The folder this test program was started from, whatever the current folder.
TEST(PlatformModule, RunningProgramFolderHoldsTheProgram) {
  const std::string folder = RunningProgramFolder();
  ASSERT_TRUE(IsAbsolute(folder)) << folder;
  EXPECT_NE(folder.back(), '/');
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(JoinPath(folder, BaseName(std::string(self, size_t(n)))), std::string(self, size_t(n)));
}

}  // namespace
}  // namespace kxplat
