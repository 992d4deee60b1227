// The common vertex and strip lists: element arrays and index sets that
// the Direct3D family and the board both carry, checked the same way.
#include <algorithm>
#include <cstring>

#include "expander.h"

namespace kxdata {

namespace {

// Reads the vertex and strip records into arena structs and keeps, for each strip list, the
// highest index of each set, so that a later pass can test it against the arrays a meshset pairs
// with the strips. The two tags go to Shared and Share together with an offset, so a record met
// again at that offset is handed back instead of being built twice.
enum SharedType { kCmnDesc = 90, kCmnStrip };

// Least stride for an element type, matched on the whole word. An unlisted type gives 0, so the
// stride test in CommonDesc then accepts every size.
uint32_t CommonElementBytes(uint32_t type) {
    switch (type) {
    case 0x1:
    case 0x2: return 12;
    case 0x3: return 24;
    case 0x8: return 16;
    case 0x20:
    case 0x40: return 8;
    case 0x60: return 16;
    case 0x401: return 24;
    case 0x403: return 36;
    case 0x1001: return 44;
    case 0x1003: return 56;
    default: return 0;
    }
}


}  // namespace

KXS_VTXLIST_COMMON_DESC* Expander::CommonDesc(uint32_t off) {
    if (void* s = Shared(off, kCmnDesc, 1)) return static_cast<KXS_VTXLIST_COMMON_DESC*>(s);
    Need(off, 64, "KXS_VTXLIST_COMMON_DESC");
    auto* d = arena_.New<KXS_VTXLIST_COMMON_DESC>();
    for (uint32_t a = 0; a < 4; ++a) {
        uint32_t q = off + 16 * a;
        KXS_VTXARRAY_COMMON& arr = d->array[a];
        arr.type = U32(q);
        arr.num = Count(q + 4, "CMN_VTX_ARRAY_NUM");
        arr.size = U32(q + 8);
        uint32_t elem = CommonElementBytes(arr.type);
        if (arr.num && arr.size < elem)
            Fail("CMN_VTX_ARRAY_SIZE", std::to_string(arr.size) + " bytes for elements of " + std::to_string(elem));
        uint32_t data = Array(q + 12, arr.num, arr.size, "CMN_VTX_ARRAY_PTR");
        arr.ptr = data == kNull ? nullptr : At(data);
        // A null array counts as empty whatever number was stored, so index checks compare against
        // 0 and the palette loop never touches the null pointer.
        if (!arr.ptr) arr.num = 0;
    }
    Share(off, kCmnDesc, 1, d);
    return d;
}

KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R* Expander::CommonStrip(uint32_t off) {
    if (void* s = Shared(off, kCmnStrip, 1)) return static_cast<KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(s);
    Need(off, 20, "CMN_PRIM_STRIP");
    auto* d = arena_.New<KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R>();
    d->idxType = S32(off);
    d->nIdxSet = Count(off + 4, "CMN_PRIM_NIDXSET");
    d->nStrip = Count(off + 8, "CMN_PRIM_NSTRIP");
    if (d->nIdxSet > 4) Fail("CMN_PRIM_NIDXSET", std::to_string(d->nIdxSet) + " index sets, at most 4");
    uint32_t len = Array(off + 12, d->nStrip, 2, "CMN_PRIM_LENPTR", 2);
    d->lenPtr = len == kNull ? nullptr : reinterpret_cast<Uint16*>(At(len));
    // A strip length counts positions, and each position holds one index per set: lengths 5 and 4
    // with 2 sets give 18 indices. The sum is 64-bit so that the limit is tested on the true total
    // before it is narrowed to int32_t.
    uint64_t total = 0;
    for (int32_t s = 0; s < d->nStrip; ++s) total += U16(len + 2 * uint32_t(s));
    total *= uint64_t(d->nIdxSet);
    if (total > 0x7FFFFFFF) Fail("CMN_PRIM_PTR", "too many indices");
    uint32_t idx = Array(off + 16, int32_t(total), 2, "CMN_PRIM_PTR", 2);
    d->ptr = idx == kNull ? nullptr : reinterpret_cast<Uint16*>(At(idx));
    std::array<int32_t, 4> top{-1, -1, -1, -1};
    for (uint64_t k = 0; k < total; ++k) {
        // The sets are interleaved: with 2 sets, entries 0, 2, 4 belong to set 0 and 1, 3, 5 to
        // set 1. With no sets total is 0, so the modulo is not reached.
        int32_t& t = top[size_t(k % uint64_t(d->nIdxSet))];
        t = std::max<int32_t>(t, U16(idx + uint32_t(2 * k)));
    }
    // Kept under the record's address, since the vertex list to test against is known only per
    // meshset. A set without indices stays at -1, which passes even an empty array.
    setMax_[d] = top;
    maxIndex_[d] = -1;
    Share(off, kCmnStrip, 1, d);
    return d;
}

void Expander::ValidateCommonIndices(const void* strips, const KXS_VTXLISTPTR& vertices, int32_t meshset) {
    auto* s = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(strips);
    const std::array<int32_t, 4>& top = setMax_.at(s);
    // Set k names the array of the k-th bit of CMN_PRIM_IDXTYPE.
    if (!(vertices.type & 0xFF0000)) Fail("MSST_VTXLIST", "common strips of meshset " + std::to_string(meshset) + " over another vertex list");
    auto* c = static_cast<const KXS_VTXLIST_COMMON_DESC*>(vertices.list);
    int32_t k = 0;
    // Takes the set bits of idxType from the lowest up: idxType 5 with 2 sets tests set 0 against
    // array 0 and set 1 against array 2. Bits left over once each set has its array are ignored.
    for (int32_t bit = 0; bit < 4 && k < s->nIdxSet; ++bit) {
        if (!(s->idxType & (1 << bit))) continue;
        int32_t count = c->array[bit].num;
        if (top[size_t(k)] >= count)
            Fail("CMN_PRIM_PTR", "index " + std::to_string(top[size_t(k)]) + " of set " + std::to_string(k) + " of meshset " +
                                     std::to_string(meshset) + " is not below its array's " + std::to_string(count));
        ++k;
    }
    if (k < s->nIdxSet) Fail("CMN_PRIM_IDXTYPE", "names fewer arrays than the " + std::to_string(s->nIdxSet) + " index sets");
}

void Expander::ValidateCommonPalette(const KXS_VTXLIST_COMMON_DESC& d, int32_t palette, int32_t list) {
    // Where the indices of a weighted record lie, and how many it has.
    uint32_t first = 0, count = 0, step = 4;
    // For 0x1001 the four indices lie at bytes 12, 20, 28 and 36 of the record; for 0x401 the two
    // lie at 12 and 16.
    switch (d.array[0].type & 0x3E03) {
    case 0x401: first = 12, count = 2; break;
    case 0x403: first = 24, count = 2; break;
    case 0x1001: first = 12, count = 4, step = 8; break;
    case 0x1003: first = 24, count = 4, step = 8; break;
    default: return;
    }
    const auto* base = static_cast<const uint8_t*>(d.array[0].ptr);
    for (int32_t v = 0; v < d.array[0].num; ++v)
        for (uint32_t k = 0; k < count; ++k) {
            int32_t index;
            std::memcpy(&index, base + size_t(v) * d.array[0].size + first + k * step, 4);
            if (index < 0 || index >= palette)
                Fail("CMN_VTX_ARRAY_PTR", "matrix index " + std::to_string(index) + " of vertex " + std::to_string(v) +
                                              " of vertex list " + std::to_string(list) + " is not below the palette's " +
                                              std::to_string(palette));
        }
}

}  // namespace kxdata
