// Palette bank lists: every chunk of the reader's id, checked against its payload.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ttlib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The length field is little-endian in either mode; bigEndian flips only the 16-bit header words.
// The default length is 8 + entryBytes, which assumes four header words, so a shorter header needs
// declaredLength as well. Entry bytes count 0, 1, 2 and so on, which makes a swapped pair visible.
Bytes Chunk(const char* id, std::vector<uint16_t> header, int entryBytes, bool bigEndian, int declaredLength = -1) {
    Bytes b(id, id + 4);
    int length = declaredLength >= 0 ? declaredLength : 8 + entryBytes;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(length >> (8 * i)));
    for (uint16_t v : header) {
        if (bigEndian) b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
        if (!bigEndian) b.push_back(static_cast<uint8_t>(v >> 8));
    }
    for (int i = 0; i < entryBytes; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
}

TEST(TtBankList, ReadsEveryBankAndRefusesBadOnes) {
    Bytes two = Chunk("PVPL", {8, 3, 0, 16}, 32, false);
    // A foreign chunk between the two banks: the reader has to step over it by its length and
    // still find the second.
    Bytes other = Chunk("GBIX", {0, 0, 0, 0}, 0, false);
    Bytes second = Chunk("PVPL", {9, 4, 16, 16}, 64, false);
    two.insert(two.end(), other.begin(), other.end());
    two.insert(two.end(), second.begin(), second.end());
    TTPaletteBankList* list = nullptr;
    ASSERT_EQ(TTReadPvplBankMemory(&list, two.data(), static_cast<int32_t>(two.size())), 0);
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->banks[0].pixelFormat, 8);
    EXPECT_EQ(list->banks[1].bankId, 4);
    EXPECT_EQ(list->banks[1].start, 16);
    EXPECT_EQ(TTFreeBankList(list), 0);

    // GameCube: big-endian fields, format numbers 0-2 for 3-5, words swapped.
    Bytes gc = Chunk("GVPL", {2, 1, 0, 2}, 4, true);
    ASSERT_EQ(TTReadBankListMemory(&list, TT_ID_GVPL, gc.data(), static_cast<int32_t>(gc.size())), 0);
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(list->banks[0].pixelFormat, 5);
    auto* e = static_cast<uint8_t*>(list->banks[0].entries);
    // The entry bytes are stored as 00 01 02 03, so the first word comes back as 01 00 after the
    // swap.
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[1], 0);
    TTFreeBankList(list);

    // Each bad chunk breaks one rule. The 257 entries do have their 514 bytes, so the count itself
    // is refused; 16 entries need 32 bytes where the chunk has 30; 400 bytes are declared where 40
    // follow.
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
    } cases[] = {
        {"no bank", other, 0},
        {"too many entries", Chunk("PVPL", {8, 0, 0, 257}, 514, false), 1003},
        {"entries past the chunk", Chunk("PVPL", {8, 0, 0, 16}, 30, false), 1003},
        {"length past the file", Chunk("PVPL", {8, 0, 0, 16}, 32, false, 400), 1003},
        {"unknown GameCube format", Chunk("GVPL", {3, 0, 0, 1}, 2, true), 1003},
        {"header cut", Chunk("PVPL", {8, 0}, 0, false, 4), 1003},
    };
    for (const Case& c : cases) {
        // Two letters are compared because the GBIX file also starts with G and is to be read as
        // PVPL.
        uint32_t id = c.bytes[0] == 'G' && c.bytes[1] == 'V' ? TT_ID_GVPL : TT_ID_PVPL;
        // Cleared for each case, so the free below can't release the list of an earlier case
        // again.
        list = nullptr;
        EXPECT_EQ(TTReadBankListMemory(&list, id, c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.result)
            << c.name;
        // A file without banks is a success that still hands out a list, empty but owned by the
        // caller.
        if (c.result == 0) {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count, 0);
        }
        if (list) TTFreeBankList(list);
    }
    EXPECT_EQ(TTFreeBankList(nullptr), 2007);
}

}  // namespace
