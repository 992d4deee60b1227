// Writers of the object's clusters: the material-cluster list
// (ZQM_MATERIALCLUSTER) with each cluster's material and vertex-colour
// switches, and the material list the clusters fill.
#pragma once

#include "writer/material_writer.h"
#include "writer/zqr_handle.h"
#include "xe/cluster.h"

namespace XSItoZQR {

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
