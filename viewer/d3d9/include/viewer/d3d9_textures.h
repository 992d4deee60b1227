// Textures of the Direct3D 9 viewer: each file a texture list names, read
// whole and handed to the library's texture creation from memory, past a
// GBIX header block when it has one; the built-in 128x128 image stands in
// for any file that cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kxruntime_d3d9.h"

namespace kxview {

// The folder (with its trailing separator) texture file names are relative to.
void SetD3d9TextureFolder(const std::string& folder);

// The built-in image: a 128x128 32-bit TGA file in memory (65,554 bytes).
const uint8_t* BuiltinTgaImage(size_t* size);
// Made on the library's device by every scene build, released by the release.
void CreateBuiltinTexture();
void ReleaseBuiltinTexture();
IDirect3DTexture9* BuiltinTexture();

// 1, or -1 when the file is missing, unreadable, shorter than its header or
// its GBIX data offset lies past its end.
int LoadTextureFile(KXTexInfo* entry, const KXS_TEXFILE* file);
// A failed file gets the built-in image (128x128); always 1.
int LoadTextureList(KXTexInfoList* list, const KXS_TEXFILELIST* files);
// Releases the list's own textures; the built-in image stays with its owner.
void ReleaseTextureList(KXTexInfoList* list);

}  // namespace kxview
