/*
 * Stores a growing byte sequence in equal pages and maps a position to a page by division and
 * remainder. Appending aligns the end, adds zeroed pages when needed and copies the data in;
 * reading and patching stay within the length reached so far.
 */
#include "kxw_paged_buffer.h"

#include <cstring>
#include <new>

#include "kxwriter.h"

std::unique_ptr<KXWPagedBuffer> KXWPagedBuffer::Create(size_t pageSize) {
  if (pageSize == 0) return nullptr;
  // The constructor is private, so std::make_unique cannot be used here.
  return std::unique_ptr<KXWPagedBuffer>(new (std::nothrow) KXWPagedBuffer(pageSize));
}

KXWPagedBuffer::~KXWPagedBuffer() = default;

// On failure the pages already added stay, but length_ is unchanged, so the contents are as
// before.
bool KXWPagedBuffer::Reserve(size_t newLength) {
  try {
    while (pages_.size() * pageSize_ < newLength) {
      std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[pageSize_]);
      if (!page) return false;
      std::memset(page.get(), 0, pageSize_);
      pages_.push_back(std::move(page));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

int64_t KXWPagedBuffer::Append(const void* bytes, size_t count, size_t alignment) {
  size_t start = length_;
  if (alignment > 1) {
    // Length 10 becomes 12 both for alignment 4, by masking, and for alignment 6, by remainder.
    if ((alignment & (alignment - 1)) == 0) start = (start + alignment - 1) & ~(alignment - 1);
    else if (start % alignment != 0) start += alignment - start % alignment;
  }
  // Most appends are a line of text or a word that fits in the last page's
  // room: no page arithmetic for those.
  if (bytes && count && !pages_.empty()) {
    const size_t lastStart = (pages_.size() - 1) * pageSize_;
    const size_t off = start - lastStart;
    // off wraps around when start lies before the last page, which spare pages from a failed
    // Reserve can cause; the first test rejects that.
    if (start >= lastStart && off <= pageSize_ && count <= pageSize_ - off) {
      std::memcpy(pages_.back().get() + off, bytes, count);
      length_ = start + count;
      return static_cast<int64_t>(start);
    }
  }
  if (!Reserve(start + count)) return KXW_PB_NO_MEMORY;
  // Pages start zeroed and the buffer never shrinks, so padding is zero.
  length_ = start + count;
  if (bytes && count) WriteAt(start, bytes, count);
  return static_cast<int64_t>(start);
}

int64_t KXWPagedBuffer::WriteAt(size_t position, const void* bytes, size_t count) {
  // Subtracting avoids the overflow that position + count could have.
  if (position > length_ || count > length_ - position) return KXW_PB_OUT_OF_RANGE;
  const uint8_t* src = static_cast<const uint8_t*>(bytes);
  size_t pos = position;
  while (count) {
    size_t page = pos / pageSize_, off = pos % pageSize_;
    // With 16-byte pages, 5 bytes at position 14 are split into 2 and 3.
    size_t n = pageSize_ - off < count ? pageSize_ - off : count;
    std::memcpy(pages_[page].get() + off, src, n);
    src += n;
    pos += n;
    count -= n;
  }
  return static_cast<int64_t>(position);
}

int64_t KXWPagedBuffer::ReadAt(size_t position, void* out, size_t count) const {
  if (position > length_ || count > length_ - position) return KXW_PB_OUT_OF_RANGE;
  uint8_t* dst = static_cast<uint8_t*>(out);
  size_t pos = position;
  while (count) {
    size_t page = pos / pageSize_, off = pos % pageSize_;
    size_t n = pageSize_ - off < count ? pageSize_ - off : count;
    std::memcpy(dst, pages_[page].get() + off, n);
    dst += n;
    pos += n;
    count -= n;
  }
  return static_cast<int64_t>(position);
}

size_t KXWPagedBuffer::WriteOut(KXWStream& stream) const {
  ForEachBlock([&](const uint8_t* p, size_t n) { stream.Write(p, n); });
  return length_;
}
