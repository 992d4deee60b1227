// The kxc message interface: callbacks, last error, whole-line log.
#include <cstdarg>
#include <cstdio>
#include <string>

#include <platform/atomic_file.h>

#include "zqc.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_target.h"

namespace {

KXCErrorCallback g_error = nullptr;
KXCMessageCallback g_warning = nullptr;
KXCMessageCallback g_log = nullptr;
KXCPhaseCallback g_phase = nullptr;
KXCOutputFileCallback g_outputFile = nullptr;
KXCOverwriteCallback g_overwrite = nullptr;
KXCFilesReadyCallback g_filesReady = nullptr;
int g_lastError = 0;
// Every error reported so far; a step that fails without adding one is named
// by the driver instead.
unsigned g_errorCount = 0;
// Log text after the last newline, waiting for its line to be completed.
std::string g_pendingLog;
std::string g_creator;

}  // namespace

// Texts are sized by what they hold: names from a scene have no length limit,
// and a cut message would lose its line end.
std::string zqcFormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string zqcFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = zqcFormatV(format, args);
    va_end(args);
    return out;
}

void zqcCallPhase(int phase) {
    if (g_phase) g_phase(phase);
}

KXCOutputFileCallback zqcOutputFileCallback() { return g_outputFile; }
KXCOverwriteCallback zqcOverwriteCallback() { return g_overwrite; }
KXCFilesReadyCallback zqcFilesReadyCallback() { return g_filesReady; }

void zqcDiscardPendingLog() { g_pendingLog.clear(); }

unsigned zqcReportedErrorCount() { return g_errorCount; }

namespace {
int g_errorsFailRun = 0;
std::string g_warningObject;
}  // namespace

bool zqcErrorsFailRun() { return g_errorsFailRun != 0; }

void zqcSetWarningObject(const char* sceneName) { g_warningObject = sceneName ? sceneName : ""; }

extern "C" {

void kxcSetErrorCallback(KXCErrorCallback callback) { g_error = callback; }
void kxcSetErrorsFailRun(int on) { g_errorsFailRun = on; }
void kxcSetWarningCallback(KXCMessageCallback callback) { g_warning = callback; }
void kxcSetPrintLogCallback(KXCMessageCallback callback) { g_log = callback; }
void kxcSetPhaseCallback(KXCPhaseCallback callback) { g_phase = callback; }
void kxcSetOutputFileCallback(KXCOutputFileCallback callback) { g_outputFile = callback; }
void kxcSetOverwriteCallback(KXCOverwriteCallback callback) { g_overwrite = callback; }
void kxcSetFilesReadyCallback(KXCFilesReadyCallback callback) { g_filesReady = callback; }
void kxcKeepInputFile(const char* path, const char* what) {
    if (!path)
        kxplat::ForgetInputFiles();
    else
        kxplat::KeepInputFile(path, what ? what : "input");
}

void kxcError(int code, const char* format, ...) {
    g_lastError = code;
    ++g_errorCount;
    if (!g_error) return;
    va_list args;
    va_start(args, format);
    const std::string text = zqcFormatV(format, args);
    va_end(args);
    g_error(code, text.c_str());
}

void kxcWarning(const char* format, ...) {
    if (!g_warning) return;
    va_list args;
    va_start(args, format);
    const std::string text = zqcFormatV(format, args);
    va_end(args);
    g_warning(text.c_str());
}

void kxcPrintLog(const char* format, ...) {
    if (!g_log) return;
    va_list args;
    va_start(args, format);
    const std::string text = zqcFormatV(format, args);
    va_end(args);
    const size_t lastNewline = text.rfind('\n');
    if (lastNewline == std::string::npos) {
        g_pendingLog += text;
        return;
    }
    std::string lines;
    lines.swap(g_pendingLog);
    lines.append(text, 0, lastNewline + 1);
    g_pendingLog.assign(text, lastNewline + 1);
    g_log(lines.c_str());
}

const char* kxcGetWarningObject(void) { return g_warningObject.c_str(); }

void kxcResetError(void) { g_lastError = 0; }

int kxcGetLastError(void) { return g_lastError; }

int32_t kxcConvertFlag(int32_t value, const KXCFlagPair* table, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (table[i].value == value) return table[i].result;
    kxcError(KXC_ERR_FLAG_MAPPING, "FATAL ERROR(kxcConvertFlag)");
    return 0;
}

int zqcCheckSceneError(int result, const char* format, ...) {
    if (result == ZQR_SUCCESS) return 1;
    va_list args;
    va_start(args, format);
    const std::string context = zqcFormatV(format, args);
    va_end(args);
    if (result == ZQR_ERR_NODATA) {
        kxcWarning("%s : %s", "no data", context.c_str());
        return 0;
    }
    static const char* const kTexts[] = {
        nullptr,           "out of memory.",    "no allocate.",           "null handle.",
        "handle null pointing.", "handle type.", "handle count.",         "wrong count.",
        "set null handle.", "set handle null pointing.", "set handle type.", "set handle count.",
        "member type.",    "other.",            "notfound target.",       "missmatch member.",
        "array position.", "null string.",
    };
    const char* text = (result > 0 && result < static_cast<int>(std::size(kTexts))) ? kTexts[result] : "other.";
    kxcError(KXC_ERR_SCENE_DATA, "%s : %s", text, context.c_str());
    return 0;
}

const char* kxcGetVersion(void) { return zqcVersionText(zqcCurrentTarget()); }

const char* kxcGetCreatorText(void) { return g_creator.c_str(); }

void kxcSetCreatorText(const char* text) { g_creator = text ? text : ""; }

void kxcSetExporterName(const char* text) { kxcSetCreatorText(text); }

}  // extern "C"
