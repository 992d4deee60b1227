// Board vertex lists of the object chunk: one OpenGL array per vertex
// member, the array descriptors, the matrix palette, the list descriptor and
// the vertex list pointer array.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/kxc_out_board.h"
#include "board/kxc_out_board_internal.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

namespace {

// Turns each mesh of an object into OpenGL vertex array records, choosing byte, short or float
// storage from the convert options. kxcOutputVertexListsGL drives the work: for a mesh with
// vertices it writes one array per member, then a table describing them, then the palette and the
// descriptor, and after the last mesh the pointer array. Members is the shared plan, giving the
// type bits, strides and labels that the table, the descriptor word and the buffer size are built
// from, so its conditions and order have to match the array writers. All arrays run in polygon
// vertex order, which lets one index address the same vertex in each of them. The quantising
// helpers further down have no state and pick the stored numbers.
constexpr int32_t kGlByte = 5120, kGlUnsignedByte = 5121, kGlShort = 5122, kGlFloat = 5126;

// One member array as the descriptor table names it.
struct MemberArray {
    // Bit of this member in the descriptor's type word; the bits of a list's members are or-ed
    // together there.
    uint32_t type;
    const char* typeName;
    // Components per vertex, OpenGL element type and bytes per vertex. The arrays are tightly
    // packed, so the stride is the component count times the element size, as in 4 shorts giving
    // 8.
    int32_t size, dataType, stride;
    std::string label;  // full label of the array
    int32_t uvSet;      // -1 for members other than UV sets
};

// The ps3 flag changes the printed name for unsigned bytes and floats; bytes and shorts keep their
// GL names. A value outside the listed cases is named as float.
const char* DataTypeName(int32_t dataType, bool ps3) {
    switch (dataType) {
        case kGlByte: return "KXD_DATATYPE_GL_BYTE";
        case kGlUnsignedByte: return ps3 ? "KXD_DATATYPE_PS3_UNSIGNED_BYTE" : "KXD_DATATYPE_GL_UNSIGNED_BYTE";
        case kGlShort: return "KXD_DATATYPE_GL_SHORT";
        default: return ps3 ? "KXD_DATATYPE_PS3_FLOAT" : "KXD_DATATYPE_GL_FLOAT";
    }
}

// Needed beside WeightCount, which returns 1 even for a mesh without weights and so cannot tell
// rigid geometry from single-bone skinning.
bool HasWeights(const KXC_MESH* l) { return l->weightsPerVertex >= 1; }
int32_t WeightCount(const KXC_MESH* l) { return std::clamp(l->weightsPerVertex, 1, 4); }

// The vertex's weights in order, at most four.
int32_t VertexWeights(const KXC_MESH* l, const KXC_POLYVERTEX& v, KXC_WEIGHT out[4]) {
    // A negative start is read from 0, and the end is computed in 64 bits so that a large start
    // cannot overflow before it is cut to the weight array. The result may be 0 or less than the
    // mesh's weights per vertex; entries of out past it are left untouched, which is why both
    // callers zero the array first.
    const int32_t first = std::max(v.weightStart, 0);
    const int64_t last = std::min<int64_t>(int64_t(first) + std::clamp(v.weightCount, 0, 4), l->weights.count);
    int32_t n = 0;
    for (int64_t e = first; e < last; ++e) out[n++] = l->weights.items[e];
    return n;
}

// Quantised normal-form line: bytes or shorts, with the optional comments.
void PrintDirection(KXWriter* chain, const KXRConvertOptions* o, const char* macro, KXC_FLOAT3 v) {
    // 0 selects bytes and 1 shorts; other values take the float path, which ends the line itself
    // and adds no comment, since nothing was rounded.
    const int32_t format = o->vtxNrmFormat;
    if (format != 0 && format != 1) {
        kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {"\t", macro, v.x, v.y, v.z});
        return;
    }
    const bool shorts = format == 1;
    const int32_t x = kxcQuantizeNormalGL(v.x, shorts), y = kxcQuantizeNormalGL(v.y, shorts),
                  z = kxcQuantizeNormalGL(v.z, shorts);
    if (shorts) kxwPrint(chain, "!g!gsss", "%s%s( % 6d, % 6d, % 6d ),", {"\t", macro, x, y, z});
    else kxwPrint(chain, "!g!gccc", "%s%s( % 4d, % 4d, % 4d ),", {"\t", macro, x, y, z});
    // The comment shows the value OpenGL reads back, (2x + 1) / (2^bits - 1), written here as (x +
    // 0.5) / f. For bytes 127 gives 1.0, -128 gives -1.0, and a stored 0 gives about 0.0039, not
    // zero.
    const double f = shorts ? 32767.5 : 127.5;
    if (o->floatValueComment) {
        kxcPrintText(chain, " /* ( % #.6fF, % #.6fF, % #.6fF ) */", {(x + 0.5) / f, (y + 0.5) / f, (z + 0.5) / f});
        if (o->debugComment)
            kxcPrintText(chain, " /* original ( % #.6fF, % #.6fF, % #.6fF ) */", {v.x, v.y, v.z});
    }
    kxwPrintText(chain, "\n");
}

