/*
 * Checks a library that writes C structs as text and reads them back, both directed by tables
 * giving each member's name, offset and form. Item, with its counted array of Sub, is the sample
 * record, and the fixture's Write and Read each wrap one direction. Messages, errors and the
 * reader's blocks collect in global lists, which SetUp and TearDown clear so that no test sees
 * another's entries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "motion/kx_typed_struct.h"

namespace {

struct Sub {
    int32_t value;
};

struct Item {
    char label[8];
    int32_t mode;
    int32_t number;
    float position[3];
    int32_t visible;
    int32_t subCount;
    Sub* subs;
};

// Works in both directions: -1 is written as None, and Two is read as 2. A number outside the
// table, such as 17, is still accepted on reading.
const VBQNameEntry kModes[] = {{-1, "None"}, {2, "Two"}};
const VBQNameTable kModeTable = {2, kModes};

constexpr int32_t kSubCount = 1;
const VBQMemberDesc kSubMembers[] = {
    {1, 0, "Value", VBQ_VALUE_INT, offsetof(Sub, value), 1, VBQ_FORM_INT, 0, nullptr, nullptr},
};
const VBQTypeDesc kSubType = {2, "Sub", VBQ_KIND_RECORD, sizeof(Sub), &kSubCount, kSubMembers};
const VBQArrayDesc kSubArray = {offsetof(Item, subCount), offsetof(Item, subs), &kSubType};

// Must equal the number of rows in kItemMembers. kItemType holds only a pointer to the rows and
// this count, so the compiler does not notice when a row is added without raising it.
constexpr int32_t kItemCount = 7;
// Rows stand in the order they are written. Hidden shares its offset with the long-named member,
// and VBQ_NOT_READ keeps its line from overwriting number on reading.
const VBQMemberDesc kItemMembers[] = {
    {1, 0, "Label", VBQ_VALUE_TEXT, offsetof(Item, label), 8, VBQ_FORM_TEXT, 0, nullptr, nullptr},
    {1, 1, "Mode", VBQ_VALUE_NAMED_INT, offsetof(Item, mode), 1, VBQ_FORM_NAMED_INT, 0, &kModeTable, nullptr},
    {1, 2, "AVeryLongMemberNameIndeed", VBQ_VALUE_INT, offsetof(Item, number), 1, VBQ_FORM_INT, 0, nullptr, nullptr},
    {1, 3, "Position", VBQ_VALUE_FLOATS, offsetof(Item, position), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 4, "Visible", VBQ_VALUE_SWITCH, offsetof(Item, visible), 1, VBQ_FORM_SWITCH, 0, nullptr, nullptr},
    {1, 5, "toSub", VBQ_VALUE_ARRAY, offsetof(Item, subCount), 1, VBQ_FORM_COUNT, 0, nullptr, &kSubArray},
    {1, 6, "Hidden", VBQ_VALUE_INT, offsetof(Item, number), 1, VBQ_FORM_UNKNOWN, VBQ_NOT_READ, nullptr, nullptr},
};
const VBQTypeDesc kItemType = {1, "Item", VBQ_KIND_RECORD, sizeof(Item), &kItemCount, kItemMembers};
const VBQTypeDesc* const kTypes[] = {&kItemType, &kSubType};

std::vector<void*> g_blocks;
// Zeroed memory makes a member that no line sets come out as 0, which several checks rely on.
// g_blocks owns the blocks until TearDown, so a test may read several records and free none.
void* Allocate(size_t size) {
    void* p = std::calloc(1, size);
    g_blocks.push_back(p);
    return p;
}

std::vector<std::string> g_messages;
std::vector<std::pair<int, std::string>> g_errors;

class TypedStruct : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        g_errors.clear();
        vbqSetMessageCallback([](const char* t) { g_messages.push_back(t); });
        vbqSetErrorCallback([](int c, const char* t) { g_errors.push_back({c, t}); });
        dir_ = std::filesystem::temp_directory_path() / ("vbq_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        vbqSetMessageCallback(nullptr);
        vbqSetErrorCallback(nullptr);
        for (void* p : g_blocks) std::free(p);
        g_blocks.clear();
        std::filesystem::remove_all(dir_);
    }

    std::string Write(const Item& item, int indent = 1) {
        const std::string path = (dir_ / "item.txt").string();
        VBQObject settings{kTypes, 2, header_};
        settings.indent = indent;
        VBQFile* file = vbqOpenWriteFile(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // The call names no file, so the depth is state shared between writes; 0 puts the outer
        // record at the left margin.
        vbqSetDepth(0);
        EXPECT_EQ(vbqWriteStruct(file, &settings, &item), VBQ_OK);
        EXPECT_TRUE(vbqCloseWriteFile(file));
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static int Read(const std::string& text, Item** out) {
        VBQReader reader{kTypes, 2, Allocate};
        void* root = nullptr;
        const int result = vbqReadStructText(text.data(), text.size(), &reader, &root);
        *out = static_cast<Item*>(root);
        return result;
    }

    std::filesystem::path dir_;
    const char* const header_[2] = {"# items\n", nullptr};
};

TEST_F(TypedStruct, WritesRecordsWithPaddedNamesAndNestedArrays) {
    Sub subs[2] = {{5}, {-7}};
    // Names fill 20 columns: Label gets 15 spaces, while the long name is cut from 25 characters
    // to 20 and leaves no gap before 42. A switch that is off, like visible here, gets no line.
    Item item{"box", -1, 42, {1.0f, 2.5f, -3.0f}, 0, 2, subs};
    EXPECT_EQ(Write(item),
              "# items\n"
              "<Struct Start>\n"
              "Item  {\n"
              "    Label               box\n"
              "    Mode                None\n"
              "    AVeryLongMemberNameI42\n"
              "    Position            1.000000,2.500000,-3.000000\n"
              "    toSub               2\n"
              "    Sub  {\n"
              "        Value               5\n"
              "    }  /* Sub */ \n"
              "\n"
              "    Sub  {\n"
              "        Value               -7\n"
              "    }  /* Sub */ \n"
              "\n"
              "    Hidden              Unknown Type.\n"
              "}  /* Item */ \n"
              "\n"
              "<Struct End>\n");
}

