// Member access that bypasses the general path for the element kinds
// builders and readers walk in long runs: rows of packed lists (vertices,
// polygons, corners, vectors) and elements of plain linked lists (weights,
// layers). Their members lie in the element's own bytes and no class rule
// answers for them, so the element is reached without the list casts and
// the member's parameter is found once per class; a read of numbers or a
// link is then a copy. Whatever else could happen (another class, a missing
// member or index, another type, an angle to convert) is left to the
// general path, which reads and reports as before.
#pragma once

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "capi_support.h"
#include "cast_cache.h"
#include "element.h"
#include "fast_list.h"
#include "registry.h"
#include "row_list.h"
#include "std_list.h"
#include "value.h"
#include "zqr2.h"

namespace ZQR_CORE {

// The element at the index with the list's view moved as reaching it moves
// it; null for any other object or class, or an index outside the list.
inline Element* PlainElementAt(const ZQR_HANDLE* h, int32_t index) {
    IRef* object = HandleObject(h);
    if (!object) return nullptr;
    // The classes by their type records: these classes have one each.
    const std::type_info* type = &typeid(*object);
    if (type == &typeid(RowListVector)) {
        auto* list = static_cast<RowListVector*>(object);
        return list->RowListVector::At(index) ? list : nullptr;
    }
    if (type == &typeid(StdListElm)) {
        IRef* at = static_cast<StdListElm*>(object)->StdListElm::At(index);
        return at && &typeid(*at) == &typeid(StdListElm) ? static_cast<StdListElm*>(at) : nullptr;
    }
    if (type == &typeid(Vector3List)) {
        auto* list = static_cast<Vector3List*>(object);
        return list->At(index) ? list : nullptr;
    }
    if (type == &typeid(Vector2List)) {
        auto* list = static_cast<Vector2List*>(object);
        return list->At(index) ? list : nullptr;
    }
    if (type == &typeid(Vector4List)) {
        auto* list = static_cast<Vector4List*>(object);
        return list->At(index) ? list : nullptr;
    }
    return nullptr;
}

// The member's parameter (an alias served) for an element of a registered
// class, found once per class and member: those classes never change their
// members. Four ways per set, so that the two dozen members a caller sets
// in turn stay found.
[[gnu::always_inline]] inline CParameter* ClassParameter(Element* element, const ClassInfo* info, uint32_t member) {
    struct Entry {
        const ClassInfo* info;
        uint32_t member;
        CParameter* parameter;
    };
    constexpr int kWays = 4;
    static Entry memo[64][kWays];
    static uint8_t next[64];
    const uint32_t key =
        member * 0x9E3779B1u ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info) >> 3) * 0x85EBCA6Bu;
    const uint32_t set = key >> 26;
    for (Entry& entry : memo[set])
        if (entry.info == info && entry.member == member) return entry.parameter;
    Entry& entry = memo[set][next[set]++ % kWays];
    entry = {info, member, element->Element::FindParameter(static_cast<int32_t>(member))};
    return entry.parameter;
}

// The member's parameter for the element's class; null for a member the
// class lacks and for those the class rules answer (object members, name
// parts), which take the general path.
inline CParameter* PlainParameter(Element* element, uint32_t member) {
    constexpr int32_t kObjectType = 0x2000;
    ClassInfo* info = element->GetClassInfo();
    if (info->GetTypeId() == kObjectType || member == ZQM_ATTRIBUTENAME || member == ZQM_BASENAME) return nullptr;
    return ClassParameter(element, info, member);
}

// The bytes of the member of the element at the index when it holds values
// of the kind (handles, or numbers stored as they are read), with their
// count; null for the general path.
inline const unsigned char* PlainMemberBytes(const ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t kind,
                                             int32_t* components) {
    Element* element = PlainElementAt(h, index);
    if (!element) return nullptr;
    CParameter* p = PlainParameter(element, member);
    const MemberDescriptor* row = p ? p->Row() : nullptr;
    if (!row || row->valueType != kind) return nullptr;
    // Angles convert on get when a unit is asked for.
    if (kind == ZQR2::Value::kFloat && (row->angle || row->memberId == static_cast<int32_t>(ZQM_KEY))) {
        const int32_t unit = zqSysGetAngleUnit();
        if (unit == 0 || unit == 1) return nullptr;
    }
    const int32_t n = MaskComponents(row->mask);
    unsigned char* base = n > 0 ? element->GetObjectBase() : nullptr;
    if (!base) return nullptr;
    *components = n;
    return base + row->offset;
}

// A handle member read as the general path reads it: a packed list handed
// out is viewed from its start.
inline bool PlainLink(const ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    int32_t n = 0;
    const unsigned char* at = PlainMemberBytes(h, index, member, ZQR2::Value::kHandle, &n);
    if (!at) return false;
    IRef* ref = nullptr;
    std::memcpy(&ref, at, sizeof ref);
    if (n == 1 && ref)
        if (auto* list = CachedCast<IFastList>(ref)) list->Front();
    out->object = ref;
    return true;
}

}  // namespace ZQR_CORE
