// A small triangle strip library with the calls of NVIDIA's NvTriStrip that
// the converter uses, built over meshoptimizer.
//
// Settings are process-wide, as in the library it stands in for. Every input
// triangle comes back exactly once with its winding: a strip's first
// triangle is wound as its first three indices, and triangles with two equal
// indices draw nothing and may be dropped.
#pragma once

enum PrimType { PT_LIST, PT_STRIP, PT_FAN };

struct PrimitiveGroup {
    PrimType type;
    unsigned int numIndices;
    unsigned short* indices;
};

// With restart on, all strips come back as one strip separated by `restartIndex`.
void EnableRestart(unsigned int restartIndex);
void DisableRestart();
// Entries of the post-transform cache to optimise for; 0 leaves the choice to the library.
void SetCacheSize(unsigned int cacheSize);
// Stitching joins the strips into one with degenerate triangles.
void SetStitchStrips(bool stitch);
// Strips of fewer triangles go into a list at the end.
void SetMinStripSize(unsigned int minSize);
// Lists only: one triangle list, vertex cache ordered.
void SetListsOnly(bool listsOnly);

// Strips `numIndices` indices (three per triangle). On success `*groups` is
// an array of `*numGroups` groups to release with ReleasePrimitiveGroups.
// With validation on, an index count that is not a multiple of 3 fails;
// otherwise a trailing partial triangle is ignored. False when memory runs out.
bool GenerateStrips(const unsigned short* indices, unsigned int numIndices, PrimitiveGroup** groups,
                    unsigned short* numGroups, bool validateEnabled = false);
void ReleasePrimitiveGroups(PrimitiveGroup* groups, unsigned short numGroups);
