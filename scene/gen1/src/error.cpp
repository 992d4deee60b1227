/*
 * Holds the library's global state and the C entry points that set it up, change it and tear it
 * down. Failures go to one Error instance, which stores the latest and passes it to the registered
 * callbacks, while new objects draw their IDs from a table of counters. The callback array lives
 * in the default memory context, so setup and teardown must let go of it before that context is
 * freed.
 */
#include "error.h"

#include <vector>

#include "memory.h"

namespace ZQR_CORE {

// Const names are local to a source file by default; the extern declaration in error.h is what
// lets other files link to this one.
const char kVersionText[] = "Zqr Ver 1.03.03/H02 Build:Dec  1 2008 17:27:47";

namespace {

constexpr int32_t kVersionNumber = 1000000;

struct IdCounter {
    uint32_t key;
    int32_t next;
};

// Searched linearly by key, so the order is free. A new entry also needs the count in the
// static_assert below raised.
IdCounter g_counters[] = {
    {0x2000, 0},   {0x3000, 0},   {0x4000, 0},   {0x5000, 0},   {0x7000, 0},   {0x8000, 0},
    {0x15009, 0},  {0x15010, 0},  {0x200000, 0}, {0x9000, 0},   {0x107000, 0}, {0x10000, 0},
    {0x11000, 0},  {0x12000, 0},  {0x29000, 0},  {0x31000, 0},  {0x32000, 0},  {0x13000, 0},
    {0x15000, 0},  {0x16000, 0},  {0x20000, 0},  {0x33000, 0},  {0x27000, 0},  {0x4003, 0},
};
static_assert(sizeof(g_counters) / sizeof(g_counters[0]) == 24);

int32_t g_angleUnit = -1;

IdCounter* FindCounter(uint32_t key) {
    for (auto& c : g_counters)
        if (c.key == key) return &c;
    return nullptr;
}

void ResetCounters() {
    for (auto& c : g_counters) c.next = 0;
}

struct ErrorName {
    int32_t code;
    const char* name;
};

constexpr ErrorName kErrorNames[] = {
    {0, "ZQR_SUCCESS"},
    {1, "ZQR_ERR_OUTOFMEMORY"},
    {2, "ZQR_ERR_NOALLOCATE"},
    {3, "ZQR_ERR_HANDLE_NULL"},
    {4, "ZQR_ERR_HANDLE_NULLPOINTING"},
    {5, "ZQR_ERR_HANDLE_TYPE"},
    {6, "ZQR_ERR_HANDLE_COUNT"},
    {7, "ZQR_ERR_WRONG_COUNT"},
    {8, "ZQR_ERR_SET_HANDLE_NULL"},
    {9, "ZQR_ERR_SET_HANDLE_NULLPOINTING"},
    {10, "ZQR_ERR_SET_HANDLE_TYPE"},
    {11, "ZQR_ERR_SET_HANDLE_COUNT"},
    {12, "ZQR_ERR_MEMBER_TYPE"},
    {13, "ZQR_ERR_MEMBER_READONLY"},
    {14, "ZQR_ERR_NOTFOUNDTARGET"},
    {15, "ZQR_ERR_MISSMATCH_MEMBER"},
    {16, "ZQR_ERR_ARRAYPOSITION"},
    {17, "ZQR_ERR_STRING_NULL"},
    {18, "ZQR_ERR_SYSTEM"},
    {19, "ZQR_ERR_BUFFER_NULL"},
    {0x1000000, "ZQR_ERR_NODATA"},
};

}  // namespace

Error& Error::Instance() {
    static Error instance;
    return instance;
}

void Error::Clear() {
    lastCode_ = lastItemType_ = lastValue_ = 0;
    lastMember_ = 0;
}

void Error::Report(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    // Stored before the callbacks run, so a callback that asks for the last error sees this one.
    // If a callback causes another report, that one replaces the record, but later callbacks here
    // still get the original arguments.
    lastCode_ = code;
    lastItemType_ = itemType;
    lastValue_ = value;
    lastMember_ = member;
    // A callback may register another one (growing the array) or fail a call
    // itself; index afresh each round so we never read a moved array.
    for (uint32_t i = 0; i < count_ && callbacks_; ++i) callbacks_[i](code, itemType, value, member);
}

void Error::GetLast(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member) const {
    if (code) *code = lastCode_;
    if (itemType) *itemType = lastItemType_;
    if (value) *value = lastValue_;
    if (member) *member = lastMember_;
}

// Registering the same callback twice succeeds without adding it again, so it runs once per
// report. Returns 1 only when the array cannot grow.
int Error::AddCallback(zqErrorCallback callback) {
    for (uint32_t i = 0; i < count_; ++i)
        if (callbacks_[i] == callback) return 0;
    auto* grown = static_cast<zqErrorCallback*>(
        zqMemRealloc(nullptr, callbacks_, static_cast<uint32_t>((count_ + 1) * sizeof(zqErrorCallback))));
    if (!grown) return 1;  // the old array stays valid and registered
    callbacks_ = grown;
    // The count rises only once the array has room, so a failed allocation leaves both unchanged.
    callbacks_[count_++] = callback;
    return 0;
}

void Error::RemoveAllCallbacks() {
    zqMemFree(nullptr, callbacks_);
    ForgetCallbacks();
}

void Error::ForgetCallbacks() {
    callbacks_ = nullptr;
    count_ = 0;
}

// Returns the current value and then advances: after a reset the draws give 0, 1, 2. A key without
// a counter gives 0 every time, so such IDs are not unique.
int32_t DrawID(uint32_t key) {
    IdCounter* c = FindCounter(key);
    return c ? c->next++ : 0;
}

int32_t RequestedAngleUnit() { return g_angleUnit; }

}  // namespace ZQR_CORE

