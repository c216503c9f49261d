// The open dictionary as the term lists keep it in step with their rows: the project-term
// table behind the project list, the term-file table behind the user list, and the user
// entries (base table, user flags, user file) that the term commands write. Every step is
// skipped when no knowledge base with a member is open or the member lacks the table.
#pragma once
#include <functional>
#include <string>

#include "terms/TermFile.h"

namespace dict {
class CDict;
class IDict;
class DictTable;
}

namespace terms {

// The dictionary tables a term list fills.
enum class TermTable { ProjectTerms, TermFile };

class TermDictionary {
 public:
  using HolderSource = std::function<dict::CDict*()>;
  // Without a source the dictionary of the process-wide document's knowledge base serves.
  explicit TermDictionary(HolderSource source = {});

  dict::CDict* Holder() const;
  dict::IDict* Member() const;
  dict::DictTable* Table(TermTable table) const;

  void ClearTable(TermTable table);
  // The entry alone, or with the word prefixes of its source registered beside it.
  void SetTerm(TermTable table, const std::wstring& source, const std::wstring& value);
  void SetTermWithPrefixes(TermTable table, const std::wstring& source, const std::wstring& value);
  void RemoveTerm(TermTable table, const std::wstring& source);
  // The table's value for source; false when it has none.
  bool FindTerm(TermTable table, const std::wstring& source, std::wstring& value) const;
  // The member's merge of two values (the first one's items first); the first value alone
  // without a member.
  std::wstring MergeValues(const std::wstring& first, const std::wstring& second) const;

  // A user entry: the base table gets the value, the user flags the flag ("n" new, "m"
  // changed; a new one registers its phrase prefixes), and the user file is written.
  void StoreUserEntry(const std::wstring& source, const std::wstring& value, std::wstring_view flag);
  // A term goes back to being an ordinary entry: when the base table holds its source, it
  // gets the row's value with the term marks taken off the part of speech, flag "m", and the
  // user file is written.
  void ReturnToBase(const TermRow& row);
  // The source leaves the base table altogether, flag "d", and the user file is written.
  void RemoveUserEntry(const std::wstring& source);

 private:
  void SaveUserFile();
  HolderSource source_;
};

// The dictionary holder of the process-wide document's knowledge base; null without one.
dict::CDict* DocumentDictionary();

}  // namespace terms
