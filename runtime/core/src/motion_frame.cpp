// motion_frame.cpp - maps a frame into a motion's or channel's range by its
// repeat type.
#include "core_internal.h"

namespace {

// The whole number of spans in q, taken toward zero and one less for a
// negative quotient.
Float32 SpanCount(Float32 q)
{
    const Float32 m = std::trunc(q);
    return q < 0.0f ? m - 1.0f : m;
}

}  // namespace

extern "C" {

Sint32 kxCalcMotionFrame(Float32 *out, Uint32 type, Float32 start, Float32 end, Float32 frame)
{
    *out = frame;
    if (type & KXD_SMOTIPTYPE_TRIGGER) return 1;
    const Float32 span = end - start;
    switch (type & 0x1F0000u) {
    case KXD_MOTIONTYPE_NOREPEAT:
        return start <= frame && frame < end;
    case KXD_MOTIONTYPE_CONSTREPEAT:
        if (frame < start) *out = start;
        else if (frame >= end) *out = end;
        return 1;
    case KXD_MOTIONTYPE_REPEAT: {
        if (start <= frame && frame < end) return 1;
        // An empty range has nowhere else to go.
        if (!(span > 0.0f)) {
            *out = start;
            return 1;
        }
        const Float32 m = SpanCount((frame - start) / span);
        *out = frame - span * m;
        return 1;
    }
    case KXD_MOTIONTYPE_MIRROR: {
        if (!(span > 0.0f)) {
            *out = start;
            return 1;
        }
        const Float32 d = frame - start;
        const Float32 m = SpanCount(d / span);
        if (std::fmod(m, 2.0f) != 0.0f) *out = start + span * (m + 1.0f) - d;
        else *out = frame - span * m;
        return 1;
    }
    default:  // OFFSET is not supported; no or several repeat bits
        return 0;
    }
}

}  // extern "C"
