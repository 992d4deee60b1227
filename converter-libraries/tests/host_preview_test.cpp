// Previews through the libraries as the front end runs them, with the stub
// viewer: how the viewer library is found and kept, and what it is handed.
// Images that a preview drops or replaces must be freed: the leak checker
// of the test build fails a test that loses one.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host_support.h"
#include "records/out_chunk_reader.h"
#include "viewer_image.h"

using namespace hosttest;

namespace {

// The callbacks are plain functions without a context argument, so what they record has to be
// global. Preview clears both lists before each run, and they hold the last run only.
std::vector<int> g_phases;
std::vector<std::pair<int, std::string>> g_errors;

void OnPhase(int phase) { g_phases.push_back(phase); }
// A null text is stored as an empty one, since a std::string must not be built from a null
// pointer.
void OnError(int code, const char* text) { g_errors.emplace_back(code, text ? text : ""); }

// Streamed into the assertions on Preview, one "code text" line per error, so that a failed run
// shows what the library reported.
std::string Errors() {
    std::string all;
    for (const auto& e : g_errors) all += std::to_string(e.first) + " " + e.second + "\n";
    return all;
}

// One converter library driven through its preview exports.
class Previewer {
public:
    // If the library does not load, type_ stays null and nothing is called. Tests must therefore
    // assert Loaded() before using another method, because those call the looked-up exports
    // without checking them.
    explicit Previewer(const char* name) : lib_(name) {
        if (!lib_.Loaded()) return;
        lib_.Get<void (*)(KXCErrorCallback)>("kxcSetErrorCallback")(OnError);
        lib_.Get<ZqrToKxSetProgressCallbackFunc>("ZqrToKxSetProgressCallback")(OnPhase);
        type_ = HostOptionType(lib_);
        // The defaults fill the record first; the two options below are set after them, or they
        // would be overwritten.
        if (type_) type_->setDefaults(&options_);
        options_.outputTexture = 0;
        options_.addSceneName = 0;
        // The stub is the viewer unless a test chooses another. An empty folder means the folder
        // of the converter library.
        UseViewer("", "KXPCViewerStub");
    }
    bool Loaded() const { return lib_.Loaded() && type_; }
    Library& Lib() { return lib_; }
    KXRConvertOptions& Options() { return options_; }

    // Sets folder and name together, so that neither is left over from an earlier case. The texts
    // must fit the setters' limits, as a refusal fails the test.
    void UseViewer(const std::string& folder, const std::string& name) {
        EXPECT_EQ(lib_.Get<int (*)(const char*)>("ZqrToKxSetPreviewDllPath")(folder.c_str()), 1);
        EXPECT_EQ(lib_.Get<int (*)(const char*)>("ZqrToKxSetPreviewDllName")(name.c_str()), 1);
    }
    int Check() { return lib_.Get<int (*)()>("ZqrToKxPreviewCheck")(); }
    int IsPreview() { return lib_.Get<int (*)()>("ZqrToKxIsPreview")(); }
    int Exit() { return lib_.Get<int (*)()>("ZqrToKxPreviewExit")(); }
    // Runs one preview with the current options. Mode 0 is used where a test has no interest in
    // the mode.
    int Preview(ZQR_HANDLE* scene, int mode = 0) {
        g_phases.clear();
        g_errors.clear();
        // Reset before the call, so that a module or result seen afterwards was written by this
        // run and is not left from the one before.
        module_ = nullptr;
        result1_ = result2_ = -1;
        return lib_.Get<ZqrToKxPreviewFunc>("ZqrToKxPreview")(scene, &module_, &result1_, &result2_, mode, type_,
                                                                &options_);
    }
    void* Module() const { return module_; }
    int Result1() const { return result1_; }
    int Result2() const { return result2_; }

