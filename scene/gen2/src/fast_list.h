// ZQR_CORE::FastListVector: a packed list holding its value elements by value
// in one array on the tracked memory. A handle refers to the vector; member
// access reads and writes the element under the view (view base + cursor).
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "element.h"
#include "error.h"
#include "id_index.h"
#include "ref.h"
#include "value_elements.h"
#include "zqr_common.h"

namespace ZQR_CORE {

// How a packed list keeps its elements. Elements whose members are all
// numbers, with no sub-objects or texts, are kept as their members' bytes
// alone: the element's class pointer, the same for the whole list,
// would be a third of a vector's room. Such a row starts where the
// element's members do, kSkip bytes into the element, so member offsets
// still count from the element's start.
template <class T>
struct PackedRows {
    static constexpr bool kPlain =
        std::is_same_v<decltype(&T::ReleaseMembers), void (FastListElm::*)()> &&
        std::is_same_v<decltype(&T::SetMembersOwner), void (FastListElm::*)(IRef*)> &&
        std::is_same_v<decltype(&T::Clone), IRef* (FastListElm::*)()>;
    static constexpr bool kPacked = kPlain && T::kNumbersOnly && std::is_polymorphic_v<T> && sizeof(T) > sizeof(void*);
    static constexpr size_t kSkip = kPacked ? sizeof(void*) : 0;
    static constexpr size_t kStride = sizeof(T) - kSkip;
};

// One member's numbers for every row of a new list: element i's `words`
// 4-byte numbers from `from + i * step`, at `offset` bytes into the element.
struct NumberRun {
    const unsigned char* from = nullptr;
    size_t step = 0;
    size_t offset = 0;
    int32_t words = 0;
};

template <class T, int32_t TypeId, ClassInfo* Info>
class FastListVector final : public Ref, public Element, public IFastList {
    using Rows = PackedRows<T>;
    static constexpr bool kPacked = Rows::kPacked;
    static constexpr size_t kStride = Rows::kStride;

    // ElementAt's element of a packed row: read out when asked for, put
    // back before the rows are used next.
    struct Held {
        T element;
        int32_t at = -1;
    };
    struct NoneHeld {};

public:
    // count default elements.
    explicit FastListVector(int32_t count = 0) {
        if (count <= 0 || !Reserve(count)) return;
        const T prototype;
        if constexpr (kPacked) {
            // The defaults' bytes once, then copied in doubling runs.
            const auto* from = reinterpret_cast<const unsigned char*>(&prototype) + Rows::kSkip;
            std::memcpy(rows_, from, kStride);
            for (size_t done = 1; done < size_t(count);) {
                const size_t n = done < size_t(count) - done ? done : size_t(count) - done;
                std::memcpy(rows_ + done * kStride, rows_, n * kStride);
                done += n;
            }
        } else {
            for (int32_t i = 0; i < count; ++i) new (&Item(i)) T(prototype);
        }
        count_ = count;
    }

    // count elements whose rows are each written once: the defaults' bytes
    // with every run's numbers over them, in the runs' order. Done a block
    // of rows at a time, so the later writes find the rows in the cache.
    FastListVector(int32_t count, const NumberRun* runs, int32_t runCount)
        requires(kPacked)
    {
        if (count <= 0 || !Reserve(count)) return;
        // Everything the loops read is held by value, which no store into
        // the rows can change, so the copies are plain moves.
        unsigned char defaults[kStride];
        {
            const T prototype;
            std::memcpy(defaults, reinterpret_cast<const unsigned char*>(&prototype) + Rows::kSkip, kStride);
        }
        // Rows the runs cover whole need no defaults under them.
        bool covered[kStride] = {};
        for (int32_t r = 0; r < runCount; ++r)
            for (size_t b = 0; b < 4 * size_t(runs[r].words); ++b) covered[runs[r].offset - Rows::kSkip + b] = true;
        bool whole = true;
        for (bool b : covered) whole = whole && b;
        unsigned char* const rows = rows_;
        constexpr size_t kBlock = 256;
        for (size_t first = 0; first < size_t(count); first += kBlock) {
            const size_t end = first + kBlock < size_t(count) ? first + kBlock : size_t(count);
            if (!whole)
                for (size_t i = first; i < end; ++i) std::memcpy(rows + i * kStride, defaults, kStride);
            for (int32_t r = 0; r < runCount; ++r) {
                auto copy = [to = rows + runs[r].offset - Rows::kSkip, from = runs[r].from, step = runs[r].step, first,
                             end](auto size) {
                    for (size_t i = first; i < end; ++i)
                        std::memcpy(to + i * kStride, from + i * step, decltype(size)::value);
                };
                switch (runs[r].words) {
                case 1: copy(std::integral_constant<size_t, 4>()); break;
                case 2: copy(std::integral_constant<size_t, 8>()); break;
                case 3: copy(std::integral_constant<size_t, 12>()); break;
                default: copy(std::integral_constant<size_t, 16>()); break;
                }
            }
        }
        count_ = count;
    }

