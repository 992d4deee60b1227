// Script log output through the host application.
#include "export_log.h"

#include <xsi/scene.h>

namespace xsiexp {
namespace {

void Log(const std::string& text, XSI::siSeverityType severity) {
  XSI::Application().LogMessage(XSI::CString::FromAscii(text.c_str()), severity);
}

}  // namespace

void LogInfo(const std::string& text) { Log(text, XSI::siInfoMsg); }
void LogWarning(const std::string& text) { Log(text, XSI::siWarningMsg); }
void LogError(const std::string& text) { Log(text, XSI::siErrorMsg); }

}  // namespace xsiexp
