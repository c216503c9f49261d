// The bilingual file's other files in Doc mode of the started program: the format command's
// reference layouts and TMX export through its own dialog, and the target file the save-project
// command writes; each failure told, with the bilingual file and an old target file kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Globals.h"
#include "document/DocGlobals.h"
#include "document/VelumirDoc.h"
#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "support/ProgramDocument.h"
#include "word/WordAutomation.h"
#include "DocModeProgram.h"
#include "word/WordTestSupport.h"

namespace {

constexpr wchar_t kReferenceSegments[] = L"Claims {0>A.<}00{>甲。<0} {0>B.<}85{>乙。<0}";
// Doc mode's confirm with the source hidden: the marks and the source hidden, the target not.
constexpr wchar_t kHiddenSegment[] = L"{0>A.<}00{>甲。<0} \x01{0>B.<}00{>\x02乙。\x01<0}\x02";
constexpr char kOldTarget[] = "{\\rtf1 old\\par}";

class DocModeReferenceTest : public word_ui_test::DocModeProgramTest {
 protected:
  // Doc mode with a bilingual file open through the program's open command (a file already
  // open would only be activated: each content gets a name of its own).
  void OpenBilingual(const std::string& rtf, const std::string& base = "a") {
    std::filesystem::remove(File(base + "_Ref.rtf"));
    std::ofstream(File(base + "_Bil.rtf"), std::ios::binary) << rtf;
    if (!common::TheSettings().InDocMode()) Run(common::cmd::ID_VIEW_WORD_MODE);
    ui_->files.push_back(Wide(File(base + "_Bil.rtf")));
    Run(common::cmd::ID_FILE_OPEN);
    ASSERT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
    ui_->Clear();
  }
  // The format command with its dialog answered as the user would: the layout's button, OK.
  void RunFormatCommand(int radio) {
    bool answered = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (answered || !dialog || !dialog->IsModal() || dialog->GetTitle() != L"双语输出格式选择")
          continue;
        answered = true;
        auto* button = dynamic_cast<wxRadioButton*>(dialog->FindWindow(radio));
        ASSERT_NE(button, nullptr);
        button->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, radio);
        click.SetEventObject(button);
        click.SetInt(1);
        button->ProcessWindowEvent(click);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
        return;
      }
    });
    timer.Start(20);
    Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);
    timer.Stop();
    EXPECT_TRUE(answered);
  }
  std::wstring PathName() { return test_support::ProgramDocument()->GetPathName(); }
};

TEST_F(DocModeReferenceTest, EachLayoutOfTheFormatCommand) {
  struct Case {
    int radio;
    const wchar_t* reference;
  };
  const Case cases[] = {
      {1077, L"Claims A.|^|甲。\r B.|^|乙。\r"},
      {1078, L"Claims A.\r甲。\r\r B.\r乙。\r\r"},
      {1086, L"Claims {0>A. B.<}00{>甲。乙。<0}"},
      {1087, L"Claims A. B.\r甲。乙。\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    const std::string bilingual = word_test::Rtf(kReferenceSegments);
    const std::string base = "r" + std::to_string(c.radio);
    OpenBilingual(bilingual, base);
    RunFormatCommand(c.radio);
    EXPECT_TRUE(ui_->Texts().empty());
    EXPECT_EQ(FileText(base + "_Ref.rtf"), c.reference);
    EXPECT_EQ(Read(base + "_Bil.rtf"), bilingual);
    // The document is the reference file now, shown from its start.
    EXPECT_EQ(PathName(), Wide(File(base + "_Ref.rtf")));
    EXPECT_NE(Frame().GetTitle().find(base + "_Ref.rtf"), wxString::npos) << Frame().GetTitle();
    EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Other);
    rt::Editor& shown = View()->Control()->GetEditor();
    EXPECT_EQ(shown.Text(), c.reference);
    EXPECT_EQ(shown.GetSel(), (rt::Range{0, 0}));
  }
}

TEST_F(DocModeReferenceTest, ABrokenSegmentKeepsTheBilingualDocumentAndSavesNoReference) {
  const std::string bilingual = word_test::Rtf(L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。");
  OpenBilingual(bilingual);
  RunFormatCommand(1087);
  EXPECT_EQ(ui_->Texts(),
            std::vector<std::wstring>{L"双语格式有问题，请回到双语状态检查并纠正错误后再试。"});
  EXPECT_FALSE(std::filesystem::exists(File("a_Ref.rtf")));
  EXPECT_EQ(PathName(), Wide(File("a_Bil.rtf")));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(View()->Control()->GetEditor().Text(), L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。");
  // A save afterwards writes the bilingual document, not half a layout.
  Run(common::cmd::ID_FILE_SAVE);
  EXPECT_EQ(FileText("a_Bil.rtf"), L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。");
}

TEST_F(DocModeReferenceTest, TmxOfTheSegmentPairs) {
  OpenBilingual(word_test::Rtf(kReferenceSegments));
  RunFormatCommand(1089);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"导出TMX格式文件成功，此次共导出句对：2"});
  const std::string tmx = Read("a.tmx");
  for (const char* text : {"A.", "B.", "甲。", "乙。"})
    EXPECT_NE(tmx.find(std::string("<seg>") + text + "</seg>"), std::string::npos) << text << tmx;
  EXPECT_EQ(View()->Control()->GetEditor().Text(), kReferenceSegments);

  // Hidden content stops the walk with its message, and no TMX is written of half the pairs.
  OpenBilingual(word_test::Rtf(kHiddenSegment), "h");
  RunFormatCommand(1089);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"此文件中存在隐藏内容，不能进行此操作！"});
  EXPECT_FALSE(std::filesystem::exists(File("h.tmx")));
}

TEST_F(DocModeReferenceTest, SaveProjectWritesTheTargetFile) {
  std::ofstream(File("a_Tar.rtf"), std::ios::binary) << kOldTarget;
  OpenBilingual(word_test::Rtf(kReferenceSegments));
  rt::Editor& text = View()->Control()->GetEditor();
  text.SetSel(0, 6);
  text.ReplaceSel(L"Claim");
  Run(common::cmd::ID_FILE_SAVE_60);
  EXPECT_TRUE(ui_->Texts().empty());
  EXPECT_EQ(FileText("a_Bil.rtf"), L"Claim {0>A.<}00{>甲。<0} {0>B.<}85{>乙。<0}");
  EXPECT_EQ(FileText("a_Tar.rtf"), L"Claim 甲。 乙。");

  // A bilingual file the target walk refuses: told, and the old target file stays.
  std::ofstream(File("h_Tar.rtf"), std::ios::binary) << kOldTarget;
  OpenBilingual(word_test::Rtf(kHiddenSegment), "h");
  Run(common::cmd::ID_FILE_SAVE_60);
  EXPECT_EQ(ui_->Texts(), std::vector<std::wstring>{L"此文件中存在隐藏内容，不能进行此操作！"});
  EXPECT_EQ(Read("h_Tar.rtf"), kOldTarget);
}

}  // namespace
