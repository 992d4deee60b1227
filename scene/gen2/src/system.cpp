#include "system.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "cast_cache.h"
#include "class_rules.h"
#include "class_schema.h"
#include "error.h"
#include "fast_list.h"
#include "row_list.h"
#include "single_item.h"
#include "std_list.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

constexpr StorageKind S = StorageKind::kSingle;
constexpr StorageKind L = StorageKind::kLinked;
constexpr StorageKind P = StorageKind::kPacked;

ClassInfo* InfoOfType(int32_t typeId) {
    // Lists of a few types are made in turns (corners and their layers): the
    // latest answers are kept, newest first.
    static ClassInfo* recent[4] = {};
    for (ClassInfo* info : recent)
        if (info && info->GetTypeId() == typeId) return info;
    int32_t count = 0;
    ClassInfo* const* classes = RegisteredClasses(&count);
    for (int32_t i = 0; i < count; ++i)
        if (classes[i]->GetTypeId() == typeId) {
            for (int32_t k = 3; k > 0; --k) recent[k] = recent[k - 1];
            return recent[0] = classes[i];
        }
    return nullptr;
}

// The value classes kept as C++ objects in their packed lists: make is
// handed a null pointer of the type's list class.
template <class Make>
IRef* WithValueList(int32_t typeId, Make make) {
    switch (typeId) {
    case 0x200000: return make(static_cast<Vector2List*>(nullptr));
    case 0x201000: return make(static_cast<Vector3List*>(nullptr));
    case 0x202000: return make(static_cast<Vector4List*>(nullptr));
    case 0x100000: return make(static_cast<FloatKeyList*>(nullptr));
    case 0x101000: return make(static_cast<QuatKeyList*>(nullptr));
    case 0x101200: return make(static_cast<Sint32KeyList*>(nullptr));
    case 0x101300: return make(static_cast<TypicalSint32KeyList*>(nullptr));
    case 0x101400: return make(static_cast<Uint32KeyList*>(nullptr));
    case 0x101500: return make(static_cast<TypicalUint32KeyList*>(nullptr));
    case 0x101600: return make(static_cast<BoolKeyList*>(nullptr));
    case 0x101700: return make(static_cast<TypicalBoolKeyList*>(nullptr));
    case 0x101800: return make(static_cast<StringKeyList*>(nullptr));
    case 0x103000: return make(static_cast<ItemIDKeyList*>(nullptr));
    case 0x104000: return make(static_cast<TypicalFloatKeyList*>(nullptr));
    default: return nullptr;
    }
}

IRef* CreateValueList(int32_t typeId, int32_t count) {
    return WithValueList(typeId, [count](auto* type) -> IRef* {
        return new std::remove_pointer_t<decltype(type)>(count);
    });
}

bool IsValueList(int32_t typeId) {
    switch (typeId) {
    case 0x200000: case 0x201000: case 0x202000: case 0x100000: case 0x101000: case 0x101200: case 0x101300:
    case 0x101400: case 0x101500: case 0x101600: case 0x101700: case 0x101800: case 0x103000: case 0x104000:
        return true;
    default:
        return false;
    }
}

bool SameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// The type whose lists a type's are: tangents and binormals are vector
// lists of three, colours of four.
int32_t ListTypeOf(int32_t typeId) {
    if (typeId == 0x4001 || typeId == 0x4002) return 0x201000;
    if (typeId == 0x15010) return 0x202000;
    return typeId;
}

}  // namespace

