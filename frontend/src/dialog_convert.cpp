// Conversion and preview started from the main window: store and save the
// options, read the source (or reuse the held scene), write the scene
// copies, convert each switched-on target through its library.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "frontend/dialogs.h"
#include "library.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/message.h"
#include "zqrfile.h"
#include "zqrupgrade.h"
#include "zqrxml.h"

namespace zqkg {
namespace {

// The value attribute_ starts a run with. An XML source keeps it, since the XML import hands back
// no attribute; the other imports put in the one the file was read with.
constexpr uint32_t kFreshAttribute = 0x38000000u;
// Tells the two scene copies apart: WriteSceneCopies clears it for .zqa and sets it for .zqb. With
// the fresh attribute that gives 0x38000000 and 0xB8000000.
constexpr uint32_t kBinaryBit = 0x80000000u;

// The library gives only a phase, so the row comes from SetConvertingRow, which ConvertInDialogs
// calls before each target. Each row owns four texts from 13 on: row 2 in phase 3 shows 13 + 8 + 2
// = 23. The last row, 8, ends at 48, just below the closing text 49. Phases 2 and 3 stand in
// swapped order in the texts.
void ProgressCallback(int phase) {
  DialogFrontEnd* d = DialogFrontEnd::Current();
  if (!d) return;
  int row = GetConvertingRow();
  if (row == kNoTarget) row = 0;
  static const int kOffset[] = {0, 1, 3, 2};  // phase -> step of the row's texts
  if (phase < 0 || phase > 3) return;
  d->ShowProgressText(13 + 4 * row + kOffset[phase]);
}

// Answers 0 when no dialog front end is current or the library passes no file info, as there is
// then nothing to ask about.
int OverwriteCallback(KXCOutputFileInfo* info) {
  DialogFrontEnd* d = DialogFrontEnd::Current();
  return d && info ? d->AskOverwrite(*info) : 0;
}

// Identifies a file's state by size and modification time. The size of -1 marks a file that could
// not be examined, so it never equals the stamp of one that could, not even an empty one.
struct FileStamp {
  long long size = -1, seconds = 0, nanoseconds = 0;
  std::array<long long, 3> Words() const { return {size, seconds, nanoseconds}; }
};

// Uses stat, not lstat: for a link, the stamp is that of the file it leads to, so a change there
// is noticed.
FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
          static_cast<long long>(st.st_mtim.tv_nsec)};
}

// Record fields are fixed arrays that may be filled to the last byte without a terminator; strnlen
// keeps the read inside the field.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// FNV-1a over every entry's name and record of the nine lists (or of one).
uint64_t OptionListsDigest(int only = -1) {
  // Starts from the FNV offset basis. Names and records go in with their full fixed size, so bytes
  // behind a terminator count too: the digest compares stored bytes, not shown text.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  };
  for (int row = 0; row < kTargetCount; ++row) {
    if (only >= 0 && row != only) continue;
    const KxrOptions* list = GetTargetList(row);
    // The count and the selected entry are part of the digest, so merely selecting another entry
    // makes SaveOptionResource write the file again.
    mix(&list->count, sizeof list->count);
    mix(&list->current, sizeof list->current);
    for (int i = 0; i < list->count; ++i) {
      mix(list->entries[i].name, KXR_NAME_SIZE);
      mix(list->entries[i].data, sizeof(KXRConvertOptions));
    }
  }
  return h;
}

}  // namespace

// Replaces the nine lists by what the resource holds. Notes and warnings left from earlier are
// taken and dropped first, so loadNotes_ speaks of this load alone. The lists are set up with
// defaults before the load, which is why a missing or partly readable file still leaves usable
// options. LoadAll comes last, to show the finished lists.
void DialogFrontEnd::LoadResource(const std::string& path) {
  TakeResourceNotes();
  TakeValueWarningChunks();
  FreeTargetOptionLists();
  InitTargetOptionLists();
  LoadOptionResource(path.c_str());
  // A path with no file behind it is no fault: the defaults apply and no warning is given.
  if (IsRegularFile(path))
    if (const char* fault = ResourceFault(path))
      OptionResourceWarning("the option resource " + path + " is " + fault +
                            "; what it does not give takes the defaults");
  loadNotes_ = TakeResourceNotes();
  LoadAll();
}

