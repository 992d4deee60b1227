/*
 * Places a class's members in one raw block of bytes and makes, copies and destroys what lies
 * there. LayOutRows must set the offsets first, since the other functions find members through
 * them. New storage goes through ConstructStorage or ConstructFrom; ReleaseOwned then empties the
 * handles and DestroyStorage ends the strings. ConstructFrom and PlannedStorageSize work from a
 * plan kept per class in a shared table, which ForgetStoragePlan must drop when the rows change.
 */
#include "laid_out_storage.h"

#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "element.h"
#include "std_list.h"
#include "value.h"
#include "zstring.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

// A user member's dynamic members take room for their largest form: the
// value a pointer to storage made when the type is set, the motion four key
// lists.
constexpr int32_t kDynamicComponents = 4;

// Layout, construction and destruction all count through here, so a mask without components means
// four slots in each of them.
int32_t Components(int32_t mask) {
    const int32_t n = MaskComponents(mask);
    return n == 0 ? kDynamicComponents : n;
}

struct Footprint {
    uint32_t size;
    uint32_t align;
};

// A dynamic value takes one pointer whatever its mask says; the other types grow with the
// component count, so three numbers take 12 bytes aligned to 4.
Footprint FootprintOf(int32_t valueType, int32_t mask) {
    const auto n = uint32_t(Components(mask));
    switch (valueType) {
    case Value::kHandle: return {n * uint32_t(sizeof(IRef*)), alignof(IRef*)};
    case Value::kString: return {n * uint32_t(sizeof(String)), alignof(String)};
    case Value::kBool: return {n, 1};
    case Value::kNone: return {sizeof(void*), alignof(void*)};  // a user member's dynamic value
    default: return {n * 4, 4};
    }
}

// The rows themselves: every element made walks them, so no call per member.
template <class Visit>
void ForEachParameter(ClassInfo& info, Visit visit) {
    const int32_t count = info.GetParameterCount();
    for (int32_t i = 0; i < count; ++i) visit(*info.ParameterAt(i)->Row());
}

}  // namespace

// The rounding works because alignments are powers of two. A one-byte bool gets offset 0, three
// numbers after it move from 1 up to 4 and end at 16; one more bool ends at 17, and the returned
// size is 24.
uint32_t LayOutRows(MemberDescriptor* rows, int32_t count) {
    uint32_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Footprint f = FootprintOf(rows[i].valueType, rows[i].mask);
        at = (at + f.align - 1) & ~(f.align - 1);
        rows[i].offset = static_cast<int32_t>(at);
        at += f.size;
    }
    return (at + 7) & ~7u;
}

// Takes the furthest end of a member, not the last one's, so the parameters may come in another
// order than their offsets.
uint32_t StorageSize(ClassInfo& info) {
    uint32_t end = 0;
    ForEachParameter(info, [&](const MemberDescriptor& p) {
        const uint32_t last = uint32_t(p.offset) + FootprintOf(p.valueType, p.mask).size;
        if (last > end) end = last;
    });
    return (end + 7) & ~7u;
}

void ConstructStorage(ClassInfo& info, unsigned char* storage) {
    ForEachParameter(info, [&](const MemberDescriptor& p) {
        if (p.valueType != Value::kString) return;
        for (int32_t c = 0; c < Components(p.mask); ++c)
            new (storage + p.offset + c * sizeof(String)) String();
    });
}

// Strings are assigned, so those in the target must already be constructed. Handles and dynamic
// values are skipped because a byte copy would leave two elements holding the same pointer.
void CopyPlainMembers(ClassInfo& info, unsigned char* to, const unsigned char* from, bool texts) {
    ForEachParameter(info, [&](const MemberDescriptor& p) {
        const int32_t n = Components(p.mask);
        unsigned char* at = to + p.offset;
        const unsigned char* source = from + p.offset;
        switch (p.valueType) {
        case Value::kHandle:
        case Value::kNone:
            break;
        case Value::kString:
            if (!texts) break;
            for (int32_t c = 0; c < n; ++c)
                reinterpret_cast<String*>(at)[c] = reinterpret_cast<const String*>(source)[c];
            break;
        default:
            std::memcpy(at, source, FootprintOf(p.valueType, p.mask).size);
            break;
        }
    });
}

