// The reference member of the languages that separate words by blanks (English and the
// members built like it): ASCII punctuation spacing, the spaced normalisation, and word-prefix
// registration in lower case and as written.
#pragma once
#include <string>

#include "dict/DictBase.h"

namespace dict {

class SpacedDict : public DictBase {
 public:
  void AddPhrasePrefixes(const std::wstring& head) override;
  void AddUpdatePrefixes(const std::wstring& head) override;
  std::wstring NormalizeText(std::wstring text) const override;
  std::wstring SpacePunctuation(const std::wstring& text) const override;
};

}  // namespace dict