// Called for every entry converted, because the log path is asked for anew each time and may
// differ between entries. notedLogs_ gives each log the notes once per run; ConvertInDialogs
// empties it when it gathers the notes of a new run.
void DialogFrontEnd::WriteResourceNotesToLog() {
  if (runNotes_.empty()) return;
  const std::string log = LogFilePath();
  if (std::find(notedLogs_.begin(), notedLogs_.end(), log) != notedLogs_.end()) return;
  notedLogs_.push_back(log);
  for (const std::string& note : runNotes_) WriteLogText(("Warning! : " + note + "\n").c_str());
}

// Called back by MergeAndWriteRows while SaveOptionResource runs. Two kinds only report what the
// merge did and are collected as notes; the others put a question to the user. The meaning of
// fields depends on the kind: for KXR_MERGE_KEPT_BOTH it is the new name of this program's entry,
// otherwise the changed fields.
int32_t DialogFrontEnd::MergeEvent(const char* chunk, const char* entry, int32_t kind, const char* fields) {
  const std::string name = ShownEntryName(entry);
  if (kind == KXR_MERGE_TOOK_THEIRS || kind == KXR_MERGE_KEPT_BOTH) {
    // The targets keep their entries in step: one line for all of them.
    const std::string note =
        kind == KXR_MERGE_TOOK_THEIRS
            ? "entry \"" + name + "\": what another program stored since this resource was read is kept (" +
                  fields + ")"
            : "entry \"" + name + "\": another program's values and this program's are both kept, this program's as \"" +
                  ShownEntryName(fields) + "\"";
    // The same event arrives once per target. Comparing the finished text leaves one line for an
    // entry that was merged alike in all nine.
    if (std::find(mergeNotes_.begin(), mergeNotes_.end(), note) == mergeNotes_.end()) mergeNotes_.push_back(note);
    return KXR_MERGE_BOTH;
  }
  // One question per entry and kind: the answer holds for every target.
  const std::string key = std::to_string(kind) + "\n" + name;
  // Kind and name together form the key, so an entry changed on both sides in several targets is
  // asked about once, while a different kind of conflict over the same name is still asked. The
  // answers last for one save, as SaveOptionResource clears them.
  for (const auto& [k, answer] : mergeAnswers_)
    if (k == key) return answer;
  std::string text;
  unsigned flags = kxplat::MB_ICONQUESTION;
  if (kind == KXR_MERGE_FIELDS) {
    text = "Another program changed the entry \"" + name + "\" of the option resource since this program read it (" +
           chunk + ": " + fields + "), and so did this program.\n\nYes: store this program's values\nNo: keep the "
           "other program's values\nCancel: keep both (this program's under a new name)\n\nThe answer holds for this "
           "entry in every target.";
    flags |= kxplat::MB_YESNOCANCEL;
  } else if (kind == KXR_MERGE_REMOVED_HERE) {
    text = "This program removed the entry \"" + name + "\", which another program changed since this program read "
           "the option resource (" + chunk + ").\n\nYes: remove it\nNo: keep the other program's entry";
    flags |= kxplat::MB_YESNO;
  } else {
    text = "Another program removed the entry \"" + name + "\" since this program read the option resource (" + chunk +
           "); this program changed it.\n\nYes: keep it with this program's values\nNo: leave it removed";
    flags |= kxplat::MB_YESNO;
  }
  const int box = gui_.MessageBox(main_.get(), text, "Option Resource Conflict", flags);
  // Anything but Yes or No, such as Cancel or a closed box, becomes KXR_MERGE_BOTH, the answer
  // that drops neither side's values.
  const int32_t answer = box == kxplat::IDYES ? KXR_MERGE_MINE : box == kxplat::IDNO ? KXR_MERGE_THEIRS : KXR_MERGE_BOTH;
  mergeAnswers_.emplace_back(key, answer);
  return answer;
}

