/*
 * Checks the output and texture phases on RecordScene records, without reading a scene or
 * converting it first. The tests call zqcOutputFiles or zqcConvertTextures and compare the
 * folder's content, the text of the files and what the callbacks recorded. One test opens and
 * closes a chain of writers by hand to place an error between the two calls, and it has to set the
 * output options itself beforehand. SetUp leaves object files on and turns off the other kinds it
 * lists, so a test switches on what it needs.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform_testing/unprivileged.h>

#include "kxwriter.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"

namespace {

class ZqcOutputFiles : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        KXRConvertOptions& o = options_;
        o.outputObject = 1;
        // Type 2 writes C source and binary side by side, as .zto and .zko; tests below use 0 for
        // C source alone and 3 to add a dump.
        o.outputFileType = 2;
        o.outputNodeNameList = o.outputMatNameList = o.outputMorphTargetList = 0;
        o.separateTexFileList = o.outputMaterialMotion = 0;
        o.outputNodeMotion = o.outputNodeUserDataMotion = o.outputNodeHideMotion = o.outputMorphWtMotion = 0;
        o.outputCamera = o.outputLight = 0;
    }

    void Write(const std::string& name, const std::string& content) {
        // The temporary stream is closed at the end of the statement, so the content is on disk
        // before the code under test runs. Binary mode keeps the bytes as given.
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }

    // Gives "name:file type:data kind" in the order of the callbacks, such as "box.zto:1:3" for C
    // source and "box.zko:0:3" for binary. The order counts here, while the lists from OutputFiles
    // are compared in name order.
    std::vector<std::string> Reported() const {
        std::vector<std::string> names;
        for (const auto& f : Rec().outputFiles)
            names.push_back(std::filesystem::path(f.path).filename().string() + ":" + std::to_string(f.fileType) +
                            ":" + std::to_string(f.dataKind));
        return names;
    }

    RecordScene records_;
};

using Names = std::vector<std::string>;

TEST_F(ZqcOutputFiles, ObjectFileIsCSourceFramedThenBinary) {
    records_.AddObject("box");
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(OutputFiles(), (Names{"box.zko", "box.zto"}));
    EXPECT_EQ(Reported(), (Names{"box.zto:1:3", "box.zko:0:3"})) << "C source first";
    EXPECT_NE(LogText().find("\nOutput Object File : box.zto, box.zko\n"), std::string::npos);

    const std::string head = std::string("/*\n\t") + kxcGetVersion() + " (Data from Tool 1.0)\n\tCreate\t: ";
    const std::string frame =
        "\tKXS_TEXFILELIST\t: (No Texture)\n"
        "\tKXS_OBJECT\t\t: kxobj_box\n"
        "*/\n\n"
        "/* OBJECT START */\n\n";
    const std::string end = "/* OBJECT END */\n\n/* End of File */\n";
    const std::string source = Read("box.zto");
    // Must stop the test when the file is too short, because substr throws for a start beyond the
    // end. The 25 is the length of the date text with its newline.
    ASSERT_GT(source.size(), head.size() + 25 + frame.size() + end.size()) << source;
    EXPECT_EQ(source.substr(0, head.size()), head);
    const std::string date = source.substr(head.size(), 25);  // "Thu Dec 17 07:40:43 2026\n"
    EXPECT_EQ(date[3], ' ');
    // The time differs from run to run, so only its shape is checked: in "Thu Dec 17 07:40:43
    // 2026" the colons stand at positions 13 and 16.
    EXPECT_EQ(date.substr(13, 1) + date.substr(16, 1), "::") << date;
    EXPECT_EQ(date.back(), '\n');
    EXPECT_EQ(source.substr(head.size() + 25, frame.size()), frame) << "the frame, then the object records";
    EXPECT_EQ(source.substr(source.size() - end.size()), end);

    const std::string binary = Read("box.zko");
    ASSERT_GE(binary.size(), 4u);
    EXPECT_EQ(binary.substr(0, 4), "KZIF");
    EXPECT_EQ(binary.find("/*"), std::string::npos) << "the frame goes to C source only";
}

