/*
 * Builds a class's parameter table from its descriptor rows and answers lookups by member id. The
 * lookups go through a sorted index with a memory of the last answer, so each change of the
 * parameters has to end in Reindex.
 */
#include "registry.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "laid_out_storage.h"
#include "zqr_common.h"

namespace ZQR_CORE {

ClassInfo::ClassInfo(IRef* prototype, const MemberDescriptor* rows, int32_t count) : prototype_(prototype) {
    parameters_.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) parameters_.emplace_back(&rows[i]);
    Reindex();
}

ClassInfo::ClassInfo(const ClassInfo& other)
    : prototype_(other.prototype_),
      parameters_(other.parameters_),
      byId_(other.byId_),
      lastId_(other.lastId_),
      lastIndex_(other.lastIndex_) {
    ForgetStoragePlan(this);
}

ClassInfo::ClassInfo(const ClassInfo& other, std::pmr::memory_resource* memory)
    : prototype_(other.prototype_),
      parameters_(other.parameters_, memory),
      byId_(other.byId_, memory),
      lastId_(other.lastId_),
      lastIndex_(other.lastIndex_) {
    ForgetStoragePlan(this);
}

namespace {

class TrackedResource : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        // Blocks are 8-aligned; nothing here asks for more.
        void* p = alignment <= 8 && bytes <= UINT32_MAX ? zqMemAlloc(nullptr, static_cast<uint32_t>(bytes)) : nullptr;
        // A memory resource reports failure by throwing, not by null, so containers on it throw
        // where direct callers of zqMemAlloc test a pointer.
        if (!p) throw std::bad_alloc();
        return p;
    }
    void do_deallocate(void* p, std::size_t, std::size_t) override { zqMemFree(nullptr, p); }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource* TrackedMemory() {
    static TrackedResource resource;
    return &resource;
}

void ClassInfo::Reindex() {
    ForgetStoragePlan(this);
    byId_.clear();
    byId_.reserve(parameters_.size());
    for (size_t i = 0; i < parameters_.size(); ++i)
        byId_.emplace_back(parameters_[i].GetMemberId(), static_cast<int32_t>(i));
    std::sort(byId_.begin(), byId_.end());
    lastId_ = INT32_MIN;
    // Stores a true answer for INT32_MIN, so IndexOf needs no separate empty state.
    lastIndex_ = Search(lastId_);
}

int32_t ClassInfo::Search(int32_t memberId) const {
    // INT32_MIN sorts before any real index, so the search lands on the id's first pair. With
    // (5,0), (5,3), (7,1), id 5 gives 0, while id 6 stops at (7,1) and gives -1.
    auto at = std::lower_bound(byId_.begin(), byId_.end(), std::make_pair(memberId, INT32_MIN));
    return at != byId_.end() && at->first == memberId ? at->second : -1;
}

void ClassInfo::ReplaceParameter(int32_t memberId, const CParameter& parameter) {
    const int32_t i = IndexOf(memberId);
    if (i < 0) return;
    parameters_[size_t(i)] = parameter;
    // The new descriptor may carry another member id, which would leave the sorted index wrong.
    Reindex();
}

void ClassInfo::AddParameter(const CParameter& parameter) {
    parameters_.push_back(parameter);
    Reindex();
}

}  // namespace ZQR_CORE
