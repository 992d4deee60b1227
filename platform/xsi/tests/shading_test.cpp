// Shading from fixtures: a material network with image shaders,
// connection points and texture layers; colour mixers; the textures of an
// older material; image clips with time control.
#include "xsi_test_support.h"

#include <xsi/scene.h>

namespace {

using namespace XSI;

CRefArray Enum(const CString& path) {
  CValueArray args;
  args.Add(CValue(path));
  args.Add(CValue(1));
  CValue result;
  EXPECT_EQ(Application().ExecuteCommand(L"EnumElements", args, result), CStatus::OK) << path.GetUtf8String();
  return result;
}

CRef ShaderOnCnxPoint(const CValue& point) {
  CValueArray args;
  args.Add(point);
  CValue result;
  Application().ExecuteCommand(L"SIGetShaderOnCnxPoint", args, result);
  return result;
}

std::vector<std::wstring> Names(const CRefArray& refs) {
  std::vector<std::wstring> names;
  for (long i = 0; i < refs.GetCount(); ++i) names.push_back(SIObject(refs[i]).GetName().Wide());
  return names;
}

using Names_ = std::vector<std::wstring>;

class XsiShading : public kxxsi_test::HostTest {};

TEST_F(XsiShading, AMaterialNetworkResolvesItsShadersClipsAndConnectionPoints) {
  Load("material.json");
  Material material = X3DObject(Ref(L"box")).GetMaterial();
  ASSERT_TRUE(material.IsValid());
  EXPECT_EQ(Names(material.GetShaders()), (Names_{L"Phong", L"Env", L"Disp", L"Bump"}));
  EXPECT_EQ(CString(material.GetParameterValue(L"CAV")), CString(L"Vertex_Color"));
  Shader phong(material.GetParameter(L"surface").GetSource());
  ASSERT_TRUE(phong.IsValid());
  EXPECT_EQ(phong.GetProgID(), CString(L"Softimage.material-phong.1"));
  EXPECT_EQ(phong.GetFullName(), CString(L"box.Wood.Phong"));
  EXPECT_EQ(SIObject(phong.GetParent()).GetType(), CString(siMaterialType));
  EXPECT_EQ(Names(phong.GetShaders()), (Names_{L"WoodImage", L"AmbImage"}));

  // Colours read unless a shader drives them.
  struct Case {
    const wchar_t* name;
    CStatus::Code status;
  };
  for (const Case& c : {Case{L"diffuse", CStatus::InvalidArgument}, Case{L"ambient", CStatus::InvalidArgument},
                        Case{L"specular", CStatus::OK}, Case{L"shiny", CStatus::InvalidArgument},
                        Case{L"missing", CStatus::Fail}}) {
    float r = -1, g = -1, b = -1, a = -1;
    EXPECT_EQ(phong.GetColorParameterValue(c.name, r, g, b, a).GetCode(), c.status) << CString(c.name).GetUtf8String();
  }
  float r, g, b, a;
  ASSERT_EQ(phong.GetColorParameterValue(L"specular", r, g, b, a), CStatus::OK);
  EXPECT_EQ(r, 0.5f);
  EXPECT_EQ(g, 0.25f);
  EXPECT_EQ(b, 0.125f);
  EXPECT_EQ(a, 1.0f);

  // The ambient colour reaches its image through a connection point.
  Parameter ambient = phong.GetParameters().GetItem(L"ambient");
  EXPECT_EQ(ambient.GetSource().GetClassID(), 127);
  EXPECT_EQ(SIObject(ShaderOnCnxPoint(CValue(ambient.GetRef()))).GetName(), CString(L"AmbImage"));
  EXPECT_EQ(SIObject(ShaderOnCnxPoint(CValue(ambient.GetSource()))).GetName(), CString(L"AmbImage"));
  EXPECT_EQ(SIObject(ShaderOnCnxPoint(CValue(L"box.Wood.Phong.ambient"))).GetName(), CString(L"AmbImage"));
  EXPECT_FALSE(ShaderOnCnxPoint(CValue(L"box.Wood.Phong.specular")).IsValid());

  // An image shader reads its clip through "tex".
  Shader image(Parameter(phong.GetParameters().GetItem(L"diffuse")).GetSource());
  EXPECT_EQ(image.GetClassID(), siTextureID);
  EXPECT_EQ(image.GetFullName(), CString(L"box.Wood.Phong.WoodImage"));
  EXPECT_EQ(CString(image.GetParameterValue(L"tspace_id")), CString(L"Texture_Projection"));
  Parameter tex = image.GetParameters().GetItem(L"tex");
  ImageClip clip(tex.GetSource());
  ASSERT_TRUE(clip.IsValid());
  EXPECT_EQ(CRef(tex.GetValue()), clip.GetRef());
  EXPECT_EQ(image.GetImageClips().GetCount(), 1);
  EXPECT_EQ(clip.GetFileName(), CString::FromUtf8(kxxsi_test::FixturePath("wood.tga")));
  EXPECT_TRUE(clip.GetParameter(L"Xmin").IsLocked());
  EXPECT_FALSE(clip.GetParameter(L"Xmax").IsLocked());
  EXPECT_EQ(static_cast<double>(clip.GetParameterValue(L"Xmax")), 0.75);
  EXPECT_EQ(static_cast<double>(clip.GetParameterValue(L"Gain")), 100.0);
  EXPECT_EQ(static_cast<double>(image.GetParameter(L"repeats").GetParameterValue(L"y")), 3.0);
}

TEST_F(XsiShading, AProjectionDefinitionAnswersItsOffsetsByNameAndThroughProjtrs) {
  Load("material.json");
  CRefArray elements = Enum(L"box.polymsh.Texture_Coordinates_AUTO.Texture_Projection");
  ASSERT_GE(elements.GetCount(), 1);
  Primitive definition(elements[0]);
  CParameterRefArray params = definition.GetParameters();
  EXPECT_EQ(static_cast<double>(params.GetValue(L"projtrsu")), 0.25);
  EXPECT_EQ(static_cast<double>(params.GetValue(L"projtrsv", 6)), 0.5);
  EXPECT_EQ(static_cast<double>(params.GetValue(L"projsclv")), 0.5);
  CRefArray animated = Parameter(params.GetItem(L"projtrs")).GetAnimatedParameters(siFCurveSource);
  ASSERT_EQ(animated.GetCount(), 1);
  EXPECT_EQ(Parameter(animated[0]).GetScriptName(), CString(L"projtrsv"));
  EXPECT_FALSE(Parameter(params.GetItem(L"projscl")).IsAnimated(siFCurveSource));
}

TEST_F(XsiShading, TextureLayersListTheirPortsAndTargets) {
  Load("material.json");
  Material material = X3DObject(Ref(L"box")).GetMaterial();
  CRefArray layers = material.GetTextureLayers();
  ASSERT_EQ(layers.GetCount(), 1);
  TextureLayer layer(layers[0]);
  EXPECT_EQ(layer.GetFullName(), CString(L"box.Wood.Dirt"));
  EXPECT_EQ(static_cast<int>(layer.GetParameterValue(L"mode")), 9);
  EXPECT_EQ(static_cast<double>(layer.GetParameterValue(L"weight")), 0.5);
  EXPECT_EQ(Shader(layer.GetParameters().GetItem(L"color")).IsValid(), false);
  EXPECT_EQ(SIObject(Parameter(layer.GetParameters().GetItem(L"color")).GetSource()).GetName(), CString(L"DirtImage"));
  CRefArray ports = Enum(layer.GetFullName() + L".ports");
  ASSERT_EQ(ports.GetCount(), 1);
  TextureLayerPort port(ports[0]);
  ASSERT_TRUE(port.IsValid());
  EXPECT_EQ(Parameter(port.GetTarget()).GetScriptName(), CString(L"diffuse"));
  EXPECT_EQ(SIObject(port.GetTarget()).GetFullName(), CString(L"box.Wood.Phong.diffuse"));
  EXPECT_EQ(static_cast<double>(port.GetParameterValue(L"scale")), 2.0);
  EXPECT_FALSE(static_cast<bool>(port.GetParameterValue(L"mute")));
  EXPECT_EQ(layer.GetTextureLayerPorts().GetCount(), 1);
}

TEST_F(XsiShading, AColourMixerKeepsItsBaseColourAndDrivenPorts) {
  Load("colormixer.json");
  Shader lambert(X3DObject(Ref(L"ball")).GetMaterial().GetShaders()[0]);
  CRefArray mixers = lambert.GetShaders();
  ASSERT_EQ(mixers.GetCount(), 1);
  Shader mix(mixers[0]);
  EXPECT_EQ(mix.GetProgID(), CString(L"Softimage.sib_color_2mix.1"));
  float r, g, b, a;
  ASSERT_EQ(mix.GetColorParameterValue(L"base_color", r, g, b, a), CStatus::OK);
  EXPECT_EQ(g, 0.4f);
  EXPECT_EQ(mix.GetColorParameterValue(L"color1", r, g, b, a), CStatus::InvalidArgument);
  EXPECT_TRUE(static_cast<bool>(mix.GetParameterValue(L"inuse1")));
  EXPECT_EQ(static_cast<int>(mix.GetParameterValue(L"mode1")), 4);
  EXPECT_EQ(static_cast<double>(mix.GetParameter(L"weight1").GetParameterValue(L"alpha")), 0.75);
}

TEST_F(XsiShading, AnOlderMaterialListsItsTexturesByPath) {
  Load("soft_material.json");
  Shader soft(X3DObject(Ref(L"old")).GetMaterial().GetShaders()[0]);
  EXPECT_EQ(soft.GetProgID(), CString(L"Softimage.soft_material.1"));
  CString texture = soft.GetParameters().GetItem(L"texture").GetAsText();
  EXPECT_EQ(texture, CString(L"old.Legacy.SoftMat.texture"));
  EXPECT_EQ(Enum(texture).GetCount(), 2);
  struct Row {
    const wchar_t* entry;
    const wchar_t* shader;
    double blend;
  };
  for (const Row& row : {Row{L".texture", L"Tex0", 0.5}, Row{L".texture[1]", L"Tex1", 1.0}}) {
    CRefArray map = Enum(texture + row.entry + L".map");
    ASSERT_GE(map.GetCount(), 1);
    EXPECT_EQ(map[0].GetClassID(), 127);
    Shader shader(ShaderOnCnxPoint(CValue(map[0])));
    EXPECT_EQ(shader.GetName(), CString(row.shader));
    CParameterRefArray entry(Enum(texture + row.entry));
    EXPECT_EQ(static_cast<double>(entry.GetValue(L"blend")), row.blend);
  }
  Shader tex0(ShaderOnCnxPoint(CValue(Enum(texture + L".texture.map")[0])));
  ImageClip clip(Parameter(tex0.GetParameters().GetItem(L"texture")).GetSource());
  EXPECT_EQ(static_cast<double>(clip.GetParameterValue(L"Gain")), 50.0);
  EXPECT_EQ(static_cast<int>(clip.GetParameterValue(L"ImageDefinitionType")), 0);
  EXPECT_EQ(static_cast<int>(soft.GetParameterValue(L"mode")), 2);
}

TEST_F(XsiShading, AnImageSequenceClipHasItsTimeControlAndWarpCurve) {
  Load("sequence.json");
  CRef clipRef = Ref(L"screen.Movie.Constant.Frames.frames_clip");
  ImageClip clip(clipRef);
  ASSERT_TRUE(clip.IsValid());
  EXPECT_EQ(clip.GetFileName(), CString::FromUtf8(kxxsi_test::FixturePath("sequence/frame[1..4;4].png")));
  ProjectItem control;
  for (const CRef& e : [&] {
         CRefArray all = Enum(clip.GetFullName());
         std::vector<CRef> refs;
         for (long i = 0; i < all.GetCount(); ++i) refs.push_back(all[i]);
         return refs;
       }())
    if (SIObject(e).GetType() == CString(siTimeControlType)) control = e;
  ASSERT_TRUE(control.IsValid());
  EXPECT_EQ(static_cast<double>(control.GetParameterValue(L"clipout")), 4.0);
  CParameterRefArray params(Enum(clip.GetFullName() + L".timectrl"));
  FCurve warp(CRef(params.GetValue(L"warpfcv")));
  ASSERT_TRUE(warp.IsValid());
  EXPECT_EQ(warp.GetNumKeys(), 2);
  EXPECT_EQ(FCurveKey(warp.GetKeys()[1]).GetTime().GetTime(), 4.0);
  EXPECT_EQ(static_cast<int>(params.GetValue(L"extrapaft_nbbounces")), 2);
}

}  // namespace
