/*
 * Exercises linked lists through their elements: splitting, cutting, appending, copying, inserting
 * and removing. An element's list interface counts positions from that element, while the vector
 * view counts from the start, so the tests often start in the middle of a list. Materials carry
 * IDs that show their order after each change. Lists held by an owner also check that its member
 * follows the first element and that released memory is returned.
 */
#include <vector>

#include "capi_support.h"
#include "class_schema.h"
#include "std_list.h"
#include "system.h"
#include "tracked_memory.h"

using namespace gen2_test;
using namespace ZQR_CORE;

namespace {

// Walks the live blocks of the default memory context, so equal counts before and after a step
// mean that it left nothing allocated.
int32_t TrackedBlocks() {
    int32_t n = 0;
    for (auto* t = static_cast<TrackHeader*>(ResolveMemContext(nullptr)->firstBlock); t; t = t->next) ++n;
    return n;
}

// Library fixture with shortcuts that take a bare element and reach its list interface from there.
class LinkedListTest : public LibraryPeriod {
protected:
    static ISystem* Sys() { return zqSysGetSystem(); }
    static IStdList* List(IRef* element) { return Sys()->StdListOf(element); }

    // n materials whose IDs are their first positions.
    static std::vector<IRef*> Materials(int32_t n) {
        // Numbering runs on within a library period: after two materials, a call for three gives
        // IDs 2, 3 and 4.
        IRef* first = Sys()->Create(0x9000, n);
        std::vector<IRef*> all;
        for (int32_t i = 0; i < n; ++i) all.push_back(List(first)->At(i));
        return all;
    }
    static int32_t Id(IRef* element) { return static_cast<StdListElm*>(List(element))->GetID(); }
    // IDs of the list the element belongs to, in order.
    static std::vector<int32_t> Ids(IRef* element) {
        std::vector<int32_t> ids;
        // The vector view starts at the first element whichever element is passed in. Reading the
        // stored index as well catches positions that were not renumbered after a change.
        IStdList* vector = List(element)->GetVectorList();
        for (int32_t i = 0; i < vector->GetCount(); ++i) {
            ids.push_back(Id(vector->At(i)));
            EXPECT_EQ(List(vector->At(i))->GetIndex(), i) << "index follows the position";
        }
        return ids;
    }
    using Ids_t = std::vector<int32_t>;
};

// From element 3 of five, 1 is the last element, 2 is past the end and -1 is the one before. The
// count still covers the whole list.
TEST_F(LinkedListTest, AtCountsFromTheElement) {
    std::vector<IRef*> m = Materials(5);
    EXPECT_EQ(List(m[3])->At(0), m[3]);
    EXPECT_EQ(List(m[3])->At(1), m[4]);
    EXPECT_EQ(List(m[3])->At(2), nullptr);
    EXPECT_EQ(List(m[3])->At(-1), m[2]);
    EXPECT_EQ(List(m[3])->GetCount(), 5);
    EXPECT_EQ(Sys()->ElementAt(m[0], 4), m[4]);
    EXPECT_EQ(Sys()->CheckIndex(m[0], 5), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(Sys()->CheckIndex(nullptr, 0), ZQR_ERR_HANDLE_NULL);
}

TEST_F(LinkedListTest, SplitAtMovesTheTail) {
    std::vector<IRef*> m = Materials(5);
    // -1 stands for the element itself, which becomes the first of a new list with the rest behind
    // it.
    EXPECT_EQ(List(m[2])->SplitAt(-1), 0);
    EXPECT_EQ(Ids(m[0]), (Ids_t{0, 1}));
    EXPECT_EQ(Ids(m[2]), (Ids_t{2, 3, 4}));
    EXPECT_EQ(List(m[2])->GetIndex(), 0);
    EXPECT_EQ(List(m[2])->GetVectorList()->GetObject()->GetType(), 0x9000);
    EXPECT_EQ(Sys()->StdListOf(m[2])->GetVectorList()->At(0), m[2]);
    // Splitting the first element at 0 or below succeeds without moving anything; 2 equals the
    // remaining count and is refused.
    for (int32_t index : {0, -5}) EXPECT_EQ(List(m[0])->SplitAt(index), 0);
    EXPECT_EQ(List(m[0])->SplitAt(2), ZQR_ERR_HANDLE_COUNT);
    EXPECT_EQ(LastError(), (ErrorRecord{6, 0x9000, 2, 0}));
    Sys()->Release(m[2]);

    StdListVector empty(&zqMaterialInfo, 0);
    EXPECT_EQ(empty.SplitAt(0), ZQR_ERR_HANDLE_COUNT);
}

// The end position is exclusive: 2 to 5 cuts elements 2, 3 and 4. An end of 0, or one past the
// length such as 9, cuts up to the last element.
TEST_F(LinkedListTest, SplitRangeCutsOut) {
    const struct {
        int32_t first, end;
        Ids_t kept, cut;
    } cases[] = {
        {2, 5, {0, 1, 5, 6, 7}, {2, 3, 4}},
        {2, 0, {0, 1}, {2, 3, 4, 5, 6, 7}},
        {2, 9, {0, 1}, {2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        // Restarting the library resets the ID counter; otherwise the second row would see IDs 8
        // to 15.
        zqSysExitSystem();
        zqSysInitSystem();
        std::vector<IRef*> m = Materials(8);
        IRef* out = nullptr;
        EXPECT_EQ(List(m[0])->SplitRange(&out, c.first, c.end), 0);
        EXPECT_EQ(out, nullptr) << "linked lists leave out alone";
        EXPECT_EQ(Ids(m[0]), c.kept);
        EXPECT_EQ(Ids(m[2]), c.cut);
    }
    std::vector<IRef*> m = Materials(8);
    EXPECT_EQ(List(m[0])->SplitRange(nullptr, 4, 4), ZQR_ERR_HANDLE_COUNT);
    // Starting at 0 succeeds but cuts nothing, so the list keeps its 8 elements.
    EXPECT_EQ(List(m[0])->SplitRange(nullptr, 0, 3), 0);
    EXPECT_EQ(List(m[0])->GetCount(), 8);
}

TEST_F(LinkedListTest, AppendChecksTheOtherList) {
    std::vector<IRef*> a = Materials(2), b = Materials(3);
    IRef* nodes = Sys()->Create(0x3000, 2);
    EXPECT_EQ(List(nodes)->AppendList(List(a[0])), ZQR_ERR_SET_HANDLE_TYPE);
    // The last field holds the type of the refused list here, not a member.
    EXPECT_EQ(LastError(), (ErrorRecord{10, 0x3000, 0, 0x9000}));
    EXPECT_EQ(List(nodes)->GetCount(), 2);
    EXPECT_EQ(List(a[0])->GetCount(), 2);
    EXPECT_EQ(List(a[1])->AppendList(List(a[0])), 0) << "itself";
    EXPECT_EQ(List(a[0])->GetCount(), 2);
    EXPECT_EQ(List(a[1])->AppendList(nullptr), ZQR_ERR_SET_HANDLE_NULL);
    // Passing the middle element of b appends the whole of b, including the element before it.
    EXPECT_EQ(List(a[1])->AppendList(List(b[1])), 0);
    EXPECT_EQ(Ids(a[0]), (Ids_t{0, 1, 2, 3, 4}));
}

TEST_F(LinkedListTest, CopyRangeCountsFromTheElement) {
    std::vector<IRef*> m = Materials(6);
    // Start 1 from element 2 is element 3, and a count of 2 gives IDs 3 and 4.
    IRef* copy = List(m[2])->CopyRange(1, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Ids(copy), (Ids_t{3, 4}));
    EXPECT_EQ(copy->GetOwner(), nullptr);
    IRef* whole = List(m[0])->CopyRange(0, 0);
    EXPECT_EQ(Ids(whole), (Ids_t{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(List(m[0])->CopyRange(6, 1), nullptr);
    // One past the last element gives null, and so does a negative start, even though At accepts
    // one.
    EXPECT_EQ(List(m[5])->CopyRange(1, 1), nullptr);
    EXPECT_EQ(List(m[0])->CopyRange(-1, 1), nullptr);
}

TEST_F(LinkedListTest, CopiesOwnTheirSubObjects) {
    ZQR_HANDLE materials = Make(ZQM_MATERIAL, 2), textures = Make(ZQM_TEXTURE, 2);
    ASSERT_EQ(zqSetHandle(&materials, 1, ZQM_TEXTURE, &textures), 0);
    ASSERT_EQ(zqSetString(&materials, 1, ZQM_NAME, "stone"), 0);
    IRef* copy = Sys()->Duplicate(static_cast<IRef*>(materials.object), 1, 1);
    ASSERT_NE(copy, nullptr);
    ZQR_HANDLE copied{copy, 0, 0}, copiedTextures{};
    ASSERT_EQ(zqGetHandle(&copied, 0, ZQM_TEXTURE, &copiedTextures), 0);
    EXPECT_NE(copiedTextures.object, textures.object);
    EXPECT_EQ(zqGetHandleDataCount(&copiedTextures), 2);
    zqSetString(&copied, 0, ZQM_NAME, "wood");
    char name[8];
    zqGetString(&materials, 1, ZQM_NAME, name);
    EXPECT_STREQ(name, "stone");
    zqDeleteHandle(&copied);
    EXPECT_EQ(zqGetHandleDataCount(&textures), 2) << "the source keeps its own";
}

// A handle to any one element stands for the list: releasing the middle node takes its neighbours
// too and clears the owner's member.
TEST_F(LinkedListTest, ReleasingAnElementReleasesItsList) {
    ZQR_HANDLE objects = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 3);
    ASSERT_EQ(zqSetHandle(&objects, 0, ZQM_NODE, &nodes), 0);
    ZQR_HANDLE middle{List(static_cast<IRef*>(nodes.object))->At(1), 0, 0};
    zqDeleteHandle(&middle);
    // Preset to a non-null pointer, so the null below must have been written by the read.
    ZQR_HANDLE held{reinterpret_cast<void*>(1), 0, 0};
    ASSERT_EQ(zqGetHandle(&objects, 0, ZQM_NODE, &held), 0);
    EXPECT_EQ(held.object, nullptr) << "the whole list went and the owner's member with it";
}

TEST_F(LinkedListTest, FindByStringGivesTheFirst) {
    std::vector<IRef*> m = Materials(4);
    ZQR_HANDLE h{m[0], 0, 0};
    zqSetString(&h, 1, ZQM_NAME, "twin");
    zqSetString(&h, 3, ZQM_NAME, "twin");
    EXPECT_EQ(Sys()->FindByString(m[0], ZQM_NAME, "twin"), m[1]);
    EXPECT_EQ(Sys()->FindByString(m[0], ZQM_NAME, "none"), nullptr);
}

// The owner's member follows the list's first element, so releasing the owner
// frees the list it holds and writes into no freed member.
TEST_F(LinkedListTest, OwnerFollowsTheFirstElement) {
    for (const bool insert : {true, false}) {
        const int32_t before = TrackedBlocks();
        ZQR_HANDLE objects = Make(ZQM_OBJECT), nodes = Make(ZQM_NODE, 3), more = Make(ZQM_NODE, 2);
        ASSERT_EQ(zqSetHandle(&objects, 0, ZQM_NODE, &nodes), 0);
        auto* first = static_cast<StdListElm*>(List(static_cast<IRef*>(nodes.object)));
        IRef* alone = nullptr;
        if (insert) {
            // The two new nodes go in front, which moves the old first element to index 2 of 5.
            // The list owns them now, so they are not deleted separately.
            EXPECT_EQ(first->InsertListAt(0, List(static_cast<IRef*>(more.object))), 0);
            EXPECT_EQ(first->GetCount(), 5);
            EXPECT_EQ(first->GetIndex(), 2);
        } else {
            EXPECT_EQ(first->RemoveAt(0), 0);
            // The removed element has no owner any more, so deleting the object will not free it;
            // it is released on its own below.
            alone = first;
            zqDeleteHandle(&more);
            EXPECT_EQ(first->GetCount(), 1);
            EXPECT_EQ(first->GetOwner(), nullptr);
        }
        ZQR_HANDLE held{};
        ASSERT_EQ(zqGetHandle(&objects, 0, ZQM_NODE, &held), 0);
        // Index 0 shows that the member moved to the new first element and was not left on the old
        // one.
        EXPECT_EQ(List(static_cast<IRef*>(held.object))->GetIndex(), 0);
        EXPECT_EQ(zqGetHandleDataCount(&held), insert ? 5 : 2);
        zqDeleteHandle(&objects);
        Sys()->Release(alone);
        EXPECT_EQ(TrackedBlocks(), before) << "nothing left behind";
    }
}

TEST_F(LinkedListTest, RemoveAtChecksTheIndex) {
    std::vector<IRef*> m = Materials(3);
    auto* element = static_cast<StdListElm*>(List(m[1]));
    EXPECT_EQ(element->RemoveAt(3), ZQR_ERR_HANDLE_COUNT);
    // -1 removes the element itself, and its neighbours close up as IDs 0 and 2. A second call
    // finds it alone and succeeds without effect.
    EXPECT_EQ(element->RemoveAt(-1), 0);
    EXPECT_EQ(Ids(m[0]), (Ids_t{0, 2}));
    EXPECT_EQ(element->RemoveAt(-1), 0) << "alone already";
    EXPECT_EQ(element->InsertListAt(1, nullptr), ZQR_ERR_SET_HANDLE_NULL);
}

}  // namespace
