// The viewer's document handling: which paths open as documents, the
// re-open rule (an open document is read again, not only shown) and the
// list of the four most recent documents in the settings file.
#pragma once

#include <string>
#include <vector>

namespace kxview {

inline constexpr int kRecentFiles = 4;
inline constexpr const char* kOpenFailedText = "Failed to open document.";

class ViewerDocManager {
public:
    // A leading double quote is skipped and the text cut at the last one;
    // the rest made a full path with links resolved.
    static std::string NormalisePath(const std::string& text);
    // The one document kind: "*.kxv", in any letter case.
    static bool Matches(const std::string& path);

    void ReadRecent(const std::string& iniPath);
    bool WriteRecent(const std::string& iniPath) const;
    // To the top of the list, at most four kept.
    void AddRecent(const std::string& path);
    const std::vector<std::string>& recent() const { return recent_; }

    // The document now shown ("" for none).
    std::string current;

private:
    std::vector<std::string> recent_;
};

}  // namespace kxview
