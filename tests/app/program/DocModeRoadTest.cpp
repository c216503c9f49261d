// Doc mode on a short patent that LibreOffice wrote, in the started program with its own
// knowledge base, driven by a real click and real keys: a click somewhere in a sentence and
// Ctrl+J take the whole sentence between the working marks, and Ctrl+K writes it whole as the
// pair's source (a paragraph number in brackets with its sentence); a memory hit confirmed
// leaves no unit markup and no analysis blank in the document, on disk or in the memory pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <wx/window.h>

#include "ObjectsQuestion.h"
#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "document/BilingualLayouts.h"
#include "document/VelumirDoc.h"
#include "document/ViewCommands.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "support/ProgramDocument.h"
#include "word/WordAutomation.h"
#include "word/ui/WordFormViewWindow.h"
// Last: the X headers they bring define names such as None.
#include "TextClick.h"
#include "TmxImport.h"
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
using app_test::WaitFor;

using app_test::ObjectsLeftOut;

class DocModeRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    program_.reset();
    if (previousUi_) platform::SetUi(previousUi_);
  }
  // The program started with the knowledge base of the direction, the pairs in its memory and
  // the fixture opened in Doc mode through the program's own commands.
  void Start(const std::string& fixture, const fs::path& base,
             const std::vector<std::pair<std::wstring, std::wstring>>& pairs) {
    ASSERT_TRUE(fs::exists(app_test::BuiltProgramFolder() / base))
        << "the build makes its knowledge bases";
    program_ = std::make_unique<app_test::StartedProgram>();
    for (const char* name : {"engkx.bnd", "chnkx.bnd"})
      fs::copy_file(app_test::BuiltProgramFolder() / name, program_->Home() / name);
    fs::create_directories(program_->Home() / base);
    fs::copy(app_test::BuiltProgramFolder() / base, program_->Home() / base);
    file_ = program_->Home() / fs::path(fixture).filename();
    fs::copy_file(fs::path(VELUMIR_FIXTURES) / "rtf" / fixture, file_);
    ASSERT_TRUE(program_->Start());
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); })) << "the main window shown";
    // The knowledge base of the direction its folder names, as 知识库 > 选用 opens it.
    const std::wstring name = platform::Utf8ToWide(base.filename().string());
    const std::wstring direction = name.starts_with(L"中英") ? L"21" : L"12";
    if (common::TheDirection().Code() != direction) {
      const fs::path index = program_->Home() / base / (base.filename().string() + ".idx");
      ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(direction),
                                              platform::Utf8ToWide(index.string())));
    }
    memory::SentLib* library = Doc().Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    for (const auto& [source, target] : pairs) ASSERT_TRUE(library->AddImportedPair(source, target));
    if (!common::TheSettings().localTmFirst.On()) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先
    ASSERT_TRUE(common::TheSettings().localTmFirst.On());
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_VIEW_WORD_MODE));
    ASSERT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
    ui_.files.push_back(platform::Utf8ToWide(file_.string()));
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_OPEN));
    ASSERT_TRUE(WaitFor([&] { return View() && View()->Control(); })) << "the Word view";
    ui_.Clear();
  }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  word::ui::WordFormViewWindow* View() {
    return dynamic_cast<word::ui::WordFormViewWindow*>(frame_->GetWorkView());
  }
  rt::Editor& Text() { return View()->Control()->GetEditor(); }
  editor::ICurSent& CurSent() { return *Doc().Links().curSent; }
  rt::Pos At(std::wstring_view what, rt::Pos offset = 0) {
    const std::size_t at = std::wstring_view(Text().Text()).find(what);
    EXPECT_NE(at, std::wstring::npos) << platform::WideToUtf8(what);
    return static_cast<rt::Pos>(at) + offset;
  }
  // A left click on the Word view where the caret stands at p.
  void ClickAt(rt::Pos p) { app_test::ClickInText(*View()->Control(), p); }
  // Keys as the translator presses them, to the main window.
  void Keys(const std::string& keys) {
    app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) +
                      " key --delay 40 " + keys);
    program_->Settle();
  }
  // The file on disk as another opening of it reads it.
  std::wstring OnDisk() {
    auto app = word::CreateWordApplication();
    return std::wstring(app->GetDocuments().Open(platform::Utf8ToWide(file_.string())).Editor().Text());
  }

  // The current sentence given the target and confirmed with Ctrl+K, then the document saved
  // with Ctrl+S: the saved file's bytes.
  std::string ConfirmAndSave(const std::wstring& targetRtf) {
    CurSent().LoadTranslationRtf(targetRtf);
    Keys("ctrl+k");
    EXPECT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
        << "the pair confirmed";
    Keys("ctrl+s");
    program_->Settle();
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::size_t Count(std::string_view bytes, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  }

  // The sentence at the anchor taken with Ctrl+J, given the target and confirmed with Ctrl+K.
  void ConfirmAt(std::wstring_view anchor, const std::wstring& target) {
    ClickAt(At(anchor, 2));
    Keys("ctrl+j");
    ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
        << "the sentence translated";
    CurSent().LoadTranslationRtf(RtfOf(target));
    Keys("ctrl+k");
    ASSERT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
        << "the pair confirmed";
  }
  static std::wstring RtfOf(const std::wstring& text) {
    std::wstring rtf = L"{\\rtf1\\ansi ";
    for (wchar_t c : text)
      rtf += c == L'{' || c == L'}' || c == L'\\' ? std::wstring{L'\\', c}
             : c < 0x80                          ? std::wstring(1, c)
                                                 : L"\\u" + std::to_wstring(static_cast<int>(c)) + L"?";
    return rtf + L"}";
  }
  bool Enabled(int id) { return frame_->Router().Update(id).enabled; }

  // A click in the paragraph's number and Ctrl+J take the numbered sentence between the marks.
  void TakeNumberedParagraph(const std::string& fixture, const fs::path& base,
                             const std::wstring& sentence) {
    Start(fixture, base, {});
    const std::wstring before(Text().Text());
    ClickAt(At(sentence, 2));
    Keys("ctrl+j");
    ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
        << "the sentence translated";
    EXPECT_EQ(Doc().Sentence().curSource, sentence);
    std::wstring marked = before;
    const std::size_t start = before.find(sentence);
    marked.insert(start + sentence.size(), L"[*}");
    marked.insert(start, L"{*]");
    EXPECT_EQ(std::wstring(Text().Text()), marked);
  }

  std::unique_ptr<app_test::StartedProgram> program_;
  fs::path file_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
};

