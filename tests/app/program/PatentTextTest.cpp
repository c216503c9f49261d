// A short patent of our own (title, abstract, claims 1-4, reference signs, measures) as
// LibreOffice writes it as RTF, opened from the command line in the started program with its
// own knowledge bases, in both directions: Ctrl+J (a real key) takes each claim whole with its
// number, the abstract's stored sentence comes back at 100 % with its stored target, numbers
// stand as written under the analysis, reference signs are typed into the current sentence's
// editor as written, and the full-text pre-translation keeps every claim whole and gives the
// sentence imported from a TMX file through the program's command its stored target at 100 %,
// which the table view shows, as the table's own pre-translation does for its rows. A
// description's bracketed paragraph numbers stay with their sentences on both roads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "StartedProgram.h"
#include "aids/InterPart.h"
#include "common/AppSettings.h"
#include "app/TheApp.h"
#include "services/IPaneView.h"
#include "common/CommandId.h"
#include "app/ui/MainFrame.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "common/StringUtil.h"
#include "document/Import.h"
#include "document/PreTranslate.h"
#include "document/BilingualLayouts.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "document/ui/ImportDialogsUi.h"
#include "editor/CurSent.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "support/ProgramDocument.h"
#include "table/GridModel.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers they bring define names such as None.
#include "GridClick.h"
#include "TableProgram.h"
#include "TmxImport.h"
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
using app_test::WaitFor;

struct Direction {
  const char* name;
  std::wstring code, knowledgeBase;
  const char* file;
  std::vector<std::wstring> claims;  // each whole, its number first
  std::wstring stored, storedTarget;  // a sentence of the abstract and its stored translation
  std::vector<std::wstring> numbers;  // units of claim 2 that are numbers
  std::wstring second, secondTarget;  // the abstract's other sentence and its translation
};

const Direction kEnglish{
    "English to Chinese",
    L"12",
    L"英中专利智能知识库",
    "patent-en.rtf",
    {L"1. A heat dissipation device for a battery pack, comprising a housing (10) and a cooling "
     L"channel (20).",
     L"2. The device according to claim 1, wherein the cooling channel (20) has a width of 0.5 mm "
     L"to 2.0 mm.",
     L"3. The device according to claim 1, wherein the heat sink (30) is connected to the housing "
     L"(10).",
     L"4. The device according to claim 1, wherein a controller (40) keeps the temperature below "
     L"45 °C."},
    L"The invention discloses a heat dissipation device for a battery pack.",
    L"本发明公开了一种电池组的散热装置。",
    {L"20", L"0.5", L"2.0"},
    L"The device comprises a housing (10), a cooling channel (20) and a heat sink (30).",
    L"该装置包括壳体(10)、冷却通道(20)和散热器(30)。"};

const Direction kChinese{
    "Chinese to English",
    L"21",
    L"中英专利智能知识库",
    "patent-zh.rtf",
    {L"1.一种电池组的散热装置，包括壳体(10)和冷却通道(20)。",
     L"2.根据权利要求1所述的装置，其中所述冷却通道(20)的宽度为0.5 mm至2.0 mm。",
     L"3.根据权利要求1所述的装置，其中所述散热器(30)连接至所述壳体(10)。",
     L"4.根据权利要求1所述的装置，其中控制器(40)使温度保持在45 °C以下。"},
    L"本发明公开了一种电池组的散热装置。",
    L"The invention discloses a heat dissipation device for a battery pack.",
    {L"(20)", L"0.5", L"2.0"},
    L"该装置包括壳体(10)、冷却通道(20)和散热器(30)。",
    L"The device comprises a housing (10), a cooling channel (20) and a heat sink (30)."};

// Paragraphs of a description numbered in brackets, as LibreOffice wrote them: the first one
// stored in the memory, the second with the number that must stay with its sentence.
struct Paragraphs {
  Direction d;
  std::wstring numbered, number;
};

const Paragraphs kEnglishParagraphs{
    {"English to Chinese", L"12", L"英中专利智能知识库", "paragraphs-en.rtf", {},
     L"[0004] The invention relates to a battery pack.", L"【0004】本发明涉及一种电池包。", {}, L"", L""},
    L"[0005] A first electrode (5) is bonded to the substrate.",
    L"[0005]"};

const Paragraphs kChineseParagraphs{
    {"Chinese to English", L"21", L"中英专利智能知识库", "paragraphs-zh.rtf", {},
     L"【0004】本发明涉及一种电池包。", L"[0004] The invention relates to a battery pack.", {}, L"", L""},
    L"【0005】第一电极(5)粘接至基板。",
    L"【0005】"};

constexpr wchar_t kLocalTmOff[] =
    L"本地翻译记忆（TM）尚未开启，刚导入的句对不会用于TM匹配（Ctrl+J）和全文预译。\n"
    L"是否现在开启本地TM？\n（以后可在“设置 > TM匹配设置 > TM”或“本地TM”中切换。）";

// Answers the questions of the full-text run: no cloud engine, sentences rather than whole
// paragraphs; every other question with its first button.
class RunUi : public platform::RecordingUi {
 public:
  platform::Answer MessageBox(std::wstring_view text, std::wstring_view caption,
                              platform::Buttons buttons, platform::Icon icon) override {
    const platform::Answer first = RecordingUi::MessageBox(text, caption, buttons, icon);
    for (std::wstring_view refused : {L"云翻译引擎", L"断句符"})
      if (text.find(refused) != std::wstring_view::npos) return platform::Answer::No;
    return first;
  }
};

class PatentTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fs::exists(app_test::BuiltProgramFolder() / "KnowledgeLibs"))
        << "the build makes its knowledge bases";
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }

  void Start(const Direction& d) {
    const fs::path file = files_.Path() / fs::path(d.file).filename();
    fs::copy_file(fs::path(VELUMIR_FIXTURES) / "app" / d.file, file);
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", file.string()});
    for (const char* name : {"engkx.bnd", "chnkx.bnd"})
      fs::copy_file(app_test::BuiltProgramFolder() / name, program_->Home() / name);
    fs::copy(app_test::BuiltProgramFolder() / "KnowledgeLibs", program_->Home() / "KnowledgeLibs",
             fs::copy_options::recursive);
    ASSERT_TRUE(program_->Start());
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    if (d.code != L"12") {
      const fs::path index = program_->Home() / "KnowledgeLibs" / platform::WideToUtf8(d.knowledgeBase) /
                             (platform::WideToUtf8(d.knowledgeBase) + ".idx");
      ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(d.code),
                                              platform::Utf8ToWide(index.string())));
    }
    ASSERT_EQ(common::TheDirection().Code(), d.code);
    memory::SentLib* library = Doc().Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    if (importTmx_) {
      // A new installation starts with the local memory off; the import offers to switch it on.
      ASSERT_FALSE(common::TheSettings().localTmFirst.On());
      ImportTmx({{d.stored, d.storedTarget}});
      const std::vector<std::wstring> texts = ui_.Texts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), kLocalTmOff), texts.end());
      ASSERT_TRUE(common::TheSettings().localTmFirst.On()) << "the import's question did not switch it on";
    } else {
      ASSERT_TRUE(library->AddImportedPair(d.stored, d.storedTarget));
    }
    if (!common::TheSettings().localTmFirst.On()) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先
    ASSERT_TRUE(common::TheSettings().localTmFirst.On());
    ASSERT_TRUE(common::TheSettings().tmPlusPlus.On()) << "the repair is on as the program starts";
  }

  // Pairs as a TMX file, imported with the
  // program's command (导入TMX语料库): the options before the run with OK, the import dialog
  // it offers after the run closed.
  void ImportTmx(const std::vector<std::pair<std::wstring, std::wstring>>& pairs) {
    app_test::ImportTmxPairs(*frame_, ui_, files_.Path(), pairs);
  }

  // 全文预译 from its command with the memory alone (no engine is asked), to its closing note.
  void RunFullTextPreTranslation() {
    app::AppCore& core = app::TheApp();
    core.cloudSwitches.f2Enabled = core.cloudSwitches.giftTrafficEnabled =
        core.cloudSwitches.cloudApiEnabled = 0;
    for (auto& selected : core.engineSelection) selected = 0;
    ui_.Clear();
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_START_TRANS));
    ASSERT_TRUE(WaitFor([&] { return ui_.LastText().find(L"全文预翻译已完成") != std::wstring::npos; },
                        std::chrono::seconds(120)))
        << "the run did not end: " << platform::WideToUtf8(std::wstring(Text().Text()));
  }

  table::ui::CMyGridView* Table() {
    return dynamic_cast<table::ui::CMyGridView*>(frame_->GetPane(app::PaneKind::TableView));
  }
  // The table row whose source is source, or -1.
  int RowOf(const std::wstring& source) {
    table::GridModel& model = Table()->GridWindow().Model();
    for (int row = 1; row < model.GetRowCount(); ++row)
      if (rt::RtfToPlainText(model.GetItemText(row, 1)) == source) return row;
    return -1;
  }

  void PreTranslateAndShowTable(const Direction& d) {
    importTmx_ = true;
    Start(d);
    RunFullTextPreTranslation();
    const std::wstring text(Text().Text());
    for (const std::wstring& claim : d.claims)
      EXPECT_NE(text.find(L"{0>" + claim + L"<}"), std::wstring::npos) << platform::WideToUtf8(text);
    for (const wchar_t* alone : {L"{0>1.<}", L"{0>2.<}", L"{0>3.<}", L"{0>4.<}"})
      EXPECT_EQ(text.find(alone), std::wstring::npos) << platform::WideToUtf8(alone);
    EXPECT_NE(text.find(L"{0>" + d.stored + L"<}100{>" + d.storedTarget + L"<0}"),
              std::wstring::npos)
        << platform::WideToUtf8(text);
    if (d.code == L"12") {
      // The heading's patent sense, as a single word takes it from the dictionary.
      EXPECT_NE(text.find(L"{0>Abstract<}100{>摘要<0}"), std::wstring::npos);
    }

    // The table view: the stored sentence's row with its value and target, the other sentence
    // of the abstract untranslated.
    ASSERT_TRUE(frame_->ExecuteCommand(app_test::kTableModeCommand));
    program_->Settle();
    ASSERT_NE(Table(), nullptr);
    table::GridModel& model = Table()->GridWindow().Model();
    const int stored = RowOf(d.stored), second = RowOf(d.second);
    ASSERT_GT(stored, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(model.GetItemText(stored, 2), L"100");
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(stored, 3)), d.storedTarget);
    EXPECT_EQ(common::TrimmedWhiteSpace(rt::RtfToPlainText(model.GetItemText(second, 3))), L"");

    // The other sentence imported now, and the table's pre-translation over the rows.
    ImportTmx({{d.second, d.secondTarget}});
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_BIL_PRETRANS));
    program_->Settle();
    EXPECT_EQ(model.GetItemText(second, 2), L"100");
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(second, 3)), d.secondTarget);
    EXPECT_EQ(model.GetItemText(stored, 2), L"100");
    EXPECT_EQ(rt::RtfToPlainText(model.GetItemText(stored, 3)), d.storedTarget);
    // The file holds both rows as the table shows them.
    const std::vector<std::array<std::wstring, 3>> rows = app_test::FileRows(Table()->BilingualPath());
    const std::array<std::wstring, 3> want[] = {{d.stored, L"100", d.storedTarget},
                                                {d.second, L"100", d.secondTarget}};
    for (const auto& row : want)
      EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << platform::WideToUtf8(row[0]);
  }

  // Ctrl+J at a paragraph's number and inside its sentence takes both; the stored paragraph,
  // number and all, is a 100 % hit.
  void TakeNumberedParagraphs(const Paragraphs& p) {
    Start(p.d);
    EXPECT_EQ(TranslateAt(At(p.d.stored)), p.d.stored);
    EXPECT_EQ(Doc().Sentence().matchField, L"100");
    EXPECT_EQ(Target(), p.d.storedTarget);
    EXPECT_EQ(TranslateAt(At(p.numbered)), p.numbered) << "at its number";
    EXPECT_EQ(TranslateAt(At(p.numbered) + 9), p.numbered) << "inside it";
  }
  // The full-text pre-translation keeps each number with its sentence.
  void PreTranslateNumberedParagraphs(const Paragraphs& p) {
    Start(p.d);
    RunFullTextPreTranslation();
    const std::wstring text(Text().Text());
    EXPECT_NE(text.find(L"{0>" + p.d.stored + L"<}100{>" + p.d.storedTarget + L"<0}"),
              std::wstring::npos)
        << platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"{0>" + p.numbered + L"<}"), std::wstring::npos) << platform::WideToUtf8(text);
    EXPECT_EQ(text.find(L"{0>" + p.number + L"<}"), std::wstring::npos) << platform::WideToUtf8(text);
  }

  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  rt::Editor& Text() { return Doc().Text(); }
  rt::Pos At(std::wstring_view what) {
    const std::size_t at = Text().Text().find(what);
    EXPECT_NE(at, std::wstring::npos) << platform::WideToUtf8(std::wstring(what));
    return static_cast<rt::Pos>(at);
  }
  editor::CCurSent* CurSent() { return dynamic_cast<editor::CCurSent*>(Doc().Links().curSent); }
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }
  // Real keys for the main window's focused view.
  void Keys(wxWindow* focus, const std::string& keys) {
    focus->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return focus->HasFocus(); }));
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                                " " + keys),
              0);
  }
  wxWindow* WorkView() { return dynamic_cast<wxWindow*>(Doc().Links().view); }
  // Real keys typed into the emptied Chinese target of the current sentence (claim 1 of the
  // English text), which then reads expected with no code left open.
  void TypeIntoTheChineseTarget(const std::string& keys, const std::wstring& expected) {
    Start(kEnglish);
    TranslateAt(At(kEnglish.claims[0]));
    ASSERT_TRUE(common::TheSettings().inputMethod.enabled.On());
    editor::CCurSent* curSent = CurSent();
    ASSERT_NE(curSent, nullptr);
    auto* editor = dynamic_cast<wxWindow*>(&curSent->Target());
    ASSERT_NE(editor, nullptr);
    curSent->Target().Editor().SetText(L"");
    Keys(editor, "type --delay 60 '" + keys + "'");
    EXPECT_TRUE(WaitFor([&] { return Target() == expected; })) << platform::WideToUtf8(Target());
    EXPECT_EQ(curSent->Target().candidateStart, -1);
  }
  // Ctrl+J with the caret at p; the sentence it took.
  std::wstring TranslateAt(rt::Pos p) {
    Doc().Sentence().curSource.clear();
    Text().SetSel(p, p);
    wxWindow* view = WorkView();
    EXPECT_NE(view, nullptr);
    if (!view) return {};
    Keys(view, "key ctrl+j");
    EXPECT_TRUE(WaitFor([&] { return !Doc().Sentence().curSource.empty(); }))
        << "Ctrl+J took no sentence";
    return Doc().Sentence().curSource;
  }

  // Ctrl+S, then 导出译文 under the name given; the saved bilingual file.
  fs::path SaveAndExportTarget(const fs::path& exported) {
    Doc().SetModified(true);
    Keys(WorkView(), "key ctrl+s");
    EXPECT_TRUE(WaitFor([&] { return !Doc().IsModified(); })) << "Ctrl+S did not save";
    const fs::path bilingual(platform::WideToUtf8(Doc().GetPathName()));
    EXPECT_NE(bilingual.string().find("_Bil."), std::string::npos);
    ui_.files.push_back(exported.wstring());
    EXPECT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_OUTPUT_TAR));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(exported); })) << platform::WideToUtf8(ui_.LastText());
    return bilingual;
  }

  // Ctrl+K on the current sentence; the segment it wrote for sentence: its match value (the
  // repair's mark after it) and its target, once the segment stands in the text.
  std::pair<std::wstring, std::wstring> ConfirmAndRead(const std::wstring& sentence) {
    Keys(WorkView(), "key ctrl+k");
    const std::wstring open = L"{0>" + sentence + L"<}";
    EXPECT_TRUE(WaitFor([&] { return Text().Text().find(open) != std::wstring_view::npos; }))
        << platform::WideToUtf8(std::wstring(Text().Text()));
    const std::wstring text(Text().Text());
    const std::size_t at = text.find(open);
    if (at == std::wstring::npos) return {};
    const std::size_t from = at + open.size();
    const std::size_t valueEnd = text.find(L"{>", from), end = text.find(L"<0}", from);
    EXPECT_NE(end, std::wstring::npos);
    if (valueEnd == std::wstring::npos || end == std::wstring::npos) return {};
    return {text.substr(from, valueEnd - from), text.substr(valueEnd + 2, end - valueEnd - 2)};
  }

  // Each number is a unit of the last analysis whose meaning, as the interactive area shows
  // it, is the number as written.
  void ExpectNumbersAsWritten(const std::vector<std::wstring>& numbers) {
    for (const std::wstring& number : numbers) {
      SCOPED_TRACE(platform::WideToUtf8(number));
      bool seen = false;
      for (const common::CDictEntry& entry : Doc().Knowledge().Entries) {
        if (entry.unit != number) continue;
        seen = true;
        EXPECT_EQ(aids::FirstMeaning(entry), number);
      }
      EXPECT_TRUE(seen);
    }
  }

  platform_test::ScratchFolder files_;
  std::unique_ptr<app_test::StartedProgram> program_;
  RunUi ui_;
  bool importTmx_ = false;  // the pair comes through the TMX command, not straight into the library
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

