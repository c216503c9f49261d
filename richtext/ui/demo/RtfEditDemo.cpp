// rtfedit: opens one RTF (or plain text) file in the rich-text editing window, to try the
// control by hand. Ctrl+O opens another file, Ctrl+S saves, Ctrl+R toggles read-only.
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "richtext/RtfFile.h"
#include "richtext/ui/RichEditCtrl.h"

namespace {

// The read-only id starts just above wxID_HIGHEST, so it cannot collide with wxWidgets' stock ids.
enum { kOpen = wxID_OPEN, kSave = wxID_SAVE, kReadOnly = wxID_HIGHEST + 1 };

class DemoFrame : public wxFrame {
 public:
  DemoFrame() : wxFrame(nullptr, wxID_ANY, "rtfedit", wxDefaultPosition, wxSize(900, 700)) {
    auto* file = new wxMenu;
    file->Append(kOpen, "&Open...\tCtrl+O");
    file->Append(kSave, "&Save\tCtrl+S");
    file->AppendCheckItem(kReadOnly, "&Read-only\tCtrl+R");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    SetMenuBar(bar);
    CreateStatusBar();
    // As the frame's only child besides its bars, the control is resized by wxFrame to fill the
    // client area; the frame also deletes it.
    edit_ = new rt::ui::RichEditCtrl(this);
    // Twips are 1/1440 inch: 720 gives half an inch at the sides, 360 a quarter above and below.
    edit_->SetMargins(720, 360, 720, 360);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Choose(); }, kOpen);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Save(); }, kSave);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      edit_->GetEditor().SetReadOnly(e.IsChecked());
    }, kReadOnly);
    // Selecting characters 3 to 8 of a 120-character text shows "3-8 of 120".
    edit_->GetEditor().AddSelectionListener([this](rt::Range r) {
      SetStatusText(wxString::Format("%ld-%ld of %ld", r.start, r.end, edit_->GetEditor().TextLength()));
    });
  }

  // A failed load returns before anything is touched, so the old text, title and save path stay
  // together.
  bool Open(const wxString& path) {
    auto doc = rt::LoadDocumentFile(path.ToStdWstring());
    if (!doc) {
      wxMessageBox("Cannot read " + path, "rtfedit", wxOK | wxICON_ERROR, this);
      return false;
    }
    edit_->GetEditor().SetContent(*doc);
    // SetContent bypasses the control's event handlers, so the repaint has to be requested here.
    edit_->Sync();
    path_ = path;
    SetTitle("rtfedit - " + path);
    return true;
  }

 private:
  void Choose() {
    wxFileDialog dialog(this, "Open", "", "", "RTF files (*.rtf)|*.rtf|All files|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) Open(dialog.GetPath());
  }
  // Without a path it silently does nothing; the modified flag is cleared only after a successful
  // write.
  void Save() {
    if (path_.empty()) return;
    if (!rt::SaveDocumentFile(path_.ToStdWstring(), edit_->GetEditor().Doc(), true))
      wxMessageBox("Cannot write " + path_, "rtfedit", wxOK | wxICON_ERROR, this);
    else
      edit_->GetEditor().SetModified(false);
  }

  rt::ui::RichEditCtrl* edit_;
  wxString path_;
};

class DemoApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new DemoFrame;
    frame->Show();
    // A file that cannot be read ends the program after its message, because a false OnInit keeps
    // the main loop from starting.
    if (argc > 1 && !frame->Open(argv[1])) return false;
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(DemoApp);
