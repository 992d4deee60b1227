// Byte order of Direct3D family images: the header, relocation list, record
// offsets and every record field of a big-endian file turned native in place
// (and back), with the material's render-state values renumbered. Every
// count, type and pointer is checked against the data before it is followed.
#define KXDATA_DIRECT3D  // the Direct3D family's records
#include "byte_order.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "expander.h"

namespace kxdata {

namespace {

// Turns a Direct3D family image from big-endian to native order, or back, in place. ConvertImage
// checks the header and relocation list, marks the listed pointer words in a bitmap and hands the
// recognised chunks to one Swapper, which follows the records from there. Pointer words are turned
// apart from other fields, before the walk on load and after it on save, so the walk reads them
// native in both directions. Records already reached are remembered, since a second swap would
// undo the first. A failed check throws Refused and leaves the image partly converted.
uint16_t Swap16(uint16_t v) { return uint16_t(v >> 8 | v << 8); }

// An index past the table gives 0 instead of reading beyond it, so Lookup(kWrapA, 8) is 0.
template <size_t N>
uint16_t Lookup(const uint16_t (&table)[N], uint32_t index) { return index < N ? table[index] : 0; }

// Table A: big-endian numbering to Direct3D 9; table B: the reverse.
constexpr uint16_t kWrapA[8] = {1, 2, 3, 5, 0, 0, 4, 0};
// Undoes kWrapA for the values that have a counterpart: 6 loads as 4, and 4 saves as 6. Values
// that load as 0 (4, 5 and 7) save as 0, so they do not survive a round trip.
constexpr uint16_t kWrapB[6] = {0, 0, 1, 2, 6, 3};
constexpr uint16_t kFilterA[6] = {1, 2, 0, 0, 3, 0};
// Entries 0 and 4 to 7 fall back to 2, so a value that loaded as 0 is saved as 2.
constexpr uint16_t kFilterB[8] = {2, 0, 1, 4, 2, 2, 2, 2};
constexpr uint16_t kBlendA[18] = {1, 2, 0, 0, 3, 4, 5, 6, 9, 10, 7, 8, 14, 15, 0, 0, 11, 0};
// Inverse of kBlendA where that is nonzero: 16 loads as 11, and 11 saves as 16. Change the two
// tables together.
constexpr uint16_t kBlendB[16] = {0, 0, 1, 4, 5, 6, 7, 10, 11, 8, 9, 16, 0, 0, 12, 13};
constexpr uint16_t kBlendOpA[6] = {1, 2, 4, 5, 3, 0};
constexpr uint16_t kBlendOpB[6] = {0, 0, 1, 4, 2, 3};
constexpr uint16_t kCompareA[8] = {1, 2, 3, 4, 5, 6, 7, 8};
// Comparison values differ by one between the numberings: 0 to 7 load as 1 to 8.
constexpr uint16_t kCompareB[9] = {0, 0, 1, 2, 3, 4, 5, 6, 7};

// The table index must be a native number, so the byte swap comes before the lookup on load and
// after it on save. Wrap mode 6 is stored as bytes 00 06 and read as 0x0600; swapped it is 6, and
// kWrapA gives 4. Saving looks up 4, gets 6 and returns 0x0600 again.
template <size_t NA, size_t NB>
uint16_t Remap(uint16_t v, Direction dir, const uint16_t (&a)[NA], const uint16_t (&b)[NB]) {
    return dir == kLoad ? Lookup(a, Swap16(v)) : Swap16(Lookup(b, v));
}

// (channel bits, components), searched from the top; the first equal row
// decides, so the repeated rows further down never do.
constexpr uint32_t kComponentTable[65][2] = {
    {0x100, 1}, {0x200, 1}, {0x400, 1}, {0x700, 3}, {0x800, 1}, {0x1000, 1}, {0x2000, 1}, {0x3800, 3},
    {0x4000, 4}, {0x8000, 1}, {0x10000, 1}, {0x20000, 1}, {0x38000, 3}, {0x40000, 1}, {0x80000, 1},
    {0x100000, 1}, {0x1C0000, 3}, {0x1000000, 1}, {0x200000, 1}, {0x400000, 1}, {0x800000, 1},
    {0x1000000, 1}, {0x1C00000, 3}, {0x2000000, 1}, {0x4000000, 1}, {0x8000000, 1}, {0xE000000, 3},
    {0x10000000, 1}, {0x20000000, 1}, {0x40000000, 1}, {0x80000000, 1}, {0x100, 1}, {0x200, 1},
    {0x400, 1}, {0x800, 1}, {0xE00, 3}, {0x1000, 1}, {0x2000, 1}, {0x4000, 1}, {0x8000, 1}, {0xE000, 3},
    {0x10000, 1}, {0x20000, 1}, {0x40000, 1}, {0x80000, 1}, {0x100000, 1}, {0x1C0000, 3}, {0x200000, 1},
    {0x400000, 1}, {0x800000, 1}, {0x1000000, 1}, {0x1800000, 2}, {0x2000000, 1}, {0x200000, 1},
    {0x400000, 1}, {0x800000, 1}, {0xE00000, 3}, {0x1000000, 1}, {0x2000000, 1}, {0x4000000, 1},
    {0x8000000, 1}, {0x10000000, 1}, {0x20000000, 1}, {0x40000000, 1}, {0x80000000, 1},
};

// Assembles the word byte by byte, so neither the host's byte order nor the alignment of p
// matters.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
// Exchanging the bytes is its own inverse, so the same call serves load and save.
void Swap32At(uint8_t* p) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

// Sets of records already converted, one tag per record kind, so a record
// that several owners point at turns exactly once.
enum Tag : uint64_t {
    // The tag fills the upper half of a 64-bit key and the offset the lower half: an object at
    // offset 0x40 is 0x200000040. Different kinds at one offset therefore stay apart.
    kTexList = 1, kObject, kMatDesc, kColor, kLogic, kTexDesc, kFilter, kLod, kVtxDesc, kCmnDesc, kPrimDesc,
    kCmnPrim, kNodes, kSubObjs, kMeshsets, kTexNums, kMatList, kVtxList, kPrimList, kMotion, kSubMots,
    kKeys, kLight, kLightRec, kCamera, kCameraRec, kMorphs, kMorphTargets, kMorphVtxList, kMorphDesc, kNames, kMtxList,
};

// Walks the data block from a chunk's main record. One instance must serve the whole image,
// because done_ is what keeps a record shared between chunks from being turned twice. Offsets here
// are relative to the data block, not to the file.
class Swapper {
public:
    Swapper(uint8_t* data, uint32_t size, const std::vector<uint64_t>& listed, Direction dir, const std::string& name)
        : d_(data), n_(size), listed_(listed), dir_(dir), name_(name) {}

