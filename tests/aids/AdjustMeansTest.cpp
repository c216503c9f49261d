// The lexicon entry dialog's rules without its window: the kind buttons, the template's format
// message, the source conversion, the online look-up with its probes and the line breaks of
// the answers, the defaults' questions, stepping through the words, defining a term and the
// upload that stays local.
#include <gtest/gtest.h>

#include "aids/AdjustMeans.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeServices.h"
#include "platform/RecordingUi.h"
#include "services/terms/ITerms.h"
#include "services/terms/ITermsSent.h"
#include "terms/EntryEditing.h"

namespace {

using aids::AdjustMeansEntry;
using aids::CAdjustMeansPresenter;

// The engines stand in for the remote translation service: one answer per asked text.
class AnsweringCloud : public fakes::FakeCloudServices {
 public:
  // A text without an entry here gets an empty result, the same as an entry with an empty answer.
  std::map<std::wstring, std::wstring> answers;
  std::vector<std::wstring> asked;
  void CloudTranslatePhrase(std::wstring& phrase, std::wstring& result, int) override {
    asked.push_back(phrase);
    auto it = answers.find(phrase);
    result = it == answers.end() ? L"" : it->second;
  }
};

// Puts a recording UI and a scripted cloud behind the presenter. The default association and
// default other value are shared state reached by reference and outlive a test, so the destructor
// empties them as well as putting the previous UI back.
class AdjustMeansTest : public ::testing::Test {
 protected:
  // SetUi hands back the UI it replaces. ui_ is declared before previousUi_, so it is already
  // constructed when its address is passed here.
  AdjustMeansTest() : previousUi_(platform::SetUi(&ui_)) {}
  ~AdjustMeansTest() override {
    platform::SetUi(previousUi_);
    terms::DefaultAssociation().clear();
    terms::DefaultOther().clear();
  }
  // The presenter works on the caller's entry, so the entry has to outlive it, and a test may
  // change or read the fields between two calls. The cloud and the word list are passed as
  // pointers to the fixture's members.
  CAdjustMeansPresenter Presenter(AdjustMeansEntry& entry, std::wstring direction = L"12") {
    aids::AdjustMeansServices services;
    services.cloud = &cloud_;
    services.words = &words_;
    services.direction = common::Direction::FromCode(direction);
    return CAdjustMeansPresenter(entry, services);
  }
  platform::RecordingUi ui_;
  platform::Ui* previousUi_;
  AnsweringCloud cloud_;
  std::vector<common::CDictEntry> words_;
};

TEST_F(AdjustMeansTest, KindButtons) {
  struct Case {
    std::wstring before, term, phrase, templ;
  };
  // A button puts its own tag in front and keeps what is there, so n becomes S|n, Phr|n or Tem|n.
  // A tag is not doubled: Phr stays Phr under the phrase button, and SS already counts as a term,
  // so the term button leaves it alone.
  const Case cases[] = {
      {L"", L"S", L"Phr", L"Tem"},
      {L"n", L"S|n", L"Phr|n", L"Tem|n"},
      {L"SS", L"SS", L"Phr|SS", L"Tem|SS"},
      {L"Phr", L"S|Phr", L"Phr", L"Tem|Phr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before.begin(), c.before.end()));
    EXPECT_EQ(aids::TermKind(c.before), c.term);
    EXPECT_EQ(aids::PhraseKind(c.before), c.phrase);
    EXPECT_EQ(aids::TemplateKind(c.before), c.templ);
  }
  EXPECT_EQ(aids::PhraseKind(aids::PhraseKind(L"")), L"Phr");  // twice gives "Phr" once
}

TEST_F(AdjustMeansTest, SmartTemplateNeedsATemplateSource) {
  AdjustMeansEntry entry{L"valve", L"阀", L"", L"n", L""};
  auto presenter = Presenter(entry);
  EXPECT_FALSE(presenter.OnSmartTemplate());
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, aids::kTemplateFormat);
  EXPECT_EQ(entry.partOfSpeech, L"n");
  // The presenter made above sees this new word because it holds the same entry. With the marked
  // places in it the source passes, and n becomes Tem|n.
  entry.word = L"{\\replacable1/} according to claim {\\digit1/}";
  EXPECT_TRUE(presenter.OnSmartTemplate());
  EXPECT_EQ(entry.partOfSpeech, L"Tem|n");
}

TEST_F(AdjustMeansTest, SourceConversionLowerCasesOrCopiesWithoutBlanks) {
  fakes::ScopedFakeClipboard clipboard;
  AdjustMeansEntry entry{L"Check Valve", L"", L"", L"", L""};
  auto presenter = Presenter(entry);
  EXPECT_TRUE(presenter.OnConvertSource());
  EXPECT_EQ(entry.word, L"check valve");
  // In copy mode the result goes to the clipboard instead of the field: the word is check valve by
  // now, the clipboard gets checkvalve, and the word keeps its blank.
  entry.copyMode = true;
  EXPECT_TRUE(presenter.OnConvertSource());
  EXPECT_EQ(clipboard.text, std::optional<std::wstring>(L"checkvalve"));
  EXPECT_EQ(entry.word, L"check valve");
  entry.word.clear();
  EXPECT_FALSE(presenter.OnConvertSource());  // nothing happens, the focus stays
}

TEST_F(AdjustMeansTest, LookupPutsTheAnswersInFrontAndTheProbesBehind) {
  // The probes travel as one request, with a bar before each of the six forms, so a look-up here
  // sends two texts at most: the word and this string.
  const std::wstring probes = L"|the valve|two valve|of the valve|with the valve|include the "
                              L"valve|include a valve";
  struct Case {
    const char* name;
    std::wstring direction, kind, answer, forms;
    std::wstring explanation, association;
    std::vector<std::wstring> asked;
  };
  const Case cases[] = {
      {"15: answer and forms, line breaks become bars", L"15", L"n", L"Ventil\r\n\r\nKlappe",
       L"das Ventil\nzwei Ventile", L"Ventil|Klappe|alt", L"a|das Ventil|zwei Ventile",
       {L"valve", probes}},
      {"15: a kind without n or S asks no probes", L"15", L"v", L"Ventil", L"x", L"Ventil|alt",
       L"a", {L"valve"}},
      {"other directions: line breaks become bars too", L"12", L"n", L"阀\n阀门^", L"", L"阀|阀门|alt",
       L"a", {L"valve"}},
      {"no answer changes nothing", L"12", L"", L"", L"", L"alt", L"a", {L"valve"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cloud is shared by the rows, so its record is emptied first; otherwise the comparison of
    // asked would include the requests of earlier rows.
    cloud_.asked.clear();
    cloud_.answers = {{L"valve", c.answer}, {probes, c.forms}};
    // Starting with alt and a shows where the new text lands: Ventil and Klappe go before alt,
    // with the run of line breaks between them cut to one bar, while the two probe answers follow
    // a. In the row with 阀门^ the caret disappears too.
    AdjustMeansEntry entry{L"valve", L"alt", L"a", c.kind, L""};
    auto presenter = Presenter(entry, c.direction);
    presenter.OnLookupOnline();
    EXPECT_EQ(entry.translation, c.explanation);
    EXPECT_EQ(entry.association, c.association);
    EXPECT_EQ(cloud_.asked, c.asked);
  }
  EXPECT_EQ(aids::LookupProbes(common::Direction(common::Lang::Chinese, common::Lang::German), L"阀"),
            L"|该阀|两个阀|阀的|借助于阀|包括该阀|包括一个阀");
}

TEST_F(AdjustMeansTest, DefaultsChangeOnlyAfterYes) {
  terms::DefaultAssociation() = L"旧";
  AdjustMeansEntry entry{L"valve", L"", L"新", L"", L"备注"};
  auto presenter = Presenter(entry);
  ui_.answers = {platform::Answer::No, platform::Answer::Yes, platform::Answer::Yes};
  presenter.OnSetDefaultAssociation();
  EXPECT_EQ(terms::DefaultAssociation(), L"旧");
  EXPECT_EQ(ui_.shown.back().text, L"将默认联想值“ 旧”改为“新” ？");
  presenter.OnSetDefaultAssociation();
  EXPECT_EQ(terms::DefaultAssociation(), L"新");
  presenter.OnSetDefaultOther();
  // With no default set yet the first quotes hold just a blank, the one that stands before the old
  // value.
  EXPECT_EQ(ui_.shown.back().text, L"将默认“其它”值“ ”改为“备注” ？");
  EXPECT_EQ(terms::DefaultOther(), L"备注");
  entry.association.clear();
  const std::size_t asked = ui_.shown.size();
  presenter.OnSetDefaultAssociation();  // an empty field asks nothing
  EXPECT_EQ(ui_.shown.size(), asked);
}

TEST_F(AdjustMeansTest, UpAndDownStepThroughTheWordsAndStopAtTheEnds) {
  AdjustMeansEntry entry{L"typed", L"", L"", L"", L""};
  auto none = Presenter(entry);
  EXPECT_FALSE(none.OnStepWord(true));  // no analysed sentence
  EXPECT_EQ(entry.word, L"typed");
  for (const wchar_t* head : {L"check", L"valve"}) {
    common::CDictEntry word;
    word.head = head;
    // Comparing with a std::wstring compares the characters; two wide pointers would compare
    // addresses.
    word.translations = head == std::wstring(L"check") ? L"止回" : L"阀";
    word.partOfSpeech = L"n";
    words_.push_back(word);
  }
  auto presenter = Presenter(entry);
  EXPECT_TRUE(presenter.OnStepWord(false));  // the first Up from -1 shows word 0
  EXPECT_EQ(entry.word, L"check");
  EXPECT_EQ(entry.translation, L"止回");
  EXPECT_EQ(entry.unitIndex, 0);
  // A second Up stays at word 0. Down then goes to word 1, and another Down stays there, since the
  // list has two words.
  presenter.OnStepWord(false);
  EXPECT_EQ(presenter.WordIndex(), 0);
  presenter.OnStepWord(true);
  presenter.OnStepWord(true);
  EXPECT_EQ(presenter.WordIndex(), 1);
  EXPECT_EQ(entry.word, L"valve");
}

// A project term list as the dialog sees it: it keeps the lines it is given.
class RecordingTerms : public terms::ITerms {
 public:
  std::vector<std::wstring> lines;
  std::wstring BoundPath() const override { return L"p.ter"; }
  void CloseTermFile() override {}
  int OpenTermFile(const std::wstring&) override { return 1; }
  bool LoadTermFile(const std::wstring&, bool) override { return true; }
  void SaveTermFile() override {}
  bool IsChanged() const override { return false; }
  void SetChanged(bool) override {}
  std::wstring AddTerm(const std::wstring& line, int, bool, bool) override {
    lines.push_back(line);
    return line;
  }
};

class RecordingSentenceTerms : public terms::ITermsSent {
 public:
  std::vector<std::wstring> rows;
  void Clear() override {}
  bool AddTerm(const std::wstring& line) override {
    rows.push_back(line);
    return true;
  }
};

TEST_F(AdjustMeansTest, DefineTermAddsAStorableLineToBothLists) {
  RecordingTerms project;
  RecordingSentenceTerms sentence;
  AdjustMeansEntry entry{L"gate^valve", L"闸阀\r\n闸门", L"", L"n", L"230101"};
  // Filled by hand because the fixture's helper sets no term lists. The cloud and the words are
  // left out, as defining a term here does without them.
  aids::AdjustMeansServices services;
  services.projectTerms = &project;
  services.sentenceTerms = &sentence;
  CAdjustMeansPresenter presenter(entry, services);
  presenter.OnDefineTerm();
  EXPECT_EQ(entry.partOfSpeech, L"S|n");
  // Word, translation, association, kind and other value, joined by carets. A caret inside
  // gate^valve would split the word field, so it is dropped; CR LF becomes one bar, and the empty
  // association leaves two carets side by side.
  EXPECT_EQ(project.lines, std::vector<std::wstring>{L"gatevalve^闸阀|闸门^^S|n^230101"});
  EXPECT_EQ(sentence.rows, project.lines);
}

TEST_F(AdjustMeansTest, UploadBuildsItsLineAndSendsItNowhere) {
  AdjustMeansEntry entry{L"valve", L"阀", L"a", L"n", L""};
  auto presenter = Presenter(entry);
  // In the upload line the kind n is replaced by SS, while a kind that already has SS, such as
  // SS|n below, stays as it is.
  EXPECT_EQ(presenter.OnUpload(), L"valve^阀^a^SS");
  entry.partOfSpeech = L"SS|n";
  EXPECT_EQ(presenter.OnUpload(), L"valve^阀^a^SS|n");
  EXPECT_TRUE(cloud_.asked.empty());
  EXPECT_TRUE(cloud_.translated.empty());
}

TEST_F(AdjustMeansTest, PartOfSpeechHelpIsAnInformationBox) {
  AdjustMeansEntry entry;
  Presenter(entry).OnPartOfSpeechHelp();
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, aids::kPartOfSpeechHelp);
  EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Information);
}

}  // namespace
