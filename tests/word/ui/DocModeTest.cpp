// Doc mode in the started program: the frame's work-mode command brings the Doc-mode view, the
// program's file, format and mode commands act on the document it shows, and neither leaving
// the mode nor closing the program drops a document with unsaved changes without its question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <wx/choicdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "services/editor/IPopupWindow.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "platform/Clipboard.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "word/WordAutomation.h"
#include "word/ui/WordFormViewWindow.h"
#include "DocModeProgram.h"
// Last: the X11 headers it brings define names the others use.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
using platform::Answer;

constexpr char kRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Hello world\\par}";

class DocModeTest : public word_ui_test::DocModeProgramTest {
 protected:
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::wstring Config(const wchar_t* section, const wchar_t* key) {
    return platform::ReadProfileString(section, key, L"<missing>", 100, Wide(File("config.ini")));
  }
};

TEST_F(DocModeTest, BoldAndRedTextSavedFromTheProgramsCommands) {
  rt::Editor& text = OpenInDocMode();
  EXPECT_EQ(text.Text(), L"Hello world");
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Doc");
  EXPECT_FALSE(common::TheSettings().wordStartFailed);

  text.SetSel(0, 5);
  Run(common::cmd::ID_CHAR_BOLD);
  Run(common::cmd::ID_CHAR_COLOR);
  EXPECT_TRUE(text.Doc().AllHaveEffect(0, 5, rt::cf::Bold));
  EXPECT_FALSE(text.Doc().AnyHasEffect(5, 11, rt::cf::Bold));
  EXPECT_EQ(text.Doc().FormatAt(0).color, rt::Rgb(255, 0, 0));
  EXPECT_TRUE(ui_->Texts().empty());

  // The keys the edit menu shows, pressed in the document.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'I';
  key.m_controlDown = true;
  View()->Control()->ProcessWindowEvent(key);
  EXPECT_TRUE(text.Doc().AllHaveEffect(0, 5, rt::cf::Italic));
  View()->Control()->ProcessWindowEvent(key);
  EXPECT_FALSE(text.Doc().AnyHasEffect(0, 11, rt::cf::Italic));

  ASSERT_TRUE(app_test::WaitFor([&] { return View()->Control()->IsShownOnScreen(); }));
  app_test::Screenshot(&Frame(), "doc-mode-bold-red");

  Run(common::cmd::ID_FILE_SAVE);
  EXPECT_TRUE(ui_->Texts().empty());
  EXPECT_FALSE(text.IsModified());
  // Ctrl+S in the document saves it too.
  text.SetSel(11, 11);
  text.ReplaceSel(L"!");
  key.m_keyCode = 'S';
  View()->Control()->ProcessWindowEvent(key);
  EXPECT_FALSE(text.IsModified());
  EXPECT_NE(Read(File("a.rtf")).find("world!"), std::string::npos);
  text.SetSel(11, 12);
  text.ReplaceSel(L"");
  Run(common::cmd::ID_FILE_SAVE);
  // What was written reads back with the same formats.
  auto check = word::CreateWordApplication();
  check->GetDocuments().Open(Wide(File("a.rtf")));
  const rt::Document& saved = check->GetActiveDocument()->Editor().Doc();
  EXPECT_EQ(check->GetActiveDocument()->Editor().Text(), L"Hello world");
  EXPECT_TRUE(saved.AllHaveEffect(0, 5, rt::cf::Bold));
  EXPECT_EQ(saved.FormatAt(0).color, rt::Rgb(255, 0, 0));
  EXPECT_NE(saved.FormatAt(6).color, rt::Rgb(255, 0, 0));

  // Nothing unsaved: back to "Rtf" without a question.
  Run(common::cmd::ID_VIEW_WORD_MODE);
  EXPECT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  EXPECT_EQ(Config(L"WORDMODE", L"Mode"), L"Rtf");
  EXPECT_TRUE(ui_->Texts().empty());
}

