// Textures of the OpenGL viewer: the DDS files a texture file list names,
// uploaded with all their levels and filters into the library's texture
// information list; a built-in picture stands in for any that fail.
#pragma once

#include <cstddef>
#include <string>

#include "kxruntime_gl.h"

namespace kxview {

// Texture file flags.
inline constexpr unsigned kTexNoFile = 0x100;
inline constexpr unsigned kTexNoFilter = 0x200;
inline constexpr unsigned kTexUser1 = 0x400;
inline constexpr unsigned kTexUser2 = 0x800;

// The folder (with its trailing separator) texture file names are relative to.
void SetTextureFolder(const std::string& folder);
const std::string& TextureFolder();

// The 128x128 built-in picture, made once per scene build.
void CreateBuiltinTexture();
void ForgetBuiltinTexture();
// Its renderer name, 0 when not made.
unsigned BuiltinTextureName();

// Uploads every level of a DDS image to the bound 2D texture. 1, or -1 for
// a format the viewer does not show or an image that is short or
// inconsistent (nothing is uploaded then).
int UploadDds(const unsigned char* image, size_t size);
// 1, or -1 when the file is missing, empty or not shown.
int LoadTexture(KXS_TEXINFO* record, const KXS_TEXFILE* entry);
// One texture per entry; a failed one gets the built-in picture. 1.
int LoadTextures(KXS_TEXINFO_LIST* list, const KXS_TEXFILELIST* files);
// Deletes the list's renderer textures. 1.
int DeleteTextures(KXS_TEXINFO_LIST* list);

}  // namespace kxview
