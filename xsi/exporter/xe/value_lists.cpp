// Vector, UV and colour lists and their merge pass; the UV and colour
// containers of a polygon list.
#include "xe/value_lists.h"

#include <cmath>

#include "xe/cluster.h"
#include "xe/export_options.h"
#include "xe/value_merge.h"

namespace xsiexp {

using namespace XSI;
using namespace XSI::MATH;

// Collects vectors, UVs and colours, each list paired with an index map from an entry as added to
// a position in the list. Values come in singly, as whole arrays or from host properties; the
// merge pass then folds near-equal ones through MergeNearValues and rewrites the map. With merging
// off the lists differ: vectors get an identity map, while UVs and colours keep the map they have.
// The two containers own one list per set of their cluster and must be bound to it before Read has
// anything to do.
int CurrentObjectOptimize = 0;

// Only the value 1 turns it on; any other number counts as off.
bool ObjectOptimizeOn() { return CurrentObjectOptimize == 1; }

namespace {

int Mapped(const std::vector<int>& map, int i) {
  return i >= 0 && i < static_cast<int>(map.size()) ? map[i] : -1;
}

// Replaces `values` by the kept ones and the map by their positions.
template <int N, class T, class Components>
void MergeList(std::vector<T>& values, std::vector<int>& indexMap, Components components) {
  // Holds the old positions of the kept values in ascending order. For A, B and a near copy of A
  // it becomes {0, 1} and the map {0, 1, 0}, whatever the map held before.
  std::vector<int> kept;
  MergeNearValues<N>(values.size(), [&](size_t i, double* out) { components(values[i], out); }, indexMap, kept);
  std::vector<T> merged;
  merged.reserve(kept.size());
  for (int k : kept) merged.push_back(values[k]);
  values.swap(merged);
}

}  // namespace

// ---- vectors

XEVector3Array::~XEVector3Array() = default;

void XEVector3Array::AddAll(const CVector3Array& vectors) {
  vectors_.reserve(vectors_.size() + vectors.GetCount());
  for (long i = 0; i < vectors.GetCount(); ++i) Add(vectors[i]);
}

void XEVector3Array::Add(const CVector3& vector) {
  // Taken before the push below, so the size is the new vector's own position; the other order
  // would point one past it.
  indexMap_.push_back(static_cast<int>(vectors_.size()));
  vectors_.push_back(vector);
}

// The map comes from the caller and may be longer than the list when several entries share a
// vector. Merge overwrites it, with merging on or off, so a list that must keep this map is not to
// be finalized.
void XEVector3Array::SetAll(const CVector3Array& vectors, const CLongArray& indexMap) {
  vectors_.resize(vectors.GetCount());
  for (long i = 0; i < vectors.GetCount(); ++i) vectors_[i] = vectors[i];
  indexMap_.resize(indexMap.GetCount());
  for (long i = 0; i < indexMap.GetCount(); ++i) indexMap_[i] = indexMap[i];
}

void XEVector3Array::Assign(const CVector3Array& vectors) {
  vectors_.resize(vectors.GetCount());
  for (long i = 0; i < vectors.GetCount(); ++i) vectors_[i] = vectors[i];
  indexMap_.resize(vectors_.size(), 0);
}

int XEVector3Array::GetMappedIndex(int i) const { return Mapped(indexMap_, i); }

void XEVector3Array::Finalize() {
  if (!vectors_.empty()) Merge();
}

// NaN fails each > test and so counts as equal here, while NearEqual, which the merge uses, never
// matches it.
bool XEVector3Array::Equal(const CVector3& a, const CVector3& b) const {
  // Only a difference beyond the tolerance tells them apart.
  return !(std::fabs(a.GetX() - b.GetX()) > kMergeEpsilon || std::fabs(a.GetY() - b.GetY()) > kMergeEpsilon ||
           std::fabs(a.GetZ() - b.GetZ()) > kMergeEpsilon);
}

bool XEVector3Array::EqualAt(int i, const CVector3& v) const {
  if (i < 0 || i >= GetCount()) return false;
  return Equal(vectors_[i], v);
}

// Takes a position in the list, not the number of an added entry; go through GetMappedIndex first
// for that.
CVector3 XEVector3Array::GetOrZero(int i) const {
  return i >= 0 && i < GetCount() ? vectors_[i] : CVector3(0, 0, 0);
}

void XEVector3Array::Merge() {
  // Without merging the list stays whole, but the map must still lead each vector to itself: three
  // vectors give 0, 1, 2.
  if (!merge_) {
    indexMap_.resize(vectors_.size());
    for (size_t i = 0; i < indexMap_.size(); ++i) indexMap_[i] = static_cast<int>(i);
    return;
  }
  MergeList<3>(vectors_, indexMap_, [](const CVector3& v, double* out) {
    out[0] = v.GetX(), out[1] = v.GetY(), out[2] = v.GetZ();
  });
}

// ---- UVs

XEUVArray::~XEUVArray() = default;

int XEUVArray::AddWithIndex(const CUV& uv, int entry) {
  uvs_.push_back(uv);
  indexMap_.push_back(entry);
  return entry;
}

int XEUVArray::Add(const CUV& uv) { return AddWithIndex(uv, static_cast<int>(uvs_.size())); }

void XEUVArray::Assign(const CUVArray& uvs) {
  uvs_.resize(uvs.GetCount());
  for (long i = 0; i < uvs.GetCount(); ++i) uvs_[i] = uvs[i];
  indexMap_.resize(uvs_.size(), 0);
}

void XEUVArray::ReadFromProperty(const ClusterProperty& property) {
  CClusterPropertyElementArray elements = property.GetElements();
  CDoubleArray values = elements.GetArray();
  long size = elements.GetValueSize();
  // Guards the loop as well: with a size of 0 the step would never advance, and with 1 the second
  // component would belong to the next element.
  if (size < 2) return;
  // Appends the first two components of each whole element. With size 3 and seven values, elements
  // start at 0 and 3, so the values at (0, 1) and (3, 4) become UVs and the seventh value is
  // dropped.
  for (long i = 0; i + size <= values.GetCount(); i += size) uvs_.push_back(CUV{values[i], values[i + 1]});
  indexMap_.resize(uvs_.size(), 0);
}

void XEUVArray::ReadFromCluster(const Cluster& cluster) {
  CRefArray properties = cluster.GetProperties();
  if (properties.GetCount() > 0) ReadFromProperty(ClusterProperty(properties[0]));
}

int XEUVArray::GetMappedIndex(int i) const { return Mapped(indexMap_, i); }

void XEUVArray::SetMappedIndex(int i, int entry) {
  if (i >= 0 && i < static_cast<int>(indexMap_.size())) indexMap_[i] = entry;
}

CUV XEUVArray::Get(int i) const { return i >= 0 && i < GetCount() ? uvs_[i] : CUV{}; }

void XEUVArray::Merge() {
  if (!merge_) return;
  MergeList<2>(uvs_, indexMap_, [](const CUV& v, double* out) { out[0] = v.u, out[1] = v.v; });
}

bool XEUVArray::Equal(const CUV& a, const CUV& b) const {
  double x[2] = {a.u, a.v}, y[2] = {b.u, b.v};
  return NearEqual<2>(x, y);
}

// ---- colours

XEColorArray::~XEColorArray() = default;

int XEColorArray::AddWithIndex(const CColor& color, int entry) {
  colors_.push_back(color);
  indexMap_.push_back(entry);
  return entry;
}

int XEColorArray::AddBytes(unsigned char r, unsigned char g, unsigned char b, unsigned char a, int entry) {
  // Maps 0..255 to 0..1, so 255 becomes exactly 1.0 and 51 becomes 0.2.
  return AddWithIndex(CColor{r / 255.0, g / 255.0, b / 255.0, a / 255.0}, entry);
}

void XEColorArray::AddValues(const CDoubleArray& values) {
  int entry = 0;
  colors_.reserve(colors_.size() + values.GetCount() / 4);
  // Stops before an incomplete colour: ten values give two colours and leave two values unread.
  for (long i = 0; i + 4 <= values.GetCount(); i += 4)
    AddWithIndex(CColor{values[i], values[i + 1], values[i + 2], values[i + 3]}, entry++);
}

void XEColorArray::Assign(const CColorArray& colors) {
  colors_.resize(colors.GetCount());
  for (long i = 0; i < colors.GetCount(); ++i) colors_[i] = colors[i];
  indexMap_.resize(colors_.size(), 0);
}

void XEColorArray::AddVertexColors(const CVertexColorArray& colors) {
  for (long i = 0; i < colors.GetCount(); ++i) {
    const CVertexColor& c = colors[i];
    colors_.push_back(CColor{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0});
  }
  indexMap_.resize(colors_.size(), 0);
}

int XEColorArray::GetMappedIndex(int i) const { return Mapped(indexMap_, i); }

CColor XEColorArray::Get(int i) const { return i >= 0 && i < GetCount() ? colors_[i] : CColor{}; }

void XEColorArray::Output() {
  if (!colors_.empty()) Merge();
}

void XEColorArray::Merge() {
  if (!merge_) return;
  MergeList<4>(colors_, indexMap_, [](const CColor& c, double* out) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
  });
}

