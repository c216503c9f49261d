// The terms of the current sentence: filled by the document after every analysis, kept only
// in memory and in the order the terms came. Its commands work on the project list: add (then
// the list is rebuilt from the sentence), modify, delete, and remove all of them.
#pragma once
#include <vector>

#include "common/DictEntry.h"
#include "terms/TermList.h"
#include "terms/Terms.h"

namespace terms {

inline constexpr std::wstring_view kNoSentenceTerms = L"没有要删除的术语！";
inline constexpr std::wstring_view kRemoveSentenceTermsQuestion =
    L"确实要将本句中出现的所有术语从本项目术语表中删除吗？";

class TermsSent : public TermList, public ITermsSent {
 public:
  // project: the list the commands work on (the process-wide one when null).
  explicit TermsSent(Terms* project = nullptr, TermDictionary dictionary = TermDictionary());
  ~TermsSent() override;

  // ---- ITermsSent
  void Clear() override;
  bool AddTerm(const std::wstring& line) override;
  int RemoveTerm(const std::wstring& source) override;

  // The terms of the analysed units (a part of speech with "S" or "T"), each source once; an
  // empty unit list leaves the rows as they are.
  void RebuildFromUnits(const std::vector<common::CDictEntry>& units);

  // ---- commands
  bool OnCommand(int id) override;
  void OnLeftButtonUp() override { InsertPreferredTarget(); }
  // The rows live in memory only.
  int SaveRows() override { return 1; }
  void OnAddTerm();
  void OnModifyTerm();
  void OnDeleteTerm();
  void OnRemoveAllTerms();

 private:
  Terms* Project() const { return project_ ? project_ : TheTerms(); }
  Terms* project_;
};

}  // namespace terms
