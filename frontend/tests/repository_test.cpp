// Committed data files travel to other machines: a folder of the machine
// that wrote them would send the user's output there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "support/fe_support.h"

namespace {

bool IsDataFile(const std::string& name) {
  if (name.rfind("samples/", 0) == 0) return true;
  for (const char* ext : {".kxr", ".zqa", ".ini", ".xml"}) {
    const std::string e(ext);
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

// The first "/tmp", "/home"... that starts a path, or "".
std::string MachineFolder(const std::string& text) {
  for (const char* root : {"/tmp", "/home", "/root", "/work", "/build", "/Users", "/var"}) {
    const std::string r(root);
    for (size_t at = text.find(r); at != std::string::npos; at = text.find(r, at + 1)) {
      const char before = at > 0 ? text[at - 1] : ' ';
      const char after = at + r.size() < text.size() ? text[at + r.size()] : '\n';
      if (std::isalnum(static_cast<unsigned char>(before)) || std::string("._~-").find(before) != std::string::npos)
        continue;
      if (after == '/' || after == '"' || after == '\n' || after == '\r') return text.substr(at, 40);
    }
  }
  return "";
}

TEST(Repository, CommittedDataNamesNoMachineFolder) {
  FILE* git = popen("git -C '" ZQKG_SOURCE_ROOT "' ls-files 2>/dev/null", "r");
  ASSERT_NE(git, nullptr);
  std::vector<std::string> files;
  char line[1024];
  while (std::fgets(line, sizeof line, git)) {
    std::string name(line);
    name.erase(name.find_last_not_of("\r\n") + 1);
    if (IsDataFile(name)) files.push_back(name);
  }
  if (pclose(git) != 0 || files.empty()) GTEST_SKIP() << "not a git checkout";
  EXPECT_NE(std::find(files.begin(), files.end(), "samples/sample.kxr"), files.end());
  for (const std::string& name : files)
    EXPECT_EQ(MachineFolder(fetest::ReadText(std::string(ZQKG_SOURCE_ROOT) + "/" + name)), "") << name;
}

TEST(Repository, SampleOptionsKeepTheDefaultFolder) {
  const std::string text = fetest::ReadText(ZQKG_SOURCE_ROOT "/samples/sample.kxr");
  EXPECT_NE(text.find("\noutputDirName               \".\"\n"), std::string::npos);
}

}  // namespace
