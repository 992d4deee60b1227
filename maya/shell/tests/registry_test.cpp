// The option registry: defaults, typed access by id, setting by name, the
// text form of the unsigned option, and the messages of unknown ids.
#include <mld_options.h>

#include <maya/host.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// Starts a test from the defaults of mldInitOptions and with no pending messages, so a test that
// compares the whole message list sees just what its own calls reported.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    kxmaya::SetOutputSink(nullptr);
    kxmaya::ResetScene();
    mldInitOptions();
    // Called for its side effect: it drops whatever the reset and the init reported. The result is
    // not needed here.
    kxmaya::TakeMessages();
  }
};

TEST_F(Registry, TableHoldsUniqueNamesAndIds) {
  ASSERT_EQ(mldOptionTableSize, 207);
  // Compares an entry with the later ones alone, so a pair is checked once: 207 * 206 / 2 = 21321
  // pairs.
  for (int i = 0; i < mldOptionTableSize; ++i)
    for (int j = i + 1; j < mldOptionTableSize; ++j) {
      // Wrapping one side in std::string makes this compare the text; two plain char pointers
      // would compare addresses.
      EXPECT_NE(std::string(mldOptionTable[i].name), mldOptionTable[j].name);
      EXPECT_NE(mldOptionTable[i].id, mldOptionTable[j].id) << mldOptionTable[i].name;
    }
  EXPECT_STREQ(mldGetOptName(0x3806), "texFilterModeMin");
  EXPECT_EQ(mldGetOptName(0x0207), nullptr);
}

TEST_F(Registry, DefaultsAfterInit) {
  // Moves two options off their defaults first, so the second init has to overwrite values already
  // set: 0x3402 goes 9 and back to 4.
  mldSetIntOpt(0x3402, 9);
  mldSetStrOpt(0x0209, "kept?");
  mldInitOptions();
  EXPECT_EQ(mldGetIntOpt(0x3402), 4);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x3400), 0.98f);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x0307), 30.0f);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x320E), 1.0f);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x3421), 0.002f);
  EXPECT_TRUE(mldGetBoolOpt(0x3002));
  EXPECT_TRUE(mldGetBoolOpt(0x4006));
  EXPECT_FALSE(mldGetBoolOpt(0x4004));
  EXPECT_EQ(mldGetIntOpt(0x3000), 0);
  EXPECT_EQ(mldGetIntOpt(0x0300), 2);
  EXPECT_EQ(mldGetIntOpt(0x0303), 2);
  EXPECT_STREQ(mldGetStrOpt(0x0209), "");
  EXPECT_EQ(kxmaya::TakeMessages(), Messages{});
}

TEST_F(Registry, SettingByName) {
  struct Case {
    const char* name;
    const char* value;
    uint32_t id;
    float expected;
  };
  // Names are case-sensitive, so "GlobalScale" changes nothing and the scale stays 1. Values are
  // read as numbers: "2" turns a switch on, "true" is no number and leaves it off, and "3.9" is
  // cut to 3 for an integer option.
  const Case cases[] = {
      {"globalScale", "2.5", 0x320E, 2.5f},   {"GlobalScale", "7", 0x320E, 1.0f},
      {"outputCamera", "2", 0x1403, 1},       {"outputLight", "true", 0x1404, 0},
      {"vtxMaxBoneCount", "3.9", 0x3402, 3},  {"outputLogFile", "", 0x3002, 0},
  };
  for (const Case& c : cases) {
    // Without a fresh init the "GlobalScale" row would read the 2.5 left by the row before it.
    mldInitOptions();
    mldSetOptByName(c.name, c.value);
    // The getter has to match the option's type: a mismatched one answers a neutral value and adds
    // a message, which would break the empty-list check below. The result becomes a float, so true
    // compares as 1.
    float got = c.id == 0x320E ? mldGetFloatOpt(c.id) : c.id == 0x3402 ? mldGetIntOpt(c.id) : mldGetBoolOpt(c.id);
    EXPECT_FLOAT_EQ(got, c.expected) << c.name << "=" << c.value;
  }
  mldSetOptByName("motBaseInfoFilename", "base.tvo");
  EXPECT_STREQ(mldGetStrOpt(0x4016), "base.tvo");
  EXPECT_EQ(kxmaya::TakeMessages(), Messages{}) << "unknown names say nothing";
}

