// Transforms, rotations and units; cameras, lights and shaders read from
// the geometry fixture.
#include "maya_test_support.h"

#include <maya/render.h>
#include <maya/transform.h>

#include <cmath>
#include <numbers>

namespace {

using MayaTransform = kxmaya_test::HostTest;
constexpr double kDeg = std::numbers::pi / 180;

TEST_F(MayaTransform, WorldValuesFollowTheDag) {
  Load("geometry.json");
  MFnTransform child(Path("|p|k"));
  // The fixture's parent sits at (1, 0, 0) turned 90 degrees about Z, which takes the child's
  // local (1, 0, 0) to (0, 1, 0): together (1, 1, 0).
  EXPECT_TRUE(child.translation(MSpace::kWorld).isEquivalent(MVector(1, 1, 0)));
  EXPECT_TRUE(child.translation(MSpace::kTransform).isEquivalent(MVector(1, 0, 0)));
  // The joint orient turns after the joint's own rotation: 90 + 90 about Z.
  MEulerRotation world;
  ASSERT_TRUE(child.getRotation(world, MSpace::kWorld));
  // 180 and -180 degrees are the same turn, so the sign is left open.
  EXPECT_NEAR(std::fabs(world.z), 180 * kDeg, 1e-9);
  MEulerRotation orient;
  ASSERT_TRUE(MFnIkJoint(Path("|p|k")).getOrientation(orient));
  EXPECT_NEAR(orient.z, 90 * kDeg, 1e-12);
  // Setters write the attributes the matrices are made of.
  MFnTransform parent(Path("|p"));
  ASSERT_TRUE(parent.setTranslation(MVector(0, 2, 0), MSpace::kTransform));
  EXPECT_TRUE(child.translation(MSpace::kWorld).isEquivalent(MVector(0, 3, 0)));
  // A world position has to be taken back through the parent: (5, 5, 5) less (0, 2, 0) is (5, 3,
  // 5), and undoing the 90 degrees about Z leaves (3, -5, 5) as the local value.
  ASSERT_TRUE(child.setTranslation(MVector(5, 5, 5), MSpace::kWorld));
  EXPECT_TRUE(child.translation(MSpace::kWorld).isEquivalent(MVector(5, 5, 5)));
  // A rotate pivot moves the turn's centre and so the world place.
  ASSERT_TRUE(parent.setRotatePivot(MPoint(1, 0, 0), MSpace::kTransform));
  // The pivot stays put while the origin turns round it: translation (0, 2, 0) plus pivot (1, 0,
  // 0) less the turned pivot (0, 1, 0) gives (1, 1, 0).
  EXPECT_TRUE(parent.translation(MSpace::kWorld).isEquivalent(MVector(1, 1, 0)));
  EXPECT_EQ(parent.rotatePivot(MSpace::kTransform), MPoint(1, 0, 0));
}

// A set held while the scene changes reads what the plugs read now: a
// value set since, a driver gone, another rotation order.
TEST_F(MayaTransform, HeldSetReadsTheSceneAsItIsNow) {
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"nodes": [
      {"name": "t", "type": "transform", "attributes": {"translate": [1, 2, 3], "rotate": [0.5, 0, 0]}},
      {"name": "c", "type": "animCurveTL", "keys": [[1, 10], [10, 10]]}],
      "connections": [["c.output", "t.translateX"]]})",
                                      "", &error))
      << error;
  MFnTransform fn(Node("t"));
  // The curve holds 10 at both keys, and the connection wins over the 1 stored in translateX.
  EXPECT_TRUE(fn.translation(MSpace::kTransform).isEquivalent(MVector(10, 2, 3)));
  MEulerRotation rotation;
  ASSERT_TRUE(fn.getRotation(rotation, MSpace::kTransform));
  EXPECT_EQ(rotation.order, MEulerRotation::kXYZ);
  ASSERT_TRUE(MGlobal::executeCommand("setAttr t.translateY 5; setAttr t.rotateOrder 3; delete c"));
  // With the curve deleted, translateX falls back to its stored 1. The function set was made
  // before these edits, so a value cached at construction would fail here.
  EXPECT_TRUE(fn.translation(MSpace::kTransform).isEquivalent(MVector(1, 5, 3)));
  ASSERT_TRUE(fn.getRotation(rotation, MSpace::kTransform));
  // rotateOrder 3 is kXZY in Maya's numbering; changing the order reinterprets the angles and
  // leaves the stored 0.5 as it was.
  EXPECT_EQ(rotation.order, MEulerRotation::kXZY);
  EXPECT_NEAR(rotation.x, 0.5 * kDeg, 1e-12);  // the fixture gives degrees
}