    // An export of the viewer the last preview called.
    template <class F>
    F Stub(const char* name) {
        // Gives null when the last preview handed back no module. Exit does not clear module_, so
        // exports may be asked for only between a preview and the Exit that unloads its viewer.
        return module_ ? reinterpret_cast<F>(dlsym(module_, name)) : nullptr;
    }
    // The block the viewer was handed.
    const KXViewerData* Seen() {
        // Null without a viewer or without the export. Tests that read the block do so before
        // calling Exit, while the viewer that returns it is still loaded.
        auto data = Stub<const KXViewerData* (*)()>("StubViewerData");
        return data ? data() : nullptr;
    }

private:
    Library lib_;
    const KXRChunkType* type_ = nullptr;
    KXRConvertOptions options_{};
    void* module_ = nullptr;
    int result1_ = -1, result2_ = -1;
};

// The length is given because no terminating zero has to follow the id; the image must have at
// least four bytes.
std::string InfoId(const void* image) { return std::string(static_cast<const char*>(image), 4); }

// The demo scene, its camera moving along x and its cube's node "body"
// carrying user-data keys.
ZQR_HANDLE SceneWithMotions() {
    readtest::SceneParts s = readtest::DemoScene("tip");
    ZQR_HANDLE node{};
    // Starts at the first child of the root and goes on through its siblings; nodes further down
    // are not visited.
    zqGetHandle(&s.root, 0, ZQM_CHILD, &node);
    while (zqIsValidHandle(&node)) {
        // Declared inside the loop, so a node whose name cannot be read does not keep the name of
        // the node before it.
        char name[64] = "";
        zqGetString2(&node, 0, ZQM_NAME, name, sizeof name);
        ZQR_HANDLE motion = Make(ZQM_MOTION);
        if (std::strcmp(name, "cam") == 0) {
            ZQR_HANDLE trs = Make(ZQM_TRSMOTION);
            // Three channels for x, y and z. Only x gets keys, {0, 0} and {10, 4}; the empty
            // handles leave y and z without any.
            ZQR_HANDLE tx[3] = {readtest::FloatKeys({{0, 0}, {10, 4}}), {}, {}};
            zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, tx);
            zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
            zqSetHandle(&node, 0, ZQM_MOTION, &motion);
        } else if (std::strcmp(name, "body") == 0) {
            ZQR_HANDLE keys = readtest::FloatKeys({{0, 1}, {5, 2}, {10, 3}});
            // The user-data keys hang directly on the motion, while the camera's keys above need a
            // ZQM_TRSMOTION in between.
            zqSetHandle(&motion, 0, ZQM_NODEUSER_FLOAT, &keys);
            zqSetHandle(&node, 0, ZQM_MOTION, &motion);
        }
        // A fresh handle each time: after the last sibling it is not valid, and that ends the
        // loop.
        ZQR_HANDLE next{};
        zqGetHandle(&node, 0, ZQM_SIBLING, &next);
        node = next;
    }
    return s.scene;
}

const std::string kLibraryDir = ZQRTOKX_LIBRARY_DIR;

}  // namespace

