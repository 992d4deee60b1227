// The separate-member PlayStation 2 packets: per strip one UNPACK per
// member, written with a skipping cycle so the members interleave in VU
// memory three quadwords per vertex. The reduced form sends normals and
// texture coordinates as 4.12 fixed point.
#include <string>

#include "fixed16/kxc_fixed16.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_vertex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace ps2vtx {

namespace {

// 4.12 fixed point: the largest value below 8 and the smallest.
constexpr double kUvMax = 7.999755859375, kUvMin = -8.0;

// Holds -8 up to 7.999755859375 in steps of 1 / 4096, as a bit pattern ready for hex output.
uint16_t Fixed12(float v) { return uint16_t(kxcFixed16(v, 12)); }
// The signed cast must come before the division: 0x8000 has to read as -8 and not as 8.
double Shown12(uint16_t v) { return int16_t(v) / 4096.0; }

// Writes text only. Each caller adds the matching code word to the binary itself, and the two have
// to agree.
void Header(KXWriter* chain, const char* name, int32_t n, uint32_t address) {
    kxwPrintText(chain, "%s%s( %d, 0x%04X ),\n", {T2, name, n, address});
}

int32_t ColorByte(float channel, float scale) { return int32_t(kxcTruncMaskPSP(double(channel) * scale, 0xFF)); }

// One strip as OutputMembers sees it. The pointers are borrowed from the meshset, n is the strip
// length worked out once, and address is the place in VU memory that the strip's codes build on.
struct Strip {
    const KXC_MESH* l;
    const KXC_STRIP* strip;
    int32_t n;
    uint32_t address;
    // k has to lie below n, as it is not checked here; the index found there is, by VertexAt.
    const KXC_POLYVERTEX& At(int32_t k) const { return VertexAt(l, strip->indices[k]); }
};

// Words of the strip after its VERTICES and GIF tag quadwords, without padding.
int32_t OutputMembers(KXWriter* chain, const Strip& s, bool reduced, int32_t* overflows) {
    const KXC_MESH* l = s.l;
    const int32_t n = s.n;
    // The count sits above the 16 address bits. It must fit in 8 bits or it would change the
    // command, which is why OutputSeparate tests the lengths first.
    const uint32_t numAddress = uint32_t(n) << 16 | s.address;
    // The first 2 stands for the cycle and UNPACK words that OutputSeparate wrote ahead of the
    // VERTICES quadword, the second for the two words written below.
    int32_t words = 2 + 2 + 3 * n;
    Header(chain, "S_HED_POS_R", n, s.address);
    // Positions start two quadwords past the strip's address, behind VERTICES and the GIF tag. The
    // cycle set here stays in force for the members that follow.
    kxwPrintBinary(chain, "ii", {kStcycl31, 0x78000002u | numAddress});
    for (int32_t k = 0; k < n; ++k) {
        const KXC_FLOAT3 p = kxcArrayAt(l->positions, s.At(k).position);
        kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                 {T2, "POS3_U32", Bits(p.x), Bits(p.y), Bits(p.z)});
        Comment(chain, "%s/* %f, %f, %f */\n", {T1, p.x, p.y, p.z});
    }
    if (HasNormals(l)) {
        Header(chain, reduced ? "S_HED_NRM16" : "S_HED_NRM", n, s.address);
        kxwPrintBinary(chain, "i", {(reduced ? 0x79000003u : 0x78000003u) | numAddress});
        // Reduced normals pack two to three words, with an odd last one taking two: 5 normals need
        // 8 words against 15 as floats.
        words += 1 + (reduced ? 3 * (n / 2) + 2 * (n % 2) : 3 * n);
        for (int32_t k = 0; k < n; ++k) {
            const KXC_FLOAT3 v = kxcArrayAt(l->normals, s.At(k).normal);
            // Full floats go out as their raw bits and skip the fixed-point path.
            if (!reduced) {
                kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                         {T2, "NRM3_U32", Bits(v.x), Bits(v.y), Bits(v.z)});
                Comment(chain, "%s/* %f, %f, %f */\n", {T1, v.x, v.y, v.z});
                continue;
            }
            const uint16_t x = Fixed12(v.x), y = Fixed12(v.y), z = Fixed12(v.z);
            // Two normals fill three words: the even one opens the middle word, the odd one closes it.
            if (k % 2 == 0) {
                kxwPrint(chain, "!g!gsss", "%s%s( 0x%04X, 0x%04X, 0x%04X )", {T2, "NRM3_S16O", x, y, z});
                // The last normal of an odd strip has no partner to bring the comma.
                kxwPrintText(chain, k == n - 1 ? "," : " ");
            } else {
                kxwPrint(chain, "!g!gsss", "%s%s( 0x%04X, 0x%04X, 0x%04X ),", {T2, "NRM3_S16E", x, y, z});
            }
            Comment(chain, "%s/* %f, %f, %f */\n", {T3, Shown12(x), Shown12(y), Shown12(z)});
        }
    }
    if (HasColors(l)) {
        Header(chain, "S_HED_COL_R", n, s.address);
        kxwPrintBinary(chain, "i", {0x7E004003u | numAddress});
        words += 1 + n;
        // One scale per strip, as the GIF tag's texture flag is one per strip.
        const float scale = n > 0 && s.At(n - 1).uvCount > 0 ? 128.0f : 255.0f;
        for (int32_t k = 0; k < n; ++k) {
            const KXC_COLOR c = kxcArrayAt(l->diffuse, s.At(k).diffuse);
            kxwPrint(chain, "!g!gcccc", "%s%s( %d, %d, %d, %d ),\n",
                     {T2, "COL_P32", ColorByte(c.r, scale), ColorByte(c.g, scale), ColorByte(c.b, scale),
                      ColorByte(c.a, 128.0f)});
        }
    }
    // There is at least one set. A mesh without texture coordinates sends zeros, which UvOf
    // supplies.
    const int32_t sets = UvSets(l) == 2 ? 2 : 1;
    const char* header =
        reduced ? (sets == 2 ? "S_HED_STST16_R" : "S_HED_ST16_R") : (sets == 2 ? "S_HED_STST_R" : "S_HED_ST_R");
    const uint32_t code = reduced ? (sets == 2 ? 0x7D000004u : 0x75000004u) : (sets == 2 ? 0x7C000004u : 0x74000004u);
    Header(chain, header, n, s.address);
    kxwPrintBinary(chain, "i", {code | numAddress});
    // A pair takes one word as 16-bit values and two as floats: 10 vertices with two reduced sets
    // add 1 + 20 = 21 words.
    words += 1 + n * sets * (reduced ? 1 : 2);
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t set = 0; set < sets; ++set) {
            const KXC_FLOAT2 uv = UvOf(l, s.At(k), set);
            // Floats have no range limit here, so the overflow count stays untouched in the full
            // form.
            if (!reduced) {
                kxwPrint(chain, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {T2, "ST2_U32", Bits(uv.u), Bits(uv.v)});
                Comment(chain, "%s/* %f, %f */\n", {T4, uv.u, uv.v});
                continue;
            }
            const uint16_t u = Fixed12(uv.u), v = Fixed12(uv.v);
            kxwPrint(chain, "!g!gss", "%s%s( 0x%04X, 0x%04X ),", {T2, "ST2_S16", u, v});
            int32_t over = 0;
            // Adds up components over all strips of the meshset through the caller's counter.
            for (float c : {uv.u, uv.v})
                if (c > kUvMax || c < kUvMin) ++over;
            *overflows += over;
            if (over)
                Comment(chain, "%s%s/* %f, %f (overflow: org %f, %f) */\n",
                        {T4, T2, Shown12(u), Shown12(v), uv.u, uv.v});
            else Comment(chain, "%s%s/* %f, %f */\n", {T4, T2, Shown12(u), Shown12(v)});
        }
    }
    return words;
}