    // Material motions are told apart because the id word of some of their submotions is two
    // halves. A kind without a case leaves its record as it is.
    void Chunk(int32_t kind, uint32_t off) {
        switch (kind) {
        case KXD_KIND_TEXLIST: TexFileList(off); break;
        case KXD_KIND_OBJECT: Object(off); break;
        case KXD_KIND_NODE_MOTION:
        case KXD_KIND_MORPH_MOTION:
        case KXD_KIND_CAMERA_MOTION:
        case KXD_KIND_LIGHT_MOTION: Motion(off, false); break;
        case KXD_KIND_MATERIAL_MOTION: Motion(off, true); break;
        case KXD_KIND_LIGHT: Light(off); break;
        case KXD_KIND_CAMERA: Camera(off); break;
        case KXD_KIND_MORPHTARGETS: MorphTargets(off); break;
        case KXD_KIND_NODENAMES: NodeNames(off); break;
        default: break;
        }
    }

private:
    [[noreturn]] void Fail(const char* field, const std::string& why) const { throw Refused{name_ + ": " + field + ": " + why}; }
    // The sum is taken in 64 bits, so an offset near the top of the 32-bit range cannot wrap round
    // and pass. Zero bytes exactly at the end of the data are accepted.
    void Need(uint32_t off, uint64_t bytes, const char* field, uint32_t align = 4) const {
        if (off == kNull || uint64_t(off) + bytes > n_ || (bytes == 0 && off > n_))
            Fail(field, std::to_string(bytes) + " bytes at " + std::to_string(off) + " run past the data");
        if (off % align) Fail(field, "offset " + std::to_string(off) + " is not aligned to " + std::to_string(align));
    }
    // Marks as well as asks: the first call for a pair returns true, later ones false. Call it
    // just where the record is about to be turned, or the record will be taken as done.
    bool First(Tag tag, uint32_t off) { return done_.insert(uint64_t(tag) << 32 | off).second; }
    // The readers and swappers from here on do no range check; the caller must have passed the
    // record through Need or Array first.
    uint32_t R32(uint32_t off) const { return Le32(d_ + off); }
    uint16_t R16(uint32_t off) const { return uint16_t(d_[off] | d_[off + 1] << 8); }
    void S32(uint32_t off) { Swap32At(d_ + off); }
    void S16(uint32_t off) { std::swap(d_[off], d_[off + 1]); }
    void S32Run(uint32_t off, uint64_t words) {
        for (uint8_t *p = d_ + off, *e = p + 4 * words; p < e; p += 4) Swap32At(p);
    }
    void S16Run(uint32_t off, uint64_t count) {
        for (uint8_t *p = d_ + off, *e = p + 2 * count; p < e; p += 2) std::swap(p[0], p[1]);
    }
    // The remap function swaps the bytes as well as renumbering, so a field handled here must not
    // go through S16 too.
    void Remap16(uint32_t off, uint16_t (*remap)(uint16_t, Direction)) {
        uint16_t v = remap(R16(off), dir_);
        d_[off] = uint8_t(v);
        d_[off + 1] = uint8_t(v >> 8);
    }
    // A pointer field: the relocation list names it (its value, native by
    // now, must lie in the data) or it is null.
    bool Listed(uint32_t off) const {
        // The bitmap has one bit per data word: offset 264 is word 66, so it is bit 2 of element
        // 1.
        uint32_t w = off / 4;
        return off % 4 == 0 && (listed_[w / 64] >> (w % 64) & 1);
    }
    // A field the relocation list does not name counts as null even when its bytes are nonzero, so
    // such a value is never followed.
    uint32_t Ptr(uint32_t off, const char* field) const {
        if (!Listed(off)) return kNull;
        uint32_t v = R32(off);
        if (v >= n_) Fail(field, "pointer " + std::to_string(v) + " is outside the data");
        return v;
    }
    // Limits the sign alone; whether that many elements fit is found out when the count goes
    // through Array or Need.
    uint32_t Count(uint32_t off, const char* field) const {
        int32_t v = int32_t(R32(off));
        if (v < 0) Fail(field, "negative count " + std::to_string(v));
        return uint32_t(v);
    }
    // An array of `count` elements behind a pointer field; kNull when empty.
    uint32_t Array(uint32_t field, uint32_t count, uint64_t elem, const char* name, uint32_t align = 4) const {
        // The pointer is read before the count is looked at, so one outside the data is refused
        // even for an empty array.
        uint32_t p = Ptr(field, name);
        if (count == 0) return kNull;
        if (p == kNull) Fail(name, "null pointer for " + std::to_string(count) + " elements");
        // The product is widened to 64 bits first; a large count times a 144-byte node would
        // overflow 32 bits and could pass as a small size.
        Need(p, uint64_t(count) * elem, name, align);
        return p;
    }
    // Words that decide the shape of what follows: native before the walk
    // reads them, so swapped first on load and last on save.
    template <class Walk>
    void Framed(std::initializer_list<uint32_t> words, Walk walk) {
        if (dir_ == kLoad)
            for (uint32_t w : words) S32(w);
        // The walk sees these words native in both directions. A big-endian count of 3 read too
        // early would be 0x03000000. The walk must not turn the listed words itself, as the two
        // swaps would cancel.
        walk();
        if (dir_ == kSave)
            for (uint32_t w : words) S32(w);
    }

