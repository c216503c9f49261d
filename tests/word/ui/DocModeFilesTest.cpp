// The bilingual file's source and target files in Doc mode of the started program: the
// view-target, view-source and bilingual commands make a missing file beside the bilingual one,
// open an existing one, and switch the document and the view to it; hidden content writes none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "support/ProgramDocument.h"
#include "word/DocumentPasses.h"
#include "word/WordAutomation.h"
#include "DocModeProgram.h"
#include "word/WordTestSupport.h"

namespace {

using platform::Answer;

constexpr wchar_t kTwoSegments[] = L"Claims {0>A.<}00{>甲。<0} {0>B.<}00{>乙。<0}";
constexpr wchar_t kNotFound[] = L"没有找到此文件！";
constexpr wchar_t kBlankQuestion[] = L"自动删除译文（中文）句子之间的空格？";

class DocModeFilesTest : public word_ui_test::DocModeProgramTest {
 protected:
  // As a translator comes to it: the bilingual file opened, which binds its project, and then
  // the Word environment, which opens the file in Word.
  void OpenBilingual(const std::string& rtf, const std::string& base) {
    std::ofstream(File(base + "_Bil.rtf"), std::ios::binary) << rtf;
    ui_->files.push_back(Wide(File(base + "_Bil.rtf")));
    Run(common::cmd::ID_FILE_OPEN);
    Run(common::cmd::ID_VIEW_WORD_MODE);
    ASSERT_EQ(common::TheSettings().workMode, common::WorkMode::Doc);
    ASSERT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
    // Without a project the view commands ask for a knowledge base instead.
    ASSERT_FALSE(common::ProjectInfoPath().empty());
    ASSERT_EQ(PathName(), Wide(File(base + "_Bil.rtf")));
    ui_->Clear();
  }
  std::wstring PathName() { return test_support::ProgramDocument()->GetPathName(); }
  std::wstring Shown() { return View()->Control()->GetEditor().Text(); }
};

TEST_F(DocModeFilesTest, SourceAndTargetFilesMadeOpenedAndLeft) {
  common::SetDirection(common::Direction::FromCode(L"12"));
  const std::string bilingual = word_test::Rtf(kTwoSegments);
  ASSERT_NO_FATAL_FAILURE(OpenBilingual(bilingual, "a"));

  // The target is made from the bilingual file, the blanks between Chinese sentences removed.
  ui_->answers = {Answer::Ok, Answer::Yes};
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_EQ(ui_->Texts(), (std::vector<std::wstring>{kNotFound, kBlankQuestion}));
  EXPECT_EQ(FileText("a_Tar.rtf"), L"Claims 甲。乙。");
  EXPECT_EQ(Read("a_Bil.rtf"), bilingual);
  EXPECT_EQ(PathName(), Wide(File("a_Tar.rtf")));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
  EXPECT_EQ(Shown(), L"Claims 甲。乙。");
  const std::string target = Read("a_Tar.rtf");

  struct Step {
    int command;
    const char* shownFile;
    doc::FileKind kind;
    std::wstring shown;
    std::vector<std::wstring> messages;
  };
  const Step steps[] = {
      {common::cmd::ID_LANGUAGE_BIL, "a_Bil.rtf", doc::FileKind::Bilingual, kTwoSegments, {}},
      {common::cmd::ID_LANGUAGE_ORI, "a_Ori.rtf", doc::FileKind::Source, L"Claims A. B.", {kNotFound}},
      {common::cmd::ID_LANGUAGE_BIL, "a_Bil.rtf", doc::FileKind::Bilingual, kTwoSegments, {}},
      // The target made before is opened, not made again.
      {common::cmd::ID_LANGUAGE_TAR, "a_Tar.rtf", doc::FileKind::Target, L"Claims 甲。乙。", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shownFile);
    ui_->Clear();
    Run(s.command);
    EXPECT_EQ(ui_->Texts(), s.messages);
    EXPECT_EQ(PathName(), Wide(File(s.shownFile)));
    EXPECT_EQ(doc::OpenFileKind(), s.kind);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(View()->Control()->GetEditor().GetSel(), (rt::Range{0, 0}));
  }
  EXPECT_EQ(FileText("a_Ori.rtf"), L"Claims A. B.");
  EXPECT_EQ(Read("a_Tar.rtf"), target);
  EXPECT_EQ(Read("a_Bil.rtf"), bilingual);
}

// As the source-hiding setting leaves a confirmed segment: the pass stops at it, no half-cut
// target is written, and the bilingual document stays open as saved.
TEST_F(DocModeFilesTest, HiddenContentWritesNoTargetFile) {
  common::SetDirection(common::Direction::FromCode(L"13"));
  const std::string bilingual =
      word_test::Rtf(L"{0>A.<}00{>甲。<0} \x01{0>B.<}00{>\x02乙。\x01<0}\x02");
  ASSERT_NO_FATAL_FAILURE(OpenBilingual(bilingual, "h"));
  const std::wstring text = Shown();
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_EQ(ui_->Texts(), (std::vector<std::wstring>{kNotFound, word::kHiddenContentMessage}));
  EXPECT_FALSE(std::filesystem::exists(File("h_Tar.rtf")));
  EXPECT_EQ(Read("h_Bil.rtf"), bilingual);
  EXPECT_EQ(PathName(), Wide(File("h_Bil.rtf")));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(Shown(), text);
  // A save afterwards writes the bilingual document as it was.
  Run(common::cmd::ID_FILE_SAVE);
  EXPECT_EQ(FileText("h_Bil.rtf"), text);
}

}  // namespace
