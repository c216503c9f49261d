// The interactive area in the running program: the program started through its own start-up
// with the knowledge base the build made and a claim sentence open, Ctrl+J shows the sentence
// word by word; resting the pointer on a word makes it the hovered one, a click on a meaning
// puts it into the current sentence, two right clicks open the lexicon entry dialog and its OK
// stores the compound word, which the area then shows as one word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "aids/ui/AdjustMeansDlg.h"
#include "aids/ui/InterPartWindow.h"
#include "aids/ui/MeanPopupWindow.h"
#include "common/CommandId.h"
#include "services/IPaneView.h"
#include "editor/VisiblePopups.h"
#include "services/aids/IMeaningPopup.h"
#include "app/program/StartedProgram.h"
#include "app/ui/CommandBars.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SmallDialogs.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/IDict.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "editor/InPlaceRichEdit.h"
#include "editor/UnitMirror.h"
#include "editor/ui/CurSentWindow.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/Profile.h"
#include "terms/EntryEditing.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "ClaimProgram.h"

namespace {

namespace fs = std::filesystem;
using app_test::WaitFor;
using app_test::Xdotool;

using aids_test::At;
using aids_test::IndexOf;

class InteractiveAreaProgramTest : public aids_test::ClaimProgramTest {
 protected:
  aids::ui::CInterPartWindow* Area() {
    return dynamic_cast<aids::ui::CInterPartWindow*>(frame_->GetPane(app::PaneKind::InteractiveArea));
  }
  // Ctrl+J with the area shown; the area once it has laid every word out with word `last`
  // in sight, null when it does not.
  aids::ui::CInterPartWindow* TranslateIntoArea(const std::wstring& last) {
    if (!common::TheSettings().interactiveAreaShown) {
      frame_->ExecuteCommand(common::cmd::ID_CHECK_INTERPART);
    }
    if (!frame_->ExecuteCommand(32792)) return nullptr;  // Ctrl+J
    const std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
    const int word = IndexOf(words, last);
    if (word < 0) return nullptr;
    const ::testing::AssertionResult ready = WaitFor([&] {
      aids::ui::CInterPartWindow* area = Area();
      return area && area->IsShownOnScreen() && area->Model().laidOut &&
             area->Model().wordCount == static_cast<int>(words.size()) &&
             area->MeaningRect(word).GetBottom() < area->GetClientSize().GetHeight();
    });
    if (!ready) {
      ADD_FAILURE() << ready.message() << " for the interactive area to lay out every word with \""
                    << wxString(last).utf8_str() << "\" in sight";
      return nullptr;
    }
    return Area();
  }
  // The area after Ctrl+J, with an analysed word and its first meaning.
  struct AreaWord {
    aids::ui::CInterPartWindow* area = nullptr;
    int word = -1;
    std::wstring meaning;
  };
  // Null area (with a failure noted) when the word is not shown with a meaning.
  AreaWord TranslateIntoAreaFor(const std::wstring& unit) {
    AreaWord shown;
    aids::ui::CInterPartWindow* area = TranslateIntoArea(L"line");
    if (!area) return shown;
    const std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
    shown.word = IndexOf(words, unit);
    if (shown.word >= 0) shown.meaning = aids::FirstMeaning(words[static_cast<std::size_t>(shown.word)]);
    if (shown.meaning.empty()) {
      ADD_FAILURE() << "\"" << platform::WideToUtf8(unit) << "\" has no meaning in the area";
      return shown;
    }
    shown.area = area;
    return shown;
  }
  // Moves the pointer onto the middle of a rectangle of the area, the last pixel as a hand would.
  void PointAt(const wxRect& r) {
    const wxPoint at = Area()->ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    Xdotool("mousemove " + At(at - wxPoint(1, 0)) + " mousemove " + At(at));
  }
  // The dialog of the compound word ends with its own OK as soon as it shows; what it opened
  // with is kept.
  void AnswerDialogWithOk() {
    WorkDialog([](aids::ui::CAdjustMeansDlg& dialog) { Press(dialog, wxID_OK); });
  }
};

TEST_F(InteractiveAreaProgramTest, HoverClickTwoRightClicksAndOk) {
  // The area fits its row to the words and lays them out.
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"line");
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(common::TheSettings().interactiveAreaShown);
  const std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  const int fluid = IndexOf(words, L"fluid"), line = IndexOf(words, L"line");
  ASSERT_EQ(line, fluid + 1);
  // The analysis of the sentence changes with the compound: what the test compares is kept.
  const std::wstring fluidMeaning = aids::FirstMeaning(words[static_cast<std::size_t>(fluid)]);
  const std::wstring lineMeaning = aids::FirstMeaning(words[static_cast<std::size_t>(line)]);
  ASSERT_FALSE(fluidMeaning.empty());

