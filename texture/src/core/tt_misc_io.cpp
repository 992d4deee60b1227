// Log streams, allocation with the caller's position, fixed-size reads and
// writes over files, memory files and buffer cursors, whole-file memory files.
#include <cstdarg>
#include <cstring>

#include "core/tt_internal.h"
#include "kxr.h"
#include "ttlib.h"

namespace {

// Wraps the core stream, memory-file and cursor calls in helpers of fixed width, and adds a pool
// allocator and a memory file that holds a whole file. The pool state here is shared by
// vbqInitMallocList, vbqMalloc and vbqFreeAll, which have to run in that order; the flag says
// whether the pool is live. TTMemFileOpen reads a file into one block, lays a memory file over it
// and keeps the stream open, and TTMemFileClose takes those pieces down again.
bool gVbqReady = false;
KXRPoolContext gVbqPool;

// Two values mean "no handle": null, and the TT_MEM_INVALID marker that TTMemOpen returns on
// failure.
bool ValidMem(TTMemFile* handle) { return handle && handle != TT_MEM_INVALID; }

}  // namespace

extern "C" {

void* TTMallocAt(int32_t size, const char* file, int line) {
    void* block = TTMalloc(size);
    // The position is used only for the message, and only when reporting is on; the caller still
    // has to test for null.
    if (!block && TTGetReportMode()) TTError("allocated at %s(%d)\n", file ? file : "", line);
    return block;
}

char* TTStrDupAt(const char* text, const char* file, int line) {
    char* copy = TTStrDup(text);
    if (!copy && TTGetReportMode()) TTError("duplicated at %s(%d)\n", file ? file : "", line);
    return copy;
}

int TTFreeAt(void* block) { return TTFree(block); }
void TTNullMessage(const char*) {}
void TTNoConversion(void) {}

void vbqInitMallocList(void) {
    // Skipped while the pool is live, so a repeated call does not reset a context that blocks have
    // already come from.
    if (!gVbqReady) kxrPoolInit(&gVbqPool);
    gVbqReady = true;
}

void* vbqMalloc(int32_t size) {
    // A negative size has to stop here: cast to size_t, -1 would become the largest possible
    // request.
    if (!gVbqReady || size < 0) return nullptr;
    void* block = kxrPoolAlloc(&gVbqPool, static_cast<size_t>(size));
    if (block) memset(block, 0, static_cast<size_t>(size));
    return block;
}

void vbqFreeAll(void) {
    if (!gVbqReady) {
        TTError("Error: You must call vbqInitMallocList for VBQObject %s\n", "SSObjectFree");
        return;
    }
    kxrPoolFreeAll(&gVbqPool);
    // Dropping the flag makes vbqMalloc return null until vbqInitMallocList runs again.
    gVbqReady = false;
}

int TTFileReadByte(FILE* stream, uint8_t* out) { return TTFileRead(stream, out, 1); }
int TTFileReadWord(FILE* stream, uint16_t* out) { return TTFileRead(stream, out, 2); }
int TTFileReadDword(FILE* stream, uint32_t* out) { return TTFileRead(stream, out, 4); }

int TTFilePutByte(FILE* stream, uint32_t value) {
    // Only the low 8 bits go out, so 0x1FF is written as 0xFF.
    uint8_t byte = static_cast<uint8_t>(value);
    return TTFileWrite(stream, &byte, 1);
}

int TTFilePutWord(FILE* stream, uint32_t value) {
    uint16_t word = static_cast<uint16_t>(value);
    return TTFileWrite(stream, &word, 2);
}

int TTFileWriteBytes(FILE* stream, const void* data, int32_t length) { return TTFileWrite(stream, data, length); }

int TTFileWriteText(FILE* stream, const char* text) {
    if (!text) return 0;
    // The terminating zero is part of the record: "abc" is written as 4 bytes.
    return TTFileWrite(stream, text, static_cast<int32_t>(strlen(text) + 1));
}

int TTMemReadByte(TTMemFile* handle, uint8_t* out) { return TTMemRead(handle, out, 1); }
int TTMemReadWord(TTMemFile* handle, uint16_t* out) { return TTMemRead(handle, out, 2); }
int TTMemReadDword(TTMemFile* handle, uint32_t* out) { return TTMemRead(handle, out, 4); }

int TTMemPutByte(TTMemFile* handle, uint32_t value) {
    uint8_t byte = static_cast<uint8_t>(value);
    return TTMemWrite(handle, &byte, 1);
}

int TTMemPutWord(TTMemFile* handle, uint32_t value) {
    uint16_t word = static_cast<uint16_t>(value);
    return TTMemWrite(handle, &word, 2);
}

int TTMemPutDword(TTMemFile* handle, uint32_t value) { return TTMemWrite(handle, &value, 4); }
int TTMemWriteBytes(TTMemFile* handle, const void* data, int32_t length) { return TTMemWrite(handle, data, length); }

int TTMemWriteText(TTMemFile* handle, const char* text) {
    if (!text) return 0;
    return TTMemWrite(handle, text, static_cast<int32_t>(strlen(text) + 1));
}

int TTBufReadByte(uint8_t** cursor, uint8_t* out) { return TTBufRead(cursor, out, 1, 1); }
int TTBufReadWord(uint8_t** cursor, uint16_t* out) { return TTBufRead(cursor, out, 2, 1); }
int TTBufReadDword(uint8_t** cursor, uint32_t* out) { return TTBufRead(cursor, out, 4, 1); }

uint32_t TTGetShort(FILE* stream) { return TTGetWord(stream); }
int TTPutShort(FILE* stream, uint32_t value, int bigEndian) { return TTPutWord(stream, value, bigEndian); }
int TTPutLong(FILE* stream, uint32_t value, int bigEndian) { return TTPutDword(stream, value, bigEndian); }

int32_t TTMemGetSize(TTMemFile* handle) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        // An empty memory file has size 0, so -1 can't be mistaken for a real size.
        return -1;
    }
    return handle->size;
}

