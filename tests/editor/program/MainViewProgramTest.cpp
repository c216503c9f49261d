// The main bilingual view in the running program: the program started through its own start-up
// with a document of two fonts open, and real clicks from xdotool. The ribbon's font-name and
// font-size boxes show the face and size of the text the caret was put in; in the classic
// interface a size chosen in the tool bar's box is the size the selection gets.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/combobox.h>

#include "common/CommandId.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "richtext/Editor.h"
#include "aids/ui/ClaimProgram.h"
#include "app/program/ViewClick.h"
#include "app/ui/CommandBars.h"
#include "app/ui/MainFrame.h"

namespace {

using app_test::WaitFor;

class MainViewProgramTest : public aids_test::ClaimProgramTest {
 protected:
  MainViewProgramTest() : ClaimProgramTest("fonts.rtf") {}
  std::string FileText() const override {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
           "\\f0\\fs24 Alpha text here. \\f1\\fs32 Beta text there. \\f0\\fs21 Gamma body text.\\par}";
  }
  // The ribbon, as the first start's question offers it.
  void PrepareHome(const std::filesystem::path& home) override {
    std::ofstream(home / "config.ini", std::ios::binary) << "[RQX60]\r\nRIBBON=11\r\n";
  }
  rt::Editor& Text() { return Doc().Text(); }
  rt::Pos At(std::wstring_view what) {
    const std::size_t at = Text().Text().find(what);
    EXPECT_NE(at, std::wstring::npos);
    return static_cast<rt::Pos>(at);
  }
};

TEST_F(MainViewProgramTest, TheRibbonsFontBoxesFollowTheCaret) {
  ASSERT_NE(common::TheSettings().ribbonStyle, L"0") << "the program was to start with the ribbon";
  struct Case {
    const wchar_t* word;
    const wchar_t* face;
    const wchar_t* size;
  };
  const Case cases[] = {{L"there", L"Courier New", L"16"},
                        {L"here", L"Times New Roman", L"12"},
                        {L"Beta", L"Courier New", L"16"},
                        {L"Gamma", L"Times New Roman", L"10.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word, c.word + std::wcslen(c.word)));
    app_test::ClickAtCaret(frame_, Text(), At(c.word) + 2);
    ASSERT_TRUE(WaitFor([&] {
      return frame_->FormatBoxText(common::cmd::ID_COMBO_FONTNAME) == c.face &&
             frame_->FormatBoxText(common::cmd::ID_COMBO_FONTSIZE) == c.size;
    })) << "the boxes show "
        << std::string(wxString(frame_->FormatBoxText(common::cmd::ID_COMBO_FONTNAME)).utf8_str())
        << " "
        << std::string(wxString(frame_->FormatBoxText(common::cmd::ID_COMBO_FONTSIZE)).utf8_str());
  }
}

// The classic interface, the first start's other choice.
class ClassicMainViewProgramTest : public MainViewProgramTest {
 protected:
  void PrepareHome(const std::filesystem::path& home) override {
    std::ofstream(home / "config.ini", std::ios::binary) << "[RQX60]\r\nRIBBON=0\r\n";
  }
};

TEST_F(ClassicMainViewProgramTest, TheToolBarsSizeBoxSetsTheSizeItShows) {
  ASSERT_EQ(common::TheSettings().ribbonStyle, L"0") << "the program was to start classic";
  ASSERT_NE(frame_->ClassicCommands(), nullptr);
  wxComboBox* box = frame_->ClassicCommands()->FontSizeBox();
  ASSERT_NE(box, nullptr);
  app_test::ClickAtCaret(frame_, Text(), At(L"Gamma") + 2);
  ASSERT_TRUE(WaitFor([&] { return box->GetValue() == L"10.5"; }))
      << "the box shows " << box->GetValue().utf8_str();
  frame_->RefreshCommandStates();
  EXPECT_TRUE(box->IsEnabled()) << "the bilingual view serves the box";
  EXPECT_TRUE(frame_->ClassicCommands()->FontNameBox()->IsEnabled());
  struct Case {
    const wchar_t* chosen;
    std::int32_t twips;
  };
  for (const Case& c : {Case{L"16", 320}, Case{L"10.5", 210}}) {
    SCOPED_TRACE(std::string(wxString(c.chosen).utf8_str()));
    const rt::Pos start = At(L"Alpha");
    Text().SetSel(start, start + 5);
    // What choosing an entry of the drop-down list does.
    box->SetValue(c.chosen);
    wxCommandEvent chosen(wxEVT_COMBOBOX, box->GetId());
    chosen.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_TRUE(WaitFor([&] { return Text().TypingFormatAt(start + 2).height == c.twips; }))
        << "the text got " << Text().TypingFormatAt(start + 2).height << " twips";
  }
}

}  // namespace