const fs::path kEnglishChinese = fs::path("KnowledgeLibs") / "英中专利智能知识库";

const std::wstring kAbstract1 = L"The invention discloses a heat dissipation device for a battery pack.";

const std::wstring kTitle = L"Heat dissipation device for a battery pack";
const std::wstring kAbstract2 =
    L"The device comprises a housing (10), a cooling channel (20) and a controller (30).";
const std::wstring kDescription1 = L"The fan (40) is connected to the cooling plate (50).";
const std::wstring kDescription2 =
    L"When the temperature rises, the controller (30) starts the fan (40).";

// Wherever the click puts the caret in a sentence, Ctrl+J takes the sentence from its start,
// and Ctrl+K writes it whole as the pair's source, in the view and on disk.
TEST_F(DocModeRoadTest, AClickInsideAWordTakesTheWholeSentence) {
  Start("libreoffice-patent-en.rtf", kEnglishChinese, {});
  struct Place {
    const char* name;
    std::wstring_view anchor;  // the caret is put this far into the anchor's first occurrence
    rt::Pos offset;
    const std::wstring& sentence;
  };
  const Place places[] = {
      {"inside the title's first word", kTitle, 2, kTitle},
      {"in the middle of a sentence", L"dissipation device for a battery pack.", 4, kAbstract1},
      {"in a second sentence, after a reference sign", L"cooling channel (20)", 3, kAbstract2},
      {"inside the first word of a paragraph's sentence", L"fan (40) is", 1, kDescription1},
      {"in a sentence after a comma", L"controller (30) starts", 4, kDescription2},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    const std::wstring before(Text().Text());
    ASSERT_EQ(before.find(L"{*]"), std::wstring::npos);
    ClickAt(At(place.anchor, place.offset));
    Keys("ctrl+j");
    ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
        << "the sentence translated";
    EXPECT_EQ(Doc().Sentence().curSource, place.sentence);
    std::wstring marked = before;
    const std::size_t start = before.find(place.sentence);
    marked.insert(start + place.sentence.size(), L"[*}");
    marked.insert(start, L"{*]");
    EXPECT_EQ(std::wstring(Text().Text()), marked);

    CurSent().LoadTranslationRtf(L"{\\rtf1\\ansi \\u35793?.}");  // 译.
    Keys("ctrl+k");
    std::wstring written = before;
    written.replace(start, place.sentence.size(), L"{0>" + place.sentence + L"<}00K{>译.<0}");
    ASSERT_TRUE(WaitFor([&] { return std::wstring(Text().Text()) == written; }))
        << "the pair written: " << platform::WideToUtf8(Text().Text());
    EXPECT_EQ(OnDisk(), written);
    EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
  }
}

