// Keyword vocabulary shared by the .zqa/.zqb writer and reader.
//
// How to use it (reader and writer alike):
//  - Call zqFilePrepareKeywordTables() once at the start of every read or
//    write; it fills the run-time fields (length, itemType) in place.
//  - zqFileKeywordTable(itemType, &n) gives the rows of an item type, in tag
//    order (UserDataNo/UserData last). Text matching: a line carries row r
//    when its first r.length bytes equal r.keyword and the next byte is a tab
//    or a blank. r.keyword includes its padding tabs (the writer writes it
//    whole); compare only the first r.length bytes.
//  - Binary: zqFileSetItemType(type) at every item header, then
//    zqFileKeywordRow(tag, version) turns a record tag into its row (nullptr:
//    unknown tag). 0x7FFFFFFF / 0x7EEEEEEE give the "{" / "}" rows.
//  - Enumeration rows (kind 28) are written by name: the name table of a
//    keyword is one of the zqEnum* tables below. zquFIOFindEnumName() gives -1
//    for an unknown name; the caller then reads the text as a decimal number.
//    Key type names (kinds 27, 30) are zqEnumKeyType, typical key
//    interpolations zqEnumInterpolation.
//  - Vector and tangent-space list blocks are named by zqFileListDataTypeName()
//    (index 0..12).
//  - The detail code is in detail_code.h: clear it at the start of an entry
//    point, set it (first failure wins) with zqFileSetDetailCode().
//  - ItemIDKey lines carry the item first and the object second (words 0 and
//    1 of the key buffer), in text and binary files alike.
#pragma once

#include <cstdint>

#include "zqr.h"

// Format kinds of rows and of the lines that no row carries.
enum ZQR_FormatKind : int32_t {
    kZqfOpen = 0,           // "{"
    kZqfClose = 1,          // "}"
    kZqfItemHeader = 2,     // "#" + block name / "##" + item type
    kZqfIDKey = 3,
    kZqfItemIDKey = 4,
    kZqfFloats3 = 5,        // three floats without keyword
    kZqfFloats2 = 6,        // two floats without keyword
    kZqfMatrix = 7,
    kZqfFloatKey = 8,
    kZqfTypicalKey = 9,
    kZqfQuaternionKey = 10,
    kZqfVersion = 11,       // one hexadecimal word
    kZqfString = 12,
    kZqfStringLine = 13,
    kZqfParamError = 14,
    kZqfStructureError = 15,
    kZqfUIDKey = 16,
    kZqfTypicalUIDKey = 17,
    kZqfFloat = 19,
    kZqfInt = 20,
    kZqfHex16 = 21,
    kZqfBool = 22,
    kZqfBools = 23,         // count bools on member + 0, + 1, + 2
    kZqfLink = 24,          // "----" / "NULL"
    kZqfLinkPair = 25,
    kZqfUserData = 26,
    kZqfKeyType = 27,
    kZqfEnum = 28,
    kZqfFloatPair = 29,
    kZqfKeyTypePair = 30,
    kZqfIntPair = 31,
    kZqfListLength = 32,    // key count of a camera clip plane; never set on reading
};

// Binary tags of the block rows.
constexpr int32_t kZqfTagOpen = 0x7FFFFFFF;
constexpr int32_t kZqfTagClose = 0x7EEEEEEE;

// Item types that have keyword tables but no ZQM_* item constant of their own.
constexpr int32_t kZqfPolygonVertexType = 0x5001;
constexpr int32_t kZqfTangentSpaceType = 0x4003;

struct ZQR_KeywordRow {
    char keyword[152];   // keyword + padding tabs, zero-terminated
    int32_t length;      // characters before the first tab (prepared)
    int32_t alwaysWrite; // written even in optimise mode
    float defaultValue;  // optimise leaves out lines whose values all equal it
    int32_t member;
    int32_t kind;        // ZQR_FormatKind
    int32_t count;       // -1: variable (strings, user data)
    int32_t member2;     // second member of the pair kinds 25, 29, 30, 31
    int32_t tag;         // binary tag
    int32_t itemType;    // table's item type (prepared)
};

struct ZQR_EnumRow {
    char name[52];
    int32_t last;        // set on the table's final row
    int32_t value;
};

// Prepares length and itemType of the 34 item tables (not TangentSpace).
void zqFilePrepareKeywordTables();

// Rows of an item type (the 34 item tables and TangentSpace 0x4003); nullptr
// and *rowCount = 0 for any other type. rowCount may be null.
const ZQR_KeywordRow* zqFileKeywordTable(int32_t itemType, int32_t* rowCount);
// Row of an item type by its tag (also 100/101 user data); nullptr if none.
const ZQR_KeywordRow* zqFileFindRowByTag(int32_t itemType, int32_t tag);