    void TexFileList(uint32_t off) {
        Need(off, 8, "KXS_TEXFILELIST");
        if (!First(kTexList, off)) return;
        Framed({off}, [&] {
            uint32_t n = Count(off, "TFL_N_TEXFILE");
            uint32_t list = Array(off + 4, n, 20, "TFL_TEXFILE");
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t p = list + 20 * i;
                // The word at offset 4 of the 20-byte entry is not turned here: a listed pointer
                // there belongs to the relocation pass, and another swap would spoil it.
                S32(p);
                S16(p + 8);
                S16(p + 10);
                S32(p + 12);
                S32(p + 16);
            }
        });
    }

    void Object(uint32_t off) {
        Need(off, 88, "KXS_OBJECT");
        if (!First(kObject, off)) return;
        // Every word but the five list pointers, which the relocation pass turns.
        static constexpr uint32_t kWords[] = {0, 4, 8, 12, 16, 24, 32, 40, 44, 52, 56, 64, 68, 72, 76, 80, 84};
        // Framed by hand, with the matching swap at the end of the method: the counts read below
        // have to be native while the lists are walked.
        if (dir_ == kLoad)
            for (uint32_t w : kWords) S32(off + w);
        uint32_t nMat = Count(off + 16, "OBJ_N_MAT"), nVtx = Count(off + 24, "OBJ_N_VTXLIST"),
                 nPrim = Count(off + 32, "OBJ_N_PRIMLIST"), nNode = Count(off + 40, "OBJ_N_NODE"),
                 nSub = Count(off + 56, "OBJ_N_SUBOBJ");
        uint32_t mats = Array(off + 20, nMat, 8, "OBJ_MATPTR_LIST");
        // The array carries its own tag besides the object's, since two objects may name the same
        // material list.
        if (mats != kNull && First(kMatList, mats))
            for (uint32_t i = 0; i < nMat; ++i) {
                uint32_t p = mats + 8 * i;
                // The type word is framed because Material decides by it whether and how the
                // descriptor is read.
                Framed({p}, [&] { Material(Ptr(p + 4, "MAT_PTR"), R32(p)); });
            }
        uint32_t vtx = Array(off + 28, nVtx, 8, "OBJ_VTXLISTPTR_LIST");
        if (vtx != kNull && First(kVtxList, vtx))
            for (uint32_t i = 0; i < nVtx; ++i) {
                uint32_t p = vtx + 8 * i;
                Framed({p}, [&] { VertexList(R32(p), Ptr(p + 4, "VTX_LIST")); });
            }
        uint32_t prim = Array(off + 36, nPrim, 8, "OBJ_PRIMLISTPTR_LIST");
        if (prim != kNull && First(kPrimList, prim))
            for (uint32_t i = 0; i < nPrim; ++i) {
                uint32_t p = prim + 8 * i;
                Framed({p}, [&] { PrimList(R32(p), Ptr(p + 4, "PRIM_LIST")); });
            }
        uint32_t nodes = Array(off + 48, nNode, 144, "OBJ_NODELIST");
        if (nodes != kNull && First(kNodes, nodes))
            for (uint32_t i = 0; i < nNode; ++i) {
                uint32_t p = nodes + 144 * i;
                // A node's 144 bytes are one word, four 16-bit values at 4 to 11, and 33 words
                // from 12 to the end. Swapping the 16-bit values as words would exchange
                // neighbours.
                S32(p);
                S16Run(p + 4, 4);
                S32Run(p + 12, 33);
            }
        uint32_t subs = Array(off + 60, nSub, 20, "OBJ_SUBOBJ_LIST");
        if (subs != kNull && First(kSubObjs, subs))
            for (uint32_t i = 0; i < nSub; ++i) SubObject(subs + 20 * i);
        if (dir_ == kSave)
            for (uint32_t w : kWords) S32(off + w);
    }

    void SubObject(uint32_t p) {
        // The words at 8 and 16 are the two list pointers and are left out of the frame.
        Framed({p, p + 4, p + 12}, [&] {
            uint32_t nMsst = Count(p + 4, "SOBJ_N_MSST"), nTex = Count(p + 12, "SOBJ_N_TEX");
            uint32_t ms = Array(p + 8, nMsst, 40, "SOBJ_MSSTLIST");
            if (ms != kNull && First(kMeshsets, ms))
                for (uint32_t k = 0; k < nMsst; ++k) {
                    // Nine of the meshset's ten words are plain; the tenth, at 36, is decided
                    // below.
                    S32Run(ms + 40 * k, 9);
                    // MSST_SHADERLIST: the converters write a running number;
                    // only one the relocation list names is a pointer.
                    if (!Listed(ms + 40 * k + 36)) S32(ms + 40 * k + 36);
                }
            uint32_t tex = Array(p + 16, nTex, 4, "SOBJ_TEXNUMLIST");
            if (tex != kNull && First(kTexNums, tex)) S32Run(tex, nTex);
        });
    }

