// Typed-struct text: writes a tree of plain records as readable text and
// reads it back, driven by descriptor tables. One write or read at a time
// (the settings and the nesting depth are module state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Value types of members.
inline constexpr uint32_t VBQ_VALUE_NAMED_INT = 0x1;
inline constexpr uint32_t VBQ_VALUE_INT = 0x2;
inline constexpr uint32_t VBQ_VALUE_FLOATS = 0x4;
inline constexpr uint32_t VBQ_VALUE_TEXT = 0x10;
inline constexpr uint32_t VBQ_VALUE_SWITCH = 0x12;
inline constexpr uint32_t VBQ_VALUE_ARRAY = 0x8200011;
inline constexpr uint32_t VBQ_VALUE_COUNTED = 0x200000;

// Text forms.
inline constexpr uint32_t VBQ_FORM_NAMED_INT = 0x10100;
inline constexpr uint32_t VBQ_FORM_INT = 0x20100;
inline constexpr uint32_t VBQ_FORM_FLOAT = 0x40100;
inline constexpr uint32_t VBQ_FORM_SWITCH = 0x400100;
inline constexpr uint32_t VBQ_FORM_TEXT = 0x100100;
inline constexpr uint32_t VBQ_FORM_FLOAT3 = 0x40400;
inline constexpr uint32_t VBQ_FORM_FLOAT4 = 0x40800;
inline constexpr uint32_t VBQ_FORM_COUNT = 0x200100;
inline constexpr uint32_t VBQ_FORM_UNKNOWN = 0x8000000;

inline constexpr uint32_t VBQ_KIND_RECORD = 0x100100;

// Member flags.
inline constexpr uint32_t VBQ_NOT_READ = 0x1;
inline constexpr uint32_t VBQ_NOT_WRITTEN = 0x2;

// Results.
inline constexpr int VBQ_OK = 0;
inline constexpr int VBQ_ERR_OPEN = 1;
inline constexpr int VBQ_ERR_NO_SETTINGS = 2;
inline constexpr int VBQ_ERR_NO_TYPES = 3;
inline constexpr int VBQ_ERR_NO_RECORD = 4;  // writing: no record; reading: no out pointer
inline constexpr int VBQ_ERR_NO_ALLOCATOR = 5;
// Reading: a count, a nesting or an allocation the file asks for cannot be met.
inline constexpr int VBQ_ERR_CONTENT = 6;

struct VBQNameEntry {
    int32_t value;
    const char* name;
};

struct VBQNameTable {
    int32_t count;
    const VBQNameEntry* entries;
};

struct VBQTypeDesc;

struct VBQArrayDesc {
    size_t countPlace;    // int32 element count in the owning record
    size_t pointerPlace;  // element pointer in the owning record
    const VBQTypeDesc* elementType;
};

struct VBQMemberDesc {
    int32_t enabled;
    int32_t id;
    const char* name;
    uint32_t valueType;
    size_t place;
    int32_t count;
    uint32_t textForm;
    uint32_t flags;
    const VBQNameTable* names;
    const VBQArrayDesc* array;
};

struct VBQTypeDesc {
    int32_t id;
    const char* name;
    uint32_t kind;
    size_t size;
    const int32_t* memberCount;
    const VBQMemberDesc* members;
};

// Writer settings.
struct VBQObject {
    const VBQTypeDesc* const* types;  // the first is the root type
    int32_t typeCount;
    const char* const* header;        // null-terminated; written as they are
    int32_t indent = 1;
    int32_t indentWidth = 4;
    int32_t blankLine = 1;
};

struct VBQReader {
    const VBQTypeDesc* const* types;
    int32_t typeCount;
    void* (*allocate)(size_t size);  // zero-initialised; null when memory runs out
};

using VBQErrorCallback = void (*)(int code, const char* text);
using VBQMessageCallback = void (*)(const char* text);

void vbqSetErrorCallback(VBQErrorCallback callback);
void vbqSetMessageCallback(VBQMessageCallback callback);

// The write file collects the text and replaces its target only when closed
// complete. Null when the target folder cannot take a file (error 1 reported).
struct VBQFile;
VBQFile* vbqOpenWriteFile(const char* fileName, const char* mode);
// False when the file could not be completed.
bool vbqCloseWriteFile(VBQFile* file);
void vbqWriteLines(VBQFile* file, const char* const* lines);
void vbqWriteLine(VBQFile* file, const char* text);
void vbqWriteText(VBQFile* file, const std::string& text);

int vbqWriteStruct(VBQFile* file, const VBQObject* settings, const void* root);
int vbqReadStruct(const char* fileName, const VBQReader* settings, void** root);
// The same on text held in memory (the file reader's core).
int vbqReadStructText(const char* data, size_t size, const VBQReader* settings, void** root);

// Nesting depth shared with the tree dumps of the motion base information.
int vbqGetDepth();
void vbqSetDepth(int depth);

// Pooled memory for the texture library.
void vbqInitMallocList();
void* vbqMalloc(size_t size);
char* vbqStrDup(const char* text);
void vbqFree(void* block, const char* structureName);
int32_t vbqGetMallocCount();
int32_t vbqGetFreeCount();
