// PSP vertex buffers: the packed vertex layout, the quantisation of its
// elements, the strip and index buffer writers and the strip length lists.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kxwriter.h"
#include "psp/kxc_out_psp.h"
#include "psp/kxc_out_psp_vertex_internal.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Per format: the size of one component, which is also the element's alignment.
constexpr int32_t kWeightComponent[] = {4, 1, 2};
// Read by format number for both size and alignment: a pair in format 3 takes 2 × 2 = 4 bytes and
// starts on an even offset. A new format needs its entry here, or Format turns it into 0.
constexpr int32_t kUvComponent[] = {4, 1, 1, 2, 2};
constexpr int32_t kNormalComponent[] = {4, 1, 2};
constexpr int32_t kPositionComponent[] = {4, 2, 2};

// An option value outside its enumeration reads as the first (FLOAT) entry.
template <size_t N>
int32_t Format(int32_t value, const int32_t (&)[N]) {
    // N comes from the table itself, so the accepted range follows its length. With the five
    // texture coordinate entries, 4 stays 4 while 5 and -1 become 0.
    return value >= 0 && value < int32_t(N) ? value : 0;
}

// Copies the bit pattern without converting the value, so 1.0f prints as 0x3f800000 and the text
// form loses no precision.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Padding rows of 1 to 3 zero bytes.
void OutputPadding(KXWriter* chain, int32_t bytes) {
    static const char* const kRow[] = {nullptr, "PAD_8", "PAD_16", "PAD_24"};
    static const char* const kCodes[] = {nullptr, "!g!gc", "!g!gcc", "!g!gccc"};
    // Component sizes are 1, 2 or 4, so a gap is never wider than 3 bytes. Returning at 0 also
    // keeps the null entries of both tables from being used.
    if (bytes <= 0 || bytes > 3) return;
    kxwPrint(chain, kCodes[bytes], "%s%s,\n", {"\t\t", kRow[bytes], 0, 0, 0});
}

// Stands in for a strip index outside the list: every member reads as zero.
constexpr KXC_POLYVERTEX kNoVertex{-1, -1, -1, -1, -1, -1, 0, {-1, -1, -1, -1}, 0, 0};

// Writes one buffer's vertices; counts texture coordinates outside 0..2.
class VertexRows {
public:
    // The layout is worked out once here and holds for every vertex. The object, list and writer
    // are only pointed to and must outlive this helper.
    VertexRows(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list, const KXRConvertOptions* o)
        : chain_(chain), object_(object), list_(list), layout_(kxcVertexLayoutPSP(list, o)),
          comment_(o->floatValueComment != 0),
          threeAxis_(object->posFormat == KXC_PSP_POS_SINT16_SCALED && object->use3AxisScale != 0) {}

    // With two texture coordinate sets the whole buffer is written twice, one copy per set. Any
    // other set count gives a single copy that uses set 0.
    int32_t Copies() const { return list_->uvSetCount == 2 ? 2 : 1; }
    void SetCopy(int32_t copy) { uvSet_ = copy; }

    // The call order has to follow KXCElementPSP, because the layout's padding was computed for
    // that order. An absent element has zero padding, so its padding call writes nothing. Between
    // the two copies only the texture coordinates differ.
    void Vertex(int32_t index) {
        const KXC_POLYVERTEX& v =
            index >= 0 && index < list_->polygonVertices.count ? list_->polygonVertices.items[index] : kNoVertex;
        if (layout_.present[KXC_PSP_WEIGHTS]) Weights(v);
        OutputPadding(chain_, layout_.padding[KXC_PSP_WEIGHTS]);
        if (layout_.present[KXC_PSP_UVS]) Uv(v);
        OutputPadding(chain_, layout_.padding[KXC_PSP_UVS]);
        if (layout_.present[KXC_PSP_COLOR]) Color(kxcArrayAt(list_->diffuse, v.diffuse));
        OutputPadding(chain_, layout_.padding[KXC_PSP_COLOR]);
        if (layout_.present[KXC_PSP_NORMAL]) Normal(kxcArrayAt(list_->normals, v.normal));
        OutputPadding(chain_, layout_.padding[KXC_PSP_NORMAL]);
        Position(kxcArrayAt(list_->positions, v.position));
        OutputPadding(chain_, layout_.padding[KXC_PSP_POSITION]);
    }

