// debug_print.cpp - on-screen debug text: characters queued as textured
// quads in caller memory during a frame, drawn in one call at its end.
#include "print_font.h"
#include "std_shader.h"

#include <epoxy/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kxgl {

namespace {

// One vertex in the interleaved texture, colour, position form.
struct PrintVertex {
    Float32 u, v;
    Uint8 rgba[4];
    Float32 x, y, z;
};
// glInterleavedArrays reads the queue with stride 0, so the record must be packed exactly as
// GL_T2F_C4UB_V3F: 8 bytes of texture coordinates, 4 of colour and 12 of position make 24.
static_assert(sizeof(PrintVertex) == 24, "interleaved vertex");

// count and capacity are in characters, not vertices; each character takes four PrintVertex
// records. The queue memory belongs to the caller and has to stay valid until it is drawn or
// another queue is set.
struct Print {
    PrintVertex *queue = nullptr;
    Sint32 count = 0, capacity = 0;
    Sint32 cellWidth = 16, cellHeight = 16;
    Uint8 colour[4] = {192, 192, 192, 255};
    Uint32 font = 0;
    bool ownsFont = false;
};

Print &P()
{
    static Print print;
    return print;
}

// Writes one character as a quad; x and y are cells, not pixels. The code picks a cell of a 16 by
// 16 glyph grid: 'A' is 0x41, so column 1 and row 4 give U 0.0625 and V 0.25. With 16-pixel cells,
// x 3 and y 2 put its top left corner at 48, 32. A full or missing queue drops the character
// silently.
void Queue(unsigned char c, Sint32 x, Sint32 y)
{
    Print &p = P();
    if (p.count >= p.capacity || !p.queue) return;
    const Float32 U = static_cast<Float32>(c & 15) * 0.0625f, V = static_cast<Float32>((c >> 4) & 15) * 0.0625f;
    const Float32 X = static_cast<Float32>(x * p.cellWidth), Y = static_cast<Float32>(y * p.cellHeight);
    const Float32 W = static_cast<Float32>(p.cellWidth), H = static_cast<Float32>(p.cellHeight);
    // The corners run around the quad, as GL_QUADS needs; swapping two of them would fold it into
    // a bow tie.
    const Float32 corners[4][4] = {
        {U, V, X, Y}, {U + 0.0625f, V, X + W, Y}, {U + 0.0625f, V + 0.0625f, X + W, Y + H}, {U, V + 0.0625f, X, Y + H}};
    PrintVertex *q = p.queue + 4 * p.count;
    for (int i = 0; i < 4; ++i) {
        q[i].u = corners[i][0];
        q[i].v = corners[i][1];
        // The colour is copied at queue time, so a later kxSetPrintColor affects only characters
        // printed after it.
        std::memcpy(q[i].rgba, p.colour, 4);
        q[i].x = corners[i][2];
        q[i].y = corners[i][3];
        q[i].z = 0.0f;
    }
    ++p.count;
}

void MakeFont()
{
    std::vector<unsigned char> image(kFontSize * kFontSize);
    BuildFontImage(image.data());
    // Index 1 becomes opaque black and index 2 opaque white; 0 and 3 have alpha 0 and vanish in
    // the alpha test of kxDrawPrint.
    const GLushort rgb[4] = {0, 0, 65535, 0}, alpha[4] = {0, 65535, 65535, 0};
    glPixelMapusv(GL_PIXEL_MAP_I_TO_R, 4, rgb);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_G, 4, rgb);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_B, 4, rgb);
    glPixelMapusv(GL_PIXEL_MAP_I_TO_A, 4, alpha);
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPushAttrib(GL_PIXEL_MODE_BIT);
    glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Older errors are drained first, so that the check after the upload doesn't take the fallback
    // for an error raised elsewhere.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA2, kFontSize, kFontSize, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, image.data());
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        // A context without colour-index uploads gets the same colours
        // expanded here.
        std::vector<unsigned char> rgba(image.size() * 4);
        for (size_t i = 0; i < image.size(); ++i) {
            const unsigned char k = image[i] & 3;
            const unsigned char c = rgb[k] ? 255 : 0;
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = c;
            rgba[4 * i + 3] = alpha[k] ? 255 : 0;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA2, kFontSize, kFontSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    P().font = name;
    P().ownsFont = true;
}

}  // namespace

}  // namespace kxgl

