// Member access of the C interface: single values, up to four components,
// any member into a buffer, strings and the typed shortcuts.
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "capi_support.h"
#include "element.h"
#include "error.h"
#include "node.h"
#include "plain_reads.h"
#include "registry.h"
#include "std_list.h"
#include "value.h"
#include "zqr2.h"

using namespace ZQR_CORE;
using ZQR2::Value;

namespace {

// Reads the member into a value of the requested type; the element's code.
// access is set when the element was reached.
int32_t GetInto(ZQR_HANDLE* h, int32_t index, uint32_t member, Value& value, bool* reached = nullptr) {
    IElement* element = nullptr;
    const int32_t code = ReachElement(h, index, member, &element);
    if (reached) *reached = code == ZQR_SUCCESS;
    if (code != ZQR_SUCCESS) return code;
    return element->GetValueByID(static_cast<int32_t>(member), value);
}

// Linked-list elements and nodes named at index 0 take nearly every set:
// the element is the handle's object itself, so the casts and the list step
// of ReachElement can go. Null for every other object or index.
StdListElm* PlainListElement(const ZQR_HANDLE* h, int32_t index) {
    IRef* object = HandleObject(h);
    if (!object || index != 0) return nullptr;
    const std::type_info* type = &typeid(*object);
    return type == &typeid(StdListElm) || type == &typeid(NodeElm) ? static_cast<StdListElm*>(object) : nullptr;
}

// The member's parameter (an alias served) for a plain element's class.
[[gnu::always_inline]] inline CParameter* PlainMember(StdListElm* element, uint32_t member) {
    return ClassParameter(element, element->StdListElm::GetClassInfo(), member);
}

// Numbers of the member's own type into a plain element's writable member,
// stored as the element's set stores them (an ID change drops the list's
// ID index); false where the set's checks are needed.
bool StoreNumbers(StdListElm* element, CParameter* p, int32_t kind, const void* words, int32_t n) {
    const MemberDescriptor* row = p->Row();
    unsigned char* base = element->StdListElm::GetObjectBase();
    if (row->valueType != kind || row->readOnly || !base) return false;
    unsigned char* at = base + row->offset;
    switch (n) {  // sizes known to the compiler: moves, not calls
    case 1: std::memcpy(at, words, 4); break;
    case 2: std::memcpy(at, words, 8); break;
    case 3: std::memcpy(at, words, 12); break;
    default: std::memcpy(at, words, 16); break;
    }
    if (row->memberId == static_cast<int32_t>(ZQM_ID))
        if (StdListVector* vector = element->GetVector()) vector->InvalidateIndex();
    return true;
}

// Whether Element::SetValue refuses a value of the kind for the member's
// type (code ZQR_ERR_SET_HANDLE_TYPE): a writable member that is no handle,
// of another type, that no signed-unsigned conversion serves.
bool RefusedByType(const MemberDescriptor& row, int32_t kind) {
    if (row.readOnly || row.valueType == Value::kHandle || row.valueType == kind) return false;
    return !((kind == Value::kSint32 && row.valueType == Value::kUint32) ||
             (kind == Value::kUint32 && row.valueType == Value::kSint32));
}

// A value that is no handle into a plain head element, as SetValueByID sets
// it past class rules and tree links (which only handles meet): a single
// number of the member's own type is stored, a refusal is reported as the
// element reports it, anything else takes the element's set with the value
// made.
template <class MakeValue>
int32_t SetPlain(StdListElm* plain, uint32_t member, int32_t kind, const void* number, MakeValue make) {
    CParameter* p = PlainMember(plain, member);
    if (!p) return Error::Instance().Report(ZQR_ERR_MEMBER_TYPE, plain->StdListElm::GetType(), 0, member);
    if (number && p->Row()->mask == 1 && StoreNumbers(plain, p, kind, number, 1)) return ZQR_SUCCESS;
    // Refusals are frequent (numbers offered to flags).
    if (RefusedByType(*p->Row(), kind) && plain->StdListElm::GetObjectBase())
        return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, plain->StdListElm::GetType(),
                                        plain->StdListElm::GetListIndex(), static_cast<uint32_t>(p->GetMemberId()));
    return plain->StdListElm::SetValue(p, make());
}

