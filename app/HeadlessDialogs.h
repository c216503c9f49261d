// Runs without a person in front of the screen: every message box is answered with its safe
// button (No, Cancel; Ok where it is the only one) and its text goes to stderr, so an unattended
// run can never start the updater, delete anything or overwrite a file by answering "yes".
#pragma once
#include "platform/ui.h"

namespace app {

// The answer that changes nothing: Ok for a box with Ok alone, No for Yes/No, else Cancel.
platform::Answer SafeAnswer(platform::Buttons buttons);

// Writes "[caption] text" to stderr, the form in which unattended runs report their boxes.
void EchoMessage(std::wstring_view text, std::wstring_view caption);

// Message boxes as above; every other call goes to the interface it was made over.
class HeadlessDialogs : public platform::Ui {
 public:
  explicit HeadlessDialogs(platform::Ui& base) : base_(base) {}

  platform::Answer MessageBox(std::wstring_view text, std::wstring_view caption,
                              platform::Buttons buttons, platform::Icon icon) override;
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initialPath) override {
    return base_.ChooseOpenFile(title, filters, initialPath);
  }
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                            const std::vector<platform::FileFilter>& filters,
                                            std::wstring_view initialFolder) override {
    return base_.ChooseOpenFiles(title, filters, initialFolder);
  }
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initialPath) override {
    return base_.ChooseSaveFile(title, filters, initialPath);
  }
  std::optional<std::wstring> ChooseFolder(std::wstring_view title,
                                           std::wstring_view initialFolder) override {
    return base_.ChooseFolder(title, initialFolder);
  }
  std::optional<std::wstring> AskText(std::wstring_view prompt, std::wstring_view caption,
                                      std::wstring_view initial) override {
    return base_.AskText(prompt, caption, initial);
  }
  bool IsEscDown() override { return base_.IsEscDown(); }
  void Beep() override { base_.Beep(); }
  void SetBusy(bool busy) override { base_.SetBusy(busy); }
  std::unique_ptr<platform::Progress> BeginProgress(std::wstring_view title,
                                                    bool cancellable) override {
    return base_.BeginProgress(title, cancellable);
  }

 private:
  platform::Ui& base_;
};

}  // namespace app
