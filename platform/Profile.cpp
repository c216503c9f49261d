/*
 * Reads and rewrites ini text while keeping the bytes of lines that no change touches. Parse
 * splits the bytes into lines, classifies them and files them under a preamble or their section;
 * hash indexes then point lookups at the first section and first key of a name. Set and the Delete
 * methods edit those lines and keep the indexes in step, and Serialize puts out raw bytes for
 * untouched lines and newly encoded text for the rest. The free functions load the file anew on
 * each call under one process-wide lock; those that write also lock the file's folder before
 * loading, so the load, the change and the replacement form one step.
 */
#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"

namespace platform {
namespace {

// One lock for every profile file: cloud workers write keys while the main thread reads.
std::recursive_mutex& ProfileLock() {
  // Recursive because a change callback run by UpdateProfile may call the free functions here on
  // the same thread; a plain mutex would then block on itself.
  static std::recursive_mutex lock;
  return lock;
}

// Keeps other processes out of a load-change-replace: an flock on the file's folder, since
// the rename gives the file a new inode and a lock on the file itself would guard nothing.
// Taken under ProfileLock, so one thread of the process at a time; a nested update of a file
// in the same folder shares the lock already held.
class FolderWriteLock {
 public:
  // The first holder of a folder opens and locks it, and nested holders just raise the depth. A
  // second open of the same folder would get a flock of its own, which would wait for the first
  // one for ever within this same thread.
  explicit FolderWriteLock(std::wstring_view path) {
    std::wstring folder = FolderOf(path);
    folder_ = folder.empty() ? std::string(".") : NativePath(folder);
    // Creates the entry with depth 0 on first use. The map has no lock of its own, so ProfileLock
    // must be held here and in the destructor; callers declare their guard before this object, so
    // it is released after it.
    Held& held = HeldLocks()[folder_];
    if (held.depth++ > 0) return;
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile; an inherited copy would
    // hold the flock after the close here.
    held.fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened cannot take the new file either; the save reports that.
    if (held.fd < 0) return;
    // A signal can end the wait before the lock is granted; the call is then repeated.
    while (::flock(held.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderWriteLock() {
    auto& locks = HeldLocks();
    // The entry is there, since the constructor made it even when the open failed; in that case fd
    // is still -1 and there is nothing to close.
    auto it = locks.find(folder_);
    if (--it->second.depth > 0) return;
    if (it->second.fd >= 0) ::close(it->second.fd);  // closing releases the flock
    locks.erase(it);
  }
  FolderWriteLock(const FolderWriteLock&) = delete;
  FolderWriteLock& operator=(const FolderWriteLock&) = delete;

 private:
  // The descriptor and the count of live FolderWriteLock objects for one folder.
  struct Held {
    int fd = -1;
    int depth = 0;
  };
  static std::unordered_map<std::string, Held>& HeldLocks() {
    static std::unordered_map<std::string, Held> locks;
    return locks;
  }

  std::string folder_;
};

// Line breaks are not blanks here, so Trim leaves them in a name and HasLineBreak can still find
// them.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

// The result is a view into the argument and must not outlive it; callers that keep it copy it
// into a std::wstring.
std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Used for defaults, whose leading blanks stay: "  x " becomes "  x".
std::wstring_view TrimEnd(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names match without regard to ASCII case; other characters compare exactly.
std::wstring Fold(std::wstring_view s) {
  std::wstring out(s);
  for (auto& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

bool HasLineBreak(std::wstring_view s) {
  return s.find_first_of(L"\r\n") != std::wstring_view::npos;
}

// Takes off one pair of equal quotes, so "a" in double quotes gives a. A lone quote character is
// shorter than two and stays, as does text whose two ends differ.
std::wstring Unquote(std::wstring_view v) {
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::wstring(v);
}

// A raw line break in a value would split the entry into two lines on the next read.
std::wstring FlattenLineBreaks(std::wstring_view value) {
  std::wstring out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    wchar_t c = value[i];
    // Skips the LF of a CR LF pair while c is still the CR, so the pair gives one blank: "a", CR
    // LF, "b" becomes "a b", whereas two separate LFs give two blanks.
    if (c == L'\r' && i + 1 < value.size() && value[i + 1] == L'\n') ++i;
    out += (c == L'\r' || c == L'\n') ? L' ' : c;
  }
  return out;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char b) { return static_cast<unsigned char>(b) < 0x80; });
}

// Called for single lines after the mark has been cut off, so it need not look for one.
std::wstring Decode(std::string_view bytes, ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::Utf16Le:
      return Utf16LEToWide(bytes);
    case ProfileEncoding::Utf8WithMark:
    case ProfileEncoding::Utf8:
      return Utf8ToWide(bytes);
    case ProfileEncoding::Ansi:
      // ASCII bytes have the same values as wide characters, so plain ASCII lines need no code
      // page conversion.
      if (IsAscii(bytes)) return std::wstring(bytes.begin(), bytes.end());
      return AnsiToWide(bytes);
  }
  return {};
}

std::string Encode(std::wstring_view text, ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::Utf16Le:
      return WideToUtf16LE(text);
    case ProfileEncoding::Utf8WithMark:
    case ProfileEncoding::Utf8:
      return WideToUtf8(text);
    case ProfileEncoding::Ansi:
      return WideToAnsi(text);
  }
  return {};
}

// A mark decides first; without one the content is judged as UTF-8 or ANSI. Parse cuts off as many
// bytes as the mark found here has.
ProfileEncoding DetectEncoding(std::string_view bytes) {
  switch (ByteOrderMarkOf(bytes)) {
    case TextMark::Utf16Le: return ProfileEncoding::Utf16Le;
    case TextMark::Utf8: return ProfileEncoding::Utf8WithMark;
    default: break;
  }
  return NarrowTextCodePage(bytes) == kCodePageUtf8 ? ProfileEncoding::Utf8 : ProfileEncoding::Ansi;
}

enum class LineKind { Other, Blank, Section, Entry };

// A line is held in two forms: text and eol for reading and changing, raw for writing it back as
// it was. New lines start dirty with no raw bytes; Parse clears the flag for lines it read.
struct Line {
  std::wstring text;
  std::wstring eol;
  std::string raw;  // bytes as read (text and eol) while the line is untouched
  bool dirty = true;
  LineKind kind = LineKind::Other;
  std::wstring name;  // section name or key, trimmed
};

// Derives kind and name from text, so it has to run again whenever text changes; MakeLine and
// AddLine see to that.
void Classify(Line& line) {
  std::wstring_view t = Trim(line.text);
  line.name.clear();
  if (t.empty()) {
    line.kind = LineKind::Blank;
  } else if (t.front() == L'[') {
    // The last "]" closes the name and what follows it is ignored: "[a]b] x" names the section
    // "a]b". A "[" without any "]" is kept as a line of no meaning.
    auto close = t.rfind(L']');
    line.kind = close == std::wstring_view::npos ? LineKind::Other : LineKind::Section;
    if (line.kind == LineKind::Section) line.name = Trim(t.substr(1, close - 1));
  } else if (t.front() == L';') {
    line.kind = LineKind::Other;
  } else {
    // Without "=" find gives npos and the whole line becomes the key name. A line such as "=5" has
    // an empty name and is no entry.
    line.name = Trim(t.substr(0, t.find(L'=')));
    line.kind = line.name.empty() ? LineKind::Other : LineKind::Entry;
  }
}

// A key written without "=" has no value: readers take their default for it.
std::optional<std::wstring> EntryValue(const Line& line) {
  // The first "=" ends the key, so later ones belong to the value: "size = 10 = x" gives "10 = x".
  auto eq = line.text.find(L'=');
  if (eq == std::wstring::npos) return std::nullopt;
  return Unquote(Trim(std::wstring_view(line.text).substr(eq + 1)));
}

// Holds the header line and the lines up to the next header, comments and blanks among them, so
// the file can be written back in its order.
struct Section {
  Line header;
  std::vector<Line> lines;
  // Positions in lines, which shift when a line is erased or inserted before them; IndexKeys
  // rebuilds them.
  std::unordered_map<std::wstring, std::size_t> keys;  // folded key -> first line

