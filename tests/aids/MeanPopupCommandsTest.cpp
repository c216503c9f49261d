// The meaning pop-up's entry commands over a small dictionary member and the document: the
// edit rules (no change, flags n and m, a changed head stored normalised, protected terms by
// direction), the cloud look-up for German and other targets, delete and temporary delete,
// promotion, the term commands and the example sentences.
#include <gtest/gtest.h>

#include "fakes/ScriptedClients.h"
#include "aids/AdjustMeans.h"
#include "aids/MeanPopupCommands.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "dict/CDict.h"
#include "document/Lookup.h"
#include "memory/FakeDict.h"
#include "memory/TransLocal.h"
#include "terms/TermsTestSupport.h"

namespace {

common::CDictEntry PopupWord(std::wstring head, std::wstring meanings, std::wstring kind,
                        std::wstring associations = L"") {
  common::CDictEntry entry;
  entry.hasValue = 1;
  entry.unit = entry.head = std::move(head);
  entry.translations = std::move(meanings);
  entry.partOfSpeech = std::move(kind);
  entry.association = std::move(associations);
  return entry;
}

// A member whose temporary delete marks the entry in memory, as the real one does.
class Member : public memory_test::FakeDict {
 public:
  // The mark replaces the value and does not remove the key, so a test can tell a deleted head
  // from one never stored. The bool is ignored, so both kinds of delete leave the same mark; the
  // flag "d" and the pending queue tell them apart.
  bool DeleteEntry(const std::wstring& head, bool) override {
    baseTable->Set(head, L"[deleted]");
    return true;
  }
};

// Engines that answer each query from a table and keep the queries.
class Engines : public fakes::FakeCloudServices {
 public:
  std::map<std::wstring, std::wstring> answers;
  std::vector<std::wstring> queries;
  // The phrase must match a key exactly, and an unknown phrase gives an empty result, which stands
  // for no answer from the engines. Queries are kept before the look-up, so unanswered ones count
  // too.
  void CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int) override {
    queries.push_back(phrase);
    auto it = answers.find(phrase);
    result = it == answers.end() ? L"" : it->second;
  }
};

class MeanPopupCommandsTest : public terms_test::TermsDocTest {
 protected:
  // The raw pointer is taken before ownership moves into the document's dictionary, and it stays
  // usable as long as that dictionary keeps the member. The "N:" prefix makes it visible in a
  // stored key that the head went through normalisation.
  MeanPopupCommandsTest() {
    doc::CVelumirDoc& document = QcDoc();
    auto member = std::make_unique<Member>();
    member->normalize = [](std::wstring text) { return L"N:" + text; };
    dict_ = member.get();
    document.Knowledge().Dictionary = std::make_unique<dict::CDict>();
    document.Knowledge().Dictionary->member = std::move(member);
    Words({PopupWord(L"check", L"止回|检查", L"v"), PopupWord(L"valve", L"阀", L"n"), PopupWord(L"body", L"", L"n")});
    common::SetDirection(common::Direction::FromCode(L"12"));
  }
  void CompleteLinks(doc::DocumentLinks& links) override {
    TermsDocTest::CompleteLinks(links);
    // Set after the base class has filled in its links, so the table-driven engines are the ones
    // that remain.
    links.cloud = &engines_;
  }
  // Replaces the word list and empties both sentence texts, so no step runs with a sentence left
  // over from an earlier one.
  void Words(std::vector<common::CDictEntry> words) {
    QcDoc().Knowledge().Entries = std::move(words);
    QcDoc().Sentence().curSource = QcDoc().Sentence().curWorkSource = L"";
  }
  common::CDictEntry& At(int n) { return QcDoc().Knowledge().Entries[static_cast<std::size_t>(n)]; }
  // Reads the table directly. "<absent>" keeps a missing key apart from a key stored with an empty
  // value; Flag does the same for the user flags.
  std::wstring Base(const std::wstring& head) const {
    const std::wstring* value = dict_->baseTable->Find(head);
    return value ? *value : L"<absent>";
  }
  std::wstring Flag(const std::wstring& head) const {
    const std::wstring* value = dict_->userFlagTable->Find(head);
    return value ? *value : L"<absent>";
  }