// A description's paragraph number in brackets belongs to the sentence after it: a click in
// the number and Ctrl+J take both between the working marks, though "]" and "】" are among the
// default sentence delimiters.
TEST_F(DocModeRoadTest, AParagraphNumberStaysWithItsSentence) {
  TakeNumberedParagraph("../app/paragraphs-en.rtf", kEnglishChinese,
                        L"[0005] A first electrode (5) is bonded to the substrate.");
}

TEST_F(DocModeRoadTest, AFullWidthParagraphNumberStaysWithItsSentence) {
  TakeNumberedParagraph("../app/paragraphs-zh.rtf", fs::path("KnowledgeLibs") / "中英专利智能知识库",
                        L"【0005】第一电极(5)粘接至基板。");
}

// A fuzzy memory hit repaired in the sentence editor and confirmed: the document, in the view
// and on disk, holds the target as text, without the units' markup or boundary marks; the
// memory pane shows the stored pair as it was written.
TEST_F(DocModeRoadTest, ARepairedHitConfirmedLeavesNoUnitMarkupInTheDocument) {
  const std::wstring stored = L"The invention discloses a heat dissipation device for a battery module.";
  const std::wstring target = L"本发明公开了一种电池模块的散热装置。";
  Start("libreoffice-patent-en.rtf", kEnglishChinese, {{stored, target}});
  const std::wstring before(Text().Text());
  ClickAt(At(kAbstract1));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  ASSERT_EQ(Doc().Sentence().curSource, kAbstract1);
  ASSERT_TRUE(Doc().Sentence().hasResult) << "the memory's hit";
  const std::wstring pane = Doc().Links().targets->MemoryText();
  EXPECT_NE(pane.find(stored), std::wstring::npos) << platform::WideToUtf8(pane);
  for (std::wstring_view notation : {L"{\\", L"/}", L"\x07"})
    EXPECT_EQ(pane.find(notation), std::wstring::npos) << platform::WideToUtf8(pane);

  Keys("ctrl+k");
  ASSERT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
      << "the pair confirmed";
  const std::wstring text(Text().Text());
  const std::size_t open = text.find(L"{0>" + kAbstract1 + L"<}");
  ASSERT_NE(open, std::wstring::npos) << platform::WideToUtf8(text);
  const std::size_t close = text.find(L"<0}", open);
  ASSERT_NE(close, std::wstring::npos);
  const std::wstring written = text.substr(open, close + 3 - open);
  const std::wstring writtenTarget = written.substr(written.find(L"{>") + 2);
  EXPECT_NE(writtenTarget.find(L"散热装置"), std::wstring::npos) << platform::WideToUtf8(written);
  for (std::wstring_view notation : {L"{\\", L"/}", L"|", L"\x07"})
    EXPECT_EQ(writtenTarget.find(notation), std::wstring::npos) << platform::WideToUtf8(written);
  EXPECT_EQ(OnDisk(), text);
  EXPECT_EQ(text.substr(0, open), before.substr(0, open));
}

