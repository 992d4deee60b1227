// The framework object: identity, texts, registration limits, messages and
// module libraries.
#include <unistd.h>

#include <climits>

#include "ql_test_util.h"

namespace {

using namespace ql_test;

// The handler's user value is an integer carrying the address of a vector, so that vector must
// outlive every call made with it. push_back makes a std::string of the text, so the text itself
// need not last beyond the call.
void Collect(const char* text, uintptr_t user) { reinterpret_cast<std::vector<std::string>*>(user)->push_back(text); }

// Looks for the name anywhere in a line of the process's own memory map, which shows whether a
// shared object is still mapped. This relies on Linux's /proc.
bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

class FrameworkTest : public Framework {
 protected:
  void SetUp() override {
    Framework::SetUp();
    // The handler can only be set once the base SetUp has created q, so reports from Init and the
    // four static registrations are not collected.
    q->SetReportHandler(Collect, reinterpret_cast<uintptr_t>(&reports));
  }
  std::vector<std::string> reports;
};

TEST(QuilletIdentity, VersionBuildKindAndErrorTexts) {
  EXPECT_STREQ(qlGetVersion(), "0.90.21");
  EXPECT_STREQ(qlGetBuildKind(), "mbcs release");
  Quillet* q = qlCreateQuillet();
  ASSERT_EQ(q->Init(64), QL_OK);
  EXPECT_STREQ(q->GetVersion(), "0.90.21");
  EXPECT_STREQ(q->GetBuildKind(), "mbcs release");
  const std::pair<int, const char*> texts[] = {
      {0, "OK"}, {-1, "Decoder Not Found"}, {-3, "Cannot add module"}, {-5, "Unknown Error"},
      {-102, "Cannot read file"}, {-203, "Unknown Error"}, {-299, "Generic Image Error"},
      {-1002, "Not Supported"}, {-10000, "Generic Error"}, {12345, "Unknown Error"}};
  // -5 and -203 get "Unknown Error" although neighbouring codes have texts of their own: an
  // unlisted code does not borrow the text of its group.
  for (const auto& [code, text] : texts) EXPECT_STREQ(q->GetErrorText(code), text) << code;
  EXPECT_EQ(q->GetByteOrder(), 1);
  // On a little-endian host the big-endian conversion reverses the bytes, 53 80 F6 34 to 34 F6 80
  // 53, while the little-endian one leaves 0x1234 alone.
  EXPECT_EQ(q->HostToBig32(0x5380F634u), 0x34F68053u);
  EXPECT_EQ(q->LittleToHost16(0x1234), 0x1234);
  EXPECT_NE(q->GetService(0), nullptr);
  EXPECT_NE(q->GetService(1), nullptr);
  EXPECT_EQ(q->GetService(2), nullptr);
  q->Release();
}

TEST(QuilletRegistration, TableHoldsCapacityAndTypesMustMatch) {
  Quillet* q = qlCreateQuillet();
  ASSERT_EQ(q->Init(64), QL_OK);
  // The same module may be registered repeatedly; each success takes a slot until the 64 given to
  // Init are used up.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(q->AddStaticDecoder(ModuleTGAStart, nullptr), QL_OK) << i;
  // Starts as a non-null dummy, so the null check below proves that the refused call cleared it.
  // It is not dereferenced.
  QlImageModule* extra = reinterpret_cast<QlImageModule*>(1);
  EXPECT_EQ(q->AddStaticDecoder(ModuleTGAStart, &extra), QL_ERR_ADD_MODULE);
  EXPECT_EQ(extra, nullptr);
  EXPECT_NE(q->GetDecoder(63), nullptr);
  EXPECT_EQ(q->GetDecoder(64), nullptr);
  // The linked modules are decoders: the encoder table refuses them.
  QlImageModule* m = nullptr;
  EXPECT_EQ(q->AddStaticEncoder(ModuleTGAStart, &m), QL_ERR_ADD_MODULE);
  // A missing file asked for as a decoder gives QL_ERR_ADD_MODULE, so the different code here
  // comes from the kind 3, not from the path.
  EXPECT_EQ(q->LoadModule("/nowhere.qli", nullptr, 3), QL_ERR_NOT_IMPLEMENTED);
  q->Release();
}

TEST_F(FrameworkTest, ReportsFilterByLevelAndAreCut) {
  // The threshold is inclusive: at 3, level 2 is dropped and level 3 passes.
  q->SetReportLevel(3);
  q->ReportAt(2, "quiet");
  EXPECT_TRUE(reports.empty());
  q->ReportAt(3, "loud %d", 3);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "loud 3");
  // Report takes no level and still passes the threshold of 3. Its 300 characters arrive as 255.
  q->Report("%s", std::string(300, 'x').c_str());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], std::string(255, 'x'));
  std::vector<std::string> messages;
  q->SetMessageHandler(Collect, reinterpret_cast<uintptr_t>(&messages));
  q->MessageAt(4, "m");
  q->MessageAt(1, "not shown");
  EXPECT_EQ(messages, std::vector<std::string>{"m"});
}

