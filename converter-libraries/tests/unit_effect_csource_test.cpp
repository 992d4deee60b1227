// The effect list as the runtime sees it: its C source compiles against the
// format header and holds the same values as its binary chunk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../converter/tests/records/out_chunk_reader.h"
#include "kxc_effect_list.h"
#include "kxwriter.h"

namespace {

// The returned text points at the literal's own storage, which lasts as long as the program; the
// length leaves out the terminator.
KXC_TEXT Text(const char* s) { return {const_cast<char*>(s), std::strlen(s)}; }

// Two subobjects over three meshsets; material 0 uses technique 1, material 1
// none. The texts hold what C string literals must escape.
struct EffectObject {
    KXC_OBJECT object;
    KXC_MATERIAL materials[2];
    KXC_SUBOBJECT subObjects[2];
    KXC_TRIGROUP groups[3];
    KXC_TEXT files[2];
    KXC_CUSTOMSHADER shaders[2];

    // The object points into this struct's own arrays, so a copied or moved EffectObject would
    // still refer to the old one. Tests build it in place and pass the address of its object.
    EffectObject() {
        zqcInitObject(&object);
        object.name = Text("box");
        for (KXC_MATERIAL& m : materials) zqcInitMaterial(&m);
        // With the meshset materials 0, 1, 0 set below, these two values give the technique index
        // list 1, -1, 1.
        materials[0].customShaderIndex = 1;
        materials[1].customShaderIndex = -1;
        object.materials = {2, materials, 2};
        files[0] = Text("fx\\shiny.fx");
        // Holds quotes, which would end a C string literal, and a comment end, which would close a
        // C comment around it.
        files[1] = Text("fx/\"odd\" */.fx");
        // The first value is the effect file index. Technique 0 refers to file 1 and technique 1
        // to file 0, so a writer that put out the technique's own position instead would give 0
        // and 1 and fail the checks.
        shaders[0] = {1, Text("Matte")};
        shaders[1] = {0, Text("Shiny\\1")};
        object.customShaders = {2, files, 2, shaders};

        // The zeroed heads, tails, counts and links are the empty lists that the appending loop
        // starts from; a null tail is how it knows a list's first element.
        std::memset(subObjects, 0, sizeof subObjects);
        std::memset(groups, 0, sizeof groups);
        const int32_t material[3] = {0, 1, 0};
        // Meshsets 0 and 1 go to the first subobject and 2 to the second, so the index list has to
        // run on across the subobject border to reach three entries.
        const int owner[3] = {0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            groups[i].materialIndex = material[i];
            KXC_TRIGROUPLIST& list = subObjects[owner[i]].groups;
            // Appends to a doubly linked list: the old tail becomes the predecessor, and either
            // its next link or, in an empty list, the head takes the new group.
            groups[i].prev = list.tail;
            if (list.tail) list.tail->next = &groups[i];
            else list.head = &groups[i];
            list.tail = &groups[i];
            ++list.count;
        }
        subObjects[0].next = &subObjects[1];
        subObjects[1].prev = &subObjects[0];
        object.subObjects = {2, &subObjects[0], &subObjects[1]};
    }
};

// Compiles `source` with a main() that checks the records and runs it.
// Empty on success, "skip" without a C compiler, else what went wrong.
std::string CompileAndRun(const std::string& source, const std::string& checks) {
    if (std::system("command -v cc >/dev/null 2>&1") != 0) return "skip";
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("kxeffect_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto c = dir / "effect.c", exe = dir / "effect", log = dir / "effect.log";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // compiler reads it. The include of string.h follows the source, which therefore has to
    // compile with nothing but kxformat.h before it.
    std::ofstream(c) << source << "\n#include <string.h>\nint main(void)\n{\n" << checks << "    return 0;\n}\n";
    // The format header is put in front by the command line, as the source is not changed to
    // include it. Warnings count as errors, and the compiler's messages go to the log.
    const std::string build = "cc -std=c99 -pedantic-errors -Werror -include kxformat.h -I'" +
                              outtest::FormatIncludeDir().string() + "' '" + c.string() + "' -o '" + exe.string() +
                              "' >'" + log.string() + "' 2>&1";
    std::string result;
    if (std::system(build.c_str()) != 0) {
        std::ifstream in(log);
        result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // An empty result means success to the callers, so a failure that leaves no messages still
        // needs a text.
        if (result.empty()) result = "cc failed";
    } else if (const int status = std::system(("'" + exe.string() + "'").c_str()); status != 0) {
        // The exit code is the number of the check that failed: a main() that returns 3 gives
        // "check 3 failed".
        result = "check " + std::to_string(WEXITSTATUS(status)) + " failed";
    }
    std::filesystem::remove_all(dir);
    return result;
}

}  // namespace

TEST(EffectListSource, CompilesAndHoldsTheValuesOfTheBinaryChunk) {
    EffectObject e;
    outtest::Capture out;
    out.Run([&](KXWriter* chain) { kxcOutputEffectList(chain, &e.object, {'Z', false}); });
    EXPECT_EQ(out.file.Unresolved(), 0) << "every pointer names a record of the chunk";

    // The binary record.
    const outtest::Chunk* chunk = out.file.Find("KZEF");
    // The reads below go through this pointer, so the test has to stop here when the chunk is
    // absent.
    ASSERT_NE(chunk, nullptr);
    // The main record is a type word followed by three pairs of count and pointer: files at 4 and
    // 8, techniques at 12 and 16, indices at 20 and 24.
    const uint32_t main = uint32_t(chunk->mainOffset);
    EXPECT_EQ(out.file.I32(main + 4), 2);
    EXPECT_EQ(out.file.I32(main + 12), 2);
    ASSERT_EQ(out.file.I32(main + 20), 3);
    const uint32_t files = out.file.Ptr(main + 8), techniques = out.file.Ptr(main + 16),
                   indices = out.file.Ptr(main + 24);
    // A file record takes 8 bytes with its name pointer at byte 4, so the name of file 1 is found
    // at 8 + 4 = 12.
    EXPECT_EQ(out.file.Str(files + 4), "fx\\shiny.fx");
    EXPECT_EQ(out.file.Str(files + 12), "fx/\"odd\" */.fx");
    // A technique record takes 16 bytes, the file index first and the name pointer at byte 4;
    // technique 1 is therefore read at 16 and 20.
    EXPECT_EQ(out.file.I32(techniques + 16), 0);
    EXPECT_EQ(out.file.Str(techniques + 20), "Shiny\\1");
    const int16_t expected[3] = {1, -1, 1};
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(out.file.I16(indices + 2 * i), expected[i]) << i;

    // The same values through the C compiler.
    const std::string checks =
        "    const KXS_EFFECTLIST *l = &kxeffectlist_box[0];\n"
        "    if (l->type != 0 || l->n_efffile != 2 || l->n_techname != 2 || l->n_techidx != 3) return 1;\n"
        "    if (strcmp(l->efffilelist[0].filename, \"fx\\\\shiny.fx\") != 0) return 2;\n"
        "    if (strcmp(l->efffilelist[1].filename, \"fx/\\\"odd\\\" *\" \"/.fx\") != 0) return 3;\n"
        "    if (l->technamelist[0].efffile_idx != 1 || strcmp(l->technamelist[0].name, \"Matte\") != 0) return 4;\n"
        "    if (l->technamelist[1].efffile_idx != 0 || strcmp(l->technamelist[1].name, \"Shiny\\\\1\") != 0)"
        " return 5;\n"
        "    if (l->techidxlist[0] != 1 || l->techidxlist[1] != -1 || l->techidxlist[2] != 1) return 6;\n";
    // Each check returns a number of its own, so the result tells which group of values differs.
    const std::string result = CompileAndRun(out.source, checks);
    // Without a C compiler the test rests on the binary checks above.
    if (result != "skip") { EXPECT_EQ(result, "") << out.source; }
}

TEST(EffectListSource, SeparateFileCompilesWhateverTheHeaderSays) {
    EffectObject e;
    KXRConvertOptions options{};
    options.outputFileType = 0;  // C source only
    const auto dir = std::filesystem::temp_directory_path() / ("kxeffect_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", dir.string().c_str());
    kxcResetError();
    // The header text contains a comment end. Copied unchanged into a C comment it would close
    // that comment early, and " 2008)" would be compiled as code.
    ASSERT_EQ(zqcOutputEffectListFile(&e.object, &options, {'Z', false}, "\tKX (Data from Maya */ 2008)\n"), 0);
    std::ifstream in(dir / "box.zte");
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text has been read in full by now, and removing the folder before the assertion means
    // that a failure, which leaves the test at once, does not leave the folder behind.
    std::filesystem::remove_all(dir);
    // A file that could not be opened gives an empty string; this check reports that before the
    // compiler is asked about it.
    ASSERT_NE(source.find("kxeffectlist_box"), std::string::npos) << source;
    const std::string compiled = outtest::CompileC(source, "box_zte");
    if (compiled != "skip") { EXPECT_EQ(compiled, "") << source; }
}

TEST(EffectListSource, ObjectWithoutMeshsetsPointsAtNoIndices) {
    EffectObject e;
    // Drops the subobjects and with them the meshsets, while the materials, effect files and
    // techniques stay. The list is still written, with two techniques and no indices.
    e.object.subObjects = {};
    outtest::Capture out;
    out.Run([&](KXWriter* chain) { kxcOutputEffectList(chain, &e.object, {'Z', false}); });
    EXPECT_EQ(out.file.Unresolved(), 0);
    const outtest::Chunk* chunk = out.file.Find("KZEF");
    ASSERT_NE(chunk, nullptr);
    const uint32_t main = uint32_t(chunk->mainOffset);
    EXPECT_EQ(out.file.I32(main + 20), 0);
    EXPECT_EQ(out.file.I32(main + 24), 0) << "no index list, no pointer";
    const std::string checks =
        "    const KXS_EFFECTLIST *l = &kxeffectlist_box[0];\n"
        "    if (l->n_techidx != 0 || l->techidxlist != NULL || l->n_techname != 2) return 1;\n";
    // The C source has to agree with the binary record: a null pointer, not the name of an array
    // without elements.
    const std::string result = CompileAndRun(out.source, checks);
    if (result != "skip") { EXPECT_EQ(result, "") << out.source; }
}
