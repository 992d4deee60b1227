// Standard shader keys, the program table, the define preamble and the cgc
// command lines (no OpenGL context needed).
#include "std_shader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Works on the table alone: the storage is in table_, and settings_ stays available so that a test
// can change values and call Init again to put them into force.
class StdShaderTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        kxInitStdShaderSettings(settings_);
        Init(64);
    }

    void Init(Sint32 capacity)
    {
        table_.assign(kxGetStdShaderWorkSize(capacity) / sizeof(Uint32), 0);
        kxInitStdShader(settings_, table_.data(), capacity);
    }

    static KXS_STDSHADER_KEY Pack(const Sint32 *profile)
    {
        KXS_STDSHADER_KEY key;
        kxPackStdShaderKey(&key, profile);
        return key;
    }

    // The define block has a fixed size whatever the profile, so the string is made exactly that
    // long and the returned size is checked on each use.
    static std::string Defines(const Sint32 *profile)
    {
        std::string text(KXD_STDSHADER_DEFINES_SIZE, '\0');
        EXPECT_EQ(kxMakeStdShaderDefines(text.data(), profile), KXD_STDSHADER_DEFINES_SIZE);
        return text;
    }

    Sint32 settings_[KXE_STDSHADER_SETTINGS_COUNT];
    std::vector<Uint32> table_;
};

