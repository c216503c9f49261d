#include "app/ui/WxUi.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/progdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "app/HeadlessDialogs.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/WxText.h"
#include "common/TextWrap.h"

namespace app::ui {

namespace {

const wchar_t kProgramTitle[] = L"Velumir";

wxWindow* Owner() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

long ButtonStyle(platform::Buttons buttons) {
  switch (buttons) {
    case platform::Buttons::Ok: return wxOK;
    case platform::Buttons::OkCancel: return wxOK | wxCANCEL;
    case platform::Buttons::YesNo: return wxYES_NO;
    case platform::Buttons::YesNoCancel: return wxYES_NO | wxCANCEL;
    case platform::Buttons::RetryCancel: return wxOK | wxCANCEL;
  }
  return wxOK;
}

// No icon is no icon bit: the generic box draws its stop icon for wxICON_NONE.
long IconStyle(platform::Icon icon) {
  switch (icon) {
    case platform::Icon::None: return 0;
    case platform::Icon::Information: return wxICON_INFORMATION;
    case platform::Icon::Warning: return wxICON_WARNING;
    case platform::Icon::Error: return wxICON_ERROR;
    case platform::Icon::Question: return wxICON_QUESTION;
  }
  return 0;
}

platform::Answer ToAnswer(int id, platform::Buttons buttons) {
  switch (id) {
    case wxID_YES: return platform::Answer::Yes;
    case wxID_NO: return platform::Answer::No;
    case wxID_OK:
      return buttons == platform::Buttons::RetryCancel ? platform::Answer::Retry
                                                       : platform::Answer::Ok;
    default: return platform::Answer::Cancel;
  }
}

// Esc and the window's close box give the answer that changes nothing: left to itself a box
// without a cancel button would take its first button, Yes on a question.
int EscapeId(platform::Buttons buttons) {
  switch (SafeAnswer(buttons)) {
    case platform::Answer::Ok: return wxID_OK;
    case platform::Answer::No: return wxID_NO;
    default: return wxID_CANCEL;
  }
}

wxString Wildcard(const std::vector<platform::FileFilter>& filters) {
  wxString wildcard;
  for (const auto& filter : filters) {
    if (!wildcard.empty()) wildcard += L"|";
    wildcard += WxText(filter.description) + L"|" + WxText(filter.patterns);
  }
  return wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : wildcard;
}

std::optional<std::wstring> ChooseOneFile(std::wstring_view title,
                                          const std::vector<platform::FileFilter>& filters,
                                          std::wstring_view initialPath, long style) {
  const wxFileName initial(WxText(initialPath));
  wxFileDialog dialog(Owner(), WxText(title), initial.GetPath(), initial.GetFullName(),
                      Wildcard(filters), style);
  if (ShowModalDialog(dialog) != wxID_OK) return std::nullopt;
  return dialog.GetPath().ToStdWstring();
}

class WxProgress : public platform::Progress {
 public:
  WxProgress(std::wstring_view title, bool cancellable)
      : dialog_(WxText(title), L" ", 100, Owner(),
                wxPD_APP_MODAL | wxPD_AUTO_HIDE | (cancellable ? wxPD_CAN_ABORT : 0)) {}
  // A close request of the program cancels the run, as the cancel button would.
  bool Update(int percent, std::wstring_view text) override {
    if (!dialog_.Update(std::clamp(percent, 0, 100), WxText(text)) || ClosePending())
      cancelled_ = true;
    return !cancelled_;
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  wxProgressDialog dialog_;
  bool cancelled_ = false;
};

}  // namespace

int MessageWidth() {
  const wxWindow* owner = Owner();
  const int index = owner ? wxDisplay::GetFromWindow(owner) : wxNOT_FOUND;
  const int display = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index))
                          .GetClientArea()
                          .GetWidth();
  return std::clamp(display * 3 / 5, 200, 720);
}