const ZQR_KeywordRow* zqFileOpenRow();   // "{"
const ZQR_KeywordRow* zqFileCloseRow();  // "}"

// Binary tag lookup in the current item type's table (see above). In 1.0.1.x
// files tag 17 of a Texture is "TextureAnimation".
const ZQR_KeywordRow* zqFileKeywordRow(int32_t tag, int32_t version);
void zqFileSetItemType(int32_t itemType);
int32_t zqFileGetItemType();

// Block name of an item type ("Scene", "PolygonVertex", ...); nullptr if none.
const char* zqFileItemName(int32_t itemType);

// Block names of vector lists by index: "" 0, "Vertex" 1, "Normal" 2,
// "PolygonNormal" 3, "Diffuse" 4, "Specular" 5, "UV" 6, "UVLayer" 7,
// "EnvelopeWeight" 8, "Tangent" 9, "Binormal" 10, "TangentSpaceLayer" 11,
// "TangentSpace" 12. nullptr outside 0..12.
const char* zqFileListDataTypeName(int32_t index);
enum ZQR_ListDataType : int32_t {
    kZqfListNone = 0, kZqfListVertex = 1, kZqfListNormal = 2, kZqfListPolygonNormal = 3,
    kZqfListDiffuse = 4, kZqfListSpecular = 5, kZqfListUV = 6, kZqfListUVLayer = 7,
    kZqfListEnvelopeWeight = 8, kZqfListTangent = 9, kZqfListBinormal = 10,
    kZqfListTangentSpaceLayer = 11, kZqfListTangentSpace = 12,
};

// Row index of the first row with that value, or -1.
int32_t zquFIOFindEnumValue(const ZQR_EnumRow* table, int32_t value);
// Value of the row whose name equals text exactly, or -1.
int32_t zquFIOFindEnumName(const ZQR_EnumRow* table, const char* text);

// Name tables (each ends with the row whose `last` is set).
extern const ZQR_EnumRow zqEnumAngleUnit[];        // Scene AngelUnit
extern const ZQR_EnumRow zqEnumNodeType[];         // Node NodeType
extern const ZQR_EnumRow zqEnumRotationType[];     // Node and Motion RotationType
extern const ZQR_EnumRow zqEnumEnvelopeRefNode[];  // Node EnvelopeRefNode
extern const ZQR_EnumRow zqEnumScaleInheritType[]; // Object ScaleInheritType
extern const ZQR_EnumRow zqEnumPolygonType[];      // Polygon PolygonType
extern const ZQR_EnumRow zqEnumAlphaType[];        // Picture AlphaType
extern const ZQR_EnumRow zqEnumShadingType[];      // Material ShadingType
extern const ZQR_EnumRow zqEnumTextureType[];      // Texture Type
extern const ZQR_EnumRow zqEnumPictureType[];      // Texture PictureType
extern const ZQR_EnumRow* const zqEnumTextureMethod; // Texture TextureMethod (tail of PictureType)
extern const ZQR_EnumRow zqEnumUVDirection[];      // Texture UVDirection
extern const ZQR_EnumRow zqEnumClampType[];        // Texture ClampType
extern const ZQR_EnumRow zqEnumSpace[];            // Texture Space
extern const ZQR_EnumRow zqEnumBlendType[];        // Texture BlendType
extern const ZQR_EnumRow zqEnumItemMotionType[];   // Motion ItemMotionType
extern const ZQR_EnumRow zqEnumCameraType[];       // Camera Type
extern const ZQR_EnumRow zqEnumFovType[];          // Camera FovType
extern const ZQR_EnumRow zqEnumLightType[];        // Light Type
extern const ZQR_EnumRow zqEnumLightVectorType[];  // Light VectorType
extern const ZQR_EnumRow zqEnumDecline[];          // Light Decline
extern const ZQR_EnumRow zqEnumKeyType[];          // kinds 27 and 30
extern const ZQR_EnumRow zqEnumInterpolation[];    // TypicalKey / TypicalUIDKey

// Row-driven member access: picks the zq function by row->count (see
// keywords.cpp). Counts without a function answer 1 and make no call.
int zqFileGetRowSint32(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, int32_t* values);
int zqFileGetRowFloat(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, float* values);
int zqFileGetRowHandle(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, ZQR_HANDLE* values);
int zqFileSetRowFloat(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, const float* values);
int zqFileSetRowSint32(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, const int32_t* values);
int zqFileSetRowHandle(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, const ZQR_HANDLE* values);
int zqFileSetRowBool(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, const int32_t* values);
// count linked handles one by one: count 2 from member and member2, else
// member + i. Returns the last result.
int zqFileGetRowHandles(ZQR_HANDLE* handle, int32_t index, const ZQR_KeywordRow* row, ZQR_HANDLE* values);
