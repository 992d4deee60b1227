// Morph targets and baked shapes.
#include "writer/shape_key_writer.h"

#include <cmath>
#include <vector>

#include "progress.h"
#include "writer/motion_writer.h"
#include "writer/polygon_writer.h"
#include "xe/cluster.h"
#include "xe/cstring_ex.h"
#include "xe/export_options.h"
#include "xe/model.h"
#include "xe/polygon.h"
#include "xe/vertex.h"

namespace XSItoZQR {

using namespace XSI;
using namespace XSI::MATH;
using namespace xsiexp;

namespace {

unsigned MorphSwitches() { return CurrentExportOptions ? CurrentExportOptions->outputMorphWtMotion : 0u; }
int ShapeOptimize() { return CurrentExportOptions ? CurrentExportOptions->shapeMotOptimize : 0; }
int UseTargetMorph() { return CurrentExportOptions ? CurrentExportOptions->xsiUseTargetMorph : 0; }

void LinkIfValid(ZQR_HANDLE* item, int32_t index, uint32_t member, ZQR_HANDLE* part) {
  if (zqIsValidHandle(part)) zqSetValueDataHandle(item, index, member, part);
}

// A ZQM_IDXF3D list of (id, value) pairs appended to `list` at once.
void AppendVectors(ZQR_HANDLE* list, const std::vector<int>& ids, const std::vector<CVector3>& values) {
  if (ids.empty()) return;
  ZQR_HANDLE part{};
  zqCreateHandle(&part, static_cast<int32_t>(ids.size()), ZQM_IDXF3D);
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto e = static_cast<int32_t>(i);
    zqSetSint32(&part, e, ZQM_ID, ids[i]);
    float v[3] = {static_cast<float>(values[i].GetX()), static_cast<float>(values[i].GetY()),
                  static_cast<float>(values[i].GetZ())};
    zqSetValue(&part, e, ZQM_VALUE, v);
  }
  zqAppendHandle(list, &part);
}

void UseFlags(ZQR_HANDLE* item, int32_t index, unsigned switches) {
  if (!(switches & kMorphVertex)) zqSetValueBool(item, index, ZQM_USEPOSITION, 0);
  if (!(switches & kMorphNormal)) zqSetValueBool(item, index, ZQM_USENORMAL, 0);
}

std::vector<float> Values3(ZQR_HANDLE* list) {
  std::vector<float> out;
  if (!zqIsValidHandle(list)) return out;
  const int32_t n = zqGetHandleDataCount(list);
  out.assign(static_cast<size_t>(n) * 3, 0.0f);
  for (int32_t j = 0; j < n; ++j) zqGetValueFloatArray(list, j, ZQM_VALUE, &out[static_cast<size_t>(j) * 3]);
  return out;
}

}  // namespace

ShapeKey::ShapeKey(const CRefArray& shapeClusters, XEModel* model)
    : XEShapeKey(shapeClusters, model), ZQRHandle(ZQM_MORPHTARGET) {
  zqInitHandle(&shapeKeyList_, ZQM_SHAPEKEY);
  convertShape_ = CurrentExportOptions && CurrentExportOptions->xsiConvertShape != 0;
}

void ShapeKey::CreateChildren() {
  for (int i = 0; i < shapeKeyCount_ && i < static_cast<int>(records_.size()); ++i)
    if (!records_[i].weight) records_[i].weight = new Motion(2);
}

void ShapeKey::SetTargetName(int index) {
  if (index < 0 || index >= static_cast<int>(records_.size())) return;
  std::string name = CStringToMultiByte(records_[index].name);
  zqSetValue(&handle_, index, ZQM_NAME, name.data());
}

void ShapeKey::AddColorItem(ZQR_HANDLE* list, int index, const float rgba[4]) {
  ZQR_HANDLE item{};
  zqCreateHandle(&item, 1, ZQM_IDXF4D);
  zqSetSint32(&item, 0, ZQM_ID, index);
  float v[4] = {rgba[0], rgba[1], rgba[2], rgba[3]};
  zqSetValue(&item, 0, ZQM_VALUE, v);
  zqAppendHandle(list, &item);
}

void ShapeKey::AddVertexDifferences(const X3DObject& object, ZQR_HANDLE* list) {
  XEVertex points;
  points.ReadFromObject(object);
  const XEVertex* base = model_ ? model_->GetVertices() : nullptr;
  const bool optimize = ShapeOptimize() == 1;
  std::vector<int> ids;
  std::vector<CVector3> values;
  for (int v = 0; v < points.GetCount(); ++v) {
    CVector3 p = points.Positions().GetOrZero(v);
    if (optimize && base && base->Positions().EqualAt(v, p)) continue;
    ids.push_back(v);
    values.push_back(p);
  }
  AppendVectors(list, ids, values);
}

