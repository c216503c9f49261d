// The interactive area's window: a scrolled window under the current sentence that paints the
// words of the last analysis from the headless model (aids/InterPart.h), opens the meaning
// pop-up after the pointer rests 80 ms on a word, inserts a clicked word or meaning into the
// current-sentence editor and makes a compound word of two right-clicked words.
#pragma once
#include <functional>

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "aids/InterPart.h"
#include "services/aids/IInterPart.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"

namespace aids::ui {

// The word for which the interactive area last opened its pop-up (0 at start).
int LastHoveredWord();
void SetLastHoveredWord(int word);

class CPopMeanDialog;

// The main frame whose work row the area sizes, asked at each fitting: the area is made while
// the frame is built, before the frame is installed.
using FrameSource = std::function<app::IMainFrame&()>;

class CInterPartWindow : public wxScrolledWindow, public IInterPart, public app::IPaneView {
 public:
  CInterPartWindow(wxWindow* parent, FrameSource frame);

  // ---- IPaneView
  app::PaneKind Kind() const override { return app::PaneKind::InteractiveArea; }
  void OnInitialUpdate() override;

  // ---- IInterPart
  void LoadFontSettings() override;
  int FontHeight() const override { return model_.fontSize; }
  void SetFontHeight(int points) override { model_.fontSize = points; }
  void ResetLayout() override;
  void RefreshAfterAnalysis(bool newSentence) override;
  void MarkCompoundHead(int word) override {
    model_.firstMark = word;
    Refresh();
  }

  CInterPart& Model() { return model_; }
  // The client rectangle of word i's source or meaning (device coordinates).
  wxRect SourceRect(int i) const;
  wxRect MeaningRect(int i) const;
  // The word the dwell waits on (-1 none) and what ends the wait.
  int DwellWord() const { return dwellWord_; }
  void EndDwell();

  void MoveSelection(int delta, int meaning) override;
  // Shows the pop-up under word n with meaning row s chosen; false (nothing shown) for a
  // negative row or one beyond the word's meanings.
  bool OpenMeaningPopupAt(int word, int meaning);
 protected:
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnButtonUp(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);

  // The model's inputs as they are now; false in table mode.
  bool BindInputs();
  void Draw(wxDC& dc);
  void FitRow(int height);
  void FitScrollBar();
  void RepaintWord(int i);
  void HidePopup();
  wxPoint Logical(wxPoint client) const;

  CInterPart model_;
  wxFont sourceFont_;
  wxFont meaningFont_;
  CPopMeanDialog* popup_ = nullptr;  // lives as long as the area
  wxTimer dwell_;
  int dwellWord_ = -1;
  bool scrollBarOff_ = false;
  int verticalPolicy_ = 0;  // the toolkit's, while the bar is off
  FrameSource frame_;
};

// A new interactive area in parent; the program makes the frame's pane with it.
wxWindow* NewInteractiveArea(wxWindow* parent, FrameSource frame);

}  // namespace aids::ui