    // Call this after the last copy. The total counts components, not vertices: a vertex with both
    // u and v out of range adds 2, and one used by several strips is counted at each use.
    void ReportBadUvs() const {
        if (badUvs_ == 0) return;
        const int32_t node = list_->nodeIndex;
        const char* name = node >= 0 && node < object_->nodes.count ? object_->nodes.items[node].name.c_str()
                                                                     : list_->name.c_str();
        kxcWarning("Bad UV data.(0.0f - 2.0f) node name %s. total:%d", name, badUvs_);
    }

private:
    void EndRow() { kxwPrintText(chain_, "\n"); }

    // Writes one weight for each palette entry, in nodeTable order, however few influences the
    // vertex has, because the stride allows for the full palette. With nodes 4 and 9 in the table,
    // a vertex that stores 0.75 for node 9 and 0.25 for node 4 is written as 0.25, 0.75.
    void Weights(const KXC_POLYVERTEX& v) {
        struct Slot {
            int32_t node;
            float weight;
        } slots[KXC_PSP_MAX_PALETTE];
        // The layout has weights only for palettes of at most KXC_PSP_MAX_PALETTE, so the minimum
        // changes nothing for those. It ties the loops to the size of slots.
        const int32_t n = std::min(layout_.palette, KXC_PSP_MAX_PALETTE);
        for (int32_t k = 0; k < n; ++k) slots[k] = {list_->nodeTable.items[k], 0.0f};
        // The range is cut to the weight array in 64 bits, so start plus count cannot overflow.
        // For kNoVertex, start -1 and count 0 become an empty range and all its weights stay 0.
        const int64_t first = std::max(v.weightStart, 0);
        const int64_t last = std::min<int64_t>(first + std::max(v.weightCount, 0), list_->weights.count);
        // A node that is not in the palette is dropped. If a node occurs twice, the later weight
        // replaces the earlier one instead of adding to it.
        for (int64_t e = first; e < last; ++e)
            for (int32_t k = 0; k < n; ++k)
                if (slots[k].node == list_->weights.items[e].node) slots[k].weight = list_->weights.items[e].weight;
        for (int32_t k = 0; k < n; ++k) {
            const float w = slots[k].weight;
            // Full weight is 127 or 32767, not a power of two: 0.5 gives 0.5 × 127 + 0.5 = 64, or
            // 0x40, and 1.0 gives 127.5, cut to 0x7f.
            switch (layout_.weightFormat) {
                case KXC_PSP_WEIGHT_UINT8_7:
                    kxwPrint(chain_, "!g!gc!g!g", "%s%s( 0x%02x ),%s%s",
                             {"\t\t", "WEIGHT_U8_7", kxcTruncMaskPSP(double(w) * 127 + 0.5, 0xFF), "\t\t\t", "\t\t\t"});
                    break;
                case KXC_PSP_WEIGHT_UINT16_15:
                    kxwPrint(chain_, "!g!gs!g", "%s%s( 0x%04x ),%s",
                             {"\t\t", "WEIGHT_U16_15", kxcTruncMaskPSP(double(w) * 32767 + 0.5, 0xFFFF), "\t\t\t\t"});
                    break;
                default:
                    kxwPrint(chain_, "!g!gi", "%s%s( 0x%08x ),", {"\t\t", "WEIGHT_F32", FloatBits(w)});
                    break;
            }
            // The comment shows the weight before quantisation, and its text also ends the row, so
            // exactly one of the two branches supplies the line break.
            if (comment_) kxcPrintText(chain_, "%s/* index%d:%f */\n", {"\t", slots[k].node, w});
            else EndRow();
        }
    }

    // trunc((c - offset) × unit ± 0.5) / scale), the 0.5 taking the sign of c - offset.
    static uint32_t UvComponent(float c, float offset, float scale, double unit, uint32_t mask) {
        // The half is added before the division, so the scale divides it too. With c = 3, offset
        // 1, scale 2 and unit 128, d is 2 and (256 + 0.5) / 2 = 128.25 is cut to 128, or 0x80.
        const double d = double(c) - offset;
        return kxcTruncMaskPSP((d * unit + kxcHalfAwayPSP(d)) / scale, mask);
    }

