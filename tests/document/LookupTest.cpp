// The sentence-library lookup tools: what F9, F10, the library view and a word looked up from
// elsewhere put into the library browser.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "common/CommandId.h"
#include "dict/CDict.h"
#include "dict/DictE.h"
#include "document/Lookup.h"
#include "editor/VisiblePopups.h"
#include "memory/MemoryState.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "platform/Utf.h"
#include "services/aids/IMeaningPopup.h"

namespace {

using doc::SentLibBrowserFields;

class FakePopup : public aids::IMeaningPopup {
 public:
  bool IsVisible() const override { return visible; }
  void Hide() override { visible = false; }
  bool visible = true;
};

class LookupTest : public doc_test::DocTest {
 protected:
  // The memory state is shared between tests, so it is reset before the library is built and again
  // in the destructor. The library has to be open before records can be appended.
  LookupTest() {
    memory::ResetMemoryState();
    auto& knowledge = Doc().Knowledge();
    WriteBytes(L"kb.idx", "\xFF\xFE");
    WriteBytes(L"kb.pec", "");
    WriteBytes(L"kb.pws", "\xFF\xFE");
    knowledge.Library = std::make_unique<memory::SentLib>();
    EXPECT_TRUE(knowledge.Library->OpenLibrary(Path(L"kb.idx")));
    knowledge.Library->AppendRecord(memory::SentLib::MakeHeader(2, 0) + L"|  the valve^阀门");
    // Indexes the units of the record appended just before, so "the" and "valve" are in the word
    // index. The seal record below gets no such call.
    knowledge.Library->IndexLibraryUnits({L"the", L"valve"});
    knowledge.Library->AppendRecord(memory::SentLib::MakeHeader(2, 0) + L"|  a seal^密封");
    // Having this callback is what makes the browser available to the commands; each call keeps a
    // copy of the fields for the test to compare.
    client_.sentLibCheck = [this](SentLibBrowserFields& fields) { shown.push_back(fields); };
  }
  // The callback captures this and the slots may still point at popups of a test body that has
  // ended, so all of them are cleared before the base fixture is torn down.
  ~LookupTest() override {
    client_.sentLibCheck = nullptr;
    editor::PopupIn(editor::PopupSlot::InterPartMeaning) = nullptr;
    editor::PopupIn(editor::PopupSlot::SourceMeaning) = nullptr;
    memory::ResetMemoryState();
  }
  std::vector<SentLibBrowserFields> shown;
};

TEST_F(LookupTest, WordLookupAndExampleMatchFillTheBrowserFromTheCurrentSentence) {
  struct Case {
    int command;
    std::wstring units;
    SentLibBrowserFields fields;
  };
  // For 32858 an empty sentence gives two placeholder texts, a single word fills both the sentence
  // and the word field, and several words put a prompt to pick one into the word field. 32968
  // passes the units on and leaves the word field empty. The last field tells the commands apart:
  // "3" against "4".
  const Case cases[] = {
      {32858, L"", {L"2", L"[当前翻译句子]", L"[待查单词或词组]", L"3"}},
      {32858, L"valve", {L"2", L"valve", L"valve", L"3"}},
      {32858, L"the valve", {L"2", L"the valve", L"可从上面句子中选择想查找的单词", L"3"}},
      {32968, L"", {L"2", L"", L"", L"4"}},
      {32968, L"the valve", {L"2", L"the valve", L"", L"4"}},
  };
  for (const Case& c : cases) {
    // New popups for each case, because the command hides them and the next case has to start from
    // visible ones.
    FakePopup area, source;
    editor::PopupIn(editor::PopupSlot::InterPartMeaning) = &area;
    editor::PopupIn(editor::PopupSlot::SourceMeaning) = &source;
    // Emptied so that the size check below counts the calls of this case alone.
    shown.clear();
    Doc().Sentence().curUnits = c.units;
    ASSERT_TRUE(Doc().OnCommand(c.command));
    ASSERT_EQ(shown.size(), 1u) << c.command << " " << platform::WideToUtf8(c.units);
    EXPECT_EQ(shown[0], c.fields) << c.command << " " << platform::WideToUtf8(c.units);
    EXPECT_FALSE(area.visible || source.visible);
    // Hiding is not enough for this slot: the command also has to empty it.
    EXPECT_EQ(editor::PopupIn(editor::PopupSlot::InterPartMeaning), nullptr);
  }
}

// The library view shows the current sentence's units on its first page; a word looked up
// from elsewhere goes with the current source sentence, and only while the browser is there.
TEST_F(LookupTest, TheLibraryViewAndAWordLookedUpShowTheCurrentSentence) {
  struct Case {
    const char* what;
    bool browser;
    std::function<void()> run;
    std::vector<SentLibBrowserFields> shown;
  };
  // The units and the source sentence differ on purpose, so the second field shows which one was
  // used: the library view takes "the valve", a looked-up word goes with "The valve opens.".
  Doc().Sentence().curUnits = L"the valve";
  Doc().Sentence().curSource = L"The valve opens.";
  const Case cases[] = {
      {"library view", true,
       [this] { ASSERT_TRUE(Doc().OnCommand(common::cmd::ID_SENTLIB_CHECK)); },
       {{L"2", L"the valve", L"", L"1"}}},
      {"word looked up", true, [this] { Doc().LookUpInLibrary(L"valve"); },
       {{L"2", L"The valve opens.", L"valve", L"3"}}},
      {"no browser", false, [this] { Doc().LookUpInLibrary(L"valve"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    // The callback is not put back afterwards, so a case without a browser has to stay last in the
    // table.
    if (!c.browser) client_.sentLibCheck = nullptr;
    // A failing ASSERT inside the function leaves just that function; the comparison below still
    // runs.
    c.run();
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(LookupTest, ExampleMatchOnAPairRefreshesTheWordIndexLists) {
  // The constructor indexed "the" and "valve" but not "pump", which makes "pump" the unit without
  // an entry.
  memory::SetSentenceUnitList({L"the", L"valve", L"pump"});
  Doc().OnCommand(32968);
  EXPECT_TRUE(memory::LastMatchResult().unitIndexLists.empty());
  // The same command is run twice with this flag as the difference: off, the lists stay empty; on,
  // there is one list per unit, in the order of the unit list.
  Doc().Sentence().caretOnPair = true;
  Doc().OnCommand(32968);
  // Fatal on a mismatch, because the next lines index into the lists.
  ASSERT_EQ(memory::LastMatchResult().unitIndexLists.size(), 3u);
  EXPECT_EQ(memory::LastMatchResult().unitIndexLists[2], L"|");  // a unit the index lacks
  EXPECT_NE(memory::LastMatchResult().unitIndexLists[1], L"|");
}

TEST_F(LookupTest, ToolsStayDisabledWithoutTheBrowser) {
  for (int id : {32858, 32968}) {
    app::CommandState state;
    ASSERT_TRUE(Doc().OnUpdateCommand(id, state));
    EXPECT_TRUE(state.enabled);
  }
  // Availability follows the callback at the time of the update call, so taking it away disables
  // both tools without any other change.
  client_.sentLibCheck = nullptr;
  for (int id : {32858, 32968}) {
    app::CommandState state;
    Doc().OnUpdateCommand(id, state);
    EXPECT_FALSE(state.enabled);
  }
}

// The knowledge base's information block with only its vocabulary field filled.
std::string VocabularyBlock(const std::wstring& vocabulary) {
  std::string block(memory::kInfoBlockSize, '\0');
  std::string field = platform::WideToUtf8(vocabulary);
  // Padding comes before scrambling, so the zero bytes are scrambled along with the text. A text
  // longer than the field would be cut here.
  field.resize(memory::kInfoVocabularyLength, '\0');
  memory::ScrambleInfoField(reinterpret_cast<unsigned char*>(field.data()), field.size());
  // Replaces exactly as many bytes as it inserts, so the block keeps its size and what surrounds
  // the field stays zero.
  block.replace(memory::kInfoVocabularyOffset, field.size(), field);
  return block;
}

TEST_F(LookupTest, ViewLexiconHidesThePopupsThenBrowsesTheDictionary) {
  auto& knowledge = Doc().Knowledge();
  knowledge.Dictionary = std::make_unique<dict::CDict>();
  // The command needs a dictionary with a member; the end of the test removes the member and
  // expects the command to be disabled.
  knowledge.Dictionary->member = std::make_unique<dict::DictE>();
  struct Case {
    std::wstring indexFile;
    std::string information;  // written beside the index as .Kxd; empty: none
    std::wstring shownInformation;
  };
  const Case cases[] = {
      {L"kb.idx", VocabularyBlock(L"86000"), L"86000"},
      {L"other.idx", "", L""},  // no information file: the text stays empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.indexFile));
    if (!c.information.empty()) WriteBytes(L"kb.Kxd", c.information);
    // kb.Kxd from the first case still lies in the folder during the second. The empty text for
    // other.idx therefore shows that the information file is found by the name of the index.
    Doc().Bases().SetPath(Path(c.indexFile));
    FakePopup area, source;
    editor::PopupIn(editor::PopupSlot::InterPartMeaning) = &area;
    editor::PopupIn(editor::PopupSlot::SourceMeaning) = &source;
    std::vector<doc::DictCheckContext> opened;
    // Starts as true, so it turns false only if the callback ran and found both popups hidden
    // already. Checking them after the command would not show the order.
    bool popupsShownAtOpen = true;
    client_.dictCheck = [&](const doc::DictCheckContext& context) {
      popupsShownAtOpen = area.visible || source.visible;
      opened.push_back(context);
    };
    app::CommandState state;
    ASSERT_TRUE(Doc().OnUpdateCommand(common::cmd::ID_DICT_CHECK, state));
    EXPECT_TRUE(state.enabled);
    ASSERT_TRUE(Doc().OnCommand(common::cmd::ID_DICT_CHECK));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(popupsShownAtOpen);
    EXPECT_EQ(opened[0].dictionary, knowledge.Dictionary.get());
    EXPECT_EQ(opened[0].informationText, c.shownInformation);
  }
  // From here each condition is taken away in turn: first the browser callback with the dictionary
  // complete, then the dictionary's member with a callback in place.
  client_.dictCheck = nullptr;
  app::CommandState state;
  Doc().OnUpdateCommand(common::cmd::ID_DICT_CHECK, state);
  EXPECT_FALSE(state.enabled);
  client_.dictCheck = [](const doc::DictCheckContext&) {};
  knowledge.Dictionary->member.reset();
  Doc().OnUpdateCommand(common::cmd::ID_DICT_CHECK, state);
  EXPECT_FALSE(state.enabled);
  client_.dictCheck = nullptr;
}

}  // namespace
