// device_state.cpp - thin wrappers over the device's states, the OpenGL
// enumeration translations, the tracked-state save and restore and the
// dynamic vertex ring.
#include "device_context.h"

using kxd3d9::D3d;

namespace {

struct Tracked {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
// The library's defaults until the first save overwrites them.
const Tracked kDefaults[11] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},     {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},    {D3DRS_ALPHATESTENABLE, TRUE},       {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_ALPHAREF, 0},                {D3DRS_ZENABLE, TRUE},               {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ZWRITEENABLE, TRUE},         {D3DRS_CULLMODE, D3DCULL_CCW},
};
Tracked g_tracked[11] = {kDefaults[0], kDefaults[1], kDefaults[2], kDefaults[3], kDefaults[4], kDefaults[5],
                         kDefaults[6], kDefaults[7], kDefaults[8], kDefaults[9], kDefaults[10]};
IDirect3DTexture9 *g_savedTextures[8] = {};

struct Ring {
    IDirect3DVertexBuffer9 *buffer = nullptr;
    Sint32 size = 0, write = 0, last = 0;
} g_ring;

IDirect3DDevice9 *Dev() { return D3d().device; }

}  // namespace

extern "C" {

void kxSetRenderState(Uint32 state, Uint32 value)
{
    if (Dev()) Dev()->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
}

void kxSetSamplerState(Uint32 stage, Uint32 type, Uint32 value)
{
    if (Dev()) Dev()->SetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(type), value);
}

void kxSetCullMode(Uint32 value) { kxSetRenderState(D3DRS_CULLMODE, value); }

void kxSetBlendFactor(Uint32 state, Uint32 factor)
{
    DWORD value;
    if (factor == 0) value = D3DBLEND_ZERO;
    else if (factor == 1) value = D3DBLEND_ONE;
    else if (factor >= 0x300 && factor <= 0x308) value = D3DBLEND_SRCCOLOR + (factor - 0x300);
    else if (factor >= 0x8001 && factor <= 0x8004) value = D3DBLEND_ONE;
    else return;
    kxSetRenderState(state, value);
}

void kxSetBlendEquation(Uint32 state, Uint32 equation)
{
    DWORD value;
    switch (equation) {
    case 0x8006: value = D3DBLENDOP_ADD; break;
    case 0x8007: value = D3DBLENDOP_MIN; break;
    case 0x8008: value = D3DBLENDOP_MAX; break;
    case 0x800A: value = D3DBLENDOP_SUBTRACT; break;
    case 0x800B: value = D3DBLENDOP_REVSUBTRACT; break;
    case 0xF005:
    case 0xF006: value = 6; break;  // the device layer draws this as an add
    default: return;
    }
    kxSetRenderState(state, value);
}

void kxSetCompareFunc(Uint32 state, Uint32 function)
{
    if (function < 0x200 || function > 0x207) return;
    kxSetRenderState(state, D3DCMP_NEVER + (function - 0x200));
}

void kxSetBlendState(Sint32 enable, Uint32 source, Uint32 destination, Uint32 equation)
{
    kxSetRenderState(D3DRS_ALPHABLENDENABLE, enable ? TRUE : FALSE);
    kxSetBlendFactor(D3DRS_SRCBLEND, source);
    kxSetBlendFactor(D3DRS_DESTBLEND, destination);
    kxSetBlendEquation(D3DRS_BLENDOP, equation);
}

void kxSetAlphaTest(Sint32 enable, Uint32 function, Uint32 reference)
{
    kxSetRenderState(D3DRS_ALPHATESTENABLE, enable ? TRUE : FALSE);
    kxSetCompareFunc(D3DRS_ALPHAFUNC, function);
    kxSetRenderState(D3DRS_ALPHAREF, reference);
}

void kxSetDepthTest(Sint32 enable, Uint32 function, Sint32 write)
{
    kxSetRenderState(D3DRS_ZENABLE, enable ? TRUE : FALSE);
    kxSetCompareFunc(D3DRS_ZFUNC, function);
    kxSetRenderState(D3DRS_ZWRITEENABLE, write ? TRUE : FALSE);
}

void kxSaveRenderStates(void)
{
    IDirect3DDevice9 *d = Dev();
    if (!d) return;
    for (Tracked &t : g_tracked) d->GetRenderState(t.state, &t.value);
    for (DWORD stage = 0; stage < 8; ++stage) {
        // A save without a restore between would strand a reference.
        if (g_savedTextures[stage]) g_savedTextures[stage]->Release();
        d->GetTexture(stage, &g_savedTextures[stage]);
    }
}

void kxRestoreRenderStates(void)
{
    IDirect3DDevice9 *d = Dev();
    if (!d) return;
    for (const Tracked &t : g_tracked) d->SetRenderState(t.state, t.value);
    for (DWORD stage = 0; stage < 8; ++stage) {
        d->SetTexture(stage, g_savedTextures[stage]);
        if (g_savedTextures[stage]) {
            g_savedTextures[stage]->Release();
            g_savedTextures[stage] = nullptr;
        }
    }
}

void kxSetVertexDeclaration(IDirect3DVertexDeclaration9 *declaration)
{
    kxd3d9::Device &dev = D3d();
    if (!dev.device || dev.currentDeclaration == declaration) return;
    dev.currentDeclaration = declaration;
    dev.device->SetVertexDeclaration(declaration);
}

void kxSetBuiltinVertexDeclaration(Sint32 index)
{
    if (index < 0 || index >= kxd3d9::kBuiltinDeclarations) return;
    kxSetVertexDeclaration(D3d().declarations[index]);
}

void kxSetDynamicVertexBuffer(IDirect3DVertexBuffer9 *buffer, Sint32 size)
{
    g_ring.buffer = buffer;
    g_ring.size = size;
    g_ring.write = 0;
    g_ring.last = 0;
}

Uint32 kxLockDynamicVertexBuffer(void **out, Sint32 bytes)
{
    DWORD flags = D3DLOCK_NOOVERWRITE;
    if (g_ring.write + bytes > g_ring.size) {
        g_ring.write = 0;
        flags = D3DLOCK_DISCARD;
    }
    if (out) *out = nullptr;
    if (g_ring.buffer)
        g_ring.buffer->Lock(static_cast<UINT>(g_ring.write), static_cast<UINT>(bytes), out, flags);
    g_ring.last = g_ring.write;
    g_ring.write += bytes;
    return flags;
}

void kxUnlockDynamicVertexBuffer(void)
{
    if (g_ring.buffer) g_ring.buffer->Unlock();
}

Sint32 kxGetDynamicVertexBufferOffset(void) { return g_ring.last; }

}  // extern "C"

namespace kxd3d9 {

void ResetTrackedStates()
{
    for (int i = 0; i < 11; ++i) g_tracked[i] = kDefaults[i];
    for (IDirect3DTexture9 *&t : g_savedTextures) {
        if (t) t->Release();
        t = nullptr;
    }
}

IDirect3DVertexBuffer9 *RingBuffer() { return g_ring.buffer; }
Sint32 RingSize() { return g_ring.size; }

}  // namespace kxd3d9
