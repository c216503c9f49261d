// Compound words of the interactive area: the fields the dialog opens with for English and
// Chinese sources and for a selection in the editor, the entry stored after OK (with its
// " · " twin, today's date and no "^" or line break in a field), the "组合词" tag dropped, one
// word marked twice, and the re-analysis that refreshes the area.
#include <gtest/gtest.h>

#include "fakes/ScriptedClients.h"
#include "aids/CompoundWord.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/LangCodes.h"
#include "dict/CDict.h"
#include "app/MainFrameServices.h"
#include "document/CloudRequests.h"
#include "fakes/FakeDocumentClient.h"
#include "memory/FakeDict.h"
#include "services/MemoryHost.h"
#include "memory/TransLocal.h"
#include "terms/TermsTestSupport.h"
#include "terms/EntryEditing.h"

namespace {

// Builds a word with bar-separated meanings. The head falls back to the unit; the row with the
// dotted Japanese head passes its own, since there the two differ.
common::CDictEntry Word(std::wstring unit, std::wstring meanings, std::wstring head = L"") {
  common::CDictEntry entry;
  entry.unit = unit;
  entry.head = head.empty() ? unit : head;
  entry.translations = std::move(meanings);
  return entry;
}

TEST(CompoundWord, TheDialogOpensWithTheJoinedWordsAndFirstMeanings) {
  using aids::CompoundMaker;
  // lo and hi are the first and last chosen index, both included. The direction code is source
  // then target: 12 is English to Chinese, 21 the reverse. Rows for the interactive area can leave
  // the last two fields at their defaults.
  struct Case {
    const char* name;
    std::vector<common::CDictEntry> words;
    int lo, hi;
    std::wstring direction, selection, source, explanation;
    CompoundMaker maker = CompoundMaker::Area;
    bool copyMode = false;
  };
  const Case cases[] = {
      {"English to Chinese: meanings joined directly",
       {Word(L"check", L"止回|检查"), Word(L"valve", L"阀|活门")}, 0, 1, L"12", L"",
       L"check valve", L"止回阀"},
      {"English to a spaced target: meanings joined by a blank",
       {Word(L"check", L"Rückschlag|Prüfung"), Word(L"valve", L"Ventil")}, 0, 1, L"15", L"",
       L"check valve", L"Rückschlag Ventil"},
      {"three words, the middle one without a meaning",
       {Word(L"ball", L"球"), Word(L"check", L""), Word(L"valve", L"阀")}, 0, 2, L"12", L"",
       L"ball check valve", L"球阀"},
      {"a Chinese source loses its blanks",
       {Word(L"止回", L"check"), Word(L"阀 门", L"valve|gate")}, 0, 1, L"21", L"", L"止回阀门",
       L"check valve"},
      {"a selection in the editor is the explanation",
       {Word(L"check", L"止回"), Word(L"valve", L"阀")}, 0, 1, L"12", L"单向阀", L"check valve",
       L"单向阀"},
      {"a Japanese unit with \"?\" takes its dotted head",
       {Word(L"ア?", L"a", L"ア·イ"), Word(L"ウ", L"b")}, 0, 1, L"31", L"", L"ア·イ ウ", L"a b"},
      // The meaning pop-up's head and tail buttons keep the units of a Chinese, Japanese or
      // Korean source as they stand and open the dialog in copy mode.
      {"pop-up, Chinese source: units unchanged, blanks kept",
       {Word(L"止回", L"check"), Word(L"阀 门", L"valve|gate")}, 0, 1, L"21", L"", L"止回阀 门",
       L"check valve", CompoundMaker::Popup, true},
      {"pop-up, Japanese source: no blank between the units",
       {Word(L"ア", L"a"), Word(L"ウ", L"b")}, 0, 1, L"31", L"", L"アウ", L"a b",
       CompoundMaker::Popup, true},
      {"pop-up, Korean source", {Word(L"가", L"a"), Word(L"나", L"b")}, 0, 1, L"41", L"", L"가나",
       L"a b", CompoundMaker::Popup, true},
      {"pop-up, English source: a blank before each unit, no copy mode",
       {Word(L"check", L"止回"), Word(L"valve", L"阀")}, 0, 1, L"12", L"", L"check valve",
       L"止回阀", CompoundMaker::Popup, false},
  };
  // Non-empty defaults let the checks below tell that association and other were filled from them,
  // while the kind stays empty.
  terms::DefaultAssociation() = L"默认联想";
  terms::DefaultOther() = L"默认其它";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The explanation takes the part of each word's meanings before the first bar: 止回|检查 and 阀|活门
    // give 止回阀. A word without a meaning adds nothing, so 球, an empty text and 阀 give 球阀, and a
    // selection replaces the joined result.
    const aids::AdjustMeansEntry entry =
        aids::ComposeCompound(c.words, c.lo, c.hi, common::Direction::FromCode(c.direction),
                              c.selection, c.maker);
    EXPECT_EQ(entry.word, c.source);
    EXPECT_EQ(entry.copyMode, c.copyMode);
    EXPECT_EQ(entry.translation, c.explanation);
    EXPECT_EQ(entry.association, L"默认联想");
    EXPECT_EQ(entry.other, L"默认其它");
    EXPECT_EQ(entry.partOfSpeech, L"");
  }
  terms::DefaultAssociation().clear();
  terms::DefaultOther().clear();
}

