// The entry commands of the document over a small dictionary member: pre-filling from the
// sentence's units or the selection, the dialog's move to another unit, terms defined and
// refused, a combined entry, a changed word stored as a new entry, the two engine switches.
#include "fakes/ScriptedClients.h"
#include "TermsTestSupport.h"
#include "common/CommandId.h"
#include "common/LangCodes.h"
#include "dict/CDict.h"
#include "memory/FakeDict.h"
#include "memory/TransLocal.h"
#include "editor/InPlaceRichEdit.h"
#include "richtext/Protection.h"
#include "terms/EntryEditing.h"
#include "terms/TermFileChoice.h"
#include "terms/TermTables.h"

namespace {

using terms_test::Unit;

// The lone "|" association counts as no association at all: the dialog shows it as empty, or as
// the default association when one is set, so one unit list serves both cases.
common::CDictEntry Entry(std::wstring text, std::wstring translations, std::wstring tag) {
  common::CDictEntry unit = Unit(std::move(text), std::move(translations), std::move(tag));
  unit.association = L"|";
  return unit;
}

// Flattens the dialog's entry to word^translation^association^partOfSpeech^other@unitIndex, so one
// string comparison covers every field the tests look at. An entry tied to no unit ends in "@-1".
std::wstring Fields(const aids::AdjustMeansEntry& e) {
  return e.word + L"^" + e.translation + L"^" + e.association + L"^" + e.partOfSpeech + L"^" +
         e.other + L"@" + std::to_wstring(e.unitIndex);
}

class EntryEditingTest : public terms_test::TermsDocTest {
 protected:
  EntryEditingTest() {
    doc::CVelumirDoc& document = QcDoc();
    terms::AddEntryCommands(document.Commands());
    terms::AddTermFileChoiceCommands(document.Commands());
    auto member = std::make_unique<memory_test::FakeDict>();
    member->projectTermTable = dict::MakeTable(101);
    // The raw pointer is taken before the dictionary takes over the member, so the tests can still
    // look into its tables afterwards.
    dict_ = member.get();
    document.Knowledge().Dictionary = std::make_unique<dict::CDict>();
    document.Knowledge().Dictionary->member = std::move(member);
    document.Links().termTables = &tables_;
    document.Links().termsSent = &tables_.Sentence();
    tables_.postShowTab = [this](int tab) { tabs_.push_back(tab); };
    // The units follow the words of the source below in order, so unit 0 is "check", 1 is "valve"
    // and 2 is "body". Without a selection the commands start from unit 0.
    document.Knowledge().Entries = {Entry(L"check", L"止回|检查", L"v"), Entry(L"valve", L"阀", L"n"),
                                    Entry(L"body", L"体", L"n")};
    document.Sentence().curSource = document.Sentence().curWorkSource = L"check valve body";
  }
  // The default association outlives the fixture, so a value set by one test would otherwise show
  // up in the dialog of the next.
  ~EntryEditingTest() override {
    terms::DefaultAssociation().clear();
  }
  // The dialog records what it opened with and then does what the test says.
  void Dialog(std::function<void(aids::AdjustMeansEntry&)> act) {
    // The fields are recorded before act runs, so opened_ holds the command's pre-filling and not
    // the test's changes. Returning true confirms the dialog.
    entryDialog_.answer = [this, act](aids::AdjustMeansEntry& entry) {
      opened_.push_back(Fields(entry));
      act(entry);
      return true;
    };
  }
  // The marker tells a missing word from one stored with an empty value.
  std::wstring Base(const std::wstring& word) const {
    const std::wstring* value = dict_->baseTable->Find(word);
    return value ? *value : L"<absent>";
  }
  std::wstring Flag(const std::wstring& word) const {
    const std::wstring* value = dict_->userFlagTable->Find(word);
    return value ? *value : L"<absent>";
  }
  void Run(int command) { ASSERT_TRUE(QcDoc().OnCommand(command)); }

