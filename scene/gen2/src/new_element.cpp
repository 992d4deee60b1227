#include "new_element.h"

#include <cstring>

#include "library.h"
#include "platform/env.h"
#include "value.h"
#include "zstring.h"

namespace ZQR_CORE {

namespace {

constexpr int32_t kIdMember = 0x50000;
constexpr int32_t kSceneType = 0x1000;
constexpr int32_t kVersionMember = 0x1001;
constexpr int32_t kComputerNameMember = 0x1013;
constexpr int32_t kUserNameMember = 0x1014;

// The classes whose elements are numbered, each with its word of the table.
constexpr int32_t kNumbered[] = {
    0x2000,  0x3000,  0x4000,  0x9013,  0x9000,  0x10000, 0x11000, 0x12000,
    0x29000, 0x31000, 0x32000, 0x29100, 0x31100, 0x32100, 0x13000, 0x15000,
    0x16000, 0x33000, 0x27000, 0x4003,  0x35000, 0x35020, 0x35010,
};

int32_t g_counters[32];

void SetText(ClassInfo* info, unsigned char* storage, int32_t memberId, const char* text) {
    CParameter* p = info->FindParameter(memberId);
    if (p && p->GetValueType() == ZQR2::Value::kString)
        reinterpret_cast<String*>(storage + p->GetOffset())->Assign(text ? text : "");
}

}  // namespace

void ResetClassIds() { std::memset(g_counters, 0, sizeof g_counters); }

// The word of a numbered class in the table, -1 for the others.
int32_t CounterOf(int32_t typeId) {
    for (size_t i = 0; i < sizeof kNumbered / sizeof kNumbered[0]; ++i)
        if (kNumbered[i] == typeId) return static_cast<int32_t>(i);
    return -1;
}

int32_t DrawClassId(int32_t typeId) {
    const int32_t counter = CounterOf(typeId);
    return counter < 0 ? -1 : g_counters[counter]++;
}

void SetSceneTexts(ClassInfo* info, unsigned char* storage) {
    SetText(info, storage, kVersionMember, kVersionText);
    // Windows names; the platform falls back to the host name and USER.
    SetText(info, storage, kComputerNameMember, kxplat::GetEnvironment("COMPUTERNAME").value_or("").c_str());
    SetText(info, storage, kUserNameMember, kxplat::GetEnvironment("USERNAME").value_or("").c_str());
}

void PrepareNewElement(ClassInfo* info, unsigned char* storage) {
    const int32_t type = info->GetTypeId();
    if (type == kSceneType) {
        SetSceneTexts(info, storage);
        return;
    }
    // Elements are made in runs of one class: its counter is found once.
    static int32_t lastType = 0, lastCounter = -1;
    if (type != lastType) {
        lastType = type;
        lastCounter = CounterOf(type);
    }
    if (lastCounter < 0) return;
    CParameter* id = info->FindParameter(kIdMember);
    if (!id || id->GetValueType() != ZQR2::Value::kSint32) return;
    const int32_t drawn = g_counters[lastCounter]++;
    std::memcpy(storage + id->GetOffset(), &drawn, sizeof drawn);
}

}  // namespace ZQR_CORE
