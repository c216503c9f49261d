// The work pane of mode "Doc": the Word layer's active document in our rich-text control, with
// the view's commands (word/WordFormView.h). The control is made again whenever another
// document becomes the active one; find and replace open the program's find dialog on the
// document, paste special asks for the kind of text.
#pragma once
#include <memory>

#include <wx/panel.h>

#include "services/IPaneView.h"
#include "word/WordFormView.h"

class wxCloseEvent;
class wxKeyEvent;

namespace rt::ui {
class RichEditCtrl;
}

namespace word::ui {

class FindTarget;

class WordFormViewWindow : public wxPanel, public app::IPaneView, public word::WordFormView {
 public:
  WordFormViewWindow(wxWindow* parent, IWordClient& client);
  ~WordFormViewWindow() override;

  app::PaneKind Kind() const override { return app::PaneKind::WordView; }
  // Starts the layer; a failure leaves the view empty and the frame falls back to "Rtf".
  void OnInitialUpdate() override;
  // The documents are asked about while the view is still whole.
  bool Destroy() override;

  // The control that shows the active document; null without one.
  rt::ui::RichEditCtrl* Control() { return control_; }
  // Paste special's choice: formatted (the clipboard's RTF) or plain text.
  void PasteSpecial(bool formatted);
  void Redraw() override;

 protected:
  void ShowActiveDocument() override;
  void TakeFocus() override;
  void ReleaseDocument() override;
  void OpenFindDialog(bool replace) override;
  void OpenPasteSpecial() override;

 private:
  void DropControl();
  bool OnCommandKey(const wxKeyEvent& event);
  void OnFrameClose(wxCloseEvent& event);

  rt::ui::RichEditCtrl* control_ = nullptr;
  std::unique_ptr<FindTarget> find_;
  wxWindow* frame_ = nullptr;
};

// A new Doc-mode view in parent over the client; the program makes the frame's Word pane with
// it.
wxWindow* NewWordView(wxWindow* parent, IWordClient& client);

}  // namespace word::ui
