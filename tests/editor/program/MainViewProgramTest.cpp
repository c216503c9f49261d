// The main bilingual view in the running program: the program started through its own start-up
// with a document of two fonts open, and real clicks from xdotool. The ribbon's font-name and
// font-size boxes show the face and size of the text the caret was put in.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/CommandId.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "richtext/Editor.h"
#include "aids/ui/ClaimProgram.h"
#include "app/program/ViewClick.h"

namespace {

using app_test::WaitFor;

class MainViewProgramTest : public aids_test::ClaimProgramTest {
 protected:
  MainViewProgramTest() : ClaimProgramTest("fonts.rtf") {}
  std::string FileText() const override {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
           "\\f0\\fs24 Alpha text here. \\f1\\fs32 Beta text there.\\par}";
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
                        {L"Beta", L"Courier New", L"16"}};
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

}  // namespace
