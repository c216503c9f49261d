// The input method's tables and the codes of the preferred words, on small GBK tables made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImeTestTables.h"
#include "aids/ImeVelumir.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"

namespace {

using aids::CImeVelumir;
using aids_test::ImeTablesTest;
using aids_test::kFiles;

TEST_F(ImeTablesTest, MissingFilesAreReportedOnceEachInOrder) {
  struct Case {
    std::vector<std::wstring> removed;
    std::vector<std::wstring> boxes;
  };
  const Case cases[] = {
      {{}, {}},
      {{L"quanpin.hzi", L"quanpin.pin"}, {L"quanpin.hzi 文件未能找到！", L"quanpin.pin 文件未能找到！"}},
      {{L"quanpin.hzi"}, {L"quanpin.hzi 文件未能找到！"}},
      {{L"quanpin.pin"}, {L"quanpin.pin 文件未能找到！"}},
      {{L"wb.achr", L"pinyintable.txt"}, {L"wb.achr 文件未能找到！", L"pinyintable.txt 文件未能找到！"}},
      {{L"wb.code"}, {L"wb.code 文件未能找到！"}},
  };
  std::map<std::wstring, std::string> saved;
  for (const auto& name : kFiles) ASSERT_TRUE(platform::ReadFileBytes(folder_.Wide(name), saved[name]));
  for (const Case& c : cases) {
    // All five files are written back before each case, so a file removed by one case does not
    // count as missing in the next.
    for (const auto& [name, bytes] : saved) ASSERT_TRUE(platform::WriteFileAtomic(folder_.Wide(name), bytes));
    for (const auto& name : c.removed) ASSERT_TRUE(platform::RemoveFile(folder_.Wide(name)));
    // Loading shows the boxes, so the record is emptied just before it; otherwise the boxes of
    // earlier cases would be compared too.
    ui_.Clear();
    CImeVelumir ime(Load());
    EXPECT_EQ(ui_.Texts(), c.boxes) << ::testing::PrintToString(c.removed);
    for (const auto& shown : ui_.shown) {
      EXPECT_EQ(shown.caption, L"错误警告");
      EXPECT_EQ(shown.icon, platform::Icon::Error);
    }
    // A missing file empties only its own pair; the phrase tables are not looked for.
    bool pinyinGone = c.removed.size() && c.removed[0].starts_with(L"quanpin");
    // Only the first removed name is looked at, so a case must list a quanpin or wb file before
    // pinyintable.txt. Losing either file of a pair empties it, since line n of one belongs to
    // line n of the other.
    bool wubiGone = c.removed.size() && c.removed[0].starts_with(L"wb.");
    EXPECT_EQ(ime.GetCharPinyin(L"国"), pinyinGone ? L"" : L"guo");
    EXPECT_EQ(ime.GetCharWubi(L"国"), wubiGone ? L"" : L"lgyi");
    EXPECT_EQ(ime.Tables().pinyinPhrases->Lookup("zhong", 10, true), "");
  }
}

TEST_F(ImeTablesTest, CharactersSyllablesAndCodePage) {
  // The tables are GBK whatever the ANSI code page is set to.
  platform_test::ScopedEnv codePage("VELUMIR_CODEPAGE", "1252");
  CImeVelumir ime(Load());
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(ime.GetCharPinyin(L"中"), L"zhong");  // listed twice, first line kept
  EXPECT_EQ(ime.GetCharPinyin(L"重"), L"zhong chong");
  // One zhang, 60 times chang and one last, with their blanks, make 5 + 360 + 5 = 370 bytes, and
  // the line comes back whole.
  EXPECT_EQ(ime.GetCharPinyin(L"长"), longReadings_);
  EXPECT_EQ(ime.GetCharPinyin(L"无"), L"");
  EXPECT_EQ(ime.GetCharWubi(L"中"), L"khk");
  EXPECT_EQ(ime.GetCharWubi(L"行"), L"");
  EXPECT_EQ(ime.FindSyllable(L"zhuang"), L"zhuang");
  // Only a whole syllable matches: g begins guo and gang but is not listed itself.
  EXPECT_EQ(ime.FindSyllable(L"g"), L"");
  EXPECT_EQ(ime.FindSyllable(L""), L"");
  EXPECT_EQ(ime.ToAnsi(L"中国"), "\xD6\xD0\xB9\xFA");
  EXPECT_EQ(ime.ToWide("\xD6\xD0\xB9\xFA"), L"中国");
}

// Each reading is wrapped in the position of its character: 重 in first place gives 1zhong1 and
// 1chong1, joined to 1zhong11chong1. The initials code keeps only the first letter of each
// reading, and both stop after four characters. The wubi code takes two letters from each of two
// characters; one, one and two from three; and from four on, one each from the first three and the
// last, so 中国控制装 gives k, l, r and u.
TEST_F(ImeTablesTest, CodesOfPreferredWords) {
  struct Case {
    std::wstring word, full, initials, wubi;  // wubi "" = not in the wubi lists
  };
  const Case cases[] = {
      {L"中", L"1zhong1", L"1z1", L"khk"},
      {L"中国", L"1zhong12guo2", L"1z12g2", L"khlg"},
      {L"重", L"1zhong11chong1", L"1z11c1", L""},
      {L"行中", L"1xing11hang12zhong2", L"1x11h12z2", L""},
      // 一 has no reading (its tag twice) and a one-key wubi code (that key twice).
      {L"一中", L"112zhong2", L"112z2", L"ggkh"},
      {L"装置中", L"1zhuang12zhi23zhong3", L"1z12z23z3", L"ulkh"},
      {L"控制装置", L"1kong12zhi23zhuang34zhi4", L"1k12z23z34z4", L"rrul"},
      {L"中国控制装", L"1zhong12guo23kong34zhi4", L"1z12g23k34z4", L"klru"},
      {L"中X", L"1zhong122", L"1z122", L""},
  };
  const std::vector<Case> table(std::begin(cases), std::end(cases));
  std::wstring text;
  for (const Case& c : table) text += c.word + L" ";
  CImeVelumir ime(Load());
  ime.SetPreferredWords(text);
  ASSERT_EQ(ime.QuanpinWords().size(), table.size());
  // A word with a character that has no wubi code enters neither wubi list. These lists are
  // therefore shorter than the pinyin ones, and an index into one does not fit the other, so the
  // expected entries are gathered separately in word order.
  std::vector<std::wstring> wubiWords, wubiCodes;
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(ime.QuanpinWords()[i], table[i].word);
    EXPECT_EQ(ime.QuanpinCodes()[i], table[i].full) << table[i].word;
    EXPECT_EQ(ime.JianpinWords()[i], table[i].word);
    EXPECT_EQ(ime.JianpinCodes()[i], table[i].initials) << table[i].word;
    if (!table[i].wubi.empty()) {
      wubiWords.push_back(table[i].word);
      wubiCodes.push_back(table[i].wubi);
    }
  }
  EXPECT_EQ(ime.WubiWords(), wubiWords);
  EXPECT_EQ(ime.WubiCodes(), wubiCodes);
}

