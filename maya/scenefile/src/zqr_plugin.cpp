// Loading and unloading the scene-file exporter, its version texts and the
// option commands of its option script.
#include <mth_zqr_options.h>
#include <mth_zqr_plugin.h>

#include <kxr.h>
#include <mth_shell.h>
#include <pixlo.h>
#include <zqr_common.h>
#include <zqrfile.h>
#include <zqrxml.h>

#include <maya/global.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace mthzqr {
namespace {

// mthSetBuild replaces this as a whole. That has to happen before mthZqrInitializePlugin and not
// between loading and unloading, because the translator is deregistered by the name held here. The
// stamp is the time this source was compiled.
MthZqrBuild g_build{"MAYA2008 ZQRExporter", "MAYA2008 ZQR Exporter", true, false, __DATE__ " " __TIME__};

constexpr char kVendor[] = "KX Tools Development";

struct Command {
  const char* name;
  MCreatorFunction creator;
};

// One table drives both registering and deregistering, so a new row is enough for both.
const Command kCommands[] = {
    {"mthGetVer", mthGetVer::creator},
    {"mthLoadKxrZqr", mthLoadKxrZqr::creator},
    {"mthSaveKxrZqr", mthSaveKxrZqr::creator},
};

void RunMel(const char* command) { MGlobal::executeCommand(MString(command), false, false); }

// Applies "name=value" items separated by ";"; an item without "=" is
// ignored.
void ApplyItems(const MString& text) {
  // For "FileType=1;Tab=0" the items start at 0 and 11; start then becomes 17, past the size of
  // 16, and the loop ends. An empty text, or a ";" at the end, gives an empty item, which has no
  // "=".
  std::string all = text.asChar();
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    // Has to be replaced before end + 1 is formed: npos + 1 is 0, which would start the loop over
    // without end.
    if (end == std::string::npos) end = all.size();
    std::string item = all.substr(start, end - start);
    // The first "=" splits, so a value may hold further ones, but it cannot hold a ";".
    size_t equals = item.find('=');
    if (equals != std::string::npos)
      mldSetOptByName(MString(item.substr(0, equals).c_str()), MString(item.substr(equals + 1).c_str()));
    start = end + 1;
  }
}

}  // namespace

const char kMthZqrVersion[] = "Ver. 1.05.24";

void mthSetBuild(const MthZqrBuild& build) { g_build = build; }
const MthZqrBuild& mthGetBuild() { return g_build; }
const char* mthTranslatorName() { return g_build.translator; }

std::string mthPaddedProduct() {
  std::string text = g_build.bannerProduct;
  // Pads but does not cut: 21 characters get 26 spaces, and 47 or more come back unchanged.
  if (text.size() < 47) text.append(47 - text.size(), ' ');
  return text;
}

std::string mthZqrText(const char* english, const char* japanese) {
  return g_build.japanese ? mthText(english, japanese) : std::string(english);
}

void ApplyOptionItems(const MString& text) { ApplyItems(text); }

MStatus mthZqrInitializePlugin(MObject plugin) {
  // The commands may come before any export: they find the defaults.
  mldInitOptions();
  MFnPlugin translatorSet(plugin, kVendor, kMthZqrVersion, "Any");
  MStatus status = translatorSet.registerFileTranslator(g_build.translator, nullptr, mayaToZQR::creator,
                                                        "mayaToZqrOpts", nullptr, true);
  if (g_build.setsName) translatorSet.setName(MString(mthPaddedProduct().c_str()), true);
  if (!status) status.perror("registerFileTranslator");
  for (const Command& command : kCommands) {
    MFnPlugin commandSet(plugin, kVendor, kMthZqrVersion, "Any");
    status = commandSet.registerCommand(command.name, command.creator);
    if (!status) {
      std::printf("%s\n", command.name);
      // Brings the name out before perror writes its message through another stream.
      std::fflush(stdout);
      status.perror("registerCommand");
      return status;
    }
  }
  mthPrintf(mthZqrText("%s is loaded.", "%s がロードされた。").c_str(), g_build.translator);
  RunMel("resetAE");
  return MStatus::kSuccess;
}

