/*
 * Edits a term file of the user's choice and keeps three things in step: the sorted rows, the
 * dictionary's term-file table and the file itself. OpenTermFile binds the path that every later
 * save writes to. AddTerm is the common way in for new terms: it places the row, updates the table
 * and saves, and the add and modify commands call it before they store the user entry and refresh
 * the sentence.
 */
#include "terms/TermsUser.h"

#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "platform/ui.h"
#include "terms/Terms.h"

namespace cmd = common::cmd;

namespace terms {

TermsUser::TermsUser(TermDictionary dictionary) : TermList(std::move(dictionary)) {}

TermsUser::~TermsUser() = default;

int TermsUser::OpenTermFile(const std::wstring& path) {
  const std::wstring termPath = WithTermExtension(path);
  // Returns before path_ is assigned, so an unusable name leaves the earlier binding in force.
  if (termPath.empty()) return 0;
  // Bound before the load, so the path stays bound even when the load gives false.
  path_ = termPath;
  if (tabs) tabs->PostShowTab(kUserTermsTab);
  return LoadTermFile(path_, false) ? 1 : 0;
}

bool TermsUser::LoadTermFile(const std::wstring& path, bool append) {
  return LoadRows(path, append, TermTable::TermFile, false);
}

int TermsUser::SaveTermFile() {
  if (path_.empty()) return 1;
  bool refused = false;
  if (WriteRows(path_, refused)) return 1;
  // Shown only when WriteRows fails without setting refused; both kinds of failure return 0.
  if (!refused) platform::ShowMessage(kTermFileError);
  return 0;
}

void TermsUser::AddTerm(const std::wstring& line) {
  const std::wstring source = common::FirstToken(line, L'^');
  std::vector<std::wstring> fields;
  if (source.empty() || !SplitTermLine(line, fields)) return;
  // The place comes from the list itself, which the file only mirrors.
  bool found = false;
  // When found is true, place is the index of the listed row, otherwise the index where the new
  // row belongs in the order.
  const int place = SortedPlace(source, found);
  if (found) {
    MutableRow(place) = RowFromFields(fields);
  } else {
    InsertRow(place, RowFromFields(fields));
  }
  Redraw();
  TermDictionary& dictionary = Dictionary();
  const std::wstring value = LineValue(line);
  std::wstring present;
  // A source new to the list may still be in the table. Its value is then merged with the new one,
  // whereas a listed source has its value replaced.
  if (!found && dictionary.FindTerm(TermTable::TermFile, source, present)) {
    dictionary.SetTermWithPrefixes(TermTable::TermFile, source, dictionary.MergeValues(value, present));
  } else {
    dictionary.SetTermWithPrefixes(TermTable::TermFile, source, value);
  }
  SaveTermFile();
}

int TermsUser::DeleteTerm(const std::wstring& source) {
  return DeleteSourceRow(source, TermTable::TermFile);
}

bool TermsUser::OnCommand(int id) {
  switch (id) {
    case cmd::ID_PROJECT_TERM_SAVE_AS: OnSaveTermsAs(); return true;
    case cmd::ID_PROJECT_TERM_ADD: OnAddTerm(); return true;
    case cmd::ID_PROJECT_TERM_MODIFY: OnModifyTerm(); return true;
    case cmd::ID_PROJECT_TERM_DELETE: OnDeleteTerm(); return true;
    case cmd::ID_PROJECT_TERM_OPEN: OnOpenTermFile(); return true;
    // The project list's other commands have no meaning for a file of the user's own.
    case cmd::ID_PROJECT_TERM_CLEAR:
    case cmd::ID_PROJECT_TERM_COPY_SOURCE:
    case cmd::ID_PROJECT_TERM_COPY_TARGET:
    case cmd::ID_PROJECT_TERM_COPY_PREFERRED:
    case cmd::ID_PROJECT_TERM_INSERT: return true;
  }
  return false;
}

void TermsUser::OnSaveTermsAs() {
  if (path_.empty()) {
    platform::ShowMessage(kNoProjectTermFile);
    return;
  }
  // The save is handed over as a callback, so its 1 or 0 result reaches the copying code.
  SaveTermFileCopy(path_, [this] { return SaveTermFile(); });
}

void TermsUser::OnAddTerm() {
  if (path_.empty()) {
    platform::ShowMessage(kNoTermFileToAdd);
    return;
  }
  TermRow row;
  // Presets a part of speech that marks a term; the user may change it, and the check below then
  // drops an entry that is no term.
  row[3] = L"S";
  if (!EditInEntryDialog(row) || !IsTermPartOfSpeech(row[3])) return;
  AddTerm(JoinRow(row));
  Dictionary().StoreUserEntry(row[0], RowValue(row), L"n");
  RefreshCurrentSentence();
}

void TermsUser::OnModifyTerm() {
  const std::optional<TermRowEdit> edit = EditSelectedRow();
  if (!edit) return;
  const auto& [index, old, row] = *edit;
  if (row[0] == old[0]) {
    // The source, and with it the sorted place, is unchanged, so the row can be edited at its
    // index.
    ApplySameSourceEdit(index, row, TermTable::TermFile);
  } else if (IsTermPartOfSpeech(row[3])) {
    // A new source adds a further term; the row of the old source is not removed here.
    AddTerm(JoinRow(row));
    Dictionary().StoreUserEntry(row[0], RowValue(row), L"n");
    RefreshCurrentSentence();
  }
}

void TermsUser::OnDeleteTerm() {
  int index = -1;
  TermRow row;
  if (!ConfirmSelectedDelete(index, row)) return;
  EraseRow(index);
  Redraw();
  SaveTermFile();
  Dictionary().RemoveUserEntry(row[0]);
  Dictionary().RemoveTerm(TermTable::TermFile, row[0]);
  DeleteTerm(row[0]);
  RefreshCurrentSentence();
}

void TermsUser::OnOpenTermFile() {
  const std::optional<std::wstring> chosen = platform::GetUi().ChooseOpenFile(
      {}, {{L"术语文件(*.ter)", L"*.ter"}}, common::ProgramFolder() + L"/");
  // A cancelled or empty choice leaves the bound file and its rows as they are.
  if (chosen && !chosen->empty()) OpenTermFile(*chosen);
}

}  // namespace terms
