/*
 * Chooses the window for a pane kind: a process-wide map of registered factories is asked first,
 * the built-in choices after it. The map is read at each creation, so registering a factory leaves
 * existing windows as they are. A window made here goes back to its pane interface through
 * AsPaneView.
 */
#include "app/ui/PaneFactory.h"

#include <map>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editor/ui/CurSentWindow.h"
#include "editor/ui/Targets.h"
#include "editor/ui/VelumirViewWindow.h"
#include "services/DocModeFallback.h"
#include "services/IPaneView.h"
#include "terms/ui/TermTablesWindow.h"

namespace app::ui {

namespace {

const wchar_t* PaneCaption(PaneKind kind) {
  switch (kind) {
    case PaneKind::CurrentSentence: return L"当前句";
    case PaneKind::InteractiveArea: return L"交互区";
    case PaneKind::ResultPanes: return L"翻译结果";
    case PaneKind::TermTables: return L"术语表";
    case PaneKind::RichTextView: return L"双语文件";
    case PaneKind::WordView: return L"Word";
    case PaneKind::TableView: return L"双语表格";
  }
  // Reached only by a value outside the cases above; the caption is then blank.
  return L"";
}

// A pane whose subsystem is not built yet: a plain area with its name.
class PlaceholderPane : public wxPanel, public IPaneView {
 public:
  PlaceholderPane(wxWindow* parent, PaneKind kind) : wxPanel(parent, wxID_ANY), kind_(kind) {
    SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* caption = new wxStaticText(this, wxID_ANY, PaneCaption(kind));
    caption->SetForegroundColour(wxColour(128, 128, 128));
    sizer->Add(caption, 0, wxALL, 6);
    SetSizer(sizer);
  }
  PaneKind Kind() const override { return kind_; }

 private:
  PaneKind kind_;
};

// The Doc-mode view of a frame whose program registered none: it cannot start.
class WordUnavailablePane : public PlaceholderPane {
 public:
  explicit WordUnavailablePane(wxWindow* parent) : PlaceholderPane(parent, PaneKind::WordView) {}
  // The report waits for the initial update, so constructing the pane reports nothing by itself.
  void OnInitialUpdate() override { ReportWordUnavailable(); }
};

// A function-local static is built at its first use, so registration does not depend on the order
// in which static objects are initialised.
std::map<PaneKind, PaneFactory>& Factories() {
  static std::map<PaneKind, PaneFactory> factories;
  return factories;
}

}  // namespace

// Passing the returned factory back restores the earlier state; an empty one erases the entry,
// which brings back the built-in choice.
PaneFactory RegisterPaneFactory(PaneKind kind, PaneFactory factory) {
  PaneFactory previous;
  auto& factories = Factories();
  if (auto it = factories.find(kind); it != factories.end()) previous = std::move(it->second);
  // An empty factory is not stored, because CreatePaneWindow calls whatever entry it finds and
  // calling an empty std::function throws.
  if (factory) {
    factories[kind] = std::move(factory);
  } else {
    factories.erase(kind);
  }
  return previous;
}

wxWindow* CreatePaneWindow(wxWindow* parent, PaneKind kind) {
  // The factory's result is final: a null is passed on, with no fall back to the choices below.
  if (auto it = Factories().find(kind); it != Factories().end()) return it->second(parent);
  if (kind == PaneKind::WordView) return new WordUnavailablePane(parent);
  if (kind == PaneKind::RichTextView) return new editor::ui::VelumirViewWindow(parent);
  if (kind == PaneKind::ResultPanes) return new editor::ui::Targets(parent);
  if (kind == PaneKind::CurrentSentence) return new editor::ui::CurSentWindow(parent);
  if (kind == PaneKind::TermTables) return new terms::ui::TermTablesWindow(parent);
  return new PlaceholderPane(parent, kind);
}

// The cast goes sideways from wxWindow to an unrelated base, which needs the runtime type; a null
// window gives null.
IPaneView* AsPaneView(wxWindow* window) { return dynamic_cast<IPaneView*>(window); }

}  // namespace app::ui