TEST_F(Registry, UnsignedOptionThroughText) {
  // Text is accepted as hexadecimal with a 0x prefix or as decimal, but reads back in one form,
  // eight lowercase hex digits: "12" returns as 0x0000000c.
  mldSetStrOpt(0x3801, "0x1F");
  EXPECT_EQ(mldGetUintOpt(0x3801), 31u);
  EXPECT_STREQ(mldGetStrOpt(0x3801), "0x0000001f");
  mldSetStrOpt(0x3801, "12");
  EXPECT_STREQ(mldGetStrOpt(0x3801), "0x0000000c");
}

TEST_F(Registry, UnknownIdsAnswerNeutralValuesWithAMessage) {
  EXPECT_EQ(mldGetIntOpt(0x1234), -1);
  // An id counts as invalid for a getter of another type too: 0x3402 is a valid integer option,
  // yet the bool getter refuses it.
  EXPECT_FALSE(mldGetBoolOpt(0x3402));
  EXPECT_EQ(mldGetFloatOpt(0x1403), 0.0f);
  EXPECT_EQ(mldGetUintOpt(0x3800), 0u);
  EXPECT_EQ(mldGetStrOpt(0x3000), nullptr);
  mldSetIntOpt(0x0302, 5);
  mldSetFloatOpt(0x3402, 1.0f);
  mldSetStrOpt(0x3806, "x");
  // The list is in call order, so it also shows that a refused call reports exactly once.
  EXPECT_EQ(kxmaya::TakeMessages(), (Messages{
                                        "mldGetIntOpt: Invalid Option Id = 0x00001234",
                                        "mldGetBoolOpt: Invalid Option Id = 0x00003402",
                                        "mldGetFloatOpt: Invalid Option Id = 0x00001403",
                                        "mldGetUintOpt: Invalid Option Id = 0x00003800",
                                        "mldGetStrOpt: Invalid Option Id = 0x00003000",
                                        "mldSetIntOpt: Invalid Option Id = 0x00000302",
                                        "mldSetFloatOpt: Invalid Option Id = 0x00003402",
                                        "mldSetStrOpt: Invalid Option Id = 0x00003806",
                                    }));
  EXPECT_EQ(mldGetIntOpt(0x0302), 1) << "read-only, unchanged";
  EXPECT_EQ(mldGetIntOpt(0x3806), 0);
}

TEST_F(Registry, TransformModeSetsItsFollowers) {
  // A row holds the value written to 0x0301, then what 0x0302 and 0x0303 must answer: writing 2
  // gives 0 and 1.
  const int cases[][3] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 2}};
  for (const auto& c : cases) {
    mldSetIntOpt(0x0301, c[0]);
    EXPECT_EQ(mldGetIntOpt(0x0302), c[1]) << c[0];
    EXPECT_EQ(mldGetIntOpt(0x0303), c[2]) << c[0];
  }
  // 7 is none of the modes above, so the followers keep the 1 and 2 that mode 3 gave them.
  mldSetIntOpt(0x0301, 7);
  EXPECT_EQ(mldGetIntOpt(0x0302), 1);
  EXPECT_EQ(mldGetIntOpt(0x0303), 2);
}

TEST_F(Registry, MaterialMotionSwitchReadsItsNamedTwin) {
  // Writing by id does not change what the getter answers for 0x2800; writing outputMaterialMotion
  // by name does.
  mldSetBoolOpt(0x2800, true);
  EXPECT_FALSE(mldGetBoolOpt(0x2800));
  mldSetOptByName("outputMaterialMotion", "1");
  EXPECT_TRUE(mldGetBoolOpt(0x2800));
}

TEST_F(Registry, LongTextsAreCut) {
  std::string text(300, 'a');
  mldSetStrOpt(0x0204, text.c_str());
  EXPECT_EQ(std::string(mldGetStrOpt(0x0204)), text.substr(0, 255));
  EXPECT_STREQ(mldGetStrOpt(0x0208), "") << "the neighbour is untouched";
}

}  // namespace
