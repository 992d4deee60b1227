// Path and name helpers, line search, backups and small comparisons.
#include <unistd.h>

#include <cstring>

#include "core/tt_internal.h"
#include "ttlib.h"

extern "C" {

// Completes and takes apart path names, searches a stream for a line, makes backups and compares
// values. Output buffers come without a size, so the caller must provide what the code assumes:
// TT_FULL_PATH_MAX, TT_PATH_FIELD or TT_LINE_MAX. TTMakeCwdPath keeps only the file name of a
// relative path, so "tex/a.tga" becomes the working directory plus "a.tga".
int TTMakeCwdPath(char* out, const char* path) {
    if (!out) return 0;
    out[0] = '\0';
    if (!path) return 0;
    bool driveRooted = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    // A '/'-rooted path is already whole here.
    if (driveRooted || path[0] == '/') {
        snprintf(out, TT_FULL_PATH_MAX, "%s", path);
        return 0;
    }
    char cwd[TT_FULL_PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    // A name that does not fit leaves no path rather than a cut one.
    if (snprintf(out, TT_FULL_PATH_MAX, "%s/%s", cwd, TTGetFileName(path)) >= TT_FULL_PATH_MAX) out[0] = '\0';
    return 1;
}

void TTGetBaseName(const char* path, char* out) {
    if (!out) return;
    snprintf(out, TT_PATH_FIELD, "%s", path ? path : "");
    // The folder stays and only a dot in the last name counts: "v1.2/a.tga" gives "v1.2/a", while
    // "v1.2/a" is left whole.
    if (char* dot = ttSuffixDot(out)) *dot = '\0';
}

void TTGetSuffixPart(const char* path, char* out) {
    if (!out) return;
    char copy[TT_PATH_FIELD];
    // The dot is sought in a copy, so out may be the same buffer as path.
    snprintf(copy, sizeof copy, "%s", path ? path : "");
    const char* dot = ttSuffixDot(copy);
    snprintf(out, TT_PATH_FIELD, "%s", dot ? dot + 1 : "");
}

int TTFindLineWithText(char* line, FILE* stream, const char* text) {
    if (!stream || !text) return 0;
    char buffer[TT_LINE_MAX];
    // A line longer than the buffer arrives, and is searched, in pieces.
    while (fgets(buffer, sizeof buffer, stream)) {
        if (strstr(buffer, text)) {
            if (line) memcpy(line, buffer, strlen(buffer) + 1);
            return 1;
        }
    }
    return 0;
}

int TTBackupFile(const char* backupPath, const char* sourcePath, int keep) {
    if (!TTIsValidString(sourcePath)) return 0;
    char fallback[TT_FULL_PATH_MAX];
    if (!backupPath) {
        if (snprintf(fallback, sizeof fallback, "%s.old", sourcePath) >= static_cast<int>(sizeof fallback)) return 0;
        backupPath = fallback;
    }
    // Reports are off because a missing source is expected; no return may come before the matching
    // pop.
    TTPushReportMode(0);
    int ok = TTCopyFile(sourcePath, backupPath, keep);
    if (!ok) {
        // Nothing to back up is no failure.
        FILE* source = TTFileOpen(sourcePath, "rb");
        // A source that opens proves the copy itself failed, so ok stays 0.
        if (source)
            TTFileClose(source);
        else
            ok = 1;
    }
    TTPopReportMode();
    return ok;
}

int TTStrCompare(const char* a, const char* b) {
    int c = strcmp(a ? a : "", b ? b : "");
    // strcmp promises only a sign, so the result is folded to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int TTIsSwapped32(uint32_t a, uint32_t b) { return ttSwap32(a) == b ? 1 : 0; }

}  // extern "C"