const fs::path kChineseEnglish = fs::path("KnowledgeLibs") / "中英专利智能知识库";

// A Chinese stored source is shown in the memory pane as written: the analysis does not put
// blanks between its units.
TEST_F(DocModeRoadTest, AChineseStoredSourceShowsWithoutAnalysisBlanks) {
  const std::wstring source = L"本发明公开了一种电池组的散热装置。";
  Start("libreoffice-patent-zh.rtf", kChineseEnglish,
        {{source, L"The invention discloses a heat dissipation device for a battery pack."}});
  ASSERT_EQ(common::TheDirection().Code(), L"21");
  ClickAt(At(source));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  EXPECT_EQ(Doc().Sentence().curSource, source);
  ASSERT_TRUE(Doc().Sentence().hasResult) << "the memory's hit";
  const std::wstring pane = Doc().Links().targets->MemoryText();
  EXPECT_NE(pane.find(L"] " + source + L"\n"), std::wstring::npos) << platform::WideToUtf8(pane);
}

// A document that LibreOffice wrote with a header, a footer with page numbers, a footnote, a
// bookmark, lists, a style sheet, a shaded table, a picture and a landscape second section:
// confirming the sentence that holds the footnote and saving with Ctrl+S write all of it back,
// the footnote where it stands in the pair's source.
TEST_F(DocModeRoadTest, ConfirmAndSaveKeepWhatTheDocumentHoldsBesideItsText) {
  Start("lo-every-kind.rtf", kEnglishChinese, {});
  ClickAt(At(L"holds two panels", 2));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  const std::wstring source = Doc().Sentence().curSource;
  ASSERT_NE(source.find(L"together"), std::wstring::npos) << platform::WideToUtf8(source);
  // The footnote is one position of the sentence.
  ASSERT_NE(source.find(L"together\uFFFC without"), std::wstring::npos) << platform::WideToUtf8(source);
  const std::string bytes = ConfirmAndSave(L"{\\rtf1\\ansi \\u35793?.}");  // 译.
  const auto count = [&](std::string_view what) { return Count(bytes, what); };
  struct Kept {
    const char* what;
    std::size_t times;
  };
  const Kept kept[] = {
      {"HEADERTEXT}", 2},  // the first section's header, and its page style's copy
      {"FOOTERTEXT Page }", 2},
      {"{\\field{\\*\\fldinst  PAGE }", 4},  // two sections, and their page styles' copies
      {"FOOTNOTETEXT See also", 1},  // with the sentence's source; Doc mode writes targets as text
      {"{\\*\\bkmkstart fastener}", 1},
      {"{\\stylesheet", 1},
      {"{\\*\\listtable", 1},
      {"\\ls2", 2},  // the list paragraphs and the list override table
      {"\\clcbpat", 2},
      {"{\\shp{\\*\\shpinst", 1},
      {"\\sect\\sectd", 1},
      {"\\lndscpsxn", 1},  // the page style; the section gives the landscape size
      {"LANDHEADER second section}", 2},
      {"\\paperh15840\\paperw12240", 1},
  };
  for (const Kept& k : kept) EXPECT_EQ(count(k.what), k.times) << k.what;
  EXPECT_NE(OnDisk().find(L"<}"), std::wstring::npos) << "the pair is on disk";
  // The one question: the target leaves the footnote out, and the translator confirms anyway.
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{ObjectsLeftOut(L"{Object#1}")});
}

