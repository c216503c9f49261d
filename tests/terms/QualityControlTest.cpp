// The QC services of the document: the switches of config.ini, the options command, QC on
// confirm with its prompt and remembered choice, the check of the current sentence in the QA
// pane and the whole-file report command.
#include <optional>

#include "TermsTestSupport.h"
#include "fakes/ScriptedClients.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "memory/TransLocal.h"

namespace {

using terms::QcSwitch;
using terms_test::Unit;

// Each test works through the dialog hook set here: the fixture answers the QC prompt from save_
// and tick_, and counts the prompts in asked_, so a test can tell a remembered choice from a new
// question. The document is made by the first QcDoc() call, so config values that it should read
// at the start must be set before that call.
class QualityControlTest : public terms_test::TermsDocTest {
 protected:
  QualityControlTest() {
    // Held in an optional so that a test can drop the scripted dialogs halfway and see what
    // happens without them.
    qcDialogs_.emplace();
    qcDialogs_->askSave = [this] {
      ++asked_;
      // The tick flips the stored flag, as a check box would, so ticking while a choice is already
      // remembered would clear it. It is set before the answer is returned, because the caller
      // decides what to remember once the prompt has closed.
      if (tick_) terms::SetQcRememberChoice(!terms::QcPrompt().rememberChoice);
      return save_;
    };
  }
  // A dictionary term whose second alternative stands in the target gives a finding.
  bool Confirm(const std::wstring& target = L"设备。") {
    // The default target uses 设备, the second alternative of 装置|设备, so it gives a finding once
    // TermMissing is on. L"装置。" uses the first alternative and passes.
    return quality_.ConfirmWithQc(units_, target);
  }
  // Gives an empty string when nothing was shown, since back() on an empty vector is undefined.
  std::wstring LastShown() const { return targets_.shown.empty() ? L"" : targets_.shown.back(); }

