// The framework's file service: path pieces, one open file, whole-file
// reads and atomic whole-file writes, destination folders.
#pragma once

#include <quillet.h>

#include <cstdio>
#include <string>

class QlFileImpl final : public QlFile {
 public:
  explicit QlFileImpl(Quillet* framework) : framework_(framework) {}
  virtual ~QlFileImpl();

  int GetDirectory(const char* path, char* out, int size) override;
  int GetFileName(const char* path, char* out, int size) override;
  int GetBaseName(const char* path, char* out, int size) override;
  int GetExtension(const char* path, char* out, int size) override;
  int ReplaceExtension(const char* path, const char* extension, char* out) override;
  int Open(const char* path, uint32_t modeFlags) override;
  int Close() override;
  int Read(void* buffer, size_t size) override;
  int Write(const void* buffer, size_t size) override;
  int Seek(int32_t offset, int origin) override;
  int GetFileSize(const char* path, int64_t* size) override;
  int ReadFile(const char* path, void* buffer, size_t size) override;
  int WriteFile(const char* path, const void* buffer, size_t size) override;
  int RemoveFile(const char* path) override;
  int EnterDirectory(const char* path, int reserved) override;
  int LeaveDirectory() override;
  int ReadLine(char* buffer, int size) override;
  int WriteText(const char* text) override;
  int PrintF(const char* format, ...) override;

 private:
  Quillet* framework_;
  FILE* file_ = nullptr;
  uint32_t mode_ = 0;
  // A file opened for writing is written under a temporary name and renamed
  // over the target on Close, unless a write failed.
  std::string target_;
  std::string temp_;
  bool writeFailed_ = false;
  std::string savedDirectory_;
  bool haveSavedDirectory_ = false;
};