// Ctrl+J on each claim, at its number and inside it, takes the claim whole; the abstract's
// stored sentence is a 100 % hit whose stored target fills the editor unchanged; the numbers
// of claim 2 stand as written.
TEST_F(PatentTextTest, EnglishClaimsStoredSentenceAndNumbers) {
  Start(kEnglish);
  // The first Ctrl+J makes the document the project's bilingual file.
  const std::wstring first = TranslateAt(At(kEnglish.stored));
  ASSERT_NE(Doc().GetPathName().find(L"_Bil."), std::wstring::npos);
  EXPECT_EQ(first, kEnglish.stored);
  EXPECT_EQ(Doc().Sentence().matchField, L"100");
  EXPECT_EQ(Target(), kEnglish.storedTarget);
  ASSERT_NE(Doc().Links().targets, nullptr);
  EXPECT_EQ(Doc().Links().targets->MemoryText().find(L"[100%]"), 0u);
  for (const std::wstring& claim : kEnglish.claims) {
    SCOPED_TRACE(platform::WideToUtf8(claim));
    EXPECT_EQ(TranslateAt(At(claim)), claim) << "at its number";
    EXPECT_EQ(TranslateAt(At(claim) + 7), claim) << "inside it";
  }
  TranslateAt(At(kEnglish.claims[1]));
  ExpectNumbersAsWritten(kEnglish.numbers);
  // The claim's number is a word of its own; the article after it keeps its meaning.
  ASSERT_GE(Doc().Knowledge().Entries.size(), 2u);
  EXPECT_EQ(Doc().Knowledge().Entries[0].unit, L"2.");
  EXPECT_EQ(Doc().Knowledge().Entries[1].unit, L"The");
  EXPECT_FALSE(Doc().Knowledge().Entries[1].translations.empty());
}

