// The file translator: its writer turns the host's export request into the
// registry's options, prepares the log and the scene layer, prints the
// banner and the node counts, and runs the scene export.
#include <mth_plugin.h>

#include <mdt.h>
#include <mld_options.h>
#include <mth_shell.h>

#include "mel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// Set by SetOutputNames at each export and kept whole, whatever the option's storage does to its
// copy. It has no trailing slash, and is empty when the path holds no '/'.
std::string g_exportFolder;
// The converter record's folder holds 255 characters.
constexpr size_t kMaxExportFolder = 255;
// Null means no hook is set: writer then runs mthRunSceneExport instead.
MthSceneExport g_sceneExport = nullptr;

// Takes the folder from the full path and the base name from the file name. For
// "/a/b.c/scene.v2.zko" the folder is "/a/b.c", while option 0x0207 gets "scene", the text before
// the first dot.
void SetOutputNames(const MFileObject& file) {
  // Paths keep '/'; a final ".zko" is dropped before the folder is taken.
  MStringArray parts;
  MString full = file.resolvedFullName();
  full.split('.', parts);
  std::string name = full.asChar();
  // A path with a single dot splits into two parts and keeps its ending. The folder comes out the
  // same, since only the text before the last slash is used.
  if (parts.length() > 2 && parts[parts.length() - 1] == "zko") {
    name.clear();
    for (unsigned i = 0; i + 1 < parts.length(); ++i) {
      if (i > 0) name += '.';
      name += parts[i].asChar();
    }
  }
  size_t slash = name.rfind('/');
  // The option's storage cuts a folder that is too long; the export reads
  // the whole one and refuses it.
  g_exportFolder = slash == std::string::npos ? "" : name.substr(0, slash);
  mldSetStrOpt(0x0200, g_exportFolder.c_str());
  MStringArray nameParts;
  file.resolvedName().split('.', nameParts);
  mldSetStrOpt(0x0207, nameParts.length() > 0 ? nameParts[0].asChar() : "");
}

// Case-sensitive linear search where the first match wins. An unknown name gives 0xFFFFFFFF, which
// the callers here pass on unchecked.
uint32_t Id(const char* name) {
  for (int i = 0; i < mldOptionTableSize; ++i)
    if (std::strcmp(mldOptionTable[i].name, name) == 0) return mldOptionTable[i].id;
  return 0xFFFFFFFF;
}

// Order matters: the scene's values go in first, then the request's pairs, which replace them
// where they name the same option. The derived options come last because they read the result.
void ApplyRequest(const MString& options, MPxFileTranslator::FileAccessMode mode) {
  // mthBuildSceneLayer turns 4 into walk mode 2, which takes selected nodes and those below them,
  // and 2 into walk mode 0, which takes the whole scene.
  mldSetIntOpt(0x0300, mode == MPxFileTranslator::kExportActiveAccessMode ? 4 : 2);
  float start = 0, end = 0, fps = 30;
  mthGetAnimRange(&start, &end, &fps);
  mldSetFloatOpt(0x0305, start);
  mldSetFloatOpt(0x0306, end);
  if (options.length() > 0) {
    MStringArray items;
    options.split(';', items);
    for (unsigned i = 0; i < items.length(); ++i) {
      MStringArray pair;
      // In "a=1;b" the second item has no '=', so b is set with an empty string. An item that
      // splits into nothing is skipped.
      items[i].split('=', pair);
      if (pair.length() == 0) continue;
      mldSetOptByName(pair[0], pair.length() > 1 ? pair[1] : MString());
    }
  }
  // The scene's own rate stands unless the request asks for the user's.
  mldSetFloatOpt(0x0307, mldGetBoolOpt(Id("useUserFps")) ? mldGetFloatOpt(Id("userFps")) : fps);

  mldSetIntOpt(0x1705, 1);
  mldSetBoolOpt(0x2800, mldGetBoolOpt(Id("outputMaterialMotion")));
  mldSetIntOpt(0x2801, mldGetIntOpt(Id("materialMotionKeyType")));
  // Needs both the switch and a file type. With outputCamera on and cameraFileType 0 this option
  // is off, yet the walk still takes cameras through DtExtSetExportCameras below.
  mldSetBoolOpt(0x2200, mldGetBoolOpt(Id("outputCamera")) && mldGetIntOpt(Id("cameraFileType")) != 0);
  mldSetBoolOpt(0x2400, mldGetBoolOpt(Id("outputLight")) && mldGetIntOpt(Id("lightFileType")) != 0);
  DtExtSetExportCameras(mldGetBoolOpt(Id("outputCamera")) || mldGetBoolOpt(0x2200));
  DtExtSetExportLights(mldGetBoolOpt(Id("outputLight")) || mldGetBoolOpt(0x2400));
  mldSetBoolOpt(0x400F, mldGetIntOpt(Id("nodeMotTrnKeyType")) == 1);
  // Any nonzero type counts here, while translation and scale ask for exactly 1: type 2 sets this
  // flag and leaves theirs off.
  mldSetBoolOpt(0x4012, mldGetIntOpt(Id("nodeMotRotKeyType")) != 0);
  mldSetBoolOpt(0x400C, mldGetIntOpt(Id("nodeMotSclKeyType")) == 1);
  mldSetBoolOpt(0x5205, mldGetIntOpt(Id("cameraMotTrnKeyType")) == 1);
  mldSetBoolOpt(0x5208, mldGetIntOpt(Id("cameraMotRotKeyType")) == 1);
  mldSetBoolOpt(0x520C, mldGetIntOpt(Id("cameraMotTgtKeyType")) == 1);
  mldSetBoolOpt(0x520F, mldGetIntOpt(Id("cameraMotUpTgtKeyType")) == 1);
}

}  // namespace

