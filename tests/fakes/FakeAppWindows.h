// The application's windows for the tests: each part answers through its function, and one left
// empty shows nothing (a dialog answers Cancel, work handed to the main thread is dropped).
// A test installs them with app::SetAppWindows and takes them away again.
#pragma once
#include <functional>
#include <memory>

#include "app/AppWindows.h"
#include "services/IChineseInputDialog.h"

namespace fakes {

class FakeAppWindows : public app::IAppWindows {
 public:
  std::function<void()> about, shortcutList, preTranslationSettings;
  std::function<bool(int& cloudReplace, int& tableToBilFile)> tableSettings;
  app::ChineseInputDialogMaker chineseInput;
  std::function<void(std::function<void()>)> post;
  bool tableMode = false;

  void ShowAbout() override { Run(about); }
  void ShowShortcutList() override { Run(shortcutList); }
  bool ShowTableSettings(int& cloudReplace, int& tableToBilFile) override {
    return tableSettings && tableSettings(cloudReplace, tableToBilFile);
  }
  void ShowPreTranslationSettings() override { Run(preTranslationSettings); }
  std::unique_ptr<app::IChineseInputDialog> MakeChineseInputDialog() override {
    return chineseInput ? chineseInput() : nullptr;
  }
  void PostToMainThread(std::function<void()> work) override {
    if (post) post(std::move(work));
  }
  bool TableModeOn() override { return tableMode; }

 private:
  static void Run(const std::function<void()>& show) {
    if (show) show();
  }
};

}  // namespace fakes
