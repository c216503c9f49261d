// The translate half of the sentence cycle over a document of its own: what the translate asks
// of its document, in which order, where it stops, and whom it asks for a translation.
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "document/CurrentSentence.h"
#include "document/DocSwitches.h"
#include "document/ISentenceDocument.h"
#include "document/SentenceTranslation.h"
#include "common/DictEntry.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "services/AppCore.h"

namespace {

// Keeps, in order, what the translate asked of the document.
using AskedOfDocument = std::vector<std::wstring>;

// A rich-text document whose caret stands on the sentence (and pair) it is given; its
// selection runs from 3 to 7.
class SentenceAtCaretDocument : public doc::ISentenceDocument {
 public:
  SentenceAtCaretDocument(AskedOfDocument& asked, doc::CurrentSentence& sentence)
      : asked_(asked), sentence_(sentence) {}
  bool CheckTranslatableDocument() override {
    asked_.push_back(L"check");
    return translatable;
  }
  std::wstring GetSelectionAndText(rt::Pos& start, rt::Pos& end) override {
    asked_.push_back(L"selection");
    start = 3;
    end = 7;
    return {};
  }
  void RestoreSelection(rt::Pos start, rt::Pos end) override {
    asked_.push_back(L"put back " + std::to_wstring(start) + L"-" + std::to_wstring(end));
  }
  void ClearResultPanes() override { asked_.push_back(L"clear panes"); }
  void ResetCurrentSentence() override {
    asked_.push_back(L"reset");
    sentence_.Reset();
  }
  void LeaveSegmentMarks() override { asked_.push_back(L"leave marks"); }
  bool GetASentOrPair(bool, bool) override {
    asked_.push_back(L"take");
    if (source.empty()) return false;
    sentence_.curSource = source;
    sentence_.curPair = pair;
    sentence_.caretOnPair = !pair.empty();
    return true;
  }
  bool InDocMode() const override { return false; }
  word::IWordFormView* WordView() const override { return nullptr; }
  // The analysis finds the text one unit, with a dictionary translation when wordFound.
  void NormalizePhrase(std::wstring_view text, int, int refresh) override {
    asked_.push_back(L"analyse " + std::wstring(text) + (refresh ? L" shown" : L""));
    common::CDictEntry entry;
    entry.unit = text;
    entry.translations = wordFound ? L"一句" : L"";
    knowledge_.Entries = {entry};
    memory::SetSentenceUnitList({std::wstring(text)});
  }
  void FocusWorkView() override { asked_.push_back(L"focus"); }
  memory::TransLocal& Knowledge() override { return knowledge_; }
  std::wstring& SentenceQaText() override { return qaText_; }
  std::wstring PairField(std::wstring_view text, int field) const override {
    return doc::CVelumirDoc::GetPairField(text, field);
  }

  bool translatable = true;
  bool wordFound = false;
  std::wstring source, pair;

 private:
  AskedOfDocument& asked_;
  doc::CurrentSentence& sentence_;
  memory::TransLocal knowledge_;
  std::wstring qaText_;
};

class SentenceTranslationTest : public doc_test::DocTest {
 protected:
  SentenceTranslationTest()
      : document_(asked_, sentence_), translation_(document_, sentence_, links_, switches_) {
    links_.cloud = &cloud_;
    app::TheApp().cloudSwitches.f2Enabled = 1;
  }
  ~SentenceTranslationTest() override { app::TheApp().cloudSwitches = {}; }

  AskedOfDocument asked_;
  doc::CurrentSentence sentence_;
  doc::DocumentLinks links_;
  doc::DocSwitches switches_;
  SentenceAtCaretDocument document_;
  doc::SentenceTranslation translation_;
};

// The selection is read before the check and put back after it; the record is emptied before
// the sentence is taken; an untranslatable document, no sentence or one over the limit stops
// before the analysis; a translated pair keeps its target, a single word takes its dictionary
// translation, and only what found neither goes to the cloud.
TEST_F(SentenceTranslationTest, TheTranslateAsksItsDocumentInOrder) {
  struct Case {
    const char* what;
    bool translatable, wordFound;
    std::wstring source, pair;
    AskedOfDocument expected;
    bool toCloud;
    std::wstring matchField;
  };
  const AskedOfDocument taken = {L"selection", L"check",       L"put back 3-7", L"clear panes",
                                 L"reset",     L"leave marks", L"take"};
  const auto then = [&](AskedOfDocument more) {
    AskedOfDocument all = taken;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const std::wstring tooLong(2002, L'x');
  const AskedOfDocument analysed = then({L"analyse Source one. shown", L"focus"});
  const std::wstring confirmed = L"{0>Source one.<}85K{>Target one.<0}";
  const Case cases[] = {
      {"no document to translate", false, false, L"Source one.", L"", {L"selection", L"check"},
       false, L"00"},
      {"nothing at the caret", true, false, L"", L"", taken, false, L"00"},
      {"a sentence over the limit", true, false, tooLong, L"", taken, false, L"00"},
      {"a new sentence", true, false, L"Source one.", L"", analysed, true, L"00"},
      {"a pair still to translate", true, false, L"Source one.", L"{0>Source one.<}00{> <0}",
       analysed, true, L"00"},
      {"a single word", true, true, L"Source one.", L"", analysed, false, L"100"},
      {"a confirmed pair", true, false, L"Source one.", confirmed, analysed, false, L"00"},
      {"a confirmed pair of a single word", true, true, L"Source one.", confirmed, analysed,
       false, L"00"},
  };
  for (const Case& c : cases) {
    asked_.clear();
    cloud_.translated.clear();
    document_.translatable = c.translatable;
    document_.wordFound = c.wordFound;
    document_.source = c.source;
    document_.pair = c.pair;
    translation_.TranslateCurrentSentence();
    EXPECT_EQ(asked_, c.expected) << c.what;
    EXPECT_EQ(cloud_.translated, c.toCloud ? std::vector<std::wstring>{c.source}
                                           : std::vector<std::wstring>{})
        << c.what;
    EXPECT_EQ(sentence_.matchField, c.matchField) << c.what;
  }
}

}  // namespace
