// Whole-file replacement that never leaves a half-written file behind.
//
// Data goes into a temporary file in the target's folder (so the final rename
// stays on one file system); Commit() flushes it to disk and renames it over
// the target. Anything short of a successful Commit() removes the temporary
// file and leaves the target as it was; so does SIGINT, SIGTERM or SIGHUP at
// any point (file_batch.h). Errors come back as results with a text from
// strerror; nothing is printed and nothing is thrown.
//
// A target that is a link (symbolic, or a file of several names) gets a new
// file under its own name, unless the writer works inside LinksWrittenThrough.
//
// The first write into a folder finishes what a process that stopped while
// writing there left behind (file_batch.h).
//
// A rename needs no permission on the file it replaces, so Open() first
// refuses what opening the target for writing would refuse: a target the
// user may not write and a folder the user may not create files in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kxplat {

namespace detail {
struct LiveFile;
}

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  // Same as Open(); check IsOpen() or Error() afterwards.
  explicit AtomicFileWriter(const std::string& targetPath);
  ~AtomicFileWriter();

  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Checks the target as CanReplaceFile() does, then creates the temporary
  // file. Aborts any earlier unfinished write.
  bool Open(const std::string& targetPath);
  // On failure the temporary file is removed at once and Commit() will fail.
  bool Write(const void* data, size_t size);
  // fflush + fsync, then rename over the target. The existing target's
  // permission bits are kept. While a FileBatch is open the file waits in
  // it instead (file_batch.h).
  bool Commit();
  // Drops the temporary file; the target is untouched.
  void Abort();

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& TargetPath() const { return target_; }
  const std::string& TempPath() const { return temp_; }
  const std::string& Error() const { return error_; }

 private:
  void Fail(const std::string& what, int err);

  FILE* file_ = nullptr;
  detail::LiveFile* live_ = nullptr;
  bool throughLinks_ = false;
  std::string target_;
  std::string temp_;
  std::string error_;
};

// While one lives (in this copy of the library), a writer whose target is a
// link writes through it, so the link stays and whatever shares the data
// sees the new data: a symbolic link's target is written (one that leads
// nowhere is refused, naming it), and a file of several names is written
// into, its earlier data kept aside until the new data is in place. Outside,
// the name written gets a file of its own, as a backup kept as a hard link
// of the earlier file relies on. A conversion holds one for its outputs and
// textures, the front end for its scene copies.
class LinksWrittenThrough {
 public:
  LinksWrittenThrough();
  ~LinksWrittenThrough();
  LinksWrittenThrough(const LinksWrittenThrough&) = delete;
  LinksWrittenThrough& operator=(const LinksWrittenThrough&) = delete;
};

// Whether the real user could open `targetPath` for writing: its folder
// exists and takes new files, and the target is absent or a writable file.
// Inside LinksWrittenThrough a link is judged by the file it leads to.
// False with `error` naming the path and the cause. Callers that decide
// early whether a file will be written use it; Open() makes the same check.
bool CanReplaceFile(const std::string& targetPath, std::string* error = nullptr);

// A file the run reads (the scene it converts, an option resource of
// another writer): while kept, no writer of this copy of the library
// replaces it, however its path is written or linked, and CanReplaceFile()
// names it. `what` says what it is ("scene", "option resource").
void KeepInputFile(const std::string& path, const std::string& what);
void ForgetInputFiles();
// Whether `path` is one of the kept files; `error` then names both.
bool IsKeptInput(const std::string& path, std::string* error = nullptr);

bool WriteFileAtomic(const std::string& path, const void* data, size_t size,
                     std::string* error = nullptr);

// nullopt (with `error` set) when the file is missing, not a regular file or
// cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  std::string* error = nullptr);

}  // namespace kxplat
