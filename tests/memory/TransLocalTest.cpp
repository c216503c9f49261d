/*
 * Drives a TransLocal knowledge base from opening its files to analysing a sentence. Opening joins
 * a dictionary member, chosen by the direction, with the sentence library named by the index.
 * NormalizePhrase fills Entries and the shared unit lists, takes pending entries, and sends words
 * without a usable translation to the cloud. A fake dictionary and a fake host, installed through
 * a global setter for the length of a test, answer and record the calls. The last tests cover the
 * scrambled information block of a library file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "memory/FakeDict.h"
#include "memory/MemoryTestSupport.h"
#include "memory/TransLocal.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "services/MemoryHost.h"

namespace {

using memory::TransLocal;
using memory_test::FakeDict;

// Answers the cloud with "<word>-t" and records what it was asked.
class FakeHost : public memory::MemoryHost {
 public:
  bool CloudTranslateWordList(const std::vector<std::wstring>& words,
                              std::vector<std::wstring>& translations) override {
    // Recorded ahead of the failure check, so that a refused call still counts in the tests.
    asked.push_back(words);
    if (fail) return false;
    translations.clear();
    for (const auto& w : words) translations.push_back(answer.empty() ? w + L"-t" : answer);
    return true;
  }
  void RefreshInteractiveArea(bool reset) override { refreshes.push_back(reset); }
  void ShowMatchRate(std::wstring_view rate) override { rates.emplace_back(rate); }

  std::vector<std::vector<std::wstring>> asked;
  std::vector<bool> refreshes;
  std::vector<std::wstring> rates;
  std::wstring answer;
  bool fail = false;
};

class TransLocalTest : public memory_test::MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    previousHost = memory::SetMemoryHost(&host);
  }
  void TearDown() override {
    // The knowledge base goes first, while the fake host is still installed. The host is a member
    // and dies with the fixture, hence the return to the previous one.
    kb.reset();
    memory::SetMemoryHost(previousHost);
    MemoryTest::TearDown();
  }

  // A knowledge base object with an open fake member and no library files.
  FakeDict& WithDictionary() {
    kb = std::make_unique<TransLocal>();
    kb->Dictionary = std::make_unique<dict::CDict>();
    auto fake = std::make_unique<FakeDict>();
    // The reference is taken before the move; moving a unique_ptr leaves the object in place, so
    // it lasts as long as kb holds this dictionary.
    FakeDict& ref = *fake;
    kb->Dictionary->member = std::move(fake);
    return ref;
  }

  // An index file with [KX-Lib] LibName and Comment, and the library files beside it.
  std::wstring MakeIndexedKnowledgeBase(const std::wstring& name) {
    const std::wstring idx = MakeKnowledgeBase(name);
    const std::wstring text =
        L"[KX-Lib]\r\nLibName=" + name + L"\r\nComment=测试库\r\nDirection=12\r\nVersion=V6.0\r\n";
    platform::WriteFileAtomic(idx, "\xFF\xFE" + platform::WideToUtf16LE(text));
    return idx;
  }

  FakeHost host;
  memory::MemoryHost* previousHost = nullptr;
  std::unique_ptr<TransLocal> kb;
};

TEST_F(TransLocalTest, AnEmptyPathChangesNothing) {
  TransLocal local;
  std::wstring name = L"n", comment = L"c";
  EXPECT_FALSE(local.OpenKnowledgeBase(L"", common::Direction::FromCode(L"12"), name, comment));
  EXPECT_EQ(local.Library, nullptr);
  EXPECT_EQ(local.Dictionary, nullptr);
  EXPECT_EQ(name, L"n");
}

TEST_F(TransLocalTest, AnUnreadableIndexLeavesNewEmptyLibraries) {
  TransLocal local;
  std::wstring name = L"n", comment = L"c";
  EXPECT_FALSE(local.OpenKnowledgeBase(scratch.Wide(L"none.idx"),
                                       common::Direction::FromCode(L"12"), name, comment));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{L"无法打开指定知识库文件"});
  // A failed read still leaves new objects, unlike the empty path, which leaves both pointers
  // null. A dictionary that exists may therefore have no member.
  ASSERT_NE(local.Library, nullptr);
  ASSERT_NE(local.Dictionary, nullptr);
  EXPECT_EQ(local.Library->GetPairCount(), 0);
  EXPECT_EQ(local.Dictionary->member, nullptr);
  EXPECT_EQ(name, L"n");
}

// Not an owner: the dictionary that asked for the member holds it, so the pointer is good only
// while that dictionary lives.
FakeDict* lastCreated = nullptr;

// The tests give direction "9" the fake in place of its built-in member.
void RegisterFakeMember() {
  dict::CDict::RegisterMember(L'9', [] {
    auto fake = std::make_unique<FakeDict>();
    lastCreated = fake.get();
    return fake;
  });
}

TEST_F(TransLocalTest, OpeningJoinsTheDictionaryAndTheLibrary) {
  RegisterFakeMember();
  common::settings::WriteText(common::settings::keys::MatchRate, L"75");
  common::TheSettings().ribbonStyle = L"11";
  const std::wstring idx = MakeIndexedKnowledgeBase(L"俄英库");
  TransLocal local;
  std::wstring name, comment;
  ASSERT_TRUE(local.OpenKnowledgeBase(idx, common::Direction::FromCode(L"92"), name, comment));
  EXPECT_EQ(name, L"俄英库");
  EXPECT_EQ(comment, L"测试库");
  ASSERT_NE(lastCreated, nullptr);
  EXPECT_EQ(lastCreated->openedIndex, idx);
  EXPECT_EQ(local.Library->LibraryPath, idx);
  EXPECT_EQ(local.Library->Dictionary(), lastCreated);
  EXPECT_FLOAT_EQ(common::TheSettings().matchRate.Threshold(), 0.75f);
  EXPECT_EQ(host.rates, std::vector<std::wstring>{L"75"});
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(TransLocalTest, FailuresOfTheLibraryAndTheDictionaryAreReportedAndFailTheOpening) {
  const std::wstring idx = MakeIndexedKnowledgeBase(L"kb");
  // Without the .pec file the library half fails, and direction B fails the dictionary half. One
  // failure does not stop the other, so one call gives all three messages, and the name from the
  // index is still handed out.
  platform::RemoveFile(scratch.Wide(L"kb.pec"));
  TransLocal local;
  std::wstring name, comment;
  // No member serves "B".
  EXPECT_FALSE(local.OpenKnowledgeBase(idx, common::Direction::FromCode(L"B2"), name, comment));
  EXPECT_EQ(ui.Texts(),
            (std::vector<std::wstring>{L"打开词库失败！", L"未能打开指定的知识库文件！",
                                       L"打开指定句库失败，请检查知识库文件是否存在或存在冲突！"}));
  EXPECT_EQ(name, L"kb");
}

TEST_F(TransLocalTest, ReopeningSavesTheOldLibrary) {
  RegisterFakeMember();
  const std::wstring first = MakeIndexedKnowledgeBase(L"first");
  const std::wstring second = MakeIndexedKnowledgeBase(L"second");
  TransLocal local;
  std::wstring name, comment;
  ASSERT_TRUE(local.OpenKnowledgeBase(first, common::Direction::FromCode(L"92"), name, comment));
  // No save is called here: the second opening has to write this record to first.pec before the
  // new, empty library takes over.
  local.Library->AppendRecord(L"h| a|^|b");
  ASSERT_TRUE(local.OpenKnowledgeBase(second, common::Direction::FromCode(L"92"), name, comment));
  EXPECT_EQ(local.Library->GetPairCount(), 0);
  EXPECT_FALSE(Bytes(scratch.Wide(L"first.pec")).empty());
  EXPECT_EQ(name, L"second");
}

TEST_F(TransLocalTest, AnalysisFillsTheUnitListsAndTheJoin) {
  FakeDict& dictionary = WithDictionary();
  // Fields of an entry are divided by ^: translation, association, part of speech, remark. This
  // one has an empty association and remark.
  dictionary.baseTable->Set(L"power supply", L"电源^^n^");
  dictionary.normalize = [](std::wstring s) { return s + L" ."; };
  std::wstring sentence = L"the power supply";
  kb->NormalizePhrase(sentence, true, false);
  EXPECT_EQ(sentence, L"the power supply .");
  EXPECT_EQ(memory::SentenceUnitList(), (std::vector<std::wstring>{L"the", L"power supply", L"."}));
  EXPECT_EQ(memory::SentenceValueList(), memory::SentenceUnitList());
  ASSERT_EQ(kb->Entries.size(), 3u);
  EXPECT_EQ(kb->Entries[1].translations, L"电源");
  // A blank inside a unit becomes 0x07, so splitting at blanks gives the units back. The join
  // count is 1 for the one multi-word unit, power supply.
  EXPECT_EQ(memory::JoinedSentenceUnits(), L"the power\x07supply .");
  EXPECT_EQ(memory::SentenceJoinCount(), 1);
  sentence = L"plain words";
  dictionary.normalize = [](std::wstring s) { return s; };
  kb->NormalizePhrase(sentence, true, false);
  EXPECT_EQ(memory::SentenceJoinCount(), 0);  // the second sentence's own count
}

TEST_F(TransLocalTest, WithoutADictionaryOnlyTheEntriesGo) {
  TransLocal local;
  local.Entries.emplace_back();
  memory::SetSentenceUnitList({L"a b", L"c"});
  std::wstring sentence = L"x";
  // No dictionary means no analysis, yet the join is still rebuilt from the unit list already set.
  local.NormalizePhrase(sentence, false, true);
  EXPECT_TRUE(local.Entries.empty());
  EXPECT_EQ(sentence, L"x");
  // The literal is in two parts because \x07b would be read as a single hex escape.
  EXPECT_EQ(memory::JoinedSentenceUnits(),
            L"a\x07"
            L"b c");
  EXPECT_TRUE(host.refreshes.empty());
}

TEST_F(TransLocalTest, PendingEntriesWaitForAnAnalysisThatTakesThem) {
  FakeDict& dictionary = WithDictionary();
  // The first ^^ parts the word from its entry, so widget gets 小部件^^n. The item empty^^ adds
  // nothing, and the whole list is still cleared.
  kb->PendingEntries = {L"widget^^小部件^^n", L"empty^^", L"gadget"};
  std::wstring sentence = L"widget";
  // With true as second argument the pending items stay untouched. With false they are taken
  // before the lookup, so the same call already finds the translation.
  kb->NormalizePhrase(sentence, true, true);
  EXPECT_EQ(kb->PendingEntries.size(), 3u);
  EXPECT_EQ(kb->Entries[0].translations, L"");
  kb->NormalizePhrase(sentence, false, true);
  EXPECT_TRUE(kb->PendingEntries.empty());
  EXPECT_EQ(*dictionary.baseTable->Find(L"widget"), L"小部件^^n");
  EXPECT_FALSE(dictionary.baseTable->Contains(L"empty"));
  EXPECT_FALSE(dictionary.userFlagTable->Contains(L"widget"));
  EXPECT_EQ(kb->Entries[0].translations, L"小部件");
  EXPECT_EQ(host.refreshes, (std::vector<bool>{false, true}));
}

TEST_F(TransLocalTest, NewWordsGoToTheCloudAndIntoTheDictionary) {
  FakeDict& dictionary = WithDictionary();
  dictionary.baseTable->Set(L"known", L"已知^^n^");
  dictionary.baseTable->Set(L"blank", L" ^^n^");
  dictionary.baseTable->Set(L"reverse", L"反^NotThisLanguage^v^230101");
  memory::SetCloudAnalysis(true);
  // Entry numbers below follow these tokens, from known at 0 to the second widget at 13. A word
  // goes out when it has no entry, a blank translation, or the association NotThisLanguage;
  // punctuation, tokens with digits and single letters stay behind. A repeated word is asked for
  // each time it occurs.
  std::wstring sentence = L"known widget blank reverse , 123 1.5 A1b a b ? # 【】 widget Über";
  kb->NormalizePhrase(sentence, false, false);
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(host.asked[0],
            (std::vector<std::wstring>{L"widget", L"blank", L"reverse", L"widget", L"Über"}));
  const std::wstring today = common::TodayYymmdd();
  EXPECT_EQ(*dictionary.baseTable->Find(L"widget"), L"widget-t^FromClouds^NA^" + today);
  EXPECT_EQ(*dictionary.userFlagTable->Find(L"widget"), L"n");
  EXPECT_EQ(*dictionary.baseTable->Find(L"blank"), L"blank-t^FromClouds^NA^" + today);
  // An existing entry is merged, not replaced: the new translation goes in front of 反, the part of
  // speech v stays, and today's date joins the old one after a bar.
  EXPECT_EQ(*dictionary.baseTable->Find(L"reverse"), L"reverse-t反^FromClouds^v^230101|" + today);
  const auto& entries = kb->Entries;
  EXPECT_EQ(entries[1].translations, L"widget-t");
  EXPECT_EQ(entries[1].association, L"FromClouds");
  EXPECT_EQ(entries[1].partOfSpeech, L"NA");
  EXPECT_EQ(entries[13].translations, L"widget-t");  // the second "widget" too
  EXPECT_EQ(entries[3].translations, L"reverse-t反");
  EXPECT_EQ(entries[3].remark, L"230101|" + today);
  EXPECT_EQ(entries[0].translations, L"已知");
  EXPECT_EQ(std::count(dictionary.prefixesAdded.begin(), dictionary.prefixesAdded.end(), L"widget"),
            2);
}

TEST_F(TransLocalTest, CloudAnswersCannotBreakDictionaryLines) {
  FakeDict& dictionary = WithDictionary();
  memory::SetCloudAnalysis(true);
  // A raw ^ would open a new field and a line break a new line, so each such character becomes a
  // blank; CR and LF give two.
  host.answer = L"部件^伪字段\r\n第二行";
  std::wstring sentence = L"widget";
  kb->NormalizePhrase(sentence, false, false);
  EXPECT_EQ(*dictionary.baseTable->Find(L"widget"),
            L"部件 伪字段  第二行^FromClouds^NA^" + common::TodayYymmdd());
}

TEST_F(TransLocalTest, NoCloudCallWithoutTheFlagsOrForKnownWords) {
  FakeDict& dictionary = WithDictionary();
  dictionary.baseTable->Set(L"known", L"已知^^n^");
  std::wstring sentence = L"widget";
  kb->NormalizePhrase(sentence, false, false);  // no cloud analysis
  memory::SetCloudAnalysis(true);
  memory::SetNewWordCloudTranslation(false);
  kb->NormalizePhrase(sentence, false, false);
  memory::SetNewWordCloudTranslation(true);
  // Both switches are on now, but the sentence holds nothing to ask about: a known word, a comma
  // and a number.
  sentence = L"known , 42";
  kb->NormalizePhrase(sentence, false, false);
  EXPECT_TRUE(host.asked.empty());
  // The failing call is still made, but it leaves neither a translation nor a user flag behind.
  host.fail = true;
  sentence = L"widget";
  kb->NormalizePhrase(sentence, false, false);
  EXPECT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(kb->Entries[0].translations, L"");
  EXPECT_FALSE(dictionary.userFlagTable->Contains(L"widget"));
}

TEST_F(TransLocalTest, JapaneseParticlesJoinTheAssociation) {
  common::SetDirection(common::Direction::FromCode(L"32"));
  FakeDict& dictionary = WithDictionary();
  dictionary.baseTable->Set(L"東京", L"东京^首都^n^");
  dictionary.baseTable->Set(L"駅", L"站^^n^");
  // The member reports 東京 as the head of 東京は; the left-over は goes in front of the stored
  // association with a bar, giving は|首都.
  dictionary.heads = {{L"東京は", L"東京"}};
  std::wstring sentence = L"東京は 駅";
  kb->NormalizePhrase(sentence, false, false);
  EXPECT_EQ(kb->Entries[0].association, L"は|首都");
  EXPECT_EQ(kb->Entries[1].association, L"");
}

std::string InfoBlock(const std::vector<std::pair<std::string, std::size_t>>& fields) {
  std::string block;
  for (const auto& [text, length] : fields) {
    std::string field = text;
    // Padding comes before scrambling, so the zero bytes are scrambled too, and each field is
    // scrambled from its own start. Text longer than the field would be cut.
    field.resize(length, '\0');
    memory::ScrambleInfoField(reinterpret_cast<unsigned char*>(field.data()), field.size());
    block += field;
  }
  return block;
}

TEST_F(TransLocalTest, InformationBlockFields) {
  const std::wstring path = scratch.Wide(L"kb.Kxd");
  std::string name = platform::WideToUtf8(L"英中专利库");
  // Trailing blanks are dropped from the name. The last field fills its 20 bytes, so the reader
  // has to stop at the field length and not search for a 0.
  platform::WriteFileAtomic(path, InfoBlock({{name + "  ", 80},
                                             {"Description text", 80},
                                             {"12345", 20},
                                             {std::string(20, '7'), 20}}));
  const std::optional<memory::LibraryInfo> info = TransLocal::ReadLibraryInfo(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, L"英中专利库");
  EXPECT_EQ(info->description, L"Description text");
  EXPECT_EQ(info->vocabulary, L"12345");
  EXPECT_EQ(info->pairs, std::wstring(20, L'7'));  // a field without its 0 byte
}

TEST_F(TransLocalTest, FilesWithoutABlockLeaveTheTextsAlone) {
  platform::WriteFileAtomic(scratch.Wide(L"mark.Kxd"), "\xFF\xFE");
  platform::WriteFileAtomic(scratch.Wide(L"text.idx"), "\xFF\xFE" + std::string(300, 'a'));
  for (const wchar_t* file : {L"mark.Kxd", L"text.idx", L"missing.Kxd"}) {
    std::wstring n = L"n", d = L"d", v = L"v", p = L"p";
    // Without a block the optional is empty and the four start values stay; a block read by
    // mistake would overwrite them. The 302 bytes of text.idx show that size alone does not make a
    // block.
    if (auto info = TransLocal::ReadLibraryInfo(scratch.Wide(file)))
      std::tie(n, d, v, p) = std::tie(info->name, info->description, info->vocabulary, info->pairs);
    EXPECT_EQ(n + d + v + p, L"ndvp") << file;
  }
}

TEST(ScrambleInfoField, IsItsOwnInverse) {
  std::string bytes = "some field text";
  const std::string original = bytes;
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  memory::ScrambleInfoField(p, bytes.size());
  // Rules out a function that changes nothing, which would pass the second check as well.
  EXPECT_NE(bytes, original);
  memory::ScrambleInfoField(p, bytes.size());
  EXPECT_EQ(bytes, original);
}

TEST(NewWordPunctuation, HoldsSixtyCharacters) {
  EXPECT_EQ(memory::kNewWordPunctuation.size(), 60u);
}

}  // namespace
