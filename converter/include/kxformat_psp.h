/*
 * kxformat_psp.h - runtime data records of the PSP: packed vertex buffers
 * with their descriptors and strip length lists, index lists and primitive
 * descriptors, node-ex records with their per-node lists, materials as
 * graphics engine command lists, and morph target members.
 *
 * C99. Pointer fields are host pointers here; in the binary files they are
 * 32-bit offsets from the data start, named in the relocation list. Include
 * this header (or define KXFORMAT_PSP before kxformat.h) in place of the
 * other families; the records the PSP shares with the Direct3D family (list
 * pointers, subobjects, the common vertex and strip lists) come from
 * kxformat_d3d9.h. Data is little-endian.
 */
#ifndef KXFORMAT_PSP_H
#define KXFORMAT_PSP_H

#ifndef KXFORMAT_PSP
#define KXFORMAT_PSP
#endif

#include "kxformat.h"
#include "kxformat_d3d9.h"

/* Arrays the graphics engine reads directly start on 16 bytes. */
#ifndef ALIGN16
#define ALIGN16 __attribute__((aligned(16)))
#endif

/* ---- vertex buffers and descriptors ------------------------------------------ */

/* (end of vertex buffers and descriptors) */



/* ---- primitive lists ------------------------------------------------------------ */

/* (end of primitive lists) */



/* ---- node-ex records -------------------------------------------------------------- */

/* (end of node-ex records) */



/* ---- materials --------------------------------------------------------------------- */

/* (end of materials) */



/* ---- morph target members ----------------------------------------------------------- */

/* (end of morph target members) */

#endif /* KXFORMAT_PSP_H */