int TTMemAtEnd(TTMemFile* handle) {
    if (!ValidMem(handle)) {
        TTReportError(__FILE__, __LINE__, "invalid handle of memory map info", 2);
        // An invalid handle gives the same answer as "more to read", so a loop that waits for 1
        // needs a valid handle to begin with.
        return 0;
    }
    return handle->position >= handle->size ? 1 : 0;
}

TTMemFileRecord* TTMemFileOpen(const char* path, const char* mode) {
    // Failure is the pointer value -1, not null, so callers must compare against that.
    auto* const failed = reinterpret_cast<TTMemFileRecord*>(static_cast<intptr_t>(-1));
    FILE* file = TTFileOpen(path, mode);
    if (!file) return failed;
    int32_t size = TTFileGetSize(file);
    auto* record = static_cast<TTMemFileRecord*>(TTMalloc(sizeof(TTMemFileRecord)));
    // The block holds the whole file; an empty file still gets a byte.
    void* block = size >= 0 && record ? TTMalloc(size > 0 ? size : 1) : nullptr;
    // One test covers a failed size query, either failed allocation and a failed read, because
    // block stays null in the first three cases.
    if (!block || !TTFileRead(file, block, size)) {
        TTFree(block);
        TTFree(record);
        TTFileClose(file);
        return failed;
    }
    record->memory = TTMemOpen(block, size);
    if (record->memory == TT_MEM_INVALID) {
        // The block still belongs to this function here; once TTMemOpen succeeds it is reached
        // through memory->base.
        TTFree(block);
        TTFree(record);
        TTFileClose(file);
        return failed;
    }
    record->writeFlag = mode && strchr(mode, 'w') ? 1 : 0;
    record->file = file;
    return record;
}

int TTMemFileClose(TTMemFileRecord* record) {
    if (!record || record == reinterpret_cast<TTMemFileRecord*>(static_cast<intptr_t>(-1))) return 0;
    int ok = 1;
    if (ValidMem(record->memory)) {
        // The base goes first, because the handle closed on the next line is the way to reach it.
        TTFree(record->memory->base);
        TTMemClose(record->memory);
    }
    // Only closing the stream can change the result; a record without one reports 1.
    if (record->file) ok = TTFileClose(record->file);
    TTFree(record);
    return ok;
}

}  // extern "C"
