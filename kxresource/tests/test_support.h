// Helpers shared by the option resource tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kxr.h"
#include "kxr_clock.h"

namespace kxrtest {

// The build stamp every test file shows: "Jul 26 2011 14:38:13".
void FixedClock(struct tm* out);
inline constexpr char kHeader[] = "/* KXR Version 0.87.78 KXResource  Build: Jul 26 2011 14:38:13 */\n";

// Header line and resource, as a file would hold them.
std::string WriteText(const KXRAllRes* res);
// Reads text into the resource; returns kxrReadRes's result.
int32_t ReadText(KXRAllRes* res, const std::string& text);

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// A resource over the built-in chunk types in a pool of its own, with the
// fixed clock installed.
class ResourceTest : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;
    KXRAllRes* NewResource();

    KXRPoolContext pool_{};
    KXRAllRes* res_ = nullptr;
};

// A fresh folder under the system temporary folder, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

}  // namespace kxrtest
