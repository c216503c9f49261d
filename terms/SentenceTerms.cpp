/*
 * Turns the dictionary analysis of a sentence into a line of hints for the engines and into rows
 * of the term lists. The free functions work on lists handed to them, while the class methods
 * fetch these from the process-wide document. A term row goes to the sentence list first and
 * reaches the project list only when that list accepts it, and the project file is saved once
 * after the loop.
 */
#include "terms/SentenceTerms.h"

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "editor/DocumentLink.h"
#include "memory/TransLocal.h"
#include "services/document/IDocServices.h"

namespace terms {

namespace {

constexpr std::size_t kSentenceTermsNpos = std::wstring::npos;

bool IsTermUnit(const common::CDictEntry& unit) {
  return unit.partOfSpeech.find(L'S') != kSentenceTermsNpos;
}

// The list is static, so the reference stays valid after the call.
const std::vector<common::CDictEntry>& NoUnits() {
  static const std::vector<common::CDictEntry> none;
  return none;
}

}  // namespace

std::wstring BuildSentenceTermList(const std::vector<common::CDictEntry>& units) {
  std::wstring list;
  for (const common::CDictEntry& unit : units) {
    if (!IsTermUnit(unit)) continue;
    std::wstring key = unit.unit;
    common::ReplaceAllWide(key, L" - ", L"-");
    const std::wstring entry = key + L" = ";
    // The comma and blank in front keep a key from matching the tail of a longer one: with "prior
    // art = " listed, "art" is still added, because ", art = " is not found.
    if (list.starts_with(entry) || list.find(L", " + entry) != kSentenceTermsNpos) continue;
    list += entry + common::FirstToken(unit.translations, L'|') + L", ";
  }
  return list;
}

std::wstring SentenceTermRow(const common::CDictEntry& unit) {
  return unit.head + L"^" + unit.translations + L"^" + unit.association + L"^" +
         unit.partOfSpeech + L"^" + unit.remark;
}

void FillSentenceTerms(const std::vector<common::CDictEntry>& units, ITermsSent* sentenceList,
                       ITerms* projectList, ITermTables* tabs) {
  if (units.empty()) return;
  if (sentenceList) sentenceList->Clear();
  // "|" before and after each source, so a source that ends another one is still its own.
  std::wstring handled = L"|";
  int added = 0;
  for (const common::CDictEntry& unit : units) {
    if (!IsTermUnit(unit) || handled.find(L"|" + unit.head + L"|") != kSentenceTermsNpos) continue;
    const std::wstring row = SentenceTermRow(unit);
    // Without a sentence list, or when it refuses the row, the project list gets nothing and the
    // row does not count towards the save below.
    if (sentenceList && sentenceList->AddTerm(row) && projectList) {
      projectList->AddTerm(row, kMergeExistingFirst, false, true);
      ++added;
    }
    // Refused sources are noted too, so a later unit with the same source is not tried again.
    handled += unit.head + L"|";
  }
  if (added > 0) projectList->SaveTermFile();
  if (tabs) tabs->PostShowTab(kSentenceTermsTab);
}

void SentenceTerms::FillSentenceTerms() {
  doc::IDocServices* document = editor::Document();
  if (!document) return;
  const doc::DocumentLinks& links = document->Links();
  terms::FillSentenceTerms(document->Knowledge().Entries, links.termsSent,
                           document->ProjectTerms(), links.termTables);
}

std::wstring SentenceTerms::GetSentenceTermList(std::wstring& out) {
  doc::IDocServices* document = editor::Document();
  out = BuildSentenceTermList(document ? document->Knowledge().Entries : NoUnits());
  return out;
}

std::wstring SentenceTerms::MarkTermsInSource(const std::wstring& source, std::wstring& marks) {
  marks.clear();
  return source;
}

std::wstring SentenceTerms::RestoreMarkedTerms(const std::wstring& text, const std::wstring&) {
  return text;
}

}  // namespace terms
