/*
 * Connects a FailurePrompt to two parentless windows, the question and its notice, and to a
 * one-shot timer. Buttons, check box and closing are reported to the prompt, which closes either
 * window through links.close. The question window destroys itself after it is closed, and its
 * destructor disposes of the notice.
 */
#include "cloud/ui/CloudErrPrompt.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace cloud::ui {

namespace {

// The notice of the prompt: a small window of its own, closed by the user or by the timer.
wxDialog* MakeNotice(std::function<void()> closedByUser) {
  auto* notice = new wxDialog(nullptr, wxID_ANY, L"温馨提示");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(notice, wxID_ANY, cloud::kFailureNoticeText), 0, wxALL, 12);
  auto* ok = new wxButton(notice, wxID_OK, L"确定");
  sizer->Add(ok, 0, wxALL | wxALIGN_CENTER, 6);
  notice->SetSizerAndFit(sizer);
  // Both handlers hold a copy of this function. It only hides the notice, because the prompt
  // window keeps a pointer to it and destroys it later.
  const auto close = [notice, closedByUser] {
    closedByUser();
    notice->Hide();
  };
  ok->Bind(wxEVT_BUTTON, [close](wxCommandEvent&) { close(); });
  notice->Bind(wxEVT_CLOSE_WINDOW, [close](wxCloseEvent&) { close(); });
  return notice;
}

}  // namespace

void WxPromptTimer::Start(int milliseconds, std::function<void()> elapsed) {
  // Stored before the timer starts, so Notify finds the function that belongs to this run.
  elapsed_ = std::move(elapsed);
  wxTimer::StartOnce(milliseconds);
}

void WxPromptTimer::Notify() {
  if (elapsed_) elapsed_();
}

DlgCloudErrPormp::DlgCloudErrPormp(const std::wstring& text, cloud::FailurePromptLinks links)
    : wxDialog(nullptr, wxID_ANY, L"提示") {
  // Has to be set before links is moved into the prompt below.
  links.close = [this](bool notice) {
    if (notice) {
      if (notice_) notice_->Hide();
      return;
    }
    Hide();
    // The call can come from inside prompt_->Answer, run by one of this window's own handlers.
    // Destroying the window at once would delete prompt_ while its method is still running, so
    // that waits for a later event.
    CallAfter([this] { Destroy(); });
  };
  prompt_ = std::make_unique<cloud::FailurePrompt>(timer_, std::move(links));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALL, 12);
  sizer->Add(new wxStaticText(this, wxID_ANY, L"按ESC键可随时停止翻译进程。"), 0, wxALL, 6);
  dontShow_ = new wxCheckBox(this, wxID_ANY, L"不再提示");
  sizer->Add(dontShow_, 0, wxALL, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* yes = new wxButton(this, wxID_ANY, L"是");
  auto* no = new wxButton(this, wxID_ANY, L"否");
  buttons->Add(yes, 0, wxALL, 4);
  buttons->Add(no, 0, wxALL, 4);
  sizer->Add(buttons, 0, wxALIGN_CENTER);
  SetSizerAndFit(sizer);
  yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { prompt_->Answer(true); });
  no->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { prompt_->Answer(false); });
  dontShow_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { prompt_->ToggleDontShowAgain(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { prompt_->Answer(false); });
  notice_ = MakeNotice([this] { prompt_->NoticeClosed(); });
  Show();
  notice_->Show();
  // Comes last, when both windows exist and are shown.
  prompt_->Open();
}

DlgCloudErrPormp::~DlgCloudErrPormp() {
  // Stopped first, so that the timer cannot call into the prompt once the members are destroyed.
  // The notice has no parent to delete it.
  timer_.Stop();
  if (notice_) notice_->Destroy();
}

}  // namespace cloud::ui