  void IndexKeys() {
    keys.clear();
    // emplace leaves an existing entry alone, so the first of several equal keys wins.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == LineKind::Entry) keys.emplace(Fold(lines[i].name), i);
  }
  const Line* Find(std::wstring_view key) const {
    auto it = keys.find(Fold(key));
    return it == keys.end() ? nullptr : &lines[it->second];
  }
};

// Splits the body into lines at CR LF, LF or CR; unitSize 2 reads UTF-16LE units.
template <typename Fn>
void SplitLines(std::string_view body, std::size_t unitSize, Fn&& emit) {
  // Whole units are compared because a single byte may mislead in UTF-16: U+010A is stored as 0A
  // 01, and its first byte alone would look like a line feed.
  auto unit = [&](std::size_t i) -> std::uint32_t {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(body[k]); };
    return unitSize == 1 ? b(i) : (b(i) | (b(i + 1) << 8));
  };
  // Rounds down to whole units so that unit never reads past the end: 7 bytes of UTF-16 give 6.
  // The odd byte still goes out with the last line.
  std::size_t units = body.size() / unitSize * unitSize;
  std::size_t start = 0, i = 0;
  while (i < units) {
    std::uint32_t u = unit(i);
    if (u != '\r' && u != '\n') {
      i += unitSize;
      continue;
    }
    std::size_t eolEnd = i + unitSize;
    // For "a", CR LF, "b" the CR at 1 moves eolEnd from 2 to 3, so "a" is emitted with both
    // characters as its ending and "b" starts at 3.
    if (u == '\r' && eolEnd < units && unit(eolEnd) == '\n') eolEnd += unitSize;
    emit(body.substr(start, i - start), body.substr(i, eolEnd - i));
    start = i = eolEnd;
  }
  // The last line has no ending of its own. A body that ends with a line break leaves nothing
  // here, so no empty extra line appears.
  if (start < body.size()) emit(body.substr(start), std::string_view());
}

bool ValidSectionName(std::wstring_view s) {
  return !Trim(s).empty() && !HasLineBreak(s) && s.find(L']') == std::wstring_view::npos;
}

// A leading "[" or ";" would make the written line a section header or a comment on the next read,
// and a "=" would cut the name short.
bool ValidKeyName(std::wstring_view k) {
  std::wstring_view t = Trim(k);
  return !t.empty() && !HasLineBreak(k) && k.find(L'=') == std::wstring_view::npos &&
         t.front() != L'[' && t.front() != L';';
}

}  // namespace

struct ProfileFile::Impl {
  std::wstring path;
  ProfileEncoding encoding = ProfileEncoding::Utf8WithMark;
  // The ending given to added lines: the first one found in the file, or CR LF when there is none.
  std::wstring newline = L"\r\n";
  // Lines before the first section header. They are written back, but key lookups do not reach
  // them.
  std::vector<Line> preamble;
  std::vector<Section> sections;
  // Holds positions, not pointers, because sections may move in memory when the vector grows.
  std::unordered_map<std::wstring, std::size_t> sectionIndex;  // folded name -> first section
  std::string refusal;  // why the last Set was refused

