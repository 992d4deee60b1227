// Element and list comparison: member by member in descriptor order, through
// whatever the handle members link, so two scene trees compare as deep
// structures.
#include <cstdint>
#include <vector>

#include "element.h"
#include "registry.h"
#include "system.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

// Members left out on request: MemberMask clears their flags through the kSkipId and kSkipName
// bits below.
constexpr int32_t kIdMember = 0x50000;
constexpr int32_t kNameMember = 0x50001;
constexpr uint8_t kSkipId = 1;
constexpr uint8_t kSkipName = 2;
constexpr uint8_t kSkipHandles = 4;
// Read by IsSameList alone: the longer list's surplus is ignored, so counts 5 and 8 compare their
// first 5 elements.
constexpr uint8_t kShorterLength = 8;

// Null options give 0: no member is skipped and list counts must agree.
uint8_t Bits(ICompareOptions* options) { return options ? options->GetOptionBits() : 0; }

ClassInfo* InfoOf(IElement* element) {
    auto* e = dynamic_cast<Element*>(element);
    return e ? e->GetClassInfo() : nullptr;
}

// One flag per parameter of the class: ID and name left out as the options say.
std::vector<int32_t> MemberMask(ClassInfo* info, ICompareOptions* options) {
    if (!info) return {};
    std::vector<int32_t> mask(size_t(info->GetParameterCount()), 1);
    const uint8_t bits = Bits(options);
    auto drop = [&](int32_t memberId) {
        const int32_t at = info->IndexOf(memberId);
        // A class without the member gives no usable position, and the mask stays as it is.
        if (at >= 0 && size_t(at) < mask.size()) mask[size_t(at)] = 0;
    };
    if (bits & kSkipId) drop(kIdMember);
    if (bits & kSkipName) drop(kNameMember);
    return mask;
}

}  // namespace

int32_t System::IsSameElement(IElement* a, IElement* b, ICompareOptions* options) {
    // Two null elements count as the same here; a single null fails on the next test.
    if (a == b) return 1;
    if (!a || !b) return 0;
    // The types must agree first, because the mask is built from a's class alone.
    if (a->GetRef()->GetType() != b->GetRef()->GetType()) return 0;
    const std::vector<int32_t> mask = MemberMask(InfoOf(a), options);
    return CompareMembers(a, b, options, mask.data());
}

int32_t System::IsSameList(IBaseList* a, IBaseList* b, ICompareOptions* options) {
    if (a == b) return 1;
    if (!a || !b) return 0;
    const int32_t countA = a->GetCount();
    const int32_t countB = b->GetCount();
    int32_t n = countA;
    if (Bits(options) & kShorterLength) n = countA < countB ? countA : countB;
    else if (countA != countB) return 0;
    // Front returns a packed list's view to its start and At below moves its cursor, so a
    // comparison changes the position of both lists.
    IBaseList* frontA = a->Front();
    IBaseList* frontB = b->Front();
    // The comparison starts at a first element: a linked-list view without
    // one has nothing to compare from, not even when both are empty.
    if (!frontA || !frontB) return 0;
    if (frontA->GetObject()->GetType() != frontB->GetObject()->GetType()) return 0;
    const std::vector<int32_t> mask = MemberMask(InfoOf(ElementOf(frontA->GetObject())), options);
    for (int32_t i = 0; i < n; ++i) {
        // A packed list's At hands back the list's own reference with the cursor moved, so this
        // pair must be compared before the next At.
        IElement* elementA = ElementOf(frontA->At(i));
        IElement* elementB = ElementOf(frontB->At(i));
        if (!CompareMembers(elementA, elementB, options, mask.data())) return 0;
    }
    return 1;
}

// The mask holds one flag per parameter position of a's class; a null mask compares every
// parameter.
int32_t System::CompareMembers(IElement* a, IElement* b, ICompareOptions* options, const int32_t* mask) {
    if (a == b) return 1;
    if (!a || !b) return 0;
    if (a->GetRef()->GetType() != b->GetRef()->GetType()) return 0;
    ClassInfo* info = InfoOf(a);
    // An object that is no Element has no members to walk, so equal types are enough.
    if (!info) return 1;
    const uint8_t bits = Bits(options);
    const float tolerance = options ? options->GetTolerance() : 0.0f;
    for (int32_t i = 0; i < info->GetParameterCount(); ++i) {
        if (mask && !mask[i]) continue;
        CParameter* p = info->ParameterAt(i);
        const bool handles = p->GetValueType() == Value::kHandle;
        if (handles && (bits & kSkipHandles)) continue;
        // b is asked by member ID, not by position, so its own descriptor supplies the address.
        CParameter* other = b->FindParameter(p->GetMemberId());
        if (!other) return 0;
        Value va, vb;
        // A member that cannot be read on either side makes the elements different.
        if (a->GetValue(p, va) != ZQR_SUCCESS || b->GetValue(other, vb) != ZQR_SUCCESS) return 0;
        if (!handles) {
            if (!va.Equals(vb, tolerance)) return 0;
            continue;
        }
        if (va.GetMask() != vb.GetMask()) return 0;
        for (int32_t c = 0; c < 4; ++c) {
            if (!((va.GetMask() >> c) & 1)) continue;
            IRef* ha = va.Ref(c);
            IRef* hb = vb.Ref(c);
            // The object on the a side decides the route. Both routes come back here for the
            // linked object's members, so separate objects with equal contents count as the same.
            IBaseList* listA = BaseListOf(ha);
            const int32_t same = listA ? IsSameList(listA, BaseListOf(hb), options)
                                       : IsSameElement(ha ? ElementOf(RefOf(ha)) : nullptr,
                                                       hb ? ElementOf(RefOf(hb)) : nullptr, options);
            if (!same) return 0;
        }
    }
    return 1;
}

}  // namespace ZQR_CORE
