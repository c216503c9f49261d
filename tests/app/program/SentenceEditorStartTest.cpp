// The sentence editor as the started program hands it to the translator: the size stored in
// [CURSNET] FontSize and the face of the open knowledge base's target language, so that what is
// typed there, what Ctrl+J puts in, and the target a confirm writes from it, carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "StartedProgram.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "app/ui/MainFrame.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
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

// The index file of one of the build's knowledge bases, copied into the program folder.
std::wstring KnowledgeBaseIndex(const std::filesystem::path& home, const std::string& name) {
  return platform::Utf8ToWide((home / "KnowledgeLibs" / name / (name + ".idx")).string());
}

// Both of the build's knowledge bases and their base lists, into the program folder.
bool CopyBothKnowledgeBases(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  if (!app_test::CopyBuiltKnowledgeBase(home)) return false;
  const fs::path chinese = fs::path("KnowledgeLibs") / "中英专利智能知识库";
  fs::copy(app_test::BuiltProgramFolder() / chinese, home / chinese, fs::copy_options::recursive);
  return true;
}

class SentenceEditorStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(SentenceEditorStartTest, TypedTargetTakesTheStoredSizeAndTheTargetLanguagesFace) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const Case& c = GetParam();
  app_test::StartedProgram program;
  const std::wstring config = platform::Utf8ToWide((program.Home() / "config.ini").string());
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", config));
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"S2T", c.direction, config));
  ASSERT_TRUE(platform::WriteProfileString(L"CURSNET", L"FontSize", c.fontSize, config));
  // The stored direction's own knowledge base is there, so that the start keeps the direction.
  ASSERT_TRUE(CopyBothKnowledgeBases(program.Home()));
  ASSERT_TRUE(platform::WriteProfileString(
      L"RQX60", L"Lib",
      KnowledgeBaseIndex(program.Home(), c.direction == std::wstring_view(L"21") ? "中英专利智能知识库"
                                                                                 : "英中专利智能知识库"),
      config));
  ASSERT_TRUE(program.Start());
  program.Settle();
  ASSERT_EQ(common::TheDirection().Code(), c.direction);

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

// The knowledge base of the stored direction, or one of the other direction opened at the start
// (the built-in English-Chinese one, when the last one used is gone) or chosen later: the
// memory's text Ctrl+J puts into the editor, what the translator types after it, and the target
// the confirm writes have the face of the open base's target language, at the stored size.
struct OtherBaseCase {
  const char* name;
  const wchar_t* storedDirection;  // [RQX60] S2T
  std::string lastBase;            // [RQX60] Lib: a base of the program folder, or one not there
  const wchar_t* chosenDirection;  // the direction of the base chosen after the start, or null
  std::string chosenBase;
  const wchar_t* direction;        // the program's after all that
  const char* claimRtf;
  std::wstring claim, memoryTarget, typed;
  const wchar_t* face;
};

