// Animation keys: a frame and a value, kept in the order they were made.
#pragma once

#include "ref.h"
#include "values.h"

namespace ZQR_CORE {

// Frames of the first and last key of the list `first` belongs to, counted
// from `first`; 0 and 0 for an empty list.
void GetKeyFrameRange(const Key& first, float* firstFrame, float* lastFrame);

// Smallest first-key and largest last-key frame over the linked key lists
// (null links skipped); false when every link is null. The outputs are left
// alone then.
bool GetFrameRangeOfLists(Ref* const* links, size_t count, float* first, float* last);

// Widens [first, last] by another range; `any` says whether one was set yet.
void MergeFrameRange(bool* any, float* first, float* last, float partFirst, float partLast);

class FloatKey : public Key {
public:
    FloatKey() : Key(0x100000, 0) {}
    FloatKey(const FloatKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new FloatKey(); }
    static Ref* Create(int32_t n) { return MakeList<FloatKey>(n); }

    float value = 0;

protected:
    explicit FloatKey(int32_t itemType) : Key(itemType, 0) {}
};

class TypicalFloatKey : public FloatKey {
public:
    TypicalFloatKey() : FloatKey(0x104000) {}
    TypicalFloatKey(const TypicalFloatKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new TypicalFloatKey(); }
    static Ref* Create(int32_t n) { return MakeList<TypicalFloatKey>(n); }

    int32_t interpolation = 0;  // high byte: source tool, low byte: curve kind
    CF3D inParam, outParam;
};

class QuaternionKey : public Key {
public:
    QuaternionKey() : Key(0x101000, 0) {}
    QuaternionKey(const QuaternionKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new QuaternionKey(); }
    static Ref* Create(int32_t n) { return MakeList<QuaternionKey>(n); }

    CFXYZW value{0, 0, 0, 0};
};

class IDKey : public Key {
public:
    IDKey() : Key(0x102000, 0) {}
    IDKey(const IDKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new IDKey(); }
    static Ref* Create(int32_t n) { return MakeList<IDKey>(n); }

    int32_t value = 0;  // read as ZQM_ID and ZQM_KEY alike
};

class ItemIDKey : public Key {
public:
    ItemIDKey() : Key(0x103000, 0) {}
    ItemIDKey(const ItemIDKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new ItemIDKey(); }
    static Ref* Create(int32_t n) { return MakeList<ItemIDKey>(n); }

    void Set(float frame, int32_t object, int32_t item) {
        SetFrame(frame);
        objectID = object;
        itemID = item;
    }

    int32_t objectID = 0, itemID = 0;
};

class UIDKey : public Key {
public:
    UIDKey() : Key(0x105000, 0) {}
    UIDKey(const UIDKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new UIDKey(); }
    static Ref* Create(int32_t n) { return MakeList<UIDKey>(n); }

    uint32_t value = 0;  // read as ZQM_ID and ZQM_KEY alike

protected:
    explicit UIDKey(int32_t itemType) : Key(itemType, 0) {}
};

class TypicalUIDKey : public UIDKey {
public:
    TypicalUIDKey() : UIDKey(0x106000) {}
    TypicalUIDKey(const TypicalUIDKey&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    Ref* NewInstance() const override { return new TypicalUIDKey(); }
    static Ref* Create(int32_t n) { return MakeList<TypicalUIDKey>(n); }

    int32_t interpolation = 0;
};

}  // namespace ZQR_CORE
