// The C source of the PSP material writer compiles against the PSP format
// header, and a program built from it holds the same words as the binary file.
#include <gtest/gtest.h>

#include <string>

#include "psp/kxc_out_psp.h"
#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Writes the same mapped materials twice, as C text and as a binary chunk, and proves that both
// hold the same words. The words of the binary records are printed as arrays into a small C
// program, which is built together with the captured text, compares the two and reports through
// its exit status. The material tags must be mapped before the names are cut down, and both
// outputs must come from the same object.
class PspCSourceMaterialTest : public WriterTest {};

TEST_F(PspCSourceMaterialTest, RecordsCompileAndHoldTheBinaryWords) {
    options_.duplicateDblSidePoly = 0;
    Object obj("my obj");
    KXC_MATERIAL& bare = obj.AddMaterial("bare__KuDNfCbX0xfffffffe_L1Bl5Pm0x01020304Loc");
    bare.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    bare.specularGlossiness = 0.5f;
    obj.AddMaterial("one/tex__Ku_T1BbSsCdLs0x3f000000Lo0xbf800000UcMe");
    KXC_TEXTURE& single = obj.AddTexture(1);
    single.pictureIndex = 3;
    single.offsetU = 0.5f;
    obj.AddMaterial("layered__Ku_L2AtfBlf_T2BaNa");
    for (int i = 0; i < 3; ++i) obj.AddTexture(2).pictureIndex = i;
    obj.object.uvFormat = KXC_PSP_UV_UINT8_SCALED;
    obj.object.uvScale = {2.0f, 2.0f};
    obj.object.uvOffset = {-1.0f, 0.0f};
    KXC_OBJECT* o = obj.Bind();
    // The settings are read from the tags in the material names, so this has to run before the
    // names are replaced below.
    kxcMapMaterialsPSP(o, &options_);
    // The core drops the tags from the names before the output.
    Name(obj.materials[0].name, "bare");
    // The slash cannot stand in a C identifier; the label looked up later is kxmaterial_one_tex.
    Name(obj.materials[1].name, "one/tex");
    Name(obj.materials[2].name, "layered");

    outtest::Capture capture;
    capture.Run([&](KXWriter* chain) {
        kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 2);
        kxcOutputMaterialListPSP(chain, o);
        kxwEndChunk(chain);
    });
    EXPECT_EQ(capture.file.Unresolved(), 0);

    Chain chain;
    kxcOutputMaterialListPSP(chain, o);
    Output out = chain.Finish();

    // Words before each record's first pointer; pointers are host-sized in C.
    struct Record {
        const char* label;
        size_t words;
    };
    // The counts end just behind the blend word whose offset is checked below: 192 / 4 + 1 = 49
    // words for a single texture record and 332 / 4 + 1 = 84 for a layered one.
    const Record records[] = {{"kxmaterial_bare", 49}, {"kxmaterial_one_tex", 49}, {"kxmaterial_layered", 84}};
    // The typedefs stop the build if a field has moved, which would make the word comparison
    // meaningless. Check prints the first word that differs and returns 1.
    std::string checks =
        "#include <stddef.h>\n#include <stdio.h>\n"
        "typedef char singleCmd[offsetof(KXS_MATERIAL_SINGLE_TEX_CMD, cmd) == 12 ? 1 : -1];\n"
        "typedef char singleBlend[offsetof(KXS_MATERIAL_SINGLE_TEX_CMD, texBlend) == 192 ? 1 : -1];\n"
        "typedef char multiCmd2[offsetof(KXS_MATERIAL_MULTI_TEX_CMD, cmd2nd) == 192 ? 1 : -1];\n"
        "typedef char multiBlend[offsetof(KXS_MATERIAL_MULTI_TEX_CMD, texBlend2) == 332 ? 1 : -1];\n"
        "static int Check(const char *name, const void *record, const Uint32 *expected, size_t count) {\n"
        "    const Uint32 *words = (const Uint32 *)record;\n"
        "    size_t i;\n"
        "    for (i = 0; i < count; ++i)\n"
        "        if (words[i] != expected[i]) {\n"
        "            printf(\"%s word %u: %08lx, binary %08lx\\n\", name, (unsigned)i, (unsigned long)words[i],\n"
        "                   (unsigned long)expected[i]);\n"
        "            return 1;\n"
        "        }\n"
        "    return 0;\n"
        "}\n";
    std::string calls;
    for (const Record& r : records) {
        const size_t at = out.Label(r.label);
        checks += std::string("static const Uint32 ") + r.label + "_words[] = {";
        // The u suffix keeps words with the top bit set unsigned. The comma after the last value
        // is allowed in a C initializer.
        for (size_t i = 0; i < r.words; ++i) checks += std::to_string(out.U32(at + 4 * i)) + "u,";
        checks += "};\n";
        // Using |= lets the program go on after a mismatch, so one run reports each record that
        // differs.
        calls += std::string("    failed |= Check(\"") + r.label + "\", " + r.label + ", " + r.label + "_words, " +
                 std::to_string(r.words) + ");\n";
    }
    // Pointers differ between host and binary file, so the pointer list is checked by meaning:
    // entry 2 must have the layered type and entry 1 must hold the address of its record.
    checks += "int main(void) {\n    int failed = 0;\n" + calls +
              "    failed |= kxmatptrlist_my_obj[2].type != KXD_MATTYPE_DATA_MULTI;\n"
              "    failed |= kxmatptrlist_my_obj[1].ptr != (void *)kxmaterial_one_tex;\n"
              "    return failed;\n}\n";
    // The flag fragment includes its line break and three tabs, so a change of indentation in the
    // writer fails here as well.
    for (const char* text : {"KXS_MATERIAL_MULTI_TEX_CMD kxmaterial_layered[] =", "KXD_MATFLAG_CALLBACK",
                             "KXD_TEXMAPTYPE_ENVIRONMENT |\n\t\t\tKXD_TEXMAPTYPE_UV_OFFSET", "KXD_CALCMODE_SEPARATE",
                             "KXD_ABLENDOP_PSP_ABS", "KXD_LOGICOP_PSP_COPY_INVERT", "KXD_TEXFUNC_PSP_ADD"})
        EXPECT_NE(capture.source.find(text), std::string::npos) << text;
    // The program needs the captured definitions ahead of the checks that refer to them. An empty
    // result means that it compiled and returned 0.
    EXPECT_EQ(outtest::RunC(capture.source + checks, "materials", "kxformat_psp.h"), "") << capture.source;
}

}  // namespace
