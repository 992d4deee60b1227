// The effect list chunk: its C source text and its binary record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kxc_effect_list.h"
#include "kxwriter.h"

namespace {

// Borrows the literal without copying it; the length does not count the terminator.
KXC_TEXT Text(const char* s) { return {const_cast<char*>(s), std::strlen(s)}; }

// An object whose meshsets use the given materials, spread over two
// subobjects; material 0 has technique 0, material 1 none.
struct Fixture {
    KXC_OBJECT object;
    KXC_MATERIAL materials[2];
    KXC_SUBOBJECT subObjects[2];
    std::vector<KXC_TRIGROUP> groups;
    KXC_TEXT files[1];
    KXC_CUSTOMSHADER shaders[1];

    // The vector gets its final size here because the lists hold addresses of its elements;
    // growing it later would leave them dangling. The object also points into this struct, so a
    // Fixture is used where it was built.
    explicit Fixture(const std::vector<int32_t>& meshsetMaterials) : groups(meshsetMaterials.size()) {
        zqcInitObject(&object);
        object.name = Text("box");
        for (int i = 0; i < 2; ++i) zqcInitMaterial(&materials[i]);
        materials[0].customShaderIndex = 0;
        materials[1].customShaderIndex = -1;
        object.materials = {2, materials, 2};
        files[0] = Text("fx/box.fx");
        shaders[0] = {0, Text("Shiny")};
        object.customShaders = {1, files, 1, shaders};

        std::memset(subObjects, 0, sizeof subObjects);
        // Integer division gives the second subobject the odd one: 17 meshsets split into 8 and 9,
        // 3 into 1 and 2.
        const size_t half = groups.size() / 2;
        for (size_t i = 0; i < groups.size(); ++i) {
            // Clears the links too, so the last group of each list ends with a null next pointer.
            std::memset(&groups[i], 0, sizeof groups[i]);
            groups[i].materialIndex = meshsetMaterials[i];
        }
        for (int s = 0; s < 2; ++s) {
            // Half-open ranges, the first ending where the second starts, so every meshset lands
            // in exactly one list and the order of the vector is kept across both subobjects.
            const size_t from = s == 0 ? 0 : half, to = s == 0 ? half : groups.size();
            KXC_TRIGROUPLIST& list = subObjects[s].groups;
            for (size_t i = from; i < to; ++i) {
                groups[i].prev = list.tail;
                if (list.tail) list.tail->next = &groups[i];
                else list.head = &groups[i];
                list.tail = &groups[i];
                ++list.count;
            }
        }
        subObjects[0].next = &subObjects[1];
        subObjects[1].prev = &subObjects[0];
        object.subObjects = {2, &subObjects[0], &subObjects[1]};
    }
};

// Writes the list in text mode and returns what reached the stream. The bytes are taken after the
// handle is deleted, so they include anything written on closing.
std::string Source(const KXC_OBJECT& object) {
    KXWMemoryStream stream;
    KXWriter* chain = kxwCreateHandle(&stream, KXW_MODE_TEXT, kxwChunkId("KZIF"), "box.zte");
    kxcOutputEffectList(chain, &object, {'Z', false});
    kxwDeleteHandle(chain);
    const std::vector<uint8_t> bytes = stream.Bytes();
    return {bytes.begin(), bytes.end()};
}

// The byte order is given twice, as the writer's mode and in the library description, and the two
// have to agree. The letter 'E' shows up in the chunk id: KEEF here, where 'Z' gives KZEF.
std::vector<uint8_t> Binary(const KXC_OBJECT& object, bool bigEndian) {
    KXWMemoryStream stream;
    KXWriter* chain = kxwCreateHandle(&stream, bigEndian ? KXW_MODE_BIG_ENDIAN : KXW_MODE_BINARY,
                                      kxwChunkId("KEIF"), "box.eke");
    kxcOutputEffectList(chain, &object, {'E', bigEndian});
    kxwDeleteHandle(chain);
    return stream.Bytes();
}

}  // namespace