// Each case is checked three ways that have to agree: the code of the check alone, the outcome of
// a real preview, and whether Exit finds a viewer to free.
TEST(ConverterLibraryPreview, ViewerLibraryIsFoundInTheFolderSetOrBesideTheConverterLibrary) {
    Previewer psp("ZqrToKxPSP");
    ASSERT_TRUE(psp.Loaded()) << psp.Lib().Error();
    // Two folders outside the library folder: one gets a copy of the stub under another name, the
    // other stays empty to show that a folder once set is not passed over for the library's own.
    TempDir viewers, empty;
    std::filesystem::copy_file(kLibraryDir + "/KXPCViewerStub.so", viewers.Path() / "KXPCViewerPSP.so");
    const std::string folder = viewers.Path().string();
    // The last case uses the setters' limits: a folder of 1 + 258 = 259 characters and a name of
    // 255. With a separator the joined path has 515 characters before any suffix, more than either
    // setting can hold alone.
    struct Case {
        std::string folder, name;
        int check;
    } cases[] = {
        {"", "KXPCViewerStub", ZQRTOKX_PREVIEW_OK},
        {"", "kxpcviewerSTUB", ZQRTOKX_PREVIEW_OK},  // as a Windows user would name it
        {"", "KXPCViewerStub.so", ZQRTOKX_PREVIEW_OK},
        {".", "KXPCViewerStub", ZQRTOKX_PREVIEW_OK},  // relative to the converter library, not the working folder
        {"", "KXPCViewerNoMain", ZQRTOKX_PREVIEW_NO_ENTRY},
        {"", "KXPCViewerMissing", ZQRTOKX_PREVIEW_NO_LIBRARY},
        {"", "../lib/KXPCViewerStub", ZQRTOKX_PREVIEW_NO_LIBRARY},  // a name never leaves its folder
        {folder, "KXPCViewerPSP", ZQRTOKX_PREVIEW_OK},
        {folder + "/", "KXPCViewerPSP", ZQRTOKX_PREVIEW_OK},
        {folder + "\\", "KXPCViewerPSP", ZQRTOKX_PREVIEW_OK},
        {empty.Path().string(), "KXPCViewerStub", ZQRTOKX_PREVIEW_NO_LIBRARY},
        // The longest texts the setters take: the joined path is tried whole.
        {"/" + std::string(258, 'd'), std::string(255, 'n'), ZQRTOKX_PREVIEW_NO_LIBRARY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("folder \"" + c.folder + "\", name \"" + c.name + "\"");
        psp.UseViewer(c.folder, c.name);
        EXPECT_EQ(psp.Check(), c.check);
        // Built anew for each case, so that no case depends on what an earlier preview did with
        // the scene.
        Scene scene = TriangleScene(false);
        // The preview does not tell a missing library from a missing entry point: both give
        // ZQRTOKX_PREVIEW_FAILED, and only the check has separate codes.
        EXPECT_EQ(psp.Preview(&scene.scene), c.check == ZQRTOKX_PREVIEW_OK ? 0 : ZQRTOKX_PREVIEW_FAILED) << Errors();
        EXPECT_EQ(psp.Module() != nullptr, c.check == ZQRTOKX_PREVIEW_OK);
        // Also unloads the viewer, so the next case has to find its own instead of using one still
        // loaded.
        EXPECT_EQ(psp.Exit(), c.check == ZQRTOKX_PREVIEW_OK ? 0 : 1) << "a viewer that failed is not kept";
    }
}

TEST(ConverterLibraryPreview, ViewerStaysLoadedFromOnePreviewToTheNextUntilExit) {
    Previewer ps3("ZqrToKxPS3");
    ASSERT_TRUE(ps3.Loaded()) << ps3.Lib().Error();
    // Agrees with the three phases 0, 1 and 2 that the preview below reports.
    EXPECT_EQ(ps3.Lib().Get<ZqrToKxGetProgressMaxCountFunc>("ZqrToKxGetProgressMaxCount")(1, nullptr), 3);
    Scene scene = TriangleScene(false);
    // Mode 7 differs from the default 0, so the 107 expected below shows that the mode was really
    // passed on.
    ASSERT_EQ(ps3.Preview(&scene.scene, 7), 0) << Errors();
    EXPECT_EQ(g_phases, (std::vector<int>{0, 1, 2})) << "no texture phase";
    void* first = ps3.Module();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ps3.Result1(), 1) << "the stub counts its calls since it was loaded";
    EXPECT_EQ(ps3.Result2(), 107) << "the mode reaches the viewer and its results come back";
    EXPECT_EQ(ps3.IsPreview(), 1);

    ASSERT_EQ(ps3.Preview(&scene.scene), 0) << Errors();
    EXPECT_EQ(ps3.Module(), first);
    // Loading a library again can give the same handle, so the equal modules prove little. The
    // count does: after a reload it would start again at 1.
    EXPECT_EQ(ps3.Result1(), 2) << "loaded once for both previews";
    // Closes the window but does not unload the library, so IsPreview turns 0 while the first Exit
    // below still has something to free.
    ps3.Stub<void (*)()>("StubViewerClose")();
    EXPECT_EQ(ps3.IsPreview(), 0) << "the viewer window is closed";

    EXPECT_EQ(ps3.Exit(), 0);
    EXPECT_EQ(ps3.Exit(), 1) << "nothing left to free";
    EXPECT_EQ(ps3.IsPreview(), 0);
    ASSERT_EQ(ps3.Preview(&scene.scene), 0) << Errors();
    EXPECT_EQ(ps3.Result1(), 1) << "loaded again after the exit";
    EXPECT_EQ(ps3.Exit(), 0);
}

