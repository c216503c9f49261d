/*
 * Shows results in a notebook of coloured tabs, one rich-text pane per kind of result. Each Show
 * call posts the tab switch and then writes the text straight away, so the pane is already filled
 * when the event loop brings it forward. A result is kept in three places that must agree: texts_
 * for the getters, editors_ for the formatted text, and panes_, which draw the editors and need
 * Sync and Refresh after a change.
 */
#include "editor/ui/Targets.h"

#include <wx/aui/tabart.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include "richtext/ui/RichEditCtrl.h"
#include "services/editor/IPopupWindow.h"
#include "services/TargetInsertModes.h"

namespace editor::ui {

namespace {

// The generic tab look, each tab filled with its colour.
class ColouredTabArt : public wxAuiGenericTabArt {
 public:
  ColouredTabArt(wxAuiNotebook* book, std::vector<wxColour> colours)
      : book_(book), colours_(std::move(colours)) {}
  // The notebook clones its art for its tab strips, so the copy must carry the book pointer and
  // the colours along.
  wxAuiTabArt* Clone() override { return new ColouredTabArt(*this); }
  void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& rect,
               int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect,
               int* xExtent) override {
    const int index = book_->GetPageIndex(page.window);
    if (index >= 0 && !colours_.empty()) {
      // The index wraps round the list: with three colours, the page at index 3 takes colour 0
      // again. Both colours are set before the base class draws with them.
      const wxColour& colour = colours_[static_cast<std::size_t>(index) % colours_.size()];
      SetColour(colour);
      SetActiveColour(colour);
    }
    wxAuiGenericTabArt::DrawTab(dc, wnd, page, rect, closeButtonState, outTabRect, outButtonRect,
                                xExtent);
  }

 private:
  wxAuiNotebook* book_;
  std::vector<wxColour> colours_;
};

constexpr long kTabStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE;

const wchar_t* const kTabLabels[kResultTabCount] = {L"TM匹配", L"云翻译", L"QA提示"};

int PrimaryScreenHeight() {
  wxDisplay display(0u);
  const int height = display.GetGeometry().GetHeight();
  // 768 stands in when the display reports no height, so the font height is not derived from zero.
  return height > 0 ? height : 768;
}

}  // namespace

void ShowTab(wxAuiNotebook* book, int index) {
  if (!book || index < 0 || index >= static_cast<int>(book->GetPageCount())) return;
  // The notebook takes the focus with its page; a result shown keeps the translator typing
  // where he was (the current sentence's editor after a translate step).
  wxWindow* focus = wxWindow::FindFocus();
  book->SetSelection(static_cast<std::size_t>(index));
  // Focus goes back only if it was outside the notebook and has really moved; a focus inside the
  // notebook is left to the switch.
  if (focus && focus != book && !book->IsDescendant(focus) && wxWindow::FindFocus() != focus) {
    focus->SetFocus();
  }
}

void PostShowTab(wxAuiNotebook* book, int index) {
  if (!book) return;
  // The notebook may be destroyed before the posted call runs; the weak reference is null then and
  // the switch is dropped.
  wxWeakRef<wxAuiNotebook> weak(book);
  book->CallAfter([weak, index] {
    if (weak) ShowTab(weak.get(), index);
  });
}

ColouredTabs::ColouredTabs(wxWindow* parent, std::vector<wxColour> colours)
    : wxAuiNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, kTabStyle) {
  // The notebook takes ownership of the art provider.
  SetArtProvider(new ColouredTabArt(this, std::move(colours)));
  SetTabCtrlHeight(-1);
  HideMeaningPopupsOnMotion(this);
}

void ColouredTabs::HideMeaningPopupsOnMotion(wxWindow* window) {
  window->Bind(wxEVT_MOTION, [](wxMouseEvent& event) {
    HidePopups(kMeaningPopups);
    event.Skip();
  });
}

Targets::Targets(wxWindow* parent)
    : ColouredTabs(parent, {wxColour(201, 219, 239), wxColour(187, 230, 216),
                            wxColour(210, 227, 178)}) {
  fontHeight_ = PaneFontHeight(PrimaryScreenHeight());
  // Each editor is created before its pane, which gets only a raw pointer to it; the notebook owns
  // the panes, this class the editors.
  for (int tab = 0; tab < kResultTabCount; ++tab) {
    auto& editor = editors_[static_cast<std::size_t>(tab)];
    editor = std::make_unique<rt::COleRichEditCtrl>(rt::DefaultCharFormat());
    editor->SetCharFormat(PaneFont(fontHeight_), rt::FormatScope::Default, false);
    auto* pane = new rt::ui::RichEditCtrl(this, wxID_ANY, editor.get());
    pane->Hooks().mouseMove = [](wxMouseEvent&) {
      HidePopups(kMeaningPopups);
      return false;
    };
    panes_[static_cast<std::size_t>(tab)] = pane;
    AddPage(pane, kTabLabels[tab], tab == 0);
  }
}

// Members are destroyed before the base class, so without this call the notebook would still hold
// panes whose editors are gone.
Targets::~Targets() {
  // The panes go before the editors they show.
  DeleteAllPages();
}

// The tab indexes the arrays unchecked, so it must be 0 to 2. The tab is not brought forward here.
void Targets::SetText(int tab, std::wstring_view text) {
  const auto i = static_cast<std::size_t>(tab);
  texts_[i] = text;
  SetPaneText(*editors_[i], text);
  panes_[i]->Sync();
  panes_[i]->Refresh();
}

// Only the QA tab reads qaKind, to colour its text; the other tabs pass 0, which is ignored.
void Targets::Show(int tab, std::wstring_view text, int qaKind) {
  PostShowTab(this, tab);
  if (tab != kQaTab) {
    SetText(tab, text);
    return;
  }
  const auto i = static_cast<std::size_t>(tab);
  texts_[i] = text;
  SetColoredText(*editors_[i], text, qaKind);
  panes_[i]->Sync();
  panes_[i]->Refresh();
}

void Targets::ShowTmMatch(std::wstring_view text) { Show(kMemoryTab, text, 0); }
void Targets::ShowCloudResult(std::wstring_view text) { Show(kCloudTab, text, 0); }
void Targets::ShowQaError(std::wstring_view text) { Show(kQaTab, text, kQaProblem); }
void Targets::ShowQaInfo(std::wstring_view text) { Show(kQaTab, text, kQaNoProblem); }

}  // namespace editor::ui
