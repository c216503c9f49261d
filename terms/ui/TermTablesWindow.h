// The term tab view in its pane of the main frame: a notebook of three report lists over the
// project, sentence and user term lists, with the lists' context menu, the left-click insert
// and the posted tab switch.
#pragma once
#include <array>

#include <wx/listctrl.h>

#include "editor/ui/Targets.h"
#include "services/IPaneView.h"
#include "terms/TermTables.h"

namespace terms::ui {

// A virtual report list over the rows of one term list.
class TermListCtrl : public wxListCtrl {
 public:
  TermListCtrl(wxWindow* parent, TermList& list);
  // Shows the rows as the list holds them now, the selected one selected.
  void Refill();
  TermList& List() { return list_; }

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  void ShowContextMenu();
  long HitTestRow(const wxPoint& point);
  TermList& list_;
};

class TermTablesWindow : public editor::ui::ColouredTabs,
                         public app::IPaneView,
                         public ITermTables {
 public:
  explicit TermTablesWindow(wxWindow* parent, TermDictionary dictionary = TermDictionary());

  app::PaneKind Kind() const override { return app::PaneKind::TermTables; }
  void PostShowTab(int tab) override { model_.PostShowTab(tab); }
  ITerms* ProjectTerms() override { return model_.ProjectTerms(); }
  ITermsSent* SentenceTerms() override { return model_.SentenceTerms(); }

  TermTables& Model() { return model_; }
  TermListCtrl* ListCtrl(int tab) const { return lists_.at(static_cast<std::size_t>(tab)); }

 private:
  TermTables model_;
  std::array<TermListCtrl*, kTermTabCount> lists_ = {};
};

}  // namespace terms::ui