// Reads back what was stored through the fake's base and user flag tables. A missing head gives a
// marker text, so it cannot be mistaken for an empty value.
class StoredCompoundTest : public ::testing::Test {
 protected:
  std::wstring Base(const std::wstring& head) const {
    const std::wstring* value = dict_.baseTable->Find(head);
    return value ? *value : L"<absent>";
  }
  std::wstring Flag(const std::wstring& head) const {
    const std::wstring* value = dict_.userFlagTable->Find(head);
    return value ? *value : L"<absent>";
  }
  memory_test::FakeDict dict_;
};

TEST_F(StoredCompoundTest, ANewUserEntryWithoutCaretsOrLineBreaksInItsFields) {
  struct Case {
    const char* name;
    aids::AdjustMeansEntry entry;
    std::wstring head, value;
  };
  const std::wstring today = common::TodayYymmdd();
  const Case cases[] = {
      {"plain", {L"check valve", L"止回阀", L"阀", L"n", L"230101"}, L"check valve",
       L"止回阀^阀^n^230101"},
      {"an empty other takes today's date", {L"ball valve", L"球阀", L"", L"", L""}, L"ball valve",
       L"球阀^^^" + today},
      {"a caret dropped, CR LF and LF become one bar each",
       {L"gate^valve", L"闸阀\r\n闸门\n\n阀", L"a^b", L"n\rS", L"x"}, L"gatevalve",
       L"闸阀|闸门|阀^ab^n|S^x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The word becomes the key, and the value is translation, association, kind and other joined
    // by carets, so a caret inside a field would shift the ones behind it. In the third row two
    // LFs in a run end as one bar, and the lone CR between n and S becomes a bar as well, giving
    // n|S.
    aids::StoreCompoundEntry(dict_, c.entry, common::Direction::FromCode(L"12"));
    EXPECT_EQ(Base(c.head), c.value);
    EXPECT_EQ(Flag(c.head), L"n");
  }
  // The fake dictionary lives through the loop, so it lists the three heads in the order they were
  // stored, the last without its caret.
  EXPECT_EQ(dict_.prefixesAdded,
            (std::vector<std::wstring>{L"check valve", L"ball valve", L"gatevalve"}));
}

TEST_F(StoredCompoundTest, AChineseSourceWithADotIsStoredTwice) {
  // The dot with its blanks shrinks to one blank: 阿 · 贝 also gives 阿 贝, stored with the same value
  // and its own user flag. The dotted form is added first.
  aids::StoreCompoundEntry(dict_, {L"阿 · 贝", L"A B", L"", L"n", L"230101"},
                           common::Direction::FromCode(L"21"));
  EXPECT_EQ(Base(L"阿 · 贝"), L"A B^^n^230101");
  EXPECT_EQ(Base(L"阿 贝"), L"A B^^n^230101");
  EXPECT_EQ(Flag(L"阿 贝"), L"n");
  EXPECT_EQ(dict_.prefixesAdded, (std::vector<std::wstring>{L"阿 · 贝", L"阿 贝"}));
}

TEST_F(StoredCompoundTest, TaggedWordsLoseTheTagAndAreStoredAgain) {
  std::vector<common::CDictEntry> words = {Word(L"check", L"止回"), Word(L"valve", L"阀")};
  // The tag goes but the bar behind it stays: 组合词|阀门 becomes |阀门, both in the word itself and in
  // the stored value. The remark becomes the last field of that value.
  words[1].association = L"组合词|阀门";
  words[1].partOfSpeech = L"n";
  words[1].remark = L"230101";
  aids::DropCompoundTags(dict_, words, 0, 1);
  EXPECT_EQ(words[1].association, L"|阀门");
  EXPECT_EQ(Base(L"valve"), L"阀^|阀门^n^230101");
  EXPECT_EQ(Base(L"check"), L"<absent>");  // untagged: left alone
}

// The whole routine over the document: dialog, store, the sentence analysed again with the
// area refreshed as the same sentence.
class CompoundRoutineTest : public terms_test::TermsDocTest {
 protected:
  CompoundRoutineTest() {
    doc::CVelumirDoc& document = QcDoc();
    auto member = std::make_unique<memory_test::FakeDict>();
    // The plain pointer is taken before ownership moves to the document's dictionary. The tests
    // read the tables through it, and it holds as long as the document keeps that member.
    dict_ = member.get();
    document.Knowledge().Dictionary = std::make_unique<dict::CDict>();
    document.Knowledge().Dictionary->member = std::move(member);
    document.Knowledge().Entries = {Word(L"check", L"止回|检查"), Word(L"valve", L"阀"),
                                    Word(L"body", L"体")};
    document.Sentence().curSource = document.Sentence().curWorkSource = L"check valve body";
    common::SetDirection(common::Direction::FromCode(L"12"));
    host_ = std::make_unique<doc::CloudWordListHost>(cloud_, &document);
    previousHost_ = memory::SetMemoryHost(host_.get());
  }
  ~CompoundRoutineTest() override {
    // host_ is still alive here, since members are destroyed after the destructor body. Putting
    // the previous host back now keeps the memory from pointing to a destroyed one.
    memory::SetMemoryHost(previousHost_);
  }
  memory_test::FakeDict* dict_ = nullptr;
  std::unique_ptr<doc::CloudWordListHost> host_;
  memory::MemoryHost* previousHost_ = nullptr;
  std::vector<std::wstring> opened_;
  fakes::ScriptedAidsClient entryDialog_;
};

TEST_F(CompoundRoutineTest, OkStoresTheEntryAndAnalysesTheSentenceAgain) {
  // Plays the user in the entry dialog: it notes the fields the dialog opened with, sets the kind
  // and returns true for OK.
  entryDialog_.answer = [this](aids::AdjustMeansEntry& entry) {
    opened_.push_back(entry.word + L"=" + entry.translation);
    entry.partOfSpeech = L"n";
    return true;
  };
  EXPECT_TRUE(aids::MakeCompoundWord(QcDoc(), 1, 0));  // marked in either order
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"check valve=止回阀"});
  const std::wstring* value = dict_->baseTable->Find(L"check valve");
  ASSERT_NE(value, nullptr);
  // The association is empty, hence the two carets, and the empty other value is replaced by
  // today's date.
  EXPECT_EQ(*value, L"止回阀^^n^" + common::TodayYymmdd());
  EXPECT_EQ(interPart_.refreshes, std::vector<bool>{false});  // the same sentence again
}

