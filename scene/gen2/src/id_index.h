// The on-demand index of a list's IDs: built on the first lookup that the
// position guess misses, dropped by every change that can move or renumber an
// element. Lookups give the first position holding an ID, as a scan would.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zqr_common.h"

namespace ZQR_CORE {

class IdIndex {
public:
    IdIndex() = default;
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;
    ~IdIndex() { zqMemFree(nullptr, entries_); }

    void Invalidate() { valid_ = false; }

    // getId(position) gives the ID at a position; -1 when no position holds id.
    template <class GetId>
    int32_t Find(int32_t id, int32_t count, GetId getId) {
        if (count < kScanBelow) {
            for (int32_t i = 0; i < count; ++i)
                if (getId(i) == id) return i;
            return -1;
        }
        if (!valid_ && !Build(count, getId)) {
            for (int32_t i = 0; i < count; ++i)  // no memory for the index
                if (getId(i) == id) return i;
            return -1;
        }
        if (run_) {
            // Every position holds its ID's offset from the first: no lookup.
            const int64_t at = int64_t(id) - first_;
            return at >= 0 && at < count ? int32_t(at) : -1;
        }
        if (increasing_) {
            // IDs rise with the positions, each held once: a run from an
            // offset is found at once, anything else by halving.
            const int64_t guess = int64_t(id) - getId(0);
            if (guess >= 0 && guess < count && getId(int32_t(guess)) == id) return int32_t(guess);
            int32_t low = 0, high = count;
            while (low < high) {
                const int32_t mid = low + (high - low) / 2;
                if (getId(mid) < id) low = mid + 1;
                else high = mid;
            }
            return low < count && getId(low) == id ? low : -1;
        }
        const Entry key{id, INT32_MIN};
        const Entry* at = std::lower_bound(entries_, entries_ + size_, key, Less);
        return at != entries_ + size_ && at->id == id ? at->position : -1;
    }

private:
    static constexpr int32_t kScanBelow = 16;

    struct Entry {
        int32_t id;
        int32_t position;
    };
    static bool Less(const Entry& a, const Entry& b) {
        return a.id != b.id ? a.id < b.id : a.position < b.position;
    }

    template <class GetId>
    bool Build(int32_t count, GetId getId) {
        increasing_ = true;
        first_ = getId(0);
        run_ = first_ <= INT32_MAX - count;
        for (int32_t i = 1; i < count && increasing_; ++i) {
            const int32_t id = getId(i);
            increasing_ = getId(i - 1) < id;
            run_ = run_ && int64_t(id) == int64_t(first_) + i;
        }
        run_ = run_ && increasing_;
        if (increasing_) {
            valid_ = true;
            return true;
        }
        zqMemFree(nullptr, entries_);
        entries_ = static_cast<Entry*>(zqMemAlloc(nullptr, static_cast<uint32_t>(count) * sizeof(Entry)));
        size_ = 0;
        if (!entries_) return false;
        for (int32_t i = 0; i < count; ++i) entries_[i] = Entry{getId(i), i};
        size_ = count;
        std::sort(entries_, entries_ + size_, Less);
        valid_ = true;
        return true;
    }

    Entry* entries_ = nullptr;
    int32_t size_ = 0;
    bool valid_ = false;
    bool increasing_ = false;  // no entries needed
    bool run_ = false;         // and the IDs are first_, first_ + 1, ...
    int32_t first_ = 0;
};

}  // namespace ZQR_CORE
