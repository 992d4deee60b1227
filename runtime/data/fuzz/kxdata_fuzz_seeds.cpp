// Writes the seed corpus: sound files of every kind and damaged ones
// (offsets, counts, cyclic links, index bytes). Direct3D 9 files named after
// the folder are written as they are and in their big-endian form, sound and
// damaged:
//   kxdata_fuzz_seeds <folder> [<Direct3D 9 file> ...]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "board_fixture.h"
#include "kxdata.h"

using namespace kxdata_test;

// Builds small board files from ObjectSpec and the other fixture builders and writes them under
// fixed names, first sound ones, then ones with a single fault each. The faults are set either in
// the spec before building or by patching words of a finished file. Files named on the command
// line follow, each as read, then converted, then converted and damaged.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kxdata_fuzz_seeds <folder> [<Direct3D 9 file> ...]\n");
        return 2;
    }
    std::string dir = argv[1];
    auto put = [&](const char* name, const std::vector<uint8_t>& b) { WriteFile(dir + "/" + name, b); };
    ObjectSpec skinned;
    skinned.matrixIndices = {0, 1, 1, 0};
    skinned.nMtx = 2;
    skinned.materials = 3;
    skinned.strips = {{0, 1, 2}, {1, 2, 3}};
    put("object", ObjectFile(skinned));
    ObjectSpec shared;
    shared.materials = 2;
    shared.sharedDesc = true;
    put("object_shared", ObjectFile(shared));
    for (uint32_t kind : {1u, 8u}) {
        ObjectSpec fixed;
        fixed.materials = 2;
        fixed.materialType = kind;
        put(kind == 1 ? "object_fixed_material" : "object_short_material", ObjectFile(fixed));
    }
    ObjectSpec common;
    common.common = true;
    common.strips = {{0, 1, 2}, {1, 2, 3}};
    put("object_common_lists", ObjectFile(common));
    put("camera_motion", CameraFile(true));
    put("light_motion", LightFile(true));
    put("node_motion", MotionFile(3, 3));
    put("texlist", TexListFile());
    put("names", NodeNameFile(3));

    ObjectSpec cyclic;
    cyclic.nodes = {{0, -1, 1, -1}, {1, 0, 0, 1}};
    put("bad_cycle", ObjectFile(cyclic));
    ObjectSpec index;
    index.strips = {{0, 1, 4}};
    put("bad_index", ObjectFile(index));
    ObjectSpec mtx = skinned;
    // Matrix number 9 is out of range, as the copied spec has two matrices.
    mtx.matrixIndices = {0, 1, 9, 0};
    put("bad_matrix_byte", ObjectFile(mtx));
    std::vector<uint8_t> b = ObjectFile(skinned);
    std::vector<uint8_t> offset = b;
    // Points the first chunk's record four bytes past the data size held in header word 16.
    SetWord(offset, 40, Word(b, 16) + 4);
    put("bad_record_offset", offset);
    std::vector<uint8_t> count = b;
    // The first chunk's record lies at 32 plus its offset, and its node count is 40 bytes into it.
    SetWord(count, 32 + Word(b, 40) + 40, 0x10000);
    put("bad_node_count", count);
    std::vector<uint8_t> kof = b;
    SetWord(kof, Word(b, 20) + 16, Word(b, 20) + 16 + 4);
    put("bad_kof0_entry", kof);

    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        std::vector<uint8_t> z((std::istreambuf_iterator<char>(in)), {});
        std::string base = std::string(argv[a]);
        // Without a slash the search gives npos, and npos + 1 wraps to 0, which keeps the whole
        // name.
        base = base.substr(base.find_last_of('/') + 1);
        for (char& c : base) c = c == '.' ? '_' : c;
        put(("d3d9_" + base).c_str(), z);
        std::vector<uint8_t> e = z;
        // Conversion works in place and leaves a refused image partly converted, so it runs on a
        // copy and a failure writes no further seeds.
        if (kxdImageToBigEndian(e.data(), e.size(), nullptr, 0) <= 0) continue;
        put(("d3d9be_" + base).c_str(), e);
        // A big-endian count word blown up in the first data chunk's record.
        std::vector<uint8_t> bad = e;
        uint32_t data = uint32_t(e[12]) << 24 | uint32_t(e[13]) << 16 | uint32_t(e[14]) << 8 | e[15];
        uint32_t rec = uint32_t(e[data + 8]) << 24 | uint32_t(e[data + 9]) << 16 | uint32_t(e[data + 10]) << 8 | e[data + 11];
        // Flips the top byte of a big-endian word: a count of 3 becomes 0x7F000003, huge but still
        // positive.
        if (data + rec + 4 < bad.size()) bad[data + rec] ^= 0x7F;
        put(("d3d9be_bad_" + base).c_str(), bad);
    }
    return 0;
}
