// The settings dialog's click rules, apart from its window, and its help without the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aids/ChineseInputSettings.h"
#include "platform/RecordingUi.h"

namespace {

using aids::ChineseInputSettings;
using aids::ImeMethod;

TEST(ChineseInputSettings, ANewDialogChoosesNothing) {
  ChineseInputSettings s;
  EXPECT_EQ(s.choices.scheme, 0);
  for (const auto& boxes : s.choices.boxes) {
    EXPECT_FALSE(boxes.abbreviatedPinyin || boxes.fullPinyin || boxes.wubi);
  }
  EXPECT_FALSE(s.choices.enabled || s.choices.digitKeys || s.choices.punctuation ||
               s.choices.singleCandidate || s.choices.tenCandidates);
  // Unlike the settings above, this one starts ticked, so a first click on it turns it off.
  EXPECT_TRUE(s.interPartFirst);
}

TEST(ChineseInputSettings, ChoosingASchemeTicksItsMethodsAndClearsTheOthers) {
  ChineseInputSettings s;
  // Schemes count from 1 and boxes from 0. Scheme 1 ticks the three methods in boxes[0], and the
  // click on Wubi then takes that one tick away again.
  s.OnSchemeRadio(1);
  s.OnMethodCheck(1, ImeMethod::Wubi);
  s.OnMethodCheck(2, ImeMethod::Full);  // a box of a scheme not chosen still ticks
  EXPECT_TRUE(s.choices.boxes[0].abbreviatedPinyin && s.choices.boxes[0].fullPinyin);
  EXPECT_FALSE(s.choices.boxes[0].wubi);
  EXPECT_TRUE(s.choices.boxes[1].fullPinyin);
  // Choosing scheme 3 ticks the three methods at index 2 and clears the rest, including the two
  // left in boxes[0] and the one set by hand in boxes[1].
  s.OnSchemeRadio(3);
  EXPECT_EQ(s.choices.scheme, 3);
  for (int k = 0; k < 6; ++k) {
    const auto& b = s.choices.boxes[k];
    const bool on = k == 2;
    EXPECT_EQ(b.abbreviatedPinyin, on) << k;
    EXPECT_EQ(b.fullPinyin, on) << k;
    EXPECT_EQ(b.wubi, on) << k;
  }
  s.OnSchemeRadio(7);  // no such scheme
  EXPECT_EQ(s.choices.scheme, 3);
}

TEST(ChineseInputSettings, ClickRules) {
  // One click and the three settings expected right after it.
  struct Step {
    std::function<void(ChineseInputSettings&)> click;
    bool enabled, digits, ten;
  };
  struct Case {
    const char* name;
    bool enabled, digits, ten;
    std::vector<Step> steps;
  };
  const auto enable = [](ChineseInputSettings& s) { s.OnEnableCheck(); };
  const auto digits = [](ChineseInputSettings& s) { s.OnDigitsCheck(); };
  const auto five = [](ChineseInputSettings& s) { s.OnFiveCandidates(); };
  const auto ten = [](ChineseInputSettings& s) { s.OnTenCandidates(); };
  // Enable and digits are tied one way: turning enable off also turns digits off, but turning it
  // on again brings nothing back. The five and ten buttons set the count rather than toggle it, so
  // a second click on ten leaves ten chosen.
  const Case cases[] = {
      {"unticking enable unticks digits; ticking it again does not tick them", true, true, false,
       {{enable, false, false, false}, {enable, true, false, false}}},
      {"ticking enable leaves digits as they are", false, true, false, {{enable, true, true, false}}},
      {"digits toggle", true, false, false, {{digits, true, true, false}, {digits, true, false, false}}},
      {"a click chooses its own count, also when it is chosen", false, false, true,
       {{five, false, false, false}, {five, false, false, false}, {ten, false, false, true},
        {ten, false, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChineseInputSettings s;
    s.choices.enabled = c.enabled;
    s.choices.digitKeys = c.digits;
    s.choices.tenCandidates = c.ten;
    // The steps of a row act on one settings object, so a step starts from the state the step
    // before it left, and the state is compared after every click.
    for (const Step& step : c.steps) {
      step.click(s);
      EXPECT_EQ(s.choices.enabled, step.enabled);
      EXPECT_EQ(s.choices.digitKeys, step.digits);
      EXPECT_EQ(s.choices.tenCandidates, step.ten);
    }
  }
  ChineseInputSettings s;
  s.OnPunctuationCheck();
  s.OnSingleDirectCheck();
  s.OnInterPartFirstCheck();
  EXPECT_TRUE(s.choices.punctuation && s.choices.singleCandidate);
  EXPECT_FALSE(s.interPartFirst);
}

TEST(ChineseInputSettings, HelpWithoutItsFileSaysSo) {
  platform::RecordingUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  // No tables beside the test program.
  EXPECT_FALSE(aids::OpenChineseInputHelp());
  // Comparing the whole list also shows that there was no second message.
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"澄澜输入法说明.txt 文件未能找到！"});
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].caption, L"错误警告");
  platform::SetUi(previous);
}

}  // namespace