    void Material(uint32_t off, uint32_t type) {
        // Only the standard-shader descriptor has a known layout.
        if (off == kNull || !(type & KXD_MATTYPE_STDSHADERDESC)) return;
        // A user profile adds a word at 28, so both the size check and the framed words depend on
        // this bit. Turning that word without the bit would alter whatever follows a 28-byte
        // descriptor.
        bool profile = type & KXD_MATTYPE_USERPROFILE;
        Need(off, profile ? 32 : 28, "KXS_MATERIAL_STDSHADER_DESC");
        if (!First(kMatDesc, off)) return;
        auto walk = [&] {
            // Colour, logic, filter and LOD records are optional and may be shared between
            // materials, so each is taken when its pointer is non-null and its offset is new.
            uint32_t col = Ptr(off + 8, "MAT_STD_P_COLOR");
            if (col != kNull && First(kColor, col)) {
                Need(col, 76, "MAT_STD_P_COLOR");
                S32Run(col, 19);
            }
            uint32_t log = Ptr(off + 12, "MAT_STD_P_LOGIC");
            if (log != kNull && First(kLogic, log)) {
                Need(log, 28, "MAT_STD_P_LOGIC");
                S32(log);
                // The four 16-bit values at 4, 6, 8 and 10 are blend factors and need renumbering
                // as well as swapping. Further down the blend operation and two compare functions
                // do too, while the value at 18 is just swapped.
                for (uint32_t f = 4; f <= 10; f += 2) Remap16(log + f, RemapBlendFactor);
                S32(log + 12);
                Remap16(log + 16, RemapBlendOp);
                S16(log + 18);
                Remap16(log + 20, RemapCompareFunc);
                Remap16(log + 22, RemapCompareFunc);
                S32(log + 24);
            }
            uint32_t n = Count(off + 20, "MAT_STD_N_TEX");
            uint32_t tex = Array(off + 24, n, 64, "MAT_STD_P_TEXDESC");
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t p = tex + 64 * i;
                // Tagged by descriptor rather than by array, so that arrays overlapping in some
                // elements still turn each element once. The filter and LOD pointers below are
                // followed either way, as those records have tags of their own.
                if (First(kTexDesc, p)) {
                    // Turns bytes 0 to 31 here and 32 to 39 and 52 to 63 below. The words at 40
                    // and 44 are the pointers followed next.
                    S32Run(p, 8);
                    Remap16(p + 32, RemapWrapMode);
                    Remap16(p + 34, RemapWrapMode);
                    S32(p + 36);
                    S32Run(p + 52, 3);
                }
                uint32_t f = Ptr(p + 40, "TEX_STD_P_FILTER_MODE");
                if (f != kNull && First(kFilter, f)) {
                    Need(f, 8, "TEX_STD_P_FILTER_MODE");
                    // Three filter values at 0, 2 and 4 are renumbered; the one at 6 keeps its
                    // number.
                    for (uint32_t k = 0; k < 6; k += 2) Remap16(f + k, RemapTextureFilter);
                    S16(f + 6);
                }
                uint32_t l = Ptr(p + 44, "TEX_STD_P_LOD_PARAM");
                if (l != kNull && First(kLod, l)) {
                    Need(l, 8, "TEX_STD_P_LOD_PARAM");
                    S32Run(l, 2);
                }
            }
        };
        if (profile)
            Framed({off, off + 4, off + 16, off + 20, off + 28}, walk);
        else
            Framed({off, off + 4, off + 16, off + 20}, walk);
    }

    // Runs of one vertex: (offset, 4 or 2 bytes a unit, units).
    struct Run {
        uint32_t at, unit, count;
    };

    // Swaps `num` vertices of `stride` bytes by the runs; one flat pass when
    // the runs cover whole vertices word by word.
    void Vertices(uint32_t list, uint32_t num, uint32_t stride, const std::vector<Run>& runs, const char* field) {
        // Ends up as the end of the last run, which is the member size as long as the runs are in
        // ascending order.
        uint32_t bytes = 0;
        bool words = true;
        for (const Run& r : runs) {
            if (r.at != bytes) words = false;
            bytes = r.at + r.unit * r.count;
            if (r.unit != 4) words = false;
        }
        // Also refuses a zero stride when there are members, so the loop below cannot turn one
        // vertex over and over.
        if (bytes > stride) Fail(field, "members of " + std::to_string(bytes) + " bytes exceed the stride " + std::to_string(stride));
        if (num == 0 || bytes == 0) return;
        Need(list, uint64_t(num) * stride, field, 1);
        // A position, a normal and one texture pair make 12 + 12 + 8 = 32 bytes; with a stride of
        // 32, ten vertices are turned as 80 words in one go. A gap, a 16-bit run or padding needs
        // the loop below.
        if (words && bytes == stride) {
            S32Run(list, uint64_t(num) * stride / 4);
            return;
        }
        // Bytes between the last member and the stride are left as they are.
        for (uint64_t v = 0, p = list; v < num; ++v, p += stride)
            for (const Run& r : runs)
                if (r.unit == 4)
                    S32Run(uint32_t(p + r.at), r.count);
                else
                    S16Run(uint32_t(p + r.at), r.count);
    }

