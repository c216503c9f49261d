#include <gtest/gtest.h>

#include <string>

#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace {

namespace keys = common::settings::keys;
using common::AppSettings;
using common::Switch;

// Each row starts from a program folder of its own, so a key's line is the only one of its name.
class AppSettingsTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(dir.Wide()); }
  void TearDown() override { common::SetProgramFolder(L""); }

  // The line of config.ini that starts with name and "=", without its line end; "" when none.
  static std::string LineOf(std::string_view name) {
    std::string bytes;
    if (!platform::ReadFileBytes(common::ConfigFilePath(), bytes)) return {};
    const std::string start = std::string(name) + "=";
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t end = bytes.find('\n', pos);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with(start)) return line;
      pos = end + 1;
    }
    return {};
  }

  // Makes folder the program folder, its config.ini holding the one line name=text, or none
  // when text is nullptr.
  static bool StartWithLine(const platform_test::ScratchFolder& folder, const wchar_t* section,
                            const wchar_t* name, const wchar_t* text) {
    common::SetProgramFolder(folder.Wide());
    return !text || platform::WriteProfileString(section, name, text, common::ConfigFilePath());
  }

  platform_test::ScratchFolder dir;
};

struct SwitchRow {
  const char* name;
  Switch& (*of)(AppSettings&);
  bool initial;  // the value before the key is read
  const char* onLine;
  const char* offLine;
};

// Every switch of the settings object with the exact lines it writes: the letter case of
// "YES"/"Yes" differs by key and the files keep it.
const SwitchRow kSwitches[] = {
    {"QC on confirm", [](AppSettings& s) -> Switch& { return s.qcOnConfirm; }, false, "QC=YES",
     "QC=NO"},
    {"line break ends a sentence", [](AppSettings& s) -> Switch& { return s.lineBreakDelimiter; },
     true, "SlashL=Yes", "SlashL=No"},
    {"tab ends a sentence", [](AppSettings& s) -> Switch& { return s.tabDelimiter; }, true,
     "SlashT=Yes", "SlashT=No"},
    {"local memory first", [](AppSettings& s) -> Switch& { return s.localTmFirst; }, false,
     "LOCALTM=1", "LOCALTM=0"},
    {"TM+", [](AppSettings& s) -> Switch& { return s.tmPlus; }, false, "TM+=1", "TM+=0"},
    {"VU++", [](AppSettings& s) -> Switch& { return s.tmPlusPlus; }, false, "VU++=1", "VU++=0"},
    {"proof mode", [](AppSettings& s) -> Switch& { return s.proofMark; }, false, "ProofMark=YES",
     "ProofMark=NO"},
    {"source hidden in Doc mode", [](AppSettings& s) -> Switch& { return s.hideSourceInWord; },
     false, "OriHide=YES", "OriHide=NO"},
    {"English prompt", [](AppSettings& s) -> Switch& { return s.englishPrompt; }, true,
     "PROMPT=1", "PROMPT=0"},
    {"a replaced row also written to the bilingual file",
     [](AppSettings& s) -> Switch& { return s.tableToBilFile; }, true, "TOBILFILE=1",
     "TOBILFILE=0"},
    {"the best match pops up", [](AppSettings& s) -> Switch& { return s.autoPopMatch; }, true,
     "AUTOPOPMATCH=1", "AUTOPOPMATCH=0"},
    {"input method", [](AppSettings& s) -> Switch& { return s.inputMethod.enabled; }, true,
     "ENABLE=Yes", "ENABLE=No"},
    {"full pinyin", [](AppSettings& s) -> Switch& { return s.inputMethod.fullPinyin; }, true,
     "QP=Yes", "QP=No"},
    {"abbreviated pinyin", [](AppSettings& s) -> Switch& { return s.inputMethod.abbreviatedPinyin; },
     true, "JP=Yes", "JP=No"},
    {"wubi", [](AppSettings& s) -> Switch& { return s.inputMethod.wubi; }, true, "WB=Yes",
     "WB=No"},
    {"digit keys", [](AppSettings& s) -> Switch& { return s.inputMethod.digitKeys; }, false,
     "DIGITS=Yes", "DIGITS=No"},
    {"Chinese punctuation", [](AppSettings& s) -> Switch& { return s.inputMethod.punctuation; },
     false, "SYMBOLDEFAULT=Yes", "SYMBOLDEFAULT=No"},
    {"single candidate", [](AppSettings& s) -> Switch& { return s.inputMethod.singleCandidate; },
     false, "SINGLEIN=Yes", "SINGLEIN=No"},
};

