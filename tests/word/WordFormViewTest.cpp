// The Doc-mode work view without its window: its start and end over the Word layer, the
// questions before a document with unsaved changes goes, its command table, the document path
// and the font boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "fakes/FakeClipboard.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/RtfWriter.h"
#include "services/IMainFrame.h"
#include "word/WordFormView.h"
#include "word/WordTestSupport.h"

namespace {

using platform::Answer;
using word::IWordApplication;

// What the window would do, noted.
class View : public word::WordFormView {
 public:
  explicit View(word::IWordClient& client) : WordFormView(client) {}
  std::vector<rt::Editor*> shown;  // the editor shown after each change, null for none
  int released = 0;
  std::vector<bool> findOpened;  // replace flags
  int pasteSpecial = 0;

 protected:
  // The active editor is noted at the moment of the call, so a test can tell whether the view
  // showed the document after the change and not before it.
  void ShowActiveDocument() override { shown.push_back(ActiveEditor()); }
  void ReleaseDocument() override { ++released; }
  void OpenFindDialog(bool replace) override { findOpened.push_back(replace); }
  void OpenPasteSpecial() override { ++pasteSpecial; }
};

// A frame whose format boxes hold the texts given.
class BoxFrame : public app::NullMainFrame {
 public:
  // Keyed by the control's command id. A box not listed reads as empty text.
  std::map<int, std::wstring> boxes;
  std::wstring FormatBoxText(int id) const override {
    auto it = boxes.find(id);
    return it == boxes.end() ? std::wstring() : it->second;
  }
};

// Runs the view in a scratch program folder with recorded messages. Questions take their replies
// from ui_.answers and file choosers from ui_.files, so a test fills these before it calls the
// view.
class WordFormViewTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // An empty factory selects the layer's own application. The one replaced is kept, as the
    // setting is global and outlives the test.
    previousFactory_ = word::SetApplicationFactory({});
  }
  void TearDown() override {
    // The view goes first, while the client, the recorded messages and the program folder it may
    // use still exist.
    view_.reset();
    word::SetApplicationFactory(std::move(previousFactory_));
    ProgramFolderTest::TearDown();
  }

  View& Start() {
    view_ = std::make_unique<View>(client_);
    EXPECT_TRUE(view_->StartWord());
    return *view_;
  }
  // Valid between a successful StartWord and EndWord; outside that span Application() is null.
  IWordApplication& App() { return *view_->Application(); }
  rt::Editor& Active() { return *view_->ActiveEditor(); }
  // Writes an RTF file and opens it through the view's own open command.
  void OpenFile(const std::wstring& name, const std::string& rtf) {
    WriteFile(name, rtf);
    ui_.files.push_back(Path(name));
    view_->RunFileOpen();
  }
  std::string Read(const std::wstring& name) const {
    std::string bytes;
    platform::ReadFileBytes(Path(name), bytes);
    return bytes;
  }
  void Select(rt::Pos start, rt::Pos end) {
    // Start may push End ahead of it, and the End set next then fixes the range, so the old
    // selection has no effect.
    App().GetSelection()->SetStart(start);
    App().GetSelection()->SetEnd(end);
  }

  platform::ScopedRecordingUi ui_;
  word_test::TestWordClient client_;
  // Declared after client_, which it refers to, so it is also destroyed before it.
  std::unique_ptr<View> view_;
  word::ApplicationFactory previousFactory_;
};

