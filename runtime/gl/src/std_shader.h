// std_shader.h - what the standard shader files share inside the library.
#pragma once

#include "gl_state.h"

namespace kxgl {

// The profile of a primitive draw: lit, textured, sphere-mapped.
void PrimitiveProfile(Sint32 profile[KXE_STDPROF_COUNT], Sint32 lit, Sint32 textured, Sint32 sphereMap);

// The texture unit of every sampler slot (-1 when its map is absent) and
// the coordinate word of each map that has one, counted in preamble order.
struct ProfileUnits {
    Sint32 unit[KXE_STDS_COUNT];
    Sint32 coord[KXE_STDS_COUNT];
};
void GetProfileUnits(const Sint32 profile[KXE_STDPROF_COUNT], ProfileUnits &out);

}  // namespace kxgl
