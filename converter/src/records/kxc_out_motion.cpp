// Motion chunks: the KXS_MOTION record, its sub-motions and their key arrays.
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "driver/zqc_target.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_motion.h"
#include "driver/zqc_stages.h"

namespace {

// Writes a motion as C text together with its binary form: first the key arrays, then the
// sub-motion array, then the single KXS_MOTION record, so that what a record points to has already
// been written. kxcOutputMotion opens and closes the chunk and hands the sub-motion list on;
// kxcOutputSubMotions calls kxcOutputMotionKeys for the arrays and remembers which exist. The low
// bits of a sub-motion's flags select the frame and angle form, the bits above 0xFF the channel.
// The lookup tables turn these words into constant names, and KeyReader fetches the raw key words.
struct ChannelName {
    const char* name;
    // Mask of motion types that may use the row, built from the types in kMotionKinds: 7 is node,
    // camera and light (1 | 2 | 4).
    uint32_t motionTypes;
    // Channel bits alone, compared for equality, so the low byte must be zero here.
    uint32_t value;
    // True for rows that match only when the sub-motion word has an angle width in bits 0x1C.
    bool angle;
};

// Channel values repeat between motion types: 0x40000 is USER_UINT32 for a node, TARGET_X for a
// camera or light and AMBIENT_R for a material. A new row must not share type, value and angle
// with an earlier one, because the search stops at the first match.
constexpr ChannelName kChannels[] = {
    {"KXD_SMOTTYPE_TRANSLATION_X", 7, 0x100, false},
    {"KXD_SMOTTYPE_TRANSLATION_Y", 7, 0x200, false},
    {"KXD_SMOTTYPE_TRANSLATION_Z", 7, 0x400, false},
    {"KXD_SMOTTYPE_TRANSLATION_XYZ", 7, 0x700, false},
    {"KXD_SMOTTYPE_QUATERNION", 7, 0x4000, false},
    {"KXD_SMOTTYPE_SCALING_X", 1, 0x8000, false},
    {"KXD_SMOTTYPE_SCALING_Y", 1, 0x10000, false},
    {"KXD_SMOTTYPE_SCALING_Z", 1, 0x20000, false},
    {"KXD_SMOTTYPE_SCALING_XYZ", 1, 0x38000, false},
    {"KXD_SMOTTYPE_USER_FLOAT", 1, 0x80000, false},
    {"KXD_SMOTTYPE_USER_UINT32", 1, 0x40000, false},
    {"KXD_SMOTTYPE_NODEHIDE", 1, 0x100000, false},
    {"KXD_SMOTTYPE_TARGET_X", 6, 0x40000, false},
    {"KXD_SMOTTYPE_TARGET_Y", 6, 0x80000, false},
    {"KXD_SMOTTYPE_TARGET_Z", 6, 0x100000, false},
    {"KXD_SMOTTYPE_TARGET_XYZ", 6, 0x1C0000, false},
    {"KXD_SMOTTYPE_UPTARGET_X", 2, 0x400000, false},
    {"KXD_SMOTTYPE_UPTARGET_Y", 2, 0x800000, false},
    {"KXD_SMOTTYPE_UPTARGET_Z", 2, 0x1000000, false},
    {"KXD_SMOTTYPE_UPTARGET_XYZ", 2, 0x1C00000, false},
    {"KXD_SMOTTYPE_UPVECTOR_X", 2, 0x2000000, false},
    {"KXD_SMOTTYPE_UPVECTOR_Y", 2, 0x4000000, false},
    {"KXD_SMOTTYPE_UPVECTOR_Z", 2, 0x8000000, false},
    {"KXD_SMOTTYPE_UPVECTOR_XYZ", 2, 0xE000000, false},
    {"KXD_SMOTTYPE_ZNEAR", 2, 0x20000000, false},
    {"KXD_SMOTTYPE_ZFAR", 2, 0x40000000, false},
    {"KXD_SMOTTYPE_ASPECT", 2, 0x80000000, false},
    {"KXD_SMOTTYPE_MORPH_WEIGHT", 8, 0x1000000, false},
    {"KXD_SMOTTYPE_HIDE", 16, 0x100, false},
    {"KXD_SMOTTYPE_DIFFUSE_R", 16, 0x200, false},
    {"KXD_SMOTTYPE_DIFFUSE_G", 16, 0x400, false},
    {"KXD_SMOTTYPE_DIFFUSE_B", 16, 0x800, false},
    {"KXD_SMOTTYPE_DIFFUSE_RGB", 16, 0xE00, false},
    {"KXD_SMOTTYPE_ALPHA", 16, 0x1000, false},
    {"KXD_SMOTTYPE_SPECULAR_R", 16, 0x2000, false},
    {"KXD_SMOTTYPE_SPECULAR_G", 16, 0x4000, false},
    {"KXD_SMOTTYPE_SPECULAR_B", 16, 0x8000, false},
    {"KXD_SMOTTYPE_SPECULAR_RGB", 16, 0xE000, false},
    {"KXD_SMOTTYPE_SPECULAR_LEVEL", 16, 0x10000, false},
    {"KXD_SMOTTYPE_SPECULAR_GLOSS", 16, 0x20000, false},
    {"KXD_SMOTTYPE_AMBIENT_R", 16, 0x40000, false},
    {"KXD_SMOTTYPE_AMBIENT_G", 16, 0x80000, false},
    {"KXD_SMOTTYPE_AMBIENT_B", 16, 0x100000, false},
    {"KXD_SMOTTYPE_AMBIENT_RGB", 16, 0x1C0000, false},
    {"KXD_SMOTTYPE_TEXTURE_INDEX", 16, 0x200000, false},
    {"KXD_SMOTTYPE_TEXTURE_BLEND", 16, 0x400000, false},
    {"KXD_SMOTTYPE_OFFSET_U", 16, 0x800000, false},
    {"KXD_SMOTTYPE_OFFSET_V", 16, 0x1000000, false},
    {"KXD_SMOTTYPE_OFFSET_UV", 16, 0x1800000, false},
    {"KXD_SMOTTYPE_LIGHT_COLOR_R", 4, 0x200000, false},
    {"KXD_SMOTTYPE_LIGHT_COLOR_G", 4, 0x400000, false},
    {"KXD_SMOTTYPE_LIGHT_COLOR_B", 4, 0x800000, false},
    {"KXD_SMOTTYPE_LIGHT_COLOR_RGB", 4, 0xE00000, false},
    {"KXD_SMOTTYPE_LIGHT_ALPHA", 4, 0x1000000, false},
    {"KXD_SMOTTYPE_LIGHT_INTENSITY", 4, 0x2000000, false},
    {"KXD_SMOTTYPE_FALLOFF_START", 4, 0x4000000, false},
    {"KXD_SMOTTYPE_FALLOFF_END", 4, 0x8000000, false},
    {"KXD_SMOTTYPE_INNER_RANGE", 4, 0x40000000, false},
    {"KXD_SMOTTYPE_OUTER_RANGE", 4, 0x80000000, false},
    {"KXD_SMOTTYPE_ROTATION_X", 7, 0x800, true},
    {"KXD_SMOTTYPE_ROTATION_Y", 7, 0x1000, true},
    {"KXD_SMOTTYPE_ROTATION_Z", 7, 0x2000, true},
    {"KXD_SMOTTYPE_ROTATION_XYZ", 7, 0x3800, true},
    {"KXD_SMOTTYPE_ROLL", 2, 0x200000, true},
    {"KXD_SMOTTYPE_FOVY", 2, 0x10000000, true},
    {"KXD_SMOTTYPE_INNER_ANGLE", 4, 0x10000000, true},
    {"KXD_SMOTTYPE_OUTER_ANGLE", 4, 0x20000000, true},
};

// Sorted by rising flag, and the first match wins, so a word with several of these bits gets the
// name of the lowest. The flags together make up 0xE77, the mask kxcOutputMotionKeys uses.
constexpr KXCFlagName kInterpolationNames[] = {
    {0x1, "KXD_SMOTIPTYPE_SPLINE"},     {0x2, "KXD_SMOTIPTYPE_LINEAR"},     {0x4, "KXD_SMOTIPTYPE_CONSTANT"},
    {0x10, "KXD_SMOTIPTYPE_BEZIER"},    {0x20, "KXD_SMOTIPTYPE_SI_SPLINE"}, {0x40, "KXD_SMOTIPTYPE_TRIGGER"},
    {0x200, "KXD_SMOTIPTYPE_QUAT_LERP"}, {0x400, "KXD_SMOTIPTYPE_QUAT_SLERP"}, {0x800, "KXD_SMOTIPTYPE_QUAT_SQUAD"},
};

// Same bits as the table in RepeatOf, but named with the prefix for sub-motions instead of the one
// for whole motions.
constexpr KXCFlagName kRepeatNames[] = {
    {0x10000, "KXD_SMOTIPTYPE_NOREPEAT"}, {0x20000, "KXD_SMOTIPTYPE_CONSTREPEAT"}, {0x40000, "KXD_SMOTIPTYPE_REPEAT"},
    {0x80000, "KXD_SMOTIPTYPE_MIRROR"},   {0x100000, "KXD_SMOTIPTYPE_OFFSET"},
};

// Ties a motion type to its constant name and to the data kind from which kxcOutputMotion obtains
// the chunk id.
struct MotionKind {
    int32_t type;
    const char* name;
    uint32_t dataKind;
};

constexpr MotionKind kMotionKinds[] = {
    {1, "KXD_MOTIONTYPE_NODE", KXC_DATA_NODEMOTION},     {2, "KXD_MOTIONTYPE_CAMERA", KXC_DATA_CAMERAMOTION},
    {4, "KXD_MOTIONTYPE_LIGHT", KXC_DATA_LIGHTMOTION},   {8, "KXD_MOTIONTYPE_MORPH", KXC_DATA_MORPHMOTION},
    {16, "KXD_MOTIONTYPE_MATERIAL", KXC_DATA_MATERIALMOTION},
};

// Compares the whole value, so a combination such as 3 finds nothing although both of its bits are
// known types. Callers must handle null.
const MotionKind* FindMotionKind(int32_t type) {
    for (const MotionKind& k : kMotionKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// Bit for the binary word and name for the text, kept together so that both outputs describe the
// same repeat mode.
struct RepeatName {
    uint32_t bit;
    const char* name;
};

// Turns the option's index 0 to 4 into a flag: 3 gives 0x80000 and KXD_MOTIONTYPE_MIRROR. Other
// indexes give bit 0 and a null name, which leaves the motion word unchanged.
RepeatName RepeatOf(int32_t repeatType) {
    static constexpr RepeatName kRepeats[] = {
        {0x10000, "KXD_MOTIONTYPE_NOREPEAT"}, {0x20000, "KXD_MOTIONTYPE_CONSTREPEAT"}, {0x40000, "KXD_MOTIONTYPE_REPEAT"},
        {0x80000, "KXD_MOTIONTYPE_MIRROR"},   {0x100000, "KXD_MOTIONTYPE_OFFSET"},
    };
    return repeatType >= 0 && repeatType < 5 ? kRepeats[repeatType] : RepeatName{0, nullptr};
}

// Material channels of a texture carry the material and texture index.
bool IsTextureChannel(uint32_t channel) {
    // These values mean texture channels only for motion type 16, so the caller has to test the
    // type first: 0x200000 is also LIGHT_COLOR_R for a light. The last value is OFFSET_U and
    // OFFSET_V combined.
    return channel == 0x200000 || channel == 0x400000 || channel == 0x800000 || channel == 0x1000000 ||
           channel == 0x1800000;
}

// Keys are read with memcpy: the key blocks are byte arrays of mixed words.
struct KeyReader {
    // Start of one key, borrowed from the motion. Word numbers count in steps of 4 bytes, with the
    // frame in word 0 and the values from word 1; the caller must ask only for words the key type
    // has.
    const uint8_t* key;
    float Float(int word) const {
        float v;
        std::memcpy(&v, key + word * 4, 4);
        return v;
    }
    uint32_t Word(int word) const {
        uint32_t v;
        std::memcpy(&v, key + word * 4, 4);
        return v;
    }
};

// Frame of one key, or 0 when there is no such key. An empty motion asks for index -1 as its last
// key and so gets 0 too.
float FrameOf(const KXC_MOTION* m, int32_t index) {
    const size_t stride = zqcKeySize(m->keyType);
    if (!m->keys || stride == 0 || index < 0 || index >= m->keyCount) return 0.0f;
    return KeyReader{static_cast<const uint8_t*>(m->keys) + stride * size_t(index)}.Float(0);
}

// A 16-bit frame: frame + 0.5 rounded down. The conversion refuses frames
// beyond 16 bits; one that still arrives is reported, which drops the
// output, rather than clamped without a word.
int32_t Frame16(float frame) {
    // Halves go upwards: 2.5 becomes 3 and -2.5 becomes -2. Rounding comes before the range test,
    // so 32767.4 still fits while 32767.5 becomes 32768 and is refused.
    const double v = std::floor(double(frame) + 0.5);
    if (v >= -32768.0 && v <= 32767.0) return int32_t(v);
    // Only the first error is kept; a later bad frame does not replace one already recorded.
    if (kxcGetLastError() == 0)
        kxcError(KXC_ERR_SCENE_DATA, "Key frame %.1f does not fit in a 16-bit frame: the output is not written.",
                 double(frame));
    // NaN fails both range comparisons and arrives here as well. It is the one value unequal to
    // itself, and it must be caught because converting it to an integer is undefined.
    return v != v ? 0 : v < 0 ? -32768 : 32767;
}

// Only form 2 is written as a 16-bit frame; other forms fall back to float.
void OutputFrame(KXWriter* chain, uint32_t frameForm, float frame) {
    if (frameForm == 2) kxwPrint(chain, "!gs", "%s( % 6d )", {"MFRM_S16", Frame16(frame)});
    else kxcPrint(chain, "!gf", "%s( % #.6fF )", {"MFRM_FLT", frame});
}

// Angles differ between the two outputs: the binary gets the converted integer, the text gets
// degrees as the macro's argument. Both must come from the same value. Widths other than 8 and
// 0x10 write the plain float.
void OutputOneValue(KXWriter* chain, uint32_t angleWidth, float value) {
    if (angleWidth == 8) {
        kxwPrintBinary(chain, "i", {kxcAngle32(value)});
        kxcPrintText(chain, ", %s( % #.6fF )", {"MVAL_A32", kxcDegrees(value)});
    } else if (angleWidth == 0x10) {
        kxwPrintBinary(chain, "s", {kxcAngle16(value)});
        kxcPrintText(chain, ", %s( % #.6fF )", {"MVAL_A16", kxcDegrees(value)});
    } else {
        kxcPrint(chain, "!gf", ", %s( % #.6fF )", {"MVAL_FLT", value});
    }
}

// Three-component counterpart of OutputOneValue, with the same split between integer angles and
// degrees. It starts at word 1 because word 0 is the frame.
void OutputThreeValues(KXWriter* chain, uint32_t angleWidth, const KeyReader& k) {
    const float x = k.Float(1), y = k.Float(2), z = k.Float(3);
    const char* text = ", %s( % #.6fF, % #.6fF, % #.6fF )";
    if (angleWidth == 8) {
        kxwPrintBinary(chain, "iii", {kxcAngle32(x), kxcAngle32(y), kxcAngle32(z)});
        kxcPrintText(chain, text, {"MVAL_A32_3", kxcDegrees(x), kxcDegrees(y), kxcDegrees(z)});
    } else if (angleWidth == 0x10) {
        kxwPrintBinary(chain, "sss", {kxcAngle16(x), kxcAngle16(y), kxcAngle16(z)});
        kxcPrintText(chain, text, {"MVAL_A16_3", kxcDegrees(x), kxcDegrees(y), kxcDegrees(z)});
    } else {
        kxcPrint(chain, "!gfff", text, {"MVAL_FLT_3", x, y, z});
    }
}

// Tangent components of a key type 4 key; zero for keys without tangents.
struct Handles {
    float inX = 0, inY = 0, outX = 0, outY = 0;
};

Handles HandlesOf(int32_t keyType, const KeyReader& k) {
    // Other key types have no words to read here, yet a Bezier or SI spline row still needs its
    // handle arguments, so they get zeros.
    if (keyType != 4) return {};
    // Words 3 and 4 are the incoming pair, 6 and 7 the outgoing one. A type 4 key must therefore
    // span at least 32 bytes.
    return {k.Float(3), k.Float(4), k.Float(6), k.Float(7)};
}

// Handle slots are floats even where the key value is an integer angle, so the angle unit is kept
// but stored as a float. Whole numbers beyond 2^24 may be rounded.
float AngleAsFloat(float radians) { return static_cast<float>(kxcAngle32(radians)); }

}  // namespace

// Splits the word into channel and angle width, then needs type, channel and angle to agree. With
// type 2, 0x10000009 gives channel 0x10000000 with an angle and finds FOVY; type 4 finds
// INNER_ANGLE. Without an angle width, 0x10000001 finds neither and returns null.
const char* kxcFindChannelName(int32_t motionType, uint32_t subMotionType) {
    const uint32_t channel = subMotionType & ~0xFFu;
    const bool angle = (subMotionType & 0x1C) != 0;
    for (const ChannelName& row : kChannels)
        if (row.angle == angle && (row.motionTypes & uint32_t(motionType)) && row.value == channel) return row.name;
    return nullptr;
}

void kxcOutputMotionType(KXWriter* chain, int32_t motionType) {
    const MotionKind* kind = FindMotionKind(motionType);
    const RepeatName repeat = RepeatOf(kxcRecordOptions()->motionRepeatType);
    // Type 1 with repeat index 2 gives 1 | 0x40000 | 0x10000000 = 0x10040001. The text below
    // spells out the same three parts, so a change here needs one there.
    const uint32_t word = uint32_t(motionType) | repeat.bit | 0x10000000u;
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "MOT_TYPE"});
    kxwPrintText(chain, "\t\t\t%s |\n", {kind ? kind->name : "0"});
    // An unknown repeat type has no name; "0" keeps the expression valid C.
    kxwPrintText(chain, "\t\t\t%s |\n", {repeat.name ? repeat.name : "0"});
    kxwPrintText(chain, "\t\t\t%s\n", {"KXD_MOTIONTYPE_VERSION2"});
    kxwPrintText(chain, "\t\t),\n");
}

