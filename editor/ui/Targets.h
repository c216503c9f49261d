// The result panes: a notebook of three rich-text panes (memory matches, engine answers, QA
// findings) with coloured tabs. Every show operation brings its tab forward once the caller has
// returned to the event loop, then replaces the pane's text at once.
#pragma once
#include <array>
#include <memory>
#include <string>

#include <wx/aui/auibook.h>

#include "editor/ResultPanes.h"
#include "richtext/OleRichEditCtrl.h"
#include "services/IPaneView.h"
#include "services/editor/ITargets.h"

namespace rt::ui {
class RichEditCtrl;
}

namespace editor::ui {

// Brings the notebook's tab forward after the current event has been handled; an index
// outside the notebook's tabs changes nothing. The term tables switch their tabs with it too.
void PostShowTab(wxAuiNotebook* book, int index);
// The switch itself.
void ShowTab(wxAuiNotebook* book, int index);

// A notebook whose tabs take colours from a list, by position.
class ColouredTabs : public wxAuiNotebook {
 public:
  ColouredTabs(wxWindow* parent, std::vector<wxColour> colours);
  // Pointer moves over the notebook: the meaning pop-ups close.
  void HideMeaningPopupsOnMotion(wxWindow* window);
};

class Targets : public ColouredTabs, public app::IPaneView, public ITargets {
 public:
  explicit Targets(wxWindow* parent);
  ~Targets() override;

  app::PaneKind Kind() const override { return app::PaneKind::ResultPanes; }

  // ITargets
  void ShowTmMatch(std::wstring_view text) override;
  void ShowQaError(std::wstring_view text) override;
  void ShowQaInfo(std::wstring_view text) override;
  void ShowCloudResult(std::wstring_view text) override;
  std::wstring MemoryText() const override { return texts_[kMemoryTab]; }
  std::wstring CloudText() const override { return texts_[kCloudTab]; }
  std::wstring QaText() const override { return texts_[kQaTab]; }
  void SetMemoryText(std::wstring_view text) override { SetText(kMemoryTab, text); }
  void SetCloudText(std::wstring_view text) override { SetText(kCloudTab, text); }
  void SetQaText(std::wstring_view text) override { SetText(kQaTab, text); }

  // The tab switch of the posted message: 0, 1 or 2; any other index changes nothing.
  void OnShowTab(int index) { ShowTab(this, index); }
  rt::ui::RichEditCtrl* Pane(int tab) const { return panes_.at(static_cast<std::size_t>(tab)); }
  int FontHeight() const { return fontHeight_; }

 private:
  void SetText(int tab, std::wstring_view text);
  void Show(int tab, std::wstring_view text, int qaKind);

  std::array<std::unique_ptr<rt::COleRichEditCtrl>, kResultTabCount> editors_;
  std::array<rt::ui::RichEditCtrl*, kResultTabCount> panes_ = {};
  std::array<std::wstring, kResultTabCount> texts_;
  int fontHeight_ = 12;
};

}  // namespace editor::ui