StorageKind KindOfType(int32_t typeId) {
    switch (typeId) {
#define ZQR_KIND(id, kind) \
    case id:               \
        return kind;
    ZQR_KIND(0x1000, S) ZQR_KIND(0x4000, S) ZQR_KIND(0x4010, S) ZQR_KIND(0x4020, S) ZQR_KIND(0x4030, S)
    ZQR_KIND(0x4040, S) ZQR_KIND(0x11000, S) ZQR_KIND(0x12000, S) ZQR_KIND(0x13000, S) ZQR_KIND(0x15000, S)
    ZQR_KIND(0x18000, S) ZQR_KIND(0x21000, S) ZQR_KIND(0x23000, S) ZQR_KIND(0x24000, S) ZQR_KIND(0x25000, S)
    ZQR_KIND(0x26000, S) ZQR_KIND(0x29000, S) ZQR_KIND(0x29100, S) ZQR_KIND(0x31000, S) ZQR_KIND(0x31100, S)
    ZQR_KIND(0x32000, S) ZQR_KIND(0x32100, S) ZQR_KIND(0x35000, S) ZQR_KIND(0x60000, S) ZQR_KIND(0x61000, S)
    ZQR_KIND(0x2000, L) ZQR_KIND(0x3000, L) ZQR_KIND(0x4003, L) ZQR_KIND(0x8000, L) ZQR_KIND(0x9000, L)
    ZQR_KIND(0x9013, L) ZQR_KIND(0x9015, L) ZQR_KIND(0x10000, L) ZQR_KIND(0x16000, L) ZQR_KIND(0x19000, L)
    ZQR_KIND(0x20000, L) ZQR_KIND(0x22000, L) ZQR_KIND(0x27000, L) ZQR_KIND(0x28000, L) ZQR_KIND(0x28010, L)
    ZQR_KIND(0x30000, L) ZQR_KIND(0x30100, L) ZQR_KIND(0x33000, L) ZQR_KIND(0x34000, L) ZQR_KIND(0x35010, L)
    ZQR_KIND(0x35020, L) ZQR_KIND(0x107000, L) ZQR_KIND(0x500000, L) ZQR_KIND(0x500001, L)
    ZQR_KIND(0x5000, P) ZQR_KIND(0x5001, P) ZQR_KIND(0x7000, P) ZQR_KIND(0x16100, P) ZQR_KIND(0x35011, P)
    ZQR_KIND(0x35021, P) ZQR_KIND(0x35022, P) ZQR_KIND(0x100000, P) ZQR_KIND(0x101000, P) ZQR_KIND(0x101200, P)
    ZQR_KIND(0x101300, P) ZQR_KIND(0x101400, P) ZQR_KIND(0x101500, P) ZQR_KIND(0x101600, P) ZQR_KIND(0x101700, P)
    ZQR_KIND(0x101800, P) ZQR_KIND(0x102000, P) ZQR_KIND(0x103000, P) ZQR_KIND(0x104000, P) ZQR_KIND(0x105000, P)
    ZQR_KIND(0x106000, P) ZQR_KIND(0x200000, P) ZQR_KIND(0x201000, P) ZQR_KIND(0x202000, P)
#undef ZQR_KIND
    default:
        return StorageKind::kUnknown;
    }
}

IRef* System::Create(int32_t typeId, int32_t count) {
    typeId = ListTypeOf(typeId);
    switch (KindOfType(typeId)) {
    case StorageKind::kSingle: {
        ClassInfo* info = InfoOfType(typeId);
        SingleItem* item = info ? SingleItem::Create(info) : nullptr;
        return item ? item->GetRef() : nullptr;
    }
    case StorageKind::kLinked: {
        ClassInfo* info = InfoOfType(typeId);
        if (!info || count <= 0) return nullptr;
        auto* list = new StdListVector(info, count);
        if (!list) return nullptr;
        if (list->GetCount() != count) {  // memory ran out part way
            delete list;
            return nullptr;
        }
        return list->At(0);
    }
    case StorageKind::kPacked: {
        const int32_t n = count < 0 ? 0 : count;
        if (IsValueList(typeId)) {
            IRef* list = CreateValueList(typeId, n);
            if (list && BaseListOf(list)->GetCount() != n) {
                delete list;
                return nullptr;
            }
            return list;
        }
        ClassInfo* info = InfoOfType(typeId);
        auto* list = info ? new RowListVector(info, n) : nullptr;
        if (list && list->GetCount() != n) {
            delete list;
            return nullptr;
        }
        return list ? list->GetRef() : nullptr;
    }
    default:
        return nullptr;
    }
}

IRef* System::CreateWithRuns(int32_t typeId, int32_t count, const MemberRun* runs, int32_t runCount) {
    typeId = ListTypeOf(typeId);
    constexpr int32_t kMostRuns = 4;
    if (count <= 0 || runCount < 0 || runCount > kMostRuns || !IsValueList(typeId)) return nullptr;
    ClassInfo* info = InfoOfType(typeId);
    if (!info) return nullptr;
    NumberRun placed[kMostRuns];
    for (int32_t r = 0; r < runCount; ++r) {
        const MemberRun& run = runs[r];
        // The member as the element finds it, aliases included.
        CParameter* p = info->FindParameter(static_cast<int32_t>(run.member));
        if (!p)
            if (const int32_t served = MemberAlias(typeId, static_cast<int32_t>(run.member)))
                p = info->FindParameter(served);
        const int32_t n = p ? MaskComponents(p->GetComponentMask()) : 0;
        if (n == 0 || (run.components != 0 && run.components != n) || p->GetValueType() != run.valueType ||
            p->IsReadOnly() || !run.from)
            return nullptr;
        placed[r] = {run.from, run.step, static_cast<size_t>(p->GetOffset()), n};
    }
    IRef* list = WithValueList(typeId, [&](auto* type) -> IRef* {
        using List = std::remove_pointer_t<decltype(type)>;
        if constexpr (requires { List(count, placed, runCount); })
            return new List(count, placed, runCount);
        else
            return nullptr;
    });
    if (list && BaseListOf(list)->GetCount() != count) {
        delete list;
        return nullptr;
    }
    return list;
}

