/*
 * Finds the frame span of one key list or of several linked lists, folding each list's span into a
 * running range.
 */
#include "keys.h"

namespace ZQR_CORE {

void GetKeyFrameRange(const Key& first, float* firstFrame, float* lastFrame) {
    *firstFrame = *lastFrame = 0;
    const int32_t n = first.Count();
    if (n == 0) return;
    // Frames are taken by position, not compared: keys at 10, 5 and 20 give 10 and 20. A single
    // key gives the same frame twice.
    if (auto* k = static_cast<const Key*>(first.ElementAt(0))) *firstFrame = *lastFrame = k->GetFrame();
    if (auto* k = static_cast<const Key*>(first.ElementAt(n - 1))) *lastFrame = k->GetFrame();
}

void MergeFrameRange(bool* any, float* first, float* last, float partFirst, float partLast) {
    // The first range is copied, so the caller's outputs need no starting value.
    if (!*any) {
        *first = partFirst;
        *last = partLast;
        *any = true;
        return;
    }
    if (partFirst < *first) *first = partFirst;
    if (partLast > *last) *last = partLast;
}

bool GetFrameRangeOfLists(Ref* const* links, size_t count, float* first, float* last) {
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        // The cast gives null both for a null link and for a link that is no key list.
        auto* keys = dynamic_cast<const Key*>(links[i]);
        if (!keys) continue;
        float f, l;
        GetKeyFrameRange(*keys, &f, &l);
        MergeFrameRange(&any, first, last, f, l);
    }
    return any;
}

}  // namespace ZQR_CORE
