#include "surface.h"

#include "error.h"

namespace ZQR_CORE {

Material::Material() : WithLinks(0x9000, DrawID(0x9000)) {}
Texture::Texture() : WithLinks(0x10000, DrawID(0x10000)) {}
Picture::Picture() : List(0x16000, DrawID(0x16000)) {}
MaterialCluster::MaterialCluster() : List(0x107000, DrawID(0x107000)) {}
CustomShader::CustomShader() : List(0x33000, DrawID(0x33000)) {}

}  // namespace ZQR_CORE
