// Feeds arbitrary bytes to the profile reader (config.ini, a project's .vlp). Besides crashes it
// stops when what it writes does not read back the same, or when one key set does not read
// back or disturbs another.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Profile.h"

namespace {

using Entries = std::vector<std::pair<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>>>;

Entries AllEntries(const platform::ProfileFile& profile) {
  Entries all;
  for (const std::wstring& section : profile.SectionNames())
    all.emplace_back(section, profile.Entries(section));
  return all;
}

// Section names match without regard to ASCII case.
bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ProfileFile profile;
  profile.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const Entries read = AllEntries(profile);
  const std::string written = profile.Serialize();
  platform::ProfileFile again;
  again.Parse(written);
  if (AllEntries(again) != read || again.Serialize() != written) std::abort();

  // One key set: it reads back, and every other section keeps its entries.
  const std::wstring section = L"VelumirFuzz", key = L"Key", value = L"值 value";
  if (!again.Set(section, key, value)) return 0;  // an ANSI file that would lose bytes
  if (again.Get(section, key) != value) std::abort();
  platform::ProfileFile changed;
  changed.Parse(again.Serialize());
  if (changed.Get(section, key) != value) std::abort();
  for (const auto& [name, entries] : read)
    if (!SameName(name, section) && changed.Entries(name) != entries) std::abort();
  return 0;
}