// A factory that returns null and one that throws are handled alike: one message, and the program
// is switched to RTF mode in the settings and in the configuration.
TEST_F(WordFormViewTest, StartWithAWorkingOrAFailingFactory) {
  struct Case {
    const char* name;
    word::ApplicationFactory factory;
    bool starts;
  };
  const Case cases[] = {
      {"the layer's own application", {}, true},
      {"a factory that gives none", [] { return std::unique_ptr<IWordApplication>(); }, false},
      {"a factory that fails",
       []() -> std::unique_ptr<IWordApplication> { throw word::WordError("no layer"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    // The starting state is mixed so that either outcome has something to change. Success must
    // clear the failure flag and set the work mode to Doc, and failure must rewrite the
    // configuration from Doc to Rtf.
    SetConfig(L"WORDMODE", L"Mode", L"Doc");
    common::TheSettings().workMode = common::WorkMode::Rtf;
    common::TheSettings().wordStartFailed = true;  // as the start-up leaves it
    word::SetApplicationFactory(c.factory);
    View view(client_);
    EXPECT_EQ(view.StartWord(), c.starts);
    if (c.starts) {
      EXPECT_TRUE(ui_.Texts().empty());
      EXPECT_FALSE(common::TheSettings().wordStartFailed);
      EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
      EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Doc");
      ASSERT_NE(view.Application(), nullptr);
      // A successful start leaves one empty document, which is already shown, so there is an
      // active editor from the beginning.
      EXPECT_EQ(view.Application()->GetDocuments().GetCount(), 1);  // the empty document
      EXPECT_TRUE(view.Application()->GetVisible());
      EXPECT_EQ(view.shown.back(), view.ActiveEditor());
      EXPECT_EQ(view.ShadedFlag(), 0);
    } else {
      EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"启动文档编辑服务失败，已改用RTF模式。"});
      EXPECT_TRUE(common::TheSettings().wordStartFailed);
      EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
      EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
      EXPECT_EQ(view.Application(), nullptr);
      // The commands of a view that did not start do nothing.
      std::wstring folder = L"f", name = L"n";
      EXPECT_EQ(view.GetDocumentPath(folder, name), L"");
      view.RunWordMacro(L"Bold");
      view.NewDocument();
      // With no application there is nothing to ask about, and true lets the caller go on closing.
      EXPECT_TRUE(view.CloseDocuments(true));
    }
    // Ending is allowed after a failed start too, and leaves the application null in both cases.
    view.EndWord();
    EXPECT_EQ(view.Application(), nullptr);
  }
}

TEST_F(WordFormViewTest, OpenedNewAndClosedDocumentsAreShown) {
  View& view = Start();
  // Kept for the comparison of addresses below and not used to reach the editor after its document
  // has closed.
  rt::Editor* empty = view.ActiveEditor();
  OpenFile(L"a.rtf", "{\\rtf1 alpha\\par}");
  ASSERT_NE(view.ActiveEditor(), empty);
  EXPECT_EQ(view.shown.back(), view.ActiveEditor());
  EXPECT_EQ(Active().Text(), L"alpha");
  EXPECT_EQ(view.WindowText(), L"a.rtf");

  // File new: the documents go (the changed one after its question), a new one is shown.
  Select(5, 5);
  App().GetSelection()->SetText(L"!");
  ui_.answers = {Answer::No};
  const int releasedBefore = view.released;
  view.NewDocument();
  // Two documents are open, but the empty one from the start has no changes and goes without a
  // question.
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否保存对“a.rtf”的更改？"});
  EXPECT_EQ(Read(L"a.rtf"), "{\\rtf1 alpha\\par}");
  EXPECT_EQ(App().GetDocuments().GetCount(), 1);
  // The two are the empty document of the start and a.rtf. Counting from releasedBefore leaves out
  // any release made while opening.
  EXPECT_EQ(view.released - releasedBefore, 2);  // each closing document let go first
  EXPECT_EQ(view.shown.back(), view.ActiveEditor());
  // An empty path marks the new document as one that has never been saved.
  EXPECT_EQ(App().GetActiveDocument()->GetPath(), L"");

  // Cancelled: the changed document stays, no new one comes.
  App().GetSelection()->SetText(L"kept");
  ui_.answers = {Answer::Cancel};
  view.NewDocument();
  EXPECT_EQ(App().GetDocuments().GetCount(), 1);
  EXPECT_EQ(Active().Text(), L"kept");
}

// The answer decides what happens to the file and to the document. No closes the document and
// leaves the file alone; Yes saves it, and the saved document is still open when the call returns
// true. Cancel returns false and keeps everything.
TEST_F(WordFormViewTest, NoDocumentWithChangesGoesWithoutItsQuestion) {
  struct Case {
    const char* name;
    bool saved;            // the document has a file
    bool allowCancel;
    // Used up in order, one for each question. In "a name not given asks again" the Yes leads to a
    // chooser with no file, so the question returns and takes the Cancel: two questions, and the
    // result is false.
    std::vector<Answer> answers;
    std::vector<std::wstring> files;  // the save chooser's answers
    bool result;
    std::string file;      // what a.rtf holds afterwards ("" when none)
    int questions;
    int documentsLeft;
  };
  const std::string original = "{\\rtf1 one\\par}";
  const Case cases[] = {
      {"yes saves in place", true, true, {Answer::Yes}, {}, true, "x", 1, 1},
      {"no drops the changes", true, true, {Answer::No}, {}, true, original, 1, 0},
      {"cancel keeps the view", true, true, {Answer::Cancel}, {}, false, original, 1, 1},
      {"yes on a new document asks its name", false, true, {Answer::Yes}, {L"a.rtf"}, true, "x", 1, 1},
      {"a name not given asks again", false, true, {Answer::Yes, Answer::Cancel}, {}, false, "", 2, 1},
      {"the end without cancel asks again", false, false, {Answer::Yes, Answer::No}, {}, true, "", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have saved this file, and the cases with a new document expect it to be
    // absent at the end.
    std::filesystem::remove(platform::WideToUtf8(Path(L"a.rtf")));
    View& view = Start();
    if (c.saved) {
      OpenFile(L"a.rtf", original);
      // The empty document of the start goes with no question.
      App().GetDocuments().Item(1).Close(word::SaveChanges::Prompt);
    }
    Select(0, 0);
    App().GetSelection()->SetText(L"QQ");
    // Cleared after the setup, so that the count below covers the questions of the closing alone.
    ui_.Clear();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    ui_.files.clear();
    for (const std::wstring& file : c.files) ui_.files.push_back(Path(file));
    EXPECT_EQ(view.CloseDocuments(c.allowCancel), c.result);
    EXPECT_EQ(static_cast<int>(ui_.shown.size()), c.questions);
    // A document without a file is asked about under its provisional name.
    const std::wstring name = c.saved ? L"a.rtf" : L"文档1";
    EXPECT_EQ(ui_.shown.front().text, L"是否保存对“" + name + L"”的更改？");
    // When cancelling is not allowed the question has no Cancel button, so Yes and No are the only
    // replies.
    EXPECT_EQ(ui_.shown.front().buttons,
              c.allowCancel ? platform::Buttons::YesNoCancel : platform::Buttons::YesNo);
    const std::string written = Read(L"a.rtf");
    // "x" is a mark of the table and not the content: the file must hold the typed QQ, while other
    // values are compared in full.
    if (c.file == "x") {
      EXPECT_NE(written.find("QQ"), std::string::npos) << written;
    } else {
      EXPECT_EQ(written, c.file);
    }
    EXPECT_EQ(App().GetDocuments().GetCount(), c.documentsLeft);
    // The last cases can leave a changed document open. This answers the question that EndWord
    // then asks.
    ui_.answers = {Answer::No};
    view.EndWord();
  }
}

// The question comes while the application still exists, so a Yes can save the document. After
// that the application is gone.
TEST_F(WordFormViewTest, TheEndAsksBeforeTheLayerGoes) {
  View& view = Start();
  OpenFile(L"a.rtf", "{\\rtf1 one\\par}");
  // The caret is behind the last letter, so the saved file holds "one!" in one piece and can be
  // searched for it.
  Select(3, 3);
  App().GetSelection()->SetText(L"!");
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  view.EndWord();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否保存对“a.rtf”的更改？"});
  EXPECT_NE(Read(L"a.rtf").find("one!"), std::string::npos);
  EXPECT_EQ(view.Application(), nullptr);
}

// Drives the view through the command ids of its menus and ribbon, on one document from start to
// end, so each step relies on the text and selection left by the step before.
TEST_F(WordFormViewTest, CommandTableActsOnTheSelection) {
  fakes::ScopedFakeClipboard clipboard;
  View& view = Start();
  OpenFile(L"a.rtf", "{\\rtf1 abcdef\\par}");
  const rt::Document& model = Active().Doc();
  struct Toggle {
    int id;
    std::uint32_t effect;
  };
  // Superscript and subscript each have two ids, which must act alike.
  const Toggle toggles[] = {
      {32821, rt::cf::Bold},        {32822, rt::cf::Italic},      {32826, rt::cf::Underline},
      {32923, rt::cf::Strikeout},   {32829, rt::cf::Superscript}, {32830, rt::cf::Subscript},
      {33007, rt::cf::Superscript}, {33008, rt::cf::Subscript},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.id);
    Select(1, 3);
    // A true result means the view took the command as its own.
    ASSERT_TRUE(view.OnCommand(t.id));
    EXPECT_TRUE(model.AllHaveEffect(1, 3, t.effect));
    EXPECT_FALSE(model.AnyHasEffect(3, 6, t.effect));
    // The same command a second time takes the effect off, which also leaves plain text for the
    // next row.
    view.OnCommand(t.id);
    EXPECT_FALSE(model.AnyHasEffect(0, 6, t.effect));
  }

  Select(0, 2);
  view.OnCommand(32827);  // highlight
  EXPECT_EQ(model.FormatAt(0).backColor, rt::Rgb(255, 255, 0));
  EXPECT_FALSE(model.FormatAt(0).Is(rt::cf::AutoBackColor));
  view.OnCommand(32828);  // red text
  EXPECT_EQ(model.FormatAt(1).color, rt::Rgb(255, 0, 0));
  // The character after the selection must not be red: its colour is either automatic or black.
  EXPECT_TRUE(model.FormatAt(2).Is(rt::cf::AutoColor) || model.FormatAt(2).color == 0);
  // Left comes last. The paragraph starts out left aligned, so testing it first would pass even if
  // the command did nothing.
  const std::pair<int, rt::Align> aligns[] = {
      {32824, rt::Align::Center}, {32825, rt::Align::Right}, {32823, rt::Align::Left}};
  for (const auto& [id, align] : aligns) {
    view.OnCommand(id);
    EXPECT_EQ(model.ParaFormatAt(0).alignment, align);
  }

  Select(0, 3);
  view.OnCommand(57635);  // cut
  EXPECT_EQ(clipboard.text, L"abc");
  EXPECT_EQ(Active().Text(), L"def");
  // After the cut the story is "def", so 3 is its end and the paste gives "defabc". One undo takes
  // back the whole paste and one redo restores it.
  Select(3, 3);
  view.OnCommand(57637);  // paste
  EXPECT_EQ(Active().Text(), L"defabc");
  view.OnCommand(57643);  // undo
  EXPECT_EQ(Active().Text(), L"def");
  view.OnCommand(57644);  // redo
  EXPECT_EQ(Active().Text(), L"defabc");
  view.OnCommand(57642);  // select all
  view.OnCommand(57634);  // copy
  EXPECT_EQ(clipboard.text, L"defabc");

  view.OnCommand(57636);
  view.OnCommand(57641);
  // One command opens the dialog for finding and the other for replacing, told apart by the flag
  // alone.
  EXPECT_EQ(view.findOpened, (std::vector<bool>{false, true}));
  view.OnCommand(57639);
  EXPECT_EQ(view.pasteSpecial, 1);

  // A name the layer does not know: nothing changes and nothing is said.
  ui_.Clear();
  // The written RTF is compared instead of the text, so a change of format would be noticed too.
  const std::string before = rt::WriteRtf(Active().Doc());
  view.RunWordMacro(L"NoSuchCommand");
  EXPECT_EQ(rt::WriteRtf(Active().Doc()), before);
  EXPECT_TRUE(ui_.Texts().empty());
}

TEST_F(WordFormViewTest, RedTextAtACaretColoursWhatIsTypedNext) {
  View& view = Start();
  Select(0, 0);
  App().GetSelection()->SetText(L"ab");
  Select(1, 1);
  view.SetRedText();
  // The text goes in through the editor, as typing in the view does, and not through the selection
  // object. It still takes the red waiting at the caret.
  Active().ReplaceSel(L"X");
  EXPECT_EQ(Active().Text(), L"aXb");
  EXPECT_EQ(Active().Doc().FormatAt(1).color, rt::Rgb(255, 0, 0));
  // Setting a colour at a caret must leave the letters already there as they were.
  EXPECT_NE(Active().Doc().FormatAt(0).color, rt::Rgb(255, 0, 0));
}

TEST_F(WordFormViewTest, DocumentPathOfSavedUnsavedAndNoDocument) {
  View& view = Start();
  std::wstring folder = L"old", name = L"old";
  // The result is the folder, a slash and the name. An unsaved document has an empty folder, so
  // its result begins with the slash. Both arguments are overwritten.
  EXPECT_EQ(view.GetDocumentPath(folder, name), L"/文档1");
  EXPECT_EQ(folder, L"");
  EXPECT_EQ(name, L"文档1");

  OpenFile(L"a.rtf", "{\\rtf1 a\\par}");
  const std::wstring home = platform::FolderOf(Path(L"a.rtf"));
  EXPECT_EQ(view.GetDocumentPath(folder, name), home + L"/a.rtf");
  EXPECT_EQ(folder, home);
  EXPECT_EQ(name, L"a.rtf");

  App().GetDocuments().Close(word::SaveChanges::DoNotSave);
  // With no document open the arguments are left as they came in, so a caller has to look at the
  // empty result and not at them.
  folder = name = L"kept";
  EXPECT_EQ(view.GetDocumentPath(folder, name), L"");
  EXPECT_EQ(folder, L"kept");
  EXPECT_EQ(name, L"kept");
  EXPECT_EQ(view.WindowText(), L"");
  // The view is told about the last closing as well, with no editor to show.
  EXPECT_EQ(view.shown.back(), nullptr);
}

// A failed save or open names the full path in its message, while a chooser that is closed without
// a file says nothing.
TEST_F(WordFormViewTest, FileCommandsTellWhatFailedButNotACancel) {
  View& view = Start();
  std::filesystem::create_directories(platform::WideToUtf8(Path(L"sub")));
  OpenFile(L"sub/a.rtf", "{\\rtf1 a\\par}");
  Select(0, 0);
  App().GetSelection()->SetText(L"b");
  // With its folder gone the open document can no longer be saved, though it stays in memory with
  // its changes.
  std::filesystem::remove_all(platform::WideToUtf8(Path(L"sub")));
  ui_.Clear();
  view.RunFileSave();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"保存文档失败：" + Path(L"sub/a.rtf")});

  // File new: the failure is told and the question comes again.
  ui_.Clear();
  // One reply for each box in turn: Yes to the question, Ok to the failure message, Cancel to the
  // question asked again. Without the Cancel the failed save would have no way out.
  ui_.answers = {Answer::Yes, Answer::Ok, Answer::Cancel};
  view.NewDocument();
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"是否保存对“a.rtf”的更改？",
                                                    L"保存文档失败：" + Path(L"sub/a.rtf"),
                                                    L"是否保存对“a.rtf”的更改？"}));
  ui_.Clear();
  App().GetDocuments().Add();
  // ui_.files is empty here, and each of the three choosers takes that as a cancel.
  view.RunFileSave();  // a new document asks its name; cancelled
  view.RunFileSaveAs();
  view.RunFileOpen();
  EXPECT_TRUE(ui_.Texts().empty());

  ui_.files = {Path(L"missing.rtf")};
  view.RunFileOpen();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"打开文档失败：" + Path(L"missing.rtf")});
}

