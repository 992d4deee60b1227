// Board runtime data files for tests and benchmarks, written through the
// converter's writer chain: an object with nodes, one vertex list, strips,
// materials and meshsets; motions, cameras, lights and lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kxdata_test {

struct NodeSpec {
    int16_t matrix, parent, child, sibling;
};

struct ObjectSpec {
    std::vector<NodeSpec> nodes = {{0, -1, 1, -1}, {1, 0, -1, -1}};
    int32_t mtxpal = 2;
    int32_t vertices = 4;
    // Matrix index bytes per vertex (none when empty) and the palette size.
    std::vector<uint8_t> matrixIndices;
    int32_t nMtx = 0;
    std::vector<std::vector<uint16_t>> strips = {{0, 1, 2, 3}};
    // Materials; every one shares the first one's logic record, and
    // `sharedDesc` makes every pointer name the first description.
    int32_t materials = 1;
    bool sharedDesc = false;
    int32_t msstNode = 0, msstMatrix = -1, msstMaterial = 0, msstVtxList = 0, msstPrimList = 0;
    int32_t meshsets = 1;
    // Common lists (vertex format 1) in place of the GL ones: the same
    // positions in one array and the same strips, one index a vertex.
    bool common = false;
    // The material kind: 2 (standard shader), or the older fixed-function
    // kinds 1 (front and back colour, one 80-byte texture descriptor) and
    // 8 (a 20-byte logic record, one 52-byte texture entry), whose texture
    // entries point at a combiner, filter, border and level-of-detail record.
    uint32_t materialType = 2;
};

std::vector<uint8_t> ObjectFile(const ObjectSpec& spec, const std::string& name = "obj.qko");

// A node (3), morph (4), camera (5), light (6) or material (7) motion of
// one float channel with `keys` keys.
std::vector<uint8_t> MotionFile(int kind, int32_t keys = 2, int32_t keySize = 8);
// A target-and-up-vector camera (fovy 8192, position (0, 0, 10)) and its
// camera motion in one file when `withMotion`.
std::vector<uint8_t> CameraFile(bool withMotion = false);
// A parallel light (type 1) and a light motion when `withMotion`.
std::vector<uint8_t> LightFile(bool withMotion = false);
// A texture file list naming one file.
std::vector<uint8_t> TexListFile();
// `chunks` node name lists of one name each.
std::vector<uint8_t> NodeNameFile(int chunks);
// Only the header, the relocation list and the end chunk.
std::vector<uint8_t> EmptyFile();

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian word access for patching fixtures.
uint32_t Word(const std::vector<uint8_t>& b, size_t at);
void SetWord(std::vector<uint8_t>& b, size_t at, uint32_t v);

}  // namespace kxdata_test
