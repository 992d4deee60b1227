// The scene file entry points: header, root block and item dispatch. Files
// are read whole; a written file replaces its target in one step.
#include <cstring>
#include <string>
#include <string_view>

#include "file_blocks.h"
#include "file_import.h"
#include "platform/atomic_file.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Accepts 0x35000 and the multiples of 0x1000 from 0x37000 to 0x40000; 0x38001 fails on its low
// bits.
bool IsVectorList(int32_t type) { return type == 0x35000 || (type >= 0x37000 && type <= 0x40000 && (type & 0xFFF) == 0); }

// Types read and written without a count.
bool IsSingleItem(int32_t type) {
    return type == 0x15000 || type == 0x16000 || type == 0x41000 || type == 0x43000 || type == 0x44000;
}

bool IsSeparator(char c, std::string_view seps) { return seps.find(c) != std::string_view::npos; }

// Splits `rest` at any of `seps`; empty at the end.
std::string_view Take(std::string_view& rest, std::string_view seps) {
    // Leading separators are skipped, so a run of them yields no empty token. The separator behind
    // the token stays in rest: " 1.2" split at the dot and blank gives "1" and leaves ".2".
    size_t i = 0;
    while (i < rest.size() && IsSeparator(rest[i], seps)) ++i;
    size_t j = i;
    while (j < rest.size() && !IsSeparator(rest[j], seps)) ++j;
    const std::string_view t = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return t;
}

// Leading digits are enough: "12abc" gives 12, while text without a number fails. The copy
// supplies the terminating zero that strtoll needs.
bool Decimal(std::string_view t, int64_t* out) {
    if (t.empty()) return false;
    std::string s(t);
    char* end = nullptr;
    *out = std::strtoll(s.c_str(), &end, 10);
    return end != s.c_str();
}

// Expects the lines Version, Attribute and RootData in this order; a missing line, a wrong keyword
// or a missing number gives kNotSceneFile.
int ReadTextHeader(Reader& r, uint32_t* version, uint32_t* attribute, int32_t* rootType) {
    Line line;
    if (r.Next(&line)) return kNotSceneFile;
    std::string_view rest = line.text;
    if (Take(rest, " \t") != "Version") return kNotSceneFile;
    int64_t v[4];
    for (int64_t& n : v)
        if (!Decimal(Take(rest, " \t.,\n"), &n)) return kNotSceneFile;
    *version = static_cast<uint32_t>(v[0] << 24 | (v[1] & 0xFF) << 16 | (v[2] & 0xFF) << 8 | (v[3] & 0xFF));
    // A negative part yields a value that ImportMemory compares as -1 and so turns down as too
    // old.
    if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) *version = 0xFFFFFFFFu;
    if (r.Next(&line)) return kNotSceneFile;
    rest = line.text;
    if (Take(rest, " \t") != "Attribute") return kNotSceneFile;
    // The attribute is hexadecimal, whereas the version parts and the root type are decimal.
    const std::string hex(Take(rest, " \t,\n"));
    char* end = nullptr;
    const unsigned long a = std::strtoul(hex.c_str(), &end, 16);
    if (end == hex.c_str()) return kNotSceneFile;
    *attribute = static_cast<uint32_t>(a);
    // The binary flag contradicts a text file; ImportMemory makes the opposite test for binary
    // ones.
    if (*attribute & kBinary) return kNotSceneFile;
    if (r.Next(&line)) return kNotSceneFile;
    rest = line.text;
    if (Take(rest, " \t") != "RootData") return kNotSceneFile;
    int64_t type;
    if (!Decimal(Take(rest, " \t"), &type)) return kNotSceneFile;
    *rootType = static_cast<int32_t>(type);
    return 0;
}

}  // namespace

