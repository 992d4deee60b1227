// Motion, ModelMotion, ShapeKey and MorphTarget blocks: a node's key lists
// per channel and the model animation below them.
#include <array>

#include "access.h"
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Wraps a row array as a FieldTable of pointer and count. N comes from the array type, so a row
// can be added to a table without touching a number. The result points at the array and must not
// outlive it.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

// These codes go to Fail together with the inner error, so a failure names the kind of block it
// happened in. ReadMotion, ReadModelMotion and ReadShapeKey also return them directly when their
// handle cannot be created.
constexpr int kMotionError = 13, kModelMotionError = 37, kShapeKeyError = 28, kMorphTargetError = 38;
// Key list types as the key type members hold them. kFloatKey is the preset before a block is
// read, kTypicalKey stands in for other weight types in ReadMorphTarget, and kQuaternionKey is
// fixed for the quaternion list.
constexpr int32_t kFloatKey = 0x100000, kTypicalKey = 0x105000, kQuaternionKey = 0x102000;
// Files before 0.90.0.9 had no vertex colour and UV flags: they mean false.
constexpr uint32_t kFlagsVersion = 0x005A0009;

// Has to be defined above kMotion: namespace objects in one file are initialised in order of
// definition, and the rows below take addresses obtained from this table.
const KeywordTable kMotionRows = MotionKeywords();
// Columns are keyword row, value kind, member, number of values, form, count member, name table
// and flags. TranslationPtr, for example, has three marks for member 0x20003, and its count stands
// in member 0x20002. Member 0x2000D has one row for writing and one for reading because the two
// directions use different name tables.
const Field kMotion[] = {
    {&Row(kMotionRows, "TranslationNumber\t"), Kind::kInts, 0x20002, 3, kFormXyzInt},
    {&Row(kMotionRows, "TranslationDataType\t"), Kind::kKeyTypes, 0x20001, 3},
    {&Row(kMotionRows, "RotationNumber\t\t"), Kind::kInts, 0x20006, 3, kFormXyzInt},
    {&Row(kMotionRows, "RotationDataType\t"), Kind::kKeyTypes, 0x20004, 3},
    {&Row(kMotionRows, "ScaleNumber\t\t\t"), Kind::kInts, 0x2000B, 3, kFormXyzInt},
    {&Row(kMotionRows, "ScaleDataType\t\t"), Kind::kKeyTypes, 0x2000A, 3},
    {&Row(kMotionRows, "TranslationPtr\t\t"), Kind::kLinkMarks, 0x20003, 3, kFormLink3Xyz, 0x20002},
    {&Row(kMotionRows, "RotationPtr\t\t\t"), Kind::kLinkMarks, 0x20007, 3, kFormLink3Xyz, 0x20006},
    {&Row(kMotionRows, "ScalePtr\t\t\t"), Kind::kLinkMarks, 0x2000C, 3, kFormLink3Xyz, 0x2000B},
    {&Row(kMotionRows, "RotationType\t\t"), Kind::kEnum, 0x20005, 1, 0, 0, &kRotationTypeNames},
    {&Row(kMotionRows, "ItemMotionType\t\t"), Kind::kEnum, 0x2000D, 1, 0, 0, &kItemMotionTypeNames, kWriteOnly},
    {&Row(kMotionRows, "QuaternionNumber\t"), Kind::kInt, 0x20008},
    {&Row(kMotionRows, "UserFloatMotionType\t"), Kind::kEnum, 0x20011, 1, 0, 0, &kKeyTypeNames},
    {&Row(kMotionRows, "UserFloatMotionNo\t"), Kind::kInt, 0x20012},
    {&Row(kMotionRows, "UserUIDDataType\t\t"), Kind::kEnum, 0x20014, 1, 0, 0, &kKeyTypeNames},
    {&Row(kMotionRows, "UserUIDDataNo\t\t"), Kind::kInt, 0x20015},
    {&Row(kMotionRows, "DisplayDataType\t\t"), Kind::kEnum, 0x20017, 1, 0, 0, &kKeyTypeNames},
    {&Row(kMotionRows, "DisplayNumber\t\t"), Kind::kInt, 0x20018},
    {&Row(kMotionRows, "UserFloatMotionPtr\t"), Kind::kLink, 0x20013, 1, 0, 0x20012},
    {&Row(kMotionRows, "UserUIDDataPtr\t\t"), Kind::kLink, 0x20016, 1, 0, 0x20015},
    {&Row(kMotionRows, "QuaternionPtr\t\t"), Kind::kLink, 0x20009, 1, 0, 0x20008},
    {&Row(kMotionRows, "DisplayPtr\t\t\t"), Kind::kLink, 0x20019, 1, 0, 0x20018},
    {&Row(kMotionRows, "ItemMotionPtr\t\t"), Kind::kLink, 0x2000E},
    {&UserReservedRow(), Kind::kUserWords, 0x2000F},
    {&UserDataRow(), Kind::kUserData, 0x20010},
    // Read only: the item type names of nodes, and the format's first spelling.
    {&Row(kMotionRows, "ItemMotionType\t\t"), Kind::kEnum, 0x2000D, 1, 0, 0, &kNodeTypeNames, kReadOnly},
    {&Row(kMotionRows, "TransrationNumber\t"), Kind::kInts, 0x20002, 3, kFormXyzInt, 0, nullptr, kReadOnly | kTwin},
    {&Row(kMotionRows, "TransrationDataType\t"), Kind::kKeyTypes, 0x20001, 3, kFormInt32, 0, nullptr,
     kReadOnly | kTwin},
    {&Row(kMotionRows, "TransrationPtr\t\t"), Kind::kLinkMarks, 0x20003, 3, kFormLink3Xyz, 0x20002, nullptr,
     kReadOnly | kTwin},
};

