/*
 * Fills, joins, converts and compares values of up to four components, where a type says how to
 * read them and a mask says which are present. The setters clear everything first, so unused bits
 * are zero, and Equals relies on this when it compares whole words. Booleans are the exception to
 * one component per slot: all four flags are bytes of component 0, so Merge, Read and ConvertTo
 * treat them apart. Texts and references are held as bare pointers and must outlive the value.
 */
#include "value.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace ZQR2 {

namespace {

constexpr int32_t kComponents = 4;

bool Present(int32_t mask, int32_t i) { return (mask >> i) & 1; }

bool IsKnownType(int32_t type) {
    switch (type) {
    case Value::kHandle:
    case Value::kUint32:
    case Value::kSint32:
    case Value::kFloat:
    case Value::kBool:
    case Value::kString:
        return true;
    default:
        return false;
    }
}

uint32_t TextLength(const char* text) { return text ? static_cast<uint32_t>(std::strlen(text)) : 0; }

// Truncation toward zero; values the integer cannot hold saturate and NaN
// gives 0, where a bare cast would be undefined.
int64_t TruncateToInt64(float f) {
    if (std::isnan(f)) return 0;
    // The largest int64 has no exact float, so the test is against 2^63, which has one. Exactly
    // -2^63 fits the integer and goes through the cast.
    constexpr float kLimit = 9223372036854775808.0f;  // 2^63
    if (f >= kLimit) return std::numeric_limits<int64_t>::max();
    if (f < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(f);
}

int32_t TruncateToInt32(float f) {
    if (std::isnan(f)) return 0;
    constexpr float kLimit = 2147483648.0f;  // 2^31
    // 3000000000.0f ends here and gives 2147483647.
    if (f >= kLimit) return std::numeric_limits<int32_t>::max();
    if (f < -kLimit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}

// One component of a source value in the three forms a conversion needs.
struct Scalar {
    uint32_t bits;   // as an unsigned or signed integer
    float real;
    bool nonZero;
};

// A string counts as its length, so "abc" reads as 3, 3.0 and true, and a null text as 0. For
// floats bits is a dummy 0, because ConvertTo truncates real itself.
Scalar Read(int32_t type, const Value::Component* c, int32_t i) {
    switch (type) {
    case Value::kUint32:
        return {c[i].u, static_cast<float>(c[i].u), c[i].u != 0};
    case Value::kSint32:
        return {c[i].u, static_cast<float>(c[i].s), c[i].s != 0};
    case Value::kBool: {
        // Flag i is a byte of component 0, not a component of its own.
        const bool b = c[0].bytes[i] != 0;
        return {b ? 1u : 0u, b ? 1.0f : 0.0f, b};
    }
    case Value::kString: {
        const uint32_t n = TextLength(c[i].text);
        return {n, static_cast<float>(n), n != 0};
    }
    default:  // float
        return {0, c[i].f, c[i].f != 0.0f};
    }
}

}  // namespace


Value::Value(int32_t a) { SetSint32(&a, 1); }
// The temporary array lives until the call ends, which is enough because the setter copies the
// elements.
Value::Value(int32_t a, int32_t b) { SetSint32(std::array{a, b}.data(), 2); }
Value::Value(int32_t a, int32_t b, int32_t c) { SetSint32(std::array{a, b, c}.data(), 3); }
Value::Value(int32_t a, int32_t b, int32_t c, int32_t d) { SetSint32(std::array{a, b, c, d}.data(), 4); }
Value::Value(uint32_t a) { SetUint32(&a, 1); }
Value::Value(float a) { SetFloat(&a, 1); }
Value::Value(float a, float b) { SetFloat(std::array{a, b}.data(), 2); }
Value::Value(float a, float b, float c) { SetFloat(std::array{a, b, c}.data(), 3); }
Value::Value(float a, float b, float c, float d) { SetFloat(std::array{a, b, c, d}.data(), 4); }
Value::Value(bool a) { SetBool(a ? 1 : 0); }
Value::Value(const char* a) { SetTexts(&a, 1); }
Value::Value(const char* a, const char* b) { SetTexts(std::array{a, b}.data(), 2); }
Value::Value(const char* a, const char* b, const char* c) { SetTexts(std::array{a, b, c}.data(), 3); }
Value::Value(const char* a, const char* b, const char* c, const char* d) { SetTexts(std::array{a, b, c, d}.data(), 4); }
Value::Value(const char* text, int32_t bit) {
    Clear();
    type_ = kString;
    // The mask is taken as given, while the text is stored only on an exact match: bit 4 puts it
    // in component 2 and leaves 0 and 1 absent.
    mask_ = bit;
    for (int32_t i = 0; i < kComponents; ++i)
        if (bit == (1 << i)) components_[i].text = text;
}
Value::Value(ZQR_CORE::IRef* a) { SetRefs(&a, 1); }
Value::Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b) { SetRefs(std::array{a, b}.data(), 2); }
Value::Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b, ZQR_CORE::IRef* c) { SetRefs(std::array{a, b, c}.data(), 3); }
Value::Value(ZQR_CORE::IRef* a, ZQR_CORE::IRef* b, ZQR_CORE::IRef* c, ZQR_CORE::IRef* d) {
    SetRefs(std::array{a, b, c, d}.data(), 4);
}

void Value::SetBool(uint8_t value) {
    Begin(kBool, 1);
    components_[0].bytes[0] = value;
}