// Picks the writer by the handle's type. The count goes only to writers of repeated items and
// nameIndex only to vector lists. A type handled here needs its counterpart in ReadItem to be read
// back.
int WriteItem(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth) {
    const int32_t type = h->itemType;
    switch (type) {
        case 0x1000: return WriteScene(w, h, depth);
        case 0x2000: return WriteObject(w, h, depth);
        case 0x3000: return WriteNode(w, h, depth);
        case 0x4000: return WriteModel(w, h, depth);
        case 0x6000: return WritePolygon(w, h, count, depth);
        case 0x7000: return WritePolygonVertex(w, h, count, depth);
        case 0x10000: return WriteVertex(w, h, count, depth);
        case 0x11000: return WriteEnvWeight(w, h, count, depth);
        case 0x17000: return WriteCamera(w, h, depth);
        case 0x18000: return WriteLight(w, h, depth);
        case 0x27000: return WriteMaterialAnimation(w, h, count, depth);
        case 0x28000: return WriteTextureAnimation(w, h, count, depth);
        case 0x29000: return WriteCameraMotion(w, h, depth);
        case 0x30000: return WriteLightMotion(w, h, depth);
        case 0x12000: return WriteMaterial(w, h, count, depth);
        case 0x13000: return WriteTexture(w, h, count, depth);
        case 0x19000: return WritePicture(w, h, count, depth);
        case 0x20000: return WriteMotion(w, h, depth);
        case 0x21000: return WriteModelMotion(w, h, depth);
        case 0x22000: return WriteShapeKey(w, h, count, depth);
        case 0x31000: return WriteMorphTarget(w, h, count, depth);
        case 0x42000: return WriteIKChain(w, h, count, depth);
        case 0x160000: return 0;  // user data has no content in these files
        default: break;
    }
    if (IsSingleItem(type)) return WriteSingleItem(w, h, depth);
    if (IsVectorList(type)) return WriteVectorList(w, h, count, nameIndex, depth);
    if (IsKeyType(type)) return WriteKeyList(w, h, count, depth);
    // Reached for a type that no group claims; nothing has been written for it.
    return kUnwritableItem;
}

// Picks the reader by the type from the file, mirroring WriteItem.
int ReadItem(Reader& r, int32_t type, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex) {
    // Emptied first, so user data and unknown types, which read nothing, still leave a typed empty
    // handle.
    MakeEmpty(target, type);
    switch (type) {
        case 0x1000: return ReadScene(r, target);
        case 0x2000: return ReadObject(r, target);
        case 0x3000: return ReadNode(r, target);
        case 0x4000: return ReadModel(r, target);
        case 0x6000: return ReadPolygon(r, target, count);
        case 0x7000: return ReadPolygonVertex(r, target, count);
        case 0x10000: return ReadVertex(r, target, count);
        case 0x11000: return ReadEnvWeight(r, target, count);
        case 0x17000: return ReadCamera(r, target);
        case 0x18000: return ReadLight(r, target);
        case 0x27000: return ReadMaterialAnimation(r, target, count);
        case 0x28000: return ReadTextureAnimation(r, target, count);
        case 0x29000: return ReadCameraMotion(r, target);
        case 0x30000: return ReadLightMotion(r, target);
        case 0x12000: return ReadMaterial(r, target, count);
        case 0x13000: return ReadTexture(r, target, count);
        case 0x19000: return ReadPicture(r, target, count);
        case 0x20000: return ReadMotion(r, target);
        case 0x21000: return ReadModelMotion(r, target);
        case 0x22000: return ReadShapeKey(r, target, count);
        case 0x31000: return ReadMorphTarget(r, target, count);
        case 0x42000: return ReadIKChain(r, target, count);
        case 0x160000: return 0;
        default: break;
    }
    if (IsSingleItem(type)) return ReadSingleItem(r, type, target);
    if (IsVectorList(type)) return ReadVectorList(r, type, target, count, nameIndex);
    if (IsKeyType(type)) return ReadKeyList(r, type, target, count);
    return kUnknownItem;
}

