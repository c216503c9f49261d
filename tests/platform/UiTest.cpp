#include "platform/ui.h"

#include <gtest/gtest.h>

#include "platform/RecordingUi.h"

namespace platform {
namespace {

// With no interface installed nobody can answer: a question must not count as a Yes.
TEST(HeadlessUi, QuestionsGetTheAnswerThatChangesNothing) {
  Ui* previous = SetUi(nullptr);
  const struct {
    Buttons buttons;
    Answer answer;
  } cases[] = {
      {Buttons::Ok, Answer::Ok},
      {Buttons::OkCancel, Answer::Cancel},
      {Buttons::YesNo, Answer::No},
      {Buttons::YesNoCancel, Answer::Cancel},
      {Buttons::RetryCancel, Answer::Cancel},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShowMessage(L"删除所有记录?", L"", c.buttons, Icon::Question), c.answer)
        << static_cast<int>(c.buttons);
  EXPECT_FALSE(AskYesNo(L"覆盖文件?"));
  EXPECT_FALSE(AskOkCancel(L"继续?"));
  SetUi(previous);
}

// A run reports after every step; the window shows an update only 150 ms after the last one
// shown, or when the text changes or the run is done, and a cancel it saw stops every update
// after it, shown or not.
TEST(ThrottledProgress, ShowsAnUpdateAnIntervalAfterTheLastAndStopsOnceCancelled) {
  RecordingUi ui;
  ui.cancelAfterUpdates = 5;  // the window's cancel, seen at its fifth update
  using Clock = ThrottledProgress::Clock;
  Clock::time_point now{};
  ThrottledProgress progress(ui.BeginProgress(L"全文预翻译", true), std::chrono::milliseconds(150),
                             [&now] { return now; });
  const struct {
    int ms;
    int percent;
    const wchar_t* text;
    bool shown;
    bool goesOn;
  } steps[] = {
      {0, 0, L"预翻译...", true, true},      // the first is shown
      {40, 1, L"预翻译...", false, true},    // too soon
      {149, 2, L"预翻译...", false, true},   // still too soon
      {150, 3, L"预翻译...", true, true},    // the interval is over
      {160, 4, L"统计...", true, true},      // another text
      {170, 100, L"统计...", true, true},    // done
      {180, 50, L"统计...", false, true},    // too soon again: the cancel is not seen yet
      {400, 51, L"统计...", true, false},    // shown: the cancel now stops the run
      {410, 52, L"统计...", false, false},   // every later update stops too
      {900, 53, L"统计...", false, false},   // and is not shown
  };
  std::size_t shown = 1;  // the window's opening
  for (const auto& step : steps) {
    SCOPED_TRACE(step.ms);
    now = Clock::time_point{} + std::chrono::milliseconds(step.ms);
    EXPECT_EQ(progress.Update(step.percent, step.text), step.goesOn);
    EXPECT_EQ(progress.Cancelled(), !step.goesOn);
    if (step.shown) {
      ++shown;
      ASSERT_EQ(ui.progress.size(), shown);
      EXPECT_EQ(ui.progress.back().percent, step.percent);
      EXPECT_EQ(ui.progress.back().text, step.text);
    }
    EXPECT_EQ(ui.progress.size(), shown);
  }
}

// Esc is read from the display at most every 50 ms while it is up; once found down it is read
// at every test, so a run stops at its next test and nothing is kept after the key is let go.
TEST(ThrottledKeyPoll, ReadsAnUpKeyOnceAnIntervalAndADownKeyAtEveryTest) {
  using Clock = ThrottledKeyPoll::Clock;
  Clock::time_point now{};
  bool held = false;
  int reads = 0;
  ThrottledKeyPoll esc(
      [&] {
        ++reads;
        return held;
      },
      std::chrono::milliseconds(50), [&now] { return now; });
  const struct {
    int ms;
    bool held;
    bool down;
    int reads;
  } steps[] = {
      {0, false, false, 1},   // the first test reads
      {10, false, false, 1},  // too soon after an up reading
      {20, true, false, 1},   // pressed, not read yet
      {50, true, true, 2},    // the interval is over: seen
      {51, true, true, 3},    // down: read at every test
      {52, false, false, 4},  // let go: seen at once
      {60, true, false, 4},   // pressed again within the interval after the up reading
      {102, true, true, 5},   // seen at the next reading
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.ms);
    now = Clock::time_point{} + std::chrono::milliseconds(step.ms);
    held = step.held;
    EXPECT_EQ(esc.Down(), step.down);
    EXPECT_EQ(reads, step.reads);
  }
}

// A save dialog opens on its first filter: the proposed name's own format goes first.
TEST(OwnFormatFirst, MovesTheFilterOfTheNamesExtensionToTheFront) {
  const std::vector<FileFilter> filters = {
      {L"RTF", L"*.rtf"}, {L"Word", L"*.docx;*.doc"}, {L"Text", L"*.txt"}};
  const struct {
    const wchar_t* path;
    std::vector<std::wstring> order;
  } cases[] = {
      {L"/p/a_Tar.rtf", {L"RTF", L"Word", L"Text"}},
      {L"/p/a_Tar.docx", {L"Word", L"RTF", L"Text"}},
      {L"/p/a_Tar.DOC", {L"Word", L"RTF", L"Text"}},  // the second pattern, any letter case
      {L"/p/notes.txt", {L"Text", L"RTF", L"Word"}},
      {L"/p/a.do", {L"RTF", L"Word", L"Text"}},        // no pattern is a prefix match
      {L"/p/a.pdf", {L"RTF", L"Word", L"Text"}},       // none fits: as given
      {L"/p.d/name", {L"RTF", L"Word", L"Text"}},      // no extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::wstring> order;
    for (const FileFilter& f : OwnFormatFirst(filters, c.path)) order.push_back(f.description);
    EXPECT_EQ(order, c.order);
  }
}

}  // namespace
}  // namespace platform