TEST_F(ZqcOutputFiles, CreatorTextReplacesTheConverterVersionInTheHeader) {
    kxcSetCreatorText("Vivu2012ToKxDxg2 Ver 1.00");
    options_.outputFileType = 0;
    records_.AddObject("box")->pictures.count = 0;
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(OutputFiles(), (Names{"box.zto"}));
    // rfind with position 0 can match only at the very start, so this is a "starts with" test.
    EXPECT_EQ(Read("box.zto").rfind("/*\n\tVivu2012ToKxDxg2 Ver 1.00\n\tCreate\t: ", 0), 0u);
}

TEST_F(ZqcOutputFiles, DumpWriterIsLabelledWithTheBinaryFileName) {
    options_.outputFileType = 3;
    records_.AddObject("box");
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    const Names files = OutputFiles();
    ASSERT_EQ(files.size(), 3u);
    // The dump comes third in the reports. Its name is taken from the callback's record, and the
    // text inside must name the binary file it belongs to.
    EXPECT_EQ(Rec().outputFiles.at(2).fileType, KXC_FILE_DUMP);
    const std::string dump = Read(std::filesystem::path(Rec().outputFiles.at(2).path).filename());
    EXPECT_NE(dump.find("(box.zko)"), std::string::npos);
}

TEST_F(ZqcOutputFiles, OverwriteAnswersSkipFilesForOneConversion) {
    records_.AddObject("a");
    records_.AddObject("b");
    // "b.zko" is not created, so it is written without a question in the first round.
    for (const char* name : {"a.zto", "a.zko", "b.zto"}) Write(name, "old");
    AnswerOverwrites();

    // The answers are used in the order of the questions: "a.zto" is skipped, "a.zko" is answered
    // with overwrite-all, and "b.zto" is then replaced without asking.
    Rec().overwriteAnswers = {KXC_OVERWRITE_SKIP, KXC_OVERWRITE_ALL};
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(Rec().overwriteQuestions.size(), 2u) << "overwrite-all stops the questions";
    EXPECT_EQ(Read("a.zto"), "old");
    EXPECT_NE(Read("a.zko"), "old");
    EXPECT_NE(Read("b.zto"), "old");
    EXPECT_NE(LogText().find("\nOutput Object File : a.zko\n"), std::string::npos);

    for (const char* name : {"a.zto", "a.zko", "b.zto", "b.zko"}) Write(name, "old");
    Rec().overwriteQuestions.clear();
    // The overwrite-all of the first output must not last into this one. The single question is
    // answered with none, which also covers the three files after it.
    Rec().overwriteAnswers = {KXC_OVERWRITE_NONE};
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(Rec().overwriteQuestions.size(), 1u) << "asked again in a new conversion, then never";
    for (const char* name : {"a.zto", "a.zko", "b.zto", "b.zko"}) EXPECT_EQ(Read(name), "old") << name;

    kxcSetOverwriteCallback(nullptr);
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_NE(Read("b.zko"), "old") << "without a callback existing files are replaced";
}

