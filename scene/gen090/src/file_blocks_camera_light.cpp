// Light and Camera blocks held by nodes, and the LightMotion and CameraMotion
// blocks that animate them by key lists.
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Lets each block function pass its rows and their number as one value; the number follows the
// array, so the two cannot drift apart.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

constexpr int32_t kCamera = 0x17000, kLight = 0x18000, kCameraMotion = 0x29000, kLightMotion = 0x30000;
// CameraMotion reports 16 when writing and 18 when reading, while the other blocks use one number
// for both. A light that could not even be created reports 1000 instead of 19.
constexpr int kLightError = 19, kLightNotCreated = 1000, kCameraError = 17, kLightMotionError = 20,
              kCameraMotionWriteError = 16, kCameraMotionReadError = 18;
constexpr int kNotThisBlock = -1;

// The stored numbers have gaps, so a type is not an index into these rows: Spot is the third row
// but has the value 3, and Other has 99.
const EnumRow kLightTypeRows[] = {{"Point", 0}, {"Direct", 1}, {"Spot", 3}, {"Ambient", 5}, {"Other", 99}};
// The row count is written by hand here and in the two tables below; a new row needs the number
// raised with it.
const EnumTable kLightTypeNames = {kLightTypeRows, 5};
const EnumRow kVectorTypeRows[] = {{"Vector", 0}, {"Target", 1}, {"Zaxis", 2}, {"NON", 3}, {"Other", 4}};
const EnumTable kVectorTypeNames = {kVectorTypeRows, 5};
const EnumRow kCameraTypeRows[] = {{"Vector", 0}, {"Target", 1}, {"UpTarget", 2}};
const EnumTable kCameraTypeNames = {kCameraTypeRows, 3};

const KeywordTable kLightRows = LightKeywords();
// Rows stand in file order, not member order: VectorType (0x18010) comes before Color (0x18003).
// The kPair rows name one member for two values, and the numbering leaves room for the second:
// 0x18005 is followed by 0x18007.
const Field kLightFields[] = {
    {&Row(kLightRows, "ID\t\t\t\t\t"), Kind::kInt, 0x18001},
    {&Row(kLightRows, "Type\t\t\t\t"), Kind::kEnum, 0x18002, 1, 0, 0, &kLightTypeNames},
    {&Row(kLightRows, "VectorType\t\t\t"), Kind::kEnum, 0x18010, 1, 0, 0, &kVectorTypeNames},
    {&Row(kLightRows, "Color\t\t\t\t"), Kind::kFloats, 0x18003, 4, kFormColor4},
    {&Row(kLightRows, "Target\t\t\t\t"), Kind::kFloats, 0x18004, 3, kFormPoint3},
    {&Row(kLightRows, "Vector\t\t\t\t"), Kind::kFloats, 0x18011, 3, kFormVector3},
    {&Row(kLightRows, "Outer-InnerAngle\t"), Kind::kPair, 0x18005, 2, kFormRange},
    {&Row(kLightRows, "Outer-InnerRange\t"), Kind::kPair, 0x18007, 2, kFormRange},
    {&Row(kLightRows, "NearRangeStart-End\t"), Kind::kPair, 0x18009, 2, kFormRange},
    {&Row(kLightRows, "FarRangeStart-End\t"), Kind::kPair, 0x1800B, 2, kFormRange},
    {&Row(kLightRows, "Intensity\t\t\t"), Kind::kFloat, 0x1800D},
    {&UserReservedRow(), Kind::kUserWords, 0x1800E},
    {&UserDataRow(), Kind::kUserData, 0x1800F},
};

const KeywordTable kCameraRows = CameraKeywords();
// No row here uses the key type names, so ReadCamera has nothing to preset before it reads the
// rows.
const Field kCameraFields[] = {
    {&Row(kCameraRows, "ID\t\t\t\t\t"), Kind::kInt, 0x17001},
    {&Row(kCameraRows, "Type\t\t\t\t"), Kind::kEnum, 0x17002, 1, 0, 0, &kCameraTypeNames},
    {&Row(kCameraRows, "Target\t\t\t\t"), Kind::kFloats, 0x17003, 3, kFormPoint3},
    {&Row(kCameraRows, "UpTarget\t\t\t"), Kind::kFloats, 0x1700A, 3, kFormPoint3},
    {&Row(kCameraRows, "Roll\t\t\t\t"), Kind::kFloat, 0x17004},
    {&Row(kCameraRows, "Angle\t\t\t\t"), Kind::kFloat, 0x17005},
    {&Row(kCameraRows, "NearZ\t\t\t\t"), Kind::kFloat, 0x17006},
    {&Row(kCameraRows, "FarZ\t\t\t\t"), Kind::kFloat, 0x17007},
    {&Row(kCameraRows, "ImageAspect\t\t\t"), Kind::kFloat, 0x1700B},
    {&UserReservedRow(), Kind::kUserWords, 0x17008},
    {&UserDataRow(), Kind::kUserData, 0x17009},
};