TEST_F(PatentTextTest, ChineseClaimsStoredSentenceAndNumbers) {
  Start(kChinese);
  TranslateAt(At(kChinese.stored));
  EXPECT_EQ(Doc().Sentence().curSource, kChinese.stored);
  EXPECT_EQ(Doc().Sentence().matchField, L"100");
  EXPECT_EQ(Target(), kChinese.storedTarget);
  for (const std::wstring& claim : kChinese.claims) {
    SCOPED_TRACE(platform::WideToUtf8(claim));
    EXPECT_EQ(TranslateAt(At(claim)), claim);
  }
  TranslateAt(At(kChinese.claims[1]));
  ExpectNumbersAsWritten(kChinese.numbers);
}

// Reference signs typed with real keys into the current sentence's Chinese target: each digit
// goes in as typed and each bracket as the input method's bracket.
TEST_F(PatentTextTest, ReferenceSignsAreTypedAsWritten) {
  TypeIntoTheChineseTarget("(10)(20)", L"（10）（20）");
}

// Full pinyin of words the input method's phrase table does not hold whole, typed with real
// keys into the current sentence's Chinese target, each chosen with the space bar: the first
// candidate is the dictionary's word (变换器, not the sentence 变换其 of the table's first
// characters), and the sentence of words that the table and the dictionary hold.
TEST_F(PatentTextTest, PinyinOfWordsTheTableLacksIsTypedAsTheWord) {
  TypeIntoTheChineseTarget("bianhuanqi jiareqi zhuanhuanqishuchudianya ", L"变换器加热器转换器输出电压");
}

// 全文预译 with the memory alone after the TMX import: every claim is one segment with its
// number; the stored sentence, whose units include multiword ones ("heat dissipation",
// "battery pack"), is a 100 % hit with its stored target unchanged. The table view shows that
// row's value and target; the table's own pre-translation (预翻译) gives a sentence the run left
// untranslated, imported after it, the same.
// The memory imported on a fresh start, its switch turned on by the import's question: Ctrl+J
// on the stored sentence shows the 100 % hit in the memory pane and the editor.
TEST_F(PatentTextTest, ATmxImportedOnAFreshStartIsHitByCtrlJ) {
  importTmx_ = true;
  Start(kEnglish);
  EXPECT_EQ(TranslateAt(At(kEnglish.stored)), kEnglish.stored);
  EXPECT_EQ(Doc().Sentence().matchField, L"100");
  EXPECT_EQ(Target(), kEnglish.storedTarget);
  EXPECT_EQ(Doc().Links().targets->MemoryText().find(L"[100%]"), 0u);
}

TEST_F(PatentTextTest, EnglishFullTextPreTranslationAndTable) { PreTranslateAndShowTable(kEnglish); }

TEST_F(PatentTextTest, ChineseFullTextPreTranslationAndTable) { PreTranslateAndShowTable(kChinese); }

TEST_F(PatentTextTest, EnglishParagraphNumbersThroughCtrlJ) { TakeNumberedParagraphs(kEnglishParagraphs); }

TEST_F(PatentTextTest, ChineseParagraphNumbersThroughCtrlJ) { TakeNumberedParagraphs(kChineseParagraphs); }

TEST_F(PatentTextTest, EnglishParagraphNumbersThroughThePreTranslation) {
  PreTranslateNumberedParagraphs(kEnglishParagraphs);
}

TEST_F(PatentTextTest, ChineseParagraphNumbersThroughThePreTranslation) {
  PreTranslateNumberedParagraphs(kChineseParagraphs);
}

}  // namespace

