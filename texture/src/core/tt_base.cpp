// Reporting, error kinds, pool memory, file and memory-stream services.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/tt_internal.h"
#include "platform/read_open.h"
#include "kxr.h"
#include "ttlib.h"

namespace {

// Carries the library's messages, last-error kind, allocations and file access, both for disk
// streams and for memory blocks used as streams. A report is formatted into one shared buffer and
// handed to the callback for its severity, while log text goes straight to a stream. Failing
// services report first and then usually store a numeric kind, which TTErrorCode turns into a
// public code. The allocator sets up its pool on first use, and string copies and memory handles
// draw on it. All this state is global and has no locking.
TTMessageCallback gMessageCallback = nullptr;
TTMessageCallback gErrorCallback = nullptr;
int gErrorCount = 0;  // errors reported so far, with or without a callback
TTMessageCallback gWarningCallback = nullptr;
// Filled together by one setter; the three above keep their own setters.
TTMessageCallback gFurtherCallbacks[TT_FURTHER_CALLBACKS] = {};
// Shared by TTMessage, TTError and TTWarning, so a callback must copy text it wants to keep: the
// next report overwrites it. Longer text is cut to 511 characters plus the terminator.
char gMessageBuffer[512];
// Zero silences the error and warning reports that test it. The last-error kind is still stored,
// so a caller can run quietly and ask for the reason afterwards.
int gReportMode = 1;
int gSavedReportMode = 1;
int gLastError = 0;
// Standard output until a caller names another log stream or none.
FILE* gInfoLog = stdout;
// Tells a stream that was never chosen, which means standard output, from one deliberately set to
// null, which turns TTPrintLog off.
bool gInfoLogSet = false;
FILE* gMessageLog = nullptr;

bool gPoolReady = false;
KXRPoolContext gPool;

void FormatInto(const char* format, va_list args) {
    vsnprintf(gMessageBuffer, sizeof gMessageBuffer, format, args);
}

}  // namespace

extern "C" {

void TTSetMessageCallback(TTMessageCallback callback) { gMessageCallback = callback; }
void TTSetErrorCallback(TTMessageCallback callback) { gErrorCallback = callback; }
void TTSetWarningCallback(TTMessageCallback callback) { gWarningCallback = callback; }
void TTSetFurtherCallbacks(TTMessageCallback callback) {
    for (TTMessageCallback& slot : gFurtherCallbacks) slot = callback;
}
// A slot outside 0 to TT_FURTHER_CALLBACKS - 1 gives null instead of reading past the array.
TTMessageCallback TTGetFurtherCallback(int slot) {
    return slot >= 0 && slot < TT_FURTHER_CALLBACKS ? gFurtherCallbacks[slot] : nullptr;
}

void TTSetInfoLogFile(FILE* stream) {
    gInfoLog = stream;
    gInfoLogSet = true;
}

void TTSetMessageLogFile(FILE* stream) { gMessageLog = stream; }
FILE* TTGetMessageLogFile(void) { return gMessageLog; }

void TTPrintLog(const char* format, ...) {
    FILE* stream = gInfoLogSet ? gInfoLog : stdout;
    if (!stream) return;
    va_list args;
    va_start(args, format);
    vfprintf(stream, format, args);
    va_end(args);
}

void TTPrintErrorLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}

void TTMessage(const char* format, ...) {
    if (!gMessageCallback) return;
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    gMessageCallback(gMessageBuffer);
}

// The callbacks carry the text; nothing of it goes to standard error, where a
// bare separator would only puzzle a user.
void TTError(const char* format, ...) {
    ++gErrorCount;
    if (!gErrorCallback) return;
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    gErrorCallback(gMessageBuffer);
}

void TTWarning(const char* format, ...) {
    if (!gWarningCallback) return;
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    gWarningCallback(gMessageBuffer);
}

// Formats into a local buffer because TTError formats into the shared one. The finished text then
// passes through "%s", so a percent sign in it is not taken as a new conversion.
void TTShowError(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TTPrintLog("\n*** %s ***\n", text);
    TTError("%s", text);
}

