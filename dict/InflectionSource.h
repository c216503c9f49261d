// The open member as the inflection and phrase builders of the application core read it.
#pragma once
#include <string>

#include "common/Inflection.h"
#include "dict/IDict.h"

namespace dict {

class InflectionSource : public common::InflectionDictionary {
 public:
  explicit InflectionSource(IDict* member) : member_(member) {}
  bool LookupSao(const std::wstring& lowerWord, std::wstring& value) const override;
  bool LookupWord(const std::wstring& word, std::wstring& line) const override;

 private:
  IDict* member_;
};

}  // namespace dict
