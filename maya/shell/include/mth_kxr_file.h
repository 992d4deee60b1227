// .kxr files as the option commands of every plug-in read and write them:
// read into a resource, and written whole through a temporary file that
// replaces the old one only when complete.
#pragma once

#include <kxr.h>

#include <cstdio>
#include <string>
#include <vector>

// Opened for reading in text mode; null for an empty path or no file.
FILE* mthKxrOpenText(const char* path);
// 0 read, -1 unreadable, 1 no such file.
int mthKxrReadInto(KXRAllRes* res, const char* path);
// The header and the resource; false when anything failed (the file is
// then as it was).
bool mthKxrWriteFile(const KXRAllRes* res, const char* path);
// The lock of the file a host text names (under the file system's name of
// it), held while this lives: another program's read-modify-replace of the
// file waits for ours, and ours for theirs. None for an empty name, or when
// it cannot be had (kxrGetFailure says why).
struct MthKxrLock {
  explicit MthKxrLock(const char* path);
  ~MthKxrLock();
  MthKxrLock(const MthKxrLock&) = delete;
  MthKxrLock& operator=(const MthKxrLock&) = delete;
  KXRFileLock* lock = nullptr;
};
// Puts the entries of `chunk` in `edited` (in order, with its current one)
// into the file at `path` under the file's lock, over what the file holds
// now: every other block of it stays as written, and no write happens
// without the lock. With `notes` (a store from the working copy) the file's
// entries meet the copy's: when the plug-in knows what the file held when
// the copy was made (mthKxrNoteKnown), field by field against that, so an
// entry removed in the copy goes from the file, what only another program
// changed stays, and an entry both changed is kept twice (the copy's under
// "<name>_000"); otherwise the file's entries the copy lacks stay after the
// copy's. Each such outcome is a line in `notes`. False with `why` (may be
// null) naming the cause.
bool mthKxrWriteChunk(const KXRAllRes* edited, const char* chunk, const char* path, std::string* why,
                      std::vector<std::string>* notes = nullptr);
// What the plug-in knows the chunk of the file `path` (as given) to hold,
// `res` (null: no entry): what the load command read (what a working copy
// made then holds), nothing once a working copy is begun empty (no load
// stands for it until a store), what a store wrote.
enum class MthKxrKnown { kLoaded, kCopyBegunEmpty, kWritten };
void mthKxrNoteKnown(const char* path, const char* chunk, const KXRAllRes* res, MthKxrKnown how);
// Replaces the chunk's entries in `res` by those known of `path`; false
// when nothing is known.
bool mthKxrKnownInto(const char* path, const char* chunk, KXRAllRes* res);
// The chunk's current entry (its first when none is current): *count, *current
// and name (KXR_NAME_SIZE bytes) of it, and recordSize bytes of its data into
// record. 1 read; 0 no entry; 2 no file; 3 unreadable; 4 an entry without data;
// -1 out of memory. What the caller put in record and name stays on failure.
int mthKxrLoadCurrentEntry(const char* path, const char* chunk, void* record, size_t recordSize, int32_t* current,
                           int32_t* count, char* name);
