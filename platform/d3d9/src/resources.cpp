// resources.cpp - textures, surfaces, vertex and index buffers, vertex
// declarations and shader objects, and their creation on the device.
#include <cstring>

#include "layer.h"

using namespace kxd3d;

namespace kxd3d {

// These five formats store blocks instead of single pixels, so BytesPerPixel gives 0 for them.
// Code that accepts both kinds has to ask both functions.
bool IsDxtFormat(D3DFORMAT f)
{
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

// Zero means that no pixel size applies, either because the format is DXT or because it is not
// listed here. CreateTexture tells the two apart with IsDxtFormat, and LockRect refuses a partial
// lock on zero.
UINT BytesPerPixel(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    case D3DFMT_A8: return 1;
    default: return 0;
    }
}

}  // namespace kxd3d

namespace {

// Rows of blocks for the DXT formats, rows of pixels for the rest.
void SizeLevel(TextureLevel &level, D3DFORMAT format)
{
    if (IsDxtFormat(format)) {
        // A 4x4 block takes 8 bytes in DXT1 and 16 in the other four. Rounding up gives small or
        // uneven levels a whole block: a 10x6 DXT1 level has 3x2 blocks, so its pitch is 24 and it
        // holds 48 bytes.
        const UINT block = format == D3DFMT_DXT1 ? 8 : 16;
        const UINT bw = (level.width + 3) / 4, bh = (level.height + 3) / 4;
        level.pitch = bw * block;
        level.bytes.assign(static_cast<size_t>(level.pitch) * bh, 0);
    } else {
        // Rows are packed without padding, so an R8G8B8 level 5 pixels wide has a pitch of 15.
        level.pitch = level.width * BytesPerPixel(format);
        level.bytes.assign(static_cast<size_t>(level.pitch) * level.height, 0);
    }
}

}  // namespace

// ---- resource base ------------------------------------------------------------------

IDirect3DResource9::IDirect3DResource9(IDirect3DDevice9 *device) : device_(device) {}
IDirect3DResource9::~IDirect3DResource9() = default;

HRESULT IDirect3DResource9::GetDevice(IDirect3DDevice9 **device)
{
    if (!device) return D3DERR_INVALIDCALL;
    *device = device_;
    // The caller receives a reference of its own and has to release it.
    device_->AddRef();
    return D3D_OK;
}

// ---- textures and surfaces -------------------------------------------------------------

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9 *device, TextureData *data)
    : IDirect3DResource9(device), data_(data)
{
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    GlDeleteTexture(data_);
    delete data_;
}

DWORD IDirect3DTexture9::GetLevelCount() { return static_cast<DWORD>(data_->levels.size()); }

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC *desc)
{
    if (!desc || level >= data_->levels.size()) return D3DERR_INVALIDCALL;
    *desc = {data_->format, D3DRTYPE_SURFACE, data_->usage, data_->pool, D3DMULTISAMPLE_NONE, 0,
             data_->levels[level].width, data_->levels[level].height};
    return D3D_OK;
}

// Makes a new surface object on each call, so two calls for one level give different pointers to
// the same bytes. The surface holds a reference to the texture, which keeps the level alive after
// the caller lets the texture go.
HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9 **surface)
{
    if (!surface || level >= data_->levels.size()) return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(device_, this, static_cast<int>(level));
    return D3D_OK;
}

// Hands out a pointer straight into the level's own bytes. The flags are ignored and no lock is
// tracked; it is UnlockRect that marks the change.
HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT *locked, const RECT *rect, DWORD)
{
    if (!locked || level >= data_->levels.size()) return D3DERR_INVALIDCALL;
    TextureLevel &l = data_->levels[level];
    size_t at = 0;
    if (rect) {
        // The right and bottom edges are exclusive, so an empty or inverted rectangle is refused
        // too. A negative right or bottom turns into a huge UINT and fails the size test.
        if (rect->left < 0 || rect->top < 0 || static_cast<UINT>(rect->right) > l.width ||
            static_cast<UINT>(rect->bottom) > l.height || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        const UINT bpp = BytesPerPixel(data_->format);
        if (bpp == 0) return D3DERR_INVALIDCALL;
        // In a 16x16 level with 4 bytes a pixel the pitch is 64, so a rectangle at left 4, top 2
        // starts at 2 * 64 + 4 * 4 = 144. The pitch handed out stays that of the full level.
        at = static_cast<size_t>(rect->top) * l.pitch + static_cast<size_t>(rect->left) * bpp;
    }
    locked->Pitch = static_cast<INT>(l.pitch);
    locked->pBits = l.bytes.data() + at;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level >= data_->levels.size()) return D3DERR_INVALIDCALL;
    // Nothing is uploaded here; the flag covers the whole texture, whichever level was locked.
    data_->dirty = true;
    return D3D_OK;
}

IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, int level)
    : IDirect3DResource9(device), texture_(texture), level_(level)
{
    // A null texture marks the back buffer's surface, and the methods below branch on it.
    // Otherwise the reference taken here is given back in the destructor.
    if (texture_) texture_->AddRef();
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    if (texture_) texture_->Release();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC *desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    if (texture_) return texture_->GetLevelDesc(static_cast<UINT>(level_), desc);
    const D3DPRESENT_PARAMETERS &p = device_->state_->parameters;
    *desc = {D3DFMT_X8R8G8B8, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DMULTISAMPLE_NONE, 0,
             p.BackBufferWidth, p.BackBufferHeight};
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags)
{
    if (texture_) return texture_->LockRect(static_cast<UINT>(level_), locked, rect, flags);
    // The back buffer can only be locked whole. The caller gets a copy in readback_, refreshed by
    // each lock, so writing to it does not change the render target.
    if (!locked || rect) return D3DERR_INVALIDCALL;
    DeviceState *s = device_->state_;
    if (s->gl) GlReadBackBuffer(s, &readback_);
    else readback_.assign(static_cast<size_t>(s->parameters.BackBufferWidth) * s->parameters.BackBufferHeight * 4, 0);
    locked->Pitch = static_cast<INT>(s->parameters.BackBufferWidth * 4);
    locked->pBits = readback_.data();
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    if (texture_) return texture_->UnlockRect(static_cast<UINT>(level_));
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9 **texture, void *)
{
    Record(state_, "CreateTexture(%u,%u,%u,0x%X,%u,%d)", width, height, levels, usage,
           static_cast<unsigned>(format), static_cast<int>(pool));
    if (!texture || width == 0 || height == 0 || width > state_->caps.MaxTextureWidth ||
        height > state_->caps.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (BytesPerPixel(format) == 0 && !IsDxtFormat(format)) return D3DERR_INVALIDCALL;
    UINT full = 1;
    // Counts the levels down to 1x1, with each side halving until it stops at 1. For 8x2 the steps
    // are 4x1, 2x1 and 1x1, so full ends at 4.
    for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++full;
    // Zero asks for the whole chain, and a request for more levels than that is cut down, not
    // refused.
    if (levels == 0 || levels > full) levels = full;
    // The record starts out dirty, without an OpenGL texture and with zeroed levels; no upload
    // happens here. The texture object made below owns it and deletes it.
    auto *data = new TextureData();
    data->format = format;
    data->pool = pool;
    data->usage = usage;
    data->levels.resize(levels);
    UINT w = width, h = height;
    for (TextureLevel &l : data->levels) {
        l.width = w, l.height = h;
        SizeLevel(l, format);
        w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1;
    }
    *texture = new IDirect3DTexture9(this, data);
    return D3D_OK;
}

// Builds the surface on level 0 of a private one-level texture, so locks and descriptions run
// through the texture code. The call log therefore shows a CreateTexture entry for this call.
HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9 **surface, void *)
{
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    IDirect3DTexture9 *texture = nullptr;
    HRESULT hr = CreateTexture(width, height, 1, 0, format, pool, &texture, nullptr);
    if (FAILED(hr)) return hr;
    *surface = new IDirect3DSurface9(this, texture, 0);
    // From here only the surface holds the texture, so releasing the surface frees both.
    texture->Release();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9 *target, IDirect3DSurface9 *destination)
{
    Record(state_, "GetRenderTargetData()");
    if (!target || !destination || target->texture_ || !destination->texture_) return D3DERR_INVALIDCALL;
    TextureData *d = destination->texture_->data_;
    TextureLevel &level = d->levels[static_cast<size_t>(destination->level_)];
    const D3DPRESENT_PARAMETERS &p = state_->parameters;
    // The rows are read straight into the level without scaling or conversion, so the size has to
    // match exactly and a pixel has to take 4 bytes.
    if (level.width != p.BackBufferWidth || level.height != p.BackBufferHeight || BytesPerPixel(d->format) != 4)
        return D3DERR_INVALIDCALL;
    if (state_->gl) GlReadBackBuffer(state_, &level.bytes);
    d->dirty = true;
    return D3D_OK;
}