// Fields that show nothing (a page number not yet worked out, a shape's field) stand in the
// sentence as one position each; confirming it and saving with Ctrl+S write them back once, in
// the pair's source, with the paragraphs' widow control and the document's.
TEST_F(DocModeRoadTest, FieldsThatShowNothingAndWidowControlSurviveConfirmAndSave) {
  Start("empty-field.rtf", kEnglishChinese, {});
  ClickAt(At(L"of", 1));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  const std::wstring source = Doc().Sentence().curSource;
  EXPECT_NE(source.find(L"Page \uFFFC of \uFFFC here\uFFFC."), std::wstring::npos)
      << platform::WideToUtf8(source);
  const std::string bytes = ConfirmAndSave(L"{\\rtf1\\ansi \\u35793?.}");  // 译.
  const auto count = [&](std::string_view what) { return Count(bytes, what); };
  for (const char* kept : {"PAGE }}{\\fldrslt}}", "{\\field\\flddirty{\\*\\fldinst NUMPAGES }}",
                           "{\\field{\\*\\fldinst SHAPE }{\\fldrslt}}", "\\widowctrl"})
    EXPECT_EQ(count(kept), 1u) << kept << "\n" << bytes;
  EXPECT_GE(count("\\nowidctlpar"), 1u) << bytes;
  EXPECT_GE(count("\\widctlpar"), 1u) << bytes;
  const std::wstring onDisk = OnDisk();
  EXPECT_NE(onDisk.find(L"{0>Page \uFFFC of \uFFFC here\uFFFC.<}"), std::wstring::npos)
      << platform::WideToUtf8(onDisk);
  EXPECT_EQ(ui_.Texts(),
            std::vector<std::wstring>{ObjectsLeftOut(L"{Object#1}、{Object#2}、{Object#3}")});
}

