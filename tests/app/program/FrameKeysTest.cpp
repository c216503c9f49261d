// The frame's keys in the started program, pressed for real (xdotool) in the work view: a key
// runs its command only while the command's update handler enables it, as its menu item would
// be offered, and a key with Ctrl or Alt never types into the text. The states: a document with
// nothing translated, the moment after a confirm, and table mode. Then the tools keys F9 and
// F10, the review keys, F3 repeating the find dialog's last search in the bilingual view, and
// paste special with the clipboard's rich or plain text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "KeyReleases.h"
#include "StartedProgram.h"
#include "ViewWindow.h"
#include "app/CommandTables.h"
#include "app/ui/MainFrame.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "editor/CurSent.h"
#include "editor/RichTextReplace.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "memory/ui/DlgSentLibCheck.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "richtext/ui/RichEditCtrl.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "support/ProgramDocument.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;
using app_test::FindView;
using app_test::WaitFor;

// No letter j in the text: a "j" typed by Alt+J would show.
const std::wstring kSealSource = L"The cover carries a seal.";
const std::wstring kPlateSource = L"The Cover holds the cover plate.";
const std::wstring kSealTarget = L"盖带有密封件。";
const std::wstring kPlateTarget = L"盖保持盖板。";

// The message boxes, and whether a file chooser was asked at all.
struct CountingUi : platform::RecordingUi {
  int choosers = 0;
  std::optional<std::wstring> ChooseOpenFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initial) override {
    ++choosers;
    return RecordingUi::ChooseOpenFile(title, filters, initial);
  }
  std::vector<std::wstring> ChooseOpenFiles(std::wstring_view title,
                                            const std::vector<platform::FileFilter>& filters,
                                            std::wstring_view initial) override {
    ++choosers;
    return RecordingUi::ChooseOpenFiles(title, filters, initial);
  }
  std::optional<std::wstring> ChooseSaveFile(std::wstring_view title,
                                             const std::vector<platform::FileFilter>& filters,
                                             std::wstring_view initial) override {
    ++choosers;
    return RecordingUi::ChooseSaveFile(title, filters, initial);
  }
};

// The xdotool name of an accelerator ("ctrl+k", "alt+Return", "F9").
std::string XdotoolKey(const app::Accelerator& key) {
  std::string name;
  if (key.modifiers & app::kCtrl) name += "ctrl+";
  if (key.modifiers & app::kAlt) name += "alt+";
  if (key.modifiers & app::kShift) name += "shift+";
  if (key.key == app::kKeyEnter) return name + "Return";
  if (key.key >= app::kKeyF1 && key.key < app::FunctionKey(25))
    return name + "F" + std::to_string(key.key - app::kKeyF1 + 1);
  return name + static_cast<char>(key.key - 'A' + 'a');
}

class FrameKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path file = files_.Path() / "cover.txt";
    std::ofstream(file, std::ios::binary)
        << platform::WideToUtf8(kSealSource + L" " + kPlateSource + L"\r\n");
    program_ = std::make_unique<app_test::StartedProgram>(
        std::vector<std::string>{"--headless-dialogs", file.string()});
    ASSERT_TRUE(app_test::CopyBuiltKnowledgeBase(program_->Home()))
        << "the build makes its knowledge bases";
    ASSERT_TRUE(program_->Start());
    releases_ = std::make_unique<app_test::KeyReleases>();
    // From here on every question is answered with its first button (Yes).
    previousUi_ = platform::SetUi(&ui_);
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame_->IsShownOnScreen(); }));
    memory::SentLib* library = Doc().Knowledge().Library.get();
    ASSERT_NE(library, nullptr);
    for (const auto& [source, target] :
         {std::pair{kSealSource, kSealTarget}, {kPlateSource, kPlateTarget}})
      ASSERT_TRUE(library->AddImportedPair(source, target));
    if (!common::TheSettings().localTmFirst.On()) frame_->ExecuteCommand(33103);  // 本地翻译记忆（TM）优先
    // Every modal dialog a key opens is seen, worked by the case's hand, and cancelled.
    modals_ = std::make_unique<wxTimer>();
    modals_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal() || !dialog->IsShown()) continue;
        seenDialogs_.push_back(dialog);
        seenTitles_.push_back(dialog->GetTitle().ToStdWstring());
        if (onDialog_) onDialog_(*dialog);
        if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
      }
    });
    modals_->Start(20);
  }
  void TearDown() override {
    if (modals_) modals_->Stop();
    modals_.reset();
    releases_.reset();
    if (previousUi_) platform::SetUi(previousUi_);
  }

  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  rt::Editor& Text() { return Doc().Text(); }
  std::wstring Target() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }

  // The window the keys go to: the bilingual view, or the grid in table mode.
  wxWindow* WorkWindow() {
    if (common::TableMode()) {
      auto* view = dynamic_cast<table::ui::CMyGridView*>(frame_->GetPane(app::PaneKind::TableView));
      return view ? &view->GridWindow() : nullptr;
    }
    return FindView(frame_, Text());
  }

  // A real key pressed in the work view, or in the window given; returns once its release has
  // been handled.
  void Press(const std::string& key, wxWindow* window = nullptr) {
    if (!window) window = WorkWindow();
    ASSERT_NE(window, nullptr);
    window->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return window->HasFocus(); }));
    const int before = releases_->count;
    ASSERT_EQ(app_test::Xdotool("windowfocus --sync " +
                                std::to_string(app_test::XidOf(frame_)) + " key " + key),
              0);
    ASSERT_TRUE(WaitFor([&] { return releases_->count > before; })) << "the release of " << key;
    program_->Settle();
  }

  // What a command run by mistake would change.
  struct Snapshot {
    std::wstring text;
    rt::Range sel;
    std::wstring path;
    bool tableMode;
    std::wstring project;
    std::size_t messages;
    int choosers;
    std::size_t dialogs;
    std::wstring source;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    return {std::wstring(Text().Text()), Text().GetSel(),  Doc().GetPathName(), common::TableMode(),
            common::ProjectInfoPath(),     ui_.shown.size(), ui_.choosers,        seenDialogs_.size(),
            Doc().Sentence().curSource};
  }

  // Every key whose command is disabled now is pressed, and nothing happens; the ids that must
  // be among them are named.
  void DisabledKeysDoNothing(const std::vector<int>& mustBeDisabled) {
    std::vector<int> disabled;
    for (const app::Accelerator& key : app::Accelerators()) {
      if (frame_->Router().Update(key.id).enabled) continue;
      disabled.push_back(key.id);
      SCOPED_TRACE(platform::WideToUtf8(std::wstring(key.text)));
      const Snapshot before = Take();
      Press(XdotoolKey(key));
      EXPECT_TRUE(Take() == before) << "messages: " << platform::WideToUtf8(ui_.LastText());
    }
    for (int id : mustBeDisabled)
      EXPECT_NE(std::find(disabled.begin(), disabled.end(), id), disabled.end()) << id;
  }

  // The find dialog's search as a press of its find button; the dialog then closes.
  void SearchInDialog(const wchar_t* text, bool matchCase, bool wholeWord) {
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_FIND));
    editor::ui::CRichTextReplaceDlg* dialog = editor::ui::OpenFindReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(dialog->kFindField))->ChangeValue(text);
    dynamic_cast<wxCheckBox*>(dialog->FindWindow(dialog->kMatchCase))->SetValue(matchCase);
    dynamic_cast<wxCheckBox*>(dialog->FindWindow(dialog->kWholeWord))->SetValue(wholeWord);
    dialog->OnFindNext();
    editor::ui::CloseFindReplaceDialog();
    program_->Settle();
  }

  platform_test::ScratchFolder files_;
  std::unique_ptr<app_test::StartedProgram> program_;
  CountingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  app::ui::CMainFrame* frame_ = nullptr;
  std::unique_ptr<app_test::KeyReleases> releases_;
  std::unique_ptr<wxTimer> modals_;
  std::function<void(wxDialog&)> onDialog_;
  std::vector<wxDialog*> seenDialogs_;
  std::vector<std::wstring> seenTitles_;
};