TEST_F(DocModeTest, FindAndReplaceGoThroughTheProgramsDialog) {
  rt::Editor& text = OpenInDocMode();
  for (int command : {common::cmd::ID_EDIT_FIND, common::cmd::ID_EDIT_REPLACE}) {
    SCOPED_TRACE(command);
    editor::ui::CloseFindReplaceDialog();
    text.SetSel(0, 0);
    Run(command);
    editor::ui::CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Logic().findText = L"world";
    EXPECT_TRUE(dialog->Logic().OnFindNext());
    EXPECT_EQ(text.GetSelText(), L"world");
  }
  editor::ui::CloseFindReplaceDialog();
  text.SetSel(0, 0);
  Run(common::cmd::ID_EDIT_REPLACE);
  editor::ui::CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
  ASSERT_NE(dialog, nullptr);
  // As the user fills the fields and presses the buttons.
  using Dlg = editor::ui::CRichTextReplaceDlg;
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(Dlg::kFindField))->SetValue(L"o");
  dynamic_cast<wxTextCtrl*>(dialog->FindWindow(Dlg::kReplaceField))->SetValue(L"0");
  dialog->OnFindNext();
  EXPECT_EQ(text.GetSel(), (rt::Range{4, 5}));
  dialog->OnReplace();
  EXPECT_EQ(text.Text(), L"Hell0 world");
  dialog->OnReplaceAll();
  EXPECT_EQ(text.Text(), L"Hell0 w0rld");
  EXPECT_TRUE(text.IsModified());
  // The dialog goes with the document it works on.
  ui_->answers = {Answer::No};
  Run(common::cmd::ID_FILE_NEW);
  EXPECT_EQ(editor::ui::OpenFindReplaceDialog(), nullptr);
  EXPECT_EQ(View()->Control()->GetEditor().Text(), L"");
}

TEST_F(DocModeTest, PasteSpecialAsksForTheKindOfText) {
  rt::Editor& text = OpenInDocMode();
  ASSERT_TRUE(platform::CopyTextToClipboard(L"new "));
  text.SetSel(0, 0);
  bool chose = false;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxSingleChoiceDialog*>(window);
      if (chose || !dialog || !dialog->IsModal() || dialog->GetTitle() != L"选择性粘贴") continue;
      chose = true;
      dialog->SetSelection(1);  // plain text
      dialog->EndModal(wxID_OK);
    }
  });
  timer.Start(20);
  Run(common::cmd::ID_EDIT_PASTE_SPECIAL);
  timer.Stop();
  ASSERT_TRUE(chose);
  EXPECT_EQ(text.Text(), L"new Hello world");
}

// A meaning pop-up as the pop-up record sees it.
struct Popup : editor::IPopupWindow {
  bool visible = true;
  bool IsVisible() const override { return visible; }
  void Hide() override { visible = false; }
};

TEST_F(DocModeTest, KeysAndClicksInTheDocumentCloseTheInteractiveAreasPopup) {
  OpenInDocMode();
  struct Case {
    const char* name;
    std::function<void(wxWindow&)> send;
  };
  const Case cases[] = {
      {"a key", [](wxWindow& w) {
         wxKeyEvent key(wxEVT_KEY_DOWN);
         key.m_keyCode = WXK_RIGHT;
         w.ProcessWindowEvent(key);
       }},
      {"a mouse move", [](wxWindow& w) {
         wxMouseEvent move(wxEVT_MOTION);
         w.ProcessWindowEvent(move);
       }},
      {"a left click", [](wxWindow& w) {
         wxMouseEvent press(wxEVT_LEFT_DOWN);
         w.ProcessWindowEvent(press);
         wxMouseEvent release(wxEVT_LEFT_UP);
         w.ProcessWindowEvent(release);
       }},
  };
  for (const Case& c : cases) {
    for (wxWindow* target : {static_cast<wxWindow*>(View()->Control()), static_cast<wxWindow*>(View())}) {
      SCOPED_TRACE(c.name);
      Popup interPart, source;
      editor::PopupIn(editor::PopupSlot::InterPartMeaning) = &interPart;
      editor::PopupIn(editor::PopupSlot::SourceMeaning) = &source;
      c.send(*target);
      EXPECT_FALSE(interPart.visible);
      EXPECT_TRUE(source.visible);  // only the interactive area's
      editor::ForgetPopup(&interPart);
      editor::ForgetPopup(&source);
    }
  }
}