    // Copies every element and the view; the copy starts without an owner.
    FastListVector(const FastListVector& other) : Ref(other), Element(), IFastList() {
        if (other.count_ > 0 && Reserve(other.count_)) {
            CopyIn(0, other, 0, other.count_);
            count_ = other.count_;
        }
        base_ = other.base_;
        cursor_ = other.cursor_;
    }

    ~FastListVector() override {
        // Elements whose class keeps the empty base release (no handle
        // members) have nothing to let go.
        if constexpr (!std::is_same_v<decltype(&T::ReleaseMembers), void (FastListElm::*)()>)
            for (int32_t i = 0; i < count_; ++i) Item(i).ReleaseMembers();
        DestroyRange(0, count_);
        zqMemFree(nullptr, rows_);
    }

    // ---- IRef ----
    int32_t GetType() override { return TypeId; }
    // A new list of copies, whose elements own copies of their sub-objects.
    IRef* Clone() override {
        auto* copy = new FastListVector(*this);
        if (!copy) return nullptr;
        copy->CloneMembers(0);
        return copy->GetRef();
    }

    // ---- Element ----
    int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) override {
        ids_.Invalidate();  // the ID may change
        return Element::SetValue(parameter, value);
    }
    IRef* GetRef() override { return static_cast<Ref*>(this); }
    unsigned char* GetObjectBase() override {
        const int32_t at = GetIndex();
        return static_cast<uint32_t>(at) < static_cast<uint32_t>(count_) ? BaseOf(at) : nullptr;
    }
    int32_t GetListIndex() override { return GetIndex(); }
    ClassInfo* GetClassInfo() override { return Info; }

    // ---- IBaseList ----
    IRef* At(int32_t index) override {
        if (!InList(base_ + int64_t(index))) return nullptr;
        cursor_ = index;
        return GetRef();
    }
    void InitializeAll() override {
        if constexpr (kPacked) {
            const T prototype;
            for (int32_t i = 0; i < count_; ++i)
                std::memcpy(Row(i), reinterpret_cast<const unsigned char*>(&prototype) + Rows::kSkip, kStride);
        } else {
            for (int32_t i = 0; i < count_; ++i) Item(i).Initialize();
        }
        ids_.Invalidate();
    }
    IRef* FindByID(int32_t id) override {
        const int32_t at = IndexOfID(id);
        if (at < 0) return nullptr;
        base_ = at;
        return GetRef();
    }
    int32_t IndexOfID(int32_t id) override {
        if (InList(id) && IdAt(id) == id) return id;
        return ids_.Find(id, count_, [this](int32_t i) { return IdAt(i); });
    }
    int32_t IndexOfFrame(float frame) override {
        for (int32_t i = 0; i < count_; ++i)
            if (FrameAt(i) == frame) return i;
        return -1;
    }
    int32_t GetIndex() override { return base_ + cursor_; }
    int32_t GetCount() override { return count_; }
    IBaseList* Front() override {
        base_ = cursor_ = 0;
        return this;
    }
    IBaseList* Back() override {
        base_ = count_ - 1;
        cursor_ = 0;
        return this;
    }
    IRef* GetObject() override { return GetRef(); }

    int32_t AppendList(IBaseList* other) override {
        if (!other) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
        const int32_t otherType = other->GetObject()->GetType();
        auto* source = dynamic_cast<FastListVector*>(other);
        if (otherType != TypeId || !source) return ReportList(ZQR_ERR_SET_HANDLE_TYPE, uint32_t(otherType));
        if (source == this) return ZQR_SUCCESS;
        unsigned char* before = rows_;
        if (!Reserve(count_ + source->count_)) return ReportList(ZQR_ERR_OUTOFMEMORY, 0);
        const int32_t first = count_;
        CopyIn(count_, *source, 0, source->count_);
        count_ += source->count_;
        // Sub-objects follow their elements: all of them when the storage
        // moved, else only the appended ones.
        AdoptFrom(rows_ == before ? first : 0, count_);
        source->DestroyRange(0, source->count_);  // the copies own their sub-objects now
        source->count_ = 0;
        delete source;
        ids_.Invalidate();
        return ZQR_SUCCESS;
    }

    // A packed list hands its split off through SplitOff instead.
    int32_t SplitAt(int32_t) override { return ReportList(ZQR_ERR_SET_HANDLE_TYPE, 0); }