// The ribbon style decides which set of boxes is read, and the two differ in unit: the ribbon's
// size box holds points and the classic one twips.
TEST_F(WordFormViewTest, FontBoxesSetTheSelectionsFont) {
  BoxFrame frame;
  client_.frame = &frame;
  View& view = Start();
  struct Case {
    const char* name;
    std::wstring style;  // the ribbon style
    int command;
    std::map<int, std::wstring> boxes;
    rt::Pos start, end;
    // Twenty twips make a point, so 10.5 in the ribbon box gives 210.
    std::int32_t height;  // twips at 1; 0: unchanged
    std::wstring face;    // "" unchanged
  };
  // In the classic size case both boxes are filled. The result must be 320 as it stands; reading
  // the ribbon box would give 9 * 20 = 180.
  const Case cases[] = {
      {"ribbon size 10.5 sets 10.5", L"13", 33032, {{33032, L"10.5"}}, 0, 3, 210, L""},
      {"ribbon name", L"13", 33031, {{33031, L"Courier New"}}, 0, 3, 0, L"Courier New"},
      {"classic style reads the classic box, in twips", L"0", 33032, {{32820, L"320"}, {33032, L"9"}}, 0, 3,
       320, L""},
      {"classic name box", L"0", 32819, {{32819, L"Arial"}}, 0, 3, 0, L"Arial"},
      {"a collapsed selection changes nothing", L"13", 33032, {{33032, L"20"}}, 1, 1, 0, L""},
      {"a text without a number changes nothing", L"13", 33032, {{33032, L"大"}}, 0, 3, 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh document, so a size or name set by an earlier row cannot pass for
    // this row's result.
    App().GetDocuments().Close(word::SaveChanges::DoNotSave);
    OpenFile(L"a.rtf", "{\\rtf1 abcdef\\par}");
    const rt::Document& model = Active().Doc();
    // The values before the command serve the rows that expect no change, where the table holds 0
    // or an empty name.
    const std::int32_t before = model.FormatAt(1).height;
    const std::wstring face = model.FormatAt(1).face;
    common::TheSettings().ribbonStyle = c.style;
    frame.boxes = c.boxes;
    Select(c.start, c.end);
    // The command counts as handled even when it changes nothing, as with a caret or a text that
    // is no number.
    ASSERT_TRUE(view.OnCommand(c.command));
    EXPECT_EQ(model.FormatAt(1).height, c.height ? c.height : before);
    EXPECT_EQ(model.FormatAt(1).face, c.face.empty() ? face : c.face);
    // The widest selection here is 0 to 3, so character 4 must keep its height in every case.
    EXPECT_EQ(model.FormatAt(4).height, before);  // outside the selection
  }
  // The frame is a local of this test and the client points to it, so the view is taken down while
  // the frame still exists.
  view_.reset();
}

}  // namespace