TEST_F(DocModeTest, LeavingTheModeAsksAboutUnsavedChanges) {
  struct Case {
    const char* name;
    Answer answer;
    common::WorkMode mode;  // afterwards
    bool saved;
  };
  const Case cases[] = {
      {"cancel stays in Doc mode", Answer::Cancel, common::WorkMode::Doc, false},
      {"no leaves without saving", Answer::No, common::WorkMode::Rtf, false},
      {"yes saves and leaves", Answer::Yes, common::WorkMode::Rtf, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (common::TheSettings().InDocMode()) {  // the view the last case kept
      ui_->answers = {Answer::No};
      Run(common::cmd::ID_VIEW_WORD_MODE);
    }
    std::ofstream(File("a.rtf"), std::ios::binary) << kRtf;
    rt::Editor& text = OpenInDocMode();
    text.SetSel(0, 0);
    text.ReplaceSel(L"Oh ");
    ui_->Clear();
    ui_->answers = {c.answer};
    Run(common::cmd::ID_VIEW_WORD_MODE);
    EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"是否保存对“a.rtf”的更改？"});
    EXPECT_EQ(common::TheSettings().workMode, c.mode);
    EXPECT_EQ(Read(File("a.rtf")).find("Oh Hello") != std::string::npos, c.saved);
  }
  // Closing the program asks too.
  ASSERT_EQ(common::TheSettings().workMode, common::WorkMode::Rtf);
  rt::Editor& text = OpenInDocMode();
  text.SetSel(0, 0);
  text.ReplaceSel(L"Bye ");
  // A close the user cancels keeps the program and the document.
  ui_->Clear();
  ui_->answers = {Answer::Cancel};
  EXPECT_FALSE(Frame().Close(false));
  program_.Settle();
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"是否保存对“a.rtf”的更改？"});
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->Control()->GetEditor().Text(), L"Bye Oh Hello world");
  ui_->Clear();
  ui_->answers = {Answer::Yes};
  program_.Close();
  EXPECT_EQ(ui_->Texts().front(), L"是否保存对“a.rtf”的更改？");
  EXPECT_NE(Read(File("a.rtf")).find("Bye Oh Hello"), std::string::npos);
}

}  // namespace

namespace {

// Each character of the document as '.' (untouched), '-' (marked deleted) or '+' (inserted).
std::wstring RevisionMarks(const rt::Editor& text) {
  std::wstring out;
  for (rt::Pos p = 0; p < text.TextLength(); ++p) {
    const rt::CharFormat f = text.Doc().FormatAt(p);
    out += f.Is(rt::cf::Deleted) ? L'-' : f.Is(rt::cf::Revised) ? L'+' : L'.';
  }
  return out;
}

// The proof mode (32915) in Doc mode tracks what the translator does in the view itself, from
// the keyboard: typing is marked inserted, Backspace takes the own typing out and marks older
// text deleted, Delete over a selection and a paste are tracked; out of the mode the same keys
// edit plainly.
TEST_F(DocModeTest, TheProofModeTracksTypingDeletingAndPastingInTheView) {
  rt::Editor& text = OpenInDocMode();
  ASSERT_EQ(text.Text(), L"Hello world");
  ASSERT_FALSE(common::TheSettings().proofMark.On());
  Run(common::cmd::ID_TRANS_CHECKSTATE);
  ASSERT_TRUE(common::TheSettings().proofMark.On());
  ASSERT_TRUE(platform::CopyTextToClipboard(L"Earth"));
  rt::ui::RichEditCtrl* control = View()->Control();
  control->SetFocus();
  const auto keys = [&](const std::string& names) {
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(&Frame())) +
                                " key --delay 20 " + names),
              0);
  };
  struct Step {
    const char* name;
    rt::Range sel;  // put before the keys; {-1, -1} leaves the caret where it is
    std::string keys;
    std::wstring text, marks;
  };
  const Step steps[] = {
      {"typing", {5, 5}, "comma", L"Hello, world", L".....+......"},
      {"Backspace over the own typing, then over old text", {-1, -1}, "BackSpace BackSpace",
       L"Hello world", L"....-......"},
      {"Delete over a selection", {6, 11}, "Delete", L"Hello world", L"....-.-----"},
      {"a paste", {11, 11}, "ctrl+v", L"Hello worldEarth", L"....-.-----+++++"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.sel.start >= 0) text.SetSel(s.sel.start, s.sel.end);
    keys(s.keys);
    ASSERT_TRUE(app_test::WaitFor([&] { return text.Text() == s.text && RevisionMarks(text) == s.marks; }))
        << platform::WideToUtf8(text.Text()) << " " << platform::WideToUtf8(RevisionMarks(text));
  }
  // Out of the proof mode the keys edit as ever.
  Run(common::cmd::ID_TRANS_CHECKSTATE);
  ASSERT_FALSE(common::TheSettings().proofMark.On());
  control->SetFocus();
  text.SetSel(0, 0);
  keys("x");
  ASSERT_TRUE(app_test::WaitFor([&] { return text.Text() == L"xHello worldEarth"; }));
  EXPECT_EQ(RevisionMarks(text), L".....-.-----+++++");
}

}  // namespace
