// The Chinese member: the reference of the languages written without blanks. It reads
// "chnkx.bnd" with blank-free heads, spaces out wide characters, and registers the prefixes of
// its heads one character (or one run of narrow characters) at a time, without blanks.
#pragma once
#include <string>

#include "dict/DictBase.h"

namespace dict {

class DictC : public DictBase {
 public:
  // Forward only for Chinese to English.
  bool LoadBaseList(const std::wstring& directionCode) override;
  void AddPhrasePrefixes(const std::wstring& head) override;
  void AddUpdatePrefixes(const std::wstring& head) override;
  std::wstring NormalizeText(std::wstring text) const override;
  std::wstring SpacePunctuation(const std::wstring& text) const override;

 protected:
  std::wstring SaoFileName() const override { return L"KX-EngAOI.sao"; }
  bool RegistersUserPrefixes(const std::wstring& head) const override { return head.size() > 1; }
  std::wstring BaseListKey(std::wstring head) const override;
  // Chinese number slots "{\数" are stored as "{\CDigit".
  std::wstring UpdateFileKey(std::wstring head) const override;
};

}  // namespace dict
