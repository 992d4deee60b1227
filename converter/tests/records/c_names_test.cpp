// Scene names that are no C identifiers are changed in the generated source;
// the log says so once per name in a conversion, however many files use it.
#include <string>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

class CNameLog : public ConverterTest {};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(CNameLog, ChangeIsLoggedOncePerNameAndRun) {
    options_.outputObject = options_.outputNodeMotion = 1;
    options_.outputNodeNameList = options_.separateNodeNameListFile = 1;
    options_.outputMatNameList = 1;
    options_.separateTexFileList = 1;
    options_.outputTexture = 0;
    options_.outputFileType = 0;
    options_.addSceneName = 0;
    options_.useOutputFileName = 0;
    const std::string change = "C source name \"9_lives\" is written as \"_9_lives\"\n";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        SceneParts s = DemoScene("tip");
        zqSetString(&s.object, 0, ZQM_NAME, "9 lives");
        ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
        ASSERT_GE(OutputFiles().size(), 4u) << "object, texture list, node names and motion files";
        EXPECT_EQ(Count(LogText(), change), size_t(run)) << LogText();
    }
}

}  // namespace