TEST_F(FrameKeysTest, KeysRunOnlyTheCommandsTheirStateEnables) {
  Text().SetSel(0, 0);
  {
    SCOPED_TRACE("nothing translated");
    DisabledKeysDoNothing({common::cmd::ID_TRANS_OK, common::cmd::ID_TRANS_OKGONEXT});
    EXPECT_EQ(Doc().GetPathName().find(L"_Bil."), std::wstring::npos) << "a project was made";
  }

  // An enabled key runs its command: Ctrl+J translates the sentence, Ctrl+K confirms it.
  Press("ctrl+j");
  ASSERT_EQ(Doc().Sentence().curSource, kSealSource);
  ASSERT_EQ(Target(), kSealTarget);
  Press("ctrl+k");
  const std::wstring pair = L"{0>" + kSealSource + L"<}100K{>" + kSealTarget + L"<0}";
  ASSERT_NE(std::wstring(Text().Text()).find(pair), std::wstring::npos);
  {
    SCOPED_TRACE("right after a confirm");
    DisabledKeysDoNothing({common::cmd::ID_TRANS_OK, common::cmd::ID_TRANS_OKGONEXT});
    EXPECT_EQ(std::wstring(Text().Text()).find(pair + L"{0>"), std::wstring::npos);
  }

  ASSERT_TRUE(frame_->ExecuteCommand(32811));  // table mode
  program_->Settle();
  ASSERT_TRUE(common::TableMode());
  {
    SCOPED_TRACE("table mode");
    DisabledKeysDoNothing({common::cmd::ID_FILE_NEW, common::cmd::ID_FILE_OPEN});
    EXPECT_TRUE(common::TableMode());
    EXPECT_NE(common::ProjectInfoPath(), L"") << "the project under the grid was closed";
  }
}

// F9 and F10 open the sentence-library browser; the review keys review; no key with Alt types.
TEST_F(FrameKeysTest, ToolAndReviewKeysReachTheirCommands) {
  Text().SetSel(0, 0);
  std::vector<std::wstring> sentences;
  onDialog_ = [&](wxDialog& dialog) {
    if (auto* browser = dynamic_cast<memory::ui::DlgSentLibCheck*>(&dialog))
      sentences.emplace_back(browser->SentenceBox().GetEditor().Text());
  };
  Press("F9");
  Press("F10");
  EXPECT_EQ(sentences, (std::vector<std::wstring>{L"[当前翻译句子]", L""}));

  // 审校当前句 on a sentence not translated yet: it takes the sentence and offers to translate it.
  onDialog_ = nullptr;
  seenTitles_.clear();
  Press("alt+j");
  EXPECT_EQ(Doc().Sentence().curSource, kSealSource);
  EXPECT_EQ(seenTitles_.size(), 1u);
  EXPECT_EQ(std::wstring(Text().Text()).find(L'j'), std::wstring::npos);
}

// 审校当前句 on a sentence whose target the translator typed into the current-sentence editor and
// has not confirmed: the typed target stays in the editor and is the one checked; nothing asks
// to translate the sentence first, and the review's confirm (Alt+K) writes what was typed.
TEST_F(FrameKeysTest, ReviewKeepsAndChecksTheTargetTypedInTheEditor) {
  Text().SetSel(0, 0);
  Press("ctrl+j");
  ASSERT_EQ(Doc().Sentence().curSource, kSealSource);
  auto* curSent = dynamic_cast<editor::CCurSent*>(Doc().Links().curSent);
  ASSERT_NE(curSent, nullptr);
  auto* editor = dynamic_cast<wxWindow*>(&curSent->Target());
  ASSERT_NE(editor, nullptr);
  // The translator's own words behind the memory's: digits go in as typed.
  Press("ctrl+End", editor);
  ASSERT_EQ(app_test::Xdotool("type --delay 60 '25'"), 0);
  const std::wstring typed = kSealTarget + L"25";
  ASSERT_TRUE(WaitFor([&] { return Target() == typed; })) << platform::WideToUtf8(Target());
  ASSERT_EQ(std::wstring(Text().Text()).find(L"{0>"), std::wstring::npos) << "nothing confirmed";

  seenTitles_.clear();
  ui_.Clear();
  Press("alt+j");
  EXPECT_EQ(Target(), typed) << "the typed target was thrown away";
  EXPECT_EQ(Doc().Sentence().curSource, kSealSource);
  EXPECT_TRUE(seenTitles_.empty()) << "asked to translate a sentence that has a target";
  EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
  ASSERT_NE(Doc().Links().targets, nullptr);
  // The check ran on it and says so in the QA pane.
  EXPECT_EQ(Doc().Links().targets->QaText(), L"未发现质量问题");
  EXPECT_EQ(std::wstring(Text().Text()).find(L'j'), std::wstring::npos);

  ASSERT_TRUE(frame_->Router().Update(common::cmd::ID_QA_OK).enabled);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_QA_OK));
  program_->Settle();
  EXPECT_NE(std::wstring(Text().Text()).find(L"{0>" + kSealSource + L"<}"), std::wstring::npos);
  EXPECT_NE(std::wstring(Text().Text()).find(L"{>" + typed + L"<0}"), std::wstring::npos)
      << platform::WideToUtf8(std::wstring(Text().Text()));
}

