// The input method on the tables and the Chinese base list the build makes, as the program
// reads them: the candidates of full pinyin for words of claims and descriptions. Skipped when
// the build had no data to make them from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "aids/ImeVelumir.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "editor/TypingAids.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuilt = fs::path(VELUMIR_BUILD_DIR) / "app";

class ImeBuiltTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBuilt / "VLinput" / "pyhb.lxm") || !fs::exists(kBuilt / "chnkx.bnd"))
      GTEST_SKIP() << "the build made no input-method tables or no Chinese base list";
    previousUi_ = platform::SetUi(&ui_);
    tables_ = aids::LoadImeTables(platform::Utf8ToWide((kBuilt / "VLinput").string()) + L"/",
                                  platform::Utf8ToWide((kBuilt / "chnkx.bnd").string()));
    ASSERT_TRUE(ui_.shown.empty());
  }
  void TearDown() override {
    if (previousUi_) platform::SetUi(previousUi_);
  }
  // What the target editor lists for the code, in its order.
  std::vector<std::wstring> Candidates(aids::CImeVelumir& ime, const std::wstring& code) {
    return editor::SplitCandidates(editor::JoinCandidateSources(ime, code), code);
  }

  platform::RecordingUi ui_;
  platform::Ui* previousUi_ = nullptr;
  std::shared_ptr<const aids::ImeTables> tables_;
};

// Words of claims and descriptions that the phrase table does not hold whole come first as the
// dictionary's word (器 where the table lists 其 first); words the table holds stay first; a
// run of words gives the sentence of its words; a syllable still being typed leaves the words
// of the whole ones before it; a code with letters that begin no syllable gets none.
TEST_F(ImeBuiltTablesTest, FullPinyinOfClaimWordsGivesTheWordFirst) {
  constexpr std::size_t kWhole = std::wstring::npos;
  struct Case {
    std::wstring code, first;
    std::size_t letters;  // of the code, that the first candidate takes
    // the first candidate of the leading syllables only, after the words that read the whole
    // code (检测 after 检测电路 and 监测电路); empty: not checked
    std::wstring second;
  };
  const Case cases[] = {
      {L"bianhuanqi", L"变换器", kWhole, L"变换"},
      {L"zhuanhuanqi", L"转换器", kWhole, L""},
      {L"jiareqi", L"加热器", kWhole, L"加热"},
      {L"lengningqi", L"冷凝器", kWhole, L""},
      {L"chuanganqi", L"传感器", kWhole, L""},
      {L"sanreqi", L"散热器", kWhole, L""},
      {L"dianchibao", L"电池包", kWhole, L"电池"},
      {L"jiancedianlu", L"检测电路", kWhole, L"检测"},
      {L"bianhuanqishuchudianya", L"变换器输出电压", kWhole, L"变换器"},
      {L"zhuanhuanqibianhuanqi", L"转换器变换器", kWhole, L"转换器"},
      // While a syllable is still being typed, the words of the whole ones before it.
      {L"bianhuanq", L"变换", 8, L""},
      {L"zhuanhuanqish", L"转换器", 11, L"转换"},
      // Letters that begin no syllable: no word; they stay letters.
      {L"bianhuanqiv", L"", kWhole, L""},
  };
  aids::CImeVelumir ime(tables_);
  const int saved = common::TheSettings().inputMethod.scheme;
  common::TheSettings().inputMethod.scheme = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    const std::vector<std::wstring> candidates = Candidates(ime, c.code);
    if (c.first.empty()) {
      EXPECT_TRUE(candidates.empty()) << platform::WideToUtf8(candidates.front());
      continue;
    }
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0], c.first);
    EXPECT_EQ(ime.CodeLettersOf(candidates[0]), c.letters);
    if (!c.second.empty()) {
      const auto shorter = std::find_if(candidates.begin() + 1, candidates.end(), [&](const std::wstring& w) {
        return ime.CodeLettersOf(w) < c.code.size();
      });
      ASSERT_NE(shorter, candidates.end());
      EXPECT_EQ(*shorter, c.second);
    }
  }
  common::TheSettings().inputMethod.scheme = saved;
}

}  // namespace