  // The defaults set here are those of a new file. The path stays, as Parse may be called on an
  // object that already has one.
  void Clear() {
    refusal.clear();
    encoding = ProfileEncoding::Utf8WithMark;
    newline = L"\r\n";
    preamble.clear();
    sections.clear();
    sectionIndex.clear();
  }

  void IndexSections() {
    sectionIndex.clear();
    for (std::size_t i = 0; i < sections.size(); ++i)
      sectionIndex.emplace(Fold(sections[i].header.name), i);
  }

  Section* FindSection(std::wstring_view name) {
    auto it = sectionIndex.find(Fold(name));
    return it == sectionIndex.end() ? nullptr : &sections[it->second];
  }
  const Section* FindSection(std::wstring_view name) const {
    // The cast is harmless because the other overload changes nothing; the result is const again.
    return const_cast<Impl*>(this)->FindSection(name);
  }

  void AddLine(Line line) {
    Classify(line);
    if (line.kind == LineKind::Section) {
      sections.push_back(Section{std::move(line), {}, {}});
    } else if (sections.empty()) {
      preamble.push_back(std::move(line));
    } else {
      sections.back().lines.push_back(std::move(line));
    }
  }

  void Parse(std::string_view bytes) {
    Clear();
    encoding = DetectEncoding(bytes);
    std::string_view body = bytes;
    if (encoding == ProfileEncoding::Utf16Le) body.remove_prefix(2);
    if (encoding == ProfileEncoding::Utf8WithMark) body.remove_prefix(3);
    bool newlineSeen = false;
    // raw takes content and ending together, so writing the raw parts in order after the mark
    // gives back the bytes that were read.
    SplitLines(body, encoding == ProfileEncoding::Utf16Le ? 2 : 1,
               [&](std::string_view content, std::string_view eol) {
                 Line line;
                 line.text = Decode(content, encoding);
                 line.eol = Decode(eol, encoding);
                 line.raw.assign(content);
                 line.raw.append(eol);
                 line.dirty = false;
                 if (!newlineSeen && !line.eol.empty()) {
                   newline = line.eol;
                   newlineSeen = true;
                 }
                 AddLine(std::move(line));
               });
    for (auto& s : sections) s.IndexKeys();
    IndexSections();
  }

