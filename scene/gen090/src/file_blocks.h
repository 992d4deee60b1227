// Item blocks of the 0.90 scene files: the rows of each block as a table of
// fields that one engine writes and reads, and the per-block writers and
// readers that add the nested blocks.
#pragma once

#include <cstdint>

#include "file_format.h"
#include "file_reader.h"
#include "file_writer.h"
#include "zqr090.h"

namespace zqr090::file {

enum class Kind : uint8_t {
    kInt,        // sint32 member
    kEnum,       // sint32 member written by name
    kString,     // full name or text
    kFloat,      // one float
    kFloats,     // n float components of one member, as a tuple
    kPair,       // two one-float members (member, member + 1) as a UV pair
    kBool,       // word member written true when not 0
    kBool3,      // three bool members (member .. member + 2)
    kFloatArray, // n float components as a multi-line array
    kUserWords,  // four sint32 user words
    kLink,       // link line; count member checked when given
    kUserData,   // the user-data link line
    kRunningIndex,  // Vertex: index that runs on when the line is left out
};

inline constexpr uint8_t kReadOnly = 1;  // accepted when read, never written

struct Field {
    const Keyword* row;
    Kind kind;
    uint32_t member;
    int32_t n = 1;               // components (tuples, arrays)
    int32_t form = kFormInt32;   // tuple form
    uint32_t countMember = 0;    // links: count that must agree
    const EnumTable* names = nullptr;
    uint8_t flags = 0;
};

struct FieldTable {
    const Field* fields;
    int32_t count;
};

// Link rows that were present ("----") while the fields were read, by field index.
struct Presence {
    uint64_t bits = 0;
    bool Has(const FieldTable& table, uint32_t member) const;
};

// Writes the lines of one element's fields (read-only fields skipped).
int WriteFields(Writer& w, ZQR090_HANDLE* h, int32_t index, const FieldTable& table, int depth);
// Reads member lines up to "}" for element `index`; `running` serves the
// running-index field.
int ReadFields(Reader& r, ZQR090_HANDLE* h, int32_t index, const FieldTable& table, Presence* present,
               int32_t* running = nullptr);
// Header `name` and "{": 0, else `wrongHeader` or `noBrace`.
int OpenBlock(Reader& r, const char* name, int wrongHeader = kWrongBlock, int noBrace = kWrongBlock);

// Handle helpers over the checked access.
int GetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out);
int GetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out);
int SetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value);
int SetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE& value);

// Dispatch by item type. Writing: `count` elements of a list item, `nameIndex`
// for the vector lists. Reading: creates the items in `target`.
int WriteItem(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth);
int ReadItem(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex);

// A nested block: writes it and, when it failed, the structure-error line.
int WriteNested(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth);
// Reads a nested block of `itemType` and stores it into `member` of element `index`.
int ReadNested(Reader& r, ZQR090_HANDLE* parent, int32_t index, uint32_t member, int32_t itemType, int32_t count,
               int32_t nameIndex = 0);

// The blocks.
int WriteScene(Writer&, ZQR090_HANDLE*, int depth);
int ReadScene(Reader&, ZQR090_HANDLE* target);
int WriteObject(Writer&, ZQR090_HANDLE*, int depth);
int ReadObject(Reader&, ZQR090_HANDLE* target);
int WriteNode(Writer&, ZQR090_HANDLE*, int depth);
int ReadNode(Reader&, ZQR090_HANDLE* target);
int WriteModel(Writer&, ZQR090_HANDLE*, int depth);
int ReadModel(Reader&, ZQR090_HANDLE* target);
int WritePolygon(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadPolygon(Reader&, ZQR090_HANDLE* target, int32_t count);
int WritePolygonVertex(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadPolygonVertex(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteVertex(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadVertex(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteEnvWeight(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadEnvWeight(Reader&, ZQR090_HANDLE* target, int32_t count);
int WritePicture(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadPicture(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteMaterial(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadMaterial(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteTexture(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadTexture(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteSingleItem(Writer&, ZQR090_HANDLE*, int depth);  // instance, bone, IK parts
int ReadSingleItem(Reader&, int32_t itemType, ZQR090_HANDLE* target);
int WriteIKChain(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadIKChain(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteVectorList(Writer&, ZQR090_HANDLE*, int32_t count, int32_t nameIndex, int depth);
int ReadVectorList(Reader&, int32_t itemType, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex);
bool IsKeyType(int32_t itemType);
int WriteKeyList(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadKeyList(Reader&, int32_t itemType, ZQR090_HANDLE* target, int32_t count);

}  // namespace zqr090::file
