/*
 * Reports the first and last frame that the animation items reach, and tells which key lists hold
 * angles. A query goes down the tree: a Motion asks its TRS motion and its item, and these scan
 * their own links. Partial ranges are merged into one on the way back.
 */
#include "motion.h"

#include "animations.h"
#include "error.h"

namespace ZQR_CORE {

MorphTarget::MorphTarget() : WithLinks(DrawID(0x27000)) {}

bool Motion::GetFrameRange(float* first, float* last) const {
    bool any = false;
    float f = 0, l = 0;
    // The count 3 covers kUserFloat, kUserUID and kDisplay, links 1 to 3, so these must stay side
    // by side in the enum.
    if (GetFrameRangeOfLists(&links_[kUserFloat], 3, &f, &l)) MergeFrameRange(&any, first, last, f, l);
    if (links_[kTRSMotion] && links_[kTRSMotion]->GetFrameRange(&f, &l)) MergeFrameRange(&any, first, last, f, l);
    if (links_[kItem] && links_[kItem]->GetFrameRange(&f, &l)) MergeFrameRange(&any, first, last, f, l);
    return any;
}

// Links 3 to 5 are compared by pointer; the null test keeps an empty rotation link from matching a
// null argument.
bool TRSMotion::HoldsAngleKeys(const Ref* keys) const {
    return keys && (links_[kRotation] == keys || links_[kRotation + 1] == keys || links_[kRotation + 2] == keys);
}

bool TRSMotion::GetFrameRange(float* first, float* last) const {
    return GetFrameRangeOfLists(links_, 10, first, last);
}

bool ModelMotion::GetFrameRange(float* first, float* last) const {
    bool any = false;
    float f = 0, l = 0;
    if (GetFrameRangeOfLists(&links_[kShapeKey], 1, &f, &l)) MergeFrameRange(&any, first, last, f, l);
    if (auto* targets = static_cast<const List*>(links_[kMorphTarget])) {
        // No count is needed: the walk ends at the first index that yields null.
        for (int32_t i = 0;; ++i) {
            auto* t = static_cast<const MorphTarget*>(targets->ElementAt(i));
            if (!t) break;
            if (GetFrameRangeOfLists(&t->links_[MorphTarget::kWeight], 1, &f, &l))
                MergeFrameRange(&any, first, last, f, l);
        }
    }
    return any;
}

bool CameraMotion::HoldsAngleKeys(const Ref* keys) const {
    return keys && (links_[kRoll] == keys || links_[kAngle] == keys);
}

bool CameraMotion::GetFrameRange(float* first, float* last) const {
    return GetFrameRangeOfLists(links_, 10, first, last);
}

bool LightMotion::HoldsAngleKeys(const Ref* keys) const {
    return keys && (links_[kOuterAngle] == keys || links_[kInnerAngle] == keys);
}

bool LightMotion::GetFrameRange(float* first, float* last) const {
    return GetFrameRangeOfLists(links_, 16, first, last);
}

}  // namespace ZQR_CORE