TEST_F(AppSettingsTest, EachSwitchWritesItsOwnLineAndReadsItBack) {
  for (const SwitchRow& row : kSwitches) {
    SCOPED_TRACE(row.name);
    platform_test::ScratchFolder folder;
    common::SetProgramFolder(folder.Wide());
    AppSettings settings;
    Switch& s = row.of(settings);
    EXPECT_EQ(s.On(), row.initial);
    ASSERT_TRUE(s.Put(true));
    EXPECT_EQ(LineOf(platform::WideToUtf8(s.Key().name)), row.onLine);
    ASSERT_TRUE(s.Toggle());
    EXPECT_FALSE(s.On());
    EXPECT_EQ(LineOf(platform::WideToUtf8(s.Key().name)), row.offLine);
    Switch again(s.Key(), true);
    again.Load();
    EXPECT_FALSE(again.On());
    EXPECT_TRUE(again.Understood());
  }
}

// A value the program does not write reads the way its form reads it, and goes back to the
// file as it stood while the value stays; changing the value writes the form's own text.
TEST_F(AppSettingsTest, AHandEditedValueIsKeptUntilTheSettingChanges) {
  struct Row {
    const char* name;
    const common::settings::Key& key;
    const wchar_t* handText;
    bool readsOn;
    const char* keptLine;
    const char* changedLine;
  };
  const Row rows[] = {
      {"lower-case yes is not YES", keys::Qc, L"yes", false, "QC=yes", "QC=YES"},
      {"upper-case YES is not Yes", keys::ImeDigits, L"YES", false, "DIGITS=YES", "DIGITS=Yes"},
      {"a word for Yes", keys::ImeEnable, L"Y", false, "ENABLE=Y", "ENABLE=Yes"},
      {"a number other than 1 is on", keys::LocalTm, L"2", true, "LOCALTM=2", "LOCALTM=0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(platform::WriteProfileString(row.key.section, row.key.name, row.handText,
                                             common::ConfigFilePath()));
    Switch s(row.key, !row.readsOn);
    s.Load();
    EXPECT_EQ(s.On(), row.readsOn);
    EXPECT_FALSE(s.Understood());
    const std::string name = platform::WideToUtf8(row.key.name);
    // Another key written beside it leaves its line alone.
    ASSERT_TRUE(common::settings::WriteSwitch(keys::TmPlus, true));
    EXPECT_EQ(LineOf(name), row.keptLine);
    // A dialog that confirms the value as shown writes it back as it stood.
    s.Set(row.readsOn);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(LineOf(name), row.keptLine);
    ASSERT_TRUE(s.Toggle());
    EXPECT_EQ(LineOf(name), row.changedLine);
    EXPECT_TRUE(s.Understood());
  }
}