// The two-value rows name the first member of each channel; the second
// channel's members lie `stride` away.
constexpr Field Pair(const Keyword& row, Kind kind, uint32_t member, int32_t form, uint32_t countMember,
                     int32_t stride) {
    // The stride applies to the count member as well as to the row's own member. IORangePtr has
    // link 0x30012 and count 0x30011, so with -3 its second channel has link 0x3000F and count
    // 0x3000E. A stride of 3 turns 0x30014 into 0x30017.
    return Field{&row, kind, member, 2, form, countMember, nullptr, 0, stride};
}

const KeywordTable kLightMotionRows = LightMotionKeywords();
// Range and angle step by -3 because their first channel has the higher members; near and far
// range step by 3. The members reached this way must agree with kLightChannels, which addresses
// the same channels one by one when the lists are written and read.
const Field kLightMotionFields[] = {
    {&Row(kLightMotionRows, "ColorNumber\t\t\t"), Kind::kInts, 0x30002, 4, kFormArgbInt},
    {&Row(kLightMotionRows, "ColorDataType\t\t"), Kind::kKeyTypes, 0x30001, 4},
    {&Row(kLightMotionRows, "ColorPtr\t\t\t"), Kind::kLinkMarks, 0x30003, 4, kFormLink4, 0x30002},
    {&Row(kLightMotionRows, "TargetNumber\t\t"), Kind::kInts, 0x30005, 3, kFormXyzInt},
    {&Row(kLightMotionRows, "TargetDataType\t\t"), Kind::kKeyTypes, 0x30004, 3},
    {&Row(kLightMotionRows, "TargetPtr\t\t\t"), Kind::kLinkMarks, 0x30006, 3, kFormLink3Xyz, 0x30005},
    Pair(Row(kLightMotionRows, "IORangeNumber\t\t"), Kind::kInts, 0x30011, kFormInt2, 0, -3),
    Pair(Row(kLightMotionRows, "IORangeDataType\t\t"), Kind::kKeyTypes, 0x30010, kFormInt32, 0, -3),
    Pair(Row(kLightMotionRows, "IORangePtr\t\t\t"), Kind::kLinkMarks, 0x30012, kFormLink2, 0x30011, -3),
    Pair(Row(kLightMotionRows, "IOAngleNumber\t\t"), Kind::kInts, 0x3000B, kFormInt2, 0, -3),
    Pair(Row(kLightMotionRows, "IOAngleDataType\t\t"), Kind::kKeyTypes, 0x3000A, kFormInt32, 0, -3),
    Pair(Row(kLightMotionRows, "IOAnglePtr\t\t\t"), Kind::kLinkMarks, 0x3000C, kFormLink2, 0x3000B, -3),
    Pair(Row(kLightMotionRows, "NearRanNumberS/E\t"), Kind::kInts, 0x30014, kFormInt2, 0, 3),
    Pair(Row(kLightMotionRows, "NearRanDataTypeS/E\t"), Kind::kKeyTypes, 0x30013, kFormInt32, 0, 3),
    Pair(Row(kLightMotionRows, "NearRanPtrS/E\t\t"), Kind::kLinkMarks, 0x30015, kFormLink2, 0x30014, 3),
    Pair(Row(kLightMotionRows, "FarRangeNumberS/E\t"), Kind::kInts, 0x3001A, kFormInt2, 0, 3),
    Pair(Row(kLightMotionRows, "FarRangeDataTypeS/E\t"), Kind::kKeyTypes, 0x30019, kFormInt32, 0, 3),
    Pair(Row(kLightMotionRows, "FarRangePtrS/E\t\t"), Kind::kLinkMarks, 0x3001B, kFormLink2, 0x3001A, 3),
    {&Row(kLightMotionRows, "IntensityNumber\t\t"), Kind::kInt, 0x30020},
    {&Row(kLightMotionRows, "IntensityDataType\t"), Kind::kEnum, 0x3001F, 1, 0, 0, &kKeyTypeNames},
    {&Row(kLightMotionRows, "IntensityPtr\t\t"), Kind::kLink, 0x30021, 1, 0, 0x30020, nullptr,
     kCountedLink | kLooseLink},
    {&UserReservedRow(), Kind::kUserWords, 0x30022},
    {&UserDataRow(), Kind::kUserData, 0x30023},
};

