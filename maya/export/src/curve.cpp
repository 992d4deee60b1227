// NURBS curve shapes: one Curve with its NURBSCurve data per shape.
#include "exporter.h"

#include <maya/geometry.h>
#include <maya/graph.h>
#include <maya/mesh.h>

namespace {

bool g_bezierCurves = false;

}  // namespace

void mthSetExportBezierCurves(bool on) { g_bezierCurves = on; }

void MthExportZQR::BuildCurve(const MObject& shape, ZQR_HANDLE* nodeHandle) {
  MFn::Type type = shape.apiType();
  if (type != MFn::kNurbsCurve && !(g_bezierCurves && type == MFn::kBezierCurve)) return;
  ZQR_HANDLE curve{};
  zqCreateHandle(&curve, 1, ZQM_CURVE);
  zqSetHandle(nodeHandle, 0, ZQM_ITEM, &curve);
  zqSetValueSint32(&curve, 0, ZQM_ID, curveCount);
  ZQR_HANDLE data{};
  zqCreateHandle(&data, 1, ZQM_NURBSCURVE);
  zqSetHandle(&curve, 0, ZQM_CURVEDATA, &data);
  zqSetValueSint32(&data, 0, ZQM_ID, 0);
  MFnNurbsCurve fn(shape);
  zqSetValueSint32(&data, 0, ZQM_DIMENSION, fn.degree());
  MPlug formPlug = MFnDependencyNode(shape).findPlug("form");
  int form = -1;
  if (!formPlug.isNull()) formPlug.getValue(form);
  if (form >= 0 && form <= 2) zqSetValueSint32(&data, 0, ZQM_LOOPTYPE, form);
  // Maya leaves out the outer knot at each end: the usual form repeats them.
  MDoubleArray knots;
  fn.getKnots(knots);
  int n = static_cast<int>(knots.length());
  if (n > 0) {
    ZQR_HANDLE list{};
    zqCreateHandle(&list, n + 2, ZQM_NURBSCURVE_KNOT);
    zqSetHandle(&data, 0, ZQM_KNOT, &list);
    for (int i = 0; i < n + 2; ++i) {
      int from = i == 0 ? 0 : (i == n + 1 ? n - 1 : i - 1);
      zqSetValueFloat(&list, i, ZQM_VALUE, static_cast<float>(knots[static_cast<unsigned>(from)]));
    }
  }
  MPointArray points;
  fn.getCVs(points, MSpace::kObject);
  if (points.length() > 0) {
    ZQR_HANDLE list{};
    zqCreateHandle(&list, static_cast<int>(points.length()), ZQM_NURBSCURVE_CP);
    zqSetHandle(&data, 0, ZQM_CP, &list);
    for (unsigned i = 0; i < points.length(); ++i) {
      const float position[4] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                 static_cast<float>(points[i].z), static_cast<float>(points[i].w)};
      zqSetFloatX(&list, static_cast<int>(i), ZQM_POSITION, position);
    }
  }
  ++curveCount;
}
