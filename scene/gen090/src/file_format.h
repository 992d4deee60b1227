// Vocabulary of the 0.90 scene files: value forms, attribute bits, result
// codes, keyword rows, name tables and item names.
#pragma once

#include <cstdint>
#include <string_view>

namespace zqr090::file {

inline constexpr uint32_t kVersionWord = 0x005A0508;  // 0.90.5.8

// Attribute word.
inline constexpr uint32_t kBinary = 0x80000000u;
inline constexpr uint32_t kGoOnAfterFailure = 0x40000000u;
inline constexpr uint32_t kNoIndent = 0x20000000u;
inline constexpr uint32_t kNoHexComment = 0x10000000u;
inline constexpr uint32_t kShortNumbers = 0x08000000u;
inline constexpr uint32_t kUntypedTuples = 0x04000000u;
inline constexpr uint32_t kOptimise = 0x02000000u;
inline constexpr uint32_t kNoVersion = 0x00000100u;
inline constexpr uint32_t kHexNumbers = 0x00000001u;

// Results of the frame.
inline constexpr int kEndOfFile = 1;
inline constexpr int kWrongBlock = 1;
inline constexpr int kNotOpened = 1001;
inline constexpr int kValueCount = 1002;
inline constexpr int kBadForm = 1003;
inline constexpr int kStructure = 1005;
inline constexpr int kCountMismatch = 1006;
inline constexpr int kNotSceneFile = 1007;
inline constexpr int kTooOld = 1008;
inline constexpr int kNoListHead = 1009;
inline constexpr int kWrongList = 1010;
inline constexpr int kUnknownItem = 123;
inline constexpr int kUnwritableItem = 1;

// Value forms; the numbers are the format's.
enum Form : int32_t {
    kFormOpen = 0,
    kFormClose = 1,
    kFormItem = 2,
    kFormInt8 = 3,
    kFormInt16 = 4,
    kFormInt32 = 5,
    kFormHex16 = 8,
    kFormHex32 = 9,
    kFormLink = 10,
    kFormBool = 11,
    kFormFloat = 12,
    kFormRange = 13,
    kFormInt2 = 14,
    kFormColor3 = 16,
    kFormColor4 = 17,
    kFormVector3 = 18,
    kFormPoint3 = 19,
    kFormUV = 25,
    kFormXyzInt = 26,
    kFormArgbInt = 27,
    kFormRgbInt = 28,
    kFormLink2 = 29,
    kFormLink3Rgb = 30,
    kFormLink3Xyz = 31,
    kFormLink4 = 32,
    kFormVersion = 41,
    kFormString = 42,
    kFormParamError = 44,
    kFormStructError = 45,
    kFormKeyType2 = 46,
    kFormKeyType3 = 47,
    kFormKeyType4 = 48,
    kFormBool3 = 53,
    // Rows written as multi-line arrays (binary: tag, count, elements).
    kFormInt32Array = 100,
    kFormFloatArray = 101,
};

// One keyword row: the keyword with the tabs that align its value, as written.
struct Keyword {
    const char* text;
    int32_t length;  // characters before the first tab
    int32_t always;  // written even when equal to the default
    float defaultValue;
    int32_t tag;     // binary record tag
    int32_t form;    // what the value of a binary record is, to step over it
    int32_t count;   // components of that value
};

constexpr int32_t KeywordLength(const char* text) {
    int32_t n = 0;
    while (text[n] && text[n] != '\t') ++n;
    return n;
}

// Keyword tables of the blocks that have one; rows may be referred to by
// index in table order (the Row* helpers of file_keywords.cpp).
struct KeywordTable {
    const Keyword* rows;
    int32_t count;
};
const Keyword& OpenRow();
const Keyword& CloseRow();
const Keyword& UserReservedRow();
const Keyword& UserDataRow();
// The row of a binary record tag, or null; *text is set to its whole text.
const Keyword* FindKeywordByTag(int32_t tag, std::string_view* text);
inline const Keyword* FindKeywordByTag(int32_t tag) {
    std::string_view text;
    return FindKeywordByTag(tag, &text);
}
// The row of `text` in `table`, which must be there.
const Keyword& Row(const KeywordTable& table, std::string_view text);

KeywordTable SceneKeywords();
KeywordTable ObjectKeywords();
KeywordTable NodeKeywords();
KeywordTable ModelKeywords();
KeywordTable PolygonKeywords();
KeywordTable PolygonVertexKeywords();
KeywordTable VertexKeywords();
KeywordTable EnvWeightKeywords();
KeywordTable PictureKeywords();
KeywordTable MaterialKeywords();
KeywordTable TextureKeywords();
KeywordTable InstanceModelKeywords();
KeywordTable BoneKeywords();
KeywordTable IKChainRootKeywords();
KeywordTable IKChainKeywords();
KeywordTable IKBoneKeywords();
KeywordTable IKEffectorKeywords();
KeywordTable MotionKeywords();
KeywordTable ModelMotionKeywords();
KeywordTable ShapeKeyKeywords();
KeywordTable MorphTargetKeywords();
KeywordTable LightKeywords();
KeywordTable CameraKeywords();
KeywordTable LightMotionKeywords();
KeywordTable CameraMotionKeywords();
KeywordTable MaterialAnimationKeywords();
KeywordTable TextureAnimationKeywords();

// Name tables: searched from the first row, so the first of two rows with
// one value names it.
struct EnumRow {
    const char* name;
    int32_t value;
};
struct EnumTable {
    const EnumRow* rows;
    int32_t count;
};
int32_t EnumIndexOfValue(const EnumTable& table, int32_t value);  // -1 when none
bool EnumValueOfName(const EnumTable& table, std::string_view name, int32_t* value);

extern const EnumTable kScaleInheritNames, kNodeTypeNames, kRotationTypeNames, kEnvelopeRefNames,
    kPolygonTypeNames, kAlphaTypeNames, kShadingTypeNames, kVertexColorNames, kTextureTypeNames,
    kPictureTypeNames, kTextureMethodNames, kUVDirectionNames, kClampTypeNames, kVectorListNames, kKeyTypeNames,
    kInterpolationNames, kItemMotionTypeNames;

// Block header name of an item type; null for the vector lists and unknown types.
const char* ItemName(int32_t itemType);
// The same after a "#", as an item head reads; null for unknown types.
const char* ItemHead(int32_t itemType);

}  // namespace zqr090::file