void System::Release(IRef* object) { ReleaseObject(object); }

IElement* System::ElementOf(IRef* object) {
    if (!object) return nullptr;
    if (KindOfType(object->GetType()) == StorageKind::kUnknown) {
        Error::Instance().Report(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
        return nullptr;
    }
    return CachedCast<IElement>(object);
}

IBaseList* System::BaseListOf(IRef* object) {
    if (!object) return nullptr;
    const StorageKind kind = KindOfType(object->GetType());
    if (kind != StorageKind::kLinked && kind != StorageKind::kPacked) return nullptr;
    return CachedCast<IBaseList>(object);
}

IFastList* System::FastListOf(IRef* object) {
    if (!object || KindOfType(object->GetType()) != StorageKind::kPacked) return nullptr;
    return CachedCast<IFastList>(object);
}

IStdList* System::StdListOf(IRef* object) {
    if (!object || KindOfType(object->GetType()) != StorageKind::kLinked) return nullptr;
    return CachedCast<IStdList>(object);
}

int32_t System::IsFastListType(IRef* object) {
    return object && KindOfType(object->GetType()) == StorageKind::kPacked ? 1 : 0;
}

IRef* System::ElementAt(IRef* object, int32_t index) {
    IBaseList* list = BaseListOf(object);
    return list ? list->At(index) : object;
}

IElement* System::ElementAtIndex(IRef* object, int32_t index) {
    if (!object) return nullptr;
    StorageKind kind = KindOfType(object->GetType());
    IRef* at = object;
    if (kind == StorageKind::kLinked || kind == StorageKind::kPacked) {
        if (IBaseList* list = CachedCast<IBaseList>(object)) {
            at = list->At(index);
            if (!at) return nullptr;
            // A packed list answers with itself.
            if (at != object) kind = KindOfType(at->GetType());
        }
    }
    if (kind == StorageKind::kUnknown) {
        Error::Instance().Report(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
        return nullptr;
    }
    return CachedCast<IElement>(at);
}

int32_t System::CheckIndex(IRef* object, int32_t index) {
    IBaseList* list = BaseListOf(object);
    if (list && !list->At(index)) return ZQR_ERR_HANDLE_COUNT;
    return object ? ZQR_SUCCESS : ZQR_ERR_HANDLE_NULL;
}

int32_t System::Count(IRef* object) {
    if (!object) return 0;
    IBaseList* list = BaseListOf(object);
    return list ? list->GetCount() : 1;
}

IRef* System::Duplicate(IRef* object, int32_t first, int32_t count) {
    if (!object) return nullptr;
    IRef* copy = nullptr;
    if (IStdList* linked = StdListOf(object)) copy = linked->CopyRange(first, count);
    else if (IFastList* packed = FastListOf(object)) copy = packed->CopyRange(first, count);
    else copy = object->Clone();
    if (copy) copy->SetOwner(nullptr, nullptr);
    return copy;
}

IRef* System::FindByString(IRef* object, int32_t memberId, const char* text) {
    if (!object) return nullptr;
    auto matches = [&](IRef* at) {
        auto* element = dynamic_cast<IElement*>(at);
        if (!element) return false;
        ZQR2::Value value;
        value.SetKind(ZQR2::Value::kString);
        return element->GetValueByID(memberId, value) == ZQR_SUCCESS && SameText(value.Text(0), text);
    };
    IBaseList* list = BaseListOf(object);
    if (!list) return matches(object) ? object : nullptr;
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (matches(list->At(i))) return list->At(i);
    return nullptr;
}

int32_t System::ReportError(int32_t code, int32_t typeId, int32_t index, uint32_t memberId) {
    return Error::Instance().Report(code, typeId, index, memberId);
}

}  // namespace ZQR_CORE

namespace {
// Built at compile time, so no call pays for a first-use check.
constinit ZQR_CORE::System theSystem;
}  // namespace

extern "C" ZQR_CORE::ISystem* zqSysGetSystem(void) { return &theSystem; }