namespace {

// A claim of the document, a stored near sentence with other numbers imported from a TMX file,
// and what the repaired target must hold.
struct RepairCase {
  const char* name;
  const Direction* direction;
  std::size_t claim;  // of direction->claims
  std::wstring storedSource, storedTarget;
  std::wstring repaired;
};

const RepairCase kRepairs[] = {
    {"EnglishRange", &kEnglish, 1,
     L"2. The device according to claim 1, wherein the cooling channel (20) has a width of 0.8 mm "
     L"to 1.5 mm.",
     L"2.根据权利要求1所述的装置，其中所述冷却通道(20)的宽度为0.8 mm至1.5 mm。",
     L"2.根据权利要求1所述的装置，其中所述冷却通道(20)的宽度为0.5 mm至2.0 mm。"},
    {"EnglishTemperatureAlsoASign", &kEnglish, 3,
     L"4. The device according to claim 1, wherein a controller (40) keeps the temperature below "
     L"40 °C.",
     L"4.根据权利要求1所述的装置，其中控制器(40)使温度保持在40 °C以下。",
     L"4.根据权利要求1所述的装置，其中控制器(40)使温度保持在45 °C以下。"},
    {"ChineseRange", &kChinese, 1,
     L"2.根据权利要求1所述的装置，其中所述冷却通道(20)的宽度为0.8 mm至1.5 mm。",
     L"2. The device according to claim 1, wherein the cooling channel (20) has a width of 0.8 mm "
     L"to 1.5 mm.",
     L"2. The device according to claim 1, wherein the cooling channel (20) has a width of 0.5 mm "
     L"to 2.0 mm."},
    {"ChineseTemperatureAlsoASign", &kChinese, 3,
     L"4.根据权利要求1所述的装置，其中控制器(40)使温度保持在40 °C以下。",
     L"4. The device according to claim 1, wherein a controller (40) keeps the temperature below "
     L"40 °C.",
     L"4. The device according to claim 1, wherein a controller (40) keeps the temperature below "
     L"45 °C."},
};

class PatentRepairTest : public PatentTextTest, public testing::WithParamInterface<RepairCase> {};

}  // namespace

// A claim whose stored near sentence (imported from TMX) differs in its numbers: Ctrl+J gives
// the stored target with the differing numbers replaced where they stand, and Ctrl+K writes
// into the bilingual file exactly what the editor showed.
TEST_P(PatentRepairTest, RepairedNumbersAreWrittenAsShown) {
  const RepairCase& r = GetParam();
  importTmx_ = true;
  Start(*r.direction);
  ImportTmx({{r.storedSource, r.storedTarget}});
  const std::wstring& claim = r.direction->claims[r.claim];
  EXPECT_EQ(TranslateAt(At(claim)), claim);
  const std::wstring value = Doc().Sentence().matchField;
  EXPECT_NE(value, L"100");
  // What the editor shows: its text without the hidden unit heads and ends.
  std::wstring shown = memory::SentLib::StripRepairUnits(Target());
  std::erase(shown, L'\a');
  EXPECT_EQ(shown, r.repaired);
  // The segment written: the claim, its match value (the repair's mark after it) and target.
  const auto [written, target] = ConfirmAndRead(claim);
  EXPECT_EQ(written.substr(0, value.size()), value);
  EXPECT_EQ(target, r.repaired);
}

// The same claim in the table view, its row left empty by the full-text pre-translation and the
// near sentence imported after it: Ctrl+J on the row shows the repaired target in the sentence
// editor, and Ctrl+K and Ctrl+S write exactly that, without unit markup, into the row, the
// bilingual file and the TMX export.
TEST_P(PatentRepairTest, RepairedNumbersConfirmedInTheTableAreWrittenAsShown) {
  const RepairCase& r = GetParam();
  importTmx_ = true;
  Start(*r.direction);
  RunFullTextPreTranslation();
  ASSERT_TRUE(frame_->ExecuteCommand(app_test::kTableModeCommand));
  program_->Settle();
  ASSERT_NE(Table(), nullptr);
  table::GridModel& model = Table()->GridWindow().Model();
  const std::wstring& claim = r.direction->claims[r.claim];
  const int row = RowOf(claim);
  ASSERT_GT(row, 0);
  const auto cellTarget = [&] { return rt::RtfToPlainText(model.GetItemText(row, 3)); };
  ASSERT_EQ(common::TrimmedWhiteSpace(cellTarget()), L"") << "the run left the claim empty";
  ImportTmx({{r.storedSource, r.storedTarget}});

  model.EnsureVisible(row, 2);
  program_->Settle();
  app_test::Click(Table(), row);
  ASSERT_TRUE(WaitFor([&] { return model.currentRow == row; }));
  program_->Settle();
  const auto press = [&](const char* key) {
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                                " key --delay 40 " + key),
              0);
    program_->Settle();
  };
  const auto shown = [&] {
    std::wstring text = memory::SentLib::StripRepairUnits(Target());
    std::erase(text, L'\a');
    return text;
  };
  Doc().Links().curSent->LoadTranslationRtf(L"");
  press("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return shown() == r.repaired; }, std::chrono::seconds(20)))
      << "the sentence editor holds " << platform::WideToUtf8(shown()) << ", the sentence is "
      << platform::WideToUtf8(Doc().Sentence().curSource);
  EXPECT_EQ(Doc().Sentence().curSource, claim);
  EXPECT_NE(Doc().Sentence().matchField, L"100");

  ui_.Clear();
  press("ctrl+k");
  EXPECT_TRUE(WaitFor([&] { return cellTarget() == r.repaired; }, std::chrono::seconds(20)))
      << "the row holds " << platform::WideToUtf8(cellTarget());
  press("ctrl+s");
  const std::vector<std::array<std::wstring, 3>> rows = app_test::FileRows(Table()->BilingualPath());
  const auto written = std::find_if(rows.begin(), rows.end(), [&](const auto& f) { return f[0] == claim; });
  ASSERT_NE(written, rows.end());
  EXPECT_EQ((*written)[2], r.repaired);
  EXPECT_NE((*written)[1], L"100");

  const fs::path bilingual = platform::WideToUtf8(Table()->BilingualPath());
  // Back in the bilingual view, the TMX export holds the confirmed target as the editor showed it.
  ASSERT_TRUE(frame_->ExecuteCommand(app_test::kTableModeCommand));
  program_->Settle();
  ASSERT_FALSE(common::TableMode());
  Doc().Layouts().ExportTmx(doc::BilingualLayout::Tmx14);
  std::string tmx;
  for (const auto& entry : fs::recursive_directory_iterator(bilingual.parent_path()))
    if (entry.path().extension() == ".tmx" && entry.path().filename() != "abstract.tmx")
      tmx = app_test::FileBytes(entry.path());
  EXPECT_NE(tmx.find("<seg>" + platform::WideToUtf8(r.repaired) + "</seg>"), std::string::npos) << tmx;
  EXPECT_EQ(tmx.find("{\\"), std::string::npos) << tmx;
}