// Writes the word once to the binary and as an OR of names to the text. For a node, 0x380A splits
// into frame form 2, angle width 8 and channel 0x3800: FRAME_SINT16, ANGLE_ANGLE32 and
// ROTATION_XYZ.
void kxcOutputSubMotionType(KXWriter* chain, int32_t motionType, uint32_t word, const char* indent,
                            const char* innerIndent) {
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%s%s(\n", {indent, "SMOT_TYPE"});
    const uint32_t frameForm = word & 0x3, angleWidth = word & 0x1C;
    // These optional lines can end in an OR sign because a channel line, by name or by value,
    // follows in either case.
    if (frameForm == 1) kxwPrintText(chain, "%s%s |\n", {innerIndent, "KXD_SMOTTYPE_FRAME_FLOAT"});
    if (frameForm == 2) kxwPrintText(chain, "%s%s |\n", {innerIndent, "KXD_SMOTTYPE_FRAME_SINT16"});
    if (angleWidth == 8) kxwPrintText(chain, "%s%s |\n", {innerIndent, "KXD_SMOTTYPE_ANGLE_ANGLE32"});
    if (angleWidth == 0x10) kxwPrintText(chain, "%s%s |\n", {innerIndent, "KXD_SMOTTYPE_ANGLE_ANGLE16"});
    // A channel without a constant is shown by value, so the expression stays complete.
    if (const char* channel = kxcFindChannelName(motionType, word)) kxwPrintText(chain, "%s%s\n", {innerIndent, channel});
    else kxwPrintText(chain, "%s0x%08x\n", {innerIndent, word & ~0xFFu});
    kxwPrintText(chain, "%s),\n", {indent});
}

// Names at most one interpolation and one repeat flag: 0x40002 becomes LINEAR | REPEAT. The OR
// sign is printed only when both exist, and a word with neither prints 0 to keep the macro
// argument filled.
void kxcOutputSubMotionIpType(KXWriter* chain, uint32_t word, const char* indent, const char* innerIndent) {
    kxwPrintBinary(chain, "i", {word});
    kxwPrintText(chain, "%s%s(\n", {indent, "SMOT_IPTYPE"});
    const char* names[2] = {nullptr, nullptr};
    for (const KXCFlagName& row : kInterpolationNames)
        if (!names[0] && (row.flag & word)) names[0] = row.name;
    for (const KXCFlagName& row : kRepeatNames)
        if (!names[1] && (row.flag & word)) names[1] = row.name;
    if (names[0] && names[1]) kxwPrintText(chain, "%s%s |\n%s%s\n", {innerIndent, names[0], innerIndent, names[1]});
    else if (names[0] || names[1]) kxwPrintText(chain, "%s%s\n", {innerIndent, names[0] ? names[0] : names[1]});
    else kxwPrintText(chain, "%s0\n", {innerIndent});
    kxwPrintText(chain, "%s),\n", {indent});
}

// Writes the key array of one sub-motion and returns whether it did. The caller needs the result
// to decide if the sub-motion may point to the array.
bool kxcOutputMotionKeys(KXWriter* chain, const KXC_MOTION* m, int32_t motionType) {
    const std::string keyStruct = zqcGetMotionKeyStructName(uint32_t(motionType), m->flags, m->runtimeKeyType);
    // Step between the source keys, which depends on keyType. The written layout follows
    // runtimeKeyType and the flags instead, so the two sizes must not be mixed up.
    const size_t stride = zqcKeySize(m->keyType);
    // Without a key structure the runtime cannot read the keys, and C source
    // could not declare them: the sub-motion gets no key array.
    if (keyStruct.empty() || stride == 0 || !m->keys || m->keyCount <= 0) return false;
    const std::string name = kxcCIdent(m->name);
    const uint32_t frameForm = m->flags & 0x3, angleWidth = m->flags & 0x1C;
    // Drops the repeat bits so that the comparisons below can test for equality: 0x40010 becomes
    // 0x10, a Bezier key.
    const uint32_t interpolation = m->runtimeKeyType & 0xE77;
    kxcOutputArrayHead(chain, keyStruct.c_str(), "kxmotionkey_", name);
    for (int32_t i = 0; i < m->keyCount; ++i) {
        const KeyReader k{static_cast<const uint8_t*>(m->keys) + stride * size_t(i)};
        const bool bezier = interpolation == 0x10, siSpline = interpolation == 0x20;
        const char* row = bezier ? "MOTKEY_BZR" : siSpline ? "MOTKEY_SISP" : "MOTKEY";
        if (bezier || siSpline) kxwPrintText(chain, "%s%s(\n\t\t", {"\t", row});
        else kxwPrintText(chain, "\t%s( ", {row});
        OutputFrame(chain, frameForm, k.Float(0));
        // The source key type decides which words are read; the interpolation only decides the row
        // macro and the handles.
        switch (m->keyType) {
            case 1: kxcPrint(chain, "!gff", ", %s( % #.6fF, % #.6fF )", {"MVAL_FLT_2", k.Float(1), k.Float(2)}); break;
            case 2: OutputThreeValues(chain, angleWidth, k); break;
            case 3:
                kxcPrint(chain, "!gffff", ", %s( % #.6fF, % #.6fF, % #.6fF, % #.6fF )",
                         {"MVAL_FLT_4", k.Float(1), k.Float(2), k.Float(3), k.Float(4)});
                break;
            // Bezier keys have an angle form only for width 8. With width 0x10 the value is
            // written as a plain float, in step with the handles below, which also take their
            // float form then.
            case 4: OutputOneValue(chain, bezier && angleWidth != 8 ? 0 : angleWidth, k.Float(1)); break;
            case 5: kxwPrint(chain, "!gi", ", %s( %u )", {"MVAL_U32", k.Word(1)}); break;
            // Same word as type 5, but shown signed: 0xFFFFFFFF prints as -1.
            case 6: kxwPrint(chain, "!gi", ", %s( %d )", {"MVAL_U32", static_cast<int32_t>(k.Word(1))}); break;
            default: OutputOneValue(chain, angleWidth, k.Float(1)); break;
        }
        const Handles h = HandlesOf(m->keyType, k);
        if (bezier) {
            kxwPrintText(chain, ",\n\t\t%s( ", {"MHDL_BZR"});
            // Only the Y parts of the handles are converted as angles; the X parts stay plain
            // floats in both outputs.
            if (angleWidth == 8) {
                kxwPrintBinary(chain, "ffff", {h.inX, AngleAsFloat(h.inY), h.outX, AngleAsFloat(h.outY)});
                kxcPrintText(chain, "%s( % #.6fF, % #.6fF ), ", {"BZR_IN_A32", h.inX, kxcDegrees(h.inY)});
                kxcPrintText(chain, "%s( % #.6fF, % #.6fF ) ", {"BZR_OUT_A32", h.outX, kxcDegrees(h.outY)});
            } else {
                kxcPrint(chain, "!gff", "%s( % #.6fF, % #.6fF ), ", {"BZR_IN", h.inX, h.inY});
                kxcPrint(chain, "!gff", "%s( % #.6fF, % #.6fF ) ", {"BZR_OUT", h.outX, h.outY});
            }
            kxwPrintText(chain, ")\n%s),\n", {"\t"});
        } else if (siSpline) {
            kxwPrintText(chain, ",\n\t\t%s( ", {"MHDL_SISP"});
            // Unlike Bezier, both angle widths share one form here: the tangents go through the
            // 32-bit angle conversion even when the key value itself is a 16-bit angle.
            if (angleWidth == 8 || angleWidth == 0x10) {
                kxwPrintBinary(chain, "ff", {AngleAsFloat(h.inX), AngleAsFloat(h.outX)});
                kxcPrintText(chain, "%s( % #.6fF ), ", {"SISP_IN_A32", kxcDegrees(h.inX)});
                kxcPrintText(chain, "%s( % #.6fF ) ", {"SISP_OUT_A32", kxcDegrees(h.outX)});
            } else {
                kxcPrint(chain, "!gf", "%s( % #.6fF ), ", {"SISP_IN", h.inX});
                kxcPrint(chain, "!gf", "%s( % #.6fF ) ", {"SISP_OUT", h.outX});
            }
            kxwPrintText(chain, ")\n%s),\n", {"\t"});
        } else {
            kxwPrintText(chain, " ),\n");
        }
    }
    kxcOutputArrayEnd(chain);
    return true;
}

// Needs a non-null list, which kxcOutputMotion checks. It walks the list twice, because the key
// arrays must be complete before the array that refers to them begins.
void kxcOutputSubMotions(KXWriter* chain, KXC_MOTIONLIST* motions, int32_t motionType, const std::string& name) {
    std::vector<bool> hasKeys;
    // One result per sub-motion in list order; the second walk reads them back by index, so both
    // walks must visit the same entries.
    for (const KXC_MOTION* m = motions->head; m; m = m->next) hasKeys.push_back(kxcOutputMotionKeys(chain, m, motionType));
    kxcOutputArrayHead(chain, "KXS_SUBMOTION", "kxsubmotion_", name);
    size_t index = 0;
    for (const KXC_MOTION* m = motions->head; m; m = m->next, ++index) {
        const std::string channelName = kxcCIdent(m->name);
        kxwPrintText(chain, "\tSUBMOT(\n");
        kxcOutputSubMotionType(chain, motionType, m->flags, "\t\t", "\t\t\t");
        kxcOutputSubMotionIpType(chain, m->runtimeKeyType, "\t\t", "\t\t\t");
        // Texture channels of a material need two ids, written as a pair in place of the single
        // SMOT_ID.
        if (motionType == 16 && IsTextureChannel(m->flags & ~0xFFu)) {
            kxwPrint(chain, "!g!gss", "%s%s( % 6d, % 6d ),\n", {"\t\t", "SMOT_SUBID0_SUBID1", m->owner, m->secondOwner});
        } else {
            kxcOutputIntField(chain, "SMOT_ID", m->owner, ",\n");
        }
        kxcOutputFloatField(chain, "SMOT_STARTFRAME", m->startFrame, ",\n");
        kxcOutputFloatField(chain, "SMOT_ENDFRAME", m->endFrame, ",\n");
        // First and last key in array order, without a search, so the range is right only if the
        // keys are sorted by frame.
        kxcOutputFloatField(chain, "SMOT_STARTKEY", FrameOf(m, 0), ",\n");
        kxcOutputFloatField(chain, "SMOT_ENDKEY", FrameOf(m, m->keyCount - 1), ",\n");
        kxcOutputIntField(chain, "SMOT_N_KEYFRAME", m->keyCount, ",\n");
        // Size of a key as written, derived from the same three inputs as the structure name in
        // kxcOutputMotionKeys, not the source stride.
        kxcOutputIntField(chain, "SMOT_KEYSIZE",
                          int32_t(zqcGetMotionKeySize(uint32_t(motionType), m->flags, m->runtimeKeyType)), ",\n");
        // The name must be built from the same prefix and identifier as in kxcOutputMotionKeys, or
        // the C text would refer to an undeclared array.
        kxcOutputPointerField(chain, "SMOT_KEYLIST", "kxmotionkey_", channelName, hasKeys[index], "\n");
        kxwPrintText(chain, "\t),\n");
    }
    kxcOutputArrayEnd(chain);
}

// Returns 0 both after writing and when the type is unknown or the list is null; in the latter
// cases no chunk is opened.
int kxcOutputMotion(KXWriter* chain, KXC_MOTIONLIST* motions, const char* name, int32_t motionType,
                    const KXC_SCENE* scene) {
    const MotionKind* kind = FindMotionKind(motionType);
    if (!kind || !motions) return 0;
    float start = scene ? scene->startFrame : motions->startFrame;
    float end = scene ? scene->endFrame : motions->endFrame;
    const float rate = scene ? scene->frameRate : 0.0f;
    // With this flag the motion's own range replaces the scene's. The frame rate is not affected
    // and stays the scene's, or 0 without a scene.
    if (motions->flags & 1) {
        start = motions->startFrame;
        end = motions->endFrame;
    }
    const std::string ident = kxcCIdent(name);
    kxwBeginChunk(chain, zqcTargetChunkId(kind->dataKind), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintText(chain, "/* MOTION START */\n\n");
    kxcPrintLog("MOTION\n");
    kxcPrintLog("\tStartFrame : %f\n", start);
    kxcPrintLog("\tEndFrame   : %f\n", end);
    kxcPrintLog("\tnSubMotion : %d\n", motions->count);
    // The same count test decides the pointer field in the record below, so the record refers to
    // the sub-motion array only when it was written.
    if (motions->count > 0) kxcOutputSubMotions(chain, motions, motionType, ident);

    kxcOutputArrayHead(chain, "KXS_MOTION", "kxmotion_", ident, true);
    kxwPrintText(chain, "\tMOTION2(\n");
    kxcOutputMotionType(chain, motionType);
    kxcOutputFloatField(chain, "MOT_START_FRAME", start, ",\n");
    kxcOutputFloatField(chain, "MOT_END_FRAME", end, ",\n");
    kxcOutputIntField(chain, "MOT_N_SUBMOT", motions->count, ",\n");
    kxcOutputPointerField(chain, "MOT_SUBMOTLIST", "kxsubmotion_", ident, motions->count > 0, ",\n");
    kxcOutputFloatField(chain, "MOT_FRAMERATE", rate, ",\n");
    kxwPrint(chain, "!gi", "\t\t%s( %u ),\n", {"MOT_RSV0", 0u});
    // Last macro argument, hence no comma after it, unlike the fields before.
    kxwPrint(chain, "!gi", "\t\t%s( %u )\n", {"MOT_RSV1", 0u});
    kxwPrintText(chain, "\t),\n");
    kxcOutputArrayEnd(chain);
    kxwPrintText(chain, "/* MOTION END */\n\n");
    kxwEndChunk(chain);
    return 0;
}