// Merges the options with what the file now holds and writes them. True means the run may take the
// resource as settled, which includes protected mode and an unchanged file, where nothing is
// written. On false, saveBoxShown_ tells the caller whether the user has already seen the reason
// in a box.
bool DialogFrontEnd::SaveOptionResource() {
  saveBoxShown_ = false;
  if (GetProtectedMode()) {
    AppendErrorText("Info :", "Protected kxr mode.");
    return true;
  }
  // Rewriting a resource of many entries takes long: when neither the
  // options nor the file have changed since this program wrote it, the file
  // already holds them.
  const std::string path = main_->GetText(kIdResource);
  // Taken before the merge and used twice: to find that nothing changed since the last write, and
  // afterwards to find out whether the merge altered the lists.
  const uint64_t digest = OptionListsDigest();
  // An empty savedPath_ means no write is known to have succeeded. The file's stamp is compared as
  // well, so a resource that another program rewrote is merged and written even when the options
  // here are unchanged.
  if (!savedPath_.empty() && path == savedPath_ && digest == savedDigest_ && StampOf(path).Words() == savedStamp_)
    return true;
  // Never one of the run's own inputs, nor what a write would turn into a file.
  const std::string source = main_->GetText(kIdSource);
  // The held scene is passed along only when it was read from the source now named; a scene from
  // another file says nothing about this run's inputs.
  const std::string why = RefusedResource(path, source, sceneHeld_ && cachePath_ == source ? &scene_ : nullptr);
  if (!why.empty()) {
    gui_.MessageBox(main_.get(), "The option resource \"" + path + "\" " + why + "; it is not written.",
                    "Write KXR File Error!", kxplat::MB_OK | kxplat::MB_ICONERROR);
    saveBoxShown_ = true;
    return false;
  }
  // The entry shown stays shown, whatever the file now holds besides.
  char shown[KXR_NAME_SIZE] = "default";
  // The name is copied out because the merge may change the entries themselves; an index or a
  // pointer might then mean another entry. With an empty list the name stays "default".
  if (const KxrOptions* list = GetCurrentTargetList(); list->count > 0)
    std::memcpy(shown, list->entries[list->current].name, KXR_NAME_SIZE);
  // Forgotten before the write starts, so that after a failure the next call cannot take the early
  // way out and tries again.
  savedPath_.clear();
  mergeAnswers_.clear();
  mergeNotes_.clear();
  waitShown_ = false;
  bool rows[kTargetCount];
  std::fill(rows, rows + kTargetCount, true);
  // While another program holds the lock the windows stay alive and say so.
  kxrSetLockWaitCallback(
      [](const char* lockPath, int32_t, int32_t notice, void* context) -> int32_t {
        // Reached through a plain function pointer, so the dialog comes in as the context. The
        // message appears only when a notice is due, but pending events are handled on every call,
        // which keeps the windows responding during the wait.
        auto* d = static_cast<DialogFrontEnd*>(context);
        if (notice) {
          d->waitShown_ = true;
          d->status_->SetText(1159, std::string("waiting for ") + lockPath + ", held by another program");
          d->ShowOutputStatus(true);
          d->status_->Repaint();
        }
        d->gui_.ProcessPendingEvents();
        return 1;
      },
      this);
  const ResourceWrite written = WriteResourceFile(
      path,
      [this, &rows](const std::string& file, const auto& beforeReplacing) {
        return MergeAndWriteRows(
            file.c_str(), rows,
            [](void* context, const char* chunk, const char* entry, int32_t kind, const char* fields) {
              return static_cast<DialogFrontEnd*>(context)->MergeEvent(chunk, entry, kind, fields);
            },
            this, beforeReplacing);
      },
      "the options shown", "the options are not saved");
  // The callback carries a pointer to this dialog, so it is taken out as soon as the write has
  // ended, whatever the result.
  kxrSetLockWaitCallback(nullptr, nullptr);
  if (waitShown_ && !statusShown_) ShowOutputStatus(false);
  const uint64_t merged = OptionListsDigest();
  // What the merge took from the file shows in every window, the targets'
  // entries in step again.
  if (merged != digest) {
    // The merge may have removed or renamed the entry that was shown. If its name is no longer in
    // the list, the list's current entry is shown instead.
    const KxrOptions* list = GetCurrentTargetList();
    bool still = false;
    for (int i = 0; i < list->count; ++i) still = still || std::strncmp(list->entries[i].name, shown, KXR_NAME_SIZE) == 0;
    if (!still && list->count > 0) std::memcpy(shown, list->entries[list->current].name, KXR_NAME_SIZE);
    SelectEntryByName(shown);
    LoadAll();
  }
  // Notes are given even when the write failed, because the merge may already have changed the
  // lists in memory.
  for (const std::string& note : mergeNotes_) AppendErrorText("Info :", "option resource " + path + ": " + note);
  if (written == ResourceWrite::kBusy) {
    const char* text = "";
    kxrGetFailure(&text);
    gui_.MessageBox(main_.get(), "The option resource \"" + path + "\" is not saved:\n" + text,
                    "Write KXR File Error!", kxplat::MB_OK | kxplat::MB_ICONERROR);
    saveBoxShown_ = true;
    return false;
  }
  // Other failures leave saveBoxShown_ false, and ConvertInDialogs then shows its general box.
  if (written != ResourceWrite::kWritten) return false;
  savedPath_ = path;
  // The digest after the merge is kept, since that is what the file now holds. With the earlier
  // one, a save that took in another program's entries would be repeated next time for nothing.
  savedDigest_ = merged;
  savedStamp_ = StampOf(path).Words();
  return true;
}