// The source file and line are accepted but not used. Severities 2 and 3 obey the report mode; 1,
// 4 and the default are sent regardless. With the mode at zero TTError is not called at all, so
// the error count stays unchanged too.
void TTReportError(const char*, int, const char* text, int severity) {
    switch (severity) {
        case 1: TTMessage("%s%s\n", text, ""); break;
        case 2:
            if (gReportMode) TTError("fatal error : %s%s\n", text, "");
            break;
        case 3:
            if (gReportMode) TTWarning("warning : %s%s\n", text, "");
            break;
        case 4: TTPrintErrorLog("%s%s\n", text, ""); break;
        default: TTPrintLog("%s%s\n", text, ""); break;
    }
}

// Only one earlier mode is remembered. A second push before the pop replaces it, so pushes must
// not be nested if the first mode is to come back.
void TTPushReportMode(int value) {
    gSavedReportMode = gReportMode;
    gReportMode = value;
}

// Returns the mode that was in force until now, not the one it restores.
int TTPopReportMode(void) {
    int current = gReportMode;
    gReportMode = gSavedReportMode;
    return current;
}

int TTGetReportMode(void) { return gReportMode; }
void TTSetLastError(int kind) { gLastError = kind; }
int TTGetLastError(void) { return gLastError; }

// Kinds without a case of their own share TT_ERR_LAST, among them 4 (close), 9 (end of memory) and
// 10 (null string), which this code also stores.
int TTErrorCode(int kind) {
    switch (kind) {
        case 0: return TT_OK;
        case 1: return TT_ERR_MEMORY;
        case 3: return TT_ERR_OPEN;
        case 5: return TT_ERR_READ;
        case 6: return TT_ERR_WRITE;
        case 7: return TT_ERR_NO_NAME;
        default: return TT_ERR_LAST;
    }
}

int TTIsValidString(const char* text) { return text && text[0] != '\0'; }

// The returned block is filled with zeros, and the chunk builders count on that for their padding
// bytes. A negative size takes the same path as an exhausted pool: report, kind 1, null.
void* TTMalloc(int32_t size) {
    if (!gPoolReady) {
        // The pool must be initialised before the first allocation, and TTFree checks the same
        // flag before touching it.
        kxrPoolInit(&gPool);
        gPoolReady = true;
    }
    void* block = size >= 0 ? kxrPoolAlloc(&gPool, static_cast<size_t>(size)) : nullptr;
    if (!block) {
        if (gReportMode) TTError("memory allocation failed. size=%d\n", size);
        gLastError = 1;
        return nullptr;
    }
    memset(block, 0, static_cast<size_t>(size));
    return block;
}

void* TTAlloc(int32_t size) { return TTMalloc(size); }

// Null is accepted and the result is 1 in every case, so cleanup code can free pointers that were
// never filled.
int TTFree(void* block) {
    // Before the first allocation there is no pool a block could belong to.
    if (block && gPoolReady) kxrPoolFree(&gPool, block);
    return 1;
}

// The caller owns the copy and gives it back with TTFree. Null text stores kind 10 without a
// message.
char* TTStrDup(const char* text) {
    if (!text) {
        gLastError = 10;
        return nullptr;
    }
    size_t length = strlen(text);
    int saved = gReportMode;
    gReportMode = 0;  // the duplication failure has its own message
    // The limit keeps length + 1, terminator included, within int32_t: 0x7FFFFFFE is the longest
    // text that is tried.
    char* copy = length < 0x7FFFFFFF ? static_cast<char*>(TTMalloc(static_cast<int32_t>(length + 1))) : nullptr;
    // Must be restored before the test below, or the duplication message would be silenced along
    // with the allocator's.
    gReportMode = saved;
    if (!copy) {
        if (gReportMode) TTError("string duplication failed. length=%d\n", static_cast<int>(length));
        gLastError = 1;
        return nullptr;
    }
    memcpy(copy, text, length + 1);
    return copy;
}

char* TTStrCpy(char* destination, const char* source) { return strcpy(destination, source); }
char* TTStrCat(char* destination, const char* source) { return strcat(destination, source); }

