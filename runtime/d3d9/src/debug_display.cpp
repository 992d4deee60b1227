// debug_display.cpp - the debug displays that replace a meshset's normal
// draw: direction lines, whole meshsets in one colour, and strips in
// colours of their own; and the bounding volumes of objects, nodes and
// meshsets.
#include <cstring>

#include "std_shader.h"

namespace {

// Draws debug views of a meshset by rebuilding its vertices in the shared ring buffer, or by
// redrawing its own strips with a plain colour program. Entry points turn list entries into
// descriptors, set a declaration, choose a program through kxSelectColorShader and then issue
// draws. Direction lines and strip colours read source vertices through ReadVertices, which may
// leave a device buffer locked until the drawing ends. Line lengths and the colour generator are
// shared static state. CreateStripColorDeclarations has to succeed before strip colours are drawn,
// because kxDrawStripColors takes its declarations from that table.
struct Lines {
    Float32 normal = 1.0f, tangent = 1.0f, binormal = 1.0f;
};
// The one shared set of lengths: the three setters write it, kxDrawMeshsetDirections reads it, and
// a value holds until the next set.
Lines &LineLengths()
{
    static Lines l;
    return l;
}

// The debug colours come from a generator of 15-bit values of their own, so
// that a seed always gives the same colour and nobody else's rand() moves.
struct Random {
    Uint32 state = 1;
    void Seed(Uint32 s) { state = s; }
    Sint32 Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From state 0 the
        // new state is 2531011, and its upper bits give 38.
        state = state * 214013u + 2531011u;
        // Keeps bits 16 to 30, so results run from 0 to 32767, the divisor the colour functions
        // use to reach 0 to 1.
        return static_cast<Sint32>((state >> 16) & 0x7FFF);
    }
};
Random &Generator()
{
    static Random r;
    return r;
}

// Spreads neighbouring seeds apart. The factor is odd, so under 32-bit wrapping two different
// seeds stay different after the multiplication; seed 0 stays 0.
constexpr Uint32 kSeedScale = 986956175u;

// Indexed by strip kind: 0 without weights, 1 with weights, 2 with weights and blend indices. The
// same index picks the entry in kStripElements and kStripVertexSize, so the three tables must keep
// one order.
IDirect3DVertexDeclaration9 *g_stripDeclarations[3] = {};

