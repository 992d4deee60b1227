// Start and end of the library, its version text and the error records.
#include "system.h"

#include <iterator>

#include "memory.h"
#include "zqr090_api.h"

namespace zqr090 {
namespace {

struct ErrorRecord {
    int code, value, id;
};

ErrorRecord g_first{}, g_last{};

constexpr int32_t kNumberedTypes[] = {0x2000,  0x3000,  0x4000,  0x17000, 0x18000, 0x16000, 0x15000,
                                      0x19000, 0x6000,  0x12000, 0x13000, 0x41000, 0x43000, 0x44000};
int32_t g_counters[std::size(kNumberedTypes)];

int CopyOut(const ErrorRecord& r, int* code, int* value, int* id) {
    if (!code || !value || !id) return 3;
    *code = r.code;
    *value = r.value;
    *id = r.id;
    return 0;
}

}  // namespace

void RecordError(int code, int value, int id) {
    if (code == 0 || code >= kNoData) return;
    g_last = {code, value, id};
    if (g_first.code == 0) g_first = g_last;
}

int32_t* IdCounter(int32_t itemType) {
    for (size_t i = 0; i < std::size(kNumberedTypes); ++i)
        if (kNumberedTypes[i] == itemType) return &g_counters[i];
    return nullptr;
}

void ResetIdCounters() {
    for (int32_t& c : g_counters) c = 0;
}

}  // namespace zqr090

using namespace zqr090;

extern "C" {

// A second start without an end would abandon every block of the earlier
// period; they are freed here instead.
int zqSysInitSystem(void) {
    FreeAll();
    ResetIdCounters();
    g_first = g_last = {};
    return 0;
}

int zqSysExitSystem(void) {
    FreeAll();
    return 0;
}

const char* zqSysGetVersion(void) { return kVersionText; }

int zqSysGetFirstError(int* code, int* value, int* id) { return CopyOut(g_first, code, value, id); }

int zqSysGetLastError(int* code, int* value, int* id) { return CopyOut(g_last, code, value, id); }

int zqSysClearError(void) {
    g_first = g_last = {};
    return 0;
}

int zqSysIsError(void) { return g_first.code != 0 ? 1 : 0; }

}  // extern "C"