    void Uv(const KXC_POLYVERTEX& v) {
        // A vertex short of the list's sets still fills its place in the stride.
        const KXC_FLOAT2 uv = uvSet_ < v.uvCount ? kxcArrayAt(list_->uvs, v.uv[uvSet_]) : KXC_FLOAT2{0, 0};
        const int32_t f = layout_.uvFormat;
        // Only the scaled formats use the object's offset and scale. For the others 0 and 1 reduce
        // UvComponent to plain rounding.
        const bool scaled = f == KXC_PSP_UV_UINT8_SCALED || f == KXC_PSP_UV_UINT16_SCALED;
        const KXC_FLOAT2 offset = scaled ? object_->uvOffset : KXC_FLOAT2{0, 0};
        const KXC_FLOAT2 scale = scaled ? object_->uvScale : KXC_FLOAT2{1, 1};
        // The plain fixed-point formats can hold only 0 up to, but not including, 2: at unit 128,
        // 2.0 becomes 256, which the 0xFF mask turns into 0. Such a value is still written and is
        // only counted here.
        if (f == KXC_PSP_UV_UINT8_7 || f == KXC_PSP_UV_UINT16_15) {
            for (float c : {uv.u, uv.v})
                if (c >= 2.0f || c < 0.0f) ++badUvs_;
        }
        // Plain and scaled formats share a macro and a unit, and differ only in the offset and
        // scale chosen above.
        if (f == KXC_PSP_UV_UINT8_7 || f == KXC_PSP_UV_UINT8_SCALED) {
            kxwPrint(chain_, "!g!gcc", "%s%s( 0x%02x, 0x%02x ),%s%s",
                     {"\t\t", "ST0_U8_7", UvComponent(uv.u, offset.u, scale.u, 128, 0xFF),
                      UvComponent(uv.v, offset.v, scale.v, 128, 0xFF), "\t\t\t", "\t\t\t"});
        } else if (f == KXC_PSP_UV_UINT16_15 || f == KXC_PSP_UV_UINT16_SCALED) {
            kxwPrint(chain_, "!g!gss", "%s%s( 0x%04x, 0x%04x ),%s%s",
                     {"\t\t", "ST0_U16_15", UvComponent(uv.u, offset.u, scale.u, 32768, 0xFFFF),
                      UvComponent(uv.v, offset.v, scale.v, 32768, 0xFFFF), "\t", "\t\t\t"});
        } else {
            kxwPrint(chain_, "!g!gii", "%s%s( 0x%08x, 0x%08x ),", {"\t\t", "ST0_F32", FloatBits(uv.u), FloatBits(uv.v)});
        }
        if (comment_) kxcPrintText(chain_, "%s/* %f, %f */\n", {"\t", uv.u, uv.v});
        else EndRow();
    }

    // trunc(c × maximum + 0.5), and the maximum for anything outside 0..maximum.
    static uint32_t Channel(float c, int32_t maximum) {
        // For a maximum of 31, 0.5 gives 16 and 1.0 gives 31.5, cut to 31. A value just below
        // zero, such as -0.01, still truncates to 0, while NaN fails the comparison and gives the
        // maximum.
        const double q = std::trunc(double(c) * maximum + 0.5);
        return q >= 0 && q <= maximum ? uint32_t(q) : uint32_t(maximum);
    }

    void Color(const KXC_COLOR& c) {
        // Indexed by the colour format, so the order must match the KXC_PSP_COL constants. The
        // layout has already replaced any option outside 0..3 with 0.
        static const char* const kMacro[] = {"COL_5650", "COL_5551", "COL_4444", "COL_8888"};
        kxwPrintText(chain_, "%s%s( ", {"\t\t", kMacro[layout_.colorFormat]});
        uint32_t r, g, b, a;
        switch (layout_.colorFormat) {
            case KXC_PSP_COL_RGB565:
                r = Channel(c.r, 31), g = Channel(c.g, 63), b = Channel(c.b, 31), a = 0;
                // Red takes the lowest bits. Full red and blue without green pack to 31 | 31 << 11
                // = 0xF81F. The text form lists the channels separately instead, so the packed
                // word goes to the binary output alone.
                kxwPrintBinary(chain_, "s", {r | g << 5 | b << 11});
                break;
            case KXC_PSP_COL_RGBA5551:
                // Alpha has one bit and is truncated, not rounded: 1.0 gives 1 and 0.99 gives 0.
                r = Channel(c.r, 31), g = Channel(c.g, 31), b = Channel(c.b, 31), a = kxcTruncMaskPSP(c.a, 1);
                kxwPrintBinary(chain_, "s", {r | g << 5 | b << 10 | a << 15});
                break;
            case KXC_PSP_COL_RGBA4444:
                r = Channel(c.r, 15), g = Channel(c.g, 15), b = Channel(c.b, 15), a = Channel(c.a, 15);
                kxwPrintBinary(chain_, "s", {r | g << 4 | b << 8 | a << 12});
                break;
            default:
                // These channels are truncated without the added half, so 0.5 gives 127, and they
                // are masked instead of passing through the limit in Channel.
                r = kxcTruncMaskPSP(double(c.r) * 255, 0xFF), g = kxcTruncMaskPSP(double(c.g) * 255, 0xFF);
                b = kxcTruncMaskPSP(double(c.b) * 255, 0xFF), a = kxcTruncMaskPSP(double(c.a) * 255, 0xFF);
                break;
        }
        // RGBA8888 is four bytes, each written with its own text.
        const bool bytes = layout_.colorFormat == KXC_PSP_COL_RGBA8888;
        // The 16-bit formats already wrote their packed word in the switch, so here they send text
        // only. Sending the channels as data as well would lengthen the vertex beyond its stride.
        const auto piece = [&](const char* text, uint32_t value) {
            if (bytes) kxwPrint(chain_, "c", text, {value});
            else kxwPrintText(chain_, text, {value});
        };
        piece("%d, ", r);
        piece("%d, ", g);
        piece("%d, ", b);
        piece("%d ", a);
        kxwPrintText(chain_, "),");
        if (comment_) kxcPrintText(chain_, "%s%s/* %f, %f, %f, %f */\n", {"\t\t\t", "\t\t\t", c.r, c.g, c.b, c.a});
        else EndRow();
    }

