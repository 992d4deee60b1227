// Header, relocation list and chunk walk of a runtime data file; the platform
// rows and the C entry points.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "board_expander.h"
#include "byte_order.h"
#include "d3d9_entry.h"

namespace kxdata {

void* Arena::Alloc(size_t size, size_t align) {
    if (size == 0) size = 1;
    size_t start = (pageUsed_ + align - 1) & ~(align - 1);
    if (pages_.empty() || start + size > pageSize_) {
        // Pages double up to 1 MB; a larger request gets a page of its own.
        size_t next = pageSize_ ? std::min<size_t>(pageSize_ * 2, 1u << 20) : 4096;
        pageSize_ = std::max(next, size);
        pages_.emplace_back(new uint8_t[pageSize_]());
        start = 0;
    }
    pageUsed_ = start + size;
    used_ += size;
    return pages_.back().get() + start;
}

void Expander::Fail(const char* field, const std::string& why) const {
    throw Refused{name_ + ": " + field + ": " + why};
}

void Expander::Need(uint32_t off, uint64_t bytes, const char* field, uint32_t align) const {
    if (off == kNull || (off >= dataSize_ && bytes > 0)) Fail(field, "offset " + std::to_string(off) + " is outside the data");
    if (uint64_t(off) + bytes > dataSize_) Fail(field, std::to_string(bytes) + " bytes at " + std::to_string(off) + " run past the data");
    if (align > 1 && off % align) Fail(field, "offset " + std::to_string(off) + " is not aligned to " + std::to_string(align));
}

int32_t Expander::Count(uint32_t off, const char* field) const {
    int32_t n = S32(off);
    if (n < 0) Fail(field, "negative count " + std::to_string(n));
    return n;
}

uint32_t Expander::Ptr(uint32_t fieldOff, const char* field) {
    uint32_t word = fieldOff / 4;
    uint32_t v = U32(fieldOff);
    if (fieldOff % 4 || !(listed_[word / 64] >> (word % 64) & 1)) {
        if (v != 0) Fail(field, "pointer word at " + std::to_string(fieldOff) + " is not in KOF0");
        return kNull;
    }
    used_[word / 64] |= uint64_t(1) << (word % 64);
    if (v >= dataSize_) Fail(field, "pointer " + std::to_string(v) + " is outside the data");
    return v;
}

uint32_t Expander::Array(uint32_t fieldOff, int32_t count, uint64_t elemBytes, const char* field, uint32_t align) {
    uint32_t p = Ptr(fieldOff, field);
    if (count == 0) return kNull;
    if (p == kNull) Fail(field, "null pointer for " + std::to_string(count) + " elements");
    Need(p, uint64_t(count) * elemBytes, field, align);
    return p;
}

const char* Expander::String(uint32_t fieldOff, const char* field, bool nullable) {
    uint32_t p = Ptr(fieldOff, field);
    if (p == kNull) {
        if (!nullable) Fail(field, "null string");
        return nullptr;
    }
    if (!std::memchr(data_ + p, 0, dataSize_ - p)) Fail(field, "string is not terminated inside the data");
    return reinterpret_cast<const char*>(data_ + p);
}

void* Expander::Shared(uint32_t off, int type, int32_t count) const {
    auto it = shared_.find(uint64_t(type) << 32 | off);
    if (it == shared_.end()) return nullptr;
    if (it->second.count != count) throw Refused{name_ + ": shared array at " + std::to_string(off) + ": used with two lengths"};
    return it->second.host;
}

void Expander::Share(uint32_t off, int type, int32_t count, void* host) {
    shared_.emplace(uint64_t(type) << 32 | off, SharedRecord{host, count});
}

namespace {

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t Id(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

}  // namespace

const uint32_t kRowBoard[KXD_ROW_SIZE] = {
    Id("KQIF"), Id("KQTL"), Id("KQOB"), Id("KQMO"), Id("KQMM"), Id("KQMC"), Id("KQML"), Id("KQMA"),
    Id("KQLI"), Id("KQCA"), Id("KQMT"), Id("KQNN"), 0xFFFFFFFFu, Id("KOF0"), Id("KEND"), Id("KFN0"),
};
const uint32_t kRowNative[KXD_ROW_SIZE] = {
    Id("KZIF"), Id("KZTL"), Id("KZOB"), Id("KZMO"), Id("KZMM"), Id("KZMC"), Id("KZML"), Id("KZMA"),
    Id("KZLI"), Id("KZCA"), Id("KZMT"), Id("KZNN"), 0xFFFFFFFFu, Id("KOF0"), Id("KEND"), Id("KFN0"),
};
const uint32_t kRowBig[KXD_ROW_SIZE] = {
    Id("KEIF"), Id("KETL"), Id("KEOB"), Id("KEMO"), Id("KEMM"), Id("KEMC"), Id("KEML"), Id("KEMA"),
    Id("KELI"), Id("KECA"), Id("KEMT"), Id("KENN"), 0xFFFFFFFFu, Id("KOF0"), Id("KEND"), Id("KFN0"),
};

int32_t RowKind(const uint32_t* row, uint32_t id) {
    if (id == 0xFFFFFFFFu) return 0;
    for (int32_t k = KXD_KIND_TEXLIST; k <= KXD_KIND_EFFECTS; ++k)
        if (row[k] == id) return k;
    return 0;
}

namespace {

}  // namespace

void Expander::Run(std::vector<KXD_CHUNK>& chunks, const uint32_t* row, const uint32_t* reported) {
    // Header chunk: id, size, count, data offset, data size, KOF0 offset, KOF0 size, version.
    if (size_ < 32 || Le32(image_) != row[KXD_ROW_HEADER]) throw Refused{name_ + (row == kRowBoard ? ": not a board runtime data file" : ": not a Direct3D 9 runtime data file")};
    uint32_t headerSize = Le32(image_ + 4), count = Le32(image_ + 8), dataOff = Le32(image_ + 12),
             dataSize = Le32(image_ + 16), kofOff = Le32(image_ + 20), kofSize = Le32(image_ + 24);
    auto fail = [&](const char* field, const std::string& why) { throw Refused{name_ + ": " + field + ": " + why}; };
    if (headerSize < 24) fail("header size", std::to_string(headerSize));
    if (dataOff < 32 || dataOff % 4 || uint64_t(dataOff) + dataSize > size_) fail("data offset", "data does not fit in the file");
    if (uint64_t(kofOff) + 16 > size_ || kofOff % 4 || uint64_t(kofOff) + kofSize > size_ || kofSize < 16)
        fail("KOF0 offset", "relocation list does not fit in the file");
    if (Le32(image_ + kofOff) != row[KXD_ROW_KOF0]) fail("KOF0 offset", "no KOF0 chunk there");
    uint32_t kofBody = Le32(image_ + kofOff + 4), entries = Le32(image_ + kofOff + 8);
    if (uint64_t(kofBody) + 8 > kofSize || uint64_t(entries) * 4 + 8 > kofBody) fail("KOF0 count", std::to_string(entries) + " entries do not fit");
    data_ = image_ + dataOff;
    dataSize_ = dataSize;

    pointers_.resize(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t e = Le32(image_ + kofOff + 16 + 4 * i);
        if (e % 4 || uint64_t(e) + 4 > dataSize_) fail("KOF0 entry", std::to_string(e) + " does not name a word of the data");
        pointers_[i] = e;
    }
    // Writers list the entries in order: sorting is then a check alone.
    if (!std::is_sorted(pointers_.begin(), pointers_.end())) std::sort(pointers_.begin(), pointers_.end());
    pointers_.erase(std::unique(pointers_.begin(), pointers_.end()), pointers_.end());
    size_t words = (size_t(dataSize_) / 4 + 63) / 64;
    listed_.assign(words, 0);
    used_.assign(words, 0);
    for (uint32_t e : pointers_) listed_[e / 256] |= uint64_t(1) << (e / 4 % 64);

    if (int32_t(count) <= 0) fail("chunk count", std::to_string(int32_t(count)));
    uint32_t walk = std::min<uint32_t>(count, KXD_MAX_CHUNKS);
    std::vector<std::pair<uint32_t, uint32_t>> bodies;
    uint32_t pos = 0;
    for (uint32_t i = 0; i < walk; ++i) {
        if (uint64_t(pos) + 8 > dataSize_) fail("chunk count", "chunk " + std::to_string(i) + " lies past the data");
        uint32_t id = U32(pos), bytes = U32(pos + 4);
        uint64_t next = uint64_t(pos) + 8 + bytes;
        if (next > dataSize_ || bytes % 4) fail("chunk size", std::to_string(bytes) + " at " + std::to_string(pos));
        int32_t kind = RowKind(row, id);
        if (kind) {
            if (bytes < 4) fail("chunk record offset", "chunk at " + std::to_string(pos) + " has no body");
            uint32_t rec = U32(pos + 8);
            ChunkHead(kind, pos + 8, uint32_t(next));
            void* host = ExpandChunk(kind, rec);
            chunks.push_back(KXD_CHUNK{kind, reported[kind], host});
            bodies.emplace_back(pos + 8, uint32_t(next));
        }
        pos = uint32_t(next);
    }
    if (chunks.empty()) fail("chunk ids", "no chunk of this platform");

    // Every relocation entry inside an expanded chunk must have been a
    // pointer field; anything else would be a word the loader never checked.
    size_t b = 0;
    for (size_t i = 0; i < pointers_.size(); ++i) {
        while (b < bodies.size() && bodies[b].second <= pointers_[i]) ++b;
        uint32_t word = pointers_[i] / 4;
        if (b < bodies.size() && pointers_[i] >= bodies[b].first && !(used_[word / 64] >> (word % 64) & 1))
            fail("KOF0 entry", std::to_string(pointers_[i]) + " is not on a pointer field");
    }
}

void* Expander::ExpandChunk(int32_t kind, uint32_t off) {
    switch (kind) {
    case KXD_KIND_TEXLIST: return TexFileList(off);
    case KXD_KIND_OBJECT: return Object(off);
    case KXD_KIND_NODE_MOTION:
    case KXD_KIND_MORPH_MOTION:
    case KXD_KIND_CAMERA_MOTION:
    case KXD_KIND_LIGHT_MOTION:
    case KXD_KIND_MATERIAL_MOTION: return Motion(off);
    case KXD_KIND_LIGHT: return Light(off);
    case KXD_KIND_CAMERA: return Camera(off);
    case KXD_KIND_MORPHTARGETS: return MorphTargets(off);
    case KXD_KIND_NODENAMES: return NodeNames(off);
    default: Fail("chunk id", "kind " + std::to_string(kind) + " has no records here");
    }
}

}  // namespace kxdata

struct KXD_FILE {
    uint8_t* image = nullptr;
    size_t size = 0;
    int32_t swapped = 0;
    kxdata::Arena arena;
    std::vector<KXD_CHUNK> chunks;
    ~KXD_FILE() { std::free(image); }
};

namespace {

int32_t g_platform = KXD_PLATFORM_BOARD;

void SetError(char* error, size_t errorSize, const std::string& text) {
    if (!error || errorSize == 0) return;
    size_t n = std::min(text.size(), errorSize - 1);
    std::memcpy(error, text.data(), n);
    error[n] = 0;
}

}  // namespace

extern "C" {

void kxdSetPlatform(Sint32 platform) { g_platform = platform == KXD_PLATFORM_DIRECT3D ? platform : KXD_PLATFORM_BOARD; }

Sint32 kxdGetPlatform(void) { return g_platform; }

Uint32 kxdPlatformChunkId(Sint32 rowIndex) {
    const uint32_t* row = g_platform == KXD_PLATFORM_DIRECT3D ? kxdata::kRowNative : kxdata::kRowBoard;
    return rowIndex >= 0 && rowIndex < KXD_ROW_SIZE ? row[rowIndex] : 0;
}

Sint32 kxdChunkKind(Uint32 id) {
    if (g_platform != KXD_PLATFORM_DIRECT3D) return kxdata::RowKind(kxdata::kRowBoard, id);
    Sint32 k = kxdata::RowKind(kxdata::kRowNative, id);
    return k ? k : kxdata::RowKind(kxdata::kRowBig, id);
}

Sint32 kxdImageToNative(void* image, size_t size, char* error, size_t errorSize) {
    try {
        return kxdata::ConvertImage(static_cast<uint8_t*>(image), size, kxdata::kLoad);
    } catch (const kxdata::Refused& r) {
        SetError(error, errorSize, r.what);
    } catch (const std::bad_alloc&) {
        SetError(error, errorSize, "out of memory");
    }
    return -1;
}

Sint32 kxdImageToBigEndian(void* image, size_t size, char* error, size_t errorSize) {
    try {
        return kxdata::ConvertImage(static_cast<uint8_t*>(image), size, kxdata::kSave);
    } catch (const kxdata::Refused& r) {
        SetError(error, errorSize, r.what);
    } catch (const std::bad_alloc&) {
        SetError(error, errorSize, "out of memory");
    }
    return -1;
}

KXD_FILE* kxdOpenImage(void* image, size_t size, const char* name, char* error, size_t errorSize) {
    KXD_FILE* file = new (std::nothrow) KXD_FILE;
    if (!file) {
        std::free(image);
        SetError(error, errorSize, "out of memory");
        return nullptr;
    }
    file->image = static_cast<uint8_t*>(image);
    file->size = size;
    try {
        if (!image) throw kxdata::Refused{std::string(name ? name : "") + ": no image"};
        std::string n = name ? name : "";
        if (g_platform == KXD_PLATFORM_DIRECT3D) {
            // A big-endian file is made native in its image first; its
            // entries keep the ids of its own row.
            file->swapped = size >= 4 && std::memcmp(image, "KEIF", 4) == 0;
            if (file->swapped) kxdata::ConvertImage(file->image, size, kxdata::kLoad, n);
            kxdata::ExpandDirect3D(file->image, size, n, file->arena, file->chunks,
                                   file->swapped ? kxdata::kRowBig : kxdata::kRowNative);
        } else {
            kxdata::BoardExpander ex(file->image, size, n, file->arena);
            ex.Run(file->chunks, kxdata::kRowBoard, kxdata::kRowBoard);
        }
        return file;
    } catch (const kxdata::Refused& r) {
        SetError(error, errorSize, r.what);
    } catch (const std::bad_alloc&) {
        SetError(error, errorSize, std::string(name ? name : "") + ": out of memory");
    }
    delete file;
    return nullptr;
}

KXD_FILE* kxdOpenFile(const char* path, char* error, size_t errorSize) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        SetError(error, errorSize, std::string(path ? path : "") + ": cannot be opened");
        return nullptr;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    void* image = size > 0 ? std::malloc(size_t(size)) : nullptr;
    bool ok = image && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(image, 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    if (!ok) {
        std::free(image);
        SetError(error, errorSize, std::string(path) + (size > 0 ? ": cannot be read" : ": is empty"));
        return nullptr;
    }
    return kxdOpenImage(image, size_t(size), path, error, errorSize);
}

void kxdClose(KXD_FILE* file) { delete file; }

Sint32 kxdGetChunkCount(const KXD_FILE* file) { return file ? Sint32(file->chunks.size()) : 0; }

const KXD_CHUNK* kxdGetChunk(const KXD_FILE* file, Sint32 index) {
    if (!file || index < 0 || size_t(index) >= file->chunks.size()) return nullptr;
    return &file->chunks[size_t(index)];
}

const void* kxdGetImage(const KXD_FILE* file, size_t* size) {
    if (size) *size = file ? file->size : 0;
    return file ? file->image : nullptr;
}

size_t kxdGetRecordBytes(const KXD_FILE* file) { return file ? file->arena.Bytes() : 0; }

Sint32 kxdIsSwapped(const KXD_FILE* file) { return file ? file->swapped : 0; }

}  // extern "C"
