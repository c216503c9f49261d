// The sentence the caret stands for, in the started program: a document made by another
// program (an RTF written by LibreOffice, a plain-text file with CR LF lines) opened from the
// command line, the caret put at a place of a sentence (one of them by a real click), Ctrl+J
// (32792) and Ctrl+K (32795). Each place takes the whole sentence: the memory's stored source is
// hit, its target fills the current-sentence editor, and the pair written holds the whole
// sentence with nothing of it left outside. A plain-text file with a long (legal) name becomes
// a project with names that fit, and its target is exported (32959).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/window.h>

#include "StartedProgram.h"
#include "ViewWindow.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/PlainText.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
// Last: the X headers it brings define names such as None.
#include "ViewClick.h"
#include "support/ProgramDocument.h"

namespace {

namespace fs = std::filesystem;
using app_test::FindView;
using app_test::WaitFor;

const fs::path kBase = fs::path("KnowledgeLibs") / "英中专利智能知识库";

// The four sentences of the LibreOffice fixture, two paragraphs of two, and their stored targets.
const std::wstring kS1 = L"The sensor layer is mounted on the cooling plate.";
const std::wstring kS2 =
    L"The sensor layer receives signals from the cooling channel through the connector.";
const std::wstring kS3 = L"The housing is closed by a cover.";
const std::wstring kS4 = L"The cover carries a seal.";
const std::wstring kT1 = L"传感器层安装在冷却板上。";
const std::wstring kT2 = L"该传感器层通过连接件从冷却通道接收信号。";
const std::wstring kT3 = L"壳体由盖封闭。";
const std::wstring kT4 = L"盖带有密封件。";

class CaretSentenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fs::exists(app_test::BuiltProgramFolder() / kBase))
        << "the build makes its knowledge bases";
  }
  void Start(const fs::path& file) {
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", file.string()});
    for (const char* name : {"engkx.bnd", "chnkx.bnd"})
      fs::copy_file(app_test::BuiltProgramFolder() / name, program_->Home() / name);
    fs::create_directories(program_->Home() / kBase);
    fs::copy(app_test::BuiltProgramFolder() / kBase, program_->Home() / kBase);
    ASSERT_TRUE(program_->Start());
    // From here on every question is answered with its first button (Yes).
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    memory::SentLib* library = Doc().Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    for (const auto& [source, target] :
         {std::pair{kS1, kT1}, {kS2, kT2}, {kS3, kT3}, {kS4, kT4}})
      ASSERT_TRUE(library->AddImportedPair(source, target));
    if (!common::TheSettings().localTmFirst.On()) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先
    ASSERT_TRUE(common::TheSettings().localTmFirst.On());
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  rt::Editor& Text() { return Doc().Text(); }
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }
  rt::Pos At(std::wstring_view what, rt::Pos offset = 0) {
    const std::size_t at = Text().Text().find(what);
    EXPECT_NE(at, std::wstring::npos) << platform::WideToUtf8(std::wstring(what));
    return static_cast<rt::Pos>(at) + offset;
  }
  // A left click on the view where the caret stands at p; the caret is moved away first.
  void ClickAt(rt::Pos p) { app_test::ClickAtCaret(frame_, Text(), p); }

  // Every place of a sentence: the caret there, Ctrl+J takes the sentence and its memory hit,
  // Ctrl+K writes the pair; the text is then put back for the next place.
  void CheckEveryPlace() {
    // Ctrl+J turns the document into the project's bilingual file first.
    Text().SetSel(0, 0);
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_ASENT));
    ASSERT_NE(Doc().GetPathName().find(L"_Bil."), std::wstring::npos);
    const rt::Document original = Text().Doc();
    const std::wstring text(Text().Text());
    ASSERT_EQ(text.find(L"{0>"), std::wstring::npos);

    struct Place {
      const char* name;
      std::wstring_view anchor;  // the caret is put this far into the anchor's first occurrence
      rt::Pos offset;
      const std::wstring& sentence;
      const std::wstring& target;
      bool click = false;
    };
    const Place places[] = {
        {"at the start of the text", kS1, 0, kS1, kT1},
        {"clicked just after the first letter", kS1, 1, kS1, kT1, true},
        {"inside the first word", kS1, 2, kS1, kT1},
        {"in the middle", L"mounted", 3, kS1, kT1},
        {"at the end, before the full stop", L"plate.", 5, kS1, kT1},
        {"just after a full stop: the next sentence", L"plate.", 6, kS2, kT2},
        {"in the blank after a full stop", L"plate. ", 7, kS2, kT2},
        {"at the end of a paragraph: the next one's", L"connector.", 10, kS3, kT3},
        {"at the start of a paragraph", kS3, 0, kS3, kT3},
        {"inside the first word of a paragraph", kS3, 2, kS3, kT3},
        {"on the second sentence of a paragraph", L"carries", 2, kS4, kT4},
        {"at the start of the second sentence", kS4, 0, kS4, kT4},
        {"in the last word of the text", L"seal.", 2, kS4, kT4},
    };
    for (const Place& place : places) {
      SCOPED_TRACE(place.name);
      {
        rt::ProtectMarkupOff unprotected;
        ASSERT_TRUE(Text().SetContent(original));
      }
      ui_.Clear();
      const rt::Pos p = At(place.anchor, place.offset);
      if (place.click) {
        ClickAt(p);
      } else {
        Text().SetSel(p, p);
      }
      ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_ASENT));
      const rt::Pos start = At(place.sentence);
      const rt::Pos end = start + static_cast<rt::Pos>(place.sentence.size());
      EXPECT_EQ(Doc().Sentence().curSource, place.sentence);
      EXPECT_EQ(Text().GetSel(), (rt::Range{start, end}));
      EXPECT_EQ(Doc().Sentence().matchField, L"100");
      EXPECT_EQ(Target(), place.target);
      ASSERT_NE(Doc().Links().targets, nullptr);
      EXPECT_NE(Doc().Links().targets->MemoryText().find(L"[100%]"), std::wstring::npos);

      ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_OK));
      std::wstring expected = text;
      expected.replace(static_cast<std::size_t>(start), place.sentence.size(),
                       L"{0>" + place.sentence + L"<}100K{>" + place.target + L"<0}");
      EXPECT_EQ(std::wstring(Text().Text()), expected);
      EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
    }
  }

  // No box said that a file could not be written or opened.
  void ExpectNoFailureSaid() {
    for (const std::wstring& said : ui_.Texts()) {
      EXPECT_EQ(said.find(L"失败"), std::wstring::npos) << platform::WideToUtf8(said);
      EXPECT_EQ(said.find(L"无法"), std::wstring::npos) << platform::WideToUtf8(said);
    }
  }
  // A plain-text file as the program reads it (its ANSI code page or UTF-8).
  static std::wstring PlainText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return rt::DecodePlainTextBytes(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  platform_test::ScratchFolder files_;
  std::unique_ptr<app_test::StartedProgram> program_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

TEST_F(CaretSentenceTest, RtfWrittenByLibreOffice) {
  const fs::path file = files_.Path() / "sensor.rtf";
  fs::copy_file(fs::path(VELUMIR_FIXTURES) / "rtf" / "libreoffice-road.rtf", file);
  Start(file);
  CheckEveryPlace();
}

TEST_F(CaretSentenceTest, PlainTextWithCrLfLines) {
  const fs::path file = files_.Path() / "sensor.txt";
  std::ofstream(file, std::ios::binary)
      << platform::WideToUtf8(kS1 + L" " + kS2 + L"\r\n" + kS3 + L" " + kS4 + L"\r\n");
  Start(file);
  CheckEveryPlace();
}

// A name of 248 characters before ".txt": Ctrl+J makes the project (the direction question
// answered Yes) with names cut to fit, opens its bilingual file and takes the sentence; Ctrl+K
// writes the pair; the target export writes the backup and the target beside the bilingual
// file and the file the user chose.
TEST_F(CaretSentenceTest, PlainTextWithALongNameBecomesAProjectAndItsTargetIsExported) {
  const std::string stem(248, 'a');
  const fs::path file = files_.Path() / (stem + ".txt");
  std::ofstream(file, std::ios::binary) << platform::WideToUtf8(kS1 + L"\n");
  Start(file);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_ASENT));
  ExpectNoFailureSaid();
  const fs::path project = program_->Home() / "VelumirProjects" / "英中" / stem;
  const fs::path bilingual = platform::WideToUtf8(Doc().GetPathName());
  EXPECT_EQ(bilingual.parent_path(), project);
  const std::string name = bilingual.filename().string();
  ASSERT_TRUE(name.ends_with("_Bil.txt")) << name;
  EXPECT_LE(name.size(), 255u);
  EXPECT_TRUE(name.starts_with(stem.substr(0, 200))) << name;
  EXPECT_TRUE(fs::exists(bilingual));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(Doc().Sentence().curSource, kS1);

  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_OK));
  const std::wstring pair = L"{0>" + kS1 + L"<}100K{>" + kT1 + L"<0}";
  EXPECT_NE(std::wstring(Text().Text()).find(pair), std::wstring::npos);
  ASSERT_TRUE(Doc().SaveCurrentDocument());
  EXPECT_NE(PlainText(bilingual).find(pair), std::wstring::npos);

  // 32959 导出译文, the export saved under a name of the user's choice.
  const fs::path chosen = files_.Path() / "exported.txt";
  ui_.files.push_back(platform::Utf8ToWide(chosen.string()));
  ASSERT_TRUE(frame_->ExecuteCommand(32959));
  ExpectNoFailureSaid();
  const std::string cut = name.substr(0, name.size() - std::string("_Bil.txt").size());
  EXPECT_TRUE(fs::exists(project / (cut + "_Bil_Backup.txt")));
  const std::wstring target = PlainText(project / (cut + "_Tar.txt"));
  EXPECT_NE(target.find(kT1), std::wstring::npos);
  EXPECT_EQ(target.find(kS1), std::wstring::npos);
  EXPECT_EQ(PlainText(chosen), target);
}

}  // namespace
