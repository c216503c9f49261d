#include "terms/TermList.h"

#include "aids/AidsServices.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "editor/EditorServices.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/VelumirView.h"
#include "memory/TransLocal.h"
#include "platform/Clipboard.h"
#include "platform/ui.h"
#include "table/TableServices.h"
#include "terms/TermServices.h"

namespace terms {

namespace {

constexpr std::wstring_view kNothingToCopy = L"未找到术语原文";

bool HasObjectPlaceholder(std::wstring_view text) {
  for (std::wstring_view head : {L"{Object#", L"{Picture#", L"{Link#", L"{Field#"}) {
    if (text.find(head) != std::wstring_view::npos) return true;
  }
  return false;
}

void InsertIntoTableEditor(doc::CVelumirDoc& document, const std::wstring& text) {
  table::IMyGridView* grid = document.Links().gridView;
  editor::IInPlaceRichEdit* editor = grid ? grid->InPlaceEditor() : nullptr;
  if (!editor) return;
  editor->Focus();
  if (auto* own = dynamic_cast<editor::CInPlaceRichEdit*>(editor)) {
    own->InsertAtCaret(text);
  } else {
    editor->ReplaceSelection(text);
  }
  editor->Focus();
}

void InsertIntoLastEditor(doc::CVelumirDoc& document, const std::wstring& text) {
  const doc::DocumentLinks& links = document.Links();
  if (editor::LastActiveEditor == editor::kInPlaceEditorActive) {
    editor::IInPlaceRichEdit* target = links.curSent ? links.curSent->TargetEditor() : nullptr;
    if (!target) return;
    target->ReplaceSelection(text);
    target->Focus();
  } else if (editor::LastActiveEditor == editor::kMainViewActive) {
    if (auto* view = dynamic_cast<editor::CVelumirView*>(links.view)) {
      view->ReplaceWithRevision(text);
    } else {
      document.Text().ReplaceSel(text, false);
    }
    if (links.view) links.view->Activate();
  }
}

}  // namespace

TermList::TermList(TermDictionary dictionary) : dictionary_(std::move(dictionary)) {}

int TermList::FindRow(std::wstring_view source) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i][0] == source) return static_cast<int>(i);
  }
  return -1;
}

void TermList::InsertRow(int index, TermRow row) {
  rows_.insert(rows_.begin() + index, std::move(row));
  if (selected_ >= index) ++selected_;
}

void TermList::EraseRow(int index) {
  rows_.erase(rows_.begin() + index);
  if (selected_ == index) {
    selected_ = -1;
  } else if (selected_ > index) {
    --selected_;
  }
}

void TermList::ClearRows() {
  rows_.clear();
  selected_ = -1;
}

int TermList::SortedPlace(const std::wstring& source, bool& found) const {
  found = false;
  int place = 0;
  for (const TermRow& row : rows_) {
    const int order = source.compare(row[0]);
    if (order == 0) found = true;
    if (order <= 0) break;
    ++place;
  }
  return place;
}

bool TermList::LoadRows(const std::wstring& path, bool append, TermTable table, bool blankless) {
  std::vector<TermRow> rows;
  std::vector<std::wstring> lines;
  const bool opened = ReadTermFile(path, [&](const std::vector<std::wstring>& fields,
                                             const std::wstring& line) {
    rows.push_back(RowFromFields(fields));
    lines.push_back(line);
  });
  if (!opened) {
    platform::ShowMessage(kTermFileError);
    return false;
  }
  if (!append) {
    ClearRows();
    dictionary_.ClearTable(table);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring& name = rows[i][0];
    // All fields after the source, a sixth and more included.
    const std::wstring value = lines[i].substr(lines[i].find(L'^') + 1);
    std::wstring present;
    if (dictionary_.FindTerm(table, name, present)) {
      dictionary_.SetTerm(table, name, dictionary_.MergeValues(value, present));
    } else {
      dictionary_.SetTermWithPrefixes(table, name, value);
    }
    if (blankless && name.find(L' ') != std::wstring::npos) {
      std::wstring joined = name;
      std::erase(joined, L' ');
      dictionary_.SetTerm(table, joined, value);
    }
  }
  // The file's terms come first, in file order, above any rows already listed.
  rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  selected_ = -1;
  Redraw();
  return true;
}

