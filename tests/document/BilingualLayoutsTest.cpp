// The bilingual layouts on a document of their own: the pairs the bilingual text gives, and
// the Doc-mode TMX export, where Word's refusal writes no file while a document without pairs
// still gets its empty one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "document/BilingualLayouts.h"
#include "memory/ParseFile.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/Protection.h"

namespace {

using doc::BilingualLayout;

// A document that is only a path and, in work mode "Doc", a Word view.
class LayoutDocument : public doc::ILayoutDocument {
 public:
  std::wstring path;
  word::IWordFormView* word = nullptr;
  std::wstring GetPathName() const override { return path; }
  void SetPathName(const std::wstring& p, bool) override { path = p; }
  void SetCurrentFilePath(const std::wstring&) override {}
  bool IsModified() const override { return false; }
  bool OnOpenDocument(const std::wstring&) override { return false; }
  bool OnSaveDocument(const std::wstring&) override { return false; }
  bool BindProjectToFile(const std::wstring&) override { return false; }
  word::IWordFormView* WordView() const override { return word; }
  void RunFileSave() override {}
  void RunFileSaveAs() override {}
};

// Word whose pair collection gives the segments, or refuses (hidden content).
class CollectingWordView : public fakes::FakeWordView {
 public:
  // Refusing wins over segments: with both set, the collection fails and leaves the caller's pairs
  // untouched.
  bool refuses = false;
  std::vector<word::WordSegmentPair> segments;
  bool CollectSegmentPairs(std::vector<word::WordSegmentPair>& pairs) override {
    if (refuses) return false;
    pairs = segments;
    return true;
  }
};

class BilingualLayoutsTest : public doc_test::DocTest {
 protected:
  // Builds a new object on each call, so a test first prepares document_ or text_ and then calls
  // this.
  doc::BilingualLayouts Layouts() { return doc::BilingualLayouts(document_, text_, nullptr, client_); }
  LayoutDocument document_;
  rt::COleRichEditCtrl text_;
};

TEST_F(BilingualLayoutsTest, ViewPairsAreThoseWithASourceAndATarget) {
  struct Case {
    const char* name;
    std::wstring text;
    std::vector<memory::TmxPair> pairs;
  };
  // A pair's flag is true where the mark between source and target ends in K, as 00K does, and
  // false for 85 and 00. The pair with the target 丙 drops out because its source is empty. An
  // unclosed last pair costs only itself: A. is still collected.
  const Case cases[] = {
      {"confirmed and drafted", L"{0>One.<}00K{>一。<0} {0>Two.<}85{>二。<0}",
       {{L"One.", L"一。", true}, {L"Two.", L"二。", false}}},
      {"empty, blank and missing targets", L"{0>A.<}00{><0} {0>B.<}00{> <0} {0><}00{>丙<0}", {}},
      {"a pair cut short ends the walk", L"{0>A.<}00{>甲<0} {0>B.<}00{>乙", {{L"A.", L"甲", false}}},
      {"no pairs", L"plain text", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The text is loaded with this object alive, and the inner block ends its life before the
      // pairs are collected.
      rt::ProtectMarkupOff unprotected;
      ASSERT_TRUE(text_.SetText(c.text));
    }
    EXPECT_EQ(Layouts().CollectViewPairs(), c.pairs);
  }
}

TEST_F(BilingualLayoutsTest, DocModeExportWritesNoFileWhenWordRefuses) {
  struct Case {
    const char* name;
    bool hasView, refuses;
    std::vector<word::WordSegmentPair> segments;
    std::optional<std::size_t> units;  // nothing: no file written
  };
  const Case cases[] = {
      {"no Word view", false, false, {}, std::nullopt},
      {"Word refuses", true, true, {{L"A.", L"甲", L"00K"}}, std::nullopt},
      {"no pairs", true, false, {}, 0},
      {"two pairs", true, false, {{L"A.", L"甲", L"00K"}, {L"B.", L"乙", L"85"}}, 2},
  };
  common::TheSettings().workMode = common::WorkMode::Doc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by the round before would otherwise pass for a new one in the existence check.
    platform::RemoveFile(Path(L"x.tmx"));
    CollectingWordView word;
    word.refuses = c.refuses;
    word.segments = c.segments;
    // The export derives its name from this path: x_Bil.rtf gives x.tmx.
    document_.path = Path(L"x_Bil.rtf");
    document_.word = c.hasView ? &word : nullptr;
    const auto collected = Layouts().CollectWordPairs();
    // The collection makes the same distinction as the export: an empty optional when there is no
    // view or Word refuses, an empty list when there is simply nothing to collect.
    ASSERT_EQ(collected.has_value(), c.units.has_value());
    if (collected) {
      EXPECT_EQ(collected->size(), *c.units);
    }
    Layouts().ExportTmx(BilingualLayout::Tmx14);
    ASSERT_EQ(platform::FindExistingFile(Path(L"x.tmx")).has_value(), c.units.has_value());
    if (!c.units) continue;
    const std::string tmx = ReadBytes(L"x.tmx");
    std::size_t units = 0;
    // The blank after tu keeps the tuv elements inside each unit from being counted as units.
    for (std::size_t at = tmx.find("<tu "); at != std::string::npos; at = tmx.find("<tu ", at + 1))
      ++units;
    EXPECT_EQ(units, *c.units) << tmx;
  }
}

}  // namespace
