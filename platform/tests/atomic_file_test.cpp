#include <platform/atomic_file.h>
#include <platform/path.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include <platform_testing/unprivileged.h>

#include "test_util.h"

namespace kxplat {
namespace {

using kxplat_test::ListDir;
using kxplat_test::ReadText;
using kxplat_test::TempDir;
using kxplat_test::WriteText;

using Names = std::set<std::string>;

TEST(PlatformAtomicFile, CommitReplacesTargetAndKeepsItsMode) {
  TempDir tmp;
  const std::string target = tmp / "out.bin";
  WriteText(target, "old contents that are longer");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

  AtomicFileWriter w(target);
  ASSERT_TRUE(w.IsOpen()) << w.Error();
  EXPECT_EQ(DirName(w.TempPath()), tmp.path());
  ASSERT_TRUE(w.Write("new", 3));
  // Until the commit the target still holds the old data.
  EXPECT_EQ(ReadText(target), "old contents that are longer");
  ASSERT_TRUE(w.Commit()) << w.Error();

  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(ListDir(tmp.path()), Names{"out.bin"});
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(PlatformAtomicFile, UnfinishedWriteLeavesNothingBehind) {
  TempDir tmp;
  const std::string kept = tmp / "kept.txt";
  const std::string fresh = tmp / "fresh.txt";
  WriteText(kept, "original");
  {
    AtomicFileWriter a(kept), b(fresh);
    ASSERT_TRUE(a.Write("partial", 7));
    ASSERT_TRUE(b.Write("partial", 7));
    EXPECT_EQ(ListDir(tmp.path()).size(), 3u);  // kept + two temporaries
  }
  EXPECT_EQ(ReadText(kept), "original");
  EXPECT_EQ(ListDir(tmp.path()), Names{"kept.txt"});

  // A moved-from writer owns nothing; the moved-to one still commits.
  AtomicFileWriter src(fresh);
  ASSERT_TRUE(src.Write("x", 1));
  AtomicFileWriter dst = std::move(src);
  EXPECT_FALSE(src.Commit());
  EXPECT_TRUE(dst.Commit());
  EXPECT_EQ(ReadText(fresh), "x");
}

// Makes the next write past `limit` bytes fail with EFBIG instead of
// killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(PlatformAtomicFile, FailedWriteKeepsOldTarget) {
  TempDir tmp;
  const std::string target = tmp / "scene.bin";
  WriteText(target, "good old file");
  std::vector<char> big(64 * 1024, 'x');
  std::string err;
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(WriteFileAtomic(target, big.data(), big.size(), &err));
  }
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  EXPECT_EQ(ReadText(target), "good old file");
  EXPECT_EQ(ListDir(tmp.path()), Names{"scene.bin"});
}

TEST(PlatformAtomicFile, FailedRenameRemovesTemporary) {
  TempDir tmp;
  const std::string target = tmp / "busy";
  std::filesystem::create_directories(target + "/inner");  // a non-empty folder cannot be replaced
  std::string err;
  EXPECT_FALSE(WriteFileAtomic(target, "abc", 3, &err));
  EXPECT_NE(err.find("busy"), std::string::npos) << err;
  EXPECT_EQ(ListDir(tmp.path()), Names{"busy"});
}

TEST(PlatformAtomicFile, OpenInMissingFolderFails) {
  TempDir tmp;
  AtomicFileWriter w(tmp / "no/such/dir/f.bin");
  EXPECT_FALSE(w.IsOpen());
  EXPECT_NE(w.Error().find("No such file or directory"), std::string::npos) << w.Error();
  EXPECT_FALSE(w.Write("a", 1));
  EXPECT_FALSE(w.Commit());
  EXPECT_FALSE(AtomicFileWriter(tmp.path() + "/").IsOpen());
}

// The rename would replace a file whatever its mode, so the writer has to
// refuse what open() would. Run as nobody: root may write anything.
TEST(PlatformAtomicFile, RefusesTargetsTheUserMayNotWrite) {
  TempDir tmp;
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0777), 0);
  const std::string readOnly = tmp / "read-only.bin";
  const std::string writable = tmp / "writable.bin";
  const std::string locked = tmp / "locked";
  WriteText(readOnly, "kept");
  WriteText(writable, "old");
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
  std::filesystem::create_directory(locked);
  WriteText(locked + "/inside.bin", "kept");
  ASSERT_EQ(::chmod((locked + "/inside.bin").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

  kxplat_test::RunUnprivileged([&] {
    const std::string refused[] = {readOnly, locked + "/inside.bin", locked + "/new.bin"};
    for (const std::string& target : refused) {
      SCOPED_TRACE(target);
      AtomicFileWriter w(target);
      EXPECT_FALSE(w.IsOpen());
      EXPECT_NE(w.Error().find("'" + target + "'"), std::string::npos) << w.Error();
      EXPECT_NE(w.Error().find(std::strerror(EACCES)), std::string::npos) << w.Error();
      EXPECT_FALSE(w.Write("x", 1));
      EXPECT_FALSE(w.Commit());
      std::string err;
      EXPECT_FALSE(CanReplaceFile(target, &err));
      EXPECT_EQ(err, w.Error());
    }
    // The same user replaces a file it may write, in the same folder.
    std::string err;
    EXPECT_TRUE(WriteFileAtomic(writable, "new", 3, &err)) << err;
  });

  EXPECT_EQ(ReadText(readOnly), "kept");
  EXPECT_EQ(ReadText(locked + "/inside.bin"), "kept");
  EXPECT_EQ(ReadText(writable), "new");
  EXPECT_EQ(ListDir(tmp.path()), (Names{"locked", "read-only.bin", "writable.bin"}));
  EXPECT_EQ(ListDir(locked), Names{"inside.bin"});
  // Root may open the file for writing, so it may replace it too.
  if (::geteuid() == 0) {
    EXPECT_TRUE(CanReplaceFile(readOnly));
  }
  ::chmod(locked.c_str(), 0755);
}

TEST(PlatformAtomicFile, ReadWholeFile) {
  TempDir tmp;
  const std::string bin("a\0b\xff", 4);
  ASSERT_TRUE(WriteFileAtomic(tmp / "f", bin.data(), bin.size()));
  auto data = ReadWholeFile(tmp / "f");
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), bin);

  ASSERT_TRUE(WriteFileAtomic(tmp / "empty", "", 0));
  auto empty = ReadWholeFile(tmp / "empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  std::string err;
  EXPECT_FALSE(ReadWholeFile(tmp / "missing", &err));
  EXPECT_NE(err.find("missing"), std::string::npos) << err;
  EXPECT_FALSE(ReadWholeFile(tmp.path(), &err));
  EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
}

}  // namespace
}  // namespace kxplat
