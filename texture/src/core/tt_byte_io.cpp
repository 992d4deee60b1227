// Single-value readers and writers, registered memory files, the VQ
// progress line, the stopwatch and the remembered source path.
#include <sys/time.h>

#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Lets bytes in memory be opened by name as read streams, and adds small readers and writers for
// single values, a progress line and a stopwatch. TTRegisterMemoryFile fills one of four slots,
// TTFileOpen reaches it through ttOpenMemoryFile, and TTFileClose detaches the stream through
// ttReleaseMemoryFile. The slots, the start time and the source path are global state.
struct MemorySlot {
    std::string name;
    // Borrowed from the caller: the bytes must stay in place while the slot is registered or a
    // stream on it is open.
    const void* data = nullptr;
    int32_t size = 0;
    FILE* handle = nullptr;
    bool inUse = false;
};
MemorySlot gSlots[4];

std::string gSourcePath;
struct timeval gStart {}, gLast {};

}  // namespace

FILE* ttOpenMemoryFile(const char* path) {
    for (auto& slot : gSlots) {
        // A slot serves one stream at a time. While it is open, another request for the name goes
        // on to later slots and then, in TTFileOpen, to the disk.
        if (!slot.inUse || slot.handle || slot.name != path) continue;
        // A read-only stream over the registered bytes behaves like the file.
        slot.handle = fmemopen(const_cast<void*>(slot.data), static_cast<size_t>(slot.size), "rb");
        return slot.handle;
    }
    return nullptr;
}

void ttReleaseMemoryFile(FILE* file) {
    for (auto& slot : gSlots)
        if (slot.handle == file) slot.handle = nullptr;
}

extern "C" {

// Returns 0 when all four slots are taken. Names are not compared, so registering one twice uses
// two slots.
int TTRegisterMemoryFile(const char* name, const void* data, int32_t size) {
    if (!TTIsValidString(name) || !data || size <= 0) return 0;
    for (auto& slot : gSlots) {
        if (slot.inUse) continue;
        slot.name = name;
        slot.data = data;
        slot.size = size;
        slot.handle = nullptr;
        slot.inUse = true;
        return 1;
    }
    return 0;
}

void TTUnregisterMemoryFile(const char* name) {
    for (auto& slot : gSlots)
        if (slot.inUse && name && slot.name == name) slot = MemorySlot{};
}

int TTFileGetByte(FILE* handle) {
    int c = fgetc(handle);
    return c == EOF ? -1 : c;
}

// A missing byte reads as -1 and is combined as it is.
uint32_t TTFileGetWord(FILE* handle) {
    // The two initialisers run in order, so the low byte is read first: bytes 34 12 give 0x1234.
    int b0 = TTFileGetByte(handle), b1 = TTFileGetByte(handle);
    return static_cast<uint32_t>(b0 + 256 * b1);
}

uint32_t TTFileGetDword(FILE* handle) {
    uint32_t low = TTFileGetWord(handle), high = TTFileGetWord(handle);
    return low + (high << 16);
}

int TTGetByte(FILE* handle) { return TTFileGetByte(handle); }
uint32_t TTGetWord(FILE* handle) { return TTFileGetWord(handle); }
uint32_t TTGetDword(FILE* handle) { return TTFileGetDword(handle); }
uint32_t TTGetLong(FILE* handle) { return TTFileGetDword(handle); }

int TTPutByte(FILE* stream, int byte) { return fputc(byte & 0xFF, stream) != EOF; }

int TTPutWord(FILE* stream, uint32_t value, int bigEndian) {
    uint8_t b[2];
    if (bigEndian)
        b[0] = static_cast<uint8_t>(value >> 8), b[1] = static_cast<uint8_t>(value);
    else
        ttPut16(b, value);
    return fwrite(b, 1, 2, stream) == 2;
}

int TTPutDword(FILE* stream, uint32_t value, int bigEndian) {
    uint8_t b[4];
    ttPut32(b, bigEndian ? ttSwap32(value) : value);
    return fwrite(b, 1, 4, stream) == 4;
}

void TTShowVqProgress(float fraction) {
    // Ends in a carriage return, so the next call overwrites the same console line.
    TTPrintLog("COMPRESSION IS %d%% COMPLETE     \r", static_cast<int>(fraction * 100));
}

void TTTimerStart(void) {
    gettimeofday(&gStart, nullptr);
    gLast = gStart;
}

float TTTimerElapsed(void) {
    gettimeofday(&gLast, nullptr);
    long seconds = gLast.tv_sec - gStart.tv_sec;
    // May be negative and still adds up: from 1.9 s to 3.1 s, seconds is 2 and millis is -800,
    // giving 1.2.
    long millis = (gLast.tv_usec / 1000) - (gStart.tv_usec / 1000);
    return static_cast<float>(seconds * 1000 + millis) / 1000.0f;
}

void TTSetSourcePath(const char* path) {
    // Null leaves the remembered path as it was.
    if (path) gSourcePath = path;
}

const char* TTGetSourcePath(void) { return gSourcePath.c_str(); }

}  // extern "C"