TEST_F(TypedStruct, ReadsBackWhatItWrote) {
    Sub subs[2] = {{5}, {-7}};
    // Mode 2 and visible 1 differ from the zeroed block, so they match only if they were really
    // read. The floats are exact in binary and in six decimals, which allows plain equality.
    Item item{"box", 2, 42, {1.0f, 2.5f, -3.0f}, 1, 2, subs};
    Item* back = nullptr;
    ASSERT_EQ(Read(Write(item, 0), &back), VBQ_OK);
    EXPECT_STREQ(back->label, "box");
    EXPECT_EQ(back->mode, 2);
    EXPECT_EQ(back->visible, 1);
    EXPECT_EQ(back->position[1], 2.5f);
    EXPECT_EQ(back->position[2], -3.0f);
    ASSERT_EQ(back->subCount, 2);
    EXPECT_EQ(back->subs[1].value, -7);
    // The member name written cut to 20 characters is not found again.
    EXPECT_EQ(back->number, 0);
    // The cut name and its value run together into one unknown word. The Hidden line adds no
    // message, because its name is known and merely not read.
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Invalid Member Name. :: AVeryLongMemberNameI42 (Item)"}));
}

TEST_F(TypedStruct, ReaderToleratesWhatTheWriterNeverProduces) {
    Item* item = nullptr;
    // Any word opens a record; a switch is on only for "True"; a text is cut to
    // its buffer; a name or a number sets a named integer; CR LF line ends.
    ASSERT_EQ(Read("tree dump 0 : a\r\n"
                   "whatever {\r\n"
                   "\r\n"
                   "  Label\tmuch-too-long-label\r\n"
                   "  Visible yes\r\n"
                   "  Mode 17\r\n"
                   "  Position 4,5\r\n"
                   "}\r\n",
                   &item),
              VBQ_OK);
    EXPECT_STREQ(item->label, "much-to");
    EXPECT_EQ(item->visible, 0);
    EXPECT_EQ(item->mode, 17);
    EXPECT_EQ(item->position[0], 4.0f);
    EXPECT_EQ(item->position[1], 5.0f);
    EXPECT_EQ(item->position[2], 0.0f);

    // No closing brace: what was read stays.
    ASSERT_EQ(Read("Item {\nMode Two\n", &item), VBQ_OK);
    EXPECT_EQ(item->mode, 2);
}