const D3DVERTEXELEMENT9 kStrip0[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                     D3DDECL_END()};
const D3DVERTEXELEMENT9 kStrip1[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                     {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                     D3DDECL_END()};
// The widest layout: position at 0, three weights at 12, four index bytes at 24 and colour at 28.
// DrawStripBatch writes its fields in this order.
const D3DVERTEXELEMENT9 kStrip2[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                     {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                     {0, 24, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                     {0, 28, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                     D3DDECL_END()};
const D3DVERTEXELEMENT9 *const kStripElements[3] = {kStrip0, kStrip1, kStrip2};
// Bytes per vertex, which must equal the end of the matching layout: 12 + 4 = 16, 12 + 12 + 4 =
// 28, 12 + 12 + 4 + 4 = 32.
constexpr Sint32 kStripVertexSize[3] = {16, 28, 32};

// Gives null for a missing entry, an entry without type bit 0 or an empty list pointer, so callers
// need just one test before using the descriptor.
const KXS_VTXLIST_DX_DESC *ListOf(const KXS_VTXLISTPTR *entry)
{
    return entry && (entry->type & 0x1) && entry->list ? static_cast<const KXS_VTXLIST_DX_DESC *>(entry->list)
                                                        : nullptr;
}

const KXS_PRIMTYPE_DX_STRIPLIST *StripsOf(const KXS_PRIMLISTPTR *entry)
{
    return entry && (entry->type & 0x1) && entry->list
               ? static_cast<const KXS_PRIMTYPE_DX_STRIPLIST *>(entry->list)
               : nullptr;
}

// Bits 12 to 14 must be set and bit 15 clear: 0x7400 counts as weighted, 0x3000 and 0xF000 do not.
bool Weighted(Uint32 format) { return (format & 0xF000) == 0x7000; }

bool StdMaterialEntry(const KXS_MATERIALPTR *m)
{
    return m && (m->type & KXD_MATTYPE_STDSHADERDESC) && m->ptr;
}

// The list's vertices for reading: its own array, or its device buffer
// (locked, `locked` set) when the vertices live only there.
const Uint8 *ReadVertices(const KXS_VTXLIST_DX_DESC *list, IDirect3DVertexBuffer9 **locked)
{
    *locked = nullptr;
    // The list's own array needs no lock, so `locked` stays null and the caller has nothing to
    // undo.
    if (list->list) return static_cast<const Uint8 *>(list->list);
    IDirect3DVertexBuffer9 *b = kxGetVertexListBuffer(list);
    void *data = nullptr;
    // When there is no buffer or the lock fails, null comes back with `locked` still null, so
    // callers can return at once without unlocking.
    if (!b || FAILED(b->Lock(0, 0, &data, D3DLOCK_READONLY))) return nullptr;
    *locked = b;
    return static_cast<const Uint8 *>(data);
}

// Line pairs of one kind of direction along every strip.
void DrawDirections(const KXS_VTXLIST_DX_DESC *list, const KXS_PRIMTYPE_DX_STRIPLIST *strips, const Uint8 *vertices,
                    Sint32 kind, Float32 length)
{
    IDirect3DDevice9 *device = kxGetDevice();
    const Sint32 stride = list->stride;
    const Sint32 ring = kxd3d9::RingSize();
    // The position is copied as 12 bytes, so a smaller stride is refused. The ring must hold at
    // least one line, that is two vertices, or perBatch would be 0 and the batch loop would not
    // advance.
    if (!device || stride < 12 || ring < 2 * stride || !strips->lenPtr || !strips->idxPtr) return;
    // Lines that fit in one lock. With a ring of 1000 bytes and a stride of 32, a line takes 64
    // bytes and a batch holds 15.
    const Sint32 perBatch = ring / (2 * stride);
    // The kxReadVtx calls below receive just a vertex pointer, so the vertex format has to be set
    // before them.
    kxSetVtxAccessFormats(list->format, list->format);
    Sint32 start = 0;
    for (Sint32 k = 0; k < strips->stripNum; ++k) {
        const Sint32 length16 = strips->lenPtr[k];
        for (Sint32 done = 0; done < length16;) {
            // The smaller of what is left and what fits: 40 indices at 15 per batch go out as 15,
            // 15 and 10.
            const Sint32 n = length16 - done < perBatch ? length16 - done : perBatch;
            void *out = nullptr;
            kxLockDynamicVertexBuffer(&out, n * 2 * stride);
            if (out) {
                auto *dst = static_cast<Uint8 *>(out);
                for (Sint32 i = 0; i < n; ++i) {
                    const Sint32 index = start + done + i;
                    // An index position past the index array reads as vertex 0, and the next line
                    // does the same for a vertex number past the list, so bad strip data does not
                    // read outside either array.
                    const Uint16 v = index < strips->indexNum ? strips->idxPtr[index] : 0;
                    const Uint8 *src = vertices + static_cast<size_t>(v < list->num ? v : 0) * stride;
                    KXS_VECTOR d{};
                    if (kind == 0) kxReadVtxNormal(&d, src);
                    else if (kind == 1) kxReadVtxTangent(&d, src);
                    else kxReadVtxBinormal(&d, src);
                    std::memcpy(dst, src, static_cast<size_t>(stride));
                    // The second end starts as a full copy, so it keeps the weights and other
                    // fields of the first and a skinning program moves both ends alike. Just its
                    // position is replaced below.
                    std::memcpy(dst + stride, src, static_cast<size_t>(stride));
                    Float32 p[3];
                    std::memcpy(p, src, sizeof p);
                    // The far end is position + length * direction. With length 2 and direction
                    // (0, 1, 0), a vertex at (5, 1, 0) gets its end at (5, 3, 0); a negative
                    // length points the line the other way.
                    p[0] += length * d.x, p[1] += length * d.y, p[2] += length * d.z;
                    std::memcpy(dst + stride, p, sizeof p);
                    dst += 2 * stride;
                }
            }
            kxUnlockDynamicVertexBuffer();
            // The byte offset of this batch goes into the stream source, so the draw can start at
            // vertex 0 wherever the ring placed the data.
            device->SetStreamSource(0, kxd3d9::RingBuffer(), static_cast<UINT>(kxGetDynamicVertexBufferOffset()),
                                    static_cast<UINT>(stride));
            device->DrawPrimitive(D3DPT_LINELIST, 0, static_cast<UINT>(n));
            device->SetStreamSource(0, nullptr, 0, 0);
            done += n;
        }
        // Strips lie one after another in idxPtr, so the next one begins after this one's full
        // length.
        start += length16;
    }
}

// One batch of strip-colour vertices from strip indices [first, first+count).
void DrawStripBatch(const KXS_VTXLIST_DX_DESC *list, const KXS_PRIMTYPE_DX_STRIPLIST *strips, const Uint8 *vertices,
                    Sint32 kind, Sint32 first, Sint32 count, const Uint32 colours[2])
{
    IDirect3DDevice9 *device = kxGetDevice();
    // The output stride depends on the kind, not on the source list's stride, since the ring
    // vertices are built from selected fields.
    const Sint32 size = kStripVertexSize[kind];
    void *out = nullptr;
    kxLockDynamicVertexBuffer(&out, count * size);
    if (out) {
        const Sint32 weightOffset = kxGetVtxWeightOffset(list->format);
        const Sint32 indexOffset = kxGetVtxIndexOffset(list->format);
        const bool packedWeights = (list->format & 0x800) != 0;
        auto *dst = static_cast<Uint8 *>(out);
        for (Sint32 i = 0; i < count; ++i) {
            const Sint32 at = first + i;
            const Uint16 v = at < strips->indexNum ? strips->idxPtr[at] : 0;
            const Uint8 *src = vertices + static_cast<size_t>(v < list->num ? v : 0) * list->stride;
            std::memcpy(dst, src, 12);
            Sint32 o = 12;
            if (kind >= 1) {
                // Three weights are used and 12 bytes are copied on; the fourth element is spare
                // room. Format bit 0x800 decides whether they are unpacked or copied as floats.
                Float32 w[4] = {};
                if (packedWeights) kxReadPackedWeights(w, 3, src + weightOffset);
                else std::memcpy(w, src + weightOffset, 12);
                std::memcpy(dst + o, w, 12);
                o += 12;
            }
            if (kind == 2) {
                std::memcpy(dst + o, src + indexOffset, 4);
                o += 4;
            }
            // Colours alternate by place within the batch: even places take colours[0], odd places
            // colours[1]. A long strip's batches therefore have to begin on even places of the
            // strip.
            std::memcpy(dst + o, &colours[i & 1], 4);
            dst += size;
        }
    }
    kxUnlockDynamicVertexBuffer();
    device->SetStreamSource(0, kxd3d9::RingBuffer(), static_cast<UINT>(kxGetDynamicVertexBufferOffset()),
                            static_cast<UINT>(size));
    // A strip of n vertices makes n - 2 triangles, so count must be at least 3; kxDrawStripColors
    // passes no smaller batch.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, static_cast<UINT>(count - 2));
    device->SetStreamSource(0, nullptr, 0, 0);
}

// The cube from -1 to 1 as 12 separate lines.
const Float32 kUnitBox[24][3] = {
    {-1, 1, 1},   {1, 1, 1},    {1, 1, 1},    {1, -1, 1},   {1, -1, 1},  {-1, -1, 1}, {-1, -1, 1}, {-1, 1, 1},
    {-1, 1, -1},  {1, 1, -1},   {1, 1, -1},   {1, -1, -1},  {1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, 1, -1},
    {-1, 1, 1},   {-1, 1, -1},  {1, 1, 1},    {1, 1, -1},   {1, -1, 1},  {1, -1, -1},  {-1, -1, 1},  {-1, -1, -1},
};

}  // namespace

namespace kxd3d9 {

// Returns 0 when the three declarations exist and -1 at the first failure. Existing ones are
// skipped, so a repeated call creates just what is still missing.
Sint32 CreateStripColorDeclarations()
{
    IDirect3DDevice9 *device = kxGetDevice();
    for (int i = 0; i < 3; ++i) {
        if (g_stripDeclarations[i]) continue;
        if (!device || FAILED(device->CreateVertexDeclaration(kStripElements[i], &g_stripDeclarations[i]))) return -1;
    }
    return 0;
}

// Clearing the pointers lets a later CreateStripColorDeclarations build them again, and makes a
// second release harmless.
void ReleaseStripColorDeclarations()
{
    for (IDirect3DVertexDeclaration9 *&d : g_stripDeclarations) {
        if (d) d->Release();
        d = nullptr;
    }
}

}  // namespace kxd3d9

extern "C" {

void kxSetNormalLineLength(Float32 length) { LineLengths().normal = length; }
void kxSetTangentLineLength(Float32 length) { LineLengths().tangent = length; }
void kxSetBinormalLineLength(Float32 length) { LineLengths().binormal = length; }

// Reseeds the shared generator, so equal seeds give equal colours. Seed 0 yields 38, 7719 and
// 21238, or about 0.001, 0.236 and 0.648. The generator stays where the third value left it, and
// kxDrawStripColors continues from there.
void kxRandomColor(Uint32 seed, Float32 out[3])
{
    Random &r = Generator();
    r.Seed(seed * kSeedScale);
    for (int i = 0; i < 3; ++i) out[i] = static_cast<Float32>(r.Next()) / 32767.0f;
}

// Folds a list of words into one colour. The running hash h feeds the next word's seed, so the
// order of words matters. A count of 0 or less gives black.
void kxHashColor(Sint32 count, const Uint32 *words, Float32 out[3])
{
    Random &r = Generator();
    Uint32 a = 0, b = 0, c = 0, h = 0;
    for (Sint32 k = 0; k < count; ++k) {
        h ^= words[k] * kSeedScale;
        r.Seed(h);
        Uint32 v[6];
        for (Uint32 &x : v) x = static_cast<Uint32>(r.Next());
        // XOR of 15-bit values stays within 15 bits, so the division at the end cannot pass 1.
        a ^= v[3];
        b ^= v[4];
        c ^= v[5];
        // The first three numbers go back into the hash at bits 0, 10 and 20; they overlap, and
        // the top bits of the last one fall off the 32-bit word.
        h ^= v[0] ^ (v[1] << 10) ^ (v[2] << 20);
    }
    out[0] = static_cast<Float32>(a) / 32767.0f;
    out[1] = static_cast<Float32>(b) / 32767.0f;
    out[2] = static_cast<Float32>(c) / 32767.0f;
}

// Selects and loads the plain colour program for the next draw. Set vertexColour to 1 when the
// colour comes from the vertices, as strip colours do, and to 0 when it comes from `colour`.
void kxSelectColorShader(const KXDrawContext *context, const Float32 colour[4], Sint32 pass, Sint32 vertexColour)
{
    const KXS_VTXLIST_DX_DESC *list = ListOf(context->vertexListEntry);
    const Uint32 format = list ? list->format : 0;
    const bool standard = StdMaterialEntry(context->materialEntry);
    KXStdShaderProfile profile;
    kxInitStdShaderProfile(&profile);
    profile.field[KXE_STDPROF_VTX_COLOR] = vertexColour;
    Sint32 blending = 0;
    // Blending needs a standard material, a weighted format, a pass other than 1 and subObjectType
    // without 0x100. Format bit 0x400 then picks mode 2, otherwise mode 1; a missing list has
    // format 0 and gets mode 0.
    if (standard && pass != 1 && !(context->subObjectType & 0x100) && Weighted(format))
        blending = (format & 0x400) ? 2 : 1;
    profile.field[KXE_STDPROF_VTX_TFM_MODE] = blending;
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, &profile);
    // The next normal draw selects its program afresh.
    kxForgetStdShaderKey();
    const KXStdShaderProgram *p = kxFindStdShaderProgram(&key);
    kxd3d9::StdShader().current = p;
    // With no matching program, both shader stages are cleared so that no program of an earlier
    // draw stays bound. No constants are uploaded on this path.
    if (!p) {
        IDirect3DDevice9 *device = kxGetDevice();
        if (!device) return;
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        return;
    }
    kxSetStdShaderProgram(p);
    kxUploadFogConstants(p);
    kxUploadMatrixConstants(p);
    if (!standard) return;
    // Ambient, specular and emission keep zero colour with alpha 1, so the requested colour enters
    // through diffuse alone.
    KXMaterialColor m{};
    m.ambient[3] = m.specular[3] = m.emission[3] = 1.0f;
    std::memcpy(m.diffuse, colour, sizeof m.diffuse);
    m.shininess = 1.0f;
    kxd3d9::UploadMaterialColor(p, m);
}

// Draws the meshset's own strips with the list's own declaration; no vertices are copied, so this
// works without reading the vertex data.
void kxDrawMeshsetColored(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                          const KXDrawContext *context, const Float32 colour[4], Sint32 pass)
{
    const KXS_VTXLIST_DX_DESC *list = ListOf(vertexList);
    if (!list) return;
    kxSetFixedVertexDeclaration(kxGetVertexListOwnDeclaration(list), nullptr);
    kxSelectColorShader(context, colour, pass, 0);
    kxDrawMeshsetStrips(vertexList, primitiveList);
}

void kxDrawMeshsetDirections(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                             const KXDrawContext *context, Sint32 pass)
{
    const KXS_VTXLIST_DX_DESC *list = ListOf(vertexList);
    const KXS_PRIMTYPE_DX_STRIPLIST *strips = StripsOf(primitiveList);
    if (!list || !strips) return;
    const Uint32 f = list->format;
    const bool objectSpace = (f & 0x40000000) != 0;
    // Nothing is drawn unless the format has one of the bits in 0x6 or the object-space bit
    // 0x40000000.
    if (!(f & 0x6) && !objectSpace) return;
    // Tangent and binormal lines need a format with the object-space bit, or with a bit from 0xC0
    // and one from 0x300 together.
    const bool frames = objectSpace || ((f & 0xC0) && (f & 0x300));
    // Draw flag 0x100 asks for normals; 0x200 asks for tangents and binormals together. Flags
    // 0x200 on a format without frames draw nothing.
    bool kinds[3] = {(context->drawFlags & 0x100) != 0, false, false};
    kinds[1] = kinds[2] = (context->drawFlags & 0x200) && frames;
    // White for normals, red for tangents, green for binormals.
    static const Float32 kColours[3][4] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    const Float32 lengths[3] = {LineLengths().normal, LineLengths().tangent, LineLengths().binormal};
    IDirect3DVertexBuffer9 *locked = nullptr;
    const Uint8 *vertices = nullptr;
    for (int k = 0; k < 3; ++k) {
        if (!kinds[k]) continue;
        // Vertices are fetched at the first enabled kind and reused by the others, so a call with
        // no kind enabled locks no buffer.
        if (!vertices) vertices = ReadVertices(list, &locked);
        if (!vertices) return;
        kxSetFixedVertexDeclaration(kxGetVertexListOwnDeclaration(list), nullptr);
        kxSelectColorShader(context, kColours[k], pass, 0);
        DrawDirections(list, strips, vertices, k, lengths[k]);
    }
    // The lock spans the line draws because DrawDirections reads the source vertices for each
    // batch; the draws themselves use the ring.
    if (locked) locked->Unlock();
}

void kxDrawStripColors(const KXS_VTXLISTPTR *vertexList, const KXS_PRIMLISTPTR *primitiveList,
                       const KXDrawContext *context, Sint32 pass)
{
    const KXS_VTXLIST_DX_DESC *list = ListOf(vertexList);
    const KXS_PRIMTYPE_DX_STRIPLIST *strips = StripsOf(primitiveList);
    if (!list || !strips || !(strips->format & 0x10) || !strips->lenPtr || !strips->idxPtr) return;
    // Format 0x7400 gives kind 2, 0x7000 gives kind 1, and 0x0400 gives kind 0 because the weights
    // are missing.
    const Sint32 kind = !Weighted(list->format) ? 0 : (list->format & 0x400) ? 2 : 1;
    const Sint32 size = kStripVertexSize[kind];
    // Vertices that fit in the ring. Fewer than three cannot form a triangle.
    const Sint32 m = kxd3d9::RingSize() / size;
    if (m < 3 || !kxGetDevice()) return;
    kxSetVertexDeclaration(g_stripDeclarations[kind]);
    static const Float32 kWhite[4] = {1, 1, 1, 1};
    kxSelectColorShader(context, kWhite, pass, 1);
    IDirect3DVertexBuffer9 *locked = nullptr;
    const Uint8 *vertices = ReadVertices(list, &locked);
    if (!vertices) return;
    // The largest even batch size. With a 1000-byte ring and kind 1, m is 35 and even is 34.
    const Sint32 even = m & ~1;
    Sint32 start = 0;
    for (Sint32 k = 0; k < strips->stripNum; ++k) {
        const Sint32 length = strips->lenPtr[k];
        Float32 discard[3];
        // Called to seed the generator from sub-object, strip and meshset; its three numbers are
        // dropped and the next six make the two colours. Sub-object 2, strip 3 and meshset 1 give
        // seed 2 + 30021 + 7 = 30030, so a strip keeps its colours from frame to frame.
        kxRandomColor(static_cast<Uint32>(context->subObject + k * 10007 + context->meshset * 7), discard);
        Uint32 colours[2] = {0xFF000000u, 0xFF000000u};
        Random &r = Generator();
        for (int c = 0; c < 2; ++c)
            for (int byte = 0; byte < 3; ++byte) {
                // Scales 0..32767 to 0..255 and truncates: 32767 gives 255, 16384 gives 127.
                const Uint32 value = static_cast<Uint32>(static_cast<Float32>(r.Next()) * 255.0f / 32767.0f);
                colours[c] |= value << (8 * byte);
            }
        if (length >= 3) {
            if (length <= m) {
                DrawStripBatch(list, strips, vertices, kind, start, length, colours);
            } else if (even >= 4) {
                // Batches overlap by two vertices and start on an even place, so
                // no triangle changes its winding or its colours.
                const Sint32 f = even - 2;
                Sint32 at = 0;
                // With f equal to 2 the first batch would have no triangle, so it is left out; the
                // next batch starts at place 0 and covers those vertices.
                if (f > 2) DrawStripBatch(list, strips, vertices, kind, start, f, colours);
                at = f;
                while (length - at > f) {
                    DrawStripBatch(list, strips, vertices, kind, start + at - 2, f + 2, colours);
                    at += f;
                }
                // At least one index is left here, so with the two repeated ones the batch has
                // three or more.
                if (length - at > 0) DrawStripBatch(list, strips, vertices, kind, start + at - 2, length - at + 2, colours);
            }
        }
        // Strips too short to draw still occupy their indices, so the start moves on for them too.
        start += length;
    }
    if (locked) locked->Unlock();
}

void kxDrawBoundingSphere(const KXS_VECTOR *centre, Float32 radius, const KXS_MATRIX *matrix, const Float32 colour[4],
                          Sint32 blend)
{
    const KXS_VECTOR *outline = kxGetDebugSphere();
    if (!outline || !centre) return;
    KXS_MATRIX identity;
    if (!matrix) matrix = kxMakeUnitMatrix(&identity);
    // One scale for the three axes keeps the outline round under uneven scaling: radius 2 with a
    // largest scale of 3 gives 6.
    const Float32 s = radius * kxCalcMatrixMaxScale(matrix);
    KXS_VECTOR c;
    kxTransformVector(&c, matrix, centre);
    KXS_MATRIX m;
    kxMakeScaleMatrix(&m, s, s, s);
    // The centre already went through the matrix, so it is stored straight as the translation;
    // rotation is dropped.
    m.m[12] = c.x, m.m[13] = c.y, m.m[14] = c.z;
    kxSetPrimitiveMatrix(m.m);
    kxBeginDrawLines(colour, blend);
    kxDrawLines(0, &outline[0].x, 120);
    kxEndDrawLines();
}

// x, y and z are half sizes, because the unit box runs from -1 to 1: x = 2 spans 4 units before
// the matrix applies. Unlike the sphere, the box keeps the matrix's rotation and uneven scale. A
// null matrix means identity.
void kxDrawBoundingBox(const KXS_VECTOR *centre, Float32 x, Float32 y, Float32 z, const KXS_MATRIX *matrix,
                       const Float32 colour[4], Sint32 blend)
{
    if (!centre) return;
    KXS_MATRIX identity, m;
    kxTranslateMatrix(&m, matrix ? matrix : kxMakeUnitMatrix(&identity), centre->x, centre->y, centre->z);
    kxScaleMatrix(&m, &m, x, y, z);
    kxSetPrimitiveMatrix(m.m);
    kxBeginDrawLines(colour, blend);
    // 24 points form 12 separate lines, one for each edge of the cube.
    kxDrawLines(0, &kUnitBox[0][0], 24);
    kxEndDrawLines();
}

void kxDrawCircumspheres(const KXS_OBJECT *object, const KXS_NODE_TRANSFORM *transforms, const KXS_MATRIX *base,
                         KXS_MATRIX_STACK *stack, Uint32 flags)
{
    // The walk receives the two draw functions as callbacks, so their parameter lists must stay in
    // step with what kxWalkBoundingVolumes expects.
    kxWalkBoundingVolumes(object, transforms, base, stack, flags, kxDrawBoundingSphere, kxDrawBoundingBox);
}

}  // extern "C"
