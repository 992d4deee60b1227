// The clusters of a mesh and the object's cluster list.
#include "xe/cluster.h"

#include "xe/projection.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;
using namespace XSI::MATH;

namespace {

constexpr siClassID kMaterialClassId = siMaterialID;

void Log(const CString& text) { Application().LogMessage(text, siWarningMsg); }

}  // namespace

XECluster::XECluster(XEMaterialArray* materials, int clusterBase) : materials_(materials), clusterBase_(clusterBase) {}

// Only the projections belong to the cluster. The material array is shared by the object's
// clusters and is deleted by XEClusterArray.
XECluster::~XECluster() { delete projections_; }

void XECluster::ReadFromObject(const X3DObject& object) {
  SetRef(object.GetRef());
  ReadFromPrimitive(object.GetActivePrimitive());
}

void XECluster::ReadFromPrimitive(const Primitive& primitive) {
  geometry_ = primitive.GetGeometry(kCurrentTime);
  facetOrder_.clear();
  facetCluster_.clear();
  facetExported_.clear();
  clusterMaterial_.clear();
  allClusters_ = geometry_.GetClusters();
  clusterCount_ = static_cast<int>(allClusters_.GetCount());
  facetCount_ = static_cast<int>(geometry_.GetFacets().GetCount());
  // -1 means that no cluster has claimed the polygon, and every polygon counts as exported until a
  // cluster excludes it.
  facetCluster_.assign(facetCount_, -1);
  facetOrder_.assign(facetCount_, 0);
  facetExported_.assign(facetCount_, true);

  for (long i = 0; i < allClusters_.GetCount(); ++i) {
    XSI::Cluster c(allClusters_[i]);
    // Sampled point clusters hold UVs and vertex colours per sample. Their elements are not
    // polygon numbers, so they must not reach the polygon loop below.
    if (c.GetType() == siSampledPointCluster) {
      CRefArray properties = c.GetProperties();
      for (long p = 0; p < properties.GetCount(); ++p) {
        SIObject property(properties[p]);
        if (property.GetType() == siClsUVSpaceTxtType) {
          if (!uvCluster_.IsValid()) uvCluster_ = c;
          uvProperties_.Add(properties[p]);
        } else if (properties[p].IsA(siClusterPropertyID) && property.GetType() == siVertexcolorType) {
          colorProperties_.Add(properties[p]);
          // Pushed together with the property, so that one index finds both the name and the
          // values of a colour set.
          colorValues_.push_back(ClusterProperty(properties[p]).GetElements().GetArray());
        }
      }
      continue;
    }
    // Polygons of a cluster without its own material stay at -1 unless another cluster claims
    // them, and so end up in the default cluster.
    if (c.GetMaterial().GetClassID() != kMaterialClassId) continue;
    CLongArray elements = c.GetElements().GetArray();
    bool isMaterialCluster = IsMaterialClusterName(c.GetName());
    if (isMaterialCluster && elements.GetCount() > 0) materialClusters_.Add(allClusters_[i]);
    // Index of the material cluster just added, counted without the default cluster; the getters
    // add that shift later.
    const int local = static_cast<int>(materialClusters_.GetCount()) - 1;
    for (long e = 0; e < elements.GetCount(); ++e) {
      int polygon = elements[e];
      if (polygon < 0 || polygon >= facetCount_) continue;  // not a polygon of this mesh
      facetCluster_[polygon] = local;
      // Nothing sets the flag back, so a polygon excluded once stays excluded even if a later
      // material cluster contains it.
      if (!isMaterialCluster) facetExported_[polygon] = false;
    }
  }

  // One exported polygon without a cluster is enough to add a default cluster: two material
  // clusters and one loose polygon make a count of 3.
  int count = static_cast<int>(materialClusters_.GetCount());
  for (int f = 0; f < facetCount_; ++f)
    if (facetCluster_[f] == -1 && facetExported_[f]) {
      ++count;
      hasDefaultCluster_ = true;
      break;
    }
  // The order matters: CreateChildren sizes the projections from GetCount, and Read stores
  // materials only in slots that clusterMaterial_ already has.
  SetCount(count);
  CreateChildren();
  clusterMaterial_.assign(count, -1);
  Read();
}

void XECluster::CreateChildren() {
  // The old projections go first, so reading another primitive does not leak them.
  delete projections_;
  projections_ = new XETextureProjectionArray(materials_, clusterBase_, GetCount(), materials_ ? materials_->GetCount() : 0);
}

