#include "app/WorkViewSwitcher.h"

#include "common/Globals.h"

namespace app {

int WorkViewSwitcher::SwitchWorkView(int kind) {
  if (kind == kWordViewKind) return SwitchToWordView();
  if (kind == kTableViewKind) return SwitchToTableView();
  return SwitchToRichTextView();
}

IPaneView* WorkViewSwitcher::ReplaceWorkView(PaneKind kind) {
  if (!pane_.DestroyWorkView()) return nullptr;
  IPaneView* view = pane_.CreateWorkView(kind);
  // The old view is gone: the document must not keep pointing at it.
  if (!view) document_.SetWorkViews(nullptr, nullptr);
  return view;
}

void WorkViewSwitcher::ClearCurrentSentence() {
  document_.ResetCurrentSentence();
  document_.ClearResultPanes();
  document_.NormalizePhrase(L"", common::DirectionCode);
}

void WorkViewSwitcher::CloseRow(int row) { pane_.SetWorkRowInfo(row, 1, 0); }

int WorkViewSwitcher::SwitchToWordView() {
  IPaneView* word = ReplaceWorkView(PaneKind::WordView);
  if (!word) return 0;
  word->OnInitialUpdate();  // starts and embeds Word, sets WordStartFailed
  if (common::WordStartFailed == 1) return FallBackFromWordView();
  common::WorkDocumentPath = document_.GetPathName();
  document_.SetWorkViews(nullptr, nullptr);
  pane_.RecalcWorkLayout();
  pane_.SetActiveView(pane_.CurrentWorkView());
  return 1;
}

// Word did not start (its view has told the user and stored "Rtf"): the rich-text view comes
// back with a new current-sentence view; a file the document had open (the command line's)
// is opened again in it, else the document starts empty.
int WorkViewSwitcher::FallBackFromWordView() {
  const std::wstring opened = document_.GetPathName();
  IPaneView* view = ReplaceWorkView(PaneKind::RichTextView);
  if (!view) return 0;
  document_.SetWorkViews(view, nullptr);
  pane_.SetActiveView(view);
  view->OnInitialUpdate();
  pane_.ShowView(view);
  if (!pane_.RecreateCurrentSentenceView(20, 60)) return 0;
  pane_.InitialUpdateFrame();
  pane_.SetActiveView(pane_.CurrentWorkView());
  if (!document_.OnNewDocument()) return 0;
  if (!opened.empty()) document_.OnOpenDocument(opened);
  pane_.RecalcWorkLayout();
  return 1;
}

int WorkViewSwitcher::SwitchToTableView() {
  if (IPaneView* curSent = pane_.CurrentSentenceView()) {
    curSent->ResetInputMethod(common::DirectionCode, 1);
  }
  IPaneView* table = ReplaceWorkView(PaneKind::TableView);
  if (!table) return 0;
  common::WorkDocumentPath = document_.GetPathName();
  document_.SetWorkViews(nullptr, table);
  pane_.RecalcWorkLayout();
  table->OnInitialUpdate();
  pane_.SetActiveView(table);
  ClearCurrentSentence();
  CloseRow(0);
  CloseRow(1);
  pane_.RecalcWorkLayout();
  return 1;
}

int WorkViewSwitcher::SwitchToRichTextView() {
  if (IPaneView* table = document_.TableView()) {
    table->ResetInputMethod(common::DirectionCode, 2);
  }
  IPaneView* view = ReplaceWorkView(PaneKind::RichTextView);
  if (!view) return 0;
  common::WorkDocumentPath = document_.GetPathName();
  document_.DetachAllViews();
  document_.AttachView(view);
  document_.AttachView(pane_.CurrentSentenceView());
  document_.AttachView(pane_.InteractiveAreaView());
  document_.SetWorkViews(view, nullptr);
  pane_.RecalcWorkLayout();
  view->OnInitialUpdate();
  ClearCurrentSentence();
  CloseRow(1);
  pane_.RecalcWorkLayout();
  pane_.SetActiveView(view);
  return 1;
}

}  // namespace app