    int32_t SplitRange(IRef** out, int32_t first, int32_t end) override {
        if (end < 1 || end >= count_) end = count_;
        const int64_t start = first == -1 ? GetIndex() : base_ + int64_t(first);
        if (static_cast<uint32_t>(end) <= static_cast<uint32_t>(start)) return ReportList(ZQR_ERR_HANDLE_COUNT, 0);
        if (start == 0) return ZQR_SUCCESS;
        return MoveOut(static_cast<int32_t>(start), end, out);
    }

    // ---- IFastList ----
    IElement* AsElement() override { return this; }
    IRef* Advance(int32_t n) override {
        if (!InList(base_ + int64_t(n))) return nullptr;
        base_ += n;
        cursor_ = 0;
        return GetRef();
    }
    IRef* SetBase(int32_t index) override {
        base_ = index;
        return GetRef();
    }
    IRef* CopyRange(int32_t first, int32_t count) override {
        const int64_t start = base_ + int64_t(first);
        if (!InList(start)) return nullptr;
        int64_t end = count != 0 ? start + count : count_;
        if (end > count_) end = count_;
        if (end <= start) return nullptr;  // a negative count copies nothing
        auto* copy = new FastListVector();
        if (!copy) return nullptr;
        if (!copy->Reserve(static_cast<int32_t>(end - start))) {
            delete copy;
            return nullptr;
        }
        copy->CopyIn(0, *this, int32_t(start), int32_t(end - start));
        copy->count_ = int32_t(end - start);
        copy->CloneMembers(0);
        return copy->GetRef();
    }
    int32_t SplitOff(IRef** out, int32_t index) override {
        const int64_t start = index == -1 ? GetIndex() : base_ + int64_t(index);
        if (static_cast<uint64_t>(start) >= static_cast<uint64_t>(count_)) return ReportList(ZQR_ERR_HANDLE_COUNT, 0);
        if (start == 0) return ZQR_SUCCESS;
        return MoveOut(static_cast<int32_t>(start), count_, out);
    }

    unsigned char* RowAt(int32_t index, uint32_t* stride) override {
        if (!InList(base_ + int64_t(index))) return nullptr;
        *stride = static_cast<uint32_t>(kStride);
        return BaseOf(base_ + index);
    }

    // Direct access for the library's own code (IDs may change through it).
    // Of a packed row the element is a copy, put back when the list is used
    // next: good until the next call.
    T& ElementAt(int32_t index) {
        ids_.Invalidate();
        if constexpr (kPacked) {
            unsigned char* row = Row(index);
            std::memcpy(Members(held_.element), row, kStride);
            held_.at = index;
            return held_.element;
        } else {
            return Item(index);
        }
    }

protected:
    // An element of a packed list is its own reference for default tests.
    unsigned char* GetPrototypeBase() override { return GetObjectBase(); }

private:
    bool InList(int64_t index) const { return index >= 0 && index < count_; }

    int32_t ReportList(int32_t code, uint32_t value) {
        return Error::Instance().Report(code, TypeId, GetIndex(), value);
    }

    static unsigned char* Members(T& element) { return reinterpret_cast<unsigned char*>(&element) + Rows::kSkip; }
    void PutBack() const {
        if constexpr (kPacked)
            if (held_.at >= 0) {
                std::memcpy(rows_ + size_t(held_.at) * kStride, Members(held_.element), kStride);
                held_.at = -1;
            }
    }
    unsigned char* Row(int32_t index) const {
        PutBack();
        return rows_ + size_t(index) * kStride;
    }
    // Where member offsets count from: before a packed row by the bytes
    // it leaves out, which are never read or written.
    unsigned char* BaseOf(int32_t index) { return Row(index) - Rows::kSkip; }
    T& Item(int32_t index) const { return reinterpret_cast<T*>(rows_)[index]; }

    // An element's answer: of a packed row, asked of a copy.
    template <class Ask>
    auto AskOf(int32_t index, Ask ask) {
        if constexpr (kPacked) {
            T element;
            std::memcpy(Members(element), Row(index), kStride);
            return ask(element);
        } else {
            return ask(Item(index));
        }
    }
    int32_t IdAt(int32_t index) {
        return AskOf(index, [](T& e) { return e.GetID(); });
    }
    float FrameAt(int32_t index) {
        return AskOf(index, [](T& e) { return e.GetFrame(); });
    }

    // Copies n elements of from, first on, to this list's free room at `to`.
    void CopyIn(int32_t to, const FastListVector& from, int32_t first, int32_t n) {
        if constexpr (kPacked) {
            if (n > 0) std::memcpy(Row(to), from.Row(first), size_t(n) * kStride);
        } else {
            for (int32_t i = 0; i < n; ++i) new (&Item(to + i)) T(from.Item(first + i));
        }
    }

