// gl_device.cpp - the OpenGL side of the device: the back buffer, resource
// uploads, the stand-in shaders for null shaders, program linking, state
// translation and the draws.
#include <epoxy/gl.h>

#include <cstring>

#include "layer.h"

using namespace kxd3d;

namespace {

// Attribute names and locations by declaration usage.
struct AttributeName {
    // One row of the table below. The row's position is what counts: it doubles as the GL
    // attribute location, so the struct holds no location field.
    int usage, index;
    const char *name;
};
// Row order is the contract here. LocationOf returns the row number and ProgramFor binds the name
// to the same number, so D3DDECLUSAGE_TEXCOORD with index 0, in row 8, reaches a_TexCoord0 at
// location 8. The loops over this table run to 16, so a row added or removed means changing them
// too.
const AttributeName kAttributes[] = {
    {D3DDECLUSAGE_POSITION, 0, "a_Position"},   {D3DDECLUSAGE_BLENDWEIGHT, 0, "a_BlendWeight"},
    {D3DDECLUSAGE_BLENDINDICES, 0, "a_BlendIndices"}, {D3DDECLUSAGE_NORMAL, 0, "a_Normal"},
    {D3DDECLUSAGE_COLOR, 0, "a_Color"},         {D3DDECLUSAGE_COLOR, 1, "a_Color1"},
    {D3DDECLUSAGE_TANGENT, 0, "a_Tangent"},     {D3DDECLUSAGE_BINORMAL, 0, "a_Binormal"},
    {D3DDECLUSAGE_TEXCOORD, 0, "a_TexCoord0"},  {D3DDECLUSAGE_TEXCOORD, 1, "a_TexCoord1"},
    {D3DDECLUSAGE_TEXCOORD, 2, "a_TexCoord2"},  {D3DDECLUSAGE_TEXCOORD, 3, "a_TexCoord3"},
    {D3DDECLUSAGE_TEXCOORD, 4, "a_TexCoord4"},  {D3DDECLUSAGE_TEXCOORD, 5, "a_TexCoord5"},
    {D3DDECLUSAGE_TEXCOORD, 6, "a_TexCoord6"},  {D3DDECLUSAGE_TEXCOORD, 7, "a_TexCoord7"},
};
// Must stay equal to the row of a_Color in kAttributes, counted from 0. GlDraw sets the constant
// white at this location, and after a reorder it would land on some other attribute.
constexpr int kColorLocation = 4;

// Linear search over usage and index together. A pair without a row, such as texture coordinate
// set 8, gives -1, and GlDraw then leaves that element out of the vertex input.
int LocationOf(int usage, int index)
{
    // Screen positions share location 0 with ordinary ones. Which of the two the vertex holds is
    // settled by GlDraw's choice of shader, not by the attribute.
    if (usage == D3DDECLUSAGE_POSITIONT) usage = D3DDECLUSAGE_POSITION;
    for (int i = 0; i < 16; ++i)
        if (kAttributes[i].usage == usage && kAttributes[i].index == index) return i;
    return -1;
}

// The three format arguments of glVertexAttribPointer. size is usually a component count but may
// also be the token GL_BGRA, so don't do arithmetic with it; size 0 marks a type with no mapping.
struct GlType {
    GLint size;
    GLenum type;
    GLboolean normalised;
};
// Types marked normalised reach the shader scaled to 0..1 or -1..1, the others as plain numbers: a
// byte of 255 arrives as 1.0 from UBYTE4N but as 255.0 from UBYTE4.
GlType TypeOf(int declType)
{
    switch (declType) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE};
    // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA as the size makes GL swap red
    // and blue on fetch, and GL accepts that size only with normalised data.
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    // GL takes the packed 2_10_10_10 types only with four components or GL_BGRA, hence size 4 for
    // a declaration type that names three.
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    default: return {0, 0, GL_FALSE};
    }
}

const char kFixedVertex[] =
    "attribute vec4 a_Position;\nattribute vec4 a_Color;\nattribute vec4 a_TexCoord0;\n"
    "void FixedVS()\n{\n    gl_Position = vec4(a_Position.xyz, 1.0);\n    gl_FrontColor = a_Color;\n"
    "    gl_TexCoord[0] = a_TexCoord0;\n}\n";