// Takes its settings from the option registry, so SetOutputNames and ApplyRequest must have run.
// The walk reads the modes set here, so they must all be in place before DtSceneBuild.
void mthBuildSceneLayer() {
  DtSceneInit(mldGetStrOpt(0x0207));
  // Walk mode 0 accepts every node, 1 only selected paths, 2 also paths with a selected ancestor.
  // Another value leaves the mode as it was.
  switch (mldGetIntOpt(0x0300)) {
    case 1:
    case 2: DtExtSetWalkMode(0); break;
    case 3: DtExtSetWalkMode(1); break;
    case 4: DtExtSetWalkMode(2); break;
    default: break;
  }
  if (mldGetBoolOpt(Id("outputModelMotion"))) {
    // Truncation goes toward zero: 10.9 gives 10 and -1.5 gives -1.
    DtFrameSetStart(static_cast<int>(std::trunc(mldGetFloatOpt(0x0305))));
    DtFrameSetEnd(static_cast<int>(std::trunc(mldGetFloatOpt(0x0306))));
  } else {
    // Equal start and end make DtSceneBuild mark the scene as not animated.
    DtFrameSetStart(1);
    DtFrameSetEnd(1);
  }
  DtFrameSetBy(1);
  // Only transform mode 2, from value 3, lets the walk add entries for groups, joints, locators,
  // curves, lights and cameras.
  switch (mldGetIntOpt(0x0301)) {
    case 1: DtExtSetTransformMode(0), DtExtSetShapeChildren(0); break;
    case 2: DtExtSetTransformMode(1), DtExtSetShapeChildren(0); break;
    case 3: DtExtSetTransformMode(2), DtExtSetShapeChildren(1); break;
    default: break;
  }
  DtExtSetKeepEmptyTransforms(mldGetBoolOpt(0x0304) ? 1 : 0);
  DtExtSetPlacementRestore(1);
  DtExtSetAmbientTextures(1);
  DtSceneBuild();
}

namespace {

void BuildScene() {
  mthBuildSceneLayer();
  // The count exists only once the walk has filled the shape table.
  mldSetIntOpt(0x0000, DtShapeGetCount());
}

void Banner(const char* name) {
  const char* hashes = "#####################################################################";
  const char* spaced = "#                                                                   #";
  char title[64];
  // Pads a short title to 47 characters so that the version starts in the same column; the buffer
  // cuts one longer than 63.
  std::snprintf(title, sizeof title, "%-47s", mthGetProduct().bannerTitle);
  // These texts serve as format strings, so both languages must keep the same conversions in the
  // same order.
  std::string start = mthText("=====  EXPORT START TIME : %s             =====",
                              "=====  エクスポート開始時間 : %s          =====");
  std::string scene = mthText("\n%s :    SCENE NAME:                      %s", "\n%s :    シーン名:                        %s");
  const char* time = mthGetTimeString();
  const char* base = mldGetStrOpt(0x0207);
  mthPrintf("\n%s", hashes);
  mthPrintf("%s", spaced);
  mthPrintf("####  %s %s ##", title, kMthPluginVersion);
  mthPrintf("%s", spaced);
  mthPrintf("%s", hashes);
  mthPrintf(start.c_str(), time);
  mthPrintf(scene.c_str(), name, base);
  mthLogPrintf("\n%s\n", hashes);
  mthLogPrintf("%s\n", spaced);
  mthLogPrintf("####  %s %s ##\n", title, kMthPluginVersion);
  mthLogPrintf("%s\n", spaced);
  mthLogPrintf("%s\n", hashes);
  mthLogPrintf(("\n" + start + "\n").c_str(), time);
  mthLogPrintf((scene + "\n").c_str(), name, base);
}

void NodeCounts(const char* name) {
  struct Count {
    int (*count)();
    const char* english;
    const char* japanese;
    // An option id that must be on for the row to print; 0 prints it unconditionally.
    uint32_t onlyWith;
  };
  const Count counts[] = {
      {DtShapeGetCount, " :    TOTAL NODE NUMBER :              ", " :    ノード総数 :                     ", 0},
      {DtCameraGetCount, " :    TOTAL CAMERA NODE NUMBER :       ", " :    カメラノード総数 :               ",
       Id("outputCamera")},
      {DtLightGetCount, " :    TOTAL LIGHT NODE NUMBER :        ", " :    ライトノード総数 :               ",
       Id("outputLight")},
      {DtModelGetCount, " :    TOTAL MODEL NODE NUMBER :        ", " :    モデルノード総数 :               ", 0},
      {DtCurveGetCount, " :    TOTAL CURVE NODE NUMBER :        ", " :    曲線ノード総数 :                 ", 0},
      {DtLocatorGetCount, " :    TOTAL LOCATOR NODE NUMBER :      ", " :    ロケーターノード総数 :           ", 0},
      {DtGroupNodeGetCount, " :    TOTAL GROUP NODE NUMBER :        ", " :    グループノード総数 :             ", 0},
      {DtJointGetCount, " :    TOTAL JOINT NODE NUMBER :        ", " :    ジョイントノード総数 :           ", 0},
      {DtIkHandleGetCount, " :    TOTAL IKHANDLE NODE NUMBER :     ", " :    IKハンドルノード総数  :          ", 0},
      {DtEffectorGetCount, " :    TOTAL EFFECTOR NODE NUMBER :     ", " :    IKエフェクターノード :           ", 0},
      {DtConstraintGetCount, " :    TOTAL CONSTRAIN NODE NUMBER :    ", " :    コンストレイン総数 :             ", 0},
  };
  // The first row has no condition, so the total is the one that gets the different line breaks.
  bool first = true;
  for (const Count& c : counts) {
    if (c.onlyWith && !mldGetBoolOpt(c.onlyWith)) continue;
    std::string label = mthText(c.english, c.japanese);
    int n = c.count();
    mthPrintf(first ? "%s%s%d" : "%s%s%d\n", name, label.c_str(), n);
    mthLogPrintf(first ? "\n%s%s%d\n" : "%s%s%d\n", name, label.c_str(), n);
    first = false;
  }
  mthLogPrintf("\n ");
  mthPrintf("\n");
}

}  // namespace