void Value::SetRefs(ZQR_CORE::IRef* const* refs, int32_t count) {
    // A count of 0 becomes 1 and 6 becomes 4, so refs needs at least one readable entry. Clamping
    // before the loop keeps it in step with the mask Begin sets.
    count = count < 1 ? 1 : (count > kComponents ? kComponents : count);
    Begin(kHandle, count);
    for (int32_t i = 0; i < count; ++i) components_[i].ref = refs[i];
}

void Value::SetTexts(const char* const* texts, int32_t count) {
    count = count < 1 ? 1 : (count > kComponents ? kComponents : count);
    Begin(kString, count);
    for (int32_t i = 0; i < count; ++i) components_[i].text = texts[i];
}

bool Value::Merge(const Value& other) {
    if (type_ == kNone) type_ = other.type_;
    else if (type_ != other.type_) return false;
    mask_ |= other.mask_;
    if (!IsKnownType(type_)) return false;
    for (int32_t i = 0; i < kComponents; ++i) {
        if (!Present(other.mask_, i)) continue;
        // Copying the whole component would wipe the other flags. For other types, components
        // present on both sides take the other value's content.
        if (type_ == kBool) components_[0].bytes[i] = other.components_[0].bytes[i];
        else components_[i] = other.components_[i];
    }
    return true;
}

void Value::SetKind(int32_t kind) {
    // Rows of the kind table: 1-4 handles, 9-12 uint32, 13-16 sint32,
    // 17-20 floats, 21-24 bools, 25-28 strings.
    static constexpr int32_t kRows[] = {kHandle, kUint32, kSint32, kFloat, kBool, kString};
    for (int32_t row : kRows) {
        // Kind 19 lies in the float row that starts at 17: it becomes kFloat with 19 - 17 + 1 = 3
        // components, mask 7. The component contents are not touched.
        if (kind > row && kind <= row + 3) {
            type_ = row;
            mask_ = (1 << (kind - row + 1)) - 1;
            return;
        }
    }
    // Single-component kinds also end here, since the range test above excludes the row's first
    // number; kind 17 is kFloat with mask 1.
    type_ = kind;
    mask_ = 1;
}

bool Value::ConvertTo(int32_t target) {
    if (!IsKnownType(target) || !IsKnownType(type_)) {
        // Without a known type on both sides only the label changes: an empty value turned into
        // kFloat still has mask 0.
        type_ = target;
        return true;
    }
    // References convert to nothing, not even to references.
    if (type_ == kHandle) return false;
    if (target == type_) return true;
    if (target == kHandle || target == kString) return false;

    // The result is built apart, because bool flags share component 0: writing the first float in
    // place would destroy flags not yet read.
    Component converted[kComponents];
    for (auto& c : converted) c.word = 0;
    for (int32_t i = 0; i < kComponents; ++i) {
        if (!Present(mask_, i)) continue;
        const Scalar s = Read(type_, components_, i);
        switch (target) {
        case kUint32:
            // Going through 64 bits keeps the upper half of the unsigned range, so 3000000000.0f
            // survives. Only the low 32 bits are kept: -1.0f gives 4294967295 and 5000000000.0f
            // gives 705032704.
            converted[i].u = type_ == kFloat ? static_cast<uint32_t>(TruncateToInt64(s.real)) : s.bits;
            break;
        case kSint32:
            if (type_ == kFloat) converted[i].s = TruncateToInt32(s.real);
            else converted[i].u = s.bits;
            break;
        case kFloat:
            converted[i].f = s.real;
            break;
        default:  // bool
            converted[0].bytes[i] = s.nonZero ? 1 : 0;
            break;
        }
    }
    // All four are copied, so absent components become zero whatever they held before.
    for (int32_t i = 0; i < kComponents; ++i) components_[i] = converted[i];
    type_ = target;
    return true;
}

void Value::Scale(float factor) {
    // Only floats: a text or reference read as a float would be corrupted.
    if (type_ != kFloat) return;
    for (int32_t i = 0; i < kComponents; ++i)
        if (Present(mask_, i)) components_[i].f *= factor;
}

bool Value::Equals(const Value& other, float tolerance) const {
    if (mask_ != other.mask_ || type_ != other.type_) return false;
    switch (type_) {
    case kHandle:
    case kUint32:
    case kSint32:
    case kBool:
        // Absent components are compared too. SetMask does not clear what it hides, so a leftover
        // there makes two values differ.
        for (int32_t i = 0; i < kComponents; ++i)
            if (components_[i].word != other.components_[i].word) return false;
        return true;
    case kFloat:
        for (int32_t i = 0; i < kComponents; ++i) {
            if (!Present(mask_, i)) continue;
            const float difference = components_[i].f - other.components_[i].f;
            // Written as a negated test so that a NaN difference counts as unequal. The comparison
            // is strict: with tolerance 0 even identical floats are unequal.
            if (!(std::fabs(difference) < tolerance)) return false;
        }
        return true;
    case kString:
        for (int32_t i = 0; i < kComponents; ++i) {
            if (!Present(mask_, i)) continue;
            // strcmp must not be given null, so a null text is replaced first.
            const char* a = components_[i].text ? components_[i].text : "";
            const char* b = other.components_[i].text ? other.components_[i].text : "";
            if (std::strcmp(a, b) != 0) return false;
        }
        return true;
    default:
        return true;
    }
}

}  // namespace ZQR2