  std::vector<common::CDictEntry> units_ = {Unit(L"device", L"装置|设备", L"S")};
  int asked_ = 0;
  bool save_ = true;
  bool tick_ = false;
  std::optional<fakes::ScriptedTermsClient> qcDialogs_;
};

// SmallBig holds a number and not YES or NO: 2 switches it on here and 0 switches it off below.
// For the other keys a different case (yes, Yes) or a longer word (YESS) counts as off.
TEST_F(QualityControlTest, SwitchesComeFromConfigAndOnlyExactYesIsOn) {
  const struct {
    std::wstring_view key, value;
    QcSwitch which;
    bool on;
  } cases[] = {{L"DigitalCheck", L"YES", QcSwitch::DigitalCheck, true},
               {L"NoTargetUnit", L"yes", QcSwitch::NoTargetUnit, false},
               {L"SpaceAuto", L"Yes", QcSwitch::SpaceAuto, false},
               {L"SmallBig", L"2", QcSwitch::SmallBig, true},
               {L"TargetUnits", L"YES", QcSwitch::TargetUnits, true},
               {L"TermConsistancy", L"NO", QcSwitch::TermConsistancy, false},
               {L"TermMissing", L"YESS", QcSwitch::TermMissing, false},
               {L"ClickPrompt", L"YES", QcSwitch::ClickPrompt, true}};
  // Written before the first QcDoc() call, because the document takes the values over when it is
  // made.
  for (const auto& c : cases) SetConfig(L"QC", c.key, c.value);
  SetConfig(L"RQX60", L"QC", L"YES");
  // The document reads QC on confirm and then the switches when it is made.
  QcDoc();
  EXPECT_TRUE(common::TheSettings().qcOnConfirm.On());
  for (const auto& c : cases) EXPECT_EQ(terms::QcSettings()[c.which], c.on) << std::wstring(c.key);
  EXPECT_FALSE(terms::QcSettings()[QcSwitch::TemplateMissing]);  // missing key
  SetConfig(L"QC", L"SmallBig", L"0");
  // The document already exists, so the changed value reaches the switches through an explicit
  // reload.
  terms::LoadQcSettings();
  EXPECT_FALSE(terms::QcSettings()[QcSwitch::SmallBig]);
}

TEST_F(QualityControlTest, OptionsShowTheFileEvenWhenCancelledAndOkWritesEveryKeyInOrder) {
  // Made before the edit below, so the switches in memory are older than the file and the dialog
  // can show YES only if the command reads the file again.
  QcDoc();
  SetConfig(L"QC", L"DigitalCheck", L"YES");  // edited by hand after the start
  terms::QcSwitches shown;
  // Returning false stands for Cancel. The copy in shown keeps what the dialog was given, and the
  // reloaded DigitalCheck stays in force although nothing was accepted.
  qcDialogs_->editOptions = [&](terms::QcSwitches& switches) {
    shown = switches;
    return false;
  };
  EXPECT_TRUE(QcDoc().OnCommand(common::cmd::ID_QC_OPTIONS));
  EXPECT_TRUE(shown[QcSwitch::DigitalCheck]);
  EXPECT_TRUE(terms::QcSettings()[QcSwitch::DigitalCheck]);
  EXPECT_EQ(Config(L"QC", L"SpaceAuto"), L"<missing>");  // Cancel writes nothing

  // Four switches are changed and the rest left as they came, yet OK must write all nine keys.
  // DigitalCheck goes from YES to NO, and SmallBig is stored as 1 instead of YES.
  qcDialogs_->editOptions = [](terms::QcSwitches& switches) {
    switches[QcSwitch::DigitalCheck] = false;
    switches[QcSwitch::SpaceAuto] = true;
    switches[QcSwitch::SmallBig] = true;
    switches[QcSwitch::TemplateMissing] = true;
    return true;
  };
  QcDoc().OnCommand(common::cmd::ID_QC_OPTIONS);
  const std::pair<std::wstring_view, std::wstring_view> written[] = {
      {L"DigitalCheck", L"NO"},     {L"NoTargetUnit", L"NO"},   {L"SpaceAuto", L"YES"},
      {L"SmallBig", L"1"},          {L"TargetUnits", L"NO"},    {L"TermConsistancy", L"NO"},
      {L"TermMissing", L"NO"},      {L"TemplateMissing", L"YES"}, {L"ClickPrompt", L"NO"}};
  const std::string file = ReadBytes(L"config.ini");
  std::size_t previous = 0;
  for (const auto& [key, value] : written) {
    EXPECT_EQ(Config(L"QC", key), value) << std::wstring(key);
    const std::size_t at = file.find(platform::WideToUtf8(key) + "=");
    // Must end the test: npos is the largest size_t, so it would pass the order check below and
    // then make every later key fail it.
    ASSERT_NE(at, std::string::npos) << std::wstring(key);
    EXPECT_GE(at, previous) << std::wstring(key);  // written in the dialog's order
    previous = at;
  }
  EXPECT_TRUE(terms::QcSettings()[QcSwitch::SmallBig]);
  EXPECT_FALSE(terms::QcSettings()[QcSwitch::DigitalCheck]);
}

// The command handles three things in one step: the setting in memory, its key in config.ini and a
// layout reset of the area, counted by layoutResets.
TEST_F(QualityControlTest, ToggleWritesTheKeyForgetsTheChoiceAndRedrawsTheArea) {
  QcDoc();
  app::CommandState state;
  ASSERT_TRUE(QcDoc().OnUpdateCommand(common::cmd::ID_TRANS_BUTTON_21, state));
  EXPECT_FALSE(state.checked);
  QcDoc().OnCommand(common::cmd::ID_TRANS_BUTTON_21);
  EXPECT_TRUE(common::TheSettings().qcOnConfirm.On());
  EXPECT_EQ(Config(L"RQX60", L"QC"), L"YES");
  QcDoc().OnUpdateCommand(common::cmd::ID_TRANS_BUTTON_21, state);
  EXPECT_TRUE(state.checked);
  EXPECT_EQ(interPart_.layoutResets, 1);

  // A remembered choice is planted before switching off, so that the flag found false below proves
  // that the toggle cleared it.
  terms::SetQcPrompt({true, true});
  QcDoc().OnCommand(common::cmd::ID_TRANS_BUTTON_21);
  EXPECT_FALSE(common::TheSettings().qcOnConfirm.On());
  EXPECT_EQ(Config(L"RQX60", L"QC"), L"NO");
  EXPECT_FALSE(terms::QcPrompt().rememberChoice);
  EXPECT_EQ(interPart_.layoutResets, 2);
}

// TermMissing alone is not enough: with QC on confirm off, even a target with a finding is
// confirmed with nothing shown and no question.
TEST_F(QualityControlTest, ConfirmRunsThePairCheckOnlyWithQcOnConfirm) {
  QcDoc();
  terms::SetQcSwitch(QcSwitch::TermMissing, true);
  EXPECT_TRUE(Confirm());
  EXPECT_TRUE(targets_.shown.empty());
  EXPECT_EQ(asked_, 0);

  common::TheSettings().qcOnConfirm.Set(true);
  // A clean pair still reports its result, with the prefix QA+, but raises no prompt.
  EXPECT_TRUE(Confirm(L"装置。"));
  EXPECT_EQ(LastShown(), L"QA+:未发现质量问题");
  EXPECT_EQ(targets_.qa, L"未发现质量问题");
  EXPECT_EQ(asked_, 0);

  const std::wstring finding = L"第1单元的（由词库定义的）术语 \"device\" 的译文不是首选词\n\n";
  EXPECT_TRUE(Confirm());
  // The message carries the prefix QA- before the finding, while the QA pane gets the finding
  // without it.
  EXPECT_EQ(LastShown(), L"QA-:" + finding);
  EXPECT_EQ(targets_.qa, finding);
  save_ = false;
  EXPECT_FALSE(Confirm());
  // One prompt for each of the two confirms with a finding; the clean one and the one with QC off
  // added none.
  EXPECT_EQ(asked_, 2);
}

TEST_F(QualityControlTest, RememberedChoiceHoldsAcrossConfirmsUntilQcIsToggled) {
  QcDoc();
  terms::SetQcSwitch(QcSwitch::TermMissing, true);
  common::TheSettings().qcOnConfirm.Set(true);
  // Ticked, then "不保存": every later confirm with findings stops without asking.
  tick_ = true;
  save_ = false;
  EXPECT_FALSE(Confirm());
  // From here the scripted answer would be to save. The confirms below still return false and
  // asked_ stays 1, so the remembered refusal decides and not the prompt.
  tick_ = false;
  save_ = true;
  EXPECT_FALSE(Confirm());
  EXPECT_FALSE(Confirm());
  EXPECT_TRUE(Confirm(L"装置。"));  // a clean pair goes on
  EXPECT_EQ(asked_, 1);
  // Off and on again: the prompt comes back.
  QcDoc().OnCommand(common::cmd::ID_TRANS_BUTTON_21);
  QcDoc().OnCommand(common::cmd::ID_TRANS_BUTTON_21);
  // This prompt is answered without the tick, so its choice is not kept and the next confirm asks
  // again, which brings asked_ to 3.
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(asked_, 2);
  // Ticked, then "保存": later confirms go on without asking.
  tick_ = true;
  EXPECT_TRUE(Confirm());
  tick_ = false;
  save_ = false;
  EXPECT_TRUE(Confirm());
  EXPECT_EQ(asked_, 3);
}

TEST_F(QualityControlTest, WithoutThePromptDialogAMessageBoxAsks) {
  QcDoc();
  // With the scripted client gone, the question falls back to a message box, whose Cancel refuses
  // the confirm and whose Ok lets it go on.
  qcDialogs_.reset();
  terms::SetQcSwitch(QcSwitch::TermMissing, true);
  common::TheSettings().qcOnConfirm.Set(true);
  ui_.answers = {platform::Answer::Cancel, platform::Answer::Ok};
  EXPECT_FALSE(Confirm());
  EXPECT_TRUE(Confirm());
  ASSERT_EQ(ui_.shown.size(), 2u);
  EXPECT_EQ(ui_.shown[0].text, terms::kQcPromptQuestion);
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::OkCancel);
}

