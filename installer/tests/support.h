// What the installer tests share: a temporary folder tree and catalog rows.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/catalog.h"

namespace instavel_test {

// Gives each test a private folder on disk and builds catalog rows to go with it. A TempTree makes
// its folder on construction and deletes it with everything inside on destruction, so paths taken
// from it last only as long as the object. File makes the parents it needs through Folder, so a
// test can name a deep path straight away.
class TempTree {
 public:
  TempTree() {
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "instavel_XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    // Reachable by the unprivileged user of the permission tests.
    ::chmod(root_.c_str(), 0777);
  }
  ~TempTree() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the same folder a second time.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // Folders are made 0777 so the permission tests can write into them.
  std::string Folder(const std::string& relative) const {
    const std::filesystem::path path = Path(relative);
    std::filesystem::create_directories(path);
    // Climbs from the new folder to just below the root, because the umask may have narrowed the
    // mode at creation.
    for (std::filesystem::path p = path; p.string().size() > root_.size(); p = p.parent_path())
      ::chmod(p.c_str(), 0777);
    return path.string();
  }
  std::string File(const std::string& relative, const std::string& content = "data") const {
    const std::filesystem::path path = Path(relative);
    Folder(std::filesystem::path(relative).parent_path().string());
    // The unnamed stream closes at the end of this statement, so the content is written before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

 private:
  std::string root_;
};

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// A file that cannot be opened reads as an empty string.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One application; by default a single plug-in for "Application\Plugins".
inline instavel::CatalogApplication App(std::string name, std::string version, bool x64 = false,
                                        std::vector<instavel::CatalogFile> files = {}) {
  instavel::CatalogApplication app;
  app.displayName = std::move(name);
  app.versionFolder = std::move(version);
  app.x64 = x64;
  app.files = files.empty() ? std::vector<instavel::CatalogFile>{{"tool.so", "Application\\Plugins"}} : std::move(files);
  return app;
}

}  // namespace instavel_test