    // Member runs of a Direct3D vertex: the members of the format word in
    // their fixed order, packed forms one word.
    static std::vector<Run> DxRuns(uint32_t f) {
        // Format 0x10003 gives three words at 0, three at 12 and two at 24, a vertex of 32 bytes.
        std::vector<Run> runs;
        uint32_t at = 0;
        // Later members start where earlier ones end, so the order of the calls below is the
        // vertex layout. A count of zero adds no run and no bytes.
        auto add = [&](uint32_t unit, uint32_t count) {
            if (count) runs.push_back(Run{at, unit, count});
            at += unit * count;
        };
        if (f & 0x1) add(4, 3);
        // Weights need the four bits to be exactly 0x7000. Bit 0x800 then packs three words into
        // one, and 0x400 adds a further word.
        bool weighted = (f & 0xF000) == 0x7000;
        if (weighted) add(4, (f & 0x800) ? 1 : 3);
        if (weighted && (f & 0x400)) add(4, 1);
        // If both bits of a pair are set, the three-word form wins over the packed one; the pairs
        // at the end of the method work alike.
        if (f & 0x2) add(4, 3); else if (f & 0x4) add(4, 1);
        if (f & 0x8) add(4, 1);
        if (f & 0x10) add(4, 1);
        // Here the four bits are a number of texture sets, and more than four counts as none.
        uint32_t sets = (f >> 16) & 0xF;
        if (sets > 4) sets = 0;
        switch (f & 0x300000) {
        case 0: add(4, 2 * sets); break;
        // Both bits set means 16-bit coordinates: two sets are four units, 8 bytes instead of 16.
        // They must be swapped in pairs of bytes, not as words.
        case 0x300000: add(2, 2 * sets); break;
        default: break;  // no bytes
        }
        if (f & 0x40) add(4, 3); else if (f & 0x80) add(4, 1);
        if (f & 0x100) add(4, 3); else if (f & 0x200) add(4, 1);
        return runs;
    }

    void VertexList(uint32_t type, uint32_t off) {
        if (off == kNull) return;
        // Three types share the 48-byte descriptor and four share the common one. Any other type
        // leaves its descriptor untouched.
        if (type == 1 || type == 2 || type == 4) {
            Need(off, 48, "KXS_VTXLIST_DX_DESC");
            if (!First(kVtxDesc, off)) return;
            // Format, stride and the two counts are read during the walk, hence framed; the
            // pointers at 16 and 24 are not.
            Framed({off, off + 4, off + 8, off + 12, off + 20, off + 40}, [&] {
                uint32_t num = Count(off + 12, "VTX_NUM"), blend = Count(off + 20, "VTX_BLEND_NUM");
                uint32_t list = Ptr(off + 16, "VTX_LISTPTR");
                if (num && list == kNull) Fail("VTX_LISTPTR", "null vertex data");
                Vertices(list, num, R32(off + 8), DxRuns(R32(off)), "VTX_LISTPTR");
                uint32_t mtx = Array(off + 24, blend, 4, "VTX_MTX_PTR");
                if (mtx != kNull && First(kMtxList, mtx)) S32Run(mtx, blend);
            });
        } else if (type == 0x10000 || type == 0x20000 || type == 0x40000 || type == 0x80000) {
            CommonVertices(off);
        }
    }

    // Gives the 32-bit words in one element. Combined types add up their parts: 0x3 is 3 + 3 words
    // and 0x60 is 2 + 2. An unknown type gives 0, and its array is then left alone.
    static uint32_t CommonElementWords(uint32_t type) {
        switch (type) {
        case 0x1:
        case 0x2: return 3;
        case 0x3: return 6;
        case 0x8: return 4;
        case 0x20:
        case 0x40: return 2;
        case 0x60: return 4;
        case 0x401: return 6;
        case 0x403: return 9;
        case 0x1001: return 11;
        case 0x1003: return 14;
        default: return 0;
        }
    }

    void CommonVertices(uint32_t off) {
        Need(off, 64, "KXS_VTXLIST_COMMON_DESC");
        if (!First(kCmnDesc, off)) return;
        // The 64 bytes are four array slots of 16 bytes: type, count, element size and pointer.
        for (uint32_t a = 0; a < 4; ++a) {
            uint32_t q = off + 16 * a;
            Framed({q, q + 4, q + 8}, [&] {
                uint32_t words = CommonElementWords(R32(q)), num = Count(q + 4, "CMN_VTX_ARRAY_NUM");
                uint32_t size = R32(q + 8), data = Ptr(q + 12, "CMN_VTX_ARRAY_PTR");
                if (!words || !num) return;
                if (data == kNull) Fail("CMN_VTX_ARRAY_PTR", "null array of " + std::to_string(num) + " elements");
                // The element size serves as the stride, so a six-word element in an array with a
                // size of 20 is refused, 24 bytes being too many.
                Vertices(data, num, size, {Run{0, 4, words}}, "CMN_VTX_ARRAY_SIZE");
            });
        }
    }

    void PrimList(uint32_t type, uint32_t off) {
        if (off == kNull) return;
        if (type == 1 || type == 2) {
            Need(off, 32, "KXS_PRIMTYPE_DX_STRIPLIST");
            if (!First(kPrimDesc, off)) return;
            Framed({off, off + 4, off + 8, off + 24, off + 28}, [&] {
                uint32_t nIdx = Count(off + 4, "SLIST_INDEX_NUM"), nStrip = Count(off + 8, "SLIST_STRIP_NUM");
                // Lengths and indices are 16-bit, so an alignment of 2 is enough. Both counts
                // stand in the descriptor, so neither array has to be native before the other is
                // turned.
                uint32_t len = Array(off + 12, nStrip, 2, "SLIST_LENPTR", 2);
                uint32_t idx = Array(off + 16, nIdx, 2, "SLIST_IDXPTR", 2);
                if (len != kNull) S16Run(len, nStrip);
                if (idx != kNull) S16Run(idx, nIdx);
            });
        } else if (type == 0x10000 || type == 0x20000) {
            Need(off, 20, "CMN_PRIM_STRIP");
            if (!First(kCmnPrim, off)) return;
            // Lengths decide how many indices follow: native before the sum.
            if (dir_ == kLoad) S32Run(off, 3);
            uint32_t sets = Count(off + 4, "CMN_PRIM_NIDXSET"), nStrip = Count(off + 8, "CMN_PRIM_NSTRIP");
            uint32_t len = Array(off + 12, nStrip, 2, "CMN_PRIM_LENPTR", 2);
            if (len != kNull && dir_ == kLoad) S16Run(len, nStrip);
            uint64_t total = 0;
            // Strips of 3 and 4 with two index sets make 7 * 2 = 14 indices, 28 bytes. When there
            // are no strips len is null and the loop does not run.
            for (uint32_t s = 0; s < nStrip; ++s) total += R16(len + 2 * s);
            total *= sets;
            uint32_t idx = Ptr(off + 16, "CMN_PRIM_PTR");
            if (total) {
                if (idx == kNull) Fail("CMN_PRIM_PTR", "null indices");
                Need(idx, total * 2, "CMN_PRIM_PTR", 2);
                S16Run(idx, total);
            }
            // On save the lengths are turned after the sum has read them, and the three head words
            // last of all.
            if (len != kNull && dir_ == kSave) S16Run(len, nStrip);
            if (dir_ == kSave) S32Run(off, 3);
        }
    }

