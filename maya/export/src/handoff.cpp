// The hand-off to the converter: callbacks, option record, the .kxr entry,
// the conversion and the verdict; and the converter's progress bands.
#include "exporter.h"

#include <mdt.h>
#include <mld_options.h>
#include <mth_plugin.h>
#include <mth_shell.h>

#include <cstring>
#include <string>

namespace {

// outputDirName holds 255 characters and its terminator.
constexpr size_t kDirectoryMax = 255;

std::string WithoutLeadingNewline(const char* text) {
  const char* shown = text ? text : "";
  if (*shown == '\n') ++shown;
  return shown;
}

void Tell(const char* english, const char* japanese, const char* text) {
  std::string chosen = mthText(english, japanese);
  std::string shown = WithoutLeadingNewline(text);
  mthPrintf(chosen.c_str(), shown.c_str());
  mthLogPrintf(chosen.c_str(), shown.c_str());
}

void OnError(int code, const char* text) { mthOnConvertError(code, text); }

}  // namespace

void mthOnConvertWarning(const char* text) {
  Tell("KX Convert Warnning:       %s", "KX Convert 警告:           %s", text);
}

void mthOnConvertInfo(const char* text) {
  Tell("KX Convert Information:    %s", "KX Convert 情報:           %s", text);
}

void mthOnConvertProgress(int phase) {
  static const int kBands[4][2] = {{24000, 25500}, {25500, 27000}, {27000, 28500}, {28500, 30000}};
  if (phase < 0 || phase > 3) return;
  int value = mthProgressGet();
  if (value < kBands[phase][0])
    mthProgressSet(kBands[phase][0]);
  else if (value < kBands[phase][1])
    mthProgressAdvance(2);
}

bool MthExportZQR::ConvertAndWrite(const std::string& directory) {
  const char* name = mthTranslatorName();
  mthClearConvertError();
  kxcSetErrorCallback(OnError);
  kxcSetWarningCallback(mthOnConvertWarning);
  kxcSetPrintLogCallback(mthOnConvertInfo);
  kxcSetPhaseCallback(mthOnConvertProgress);
  kxcSetCreatorText(mthGetExporterVersion());
  KXRConvertOptions record;
  std::memset(&record, 0, sizeof record);
  kxrSetDefaultDirectXG20ConvertOptions(&record);
  if (!mldMakeConvertOptions(&record)) return false;
  // A cut folder would be another folder: the files would land elsewhere.
  if (directory.size() > kDirectoryMax) {
    std::string text = mthText("%s :    The export folder is longer than %d characters: %s",
                               "%s :    出力フォルダが %d 文字を超えています: %s");
    mthPrintf(text.c_str(), name, static_cast<int>(kDirectoryMax), directory.c_str());
    mthLogPrintf(text.c_str(), name, static_cast<int>(kDirectoryMax), directory.c_str());
    mthPrintf("\n%s :\t<<<<<  Export is failed.      >>>>>", name);
    mthLogPrintf("\n%s :\t<<<<<  Export is failed.      >>>>>\n", name);
    return false;
  }
  if (!settings_.batchExport) {
    char path[512] = {};
    if (mldGetKxrSavePath(path)) {
      char entryName[256] = {};
      std::strncpy(entryName, settings_.entryName.c_str(), sizeof entryName - 1);
      mldSaveKxrEntry(path, &record, settings_.entryCrtNo, settings_.entryNum, entryName, settings_.entryCmdType);
    }
  }
  std::memset(record.outputDirName, 0, sizeof record.outputDirName);
  std::memcpy(record.outputDirName, directory.data(), directory.size());
  int result = mthCallSceneHandOff(*sceneSlot.ref, &record);
  if (settings_.saveOptionMode != 0) return false;
  bool failed = result != 0 || mthGetConvertError() != 0;
  if (failed) {
    std::string shown = mthText("\n%s :\t<<<<<  Export is failed.      >>>>>",
                                "\n%s :\t<<<<<  エクスポートが、失敗しました。      >>>>>");
    std::string logged = mthText("\n%s :\t<<<<<  Export is failed.      >>>>>\n",
                                 "\n%s :\t<<<<<  エクスポートが、失敗しました。  >>>>>\n");
    mthPrintf(shown.c_str(), name);
    mthLogPrintf(logged.c_str(), name);
    return false;
  }
  std::string shown = mthText("\n%s :\t<<<<<  Export is successful.  >>>>>",
                              "\n%s :\t<<<<<  エクスポートが、成功しました。  >>>>>");
  mthPrintf(shown.c_str(), name);
  mthLogPrintf((shown + "\n").c_str(), name);
  return true;
}
