// Conversions through the libraries, as the front end runs them: the host
// owns the scene, installs its callbacks and passes its option record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host_support.h"
#include "records/out_chunk_reader.h"
#include "ttlib.h"

using namespace hosttest;

namespace {

// What the callbacks report during one run. The callbacks take no user pointer, so they have to
// write to a global, and every Converter in a test shares it. Entries of written and kinds are
// pushed in pairs: kinds[i] belongs to written[i].
struct Record {
    std::vector<int> phases;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::string> written;
    std::vector<uint32_t> kinds;  // data kinds of the written files
    std::string log;
};
// OutputWith empties this before it calls the library, so after a run it describes that run alone,
// whichever Converter made it. Read what is needed before starting the next run.
Record g_record;

// Keeps the phase numbers in order of arrival, repeats included, so a test can compare the whole
// sequence or count one phase.
void OnPhase(int phase) { g_record.phases.push_back(phase); }
// A null text is stored as an empty string, because building a std::string from a null pointer is
// undefined behaviour.
void OnError(int code, const char* text) { g_record.errors.emplace_back(code, text ? text : ""); }
// Both vectors must grow together here. A push to just one of them would shift the index by which
// a test finds the data kind of a path.
void OnOutputFile(KXCOutputFileInfo* info) {
    g_record.written.push_back(info->path);
    g_record.kinds.push_back(info->dataKind);
}
void OnLog(const char* text) { g_record.log += text; }

// Joins the reported errors into one "code text" line each. The tests stream it into their
// assertions, so that a failed conversion shows the library's own messages beside the return
// value.
std::string Errors() {
    std::string all;
    for (const auto& e : g_record.errors) all += std::to_string(e.first) + " " + e.second + "\n";
    return all;
}

// One loaded converter library with the option record passed to it. The options belong to the
// instance and outlive a run, while the results land in the shared g_record.
class Converter {
public:
    // Installs the callbacks before any conversion can run. If the library does not load, the
    // constructor leaves early with type_ still null, so each test has to assert Loaded() before
    // it uses the object.
    explicit Converter(const char* name) : lib_(name) {
        if (!lib_.Loaded()) return;
        // Get casts the export to the function type named here, and the compiler cannot check that
        // type against the library. A changed signature has to be changed in these lines as well.
        lib_.Get<void (*)(KXCErrorCallback)>("kxcSetErrorCallback")(OnError);
        lib_.Get<void (*)(KXCOutputFileCallback)>("kxcSetOutputFileCallback")(OnOutputFile);
        lib_.Get<void (*)(KXCMessageCallback)>("kxcSetPrintLogCallback")(OnLog);
        lib_.Get<ZqrToKxSetProgressCallbackFunc>("ZqrToKxSetProgressCallback")(OnPhase);
        // The host holds a record of the current option build, as the Maya
        // plug-ins do; the library takes it by field name into its own.
        type_ = HostOptionType(lib_);
        // The defaults come from the library's own option type, so the tests set just the fields
        // they care about. Without a type the record stays zero and Loaded() reports false.
        if (type_) type_->setDefaults(&options_);
    }
    // Needs both the library and its option type, since Output passes type_ along with the record.
    bool Loaded() const { return lib_.Loaded() && type_; }
    // Gives out the record itself, not a copy. Values set for one run stay for the next run of the
    // same Converter, so a loop must assign every option that varies between its passes.
    KXRConvertOptions& Options() { return options_; }
    // Points the options at a directory and resets three fields. Call it before the test's own
    // settings: it puts addSceneName and outputTexture back to 0, so a test that wants either one
    // sets it to 1 afterwards. The other options keep what an earlier run left in them.
    void OutputTo(const TempDir& dir) {
        // The target is a fixed array in the record; snprintf ends it with a null and cuts a path
        // that is too long instead of writing past the array.
        std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", dir.Path().c_str());
        options_.outputFileType = 2;  // C source and binary
        options_.outputTexture = 0;   // the scene's picture is not on disk
        options_.addSceneName = 0;    // files named after the object alone
    }
    int Output(ZQR_HANDLE* scene) { return OutputWith(scene, type_, &options_); }
    // Takes the type and the record as separate arguments, so a test can pass null for both, which
    // Output cannot do. The return value is the library's code: 0 for success, otherwise the
    // number of the failure.
    int OutputWith(ZQR_HANDLE* scene, const KXRChunkType* type, const void* record) {
        // Cleared before the call, not after it, so the results of the run stay readable until the
        // next one.
        g_record = {};
        return lib_.Get<ZqrToKxOutputFunc>("ZqrToKxOutput")(scene, type, record);
    }
    Library& Lib() { return lib_; }

private:
    Library lib_;
    // Looked up through lib_ in the constructor body. The null default is what Loaded() sees when
    // the constructor returned early.
    const KXRChunkType* type_ = nullptr;
    KXRConvertOptions options_{};
};

// Tells whether a chunk id occurs anywhere in the file. It compares text, not pointers, and
// ignores order; tests that depend on the order compare the whole id list instead.
bool Holds(const std::vector<std::string>& ids, const char* id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Runs both scenes through the same Converter, so the second pass also shows that a library can
// convert again after an earlier run.
TEST(ConverterLibraryRun, DirectXGeneration2ConvertsTriangleAndTexturedScenes) {
    Converter dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "one triangle");
        TempDir dir;
        dx.OutputTo(dir);
        Scene scene = TriangleScene(textured);
        ASSERT_EQ(dx.Output(&scene.scene), 0) << Errors();
        // The order of the notifications matters, not just their set: the texture phase, 3, comes
        // before the output phase, 2. Without a step count from the host, each phase is reported
        // once.
        EXPECT_EQ(g_record.phases, (std::vector<int>{0, 1, 3, 2}));
        EXPECT_TRUE(g_record.errors.empty()) << Errors();

        const std::vector<uint8_t> bytes = dir.Bytes("tri.zko");
        // Has to be an ASSERT: the next line reads four bytes from the start, which would run past
        // the end of a shorter or empty vector.
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KZIF");
        const std::vector<std::string> ids = ChunkIds(bytes);
        for (const char* id : {"KZOB", "KOF0", "KEND"}) EXPECT_TRUE(Holds(ids, id)) << id;
        // Comparing with the flag checks both directions: the textured scene must have the chunk
        // and the plain triangle must lack it. The list is expected even though OutputTo switches
        // the output of the pictures themselves off.
        EXPECT_EQ(Holds(ids, "KZTL"), textured) << "a texture list only with a texture";
        // The host learns of the file through the callback as a full path, so the name is joined
        // to the directory before the search.
        EXPECT_TRUE(std::find(g_record.written.begin(), g_record.written.end(), (dir.Path() / "tri.zko").string()) !=
                    g_record.written.end());
    }
}

