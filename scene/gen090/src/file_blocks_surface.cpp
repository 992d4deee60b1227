// Picture, Material and Texture blocks.
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Writes and reads lists of pictures, materials and textures, with one field table per type shared
// by both directions. A writer passes each item to WriteFields with its table, closes the block
// and then writes the nested lists. A reader creates the whole list first, fills it item by item
// through ReadFields and takes the nested lists in the order the writer put them. Each reader ends
// in EndList, which discards the list if a step failed.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    // N comes from the array type, so the count follows when a row is added; kPicture gives 6.
    return FieldTable{f, static_cast<int32_t>(N)};
}

// Must stay above kPicture, whose initialiser calls Row on it: objects in one source file are
// initialised in order of definition. The same holds for the other two pairs.
const KeywordTable kPictureRows = PictureKeywords();
// The strings carry the alignment tabs because Row looks for the text as written. With tabs four
// wide the values start at column 20: FileName has 8 characters, and three tabs take it to 12, 16
// and 20.
const Field kPicture[] = {
    {&Row(kPictureRows, "ID\t\t\t\t\t"), Kind::kInt, 0x19001},
    {&Row(kPictureRows, "FileName\t\t\t"), Kind::kString, 0x19002},
    {&Row(kPictureRows, "Width\t\t\t\t"), Kind::kInt, 0x19004},
    {&Row(kPictureRows, "Height\t\t\t\t"), Kind::kInt, 0x19005},
    {&Row(kPictureRows, "Depth\t\t\t\t"), Kind::kInt, 0x19006},
    {&Row(kPictureRows, "AlphaType\t\t\t"), Kind::kEnum, 0x19007, 1, 0, 0, &kAlphaTypeNames},
};

const KeywordTable kMaterialRows = MaterialKeywords();
// Members 0x12017 and 0x12018 have two rows each, so an older spelling fills the same member as
// the current one. The TexturePtr row also names 0x12012, the TextureNumber member that gives the
// list length.
const Field kMaterial[] = {
    {&Row(kMaterialRows, "ID\t\t\t\t\t"), Kind::kInt, 0x12001},
    {&Row(kMaterialRows, "FullName\t\t\t"), Kind::kString, 0x12002},
    {&Row(kMaterialRows, "ShadingType\t\t\t"), Kind::kEnum, 0x12005, 1, 0, 0, &kShadingTypeNames},
    {&Row(kMaterialRows, "Ambient\t\t\t\t"), Kind::kFloats, 0x12006, 3, kFormColor3},
    {&Row(kMaterialRows, "Diffuse\t\t\t\t"), Kind::kFloats, 0x12007, 3, kFormColor3},
    {&Row(kMaterialRows, "Specular\t\t\t"), Kind::kFloats, 0x12008, 3, kFormColor3},
    {&Row(kMaterialRows, "DoubleSide\t\t\t"), Kind::kBool, 0x1200B},
    {&Row(kMaterialRows, "Wire\t\t\t\t"), Kind::kBool, 0x1200C},
    {&Row(kMaterialRows, "IgnoreLight\t\t\t"), Kind::kBool, 0x1200D},
    {&Row(kMaterialRows, "Flat\t\t\t\t"), Kind::kBool, 0x12016},
    {&Row(kMaterialRows, "SpecularLevel\t\t"), Kind::kFloat, 0x12017},
    {&Row(kMaterialRows, "SpecularGlossiness\t"), Kind::kFloat, 0x12019},
    {&Row(kMaterialRows, "Reflection\t\t\t"), Kind::kFloat, 0x12010},
    {&Row(kMaterialRows, "Refraction\t\t\t"), Kind::kFloat, 0x12011},
    {&Row(kMaterialRows, "Transparency\t\t"), Kind::kFloat, 0x1200A},
    {&Row(kMaterialRows, "VertexColor2\t\t"), Kind::kEnum, 0x12018, 1, 0, 0, &kVertexColorNames},
    {&Row(kMaterialRows, "TextureNumber\t\t"), Kind::kInt, 0x12012},
    {&Row(kMaterialRows, "TexturePtr\t\t\t"), Kind::kLink, 0x12013, 1, 0, 0x12012},
    {&UserReservedRow(), Kind::kUserWords, 0x12014},
    {&UserDataRow(), Kind::kUserData, 0x12015},
    // Older spellings of the same members.
    {&Row(kMaterialRows, "SpecularIntensity\t"), Kind::kFloat, 0x12017, 1, 0, 0, nullptr, kReadOnly},
    {&Row(kMaterialRows, "VertexColor\t\t\t"), Kind::kInt, 0x12018, 1, 0, 0, nullptr, kReadOnly},
};

