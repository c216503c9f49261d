// Swapping the view of the work pane (row 2 of the work column) in the fixed order of steps the
// document and the input aids rely on: input aids first, then the old window, the new view, the
// document's view pointers, the layout, the initial update and the clearing of the sentence.
// The frame supplies the windows through IWorkPane; the steps live here so that their order is
// the same in the GUI and in tests.
#pragma once
#include "services/IDocumentServices.h"
#include "services/IPaneView.h"

namespace app {

// The windows of the work column as the switch needs them.
class IWorkPane {
 public:
  virtual ~IWorkPane() = default;
  virtual IPaneView* CurrentWorkView() = 0;
  virtual IPaneView* CurrentSentenceView() = 0;
  virtual IPaneView* InteractiveAreaView() = 0;
  // Destroys the window in row 2; false when it cannot.
  virtual bool DestroyWorkView() = 0;
  // Creates a view of the kind in row 2 with the size the old one had; null on failure.
  virtual IPaneView* CreateWorkView(PaneKind kind) = 0;
  // Replaces the view in row 0 by a new current-sentence view of that size; false on failure.
  virtual bool RecreateCurrentSentenceView(int width, int height) = 0;
  virtual void SetActiveView(IPaneView* view) = 0;
  virtual void ShowView(IPaneView* view) = 0;
  // Shows the frame for the document after its sentence editor's initial update.
  virtual void InitialUpdateFrame() = 0;
  virtual void SetWorkRowInfo(int row, int ideal, int minimum) = 0;
  virtual void RecalcWorkLayout() = 0;
};

class WorkViewSwitcher {
 public:
  WorkViewSwitcher(IWorkPane& pane, IDocumentServices& document)
      : pane_(pane), document_(document) {}

  // False on failure; see IMainFrame::SwitchWorkView.
  bool SwitchWorkView(WorkViewKind kind);

 private:
  bool SwitchToWordView();
  bool FallBackFromWordView();
  bool SwitchToTableView();
  bool SwitchToRichTextView();
  // Replaces the view in row 2 by a new one of the kind; null when either step fails. When
  // only the creation failed the document is left pointing at no view.
  IPaneView* ReplaceWorkView(PaneKind kind);
  void ClearCurrentSentence();
  void CloseRow(int row);

  IWorkPane& pane_;
  IDocumentServices& document_;
};

}  // namespace app
