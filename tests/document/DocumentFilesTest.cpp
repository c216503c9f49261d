// The document's files and settings: load and store by file type, the caret in the project,
// save-as naming, the close question, the delimiter lists and the switches read at creation.
#include <filesystem>

#include "DocTestSupport.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocConverter.h"
#include "document/KnowledgeBaseNames.h"
#include "platform/CodePage.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

using doc_test::DocTest;

// Opens and stores files in a scratch folder through the document and compares bytes, text, path
// and messages. The extension of the name picks the way: RTF through the reader and writer, Word
// names through a converter, unknown types as plain text. The outcome also hangs on shared state,
// among it table mode, the project path, the direction and the markup guard, which the base
// fixture resets around each test. The document is made at the first Doc() call and reads its
// switches then, so config.ini has to be written before it.
class DocumentFilesTest : public DocTest {
 protected:
  // Bilingual text with protected, coloured markup and a bold source word.
  void WriteBilingualText() {
    SetText(L"{0>Das Gerät<}00{>设备<0} Rest");
    rt::CharFormat markup;
    // The mask names the properties that SetCharFormat changes and the other fields give their
    // values, so Protected needs its bit in both mask and effects.
    markup.mask = rt::cf::Protected | rt::cf::Color | rt::cf::Size;
    markup.effects = rt::cf::Protected;
    markup.color = rt::Rgb(188, 60, 188);
    markup.height = 130;
    rt::CharFormat bold;
    bold.mask = bold.effects = rt::cf::Bold;
    rt::ProtectMarkupOff unprotected;
    for (const std::wstring mark : {L"{0>", L"<}00{>", L"<0}"}) {
      Select(At(mark), At(mark) + static_cast<rt::Pos>(mark.size()));
      ASSERT_TRUE(Doc().Text().SetCharFormat(markup));
    }
    Select(At(L"Gerät"), At(L"Gerät") + 5);
    ASSERT_TRUE(Doc().Text().SetCharFormat(bold));
    Select(3, 3);
  }
};

TEST_F(DocumentFilesTest, SaveAndReloadKeepTheMarkupAndItsFormat) {
  WriteBilingualText();
  const std::string before = rt::WriteRtf(Doc().Text().Doc());
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"p_Bil.rtf")));
  EXPECT_EQ(ReadBytes(L"p_Bil.rtf"), before);

  doc::CVelumirDoc& doc = Doc();
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.OnOpenDocument(Path(L"p_Bil.rtf")));
  EXPECT_EQ(rt::WriteRtf(doc.Text().Doc()), before);
  const rt::Document& text = doc.Text().Doc();
  const rt::Pos mark = At(L"<}00{>");
  EXPECT_TRUE(text.AllHaveEffect(mark, mark + 6, rt::cf::Protected));
  EXPECT_EQ(text.FormatAt(mark).color, rt::Rgb(188, 60, 188));
  EXPECT_TRUE(text.AllHaveEffect(At(L"Gerät"), At(L"Gerät") + 5, rt::cf::Bold));
  EXPECT_FALSE(text.AnyHasEffect(At(L"Rest"), At(L"Rest") + 4, rt::cf::Bold));
  EXPECT_EQ(doc.GetPathName(), Path(L"p_Bil.rtf"));
  EXPECT_EQ(doc.CurrentFilePath(), Path(L"p_Bil.rtf"));
  EXPECT_FALSE(doc.IsModified());
  // The markup is protected again in the reloaded text.
  Select(mark + 1, mark + 1);
  // The guard is on here, so an insertion inside the six protected characters of "<}00{>" is
  // refused and returns false.
  EXPECT_FALSE(doc.Text().ReplaceSel(L"x"));
}

TEST_F(DocumentFilesTest, ReadsRtfAsOtherProgramsWriteIt) {
  WriteBytes(L"w_Bil.rtf",
             "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
             "{\\colortbl ;\\red188\\green60\\blue188;}\r\n"
             "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20{\\protect\\cf1\\fs13 \\{0>}"
             "\\protect0 Stra\\'df\\u-28635?\\'3f{\\protect\\cf1\\fs13 <\\}00\\{>}"
             "\\'c9\\'e8\\'b1\\'b8{\\protect\\cf1\\fs13 <0\\}}\\par\r\n}");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"w_Bil.rtf")));
  const std::wstring text = Doc().Text().Text();
  // The file holds the target as \'c9\'e8\'b1\'b8, four bytes that make two characters in code
  // page 936.
  EXPECT_EQ(doc::CVelumirDoc::GetPairField(text, 3), L"设备");
  EXPECT_TRUE(Doc().Text().Doc().AllHaveEffect(0, 3, rt::cf::Protected));
  // RTF counts font sizes in half points and the height here counts twentieths of a point, so
  // \fs13 is 6.5 points and reads back as 130.
  EXPECT_EQ(Doc().Text().Doc().FormatAt(0).height, 130);
}