// Shared body of the two separate layouts. It tests every strip before writing, then puts out each
// strip's head, members and end. Returns the buffer's quadwords, or kRefused once the error has
// been reported.
int32_t OutputSeparate(KXWriter* chain, const KXCMeshsetPSP& m, bool reduced) {
    const KXC_ARRAY<KXC_STRIP>& strips = m.group->strips;
    // Each member's UNPACK counts the strip's vertices in 8 bits.
    for (int32_t i = 0; i < strips.count; ++i) {
        const int32_t n = kxcStripLength(strips.items[i]);
        if (n > kMaxUnpack) {
            kxcError(100, "Not supported strip length. [%s%s : UNPACK %d > %d]", "vertexbuffer_", m.name.c_str(), n,
                     kMaxUnpack);
            return kRefused;
        }
    }
    BufferHead(chain, m.name);
    int32_t dmaQwc = 0, overflows = 0;
    for (int32_t i = 0; i < strips.count; ++i) {
        // Strips alternate between two VU addresses, so neighbours never load to the same place.
        const Strip s{m.list, &strips.items[i], kxcStripLength(strips.items[i]),
                      i % 2 == 0 ? kAddressEven : kAddressOdd};
        kxwPrintText(chain, "%s%s( 0x%04X ),\n", {T1, "PRIMSTARTS_R", s.address});
        // The count of 2 in this code covers exactly the VERTICES quadword and the GIF tag.
        kxwPrintBinary(chain, "ii", {kStcycl44, 0x6C020000u | s.address});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {T2, "VERTICES", s.n});
        // Completes the VERTICES quadword in the binary; the text macro is given only the vertex
        // count.
        kxwPrintBinary(chain, "iii", {0, 0, 208 * s.n});
        // The low 15 bits of the tag hold the loop count and 0x8000 is the end-of-packet flag.
        kxwPrint(chain, "!g!giiii", "%s%s( 0x%08X, 0x%08X, 0x%08X, 0x%08X ),\n",
                 {T2, "GIFTAG", uint32_t(s.n) | 0x8000u, kGifTag1, kGifTag2, 0});
        int32_t words = OutputMembers(chain, s, reduced, &overflows);
        const bool last = i == strips.count - 1;
        // The cycle is still the skipping one here. A following strip resets it with its own first
        // word, but after the last strip nothing would, so the reset is written here and costs one
        // word more.
        if (last) {
            kxwPrint(chain, "!g!g", "%s%s,", {T1, "PRIMENDS"});
            kxwPrintBinary(chain, "ii", {kMscnt, kStcycl44});
        } else {
            kxwPrint(chain, "!g!g", "%s%s,", {T1, "PRIMENDS_R"});
            kxwPrintBinary(chain, "i", {kMscnt});
        }
        words += last ? 2 : 1;
        // Each strip is padded by itself, unlike QMPLUS. Ten vertices with only positions and one
        // float set make 4 + 30 + 21 + 1 = 56 words, no padding, and 2 + 14 = 16 quadwords with
        // VERTICES and the tag.
        const int32_t pad = (4 - words % 4) % 4;
        for (int32_t p = 0; p < pad; ++p) kxwPrintText(chain, " %s,", {"PAD"});
        kxwPrintText(chain, "\n");
        kxwPrintBinary(chain, "A16");
        dmaQwc += 2 + (words + pad) / 4;
    }
    kxcOutputArrayEnd(chain);
    if (reduced && overflows)
        kxcWarning("UV Overflow !(7.999755859375f > UV > -8.0f) at %s%s (%dtimes)", "vertexbuffer_", m.name.c_str(),
                   overflows);
    return dmaQwc;
}

}  // namespace

// The object isn't needed, because positions are floats in both separate layouts and its position
// format has no say.
int32_t OutputSmall(KXWriter* chain, const KXC_OBJECT* /*object*/, const KXCMeshsetPSP& m) {
    return OutputSeparate(chain, m, false);
}

int32_t OutputReduced(KXWriter* chain, const KXC_OBJECT* /*object*/, const KXCMeshsetPSP& m) {
    return OutputSeparate(chain, m, true);
}

}  // namespace ps2vtx
