/*
 * Routes requests for user interaction from core code to whichever Ui is installed, falling back
 * to a static one that writes to stderr and declines. The choice is one pointer read anew on each
 * GetUi call, so SetUi takes effect from the next call on, and the shorthands take the same path.
 * RecordingUi answers from queues filled beforehand and logs messages, save offers and progress.
 * The two throttles stand apart from this: each holds a callee and a clock and decides per call
 * whether to reach through.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cstdio>

#include "platform/CharCase.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace platform {
namespace {

// What RecordingUi answers when no reply is queued: the affirmative choice, so YesNoCancel gives
// Yes where SafeAnswer gives Cancel.
Answer FirstButton(Buttons b) {
  switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
  }
  // Reached only by a value outside the enumerators; with no default label a compiler can warn
  // when a new Buttons value is left out.
  return Answer::Ok;
}

// Nobody can answer: a question gets the answer that changes nothing.
Answer SafeAnswer(Buttons b) {
  switch (b) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
  }
  return Answer::Cancel;
}

class NullProgress : public Progress {
 public:
  // True lets the run go on to its end, as nobody is there to cancel it.
  bool Update(int, std::wstring_view) override { return true; }
  bool Cancelled() const override { return false; }
};

// Used when no interface is installed (command-line tools, early start-up).
class HeadlessUi : public Ui {
 public:
  Answer MessageBox(std::wstring_view text, std::wstring_view caption, Buttons buttons,
                    Icon) override {
    // The converted strings are temporaries that live until the whole call ends, so their c_str
    // pointers stay valid while fprintf reads them.
    std::fprintf(stderr, "[%s] %s\n", WideToUtf8(caption).c_str(), WideToUtf8(text).c_str());
    return SafeAnswer(buttons);
  }
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view, const std::vector<FileFilter>&,
                                             std::wstring_view) override { return std::nullopt; }
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view, const std::vector<FileFilter>&,
                                            std::wstring_view) override { return {}; }
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view, const std::vector<FileFilter>&,
                                             std::wstring_view) override { return std::nullopt; }
  std::optional<std::wstring> ChooseFolder(std::wstring_view, std::wstring_view) override {
    return std::nullopt;
  }
  std::optional<std::wstring> AskText(std::wstring_view, std::wstring_view,
                                      std::wstring_view) override { return std::nullopt; }
  bool IsEscDown() override { return false; }
  void Beep() override {}
  void SetBusy(bool) override {}
  std::unique_ptr<Progress> BeginProgress(std::wstring_view, bool) override {
    return std::make_unique<NullProgress>();
  }
};

HeadlessUi g_headless;
Ui* g_ui = nullptr;

}  // namespace

Ui& GetUi() { return g_ui ? *g_ui : g_headless; }

Ui* SetUi(Ui* ui) {
  // The raw pointer goes back, null when nothing was installed, so passing it to SetUi again
  // restores exactly the earlier state.
  Ui* previous = g_ui;
  g_ui = ui;
  return previous;
}

Answer ShowMessage(std::wstring_view text, std::wstring_view caption, Buttons buttons,
                   Icon icon) {
  return GetUi().MessageBox(text, caption, buttons, icon);
}

bool AskYesNo(std::wstring_view text, std::wstring_view caption) {
  // Any answer but Yes counts as refusal, so the headless default makes this false.
  return ShowMessage(text, caption, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

bool AskOkCancel(std::wstring_view text, std::wstring_view caption) {
  return ShowMessage(text, caption, Buttons::OkCancel, Icon::Question) == Answer::Ok;
}

// ---- RecordingUi ----

class RecordingProgress : public Progress {
 public:
  // Keeps a reference to the RecordingUi, which must therefore outlive this object.
  RecordingProgress(RecordingUi& ui, std::wstring title) : ui_(ui), title_(std::move(title)) {}
  bool Update(int percent, std::wstring_view text) override {
    ui_.progress.push_back({title_, percent, std::wstring(text)});
    ++ui_.updates_;
    // The count belongs to the RecordingUi and runs on across its progress objects until Clear.
    // With cancelAfterUpdates at 3 the third update returns false; a progress begun later starts
    // uncancelled but stops at its first update. A negative limit never cancels.
    if (ui_.cancelAfterUpdates >= 0 && ui_.updates_ >= ui_.cancelAfterUpdates) cancelled_ = true;
    return !cancelled_;
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  RecordingUi& ui_;
  std::wstring title_;
  bool cancelled_ = false;
};

std::vector<std::wstring> RecordingUi::Texts() const {
  std::vector<std::wstring> out;
  for (const auto& s : shown) out.push_back(s.text);
  return out;
}

std::vector<FileFilter> OwnFormatFirst(std::vector<FileFilter> filters, std::wstring_view path) {
  const auto lower = [](std::wstring text) {
    for (wchar_t& c : text) c = LowerChar(c);
    return text;
  };
  const std::wstring extension = lower(ExtensionOf(path));
  if (extension.empty()) return filters;
  const std::wstring own = L"*" + extension;
  const auto holds = [&](const FileFilter& filter) {
    const std::wstring patterns = lower(filter.patterns);
    // Compares each piece between semicolons whole, so "*.doc" does not match "*.docx". For
    // "*.rtf;*.doc" (11 characters) the pieces are 0 to 5 and 6 to 11; the missing last semicolon
    // is clamped to 11, and start becomes 12, which ends the loop.
    for (std::size_t start = 0; start <= patterns.size();) {
      const std::size_t end = std::min(patterns.find(L';', start), patterns.size());
      if (patterns.compare(start, end - start, own) == 0) return true;
      start = end + 1;
    }
    return false;
  };
  const auto at = std::find_if(filters.begin(), filters.end(), holds);
  // Rotating only up to the match keeps the others in order: A B C D with C matching becomes C A B
  // D.
  if (at != filters.end()) std::rotate(filters.begin(), at, at + 1);
  return filters;
}

std::wstring RecordingUi::LastText() const { return shown.empty() ? L"" : shown.back().text; }

// Empties the logs and restarts the update count, but leaves queued replies, the cancel limit and
// the busy depths as they are.
void RecordingUi::Clear() {
  shown.clear();
  progress.clear();
  saveOffers.clear();
  beeps = 0;
  updates_ = 0;
}

Answer RecordingUi::MessageBox(std::wstring_view text, std::wstring_view caption,
                               Buttons buttons, Icon icon) {
  shown.push_back({std::wstring(text), std::wstring(caption), buttons, icon});
  // A queued answer is returned as it is, without a check that buttons offers it.
  if (answers.empty()) return FirstButton(buttons);
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

namespace {
// An empty queue reads as a cancelled dialog.
std::optional<std::wstring> Pop(std::deque<std::wstring>& q) {
  if (q.empty()) return std::nullopt;
  std::wstring v = std::move(q.front());
  q.pop_front();
  return v;
}
}  // namespace

std::optional<std::wstring> RecordingUi::ChooseOpenFile(std::wstring_view,
                                                        const std::vector<FileFilter>&,
                                                        std::wstring_view) {
  // Open, save and folder choosers draw on this one queue, so paths must be queued in the order
  // the calls will come; ChooseOpenFiles has its own.
  return Pop(files);
}

std::vector<std::wstring> RecordingUi::ChooseOpenFiles(std::wstring_view,
                                                       const std::vector<FileFilter>&,
                                                       std::wstring_view) {
  if (fileLists.empty()) return {};
  auto v = std::move(fileLists.front());
  fileLists.pop_front();
  return v;
}

std::optional<std::wstring> RecordingUi::ChooseSaveFile(std::wstring_view,
                                                        const std::vector<FileFilter>& filters,
                                                        std::wstring_view initialPath) {
  // Logged before the reply is taken, so an offer is kept even when the dialog then counts as
  // cancelled.
  saveOffers.push_back({filters, std::wstring(initialPath)});
  return Pop(files);
}

std::optional<std::wstring> RecordingUi::ChooseFolder(std::wstring_view, std::wstring_view) {
  return Pop(files);
}

std::optional<std::wstring> RecordingUi::AskText(std::wstring_view, std::wstring_view,
                                                 std::wstring_view) {
  return Pop(texts);
}

void RecordingUi::SetBusy(bool busy) {
  // Nested cursors add up: two BusyCursor objects, one inside the other, take the depth to 2 and
  // back to 0, while maxBusyDepth stays 2.
  busyDepth += busy ? 1 : -1;
  if (busyDepth > maxBusyDepth) maxBusyDepth = busyDepth;
}

std::unique_ptr<Progress> RecordingUi::BeginProgress(std::wstring_view title, bool) {
  // The start is logged with -1 percent and does not count towards cancelAfterUpdates.
  progress.push_back({std::wstring(title), -1, L""});
  return std::make_unique<RecordingProgress>(*this, std::wstring(title));
}

// shown must not be null: Update and Cancelled use it unchecked.
ThrottledProgress::ThrottledProgress(std::unique_ptr<Progress> shown,
                                     std::chrono::milliseconds interval,
                                     std::function<Clock::time_point()> now)
    : shown_(std::move(shown)), interval_(interval), now_(std::move(now)) {}

bool ThrottledProgress::Update(int percent, std::wstring_view text) {
  if (stopped_) return false;
  const Clock::time_point now = now_();
  // With a 100 ms interval and the same text, updates at 0, 40 and 120 ms show the first and
  // third: nothing was shown before the first, and 120 ms lie between them.
  if (!shownAt_ || now - *shownAt_ >= interval_ || percent >= 100 || text != shownText_) {
    shownAt_ = now;
    shownText_ = text;
    if (!shown_->Update(percent, text)) stopped_ = true;
  }
  // Asked after skipped updates too, so a cancel the wrapped progress already reports does not
  // wait for the interval.
  if (shown_->Cancelled()) stopped_ = true;
  return !stopped_;
}

bool ThrottledProgress::Cancelled() const { return stopped_ || shown_->Cancelled(); }

ThrottledKeyPoll::ThrottledKeyPoll(std::function<bool()> read, std::chrono::milliseconds interval,
                                   std::function<Clock::time_point()> now)
    : read_(std::move(read)), interval_(interval), now_(std::move(now)) {}

bool ThrottledKeyPoll::Down() {
  // Taken before the read, so the time the read itself needs counts towards the interval.
  const Clock::time_point now = now_();
  if (upAt_ && now - *upAt_ < interval_) return false;
  const bool down = read_();
  // Only an up reading is remembered. With a 50 ms interval, up at 0 ms makes a call at 20 ms
  // return false unread and one at 50 ms read again; after a down reading the next call reads at
  // once.
  if (down)
    upAt_.reset();
  else
    upAt_ = now;
  return down;
}

}  // namespace platform
