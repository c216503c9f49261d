// The prompt after a failed cloud call of a whole-file run: the question whether to end the
// run, its 2-second notice "按ESC可随时中断翻译进程。" and the answers, which re-arm the prompt
// and set its don't-show switch. The window (or a test) drives it; the timer is given.
#pragma once
#include <functional>
#include <string>

namespace cloud {

inline constexpr wchar_t kFailureNoticeText[] = L"按ESC可随时中断翻译进程。";
inline constexpr int kFailureNoticeMs = 2000;

// A one-shot timer of the window (wxTimer in the GUI).
class IPromptTimer {
 public:
  virtual ~IPromptTimer() = default;
  virtual void Start(int milliseconds, std::function<void()> elapsed) = 0;
  virtual void Stop() = 0;
};

// What the prompt changes outside itself.
struct FailurePromptLinks {
  std::function<void()> cancelRun;             // "是": the running whole-file run stops
  std::function<void()> rearm;                 // the run's prompt counter back to 0
  std::function<void(bool)> setSwitchedOff;    // the prompt's don't-show switch
  std::function<void(bool notice)> close;      // closes the notice (true) or the prompt
};

class FailurePrompt {
 public:
  FailurePrompt(IPromptTimer& timer, FailurePromptLinks links);
  // Shows the notice and starts its timer.
  void Open();
  // The user closed the notice.
  void NoticeClosed();
  // "是" (yes) or "否".
  void Answer(bool yes);
  // Check box "不再提示".
  void ToggleDontShowAgain() { dontShowAgain_ = !dontShowAgain_; }
  bool DontShowAgain() const { return dontShowAgain_; }
  bool NoticeOpen() const { return noticeOpen_; }
  bool Answered() const { return answered_; }

 private:
  void Elapsed();
  void CloseNotice();

  IPromptTimer& timer_;
  FailurePromptLinks links_;
  bool dontShowAgain_ = false;
  bool noticeOpen_ = false;
  bool answered_ = false;
};

}  // namespace cloud
