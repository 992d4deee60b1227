// Texts, matrices, files and the kind table.
#include "maya_test_support.h"

#include <vector>

namespace {

std::vector<std::string> Parts(const MStringArray& parts) {
  std::vector<std::string> out;
  for (const MString& p : parts.items()) out.push_back(p.str());
  return out;
}

TEST(MString, SplitDropsEmptyParts) {
  struct Case {
    const char* text;
    char separator;
    std::vector<std::string> parts;
  } cases[] = {
      {"a=1;b=2", ';', {"a=1", "b=2"}},
      {";a;;b;", ';', {"a", "b"}},
      {"", ';', {}},
      {"C:/work/my.scene.zko", '.', {"C:/work/my", "scene", "zko"}},
      {"name=", '=', {"name"}},
  };
  // split() succeeds even when it finds no part. ";a;;b;" gives a and b: empty pieces at the ends
  // and between separators alike vanish.
  for (const Case& c : cases) {
    MStringArray parts;
    EXPECT_TRUE(MString(c.text).split(c.separator, parts));
    EXPECT_EQ(Parts(parts), c.parts) << c.text;
  }
}

TEST(MString, NumbersOfTheWholeTextElseZero) {
  struct Case {
    const char* text;
    int asInt;
    double asDouble;
    bool isInt;
  } cases[] = {
      {"12", 12, 12, true},   {" 7 ", 7, 7, true},       {"1.9", 1, 1.9, false}, {"-3", -3, -3, true},
      {"abc", 0, 0, false},   {"12abc", 0, 0, false},    {"", 0, 0, false},      {"1e3", 1000, 1000, false},
      {"0x1F", 0, 0, false},  {"99999999999", 0, 99999999999, false},
  };
  // Spaces round a number are accepted but trailing letters are not, so "12abc" is 0, not 12.
  // isInt() is stricter than asInt(): "1e3" reads as 1000 yet is no integer text. "99999999999"
  // does not fit an int and gives 0 there, while the double keeps it.
  for (const Case& c : cases) {
    MString text(c.text);
    EXPECT_EQ(text.asInt(), c.asInt) << c.text;
    EXPECT_EQ(text.asDouble(), c.asDouble) << c.text;
    EXPECT_EQ(text.asFloat(), static_cast<float>(c.asDouble)) << c.text;
    EXPECT_EQ(text.isInt(), c.isInt) << c.text;
  }
  // Beyond float's largest value, about 3.4e38, the result is 0, not infinity.
  EXPECT_EQ(MString("1e39").asFloat(), 0.0f);
}

TEST(MString, PiecesAndJoins) {
  MString path("C:/work/my.scene.zko");
  EXPECT_EQ(path.rindex('/'), 7);
  EXPECT_EQ(path.index('x'), -1);
  // Both ends of substring() count: 0 to 6 is seven characters. An end past the text is cut to it,
  // and an end before the start gives nothing.
  EXPECT_EQ(path.substring(0, 6), "C:/work");
  EXPECT_EQ(path.substring(8, 100), "my.scene.zko");
  EXPECT_EQ(path.substring(5, 2), "");
  MString joined = MString("a") + "b" + MString("c");
  // An int is appended as its digits, not as the character with that code.
  joined += 12;
  EXPECT_EQ(joined, "abc12");
  EXPECT_EQ(MString("AbC").toLowerCase(), "abc");
  EXPECT_EQ(MString("abc", 2), "ab");
}

TEST(MMatrix, ProductOfRowVectorTransforms) {
  MMatrix scale, move;
  scale(0, 0) = 2;
  move(3, 0) = 5;
  MMatrix both = scale * move;  // scale first, then move
  EXPECT_EQ(both(0, 0), 2);
  EXPECT_EQ(both(3, 0), 5);
  EXPECT_EQ(move * scale == both, false);
  // Moving first lets the scale double the move as well: 5 * 2 = 10.
  EXPECT_EQ((move * scale)(3, 0), 10);
  EXPECT_TRUE(MMatrix::identity * both == both);
}

TEST(MFileObject, NamesOfThePath) {
  MFileObject file;
  file.setRawFullName("/tmp/out/my.scene.zko");
  EXPECT_EQ(file.resolvedFullName(), "/tmp/out/my.scene.zko");
  EXPECT_EQ(file.resolvedName(), "my.scene.zko");
  EXPECT_EQ(file.path(), "/tmp/out/");
  file.setRawFullName("plain.zko");
  EXPECT_EQ(file.name(), "plain.zko");
  EXPECT_EQ(file.path(), "");
  // A bare name has no path(), but its full name is made absolute. The rest depends on the folder
  // the test runs in, so just the leading slash is checked.
  EXPECT_EQ(file.resolvedFullName().asChar()[0], '/');
}

TEST(MFnKinds, TypeNamesFunctionSetsAndVersionNumbers) {
  struct Case {
    const char* typeName;
    MFn::Type kind;
    MFn::Type alsoHas;
  } cases[] = {
      {"transform", MFn::kTransform, MFn::kDagNode},     {"joint", MFn::kJoint, MFn::kTransform},
      {"mesh", MFn::kMesh, MFn::kShape},                 {"bezierCurve", MFn::kBezierCurve, MFn::kNurbsCurve},
      {"spotLight", MFn::kSpotLight, MFn::kLight},       {"file", MFn::kFileTexture, MFn::kTexture2d},
      {"blinn", MFn::kBlinn, MFn::kLambert},             {"animCurveTU", MFn::kAnimCurveTimeToUnitless, MFn::kAnimCurve},
      {"skinCluster", MFn::kSkinClusterFilter, MFn::kGeometryFilt},
      {"shadingEngine", MFn::kShadingEngine, MFn::kSet}, {"aimConstraint", MFn::kAimConstraint, MFn::kTransform},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kxmaya::KindOfTypeName(c.typeName), c.kind) << c.typeName;
    EXPECT_TRUE(kxmaya::KindHasFn(c.kind, c.alsoHas)) << c.typeName;
    EXPECT_TRUE(kxmaya::KindHasFn(c.kind, MFn::kDependencyNode)) << c.typeName;
    // The relation runs one way: a mesh is a shape, but a shape kind does not have the mesh
    // function set.
    EXPECT_FALSE(kxmaya::KindHasFn(c.alsoHas, c.kind)) << c.typeName;
  }
  EXPECT_EQ(kxmaya::KindOfTypeName("sphere"), MFn::kInvalid);
  EXPECT_FALSE(kxmaya::KindHasFn(MFn::kMesh, MFn::kInvalid));
  // The numbers the plug-ins compare, 2010 and the versions that differ.
  EXPECT_EQ(MFn::kLayeredTexture, 785);
  EXPECT_EQ(kxmaya::VersionNumber(MFn::kLayeredTexture, 2012), 790);
  EXPECT_EQ(kxmaya::VersionNumber(MFn::kLayeredTexture, 2010), 785);
  EXPECT_EQ(kxmaya::VersionNumber(MFn::kMesh, 2012), 295);
  // 0 means the version has no number for the kind; bezierCurve is 1028 in 2011 and 1034 in 2012.
  EXPECT_EQ(kxmaya::VersionNumber(MFn::kBezierCurve, 2010), 0);
  EXPECT_EQ(kxmaya::KindOfVersionNumber(1028, 2011), MFn::kBezierCurve);
  EXPECT_EQ(kxmaya::KindOfVersionNumber(1034, 2012), MFn::kBezierCurve);
  EXPECT_EQ(kxmaya::KindOfVersionNumber(672, 2012), MFn::kSkinClusterFilter);
  EXPECT_EQ(kxmaya::KindOfVersionNumber(671, 2010), MFn::kSkinClusterFilter);
  // In 2012 the layered texture has moved to 790, so its old 785 must not be taken for it.
  EXPECT_EQ(kxmaya::KindOfVersionNumber(785, 2012), MFn::kInvalid);
  EXPECT_EQ(kxmaya::KindOfVersionNumber(266, 2011), MFn::kNurbsCurve);
}

}  // namespace
