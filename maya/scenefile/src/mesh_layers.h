// The scene-file layout of a mesh's colours and UVs, which Models, morph
// targets and shape keys share: one colour list of the current set and
// one of the first other set, and one UV list across the sets.
#pragma once

#include <zqr_common.h>

#include <maya/mesh.h>

#include <vector>

namespace mthzqr {

// The colour and UV sets of one mesh as the lists take them.
struct MthMeshSets {
  MStringArray uvNames;
  MString currentUv;
  int current = 0;
  std::vector<int> uvCounts, offsets;
  // A file texture is associated with the set; the list holds every set
  // when any is, else the current set alone (then flagged set 0).
  std::vector<char> textured;
  int texturedCount = 0;
  MString currentColour;
  int colourSets = 0;
};

// Per UV set: whether a file texture is associated with it.
std::vector<char> mthTexturedUvSets(const MFnMesh& mesh, const MStringArray& names);
// ZQM_DIFFUSE (current set) and ZQM_SPECULAR (the first other set) on
// element `element` of `owner`; fills the colour fields of `sets`.
void mthWriteColourLists(const MFnMesh& mesh, ZQR_HANDLE* owner, int element, MthMeshSets* sets);
// ZQM_UV on element `element` of `owner`; fills the UV fields of `sets`.
// False when the mesh has no UV set (nothing written).
bool mthWriteUvList(const MFnMesh& mesh, ZQR_HANDLE* owner, int element, MthMeshSets* sets);

// Installs the scene-file layout of morph and shape-key geometry and this
// registry's switches into the shared export.
void mthInstallMorphShapeLayers();

}  // namespace mthzqr
