// debug_print.cpp - text over the picture: kxPrint queues characters on a
// grid of 16 x 16 pixel cells, kxDrawPrint draws the queue as textured
// screen-space quads and empties it.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device_context.h"

// Keeps a text queue in caller-supplied memory and turns it into textured quads once per draw
// call. kxInitPrint divides the memory and creates the font, shader, declaration and vertex array;
// kxPrint then appends characters with the current colour, and kxDrawPrint draws and clears them.
// These functions share g_print, so there is one queue and one colour for the whole program.
// kxDrawPrint leaves its render, sampler and shader settings in place, so later drawing has to set
// its own.
static_assert(sizeof(KXPrintCell) == 20, "a queued cell is 20 bytes");

namespace {

// Field order and size must match kPrintDeclaration: position at byte 0, colour at 16, texture
// coordinates at 20. The position is already in screen pixels.
struct PrintVertex {
    float x, y, z, w;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(PrintVertex) == 28, "the print vertex is 28 bytes");

const D3DVERTEXELEMENT9 kPrintDeclaration[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                               {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                               {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                               D3DDECL_END()};

const char kPrintText[] =
    "#ifdef KX_VERTEX_SHADER\n"
    "attribute vec4 a_Position;\nattribute vec4 a_Color;\nattribute vec4 a_TexCoord0;\n"
    "void PrintVS()\n{\n    gl_Position = a_Position;\n    gl_FrontColor = a_Color;\n"
    "    gl_TexCoord[0] = a_TexCoord0;\n}\n"
    "#else\n"
    "uniform sampler2D s_PrintTex;\n"
    "void PrintPS()\n{\n    gl_FragColor = texture2D(s_PrintTex, gl_TexCoord[0].xy) * gl_Color;\n}\n"
    "#endif\n";

struct Print {
    KXPrintCell *cells = nullptr;
    char *chars = nullptr;
    Sint32 capacity = 0, count = 0;
    Float32 cellWidth = 16.0f, cellHeight = 16.0f;
    // Held in D3DCOLOR order, alpha in the top byte: opaque light grey until kxSetPrintColor
    // changes it.
    Uint32 colour = 0xFFC0C0C0;
    IDirect3DTexture9 *font = nullptr;
    // Tells a font made here from one passed in by the caller; kxReleasePrint releases just the
    // former.
    bool ownsFont = false;
    IDirect3DPixelShader9 *shader = nullptr;
    IDirect3DVertexDeclaration9 *declaration = nullptr;
    PrintVertex *vertices = nullptr;
    size_t write = 0;  // in vertices
} g_print;

}  // namespace

extern "C" {

// 20 bytes for the cell plus 1 for its character: a capacity of 100 needs 2100 bytes.
Sint32 kxGetPrintWorkSize(Sint32 capacity) { return 21 * capacity; }

// The memory must hold kxGetPrintWorkSize(capacity) bytes and stay valid while text is queued or
// drawn, since the queue lives inside it. Colour, cell size and count go back to their defaults.
void kxInitPrint(void *memory, Sint32 capacity, IDirect3DTexture9 *font)
{
    Print &p = g_print;
    if (capacity < 0) capacity = 0;
    p.cells = static_cast<KXPrintCell *>(memory);
    // The characters follow the last cell in the same block, so cell i and character i belong
    // together.
    p.chars = static_cast<char *>(memory) + static_cast<size_t>(capacity) * sizeof(KXPrintCell);
    p.capacity = capacity;
    p.count = 0;
    p.cellWidth = p.cellHeight = 16.0f;
    p.colour = 0xFFC0C0C0;
    p.font = font;
    p.ownsFont = false;
    if (!font) {
        Uint32 size = 0;
        const Uint8 *image = kxGetPrintFontImage(&size);
        // Ownership is recorded just when the creation reports 1, so a failed font is not released
        // later.
        p.ownsFont = kxCreateTextureFromMemory(image, size, 0, D3DPOOL_DEFAULT, &p.font) == 1;
    }
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    ID3DXBuffer *code = nullptr;
    if (device && SUCCEEDED(D3DXCompileShader(kPrintText, static_cast<UINT>(std::strlen(kPrintText)), nullptr,
                                              nullptr, "PrintPS", kxGetPixelShaderProfile(), 0, &code, nullptr,
                                              nullptr))) {
        device->CreatePixelShader(static_cast<const DWORD *>(code->GetBufferPointer()), &p.shader);
        code->Release();
    }
    if (device) device->CreateVertexDeclaration(kPrintDeclaration, &p.declaration);
    // Six vertices per character, two triangles each. The extra one keeps the request above zero
    // bytes when the capacity is 0.
    p.vertices = static_cast<PrintVertex *>(std::calloc(static_cast<size_t>(capacity) * 6 + 1, sizeof(PrintVertex)));
    p.write = 0;
}

void kxReleasePrint(void)
{
    Print &p = g_print;
    std::free(p.vertices);
    p.vertices = nullptr;
    if (p.declaration) {
        // The tracked declaration is cleared before the release, so the state cache does not go on
        // holding a pointer to a released object.
        if (kxd3d9::D3d().currentDeclaration == p.declaration) kxd3d9::D3d().currentDeclaration = nullptr;
        p.declaration->Release();
    }
    p.declaration = nullptr;
    if (p.shader) p.shader->Release();
    p.shader = nullptr;
    if (p.font && p.ownsFont) p.font->Release();
    p.font = nullptr;
    p.ownsFont = false;
    p.count = 0;
}

// Moves the low byte to the top, turning RGBA order into the ARGB order of D3DCOLOR: 0x11223344 is
// stored as 0x44112233. kxGetPrintColor returns the stored form.
void kxSetPrintColor(Uint32 color) { g_print.colour = kxd3d9::RotateRight8(color); }

Uint32 kxGetPrintColor(void) { return g_print.colour; }

// x and y count cells, not pixels. The colour is taken when the text is queued, so a later
// kxSetPrintColor does not change it. A newline gets no special treatment and takes a cell like
// other characters.
void kxPrint(Sint32 x, Sint32 y, const char *format, ...)
{
    Print &p = g_print;
    if (!format || !p.cells) return;
    char text[128];
    va_list args;
    va_start(args, format);
    // Bounded: a longer text is cut at 127 characters.
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written <= 0 || y < 0) return;
    // vsnprintf returns the length the full text would have, so a 200-character result is brought
    // down to the 127 really stored.
    const Sint32 n = written < static_cast<int>(sizeof text) ? written : static_cast<Sint32>(sizeof text) - 1;
    // A full queue drops the rest of the text without an error.
    for (Sint32 i = 0; i < n && p.count < p.capacity; ++i) {
        const Sint32 column = x + i;
        // Characters left of the screen are skipped but still count as columns: "abcd" at x = -2
        // puts c in column 0 and d in column 1.
        if (column < 0) continue;
        KXPrintCell &cell = p.cells[p.count];
        cell.x = static_cast<Float32>(column) * p.cellWidth;
        cell.y = static_cast<Float32>(y) * p.cellHeight;
        cell.w = p.cellWidth;
        cell.h = p.cellHeight;
        cell.color = p.colour;
        p.chars[p.count] = text[i];
        ++p.count;
    }
}

Sint32 kxGetPrintCount(void) { return g_print.count; }
const KXPrintCell *kxGetPrintCells(void) { return g_print.cells; }
const char *kxGetPrintChars(void) { return g_print.chars; }

void kxDrawPrint(void)
{
    Print &p = g_print;
    const Sint32 n = p.count;
    if (n < 1 || !p.vertices) return;
    // Starts again at the front when this text would run past the end. With capacity 100, a write
    // place of 360 and 50 characters, 360 + 300 exceeds 600, so writing restarts at 0; a full
    // queue of 100 then still fits.
    if (p.write + static_cast<size_t>(n) * 6 > static_cast<size_t>(p.capacity) * 6) p.write = 0;
    PrintVertex *v = p.vertices + p.write;
    for (Sint32 i = 0; i < n; ++i) {
        const KXPrintCell &c = p.cells[i];
        // Through Uint8, so character codes above 127 stay positive and index the lower half of
        // the font.
        const Uint32 code = static_cast<Uint8>(p.chars[i]);
        // Direct3D 9 puts pixel centres on whole coordinates; the half-pixel shift lines texels up
        // with pixels and keeps the glyphs sharp.
        const float x0 = c.x - 0.5f, y0 = c.y - 0.5f, x1 = x0 + c.w, y1 = y0 + c.h;
        // The font is a grid of 16 by 16 glyphs: the low four bits give the column, the high four
        // the row. 'A' is 65, so column 1 and row 4, with u0 = 0.0625 and v0 = 0.25.
        const float u0 = static_cast<float>(code & 15) / 16.0f, v0 = static_cast<float>(code >> 4) / 16.0f;
        const float u1 = u0 + 1.0f / 16.0f, v1 = v0 + 1.0f / 16.0f;
        // Both triangles run clockwise on the screen, so they survive the D3DCULL_CCW setting
        // below.
        const PrintVertex quad[6] = {{x0, y0, 0, 1, c.color, u0, v0}, {x1, y1, 0, 1, c.color, u1, v1},
                                     {x0, y1, 0, 1, c.color, u0, v1}, {x0, y0, 0, 1, c.color, u0, v0},
                                     {x1, y0, 0, 1, c.color, u1, v0}, {x1, y1, 0, 1, c.color, u1, v1}};
        std::memcpy(v + i * 6, quad, sizeof quad);
    }
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    if (device) {
        kxSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        kxSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        kxSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        kxSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        kxSetRenderState(D3DRS_ALPHAREF, 8);
        kxSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // No depth test, so the text lands over whatever was drawn before it.
        kxSetRenderState(D3DRS_ZENABLE, FALSE);
        kxSetRenderState(D3DRS_STENCILENABLE, FALSE);
        kxSetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
        kxSetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        kxSetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        kxSetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        kxSetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        kxSetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        // The declaration marks positions as already transformed, so no vertex shader is needed.
        device->SetVertexShader(nullptr);
        device->SetPixelShader(p.shader);
        kxSetVertexDeclaration(p.declaration);
        device->SetTexture(0, p.font);
        // DrawPrimitiveUP takes its data from the array during the call, so the memory may be
        // written again afterwards.
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(2 * n), v, sizeof(PrintVertex));
    }
    p.write += static_cast<size_t>(n) * 6;
    // The queue is emptied even when there was no device to draw with, so text does not pile up.
    p.count = 0;
}

}  // extern "C"
