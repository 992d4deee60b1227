// Value elements: small values stored by value in packed lists (vectors and
// animation keys here). They answer IRef but have no owner, no list index and
// no member access of their own; their packed list reads and writes them.
#pragma once

#include <cstdint>

#include "interfaces.h"
#include "registry.h"
#include "zstring.h"

namespace ZQR_CORE {

class FastListElm : public IRef {
public:
    IRef* FindAncestor(int32_t) override { return nullptr; }
    IRef* GetOwner() override { return nullptr; }
    void SetOwner(IRef*, IRef**) override {}
    void Detach() override {}
    IRef* GetSelf() override { return this; }
    // Copies owned sub-objects in place; the element itself stays.
    IRef* Clone() override { return this; }

    virtual int32_t GetID() { return -1; }
    virtual float GetFrame() { return 0.0f; }
    // Makes the packed list the owner of each owned sub-object.
    virtual void SetMembersOwner(IRef*) {}
    virtual void ReleaseMembers() {}

    // Members all numbers, copied as bytes: a packed list keeps only those.
    static constexpr bool kNumbersOnly = true;
};

class Key : public FastListElm {
public:
    float GetFrame() override { return frame; }
    float frame = 0.0f;
};

// Type id and reset for a value class: Initialize restores the default
// construction's values.
template <class Self, int32_t Id, class Base>
class ValueClass : public Base {
public:
    static constexpr int32_t kTypeId = Id;
    int32_t GetType() override { return Id; }
    void Initialize() override { static_cast<Self&>(*this) = Self(); }
};

template <class Self, int32_t Id, int N>
class VectorClass : public ValueClass<Self, Id, FastListElm> {
public:
    int32_t GetID() override { return id; }
    int32_t id = 0;
    float value[N] = {};
};

class Vector2 : public VectorClass<Vector2, 0x200000, 2> {};
class Vector3 : public VectorClass<Vector3, 0x201000, 3> {};
class Vector4 : public VectorClass<Vector4, 0x202000, 4> {};

class FloatKey : public ValueClass<FloatKey, 0x100000, Key> {
public:
    float key = 0.0f;
};

class QuatKey : public ValueClass<QuatKey, 0x101000, Key> {
public:
    float key[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class Sint32Key : public ValueClass<Sint32Key, 0x101200, Key> {
public:
    int32_t key = 0;
};

class Uint32Key : public ValueClass<Uint32Key, 0x101400, Key> {
public:
    uint32_t key = 0;
};

class BoolKey : public ValueClass<BoolKey, 0x101600, Key> {
public:
    uint8_t key = 0;
};

// Interpolation type 257 unless the exporter says otherwise, with the incoming
// and outgoing tangent parameters.
template <class Self, int32_t Id, class KeyValue>
class TypicalKey : public ValueClass<Self, Id, Key> {
public:
    KeyValue key = KeyValue();
    int32_t type = 257;
    float inParam[3] = {};
    float outParam[3] = {};
};

class TypicalFloatKey : public TypicalKey<TypicalFloatKey, 0x104000, float> {};
class TypicalSint32Key : public TypicalKey<TypicalSint32Key, 0x101300, int32_t> {};
class TypicalUint32Key : public TypicalKey<TypicalUint32Key, 0x101500, uint32_t> {};
class TypicalBoolKey : public TypicalKey<TypicalBoolKey, 0x101700, uint8_t> {};

// Copies duplicate the text, destruction frees it; a reset keeps it.
class StringKey : public ValueClass<StringKey, 0x101800, Key> {
public:
    void Initialize() override { frame = 0.0f; }
    static constexpr bool kNumbersOnly = false;
    String key;
};

class ItemIDKey : public ValueClass<ItemIDKey, 0x103000, Key> {
public:
    int32_t object = -1;
    int32_t item = -1;
};

extern ClassInfo zqVector2Info;
extern ClassInfo zqVector3Info;
extern ClassInfo zqVector4Info;
extern ClassInfo zqFloatKeyInfo;
extern ClassInfo zqTypicalFloatKeyInfo;
extern ClassInfo zqSint32KeyInfo;
extern ClassInfo zqTypicalSint32KeyInfo;
extern ClassInfo zqUint32KeyInfo;
extern ClassInfo zqTypicalUint32KeyInfo;
extern ClassInfo zqBoolKeyInfo;
extern ClassInfo zqTypicalBoolKeyInfo;
extern ClassInfo zqStringKeyInfo;
extern ClassInfo zqQuatKeyInfo;
extern ClassInfo zqItemIDKeyInfo;

}  // namespace ZQR_CORE
