// Line-oriented text file that reads by the one decoder of text files (platform::
// DetectTextEncoding): UTF-16LE after FF FE, UTF-16BE after FE FF, UTF-8 after EF BB BF,
// UTF-16 of either order without a mark, else narrow text in the code page set; by default
// the ANSI code page, or UTF-8 when the file's bytes are UTF-8 by that rule.
// Every data file of the program (base lists, user files, term files, import lists) is read
// through it; the dictionaries also write their narrow reports with it.
#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"

namespace common {

// Why an Open failed.
struct FileError {
  int code = 0;  // errno
  std::wstring path;
  std::string message;  // "No such file or directory", "code page 1 is not supported"
};

// A read error of a UTF-16 file, or a write error.
class FileException : public std::runtime_error {
 public:
  FileException(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

class CStdioFileEx {
 public:
  static constexpr unsigned modeRead = 0x0000;
  static constexpr unsigned modeWrite = 0x0001;
  static constexpr unsigned modeReadWrite = 0x0002;
  static constexpr unsigned modeCreate = 0x1000;
  static constexpr unsigned modeNoTruncate = 0x2000;
  static constexpr unsigned typeText = 0x4000;
  static constexpr unsigned typeBinary = 0x8000;
  static constexpr unsigned modeWriteUnicode = 0x20000;

  // A narrow line comes back in pieces of at most this many bytes.
  static constexpr std::size_t kNarrowPiece = 4095;

  CStdioFileEx() = default;
  ~CStdioFileEx();
  CStdioFileEx(const CStdioFileEx&) = delete;
  CStdioFileEx& operator=(const CStdioFileEx&) = delete;

  // Code page of narrow text; -1 is the ANSI code page, resolved at each conversion.
  void SetCodePage(int codePage);
  // The code pages of a file's narrow text when it is not UTF-8, tried in order (a member's
  // language written in another code page than the ANSI one); empty for the common rule.
  // Applies to the following opens for reading.
  void SetNarrowCodePages(std::vector<int> codePages) { narrowCodePages_ = std::move(codePages); }

  // Probes the marks, then opens the file (a UTF-16 file always as raw bytes). A file that
  // differs only in letter case is taken when path does not exist. Fails (EINVAL) when the
  // narrow code page is one the system cannot convert.
  bool Open(std::wstring_view path, unsigned flags, FileError* error = nullptr);
  // False at the end of the file. A UTF-16 line comes back whole, a narrow one in pieces of
  // kNarrowPiece bytes that never split a character; the line end is removed, and so is the
  // byte-order mark before the first line. Throws FileException on a UTF-16 read error.
  bool ReadString(std::wstring& line);
  // As ReadString, but a narrow line comes back whole however long it is: for readers that
  // build entries or records from lines.
  bool ReadLine(std::wstring& line);
  // Writes text without adding a line end: UTF-16LE (after FF FE at the start of the file) with
  // modeWriteUnicode, else narrow text in the code page with "#" for characters it lacks and,
  // in text mode, CR LF for every LF. Throws FileException when the bytes cannot be written.
  void WriteString(std::wstring_view text);
  // Throws FileException when written bytes could not be flushed.
  void Close();

  bool IsOpen() const { return file_ != nullptr; }
  bool HasUtf16Mark() const { return utf16Mark_; }
  // How the file opened for reading is written (mark, UTF-16 order or narrow code page).
  const platform::TextEncoding& Encoding() const { return encoding_; }
  bool HasUtf8Mark() const { return utf8Mark_; }
  unsigned OpenFlags() const { return flags_; }
  int CodePage() const { return codePage_; }
  const std::wstring& FilePath() const { return path_; }

 private:
  bool TextMode() const { return !(flags_ & typeBinary); }
  int NarrowCodePage() const;
  int GetByte();
  bool ReadUtf16Line(std::wstring& line);
  bool ReadNarrowPiece(std::wstring& line, std::size_t limit);
  bool ReadText(std::wstring& line, std::size_t narrowLimit);
  void WriteBytes(const std::string& bytes);

  std::FILE* file_ = nullptr;
  std::wstring path_;
  bool utf16Mark_ = false;
  bool utf8Mark_ = false;
  platform::TextEncoding encoding_;
  std::vector<int> narrowCodePages_;
  unsigned flags_ = typeText | modeReadWrite;
  int codePage_ = -1;
  int callerCodePage_ = -1;
  bool atStart_ = false;
  bool writing_ = false;
  std::string carry_;  // bytes read ahead: the start of a character cut off a piece
  std::string lineBytes_;  // the bytes of the UTF-16 line being read, kept for the next
};

// The probes that decide how a plain-text file without a mark is loaded; both look at the
// first characters only and are false when the file cannot be read.
bool IsUtf8File(std::wstring_view path);
bool IsUtf16File(std::wstring_view path);

}  // namespace common
