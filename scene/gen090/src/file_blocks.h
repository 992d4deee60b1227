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
    kInts,       // n sint32 components of one member as an int tuple (form)
    kKeyTypes,   // n key item types of one member by their key type names
    kLinkMarks,  // one mark per axis of the link `member`, from the n counts in countMember
};

inline constexpr uint8_t kReadOnly = 1;   // accepted when read, never written
inline constexpr uint8_t kWriteOnly = 2;  // written, never matched when read (its twin reads)
inline constexpr uint8_t kTwin = 4;       // another spelling of a row with the same member:
                                          // a line of either takes both
inline constexpr uint8_t kCountedLink = 8;  // link line written from its count alone; the list
                                            // is checked when it is written
inline constexpr uint8_t kLooseLink = 16;   // link line read only while its count is 0

struct Field {
    const Keyword* row;
    Kind kind;
    uint32_t member;
    int32_t n = 1;               // components (tuples, arrays)
    int32_t form = kFormInt32;   // tuple form
    uint32_t countMember = 0;    // links: count that must agree
    const EnumTable* names = nullptr;
    uint8_t flags = 0;
    // Tuples of ints, key types and link marks whose components are members
    // of their own: component k is member + k * stride (0: one member).
    int32_t stride = 0;
};

struct FieldTable {
    const Field* fields = nullptr;
    int32_t count = 0;
    // Worked out once per table, not per element read: the fields a line
    // may match, and whether any field is a twin.
    uint64_t readable = 0;
    bool twins = false;

    constexpr FieldTable() = default;
    constexpr FieldTable(const Field* f, int32_t n) : fields(f), count(n) {
        for (int32_t k = 0; k < n && k < 64; ++k) {
            twins |= (f[k].flags & kTwin) != 0;
            if (!(f[k].flags & kWriteOnly)) readable |= uint64_t{1} << k;
        }
    }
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

// Handle helpers over the checked access. GetLink, GetInts and SetLinks
// move every component of the member.
int GetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out);
int GetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out);
int GetInts(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out);
int SetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value);
int SetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE& value);
int SetLinks(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* values);

// Dispatch by item type. Writing: `count` elements of a list item, `nameIndex`
// for the vector lists. Reading: creates the items in `target`.
int WriteItem(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth);
int ReadItem(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex);

// A nested block: writes it and, when it failed, the structure-error line.
int WriteNested(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth);
// Reads a nested block of `itemType` and stores it into `member` of element `index`.
int ReadNested(Reader& r, ZQR090_HANDLE* parent, int32_t index, uint32_t member, int32_t itemType, int32_t count,
               int32_t nameIndex = 0);

// Key lists below an animation item. The writer takes the parent's depth:
// after an ItemIDKey or QuaternionKey list, whose body stands one tab deeper,
// the parent's later blocks stand one tab deeper too.
int WriteKeyListNested(Writer& w, ZQR090_HANDLE* list, int32_t count, int* depth);
// The lists of an axis group (`n` handles in `linkMember`), each with keys.
int WriteKeyGroup(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t linkMember, int n, int* depth);

// Key types a parent takes for one of its lists.
struct KeyTypeSet {
    int32_t types[2];
    bool Has(int32_t type) const { return type == types[0] || type == types[1]; }
};
inline constexpr KeyTypeSet kFloatKeys{{0x100000, 0x105000}};
inline constexpr KeyTypeSet kUIDKeys{{0x106000, 0x107000}};
inline constexpr KeyTypeSet kQuaternionKeys{{0x102000, 0x102000}};
enum class OtherKeys { kSkip, kFail };  // what a list of a type not taken does
// Reads a list of `count` keys of `type` into `out` when `accepted` has the
// type; another list is skipped whole (or fails with 1), and `out` is left
// an empty handle of `type`.
int ReadKeyListNested(Reader& r, int32_t type, int32_t count, KeyTypeSet accepted, OtherKeys other,
                      ZQR090_HANDLE* out);
// An axis group: when its counts sum above 0, each axis with keys is read
// and the `n` handles are stored into `linkMember` (axes without keys as
// empty handles of their key type).
int ReadKeyGroup(Reader& r, ZQR090_HANDLE* h, int32_t index, uint32_t typeMember, uint32_t countMember,
                 uint32_t linkMember, int n, KeyTypeSet accepted, OtherKeys other);
// One channel's key list of `type` (a constant, or what the channel's type
// member holds), its count in `countMember`: read when the count is above 0
// and stored into `linkMember`; a type `accepted` lacks is skipped whole and
// stored as an empty handle.
int ReadKeyChannel(Reader& r, ZQR090_HANDLE* h, int32_t index, int32_t type, uint32_t countMember,
                   uint32_t linkMember, KeyTypeSet accepted);
// Bytes of one binary key record of a key type; 0 for other types.
size_t KeyRecordBytes(int32_t itemType);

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
int WriteMotion(Writer&, ZQR090_HANDLE*, int depth);
int ReadMotion(Reader&, ZQR090_HANDLE* target);
int WriteModelMotion(Writer&, ZQR090_HANDLE*, int depth);
int ReadModelMotion(Reader&, ZQR090_HANDLE* target);
int WriteShapeKey(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadShapeKey(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteMorphTarget(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadMorphTarget(Reader&, ZQR090_HANDLE* target, int32_t count);
bool IsKeyType(int32_t itemType);
int WriteKeyList(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadKeyList(Reader&, int32_t itemType, ZQR090_HANDLE* target, int32_t count);

// One channel's key list (count and link members), when its count is above
// 0. An empty link is skipped, or with `required` answers 1005 after the
// structure-error line.
int WriteChannelList(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t countMember, uint32_t linkMember,
                     bool required, int* depth);
// Key types start at their row defaults: a missing data-type line means
// that key type, whatever the item was created with.
int PresetKeyTypes(ZQR090_HANDLE* h, int32_t index, const FieldTable& table);
int WriteMaterialAnimation(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadMaterialAnimation(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteTextureAnimation(Writer&, ZQR090_HANDLE*, int32_t count, int depth);
int ReadTextureAnimation(Reader&, ZQR090_HANDLE* target, int32_t count);
int WriteLight(Writer&, ZQR090_HANDLE*, int depth);
int ReadLight(Reader&, ZQR090_HANDLE* target);
int WriteCamera(Writer&, ZQR090_HANDLE*, int depth);
int ReadCamera(Reader&, ZQR090_HANDLE* target);
int WriteLightMotion(Writer&, ZQR090_HANDLE*, int depth);
int ReadLightMotion(Reader&, ZQR090_HANDLE* target);
int WriteCameraMotion(Writer&, ZQR090_HANDLE*, int depth);
int ReadCameraMotion(Reader&, ZQR090_HANDLE* target);

}  // namespace zqr090::file
