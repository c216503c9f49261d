// The library browser's model: pages of ten records, the word search with its fixed result
// order and highlights, the sentence match of the box's own sentence, and the save of a
// corrected target.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dict/CDict.h"
#include "common/Direction.h"
#include "memory/FakeDict.h"
#include "memory/LibraryBrowser.h"
#include "memory/MemoryTestSupport.h"
#include "memory/SentLib.h"

namespace {

using memory::BrowserHighlight;
using memory::BrowserMark;
using memory::LibraryBrowserModel;
using memory::SentLib;

// Drives a LibraryBrowserModel without a dialog: tests fill the fixture's library, build a model
// on it, call the methods behind the buttons, and compare the label, count line, page text and
// highlights it leaves. The total is handed over as text when the model is built, so records go in
// before Model() is called. The mode string chooses what Open() shows: 1 the library pages, 3 the
// word search, 4 the sentence match, and both 3 and 4 can fall back to the library pages. The save
// tests edit a copy of pageText, give it to SaveTarget, then check the record in lib and the
// messages in ui.
class LibraryBrowser : public memory_test::OpenLibraryTest {
 protected:
  // Records "h| s<i> x|^|t<i>".
  void AddNumberedRecords(int count) {
    // The number in the texts equals the record's position only while the library starts empty.
    // The tests rely on this when they look for s20 at position 20 or t0 in Records[0].
    for (int i = 0; i < count; ++i)
      lib.AppendRecord(L"001-0|0|1|||261215| s" + std::to_wstring(i) + L" x|^|t" +
                       std::to_wstring(i));
  }
  LibraryBrowserModel Model(const std::wstring& mode, const std::wstring& word = L"",
                            const std::wstring& sentence = L"") {
    // The dictionary goes in as a plain pointer and stays owned by holder, so a model must not be
    // used after the fixture is gone.
    LibraryBrowserModel model(lib, holder.member.get());
    model.libraryTotal = std::to_wstring(lib.GetPairCount());
    model.mode = mode;
    model.word = word;
    model.sentence = sentence;
    return model;
  }
  // Start and end are offsets into pageText with the end excluded, so the helper must run before
  // another search or page turn changes the text. The order of the highlights is kept, which lets
  // callers compare whole lists.
  std::vector<std::wstring> Highlighted(const LibraryBrowserModel& model, BrowserMark mark) {
    std::vector<std::wstring> texts;
    for (const BrowserHighlight& h : model.highlights)
      if (h.mark == mark) texts.push_back(model.pageText.substr(h.start, h.end - h.start));
    return texts;
  }
};

// ---------------------------------------------------------------- paging

struct PagingCase {
  const char* name;
  int records;
  // Each step: the button (F first, P previous, N next, L last) and the label after it.
  std::vector<std::pair<char, std::wstring>> steps;
};

// GoogleTest finds this by its name and prints the case name for the parameter instead of its raw
// bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class Paging : public LibraryBrowser, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, ButtonsMoveByTenAndLabelTheShownRecords) {
  const PagingCase& c = GetParam();
  AddNumberedRecords(c.records);
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  EXPECT_EQ(model.countLine, L"共 " + std::to_wstring(c.records) + L" 句");
  EXPECT_TRUE(model.pageLoaded);
  for (const auto& [button, label] : c.steps) {
    switch (button) {
      case 'F': model.FirstPage(); break;
      case 'P': model.PreviousPage(); break;
      case 'N': model.NextPage(); break;
      case 'L': model.LastPage(); break;
      // The step '-' lands here and presses nothing, so its label is checked as Open() left it.
      default: break;
    }
    SCOPED_TRACE(std::string(1, button));
    EXPECT_EQ(model.pageLabel, label);
  }
  // The page holds the blocks of the records the label names.
  std::wstring expected;
  // BlockRecords() counts from zero and the label from one: 21-25/25 stands for the positions 20
  // to 24, with the texts s20 to s24. An empty library has no blocks, so the expected text stays
  // empty too.
  for (std::size_t i : model.BlockRecords())
    expected += L"[原文] s" + std::to_wstring(i) + L" x\n[译文] t" + std::to_wstring(i) + L"\n\n";
  EXPECT_EQ(model.pageText, expected);
}