MStatus mthZqrUninitializePlugin(MObject plugin) {
  MFnPlugin translatorSet(plugin, "Unknown", "Unknown", "Any");
  MStatus status = translatorSet.deregisterFileTranslator(g_build.translator);
  if (!status) status.perror("deregisterFileTranslator");
  // Goes on after a failure, so one command that cannot be removed does not keep the later ones
  // registered.
  for (const Command& command : kCommands) {
    MFnPlugin commandSet(plugin, "Unknown", "Unknown", "Any");
    status = commandSet.deregisterCommand(command.name);
    if (!status) status.perror("deregisterCommand");
  }
  mthPrintf(mthZqrText("%s is unloaded.", "%s がアンロードされた。").c_str(), g_build.translator);
  RunMel("resetAE");
  return status;
}

MStringArray mthGetVersionTexts() {
  MStringArray texts;
  std::string banner = std::string(g_build.translator) + " " + kMthZqrVersion + " Build:" + g_build.buildStamp + "\n";
  texts.append(MString(banner.c_str()));
  texts.append(MString(zqSysGetVersion()));
  texts.append(MString(PixloGetVersion()));
  texts.append(MString(kxrGetVersion()));
  char format[64];
  zquFIOFormatVersion(format);
  texts.append(MString(format));
  texts.append(MString(zquXMLExportGetVersion()));
  return texts;
}

mthGetVer::~mthGetVer() = default;
// Gives null when memory runs out instead of throwing an exception into Maya.
void* mthGetVer::creator() { return new (std::nothrow) mthGetVer; }
MStatus mthGetVer::doIt(const MArgList&) {
  setResult(mthGetVersionTexts());
  return MStatus::kSuccess;
}

mthLoadKxrZqr::~mthLoadKxrZqr() = default;
void* mthLoadKxrZqr::creator() { return new (std::nothrow) mthLoadKxrZqr; }

