// The uncompressed PlayStation 2 packet: per strip an UNPACK of every vertex
// as whole quadwords (position, normal, colour, texture coordinates, weights)
// behind the VERTICES quadword and the GIF tag.
#include <string>

#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_vertex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace ps2vtx {

namespace {

// Strips longer than this overflow the VU buffer with two texture sets and
// four matrices per vertex.
constexpr int32_t kMultiUvStripLimit = 20;

// Keeps 32 bits, as each channel has a whole word here: 2.0 at scale 255 stays 510.
int32_t ColorWord(float channel, float scale) { return int32_t(kxcTruncMaskPSP(double(channel) * scale, 0xFFFFFFFF)); }

// Writes one vertex as exactly UncompressedQuadwords(l) quadwords. Each branch fills its quadwords
// completely, using the spare fourth word for 1.0, a weight or a matrix offset. A member added
// here has to be added to that count too, as the UNPACK count and the DMA size both come from it.
void OutputVertex(KXWriter* chain, const KXC_MESH* l, const KXC_POLYVERTEX& v, const Slots& slots) {
    const int32_t wmax = WeightMax(l);
    const int32_t sets = UvSets(l);
    // Entries beyond the vertex's own weights are zero, so vertices with fewer weights than the
    // mesh's maximum still fill the layout.
    const Weights w = WeightsOf(l, v, slots);
    const KXC_FLOAT3 p = kxcArrayAt(l->positions, v.position);
    const KXC_FLOAT2 uv0 = UvOf(l, v, 0), uv1 = UvOf(l, v, 1);
    // Chosen for each vertex by its own texture coordinates, not once per strip as in the separate
    // layouts.
    const float scale = v.uvCount > 0 ? 128.0f : 255.0f;

    if (wmax == 0) {
        kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),", {T2, "POS_U32", Bits(p.x), Bits(p.y), Bits(p.z)});
        // The text macro takes three values, so the fourth word goes to the binary alone. The same
        // holds for the other lone 1.0 writes.
        kxwPrintBinary(chain, "f", {1.0});
        Comment(chain, "%s/* %f, %f, %f */\n", {T1, p.x, p.y, p.z});
    } else if (wmax == 1) {
        kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ), ",
                 {T2, "POS3_U32", Bits(p.x), Bits(p.y), Bits(p.z)});
        // The binary holds the slot's VU offset; the C macro computes it.
        kxwPrintText(chain, "%s( %d ), ", {"MTXIDX", w.m[0]});
        kxwPrintBinary(chain, "i", {w.m[0] * 4});
        Comment(chain, "%s/* %f, %f, %f */\n", {T1, p.x, p.y, p.z});
    } else {
        kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ), ",
                 {T2, "POS3_U32", Bits(p.x), Bits(p.y), Bits(p.z)});
        // With two or more weights the first one takes the position's fourth word, and the matrix
        // offsets move to the texture coordinate quadword.
        kxwPrint(chain, "!gi", "%s( 0x%08x ),", {"WEIGHT", Bits(w.w[0])});
        Comment(chain, "%s/* %f, %f, %f, %f */\n", {T1, p.x, p.y, p.z, w.w[0]});
    }
    if (HasNormals(l)) {
        const KXC_FLOAT3 n = kxcArrayAt(l->normals, v.normal);
        // Both branches write the same four binary words; only the spacing of the text differs.
        if (wmax <= 1) {
            kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                     {T2, "NRM_U32", Bits(n.x), Bits(n.y), Bits(n.z)});
            kxwPrintBinary(chain, "f", {1.0});
            Comment(chain, "%s/* %f, %f, %f */\n", {T1, n.x, n.y, n.z});
        } else {
            kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ), ",
                     {T2, "NRM_U32", Bits(n.x), Bits(n.y), Bits(n.z)});
            kxwPrintBinary(chain, "f", {1.0});
            Comment(chain, "%s%s/* %f, %f, %f */\n", {T4, T3, n.x, n.y, n.z});
        }
    }
    // Four whole words, one for each channel, so colour takes a full quadword.
    if (HasColors(l)) {
        const KXC_COLOR c = kxcArrayAt(l->diffuse, v.diffuse);
        kxwPrint(chain, "!g!giiii", "%s%s( %d, %d, %d, %d ),\n",
                 {T2, "COL_U32", ColorWord(c.r, scale), ColorWord(c.g, scale), ColorWord(c.b, scale),
                  ColorWord(c.a, 128.0f)});
    }
    if (wmax <= 1) {
        // A mesh without texture coordinates lands here as well and writes 0, 0, 1, 1, so this
        // quadword is present in every vertex.
        if (sets < 2) {
            kxwPrint(chain, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {T2, "ST_U32", Bits(uv0.u), Bits(uv0.v)});
            kxwPrintBinary(chain, "ff", {1.0, 1.0});
            Comment(chain, "%s/* %f, %f */\n", {T4, uv0.u, uv0.v});
        } else {
            // Without blend weights the second set fits beside the first, and two sets cost no
            // extra quadword.
            kxwPrint(chain, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {T2, "ST2_U32", Bits(uv0.u), Bits(uv0.v)});
            Comment(chain, "%s/* %f, %f */\n", {T4, uv0.u, uv0.v});
            kxwPrint(chain, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {T2, "ST2_U32", Bits(uv1.u), Bits(uv1.v)});
            Comment(chain, "%s/* %f, %f */\n", {T4, uv1.u, uv1.v});
        }
    } else {
        // The first two matrix offsets use up the rest of this quadword, which is why a second set
        // needs one of its own at the end.
        kxwPrint(chain, "!g!gii!g", "%s%s( 0x%08x, 0x%08x ),%s", {T2, "ST2_U32", Bits(uv0.u), Bits(uv0.v), T3});
        kxwPrintText(chain, "%s( %d ), ", {"MTXIDX", w.m[0]});
        kxwPrintText(chain, "%s( %d ),", {"MTXIDX", w.m[1]});
        kxwPrintBinary(chain, "ii", {w.m[0] * 4, w.m[1] * 4});
        Comment(chain, "%s/* %f, %f */\n", {T1, uv0.u, uv0.v});
    }
    // Holds the second and third weights and the last two matrix offsets. The fourth weight is not
    // written, and a mesh with two weights per vertex sends only its first.
    if (wmax >= 3) {
        kxwPrint(chain, "!g!gi", "%s%s( 0x%08x ), ", {T2, "WEIGHT", Bits(w.w[1])});
        kxwPrint(chain, "!gi", "%s( 0x%08x ), ", {"WEIGHT", Bits(w.w[2])});
        kxwPrintText(chain, "%s( %d ), ", {"MTXIDX", w.m[2]});
        kxwPrintText(chain, "%s( %d ), ", {"MTXIDX", w.m[3]});
        kxwPrintBinary(chain, "ii", {w.m[2] * 4, w.m[3] * 4});
        // The slots are cast because the format prints all four values with %f.
        Comment(chain, "%s/* %f, %f, %f, %f */\n", {T1, w.w[1], w.w[2], double(w.m[2]), double(w.m[3])});
    }
    if (wmax >= 2 && sets == 2) {
        kxwPrint(chain, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {T2, "ST_U32", Bits(uv1.u), Bits(uv1.v)});
        kxwPrintBinary(chain, "ff", {1.0, 1.0});
        Comment(chain, "%s/* %f, %f */\n", {T4, uv1.u, uv1.v});
    }
}

}  // namespace

