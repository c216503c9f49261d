// A fresh Word application over a scratch folder, with the recording UI installed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/AppTestSupport.h"
#include "app/WordClient.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/ui.h"
#include "word/WordAutomation.h"
#include "word/WordFormView.h"

namespace word_test {

// The program's own client of the Doc-mode view, over the frame a test gives in place of the
// running one.
class TestWordClient : public app::WordClient {
 public:
  app::IMainFrame* frame = nullptr;
  app::IMainFrame& Frame() override { return frame ? *frame : WordClient::Frame(); }
};

// RTF of a plain text: CR a paragraph, VT a line break, TAB a tab, the text between \x01 and
// \x02 hidden, the rest as Unicode.
inline std::string Rtf(std::wstring_view text) {
  std::string body;
  for (wchar_t c : text) {
    switch (c) {
      case L'\r': body += "\\par "; break;
      case L'\v': body += "\\line "; break;
      case L'\t': body += "\\tab "; break;
      case L'\x01': body += "{\\v "; break;
      case L'\x02': body += "}"; break;
      case L'{': body += "\\{"; break;
      case L'}': body += "\\}"; break;
      case L'\\': body += "\\\\"; break;
      default:
        if (c < 128) {
          body += static_cast<char>(c);
        } else {
          body += "\\u" + std::to_string(static_cast<int>(c)) + "?";
        }
    }
  }
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 " + body + "\\par}";
}

class WordTest : public ::testing::Test {
 protected:
  WordTest() : app_(word::CreateWordApplication()) { previousUi_ = platform::SetUi(&ui_); }
  ~WordTest() override { platform::SetUi(previousUi_); }

  std::wstring Path(const std::wstring& name) const { return folder_.Wide(name); }
  std::string ReadBytes(const std::wstring& name) const {
    std::string bytes;
    platform::ReadFileBytes(Path(name), bytes);
    return bytes;
  }
  void WriteBytes(const std::wstring& name, const std::string& bytes) const {
    ASSERT_TRUE(platform::WriteFileAtomic(Path(name), bytes));
  }
  // Opens RTF written here and returns its selection.
  word::IWordSelection& OpenRtf(const std::string& rtf) {
    WriteBytes(L"in.rtf", rtf);
    app_->GetDocuments().Open(Path(L"in.rtf"));
    return *app_->GetSelection();
  }
  void Select(word::IWordSelection& sel, long start, long end) {
    sel.SetStart(start);
    sel.SetEnd(end);
  }

  platform_test::ScratchFolder folder_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  std::unique_ptr<word::IWordApplication> app_;
};

// A started Doc-mode view over the layer's own application, in a scratch program folder.
class ViewTest : public app_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    previousFactory_ = word::SetApplicationFactory({});
    view_ = std::make_unique<word::WordFormView>(client_);
    ASSERT_TRUE(view_->StartWord());
  }
  void TearDown() override {
    view_.reset();
    word::SetApplicationFactory(std::move(previousFactory_));
    ProgramFolderTest::TearDown();
  }

  // Each text in a file of its own: opening a file already open only activates it.
  void Open(std::wstring_view text) {
    const std::wstring name = L"doc" + std::to_wstring(++opened_) + L".rtf";
    WriteFile(name, Rtf(text));
    view_->Application()->GetDocuments().Open(Path(name));
  }

  int opened_ = 0;
  platform::ScopedRecordingUi ui_;
  TestWordClient client_;
  std::unique_ptr<word::WordFormView> view_;
  word::ApplicationFactory previousFactory_;
};

}  // namespace word_test
