// Field descriptors: builders for the record tables, and the per-type rules
// for writing, reading and copying a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "failure.h"
#include "kxr.h"

namespace kxr {

// ---- byte-string helpers (texts may hold Shift_JIS) ----

inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsSjisTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Length of the character at s (2 for a double-byte pair, else 1; 0 at the end).
inline size_t CharLen(const char* s) {
    if (!*s) return 0;
    if (IsSjisLead(static_cast<unsigned char>(s[0])) && IsSjisTrail(static_cast<unsigned char>(s[1]))) return 2;
    return 1;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Copies at most size - 1 bytes and a terminator; never splits a double-byte
// character. size must be at least 1.
void CopyText(char* dst, size_t size, const char* src);

// The text without the blanks at either end.
std::string Trimmed(const char* text);

// ASCII letters compare without case; double-byte characters exactly.
bool EqualsNoCase(const char* a, const char* b);

// ---- field builders ----

constexpr KXRField MakeField(int32_t type, const char* name, size_t offset) {
    return KXRField{type, name, offset, nullptr, 0, nullptr, nullptr};
}

template <size_t N>
constexpr KXRField MakeEnum(const char* name, size_t offset, const KXREnumItem (&items)[N]) {
    return KXRField{KXR_FIELD_ENUM, name, offset, items, static_cast<int32_t>(N), nullptr, nullptr};
}

template <const auto& Table>
void FlagsToTextOf(uint32_t value, char* text, size_t size) {
    kxrFlagsToText(value, text, size, Table, static_cast<int32_t>(std::size(Table)));
}

template <const auto& Table>
uint32_t TextToFlagsOf(const char* text) {
    uint32_t value = 0;
    kxrTextToFlags(&value, text, Table, static_cast<int32_t>(std::size(Table)));
    return value;
}

template <const auto& Table>
constexpr KXRField MakeFlags(const char* name, size_t offset) {
    return KXRField{KXR_FIELD_FLAGS, name, offset, nullptr, 0, &FlagsToTextOf<Table>, &TextToFlagsOf<Table>};
}

// ---- values ----

// The value as a .kxr file writes it (no field name, no newline).
void FormatValue(const KXRField& field, const void* record, std::string& out);

// Stores the rest of a field line by the field's reading rule. Never writes
// outside the field's bytes. A value not of the field's kind leaves the
// field as it was and is told as a fault of `site`.
void ParseValue(const KXRField& field, void* record, const char* rest, const ReadSite* site = nullptr);

// Whether two records hold the same value of the field, as a file writes it.
bool SameValue(const KXRField& field, const void* a, const void* b);

// One field copy between records of two chunk types (same field type).
void kxrCopyField(const KXRField& src, const void* srcRecord, const KXRField& dst, void* dstRecord);

}  // namespace kxr
