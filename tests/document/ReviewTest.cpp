// Review over the real segment rules with a QC check that flags targets holding "错": the
// full-text review of three sentences in both views with its exact .qat bytes, the length
// limits, the translate prompt and its check box, the confirm with QC forced on.
#include <sys/stat.h>

#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "document/Review.h"
#include "platform/File.h"

namespace {

using platform::Answer;

class FlaggingQc : public fakes::FakeQualityControl {
 public:
  bool QcCurrentSentence(const std::vector<common::CDictEntry>&, const std::wstring& target,
                         std::wstring& qaText) override {
    const bool flagged = target.find(L"错") != std::wstring::npos;
    // The flagged message holds an empty line on purpose: the expected reports show it with a
    // single line break, so each finding stays compact. The text for a passing target appears in
    // no report.
    qaText = flagged ? L"术语不一致：\n\n错" : L"未发现质量问题";
    return flagged;
  }
  // The QC switch each confirm ran with.
  std::vector<bool> confirmedWith;
  bool ConfirmWithQc(const std::vector<common::CDictEntry>&, const std::wstring&) override {
    // Read during the call, because the setting may be switched just for one confirm and be back
    // to its old value when the command returns.
    confirmedWith.push_back(common::TheSettings().qcOnConfirm.On());
    return true;
  }
};

class ReviewTest : public doc_test::DocTest {
 protected:
  ReviewTest() {
    // The report is opened through a stand-in for xdg-open that only notes its argument.
    const std::wstring script = Path(L"bin/xdg-open");
    platform::CreateFolders(Path(L"bin"));
    // The script exits 0 at once, so opening a report starts no real viewer during the test.
    platform::WriteFileAtomic(script, "#!/bin/sh\nexit 0\n");
    ::chmod(platform::WideToUtf8(script).c_str(), 0755);
  }
  // The prompt callback may capture a test's locals by reference, and table mode is global, so
  // neither may outlast the test.
  ~ReviewTest() override {
    client_.nextPromptTrans = nullptr;
    common::SetTableMode(false);
  }
  void CompleteLinks(doc::DocumentLinks& links) override {
    links.qc = &qc_;
    links.gridView = nullptr;
  }
  // The project path proj.vlp is what places the report at proj.qat. Messages from the setup are
  // cleared last, so tests can count their own from zero.
  void OpenBilingual(const std::wstring& text) {
    CreateEnglishKnowledgeBase();
    SetText(text);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(L"proj_Bil.rtf"), false);
    common::SetProjectInfoPath(Path(L"proj.vlp"));
    Select(0, 0);
    ui_.Clear();
  }
  // The expected file content: the bytes FF FE, then the text as UTF-16LE with its line breaks
  // left as plain \n.
  std::string Qat(const std::wstring& text) const {
    return "\xFF\xFE" + platform::WideToUtf16LE(text);
  }
  FlaggingQc qc_;
  // The test's bin folder comes first, so its xdg-open is found before an installed one.
  platform_test::ScopedEnv path_{"PATH", platform::WideToUtf8(Path(L"bin")) + ":/usr/bin:/bin"};
};

// Sentence 0 is a clean pair, sentence 1 is bare text without a pair, and sentence 2 is a pair
// whose target holds 错.
const std::wstring kThree = L"{0>One is fine.<}100{>一好。<0} Two is new. {0>Three is bad.<}85{>三错。<0}";

TEST_F(ReviewTest, FullTextReviewOfTheTextNumbersFromZeroAndWritesTheReport) {
  OpenBilingual(kThree);
  ui_.answers = {Answer::No};  // the untranslated sentence is not translated
  Doc().OnCommand(common::cmd::ID_QA_ALLSENTS);
  ASSERT_EQ(ui_.Texts().size(), 1u);
  EXPECT_EQ(ui_.Texts()[0], L"请先翻译，然后再做审校。\n\n现在就翻译吗？");
  const std::wstring report =
      L"总句子数：3\n其中未翻译句子数：1\n其中有问题句子数：1\n\n句1: 4个单元未翻译\n"
      L"句2: 术语不一致：\n错\n";
  EXPECT_EQ(Doc().Review().report, report);
  EXPECT_EQ(ReadBytes(L"proj.qat"), Qat(report));
  EXPECT_EQ(Doc().Text().Text(), kThree);  // review changes nothing in the text

  // An existing report answered No stays as it is.
  WriteBytes(L"proj.qat", "old");
  ui_.Clear();
  // Answers are used in order: the first declines the translate prompt for sentence 1, the second
  // declines replacing the report.
  ui_.answers = {Answer::No, Answer::No};
  Doc().OnCommand(common::cmd::ID_QA_ALLSENTS);
  EXPECT_EQ(ui_.LastText(), L"该项目质检报告文件(.qat)已经存在，是否替换？");
  EXPECT_EQ(ReadBytes(L"proj.qat"), "old");
}

