// MaterialAnimation and TextureAnimation blocks: a model's material colours
// and texture pictures, blends and offsets as key lists.
#include "access.h"
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// The row count is deduced from the array type, so adding or removing a row needs no second edit.
// The table points at the array instead of copying it, which is why the field arrays live at
// namespace scope.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

// Reader and writer of a block hand the same number to Fail, so a failure in either direction
// carries 36 for a material animation and 12 for a texture animation.
constexpr int kMaterialAnimationError = 36, kTextureAnimationError = 12;
constexpr int32_t kMaterialAnimation = 0x27000, kTextureAnimation = 0x28000;
constexpr int32_t kFloatKey = 0x100000, kTypicalKey = 0x105000, kIDKey = 0x103000;
constexpr int kNotThisBlock = -1;  // OpenBlock's answer for another header

const KeywordTable kMaterialRows = MaterialAnimationKeywords();
// The values of a Field run as row, kind, first member, value count, form, count member, enum
// names, flags, stride; trailing ones left out take the defaults of the struct. TransparencyPtr
// thus holds one value, has 0x27003 as its count member and carries kCountedLink. Members need not
// ascend from row to row: 0x27003 stands above 0x27002.
const Field kMaterial[] = {
    {&Row(kMaterialRows, "MaterialID\t\t\t"), Kind::kInt, 0x27001},
    {&Row(kMaterialRows, "TransparencyNumber\t"), Kind::kInt, 0x27003},
    {&Row(kMaterialRows, "TransparencyType\t"), Kind::kEnum, 0x27002, 1, 0, 0, &kKeyTypeNames},
    {&Row(kMaterialRows, "TransparencyPtr\t\t"), Kind::kLink, 0x27004, 1, 0, 0x27003, nullptr, kCountedLink},
    {&Row(kMaterialRows, "DiffuseNumber\t\t"), Kind::kInts, 0x27006, 3, kFormRgbInt},
    {&Row(kMaterialRows, "DiffuseDataType\t\t"), Kind::kKeyTypes, 0x27005, 3},
    {&Row(kMaterialRows, "DiffusePtr\t\t\t"), Kind::kLinkMarks, 0x27007, 3, kFormLink3Rgb, 0x27006},
    {&Row(kMaterialRows, "SpecularNumber\t\t"), Kind::kInts, 0x27009, 3, kFormRgbInt},
    {&Row(kMaterialRows, "SpecularDataType\t"), Kind::kKeyTypes, 0x27008, 3},
    {&Row(kMaterialRows, "SpecularPtr\t\t\t"), Kind::kLinkMarks, 0x2700A, 3, kFormLink3Rgb, 0x27009},
    {&Row(kMaterialRows, "AmbientNumber\t\t"), Kind::kInts, 0x2700C, 3, kFormRgbInt},
    {&Row(kMaterialRows, "AmbientDataType\t\t"), Kind::kKeyTypes, 0x2700B, 3},
    {&Row(kMaterialRows, "AmbientPtr\t\t\t"), Kind::kLinkMarks, 0x2700D, 3, kFormLink3Rgb, 0x2700C},
    {&Row(kMaterialRows, "TextureAnimeNumber\t"), Kind::kInt, 0x2700E},
    {&Row(kMaterialRows, "TextureAnimePtr\t\t"), Kind::kLink, 0x2700F, 1, 0, 0x2700E, nullptr, kCountedLink},
    {&UserReservedRow(), Kind::kUserWords, 0x27010},
    {&UserDataRow(), Kind::kUserData, 0x27011},
};

// No shared rows; the scale lists are never written.
const KeywordTable kTextureRows = TextureAnimationKeywords();
// The two scale rows name no count member, unlike the other four link rows. ReadTextureAnimation
// therefore goes by the presence of the row when it decides whether a scale list follows.
const Field kTexture[] = {
    {&Row(kTextureRows, "TextureID\t\t\t"), Kind::kInt, 0x28001},
    {&Row(kTextureRows, "PictureChangeNumber\t"), Kind::kInt, 0x28002},
    {&Row(kTextureRows, "UOffestNumber\t\t"), Kind::kInt, 0x28007},
    {&Row(kTextureRows, "VOffestNumber\t\t"), Kind::kInt, 0x2800A},
    {&Row(kTextureRows, "BlendNumber\t\t\t"), Kind::kInt, 0x28004},
    {&Row(kTextureRows, "UOffestType\t\t\t"), Kind::kEnum, 0x28006, 1, 0, 0, &kKeyTypeNames},
    {&Row(kTextureRows, "VOffestType\t\t\t"), Kind::kEnum, 0x28009, 1, 0, 0, &kKeyTypeNames},
    {&Row(kTextureRows, "BlendType\t\t\t"), Kind::kEnum, 0x28012, 1, 0, 0, &kKeyTypeNames},
    {&Row(kTextureRows, "PictureChangePtr\t"), Kind::kLink, 0x28003, 1, 0, 0x28002},
    {&Row(kTextureRows, "UOffestPtr\t\t\t"), Kind::kLink, 0x28008, 1, 0, 0x28007},
    {&Row(kTextureRows, "VOffestPtr\t\t\t"), Kind::kLink, 0x2800B, 1, 0, 0x2800A},
    {&Row(kTextureRows, "BlendPtr\t\t\t"), Kind::kLink, 0x28005, 1, 0, 0x28004},
    {&Row(kTextureRows, "UScalePtr\t\t\t"), Kind::kLink, 0x2800E, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kTextureRows, "VScalePtr\t\t\t"), Kind::kLink, 0x28011, 1, 0, 0, nullptr, kReadOnly},
};