const KeywordTable kTextureRows = TextureKeywords();
const Field kTexture[] = {
    {&Row(kTextureRows, "FullName\t\t\t"), Kind::kString, 0x13002},
    {&Row(kTextureRows, "ID\t\t\t\t\t"), Kind::kInt, 0x13001},
    {&Row(kTextureRows, "PictureID\t\t\t"), Kind::kInt, 0x13006},
    {&Row(kTextureRows, "UVID\t\t\t\t"), Kind::kInt, 0x1301E},
    {&Row(kTextureRows, "Type\t\t\t\t"), Kind::kEnum, 0x13005, 1, 0, 0, &kTextureTypeNames},
    {&Row(kTextureRows, "PictureType\t\t\t"), Kind::kEnum, 0x13007, 1, 0, 0, &kPictureTypeNames},
    {&Row(kTextureRows, "TextureMethod\t\t"), Kind::kEnum, 0x13009, 1, 0, 0, &kTextureMethodNames},
    {&Row(kTextureRows, "UVDirection\t\t\t"), Kind::kEnum, 0x1300A, 1, 0, 0, &kUVDirectionNames},
    {&Row(kTextureRows, "UVRepeat\t\t\t"), Kind::kPair, 0x13013},
    {&Row(kTextureRows, "UVScale\t\t\t\t"), Kind::kPair, 0x13015},
    {&Row(kTextureRows, "UVOffset\t\t\t"), Kind::kPair, 0x13017},
    {&Row(kTextureRows, "UAlternate\t\t\t"), Kind::kBool, 0x1300F},
    {&Row(kTextureRows, "VAlternate\t\t\t"), Kind::kBool, 0x13010},
    {&Row(kTextureRows, "UVMinCrop\t\t\t"), Kind::kPair, 0x1300B},
    {&Row(kTextureRows, "UVMaxCrop\t\t\t"), Kind::kPair, 0x1300D},
    {&Row(kTextureRows, "Blend\t\t\t\t"), Kind::kFloat, 0x13012},
    {&Row(kTextureRows, "ClampType\t\t\t"), Kind::kEnum, 0x13011, 1, 0, 0, &kClampTypeNames},
    {&UserReservedRow(), Kind::kUserWords, 0x1301C},
    {&UserDataRow(), Kind::kUserData, 0x1301D},
};

constexpr int kPictureError = 33, kMaterialError = 10, kTextureError = 11;

int UserData(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    // An item without user data writes nothing and still counts as success. GetLink has to come
    // first, as link is unset until it returns 0.
    if (GetLink(h, index, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

// Puts the count to CanHold before creating anything, so a count that is turned down gives
// kStructure and leaves *target as the caller passed it.
int CreateList(Reader& r, ZQR090_HANDLE* target, int32_t count, int32_t itemType) {
    if (!r.CanHold(count, 6, 14)) return kStructure;
    return zqCreateHandle(target, count, itemType);
}

// Looks at *target even when CreateList failed, so callers must pass a handle that IsEmpty can
// judge. After a failure, a list already created is deleted, including the items filled so far.
int EndList(Reader& r, ZQR090_HANDLE* target, int rc, int number) {
    if (!rc) return 0;
    if (!IsEmpty(*target)) zqDeleteModule(target);
    return r.Fail(rc, number);
}

}  // namespace

int WritePicture(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kPicture, depth);
        if (int r = WriteFields(w, h, i, Fields(kPicture), depth)) return w.Fail(r, kPictureError);
        w.EndBlock(depth);
    }
    return 0;
}

int WriteMaterial(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kMaterial, depth);
        int r = WriteFields(w, h, i, Fields(kMaterial), depth);
        // The block is closed before the nested lists, so they follow it at the same depth: first
        // material, its textures, its user data, second material. ReadMaterial depends on this
        // order.
        if (!r) w.EndBlock(depth);
        int32_t textures = 0;
        if (!r) r = GetInt(h, i, 0x12012, &textures);
        ZQR090_HANDLE list;
        // The link is fetched only for a positive count, and list is used only once GetLink has
        // set r to 0. A failed fetch is an error here, unlike in UserData.
        if (!r && textures > 0 && !(r = GetLink(h, i, 0x12013, &list))) r = WriteNested(w, &list, textures, 0, depth);
        if (!r) r = UserData(w, h, i, 0x12015, depth);
        if (r) return w.Fail(r, kMaterialError);
    }
    return 0;
}

int WriteTexture(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kTexture, depth);
        int r = WriteFields(w, h, i, Fields(kTexture), depth);
        if (!r) w.EndBlock(depth);
        if (!r) r = UserData(w, h, i, 0x1301D, depth);
        if (r) return w.Fail(r, kTextureError);
    }
    return 0;
}

int ReadPicture(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kPicture);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        rc = OpenBlock(r, "Picture");
        if (!rc) rc = ReadFields(r, target, i, Fields(kPicture), &present);
    }
    return EndList(r, target, rc, kPictureError);
}

int ReadMaterial(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kMaterial);
    const FieldTable table = Fields(kMaterial);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        int32_t textures = 0;
        rc = OpenBlock(r, "Material");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        // Taken back from the item ReadFields has just filled, so the number in the block decides
        // how many textures are read next.
        if (!rc) rc = GetInt(target, i, 0x12012, &textures);
        if (!rc && textures > 0) rc = ReadNested(r, target, i, 0x12013, id::kTexture, textures);
        // User data has no count member, so the presence of its row decides whether a list
        // follows. Presence is declared inside the loop so that one material's rows do not count
        // for the next.
        if (!rc && present.Has(table, 0x12015)) rc = ReadNested(r, target, i, 0x12015, id::kUserData, 1);
    }
    return EndList(r, target, rc, kMaterialError);
}

int ReadTexture(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kTexture);
    const FieldTable table = Fields(kTexture);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        rc = OpenBlock(r, "Texture");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        // Has is asked with the same table that ReadFields was given, which must therefore keep
        // its 0x1301D row.
        if (!rc && present.Has(table, 0x1301D)) rc = ReadNested(r, target, i, 0x1301D, id::kUserData, 1);
    }
    return EndList(r, target, rc, kTextureError);
}

}  // namespace zqr090::file