// Three failures at different stages: no usable viewer, a scene without objects, and an option the
// converter refuses. After each of the last two, Exit must find nothing loaded.
TEST(ConverterLibraryPreview, FailuresReturnTheirCodeAndFreeTheViewer) {
    Previewer qv("ZqrToKxQV");
    ASSERT_TRUE(qv.Loaded()) << qv.Lib().Error();
    Scene scene = TriangleScene(false);

    qv.UseViewer("", "KXPCViewerNoMain");
    EXPECT_EQ(qv.Preview(&scene.scene), ZQRTOKX_PREVIEW_FAILED);
    // The viewer is looked for before the first phase is reported, so not even phase 0 arrives.
    EXPECT_TRUE(g_phases.empty()) << "nothing is converted without a viewer";

    qv.UseViewer("", "KXPCViewerStub");
    // This preview has to succeed first: it loads a viewer, and without one the checks after the
    // next failure could not show that it was freed.
    ASSERT_EQ(qv.Preview(&scene.scene), 0) << Errors();
    // Only a name and no ZQM_OBJECT, so there is nothing to preview.
    ZQR_HANDLE noObjects = Make(ZQM_SCENE);
    zqSetString(&noObjects, 0, ZQM_NAME, "empty");
    EXPECT_EQ(qv.Preview(&noObjects), ZQRTOKX_PREVIEW_FAILED);
    EXPECT_EQ(qv.Module(), nullptr);
    EXPECT_EQ(qv.IsPreview(), 0) << "the viewer is freed";
    EXPECT_EQ(qv.Exit(), 1);

    // A scale of zero is refused during conversion. The converter's own code comes back instead of
    // the general failure, and phases 0 and 1 have been reported by then. The option stays at
    // zero, so a further preview here would fail too.
    qv.Options().globalScale = 0.0f;
    EXPECT_EQ(qv.Preview(&scene.scene), KXC_ERR_OPTION);
    EXPECT_EQ(g_phases, (std::vector<int>{0, 1}));
    EXPECT_EQ(qv.IsPreview(), 0);
    EXPECT_EQ(qv.Exit(), 1);
}