INSTANTIATE_TEST_SUITE_P(Claims, PatentRepairTest, testing::ValuesIn(kRepairs),
                         [](const auto& info) { return std::string(info.param.name); });

// 全文预译 puts each pair it writes into the project's sentence library; a claim it gave a
// repaired near hit comes back from there with the value it was written with, never as a 100 %
// hit, while the sentence the memory holds stays at 100.
TEST_F(PatentTextTest, APreTranslatedPairIsOfferedWithItsOwnValue) {
  importTmx_ = true;
  Start(kEnglish);
  ImportTmx({{kRepairs[0].storedSource, kRepairs[0].storedTarget}});
  RunFullTextPreTranslation();
  const std::wstring& claim = kEnglish.claims[1];
  const std::wstring open = L"{0>" + claim + L"<}";
  std::wstring text(Text().Text());
  const std::size_t from = text.find(open);
  ASSERT_NE(from, std::wstring::npos) << platform::WideToUtf8(text);
  const std::size_t valueAt = from + open.size();
  const std::wstring written = text.substr(valueAt, text.find(L"{>", valueAt) - valueAt);
  ASSERT_NE(written, L"100");
  ASSERT_FALSE(written.empty());

  // The document's memory lookup of the claim, as the next sentence of a run or the
  // translator's Ctrl+J on it makes it: the project pair, with the value it was written with.
  const auto lookUp = [&](const std::wstring& sentence) {
    Doc().Sentence().curWorkSource = sentence;
    Doc().NormalizePhrase(sentence);
    const auto found = Doc().LookupTm();
    EXPECT_TRUE(found.has_value()) << platform::WideToUtf8(sentence);
    if (!found) return std::pair<std::wstring, std::wstring>();
    return std::pair(found->rate, found->hitRecord);
  };
  const auto [rate, record] = lookUp(claim);
  EXPECT_EQ(rate, written);
  EXPECT_EQ(memory::SentLib::UnconfirmedRate(record), written) << platform::WideToUtf8(record);
  EXPECT_LT(memory::LastMatchResult().hits[0].score, 1.0f);
  EXPECT_EQ(lookUp(kEnglish.stored).first, L"100");

  // The TMX export of the bilingual file gives the run's pairs as drafts, not as translated.
  ui_.Clear();
  Doc().Layouts().ExportTmx(doc::BilingualLayout::Tmx14);
  std::string tmx;
  for (const auto& entry : fs::recursive_directory_iterator(
           fs::path(platform::WideToUtf8(Doc().GetPathName())).parent_path()))
    if (entry.path().extension() == ".tmx") tmx = app_test::FileBytes(entry.path());
  const std::size_t unit = tmx.find("<seg>" + platform::WideToUtf8(claim) + "</seg>");
  ASSERT_NE(unit, std::string::npos) << tmx;
  const std::size_t tu = tmx.rfind("<tu ", unit);
  EXPECT_NE(tmx.substr(tu, unit - tu).find("x-ConfirmationLevel\">Draft"), std::string::npos)
      << tmx.substr(tu, unit - tu);
}

