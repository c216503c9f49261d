// The prompt after a failed cloud call of a whole-file run ("提示"): the message, "是" ends the
// run, "否" goes on, "不再提示"; with its own notice "按ESC可随时中断翻译进程。" that closes after
// two seconds, the prompt then answering "否".
#pragma once
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "cloud/FailurePrompt.h"

class wxCheckBox;
class wxStaticText;

namespace cloud::ui {

// The window's timer as the prompt's one-shot timer.
class WxPromptTimer : public wxTimer, public cloud::IPromptTimer {
 public:
  void Start(int milliseconds, std::function<void()> elapsed) override;
  void Stop() override { wxTimer::Stop(); }
  void Notify() override;

 private:
  std::function<void()> elapsed_;
};

class DlgCloudErrPormp : public wxDialog {
 public:
  // Modeless without parent; destroys itself once answered. links.close is filled here.
  DlgCloudErrPormp(const std::wstring& text, cloud::FailurePromptLinks links);
  ~DlgCloudErrPormp() override;

  cloud::FailurePrompt& Prompt() { return *prompt_; }
  wxDialog* Notice() const { return notice_; }
  wxCheckBox* DontShowBox() const { return dontShow_; }
  WxPromptTimer& Timer() { return timer_; }

 private:
  WxPromptTimer timer_;
  std::unique_ptr<cloud::FailurePrompt> prompt_;
  wxDialog* notice_ = nullptr;
  wxCheckBox* dontShow_ = nullptr;
};

}  // namespace cloud::ui