    // Room for n elements; grows by half at least.
    bool Reserve(int32_t n) {
        if (n <= capacity_) return true;
        int64_t grown = int64_t(capacity_) + capacity_ / 2;
        if (grown < n) grown = n;
        // The limit stays that of whole elements.
        if (grown * int64_t(sizeof(T)) > UINT32_MAX) return false;
        PutBack();
        auto* moved = static_cast<unsigned char*>(zqMemAlloc(nullptr, static_cast<uint32_t>(grown * kStride)));
        if (!moved) return false;
        if constexpr (kPacked) {
            if (count_) std::memcpy(moved, rows_, size_t(count_) * kStride);
        } else {
            for (int32_t i = 0; i < count_; ++i) new (&reinterpret_cast<T*>(moved)[i]) T(Item(i));
            DestroyRange(0, count_);
        }
        zqMemFree(nullptr, rows_);
        rows_ = moved;
        capacity_ = static_cast<int32_t>(grown);
        return true;
    }

    // Destroys in place, without releasing sub-objects.
    void DestroyRange(int32_t first, int32_t end) {
        if constexpr (!kPacked)
            for (int32_t i = first; i < end; ++i) Item(i).~T();
    }

    void AdoptFrom(int32_t first, int32_t end) {
        if constexpr (!Rows::kPlain)
            for (int32_t i = first; i < end; ++i) Item(i).SetMembersOwner(GetRef());
    }

    void CloneMembers(int32_t first) {
        if constexpr (!Rows::kPlain)
            for (int32_t i = first; i < count_; ++i) {
                Item(i).Clone();
                Item(i).SetMembersOwner(GetRef());
            }
    }

    // Moves [first, end) into a new list handed back through out; this list
    // closes the gap and its view returns to the start.
    int32_t MoveOut(int32_t first, int32_t end, IRef** out) {
        if (!out) return ReportList(ZQR_ERR_SET_HANDLE_NULL, 0);
        auto* tail = new FastListVector();
        if (!tail || !tail->Reserve(end - first)) {
            delete tail;
            return ReportList(ZQR_ERR_OUTOFMEMORY, 0);
        }
        tail->CopyIn(0, *this, first, end - first);
        tail->count_ = end - first;
        DestroyRange(first, end);
        const int32_t gap = end - first;
        if constexpr (kPacked) {
            if (count_ > end) std::memmove(Row(first), Row(end), size_t(count_ - end) * kStride);
        } else {
            for (int32_t i = end; i < count_; ++i) {
                new (&Item(i - gap)) T(Item(i));
                Item(i).~T();
            }
        }
        count_ -= gap;
        AdoptFrom(first, count_);
        tail->AdoptFrom(0, tail->count_);
        base_ = cursor_ = 0;
        ids_.Invalidate();
        *out = tail->GetRef();
        return ZQR_SUCCESS;
    }

    unsigned char* rows_ = nullptr;  // kStride bytes per element
    [[no_unique_address]] mutable std::conditional_t<kPacked, Held, NoneHeld> held_;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t base_ = 0;    // view base
    int32_t cursor_ = 0;  // offset of the current element from the view base
    IdIndex ids_;
};

using Vector2List = FastListVector<Vector2, Vector2::kTypeId, &zqVector2Info>;
using Vector3List = FastListVector<Vector3, Vector3::kTypeId, &zqVector3Info>;
using Vector4List = FastListVector<Vector4, Vector4::kTypeId, &zqVector4Info>;
using FloatKeyList = FastListVector<FloatKey, FloatKey::kTypeId, &zqFloatKeyInfo>;
using TypicalFloatKeyList = FastListVector<TypicalFloatKey, TypicalFloatKey::kTypeId, &zqTypicalFloatKeyInfo>;
using Sint32KeyList = FastListVector<Sint32Key, Sint32Key::kTypeId, &zqSint32KeyInfo>;
using TypicalSint32KeyList = FastListVector<TypicalSint32Key, TypicalSint32Key::kTypeId, &zqTypicalSint32KeyInfo>;
using Uint32KeyList = FastListVector<Uint32Key, Uint32Key::kTypeId, &zqUint32KeyInfo>;
using TypicalUint32KeyList = FastListVector<TypicalUint32Key, TypicalUint32Key::kTypeId, &zqTypicalUint32KeyInfo>;
using BoolKeyList = FastListVector<BoolKey, BoolKey::kTypeId, &zqBoolKeyInfo>;
using TypicalBoolKeyList = FastListVector<TypicalBoolKey, TypicalBoolKey::kTypeId, &zqTypicalBoolKeyInfo>;
using StringKeyList = FastListVector<StringKey, StringKey::kTypeId, &zqStringKeyInfo>;
using QuatKeyList = FastListVector<QuatKey, QuatKey::kTypeId, &zqQuatKeyInfo>;
using ItemIDKeyList = FastListVector<ItemIDKey, ItemIDKey::kTypeId, &zqItemIDKeyInfo>;

}  // namespace ZQR_CORE