TEST_F(FrameworkTest, LibraryModulesAreCheckedAndRefusedOnesReleased) {
  const std::string dir = QL_TEST_MODULE_DIR;
  QlImageModule* m = nullptr;
  ASSERT_EQ(q->LoadDecoderModule((dir + "/QlTestGood.qli").c_str(), &m), QL_OK);
  ASSERT_NE(m, nullptr);
  // The fixture's linked modules hold slots 0 to 3, so the first loaded one lands in 4.
  EXPECT_EQ(q->GetDecoder(4), m);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("QlTestGood.qli"), std::string::npos);

  // Each message is only the start of the expected report. Some literals are split before a B or C
  // because a hex escape takes in every hex digit that follows: "\x81B" would be read as one
  // oversized character.
  struct Case {
    const char* file;
    int kind;
    std::string message;
  } cases[] = {
      {"QlTestOtherKind.QLI", QL_MODULE_DECODER,
       "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xCC\x83r\x83\x8B\x83h\x8F\xEE\x95\xF1[unicode debug]\x82\xCD"
       "Quillet\x96{\x91\xCC\x82\xC6\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81" "B"},
      {"QlTestEncoder.qle", QL_MODULE_DECODER,
       "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x83^\x83" "C\x83v\x82\xAA\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7"
       "\x81" "B"},
      {"QlTestNoStart.qli", QL_MODULE_DECODER, "[QLSYS] QuilletModuleStart"},
      {"QlTestGood.qli", QL_MODULE_ENCODER, "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x83^\x83"},
  };
  // Clearing the reports in each pass makes the size check below mean exactly one report per
  // refused load.
  for (const Case& c : cases) {
    reports.clear();
    QlImageModule* out = nullptr;
    EXPECT_EQ(q->LoadModule((dir + "/" + c.file).c_str(), &out, c.kind), QL_ERR_ADD_MODULE) << c.file;
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(reports.size(), 1u) << c.file;
    EXPECT_EQ(reports[0].compare(0, c.message.size(), c.message), 0) << c.file << ": " << reports[0];
  }
  EXPECT_EQ(q->GetDecoder(5), nullptr);
  // QlTestGood.qli cannot be checked this way after its refusal as an encoder, since its earlier
  // load as a decoder keeps it mapped.
  EXPECT_FALSE(Mapped("QlTestOtherKind.QLI"));
  EXPECT_FALSE(Mapped("QlTestNoStart.qli"));
  EXPECT_EQ(q->LoadModule("/no/such/module.qli", nullptr, QL_MODULE_DECODER), QL_ERR_ADD_MODULE);

  // The loaded module decodes through the framework.
  const Bytes data = {'T', 'S', 'T', '!'};
  EXPECT_EQ(Decode(data).pixels, (Bytes{1, 2, 3, 4}));
}

TEST_F(FrameworkTest, FolderLoadsTakeEveryCaseOfTheExtensionAndKeepTheDirectory) {
  // The working directory belongs to the whole process, so a folder load that moved it would upset
  // later relative paths. It is compared at the end, after all three folder loads.
  char before[PATH_MAX];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  q->LoadDecoderFolder(QL_TEST_MODULE_DIR);
  // QlTestGood.qli loads; QlTestNoStart.qli and QlTestOtherKind.QLI are tried and refused.
  EXPECT_NE(q->GetDecoder(4), nullptr);
  EXPECT_EQ(q->GetDecoder(5), nullptr);
  // One report for the module that loads and one for each of the two refused; QlTestEncoder.qle is
  // not tried, as its extension differs.
  EXPECT_EQ(reports.size(), 3u);
  q->LoadEncoderFolder(QL_TEST_MODULE_DIR);
  reports.clear();
  // An empty folder is the folder of the program holding the framework.
  q->LoadDecoderFolder("");
  // Slot 5 follows the four linked modules and QlTestGood.qli; the encoder folder load took no
  // decoder slot.
  EXPECT_NE(q->GetDecoder(5), nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("QlBeside.qli"), std::string::npos);
  char after[PATH_MAX];
  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

}  // namespace