using namespace ZQR_CORE;

extern "C" {

int zqSysInitSystem(void) {
    Error& e = Error::Instance();
    e.Clear();
    ResetCounters();
    if (DefaultContextInUse()) {
        // Called again without zqSysExitSystem: release what the last period left
        // instead of forgetting it, but keep the registered callbacks.
        std::vector<zqErrorCallback> keep;
        for (uint32_t i = 0; i < e.CallbackCount(); ++i) keep.push_back(e.CallbackAt(i));
        // Must come before zqMemFreeAll, which takes the array's memory with it; the copies in the
        // vector are then registered again in their old order, in a new array.
        e.ForgetCallbacks();
        zqMemFreeAll(nullptr);
        zqMemInit(nullptr);
        for (auto cb : keep) e.AddCallback(cb);
    } else {
        zqMemInit(nullptr);
    }
    g_angleUnit = -1;
    return 0;
}

int zqSysExitSystem(void) {
    // The array is freed while its context still exists. Counters and angle unit keep their values
    // until the next zqSysInitSystem.
    Error::Instance().RemoveAllCallbacks();
    zqMemFreeAll(nullptr);
    return 0;
}

const char* zqSysGetVersion(void) { return kVersionText; }

int32_t zqSysGetVersionNo(void) { return kVersionNumber; }

int zqSysSetErrorCallback(zqErrorCallback callback) { return Error::Instance().AddCallback(callback); }

void zqSysGetLastError(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member) {
    Error::Instance().GetLast(code, itemType, value, member);
}

void zqSysClearError(void) { Error::Instance().Clear(); }

// Never returns null: code 20, for example, is not in the table and gives the unknown name.
const char* zqGetErrorName(int32_t code) {
    for (const auto& e : kErrorNames)
        if (e.code == code) return e.name;
    return "ZQR_ERR_UNKNOWN";
}

// Sets the ID the next draw will return: after a value of 10 the draws give 10, then 11. An
// unknown key is ignored and still returns 0.
int zqSysSetNextID(uint32_t key, int32_t value) {
    if (IdCounter* c = FindCounter(key)) c->next = value;
    return 0;
}

int zqSysResetIDs(void) {
    ResetCounters();
    return 0;
}

// Values other than 0 and 1 fall back to -1, so readers see just these three states.
void zqSysSetAngleUnit(int32_t unit) { g_angleUnit = (unit == 0 || unit == 1) ? unit : -1; }

}  // extern "C"
