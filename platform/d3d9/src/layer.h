// layer.h - the device layer's inner records: device state, resource data,
// compiled shaders and constant tables.
#pragma once

#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kxd3d9.h"

namespace kxd3d {

constexpr int kRegisters = 1024;  // float4 constant registers per stage

struct TextureLevel {
    UINT width = 0, height = 0;
    std::vector<uint8_t> bytes;  // rows top first
    UINT pitch = 0;
};

struct TextureData {
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    DWORD usage = 0;
    std::vector<TextureLevel> levels;
    unsigned gl = 0;        // OpenGL texture (default pool only)
    bool dirty = true;      // levels changed since the last upload
};

struct BufferData {
    std::vector<uint8_t> bytes;
    DWORD usage = 0;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    D3DFORMAT format = D3DFMT_UNKNOWN;  // index buffers
    unsigned gl = 0;
    uint64_t glSerial = 0;  // new for every OpenGL buffer made (names are reused)
    UINT lockOffset = 0, lockSize = 0;
    DWORD lockFlags = 0;
    bool locked = false;
};

// One uniform the stage uses, with its place in the register file.
struct Uniform {
    std::string name;      // as reflected: "u_Fog.color", "u_Bones[0]"
    unsigned glType = 0;
    int size = 1;          // array elements
    int registerIndex = 0;
    int registerCount = 0;  // per element: rows of a matrix, else 1
    bool sampler = false;
};

struct ShaderData {
    bool vertex = true;
    std::string text;  // finished GLSL source
    std::vector<Uniform> uniforms;
};

// The constant tree built from the reflected names.
struct ConstantNode {
    std::string name;
    D3DXCONSTANT_DESC desc{};
    std::vector<std::unique_ptr<ConstantNode>> members;   // struct members
    std::vector<std::unique_ptr<ConstantNode>> elements;  // array elements
    int firstRegister = 0;
    int registerCount = 0;
    int leafRows = 1;       // rows per element of a leaf
    bool isSampler = false;
    bool isInt = false;
};

struct ConstantTableData {
    bool vertex = true;
    std::vector<std::unique_ptr<ConstantNode>> roots;
};

// Parses a code blob; false when it is not one of ours.
bool ReadCodeBlob(const void *code, bool *vertex, std::string *text);
// Compiles one stage alone and reflects its uniforms; false with the log.
bool ReflectStage(bool vertex, const std::string &text, std::vector<Uniform> *uniforms, std::string *log);
std::unique_ptr<ConstantTableData> BuildConstantTable(bool vertex, const std::vector<Uniform> &uniforms);

struct Program {
    unsigned gl = 0;
    bool ok = false;
    int pixelOffset = -1, viewport = -1;  // the layer's own uniforms
    uint64_t vertexUploaded = 0, pixelUploaded = 0;  // register versions sent
    D3DVIEWPORT9 viewportSent{};                     // for the layer's own uniforms
    bool viewportKnown = false;
    std::vector<std::pair<int, const Uniform *>> vertexUniforms;  // location, uniform
    std::vector<std::pair<int, const Uniform *>> pixelUniforms;
};

struct Stream {
    IDirect3DVertexBuffer9 *buffer = nullptr;
    UINT offset = 0, stride = 0;
};

struct DeviceState {
    D3DCAPS9 caps{};
    D3DPRESENT_PARAMETERS parameters{};
    DWORD behaviour = 0;
    bool gl = true;
    bool recording = false;
    std::vector<std::string> log;
    KxD3dPresentHook presentHook = nullptr;
    void *presentUser = nullptr;

    DWORD renderStates[KXD3D_RENDERSTATE_COUNT] = {};
    DWORD samplerStates[KXD3D_STAGE_COUNT][KXD3D_SAMPLERSTATE_COUNT] = {};
    IDirect3DTexture9 *textures[KXD3D_STAGE_COUNT] = {};
    IDirect3DVertexDeclaration9 *declaration = nullptr;
    IDirect3DVertexShader9 *vertexShader = nullptr;
    IDirect3DPixelShader9 *pixelShader = nullptr;
    Stream streams[4];
    IDirect3DIndexBuffer9 *indices = nullptr;
    D3DVIEWPORT9 viewport{};
    bool inScene = false;
    std::vector<float> vertexRegisters, pixelRegisters;

    // OpenGL objects
    unsigned framebuffer = 0, colour = 0, depth = 0;
    unsigned samplers[KXD3D_STAGE_COUNT] = {};
    unsigned scratchBuffer = 0, scratchIndexBuffer = 0, vertexArray = 0;
    std::map<std::pair<const void *, const void *>, Program> programs;
    std::pair<const void *, const void *> lastProgramKey{};
    Program *lastProgram = nullptr;  // the entry of lastProgramKey
    IDirect3DVertexShader9 *fixedVertex = nullptr;          // null vertex shader stand-in
    IDirect3DVertexShader9 *fixedVertexT = nullptr;         // the same for POSITIONT vertices
    IDirect3DPixelShader9 *fixedPixel = nullptr;            // null pixel shader stand-in
    // Draw-time caches: the stage bindings stay valid until a stage changes
    // or another device draws; the attributes enabled on this device's
    // vertex array.
    bool stagesValid = false;
    bool renderValid = false;  // render states and viewport, the same way
    // Bumped by every register write; a program re-sends its uniforms only
    // when the registers changed since its last upload.
    uint64_t vertexVersion = 1, pixelVersion = 1;
    uint32_t enabledAttributes = 0;
    // What the vertex array was last pointed at (declaration, stream 0 and the
    // index buffer, by serial): an unchanged input is not specified again.
    uint64_t inputDeclaration = 0, inputBuffer = 0, inputIndices = 0;
    UINT inputOffset = 0, inputStride = 0;
};

void Record(DeviceState *state, const char *format, ...) __attribute__((format(printf, 2, 3)));
// 1, 2, 3, ... for objects whose addresses or names may be reused.
uint64_t NextSerial();

// OpenGL side of the device (gl_device.cpp).
bool CreateGlTarget(DeviceState *s);
void DestroyGl(DeviceState *s);
// The shaders that stand in for null shaders; false when one fails.
bool CreateFixedShaders(IDirect3DDevice9 *device);
void GlClear(DeviceState *s, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
void GlReadBackBuffer(DeviceState *s, std::vector<uint8_t> *rows);  // BGRA, top row first
void GlUploadTexture(TextureData *t);
void GlDeleteTexture(TextureData *t);
void GlUploadBuffer(BufferData *b, bool index, UINT offset, UINT size, bool discard);
void GlDeleteBuffer(BufferData *b);
void GlForgetShader(DeviceState *s, const void *shader);
// Draws with the current state; vertices either from the streams or from a
// caller array (up != null).
void GlDraw(IDirect3DDevice9 *device, D3DPRIMITIVETYPE type, UINT vertexCount, INT baseVertex, UINT startVertex,
            bool indexed, UINT startIndex, UINT indexCount, const void *up, UINT upStride);

UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives);
UINT BytesPerPixel(D3DFORMAT format);
bool IsDxtFormat(D3DFORMAT format);

}  // namespace kxd3d