void XECluster::Read() {
  // The default cluster takes slot 0 with the object's own material and moves the others up by
  // one. With a base of 4 it is cluster 4, and the first material cluster is 5.
  const int shift = hasDefaultCluster_ ? 1 : 0;
  if (hasDefaultCluster_) AddMaterialCluster(SceneItem(*GetRef()), 0);
  int n = 0;
  for (long k = 0; k < materialClusters_.GetCount(); ++k) {
    XSI::Cluster m(materialClusters_[k]);
    CLongArray elements = m.GetElements().GetArray();
    for (long e = 0; e < elements.GetCount(); ++e) {
      int polygon = elements[e];
      // n runs on across the clusters and also counts skipped elements. Clusters {7, 3} and {5}
      // give polygons 7, 3 and 5 the base plus 0, 1 and 2; a polygon in none of them keeps 0.
      if (polygon >= 0 && polygon < facetCount_) facetOrder_[polygon] = clusterBase_ + n;
      ++n;
    }
    AddMaterialCluster(SceneItem(materialClusters_[k]), static_cast<int>(k) + shift);
  }
}

void XECluster::AddMaterialCluster(const SceneItem& item, int localIndex) {
  // The slot is selected before AddFromItem, which is handed this cluster: the UV set lookups call
  // AddProjection, and that takes no slot number.
  if (projections_) projections_->SetCurrentSlot(localIndex);
  if (!materials_ || localIndex < 0 || localIndex >= static_cast<int>(clusterMaterial_.size())) return;
  clusterMaterial_[localIndex] = materials_->AddFromItem(item, this);
  if (projections_) projections_->SetSlotMaterial(localIndex, clusterMaterial_[localIndex]);
}

bool XECluster::IsFacetExported(int facet) const {
  return facet >= 0 && facet < facetCount_ && facetExported_[facet];
}

bool XECluster::IsMaterialClusterName(const CString& name) const {
  const std::wstring& text = name.Wide();
  // Names starting with QL_ mark clusters whose polygons are left out. A name shorter than three
  // characters compares as different and so counts as a material cluster.
  return text.compare(0, 3, L"QL_") != 0;
}

CDoubleArray XECluster::GetColorSetValues(int i) const {
  return i >= 0 && i < static_cast<int>(colorValues_.size()) ? colorValues_[i] : CDoubleArray();
}

CString XECluster::GetColorSetName(int i) const {
  return i >= 0 && i < GetColorSetCount() ? SIObject(colorProperties_[i]).GetName() : CString();
}

int XECluster::GetFacetOrder(int facet) const {
  return facet >= 0 && facet < facetCount_ ? facetOrder_[facet] : 0;
}

int XECluster::GetFacetMaterialCluster(int facet) const {
  if (facet < 0 || facet >= facetCount_) return clusterBase_;
  // With a base of 4 and a default cluster, local index 0 gives 5, and an unclaimed polygon gives
  // 4 - 1 + 1 = 4, the default cluster.
  return clusterBase_ + facetCluster_[facet] + (hasDefaultCluster_ ? 1 : 0);
}

// Takes the object-wide cluster number, not the local slot. -1 stands for a number outside this
// mesh or a slot without a material.
int XECluster::GetClusterMaterial(int cluster) const {
  int local = cluster - clusterBase_;
  return local >= 0 && local < static_cast<int>(clusterMaterial_.size()) ? clusterMaterial_[local] : -1;
}

int XECluster::FindClusterOfMaterial(int material) const {
  for (size_t k = 0; k < clusterMaterial_.size(); ++k)
    if (clusterMaterial_[k] == material) return clusterBase_ + static_cast<int>(k);
  // An unknown material yields the first cluster, so the result alone does not show whether
  // anything was found.
  return clusterBase_;
}

CRef XECluster::FindUVProperty(const CString& name, CRef& outCluster) const {
  // Searched from the last cluster back, so of two properties with the same name the one in the
  // later cluster wins. outCluster is left untouched when nothing matches.
  for (long i = allClusters_.GetCount() - 1; i >= 0; --i) {
    CRefArray properties = SceneItem(allClusters_[i]).GetProperties();
    for (long p = 0; p < properties.GetCount(); ++p) {
      SIObject property(properties[p]);
      if (property.GetType() == siClsUVSpaceTxtType && property.GetName() == name) {
        outCluster = allClusters_[i];
        return properties[p];
      }
    }
  }
  return CRef();
}

CRef XECluster::FindDefaultProjection(CRef& outCluster) const {
  CRef fallback;
  for (long i = allClusters_.GetCount() - 1; i >= 0; --i) {
    CRefArray properties = SceneItem(allClusters_[i]).GetProperties();
    for (long p = 0; p < properties.GetCount(); ++p) {
      SIObject property(properties[p]);
      if (property.GetType() != siClsUVSpaceTxtType) continue;
      // Each UV property replaces the previous fallback. With A holding uv1, B holding uv2 and
      // uv3, and no default name, the visits run uv2, uv3, uv1, and the result is uv1 in A.
      fallback = properties[p];
      outCluster = allClusters_[i];
      if (property.GetName() == L"Texture_Projection_Default") return fallback;
    }
  }
  return fallback;
}