namespace {

// A sentence of a LibreOffice document of measures, its stored near sentence and target
// (imported from TMX), and what the editor must show: the repaired target where the repair
// can place every differing number, else only the numbers it must hold.
struct MeasureCase {
  std::wstring sentence, storedSource, storedTarget;
  std::wstring repaired;              // "" when only the numbers are held
  std::vector<std::wstring> numbers;  // the numbers of the shown target, in its order
};

struct MeasureDirection {
  const char* name;
  Direction direction;  // the file and the first stored pair
  std::vector<MeasureCase> cases;
};

// The numbers of a text in order, a decimal whole ("0.8", "45", "21").
std::vector<std::wstring> NumbersOf(std::wstring_view text) {
  std::vector<std::wstring> numbers;
  const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  for (std::size_t i = 0; i < text.size();) {
    if (!digit(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && digit(text[end])) ++end;
    if (end + 1 < text.size() && text[end] == L'.' && digit(text[end + 1]))
      for (++end; end < text.size() && digit(text[end]);) ++end;
    numbers.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return numbers;
}

std::vector<MeasureCase> EnglishMeasures() {
  return {
      {L"The layer has a thickness of 0.8 mm.", L"The layer has a thickness of 0.5 mm.",
       L"该层的厚度为0.5 mm。", L"该层的厚度为0.8 mm。", {L"0.8"}},
      {L"The film has a thickness of 0.8 mm to 1.5 mm.",
       L"The film has a thickness of 0.5 mm to 2.0 mm.", L"该膜的厚度为0.5 mm至2.0 mm。",
       L"该膜的厚度为0.8 mm至1.5 mm。", {L"0.8", L"1.5"}},
      {L"The valve of the cooling circuit opens when the temperature of the coolant exceeds 48 °C.",
       L"The valve of the cooling circuit opens when the temperature of the coolant exceeds 50 °C.", L"当冷却液的温度超过50 °C时，冷却回路的阀门打开。",
       L"当冷却液的温度超过48 °C时，冷却回路的阀门打开。", {L"48"}},
      {L"The alloy of the heat sink contains 5 wt% of copper and the balance of aluminium.", L"The alloy of the heat sink contains 3 wt% of copper and the balance of aluminium.",
       L"散热器的合金含有3 wt%的铜，其余为铝。", L"散热器的合金含有5 wt%的铜，其余为铝。", {L"5"}},
      // Three reference signs, the target naming them in another order.
      {L"The housing (21) of the device is detachably connected to the frame (11) of the vehicle by the bracket (41).",
       L"The housing (20) of the device is detachably connected to the frame (10) of the vehicle by the bracket (40).",
       L"所述装置的壳体(20)通过支架(40)以可拆卸的方式连接至车辆的框架(10)。", L"所述装置的壳体(21)通过支架(41)以可拆卸的方式连接至车辆的框架(11)。",
       {L"21", L"41", L"11"}},
      // A one-word and a two-word edit beside reference signs.
      {L"The sensor (60) is fixed to the lower bracket.",
       L"The sensor (60) is fixed to the upper bracket.", L"传感器(60)固定在上支架上。", L"", {L"60"}},
      {L"The pump (70) of the cooling circuit delivers cold water from the radiator to the tank (80).",
       L"The pump (70) of the cooling circuit delivers hot oil from the radiator to the tank (80).", L"冷却回路的泵(70)将热油从散热器输送至箱体(80)。", L"",
       {L"70", L"80"}},
      // The stored target names 50 once for the source's two: which one is the sign's cannot
      // be told, so the hit's text stays as it is.
      {L"The cover (55) of the housing is 50 mm wide.", L"The cover (50) of the housing is 50 mm wide.", L"壳体的盖的宽度为50 mm。",
       L"壳体的盖的宽度为50 mm。", {L"50"}},
  };
}

std::vector<MeasureCase> ChineseMeasures() {
  return {
      {L"该层的厚度为0.8 mm。", L"该层的厚度为0.5 mm。", L"The layer has a thickness of 0.5 mm.",
       L"The layer has a thickness of 0.8 mm.", {L"0.8"}},
      {L"该膜的厚度为0.8 mm至1.5 mm。", L"该膜的厚度为0.5 mm至2.0 mm。",
       L"The film has a thickness of 0.5 mm to 2.0 mm.",
       L"The film has a thickness of 0.8 mm to 1.5 mm.", {L"0.8", L"1.5"}},
      {L"当冷却液的温度超过48 °C时，冷却回路的阀门打开。", L"当冷却液的温度超过50 °C时，冷却回路的阀门打开。",
       L"The valve of the cooling circuit opens when the temperature of the coolant exceeds 50 °C.",
       L"The valve of the cooling circuit opens when the temperature of the coolant exceeds 48 °C.", {L"48"}},
      {L"散热器的合金含有5 wt%的铜，其余为铝。", L"散热器的合金含有3 wt%的铜，其余为铝。", L"The alloy of the heat sink contains 3 wt% of copper and the balance of aluminium.",
       L"The alloy of the heat sink contains 5 wt% of copper and the balance of aluminium.", {L"5"}},
      {L"所述装置的壳体(21)通过支架(41)以可拆卸的方式连接至车辆的框架(11)。", L"所述装置的壳体(20)通过支架(40)以可拆卸的方式连接至车辆的框架(10)。",
       L"The housing (20) of the device is detachably connected to the frame (10) of the vehicle by the bracket (40).",
       L"The housing (21) of the device is detachably connected to the frame (11) of the vehicle by the bracket (41).",
       {L"21", L"11", L"41"}},
      {L"传感器(60)固定在下支架上。", L"传感器(60)固定在上支架上。",
       L"The sensor (60) is fixed to the upper bracket.", L"", {L"60"}},
      {L"冷却回路的泵(70)将冷水从散热器输送至箱体(80)。", L"冷却回路的泵(70)将热油从散热器输送至箱体(80)。",
       L"The pump (70) of the cooling circuit delivers hot oil from the radiator to the tank (80).", L"", {L"70", L"80"}},
      {L"壳体的盖(55)的宽度为50 mm。", L"壳体的盖(50)的宽度为50 mm。", L"The cover of the housing is 50 mm wide.",
       L"The cover of the housing is 50 mm wide.", {L"50"}},
  };
}

MeasureDirection Measures(const char* name, const Direction& base, const char* file,
                          std::vector<MeasureCase> cases) {
  Direction d = base;
  d.file = file;
  d.stored = cases[0].storedSource;
  d.storedTarget = cases[0].storedTarget;
  return {name, d, std::move(cases)};
}

void PrintTo(const MeasureDirection& m, std::ostream* out) { *out << m.name; }

class PatentMeasuresTest : public PatentTextTest,
                           public testing::WithParamInterface<MeasureDirection> {};

}  // namespace

// Sentences of measures, ranges, temperatures, percentages, reference signs and word edits
// against near sentences imported from TMX: Ctrl+J shows each repaired target with the
// sentence's own numbers where the repair can place them, and the target written by Ctrl+K,
// the bilingual file saved, the exported target and the TMX export hold exactly the numbers
// the editor showed.
TEST_P(PatentMeasuresTest, TheWrittenTargetsHoldTheNumbersShown) {
  const MeasureDirection& m = GetParam();
  importTmx_ = true;
  Start(m.direction);
  std::vector<std::pair<std::wstring, std::wstring>> more;
  for (std::size_t i = 1; i < m.cases.size(); ++i)
    more.emplace_back(m.cases[i].storedSource, m.cases[i].storedTarget);
  ImportTmx(more);

  std::vector<std::wstring> shown;
  for (const MeasureCase& c : m.cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.sentence));
    ASSERT_EQ(TranslateAt(At(c.sentence)), c.sentence);
    ASSERT_TRUE(WaitFor([&] { return !Target().empty(); }))
        << "no target; the memory pane: " << platform::WideToUtf8(Doc().Links().targets->MemoryText());
    EXPECT_NE(Doc().Sentence().matchField, L"100");
    EXPECT_FALSE(Doc().Sentence().matchField.empty());
    std::wstring target = memory::SentLib::StripRepairUnits(Target());
    std::erase(target, L'\a');
    if (!c.repaired.empty()) EXPECT_EQ(target, c.repaired);
    EXPECT_EQ(NumbersOf(target), c.numbers) << platform::WideToUtf8(target);
    shown.push_back(target);
    EXPECT_EQ(ConfirmAndRead(c.sentence).second, target);
  }