TEST_F(TypedStruct, CountsTheFileCannotHoldAreRefused) {
    struct Case {
        const char* what;
        std::string text;
    };
    // At 4 bytes each, 2000000000 subs need 8000000000 bytes, more than 32 bits can count. A count
    // of 100 would fit in memory, but only one line follows it.
    const std::vector<Case> cases = {
        {"negative count", "Item {\ntoSub -1\n}\n"},
        {"count beyond the file", "Item {\ntoSub 2000000000\n}\n"},
        {"count beyond the remaining lines", "Item {\ntoSub 100\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item* item = nullptr;
        EXPECT_EQ(Read(c.text, &item), VBQ_ERR_CONTENT);
    }
}

TEST_F(TypedStruct, MissingFileAndSettingsGiveTheirCodes) {
    VBQReader reader{kTypes, 2, Allocate};
    void* root = nullptr;
    EXPECT_EQ(vbqReadStruct((dir_ / "none.txt").c_str(), &reader, &root), VBQ_ERR_OPEN);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].first, 1);
    EXPECT_EQ(g_errors[0].second, "Can't Open File. :: " + (dir_ / "none.txt").string());
    VBQReader noAllocator{kTypes, 2, nullptr};
    // No test creates a file x, so getting these codes instead of VBQ_ERR_OPEN shows that the
    // arguments are checked before the file is opened.
    EXPECT_EQ(vbqReadStruct("x", &noAllocator, &root), VBQ_ERR_NO_ALLOCATOR);
    EXPECT_EQ(vbqReadStruct("x", &reader, nullptr), VBQ_ERR_NO_RECORD);
    EXPECT_EQ(vbqWriteStruct(nullptr, nullptr, &root), VBQ_ERR_NO_SETTINGS);
    VBQObject noTypes{nullptr, 0, nullptr};
    EXPECT_EQ(vbqWriteStruct(nullptr, &noTypes, &root), VBQ_ERR_NO_TYPES);

    // Opening for writing does not create the parent directory. back() is used because the calls
    // above may have reported errors of their own.
    EXPECT_EQ(vbqOpenWriteFile((dir_ / "missing" / "x.txt").c_str(), "wb"), nullptr);
    EXPECT_EQ(g_errors.back(), (std::pair<int, std::string>{1, "Can't Open File."}));
}

TEST_F(TypedStruct, PoolMustBeInitialisedBeforeFree) {
    int dummy = 0;
    // dummy lies on the stack, so this call, made ahead of vbqInitMallocList, has to be refused
    // without releasing it.
    vbqFree(&dummy, "Thing");
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].second, "Error: You must call vbqInitMallocList for VBQObject Thing\n");
    vbqInitMallocList();
    void* block = vbqMalloc(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(vbqStrDup(""), nullptr);
    char* copy = vbqStrDup("abc");
    EXPECT_STREQ(copy, "abc");
    vbqFree(block, "Thing");
    vbqFree(copy, "Thing");
    // The two blocks are the one from vbqMalloc and the copy of abc. Neither the vbqStrDup call
    // that returned null nor the refused vbqFree is counted.
    EXPECT_EQ(vbqGetMallocCount(), 2);
    EXPECT_EQ(vbqGetFreeCount(), 2);
}

}  // namespace
