// Writes the seed corpus: sound files of every kind and damaged ones
// (offsets, counts, cyclic links, index bytes).
#include <cstdio>
#include <string>

#include "board_fixture.h"

using namespace kxdata_test;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kxdata_fuzz_seeds <folder>\n");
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
    mtx.matrixIndices = {0, 1, 9, 0};
    put("bad_matrix_byte", ObjectFile(mtx));
    std::vector<uint8_t> b = ObjectFile(skinned);
    std::vector<uint8_t> offset = b;
    SetWord(offset, 40, Word(b, 16) + 4);
    put("bad_record_offset", offset);
    std::vector<uint8_t> count = b;
    SetWord(count, 32 + Word(b, 40) + 40, 0x10000);
    put("bad_node_count", count);
    std::vector<uint8_t> kof = b;
    SetWord(kof, Word(b, 20) + 16, Word(b, 20) + 16 + 4);
    put("bad_kof0_entry", kof);
    return 0;
}
