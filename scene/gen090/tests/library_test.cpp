// Zqr0_90.so as hosts see it: its exports, and its state apart from a
// generation-1 library in the same process.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "platform/module.h"
#include "test_support.h"

namespace zqr090_test {
namespace {

// Reads until fread returns 0 and appends exactly the bytes it got. If the pipe can't be opened
// the result is empty, so callers see no lines at all and their comparisons fail.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Order and repeats are lost in the set, and blank lines are skipped so that a trailing newline
// adds no entry.
std::set<std::string> Lines(std::istream& in) {
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

TEST(Zqr090Library, ExportsTheInterfaceOnly) {
    std::ifstream list(ZQR090_EXPORT_LIST);
    const std::set<std::string> expected = Lines(list);
    // Guards the comparison below: a list that can't be opened reads as an empty set, which would
    // equal the output of an nm call that also failed.
    ASSERT_EQ(expected.size(), 92u);
    // The two macros are string literals joined into the command. Column three of nm's output is
    // the symbol name, after address and type.
    std::istringstream nm(Capture("nm -D --defined-only " ZQR090_LIBRARY " | awk '{print $3}'"));
    EXPECT_EQ(Lines(nm), expected);
}

TEST(Zqr090Library, TheFrontEndsNamesResolve) {
    const char* names[] = {
        "zqSysInitSystem", "zqSysExitSystem", "zqIsNullHandle", "zqDeleteModule", "zqGetValueDataHandle",
        "zqSetValueDataHandle", "zqGetValueDataHandleX3", "zqSetValueDataHandleX3", "zqGetValueDataHandleX4",
        "zqSetValueDataHandleX4", "zqGetNbString", "zqGetString", "zqGetValueBool", "zqGetUint32X", "zqSetUint32X",
        "zqGetValueSint32", "zqSetValueSint32", "zqGetValueSint32X3", "zqSetValueSint32X3", "zqGetValueSint32X4",
        "zqSetValueSint32X4", "zqGetValueFloat", "zqSetValueFloat", "zqGetValueFloatX2", "zqSetValueFloatX2",
        "zqGetValueFloatX3", "zqSetValueFloatX3", "zqGetValueFloatX4", "zqSetValueFloatX4", "zquFIOExportZQRFile",
        "zquFIOImportZQRFile"};
    // Pins the table's length, so a name dropped or added by accident stops the build.
    static_assert(std::size(names) == 31);
    kxplat::Module module;
    ASSERT_TRUE(module.Load(ZQR090_LIBRARY)) << module.Error();
    for (const char* name : names) EXPECT_NE(module.Symbol(name), nullptr) << name;
    auto init = reinterpret_cast<zqr090_zqSysInitSystem_t>(module.Symbol("zqSysInitSystem"));
    auto exit = reinterpret_cast<zqr090_zqSysExitSystem_t>(module.Symbol("zqSysExitSystem"));
    auto import = reinterpret_cast<zqr090_zquFIOImportZQRFile_t>(module.Symbol("zquFIOImportZQRFile"));
    EXPECT_EQ(init(), 0);
    ZQR090_HANDLE root{};
    uint32_t attribute = 0;
    int32_t error = -1;
    // A file that can't be opened answers 1001 and leaves the error output alone: it still holds
    // the -1 set above.
    EXPECT_EQ(import(&root, "/nonexistent.zqa", &attribute, &error), 1001);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(exit(), 0);
}

// The host links generation 1 with its names exported; each library keeps
// its own version, ID counters and error records.
TEST(Zqr090Library, LivesBesideGenerationOneInOneProcess) {
    std::istringstream out(Capture(ZQR090_HOST " " ZQR090_LIBRARY));
    const std::set<std::string> lines = Lines(out);
    const char* expected[] = {
        "gen090_version=Zqr Ver 0.90.06/H01 Build:Jun  7 2004 21:15:15",
        "gen090_second_node_id=1",
        "gen1_node_id_step=1",
        "gen090_is_error_after_gen1_failure=0",
        "gen090_error=6,5,0x3001",
        "gen1_error_after_gen090_failure=0",
    };
    for (const char* line : expected) EXPECT_TRUE(lines.count(line)) << line;
    bool gen1Version = false;
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    // The text after the prefix is left open.
    for (const std::string& line : lines) gen1Version |= line.rfind("gen1_version=Zqr Ver 1.03.03/H02 ", 0) == 0;
    EXPECT_TRUE(gen1Version);
    // Six fixed lines and the gen1 version make seven; an extra "missing=" line from the host
    // would break the count.
    EXPECT_EQ(lines.size(), 7u);
}

}  // namespace
}  // namespace zqr090_test
