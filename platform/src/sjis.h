// Byte-level helpers for texts that may hold Shift_JIS. Internal to kx_platform.
#pragma once

#include <cstddef>
#include <string_view>

namespace kxplat::detail {

inline bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

inline bool IsSjisTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Length of the character starting at s[i]: 2 for a double-byte pair, else 1.
// A lead byte without a valid trail byte counts as a single byte, so stray
// Latin-1 bytes never swallow a following separator.
inline size_t CharLen(std::string_view s, size_t i) {
  if (i + 1 < s.size() && IsSjisLead(static_cast<unsigned char>(s[i])) &&
      IsSjisTrail(static_cast<unsigned char>(s[i + 1])))
    return 2;
  return 1;
}

inline char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII case-insensitive equality. Double-byte characters compare exactly:
// their trail byte may look like an ASCII letter but is not one.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  while (i < a.size()) {
    size_t n = CharLen(a, i);
    if (n != CharLen(b, i)) return false;
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
    i += n;
  }
  return true;
}

// Position of the first single-byte `c` (not a trail byte), or npos.
inline size_t FindChar(std::string_view s, char c, size_t from = 0) {
  for (size_t i = from; i < s.size(); i += CharLen(s, i))
    if (s[i] == c) return i;
  return std::string_view::npos;
}

}  // namespace kxplat::detail