// User data is optional: a link that cannot be fetched counts the same as an empty one, and both
// end in success with nothing written.
int UserData(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    if (GetLink(h, index, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

// Common end of both readers. On success the list stays with the caller; on failure the whole list
// goes, including elements that were already complete.
int EndList(Reader& r, ZQR090_HANDLE* target, int rc, int number) {
    if (!rc) return 0;
    // A refused count fails before zqCreateHandle runs, so there may be nothing to delete. The
    // test then sees the value the caller put in the handle, which has to be initialised on entry.
    if (!IsEmpty(*target)) zqDeleteModule(target);
    return r.Fail(rc, number);
}

// The lists of the U and V offsets and the blend: FloatKey for NormalKey,
// TypicalKey for every other key type.
int ReadOffsetList(Reader& r, ZQR090_HANDLE* h, int32_t index, uint32_t typeMember, uint32_t countMember,
                   uint32_t linkMember) {
    // Type and count come from the item itself, so the rows of the element must have been read,
    // and the key types preset, before this is called.
    int32_t type = 0, count = 0;
    if (int rc = GetInt(h, index, typeMember, &type)) return rc;
    if (int rc = GetInt(h, index, countMember, &count)) return rc;
    if (count <= 0) return 0;
    return ReadNested(r, h, index, linkMember, type == kFloatKey ? kFloatKey : kTypicalKey, count);
}

}  // namespace

// Gives the key type members the default of their keyword row, so that a row missing from the file
// still leaves a defined type for choosing the key list. It must run before ReadFields, or it
// would overwrite the types just read.
int PresetKeyTypes(ZQR090_HANDLE* h, int32_t index, const FieldTable& table) {
    for (int32_t i = 0; i < table.count; ++i) {
        const Field& f = table.fields[i];
        const bool types = f.kind == Kind::kKeyTypes || (f.kind == Kind::kEnum && f.names == &kKeyTypeNames);
        // Enum rows with other name tables, such as a light's type, keep the value they got at
        // creation.
        if (!types || (f.flags & kReadOnly)) continue;
        int32_t v[4];
        // Four copies cover the widest key type row, the four colour channels of LightMotion;
        // narrower rows use the leading ones.
        for (int32_t& x : v) x = static_cast<int32_t>(f.row->defaultValue);
        // Without a stride, one access at the first member covers the row. With a stride, each
        // channel gets its own access: 0x30010 with stride -3 gives 0x30010 and then 0x3000D, the
        // negative step working through unsigned wraparound.
        for (int k = 0; k < (f.stride ? f.n : 1); ++k)
            if (int r = AccessQuiet(true, h, index, f.member + static_cast<uint32_t>(k * f.stride), kAny, -1, v))
                return r;
    }
    return 0;
}

// The depth is a pointer because lists written one after another share it: whatever
// WriteKeyListNested leaves there is where the next list of the same element starts.
int WriteChannelList(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t countMember, uint32_t linkMember,
                     bool required, int* depth) {
    int32_t count = 0;
    if (int r = GetInt(h, index, countMember, &count)) return r;
    if (count <= 0) return 0;
    ZQR090_HANDLE list;
    if (int r = GetLink(h, index, linkMember, &list)) return r;
    if (IsEmpty(list)) {
        // A positive count without a list is tolerated or refused by the caller's choice. When
        // required is set, the structure error is noted on the writer and the block fails with
        // kStructure.
        if (!required) return 0;
        w.StructureError(*depth);
        return kStructure;
    }
    return WriteKeyListNested(w, &list, count, depth);
}

// The lists follow the closing brace of their own element, not the end of all elements, so the
// file alternates between rows and lists. The first error skips the remaining steps of the element
// and ends the loop.
int WriteMaterialAnimation(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(kMaterialAnimation, depth);
        int r = WriteFields(w, h, i, Fields(kMaterial), depth);
        if (!r) w.EndBlock(depth);
        int d = depth;  // each element's lists start at the element's depth
        if (!r) r = WriteChannelList(w, h, i, 0x27003, 0x27004, true, &d);
        for (uint32_t group : {0x27007u, 0x2700Au, 0x2700Du})
            if (!r) r = WriteKeyGroup(w, h, i, group, 3, &d);
        int32_t textures = 0;
        if (!r) r = GetInt(h, i, 0x2700E, &textures);
        if (!r && textures > 0) {
            ZQR090_HANDLE list;
            // A positive texture count with an empty link is an error here, since the rows already
            // written announce that many blocks to the reader.
            if (!(r = GetLink(h, i, 0x2700F, &list))) r = IsEmpty(list) ? kCountMismatch : WriteNested(w, &list, textures, 0, d);
        }
        if (!r) r = UserData(w, h, i, 0x27011, d);
        if (r) return w.Fail(r, kMaterialAnimationError);
    }
    return 0;
}

int WriteTextureAnimation(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(kTextureAnimation, depth);
        int r = WriteFields(w, h, i, Fields(kTexture), depth);
        if (!r) w.EndBlock(depth);
        int d = depth;
        // Count and link member of each list, in the order ReadTextureAnimation expects them. The
        // blend comes last although its members are numbered below those of the offsets.
        const uint32_t lists[][2] = {{0x28002, 0x28003}, {0x28007, 0x28008}, {0x2800A, 0x2800B}, {0x28004, 0x28005}};
        for (const auto& list : lists)
            if (!r) r = WriteChannelList(w, h, i, list[0], list[1], true, &d);
        if (r) return w.Fail(r, kTextureAnimationError);
    }
    return 0;
}