// ---- buffers ------------------------------------------------------------------------

namespace {

// Gives out a pointer into the buffer's bytes in main memory and notes the range and flags for
// UnlockBuffer. A second lock fails until the first has ended, and a failed call leaves the notes
// unchanged.
HRESULT LockBuffer(BufferData *b, UINT offset, UINT size, void **data, DWORD flags)
{
    if (!data || b->locked) return D3DERR_INVALIDCALL;
    const UINT total = static_cast<UINT>(b->bytes.size());
    if (size == 0 && offset == 0) size = total;
    // Written as a subtraction because offset + size could wrap around in a UINT. With 100 bytes
    // and offset 60, 40 remain, so a size of 50 is refused.
    if (offset > total || size > total - offset) return D3DERR_INVALIDCALL;
    b->locked = true;
    b->lockOffset = offset;
    b->lockSize = size;
    b->lockFlags = flags;
    *data = b->bytes.data() + offset;
    return D3D_OK;
}

// Sends on only the range noted by LockBuffer, with the discard flag given at that time. A
// read-only lock promises no change, so it skips the upload.
HRESULT UnlockBuffer(BufferData *b, bool index)
{
    if (!b->locked) return D3DERR_INVALIDCALL;
    b->locked = false;
    if (!(b->lockFlags & D3DLOCK_READONLY))
        GlUploadBuffer(b, index, b->lockOffset, b->lockSize, (b->lockFlags & D3DLOCK_DISCARD) != 0);
    return D3D_OK;
}

}  // namespace

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(IDirect3DDevice9 *device, BufferData *data)
    : IDirect3DResource9(device), data_(data)
{
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9()
{
    GlDeleteBuffer(data_);
    delete data_;
}

HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void **data, DWORD flags)
{
    Record(device_->state_, "VertexBuffer.Lock(%u,%u,0x%X)", offset, size, flags);
    return LockBuffer(data_, offset, size, data, flags);
}

HRESULT IDirect3DVertexBuffer9::Unlock() { return UnlockBuffer(data_, false); }

// The FVF code is reported as 0 whatever CreateVertexBuffer was given, since the record does not
// keep it.
HRESULT IDirect3DVertexBuffer9::GetDesc(D3DVERTEXBUFFER_DESC *desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, data_->usage, data_->pool,
             static_cast<UINT>(data_->bytes.size()), 0};
    return D3D_OK;
}

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(IDirect3DDevice9 *device, BufferData *data)
    : IDirect3DResource9(device), data_(data)
{
}

IDirect3DIndexBuffer9::~IDirect3DIndexBuffer9()
{
    GlDeleteBuffer(data_);
    delete data_;
}

HRESULT IDirect3DIndexBuffer9::Lock(UINT offset, UINT size, void **data, DWORD flags)
{
    Record(device_->state_, "IndexBuffer.Lock(%u,%u,0x%X)", offset, size, flags);
    return LockBuffer(data_, offset, size, data, flags);
}

HRESULT IDirect3DIndexBuffer9::Unlock() { return UnlockBuffer(data_, true); }

HRESULT IDirect3DIndexBuffer9::GetDesc(D3DINDEXBUFFER_DESC *desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {data_->format, D3DRTYPE_INDEXBUFFER, data_->usage, data_->pool,
             static_cast<UINT>(data_->bytes.size())};
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9 **buffer, void *)
{
    Record(state_, "CreateVertexBuffer(%u,0x%X,0x%X,%d)", length, usage, fvf, static_cast<int>(pool));
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    auto *data = new BufferData();
    data->bytes.assign(length, 0);
    data->usage = usage;
    data->pool = pool;
    // The whole zeroed range goes out at creation; later unlocks send just their own range.
    if (state_->gl) GlUploadBuffer(data, false, 0, length, true);
    *buffer = new IDirect3DVertexBuffer9(this, data);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9 **buffer, void *)
{
    Record(state_, "CreateIndexBuffer(%u,0x%X,%u,%d)", length, usage, static_cast<unsigned>(format),
           static_cast<int>(pool));
    if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
    auto *data = new BufferData();
    data->bytes.assign(length, 0);
    data->usage = usage;
    data->pool = pool;
    data->format = format;
    if (state_->gl) GlUploadBuffer(data, true, 0, length, true);
    *buffer = new IDirect3DIndexBuffer9(this, data);
    return D3D_OK;
}

