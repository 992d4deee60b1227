// object_buffers.cpp - vertex declarations from format words, shared through
// a cache with one reference per user, and the device buffers of an object's
// vertex and strip lists made in place.
//
// The run-time fields of a vertex-list descriptor are 32-bit words in the
// shared record layout, too small for pointers on a 64-bit host: the list
// keeps the number of its resource slot in hdrCommon (0: none) and its
// run-time flags in hdrLock; the slot holds the buffer and declaration.
#include <cstring>
#include <vector>

#include "device_context.h"

namespace {

// Creates the Direct3D 9 vertex declarations, vertex buffers and index buffers for an object's
// lists, and releases them again. kxSetupObjectBuffers optionally deep-copies the object, then
// walks its vertex lists, taking a slot for each one it prepares, and its strip lists, whose index
// buffers sit in the list record itself. A slot owns its vertex buffer and one counted use of a
// cached declaration. The cache and the slot table are file-wide and take no lock, so callers must
// not overlap. Release goes through the same descriptors, since they hold the slot numbers.
struct CachedDeclaration {
    Uint32 key;
    IDirect3DVertexDeclaration9 *declaration;
    // Uses handed out and not yet given back; the cache itself holds the one COM reference.
    Sint32 users;
};
// No fixed capacity: the cache grows with the formats in use.
std::vector<CachedDeclaration> g_cache;

// The used mark is separate from the pointers because a slot stays taken even when buffer creation
// failed or device teardown emptied it.
struct ListSlot {
    IDirect3DVertexBuffer9 *buffer = nullptr;
    IDirect3DVertexDeclaration9 *declaration = nullptr;
    bool used = false;
};
std::vector<ListSlot> g_slots;

// Without an envelope the blend bits are cleared, so formats that differ only there share one
// declaration: 0x1740A becomes 0x1000A.
Uint32 Key(Uint32 format, Sint32 envelope) { return envelope ? format : format & ~0xFC00u; }

// Elements are packed in the order of the add calls, so that order is the vertex layout and moving
// a line shifts every later offset. For 0x1000A the position is at 0, the normal at 12, the colour
// at 24 and one texture coordinate at 28, 36 bytes in all.
std::vector<D3DVERTEXELEMENT9> Elements(Uint32 f, bool envelope)
{
    std::vector<D3DVERTEXELEMENT9> e;
    uint16_t offset = 0;
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t size) {
        e.push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        offset = static_cast<uint16_t>(offset + size);
    };
    add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
    if (envelope && (f & 0xF000) == 0x7000) {
        if (f & 0x800) add(D3DDECLTYPE_DEC3N, D3DDECLUSAGE_BLENDWEIGHT, 0, 4);
        else add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT, 0, 12);
        if (f & 0x400) add(D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0, 4);
    }
    // With both bits set the FLOAT3 form wins; tangent and binormal below follow the same rule.
    if (f & 0x2) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
    else if (f & 0x4) add(D3DDECLTYPE_DEC3N, D3DDECLUSAGE_NORMAL, 0, 4);
    if (f & 0x8) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
    if (f & 0x10) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
    const Uint32 sets = f & 0xF0000;
    // The set count is a field value, not a bit mask: 0x50000 matches no case and gives no texture
    // coordinates.
    const int count = sets == 0x10000 ? 1 : sets == 0x20000 ? 2 : sets == 0x30000 ? 3 : sets == 0x40000 ? 4 : 0;
    const Uint32 kind = f & 0x300000;
    if (kind == 0 || kind == 0x300000)
        for (int i = 0; i < count; ++i)
            add(kind ? D3DDECLTYPE_FLOAT16_2 : D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, static_cast<uint8_t>(i),
                kind ? 4 : 8);
    if (f & 0x40) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT, 0, 12);
    else if (f & 0x80) add(D3DDECLTYPE_DEC3N, D3DDECLUSAGE_TANGENT, 0, 4);
    if (f & 0x100) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BINORMAL, 0, 12);
    else if (f & 0x200) add(D3DDECLTYPE_DEC3N, D3DDECLUSAGE_BINORMAL, 0, 4);
    // CreateVertexDeclaration is given no element count and reads up to this end marker.
    e.push_back(D3DDECL_END());
    return e;
}

// Numbers are one-based: 3 means g_slots[2]. The pointer holds only until the next NewSlot, whose
// push_back may move the vector.
ListSlot *SlotOf(const KXS_VTXLIST_DX_DESC *d)
{
    if (!d || d->hdrCommon <= 0 || static_cast<size_t>(d->hdrCommon) > g_slots.size()) return nullptr;
    return &g_slots[static_cast<size_t>(d->hdrCommon - 1)];
}

Sint32 NewSlot()
{
    for (size_t i = 0; i < g_slots.size(); ++i)
        if (!g_slots[i].used) {
            g_slots[i] = ListSlot{nullptr, nullptr, true};
            return static_cast<Sint32>(i + 1);
        }
    g_slots.push_back(ListSlot{nullptr, nullptr, true});
    return static_cast<Sint32>(g_slots.size());
}

