// Environment and locale, with the Windows variables the callers read.
#pragma once

#include <optional>
#include <string>

namespace kxplat {

// getenv(name); when unset, the Windows variables fall back to what Linux
// has: USERPROFILE and HOMEPATH to HOME, HOMEDRIVE to "" (Linux paths have
// no drive), COMPUTERNAME to the host name, USERNAME to USER.
// nullopt when neither is there.
std::optional<std::string> GetEnvironment(const std::string& name);

// True when the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty
// starts with "ja". Read on every call.
bool IsJapaneseLocale();

// The Japanese text when IsJapaneseLocale() and it is given, else English.
const char* PickText(const char* english, const char* japanese);

}  // namespace kxplat
