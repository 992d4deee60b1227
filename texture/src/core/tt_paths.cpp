// Path helpers. Paths written on Windows arrive with '\' and drive letters;
// they are turned into '/' paths before the file system sees them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "platform/path.h"
#include "ttlib.h"

// Splits, joins and completes paths that may use either separator, and passes native paths to
// kxplat and stat for questions about real files. The splitting functions build on TTGetFileName,
// which finds the character after the last '/' or '\'. Text stored through CopyBounded is cut to
// the assumed capacity, so destinations must really have TT_FULL_PATH_MAX or TT_JOIN_PATH_MAX
// bytes.
std::string ttNativePath(const char* path) { return kxplat::ToNativePath(path ? path : ""); }

bool ttSameFile(const char* a, const char* b) {
    if (!TTIsValidString(a) || !TTIsValidString(b)) return false;
    struct stat first, second;
    // Device and inode identify the file, so two spellings or links match; if either file is
    // missing the answer is false.
    return stat(ttNativePath(a).c_str(), &first) == 0 && stat(ttNativePath(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string ttFindCaseInsensitive(const std::string& nativePath) {
    auto found = kxplat::ResolveCaseInsensitive(nativePath);
    // An empty string stands for "not found".
    return found ? *found : std::string();
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDriveRoot(const char* path) {
    char c = path[0];
    // The tests run left to right and stop at a terminator, so "" and "C" are never read past
    // their end. "C:x" has no root.
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && IsSeparator(path[2]);
}

void CopyBounded(char* destination, size_t capacity, const std::string& text) {
    // Capacity must be at least 1. With capacity 4, "abcd" is cut to "abc" and the zero takes the
    // last byte.
    size_t n = text.size() < capacity ? text.size() : capacity - 1;
    memcpy(destination, text.data(), n);
    destination[n] = '\0';
}

std::string ForwardSlashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

}  // namespace

const char* ttSuffixDot(const char* path) {
    // Searching only the name keeps a folder dot from counting: "v1.2/a" has no suffix.
    return path ? strrchr(TTGetFileName(path), '.') : nullptr;
}

extern "C" {

// The result points into path, so it lives only as long as path does; "tex/" gives the empty
// string at its end.
const char* TTGetFileName(const char* path) {
    if (!path) return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (IsSeparator(*p)) name = p + 1;
    return name;
}

int TTMakeFullPath(char* destination, const char* path) {
    if (!path) path = "";
    // Both "C:\x" and "/x" are absolute here: the second is the only kind Linux has.
    if (HasDriveRoot(path) || IsSeparator(path[0])) {
        // An absolute path is copied with its separators unchanged; 0 tells the caller that
        // nothing was put in front.
        CopyBounded(destination, TT_FULL_PATH_MAX, path);
        return 0;
    }
    char cwd[TT_FULL_PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    std::string full = cwd;
    // A working directory of "/" already ends in a separator and must not get a second one.
    if (full.empty() || !IsSeparator(full.back())) full += '/';
    // The whole relative path is kept so "tex/a.tga" names the file in "tex".
    full += ForwardSlashes(path);
    CopyBounded(destination, TT_FULL_PATH_MAX, full);
    return 1;
}

int TTJoinPath(char* destination, const char* folder, const char* path) {
    std::string dir = folder ? folder : "";
    if (dir.size() >= TT_JOIN_PATH_MAX) dir.resize(TT_JOIN_PATH_MAX - 1);
    if (!dir.empty() && !IsSeparator(dir.back())) dir += '/';
    // Only the name of path is used: "out" and "tex/a.tga" give "out/a.tga".
    std::string joined = ForwardSlashes(dir) + TTGetFileName(path ? path : "");
    CopyBounded(destination, TT_JOIN_PATH_MAX, joined);
    return 1;
}

int TTGetDirName(char* destination, const char* path) {
    destination[0] = '\0';
    if (!TTIsValidString(path)) return 0;
    // The cut includes the separator, so "tex/a.tga" gives "tex/". The destination must hold that
    // part plus a zero, since the copy has no bound.
    size_t cut = static_cast<size_t>(TTGetFileName(path) - path);
    memcpy(destination, path, cut);
    destination[cut] = '\0';
    return cut ? 1 : 0;
}

char* TTGetPathPart(const char* path, int part) {
    if (!path) path = "";
    std::string text = path;
    std::string drive;
    // The drive comes off first, so "C:\tex\a.tga" splits into "C:", "\tex\", "a" and ".tga",
    // which join back to the original. The returned part is a TTStrDup copy that the caller owns.
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        drive = text.substr(0, 2);
        text = text.substr(2);
    }
    size_t nameStart = static_cast<size_t>(TTGetFileName(text.c_str()) - text.c_str());
    std::string dir = text.substr(0, nameStart);
    std::string name = text.substr(nameStart);
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot);
    switch (part) {
        case 0: return TTStrDup(drive.c_str());
        case 1: return TTStrDup(dir.c_str());
        case 2: return TTStrDup(stem.c_str());
        case 3: return TTStrDup(suffix.c_str());
        default: return nullptr;
    }
}

void TTSplitPath(const char* path, char* folder, char* file) {
    if (!path) path = "";
    size_t cut = static_cast<size_t>(TTGetFileName(path) - path);
    if (folder) CopyBounded(folder, TT_FULL_PATH_MAX, ForwardSlashes(std::string(path, cut)));
    // The name needs no slash conversion, because nothing after the last separator can be one.
    if (file) CopyBounded(file, TT_FULL_PATH_MAX, path + cut);
}

void TTNormalizePath(char* out, const char* path) {
    if (!out) return;
    std::string folder(TT_FULL_PATH_MAX, '\0'), file(TT_FULL_PATH_MAX, '\0');
    TTSplitPath(path, folder.data(), file.data());
    // Taking both buffers as C strings ends each at its first zero; otherwise the padding would
    // come between folder and name.
    CopyBounded(out, TT_FULL_PATH_MAX, std::string(folder.c_str()) + file.c_str());
}

}  // extern "C"