// Converts a scene with an object, a motion, a camera and a light, and expects a binary and a text
// file for each of the four.
TEST(ConverterLibraryRun, DirectXGeneration2ConvertsTheRecordsFixtureScene) {
    Converter dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    TempDir dir;
    dx.OutputTo(dir);
    KXRConvertOptions& o = dx.Options();
    // OutputTo set this to 0. With 1 the scene's name goes in front, so the object's file is
    // demo_cube.zko, where the triangle tests get a plain tri.zko.
    o.addSceneName = 1;
    o.outputObject = o.outputNodeMotion = o.outputCamera = o.outputLight = 1;
    // With these values the camera and the light arrive in files of their own, demo_cam.zkc and
    // demo_lamp.zkl, which the table below looks for.
    o.cameraFileType = o.lightFileType = 0;
    o.useOutputFileName = 0;
    ZQR_HANDLE scene = FixtureScene();
    ASSERT_EQ(dx.Output(&scene), 0) << Errors();
    EXPECT_EQ(g_record.phases, (std::vector<int>{0, 1, 3, 2}));
    struct Expected {
        const char* file;
        const char* chunk;
    } expected[] = {
        {"demo_cube.zko", "KZOB"}, {"demo_cube.zkm", "KZMO"}, {"demo_cam.zkc", "KZCA"}, {"demo_lamp.zkl", "KZLI"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        const std::vector<std::string> ids = ChunkIds(dir.Bytes(e.file));
        // Stops here when there are no chunks, because front() on an empty vector is undefined.
        // The directory listing in the message shows which files were written instead.
        ASSERT_FALSE(ids.empty()) << ::testing::PrintToString(dir.Files());
        EXPECT_EQ(ids.front(), "KZIF");
        for (const char* id : {e.chunk, "KOF0", "KEND"}) EXPECT_TRUE(Holds(ids, id)) << ::testing::PrintToString(ids);
        std::string text(e.file);
        // The binary and the text file differ in the middle letter of the extension, the last but
        // one character of the name: demo_cube.zko becomes demo_cube.zto and demo_cam.zkc becomes
        // demo_cam.ztc. This holds for extensions of three letters.
        text[text.size() - 2] = 't';
        EXPECT_FALSE(dir.Bytes(text).empty()) << text;
    }
}

// Checks the size first, so an empty or short file gives false instead of a read past its end. The
// id must have at least four characters, since memcmp reads four from it too.
bool StartsWith(const std::vector<uint8_t>& bytes, const char* id) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), id, 4) == 0;
}

// Runs one set of checks on a little-endian and a big-endian target. What differs between them,
// such as file names, chunk ids, byte order and the header for the C text, sits in the table, so
// another target of this kind needs a row and not a new test.
TEST(ConverterLibraryRun, TorvelineAndPlayStation3ConvertTheRecordsFixtureScene) {
    struct Case {
        const char* library;
        const char* binary;
        const char* text;
        const char* info;
        const char* object;
        bool bigEndian;
        const char* header;  // C source checked against it
        const char* morphBinary;
        const char* morphText;
    } cases[] = {
        {"ZqrToKxQV", "demo_cube.qko", "demo_cube.qto", "KQIF", "KQOB", false, "kxformat_board.h", "demo_cube.qkg",
         "demo_cube.qtg"},
        {"ZqrToKxPS3", "demo_cube.cko", "demo_cube.cto", "KCIF", "KCOB", true, "kxformat_ps3.h", "demo_cube.ckg",
         "demo_cube.ctg"},
    };
    for (const Case& c : cases) {
        Converter target(c.library);
        ASSERT_TRUE(target.Loaded()) << target.Lib().Error();
        // Both vertex formats go through the same Converter, so vertexFormat is assigned in each
        // pass; otherwise the second would repeat the first.
        for (int32_t vertexFormat : {0, 1}) {
            SCOPED_TRACE(std::string(c.library) + " vertex format " + std::to_string(vertexFormat));
            TempDir dir;
            target.OutputTo(dir);
            KXRConvertOptions& o = target.Options();
            o.addSceneName = 1;
            o.outputObject = o.outputNodeMotion = 1;
            o.useOutputFileName = 0;
            o.vertexFormat = vertexFormat;
            o.floatValueComment = o.debugComment = 1;
            // The first switch asks for the morph target list, the second puts it in its own file.
            // The checks at the end of the loop body depend on both.
            o.outputMorphTargetList = o.separateMorphTargetList = 1;
            o.morphVtxPosition = 1;
            ZQR_HANDLE scene = FixtureSceneWithMorph();
            g_record = {};
            ASSERT_EQ(target.Output(&scene), 0) << Errors();
            const std::vector<uint8_t> bytes = dir.Bytes(c.binary);
            outtest::ChunkFile file;
            // Parse returns an empty string on success and a description otherwise, so comparing
            // with "" prints the reason for a failure. It must succeed before the queries on file
            // below mean anything.
            ASSERT_EQ(file.Parse(bytes), "") << ::testing::PrintToString(dir.Files());
            EXPECT_EQ(file.BigEndian(), c.bigEndian);
            EXPECT_EQ(ChunkIds(bytes).front(), c.info);
            ASSERT_NE(file.Find(c.object), nullptr);
            EXPECT_EQ(file.Unresolved(), 0);
            const std::vector<uint8_t> text = dir.Bytes(c.text);
            const std::string source(text.begin(), text.end());
            for (const char* record : {"kxmeshsetlist_", "kxmatptrlist_", "kxprimlistptrlist_", "MSST_RESERVED0"})
                EXPECT_NE(source.find(record), std::string::npos) << record;
            // Common vertex records look the same on both targets, so format 1 is tested first.
            // For format 0 the byte order picks the target's own record: KXS_VTXLIST_PS3_DESC for
            // the big-endian library, kxvtxarray_ for the other.
            const char* vertices = vertexFormat == 1 ? "KXS_VTXLIST_COMMON" : c.bigEndian ? "KXS_VTXLIST_PS3_DESC"
                                                                                          : "kxvtxarray_";
            EXPECT_NE(source.find(vertices), std::string::npos) << vertices;
            // The text output has to be valid C against the target's format header, which the
            // searches for single names above cannot show. An empty result means that the compiler
            // accepted it.
            EXPECT_EQ(outtest::CompileC(source, "object", c.header), "");

            // The morph target list in a file of its own: its binary and its C text.
            const std::vector<uint8_t> morphBytes = dir.Bytes(c.morphBinary);
            ASSERT_TRUE(StartsWith(morphBytes, c.info)) << ::testing::PrintToString(dir.Files());
            outtest::ChunkFile morph;
            ASSERT_EQ(morph.Parse(morphBytes), "");
            EXPECT_EQ(morph.BigEndian(), c.bigEndian);
            // The separate file must hold the morph data without a second copy of the object.
            EXPECT_EQ(morph.Find(c.object), nullptr);
            // A file without any relocations would pass the next check without proving anything,
            // so there has to be at least one pointer to resolve.
            EXPECT_GT(morph.RelocationCount(), 0u);
            EXPECT_EQ(morph.Unresolved(), 0);
            const std::vector<uint8_t> morphText = dir.Bytes(c.morphText);
            const std::string morphSource(morphText.begin(), morphText.end());
            // Format 0 must also bring kxmorphtgtdesc_ records. For format 1 this repeats a name
            // that is already in the list below, so it adds no further demand.
            const char* arrays = vertexFormat == 1 ? "kxmorphtgtlist_" : "kxmorphtgtdesc_";
            for (const char* record : {"kxmorphtgtlist_", "lift", arrays})
                EXPECT_NE(morphSource.find(record), std::string::npos) << record;
            EXPECT_EQ(outtest::CompileC(morphSource, "morph", c.header), "");
        }
    }
}