  // Resting on a meaning makes the word the hovered one.
  aids::ui::SetLastHoveredWord(-1);
  PointAt(area->MeaningRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return aids::ui::LastHoveredWord() == fluid; }));
  EXPECT_EQ(area->Model().currentWord, fluid);
  EXPECT_EQ(area->Model().hitPart, aids::HitPart::Meaning);

  // A click puts the first meaning into the current sentence and notes the choice.
  ui_.shown.clear();
  Xdotool("click 1");
  ASSERT_TRUE(WaitFor([&] { return Target().find(fluidMeaning) != std::wstring::npos; }));
  EXPECT_EQ(words[static_cast<std::size_t>(fluid)].extra, L"2");
  EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.shown.front().text);
  // The unit-text mirror holds the unit the click put in, with the choice noted for it.
  const std::wstring head =
      editor::UnitHead(memory::SentenceUnitList().at(static_cast<std::size_t>(fluid)), fluid);
  EXPECT_NE(editor::UnitTextMirror().find(head), std::wstring::npos) << platform::WideToUtf8(Target());
  EXPECT_EQ(editor::UnitChoices(), (std::vector<editor::UnitChoice>{{head, L'2'}}));

  // Two right clicks, on "fluid" and on "line": the dialog opens with the compound; OK stores it.
  PointAt(area->SourceRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return area->Model().currentWord == fluid; }));
  Xdotool("click 3");
  ASSERT_TRUE(WaitFor([&] { return area->Model().firstMark == fluid; }));
  PointAt(area->SourceRect(line));
  ASSERT_TRUE(WaitFor([&] { return area->Model().currentWord == line; }));
  AnswerDialogWithOk();
  Xdotool("click 3");
  dict::IDict* member = Doc().Knowledge().Dictionary->member.get();
  ASSERT_TRUE(WaitFor([&] { return member->baseTable->Find(L"fluid line") != nullptr; }));
  EXPECT_EQ(opened_.word, L"fluid line");
  EXPECT_EQ(opened_.translation, fluidMeaning + lineMeaning);
  EXPECT_EQ(area->Model().firstMark, -1);
  EXPECT_EQ(area->Model().secondMark, -1);
  const std::wstring* flag = member->userFlagTable->Find(L"fluid line");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(*flag, L"n");
  // The sentence was analysed again: the compound is one word of the area now.
  ASSERT_TRUE(WaitFor([&] { return IndexOf(Doc().Knowledge().Entries, L"fluid line") >= 0; }));
  EXPECT_TRUE(WaitFor([&] {
    return area->Model().laidOut &&
           area->Model().wordCount == static_cast<int>(Doc().Knowledge().Entries.size());
  }));
  app_test::Screenshot(frame_, "interactive_area_compound");
}

// A meaning clicked in from the area stands in the sentence editor as a guarded unit: Ctrl+Z
// takes it back, and a selection over the whole editor (Ctrl+A, or Shift+Ctrl+Home from the end)
// goes whole with Delete or BackSpace. The first word comes in by a real click; the later ones
// through the call the click makes, with the area's own word and meaning.
TEST_F(InteractiveAreaProgramTest, AClickedInWordIsTakenBackAndTheEditorCanBeCleared) {
  const AreaWord shown = TranslateIntoAreaFor(L"fluid");
  ASSERT_NE(shown.area, nullptr);
  aids::ui::CInterPartWindow* area = shown.area;
  const int fluid = shown.word;
  const std::wstring meaning = shown.meaning;
  const std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  auto* sentence = dynamic_cast<editor::ui::CurSentWindow*>(Doc().Links().curSent);
  ASSERT_NE(sentence, nullptr);
  editor::ui::InPlaceRichEditWindow& editorWindow = sentence->EditorWindow();
  struct Case {
    const char* name;
    std::string keys;
    bool clears;  // else the text is as it was before the word came in
  };
  const Case cases[] = {
      {"Ctrl+Z", "ctrl+z", false},
      {"Ctrl+A and Delete", "ctrl+a Delete", true},
      {"Ctrl+A and BackSpace", "ctrl+a BackSpace", true},
      {"Shift+Ctrl+Home and Delete", "ctrl+End shift+ctrl+Home Delete", true},
  };
  bool clicked = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring before = Target();
    if (!clicked) {
      aids::ui::SetLastHoveredWord(-1);
      PointAt(area->MeaningRect(fluid));
      ASSERT_TRUE(WaitFor([&] { return aids::ui::LastHoveredWord() == fluid; }));
      Xdotool("click 1");
      clicked = true;
    } else {
      Doc().Links().curSent->InsertMeaning(fluid, memory::SentenceUnitList().at(static_cast<std::size_t>(fluid)),
                                           meaning, words[static_cast<std::size_t>(fluid)].partOfSpeech);
    }
    ASSERT_TRUE(WaitFor([&] { return Target().find(meaning) != std::wstring::npos; }))
        << "the word did not come in: \"" << platform::WideToUtf8(Target()) << "\"";
    ASSERT_NE(editorWindow.GetEditor().Text().find(L"{\\"), std::wstring::npos)
        << "no unit: " << platform::WideToUtf8(editorWindow.GetEditor().Text());
    editorWindow.SetFocus();
    ASSERT_TRUE(WaitFor([&] { return editorWindow.HasFocus(); }));
    ASSERT_EQ(Xdotool("key --delay 60 " + c.keys), 0);
    const std::wstring want = c.clears ? L"" : before;
    EXPECT_TRUE(WaitFor([&] { return Target() == want; }))
        << "the editor holds \"" << platform::WideToUtf8(editorWindow.GetEditor().Text())
        << "\", not \"" << platform::WideToUtf8(want) << "\"";
  }
}