  // The line that stands last in the file, for a section about to be appended; null when the file
  // has no lines.
  Line* LastLine() {
    if (!sections.empty()) {
      Section& s = sections.back();
      return s.lines.empty() ? &s.header : &s.lines.back();
    }
    return preamble.empty() ? nullptr : &preamble.back();
  }

  // The line before a new one must end; an untouched line keeps its bytes.
  void EnsureEol(Line* line) {
    if (!line || !line->eol.empty()) return;
    line->eol = newline;
    // An odd byte at the end of a UTF-16 file would shift every unit after it.
    if (encoding == ProfileEncoding::Utf16Le && line->raw.size() % 2) line->dirty = true;
    // Serialize writes raw for an untouched line, so the ending must be added there as well as in
    // eol.
    if (!line->dirty) line->raw += Encode(newline, encoding);
  }

  Line MakeLine(std::wstring text) {
    Line line;
    line.text = std::move(text);
    line.eol = newline;
    Classify(line);
    return line;
  }

  // An ANSI file that cannot hold a new text becomes UTF-8 with its mark, unless one of its
  // lines holds bytes its code page cannot read: re-encoding would replace them for good, so
  // the change is refused and the file stays as it is.
  bool MakeRoomFor(std::wstring_view text) {
    // Set passes the section, key and value joined together, just to test their characters in one
    // go.
    if (encoding != ProfileEncoding::Ansi || CodePageHolds(text, AnsiCodePage())) return true;
    if (!AllLinesReadable()) {
      refusal = "the file holds bytes that are not valid in code page " +
                std::to_string(AnsiCodePage()) + " and cannot take this value";
      return false;
    }
    encoding = ProfileEncoding::Utf8WithMark;
    // Raw bytes are in the old code page and would be misread under the new mark, so each line
    // must be encoded again from its text.
    auto touch = [](Line& l) { l.dirty = true; };
    std::for_each(preamble.begin(), preamble.end(), touch);
    for (auto& s : sections) {
      touch(s.header);
      std::for_each(s.lines.begin(), s.lines.end(), touch);
    }
    return true;
  }

  bool AllLinesReadable() const {
    // A dirty line is written from its text, so its raw bytes no longer matter.
    auto readable = [](const Line& l) { return l.dirty || IsValidInCodePage(l.raw, AnsiCodePage()); };
    if (!std::all_of(preamble.begin(), preamble.end(), readable)) return false;
    return std::all_of(sections.begin(), sections.end(), [&](const Section& s) {
      return readable(s.header) && std::all_of(s.lines.begin(), s.lines.end(), readable);
    });
  }

