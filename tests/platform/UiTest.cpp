#include "platform/ui.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
