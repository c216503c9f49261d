#include "app/WorkViewSwitcher.h"

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "services/editor/IInPlaceRichEdit.h"

namespace app {

bool WorkViewSwitcher::SwitchWorkView(WorkViewKind kind) {
  switch (kind) {
    case WorkViewKind::Word:
      return SwitchToWordView();
    case WorkViewKind::Table:
      return SwitchToTableView();
    case WorkViewKind::RichText:
      break;
  }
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
  document_.NormalizePhrase(L"");
}

void WorkViewSwitcher::CloseRow(int row) { pane_.SetWorkRowInfo(row, 1, 0); }

bool WorkViewSwitcher::SwitchToWordView() {
  IPaneView* word = ReplaceWorkView(PaneKind::WordView);
  if (!word) return false;
  word->OnInitialUpdate();  // starts and embeds Word, or says it could not
  if (common::TheSettings().wordStartFailed) return FallBackFromWordView();
  common::SetWorkDocumentPath(document_.GetPathName());
  document_.SetWorkViews(nullptr, nullptr);
  pane_.RecalcWorkLayout();
  pane_.SetActiveView(pane_.CurrentWorkView());
  return true;
}

// Word did not start (its view has told the user and stored "Rtf"): the rich-text view comes
// back with a new current-sentence view; a file the document had open (the command line's)
// is opened again in it, else the document starts empty.
bool WorkViewSwitcher::FallBackFromWordView() {
  const std::wstring opened = document_.GetPathName();
  IPaneView* view = ReplaceWorkView(PaneKind::RichTextView);
  if (!view) return false;
  document_.SetWorkViews(view, nullptr);
  pane_.SetActiveView(view);
  view->OnInitialUpdate();
  pane_.ShowView(view);
  if (!pane_.RecreateCurrentSentenceView(20, 60)) return false;
  pane_.InitialUpdateFrame();
  pane_.SetActiveView(pane_.CurrentWorkView());
  if (!document_.OnNewDocument()) return false;
  if (!opened.empty()) document_.OnOpenDocument(opened);
  pane_.RecalcWorkLayout();
  return true;
}

bool WorkViewSwitcher::SwitchToTableView() {
  if (IPaneView* curSent = pane_.CurrentSentenceView()) {
    curSent->ResetInputMethod(common::TheDirection(), editor::InputMethodSlot::CurrentSentence);
  }
  IPaneView* table = ReplaceWorkView(PaneKind::TableView);
  if (!table) return false;
  common::SetWorkDocumentPath(document_.GetPathName());
  document_.SetWorkViews(nullptr, table);
  pane_.RecalcWorkLayout();
  table->OnInitialUpdate();
  pane_.SetActiveView(table);
  ClearCurrentSentence();
  CloseRow(0);
  CloseRow(1);
  pane_.RecalcWorkLayout();
  return true;
}

bool WorkViewSwitcher::SwitchToRichTextView() {
  if (IPaneView* table = document_.TableView()) {
    table->ResetInputMethod(common::TheDirection(), editor::InputMethodSlot::TableCell);
  }
  IPaneView* view = ReplaceWorkView(PaneKind::RichTextView);
  if (!view) return false;
  common::SetWorkDocumentPath(document_.GetPathName());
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
  return true;
}

}  // namespace app