// The scheme is the number of "Option1" to "Option6"; another text chooses none and stays in
// the file until a scheme is chosen.
TEST_F(AppSettingsTest, TheInputMethodSchemeIsItsOptionNumber) {
  const struct {
    const wchar_t* stored;
    int scheme;
  } cases[] = {{L"Option1", 1}, {L"Option6", 6}, {L"Option7", 0}, {L"option2", 0},
               {L"Option22", 0}, {L"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.stored));
    ASSERT_TRUE(platform::WriteProfileString(L"CHINESEINPUT", L"OPTION", c.stored,
                                             common::ConfigFilePath()));
    common::InputMethodSettings ime;
    ime.Load();
    EXPECT_EQ(ime.scheme, c.scheme);
    EXPECT_EQ(ime.SaveScheme(), c.scheme != 0);
    EXPECT_EQ(LineOf("OPTION"), "OPTION=" + platform::WideToUtf8(c.stored));
    ime.scheme = 3;
    ASSERT_TRUE(ime.SaveScheme());
    EXPECT_EQ(LineOf("OPTION"), "OPTION=Option3");
  }
}

// Mode is taken in its own letter case only; a text the program does not write leaves the
// program in neither mode and stays in the file until a mode is chosen.
TEST_F(AppSettingsTest, TheWorkModeIsReadInItsOwnLetterCase) {
  const struct {
    const char* name;
    const wchar_t* stored;  // nullptr: no line
    common::WorkMode mode;
  } cases[] = {
      {"no line is Rtf", nullptr, common::WorkMode::Rtf},
      {"Rtf", L"Rtf", common::WorkMode::Rtf},
      {"Doc", L"Doc", common::WorkMode::Doc},
      {"lower-case doc", L"doc", common::WorkMode::Other},
      {"upper-case RTF", L"RTF", common::WorkMode::Other},
      {"empty", L"", common::WorkMode::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::ScratchFolder folder;
    ASSERT_TRUE(StartWithLine(folder, L"WORDMODE", L"Mode", c.stored));
    AppSettings settings;
    settings.workMode = common::WorkMode::Doc;
    settings.LoadWorkMode();
    EXPECT_EQ(settings.workMode, c.mode);
    EXPECT_EQ(settings.InDocMode(), c.mode == common::WorkMode::Doc);
    EXPECT_EQ(settings.InRtfMode(), c.mode == common::WorkMode::Rtf);
    const std::string before = LineOf("Mode");
    EXPECT_EQ(settings.SaveWorkMode(), c.mode != common::WorkMode::Other);
    if (c.mode == common::WorkMode::Other) {
      EXPECT_EQ(LineOf("Mode"), before);
    }
  }
}

TEST_F(AppSettingsTest, EachWorkModeWritesItsOwnLine) {
  const struct {
    common::WorkMode mode;
    const char* line;
  } cases[] = {{common::WorkMode::Rtf, "Mode=Rtf"}, {common::WorkMode::Doc, "Mode=Doc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AppSettings settings;
    settings.workMode = c.mode;
    ASSERT_TRUE(settings.SaveWorkMode());
    EXPECT_EQ(LineOf("Mode"), c.line);
    AppSettings again;
    again.LoadWorkMode();
    EXPECT_EQ(again.workMode, c.mode);
  }
}

// The rate keeps its text as read or typed; the threshold is its whole number over 100, and the
// text the cleared result panes show is the threshold's per cent again.
TEST_F(AppSettingsTest, TheMatchRateKeepsItsTextAndGivesItsThreshold) {
  const struct {
    const char* name;
    const wchar_t* stored;  // nullptr: no line
    const wchar_t* text;
    float threshold;
    const wchar_t* shown;  // after TextFromThreshold
  } cases[] = {
      {"no line is 80", nullptr, L"80", 0.8f, L"80"},
      {"a rate", L"75", L"75", 0.75f, L"75"},
      {"a rate whose float is below it", L"57", L"57", 0.57f, L"57"},
      {"a full rate", L"100", L"100", 1.0f, L"100"},
      {"leading digits", L"85abc", L"85abc", 0.85f, L"85"},
      {"no number", L"about eighty", L"about eighty", 0.0f, L"0"},
      {"empty", L"", L"", 0.0f, L"0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::ScratchFolder folder;
    ASSERT_TRUE(StartWithLine(folder, L"RQX60", L"MatchRate", c.stored));
    const std::string before = LineOf("MatchRate");
    common::MatchRate rate;
    rate.Load();
    EXPECT_EQ(rate.Text(), c.text);
    EXPECT_FLOAT_EQ(rate.Threshold(), c.threshold);
    rate.TextFromThreshold();
    EXPECT_EQ(rate.Text(), c.shown);
    EXPECT_FLOAT_EQ(rate.Threshold(), c.threshold);
    EXPECT_EQ(LineOf("MatchRate"), before);  // the panes never write the key
  }
}

TEST_F(AppSettingsTest, AMatchRateTypedIsWrittenAsTyped) {
  const struct {
    const wchar_t* typed;
    const char* line;
    float threshold;
  } cases[] = {{L"85", "MatchRate=85", 0.85f}, {L"abc", "MatchRate=abc", 0.0f},
               {L"060", "MatchRate=060", 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.typed));
    common::MatchRate rate;
    ASSERT_TRUE(rate.Put(c.typed));
    EXPECT_EQ(LineOf("MatchRate"), c.line);
    EXPECT_EQ(rate.Text(), c.typed);
    EXPECT_FLOAT_EQ(rate.Threshold(), c.threshold);
    common::MatchRate again;
    again.Load();
    EXPECT_EQ(again.Text(), c.typed);
  }
}

// The type of new projects is Word's only for "doc" itself; a text read goes back as it stood,
// a choice writes the program's own text.
TEST_F(AppSettingsTest, TheTypeOfNewProjectsKeepsItsTextUntilChosen) {
  const struct {
    const char* name;
    const wchar_t* stored;  // nullptr: no line
    bool word;
    const char* keptLine;
  } cases[] = {
      {"no line is rtf", nullptr, false, "ProjectType=rtf"},
      {"doc", L"doc", true, "ProjectType=doc"},
      {"rtf", L"rtf", false, "ProjectType=rtf"},
      {"upper-case DOC is not doc", L"DOC", false, "ProjectType=DOC"},
      {"docx is not doc", L"docx", false, "ProjectType=docx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::ScratchFolder folder;
    ASSERT_TRUE(StartWithLine(folder, L"PROJECT", L"ProjectType", c.stored));
    common::ProjectType type;
    type.Choose(!c.word);
    type.Load();
    EXPECT_EQ(type.Word(), c.word);
    ASSERT_TRUE(type.Save());
    EXPECT_EQ(LineOf("ProjectType"), c.keptLine);
    for (const bool word : {true, false}) {
      type.Choose(word);
      ASSERT_TRUE(type.Save());
      EXPECT_EQ(LineOf("ProjectType"), word ? "ProjectType=doc" : "ProjectType=rtf");
      common::ProjectType again;
      again.Load();
      EXPECT_EQ(again.Word(), word);
    }
  }
}

}  // namespace
