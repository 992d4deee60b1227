// The C source of the PSP vertex, descriptor and morph writers compiles
// against the PSP format header, and a program built from it holds the same
// bytes, values and pointers as the binary file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "records/out_chunk_reader.h"
#include "targets/psp/out_psp_fixture.h"

using namespace psptest;

namespace {

// Runs the vertex-list and morph writers over a hand-made object, turns each result into a C
// program, and compares what that program prints with the binary. Comparison collects in step the
// statements of main() and the values read from the binary; Describe fills it from the labels,
// Source wraps it around the generated text, BuildAndRun compiles and runs it, and Check reads the
// output back. Describe has to come before Source and Check, which work from what it collected.
// The second test needs no writer: it compiles fixed size, offset and constant checks against the
// header. Without a C compiler both tests are skipped.
class PspCSourceVertexTest : public PspTest {};

// Searching backwards from position 0 can match only at the start, so a prefix found further into
// a label does not count.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Builds and runs `source` against the PSP header; its standard output, or
// "cc: ..." when it did not build, or "skip" without a compiler.
std::string BuildAndRun(const std::string& source, const std::string& name) {
    // The shell's lookup decides whether there is a compiler; callers turn "skip" into a skipped
    // test, not a failed one.
    if (std::system("command -v cc >/dev/null 2>&1") != 0) return "skip";
    // The process id keeps test processes that run at the same time apart. Calls within one
    // process share the directory and remove it at the end, so they must not overlap.
    const auto dir = std::filesystem::temp_directory_path() / ("kxformat_psp_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto c = dir / (name + ".c"), exe = dir / name, log = dir / (name + ".log"), out = dir / (name + ".out");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the compiler reads it.
    std::ofstream(c) << source;
    // The -include option puts the PSP header ahead of the source, so the generated text needs no
    // include line for it. With -pedantic-errors and -Werror a mere warning fails the build too,
    // and the log takes both output streams for the "cc: ..." result.
    const std::string build = "cc -std=c99 -pedantic-errors -Werror -include kxformat_psp.h -I'" +
                              outtest::FormatIncludeDir().string() + "' '" + c.string() + "' -o '" + exe.string() +
                              "' >'" + log.string() + "' 2>&1";
    std::string result;
    if (std::system(build.c_str()) != 0) {
        std::ifstream in(log);
        result = "cc: " + std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } else if (std::system(("'" + exe.string() + "' >'" + out.string() + "'").c_str()) != 0) {
        // The header test relies on this: its main() returns non-zero when a byte differs, which
        // ends up here.
        result = "run failed";
    } else {
        std::ifstream in(out);
        result.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The output or log is already in result and the streams are closed by the end of their
    // branches, so the directory can go.
    std::filesystem::remove_all(dir);
    return result;
}

// Lines "key value" for every array the writers produced, printed by the
// compiled C program; the same keys read from the binary file.
struct Comparison {
    // Held by reference: the Output must outlive the Comparison, as Check still reads bytes from
    // it after the program has run.
    const Output& out;
    std::string program;                      // body of main()
    // Keyed by the C expression that is printed, for instance kxvertexdesc_L[0].flag.
    std::map<std::string, std::string> expected;
    std::map<std::string, size_t> byteArrays;  // label -> offset
    // The reverse of out.labels, sorted by offset. Pointer uses it to name a target, Room to find
    // the following label, and Source to list the arrays.
    std::map<size_t, std::string> byOffset;

    explicit Comparison(const Output& o) : out(o) {
        for (const auto& [label, at] : out.labels) byOffset[at] = label;
    }
    // The label and field are used twice in the printf, quoted as the key and bare as the C
    // expression, so the compiler checks that the member exists. The cast lets one format serve
    // members of different widths. Keys must hold no white space, because Check splits the output
    // there.
    void Value(const std::string& label, const std::string& field, uint64_t value) {
        program += "\tprintf(\"%s %llu\\n\", \"" + label + field + "\", (unsigned long long)" + label + field + ");\n";
        expected[label + field] = std::to_string(value);
    }
    // Compares the bits of the float, not its decimals: 4.0 must come back as 1082130432, which is
    // 0x40800000. A literal in the C text that rounds to a neighbouring float therefore fails.
    void Float(const std::string& label, const std::string& field, size_t at) {
        program += "\t{ Uint32 b; memcpy(&b, &" + label + field + ", 4); printf(\"%s %lu\\n\", \"" + label + field +
                   "\", (unsigned long)b); }\n";
        expected[label + field] = std::to_string(out.U32(at));
    }
    // Addresses in the running program have nothing to do with offsets in the file, so both sides
    // are reduced to the label pointed at. The lookup with at() throws when the target is not the
    // start of a labelled array, which fails the test.
    void Pointer(const std::string& label, const std::string& field, size_t at) {
        program += "\tprintf(\"%s %s\\n\", \"" + label + field + "\", NameOf(" + label + field + "));\n";
        expected[label + field] = out.IsPointer(at) ? byOffset.at(out.Target(at)) : "NULL";
    }
    // The label must name an array in the C text, not a pointer, for sizeof to give its full size.
    // Just the offset is kept here; the bytes are read in Check, once the size is known.
    void Bytes(const std::string& label, size_t at) {
        program += "\tDumpBytes(\"" + label + "\", " + label + ", sizeof " + label + ");\n";
        byteArrays[label] = at;
    }
    // Room up to the next label or the chunk end: the array and its padding.
    size_t Room(size_t at) const {
        // Finds the first label strictly behind this one. With labels at 32 and 80, Room(32) is
        // 48; for the last label the end of the last chunk takes the place of the next label.
        auto next = byOffset.upper_bound(at);
        return (next == byOffset.end() ? out.chunks.back().end : next->first) - at;
    }
    // The generated text comes first, since the address table and main() name its arrays. Names
    // and addresses are filled in the same loop, so one index fits both tables. NameOf answers "?"
    // for an address that starts no labelled array, which then shows up as a mismatch in Check.
    // The string.h include is there for the memcpy that Float emits.
    std::string Source(const std::string& generated) const {
        std::string names, table;
        for (const auto& [at, label] : byOffset) {
            names += "\t\"" + label + "\",\n";
            table += "\t(const void*)" + label + ",\n";
        }
        return generated + "#include <stdio.h>\n#include <string.h>\n" + "static const char* const kNames[] = {\n" +
               names + "};\n" + "static const void* const kAddresses[] = {\n" + table + "};\n" +
               "static const char* NameOf(const void* p) {\n"
               "\tsize_t i;\n\tif (!p) return \"NULL\";\n"
               "\tfor (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) if (kAddresses[i] == p) return kNames[i];\n"
               "\treturn \"?\";\n}\n"
               "static void DumpBytes(const char* name, const void* p, size_t n) {\n"
               "\tsize_t i;\n\tprintf(\"%s \", name);\n"
               "\tfor (i = 0; i < n; ++i) printf(\"%02x\", ((const Uint8*)p)[i]);\n\tprintf(\"\\n\");\n}\n"
               "int main(void) {\n" +
               program + "\treturn 0;\n}\n";
    }
    // Every line of the program's output against the binary.
    void Check(const std::string& output) const {
        std::istringstream in(output);
        std::string key, value;
        size_t seen = 0;
        while (in >> key >> value) {
            auto bytes = byteArrays.find(key);
            if (bytes != byteArrays.end()) {
                // Two hex digits stand for one byte, so half the length of the text is the sizeof
                // of the C array.
                const size_t at = bytes->second, size = value.size() / 2;
                // The binary pads arrays to the alignment of what follows.
                EXPECT_LE(size, Room(at)) << key;
                // At most 15 bytes may be left over as padding. A 20-byte array followed by a
                // label 32 bytes on leaves 12 and passes; an array that lacks 16 or more bytes at
                // its end fails although the bytes it has agree.
                EXPECT_LT(Room(at) - size, 16u) << key;
                std::string hex;
                char b[3];
                // The second condition keeps the read inside the file; the text then comes out
                // shorter and the comparison below fails.
                for (size_t k = 0; k < size && at + k < out.bin.size(); ++k) {
                    std::snprintf(b, sizeof b, "%02x", out.bin[at + k]);
                    hex += b;
                }
                EXPECT_EQ(value, hex) << key;
                ++seen;
                continue;
            }
            auto it = expected.find(key);
            if (it == expected.end()) {
                ADD_FAILURE() << "unexpected line " << key;
                continue;
            }
            EXPECT_EQ(value, it->second) << key;
            ++seen;
        }
        // Catches values that were expected but not printed, which the loop over the output cannot
        // notice.
        EXPECT_EQ(seen, expected.size() + byteArrays.size());
    }
};

// Every record of the chunk, by the kind its label names.
void Describe(Comparison& c, int32_t listCount, bool threeAxis) {
    const Output& out = c.out;
    // The offsets below are those of the binary record, where a pointer takes 4 bytes. The C side
    // goes by member names, so it works whatever the pointer size of the host.
    for (const auto& [label, at] : out.labels) {
        if (StartsWith(label, "kxvertexdesc_")) {
            c.Value(label, "[0].flag", out.U32(at));
            c.Value(label, "[0].type", out.U32(at + 4));
            // The six strides are single bytes at offsets 8 to 13; the strip count follows as a
            // 16-bit value at 14.
            for (int k = 0; k < 6; ++k) c.Value(label, "[0].stride[" + std::to_string(k) + "]", out.bin[at + 8 + k]);
            c.Value(label, "[0].stripNum", out.U16(at + 14));
            c.Pointer(label, "[0].numList", at + 16);
            c.Pointer(label, "[0].vtxList", at + 20);
            c.Pointer(label, "[0].boneIdxList", at + 24);
            c.Value(label, "[0].boneIdxNum", out.U32(at + 28));
            c.Value(label, "[0].vertexNum", out.U32(at + 32));
            c.Value(label, "[0].reserved[1]", out.U32(at + 40));
            // Both forms of the record have their scale at offset 44, as one float or as three,
            // and differ in the name of the member. The caller's flag has to agree with the option
            // the record was written with, or the program may not compile.
            if (threeAxis)
                for (int k = 0; k < 3; ++k) c.Float(label, "[0].scale3[" + std::to_string(k) + "]", at + 44 + 4 * k);
            else
                c.Float(label, "[0].scale", at + 44);
        } else if (StartsWith(label, "kxmorphtgtdesc_")) {
            c.Value(label, "[0].stripNum", out.U32(at));
            const char* members[] = {"position", "normal", "color", "texture", "weight"};
            // Behind the strip count come five pairs of type and pointer, 8 bytes a pair. For
            // color, m is 2, so its type is at 20 and its pointer at 24.
            for (int m = 0; m < 5; ++m) {
                c.Value(label, std::string("[0].") + members[m] + ".type", out.U32(at + 4 + 8 * m));
                c.Pointer(label, std::string("[0].") + members[m] + ".ptr", at + 8 + 8 * m);
            }
        } else if (StartsWith(label, "kxvtxlistptrlist_") || StartsWith(label, "kxmorphtgtptr_")) {
            c.program += "\tprintf(\"%s %u\\n\", \"" + label + "\", (unsigned)(sizeof " + label + " / sizeof " + label +
                         "[0]));\n";
            // The bare label is the key for the number of entries, so a list that is too long or
            // too short fails even when the entries compared agree.
            c.expected[label] = std::to_string(listCount);
            // An entry is a type word and a pointer: entry 1 has its type at 8 and its pointer at
            // 12.
            for (int e = 0; e < listCount; ++e) {
                const std::string i = "[" + std::to_string(e) + "]";
                c.Value(label, i + ".type", out.U32(at + 8 * e));
                c.Pointer(label, i + ".list", at + 8 * e + 4);
            }
        } else {
            // Buffers, strip lengths, bone lists and morph members: their bytes.
            c.Bytes(label, at);
        }
    }
}

TEST_F(PspCSourceVertexTest, EveryRecordBuildsAndHoldsTheBinaryValues) {
    struct Case {
        const char* what;
        // The formats go into the options, and those for positions and UVs into the object as
        // well; comment, colors and diff set the float comments, the colour output and the two
        // morph formats.
        int32_t indexed, weightFormat, uvFormat, colFormat, nrmFormat, posFormat, threeAxis, comment, colors, diff;
    };
    const Case cases[] = {
        {"strips, short formats, three axes", 0, 1, 4, 1, 1, 2, 1, 1, 2, 1},
        {"indexed, float formats", 1, 0, 0, 3, 0, 0, 0, 0, 1, 0},
        {"strips, 16-bit formats", 0, 2, 3, 0, 2, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.indexFormat = c.indexed;
        options_.weightFormat = c.weightFormat;
        options_.vtxUvFormat = c.uvFormat;
        options_.vtxColFormat = c.colFormat;
        options_.vtxNrmFormat = c.nrmFormat;
        options_.vtxPosFormat = c.posFormat;
        options_.floatValueComment = c.comment;
        options_.outputVtxColor = c.colors;
        options_.morphVtxPosFormat = options_.morphVtxNrmFormat = c.diff;
        Object obj("my obj");
        KXC_OBJECT& o = obj.object;
        // Set to the same values as in the options, so that the writers meet one format whichever
        // of the two they consult.
        o.posFormat = c.posFormat;
        o.uvFormat = c.uvFormat;
        o.use3AxisScale = c.threeAxis;
        // Scales whose quotients the six decimals of the member rows hold exactly.
        o.posScale = 4;
        o.posScale3 = {2, 4, 8};
        o.uvScale = {2, 2};
        o.uvOffset = {-2, 0};
        List& skin = obj.AddList("list-1", 2, 0x9);
        skin.mesh.weightsPerVertex = 2;
        skin.palette = {0, 3, 4};
        for (int i = 0; i < 4; ++i) {
            skin.AddVertex({0.25f * i, -0.5f, 1.5f}, {0.6f, -0.8f, 0}, {0.25f * i, 1.5f});
            skin.weights.push_back({3, 0.25f});
            skin.weights.push_back({0, 0.75f});
            // Two weights are stored per vertex, one vertex after the other: vertex 3 owns weights
            // 6 and 7.
            skin.vertices.back().weightStart = 2 * i;
            skin.vertices.back().weightCount = 2;
        }
        List& plain = obj.AddList("plain", 0, 0);
        for (int i = 0; i < 3; ++i) plain.AddVertex({0, float(i), 0});
        skin.morphStore.emplace_back();
        KXC_MORPHTARGET& t = skin.morphStore.back();
        zqcInitMorphTarget(&t);
        // Neither this slash nor the space in "my obj" may stand in a C identifier, so the build
        // also proves that labels made from such names are valid C.
        Name(t.name, "smile/2");
        t.presence = 0x53;
        // Four positions, one for each vertex of the list the target belongs to.
        std::vector<KXC_FLOAT3> moved(4, KXC_FLOAT3{1, 2, 3});
        Point(t.positions, moved);
        Point(t.normals, skin.normals);
        Point(t.diffuse, skin.diffuse);
        std::vector<KXC_FLOAT2> uvs(4, KXC_FLOAT2{0.75f, 0.5f});
        Point(t.uvs, uvs);
        // Two names but a single target: the second must still give a kxmorphtgtptr_ list, which
        // the text check below looks for.
        obj.morphNames.resize(2);
        Name(obj.morphNames[0], "smile/2");
        Name(obj.morphNames[1], "unused");
        obj.AddMaterial("one");
        obj.AddTexture(0);
        obj.AddMaterial("two");
        obj.AddTexture(1);
        obj.AddTexture(1).flags = 0x100;
        KXC_SUBOBJECT& s = obj.AddSubObject("s", 1);
        obj.AddMeshset(s, "a", &skin, {{1, {0, 1, 2, 3}}, {1, {3, 2}}});
        obj.AddMeshset(s, "b", &plain, {{1, {0, 1, 2}}});
        // The second material has two textures where the first has one, and the list is drawn
        // under both, so its meshsets need descriptors of their own.
        obj.AddMeshset(s, "c", &skin, {{1, {1, 2, 3}}}).materialIndex = 1;
        KXC_OBJECT* object = obj.Bind();

        Chain vertices, morphs;
        kxcOutputVtxListPtrListPSP(vertices, object);
        kxcOutputMorphTargetPSP(morphs, object);
        const Output vertexOut = vertices.Finish(), morphOut = morphs.Finish();
        // Makes sure the records of interest were written at all; the comparison further down
        // covers just the labels it finds.
        for (const char* kind : {"KXS_VTXLIST_PSP_VTXDESC_", "kxvtxbuff_", "kxvtxnumlist_", "kxbonematrixlist_",
                                 "kxvtxlistptrlist_"})
            EXPECT_NE(vertexOut.text.find(kind), std::string::npos) << kind;
        for (const char* kind : {"kxvertex_morph_psp_pos_", "kxvertex_morph_psp_nrm_", "kxvertex_morph_psp_uv_",
                                 "kxmorphtgtdesc_", "kxmorphtgtptr_unused"})
            EXPECT_NE(morphOut.text.find(kind), std::string::npos) << kind;

        // Vertex and morph output become separate programs, as pointers are resolved among the
        // labels of one output.
        for (const Output* out : {&vertexOut, &morphOut}) {
            Comparison comparison(*out);
            // The 2 is the number of lists in the object, "list-1" and "plain", and so the length
            // of the pointer lists.
            Describe(comparison, 2, c.threeAxis != 0);
            const std::string run = BuildAndRun(comparison.Source(out->text), "psp");
            if (run == "skip") GTEST_SKIP() << "no C compiler";
            // Stops here, as there is no output to compare, and shows the compiler's messages
            // together with the generated source.
            ASSERT_FALSE(StartsWith(run, "cc: ") || run == "run failed") << run << "\n" << out->text;
            comparison.Check(run);
        }
    }
}

// The header's values are the ones the writers put into the binary.
TEST(PspFormatHeader, ConstantsAndRecordLayout) {
    // A false CHECK declares an array type of size -1, which the compiler must refuse; C99 has no
    // static assertion of its own. PTR lets the sizes hold on hosts with 4-byte or 8-byte
    // pointers: the single descriptor takes 32 + 3 * 8 + 4 = 60 bytes with the latter, rounded up
    // to 64, and 48 with the former. The bytes of rows are tested at run time: 31 with the top bit
    // set is 0x801F, stored low byte first as 1F 80.
    const std::string checks = R"(
#define CHECK(name, e) typedef char name[(e) ? 1 : -1];
#define PTR (sizeof(void*))
CHECK(flags, KXD_VTXFLAG_PSP_NO_UV == 0x1 && KXD_VTXFLAG_PSP_MULTI_UV == 0x4 && KXD_VTXFLAG_PSP_VTX_COMPRESS == 0x10 &&
             KXD_VTXFLAG_PSP_TEX1ENV == 0x200 && KXD_VTXFLAG_PSP_TEX2ENV == 0x20000)
CHECK(type, KXD_VTXELEMENT_PSP_COL_8888 == 0x1C && KXD_VTXELEMENT_PSP_NRM_F32 == 0x60 &&
            KXD_VTXELEMENT_PSP_POS_F32 == 0x180 && KXD_VTXELEMENT_PSP_WEIGHT_F32 == 0x600 &&
            KXD_VTXELEMENT_PSP_INDEX_U16 == 0x1000 && KXD_VTXELEMENT_PSP_WEIGHT_8 == 0x1C000)
CHECK(kinds, KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX == 8 && KXD_VTXLIST_PSP_VTXDESC_MULTI_IDX_3SCALE == 0x2000 &&
             KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET == 16 && KXD_VTXLIST_PSP_VTXDESC_MORPH_TARGET_NULL == 32)
CHECK(members, KXD_VTXMEMBER_PSP_MORPH_TARGET_POS_F32_DIFF == 2 && KXD_VTXMEMBER_PSP_MORPH_TARGET_NRM_F32_DIFF == 32 &&
               KXD_VTXMEMBER_PSP_MORPH_TARGET_COL_P32 == 512 && KXD_VTXMEMBER_PSP_MORPH_TARGET_TEX_F32_DIFF == 8192)
/* With 4-byte pointers every offset is the one of the binary record. */
CHECK(desc_stride, offsetof(KXS_VTXLIST_PSP_VTXDESC_SINGLE, stride) == 8)
CHECK(desc_strips, offsetof(KXS_VTXLIST_PSP_VTXDESC_SINGLE, stripNum) == 14)
CHECK(desc_list, offsetof(KXS_VTXLIST_PSP_VTXDESC_SINGLE, numList) == 16)
CHECK(desc_bones, offsetof(KXS_VTXLIST_PSP_VTXDESC_SINGLE, boneIdxNum) == 16 + 3 * PTR)
CHECK(desc_scale, offsetof(KXS_VTXLIST_PSP_VTXDESC_SINGLE, scale) == 32 + 3 * PTR)
CHECK(desc_scale3, offsetof(KXS_VTXLIST_PSP_VTXDESC_MULTI_3SCALE, scale3) == 32 + 3 * PTR)
CHECK(desc_size, sizeof(KXS_VTXLIST_PSP_VTXDESC_SINGLE) == (PTR == 4 ? 48 : 64))
CHECK(morph_size, sizeof(KXS_VTXLIST_PSP_VTXDESC_MORPH_TARGET) == (PTR == 4 ? 44 : 88))
CHECK(members_size, sizeof(KXS_VTXMEMBERTYPE_PSP_POS_F32) == 16 && sizeof(KXS_VTXMEMBERTYPE_PSP_COL_P32) == 4 &&
                    sizeof(KXS_VTXMEMBERTYPE_PSP_TEX_F32_DIFF) == 8)
static const Uint8 rows[] = { COL_5551(31, 0, 0, 1), POS_S16_15(0x8001, 2, 3), PAD_24 };
CHECK(rows_size, sizeof rows == 11)
int main(void) { return !(rows[0] == 0x1F && rows[1] == 0x80 && rows[2] == 0x01 && rows[3] == 0x80); }
)";
    // The program prints nothing by itself, so text in run is either compiler messages or the mark
    // of a failed run.
    const std::string run = BuildAndRun(checks, "psp_header");
    if (run == "skip") GTEST_SKIP() << "no C compiler";
    EXPECT_EQ(run, "");
}

}  // namespace