  // Not owned: the document's dictionary owns the member.
  Member* dict_ = nullptr;
  Engines engines_;
  fakes::ScriptedAidsClient entryDialog_;
};

// A stored value has the form meanings^associations^kind^other, with bars inside a field; the line
// break in "x\ny" therefore becomes "x|y". The flag is "m" when the word already had meanings and
// "n" when it had none or when the entry goes under a new head. A new head also gets today's date
// in the last field.
TEST_F(MeanPopupCommandsTest, SavingAnEditedEntry) {
  struct Case {
    const char* name;
    std::wstring direction;
    int n;
    // Applied to a copy of the entry's fields. The save compares that copy with the former fields,
    // so an edit that does nothing must store nothing.
    std::function<void(aids::AdjustMeansEntry&)> edit;
    std::vector<platform::Answer> answers;
    // The key to look up afterwards, which is not necessarily the word's own head. In the row
    // answered No it is the key a Yes would have written, so its absence proves the refusal.
    std::wstring head, value, flag;
    std::vector<std::wstring> messages;
  };
  const Case cases[] = {
      {"no change: nothing stored", L"12", 1, [](aids::AdjustMeansEntry&) {}, {}, L"valve",
       L"<absent>", L"<absent>", {}},
      {"meanings of a word that had some: m, plain separators", L"12", 1,
       [](aids::AdjustMeansEntry& e) { e.translation = L"阀|阀门"; e.other = L"x\ny"; }, {},
       L"valve", L"阀|阀门^^n^x|y", L"m", {}},
      {"meanings of a word that had none: n", L"12", 2,
       [](aids::AdjustMeansEntry& e) { e.translation = L"体"; }, {}, L"body", L"体^^n^", L"n", {}},
      {"head changed, Yes, Chinese source: the normalised head, dated", L"21", 1,
       [](aids::AdjustMeansEntry& e) { e.word = L"阀门"; e.translation = L"valve"; },
       {platform::Answer::Yes}, L"N:阀门", L"valve^^n^" + common::TodayYymmdd(), L"n",
       {aids::kHeadChangedQuestion}},
      {"head changed, No: nothing", L"21", 1,
       [](aids::AdjustMeansEntry& e) { e.word = L"阀门"; }, {platform::Answer::No}, L"N:阀门",
       L"<absent>", L"<absent>", {aids::kHeadChangedQuestion}},
      {"ST in 12 is editable", L"12", 1,
       [](aids::AdjustMeansEntry& e) { e.partOfSpeech = L"n|ST"; }, {}, L"valve", L"阀^^n|ST^",
       L"m", {}},
      {"ST in 21 is refused", L"21", 1,
       [](aids::AdjustMeansEntry& e) { e.partOfSpeech = L"n|ST"; }, {}, L"valve", L"<absent>",
       L"<absent>", {aids::kTermNotEditable}},
      {"SS is refused everywhere", L"12", 1,
       [](aids::AdjustMeansEntry& e) { e.partOfSpeech = L"SS"; }, {}, L"valve", L"<absent>",
       L"<absent>", {aids::kTermNotEditable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables and the word list start afresh for each row, since a value saved by an earlier
    // row under "valve" would break the rows that expect nothing stored.
    dict_->baseTable = dict::MakeTable(100);
    dict_->userFlagTable = dict::MakeTable(100);
    Words({PopupWord(L"check", L"止回|检查", L"v"), PopupWord(L"valve", L"阀", L"n"), PopupWord(L"body", L"", L"n")});
    common::SetDirection(common::Direction::FromCode(c.direction));
    ui_.shown.clear();
    ui_.answers.assign(c.answers.begin(), c.answers.end());
    const aids::AdjustMeansEntry former = aids::EntryFields(QcDoc(), c.n);
    aids::AdjustMeansEntry edited = former;
    c.edit(edited);
    aids::SaveEditedEntry(QcDoc(), c.n, former, edited);
    EXPECT_EQ(Base(c.head), c.value);
    EXPECT_EQ(Flag(c.head), c.flag);
    // The full list of messages is compared, so an unexpected question or warning fails the row as
    // well.
    EXPECT_EQ(ui_.Texts(), c.messages);
  }
}

TEST_F(MeanPopupCommandsTest, AChangedHeadLeavesTheOldEntryAsItWas) {
  common::SetDirection(common::Direction::FromCode(L"21"));
  const aids::AdjustMeansEntry former = aids::EntryFields(QcDoc(), 1);
  aids::AdjustMeansEntry edited = former;
  edited.word = L"阀门";
  // No reply is queued, so this save relies on what the test's UI answers by default. The stored
  // value shows that meanings and kind move over unchanged to the new head, while nothing is
  // written under the old one.
  aids::SaveEditedEntry(QcDoc(), 1, former, edited);
  EXPECT_EQ(Base(L"valve"), L"<absent>");
  EXPECT_EQ(Base(L"N:阀门"), L"阀^^n^" + common::TodayYymmdd());
}

// Answer lines become bar-separated meanings: "Ventil\n\nKlappe^x" loses its empty line and its
// "^", which would otherwise split the stored fields, and is appended to "阀" as "Ventil|Klappex".
// For German nouns a second query sends six short phrases in one string, and its answer goes to
// the associations. The rows returned hold just the new texts, without the word's own meaning.
TEST_F(MeanPopupCommandsTest, CloudLookUp) {
  struct Case {
    const char* name;
    std::wstring direction, kind;
    std::wstring meanings, associations;
    std::size_t queries;
    aids::CloudRows rows;
  };
  engines_.answers[L"valve"] = L"Ventil\n\nKlappe^x";
  // The key has to equal the probe string character for character, leading bar included, or the
  // engines give no answer and the form row stays empty.
  engines_.answers[L"|the valve|two valve|of the valve|with the valve|include the valve|include a valve"] =
      L"das Ventil\nzwei Ventile";
  const Case cases[] = {
      {"15 on a noun: meanings and the six probes", L"15", L"n", L"阀|Ventil|Klappex",
       L"|das Ventil|zwei Ventile", 2, {L"Ventil|Klappex", L"das Ventil|zwei Ventile"}},
      {"15 on a verb: meanings only", L"15", L"v", L"阀|Ventil|Klappex", L"", 1,
       {L"Ventil|Klappex", L""}},
      {"12: the answer made storable too, no rows", L"12", L"n", L"阀|Ventil|Klappex", L"", 1,
       {L"", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The word list is rebuilt because a look-up adds to the entry, and the next row expects "阀"
    // alone to start from. The tables are not cleared, so each row has to overwrite the value of
    // "valve".
    Words({PopupWord(L"check", L"止回", L"v"), PopupWord(L"valve", L"阀", c.kind)});
    common::SetDirection(common::Direction::FromCode(c.direction));
    engines_.queries.clear();
    const aids::CloudRows rows = aids::CloudLookup(QcDoc(), 1);
    EXPECT_EQ(rows.meaning, c.rows.meaning);
    EXPECT_EQ(rows.form, c.rows.form);
    EXPECT_EQ(engines_.queries.size(), c.queries);
    EXPECT_EQ(Base(L"valve"), c.meanings + L"^" + c.associations + L"^" + c.kind + L"^");
    EXPECT_EQ(Flag(L"valve"), L"m");
  }
  // No answer: nothing changes.
  Words({PopupWord(L"pump", L"泵", L"n")});
  // "pump" has no answer in the table, so the engines return an empty result.
  aids::CloudLookup(QcDoc(), 0);
  EXPECT_EQ(Base(L"pump"), L"<absent>");
}

// Four outcomes of a lasting delete: an entry whose association is "FromClouds" leaves both
// tables, an ordinary one is marked deleted with flag "d", a protected kind is not touched, and
// Cancel stops the delete before anything is written.
TEST_F(MeanPopupCommandsTest, DeletingForGoodAndForTheSentence) {
  Words({PopupWord(L"check", L"止回", L"v"), PopupWord(L"valve", L"阀", L"n", L"FromClouds"),
         PopupWord(L"body", L"体", L"SS")});
  // The cloud entry must be present in both tables first, or its absence afterwards would prove
  // nothing.
  dict_->baseTable->Set(L"valve", L"阀^FromClouds^n^");
  dict_->userFlagTable->Set(L"valve", L"n");
  aids::DeleteEntry(QcDoc(), 1);
  EXPECT_EQ(Base(L"valve"), L"<absent>") << "a cloud entry goes from both tables";
  EXPECT_EQ(Flag(L"valve"), L"<absent>");
  Words({PopupWord(L"check", L"止回", L"v"), PopupWord(L"valve", L"阀", L"n"), PopupWord(L"body", L"体", L"SS")});
  aids::DeleteEntry(QcDoc(), 0);
  EXPECT_EQ(Base(L"check"), L"[deleted]");
  EXPECT_EQ(Flag(L"check"), L"d");
  aids::DeleteEntry(QcDoc(), 2);
  EXPECT_EQ(Base(L"body"), L"<absent>") << "a protected term is left alone";
  ui_.answers.push_back(platform::Answer::Cancel);
  Words({PopupWord(L"pump", L"泵", L"n")});
  aids::DeleteEntry(QcDoc(), 0);
  EXPECT_EQ(Base(L"pump"), L"<absent>");

  // Temporary: deleted in memory, queued, and back after the next sentence's analysis.
  Words({PopupWord(L"pump", L"泵", L"n", L"x")});
  aids::TempDeleteEntry(QcDoc(), 0);
  EXPECT_EQ(Base(L"pump"), L"[deleted]");
  EXPECT_EQ(Flag(L"pump"), L"<absent>");
  // The queued line is the stored value with the head in front. A temporary delete sets no user
  // flag, so this queue is what brings the entry back.
  EXPECT_EQ(QcDoc().Knowledge().PendingEntries, std::vector<std::wstring>{L"pump^泵^x^n^"});
  std::wstring next = L"the pump";
  // Analysing any next phrase is enough to restore the entry: the head is split off the queued
  // line again, the rest goes back into the table, and the queue is emptied so that it is not
  // restored twice.
  QcDoc().Knowledge().NormalizePhrase(next, false, false);
  EXPECT_EQ(Base(L"pump"), L"泵^x^n^");
  EXPECT_TRUE(QcDoc().Knowledge().PendingEntries.empty());
}

TEST_F(MeanPopupCommandsTest, PromotionStoresTheNewOrderWithO) {
  // The tables hold no "check" beforehand, so the kind "v" in the result comes from the document's
  // entry. Just the order of the meanings is replaced.
  aids::StorePromotedMeanings(QcDoc(), 0, L"检查|止回");
  EXPECT_EQ(Base(L"check"), L"检查|止回^^v^");
  EXPECT_EQ(Flag(L"check"), L"o");
}

TEST_F(MeanPopupCommandsTest, TermCommands) {
  // "S" goes in front of an existing kind, and a kind that already contains it is returned as it
  // is, so applying the command twice does not pile up marks.
  EXPECT_EQ(aids::TermKind(L""), L"S");
  EXPECT_EQ(aids::TermKind(L"n|S"), L"n|S");
  EXPECT_EQ(aids::TermKind(L"n"), L"S|n");
  // Both term commands open the entry dialog; here it is closed with OK as it opened.
  std::vector<aids::AdjustMeansEntry> opened;
  entryDialog_.answer = [&](aids::AdjustMeansEntry& entry) {
    opened.push_back(entry);
    return true;
  };
  // The term button takes a meaningless entry's meaning from the selection.
  aids::MarkAsTerm(QcDoc(), 2, L"  \a机\a体\a ");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].translation, L"机体");
  EXPECT_EQ(opened[0].partOfSpeech, L"S|n");
  EXPECT_EQ(Base(L"body"), L"机体^^S|n^" + common::TodayYymmdd());
  EXPECT_EQ(Flag(L"body"), L"m");
  // An entry that is a term already: nothing, and no dialog.
  Words({PopupWord(L"valve", L"阀", L"S")});
  aids::MarkAsTerm(QcDoc(), 0, L"");
  EXPECT_EQ(Base(L"valve"), L"<absent>");
  // The count is still 1 from the call before, which shows that no second dialog opened.
  EXPECT_EQ(opened.size(), 1u);
  // Command 1045 on a term with meanings kept as they were stores nothing in the dictionary.
  aids::DefineTerm(QcDoc(), 0, L"x");
  EXPECT_EQ(Base(L"valve"), L"<absent>");
  // ... and on an entry without meanings stores the selection with "n".
  Words({PopupWord(L"seal", L"", L"n")});
  aids::DefineTerm(QcDoc(), 0, L"密封");
  EXPECT_EQ(Base(L"seal"), L"密封^^S|n^");
  EXPECT_EQ(Flag(L"seal"), L"n");
}

// The term commands offer every meaning of the word in the dialog, editable: the translator
// keeps the term's own translation or types it, and only that is stored; Cancel stores nothing.
TEST_F(MeanPopupCommandsTest, TheTermDialogOffersTheMeaningsAndStoresWhatTheTranslatorKept) {
  struct Case {
    const char* name;
    // Both commands have the same signature, so one table can run each of them with the same
    // dialog replies.
    void (*command)(doc::IDocServices&, int, const std::wstring&);
    std::function<bool(aids::AdjustMeansEntry&)> dialog;
    std::wstring value, flag;
  };
  const std::wstring today = common::TodayYymmdd();
  const auto typed = [](aids::AdjustMeansEntry& e) {
    e.translation = L"控制器";
    return true;
  };
  const auto cancelled = [](aids::AdjustMeansEntry&) { return false; };
  const Case cases[] = {
      {"command 1045, the term typed", aids::DefineTerm, typed, L"控制器^^S|n^", L"m"},
      {"command 1045, cancelled", aids::DefineTerm, cancelled, L"<absent>", L"<absent>"},
      {"the term button, the term typed", aids::MarkAsTerm, typed, L"控制器^^S|n^" + today, L"m"},
      {"the term button, cancelled", aids::MarkAsTerm, cancelled, L"<absent>", L"<absent>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row: the cancelled rows expect "<absent>" and would otherwise find the
    // value typed in the row before.
    dict_->baseTable->Remove(L"controller");
    dict_->userFlagTable->Remove(L"controller");
    Words({PopupWord(L"the", L"该", L""), PopupWord(L"controller", L"主计|游戏设备", L"n")});
    aids::AdjustMeansEntry shown;
    entryDialog_.answer = [&](aids::AdjustMeansEntry& entry) {
      // Copied before the case's own function edits the entry, so the checks below see what the
      // dialog offered and not what was typed. The kind is already "S|n" at that point, although
      // the word itself still has "n".
      shown = entry;
      return c.dialog(entry);
    };
    c.command(QcDoc(), 1, L"");
    EXPECT_EQ(shown.word, L"controller");
    EXPECT_EQ(shown.translation, L"主计|游戏设备");
    EXPECT_EQ(shown.partOfSpeech, L"S|n");
    EXPECT_EQ(Base(L"controller"), c.value);
    EXPECT_EQ(Flag(L"controller"), c.flag);
  }
}

TEST_F(MeanPopupCommandsTest, ExampleSentencesSearchTheHead) {
  doc::SentLibBrowserFields seen;
  client_.sentLibCheck = [&](doc::SentLibBrowserFields& fields) { seen = fields; };
  // Set here because the fixture's set-up leaves the sentence empty.
  QcDoc().Sentence().curSource = L"A check valve.";
  aids::ShowExampleSentences(QcDoc(), 1);
  // The callback refers to a local variable while the client belongs to the fixture, so it is
  // detached before the local goes out of scope.
  client_.sentLibCheck = nullptr;
  EXPECT_EQ(seen.word, L"valve");
  EXPECT_EQ(seen.sentence, L"A check valve.");
  EXPECT_EQ(seen.mode, L"3");
  EXPECT_EQ(seen.recordCount, L"0");
}

}  // namespace
