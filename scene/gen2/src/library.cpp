// Start and end of a library period, the version text and the requested angle
// unit.
#include "library.h"

#include "error.h"
#include "member_names.h"
#include "new_element.h"
#include "tracked_memory.h"

namespace ZQR_CORE {

const char kVersionText[] = "Zqr Ver 2.17.00/H00 Build:Jun 14 2011 17:34:46";

namespace {

int32_t g_angleUnit = -1;

}  // namespace

}  // namespace ZQR_CORE

using ZQR_CORE::Error;

extern "C" {

int zqSysInitSystem(void) {
    Error& error = Error::Instance();
    error.Clear();
    ZQR_CORE::ResetClassIds();
    zqMemContext* context = ZQR_CORE::ResolveMemContext(nullptr);
    if (context->firstBlock) {
        // Started again without an end: give back what the last period left
        // rather than forgetting it (the callback list lives there too).
        error.ReleaseCallbacks();
        zqMemFreeAll(nullptr);
    }
    zqMemInit(nullptr);
    ZQR_CORE::LoadMemberNames();
    ZQR_CORE::g_angleUnit = -1;
    return 0;
}

int zqSysExitSystem(void) {
    ZQR_CORE::ClearMemberNames();
    Error::Instance().ReleaseCallbacks();
    zqMemFreeAll(nullptr);
    return 0;
}

const char* zqSysGetVersion(void) { return ZQR_CORE::kVersionText; }

void zqSysSetAngleUnit(int32_t unit) { ZQR_CORE::g_angleUnit = (unit == 0 || unit == 1) ? unit : -1; }

int32_t zqSysGetAngleUnit(void) { return ZQR_CORE::g_angleUnit; }

}  // extern "C"