// The held scene stands in for the source only while the path is the same and size and time match
// to the nanosecond. An edited source is therefore read again.
bool DialogFrontEnd::IsSceneCacheValid() const {
  if (!Switch(kCmdReadCache) || !sceneHeld_ || cachePath_.empty()) return false;
  if (main_->GetText(kIdSource) != cachePath_) return false;
  const FileStamp now = StampOf(cachePath_);
  return now.size == cacheSize_ && now.seconds == cacheSeconds_ && now.nanoseconds == cacheNanoseconds_;
}

// Adds one step for reading the source, unless the held scene serves, and each target's own count
// times its entries. With a read, one target, three entries and a library count of 4 the result is
// 1 + 3 * 4 = 13. A target whose library cannot be bound adds nothing.
int DialogFrontEnd::CountProgressSteps(bool preview) {
  int steps = IsSceneCacheValid() ? 0 : 1;
  for (int row = 0; row < kTargetCount; ++row) {
    if (!IsTargetOn(row)) continue;
    // Marked busy before binding and released before unbinding: the mark keeps the library loaded
    // while its function is called, and unbinding applies only to an idle target.
    SetTargetBusy(row);
    if (BindTargetLibrary(row)) {
      const int entries = IsAllEntriesMode(preview) ? GetTargetList(row)->count : 1;
      steps += entries * GetTargetRow(row).fn->getProgressMaxCount(preview ? 1 : 0, nullptr);
    }
    ClearTargetBusy(row);
    UnbindTargetLibraryIfIdle(row);
  }
  return steps;
}

void DialogFrontEnd::StartProgress(bool preview) {
  status_->SetProgress(1158, 0);
  status_->SetProgressRange(1158, CountProgressSteps(preview));
  status_->SetText(1159, ProgressText(0));
  ShowOutputStatus(true);
  status_->Repaint();
}

void DialogFrontEnd::ReportStepTime(const char* label) {
  double seconds = 0;
  // The lap is taken even when times are not shown, so the next step is measured from here and not
  // from some earlier point.
  TimerGetLap(&timer_, &seconds);
  if (!Switch(kCmdMeasureTime)) return;
  char text[64];
  std::snprintf(text, sizeof text, "%10.3f sec", seconds);
  AppendErrorText(label, text);
}

void DialogFrontEnd::SceneReadFailed(int32_t ioError, const std::string& source, const std::string& reason) {
  char text[64];
  std::snprintf(text, sizeof text, "bad zqr file!\nzqr file I/O error code = %d\n", int(ioError));
  // The reason below the fixed text, as the batch gives it.
  gui_.MessageBox(main_.get(), text + source + "\n\n" + reason, "Read ZQR File Error!",
                  kxplat::MB_OK | kxplat::MB_ICONERROR);
  main_->SetFocus(kIdSource);
}

