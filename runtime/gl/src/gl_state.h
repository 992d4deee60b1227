// gl_state.h - the OpenGL back end's library-wide state: capabilities,
// screen constants, the last projection, the draw settings, the light slots
// and the standard shader system.
#pragma once

#include "kxruntime_gl.h"

namespace kxgl {

struct Caps {
    Sint32 textureUnits;
    Sint32 textureCoords;  // units with a texture matrix
    Float32 maxShininess;
    bool probed;
};

// Screen rectangle in pixels relative to the centre.
struct Screen {
    Float32 width, height;
    Float32 hw, hh;
    Float32 left, right, top, bottom;
};

// Debug line settings and the shadow and user-sampler entries the texture
// stages and the shader binding read.
struct DrawSettings {
    Float32 normalLength, tangentLength, binormalLength;
    Float32 normalColor[4], tangentColor[4], binormalColor[4], resetColor[4];
    struct Shadow {
        Uint32 texture;
        Float32 matrix[16];
        Float32 color[3];
    } shadow[2];
    Uint32 userSampler[6];
};

struct Lights {
    KXS_LIGHT_SLOT slot[KXD_LIGHT_SLOT_COUNT];
    Float32 ambient[4];
    KXS_MATRIX matrix;
    KXS_SHADER_LIGHTS shader;
};

struct StdShader {
    Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT];
    KXS_STDSHADER_KEY *keys;          // compiled keys, sorted
    KXS_STDSHADER_PROGRAM *records;   // compiled, then pending
    Sint32 capacity, registered, compiled;
    KXS_STDSHADER_KEY lastKey;        // all ones when none
    const KXS_STDSHADER_PROGRAM *current;
    bool unbound;  // no program and no assembly targets are in use
    Sint32 lastMaterial, lastPass;
    KXS_STDSHADER_KEY plainKey, plainTexturedKey;
    Float32 userUniform[KXD_STDSHADER_USER_UNIFORMS][4];
    Float32 dualParaboloid[9];
    Uint32 failedVertex, failedFragment, failedProgram;
    const char *failedVertexText, *failedFragmentText;
};

// Fog, the material cache, the overrides and the debug colour generator.
struct Material {
    bool fogOn;
    Float32 fogStart, fogEnd, fogDensity;
    Uint32 lastFlags;  // all ones when none
    const void *lastColor;
    const void *lastLogic;
    Sint32 diffuseMode, ambientMode;
    Float32 diffuse[3], ambient[3];
    struct {
        Sint32 mode;
        Float32 value;
    } lodBias[KXD_TEXMAPKIND_COUNT];
    Uint32 random;
    KXMaterialStepHook hook;
    // The material colours last sent (without colour tracking): another
    // record of the same values sends them again for nothing, and each
    // change costs the driver a revalidation at the next draw.
    struct {
        bool valid;
        Uint32 face;
        Float32 values[17];  // ambient, diffuse, specular, emission, shininess
    } sentColour;
};

// What the draw code did, for callers that watch the state traffic.
struct Counters {
    Uint32 flagApplies, colorApplies, logicApplies;
    Uint32 arrayBinds, arrayLocks;
    // Line batches begun, with the colours of the last 32.
    Uint32 lineBatches;
    Float32 lineColours[32][4];
};

// Primitive drawing settings.
struct Primitive {
    Float32 matrix[16];
    Float32 diffuse[4], ambient[3], specular, shininess, emission[4];
    Sint32 blendMode, format;
};

struct State {
    Caps caps;
    Screen screen;
    KXS_MATRIX projection;  // the library's depth convention
    Sint32 projectionKind;
    DrawSettings draw;
    KXS_DRAW_CONTEXT context;
    Lights lights;
    StdShader shader;
    KXS_TEXINFO_LIST *texList;  // the current texture list
    Material material;
    Counters counters;
    Primitive primitive;
    Sint32 lockedList;  // vertex list index whose arrays are locked, or -1
    const void *lockedDesc;
    // Client arrays the object draw enabled and the buffers it bound, each
    // valid while its flag is set and only inside an object draw: callers
    // may change them between draws.
    Uint32 clientArrays;
    Uint32 arrayBuffer, elementBuffer;
    bool clientKnown, arrayBufferKnown, elementBufferKnown;
    bool drawing;
};

// Debug colour generator: seed, then draws of 15 bits.
void SeedRandom(Uint32 seed);
Sint32 NextRandom();

// The map-kind index of a texture map type word, or -1.
Sint32 MapKindIndex(Uint32 mapType);

// The two colours of a strip in the strip colour mode, from the draw
// context's meshset and sub-object.
void StripColourPair(Sint32 strip, Float32 a[3], Float32 b[3]);

// Locked vertex arrays of the draw loops.
void UnlockArrays();
// Drops the draw loops' cache of enabled client arrays and bound buffers
// (after other code switched arrays, and when a draw ends).
void ForgetClientArrays();

// Start values, the first time the state is used.
State MakeInitialState();

// Inline: the draw loops reach the state many times per meshset.
inline State &GlState()
{
    static State state = MakeInitialState();
    return state;
}

// Start values, also used by the init calls.
void InitLightState(Lights &lights);
void InitStdShaderState(StdShader &shader);

}  // namespace kxgl