// Passing null brings back the default export.
void mthSetSceneExport(MthSceneExport run) { g_sceneExport = run; }

// The pointer holds only until the next export assigns the folder again.
const char* mthGetExportFolder() { return g_exportFolder.c_str(); }

mayaToZQR::mayaToZQR() { mldInitOptions(); }

mayaToZQR::~mayaToZQR() = default;

// A failed allocation returns null to the host instead of throwing.
void* mayaToZQR::creator() { return new (std::nothrow) mayaToZQR; }

bool mayaToZQR::haveWriteMethod() const { return true; }

MString mayaToZQR::defaultExtension() const { return "zko"; }

MString mayaToZQR::filter() const { return "*.zko;*.zkm;*.zto;*.ztm"; }

MStatus mayaToZQR::writer(const MFileObject& file, const MString& options, FileAccessMode mode) {
  const char* name = mthGetProduct().product;
  // Read before anything changes it, so that the end turns auto keyframe back on only for a user
  // who had it on.
  bool autoKeyframe = mthGetAutoKeyframe();
  // The scene build moves this bar in stages: the walk up to 3000, parent links up to 6000,
  // materials up to 12000.
  mthProgressOpen("KX Progress Window", 0, 30000);
  mthProgressStart();
  mthClockStart(nullptr);
  SetOutputNames(file);
  if (autoKeyframe) mthSetAutoKeyframe(false);
  ApplyRequest(options, mode);
  // The project folder comes from option text: quoted as a MEL string.
  mdt::MelRun("setProject " + mdt::MelQuoted(mldGetStrOpt(Id("projectPath"))));
  // Never a log in a cut folder, which would be another folder. The export
  // refuses a folder its record cannot hold: none is made for it.
  if (g_exportFolder.size() <= kMaxExportFolder) mthMakeExportFolder(g_exportFolder.c_str());
  mthLogFileOpen(g_exportFolder.c_str(), mldGetStrOpt(0x0207));
  Banner(name);
  BuildScene();
  // The material steps may stop short, or never run in a scene without shapes, so the bar is
  // brought to the stage's end here.
  mthProgressSet(12000);
  NodeCounts(name);
  // A failure does not return early: the log must still be closed, auto keyframe restored and the
  // progress window ended.
  bool exported = (g_sceneExport ? g_sceneExport() : mthRunSceneExport()) != 0;
  double seconds = 0;
  mthClockElapsed(nullptr, &seconds);
  std::string total = mthText("\n%s :\t=====  TOTAL EXPORT TIME %10.3f sec.  =====\n",
                              "\n%s :\t=====  エクスポート総時間 %10.3f 秒   =====\n");
  mthLogPrintf(total.c_str(), name, seconds);
  mthPrintf(total.c_str(), name, seconds);
  mthLogFileClose();
  if (autoKeyframe) mthSetAutoKeyframe(true);
  mthProgressEnd();
  // The host hears of a failed export as well as the user.
  return exported ? MStatus::kSuccess : MStatus::kFailure;
}
