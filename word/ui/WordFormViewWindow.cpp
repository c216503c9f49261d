#include "word/ui/WordFormViewWindow.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "editor/VelumirView.h"
#include "editor/ui/PasteSpecial.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "platform/Clipboard.h"
#include "richtext/Editor.h"
#include "richtext/segments/SentenceSettings.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/document/IDocServices.h"
#include "services/IEditorClient.h"
#include "word/DocumentLink.h"
#include "word/WordText.h"

namespace word::ui {

namespace {

// Page margins of the document, twips.
constexpr int kMarginTwips = 1080;

const rt::seg::SentenceSettings& SentenceRules() {
  static const rt::seg::FixedSentenceSettings fixed;
  if (doc::IDocServices* document = word::Document()) return document->SentenceRules();
  return fixed;
}

// The command a Ctrl key runs; "" for the keys the control handles itself.
std::wstring_view CommandOfKey(int key) {
  switch (key) {
    case 'B': return L"Bold";
    case 'I': return L"Italic";
    case 'U': return L"Underline";
    case 'F': return L"EditFind";
    case 'H': return L"EditReplace";
    default: return {};
  }
}

}  // namespace

// The find dialog works on a bilingual view: this one stands over the active document's
// editor while the dialog is open, and shows what it finds in the control.
class FindTarget : public editor::CVelumirView {
 public:
  FindTarget(rt::Editor& text, WordFormViewWindow& owner)
      : CVelumirView(text, SentenceRules()), text_(text), owner_(owner) {}
  ~FindTarget() override {
    editor::ui::CloseFindReplaceDialog();
    // The document is ours again: no guard of the bilingual view stays on it.
    text_.SetProtectionHook({});
    text_.SetPasteHook({});
  }
  rt::Editor& Text() { return text_; }

 protected:
  void Redraw() override { owner_.Redraw(); }

 private:
  rt::Editor& text_;
  WordFormViewWindow& owner_;
};

WordFormViewWindow::WordFormViewWindow(wxWindow* parent, IWordClient& client)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxWANTS_CHARS),
      WordFormView(client) {
  SetBackgroundColour(*wxWHITE);
  SetSizer(new wxBoxSizer(wxVERTICAL));
  // The margins around the control: keys and clicks there close the meaning pop-up first.
  Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    OnUserInput();
    event.Skip();
  });
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    OnUserInput();
    event.Skip();
  });
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
    OnUserInput();
    TakeFocus();
    event.Skip();
  });
}

WordFormViewWindow::~WordFormViewWindow() {
  EndWord();
  DropControl();
  if (frame_) frame_->Unbind(wxEVT_CLOSE_WINDOW, &WordFormViewWindow::OnFrameClose, this);
}

void WordFormViewWindow::OnInitialUpdate() {
  if (!StartWord()) return;
  frame_ = wxGetTopLevelParent(this);
  if (frame_) frame_->Bind(wxEVT_CLOSE_WINDOW, &WordFormViewWindow::OnFrameClose, this);
}

bool WordFormViewWindow::Destroy() {
  EndWord();
  return wxPanel::Destroy();
}

// Before the frame's own close: a cancelled question keeps the program open.
void WordFormViewWindow::OnFrameClose(wxCloseEvent& event) {
  if (!CloseDocuments(event.CanVeto())) {
    event.Veto();
    return;
  }
  event.Skip();
}

void WordFormViewWindow::DropControl() {
  find_.reset();
  if (!control_) return;
  GetSizer()->Detach(control_);
  control_->Destroy();
  control_ = nullptr;
}

void WordFormViewWindow::ShowActiveDocument() {
  rt::Editor* text = ActiveEditor();
  if (control_ && text && &control_->GetEditor() == text) return;
  DropControl();
  if (text) {
    control_ = new rt::ui::RichEditCtrl(this, wxID_ANY, text);
    control_->SetMargins(kMarginTwips, kMarginTwips, kMarginTwips, kMarginTwips);
    rt::ui::RichEditHooks& hooks = control_->Hooks();
    hooks.keyDown = [this](wxKeyEvent& event) {
      OnUserInput();
      return OnCommandKey(event);
    };
    hooks.mouseMove = [this](wxMouseEvent&) {
      OnUserInput();
      return false;
    };
    hooks.mouseDown = [this](wxMouseEvent& event) {
      if (event.LeftDown()) OnUserInput();
      return false;
    };
    GetSizer()->Add(control_, 1, wxEXPAND);
  }
  Layout();
  Refresh();
}

void WordFormViewWindow::ReleaseDocument() { DropControl(); }

// The format, find and save keys the menus show; the control keeps its own editing keys.
bool WordFormViewWindow::OnCommandKey(const wxKeyEvent& event) {
  if (!event.ControlDown() || event.AltDown() || event.ShiftDown()) return false;
  if (event.GetKeyCode() == 'S') {
    RunFileSave();  // the document's own save, as its window saves it
    return true;
  }
  const std::wstring_view command = CommandOfKey(event.GetKeyCode());
  if (command.empty()) return false;
  RunWordMacro(command);
  return true;
}

void WordFormViewWindow::TakeFocus() {
  if (control_) {
    control_->SetFocus();
  } else {
    SetFocus();
  }
}

void WordFormViewWindow::Redraw() {
  if (!control_) return;
  control_->Sync();
  control_->ShowCaret();
}

void WordFormViewWindow::OpenFindDialog(bool replace) {
  (void)replace;  // one dialog finds and replaces
  rt::Editor* text = ActiveEditor();
  if (!text || !editor::EditorClient().HasFindReplaceDialog()) return;
  if (!find_ || &find_->Text() != text) {
    find_.reset();
    find_ = std::make_unique<FindTarget>(*text, *this);
  }
  editor::EditorClient().ShowFindReplaceDialog(*find_);
}

void WordFormViewWindow::OpenPasteSpecial() {
  if (!control_) return;
  if (const std::optional<bool> rich = editor::ui::AskPasteRichText(this)) PasteSpecial(*rich);
}

void WordFormViewWindow::PasteSpecial(bool formatted) {
  if (!control_) return;
  if (formatted) {
    control_->Paste();
    return;
  }
  platform::Clipboard& clipboard = platform::GetClipboard();
  if (!clipboard.Open()) return;
  const std::optional<std::wstring> text = clipboard.GetText();
  clipboard.Close();
  if (text) control_->GetEditor().PasteText(ToWordBreaks(*text));
  Redraw();
}

wxWindow* NewWordView(wxWindow* parent, IWordClient& client) {
  return new WordFormViewWindow(parent, client);
}

}  // namespace word::ui
