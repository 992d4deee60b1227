/*
 * Exercises the packed lists through their own C++ methods: moving the view, looking up by ID and
 * frame, splitting, copying, appending and cloning, and the layout of the stored rows. Most tests
 * build a list whose IDs equal its starting positions, run one operation, then read the IDs back
 * to see which elements stayed, moved or were copied. The list object doubles as its current
 * element: a successful move returns the list's own reference and changes its index. Ownership
 * matters throughout, since a successful append of another list deletes that list, while lists
 * handed out by a split, copy or clone are the test's to delete.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fast_list.h"
#include "library.h"
#include "value.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

// Packs the last report as code, type, index, member, so one comparison covers all four. The
// 64-bit slots hold both the signed index and the unsigned member without narrowing.
std::array<int64_t, 4> LastError() {
    int32_t code = 0, type = 0, index = 0;
    uint32_t member = 0;
    zqSysGetLastError(&code, &type, &index, &member);
    return {code, type, index, member};
}

// Vectors numbered by their first position, so moves show.
Vector3List* Numbered(int32_t n) {
    auto* list = new Vector3List(n);
    for (int32_t i = 0; i < n; ++i) list->ElementAt(i).id = i;
    return list;
}

// A null reference or an object of another type fails the cast and yields no IDs, so a missing
// list compares equal to an empty one. Where that matters, the pointer needs a check of its own.
std::vector<int32_t> Ids(IRef* ref) {
    auto* list = dynamic_cast<Vector3List*>(ref);
    std::vector<int32_t> ids;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) ids.push_back(list->ElementAt(i).id);
    return ids;
}

// Starts the system before each test and ends it after. Lists declared as locals in a test body
// are destroyed when the body returns, so they are gone before TearDown runs.
class PackedListTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

TEST_F(PackedListTest, ViewAndCursor) {
    Vector3List* list = Numbered(3);
    // At counts from the current view: the view starts at 0, so At(2) lands on 2.
    EXPECT_EQ(list->At(2), list->GetRef());
    EXPECT_EQ(list->GetIndex(), 2);
    // Advance counts from the start of the list instead: from index 2, Advance(1) gives 1, not 3.
    EXPECT_EQ(list->Advance(1), list->GetRef());
    EXPECT_EQ(list->GetIndex(), 1);
    // From index 1 this asks for 1 + 2 = 3 in a list of three, one past the end.
    EXPECT_EQ(list->At(2), nullptr);
    EXPECT_EQ(list->GetIndex(), 1) << "a failed At changes nothing";
    // 1 - 2 = -1 lies before the first element and is refused as well.
    EXPECT_EQ(list->At(-2), nullptr);
    list->Back();
    EXPECT_EQ(list->GetIndex(), 2);
    list->Front();
    EXPECT_EQ(list->GetIndex(), 0);
    EXPECT_EQ(list->Advance(3), nullptr);

    Vector3List empty;
    empty.Back();
    // The last position of an empty list is count - 1 = -1, so even At(0) has nothing to land on.
    EXPECT_EQ(empty.GetIndex(), -1);
    EXPECT_EQ(empty.At(0), nullptr);
    delete list;
}

TEST_F(PackedListTest, FindByIdAndFrame) {
    Vector3List* list = Numbered(5);
    // Makes ID and position disagree at one place: position 3 now holds 40, and ID 3 exists
    // nowhere.
    list->ElementAt(3).id = 40;
    EXPECT_EQ(list->FindByID(2), list->GetRef());
    EXPECT_EQ(list->GetIndex(), 2);
    EXPECT_EQ(list->IndexOfID(40), 3) << "found by scanning when the position does not hold it";
    EXPECT_EQ(list->IndexOfID(3), -1);
    EXPECT_EQ(list->FindByID(3), nullptr);
    // The failed search for ID 3 leaves the view where the search for ID 2 put it.
    EXPECT_EQ(list->GetIndex(), 2);
    EXPECT_EQ(list->IndexOfFrame(0.0f), 0);
    EXPECT_EQ(list->IndexOfFrame(1.0f), -1);

    FloatKeyList keys(3);
    keys.ElementAt(1).frame = 12.0f;
    keys.ElementAt(2).frame = 12.0f;
    // Positions 1 and 2 share frame 12; the first of the duplicates is the answer.
    EXPECT_EQ(keys.IndexOfFrame(12.0f), 1);
    // Puts the view on the last key, so that finding the first one visibly moves it from 2 back to
    // 0.
    keys.SetBase(2);
    EXPECT_EQ(keys.FindByID(-1), keys.GetRef()) << "keys have no ID: -1 finds the first";
    EXPECT_EQ(keys.GetIndex(), 0);
    delete list;
}

TEST_F(PackedListTest, SplitAtIsRefused) {
    Vector3List* list = Numbered(3);
    list->At(1);
    EXPECT_EQ(list->SplitAt(1), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x201000, 1, 0}));
    // The refusal comes before any change: all three elements are still in the list.
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 2}));
    delete list;
}

TEST_F(PackedListTest, SplitOffAndSplitRange) {
    // SplitOff uses only first; SplitRange also takes end, which is exclusive, so 1..3 moves 1 and
    // 2. An end of 0, or one past the count, runs to the last element. For SplitOff, -1 means the
    // view itself, and other positions add to it: with the view on 3, both -1 and 0 split at 3. A
    // split starting at 0 succeeds with code 0 yet moves nothing, while a start at the count fails
    // with 6.
    const struct {
        const char* name;
        int32_t n, base;
        bool range;
        int32_t first, end;
        int32_t code;
        std::vector<int32_t> kept, moved;  // moved empty: out untouched
    } cases[] = {
        {"split off at 2", 5, 0, false, 2, 0, 0, {0, 1}, {2, 3, 4}},
        {"split off at 0", 5, 0, false, 0, 0, 0, {0, 1, 2, 3, 4}, {}},
        {"split off past the end", 5, 0, false, 5, 0, 6, {0, 1, 2, 3, 4}, {}},
        {"split off at the view", 5, 3, false, -1, 0, 0, {0, 1, 2}, {3, 4}},
        {"split off at view base + 0", 5, 3, false, 0, 0, 0, {0, 1, 2}, {3, 4}},
        {"range 1..3", 5, 0, true, 1, 3, 0, {0, 3, 4}, {1, 2}},
        {"range 2..5 of 8", 8, 0, true, 2, 5, 0, {0, 1, 5, 6, 7}, {2, 3, 4}},
        {"range to end 0", 8, 0, true, 2, 0, 0, {0, 1}, {2, 3, 4, 5, 6, 7}},
        {"range to end past count", 8, 0, true, 2, 9, 0, {0, 1}, {2, 3, 4, 5, 6, 7}},
        {"empty range", 5, 0, true, 5, 5, 6, {0, 1, 2, 3, 4}, {}},
        {"range from 0", 5, 0, true, 0, 5, 0, {0, 1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        Vector3List* list = Numbered(c.n);
        list->SetBase(c.base);
        // The list's own address serves as the marker because no split can hand it out as a new
        // list. It is compared, never followed.
        IRef* untouched = reinterpret_cast<IRef*>(list);  // any marker value
        IRef* out = untouched;
        const int32_t code = c.range ? list->SplitRange(&out, c.first, c.end) : list->SplitOff(&out, c.first);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(Ids(list->GetRef()), c.kept) << c.name;
        // Covers the refused splits and also the successful ones that start at 0: in both, out is
        // not written and the view stays put.
        if (c.moved.empty()) {
            EXPECT_EQ(out, untouched) << c.name;
            EXPECT_EQ(list->GetIndex(), c.base) << c.name;
        } else {
            EXPECT_EQ(Ids(out), c.moved) << c.name;
            // A split that moved elements rewinds the view, here from 3 to 0 in the two cases that
            // start there.
            EXPECT_EQ(list->GetIndex(), 0) << c.name;
            // The new list belongs to nobody yet, so the test has to delete it.
            EXPECT_EQ(out->GetOwner(), nullptr) << c.name;
            delete out;
        }
        if (c.code == ZQR_ERR_HANDLE_COUNT) {
            // The reported index is the view, not the position asked for: splitting at 5 with the
            // view on 0 reports 0.
            EXPECT_EQ(LastError(), (std::array<int64_t, 4>{6, 0x201000, c.base, 0})) << c.name;
        }
        delete list;
    }
}

TEST_F(PackedListTest, CopyRange) {
    Vector3List* list = Numbered(4);
    // A count of 0, or one larger than what remains, copies to the end: from 1 of 4, both 0 and 99
    // give 1, 2, 3. A start of -1 or at the count, or a negative count, gives null.
    const struct {
        int32_t first, count;
        std::vector<int32_t> copied;
    } cases[] = {{1, 0, {1, 2, 3}}, {1, 99, {1, 2, 3}}, {0, 2, {0, 1}}, {4, 1, {}}, {-1, 1, {}}, {2, -1, {}}};
    for (const auto& c : cases) {
        IRef* copy = list->CopyRange(c.first, c.count);
        if (c.copied.empty()) {
            EXPECT_EQ(copy, nullptr) << c.first << "," << c.count;
        } else {
            EXPECT_EQ(Ids(copy), c.copied) << c.first << "," << c.count;
            delete copy;
        }
        // Unlike a split, a copy takes nothing from the source, whether it succeeds or not.
        EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 2, 3}));
    }
    delete list;
}

TEST_F(PackedListTest, AppendMovesElementsAndDeletesTheOther) {
    Vector3List* list = Numbered(2);
    Vector3List* other = Numbered(3);
    // Appending a list to itself reports success and changes nothing; deleting the "other" list
    // here would destroy the target.
    EXPECT_EQ(list->AppendList(list), 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(list->AppendList(other), 0);  // other is gone
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 0, 1, 2}));

    Sint32KeyList ints(1);
    auto* floats = new FloatKeyList(1);
    ints.At(0);
    // A refused append leaves both lists as they were, and the refused one stays with the caller,
    // which is why floats is still read and deleted below.
    EXPECT_EQ(ints.AppendList(floats), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (std::array<int64_t, 4>{10, 0x101200, 0, 0x100000}));
    EXPECT_EQ(ints.AppendList(nullptr), ZQR_ERR_SET_HANDLE_NULL);
    EXPECT_EQ(ints.GetCount(), 1);
    EXPECT_EQ(floats->GetCount(), 1);
    delete floats;
    delete list;
}

// Texts travel with their keys: nothing read after the source is gone.
TEST_F(PackedListTest, StringKeysKeepTheirTexts) {
    auto* source = new StringKeyList(3);
    const char* texts[] = {"a", "bb", "ccc"};
    for (int i = 0; i < 3; ++i) source->ElementAt(i).key.Assign(texts[i]);
    // With start 0 and count 0 this copies all three keys. Copy and clone are made before the
    // source is cut up, so both must still hold three texts at the end.
    IRef* copy = source->CopyRange(0, 0);
    IRef* clone = source->Clone();
    IRef* tail = nullptr;
    ASSERT_EQ(source->SplitOff(&tail, 1), 0);
    auto* target = new StringKeyList(0);
    // After the split the source holds only "a". The append passes that key on and deletes the
    // source, and the tail with the other two goes next, so later reads can't lean on either.
    ASSERT_EQ(target->AppendList(source), 0);  // source deleted
    delete tail;

    for (IRef* ref : {copy, clone}) {
        auto* list = dynamic_cast<StringKeyList*>(ref);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(list->ElementAt(i).key.CStr(), texts[i]);
        delete ref;
    }
    ASSERT_EQ(target->GetCount(), 1);
    EXPECT_STREQ(target->ElementAt(0).key.CStr(), "a");
    delete target;
}

TEST_F(PackedListTest, CloneStartsFreeWithTheSameView) {
    auto* list = Numbered(3);
    IRef* holder = nullptr;
    // Registers holder as the pointer to be emptied when the list dies; it is filled by hand on
    // the next line. A clone that inherited the registration would null it on its own deletion.
    list->SetOwner(nullptr, &holder);
    holder = list->GetRef();
    list->At(2);
    IRef* copy = list->Clone();
    auto* cloned = dynamic_cast<Vector3List*>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetIndex(), 2);
    EXPECT_EQ(cloned->GetOwner(), nullptr);
    delete copy;
    EXPECT_EQ(holder, list->GetRef()) << "the copy never empties the source's holder";
    delete list;
    // Deleting the list itself does empty the registered pointer.
    EXPECT_EQ(holder, nullptr);
}

TEST_F(PackedListTest, ElementsAreResetAndGrowInPlace) {
    TypicalFloatKeyList keys(2);
    keys.ElementAt(1).type = 3;
    keys.InitializeAll();
    EXPECT_EQ(keys.ElementAt(1).type, 257);
    QuatKeyList quats(1);
    Value q;
    ASSERT_EQ(quats.GetValueByID(0x50034, q), 0);
    // Mask 15 has the four lowest bits set, one for each component. A fresh quaternion has 1 in
    // its last component rather than being all zero.
    EXPECT_EQ(q.GetMask(), 15);
    EXPECT_EQ(q.Float(3), 1.0f);
    ItemIDKeyList items(1);
    Value object;
    ASSERT_EQ(items.GetValueByID(0x2000, object), 0);
    EXPECT_EQ(object.Sint32(0), -1);

    // Many single appends stay linear: storage grows by half.
    auto* growing = new Vector3List(0);
    for (int i = 0; i < 1000; ++i) {
        // No delete is needed for one: each successful append consumes it. The ID is set to i
        // because Numbered(1) would give 0 every time.
        auto* one = Numbered(1);
        one->ElementAt(0).id = i;
        ASSERT_EQ(growing->AppendList(one), 0);
    }
    EXPECT_EQ(growing->GetCount(), 1000);
    EXPECT_EQ(growing->ElementAt(999).id, 999);
    delete growing;
}


// Number-only elements are kept as their members alone, one row after the
// other; member offsets still count from the element's start.
TEST_F(PackedListTest, RowsHoldTheMembersAlone) {
    struct Case {
        const char* name;
        IFastList* list;
        uint32_t stride;
    };
    Vector3List vectors(3);
    Vector2List pairs(3);
    QuatKeyList quats(3);
    TypicalFloatKeyList typical(3);
    BoolKeyList bools(3);
    StringKeyList texts(3);
    const Case cases[] = {
        {"Vector3", &vectors, 16},
        {"Vector2", &pairs, 16},
        {"QuatKey", &quats, 24},
        {"TypicalFloatKey", &typical, 40},
        {"BoolKey", &bools, 8},
        {"StringKey keeps whole elements", &texts, uint32_t(sizeof(StringKey))},
    };
    for (const Case& c : cases) {
        uint32_t stride = 0, next = 0;
        unsigned char* first = c.list->RowAt(0, &stride);
        unsigned char* second = c.list->RowAt(1, &next);
        EXPECT_EQ(stride, c.stride) << c.name;
        // Byte pointers differ by exactly one stride, so no gap lies between neighbouring rows.
        EXPECT_EQ(second - first, ptrdiff_t(c.stride)) << c.name;
        c.list->At(1);
        // The object base follows the view: after At(1) it is the address of the second row, not
        // that of the list object.
        EXPECT_EQ(dynamic_cast<Element*>(c.list)->GetObjectBase(), second) << c.name;
    }
}

// Values set through member access, ElementAt or runs of rows stay with
// their elements through copies, appends, splits and growth.
TEST_F(PackedListTest, ValuesFollowTheirRows) {
    constexpr int32_t kValue = 0x50006;
    auto* list = Numbered(4);
    list->At(1);
    ASSERT_EQ(list->SetValueByID(kValue, Value(1.0f, 2.0f, 3.0f)), 0);
    list->ElementAt(2).value[1] = 5.0f;
    // Front comes first because At is relative: with the view on 1, At(2) alone would read element
    // 3.
    auto valueAt = [](Vector3List* from, int32_t index) {
        from->Front();
        from->At(index);
        Value v;
        EXPECT_EQ(from->GetValueByID(kValue, v), 0);
        return std::array<float, 3>{v.Float(0), v.Float(1), v.Float(2)};
    };
    EXPECT_EQ(valueAt(list, 2), (std::array<float, 3>{0.0f, 5.0f, 0.0f})) << "ElementAt's change is put back";

    auto* copy = dynamic_cast<Vector3List*>(list->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(valueAt(copy, 1), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    ASSERT_EQ(list->AppendList(copy), 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 2, 3, 0, 1, 2, 3}));
    // The four copied rows land at positions 4 to 7, so the copy's rows 1 and 2 are now 5 and 6.
    EXPECT_EQ(valueAt(list, 5), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(valueAt(list, 6), (std::array<float, 3>{0.0f, 5.0f, 0.0f}));

    IRef* tail = nullptr;
    // The last valueAt left the view on 6, yet 5..7 still names positions 5 and 6: a range counts
    // from the start of the list, not from the view.
    ASSERT_EQ(list->SplitRange(&tail, 5, 7), 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 2, 3, 0, 3}));
    EXPECT_EQ(Ids(tail), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(valueAt(dynamic_cast<Vector3List*>(tail), 0), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    // ID 3 now occurs at positions 3 and 5; position 3 holds the ID of its own number and is the
    // answer.
    EXPECT_EQ(list->IndexOfID(3), 3);
    delete dynamic_cast<Vector3List*>(tail);
    delete list;
}

}  // namespace