// The document's entry command opens the lexicon entry dialog on the sentence's first word:
// Down steps through the words, "定义短语" marks one a phrase, OK stores it; Esc stores nothing.
TEST_F(InteractiveAreaProgramTest, TheEntryCommandOpensTheLexiconEntryDialog) {
  ASSERT_TRUE(frame_->ExecuteCommand(32792));  // Ctrl+J
  Doc().CollapseSelectionToEnd();  // no selected text: the entry starts from the first word
  const std::vector<common::CDictEntry> words = Doc().Knowledge().Entries;
  ASSERT_GE(words.size(), 3u);
  dict::IDict* member = Doc().Knowledge().Dictionary->member.get();
  const std::wstring head = words[1].head;
  const std::wstring* before = member->baseTable->Find(head);
  const std::wstring former = before ? *before : L"";

  std::wstring shownFirst, shownAfterDown, kindAfterPhrase;
  WorkDialog([&](aids::ui::CAdjustMeansDlg& dialog) {
    shownFirst = Field(dialog, aids::ui::CAdjustMeansDlg::kSource);
    Key(dialog, WXK_DOWN);
    Key(dialog, WXK_DOWN);
    Key(dialog, WXK_DOWN);
    Key(dialog, WXK_UP);  // word 1
    shownAfterDown = Field(dialog, aids::ui::CAdjustMeansDlg::kSource);
    Press(dialog, aids::ui::CAdjustMeansDlg::kDefinePhrase);
    kindAfterPhrase = Field(dialog, aids::ui::CAdjustMeansDlg::kPartOfSpeech);
    Press(dialog, wxID_OK);
  });
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_WORD_ADJUST));
  EXPECT_EQ(shownFirst, words[0].unit);
  EXPECT_EQ(shownAfterDown, head);
  EXPECT_TRUE(kindAfterPhrase.starts_with(L"Phr")) << platform::WideToUtf8(kindAfterPhrase);
  const std::wstring* after = member->baseTable->Find(head);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->find(L"Phr"), std::wstring::npos) << platform::WideToUtf8(*after);

  // Esc cancels: nothing changes.
  const std::wstring stored = *after;
  WorkDialog([&](aids::ui::CAdjustMeansDlg& dialog) {
    Key(dialog, WXK_DOWN);
    Press(dialog, aids::ui::CAdjustMeansDlg::kSmartTemplate);  // no template source: a message
    Key(dialog, WXK_ESCAPE);
  });
  ui_.shown.clear();
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TRANS_WORD_ADJUST));
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.shown.back().text, aids::kTemplateFormat);
  EXPECT_EQ(*member->baseTable->Find(head), stored);
}

}  // namespace

namespace {

// Resting on a word opens its meaning pop-up under the word; with twelve meanings the list
// pages, page down shows the second page, a click on a row there puts that meaning into the
// current sentence and notes the choice, and a digit picks by the numbers beside that page.
TEST_F(InteractiveAreaProgramTest, HoverPageAndPickInTheMeaningPopup) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"fluid");
  ASSERT_NE(area, nullptr);
  std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  const int fluid = IndexOf(words, L"fluid");
  std::wstring twelve = L"流体";
  for (int i = 2; i <= 12; ++i) twelve += L"|流" + std::to_wstring(i);
  words[static_cast<std::size_t>(fluid)].translations = twelve;

  PointAt(area->MeaningRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return editor::PopupIn(editor::PopupSlot::InterPartMeaning) && editor::PopupIn(editor::PopupSlot::InterPartMeaning)->IsVisible(); }));
  auto* popup = dynamic_cast<aids::ui::CPopMeanDialog*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_wordIndex, fluid);
  ASSERT_EQ(popup->Meanings().Rows().size(), 20u);
  EXPECT_EQ(popup->Meanings().Rows()[0], L"流体");
  EXPECT_EQ(aids::PopButtonMode(), aids::PopButtonModeKind::Paging);
  EXPECT_TRUE(popup->Button(aids::kModeButton1)->IsEnabled());
  EXPECT_FALSE(popup->Button(aids::kModeButton2)->IsEnabled());
  // Under the word, left edges together.
  const wxRect word = area->MeaningRect(fluid);
  EXPECT_EQ(popup->GetPosition().x, area->ClientToScreen(word.GetBottomLeft()).x);
  app_test::Screenshot(frame_, "meaning_popup_first_page");

  // Page down with the pointer.
  const auto centre = [](wxWindow* w) {
    return w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2));
  };
  Xdotool("mousemove " + At(centre(popup->Button(aids::kModeButton1))) + " click 1");
  ASSERT_TRUE(WaitFor([&] { return popup->TopRow() == 10; }));
  app_test::Screenshot(frame_, "meaning_popup_second_page");
  EXPECT_FALSE(popup->Button(aids::kModeButton1)->IsEnabled());
  EXPECT_TRUE(popup->Button(aids::kModeButton2)->IsEnabled());

  // The first row of the second page is the eleventh meaning.
  aids::ui::PopList& list = popup->Meanings();
  const wxPoint row = list.ClientToScreen(wxPoint(20, list.lineHeight / 2));
  Xdotool("mousemove " + At(row) + " click 1");
  ASSERT_TRUE(WaitFor([&] { return Target().find(L"流11") != std::wstring::npos; }))
      << platform::WideToUtf8(Target());
  EXPECT_EQ(Doc().Knowledge().Entries[static_cast<std::size_t>(fluid)].extra, L"2");
  EXPECT_EQ(list.GetSelection(), wxNOT_FOUND) << "the pick clears the selection";
  EXPECT_EQ(popup->m_lastMeaningSel, 10) << "kept for a double click's promotion";
  app_test::Screenshot(frame_, "meaning_popup_picked");

  // On the second page "2" is the row the number 2 stands beside: the twelfth meaning.
  ASSERT_TRUE(popup->IsShown());
  ASSERT_EQ(popup->TopRow(), 10);
  ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_)) + " key 2"), 0);
  ASSERT_TRUE(WaitFor([&] { return Target().find(L"流12") != std::wstring::npos; }))
      << platform::WideToUtf8(Target());
  EXPECT_FALSE(popup->IsShown());
}

}  // namespace

