// The "kx" and "kxQV" attributes of shaders and file textures: the
// material name tag ("__Kq") and the values that go to clusters and
// textures.
#pragma once

#include <kxnametag.h>

#include <maya/graph.h>

#include <cstdint>
#include <string>

struct MthMaterialAttributes {
  KXMaterialNameAttr nameAttr{};
  // The material's name and its tag; kept whole, however long the name.
  std::string taggedName;
  float specularGlossiness = 0;
};

// The material part and the glossiness from the shader, then the name with
// its tag (an old tag in the name is replaced).
void mthGetMaterialNameAttributes(const char* name, const MObject& shader, MthMaterialAttributes* out);
// Texture part `index` + 1 from a file texture and the tag written again;
// a ninth texture or later adds nothing.
void mthGetTextureNameAttributes(MthMaterialAttributes* out, int index, const MObject& file);
// R << 24 | G << 16 | B << 8 | A of the components times 255, each first
// held to 0..1 so that one cannot spill into its neighbour.
uint32_t mthPackBorderColor(const float rgba[4]);
// Phong shaders only: (log2(cosine power) - 2) / 10.
bool mthGetPhongGlossiness(const MObject& shader, float* out);

int32_t mthGetVertexColorAttr(const MObject& shader);
int32_t mthGetVertexColor2Attr(const MObject& shader);
int32_t mthGetSpaceTypeAttr(const MObject& file);
// 0 without the environment-map flag; else the type 0 gives 1, 1 gives 2.
int32_t mthGetEnvironmentMapKind(const MObject& file);
// A user map's texture type: the value + 69, 0 for none.
int32_t mthGetUserMapType(const MObject& file);
