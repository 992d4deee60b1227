// Channel values at a frame, for keys that are evaluated rather than read
// from their curves and for motions sampled frame by frame.
#pragma once

#include <maya/graph.h>

// The value of channel `code` of the entry (or of `node`, for channels of
// materials, cameras and lights) at `frame`; Maya's current time is left
// at the frame. `falseSide` picks the false side of a condition node.
float mthGetChannelValue(int shapeID, int code, float frame, const MObject& node, bool falseSide);
// The entry's rotation as a quaternion (x, y, z, w) at `frame`.
void mthGetQuaternionAtTime(int shapeID, float frame, float out[4]);
