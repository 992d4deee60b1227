// Writers of the object's clusters: the material-cluster list
// (ZQM_MATERIALCLUSTER) with each cluster's material and vertex-colour
// switches, and the material list the clusters fill.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/cluster.h"

namespace XSItoZQR {

class Material : public xsiexp::XEMaterial {
 public:
  Material(xsiexp::XECluster* owner, xsiexp::XEPicture* pictures) : XEMaterial(owner), pictures_(pictures) {}
  xsiexp::XEPicture* Pictures() const { return pictures_; }

 private:
  xsiexp::XEPicture* pictures_;  // the object's; not owned
};

class MaterialArray : public xsiexp::XEMaterialArray, public ZQRHandle {
 public:
  explicit MaterialArray(xsiexp::XEPicture* pictures) : ZQRHandle(ZQM_MATERIAL), pictures_(pictures) {}
  xsiexp::XEMaterial* NewMaterial(xsiexp::XECluster* owner) override { return new Material(owner, pictures_); }

 private:
  xsiexp::XEPicture* pictures_;  // not owned
};

// UVs come through the texture projections.
class Cluster : public xsiexp::XECluster {
 public:
  Cluster(xsiexp::XEMaterialArray* materials, int clusterBase) : XECluster(materials, clusterBase) {
    useProjections_ = true;
  }
};

class ClusterArray : public xsiexp::XEClusterArray, public ZQRHandle {
 public:
  explicit ClusterArray(xsiexp::XEPicture* pictures);
  xsiexp::XEBase* NewElement() override;
  void Output() override;
};

}  // namespace XSItoZQR
