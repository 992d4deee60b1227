/*
 * Gives the materials of one object integer IDs that do not clash, and answers later lookups from
 * the same map. AddMaterial collects (node, material) pairs, then Assign either keeps their
 * qualified IDs or numbers all of them from 0. Reference may add entries of its own, so it belongs
 * after Assign, and Clear must come before the next object.
 */
#include "upgrade_ids.h"

#include <limits>

void UpgradeIds::Clear() {
    order_.clear();
    ids_.clear();
    taken_.clear();
    next_ = 0;
    renumber_ = false;
}

void UpgradeIds::AddMaterial(int32_t node, int32_t id) {
    const uint64_t key = Key(node, id);
    // A pair added twice keeps its first place in order_ and so gets one number.
    if (ids_.emplace(key, 0).second) order_.push_back(key);
}

void UpgradeIds::Assign() {
    renumber_ = false;
    std::unordered_set<uint32_t> seen;
    seen.reserve(order_.size());
    for (uint64_t key : order_) {
        const uint32_t q = Qualified(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key));
        // Node 1 with material 0x10002 qualifies to 0x10002, just as its material 2 does; node
        // 0x8000 sets the sign bit.
        if ((q & 0x80000000u) || !seen.insert(q).second) {
            renumber_ = true;
            break;
        }
    }
    taken_.reserve(order_.size());
    next_ = 0;
    int32_t n = 0;
    for (uint64_t key : order_) {
        const int32_t v = renumber_ ? n++
                                    : static_cast<int32_t>(Qualified(static_cast<int32_t>(key >> 32),
                                                                     static_cast<int32_t>(key)));
        ids_[key] = v;
        taken_.insert(v);
        // Held in 64 bits, so an ID of INT32_MAX still has a successor.
        if (v >= next_) next_ = int64_t(v) + 1;
    }
}

int32_t UpgradeIds::Material(int32_t node, int32_t id) const {
    const auto it = ids_.find(Key(node, id));
    return it != ids_.end() ? it->second : static_cast<int32_t>(Qualified(node, id));
}

int32_t UpgradeIds::Fresh() {
    while (next_ <= std::numeric_limits<int32_t>::max() && taken_.count(static_cast<int32_t>(next_))) ++next_;
    if (next_ > std::numeric_limits<int32_t>::max()) return -1;
    const int32_t v = static_cast<int32_t>(next_++);
    taken_.insert(v);
    return v;
}

int32_t UpgradeIds::Reference(int32_t node, int32_t id) {
    const uint64_t key = Key(node, id);
    if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
    int32_t v;
    const uint32_t q = Qualified(node, id);
    // A missing material can qualify to an ID already in use, hence the taken_ test.
    if (!renumber_ && !(q & 0x80000000u) && !taken_.count(static_cast<int32_t>(q))) {
        v = static_cast<int32_t>(q);
        taken_.insert(v);
    } else {
        v = Fresh();
    }
    ids_.emplace(key, v);
    return v;
}

bool UpgradeIds::Find(int32_t node, int32_t id, int32_t* out) const {
    const auto it = ids_.find(Key(node, id));
    if (it == ids_.end()) return false;
    *out = it->second;
    return true;
}