bool XEColorArray::Equal(const CColor& a, const CColor& b) const {
  double x[4] = {a.r, a.g, a.b, a.a}, y[4] = {b.r, b.g, b.b, b.a};
  return NearEqual<4>(x, y);
}

// ---- containers

XETexCoord::~XETexCoord() {
  for (XEUVArray* list : lists_) delete list;
}

// Sets names only; the UVs themselves come in by other calls such as AddUV.
void XETexCoord::Read() {
  if (!cluster_) return;
  for (size_t i = 0; i < lists_.size(); ++i)
    if (lists_[i]) lists_[i]->SetName(cluster_->GetUVSetName(static_cast<int>(i)));
}

void XETexCoord::Output() {
  for (XEUVArray* list : lists_)
    if (list) list->Output();
}

void XETexCoord::CreateChildren() {
  for (XEUVArray*& list : lists_)
    if (!list) list = new XEUVArray(false);
}

void XETexCoord::Bind(XECluster* cluster) {
  cluster_ = cluster;
  if (!cluster) return;
  // The count must be set first because it sizes the vector, and the null slots are what
  // CreateChildren fills.
  SetCount(cluster->GetUVPropertyCount());
  lists_.assign(GetCount(), nullptr);
  CreateChildren();
}

int XETexCoord::AddUV(int uvSet, const CUV& uv) {
  XEUVArray* list = GetList(uvSet);
  // An unknown set drops the UV and answers 0, the same number a list's first UV gets.
  return list ? list->Add(uv) : 0;
}