int XECluster::FindUVSetForTexture(const CString& imageName, const CString& projectionName, CRef& outProperty) {
  CRef cluster;
  CRef property = FindUVProperty(projectionName, cluster);
  outProperty = property;
  // Without projections a UV set is simply an index into uvProperties_, and an unknown name falls
  // back to set 0. outProperty is filled in either mode and may be invalid.
  if (!useProjections_) {
    for (long i = 0; i < uvProperties_.GetCount(); ++i)
      if (SIObject(uvProperties_[i]).GetName() == projectionName) return static_cast<int>(i);
    return 0;
  }
  if (property.IsValid()) return projections_ ? projections_->AddProjection(cluster, property) : 0;
  // An empty name means the texture has no projection set, otherwise the named one does not exist;
  // each gets its own warning, and both return 0.
  if (projectionName.IsEmpty()) {
    Log(L"Un Set Texture Projection.");
    Log(L"    Image Name = " + imageName);
  } else {
    Log(L"No Texture Projection.");
    Log(L"    Image Name = " + imageName);
    Log(L"    Projection Name = " + projectionName);
  }
  return 0;
}

int XECluster::FindDefaultUVSet(const CString& imageName) {
  if (useProjections_) {
    CRef cluster;
    CRef property = FindDefaultProjection(cluster);
    if (property.IsValid()) return projections_ ? projections_->AddProjection(cluster, property) : 0;
    CStringEX text(L"SI3D Material No Texture Projection. Image Name = " + imageName);
    Reserved1(text.GetAsciiText(), 8);
    return -1;
  }
  long count = uvProperties_.GetCount();
  for (long i = 0; i < count; ++i)
    if (SIObject(uvProperties_[i]).GetName() == L"Texture_Projection_Default") return static_cast<int>(i);
  // Without the default name the last set is taken, index 2 of 3. Unlike FindUVSetForTexture,
  // having no set at all gives -1.
  return count > 0 ? static_cast<int>(count) - 1 : -1;
}

int XECluster::GetUVSetCount(int cluster) const {
  // The projections count their slots from 0, so the object-wide number is reduced by the base.
  if (useProjections_) return projections_ ? projections_->GetUVSetCount(cluster - clusterBase_) : 0;
  return static_cast<int>(uvProperties_.GetCount());
}

CString XECluster::GetUVSetName(int i) const {
  if (useProjections_ || i < 0 || i >= GetUVPropertyCount()) return CString();
  return SIObject(uvProperties_[i]).GetName();
}

void XECluster::GetUVs(CUVArray& out, int cluster, int uvSet, const CLongArray& samples) const {
  out = CUVArray();
  if (useProjections_) {
    if (projections_) out = projections_->GetUVs(cluster, uvSet, samples);
    return;
  }
  if (!uvCluster_.IsValid() || uvSet < 0 || uvSet >= GetUVPropertyCount()) return;
  CLongArray positions;
  // The samples are mesh sample indices, while the values are stored by position in the cluster,
  // so they are translated first.
  uvCluster_.FindIndices(samples, positions);
  CDoubleArray values = ClusterProperty(uvProperties_[uvSet]).GetElements().GetItemsByIndex(positions);
  // Values come in threes; an incomplete group at the end is ignored.
  for (long i = 0; i + 3 <= values.GetCount(); i += 3) {
    double u = values[i], v = values[i + 1], w = values[i + 2];
    // Projective coordinates are divided by w: (1, 0.5, 2) becomes (0.5, 0.25). With w at 0, u and
    // v are used as they are.
    out.Add(w == 0.0 ? CUV{u, v} : CUV{u / w, v / w});
  }
}

CRefArray XECluster::FindShapeClusters() const {
  CRefArray found;
  for (long i = 0; i < allClusters_.GetCount(); ++i) {
    if (SIObject(allClusters_[i]).GetType() != siVertexCluster) continue;
    CRefArray properties = SceneItem(allClusters_[i]).GetProperties();
    for (long p = 0; p < properties.GetCount(); ++p)
      if (SIObject(properties[p]).GetType() == siClsKeyType) {
        found.Add(allClusters_[i]);
        // Stops at the first shape key, so a cluster with several is listed once.
        break;
      }
  }
  return found;
}

// ---- the object's list

XEClusterArray::~XEClusterArray() { delete materials_; }

// Counts the material clusters of all meshes, not the meshes; ElementCount gives those.
int XEClusterArray::GetCount() const {
  int total = 0;
  for (const XEBase* item : items_)
    if (item) total += item->GetCount();
  return total;
}

// The count so far becomes the new cluster's base: after meshes with 2 and 3 clusters, the next
// one starts at 5. Earlier meshes must therefore have been read already.
XEBase* XEClusterArray::NewElement() { return new XECluster(materials_, GetCount()); }

int XEClusterArray::AddMeshClusters(const X3DObject& object) {
  int index = ElementCount();
  auto* cluster = static_cast<XECluster*>(NewElement());
  if (!cluster) return -1;
  cluster->ReadFromObject(object);
  Add(cluster);
  // This is the mesh's position in the list, not a cluster number.
  return index;
}

}  // namespace xsiexp
