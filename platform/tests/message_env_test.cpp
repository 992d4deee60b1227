#include <platform/env.h>
#include <platform/message.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "test_util.h"

namespace kxplat {
namespace {

// Sets or unsets variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    Save(name);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, old] : saved_) {
      if (old)
        ::setenv(name.c_str(), old->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  void Save(const char* name) {
    if (saved_.count(name)) return;
    const char* v = std::getenv(name);
    saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlatformMessage, WithoutSinkPrintsAndPressesFirstButton) {
  struct Case {
    unsigned flags;
    int want;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_ICONERROR, IDYES},
      {MB_ICONINFORMATION, IDOK},
  };
  SetMessageSink(nullptr);
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    int got = MessageBox("Texture missing", "Converter", c.flags);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Converter: Texture missing\n");
    EXPECT_EQ(got, c.want) << c.flags;
  }
}

TEST(PlatformMessage, SinkReceivesEverythingAndNothingIsPrinted) {
  std::string text, caption;
  unsigned flags = 0;
  SetMessageSink([&](const std::string& t, const std::string& c, unsigned f) {
    text = t;
    caption = c;
    flags = f;
    return IDNO;
  });
  ::testing::internal::CaptureStderr();
  int got = MessageBox("Overwrite?", "\x95\x5C\x8E\xA6", MB_YESNO | MB_ICONQUESTION);
  std::string err = ::testing::internal::GetCapturedStderr();
  SetMessageSink(nullptr);

  EXPECT_EQ(got, IDNO);
  EXPECT_EQ(text, "Overwrite?");
  EXPECT_EQ(caption, "\x95\x5C\x8E\xA6");
  EXPECT_EQ(flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(err, "");

  // Cleared sink: back to standard error.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox("t", "c", MB_OKCANCEL), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "c: t\n");
}

TEST(PlatformEnv, JapaneseLocaleFromFirstSetVariable) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool ja;
  } cases[] = {
      {"ja_JP.UTF-8", nullptr, "en_US.UTF-8", true},
      {"", "ja_JP.SJIS", "en_US", true},  // empty counts as unset
      {"C", "ja_JP", "ja_JP", false},     // the first set one decides
      {nullptr, nullptr, "ja", true},
      {nullptr, "en_GB", "ja_JP", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "jp", false},
  };
  for (const auto& c : cases) {
    EnvGuard env;
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(IsJapaneseLocale(), c.ja) << (c.lcAll ? c.lcAll : "-") << " "
                                        << (c.lcMessages ? c.lcMessages : "-") << " "
                                        << (c.lang ? c.lang : "-");
    EXPECT_STREQ(PickText("en", "ja"), c.ja ? "ja" : "en");
    EXPECT_STREQ(PickText("en", nullptr), "en");
  }
}

TEST(PlatformEnv, WindowsVariablesFallBack) {
  EnvGuard env;
  for (const char* v : {"USERPROFILE", "HOMEDRIVE", "HOMEPATH", "COMPUTERNAME", "USERNAME", "KXPLAT_UNSET"})
    env.Set(v, nullptr);
  env.Set("HOME", "/home/tester");
  env.Set("USER", "tester");

  EXPECT_EQ(GetEnvironment("USERPROFILE"), "/home/tester");
  EXPECT_EQ(GetEnvironment("HOMEPATH"), "/home/tester");
  EXPECT_EQ(GetEnvironment("HOMEDRIVE"), "");
  EXPECT_EQ(GetEnvironment("USERNAME"), "tester");
  EXPECT_EQ(GetEnvironment("KXPLAT_UNSET"), std::nullopt);
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(GetEnvironment("COMPUTERNAME"), std::string(host));

  // A variable that is set wins over the fallback.
  env.Set("USERPROFILE", "/win/profile");
  EXPECT_EQ(GetEnvironment("USERPROFILE"), "/win/profile");
  env.Set("USER", nullptr);
  EXPECT_EQ(GetEnvironment("USERNAME"), std::nullopt);
}

}  // namespace
}  // namespace kxplat