namespace {

// The keys of the current-sentence editor while the pop-up is open, pressed for real: a digit
// puts that row's meaning in, Alt+Down moves the selection with the pop-up following it, Space
// puts the selected meaning in, Shift with a digit promotes that row and puts it in, and Esc
// only closes the pop-up.
TEST_F(InteractiveAreaProgramTest, TheEditorsKeysPickFromTheMeaningPopup) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"line");
  ASSERT_NE(area, nullptr);
  std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  const int fluid = IndexOf(words, L"fluid"), line = IndexOf(words, L"line");
  ASSERT_GE(fluid, 0);
  words[static_cast<std::size_t>(fluid)].translations = L"流体|液体|流质";
  ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_))), 0);
  const auto popup = [&]() -> aids::ui::CPopMeanDialog* {
    return dynamic_cast<aids::ui::CPopMeanDialog*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
  };
  const auto shownFor = [&](int word) {
    return popup() && popup()->IsVisible() && popup()->m_wordIndex == word;
  };
  // Opens the pop-up of "fluid" afresh: the pointer rests on another word first.
  const auto hoverFluid = [&] {
    PointAt(area->MeaningRect(line));
    ASSERT_TRUE(WaitFor([&] { return shownFor(line); }));
    PointAt(area->MeaningRect(fluid));
    ASSERT_TRUE(WaitFor([&] { return shownFor(fluid); }));
  };
  const auto count = [&](const std::wstring& text) {
    const std::wstring target = Target();
    std::size_t n = 0;
    for (std::size_t at = target.find(text); at != std::wstring::npos; at = target.find(text, at + 1)) ++n;
    return n;
  };

  hoverFluid();
  EXPECT_EQ(popup()->Meanings().GetSelection(), 0);
  ASSERT_EQ(Xdotool("key 2"), 0);
  ASSERT_TRUE(WaitFor([&] { return count(L"液体") == 1; })) << platform::WideToUtf8(Target());
  EXPECT_FALSE(editor::PopupIn(editor::PopupSlot::InterPartMeaning) && editor::PopupIn(editor::PopupSlot::InterPartMeaning)->IsVisible());
  EXPECT_EQ(aids::ui::LastHoveredWord(), fluid);
  EXPECT_EQ(words[static_cast<std::size_t>(fluid)].extra, L"2");

  // Alt+Down twice: the third row, the pop-up shown again over the same word.
  hoverFluid();
  ASSERT_EQ(Xdotool("keydown alt key Down key Down keyup alt"), 0);
  ASSERT_TRUE(WaitFor([&] { return shownFor(fluid) && popup()->Meanings().GetSelection() == 2; }));
  EXPECT_EQ(count(L"流质"), 0u) << "moving the selection inserts nothing";
  ASSERT_EQ(Xdotool("key space"), 0);
  ASSERT_TRUE(WaitFor([&] { return count(L"流质") == 1; })) << platform::WideToUtf8(Target());
  EXPECT_FALSE(editor::PopupIn(editor::PopupSlot::InterPartMeaning) && editor::PopupIn(editor::PopupSlot::InterPartMeaning)->IsVisible());
  EXPECT_EQ(Target().find(L' '), std::wstring::npos) << "Space went to the pop-up, not the text";

  // Plain Down moves the selection of the open pop-up, which stays as it is; Space takes it.
  hoverFluid();
  ASSERT_EQ(Xdotool("key Down"), 0);
  ASSERT_TRUE(WaitFor([&] { return popup()->Meanings().GetSelection() == 1; }));
  EXPECT_TRUE(shownFor(fluid));
  ASSERT_EQ(Xdotool("key space"), 0);
  ASSERT_TRUE(WaitFor([&] { return count(L"液体") == 2; })) << platform::WideToUtf8(Target());

  // Esc closes and puts nothing in.
  hoverFluid();
  const std::wstring before = Target();
  ASSERT_EQ(Xdotool("key Escape"), 0);
  ASSERT_TRUE(WaitFor([&] { return !editor::PopupIn(editor::PopupSlot::InterPartMeaning); }));
  EXPECT_EQ(Target(), before);

  // Shift with "3": the third meaning goes in and to the top of the entry for good.
  hoverFluid();
  ASSERT_EQ(Xdotool("key shift+3"), 0);
  ASSERT_TRUE(WaitFor([&] { return count(L"流质") == 2; })) << platform::WideToUtf8(Target());
  dict::IDict* member = Doc().Knowledge().Dictionary->member.get();
  const std::wstring* stored = member->baseTable->Find(words[static_cast<std::size_t>(fluid)].head);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->starts_with(L"流质|流体|液体^")) << platform::WideToUtf8(*stored);
  const std::wstring* flag = member->userFlagTable->Find(words[static_cast<std::size_t>(fluid)].head);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(*flag, L"o");

  // The promotion analysed the sentence again: the pointer, still on the word, opens the
  // pop-up with its next move, the promoted meaning first.
  PointAt(area->MeaningRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return shownFor(fluid); }));
  EXPECT_EQ(popup()->Meanings().Rows()[0], L"流质");
}

}  // namespace

