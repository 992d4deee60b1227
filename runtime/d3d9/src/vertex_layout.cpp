// Member offsets of Direct3D vertices, packed directions and weights, and
// the direction readers and writers the envelope and morph loops use.
#include <cstring>

#include "kxruntime_d3d9.h"

namespace {

// The four bits 12 to 15 must equal 7 exactly: 0x7000 is weighted, 0x3000 and 0xF000 are not.
bool Weighted(Uint32 f) { return (f & 0xF000) == 0x7000; }

// The count sits in bits 16 to 19; a value above 4 counts as no sets.
Sint32 TexSets(Uint32 f) {
    Uint32 n = (f >> 16) & 0xF;
    return n <= 4 ? Sint32(n) : 0;
}

// With just one of the two bits set the size is 0, so the sets take no room in the vertex.
Sint32 TexSetBytes(Uint32 f) {
    switch (f & 0x300000) {
    case 0: return 8;
    case 0x300000: return 4;
    default: return 0;
    }
}

// Offsets the readers and writers use, set by kxSetVtxAccessFormats.
struct Access {
    Uint32 format = 0;
    Sint32 normal = 0, tangent = 0, binormal = 0;
};
// Shared by the whole file: the readers look at g_src, the writers at g_dst. Caching the offsets
// spares the loops a walk through the chain of size functions for each vertex.
Access g_src, g_dst;

Access Make(Uint32 f) { return Access{f, kxGetVtxNormalOffset(f), kxGetVtxTangentOffset(f), kxGetVtxBinormalOffset(f)}; }

// Copies through memcpy, since the computed offset carries no alignment promise.
void ReadDir(KXS_VECTOR* out, const void* vertex, Sint32 offset, bool packed) {
    const unsigned char* p = static_cast<const unsigned char*>(vertex) + offset;
    if (packed) {
        Uint32 w;
        std::memcpy(&w, p, 4);
        kxUnpackNormal(w, out);
    } else {
        std::memcpy(out, p, sizeof *out);
    }
}

void WriteDir(void* vertex, Sint32 offset, bool packed, const KXS_VECTOR* v) {
    unsigned char* p = static_cast<unsigned char*>(vertex) + offset;
    if (packed) {
        Uint32 w = kxPackNormal(v->x, v->y, v->z);
        std::memcpy(p, &w, 4);
    } else {
        std::memcpy(p, v, sizeof *v);
    }
}

}  // namespace

