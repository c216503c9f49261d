// The message boxes, choosers and progress of platform::Ui as wx dialogs.
#pragma once
#include "platform/ui.h"

namespace app::ui {

// The widest a message box's line of text is shown (in pixels) on the display of the main
// window; longer lines are broken.
int MessageWidth();

class WxUi : public platform::Ui {
 public:
  WxUi();
  platform::Answer MessageBox(std::wstring_view text, std::wstring_view caption,
                              platform::Buttons buttons, platform::Icon icon) override;
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initialPath) override;
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                            const std::vector<platform::FileFilter>& filters,
                                            std::wstring_view initialFolder) override;
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initialPath) override;
  std::optional<std::wstring> ChooseFolder(std::wstring_view title,
                                           std::wstring_view initialFolder) override;
  std::optional<std::wstring> AskText(std::wstring_view prompt, std::wstring_view caption,
                                      std::wstring_view initial) override;
  bool IsEscDown() override;
  void Beep() override;
  void SetBusy(bool busy) override;
  std::unique_ptr<platform::Progress> BeginProgress(std::wstring_view title,
                                                    bool cancellable) override;

 private:
  // Esc read from the display at most every 50 ms while it is up.
  platform::ThrottledKeyPoll esc_;
};

}  // namespace app::ui