namespace {

// Command 1045 (术语表 > 定义术语) works on the word the pop-up was last shown for: disabled
// until the pop-up showed one; for a word without meanings the entry dialog offers the
// target's selection as its meaning, stored on OK as a user entry of a term kind. A new
// sentence forgets the word.
TEST_F(InteractiveAreaProgramTest, TheDefineTermCommandTakesThePopupsWord) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"pump");
  ASSERT_NE(area, nullptr);
  std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  const int pump = IndexOf(words, L"pump");
  EXPECT_FALSE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
  words[static_cast<std::size_t>(pump)].translations.clear();
  const std::wstring head = words[static_cast<std::size_t>(pump)].head;
  auto* target = dynamic_cast<editor::CInPlaceRichEdit*>(Doc().Links().curSent->TargetEditor());
  ASSERT_NE(target, nullptr);
  target->Editor().SelectAll();
  target->Editor().ReplaceSel(L"泵体", false, rt::Origin::User);
  target->Editor().SelectAll();

  PointAt(area->MeaningRect(pump));
  ASSERT_TRUE(WaitFor([&] {
    auto* popup = dynamic_cast<aids::ui::CPopMeanDialog*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
    return popup && popup->IsVisible() && popup->m_wordIndex == pump;
  }));
  ASSERT_TRUE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
  // The entry dialog opens on the word, the selection offered as its meaning, a term kind set.
  std::wstring offered, kind;
  WorkDialog([&](aids::ui::CAdjustMeansDlg& dialog) {
    offered = Field(dialog, aids::ui::CAdjustMeansDlg::kExplain);
    kind = Field(dialog, aids::ui::CAdjustMeansDlg::kPartOfSpeech);
    Press(dialog, wxID_OK);
  });
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TERM_DEFINE));
  EXPECT_EQ(offered, L"泵体");
  EXPECT_NE(kind.find(L'S'), std::wstring::npos) << platform::WideToUtf8(kind);
  dict::IDict* member = Doc().Knowledge().Dictionary->member.get();
  const std::wstring* stored = member->baseTable->Find(head);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->starts_with(L"泵体^")) << platform::WideToUtf8(*stored);
  EXPECT_NE(stored->find(L"^S"), std::wstring::npos) << platform::WideToUtf8(*stored);
  const std::wstring* flag = member->userFlagTable->Find(head);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(*flag, L"n");

  ASSERT_TRUE(frame_->ExecuteCommand(32792));  // the sentence again, as a new one
  EXPECT_FALSE(frame_->Router().Update(common::cmd::ID_TERM_DEFINE).enabled);
}

}  // namespace

namespace {

// The program going behind another one takes the pop-up with it.
TEST_F(InteractiveAreaProgramTest, DeactivatingTheProgramHidesThePopup) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"fluid");
  ASSERT_NE(area, nullptr);
  const int fluid = IndexOf(Doc().Knowledge().Entries, L"fluid");
  PointAt(area->MeaningRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return editor::PopupIn(editor::PopupSlot::InterPartMeaning) && editor::PopupIn(editor::PopupSlot::InterPartMeaning)->IsVisible(); }));
  wxWindow* popup = dynamic_cast<wxWindow*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
  wxActivateEvent active(wxEVT_ACTIVATE_APP, true);
  wxTheApp->SafelyProcessEvent(active);
  EXPECT_TRUE(popup->IsShown());
  wxActivateEvent inactive(wxEVT_ACTIVATE_APP, false);
  wxTheApp->SafelyProcessEvent(inactive);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::InterPartMeaning), nullptr);
}

}  // namespace