    void Motion(uint32_t off, bool material) {
        Need(off, 32, "KXS_MOTION");
        if (!First(kMotion, off)) return;
        // The word at 16 is the submotion list pointer and stays out of the frame.
        Framed({off, off + 4, off + 8, off + 12, off + 20}, [&] {
            uint32_t n = Count(off + 12, "MOT_N_SUBMOT");
            uint32_t list = Array(off + 16, n, 40, "MOT_SUBMOTLIST");
            if (list == kNull || !First(kSubMots, list)) return;
            for (uint32_t i = 0; i < n; ++i) SubMotion(list + 40 * i, material);
        });
    }

    void SubMotion(uint32_t p, bool material) {
        // Type and interpolation must be native before id and Keys use them, so they come first on
        // load and after both on save.
        if (dir_ == kLoad) {
            S32(p);
            S32(p + 4);
        }
        uint32_t type = R32(p);
        auto id = [&] {
            // Such an id is two 16-bit halves. Bytes 00 01 00 02 must become 01 00 02 00; a word
            // swap would give 02 00 01 00 and exchange the halves.
            if (material && (type & 0x1E00000)) {
                S16(p + 8);
                S16(p + 10);
            } else {
                S32(p + 8);
            }
        };
        // The six words from 12 include the key count at 28, which Keys reads. They are therefore
        // turned before Keys on load and after it on save.
        if (dir_ == kLoad) {
            id();
            S32Run(p + 12, 6);
            Keys(p);
        } else {
            Keys(p);
            id();
            S32(p);
            S32(p + 4);
            S32Run(p + 12, 6);
        }
    }

    void Keys(uint32_t p) {
        uint32_t type = R32(p), ip = R32(p + 4) & 0xE77u;
        uint32_t n = Count(p + 28, "SMOT_N_KEYFRAME");
        // The low type bits set the packing: 0x1 makes the frame number 4 bytes instead of 2, and
        // 0x10 makes the values 2 bytes instead of 4.
        uint32_t frame = (type & 0x1) ? 4 : 2, unit = (type & 0x10) ? 2 : 4;
        uint32_t comps = uint32_t(SubMotionComponents(type));
        // Tangent words follow the values just for these two interpolations: four per key for
        // 0x10, two for 0x20.
        uint32_t tangents = ip == 0x10 ? 4 : ip == 0x20 ? 2 : 0;
        // Type 0x700 has three components, so without tangents a key is 2 + 3 * 4 = 14 bytes. Keys
        // are packed without padding, which is why the list may start on an even offset.
        uint64_t key = frame + uint64_t(comps) * unit + tangents * 4;
        uint32_t keys = Array(p + 36, n, key, "SMOT_KEYLIST", 2);
        if (keys == kNull || !First(kKeys, keys)) return;
        // The cursor q steps through frame, values and tangents, and its steps must add up to the
        // key size checked above.
        for (uint64_t k = 0, q = keys; k < n; ++k) {
            if (frame == 4) S32(uint32_t(q)); else S16(uint32_t(q));
            q += frame;
            if (unit == 4) S32Run(uint32_t(q), comps); else S16Run(uint32_t(q), comps);
            q += uint64_t(comps) * unit;
            S32Run(uint32_t(q), tangents);
            q += tangents * 4;
        }
    }

    void Light(uint32_t off) {
        Need(off, 8, "KXS_LIGHTPTR");
        if (!First(kLight, off)) return;
        Framed({off}, [&] {
            uint32_t words = 0;
            // The low six bits choose the layout. An unknown type returns from the walk alone, so
            // its record keeps its bytes while the type word is still turned.
            switch (R32(off) & 0x3F) {
            case KXD_LIGHTTYPE_PARALLEL: words = 9; break;
            case KXD_LIGHTTYPE_POINT: words = 11; break;
            case KXD_LIGHTTYPE_TARGET_SPOT:
            case KXD_LIGHTTYPE_TARGET_DIRECTIONAL: words = 16; break;
            case KXD_LIGHTTYPE_ROTATION_SPOT:
            case KXD_LIGHTTYPE_ROTATION_DIRECTIONAL: words = 17; break;
            default: return;
            }
            // Every field of the six layouts is one 32-bit word.
            uint32_t rec = Array(off + 4, 1, 4 * words, "LIT_LIT");
            // A count of one makes Array refuse a null pointer, so rec is a real offset here.
            if (First(kLightRec, rec)) S32Run(rec, words);
        });
    }

    void Camera(uint32_t off) {
        Need(off, 8, "KXS_CAMERAPTR");
        if (!First(kCamera, off)) return;
        Framed({off}, [&] {
            uint32_t words = 0;
            // The whole word is compared, unlike the light type, which is masked first.
            switch (int32_t(R32(off))) {
            case KXD_CAMERATYPE_TARGET_ROLL:
            case KXD_CAMERATYPE_ROTATION: words = 12; break;
            case KXD_CAMERATYPE_TARGET_UPVECTOR:
            case KXD_CAMERATYPE_TARGET_UPTARGET: words = 14; break;
            default: return;  // unknown: the record keeps its bytes
            }
            uint32_t rec = Array(off + 4, 1, 4 * words, "CAM_CAM");
            if (First(kCameraRec, rec)) S32Run(rec, words);
        });
    }