// Fills scene_ from the source and records path, stamp and attribute for IsSceneCacheValid.
// cachePath_ and, for a fresh read, sceneHeld_ are reset first, so the early returns on failure
// leave nothing that a later run could mistake for a usable scene.
bool DialogFrontEnd::ReadScene(FileKind kind, const std::string& source) {
  ShowProgressText(1);
  // The cache counts only while a scene is held; it is given up here.
  cachePath_.clear();
  if (kind == kKindAnimation && sceneHeld_) {
    ShowProgressText(12);
  } else {
    // The old scene is deleted while the scene system it belongs to is still running; only then is
    // the system shut down and started afresh.
    if (sceneHeld_) zqDeleteHandle(&scene_);
    sceneHeld_ = false;
    zqSysExitSystem();
    zqSysInitSystem();
  }
  zqSysSetErrorCallback(&SceneErrorCallback);
  double ignored = 0;
  // The lap is read only to drop the time spent so far; the report after the import then covers
  // the import alone.
  TimerGetLap(&timer_, &ignored);
  ++sceneReads_;
  if (kind == kKindXmlScene) {
    AddProgressStep();
    ShowProgressText(3);
    TimerGetLap(&timer_, &ignored);
    int32_t error = 0;
    zquXMLImportZQRFile(&scene_, source.c_str(), 0, &error);
    ReportStepTime("Read XML File");
    if (error != 0) {
      zqSysExitSystem();
      // After a failed import the handle is set back to an empty one, so nothing later works with
      // a half-read scene.
      zqInitHandle(&scene_, 0);
      gui_.MessageBox(main_.get(), "bad zqr xml file!\n\n" + SceneReadFailureText(true, error, 0), "Read XML File Error!",
                      kxplat::MB_OK | kxplat::MB_ICONERROR);
      main_->SetFocus(kIdSource);
      return false;
    }
    ReportStepTime("Read ZQR File");
  } else if (kind != kKindAnimation || !sceneHeld_) {
    // A local copy goes into the import, and attribute_ takes it over only on success. A failed
    // read thus leaves the run's attribute alone.
    uint32_t attribute = kFreshAttribute;
    int32_t ioError = 0;
    const int r = zquImportZQRFile(&scene_, source.c_str(), &attribute, &ioError);
    if (r == 0) {
      attribute_ = attribute;
      ReportStepTime("Read ZQR File");
    } else if (r == ZQRFILE_ERR_FORMAT || r == ZQRFILE_ERR_OLDVERSION) {
      // Reading with the old reader and converting are two steps that CountProgressSteps could not
      // foresee.
      AddProgressStep();
      AddProgressStep();
      ShowProgressText(5);
      const std::string library = GetProgramFolder() + ZQRUPGRADE_LIBRARY_NAME;
      if (!zqUpgradeLoadLibrary(library.c_str())) {
        ShowErrorWindow(true);
        ReportToLog("Warning! :", "Can not Load ZQR 0.90 DLL.");
        return false;
      }
      ZQR090_HANDLE old{};
      if (!zqUpgradeReadFile(&old, source.c_str(), &attribute, &ioError)) {
        zqUpgradeUnload(&old);
        SceneReadFailed(ioError, source,
                        SceneReadFailureText(false, r, ioError) + "; the 0.90 reader cannot read it either");
        return false;
      }
      ReportStepTime("Read ZQR 0.90 File");
      ShowProgressText(6);
      const int converted = zqUpgradeConvertScene(&scene_, &old);
      // The old scene is needed only as input to the conversion, so it is released here before the
      // result is looked at, which covers success and failure alike.
      zqUpgradeUnload(&old);
      if (!converted) {
        zqInitHandle(&scene_, 0);
        SceneReadFailed(ioError, source, "the 0.90 scene read but could not be converted to this generation");
        return false;
      }
      attribute_ = attribute;
      ReportStepTime("Convert ZQR 0.90 to 1.00 File");
    } else {
      zqInitHandle(&scene_, 0);
      SceneReadFailed(ioError, source, SceneReadFailureText(false, r, ioError));
      return false;
    }
  }
  sceneHeld_ = zqIsValidHandle(&scene_) != 0;
  if (sceneHeld_) {
    const FileStamp stamp = StampOf(source);
    cachePath_ = source;
    cacheSize_ = stamp.size;
    cacheSeconds_ = stamp.seconds;
    cacheNanoseconds_ = stamp.nanoseconds;
    // Kept for runs that skip the reading: ConvertInDialogs restores attribute_ from it, so copies
    // of a reused scene carry the attribute of the file.
    cacheAttribute_ = attribute_;
  }
  return sceneHeld_;
}