namespace {

// A word of one letter puts the pop-up into Help mode: its two mode buttons, clicked, show the
// usage tips beside the shortcut list and the two ways of building a phrase side by side, each
// text whole in its own box.
TEST_F(InteractiveAreaProgramTest, TheHelpButtonsShowTheirTextsSideBySide) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"A");
  ASSERT_NE(area, nullptr);
  const int a = IndexOf(Doc().Knowledge().Entries, L"A");
  ASSERT_EQ(a, 0);
  PointAt(area->MeaningRect(a));
  ASSERT_TRUE(WaitFor([&] { return editor::PopupIn(editor::PopupSlot::InterPartMeaning) && editor::PopupIn(editor::PopupSlot::InterPartMeaning)->IsVisible(); }));
  auto* popup = dynamic_cast<aids::ui::CPopMeanDialog*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
  ASSERT_EQ(aids::PopButtonMode(), aids::PopButtonModeKind::Help);
  struct Case {
    int button;
    std::wstring left, right;
  };
  const Case cases[] = {
      {aids::kModeButton1, aids::UsageTips(), aids::ShortcutList()},
      {aids::kModeButton2, aids::PhraseMethod1(), aids::PhraseMethod2()},
  };
  for (const Case& c : cases) {
    std::wstring left, right;
    bool sideBySide = false;
    WhenModal<app::ui::DlgHelpSpecialNote>([&](app::ui::DlgHelpSpecialNote& dialog) {
      auto* first = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(app::ui::DlgHelpSpecialNote::kFirstTextId));
      auto* second = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(app::ui::DlgHelpSpecialNote::kSecondTextId));
      left = first->GetValue().ToStdWstring();
      right = second->GetValue().ToStdWstring();
      const wxRect l = first->GetRect(), r = second->GetRect();
      sideBySide = first->IsShown() && l.y == r.y && l.height == r.height && l.GetRight() < r.x &&
                   l.height > 10 * first->GetCharHeight();
      dialog.EndModal(wxID_OK);
    });
    wxWindow* button = popup->Button(c.button);
    const wxPoint at = button->ClientToScreen(wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
    Xdotool("mousemove " + At(at) + " click 1");
    ASSERT_TRUE(WaitFor([&] { return !right.empty(); })) << c.button;
    // A rich text box hands its line breaks back as they went in.
    EXPECT_EQ(left, c.left) << c.button;
    EXPECT_EQ(right, c.right) << c.button;
    EXPECT_TRUE(sideBySide) << c.button;
  }
}

}  // namespace

namespace {

// A source editor's pop-up (slot "20") shown at a point by the screen's bottom-right corner
// moves left to end at the edge and opens above the point; with the interactive area's pop-up
// closed, Enter in the current sentence puts its selected meaning in, and Esc closes it.
TEST_F(InteractiveAreaProgramTest, ASourceEditorsPopupStaysOnScreenAndTakesTheEditorsKeys) {
  ASSERT_NE(TranslateIntoArea(L"pump"), nullptr);
  const int pump = IndexOf(Doc().Knowledge().Entries, L"pump");
  const std::wstring first = aids::FirstMeaning(Doc().Knowledge().Entries[static_cast<std::size_t>(pump)]);
  ASSERT_FALSE(first.empty());
  aids::ui::CPopMeanDialog* popup = aids::ui::CreateSourceEditorPopup(frame_);
  int screenW = 0, screenH = 0;
  wxDisplaySize(&screenW, &screenH);
  const wxPoint anchor(screenW - 10, screenH - 10);
  ASSERT_TRUE(popup->ShowForSourceWord(pump, anchor.x, anchor.y));
  ASSERT_TRUE(WaitFor([&] { return popup->IsShownOnScreen(); }));
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), popup);
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::InterPartMeaning), nullptr);
  const wxRect placed = popup->GetScreenRect();
  EXPECT_GE(placed.width, 170);
  EXPECT_EQ(placed.GetRight() + 1, screenW);
  EXPECT_LT(placed.GetBottom(), anchor.y);
  EXPECT_EQ(popup->Meanings().GetSelection(), 0);

  ASSERT_EQ(Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(frame_))), 0);
  const std::wstring before = Target();
  ASSERT_EQ(Xdotool("key Return"), 0);
  ASSERT_TRUE(WaitFor([&] { return Target() != before; }));
  EXPECT_NE(Target().find(first), std::wstring::npos) << platform::WideToUtf8(Target());
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(editor::PopupIn(editor::PopupSlot::SourceMeaning), nullptr);

  ASSERT_TRUE(popup->ShowForSourceWord(pump, anchor.x, anchor.y));
  const std::wstring kept = Target();
  ASSERT_EQ(Xdotool("key Escape"), 0);
  ASSERT_TRUE(WaitFor([&] { return !popup->IsShown(); }));
  EXPECT_EQ(Target(), kept);
  popup->Destroy();
}

