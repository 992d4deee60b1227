// Camera and light tables: what the walk records, the camera queries and
// the orientation angles.
#include "layer.h"
#include "shell_test_support.h"

namespace {

using mdt_test::ShellTest;

class CamerasLightsTest : public ShellTest {
 protected:
  void Build() {
    Load("cameras.json");
    DtSceneBuild();
  }
};

TEST(VectorAngle, Quadrants) {
  struct Case {
    float x, y, angle;
  };
  const Case cases[] = {{-1, 0, 180}, {0, -1, -90}, {0, 0, 0},     {0, 2, 90},
                        {3, 0, 0},    {1, 1, 45},   {-1, 1, 135}, {-1, -1, -135}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(DtVectorAngle(c.x, c.y), c.angle) << c.x << ", " << c.y;
}

TEST(CameraAngles, FromViewAndUp) {
  struct Case {
    MVector up, view;
    float a, b, c;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 0, -1}, 90, 0, 0},
      {{0, 1, 0}, {-1, 0, 0}, 90, 90, 0},
      {{0, 1, 0}, {1, 0, 0}, 90, 270, 0},
      {{0, 0, 1}, {0, -1, 0}, 0, 0, 90},
      {{0, 0, 0}, {0, 0, 1}, 90, 180, 0},
      {{0, -2, 0}, {0, 1, 0}, 180, 0, 180},
  };
  for (const Case& c : cases) {
    float a, b, angle;
    mdt::CameraAngles(c.up, c.view, &a, &b, &angle);
    EXPECT_FLOAT_EQ(a, c.a);
    EXPECT_FLOAT_EQ(b, c.b);
    EXPECT_NEAR(angle, c.c, 1e-4);
  }
}

TEST_F(CamerasLightsTest, WalkRecordsCamerasWithTheirKind) {
  Build();
  ASSERT_EQ(DtCameraGetCount(), 2);
  const auto& cameras = *mdt::CameraTable();
  ASSERT_EQ(cameras.size(), 2u);
  EXPECT_EQ(cameras[0].kind, 1);
  EXPECT_EQ(cameras[0].camera, Node("camShape"));
  EXPECT_EQ(cameras[0].transform, Node("cam"));
  EXPECT_EQ(cameras[1].kind, 2);
}

TEST_F(CamerasLightsTest, CameraQueries) {
  Build();
  float x, y, z;
  ASSERT_EQ(DtCameraGetPosition(0, &x, &y, &z), 1);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FLOAT_EQ(z, 0);
  float a, b, c;
  ASSERT_EQ(DtCameraGetOrientation(0, &a, &b, &c), 1);
  EXPECT_FLOAT_EQ(a, 90);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_FLOAT_EQ(c, 0);
  float* matrix = nullptr;
  ASSERT_EQ(DtCameraGetMatrix(0, &matrix), 1);
  EXPECT_FLOAT_EQ(matrix[12], 4);
  EXPECT_NEAR(matrix[2], -1, 1e-6);
  float value;
  ASSERT_EQ(DtCameraGetAspect(0, &value), 1);
  EXPECT_FLOAT_EQ(value, 2);
  ASSERT_EQ(DtCameraGetNearClip(0, &value), 1);
  EXPECT_FLOAT_EQ(value, 0.5f);
  ASSERT_EQ(DtCameraGetFarClip(0, &value), 1);
  EXPECT_FLOAT_EQ(value, 2000);
  ASSERT_EQ(DtCameraGetFocalDistance(0, &value), 1);
  EXPECT_FLOAT_EQ(value, 50);
}

TEST_F(CamerasLightsTest, InvalidCameraIndex) {
  Build();
  int count = DtCameraGetCount();
  float value = 7;
  EXPECT_EQ(DtCameraGetAspect(count, &value), 0);
  EXPECT_EQ(value, 1.0f);
  value = 7;
  EXPECT_EQ(DtCameraGetNearClip(-1, &value), 0);
  EXPECT_EQ(value, 1.0f);
  value = 7;
  EXPECT_EQ(DtCameraGetFocalDistance(count, &value), 0);
  EXPECT_EQ(value, 1.0f);
  float x = 7, y = 7, z = 7;
  EXPECT_EQ(DtCameraGetPosition(count, &x, &y, &z), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(DtCameraGetOrientation(count, &x, &y, &z), 0);
  float* matrix = &x;
  EXPECT_EQ(DtCameraGetMatrix(count, &matrix), 0);
  EXPECT_EQ(matrix, nullptr);
}

TEST_F(CamerasLightsTest, CameraTableSwitch) {
  Load("cameras.json");
  DtCameraTableReset();
  DtExtSetCameraTable(0);
  EXPECT_EQ(DtCameraAdd(Node("cam"), Node("camShape")), 0);
  EXPECT_TRUE(mdt::CameraTable()->empty());
  DtExtSetCameraTable(1);
  EXPECT_EQ(DtCameraAdd(Node("cam"), Node("camShape")), 1);
  EXPECT_EQ(mdt::CameraTable()->size(), 1u);
}

TEST_F(CamerasLightsTest, NodeThatIsNoCamera) {
  Load("cameras.json");
  DtCameraTableReset();
  DtExtSetCameraTable(1);
  ASSERT_EQ(DtCameraAdd(Node("bulb"), Node("bulbShape")), 1);
  float value = 7;
  testing::internal::CaptureStderr();
  EXPECT_EQ(DtCameraGetNearClip(0, &value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(DtCameraGetAspect(0, &value), 1);
  std::string printed = testing::internal::GetCapturedStderr();
  std::string line = "Error in getting the camera function set\n";
  EXPECT_EQ(printed, line + line);
}

TEST_F(CamerasLightsTest, LightKindsFactorsAndIntensities) {
  Build();
  EXPECT_EQ(DtLightGetCount(), 5);
  const auto& lights = *mdt::LightTable();
  struct Expected {
    const char* light;
    int kind;
    float factor, intensity;
  };
  // The area light has a shape entry but no light record.
  const Expected expected[] = {{"sunShape", 2, 1.0f, 0.75f},
                               {"bulbShape", 1, 1.4f, 2},
                               {"spotShape", 3, 1.5f, 3},
                               {"fillShape", 4, 1.0f, 1}};
  ASSERT_EQ(lights.size(), std::size(expected));
  for (size_t i = 0; i < lights.size(); ++i) {
    SCOPED_TRACE(expected[i].light);
    EXPECT_EQ(lights[i].light, Node(expected[i].light));
    EXPECT_EQ(lights[i].kind, expected[i].kind);
    EXPECT_EQ(lights[i].kindFactor, expected[i].factor);
    EXPECT_EQ(lights[i].intensity, expected[i].intensity);
  }
  EXPECT_EQ(DtLightAdd(Node("panel"), Node("panelShape")), 1);
  EXPECT_EQ(mdt::LightTable()->size(), 4u);
}

}  // namespace
