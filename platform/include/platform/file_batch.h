// A set of files that take their places together or not at all.
//
// While a batch is open, every AtomicFileWriter::Commit() of the process
// leaves its file under the temporary name and hands it to the batch.
// PutInPlace() renames them all over their targets; should one rename fail,
// the targets already replaced get their earlier files back. Drop(), or a
// batch destroyed before PutInPlace(), removes the temporary files, so a run
// that fails leaves every file as it was before the run.
//
// Batches nest: an inner one holds the files committed while it is open.
// Readers of the same process that open a target through OpenRegularFile()
// see the file waiting for it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace kxplat {

class FileBatch {
 public:
  FileBatch();
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Every waiting file renamed over its target, in the order committed.
  // False with `error` naming the file and the cause; every target is then
  // as it was before the batch and nothing waits any longer.
  bool PutInPlace(std::string* error = nullptr);
  // Removes every waiting file; returns the targets they were for.
  std::vector<std::string> Drop();

  // The targets of the waiting files, in the order committed.
  std::vector<std::string> Targets() const;
  size_t Size() const;

  // Called by the atomic writer: takes `temp` as the new data of `target`. A
  // file waiting for the same target is removed.
  void Hold(const std::string& temp, const std::string& target);
  // The waiting file for `target`, or empty.
  std::string Waiting(const std::string& target) const;

  // The innermost open batch, or null.
  static FileBatch* Current();
  // The waiting file for `target` in any open batch, innermost first.
  static std::string WaitingInAny(const std::string& target);

 private:
  struct Entry {
    std::string temp;
    std::string target;
  };
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  FileBatch* outer_;
};

// The file a read of `path` should open: the one waiting for it in an open
// batch, else `path` itself.
std::string ReadPathOf(const std::string& path);

// Whether `path` names a regular file, or one waits for it in an open batch.
bool FileExistsOrWaits(const std::string& path);

}  // namespace kxplat