platform::Answer WxUi::MessageBox(std::wstring_view text, std::wstring_view caption,
                                  platform::Buttons buttons, platform::Icon icon) {
  // The generic box runs wx's modal loop, so a close request can end it (ModalDialogs).
  wxGenericMessageDialog dialog(Owner(), WxText(text),
                                caption.empty() ? wxString(kProgramTitle) : WxText(caption),
                                ButtonStyle(buttons) | IconStyle(icon));
  // The box shows each line whole: a long path or a long Chinese sentence is broken so that
  // it stays on the screen and every part of it can be read.
  wxScreenDC screen;
  screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  const auto measure = [&](std::wstring_view piece) {
    return screen.GetTextExtent(WxText(piece)).GetWidth();
  };
  dialog.SetMessage(WxText(common::WrapLongLines(text, MessageWidth(), measure)));
  if (buttons == platform::Buttons::RetryCancel) dialog.SetOKCancelLabels(L"重试", L"取消");
  dialog.SetEscapeId(EscapeId(buttons));
  // The text also goes to stderr: a run's messages stay readable after the box is gone.
  EchoMessage(text, caption);
  bool endedByClose = false;
  const int id = ShowModalDialog(dialog, &endedByClose);
  return endedByClose ? SafeAnswer(buttons) : ToAnswer(id, buttons);
}

std::optional<std::wstring> WxUi::ChooseOpenFile(std::wstring_view title,
                                                 const std::vector<platform::FileFilter>& filters,
                                                 std::wstring_view initialPath) {
  return ChooseOneFile(title, filters, initialPath, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

std::vector<std::wstring> WxUi::ChooseOpenFiles(std::wstring_view title,
                                                const std::vector<platform::FileFilter>& filters,
                                                std::wstring_view initialFolder) {
  wxFileDialog dialog(Owner(), WxText(title), WxText(initialFolder), wxEmptyString,
                      Wildcard(filters), wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  std::vector<std::wstring> files;
  if (ShowModalDialog(dialog) != wxID_OK) return files;
  wxArrayString paths;
  dialog.GetPaths(paths);
  for (const auto& path : paths) files.push_back(path.ToStdWstring());
  return files;
}

std::optional<std::wstring> WxUi::ChooseSaveFile(std::wstring_view title,
                                                 const std::vector<platform::FileFilter>& filters,
                                                 std::wstring_view initialPath) {
  return ChooseOneFile(title, filters, initialPath, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

std::optional<std::wstring> WxUi::ChooseFolder(std::wstring_view title,
                                               std::wstring_view initialFolder) {
  wxDirDialog dialog(Owner(), WxText(title), WxText(initialFolder));
  if (ShowModalDialog(dialog) != wxID_OK) return std::nullopt;
  return dialog.GetPath().ToStdWstring();
}

std::optional<std::wstring> WxUi::AskText(std::wstring_view prompt, std::wstring_view caption,
                                          std::wstring_view initial) {
  wxTextEntryDialog dialog(Owner(), WxText(prompt),
                           caption.empty() ? wxString(kProgramTitle) : WxText(caption),
                           WxText(initial));
  if (ShowModalDialog(dialog) != wxID_OK) return std::nullopt;
  return dialog.GetValue().ToStdWstring();
}

WxUi::WxUi() : esc_([] { return wxGetKeyState(WXK_ESCAPE); }, std::chrono::milliseconds(50)) {}

bool WxUi::IsEscDown() { return esc_.Down(); }

void WxUi::Beep() { wxBell(); }

void WxUi::SetBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else if (wxIsBusy()) {
    wxEndBusyCursor();
  }
}

std::unique_ptr<platform::Progress> WxUi::BeginProgress(std::wstring_view title,
                                                        bool cancellable) {
  // Shown at most every 150 ms: a run that reports after each sentence spends its time on the
  // sentences, not on redrawing the window and running its events.
  return std::make_unique<platform::ThrottledProgress>(
      std::make_unique<WxProgress>(title, cancellable), std::chrono::milliseconds(150));
}

}  // namespace app::ui
