/*
 * Checks the texts, widths and actions of the status bar, the window title and the ribbon category
 * numbers, all worked out by free functions from their arguments alone. The last tests turn to the
 * main frame itself: how a frame is installed and removed, and how its helper editors are set up.
 * MainFrame() also works with no frame installed, and its texts then are kept apart from those of
 * an installed frame.
 */
#include "app/MainFrameServices.h"

#include "richtext/RichEditWnd.h"

#include <gtest/gtest.h>

namespace {

// The hint is added only in pane 5, and only where the text ends in a colon, full-width or ASCII,
// with at most one space after it. An engine name or a second space after the colon leaves the
// text as it is.
TEST(StatusPaneText, EnginePaneGetsTheConfigureHint) {
  struct Case {
    int pane;
    const wchar_t* text;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {5, L"云翻译引擎：", L"云翻译引擎：双击配置"},
      {5, L"云翻译引擎:", L"云翻译引擎:双击配置"},
      {5, L"云翻译引擎: ", L"云翻译引擎: 双击配置"},
      {5, L"云翻译引擎：DeepL", L"云翻译引擎：DeepL"},
      {5, L"云翻译引擎:  ", L"云翻译引擎:  "},
      {4, L"云翻译引擎：", L"云翻译引擎："},
      {0, L"Started", L"Started"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::StatusPaneText(c.pane, c.text), c.shown) << c.pane << " " << c.text;
  }
}

TEST(StatusPanes, InitialTextsAndWidths) {
  const auto texts = app::InitialStatusTexts(L"小王", L"英中专利智能知识库V5");
  EXPECT_EQ(texts, (std::array<std::wstring, 6>{L"", L"当前项目：", L"《英中专利智能知识库》",
                                                L"澄澜服务器：小王", L"云翻译余额：",
                                                L"云翻译引擎：（双击配置）"}));
  EXPECT_EQ(app::KnowledgeBasePaneText(L""), L"《当前知识库》");
  // V5 is dropped at the start as well as at the end, and the rest is put in title marks.
  EXPECT_EQ(app::KnowledgeBasePaneText(L"V5库V5"), L"《库》");
  // The widths match 10, 20, 13, 13, 13 and 28 percent with the fraction dropped: 13 percent of
  // 1920 is 249.6 and gives 249, and 28 percent is 537.6 and gives 537.
  EXPECT_EQ(app::StatusPaneWidths(1920), (std::array<int, 6>{192, 384, 249, 249, 249, 537}));
}

// The pane id and the text decide together: an invitation to double-click does nothing in panes 0
// and 1. Pane 61211 is the exception, as it opens the engine settings even with an empty text.
TEST(StatusPanes, DoubleClickActions) {
  struct Case {
    int id;
    const wchar_t* text;
    app::PaneAction action;
  };
  const Case cases[] = {
      {61203, L"澄澜服务器：登录失败（双击重连）", app::PaneAction::RefreshCloudBalance},
      {61203, L"软件用户：小王", app::PaneAction::None},
      {59139, L"云翻译余额：0.500元（双击充值）", app::PaneAction::ShowRecharge},
      {59139, L"云翻译余额：12.000元", app::PaneAction::None},
      {61211, L"", app::PaneAction::ShowCloudEngineSettings},
      {0, L"双击重连", app::PaneAction::None},
      {1, L"双击充值", app::PaneAction::None},
      {2, L"", app::PaneAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(app::StatusPaneAction(c.id, c.text), c.action) << c.id;
}

TEST(TitleText, ShowsTheFileNameAndTheProgram) {
  EXPECT_EQ(app::TitleText(L"/home/u/VelumirProjects/英中/a/a_Bil.rtf", L"Velumir"),
            L"a_Bil.rtf - Velumir");
  // Backslashes separate folders as slashes do, and the ending .exe is taken off the program's
  // name.
  EXPECT_EQ(app::TitleText(L"C:\\docs\\a.rtf", L"Velumir-QEV 6.0.exe"), L"a.rtf - Velumir-QEV 6.0");
  EXPECT_EQ(app::TitleText(L"无标题", L"Velumir-QEV 6.0.exe"), L"无标题 - Velumir-QEV 6.0");
}

TEST(RibbonCategory, NumberWrittenForTheActiveCategory) {
  EXPECT_EQ(app::RibbonCategoryNumber(L"开始"), 0);
  EXPECT_EQ(app::RibbonCategoryNumber(L"翻译"), 1);
  EXPECT_EQ(app::RibbonCategoryNumber(L"项目"), 2);
  EXPECT_EQ(app::RibbonCategoryNumber(L"知识库"), 3);
  // Shares number 3 with the category before it, so the number alone does not tell the two apart.
  EXPECT_EQ(app::RibbonCategoryNumber(L"帮助"), 3);
}

TEST(MainFrameAccess, NullFrameKeepsTextsUntilAFrameIsInstalled) {
  app::MainFrame().SetStatusText(5, L"云翻译引擎：");
  // The hint is added when the text is set, so reading the pane gives the longer text.
  EXPECT_EQ(app::MainFrame().GetStatusText(5), L"云翻译引擎：双击配置");
  EXPECT_EQ(app::MainFrame().GetStatusText(6), L"");
  EXPECT_FALSE(app::HasMainFrame());

  app::NullMainFrame frame;
  // The return value is the frame installed before, or null if there was none, which lets a caller
  // put it back later.
  EXPECT_EQ(app::SetMainFrame(&frame), nullptr);
  app::MainFrameStatus().SetStatusText(0, L"Started");
  EXPECT_EQ(frame.GetStatusText(0), L"Started");
  // The frame is a local variable and has to be taken out before the test ends, or the program
  // would keep a pointer to a destroyed object.
  EXPECT_EQ(app::SetMainFrame(nullptr), &frame);
  EXPECT_EQ(app::MainFrame().GetStatusText(0), L"");
}

}  // namespace

namespace {

TEST(AuxEditors, SetUpForTheirBorrowers) {
  app::NullMainFrame frame;
  EXPECT_EQ(frame.AuxEditor(app::AuxEditorId::Measure).GetEventMask(), rt::ev::RequestResize);
  EXPECT_EQ(frame.AuxEditor(app::AuxEditorId::Convert).GetLimitText(), rt::kNoTextLimit);
  rt::CRichEditWnd& hidden = frame.AuxEditor(app::AuxEditorId::HiddenConvert);
  EXPECT_EQ(hidden.GetLimitText(), 1024000);
  // A conversion of a long file is not cut at the limit.
  ASSERT_TRUE(hidden.SetText(std::wstring(1100000, L'a')));
  EXPECT_EQ(hidden.TextLength(), 1100000);
}

}  // namespace
