// Outside files are read only when they are regular files: a FIFO must fail
// at once (opening it plainly would wait for a writer), a folder too.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/read_open.h"
#include "platform/settings.h"
#include "test_util.h"

namespace {

TEST(PlatformReadOpen, OnlyRegularFilesOpenForEveryReader) {
  kxplat_test::TempDir dir;
  const std::string fifo = dir / "pipe", folder = dir / "folder", plain = dir / "plain.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ASSERT_TRUE(kxplat::WriteFileAtomic(plain, "abc", 3));

  struct Case {
    std::string path;
    int error;  // 0: opens
  } cases[] = {{fifo, EINVAL}, {folder, EISDIR}, {plain, 0}, {dir / "missing", ENOENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    errno = 0;
    const int fd = kxplat::OpenRegularFile(c.path);
    if (c.error) {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(errno, c.error);
    } else {
      ASSERT_GE(fd, 0);
      char buf[4] = {};
      EXPECT_EQ(::read(fd, buf, sizeof buf), 3) << "reads block as usual once open";
      ::close(fd);
    }
    std::FILE* f = kxplat::OpenRegularFileStream(c.path);
    EXPECT_EQ(f != nullptr, c.error == 0);
    if (f) std::fclose(f);
    // The readers built on it: whole files (settings, XML, motion base) and byte streams.
    EXPECT_EQ(kxplat::ReadWholeFile(c.path).has_value(), c.error == 0);
    kxplat::FileReader reader;
    EXPECT_EQ(reader.Open(c.path), c.error == 0);
  }
}

}  // namespace
