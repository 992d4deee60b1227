// Scene objects share chunks: elements stay where they are while other lists
// come and go, every way of taking a list apart gives its memory back, and
// zqSysExitSystem drops the chunks with everything else.
#include <gtest/gtest.h>

#include <vector>

#include "geometry.h"
#include "memory.h"
#include "test_support.h"

using namespace ZQR_CORE;

namespace {

class DenseStorageTest : public SceneTest {
protected:
    // Element addresses of a list, through the list itself.
    static std::vector<List*> Elements(const ZQR_HANDLE& h) {
        std::vector<List*> out;
        auto* first = static_cast<List*>(h.object);
        // ElementAt counts from the element it is called on, so that element's own index is taken
        // off. For a handle on element 2 of 5 the offsets run from -2 to 2, and the whole list
        // comes out in order.
        for (int32_t i = 0; i < first->Count(); ++i) out.push_back(first->ElementAt(i - first->GetIndex()));
        return out;
    }

    static void FillUVs(ZQR_HANDLE* uvs, float base) {
        const int32_t n = zqGetHandleDataCount(uvs);
        // Element 2 with base 1000 gets the pair (1002, -2). The second number gives away the
        // index and the first the list. A failing ASSERT leaves only this helper; the calling test
        // goes on.
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(zqSetValueFloatX2(uvs, i, ZQM_VALUE, base + float(i), -float(i)), 0);
    }