TEST_F(MayaTransform, InternalToUIFollowsTheLinearUnit) {
  Load("geometry.json");  // metres
  // The internal unit is the centimetre, so 100 of them are 1 metre.
  EXPECT_DOUBLE_EQ(MDistance::internalToUI(100), 1.0);
  EXPECT_DOUBLE_EQ(MDistance::uiToInternal(2), 200.0);
  ASSERT_TRUE(kxmaya::LoadFixtureText(R"({"session": {"units": {"linear": "in"}}})", "", nullptr));
  EXPECT_DOUBLE_EQ(MDistance::internalToUI(2.54), 1.0);
  // A reset scene is back at centimetres, where both units agree and the factor is 1.
  kxmaya::ResetScene();
  EXPECT_DOUBLE_EQ(MDistance::internalToUI(100), 100.0);
}

TEST(MayaRotation, EveryOrderTakesItsMatrixApartAgain) {
  // The third row puts Y at 90 degrees, where orders with Y in the middle lose a degree of
  // freedom; the second and fourth have angles past a quarter turn, and 200 also lies beyond 180.
  const double angles[][3] = {{10, 20, 30}, {-170, 45, 5}, {0, 90, 30}, {200, -60, 33}};
  // Relies on the orders being consecutive enum values from kXYZ to kZYX.
  for (int order = MEulerRotation::kXYZ; order <= MEulerRotation::kZYX; ++order)
    for (const auto& a : angles) {
      MEulerRotation r(a[0] * kDeg, a[1] * kDeg, a[2] * kDeg, static_cast<MEulerRotation::RotationOrder>(order));
      MMatrix m = r.asMatrix();
      MEulerRotation back = MEulerRotation::decompose(m, r.order);
      EXPECT_EQ(back.order, r.order);
      // Different angles can describe one rotation, 200 degrees and -160 for example, so the
      // matrices are compared and not the angles.
      EXPECT_TRUE(back.asMatrix().isEquivalent(m, 1e-9)) << order << " " << a[0] << " " << a[1] << " " << a[2];
      EXPECT_TRUE(MQuaternion::fromMatrix(m).asMatrix().isEquivalent(m, 1e-9)) << order;
      EXPECT_TRUE(r.asQuaternion().isEquivalent(MQuaternion::fromMatrix(m), 1e-9));
    }
  // The first axis of the order turns first: x then z differs from z then x.
  MVector v(0, 1, 0);
  MEulerRotation xz(90 * kDeg, 0, 90 * kDeg, MEulerRotation::kXZY), zx(90 * kDeg, 0, 90 * kDeg, MEulerRotation::kZXY);
  // X first lifts (0, 1, 0) to (0, 0, 1), which the Z turn leaves alone; Z first takes it to (-1,
  // 0, 0), which the X turn leaves alone.
  EXPECT_TRUE(v.rotateBy(xz).isEquivalent(MVector(0, 0, 1)));
  EXPECT_TRUE(v.rotateBy(zx).isEquivalent(MVector(-1, 0, 0)));
  // A product is one turn after the other, in the first one's order.
  MEulerRotation a(0, 0, 30 * kDeg), b(0, 0, 60 * kDeg);
  EXPECT_TRUE((a * b).asVector().isEquivalent(MVector(0, 0, 90 * kDeg)));
  EXPECT_TRUE(MVector(1, 0, 0).rotateBy(MVector::kZaxis, 90 * kDeg).isEquivalent(MVector(0, 1, 0)));
  MQuaternion quarter(90 * kDeg, MVector(0, 0, 1));
  EXPECT_TRUE(MVector(1, 0, 0).rotateBy(quarter * quarter).isEquivalent(MVector(-1, 0, 0)));
}

