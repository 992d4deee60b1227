// primitives.cpp - the small immediate drawing interface: lines and
// polygons in five vertex formats under one model-view matrix.
#include "std_shader.h"

#include <epoxy/gl.h>

#include <cstring>
#include <initializer_list>

namespace kxgl {

namespace {

// The settings live in the GL state record and stay until changed. Matrix, material and blend mode
// are read in Begin, so a change made after it shows only from the next Begin.
Primitive &Prim()
{
    return GlState().primitive;
}

void TexCoordArrays(int from, bool on)
{
    for (int u = from; u < 4; ++u) {
        glClientActiveTexture(GL_TEXTURE0 + u);
        if (on) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}

// Unit 0 samples texture 0 with v flipped.
void PrimitiveTexture()
{
    // Only unit 0 may supply coordinates here. Begin has already set that unit's own array as the
    // format needs it.
    TexCoordArrays(1, false);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL applies the scale first and the translation second, so v becomes 1 - v: 0.25 turns into
    // -0.25 and then 0.75. The texture matrix belongs to the active unit, which is why unit 0 is
    // selected above.
    glTranslatef(0.0f, 1.0f, 0.0f);
    glScalef(1.0f, -1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
}

void Begin(Sint32 format, Sint32 blend, Sint32 lighting)
{
    Primitive &p = Prim();
    glShadeModel(GL_SMOOTH);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisable(GL_VERTEX_PROGRAM_TWO_SIDE);
    glEnable(GL_ALPHA_TEST);
    // Fragments with zero alpha are discarded, so they do not write depth either, although the
    // depth mask is on.
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Draw passes client memory addresses; with a buffer still bound GL would read them as
    // offsets. These direct calls bypass the object draw's caches, which are relied on only while
    // such a draw is open.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint a : {6u, 7u, 1u, 5u}) glDisableVertexAttribArray(a);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    if (blend == 1) {
        glEnable(GL_BLEND);
        // The blend mode matters only when blend is 1: mode 1 mixes by source alpha, any other
        // value adds the source scaled by its alpha.
        glBlendFunc(GL_SRC_ALPHA, p.blendMode == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
    } else {
        glDisable(GL_BLEND);
    }
    kxApplyFog(GlState().material.fogOn);
    const Float32 white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
    if (lighting == 0) {
        glDisable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        // Without lighting the current colour is the primitive's colour. Formats 2 and 4 replace
        // it at each vertex with their own.
        glColor4fv(p.diffuse);
    } else {
        glEnable(GL_LIGHTING);
        const Float32 ambient[4] = {p.ambient[0], p.ambient[1], p.ambient[2], 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p.diffuse);
        if (lighting == 2) {
            const Float32 specular[4] = {p.specular, p.specular, p.specular, 1.0f};
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p.shininess);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, p.emission);
        } else {
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        }
        glColor4fv(white);
        glSecondaryColor3f(0, 0, 0);
    }
    p.format = format;
    switch (format) {
    case 0:
        glEnableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        TexCoordArrays(0, false);
        break;
    case 1:
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        TexCoordArrays(0, false);
        break;
    // Formats 2 and 4 are sent vertex by vertex between glBegin and glEnd, so they need no vertex,
    // normal or colour array enabled.
    case 2: TexCoordArrays(0, false); break;
    case 3:
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        PrimitiveTexture();
        break;
    case 4: PrimitiveTexture(); break;
    default: break;
    }
    // Only formats 1 and 3 carry normals, so the others get the unlit shader choice even when
    // lighting is asked for.
    const bool lit = lighting != 0 && (format == 1 || format == 3);
    kxBindPrimitiveStdShader(lit ? 1 : 0, format == 3 || format == 4, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(p.matrix);
}

// Red is in the top byte and alpha in the lowest: 0xFF8000C0 gives 255, 128, 0, 192. The casts
// keep the low eight bits of each shift.
void ColourWord(Uint32 c)
{
    glColor4ub(static_cast<GLubyte>(c >> 24), static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8),
               static_cast<GLubyte>(c));
}

// Reads the format that the last Begin stored, so vertices must match it: 12, 24, 16, 32 and 24
// bytes each for formats 0 to 4. Null vertices or a count of zero or less draw nothing.
void Draw(GLenum mode, const void *vertices, Sint32 count)
{
    if (!vertices || count <= 0) return;
    const auto *f = static_cast<const Float32 *>(vertices);
    switch (Prim().format) {
    case 0:
        glVertexPointer(3, GL_FLOAT, 12, f);
        glDrawArrays(mode, 0, count);
        break;
    case 1:
        glVertexPointer(3, GL_FLOAT, 24, f);
        glNormalPointer(GL_FLOAT, 24, f + 3);
        glDrawArrays(mode, 0, count);
        break;
    case 3:
        glVertexPointer(3, GL_FLOAT, 32, f);
        glNormalPointer(GL_FLOAT, 32, f + 3);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(2, GL_FLOAT, 32, f + 6);
        glDrawArrays(mode, 0, count);
        break;
    case 2:
    case 4: {
        const size_t step = Prim().format == 2 ? 4 : 6;
        glBegin(mode);
        for (Sint32 i = 0; i < count; ++i, f += step) {
            Uint32 c;
            // The fourth word of the vertex holds packed colour bits, not a number, so it is
            // copied out bit for bit. In format 4 the texture coordinates follow it at f + 4.
            std::memcpy(&c, f + 3, sizeof c);
            ColourWord(c);
            if (step == 6) glTexCoord2fv(f + 4);
            glVertex3fv(f);
        }
        glEnd();
        break;
    }
    default: break;
    }
}

}  // namespace

}  // namespace kxgl

extern "C" {

void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular)
{
    kxgl::Primitive &p = kxgl::Prim();
    std::memcpy(p.diffuse, diffuse, sizeof p.diffuse);
    std::memcpy(p.ambient, ambient, sizeof p.ambient);
    p.specular = specular;
}

void kxSetPrimitiveMatrix(const Float32 matrix[16])
{
    std::memcpy(kxgl::Prim().matrix, matrix, sizeof kxgl::Prim().matrix);
}

void kxSetPrimitiveBlendMode(Sint32 mode)
{
    kxgl::Prim().blendMode = mode;
}

void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting, Sint32 cull)
{
    kxgl::Begin(format, blend, lighting);
    if (cull == 1 || cull == 2) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Object draws in wire mode set GL_LINE and do not put it back, so fill is set again here.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void kxDrawPolygons(Sint32 strip, const void *vertices, Sint32 count)
{
    kxgl::Draw(strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, vertices, count);
}

void kxBeginDrawLines(const Float32 color[4], Sint32 blend)
{
    kxgl::Counters &c = kxgl::GlState().counters;
    // Keeps the colours of the last 32 batches in a ring: batch 32, counting from 0, overwrites
    // slot 0 again.
    std::memcpy(c.lineColours[c.lineBatches++ % 32], color, sizeof c.lineColours[0]);
    kxgl::Begin(0, blend, 0);
    glDisable(GL_LIGHTING);
    // Must follow Begin, which sets the current colour to the stored diffuse one.
    glColor4fv(color);
}

void kxDrawLines(Sint32 strip, const Float32 *vertices, Sint32 count)
{
    kxgl::Draw(strip ? GL_LINE_STRIP : GL_LINES, vertices, count);
}

// There is nothing to close, since each draw call completes its own GL work. The state set by
// Begin stays in force.
void kxEndDrawPrimitive(void) {}

}  // extern "C"
