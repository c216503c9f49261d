// Profile (ini) files with the semantics the program's settings rely on: sections and keys
// matched without regard to ASCII case, defaults for a missing file or key, values cut to a
// buffer size, integers read from their leading digits, one key written at once without
// disturbing the rest of the file, and the file created by the first write.
//
// A rewrite keeps the file's encoding: UTF-16LE with FF FE, UTF-8 with or without its mark, or
// the ANSI code page. A file without a mark is read by the rule of NarrowTextCodePage; a new
// file is UTF-8 with its mark. When a value cannot be held by an ANSI file's code page, that
// file is rewritten as UTF-8 with its mark rather than lose the characters. Untouched lines
// keep their bytes, every rewrite is atomic, and all calls are thread-safe. Every
// load-change-replace holds an advisory lock, so writers in other processes lose no key.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class ProfileEncoding { Utf16Le, Utf8WithMark, Utf8, Ansi };

// One profile file held in memory; the free functions below load, change and save one of these.
// Use it directly (through UpdateProfile) to change many keys with one rewrite.
class ProfileFile {
 public:
  ProfileFile();
  ~ProfileFile();
  ProfileFile(ProfileFile&&) noexcept;
  ProfileFile& operator=(ProfileFile&&) noexcept;

  // Reads path (a file differing only in letter case is taken when path does not exist).
  // False when there is no such file or it cannot be read; the object is then empty.
  bool Load(std::wstring_view path);
  // Parses bytes as the content of a profile file.
  void Parse(std::string_view bytes);
  // The bytes that Save writes.
  std::string Serialize() const;
  // Rewrites the path given to Load (or path when given) atomically; false with a reason in
  // *error on failure, the old file then being untouched.
  bool Save(std::string* error = nullptr) const;
  bool SaveAs(std::wstring_view path, std::string* error = nullptr) const;

  const std::wstring& Path() const;
  ProfileEncoding Encoding() const;
  // Why the last Set failed ("" after a successful one).
  const std::string& Refusal() const;

  // The value of the first matching key of the first matching section, trimmed of blanks and
  // of one pair of enclosing quotes; nullopt when the section or key is missing.
  std::optional<std::wstring> Get(std::wstring_view section, std::wstring_view key) const;
  // Get with the reader's rules of ReadProfileString below (default, buffer size).
  std::wstring GetString(std::wstring_view section, std::wstring_view key,
                         std::wstring_view defaultValue, std::size_t bufferSize) const;
  // Get with the integer rule of ReadProfileInt below.
  int GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;
  // Writes key=value, replacing the key's value or adding the key (and the section) at the end
  // of its section. Line breaks in the value become blanks. False for a name the format cannot
  // hold (empty, or with a line break, a "]" in a section or a "=" in a key), and for a value
  // an ANSI file can take only by becoming UTF-8 while lines of it hold bytes invalid in its
  // code page (those would be lost).
  bool Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
  // True when something was removed.
  bool DeleteKey(std::wstring_view section, std::wstring_view key);
  bool DeleteSection(std::wstring_view section);

  std::vector<std::wstring> SectionNames() const;
  // Key names of the section in file order (each once).
  std::vector<std::wstring> KeyNames(std::wstring_view section) const;
  // Key and value pairs of the section in file order, values as Get gives them.
  std::vector<std::pair<std::wstring, std::wstring>> Entries(std::wstring_view section) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Readers. bufferSize is the reader's buffer: at most bufferSize - 1 characters
// come back (none for 0). A missing file or key gives the default, trimmed of trailing blanks.
std::wstring ReadProfileString(std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, std::size_t bufferSize,
                               std::wstring_view path);
// Optional sign and leading decimal digits of the value (0 when none, also for an empty
// value); a missing key, or one written without "=", gives the default.
int ReadProfileInt(std::wstring_view section, std::wstring_view key, int defaultValue,
                   std::wstring_view path);

// Writes one key at once. False when the file exists but cannot be read, a name is invalid or
// the rewrite failed; nothing is changed then.
bool WriteProfileString(std::wstring_view section, std::wstring_view key, std::wstring_view value,
                        std::wstring_view path);
bool WriteProfileInt(std::wstring_view section, std::wstring_view key, int value,
                     std::wstring_view path);
// True when the key or section is gone afterwards (also when it was never there).
bool DeleteProfileKey(std::wstring_view section, std::wstring_view key, std::wstring_view path);
bool DeleteProfileSection(std::wstring_view section, std::wstring_view path);

std::vector<std::wstring> ReadProfileSectionNames(std::wstring_view path);
std::vector<std::wstring> ReadProfileKeyNames(std::wstring_view section, std::wstring_view path);
std::vector<std::pair<std::wstring, std::wstring>> ReadProfileSection(std::wstring_view section,
                                                                      std::wstring_view path);

// Loads path (empty when missing), lets change edit it and saves it once, all under the profile
// lock, so many keys cost one rewrite. change returns false to skip the save. An existing file
// that change left as it was is not rewritten (a key written with the value it holds). False
// when the file exists but cannot be read, change declined or the save failed.
bool UpdateProfile(std::wstring_view path, const std::function<bool(ProfileFile&)>& change,
                   std::string* error = nullptr);

// The integer rule of ReadProfileInt, for values read as text.
int ProfileLeadingInt(std::wstring_view text);

}  // namespace platform