// Byte order and info chunk of every library's images; an object without
// pictures has neither a texture list nor texture images.
TEST(ConverterLibraryPreview, EveryLibraryImagesItsRecordsInItsOwnByteOrder) {
    // ZqrToKxXB appears twice: with reverseEndian its info chunk changes from KXIF to KYIF, while
    // both images are expected in little-endian order.
    struct Case {
        const char* library;
        int32_t reverseEndian;
        const char* info;
        bool bigEndian;
    } cases[] = {
        {"ZqrToKxPSP", 0, "KUIF", false},   {"ZqrToKxPS2", 0, "KSIF", false}, {"ZqrToKxGC", 0, "KGIF", true},
        {"ZqrToKxXB", 0, "KXIF", false},    {"ZqrToKxXB", 1, "KYIF", false},  {"ZqrToKxQV", 0, "KQIF", false},
        {"ZqrToKxX360", 0, "KEIF", true},   {"ZqrToKxPS3", 0, "KCIF", true},  {"ZqrToKxDXG20", 0, "KZIF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + (c.reverseEndian ? " reverseEndian" : ""));
        // A new driver for each case, so that reverseEndian and the other options start from that
        // library's defaults.
        Previewer p(c.library);
        ASSERT_TRUE(p.Loaded()) << p.Lib().Error();
        p.Options().reverseEndian = c.reverseEndian;
        Scene scene = TriangleScene(false);
        ASSERT_EQ(p.Preview(&scene.scene), 0) << Errors();
        const KXViewerData* data = p.Seen();
        ASSERT_NE(data, nullptr);
        // Has to stop the test on failure, since entry 0 is read below.
        ASSERT_EQ(data->objectCount, 1);
        EXPECT_EQ(data->cameraCount, 0);
        EXPECT_EQ(data->lightCount, 0);
        EXPECT_EQ(data->cameras, nullptr);
        EXPECT_EQ(data->lights, nullptr);
        const KXViewerObjectEntry& object = data->objects[0];
        ASSERT_NE(object.object, nullptr);
        EXPECT_EQ(InfoId(object.object), c.info);
        outtest::ChunkFile file;
        // Parse returns an empty text on success and otherwise the reason, which the failed
        // comparison then prints.
        ASSERT_EQ(file.Parse(viewertest::ImageBytes(object.object)), "");
        EXPECT_EQ(file.BigEndian(), c.bigEndian);
        // The second letter of the info id also marks the data chunks: KUIF goes with KUOB, KYIF
        // with KYOB.
        EXPECT_NE(file.Find(std::string("K") + c.info[1] + "OB"), nullptr);
        EXPECT_EQ(file.Unresolved(), 0);
        EXPECT_EQ(object.textureList, nullptr);
        EXPECT_EQ(object.textureImages, nullptr);
        // Comes last, because the block and the images are read through the loaded viewer.
        EXPECT_EQ(p.Exit(), 0);
    }
}

TEST(ConverterLibraryPreview, PicturesBecomeTgaImagesStoredBottomRowFirst) {
    Previewer dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    TempDir dir;
    WriteTga(dir.Path() / "wood.tga", 4, 2);
    // Gives a path like C:\tmp\name\WOOD.TGA. To find the file the library has to drop the drive,
    // turn the backslashes and match wood.tga regardless of case.
    std::string windows = "C:" + dir.Path().string() + "/WOOD.TGA";
    for (char& ch : windows)
        if (ch == '/') ch = '\\';
    struct Case {
        std::string picture;
        bool readable;
    } cases[] = {
        {(dir.Path() / "wood.tga").string(), true},
        {windows, true},  // a Windows path whose letter case differs from the file's
        {(dir.Path() / "missing.tga").string(), false},
    };
    // The header expected in memory: type 2 is uncompressed true colour, then width 4, height 2
    // and 32 bits a texel. The last byte 0x08 means 8 alpha bits with the origin at the bottom,
    // where the file written by WriteTga has 0x28 for an origin at the top.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 0x20, 0x08};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Scene scene = TriangleScene(true);
        ZQR_HANDLE pictures{};
        // The scene already has a picture named wood.tga; its file name is replaced through this
        // handle before the preview reads it.
        zqGetHandle(&scene.object, 0, ZQM_PICTURE, &pictures);
        zqSetString(&pictures, 0, ZQM_FILENAME, c.picture.c_str());
        ASSERT_EQ(dx.Preview(&scene.scene), 0) << Errors();
        const KXViewerObjectEntry& object = dx.Seen()->objects[0];
        EXPECT_NE(object.textureList, nullptr);
        ASSERT_NE(object.textureImages, nullptr);
        const KXViewerTextureImage& t = object.textureImages[0];
        EXPECT_EQ(t.reserved, 0);
        // A picture that cannot be read does not fail the preview. Its entry stays in the array
        // with zero size and no image, so there are no bytes to compare.
        if (!c.readable) {
            EXPECT_EQ(t.width, 0);
            EXPECT_EQ(t.height, 0);
            EXPECT_EQ(t.image, nullptr);
            continue;
        }
        // The scene states 64 by 64 for the picture, so 4 by 2 can only come from the file.
        EXPECT_EQ(t.width, 4);
        EXPECT_EQ(t.height, 2);
        ASSERT_NE(t.image, nullptr);
        const auto* bytes = static_cast<const uint8_t*>(t.image);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 18), std::vector<uint8_t>(header, header + 18));
        for (int row = 0; row < 2; ++row) {
            const int y = 1 - row;  // the bottom row comes first
            for (int x = 0; x < 4; ++x) {
                // 18 header bytes, then 4 bytes a texel. Row 1, x 2 lies at 18 + (4 + 2) * 4 = 42
                // and must hold y 0 of the file: 0, 8, 0x80, 0xFF.
                const uint8_t* texel = bytes + 18 + (row * 4 + x) * 4;
                EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4),
                          (std::vector<uint8_t>{uint8_t(4 * y), uint8_t(4 * x), 0x80, 0xFF}))
                    << "row " << row << " texel " << x;
            }
        }
    }
}

