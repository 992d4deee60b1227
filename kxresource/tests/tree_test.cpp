/*
 * Exercises the tree of chunks and named entries in a resource: adding, finding, deleting,
 * choosing the current entry, error codes and giving memory back. Nearly all of it works on the
 * one chunk type in kPreset, which AddPresets fills in the order given. CurrentName turns the
 * current index into a name, so expectations do not depend on how positions shift after a
 * deletion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kxr.h"
#include "test_support.h"

namespace {

using kxrtest::ResourceTest;

constexpr char kPreset[] = "KXGCMaterialAttributePreset";

class KxrTree : public ResourceTest {
 protected:
    void AddPresets(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            KXRMaterialAttributePreset p{};
            std::snprintf(p.attributeName, sizeof p.attributeName, "attr of %s", n);
            // A failed ASSERT leaves only this helper, not the test that called it, and needs a
            // function returning void.
            ASSERT_EQ(kxrAddEntry(res_, kPreset, n, &p), KXR_OK) << n;
        }
    }
    std::string CurrentName() {
        int32_t i = kxrGetCurrentEntryIndex(res_, kPreset);
        const char* n = i < 0 ? nullptr : kxrGetEntryNameByIndex(res_, kPreset, i);
        // A std::string must not be built from a null pointer, so a missing entry gets a text of
        // its own.
        return n ? n : "(none)";
    }
};

TEST_F(KxrTree, AddingEntriesNumbersThemAndMakesTheNewOneCurrent) {
    AddPresets({"a", "b", "c"});
    KXRChunk* chunk = kxrFindChunk(res_, kPreset);
    ASSERT_NE(chunk, nullptr);
    std::vector<int32_t> numbers;
    for (KXREntry* e = chunk->firstEntry; e; e = e->next) numbers.push_back(e->number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(CurrentName(), "c");
    EXPECT_STREQ(static_cast<KXRMaterialAttributePreset*>(kxrGetEntryData(res_, kPreset, "b"))->attributeName,
                 "attr of b");
    EXPECT_EQ(kxrGetEntryCount(res_, kPreset), 3);
    // A known type without entries counts as 0 and is no error.
    EXPECT_EQ(kxrGetEntryCount(res_, "PS2ConvertOptions"), 0);
}

TEST_F(KxrTree, FailuresReportTheirCodes) {
    AddPresets({"a"});
    // The null is the entry's data, which may be left out; the refusal is about the name.
    EXPECT_EQ(kxrAddEntry(res_, kPreset, "a", nullptr), KXR_ERR_EXISTS);
    EXPECT_EQ(kxrAddEntry(res_, "NoSuchOptions", "a", nullptr), KXR_ERR_TYPE);
    EXPECT_EQ(kxrAddEntry(nullptr, kPreset, "a", nullptr), KXR_ERR_NULL);
    EXPECT_EQ(kxrDeleteEntry(res_, kPreset, "zz"), KXR_ERR_MISSING);
    // A known type that holds no entries reports a missing entry, unlike the unknown type above.
    EXPECT_EQ(kxrDeleteEntry(res_, "PS2ConvertOptions", "a"), KXR_ERR_MISSING);
    EXPECT_EQ(kxrDeleteEntry(nullptr, kPreset, "a"), KXR_ERR_NULL);
    EXPECT_EQ(kxrSetCurrentEntryByIndex(res_, kPreset, 1), KXR_ERR_MISSING);
    EXPECT_EQ(kxrSetCurrentEntryByIndex(res_, kPreset, -1), KXR_ERR_MISSING);
    EXPECT_EQ(kxrGetEntryDataByIndex(res_, kPreset, 1), nullptr);
    EXPECT_EQ(kxrGetEntryNameByIndex(res_, kPreset, -1), nullptr);
    EXPECT_EQ(kxrGetEntryData(res_, "XboxConvertOptions", "a"), nullptr);
    EXPECT_EQ(kxrGetCurrentEntryIndex(res_, "XboxConvertOptions"), -1);
}

TEST_F(KxrTree, DeletingTheCurrentEntryMovesCurrentToItsSuccessor) {
    struct Case {
        const char* current;
        const char* removed;
        const char* expected;
    };
    const Case cases[] = {
        {"b", "b", "c"},  // the entry after it
        {"c", "c", "a"},  // the last one: the first entry
        {"a", "b", "a"},  // not current: unchanged
        {"a", "a", "b"},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh resource; the earlier one stays in the pool until TearDown
        // frees it.
        res_ = NewResource();
        AddPresets({"a", "b", "c"});
        const char* names[] = {"a", "b", "c"};
        // Adding leaves "c" current, so the case's own starting entry has to be chosen by index.
        for (int32_t i = 0; i < 3; ++i)
            if (std::strcmp(names[i], c.current) == 0) kxrSetCurrentEntryByIndex(res_, kPreset, i);
        ASSERT_EQ(kxrDeleteEntry(res_, kPreset, c.removed), KXR_OK);
        EXPECT_EQ(CurrentName(), c.expected) << "current " << c.current << ", removed " << c.removed;
        EXPECT_EQ(kxrGetEntryData(res_, kPreset, c.removed), nullptr);
    }
    res_ = NewResource();
    AddPresets({"only"});
    kxrDeleteEntry(res_, kPreset, "only");
    // The chunk outlives its last entry, and -1 marks that nothing is current.
    EXPECT_EQ(kxrFindChunk(res_, kPreset)->currentNumber, -1);
}

TEST_F(KxrTree, EntryNumbersAreNeverReused) {
    AddPresets({"a", "b", "c"});
    kxrDeleteEntry(res_, kPreset, "c");
    AddPresets({"d"});
    KXRChunk* chunk = kxrFindChunk(res_, kPreset);
    // The deleted "c" had number 2, and "d" gets 3 although 2 is free again.
    EXPECT_EQ(chunk->lastEntry->number, 3);
}

TEST_F(KxrTree, LongNamesAreKeptToTwoHundredFiftyFiveBytes) {
    std::string longName(300, 'n');
    ASSERT_EQ(kxrAddEntry(res_, kPreset, longName.c_str(), nullptr), KXR_OK);
    EXPECT_EQ(std::strlen(kxrGetEntryNameByIndex(res_, kPreset, 0)), 255u);
    // Names are cut to 255 bytes on lookup as well as on adding, so two names that differ only
    // after that count as the same.
    EXPECT_NE(kxrGetEntryData(res_, kPreset, longName.c_str()), nullptr) << "looked up by the same cut";
    EXPECT_EQ(kxrAddEntry(res_, kPreset, longName.c_str(), nullptr), KXR_ERR_EXISTS);
}

TEST_F(KxrTree, ManyEntriesStayFastToFind) {
    // A name index keeps this linear; a list search would be quadratic.
    const int n = 60000;
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "entry%d", i);
        ASSERT_EQ(kxrAddEntry(res_, kPreset, name, nullptr), KXR_OK);
    }
    // Samples every seventh entry starting from the newest, the far end for a search from the
    // front.
    for (int i = n - 1; i >= 0; i -= 7) {
        std::snprintf(name, sizeof name, "entry%d", i);
        ASSERT_NE(kxrGetEntryData(res_, kPreset, name), nullptr) << name;
    }
    // Removes the even numbers, so 30000 entries remain, entry0 is gone and entry1 is still found.
    for (int i = 0; i < n; i += 2) {
        std::snprintf(name, sizeof name, "entry%d", i);
        ASSERT_EQ(kxrDeleteEntry(res_, kPreset, name), KXR_OK);
    }
    EXPECT_EQ(kxrGetEntryCount(res_, kPreset), n / 2);
    EXPECT_EQ(kxrGetEntryData(res_, kPreset, "entry0"), nullptr);
    EXPECT_NE(kxrGetEntryData(res_, kPreset, "entry1"), nullptr);
}

TEST_F(KxrTree, FreeingAResourceReturnsAllItsMemory) {
    AddPresets({"a", "b"});
    ASSERT_EQ(kxrAddEntry(res_, "DirectXG20ConvertOptions", "dx", nullptr), KXR_OK);
    kxrFreeRes(res_);
    // The pointer is dead after the call above; TearDown goes through the pool and does not need
    // it.
    res_ = nullptr;
    EXPECT_EQ(pool_.firstTracked, nullptr);
    EXPECT_EQ(pool_.blocks.first, nullptr);
}

}  // namespace