    // With three-axis scaling the normal is divided by the same per-axis scale as the position, so
    // a matrix that multiplies each axis by that scale restores its direction. The float format
    // keeps the resulting length, while the integer formats stretch it again to use their full
    // range.
    void Normal(const KXC_FLOAT3& n) {
        const KXC_FLOAT3 s = object_->posScale3;
        if (layout_.normalFormat == KXC_PSP_NRM_FLOAT) {
            const KXC_FLOAT3 w = threeAxis_ ? KXC_FLOAT3{n.x / s.x, n.y / s.y, n.z / s.z} : n;
            kxwPrint(chain_, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                     {"\t\t", "NRM_F32", FloatBits(w.x), FloatBits(w.y), FloatBits(w.z)});
        } else {
            const bool wide = layout_.normalFormat == KXC_PSP_NRM_SINT16_15;
            const double unit = wide ? 32767 : 127;
            double q[3] = {double(n.x) * unit + kxcHalfAwayPSP(n.x), double(n.y) * unit + kxcHalfAwayPSP(n.y),
                           double(n.z) * unit + kxcHalfAwayPSP(n.z)};
            // A zero normal has no direction to stretch back to full length.
            if (n.x == 0 && n.y == 0 && n.z == 0) {
                // kxcHalfAwayPSP returns +0.5 for zero, so without this case the stretch below
                // would, with equal scales, blow three halves up to full length on every axis.
                q[0] = q[1] = q[2] = 0;
            } else if (threeAxis_) {
                // Trace for (0.6, 0.8, 0), scales (2, 1, 1) and unit 127: rounding offsets give
                // 76.7, 102.1, 0.5, and division gives 38.35, 102.1, 0.5. Stretching the largest
                // to 127 gives about 47.7, 127, 0.6, stored as 47, 127, 0.
                q[0] /= s.x, q[1] /= s.y, q[2] /= s.z;
                const double m = std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])});
                // A zero axis scale makes a component infinite, and that normal is written as
                // zeros instead of passing infinities or NaN on.
                if (m > 0 && std::isfinite(m))
                    for (double& c : q) c = c * unit / m;
                else q[0] = q[1] = q[2] = 0;
            }
            const uint32_t mask = wide ? 0xFFFF : 0xFF;
            // Masking keeps the low bits of the two's complement value, so -127 is stored as 0x81
            // in the 8-bit format.
            const uint32_t x = kxcTruncMaskPSP(q[0], mask), y = kxcTruncMaskPSP(q[1], mask),
                           z = kxcTruncMaskPSP(q[2], mask);
            if (wide)
                kxwPrint(chain_, "!g!gsss", "%s%s( 0x%04x, 0x%04x, 0x%04x ),%s%s",
                         {"\t\t", "NRM_S16_15", x, y, z, "\t", "\t\t\t"});
            else
                kxwPrint(chain_, "!g!gccc", "%s%s( 0x%02X, 0x%02X, 0x%02X ),%s%s",
                         {"\t\t", "NRM_S8_7", x, y, z, "\t", "\t\t\t"});
        }
        if (comment_) kxcPrintText(chain_, "%s/* %f, %f, %f */\n", {"\t", n.x, n.y, n.z});
        else EndRow();
    }

    void Position(const KXC_FLOAT3& p) {
        if (layout_.positionFormat == KXC_PSP_POS_FLOAT) {
            kxwPrint(chain_, "!g!giii", "%s%s( 0x%08x, 0x%08x, 0x%08x ),",
                     {"\t\t", "POS_F32", FloatBits(p.x), FloatBits(p.y), FloatBits(p.z)});
        } else {
            // A scale of 1 leaves the plain 16-bit format undivided. The scaled format uses one
            // factor per axis or the same factor for all three, and float positions are written
            // without any scale.
            KXC_FLOAT3 s{1, 1, 1};
            if (layout_.positionFormat == KXC_PSP_POS_SINT16_SCALED)
                s = object_->use3AxisScale ? object_->posScale3
                                           : KXC_FLOAT3{object_->posScale, object_->posScale, object_->posScale};
            // With c = -3 and scale 4, (-98301 - 0.5) / 4 = -24575.375, which is cut to -24575 and
            // stored as 0xA001.
            const auto q = [](float c, float scale) {
                return kxcTruncMaskPSP((double(c) * 32767 + kxcHalfAwayPSP(c)) / scale, 0xFFFF);
            };
            kxwPrint(chain_, "!g!gsss", "%s%s( 0x%04x, 0x%04x, 0x%04x ),%s",
                     {"\t\t", "POS_S16_15", q(p.x, s.x), q(p.y, s.y), q(p.z, s.z), "\t"});
        }
        if (comment_) kxcPrintText(chain_, "%s/* %f, %f, %f */\n", {"\t", p.x, p.y, p.z});
        else EndRow();
    }

    KXWriter* chain_;
    const KXC_OBJECT* object_;
    const KXC_MESH* list_;
    KXCVertexLayoutPSP layout_;
    bool comment_;
    bool threeAxis_;
    int32_t uvSet_ = 0;
    // Runs on across both copies, as SetCopy does not reset it.
    int32_t badUvs_ = 0;
};

