// PSP primitive lists read back from the binary file and the C source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "psp/kxc_out_psp.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

class PspPrimitiveTest : public WriterTest {
protected:
    // m0: strips of 4 and 3; m1: one strip of 20; m2: no strips.
    KXC_OBJECT* Build(Object& obj) {
        List& l = obj.AddList("va");
        KXC_SUBOBJECT& s = obj.AddSubObject("so", 0x101);
        obj.AddMeshset(s, "m0", &l, {{1, {0, 1, 2, 3}}, {1, {4, 5, 6}}});
        // Values start at 100 so that an index cannot be mistaken for its position: the last of
        // the twenty is 119. The length exceeds sixteen, which forces a line break in the text.
        std::vector<int32_t> long20;
        for (int32_t i = 0; i < 20; ++i) long20.push_back(100 + i);
        obj.AddMeshset(s, "m1", &l, {{1, long20}});
        obj.AddMeshset(s, "m2", &l, {});
        return obj.Bind();
    }
};

TEST_F(PspPrimitiveTest, IndexModeWritesIndexListsDescriptorsAndPointers) {
    options_.indexFormat = 1;
    Object obj("obj");
    KXC_OBJECT* o = Build(obj);
    Chain chain;
    kxcOutputPrimListPtrListPSP(chain, o);
    const Output out = chain.Finish();

    // The two strips of m0 lie back to back without a separator, so seven 16-bit values read 0 to
    // 6 straight across the boundary.
    const size_t idx = out.Label("kxprimidxlist_m0");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out.U16(idx + 2 * i), i) << i;
    EXPECT_EQ(out.U16(out.Label("kxprimidxlist_m1") + 2 * 19), 119);

    const size_t d0 = out.Label("kxprimdesc_m0");
    EXPECT_EQ(out.U32(d0), 1u);
    EXPECT_TRUE(out.PointsTo(d0 + 4, "kxprimidxlist_m0"));
    EXPECT_EQ(out.I32(d0 + 8), 7);  // the strip lengths summed
    EXPECT_EQ(out.U32(d0 + 12), 0u);
    EXPECT_EQ(out.I32(out.Label("kxprimdesc_m1") + 8), 20);
    // No indices: no list to point at.
    EXPECT_FALSE(out.Has("kxprimidxlist_m2"));
    // The descriptor is written even for an empty meshset, because the third entry of the pointer
    // list still refers to it.
    const size_t d2 = out.Label("kxprimdesc_m2");
    EXPECT_TRUE(out.IsNull(d2 + 4));
    EXPECT_EQ(out.I32(d2 + 8), 0);

    const size_t list = out.Label("kxprimlistptrlist_obj");
    const char* descs[] = {"kxprimdesc_m0", "kxprimdesc_m1", "kxprimdesc_m2"};
    // An entry takes 8 bytes, a type word and then a pointer, so the entry of m2 begins at byte
    // 16.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.U32(list + 8 * k), 1u) << k;
        EXPECT_TRUE(out.PointsTo(list + 8 * k + 4, descs[k])) << k;
    }

    EXPECT_NE(out.text.find("Uint16 kxprimidxlist_m0[] =\n{\n\t// VERTICES( 4 )\n\t0, 1, 2, 3, "
                            "\t// VERTICES( 3 )\n\t4, 5, 6, \n};\n\n"),
              std::string::npos)
        << out.text;
    // A line break after every sixteenth index of a strip.
    EXPECT_NE(out.text.find("114, 115, \n\t116, "), std::string::npos);
    EXPECT_NE(out.text.find("KXS_PRIMLIST_PSP_PRIMDESC kxprimdesc_m0[] =\n{\n\tPRIMDESC_IDX(\n"
                            "\t\tKXF_PRIMTYPE( KXD_PRIMTYPE_IDX ),\n\t\tPRIM_IDXLIST_PTR( kxprimidxlist_m0 ),\n"
                            "\t\tPRIM_IDX_NUM( 7 ),\n\t\t0\n\t)\n};\n\n"),
              std::string::npos);
    EXPECT_NE(out.text.find("\t\tPRIM_IDXLIST_PTR( NULL ),\n\t\tPRIM_IDX_NUM( 0 ),"), std::string::npos);
    EXPECT_NE(out.text.find("\tPRIMLISTPTR(\n\t\tPRIMTYPE( KXD_PRIMITIVE_PSP_PRIMDESC_IDX ),\n"
                            "\t\tPRIMLIST( kxprimdesc_m2 )\n\t),\n};\n\n"),
              std::string::npos);
    // Every index list, then every descriptor, then the pointer list.
    EXPECT_LT(out.text.find("kxprimidxlist_m1[]"), out.text.find("kxprimdesc_m0[]"));
    EXPECT_LT(out.text.find("kxprimdesc_m2[]"), out.text.find("kxprimlistptrlist_obj[]"));
}

TEST_F(PspPrimitiveTest, StripModeMarksEveryMeshsetWithoutPrimitiveData) {
    Object obj("obj");
    KXC_OBJECT* o = Build(obj);
    Chain chain;
    kxcOutputPrimListPtrListPSP(chain, o);
    const Output out = chain.Finish();

    // The list keeps one entry per meshset although there is nothing to point at, so entry k still
    // belongs to meshset k.
    const size_t list = out.Label("kxprimlistptrlist_obj");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.U32(list + 8 * k), 0u) << k;
        EXPECT_TRUE(out.IsNull(list + 8 * k + 4)) << k;
    }
    // Searching for the bare prefixes covers all three meshsets at once.
    EXPECT_EQ(out.text.find("kxprimidxlist_"), std::string::npos);
    EXPECT_EQ(out.text.find("kxprimdesc_"), std::string::npos);
    EXPECT_NE(out.text.find("\tPRIMLISTPTR(\n\t\tPRIMTYPE( KXD_PRIMITIVE_PSP_NONE ),\n\t\tPRIMLIST( NULL )\n\t),\n"),
              std::string::npos);
}

}  // namespace
