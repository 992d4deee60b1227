#include <platform/settings.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <vector>

#include <platform_testing/unprivileged.h>

#include "test_util.h"

namespace kxplat {
namespace {

using kxplat_test::ReadText;
using kxplat_test::TempDir;
using kxplat_test::WriteText;

// Written on Windows: CRLF line ends, mixed case, blanks and quotes.
const char kWindowsIni[] =
    "top=outside any section\r\n"
    "; leading comment\r\n"
    "[Paths]\r\n"
    "  Texture Dir = C:\\data\\tex  \r\n"
    "Output=\"  spaced  \"\r\n"
    "Single='quoted'\r\n"
    "Mixed=\"left'\r\n"
    "Empty=\r\n"
    ";Commented=yes\r\n"
    "not a key line\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "\r\n"
    "[ options ]\r\n"
    "Width=640\r\n"
    "Neg=-12\r\n"
    "Plus=+7\r\n"
    "Unit=12px\r\n"
    "Text=abc\r\n"
    "Minus=-\r\n"
    "Huge=99999999999\r\n"
    "Tiny=-99999999999\r\n"
    "[paths]\r\n"
    "Later=second section of the same name is not read\r\n"
    // Section name whose second byte of a double-byte char is ']' (0x5D).
    "[\x81\x5D\x83\x5C]\r\n"
    "k=sjis";

class PlatformSettingsRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp.path().empty());
    WriteText(path, kWindowsIni);
  }
  std::string Str(const char* section, const char* key, const char* def = "DEF") {
    char buf[256];
    size_t n = GetProfileString(section, key, def, buf, sizeof buf, path);
    EXPECT_EQ(n, std::strlen(buf));
    return buf;
  }
  TempDir tmp;
  std::string path = tmp / "app.ini";
};

TEST_F(PlatformSettingsRead, StringsFollowProfileRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* want;
  } cases[] = {
      {"paths", "texture dir", "C:\\data\\tex"},
      {"PATHS", "Output", "  spaced  "},
      {"Paths", "Single", "quoted"},
      {"Paths", "Mixed", "\"left'"},
      {"Paths", "Empty", ""},
      {"Paths", "Commented", "DEF"},
      {";Commented", "yes", "DEF"},
      {"Paths", "not a key line", "DEF"},
      {"Paths", "dup", "first"},
      {"Paths", "Later", "DEF"},
      {"Paths", "top", "DEF"},
      {"Options", "Width", "640"},
      {"Options", "Missing", "DEF"},
      {"Nowhere", "Width", "DEF"},
      {"\x81\x5D\x83\x5C", "K", "sjis"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.section, c.key), c.want) << c.section << "/" << c.key;

  // Defaults lose trailing blanks; a null default is empty.
  EXPECT_EQ(Str("Paths", "Missing", "dflt  \t"), "dflt");
  EXPECT_EQ(Str("Paths", "Missing", nullptr), "");
  EXPECT_EQ(Str("Paths", "Width", "x"), "x") << "key of another section";
  // A missing file reads as an empty one.
  char buf[8];
  EXPECT_EQ(GetProfileString("a", "b", "d", buf, sizeof buf, tmp / "none.ini"), 1u);
  EXPECT_STREQ(buf, "d");
}

