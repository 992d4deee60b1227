// The picture list of an exported object.
#include "xe/picture.h"

#include <platform/path.h>
#include <sys/stat.h>

namespace xsiexp {

using namespace XSI;

std::string LocateImageFile(const std::string& name) {
  std::string native = kxplat::ToNativePath(name);
  struct stat info {};
  if (native.empty() || stat(native.c_str(), &info) == 0) return native;
  return kxplat::ResolveCaseInsensitive(native).value_or(native);
}

XEPicture::~XEPicture() = default;

void XEPicture::AddPictures(const CStringArray& names) { AddPicturesIndexed(names); }

CValueArray XEPicture::AddPicturesIndexed(const CStringArray& names) {
  CValueArray out;
  for (long i = 0; i < names.GetCount(); ++i) out.Add(CValue(AddPicture(names[i])));
  return out;
}

int XEPicture::AddPicture(const CString& name) {
  auto [at, added] = index_.emplace(name.Wide(), count_);
  if (added) {
    names_.Add(name);
    count_ = static_cast<int>(names_.GetCount());
  }
  return at->second;
}

CString XEPicture::GetPicture(int i) const { return i >= 0 && i < count_ ? names_[i] : CString(); }

}  // namespace xsiexp