  memory_test::FakeDict* dict_ = nullptr;
  terms::TermTables tables_;
  std::vector<int> tabs_;
  std::vector<std::wstring> opened_;
  fakes::ScriptedTermsClient entryDialog_;
};

TEST_F(EntryEditingTest, DownInTheDialogAppliesTheNextUnit) {
  terms::DefaultAssociation() = L"默认";
  // The whole entry is replaced, index included, as if the user had moved on to unit 1. What is
  // stored must follow the returned entry, not the one the dialog opened with, so "check" stays
  // absent.
  Dialog([](aids::AdjustMeansEntry& entry) {
    entry = {L"valve", L"阀门|阀", L"", L"n", L"", 1};
  });
  Run(common::cmd::ID_TRANS_WORD_ADJUST);
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"check^止回|检查^默认^v^@0"});
  // The word is the key, so the stored value holds only
  // translation^association^partOfSpeech^other.
  EXPECT_EQ(Base(L"valve"), L"阀门|阀^^n^");
  EXPECT_EQ(Flag(L"valve"), L"m");
  EXPECT_EQ(Base(L"check"), L"<absent>");
  EXPECT_EQ(dict_->prefixesAdded, std::vector<std::wstring>{L"valve"});
}

// The dialog changes nothing here: "v" has already become "v|S" when it opens, and confirming is
// enough to store the term. Both lists hold the row with its word, while the dictionary value
// leaves it out.
TEST_F(EntryEditingTest, DefiningATermAppendsTheMarkAndFillsBothLists) {
  Dialog([](aids::AdjustMeansEntry&) {});
  Run(common::cmd::ID_TRANS_WORD_TERM);
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"check^止回|检查^^v|S^@0"});
  const std::wstring row = L"check^止回|检查^^v|S^";
  EXPECT_EQ(Base(L"check"), L"止回|检查^^v|S^");
  ASSERT_EQ(tables_.Project().RowCount(), 1);
  EXPECT_EQ(terms::JoinRow(tables_.Project().Row(0)), L"check^止回|检查^^v|S^");
  ASSERT_EQ(tables_.Sentence().RowCount(), 1);
  EXPECT_EQ(terms::JoinRow(tables_.Sentence().Row(0)), row);
  EXPECT_EQ(tabs_, std::vector<int>{terms::kSentenceTermsTab});
}

TEST_F(EntryEditingTest, AFileTermCannotBeChangedHere) {
  // The "ST" mark makes unit 0 a term of a term file. The new translation given by the dialog must
  // then end in the refusal message and leave the dictionary untouched.
  QcDoc().Knowledge().Entries[0].partOfSpeech = L"n|ST";
  Dialog([](aids::AdjustMeansEntry& entry) { entry.translation = L"新"; });
  Run(common::cmd::ID_TRANS_WORD_ADJUST);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(terms::kTermEditRefused)});
  EXPECT_EQ(Base(L"check"), L"<absent>");
}

// Units 0 and 1 are joined. Each gives its first alternative only, so "止回|检查" and "阀" make "止回阀",
// and the part of speech is that of the first unit.
TEST_F(EntryEditingTest, CombiningJoinsSourcesWithABlankAndChineseTargetsWithout) {
  Dialog([](aids::AdjustMeansEntry&) {});
  Run(common::cmd::ID_TRANS_WORDS_FAST);
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"check valve^止回阀^^v^@0"});
}

TEST_F(EntryEditingTest, AChangedWordBecomesANewEntryWithTodaysDate) {
  Dialog([](aids::AdjustMeansEntry& entry) {
    entry.word = L"check valves";
    entry.translation = L"止回阀";
  });
  ui_.answers = {platform::Answer::Yes};
  Run(common::cmd::ID_TRANS_WORD_ADJUST);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(terms::kChangedWordQuestion)});
  // The date goes into the last field. The flag is "n" for the new word, where a changed unit
  // under its own word gets "m".
  EXPECT_EQ(Base(L"check valves"), L"止回阀^^v^" + common::TodayYymmdd());
  EXPECT_EQ(Flag(L"check valves"), L"n");
  EXPECT_EQ(Base(L"check"), L"<absent>");
}

TEST_F(EntryEditingTest, ASelectionOfThePairAsksFirstAndNoOpensEmpty) {
  SetText(L"{0>check valve body<}0{>x<0}");
  QcDoc().Sentence().curPair = L"{0>check valve body<}0{>x<0}";
  Select(0, static_cast<rt::Pos>(QcDoc().Sentence().curPair.size()));
  ui_.answers = {platform::Answer::No};
  // Set directly and not through Dialog(), because this dialog has to be cancelled: it returns
  // false.
  entryDialog_.answer = [this](aids::AdjustMeansEntry& entry) {
    opened_.push_back(Fields(entry));
    return false;
  };
  Run(common::cmd::ID_TRANS_WORD_ADJUST);
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].caption, L"VELUMIR");
  EXPECT_TRUE(ui_.shown[0].text.starts_with(L"当前句共有3个词条单元，现提取第1个单元内容进行编辑；"));
  EXPECT_EQ(opened_, std::vector<std::wstring>{L"^^^^@-1"});
}

