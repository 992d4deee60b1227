// texture_list.cpp - texture information lists: an object's texture numbers
// to OpenGL texture names, and binding them to texture units.
#include "gl_state.h"

#include <epoxy/gl.h>

#include <cstring>

extern "C" {

Sint32 kxGetTexInfoListWorkSize(Sint32 count)
{
    return 16 * count + static_cast<Sint32>(sizeof(KXS_TEXINFO_LIST));
}

Sint32 kxGetTexInfoListSize(Sint32 count)
{
    return kxGetTexInfoListWorkSize(count);
}

void kxInitTexInfoList(KXS_TEXINFO_LIST **where, Sint32 count, void *memory)
{
    if (count < 0) count = 0;
    std::memset(memory, 0, static_cast<size_t>(kxGetTexInfoListWorkSize(count)));
    auto *list = static_cast<KXS_TEXINFO_LIST *>(memory);
    list->count = count;
    list->entries = reinterpret_cast<KXS_TEXINFO *>(list + 1);
    if (where) *where = list;
}

Sint32 kxSetTexInfoList(KXS_TEXINFO_LIST *list)
{
    kxgl::GlState().texList = list;
    return 1;
}

Sint32 kxBindTexture(Sint32 unit, const KXS_TEXINFO *entry)
{
    if (unit < 0 || unit >= kxgl::GlState().caps.textureUnits) return 1;
    glActiveTexture(GL_TEXTURE0 + unit);
    if (entry) glBindTexture(GL_TEXTURE_2D, entry->name);
    return 1;
}

Sint32 kxBindTexInfo(Sint32 unit, Sint32 index)
{
    const KXS_TEXINFO_LIST *list = kxgl::GlState().texList;
    if (index < 0) return kxBindTexture(unit, nullptr);
    // An index the list does not hold binds nothing.
    if (!list || index >= list->count) return 1;
    return kxBindTexture(unit, &list->entries[index]);
}

}  // extern "C"