namespace {

// What making an element of a class takes, found once per class: every
// element made would walk the same rows again. Made on first use, forgotten
// whenever the class's parameters or rows change (ForgetStoragePlan).
struct StoragePlan {
    uint32_t size = 0;
    std::vector<std::pair<uint32_t, uint32_t>> plain;  // offset, bytes: neighbours joined
    std::vector<std::pair<uint32_t, int32_t>> texts;   // offset, strings
};

struct Plans {
    std::unordered_map<const ClassInfo*, StoragePlan> byClass;
    // The last plan used, to spare a hash lookup for repeated elements of one class. The pointer
    // survives additions to the map, which never move its values; only erasing the entry ends it.
    const ClassInfo* last = nullptr;
    const StoragePlan* lastPlan = nullptr;
};

Plans& AllPlans() {
    static Plans plans;
    return plans;
}

const StoragePlan& PlanOf(ClassInfo& info) {
    Plans& plans = AllPlans();
    if (plans.last == &info) return *plans.lastPlan;
    auto [at, made] = plans.byClass.try_emplace(&info);
    StoragePlan& plan = at->second;
    if (made) {
        plan.size = StorageSize(info);
        ForEachParameter(info, [&](const MemberDescriptor& p) {
            const auto offset = uint32_t(p.offset);
            switch (p.valueType) {
            case Value::kHandle:
            case Value::kNone:
                break;
            case Value::kString:
                plan.texts.emplace_back(offset, Components(p.mask));
                break;
            default: {
                const uint32_t bytes = FootprintOf(p.valueType, p.mask).size;
                // Joins only members that touch: 12 bytes at 4 and 4 bytes at 16 become 16 bytes
                // at 4. Padding, a handle or a string between them starts a new run, so the block
                // copies never overwrite those.
                if (!plan.plain.empty() && plan.plain.back().first + plan.plain.back().second == offset)
                    plan.plain.back().second += bytes;
                else
                    plan.plain.emplace_back(offset, bytes);
                break;
            }
            }
        });
    }
    plans.last = &info;
    plans.lastPlan = &plan;
    return plan;
}

}  // namespace

void ForgetStoragePlan(const ClassInfo* info) {
    Plans& plans = AllPlans();
    plans.byClass.erase(info);
    // Cleared for whichever class is forgotten, as the pointer may lead to the plan just erased;
    // at worst the next call does one more lookup.
    plans.last = nullptr;
    plans.lastPlan = nullptr;
}

uint32_t PlannedStorageSize(ClassInfo& info) { return PlanOf(info).size; }

// Without defaults only the strings are made and the other bytes stay as the caller left them.
// Handles and dynamic values are untouched either way.
void ConstructFrom(ClassInfo& info, unsigned char* storage, const unsigned char* defaults) {
    const StoragePlan& plan = PlanOf(info);
    for (const auto& [offset, count] : plan.texts)
        for (int32_t c = 0; c < count; ++c) {
            auto* text = new (storage + offset + c * sizeof(String)) String();
            if (defaults) *text = reinterpret_cast<const String*>(defaults + offset)[c];
        }
    if (defaults)
        for (const auto& [offset, bytes] : plan.plain) std::memcpy(storage + offset, defaults + offset, bytes);
}

void ReleaseOwned(ClassInfo& info, unsigned char* storage) {
    ForEachParameter(info, [&](const MemberDescriptor& p) {
        if (p.valueType != Value::kHandle) return;
        auto* slots = reinterpret_cast<IRef**>(storage + p.offset);
        for (int32_t c = 0; c < Components(p.mask); ++c) {
            IRef* owned = slots[c];
            // Emptied before the release, so the slot no longer leads to the object while it is
            // being released, and a second pass finds null.
            slots[c] = nullptr;
            ReleaseObject(owned);
        }
    });
}

// Handles are not released here, so ReleaseOwned has to run while the storage still exists.
void DestroyStorage(ClassInfo& info, unsigned char* storage) {
    ForEachParameter(info, [&](const MemberDescriptor& p) {
        if (p.valueType != Value::kString) return;
        for (int32_t c = 0; c < Components(p.mask); ++c)
            reinterpret_cast<String*>(storage + p.offset)[c].~String();
    });
}

}  // namespace ZQR_CORE