TEST(MayaRotation, TransformationMatrixTakesScaleRotationAndTranslationApart) {
  MEulerRotation r(10 * kDeg, 20 * kDeg, 30 * kDeg);
  MMatrix scale;
  scale(0, 0) = 2, scale(1, 1) = 3, scale(2, 2) = 4;
  // With row vectors the left factor acts first, so the scale applies along the object's own axes
  // before the turn, and the translation sits in row 3.
  MMatrix m = scale * r.asMatrix();
  m(3, 0) = 7, m(3, 1) = 8, m(3, 2) = 9;
  MTransformationMatrix t(m);
  EXPECT_TRUE(t.getTranslation(MSpace::kWorld).isEquivalent(MVector(7, 8, 9), 1e-12));
  double s[3];
  t.getScale(s, MSpace::kTransform);
  EXPECT_NEAR(s[0], 2, 1e-12);
  EXPECT_NEAR(s[2], 4, 1e-12);
  EXPECT_TRUE(t.eulerRotation().isEquivalent(r, 1e-12));
  EXPECT_TRUE(t.asMatrix().isEquivalent(m, 1e-12));
  EXPECT_TRUE(m.inverse().inverse().isEquivalent(m, 1e-9));
  EXPECT_TRUE((m * m.inverse()).isEquivalent(MMatrix::identity, 1e-12));
}

TEST_F(MayaTransform, CameraLightAndShaders) {
  Load("geometry.json");
  MFnCamera camera(Path("|cam|camShape"));
  EXPECT_DOUBLE_EQ(camera.focalLength(), 35);
  EXPECT_DOUBLE_EQ(camera.verticalFilmAperture(), 0.945);
  EXPECT_DOUBLE_EQ(camera.aspectRatio(), 2);
  EXPECT_FALSE(camera.isOrtho());
  EXPECT_DOUBLE_EQ(camera.nearClippingPlane(), 0.1);
  // A camera looks down its own -Z; the world direction (-1, 0, 0) fits a turn of 90 degrees about
  // Y.
  EXPECT_TRUE(camera.eyePoint(MSpace::kWorld).isEquivalent(MPoint(4, 0, 0)));
  EXPECT_TRUE(camera.viewDirection(MSpace::kWorld).isEquivalent(MVector(-1, 0, 0)));
  EXPECT_TRUE(camera.viewDirection(MSpace::kObject).isEquivalent(MVector(0, 0, -1)));
  EXPECT_TRUE(camera.upDirection(MSpace::kWorld).isEquivalent(MVector(0, 1, 0)));
  MStatus status;
  MFnCamera notCamera(Node("key"), &status);
  EXPECT_FALSE(status);

  MObject light = Node("keyShape");
  EXPECT_TRUE(light.hasFn(MFn::kLight));
  // Written as a number so that a shift in the enum's values fails here, which a comparison with
  // the name would miss.
  EXPECT_EQ(light.apiType(), 309);
  MFnSpotLight spot(light);
  EXPECT_EQ(spot.color(), MColor(1, 0.5f, 0.25f));
  EXPECT_FLOAT_EQ(spot.intensity(), 2);
  double intensity = 0;
  ASSERT_TRUE(MPlug(light, MFnDependencyNode(light).attribute("intensity")).getValue(intensity));
  EXPECT_EQ(intensity, 2);
  EXPECT_NEAR(spot.coneAngle(), 30 * kDeg, 1e-12);

  MFnLambertShader paint(Node("paint"));
  EXPECT_EQ(paint.color(), MColor(1, 0, 0));
  EXPECT_FLOAT_EQ(paint.diffuseCoeff(), 0.8f);
  // paint is a plain Lambert, without the reflecting base that Blinn and Phong share; shine is a
  // Blinn, so it passes as MFnReflectShader and fails as MFnPhongShader.
  MFnReflectShader notReflect(Node("paint"), &status);
  EXPECT_FALSE(status);
  MFnBlinnShader shine(Node("shine"));
  EXPECT_FLOAT_EQ(shine.eccentricity(), 0.25f);
  EXPECT_EQ(shine.specularColor(), MColor(0.5f, 0.5f, 0.5f));
  MFnReflectShader reflect(Node("shine"), &status);
  EXPECT_TRUE(status);
  MFnPhongShader notPhong(Node("shine"), &status);
  EXPECT_FALSE(status);
}

}  // namespace