    void MorphTargets(uint32_t off) {
        Need(off, 8, "KXS_MORPHTARGETLIST");
        if (!First(kMorphs, off)) return;
        Framed({off}, [&] {
            uint32_t n = Count(off, "MRPH_N_MRPHTGT");
            uint32_t list = Array(off + 4, n, 8, "MRPH_MRPHTGTPTR_LIST");
            if (list == kNull || !First(kMorphTargets, list)) return;
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t p = list + 8 * i;
                // Three levels are nested: targets, their vertex list entries, then the
                // descriptors. A return inside one of these walks ends that entry alone, and its
                // framed words are still turned.
                Framed({p}, [&] {
                    uint32_t nv = Count(p, "MRPH_N_VTXLIST");
                    uint32_t vl = Array(p + 4, nv, 8, "MRPH_VTXLISTPTR_LIST");
                    if (vl == kNull || !First(kMorphVtxList, vl)) return;
                    for (uint32_t k = 0; k < nv; ++k) {
                        uint32_t q = vl + 8 * k;
                        Framed({q}, [&] {
                            uint32_t t = R32(q), desc = Ptr(q + 4, "MTGTVTXLIST");
                            if (t & 0xFF0000)
                                VertexList(t, desc);  // a common list keeps its own layout
                            else
                                MorphDesc(desc);
                        });
                    }
                });
            }
        });
    }

    void MorphDesc(uint32_t off) {
        if (off == kNull) return;
        Need(off, 48, "KXS_VTXLIST_DX_DESC_MORPH_TARGET");
        if (!First(kMorphDesc, off)) return;
        Framed({off, off + 4, off + 8, off + 12, off + 20, off + 40}, [&] {
            // The format is read from offset 4 here, while VertexList takes it from offset 0 of a
            // descriptor of the same size.
            uint32_t f = R32(off + 4), num = Count(off + 12, "VTX_NUM"), nIdx = Count(off + 20, "VTX_BLEND_NUM");
            uint32_t words = 0;
            if (f & 0x3) words += 3;
            if (f & 0xC) words += 3;
            if (f & 0x100) words += 1;
            if (f & 0x200) words += 1;
            // Unlike in DxRuns, these bits are matched as single flags: 4 stands for six words
            // here but for four sets there. Format 0x10005 gives 3 + 3 + 2 = 8 words.
            switch ((f >> 16) & 0xF) {
            case 1: words += 2; break;
            case 2: words += 4; break;
            case 4: words += 6; break;
            case 8: words += 8; break;
            default: break;
            }
            if (f & 0x300000) words += 3;
            if (f & 0xC00000) words += 3;
            uint32_t list = Ptr(off + 16, "VTX_LISTPTR");
            // A null list is refused just when there are both vertices and members to turn;
            // without members Vertices returns early.
            if (num && words && list == kNull) Fail("VTX_LISTPTR", "null vertex data");
            Vertices(list, num, R32(off + 8), {Run{0, 4, words}}, "VTX_LISTPTR");
            uint32_t idx = Array(off + 24, nIdx, 4, "VTX_MTX_PTR");
            if (idx != kNull && First(kMtxList, idx)) S32Run(idx, nIdx);
        });
    }

    void NodeNames(uint32_t off) {
        Need(off, 12, "KXS_NODENAMELIST");
        if (!First(kNames, off)) return;
        Framed({off, off + 4}, [&] {
            uint32_t n = Count(off + 4, "NDNL_N_NODE");
            uint32_t list = Array(off + 8, n, 8, "NDNL_NAMELIST");
            // Turns the first word of each 8-byte entry; a listed pointer in the second belongs to
            // the relocation pass.
            for (uint32_t i = 0; i < n; ++i) S32(list + 8 * i);
        });
    }

    // Borrowed from the caller, like the bitmap behind listed_; both must outlive the Swapper.
    uint8_t* d_;
    uint32_t n_;
    const std::vector<uint64_t>& listed_;
    Direction dir_;
    std::string name_;
    std::unordered_set<uint64_t> done_;
};

}  // namespace

// These take and return the value as it stands in the image, so on load v is still byte-swapped.
// Their common signature lets Remap16 take them by pointer.
uint16_t RemapWrapMode(uint16_t v, Direction dir) { return Remap(v, dir, kWrapA, kWrapB); }
uint16_t RemapTextureFilter(uint16_t v, Direction dir) { return Remap(v, dir, kFilterA, kFilterB); }
uint16_t RemapBlendFactor(uint16_t v, Direction dir) { return Remap(v, dir, kBlendA, kBlendB); }
uint16_t RemapBlendOp(uint16_t v, Direction dir) { return Remap(v, dir, kBlendOpA, kBlendOpB); }
uint16_t RemapCompareFunc(uint16_t v, Direction dir) { return Remap(v, dir, kCompareA, kCompareB); }

int SubMotionComponents(uint32_t type) {
    // The low five bits describe the packing, not the channels, so 0x711 is looked up as 0x700 and
    // gives 3. A combination without a row, such as 0x300, gives 0.
    uint32_t bits = type & ~0x1Fu;
    for (const auto& row : kComponentTable)
        if (row[0] == bits) return int(row[1]);
    return 0;
}