// What LibreOffice prints of a Word file, its header, footer and footnotes with the body: the
// file rendered to PDF with a profile of its own and taken back as text. Empty when either
// tool is missing or the file cannot be read.
std::string RenderedText(const fs::path& file, const fs::path& work) {
  const fs::path out = work / "rendered";
  fs::create_directories(out);
  const std::string quiet = " >/dev/null 2>&1";
  const std::string convert = "soffice -env:UserInstallation=file://" + (work / "lo-profile").string() +
                              " --headless --convert-to pdf --outdir '" + out.string() + "' '" +
                              file.string() + "'" + quiet;
  const fs::path pdf = out / (file.stem().string() + ".pdf");
  const fs::path text = out / (file.stem().string() + ".txt");
  fs::remove(pdf);
  if (std::system(convert.c_str()) != 0 || !fs::exists(pdf)) return {};
  const std::string toText = "pdftotext '" + pdf.string() + "' '" + text.string() + "'" + quiet;
  if (std::system(toText.c_str()) != 0) return {};
  std::ifstream in(text, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool RenderingTools() {
  return std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

const std::wstring kClamp = L"The clamp (10) holds the rail (20) firmly.";
const std::wstring kClampTarget = L"夹具(10)牢固地夹持导轨(20)。";
const std::wstring kHousing = L"The housing has a thickness of 0.8 mm to 1.5 mm.";
const std::wstring kHousingTarget = L"壳体的厚度为0.8 mm至1.5 mm。";

// The target of a document LibreOffice wrote, confirmed in Doc mode under its own name, as the
// translator takes it: 查看译文 and 导出译文 are open to it once it holds pairs, and both write a
// Word file that LibreOffice reads with the confirmed targets, the sentences left as they were,
// no segment or working marks, and the source's header, footer page number and footnote; the
// document itself keeps its pairs and is shown again with 双语翻译.
TEST_F(DocModeRoadTest, TheTargetOfADocumentWithPairsIsACleanWordFile) {
  if (!RenderingTools()) GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  Start("../app/lo-notes-en.docx", kEnglishChinese, {});
  const fs::path bilingual = file_;
  EXPECT_FALSE(Enabled(common::cmd::ID_LANGUAGE_TAR)) << "no pairs yet";
  EXPECT_FALSE(Enabled(common::cmd::ID_FILE_OUTPUT_TAR)) << "no pairs yet";
  ConfirmAt(L"clamp (10)", kClampTarget);
  ConfirmAt(L"housing has", kHousingTarget);
  ASSERT_NE(OnDisk().find(L"{0>" + kClamp + L"<}"), std::wstring::npos) << "the pairs are saved";
  EXPECT_TRUE(Enabled(common::cmd::ID_LANGUAGE_TAR));
  EXPECT_TRUE(Enabled(common::cmd::ID_FILE_OUTPUT_TAR));

  const auto checkTarget = [&](const fs::path& target) {
    SCOPED_TRACE(target.filename().string());
    ASSERT_TRUE(fs::exists(target));
    // PDF text puts blanks where the font changes between Chinese and Latin letters.
    const auto unblanked = [](std::string t) {
      std::erase_if(t, [](char c) { return c == ' ' || c == '\n'; });
      return t;
    };
    const std::string text = unblanked(RenderedText(target, program_->Home()));
    ASSERT_FALSE(text.empty()) << "LibreOffice reads the target";
    for (const std::wstring& kept :
         {kClampTarget, kHousingTarget, std::wstring(L"The spring (30) presses the pad"),
          std::wstring(L"APPLICATION CN 2026-0815"), std::wstring(L"Page 1 of the description"),
          std::wstring(L"NOTEBODY The pad is made of rubber.")})
      EXPECT_NE(text.find(unblanked(platform::WideToUtf8(kept))), std::string::npos)
          << platform::WideToUtf8(kept) << " in:\n" << text;
    for (const std::wstring& gone : {kClamp, kHousing, std::wstring(L"{0>"), std::wstring(L"<}"),
                                     std::wstring(L"{>"), std::wstring(L"<0}"),
                                     std::wstring(L"{*]"), std::wstring(L"[*}")})
      EXPECT_EQ(text.find(unblanked(platform::WideToUtf8(gone))), std::string::npos)
          << platform::WideToUtf8(gone) << " in:\n" << text;
  };

  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_LANGUAGE_TAR));
  program_->Settle();
  const fs::path target = program_->Home() / "lo-notes-en_Tar.docx";
  EXPECT_EQ(Doc().GetPathName(), platform::Utf8ToWide(target.string()));
  EXPECT_EQ(std::wstring(Text().Text()).find(L"<0}"), std::wstring::npos) << "Word shows the target";
  checkTarget(target);
  file_ = bilingual;
  EXPECT_NE(OnDisk().find(L"{0>" + kClamp + L"<}"), std::wstring::npos) << "the document keeps its pairs";

  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_LANGUAGE_BIL));
  program_->Settle();
  EXPECT_EQ(Doc().GetPathName(), platform::Utf8ToWide(bilingual.string()));
  EXPECT_NE(std::wstring(Text().Text()).find(L"{0>" + kClamp + L"<}"), std::wstring::npos);

  const fs::path delivered = program_->Home() / "delivered.docx";
  ui_.files.push_back(platform::Utf8ToWide(delivered.string()));
  ASSERT_TRUE(Enabled(common::cmd::ID_FILE_OUTPUT_TAR));
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_OUTPUT_TAR));
  program_->Settle();
  ASSERT_FALSE(ui_.saveOffers.empty());
  EXPECT_EQ(ui_.saveOffers.back().proposed, platform::Utf8ToWide(target.string()));
  EXPECT_EQ(ui_.saveOffers.back().filters.front().patterns, L"*.docx;*.doc")
      << "the save dialog opens on the target's own format";
  checkTarget(delivered);
  EXPECT_NE(OnDisk().find(L"{0>" + kHousing + L"<}"), std::wstring::npos) << "the document keeps its pairs";
  for (const std::wstring& text : ui_.Texts())
    EXPECT_EQ(text.find(L"没有找到此文件"), std::wstring::npos) << platform::WideToUtf8(text);
}

