// Word commands run by name, and the application's events with the host's dispatch rules.
#include <vector>

#include "WordTestSupport.h"
#include "fakes/FakeClipboard.h"
#include "richtext/Editor.h"

namespace {

using namespace word;
using word_test::WordTest;

// Drives the Word application object by command names and checks what comes out in the text model,
// the clipboard, the files and the event stream. Commands go through app_->Run and act on the
// active document and its selection, so most tests open or add a document and select a range
// first. The event tests cover both ends: which identifiers the application sends to a registered
// receiver, and which host calls the sink makes for an identifier. File choosers and the clipboard
// are faked, so their answers are set before the command runs.
TEST_F(WordTest, FormatCommandsToggleOnTheSelection) {
  struct Case {
    const wchar_t* command;
    std::uint32_t effect;
  };
  const Case cases[] = {
      {L"Bold", rt::cf::Bold},           {L"Italic", rt::cf::Italic},
      {L"Underline", rt::cf::Underline}, {L"Strickout", rt::cf::Strikeout},
      {L"Superscript", rt::cf::Superscript}, {L"Subscript", rt::cf::Subscript},
  };
  IWordSelection& sel = OpenRtf("{\\rtf1 abcdef\\par}");
  const rt::Document& model = app_->GetActiveDocument()->Editor().Doc();
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.command));
    // The range 1 to 3 is "bc". The first run must format it and leave "def" plain, the second
    // must clear it, so the next command starts on unformatted text.
    Select(sel, 1, 3);
    app_->Run(c.command);
    EXPECT_TRUE(model.AllHaveEffect(1, 3, c.effect));
    EXPECT_FALSE(model.AnyHasEffect(3, 6, c.effect));
    app_->Run(c.command);
    EXPECT_FALSE(model.AnyHasEffect(0, 6, c.effect));
  }
  Select(sel, 0, 2);
  app_->Run(L"Superscript");
  app_->Run(L"Subscript");  // the one replaces the other
  EXPECT_TRUE(model.AllHaveEffect(0, 2, rt::cf::Subscript));
  EXPECT_FALSE(model.AnyHasEffect(0, 2, rt::cf::Superscript));

  for (const wchar_t* shade : {L"Highlight", L"DefaultCharShading"}) {
    Select(sel, 2, 4);
    app_->Run(shade);
    // AutoBackColor stands for having no background colour of its own: the first run takes it away
    // and the second brings it back.
    EXPECT_FALSE(model.FormatAt(2).Is(rt::cf::AutoBackColor));
    app_->Run(shade);
    EXPECT_TRUE(model.FormatAt(2).Is(rt::cf::AutoBackColor));
  }
  Select(sel, 2, 4);
  app_->Run(L"Highlight");
  app_->Run(L"DefaultCharShading");  // shading replaces the highlight
  EXPECT_EQ(model.FormatAt(2).backColor, rt::Rgb(217, 217, 217));

  const std::pair<const wchar_t*, rt::Align> aligns[] = {
      {L"CenterPara", rt::Align::Center}, {L"RightPara", rt::Align::Right}, {L"LeftPara", rt::Align::Left}};
  for (const auto& [command, align] : aligns) {
    app_->Run(command);
    EXPECT_EQ(model.ParaFormatAt(0).alignment, align);
  }
}

TEST_F(WordTest, EditCommandsUseTheClipboardAndTheHistory) {
  fakes::ScopedFakeClipboard clipboard;
  IWordSelection& sel = OpenRtf("{\\rtf1 one two\\par}");
  rt::Editor& editor = app_->GetActiveDocument()->Editor();
  Select(sel, 0, 4);
  app_->Run(L"EditCut");
  EXPECT_EQ(clipboard.text, L"one ");
  EXPECT_EQ(editor.Text(), L"two");
  // The caret goes behind "two", so the paste gives "twoone ". One undo must take back the paste
  // alone and not the cut before it.
  Select(sel, 3, 3);
  app_->Run(L"EditPaste");
  EXPECT_EQ(editor.Text(), L"twoone ");
  app_->Run(L"EditUndo");
  EXPECT_EQ(editor.Text(), L"two");
  app_->Run(L"EditRedo");
  EXPECT_EQ(editor.Text(), L"twoone ");
  app_->Run(L"EditSelectAll");
  EXPECT_EQ(sel.GetText(), L"twoone ");
  app_->Run(L"EditCopy");
  EXPECT_EQ(clipboard.text, L"twoone ");
  // A clipboard that will not open is an error, and the text stays.
  clipboard.refuseOpen = true;
  // The whole text is still selected from EditSelectAll, so a cut that deleted before it reached
  // the clipboard would leave nothing.
  EXPECT_THROW(app_->Run(L"EditCut"), WordError);
  EXPECT_EQ(editor.Text(), L"twoone ");
}