  std::string Serialize() const {
    std::string out;
    // The mark is written here once, since Encode runs for single lines.
    if (encoding == ProfileEncoding::Utf16Le) out = "\xFF\xFE";
    if (encoding == ProfileEncoding::Utf8WithMark) out = "\xEF\xBB\xBF";
    auto put = [&](const Line& l) {
      if (l.dirty) {
        out += Encode(l.text, encoding);
        out += Encode(l.eol, encoding);
      } else {
        out += l.raw;
      }
    };
    std::for_each(preamble.begin(), preamble.end(), put);
    for (const auto& s : sections) {
      put(s.header);
      std::for_each(s.lines.begin(), s.lines.end(), put);
    }
    return out;
  }
};

ProfileFile::ProfileFile() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the deleter of unique_ptr requires. A moved-from object
// has no Impl and may just be destroyed or assigned to.
ProfileFile::~ProfileFile() = default;
ProfileFile::ProfileFile(ProfileFile&&) noexcept = default;
ProfileFile& ProfileFile::operator=(ProfileFile&&) noexcept = default;

bool ProfileFile::Load(std::wstring_view path) {
  impl_->Clear();
  // Set before the read, so a file that does not exist yet still has a path for Save to create it
  // at.
  impl_->path = ExistingFileOr(path);
  std::string bytes;
  if (!ReadFileBytes(impl_->path, bytes)) return false;
  impl_->Parse(bytes);
  return true;
}

void ProfileFile::Parse(std::string_view bytes) { impl_->Parse(bytes); }

std::string ProfileFile::Serialize() const { return impl_->Serialize(); }

bool ProfileFile::Save(std::string* error) const { return SaveAs(impl_->path, error); }

// Writes a copy and leaves the object's own path alone. An object filled by Parse and never given
// to Load has an empty path, which is refused here when Save is called.
bool ProfileFile::SaveAs(std::wstring_view path, std::string* error) const {
  if (path.empty()) {
    if (error) *error = "no file path";
    return false;
  }
  return WriteFileAtomic(path, impl_->Serialize(), error);
}

const std::wstring& ProfileFile::Path() const { return impl_->path; }

const std::string& ProfileFile::Refusal() const { return impl_->refusal; }

ProfileEncoding ProfileFile::Encoding() const { return impl_->encoding; }

std::optional<std::wstring> ProfileFile::Get(std::wstring_view section,
                                             std::wstring_view key) const {
  const Section* s = impl_->FindSection(section);
  const Line* line = s ? s->Find(key) : nullptr;
  if (!line) return std::nullopt;
  return EntryValue(*line);
}

// A key written as "k=" has an empty value and gives "", while a bare "k" gives the default.
std::wstring ProfileFile::GetString(std::wstring_view section, std::wstring_view key,
                                    std::wstring_view defaultValue, std::size_t bufferSize) const {
  auto value = Get(section, key);
  std::wstring text = value ? std::move(*value) : std::wstring(TrimEnd(defaultValue));
  // One place is kept for the terminator of a C buffer: size 5 leaves room for 4, so "velumir"
  // comes back as "velu". The test for 0 stops the subtraction from wrapping to a huge size.
  std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
  if (text.size() > room) text.resize(room);
  return text;
}

int ProfileFile::GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const {
  auto value = Get(section, key);
  if (!value) return defaultValue;
  return ProfileLeadingInt(*value);
}

bool ProfileFile::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  impl_->refusal.clear();
  if (!ValidSectionName(section) || !ValidKeyName(key)) {
    impl_->refusal = "a section or key name the file cannot hold";
    return false;
  }
  std::wstring flat = FlattenLineBreaks(value);
  std::wstring keyName(Trim(key));
  // Comes before any edit, so a refusal leaves the object as it was.
  if (!impl_->MakeRoomFor(std::wstring(section) + keyName + flat)) return false;