extern "C" {

// Start of a chain in which an offset is the previous member's offset plus its size, so a changed
// size moves what follows. Format 0x1000B: position 0 to 11, normal at 12, diffuse at 24, one
// coordinate set at 28, 36 bytes in total.
Sint32 kxGetVtxPositionSize(Uint32 f) { return (f & 0x1) ? 12 : 0; }
Sint32 kxGetVtxWeightOffset(Uint32 f) { return kxGetVtxPositionSize(f); }
// Bit 0x800 packs three weights into one word; otherwise they are three floats. The last weight is
// not stored but derived by the weight readers.
Sint32 kxGetVtxWeightSize(Uint32 f) { return Weighted(f) ? ((f & 0x800) ? 4 : 12) : 0; }
Sint32 kxGetVtxIndexOffset(Uint32 f) { return kxGetVtxWeightOffset(f) + kxGetVtxWeightSize(f); }
Sint32 kxGetVtxIndexSize(Uint32 f) { return Weighted(f) && (f & 0x400) ? 4 : 0; }
Sint32 kxGetVtxNormalOffset(Uint32 f) { return kxGetVtxIndexOffset(f) + kxGetVtxIndexSize(f); }
// If both bits are set the float form wins. The readers and writers repeat this precedence in
// their packed test, and the two must agree.
Sint32 kxGetVtxNormalSize(Uint32 f) { return (f & 0x2) ? 12 : (f & 0x4) ? 4 : 0; }
Sint32 kxGetVtxDiffuseOffset(Uint32 f) { return kxGetVtxNormalOffset(f) + kxGetVtxNormalSize(f); }
Sint32 kxGetVtxDiffuseSize(Uint32 f) { return (f & 0x8) ? 4 : 0; }
Sint32 kxGetVtxSpecularOffset(Uint32 f) { return kxGetVtxDiffuseOffset(f) + kxGetVtxDiffuseSize(f); }
Sint32 kxGetVtxSpecularSize(Uint32 f) { return (f & 0x10) ? 4 : 0; }
Sint32 kxGetVtxTexCoordOffset(Uint32 f) { return kxGetVtxSpecularOffset(f) + kxGetVtxSpecularSize(f); }
Sint32 kxGetVtxTexCoordSize(Uint32 f) { return TexSets(f) * TexSetBytes(f); }
Sint32 kxGetVtxTangentOffset(Uint32 f) { return kxGetVtxTexCoordOffset(f) + kxGetVtxTexCoordSize(f); }
Sint32 kxGetVtxTangentSize(Uint32 f) { return (f & 0x40) ? 12 : (f & 0x80) ? 4 : 0; }
Sint32 kxGetVtxBinormalOffset(Uint32 f) { return kxGetVtxTangentOffset(f) + kxGetVtxTangentSize(f); }
Sint32 kxGetVtxBinormalSize(Uint32 f) { return (f & 0x100) ? 12 : (f & 0x200) ? 4 : 0; }
Sint32 kxGetVtxSize(Uint32 f) { return kxGetVtxBinormalOffset(f) + kxGetVtxBinormalSize(f); }

void kxUnpackNormal(Uint32 word, KXS_VECTOR *out)
{
    Float32 c[3];
    for (int k = 0; k < 3; ++k) {
        Sint32 v = Sint32((word >> (10 * k)) & 0x3FF);
        // Sign extension of a 10-bit field: 0x3FF is 1023, becomes -1 and gives -1/511. The lowest
        // value, 0x200, gives -512/511, slightly below -1.
        if (v > 511) v -= 1024;
        c[k] = Float32(v) / 511.0f;
    }
    *out = KXS_VECTOR{c[0], c[1], c[2]};
}

Uint32 kxPackNormal(Float32 x, Float32 y, Float32 z)
{
    // Truncation toward zero; a component beyond +-1 wraps inside 10 bits.
    auto field = [](Float32 c) { return Uint32(Sint32(c * 511.0f)) & 0x3FF; };
    // x takes the low bits and the top two stay zero. 1.0 becomes 0x1FF, -1.0 becomes 0x201, and
    // 0.5 becomes 255, which unpacks to about 0.499.
    return field(x) | field(y) << 10 | field(z) << 20;
}

// Writes n + 1 floats, the last making the sum 1: stored 0.5 and 0.3 give a third weight of 0.2.
// With n of 0 or less, out[0] is 1.
void kxReadFloatWeights(Float32 *out, Sint32 n, const void *member)
{
    Float32 sum = 0.0f;
    std::memcpy(out, member, sizeof(Float32) * size_t(n > 0 ? n : 0));
    for (Sint32 k = 0; k < n; ++k) sum += out[k];
    out[n > 0 ? n : 0] = 1.0f - sum;
}

void kxReadPackedWeights(Float32 *out, Sint32 n, const void *member)
{
    // The packed form holds exactly three weights; for another n, out is left untouched. Otherwise
    // four floats are written.
    if (n != 3) return;
    Uint32 w;
    std::memcpy(&w, member, 4);
    KXS_VECTOR v;
    kxUnpackNormal(w, &v);
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = 1.0f - (v.x + v.y + v.z);
}

// Call before the read and write functions below; both formats are replaced together and stay in
// force until the next call.
void kxSetVtxAccessFormats(Uint32 srcFormat, Uint32 dstFormat)
{
    g_src = Make(srcFormat);
    g_dst = Make(dstFormat);
}

void kxReadVtxNormal(KXS_VECTOR *out, const void *vertex)
{
    // Under this flag the three readers return a fixed frame, z here, x for the tangent and y for
    // the binormal, without touching the vertex.
    if (g_src.format & KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL) *out = KXS_VECTOR{0.0f, 0.0f, 1.0f};
    else ReadDir(out, vertex, g_src.normal, (g_src.format & 0x4) && !(g_src.format & 0x2));
}

void kxReadVtxTangent(KXS_VECTOR *out, const void *vertex)
{
    if (g_src.format & KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL)
        *out = KXS_VECTOR{(g_src.format & KXD_VTXMEMBER_DX_REVERSE_TANGENT) ? -1.0f : 1.0f, 0.0f, 0.0f};
    else ReadDir(out, vertex, g_src.tangent, (g_src.format & 0x80) && !(g_src.format & 0x40));
}

void kxReadVtxBinormal(KXS_VECTOR *out, const void *vertex)
{
    if (g_src.format & KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL) *out = KXS_VECTOR{0.0f, 1.0f, 0.0f};
    else ReadDir(out, vertex, g_src.binormal, (g_src.format & 0x200) && !(g_src.format & 0x100));
}

void kxWriteVtxNormal(void *vertex, const KXS_VECTOR *v)
{
    // Does not test whether the member exists. The destination format must include it, or the
    // write lands where the next member begins.
    WriteDir(vertex, g_dst.normal, (g_dst.format & 0x4) && !(g_dst.format & 0x2), v);
}

void kxWriteVtxTangent(void *vertex, const KXS_VECTOR *v)
{
    WriteDir(vertex, g_dst.tangent, (g_dst.format & 0x80) && !(g_dst.format & 0x40), v);
}

void kxWriteVtxBinormal(void *vertex, const KXS_VECTOR *v)
{
    WriteDir(vertex, g_dst.binormal, (g_dst.format & 0x200) && !(g_dst.format & 0x100), v);
}

}  // extern "C"