int32_t SetFrom(ZQR_HANDLE* h, int32_t index, uint32_t member, const Value& value) {
    if (StdListElm* plain = PlainListElement(h, index)) {
        const int32_t kind = value.GetType();
        if (kind == Value::kHandle) return plain->SetValueByID(static_cast<int32_t>(member), value);
        const bool number = kind == Value::kSint32 || kind == Value::kUint32 || kind == Value::kFloat;
        return SetPlain(plain, member, kind, number ? &value.At(0).u : nullptr,
                        [&]() -> const Value& { return value; });
    }
    if (Element* element = PlainElementAt(h, index))
        if (CParameter* p = PlainParameter(element, member)) return element->SetValue(p, value);
    IElement* element = nullptr;
    const int32_t code = ReachElement(h, index, member, &element);
    if (code != ZQR_SUCCESS) return code;
    return element->SetValueByID(static_cast<int32_t>(member), value);
}

// The up-to-four getters: element failures and values of another type are
// reported again in the handle's name; out is written only on success.
int32_t GetMany(ZQR_HANDLE* h, int32_t index, uint32_t member, Value& value, bool (*typeOk)(int32_t)) {
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (!reached) return code;
    if (code != ZQR_SUCCESS) return ReportForHandle(code, h, index, member);
    if (!typeOk(value.GetType())) return ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
    return ZQR_SUCCESS;
}

// The setters of as many components as the member has.
template <class Fill>
int32_t SetMany(ZQR_HANDLE* h, int32_t index, uint32_t member, Fill fill) {
    StdListElm* plain = PlainListElement(h, index);
    IElement* element = plain;
    if (!plain)
        if (const int32_t code = ReachElement(h, index, member, &element)) return code;
    CParameter* p = plain ? PlainMember(plain, member) : element->FindParameter(static_cast<int32_t>(member));
    if (!p) return ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
    const int32_t n = MaskComponents(p->GetComponentMask());
    if (n == 0) return ZQR_ERR_HANDLE_TYPE;
    Value value;
    fill(value, n);
    return plain ? plain->StdListElm::SetValue(p, value) : element->SetValue(p, value);
}

int32_t GetText(ZQR_HANDLE* h, int32_t index, uint32_t member, const char** text) {
    Value value;
    value.SetKind(Value::kString);
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (code != ZQR_SUCCESS) return code;
    if (value.GetType() != Value::kString) return ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
    *text = value.Text(0) ? value.Text(0) : "";
    return ZQR_SUCCESS;
}

// The typed shortcuts reach the element once: its member must have the kind,
// else 5 without a further report (a bad handle, index or member is reported
// as zqGetMemberValueType reports it).
int32_t ReachForKind(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t kind, IElement** element,
                     CParameter** parameter) {
    if (!zqIsValidHandle(h)) return ZQR_ERR_HANDLE_TYPE;
    if (ReachElement(h, index, member, element) != ZQR_SUCCESS) return ZQR_ERR_HANDLE_TYPE;
    *parameter = (*element)->FindParameter(static_cast<int32_t>(member));
    if (!*parameter) {
        ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
        return ZQR_ERR_HANDLE_TYPE;
    }
    if (ValueKind((*parameter)->GetValueType(), (*parameter)->GetComponentMask()) != kind) return ZQR_ERR_HANDLE_TYPE;
    return ZQR_SUCCESS;
}

// Floats of a member already found, as zqGetFloatX reads them.
int32_t GetFloats(ZQR_HANDLE* h, int32_t index, uint32_t member, IElement* element, CParameter* p, float* out) {
    Value value(0.0f);
    const int32_t code = element->GetValue(p, value);
    if (code != ZQR_SUCCESS) return ReportForHandle(code, h, index, member);
    if (value.GetType() != Value::kFloat) return ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
    for (int32_t i = 0; i < 4; ++i)
        if ((value.GetMask() >> i) & 1) out[i] = value.Float(i);
    return ZQR_SUCCESS;
}

