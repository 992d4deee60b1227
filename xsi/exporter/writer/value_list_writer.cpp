// Vector, UV and colour lists as scene items.
#include "writer/value_list_writer.h"

namespace XSItoZQR {

using namespace xsiexp;

// Turns gathered vectors, UVs and colours into item lists. Each writer merges first and only then
// asks for the count, as merging can shorten the list, and the IDs are positions in the merged
// list. TexCoord and ColorMap create these writers for their base classes and hand out the
// finished handles.
void Vector3Array::Finalize() {
  if (vectors_.empty()) return;
  Merge();
  CreateHandle(GetCount(), ZQM_VECTOR3);
  for (int i = 0; i < GetCount(); ++i) {
    const XSI::MATH::CVector3& v = vectors_[i];
    float value[3] = {static_cast<float>(v.GetX()), static_cast<float>(v.GetY()), static_cast<float>(v.GetZ())};
    zqSetValue(&handle_, i, ZQM_VALUE, value);
    zqSetSint32(&handle_, i, ZQM_ID, i);
  }
}

void UVArray::Output() {
  if (uvs_.empty()) return;
  Merge();
  CreateHandle(GetCount(), ZQM_UV);
  for (int i = 0; i < GetCount(); ++i) {
    float value[2] = {static_cast<float>(uvs_[i].u), static_cast<float>(uvs_[i].v)};
    zqSetValue(&handle_, i, ZQM_VALUE, value);
    zqSetSint32(&handle_, i, ZQM_ID, i);
  }
}

void ColorArray::Output() {
  if (colors_.empty()) return;
  Merge();
  CreateHandle(GetCount(), ZQM_IDXFCOLOR);
  for (int i = 0; i < GetCount(); ++i) {
    const XSI::MATH::CColor& c = colors_[i];
    float value[4] = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                      static_cast<float>(c.a)};
    zqSetValue(&handle_, i, ZQM_VALUE, value);
    zqSetSint32(&handle_, i, ZQM_ID, i);
  }
}

// Fills the slot only if it exists and is empty, so Bind has to size the list before calling this.
void TexCoord::CreateChildren() {
  if (!lists_.empty() && !lists_[0]) lists_[0] = new UVArray;
}

void TexCoord::Bind(XECluster* cluster) {
  cluster_ = cluster;
  if (!cluster) return;
  SetCount(1);
  lists_.assign(1, nullptr);
  CreateChildren();
}

// The UV set number is ignored, so UVs of sets 0 and 3 land in the same list. Without a list the
// result is 0, the same value as a first index.
int TexCoord::AddUV(int, const XSI::MATH::CUV& uv) {
  XEUVArray* list = GetList(0);
  return list ? list->Add(uv) : 0;
}

ZQR_HANDLE* TexCoord::GetHandle() const {
  auto* list = dynamic_cast<UVArray*>(GetList(0));
  return list ? list->GetHandle() : nullptr;
}

void ColorMap::CreateChildren() {
  // The loop takes each pointer by reference so that the new array is stored in the set itself.
  for (XEColorArray*& set : sets_)
    if (!set) set = new ColorArray;
}

ZQR_HANDLE* ColorMap::SetHandle(int i) const {
  auto* set = dynamic_cast<ColorArray*>(GetSet(i));
  return set ? set->GetHandle() : nullptr;
}

}  // namespace XSItoZQR