// Screen positions: pixel to clip through the viewport, the reciprocal w kept
// for perspective-correct interpolation.
const char kFixedVertexT[] =
    "attribute vec4 a_Position;\nattribute vec4 a_Color;\nattribute vec4 a_TexCoord0;\n"
    "uniform vec4 kx_Viewport;\n"
    "void FixedTVS()\n{\n    float w = a_Position.w != 0.0 ? 1.0 / a_Position.w : 1.0;\n"
    "    vec2 p = (a_Position.xy - kx_Viewport.xy) / kx_Viewport.zw;\n"
    "    gl_Position = vec4((p.x * 2.0 - 1.0) * w, (1.0 - p.y * 2.0) * w, a_Position.z * w, w);\n"
    "    gl_FrontColor = a_Color;\n    gl_TexCoord[0] = a_TexCoord0;\n}\n";
const char kFixedPixel[] = "void FixedPS()\n{\n    gl_FragColor = gl_Color;\n}\n";

template <class Shader>
Shader *FixedShader(IDirect3DDevice9 *device, const char *text, const char *entry, bool vertex)
{
    ID3DXBuffer *code = nullptr;
    if (FAILED(D3DXCompileShader(text, static_cast<UINT>(std::strlen(text)), nullptr, nullptr, entry,
                                 vertex ? "vs_3_0" : "ps_3_0", 0, &code, nullptr, nullptr)))
        return nullptr;
    // Stays null if the create call fails without setting it, and CreateFixedShaders reports that
    // as failure.
    Shader *shader = nullptr;
    if constexpr (std::is_same_v<Shader, IDirect3DVertexShader9>)
        device->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader);
    else
        device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &shader);
    code->Release();
    return shader;
}

// Maps source and destination factors alike. A value without a case becomes GL_ONE.
GLenum BlendFactor(DWORD v)
{
    switch (v) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum BlendEquation(DWORD v)
{
    switch (v) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;  // the undefined value 6 as well
    }
}

// Both APIs list the eight comparisons in the same order, Direct3D from 1 and GL from GL_NEVER.
// D3DCMP_LESSEQUAL is 4, so it gives GL_NEVER + 3, which is GL_LEQUAL. Anything outside 1 to 8,
// zero included, lets everything pass.
GLenum CompareFunc(DWORD v) { return v >= 1 && v <= 8 ? GL_NEVER + (v - 1) : GL_ALWAYS; }

