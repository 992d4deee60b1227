/*
 * Gives each new single item its type code and an ID drawn under that same code; copies made by
 * Clone go through the copy constructors instead.
 */
#include "node_items.h"

#include "error.h"

namespace ZQR_CORE {

Instance::Instance() : OwnedRef(0x11000, DrawID(0x11000)) {}
Bone::Bone() : OwnedRef(0x12000, DrawID(0x12000)) {}
Camera::Camera() : OwnedRef(0x13000, DrawID(0x13000)) {}
Light::Light() : OwnedRef(0x15000, DrawID(0x15000)) {}
SI_ChainRoot::SI_ChainRoot() : WithLinks(0x29000, DrawID(0x29000)) {}
SI_Bone::SI_Bone() : OwnedRef(0x31000, DrawID(0x31000)) {}
SI_Effector::SI_Effector() : OwnedRef(0x32000, DrawID(0x32000)) {}

}  // namespace ZQR_CORE
