// Duplicate node names: a conflict that stops the conversion, or with
// assignUniqueNodeName on, later nodes renamed name_dup1, name_dup2 ...
#include <string>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

using namespace readtest;

namespace {

class UniqueNodeNames : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputFileType = 0;  // C source only
        options_.addSceneName = 0;
        options_.useOutputFileName = 0;
        options_.outputNodeNameList = 1;
        options_.separateNodeNameListFile = 1;
        options_.nodeNameListSortType = 0;  // node order
        options_.sortSiblingNode = 0;
        options_.optimizeTerminalNode = 0;  // the nodes hold nothing but must stay
    }

    // root { arm { arm }, leg, a b, arm, a_b, arm_dup1 }: the scene's names in
    // node order, where "a b" becomes a_b like the node after it.
    ZQR_HANDLE Scene() {
        SceneParts s = MakeScene("body", "root");
        ZQR_HANDLE arm = AddNode(&s.root, "arm");
        AddNode(&arm, "arm");
        for (const char* name : {"leg", "a b", "arm", "a_b", "arm_dup1"}) AddNode(&s.root, name);
        return s.scene;
    }

    // Node names as the node name list writes them, in node order.
    std::vector<std::string> ListedNames() const {
        const std::string text = Read("body.zta");
        std::vector<std::string> names;
        const std::string field = "NDNM_NAME( \"";
        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + 1)) {
            const size_t start = at + field.size();
            names.push_back(text.substr(start, text.find('"', start) - start));
        }
        return names;
    }
};

TEST_F(UniqueNodeNames, ConflictWithTheOptionOffAndRenamedWithItOn) {
    options_.assignUniqueNodeName = 0;
    EXPECT_EQ(zqcConvertScene(Scene(), &options_), 101);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{101, "Node Name Conflict.(\"arm\" ID 1 and 2)"},
                                                       {101, "Node Name Conflict.(\"arm\" ID 1 and 5)"},
                                                       {101, "Node Name Conflict.(\"a_b\" ID 4 and 6)"}}));
    EXPECT_TRUE(OutputFiles().empty());

    Rec() = Recorded{};
    options_.assignUniqueNodeName = 1;
    ASSERT_EQ(zqcConvertScene(Scene(), &options_), 0) << LogText();
    EXPECT_TRUE(Rec().errors.empty());
    // The second arm would be arm_dup1, which a later node already has.
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"root", "arm", "arm_dup2", "leg", "a_b", "arm_dup3", "a_b_dup1", "arm_dup1"}))
        << Read("body.zta");
    const std::string log = LogText();
    for (const char* line : {"body :    Node name is changed from \"arm\" to \"arm_dup2\"\n",
                             "body :    Node name is changed from \"arm\" to \"arm_dup3\"\n",
                             "body :    Node name is changed from \"a_b\" to \"a_b_dup1\"\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_EQ(log.find("\"arm_dup1\" to"), std::string::npos) << "a name that is unique stays";
}

}  // namespace
