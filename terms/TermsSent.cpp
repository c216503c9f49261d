/*
 * Keeps the sentence's rows in memory and carries each edit made on them over to the project list.
 * RebuildFromUnits filters the analysed units and feeds them one by one through AddTerm, which
 * replaces or appends a row by its source. The modify and delete commands change the rows here
 * first, then the project list and the dictionary, and refresh the sentence last, so that the
 * refresh meets the new state.
 */
#include "terms/TermsSent.h"

#include "common/CommandId.h"
#include "common/TextHelpers.h"
#include "editor/DocumentLink.h"
#include "memory/TransLocal.h"
#include "platform/ui.h"
#include "services/document/IDocServices.h"
#include "terms/SentenceTerms.h"

namespace cmd = common::cmd;

namespace terms {

namespace {

bool HasTag(std::wstring_view partOfSpeech, wchar_t tag) {
  return partOfSpeech.find(tag) != std::wstring_view::npos;
}

}  // namespace

TermsSent::TermsSent(Terms* project, TermDictionary dictionary)
    : TermList(std::move(dictionary)), project_(project) {}

TermsSent::~TermsSent() = default;

void TermsSent::Clear() {
  ClearRows();
  Redraw();
}

bool TermsSent::AddTerm(const std::wstring& line) {
  const std::wstring source = common::FirstToken(line, L'^');
  std::vector<std::wstring> fields;
  const int index = FindRow(source);
  // Trailing empty fields aside, the row already says this.
  if (index >= 0 && TrimmedRowLine(Row(index)) == TrimmedLine(line)) return false;
  // A line that does not split leaves the rows untouched and counts as no change.
  if (!SplitTermLine(line, fields)) return false;
  if (index >= 0) {
    MutableRow(index) = RowFromFields(fields);
  } else {
    // Appending keeps the order of arrival; these rows are not sorted.
    InsertRow(RowCount(), RowFromFields(fields));
  }
  Redraw();
  return true;
}

// Gives the index the row had before it was erased, or -1 when the source is not listed.
int TermsSent::RemoveTerm(const std::wstring& source) {
  const int index = FindRow(source);
  if (index < 0) return -1;
  EraseRow(index);
  Redraw();
  return index;
}

void TermsSent::RebuildFromUnits(const std::vector<common::CDictEntry>& units) {
  if (units.empty()) return;
  ClearRows();
  // Without this list a second unit with the same head would reach AddTerm and replace the row of
  // the first one.
  std::vector<std::wstring> handled;
  for (const common::CDictEntry& unit : units) {
    if (!HasTag(unit.partOfSpeech, L'S') && !HasTag(unit.partOfSpeech, L'T')) continue;
    if (std::find(handled.begin(), handled.end(), unit.head) != handled.end()) continue;
    handled.push_back(unit.head);
    AddTerm(SentenceTermRow(unit));
  }
  Redraw();
}

bool TermsSent::OnCommand(int id) {
  Terms* project = Project();
  switch (id) {
    case cmd::ID_PROJECT_TERM_SAVE_AS:
      if (project) project->OnSaveTermsAs();
      return true;
    case cmd::ID_PROJECT_TERM_ADD: OnAddTerm(); return true;
    case cmd::ID_PROJECT_TERM_MODIFY: OnModifyTerm(); return true;
    case cmd::ID_PROJECT_TERM_DELETE: OnDeleteTerm(); return true;
    case cmd::ID_PROJECT_TERM_CLEAR: OnRemoveAllTerms(); return true;
    case cmd::ID_PROJECT_TERM_COPY_SOURCE: CopySource(); return true;
    case cmd::ID_PROJECT_TERM_COPY_TARGET: CopyTarget(); return true;
    case cmd::ID_PROJECT_TERM_COPY_PREFERRED: CopyPreferredTarget(); return true;
    case cmd::ID_PROJECT_TERM_INSERT:
    case cmd::ID_PROJECT_TERM_OPEN: return true;
  }
  return false;
}

void TermsSent::OnAddTerm() {
  if (Terms* project = Project()) project->OnAddTerm();
  // The rebuild runs whether or not a term was entered, because the project's command reports no
  // result.
  doc::IDocServices* document = editor::Document();
  if (document) RebuildFromUnits(document->Knowledge().Entries);
}

void TermsSent::OnModifyTerm() {
  const std::optional<TermRowEdit> edit = EditSelectedRow();
  if (!edit || !IsTermPartOfSpeech(edit->row[3])) return;
  const auto& [index, old, row] = *edit;
  const std::wstring line = JoinRow(row);
  const bool sameSource = row[0] == old[0];
  if (sameSource) {
    MutableRow(index) = row;
    Redraw();
  } else if (!AddTerm(line)) {
    return;
  }
  if (Terms* project = Project()) project->AddTerm(line, kReplaceTerm, true, true);
  Dictionary().StoreUserEntry(row[0], RowValue(row), sameSource ? L"m" : L"n");
  RefreshCurrentSentence();
}

void TermsSent::OnDeleteTerm() {
  int index = -1;
  TermRow row;
  if (!ConfirmSelectedDelete(index, row)) return;
  Dictionary().ReturnToBase(row);
  EraseRow(index);
  Redraw();
  if (Terms* project = Project()) project->DeleteTerm(row[0]);
  Dictionary().RemoveTerm(TermTable::ProjectTerms, row[0]);
  RefreshCurrentSentence();
}

void TermsSent::OnRemoveAllTerms() {
  if (rows_.empty()) {
    platform::ShowMessage(kNoSentenceTerms);
    return;
  }
  if (platform::ShowMessage(kRemoveSentenceTermsQuestion, kWarningCaption,
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes)
    return;
  // Looked up once, so that the whole loop and the final save work on the same list.
  Terms* project = Project();
  while (!rows_.empty() && !rows_.front()[0].empty()) {
    // A copy, because the erase below removes the front row while its source is still needed.
    const TermRow row = rows_.front();
    Dictionary().ReturnToBase(row);
    EraseRow(0);
    if (project) project->DeleteTerm(row[0]);
    Dictionary().RemoveTerm(TermTable::ProjectTerms, row[0]);
  }
  Redraw();
  // Saved here even if the loop stopped early at a row with an empty source.
  if (project) project->SaveTerms();
  RefreshCurrentSentence();
}

}  // namespace terms