void ShapeKey::BuildSoloShape(const CRef& shapeKey, int index) {
  const unsigned switches = MorphSwitches();
  SetSoloIndex(GetGroupInstance(shapeKey));
  X3DObject object(ref_);
  if (switches & kMorphVertex) {
    ZQR_HANDLE vertices{};
    zqInitHandle(&vertices, ZQM_IDXF3D);
    AddVertexDifferences(object, &vertices);
    LinkIfValid(&handle_, index, ZQM_VERTEX, &vertices);
  }
  if (switches & kMorphNormal) {
    Polygon shape;
    shape.ReadFromObject(object, nullptr, kCurrentTime);
    XEPolygon* base = model_ ? model_->GetPolygons() : nullptr;
    XEVector3Array* baseNormals = base ? base->GetNodeNormals() : nullptr;
    XEVector3Array* shapeNormals = shape.GetNodeNormals();
    const bool all = ShapeOptimize() == 0;
    std::vector<int> ids;
    std::vector<CVector3> values;
    for (int n = 0; baseNormals && n < baseNormals->GetCount(); ++n) {
      CVector3 now = shapeNormals ? shapeNormals->GetOrZero(n) : CVector3();
      if (!all && now == baseNormals->GetOrZero(n)) continue;
      ids.push_back(n);
      values.push_back(now);
    }
    ZQR_HANDLE normals{};
    zqInitHandle(&normals, ZQM_IDXF3D);
    AppendVectors(&normals, ids, values);
    LinkIfValid(&handle_, index, ZQM_NORMAL, &normals);
  }
}

void ShapeKey::AddTargetData(const CRef& target, int index) {
  if (!target.IsValid()) return;
  const unsigned switches = MorphSwitches();
  const int useTarget = UseTargetMorph();
  const bool optimize = ShapeOptimize() != 0;
  ZQR_HANDLE vertices{}, normals{}, colors[2]{};
  zqInitHandle(&vertices, ZQM_IDXF3D);
  zqInitHandle(&normals, ZQM_IDXF3D);
  zqInitHandle(&colors[0], ZQM_IDXF4D);
  zqInitHandle(&colors[1], ZQM_IDXF4D);
  X3DObject object(target);
  if (useTarget == 1 && (switches & kMorphVertex)) AddVertexDifferences(object, &vertices);
  if ((useTarget && (switches & kMorphNormal)) || (switches & kMorphColor)) {
    XECluster cluster(nullptr, 0);
    cluster.ReadFromObject(object);
    Polygon shape;
    shape.ReadFromObject(object, &cluster, kCurrentTime);
    XEPolygon* base = model_ ? model_->GetPolygons() : nullptr;
    if (useTarget == 1 && (switches & kMorphNormal) && base && base->GetNodeNormals()) {
      XEVector3Array* baseNormals = base->GetNodeNormals();
      XEVector3Array* shapeNormals = shape.GetNodeNormals();
      std::vector<int> ids;
      std::vector<CVector3> values;
      for (int n = 0; n < baseNormals->GetCount(); ++n) {
        CVector3 now = shapeNormals ? shapeNormals->GetOrZero(n) : CVector3();
        if (optimize && now == baseNormals->GetOrZero(n)) continue;
        ids.push_back(n);
        values.push_back(now);
      }
      AppendVectors(&normals, ids, values);
    }
    if (switches & kMorphColor) {
      XEColorMap* baseColors = base ? base->GetColorMap() : nullptr;
      for (int s = 0; s < 2; ++s) {
        CDoubleArray values = cluster.GetColorSetValues(s);
        XEColorArray* baseSet = baseColors ? baseColors->GetSet(s) : nullptr;
        for (long c = 0; c * 4 + 4 <= values.GetCount(); ++c) {
          const long at = c * 4;
          if (optimize && baseSet && c < baseSet->GetCount()) {
            CColor b = baseSet->Get(static_cast<int>(c));
            if (b.r == values[at] && b.g == values[at + 1] && b.b == values[at + 2] && b.a == values[at + 3]) continue;
          }
          float rgba[4] = {static_cast<float>(values[at]), static_cast<float>(values[at + 1]),
                           static_cast<float>(values[at + 2]), static_cast<float>(values[at + 3])};
          AddColorItem(&colors[s], static_cast<int>(c), rgba);
        }
      }
    }
  }
  if (useTarget == 1) {
    LinkIfValid(&handle_, index, ZQM_VERTEX, &vertices);
    LinkIfValid(&handle_, index, ZQM_NORMAL, &normals);
  }
  LinkIfValid(&handle_, index, ZQM_DIFFUSE, &colors[0]);
  LinkIfValid(&handle_, index, ZQM_SPECULAR, &colors[1]);
}

