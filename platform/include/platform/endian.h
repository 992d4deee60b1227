// Explicit byte order for file formats. Values are assembled byte by byte, so
// the result never depends on the host's order or alignment.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace kxplat {

enum class Endian { Little, Big };

template <Endian E, std::unsigned_integral T>
constexpr T LoadUInt(const uint8_t* p) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    size_t shift = (E == Endian::Little ? i : sizeof(T) - 1 - i) * 8;
    v = static_cast<T>(v | static_cast<T>(T{p[i]} << shift));
  }
  return v;
}

template <Endian E, std::unsigned_integral T>
constexpr void StoreUInt(uint8_t* p, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) {
    size_t shift = (E == Endian::Little ? i : sizeof(T) - 1 - i) * 8;
    p[i] = static_cast<uint8_t>(v >> shift);
  }
}

}  // namespace kxplat