  Section* s = impl_->FindSection(section);
  if (!s) {
    // The former last line may lack an ending, and the new header would otherwise be joined to it.
    impl_->EnsureEol(impl_->LastLine());
    impl_->sections.push_back(
        Section{impl_->MakeLine(L"[" + std::wstring(Trim(section)) + L"]"), {}, {}});
    impl_->sectionIndex.emplace(Fold(Trim(section)), impl_->sections.size() - 1);
    // Taken after push_back, which may have moved the sections.
    s = &impl_->sections.back();
  }
  if (auto it = s->keys.find(Fold(keyName)); it != s->keys.end()) {
    Line& line = s->lines[it->second];
    std::wstring eol = line.eol;
    // The key keeps the spelling it has in the file, but blanks around "=" go: "Size = 3" set to 4
    // becomes "Size=4". The name folds as before, so the index still holds.
    line = impl_->MakeLine(line.name + L"=" + flat);
    line.eol = eol.empty() ? impl_->newline : eol;
    return true;
  }
  // New keys go after the section's last non-blank line, so blank separators stay in place.
  std::size_t at = s->lines.size();
  while (at > 0 && s->lines[at - 1].kind == LineKind::Blank) --at;
  // With a=1, b=2 and a blank line, at falls from 3 to 2, and the new key takes place 2 with the
  // blank after it. With no other lines, the key follows the header.
  impl_->EnsureEol(at > 0 ? &s->lines[at - 1] : &s->header);
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at),
                  impl_->MakeLine(keyName + L"=" + flat));
  // The lines behind the new one are blanks, which have no index entry, so the other positions
  // stay right.
  s->keys.emplace(Fold(keyName), at);
  return true;
}

bool ProfileFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
  Section* s = impl_->FindSection(section);
  if (!s) return false;
  auto it = s->keys.find(Fold(key));
  if (it == s->keys.end()) return false;
  s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
  // The lines after the erased one have moved up by one, so the old positions would be wrong.
  s->IndexKeys();
  return true;
}

bool ProfileFile::DeleteSection(std::wstring_view section) {
  std::wstring folded = Fold(Trim(section));
  auto& all = impl_->sections;
  // Takes out every section of that name; if one stayed, the new index would make a later
  // duplicate visible in place of the first.
  auto end = std::remove_if(all.begin(), all.end(),
                            [&](const Section& s) { return Fold(s.header.name) == folded; });
  bool removed = end != all.end();
  all.erase(end, all.end());
  impl_->IndexSections();
  return removed;
}

std::vector<std::wstring> ProfileFile::SectionNames() const {
  std::vector<std::wstring> names;
  // A name repeated in the file comes back once per header.
  for (const auto& s : impl_->sections) names.push_back(s.header.name);
  return names;
}

std::vector<std::wstring> ProfileFile::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  for (const auto& [key, value] : Entries(section)) names.push_back(key);
  return names;
}

std::vector<std::pair<std::wstring, std::wstring>> ProfileFile::Entries(
    std::wstring_view section) const {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  const Section* s = impl_->FindSection(section);
  if (!s) return entries;
  for (std::size_t i = 0; i < s->lines.size(); ++i) {
    const Line& line = s->lines[i];
    if (line.kind != LineKind::Entry) continue;
    // Lists just the line the index points to, so a repeated key appears once, with the value
    // lookups use. A key without "=" is listed with an empty value.
    auto first = s->keys.find(Fold(line.name));
    if (first != s->keys.end() && first->second == i)
      entries.emplace_back(line.name, EntryValue(line).value_or(std::wstring()));
  }
  return entries;
}

namespace {

// Runs read on the loaded file (an empty one when it is missing or unreadable).
template <typename T, typename Fn>
T WithProfile(std::wstring_view path, Fn&& read) {
  // Readers skip the folder lock: saves replace the file atomically, so a load meets the old
  // content or the new. The result is returned by value, as file is gone afterwards.
  std::lock_guard guard(ProfileLock());
  ProfileFile file;
  file.Load(path);
  return read(file);
}

}  // namespace

int ProfileLeadingInt(std::wstring_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  // Unsigned arithmetic wraps on overflow as the platform's reader does, never undefined.
  std::uint32_t value = 0;
  // "12px" stops at "p" and gives 12, and "0x10" gives 0. 4294967297 is one more than 2^32 and
  // wraps to 1.
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    value = value * 10u + static_cast<std::uint32_t>(c - L'0');
  }
  // Negating in unsigned arithmetic also covers the lowest int: "-2147483648" gives 2147483648,
  // whose negation is the same bit pattern and converts to that int.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

