// list_copies.h - the list copies the morph copy shares: a layout that
// measures with a null base and writes with a real one.
#pragma once

#include "gl_state.h"

#include <cstddef>

namespace kxgl {

class CopyLayout {
public:
    explicit CopyLayout(void *base) : base_(static_cast<unsigned char *>(base)) {}
    // Room for bytes at the alignment; null in the size pass.
    void *Take(size_t bytes, size_t align = 8);
    // Room, filled from src in the build pass.
    void *Copy(const void *src, size_t bytes, size_t align = 8);
    template <class T>
    T *Take(size_t count)
    {
        return static_cast<T *>(Take(sizeof(T) * count, alignof(T)));
    }
    size_t size() const { return at_; }
    bool building() const { return base_ != nullptr; }

private:
    unsigned char *base_;
    size_t at_ = 0;
};

// Each copies after what the layout holds; out gets the copied list.
Sint32 CopyMaterials(CopyLayout &L, KXS_MATERIALPTR *&out, const KXS_MATERIALPTR *src, Sint32 count);
Sint32 CopySubObjects(CopyLayout &L, KXS_SUBOBJ *&out, const KXS_SUBOBJ *src, Sint32 count);
Sint32 CopyPrimitives(CopyLayout &L, KXS_PRIMLISTPTR *&out, const KXS_PRIMLISTPTR *src, Sint32 count, bool toBuffers);
KXS_PRIMLIST_GL_DESC *CopyGLDescription(CopyLayout &L, const KXS_PRIMLIST_GL_DESC &s);
// A new static buffer with the source buffer's bytes.
void CopyElementBuffer(KXS_PRIMLIST_GL_DESC *d, const KXS_PRIMLIST_GL_DESC &s);
void ReleasePrimitiveBuffers(KXS_PRIMLISTPTR *list, Sint32 count);

}  // namespace kxgl