// The translator's Backspace in the current sentence after a meaning was clicked in: the keys
// go to the target editor, whose smart delete asks the view's unit-text mirror. A selection
// that would leave the unit's head without its end is refused with the mirror's message and
// nothing goes; the unit's letters taken one by one leave the mirror with the unit and its note.
TEST_F(InteractiveAreaProgramTest, BackspaceInTheTargetAsksTheUnitMirror) {
  const AreaWord shown = TranslateIntoAreaFor(L"fluid");
  ASSERT_NE(shown.area, nullptr);
  aids::ui::CInterPartWindow* area = shown.area;
  const int fluid = shown.word;
  const std::wstring meaning = shown.meaning;
  PointAt(area->MeaningRect(fluid));
  ASSERT_TRUE(WaitFor([&] { return area->Model().currentWord == fluid; }));
  Xdotool("click 1");
  const std::wstring head =
      editor::UnitHead(memory::SentenceUnitList().at(static_cast<std::size_t>(fluid)), fluid);
  ASSERT_TRUE(WaitFor([&] { return editor::UnitTextMirror().find(head) != std::wstring::npos; }));

  auto* view = dynamic_cast<editor::ui::CurSentWindow*>(frame_->GetPane(app::PaneKind::CurrentSentence));
  ASSERT_NE(view, nullptr);
  rt::COleRichEditCtrl& ed = view->Target().Editor();
  const std::wstring unit = head + meaning + L"/}";
  const std::size_t unitAt = ed.Text().find(unit);
  ASSERT_NE(unitAt, std::wstring::npos) << platform::WideToUtf8(ed.Text());
  const rt::Pos afterUnit = static_cast<rt::Pos>(unitAt + unit.size()) + 1;  // past its mark
  ASSERT_EQ(ed.GetSel(), (rt::Range{afterUnit, afterUnit}));
  const std::string window = std::to_string(app_test::XidOf(frame_));
  const auto keys = [&](const std::string& names) {
    view->EditorWindow().SetFocus();
    ASSERT_TRUE(WaitFor([&] { return view->EditorWindow().HasFocus(); }));
    ASSERT_EQ(Xdotool("windowfocus --sync " + window + " key --delay 60 " + names), 0);
  };

  // Shift+Left from behind the unit until the selection holds its last letter: its mark, its
  // end and a part of its target, without the head.
  for (int press = 0; press < 8 && ed.GetSel().start >= static_cast<rt::Pos>(unitAt + unit.size() - 2);
       ++press) {
    const rt::Range before = ed.GetSel();
    keys("shift+Left");
    ASSERT_TRUE(WaitFor([&] { return !(ed.GetSel() == before); }));
  }
  ASSERT_EQ(ed.GetSel().end, afterUnit);
  ASSERT_GT(ed.GetSel().start, static_cast<rt::Pos>(unitAt + head.size()));
  const std::wstring kept = ed.Text();
  ui_.shown.clear();
  keys("BackSpace");
  ASSERT_TRUE(WaitFor([&] { return !ui_.shown.empty(); }));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(editor::kSmartDeleteCheckSelection)});
  EXPECT_EQ(ed.Text(), kept);
  app_test::Screenshot(frame_, "unit_mirror_refusal");

  // Right puts the caret back behind the unit; the first Backspace steps over the mark, each next one takes
  // a letter, the last one the unit with its marks.
  ui_.shown.clear();
  keys("Right");
  ASSERT_TRUE(WaitFor([&] { return ed.GetSel() == (rt::Range{afterUnit, afterUnit}); }))
      << ed.GetSel().start << "-" << ed.GetSel().end;
  std::string backspaces;
  for (std::size_t i = 0; i <= meaning.size(); ++i) backspaces += " BackSpace";
  keys(backspaces);
  ASSERT_TRUE(WaitFor([&] { return ed.Text().find(head) == std::wstring::npos; }))
      << platform::WideToUtf8(ed.Text());
  EXPECT_EQ(ed.Text().size(), kept.size() - unit.size() - 2);
  EXPECT_TRUE(ui_.shown.empty()) << platform::WideToUtf8(ui_.shown.front().text);
  EXPECT_EQ(editor::UnitTextMirror(), ed.Text());
  for (const editor::UnitChoice& note : editor::UnitChoices()) EXPECT_NE(note.head, head);
}

// With the classic menus (the first start's question answered No) the area is switched on and
// off from 视图 > 交互翻译区: the item carries the switch's check mark, and one choice opens or
// closes the area's row at once, a reopened area showing the sentence it holds.
class ClassicMenuAreaTest : public InteractiveAreaProgramTest {
 protected:
  void PrepareHome(const fs::path& home) override {
    ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0", (home / "config.ini").wstring()));
  }
  wxMenuItem* Item() {
    wxMenuBar* bar = frame_->GetMenuBar();
    return bar ? bar->FindItem(app::ui::ToWxId(common::cmd::ID_VIEW_INTERPART)) : nullptr;
  }
  // The mark the item shows once its menu opens.
  bool Checked() {
    frame_->GetMenuBar()->UpdateMenus();
    return Item()->IsChecked();
  }
  // 视图 > 交互翻译区 chosen with the mouse: a click on the menu's title, one on the item once it
  // shows.
  void Choose() {
    wxMenuItem* item = Item();
    ASSERT_EQ(Xdotool("mousemove " + At(Centre(item->GetMenu()->m_owner)) + " click 1"), 0);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped(item->GetMenuItem()) != 0; }));
    ASSERT_EQ(Xdotool("mousemove " + At(Centre(item->GetMenuItem())) + " click 1"), 0);
    ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped(item->GetMenuItem()) == 0; }));
  }
  static wxPoint Centre(GtkWidget* widget) {
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    return {x + box.x + box.width / 2, y + box.y + box.height / 2};
  }
  int Row() { return frame_->GetWorkRowHeight(1); }
};

