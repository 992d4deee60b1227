/*
 * Checks when two elements or two lists count as the same, with 1 for same and 0 for different.
 * The data is built through the C functions, and the fixture's helpers then take the objects out
 * of the handles and pass them to ISystem. The option bits loosen the comparison: 1 leaves out
 * IDs, 2 names and 4 linked handles, while 8 lets list lengths differ. Floats are held against the
 * tolerance.
 */
#include "capi_support.h"
#include "system.h"

using namespace gen2_test;
using namespace ZQR_CORE;

namespace {

// Hands fixed values to the comparison through the interface it asks. The helpers take it by
// value, so a braced pair can be written in the call and lives until the comparison returns.
class Options : public ICompareOptions {
public:
    Options(uint8_t bits, float tolerance) : bits_(bits), tolerance_(tolerance) {}
    uint8_t GetOptionBits() override { return bits_; }
    float GetTolerance() override { return tolerance_; }

private:
    uint8_t bits_;
    float tolerance_;
};

class CompareTest : public LibraryPeriod {
protected:
    static ISystem* Sys() { return zqSysGetSystem(); }
    static IRef* Obj(const ZQR_HANDLE& h) { return static_cast<IRef*>(h.object); }
    static int32_t SameElement(const ZQR_HANDLE& a, const ZQR_HANDLE& b, Options options) {
        return Sys()->IsSameElement(Sys()->ElementOf(Obj(a)), Sys()->ElementOf(Obj(b)), &options);
    }
    static int32_t SameList(const ZQR_HANDLE& a, const ZQR_HANDLE& b, Options options) {
        return Sys()->IsSameList(Sys()->BaseListOf(Obj(a)), Sys()->BaseListOf(Obj(b)), &options);
    }
    // A material named "m" with a list of two textures whose U offsets are
    // given.
    static ZQR_HANDLE Material(float firstOffset, float secondOffset) {
        ZQR_HANDLE material = Make(ZQM_MATERIAL);
        ZQR_HANDLE textures = Make(ZQM_TEXTURE, 2);
        zqSetString(&material, 0, ZQM_NAME, "m");
        zqSetValueFloat(&textures, 0, ZQM_UOFFSET, firstOffset);
        zqSetValueFloat(&textures, 1, ZQM_UOFFSET, secondOffset);
        zqSetHandle(&material, 0, ZQM_TEXTURE, &textures);
        return material;
    }
};

TEST_F(CompareTest, IdAndNameLeftOutByTheirBits) {
    ZQR_HANDLE a = Material(0, 0), b = Material(0, 0);
    // Both were numbered apart: IDs differ, names match.
    EXPECT_EQ(SameElement(a, b, {0, 0.001f}), 0);
    // Skipping handles leaves out the textures, but the IDs of the materials themselves still
    // differ.
    EXPECT_EQ(SameElement(a, b, {4, 0.001f}), 0);
    EXPECT_EQ(SameElement(a, b, {1, 0.001f}), 1) << "the textures' IDs are left out too";
    zqSetString(&b, 0, ZQM_NAME, "other");
    EXPECT_EQ(SameElement(a, b, {1, 0.001f}), 0);
    EXPECT_EQ(SameElement(a, b, {1 | 2, 0.001f}), 1);
    zqDeleteHandle(&a);
    zqDeleteHandle(&b);
}

TEST_F(CompareTest, DescendsIntoLinkedListsUnlessHandlesAreSkipped) {
    ZQR_HANDLE a = Material(0.25f, 0.5f);
    ZQR_HANDLE copy;
    copy.object = Sys()->Duplicate(Obj(a), 0, 0);
    EXPECT_EQ(SameElement(a, copy, {0, 0.001f}), 1) << "a copy keeps every ID";
    ZQR_HANDLE textures;
    zqGetHandle(&copy, 0, ZQM_TEXTURE, &textures);
    // Only the second texture changes, so the difference is found only if the comparison goes on
    // past the head of the list.
    zqSetValueFloat(&textures, 1, ZQM_UOFFSET, 0.75f);
    EXPECT_EQ(SameElement(a, copy, {0, 0.001f}), 0);
    EXPECT_EQ(SameElement(a, copy, {4, 0.001f}), 1);
    // One side without textures: a null handle against a list.
    ZQR_HANDLE none;
    zqInitHandle(&none, 0);
    zqSetHandle(&copy, 0, ZQM_TEXTURE, &none);
    // The copy no longer refers to these textures, so they are deleted through their own handle.
    zqDeleteHandle(&textures);
    EXPECT_EQ(SameElement(a, copy, {0, 0.001f}), 0);
    // Separate elements with equal floats differ at tolerance 0, as FloatTolerance shows, so an
    // element has to be recognised as itself without its floats being measured.
    EXPECT_EQ(SameElement(a, a, {0, 0.0f}), 1) << "itself, even with tolerance 0";
    zqDeleteHandle(&a);
    zqDeleteHandle(&copy);
}

TEST_F(CompareTest, FloatTolerance) {
    ZQR_HANDLE a = Make(ZQM_ANIMCONTROL), b = Make(ZQM_ANIMCONTROL);
    zqSetValueFloat(&a, 0, ZQM_STARTFRAME, 1.0f);
    zqSetValueFloat(&b, 0, ZQM_STARTFRAME, 1.0005f);
    const struct {
        float tolerance;
        // The values lie 0.0005 apart: within 0.001, but not within 0.0001.
        int32_t same;
    } cases[] = {{0.001f, 1}, {0.0001f, 0}, {0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(SameElement(a, b, {0, c.tolerance}), c.same) << c.tolerance;
    zqSetValueFloat(&b, 0, ZQM_STARTFRAME, 1.0f);
    // The difference must be smaller than the tolerance, not equal to it; 0 < 0 is false even for
    // the same number.
    EXPECT_EQ(SameElement(a, b, {0, 0.0f}), 0) << "no two floats are closer than 0";
    zqDeleteHandle(&a);
    zqDeleteHandle(&b);
}

TEST_F(CompareTest, ListLengthsAndPackedLists) {
    ZQR_HANDLE three = Make(ZQM_VERTEX, 3), five = Make(ZQM_VERTEX, 5);
    for (int32_t i = 0; i < 5; ++i) {
        const float p[4] = {float(i), 1, 2, 0};
        if (i < 3) zqSetFloatX(&three, i, ZQM_POSITION, p);
        zqSetFloatX(&five, i, ZQM_POSITION, p);
    }
    EXPECT_EQ(SameList(three, five, {0, 0.001f}), 0);
    // With bit 8 only the elements both lists have are compared, here the first three.
    EXPECT_EQ(SameList(three, five, {8, 0.001f}), 1);
    const float off[4] = {9, 9, 9, 0};
    // Index 2 is the last element the two lists share, so the comparison must reach the end of the
    // shorter one.
    zqSetFloatX(&five, 2, ZQM_POSITION, off);
    EXPECT_EQ(SameList(three, five, {8, 0.001f}), 0);

    // Linked lists compare from their first element whatever element is held.
    IRef* nodes = Sys()->Create(ZQM_NODE, 3);
    IRef* copy = Sys()->Duplicate(nodes, 0, 0);
    Options exact(0, 0.001f);
    // The left side is entered through its third element. Starting there would set it against the
    // first element of the copy, whose ID differs.
    EXPECT_EQ(Sys()->IsSameList(Sys()->BaseListOf(Sys()->ElementAt(nodes, 2)), Sys()->BaseListOf(copy), &exact), 1);
    // These lists were created directly and have no handle, so they are released through the
    // system.
    Sys()->Release(nodes);
    Sys()->Release(copy);
    zqDeleteHandle(&three);
    zqDeleteHandle(&five);
}

TEST_F(CompareTest, NullsAndStringsWithoutText) {
    Options none(0, 0.001f);
    // Two nulls are the same; a null against an element is not.
    EXPECT_EQ(Sys()->IsSameElement(nullptr, nullptr, &none), 1);
    ZQR_HANDLE a = Make(ZQM_SCENE), b = Make(ZQM_SCENE);
    EXPECT_EQ(Sys()->IsSameElement(Sys()->ElementOf(Obj(a)), nullptr, &none), 0);
    zqSetString(&a, 0, ZQM_NAME, "");
    // Only one scene had its name set, and that to the empty text.
    EXPECT_EQ(SameElement(a, b, none), 1) << "no text equals the empty text";
    ZQR_HANDLE model = Make(ZQM_MODEL);
    // Elements of different types are never the same, here a scene and a model.
    EXPECT_EQ(SameElement(a, model, none), 0);
    zqDeleteHandle(&a);
    zqDeleteHandle(&b);
    zqDeleteHandle(&model);
}

}  // namespace