// Display rows are not this item's: their lines are passed over.
const KeywordTable kModelMotionRows = ModelMotionKeywords();
// Each link row names its count member in the sixth column, as 0x21002 does with 0x21001. The same
// three pairs stand again in ModelMotionBody and ReadModelMotion, so a further list has to be
// added in all three places.
const Field kModelMotion[] = {
    {&Row(kModelMotionRows, "ShapeKeyNumber\t\t"), Kind::kInt, 0x21001},
    {&Row(kModelMotionRows, "MaterialAnimeNumber\t"), Kind::kInt, 0x21005},
    {&Row(kModelMotionRows, "MorphTargetNumber\t"), Kind::kInt, 0x2100C},
    {&Row(kModelMotionRows, "ShapeKeyPtr\t\t\t"), Kind::kLink, 0x21002, 1, 0, 0x21001},
    {&Row(kModelMotionRows, "MaterialAnimePtr\t"), Kind::kLink, 0x21006, 1, 0, 0x21005},
    {&Row(kModelMotionRows, "MorphTargetPtr\t\t"), Kind::kLink, 0x2100D, 1, 0, 0x2100C},
    {&UserReservedRow(), Kind::kUserWords, 0x2100A},
    {&UserDataRow(), Kind::kUserData, 0x2100B},
};

const KeywordTable kShapeKeyRows = ShapeKeyKeywords();
// UseVertexColor2 and UseVertexColor share member 0x2200B, and UseUV2 and UseUV share 0x2200C. The
// spellings without the 2 are read only, so either spelling is taken from a file while only the 2
// form is written.
const Field kShapeKey[] = {
    {&Row(kShapeKeyRows, "KeyFrame\t\t\t"), Kind::kFloat, 0x22001},
    {&Row(kShapeKeyRows, "VertexNumber\t\t"), Kind::kInt, 0x2200D},
    {&Row(kShapeKeyRows, "NormalNumber\t\t"), Kind::kInt, 0x2200F},
    {&Row(kShapeKeyRows, "DiffuseNumber\t\t"), Kind::kInt, 0x22011},
    {&Row(kShapeKeyRows, "SpecularNumber\t\t"), Kind::kInt, 0x22013},
    {&Row(kShapeKeyRows, "UVNumber\t\t\t"), Kind::kInt, 0x22015},
    {&Row(kShapeKeyRows, "VertexPtr\t\t\t"), Kind::kLink, 0x2200E, 1, 0, 0x2200D},
    {&Row(kShapeKeyRows, "NormalPtr\t\t\t"), Kind::kLink, 0x22010, 1, 0, 0x2200F},
    {&Row(kShapeKeyRows, "DiffusePtr\t\t\t"), Kind::kLink, 0x22012, 1, 0, 0x22011},
    {&Row(kShapeKeyRows, "SpecularPtr\t\t\t"), Kind::kLink, 0x22014, 1, 0, 0x22013},
    {&Row(kShapeKeyRows, "UVPtr\t\t\t\t"), Kind::kLink, 0x22016, 1, 0, 0x22015},
    {&Row(kShapeKeyRows, "UsePosition\t\t\t"), Kind::kBool, 0x22009},
    {&Row(kShapeKeyRows, "UseNormal\t\t\t"), Kind::kBool, 0x2200A},
    {&Row(kShapeKeyRows, "UseVertexColor2\t\t"), Kind::kBool, 0x2200B},
    {&Row(kShapeKeyRows, "UseUV2\t\t\t\t"), Kind::kBool, 0x2200C},
    {&Row(kShapeKeyRows, "UseVertexColor\t\t"), Kind::kBool, 0x2200B, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kShapeKeyRows, "UseUV\t\t\t\t"), Kind::kBool, 0x2200C, 1, 0, 0, nullptr, kReadOnly},
};