extern "C" {

// Bytes for a queue of that many characters: four vertices of 24 bytes each, so 100 characters
// need 9600.
Sint32 kxGetPrintWorkSize(Sint32 capacity)
{
    return 96 * capacity;
}

// Resets the colour, cell size and count, so anything still queued is dropped. A negative capacity
// becomes 0, which makes Queue refuse every character. A font passed in stays the caller's to
// delete; with null, MakeFont builds one, which needs a current GL context.
void kxInitPrint(void *queue, Sint32 capacity, const Uint32 *font)
{
    kxgl::Print &p = kxgl::P();
    p.queue = static_cast<kxgl::PrintVertex *>(queue);
    p.capacity = capacity > 0 ? capacity : 0;
    p.cellWidth = p.cellHeight = 16;
    const Uint8 grey[4] = {192, 192, 192, 255};
    std::memcpy(p.colour, grey, 4);
    p.count = 0;
    if (font) {
        p.font = *font;
        p.ownsFont = false;
    } else {
        kxgl::MakeFont();
    }
}

void kxDeletePrintFont(void)
{
    kxgl::Print &p = kxgl::P();
    if (p.ownsFont && p.font) glDeleteTextures(1, &p.font);
    p.font = 0;
    p.ownsFont = false;
}

// Red is in the top byte and alpha in the lowest: 0xFF8000FF gives 255, 128, 0, 255.
void kxSetPrintColor(Uint32 c)
{
    Uint8 *rgba = kxgl::P().colour;
    rgba[0] = static_cast<Uint8>(c >> 24);
    rgba[1] = static_cast<Uint8>(c >> 16);
    rgba[2] = static_cast<Uint8>(c >> 8);
    rgba[3] = static_cast<Uint8>(c);
}

void kxPrint(Sint32 x, Sint32 y, const char *format, ...)
{
    if (y < 0 || !format) return;
    // Bounded: a longer result is cut at 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n <= 0) return;
    // vsnprintf returns the length the full text would have had, so 300 must be cut to the 255
    // characters really stored.
    const int len = n < 255 ? n : 255;
    // Characters left of column 0 are skipped but still advance: "Hello" at x -2 shows "llo" from
    // column 0.
    for (int i = 0; i < len; ++i)
        if (x + i >= 0) kxgl::Queue(static_cast<unsigned char>(text[i]), x + i, y);
}

Sint32 kxGetPrintCount(void)
{
    return kxgl::P().count;
}

// Draws and empties the queue. The projection matrix is put back, but the modelview and texture
// matrices stay identity and most other state stays as set here, so later drawing must set its
// own.
void kxDrawPrint(void)
{
    kxgl::Print &p = kxgl::P();
    if (p.count <= 0) return;
    glShadeModel(GL_FLAT);
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
    glDisable(GL_LIGHTING);
    kxApplyFog(0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_DEPTH_TEST);
    // The test stays enabled because GL writes no depth while it is disabled; GL_ALWAYS lets the
    // text pass over whatever is there.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    for (GLuint a : {6u, 7u, 1u, 5u}) glDisableVertexAttribArray(a);
    // With a buffer bound, p.queue would be read as an offset into it instead of an address.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    kxBindPlainTexturedStdShader();
    const Float32 white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    for (int u = 1; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, p.font);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // The fixed-function path samples only an enabled target.
    const bool noProgram = kxGetCurrentStdShader() == nullptr;
    if (noProgram) glEnable(GL_TEXTURE_2D);
    const kxgl::Screen &s = kxgl::GlState().screen;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top and bottom are swapped so that y grows downwards and row 0 is at the top, matching the
    // pixel positions Queue stores.
    glOrtho(0, s.width, s.height, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, p.queue);
    glDrawArrays(GL_QUADS, 0, 4 * p.count);
    if (noProgram) glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    p.count = 0;
}

/* The names the viewer calls. */
void kxReleasePrintTexture(void)
{
    kxDeletePrintFont();
}

}  // extern "C"