void PrintColor(KXWriter* chain, const char* macro, const KXC_COLOR& c, bool alpha) {
    const int32_t r = kxcColorByteGL(c.r), g = kxcColorByteGL(c.g), b = kxcColorByteGL(c.b);
    // The alpha byte is printed just for four-component colours, so this flag has to agree with
    // the component count that Members puts in the descriptor.
    if (alpha) {
        kxwPrint(chain, "!g!gcccc", "%s%s( % 3u, % 3u, % 3u, % 3u ),\n", {"\t", macro, r, g, b, kxcColorByteGL(c.a)});
    } else {
        kxwPrint(chain, "!g!gccc", "%s%s( % 3u, % 3u, % 3u ),\n", {"\t", macro, r, g, b});
    }
}

// Array head with the label alignment of its element type.
void Head(KXWriter* chain, const char* type, const char* prefix, const std::string& name, int32_t align) {
    // The digit ending the code equals the number of arguments that form the label: 2 here for
    // prefix and name, 1 in OutputUvSet, which receives a finished label. The opening brace
    // written below is closed by the caller through kxcOutputArrayEnd.
    const char* code = align == 4 ? "!gT2" : align == 2 ? "!ga2t2" : "!gt2";
    kxwPrint(chain, code, "%s %s%s[] =\n", {type, prefix, name});
    kxwPrintText(chain, "{\n");
}

