// A module library for the framework tests: decodes "TST!" data of one
// 1x1 pixel. Build settings give it another build kind or module type, or
// leave out its start function.
#include <quillet.h>

#include <cstring>
#include <new>

#ifndef TEST_BUILD_KIND
#define TEST_BUILD_KIND "MBCS Release"  // case must not matter
#endif
#ifndef TEST_MODULE_TYPE
#define TEST_MODULE_TYPE 1
#endif

namespace {

const char* const kExtensions[] = {"tst"};
const QlModuleInfo kInfo = {2, TEST_MODULE_TYPE, "TEST.QLI", "test module", "TEST", "1.00", "", "",
                            TEST_BUILD_KIND, "", "Test", kExtensions, 1};
const uint8_t kFormatsList[] = {0};
const QlTexType kTexTypes[] = {{0x11, "Test", 1, kFormatsList, 0}};
const QlPixelFormat kPixelFormats[] = {{0, "AUTO", 0}};
const QlFormatTable kFormats = {7, kTexTypes, 1, kPixelFormats, 1};

class TestBase final : public QlModuleBase {
 public:
  using QlModuleBase::QlModuleBase;
  const QlModuleInfo* GetModuleInfo() override { return &kInfo; }
};

class TestModule final : public QlImageModule {
 public:
  using QlImageModule::QlImageModule;
  int GetCapability() override { return 3; }
  bool AcceptsExtension(const char* ext, uint32_t) override { return std::strcmp(ext, "tst") == 0; }
  bool AcceptsData(const void* data, size_t size, uint32_t) override {
    return size >= 4 && std::memcmp(data, "TST!", 4) == 0;
  }
  const QlFormatTable* GetFormatTable() override { return &kFormats; }
  int ReadInfo(const void* data, size_t size, QlDecodeResult** out) override {
    return Decode(data, size, nullptr, 0, nullptr, out);
  }
  int Decode(const void*, size_t, const void*, size_t, const QlDecodeOptions*, QlDecodeResult** out) override {
    Quillet* q = GetFramework();
    QlDecodeResult* r = q->AllocDecodeResult(1, 0);
    if (!r) return QL_ERR_OUT_OF_MEMORY;
    QlImage& image = r->imageSet.images[0];
    image.kind = 0x11;
    image.width = image.height = 1;
    image.levelCount = 1;
    image.levels[0] = QlLevel{1, 1, q->Alloc(4), 0, 0, nullptr};
    std::memcpy(image.levels[0].pixels, "\x01\x02\x03\x04", 4);
    *out = r;
    return QL_OK;
  }
  int EncodeMemory(QlEncodeParams*, void*) override { return QL_ERR_NOT_SUPPORTED; }
  int EncodeFile(const char*, QlEncodeParams*, QlEncodeResult**) override { return QL_ERR_NOT_SUPPORTED; }
  int GetSecondFileName(const char*, const void*, size_t, uint32_t, char*, int) override { return 0; }
  int PrepareEncode(QlEncodeParams*, void*) override { return 0; }
};

}  // namespace

#ifndef TEST_NO_START
extern "C" __attribute__((visibility("default"))) QlImageModule* QuilletModuleStart(int command, Quillet* framework,
                                                                                     QlImageModule* module, void*) {
  if (command == 0) {
    auto* base = new (std::nothrow) TestBase(framework);
    return base ? new (std::nothrow) TestModule(base) : nullptr;
  }
  if (module) {
    delete module->GetBase();
    delete module;
  }
  return nullptr;
}
#endif
