// Find-files searches over opendir and the wildcard match they use.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/tt_internal.h"
#include "ttlib.h"

struct TTFindHandle {
    bool live = false;
    std::string folder;
    std::vector<std::string> names;  // matching entries, sorted as Windows lists them
    size_t next = 0;
};

namespace {

TTFindHandle* const kNoSearch = reinterpret_cast<TTFindHandle*>(static_cast<intptr_t>(-1));



// "*" and "*.*" name every entry on Windows, dotless ones included.
bool MatchesAll(const std::string& pattern) { return pattern == "*" || pattern == "*.*"; }

bool FillRecord(TTFindHandle* handle, TTFindRecord* record) {
    if (handle->next >= handle->names.size()) return false;
    const std::string& name = handle->names[handle->next++];
    if (!record) return true;
    memset(record, 0, sizeof *record);
    snprintf(record->name, sizeof record->name, "%s", name.c_str());
    std::string full = handle->folder + "/" + name;
    struct stat info{};
    if (stat(full.c_str(), &info) == 0) {
        record->attributes = S_ISDIR(info.st_mode) ? TT_FIND_DIRECTORY : TT_FIND_NORMAL;
        record->writeTime = static_cast<int64_t>(info.st_mtime);
        record->size = info.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
    }
    return true;
}

}  // namespace

extern "C" {

int TTCharEqualNoCase(int a, int b) {
    auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return lower(a & 0xFF) == lower(b & 0xFF);
}

// '*' takes one or more characters, shortest first. One '?' is fixed to the
// text when a star is met and the rest of the star behaves as the usual
// zero-or-more star, so backtracking to the last star alone is enough and the
// walk stays linear in practice.
int TTWildcardMatch(const char* text, const char* pattern) {
    if (!pattern) return 1;
    if (!text) text = "";
    const char* starPattern = nullptr;
    const char* starText = nullptr;
    const char* t = text;
    const char* p = pattern;
    while (*t) {
        if (*p == '*') {
            ++p;
            ++t;  // the one character a star must take
            starPattern = p;
            starText = t;
        } else if (*p && (*p == '?' || TTCharEqualNoCase(*p, *t))) {
            ++p;
            ++t;
        } else if (starPattern) {
            p = starPattern;
            t = ++starText;
        } else {
            return 0;
        }
    }
    return *p == '\0' ? 1 : 0;
}

TTFindHandle* TTFindFirst(const char* pattern, TTFindRecord* record) {
    std::string text = pattern && *pattern ? pattern : "./*.*";
    std::replace(text.begin(), text.end(), '\\', '/');
    size_t cut = text.find_last_of('/');
    std::string folder = cut == std::string::npos ? "." : text.substr(0, cut);
    std::string namePattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (folder.empty()) folder.push_back('/');
    auto* handle = new (std::nothrow) TTFindHandle;
    if (!handle) return kNoSearch;
    std::string native = ttNativePath(folder.c_str());
    DIR* dir = opendir(native.c_str());
    if (!dir) {
        delete handle;
        return kNoSearch;
    }
    while (dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        if (MatchesAll(namePattern) || TTWildcardMatch(entry->d_name, namePattern.c_str()))
            handle->names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(handle->names.begin(), handle->names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    handle->folder = native;
    handle->live = true;
    if (!FillRecord(handle, record)) {
        delete handle;
        return kNoSearch;
    }
    return handle;
}

int TTFindNext(TTFindHandle* handle, TTFindRecord* record) {
    if (!handle || handle == kNoSearch) {
        TTReportError(__FILE__, __LINE__, "invalid handle of find files info", 2);
        return 0;
    }
    return FillRecord(handle, record) ? 1 : 0;
}

int TTFindClose(TTFindHandle* handle) {
    if (!handle || handle == kNoSearch) return 0;
    delete handle;
    return 1;
}

int TTIsDirectoryPath(const char* path) {
    if (!path || !*path) return 0;
    struct stat info{};
    return stat(ttNativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

}  // extern "C"