// Writes the scene itself as .zqa, .zqb or .xml, as the switches ask, with folder and name taken
// from the current options. A copy that fails is only a warning in the log; the conversion of the
// targets goes on.
void DialogFrontEnd::WriteSceneCopies(const std::string& source) {
  const KXRConvertOptions* o = GetCurrentOptions();
  if (!o) return;
  // The copies are files: the record's texts (CP932) as the file system names them.
  const std::string dirText = FieldText(o->outputDirName, sizeof o->outputDirName);
  const std::string nameText = FieldText(o->outputFileName, sizeof o->outputFileName);
  // Text that has no file name form is used byte for byte instead of giving up the copy.
  const std::string dir = kxplat::FileNameFromText(dirText).value_or(dirText);
  const std::string name = kxplat::FileNameFromText(nameText).value_or(nameText);
  auto write = [&](const char* ext, bool xml, uint32_t attribute) {
    std::string backup;
    const std::string path = MakeSceneOutputPath(GetSourcePath(), dir, &name, o->useOutputFileName != 0, ext, &backup);
    // When a backup path comes back, it becomes the source path. The next copy asks GetSourcePath
    // again and so works from the backup.
    if (!backup.empty()) SetSourcePath(backup);
    double ignored = 0;
    TimerGetLap(&timer_, &ignored);
    // A copy that is a link: the file it leads to, or shares its data
    // with, is written, as in the batch.
    kxplat::LinksWrittenThrough links;
    int32_t error = 0;
    if (path.empty()) {
      // Without a path nothing is written. The warning then names the source with the extension
      // added, for example "a.zqa.xml" for the XML copy of "a.zqa".
      error = -1;
    } else if (xml) {
      zquXMLExportZQRFile(&scene_, 0, path.c_str(), 0, &error);
    } else if (int r = zquExportZQRFile(&scene_, 0, attribute, path.c_str(), &error); r != 0) {
      error = r;
    }
    if (error != 0) {
      char text[64];
      std::snprintf(text, sizeof text, " (code %d)", int(error));
      ReportToLog("Warning! :", ("cannot write the scene copy " + (path.empty() ? source + ext : path) + text).c_str());
    }
  };
  // What a copy cannot hold as the scene does is said in the Export Log.
  zquFIOSetWarningCallback([](int32_t, const char* text) { ReportToLog("Warning! :", text); });
  if (Switch(kCmdOutputZqr)) {
    ShowProgressText(2);
    // Type 0 writes .zqa, 1 writes .zqb and 2 writes both; another value writes neither.
    const int type = o->outputFileType;
    if (type == 0 || type == 2) write(".zqa", false, attribute_ & ~kBinaryBit);
    if (type == 1 || type == 2) write(".zqb", false, attribute_ | kBinaryBit);
    ReportStepTime("Output ZQR File");
  }
  if (Switch(kCmdOutputXml)) {
    ShowProgressText(4);
    write(".xml", true, attribute_);
    ReportStepTime("Output ZQR XML File");
  }
  zquFIOSetWarningCallback(nullptr);
}

// Runs a whole conversion, or a preview when mode is 1. All checks of source and folder come
// before anything is stored, so a refused run leaves options, history and files as they were.
// After that the order matters: window values are stored, the scene is read, the resource saved,
// the copies written and the targets converted, each step using what the one before left.
void DialogFrontEnd::ConvertInDialogs(int mode) {
  const bool preview = mode == 1;
  gui_.SetCursor(kxgui::Cursor::Wait);
  TimerStart(&timer_);
  const std::string source = main_->GetText(kIdSource);
  const FileKind kind = GetFileKind(source);
  const bool suitable = kind == kKindScene || kind == kKindXmlScene || kind == kKindFbx || kind == kKindAnimation;
  if (!IsRegularFile(source) || !suitable) {
    // The batch says the same on standard error.
    const std::string text = !IsRegularFile(source)
                                 ? "The source \"" + source + "\" is missing or not a file."
                                 : "The source \"" + source + "\" is not a scene file (.zqa, .zqb, .xml).";
    gui_.MessageBox(main_.get(), text, "Source File", kxplat::MB_OK | kxplat::MB_ICONERROR);
    main_->SetFocus(kIdSource);
    gui_.SetCursor(kxgui::Cursor::Arrow);
    return;
  }
  // The record names the folder in its own text (CP932).
  std::string why;
  // Empty when the folder cannot be expressed in the record's CP932 text; why then holds the part
  // of the sentence shown in the box.
  const std::optional<std::string> dirText = kxplat::TextFromFileName(main_->GetText(kIdOutputDir), &why);
  if (!dirText) {
    gui_.MessageBox(main_.get(), "The output folder " + why + ": an option resource cannot name it.", "Output Dir",
                    kxplat::MB_OK | kxplat::MB_ICONERROR);
    main_->SetFocus(kIdOutputDir);
    gui_.SetCursor(kxgui::Cursor::Arrow);
    return;
  }
  // The record holds 255 bytes of folder: a longer one cut short would put
  // the data somewhere else entirely.
  if (dirText->size() >= sizeof KXRConvertOptions::outputDirName) {
    gui_.MessageBox(main_.get(), "The output folder is longer than 255 bytes.", "Output Dir",
                    kxplat::MB_OK | kxplat::MB_ICONERROR);
    main_->SetFocus(kIdOutputDir);
    gui_.SetCursor(kxgui::Cursor::Arrow);
    return;
  }
  SetSourcePath(source);
  StartProgress(preview);
  // Added only after StartProgress, which sets the range anew and would lose steps added earlier.
  if (Switch(kCmdOutputZqr)) AddProgressStep();
  if (Switch(kCmdOutputXml)) AddProgressStep();
  ClearErrorText();
  // What was wrong with the resource when it was read stays in sight.
  for (const std::string& note : loadNotes_) {
    ShowErrorWindow(true);
    AppendErrorText("Warning! :", note);
  }
  // Dropped here so that the notes taken after the save come from this run only; those of the load
  // are kept apart in loadNotes_.
  TakeResourceNotes();
  // Has to come before the save and the conversion, which both work from the option lists and not
  // from the windows.
  StoreAll();
  UpdateHistory(source);
  WriteHistory();

  bool ready = true;
  // A run that reuses the held scene writes it with the attribute it was read with.
  attribute_ = kFreshAttribute;
  if (IsSceneCacheValid()) attribute_ = cacheAttribute_;
  else ready = ReadScene(kind, source);

  // A file that is no scene gets no option resource, as in the batch.
  if (ready && !SaveOptionResource()) {
    if (!saveBoxShown_)
      gui_.MessageBox(main_.get(), "error Save KXR File.", "Write KXR File Error!",
                      kxplat::MB_OK | kxplat::MB_ICONWARNING);
    // A failed save does not stop the run: ready stays true and the targets are converted with the
    // options held in memory.
    main_->SetFocus(kIdResource);
  }
  runNotes_ = loadNotes_;
  for (std::string& note : TakeResourceNotes()) runNotes_.push_back(std::move(note));
  notedLogs_.clear();

  if (ready) {
    WriteSceneCopies(source);
    float frameRate = 30.0f;
    // Read once before the loop, because ConvertTargetEntries writes each entry's rate into this
    // same scene value. A scene without one counts as 30 frames per second.
    if (zqGetValueFloat(&scene_, 0, ZQM_FRAMERATE, &frameRate) != 0) frameRate = 30.0f;
    for (int row = 0; row < kTargetCount; ++row) {
      if (!IsTargetOn(row)) continue;
      // Tells ProgressCallback which row's texts to show; it is set back to kNoTarget after the
      // last target.
      SetConvertingRow(row);
      double ignored = 0;
      TimerGetElapsed(&timer_, &ignored);
      ConvertTargetEntries(frameRate, mode, row);
      ReportStepTime(("Convert " + GetLibrarySettings(row).displayName).c_str());
    }
    SetConvertingRow(kNoTarget);
    if (Switch(kCmdMeasureTime)) {
      double total = 0;
      TimerGetElapsed(&timer_, &total);
      char text[64];
      std::snprintf(text, sizeof text, "%10.3f sec", total);
      AppendErrorText("All Function", text);
    }
  }
  ShowProgressText(49);
  gui_.SetCursor(kxgui::Cursor::Arrow);
}

