// Board fixture files through the writer chain, as the converter writes them.
#include "board_fixture.h"

#include <fstream>

#include "kxwriter.h"

namespace kxdata_test {

namespace {

// Builds small binary data files in memory by feeding format strings to the kxw writer, then
// returns their bytes. A Chain ties one writer handle to one memory stream: a builder calls Begin,
// then P as often as needed, then End, and may open further chunks. Finish deletes the handle, so
// it is the last call and is made once. Within a chunk, data that is pointed at comes first under
// a label; later tables and the record after S name it with P1 and that label. P0 stands for a
// pointer without a target and takes no argument.
class Chain {
public:
    // The handle writes through the address of this object's own stream, so a Chain is used where
    // it was made and not copied.
    explicit Chain(const char* name) { chain_ = kxwCreateHandle(&stream_, KXW_MODE_BINARY, kxwInfoChunkId('Q'), name); }
    void Begin(uint32_t kindBit) { kxwBeginChunk(chain_, kxwDataChunkId('Q', kindBit), KXW_SIZE_LITTLE_ENDIAN, 0); }
    void End() { kxwEndChunk(chain_); }
    void P(const char* fmt, KXWArgs args = {}) { kxwPrintBinary(chain_, fmt, args); }
    // The bytes are fetched after the handle is deleted, so what closing the chain writes is part
    // of the result.
    std::vector<uint8_t> Finish() {
        kxwDeleteHandle(chain_);
        return stream_.Bytes();
    }

private:
    KXWMemoryStream stream_;
    KXWriter* chain_;
};

void Identity(Chain& c) {
    // Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so row or column order makes no
    // difference.
    for (int i = 0; i < 16; ++i) c.P("f", {i % 5 == 0 ? 1.0f : 0.0f});
}

}  // namespace

// Writes from the leaves up: nodes and positions, then lists, colours, materials and meshsets, and
// last the top record that names their tables. The spec is not validated, so a test can describe
// an object whose indices do not fit.
std::vector<uint8_t> ObjectFile(const ObjectSpec& s, const std::string& name) {
    Chain c(name.c_str());
    c.Begin(0x1);
    c.P("T1", {"nodes"});
    for (const NodeSpec& n : s.nodes) {
        // One node takes 144 bytes: 12 here, 36 for the next nine words, 64 for the matrix and 32
        // for the last eight words.
        c.P("issss", {0, n.matrix, n.parent, n.child, n.sibling});
        c.P("fffiiifff", {0.0f, 0.0f, 0.0f, 0, 0, 0, 1.0f, 1.0f, 1.0f});
        Identity(c);
        c.P("ffffiiii", {0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0, 0});
    }
    c.P("T1", {"pos"});
    // Vertex 3 becomes (3, 1, 0): the points zigzag along x, and each takes 12 bytes, the stride
    // given below.
    for (int32_t v = 0; v < s.vertices; ++v) c.P("fff", {float(v), float(v & 1), 0.0f});
    // A file holds only what its pointers name.
    if (!s.common) {
        if (!s.matrixIndices.empty()) {
            c.P("T1", {"mi"});
            for (uint8_t b : s.matrixIndices) c.P("c", {b});
            // The byte run can have any length, so it is padded before wider data follows.
            c.P("a4");
            c.P("T1", {"pal"});
            // The palette maps each entry to itself. It is written only beside matrix indices, so
            // a spec that sets nMtx must fill matrixIndices too.
            for (int32_t i = 0; i < s.nMtx; ++i) c.P("s", {i});
            c.P("a4");
        }
        c.P("T1", {"arr"});
        c.P("iiiiP1", {0x1, 3, 5126, 12, "pos"});
        if (!s.matrixIndices.empty()) c.P("iiiiP1", {0x4, 1, 5121, 1, "mi"});
        c.P("T1", {"vdesc"});
        int32_t arrays = s.matrixIndices.empty() ? 1 : 2;
        // The flag word joins the first words of the arr entries: 0x1 alone, or 0x5 with matrix
        // indices. Four vertices give 48 bytes of positions.
        c.P("iiiP1iP1", {0x1 | (arrays > 1 ? 0x4 : 0), s.vertices, arrays, "arr", s.vertices * 12, "pos"});
        if (s.nMtx) c.P("iP1i", {s.nMtx, "pal", 0});
        else c.P("iP0i", {0, 0});

        int32_t indexBytes = 0;
        std::vector<std::string> stripLabels;
        // The labels are kept in a vector because the starts table and pdesc name the strips again
        // later.
        for (size_t k = 0; k < s.strips.size(); ++k) stripLabels.push_back("idx" + std::to_string(k));
        for (size_t k = 0; k < s.strips.size(); ++k) {
            c.P("t1", {stripLabels[k]});
            for (uint16_t i : s.strips[k]) c.P("s", {i});
            // Indices are 16 bits wide, so the default strip of four adds 8 bytes.
            indexBytes += int32_t(s.strips[k].size()) * 2;
        }
        c.P("a4");
        c.P("T1", {"cnt"});
        for (const auto& strip : s.strips) c.P("i", {int32_t(strip.size())});
        c.P("T1", {"starts"});
        for (const std::string& l : stripLabels) c.P("P1", {l});
        c.P("T1", {"pdesc"});
        // The index data is described as one block from the first strip's label, so this form
        // needs at least one strip.
        c.P("iP1iP1iiP1i", {5, "cnt", 5123, "starts", int32_t(s.strips.size()), indexBytes, stripLabels.front(), 0});
    } else {
        c.P("T1", {"cdesc"});
        c.P("iiiP1", {0x1, s.vertices, 12, "pos"});
        // The common description has four array slots; the three unused ones are written as zeros
        // with a null pointer.
        for (int a = 1; a < 4; ++a) c.P("iiiP0", {0, 0, 0});
        c.P("T1", {"clen"});
        // Lengths are 16 bits wide, so an odd number of strips leaves two bytes for the following
        // a4 to fill.
        for (const auto& strip : s.strips) c.P("s", {int32_t(strip.size())});
        c.P("a4");
        c.P("T1", {"cidx"});
        for (const auto& strip : s.strips)
            for (uint16_t i : strip) c.P("s", {i});
        c.P("a4");
        c.P("T1", {"cstrip"});
        c.P("iiiP1P1", {1, 1, int32_t(s.strips.size()), "clen", "cidx"});
    }

    c.P("T1", {"col"});
    c.P("i", {1});
    for (int i = 0; i < 16; ++i) c.P("f", {0.5f});
    c.P("ff", {8.0f, 1.0f});
    c.P("T1", {"log"});
    c.P("issssffffssssf", {0x10, 1, 0, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0x8006, 0x1503, 0x207, 0x203, 0.5f});
    std::vector<std::string> matLabels;
    for (int32_t m = 0; m < s.materials; ++m) matLabels.push_back("mat" + std::to_string(m));
    if (s.materialType != 2) {
        c.P("T1", {"comb"});
        // Running values make each of the 14 entries distinct, so a reader that mixes two up gets
        // a wrong number.
        for (int k = 0; k < 14; ++k) c.P("s", {0x2100 + k});
        c.P("T1", {"filt"});
        c.P("ssf", {0x2601, 0x2703, 4.0f});
        c.P("T1", {"slog"});
        for (int k = 0; k < 5; ++k) c.P("i", {0x100 + k});
    }
    if (s.materialType == 1) {
        c.P("T1", {"border"});
        c.P("ffff", {0.25f, 0.5f, 0.75f, 1.0f});
        c.P("T1", {"lod"});
        c.P("iifff", {1, 1000, -2.0f, 9.0f, 0.5f});
        c.P("T1", {"tex"});
        // With four-byte pointers this adds up to 80 bytes: 16 up to comb, 32 of floats, 8, 16 of
        // pointers and 8.
        c.P("iiiP1ffffffffiiP1P1P1P0ii", {0x100, 0, 0x2100, "comb", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.25f, 2.0f, 3.0f, 0x2901,
                                          0x812F, "border", "filt", "lod", 7, 9});
    } else if (s.materialType == 8) {
        c.P("T1", {"tex"});
        // The shorter entry is 52 bytes: 16 up to comb, 24 of floats, one pointer and two words.
        c.P("iiiP1ffffffP1ii", {0x100, 0, 0x2100, "comb", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.25f, "filt", 0x2901, 0x812F});
    }
    // With sharedDesc and three materials only mat0 is written, and the three entries of mats all
    // name it.
    for (int32_t m = 0; m < (s.sharedDesc ? 1 : s.materials); ++m) {
        c.P("T1", {matLabels[size_t(m)]});
        if (s.materialType == 1) c.P("iiP1P1P1iP1", {0, m, "col", "col", "log", 1, "tex"});
        else if (s.materialType == 8) c.P("iiP1P1iP1", {0, m, "col", "slog", 1, "tex"});
        else c.P("iiP1P1iiP0", {0, m, "col", "log", 0, 0});
    }
    c.P("T1", {"mats"});
    for (int32_t m = 0; m < s.materials; ++m)
        c.P("iP1", {int32_t(s.materialType), matLabels[s.sharedDesc ? 0 : size_t(m)]});
    c.P("T1", {"vls"});
    if (s.common) c.P("iP1", {0x10000, "cdesc"});
    else c.P("iP1", {1, "vdesc"});
    c.P("T1", {"pls"});
    if (s.common) c.P("iP1", {0x10000, "cstrip"});
    else c.P("iP1", {1, "pdesc"});
    c.P("T1", {"ms"});
    // The meshsets are identical, and their indices are stored as given, so a spec can name a node
    // or material that does not exist.
    for (int32_t k = 0; k < s.meshsets; ++k)
        c.P("ffffiiiiiiii", {0.0f, 0.0f, 0.0f, 2.0f, s.msstNode, s.msstMatrix, s.msstMaterial, s.msstVtxList, s.msstPrimList, 0, 0, 0});
    c.P("T1", {"so"});
    c.P("iiP1iP0", {0x101, s.meshsets, "ms", 0});
    c.P("S");
    c.P("ffff", {0.0f, 0.0f, 0.0f, 4.0f});
    // Each count stands just before its table; the vertex and primitive lists are one apiece in
    // both forms.
    c.P("iP1iP1iP1", {s.materials, "mats", 1, "vls", 1, "pls"});
    c.P("iiP1ii", {int32_t(s.nodes.size()), 2, "nodes", s.mtxpal, 1});
    c.P("P1iiifff", {"so", 0, 0x20001, 3, 1.0f, 1.0f, 1.0f});
    c.End();
    return c.Finish();
}

// The kind picks both the chunk bit and the type bit: 5 gives 0x80 and 0x2, the pair CameraFile
// uses. The kind must stay below 8, the length of kBits.
std::vector<uint8_t> MotionFile(int kind, int32_t keys, int32_t keySize) {
    static const uint32_t kBits[] = {0, 0, 0, 0x8, 0x10, 0x80, 0x200, 0x20};
    uint32_t type = kind == 3 ? 0x1 : kind == 4 ? 0x8 : kind == 5 ? 0x2 : kind == 6 ? 0x4 : 0x10;
    Chain c("m.qkm");
    c.Begin(kBits[kind]);
    c.P("T1", {"keys"});
    for (int32_t k = 0; k < keys; ++k) {
        // Key k holds frame k and value 2k, so key 3 is (3, 6).
        c.P("ff", {float(k), float(k) * 2});
        // Zero words fill a key up to keySize: 16 adds two. The size must be a multiple of 4 and
        // at least 8 to match the keys written.
        for (int32_t pad = 8; pad < keySize; pad += 4) c.P("i", {0});
    }
    c.P("T1", {"sub"});
    c.P("iiiffffiiP1", {0x100 | 0x1, 0x2, 0, 0.0f, float(keys), 0.0f, 0.0f, keys, keySize, "keys"});
    c.P("S");
    c.P("iffiP1fii", {type | 0x40000, 0.0f, float(keys), 1, "sub", 30.0f, 0, 0});
    c.End();
    return c.Finish();
}

std::vector<uint8_t> CameraFile(bool withMotion) {
    Chain c("c.qkc");
    c.Begin(0x40);
    c.P("T1", {"cam"});
    c.P("iifff", {0, 8192, 1.333333f, 1.0f, 10000.0f});
    c.P("fffffffff", {0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    c.P("S");
    c.P("iP1", {383, "cam"});
    c.End();
    std::vector<uint8_t> bytes = c.Finish();
    if (!withMotion) return bytes;
    // A finished chain takes no more chunks, so the camera is written again in a new one. Its
    // values must be kept equal in both places.
    Chain both("c.qkc");
    both.Begin(0x40);
    both.P("T1", {"cam"});
    both.P("iifff", {0, 8192, 1.333333f, 1.0f, 10000.0f});
    both.P("fffffffff", {0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    both.P("S");
    both.P("iP1", {383, "cam"});
    both.End();
    both.Begin(0x80);
    both.P("T1", {"keys"});
    both.P("ffff", {0.0f, 1.0f, 1.0f, 2.0f});
    both.P("T1", {"sub"});
    both.P("iiiffffiiP1", {0x101, 0x2, 0, 0.0f, 1.0f, 0.0f, 0.0f, 2, 8, "keys"});
    both.P("S");
    both.P("iffiP1fii", {0x2, 0.0f, 1.0f, 1, "sub", 30.0f, 0, 0});
    both.End();
    return both.Finish();
}

std::vector<uint8_t> LightFile(bool withMotion) {
    Chain c("l.qkl");
    c.Begin(0x100);
    c.P("T1", {"lit"});
    c.P("iffffffff", {0, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f});
    c.P("S");
    c.P("iP1", {1, "lit"});
    c.End();
    // Here the chain is still open, so the motion simply becomes its second chunk.
    if (withMotion) {
        c.Begin(0x200);
        c.P("T1", {"keys"});
        c.P("ffff", {0.0f, 1.0f, 1.0f, 0.5f});
        c.P("T1", {"sub"});
        c.P("iiiffffiiP1", {0x2000001, 0x2, 0, 0.0f, 1.0f, 0.0f, 0.0f, 2, 8, "keys"});
        c.P("S");
        c.P("iffiP1fii", {0x4, 0.0f, 1.0f, 1, "sub", 30.0f, 0, 0});
        c.End();
    }
    return c.Finish();
}

std::vector<uint8_t> NodeNameFile(int chunks) {
    Chain c("n.qkn");
    for (int i = 0; i < chunks; ++i) {
        c.Begin(0x400);
        c.P("T1", {"names"});
        c.P("ig", {i, "root"});
        c.P("S");
        c.P("iiP1", {0, 1, "names"});
        c.End();
    }
    return c.Finish();
}

std::vector<uint8_t> TexListFile() {
    Chain c("t.qkt");
    c.Begin(0x2);
    c.P("T1", {"files"});
    c.P("igssii", {0, "tex.dds", 1, 1, 0, 0});
    c.P("S");
    c.P("iP1", {1, "files"});
    c.End();
    return c.Finish();
}

std::vector<uint8_t> EmptyFile() {
    // No chunk is begun, so the bytes come only from creating and closing the chain.
    Chain c("e.qko");
    return c.Finish();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // If the file cannot be opened, the stream stays in a failed state, the write does nothing and
    // the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Reads lowest byte first whatever the host's order. The caller must keep at + 4 within the
// vector, as nothing is checked here.
uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void SetWord(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace kxdata_test
