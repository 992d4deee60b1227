// Byte buffers kept in fixed-size pages: appending never moves what is
// already there, and patching a position is a direct page lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class KXWStream;

// Results below zero are failures.
inline constexpr int64_t KXW_PB_NO_BUFFER = -3;
inline constexpr int64_t KXW_PB_OUT_OF_RANGE = -2;
inline constexpr int64_t KXW_PB_NO_MEMORY = -1;

class KXWPagedBuffer {
 public:
  // Null for a page size of 0.
  static std::unique_ptr<KXWPagedBuffer> Create(size_t pageSize);
  ~KXWPagedBuffer();

  // Pads with zero bytes to a multiple of `alignment` (0 or 1: none), then
  // appends `count` bytes (zeros when `bytes` is null). Returns the position
  // of the first appended byte.
  int64_t Append(const void* bytes, size_t count, size_t alignment);
  // Overwrites bytes already written.
  int64_t WriteAt(size_t position, const void* bytes, size_t count);
  int64_t ReadAt(size_t position, void* out, size_t count) const;
  size_t Length() const { return length_; }
  size_t PageSize() const { return pageSize_; }
  // Returns the bytes written.
  size_t WriteOut(KXWStream& stream) const;
  template <class F>
  void ForEachBlock(F&& f) const {
    size_t left = length_;
    for (const auto& page : pages_) {
      size_t n = left < pageSize_ ? left : pageSize_;
      if (n == 0) break;
      f(page.get(), n);
      left -= n;
    }
  }

 private:
  explicit KXWPagedBuffer(size_t pageSize) : pageSize_(pageSize) {}
  bool Reserve(size_t newLength);

  size_t pageSize_;
  size_t length_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> pages_;
};
