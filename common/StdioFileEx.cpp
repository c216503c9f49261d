#include "common/StdioFileEx.h"

#include <cerrno>
#include <optional>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace common {
namespace {

// The first bytes of a file ("" when it cannot be read).
std::string FileStart(const std::wstring& path, std::size_t count) {
  std::string bytes(count, '\0');
  std::FILE* f = std::fopen(platform::NativePath(path).c_str(), "rb");
  if (!f) return {};
  bytes.resize(std::fread(bytes.data(), 1, count, f));
  std::fclose(f);
  return bytes;
}

const char* FopenMode(unsigned flags) {
  bool readWrite = flags & CStdioFileEx::modeReadWrite;
  if (flags & CStdioFileEx::modeCreate) {
    if (flags & CStdioFileEx::modeNoTruncate) return readWrite ? "a+" : "a";
    return readWrite ? "w+" : "w";
  }
  if (flags & CStdioFileEx::modeWrite) return "a";
  return readWrite ? "r+" : "r";
}

bool IsDbcsLead(int codePage, unsigned char b) {
  switch (codePage) {
    case 932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

// How many bytes at the end of a cut piece begin a character that the cut left incomplete.
std::size_t IncompleteTail(std::string_view piece, int codePage) {
  if (codePage == platform::kCodePageUtf8) {
    std::size_t back = 0;
    while (back < 3 && back < piece.size() &&
           (static_cast<unsigned char>(piece[piece.size() - 1 - back]) & 0xC0) == 0x80)
      ++back;
    if (back == piece.size()) return 0;
    auto lead = static_cast<unsigned char>(piece[piece.size() - 1 - back]);
    std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return need > back + 1 ? back + 1 : 0;
  }
  std::size_t i = 0;
  while (i < piece.size()) i += IsDbcsLead(codePage, static_cast<unsigned char>(piece[i])) ? 2 : 1;
  return i > piece.size() ? 1 : 0;
}

// Narrow text in a code page, "#" in place of each character the code page lacks.
std::string ToNarrow(std::wstring_view text, int codePage) {
  if (codePage == platform::kCodePageUtf8) return platform::WideToUtf8(text);
  if (platform::CodePageHolds(text, codePage)) return platform::WideToCodePage(text, codePage);
  std::string out;
  for (wchar_t c : text) {
    const std::wstring_view one(&c, 1);
    out += platform::CodePageHolds(one, codePage) ? platform::WideToCodePage(one, codePage) : "#";
  }
  return out;
}

FileException WriteError(int code) {
  return FileException(code, "the file could not be written: " + platform::ErrnoText(code));
}

bool Truncates(unsigned flags) {
  return (flags & CStdioFileEx::modeCreate) && !(flags & CStdioFileEx::modeNoTruncate);
}

void StripLineEnd(std::wstring& line) {
  if (line.size() >= 2 && line.ends_with(L"\r\n")) {
    line.resize(line.size() - 2);
  } else if (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) {
    line.pop_back();
  }
}

// The whole file and a zero after it, as the probes test it; nullopt when it cannot be read.
std::optional<std::string> ProbeBuffer(std::wstring_view path) {
  std::string bytes;
  if (!platform::ReadFileBytes(platform::ExistingFileOr(path), bytes)) return std::nullopt;
  bytes.push_back('\0');
  return bytes;
}

}  // namespace

CStdioFileEx::~CStdioFileEx() {
  try {
    Close();
  } catch (const FileException&) {
    // A destructor cannot report; callers that care call Close themselves.
  }
}

void CStdioFileEx::SetCodePage(int codePage) { codePage_ = callerCodePage_ = codePage; }

int CStdioFileEx::NarrowCodePage() const {
  return codePage_ == -1 ? platform::AnsiCodePage() : codePage_;
}

bool CStdioFileEx::Open(std::wstring_view path, unsigned flags, FileError* error) {
  Close();
  path_ = platform::ExistingFileOr(path);
  // A file opened for reading is decoded by the one rule for text files; one that is written
  // (replaced or appended to) keeps the mark of its start.
  std::string bytes;
  bool reading = !(flags & modeWrite) && !Truncates(flags);
  if (reading) {
    // A byte-order mark tells the encoding alone: only a file without one is read whole.
    std::string start = FileStart(path_, 3);
    if (platform::ByteOrderMarkOf(start) != platform::TextMark::None)
      bytes = std::move(start);
    else
      reading = platform::ReadFileBytes(path_, bytes);
  }
  if (reading) {
    encoding_ = platform::DetectTextEncoding(bytes, narrowCodePages_);
  } else {
    encoding_ = {};
    encoding_.mark = platform::ByteOrderMarkOf(FileStart(path_, 3));
    encoding_.utf16 = encoding_.mark == platform::TextMark::Utf16Le;
  }
  utf16Mark_ = encoding_.mark == platform::TextMark::Utf16Le;
  utf8Mark_ = encoding_.mark == platform::TextMark::Utf8;
  if (encoding_.utf16) flags = (flags ^ typeText) | typeBinary;
  flags_ = flags;
  // The caller's code page holds for every narrow file without a UTF-8 mark, also on reuse.
  codePage_ = utf8Mark_ ? platform::kCodePageUtf8 : callerCodePage_;
  // ASCII reads alike in every code page and keeps the ANSI one. The whole file is scanned
  // for that only where the answer can change the code page.
  const auto ascii = [&] {
    const int longest = platform::LongestUtf8Sequence(bytes);
    return longest == 0 || longest == 1;
  };
  if (reading && codePage_ == -1 && !encoding_.utf16 && !utf8Mark_ &&
      encoding_.codePage != platform::AnsiCodePage() && !ascii())
    codePage_ = encoding_.codePage;
  if (!encoding_.utf16 && !utf8Mark_) encoding_.codePage = NarrowCodePage();
  carry_.clear();
  if (!encoding_.utf16 && !platform::IsCodePageSupported(NarrowCodePage())) {
    // Every line would read empty and every character be written as "#".
    if (error)
      *error = FileError{EINVAL, path_,
                         "code page " + std::to_string(NarrowCodePage()) + " is not supported"};
    return false;
  }
  file_ = std::fopen(platform::NativePath(path_).c_str(), FopenMode(flags));
  if (!file_) {
    if (error) *error = FileError{errno, path_, platform::ErrnoText(errno)};
    return false;
  }
  if (*FopenMode(flags) == 'a') std::fseek(file_, 0, SEEK_END);
  atStart_ = std::ftell(file_) == 0;
  writing_ = false;
  return true;
}

void CStdioFileEx::Close() {
  if (!file_) return;
  bool failed = std::fclose(file_) != 0 && writing_;
  int code = errno;
  file_ = nullptr;
  if (failed) throw WriteError(code);
}

int CStdioFileEx::GetByte() {
  if (!carry_.empty()) {
    auto b = static_cast<unsigned char>(carry_.front());
    carry_.erase(0, 1);
    return b;
  }
  return platform::ReadByte(file_);
}

bool CStdioFileEx::ReadString(std::wstring& line) { return ReadText(line, kNarrowPiece); }

bool CStdioFileEx::ReadLine(std::wstring& line) { return ReadText(line, std::string::npos); }

bool CStdioFileEx::ReadText(std::wstring& line, std::size_t narrowLimit) {
  if (!file_) return false;
  if (atStart_) {
    atStart_ = false;
    // The mark is no part of the first line.
    const std::size_t mark = platform::MarkSize(encoding_.mark);
    for (std::size_t i = 0; i < mark; ++i) GetByte();
  }
  bool read = encoding_.utf16 ? ReadUtf16Line(line) : ReadNarrowPiece(line, narrowLimit);
  if (read) StripLineEnd(line);
  return read;
}

bool CStdioFileEx::ReadUtf16Line(std::wstring& line) {
  line.clear();
  std::string& bytes = lineBytes_;
  bytes.clear();
  for (;;) {
    int lo = GetByte();
    if (lo == EOF) break;
    int hi = GetByte();
    if (encoding_.bigEndian && hi != EOF) std::swap(lo, hi);
    bytes += static_cast<char>(lo);
    if (hi == EOF) break;
    bytes += static_cast<char>(hi);
    if (lo == '\n' && hi == 0) break;
  }
  if (std::ferror(file_)) throw FileException(errno, "the file could not be read");
  if (bytes.empty()) return false;
  line = platform::Utf16LEToWide(bytes);
  return true;
}

bool CStdioFileEx::ReadNarrowPiece(std::wstring& line, std::size_t limit) {
  std::string piece;
  bool ended = false;
  while (piece.size() < limit) {
    int b = GetByte();
    if (b == EOF) {
      ended = true;
      break;
    }
    // Text mode reads CR LF as LF.
    if (b == '\r' && TextMode()) {
      int next = GetByte();
      if (next == '\n')
        b = '\n';
      else if (next != EOF)
        carry_.insert(carry_.begin(), static_cast<char>(next));
    }
    piece += static_cast<char>(b);
    if (b == '\n') {
      ended = true;
      break;
    }
  }
  if (piece.empty()) return false;  // the line keeps its previous content
  if (!ended) {
    std::size_t tail = IncompleteTail(piece, NarrowCodePage());
    if (tail < piece.size()) {
      carry_.insert(0, piece.substr(piece.size() - tail));
      piece.resize(piece.size() - tail);
    }
  }
  line = platform::CodePageToWide(piece, NarrowCodePage());
  return true;
}

void CStdioFileEx::WriteBytes(const std::string& bytes) {
  writing_ = true;
  atStart_ = false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throw WriteError(errno);
}

void CStdioFileEx::WriteString(std::wstring_view text) {
  if (!file_) throw FileException(EBADF, "the file is not open");
  if (flags_ & modeWriteUnicode) {
    std::string bytes = atStart_ ? "\xFF\xFE" : "";
    WriteBytes(bytes + platform::WideToUtf16LE(text));
    return;
  }
  std::string narrow = ToNarrow(text, NarrowCodePage());
  if (TextMode()) {
    std::string translated;
    translated.reserve(narrow.size());
    for (char c : narrow) {
      if (c == '\n') translated += '\r';
      translated += c;
    }
    narrow.swap(translated);
  }
  WriteBytes(narrow);
}

bool IsUtf8File(std::wstring_view path) {
  auto buffer = ProbeBuffer(path);
  if (!buffer) return false;
  const std::size_t size = buffer->size() - 1;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>((*buffer)[i]); };
  auto isTrail = [&](std::size_t i) { return at(i) >= 0x80 && at(i) <= 0xBF; };
  std::size_t i = 0;
  for (int chars = 0; chars < 21 && i < size; ++chars) {
    unsigned char b = at(i);
    if (b < 0x80) {
      i += 1;
    } else if (b <= 0xBF || b >= 0xF0) {
      return false;
    } else if (b <= 0xDF) {
      if (i + 1 >= size) return true;
      if (!isTrail(i + 1)) return false;
      i += 2;
    } else {
      if (i + 2 >= size) return true;
      if (!isTrail(i + 1) || !isTrail(i + 2)) return false;
      i += 3;
    }
  }
  return true;
}

bool IsUtf16File(std::wstring_view path) {
  auto buffer = ProbeBuffer(path);
  if (!buffer) return false;
  const std::size_t size = buffer->size() - 1;
  auto at = [&](std::size_t i) { return static_cast<unsigned char>((*buffer)[i]); };
  if (size >= 2 && at(0) == 0xFF && at(1) == 0xFE) return true;
  std::size_t i = 0;
  for (int steps = 0; steps < 21 && i < size; ++steps) {
    // The zero after the file stands in for a missing second byte.
    if (at(i) == 0) {
      i += 2;
    } else if ((at(i) & 0xD8) == 0xD8 && (at(i + 1) & 0xDC) == 0xDC) {
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace common