// FullName is written first by the block writer: an unnamed target is "Untitled".
const KeywordTable kMorphTargetRows = MorphTargetKeywords();
// FullName is marked read only because MorphTargetBody writes that line itself. Without the flag
// WriteFields would write it a second time.
const Field kMorphTarget[] = {
    {&Row(kMorphTargetRows, "ID\t\t\t\t\t"), Kind::kInt, 0x31001},
    {&Row(kMorphTargetRows, "VertexNumber\t\t"), Kind::kInt, 0x31010},
    {&Row(kMorphTargetRows, "NormalNumber\t\t"), Kind::kInt, 0x31012},
    {&Row(kMorphTargetRows, "DiffuseNumber\t\t"), Kind::kInt, 0x31014},
    {&Row(kMorphTargetRows, "SpecularNumber\t\t"), Kind::kInt, 0x31016},
    {&Row(kMorphTargetRows, "UVNumber\t\t\t"), Kind::kInt, 0x31018},
    {&Row(kMorphTargetRows, "WeightNo\t\t\t"), Kind::kInt, 0x31007},
    {&Row(kMorphTargetRows, "UsePosition\t\t\t"), Kind::kBool, 0x31009},
    {&Row(kMorphTargetRows, "UseNormal\t\t\t"), Kind::kBool, 0x3100A},
    {&Row(kMorphTargetRows, "UseVertexColor2\t\t"), Kind::kBool, 0x3100B},
    {&Row(kMorphTargetRows, "UseUV2\t\t\t\t"), Kind::kBool, 0x3100C},
    {&Row(kMorphTargetRows, "WeightType\t\t\t"), Kind::kEnum, 0x31006, 1, 0, 0, &kKeyTypeNames},
    {&Row(kMorphTargetRows, "VertexPtr\t\t\t"), Kind::kLink, 0x31011, 1, 0, 0x31010},
    {&Row(kMorphTargetRows, "NormalPtr\t\t\t"), Kind::kLink, 0x31013, 1, 0, 0x31012},
    {&Row(kMorphTargetRows, "DiffusePtr\t\t\t"), Kind::kLink, 0x31015, 1, 0, 0x31014},
    {&Row(kMorphTargetRows, "SpecularPtr\t\t\t"), Kind::kLink, 0x31017, 1, 0, 0x31016},
    {&Row(kMorphTargetRows, "UVPtr\t\t\t\t"), Kind::kLink, 0x31019, 1, 0, 0x31018},
    {&Row(kMorphTargetRows, "WeightPtr\t\t\t"), Kind::kLink, 0x31008, 1, 0, 0x31007},
    {&Row(kMorphTargetRows, "FullName\t\t\t"), Kind::kString, 0x3100D, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kMorphTargetRows, "UseVertexColor\t\t"), Kind::kBool, 0x3100B, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kMorphTargetRows, "UseUV\t\t\t\t"), Kind::kBool, 0x3100C, 1, 0, 0, nullptr, kReadOnly},
};

