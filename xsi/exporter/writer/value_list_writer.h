// Writers of the value lists: ZQM_VECTOR3, ZQM_UV and ZQM_IDXFCOLOR lists,
// each element with ZQM_VALUE and ZQM_ID; an empty list writes nothing.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/value_lists.h"

namespace XSItoZQR {

class Vector3Array : public xsiexp::XEVector3Array, public ZQRHandle {
 public:
  Vector3Array() : XEVector3Array(false), ZQRHandle(ZQM_VECTOR3) {}
  void Finalize() override;
};

// Merges when the Object group's Optimize is 1.
class UVArray : public xsiexp::XEUVArray, public ZQRHandle {
 public:
  UVArray() : XEUVArray(xsiexp::ObjectOptimizeOn()), ZQRHandle(ZQM_UV) {}
  void Output() override;
};

class ColorArray : public xsiexp::XEColorArray, public ZQRHandle {
 public:
  ColorArray() : XEColorArray(xsiexp::ObjectOptimizeOn()), ZQRHandle(ZQM_IDXFCOLOR) {}
  void Output() override;
};

// One UV list for every UV set.
class TexCoord : public xsiexp::XETexCoord {
 public:
  void CreateChildren() override;
  void Bind(xsiexp::XECluster* cluster) override;
  int AddUV(int uvSet, const XSI::MATH::CUV& uv) override;
  // The list's handle; null without a list.
  ZQR_HANDLE* GetHandle() const;
};

class ColorMap : public xsiexp::XEColorMap, public ZQRHandle {
 public:
  ColorMap() : ZQRHandle(ZQM_IDXFCOLOR) {}
  void CreateChildren() override;
  // The handle of colour set i; null when there is none.
  ZQR_HANDLE* SetHandle(int i) const;
};

}  // namespace XSItoZQR
