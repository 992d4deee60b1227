// Messages of the exporter to the host's script log. Texts are the
// exporter's own bytes (Shift_JIS); the host keeps them as wide text.
#pragma once

#include <string>

namespace xsiexp {

void LogInfo(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

}  // namespace xsiexp