const KeywordTable kCameraMotionRows = CameraMotionKeywords();
// The up target rows stand above the user rows although their members, 0x2900C to 0x2900E, are
// numbered after them.
const Field kCameraMotionFields[] = {
    {&Row(kCameraMotionRows, "TargetNumber\t\t"), Kind::kInts, 0x29002, 3, kFormXyzInt},
    {&Row(kCameraMotionRows, "TargetDataType\t\t"), Kind::kKeyTypes, 0x29001, 3},
    {&Row(kCameraMotionRows, "TargetPtr\t\t\t"), Kind::kLinkMarks, 0x29003, 3, kFormLink3Xyz, 0x29002},
    {&Row(kCameraMotionRows, "RollDataNumber\t\t"), Kind::kInt, 0x29005},
    {&Row(kCameraMotionRows, "RollDataType\t\t"), Kind::kEnum, 0x29004, 1, 0, 0, &kKeyTypeNames},
    {&Row(kCameraMotionRows, "RollDataPtr\t\t\t"), Kind::kLink, 0x29006, 1, 0, 0x29005, nullptr,
     kCountedLink | kLooseLink},
    {&Row(kCameraMotionRows, "AngleDataNumber\t\t"), Kind::kInt, 0x29008},
    {&Row(kCameraMotionRows, "AngleDataType\t\t"), Kind::kEnum, 0x29007, 1, 0, 0, &kKeyTypeNames},
    {&Row(kCameraMotionRows, "AngleDataPtr\t\t"), Kind::kLink, 0x29009, 1, 0, 0x29008, nullptr,
     kCountedLink | kLooseLink},
    {&Row(kCameraMotionRows, "UpTargetDataNumber\t"), Kind::kInts, 0x2900D, 3, kFormXyzInt},
    {&Row(kCameraMotionRows, "UpTargetDataType\t"), Kind::kKeyTypes, 0x2900C, 3},
    {&Row(kCameraMotionRows, "UpTargetDataPtr\t\t"), Kind::kLinkMarks, 0x2900E, 3, kFormLink3Xyz, 0x2900D},
    {&UserReservedRow(), Kind::kUserWords, 0x2900A},
    {&UserDataRow(), Kind::kUserData, 0x2900B},
};

// The single-value channels of a LightMotion after its colour and target:
// range, cone angle, near range and far range, each first then second, as
// type, count and link members.
struct Channel {
    // The order matters, since the tables below fill it by position. The three members of a
    // channel are consecutive: 0x30010 type, 0x30011 count, 0x30012 link.
    uint32_t type, count, link;
};
// Entries must stay in pairs, first channel at an even index and second right after it, because
// LightMotionLists steps through them two at a time. Their order is also the order of the lists in
// the file.
const Channel kLightChannels[] = {
    {0x30010, 0x30011, 0x30012}, {0x3000D, 0x3000E, 0x3000F}, {0x3000A, 0x3000B, 0x3000C},
    {0x30007, 0x30008, 0x30009}, {0x30013, 0x30014, 0x30015}, {0x30016, 0x30017, 0x30018},
    {0x30019, 0x3001A, 0x3001B}, {0x3001C, 0x3001D, 0x3001E},
};

// These channels stand alone, so they are kept out of the paired table; the writers also demand
// their lists when the count is positive.
constexpr Channel kIntensity{0x3001F, 0x30020, 0x30021}, kRoll{0x29004, 0x29005, 0x29006},
    kAngle{0x29007, 0x29008, 0x29009};

// One channel's list, of the key type its type member holds.
int ReadChannel(Reader& r, ZQR090_HANDLE* h, const Channel& c) {
    // The type is taken from the item, so ReadFields must have filled it, or PresetKeyTypes if the
    // file had no such row. Index 0 is enough because these blocks hold a single item.
    int32_t type = 0;
    if (int rc = GetInt(h, 0, c.type, &type)) return rc;
    return ReadKeyChannel(r, h, 0, type, c.count, c.link, kFloatKeys);
}

