#include "aids/MeanPopup.h"

#include <map>

#include <gtest/gtest.h>

#include "common/Inflection.h"

namespace {

using aids::MeaningLists;
using aids::PopButtonModeKind;
using aids::PopOwner;

const common::Direction kEnglishToChinese(common::Lang::English, common::Lang::Chinese);
const common::Direction kChineseToEnglish(common::Lang::Chinese, common::Lang::English);
const common::Direction kEnglishToGerman(common::Lang::English, common::Lang::German);

// A dictionary of a few lines for the phrase candidates.
class Lines : public common::InflectionDictionary {
 public:
  std::map<std::wstring, std::wstring> lines;
  bool LookupSao(const std::wstring&, std::wstring&) const override { return false; }
  // Matches the whole key and leaves the line untouched on a miss. Values are complete dictionary
  // lines with the head first and "^" between the fields.
  bool LookupWord(const std::wstring& word, std::wstring& line) const override {
    auto it = lines.find(word);
    if (it == lines.end()) return false;
    line = it->second;
    return true;
  }
};

// Every character 7 pixels wide, lines 14 high.
class Fixed : public aids::IListMeasurer {
 public:
  aids::Extent ListTextExtent(const std::wstring& text) override {
    return {static_cast<int>(text.size()) * 7, 14};
  }
};

// Numbered(3) gives "m1|m2|m3", so a row's text shows its place in the list.
std::wstring Numbered(int count) {
  std::wstring list;
  for (int i = 1; i <= count; ++i) list += (i > 1 ? L"|m" : L"m") + std::to_wstring(i);
  return list;
}

common::CDictEntry Entry(std::wstring head, std::wstring meanings, std::wstring kind,
                         std::wstring associations = L"") {
  common::CDictEntry e;
  e.hasValue = 1;
  e.unit = e.head = std::move(head);
  e.translations = std::move(meanings);
  e.partOfSpeech = std::move(kind);
  e.association = std::move(associations);
  return e;
}

// The row count and the meaning count differ on purpose. Eleven meanings are padded with empty
// rows to two full pages of ten, but the count stays 11; nine meanings plus the candidate
// "valve's" make ten rows with a count of 9. A generated noun form such as "valves" does count.
// From ten rows on the two buttons page, and below that the length of the head chooses between
// help and word.
TEST(MeanPopupLists, RowsCountsFillerAndButtonModes) {
  Lines dict;
  dict.lines[L"阀门 的"] = L"阀门 的^valve's|of the valve|m9^door^n^";
  struct Case {
    const char* name;
    common::CDictEntry entry;
    std::wstring direction;
    std::size_t rows;
    int count;
    PopButtonModeKind mode;
    // Expected state of the first and second mode button. They mean down and up in paging mode; in
    // the other two modes both are enabled.
    bool down, up;
    std::vector<std::wstring> lastRows;
  };
  const Case cases[] = {
      {"10 meanings: no filler, both paging buttons off", Entry(L"valve", Numbered(10), L"n"), L"12",
       10, 10, PopButtonModeKind::Paging, false, false, {L"m9", L"m10"}},
      {"11 meanings: filled to 20", Entry(L"valve", Numbered(11), L"n"), L"12", 20, 11,
       PopButtonModeKind::Paging, true, false, {L"", L""}},
      {"9 meanings and candidates up to 10 rows (one ends the meanings, one repeats)",
       Entry(L"阀门", Numbered(9), L"n"), L"21", 10, 9, PopButtonModeKind::Paging, false, false,
       {L"m9", L"valve's"}},
      {"one-character head: help", Entry(L"阀", L"valve|gate", L"n"), L"12", 2, 2,
       PopButtonModeKind::Help, true, true, {L"valve", L"gate"}},
      {"longer head: word", Entry(L"valve", L"阀|阀门", L"n"), L"12", 2, 2,
       PopButtonModeKind::Word, true, true, {L"阀", L"阀门"}},
      {"English target, one meaning, no kind: its noun forms count",
       Entry(L"阀体", L"valve", L""), L"21", 2, 2, PopButtonModeKind::Word, true, true,
       {L"valve", L"valves"}},
      {"English target with a kind: no generated meanings", Entry(L"阀", L"valve", L"v"), L"21", 1,
       1, PopButtonModeKind::Help, true, true, {L"valve"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeaningLists lists;
    ASSERT_TRUE(aids::FillMeaningLists(c.entry, common::Direction::FromCode(c.direction),
                                       PopOwner::Hover, 0, &dict, lists));
    EXPECT_EQ(lists.meanings.size(), c.rows);
    EXPECT_EQ(lists.meaningCount, c.count);
    EXPECT_EQ(lists.selected, 0);
    const auto last = std::vector<std::wstring>(lists.meanings.end() - 2 < lists.meanings.begin()
                                                    ? lists.meanings.begin()
                                                    : lists.meanings.end() - 2,
                                                lists.meanings.end());
    EXPECT_EQ(last, c.lastRows);
    // The row total includes filler and candidates, and 0 is the row at the top. Twenty rows
    // therefore leave a page below, while ten do not.
    const aids::PopButtons b =
        aids::ButtonsFor(static_cast<int>(lists.meanings.size()), 0, c.entry.head);
    EXPECT_EQ(b.mode, c.mode);
    EXPECT_EQ(b.modeButton1Enabled, c.down);
    EXPECT_EQ(b.modeButton2Enabled, c.up);
    EXPECT_TRUE(b.deleteEnabled);
  }
}

TEST(MeanPopupLists, FormsAssociationsAndCandidatesWithTheirSkipRules) {
  Lines dict;
  dict.lines[L"阀门 的"] = L"阀门 的^valve's^door|gate^n^";
  MeaningLists lists;
  // The first meaning has blanks around it: its row keeps them, but the plural is built without
  // them as "valves". The dictionary line offers "door|gate", and "door" is skipped because the
  // entry's own associations already have it.
  ASSERT_TRUE(aids::FillMeaningLists(Entry(L"阀门", L" valve |gate", L"n", L"door|the"), kChineseToEnglish,
                                     PopOwner::Hover, 0, &dict, lists));
  // Associations, then the chosen meaning's plural, then the companions the associations lack:
  // "door" begins them, and "the" stands between bars once "gate" was appended.
  EXPECT_EQ(lists.forms,
            (std::vector<std::wstring>{L"door", L"the", L"valves", L"gate", L"of", L"a", L"an"}));
  EXPECT_EQ(lists.meanings, (std::vector<std::wstring>{L" valve ", L"gate", L"valve's"}));
  // Choosing "gate" gives its forms instead.
  aids::RefillForms(Entry(L"阀门", L" valve |gate", L"n", L"door|the"), kChineseToEnglish, L"gate", &dict, lists);
  EXPECT_EQ(lists.forms[2], L"gates");
  EXPECT_EQ(lists.meanings.size(), 3u) << "a candidate already there is not added twice";
}

// Eleven meanings have rows 0 to 10. Row 11 exists in the padded list but is filler, so it is
// refused just like -1, and 10 is the last row that can be selected.
TEST(MeanPopupLists, SelectionPathNeedsARowWithinTheCount) {
  MeaningLists lists;
  const common::CDictEntry e = Entry(L"valve", Numbered(11), L"n");
  EXPECT_FALSE(aids::FillMeaningLists(e, kEnglishToChinese, PopOwner::Selection, -1, nullptr, lists));
  EXPECT_FALSE(aids::FillMeaningLists(e, kEnglishToChinese, PopOwner::Selection, 11, nullptr, lists));
  ASSERT_TRUE(aids::FillMeaningLists(e, kEnglishToChinese, PopOwner::Selection, 10, nullptr, lists));
  EXPECT_EQ(lists.selected, 10);
}

// The top row moves by ten and stops at both ends: with 20 rows, down from 10 stays at 10, and up
// from 0 stays at 0. The buttons follow the same limits, and an empty list also disables delete.
TEST(MeanPopupPaging, DownThenUp) {
  EXPECT_EQ(aids::PageDown(0, 20), 10);
  EXPECT_EQ(aids::PageDown(10, 20), 10);
  const aids::PopButtons after = aids::ButtonsFor(20, 10, L"valve");
  EXPECT_FALSE(after.modeButton1Enabled);
  EXPECT_TRUE(after.modeButton2Enabled);
  EXPECT_EQ(aids::PageUp(10), 0);
  EXPECT_EQ(aids::PageUp(0), 0);
  const aids::PopButtons empty = aids::ButtonsFor(0, 0, L"valve");
  EXPECT_FALSE(empty.deleteEnabled);
}

// Height is the line count, at most ten, times 14, plus 2 and 25: 41 for one line and 167 for ten
// or eleven. The second list gets what the first leaves after 23 pixels: 170 - 58 - 23 = 89 on a
// normal screen, 300 - 104 - 23 = 173 on a wide one. The pop-up opens 2 above the given y.
TEST(MeanPopupLayout, SizesAndScreenEdges) {
  Fixed fixed;
  MeaningLists ten;
  aids::FillMeaningLists(Entry(L"valve", Numbered(10), L"n"), kEnglishToGerman, PopOwner::Hover, 0, nullptr, ten);
  MeaningLists eleven;
  aids::FillMeaningLists(Entry(L"valve", Numbered(11), L"n"), kEnglishToGerman, PopOwner::Hover, 0, nullptr, eleven);
  MeaningLists one;
  aids::FillMeaningLists(Entry(L"ab", L"x", L"", L"yy"), kEnglishToGerman, PopOwner::Hover, 0, nullptr, one);
  struct Case {
    const char* name;
    const MeaningLists* lists;
    PopOwner owner;
    int screenW, screenH, ax, ay;
    int x, y, width, height, w1, w2, formsLeft;
  };
  // Ten rows: widest "m10" 21 + 8 -> 58 at least; one short row: height is the longer list.
  const Case cases[] = {
      {"source editor, narrow lists: 170", &one, PopOwner::SourceEditor, 1280, 1024, 100, 100,
       100, 98, 170, 14 + 2 + 25, 58, 89, 77},
      {"hover on a normal screen: 170, the second list the rest", &one, PopOwner::Hover, 1280, 800,
       100, 100, 100, 98, 170, 41, 58, 89, 77},
      {"hover on a wide screen: 300 and the wide places", &one, PopOwner::Hover, 2560, 1440, 100,
       100, 100, 98, 300, 41, 104, 173, 138},
      {"ten meanings are ten lines high", &ten, PopOwner::SourceEditor, 1280, 1024, 10, 10, 10, 8,
       170, 140 + 2 + 25, 58, 89, 77},
      {"eleven meanings stay ten lines high", &eleven, PopOwner::SourceEditor, 1280, 1024, 10, 10,
       10, 8, 170, 167, 58, 89, 77},
      {"right edge: ends at the screen edge", &one, PopOwner::SourceEditor, 1280, 1024, 1200, 100,
       1110, 98, 170, 41, 58, 89, 77},
      {"bottom edge, source editor: above by the height and a line", &one, PopOwner::SourceEditor,
       1280, 1024, 100, 1000, 100, 1000 - 41 - 14 - 2, 170, 41, 58, 89, 77},
      {"bottom edge, area: above by the height and two lines", &one, PopOwner::Hover, 1280, 800,
       100, 780, 100, 780 - 41 - 28 - 2, 170, 41, 58, 89, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const aids::PopGeometry g =
        aids::LayoutPopup(*c.lists, c.owner, fixed, c.screenW, c.screenH, c.ax, c.ay);
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.meanings.right - g.meanings.left, c.w1);
    EXPECT_EQ(g.forms.right - g.forms.left, c.w2);
    EXPECT_EQ(g.forms.left, c.formsLeft);
    EXPECT_EQ(g.meanings.top, 20);
  }
}

// PromoteRow moves the row to the front of the list it is given and returns the text to store,
// empty when nothing is to be stored. In the second case "cand" is stored because it was chosen,
// "valve" because it is the entry's own, and the generated "valves" is left out.
TEST(MeanPopupPromotion, StoresOwnMeaningsInTheNewOrder) {
  struct Case {
    const char* name;
    std::vector<std::wstring> rows;
    int row;
    std::wstring stored;
    std::wstring top;
  };
  const Case cases[] = {
      {"an own meaning", {L"a", L"b", L"c"}, 2, L"c|a|b", L"c"},
      {"a generated form goes first, the other forms are not stored",
       {L"valve", L"valves", L"cand"}, 2, L"cand|valve", L"cand"},
      {"row 0 does nothing", {L"a", L"b"}, 0, L"", L"a"},
      {"no row does nothing", {L"a", L"b"}, -1, L"", L"a"},
      {"a filler row does nothing", {L"a", L""}, 1, L"", L"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> rows = c.rows;
    // The entry's own meanings, against which the rows are checked. The row list with the
    // generated "valves" has a single own meaning; the other cases share one string.
    const std::wstring own = c.rows.size() == 3 && c.rows[1] == L"valves" ? L"valve" : L"a|b|c";
    EXPECT_EQ(aids::PromoteRow(rows, c.row, own), c.stored);
    EXPECT_EQ(rows[0], c.top);
    // The row is moved and not copied, so the list keeps its length.
    EXPECT_EQ(rows.size(), c.rows.size());
  }
}

// The order of the rows decides, not the position in the text: "valve" at 17 wins over "gate" at 4
// because its row comes first. Empty rows have to be skipped, since an empty string would match at
// position 0.
TEST(MeanPopupSearch, FirstRowFoundInTheTarget) {
  const std::wstring text = L"the gate and the valve";
  EXPECT_EQ(aids::FindMeaningInText(text, {L"valve", L"gate"}), std::make_pair(std::size_t{17}, std::size_t{5}));
  EXPECT_EQ(aids::FindMeaningInText(text, {L"", L"door", L"gate"}), std::make_pair(std::size_t{4}, std::size_t{4}));
  EXPECT_EQ(aids::FindMeaningInText(text, {L"door"}).first, std::wstring::npos);
}

}  // namespace
