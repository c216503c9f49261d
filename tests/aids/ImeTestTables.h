// Small GBK character and syllable tables written into a scratch folder, shared by the tests
// of the input method's data and of its candidates.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aids/ImeVelumir.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace aids_test {

inline const std::wstring kFiles[] = {L"quanpin.hzi", L"quanpin.pin", L"wb.achr", L"wb.code",
                                      L"pinyintable.txt"};

class ImeTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousUi_ = platform::SetUi(&ui_);
    // 中 is listed twice: its first line counts.
    Write(L"quanpin.hzi", {L"中", L"国", L"重", L"行", L"控", L"制", L"装", L"置", L"中", L"长"});
    Write(L"quanpin.pin", {L"zhong", L"guo", L"zhong chong", L"xing hang", L"kong", L"zhi",
                           L"zhuang", L"zhi", L"chong", longReadings_});
    // 一 has a one-key code; 行 and 重 have none.
    Write(L"wb.achr", {L"中", L"国", L"控", L"制", L"装", L"置", L"一", L"甲", L"乙"});
    Write(L"wb.code", {L"khk", L"lgyi", L"rpwa", L"rmhj", L"ujfe", L"lfhf", L"g", L"abcd", L"efgh"});
    Write(L"pinyintable.txt", {L"zhong", L"chong", L"guo", L"xing", L"hang", L"xiang", L"gang",
                               L"kong", L"zhi", L"zhuang"});
  }
  void TearDown() override { platform::SetUi(previousUi_); }

  void Write(const std::wstring& name, const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) text += line + L"\r\n";
    ASSERT_TRUE(platform::WriteFileAtomic(folder_.Wide(name), platform::WideToCodePage(text, 936)));
  }
  std::shared_ptr<const aids::ImeTables> Load() { return aids::LoadImeTables(folder_.Wide() + L"/"); }

  platform_test::ScratchFolder folder_;
  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  // Longer than the 255 bytes a line once held.
  const std::wstring longReadings_ = [] {
    std::wstring readings = L"zhang";
    for (int i = 0; i < 60; ++i) readings += L" chang";
    return readings + L" last";
  }();
};

}  // namespace aids_test
