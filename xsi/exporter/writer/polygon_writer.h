// Writers of polygon lists (one ZQM_POLYGON element per exported triangle)
// and of their poly-vertex lists.
#pragma once

#include "writer/value_list_writer.h"
#include "xe/polygon.h"

namespace XSItoZQR {

class Polygon;

class PolyVertex : public xsiexp::XEPolyVertex, public ZQRHandle {
 public:
  PolyVertex(int corners, Polygon* polygons) : XEPolyVertex(corners), ZQRHandle(ZQM_POLYVTX), polygons_(polygons) {}
  void Output() override;

 private:
  Polygon* polygons_;  // the owning list, for its colour and UV lists
};

class Polygon : public xsiexp::XEPolygon, public ZQRHandle {
 public:
  Polygon() : ZQRHandle(ZQM_POLYGON) {}
  void CreateChildren() override;
  void Output() override;

  Vector3Array* PolygonNormalList() const { return static_cast<Vector3Array*>(polygonNormals_); }
  Vector3Array* NodeNormalList() const { return static_cast<Vector3Array*>(nodeNormals_); }
  ColorMap* Colors() const { return static_cast<ColorMap*>(colorMap_); }
  TexCoord* UVs() const { return static_cast<TexCoord*>(texCoord_); }
};

}  // namespace XSItoZQR
