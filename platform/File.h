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
// *error when given) on failure; the old file is then untouched.
bool WriteFileAtomic(std::wstring_view path, std::string_view bytes, std::string* error = nullptr);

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

}  // namespace platform