  // The TMX export: each sentence's unit holds the shown numbers in its other variant.
  ui_.Clear();
  Doc().Layouts().ExportTmx(doc::BilingualLayout::Tmx14);
  std::string tmx;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(platform::WideToUtf8(Doc().GetPathName())).parent_path()))
    if (entry.path().extension() == ".tmx") tmx = app_test::FileBytes(entry.path());
  ASSERT_FALSE(tmx.empty()) << platform::WideToUtf8(ui_.LastText());
  for (std::size_t i = 0; i < m.cases.size(); ++i) {
    const std::string source = "<seg>" + platform::WideToUtf8(m.cases[i].sentence) + "</seg>";
    const std::size_t at = tmx.find(source);
    ASSERT_NE(at, std::string::npos) << tmx;
    const std::size_t tu = tmx.rfind("<tu", at), tuEnd = tmx.find("</tu>", at);
    std::vector<std::wstring> segs;
    for (std::size_t s = tmx.find("<seg>", tu); s != std::string::npos && s < tuEnd;
         s = tmx.find("<seg>", s + 5)) {
      const std::size_t e = tmx.find("</seg>", s);
      segs.push_back(platform::Utf8ToWide(tmx.substr(s + 5, e - s - 5)));
    }
    ASSERT_EQ(segs.size(), 2u) << tmx.substr(tu, tuEnd - tu);
    const std::wstring& other = segs[0] == m.cases[i].sentence ? segs[1] : segs[0];
    EXPECT_EQ(NumbersOf(other), NumbersOf(shown[i])) << platform::WideToUtf8(other);
  }

  // Saved with Ctrl+S and exported with 导出译文: the saved file's pairs.
  const fs::path exported = files_.Path() / "exported.rtf";
  const fs::path bilingual = SaveAndExportTarget(exported);
  ASSERT_TRUE(fs::exists(exported));
  const std::vector<std::array<std::wstring, 3>> rows = app_test::FileRows(platform::Utf8ToWide(bilingual.string()));
  for (std::size_t i = 0; i < m.cases.size(); ++i) {
    SCOPED_TRACE(platform::WideToUtf8(m.cases[i].sentence));
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const auto& r) { return r[0] == m.cases[i].sentence; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)[2], shown[i]);
  }

  // The exported target holds each shown target's numbers, paragraph by paragraph after the
  // heading.
  auto loaded = rt::LoadDocumentFile(exported.wstring());
  ASSERT_TRUE(loaded);
  const std::wstring plain = rt::DocumentToPlainText(*loaded);
  std::vector<std::wstring> lines;
  for (std::wstring rest = plain; !rest.empty();) {
    const std::size_t cut = rest.find_first_of(L"\r\n");
    std::wstring line = common::TrimmedWhiteSpace(rest.substr(0, cut));
    if (!line.empty()) lines.push_back(std::move(line));
    rest = cut == std::wstring::npos ? L"" : rest.substr(cut + 1);
  }
  ASSERT_EQ(lines.size(), m.cases.size() + 1) << platform::WideToUtf8(plain);
  for (std::size_t i = 0; i < m.cases.size(); ++i)
    EXPECT_EQ(NumbersOf(lines[i + 1]), NumbersOf(shown[i])) << platform::WideToUtf8(lines[i + 1]);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, PatentMeasuresTest,
    testing::Values(Measures("EnglishToChinese", kEnglish, "measures-en.rtf", EnglishMeasures()),
                    Measures("ChineseToEnglish", kChinese, "measures-zh.rtf", ChineseMeasures())),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The bytes of a file and how often a text stands in them.
std::size_t CountIn(const std::string& bytes, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// 全文预译 over a document that LibreOffice wrote with headers, footers with page numbers, a
// footnote inside a sentence, a bookmark and a landscape second section: the saved bilingual
// file and the exported target keep every header, footer, footnote and page number, and the
// sentence around the footnote keeps it in its source.
TEST_F(PatentTextTest, FullTextPreTranslationKeepsHeadersFootersAndFootnotes) {
  importTmx_ = true;
  Direction d = kEnglish;
  d.file = "../rtf/lo-every-kind.rtf";
  d.stored = L"It is cheap and light.";
  d.storedTarget = L"它便宜且轻。";
  Start(d);
  RunFullTextPreTranslation();
  const std::wstring text(Text().Text());
  EXPECT_NE(text.find(L"{0>" + d.stored + L"<}100{>" + d.storedTarget + L"<0}"), std::wstring::npos)
      << platform::WideToUtf8(text);
  EXPECT_NE(text.find(L"together\uFFFC without tools."), std::wstring::npos) << platform::WideToUtf8(text);

  const fs::path exported = files_.Path() / "exported.rtf";
  const fs::path bilingual = SaveAndExportTarget(exported);
  ASSERT_TRUE(fs::exists(exported));

  struct Kept {
    const char* what;
    std::size_t times;
  };
  const Kept kept[] = {
      {"HEADERTEXT}", 2},  // the first section's header, and its page style's copy
      {"FOOTERTEXT Page }", 2},
      {"{\\field{\\*\\fldinst  PAGE }", 4},  // two sections, and their page styles' copies
      {"{\\field{\\*\\fldinst  NUMPAGES }", 2},
      {"LANDHEADER second section}", 2},
      {"LANDFOOTER page }", 2},
      {"{\\*\\bkmkstart fastener}", 1},
      {"\\lndscpsxn", 1},
  };
  for (const fs::path& file : {bilingual, exported}) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = app_test::FileBytes(file);
    for (const Kept& k : kept) EXPECT_EQ(CountIn(bytes, k.what), k.times) << k.what;
    // The bilingual file keeps the footnote in the sentence's source, the target in its target.
    EXPECT_GE(CountIn(bytes, "FOOTNOTETEXT See also the earlier application."), 1u);
  }
  auto target = rt::LoadDocumentFile(exported.wstring());
  ASSERT_TRUE(target);
  const std::wstring plain = rt::DocumentToPlainText(*target);
  EXPECT_NE(plain.find(d.storedTarget), std::wstring::npos) << platform::WideToUtf8(plain);
  EXPECT_EQ(plain.find(d.stored), std::wstring::npos) << platform::WideToUtf8(plain);
}
