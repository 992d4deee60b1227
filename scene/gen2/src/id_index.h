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
};

}  // namespace ZQR_CORE