// The steps of a case act on one model, so each label depends on the steps before it. With 25
// records L shows 21-25, and P then goes ten back from record 21 to 11-20. Next on the last page
// and Previous on the first leave the page where it is. The case name becomes part of the test
// name, so it must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Libraries, Paging,
    ::testing::Values(
        PagingCase{"Empty", 0, {{'-', L"0/0"}, {'N', L"0/0"}, {'L', L"0/0"}, {'F', L"0/0"}}},
        PagingCase{"Twenty", 20, {{'-', L"1-10/20"}, {'L', L"11-20/20"}, {'N', L"11-20/20"},
                                  {'P', L"1-10/20"}, {'P', L"1-10/20"}}},
        PagingCase{"TwentyFive", 25,
                   {{'L', L"21-25/25"}, {'P', L"11-20/25"}, {'F', L"1-10/25"}, {'N', L"11-20/25"},
                    {'N', L"21-25/25"}, {'N', L"21-25/25"}}},
        PagingCase{"Three", 3, {{'-', L"1-3/3"}, {'N', L"1-3/3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibraryBrowser, TheBlocksOfAPageNameTheirRecordsAndPagingActsOnlyOnTheLibrary) {
  AddNumberedRecords(25);
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  model.LastPage();
  EXPECT_EQ(model.BlockRecords(), (std::vector<std::size_t>{20, 21, 22, 23, 24}));
  model.word = L"s3";
  model.FindWord();
  // The label is compared with itself and not with a fixed text, so the test does not depend on
  // how many records the search finds.
  const std::wstring label = model.pageLabel;
  model.NextPage();
  model.LastPage();
  EXPECT_EQ(model.pageLabel, label);
}

// ---------------------------------------------------------------- word search

TEST_F(LibraryBrowser, AThreeCharacterChineseWordFillsTheBucketsInAFixedOrder) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  // Against the word 甲乙丙, keys 4 and 5 contain it whole, 1 and 2 contain the rests 甲乙 and 乙丙, and
  // 0 and 3 are the single characters 丙 and 甲. Key 6 shares no character with it. The keys are
  // entered out of rank, so plain record order would fail the check below.
  const wchar_t* keys[] = {L"丙", L"甲乙", L"乙丙丁", L"甲", L"丁甲乙丙", L"甲乙丙", L"戊己"};
  // Records 0 to 6, each under the key of the same number, entered in that order.
  for (int i = 0; i < 7; ++i) {
    // The key is also the record's source text, which is why the highlights below can be looked
    // for in the page.
    lib.AppendRecord(L"001-0|0|1|||261215| " + std::wstring(keys[i]) + L"|^|t");
    lib.LibraryIndex->Set(keys[i], L"|" + SentLib::EncodeSentenceNumber(i) + L"|");
  }
  LibraryBrowserModel model(lib, nullptr);
  model.libraryTotal = L"7";
  model.word = L"甲乙丙";
  model.FindWord();
  std::vector<long long> order;
  for (const std::wstring& reference : model.Results())
    order.push_back(SentLib::DecodeSentenceIndex(reference));
  // The word's own keys, the two-character rests (bucket 0), the one-character rests
  // (bucket 1); each group in record order.
  EXPECT_EQ(order, (std::vector<long long>{4, 5, 1, 2, 0, 3}));
  // Six of the seven records are found, and the label counts these results, not the library total
  // of 7.
  EXPECT_EQ(model.pageLabel, L"1-6/6");
  EXPECT_EQ(model.countLine, L"查找到 6 句");
  const auto words = Highlighted(model, BrowserMark::Word);
  for (const wchar_t* rest : {L"甲乙丙", L"乙丙", L"丙", L"甲乙", L"甲"})
    EXPECT_NE(std::find(words.begin(), words.end(), rest), words.end()) << rest;
  // The whole word stands in two sources only, 丁甲乙丙 and 甲乙丙. Both must be marked as one piece and
  // not as shorter rests.
  EXPECT_EQ(std::count(words.begin(), words.end(), L"甲乙丙"), 2);
}

TEST_F(LibraryBrowser, AWordSearchShowsStrippedTargetsAndMarksTheWordsUnitTranslations) {
  lib.AppendRecord(L"003-0|0|1|||261215| the Power supply|^|{\\power|1|电源/}单元");
  lib.AppendRecord(L"002-0|0|1|||261215| a cat|^|猫");
  // Only record 0 is entered under the word, so the cat record must not appear. The key is in
  // lower case while the source has "Power": the search ignores the difference, and the highlight
  // keeps the spelling of the page.
  lib.LibraryIndex->Set(L"power", L"|" + SentLib::EncodeSentenceNumber(0) + L"|");
  LibraryBrowserModel model = Model(L"3", L"power");
  model.Open();
  EXPECT_EQ(model.pageText, L"[原文] the Power supply\n[译文] 电源单元\n\n");
  EXPECT_EQ(Highlighted(model, BrowserMark::Word), (std::vector<std::wstring>{L"Power"}));
  EXPECT_EQ(Highlighted(model, BrowserMark::UnitTarget), (std::vector<std::wstring>{L"电源"}));
  EXPECT_EQ(Highlighted(model, BrowserMark::Label), (std::vector<std::wstring>{L"[原文]", L"[译文]"}));
  EXPECT_EQ(model.pageLabel, L"1-1/1");
}

// An ordinary word that is not found keeps the empty search view even on Open(). The prompt text
// used as the word further down is different: Open() then shows the library, while FindWord() on
// the same model searches for it and reports none.
TEST_F(LibraryBrowser, ASearchWithoutResultOrWordSaysSoUnlessTheDialogIsJustOpening) {
  AddNumberedRecords(3);
  LibraryBrowserModel model = Model(L"3", L"absent");
  model.Open();
  EXPECT_EQ(model.pageLabel, L"0/0");
  EXPECT_EQ(model.countLine, L"查找到 0 句");
  EXPECT_EQ(model.pageText, L"");
  // F9 on a sentence of several words opens the library view; the button says none.
  LibraryBrowserModel opened = Model(L"3", L"可从上面句子中选择想查找的单词");
  opened.Open();
  EXPECT_EQ(opened.countLine, L"共 3 句");
  EXPECT_EQ(opened.pageLabel, L"1-3/3");
  opened.FindWord();
  EXPECT_EQ(opened.countLine, L"查找到 0 句");
}

// ---------------------------------------------------------------- sentence match

TEST_F(LibraryBrowser, TheMatchLooksTheBoxsOwnSentenceUpAndLeavesTheLastListsAlone) {
  for (const wchar_t* source : {L"a cat sleeps here", L"the power supply unit is on",
                                L"the power supply unit is off"})
    ASSERT_TRUE(lib.AddImportedPair(source, L"t"));
  // Lists of another sentence, as a lookup of the project library leaves them.
  memory::LastMatchResult().unitIndexLists = {L"|" + SentLib::EncodeSentenceNumber(0) + L"|"};
  LibraryBrowserModel model = Model(L"4", L"power", L"the power supply unit is on");
  model.Open();
  EXPECT_EQ(model.Results(), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_EQ(model.countLine, L"匹配到 2 句");
  EXPECT_EQ(model.pageLabel, L"1-2/2");
  // The second hit differs in one word of six, on against off, and 5/6 is 0.833, shown as 83%. The
  // better hit comes first, and a line of 56 equals signs parts the two.
  EXPECT_TRUE(model.pageText.starts_with(L"[100%]  the power supply unit is on\n[100%] t\n" +
                                         std::wstring(56, L'=') + L"\n[83%] "))
      << model.pageText;
  EXPECT_EQ(Highlighted(model, BrowserMark::Word).size(), 2u);
  EXPECT_EQ(memory::LastMatchResult().unitIndexLists,
            (std::vector<std::wstring>{L"|" + SentLib::EncodeSentenceNumber(0) + L"|"}));
}

TEST_F(LibraryBrowser, AMatchBelowSixtyCountsNoneFromTheButtonButOpensTheLibraryFromF10) {
  // The two sentences share only "a" and "now", two words of five, which is well under sixty
  // percent.
  ASSERT_TRUE(lib.AddImportedPair(L"a cat sleeps here now", L"t"));
  LibraryBrowserModel opened = Model(L"4", L"", L"a dog runs there now");
  opened.Open();
  EXPECT_EQ(opened.countLine, L"共 1 句");
  opened.MatchSentence();
  EXPECT_EQ(opened.countLine, L"匹配到 0 句");
}

// ---------------------------------------------------------------- save

class SaveTarget : public LibraryBrowser {
 protected:
  // The page with the target of block k replaced; the caret in that target.
  std::wstring Edited(const LibraryBrowserModel& model, const std::wstring& from,
                      const std::wstring& to, long& caret) {
    std::wstring page = model.pageText;
    // The line end is part of the search, so t1 is not found inside t10. The text in from must be
    // the complete target of a block on the current page, because the result of find is used
    // unchecked.
    const std::size_t at = page.find(L"[译文] " + from + L"\n");
    // Five is the length of the label "[译文] " with its blank, so the label stays and only the
    // target is replaced.
    page.replace(at + 5, from.size(), to);
    caret = static_cast<long>(at + 5);
    // The control gives its paragraph marks back as "\r".
    std::replace(page.begin(), page.end(), L'\n', L'\r');
    return page;
  }
};

TEST_F(SaveTarget, AnOldCaretRecordIsSavedWithTheBarSeparatorAndTheFilesRewritten) {
  AddNumberedRecords(12);
  // Position 11 is on the second page (11-12/12), so the save must map the block back to its
  // record through the page shown. With the old separator the source is "s11 x" and the target
  // "old".
  lib.Records.Set(11, L"001-0|0|1|||261215| s11 x^old");
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  model.NextPage();
  long caret = 0;
  const std::string before = Bytes(scratch.Wide(L"kb.pec"));
  EXPECT_TRUE(model.SaveTarget(caret, Edited(model, L"old", L"new text", caret)));
  EXPECT_EQ(lib.Records[11], L"001-0|0|1|||261215| s11 x|^|new text");
  // The test never calls SaveLibrary(), so a changed file proves that SaveTarget itself wrote it.
  EXPECT_NE(Bytes(scratch.Wide(L"kb.pec")), before);
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(SaveTarget, AnUnchangedTargetIsNotSaved) {
  AddNumberedRecords(2);
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  long caret = 0;
  EXPECT_FALSE(model.SaveTarget(caret, Edited(model, L"t1", L"t1", caret)));
  // The refusal is told to the user, unlike a caret outside a block, which returns false without a
  // message.
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{L"当前句的译文没有变化，无需保存更新"}));
}

TEST_F(SaveTarget, BrokenMarkupAsksAndKeepsTheRecordOnNo) {
  // One broken form for each question: a unit opened but not closed, a closing mark without its
  // opening, and a bar outside a unit.
  const struct {
    const wchar_t* target;
    const wchar_t* question;
  } cases[] = {
      {L"a {\\b", L"在当前句的译文中发现可能有多余的“{\\”符或智能化格式被破坏，要继续保存吗？"},
      {L"a b/}", L"在当前句的译文中发现可能有多余的“/}”符或智能化格式被破坏，要继续保存吗？"},
      {L"a|b", L"在当前句的译文中发现可能有多余的“|”符或智能化格式被破坏，要继续保存吗？"}};
  AddNumberedRecords(1);
  for (const auto& c : cases) {
    // Messages pile up in ui, so they are cleared for each case; otherwise the exact list below
    // would also hold the earlier questions.
    ui.shown.clear();
    ui.answers = {platform::Answer::No};
    LibraryBrowserModel model = Model(L"1");
    model.Open();
    long caret = 0;
    EXPECT_FALSE(model.SaveTarget(caret, Edited(model, L"t0", c.target, caret)));
    EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>{c.question}));
    EXPECT_EQ(lib.Records[0], L"001-0|0|1|||261215| s0 x|^|t0");
  }
  // None of the cases above was saved, so the target is still t0 and can be replaced once more.
  // Yes stores the text exactly as typed, with the stray mark left in.
  ui.answers = {platform::Answer::Yes};
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  long caret = 0;
  EXPECT_TRUE(model.SaveTarget(caret, Edited(model, L"t0", L"a b/}", caret)));
  EXPECT_EQ(lib.Records[0], L"001-0|0|1|||261215| s0 x|^|a b/}");
}

TEST_F(SaveTarget, ACaretOutsideABlockOrOnAMatchPageSavesNothing) {
  AddNumberedRecords(1);
  LibraryBrowserModel model = Model(L"1");
  model.Open();
  const std::wstring page = model.pageText;
  // The page ends with the blank line after its last block, so a caret at page.size() belongs to
  // no target.
  EXPECT_FALSE(model.SaveTarget(static_cast<long>(page.size()), page));
  EXPECT_FALSE(model.SaveTarget(0, L""));
  EXPECT_TRUE(ui.Texts().empty());
}

}  // namespace
