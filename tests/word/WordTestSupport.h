// A fresh Word application over a scratch folder, with the recording UI installed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/ui.h"
#include "word/WordAutomation.h"

namespace word_test {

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

}  // namespace word_test
