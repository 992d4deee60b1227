// device.cpp - device creation, render and sampler states, scenes, streams
// and the recording of device calls.
#include <cstdio>
#include <cstring>

#include "layer.h"

using namespace kxd3d;

ULONG IUnknownKx::AddRef() { return ++refs_; }

ULONG IUnknownKx::Release()
{
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

KxD3dLayerConfig &KxD3dLayer()
{
    static KxD3dLayerConfig config;
    return config;
}

namespace kxd3d {

uint64_t NextSerial()
{
    static uint64_t next = 0;
    return ++next;
}

void Record(DeviceState *state, const char *format, ...)
{
    if (!state->recording) return;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    state->log.emplace_back(line);
}

UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives ? primitives + 2 : 0;
    }
    return 0;
}

}  // namespace kxd3d

namespace {

const char *Name(const void *p) { return p ? "set" : "null"; }

void DefaultStates(DeviceState *s)
{
    DWORD *r = s->renderStates;
    r[D3DRS_ZENABLE] = D3DZB_TRUE;
    r[D3DRS_FILLMODE] = D3DFILL_SOLID;
    r[D3DRS_SHADEMODE] = 2;
    r[D3DRS_ZWRITEENABLE] = TRUE;
    r[D3DRS_ALPHATESTENABLE] = FALSE;
    r[D3DRS_LASTPIXEL] = TRUE;
    r[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    r[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    r[D3DRS_CULLMODE] = D3DCULL_CCW;
    r[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    r[D3DRS_ALPHAREF] = 0;
    r[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    r[D3DRS_ALPHABLENDENABLE] = FALSE;
    r[D3DRS_LIGHTING] = TRUE;
    r[D3DRS_COLORWRITEENABLE] = 0xF;
    r[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (auto &stage : s->samplerStates) {
        stage[D3DSAMP_ADDRESSU] = stage[D3DSAMP_ADDRESSV] = stage[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        stage[D3DSAMP_MAGFILTER] = stage[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        stage[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        stage[D3DSAMP_MAXANISOTROPY] = 1;
    }
}

template <class T>
void Replace(T *&slot, T *value)
{
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

}  // namespace

// ---- IDirect3D9 -----------------------------------------------------------------

IDirect3D9 *Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    return new IDirect3D9();
}

HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9 *caps)
{
    if (!caps || adapter != 0) return D3DERR_INVALIDCALL;
    const KxD3dLayerConfig &c = KxD3dLayer();
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = type;
    caps->VertexShaderVersion = c.vertexShaderVersion;
    caps->PixelShaderVersion = c.pixelShaderVersion;
    caps->MaxSimultaneousTextures = c.maxSimultaneousTextures;
    caps->MaxTextureBlendStages = c.maxSimultaneousTextures;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxAnisotropy = 16;
    caps->MaxVertexShaderConst = 256;
    caps->MaxStreams = 4;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    return D3D_OK;
}

HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE *mode)
{
    if (!mode || adapter != 0) return D3DERR_INVALIDCALL;
    *mode = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND, DWORD behaviour,
                                 D3DPRESENT_PARAMETERS *parameters, IDirect3DDevice9 **device)
{
    if (!device || !parameters || adapter != 0) return D3DERR_INVALIDCALL;
    *device = nullptr;
    const KxD3dLayerConfig &c = KxD3dLayer();
    if (type == D3DDEVTYPE_HAL && c.refuseHal) return D3DERR_NOTAVAILABLE;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) return D3DERR_NOTAVAILABLE;
    if ((behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) && c.refuseHardwareVertexProcessing)
        return D3DERR_NOTAVAILABLE;
    if (!(behaviour & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                       D3DCREATE_MIXED_VERTEXPROCESSING)))
        return D3DERR_INVALIDCALL;
    auto *s = new DeviceState();
    GetDeviceCaps(adapter, type, &s->caps);
    s->parameters = *parameters;
    if (s->parameters.BackBufferWidth == 0) s->parameters.BackBufferWidth = 640;
    if (s->parameters.BackBufferHeight == 0) s->parameters.BackBufferHeight = 480;
    s->behaviour = behaviour;
    s->gl = c.drawWithGl;
    s->vertexRegisters.assign(kRegisters * 4, 0.0f);
    s->pixelRegisters.assign(kRegisters * 4, 0.0f);
    s->viewport = {0, 0, s->parameters.BackBufferWidth, s->parameters.BackBufferHeight, 0.0f, 1.0f};
    DefaultStates(s);
    if (s->gl && !CreateGlTarget(s)) {
        DestroyGl(s);
        delete s;
        return D3DERR_NOTAVAILABLE;
    }
    *device = new IDirect3DDevice9(s);
    if (s->gl && !CreateFixedShaders(*device)) {
        (*device)->Release();
        *device = nullptr;
        return D3DERR_NOTAVAILABLE;
    }
    return D3D_OK;
}

// ---- device ---------------------------------------------------------------------

IDirect3DDevice9::IDirect3DDevice9(DeviceState *state) : state_(state) {}

IDirect3DDevice9::~IDirect3DDevice9()
{
    DeviceState *s = state_;
    for (auto &t : s->textures) Replace(t, static_cast<IDirect3DTexture9 *>(nullptr));
    for (auto &st : s->streams) Replace(st.buffer, static_cast<IDirect3DVertexBuffer9 *>(nullptr));
    Replace(s->indices, static_cast<IDirect3DIndexBuffer9 *>(nullptr));
    Replace(s->declaration, static_cast<IDirect3DVertexDeclaration9 *>(nullptr));
    Replace(s->vertexShader, static_cast<IDirect3DVertexShader9 *>(nullptr));
    Replace(s->pixelShader, static_cast<IDirect3DPixelShader9 *>(nullptr));
    if (s->gl) DestroyGl(s);
    delete s;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9 *caps)
{
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = state_->caps;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::TestCooperativeLevel() { return D3D_OK; }

HRESULT IDirect3DDevice9::Clear(DWORD count, const RECT *, DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    Record(state_, "Clear(%u,0x%X,0x%08X,%g,%u)", count, flags, colour, z, stencil);
    if (state_->gl) GlClear(state_, flags, colour, z, stencil);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    Record(state_, "BeginScene()");
    if (state_->inScene) return D3DERR_INVALIDCALL;
    state_->inScene = true;
    // The host may have drawn with the context since the last scene.
    state_->renderValid = false;
    state_->stagesValid = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    Record(state_, "EndScene()");
    if (!state_->inScene) return D3DERR_INVALIDCALL;
    state_->inScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9 *viewport)
{
    if (!viewport) return D3DERR_INVALIDCALL;
    Record(state_, "SetViewport(%u,%u,%u,%u)", viewport->X, viewport->Y, viewport->Width, viewport->Height);
    state_->viewport = *viewport;
    state_->renderValid = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9 *viewport)
{
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = state_->viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    Record(state_, "SetRenderState(%d,%u)", static_cast<int>(state), value);
    if (static_cast<unsigned>(state) >= KXD3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    state_->renderStates[state] = value;
    state_->renderValid = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD *value)
{
    if (!value || static_cast<unsigned>(state) >= KXD3D_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
    *value = state_->renderStates[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value)
{
    Record(state_, "SetSamplerState(%u,%d,%u)", stage, static_cast<int>(type), value);
    if (stage >= KXD3D_STAGE_COUNT || static_cast<unsigned>(type) >= KXD3D_SAMPLERSTATE_COUNT)
        return D3DERR_INVALIDCALL;
    state_->samplerStates[stage][type] = value;
    state_->stagesValid = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD *value)
{
    if (!value || stage >= KXD3D_STAGE_COUNT || static_cast<unsigned>(type) >= KXD3D_SAMPLERSTATE_COUNT)
        return D3DERR_INVALIDCALL;
    *value = state_->samplerStates[stage][type];
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9 *texture)
{
    Record(state_, "SetTexture(%u,%s)", stage, Name(texture));
    if (stage >= KXD3D_STAGE_COUNT) return D3DERR_INVALIDCALL;
    Replace(state_->textures[stage], texture);
    state_->stagesValid = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetTexture(DWORD stage, IDirect3DTexture9 **texture)
{
    if (!texture || stage >= KXD3D_STAGE_COUNT) return D3DERR_INVALIDCALL;
    *texture = state_->textures[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9 *declaration)
{
    Record(state_, "SetVertexDeclaration(%s)", Name(declaration));
    Replace(state_->declaration, declaration);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetVertexDeclaration(IDirect3DVertexDeclaration9 **declaration)
{
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = state_->declaration;
    if (*declaration) (*declaration)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    // Only "no FVF" is used: the callers describe vertices by declarations.
    Record(state_, "SetFVF(0x%X)", fvf);
    return fvf == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9 *shader)
{
    Record(state_, "SetVertexShader(%s)", Name(shader));
    Replace(state_->vertexShader, shader);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetVertexShader(IDirect3DVertexShader9 **shader)
{
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = state_->vertexShader;
    if (*shader) (*shader)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9 *shader)
{
    Record(state_, "SetPixelShader(%s)", Name(shader));
    Replace(state_->pixelShader, shader);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetPixelShader(IDirect3DPixelShader9 **shader)
{
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = state_->pixelShader;
    if (*shader) (*shader)->AddRef();
    return D3D_OK;
}

static HRESULT SetConstants(std::vector<float> &registers, UINT start, const float *data, UINT count)
{
    if (!data || start > static_cast<UINT>(kRegisters) || count > static_cast<UINT>(kRegisters) - start)
        return D3DERR_INVALIDCALL;
    std::memcpy(registers.data() + start * 4, data, count * 4 * sizeof(float));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantF(UINT start, const float *data, UINT count)
{
    Record(state_, "SetVertexShaderConstantF(%u,%u)", start, count);
    ++state_->vertexVersion;
    return SetConstants(state_->vertexRegisters, start, data, count);
}

HRESULT IDirect3DDevice9::SetPixelShaderConstantF(UINT start, const float *data, UINT count)
{
    Record(state_, "SetPixelShaderConstantF(%u,%u)", start, count);
    ++state_->pixelVersion;
    return SetConstants(state_->pixelRegisters, start, data, count);
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9 *buffer, UINT offset, UINT stride)
{
    Record(state_, "SetStreamSource(%u,%s,%u,%u)", stream, Name(buffer), offset, stride);
    if (stream >= 4) return D3DERR_INVALIDCALL;
    Replace(state_->streams[stream].buffer, buffer);
    state_->streams[stream].offset = offset;
    state_->streams[stream].stride = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9 *buffer)
{
    Record(state_, "SetIndices(%s)", Name(buffer));
    Replace(state_->indices, buffer);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    Record(state_, "DrawPrimitive(%d,%u,%u)", static_cast<int>(type), startVertex, primitiveCount);
    const UINT n = VertexCount(type, primitiveCount);
    if (n == 0) return D3DERR_INVALIDCALL;
    if (!state_->streams[0].buffer) return D3DERR_INVALIDCALL;
    if (state_->gl) GlDraw(this, type, n, 0, startVertex, false, 0, 0, nullptr, 0);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                               UINT vertexCount, UINT startIndex, UINT primitiveCount)
{
    Record(state_, "DrawIndexedPrimitive(%d,%d,%u,%u,%u,%u)", static_cast<int>(type), baseVertex, minIndex,
           vertexCount, startIndex, primitiveCount);
    const UINT n = VertexCount(type, primitiveCount);
    if (n == 0 || !state_->indices || !state_->streams[0].buffer) return D3DERR_INVALIDCALL;
    if (state_->gl) GlDraw(this, type, vertexCount, baseVertex, 0, true, startIndex, n, nullptr, 0);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void *vertices,
                                          UINT stride)
{
    Record(state_, "DrawPrimitiveUP(%d,%u,%u)", static_cast<int>(type), primitiveCount, stride);
    const UINT n = VertexCount(type, primitiveCount);
    if (n == 0 || !vertices || stride == 0) return D3DERR_INVALIDCALL;
    if (state_->gl) GlDraw(this, type, n, 0, 0, false, 0, 0, vertices, stride);
    // Direct3D leaves stream 0 unset after a draw from user memory.
    Replace(state_->streams[0].buffer, static_cast<IDirect3DVertexBuffer9 *>(nullptr));
    state_->streams[0].offset = state_->streams[0].stride = 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT *, const RECT *, HWND, const void *)
{
    Record(state_, "Present()");
    DeviceState *s = state_;
    // The host may draw with the context: states are applied afresh.
    s->renderValid = false;
    s->stagesValid = false;
    if (s->gl && s->presentHook)
        s->presentHook(s->presentUser, s->framebuffer, static_cast<int>(s->parameters.BackBufferWidth),
                       static_cast<int>(s->parameters.BackBufferHeight));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT, UINT index, int, IDirect3DSurface9 **surface)
{
    if (!surface || index != 0) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(this, nullptr, -1);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9 **surface)
{
    return GetBackBuffer(0, index, 0, surface);
}

// ---- layer controls ---------------------------------------------------------------

void KxD3dSetRecording(IDirect3DDevice9 *device, bool on) { device->state_->recording = on; }

const std::vector<std::string> &KxD3dRecording(IDirect3DDevice9 *device) { return device->state_->log; }

void KxD3dClearRecording(IDirect3DDevice9 *device) { device->state_->log.clear(); }

DWORD KxD3dBehaviour(IDirect3DDevice9 *device) { return device->state_->behaviour; }

void KxD3dSetPresentHook(IDirect3DDevice9 *device, KxD3dPresentHook hook, void *user)
{
    device->state_->presentHook = hook;
    device->state_->presentUser = user;
}