TEST_F(FrameKeysTest, F3RepeatsTheFindDialogsLastSearchDownwards) {
  const std::wstring text(Text().Text());
  const auto at = [&](const wchar_t* word, std::size_t from = 0) {
    return static_cast<rt::Pos>(text.find(word, from));
  };
  const rt::Pos cover1 = at(L"cover"), cover2 = at(L"Cover"), cover3 = at(L"cover", cover2 + 5);
  const struct {
    const char* name;
    const wchar_t* find;
    bool matchCase;
    bool wholeWord;
    std::vector<rt::Pos> hits;  // from the start of the text, F3 after F3
  } cases[] = {
      {"any case", L"cover", false, false, {cover1, cover2, cover3}},
      {"match case", L"Cover", true, false, {cover2}},
      {"whole word", L"cove", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchInDialog(c.find, c.matchCase, c.wholeWord);
    Text().SetSel(0, 0);
    ui_.Clear();
    for (rt::Pos hit : c.hits) {
      Press("F3");
      EXPECT_EQ(Text().GetSel(), (rt::Range{hit, hit + static_cast<rt::Pos>(wcslen(c.find))}));
    }
    EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.LastText());
    const rt::Range last = Text().GetSel();
    Press("F3");
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"已完成搜索，未找到搜索项"});
    EXPECT_EQ(Text().GetSel(), last);
  }
  EXPECT_EQ(std::wstring(Text().Text()), text);
}

TEST_F(FrameKeysTest, PasteSpecialOffersTheRichOrThePlainText) {
  // "cover" in bold on the clipboard, as the view copies it.
  const rt::Pos word = static_cast<rt::Pos>(std::wstring(Text().Text()).find(L"cover"));
  Text().SetSel(word, word + 5);
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_CHAR_BOLD));
  ASSERT_TRUE(Text().GetCharFormat().Is(rt::cf::Bold));
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_COPY));
  const struct {
    const char* name;
    int choice;  // -1: cancelled
    bool bold;
  } cases[] = {{"plain text", 1, false}, {"rich text", 0, true}, {"cancelled", -1, false}};
  // Each paste goes to the end of the text, behind the text the case before left there: plain
  // text takes the look of what stands before it, so it comes first, behind the plain text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const rt::Pos end = Text().TextLength();
    Text().SetSel(end, end);
    const std::wstring before(Text().Text());
    int questions = 0;
    onDialog_ = [&](wxDialog& dialog) {
      auto* choose = dynamic_cast<wxSingleChoiceDialog*>(&dialog);
      if (!choose || dialog.GetTitle() != L"选择性粘贴") return;
      ++questions;
      if (c.choice < 0) return;
      choose->SetSelection(c.choice);
      dialog.EndModal(wxID_OK);
    };
    ASSERT_TRUE(frame_->Router().Update(common::cmd::ID_EDIT_PASTE_SPECIAL).enabled);
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_EDIT_PASTE_SPECIAL));
    program_->Settle();
    ASSERT_EQ(questions, 1);
    if (c.choice < 0) {
      EXPECT_EQ(std::wstring(Text().Text()), before);
      continue;
    }
    EXPECT_EQ(std::wstring(Text().Text()), before + L"cover");
    Text().SetSel(end, end + 5);
    EXPECT_EQ(Text().GetCharFormat().Is(rt::cf::Bold), c.bold);
  }
}

}  // namespace