// The caller owns the returned reference. With null data or a failed lock the buffer still comes
// back, its contents unwritten.
IDirect3DVertexBuffer9 *FilledBuffer(const void *data, UINT bytes, DWORD usage)
{
    IDirect3DDevice9 *device = kxGetDevice();
    IDirect3DVertexBuffer9 *buffer = nullptr;
    if (!device || bytes == 0) return nullptr;
    device->CreateVertexBuffer(bytes, usage, 0, D3DPOOL_DEFAULT, &buffer, nullptr);
    void *at = nullptr;
    if (buffer && data && SUCCEEDED(buffer->Lock(0, 0, &at, 0)) && at) {
        std::memcpy(at, data, bytes);
        buffer->Unlock();
    }
    return buffer;
}

}  // namespace

namespace kxd3d9 {

// Takes over the caller's references instead of adding its own. A slot number already in the list
// is overwritten, so release that one first. hdrLock is left alone, and kxReleaseObjectBuffers
// acts only on lists with bit 0x10 set there.
void AttachListResources(KXS_VTXLIST_DX_DESC *list, IDirect3DVertexBuffer9 *buffer,
                         IDirect3DVertexDeclaration9 *declaration)
{
    const Sint32 slot = NewSlot();
    g_slots[static_cast<size_t>(slot - 1)].buffer = buffer;
    g_slots[static_cast<size_t>(slot - 1)].declaration = declaration;
    list->hdrCommon = slot;
}

void ReleaseDeclarationCache()
{
    // Declarations belong to the device going away; later users build anew.
    for (CachedDeclaration &c : g_cache) c.declaration->Release();
    g_cache.clear();
    // Lists still holding a slot keep it (emptied) until they release it,
    // so a slot number never names another list's buffers.
    for (ListSlot &s : g_slots) {
        if (s.buffer) s.buffer->Release();
        s.buffer = nullptr;
        // Cleared without a release because the cache's reference is already gone; a later
        // ReleaseListResources then has no stale pointer to hand back.
        s.declaration = nullptr;
    }
}

void ReleaseListResources(KXS_VTXLIST_DX_DESC *list)
{
    ListSlot *s = SlotOf(list);
    if (!s) return;
    if (s->buffer) s->buffer->Release();
    if (s->declaration) kxReleaseVertexDeclaration(s->declaration);
    *s = ListSlot{};
    list->hdrCommon = 0;
}

}  // namespace kxd3d9