// The 2 covers position and texture coordinates, which each vertex has. Four weights with normals,
// colours and two sets give 2 + 1 + 1 + 1 + 1 = 6; one weight with normals gives 3, however many
// sets there are. BufferQuadwords relies on it as well.
int32_t UncompressedQuadwords(const KXC_MESH* l) {
    const int32_t wmax = WeightMax(l);
    return 2 + (HasNormals(l) ? 1 : 0) + (HasColors(l) ? 1 : 0) + (wmax >= 3 ? 1 : 0) +
           (wmax >= 2 && UvSets(l) == 2 ? 1 : 0);
}

// Writes the meshset's buffer and returns its quadwords, kRefused after reporting a strip that is
// too long, or -1 when the slot table can't be built. Nothing is written before both checks have
// passed.
int32_t OutputUncompressed(KXWriter* chain, const KXC_OBJECT* /*object*/, const KXCMeshsetPSP& m) {
    const KXC_MESH* l = m.list;
    const int32_t q = UncompressedQuadwords(l);
    const KXC_ARRAY<KXC_STRIP>& strips = m.group->strips;
    // The whole strip goes in one UNPACK; a longer one would spill into the command.
    for (int32_t s = 0; s < strips.count; ++s) {
        // The extra 2 are the VERTICES quadword and the GIF tag, which travel in the same UNPACK.
        // At 6 quadwords per vertex, 42 vertices come to 254, close to the end of an 8-bit count.
        // The 64-bit product can't overflow.
        const int64_t num = int64_t(kxcStripLength(strips.items[s])) * q + 2;
        if (num > kMaxUnpack) {
            kxcError(100, "Not supported strip length. [%s%s : UNPACK %lld > %d]", "vertexbuffer_", m.name.c_str(),
                     static_cast<long long>(num), kMaxUnpack);
            return kRefused;
        }
    }
    Slots slots;
    if (!slots.Build(l)) return -1;

    BufferHead(chain, m.name);
    int32_t dmaQwc = 0;
    bool warned = false;
    for (int32_t s = 0; s < strips.count; ++s) {
        const KXC_STRIP& strip = strips.items[s];
        const int32_t n = kxcStripLength(strip);
        // Neighbouring strips go to different VU addresses.
        const uint32_t address = s % 2 == 0 ? kAddressEven : kAddressOdd;
        kxwPrintText(chain, "%s%s( %d, 0x%04X, %d ),\n", {T1, "PRIMSTARTN", n, address, q});
        // The two zero words are VIF no-ops. They push the UNPACK code to the end of its quadword,
        // so the data behind it starts on a quadword boundary.
        kxwPrintBinary(chain, "iiii", {kStcycl44, 0, 0, kUnpackV4_32 | uint32_t(n * q + 2) << 16 | address});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {T2, "VERTICES", n});
        // Fills up the VERTICES quadword, whose first word came with the line above.
        kxwPrintBinary(chain, "iii", {0, 0, 208 * n});
        // Loop count with the end-of-packet bit 0x8000 set.
        const uint32_t tag = uint32_t(n) | 0x8000u;
        kxwPrint(chain, "!g!giiii", "%s%s( 0x%08X, 0x%08X, 0x%08X, 0x%08X ),\n",
                 {T2, "GIFTAG", tag, kGifTag1, kGifTag2, 0});
        // Only a warning, given once per meshset; the strip is written regardless.
        if (!warned && WeightMax(l) >= 3 && UvSets(l) == 2 && n > kMultiUvStripLimit) {
            kxcWarning("Not supported (MultiUV) & (weight number : 3,4) & (Strip length : 21over.) at %s%s",
                       "vertexbuffer_", m.name.c_str());
            warned = true;
        }
        for (int32_t k = 0; k < n; ++k) OutputVertex(chain, l, VertexAt(l, strip.indices[k]), slots);
        kxwPrint(chain, "!g!g", "%s%s,\n", {T1, "PRIMEND"});
        // Three zeros fill the quadword, so the next strip starts aligned without padding.
        kxwPrintBinary(chain, "iiii", {kMscnt, 0, 0, 0});
        // The 4 are the command quadword, VERTICES, the GIF tag and PRIMEND. Ten vertices of 3
        // quadwords give 34.
        dmaQwc += 4 + n * q;
    }
    kxcOutputArrayEnd(chain);
    return dmaQwc;
}

}  // namespace ps2vtx