// Files older than the flags: a missing flag line means false even under
// optimise, so the flag rows give no default there.
template <size_t N>
std::array<Field, N> WithoutFlagDefaults(const Field (&fields)[N], uint32_t colour, uint32_t uv) {
    std::array<Field, N> out;
    for (size_t i = 0; i < N; ++i) {
        out[i] = fields[i];
        // Rows are matched by member, not by keyword, so both spellings of a flag are caught: for
        // 0x2200B that is UseVertexColor2 and UseVertexColor. The bit is added with OR, which
        // keeps the flags a row already has.
        if (out[i].member == colour || out[i].member == uv) out[i].flags |= kReadOnly;
    }
    return out;
}
// Built once at start-up from the table above, which therefore has to be defined first. Only the
// readers choose these copies, for versions below kFlagsVersion; the writers use the full tables.
const auto kOldShapeKey = WithoutFlagDefaults(kShapeKey, 0x2200B, 0x2200C);
const auto kOldMorphTarget = WithoutFlagDefaults(kMorphTarget, 0x3100B, 0x3100C);

// Overload for the copied tables. The FieldTable points into the array, so it is meant for the
// lasting kOld objects and not for a temporary.
template <size_t N>
FieldTable Fields(const std::array<Field, N>& f) {
    return FieldTable{f.data(), static_cast<int32_t>(N)};
}

// Vector lists of a shape key or morph target: link, count, list type, name index.
struct VectorLink {
    // Both are member numbers on the owning item. The count is read first, and the link is used
    // only when the count allows it.
    uint32_t link, count;
    // The type is needed for reading alone, since a list being written carries its own type in its
    // handle. The name index goes to ReadNested and WriteNested alike, so the two directions agree
    // on it.
    int32_t type, name;
};
// One array serves WriteShapeKey and ReadShapeKey, which keeps the lists in the same order both
// ways. With the first entry, a value of 8 in member 0x2200D makes the reader take 8 items of type
// 0x38000 into link 0x2200E.
constexpr VectorLink kShapeVectors[] = {{0x2200E, 0x2200D, 0x38000, 1}, {0x22010, 0x2200F, 0x38000, 2},
                                        {0x22012, 0x22011, 0x40000, 4}, {0x22014, 0x22013, 0x40000, 5},
                                        {0x22016, 0x22015, 0x37000, 6}};
// Types and name indexes match kShapeVectors entry by entry; only the members differ. Index 3 is
// used in neither table.
constexpr VectorLink kMorphVectors[] = {{0x31011, 0x31010, 0x38000, 1}, {0x31013, 0x31012, 0x38000, 2},
                                        {0x31015, 0x31014, 0x40000, 4}, {0x31017, 0x31016, 0x40000, 5},
                                        {0x31019, 0x31018, 0x37000, 6}};

// A linked list whose count is above 0 (not 0 where `anyCount`).
int WriteCounted(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t link, uint32_t countMember, int32_t name,
                 int* depth, bool anyCount = false) {
    int32_t count = 0;
    ZQR090_HANDLE list;
    if (int r = GetInt(h, index, countMember, &count)) return r;
    // A count of 0 ends both forms. A count of -1 is passed over normally but goes on to the link
    // with anyCount.
    if (anyCount ? count == 0 : count <= 0) return 0;
    if (int r = GetLink(h, index, link, &list)) return r;
    // A count without a list behind it is no error: nothing is written and the caller goes on.
    if (IsEmpty(list)) return 0;
    // The type of the linked list itself picks the route, not the caller. Key lists get the depth
    // by pointer, so their writer can change it for the lists that follow, while other lists get
    // only its present value.
    if (IsKeyType(list.itemType)) return WriteKeyListNested(w, &list, count, depth);
    return WriteNested(w, &list, count, name, *depth);
}