TEST_F(PlatformSettingsRead, Integers) {
  struct Case {
    const char* key;
    int want;
  } cases[] = {
      {"Width", 640}, {"Neg", -12}, {"Plus", 7},  {"Unit", 12},         {"Text", 0},
      {"Minus", 0},   {"Missing", 55}, {"Huge", INT_MAX}, {"Tiny", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(GetProfileInt("OPTIONS", c.key, 55, path), c.want) << c.key;
  EXPECT_EQ(GetProfileInt("Paths", "Empty", 55, path), 55) << "empty value counts as missing";
  EXPECT_EQ(GetProfileInt("Nowhere", "Width", -1, path), -1);
  EXPECT_EQ(GetProfileInt("Options", "Width", -1, tmp / "none.ini"), -1);
}

TEST_F(PlatformSettingsRead, BufferIsBoundedAndTerminated) {
  // Guard bytes after the buffer must stay as they are.
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetProfileString("Paths", "Texture Dir", "", buf, 4, path), 3u);
  EXPECT_STREQ(buf, "C:\\");
  EXPECT_EQ(buf[4], '#');

  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(GetProfileString("Paths", "Texture Dir", "", buf, 1, path), 0u);
  EXPECT_EQ(buf[0], '\0');
  EXPECT_EQ(buf[1], '#');
  EXPECT_EQ(GetProfileString("Paths", "Texture Dir", "", buf, 0, path), 0u);
  EXPECT_EQ(GetProfileString("Paths", "Texture Dir", "", nullptr, 10, path), 0u);
  EXPECT_EQ(buf[1], '#');
}

std::vector<std::string> SplitList(const char* buf, size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; i += out.back().size() + 1) out.emplace_back(buf + i);
  return out;
}

TEST_F(PlatformSettingsRead, EnumeratesSectionsAndKeys) {
  char buf[256];
  size_t n = GetProfileString(nullptr, nullptr, "ignored", buf, sizeof buf, path);
  EXPECT_EQ(SplitList(buf, n), (std::vector<std::string>{"Paths", "options", "\x81\x5D\x83\x5C"}));
  EXPECT_EQ(buf[n], '\0');

  n = GetProfileString("OPTIONS", nullptr, "ignored", buf, sizeof buf, path);
  EXPECT_EQ(SplitList(buf, n),
            (std::vector<std::string>{"Width", "Neg", "Plus", "Unit", "Text", "Minus", "Huge", "Tiny"}));

  n = GetProfileString("Nowhere", nullptr, "ignored", buf, sizeof buf, path);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(buf[0], '\0');

  // Too small: the last name is cut and the list still ends with two zeros.
  char small[12];
  std::memset(small, '#', sizeof small);
  n = GetProfileString(nullptr, nullptr, nullptr, small, 10, path);
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(std::string(small, 10), std::string("Paths\0op\0\0", 10));
  EXPECT_EQ(small[10], '#');
}

// Around each boundary, including the sizes where a name's terminator lands
// on the last byte but one and the next name has no room at all.
TEST(PlatformSettingsList, CutListsAroundEveryBoundary) {
  TempDir tmp;
  const std::string path = tmp / "list.ini";
  WriteText(path, "[abc]\nk1=1\nkey2=2\nk=3\n[de]\n[f]\n");
  struct Case {
    size_t size;
    size_t result;
    std::string bytes;
  };
  const Case sections[] = {
      {2, 0, std::string("\0\0", 2)},
      {3, 1, std::string("a\0\0", 3)},
      {4, 2, std::string("ab\0\0", 4)},
      {5, 3, std::string("abc\0\0", 5)},
      {6, 4, std::string("abc\0\0\0", 6)},
      {7, 5, std::string("abc\0d\0\0", 7)},
      {8, 6, std::string("abc\0de\0\0", 8)},
      {9, 7, std::string("abc\0de\0\0\0", 9)},
      {10, 9, std::string("abc\0de\0f\0\0", 10)},
      {11, 9, std::string("abc\0de\0f\0\0#", 11)},
  };
  for (const Case& c : sections) {
    std::vector<char> buf(c.size + 4, '#');
    EXPECT_EQ(GetProfileString(nullptr, nullptr, "", buf.data(), c.size, path), c.result) << c.size;
    EXPECT_EQ(std::string(buf.data(), c.bytes.size()), c.bytes) << c.size;
    EXPECT_EQ(std::string(buf.data() + c.size, 4), "####") << "written past the buffer at size " << c.size;
  }
  // Key names: "k1" ends at byte 2, so a 4-byte buffer has no room after it.
  const Case keys[] = {
      {3, 1, std::string("k\0\0", 3)},
      {4, 2, std::string("k1\0\0", 4)},
      {5, 3, std::string("k1\0\0\0", 5)},
      {9, 7, std::string("k1\0key2\0\0", 9)},
      {10, 8, std::string("k1\0key2\0\0\0", 10)},
      {11, 10, std::string("k1\0key2\0k\0\0", 11)},
  };
  for (const Case& c : keys) {
    std::vector<char> buf(c.size + 4, '#');
    EXPECT_EQ(GetProfileString("ABC", nullptr, "", buf.data(), c.size, path), c.result) << c.size;
    EXPECT_EQ(std::string(buf.data(), c.bytes.size()), c.bytes) << c.size;
    EXPECT_EQ(std::string(buf.data() + c.size, 4), "####") << "written past the buffer at size " << c.size;
  }
}

