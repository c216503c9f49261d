/*
 * Supplies the text and prefix operations of languages written with blanks. Prefix markers go into
 * the base or the update table, and nothing happens while that table is absent.
 */
#include "dict/SpacedDict.h"

#include "dict/DictGlobals.h"
#include "dict/SpacedText.h"
#include "dict/WordPrefixes.h"

namespace dict {

void SpacedDict::AddPhrasePrefixes(const std::wstring& head) {
  if (!baseTable) return;
  auto mark = [this](const std::wstring& prefix) { baseTable->SetPrefixMarker(prefix); };
  // Two passes: lower-case prefixes by the language's letter pairs, then prefixes as written.
  ForEachWordPrefix(head, true, mark, LetterCase());
  ForEachWordPrefix(head, false, mark);
}

void SpacedDict::AddUpdatePrefixes(const std::wstring& head) {
  if (!updateTable) return;
  ForEachWordPrefix(
      head, true, [this](const std::wstring& prefix) { updateTable->SetPrefixMarker(prefix); },
      LetterCase());
}

std::wstring SpacedDict::SpacePunctuation(const std::wstring& text) const {
  return SpaceAsciiPunctuation(text);
}

std::wstring SpacedDict::NormalizeText(std::wstring text) const {
  // The lambda calls the virtual SpacePunctuation, so a member that overrides it changes the
  // normalisation too.
  return NormalizeSpacedText(
      std::move(text), [this](const std::wstring& t) { return SpacePunctuation(t); }, NspList());
}

}  // namespace dict