// A sentence of a document LibreOffice wrote that holds a footnote, translated in Doc mode: the
// footnote stands in the sentence as a placeholder, the target keeps it where the translator
// put it, and the saved Word file holds the footnote's text in the source and in the target;
// the target file holds it once, with the target.
TEST_F(DocModeRoadTest, AFootnoteInAConfirmedTargetIsKeptInTheSavedDocument) {
  if (!RenderingTools()) GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  Start("../app/lo-notes-en.docx", kEnglishChinese, {});
  ClickAt(At(L"spring (30)", 2));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  EXPECT_NE(Doc().Sentence().curSourceMasked.find(L"pad{Object#1} against"), std::wstring::npos)
      << platform::WideToUtf8(Doc().Sentence().curSourceMasked);
  // A target without the mark would drop the footnote: the confirm asks, and No keeps the
  // sentence open with nothing written.
  CurSent().LoadTranslationRtf(RtfOf(L"弹簧(30)把垫压在导轨上。"));
  ui_.answers.push_back(platform::Answer::No);
  Keys("ctrl+k");
  ASSERT_TRUE(WaitFor([&] { return ui_.LastText().find(L"{Object#1}") != std::wstring::npos; }))
      << "the confirm asked about the footnote's mark";
  EXPECT_TRUE(Doc().Sentence().analysedForConfirm) << "nothing confirmed";
  EXPECT_EQ(std::wstring(Text().Text()).find(L"弹簧(30)把垫压在"), std::wstring::npos);
  CurSent().LoadTranslationRtf(RtfOf(L"弹簧(30)把垫{Object#1}压在导轨上。"));
  Keys("ctrl+k");
  ASSERT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
      << "the pair confirmed";
  // The pair taken again shows its target with the placeholder, and a new target keeps it.
  ClickAt(At(L"把垫", 1));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; })) << "the pair taken";
  std::wstring shown;
  CurSent().GetTranslation(shown, false);
  EXPECT_NE(shown.find(L"把垫{Object#1}压在"), std::wstring::npos) << platform::WideToUtf8(shown);
  CurSent().LoadTranslationRtf(RtfOf(L"弹簧(30)将垫{Object#1}压靠在导轨上。"));
  Keys("ctrl+k");
  ASSERT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
      << "the pair confirmed again";
  Keys("ctrl+s");
  program_->Settle();
  const std::wstring onDisk = OnDisk();
  EXPECT_NE(onDisk.find(L"{>弹簧(30)将垫\uFFFC压靠在导轨上。<0}"), std::wstring::npos)
      << platform::WideToUtf8(onDisk);

  const auto rendered = [&](const fs::path& file) {
    std::string text = RenderedText(file, program_->Home());
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string note = "NOTEBODYThepadismadeofrubber.";
  const std::string bilingual = rendered(file_);
  EXPECT_EQ(count(bilingual, note), 2u) << bilingual;
  // (The PDF text of a line with two superscript marks puts them aside.)
  EXPECT_NE(bilingual.find("{>弹簧(30)将垫"), std::string::npos) << bilingual;

  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_LANGUAGE_TAR));
  program_->Settle();
  const std::string target = rendered(program_->Home() / "lo-notes-en_Tar.docx");
  EXPECT_EQ(count(target, note), 1u) << target;
  EXPECT_NE(target.find("弹簧(30)将垫1压靠在导轨上。"), std::string::npos) << target;
  EXPECT_EQ(target.find("Thespring(30)"), std::string::npos) << target;
}

