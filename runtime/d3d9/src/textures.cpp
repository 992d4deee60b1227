// textures.cpp - texture information lists, filter kinds, binding to stages
// and texture creation from file images or raw target texels.
#include <cstdlib>
#include <cstring>

#include "device_context.h"

// Manages texture entries: it lays out lists in caller memory, turns filter kinds into Direct3D
// sampler values, creates textures and binds them to stages. Loading fills an entry's filters and
// texture, and kxSetTexture later applies both. kxSetListTexture looks entries up in the one list
// last given to kxSetTexInfoList.
static_assert(sizeof(KXTexInfo) == 96, "a texture entry is 96 bytes");

namespace {

// Borrowed, not owned: the list must stay alive while it is set here.
KXTexInfoList *g_list = nullptr;
bool g_keepSamplers = false;

struct MinFilter {
    Uint32 min, mip, anisotropy;
};
// Indexed by minKind; row 0 also serves values outside 1 to 11.
const MinFilter kMinKinds[12] = {
    {D3DTEXF_POINT, D3DTEXF_NONE, 4},         {D3DTEXF_LINEAR, D3DTEXF_NONE, 1},
    {D3DTEXF_POINT, D3DTEXF_POINT, 1},        {D3DTEXF_POINT, D3DTEXF_LINEAR, 1},
    {D3DTEXF_LINEAR, D3DTEXF_POINT, 1},       {D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1},
    {D3DTEXF_ANISOTROPIC, D3DTEXF_NONE, 2},   {D3DTEXF_ANISOTROPIC, D3DTEXF_POINT, 2},
    {D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 2}, {D3DTEXF_ANISOTROPIC, D3DTEXF_NONE, 4},
    {D3DTEXF_ANISOTROPIC, D3DTEXF_POINT, 4},  {D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 4},
};

}  // namespace

extern "C" {

// The list header holds a pointer: 16 bytes on this host, then the entries.
Sint32 kxGetTexInfoListSize(Sint32 count)
{
    // Two entries need 16 + 2 * 96 = 208 bytes.
    return static_cast<Sint32>(sizeof(KXTexInfoList)) + static_cast<Sint32>(sizeof(KXTexInfo)) * count;
}

// The memory must hold at least kxGetTexInfoListSize(count) bytes. The entries pointer leads into
// the same block, so copying the block elsewhere leaves it pointing at the old place.
void kxInitTexInfoList(KXTexInfoList **out, Sint32 count, void *memory)
{
    auto *list = static_cast<KXTexInfoList *>(memory);
    list->count = count;
    list->reserved = 0;
    list->entries = reinterpret_cast<KXTexInfo *>(static_cast<uint8_t *>(memory) + sizeof(KXTexInfoList));
    if (count > 0) {
        std::memset(list->entries, 0, sizeof(KXTexInfo) * static_cast<size_t>(count));
        list->entries[0].user[0] = -1;
    }
    if (out) *out = list;
}

Sint32 kxSetTexInfoList(KXTexInfoList *list)
{
    g_list = list;
    return list ? 1 : -1;
}

// While set, binding a texture leaves the stage's filter states alone; the clamp rule in
// kxSetTexture still applies.
void kxSetKeepSamplerStates(Sint32 flag) { g_keepSamplers = flag != 0; }

void kxSetTextureFilter(KXTexInfo *entry, Sint32 magKind, Sint32 minKind)
{
    const MinFilter &f = kMinKinds[minKind >= 1 && minKind <= 11 ? minKind : 0];
    // The kind is stored as passed, even when row 0 supplied the filters.
    entry->minKind = static_cast<Uint16>(minKind);
    entry->magKind = static_cast<Uint16>(magKind);
    entry->minFilter = f.min;
    entry->mipFilter = f.mip;
    entry->maxAnisotropy = f.anisotropy;
    // A magKind other than 0, 1 or 2 keeps the entry's previous magFilter.
    if (magKind == 0) entry->magFilter = D3DTEXF_POINT;
    else if (magKind == 1) entry->magFilter = D3DTEXF_LINEAR;
    else if (magKind == 2) entry->magFilter = D3DTEXF_ANISOTROPIC;
}

void kxSetSamplerFilter(Sint32 stage, const KXTexInfo *entry)
{
    const Uint32 s = static_cast<Uint32>(stage);
    kxSetSamplerState(s, D3DSAMP_MINFILTER, entry->minFilter);
    kxSetSamplerState(s, D3DSAMP_MIPFILTER, entry->mipFilter);
    kxSetSamplerState(s, D3DSAMP_MAXANISOTROPY, entry->maxAnisotropy);
    kxSetSamplerState(s, D3DSAMP_MAGFILTER, entry->magFilter);
}

void kxSetSamplerAddress(Sint32 stage, Uint32 u, Uint32 v)
{
    kxSetSamplerState(static_cast<Uint32>(stage), D3DSAMP_ADDRESSU, u);
    kxSetSamplerState(static_cast<Uint32>(stage), D3DSAMP_ADDRESSV, v);
}

Sint32 kxSetTexture(Sint32 stage, const KXTexInfo *entry)
{
    if (stage < 0 || stage >= 16) return -1;
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    // A null entry unbinds the stage, leaves its sampler states alone and still counts as success.
    if (!entry) {
        if (device) device->SetTexture(static_cast<DWORD>(stage), nullptr);
        return 1;
    }
    if (!g_keepSamplers) kxSetSamplerFilter(stage, entry);
    // Only type codes whose second-lowest byte is 0x72, such as 0x7210, force clamping; others
    // keep the address modes the stage already has.
    if ((entry->typeCode & 0xFF00) == 0x7200) kxSetSamplerAddress(stage, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
    if (device) device->SetTexture(static_cast<DWORD>(stage), entry->texture);
    return 1;
}

void kxSetListTexture(Sint32 stage, Sint32 index)
{
    // With no list or an index outside it, the stage is cleared, so no earlier texture stays
    // bound.
    if (index < 0 || !g_list || g_list->count <= 0 || index >= g_list->count) {
        kxSetTexture(stage, nullptr);
        return;
    }
    kxSetTexture(stage, &g_list->entries[index]);
}

Sint32 kxCreateTextureFromMemory(const void *image, Uint32 size, Uint32 usage, Uint32 pool, IDirect3DTexture9 **out)
{
    // Read first for the file's own mip count, which is then requested for the texture.
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(image, size, &info))) return -1;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(kxd3d9::D3d().device, image, size, D3DX_DEFAULT_NONPOW2,
                                                   D3DX_DEFAULT_NONPOW2, info.MipLevels, usage, D3DFMT_UNKNOWN,
                                                   static_cast<D3DPOOL>(pool), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, out)))
        return -1;
    return 1;
}