// A missing or unreadable link is no error, just a block without user data. The block always
// belongs to item 0, so no index is passed.
int UserData(Writer& w, ZQR090_HANDLE* h, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    if (GetLink(h, 0, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

int ReadUserData(Reader& r, ZQR090_HANDLE* h, const FieldTable& table, const Presence& present, uint32_t member) {
    // When reading, the link is still unset, so the presence of the row decides whether a user
    // data block follows.
    return present.Has(table, member) ? ReadNested(r, h, 0, member, id::kUserData, 1) : 0;
}

// Light or Camera: rows, "}", user data.
int WriteView(Writer& w, ZQR090_HANDLE* h, int depth, int32_t type, const FieldTable& table, uint32_t userData) {
    w.BeginBlock(type, depth);
    if (int r = WriteFields(w, h, 0, table, depth)) return r;
    // The brace comes before the user data, which therefore follows the block as a sibling at the
    // same depth. After a failed row the block is left without its brace, as the caller fails the
    // write anyway.
    w.EndBlock(depth);
    return UserData(w, h, userData, depth);
}

// Writes rows first, then the lists in the sequence colour, target, paired channels, intensity,
// user data. LightMotionLists consumes them in that sequence, so a change here needs the same
// change there.
int LightMotionBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(kLightMotion, depth);
    if (int r = WriteFields(w, h, 0, Fields(kLightMotionFields), depth)) return r;
    w.EndBlock(depth);
    // The running depth is shared by the lists that follow and by the user data; the rows and the
    // brace use the original one.
    int d = depth;
    if (int r = WriteKeyGroup(w, h, 0, 0x30003, 4, &d)) return r;
    if (int r = WriteKeyGroup(w, h, 0, 0x30006, 3, &d)) return r;
    // For the paired channels a positive count without a list is passed over in silence. The
    // intensity below asks for its list and fails with kStructure if it is missing.
    for (const Channel& c : kLightChannels)
        if (int r = WriteChannelList(w, h, 0, c.count, c.link, false, &d)) return r;
    if (int r = WriteChannelList(w, h, 0, 0x30020, 0x30021, true, &d)) return r;
    return UserData(w, h, 0x30023, d);
}

// Target, roll, angle, up target and user data follow the rows in this order, and
// CameraMotionLists has to match it. Here roll and angle both require a list when their count is
// positive.
int CameraMotionBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(kCameraMotion, depth);
    if (int r = WriteFields(w, h, 0, Fields(kCameraMotionFields), depth)) return r;
    w.EndBlock(depth);
    int d = depth;
    if (int r = WriteKeyGroup(w, h, 0, 0x29003, 3, &d)) return r;
    if (int r = WriteChannelList(w, h, 0, 0x29005, 0x29006, true, &d)) return r;
    if (int r = WriteChannelList(w, h, 0, 0x29008, 0x29009, true, &d)) return r;
    if (int r = WriteKeyGroup(w, h, 0, 0x2900E, 3, &d)) return r;
    return UserData(w, h, 0x2900B, d);
}

// Needs the rows read beforehand, since types and counts are taken from the item. It must consume
// the lists in the order of LightMotionBody, as nothing else ties a list to its channel.
int LightMotionLists(Reader& r, ZQR090_HANDLE* h) {
    if (int rc = ReadKeyGroup(r, h, 0, 0x30001, 0x30002, 0x30003, 4, kFloatKeys, OtherKeys::kSkip)) return rc;
    if (int rc = ReadKeyGroup(r, h, 0, 0x30004, 0x30005, 0x30006, 3, kFloatKeys, OtherKeys::kSkip)) return rc;
    for (size_t i = 0; i < std::size(kLightChannels); i += 2) {
        const Channel& first = kLightChannels[i];
        const Channel& second = kLightChannels[i + 1];
        int32_t counts[2];
        if (int rc = GetInt(h, 0, first.count, &counts[0])) return rc;
        if (int rc = GetInt(h, 0, second.count, &counts[1])) return rc;
        // A pair is passed over when its counts add up to zero or less: 0 and 0 skip it, while 0
        // and 4 send both channels to ReadChannel. The sum is made in 64 bits because two counts
        // of 2000000000 would overflow an int32_t.
        if (int64_t{counts[0]} + counts[1] <= 0) continue;
        for (const Channel* c : {&first, &second})
            if (int rc = ReadChannel(r, h, *c)) return rc;
    }
    return ReadChannel(r, h, kIntensity);
}

// Mirrors the list order of CameraMotionBody; types and counts must already be in the item.
int CameraMotionLists(Reader& r, ZQR090_HANDLE* h) {
    if (int rc = ReadKeyGroup(r, h, 0, 0x29001, 0x29002, 0x29003, 3, kFloatKeys, OtherKeys::kSkip)) return rc;
    if (int rc = ReadChannel(r, h, kRoll)) return rc;
    if (int rc = ReadChannel(r, h, kAngle)) return rc;
    return ReadKeyGroup(r, h, 0, 0x2900C, 0x2900D, 0x2900E, 3, kFloatKeys, OtherKeys::kSkip);
}

}  // namespace