// Converts or previews one target's current entry, or all of its entries, through the target's own
// library. A problem with one entry is reported and the loop moves on to the next. The callbacks
// are set before the loop and taken out after it, so nothing in the loop may return early.
void DialogFrontEnd::ConvertTargetEntries(float frameRate, int mode, int row) {
  const bool preview = mode == 1;
  SetTargetBusy(row);
  if (!BindTargetLibrary(row)) {
    ClearTargetBusy(row);
    return;
  }
  // Bound while busy: the tick leaves it loaded for the whole target.
  TargetRow& target = GetTargetRow(row);
  LibraryFunctions& fn = *target.fn;
  KxrOptions* list = GetTargetList(row);
  const int first = IsAllEntriesMode(preview) ? 0 : list->current;
  const int last = IsAllEntriesMode(preview) ? list->count - 1 : list->current;
  const std::string exporter = std::string(kExporterTool) + " " + kExporterVersion;
  fn.setExporterName(exporter.c_str());
  EmptyExportFileList();
  fn.setProgressCallback(&ProgressCallback);
  fn.setErrorCallback(&ConverterErrorCallback);
  fn.setWarningCallback(&ConverterWarningCallback);
  fn.setPrintLogCallback(&WriteLogText);
  fn.setOutputFileCallback(&OutputFileCallback);
  // This callback and the overwrite one are optional: a library may lack the function, and its
  // pointer is then null.
  if (fn.setFilesReadyCallback) fn.setFilesReadyCallback(&ExportFilesReadyCallback);
  // The extra bounds cover an empty list and a current index outside it; in both cases no entry is
  // converted.
  for (int e = first; e >= 0 && e <= last && e < list->count; ++e) {
    KXRConvertOptions copy;
    // Works on a copy, so the folder put in below for this run never reaches the option list or
    // the saved resource.
    std::memcpy(&copy, list->entries[e].data, sizeof copy);
    // Set for every entry, as the scene is shared: after an entry with its own 24, the next one
    // without a rate must get the scene's 30 back.
    zqSetValueFloat(&scene_, 0, ZQM_FRAMERATE, copy.useUserFps == 1 ? copy.UserFps : frameRate);
    const std::string dir = ApplyOutputAddPath(row, FieldText(copy.outputDirName, sizeof copy.outputDirName));
    // Done before the log is used, since the checks and notes below concern the entry being
    // converted.
    SetCurrentEntry(row, e);
    if (!preview) {
      KeepRunInputs(fn, main_->GetText(kIdResource));
      // Tested before the first line goes to the log; otherwise writing the notes could already
      // have replaced one of the run's inputs.
      if (const std::string clash = LogReplacesRunInput(); !clash.empty()) {
        ConverterErrorCallback(202, clash.c_str());
        continue;
      }
    }
    WriteResourceNotesToLog();
    if (dir.size() >= sizeof copy.outputDirName) {
      // A cut folder name would put the data somewhere else entirely.
      ConverterErrorCallback(202, ("the output folder is too long: " + dir).c_str());
      continue;
    }
    // Clearing the whole field first removes the rest of a longer old name and leaves the new one
    // terminated, as its length was checked to be below the field size.
    std::memset(copy.outputDirName, 0, sizeof copy.outputDirName);
    std::memcpy(copy.outputDirName, dir.data(), dir.size());
    if (!preview) {
      if (fn.setOverwriteCallback) {
        // Forgets the answer given for the previous entry, so each entry's files are asked about
        // afresh.
        ResetOverwriteAnswer();
        fn.setOverwriteCallback(&OverwriteCallback);
      }
      // The test words follow the record, where the library takes the
      // reserved words that end its own.
      struct {
        KXRConvertOptions record;
        uint32_t words[4];
      } withWords;
      withWords.record = copy;
      GetTestWords(GetTargetOptions(row), withWords.words);
      // A copy of the chunk type, because the record size is raised by the 16 bytes of the four
      // words. The shared type must keep its size for the list and the preview, which pass the
      // plain record.
      KXRChunkType type = *GetTargetChunkType(row);
      type.recordSize = sizeof withWords;
      // Padding between record and words would shift the words away from where the library looks
      // for them; the build stops if there is any.
      static_assert(sizeof withWords == sizeof(KXRConvertOptions) + 16);
      const int r = fn.output(&scene_, &type, &withWords);
      // Runs before the result is tested, so the file list is dealt with after a failed output
      // too.
      PutExportFileListInPlace();
      if (r != 0) {
        gui_.MessageBox(main_.get(), "error Zqr To KX convert.", "Write KX File Error!",
                        kxplat::MB_OK | kxplat::MB_ICONERROR);
      }
    } else {
      fn.setPreviewDllPath(gSearchViewerDllPath.c_str());
      fn.setPreviewDllName(GetLibrarySettings(row).viewerDllName.c_str());
      const int r = fn.preview(&scene_, &target.previewViewer, &target.previewResult[0], &target.previewResult[1], 0,
                               GetTargetChunkType(row), &copy);
      // Both 0 and 1 count as success. For other results previewCheck picks the message: 4 for a
      // viewer without its entry procedure, 6 for no preview, anything else the general error.
      if (r != 0 && r != 1) {
        const std::string caption = GetLibrarySettings(row).viewerDllName + ".dll";
        const int k = fn.previewCheck();
        if (k == 4)
          gui_.MessageBox(main_.get(), "No Preview Entry Procedure.", caption, kxplat::MB_OK | kxplat::MB_ICONWARNING);
        else if (k == 6)
          gui_.MessageBox(main_.get(), "No Preview.", caption, kxplat::MB_OK | kxplat::MB_ICONWARNING);
        else
          gui_.MessageBox(main_.get(), "error Zqr To KX convert.", caption, kxplat::MB_OK | kxplat::MB_ICONERROR);
      }
    }
    // What the converter did not keep, counted in the Export Log.
    ReportNotKept(GetTargetInfo(row).target, ShownEntryName(list->entries[e].name), nullptr);
  }
  // The callbacks come out while the library is still bound; after the unbinding below, fn may no
  // longer be usable.
  fn.setProgressCallback(nullptr);
  fn.setErrorCallback(nullptr);
  fn.setWarningCallback(nullptr);
  fn.setPrintLogCallback(nullptr);
  fn.setOutputFileCallback(nullptr);
  if (fn.setFilesReadyCallback) fn.setFilesReadyCallback(nullptr);
  if (fn.setOverwriteCallback) fn.setOverwriteCallback(nullptr);
  ForgetRunInputs(fn);
  ClearTargetBusy(row);
  UnbindTargetLibraryIfIdle(row);
}

}  // namespace zqkg