// ---- declarations and shaders ----------------------------------------------------------

IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(IDirect3DDevice9 *device, const D3DVERTEXELEMENT9 *e)
    : IDirect3DResource9(device), serial_(kxd3d::NextSerial())
{
    // Stops at the end marker, Stream 0xFF, and does not store it. The list has to be checked
    // beforehand, as CreateVertexDeclaration does.
    for (; e->Stream != 0xFF; ++e) elements_.push_back(*e);
}

// A call with null elements tells the caller how large an array to bring. The count includes the
// end marker that the constructor left out, so 3 stored elements report 4.
HRESULT IDirect3DVertexDeclaration9::GetDeclaration(D3DVERTEXELEMENT9 *elements, UINT *count)
{
    if (!count) return D3DERR_INVALIDCALL;
    *count = static_cast<UINT>(elements_.size() + 1);
    if (elements) {
        std::memcpy(elements, elements_.data(), elements_.size() * sizeof(D3DVERTEXELEMENT9));
        elements[elements_.size()] = D3DDECL_END();
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9 *elements,
                                                  IDirect3DVertexDeclaration9 **declaration)
{
    Record(state_, "CreateVertexDeclaration()");
    if (!elements || !declaration) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    int n = 0;
    for (const D3DVERTEXELEMENT9 *e = elements; e->Stream != 0xFF; ++e, ++n) {
        // The stream limit is the length of DeviceState::streams. The count test also ends the
        // loop for a list that has no end marker within MAXD3DDECLLENGTH elements.
        if (n >= MAXD3DDECLLENGTH || e->Stream >= 4 || e->Type >= D3DDECLTYPE_UNUSED ||
            e->Usage > D3DDECLUSAGE_SAMPLE)
            return D3DERR_INVALIDCALL;
    }
    *declaration = new IDirect3DVertexDeclaration9(this, elements);
    return D3D_OK;
}

IDirect3DVertexShader9::IDirect3DVertexShader9(IDirect3DDevice9 *device, ShaderData *data)
    : IDirect3DResource9(device), data_(data)
{
}

IDirect3DVertexShader9::~IDirect3DVertexShader9()
{
    // Programs are keyed by shader address and hold pointers to this shader's uniforms. They have
    // to be dropped before the record is deleted and before the address can be used again.
    if (device_->state_) GlForgetShader(device_->state_, this);
    delete data_;
}

IDirect3DPixelShader9::IDirect3DPixelShader9(IDirect3DDevice9 *device, ShaderData *data)
    : IDirect3DResource9(device), data_(data)
{
}

IDirect3DPixelShader9::~IDirect3DPixelShader9()
{
    if (device_->state_) GlForgetShader(device_->state_, this);
    delete data_;
}

// Turns a blob into shader data and writes the result only on success. The blob must carry the
// stage asked for, so pixel code given to CreateVertexShader is refused.
static HRESULT CreateShaderData(DeviceState *s, const DWORD *function, bool vertex, ShaderData **out)
{
    bool isVertex = false;
    std::string text;
    if (!function || !ReadCodeBlob(function, &isVertex, &text) || isVertex != vertex) return D3DERR_INVALIDCALL;
    auto data = std::make_unique<ShaderData>();
    data->vertex = vertex;
    data->text = std::move(text);
    // Without OpenGL the text is accepted uncompiled and the uniform list stays empty. The log of
    // a failed compile is dropped here, and the caller sees only the error code.
    if (s->gl) {
        std::string log;
        if (!ReflectStage(vertex, data->text, &data->uniforms, &log)) return D3DERR_INVALIDCALL;
    }
    *out = data.release();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexShader(const DWORD *function, IDirect3DVertexShader9 **shader)
{
    Record(state_, "CreateVertexShader()");
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    ShaderData *data = nullptr;
    HRESULT hr = CreateShaderData(state_, function, true, &data);
    if (FAILED(hr)) return hr;
    *shader = new IDirect3DVertexShader9(this, data);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreatePixelShader(const DWORD *function, IDirect3DPixelShader9 **shader)
{
    Record(state_, "CreatePixelShader()");
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    ShaderData *data = nullptr;
    HRESULT hr = CreateShaderData(state_, function, false, &data);
    if (FAILED(hr)) return hr;
    *shader = new IDirect3DPixelShader9(this, data);
    return D3D_OK;
}
