// QMPLUS PlayStation 2 packets: per strip a header quadword and one block
// per member, 16-bit where the member allows, and the skinning data as a
// block of its own behind the vertices.
#include <string>

#include "fixed16/kxc_fixed16.h"
#include "ps2/kxc_out_ps2.h"
#include "ps2/kxc_out_ps2_vertex.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace ps2vtx {

namespace {

// The bounds are what a signed 16-bit number with 12 fraction bits can hold: 32767 / 4096 =
// 7.999755859375 at the top and -32768 / 4096 = -8 at the bottom. They move with kUvBits.
constexpr double kUvMax = 7.999755859375, kUvMin = -8.0;
constexpr int32_t kNormalBits = 12, kUvBits = 12;

// The unsigned cast keeps the bit pattern, so a negative value prints as four hex digits.
uint16_t Fixed(float v, int32_t bits) { return uint16_t(kxcFixed16(v, bits)); }
// Turns the stored pattern back into a number, so the comments show the value after rounding and
// not the source float. 0xF000 with 12 bits is -4096 / 4096 = -1.
double Shown(uint16_t v, int32_t bits) { return std::ldexp(double(int16_t(v)), -bits); }

// The text gets only the vertex count, read back from bits 16 to 23 of the word, while the binary
// gets the whole word. 0x69058004 prints as 5. The codes passed in leave those bits zero, so the
// caller can OR the count in.
void BlockHeader(KXWriter* chain, const char* indent, const char* name, uint32_t word) {
    kxwPrintText(chain, "%s%s( %d ),\n", {indent, name, int32_t(word >> 16 & 0xFF)});
    kxwPrintBinary(chain, "i", {word});
}

// Two triples fill three words: the even one opens the middle word, the odd one closes it.
int32_t OutputTriples(KXWriter* chain, const char* odd, const char* even, const std::vector<KXC_FLOAT3>& values,
                      int32_t bits) {
    const int32_t n = int32_t(values.size());
    for (int32_t k = 0; k < n; ++k) {
        const KXC_FLOAT3& v = values[size_t(k)];
        const uint16_t x = Fixed(v.x, bits), y = Fixed(v.y, bits), z = Fixed(v.z, bits);
        // The macro names count from one, so index 0 takes the odd macro. The even macro carries
        // its own closing comma; the odd one leaves it open until the next line has decided.
        if (k % 2 == 0) {
            kxwPrint(chain, "!g!gsss", "%s%s( 0x%04X, 0x%04X, 0x%04X )", {T2, odd, x, y, z});
            // An odd count leaves the last triple without a partner, so the comma must be written
            // here; otherwise a space joins it to the triple that follows.
            kxwPrintText(chain, k == n - 1 ? "," : " ");
        } else {
            kxwPrint(chain, "!g!gsss", "%s%s( 0x%04X, 0x%04X, 0x%04X ),", {T2, even, x, y, z});
        }
        Comment(chain, "%s/* %f, %f, %f */\n", {T3, Shown(x, bits), Shown(y, bits), Shown(z, bits)});
    }
    // Words taken, with the half-used last word of an odd count included: 5 triples give 3 * 2 + 2
    // = 8. The caller's size count depends on this.
    return 3 * (n / 2) + 2 * (n % 2);
}

// The weight in 4096ths above the slot's VU offset; the text shows it times 128.
uint32_t WeightWord(int32_t slot, float w) {
    // The slot's offset fills the low 8 bits and the weight starts at bit 15. Slot 3 with weight
    // 0.5 gives 12 | 2048 << 15 = 0x0400000C.
    return (uint32_t(slot) * 4 & 0xFF) | kxcTruncMaskPSP(double(w) * 4096, 0x1FFFF) << 15;
}
// Weight 1 gives 4096 * 128 = 0x80000. Shifted up by the 8 bits of the offset that is 0x08000000,
// the same weight field that WeightWord puts in the binary.
uint32_t WeightText(float w) { return kxcTruncMaskPSP(double(w) * 4096, 0xFFFFFFFF) * 128u; }

// Writes entries a and a + 1 as two words, so a is 0 or 2. The text names the plain slot, the
// binary its offset.
void OutputWeightPair(KXWriter* chain, const Weights& w, int32_t a, const char* comment) {
    kxwPrintText(chain, "%s%s( 0x%06x, %2d ), %s( 0x%06x, %2d ),",
                 {T3, "WI_S24U8", WeightText(w.w[a]), w.m[a], "WI_S24U8", WeightText(w.w[a + 1]), w.m[a + 1]});
    kxwPrintBinary(chain, "ii", {WeightWord(w.m[a], w.w[a]), WeightWord(w.m[a + 1], w.w[a + 1])});
    Comment(chain, comment, {T1, w.w[a], w.w[a + 1]});
}

}  // namespace