// In the short format each vertex carries its own scale as fourth component, so dividing by it
// restores the position. With a largest coordinate of 2.5 the scale is 13106, 2.5 is stored as
// 32765, and 32765 / 13106 is 2.5 again. Positions shared by several polygon vertices are written
// once for each of them.
void OutputPositions(KXWriter* chain, const KXRConvertOptions* o, const KXC_MESH* l, const std::string& name) {
    const bool shorts = o->vtxPosFormat == 0;
    Head(chain, shorts ? "Sint16" : "Float", "kxvtxpos_", name, 4);
    bool reported = false;
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const KXC_FLOAT3 p = kxcArrayAt(l->positions, l->polygonVertices.items[i].position);
        if (!shorts) {
            kxcPrint(chain, "!g!gfff", "%s%s( % #.6fF, % #.6fF, % #.6fF ),\n", {"\t", "POS_3F", p.x, p.y, p.z});
            continue;
        }
        const int32_t s = kxcBoardPositionScale(p);
        // A scale of 0 marks a position that shorts cannot hold. It is reported once per list,
        // while the loop goes on and writes zeros for such vertices, keeping the array length
        // equal to the vertex count.
        if (s == 0 && !reported) {
            // All-zero positions would pass unnoticed; the list cannot be stored this way.
            kxcError(100, "Vertex position out of range for SHORT4 in vertex list \"%s\" (coordinates up to 32767).",
                     l->name.c_str());
            reported = true;
        }
        // The test on the scale also keeps NaN away from the integer cast: 0 times an infinite or
        // NaN coordinate is NaN, and converting that is undefined. For a nonzero scale the product
        // stays within 32767, because the scale was rounded down.
        auto q = [&](float c) { return s ? static_cast<int32_t>(kxcRoundHalfAway(double(s) * c)) : 0; };
        const int32_t x = q(p.x), y = q(p.y), z = q(p.z);
        kxwPrint(chain, "!g!gssss", "%s%s( % 6d, % 6d, % 6d, % 6d ),", {"\t", "POS_4S", x, y, z, s});
        if (o->floatValueComment) {
            // Dividing by 1 in place of a zero scale prints plain zeros for a rejected position.
            const double d = s ? s : 1;
            kxcPrintText(chain, " /* ( % #.6fF, % #.6fF, % #.6fF ) */", {x / d, y / d, z / d});
            if (o->debugComment)
                kxcPrintText(chain, " /* original ( % #.6fF, % #.6fF, % #.6fF ) */", {p.x, p.y, p.z});
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputWeights(KXWriter* chain, const KXRConvertOptions* o, const KXC_MESH* l, const std::string& name) {
    // The array holds one weight fewer than the mesh has per vertex, as the last is 1 minus the
    // others. The caller therefore comes here with at least two weights, and the empty first
    // entries of the tables below go unused.
    const int32_t n = WeightCount(l);
    static const char* const kMacro[4] = {"", "WGT_1UB", "WGT_2UB", "WGT_3UB"};
    static const char* const kCodes[4] = {"", "!g!gc", "!g!gcc", "!g!gccc"};
    static const char* const kText[4] = {"", "%s%s( % 3u ),", "%s%s( % 3u, % 3u ),", "%s%s( % 3u, % 3u, % 3u ),"};
    static const char* const kFloats[5] = {"", "", " ( % #.6fF, % #.6fF ) */", " ( % #.6fF, % #.6fF, % #.6fF ) */",
                                           " ( % #.6fF, % #.6fF, % #.6fF, % #.6fF ) */"};
    Head(chain, "Uint8", "kxvtxwgt_", name, 1);
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        KXC_WEIGHT w[4] = {};
        const int32_t own = VertexWeights(l, l->polygonVertices.items[i], w);
        const float in[4] = {w[0].weight, w[1].weight, w[2].weight, w[3].weight};
        int32_t q[4];
        // A vertex without weights is quantised as if it had one, which ends as 255, 0, 0, 0: full
        // weight on the first slot.
        kxcQuantizeWeightsGL(in, std::max(own, 1), q);
        // Three values are passed whatever the count; the code and text chosen by n - 1 decide how
        // many are printed.
        kxwPrint(chain, kCodes[n - 1], kText[n - 1], {"\t", kMacro[n - 1], q[0], q[1], q[2]});
        if (o->floatValueComment) {
            // The commented floats come from the stored bytes, with the implied last weight worked
            // out as a reader would. For two weights and a byte of 128 they are about 0.50196 and
            // 0.49804.
            double v[4] = {};
            double sum = 0;
            for (int32_t k = 0; k < n - 1; ++k) sum += v[k] = q[k] / 255.0;
            v[n - 1] = 1.0 - sum;
            kxwPrintText(chain, " /*");
            kxcPrintText(chain, kFloats[n], {v[0], v[1], v[2], v[3]});
            if (o->debugComment) {
                kxwPrintText(chain, " /* original");
                kxcPrintText(chain, kFloats[n], {in[0], in[1], in[2], in[3]});
            }
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputMatrixIndices(KXWriter* chain, const KXC_MESH* l, const std::string& name) {
    const int32_t n = WeightCount(l);
    static const char* const kMacro[4] = {"MTXIDX_1UB", "MTXIDX_2UB", "MTXIDX_3UB", "MTXIDX_4UB"};
    static const char* const kCodes[4] = {"!g!gc", "!g!gcc", "!g!gccc", "!g!gcccc"};
    static const char* const kText[4] = {"%s%s( % 3u ),\n", "%s%s( % 3u, % 3u ),\n", "%s%s( % 3u, % 3u, % 3u ),\n",
                                         "%s%s( % 3u, % 3u, % 3u, % 3u ),\n"};
    Head(chain, "Uint8", "kxvtxmtxidx_", name, 1);
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        KXC_WEIGHT w[4] = {};
        const int32_t own = VertexWeights(l, l->polygonVertices.items[i], w);
        int32_t slot[4];
        for (int32_t k = 0; k < 4; ++k) {
            // Slots beyond the vertex's own weights repeat its last node, so they still name a
            // matrix the vertex uses, and their weight is 0. A vertex without weights uses node 0.
            const int32_t node = own > 0 ? w[std::min(k, own - 1)].node : 0;
            // Nodes are replaced by their place in the mesh's node table, the order in which the
            // palette is written. With a table of 4, 9, 12 and four slots, a vertex on nodes 9 and
            // 12 gets 1, 2, 2, 2. A node missing from the table, or an empty table, leaves the
            // node number itself.
            slot[k] = node;
            for (int32_t j = 0; j < l->nodeTable.count; ++j) {
                if (l->nodeTable.items[j] == node) {
                    slot[k] = j;
                    break;
                }
            }
            slot[k] &= 0xFF;  // the text shows the byte the binary holds
        }
        kxwPrint(chain, kCodes[n - 1], kText[n - 1], {"\t", kMacro[n - 1], slot[0], slot[1], slot[2], slot[3]});
    }
    kxcOutputArrayEnd(chain);
}

void OutputDirections(KXWriter* chain, const KXRConvertOptions* o, const KXC_MESH* l, const std::string& name,
                      const char* prefix, const char* member, const KXC_ARRAY<KXC_FLOAT3>& values,
                      int32_t KXC_POLYVERTEX::*index) {
    // Normals, tangents and binormals share this writer; the member pointer selects which index of
    // the polygon vertex is followed into values. Element type, macro suffix and alignment are
    // picked from the same format that Members uses for data type and stride, so a new format has
    // to be added in both places and in PrintDirection.
    const int32_t f = o->vtxNrmFormat;
    const char* type = f == 0 ? "Sint8" : f == 1 ? "Sint16" : "Float";
    const std::string macro = std::string(member) + (f == 0 ? "_3B" : f == 1 ? "_3S" : "_3F");
    Head(chain, type, prefix, name, f == 0 ? 1 : f == 1 ? 2 : 4);
    for (int32_t i = 0; i < l->polygonVertices.count; ++i)
        PrintDirection(chain, o, macro.c_str(), kxcArrayAt(values, l->polygonVertices.items[i].*index));
    kxcOutputArrayEnd(chain);
}

void OutputUvSet(KXWriter* chain, const KXRConvertOptions* o, const KXC_MESH* l, const std::string& label,
                 int32_t k, const KXC_ARRAY<KXC_FLOAT2>& uvs) {
    // Zero means float storage, so it has to be tested before any division by the factor.
    const int32_t factor = kxcUvFactorGL(o->vtxUvFormat);
    if (factor) kxwPrint(chain, "!ga2t1", "%s %s[] =\n", {"Sint16", label});
    else kxwPrint(chain, "!gT1", "%s %s[] =\n", {"Float", label});
    kxwPrintText(chain, "{\n");
    for (int32_t i = 0; i < l->polygonVertices.count; ++i) {
        const KXC_POLYVERTEX& v = l->polygonVertices.items[i];
        // Sets share one coordinate array and differ in the index taken from the vertex. A vertex
        // with fewer sets than the mesh gets 0, 0, which keeps this array as long as the others.
        const KXC_FLOAT2 uv = k < v.uvCount ? kxcArrayAt(uvs, v.uv[k]) : KXC_FLOAT2{};
        if (!factor) {
            kxcPrint(chain, "!g!gff", "%s%s( % #.6fF, % #.6fF ),\n", {"\t", "TEX_2F", uv.u, uv.v});
            continue;
        }
        const int32_t s = kxcUvShortGL(uv.u, factor), t = kxcUvShortGL(uv.v, factor);
        kxwPrint(chain, "!g!gss", "%s%s( % 6d, % 6d ),", {"\t", "TEX_2S", s, t});
        if (o->floatValueComment) {
            kxcPrintText(chain, " /* % #.6fF, % #.6fF */", {double(s) / factor, double(t) / factor});
            if (o->debugComment) kxcPrintText(chain, " /* original ( % #.6fF, % #.6fF ) */", {uv.u, uv.v});
        }
        kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

// Indexed by UV set; the clamp to four in kxcUvSetsGL keeps the index in range.
const char* const kTexNames[4] = {"KXD_VTXARRAYTYPE_GL_TEX0", "KXD_VTXARRAYTYPE_GL_TEX1", "KXD_VTXARRAYTYPE_GL_TEX2",
                                  "KXD_VTXARRAYTYPE_GL_TEX3"};

// The member arrays a list has, in array order.
std::vector<MemberArray> Members(const KXC_MESH* l, const KXRConvertOptions* o, const std::string& name) {
    // The order here is the order in which kxcOutputVertexListsGL writes the arrays, and
    // kxcVertexBufferSizeGL adds up sizes in it. A member added under a different condition than
    // its writer would leave the table pointing at a label with no array.
    std::vector<MemberArray> m;
    const bool posShort = o->vtxPosFormat == 0;
    m.push_back({0x1, "KXD_VTXARRAYTYPE_GL_POS", posShort ? 4 : 3, posShort ? kGlShort : kGlFloat, posShort ? 8 : 12,
                 "kxvtxpos_" + name, -1});
    if (HasWeights(l)) {
        const int32_t n = WeightCount(l);
        // With one weight per vertex the weight is implied to be 1, so there is an index array but
        // no weight array.
        if (n > 1)
            m.push_back({0x2, "KXD_VTXARRAYTYPE_GL_WGT", n - 1, kGlUnsignedByte, n - 1, "kxvtxwgt_" + name, -1});
        m.push_back({0x4, "KXD_VTXARRAYTYPE_GL_MTXIDX", n, kGlUnsignedByte, n, "kxvtxmtxidx_" + name, -1});
    }
    const int32_t nf = o->vtxNrmFormat;
    const int32_t nType = nf == 0 ? kGlByte : nf == 1 ? kGlShort : kGlFloat;
    const int32_t nStride = nf == 0 ? 3 : nf == 1 ? 6 : 12;
    // The mesh's attribute bits are numbered differently from the array type bits. Flags of 0x9,
    // for example, ask for normals and diffuse colours, which become types 0x8 and 0x10.
    const uint32_t attr = l->attributeFlags;
    if (attr & 0x1) m.push_back({0x8, "KXD_VTXARRAYTYPE_GL_NRM", 3, nType, nStride, "kxvtxnrm_" + name, -1});
    if (attr & 0x2) m.push_back({0x40, "KXD_VTXARRAYTYPE_GL_TAN", 3, nType, nStride, "kxvtxtan_" + name, -1});
    if (attr & 0x4) m.push_back({0x80, "KXD_VTXARRAYTYPE_GL_BNRM", 3, nType, nStride, "kxvtxbnrm_" + name, -1});
    const int32_t colSize = o->vtxColType == 1 ? 4 : 3;
    if (attr & 0x8)
        m.push_back({0x10, "KXD_VTXARRAYTYPE_GL_COL", colSize, kGlUnsignedByte, colSize, "kxvtxcol_" + name, -1});
    if (attr & 0x10) m.push_back({0x20, "KXD_VTXARRAYTYPE_GL_COL2", 3, kGlUnsignedByte, 3, "kxvtxcol2_" + name, -1});
    const bool uvShort = kxcUvFactorGL(o->vtxUvFormat) != 0;
    // Set k takes bit 0x100 shifted left by k, so set 3 has 0x800, the last texture bit.
    for (int32_t k = 0; k < kxcUvSetsGL(l); ++k)
        m.push_back({0x100u << k, kTexNames[k], 2, uvShort ? kGlShort : kGlFloat, uvShort ? 4 : 8,
                     "kxvtxtex" + std::to_string(k) + "_" + name, k});
    return m;
}

}  // namespace

// ---- values ------------------------------------------------------------------------

double kxcRoundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Rounds halves up and clamps before the cast: 0.5 gives 127.5 and so 128, and 1.5 gives 255. The
// negated comparison also sends NaN to 0.
int32_t kxcColorByteGL(float c) {
    const double v = kxcRoundHalfAway(double(c) * 255.0);
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<int32_t>(v);
}

// Steps per texture unit for the short formats; 0 stands for float storage.
int32_t kxcUvFactorGL(int32_t format) { return format == 0 || format == 1 ? 256 : format == 2 ? 1024 : 0; }

int32_t kxcUvShortGL(float c, int32_t factor) {
    const double v = kxcRoundHalfAway(double(c) * factor);
    // Kept as 16 bits, wrapping like the runtime's shorts; no undefined conversion.
    if (!(std::fabs(v) < 9.0e18)) return 0;
    // With a factor of 1024, a coordinate of 40 becomes 40960 and wraps to -24576, which reads
    // back as -24. Both factors divide 65536, so the shift is a whole number of repeats, here 64.
    // The test above also turns NaN and values too large for 64 bits into 0.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(v) & 0xFFFF));
}

// Four is the number of texture array types; sets beyond it are dropped, and a negative count
// means none.
int32_t kxcUvSetsGL(const KXC_MESH* l) { return std::clamp(l->uvSetCount, 0, 4); }

// Returns the largest whole scale that keeps all three coordinates within a short, or 0 if there
// is none. A result of 0 is reserved for failure: any finite position up to 32767 gets at least 1.
int32_t kxcBoardPositionScale(const KXC_FLOAT3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
    const double m = std::max({std::fabs(double(p.x)), std::fabs(double(p.y)), std::fabs(double(p.z))});
    if (m > 32767.0) return 0;
    // The scale is itself stored as a short, so small positions stop at 32767. This branch also
    // covers the origin, where the division below would be by zero.
    if (m < 1.0) return 32767;
    return static_cast<int32_t>(32767.0 / m);
}

// Produces four bytes that add up to exactly 255. That sum matters because the last weight is not
// stored but taken as the remainder, so a rounding surplus would otherwise land there. Entries
// past count start at 0.
void kxcQuantizeWeightsGL(const float* weights, int32_t count, int32_t q[4]) {
    double w[4] = {};
    count = std::clamp(count, 1, 4);
    // Out-of-range weights are clamped so the correction below stays short.
    for (int32_t k = 0; k < count; ++k) w[k] = std::isfinite(weights[k]) ? std::clamp(double(weights[k]), 0.0, 1.0) : 0;
    for (int32_t k = 0; k < 4; ++k) q[k] = 0;
    auto round255 = [](double v) { return static_cast<int32_t>(kxcRoundHalfAway(255.0 * v)); };
    // Two weights need no correction: the second is the complement, so 0.5 and 0.5 give 128 and
    // 127.
    if (count == 2) {
        q[0] = round255(w[0]);
        q[1] = 255 - q[0];
    } else {
        for (int32_t k = 0; k < count; ++k) q[k] = round255(w[k]);
    }
    // Moves one byte by one step per pass until the sum is right, taking the entry whose rounding
    // error is largest in the direction to be fixed. Weights 0.5, 0.25, 0.25 round to 128, 64, 64,
    // a sum of 256; the first has the largest excess and drops to 127.
    for (;;) {
        const int32_t sum = q[0] + q[1] + q[2] + q[3];
        if (sum == 255) break;
        double e[4];
        for (int32_t k = 0; k < 4; ++k) e[k] = q[k] / 255.0 - w[k];
        // When no entry has an error of the wanted sign, slot 0 takes the step. That is how a lone
        // weight of 0.7 climbs to 255, and how all-zero weights end up there too.
        int32_t pick = 0;
        if (sum > 255) {
            double best = 0;
            for (int32_t k = 0; k < 4; ++k)
                if (e[k] > best) best = e[k], pick = k;
            --q[pick];
        } else {
            double best = 0;
            for (int32_t k = 0; k < 4; ++k)
                if (e[k] < best) best = e[k], pick = k;
            ++q[pick];
        }
    }
}

// Inverts OpenGL's signed mapping, so 1 gives 127 and -1 gives -128 for bytes, while 0.5 gives
// 63.25 and then 63. A component that is not finite becomes 0.
int32_t kxcQuantizeNormalGL(float c, bool shorts) {
    const double f = shorts ? 32767.5 : 127.5;
    const double lo = shorts ? -32768 : -128, hi = shorts ? 32767 : 127;
    if (!std::isfinite(c)) return 0;
    const double x = double(c) * f - 0.5;
    // The rounding direction follows the sign of the input, not of x. For an input of 0, x is
    // -0.5, and rounding by its own sign would give -1 where this gives 0.
    const double r = c >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    return static_cast<int32_t>(std::clamp(r, lo, hi));
}

// Adds up the member arrays laid end to end. The labels play no part in the size, hence the empty
// name, and a negative vertex count is taken as zero.
int32_t kxcVertexBufferSizeGL(const KXC_MESH* l, const KXRConvertOptions* o) {
    int64_t size = 0;
    const int64_t nv = std::max(l->polygonVertices.count, 0);
    const std::string none;
    for (const MemberArray& a : Members(l, o, none)) {
        const int32_t align = a.dataType == kGlFloat ? 4 : a.dataType == kGlShort ? 2 : 1;
        // Pads the running size to the element size before adding an array. For three vertices
        // with short positions, byte normals and one short UV set: 24, then 33, padded to 34, plus
        // 12 makes 46.
        size = (size + align - 1) / align * align + int64_t(a.stride) * nv;
    }
    // The sum is kept in 64 bits and capped, so a huge mesh gives the largest int and not a
    // negative size.
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

// ---- writers -------------------------------------------------------------------------------

void kxcOutputVertexArrayTable(KXWriter* chain, const std::vector<KXCBoardArray>& arrays, const char* prefix,
                               const std::string& owner, bool ps3) {
    kxcOutputArrayHead(chain, ps3 ? "KXS_VTXARRAY_PS3" : "KXS_VTXARRAY_GL", prefix, owner);
    for (const KXCBoardArray& a : arrays) {
        kxwPrintText(chain, "%s%s(\n", {"\t", "VTXARRAY"});
        // Morph target differences reuse the plain member types with the top bit set. In both
        // branches the text prints the constant's name, while the number is passed as an extra
        // last argument that has no conversion in the text.
        if (a.diff) {
            kxwPrint(chain, "!g!g!g!gi", "%s%s( %s | %s ),\n",
                     {"\t\t", "VA_TYPE", "KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF", a.typeName, a.type | 0x80000000u});
        } else {
            kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "VA_TYPE", a.typeName, a.type});
        }
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VA_SIZE", a.size});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "VA_DATATYPE", DataTypeName(a.dataType, ps3), a.dataType});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VA_STRIDE", a.stride});
        // The pointer is written by label, so it has to be the same string the array head was
        // given.
        kxwPrint(chain, "!g!gP1", "%s%s( %s )\n", {"\t\t", "VA_PTR", a.label});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}

void kxcOutputVertexDescTypeGL(KXWriter* chain, uint32_t word, bool ps3) {
    // The bits repeat those assigned in Members, plus two that describe the list and have no array
    // of their own; a new member type needs a row here as well.
    static const KXCFlagName kTypes[] = {
        {0x1, "KXD_VTXARRAYTYPE_GL_POS"},  {0x2, "KXD_VTXARRAYTYPE_GL_WGT"},   {0x4, "KXD_VTXARRAYTYPE_GL_MTXIDX"},
        {0x8, "KXD_VTXARRAYTYPE_GL_NRM"},  {0x40, "KXD_VTXARRAYTYPE_GL_TAN"},  {0x80, "KXD_VTXARRAYTYPE_GL_BNRM"},
        {0x10, "KXD_VTXARRAYTYPE_GL_COL"}, {0x20, "KXD_VTXARRAYTYPE_GL_COL2"}, {0x100, "KXD_VTXARRAYTYPE_GL_TEX0"},
        {0x200, "KXD_VTXARRAYTYPE_GL_TEX1"}, {0x400, "KXD_VTXARRAYTYPE_GL_TEX2"}, {0x800, "KXD_VTXARRAYTYPE_GL_TEX3"},
        {0x40000000, "KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL"}, {0x10000000, "KXD_VTXARRAYTYPE_REVERSE_TANGENT"},
    };
    static const KXCFlagName kTypesPs3[] = {
        {0x1, "KXD_VTXARRAYTYPE_PS3_POS"},   {0x8, "KXD_VTXARRAYTYPE_PS3_NRM"},   {0x40, "KXD_VTXARRAYTYPE_PS3_TAN"},
        {0x80, "KXD_VTXARRAYTYPE_PS3_BNRM"}, {0x10, "KXD_VTXARRAYTYPE_PS3_COL"},  {0x20, "KXD_VTXARRAYTYPE_PS3_COL2"},
        {0x100, "KXD_VTXARRAYTYPE_PS3_TEX0"}, {0x200, "KXD_VTXARRAYTYPE_PS3_TEX1"}, {0x400, "KXD_VTXARRAYTYPE_PS3_TEX2"},
        {0x800, "KXD_VTXARRAYTYPE_PS3_TEX3"},
    };
    kxwPrintText(chain, "%s%s(\n", {"\t\t", "VDESC_TYPE"});
    if (ps3) kxcOutputFlags(chain, word, kTypesPs3, static_cast<int>(std::size(kTypesPs3)), "\t\t\t");
    else kxcOutputFlags(chain, word, kTypes, static_cast<int>(std::size(kTypes)), "\t\t\t");
    kxwPrintText(chain, "%s),\n", {"\t\t"});
}

void kxcOutputVertexListsGL(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    // An object without meshes writes nothing at all, not even an empty pointer array.
    if (!object->meshes.head) return;
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const std::string name = kxcCIdent(l->name);
        const std::vector<MemberArray> members = Members(l, o, name);
        // A mesh without vertices skips its arrays and their table but still gets a descriptor,
        // with zero counts and NULL pointers, because the pointer array at the end refers to a
        // descriptor for every mesh.
        const bool any = l->polygonVertices.count > 0;
        std::vector<KXCBoardArray> arrays;
        uint32_t type = 0;
        if (any) {
            // From here to the UV sets the arrays follow the order of Members. The descriptor
            // gives the position array as the start of the buffer, so it has to stay first.
            OutputPositions(chain, o, l, name);
            if (HasWeights(l) && WeightCount(l) > 1) OutputWeights(chain, o, l, name);
            if (HasWeights(l)) OutputMatrixIndices(chain, l, name);
            const uint32_t attr = l->attributeFlags;
            if (attr & 0x1) OutputDirections(chain, o, l, name, "kxvtxnrm_", "NRM", l->normals, &KXC_POLYVERTEX::normal);
            if (attr & 0x2)
                OutputDirections(chain, o, l, name, "kxvtxtan_", "TAN", l->tangents, &KXC_POLYVERTEX::tangent);
            if (attr & 0x4)
                OutputDirections(chain, o, l, name, "kxvtxbnrm_", "BNRM", l->binormals, &KXC_POLYVERTEX::binormal);
            if (attr & 0x8) {
                Head(chain, "Uint8", "kxvtxcol_", name, 1);
                for (int32_t i = 0; i < l->polygonVertices.count; ++i)
                    PrintColor(chain, o->vtxColType == 1 ? "COL_4UB" : "COL_3UB",
                               kxcArrayAt(l->diffuse, l->polygonVertices.items[i].diffuse), o->vtxColType == 1);
                kxcOutputArrayEnd(chain);
            }
            if (attr & 0x10) {
                Head(chain, "Uint8", "kxvtxcol2_", name, 1);
                for (int32_t i = 0; i < l->polygonVertices.count; ++i)
                    PrintColor(chain, "COL2_3UB", kxcArrayAt(l->specular, l->polygonVertices.items[i].specular),
                               false);
                kxcOutputArrayEnd(chain);
            }
            // UV labels come from the member entries, whose uvSet is -1 for everything else; the
            // other writers rebuild their labels from a prefix and the name, and those prefixes
            // have to match Members.
            for (const MemberArray& a : members)
                if (a.uvSet >= 0) OutputUvSet(chain, o, l, a.label, a.uvSet, l->uvs);
            for (const MemberArray& a : members) {
                arrays.push_back({a.type, a.typeName, a.size, a.dataType, a.stride, a.label, false});
                type |= a.type;
            }
            kxcOutputVertexArrayTable(chain, arrays, "kxvtxarray_", name);
        }
        // These two bits describe how the normals or tangents are meant and add no array, so they
        // go into the descriptor word after the table is written, and are set even for a mesh
        // without vertices.
        if (l->attributeFlags & 0x20) type |= 0x40000000;
        if (l->attributeFlags & 0x40) type |= 0x10000000;

        const bool palette = l->nodeTable.count > 0;
        // The palette depends on the node table alone, not on there being vertices. Entry j is the
        // node that matrix index j stands for, so the table's order must not change between the
        // two writers.
        if (palette) {
            Head(chain, "Uint16", "kxvtxmtxpal_", name, 2);
            kxwPrintText(chain, "\t");
            for (int32_t j = 0; j < l->nodeTable.count; ++j) kxwPrint(chain, "s", " %u,", {l->nodeTable.items[j] & 0xFFFF});
            kxwPrintText(chain, "\n");
            kxcOutputArrayEnd(chain);
        }

        kxcOutputArrayHead(chain, "KXS_VTXLIST_GL_DESC", "kxvtxdesc_", name);
        kxwPrintText(chain, "%s%s(\n", {"\t", "VTXDESC"});
        kxcOutputVertexDescTypeGL(chain, type);
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VDESC_N_VTX", l->polygonVertices.count});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VDESC_N_ARRAY", static_cast<int32_t>(arrays.size())});
        // NULL replaces the label when no table was written, since the name would otherwise refer
        // to an array that does not exist.
        if (any) kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "VDESC_P_ARRAY", "kxvtxarray_", name});
        else kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {"\t\t", "VDESC_P_ARRAY", "NULL"});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VDESC_BUFSIZE", any ? kxcVertexBufferSizeGL(l, o) : 0});
        // Points at the position array, where the size computed in the line above starts counting.
        if (any) kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "VDESC_P_BUF", "kxvtxpos_", name});
        else kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {"\t\t", "VDESC_P_BUF", "NULL"});
        kxwPrint(chain, "!g!gi", "%s%s( %d ),\n", {"\t\t", "VDESC_N_MTX", l->nodeTable.count});
        if (palette) kxwPrint(chain, "!g!gP2", "%s%s( %s%s ),\n", {"\t\t", "VDESC_P_MTX", "kxvtxmtxpal_", name});
        else kxwPrint(chain, "!g!g!gP0", "%s%s( %s ),\n", {"\t\t", "VDESC_P_MTX", "NULL"});
        kxwPrint(chain, "!g!gi", "%s%s( %u )\n", {"\t\t", "VDESC_BUFNAME", 0});
        kxwPrintText(chain, "%s),\n", {"\t"});
        kxcOutputArrayEnd(chain);
    }

    const std::string objectName = kxcCIdent(object->name);
    kxcOutputArrayHead(chain, "KXS_VTXLISTPTR", "kxvtxlistptrlist_", objectName);
    // A second pass over the meshes, so all descriptors come before the array that points to them.
    // The name is built from the mesh the same way as in the first pass; a difference would break
    // the reference.
    for (const KXC_MESH* l = object->meshes.head; l; l = l->next) {
        const std::string name = kxcCIdent(l->name);
        kxwPrintText(chain, "%s%s(\n", {"\t", "VTXLISTPTR"});
        kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {"\t\t", "VTX_TYPE", "KXD_VTXTYPE_GL_VERTEXDESC", 1});
        kxwPrint(chain, "!g!gP2", "%s%s( %s%s )\n", {"\t\t", "VTX_LIST", "kxvtxdesc_", name});
        kxwPrintText(chain, "%s),\n", {"\t"});
    }
    kxcOutputArrayEnd(chain);
}
