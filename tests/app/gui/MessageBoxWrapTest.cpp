// A message box that names a long path: the box stays on the screen and shows the path in
// lines no wider than the box's width, so the reason after it can be read.
#include <memory>

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/WxUi.h"

namespace {

TEST(MessageBoxWrapTest, ALongPathIsShownInLinesThatFitTheScreen) {
  VELUMIR_REQUIRE_DISPLAY();
  const std::wstring path =
      L"/home/translator/.local/share/velumir/VelumirProjects/英中/" + std::wstring(248, L'a') +
      L"/" + std::wstring(248, L'a') + L"_Ori.txt";
  const std::wstring text = L"保存文档失败。\nCannot replace " + path + L": File name too long";
  const int screen = wxDisplay(0u).GetClientArea().GetWidth();
  int boxWidth = 0;
  int widestLine = 0;
  wxString shown;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* box = dynamic_cast<wxGenericMessageDialog*>(window);
      if (!box || !box->IsModal() || !box->IsShown()) continue;
      boxWidth = box->GetSize().GetWidth();
      shown = box->GetMessage();
      for (const wxString& line : wxSplit(shown, L'\n', 0))
        widestLine = std::max(widestLine, box->GetTextExtent(line).GetWidth());
      widestLine = std::max(widestLine, 1);
      box->EndModal(wxID_OK);
    }
  });
  timer.Start(50);
  app::ui::WxUi ui;
  ui.MessageBox(text, {}, platform::Buttons::Ok, platform::Icon::Error);
  timer.Stop();
  ASSERT_GT(widestLine, 0) << "the box was not seen";
  EXPECT_LT(boxWidth, screen);
  // The box's own font may differ a little from the one the lines were measured in.
  EXPECT_LE(widestLine, app::ui::MessageWidth() * 11 / 10);
  // Every character of the text is shown, the reason at its end too (blanks may have become
  // line breaks).
  wxString joined = shown;
  joined.Replace(L"\n", L"");
  wxString expected(text);
  expected.Replace(L"\n", L"");
  expected.Replace(L" ", L"");
  joined.Replace(L" ", L"");
  EXPECT_EQ(joined, expected);
}

}  // namespace