// Gives the command a real target editor whose text and selection the test controls.
class CurSentWithOwnEditor : public fakes::FakeCurSent {
 public:
  editor::CInPlaceRichEdit editor;
  editor::IInPlaceRichEdit* TargetEditor() override { return &editor; }
};

TEST_F(EntryEditingTest, AnEntryWithoutTranslationTakesTheCurrentEditorsSelection) {
  CurSentWithOwnEditor curSent;
  QcDoc().Links().curSent = &curSent;
  {
    // The text carries field markup, so protection is lifted just while it is loaded and is back
    // before the selection is made.
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(curSent.editor.Editor().SetText(L"x {\\check|0|止回\x07/} y"));
  }
  // Leaves out the first and last characters, "x" and "y". The selection still holds blanks and
  // the whole field, yet only "止回" may reach the dialog.
  curSent.editor.Editor().SetSel(1, static_cast<rt::Pos>(curSent.editor.Editor().Text().size()) - 1);
  QcDoc().Knowledge().Entries[0].translations.clear();
  Dialog([](aids::AdjustMeansEntry&) {});
  Run(common::cmd::ID_TRANS_WORD_ADJUST);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], L"check^止回^^v^@0");
}

TEST_F(EntryEditingTest, EngineTermSwitchesToggleAndWriteAtOnce) {
  app::CommandState state;
  // The switch starts off, so the first run writes "1" and the second "0". Reading the setting
  // after each run shows that it is not held back until later.
  for (const wchar_t* expected : {L"1", L"0"}) {
    Run(common::cmd::ID_CHECK_AGI_TERM);
    EXPECT_EQ(Config(L"QORVANT", L"Term2Agi"), expected);
  }
  EXPECT_FALSE(QcDoc().Switches().termToGen);
  Run(common::cmd::ID_CHECK_TERM_NEW_AGI);
  EXPECT_EQ(Config(L"QORVANT", L"TermNewAgi"), L"1");
  ASSERT_TRUE(QcDoc().OnUpdateCommand(common::cmd::ID_CHECK_TERM_NEW_AGI, state));
  EXPECT_TRUE(state.checked);
}

TEST_F(EntryEditingTest, AChosenTermFileReplacesTheTermFileTable) {
  dict_->termFileTable = dict::MakeTable(101);
  dict_->termFileTable->Set(L"old", L"旧^^ST");
  // The file is UTF-16LE behind its byte order mark. Its row has no association or mark, and
  // loading adds them: "valve^阀" is stored as "阀^^ST".
  WriteBytes(L"chosen.ter", "\xFF\xFE" + platform::WideToUtf16LE(L"valve^阀\n"));
  ui_.files = {Path(L"chosen.ter")};
  app::CommandState state;
  ASSERT_TRUE(QcDoc().OnUpdateCommand(common::cmd::ID_TERM_SELECT, state));
  EXPECT_TRUE(state.enabled);
  Run(common::cmd::ID_TERM_SELECT);
  EXPECT_FALSE(dict_->termFileTable->Contains(L"old"));
  ASSERT_NE(dict_->termFileTable->Find(L"valve"), nullptr);
  EXPECT_EQ(*dict_->termFileTable->Find(L"valve"), L"阀^^ST");
  // Without a knowledge base the command is disabled and does nothing.
  QcDoc().Knowledge().Dictionary.reset();
  // dict_ pointed into the dictionary just released, so nothing from here on may use it.
  ASSERT_TRUE(QcDoc().OnUpdateCommand(common::cmd::ID_TERM_SELECT, state));
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(terms::UseTermFile(Path(L"chosen.ter")));
}

// The second run starts from the state the first one left, so the pair covers both directions of
// the toggle.
TEST_F(EntryEditingTest, MiningSwitchTogglesAndWritesAtOnce) {
  Run(common::cmd::ID_CHECK_TERM_NEW);
  EXPECT_EQ(Config(L"PRETRANS", L"TermNew"), L"1");
  EXPECT_TRUE(QcDoc().Switches().termNew);
  Run(common::cmd::ID_CHECK_TERM_NEW);
  EXPECT_EQ(Config(L"PRETRANS", L"TermNew"), L"0");
}

}  // namespace
