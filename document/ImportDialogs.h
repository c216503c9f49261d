// The dialogs of the knowledge-base imports without a window: the word-list import dialog as
// the commands see it, the sentence-pair import dialog's form and handlers, and the progress
// dialog of a library import. The GUI installs the windows; tests install scripted ones.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "memory/SentLib.h"
#include "platform/ui.h"

namespace doc {

// ---- dialog 171 "导入词条"

// The path and one flag per policy button, 0 when that button is the selected one.
struct DictImportChoices {
  std::wstring FilePath;
  int FirstChoice = -1;
  int ReplaceChoice = -1;
  int AppendChoice = -1;
};

// What the dialog's "开始" button runs with the choices of the moment.
using DictImportStart = std::function<void(const DictImportChoices&)>;

// ---- dialog 13115 "句库导入"

// The form of the sentence-pair import dialog and its two buttons. The file type is "txt",
// "bil" or "tmx"; the options are 1 on, 0 off.
class SentImportPresenter {
 public:
  // The dialog over the library that "开始" fills (may be null: then "开始" does nothing).
  explicit SentImportPresenter(memory::SentLib* library, std::wstring fileType = L"txt");

  // Button 1054 "浏览": an existing file of the dialog's type into the path.
  void OnBrowse();
  // Button 1053 "开始": imports the file of the path with the dialog's options.
  void OnStart();
  memory::ImportSettings Options() const;
  void SetOptions(const memory::ImportSettings& options);

  std::wstring fileType;
  std::wstring path;    // edit 1055
  int wordsApart = 1;   // 1041 "不导入单词（另存为单词文件）"
  int dedupe = 0;       // 1042 "去重（原文和译文都相同情况不导入）"
  int normalise = 1;    // 1043 "原文规范化（以识别单复数和变形等）"
  int vuPlusPlus = 0;   // 1044 "智能化处理（VU++处理）"
  int progress = 0;     // bar 1051, 0 to 100
  // Shown only for the options of the library's own import: no path, no "开始".
  bool optionsOnly = false;

 private:
  memory::SentLib* library_;
};


// ---- dialog 380, the progress of a library import

// The window of the progress dialog: a bar of 0 to 100 and the completed and total texts.
class IProgressWindow {
 public:
  virtual ~IProgressWindow() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual void ShowValues(int percent, const std::wstring& completed, const std::wstring& total) = 0;
  // True once the user asked to stop the import.
  virtual bool StopRequested() = 0;
};

class DlgProgress {
 public:
  explicit DlgProgress(std::unique_ptr<IProgressWindow> window = nullptr);
  // Sets the bar's range to 0-100 and shows the window.
  void OnInitDialog();
  // Percent 100 closes the window (a second time does nothing); any other moves the bar and
  // shows "已完成：" + percent and the total text. done is the caller's count and not shown.
  void SetProgress(int percent, int done);
  bool IsOpen() const { return open_; }
  bool StopRequested() const { return window_ && window_->StopRequested(); }

  std::wstring completedText;  // 1047
  std::wstring taskText;       // 1046, set by no caller
  std::wstring totalText;      // 1152
  int rangeLow = 0;
  int rangeHigh = 0;
  int position = 0;  // bar 1045

 private:
  std::unique_ptr<IProgressWindow> window_;
  bool open_ = false;
};

// For its lifetime, the progress of the runs started through platform::GetUi() shows in
// DlgProgress when the document's client makes a progress window; every other call goes to the
// interface that was installed before.
class ScopedImportProgress : public platform::ForwardingUi {
 public:
  ScopedImportProgress();
  ~ScopedImportProgress() override;
  ScopedImportProgress(const ScopedImportProgress&) = delete;
  ScopedImportProgress& operator=(const ScopedImportProgress&) = delete;

  std::unique_ptr<platform::Progress> BeginProgress(std::wstring_view title,
                                                    bool cancellable) override;

 private:
  platform::Ui* installedBefore_;  // what the destructor installs again
};

}  // namespace doc
