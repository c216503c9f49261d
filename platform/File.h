// Whole-file reads and crash-safe rewrites.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// Reads the whole file; false (and out cleared) when it cannot be read.
bool ReadFileBytes(std::wstring_view path, std::string& out);

// Writes to a temporary file in the same folder, fsyncs it and renames it over path, so a
// crash leaves either the old or the new file, never half of one. false (with a reason in
// *error when given, and errno set to the failing call's) on failure; the old file is then
// untouched. A path that names a folder fails with EISDIR.
bool WriteFileAtomic(std::wstring_view path, std::string_view bytes, std::string* error = nullptr);

// What tells this file's present content from any earlier one: device, file number, size and
// time of the last change. Every WriteFileAtomic of the path changes it. Empty when there is
// no such file.
std::string FileIdentity(std::wstring_view path);

// Removes this user's temporary files of rewrites that were cut off in folder: the names
// ".NAME.tmpPID-N" the rewrites above make, whose process PID is gone and which no writer
// holds. Anything else, and the file of a live writer, stays. The rewrites call it for their
// folder before they write; the program also calls it at start-up and for an opened project.
// Returns how many files were removed.
int RemoveStaleTempFiles(std::wstring_view folder);
// Removes this user's files in folder named prefix + PID + "-" + N + suffix (N a number) whose
// process PID is gone: the work files a process names after itself and a kill leaves behind.
// Returns how many files were removed.
int RemoveStaleProcessFiles(std::wstring_view folder, std::string_view prefix,
                            std::string_view suffix);

// Makes the file at path when it is missing (empty) and gives it mode 0600, so that only its
// owner reads and writes it; an existing file keeps its content. False when it can be neither
// made nor narrowed.
bool CreatePrivateFile(std::wstring_view path);

// How CreateNewFile went.
enum class NewFileResult { Created, Exists, Failed };
// Makes an empty file at path only when nothing stands there yet (mode 0666 less the umask):
// Exists when something does, Failed when the file cannot be made for another reason.
NewFileResult CreateNewFile(std::wstring_view path);

// The next byte of a stream that one thread reads, or EOF; no stream lock per byte.
int ReadByte(std::FILE* stream);

// The same rewrite for a file written piece by piece, so a large file need not be built in
// memory first. Nothing replaces path until Commit succeeds; destroying an uncommitted writer
// removes its temporary file.
class AtomicFileWriter {
 public:
  AtomicFileWriter();
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(std::wstring_view path, std::string* error = nullptr);
  bool Write(std::string_view bytes, std::string* error = nullptr);
  bool Commit(std::string* error = nullptr);

 private:
  struct State;
  State* state_;
};

// A file opened for reading at any offset: each read names its own, so there is no shared
// position. Closed when destroyed.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False when the file cannot be opened for reading; a file opened before is closed first.
  bool Open(std::wstring_view path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The file's size when it was opened; 0 when none is open.
  long long Size() const { return size_; }
  // Reads up to size bytes from offset into buffer; an interrupted read is taken up again.
  // How many bytes it read: fewer than size at the end of the file or on a read error, 0
  // when no file is open.
  std::size_t ReadAt(long long offset, char* buffer, std::size_t size) const;

 private:
  int fd_ = -1;
  long long size_ = 0;
};

}  // namespace platform