TEST_F(ZqcOutputFiles, ErrorWhileWritingLeavesTheFolderAsItWas) {
    // zqcOpenOutputFiles is called directly here, so the options have to be set by hand first.
    zqcSetOutputOptions(&options_);
    Write("box.zko", "old");
    KXWriter* chain = nullptr;
    ASSERT_EQ(zqcOpenOutputFiles(&chain, "box", KXC_DATA_OBJECT | KXC_DATA_TEXFILELIST), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(std::string(zqcOutputFileNames()), "box.zto, box.zko");
    // The error is raised between opening and closing. Closing notices it, returns its code and
    // drops the new data, so new content may not take the place of an existing file before the
    // close succeeds.
    kxcError(201, "Memory allocation error.");
    EXPECT_EQ(zqcCloseOutputFiles(chain), 201);
    EXPECT_EQ(OutputFiles(), (Names{"box.zko"})) << "no new file, and the older one kept";
    EXPECT_EQ(Read("box.zko"), "old");
    EXPECT_TRUE(Rec().outputFiles.empty());

    // The earlier error must not stick: the next chain opens, closes with 0 and leaves its files
    // in the folder.
    ASSERT_EQ(zqcOpenOutputFiles(&chain, "next", KXC_DATA_OBJECT | KXC_DATA_TEXFILELIST), 0);
    EXPECT_EQ(zqcCloseOutputFiles(chain), 0);
    EXPECT_EQ(OutputFiles(), (Names{"box.zko", "next.zko", "next.zto"}));
    // The options were passed as a pointer to a member of the fixture, so it is withdrawn before
    // the fixture goes away.
    zqcSetOutputOptions(nullptr);
}

// One failed output makes the result 202 but does not stop the others: with the overlong name,
// "ok" is still written. In the missing folder nothing can be written, since zqcOutputFiles does
// not create it.
TEST_F(ZqcOutputFiles, OutputPhaseResultReportsOutputsThatFailed) {
    const std::string longName(300, 'L');
    struct Case {
        const char* label;
        std::string object;
        std::string folder;  // relative to the test folder
        Names written;
    };
    const Case cases[] = {
        {"path longer than the callers' record", longName, "", {"ok.zko", "ok.zto"}},
        {"folder that does not exist", "box", "missing/", {}},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, because its full content is compared.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        RecordScene records;
        records.AddObject(c.object.c_str());
        records.AddObject("ok");
        Rec().errors.clear();
        KXRConvertOptions options = options_;
        std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s/%s", dir_.c_str(), c.folder.c_str());
        EXPECT_EQ(zqcOutputFiles(records.get(), &options), 202) << c.label;
        ASSERT_FALSE(Rec().errors.empty()) << c.label;
        EXPECT_EQ(Rec().errors[0].code, 202);
        EXPECT_EQ(Rec().errors[0].text.rfind("File Open Error : ", 0), 0u);
        EXPECT_EQ(OutputFiles(), c.written) << c.label;
    }
}

TEST_F(ZqcOutputFiles, ReadOnlyFileIsLeftOutWithFileOpenError) {
    records_.AddObject("box");
    const std::string locked = ReadOnlyFile("box.zko", "old");
    // A privileged user can write to a file despite its read-only mode, so the part that expects
    // "Permission denied" runs in here.
    kxplat_test::RunUnprivileged([&] {
        EXPECT_EQ(zqcOutputFiles(records_.get(), &options_), 202);
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                    {202, "File Open Error : " + locked + " (cannot write '" + locked +
                                              "': Permission denied)"}}));
        EXPECT_EQ(Reported(), (Names{"box.zto:1:3"})) << "the other file of the output is kept";
        EXPECT_NE(LogText().find("\nOutput Object File : box.zto\n"), std::string::npos);
    });
    EXPECT_EQ(Read("box.zko"), "old");
    EXPECT_EQ(OutputFiles(), (Names{"box.zko", "box.zto"}));
}

// The camera file type decides which files appear: 0 gives "cam.zkc", 1 gives "cam.zkb" but only
// when there are motions, 2 gives "cam.zkd" even without motions, and 3 gives both of the first
// two. An unknown value such as 7 writes nothing and still returns 0.
TEST_F(ZqcOutputFiles, CameraAndMotionFilesFollowTheirFileTypeAndContent) {
    options_.outputObject = 0;
    options_.outputCamera = 1;
    options_.outputNodeHideMotion = 1;
    struct Case {
        int cameraFileType;
        bool withMotion;
        Names files;
    };
    const Case cases[] = {
        {0, true, {"cam.zkc"}},
        {1, false, {}},
        {1, true, {"cam.zkb"}},
        {2, false, {"cam.zkd"}},
        {3, true, {"cam.zkb", "cam.zkc"}},
        {7, true, {}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        RecordScene records;
        KXC_CAMERA* cam = records.AddCamera("cam");
        if (c.withMotion) RecordScene::AddMotion(&cam->motions, {0, 1});
        KXRConvertOptions options = options_;
        options.cameraFileType = c.cameraFileType;
        // This chooses the binary form, hence names like "cam.zkd"; the last part of the test sets
        // 0 and gets "cam.ztd" for the same camera file type.
        options.outputFileType = 1;
        EXPECT_EQ(zqcOutputFiles(records.get(), &options), 0);
        EXPECT_EQ(OutputFiles(), c.files) << c.cameraFileType << " " << c.withMotion;
    }

    // C source of a camera file without motions says so; node motion files
    // exist only for lists that hold motions.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    KXC_OBJECT* box = records_.AddObject("box");
    // Only the hide list gets a motion, so "box_hide.ztm" is the one node motion file expected.
    RecordScene::AddMotion(&box->hideMotions, {0});
    records_.AddCamera("cam");
    options_.cameraFileType = 2;
    options_.outputFileType = 0;
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(OutputFiles(), (Names{"box_hide.ztm", "cam.ztd"}));
    const std::string camera = Read("cam.ztd");
    EXPECT_NE(camera.find("\tKXS_CAMERAPTR\t: kxcameraptr_cam\n\tKXS_MOTION\t: (No Motion)\n*/\n"), std::string::npos)
        << camera;
    EXPECT_NE(Read("box_hide.ztm").find("\tKXS_MOTION\t: kxmotion_box_hide\n"), std::string::npos);
}

// Two items whose names give one file: the second's data replaces the
// first's, and that is said; files written once are not.
TEST_F(ZqcOutputFiles, AFileWrittenTwiceInOneOutputIsTold) {
    options_.outputObject = 0;
    options_.outputCamera = 1;
    options_.cameraFileType = 2;
    options_.outputFileType = 1;
    records_.AddCamera("cam");
    records_.AddCamera("cam");
    records_.AddCamera("other");
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(OutputFiles(), (Names{"cam.zkd", "other.zkd"}));
    const std::string told = "Output File : " + (dir_ / "cam.zkd").string() +
                             " is written again: the data of \"cam\" replaces that of \"cam\"";
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{told})) << ::testing::PrintToString(Rec().warnings);
    // The next output starts afresh.
    Rec().warnings.clear();
    // The files of the first output are still in the folder, yet replacing them is not reported.
    // There is again one warning, for the two cameras within this output.
    ASSERT_EQ(zqcOutputFiles(records_.get(), &options_), 0);
    EXPECT_EQ(Rec().warnings.size(), 1u);
}