TEST_F(ClassicMenuAreaTest, OneChoiceClosesOrOpensTheAreaAndTheMarkFollows) {
  ASSERT_EQ(common::TheSettings().ribbonStyle, L"0");
  ASSERT_NE(Item(), nullptr);
  ASSERT_TRUE(Item()->IsCheckable());
  EXPECT_TRUE(Checked());
  // Switched on from the start: the first sentence opens the row to its words.
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"line");
  ASSERT_NE(area, nullptr);
  EXPECT_GT(Row(), 20);

  Choose();
  ASSERT_TRUE(WaitFor([&] { return !common::TheSettings().interactiveAreaShown; }));
  EXPECT_TRUE(WaitFor([&] { return Row() <= 1; })) << Row();
  EXPECT_FALSE(Checked());

  Choose();
  ASSERT_TRUE(WaitFor([&] { return common::TheSettings().interactiveAreaShown; }));
  EXPECT_TRUE(WaitFor([&] { return Row() >= 50 && area->Model().laidOut; })) << Row();
  EXPECT_TRUE(Checked());
  const int line = IndexOf(Doc().Knowledge().Entries, L"line");
  EXPECT_EQ(area->Model().wordCount, static_cast<int>(Doc().Knowledge().Entries.size()));
  EXPECT_FALSE(area->MeaningRect(line).IsEmpty());

  // A closed area that painted (and so asked to keep its row closed) and is opened before that
  // request is served stays open.
  Choose();
  ASSERT_TRUE(WaitFor([&] { return Row() <= 1; })) << Row();
  area->Refresh();
  area->Update();
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_VIEW_INTERPART));
  ASSERT_TRUE(WaitFor([&] { return area->Model().laidOut; }));
  EXPECT_GE(Row(), 50);
  EXPECT_TRUE(Checked());
}

// Command 1045 on a word with dictionary meanings offers all of them, editable: what the
// translator types there is the term stored, not every meaning of the dictionary.
TEST_F(InteractiveAreaProgramTest, TheDefineTermDialogOffersTheMeaningsAndTakesTheTypedTerm) {
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"pump");
  ASSERT_NE(area, nullptr);
  const std::vector<common::CDictEntry>& words = Doc().Knowledge().Entries;
  const int pump = IndexOf(words, L"pump");
  const std::wstring head = words[static_cast<std::size_t>(pump)].head;
  const std::wstring meanings = words[static_cast<std::size_t>(pump)].translations;
  ASSERT_FALSE(meanings.empty());
  PointAt(area->MeaningRect(pump));
  ASSERT_TRUE(WaitFor([&] {
    auto* popup = dynamic_cast<aids::ui::CPopMeanDialog*>(editor::PopupIn(editor::PopupSlot::InterPartMeaning));
    return popup && popup->IsVisible() && popup->m_wordIndex == pump;
  }));
  std::wstring offered;
  WorkDialog([&](aids::ui::CAdjustMeansDlg& dialog) {
    offered = Field(dialog, aids::ui::CAdjustMeansDlg::kExplain);
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(aids::ui::CAdjustMeansDlg::kExplain));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->IsEditable());
    field->SetValue(L"输送泵");
    Press(dialog, wxID_OK);
  });
  ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_TERM_DEFINE));
  EXPECT_EQ(offered, meanings);
  const std::wstring* stored = Doc().Knowledge().Dictionary->member->baseTable->Find(head);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->starts_with(L"输送泵^")) << platform::WideToUtf8(*stored);
  EXPECT_NE(stored->find(L"^S"), std::wstring::npos) << platform::WideToUtf8(*stored);
}


// A Chinese claim with ranges, a percentage and a reference sign: the interactive area shows
// each number with the meaning the analysis gives it ("3 to 6" for 3~6 with its measure word
// 个, which English does not write), and a number the analysis gives no meaning of its own as
// it is written.
class ChineseClaimAreaTest : public InteractiveAreaProgramTest {
 protected:
  static constexpr wchar_t kClaim[] = L"1.一种电池包，包括壳体(10)和3~6个电芯，所述电芯的厚度为2~5 mm。";
  std::string FileText() const override {
    std::string text;
    for (const wchar_t c : std::wstring_view(kClaim))
      text += c < 128 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(static_cast<int>(c)) + "?";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Noto Sans CJK SC;}}\\f0\\fs24 " + text + "\\par}";
  }
};

TEST_F(ChineseClaimAreaTest, TheAreaShowsTheNumbersAsTheAnalysisGivesThem) {
  const std::string base = "中英专利智能知识库";
  const fs::path index = program_.Home() / "KnowledgeLibs" / base / (base + ".idx");
  ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(L"21"),
                                          platform::Utf8ToWide(index.string())));
  aids::ui::CInterPartWindow* area = TranslateIntoArea(L"mm");
  ASSERT_NE(area, nullptr);
  // The analysis of the same sentence, straight from the dictionary.
  dict::CDict& dictionary = *Doc().Knowledge().Dictionary;
  const std::vector<common::CDictEntry> analysed =
      dictionary.TranslateSentence(dictionary.member->NormalizeText(kClaim)).entries;
  const struct {
    std::wstring unit, shown;
  } cases[] = {{L"3~6个", L"3 to 6"}, {L"2~5", L"2 to 5"}, {L"(10)", L"(10)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.unit));
    const int word = IndexOf(area->Model().words ? *area->Model().words : analysed, c.unit);
    ASSERT_GE(word, 0);
    EXPECT_EQ(aids::FirstMeaning(area->Model().Word(word)), c.shown);
    const int own = IndexOf(analysed, c.unit);
    ASSERT_GE(own, 0);
    const std::wstring given = common::FirstToken(analysed[static_cast<std::size_t>(own)].translations, L'|');
    if (!given.empty()) EXPECT_EQ(aids::FirstMeaning(area->Model().Word(word)), given);
  }
}

}  // namespace
