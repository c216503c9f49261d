// The base-list readers of DictBase: scrambled block lists and text lists.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/Convert.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/BaseListFormat.h"
#include "dict/DictBase.h"
#include "dict/DictFiles.h"
#include "dict/EntryValues.h"
#include "dict/SpacedText.h"
#include "platform/Paths.h"

namespace dict {

void DictBase::MakeBaseTable() { baseTable = MakeTable(kBaseBuckets); }

void DictBase::StoreBaseEntry(const std::wstring& head, const std::wstring& value, bool forward) {
  baseTable->Set(head, forward ? value : ForeignTargetValue(value));
  // The twin carries a meaning only in the list's own direction.
  StoreBlankFreeTwin(head, forward ? std::wstring_view(value) : std::wstring_view());
  AddPhrasePrefixes(head);
}

void DictBase::StoreBlankFreeTwin(const std::wstring& head, std::wstring_view value) {
  if (!StoresBlankFreeHeads() || head.find(L' ') == std::wstring::npos) return;
  baseTable->Set(RemoveBlanks(head), value);
}

// One line of a scrambled list: head, "^" and the value with its leading "^" dropped.
void DictBase::StoreListLine(std::wstring_view line, bool forward) {
  std::size_t caret = line.find(L'^');
  std::wstring_view head = line.substr(0, caret);
  if (head.empty()) return;
  std::wstring_view value;
  if (caret != std::wstring_view::npos) {
    value = line.substr(caret + 1);
    std::size_t first = value.find_first_not_of(L'^');
    value = first == std::wstring_view::npos ? std::wstring_view() : value.substr(first);
  }
  StoreBaseEntry(BaseListKey(std::wstring(head), BaseLine::Block), std::wstring(value), forward);
}

bool DictBase::ReadScrambledList(const std::wstring& path, bool forward) {
  if (!baseTable) MakeBaseTable();
  const std::wstring file = ExistingOrSame(path);
  // A large list (a made knowledge base's own holds hundreds of thousands of heads, with their
  // prefix markers more) would rehash the table again and again on the way: room for one entry
  // per kBytesPerEntry bytes is made at once.
  constexpr std::uintmax_t kBytesPerEntry = 24;
  std::error_code failed;
  if (const std::uintmax_t size = std::filesystem::file_size(platform::NativePath(file), failed); !failed)
    baseTable->Reserve(static_cast<std::size_t>(size / kBytesPerEntry));
  return ReadBaseListLines(file, [&](std::wstring_view line) { StoreListLine(line, forward); });
}

bool DictBase::ReadTextBaseList(const std::wstring& path, bool forward, bool blankFreeHeads) {
  if (!baseTable) MakeBaseTable();
  auto key = [this, blankFreeHeads](std::wstring head, BaseLine kind) {
    head = BaseListKey(std::move(head), kind);
    return blankFreeHeads ? RemoveBlanks(head) : head;
  };
  return ReadTextLines(path, [this, forward, &key](std::wstring& line) {
    std::size_t caret = line.find(L'^');
    std::wstring field(line.substr(0, caret));
    if (field.empty()) return;
    std::wstring rest = caret == std::wstring::npos ? std::wstring() : line.substr(caret + 1);
    common::TrimLeftChar(rest, L'^');
    if (field == L"n" || field == L"m" || field == L"o" || field == L"d") {
      std::size_t headEnd = rest.find(L'^');
      std::wstring head = key(rest.substr(0, headEnd), BaseLine::Flagged);
      if (head.empty()) return;
      if (field == L"d") {
        baseTable->Set(head, kDeletedValue);
        StoreBlankFreeTwin(head, kDeletedValue);
        return;
      }
      std::wstring value = headEnd == std::wstring::npos ? std::wstring() : rest.substr(headEnd + 1);
      common::TrimLeftChar(value, L'^');
      StoreBaseEntry(head, value, forward);
      return;
    }
    StoreBaseEntry(key(field, BaseLine::Plain), rest, forward);
  });
}

void DictBase::LoadStemBaseList(std::wstring_view stem, common::Direction forwardDirection,
                                common::Direction direction) {
  MakeBaseTable();
  bool forward = direction == forwardDirection;
  for (std::wstring_view extension : {L".txt", L".usr"}) {
    std::wstring path = ProgramFile(std::wstring(stem) + std::wstring(extension));
    if (platform::FindExistingFile(path)) {
      if (ReadTextBaseList(path, forward)) return;
    }
  }
  ReadScrambledList(ProgramFile(std::wstring(stem) + L".bnd"), forward);
}

}  // namespace dict
