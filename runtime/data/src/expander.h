// The checked reader of one runtime data file and the arena its host
// records live in. Family-neutral: the records every family shares are read
// here, each family's geometry and materials by a subclass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kxdata.h"

namespace kxdata {

// Thrown inside the loader; the C entry points turn it into the message.
struct Refused {
    std::string what;
};

// Zeroed blocks carved from growing pages; freed all at once.
class Arena {
public:
    void* Alloc(size_t size, size_t align = 16);
    template <class T>
    T* New(size_t count = 1) { return static_cast<T*>(Alloc(sizeof(T) * count, alignof(T) < 16 ? 16 : alignof(T))); }
    size_t Bytes() const { return used_; }

private:
    std::vector<std::unique_ptr<uint8_t[]>> pages_;
    size_t pageSize_ = 0, pageUsed_ = 0, used_ = 0;
};

inline constexpr uint32_t kNull = 0xFFFFFFFFu;

// Platform rows: header, the twelve kinds, KOF0, KEND, KFN0 (stored ids,
// little-endian words of the four bytes).
extern const uint32_t kRowBoard[KXD_ROW_SIZE];
extern const uint32_t kRowNative[KXD_ROW_SIZE];  // Direct3D 9, "KZ"
extern const uint32_t kRowBig[KXD_ROW_SIZE];     // Xbox 360, "KE"
// The kind a row gives an id, 0 for none.
int32_t RowKind(const uint32_t* row, uint32_t id);

class Expander {
public:
    Expander(uint8_t* image, size_t size, std::string name, Arena& arena)
        : image_(image), size_(size), name_(std::move(name)), arena_(arena) {}
    virtual ~Expander() = default;

    // Header, relocation list and chunk walk; fills `chunks`. `row` names the
    // header and chunk ids of the image, `reported` the ids the entries carry.
    void Run(std::vector<KXD_CHUNK>& chunks, const uint32_t* row, const uint32_t* reported);

protected:
    [[noreturn]] void Fail(const char* field, const std::string& why) const;
    // [off, off + bytes) inside the data, off aligned to `align`.
    void Need(uint32_t off, uint64_t bytes, const char* field, uint32_t align = 4) const;
    // Little-endian fields; the offset was checked with Need.
    uint32_t U32(uint32_t off) const {
        const uint8_t* p = data_ + off;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t S32(uint32_t off) const { return static_cast<int32_t>(U32(off)); }
    uint16_t U16(uint32_t off) const { return uint16_t(data_[off] | data_[off + 1] << 8); }
    float F32(uint32_t off) const {
        uint32_t w = U32(off);
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    // The offset a pointer word names, kNull for a null pointer. A word the
    // relocation list does not name must be 0.
    uint32_t Ptr(uint32_t fieldOff, const char* field);
    uint8_t* At(uint32_t off) const { return data_ + off; }
    // Whether the relocation list names the word at `off`.
    bool Listed(uint32_t off) const { return off % 4 == 0 && (listed_[off / 256] >> (off / 4 % 64) & 1); }
    // A count word that must not be negative.
    int32_t Count(uint32_t off, const char* field) const;
    // A pointer to `count` elements of `elemBytes`, checked; null when count is 0.
    uint32_t Array(uint32_t fieldOff, int32_t count, uint64_t elemBytes, const char* field, uint32_t align = 4);
    const char* String(uint32_t fieldOff, const char* field, bool nullable);

    // One host record per (file offset, record type); arrays also keep their length.
    void* Shared(uint32_t off, int type, int32_t count) const;
    void Share(uint32_t off, int type, int32_t count, void* host);

    void* ExpandChunk(int32_t kind, uint32_t off);
    KXS_OBJECT* Object(uint32_t off);
    KXS_NODE* Nodes(uint32_t off, int32_t n);
    // What a family keeps in a chunk body besides its record offset and
    // version (body .. end, offsets in the data).
    virtual void ChunkHead(int32_t kind, uint32_t body, uint32_t end) {
        (void)kind, (void)body, (void)end;
    }
    // The family's own records.
    virtual KXS_MATERIALPTR* Materials(uint32_t off, int32_t n) = 0;
    virtual KXS_VTXLISTPTR* VertexLists(uint32_t off, int32_t n, bool morph) = 0;
    virtual KXS_PRIMLISTPTR* PrimLists(uint32_t off, int32_t n) = 0;
    virtual KXS_SUBOBJ* SubObjects(uint32_t off, int32_t n) = 0;
    virtual void ValidateObject(const KXS_OBJECT& o) = 0;
    // Node links in range, parents first, no cycle.
    void ValidateNodes(const KXS_OBJECT& o);
    // The common vertex and strip lists both families share.
    KXS_VTXLIST_COMMON_DESC* CommonDesc(uint32_t off);
    KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R* CommonStrip(uint32_t off);
    // Each index set of a common strip list below the element count of the
    // array it names in a meshset's (common) vertex list.
    void ValidateCommonIndices(const void* strips, const KXS_VTXLISTPTR& vertices, int32_t meshset);
    // Every matrix index of a weighted common vertex list below `palette`.
    void ValidateCommonPalette(const KXS_VTXLIST_COMMON_DESC& d, int32_t palette, int32_t list);
    KXS_MOTION* Motion(uint32_t off);
    KXS_CAMERAPTR* Camera(uint32_t off);
    KXS_LIGHTPTR* Light(uint32_t off);
    KXS_TEXFILELIST* TexFileList(uint32_t off);
    KXS_MORPHTARGETLIST* MorphTargets(uint32_t off);
    KXS_NODENAMELIST* NodeNames(uint32_t off);

    uint8_t* image_;
    size_t size_;
    std::string name_;
    Arena& arena_;
    uint8_t* data_ = nullptr;
    uint32_t dataSize_ = 0;
    std::vector<uint32_t> pointers_;  // sorted relocation entries
    // One bit per data word: named by the relocation list, read as a pointer field.
    std::vector<uint64_t> listed_, used_;
    struct SharedRecord {
        void* host;
        int32_t count;
    };
    std::unordered_map<uint64_t, SharedRecord> shared_;
    // Largest strip index per primitive description, and whether a vertex
    // description's matrix indices were checked.
    std::unordered_map<const void*, int32_t> maxIndex_;
    // Largest index of each of a common strip list's four index sets.
    std::unordered_map<const void*, std::array<int32_t, 4>> setMax_;
};

}  // namespace kxdata
