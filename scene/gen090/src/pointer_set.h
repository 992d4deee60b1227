// A set of non-null pointers in one open-addressed table: every block the
// library allocates is entered and every block it frees is looked up, so the
// set must not allocate a node per entry as std::unordered_set does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zqr090 {

class PointerSet {
 public:
    PointerSet() = default;
    PointerSet(const PointerSet&) = delete;
    PointerSet& operator=(const PointerSet&) = delete;
    ~PointerSet() { std::free(slots_); }

    size_t size() const { return size_; }

    bool contains(const void* p) const {
        if (!p || !slots_) return false;
        for (size_t i = Home(p);; i = (i + 1) & mask_) {
            if (slots_[i] == p) return true;
            if (!slots_[i]) return false;
        }
    }

    // False when p was there already (or is null). Throws std::bad_alloc
    // when the table cannot grow (nothing changes then).
    bool insert(const void* p) {
        if (!p) return false;
        if ((size_ + 1) * 2 > capacity()) Grow();
        size_t i = Home(p);
        for (; slots_[i]; i = (i + 1) & mask_)
            if (slots_[i] == p) return false;
        slots_[i] = p;
        ++size_;
        return true;
    }

    // False when p was not there. Later entries of the run move back so that
    // no probe stops early (no tombstones).
    bool erase(const void* p) {
        if (!p || !slots_) return false;
        size_t i = Home(p);
        for (; slots_[i] != p; i = (i + 1) & mask_)
            if (!slots_[i]) return false;
        for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
            const size_t home = Home(slots_[j]);
            // slots_[j] may fill the hole at i when i lies between its home and j.
            if (((j - home) & mask_) >= ((j - i) & mask_)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = nullptr;
        --size_;
        return true;
    }

    template <class F>
    void for_each(F&& f) const {
        for (size_t i = 0; slots_ && i <= mask_; ++i)
            if (slots_[i]) f(const_cast<void*>(slots_[i]));
    }

    void clear() {
        std::free(slots_);
        slots_ = nullptr;
        mask_ = 0;
        size_ = 0;
    }

 private:
    size_t capacity() const { return slots_ ? mask_ + 1 : 0; }

    size_t Home(const void* p) const {
        uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
        return static_cast<size_t>(h) & mask_;
    }

    void Grow() {
        const size_t capacity = slots_ ? 2 * (mask_ + 1) : 1024;
        auto* fresh = static_cast<const void**>(std::calloc(capacity, sizeof(void*)));
        if (!fresh) throw std::bad_alloc();
        const void** old = slots_;
        const size_t oldCapacity = slots_ ? mask_ + 1 : 0;
        slots_ = fresh;
        mask_ = capacity - 1;
        for (size_t i = 0; i < oldCapacity; ++i) {
            if (!old[i]) continue;
            size_t k = Home(old[i]);
            while (slots_[k]) k = (k + 1) & mask_;
            slots_[k] = old[i];
        }
        std::free(old);
    }

    const void** slots_ = nullptr;
    size_t mask_ = 0;
    size_t size_ = 0;
};

}  // namespace zqr090
