// The translator's writer: the registry it leaves behind for the scene
// export (names, access mode, option text, derived switches) and the scene
// layer's settings, with the scene export missing from this build.
#include "shell_test_support.h"

#include <mld_options.h>
#include <mth_plugin.h>
#include <mth_shell.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

using mdt_test::ShellTest;

// Each test gets its own temporary folder and the curves.json scene, runs the translator's writer
// through Write, then reads the results from process-wide state: the option registry, the walk
// settings and the scene record.
class Writer : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/maya_shell_writer_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    Load("curves.json");
    // The writer tests need a known starting state: only with auto-key on beforehand can
    // RegistryFromTheRequest show that an export leaves it on.
    MGlobal::executeCommand("autoKeyframe -state true");
    kxmaya::SetOutputSink(nullptr);
  }
  void TearDown() override {
    std::system(("rm -rf '" + folder_ + "'").c_str());
    ShellTest::TearDown();
  }
  // Constructing a translator resets the registry, so options from an earlier call do not carry
  // over. The values set by writer outlive the local translator, which is why tests can check them
  // after this returns.
  MStatus Write(const std::string& file, const std::string& options,
                MPxFileTranslator::FileAccessMode mode = MPxFileTranslator::kExportAccessMode) {
    mayaToZQR translator;
    MFileObject object;
    object.setRawFullName(MString(file.c_str()));
    MStatus status = translator.writer(object, MString(options.c_str()), mode);
    kxmaya::TakeMessages();
    return status;
  }
  std::string folder_;
};

TEST_F(Writer, TranslatorFacts) {
  // 9 differs from the default of 4, so reading 4 back below proves that the constructor did the
  // reset.
  mldSetIntOpt(0x3402, 9);
  mayaToZQR translator;
  EXPECT_EQ(mldGetIntOpt(0x3402), 4) << "each translator resets the registry";
  EXPECT_TRUE(translator.haveWriteMethod());
  EXPECT_EQ(std::string(translator.defaultExtension().asChar()), "zko");
  EXPECT_EQ(std::string(translator.filter().asChar()), "*.zko;*.zkm;*.zto;*.ztm");
}

TEST_F(Writer, RegistryFromTheRequest) {
  // The status is a failure, yet the registry, scene record and log checked below are already in
  // place by then.
  EXPECT_FALSE(Write(folder_ + "/my.scene.zko",
                     "globalScale=2;outputCamera=1;useUserFps=1;userFps=24;alone;nodeMotRotKeyType=2;"
                     "cameraMotRotKeyType=2;cameraFileType=1",
                     MPxFileTranslator::kExportActiveAccessMode))
      << "the scene export is missing";
  EXPECT_STREQ(mldGetStrOpt(0x0200), folder_.c_str());
  // The name ends at the first dot, not the last: my.scene.zko gives "my", and the log is my.log.
  EXPECT_STREQ(mldGetStrOpt(0x0207), "my");
  // Exporting the selection gives 4 here and walk mode 2; a plain export gives 2 and walk mode 0,
  // as the next test shows.
  EXPECT_EQ(mldGetIntOpt(0x0300), 4);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x320E), 2.0f);
  EXPECT_TRUE(mldGetBoolOpt(0x1403));
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x0307), 24.0f);
  // The registry keeps the scene's 5 to 40 range even though the scene record below is cut to the
  // single frame 1.
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x0305), 5.0f);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x0306), 40.0f);
  EXPECT_EQ(mldGetIntOpt(0x1705), 1);
  EXPECT_TRUE(mldGetBoolOpt(0x2200));
  EXPECT_FALSE(mldGetBoolOpt(0x2400));
  // Both key types were requested as 2, so this pair shows the two rules differ: 2 switches the
  // node option on but leaves the camera option off.
  EXPECT_TRUE(mldGetBoolOpt(0x4012)) << "node rotation: any type but 0";
  EXPECT_FALSE(mldGetBoolOpt(0x5208)) << "camera rotation: type 1 only";
  EXPECT_EQ(DtExtGetWalkMode(), 2);
  EXPECT_TRUE(DtExtGetExportCameras());
  EXPECT_FALSE(DtExtGetExportLights());
  ASSERT_NE(DtSceneGetRecord(), nullptr);
  EXPECT_EQ(DtSceneGetRecord()->start, 1) << "no model motion: one frame";
  EXPECT_EQ(DtSceneGetRecord()->end, 1);
  EXPECT_TRUE(mthGetAutoKeyframe()) << "switched on again";
  // The request never mentions outputLogFile, so this covers the default, which is to write a log.
  EXPECT_EQ(access((folder_ + "/my.log").c_str(), F_OK), 0);
}

TEST_F(Writer, FrameRangeAndRateFromTheHost) {
  // The status is ignored because only the state left behind matters here.
  Write(folder_ + "/shot.zko", "outputModelMotion=1;outputLogFile=0");
  EXPECT_EQ(mldGetIntOpt(0x0300), 2);
  EXPECT_EQ(DtExtGetWalkMode(), 0);
  EXPECT_FLOAT_EQ(mldGetFloatOpt(0x0307), 24.0f) << "film";
  EXPECT_EQ(DtSceneGetRecord()->start, 5);
  EXPECT_EQ(DtSceneGetRecord()->end, 40);
  EXPECT_STREQ(mldGetStrOpt(0x0207), "shot");
  EXPECT_NE(access((folder_ + "/shot.log").c_str(), F_OK), 0) << "no log when it is off";
}

}  // namespace
