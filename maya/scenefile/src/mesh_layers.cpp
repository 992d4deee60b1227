// The scene-file Model's colour and UV layout and the Material names and
// custom shaders over what the shared builders wrote: this file format keeps one colour list of the current set
// and one of the first other set, and one UV list across the sets, the
// corners pointing into them with per-set offsets.
#include <mdt.h>
#include <mth_material_attr.h>
#include <mth_shading.h>
#include <mth_shell.h>
#include <zqr_common.h>

#include <maya/dag.h>
#include <maya/mesh.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "exporter.h"
#include "mesh_layers.h"

namespace mthzqr {

namespace {

ZQR_HANDLE NewList(int count, uint32_t type) {
  ZQR_HANDLE list{};
  if (count > 0) zqCreateHandle(&list, count, type);
  return list;
}

int Count(ZQR_HANDLE* h) { return zqIsValidHandle(h) ? zqGetHandleDataCount(h) : 0; }

// -1 is Maya's unset component: no colour, full alpha.
float Clamp(float value, bool alpha) {
  if (value == -1.0f) return alpha ? 1.0f : 0.0f;
  return value > 1.0f ? 1.0f : value < 0.0f ? 0.0f : value;
}

void ColourList(const MFnMesh& mesh, const MString& set, ZQR_HANDLE* owner, int element, uint32_t member) {
  MColorArray colours;
  mesh.getFaceVertexColors(colours, &set);
  int n = static_cast<int>(colours.length());
  ZQR_HANDLE list = NewList(n, ZQM_VECTOR4);
  for (int j = 0; j < n; ++j) {
    const MColor& c = colours[static_cast<unsigned>(j)];
    const float rgba[4] = {Clamp(c.r, false), Clamp(c.g, false), Clamp(c.b, false), Clamp(c.a, true)};
    zqSetValueSint32(&list, j, ZQM_ID, j);
    zqSetFloatX(&list, j, ZQM_VALUE, rgba);
  }
  if (n > 0) zqSetHandle(owner, element, member, &list);
}

using MeshSets = MthMeshSets;

bool Contains(const MStringArray& names, const MString& name) {
  for (unsigned i = 0; i < names.length(); ++i)
    if (names[i] == name) return true;
  return false;
}

// The texture count of the material a cluster of the Object names.
int ClusterTextureCount(ZQR_HANDLE* object, int cluster) {
  ZQR_HANDLE clusters{}, materials{};
  if (zqGetHandle(object, 0, ZQM_MATERIALCLUSTER, &clusters) != 0 || cluster < 0 || cluster >= Count(&clusters))
    return 0;
  int32_t material = -1;
  zqGetValueSint32(&clusters, cluster, ZQM_MATERIAL, &material);
  if (zqGetHandle(object, 0, ZQM_MATERIAL, &materials) != 0 || material < 0 || material >= Count(&materials))
    return 0;
  ZQR_HANDLE textures{};
  if (zqGetHandle(&materials, material, ZQM_TEXTURE, &textures) != 0) return 0;
  return Count(&textures);
}

void UvLayers(const MFnMesh& mesh, const MeshSets& sets, const MStringArray& used, bool hasMaterial, int textures,
              int face, int corner, bool back, const MString& shapeName, ZQR_HANDLE* corners, int e) {
  const MString first = back ? MString("map1") : sets.uvNames[0];
  std::vector<int> layers;
  auto id = [&](const MString& set, bool report) {
    int uv = 0;
    if (!mesh.getPolygonUVid(face, corner, uv, &set)) {
      if (report)
        mthPrintAndLog("%s :    Error : Get no uv index : %s.vtxFace[%d][%d] UVSetName %s", mthTranslatorName(),
                       shapeName.asChar(), corner, face, set.asChar());
      uv = 0;
    }
    return uv;
  };
  if (!hasMaterial) {
    layers.push_back(id(sets.uvNames[0], false));
  } else {
    std::vector<char> inUse = sets.textured;
    if (used.length() > 0)
      for (unsigned s = 0; s < sets.uvNames.length(); ++s) inUse[s] = Contains(used, sets.uvNames[s]);
    int n = 0;
    for (char f : inUse) n += f ? 1 : 0;
    if (n == 0) {
      mthPrintAndLog("%s :    Error : Not assigned UV : %s.vtxFace[%d][%d]", mthTranslatorName(), shapeName.asChar(),
                     corner, face);
      mthSetConvertError(-2);
      n = 1;
    } else if (textures > 0) {
      n = std::min(n, textures);
    } else {
      n = 1;
    }
    if (n == 1 && used.length() == 1 && used[0] == first) {
      layers.push_back(id(first, true));
    } else if (textures > 0) {
      for (unsigned s = 0; s < sets.uvNames.length() && static_cast<int>(layers.size()) < n; ++s)
        if (inUse[s]) layers.push_back(id(sets.uvNames[s], true) + sets.offsets[s]);
    } else {
      layers.push_back(id(sets.currentUv, false));
    }
  }
  ZQR_HANDLE list = NewList(static_cast<int>(layers.size()), ZQM_UVLAYER);
  for (size_t l = 0; l < layers.size(); ++l) zqSetValueSint32(&list, static_cast<int>(l), ZQM_UV, layers[l]);
  zqSetHandle(corners, e, ZQM_UVLAYER, &list);
}

// The shaders the faces of one Object use, by material row name, and
// whether the row is one side of a split material.
struct RowShader {
  MObject shader;
  bool split = false;
};
using RowShaders = std::map<std::string, RowShader>;

void AddGroupShaders(const MObject& group, RowShaders* rows) {
  MPlug plug = MFnDependencyNode(group).findPlug("surfaceShader");
  MPlugArray sources;
  if (plug.isNull() || !plug.connectedTo(sources, true, false)) return;
  for (unsigned i = 0; i < sources.length(); ++i) {
    MObject shader = sources[i].node();
    std::string name = mthGetNodeName(shader).asChar();
    (*rows)[name].shader = shader;
    (*rows)[name + "_back"].shader = shader;
  }
}

void ApplyMesh(::MthExportZQR& exporter, int node, ZQR_HANDLE* object, RowShaders* rows) {
  MthNodeEntry& entry = exporter.nodes[static_cast<size_t>(node)];
  ZQR_HANDLE model{};
  if (zqGetHandle(&entry.nodeHandle, 0, ZQM_ITEM, &model) != 0 || zqGetHandleType(&model) != ZQM_MODEL) return;
  MObject transform, shape;
  DtShapeGetTransform(node, transform);
  DtShapeGetShapeNode(node, shape);
  MFnMesh mesh(shape);
  MeshSets sets;

  mthWriteColourLists(mesh, &model, 0, &sets);
  if (!mthWriteUvList(mesh, &model, 0, &sets)) return;

  // The corners, front faces and then their back copies.
  MDagPath path;
  MFnDagNode(transform).getPath(path);
  MObjectArray groups;
  MIntArray perFace;
  mesh.getConnectedShaders(path.instanceNumber(), groups, perFace);
  for (unsigned g = 0; g < groups.length(); ++g) AddGroupShaders(groups[g], rows);
  int faces = mesh.numPolygons();
  ZQR_HANDLE polygons{};
  zqGetHandle(&model, 0, ZQM_POLYGON, &polygons);
  MString shapeName = MFnDagNode(shape).fullPathName();
  // The UV sets of each shading group's textures, read once per group.
  std::vector<MStringArray> groupSets(groups.length());
  std::vector<char> groupRead(groups.length(), 0);
  for (int p = 0; p < Count(&polygons); ++p) {
    int32_t polygonNormal = 0, cluster = -1;
    zqGetValueSint32(&polygons, p, ZQM_POLYNORMAL, &polygonNormal);
    zqGetValueSint32(&polygons, p, ZQM_MATERIALCLUSTER, &cluster);
    bool back = p >= faces;
    int face = back ? polygonNormal - faces : p;
    if (face < 0 || face >= faces) continue;
    static const MStringArray kNoSets;
    int g = static_cast<unsigned>(face) < perFace.length() ? perFace[static_cast<unsigned>(face)] : -1;
    bool hasMaterial = g >= 0 && static_cast<unsigned>(g) < groups.length();
    if (hasMaterial && !groupRead[static_cast<size_t>(g)]) {
      mthGetMaterialUVSets(groups[static_cast<unsigned>(g)], groupSets[static_cast<size_t>(g)], sets.uvNames[0], mesh);
      groupRead[static_cast<size_t>(g)] = 1;
    }
    const MStringArray& used = hasMaterial ? groupSets[static_cast<size_t>(g)] : kNoSets;
    int textures = hasMaterial ? ClusterTextureCount(object, cluster) : 0;
    ZQR_HANDLE corners{};
    zqGetHandle(&polygons, p, ZQM_POLYVTX, &corners);
    int n = Count(&corners);
    for (int e = 0; e < n; ++e) {
      int corner = back ? n - 1 - e : e;
      if (sets.colourSets > 0) {
        int colour = 0;
        mesh.getFaceVertexColorIndex(face, corner, colour, &sets.currentColour);
        zqSetValueSint32(&corners, e, ZQM_DIFFUSE, colour);
        if (sets.colourSets == 2) zqSetValueSint32(&corners, e, ZQM_SPECULAR, colour);
      }
      UvLayers(mesh, sets, used, hasMaterial, textures, face, corner, back, shapeName, &corners, e);
    }
  }
}

// The row's name as the shared builder wrote it, without its tag.
std::string RowName(const std::string& tagged) {
  size_t tag = tagged.rfind("__K");
  return tag == std::string::npos ? tagged : tagged.substr(0, tag);
}

// Material names with this format's five target tags, the specular level
// and glossiness of the attributes, and the custom shader triples, one
// CustomShader element per distinct triple.
void ApplyMaterials(ZQR_HANDLE* object, const RowShaders& rows) {
  ZQR_HANDLE list{};
  if (zqGetHandle(object, 0, ZQM_MATERIAL, &list) != 0) return;
  int count = Count(&list);
  std::vector<std::string> names;
  for (int e = 0; e < count; ++e) {
    int size = 0;
    zqGetNbString(&list, e, ZQM_NAME, &size);
    std::string text(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
    zqGetString2(&list, e, ZQM_NAME, text.data(), static_cast<int32_t>(text.size()));
    names.push_back(RowName(text.c_str()));
  }
  std::vector<std::array<std::string, 3>> shaders;
  MaterialNameAttrBlock block;
  for (int e = 0; e < count; ++e) {
    // This format names a clamp by the axis it clamps: wrapU alone clamps
    // V (2), wrapV alone U (3); the shared record has them the other way.
    ZQR_HANDLE textures{};
    if (zqGetHandle(&list, e, ZQM_TEXTURE, &textures) == 0)
      for (int t = 0; t < Count(&textures); ++t) {
        int32_t clamp = 0;
        if (zqGetValueSint32(&textures, t, ZQM_CLAMPTYPE, &clamp) == 0 && (clamp == 2 || clamp == 3))
          zqSetValueSint32(&textures, t, ZQM_CLAMPTYPE, 5 - clamp);
      }
    const std::string& name = names[static_cast<size_t>(e)];
    auto row = rows.find(name);
    if (row == rows.end()) continue;
    // A split material is exported single-sided on both of its rows.
    bool split = rows.count(name + "_back") && std::count(names.begin(), names.end(), name + "_back");
    bool back = name.size() > 5 && name.compare(name.size() - 5, 5, "_back") == 0 &&
                std::count(names.begin(), names.end(), name.substr(0, name.size() - 5));
    mthBuildMaterialNameAttr(name.c_str(), row->second.shader, block, split || back ? 1 : 0);
    zqSetValueFloat(&list, e, ZQM_SPECULARLEVEL, block.specularLevel);
    zqSetValueFloat(&list, e, ZQM_SPECULARGLOSSINESS, block.glossiness);
    zqSetString(&list, e, ZQM_NAME, block.name.c_str());
    if (block.shaderFxName.length() == 0) continue;
    std::array<std::string, 3> triple{block.customShaderName.asChar(), block.shaderFxName.asChar(),
                                      block.techniqueName.asChar()};
    auto found = std::find(shaders.begin(), shaders.end(), triple);
    if (found == shaders.end()) shaders.push_back(triple), found = shaders.end() - 1;
    // A triple without a shader name is kept but never referenced.
    if (!triple[0].empty()) zqSetValueSint32(&list, e, ZQM_CUSTOMSHADER, static_cast<int32_t>(found - shaders.begin()));
  }
  if (shaders.empty()) return;
  ZQR_HANDLE table = NewList(static_cast<int>(shaders.size()), ZQM_CUSTOMSHADER);
  for (size_t i = 0; i < shaders.size(); ++i) {
    int e = static_cast<int>(i);
    zqSetValueSint32(&table, e, ZQM_ID, e);
    zqSetString(&table, e, ZQM_NAME, shaders[i][0].c_str());
    zqSetString(&table, e, ZQM_FILENAME, shaders[i][1].c_str());
    zqSetString(&table, e, ZQM_TECHNIQUENAME, shaders[i][2].c_str());
  }
  zqSetHandle(object, 0, ZQM_CUSTOMSHADER, &table);
}

}  // namespace

void mthWriteColourLists(const MFnMesh& mesh, ZQR_HANDLE* owner, int element, MthMeshSets* sets) {
  MStringArray colourNames;
  mesh.getColorSetNames(colourNames);
  mesh.getCurrentColorSetName(sets->currentColour);
  sets->colourSets = 0;
  if (colourNames.length() == 0) return;
  if (!Contains(colourNames, sets->currentColour)) sets->currentColour = colourNames[0];
  ColourList(mesh, sets->currentColour, owner, element, ZQM_DIFFUSE);
  sets->colourSets = 1;
  for (unsigned s = 0; s < colourNames.length(); ++s) {
    if (colourNames[s] == sets->currentColour) continue;
    ColourList(mesh, colourNames[s], owner, element, ZQM_SPECULAR);
    sets->colourSets = 2;
    break;
  }
}

std::vector<char> mthTexturedUvSets(const MFnMesh& mesh, const MStringArray& names) {
  std::vector<char> textured(names.length(), 0);
  for (unsigned s = 0; s < names.length(); ++s) {
    MObjectArray textures;
    mesh.getAssociatedUVSetTextures(names[s], textures);
    for (unsigned t = 0; t < textures.length(); ++t)
      if (textures[t].hasFn(MFn::kFileTexture)) textured[s] = 1;
  }
  return textured;
}

bool mthWriteUvList(const MFnMesh& mesh, ZQR_HANDLE* owner, int element, MthMeshSets* sets) {
  mesh.getUVSetNames(sets->uvNames);
  unsigned setCount = sets->uvNames.length();
  if (setCount == 0) return false;
  mesh.getCurrentUVSetName(sets->currentUv);
  std::vector<MFloatArray> us(setCount), vs(setCount);
  sets->textured = mthTexturedUvSets(mesh, sets->uvNames);
  sets->uvCounts.clear();
  sets->texturedCount = 0;
  for (unsigned s = 0; s < setCount; ++s) {
    mesh.getUVs(us[s], vs[s], &sets->uvNames[s]);
    sets->uvCounts.push_back(static_cast<int>(us[s].length()));
    sets->texturedCount += sets->textured[s];
    if (sets->uvNames[s] == sets->currentUv) sets->current = static_cast<int>(s);
  }
  std::vector<unsigned> listed;
  if (sets->texturedCount > 0) {
    for (unsigned s = 0; s < setCount; ++s) listed.push_back(s);
  } else {
    sets->textured[0] = 1;
    listed.push_back(static_cast<unsigned>(sets->current));
  }
  int running = 0;
  sets->offsets.assign(setCount, 0);
  for (unsigned s = 0; s < setCount; ++s) {
    sets->offsets[s] = running;
    running += sets->uvCounts[s];
  }
  int total = 0;
  for (unsigned s : listed) total += sets->uvCounts[s];
  ZQR_HANDLE uvs = NewList(total, ZQM_UV);
  int next = 0;
  for (unsigned s : listed)
    for (unsigned j = 0; j < us[s].length(); ++j, ++next) {
      const float value[2] = {us[s][j], vs[s][j]};
      zqSetValueSint32(&uvs, next, ZQM_ID, next);
      zqSetFloatX(&uvs, next, ZQM_VALUE, value);
    }
  if (total > 0) zqSetHandle(owner, element, ZQM_UV, &uvs);
  return true;
}

// Every mesh Model of the export, read against the lists of its own Object.
void mthApplySceneFileMeshes(::MthExportZQR& exporter) {
  std::vector<ZQR_HANDLE> objects;
  ZQR_HANDLE object{};
  for (int got = zqGetHandle(exporter.scene(), 0, ZQM_OBJECT, &object); got == 0 && zqIsValidHandle(&object);) {
    objects.push_back(object);
    ZQR_HANDLE next{};
    got = zqGetHandle(&object, 0, ZQM_NEXT, &next);
    object = next;
  }
  std::vector<RowShaders> rows(objects.size());
  for (size_t n = 0; n < exporter.nodes.size(); ++n) {
    const MthNodeEntry& entry = exporter.nodes[n];
    if (entry.skipTree || !zqIsValidHandle(&entry.nodeHandle)) continue;
    // The static walk leaves the mesh flag unset: ask the shape.
    MObject shape;
    DtShapeGetShapeNode(static_cast<int>(n), shape);
    if (!shape.hasFn(MFn::kMesh)) continue;
    if (entry.objectIndex < 0 || static_cast<size_t>(entry.objectIndex) >= objects.size()) continue;
    size_t o = static_cast<size_t>(entry.objectIndex);
    ApplyMesh(exporter, static_cast<int>(n), &objects[o], &rows[o]);
  }
  for (size_t o = 0; o < objects.size(); ++o) ApplyMaterials(&objects[o], rows[o]);
}

}  // namespace mthzqr