TEST_F(DocumentFilesTest, PlainTextKeepsItsCharactersWithoutATemporaryFile) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The working directory moves into the scratch folder, so a temporary file written under a
  // relative name would turn up where the checks for tmp.txt look.
  std::filesystem::current_path(folder_.Path());
  // Holds characters that GBK lacks, such as ö and ß, and 𝑞, which lies outside the basic plane
  // and takes two units in UTF-16. A detour through the ANSI code page would lose some of them.
  const std::wstring text = L"Größe 尺寸 ① ｘ 𝑞 Ελλάδα";
  struct Case {
    const wchar_t* name;
    std::string bytes;
  } cases[] = {
      {L"u8.txt", platform::WideToUtf8(text + L"\r\nline two")},
      {L"u8bom.txt", "\xEF\xBB\xBF" + platform::WideToUtf8(text + L"\r\nline two")},
      {L"u16.txt", "\xFF\xFE" + platform::WideToUtf16LE(text + L"\r\nline two")},
  };
  // A narrow file of the ANSI code page (GBK), as older editors save it.
  WriteBytes(L"gbk.txt", "\xC9\xE8\xB1\xB8 device\r\n");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"gbk.txt")));
  EXPECT_EQ(Doc().Text().Text(), L"设备 device\r");
  for (const Case& c : cases) {
    WriteBytes(c.name, c.bytes);
    ASSERT_TRUE(Doc().OnOpenDocument(Path(c.name))) << platform::WideToUtf8(c.name);
    EXPECT_EQ(Doc().Text().Text(), text + L"\rline two") << platform::WideToUtf8(c.name);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "tmp.txt"));

  // Stored again as plain text, and nothing lost on the way.
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"out.txt")));
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"out.txt")));
  EXPECT_EQ(Doc().Text().Text(), text + L"\rline two");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "tmp.txt"));
  std::filesystem::current_path(cwd);
}

TEST_F(DocumentFilesTest, TheNameChoosesTheFormat) {
  // A ".txt" holding RTF codes is text; a name in capitals is the same kind.
  WriteBytes(L"codes.txt", "{\\rtf1 {\\b bold}}");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"codes.txt")));
  EXPECT_EQ(Doc().Text().Text(), L"{\\rtf1 {\\b bold}}");
  WriteBytes(L"upper.RTF", "{\\rtf1 {\\b bold}\\par}");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"upper.RTF")));
  EXPECT_EQ(Doc().Text().Text(), L"bold");
  // Unknown types are text.
  SetText(L"{0>a<}00{>b<0}");
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"x.bil")));
  EXPECT_EQ(ReadBytes(L"x.bil"), "{0>a<}00{>b<0}");
}

// Fake converter that notes its calls. ToRtf answers with a fixed text whatever the path, and
// FromRtf reports success without writing a file, so a file that appears after a store would have
// come from the document itself.
class RecordingConverter : public doc::IDocConverter {
 public:
  std::string rtf = "{\\rtf1\\ansi converted\\par}";
  std::vector<std::wstring> toRtf;
  std::vector<std::pair<std::string, std::wstring>> fromRtf;
  std::optional<std::string> ToRtf(const std::wstring& path) override {
    toRtf.push_back(path);
    return rtf;
  }
  bool FromRtf(const std::string& text, const std::wstring& path) override {
    fromRtf.emplace_back(text, path);
    return true;
  }
};

