/*
 * Runs the project term list: opening, saving and copying its file, and adding, changing and
 * deleting terms. The path chosen on opening is the one later saves write to, and the project
 * table of the dictionary is filled from the file on loading and from the rows on saving. Since a
 * save clears and refills that table, code that wants a table entry to differ from the rows has to
 * set it after the save. The commands finish by analysing the current sentence again where a term
 * changed.
 */
#include "terms/Terms.h"

#include <cerrno>

#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "editor/DocumentLink.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/document/IDocServices.h"
#include "services/ITermsClient.h"

namespace cmd = common::cmd;

namespace terms {

namespace {

// The list constructed last. A destructor resets it only if it still points to that very list, so
// destroying an older one leaves the newer in place.
Terms* latest = nullptr;

bool KoreanSource() { return common::TheDirection().Source() == common::Lang::Korean; }

}  // namespace

Terms* TheTerms() { return latest; }

Terms::Terms(TermDictionary dictionary) : TermList(std::move(dictionary)) {
  latest = this;
  if (ITermsClient* client = TermsClient()) client->OfferTermListCommands(this);
}

Terms::~Terms() {
  if (latest == this) latest = nullptr;
  if (ITermsClient* client = TermsClient()) client->WithdrawTermListCommands(this);
}

// ---------------------------------------------------------------- the file

void Terms::CloseTermFile() {
  // Closes without saving: the rows, the path and the mark for pending changes are dropped
  // together.
  path_.clear();
  ForgetFile();
  Dictionary().ClearTable(TermTable::ProjectTerms);
  modified_ = false;
  Redraw();
}

int Terms::OpenTermFile(const std::wstring& path) {
  const std::wstring termPath = WithTermExtension(path);
  if (termPath.empty()) return 0;
  path_ = termPath;
  if (tabs) tabs->PostShowTab(kProjectTermsTab);
  return LoadTermFile(path_, false) ? 1 : 0;
}

int Terms::OpenDocumentTermFile() {
  doc::IDocServices* document = editor::Document();
  const std::wstring termPath = document ? DocumentTermPath(document->GetPathName()) : L"";
  if (termPath.empty()) return 0;
  path_ = termPath;
  if (tabs) tabs->PostShowTab(kProjectTermsTab);
  return LoadTermFile(path_, false) ? 1 : 0;
}

bool Terms::LoadTermFile(const std::wstring& path, bool append) {
  // With a Korean source language, terms holding blanks are also entered without them. The project
  // path is recorded only after a successful load.
  if (!LoadRows(path, append, TermTable::ProjectTerms, KoreanSource())) return false;
  common::SetProjectTermPath(path);
  return true;
}

int Terms::SaveTerms() {
  TermDictionary& dictionary = Dictionary();
  // Cleared before the path is tested, so a list without a file leaves the project table empty and
  // still reports 1.
  dictionary.ClearTable(TermTable::ProjectTerms);
  if (path_.empty()) return 1;
  bool refused = false;
  const bool written = WriteRows(path_, refused);
  // The dictionary follows the list even when the file could not be written, so the terms
  // keep winning in the translation until the next save.
  for (const TermRow& row : rows_)
    dictionary.SetTermWithPrefixes(TermTable::ProjectTerms, row[0], RowValue(row));
  if (!written) {
    // A refused write is left to WriteRows, which has its own message; this one is for a file that
    // could not be replaced.
    if (!refused) platform::ShowMessage(kTermFileError);
    return 0;
  }
  return 1;
}

void Terms::OnActivateView(bool active) {
  if (!active || !modified_) return;
  // Saving has to come first, because the reload replaces the rows with what the file holds.
  SaveTerms();
  OpenDocumentTermFile();
  modified_ = false;
}

// ---------------------------------------------------------------- adding and deleting

std::wstring Terms::AddTerm(const std::wstring& line, int mode, bool save, bool changed) {
  const std::wstring source = common::FirstToken(line, L'^');
  if (source.empty()) return line;
  const std::wstring value = LineValue(line);
  std::vector<std::wstring> fields;
  if (!SplitTermLine(line, fields)) return line;
  bool found = false;
  const int place = SortedPlace(source, found);
  std::wstring result = line;
  // An existing source is merged or replaced in its row; a new one goes in at the sorted place.
  if (found) {
    // An equal term (trailing empty fields aside) changes nothing and is not saved.
    if (TrimmedRowLine(Row(place)) == TrimmedLine(source + L"^" + value)) return line;
    MergeIntoRow(place, source, value, fields, mode, result);
  } else {
    InsertRow(place, RowFromFields(fields));
  }
  Redraw();
  // save counts only together with changed. Without changed the rows are altered, but nothing is
  // marked or written.
  if (changed) {
    modified_ = true;
    if (save) SaveTerms();
  }
  return result;
}

void Terms::MergeIntoRow(int index, const std::wstring& source, const std::wstring& value,
                         const std::vector<std::wstring>& fields, int mode, std::wstring& result) {
  TermRow& row = MutableRow(index);
  if (mode == kReplaceTerm) {
    // Needs at least four fields, that is up to the part of speech; a shorter line leaves the row
    // as it was. In this mode the caller gets its own line back.
    if (fields.size() > 3) row = RowFromFields(fields);
    return;
  }
  // Mode decides whose value leads: with kMergeNewFirst the new value is the first argument, in
  // the remaining case the existing one. The merged text is split again to refill the columns.
  const std::wstring existing = TrimmedLine(RowValue(row));
  const std::wstring merged = mode == kMergeNewFirst ? Dictionary().MergeValues(value, existing)
                                                     : Dictionary().MergeValues(existing, value);
  result = source + L"^" + merged;
  std::vector<std::wstring> mergedFields;
  common::SplitToArray(result, L"^", mergedFields, 1);
  if (mergedFields.size() > 3) row = RowFromFields(mergedFields);
}

int Terms::DeleteTerm(const std::wstring& source) {
  return DeleteSourceRow(source, TermTable::ProjectTerms);
}

// ---------------------------------------------------------------- commands

bool Terms::OnCommand(int id) {
  switch (id) {
    case cmd::ID_PROJECT_TERM_SAVE_AS: OnSaveTermsAs(); return true;
    case cmd::ID_PROJECT_TERM_ADD: OnAddTerm(); return true;
    case cmd::ID_PROJECT_TERM_MODIFY: OnModifyTerm(); return true;
    case cmd::ID_PROJECT_TERM_DELETE: OnDeleteTerm(); return true;
    case cmd::ID_PROJECT_TERM_CLEAR: OnClearTerms(); return true;
    case cmd::ID_PROJECT_TERM_COPY_SOURCE: OnCopySource(); return true;
    case cmd::ID_PROJECT_TERM_COPY_TARGET: OnCopyTarget(); return true;
    case cmd::ID_PROJECT_TERM_COPY_PREFERRED: OnCopyPreferredTarget(); return true;
    case cmd::ID_PROJECT_TERM_INSERT: OnInsertTerm(); return true;
    case cmd::ID_PROJECT_TERM_OPEN: return true;
  }
  return false;
}

void Terms::OnSaveTermsAs() {
  if (path_.empty()) {
    platform::ShowMessage(kNoProjectTermFile);
    return;
  }
  SaveTermFileCopy(path_, [this] { return SaveTerms(); });
}

void SaveTermFileCopy(const std::wstring& termPath, const std::function<int()>& save) {
  const std::vector<platform::FileFilter> filters = {
      {L"术语 File(*.ter)", L"*.ter"}, {L"文本 File(*.txt)", L"*.txt"},
      {L"RTF  File(*.rtf)", L"*.rtf"}, {L"DOC  File(*.doc)", L"*.doc"},
      {L"全部 File(*.*)", L"*.*"}};
  std::optional<std::wstring> chosen = platform::GetUi().ChooseSaveFile({}, filters, termPath);
  if (!chosen || chosen->empty()) return;
  std::wstring target = *chosen;
  // A name without an extension, such as "list", becomes "list.txt".
  if (platform::ExtensionOf(target).empty()) target += L".txt";
  // The copy is made from the file on disk, so the list must be written first; any result but 1
  // stops here.
  if (save() != 1) return;
  // When the chosen target is the term file itself, the save has already done the work and no copy
  // is made.
  if (platform::FindExistingFile(termPath) != platform::FindExistingFile(target) &&
      !platform::CopyFileTo(platform::ExistingFileOr(termPath), target, true))
    platform::ShowMessage(common::CannotWriteFileText(target, errno));
}

void Terms::AddEnteredTerm(const TermRow& row, int mode) {
  const std::wstring value = RowValue(row);
  AddTerm(JoinRow(row), mode, true, true);
  Dictionary().StoreUserEntry(row[0], value, L"n");
  // Must follow AddTerm, whose save refills the table from the rows: the table then holds the
  // value as entered, even if the row holds a merged one. The sentence is analysed last so that it
  // sees both entries.
  Dictionary().SetTerm(TermTable::ProjectTerms, row[0], value);
  RefreshCurrentSentence();
}

void Terms::OnAddTerm() {
  if (path_.empty()) {
    platform::ShowMessage(kNoTermFileToAdd);
    return;
  }
  TermRow row;
  row[3] = L"S";
  if (!EditInEntryDialog(row) || !IsTermPartOfSpeech(row[3])) return;
  AddEnteredTerm(row, kMergeNewFirst);
}

void Terms::OnModifyTerm() {
  const std::optional<TermRowEdit> edit = EditSelectedRow();
  if (!edit) return;
  const auto& [index, old, row] = *edit;
  if (row[0] == old[0]) {
    ApplySameSourceEdit(index, row, TermTable::ProjectTerms);
  } else if (IsTermPartOfSpeech(row[3])) {
    // The row of the old source stays in the list.
    AddEnteredTerm(row, kReplaceTerm);
  }
}

void Terms::OnDeleteTerm() {
  int index = -1;
  TermRow row;
  if (!ConfirmSelectedDelete(index, row)) return;
  ReturnTermToBase(row);
  // Erases by index, so with two rows of the same source the selected one goes, not the first.
  EraseRow(index);
  if (ITermsSent* sentence = SentenceList()) sentence->RemoveTerm(row[0]);
  Redraw();
  SaveTerms();
  // Comes after the save, which refills the table from the rows; another row with this source
  // would otherwise put the term back.
  Dictionary().RemoveTerm(TermTable::ProjectTerms, row[0]);
  RefreshCurrentSentence();
}

void Terms::OnClearTerms() {
  if (!ConfirmWarning(kClearTermsQuestion)) return;
  // The unused lines of the file are kept, so the save leaves those in it and removes only the
  // terms.
  ClearRows();
  Redraw();
  SaveTerms();
}

}  // namespace terms