// Takes the check through the document's own confirm, where a refusal must leave the text
// untouched and an acceptance writes the bilingual pair into it.
TEST_F(QualityControlTest, DocumentConfirmStopsOnDoNotSaveAndWritesOnSave) {
  SetText(L"The device. Next one.");
  QcDoc().SetWorkViews(nullptr, nullptr);
  QcDoc().SetPathName(Path(L"doc_Bil.rtf"), false);
  Select(0, 0);
  terms::SetQcSwitch(QcSwitch::TermMissing, true);
  common::TheSettings().qcOnConfirm.Set(true);
  QcDoc().OnTranslateCurrentSentence();
  ASSERT_EQ(QcDoc().Sentence().curSource, L"The device.");
  // Two units are set so that the finding has to name unit 2: the number in the message is the
  // place of the term among the units, counted from 1.
  QcDoc().Knowledge().Entries = {Unit(L"The", L"该"), Unit(L"device", L"装置|设备", L"S")};
  curSent_.content = L"该设备。";
  save_ = false;
  EXPECT_FALSE(QcDoc().OnConfirmSentence());
  EXPECT_EQ(QcDoc().Text().Text(), L"The device. Next one.");
  EXPECT_EQ(LastShown(), L"QA-:第2单元的（由词库定义的）术语 \"device\" 的译文不是首选词\n\n");
  save_ = true;
  EXPECT_TRUE(QcDoc().OnConfirmSentence());
  // The confirmed pair is written over the source with the mark 00K between the two halves, and
  // the second sentence is not part of it.
  EXPECT_NE(QcDoc().Text().Text().find(L"{0>The device.<}00K{>该设备。<0}"), std::wstring::npos)
      << QcDoc().Text().Text();
  EXPECT_EQ(asked_, 2);
}

