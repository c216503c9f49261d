/*
 * Keeps the rows of a term list in step with three things: the file they were read from, a
 * dictionary table and the view's selection. Loading turns accepted lines into rows and stores
 * beside each row its origin, that is the line as read and the unused lines above it; saving walks
 * rows and origins together to rebuild the file. So rows_ and origins_ must stay equally long and
 * in the same order, whatever changes them. The row commands start from selected_, and those that
 * change a term end with a redraw, a save or a new analysis of the current sentence.
 */
#include "terms/TermList.h"

#include "common/Globals.h"
#include "dict/DictFiles.h"
#include "dict/EntryValues.h"
#include "editor/DocumentLink.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/VelumirView.h"
#include "memory/TransLocal.h"
#include "platform/Clipboard.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/aids/AdjustMeansEntry.h"
#include "services/ITermsClient.h"
#include "services/document/IDocServices.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ISentenceTerms.h"
#include "services/terms/ITermsSent.h"
#include "richtext/Placeholders.h"

namespace terms {

namespace {

constexpr std::wstring_view kNothingToCopy = L"未找到术语原文";

void InsertIntoTableEditor(doc::IDocServices& document, const std::wstring& text) {
  table::IMyGridView* grid = document.Links().gridView;
  editor::IInPlaceRichEdit* editor = grid ? grid->InPlaceEditor() : nullptr;
  if (!editor) return;
  editor->Focus();
  // Only this concrete class offers insertion at the caret; with another implementation of the
  // interface the selection is replaced instead.
  if (auto* own = dynamic_cast<editor::CInPlaceRichEdit*>(editor)) {
    own->InsertAtCaret(text);
  } else {
    editor->ReplaceSelection(text);
  }
  editor->Focus();
}

// Puts the text where the user last worked. If the last active editor is neither of the two tested
// here, nothing is inserted.
void InsertIntoLastEditor(doc::IDocServices& document, const std::wstring& text) {
  const doc::DocumentLinks& links = document.Links();
  if (editor::LastActiveEditor() == editor::kInPlaceEditorActive) {
    editor::IInPlaceRichEdit* target = links.curSent ? links.curSent->TargetEditor() : nullptr;
    if (!target) return;
    target->ReplaceSelection(text);
    target->Focus();
  } else if (editor::LastActiveEditor() == editor::kMainViewActive) {
    // The cast also gives null when there is no view at all; the text then goes through the
    // document, and the activation below is skipped.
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
  origins_.insert(origins_.begin() + index, RowOrigin{});
  // With row 3 selected, an insertion at 1 or at 3 makes it 4, and one at 4 leaves it. No
  // selection (-1) stays -1, as an index is never negative.
  if (selected_ >= index) ++selected_;
}

void TermList::EraseRow(int index) {
  // The lines that stood above the row now stand above the next one.
  std::vector<TermFileLine> before = std::move(origins_[static_cast<std::size_t>(index)].before);
  std::vector<TermFileLine>& into = static_cast<std::size_t>(index) + 1 < origins_.size()
                                        ? origins_[static_cast<std::size_t>(index) + 1].before
                                        : trailing_;
  // Put in front, because these lines stood higher in the file: with x above the erased row and y
  // above the next one, the next row ends up with x, y. For the last row they go to the head of
  // the trailing lines.
  into.insert(into.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
  rows_.erase(rows_.begin() + index);
  origins_.erase(origins_.begin() + index);
  if (selected_ == index) {
    selected_ = -1;
  } else if (selected_ > index) {
    --selected_;
  }
}

// Gathers the unused lines from top to bottom and puts them before the trailing ones, so their
// file order survives: a above row 0, b above row 1 and c at the end become a, b, c. A save after
// this writes just those lines.
void TermList::ClearRows() {
  std::vector<TermFileLine> unused;
  for (RowOrigin& origin : origins_)
    unused.insert(unused.end(), std::make_move_iterator(origin.before.begin()),
                  std::make_move_iterator(origin.before.end()));
  trailing_.insert(trailing_.begin(), std::make_move_iterator(unused.begin()),
                   std::make_move_iterator(unused.end()));
  rows_.clear();
  origins_.clear();
  selected_ = -1;
}

// Resets the list to the state of one that never read a file. The clean flag goes back to true and
// the refusal message may be shown again for the next file. The caller has to redraw.
void TermList::ForgetFile() {
  ClearRows();
  trailing_.clear();
  loadedPath_.clear();
  loadedEncoding_ = {};
  loadedClean_ = true;
  refusalShown_ = false;
}

// Relies on the rows being sorted, since it stops at the first row that does not sort before the
// source. With rows "a" and "c", "b" gives place 1 and not found, "c" gives place 1 and found, "d"
// gives place 2, the end.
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

// Works in two passes. The file is first parsed into local vectors, so a read failure returns
// before the list or the table is touched; only then are the old contents dropped, the table
// filled and the rows put in.
bool TermList::LoadRows(const std::wstring& path, bool append, TermTable table, bool blankless) {
  TermFileContent content;
  if (!ReadTermFileContent(path, content)) {
    platform::ShowMessage(kTermFileError);
    return false;
  }
  std::vector<TermRow> rows;
  std::vector<RowOrigin> origins;
  std::vector<TermFileLine> unused;
  std::vector<std::wstring> fields;
  for (TermFileLine& line : content.lines) {
    if (!SplitTermLine(line.text, fields)) {
      unused.push_back(std::move(line));
      continue;
    }
    RowOrigin origin;
    origin.fromFile = true;
    origin.read = RowFromFields(fields);
    // Everything from the fifth "^" on: the fields that have no column.
    std::size_t caret = std::wstring::npos;
    // Steps from one "^" to the next, once per column. In "a^b^c^S^e^x^y" the fifth stands at
    // position 9, so "^x^y" is kept; a line with fewer than five leaves the search at npos and
    // nothing is kept.
    for (int i = 0; i < kTermColumns; ++i) {
      caret = line.text.find(L'^', caret == std::wstring::npos ? 0 : caret + 1);
      if (caret == std::wstring::npos) break;
    }
    if (caret != std::wstring::npos) origin.beyond = line.text.substr(caret);
    origin.line = std::move(line);
    // An appended file is another one: its unused lines do not come along.
    if (!append) origin.before = std::move(unused);
    // Empties the vector for the next row: after the move its content must not be relied on, and
    // with append it still holds lines to be dropped.
    unused.clear();
    rows.push_back(origin.read);
    origins.push_back(std::move(origin));
  }
  if (!append) {
    ForgetFile();
    dictionary_.ClearTable(table);
    trailing_ = std::move(unused);
    loadedPath_ = path;
    loadedEncoding_ = content.encoding;
    loadedClean_ = content.clean;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring& name = rows[i][0];
    const std::wstring& line = origins[i].line.text;
    // All fields after the source, a sixth and more included.
    const std::wstring value = line.substr(line.find(L'^') + 1);
    std::wstring present;
    // The table is asked anew for each row, so a source that comes twice in one file is merged
    // with its earlier value, the later line's value going first. The list itself keeps both rows.
    if (dictionary_.FindTerm(table, name, present)) {
      dictionary_.SetTerm(table, name, dictionary_.MergeValues(value, present));
    } else {
      dictionary_.SetTermWithPrefixes(table, name, value);
    }
    // "ab cd" is entered a second time as "abcd", with this line's own value and not the merged
    // one.
    if (blankless && name.find(L' ') != std::wstring::npos) {
      std::wstring joined = name;
      std::erase(joined, L' ');
      dictionary_.SetTerm(table, joined, value);
    }
  }
  // The file's terms come first, in file order, above any rows already listed.
  rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  origins_.insert(origins_.begin(), std::make_move_iterator(origins.begin()),
                  std::make_move_iterator(origins.end()));
  // Rows were put in above the old ones, so the former index would now point at another row.
  selected_ = -1;
  Redraw();
  return true;
}

bool TermList::WriteRows(const std::wstring& path, bool& refused) {
  refused = false;
  // Both paths are compared as the existing files they lead to. The encoding and the clean flag
  // describe the loaded file only, so they count only when that file is the target.
  const bool same = !loadedPath_.empty() && platform::FindExistingFile(loadedPath_) == platform::FindExistingFile(path);
  if (same && !loadedClean_) {
    refused = true;
    if (!refusalShown_) platform::ShowMessage(dict::KeptUnreadFileMessage(path));
    // Set until the file is forgotten, so repeated saves do not repeat the message.
    refusalShown_ = true;
    return false;
  }
  // New lines end as the file's lines do.
  std::wstring end = L"\n";
  for (const RowOrigin& origin : origins_) {
    if (origin.fromFile && !origin.line.end.empty()) {
      end = origin.line.end;
      break;
    }
  }
  std::vector<TermFileLine> lines;
  lines.reserve(rows_.size() + trailing_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const RowOrigin& origin = origins_[i];
    lines.insert(lines.end(), origin.before.begin(), origin.before.end());
    if (!origin.fromFile) {
      // A row without an origin in a file has no line to go back to and gets the common line end
      // found above.
      lines.push_back({JoinRow(rows_[i]), end});
    } else if (rows_[i] == origin.read) {
      lines.push_back(origin.line);
    } else {
      lines.push_back({JoinRow(rows_[i]) + origin.beyond, origin.line.end});
    }
  }
  lines.insert(lines.end(), trailing_.begin(), trailing_.end());
  std::wstring text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i].text;
    // Only the last line may go without an end.
    text += lines[i].end.empty() && i + 1 < lines.size() ? end : lines[i].end;
  }
  platform::TextEncoding encoding = same ? loadedEncoding_ : platform::TextEncoding{};
  // Another target, or text the loaded encoding cannot hold, is written as UTF-16LE with its mark.
  if (!same || !platform::EncodingHolds(text, encoding)) {
    encoding = {};
    encoding.mark = platform::TextMark::Utf16Le;
    encoding.utf16 = true;
  }
  if (!WriteTermFileBytes(path, platform::EncodeTextFile(text, encoding))) return false;
  // The file now has this encoding, so the next save must start from it, above all after the
  // change to UTF-16LE.
  if (same) loadedEncoding_ = encoding;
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

std::optional<TermRowEdit> TermList::EditSelectedRow() {
  TermRowEdit edit;
  if (!SelectedRow(edit.old, kSelectTermToModify)) return std::nullopt;
  edit.index = selected_;
  const std::wstring oldLine = TrimmedRowLine(edit.old);
  if (oldLine.empty()) return std::nullopt;
  edit.row = edit.old;
  // The trimmed lines are compared, so an OK that leaves the trimmed line the same counts as no
  // change.
  if (!EditInEntryDialog(edit.row) || TrimmedRowLine(edit.row) == oldLine) return std::nullopt;
  return edit;
}

void TermList::ApplySameSourceEdit(int index, const TermRow& row, TermTable table) {
  dictionary_.StoreUserEntry(row[0], RowValue(row), L"m");
  RefreshCurrentSentence();
  if (!IsTermPartOfSpeech(row[3])) {
    // DeleteSourceRow saves only when it found a row, so the save is made here in the other case.
    if (DeleteSourceRow(row[0], table) < 0) SaveRows();
    doc::IDocServices* document = editor::Document();
    if (ISentenceTerms* sentence = document ? document->Links().sentenceTerms : nullptr)
      sentence->FillSentenceTerms();
    return;
  }
  // The index was taken before the refresh above, so range and source are checked again before the
  // row is overwritten. If they no longer fit, the rows stay as they are and only the table gets
  // the new fields.
  if (index < RowCount() && Row(index)[0] == row[0]) MutableRow(index) = row;
  // The table says what the list says until the next load.
  dictionary_.SetTerm(table, row[0], RowValue(row));
  Redraw();
  SaveRows();
}

ITermsSent* TermList::SentenceList() const {
  if (ITermsSent* sentence = tabs ? tabs->SentenceTerms() : nullptr) return sentence;
  doc::IDocServices* document = editor::Document();
  return document ? document->Links().termsSent : nullptr;
}

bool TermList::SelectedRow(TermRow& row, std::wstring_view missing) const {
  if (selected_ < 0 || selected_ >= RowCount()) {
    platform::ShowMessage(missing);
    return false;
  }
  // A copy, so the caller may erase or change the list and still use the fields.
  row = Row(selected_);
  return true;
}

bool TermList::EditInEntryDialog(TermRow& row) {
  ITermsClient* client = TermsClient();
  if (!client) return false;
  // The dialog works on this separate entry, so the row stays untouched when it is cancelled.
  aids::AdjustMeansEntry entry{row[0], row[1], row[2], row[3], row[4]};
  if (!client->ShowAdjustMeansDlg(entry)) return false;
  // Typed fields become storable ones: a "^" or a line break would shift or split the line.
  row = {dict::StoredEntryField(entry.word), dict::StoredEntryField(entry.translation),
         dict::StoredEntryField(entry.association), dict::StoredEntryField(entry.partOfSpeech),
         dict::StoredEntryField(entry.other)};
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
  // Reached from both branches, so a clipboard that was opened is closed even when there was
  // nothing to copy.
  clipboard.Close();
}

void TermList::InsertPreferredTarget() {
  TermRow row;
  if (!SelectedRow(row, kSelectTermToModify)) return;
  doc::IDocServices* document = editor::Document();
  if (!document) return;
  const std::wstring text = PreferredTarget(row[1]);
  if (common::TableMode()) {
    InsertIntoTableEditor(*document, text);
  } else {
    InsertIntoLastEditor(*document, text);
  }
}

void ReanalyseCurrentSentence(const std::wstring& source, bool showQc) {
  doc::IDocServices* document = editor::Document();
  if (!document) return;
  // A masked source with placeholders wins over the argument, so the placeholders take part in the
  // new analysis.
  std::wstring text = rt::HasPlaceholders(document->CurSourceMasked()) ? document->CurSourceMasked() : source;
  // Through the document, so its unit text follows the new analysis too.
  document->NormalizePhrase(text, 1, 1);
  if (IQualityControl* qc = showQc ? document->Links().qc : nullptr) qc->ShowSentenceQc();
}

void RefreshCurrentSentence() {
  if (doc::IDocServices* document = editor::Document()) ReanalyseCurrentSentence(document->CurSource(), true);
}

}  // namespace terms