// The PSP library in its four record layouts: strips or indexed primitives,
// subobjects or node-ex records; and once with the common vertex records.
TEST(ConverterLibraryRun, PspConvertsTheRecordsFixtureSceneInEveryLayout) {
    Converter psp("ZqrToKxPSP");
    ASSERT_TRUE(psp.Loaded()) << psp.Lib().Error();
    // One combination of the three options, with the names that its C text must contain and those
    // it must not. The absent list catches a library that writes the records of two layouts at
    // once.
    struct Layout {
        int32_t vertexFormat, indexFormat, priorityNode;
        std::vector<const char*> records, absent;
    } layouts[] = {
        {0, 0, 0, {"kxvtxbuff_", "kxvtxnumlist_", "KXS_VTXLIST_PSP_VTXDESC", "KXD_PRIMITIVE_PSP_NONE", "kxsubobjlist_"},
         {"kxprimidxlist_", "kxnodeex_"}},
        {0, 1, 0, {"kxprimidxlist_", "kxprimdesc_", "KXD_VTXLIST_PSP_VTXDESC_SINGLE_IDX", "kxsubobjlist_"}, {"kxnodeex_"}},
        {0, 0, 1, {"kxnodeex_", "kxnodeexptrlist_", "kxmaterialsetdesclist_", "KXD_OBJTYPE_PRIORITYNODE_OBJECT"},
         {"kxsubobjlist_", "kxnodelist_"}},
        {0, 1, 1, {"kxnodeex_", "kxprimdesc_", "kxmeshsetexlist_"}, {"kxsubobjlist_"}},
        {1, 0, 0, {"KXS_VTXLIST_COMMON", "kxsubobjlist_"}, {"kxvtxbuff_"}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE("vertex format " + std::to_string(l.vertexFormat) + ", index format " +
                     std::to_string(l.indexFormat) + ", node-ex " + std::to_string(l.priorityNode));
        TempDir dir;
        psp.OutputTo(dir);
        KXRConvertOptions& o = psp.Options();
        o.addSceneName = 1;
        o.outputObject = o.outputNodeMotion = 1;
        o.useOutputFileName = 0;
        // The three options of the layout are set in each pass, zeros included, because psp keeps
        // its options. Without that, the last layout, {1, 0, 0}, would still run with the node-ex
        // setting of the one before.
        o.vertexFormat = l.vertexFormat;
        o.indexFormat = l.indexFormat;
        o.priorityNodeObject = l.priorityNode;
        o.floatValueComment = o.debugComment = 1;
        o.outputMorphTargetList = o.separateMorphTargetList = 1;
        o.morphVtxPosition = 1;
        ZQR_HANDLE scene = FixtureSceneWithMorph();
        g_record = {};
        ASSERT_EQ(psp.Output(&scene), 0) << Errors();
        const std::vector<uint8_t> bytes = dir.Bytes("demo_cube.uko");
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(bytes), "") << ::testing::PrintToString(dir.Files());
        EXPECT_FALSE(file.BigEndian());
        EXPECT_EQ(ChunkIds(bytes).front(), "KUIF");
        ASSERT_NE(file.Find("KUOB"), nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
        const std::vector<uint8_t> text = dir.Bytes("demo_cube.uto");
        const std::string source(text.begin(), text.end());
        for (const char* record : l.records) EXPECT_NE(source.find(record), std::string::npos) << record;
        // The search is for a plain substring, so an unwanted name counts wherever it stands in
        // the text, in a comment as well as in a declaration.
        for (const char* record : l.absent) EXPECT_EQ(source.find(record), std::string::npos) << record;
        EXPECT_NE(source.find("kxmaterial_"), std::string::npos);
        EXPECT_EQ(outtest::CompileC(source, "object", "kxformat_psp.h"), "");

        // The morph file opens with the same info chunk as the object file and is parsed on its
        // own, so its pointers have to resolve without the object file.
        const std::vector<uint8_t> morphBytes = dir.Bytes("demo_cube.ukg");
        ASSERT_TRUE(StartsWith(morphBytes, "KUIF")) << ::testing::PrintToString(dir.Files());
        outtest::ChunkFile morph;
        ASSERT_EQ(morph.Parse(morphBytes), "");
        EXPECT_GT(morph.RelocationCount(), 0u);
        EXPECT_EQ(morph.Unresolved(), 0);
        const std::vector<uint8_t> morphText = dir.Bytes("demo_cube.utg");
        const std::string morphSource(morphText.begin(), morphText.end());
        const char* arrays = l.vertexFormat == 1 ? "kxmorphtgtlist_" : "kxmorphtgtdesc_";
        for (const char* record : {"kxmorphtgtlist_", "lift", arrays})
            EXPECT_NE(morphSource.find(record), std::string::npos) << record;
        EXPECT_EQ(outtest::CompileC(morphSource, "morph", "kxformat_psp.h"), "");
    }
}

// The Xbox library in both byte orders, with subobjects and with node-ex records.
TEST(ConverterLibraryRun, XboxConvertsTheRecordsFixtureSceneInBothByteOrders) {
    Converter xb("ZqrToKxXB");
    ASSERT_TRUE(xb.Loaded()) << xb.Lib().Error();
    // The byte order also changes the names: reverseEndian 0 gives the letter x and 1 gives y, in
    // the file extensions and in the chunk ids alike.
    struct Layout {
        int32_t reverseEndian, priorityNode;
        const char* letter;  // of the file names and chunk ids
        std::vector<const char*> records;
    } layouts[] = {
        {0, 0, "x", {"kxsubobjlist_", "kxprimitivestriplist_"}},
        {1, 0, "y", {"kxsubobjlist_"}},
        {1, 1, "y", {"kxnodeex_", "kxnodeexptrlist_", "kxmaterialsetdesclist_"}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE("reverseEndian " + std::to_string(l.reverseEndian) + ", node-ex " +
                     std::to_string(l.priorityNode));
        // The upper-case letter builds the chunk ids and the lower-case one the file names. For y
        // that makes demo_cube.yko with the chunks KYIF and KYOB.
        const std::string letter = l.letter, upper = letter == "x" ? "X" : "Y";
        TempDir dir;
        xb.OutputTo(dir);
        KXRConvertOptions& o = xb.Options();
        o.addSceneName = 1;
        o.outputObject = o.outputNodeMotion = 1;
        o.useOutputFileName = 0;
        o.vertexFormat = 0;
        o.reverseEndian = l.reverseEndian;
        o.priorityNodeObject = l.priorityNode;
        o.floatValueComment = o.debugComment = 1;
        o.outputMorphTargetList = o.separateMorphTargetList = 1;
        o.morphVtxPosition = 1;
        ZQR_HANDLE scene = FixtureSceneWithMorph();
        g_record = {};
        ASSERT_EQ(xb.Output(&scene), 0) << Errors();
        const std::vector<uint8_t> bytes = dir.Bytes("demo_cube." + letter + "ko");
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(bytes), "") << ::testing::PrintToString(dir.Files());
        // Compares the byte order found by the parser with the one requested, so a file that has
        // the right name but the wrong order fails.
        EXPECT_EQ(file.BigEndian(), l.reverseEndian == 1);
        EXPECT_EQ(ChunkIds(bytes).front(), "K" + upper + "IF");
        ASSERT_NE(file.Find("K" + upper + "OB"), nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
        const std::vector<uint8_t> text = dir.Bytes("demo_cube." + letter + "to");
        const std::string source(text.begin(), text.end());
        for (const char* record : {"kxmatcolor_", "kxmatlogic_", "kxmatdesc_", "kxmatptrlist_",
                                   "KXS_VTXLIST_DX_DESC", "KXS_VTXTYPE_XB_"})
            EXPECT_NE(source.find(record), std::string::npos) << record;
        for (const char* record : l.records) EXPECT_NE(source.find(record), std::string::npos) << record;
        EXPECT_EQ(outtest::CompileC(source, "object", "kxformat_xbox.h"), "");

        const std::vector<uint8_t> morphBytes = dir.Bytes("demo_cube." + letter + "kg");
        ASSERT_TRUE(StartsWith(morphBytes, ("K" + upper + "IF").c_str())) << ::testing::PrintToString(dir.Files());
        outtest::ChunkFile morph;
        ASSERT_EQ(morph.Parse(morphBytes), "");
        EXPECT_EQ(morph.BigEndian(), l.reverseEndian == 1);
        EXPECT_EQ(morph.Unresolved(), 0);
        const std::vector<uint8_t> morphText = dir.Bytes("demo_cube." + letter + "tg");
        const std::string morphSource(morphText.begin(), morphText.end());
        EXPECT_NE(morphSource.find("lift"), std::string::npos);
        EXPECT_EQ(outtest::CompileC(morphSource, "morph", "kxformat_xbox.h"), "");
    }
}

// The whole GameCube library: big-endian files with chunks of 32 bytes,
// materials, display lists or strip arrays, morph data and the picture as a
// GameCube container.
TEST(ConverterLibraryRun, GameCubeConvertsTheRecordsFixtureSceneWithAndWithoutDisplayLists) {
    Converter gc("ZqrToKxGC");
    ASSERT_TRUE(gc.Loaded()) << gc.Lib().Error();
    // The source picture lies outside the output directory, so the search below sees what the
    // library wrote and nothing else. It is made once, ahead of the loop, because both passes use
    // it.
    TempDir pictures;
    const std::filesystem::path wood = pictures.Path() / "wood.tga";
    WriteTga(wood, 64, 64);
    for (int32_t displayList : {1, 0}) {
        SCOPED_TRACE("display list " + std::to_string(displayList));
        TempDir dir;
        gc.OutputTo(dir);
        KXRConvertOptions& o = gc.Options();
        o.addSceneName = 1;
        // Texture output is switched back on after OutputTo cleared it; here the picture does
        // exist on disk.
        o.outputObject = o.outputNodeMotion = o.outputTexture = 1;
        o.useOutputFileName = 0;
        o.displayList = displayList;
        o.vtxMaxBoneCount = 4;  // the library's default "auto" is refused by the option check
        o.floatValueComment = o.debugComment = 1;
        o.outputMorphTargetList = o.separateMorphTargetList = 1;
        o.morphVtxPosition = 1;
        ZQR_HANDLE scene = FixtureSceneWithMorph(wood.c_str());
        g_record = {};
        ASSERT_EQ(gc.Output(&scene), 0) << Errors();
        const std::string files = ::testing::PrintToString(dir.Files());

        for (const char* name : {"demo_cube.gko", "demo_cube.gkg"}) {
            SCOPED_TRACE(name);
            const std::vector<uint8_t> bytes = dir.Bytes(name);
            ASSERT_TRUE(StartsWith(bytes, "KGIF")) << files;
            outtest::ChunkFile file;
            ASSERT_EQ(file.Parse(bytes), "");
            EXPECT_TRUE(file.BigEndian());
            EXPECT_EQ(file.Unresolved(), 0);
            EXPECT_GT(file.RelocationCount(), 0u);
            // Each chunk must end on a multiple of 32 bytes. An end at 96 passes, while one at 100
            // leaves 4 and fails, naming the chunk.
            for (const outtest::Chunk& c : file.chunks()) EXPECT_EQ(c.dataEnd % 32, 0u) << c.id;
        }
        // Parsed again because the file of the loop above is gone by now, and the object chunk is
        // expected in just one of the two files.
        outtest::ChunkFile object;
        ASSERT_EQ(object.Parse(dir.Bytes("demo_cube.gko")), "");
        ASSERT_NE(object.Find("KGOB"), nullptr);

        const std::vector<uint8_t> text = dir.Bytes("demo_cube.gto");
        const std::string source(text.begin(), text.end());
        // The display list option decides which primitive type the text names, so each pass looks
        // for a different constant.
        const char* primitives = displayList ? "KXS_PRIMTYPE_GC_DISPLAYLIST" : "KXS_PRIMTYPE_GC_ONLY_STRIP_R";
        for (const char* record : {"KXS_MATERIAL_TEXTURE kxmaterial_demo_cube_wood[]", "kxmatptrlist_",
                                   "kxvtxlistptrlist_", "kxprimlistptrlist_", primitives})
            EXPECT_NE(source.find(record), std::string::npos) << record;
        EXPECT_EQ(outtest::CompileC(source, "object", "kxformat_gc.h"), "");
        const std::vector<uint8_t> morphText = dir.Bytes("demo_cube.gtg");
        const std::string morphSource(morphText.begin(), morphText.end());
        EXPECT_NE(morphSource.find("lift"), std::string::npos);
        EXPECT_EQ(outtest::CompileC(morphSource, "morph", "kxformat_gc.h"), "");

        std::filesystem::path container;
        // Searches the subdirectories too, so the test does not depend on where below the output
        // directory the library puts its textures.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
            if (e.path().extension() == ".gvr") container = e.path();
        ASSERT_FALSE(container.empty()) << files;
        // Zeroed so that no level holds a stray pointer before the loader fills it in.
        PVR_Input input{};
        int width = 0, height = 0, kind = 0;
        ASSERT_EQ(TTLoadContainerInputFile(&input, nullptr, &width, &height, nullptr, &kind, container.c_str()), 0);
        EXPECT_EQ(kind, 8) << "a GameCube container";
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 64);
        EXPECT_NE(input.levels[0].texels, nullptr);
        // The loader allocated the decoded levels and the caller frees them. The checks since the
        // load are EXPECTs, which carry on after a failure, so this line is still reached; an
        // ASSERT among them would return early and leak.
        TTFreeDecodedInput(&input);
    }
}

// The whole Xbox 360 library: the Direct3D 9 records under the letter E,
// big-endian, in every file of the fixture scene, and its picture as DDS.
TEST(ConverterLibraryRun, Xbox360ConvertsTheRecordsFixtureSceneBigEndian) {
    Converter x360("ZqrToKxX360");
    ASSERT_TRUE(x360.Loaded()) << x360.Lib().Error();
    TempDir pictures;
    const std::filesystem::path wood = pictures.Path() / "wood.tga";
    WriteTga(wood, 64, 64);
    TempDir dir;
    x360.OutputTo(dir);
    KXRConvertOptions& o = x360.Options();
    o.addSceneName = 1;
    o.outputObject = o.outputNodeMotion = o.outputCamera = o.outputLight = o.outputTexture = 1;
    o.cameraFileType = o.lightFileType = 0;
    o.useOutputFileName = 0;
    o.floatValueComment = o.debugComment = 1;
    o.outputMorphTargetList = o.separateMorphTargetList = 1;
    o.morphVtxPosition = 1;
    ZQR_HANDLE scene = FixtureSceneWithMorph(wood.c_str());
    ASSERT_EQ(x360.Output(&scene), 0) << Errors();
    EXPECT_EQ(g_record.phases, (std::vector<int>{0, 1, 3, 2}));
    const std::string files = ::testing::PrintToString(dir.Files());

    // Here the morph list and the motion are checked as well, each in its own file with its own
    // main chunk behind the common KEIF.
    struct Expected {
        const char* file;
        const char* chunk;
    } expected[] = {{"demo_cube.eko", "KEOB"},
                    {"demo_cube.ekg", "KEMT"},
                    {"demo_cube.ekm", "KEMO"},
                    {"demo_cam.ekc", "KECA"},
                    {"demo_lamp.ekl", "KELI"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        const std::vector<uint8_t> bytes = dir.Bytes(e.file);
        ASSERT_TRUE(StartsWith(bytes, "KEIF")) << files;
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(bytes), "");
        EXPECT_TRUE(file.BigEndian());
        EXPECT_NE(file.Find(e.chunk), nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
    }
    outtest::ChunkFile object;
    ASSERT_EQ(object.Parse(dir.Bytes("demo_cube.eko")), "");
    // The texture list shares the object's file in this run, so both chunks are looked up in the
    // same parse.
    EXPECT_NE(object.Find("KETL"), nullptr);
    EXPECT_GT(object.RelocationCount(), 0u);

    for (const char* text : {"demo_cube.eto", "demo_cube.etg"}) {
        SCOPED_TRACE(text);
        const std::vector<uint8_t> bytes = dir.Bytes(text);
        const std::string source(bytes.begin(), bytes.end());
        EXPECT_EQ(outtest::CompileC(source, "x360", "kxformat_d3d9.h"), "");
    }
    const std::vector<uint8_t> text = dir.Bytes("demo_cube.eto");
    const std::string source(text.begin(), text.end());
    for (const char* record : {"kxmatptrlist_", "kxvtxlistptrlist_", "KXS_VTXLIST_DX_DESC", "kxsubobjlist_"})
        EXPECT_NE(source.find(record), std::string::npos) << record;

    std::vector<std::filesystem::path> textures;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (e.path().extension() == ".dds") textures.push_back(e.path());
    // Exactly one: the scene has a single picture, so none means that it was not converted and two
    // that it was written twice. The ASSERT also protects textures[0] below.
    ASSERT_EQ(textures.size(), 1u) << files;
    std::ifstream dds(textures[0], std::ios::binary);
    // Starts as zeros, so if the file cannot be opened or is too short the comparison fails
    // cleanly instead of reading uninitialised bytes.
    char magic[4] = {};
    dds.read(magic, 4);
    // The length is passed explicitly because the four bytes have no terminating null.
    EXPECT_EQ(std::string(magic, 4), "DDS ");
}

// Three refused calls in a row on one library: each must return its own code, and together they
// must leave no file behind.
TEST(ConverterLibraryRun, FailuresEndTheCallWithTheirCode) {
    Converter dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    TempDir dir;
    dx.OutputTo(dir);

    // No options: the record stays zero and the option check refuses it.
    Scene scene = TriangleScene(false);
    EXPECT_EQ(dx.OutputWith(&scene.scene, nullptr, nullptr), 300);
    // A scene that cannot be read is not converted at all.
    ZQR_HANDLE broken{};
    EXPECT_EQ(dx.Output(&broken), 100) << Errors();
    // A missing scene gives the same code as one that cannot be read, so a host needs no separate
    // case for it.
    EXPECT_EQ(dx.Output(nullptr), 100) << Errors();
    // Checked after all three calls, so it also catches a run that created a file before it was
    // refused.
    EXPECT_TRUE(dir.Files().empty());
    // The count is back to 4 after failed runs too.
    EXPECT_EQ(dx.Lib().Get<ZqrToKxGetProgressMaxCountFunc>("ZqrToKxGetProgressMaxCount")(0, nullptr), 4);
}

// Covers the separate effect list file of each DirectX library. The Xbox library appears twice,
// once per byte order, because reverseEndian changes its file name and chunk ids as well as its
// data.
TEST(ConverterLibraryRun, DirectXFamilyWritesEffectLists) {
    struct Case {
        const char* library;
        const char* targetText;
        bool reverseEndian;
        const char* binary;  // file name of the separate binary effect list
        const char* info;
        const char* chunk;
        // Not the same as reverseEndian: the Xbox 360 library writes big-endian data with that
        // option at 0.
        bool bigEndian;  // byte order of the data
    } cases[] = {
        {"ZqrToKxX360", "Xbox360", false, "tri.eke", "KEIF", "KEEF", true},
        {"ZqrToKxXB", "DirectX Generation1.1", false, "tri.xke", "KXIF", "KXEF", false},
        {"ZqrToKxXB", "DirectX Generation1.1", true, "tri.yke", "KYIF", "KYEF", true},
        {"ZqrToKxDXG20", "DirectX Generation2.0", false, "tri.zke", "KZIF", "KZEF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binary);
        Converter target(c.library);
        ASSERT_TRUE(target.Loaded()) << target.Lib().Error();
        TempDir dir;
        target.OutputTo(dir);
        target.Options().outputEffectListFile = 1;
        target.Options().separateEffectListFile = 1;
        target.Options().reverseEndian = c.reverseEndian;
        Scene scene = TriangleScene(false);
        // Without a shader file and technique on the scene no effect list would be written,
        // whatever the options say. The pair given here is looked for in the text output at the
        // end.
        AddCustomShaders(&scene, {{"shaders/glass.fx", "Glass"}}, 0);
        EXPECT_EQ(target.Output(&scene.scene), 0) << Errors();
        EXPECT_NE(g_record.log.find(std::string("\nKX Converter for ") + c.targetText + " Version 1.31.00 Build: "),
                  std::string::npos)
            << g_record.log;
        const std::vector<uint8_t> bytes = dir.Bytes(c.binary);
        ASSERT_GE(bytes.size(), 4u) << ::testing::PrintToString(dir.Files());
        const std::vector<std::string> ids = ChunkIds(bytes);
        // Compares the complete list, so a missing, additional or misplaced chunk fails. Holds
        // would miss the last two.
        EXPECT_EQ(ids, (std::vector<std::string>{c.info, c.chunk, "KOF0", "KFN0", "KEND"}));
        // The data in the library's byte order: the main record's effect file count.
        auto word = [&](size_t at) {
            // Puts together a 32-bit value byte by byte, so the result does not depend on the byte
            // order of the machine that runs the test. The bytes 00 00 00 01 give 1 for a
            // big-endian file. The casts come before the shifts, because a byte of 0x80 or more
            // shifted by 24 would overflow a signed int.
            const uint8_t* p = bytes.data() + at;
            return c.bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        };
        // Makes sure that the read at byte 40 below stays inside the data.
        ASSERT_GE(bytes.size(), 48u);
        // The word at 40 holds the position of the main record, counted from byte 32. If it is 16,
        // the record starts at 48 and its file count is the word at 52.
        const size_t main = 32 + word(40);
        // The count takes up the bytes main + 4 to main + 7, so the file has to reach main + 8.
        // This must come before the read, as the offset was taken from the file itself.
        ASSERT_LE(main + 8, bytes.size());
        EXPECT_EQ(word(main + 4), 1u);
        std::string text(c.binary);
        // Turns the binary's name into that of the text file, for example tri.eke into tri.ete.
        text[text.size() - 2] = 't';
        const std::vector<uint8_t> source = dir.Bytes(text);
        const std::string s(source.begin(), source.end());
        EXPECT_NE(s.find("KXS_EFFECTLIST kxeffectlist_tri[] ="), std::string::npos) << s;
        EXPECT_NE(s.find("EFFFILE_FILENAME( \"shaders/glass.fx\" )"), std::string::npos) << s;
        EXPECT_NE(s.find("TECHNAME_NAME( \"Glass\" )"), std::string::npos) << s;
    }
}

// Asks for an effect list from a scene without custom shaders. The conversion must succeed and
// leave the list out, both as its own file and as a chunk of the object file, instead of writing
// an empty one.
TEST(ConverterLibraryRun, EffectListNeedsEffectFilesAndTechniques) {
    Converter dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    for (int32_t separate : {1, 0}) {
        SCOPED_TRACE(separate ? "own file" : "object file");
        TempDir dir;
        dx.OutputTo(dir);
        dx.Options().outputEffectListFile = 1;
        dx.Options().separateEffectListFile = separate;
        Scene scene = TriangleScene(false);
        EXPECT_EQ(dx.Output(&scene.scene), 0) << Errors();
        for (const std::string& f : dir.Files()) EXPECT_EQ(f.find(".zke"), std::string::npos) << f;
        EXPECT_FALSE(Holds(ChunkIds(dir.Bytes("tri.zko")), "KZEF"));
    }
}

// Without its own file the effect list rides in the object file, after the
// texture list and ahead of the node names and the object.
TEST(ConverterLibraryRun, EffectListInTheObjectFileOfEachDirectXLibrary) {
    struct Case {
        const char* library;
        const char* letter;  // of the file names
        const char* upper;   // of the chunk ids
    } cases[] = {{"ZqrToKxX360", "e", "E"}, {"ZqrToKxXB", "x", "X"}, {"ZqrToKxDXG20", "z", "Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        Converter target(c.library);
        ASSERT_TRUE(target.Loaded()) << target.Lib().Error();
        TempDir dir;
        target.OutputTo(dir);
        KXRConvertOptions& o = target.Options();
        o.outputObject = o.outputNodeNameList = 1;
        // With the separate switches off, the node names and the texture list stay in the object
        // file too, which gives the full chunk sequence checked below.
        o.separateNodeNameListFile = o.separateTexFileList = 0;
        o.outputEffectListFile = 1;
        o.separateEffectListFile = 0;
        Scene scene = TriangleScene(true);
        AddCustomShaders(&scene, {{"shaders/glass.fx", "Glass"}}, 0);
        ASSERT_EQ(target.Output(&scene.scene), 0) << Errors();
        const std::string k = std::string("K") + c.upper;
        const std::vector<uint8_t> bytes = dir.Bytes(std::string("tri.") + c.letter + "ko");
        // For the Xbox library this reads KXIF, KXTL, KXEF, KXNN, KXOB, KOF0, KFN0, KEND. The
        // order is part of the check.
        EXPECT_EQ(ChunkIds(bytes), (std::vector<std::string>{k + "IF", k + "TL", k + "EF", k + "NN", k + "OB", "KOF0",
                                                              "KFN0", "KEND"}))
            << ::testing::PrintToString(dir.Files());
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(bytes), "");
        EXPECT_EQ(file.Unresolved(), 0);
        for (const std::string& f : dir.Files()) EXPECT_EQ(f.find(std::string(".") + c.letter + "ke"), std::string::npos) << f;
        // Object, texture list, node names and effect list in one file.
        const auto at = std::find(g_record.written.begin(), g_record.written.end(),
                                  (dir.Path() / (std::string("tri.") + c.letter + "ko")).string());
        // The position is used as an index into kinds on the next line; the end iterator would
        // lead past its last element.
        ASSERT_NE(at, g_record.written.end());
        // Works because OnOutputFile adds to both vectors in one call, so the distance from the
        // start of written is also the index into kinds.
        EXPECT_EQ(g_record.kinds[size_t(at - g_record.written.begin())], 0x2403u);
    }
}

// Loads two libraries side by side and checks that errors, ID counters and scenes do not leak
// between them or into the host.
TEST(ConverterLibraryRun, LibrariesKeepTheirOwnStateApartFromEachOtherAndTheHost) {
    Converter dx("ZqrToKxDXG20");
    Converter psp("ZqrToKxPSP");
    ASSERT_TRUE(dx.Loaded() && psp.Loaded());
    // Messages: an error reported in one library reaches neither the other
    // library's callback nor its last error.
    g_record = {};
    // With this library's own callback removed, an entry in g_record could have come just through
    // the other library's callback, and that would show that the two share their message state.
    psp.Lib().Get<void (*)(KXCErrorCallback)>("kxcSetErrorCallback")(nullptr);
    psp.Lib().Get<void (*)(int, const char*, ...)>("kxcError")(123, "%s", "in the PSP library");
    EXPECT_TRUE(g_record.errors.empty());
    EXPECT_EQ(psp.Lib().Get<int (*)()>("kxcGetLastError")(), 123);
    EXPECT_EQ(dx.Lib().Get<int (*)()>("kxcGetLastError")(), 0);

    // Scene library: a conversion restarts the library's own ID counters and
    // error record, not the host's; the host's scene is only read.
    Scene scene = TriangleScene(true);
    const int32_t before = IdOf(&scene.materials);
    // Gives the host's counter a value it would not reach by itself here. If the libraries shared
    // it, the restart during the conversion would overwrite the 500, and the material made
    // afterwards would get another ID.
    zqSysSetNextID(ZQM_MATERIAL, 500);
    TempDir dir;
    dx.OutputTo(dir);
    ASSERT_EQ(dx.Output(&scene.scene), 0) << Errors();
    ZQR_HANDLE next = Make(ZQM_MATERIAL);
    EXPECT_EQ(IdOf(&next), 500) << "the host's counter survives the library's restart";
    // The material that existed before the run must keep its ID as well, since the library works
    // on the host's scene.
    EXPECT_EQ(IdOf(&scene.materials), before);
    char name[64] = "";
    zqGetString2(&scene.object, 0, ZQM_NAME, name, sizeof name);
    EXPECT_STREQ(name, "tri");
    EXPECT_EQ(psp.Lib().Get<int (*)()>("kxcGetLastError")(), 123) << "the PSP library saw nothing of the run";
}

namespace {

// The progress callback receives nothing but the phase number, so what it needs for counting is
// passed through these globals. The test sets them before it starts the run.
ZqrToKxGetProgressMaxCountFunc g_maxCount = nullptr;
const KXRConvertOptions* g_countOptions = nullptr;
// -1 means not counted yet. The test resets it, so that the count is taken anew.
int g_counted = -1;
// How many notifications had arrived when the count was taken, including the one that triggered
// it.
size_t g_countedAt = 0;

// Sizes the progress bar once the scene is in hand, as a host that counts
// steps would.
void CountingPhase(int phase) {
    // Recorded first, so that g_countedAt already includes this notification and the test measures
    // just what follows it.
    OnPhase(phase);
    // Once counting is on, a phase can be reported repeatedly, once per step. The check for a
    // negative value keeps the first count and its position.
    if (phase == 1 && g_counted < 0) {
        g_counted = g_maxCount(0, g_countOptions);
        g_countedAt = g_record.phases.size();
    }
}

}  // namespace

TEST(ConverterLibraryRun, CountingStepsAddsOneNotificationPerStep) {
    Converter dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    TempDir dir;
    dx.OutputTo(dir);
    g_maxCount = dx.Lib().Get<ZqrToKxGetProgressMaxCountFunc>("ZqrToKxGetProgressMaxCount");
    // Points into dx, so it is valid for as long as that Converter lives. The callback passes it
    // on from inside the run.
    g_countOptions = &dx.Options();
    g_counted = -1;
    // Takes the place of OnPhase, which the constructor installed; CountingPhase calls that
    // function itself, so the record is still filled.
    dx.Lib().Get<ZqrToKxSetProgressCallbackFunc>("ZqrToKxSetProgressCallback")(CountingPhase);
    Scene scene = TriangleScene(false);
    ASSERT_EQ(dx.Output(&scene.scene), 0) << Errors();
    dx.Lib().Get<ZqrToKxSetProgressCallbackFunc>("ZqrToKxSetProgressCallback")(nullptr);

    // 1 + the step counts of the three phases; every step below its phase's
    // count adds a notification, the texture and output phases add one each.
    ASSERT_GT(g_counted, 4);
    // A count of 10, for example, means 1 plus 9 steps. After it come 9 step notifications plus
    // the one each for the texture and output phases, 11 in all, which is 10 - 1 + 2.
    EXPECT_EQ(g_record.phases.size() - g_countedAt, size_t(g_counted - 1 + 2));
    EXPECT_EQ(std::count(g_record.phases.begin(), g_record.phases.end(), 3), 1) << "no pictures: no texture steps";
    // The run's end forgets the counts.
    EXPECT_EQ(g_maxCount(0, nullptr), 4);
    EXPECT_EQ(g_maxCount(0, &dx.Options()), 4) << "no scene in hand between runs";
}

namespace {

// The files of a conversion, their creation time left out: two runs may
// fall in two seconds.
std::map<std::string, std::vector<uint8_t>> Written(const TempDir& dir) {
    static const std::string kCreate = "\tCreate\t: ";
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : dir.Files()) {
        std::vector<uint8_t> bytes = dir.Bytes(name);
        auto at = std::search(bytes.begin(), bytes.end(), kCreate.begin(), kCreate.end());
        // Removes the text between the label and the end of its line; the label and the line break
        // stay. Files without the label, and so without a creation time, are kept as they are. If
        // no line break follows, the rest of the file is removed.
        if (at != bytes.end()) bytes.erase(at + static_cast<long>(kCreate.size()), std::find(at, bytes.end(), '\n'));
        files[name] = std::move(bytes);
    }
    return files;
}

}  // namespace

TEST(ConverterLibraryRun, ASecondConversionOfTheHostsSceneWritesTheSameAndTheSceneStaysTheHosts) {
    Converter dx("ZqrToKxDXG20");
    Converter psp("ZqrToKxPSP");
    ASSERT_TRUE(dx.Loaded() && psp.Loaded());
    // The scene is made through a function and not stored ready-made, because the memory count has
    // to be taken before it exists. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* what;
        ZQR_HANDLE (*make)();
        const char* objectName;
    } cases[] = {
        // Long lists whose IDs do not follow their positions: the libraries
        // look them up through an index they build on the host's lists.
        {"grid", [] { return readtest::GridScene(12).scene; }, "grid"},
        // A root tagged to split: each child is read as an object of its own.
        {"split root",
         [] {
             readtest::SceneParts s = readtest::RobotScene();
             zqSetString(&s.root, 0, ZQM_NAME, "rig__KnSm__");
             return s.scene;
         },
         "robot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the scene is created, so that at the end the count must return to exactly
        // this value once the scene is deleted.
        const uint32_t hostBlocks = zqMemCount(nullptr);
        ZQR_HANDLE scene = c.make();
        // Each library twice in a row, so the second run starts by restarting
        // the library's memory after the first.
        std::map<std::string, std::vector<uint8_t>> first[2];
        // Runs 0 and 1 use dx, runs 2 and 3 use psp. An even run stores its files in first[run /
        // 2] and the odd one after it compares with them, so run 3 is checked against run 2
        // through first[1].
        for (int run = 0; run < 4; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            Converter& library = run < 2 ? dx : psp;
            TempDir dir;
            library.OutputTo(dir);
            ASSERT_EQ(library.Output(&scene), 0) << Errors();
            const auto files = Written(dir);
            // Two empty maps would compare equal, so a library that wrote nothing twice would
            // otherwise pass.
            ASSERT_FALSE(files.empty());
            if (run % 2 == 0) first[run / 2] = files;
            else EXPECT_TRUE(files == first[run / 2]) << ::testing::PrintToString(dir.Files());
        }
        ZQR_HANDLE object{};
        // Reads the object's name back from the host's scene after all four runs, to show that the
        // conversions left it in place.
        zqGetHandle(&scene, 0, ZQM_OBJECT, &object);
        char name[64] = "";
        zqGetString2(&object, 0, ZQM_NAME, name, sizeof name);
        EXPECT_STREQ(name, c.objectName);
        // What the libraries built on the scene went with it.
        zqDeleteModule(&scene);
        // A block that a library had left on the host's side, or one of the scene that was not
        // released, would make this count higher than at the start.
        EXPECT_EQ(zqMemCount(nullptr), hostBlocks);
    }
}
