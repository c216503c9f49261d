// Test double for platform::Ui: answers from a script and keeps every text it was shown.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform {

class RecordingUi : public Ui {
 public:
  struct Shown {
    std::wstring text;
    std::wstring caption;
    Buttons buttons;
    Icon icon;
  };
  // What a save dialog offered: its formats in order (it opens on the first) and the name.
  struct SaveOffer {
    std::vector<FileFilter> filters;
    std::wstring proposed;
  };
  struct ProgressEvent {
    std::wstring title;
    int percent;  // -1 for the start of a run
    std::wstring text;
  };

  // Scripted answers, used in order; when none is left a box answers with its first button.
  std::deque<Answer> answers;
  // Scripted results of the choosers and AskText; empty queue = cancelled.
  std::deque<std::wstring> files;
  std::deque<std::vector<std::wstring>> fileLists;
  std::deque<std::wstring> texts;
  bool escDown = false;
  // Progress::Update returns false (cancel) once this many updates were made; -1 = never.
  int cancelAfterUpdates = -1;

  std::vector<Shown> shown;
  std::vector<ProgressEvent> progress;
  std::vector<SaveOffer> saveOffers;
  int beeps = 0;
  int busyDepth = 0;
  int maxBusyDepth = 0;

  // Texts of all message boxes shown so far, in order.
  std::vector<std::wstring> Texts() const;
  // The last text shown (empty when none).
  std::wstring LastText() const;
  void Clear();

  Answer MessageBox(std::wstring_view text, std::wstring_view caption, Buttons buttons,
                    Icon icon) override;
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                             const std::vector<FileFilter>& filters,
                                             std::wstring_view initialPath) override;
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                            const std::vector<FileFilter>& filters,
                                            std::wstring_view initialFolder) override;
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                             const std::vector<FileFilter>& filters,
                                             std::wstring_view initialPath) override;
  std::optional<std::wstring> ChooseFolder(std::wstring_view title,
                                           std::wstring_view initialFolder) override;
  std::optional<std::wstring> AskText(std::wstring_view prompt, std::wstring_view caption,
                                      std::wstring_view initial) override;
  bool IsEscDown() override { return escDown; }
  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override;
  std::unique_ptr<Progress> BeginProgress(std::wstring_view title, bool cancellable) override;

 private:
  int updates_ = 0;
  friend class RecordingProgress;
};

// Installs a RecordingUi for a scope and restores the previous interface after it.
class ScopedRecordingUi : public RecordingUi {
 public:
  ScopedRecordingUi() : previous_(SetUi(this)) {}
  ~ScopedRecordingUi() override { SetUi(previous_); }

 private:
  Ui* previous_;
};

}  // namespace platform