int32_t ConvertImage(uint8_t* image, size_t size, Direction dir, const std::string& name) {
    auto fail = [&](const char* field, const std::string& why) -> void { throw Refused{name + ": " + field + ": " + why}; };
    const uint32_t* from = dir == kLoad ? kRowBig : kRowNative;
    const uint32_t* to = dir == kLoad ? kRowNative : kRowBig;
    if (!image || size < 32 || Le32(image) != from[KXD_ROW_HEADER])
        throw Refused{name + (dir == kLoad ? ": not a big-endian Direct3D runtime data file" : ": not a Direct3D 9 runtime data file")};
    // Header words 2..7 (count, data offset, data size, KOF0 offset and size,
    // version); the chunk sizes are little-endian in both families.
    auto word = [&](uint8_t* p) {
        // Swaps the word, reads it and swaps it back, so the header and relocation list keep their
        // old order until the end, where they are turned once.
        if (dir == kLoad) Swap32At(p);
        uint32_t v = Le32(p);
        if (dir == kLoad) Swap32At(p);
        return v;
    };
    uint32_t count = word(image + 8), dataOff = word(image + 12), dataSize = word(image + 16), kofOff = word(image + 20),
             kofSize = word(image + 24);
    if (dataOff < 32 || dataOff % 4 || uint64_t(dataOff) + dataSize > size) fail("data offset", "data does not fit in the file");
    if (kofOff % 4 || uint64_t(kofOff) + 16 > size || uint64_t(kofOff) + kofSize > size || kofSize < 16)
        fail("KOF0 offset", "relocation list does not fit in the file");
    if (Le32(image + kofOff) != from[KXD_ROW_KOF0]) fail("KOF0 offset", "no KOF0 chunk there");
    uint32_t kofBody = Le32(image + kofOff + 4), entries = word(image + kofOff + 8);
    // The body holds two words before the entries, hence the 8: three entries need a body of at
    // least 20 bytes.
    if (uint64_t(kofBody) + 8 > kofSize || uint64_t(entries) * 4 + 8 > kofBody)
        fail("KOF0 count", std::to_string(entries) + " entries do not fit");
    uint8_t* data = image + dataOff;
    // Rounds up twice over: 1000 bytes are 250 words and need four 64-bit elements.
    std::vector<uint64_t> listed((size_t(dataSize) / 4 + 63) / 64, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t e = word(image + kofOff + 16 + 4 * i);
        if (e % 4 || uint64_t(e) + 4 > dataSize) fail("KOF0 entry", std::to_string(e) + " does not name a word of the data");
        // An offset listed twice sets the same bit again, so its pointer is still turned once.
        listed[e / 256] |= uint64_t(1) << (e / 4 % 64);
    }
    auto swapPointers = [&] {
        for (size_t w = 0; w < listed.size(); ++w)
            for (uint64_t bits = listed[w]; bits; bits &= bits - 1)
                Swap32At(data + (w * 64 + size_t(__builtin_ctzll(bits))) * 4);
    };
    // From here on pointers are native. Turning them after the walk on load would have Ptr read
    // big-endian offsets.
    if (dir == kLoad) swapPointers();

    Swapper swapper(data, dataSize, listed, dir, name);
    if (int32_t(count) <= 0) fail("chunk count", std::to_string(int32_t(count)));
    // Chunks past the limit are neither checked nor converted, though listed pointers inside them
    // are still turned.
    uint32_t walk = std::min<uint32_t>(count, KXD_MAX_CHUNKS), pos = 0;
    int32_t converted = 0;
    for (uint32_t i = 0; i < walk; ++i) {
        if (uint64_t(pos) + 8 > dataSize) fail("chunk count", "chunk " + std::to_string(i) + " lies past the data");
        uint32_t id = Le32(data + pos), bytes = Le32(data + pos + 4);
        // Kept in 64 bits so that a huge chunk size fails the comparison instead of wrapping back
        // into the data. Sizes in multiples of 4 keep pos aligned.
        uint64_t next = uint64_t(pos) + 8 + bytes;
        if (next > dataSize || bytes % 4) fail("chunk size", std::to_string(bytes) + " at " + std::to_string(pos));
        // A chunk whose id has no kind in the source row is stepped over with its id and body
        // fields unchanged.
        if (int32_t kind = RowKind(from, id)) {
            if (bytes < 4) fail("chunk record offset", "chunk at " + std::to_string(pos) + " has no body");
            // The record offset must be native when Chunk gets it, so it is turned before the call
            // on load and after it on save.
            if (dir == kLoad) Swap32At(data + pos + 8);
            swapper.Chunk(kind, Le32(data + pos + 8));
            if (dir == kSave) Swap32At(data + pos + 8);
            // The chunk version, and an object's vertex head (byte count
            // beside the listed pointer to the vertex block).
            if (bytes >= 8) Swap32At(data + pos + 12);
            uint32_t head = (pos + 20) / 4;
            // The byte count at 16 is turned when the word beside it, at 20, is a listed pointer.
            // A body of 24 bytes or more keeps both inside the chunk.
            if (kind == KXD_KIND_OBJECT && bytes >= 24 && (listed[head / 64] >> (head % 64) & 1)) Swap32At(data + pos + 16);
            Put32(data + pos, to[kind]);
            ++converted;
        }
        pos = uint32_t(next);
    }

    // The walk has finished reading the pointers, so they can now take the big-endian order.
    if (dir == kSave) swapPointers();
    // The entries themselves are turned last in both directions, when nothing reads them any more.
    for (uint32_t i = 0; i < entries; ++i) Swap32At(image + kofOff + 16 + 4 * i);
    Swap32At(image + kofOff + 8);
    Swap32At(image + kofOff + 12);
    for (uint32_t w = 8; w < 32; w += 4) Swap32At(image + w);
    // Written at the very end, so an image whose conversion was broken off still carries its old
    // header id.
    Put32(image, to[KXD_ROW_HEADER]);
    return converted;
}

}  // namespace kxdata