// A run of single sets of 4-byte numbers, element i's components from
// in + i * step bytes. The first element takes the single call, whose checks
// and reports stand for the run: the elements of a packed list share their
// class, so the rest are copied straight into the list's rows when the
// member holds exactly the values given. Anything else takes the single
// call per element. The view is left where the single calls leave it.
template <class Single>
int32_t SetNumberRun(ZQR_HANDLE* h, int32_t index, int32_t count, uint32_t member, int32_t type, int32_t components,
                     const unsigned char* in, size_t step, Single single) {
    if (count <= 0) return ZQR_SUCCESS;
    if (const int32_t code = single(0)) return code;
    IFastList* packed = Sys()->FastListOf(HandleObject(h));
    CParameter* p = packed ? packed->AsElement()->FindParameter(static_cast<int32_t>(member)) : nullptr;
    const int32_t n = p ? MaskComponents(p->GetComponentMask()) : 0;
    const bool direct = n > 0 && (components == 0 || n == components) && p->GetValueType() == type && !p->IsReadOnly();
    const size_t offset = p ? static_cast<size_t>(p->GetOffset()) : 0;
    // Rows lie at equal distances: with the last one in the list, so is
    // every one between.
    uint32_t stride = 0, lastStride = 0;
    unsigned char* second = direct && count > 1 ? packed->RowAt(index + 1, &stride) : nullptr;
    if (second && packed->RowAt(index + count - 1, &lastStride)) {
        // The size a constant of each loop, so the copies are moves, not
        // calls; the bounds are held by value, which no store can change.
        auto copy = [to = second + offset, from = in + step, rowStride = size_t(stride), step,
                     rows = size_t(count) - 1](auto size) {
            for (size_t i = 0; i < rows; ++i)
                std::memcpy(to + i * rowStride, from + i * step, decltype(size)::value);
        };
        switch (n) {
        case 1: copy(std::integral_constant<size_t, 4>()); break;
        case 2: copy(std::integral_constant<size_t, 8>()); break;
        case 3: copy(std::integral_constant<size_t, 12>()); break;
        default: copy(std::integral_constant<size_t, 16>()); break;
        }
        packed->At(index + count - 1);
        return ZQR_SUCCESS;
    }
    for (int32_t i = 1; i < count; ++i) {
        unsigned char* row = direct ? packed->RowAt(index + i, &lastStride) : nullptr;
        if (!row) {
            if (const int32_t code = single(i)) return code;
            continue;
        }
        std::memcpy(row + offset, in + size_t(i) * step, 4 * size_t(n));
    }
    if (direct) packed->At(index + count - 1);
    return ZQR_SUCCESS;
}

bool IsInteger(int32_t type) { return type == Value::kSint32 || type == Value::kUint32; }
bool IsFloat(int32_t type) { return type == Value::kFloat; }
bool IsHandle(int32_t type) { return type == Value::kHandle; }

bool Present(const Value& value, int32_t i) { return (value.GetMask() >> i) & 1; }

}  // namespace