// A sentence with decimals against a stored near sentence of a memory the TMX import made, in
// Doc mode: the editor shows the repaired target, and the document, the saved Word file, its
// target file and the TMX export of every version hold exactly those digits; the TMX tells the
// confirmed pair from one a run wrote.
TEST_F(DocModeRoadTest, RepairedDecimalsAreWrittenAsShownOnEveryRoad) {
  if (!RenderingTools()) GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
  Start("../app/lo-notes-en.docx", kEnglishChinese, {});
  ASSERT_TRUE(common::TheSettings().tmPlusPlus.On()) << "the repair is on as the program starts";
  app_test::ImportTmxPairs(*frame_, ui_, program_->Home(),
                           {{L"The housing has a thickness of 0.5 mm to 2.0 mm.",
                             L"壳体的厚度为0.5 mm至2.0 mm。"}});
  ui_.Clear();
  ClickAt(At(L"housing has", 2));
  Keys("ctrl+j");
  ASSERT_TRUE(WaitFor([&] { return Doc().Sentence().analysedForConfirm; }))
      << "the sentence translated";
  ASSERT_EQ(Doc().Sentence().curSource, kHousing);
  ASSERT_TRUE(Doc().Sentence().hasResult) << "the memory's hit";
  EXPECT_NE(Doc().Sentence().matchField, L"100");
  std::wstring shown;
  CurSent().GetTranslation(shown, false);
  shown = memory::SentLib::StripRepairUnits(shown);
  std::erase(shown, L'\a');
  ASSERT_EQ(shown, kHousingTarget);
  Keys("ctrl+k");
  ASSERT_TRUE(WaitFor([&] { return !Doc().Sentence().analysedForConfirm; }))
      << "the pair confirmed";
  // A pair a run wrote and nobody confirmed, as the full-text pre-translation writes one.
  word::IWordFormView* word = doc::WordViewOf(Doc());
  ASSERT_NE(word, nullptr);
  word->SetSelectionRange(At(kClamp), At(kClamp) + static_cast<rt::Pos>(kClamp.size()));
  word->WriteSegmentTranslation(RtfOf(kClampTarget), L"M88", false, false);
  Keys("ctrl+s");
  program_->Settle();
  const std::wstring written = L"{0>" + kHousing + L"<}";
  const std::wstring text(Text().Text());
  const std::size_t at = text.find(written);
  ASSERT_NE(at, std::wstring::npos) << platform::WideToUtf8(text);
  const std::size_t target = text.find(L"{>", at) + 2;
  EXPECT_EQ(text.substr(target, text.find(L"<0}", target) - target), kHousingTarget);
  EXPECT_EQ(OnDisk(), text);

  for (const auto& [name, version] :
       {std::pair{"1.1", doc::BilingualLayout::Tmx11}, std::pair{"1.4", doc::BilingualLayout::Tmx14},
        std::pair{"1.4b", doc::BilingualLayout::Tmx14b}}) {
    SCOPED_TRACE(name);
    Doc().Layouts().ExportTmx(version);
    const fs::path tmxPath = fs::path(file_).replace_extension(".tmx");
    ASSERT_TRUE(fs::exists(tmxPath));
    const std::string tmx = app_test::FileBytes(tmxPath);
    const auto level = [&](const std::wstring& source) {
      const std::size_t unit = tmx.find("<seg>" + platform::WideToUtf8(source) + "</seg>");
      if (unit == std::string::npos) return std::string("missing");
      const std::size_t tu = tmx.rfind("<tu ", unit);
      const std::string head = tmx.substr(tu, unit - tu);
      return std::string(head.find(">Draft<") != std::string::npos        ? "Draft"
                         : head.find(">Translated<") != std::string::npos ? "Translated"
                                                                           : "none");
    };
    EXPECT_EQ(level(kHousing), "Translated") << tmx;
    EXPECT_EQ(level(kClamp), "Draft") << tmx;
    EXPECT_NE(tmx.find("<seg>" + platform::WideToUtf8(kHousingTarget) + "</seg>"), std::string::npos)
        << tmx;
    fs::remove(tmxPath);
  }

  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_LANGUAGE_TAR));
  program_->Settle();
  std::string rendered = RenderedText(program_->Home() / "lo-notes-en_Tar.docx", program_->Home());
  std::erase_if(rendered, [](char c) { return c == ' ' || c == '\n'; });
  EXPECT_NE(rendered.find("壳体的厚度为0.8mm至1.5mm。"), std::string::npos) << rendered;
}

}  // namespace