// Writes one buffer for the meshset and returns its size in quadwords, kRefused after reporting a
// strip that is too long, or -1 when the slot table can't be built. Both failures come before
// BufferHead, so they leave no half-written array. The words counter has to follow each binary
// write by hand, because the descriptor's size comes from it, and BufferQuadwords repeats the same
// sums.
int32_t OutputQmplus(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m) {
    const KXC_MESH* l = m.list;
    Slots slots;
    if (!slots.Build(l)) return -1;
    // Negative means float positions; otherwise it is the number of fraction bits.
    const int32_t posBits = kxcPs2PositionBits(object->posFormat);
    const int32_t sets = UvSets(l), wmax = WeightMax(l);
    const KXC_ARRAY<KXC_STRIP>& strips = m.group->strips;
    // The UNPACK count has 8 bits and the weight block's address 10.
    for (int32_t i = 0; i < strips.count; ++i) {
        const int32_t n = kxcStripLength(strips.items[i]);
        // The weight block starts at 4 * n + 4. That is 1020 for 254 vertices but 1024 for 255,
        // which no longer fits in ten bits and would run into the flag bits of the code.
        if (n > kMaxQmplusStrip) {
            kxcError(100, "Not supported strip length. [%s%s : %d vertices > %d]", "vertexbuffer_", m.name.c_str(), n,
                     kMaxQmplusStrip);
            return kRefused;
        }
    }

    BufferHead(chain, m.name);
    kxwPrint(chain, "!g!g", "%s%s,\n", {T1, "VBSTARTP"});
    kxwPrintBinary(chain, "i", {kStcycl41});
    // Starts at 1 for the cycle word just written.
    int32_t words = 1, overflows = 0;
    for (int32_t i = 0; i < strips.count; ++i) {
        const KXC_STRIP& strip = strips.items[i];
        const int32_t n = kxcStripLength(strip);
        const uint32_t num = uint32_t(n) << 16;
        std::vector<const KXC_POLYVERTEX*> vertices;
        // The pointers stay valid for the whole strip, since VertexAt refers either to the list's
        // own storage or to a constant.
        for (int32_t k = 0; k < n; ++k) vertices.push_back(&VertexAt(l, strip.indices[k]));
        kxwPrintText(chain, "%s%s( %d, %d ),\n", {T1, "PRIMSTARTP", n, 4});
        // One code word and the header quadword it loads, five words in all. The third value of
        // the quadword, 4 * n + 4, is the address just past the vertices and must equal the target
        // of the weight block below.
        kxwPrintBinary(chain, "iiiii", {0x6C018000u, n, 4, 4 * n + 4, 0});
        words += 5;

        std::vector<KXC_FLOAT3> values;
        for (const KXC_POLYVERTEX* v : vertices) values.push_back(kxcArrayAt(l->positions, v->position));
        if (posBits < 0) {
            // The low digits of the block codes (4 position, 5 normal, 6 texture coordinate, 7
            // colour) place each member in its own quadword of a four-quadword vertex.
            BlockHeader(chain, T2, "P_HED_POS", 0x68008004u | num);
            for (const KXC_FLOAT3& p : values) {
                kxwPrint(chain, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                         {T2, "POS3_U32", Bits(p.x), Bits(p.y), Bits(p.z)});
                Comment(chain, "%s/* %f, %f, %f */\n", {T1, p.x, p.y, p.z});
            }
            words += 1 + 3 * n;
        } else {
            BlockHeader(chain, T2, "P_HED_POS16", 0x69008004u | num);
            words += 1 + OutputTriples(chain, "POS3_S16O", "POS3_S16E", values, posBits);
        }
        if (HasNormals(l)) {
            // The vector still holds the positions and would send them again as normals.
            values.clear();
            for (const KXC_POLYVERTEX* v : vertices) values.push_back(kxcArrayAt(l->normals, v->normal));
            BlockHeader(chain, T2, "P_HED_NRM16", 0x69008005u | num);
            words += 1 + OutputTriples(chain, "NRM3_S16O", "NRM3_S16E", values, kNormalBits);
        }
        if (HasColors(l)) {
            BlockHeader(chain, T2, "P_HED_COL", 0x6E00C007u | num);
            for (const KXC_POLYVERTEX* v : vertices) {
                const KXC_COLOR c = kxcArrayAt(l->diffuse, v->diffuse);
                // Colour 1.0 becomes 128, with or without texture coordinates; the other layouts
                // use 255 for the colour channels when there are none.
                const auto q = [](float x) { return int32_t(kxcTruncMaskPSP(double(x) * 128, 0xFF)); };
                kxwPrint(chain, "!g!gcccc", "%s%s( %d, %d, %d, %d ),\n",
                         {T2, "COL_P32", q(c.r), q(c.g), q(c.b), q(c.a)});
            }
            words += 1 + n;
        }
        // A mesh without texture coordinates gets no block here, while the separate layouts write
        // one set of zeros.
        if (sets > 0) {
            BlockHeader(chain, T2, sets == 2 ? "P_HED_STST16" : "P_HED_ST16",
                        (sets == 2 ? 0x6D008006u : 0x65008006u) | num);
            for (const KXC_POLYVERTEX* v : vertices)
                for (int32_t set = 0; set < sets; ++set) {
                    const KXC_FLOAT2 uv = UvOf(l, *v, set);
                    const uint16_t s = Fixed(uv.u, kUvBits), t = Fixed(uv.v, kUvBits);
                    kxwPrint(chain, "!g!gss", "%s%s( 0x%04X, 0x%04X ),", {T2, "ST2_S16", s, t});
                    // Counts components, not vertices: (9, 1) adds one and (9, -9) adds two. The
                    // value is written all the same, and the comment then shows the stored number
                    // next to the source one.
                    int32_t over = 0;
                    for (float c : {uv.u, uv.v})
                        if (c > kUvMax || c < kUvMin) ++over;
                    overflows += over;
                    if (over)
                        Comment(chain, "%s%s/* %f, %f (overflow: org %f, %f) */\n",
                                {T4, T2, Shown(s, kUvBits), Shown(t, kUvBits), uv.u, uv.v});
                    else Comment(chain, "%s%s/* %f, %f */\n", {T4, T2, Shown(s, kUvBits), Shown(t, kUvBits)});
                }
            words += 1 + n * sets;
        }
        if (wmax > 0) {
            kxwPrint(chain, "!g!g", "%s%s,\n", {T2, "WEIGHTSTARTP"});
            // The weight data is packed without gaps, so the cycle changes for this block and has
            // to be set back after it, or the next strip's members would no longer interleave.
            kxwPrintBinary(chain, "i", {kStcycl44});
            const uint32_t target = uint32_t(4 * n + 4);
            // With one weight per vertex only the matrix offset is sent, one byte each, four to a
            // word.
            if (wmax == 1) {
                BlockHeader(chain, T3, "P_HED_1I0W", 0x62008000u | num | target);
                for (int32_t k = 0; k < n; ++k) {
                    if (k % 4 == 0) kxwPrintText(chain, "%s%s( ", {T3, "I_P32"});
                    const int32_t slot = WeightsOf(l, *vertices[size_t(k)], slots).m[0];
                    kxwPrintText(chain, "%s( %2d )", {"MTXIDX", slot});
                    // Slot 27, the last of the 28 matrices allowed per buffer, gives 108, well
                    // inside a byte.
                    kxwPrintBinary(chain, "c", {slot * 4 & 0xFF});
                    kxwPrintText(chain, k % 4 == 3 ? " ),\n" : ", ");
                }
                // Closes the last group in the text. With 5 vertices the fifth opens a second
                // I_P32 and three PAD8 entries complete it, giving (5 + 3) / 4 = 2 words.
                for (int32_t k = n; k % 4 != 0; ++k) {
                    kxwPrintText(chain, "%s", {"PAD8"});
                    kxwPrintText(chain, k % 4 == 3 ? " ),\n" : ", ");
                }
                kxwPrintBinary(chain, "a4");
                // The 3 stands for the two cycle words and the block's code word, here and in the
                // two cases below.
                words += 3 + (n + 3) / 4;
            } else if (wmax == 2) {
                BlockHeader(chain, T3, "P_HED_2I2W", 0x64008000u | num | target);
                for (const KXC_POLYVERTEX* v : vertices)
                    OutputWeightPair(chain, WeightsOf(l, *v, slots), 0, "%s/* %f, %f */\n");
                words += 3 + 2 * n;
            } else {
                // Three weights take the four-pair block with a zero fourth pair.
                BlockHeader(chain, T3, "P_HED_4I4W", 0x6C008000u | num | target);
                for (const KXC_POLYVERTEX* v : vertices) {
                    const Weights w = WeightsOf(l, *v, slots);
                    OutputWeightPair(chain, w, 0, "%s/* (0)%f, (1)%f */\n");
                    OutputWeightPair(chain, w, 2, "%s/* (2)%f, (3)%f */\n");
                }
                words += 3 + 4 * n;
            }
            kxwPrint(chain, "!g!g", "%s%s,\n", {T2, "WEIGHTENDP"});
            kxwPrintBinary(chain, "i", {kStcycl41});
        }
        kxwPrint(chain, "!g!g", "%s%s,\n", {T1, "PRIMENDP"});
        kxwPrintBinary(chain, "i", {kMscnt});
        words += 1;
    }
    kxwPrint(chain, "!g!g", "%s%s,", {T1, "VBENDP"});
    kxwPrintBinary(chain, "i", {kStcycl44});
    words += 1;
    // The strips follow one another unpadded and only the buffer's end is filled up to a quadword.
    // At 50 words the text needs 2 PAD entries to match the binary's alignment.
    const int32_t pad = (4 - words % 4) % 4;
    for (int32_t p = 0; p < pad; ++p) kxwPrintText(chain, " %s,", {"PAD"});
    kxwPrintText(chain, "\n");
    kxwPrintBinary(chain, "A16");
    kxcOutputArrayEnd(chain);
    // One warning per meshset, with the number of components out of range.
    if (overflows)
        kxcWarning("UV Overflow !(7.999755859375f > UV > -8.0f) at %s%s (%dtimes)", "vertexbuffer_", m.name.c_str(),
                   overflows);
    return (words + pad) / 4;
}

}  // namespace ps2vtx
