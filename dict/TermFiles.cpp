// Term files loaded into the open member, and the word prefixes of terms.
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "dict/CDict.h"
#include "dict/DictFiles.h"
#include "dict/EntryValues.h"
#include "dict/SpacedText.h"
#include "dict/WordPrefixes.h"
#include "platform/ui.h"

namespace dict {

bool CDict::LoadTermFile(const std::wstring& path) {
  if (path.empty() || !member || !member->termFileTable) return false;
  DictTable& table = *member->termFileTable;
  const bool unspaced = common::TheDirection().SourceCjk();
  bool opened = ReadTextLines(path, [&](std::wstring& line) {
    std::size_t caret = line.find(L'^');
    std::wstring source = line.substr(0, caret);
    if (source.empty() || caret == std::wstring::npos) return;
    std::wstring target = line.substr(caret + 1, line.find(L'^', caret + 1) - caret - 1);
    if (target.empty()) return;
    std::wstring value = target + L"^^" + std::wstring(kTermFileTag);
    source = member->NormalizeText(source);
    if (unspaced) source = RemoveBlanks(source);
    if (source.empty()) return;
    if (const std::wstring* present = table.Find(source)) {
      table.Set(source, MergeTermValues(*present, value));
    } else {
      table.Set(source, value);
      AddTermFilePrefixes(source);
    }
  }, common::NarrowFileCodePages(common::TheDirection()));
  if (!opened) platform::ShowMessage(L"无法打开指定的术语文件，请重新指定！");
  return opened;
}

std::wstring CDict::MergeTermValues(const std::wstring& present, const std::wstring& added) const {
  return MergeEntryValues(present, added);
}

void CDict::AddTermPrefixes(const std::wstring& term) {
  AddTermPrefixesTo(member ? member->projectTermTable.get() : nullptr, term);
}

void CDict::AddTermFilePrefixes(const std::wstring& term) {
  AddTermPrefixesTo(member ? member->termFileTable.get() : nullptr, term);
}

// A prefix goes in only where the key is absent. Terms of a language written without blanks
// are spaced out one character a word; since those members look phrases up without blanks,
// each prefix is registered blank-free as well.
void CDict::AddTermPrefixesTo(DictTable* table, const std::wstring& term) {
  if (!table) return;
  const bool unspaced = common::TheDirection().SourceCjk();
  auto add = [table](const std::wstring& prefix) {
    if (!table->Contains(prefix)) table->Set(prefix, L"");
  };
  ForEachWordPrefix(
      unspaced ? SpaceOutWideChars(term) : term, true,
      [&](const std::wstring& prefix) {
        add(prefix);
        if (unspaced) add(RemoveBlanks(prefix));
      },
      member ? member->LetterCase() : common::CaseMapping::Unicode);
}

std::wstring CDict::SpaceOutWideChars(const std::wstring& text) { return dict::SpaceOutWideChars(text); }

}  // namespace dict