// Pins the packed bits, the counts of a new table and its memory size, so a change of key layout
// or record size shows here first.
TEST_F(StdShaderTable, KeysOfTheDefaultProfiles)
{
    Sint32 p[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(p);
    KXS_STDSHADER_KEY k = Pack(p);
    EXPECT_EQ(k.w[0], 0x00000000u);
    // Eight profile words run from -3 to 4 and are stored in three bits each as value plus 3. A
    // zero word becomes binary 011, and eight of these from bit 3 upwards give 0x036DB6D8.
    EXPECT_EQ(k.w[1], 0x036DB6D8u);
    EXPECT_EQ(k.w[2], 0u);
    EXPECT_EQ(k.w[3], 0u);
    p[KXE_STDPROF_BASE_MAP] = 1;
    k = Pack(p);
    // The base map is a single bit, bit 9 of the first word; nothing else in the key moves.
    EXPECT_EQ(k.w[0], 0x00000200u);
    EXPECT_EQ(k.w[1], 0x036DB6D8u);
    EXPECT_EQ(k.w[2], 0u);
    EXPECT_EQ(k.w[3], 0u);
    EXPECT_EQ(kxgl::GlState().shader.plainTexturedKey.w[0], 0x200u);

    Sint32 capacity, registered, compiled;
    kxGetStdShaderCounts(&capacity, &registered, &compiled);
    EXPECT_EQ(capacity, 64);
    EXPECT_EQ(registered, 6);
    EXPECT_EQ(compiled, 0);
    // One record and one key take 280 bytes together, and 2048 * 280 = 573440, so the work area
    // holds nothing beyond the two arrays.
    EXPECT_EQ(kxGetStdShaderWorkSize(2048), 573440);
    EXPECT_EQ(sizeof(KXS_STDSHADER_PROGRAM) + sizeof(KXS_STDSHADER_KEY), 280u);
}

TEST_F(StdShaderTable, UnpackInvertsPackInRange)
{
    // Ranges of the profile words.
    std::vector<std::pair<Sint32, Sint32>> range(KXE_STDPROF_COUNT, {0, 1});
    for (int w : {3, 4, 5, 7, 23}) range[w] = {0, w == 7 ? 3 : 2};
    range[3] = range[4] = {0, 3};
    for (int w = 30; w < 38; ++w) range[w] = {-3, 4};
    range[38] = {0, 63};
    range[39] = {0, 255};
    range[40] = {0, 7};
    // The fixed seed repeats the same 500 profiles on each run, so a failure can be reproduced.
    std::mt19937 rng(49);
    for (int n = 0; n < 500; ++n) {
        Sint32 p[KXE_STDPROF_COUNT], q[KXE_STDPROF_COUNT];
        for (int w = 0; w < KXE_STDPROF_COUNT; ++w)
            p[w] = std::uniform_int_distribution<Sint32>(range[w].first, range[w].second)(rng);
        const KXS_STDSHADER_KEY k = Pack(p);
        // The widths add up to 25 flags, 5 words of two bits, 8 of three bits, then 6, 8 and 3
        // bits: 76 in all. That is two full words and the low 12 bits of the third.
        EXPECT_EQ(k.w[2] >> 12, 0u) << "only 76 bits are used";
        EXPECT_EQ(k.w[3], 0u);
        kxUnpackStdShaderKey(&k, q);
        for (int w = 0; w < KXE_STDPROF_COUNT; ++w) ASSERT_EQ(q[w], p[w]) << "word " << w;
    }
}

// Values outside a field's range are clamped to its nearest end instead of being cut to their low
// bits. For example 9 in word 30 becomes 4; stored as 9 + 3 = 12 it would need four bits and spill
// into the next field. All words are compared, so damage to a neighbour is caught too.
TEST_F(StdShaderTable, ValuesFromDataStayInTheirField)
{
    struct Case {
        int word;
        Sint32 value, clamped;
    } cases[] = {
        {30, 9, 4}, {30, -7, -3}, {37, 100, 4}, {38, 300, 63}, {39, -1, 0}, {40, 12, 7}, {7, 5, 3}, {23, -1, 0},
    };
    for (const Case &c : cases) {
        Sint32 p[KXE_STDPROF_COUNT], q[KXE_STDPROF_COUNT];
        kxInitStdShaderProfile(p);
        p[c.word] = c.value;
        const KXS_STDSHADER_KEY k = Pack(p);
        kxUnpackStdShaderKey(&k, q);
        p[c.word] = c.clamped;
        for (int w = 0; w < KXE_STDPROF_COUNT; ++w) EXPECT_EQ(q[w], p[w]) << "word " << c.word << " -> " << w;
    }
}

TEST_F(StdShaderTable, KeysOrderByTheirBytesFromByteZero)
{
    // Compared as integers, a would be the larger key. By bytes it is the smaller, because its
    // lowest byte comes first and is 0.
    const KXS_STDSHADER_KEY a = {{0x00000100u, 0, 0, 0}};  // byte 0 is 0x00
    const KXS_STDSHADER_KEY b = {{0x00000001u, 0, 0, 0}};  // byte 0 is 0x01
    // Differs from b only in the last of the 16 bytes, to show that the comparison goes all the
    // way to the end.
    const KXS_STDSHADER_KEY c = {{0x00000001u, 0, 0, 0x80000000u}};
    EXPECT_EQ(kxCompareStdShaderKey(&a, &b), -1);
    EXPECT_EQ(kxCompareStdShaderKey(&b, &a), 1);
    EXPECT_EQ(kxCompareStdShaderKey(&b, &b), 0);
    EXPECT_EQ(kxCompareStdShaderKey(&b, &c), -1);
    EXPECT_EQ(kxCompareStdShaderKey(&c, &a), 1);
}

TEST_F(StdShaderTable, RegistrationFillsTheTableOnce)
{
    Sint32 p[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(p);
    p[KXE_STDPROF_DECAL_MAPS] = 2;
    const KXS_STDSHADER_KEY k = Pack(p);
    // The result is the index of the key. The defaults take 0 to 5, so the new key gets 6, and
    // adding it again returns the same index without a second entry.
    EXPECT_EQ(kxAddStdShaderKey(&k), 6);
    EXPECT_EQ(kxAddStdShaderKey(&k), 6);
    Sint32 q[KXE_STDPROF_COUNT];
    // The return value counts the pending profiles, including the one written to q: six defaults
    // and the added one.
    EXPECT_EQ(kxNextPendingStdShader(q), 7);
    EXPECT_EQ(q[KXE_STDPROF_BASE_MAP], 0) << "the plain profile is first";

    // Reset keeps the compiled part (none) and the default profiles.
    kxResetStdShaderKeys();
    Sint32 registered;
    kxGetStdShaderCounts(nullptr, &registered, nullptr);
    EXPECT_EQ(registered, 6);

    // A table of six is full after the defaults.
    Init(6);
    // A new key is refused with -1 when the table is full, but a key that is already there is
    // still found and gives its index, as the plain one shows with 0.
    EXPECT_EQ(kxAddStdShaderKey(&k), -1);
    const KXS_STDSHADER_KEY plain = kxgl::GlState().shader.plainKey;
    EXPECT_EQ(kxAddStdShaderKey(&plain), 0);
}

// Storing programs in mixed order must keep the compiled part sorted by key while each record
// keeps its own handles.
TEST_F(StdShaderTable, StoredProgramsStaySortedAndFindable)
{
    // Store the six defaults out of order, then one key never registered.
    const kxgl::StdShader &sh = kxgl::GlState().shader;
    // The keys are copied before anything is stored, because storing moves records about and an
    // index into the table would not stay with its key.
    std::vector<KXS_STDSHADER_KEY> keys(6);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = sh.records[i].key;
    Sint32 extra[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(extra);
    extra[KXE_STDPROF_VERTEX_BLEND] = 3;
    keys.push_back(Pack(extra));
    // Index 6 is the extra key, stored in the middle of the run so that it has to be sorted in
    // among the defaults.
    for (int i : {4, 1, 5, 0, 6, 3, 2}) {
        Sint32 p[KXE_STDPROF_COUNT];
        kxUnpackStdShaderKey(&keys[i], p);
        // These numbers are not real program names; they only tell the records apart. Key i
        // carries 100 + i and 200 + i, so a record that was moved without its handles is noticed
        // below.
        const KXS_STDSHADER_HANDLES h = {KXD_STDSHADER_ASM, 0, 100u + i, 200u + i};
        ASSERT_GE(kxStoreStdShaderProgram(&h, p), 0);
    }
    Sint32 registered, compiled;
    kxGetStdShaderCounts(nullptr, &registered, &compiled);
    // Storing an unregistered key registers it as well: six defaults plus the extra one.
    EXPECT_EQ(registered, 7);
    EXPECT_EQ(compiled, 7);
    // Strictly less, so the check rules out duplicate keys as well as a wrong order.
    for (Sint32 i = 1; i < compiled; ++i) EXPECT_LT(kxCompareStdShaderKey(&sh.keys[i - 1], &sh.keys[i]), 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&keys[i]);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(r->vertexProgram, 100u + i);
        EXPECT_EQ(r->fragmentProgram, 200u + i);
        EXPECT_EQ(kxCompareStdShaderKey(&r->key, &keys[i]), 0);
    }
    Sint32 absent[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(absent);
    absent[KXE_STDPROF_ADD_MAP] = 1;
    const KXS_STDSHADER_KEY k = Pack(absent);
    EXPECT_EQ(kxFindStdShaderProgram(&k), nullptr);
}

// Checks the text of the define block: its fixed size, the layout of its lines, and how texture
// units and coordinate words are handed out to the maps of a profile.
TEST_F(StdShaderTable, DefinePreamble)
{
    Sint32 p[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(p);
    p[KXE_STDPROF_BASE_MAP] = 1;
    p[KXE_STDPROF_TEXCOORD] = 1;
    std::string text = Defines(p);
    EXPECT_EQ(text.size(), 2800u);
    EXPECT_EQ(text.back(), '\n');
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(text.rfind("#define KXGLD_PROF_NORMALIZE_VTX_NORMAL (0)\n#define KXGLD_PROF_RESCALE_NORMAL (0)\n", 0), 0u);
    // Numbers that may need two characters are padded to that width, so 0 is written as "( 0)" and
    // lines up with "(-1)".
    EXPECT_NE(text.find("#define KXGLD_PROF_MAX_PARALLEL_LIGHT ( 0)\n"), std::string::npos);
    EXPECT_NE(text.find("#define KXGLD_PROF_HALF_FLOAT (1)\n"), std::string::npos);
    EXPECT_NE(text.find("#define KXGLD_OPT_TEX_BASE ( 0)\n#define KXGLD_OPT_TEXCOORD_BASE ( 1)\n"), std::string::npos);
    EXPECT_NE(text.find("#define KXGLD_OPT_TEX_NORMAL (-1)\n#define KXGLD_OPT_NORMALMAP_AXLY ( 0)\n"
                        "#define KXGLD_OPT_TEXCOORD_NORMAL ( 0)\n"),
              std::string::npos);
    EXPECT_NE(text.find("#define KXGLD_USER_PROFILE ( 0)\n"), std::string::npos);

    // With an AXLY normal map first, the base map takes unit 1 and the
    // second coordinate word; a dual-paraboloid map takes a unit only.
    p[KXE_STDPROF_NORMAL_MAP] = 2;
    p[KXE_STDPROF_TEXCOORD] = 2;
    p[KXE_STDPROF_TEXCOORD + 1] = 1;
    p[KXE_STDPROF_DUALPARABOLOID_MAP] = 1;
    p[KXE_STDPROF_ENVMASK_MAP] = 1;
    p[KXE_STDPROF_TEXCOORD + 2] = 3;
    text = Defines(p);
    for (const char *line : {"#define KXGLD_OPT_TANGENT_SPACE (1)\n", "#define KXGLD_OPT_TEX_NORMAL ( 0)\n",
                             "#define KXGLD_OPT_NORMALMAP_AXLY ( 1)\n", "#define KXGLD_OPT_TEXCOORD_NORMAL ( 2)\n",
                             "#define KXGLD_OPT_TEX_BASE ( 1)\n", "#define KXGLD_OPT_TEXCOORD_BASE ( 1)\n",
                             "#define KXGLD_OPT_TEX_DUALPARABOLOID ( 2)\n#define KXGLD_OPT_TEX_ENVMASK ( 3)\n"
                             "#define KXGLD_OPT_TEXCOORD_ENVMASK ( 3)\n",
                             "#define KXGLD_OPT_TEX_DECAL (-1)\n#define KXGLD_OPT_TEXCOORD_DECAL ( 0)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // Both sources, a 2800-byte define block for each and two terminators: 1000 + 2000 + 5600 + 2
    // = 8602.
    EXPECT_EQ(kxGetStdShaderSourceSize(1000, 2000), 8602);
}

TEST_F(StdShaderTable, TheLongestPreambleFits)
{
    // Every setting at its largest meaningful value.
    for (Sint32 &s : settings_) s = 1;
    settings_[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = settings_[KXE_STDSHADER_MAX_POINT_LIGHT] =
        settings_[KXE_STDSHADER_MAX_SPOT_LIGHT] = 4;
    settings_[KXE_STDSHADER_POINTLIGHT_DISTATTEN] = settings_[KXE_STDSHADER_SPOTLIGHT_DISTATTEN] = 3;
    settings_[KXE_STDSHADER_FOG_MODEL] = 3;
    settings_[KXE_STDSHADER_MAX_USER_UNIFORM] = 256;
    // The settings were changed after SetUp, so the table is set up again for them to reach the
    // define block.
    Init(16);
    Sint32 p[KXE_STDPROF_COUNT];
    for (Sint32 &w : p) w = 1;
    p[KXE_STDPROF_DECAL_MAPS] = 3;
    p[KXE_STDPROF_NORMAL_MAP] = 2;
    p[KXE_STDPROF_SHADOW_MAPS] = 2;
    for (int i = 0; i < 8; ++i) p[KXE_STDPROF_TEXCOORD + i] = -3;
    p[KXE_STDPROF_USER_PROFILE] = 63;
    p[KXE_STDPROF_USER_PROFILE_DRAWOBJ] = 255;
    p[KXE_STDPROF_VERTEX_BLEND] = 7;
    const std::string text = Defines(p);
    const std::string last = "#define KXGLD_OPT_VERTEX_BLEND ( 7)\n";
    const size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    // After the last define there may be only spaces up to the final newline. This proves that
    // even the widest values, such as 256 and 255, leave the block at its fixed size with no line
    // cut off.
    EXPECT_EQ(text.find_first_not_of(' ', at + last.size()), text.size() - 1);
}

TEST_F(StdShaderTable, CgcCommandLines)
{
    Sint32 p[KXE_STDPROF_COUNT];
    kxInitStdShaderProfile(p);
    p[KXE_STDPROF_BASE_MAP] = 1;
    std::vector<char> buffer(8192);
    // The result is the length of the command without its terminator, which is why it equals the
    // size of the string read back from the buffer.
    const Sint32 n = kxMakeCgcVertexCommand(buffer.data(), p, "out.vert", "./kxstdshader/kxstdshader.vert",
                                            "./kxstdshader/", "cgc");
    const std::string vertex(buffer.data());
    EXPECT_EQ(static_cast<size_t>(n), vertex.size());
    EXPECT_EQ(vertex.rfind("cgc -oglsl -profile vp40 -o out.vert -DKXGLD_PRECOMPILE_BY_CGC "
                           "-DKXGLD_PROF_NORMALIZE_VTX_NORMAL=0 ",
                           0),
              0u);
    const std::string tail = "-I./kxstdshader/ ./kxstdshader/kxstdshader.vert";
    EXPECT_EQ(vertex.substr(vertex.size() - tail.size()), tail);
    // The values are the same as in the define block, but written without parentheses or padding.
    EXPECT_NE(vertex.find(" -DKXGLD_OPT_TEX_BASE=0 -DKXGLD_OPT_TEXCOORD_BASE=0 "), std::string::npos);
    EXPECT_NE(vertex.find(" -DKXGLD_OPT_TEX_DECAL=-1 "), std::string::npos);
    EXPECT_NE(vertex.find(" -DKXGLD_USER_PROFILE=0 -DKXGLD_USER_PROFILE_DRAWOBJ=0 -DKXGLD_OPT_VERTEX_BLEND=0 "),
              std::string::npos);

    // The program path is copied as given, with its quotes and backslash, and here the command is
    // expected to carry no -I option.
    kxMakeCgcFragmentCommand(buffer.data(), p, "out.frag", "f.frag", "", "\"/opt/cg/bin\\cgc\"");
    const std::string fragment(buffer.data());
    EXPECT_EQ(fragment.rfind("\"/opt/cg/bin\\cgc\" -oglsl -profile fp40 -o out.frag -DKXGLD_PRECOMPILE_BY_CGC ", 0),
              0u);
    EXPECT_EQ(fragment.find("-I"), std::string::npos);
    const std::string end = "-DKXGLD_OPT_VERTEX_BLEND=0 f.frag";
    EXPECT_EQ(fragment.substr(fragment.size() - end.size()), end);
}

TEST_F(StdShaderTable, UserUniformsPast255AreIgnored)
{
    const kxgl::StdShader &sh = kxgl::GlState().shader;
    // Index 255 is the last valid one. Setting it first shows that the end of the range is
    // accepted, before 256 and -1 are tried just outside it.
    kxSetUserUniform(255, 1, 2, 3, 4);
    // Copies all 256 vectors of four floats, so a stray write to any slot of the array would show
    // in the comparison, not just one at the ends.
    const std::vector<Float32> before(&sh.userUniform[0][0], &sh.userUniform[0][0] + 256 * 4);
    kxSetUserUniform(256, 9, 9, 9, 9);
    kxSetUserUniform(-1, 9, 9, 9, 9);
    const std::vector<Float32> after(&sh.userUniform[0][0], &sh.userUniform[0][0] + 256 * 4);
    EXPECT_EQ(before, after);
    EXPECT_EQ(sh.userUniform[255][3], 4.0f);
}

}  // namespace