TEST_F(ZqcOutputFiles, TexturePhaseNamesConvertedFilesAndCountsEveryPicture) {
    // With texture output off no picture file is written, but the names are still worked out and
    // progress is still counted.
    options_.outputTexture = 0;
    KXC_OBJECT* box = records_.AddObject("box");
    for (const char* file : {"C:\\maps\\Wood.TGA", "tex/stone.png", "plain"}) {
        // Growing the array may move it, so the pointer is used at once and not kept past the next
        // round.
        KXC_PICTURE* p = zqcGrowArray(&box->pictures);
        zqcInitPicture(p);
        zqcSetText(&p->fileName, file);
    }
    ASSERT_EQ(zqcConvertTextures(records_.get(), &options_), 0);
    // The folder part is dropped for either kind of separator and the extension is replaced, while
    // a name without an extension just gets ".dds".
    EXPECT_STREQ(box->pictures[0].convertedFileName.c_str(), "Wood.dds");
    EXPECT_STREQ(box->pictures[1].convertedFileName.c_str(), "stone.dds");
    EXPECT_STREQ(box->pictures[2].convertedFileName.c_str(), "plain.dds");
    EXPECT_EQ(Rec().progress,
              (std::vector<ProgressCall>{{1, 0, 3}, {1, 1, 3}, {1, 2, 3}, {1, 3, 3}}));
    EXPECT_TRUE(Rec().outputFiles.empty());

    // Messages of the image front end name the picture; its errors are kept
    // for the one warning of a picture that fails.
    zqcPixloWarning("odd size");
    // The texture phase is over, but "plain" was its last picture, so these messages still carry
    // that name. The newline at the end of a message is removed before the texts are joined with
    // "; ".
    zqcPixloError("cannot read\n");
    zqcPixloError("no texels");
    zqcPixloMessage("done");
    EXPECT_TRUE(Rec().warnings.empty()) << "warnings wait for the picture's result";
    // False says the picture did not fail, so its held warning is now passed on.
    zqcFinishTextureMessages(false);
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{"[Warning : Convert plain]odd size"}));
    EXPECT_EQ(zqcTakeTextureErrors(), "cannot read; no texels");
    zqcPixloWarning("odd size\n");
    // True says the picture failed, so the held warning becomes part of the error text instead of
    // being issued.
    zqcFinishTextureMessages(true);
    EXPECT_EQ(Rec().warnings.size(), 1u) << "a failed picture's warnings are its reason";
    EXPECT_EQ(zqcTakeTextureErrors(), "odd size");
    // Taking the errors also empties them, so the next picture starts without the reasons of this
    // one.
    EXPECT_EQ(zqcTakeTextureErrors(), "");
    EXPECT_TRUE(Rec().errors.empty());
    EXPECT_NE(LogText().find("[Convert plain]done\n"), std::string::npos);
}

}  // namespace