Sint32 kxLoadTexture(KXTexInfo *entry, const void *data, Sint32 minKind, Sint32 magKind, Sint32 user1,
                     Sint32 user2, Sint32 user3, Uint32 size, Uint32 usage, Uint32 pool)
{
    entry->user[0] = user1;
    entry->user[1] = user2;
    entry->user[2] = user3;
    kxSetTextureFilter(entry, magKind, minKind);
    Sint32 result;
    // Type code 0 means data is a complete image file of size bytes. Otherwise data holds raw
    // texels: the entry's width, height and type code determine the size, the size argument is
    // ignored, and a temporary DDS image is built around the texels.
    if (entry->typeCode == 0) {
        result = kxCreateTextureFromMemory(data, size, usage, pool, &entry->texture);
    } else {
        const Uint32 bytes = kxGetDdsImageSize(entry->width, entry->height, entry->typeCode);
        void *image = bytes ? std::malloc(bytes) : nullptr;
        if (!image) return -1;
        kxMakeDdsImage(image, data, entry);
        result = kxCreateTextureFromMemory(image, bytes, usage, pool, &entry->texture);
        // The texture has its own copy of the texels by now, so the temporary image can go whether
        // or not creation succeeded.
        std::free(image);
    }
    if (result == 1 && entry->texture) {
        // The entry takes its dimensions from level 0 of the texture actually created, which also
        // fills them in for file images.
        D3DSURFACE_DESC desc{};
        entry->texture->GetLevelDesc(0, &desc);
        entry->width = static_cast<Uint16>(desc.Width);
        entry->height = static_cast<Uint16>(desc.Height);
    }
    return result;
}

Sint32 kxLoadTextureDefault(KXTexInfo *entry, const void *data, Sint32 minKind, Sint32 magKind, Sint32 user1,
                            Sint32 user2, Sint32 user3, Uint32 size)
{
    return kxLoadTexture(entry, data, minKind, magKind, user1, user2, user3, size, 0, D3DPOOL_DEFAULT);
}

// Gives up the entry's reference and clears the pointer, so a second call releases nothing. The
// entry's memory stays with its owner, and its filters must be set again before reuse.
Sint32 kxReleaseTexture(KXTexInfo *entry)
{
    if (entry->texture) entry->texture->Release();
    entry->texture = nullptr;
    entry->user[0] = -1;
    entry->user[1] = entry->user[2] = 0;
    entry->magFilter = entry->minFilter = entry->mipFilter = 0;
    return 1;
}

}  // extern "C"
