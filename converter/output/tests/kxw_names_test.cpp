// Chunk ids, extensions, output file names and motion key structures.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kxwriter.h"

namespace {

TEST(KxwNames, ChunkIdPerDataKindBit) {
  struct Case {
    uint32_t kind;
    const char* id;
  };
  for (Case c : {Case{0x1, "KZOB"}, Case{0x2, "KZTL"}, Case{0x4, "KZMT"}, Case{0x8, "KZMO"}, Case{0x10, "KZMM"},
                 Case{0x20, "KZMA"}, Case{0x40, "KZCA"}, Case{0x80, "KZMC"}, Case{0x100, "KZLI"},
                 Case{0x200, "KZML"}, Case{0x400, "KZNN"}, Case{0x800, "KZMN"}, Case{0x1000, "KZTN"},
                 Case{0x2000, "KZEF"}, Case{0x10000, "KZNT"}, Case{0x20000, "KZME"}}) {
    uint32_t id = kxcGetChunkId(c.kind);
    std::string text{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                     static_cast<char>(id)};
    EXPECT_EQ(text, c.id) << std::hex << c.kind;
  }
  for (uint32_t other : {0u, 0x3u, 0x4000u, 0x80000000u}) EXPECT_EQ(kxcGetChunkId(other), 0u) << other;
}

TEST(KxwNames, PlatformLetterNamesChunksAndExtensions) {
  auto text = [](uint32_t id) {
    return std::string{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                       static_cast<char>(id)};
  };
  EXPECT_EQ(text(kxwDataChunkId('G', 0x1)), "KGOB");
  EXPECT_EQ(text(kxwDataChunkId('g', 0x10000)), "KGNT") << "either case";
  EXPECT_EQ(text(kxwDataChunkId('Y', 0x2000)), "KYEF");
  EXPECT_EQ(kxwDataChunkId('X', 0x4000), 0u);
  EXPECT_EQ(text(kxwInfoChunkId('E')), "KEIF");
  EXPECT_EQ(kxwInfoChunkId('Z'), KXW_CHUNKID_KZIF);
  for (uint32_t kind : {0x1u, 0x8u, 0x2000u, 0x20000u}) EXPECT_EQ(kxcGetChunkId(kind), kxwDataChunkId('Z', kind));
  EXPECT_EQ(zqcGetOutputFileExtension(0x3, KXW_KIND_BINARY, 'X'), "xko");
  EXPECT_EQ(zqcGetOutputFileExtension(0x40, KXW_KIND_TEXT, 'u'), "utc");
  EXPECT_EQ(zqcMakeOutputFileName("out", "cube", 0x8, KXW_KIND_DUMP, 'G'), "out/cube.gtm.dump");
}

TEST(KxwNames, ExtensionPerDataKind) {
  struct Case {
    uint32_t kind;
    const char* binary;
  };
  const Case cases[] = {
      {0x3, "zko"},     {0x1, "zkj"},    {0x10000, "zkp"}, {0x20002, "zkq"}, {0x20000, "zkr"},
      {0x2, "zkt"},     {0x4, "zkg"},    {0x1004, "zkg"},  {0x8, "zkm"},     {0x10, "zkf"},
      {0x20, "zkv"},    {0x40, "zkc"},   {0x80, "zkb"},    {0xC0, "zkd"},    {0x100, "zkl"},
      {0x200, "zkn"},   {0x300, "zki"},  {0x400, "zka"},   {0x800, "zku"},   {0x1000, "zkh"},
      {0x2000, "zke"},
      // Object bits decide whatever else is set, in the order 0x1, 0x10000, 0x20000.
      {0x1C05, "zkj"},  {0x10003, "zko"}, {0x30002, "zkp"}, {0x21C06, "zkq"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(zqcGetOutputFileExtension(c.kind, KXW_KIND_BINARY), c.binary);
    std::string text = c.binary;
    text[1] = 't';
    EXPECT_EQ(zqcGetOutputFileExtension(c.kind, KXW_KIND_TEXT), text);
    EXPECT_EQ(zqcGetOutputFileExtension(c.kind, KXW_KIND_DUMP), text);
  }
  // The other rows match the whole value.
  for (uint32_t other : {0u, 0x408u, 0x6u, 0x140u, 0x4000u, 0x80000000u})
    EXPECT_EQ(zqcGetOutputFileExtension(other, KXW_KIND_BINARY), "") << other;
}

TEST(KxwNames, OutputFileNames) {
  EXPECT_EQ(zqcMakeOutputFileName("out", "cube", 0x3, KXW_KIND_BINARY), "out/cube.zko");
  EXPECT_EQ(zqcMakeOutputFileName("out/", "cube", 0x3, KXW_KIND_TEXT), "out/cube.zto");
  EXPECT_EQ(zqcMakeOutputFileName("C:\\out\\", "cube", 0x8, KXW_KIND_BINARY), "C:\\out\\cube.zkm");
  EXPECT_EQ(zqcMakeOutputFileName("", "cube", 0x40, KXW_KIND_BINARY), "cube.zkc");
  EXPECT_EQ(zqcMakeOutputFileName("out", "cube", 0x4000, KXW_KIND_BINARY), "");
  // Names are as long as their parts, far past the old 260-byte buffers.
  std::string longBase(600, 'b');
  EXPECT_EQ(zqcMakeOutputFileName("out", longBase, 0x1, KXW_KIND_BINARY), "out/" + longBase + ".zkj");
}

TEST(KxwNames, EveryFileOfAnOutputGetsItsOwnPath) {
  for (uint32_t kind : {0x1u, 0x3u, 0x10000u, 0x20000u, 0x2u, 0x4u, 0x1004u, 0x8u, 0x10u, 0x20u, 0x40u, 0x80u,
                        0xC0u, 0x100u, 0x200u, 0x300u, 0x400u, 0x800u, 0x1000u, 0x2000u}) {
    std::set<std::string> paths;
    for (int writerKind : {KXW_KIND_TEXT, KXW_KIND_BINARY, KXW_KIND_DUMP})
      paths.insert(zqcMakeOutputFileName("out", "obj", kind, writerKind));
    EXPECT_EQ(paths.size(), 3u) << kind;
  }
  EXPECT_EQ(zqcMakeOutputFileName("out", "cube", 0x3, KXW_KIND_DUMP), "out/cube.zto.dump");
}

TEST(KxwMotionKeys, StructureAndSizeByChannelWidthAndInterpolation) {
  constexpr uint32_t node = 1, camera = 2, light = 4, morph = 8, material = 16;
  constexpr uint32_t linear = 0, bezier = 0x10, spline = 0x20;
  constexpr uint32_t a32 = 0x8, a16 = 0x10;
  struct Case {
    uint32_t motion, sub, interp;
    const char* name;
    uint32_t size;
  };
  const Case cases[] = {
      {node, 0x800 | a16, linear, "KXS_MOTION_KEY_ROTATION_X_A16", 4},
      {node, 0x800 | a16, spline, "KXS_MOTION_KEY_ROTATION_X_A16_SI_SPLINE", 12},
      {node, 0x800 | a16, bezier, "KXS_MOTION_KEY_ROTATION_X_BEZIER", 24},
      {node, 0x800 | a32, linear, "KXS_MOTION_KEY_ROTATION_X", 8},
      {node, 0x800 | a32, spline, "KXS_MOTION_KEY_ROTATION_X_SI_SPLINE", 16},
      {camera, 0x3800 | a16, linear, "KXS_MOTION_KEY_ROTATION_XYZ_A16", 8},
      {camera, 0x3800 | a32, linear, "KXS_MOTION_KEY_ROTATION_XYZ", 16},
      {camera, 0x3800 | a32, bezier, "", 0},
      {camera, 0x10000000 | a16, linear, "KXS_MOTION_KEY_FOVY_A16", 4},
      {light, 0x10000000 | a32, linear, "KXS_MOTION_KEY_INNER_ANGLE", 8},
      {light, 0x1000000, linear, "KXS_MOTION_KEY_FLOAT", 8},
      {light, 0x1000000, bezier, "KXS_MOTION_KEY_FLOAT_BEZIER", 24},
      {light, 0x1000000, spline, "KXS_MOTION_KEY_FLOAT_SI_SPLINE", 16},
      {node, 0x40000, linear, "KXS_MOTION_KEY_USER_UINT32", 8},
      {camera, 0x40000, linear, "KXS_MOTION_KEY_TARGET_X", 8},
      {node, 0x40000, bezier, "", 0},
      {node, 0x700, bezier, "", 0},
      {node, 0x700, linear, "KXS_MOTION_KEY_TRANSLATION_XYZ", 16},
      {node, 0x4000, linear, "KXS_MOTION_KEY_QUATERNION", 20},
      {material, 0x1800000, linear, "KXS_MOTION_KEY_OFFSET_UV", 12},
      {morph, 0x1000000, spline, "KXS_MOTION_KEY_MORPH_WEIGHT_SI_SPLINE", 16},
      {node, 0x100 | a32, linear, "", 0},     // translation with angle bits
      {node, 0x800, linear, "", 0},           // rotation without angle width
      {node, 0x800 | 0x18, linear, "", 0},    // no such width
      {camera, 0x8000, linear, "", 0},        // scaling is a node channel
      {node, 0x100, 0x18, "KXS_MOTION_KEY_TRANSLATION_X_BEZIER", 24},  // 0x8 is not looked at
      {node, 0x100 | 0x3, 0x1, "KXS_MOTION_KEY_TRANSLATION_X", 8},     // low bits outside 0x1C ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.motion << " " << c.sub << " " << c.interp);
    EXPECT_EQ(zqcGetMotionKeyStructName(c.motion, c.sub, c.interp), c.name);
    EXPECT_EQ(zqcGetMotionKeySize(c.motion, c.sub, c.interp), c.size);
  }
}

}  // namespace
