/*
 * Constructs each surface type's base with a DrawID holding the same number that its GetType
 * returns.
 */
#include "surface.h"

#include "error.h"

namespace ZQR_CORE {

Material::Material() : WithLinks(DrawID(0x9000)) {}
Texture::Texture() : WithLinks(DrawID(0x10000)) {}
Picture::Picture() : List(DrawID(0x16000)) {}
MaterialCluster::MaterialCluster() : List(DrawID(0x107000)) {}
CustomShader::CustomShader() : List(DrawID(0x33000)) {}

}  // namespace ZQR_CORE