TEST_F(QualityControlTest, SentenceQcFillsAnEmptyTargetFromThePairAndKeepsTheFindings) {
  QcDoc();
  terms::SetQcSwitch(QcSwitch::TermMissing, true);
  QcDoc().Knowledge().Entries = units_;
  // The masked target is empty, so the check has to take it from this pair: the text between {>
  // and <0}.
  QcDoc().Sentence().curPair = L"{0>The device.<}00{>该设备。<0}";
  QcDoc().Sentence().curTargetMasked.clear();
  targets_.qa = L"old";
  quality_.ShowSentenceQc();
  EXPECT_EQ(QcDoc().Sentence().curTargetMasked, L"该设备。");
  const std::wstring finding = L"第1单元的（由词库定义的）术语 \"device\" 的译文（设备）不是首选词（装置）";
  EXPECT_EQ(LastShown(), L"QA-:" + finding + L"\n\n");
  EXPECT_EQ(targets_.qa, finding + L"\n\n");
  // The text kept for the sentence ends with one line break, where the shown message and the pane
  // have two.
  EXPECT_EQ(QcDoc().SentenceQaText(), finding + L"\n");

  // Table mode checks the plain target and keeps no findings.
  common::SetTableMode(true);
  // The masked target still holds the old text with 设备, so the clean result after the change to 装置
  // below shows that curTarget is what table mode checks.
  QcDoc().Sentence().curTarget = L"该设备";
  quality_.ShowSentenceQc();
  EXPECT_EQ(LastShown(), L"QA-:" + finding + L"\n\n");
  EXPECT_EQ(QcDoc().SentenceQaText(), L"");
  QcDoc().Sentence().curTarget = L"该装置";
  quality_.ShowSentenceQc();
  EXPECT_EQ(LastShown(), L"QA+:未发现质量问题");

  // Broken markup is no target.
  common::SetTableMode(false);
  QcDoc().Sentence().curTargetMasked.clear();
  // The pair breaks off after <}00, with no {> part, so there is nothing to fill the masked target
  // from and it stays empty.
  QcDoc().Sentence().curPair = L"{0>The device.<}00";
  quality_.ShowSentenceQc();
  EXPECT_EQ(QcDoc().Sentence().curTargetMasked, L"");
}

TEST_F(QualityControlTest, ReportCommandOpensTheProjectsQatFile) {
  QcDoc();
  std::vector<std::wstring> opened;
  qcDialogs_->openFile = [&](const std::wstring& path) { opened.push_back(path); };
  const std::wstring missing(terms::kQaReportMissing);
  QcDoc().OnCommand(common::cmd::ID_QA_ALLSENTS_REPORT);  // no project
  EXPECT_EQ(ui_.LastText(), missing);
  // The report's path follows from the project file: report.vlp gives report.qat in the same
  // folder. The file does not exist yet, so the same message appears as without a project.
  common::SetProjectInfoPath(Path(L"report.vlp"));
  ui_.Clear();
  QcDoc().OnCommand(common::cmd::ID_QA_ALLSENTS_REPORT);  // no report yet
  EXPECT_EQ(ui_.LastText(), missing);
  WriteBytes(L"report.qat", "QA");
  ui_.Clear();
  QcDoc().OnCommand(common::cmd::ID_QA_ALLSENTS_REPORT);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(opened, std::vector<std::wstring>{Path(L"report.qat")});
  // Only the extension is replaced, and only a ".vlp" one.
  EXPECT_EQ(terms::QaReportPath(L"/a.vlp/p/x.VLP"), L"/a.vlp/p/x.qat");
  EXPECT_EQ(terms::QaReportPath(L"/a.vlp/p/x.ini"), L"");
}

}  // namespace