FILE* TTFileOpen(const char* path, const char* mode) {
    if (!TTIsValidString(path)) {
        gLastError = 7;
        return nullptr;
    }
    FILE* file = nullptr;
    // Only the exact mode "rb" looks at registered memory files, and it does so before the disk,
    // so a registered name hides a disk file of the same name.
    if (mode && strcmp(mode, "rb") == 0) file = ttOpenMemoryFile(path);
    if (!file) {
        std::string native = ttNativePath(path);
        // Files read come from outside: only regular ones, a FIFO would block.
        const bool reading = mode && mode[0] == 'r' && !strchr(mode, '+');
        auto open = [&](const std::string& name) {
            return reading ? kxplat::OpenRegularFileStream(name) : fopen(name.c_str(), mode);
        };
        file = open(native);
        // A second attempt ignoring letter case is made for modes that begin with r, including
        // "r+". Modes that create files use the name as given, so they never land on a differently
        // spelled file.
        if (!file && mode && mode[0] == 'r') {
            std::string found = ttFindCaseInsensitive(native);
            if (!found.empty()) file = open(found);
        }
    }
    if (!file) {
        if (gReportMode) TTError("cannot open file=\"%s\" mode=%s", path, mode ? mode : "");
        gLastError = 3;
    }
    return file;
}

// Succeeds only if every byte arrived; a count of zero or less succeeds without touching the
// stream. Running into the end is a warning and any other short read an error, but both store kind
// 5.
int TTFileRead(FILE* file, void* destination, int32_t count) {
    if (count <= 0) return 1;
    if (fread(destination, 1, static_cast<size_t>(count), file) == static_cast<size_t>(count)) return 1;
    if (feof(file))
        TTReportError(__FILE__, __LINE__, "end of file", 3);
    else
        TTReportError(__FILE__, __LINE__, "cannot read file", 2);
    gLastError = 5;
    return 0;
}

int TTFileWrite(FILE* file, const void* source, int32_t count) {
    if (count <= 0) return 1;
    if (fwrite(source, 1, static_cast<size_t>(count), file) == static_cast<size_t>(count)) return 1;
    if (ferror(file)) {
        TTReportError(__FILE__, __LINE__, "cannot write file", 2);
        gLastError = 6;
        return 0;
    }
    return 1;
}

int TTFilePutDword(FILE* file, uint32_t value) {
    // Shifting the bytes out fixes the order as little-endian on any host: 0x11223344 is written
    // as 44 33 22 11.
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return TTFileWrite(file, bytes, 4);
}

int TTFileClose(FILE* file) {
    // Comes before fclose because the slot is found by comparing stream pointers. Once closed, the
    // pointer is no longer valid to compare, and the registered name would stay marked as open.
    ttReleaseMemoryFile(file);
    if (fclose(file) != 0) {
        TTReportError(__FILE__, __LINE__, "cannot close file", 2);
        gLastError = 4;
        return 0;
    }
    return 1;
}

int32_t TTFileTell(FILE* file) {
    long position = ftell(file);
    // Positions are 32-bit throughout this interface, so an offset past 2 GB is reported as a
    // failure instead of being truncated.
    if (position < 0 || position > 0x7FFFFFFF) {
        TTReportError(__FILE__, __LINE__, "cannot get file pos", 2);
        return -1;
    }
    return static_cast<int32_t>(position);
}

int TTFileSeek(FILE* file, int32_t offset, int method) {
    int whence;
    switch (method) {
        case 0: whence = SEEK_SET; break;
        case 1: whence = SEEK_CUR; break;
        case 2: whence = SEEK_END; break;
        default: TTReportError(__FILE__, __LINE__, "invalid seek method", 2); return -1;
    }
    if (fseek(file, offset, whence) != 0) {
        TTReportError(__FILE__, __LINE__, "cannot set file pos", 2);
        return 0;
    }
    return 1;
}

