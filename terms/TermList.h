// What the three term lists share: their rows (the five columns of the term file), the row the
// view has selected, the view's redraw, the dictionary they keep in step, and the commands
// that read a selected row (copy to the clipboard, insert into the editor last used, edit in
// the lexicon entry dialog). The wx views show the rows and pass clicks and menu commands on.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/terms/ITermTables.h"
#include "services/terms/ITermsSent.h"
#include "terms/TermDictionary.h"
#include "terms/TermFile.h"

namespace terms {

inline constexpr std::wstring_view kWarningCaption = L"警告提示";
inline constexpr std::wstring_view kSelectTermToModify = L"请先选中要修改的术语";
inline constexpr std::wstring_view kSelectTermToDelete = L"请先选中要删除的术语";
inline constexpr std::wstring_view kDeleteTermQuestion = L"确实要删除该术语吗？";
inline constexpr std::wstring_view kNoTermFileToAdd = L"没有找到术语表文件，请先打开项目（术语表）";

// The columns of a report of term rows: heading and width in pixels.
struct TermColumn {
  std::wstring_view heading;
  int width;
};
inline constexpr TermColumn kTermListColumns[kTermColumns] = {
    {L"原文", 120}, {L"译文", 150}, {L"联想", 2}, {L"词性", 50}, {L"其它", 50}};

// A selected row the entry dialog changed: its index in the list, its fields before and after.
struct TermRowEdit {
  int index = -1;
  TermRow old, row;
};

class TermList {
 public:
  explicit TermList(TermDictionary dictionary = TermDictionary());
  virtual ~TermList() = default;
  TermList(const TermList&) = delete;
  TermList& operator=(const TermList&) = delete;

  const std::vector<TermRow>& Rows() const { return rows_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TermRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  // The first row whose source is exactly source; -1 when none.
  int FindRow(std::wstring_view source) const;

  // The row the view has selected, -1 none; rows inserted or deleted above it move it along.
  int Selected() const { return selected_; }
  void Select(int row) { selected_ = row >= 0 && row < RowCount() ? row : -1; }

  // The view redraws its rows; the lists call it after every change.
  std::function<void()> onRedraw;
  void Redraw() const {
    if (onRedraw) onRedraw();
  }
  // The tab view, for the lists that bring a tab forward; null without one.
  ITermTables* tabs = nullptr;
  TermDictionary& Dictionary() { return dictionary_; }

  // A command of the list's context menu (or of the main menu); false for an id it ignores.
  virtual bool OnCommand(int id) = 0;
  // The release of the left button over the list.
  virtual void OnLeftButtonUp() {}
  // Whether the context menu shows "打开" (ID_PROJECT_TERM_OPEN) enabled.
  virtual bool CanOpenFile() const { return false; }

  // Copies the selected row's source, whole target or preferred target to the clipboard.
  void CopySource() { CopySelected(0, false); }
  void CopyTarget() { CopySelected(1, false); }
  void CopyPreferredTarget() { CopySelected(1, true); }
  // The selected row's preferred target into the table's in-place editor (in table mode) or
  // the editor that was active last (the current-sentence editor or the main view).
  void InsertPreferredTarget();

 protected:
  void InsertRow(int index, TermRow row);
  void EraseRow(int index);
  // Takes every row out; the lines the list does not use stay for the file.
  void ClearRows();
  // Takes every row out and forgets the file's unused lines and how it was written.
  void ForgetFile();
  TermRow& MutableRow(int index) { return rows_.at(static_cast<std::size_t>(index)); }
  // Where a new source goes to keep the rows sorted by code units; found when the row at
  // the place has this very source.
  int SortedPlace(const std::wstring& source, bool& found) const;
  // Reads the file's accepted lines into the rows (replacing them, or above them with append)
  // and the dictionary table: a source the table holds gets the merge of the line's value
  // and the held one, else the line's value and its word prefixes. With blankless, a source
  // holding blanks is entered without them as well. False after kTermFileError, with nothing
  // changed, when the file cannot be opened.
  bool LoadRows(const std::wstring& path, bool append, TermTable table, bool blankless);
  // Writes the list's file (the sentence list has none): 1 written or nothing to write.
  virtual int SaveRows() = 0;
  // Writes the rows to the existing term file at path: a row as read goes back as its line
  // was read, an edited one as its five columns and the fields after the fifth it was read
  // with, a new one as its five columns; the lines the list does not use stay where they
  // stood. The file keeps its encoding while that holds every character (else UTF-16LE with
  // FF FE). A file that did not read cleanly is not written over: false with refused set
  // (and the message the first time). False otherwise when the file cannot be replaced.
  bool WriteRows(const std::wstring& path, bool& refused);
  // Takes the source out of the table and its first row out of the list, then saves; the
  // row's index, or -1 (the table entry goes all the same).
  int DeleteSourceRow(const std::wstring& source, TermTable table);
  // The opening of the modify commands: the selected row (message when none), its line not
  // empty, the entry dialog over it, and an OK that changed it; nullopt where one fails.
  std::optional<TermRowEdit> EditSelectedRow();
  // A modify that kept the source: the user entry "m", the sentence refreshed; a part of
  // speech without "S" takes the term out of the list (and the sentence's terms are filled
  // again), else the row and the table take the new fields and the list is saved.
  void ApplySameSourceEdit(int index, const TermRow& row, TermTable table);
  // The sentence term list: the tab view's, else the document's.
  ITermsSent* SentenceList() const;
  // The selected row; false after the message when none is selected.
  bool SelectedRow(TermRow& row, std::wstring_view missing) const;
  // The lexicon entry dialog over the row's fields; true on OK with the row as entered.
  static bool EditInEntryDialog(TermRow& row);
  // The opening of the delete commands: the selected row (message when none), the question,
  // and a source that is not empty.
  bool ConfirmSelectedDelete(int& index, TermRow& row);
  // The yes/no question of the deleting commands; true unless the answer is No.
  static bool ConfirmWarning(std::wstring_view question);

  std::vector<TermRow> rows_;

 private:
  // Where a row came from in the term file.
  struct RowOrigin {
    bool fromFile = false;
    TermFileLine line;   // the line as read
    TermRow read;        // the row as read; while it is unchanged the line goes back as read
    std::wstring beyond;  // "^" and the fields after the fifth, kept through an edit
    std::vector<TermFileLine> before;  // lines the list does not use that stood above it
  };

  void CopySelected(int column, bool preferred);

  std::vector<RowOrigin> origins_;  // one per row
  std::vector<TermFileLine> trailing_;  // unused lines below the last row
  std::wstring loadedPath_;
  platform::TextEncoding loadedEncoding_;
  bool loadedClean_ = true;
  bool refusalShown_ = false;

  TermDictionary dictionary_;
  int selected_ = -1;
};

// After a command changed a term: the current sentence (with its object placeholders when it
// has any) is analysed again and its QC findings are shown.
void RefreshCurrentSentence();
// The same analysis of source (or of the masked source when it has placeholders), and the QC
// findings only with showQc.
void ReanalyseCurrentSentence(const std::wstring& source, bool showQc);

}  // namespace terms