TEST_F(ImeTablesTest, PreferredWordsAreReplacedAsAWhole) {
  CImeVelumir ime(Load());
  EXPECT_TRUE(ime.PreferredWords().empty());
  // An exact repeat is dropped; 装置 inside 控制装置 stays; runs of blanks make no words.
  ime.SetPreferredWords(L"  控制装置 装置  控制装置 中国 装置");
  const std::vector<std::wstring> words = {L"控制装置", L"装置", L"中国"};
  EXPECT_EQ(ime.PreferredWords(), words);
  EXPECT_EQ(ime.QuanpinWords(), words);
  EXPECT_EQ(ime.JianpinWords(), words);
  EXPECT_EQ(ime.WubiWords(), words);
  // The first two letters of 装 (ujfe) and of 置 (lfhf).
  EXPECT_EQ(ime.WubiCodes()[1], L"ujlf");
  // An empty text is a replacement like any other: it clears the words and all six lists made from
  // them.
  ime.SetPreferredWords(L"");
  EXPECT_TRUE(ime.PreferredWords().empty());
  for (const auto* list : {&ime.QuanpinCodes(), &ime.QuanpinWords(), &ime.JianpinCodes(),
                           &ime.JianpinWords(), &ime.WubiCodes(), &ime.WubiWords()}) {
    EXPECT_TRUE(list->empty());
  }
}

// Engines made without tables of their own share one set for the whole process, so five boxes are
// counted only if no earlier engine of that kind has loaded it.
TEST(SharedImeTables, LoadedOnceAndReportedOnce) {
  platform::RecordingUi ui;
  platform::Ui* previous = platform::SetUi(&ui);
  // No tables beside the test program: the five boxes come with the first engine only.
  ASSERT_FALSE(platform::FolderExists(aids::ImeTableFolder()));
  CImeVelumir first;
  CImeVelumir second;
  EXPECT_EQ(ui.Texts().size(), 5u);
  EXPECT_EQ(&first.Tables(), &second.Tables());
  EXPECT_EQ(aids::SharedImeTables().get(), &first.Tables());
  EXPECT_EQ(first.TableFolder(), platform::FolderOf(platform::ModulePath()) + L"/VLinput/");
  // The recorder is a local object, so the previous one is put back before it is destroyed.
  platform::SetUi(previous);
}

}  // namespace
