// The material-cluster list item.
#include "writer/cluster_writer.h"

namespace XSItoZQR {

using namespace xsiexp;

ClusterArray::ClusterArray(XEPicture* pictures) : XEClusterArray(pictures), ZQRHandle(ZQM_MATERIALCLUSTER) {
  materials_ = new MaterialArray(pictures);
}

// Every cluster shares the array's one material list, so material indices mean the same across
// clusters. The second argument is the array's count at the time of the call.
XEBase* ClusterArray::NewElement() { return new XSItoZQR::Cluster(materials_, GetCount()); }

void ClusterArray::Output() {
  const int total = GetCount();
  CreateHandle(total, ZQM_MATERIALCLUSTER);
  int i = 0;
  for (XEBase* item : items_) {
    auto* cluster = static_cast<XECluster*>(item);
    if (!cluster) continue;
    cluster->Output();
    // i runs on across clusters while k only counts within one: after a cluster with 2 entries,
    // the next one starts at item 2. The check against total keeps writes inside the handle
    // created above.
    for (int k = 0; k < cluster->GetCount() && i < total; ++k, ++i) {
      int material = cluster->GetClusterMaterial(i);
      const XEMaterial* m = materials_ ? materials_->MaterialAt(material) : nullptr;
      // Both vertex-colour switches take this one value; a material that cannot be found counts as
      // off.
      int vertexColor = m && m->Record().useVertexColor ? 1 : 0;
      zqSetValueSint32(&handle_, i, ZQM_ID, i);
      zqSetValueSint32(&handle_, i, ZQM_MATERIAL, material);
      zqSetValueSint32(&handle_, i, ZQM_VERTEXCOLOR, vertexColor);
      zqSetValueSint32(&handle_, i, ZQM_VERTEXSPECULARCOLOR, vertexColor);
    }
  }
}

}  // namespace XSItoZQR
