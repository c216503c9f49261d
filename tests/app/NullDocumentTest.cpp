/*
 * Checks the document that stands in when there is no real one: it opens and creates files in name
 * only and passes its titles and status texts to the installed main frame. An opened path goes to
 * the document, the frame's title and the list of recent files, while a refused one leads to a
 * message and leaves all three alone.
 */
#include "app/NullDocument.h"

#include "app/MainFrameServices.h"
#include "app/TheApp.h"
#include "services/IMainFrame.h"

#include "AppTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

class NullDocumentTest : public app_test::ProgramFolderTest {
 protected:
  platform::ScopedRecordingUi ui_;
  app::NullMainFrame frame_;
  // Installs the frame while the fixture is being built, which is why frame_ has to be declared
  // above it. The frame found there is kept and put back in TearDown.
  app::IMainFrame* previous_ = app::SetMainFrame(&frame_);
  app::NullDocument document_;
  void TearDown() override {
    // The list belongs to the process-wide program object, so entries left in it would show up in
    // later tests.
    app::TheApp().recentFiles.Clear();
    app::SetMainFrame(previous_);
    ProgramFolderTest::TearDown();
  }
};

TEST_F(NullDocumentTest, OpensOnlyReadableFiles) {
  platform::CreateFolders(Path(L"afolder"));
  // The three refusals are a path that does not exist, one that exists but is a folder, and a text
  // that looks like a command-line switch.
  for (const std::wstring& refused : {Path(L"missing.rtf"), Path(L"afolder"), std::wstring(L"--x")}) {
    EXPECT_FALSE(document_.OnOpenDocument(refused));
    EXPECT_EQ(ui_.LastText(), L"无法打开文件：" + refused);
    EXPECT_EQ(document_.GetPathName(), L"");
  }
  EXPECT_TRUE(app::TheApp().recentFiles.Files().empty());

  WriteFile(L"a_Bil.rtf", "{\\rtf1 }");
  common::SetExeFileName(L"Velumir");
  ASSERT_TRUE(document_.OnOpenDocument(Path(L"a_Bil.rtf")));
  EXPECT_EQ(document_.GetPathName(), Path(L"a_Bil.rtf"));
  // This frame keeps the title as it is given, so the full path appears here and not the short
  // form with the program's name.
  EXPECT_EQ(frame_.GetTitleText(), Path(L"a_Bil.rtf"));
  EXPECT_EQ(app::TheApp().recentFiles.Entry(0), Path(L"a_Bil.rtf"));

  ASSERT_TRUE(document_.OnNewDocument());
  EXPECT_EQ(document_.GetPathName(), L"");
  EXPECT_EQ(frame_.GetTitleText(), L"无标题");
}

TEST_F(NullDocumentTest, SaysThatNoKnowledgeBaseIsOpen) {
  // True does not mean that a knowledge base was opened. The text of pane 2 says there is none,
  // and no message is shown.
  EXPECT_TRUE(document_.OpenLastKnowledgeBase(common::ProgramFolder(), L"Velumir"));
  document_.ShowProjectTitle();
  EXPECT_EQ(frame_.GetStatusText(2), L"《未打开知识库》");
  EXPECT_EQ(frame_.GetStatusText(1), L"当前项目：");
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
