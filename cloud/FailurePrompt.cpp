#include "cloud/FailurePrompt.h"

namespace cloud {

FailurePrompt::FailurePrompt(IPromptTimer& timer, FailurePromptLinks links)
    : timer_(timer), links_(std::move(links)) {}

void FailurePrompt::Open() {
  noticeOpen_ = true;
  timer_.Start(kFailureNoticeMs, [this] { Elapsed(); });
}

void FailurePrompt::CloseNotice() {
  if (!noticeOpen_) return;
  noticeOpen_ = false;
  if (links_.close) links_.close(true);
  // Once the notice has been seen, no further prompt opens until an answer re-arms it.
  if (links_.setSwitchedOff) links_.setSwitchedOff(true);
}

void FailurePrompt::NoticeClosed() {
  if (!noticeOpen_) return;
  noticeOpen_ = false;
  if (links_.setSwitchedOff) links_.setSwitchedOff(true);
}

void FailurePrompt::Elapsed() {
  timer_.Stop();
  // Unanswered: the prompt goes as "否"; a notice still open closes after it, which leaves
  // the prompt switched off for the rest of the run.
  const bool noticeWasOpen = noticeOpen_;
  noticeOpen_ = false;
  Answer(false);
  if (noticeWasOpen) {
    if (links_.close) links_.close(true);
    if (links_.setSwitchedOff) links_.setSwitchedOff(true);
  }
}

void FailurePrompt::Answer(bool yes) {
  if (answered_) return;
  answered_ = true;
  timer_.Stop();
  CloseNotice();
  if (yes && links_.cancelRun) links_.cancelRun();
  if (links_.rearm) links_.rearm();
  if (links_.setSwitchedOff) links_.setSwitchedOff(dontShowAgain_);
  if (links_.close) links_.close(false);
}

}  // namespace cloud