TEST_F(CompoundRoutineTest, CancelStoresNothingAndOneWordTwiceOpensNoDialog) {
  entryDialog_.answer = [this](aids::AdjustMeansEntry& entry) {
    opened_.push_back(entry.word);
    return false;
  };
  // The same index twice stops before the dialog, so opened_ is still empty. The call with 1 and 2
  // does open it, and the answer false means Cancel: nothing is stored and the area is not
  // refreshed.
  EXPECT_FALSE(aids::MakeCompoundWord(QcDoc(), 1, 1));
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(aids::MakeCompoundWord(QcDoc(), 1, 2));
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"valve body"});
  EXPECT_EQ(dict_->baseTable->Find(L"valve body"), nullptr);
  EXPECT_TRUE(interPart_.refreshes.empty());
}

}  // namespace

namespace {

// Ctrl+J on a sentence: the analysis asks the area to lay the new sentence out from its top;
// in table mode the area is left alone.
TEST_F(CompoundRoutineTest, TranslatingTheCurrentSentenceRefreshesTheArea) {
  SetText(L"check valve body.");
  Doc().SetWorkViews(nullptr, nullptr);
  Doc().SetPathName(Path(L"doc_Bil.rtf"), false);
  Select(0, 0);
  Doc().OnTranslateCurrentSentence();
  // Here true asks for a layout from the top, in contrast to the false after a compound word.
  EXPECT_EQ(interPart_.refreshes, std::vector<bool>{true});
  // Table mode is a global switch, set just around the direct call and then reset. The record
  // keeping its single entry shows that this refresh was dropped.
  common::SetTableMode(true);
  host_->RefreshInteractiveArea(true);
  common::SetTableMode(false);
  EXPECT_EQ(interPart_.refreshes, std::vector<bool>{true});
}

}  // namespace

namespace {

// The memory's host shows the match rate in the frame's match-rate box (33074).
TEST(MemoryHost, TheMatchRateGoesToTheFramesBox) {
  struct BoxFrame : app::NullMainFrame {
    std::map<int, std::wstring> boxes;
    void SetFormatBoxText(int id, std::wstring_view text) override { boxes[id] = text; }
  } frame;
  fakes::FrameClient client(frame);
  fakes::FakeCloudServices cloud;
  doc::CloudWordListHost host(cloud);
  {
    // The host was given no frame; it reaches it through the document client installed for this
    // block, so the call has to happen inside. The check afterwards reads the local frame, which
    // outlives the block.
    fakes::ScopedDocumentClient installed(client);
    host.ShowMatchRate(L"85");
  }
  EXPECT_EQ(frame.boxes[33074], L"85");
}

}  // namespace
