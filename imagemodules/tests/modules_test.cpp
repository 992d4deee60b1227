// Identities, format tables and acceptance tests of the linked modules.
#include "ql_test_util.h"

namespace {

using namespace ql_test;

using ModulesTest = Framework;

TEST_F(ModulesTest, IdentitiesAndFormatTables) {
  // One row per linked module. The name lists are in table order, because the loops below compare
  // them index by index.
  const struct {
    QlModuleStartFn start;
    const char* fileName;
    const char* shortName;
    const char* version;
    const char* formatName;
    const char* extension;
    int capability;
    uint32_t mask;
    std::vector<std::string> texTypes;
    std::vector<std::string> pixelFormats;
  } cases[] = {
      {ModulePNGStart, "RD_PNG.QLI", "RD_PNG", "0.00.00", "PNG Image", "png", 3, 0x10507,
       {"PNG32", "PNG24", "PNG8"}, {"AUTO", "RGB888", "RGBA8888"}},
      {ModuleBMPStart, "RD_BMP.QLI", "RD_BMP", "0.00.00", "Windows Bitmap", "bmp", 3, 0x503,
       {"32bit Color", "24bit Color", "8bit Color", "4bit Color"}, {"AUTO", "RGB888", "RGBA8888"}},
      {ModulePICStart, "RD_PIC.QLI", "RD_PIC", "0.00.00", "Softimage PIC", "pic", 2, 0x103,
       {"Uncompress", "Mixed Run Length"}, {"AUTO", "ARGB8888", "RGB888"}},
      {ModuleTGAStart, "RD_TGA.QLI", "RD_TGA", "0.30.00", "TGA", "tga", 3, 0x303, {"Direct Color"},
       {"AUTO", "ARGB8888", "RGB888", "ARGB1555"}},
  };
  for (const auto& c : cases) {
    // The start function is called directly, so this instance does not go through the decoder
    // table. Called with 0 it yields the module; the call with 1 at the end of the pass takes it
    // back, and m must not be used after that.
    QlImageModule* m = c.start(0, q, nullptr, nullptr);
    ASSERT_NE(m, nullptr);
    const QlModuleInfo* info = m->GetBase()->GetModuleInfo();
    EXPECT_EQ(info->compatVersion, 2);
    EXPECT_EQ(info->moduleType, QL_MODULE_DECODER);
    EXPECT_STREQ(info->fileName, c.fileName);
    EXPECT_STREQ(info->shortName, c.shortName);
    EXPECT_STREQ(info->version, c.version);
    EXPECT_STREQ(info->formatName, c.formatName);
    EXPECT_STREQ(info->buildKind, "mbcs release");
    ASSERT_EQ(info->extensionCount, 1);
    EXPECT_STREQ(info->extensions[0], c.extension);
    EXPECT_EQ(m->GetCapability(), c.capability);
    EXPECT_EQ(m->GetFramework(), q);
    const QlFormatTable* t = m->GetFormatTable();
    EXPECT_EQ(t->operationMask, c.mask);
    // This must be an ASSERT: the loop runs to the module's own count and indexes the expected
    // list with it, so a larger count would read past the vector.
    ASSERT_EQ(t->texTypeCount, c.texTypes.size());
    for (uint32_t i = 0; i < t->texTypeCount; ++i) {
      EXPECT_EQ(t->texTypes[i].name, c.texTypes[i]);
      // FindTexType returns the position in the module's table, so for PNG "PNG32" gives 0 and
      // "PNG8" gives 2.
      EXPECT_EQ(q->FindTexType(m, c.texTypes[i].c_str(), nullptr), static_cast<int>(i));
      // The value 0 is an index into pixelFormats, whose entry 0 is AUTO in every row above.
      EXPECT_EQ(t->texTypes[i].formats[0], 0);  // AUTO first
    }
    ASSERT_EQ(t->pixelFormatCount, c.pixelFormats.size());
    for (uint32_t i = 0; i < t->pixelFormatCount; ++i) EXPECT_EQ(t->pixelFormats[i].name, c.pixelFormats[i]);
    // Encoding to memory is refused by all four modules, including PNG, which does encode to
    // files.
    EXPECT_EQ(m->EncodeMemory(nullptr, nullptr), QL_ERR_NOT_SUPPORTED);
    EXPECT_EQ(m->GetSecondFileName("a", nullptr, 0, 1, nullptr, 0), 0);
    c.start(1, q, m, nullptr);
  }
}

TEST_F(ModulesTest, LookupsByExtensionAndData) {
  // Decoder indices follow the registration order in Framework::SetUp; reordering that list breaks
  // these four lines.
  QlImageModule* png = q->GetDecoder(0);
  QlImageModule* bmp = q->GetDecoder(1);
  QlImageModule* pic = q->GetDecoder(2);
  QlImageModule* tga = q->GetDecoder(3);
  // Extensions match without regard to case, but the operation counts too: BMP refuses its own
  // extension for encoding because it only decodes.
  EXPECT_TRUE(png->AcceptsExtension("PNG", QL_OP_ENCODE));
  EXPECT_FALSE(bmp->AcceptsExtension("bmp", QL_OP_ENCODE));
  EXPECT_TRUE(bmp->AcceptsExtension("Bmp", QL_OP_DECODE));
  // PIC turns down its own extension even for decoding, so the lookup by extension finds nothing
  // and such files can be reached only through their data.
  EXPECT_FALSE(pic->AcceptsExtension("pic", QL_OP_DECODE));
  EXPECT_EQ(q->FindModuleByExtension("pic", QL_OP_DECODE), nullptr);
  EXPECT_EQ(q->FindModuleByExtension("TGA", QL_OP_DECODE), tga);
  EXPECT_EQ(q->FindModuleByExtension("png", QL_OP_ENCODE), png);

  // The file is 112 bytes: a 104-byte header, one 4-byte packet and one 4-byte pixel.
  const Bytes picData = Pic(1, 1, {{0, 8, 0, 0xF0}}, {1, 2, 3, 4});
  EXPECT_TRUE(pic->AcceptsData(picData.data(), picData.size(), QL_OP_DECODE));
  EXPECT_EQ(q->FindModuleByData(picData.data(), picData.size(), QL_OP_DECODE), pic);
  // 103 bytes is one short of the header, so the data test fails although the leading bytes are
  // right.
  EXPECT_FALSE(pic->AcceptsData(picData.data(), 103, QL_OP_DECODE));
  // Three bytes of the PNG signature pass the data test, but not the reader.
  const Bytes sig = {0x89, 'P', 'N'};
  EXPECT_TRUE(png->AcceptsData(sig.data(), sig.size(), QL_OP_INFO));
  QlDecodeResult* r = nullptr;
  EXPECT_EQ(png->ReadInfo(sig.data(), sig.size(), &r), QL_ERR_IMAGE);
  EXPECT_EQ(r, nullptr);
  // A 15-bit depth is turned down by the data test, and calling the reader directly fails as well.
  const Bytes tgaData = Tga(2, 15, 1, 1, 0, {0, 0});
  EXPECT_FALSE(tga->AcceptsData(tgaData.data(), tgaData.size(), QL_OP_DECODE));
  EXPECT_EQ(tga->ReadInfo(tgaData.data(), tgaData.size(), &r), QL_ERR_GENERIC);
}

TEST_F(ModulesTest, ReadInfoGivesNoPixels) {
  const Bytes tga = Tga(2, 24, 2, 1, 0, {1, 2, 3, 4, 5, 6});
  QlDecodeResult* r = nullptr;
  ASSERT_EQ(q->ReadImageInfo(tga.data(), tga.size(), &r), QL_OK);
  // Kind 0 goes with a result that has no pixels. Level 0 can still be read, but its pixel pointer
  // is null, so check it before use; size and description are filled in.
  EXPECT_EQ(r->imageSet.pixelKind, 0u);
  EXPECT_EQ(r->imageSet.images[0].levels[0].pixels, nullptr);
  EXPECT_EQ(r->imageSet.images[0].width, 2u);
  EXPECT_STREQ(r->imageSet.images[0].description, "RGB24");
  // An info-only result is owned by the caller just like a decoded one and needs the same release.
  q->FreeDecodeResult(r);
}

}  // namespace