// The flag decides what the untyped handle really is: non-zero means FILE*, zero means TTMemFile*.
// A wrong flag would reinterpret one as the other.
int TTFileEof(void* handle, int diskFlag) {
    if (diskFlag) {
        // A stream only learns it is at its end by reading; look one byte ahead.
        FILE* file = static_cast<FILE*>(handle);
        int c = fgetc(file);
        if (c == EOF) return 1;
        // Puts the byte back, so the test does not consume data and the next read begins where it
        // would have.
        ungetc(c, file);
        return 0;
    }
    return TTMemEof(static_cast<TTMemFile*>(handle));
}

static bool ValidMem(TTMemFile* handle) { return handle && handle != TT_MEM_INVALID; }

// The handle refers to the caller's bytes without copying them, so they must outlive it. Failure
// yields TT_MEM_INVALID and not null; ValidMem rejects both.
TTMemFile* TTMemOpen(void* base, int32_t size) {
    auto* handle = static_cast<TTMemFile*>(TTMalloc(sizeof(TTMemFile)));
    if (!handle) return TT_MEM_INVALID;
    handle->base = static_cast<uint8_t*>(base);
    handle->position = 0;
    handle->size = size < 0 ? 0 : size;
    return handle;
}

int TTMemClose(TTMemFile* handle) {
    if (!ValidMem(handle)) return 0;
    // Frees the handle only; the memory it described stays with its owner.
    TTFree(handle);
    return 1;
}

int TTMemSeek(TTMemFile* handle, int32_t offset, int method) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        return 0;
    }
    // Computed in 64 bits so that position plus offset cannot overflow before the range check.
    int64_t position;
    switch (method) {
        case 0: position = offset; break;
        case 1: position = static_cast<int64_t>(handle->position) + offset; break;
        // Counts from the last byte, unlike SEEK_END on a file: with size 10, offset 0 gives 9 and
        // offset 1 gives 10, the end.
        case 2: position = static_cast<int64_t>(handle->size) - 1 + offset; break;
        default: TTReportError(__FILE__, __LINE__, "invalid seek method", 2); return 0;
    }
    if (position >= 0 && position <= handle->size) {
        handle->position = static_cast<int32_t>(position);
        return 1;
    }
    TTReportError(__FILE__, __LINE__, "cannot set mem pos", 2);
    // A seek out of range still moves the cursor, to the nearer end of the block, and then returns
    // 0.
    handle->position = position < 0 ? 0 : handle->size;
    return 0;
}

int32_t TTMemTell(TTMemFile* handle) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        return -1;
    }
    return handle->position;
}

void* TTMemGetPointer(TTMemFile* handle) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        return nullptr;
    }
    return handle->base + handle->position;
}

int TTMemEof(TTMemFile* handle) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        return 0;
    }
    return handle->position >= handle->size ? 1 : 0;
}

// Serves both directions and moves as much as fits. With size 10, position 8 and count 4, two
// bytes are transferred, the cursor stops at 10, and the call returns 0 with kind 9.
static int MemTransfer(TTMemFile* handle, void* memory, int32_t count, bool read) {
    if (!ValidMem(handle)) return 0;
    if (count < 0) count = 0;
    uint32_t remaining = handle->position < handle->size ? static_cast<uint32_t>(handle->size - handle->position) : 0;
    bool whole = static_cast<uint32_t>(count) <= remaining;
    uint32_t n = whole ? static_cast<uint32_t>(count) : remaining;
    if (n) {
        if (read)
            memcpy(memory, handle->base + handle->position, n);
        else
            memcpy(handle->base + handle->position, memory, n);
    }
    handle->position += static_cast<int32_t>(n);
    if (whole) return 1;
    TTReportError(__FILE__, __LINE__, "end of memory", 3);
    gLastError = 9;
    return 0;
}

int TTMemRead(TTMemFile* handle, void* destination, int32_t count) {
    return MemTransfer(handle, destination, count, true);
}

int TTMemWrite(TTMemFile* handle, const void* source, int32_t count) {
    return MemTransfer(handle, const_cast<void*>(source), count, false);
}

}  // extern "C"

int ttErrorCount() { return gErrorCount; }