extern "C" {

// Each successful call counts one use, to be matched by kxReleaseVertexDeclaration. A failure
// leaves no cache entry, so the next call tries again.
IDirect3DVertexDeclaration9 *kxGetVertexDeclaration(Uint32 format, Sint32 envelope)
{
    const Uint32 key = Key(format, envelope);
    for (CachedDeclaration &c : g_cache)
        if (c.key == key) {
            ++c.users;
            return c.declaration;
        }
    IDirect3DDevice9 *device = kxGetDevice();
    if (!device) return nullptr;
    const std::vector<D3DVERTEXELEMENT9> elements = Elements(key, envelope != 0);
    IDirect3DVertexDeclaration9 *declaration = nullptr;
    if (FAILED(device->CreateVertexDeclaration(elements.data(), &declaration)) || !declaration) return nullptr;
    g_cache.push_back({key, declaration, 1});
    return declaration;
}

IDirect3DVertexDeclaration9 *kxGetVertexListDeclaration(const KXS_VTXLISTPTR *entry, Sint32 envelope)
{
    if (!entry || !(entry->type & 0x1) || !entry->list) return nullptr;
    return kxGetVertexDeclaration(static_cast<const KXS_VTXLIST_DX_DESC *>(entry->list)->format, envelope);
}

// A pointer that is not in the cache is ignored, such as one given back after
// ReleaseDeclarationCache.
void kxReleaseVertexDeclaration(IDirect3DVertexDeclaration9 *declaration)
{
    for (size_t i = 0; i < g_cache.size(); ++i) {
        if (g_cache[i].declaration != declaration) continue;
        if (--g_cache[i].users > 0) return;
        declaration->Release();
        // The last entry fills the gap; lookups go by key or pointer, so order does not matter.
        g_cache[i] = g_cache.back();
        g_cache.pop_back();
        return;
    }
}

Sint32 kxGetVertexDeclarationCacheCount(void) { return static_cast<Sint32>(g_cache.size()); }

IDirect3DVertexBuffer9 *kxGetVertexListBuffer(const KXS_VTXLIST_DX_DESC *list)
{
    const ListSlot *s = SlotOf(list);
    return s ? s->buffer : nullptr;
}

IDirect3DVertexDeclaration9 *kxGetVertexListOwnDeclaration(const KXS_VTXLIST_DX_DESC *list)
{
    const ListSlot *s = SlotOf(list);
    return s ? s->declaration : nullptr;
}

// Returns the bytes used by the copy, 0 when the object is set up in place, or -1 without a
// source. A null destination only asks for the size of the block to pass.
Sint32 kxSetupObjectBuffers(KXS_OBJECT *destination, const KXS_OBJECT *source, Uint32 flags)
{
    if (!source) return -1;
    if (!destination) return kxGetObjectCopySize(source);
    Sint32 used = 0;
    if (destination != source) {
        // The deep copy, then the copy's buffers; with flag 0x2 plain lists
        // read their vertices from the source.
        used = kxCopyObject(destination, source);
        for (Sint32 i = 0; (flags & 0x2) && i < destination->n_vtxlist; ++i) {
            KXS_VTXLISTPTR &e = destination->vtxlistptr_list[i];
            const KXS_VTXLISTPTR &from = source->vtxlistptr_list[i];
            if (!(e.type & 0x1) || !e.list || !from.list) continue;
            auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(e.list);
            // The source's vertex array must now outlive the copy's use of it. Enveloped lists
            // keep their own copied vertices.
            if ((d->format & 0xF000) != 0x7000) d->list = static_cast<const KXS_VTXLIST_DX_DESC *>(from.list)->list;
        }
    }
    KXS_OBJECT *o = destination;
    for (Sint32 i = 0; i < o->n_vtxlist; ++i) {
        KXS_VTXLISTPTR &entry = o->vtxlistptr_list[i];
        if (!(entry.type & 0x1) || !entry.list) continue;
        auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(entry.list);
        // Cleared before the envelope skip below, so a skipped list carries no 0x10 bit and the
        // release pass leaves it alone.
        d->hdrCommon = d->hdrData = d->hdrLock = 0;
        const bool envelope = (d->format & 0xF000) == 0x7000;
        if (envelope && (flags & 0x1)) continue;
        const bool processor = envelope && (flags & 0x10000);
        // Under flag 0x10000 an enveloped list gets 12 bytes less per vertex and a declaration
        // without blend elements. A stride of 48 with 100 vertices makes 36 * 100 = 3600 bytes,
        // left unfilled because d->list is in the wider layout.
        const Sint32 stride = processor ? d->stride - 12 : d->stride;
        // The signs are tested before the casts, which would turn a negative value into a huge
        // one.
        const UINT bytes = stride > 0 && d->num > 0 ? static_cast<UINT>(stride) * static_cast<UINT>(d->num) : 0;
        const Sint32 slot = NewSlot();
        ListSlot &s = g_slots[static_cast<size_t>(slot - 1)];
        s.buffer = FilledBuffer(processor ? nullptr : d->list, bytes, D3DUSAGE_WRITEONLY);
        s.declaration = kxGetVertexDeclaration(d->format, envelope && !processor);
        d->hdrCommon = slot;
        // Bit 0x10 marks resources made by this setup, which is what kxReleaseObjectBuffers tests.
        d->hdrLock = 0x11;
    }
    IDirect3DDevice9 *device = kxGetDevice();
    for (Sint32 i = 0; i < o->n_primlist && device; ++i) {
        KXS_PRIMLISTPTR &entry = o->primlistptr_list[i];
        if (!(entry.type & 0x1) || !entry.list) continue;
        auto *strips = static_cast<KXS_PRIMTYPE_DX_STRIPLIST *>(entry.list);
        // After a deep copy this still points at the source's index buffer, so it is dropped
        // before an empty list can leave the loop with it.
        strips->idxBuf = nullptr;
        strips->reserved[0] = 0;
        if (strips->indexNum <= 0) continue;
        const UINT bytes = static_cast<UINT>(strips->indexNum) * 2;
        IDirect3DIndexBuffer9 *buffer = nullptr;
        device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &buffer, nullptr);
        void *at = nullptr;
        if (buffer && strips->idxPtr && SUCCEEDED(buffer->Lock(0, 0, &at, 0)) && at) {
            std::memcpy(at, strips->idxPtr, bytes);
            buffer->Unlock();
        }
        strips->idxBuf = buffer;
        strips->reserved[0] = 0x10;
    }
    return used;
}

// Clearing each 0x10 bit after its release makes a repeated call do nothing. The object's own
// memory is not freed.
void kxReleaseObjectBuffers(KXS_OBJECT *object)
{
    if (!object) return;
    for (Sint32 i = 0; i < object->n_vtxlist; ++i) {
        KXS_VTXLISTPTR &entry = object->vtxlistptr_list[i];
        if (!(entry.type & 0x1) || !entry.list) continue;
        auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(entry.list);
        if (!(d->hdrLock & 0x10)) continue;
        kxd3d9::ReleaseListResources(d);
        d->hdrLock &= ~0x10;
    }
    for (Sint32 i = 0; i < object->n_primlist; ++i) {
        KXS_PRIMLISTPTR &entry = object->primlistptr_list[i];
        if (!(entry.type & 0x1) || !entry.list) continue;
        auto *strips = static_cast<KXS_PRIMTYPE_DX_STRIPLIST *>(entry.list);
        if (!(strips->reserved[0] & 0x10)) continue;
        if (strips->idxBuf) static_cast<IDirect3DIndexBuffer9 *>(strips->idxBuf)->Release();
        strips->idxBuf = nullptr;
        strips->reserved[0] &= ~0x10;
    }
}

}  // extern "C"