TEST_F(ReviewTest, FullTextReviewOfTheTableNumbersByRowAndKeepsTheCurrentRow) {
  CreateEnglishKnowledgeBase();
  doc_test::RowGridView view;
  // Row 0 is empty and not counted, so the sentences sit in rows 1 to 3 and the findings are
  // listed as 2 and 3, where the text view gives 1 and 2. A target of one space still counts as
  // untranslated.
  view.grid.rows = {{}, {L"One is fine.", L"100", L"一好。"}, {L"Two is new.", L"00", L" "},
                    {L"Three is bad.", L"85", L"三错。"}};
  view.grid.current = 3;
  Doc().SetWorkViews(nullptr, &view);
  common::SetTableMode(true);
  common::SetProjectInfoPath(Path(L"proj.vlp"));
  ui_.answers = {Answer::No};
  Doc().OnCommand(common::cmd::ID_QA_ALLSENTS);
  EXPECT_EQ(ReadBytes(L"proj.qat"),
            Qat(L"总句子数：3\n其中未翻译句子数：1\n其中有问题句子数：1\n\n句2: 4个单元未翻译\n"
                L"句3: 术语不一致：\n错\n"));
  EXPECT_EQ(view.grid.current, 3);
  EXPECT_EQ(view.grid.rows[2].target, L" ");
}

TEST_F(ReviewTest, LengthLimitsAndTheCheckBoxThatTranslatesFromThenOn) {
  OpenBilingual(L"");
  struct Case { bool paragraphs; std::size_t length; bool passes; };
  // Both limits are inclusive: 2001 passes and 2002 fails for a sentence, 4801 and 4802 likewise
  // for a paragraph.
  for (const Case& c : {Case{false, 2001, true}, Case{false, 2002, false},
                        Case{true, 4801, true}, Case{true, 4802, false}}) {
    Doc().SetSwitch(&doc::DocSwitches::paragraphMode, c.paragraphs);
    // Only the source has the tested length. At 2001 letters the whole pair with markup and target
    // is longer, yet it passes.
    SetText(L"{0>" + std::wstring(c.length, L'a') + L"<}85{>好<0}");
    Select(0, 0);
    const doc::ReviewPick pick = Doc().ReviewCaretSentence(false);
    EXPECT_EQ(pick.result, c.passes ? doc::kReviewClean : doc::kReviewProblem) << c.length;
    if (!c.passes) EXPECT_EQ(pick.message, L"句子不能超过2001字符！ / 段落不能超过4801字符！");
  }
  Doc().SetSwitch(&doc::DocSwitches::paragraphMode, false);

  // Ticking the box and answering "否" still turns the prompt off for what follows.
  int asked = 0;
  client_.nextPromptTrans = [&](doc::DlgNextPromptTrans& prompt) {
    ++asked;
    EXPECT_FALSE(prompt.autoTranslate);
    prompt.ToggleAutoTranslate();
    return false;
  };
  // Two equal sentences: the first brings up the prompt, the second shows that the ticked box has
  // silenced it.
  SetText(L"Two is new. Two is new.");
  Select(0, 0);
  EXPECT_EQ(Doc().ReviewCaretSentence(false).result, doc::kReviewUntranslated);
  EXPECT_TRUE(Doc().Review().autoTranslate);
  // Moves the caret past the sentence just picked, so the next pick takes the second one.
  Doc().CollapseSelectionToEnd();
  curSent_.content = L"二是新的。";
  EXPECT_EQ(Doc().ReviewCaretSentence(false).result, doc::kReviewClean);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cloud_.translated.empty());  // a silent walk asks no engine
}

TEST_F(ReviewTest, ConfirmForcesQcOnOnlyOnItsOwnAndClearsTheFlags) {
  OpenBilingual(L"{0>One is fine.<}85{>一好。<0}");
  // With the setting off beforehand, a recorded true can only come from the confirm command
  // itself.
  common::TheSettings().qcOnConfirm.Set(false);
  Doc().OnCommand(common::cmd::ID_QA_ASENT);
  EXPECT_TRUE(Doc().Sentence().reviewFlagA);
  app::CommandState state;
  Doc().OnUpdateCommand(common::cmd::ID_QA_OK, state);
  EXPECT_TRUE(state.enabled);
  curSent_.content = L"一好。";
  Doc().OnCommand(common::cmd::ID_QA_OK);
  EXPECT_FALSE(Doc().Sentence().reviewFlagA);
  Select(0, 0);
  Doc().OnCommand(common::cmd::ID_QA_ASENT);
  curSent_.content = L"一好。";
  Doc().OnCommand(common::cmd::ID_QA_OKGONEXT);
  EXPECT_TRUE(ui_.Texts().empty());
  // ID_QA_OK ran with QC switched on, ID_QA_OKGONEXT with the user's own setting, which is off
  // again afterwards.
  EXPECT_EQ(qc_.confirmedWith, (std::vector<bool>{true, false}));
  EXPECT_FALSE(common::TheSettings().qcOnConfirm.On());
  EXPECT_TRUE(Doc().Review().confirmWithQc);
}

}  // namespace
