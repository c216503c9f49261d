// What core code needs of the user interface: message boxes, questions, file choosers, the
// Esc test, the beep, the wait cursor and progress with cancel. The GUI installs a wx
// implementation at start-up; tests install RecordingUi; without either a headless default
// writes the text to stderr and answers a question with No or Cancel.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct FileFilter {
  std::wstring description;  // "RTF files"
  std::wstring patterns;     // "*.rtf;*.doc"
};

// The filters with the first one whose patterns hold path's extension ("*.docx") moved to the
// front, the others in their order: a save dialog opens on its first filter, so the format it
// shows is the one of the name it proposes.
std::vector<FileFilter> OwnFormatFirst(std::vector<FileFilter> filters, std::wstring_view path);

// A long run's progress; Update returns false once the user asked to cancel.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual bool Update(int percent, std::wstring_view text) = 0;
  virtual bool Cancelled() const = 0;
};

// A progress window shown at most once an interval: an update that comes sooner after the one
// shown (with the same text, below 100 %) is not shown, so a run that reports after every step
// does not spend its time redrawing the window. The window's own stop (its cancel, a close of
// the program) is seen at the next update shown; from then on every update says stop.
class ThrottledProgress : public Progress {
 public:
  using Clock = std::chrono::steady_clock;
  ThrottledProgress(std::unique_ptr<Progress> shown, std::chrono::milliseconds interval,
                    std::function<Clock::time_point()> now = Clock::now);
  bool Update(int percent, std::wstring_view text) override;
  bool Cancelled() const override;

 private:
  std::unique_ptr<Progress> shown_;
  std::chrono::milliseconds interval_;
  std::function<Clock::time_point()> now_;
  std::optional<Clock::time_point> shownAt_;
  std::wstring shownText_;
  bool stopped_ = false;
};

// A key's state read at most once an interval while it reads as up, as a run asks after every
// step and each reading is a round trip to the display: between two readings it stays up; once
// a reading finds it down every test reads it again, so a key held down is seen within the
// interval and none is seen after it is let go.
class ThrottledKeyPoll {
 public:
  using Clock = std::chrono::steady_clock;
  ThrottledKeyPoll(std::function<bool()> read, std::chrono::milliseconds interval,
                   std::function<Clock::time_point()> now = Clock::now);
  bool Down();

 private:
  std::function<bool()> read_;
  std::chrono::milliseconds interval_;
  std::function<Clock::time_point()> now_;
  std::optional<Clock::time_point> upAt_;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // An empty caption means the program's title.
  virtual Answer MessageBox(std::wstring_view text, std::wstring_view caption, Buttons buttons,
                            Icon icon) = 0;
  virtual std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                                     const std::vector<FileFilter>& filters,
                                                     std::wstring_view initialPath) = 0;
  virtual std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                                    const std::vector<FileFilter>& filters,
                                                    std::wstring_view initialFolder) = 0;
  virtual std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                                     const std::vector<FileFilter>& filters,
                                                     std::wstring_view initialPath) = 0;
  virtual std::optional<std::wstring> ChooseFolder(std::wstring_view title,
                                                   std::wstring_view initialFolder) = 0;
  // A one-line text prompt; nullopt when cancelled.
  virtual std::optional<std::wstring> AskText(std::wstring_view prompt, std::wstring_view caption,
                                              std::wstring_view initial) = 0;
  virtual bool IsEscDown() = 0;
  virtual void Beep() = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual std::unique_ptr<Progress> BeginProgress(std::wstring_view title, bool cancellable) = 0;
};

// Sends every call to the interface it was made over; derived classes override the calls they
// answer themselves.
class ForwardingUi : public Ui {
 public:
  explicit ForwardingUi(Ui& base) : base_(base) {}

  Answer MessageBox(std::wstring_view text, std::wstring_view caption, Buttons buttons,
                    Icon icon) override {
    return base_.MessageBox(text, caption, buttons, icon);
  }
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                             const std::vector<FileFilter>& filters,
                                             std::wstring_view initialPath) override {
    return base_.ChooseOpenFile(title, filters, initialPath);
  }
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                            const std::vector<FileFilter>& filters,
                                            std::wstring_view initialFolder) override {
    return base_.ChooseOpenFiles(title, filters, initialFolder);
  }
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                             const std::vector<FileFilter>& filters,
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
  std::unique_ptr<Progress> BeginProgress(std::wstring_view title, bool cancellable) override {
    return base_.BeginProgress(title, cancellable);
  }

 protected:
  Ui& Base() const { return base_; }

 private:
  Ui& base_;
};

// The installed interface (never null: the headless default when none is installed).
Ui& GetUi();
// Installs ui (not owned); nullptr restores the headless default. Returns the previous one.
Ui* SetUi(Ui* ui);

// Shorthands for the common calls.
Answer ShowMessage(std::wstring_view text, std::wstring_view caption = {},
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
bool AskYesNo(std::wstring_view text, std::wstring_view caption = {});
bool AskOkCancel(std::wstring_view text, std::wstring_view caption = {});

// Shows the wait cursor for its lifetime.
class BusyCursor {
 public:
  BusyCursor() { GetUi().SetBusy(true); }
  ~BusyCursor() { GetUi().SetBusy(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace platform
