// The sentence editor as the started program hands it to the translator: the size stored in
// [CURSNET] FontSize and the face of the target language, so that what is typed there, and the
// target a confirm writes from it, carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "common/CommandId.h"
#include "app/ui/MainFrame.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "editor/InPlaceRichEdit.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "services/editor/ICurSent.h"
#include "support/ProgramDocument.h"

namespace {

struct Case {
  const char* name;
  const wchar_t* direction;  // [RQX60] S2T
  const wchar_t* fontSize;   // [CURSNET] FontSize
  int twips;
  const wchar_t* face;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SentenceEditorStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(SentenceEditorStartTest, TypedTargetTakesTheStoredSizeAndTheTargetLanguagesFace) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const Case& c = GetParam();
  app_test::StartedProgram program;
  const std::wstring config = platform::Utf8ToWide((program.Home() / "config.ini").string());
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", config));
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"S2T", c.direction, config));
  ASSERT_TRUE(platform::WriteProfileString(L"CURSNET", L"FontSize", c.fontSize, config));
  ASSERT_TRUE(program.Start());
  program.Settle();

  editor::ICurSent* curSent = test_support::ProgramDocument()->Links().curSent;
  ASSERT_NE(curSent, nullptr);
  EXPECT_EQ(curSent->FontSize() * 20, c.twips);
  auto* target = dynamic_cast<editor::CInPlaceRichEdit*>(curSent->TargetEditor());
  ASSERT_NE(target, nullptr);
  rt::COleRichEditCtrl& ed = target->Editor();
  ASSERT_TRUE(ed.ReplaceSel(L"pump 2.5 mm", true, rt::Origin::User));
  const rt::CharFormat typed = ed.Doc().FormatAt(0);
  EXPECT_EQ(typed.height, c.twips);
  EXPECT_EQ(typed.face, c.face);

  // The target's RTF, as a confirm takes it, read back.
  std::wstring rtf;
  curSent->GetTranslation(rtf, true);
  rt::COleRichEditCtrl written;
  written.SetRtf(rtf);
  ASSERT_GT(written.TextLength(), 0) << rtf;
  EXPECT_EQ(written.Doc().FormatAt(0).height, c.twips) << rtf;
  EXPECT_EQ(written.Doc().FormatAt(0).face, c.face) << rtf;
}

// The road a translator takes: Ctrl+J on a claim, then words clicked in from the interactive area.
TEST(SentenceEditorRoadTest, WordsClickedInAfterCtrlJTakeTheStoredSize) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  app_test::StartedProgram program;
  const std::wstring config = platform::Utf8ToWide((program.Home() / "config.ini").string());
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", config));
  ASSERT_TRUE(platform::WriteProfileString(L"CURSNET", L"FontSize", L"14", config));
  ASSERT_TRUE(app_test::StartOverBuiltKnowledgeBase(program));
  auto* frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  ASSERT_NE(frame, nullptr);
  platform::ScopedRecordingUi ui;
  const auto path = program.Home() / "claim.rtf";
  std::ofstream(path, std::ios::binary)
      << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
         "1. A pump (10) arranged in a housing.\\par}";
  ui.files.push_back(platform::Utf8ToWide(path.string()));
  ASSERT_TRUE(frame->ExecuteCommand(common::cmd::ID_FILE_OPEN));
  program.Settle();
  doc::CVelumirDoc& doc = *test_support::ProgramDocument();
  doc.Text().SetSel(0, 0);
  ASSERT_TRUE(frame->ExecuteCommand(32792));
  program.Settle();
  ASSERT_FALSE(doc.Sentence().curSource.empty());
  // As a click on a word's meaning in the interactive area puts it in.
  editor::ICurSent* curSent = doc.Links().curSent;
  const std::vector<common::CDictEntry>& entries = doc.Knowledge().Entries;
  std::vector<std::wstring> meanings;
  for (const wchar_t* word : {L"pump", L"housing"}) {
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const common::CDictEntry& e) { return e.unit == word; });
    ASSERT_NE(at, entries.end()) << platform::WideToUtf8(word);
    const std::wstring meaning = at->translations.substr(0, at->translations.find(L'|'));
    ASSERT_FALSE(meaning.empty());
    const auto index = static_cast<std::size_t>(at - entries.begin());
    curSent->InsertMeaning(static_cast<int>(index), memory::SentenceUnitList().at(index), meaning,
                           at->partOfSpeech);
    meanings.push_back(meaning);
  }

  std::wstring rtf;
  curSent->GetTranslation(rtf, true);
  rt::COleRichEditCtrl written;
  written.SetRtf(rtf);
  const std::wstring text = written.Text();
  for (const std::wstring& meaning : meanings) {
    const std::size_t at = text.find(meaning);
    ASSERT_NE(at, std::wstring::npos) << rtf;
    for (std::size_t p = at; p < at + meaning.size(); ++p)
      EXPECT_EQ(written.Doc().FormatAt(static_cast<rt::Pos>(p)).height, 280) << p << " " << rtf;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SentenceEditorStartTest,
    ::testing::Values(Case{"EnglishTarget", L"21", L"14", 280, L"TIMES NEW ROMAN"},
                      Case{"ChineseTarget", L"12", L"16", 320, L"宋体"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