// Loads an entry and returns it as "name=value" items, the form ApplyItems takes. Plain fields
// come straight from the record, but the flag words go through the option registry, so this
// command also changes those options.
MStatus mthLoadKxrZqr::doIt(const MArgList& args) {
  ZQRExportOptions record;
  kxrGetZQRExportOptionsType()->setDefaults(&record);
  if (args.length() == 0) {
    mthPrintf("Syntax error : Command format is %s filename typeId", "mthLoadKxrZqr");
    return MStatus::kFailure;
  }
  std::string file = args.asString(0).asChar();
  int typeId = args.length() > 1 ? args.asInt(1) : 0;
  // An empty name stays empty rather than becoming ".kxr".
  std::string path = file.empty() ? std::string() : file + ".kxr";
  int32_t current = 0, count = 0;
  char name[KXR_NAME_SIZE];
  int rc = mldLoadKxrEntry(path.c_str(), &record, &current, &count, name);
  // The second load starts over: mldLoadKxrEntry resets the record, current, count and name before
  // it reads, so nothing of the first load is mixed in.
  if (rc == 2 && typeId == 2) {
    char userInit[512];
    mthGetUserInitKxrPath(userInit, sizeof userInit);
    mldLoadKxrEntry(userInit, &record, &current, &count, name);
  }

  MStringArray items;
  auto item = [&](uint32_t id, const std::string& value) {
    items.append(MString((std::string(mldGetOptName(id)) + "=" + value).c_str()));
  };
  auto number = [&](uint32_t id, long long value) { item(id, std::to_string(value)); };
  // Reads the registry, not the record, so the matching call that sets the flags has to come
  // first; otherwise the items would show the options' earlier state.
  auto flag = [&](uint32_t id) { number(id, mldGetBoolOpt(id)); };
  item(521, name);
  number(522, count);
  number(523, current);
  items.append("entryCmdType=0");
  std::string directory = record.outputDirName;
  if (directory == ".") directory = mthGetWorkspacePath().asChar();
  item(514, directory);
  if (record.outputZQRXML) items.append("FileType=4");
  else number(256, record.outputFileType);
  number(4096, record.outputPicture);
  number(4097, record.overwritePicture);
  number(12815, record.addSceneName);
  number(12805, record.assignUniqueNodeName);
  number(12806, record.mayaOutputNullBone);
  number(12822, record.mayaUseTangentSpace);
  mldSetFormatFlags(&record);
  for (uint32_t id : {4608u, 4609u, 4610u, 4611u, 4612u, 4613u}) flag(id);
  mldSetObjectFlags(&record);
  for (uint32_t id : {5120u, 5121u, 5122u, 5123u, 5124u, 5125u, 5126u}) flag(id);
  // Gives the whole word and not 0 or 1: 0x40000001 appears as 1073741825.
  number(5634, record.outputNodeMotion);
  number(16384, record.nodeMotionKeyType);
  mldSetMotionTypeFlags(&record);
  for (uint32_t id : {16386u, 16387u, 16388u, 16389u, 16390u, 16391u}) flag(id);
  number(5893, record.shapeMotionKeyType);
  mldSetShapeFlags(&record);
  for (uint32_t id : {5888u, 5889u, 5890u, 5891u, 5892u}) flag(id);
  number(6149, record.morphWtMotionKeyType);
  mldSetMorphFlags(&record);
  for (uint32_t id : {6144u, 6145u, 6146u, 6147u, 6148u}) flag(id);
  number(9729, record.materialAnimationKeyType);
  mldSetMaterialFlags(&record);
  for (uint32_t id : {9728u, 9730u, 9731u, 9732u, 9733u, 9734u}) flag(id);
  number(10241, record.textureAnimationKeyType);
  mldSetTextureFlags(&record);
  for (uint32_t id : {10240u, 10243u, 10244u, 10245u, 10246u}) flag(id);
  number(8711, record.cameraMotionKeyType);
  mldSetCameraFlags(&record);
  for (uint32_t id : {8704u, 8705u, 8706u, 8707u, 8710u}) flag(id);
  number(9222, record.lightMotionKeyType);
  mldSetLightFlags(&record);
  for (uint32_t id : {9216u, 9217u, 9218u, 9219u, 9220u, 9221u}) flag(id);
  setResult(items);
  return MStatus::kSuccess;
}

mthSaveKxrZqr::~mthSaveKxrZqr() = default;
void* mthSaveKxrZqr::creator() { return new (std::nothrow) mthSaveKxrZqr; }

MStatus mthSaveKxrZqr::doIt(const MArgList& args) {
  // Arguments are applied in order, so a later item overrides an earlier one of the same name.
  for (unsigned i = 0; i < args.length(); ++i) ApplyItems(args.asString(i));
  ZQRExportOptions record;
  // mldMakeExportOptions does not assign outputZQRXML, for one, so that field keeps the default
  // set here.
  kxrGetZQRExportOptionsType()->setDefaults(&record);
  if (!mldMakeExportOptions(&record)) return MStatus::kFailure;
  char path[512];
  if (!mldGetKxrSavePath(path)) return MStatus::kFailure;
  // Points into the storage of option 521. When command 4 removes an entry, mldSaveKxrEntry writes
  // the name of the entry that is now current there, so the option follows; a copy would lose that
  // change.
  char* name = const_cast<char*>(mldGetStrOpt(521));
  // Current and count go by value, so options 523 and 522 stay as they were even where the save
  // moves to another entry.
  int rc = mldSaveKxrEntry(path, &record, mldGetIntOpt(523), mldGetIntOpt(522), name, mldGetIntOpt(524));
  // A failed write is a failed save, not only a message.
  return rc < 0 ? MStatus::kFailure : MStatus::kSuccess;
}

}  // namespace mthzqr