// The binary output gets its alignment from a request of its own, the text from ALIGN16 in the
// declaration. The brace stays open until the caller's kxcOutputArrayEnd.
void OutputBufferHead(KXWriter* chain, const std::string& name) {
    kxwPrintBinary(chain, "A16");
    kxwPrint(chain, "!gT2!g", "%s %s%s[] %s =\n", {"Uint8", "kxvtxbuff_", name, "ALIGN16"});
    kxwPrintText(chain, "{\n");
}

}  // namespace

// ---- layout ---------------------------------------------------------------------

bool kxcSkinnedPSP(const KXC_MESH* l) { return l->weightsPerVertex > 0 && l->nodeTable.count > 0; }

// Walks the present elements in buffer order and puts any gap behind the element before it. Three
// 1-byte weights, a 2-byte coordinate pair, a 1-byte normal and a float position give: weights
// 0..2 and 1 padding byte, coordinates 4..7, normal 8..10 and 1 padding byte, position 12..23,
// stride 24.
KXCVertexLayoutPSP kxcVertexLayoutPSP(const KXC_MESH* l, const KXRConvertOptions* o) {
    KXCVertexLayoutPSP L{};
    // A palette above the limit counts as no weights here, which also makes the palette size 0.
    L.present[KXC_PSP_WEIGHTS] = kxcSkinnedPSP(l) && l->nodeTable.count <= KXC_PSP_MAX_PALETTE;
    L.present[KXC_PSP_UVS] = l->uvSetCount > 0;
    L.present[KXC_PSP_COLOR] = (l->attributeFlags & 0x8) != 0;
    L.present[KXC_PSP_NORMAL] = (l->attributeFlags & 0x1) != 0;
    L.present[KXC_PSP_POSITION] = true;
    L.palette = L.present[KXC_PSP_WEIGHTS] ? l->nodeTable.count : 0;
    L.weightFormat = Format(o->weightFormat, kWeightComponent);
    L.uvFormat = Format(o->vtxUvFormat, kUvComponent);
    L.colorFormat = o->vtxColFormat >= 0 && o->vtxColFormat <= KXC_PSP_COL_RGBA8888 ? o->vtxColFormat : 0;
    L.normalFormat = Format(o->vtxNrmFormat, kNormalComponent);
    L.positionFormat = Format(o->vtxPosFormat, kPositionComponent);

    // The three 16-bit colour formats are one packed unit, so colour aligns to its whole size and
    // not to a channel.
    const int32_t color = L.colorFormat == KXC_PSP_COL_RGBA8888 ? 4 : 2;
    const int32_t align[5] = {kWeightComponent[L.weightFormat], kUvComponent[L.uvFormat], color,
                              kNormalComponent[L.normalFormat], kPositionComponent[L.positionFormat]};
    const int32_t size[5] = {L.palette * align[0], 2 * align[1], color, 3 * align[3], 3 * align[4]};
    int32_t offset = 0, previous = -1, largest = 1;
    for (int32_t e = 0; e < 5; ++e) {
        if (!L.present[e]) continue;
        if (previous >= 0) {
            // The outer remainder turns a full step into none: at offset 8 with alignment 4, (4 -
            // 0) % 4 is 0. The gap belongs to the previous element because Vertex writes padding
            // after each element.
            L.padding[previous] = (align[e] - offset % align[e]) % align[e];
            offset += L.padding[previous];
        }
        offset += size[e];
        largest = std::max(largest, align[e]);
        previous = e;
    }
    // The next vertex starts where its largest component may be read.
    L.padding[KXC_PSP_POSITION] = (largest - offset % largest) % largest;
    // Has to come after the position's padding is set, so that the byte counts of the five
    // elements add up to the stride.
    for (int32_t e = 0; e < 5; ++e) L.bytes[e] = L.present[e] ? size[e] + L.padding[e] : 0;
    L.stride = offset + L.padding[KXC_PSP_POSITION];
    return L;
}