TEST_F(DocumentFilesTest, WordFilesGoThroughTheConverter) {
  RecordingConverter converter;
  // The converter is a local object, so the previous one is kept and put back at the end;
  // otherwise the client would be left with a pointer to a dead object.
  doc::IDocConverter* previous = client_.UseDocConverter(&converter);
  WriteBytes(L"real.docx", std::string("PK\x03\x04 zip bytes", 14));
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"real.docx")));
  EXPECT_EQ(converter.toRtf, std::vector<std::wstring>{Path(L"real.docx")});
  EXPECT_EQ(Doc().Text().Text(), L"converted");

  // A Word name holding RTF (as older project files do) is read as RTF, without converting.
  WriteBytes(L"old_Bil.doc", "{\\rtf1 kept\\par}");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"old_Bil.doc")));
  EXPECT_EQ(Doc().Text().Text(), L"kept");
  // Still one call: the content, not the name, decided that old_Bil.doc needs no conversion.
  EXPECT_EQ(converter.toRtf.size(), 1u);

  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"new.DOCX")));
  ASSERT_EQ(converter.fromRtf.size(), 1u);
  EXPECT_EQ(converter.fromRtf[0].first, rt::WriteRtf(Doc().Text().Doc()));
  EXPECT_EQ(converter.fromRtf[0].second, Path(L"new.DOCX"));
  EXPECT_FALSE(platform::FileExists(Path(L"new.DOCX")));
  client_.UseDocConverter(previous);
}

TEST_F(DocumentFilesTest, WithoutAConverterAWordFileIsRefused) {
  WriteBytes(L"real.doc", std::string("\xD0\xCF\x11\xE0 ole", 8));
  SetText(L"unchanged");
  EXPECT_FALSE(Doc().OnOpenDocument(Path(L"real.doc")));
  EXPECT_EQ(ui_.LastText(), doc::NoConverterMessage(Path(L"real.doc")));
  // A refused open leaves the loaded text as it was. Storing under a Word name fails as well and
  // leaves no file behind.
  EXPECT_EQ(Doc().Text().Text(), L"unchanged");
  EXPECT_FALSE(Doc().OnSaveDocument(Path(L"out.docx")));
  EXPECT_FALSE(platform::FileExists(Path(L"out.docx")));
}

TEST_F(DocumentFilesTest, MissingFilesAreRefused) {
  SetText(L"unchanged");
  EXPECT_FALSE(Doc().OnOpenDocument(Path(L"missing.rtf")));
  EXPECT_EQ(ui_.LastText(), L"无法打开文件：" + Path(L"missing.rtf"));
  EXPECT_EQ(Doc().Text().Text(), L"unchanged");
  // A failed open must not lend its name to the document, or a later save would go to that path.
  EXPECT_EQ(Doc().GetPathName(), L"");
}

