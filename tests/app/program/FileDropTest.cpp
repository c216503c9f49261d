// Files dropped onto the started program's frame or its bilingual view open as 文件 › 打开
// opens them; other files are refused and text dropped onto the view still goes into the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dnd.h>

#include "StartedProgram.h"
#include "ViewWindow.h"
#include "app/ui/MainFrame.h"
#include "common/Globals.h"
#include "document/VelumirDoc.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Utf.h"
#include "richtext/ui/RichEditCtrl.h"
#include "support/ProgramDocument.h"

namespace {

namespace fs = std::filesystem;

// Hands file paths and text to the drop handlers of the started program and checks which document
// is open afterwards. SetUp fills a scratch folder with the files to drop. DropOnFrame goes
// through the frame's wxFileDropTarget and DropOnView through the view's own DropFiles; both let
// the program settle before they return the handler's answer. The tests then compare that answer
// with the document's path and text.
class FileDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(program_.Start());
    program_.Settle();
    frame_ = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame_, nullptr);
    fs::copy_file(fs::path(VELUMIR_FIXTURES) / "app" / "paragraphs-en.rtf", Path("claims.rtf"));
    // The same content under an upper-case extension, so that the case dropping it shows the
    // extension's case does not matter.
    fs::copy_file(fs::path(VELUMIR_FIXTURES) / "app" / "paragraphs-en.rtf", Path("CLAIMS2.RTF"));
    Write("note.txt", "A dropped plain text.\n");
    Write("picture.png", "\x89PNG\r\n");
  }

  std::wstring Path(const char* name) const { return (files_.Path() / name).wstring(); }
  void Write(const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is dropped.
    std::ofstream(files_.Path() / name, std::ios::binary) << bytes;
  }
  doc::CVelumirDoc& Doc() { return *test_support::ProgramDocument(); }
  rt::ui::RichEditCtrl* View() { return app_test::FindView(frame_, Doc().Text()); }

  bool DropOnFrame(const std::vector<std::wstring>& paths) {
    auto* target = dynamic_cast<wxFileDropTarget*>(frame_->GetDropTarget());
    // Covers a frame without a drop target as well as one of another kind. The failure is recorded
    // because false alone would look like a refused drop.
    if (!target) {
      ADD_FAILURE() << "the frame takes no file drops";
      return false;
    }
    wxArrayString names;
    for (const std::wstring& path : paths) names.Add(path);
    const bool taken = target->OnDropFiles(10, 10, names);
    // Lets the event loop finish its work before the caller looks at the document.
    program_.Settle();
    return taken;
  }
  bool DropOnView(const std::vector<std::wstring>& paths) {
    rt::ui::RichEditCtrl* view = View();
    if (!view) {
      ADD_FAILURE() << "no bilingual view";
      return false;
    }
    const bool taken = view->DropFiles(paths);
    program_.Settle();
    return taken;
  }

  app_test::StartedProgram program_;
  platform_test::ScratchFolder files_;
  app::ui::CMainFrame* frame_ = nullptr;
};

TEST_F(FileDropTest, DroppedDocumentsOpenAndOtherFilesAreRefused) {
  struct Case {
    const char* name;
    bool onView;
    std::vector<const char*> files;
    const char* opens;  // nullptr: refused, the open document stays
    const char* text;   // a piece of the opened document's text
  };
  const Case cases[] = {
      {"an RTF file on the frame", false, {"claims.rtf"}, "claims.rtf", "battery pack"},
      {"a text file on the view", true, {"note.txt"}, "note.txt", "A dropped plain text."},
      {"a picture first, then an RTF file", false, {"picture.png", "CLAIMS2.RTF"}, "CLAIMS2.RTF",
       "battery pack"},
      {"only a picture", true, {"picture.png"}, nullptr, nullptr},
      {"a document that is not there", false, {"missing.docx"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> paths;
    for (const char* file : c.files) paths.push_back(Path(file));
    // The cases share one program, so each starts from the document the last one left: the lone
    // picture must leave CLAIMS2.RTF open.
    const std::wstring before = Doc().GetPathName();
    const bool taken = c.onView ? DropOnView(paths) : DropOnFrame(paths);
    if (!c.opens) {
      EXPECT_FALSE(taken);
      EXPECT_EQ(Doc().GetPathName(), before);
      continue;
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(Doc().GetPathName(), Path(c.opens));
    EXPECT_NE(std::wstring(Doc().Text().Text()).find(platform::Utf8ToWide(c.text)),
              std::wstring::npos)
        << platform::WideToUtf8(std::wstring(Doc().Text().Text()).substr(0, 200));
  }
}

TEST_F(FileDropTest, TextDroppedOnTheViewGoesIntoTheText) {
  // Gives the test a known path, which must still be the open document's at the end.
  ASSERT_TRUE(DropOnFrame({Path("note.txt")}));
  rt::ui::RichEditCtrl* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsDropEnabled());
  // The text looks like a file address on purpose: it has to be inserted as text, not opened as a
  // file.
  ASSERT_TRUE(view->DropData(1, 1, "", L"file:///not/opened.rtf "));
  program_.Settle();
  EXPECT_NE(std::wstring(Doc().Text().Text()).find(L"file:///not/opened.rtf"), std::wstring::npos);
  EXPECT_EQ(Doc().GetPathName(), Path("note.txt"));
}

}  // namespace