// Checks the format word, reads the header of that format, then reads the root item. The attribute
// is passed out only on success, the file error also when the header or an item fails.
int ImportMemory(ZQR090_HANDLE* root, const char* data, size_t size, uint32_t* attribute, int32_t* error) {
    // The format word has 13 characters, so within 14 bytes it can start at byte 0 or 1.
    const size_t head = size < 14 ? size : 14;
    if (head == 0) return kNotSceneFile;  // an empty file may come with no buffer at all
    const void* z = std::memchr(data, 'Z', head);
    if (!z) return kNotSceneFile;
    const size_t start = static_cast<size_t>(static_cast<const char*>(z) - data);
    size_t end = start;
    while (end < head && data[end] && !std::strchr(" \t\n\f\r", data[end])) ++end;
    const std::string_view magic(data + start, end - start);
    const bool binary = magic == "ZQRFormatBina";
    if (!binary && magic != "ZQRFormatText") return kNotSceneFile;

    uint32_t version = 0, fileAttribute = 0;
    int32_t rootType = 0;
    int rc = 0;
    // Binary fields start at this fixed offset, wherever the word began.
    size_t body = 14;
    if (!binary) {
        const void* nl = std::memchr(data, '\n', size);
        // Text goes on behind the first line. Without a line break the body is empty, and the
        // header reader then finds no Version line.
        body = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) + 1 : size;
    }
    Reader r(data, size, body, 0, binary);
    if (binary) {
        // The binary header is three 32-bit words in this order: version, attribute, root type.
        int32_t v, a, t;
        if (!r.GetI32(&v) || !r.GetI32(&a) || !r.GetI32(&t)) rc = kNotSceneFile;
        else {
            version = static_cast<uint32_t>(v);
            fileAttribute = static_cast<uint32_t>(a);
            rootType = t;
            if (!(fileAttribute & kBinary)) rc = kNotSceneFile;
        }
    } else {
        rc = ReadTextHeader(r, &version, &fileAttribute, &rootType);
    }
    if (!rc && static_cast<int32_t>(version) < 0x005A0000) rc = kTooOld;
    if (!rc) {
        // Set before the root is read, because the item readers are handed only the Reader and can
        // learn both from nowhere else.
        r.SetAttribute(fileAttribute);
        r.version = version;
        rc = ReadItem(r, rootType, root, 1, 0);
    }
    if (rc) {
        if (error) *error = r.fileError;
        return rc;
    }
    if (attribute) *attribute = fileAttribute;
    // A file error can be reported next to a result of 0.
    if (error) *error = r.fileError;
    return 0;
}

}  // namespace zqr090::file

using namespace zqr090;
using namespace zqr090::file;

extern "C" {

// Builds the whole file in memory and writes it in one go at the end.
int zquFIOExportZQRFile(ZQR090_HANDLE* root, int32_t depth, uint32_t attribute, const char* path, int32_t* error) {
    // Tested first, so an unusable target is reported before any item is visited.
    if (!path || !kxplat::CanReplaceFile(path)) return kNotOpened;
    if (!root) return ZQR090_ERR_HANDLE_NULL;
    // The untyped tuples flag is added whatever attribute the caller passes.
    Writer w(attribute | kUntypedTuples);
    w.Header(root->itemType);
    int result = WriteItem(w, root, root->count, 0, depth);
    // Under the go-on attribute blocks answer 0 so the writing continues;
    // the call still reports that one failed.
    if (!result) result = w.FirstFailure();
    // The file is written even when an item failed, and that failure is returned afterwards. If
    // the writing itself fails, its code replaces the item's and the error output stays untouched.
    if (!kxplat::WriteFileAtomic(path, w.Bytes().data(), w.Bytes().size())) return kNotOpened;
    if (error) *error = w.FileError();
    return result;
}

int zquFIOImportZQRFile(ZQR090_HANDLE* root, const char* path, uint32_t* attribute, int32_t* error) {
    // A null root gives the same code as a missing path here, unlike in the export.
    if (!path || !root) return kNotOpened;
    const auto bytes = kxplat::ReadWholeFile(path);
    if (!bytes) return kNotOpened;
    // The bytes live until this call returns, so the Reader can work on them in place.
    return ImportMemory(root, reinterpret_cast<const char*>(bytes->data()), bytes->size(), attribute, error);
}

}  // extern "C"