void ShapeKey::Output() {
  if (shapeKeyCount_ == 0 || convertShape_) return;
  const int count = static_cast<int>(records_.size());
  CreateHandle(count, ZQM_MORPHTARGET);
  CValue savedShowResult = ExchangeShowResult(false);
  CValue savedSolo = GetSoloIndex();
  const ZQRExportOptions* o = CurrentExportOptions;
  const unsigned switches = MorphSwitches();
  for (int i = 0; i < count; ++i) {
    ShapeRecord& r = records_[i];
    ProgressSetText("output target >> " + CStringToMultiByte(r.name) + "...");
    SetTargetName(i);
    if (auto* weight = static_cast<Motion*>(r.weight)) {
      weight->OutputKeys(false);
      LinkIfValid(&handle_, i, ZQM_WEIGHT, weight->GetHandle());
    }
    if (o && (o->outputNode & kNodeModel)) {
      UseFlags(&handle_, i, switches);
      if (!(switches & kMorphColor)) zqSetValueBool(&handle_, i, ZQM_USECOLOR, 0);
      zqSetValueBool(&handle_, i, ZQM_USEUV, 0);
      zqSetValueBool(&handle_, i, ZQM_USETANGENTSPACE, 0);
      if (!(UseTargetMorph() != 0 && r.target.IsValid())) BuildSoloShape(r.shapeKey, i);
      AddTargetData(r.target, i);
    }
  }
  ExchangeShowResult(static_cast<bool>(savedShowResult));
  SetSoloIndex(static_cast<int>(savedSolo));
}

void ShapeKey::Sample(int, double frame) {
  const unsigned switches = MorphSwitches();
  if (!convertShape_ || weightCount_ <= 0 || !(switches & (kMorphVertex | kMorphNormal))) return;
  if (frame < curveStart_ || frame > curveEnd_) return;
  Parameter mute = model_ ? model_->FindShapeTrackMute() : Parameter();
  if (mute.IsValid()) mute.PutValue(CValue(false), kCurrentTime);

  ZQR_HANDLE item{};
  zqCreateHandle(&item, 1, ZQM_SHAPEKEY);
  zqSetValueFloat(&item, 0, ZQM_FRAME, static_cast<float>(frame));
  UseFlags(&item, 0, switches);
  zqSetValueBool(&item, 0, ZQM_USECOLOR, 0);
  zqSetValueBool(&item, 0, ZQM_USEUV, 0);
  zqSetValueBool(&item, 0, ZQM_USETANGENTSPACE, 0);

  PolygonMesh mesh(X3DObject(ref_).GetActivePrimitive().GetGeometry(frame));
  if (switches & kMorphVertex) {
    CVertexRefArray points = mesh.GetVertices();
    CVector3Array positions = points.GetPositionArray();
    CLongArray indices = points.GetIndexArray();
    std::vector<int> ids(static_cast<size_t>(positions.GetCount()));
    std::vector<CVector3> values(ids.size());
    for (long i = 0; i < positions.GetCount(); ++i) {
      ids[i] = indices[i];
      values[i] = positions[i];
    }
    ZQR_HANDLE list{};
    zqInitHandle(&list, ZQM_IDXF3D);
    AppendVectors(&list, ids, values);
    LinkIfValid(&item, 0, ZQM_VERTEX, &list);
  }
  XEPolygon* base = model_ ? model_->GetPolygons() : nullptr;
  if ((switches & kMorphNormal) && base) {
    CVector3Array nodeNormals = mesh.GetNodes().GetNormalArray();
    std::vector<int> ids;
    std::vector<CVector3> values;
    for (int t = 0; t < base->GetCount(); ++t) {
      const CLongArray& samples = base->GetTriangleSamples(t);
      for (long k = 0; k < samples.GetCount(); ++k) {
        long s = samples[k];
        ids.push_back(static_cast<int>(ids.size()));
        values.push_back(s >= 0 && s < nodeNormals.GetCount() ? nodeNormals[s] : CVector3());
      }
    }
    ZQR_HANDLE list{};
    zqInitHandle(&list, ZQM_IDXF3D);
    AppendVectors(&list, ids, values);
    LinkIfValid(&item, 0, ZQM_NORMAL, &list);
  }
  zqAppendHandle(&shapeKeyList_, &item);
  if (mute.IsValid()) mute.PutValue(CValue(false), kCurrentTime);
}

