// A sentence as an open knowledge base analyses it: normalised by the holder's member, then
// translated through the holder, each unit written as "unit=head^translations".
#pragma once
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "dict/CDict.h"

namespace dict_test {

inline std::vector<std::wstring> AnalyseThroughHolder(dict::CDict& holder, const std::wstring& sentence,
                                                      bool normalize = true) {
  const dict::SentenceEntries translated =
      holder.TranslateSentence(normalize ? holder.member->NormalizeText(sentence) : sentence);
  std::vector<std::wstring> out;
  for (const auto& e : translated.entries) out.push_back(e.unit + L"=" + e.head + L"^" + e.translations);
  return out;
}

}  // namespace dict_test