// A link that cannot be read is treated like an empty one, so only a failure while writing the
// user data block reaches the caller.
int WriteUserData(Writer& w, ZQR090_HANDLE* h, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    if (GetLink(h, 0, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

// Writes the rows, closes the block and then sets the lists after it: three key groups, four
// counted lists, item motion, user data. ReadMotionBody expects this order, so a change here needs
// the same change there.
int MotionBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(id::kMotion, depth);
    if (int r = WriteFields(w, h, 0, Fields(kMotion), depth)) return r;
    w.EndBlock(depth);
    // One running depth for all blocks that follow. It starts at this block's depth and is handed
    // on by address, so each later block takes the value the key writers left in it.
    int at = depth;
    for (uint32_t group : {0x20003u, 0x20007u, 0x2000Cu})
        if (int r = WriteKeyGroup(w, h, 0, group, 3, &at)) return r;
    // Pairs of link and count member. The first names its type so that the plain braces after it
    // can be deduced. These lists are written with anyCount, so a negative count does not suppress
    // them.
    for (auto [link, count] : {std::pair{0x20013u, 0x20012u}, {0x20016u, 0x20015u}, {0x20009u, 0x20008u},
                               {0x20019u, 0x20018u}})
        if (int r = WriteCounted(w, h, 0, link, count, 0, &at, true)) return r;
    ZQR090_HANDLE item;
    // The item motion has no count member; its link alone decides whether one block is written.
    // Unlike the user data link, a failed read here ends the motion with an error.
    if (int r = GetLink(h, 0, 0x2000E, &item)) return r;
    if (!IsEmpty(item))
        if (int r = WriteNested(w, &item, 1, 0, at)) return r;
    return WriteUserData(w, h, 0x20010, at);
}

// Follows the pattern of MotionBody, but without anyCount: a list with a negative count is left
// out, which fits ReadModelMotion, where only counts above 0 lead to a nested read.
int ModelMotionBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(id::kModelMotion, depth);
    if (int r = WriteFields(w, h, 0, Fields(kModelMotion), depth)) return r;
    w.EndBlock(depth);
    int at = depth;
    for (auto [link, count] : {std::pair{0x21002u, 0x21001u}, {0x21006u, 0x21005u}, {0x2100Du, 0x2100Cu}})
        if (int r = WriteCounted(w, h, 0, link, count, 0, &at)) return r;
    return WriteUserData(w, h, 0x2100B, at);
}

int MorphTargetBody(Writer& w, ZQR090_HANDLE* h, int32_t i, int depth) {
    w.BeginBlock(id::kMorphTarget, depth);
    // The name read that follows gives back a pointer and no error code, so a bad handle or index
    // has to be found here to be reported.
    if (int r = CheckHandle(h, i)) return r;
    const char* name = zqReadStringEx(h, i, 0x3100D);
    // A null name and an empty name both become "Untitled". An unnamed target therefore does not
    // come back unnamed after being written and read again.
    if (int r = w.String(Row(kMorphTargetRows, "FullName\t\t\t"), name && *name ? name : "Untitled", depth)) return r;
    if (int r = WriteFields(w, h, i, Fields(kMorphTarget), depth)) return r;
    w.EndBlock(depth);
    int at = depth;
    // The weight keys go before the five vector lists, the order in which ReadMorphTarget takes
    // them.
    if (int r = WriteCounted(w, h, i, 0x31008, 0x31007, 0, &at, true)) return r;
    for (const VectorLink& v : kMorphVectors)
        if (int r = WriteCounted(w, h, i, v.link, v.count, v.name, &at, true)) return r;
    return 0;
}

// A list of blocks, `count` of them, from the context's count.
int CreateList(Reader& r, ZQR090_HANDLE* target, int32_t count, int32_t itemType) {
    // The count is put to the reader before zqCreateHandle is asked for that many items, so a
    // count the reader refuses ends as kStructure with no handle created.
    if (!r.CanHold(count, 8, 14)) return kStructure;
    return zqCreateHandle(target, count, itemType);
}

// Has to run after ReadFields, which stores the counts looked up here. Counts of 0 or less read
// nothing. The parameter is a reference to exactly five entries, so a table of another length does
// not compile.
int ReadVectors(Reader& r, ZQR090_HANDLE* h, int32_t i, const VectorLink (&links)[5]) {
    for (const VectorLink& v : links) {
        int32_t count = 0;
        if (int rc = GetInt(h, i, v.count, &count)) return rc;
        if (count > 0)
            if (int rc = ReadNested(r, h, i, v.link, v.type, count, v.name)) return rc;
    }
    return 0;
}

// Key types that decide which lists follow start at their row defaults.
int PresetKeyTypes(ZQR090_HANDLE* h) {
    // One value for each of the three channels, since a single call stores all three types of a
    // member.
    const int32_t floats[3] = {kFloatKey, kFloatKey, kFloatKey};
    for (uint32_t member : {0x20001u, 0x20004u, 0x2000Au})
        if (int rc = AccessQuiet(true, h, 0, member, kAny, -1, const_cast<int32_t*>(floats))) return rc;
    // The display type gets the same start value. Since ReadFields runs later, a type line in the
    // file replaces the preset, and without such a line the float type chooses the list to read.
    return SetInt(h, 0, 0x20017, kFloatKey);
}

// Each step runs only while rc is 0, so the first failure skips all the rest and comes back
// unchanged. Cleaning up the handle is left to ReadMotion.
int ReadMotionBody(Reader& r, ZQR090_HANDLE* h) {
    const FieldTable table = Fields(kMotion);
    Presence present;
    // Comes before ReadFields; afterwards it would overwrite the types just read from the file.
    int rc = PresetKeyTypes(h);
    if (!rc) rc = OpenBlock(r, "Motion");
    if (!rc) rc = ReadFields(r, h, 0, table, &present);
    // A translation of another key type has nothing to stand in for it.
    if (!rc) rc = ReadKeyGroup(r, h, 0, 0x20001, 0x20002, 0x20003, 3, kFloatKeys, OtherKeys::kFail);
    // Rotation and scale ask for kSkip where translation asks for kFail, so here a key type
    // outside kFloatKeys need not end the read.
    if (!rc) rc = ReadKeyGroup(r, h, 0, 0x20004, 0x20006, 0x20007, 3, kFloatKeys, OtherKeys::kSkip);
    if (!rc) rc = ReadKeyGroup(r, h, 0, 0x2000A, 0x2000B, 0x2000C, 3, kFloatKeys, OtherKeys::kSkip);
    int32_t type = 0;
    // The type is fetched from the handle once ReadFields has stored it. The assignment inside the
    // condition keeps an error of GetInt in rc, and the channel is then not read.
    if (!rc && !(rc = GetInt(h, 0, 0x20011, &type))) rc = ReadKeyChannel(r, h, 0, type, 0x20012, 0x20013, kFloatKeys);
    if (!rc && !(rc = GetInt(h, 0, 0x20014, &type))) rc = ReadKeyChannel(r, h, 0, type, 0x20015, 0x20016, kUIDKeys);
    // Quaternions have no type member in the table, so the list type is given as a constant.
    if (!rc) rc = ReadKeyChannel(r, h, 0, kQuaternionKey, 0x20008, 0x20009, kQuaternionKeys);
    if (!rc && !(rc = GetInt(h, 0, 0x20017, &type))) rc = ReadKeyChannel(r, h, 0, type, 0x20018, 0x20019, kFloatKeys);
    // The presence of the ItemMotionPtr line decides here, since the link has no count that could
    // tell whether a block follows.
    if (!rc && present.Has(table, 0x2000E) && !(rc = GetInt(h, 0, 0x2000D, &type))) {
        // Storing the item motion sets the item motion type to the linked item's.
        int32_t item = 0;
        // Both numbers of a pair lead to the same item: 0x4000 and 0x21000 each read a 0x21000
        // block. For a type not listed, item stays 0 and no block is read, without an error.
        switch (type) {
            case 0x21000: case 0x4000: item = 0x21000; break;
            case 0x29000: case 0x17000: item = 0x29000; break;
            case 0x30000: case 0x18000: item = 0x30000; break;
            default: break;
        }
        if (item) rc = ReadNested(r, h, 0, 0x2000E, item, 1);
    }
    if (!rc && present.Has(table, 0x20010)) rc = ReadNested(r, h, 0, 0x20010, id::kUserData, 1);
    return rc;
}

}  // namespace