bool ShapeKey::IsHalfwayBetween(ZQR_HANDLE* previous, ZQR_HANDLE* next, ZQR_HANDLE* current, float epsilon) {
  std::vector<float> p = Values3(previous), n = Values3(next), c = Values3(current);
  p.resize(c.size(), 0.0f);
  n.resize(c.size(), 0.0f);
  for (size_t j = 0; j < c.size(); ++j) {
    float mean = (p[j] + n[j]) * 0.5f;
    if (!(std::fabs(c[j] - mean) <= epsilon)) return false;
  }
  return true;
}

void ShapeKey::OptimizeShapeKeyList() {
  const int32_t n = zqIsValidHandle(&shapeKeyList_) ? zqGetHandleDataCount(&shapeKeyList_) : 0;
  if (n < 1) return;
  const unsigned switches = MorphSwitches();
  const float posEps = CurrentExportOptions ? CurrentExportOptions->xsiShapeVtxPosEpsilon : 0.0f;
  const float norEps = CurrentExportOptions ? CurrentExportOptions->xsiShapeVtxNorEpsilon : 0.0f;
  auto part = [&](int32_t i, uint32_t member) {
    ZQR_HANDLE h{};
    zqGetValueDataHandle(&shapeKeyList_, i, member, &h);
    return h;
  };
  std::vector<int32_t> keep{0};
  for (int32_t i = 1; i + 1 < n; ++i) {
    bool needed = false;
    if (switches & kMorphVertex) {
      ZQR_HANDLE a = part(i - 1, ZQM_VERTEX), b = part(i + 1, ZQM_VERTEX), c = part(i, ZQM_VERTEX);
      needed = !IsHalfwayBetween(&a, &b, &c, posEps);
    }
    if (!needed && (switches & kMorphNormal)) {
      ZQR_HANDLE a = part(i - 1, ZQM_NORMAL), b = part(i + 1, ZQM_NORMAL), c = part(i, ZQM_NORMAL);
      needed = !IsHalfwayBetween(&a, &b, &c, norEps);
    }
    if (needed) keep.push_back(i);
  }
  keep.push_back(n - 1);

  ZQR_HANDLE thinned{};
  zqCreateHandle(&thinned, static_cast<int32_t>(keep.size()), ZQM_SHAPEKEY);
  for (size_t k = 0; k < keep.size(); ++k) {
    const auto e = static_cast<int32_t>(k);
    const int32_t from = keep[k];
    float frame = 0.0f;
    zqGetValueFloat(&shapeKeyList_, from, ZQM_FRAME, &frame);
    zqSetValueFloat(&thinned, e, ZQM_FRAME, frame);
    for (uint32_t member : {ZQM_VERTEX, ZQM_NORMAL}) {
      const bool wanted = member == ZQM_VERTEX ? (switches & kMorphVertex) : (switches & kMorphNormal);
      ZQR_HANDLE source = part(from, member);
      if (!wanted || !zqIsValidHandle(&source)) continue;
      ZQR_HANDLE copy{};
      zqCopyModule(&source, 0, &copy, zqGetHandleDataCount(&source));
      LinkIfValid(&thinned, e, member, &copy);
    }
    zqSetValueBool(&thinned, e, ZQM_USEPOSITION, (switches & kMorphVertex) ? 1 : 0);
    zqSetValueBool(&thinned, e, ZQM_USENORMAL, (switches & kMorphNormal) ? 1 : 0);
    zqSetValueBool(&thinned, e, ZQM_USECOLOR, 0);
    zqSetValueBool(&thinned, e, ZQM_USEUV, 0);
    zqSetValueBool(&thinned, e, ZQM_USETANGENTSPACE, 0);
  }
  zqDeleteHandle(&shapeKeyList_);
  shapeKeyList_ = thinned;
}

ZQR_HANDLE* ShapeKey::GetShapeKeyList() {
  if (!listFinished_) {
    listFinished_ = true;
    if (ShapeOptimize() != 0) OptimizeShapeKeyList();
  }
  return &shapeKeyList_;
}

}  // namespace XSItoZQR