TEST(ConverterLibraryPreview, CameraFileTypeChoosesTheCameraWords) {
    Previewer psp("ZqrToKxPSP");
    ASSERT_TRUE(psp.Loaded()) << psp.Lib().Error();
    KXRConvertOptions& o = psp.Options();
    o.outputCamera = 1;
    // File type 0 fills only the camera word and 1 only the motion word; 2 and 3 both fill the
    // two.
    struct Case {
        int32_t fileType;
        bool camera, motion;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cameraFileType " + std::to_string(c.fileType));
        o.cameraFileType = c.fileType;
        ZQR_HANDLE scene = SceneWithMotions();
        ASSERT_EQ(psp.Preview(&scene), 0) << Errors();
        const KXViewerData* data = psp.Seen();
        ASSERT_EQ(data->cameraCount, 1);
        const KXViewerCameraEntry& camera = data->cameras[0];
        EXPECT_EQ(camera.camera != nullptr, c.camera);
        EXPECT_EQ(camera.cameraMotion != nullptr, c.motion);
        // A word that this file type leaves null is skipped. For the others, comparing the address
        // with the camera word decides which chunk to expect.
        for (const void* image : {camera.camera, camera.cameraMotion}) {
            if (!image) continue;
            outtest::ChunkFile file;
            EXPECT_EQ(file.Parse(viewertest::ImageBytes(image)), "");
            EXPECT_TRUE(file.Find(image == camera.camera ? "KUCA" : "KUMC")) << "chunk of the word's data kind";
        }
    }
}

// A word written twice keeps the later record: the node user-data motion
// over the node motion.
TEST(ConverterLibraryPreview, NodeUserDataMotionTakesTheNodeMotionWord) {
    Previewer dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    KXRConvertOptions& o = dx.Options();
    o.outputNodeMotion = 1;
    std::vector<uint8_t> images[2];
    // The value serves as option setting and as index: images[0] is made without the user-data
    // motion, images[1] with it.
    for (int32_t userData : {0, 1}) {
        o.outputNodeUserDataMotion = o.separateNodeUserDataMotion = userData;
        ZQR_HANDLE scene = SceneWithMotions();
        ASSERT_EQ(dx.Preview(&scene), 0) << Errors();
        const void* word = dx.Seen()->objects[0].nodeMotion;
        ASSERT_NE(word, nullptr);
        // Kept as a copy, since the first image is still needed after the second preview.
        images[userData] = viewertest::ImageBytes(word);
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(images[userData]), "");
        // The id is the same in both runs, so it cannot show which motion was kept; only comparing
        // the bytes after the loop can.
        EXPECT_NE(file.Find("KZMO"), nullptr);
    }
    EXPECT_NE(images[0], images[1]) << "the user-data motion replaced the node motion";
}

// Each object word holds the record of its data kind.
TEST(ConverterLibraryPreview, ObjectWordsHoldTheRecordsOfTheirDataKinds) {
    Previewer dx("ZqrToKxDXG20");
    ASSERT_TRUE(dx.Loaded()) << dx.Lib().Error();
    KXRConvertOptions& o = dx.Options();
    // These kinds are switched on by hand, so that each word in the table below has a record to
    // hold.
    o.outputNodeMotion = o.outputMatNameList = o.outputNodeNameList = 1;
    o.outputMorphTargetList = o.outputMorphTgtNameList = o.morphVtxPosition = 1;
    ZQR_HANDLE scene = FixtureSceneWithMorph();
    ASSERT_EQ(dx.Preview(&scene), 0) << Errors();
    const KXViewerObjectEntry& object = dx.Seen()->objects[0];
    struct Word {
        const void* image;
        const char* chunk;
    } words[] = {
        {object.object, "KZOB"},        {object.textureList, "KZTL"},   {object.nodeMotion, "KZMO"},
        {object.morphTargets, "KZMT"},  {object.nodeNames, "KZNN"},     {object.materialNames, "KZMN"},
        {object.morphTargetNames, "KZTN"},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(w.chunk);
        ASSERT_NE(w.image, nullptr);
        outtest::ChunkFile file;
        ASSERT_EQ(file.Parse(viewertest::ImageBytes(w.image)), "");
        // Find would also succeed with other chunks beside the right one; here the word must hold
        // a single record.
        ASSERT_EQ(file.chunks().size(), 1u);
        EXPECT_EQ(file.chunks()[0].id, w.chunk);
        EXPECT_EQ(file.Unresolved(), 0);
    }
    // The fixture adds a morph target but gives it no weight keys, so this word stays null
    // although the other morph words are filled.
    EXPECT_EQ(object.morphWeightMotion, nullptr) << "no morph weight keys";
    EXPECT_EQ(object.materialMotion, nullptr) << "no material motion asked for";
}