// The caller gets the result of Fail, not the body's own error. WriteModelMotion does the same
// with its own code.
int WriteMotion(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = MotionBody(w, h, depth);
    return r ? w.Fail(r, kMotionError) : 0;
}

int WriteModelMotion(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = ModelMotionBody(w, h, depth);
    return r ? w.Fail(r, kModelMotionError) : 0;
}

// The lists of key i stand directly after block i and before block i + 1, so ReadShapeKey can
// finish one key before it opens the next.
int WriteShapeKey(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kShapeKey, depth);
        int r = WriteFields(w, h, i, Fields(kShapeKey), depth);
        if (!r) w.EndBlock(depth);
        // Starts again at the block's depth for every key, so a depth changed by one key's lists
        // does not carry over to the next key.
        int at = depth;
        // After a failure the loop runs on without writing, and the error is reported once below
        // it. Without anyCount, lists with negative counts are left out, unlike those of a morph
        // target.
        for (const VectorLink& v : kShapeVectors)
            if (!r) r = WriteCounted(w, h, i, v.link, v.count, v.name, &at);
        if (r) return w.Fail(r, kShapeKeyError);
    }
    return 0;
}

// The first target that fails ends the list; the targets before it have already been written.
int WriteMorphTarget(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i)
        if (int r = MorphTargetBody(w, h, i, depth)) return w.Fail(r, kMorphTargetError);
    return 0;
}

