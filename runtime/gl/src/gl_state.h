// gl_state.h - the OpenGL back end's library-wide state: capabilities,
// screen constants and the last projection.
#pragma once

#include "kxruntime_gl.h"

namespace kxgl {

struct Caps {
    Sint32 textureUnits;
    Float32 maxShininess;
    bool probed;
};

// Screen rectangle in pixels relative to the centre.
struct Screen {
    Float32 width, height;
    Float32 hw, hh;
    Float32 left, right, top, bottom;
};

struct State {
    Caps caps;
    Screen screen;
    KXS_MATRIX projection;  // the library's depth convention
    Sint32 projectionKind;
};

State &GlState();

}  // namespace kxgl
