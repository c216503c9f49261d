// Opening another file, or a new untitled one, in the started program: the sentence editor, the
// result panes and the interactive area no longer show the last document's sentence, and the
// status bar names no project for an untitled text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/CommandId.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "services/editor/ICurSent.h"
#include "support/ProgramDocument.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

using app_test::WaitFor;

class AnotherFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(app_test::StartOverBuiltKnowledgeBase(program_));
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    ui_ = std::make_unique<platform::ScopedRecordingUi>();
  }
  void TearDown() override { ui_.reset(); }

  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  std::wstring SentenceEditorText() {
    std::wstring text;
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->GetTranslation(text, false);
    return text;
  }
  std::wstring File(const char* name, const char* sentence) {
    const auto path = program_.Home() / name;
    std::ofstream(path, std::ios::binary)
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0 " << sentence << "\\par}";
    return platform::Utf8ToWide(path.string());
  }
  // The first file open with its first sentence translated (Ctrl+J).
  void TranslateFirstSentence() {
    ui_->files.push_back(File("first.rtf", "The pump is arranged in the housing."));
    ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_OPEN));
    program_.Settle();
    Doc().Text().SetSel(0, 0);
    ASSERT_TRUE(frame_->ExecuteCommand(32792));
    program_.Settle();
    ASSERT_FALSE(Doc().Knowledge().Entries.empty()) << "the sentence was not analysed";
    ASSERT_FALSE(Doc().Sentence().curSource.empty());
  }

  app_test::StartedProgram program_;
  std::unique_ptr<platform::ScopedRecordingUi> ui_;
  app::ui::CMainFrame* frame_ = nullptr;
};

TEST_F(AnotherFileTest, TheNextDocumentStartsWithoutTheLastOnesSentence) {
  struct Case {
    const char* name;
    bool untitled;  // 新建, else 打开 of another file
  };
  for (const Case& c : {Case{"another file", false}, Case{"a new untitled text", true}}) {
    SCOPED_TRACE(c.name);
    TranslateFirstSentence();
    // The translator also typed into the sentence editor.
    if (editor::ICurSent* curSent = Doc().Links().curSent) curSent->SetTranslation(L"泵布置在壳体中。", 0);
    ASSERT_FALSE(SentenceEditorText().empty());
    if (c.untitled) {
      ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_NEW));
    } else {
      ui_->files.push_back(File("second.rtf", "The valve opens."));
      ASSERT_TRUE(frame_->ExecuteCommand(common::cmd::ID_FILE_OPEN));
    }
    program_.Settle();
    EXPECT_EQ(SentenceEditorText(), L"");
    EXPECT_TRUE(Doc().Knowledge().Entries.empty()) << "the interactive area keeps the words";
    EXPECT_TRUE(memory::SentenceUnitList().empty());
    EXPECT_TRUE(Doc().Sentence().curSource.empty());
    if (c.untitled) {
      EXPECT_TRUE(Doc().GetPathName().empty());
      EXPECT_TRUE(common::ProjectInfoPath().empty());
      EXPECT_EQ(frame_->GetStatusText(1), L"当前项目：");
    }
  }
}

}  // namespace