    // Every element still reads what FillUVs wrote, through a handle of its own.
    static void ExpectUVs(const std::vector<List*>& elements, float base) {
        for (size_t i = 0; i < elements.size(); ++i) {
            // Index 0 of a handle made from an element means that element, not the start of its
            // list.
            ZQR_HANDLE h = HandleOf(elements[i]);
            _ZQS_F2D v{};
            ASSERT_EQ(zqGetValueFloatX2(&h, 0, ZQM_VALUE, &v.x, &v.y), 0);
            EXPECT_EQ(v.x, base + float(i));
            EXPECT_EQ(v.y, -float(i));
            EXPECT_EQ(static_cast<List*>(h.object)->GetIndex(), int32_t(i));
        }
    }
};

TEST_F(DenseStorageTest, ElementsStayInPlaceWhileOtherListsComeAndGo) {
    ZQR_HANDLE kept = Create(ZQM_UV, 3000);
    FillUVs(&kept, 1000);
    const std::vector<List*> before = Elements(kept);
    // Several rounds, so that later lists can be placed in room that earlier ones gave back.
    for (int round = 0; round < 4; ++round) {
        std::vector<ZQR_HANDLE> others;
        for (int32_t n : {1, 3, 40, 500, 2500}) others.push_back(Create(ZQM_UV, n));
        // With base -5 no pair equals one of the kept list: where the second numbers agree, the
        // first differ by 1005. A write that strays into the kept list therefore shows.
        for (auto& h : others) FillUVs(&h, -5);
        // Delete every other list, then the rest, so chunks empty in turn.
        for (size_t i = 0; i < others.size(); i += 2) ASSERT_EQ(zqDeleteHandle(&others[i]), 0);
        for (size_t i = 1; i < others.size(); i += 2) ASSERT_EQ(zqDeleteHandle(&others[i]), 0);
    }
    // Checks the addresses here and the contents next, since an element could stay in place and
    // still be overwritten.
    EXPECT_EQ(Elements(kept), before) << "no element moved";
    ExpectUVs(before, 1000);
    ASSERT_EQ(zqDeleteHandle(&kept), 0);
}

// Each case takes a freshly made set of lists apart in one way; afterwards the
// context must hold exactly what it held before.
TEST_F(DenseStorageTest, EveryWayOfTakingListsApartGivesTheMemoryBack) {
    // A case gets five filled lists of 1, 2, 33, 700 and 2500 elements, in that order, and must
    // free them along with anything it makes itself.
    struct Case {
        const char* name;
        void (*run)(std::vector<ZQR_HANDLE>& lists);
    } cases[] = {
        {"delete through any element",
         [](std::vector<ZQR_HANDLE>& lists) {
             for (auto& h : lists) {
                 // In the list of one the offset is 0, so the element deleted through is the first
                 // itself.
                 ZQR_HANDLE last = HandleOf(static_cast<List*>(h.object)->ElementAt(zqGetHandleDataCount(&h) - 1));
                 ASSERT_EQ(zqDeleteHandle(&last), 0);
             }
         }},
        {"remove single elements, delete them one by one",
         [](std::vector<ZQR_HANDLE>& lists) {
             for (auto& h : lists) {
                 auto* first = static_cast<List*>(h.object);
                 // Offset 1 is right every time, because the list closes up after each removal. A
                 // list of 33 takes 32 rounds, and the first element stays so that the handle
                 // remains usable.
                 while (first->Count() > 1) {
                     List* e = first->ElementAt(1);
                     ASSERT_EQ(e->Remove(-1), 0);
                     // Remove only takes the element out of the list; its memory is given back
                     // here.
                     delete e;
                 }
                 ASSERT_EQ(zqDeleteHandle(&h), 0);
             }
         }},
        {"join everything into the first list, delete it",
         [](std::vector<ZQR_HANDLE>& lists) {
             for (size_t i = 1; i < lists.size(); ++i) ASSERT_EQ(zqAppendHandle(&lists[0], &lists[i]), 0);
             // The first list now holds all 3236 elements, so the one delete below has to free
             // everything.
             ASSERT_EQ(zqGetHandleDataCount(&lists[0]), 1 + 2 + 33 + 700 + 2500);
             ASSERT_EQ(zqDeleteHandle(&lists[0]), 0);
         }},
        {"clone ranges, delete sources before copies",
         [](std::vector<ZQR_HANDLE>& lists) {
             std::vector<ZQR_HANDLE> copies;
             for (auto& h : lists) {
                 ZQR_HANDLE whole{}, part{};
                 ASSERT_EQ(zqCopyModule(&h, 0, &whole, 0), 0);
                 // A last argument of 0 copied the whole list; 1 copies a single element, here the
                 // one at half the count: 16 for the list of 33, 0 for the list of one.
                 ASSERT_EQ(zqCopyModule(&h, zqGetHandleDataCount(&h) / 2, &part, 1), 0);
                 ASSERT_NE(whole.object, nullptr);
                 ASSERT_EQ(zqGetHandleDataCount(&whole), zqGetHandleDataCount(&h));
                 ASSERT_NE(part.object, nullptr);
                 ASSERT_EQ(zqGetHandleDataCount(&part), 1);
                 copies.push_back(whole);
                 copies.push_back(part);
             }
             // The sources go first, so a copy that still leaned on its source would be caught
             // when it is deleted.
             for (auto& h : lists) ASSERT_EQ(zqDeleteHandle(&h), 0);
             for (auto& h : copies) ASSERT_EQ(zqDeleteHandle(&h), 0);
         }},
        {"link into a model, detach, delete",
         [](std::vector<ZQR_HANDLE>& lists) {
             ZQR_HANDLE model{};
             ASSERT_EQ(zqCreateHandle(&model, 1, ZQM_MODEL), 0);
             ASSERT_EQ(zqSetHandle(&model, 0, ZQM_UV, &lists[3]), 0);
             // After this the list of 700 belongs to nobody again, so deleting the model leaves it
             // alone and the case deletes it itself.
             ASSERT_EQ(zqDetachHandle(&lists[3]), 0);
             ZQR_HANDLE linked{};
             ASSERT_EQ(zqGetHandle(&model, 0, ZQM_UV, &linked), 0);
             EXPECT_EQ(linked.object, nullptr) << "detaching cleared the model's field";
             ASSERT_EQ(zqSetHandle(&model, 0, ZQM_UV, &lists[2]), 0);
             ASSERT_EQ(zqDeleteHandle(&model), 0);  // takes lists[2] along
             // Index 2 is left out because the model owned that list; deleting it here would free
             // it twice.
             for (size_t i : {0, 1, 3, 4}) ASSERT_EQ(zqDeleteHandle(&lists[i]), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the lists exist, so the lists themselves have to be gone as well by the
        // final comparison.
        const uint32_t empty = zqMemCount(nullptr);
        std::vector<ZQR_HANDLE> lists;
        // Short lists share chunks; the longest has a block of its own.
        for (int32_t n : {1, 2, 33, 700, 2500}) {
            lists.push_back(Create(ZQM_UV, n));
            FillUVs(&lists.back(), float(n));
        }
        c.run(lists);
        EXPECT_EQ(zqMemCount(nullptr), empty);
    }
}

TEST_F(DenseStorageTest, ExitFreesDenseListsAtOnceAndTheNextPeriodStartsClean) {
    // The second round repeats the build in a context that was opened after an exit.
    for (int period = 0; period < 2; ++period) {
        ZQR_HANDLE polygons = Create(ZQM_POLYGON, 2000);
        // The indices 0, 7, ... 1995 give 286 polygons a corner list of their own, so the exit has
        // to free nested lists too.
        for (int32_t i = 0; i < 2000; i += 7) {
            ZQR_HANDLE corners = Create(ZQM_POLYVTX, 3);
            ASSERT_EQ(zqSetHandle(&polygons, i, ZQM_POLYVTX, &corners), 0);
        }
        ZQR_HANDLE uvs = Create(ZQM_UV, 50);
        FillUVs(&uvs, 3);
        // One list is deleted by hand and the polygons are left, so the exit meets both freed and
        // live objects.
        ASSERT_EQ(zqDeleteHandle(&uvs), 0);
        zqSysExitSystem();
        // The count can still be read after the exit, and nothing at all may remain, not just the
        // level from before the test.
        EXPECT_EQ(zqMemCount(nullptr), 0u);
        zqSysInitSystem();
        // Objects of the new period must not land in the chunks just freed.
        ZQR_HANDLE fresh = Create(ZQM_UV, 20);
        FillUVs(&fresh, 7);
        ExpectUVs(Elements(fresh), 7);
        ASSERT_EQ(zqDeleteHandle(&fresh), 0);
    }
}

#ifdef KX_DENSE_OBJECTS
// Only where objects share chunks: what the chunks promise beyond behaviour.
TEST(DenseChunks, ElementsCostNoTrackedAllocationEachAndFreedSlotsAreReused) {
    // This test has no fixture, so it opens and closes the context itself.
    zqSysInitSystem();
    const uint32_t empty = zqMemCount(nullptr);
    ZQR_HANDLE uvs{};
    ASSERT_EQ(zqCreateHandle(&uvs, 10000, ZQM_UV), 0);
    // The bound of three does not grow with the 10000 elements.
    EXPECT_LE(zqMemCount(nullptr) - empty, 3u) << "one block for the elements, the array and its entries";
    // Slots freed inside the block serve other objects of the size.
    List* third = static_cast<List*>(uvs.object)->ElementAt(2);
    ASSERT_EQ(third->Remove(-1), 0);
    delete third;
    const uint32_t withHole = zqMemCount(nullptr);
    ZQR_HANDLE one{};
    ASSERT_EQ(zqCreateHandle(&one, 1, ZQM_UV), 0);
    // The third element is deleted by now, so the pointer serves only as an address to compare
    // with.
    EXPECT_EQ(one.object, static_cast<void*>(third));
    EXPECT_LE(zqMemCount(nullptr), withHole + 1) << "at most the array of the new list";
    ASSERT_EQ(zqDeleteHandle(&one), 0);
    ASSERT_EQ(zqDeleteHandle(&uvs), 0);
    EXPECT_EQ(zqMemCount(nullptr), empty);

    void* a = AllocateObject(40);
    void* b = AllocateObject(40);
    // Just above the largest slot, so this one cannot share a chunk with the two small objects.
    void* big = AllocateObject(kLargestSlot + 8);
    EXPECT_EQ(zqMemCount(nullptr), empty + 2) << "one chunk, and the large object alone";
    ReleaseObject(a);
    // This call takes the slot again, which is why a is released a second time below.
    EXPECT_EQ(AllocateObject(40), a) << "a freed slot is reused";
    ReleaseObject(a);
    ReleaseObject(b);
    ReleaseObject(big);
    // The chunk goes back only once both of its slots are free.
    EXPECT_EQ(zqMemCount(nullptr), empty) << "the emptied chunk went back";
    zqSysExitSystem();
}
#endif

}  // namespace