// Files that are not what their name says, as a user meets them.
TEST_F(DocumentFilesTest, AForeignFileOpensOnlyAsWhatItIsAndItsFirstSaveAsks) {
  std::string tenLines = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n";
  for (int i = 1; i <= 10; ++i) tenLines += "{\\b line " + std::to_string(i) + "}\\par\r\n";
  tenLines += "}";
  const std::string truncated = tenLines.substr(0, tenLines.find("line 4") - 3);
  // Holds zero bytes, at which a plain conversion from a literal would stop, so the length of 29
  // is given: 8 of signature, 4 of length, 4 of type and 13 of header data.
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29);
  // The literal is split because E is a hex digit: joined up, \x7FE would be read as one escape.
  const std::string elf = std::string("\x7F" "ELF\x02\x01\x01\0", 8) + std::string(24, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    std::wstring text;    // the document after a successful open
    std::wstring notice;  // what the open says ("" for nothing), with <path> for the file's path
  } cases[] = {
      {"whole RTF", tenLines, true,
       L"line 1\rline 2\rline 3\rline 4\rline 5\rline 6\rline 7\rline 8\rline 9\rline 10", L""},
      {"truncated RTF", truncated, true, L"line 1\rline 2\rline 3",
       L"文件<path>的RTF内容不完整（文件在格式组结束之前中断），部分内容未能读出。"},
      {"0-byte", "", true, L"", L"文件<path>不是RTF格式，已作为纯文本打开。"},
      {"plain text named .rtf", platform::WideToCodePage(L"设备说明\r\n第二行", 936), true, L"设备说明\r第二行",
       L"文件<path>不是RTF格式，已作为纯文本打开。"},
      {"UTF-16 text named .rtf", "\xFE\xFF" + std::string("\0a\0b", 4), true, L"ab",
       L"文件<path>不是RTF格式，已作为纯文本打开。"},
      {"PNG named .rtf", png, false, L"", L"无法打开文件：<path>\n该文件既不是RTF文档，也不是可识别的文本文件。"},
      {"ELF named .rtf", elf, false, L"", L"无法打开文件：<path>\n该文件既不是RTF文档，也不是可识别的文本文件。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new document with a known text, so that a refused file can be seen
    // to change nothing.
    ASSERT_TRUE(Doc().OnNewDocument());
    SetText(L"before");
    ui_.shown.clear();
    const std::wstring name = L"report.rtf";
    const std::wstring path = Path(name);
    WriteBytes(name, c.bytes);
    std::wstring notice = c.notice;
    common::ReplaceAllWide(notice, L"<path>", path);
    EXPECT_EQ(Doc().OnOpenDocument(path), c.opens);
    EXPECT_EQ(ui_.Texts(), notice.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{notice});
    if (!c.opens) {
      // Nothing replaced: not the document, not the file.
      EXPECT_EQ(Doc().Text().Text(), L"before");
      EXPECT_EQ(ReadBytes(name), c.bytes);
      continue;
    }
    EXPECT_EQ(Doc().Text().Text(), c.text);
    ui_.shown.clear();
    // No notice means the file was read whole as RTF, so saving over it asks nothing. After a
    // notice, the rest of the loop checks the question that guards the original file.
    if (notice.empty()) {
      ASSERT_TRUE(Doc().OnSaveDocument(path));
      EXPECT_TRUE(ui_.Texts().empty());
      continue;
    }
    const std::wstring question =
        L"文件" + path + L"打开时未能完整读入，保存将以当前内容替换该文件，未读出的内容将丢失。\n是否仍要保存？";
    ui_.answers = {platform::Answer::No};
    EXPECT_FALSE(Doc().OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(name), c.bytes);
    // Saving elsewhere is no replacement.
    ASSERT_TRUE(Doc().OnSaveDocument(Path(L"copy.rtf")));
    // The copy saved in between neither asks nor settles the matter: the question for the original
    // path comes again, so the list below holds it twice, once for No and once for Yes.
    ui_.answers = {platform::Answer::Yes};
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{question, question}));
    EXPECT_TRUE(rt::IsRtfFileStart(ReadBytes(name)));
    // Asked once: the next save goes ahead.
    ui_.shown.clear();
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    EXPECT_TRUE(ui_.Texts().empty());
  }
}

TEST_F(DocumentFilesTest, TextThatDidNotDecodeOpensWithAWarning) {
  // Latin-1 in a GBK system: not GBK, not UTF-8.
  const std::string bytes = platform::WideToCodePage(L"clé à molette", 1252);
  WriteBytes(L"notes.txt", bytes);
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"notes.txt")));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"文件" + Path(L"notes.txt") + L"中有部分字符无法识别，已显示为替换符号。"});
  ui_.answers = {platform::Answer::No};
  EXPECT_FALSE(Doc().OnSaveDocument(Path(L"notes.txt")));
  EXPECT_EQ(ReadBytes(L"notes.txt"), bytes);
}

TEST_F(DocumentFilesTest, StoringWritesTheCaretIntoTheOpenProject) {
  SetText(L"0123456789");
  Select(7, 9);
  rt::seg::SetLastSelStart(4);
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"a.rtf")));
  EXPECT_FALSE(platform::FileExists(Path(L"a.vlp")));  // no project: written nowhere
  EXPECT_EQ(rt::seg::LastSelStart(), 0);

  common::SetProjectInfoPath(Path(L"a.vlp"));
  // With a project path set, LastPos gets the start of the selection 7 to 9, which is 7.
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"a.rtf")));
  EXPECT_EQ(common::settings::ReadNumber(common::settings::keys::LastPos, common::ProjectInfoPath()), 7);
}

TEST_F(DocumentFilesTest, TableModeStreamsNothing) {
  SetText(L"in the editor");
  // In table mode both calls report success without moving any text: no file appears, and the
  // editor keeps its text although the file opened holds another.
  common::SetTableMode(true);
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"t.rtf")));
  EXPECT_FALSE(platform::FileExists(Path(L"t.rtf")));
  WriteBytes(L"u.rtf", "{\\rtf1 other\\par}");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"u.rtf")));
  EXPECT_EQ(Doc().Text().Text(), L"in the editor");
}