TEST(PlatformSettingsWrite, EditsInPlaceKeepingLayout) {
  TempDir tmp;
  const std::string path = tmp / "edit.ini";
  WriteText(path,
            "; settings\r\n"
            "[Main]\r\n"
            "Name = old\r\n"
            "; keep me\r\n"
            "Size=1\r\n"
            "\r\n"
            "[Other]\r\n"
            "A=1\r\n");
  EXPECT_TRUE(WriteProfileString("main", "NAME", "new value", path));
  EXPECT_TRUE(WriteProfileString("Main", "Added", "2", path));
  EXPECT_TRUE(WriteProfileString("Other", "A", nullptr, path));
  EXPECT_TRUE(WriteProfileString("Fresh", "K", "v", path));
  EXPECT_EQ(ReadText(path),
            "; settings\n"
            "[Main]\n"
            "Name=new value\n"
            "; keep me\n"
            "Size=1\n"
            "Added=2\n"
            "\n"
            "[Other]\n"
            "\n"
            "[Fresh]\n"
            "K=v\n");

  EXPECT_TRUE(WriteProfileString("MAIN", nullptr, nullptr, path));
  EXPECT_EQ(ReadText(path), "; settings\n[Other]\n\n[Fresh]\nK=v\n");
  EXPECT_EQ(kxplat_test::ListDir(tmp.path()), std::set<std::string>{"edit.ini"});
}

TEST(PlatformSettingsWrite, CreatesFileAndReadsBack) {
  TempDir tmp;
  const std::string path = tmp / "new.ini";
  // Deleting from a file that is not there changes nothing and creates nothing.
  EXPECT_TRUE(WriteProfileString("S", "K", nullptr, path));
  EXPECT_TRUE(WriteProfileString("S", nullptr, nullptr, path));
  EXPECT_TRUE(kxplat_test::ListDir(tmp.path()).empty());

  EXPECT_TRUE(WriteProfileString("S", "Dir", "\x83\x5C\\x", path));
  EXPECT_TRUE(WriteProfileString("S", "Count", "-5", path));
  EXPECT_EQ(ReadText(path), "[S]\nDir=\x83\x5C\\x\nCount=-5\n");
  char buf[32];
  GetProfileString("s", "dir", "", buf, sizeof buf, path);
  EXPECT_STREQ(buf, "\x83\x5C\\x");
  EXPECT_EQ(GetProfileInt("S", "COUNT", 0, path), -5);
}

TEST(PlatformSettingsWrite, RefusesEntriesThatWouldNotReadBack) {
  TempDir tmp;
  const std::string path = tmp / "x.ini";
  WriteText(path, "[S]\nK=1\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {nullptr, "K", "v"},     {"S", "K", "two\nlines"}, {"S", "K", "cr\r"},
      {"S", "a=b", "v"},       {"S", ";k", "v"},          {"S", "  ", "v"},
      {"a]b", "K", "v"},       {"", "K", "v"},            {"S", "[k", "v"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, path, &err))
        << (c.section ? c.section : "null") << "/" << c.key;
    EXPECT_FALSE(err.empty());
  }
  EXPECT_EQ(ReadText(path), "[S]\nK=1\n");
  // ']' as the second byte of a double-byte char is fine in a section name.
  EXPECT_TRUE(WriteProfileString("\x81\x5D", "K", "v", path));
  EXPECT_EQ(GetProfileInt("S", "K", 0, path), 1);
}

