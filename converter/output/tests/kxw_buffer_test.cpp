// Paged buffers and output streams.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <platform_testing/unprivileged.h>

#include "kxw_paged_buffer.h"
#include "kxwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the blocks in the order ForEachBlock visits them, so a test compares plain content and
// does not depend on where pages split it.
Bytes Contents(const KXWPagedBuffer& b) {
  Bytes out;
  b.ForEachBlock([&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); });
  return out;
}

TEST(KxwPagedBuffer, AppendsAlignedAcrossPageEnds) {
  EXPECT_EQ(KXWPagedBuffer::Create(0), nullptr);
  auto b = KXWPagedBuffer::Create(4);
  ASSERT_NE(b, nullptr);
  const uint8_t one[] = {1}, five[] = {2, 3, 4, 5, 6};
  EXPECT_EQ(b->Append(one, 1, 0), 0);
  // Length 1 rounds up to 4, and the five bytes then fill offsets 4 to 8, crossing from one
  // four-byte page into the next.
  EXPECT_EQ(b->Append(five, 5, 4), 4);  // three zero bytes first
  // A null source appends zero bytes, here at 9 and 10.
  EXPECT_EQ(b->Append(nullptr, 2, 0), 9);
  // Alignment applies even when nothing is appended: length 11 is padded to 16, which is also the
  // offset returned.
  EXPECT_EQ(b->Append(nullptr, 0, 8), 16);
  EXPECT_EQ(b->Length(), 16u);
  EXPECT_EQ(Contents(*b), (Bytes{1, 0, 0, 0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0}));
}

// Padding that ends inside the last page, at its end or past it, and an
// alignment that is not a power of two.
TEST(KxwPagedBuffer, PadsToAnyAlignmentWhereverThePaddingEnds) {
  auto b = KXWPagedBuffer::Create(4);
  const uint8_t v[] = {1, 2, 3};
  EXPECT_EQ(b->Append(v, 1, 0), 0);
  EXPECT_EQ(b->Append(v + 1, 1, 2), 2);
  EXPECT_EQ(b->Append(v + 2, 1, 4), 4);
  EXPECT_EQ(b->Append(v, 2, 8), 8);
  // Length 10 goes up to 12, the next multiple of 3. The call after it passes alignment 0, which
  // adds no padding, so it lands at 15.
  EXPECT_EQ(b->Append(v, 3, 3), 12);
  EXPECT_EQ(b->Append(v, 2, 0), 15);
  EXPECT_EQ(Contents(*b), (Bytes{1, 0, 2, 0, 3, 0, 0, 0, 1, 2, 0, 0, 1, 2, 3, 1, 2}));
}

TEST(KxwPagedBuffer, WritesAndReadsAcrossPagesWithinLength) {
  auto b = KXWPagedBuffer::Create(3);
  b->Append(nullptr, 10, 0);
  const uint8_t v[] = {7, 8, 9, 10, 11};
  // Offsets 2 to 6 touch three pages of three bytes: the end of the first, the whole second and
  // the start of the third.
  EXPECT_EQ(b->WriteAt(2, v, 5), 2);
  uint8_t r[5] = {};
  EXPECT_EQ(b->ReadAt(2, r, 5), 2);
  EXPECT_EQ(Bytes(r, r + 5), Bytes(v, v + 5));
  // 8 + 3 passes the length of 10, so the call is refused as a whole. Bytes 8 and 9 are still zero
  // in the final comparison.
  EXPECT_EQ(b->WriteAt(8, v, 3), KXW_PB_OUT_OF_RANGE);
  EXPECT_EQ(b->ReadAt(11, r, 0), KXW_PB_OUT_OF_RANGE);
  // An offset equal to the length is valid for an empty read, while 11 is out of range even for
  // zero bytes.
  EXPECT_EQ(b->ReadAt(10, r, 0), 10);
  EXPECT_EQ(Contents(*b), (Bytes{0, 0, 7, 8, 9, 10, 11, 0, 0, 0}));
}

TEST(KxwStream, MemoryStreamOverwritesInPlaceAndExtends) {
  KXWMemoryStream s;
  s.Write("abcdef", 6);
  s.Seek(4);
  // X and Y replace "ef" and Z extends the stream, giving "abcdXYZ".
  s.Write("XYZ", 3);
  EXPECT_EQ(s.Tell(), 7u);
  s.Seek(100);
  EXPECT_EQ(s.Tell(), 7u);
  s.Seek(0);
  s.Write("1", 1);
  // The write at 0 left the position at 1, so without this the "!" would replace "b".
  s.SeekEnd();
  s.Write("!", 1);
  Bytes b = s.Bytes();
  EXPECT_EQ(std::string(b.begin(), b.end()), "1bcdXYZ!");
}

class KxwOutputFileTest : public testing::Test {
 protected:
  // Process id and test name keep parallel runs apart, and the tests can count directory entries
  // exactly.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kxw_test_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(KxwOutputFileTest, FileAppearsOnlyOnCommit) {
  std::filesystem::path target = dir_ / "cube.zkj";
  {
    std::ofstream(target) << "old";
    // Leaves the scope without Commit, so the old content must survive.
    KXWOutputFile dropped(target.string());
    KXWriter* chain = kxwCreateHandle(&dropped, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "cube.zkj");
    kxwDeleteHandle(chain);
  }
  EXPECT_EQ(Read(target), "old");

  KXWOutputFile file(target.string());
  KXWriter* chain = kxwCreateHandle(&file, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "cube.zkj");
  kxwDeleteHandle(chain);
  std::string error;
  ASSERT_TRUE(file.Commit(&error)) << error;
  EXPECT_TRUE(file.Committed());
  Bytes b = file.Bytes();
  EXPECT_EQ(Read(target), std::string(b.begin(), b.end()));
  // One entry means that only the target is there, with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(KxwOutputFileTest, FailedCommitReportsAndLeavesNothing) {
  KXWOutputFile file((dir_ / "missing" / "cube.zkj").string());
  file.Write("x", 1);
  std::string error;
  EXPECT_FALSE(file.Commit(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(file.Committed());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

TEST_F(KxwOutputFileTest, ReadOnlyTargetIsNotReplaced) {
  // Anyone may create files here, so a refusal can only come from the mode of the target itself.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const std::string target = (dir_ / "cube.zkj").string();
  std::ofstream(target) << "old";
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  // Root ignores permission bits, so the check needs a process without privileges.
  kxplat_test::RunUnprivileged([&] {
    KXWOutputFile file(target);
    file.Write("new", 3);
    std::string error;
    EXPECT_FALSE(file.Commit(&error));
    EXPECT_FALSE(file.Committed());
    EXPECT_NE(error.find("'" + target + "'"), std::string::npos) << error;
    // Counter-check that the same process can commit a new file in this directory.
    KXWOutputFile beside((dir_ / "beside.zkj").string());
    EXPECT_TRUE(beside.Commit(&error)) << error;
  });
  EXPECT_EQ(Read(target), "old");
}

}  // namespace
