// XSItoZQR::ZQRHandle: the mix-in of every writer that owns a scene item.
// Destroying it leaves the item in the scene, which owns it.
#pragma once

#include <zqr.h>

namespace XSItoZQR {

class ZQRHandle {
 public:
  explicit ZQRHandle(int itemType) { zqInitHandle(&handle_, itemType); }
  ZQRHandle(int count, int itemType) { zqCreateHandle(&handle_, count, itemType); }
  ZQRHandle(const ZQRHandle&) = delete;
  ZQRHandle& operator=(const ZQRHandle&) = delete;
  virtual ~ZQRHandle() = default;
  virtual ZQR_HANDLE* GetHandle() { return &handle_; }
  virtual int CreateHandle(int count, int itemType) { return zqCreateHandle(&handle_, count, itemType); }

 protected:
  ZQR_HANDLE handle_{};
};

}  // namespace XSItoZQR
