// The documents of the Word layer: opening by content, names and formats, saving in place and
// under another name, closing, and the application's own state.
#include <sys/stat.h>

#include "WordTestSupport.h"
#include "document/DocConverter.h"
#include "fakes/FakeDocumentClient.h"
#include "services/IDocumentClient.h"
#include "document/LibreOfficeConverter.h"
#include "platform/Paths.h"
#include "richtext/Editor.h"
#include "word/WordText.h"

namespace {

using namespace word;
using word_test::WordTest;

// RTF as another program writes it: a style sheet, an unknown destination, a header and a
// picture, none of which the canonical writer would give back as they stand.
const std::string kForeignRtf =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Other 1.0;}{\\header head\\par}\r\n"
    "\\pard\\plain\\f0\\fs21 Claim 1.{\\v hidden}\\line next\\par\r\n"
    "{\\pict\\pngblip\\picw10\\pich10 89504e47}\\par\r\n}";

// The cases cross names with contents: "rtf-named.docx" starts with "{\rtf1" and opens as Rtf,
// while "plain.rtf" lacks that start and opens as Text. GetSaveFormat must report what was found
// in the bytes, since a later Save writes in that format.
TEST_F(WordTest, OpenTellsTheFormatByContentNotByName) {
  struct Case {
    const wchar_t* name;
    std::string bytes;
    int format;
    // Paragraphs are separated by a lone CR in the model, so "one\r\ntwo" reads as "one\rtwo". The
    // closing \par of the RTF cases adds no trailing CR to the text.
    std::wstring text;
  };
  const Case cases[] = {
      {L"a.rtf", "{\\rtf1\\ansi hello\\par}", format::Rtf, L"hello"},
      {L"rtf-named.docx", "{\\rtf1\\ansi inside\\par}", format::Rtf, L"inside"},
      {L"plain.txt", "one\r\ntwo", format::Text, L"one\rtwo"},
      {L"plain.rtf", "not rtf at all", format::Text, L"not rtf at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    WriteBytes(c.name, c.bytes);
    IWordDocument& doc = app_->GetDocuments().Open(Path(c.name));
    EXPECT_EQ(doc.GetSaveFormat(), c.format);
    EXPECT_EQ(doc.GetName(), c.name);
    // GetPath gives the folder alone and GetName the file name with its extension; neither is the
    // full path passed to Open.
    EXPECT_EQ(doc.GetPath(), folder_.Wide());
    EXPECT_EQ(doc.Editor().Text(), c.text);
    EXPECT_EQ(app_->GetActiveDocument(), &doc);
  }
  // Nothing is closed inside the loop, so all four documents are still open here, each having
  // become the active one in its turn.
  EXPECT_EQ(app_->GetDocuments().GetCount(), 4);
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(WordTest, SniffsWordSignaturesAndNamesFormats) {
  EXPECT_EQ(SniffFormat(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12)), format::Doc);
  // The leading bytes alone decide: "rest" after the signature is no valid archive, yet the answer
  // is Docx.
  EXPECT_EQ(SniffFormat(std::string("PK\x03\x04rest", 8)), format::Docx);
  EXPECT_EQ(SniffFormat("{\\rtf1}"), format::Rtf);
  // Empty content matches no signature and falls back to Text, so a zero-length file counts as
  // plain text.
  EXPECT_EQ(SniffFormat(""), format::Text);
  // The second argument is what comes back for an extension that is not known. The value -5 shows
  // whether it was used: ".DOCX" and ".Doc" match whatever their case, while ".odt" returns -5.
  EXPECT_EQ(FormatForName(L"/a/B.DOCX", -5), format::Docx);
  EXPECT_EQ(FormatForName(L"/a/b.Doc", -5), format::Doc);
  EXPECT_EQ(FormatForName(L"/a/b.txt", -5), format::Text);
  EXPECT_EQ(FormatForName(L"/a/b.rtf", -5), format::Rtf);
  EXPECT_EQ(FormatForName(L"/a/b.odt", -5), -5);
}

// Until the document is edited, saving as RTF must give back the bytes that were read, not a fresh
// rendering by the model. That holds for Save and for SaveAs under another name, which also makes
// copy.rtf the target of later saves.
TEST_F(WordTest, OpenThenSaveOfRtfChangesNoByte) {
  WriteBytes(L"foreign.rtf", kForeignRtf);
  IWordDocument& doc = app_->GetDocuments().Open(Path(L"foreign.rtf"));
  doc.Save();
  EXPECT_EQ(ReadBytes(L"foreign.rtf"), kForeignRtf);
  doc.SaveAs(Path(L"copy.rtf"), format::Rtf);
  EXPECT_EQ(ReadBytes(L"copy.rtf"), kForeignRtf);
  EXPECT_EQ(doc.GetName(), L"copy.rtf");

  // An edited document is written by the model, and what it wrote reads back the same.
  IWordSelection& sel = *app_->GetSelection();
  // Positions count from 0 and the end is exclusive, so 0 to 5 covers "Claim". The replacement has
  // the same length, and the text then begins "CLAIM 1.".
  sel.SetStart(0);
  sel.SetEnd(5);
  sel.SetText(L"CLAIM");
  doc.Save();
  const std::string written = ReadBytes(L"copy.rtf");
  EXPECT_NE(written, kForeignRtf);
  EXPECT_EQ(doc.Editor().Text().substr(0, 8), L"CLAIM 1.");
  // A separate application is needed to read the file again: the first one still has copy.rtf open
  // and would return that document instead.
  auto second = CreateWordApplication();
  IWordDocument& reread = second->GetDocuments().Open(Path(L"copy.rtf"));
  EXPECT_EQ(reread.Editor().Text(), doc.Editor().Text());
  reread.Save();
  EXPECT_EQ(ReadBytes(L"copy.rtf"), written);
  // The picture must survive the model's own writing as the single object of the reread document.
  EXPECT_EQ(reread.Editor().Doc().ObjectCount(), 1u);
}

TEST_F(WordTest, WordFilesWithoutConverterGiveItsErrorAndOthersStillOpen) {
  // The test depends on no converter being installed, so it stops here if another one is in place.
  ASSERT_EQ(&doc::Client().DocConverter(), &doc::NoDocConverter());
  WriteBytes(L"a.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(500, '\0'));
  WriteBytes(L"b.docx", std::string("PK\x03\x04", 4) + "zip");
  for (const wchar_t* name : {L"a.doc", L"b.docx"}) {
    // Messages accumulate, so they are cleared for each file and the comparison below sees one
    // message only.
    ui_.Clear();
    EXPECT_THROW(app_->GetDocuments().Open(Path(name)), WordError);
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{doc::NoConverterMessage(Path(name))});
  }
  // A failed Open must leave no half-opened document behind. With none open, the active document
  // and the selection are null pointers, which callers have to check.
  EXPECT_EQ(app_->GetDocuments().GetCount(), 0);
  EXPECT_EQ(app_->GetActiveDocument(), nullptr);
  EXPECT_EQ(app_->GetSelection(), nullptr);

  // Saving in a Word format without a converter fails the same way and leaves no file.
  WriteBytes(L"c.rtf", "{\\rtf1 c\\par}");
  IWordDocument& doc = app_->GetDocuments().Open(Path(L"c.rtf"));
  ui_.Clear();
  EXPECT_THROW(doc.SaveAs(Path(L"c.docx"), format::Docx), WordError);
  EXPECT_FALSE(platform::FileExists(Path(L"c.docx")));
  // The failed SaveAs must not rename the document, or the next Save would go to a file that was
  // never written.
  EXPECT_EQ(doc.GetName(), L"c.rtf");
  EXPECT_EQ(ui_.Texts().size(), 1u);
  // The three files are a.doc, b.docx and c.rtf.
  EXPECT_EQ(platform::ListFolder(folder_.Wide()).size(), 3u);  // no temporary file left
}

TEST_F(WordTest, MissingFileRaisesAndOpeningAnOpenFileReturnsIt) {
  EXPECT_THROW(app_->GetDocuments().Open(Path(L"none.rtf")), WordError);
  WriteBytes(L"a.rtf", "{\\rtf1 a\\par}");
  IWordDocument& a = app_->GetDocuments().Open(Path(L"a.rtf"));
  // The new document takes over as active, so the second Open of a.rtf has to activate the first
  // one again, not merely find it.
  IWordDocument& b = app_->GetDocuments().Add();
  EXPECT_EQ(app_->GetActiveDocument(), &b);
  EXPECT_EQ(&app_->GetDocuments().Open(Path(L"a.rtf")), &a);
  EXPECT_EQ(app_->GetActiveDocument(), &a);
  EXPECT_EQ(app_->GetDocuments().GetCount(), 2);
}

TEST_F(WordTest, DocxRoundTripThroughLibreOffice) {
  doc::LibreOfficeConverter converter;
  if (!converter.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  // Declared after the converter it refers to, so it is destroyed first.
  fakes::ScopedDocConverter installed(converter);
  WriteBytes(L"a.rtf", "{\\rtf1\\ansi Claim one: \\u20013?\\u25991?.\\par}");
  IWordDocument& doc = app_->GetDocuments().Open(Path(L"a.rtf"));
  doc.SaveAs(Path(L"a.docx"), format::Docx);
  EXPECT_EQ(ReadBytes(L"a.docx").substr(0, 2), "PK");
  EXPECT_EQ(doc.GetSaveFormat(), format::Docx);
  auto second = CreateWordApplication();
  IWordDocument& reread = second->GetDocuments().Open(Path(L"a.docx"));
  EXPECT_EQ(reread.GetSaveFormat(), format::Docx);
  EXPECT_NE(reread.Editor().Text().find(L"Claim one: 中文."), std::wstring::npos);

  // RTF as LibreOffice writes it comes back byte for byte from an unchanged document.
  const std::optional<std::string> foreign = converter.ToRtf(Path(L"a.docx"));
  ASSERT_TRUE(foreign);
  WriteBytes(L"lo.rtf", *foreign);
  second->GetDocuments().Open(Path(L"lo.rtf")).Save();
  EXPECT_EQ(ReadBytes(L"lo.rtf"), *foreign);
}

TEST_F(WordTest, AddNamesUntitledAndSaveAsksForAName) {
  IWordDocument& doc = app_->GetDocuments().Add();
  EXPECT_EQ(doc.GetName(), L"文档1");
  EXPECT_EQ(doc.GetPath(), L"");
  EXPECT_EQ(app_->GetDocuments().Add().GetName(), L"文档2");
  // The second Add left 文档2 active, and the selection follows the active document. Without this
  // call the text would go into the wrong one.
  doc.Activate();
  app_->GetSelection()->SetText(L"new text");
  // Cancelled: an error, nothing written.
  EXPECT_THROW(doc.Save(), WordError);
  // The queued path is the answer to the save chooser; with the queue empty, the Save above
  // counted as cancelled.
  ui_.files.push_back(Path(L"named.rtf"));
  doc.Save();
  EXPECT_EQ(doc.GetName(), L"named.rtf");
  EXPECT_EQ(doc.GetPath(), folder_.Wide());
  EXPECT_EQ(doc.GetSaveFormat(), format::Rtf);
  EXPECT_NE(ReadBytes(L"named.rtf").find("new text"), std::string::npos);
  EXPECT_FALSE(doc.Editor().IsModified());
}

TEST_F(WordTest, SaveAsWritesTheAskedFormat) {
  IWordSelection& sel = OpenRtf("{\\rtf1\\ansi one\\par two\\par}");
  (void)sel;
  IWordDocument& doc = *app_->GetActiveDocument();
  doc.SaveAs(Path(L"out.txt"), format::Text);
  // Each CR of the model is written as CR LF, with no line end after the last paragraph.
  EXPECT_EQ(ReadBytes(L"out.txt"), "one\r\ntwo");
  EXPECT_EQ(doc.GetSaveFormat(), format::Text);
  doc.SaveAs(Path(L"out.rtf"), format::Rtf);
  EXPECT_EQ(ReadBytes(L"out.rtf").substr(0, 5), "{\\rtf");
  // An unknown format number and an empty path both raise, and the name stays that of the last
  // successful SaveAs.
  EXPECT_THROW(doc.SaveAs(Path(L"out.odt"), 99), WordError);
  EXPECT_THROW(doc.SaveAs(L"", format::Rtf), WordError);
  EXPECT_EQ(doc.GetName(), L"out.rtf");
}

TEST_F(WordTest, CloseAsksAboutChangesAndKeepsTheRestOpen) {
  WriteBytes(L"a.rtf", "{\\rtf1 a\\par}");
  IWordDocument& a = app_->GetDocuments().Open(Path(L"a.rtf"));
  IWordDocument& b = app_->GetDocuments().Add();
  b.Close();  // unchanged: no question
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(app_->GetActiveDocument(), &a);
  // The selection of the opened document is an empty one at its start, so "x" goes in before "a",
  // giving the "xa" looked for in the file below.
  app_->GetSelection()->SetText(L"x");
  // Cancel makes Close raise and keeps the document open with its edit, so the second Close can
  // still save it on Yes.
  ui_.answers.push_back(platform::Answer::Cancel);
  EXPECT_THROW(a.Close(), WordError);
  EXPECT_EQ(ui_.LastText(), L"是否保存对“a.rtf”的更改？");
  ui_.answers.push_back(platform::Answer::Yes);
  a.Close();
  EXPECT_EQ(app_->GetDocuments().GetCount(), 0);
  EXPECT_NE(ReadBytes(L"a.rtf").find("xa\\par"), std::string::npos);

  app_->GetDocuments().Open(Path(L"a.rtf"));
  app_->GetSelection()->SetText(L"lost");
  app_->GetDocuments().Add();
  // Closing the collection closes both documents, the edited and the new one. DoNotSave drops the
  // edit, so "lost" must be absent from the file.
  app_->GetDocuments().Close(SaveChanges::DoNotSave);
  EXPECT_EQ(app_->GetDocuments().GetCount(), 0);
  EXPECT_EQ(ReadBytes(L"a.rtf").find("lost"), std::string::npos);
}

TEST_F(WordTest, ApplicationStateIsKeptAndTwoApplicationsAreIndependent) {
  app_->SetVisible(true);
  app_->SetDisplayStatusBar(false);
  app_->SetProperty452(false);
  app_->SetProperty455(false);
  EXPECT_TRUE(app_->GetVisible());
  EXPECT_FALSE(app_->GetDisplayStatusBar());
  EXPECT_FALSE(app_->GetProperty452());
  EXPECT_FALSE(app_->GetProperty455());
  // std::stoi reads the leading digits and stops at the first other character, so text after the
  // major number does not matter.
  EXPECT_EQ(std::stoi(app_->GetVersion()), 11);
  IWordCommandBars& bars = app_->GetCommandBars();
  ASSERT_GT(bars.GetCount(), 144);
  EXPECT_TRUE(bars.GetItem(1).GetEnabled());
  bars.GetItem(1).SetEnabled(false);
  EXPECT_FALSE(bars.GetItem(1).GetEnabled());
  EXPECT_TRUE(bars.GetItem(2).GetEnabled());
  // Items are numbered from 1 to GetCount() inclusive; 0 and one past the count raise.
  EXPECT_THROW(bars.GetItem(0), WordError);
  EXPECT_THROW(bars.GetItem(static_cast<short>(bars.GetCount() + 1)), WordError);

  auto second = CreateWordApplication();
  EXPECT_FALSE(second->GetVisible());
  // Bar 1 was disabled in the first application only, so a new one must still have it enabled.
  EXPECT_TRUE(second->GetCommandBars().GetItem(1).GetEnabled());
  app_->GetDocuments().Add();
  EXPECT_EQ(second->GetDocuments().GetCount(), 0);
  EXPECT_EQ(second->GetActiveDocument(), nullptr);
  app_->Quit(SaveChanges::DoNotSave);
  EXPECT_EQ(app_->GetDocuments().GetCount(), 0);
}

}  // namespace