// The shared writer returns the bare error, and the file error number is attached here, which lets
// light and camera use the same body.
int WriteLight(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = WriteView(w, h, depth, kLight, Fields(kLightFields), 0x1800F);
    return r ? w.Fail(r, kLightError) : 0;
}

int WriteCamera(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = WriteView(w, h, depth, kCamera, Fields(kCameraFields), 0x17009);
    return r ? w.Fail(r, kCameraError) : 0;
}

int WriteLightMotion(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = LightMotionBody(w, h, depth);
    return r ? w.Fail(r, kLightMotionError) : 0;
}

int WriteCameraMotion(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = CameraMotionBody(w, h, depth);
    return r ? w.Fail(r, kCameraMotionWriteError) : 0;
}

int ReadLight(Reader& r, ZQR090_HANDLE* target) {
    // When creation fails there is nothing to delete, so this leaves at once with its own number
    // instead of going through the cleanup below.
    if (int rc = zqCreateHandle(target, 1, kLight)) return r.Fail(rc, kLightNotCreated);
    const FieldTable table = Fields(kLightFields);
    Presence present;
    int rc = OpenBlock(r, "Light");
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    if (!rc) rc = ReadUserData(r, target, table, present, 0x1800F);
    // From creation onward every failure passes through here, so the caller gets either a complete
    // light or a deleted one.
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kLightError);
    }
    return 0;
}

int ReadCamera(Reader& r, ZQR090_HANDLE* target) {
    if (int rc = zqCreateHandle(target, 1, kCamera)) return r.Fail(rc, kCameraError);
    const FieldTable table = Fields(kCameraFields);
    Presence present;
    int rc = OpenBlock(r, "Camera", kNotThisBlock);
    // This must be tested before the general error path, which would give the mismatch the number
    // of a camera failure. Returning kWrongBlock lets a caller distinguish a different block from
    // a damaged camera.
    if (rc == kNotThisBlock) {
        // Another block: no file error number, and no camera left behind.
        zqDeleteModule(target);
        return kWrongBlock;
    }
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    if (!rc) rc = ReadUserData(r, target, table, present, 0x17009);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kCameraError);
    }
    return 0;
}

int ReadLightMotion(Reader& r, ZQR090_HANDLE* target) {
    // A failed creation returns the file error number directly, without calling r.Fail.
    if (zqCreateHandle(target, 1, kLightMotion)) return kLightMotionError;
    const FieldTable table = Fields(kLightMotionFields);
    Presence present;
    int rc = OpenBlock(r, "LightMotion");
    // The order is fixed: preset the types, let the rows of the file replace them, then read the
    // lists those types and counts describe. User data comes last, as it does in the writer.
    if (!rc) rc = PresetKeyTypes(target, 0, table);
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    if (!rc) rc = LightMotionLists(r, target);
    if (!rc) rc = ReadUserData(r, target, table, present, 0x30023);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kLightMotionError);
    }
    return 0;
}

// Follows the same steps as ReadLightMotion but reports 18, which differs from the 16 used when
// writing this block.
int ReadCameraMotion(Reader& r, ZQR090_HANDLE* target) {
    if (zqCreateHandle(target, 1, kCameraMotion)) return kCameraMotionReadError;
    const FieldTable table = Fields(kCameraMotionFields);
    Presence present;
    int rc = OpenBlock(r, "CameraMotion");
    if (!rc) rc = PresetKeyTypes(target, 0, table);
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    // The lists must be consumed before the user data, because the reader moves through the file
    // in one direction and the writer put them first.
    if (!rc) rc = CameraMotionLists(r, target);
    if (!rc) rc = ReadUserData(r, target, table, present, 0x2900B);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kCameraMotionReadError);
    }
    return 0;
}

}  // namespace zqr090::file