// D3DTADDRESS_WRAP has no case of its own and takes the default along with unknown values.
GLenum Address(DWORD v)
{
    switch (v) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// D3DPT_TRIANGLELIST is reached through the default, as is any value that is not a primitive type.
GLenum PrimitiveMode(D3DPRIMITIVETYPE t)
{
    switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Sends the whole group of states each time, whatever GL held before, so it also restores what
// GlClear or another device changed. GlDraw calls it only when renderValid is unset or the context
// was last set up for someone else.
void ApplyRenderStates(const DeviceState *s)
{
    const DWORD *r = s->renderStates;
    if (r[D3DRS_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(r[D3DRS_SRCBLEND]), BlendFactor(r[D3DRS_DESTBLEND]));
        glBlendEquation(BlendEquation(r[D3DRS_BLENDOP]));
    } else {
        glDisable(GL_BLEND);
    }
    if (r[D3DRS_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        // The reference is an 8-bit value in Direct3D and a fraction in GL: 128 becomes 128 / 255,
        // about 0.502. The mask drops higher bits that would push it past 1.
        glAlphaFunc(CompareFunc(r[D3DRS_ALPHAFUNC]), static_cast<float>(r[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (r[D3DRS_ZENABLE]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(r[D3DRS_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (r[D3DRS_STENCILENABLE]) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
    // Both APIs see the same winding on screen: Direct3D's front faces are
    // clockwise, and its cull mode names the winding that is dropped.
    glFrontFace(GL_CW);
    switch (r[D3DRS_CULLMODE]) {
    case D3DCULL_CW: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case D3DCULL_CCW: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
    default: glDisable(GL_CULL_FACE); break;
    }
    const DWORD fill = r[D3DRS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    // The low four bits mean red, green, blue and alpha in that order, matching the arguments of
    // glColorMask. A mask of 7 writes colour and leaves the alpha channel alone.
    const DWORD mask = r[D3DRS_COLORWRITEENABLE];
    glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
}

// Writes the stage's filters and addressing into its own sampler object, which overrides the
// parameters of the texture bound to the same unit. The texture is needed only for its level
// count, which decides whether mipmap filters apply.
void ApplySampler(const DeviceState *s, int stage, const TextureData *t)
{
    const DWORD *st = s->samplerStates[stage];
    const GLuint sampler = s->samplers[stage];
    // Comparing with >= lets D3DTEXF_ANISOTROPIC, which ranks above linear, count as linear as
    // well.
    const bool minLinear = st[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    // GL folds the minification and mipmap filters into one value. This plain form stays when the
    // texture has a single level or the mip filter is D3DTEXF_NONE, so only level 0 is sampled
    // then.
    GLenum min = minLinear ? GL_LINEAR : GL_NEAREST;
    if (t->levels.size() > 1 && st[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (t->levels.size() > 1 && st[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
        min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, st[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(st[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(st[D3DSAMP_ADDRESSV])));
    // Packed as ARGB from the high byte down, while GL wants red, green, blue, alpha as floats:
    // 0xFF800000 gives about 0.502, 0, 0, 1.
    const DWORD b = st[D3DSAMP_BORDERCOLOR];
    const float border[4] = {((b >> 16) & 0xFF) / 255.0f, ((b >> 8) & 0xFF) / 255.0f, (b & 0xFF) / 255.0f,
                             ((b >> 24) & 0xFF) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    float bias = 0.0f;
    // The DWORD carries the bit pattern of a float, so it is copied rather than converted.
    // 0x3F800000 must come out as 1.0; a cast would make it a bias of over a billion.
    std::memcpy(&bias, &st[D3DSAMP_MIPMAPLODBIAS], sizeof bias);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
}

// Finds or links the GL program for a pair of shaders, neither of which may be null. The key is
// the two addresses, so a shader's entries must be dropped through GlForgetShader before its
// address can be used by another one.
Program *ProgramFor(DeviceState *s, IDirect3DVertexShader9 *vs, IDirect3DPixelShader9 *ps)
{
    auto key = std::make_pair(static_cast<const void *>(vs), static_cast<const void *>(ps));
    // Runs of draws use one pair: the last one is kept beside the map.
    if (s->lastProgram && s->lastProgramKey == key) return s->lastProgram;
    auto found = s->programs.find(key);
    if (found != s->programs.end()) {
        s->lastProgramKey = key;
        return s->lastProgram = &found->second;
    }
    // The entry is stored before anything is compiled, so a pair that fails to link is remembered
    // too. Later calls return it with ok false, and GlDraw skips the draw instead of compiling
    // again each time.
    Program &p = s->programs[key];
    s->lastProgramKey = key;
    s->lastProgram = &p;
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char *texts[2] = {vs->data_->text.c_str(), ps->data_->text.c_str()};
    p.gl = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        glShaderSource(shaders[i], 1, &texts[i], nullptr);
        glCompileShader(shaders[i]);
        glAttachShader(p.gl, shaders[i]);
    }
    // Attribute locations take effect at link time, so this has to come before glLinkProgram.
    // Names the shader doesn't use are ignored.
    for (int i = 0; i < 16; ++i) glBindAttribLocation(p.gl, static_cast<GLuint>(i), kAttributes[i].name);
    glLinkProgram(p.gl);
    // An attached shader object is only marked here and goes away with the program, so nothing
    // else needs to track it.
    for (GLuint sh : shaders) glDeleteShader(sh);
    GLint linked = 0;
    glGetProgramiv(p.gl, GL_LINK_STATUS, &linked);
    p.ok = linked != 0;
    if (!p.ok) return &p;
    // Either location is -1 when the linked program doesn't use the uniform; GlDraw tests for that
    // before sending a value.
    p.pixelOffset = glGetUniformLocation(p.gl, "kx_PixelOffset");
    p.viewport = glGetUniformLocation(p.gl, "kx_Viewport");
    // The list keeps pointers into the shader's own uniforms, so the entry must not outlive the
    // shader or a change to that vector. Uniforms the linker removed have no location and are left
    // out, which spares Upload from testing for them.
    for (const Uniform &u : vs->data_->uniforms) {
        GLint at = glGetUniformLocation(p.gl, u.name.c_str());
        if (at >= 0) p.vertexUniforms.emplace_back(at, &u);
    }
    for (const Uniform &u : ps->data_->uniforms) {
        GLint at = glGetUniformLocation(p.gl, u.name.c_str());
        if (at >= 0) p.pixelUniforms.emplace_back(at, &u);
    }
    return &p;
}

// Copies register values into the program in use, so glUseProgram must come first. Registers are
// four floats wide, whereas GL wants arrays of smaller types tightly packed; those are repacked
// through values and the rest go straight from the register store.
void Upload(const std::vector<std::pair<int, const Uniform *>> &list, const std::vector<float> &regs)
{
    float values[4 * 4 * 256];
    for (const auto &[at, u] : list) {
        const float *r = regs.data() + static_cast<size_t>(u->registerIndex) * 4;
        // Caps the element count at what the local arrays hold. Matrix cases cap at 64 instead,
        // and 64 four-register matrices again span 256 registers.
        const int n = std::min(u->size, 256);
        switch (u->glType) {
        case GL_FLOAT:
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3: {
            const int c = u->glType == GL_FLOAT ? 1 : u->glType == GL_FLOAT_VEC2 ? 2 : 3;
            // Each element starts a new register but only its first c floats are kept. For a vec3
            // array, element 2 is read from floats 8 to 10 and written to 6 to 8.
            for (int e = 0; e < n; ++e)
                for (int k = 0; k < c; ++k) values[e * c + k] = r[e * 4 + k];
            if (c == 1) glUniform1fv(at, n, values);
            else if (c == 2) glUniform2fv(at, n, values);
            else glUniform3fv(at, n, values);
            break;
        }
        case GL_FLOAT_VEC4: glUniform4fv(at, n, r); break;
        // Four registers make one matrix, already packed as GL needs. Without transposing, each
        // register becomes a column.
        case GL_FLOAT_MAT4: glUniformMatrix4fv(at, std::min(n, 64), GL_FALSE, r); break;
        case GL_FLOAT_MAT3:
            // Three registers per matrix, with the fourth float of each skipped. Element 1, column
            // 2 starts at register 5, float 20, and is written from index 15.
            for (int e = 0; e < std::min(n, 64); ++e)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) values[e * 9 + j * 3 + i] = r[(e * 3 + j) * 4 + i];
            glUniformMatrix3fv(at, std::min(n, 64), GL_FALSE, values);
            break;
        case GL_FLOAT_MAT2:
            for (int e = 0; e < std::min(n, 64); ++e)
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) values[e * 4 + j * 2 + i] = r[(e * 2 + j) * 4 + i];
            glUniformMatrix2fv(at, std::min(n, 64), GL_FALSE, values);
            break;
        case GL_INT:
        case GL_BOOL: {
            GLint ints[256];
            // The register store holds floats even for integers and booleans, so the first
            // component is converted, dropping any fraction.
            for (int e = 0; e < n; ++e) ints[e] = static_cast<GLint>(r[e * 4]);
            glUniform1iv(at, n, ints);
            break;
        }
        default:
            // Samplers take no value from the registers. Their register number is the texture unit
            // itself, so a sampler at register 2 reads the texture GlDraw bound for stage 2, and
            // array elements take the units that follow.
            if (u->sampler) {
                GLint units[16];
                for (int e = 0; e < n && e < 16; ++e) units[e] = u->registerIndex + e;
                glUniform1iv(at, std::min(n, 16), units);
            }
            break;
        }
    }
}

}  // namespace

namespace kxd3d {

// The device whose stage bindings the context holds (uploads bind too).
const DeviceState *g_stagesOwner = nullptr;
// The device whose render states and viewport the context holds.
const DeviceState *g_renderOwner = nullptr;
// The program in use while the owner above draws (0: not known).
unsigned g_program = 0;
// The owner's vertex array is bound and the constant colour attribute set.
bool g_arrayBound = false;

// Builds the offscreen framebuffer that stands for the back buffer, then the objects draws share.
// Needs a current GL context and the back buffer size in s->parameters. On false the objects made
// so far remain, for DestroyGl to delete.
bool CreateGlTarget(DeviceState *s)
{
    const GLsizei w = static_cast<GLsizei>(s->parameters.BackBufferWidth);
    const GLsizei h = static_cast<GLsizei>(s->parameters.BackBufferHeight);
    glGenFramebuffers(1, &s->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer);
    g_renderOwner = nullptr;  // the binding changed under the owner
    glGenRenderbuffers(1, &s->colour);
    glBindRenderbuffer(GL_RENDERBUFFER, s->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s->colour);
    glGenRenderbuffers(1, &s->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s->depth);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glGenSamplers(KXD3D_STAGE_COUNT, s->samplers);
    glGenBuffers(1, &s->scratchBuffer);
    glGenVertexArrays(1, &s->vertexArray);
    return true;
}

bool CreateFixedShaders(IDirect3DDevice9 *device)
{
    DeviceState *s = device->state_;
    s->fixedVertex = FixedShader<IDirect3DVertexShader9>(device, kFixedVertex, "FixedVS", true);
    s->fixedVertexT = FixedShader<IDirect3DVertexShader9>(device, kFixedVertexT, "FixedTVS", true);
    s->fixedPixel = FixedShader<IDirect3DPixelShader9>(device, kFixedPixel, "FixedPS", false);
    return s->fixedVertex && s->fixedVertexT && s->fixedPixel;
}

// Programs go first because their uniform lists point into the shaders released after them. The
// cached binding state is reset along with the objects, so that a later draw doesn't take a
// deleted program or vertex array for the current one.
void DestroyGl(DeviceState *s)
{
    for (auto &entry : s->programs) glDeleteProgram(entry.second.gl);
    s->programs.clear();
    s->lastProgram = nullptr;
    for (IUnknownKx *fixed : {static_cast<IUnknownKx *>(s->fixedVertex), static_cast<IUnknownKx *>(s->fixedVertexT),
                              static_cast<IUnknownKx *>(s->fixedPixel)})
        if (fixed) fixed->Release();
    s->fixedVertex = s->fixedVertexT = nullptr;
    s->fixedPixel = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g_renderOwner = nullptr;
    g_program = 0;
    g_arrayBound = false;
    glBindVertexArray(0);
    // CreateGlTarget can return before it makes the samplers. The delete calls below need no such
    // test, as GL ignores the name 0.
    if (s->samplers[0]) glDeleteSamplers(KXD3D_STAGE_COUNT, s->samplers);
    glDeleteBuffers(1, &s->scratchBuffer);
    glDeleteVertexArrays(1, &s->vertexArray);
    glDeleteRenderbuffers(1, &s->colour);
    glDeleteRenderbuffers(1, &s->depth);
    glDeleteFramebuffers(1, &s->framebuffer);
}

// A shader can belong to several pairs, as vertex or pixel half, so the whole map is searched.
// Skipping this for a shader about to go would leave entries with dangling uniform pointers under
// an address that may be reused.
void GlForgetShader(DeviceState *s, const void *shader)
{
    for (auto it = s->programs.begin(); it != s->programs.end();) {
        if (it->first.first == shader || it->first.second == shader) {
            if (s->gl) glDeleteProgram(it->second.gl);
            g_program = 0;  // its name may come back for another program
            // lastProgram points into the map, so it must be cleared before an entry is erased;
            // ProgramFor then looks the next pair up again.
            s->lastProgram = nullptr;
            it = s->programs.erase(it);
        } else {
            ++it;
        }
    }
}

// glClear obeys the write masks, so each requested buffer has its mask opened first, whatever the
// render states say. That leaves GL out of step with s->renderStates, which is why the owner is
// reset: the next GlDraw then sends them all again.
void GlClear(DeviceState *s, DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer);
    g_renderOwner = nullptr;
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is packed as ARGB: 0xFF0000FF splits into red 0, green 0, blue 1, alpha 1.
        glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                     ((colour >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glStencilMask(0xFF);
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) glClear(mask);
}

// Fills rows with the image top row first, four bytes a pixel in blue, green, red, alpha order and
// no padding between rows. The vector is resized to fit, so its earlier contents don't matter.
void GlReadBackBuffer(DeviceState *s, std::vector<uint8_t> *rows)
{
    const int w = static_cast<int>(s->parameters.BackBufferWidth), h = static_cast<int>(s->parameters.BackBufferHeight);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    rows->resize(bottomUp.size());
    const size_t pitch = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3, row
    // 0 comes from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(rows->data() + pitch * y, bottomUp.data() + pitch * (h - 1 - y), pitch);
}


// Sends every level again, not just changed ones. It binds the texture to whichever unit is
// active, so the stage bindings can no longer be relied on and g_stagesOwner is cleared. GlDraw
// calls this in the middle of its stage loop and claims ownership again afterwards.
void GlUploadTexture(TextureData *t)
{
    // These pools are never given a GL texture, and dirty is left as it was.
    if (t->pool == D3DPOOL_SYSTEMMEM || t->pool == D3DPOOL_SCRATCH) return;
    g_stagesOwner = nullptr;
    if (!t->gl) glGenTextures(1, &t->gl);
    glBindTexture(GL_TEXTURE_2D, t->gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Tells GL the chain ends where the levels do. Otherwise a 256 by 256 texture with 3 levels
    // would count as incomplete under a mipmap filter, because GL would expect 9.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->levels.size()) - 1);
    // Formats without alpha must read as opaque. Their spare bits, like the top bit of X1R5G5B5,
    // are uploaded with the rest and may hold anything, so the swizzle replaces them with 1.
    const GLint one = t->format == D3DFMT_X8R8G8B8 || t->format == D3DFMT_X1R5G5B5 || t->format == D3DFMT_R5G6B5
                          ? GL_ONE
                          : GL_ALPHA;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, one);
    for (size_t i = 0; i < t->levels.size(); ++i) {
        const TextureLevel &l = t->levels[i];
        const GLint level = static_cast<GLint>(i);
        const auto w = static_cast<GLsizei>(l.width), h = static_cast<GLsizei>(l.height);
        const void *px = l.bytes.data();
        switch (t->format) {
        case D3DFMT_DXT1:
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, w, h, 0,
                                   static_cast<GLsizei>(l.bytes.size()), px);
            break;
        // DXT2 and DXT3 share one block layout and differ only in whether colour is premultiplied,
        // which the upload doesn't touch. The same holds for DXT4 and DXT5 below.
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, w, h, 0,
                                   static_cast<GLsizei>(l.bytes.size()), px);
            break;
        case D3DFMT_DXT4:
        case D3DFMT_DXT5:
            glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, w, h, 0,
                                   static_cast<GLsizei>(l.bytes.size()), px);
            break;
        case D3DFMT_R5G6B5:
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, px);
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, px);
            break;
        case D3DFMT_A4R4G4B4:
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, px);
            break;
        case D3DFMT_A8: glTexImage2D(GL_TEXTURE_2D, level, GL_ALPHA8, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, px); break;
        case D3DFMT_R8G8B8: glTexImage2D(GL_TEXTURE_2D, level, GL_RGB8, w, h, 0, GL_BGR, GL_UNSIGNED_BYTE, px); break;
        default: glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, px); break;
        }
    }
    t->dirty = false;
}

// GL unbinds a deleted texture from the context's current bindings, and its name may be handed out
// again, so the stages have to be bound afresh before the next draw.
void GlDeleteTexture(TextureData *t)
{
    g_stagesOwner = nullptr;
    if (t->gl) glDeleteTextures(1, &t->gl);
    t->gl = 0;
}

// Copies the changed bytes, or the whole buffer when discard is set, from b->bytes. With discard
// the storage is replaced, so offset and size are ignored; otherwise the range must lie inside the
// buffer.
void GlUploadBuffer(BufferData *b, bool index, UINT offset, UINT size, bool discard)
{
    const GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    if (!b->gl) {
        glGenBuffers(1, &b->gl);
        // The serial stands for this particular GL buffer. Draws compare serials rather than GL
        // names, since a name can come back for a different buffer after a delete. A new buffer
        // has no storage yet, so the full upload is forced.
        b->glSerial = NextSerial();
        discard = true;
    }
    // The index buffer binding is part of the vertex array. Binding one here with the device's
    // array still bound would change its index buffer while s->inputIndices still named the old
    // one.
    glBindVertexArray(0);
    g_arrayBound = false;
    glBindBuffer(target, b->gl);
    const GLenum usage = (b->usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (discard) glBufferData(target, static_cast<GLsizeiptr>(b->bytes.size()), b->bytes.data(), usage);
    else glBufferSubData(target, offset, size, b->bytes.data() + offset);
}

void GlDeleteBuffer(BufferData *b)
{
    if (b->gl) glDeleteBuffers(1, &b->gl);
    b->gl = 0;
}

// Brings GL in line with the device state, then draws. Program, render states, uniforms, textures
// and vertex input are each compared with what was last sent. The program is put in use before any
// uniform goes out, and the vertex array is bound before pointers or indices. An indexed draw
// needs s->indices set; a non-null up supplies the vertices from memory instead of the streams.
void GlDraw(IDirect3DDevice9 *device, D3DPRIMITIVETYPE type, UINT vertexCount, INT baseVertex, UINT startVertex,
            bool indexed, UINT startIndex, UINT indexCount, const void *up, UINT upStride)
{
    DeviceState *s = device->state_;
    IDirect3DVertexDeclaration9 *decl = s->declaration;
    // Nothing can be drawn without a declaration or into an empty viewport, and a zero size would
    // also be a divisor in the pixel offset below.
    if (!decl || s->viewport.Width == 0 || s->viewport.Height == 0) return;
    bool screenPositions = false;
    for (const D3DVERTEXELEMENT9 &e : decl->elements_)
        if (e.Usage == D3DDECLUSAGE_POSITIONT) screenPositions = true;
    // Screen positions win over a vertex shader the application has set, because such vertices are
    // already transformed.
    IDirect3DVertexShader9 *vs = screenPositions ? s->fixedVertexT : s->vertexShader ? s->vertexShader : s->fixedVertex;
    IDirect3DPixelShader9 *ps = s->pixelShader ? s->pixelShader : s->fixedPixel;
    Program *program = ProgramFor(s, vs, ps);
    if (!program->ok) return;

    const D3DVIEWPORT9 &v = s->viewport;
    // Unchanged states are not sent again: the driver revalidates each one.
    if (!s->renderValid || g_renderOwner != s) {
        glBindFramebuffer(GL_FRAMEBUFFER, s->framebuffer);
        // Another device may have put its own program and vertex array in the context, so both are
        // treated as unknown and set again below.
        g_program = 0;
        g_arrayBound = false;
        // Direct3D measures Y down from the top and GL up from the bottom. With a 480-line back
        // buffer, Y 10 and Height 100, the GL viewport starts at 480 - 110 = 370.
        const GLint bottom = static_cast<GLint>(s->parameters.BackBufferHeight) - static_cast<GLint>(v.Y + v.Height);
        glViewport(static_cast<GLint>(v.X), bottom, static_cast<GLsizei>(v.Width), static_cast<GLsizei>(v.Height));
        glDepthRange(v.MinZ, v.MaxZ);
        glDisable(GL_SCISSOR_TEST);
        ApplyRenderStates(s);
        s->renderValid = true;
        g_renderOwner = s;
    }
    if (g_program != program->gl) {
        glUseProgram(program->gl);
        g_program = program->gl;
    }
    // Uniform values live in the program object, so each program remembers the register version it
    // last received. Switching between two programs with unchanged registers sends nothing again.
    if (program->vertexUploaded != s->vertexVersion) {
        Upload(program->vertexUniforms, s->vertexRegisters);
        program->vertexUploaded = s->vertexVersion;
    }
    if (program->pixelUploaded != s->pixelVersion) {
        Upload(program->pixelUniforms, s->pixelRegisters);
        program->pixelUploaded = s->pixelVersion;
    }
    if (!program->viewportKnown || std::memcmp(&program->viewportSent, &v, sizeof v) != 0) {
        // Clip space is 2 units across, so 1 / Width is half a pixel: for a width of 640,
        // 0.0015625. The negative sign on the second value points down the screen.
        if (program->pixelOffset >= 0)
            glUniform2f(program->pixelOffset, 1.0f / static_cast<float>(v.Width), -1.0f / static_cast<float>(v.Height));
        if (program->viewport >= 0)
            glUniform4f(program->viewport, static_cast<float>(v.X), static_cast<float>(v.Y),
                        static_cast<float>(v.Width), static_cast<float>(v.Height));
        program->viewportSent = v;
        program->viewportKnown = true;
    }

    // Valid bindings are not enough, because a bound texture may have been changed since. The
    // first loop looks for one that still needs uploading, and a single hit makes the second loop
    // set up every stage.
    bool stagesCurrent = s->stagesValid && g_stagesOwner == s;
    for (int stage = 0; stagesCurrent && stage < KXD3D_STAGE_COUNT; ++stage) {
        const IDirect3DTexture9 *t = s->textures[stage];
        if (t && t->data_->pool != D3DPOOL_SYSTEMMEM && (t->data_->dirty || !t->data_->gl)) stagesCurrent = false;
    }
    for (int stage = 0; !stagesCurrent && stage < KXD3D_STAGE_COUNT; ++stage) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        IDirect3DTexture9 *t = s->textures[stage];
        if (!t || t->data_->pool == D3DPOOL_SYSTEMMEM) {
            // An empty stage is unbound explicitly, or it would keep the texture and sampler of an
            // earlier draw.
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindSampler(static_cast<GLuint>(stage), 0);
            continue;
        }
        if (t->data_->dirty || !t->data_->gl) GlUploadTexture(t->data_);
        glBindTexture(GL_TEXTURE_2D, t->data_->gl);
        ApplySampler(s, stage, t->data_);
        glBindSampler(static_cast<GLuint>(stage), s->samplers[stage]);
    }
    if (!stagesCurrent) {
        glActiveTexture(GL_TEXTURE0);
        s->stagesValid = true;
        g_stagesOwner = s;
    }

    // The vertex array stays bound, and the constant colour set, while this
    // device owns the draw state (an upload unbinds it).
    if (!g_arrayBound) {
        glBindVertexArray(s->vertexArray);
        // Missing colours are white, as Direct3D's fixed vertex path has them.
        glVertexAttrib4f(kColorLocation, 1.0f, 1.0f, 1.0f, 1.0f);
        g_arrayBound = true;
    }
    const Stream &stream0 = s->streams[0];
    // Zero means there is no buffer to recognise later, and such input is always specified again.
    const uint64_t bufferSerial = !up && stream0.buffer ? stream0.buffer->data_->glSerial : 0;
    bool onlyStream0 = true;
    for (const D3DVERTEXELEMENT9 &e : decl->elements_)
        if (e.Stream != 0) onlyStream0 = false;
    // Re-specifying the attribute pointers makes the driver revalidate the
    // whole vertex input; a run of draws from one buffer keeps them.
    const bool inputKept = !up && onlyStream0 && bufferSerial != 0 && s->inputDeclaration == decl->serial_ &&
                           s->inputBuffer == bufferSerial && s->inputOffset == stream0.offset &&
                           s->inputStride == stream0.stride;
    if (!inputKept) {
        // The record is cleared first and written back at the end only for input that can be kept.
        // Left in place, it could match a later draw after this one had changed the pointers.
        s->inputDeclaration = s->inputBuffer = 0;
        uint32_t wanted = 0;
        if (up) {
            glBindBuffer(GL_ARRAY_BUFFER, s->scratchBuffer);
            // Memory vertices are copied to the scratch buffer, so the attribute pointers below
            // are byte offsets there just as with a real stream. up must hold vertexCount *
            // upStride bytes.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * upStride, up, GL_STREAM_DRAW);
        }
        for (const D3DVERTEXELEMENT9 &e : decl->elements_) {
            const int location = LocationOf(e.Usage, e.UsageIndex);
            const GlType gt = TypeOf(e.Type);
            if (location < 0 || gt.size == 0) continue;
            size_t offset = e.Offset;
            GLsizei stride = static_cast<GLsizei>(upStride);
            if (!up) {
                const Stream &st = s->streams[e.Stream];
                if (!st.buffer || !st.buffer->data_->gl) continue;
                // glVertexAttribPointer records the buffer bound at that moment, so each element's
                // stream is bound before its pointer is set.
                glBindBuffer(GL_ARRAY_BUFFER, st.buffer->data_->gl);
                // An element at byte 12 of a vertex, in a stream that starts at byte 64, is read
                // from byte 76 onwards.
                offset += st.offset;
                stride = static_cast<GLsizei>(st.stride);
            } else if (e.Stream != 0) {
                // Vertices passed from memory make up stream 0 alone.
                continue;
            }
            // Elements skipped above never get their bit, so their arrays are switched off below
            // and the shader reads the constant value instead, white in the case of a_Color.
            wanted |= 1u << location;
            glVertexAttribPointer(static_cast<GLuint>(location), gt.size, gt.type, gt.normalised, stride,
                                  reinterpret_cast<const void *>(offset));
        }
        // Only attributes whose use changed are switched (the array is this device's).
        for (GLuint i = 0; i < 16; ++i) {
            const uint32_t bit = 1u << i;
            if ((wanted & bit) && !(s->enabledAttributes & bit)) glEnableVertexAttribArray(i);
            else if (!(wanted & bit) && (s->enabledAttributes & bit)) glDisableVertexAttribArray(i);
        }
        s->enabledAttributes = wanted;
        // Only input taken wholly from stream 0 is recorded, as the record has room for one
        // buffer, offset and stride.
        if (!up && onlyStream0 && bufferSerial != 0) {
            s->inputDeclaration = decl->serial_;
            s->inputBuffer = bufferSerial;
            s->inputOffset = stream0.offset;
            s->inputStride = stream0.stride;
        }
    }
    const GLenum mode = PrimitiveMode(type);
    if (indexed) {
        BufferData *ib = s->indices->data_;
        const bool wide = ib->format == D3DFMT_INDEX32;
        const size_t size = wide ? 4 : 2;
        // The sum is widened before adding, so large values can't wrap. With 16-bit indices, a
        // start of 10 and a count of 6 need 32 bytes; a draw that reaches past the buffer's end is
        // dropped.
        if ((static_cast<size_t>(startIndex) + indexCount) * size > ib->bytes.size()) return;
        // The element binding belongs to the vertex array, which only draws bind.
        if (s->inputIndices != ib->glSerial || ib->glSerial == 0) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->gl);
            s->inputIndices = ib->glSerial;
        }
        glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void *>(startIndex * size), baseVertex);
    } else {
        // The non-indexed path takes its range from startVertex and vertexCount alone; baseVertex
        // applies only to indexed draws, where GL adds it to each index.
        glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    }
}

}  // namespace kxd3d
