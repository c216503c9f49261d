// A short patent of our own (title, abstract, claims 1-4, reference signs, measures) as
// LibreOffice writes it as RTF, opened from the command line in the started program with its
// own knowledge bases, in both directions: Ctrl+J (a real key) takes each claim whole with its
// number, the abstract's stored sentence comes back at 100 % with its stored target, numbers
// stand as written under the analysis, reference signs are typed into the current sentence's
// editor as written, and the full-text pre-translation keeps every claim whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/window.h>

#include "StartedProgram.h"
#include "aids/InterPart.h"
#include "app/AppCore.h"
#include "app/CommandId.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "document/VelumirDoc.h"
#include "editor/CurSent.h"
#include "editor/EditorServices.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
using app_test::WaitFor;

const fs::path kBuilt = fs::path(VELUMIR_BUILD_DIR) / "app";

struct Direction {
  const char* name;
  std::wstring code, knowledgeBase;
  const char* file;
  std::vector<std::wstring> claims;  // each whole, its number first
  std::wstring stored, storedTarget;  // a sentence of the abstract and its stored translation
  std::vector<std::wstring> numbers;  // units of claim 2 that are numbers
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
    {L"20", L"0.5", L"2.0"}};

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
    {L"(20)", L"0.5", L"2.0"}};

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
    ASSERT_TRUE(fs::exists(kBuilt / "KnowledgeLibs")) << "the build makes its knowledge bases";
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }

  void Start(const Direction& d) {
    const fs::path file = files_.Path() / d.file;
    fs::copy_file(fs::path(VELUMIR_FIXTURES) / "app" / d.file, file);
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", file.string()});
    for (const char* name : {"engkx.bnd", "chnkx.bnd"})
      fs::copy_file(kBuilt / name, program_->Home() / name);
    fs::copy(kBuilt / "KnowledgeLibs", program_->Home() / "KnowledgeLibs",
             fs::copy_options::recursive);
    ASSERT_TRUE(program_->Start());
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    if (d.code != L"12") {
      const fs::path index = program_->Home() / "KnowledgeLibs" / platform::WideToUtf8(d.knowledgeBase) /
                             (platform::WideToUtf8(d.knowledgeBase) + ".idx");
      ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(d.code, platform::Utf8ToWide(index.string())));
    }
    ASSERT_EQ(common::DirectionCode, d.code);
    memory::SentLib* library = Doc().Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->AddImportedPair(d.stored, d.storedTarget));
    if (common::LocalTmFirst != 1) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先
    ASSERT_EQ(common::LocalTmFirst, 1);
    ASSERT_EQ(common::TmPlusPlusEnabled, 1) << "the repair is on as the program starts";
  }

  doc::CVelumirDoc& Doc() { return *doc::TheDocument(); }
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
  // Ctrl+J with the caret at p; the sentence it took.
  std::wstring TranslateAt(rt::Pos p) {
    Doc().curSource.clear();
    Text().SetSel(p, p);
    wxWindow* view = WorkView();
    EXPECT_NE(view, nullptr);
    if (!view) return {};
    Keys(view, "key ctrl+j");
    EXPECT_TRUE(WaitFor([&] { return !Doc().curSource.empty(); }))
        << "Ctrl+J took no sentence";
    return Doc().curSource;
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
  EXPECT_EQ(Doc().matchField, L"100");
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
  EXPECT_EQ(Doc().curSource, kChinese.stored);
  EXPECT_EQ(Doc().matchField, L"100");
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
  Start(kEnglish);
  TranslateAt(At(kEnglish.claims[0]));
  ASSERT_EQ(common::ImeEnabled, L"Yes");
  editor::CCurSent* curSent = CurSent();
  ASSERT_NE(curSent, nullptr);
  auto* editor = dynamic_cast<wxWindow*>(&curSent->Target());
  ASSERT_NE(editor, nullptr);
  curSent->Target().Editor().SetText(L"");
  Keys(editor, "type --delay 60 '(10)(20)'");
  EXPECT_TRUE(WaitFor([&] { return Target() == L"（10）（20）"; }))
      << platform::WideToUtf8(Target());
  EXPECT_EQ(curSent->Target().candidateStart, -1);
}

// 全文预译 with the memory alone: every claim is one segment, its number in its source; no
// number is a segment of its own.
TEST_F(PatentTextTest, FullTextPreTranslationKeepsClaimsWhole) {
  Start(kEnglish);
  // The memory alone: no engine is asked.
  app::AppCore& core = app::TheApp();
  core.cloudSwitches.f2Enabled = core.cloudSwitches.giftTrafficEnabled =
      core.cloudSwitches.cloudApiEnabled = 0;
  for (auto& selected : core.engineSelection) selected = 0;
  ASSERT_TRUE(frame_->ExecuteCommand(app::cmd::ID_START_TRANS));
  ASSERT_TRUE(WaitFor([&] { return std::wstring(Text().Text()).find(L"{0>4.") != std::wstring::npos; },
                      std::chrono::seconds(120)))
      << platform::WideToUtf8(std::wstring(Text().Text()));
  const std::wstring text(Text().Text());
  for (const std::wstring& claim : kEnglish.claims)
    EXPECT_NE(text.find(L"{0>" + claim + L"<}"), std::wstring::npos) << platform::WideToUtf8(text);
  for (const wchar_t* alone : {L"{0>1.<}", L"{0>2.<}", L"{0>3.<}", L"{0>4.<}"})
    EXPECT_EQ(text.find(alone), std::wstring::npos) << platform::WideToUtf8(alone);
  // The heading's patent sense, as a single word takes it from the dictionary.
  EXPECT_NE(text.find(L"{0>Abstract<}100{>摘要<0}"), std::wstring::npos);
}

}  // namespace