TEST_F(DocumentFilesTest, SaveAsProposesTheFirstFreeDefaultName) {
  const std::wstring first = Path(L"Velumir Doc1");
  EXPECT_EQ(Doc().DefaultSaveAsPath(), first);
  WriteBytes(L"Velumir Doc1", "x");
  EXPECT_EQ(Doc().DefaultSaveAsPath(), Path(L"Velumir Doc2"));
  WriteBytes(L"Velumir Doc2.rtf", "x");
  EXPECT_EQ(Doc().DefaultSaveAsPath(), Path(L"Velumir Doc3"));
  // Names without an extension and with .rtf both count as taken, which has led from Doc1 to Doc3
  // so far. The search ends at 19: with all names from 1 to 19 in use, Velumir Doc19 is proposed
  // although it exists.
  for (int n = 3; n <= 19; ++n) WriteBytes(L"Velumir Doc" + std::to_wstring(n), "x");
  EXPECT_EQ(Doc().DefaultSaveAsPath(), Path(L"Velumir Doc19"));

  // The dialog gets that name; the chosen path, with the default extension, becomes the path.
  SetText(L"saved");
  // The recording UI answers the file dialog from this queue. One entry serves the first call; the
  // second finds the queue empty, which counts as Cancel.
  ui_.files.push_back(Path(L"chosen"));
  ASSERT_TRUE(Doc().SaveDocumentAs());
  EXPECT_EQ(Doc().GetPathName(), Path(L"chosen.rtf"));
  EXPECT_EQ(frame_.GetTitleText().find(L"chosen.rtf") != std::wstring::npos, true);
  EXPECT_EQ(app::TheApp().recentFiles.Entry(0), Path(L"chosen.rtf"));
  EXPECT_EQ(Doc().DefaultSaveAsPath(), Path(L"chosen.rtf"));
  // Cancel ends it without a message.
  EXPECT_FALSE(Doc().SaveDocumentAs());
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DocumentFilesTest, CloseAsksAboutUnsavedChanges) {
  EXPECT_TRUE(Doc().SaveModified());
  EXPECT_TRUE(ui_.shown.empty());
  ASSERT_TRUE(Doc().OnOpenDocument([&] {
    WriteBytes(L"m.rtf", "{\\rtf1 text\\par}");
    return Path(L"m.rtf");
  }()));
  Doc().Text().SetSel(0, 0);
  ASSERT_TRUE(Doc().Text().TypeText(L"new "));
  // The answers are used up in this order. Cancel returns false and stops the close; No returns
  // true and leaves both the file and the modified state alone, which is why the third call still
  // stores; Yes writes the text and clears the state.
  ui_.answers = {platform::Answer::Cancel, platform::Answer::No, platform::Answer::Yes};
  EXPECT_FALSE(Doc().SaveModified());
  EXPECT_EQ(ui_.LastText(), L"是否保存对 m.rtf 的更改？");
  EXPECT_TRUE(Doc().SaveModified());
  EXPECT_EQ(ReadBytes(L"m.rtf"), "{\\rtf1 text\\par}");
  EXPECT_TRUE(Doc().SaveModified());
  EXPECT_FALSE(Doc().IsModified());
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"m.rtf")));
  EXPECT_EQ(Doc().Text().Text(), L"new text");
}

