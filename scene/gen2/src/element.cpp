/*
 * Turns a member ID into a CParameter, adds its offset to the object base and copies bytes there
 * as its value type and component mask direct. The ByID calls first offer the member to the class
 * rules and go on to SetValue or GetValue only when those decline. Handle writes pass through
 * AttachLink, which moves ownership along with the pointer. Reads can go beyond the element
 * itself: the owner chain decides whether a float is an angle and in which list a stored number is
 * looked up. The kind already set on a receiving Value is the kind being asked for.
 */
#include "element.h"

#include <cstring>
#include <string>

#include "cast_cache.h"
#include "class_rules.h"
#include "error.h"
#include "library.h"
#include "ref.h"
#include "zqr_common.h"
#include "zstring.h"

namespace ZQR_CORE {

using ZQR2::Value;

namespace {

constexpr int32_t kSceneType = 0x1000;
constexpr int32_t kAngleUnitMember = 0x1012;
constexpr int32_t kNameMember = 0x50001;
constexpr int32_t kValueMember = 0x50006;
constexpr int32_t kKeyMember = 0x50034;
constexpr int32_t kTangentSpaceType = 0x4003;
constexpr int32_t kTangentMember = 0x4001;
constexpr int32_t kBinormalMember = 0x4002;
constexpr int32_t kVertexColorType = 0x9013;
constexpr int32_t kTexCoordType = 0x9015;
constexpr int32_t kUserMemberType = 0x500001;
constexpr int32_t kFCurveType = 0x60000;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Key lists held in these members are angle channels: their float key values
// convert on get.
struct AngleChannel {
    int32_t ownerType;
    int32_t memberId;
};
constexpr AngleChannel kAngleChannels[] = {
    {0x19000, 0x50014},                       // TRSMotion rotation (three lists)
    {0x25000, 0x13002}, {0x25000, 0x13003},   // CameraMotion roll, angle
    {0x26000, 0x15001}, {0x26000, 0x15002},   // LightMotion outer and inner angle
};

// Setting the kind first asks GetValue for a handle, so an integer link member is resolved to its
// object instead of failing on the type. Only the first component is returned, and null stands for
// a missing member, a failed read and an empty slot alike.
IRef* ReadHandle(IElement* element, int32_t memberId) {
    if (!element) return nullptr;
    CParameter* parameter = element->FindParameter(memberId);
    if (!parameter) return nullptr;
    Value value;
    value.SetKind(Value::kHandle);
    if (element->GetValue(parameter, value) != ZQR_SUCCESS) return nullptr;
    return value.Ref(0);
}

bool HasType(IRef* ref, const int32_t* types, int32_t count) {
    const int32_t type = ref->GetType();
    for (int32_t i = 0; i < count; ++i)
        if (types[i] == type) return true;
    return false;
}

// An animation curve stands for its key list in link checks; one without a
// key list passes them all.
bool PassesAs(IRef* ref, const int32_t* types, int32_t count) {
    if (ref->GetType() == kFCurveType) {
        IRef* keys = ReadHandle(CachedCast<IElement>(ref), kKeyMember);
        return !keys || HasType(keys, types, count);
    }
    return HasType(ref, types, count);
}

// memcpy reads the i-th four bytes without asking for alignment or a uint32_t object at that
// address.
uint32_t Word(const unsigned char* at, int32_t i) {
    uint32_t w;
    std::memcpy(&w, at + 4 * i, 4);
    return w;
}

}  // namespace

void AttachLink(IRef* holder, IRef** slot, IRef* object) {
    // The old object is let go even when it is the one being stored; it is then attached again
    // below.
    if (*slot) {
        (*slot)->Detach();
        *slot = nullptr;
    }
    if (!object) return;
    object->Detach();
    *slot = object->GetSelf();
    // The slot address is recorded along with the holder: IsAngleMember later uses it to tell
    // which member holds a key list.
    object->SetOwner(holder, slot);
}

int32_t Element::Report(int32_t code, int32_t memberId) {
    return Error::Instance().Report(code, GetRef()->GetType(), GetListIndex(), static_cast<uint32_t>(memberId));
}

CParameter* Element::FindParameter(int32_t memberId) {
    ClassInfo* info = GetClassInfo();
    if (CParameter* p = info->FindParameter(memberId)) return p;
    // An alias is tried only after the class's own descriptors, so an ID the class describes
    // itself takes precedence.
    const int32_t served = MemberAlias(GetRef()->GetType(), memberId);
    return served ? info->FindParameter(served) : nullptr;
}

int32_t Element::GetParameterCount() { return GetClassInfo()->GetParameterCount(); }

// The result is a status code, not a truth value: ZQR_SUCCESS means the member or its alias
// exists.
int32_t Element::HasMember(int32_t memberId) { return FindParameter(memberId) ? ZQR_SUCCESS : ZQR_ERR_MEMBER_TYPE; }

int32_t Element::GetValueType(int32_t memberId) {
    CParameter* p = FindParameter(memberId);
    return p ? p->GetValueType() : 0;
}

int32_t Element::GetComponentMask(int32_t memberId) {
    CParameter* p = FindParameter(memberId);
    return p ? p->GetComponentMask() : 0;
}

// For a packed list the base belongs to the row under the view, so the same parameter yields
// another address once the view moves. Callers must test for null.
unsigned char* Element::GetMemberAddress(CParameter* parameter) {
    unsigned char* base = GetObjectBase();
    return base ? base + parameter->GetOffset() : nullptr;
}

unsigned char* Element::GetPrototypeBase() {
    IRef* prototype = GetClassInfo()->GetPrototype();
    if (auto* element = dynamic_cast<Element*>(prototype)) return element->GetObjectBase();
    // dynamic_cast to void* gives the start of the complete object, which is where member offsets
    // count from.
    return static_cast<unsigned char*>(dynamic_cast<void*>(prototype));  // a value element: the object itself
}

IElement* Element::ElementOf(IRef* ref) { return CachedCast<IElement>(ref); }

IBaseList* Element::BaseListOf(IRef* ref) { return CachedCast<IBaseList>(ref); }

int32_t Element::SetValueByID(int32_t memberId, const Value& value) {
    int32_t handled = ZQR_SUCCESS;
    // True means the class rule has dealt with the member, and its code in handled is final; the
    // descriptor path is then skipped.
    if (SetClassValue(*this, memberId, value, &handled)) return handled;
    CParameter* p = FindParameter(memberId);
    if (!p)
        return Error::Instance().Report(ZQR_ERR_MEMBER_TYPE, GetRef()->GetType(), 0, static_cast<uint32_t>(memberId));
    return SetValue(p, value);
}

int32_t Element::GetValueByID(int32_t memberId, Value& value) {
    int32_t handled = ZQR_SUCCESS;
    if (GetClassValue(*this, memberId, value, &handled)) return handled;
    CParameter* p = FindParameter(memberId);
    if (!p)
        return Error::Instance().Report(ZQR_ERR_MEMBER_TYPE, GetRef()->GetType(), 0, static_cast<uint32_t>(memberId));
    return GetValue(p, value);
}

int32_t Element::SetValue(CParameter* p, const Value& value) {
    // Numbers of the member's own type into a writable member: the common
    // case, without the checks that only the others need.
    const MemberDescriptor* row = p->Row();
    const int32_t kind = value.GetType();
    // Equal kinds rule out a conversion, and plain numbers need no ownership or text handling. A
    // read-only member fails this test and gets its error from SetChecked.
    if (kind == row->valueType && !row->readOnly && (kind == Value::kFloat || kind == Value::kSint32 || kind == Value::kUint32)) {
        // The member's mask, not the value's, sets the number of components: mask 7 gives n = 3
        // and writes 12 bytes. A mask such as 5 gives 0 and falls through to SetChecked.
        const int32_t n = row->mask == 1 ? 1 : MaskComponents(row->mask);
        unsigned char* at = n != 0 ? GetMemberAddress(p) : nullptr;
        if (at) {
            for (int32_t i = 0; i < n; ++i) std::memcpy(at + 4 * i, &value.At(i).u, 4);
            return ZQR_SUCCESS;
        }
    }
    return SetChecked(p, value);
}

int32_t Element::SetChecked(CParameter* p, const Value& value) {
    const int32_t id = p->GetMemberId();
    if (p->IsReadOnly()) return Report(ZQR_ERR_MEMBER_READONLY, id);
    unsigned char* at = GetMemberAddress(p);
    if (!at) return Report(ZQR_ERR_HANDLE_COUNT, id);
    const int32_t type = p->GetValueType();
    // The class's link rule is asked before any slot is touched, so a refused handle leaves the
    // member and its present objects as they were.
    if (type == Value::kHandle)
        if (const int32_t refused = CheckClassLink(*this, p, value)) return refused;
    if (value.GetType() == type) {
        const int32_t n = MaskComponents(p->GetComponentMask());
        switch (type) {
        case Value::kHandle: {
            auto* slots = reinterpret_cast<IRef**>(at);
            // Every slot of the member is replaced, and a null component empties its slot.
            for (int32_t i = 0; i < n; ++i) AttachLink(GetRef(), &slots[i], value.Ref(i));
            return ZQR_SUCCESS;
        }
        case Value::kUint32:
        case Value::kSint32:
        case Value::kFloat:
            if (n == 0) return ZQR_ERR_SET_HANDLE_TYPE;
            for (int32_t i = 0; i < n; ++i) std::memcpy(at + 4 * i, &value.At(i).u, 4);
            return ZQR_SUCCESS;
        case Value::kBool:
            // A bool member is one byte, taken from the first component whatever the mask says.
            at[0] = value.At(0).bytes[0];
            return ZQR_SUCCESS;
        case Value::kString: {
            auto* strings = reinterpret_cast<String*>(at);
            for (int32_t i = 0; i < n; ++i) strings[i].Assign(value.Text(i));
            return ZQR_SUCCESS;
        }
        default:
            return ZQR_ERR_SET_HANDLE_TYPE;
        }
    }
    if ((value.GetType() == Value::kSint32 && type == Value::kUint32) ||
        (value.GetType() == Value::kUint32 && type == Value::kSint32)) {
        // The caller's value is const, so a copy is converted. Its kind then equals the member's,
        // and the second SetValue does not come back to this branch.
        Value converted(value);
        converted.ConvertTo(type);
        return SetValue(p, converted);
    }
    return Report(ZQR_ERR_SET_HANDLE_TYPE, id);
}

int32_t Element::GetValue(CParameter* p, Value& value) {
    const int32_t id = p->GetMemberId();
    unsigned char* at = GetMemberAddress(p);
    if (!at) return Report(ZQR_ERR_HANDLE_COUNT, id);
    const int32_t type = p->GetValueType();
    const int32_t n = MaskComponents(p->GetComponentMask());
    // A receiver without a kind gets the member's own type; any other kind is a request that the
    // cases below meet or refuse.
    const int32_t requested = value.GetType() == Value::kNone ? type : value.GetType();
    // Past this test n is 1 to 4, so the four-entry arrays below always have room.
    if (n == 0) return Report(ZQR_ERR_HANDLE_TYPE, id);

    // Handles, bools and texts are gathered here and assigned at the end, so a refused request
    // leaves the receiver unchanged.
    Value result;
    switch (type) {
    case Value::kHandle: {
        auto* slots = reinterpret_cast<IRef**>(at);
        if (requested == Value::kHandle) {
            result.SetRefs(slots, n);
            // Handing out a single packed list also rewinds it to its first element; a position
            // set earlier by At or Advance is lost.
            if (n == 1 && slots[0])
                if (auto* list = CachedCast<IFastList>(slots[0])) list->Front();
        } else if (requested == Value::kSint32) {
            int32_t counts[4];
            for (int32_t i = 0; i < n; ++i) {
                IBaseList* list = slots[i] ? BaseListOf(slots[i]) : nullptr;
                // Asked for as integers, handles give element counts: an empty slot, a list of 12
                // and a single object read as 0, 12, 1.
                counts[i] = !slots[i] ? 0 : (list ? list->GetCount() : 1);
            }
            result.SetSint32(counts, n);
        } else {
            return Report(ZQR_ERR_HANDLE_TYPE, id);
        }
        break;
    }
    case Value::kUint32:
    case Value::kSint32:
    case Value::kFloat: {
        // An integer member asked for as a handle is a link: its number is looked up as an ID
        // instead of being returned.
        if (type == Value::kSint32 && requested == Value::kHandle) return ResolveLink(p, at, value);
        if (requested != type) return Report(ZQR_ERR_HANDLE_TYPE, id);
        // Numbers go straight into the receiver: nothing can fail from here.
        uint32_t words[4];
        for (int32_t i = 0; i < n; ++i) words[i] = Word(at, i);
        if (type == Value::kUint32) {
            value.SetUint32(words, n);
        } else if (type == Value::kSint32) {
            int32_t s[4];
            std::memcpy(s, words, sizeof s);
            value.SetSint32(s, n);
        } else {
            float f[4];
            std::memcpy(f, words, sizeof f);
            value.SetFloat(f, n);
            // Stored values go out as they are unless a unit is asked for:
            // the angle test walks the element's owners.
            const int32_t unit = zqSysGetAngleUnit();
            if ((unit == 0 || unit == 1) && IsAngleMember(p)) ConvertAngle(value);
        }
        return ZQR_SUCCESS;
    }
    case Value::kBool:
        if (requested != Value::kBool) return Report(ZQR_ERR_HANDLE_TYPE, id);
        result.SetBool(at[0]);
        break;
    case Value::kString: {
        auto* strings = reinterpret_cast<String*>(at);
        if (requested == Value::kString) {
            const char* texts[4];
            for (int32_t i = 0; i < n; ++i) texts[i] = strings[i].CStr();
            result.SetTexts(texts, n);
        } else if (requested == Value::kSint32) {
            // As with handles, an integer request gives sizes instead of contents: one length per
            // text.
            int32_t lengths[4];
            for (int32_t i = 0; i < n; ++i) lengths[i] = strings[i].Length();
            result.SetSint32(lengths, n);
        } else {
            return Report(ZQR_ERR_HANDLE_TYPE, id);
        }
        break;
    }
    default:
        return Report(ZQR_ERR_HANDLE_TYPE, id);
    }
    value.Assign(result);
    return ZQR_SUCCESS;
}

bool Element::IsAngleMember(CParameter* p) {
    if (p->IsAngle()) return true;
    // The descriptor of a float key value cannot say whether it is an angle, since the same key
    // list type can hang in many members. Only the place that holds the list decides.
    if (p->GetMemberId() != kKeyMember || p->GetValueType() != Value::kFloat) return false;
    // A key list held by an animation curve is judged by the curve's place.
    IRef* held = GetRef();
    // Moving up to the curve makes the slot tested below the one that holds the curve, not the key
    // list's slot inside the curve.
    if (held->GetOwner() && held->GetOwner()->GetType() == kFCurveType) held = held->GetOwner();
    IRef* owner = held->GetOwner();
    auto* ref = dynamic_cast<Ref*>(held);
    auto* ownerElement = dynamic_cast<Element*>(owner);
    // A list that nobody owns, or whose slot is not recorded, has no place to judge by and is read
    // unconverted.
    if (!ownerElement || !ref || !ref->GetOwnerSlot()) return false;
    return ownerElement->IsAngleChannel(ref->GetOwnerSlot());
}

bool Element::IsAngleChannel(IRef** slotAddress) {
    const auto* slot = reinterpret_cast<const unsigned char*>(slotAddress);
    const int32_t type = GetRef()->GetType();
    for (const AngleChannel& channel : kAngleChannels) {
        // One owner type can have several rows in the table, so a row that does not match leads on
        // to the next.
        if (type != channel.ownerType) continue;
        CParameter* member = FindParameter(channel.memberId);
        if (!member) continue;
        const unsigned char* first = GetMemberAddress(member);
        const int32_t n = MaskComponents(member->GetComponentMask());
        // The slot must lie inside the member's array. With three handles of 8 bytes, offsets 0, 8
        // and 16 from first match, while 24 already belongs to whatever follows.
        if (first && slot >= first && slot < first + n * sizeof(IRef*)) return true;
    }
    return false;
}

void Element::ConvertAngle(Value& value) {
    const int32_t requested = zqSysGetAngleUnit();
    if (requested != 0 && requested != 1) return;
    // The stored unit is a property of the enclosing scene; an element outside any scene keeps its
    // stored numbers.
    IElement* scene = ElementOf(GetRef()->FindAncestor(kSceneType));
    if (!scene) return;
    CParameter* unitMember = scene->FindParameter(kAngleUnitMember);
    Value unit;
    unit.SetKind(Value::kSint32);
    if (!unitMember || scene->GetValue(unitMember, unit) != ZQR_SUCCESS) return;
    if (unit.Sint32(0) == requested) return;
    // Unit 0 is radians and 1 degrees, as the factors show. With a scene in degrees and 0
    // requested, 180 becomes about 3.14159; with a scene in radians and 1 requested, 1.5708
    // becomes about 90.
    value.Scale(requested == 0 ? kDegreesToRadians : kRadiansToDegrees);
}

// The stored number is an ID in a list that belongs to an enclosing element, and the link kind is
// the type ID of that ancestor. The steps are: find the ancestor, find the holder of the list,
// then search the list for the ID.
int32_t Element::ResolveLink(CParameter* p, unsigned char* storage, Value& value) {
    const int32_t id = p->GetMemberId();
    // Link kind 0 marks an ordinary integer, which cannot be read as a handle.
    if (p->GetLinkKind() == 0) return Report(ZQR_ERR_SYSTEM, id);
    const auto number = static_cast<int32_t>(Word(storage, 0));
    IRef* enclosing = GetRef()->FindAncestor(p->GetLinkKind());
    if (!enclosing) return ZQR_ERR_HANDLE_NULL;
    const bool tangent = id == kTangentMember || id == kBinormalMember;
    // Tangent and binormal lists sit one level deeper, inside the tangent space object. The
    // constant serves here as a member ID and on the next line as a type ID.
    IRef* holder = ReadHandle(ElementOf(enclosing), tangent ? kTangentSpaceType : id);
    if (holder && holder->GetType() == kTangentSpaceType) holder = ReadHandle(ElementOf(holder), id);
    else if (holder && (holder->GetType() == kVertexColorType || holder->GetType() == kTexCoordType))
        holder = ReadHandle(ElementOf(holder), kValueMember);
    IBaseList* list = holder ? BaseListOf(holder) : nullptr;
    IRef* found = list ? list->FindByID(number) : nullptr;
    if (!found) return ZQR_ERR_HANDLE_NULL;
    // FindByID on a packed list moves the view base to the row found but keeps the cursor. With
    // the cursor at 2 and the ID in row 5, the view would stand on row 7; At(0) clears the cursor
    // so that it stands on 5. The handle returned is the list itself, so it means this element
    // only until the view moves again.
    if (auto* packed = CachedCast<IFastList>(list)) packed->At(0);
    value.Assign(Value(found));
    return ZQR_SUCCESS;
}

int32_t Element::IsDefaultValue(int32_t memberId) {
    CParameter* p = FindParameter(memberId);
    // Members of this type never count as default, whatever they hold.
    if (!p || GetRef()->GetType() == kUserMemberType) return 0;
    unsigned char* at = GetMemberAddress(p);
    // A packed list answers with its own current row, so its numbers, handles and texts are
    // compared with themselves and test as default.
    unsigned char* prototype = GetPrototypeBase();
    if (!at || !prototype) return 0;
    const unsigned char* other = prototype + p->GetOffset();
    const int32_t n = MaskComponents(p->GetComponentMask());
    switch (p->GetValueType()) {
    case Value::kHandle:
        // Pointers are compared, not the objects behind them: a linked object with the same
        // contents as the prototype's is not default.
        return std::memcmp(at, other, size_t(n) * sizeof(IRef*)) == 0;
    case Value::kUint32:
    case Value::kSint32:
    case Value::kFloat:
        // The comparison is bit by bit, so -0.0f differs from a default of 0.0f.
        return std::memcmp(at, other, size_t(n) * 4) == 0;
    case Value::kString: {
        auto* a = reinterpret_cast<const String*>(at);
        auto* b = reinterpret_cast<const String*>(other);
        for (int32_t i = 0; i < n; ++i)
            if (std::strcmp(a[i].CStr(), b[i].CStr()) != 0) return 0;
        return 1;
    }
    default:  // bool members never count as default
        return 0;
    }
}

int32_t Element::GetNamePart(Value& receiver, bool attribute) {
    // One buffer per component and operation, sized by the name.
    static std::string parts[2][4];
    Value name;
    name.SetKind(Value::kString);
    const int32_t code = GetValueByID(kNameMember, name);
    if (code != ZQR_SUCCESS) return code;
    for (int32_t i = 0; i < 4; ++i) {
        if (!((name.GetMask() >> i) & 1)) continue;
        const std::string text = name.Text(i) ? name.Text(i) : "";
        // Only the first "__" splits: "wall__diffuse__2" gives the base name "wall" and the
        // attribute name "diffuse__2".
        const size_t split = text.find("__");
        // The buffers are shared by all elements, but the two operations have separate rows, so
        // asking for an attribute name leaves earlier base name texts intact.
        std::string& part = parts[attribute][i];
        if (split == std::string::npos) part = text;
        else part = attribute ? text.substr(split + 2) : text.substr(0, split);
        receiver.Merge(Value(part.c_str(), 1 << i));
    }
    return ZQR_SUCCESS;
}

int32_t Element::GetBaseName(Value& receiver) { return GetNamePart(receiver, false); }

int32_t Element::GetAttributeName(Value& receiver) { return GetNamePart(receiver, true); }

int32_t Element::CheckLink(IRef* element, int32_t memberId) {
    // A null link is always accepted, as it only empties the slot.
    return element ? CheckLinkTarget(element, memberId) : ZQR_SUCCESS;
}

int32_t Element::CheckLinkTarget(IRef* element, int32_t memberId) {
    IRef* judged = element;
    if (element->GetType() == kFCurveType) {
        // A curve is judged by the key list it holds, and one without keys is accepted for every
        // member.
        judged = ReadHandle(ElementOf(element), kKeyMember);
        if (!judged) return ZQR_SUCCESS;
    }
    if (IsAllowedLinkType(judged->GetType(), memberId)) return ZQR_SUCCESS;
    // The words are used differently here: the member ID goes where Report takes a type ID, and
    // the last word carries the linked object's type. For a curve that is the curve's own type,
    // not its key list's.
    return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, memberId, GetListIndex(),
                                    static_cast<uint32_t>(element->GetType()));
}

// By default no type is allowed; a class overrides this to name the types its members take.
bool Element::IsAllowedLinkType(int32_t, int32_t) { return false; }

bool Element::CheckHandleComponent(const Value& value, int32_t component, const int32_t* types, int32_t count) {
    if (value.GetType() != Value::kHandle || component < 0 || component > 3) return false;
    IRef* ref = value.Ref(component);
    // The component's own type must be listed: unlike CheckHandleValue, this test does not look
    // through a curve to its key list.
    return !ref || HasType(ref, types, count);
}

bool Element::CheckHandleValue(const Value& value, const int32_t* types, int32_t count) {
    if (value.GetType() != Value::kHandle) return false;
    for (int32_t i = 0; i < 4; ++i) {
        // Components outside the mask are treated like null ones and pass, so a handle value
        // without any objects is accepted.
        IRef* ref = ((value.GetMask() >> i) & 1) ? value.Ref(i) : nullptr;
        if (ref && !PassesAs(ref, types, count)) return false;
    }
    return true;
}

}  // namespace ZQR_CORE