int ReadMotion(Reader& r, ZQR090_HANDLE* target) {
    // Nothing exists yet when creation fails, so the code is returned without any deletion. From
    // here on, each failure has to delete the handle first.
    if (zqCreateHandle(target, 1, id::kMotion)) return kMotionError;
    if (int rc = ReadMotionBody(r, target)) {
        zqDeleteModule(target);
        return r.Fail(rc, kMotionError);
    }
    return 0;
}

int ReadModelMotion(Reader& r, ZQR090_HANDLE* target) {
    if (zqCreateHandle(target, 1, id::kModelMotion)) return kModelMotionError;
    const FieldTable table = Fields(kModelMotion);
    Presence present;
    int rc = OpenBlock(r, "ModelMotion");
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    // Link, count and item type in the order ModelMotionBody writes them. A value of 2 in member
    // 0x21005, for example, reads two items of type 0x27000 into link 0x21006.
    const struct {
        uint32_t link, count;
        int32_t type;
    } lists[] = {{0x21002, 0x21001, 0x22000}, {0x21006, 0x21005, 0x27000}, {0x2100D, 0x2100C, 0x31000}};
    for (const auto& l : lists) {
        int32_t count = 0;
        if (!rc) rc = GetInt(target, 0, l.count, &count);
        if (!rc && count > 0) rc = ReadNested(r, target, 0, l.link, l.type, count);
    }
    // User data comes last and has no count, so its line in the block tells whether to read it.
    if (!rc && present.Has(table, 0x2100B)) rc = ReadNested(r, target, 0, 0x2100B, id::kUserData, 1);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kModelMotionError);
    }
    return 0;
}

int ReadShapeKey(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    if (CreateList(r, target, count, id::kShapeKey)) return kShapeKeyError;
    const bool old = r.version < kFlagsVersion;
    // Chosen once for the whole list: version 0x005A0008 takes the old table, 0x005A0009 the
    // current one.
    const FieldTable table = old ? Fields(kOldShapeKey) : Fields(kShapeKey);
    int rc = 0;
    for (int32_t i = 0; i < count && !rc; ++i) {
        if (old) {
            // Both flags are set to false before the fields are read, so a flag line that does
            // stand in an old file still takes effect.
            rc = SetInt(target, i, 0x2200B, 0);
            if (!rc) rc = SetInt(target, i, 0x2200C, 0);
        }
        Presence present;
        if (!rc) rc = OpenBlock(r, "ShapeKey");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        // Reads this key's lists before the next block is opened, since they stand between the two
        // in the file.
        if (!rc) rc = ReadVectors(r, target, i, kShapeVectors);
    }
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kShapeKeyError);
    }
    return 0;
}

int ReadMorphTarget(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    if (int rc = CreateList(r, target, count, id::kMorphTarget)) return r.Fail(rc, kMorphTargetError);
    const bool old = r.version < kFlagsVersion;
    const FieldTable table = old ? Fields(kOldMorphTarget) : Fields(kMorphTarget);
    int rc = 0;
    for (int32_t i = 0; i < count && !rc; ++i) {
        if (old) {
            rc = SetInt(target, i, 0x3100B, 0);
            if (!rc) rc = SetInt(target, i, 0x3100C, 0);
        }
        Presence present;
        // Set before the block is read, so a target without a WeightType line has its weights read
        // as float keys.
        if (!rc) rc = SetInt(target, i, 0x31006, kFloatKey);
        if (!rc) rc = OpenBlock(r, "MorphTarget");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        int32_t type = 0, weights = 0;
        if (!rc) rc = GetInt(target, i, 0x31006, &type);
        if (!rc) rc = GetInt(target, i, 0x31007, &weights);
        // Only two list types are asked for: kFloatKey stays as it is, and any other value, such
        // as 0x102000, reads as kTypicalKey. A weight count of 0 or less reads no list.
        if (!rc && weights > 0)
            rc = ReadNested(r, target, i, 0x31008, type == kFloatKey ? kFloatKey : kTypicalKey, weights);
        if (!rc) rc = ReadVectors(r, target, i, kMorphVectors);
    }
    // One failed target gives up the whole list, including the targets already read, so the caller
    // never receives a partly filled one.
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kMorphTargetError);
    }
    return 0;
}

}  // namespace zqr090::file