TEST_F(DocumentFilesTest, NewDocumentEmptiesTheViewAndNamesItUntitled) {
  SetText(L"{0>a<}00{>b<0}");
  {
    rt::CharFormat protect;
    protect.mask = protect.effects = rt::cf::Protected;
    rt::ProtectMarkupOff unprotected;
    Doc().Text().SelectAll();
    Doc().Text().SetCharFormat(protect);
  }
  // The whole text is protected and the guard is back on here, yet a new document must still empty
  // it, and the guard has to be on afterwards.
  ASSERT_TRUE(Doc().OnNewDocument());
  EXPECT_EQ(Doc().Text().Text(), L"");
  EXPECT_EQ(view_.changeFlags, (std::vector<int>{0, 1}));
  EXPECT_EQ(view_.activateCalls, 1);
  EXPECT_NE(frame_.GetTitleText().find(L"无标题"), std::wstring::npos);
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

TEST_F(DocumentFilesTest, NewDocumentFindsItsViewsAmongTheAttachedOnes) {
  doc::CVelumirDoc document;  // no links given
  fakes::FakeCurSent curSent;
  fakes::FakeTargets targets;
  fakes::FakeVelumirView view;
  document.AttachView(&curSent);
  document.AttachView(&targets);
  document.SetWorkViews(&view, nullptr);
  // OnNewDocument looks through the attached views and fills the links for the editor and the
  // target pane; the bilingual view comes from SetWorkViews.
  ASSERT_TRUE(document.OnNewDocument());
  EXPECT_EQ(document.Links().view, &view);
  EXPECT_EQ(document.Links().curSent, &curSent);
  EXPECT_EQ(document.Links().targets, &targets);
  EXPECT_EQ(view.activateCalls, 1);
  targets.memory = L"hit";
  curSent.content = L"typed";
  document.ClearResultPanes();
  EXPECT_EQ(targets.memory, L"");
  EXPECT_TRUE(curSent.IsEditorEmpty());
  // The table view as work view: the bilingual view is gone from the links.
  fakes::FakeGridView grid;
  // The new pair replaces both work views at once, so the old bilingual view must not stay in the
  // links.
  document.SetWorkViews(nullptr, &grid);
  ASSERT_TRUE(document.OnNewDocument());
  EXPECT_EQ(document.Links().view, nullptr);
  EXPECT_EQ(document.Links().gridView, &grid);
}

// A file given at start-up is opened without a new document first: its sentence results still
// reach the current-sentence editor and the panes.
TEST_F(DocumentFilesTest, OpeningAFileFindsTheViewsToo) {
  SetText(L"First.");
  ASSERT_TRUE(Doc().OnSaveDocument(Path(L"a.rtf")));
  doc::CVelumirDoc document;  // no links given
  fakes::FakeCurSent curSent;
  fakes::FakeTargets targets;
  document.AttachView(&curSent);
  document.AttachView(&targets);
  // The frame's own work view is the bilingual view (the export reduces it to the target).
  struct WorkViewFrame : app::NullMainFrame {
    app::IPaneView* work = nullptr;
    app::IPaneView* GetWorkView() override { return work; }
  } frame;
  fakes::FakeVelumirView view;
  // Neither AttachView nor SetWorkViews has been given this view, so the link can come from the
  // frame's GetWorkView alone.
  frame.work = &view;
  app::IMainFrame& previous = client_.Use(frame);
  ASSERT_TRUE(document.OnOpenDocument(Path(L"a.rtf")));
  client_.Use(previous);
  EXPECT_EQ(document.Links().curSent, &curSent);
  EXPECT_EQ(document.Links().targets, &targets);
  EXPECT_EQ(document.Links().view, &view);
}

TEST_F(DocumentFilesTest, DelimiterListsFollowTheSourceLanguage) {
  struct Case {
    const wchar_t* direction;
    const wchar_t* storedSp;   // nullptr: none
    const wchar_t* writtenSp;  // "<missing>" when nothing is written
    const wchar_t* writtenNsp;
    std::vector<std::wstring> delimiters;
  } cases[] = {
      {L"21", nullptr, L"|，其特征在于|，其中|；|】", L"", {L"，其特征在于", L"，其中", L"；", L"】"}},
      {L"12", nullptr, L"|, characterized|, wherein|;|]|", nullptr, {L", characterized", L", wherein", L";", L"]"}},
      {L"U2", nullptr, L"<missing>", L"<missing>", {}},
      {L"Y1", nullptr, L"<missing>", L"<missing>", {}},
      {L"32", L"|。|x", L"|。|x", L"", {L"。", L"x"}},
  };
  // The first character of the direction is the key in SP and NSP. With nothing stored, keys 2 and
  // 1 write a default list and load it; U and Y write nothing and load nothing. A stored list
  // wins, as for 3: "|。|x" stays as it is and is split at the bars into two delimiters.
  for (const Case& c : cases) {
    common::SetDirection(common::Direction::FromCode(c.direction));
    const std::wstring key(1, c.direction[0]);
    if (c.storedSp) SetConfig(L"SP", key, c.storedSp);
    Doc().LoadSentenceDelimiters();
    const std::string name = platform::WideToUtf8(key);
    EXPECT_EQ(doc::SentenceDelimiters(), c.delimiters) << name;
    EXPECT_EQ(Config(L"SP", key), c.writtenSp) << name;
    // The nullptr leaves the long English list unchecked here; it is looked at after the loop. An
    // empty string differs from "<missing>": the key is there, with no value.
    if (c.writtenNsp) {
      EXPECT_EQ(Config(L"NSP", key), c.writtenNsp) << name;
    }
  }
  // The English abbreviations are the non-delimiters of English; the dictionary sees them too.
  common::SetDirection(common::Direction::FromCode(L"12"));
  Doc().LoadSentenceDelimiters();
  ASSERT_EQ(dict::NspList().size(), 36u);
  EXPECT_EQ(dict::NspList().front(), L"A.M.");
  EXPECT_EQ(dict::NspList().back(), L"US.");
  EXPECT_EQ(&dict::NspList(), &dict::NspList());
  // Another direction replaces the lists instead of adding to them.
  common::SetDirection(common::Direction::FromCode(L"21"));
  Doc().LoadSentenceDelimiters();
  // Four delimiters, not eight: the English four are gone, and the no-split words with them.
  EXPECT_EQ(doc::SentenceDelimiters().size(), 4u);
  EXPECT_TRUE(dict::NspList().empty());
}

TEST_F(DocumentFilesTest, SwitchesAreReadAtCreation) {
  SetConfig(L"RQX60", L"MatchRate", L"75");
  SetConfig(L"RQX60", L"QC", L"YES");
  SetConfig(L"RQX60", L"AUTOPOPMATCH", L"7");
  SetConfig(L"LIB", L"MatchOnly100", L"1");
  SetConfig(L"PROJECT", L"ProjectType", L"doc");
  SetConfig(L"QORVANT", L"Term2Agi", L"1");
  common::SetTableMode(true);
  rt::SetProtectMarkup(false);
  // This first call creates the document, which is the moment the settings above are read.
  // Creation also switches table mode off and the markup guard on, so both were set the other way
  // before.
  Doc();
  EXPECT_FLOAT_EQ(common::TheSettings().matchRate.Threshold(), 0.75f);
  EXPECT_EQ(common::TheSettings().matchRate.Text(), L"75");
  EXPECT_TRUE(common::TheSettings().qcOnConfirm.On());
  EXPECT_EQ(qc_.settingsLoaded, 1);
  EXPECT_TRUE(common::TheSettings().autoPopMatch.On());
  EXPECT_TRUE(Doc().Switches().matchOnly100);
  EXPECT_TRUE(Doc().Switches().termToGen);
  EXPECT_FALSE(Doc().Switches().termNew);
  EXPECT_EQ(common::TheSettings().projectType.Text(), L"doc");
  EXPECT_FALSE(common::TableMode());
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  EXPECT_TRUE(Doc().NewWordCloud());

  // Dropping the document makes the next Doc() call build a new one that reads the file again. A
  // match rate that is no number gives a threshold of 0.
  doc_.reset();
  SetConfig(L"RQX60", L"MatchRate", L"about eighty");
  SetConfig(L"RQX60", L"AUTOPOPMATCH", L"0");
  Doc();
  EXPECT_FLOAT_EQ(common::TheSettings().matchRate.Threshold(), 0.0f);
  EXPECT_FALSE(common::TheSettings().autoPopMatch.On());
}

TEST(DocumentConstantsTest, EngineCodesCountAnEmptyFieldAsTranslated) {
  const std::wstring_view codes = doc::SentenceTranslation::engineCodes;
  // The codes stand between bars, so an empty field is looked up as "||". The list has to contain
  // that empty entry, or a field without a code would not be found.
  for (const wchar_t* field : {L"GG", L"HD", L""}) {
    EXPECT_NE(codes.find(L"|" + std::wstring(field) + L"|"), std::wstring_view::npos) << field;
  }
  EXPECT_EQ(codes.find(L"|MT|"), std::wstring_view::npos);
  EXPECT_EQ(doc::CVelumirDoc::bracketPairs, L"[] |【】|〖〗");
  EXPECT_EQ(doc::DirectionName(L"12"), L"英中");
  EXPECT_EQ(doc::DirectionName(L"A2"), L"萄中");
  EXPECT_EQ(doc::DirectionName(L"Y"), L"阿");
}

}  // namespace
