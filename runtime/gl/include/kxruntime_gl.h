/*
 * kxruntime_gl.h - the OpenGL back end of the KX runtime library: renderer
 * setup, screen constants and the projection.
 *
 * Calls run on the thread whose OpenGL context is current. The view volume
 * that culling reads (kxruntime.h) is filled from here.
 */
#ifndef KXRUNTIME_GL_H
#define KXRUNTIME_GL_H

#include "kxruntime.h"

#ifdef __cplusplus
extern "C" {
#endif

/* size: width and height. The first call also probes the renderer and
 * builds the debug sphere; every call sets the screen constants, near 1
 * and far 10000. */
void kxSetScreenSize(const Sint32 size[2]);

/* Texture unit count and maximum shininess from the current context. */
void kxProbeRendererCaps(void);

/* 1 when name occurs in the extension string followed by a blank or the
 * end of the string. */
Sint32 kxHasExtension(const char *name, const char *extensions);

/* Stores the projection (depth -1 at near, 0 at far) and its kind (1
 * parallel), updates the view volume's side planes and loads the matrix
 * into GL_PROJECTION in OpenGL's depth range. */
void kxSetProjectionMatrix(const KXS_MATRIX *m, Sint32 kind);

#ifdef __cplusplus
}
#endif

#endif /* KXRUNTIME_GL_H */