XEUVArray* XETexCoord::GetList(int i) const {
  return i >= 0 && i < static_cast<int>(lists_.size()) ? lists_[i] : nullptr;
}

XEColorMap::~XEColorMap() {
  for (XEColorArray* set : sets_) delete set;
}

void XEColorMap::Read() {
  if (!cluster_) return;
  for (size_t i = 0; i < sets_.size(); ++i) {
    if (!sets_[i]) continue;
    sets_[i]->SetName(cluster_->GetColorSetName(static_cast<int>(i)));
    // AddValues appends, so a second Read would add the colours again.
    sets_[i]->AddValues(cluster_->GetColorSetValues(static_cast<int>(i)));
  }
}

void XEColorMap::Output() {
  for (XEColorArray* set : sets_)
    if (set) set->Output();
}

void XEColorMap::CreateChildren() {
  for (XEColorArray*& set : sets_)
    if (!set) set = new XEColorArray(false);
}

void XEColorMap::Bind(XECluster* cluster) {
  cluster_ = cluster;
  if (!cluster) return;
  SetCount(cluster->GetColorSetCount());
  sets_.assign(GetCount(), nullptr);
  CreateChildren();
}

XEColorArray* XEColorMap::GetSet(int i) const {
  return i >= 0 && i < static_cast<int>(sets_.size()) ? sets_[i] : nullptr;
}

}  // namespace xsiexp