extern "C" {

int zqGetValueUint32(ZQR_HANDLE* h, int32_t index, uint32_t member, uint32_t* out) {
    Value value(uint32_t(0));
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (reached) *out = value.Uint32(0);
    return code;
}

int zqSetValueUint32(ZQR_HANDLE* h, int32_t index, uint32_t member, uint32_t v) {
    if (StdListElm* plain = PlainListElement(h, index))
        return SetPlain(plain, member, Value::kUint32, &v, [&] { return Value(v); });
    return SetFrom(h, index, member, Value(v));
}

int zqGetValueSint32(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    int32_t n = 0;
    if (const unsigned char* at = PlainMemberBytes(h, index, member, Value::kSint32, &n)) {
        std::memcpy(out, at, 4);
        return ZQR_SUCCESS;
    }
    Value value(int32_t(0));
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (reached) *out = value.Sint32(0);
    return code;
}

int zqSetValueSint32(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t v) {
    if (StdListElm* plain = PlainListElement(h, index))
        return SetPlain(plain, member, Value::kSint32, &v, [&] { return Value(v); });
    return SetFrom(h, index, member, Value(v));
}

int zqGetValueFloat(ZQR_HANDLE* h, int32_t index, uint32_t member, float* out) {
    int32_t n = 0;
    if (const unsigned char* at = PlainMemberBytes(h, index, member, Value::kFloat, &n)) {
        std::memcpy(out, at, 4);
        return ZQR_SUCCESS;
    }
    Value value(0.0f);
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (reached) *out = value.Float(0);
    return code;
}

int zqSetValueFloat(ZQR_HANDLE* h, int32_t index, uint32_t member, float v) {
    if (StdListElm* plain = PlainListElement(h, index))
        return SetPlain(plain, member, Value::kFloat, &v, [&] { return Value(v); });
    return SetFrom(h, index, member, Value(v));
}

int zqGetValueBool(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    Value value(false);
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (reached) *out = value.At(0).bytes[0];
    return code;
}

int zqSetValueBool(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t flag) {
    return SetFrom(h, index, member, Value(flag != 0));
}

int zqGetHandle(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    if (PlainLink(h, index, member, out)) return ZQR_SUCCESS;
    Value value(static_cast<IRef*>(nullptr));
    bool reached = false;
    const int32_t code = GetInto(h, index, member, value, &reached);
    if (reached) out->object = value.Ref(0);
    return code;
}

int zqSetHandle(ZQR_HANDLE* h, int32_t index, uint32_t member, const ZQR_HANDLE* v) {
    return SetFrom(h, index, member, Value(HandleObject(v)));
}

int zqGetSint32X(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    Value value(int32_t(0));
    const int32_t code = GetMany(h, index, member, value, IsInteger);
    if (code != ZQR_SUCCESS) return code;
    for (int32_t i = 0; i < 4; ++i)
        if (Present(value, i)) out[i] = value.Sint32(i);
    return ZQR_SUCCESS;
}

int zqGetFloatX(ZQR_HANDLE* h, int32_t index, uint32_t member, float* out) {
    int32_t n = 0;
    if (const unsigned char* at = PlainMemberBytes(h, index, member, Value::kFloat, &n)) {
        std::memcpy(out, at, 4 * size_t(n));
        return ZQR_SUCCESS;
    }
    Value value(0.0f);
    const int32_t code = GetMany(h, index, member, value, IsFloat);
    if (code != ZQR_SUCCESS) return code;
    for (int32_t i = 0; i < 4; ++i)
        if (Present(value, i)) out[i] = value.Float(i);
    return ZQR_SUCCESS;
}

int zqGetHandleX(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    Value value;
    const int32_t code = GetMany(h, index, member, value, IsHandle);
    if (code != ZQR_SUCCESS) return code;
    for (int32_t i = 0; i < 4; ++i)
        if (Present(value, i)) out[i].object = value.Ref(i);
    return ZQR_SUCCESS;
}

int zqSetFloatX(ZQR_HANDLE* h, int32_t index, uint32_t member, const float* in) {
    if (StdListElm* plain = PlainListElement(h, index)) {
        CParameter* p = PlainMember(plain, member);
        const int32_t n = p ? MaskComponents(p->GetComponentMask()) : 0;
        if (n > 0 && StoreNumbers(plain, p, Value::kFloat, in, n)) return ZQR_SUCCESS;
    }
    return SetMany(h, index, member, [&](Value& value, int32_t n) { value.SetFloat(in, n); });
}

int zqSetHandleX(ZQR_HANDLE* h, int32_t index, uint32_t member, const ZQR_HANDLE* in) {
    return SetMany(h, index, member, [&](Value& value, int32_t n) {
        IRef* refs[4];
        for (int32_t i = 0; i < n; ++i) refs[i] = HandleObject(&in[i]);
        value.SetRefs(refs, n);
    });
}

int zqGetValue(ZQR_HANDLE* h, int32_t index, uint32_t member, void* buffer) {
    Value value;
    const int32_t code = GetInto(h, index, member, value);
    auto* words = static_cast<uint32_t*>(buffer);
    switch (value.GetType()) {
    case Value::kHandle:
        for (int32_t i = 0; i < 4; ++i)
            if (Present(value, i)) static_cast<ZQR_HANDLE*>(buffer)[i].object = value.Ref(i);
        break;
    case Value::kUint32:
    case Value::kSint32:
    case Value::kFloat:
        for (int32_t i = 0; i < 4; ++i)
            if (Present(value, i)) words[i] = value.Uint32(i);
        break;
    case Value::kString:
        for (int32_t i = 0; i < 4; ++i)
            if (Present(value, i)) static_cast<const char**>(buffer)[i] = value.Text(i);
        break;
    case Value::kBool:
        for (int32_t i = 0; i < 4; ++i)
            if (Present(value, i)) words[i] = value.At(0).bytes[i];
        break;
    default:
        return ZQR_ERR_HANDLE_TYPE;
    }
    return code;
}

int zqGetString(ZQR_HANDLE* h, int32_t index, uint32_t member, void* out) {
    const char* text = nullptr;
    const int32_t code = GetText(h, index, member, &text);
    if (code == ZQR_SUCCESS) std::strcpy(static_cast<char*>(out), text);
    return code;
}

int zqGetString2(ZQR_HANDLE* h, int32_t index, uint32_t member, char* buffer, int32_t size) {
    // No room for even the terminator: refused before anything is written.
    if (!buffer || size < 1) return ReportForHandle(ZQR_ERR_BUFFER_NULL, h, index, member);
    const char* text = nullptr;
    const int32_t code = GetText(h, index, member, &text);
    if (code != ZQR_SUCCESS) return code;
    const size_t n = std::strlen(text);
    const size_t copied = n < size_t(size) ? n : size_t(size) - 1;
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
    return ZQR_SUCCESS;
}

int zqSetString(ZQR_HANDLE* h, int32_t index, uint32_t member, const char* text) {
    return SetFrom(h, index, member, Value(text));
}

int zqGetNbString(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    const char* text = nullptr;
    const int32_t code = GetText(h, index, member, &text);
    if (code == ZQR_SUCCESS) *out = static_cast<int32_t>(std::strlen(text));
    return code;
}

uint32_t zqGetUint32(ZQR_HANDLE* h, int32_t index, uint32_t member) {
    if (zqGetMemberValueType(h, index, member) != 9) return 0;
    uint32_t v = 0;
    return zqGetValueUint32(h, index, member, &v) == ZQR_SUCCESS ? v : 0;
}

int zqSetValueFloatX2(ZQR_HANDLE* h, int32_t index, uint32_t member, float x, float y) {
    IElement* element = nullptr;
    CParameter* p = nullptr;
    if (const int32_t refused = ReachForKind(h, index, member, 18, &element, &p)) return refused;
    return element->SetValue(p, Value(x, y));
}

int zqGetValueFloatX3(ZQR_HANDLE* h, int32_t index, uint32_t member, float* x, float* y, float* z) {
    int32_t n = 0;
    if (const unsigned char* at = PlainMemberBytes(h, index, member, Value::kFloat, &n); at && n == 3) {
        float v[3];
        std::memcpy(v, at, sizeof v);
        if (x) *x = v[0];
        if (y) *y = v[1];
        if (z) *z = v[2];
        return ZQR_SUCCESS;
    }
    IElement* element = nullptr;
    CParameter* p = nullptr;
    if (const int32_t refused = ReachForKind(h, index, member, 19, &element, &p)) return refused;
    float v[4] = {};
    const int code = GetFloats(h, index, member, element, p, v);
    if (code != ZQR_SUCCESS) return code;
    if (x) *x = v[0];
    if (y) *y = v[1];
    if (z) *z = v[2];
    return ZQR_SUCCESS;
}

int zqGetValueFloatX4(ZQR_HANDLE* h, int32_t index, uint32_t member, float* x, float* y, float* z, float* w) {
    IElement* element = nullptr;
    CParameter* p = nullptr;
    if (const int32_t refused = ReachForKind(h, index, member, 20, &element, &p)) return refused;
    float v[4] = {};
    const int code = GetFloats(h, index, member, element, p, v);
    if (code != ZQR_SUCCESS) return code;
    if (x) *x = v[0];
    if (y) *y = v[1];
    if (z) *z = v[2];
    if (w) *w = v[3];
    return ZQR_SUCCESS;
}

int zqGetValueDataHandleX3(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    if (zqGetMemberValueType(h, index, member) != 3) return ZQR_ERR_HANDLE_TYPE;
    return zqGetHandleX(h, index, member, out);
}

int zqGetValueDataHandleX4(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    if (zqGetMemberValueType(h, index, member) != 4) return ZQR_ERR_HANDLE_TYPE;
    return zqGetHandleX(h, index, member, out);
}

int zqSetValueSint32Run(ZQR_HANDLE* h, int32_t index, int32_t count, uint32_t member, const int32_t* in) {
    return SetNumberRun(h, index, count, member, Value::kSint32, 1, reinterpret_cast<const unsigned char*>(in),
                        sizeof(int32_t), [&](int32_t i) { return zqSetValueSint32(h, index + i, member, in[i]); });
}

int zqSetFloatXRun(ZQR_HANDLE* h, int32_t index, int32_t count, uint32_t member, const float* in, int32_t stride) {
    auto single = [&](int32_t i) { return zqSetFloatX(h, index + i, member, in + static_cast<ptrdiff_t>(i) * stride); };
    if (stride < 0) {  // values read backwards: one call each
        for (int32_t i = 0; i < count; ++i)
            if (const int code = single(i)) return code;
        return ZQR_SUCCESS;
    }
    return SetNumberRun(h, index, count, member, Value::kFloat, 0, reinterpret_cast<const unsigned char*>(in),
                        sizeof(float) * static_cast<size_t>(stride), single);
}

// Second names of the same calls.
int zqSetValueFloatArray(ZQR_HANDLE* h, int32_t i, uint32_t m, const float* v) { return zqSetFloatX(h, i, m, v); }
int zqGetValueDataHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) { return zqGetHandle(h, i, m, v); }
int zqSetValueDataHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) { return zqSetHandle(h, i, m, v); }
int zqGetValueString(ZQR_HANDLE* h, int32_t i, uint32_t m, void* v) { return zqGetString(h, i, m, v); }
int zqGetValueString2(ZQR_HANDLE* h, int32_t i, uint32_t m, char* b, int32_t s) { return zqGetString2(h, i, m, b, s); }

}  // extern "C"