int TermList::DeleteSourceRow(const std::wstring& source, TermTable table) {
  dictionary_.RemoveTerm(table, source);
  const int index = FindRow(source);
  if (index < 0) return -1;
  EraseRow(index);
  Redraw();
  SaveRows();
  return index;
}

bool TermList::EditSelectedRow(int& index, TermRow& old, TermRow& row) {
  if (!SelectedRow(old, kSelectTermToModify)) return false;
  index = selected_;
  const std::wstring oldLine = TrimmedRowLine(old);
  if (oldLine.empty()) return false;
  row = old;
  return EditInEntryDialog(row) && TrimmedRowLine(row) != oldLine;
}

void TermList::ApplySameSourceEdit(int index, const TermRow& row, TermTable table) {
  dictionary_.StoreUserEntry(row[0], RowValue(row), L"m");
  RefreshCurrentSentence();
  if (!IsTermPartOfSpeech(row[3])) {
    if (DeleteSourceRow(row[0], table) < 0) SaveRows();
    doc::CVelumirDoc* document = doc::TheDocument();
    if (ISentenceTerms* sentence = document ? document->Links().sentenceTerms : nullptr)
      sentence->FillSentenceTerms();
    return;
  }
  if (index < RowCount() && Row(index)[0] == row[0]) MutableRow(index) = row;
  // The table says what the list says until the next load.
  dictionary_.SetTerm(table, row[0], RowValue(row));
  Redraw();
  SaveRows();
}

ITermsSent* TermList::SentenceList() const {
  if (ITermsSent* sentence = tabs ? tabs->SentenceTerms() : nullptr) return sentence;
  doc::CVelumirDoc* document = doc::TheDocument();
  return document ? document->Links().termsSent : nullptr;
}

bool TermList::SelectedRow(TermRow& row, std::wstring_view missing) const {
  if (selected_ < 0 || selected_ >= RowCount()) {
    platform::ShowMessage(missing);
    return false;
  }
  row = Row(selected_);
  return true;
}

bool TermList::EditInEntryDialog(TermRow& row) {
  if (!aids::ShowAdjustMeansDlg) return false;
  aids::AdjustMeansEntry entry{row[0], row[1], row[2], row[3], row[4]};
  if (!aids::ShowAdjustMeansDlg(entry)) return false;
  row = {entry.word, entry.translation, entry.association, entry.partOfSpeech, entry.other};
  return true;
}

bool TermList::ConfirmSelectedDelete(int& index, TermRow& row) {
  if (!SelectedRow(row, kSelectTermToDelete)) return false;
  index = selected_;
  return ConfirmWarning(kDeleteTermQuestion) && !row[0].empty();
}

bool TermList::ConfirmWarning(std::wstring_view question) {
  return platform::ShowMessage(question, kWarningCaption, platform::Buttons::YesNo,
                               platform::Icon::Question) != platform::Answer::No;
}

void TermList::CopySelected(int column, bool preferred) {
  TermRow row;
  if (!SelectedRow(row, kSelectTermToModify)) return;
  const std::wstring& whole = row[static_cast<std::size_t>(column)];
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.Open()) return;
  if (whole.empty()) {
    platform::ShowMessage(kNothingToCopy);
  } else {
    clipboard.SetText(preferred ? PreferredTarget(whole) : whole);
  }
  clipboard.Close();
}

void TermList::InsertPreferredTarget() {
  TermRow row;
  if (!SelectedRow(row, kSelectTermToModify)) return;
  doc::CVelumirDoc* document = doc::TheDocument();
  if (!document) return;
  const std::wstring text = PreferredTarget(row[1]);
  if (doc::TableMode) {
    InsertIntoTableEditor(*document, text);
  } else {
    InsertIntoLastEditor(*document, text);
  }
}

void ReanalyseCurrentSentence(const std::wstring& source, bool showQc) {
  doc::CVelumirDoc* document = doc::TheDocument();
  if (!document) return;
  std::wstring text = HasObjectPlaceholder(document->curSourceMasked) ? document->curSourceMasked : source;
  document->Knowledge().NormalizePhrase(text, true, true);
  if (IQualityControl* qc = showQc ? document->Links().qc : nullptr) qc->ShowSentenceQc();
}

void RefreshCurrentSentence() {
  if (doc::CVelumirDoc* document = doc::TheDocument()) ReanalyseCurrentSentence(document->curSource, true);
}

}  // namespace terms