uint32_t kxcTruncMaskPSP(double value, uint32_t mask) {
    // Written as a negated range so that NaN, which fails every comparison, also returns 0. The
    // limits lie just inside the range of a signed 64-bit integer.
    if (!(value > -9.0e18 && value < 9.0e18)) return 0;
    // The signed step matters: converting a negative double straight to an unsigned type is
    // undefined, while going through int64_t keeps the two's complement bits for the mask.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)) & mask);
}

// ---- writers --------------------------------------------------------------------

void kxcOutputVertexBufferPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m) {
    VertexRows rows(chain, object, m.list, kxcRecordOptions());
    OutputBufferHead(chain, m.name);
    // The copy loop is outermost, so the second set's vertices follow the complete first copy and
    // are not interleaved with it.
    for (int32_t copy = 0; copy < rows.Copies(); ++copy) {
        rows.SetCopy(copy);
        for (int32_t s = 0; s < m.group->strips.count; ++s) {
            const KXC_STRIP& strip = m.group->strips.items[s];
            const int32_t n = kxcStripLength(strip);
            kxwPrintText(chain, "%s// VERTICES( %d )\n", {"\t\t", n});
            for (int32_t k = 0; k < n; ++k) rows.Vertex(strip.indices[k]);
        }
    }
    kxcOutputArrayEnd(chain);
    rows.ReportBadUvs();
}

void kxcOutputVertexBufferIdxPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list,
                                 const std::string& name) {
    VertexRows rows(chain, object, list, kxcRecordOptions());
    OutputBufferHead(chain, name);
    for (int32_t copy = 0; copy < rows.Copies(); ++copy) {
        rows.SetCopy(copy);
        kxwPrintText(chain, "%s// VERTICES( %d )\n", {"\t", list->polygonVertices.count});
        // Strips play no part here. List order is what lets the primitive index lists use strip
        // indices unchanged, and a second copy starts polygonVertices.count vertices further on.
        for (int32_t i = 0; i < list->polygonVertices.count; ++i) rows.Vertex(i);
    }
    kxcOutputArrayEnd(chain);
    rows.ReportBadUvs();
}

// The lengths describe one copy of the buffer from kxcOutputVertexBufferPSP and must keep its
// strip order, since nothing else in that data marks where a strip ends.
void kxcOutputVtxNumListPSP(KXWriter* chain, const KXCMeshsetPSP& m) {
    kxwPrintBinary(chain, "A2");
    kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"Uint16", "kxvtxnumlist_", m.name});
    kxwPrintText(chain, "{\n");
    for (int32_t s = 0; s < m.group->strips.count; ++s) {
        // Breaks before entries 0, 16, 32 and so on, so the first row gets its indent here too.
        if (s % 16 == 0) kxwPrintText(chain, "\n\t");
        kxwPrint(chain, "s", "%d, ", {kxcStripLength(m.group->strips.items[s])});
    }
    kxwPrintText(chain, "\n");
    kxcOutputArrayEnd(chain);
}
