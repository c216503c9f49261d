#include "dict/DictC.h"

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictFiles.h"
#include "dict/SpacedText.h"
#include "dict/WordPrefixes.h"

namespace dict {

bool DictC::LoadBaseList(common::Direction direction) {
  MakeBaseTable();
  ReadScrambledList(ProgramFile(L"chnkx.bnd"), direction.IsChineseToEnglish());
  return true;
}

std::wstring DictC::BaseListKey(std::wstring head, BaseLine) const { return RemoveBlanks(head); }

std::wstring DictC::UpdateFileKey(std::wstring head) const {
  common::ReplaceAllWide(head, L"{\\数", L"{\\CDigit");
  return head;
}

std::wstring DictC::SpacePunctuation(const std::wstring& text) const {
  return SpaceWideCharacters(text);
}

std::wstring DictC::NormalizeText(std::wstring text) const {
  common::NormalizeLineBreaks(text);
  if (text.empty()) return text;
  common::ReplaceAllWide(text, L"\u2116", L"No");
  return SeparateNumbersFromUnits(SpacePunctuation(text));
}

// From the longest prefix to the shortest; the first one already present ends the walk.
void DictC::AddPhrasePrefixes(const std::wstring& head) {
  if (!baseTable) return;
  std::wstring spaced = SpacePunctuation(head);
  TrimBlanks(spaced);
  for (std::size_t blank = spaced.rfind(L' '); blank != std::wstring::npos; blank = spaced.rfind(L' ')) {
    spaced.resize(blank);
    TrimBlanks(spaced);
    std::wstring prefix = RemoveBlanks(spaced);
    if (std::wstring* present = baseTable->Find(prefix)) {
      if (*present == kNotFoundValue) present->clear();
      return;
    }
    baseTable->Set(prefix, L"");
  }
}

void DictC::AddUpdatePrefixes(const std::wstring& head) {
  if (!updateTable) return;
  std::wstring words = head;
  // The member's own direction: while a knowledge base of another direction is being replaced
  // by this one, the process-wide code still names the old one.
  const common::Direction direction = Pair().Empty() ? common::TheDirection() : Pair();
  if (direction.SourceCjk()) {
    words = SpacePunctuation(head);
    common::TrimWhiteSpace(words);
  }
  ForEachWordPrefix(words, true, [this](const std::wstring& prefix) {
    updateTable->SetPrefixMarker(prefix);
    updateTable->SetPrefixMarker(RemoveBlanks(prefix));
  });
}

}  // namespace dict
