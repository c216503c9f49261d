// The meaning pop-up (CPopMeanDialog): a borderless pop-up that never takes the keyboard, with
// the row numbers, the meanings and the forms of one analysed word in three owner-drawn lists
// paged by their top row, and a row of flat picture buttons for the word's entry. It fills
// and places itself through the headless model (aids/MeanPopup.h) and acts on the entry
// through aids/MeanPopupCommands.h; the chosen meaning goes into the current sentence.
#pragma once
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/popupwin.h>
#include <wx/vlbox.h>

#include "aids/MeanPopup.h"
#include "services/IDefineTermCommand.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"

namespace aids {
class IInterPart;
}

namespace editor {
class IMeaningKeys;  // services/editor/IMeaningKeys.h
}

namespace aids::ui {

// One of the pop-up's lists: plain rows in the lists' font on the grey list brush.
class PopList : public wxVListBox {
 public:
  PopList(wxWindow* parent, int id);
  void SetRows(const std::vector<std::wstring>& rows);
  const std::vector<std::wstring>& Rows() const { return rows_; }
  int lineHeight = 14;
  // No scroll bar: the pop-up's paging buttons move the rows.
  void SetScrollbar(int orient, int, int, int, bool refresh = true) override {
    wxVListBox::SetScrollbar(orient, 0, 0, 0, refresh);
  }

 private:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t) const override { return lineHeight; }
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
  std::vector<std::wstring> rows_;
};

class CPopMeanDialog : public wxPopupWindow,
                       public editor::IPopupWindow,
                       public app::IDefineTermCommand {
 public:
  // parent: the interactive area's window (slot InterPartMeaning), or the grid that owns a
  // source editor (slot SourceMeaning).
  explicit CPopMeanDialog(wxWindow* parent,
                          editor::PopupSlot slot = editor::PopupSlot::InterPartMeaning);
  ~CPopMeanDialog() override;

  // ---- IPopupWindow
  bool IsVisible() const override { return IsShown(); }
  void Hide() override;

  // ---- IDefineTermCommand: command 1045 on the word the pop-up shown last was shown for
  bool HasWord() const override;
  void OnDefineTerm() override;

  // Fills, places and shows the pop-up for word n of the last analysis, its anchor at the
  // screen point; false (nothing shown) for an index outside the entries.
  bool ShowForWord(int n, int screenX, int screenY);
  // A source editor's form: word n under the screen point the editor gives.
  bool ShowForSourceWord(int n, int screenX, int screenY);
  // The selection path: word n with meaning row s chosen, anchored at the screen point; false
  // (nothing shown) when s is negative or beyond the word's meanings.
  bool ShowForRow(int n, int s, int screenX, int screenY);

  void UpdateButtons();
  // The editors' keys: a row chosen by its number, the selection one row up or down (down
  // wraps to the first row after the last; with Alt held the forms follow the meaning).
  void SelectRow(int r);
  void MoveRow(int delta);
  // The keyboard's pick of row r (digit keys) and Space or Enter.
  void InsertSelectedMeaning();
  void OnMeaningSelected();

  PopList& Meanings() { return *meanings_; }
  PopList& Forms() { return *forms_; }
  wxWindow* Button(int id) { return FindWindow(id); }
  int TopRow() const { return topRow_; }
  // The interactive area that owns the pop-up; null for a source editor's.
  IInterPart* Area() const;
  editor::PopupSlot Slot() const { return slot_; }

  int m_wordIndex = -1;
  int m_phraseUnits[2] = {-1, -1};
  int m_lastMeaningSel = -1;

 private:
  bool Fill(int n, PopOwner owner, int row, int screenX, int screenY);
  void ApplyGeometry(const PopGeometry& g);
  void OnSelchangeMeaningList(wxCommandEvent& event);
  void OnMeaningDoubleClick(wxMouseEvent& event);
  void OnSelchangeFormList(wxCommandEvent& event);
  void OnModeButton1(wxCommandEvent& event);
  void OnModeButton2(wxCommandEvent& event);
  void OnEntryButton(wxCommandEvent& event);
  void PromoteSelectedMeaning();
  void Insert(const std::wstring& unit, const std::wstring& text, const std::wstring& kind);
  void RefillFormsFor(const std::wstring& meaning);
  void ClearSelections();
  // The unit text of the shown word in the last analysis.
  std::wstring UnitText() const;
  void ScrollTo(int top);
  void FocusTarget();
  void CtrlSearch();
  void MarkPhraseUnit(bool head);
  std::wstring TargetSelection();
  // The editor a chosen meaning goes into (table mode: the grid's) and its last key.
  editor::IInPlaceRichEdit* TargetEditor() const;
  int TargetKey() const;

  PopList* numbers_ = nullptr;
  PopList* meanings_ = nullptr;
  PopList* forms_ = nullptr;
  MeaningLists lists_;
  int topRow_ = 0;
  std::wstring wordHead_;
  wxWindow* area_ = nullptr;
  editor::PopupSlot slot_;
  int wordRow_ = -1;  // the grid row the source viewer showed with the word
};

// Creates the interactive area's pop-up with the area, which owns it and opens it on its words.
CPopMeanDialog* CreateInterPartPopup(wxWindow* area);
// Creates the pop-up of a source editor over a grid cell, owned by the grid; it goes into slot
// SourceMeaning when shown. The grid's source viewer makes one with itself.
CPopMeanDialog* CreateSourceEditorPopup(wxWindow* grid);
// The keys the target editors route to the open meaning pop-ups (the interactive area's and a
// source editor's) and to the interactive area; they act on whichever is open at the time.
editor::IMeaningKeys& MeaningPopupKeys();

}  // namespace aids::ui
