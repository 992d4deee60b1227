// d3dx_image.cpp - textures from DDS and TGA files in memory, decoded by the
// decoder the host installs.
#include <cstring>

#include "layer.h"

using namespace kxd3d;

namespace {

KxD3dImageDecoder g_decoder{};

bool IsDds(const void *data, UINT size)
{
    return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

struct Decoded {
    uint8_t *texels = nullptr;
    int width = 0, height = 0, levels = 0;
    ~Decoded()
    {
        if (texels && g_decoder.release) g_decoder.release(texels);
    }
};

bool Decode(const void *data, UINT size, Decoded *out)
{
    if (!data || size == 0 || !g_decoder.decode) return false;
    out->levels = g_decoder.decode(data, size, IsDds(data, size) ? 1 : 0, &out->texels, &out->width, &out->height);
    return out->levels > 0 && out->texels && out->width > 0 && out->height > 0;
}

}  // namespace

void KxD3dSetImageDecoder(const KxD3dImageDecoder *decoder)
{
    g_decoder = decoder ? *decoder : KxD3dImageDecoder{};
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void *data, UINT size, D3DXIMAGE_INFO *info)
{
    Decoded d;
    if (!Decode(data, size, &d)) return D3DXERR_INVALIDDATA;
    if (info)
        *info = {static_cast<UINT>(d.width), static_cast<UINT>(d.height), 1, static_cast<UINT>(d.levels),
                 D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, IsDds(data, size) ? D3DXIFF_DDS : D3DXIFF_TGA};
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9 *device, const void *data, UINT size,
                                          IDirect3DTexture9 **texture)
{
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, texture);
}

// The image keeps its own size and levels (the decoded levels, or a full
// chain counted from the image where more are asked); every format arrives as
// A8R8G8B8 texels, which is what the decoder hands over.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9 *device, const void *data, UINT size, UINT, UINT,
                                            UINT mipLevels, DWORD usage, D3DFORMAT, D3DPOOL pool, DWORD, DWORD,
                                            D3DCOLOR, D3DXIMAGE_INFO *info, void *, IDirect3DTexture9 **texture)
{
    if (!device || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Decoded d;
    if (!Decode(data, size, &d)) return D3DXERR_INVALIDDATA;
    UINT levels = static_cast<UINT>(d.levels);
    if (mipLevels != D3DX_DEFAULT && mipLevels != D3DX_FROM_FILE && mipLevels != 0 && mipLevels < levels)
        levels = mipLevels;
    IDirect3DTexture9 *t = nullptr;
    HRESULT hr = device->CreateTexture(static_cast<UINT>(d.width), static_cast<UINT>(d.height), levels, usage,
                                       D3DFMT_A8R8G8B8, pool, &t, nullptr);
    if (FAILED(hr)) return hr;
    const uint8_t *at = d.texels;
    for (UINT i = 0; i < t->data_->levels.size(); ++i) {
        TextureLevel &l = t->data_->levels[i];
        std::memcpy(l.bytes.data(), at, l.bytes.size());
        at += l.bytes.size();
    }
    t->data_->dirty = true;
    if (info)
        *info = {static_cast<UINT>(d.width), static_cast<UINT>(d.height), 1, static_cast<UINT>(d.levels),
                 D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, IsDds(data, size) ? D3DXIFF_DDS : D3DXIFF_TGA};
    *texture = t;
    return D3D_OK;
}