// A lone lead byte at the end of a section name would swallow the closing ']'.
TEST(PlatformSettingsWrite, RefusesSectionEndingInLeadByte) {
  for (const char* name : {"abc\x81", "\x9F", "x\xE0", "\x83\x5C\xFC", "ab\x81 "}) {
    IniFile ini;
    ini.Parse("[S]\nK=1\n");
    EXPECT_FALSE(ini.Set(name, "K", "v")) << name;
    EXPECT_FALSE(ini.Error().empty());
    EXPECT_EQ(ini.Serialize(), "[S]\nK=1\n");
  }
  TempDir tmp;
  const std::string path = tmp / "x.ini";
  std::string err;
  EXPECT_FALSE(WriteProfileString("Name\x95", "K", "v", path, &err));
  EXPECT_FALSE(err.empty());
  // A whole double-byte character may end the name, even one whose trail
  // byte is also a lead byte.
  for (const char* name : {"\x83\x5C", "a\x81\x81", "\x81\x9F"}) {
    IniFile ini;
    ASSERT_TRUE(ini.Set(name, "K", "v")) << name;
    IniFile back;
    back.Parse(ini.Serialize());
    EXPECT_TRUE(back.HasSection(name)) << name;
    EXPECT_EQ(back.Get(name, "K"), "v") << name;
  }
}

TEST(PlatformSettingsWrite, UnreadableFileIsNotOverwritten) {
  TempDir tmp;
  // A folder where the file should be: cannot be read, must not be replaced.
  const std::string path = tmp / "dir.ini";
  std::filesystem::create_directories(path);
  std::string err;
  EXPECT_FALSE(WriteProfileString("S", "K", "v", path, &err));
  EXPECT_NE(err.find("dir.ini"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(PlatformSettingsWrite, ReadOnlyFileIsNotReplaced) {
  TempDir tmp;
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0777), 0);
  const std::string path = tmp / "locked.ini";
  WriteText(path, "[S]\nK=1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  kxplat_test::RunUnprivileged([&] {
    std::string err;
    EXPECT_FALSE(WriteProfileString("S", "K", "2", path, &err));
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(GetProfileInt("S", "K", 0, path), 1) << "still readable";
    EXPECT_TRUE(WriteProfileString("S", "K", "2", tmp / "other.ini", &err)) << err;
  });
  EXPECT_EQ(ReadText(path), "[S]\nK=1\n");
}

TEST(PlatformSettingsIni, ParseEditSerialize) {
  IniFile ini;
  ini.Parse("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n");
  EXPECT_EQ(ini.Get("a", "x"), "1");
  EXPECT_EQ(ini.Get("A", "z"), std::nullopt) << "only the first [A] counts";
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ini.KeyNames("b"), (std::vector<std::string>{"y"}));
  EXPECT_TRUE(ini.HasSection(" b "));

  // Removing takes every copy, so nothing resurfaces from a duplicate.
  EXPECT_TRUE(ini.RemoveKey("A", "X"));
  EXPECT_EQ(ini.Get("A", "x"), std::nullopt);
  EXPECT_FALSE(ini.RemoveKey("A", "x"));
  EXPECT_TRUE(ini.RemoveSection("a"));
  EXPECT_FALSE(ini.HasSection("A"));
  EXPECT_EQ(ini.Serialize(), "[B]\ny=2\n");

  // A section with no keys gets its first key right after the header.
  ini.Parse("[E]\n; note\n\n[F]\n");
  ASSERT_TRUE(ini.Set("e", "k", "v"));
  EXPECT_EQ(ini.Serialize(), "[E]\nk=v\n; note\n\n[F]\n");
}

}  // namespace
}  // namespace kxplat
