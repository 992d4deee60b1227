// Shading beside materials and shaders: image clips, texture layers and
// their ports.
#pragma once

#include <xsi/scene.h>

namespace XSI {

// An image file as the scene uses it: "SourceFileName",
// "ImageDefinitionType", "Gain", the crop "Xmin" ... "Ymax" and a
// "timectrl" for sequences.
class KXXSI_API ImageClip : public ProjectItem {
 public:
  ImageClip() = default;
  ImageClip(const CRef& ref);
  CString GetFileName() const;
};

// A texture layer: "mode", "weight", "color", "mute", "solo"; its ports
// list the parameters it blends into (EnumElements on "<layer>.ports").
class KXXSI_API TextureLayer : public ProjectItem {
 public:
  TextureLayer() = default;
  TextureLayer(const CRef& ref);
  CRefArray GetTextureLayerPorts() const;
};

// One port: "mute", "invert", "scale"; the target is the parameter blended.
class KXXSI_API TextureLayerPort : public ProjectItem {
 public:
  TextureLayerPort() = default;
  TextureLayerPort(const CRef& ref);
  CRef GetTarget() const;
};

}  // namespace XSI
