// ZQR2::Value: the variant that carries one member value (up to four
// components of one type) between the C interface and an element.
#pragma once

#include <cstdint>

namespace ZQR_CORE {
class IRef;
}

namespace ZQR2 {

class Value final {
public:
    enum Type : int32_t {
        kNone = 0,
        kHandle = 1,
        kUint32 = 9,
        kSint32 = 13,
        kFloat = 17,
        kBool = 21,
        kString = 25,
    };

    // Pointer-wide so references and borrowed texts fit; numbers keep their
    // 32-bit meaning in the low word, the rest of the word stays zero. Booleans
    // are bytes 0-3 of component 0.
    union Component {
        uintptr_t word;
        uint32_t u;
        int32_t s;
        float f;
        const char* text;
        ZQR_CORE::IRef* ref;
        uint8_t bytes[sizeof(uintptr_t)];
    };

    Value() { Clear(); }
    Value(const Value& other) { Assign(other); }
    Value& operator=(const Value& other) {
        Assign(other);
        return *this;
    }
    virtual ~Value() = default;  // owns nothing

    explicit Value(int32_t a);
    Value(int32_t a, int32_t b);
    Value(int32_t a, int32_t b, int32_t c);
    Value(int32_t a, int32_t b, int32_t c, int32_t d);
    explicit Value(uint32_t a);
    explicit Value(float a);
    Value(float a, float b);
    Value(float a, float b, float c);
    Value(float a, float b, float c, float d);
    explicit Value(bool a);
    explicit Value(const char* a);
    Value(const char* a, const char* b);
    Value(const char* a, const char* b, const char* c);
    Value(const char* a, const char* b, const char* c, const char* d);
    // One text at the component a single mask bit names (1, 2, 4 or 8); any
    // other bit value gives a string value of that mask and no text.
    Value(const char* text, int32_t bit);
    explicit Value(ZQR_CORE::IRef* a);
    Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b);
    Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b, ZQR_CORE::IRef* c);
    Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b, ZQR_CORE::IRef* c, ZQR_CORE::IRef* d);

    // Joins another value's present components into this one (adopting its type
    // when this one is empty); false for a different or unknown type.
    virtual bool Merge(const Value& other);
    virtual int32_t GetType() const { return type_; }
    // Kind = type + components - 1, the numbering of member descriptors.
    virtual void SetKind(int32_t kind);
    virtual int32_t GetMask() const { return mask_; }
    virtual void SetMask(int32_t mask) { mask_ = mask; }
    // Converts every present component; false (value unchanged) when refused.
    virtual bool ConvertTo(int32_t type);

    // In-place setters of the member getters; count is 1 to 4 components.
    void SetSint32(const int32_t* values, int32_t count) {
        count = Begin(kSint32, count);
        for (int32_t i = 0; i < count; ++i) components_[i].s = values[i];
    }
    void SetUint32(const uint32_t* values, int32_t count) {
        count = Begin(kUint32, count);
        for (int32_t i = 0; i < count; ++i) components_[i].u = values[i];
    }
    void SetFloat(float value) { SetFloat(&value, 1); }
    void SetFloat(const float* values, int32_t count) {
        count = Begin(kFloat, count);
        for (int32_t i = 0; i < count; ++i) components_[i].f = values[i];
    }
    void SetBool(uint8_t value);
    void SetRefs(ZQR_CORE::IRef* const* refs, int32_t count);
    void SetTexts(const char* const* texts, int32_t count);

    void Assign(const Value& other) {
        type_ = other.type_;
        mask_ = other.mask_;
        for (int32_t i = 0; i < 4; ++i) components_[i] = other.components_[i];
    }
    void Clear() {
        type_ = kNone;
        mask_ = 0;
        for (auto& c : components_) c.word = 0;
    }
    // Multiplies every present float component (angle conversion).
    void Scale(float factor);
    // Same type and mask, and each present component equal: floats when they
    // differ by less than the tolerance, texts byte for byte.
    bool Equals(const Value& other, float tolerance) const;

    const Component& At(int32_t i) const { return components_[i]; }
    int32_t Sint32(int32_t i) const { return components_[i].s; }
    uint32_t Uint32(int32_t i) const { return components_[i].u; }
    float Float(int32_t i) const { return components_[i].f; }
    bool Bool(int32_t i) const { return components_[0].bytes[i] != 0; }
    const char* Text(int32_t i) const { return components_[i].text; }
    ZQR_CORE::IRef* Ref(int32_t i) const { return components_[i].ref; }

private:
    // Starts a value of the type with count components (clamped to 1-4);
    // answers the clamped count.
    int32_t Begin(int32_t type, int32_t count) {
        count = count < 1 ? 1 : (count > 4 ? 4 : count);
        Clear();
        type_ = type;
        mask_ = (1 << count) - 1;
        return count;
    }

    int32_t type_;
    int32_t mask_;
    Component components_[4];
};

}  // namespace ZQR2