void PrintTo(const OtherBaseCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kEnglishClaim =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
    "1. A pump (10) arranged in a housing.\\par}";
constexpr const char* kChineseClaim =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs24 "
    "1.\\'d2\\'bb\\'d6\\'d6\\'b1\\'c3(10)\\'a3\\'ac\\'c9\\'e8\\'d6\\'c3\\'d4\\'da\\'bf\\'c7\\'cc\\'e5"
    "\\'d6\\'d0\\'a1\\'a3\\par}";

class OtherKnowledgeBaseTest : public ::testing::TestWithParam<OtherBaseCase> {};

TEST_P(OtherKnowledgeBaseTest, CtrlJAndTypingTakeTheOpenBasesTargetFace) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const OtherBaseCase& c = GetParam();
  app_test::StartedProgram program;
  const std::wstring config = platform::Utf8ToWide((program.Home() / "config.ini").string());
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", config));
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"S2T", c.storedDirection, config));
  ASSERT_TRUE(platform::WriteProfileString(L"CURSNET", L"FontSize", L"14", config));
  ASSERT_TRUE(CopyBothKnowledgeBases(program.Home()));
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"Lib",
                                           KnowledgeBaseIndex(program.Home(), c.lastBase), config));
  ASSERT_TRUE(program.Start());
  program.Settle();
  doc::CVelumirDoc& doc = *test_support::ProgramDocument();
  if (c.chosenDirection) {
    ASSERT_EQ(common::TheDirection().Code(), c.storedDirection);
    ASSERT_TRUE(doc.OpenKnowledgeBaseFile(common::Direction::FromCode(c.chosenDirection),
                                          KnowledgeBaseIndex(program.Home(), c.chosenBase)));
    program.Settle();
  }
  ASSERT_EQ(common::TheDirection().Code(), c.direction);
  auto* frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  ASSERT_NE(frame, nullptr);
  platform::ScopedRecordingUi ui;
  ASSERT_NE(doc.Knowledge().Library, nullptr);
  ASSERT_TRUE(doc.Knowledge().Library->AddImportedPair(c.claim, c.memoryTarget));
  if (!common::TheSettings().localTmFirst.On()) frame->ExecuteCommand(33103);
  ASSERT_TRUE(common::TheSettings().localTmFirst.On());

  const auto path = program.Home() / "claim.rtf";
  std::ofstream(path, std::ios::binary) << c.claimRtf;
  ui.files.push_back(platform::Utf8ToWide(path.string()));
  ASSERT_TRUE(frame->ExecuteCommand(common::cmd::ID_FILE_OPEN));
  program.Settle();
  doc.Text().SetSel(0, 0);
  ASSERT_TRUE(frame->ExecuteCommand(common::cmd::ID_TRANS_ASENT));
  program.Settle();
  editor::ICurSent* curSent = doc.Links().curSent;
  ASSERT_NE(curSent, nullptr);
  auto* target = dynamic_cast<editor::CInPlaceRichEdit*>(curSent->TargetEditor());
  ASSERT_NE(target, nullptr);
  rt::COleRichEditCtrl& ed = target->Editor();
  const std::wstring put = ed.Text();
  ASSERT_NE(put.find(L"(10)"), std::wstring::npos) << "the memory's target: " << platform::WideToUtf8(put);
  for (rt::Pos p = 0; p < ed.TextLength(); ++p) {
    EXPECT_EQ(ed.Doc().FormatAt(p).face, c.face) << "the memory's text at " << p;
    EXPECT_EQ(ed.Doc().FormatAt(p).height, 280) << "the memory's text at " << p;
  }
  // The translator types after it, and again into the emptied editor.
  ed.SetSel(-1, -1);
  ASSERT_TRUE(ed.TypeText(c.typed));
  EXPECT_EQ(ed.Doc().FormatAt(ed.TextLength() - 1).face, c.face);
  ed.SelectAll();
  ASSERT_TRUE(ed.DeleteBackward());
  ASSERT_TRUE(ed.TypeText(c.typed));
  for (rt::Pos p = 0; p < ed.TextLength(); ++p) {
    EXPECT_EQ(ed.Doc().FormatAt(p).face, c.face) << "typed at " << p;
    EXPECT_EQ(ed.Doc().FormatAt(p).height, 280) << "typed at " << p;
  }

  // The confirmed pair in the text: its target in that face.
  ASSERT_TRUE(frame->ExecuteCommand(common::cmd::ID_TRANS_OK));
  program.Settle();
  const std::wstring text(doc.Text().Text());
  const std::size_t open = text.find(L"{>");
  ASSERT_NE(open, std::wstring::npos) << platform::WideToUtf8(text);
  const std::size_t at = text.find(c.typed, open);
  ASSERT_NE(at, std::wstring::npos) << platform::WideToUtf8(text);
  for (std::size_t p = at; p < at + c.typed.size(); ++p)
    EXPECT_EQ(doc.Text().Doc().FormatAt(static_cast<rt::Pos>(p)).face, c.face) << "confirmed at " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Bases, OtherKnowledgeBaseTest,
    ::testing::Values(
        OtherBaseCase{"ChineseEnglishStoredAndOpened", L"21", "中英专利智能知识库", nullptr, "",
                      L"21", kChineseClaim, L"1.一种泵(10)，设置在壳体中。",
                      L"1. A pump (10) arranged in a housing.", L"valve", L"TIMES NEW ROMAN"},
        OtherBaseCase{"ChineseEnglishStoredBuiltInOpensAtStart", L"21", "已删除的知识库", nullptr, "",
                      L"12", kEnglishClaim, L"1. A pump (10) arranged in a housing.",
                      L"1.一种泵(10)，设置在壳体中。", L"阀门", L"宋体"},
        OtherBaseCase{"ChineseEnglishStoredEnglishChineseChosen", L"21", "中英专利智能知识库", L"12",
                      "英中专利智能知识库", L"12", kEnglishClaim,
                      L"1. A pump (10) arranged in a housing.", L"1.一种泵(10)，设置在壳体中。",
                      L"阀门", L"宋体"},
        OtherBaseCase{"EnglishChineseStoredChineseEnglishChosen", L"12", "英中专利智能知识库", L"21",
                      "中英专利智能知识库", L"21", kChineseClaim, L"1.一种泵(10)，设置在壳体中。",
                      L"1. A pump (10) arranged in a housing.", L"valve", L"TIMES NEW ROMAN"}),
    [](const ::testing::TestParamInfo<OtherBaseCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Directions, SentenceEditorStartTest,
    ::testing::Values(Case{"EnglishTarget", L"21", L"14", 280, L"TIMES NEW ROMAN"},
                      Case{"ChineseTarget", L"12", L"16", 320, L"宋体"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
