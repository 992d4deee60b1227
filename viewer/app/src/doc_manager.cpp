// Document paths, the re-open rule and the recent-file list.
#include "viewer/app/doc_manager.h"

#include <filesystem>

#include <platform/path.h>
#include <platform/settings.h>

namespace kxview {

namespace {
// Turns typed or passed text into a document path, recognises documents by their extension and
// keeps the recent-file list, newest first, between its section of the settings file and memory.
constexpr const char* kRecentSection = "Recent File List";
}

// Drops an opening quote and cuts from the last remaining one, so that "/a/b.kxv" in quotes
// becomes the bare path. A relative path is taken from the current folder. If resolving fails, the
// absolute path is returned, and before that the native one.
std::string ViewerDocManager::NormalisePath(const std::string& text)
{
    std::string path = text;
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    if (const size_t q = path.rfind('"'); q != std::string::npos) path.erase(q);
    if (path.empty()) return path;
    path = kxplat::ToNativePath(path);
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) return path;
    const auto resolved = std::filesystem::weakly_canonical(full, ec);
    return (ec ? full : resolved).string();
}

bool ViewerDocManager::Matches(const std::string& path)
{
    return kxplat::ExtensionEquals(path, ".kxv");
}

void ViewerDocManager::ReadRecent(const std::string& iniPath)
{
    recent_.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        char value[4096];
        const std::string key = "File" + std::to_string(i);
        kxplat::GetProfileString(kRecentSection, key.c_str(), "", value, sizeof value, iniPath);
        // Missing numbers are skipped, so File1 and File3 become the first two entries.
        if (value[0] != '\0') recent_.emplace_back(value);
    }
}

bool ViewerDocManager::WriteRecent(const std::string& iniPath) const
{
    kxplat::IniFile ini;
    // Loaded first to keep the other sections; the old list is then removed whole, so a shorter
    // list leaves no stale entries.
    ini.Load(iniPath);
    ini.RemoveSection(kRecentSection);
    for (size_t i = 0; i < recent_.size(); ++i) ini.Set(kRecentSection, "File" + std::to_string(i + 1), recent_[i]);
    return ini.Save(iniPath);
}

void ViewerDocManager::AddRecent(const std::string& path)
{
    // A path already listed moves to the front instead of appearing twice. The comparison is by
    // exact text, so differently spelled paths count as two.
    std::erase(recent_, path);
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > size_t(kRecentFiles)) recent_.resize(size_t(kRecentFiles));
}

}  // namespace kxview