std::wstring ReadProfileString(std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, std::size_t bufferSize,
                               std::wstring_view path) {
  return WithProfile<std::wstring>(path, [&](const ProfileFile& f) {
    return f.GetString(section, key, defaultValue, bufferSize);
  });
}

int ReadProfileInt(std::wstring_view section, std::wstring_view key, int defaultValue,
                   std::wstring_view path) {
  return WithProfile<int>(
      path, [&](const ProfileFile& f) { return f.GetInt(section, key, defaultValue); });
}

bool UpdateProfile(std::wstring_view path, const std::function<bool(ProfileFile&)>& change,
                   std::string* error) {
  std::lock_guard guard(ProfileLock());
  // Locks the folder of the file that Load will pick, and does so before loading; otherwise
  // another process could save between the load and the save here, and its change would be
  // overwritten.
  FolderWriteLock folderLock(ExistingFileOr(path));
  ProfileFile file;
  const bool loaded = file.Load(path);
  // An unreadable file looks empty after Load, and saving it would replace its content with just
  // the new keys.
  if (!loaded && FileExists(file.Path())) {
    if (error) *error = "the file cannot be read";
    return false;
  }
  // For a freshly loaded file these are the bytes on disk, so comparing with them later shows
  // whether the change altered anything, line endings included.
  const std::string before = loaded ? file.Serialize() : std::string();
  if (!change(file)) {
    if (error) *error = file.Refusal().empty() ? "nothing to write" : file.Refusal();
    return false;
  }
  // A change that leaves the file as it stands costs no rewrite (and no flush to the disk).
  if (loaded && file.Serialize() == before) return true;
  std::string reason;
  bool saved = file.Save(&reason);
  if (!saved && error) *error = reason;
  return saved;
}

bool WriteProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        std::wstring_view path) {
  return UpdateProfile(path, [&](ProfileFile& f) { return f.Set(section, key, value); });
}

bool WriteProfileInt(std::wstring_view section, std::wstring_view key, int value,
                     std::wstring_view path) {
  return WriteProfileString(section, key, std::to_wstring(value), path);
}

namespace {

// Removes under the profile locks; true when the key or section is gone afterwards.
bool RemoveFromProfile(std::wstring_view path, const std::function<bool(ProfileFile&)>& remove) {
  std::lock_guard guard(ProfileLock());
  FolderWriteLock folderLock(ExistingFileOr(path));
  ProfileFile file;
  // A missing file holds no key, so the removal counts as done; a file that exists but cannot be
  // read counts as failure.
  if (!file.Load(path)) return !FileExists(file.Path());
  // Nothing was found to remove, so the file is left unwritten.
  if (!remove(file)) return true;
  return file.Save();
}

}  // namespace

bool DeleteProfileKey(std::wstring_view section, std::wstring_view key, std::wstring_view path) {
  return RemoveFromProfile(path, [&](ProfileFile& f) { return f.DeleteKey(section, key); });
}

bool DeleteProfileSection(std::wstring_view section, std::wstring_view path) {
  return RemoveFromProfile(path, [&](ProfileFile& f) { return f.DeleteSection(section); });
}

std::vector<std::wstring> ReadProfileSectionNames(std::wstring_view path) {
  return WithProfile<std::vector<std::wstring>>(
      path, [](const ProfileFile& f) { return f.SectionNames(); });
}

std::vector<std::wstring> ReadProfileKeyNames(std::wstring_view section, std::wstring_view path) {
  return WithProfile<std::vector<std::wstring>>(
      path, [&](const ProfileFile& f) { return f.KeyNames(section); });
}

std::vector<std::pair<std::wstring, std::wstring>> ReadProfileSection(std::wstring_view section,
                                                                      std::wstring_view path) {
  return WithProfile<std::vector<std::pair<std::wstring, std::wstring>>>(
      path, [&](const ProfileFile& f) { return f.Entries(section); });
}

}  // namespace platform