// Nested lists carry no label that says which member they belong to, so they are taken strictly in
// the order WriteMaterialAnimation emits: transparency, diffuse, specular, ambient, textures, user
// data.
int ReadMaterialAnimation(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    // The count is tested against what is left of the file before any memory is requested, so an
    // absurd count ends in kStructure instead of a huge allocation.
    int rc = r.CanHold(count, 6, 14) ? zqCreateHandle(target, count, kMaterialAnimation) : kStructure;
    const FieldTable table = Fields(kMaterial);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        rc = OpenBlock(r, "MaterialAnimation");
        if (!rc) rc = PresetKeyTypes(target, i, table);
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        int32_t type = 0;
        if (!rc) rc = GetInt(target, i, 0x27002, &type);
        if (!rc) rc = ReadKeyChannel(r, target, i, type, 0x27003, 0x27004, kFloatKeys);
        // Type, count and link member of each three-channel colour. The types are per channel, so
        // one colour may mix key types.
        const uint32_t groups[][3] = {{0x27005, 0x27006, 0x27007}, {0x27008, 0x27009, 0x2700A}, {0x2700B, 0x2700C, 0x2700D}};
        for (const auto& g : groups)
            if (!rc) rc = ReadKeyGroup(r, target, i, g[0], g[1], g[2], 3, kFloatKeys, OtherKeys::kSkip);
        int32_t textures = 0;
        if (!rc) rc = GetInt(target, i, 0x2700E, &textures);
        if (!rc && textures > 0) rc = ReadNested(r, target, i, 0x2700F, kTextureAnimation, textures);
        // User data has no count; the presence of its row announces the block. Presence is
        // declared inside the loop so that one element's rows cannot speak for the next.
        if (!rc && present.Has(table, 0x27011)) rc = ReadNested(r, target, i, 0x27011, id::kUserData, 1);
    }
    return EndList(r, target, rc, kMaterialAnimationError);
}

int ReadTextureAnimation(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = r.CanHold(count, 6, 14) ? zqCreateHandle(target, count, kTextureAnimation) : kStructure;
    const FieldTable table = Fields(kTexture);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        rc = OpenBlock(r, "TextureAnimation", kNotThisBlock);
        // The extra argument makes OpenBlock tell a different header apart from a real failure.
        // This has to be handled ahead of EndList, which would turn it into an ordinary file
        // error. The whole list is dropped even when the mismatch comes after several good
        // elements.
        if (rc == kNotThisBlock) {
            // Another block: no file error number, but nothing read stays behind.
            zqDeleteModule(target);
            return kWrongBlock;
        }
        if (!rc) rc = PresetKeyTypes(target, i, table);
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        int32_t pictures = 0;
        if (!rc) rc = GetInt(target, i, 0x28002, &pictures);
        if (!rc && pictures > 0) rc = ReadNested(r, target, i, 0x28003, kIDKey, pictures);
        if (!rc) rc = ReadOffsetList(r, target, i, 0x28006, 0x28007, 0x28008);
        if (!rc) rc = ReadOffsetList(r, target, i, 0x28009, 0x2800A, 0x2800B);
        // Scale lists are never written, but a file may hold them.
        for (uint32_t scale : {0x2800Eu, 0x28011u})
            if (!rc && present.Has(table, scale)) rc = r.SkipBlock(0, KeyRecordBytes);
        if (!rc) rc = ReadOffsetList(r, target, i, 0x28012, 0x28004, 0x28005);
    }
    return EndList(r, target, rc, kTextureAnimationError);
}

}  // namespace zqr090::file