TEST_F(WordTest, FileCommandsGoThroughTheFileChoosers) {
  WriteBytes(L"a.rtf", "{\\rtf1 a\\par}");
  ui_.files.push_back(Path(L"a.rtf"));
  app_->Run(L"FileOpen");
  ASSERT_NE(app_->GetActiveDocument(), nullptr);
  EXPECT_EQ(app_->GetActiveDocument()->GetName(), L"a.rtf");
  // The one queued file name was used up by the first FileOpen, which is how the scripted chooser
  // reports a cancel.
  app_->Run(L"FileOpen");  // cancelled: nothing
  EXPECT_EQ(app_->GetDocuments().GetCount(), 1);

  // The text goes in at the caret before "a", hence "ba" in both saved files.
  app_->GetSelection()->SetText(L"b");
  app_->Run(L"FileSave");
  EXPECT_NE(ReadBytes(L"a.rtf").find("ba"), std::string::npos);
  ui_.files.push_back(Path(L"a.txt"));
  app_->Run(L"FileSaveAs");
  EXPECT_EQ(ReadBytes(L"a.txt"), "ba");
  EXPECT_EQ(app_->GetActiveDocument()->GetSaveFormat(), format::Text);

  app_->Run(L"FileNewDefault");
  EXPECT_EQ(app_->GetDocuments().GetCount(), 2);
  EXPECT_EQ(app_->GetActiveDocument()->GetPath(), L"");
}

TEST_F(WordTest, UnknownOrImpossibleCommandsRaise) {
  EXPECT_THROW(app_->Run(L"Bold"), WordError);  // no document
  // With a document open, the names below fail for their own sake. "bold" shows that the case of a
  // command name counts.
  app_->GetDocuments().Add();
  for (const wchar_t* name : {L"NoSuchCommand", L"bold", L""}) EXPECT_THROW(app_->Run(name), WordError);
  EXPECT_THROW(app_->GetDocuments().Item(2), WordError);
}

struct Host : IWordHost {
  std::vector<std::string> calls;
  // The flag is recorded too, so the expected "restyle" also requires that resize was true.
  void RestyleWordWindow(bool resize) override { calls.push_back(resize ? "restyle" : "restyle0"); }
  void ActivateView() override { calls.push_back("activate"); }
};

TEST(WordEvents, SinkDispatchesByIdentifier) {
  struct Case {
    int id;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {event::DocumentOpen, {"restyle", "activate"}},
      {event::NewDocument, {"restyle", "activate"}},
      {event::WindowSelectionChange, {"activate"}},
      {1, {}},
      {6, {}},
  };
  for (const Case& c : cases) {
    Host host;
    AppEventSink sink(host);
    sink.OnEvent(c.id);
    EXPECT_EQ(host.calls, c.calls) << c.id;
  }
}

struct Recorder : IWordEvents {
  std::vector<int> ids;
  void OnEvent(int id) override { ids.push_back(id); }
};

TEST_F(WordTest, ApplicationTellsOfOpenedAndNewDocumentsAndSelectionChanges) {
  Recorder events;
  app_->SetEvents(&events);
  WriteBytes(L"a.rtf", "{\\rtf1 abc\\par}");
  app_->GetDocuments().Open(Path(L"a.rtf"));
  // Only the last event is checked, since opening may send others before it. The list is then
  // cleared to count exactly.
  EXPECT_EQ(events.ids.back(), event::DocumentOpen);
  events.ids.clear();
  app_->GetSelection()->SetEnd(2);
  EXPECT_EQ(events.ids, std::vector<int>{event::WindowSelectionChange});
  app_->GetActiveDocument()->Editor().SetSel(0, 1);  // the user, in the view
  EXPECT_EQ(events.ids.size(), 2u);
  events.ids.clear();
  app_->GetDocuments().Add();
  EXPECT_EQ(events.ids, std::vector<int>{event::NewDocument});
  // The recorder is local to this test while app_ belongs to the fixture, so it is taken out
  // before it goes away. The Add after it must leave the count at one.
  app_->SetEvents(nullptr);
  app_->GetDocuments().Add();
  EXPECT_EQ(events.ids.size(), 1u);
}

}  // namespace
