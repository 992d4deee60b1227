// Links of object chains and node trees, made in batches (reader and upgrade).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zqr.h"

// Links into a chain are made in batches. The library grows a chain's array
// by the elements it joins, one reallocation per link; joining a batch of
// fresh elements first (by links that are undone at once) lets the real links
// move the batch into the chain in one step.
constexpr size_t kLinkBatch = 512;

struct PendingLink {
    ZQR_HANDLE anchor;
    ZQR_HANDLE element;
    uint32_t forward;   // set on the anchor
    uint32_t backward;  // set on the element; its result counts
};

class LinkBatch {
public:
    LinkBatch(uint32_t joinForward, uint32_t joinBackward) : joinForward_(joinForward), joinBackward_(joinBackward) {}

    bool Full() const { return links_.size() >= kLinkBatch; }
    void Add(const ZQR_HANDLE& anchor, const ZQR_HANDLE& element, uint32_t forward, uint32_t backward) {
        links_.push_back({anchor, element, forward, backward});
    }

    // Makes the links in read order; the first failing result, or 0.
    int Flush() {
        if (links_.empty()) return 0;
        ZQR_HANDLE none;
        zqInitHandle(&none, 0);
        for (size_t i = 1; i < links_.size(); ++i)
            zqSetHandle(&links_[i - 1].element, 0, joinForward_, &links_[i].element);
        for (size_t i = 1; i < links_.size(); ++i) {
            zqSetHandle(&links_[i - 1].element, 0, joinForward_, &none);
            zqSetHandle(&links_[i].element, 0, joinBackward_, &none);
        }
        int result = 0;
        for (PendingLink& l : links_) {
            zqSetHandle(&l.anchor, 0, l.forward, &l.element);
            const int rc = zqSetHandle(&l.element, 0, l.backward, &l.anchor);
            if (rc && !result) result = rc;
        }
        links_.clear();
        return result;
    }

private:
    uint32_t joinForward_;
    uint32_t joinBackward_;
    std::vector<PendingLink> links_;
};