TEST(EffectList, TechniqueIndicesSixteenToALineWithMinusOneForNoTechnique) {
    // Seventeen is one more than a line holds, so the last value has to start a second line.
    std::vector<int32_t> materials(17, 0);
    materials[3] = 1;
    materials[16] = 5;  // out of range: no technique either
    Fixture f(materials);
    // Meshsets without a technique are counted too, as each meshset has its own entry.
    EXPECT_EQ(kxcTechniqueIndexCount(&f.object), 17);
    const std::string s = Source(f.object);

    std::string values = "\t";
    for (int i = 0; i < 16; ++i) {
        char v[16];
        // Each value is padded to six characters plus a comma: 0 becomes five spaces and "0,", -1
        // becomes four spaces and "-1,". Entry 3 is the one -1 on the first line.
        std::snprintf(v, sizeof v, "% 6d,", materials[size_t(i)] == 0 ? 0 : -1);
        values += v;
    }
    values += "\n\t    -1,\n};\n\n";
    // The blocks are searched for one by one, so text between them may differ without failing the
    // test.
    EXPECT_NE(s.find("Sint16 kxtechniqueidx_box[] =\n{\n" + values), std::string::npos) << s;
    EXPECT_NE(s.find("/* EFFECTLIST START */\n\nKXS_EFFECTFILE kxeffectfile_box[] =\n{\n\tEFFFILE(\n"
                     "\t\tEFFFILE_TYPE( 0 ),\n\t\tEFFFILE_FILENAME( \"fx/box.fx\" )\n\t),\n};\n\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\t\tTECHNAME_EFFFILE_IDX( 0 ),\n\t\tTECHNAME_NAME( \"Shiny\" )\n"), std::string::npos) << s;
    EXPECT_NE(s.find("\t\tEFFLIST_N_TECHIDX( 17 ),\n\t\tEFFLIST_TECHIDXLIST( kxtechniqueidx_box )\n\t),\n};\n\n"
                     "/* EFFECTLIST END */\n\n"),
              std::string::npos)
        << s;
}

TEST(EffectList, BinaryRecordPointsAtItsArraysInTheLibraryByteOrder) {
    Fixture f({0, 1, 0});
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const std::vector<uint8_t> b = Binary(f.object, big);
        // Puts the word together byte by byte, so the result does not depend on the byte order of
        // the machine running the test.
        auto u32 = [&](size_t at) {
            return big ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]
                       : uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
        };
        // Covers the fixed reads of the chunk header, which starts at byte 32.
        ASSERT_GE(b.size(), 64u);
        EXPECT_EQ(std::string(b.begin() + 32, b.begin() + 36), "KEEF");
        // Chunk: id, size, main record offset, version; data offsets count
        // from the start of the data area (byte 32).
        const uint32_t main = u32(40);
        const size_t m = 32 + main;
        // The record is 28 bytes long: the type word and three pairs of count and pointer, 4 + 3 *
        // 8.
        ASSERT_LE(m + 28, b.size());
        EXPECT_EQ(u32(m), 0u);
        EXPECT_EQ(u32(m + 4), 1u) << "effect files";
        EXPECT_EQ(u32(m + 12), 1u) << "techniques";
        EXPECT_EQ(u32(m + 20), 3u) << "technique indices";
        // A stored pointer is an offset into the data area, so 32 is added to get a position in
        // the file.
        const size_t idx = 32 + u32(m + 24);
        ASSERT_LE(idx + 6, b.size());
        // The cast brings back the sign: the bytes FF FF make 65535 as an int and -1 as an
        // int16_t.
        const auto i16 = [&](size_t at) { return int16_t(big ? b[at] << 8 | b[at + 1] : b[at + 1] << 8 | b[at]); };
        EXPECT_EQ(i16(idx), 0);
        EXPECT_EQ(i16(idx + 2), -1);
        EXPECT_EQ(i16(idx + 4), 0);
        // The file record holds its type word and then the pointer to its name, so the name takes
        // a second step through the data area.
        const size_t file = 32 + u32(m + 8);
        EXPECT_EQ(u32(file), 0u);
        const size_t name = 32 + u32(file + 4);
        ASSERT_LT(name, b.size());
        EXPECT_STREQ(reinterpret_cast<const char*>(&b[name]), "fx/box.fx");
    }
}

TEST(EffectList, ObjectFileGetsTheChunkOnlyWithEffectFilesAndTechniques) {
    struct Case {
        int32_t files, techniques;
        bool written;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, " << c.techniques << " techniques");
        Fixture f({0, 1});
        // Just the counts change; the arrays stay filled in, so the writer has to decide by the
        // counts and not by the pointers.
        f.object.customShaders.fileCount = c.files;
        f.object.customShaders.shaderCount = c.techniques;
        KXWMemoryStream stream;
        KXWriter* chain = kxwCreateHandle(&stream, KXW_MODE_BINARY, kxwChunkId("KZIF"), "box.zko");
        kxcOutputObjectEffectListDX(chain, &f.object);
        kxwDeleteHandle(chain);
        const std::vector<uint8_t> b = stream.Bytes();
        const std::string id = "KZEF";
        // The id is looked for anywhere in the file. None of the fixture's names contains these
        // four letters, and the file's own id is KZIF, so a match means the chunk.
        EXPECT_EQ(std::search(b.begin(), b.end(), id.begin(), id.end()) != b.end(), c.written);
    }
}
