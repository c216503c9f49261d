/*
 * Works out the contents, geometry and buttons of the pop-up that offers a word's meanings and
 * related forms, and supplies its help texts. FillMeaningLists builds both lists from a dictionary
 * entry, LayoutPopup sizes and places the window from them, and RefillForms renews the forms for
 * another meaning. Apart from the button mode, which the whole process shares, nothing is
 * remembered between calls: results go back as return values or in the lists passed in.
 */
#include "aids/MeanPopup.h"

#include <algorithm>
#include <cmath>

#include "common/Inflection.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"

namespace aids {

namespace {

// One value for the process, not one per pop-up. ButtonsFor only returns the mode it picks; it
// does not store it here.
PopButtonModeKind popButtonMode = PopButtonModeKind::Paging;

constexpr std::size_t kMeanPopupNpos = std::wstring::npos;
// Rows on one page. LayoutPopup, ButtonsFor, PageDown and PageUp write the 10 out, and RowNumbers
// has ten labels, so a change of page size has to reach them too.
constexpr std::size_t kPage = 10;

// Every non-empty piece of a "|" list.
std::vector<std::wstring> Pieces(std::wstring list) {
  std::vector<std::wstring> pieces;
  // The loop ends because PopToken shortens the list, which is why the parameter is a copy.
  while (!list.empty()) {
    std::wstring piece = common::PopToken(list, L'|');
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  return pieces;
}

bool StartsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Steps shared by showing and choosing: associations, the meaning's forms, the candidates.
void FillFormsFrom(const common::CDictEntry& entry, common::Direction direction,
                   const std::wstring& meaning, const common::InflectionDictionary* dictionary,
                   MeaningLists& lists) {
  // Forms are only appended, so the caller has to start with an empty list. The order is the order
  // of the rows: associations, inflections of the chosen meaning, then companions.
  for (std::wstring& piece : Pieces(entry.association)) lists.forms.push_back(std::move(piece));
  if (!lists.meanings.empty()) {
    std::wstring text = meaning;
    common::TrimWhiteSpace(text);
    // A local copy, like text above, so the inflection call cannot alter the entry.
    std::wstring kind = entry.partOfSpeech;
    std::wstring forms;
    common::InflectEnglish(kind, text, direction, forms, dictionary);
    for (std::wstring& piece : Pieces(forms)) lists.forms.push_back(std::move(piece));
  }
  std::wstring translation, companions;
  common::BuildPhraseByWordClass(entry.head, entry.partOfSpeech, direction, translation, companions,
                                 dictionary);
  std::wstring seen = entry.association;
  for (const std::wstring& t : Pieces(companions)) {
    if (seen == t || seen.find(L"|" + t + L"|") != kMeanPopupNpos || StartsWith(seen, t)) continue;
    // Only companions are limited to ten forms in all. Associations and inflections are added
    // without a limit, and ten of them leave no room for a companion.
    if (lists.forms.size() > 9) continue;
    lists.forms.push_back(t);
    seen += L"|" + t;
  }
  const std::wstring& own = entry.translations;
  for (const std::wstring& t : Pieces(translation)) {
    if (own == t || own.find(L"|" + t + L"|") != kMeanPopupNpos || EndsWith(own, t)) continue;
    // Choosing a meaning fills the candidates again: the rows already there stay once.
    if (std::find(lists.meanings.begin(), lists.meanings.end(), t) != lists.meanings.end()) continue;
    // Candidates only fill up the first page, and a list already padded to 20 rows takes none.
    // They are not added to meaningCount, which still tells the entry's meanings from the rows
    // after them.
    if (lists.meanings.size() < kPage) lists.meanings.push_back(t);
  }
}

}  // namespace

PopButtonModeKind PopButtonMode() { return popButtonMode; }
void SetPopButtonMode(PopButtonModeKind mode) { popButtonMode = mode; }

// Only the Selection owner uses row; the others start at row 0. A negative row returns before
// lists is touched, but a row past the meanings returns false with lists already reset and partly
// filled, so after false its contents are not to be shown.
bool FillMeaningLists(const common::CDictEntry& entry, common::Direction direction, PopOwner owner,
                      int row, const common::InflectionDictionary* dictionary, MeaningLists& lists) {
  if (owner == PopOwner::Selection && row < 0) return false;
  lists = {};
  lists.meanings = Pieces(entry.translations);
  // An English target with a single plain meaning: its noun forms count as meanings.
  if (direction.Target() == common::Lang::English && lists.meanings.size() == 1 &&
      entry.partOfSpeech.empty()) {
    std::wstring kind = L"n";
    std::wstring forms;
    common::InflectEnglish(kind, lists.meanings[0], direction, forms, dictionary);
    for (std::wstring& piece : Pieces(forms)) lists.meanings.push_back(std::move(piece));
  }
  // Counted before filler rows and candidates are added: 23 meanings become 30 rows while the
  // count stays 23. The check below therefore refuses a selection on any such extra row.
  lists.meaningCount = static_cast<int>(lists.meanings.size());
  if (owner == PopOwner::Selection && row >= lists.meaningCount) return false;
  if (owner != PopOwner::Selection) row = 0;
  // Filler rows make the last page whole.
  if (lists.meanings.size() > kPage && lists.meanings.size() % kPage != 0)
    lists.meanings.resize((lists.meanings.size() / kPage + 1) * kPage);
  std::wstring chosen;
  if (!lists.meanings.empty()) {
    lists.selected = row;
    chosen = lists.meanings[static_cast<std::size_t>(row)];
  }
  FillFormsFrom(entry, direction, chosen, dictionary, lists);
  return true;
}

void RefillForms(const common::CDictEntry& entry, common::Direction direction,
                 const std::wstring& meaning, const common::InflectionDictionary* dictionary,
                 MeaningLists& lists) {
  // Meanings, meaningCount and selected stay as they are; moving the selection is up to the
  // caller.
  lists.forms.clear();
  FillFormsFrom(entry, direction, meaning, dictionary, lists);
}

// The width is that of the widest item, but the height is that of a single row, taken from a
// sample so that an empty list has one too.
Extent ListExtent(const std::vector<std::wstring>& items, IListMeasurer& measurer) {
  Extent result;
  for (const std::wstring& item : items) result.width = std::max(result.width, measurer.ListTextExtent(item).width);
  result.height = measurer.ListTextExtent(L"中文").height;
  return result;
}

PopGeometry LayoutPopup(const MeaningLists& lists, PopOwner owner, IListMeasurer& measurer,
                        int screenWidth, int screenHeight, int anchorX, int anchorY) {
  const Extent first = ListExtent(lists.meanings, measurer);
  const Extent second = ListExtent(lists.forms, measurer);
  const bool hover = owner == PopOwner::Hover;
  const bool wide = hover && screenWidth > 2000;
  // For a hover pop-up the least width of the meanings column grows with the screen: 58 at a
  // height of 800, 78 at 1080.
  const int narrowest =
      hover ? static_cast<int>(std::lround(screenHeight * 58.0 / 800.0)) : 58;
  const int w1 = std::max(first.width + 8, narrowest);
  int w2 = second.width + (hover ? 16 : 8);
  int width = w1 + w2 + 22;
  // Text widths 30 and 20 outside hover give w1 = 58 and w2 = 28, in all 108; the pop-up is then
  // widened to 170 and the forms column takes the rest, 147 - 58 = 89.
  if (width < 171) {
    width = 170;
    w2 = 147 - w1;
  }
  if (hover) {
    // Hover has its own least width, so the forms column is worked out again from the final width.
    width = std::max(width, wide ? 300 : 170);
    w2 = width - w1 - 23;
  }
  const int rows = static_cast<int>(lists.meanings.size());
  const int formRows = static_cast<int>(lists.forms.size());
  // Up to ten meanings, the longer list sets the height: 4 meanings and 6 forms at 16 per row give
  // 98. From eleven on it is fixed at ten rows, the rest being reached by paging.
  const int height =
      (lists.meaningCount < 11 ? std::max(rows * first.height, formRows * second.height)
                               : first.height * 10) +
      2;
  PopGeometry g;
  const int top = 20;
  if (wide) {
    g.numbers = {2, top, 2 + 28, top + height};
    g.meanings = {32, top, 32 + w1, top + height};
    g.forms = {w1 + 34, top, w1 + 34 + w2, top + height};
  } else {
    g.numbers = {2, top, 2 + 13, top + height};
    g.meanings = {17, top, 17 + w1, top + height};
    g.forms = {w1 + 19, top, w1 + 19 + w2, top + height};
  }
  g.width = width;
  g.height = height + 25;
  int x = anchorX, y = anchorY;
  if (screenWidth < x + width) x = screenWidth - width;
  // Too far right, the pop-up slides left; too low, it moves above the anchor, clearing one row
  // for the source editor and two for other owners. With height 123, rows of 16 and screen height
  // 800, an anchor at 750 gives 750 - 123 - 32 = 595, then 593 after the final step.
  if (screenHeight < y + g.height)
    y -= g.height + (owner == PopOwner::SourceEditor ? first.height : 2 * first.height);
  g.x = x;
  g.y = y - 2;
  return g;
}

// The tenth row is labelled "0", so that every label is a single digit.
std::vector<std::wstring> RowNumbers() {
  return {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"0"};
}

// The number of rows decides before the head does: a long list pages whatever its head is.
// Otherwise a head of fewer than two characters, the empty one included, gets the help buttons and
// a longer one the word buttons.
PopButtons ButtonsFor(int rows, int topRow, const std::wstring& head) {
  PopButtons b;
  b.tooltips = {{kHeadUnitButton, L"词组开头"},
                {kTailUnitButton, L"词组结尾"},
                {kEditEntryButton, L"编辑词条"},
                {kDeleteEntryButton, L"删除词条"},
                {kTempDeleteButton, L"临时删除"}};
  // Word mode leaves nothing to delete disabled either: the entry is there to act on.
  b.deleteEnabled = rows > 0;
  if (rows > 9) {
    b.mode = PopButtonModeKind::Paging;
    // With 30 rows and topRow 20, 20 + 10 is not below 30, so paging down is off while paging up
    // stays on.
    b.modeButton1Enabled = topRow + 10 < rows;
    b.modeButton2Enabled = topRow > 0;
    b.tooltips.push_back({kModeButton1, L"向下翻页"});
    b.tooltips.push_back({kModeButton2, L"向上翻页"});
  } else if (head.size() < 2) {
    b.mode = PopButtonModeKind::Help;
    b.tooltips.push_back({kModeButton1, L"帮助信息"});
    b.tooltips.push_back({kModeButton2, L"组词方法"});
  } else {
    b.mode = PopButtonModeKind::Word;
    b.tooltips.push_back({kModeButton1, L"例句单词"});
    b.tooltips.push_back({kModeButton2, L"定义术语"});
    b.tooltips.push_back({kCloudButton, L"云翻译"});
  }
  b.tooltips.push_back({kCloseButton, L"关闭对话框"});
  return b;
}

// A step that would leave the list returns topRow unchanged: 30 rows go 0, 10, 20 and stay at 20.
int PageDown(int topRow, int rows) { return topRow + 10 < rows ? topRow + 10 : topRow; }
int PageUp(int topRow) { return topRow - 10 >= 0 ? topRow - 10 : topRow; }

// Moves row r to the top and returns the "|" list to store. An empty result means nothing changed:
// r is 0 or out of range, or the row is a filler.
std::wstring PromoteRow(std::vector<std::wstring>& rows, int r, const std::wstring& ownMeanings) {
  if (r <= 0 || r >= static_cast<int>(rows.size())) return L"";
  // Has to be a copy, because the erase below destroys the row.
  const std::wstring text = rows[static_cast<std::size_t>(r)];
  if (text.empty()) return L"";
  rows.erase(rows.begin() + r);
  rows.insert(rows.begin(), text);
  // Built from the entry's own meanings rather than from rows, so fillers and unchosen candidates
  // are not stored. Choosing "b" from "a|b|c" gives "b|a|c"; choosing a candidate "x" gives
  // "x|a|b|c".
  std::wstring stored = text;
  for (const std::wstring& own : Pieces(ownMeanings)) {
    if (own != text) stored += L"|" + own;
  }
  return stored;
}

// The order of the rows decides, not the position in the text: in "a big cat", the rows "cat" and
// "big" give {6, 3}.
std::pair<std::size_t, std::size_t> FindMeaningInText(const std::wstring& text,
                                                      const std::vector<std::wstring>& rows) {
  for (const std::wstring& row : rows) {
    // An empty filler row would otherwise be found at position 0 of any text.
    if (row.empty()) continue;
    const std::size_t at = text.find(row);
    if (at != kMeanPopupNpos) return {at, row.size()};
  }
  return {kMeanPopupNpos, 0};
}

// Tips 2 and 4 describe the move to the top that PromoteRow carries out, so its behaviour and this
// wording have to change together.
std::wstring UsageTips() {
  return L"\n    [释义弹出框使用提示]\n\n"
         L"    1. 在交互区弹出的对话框中：\n"
         L"    “{*”表示新词组开头的定义按钮，“*}”表示新词组结尾的定义按钮；\n"
         L"    “[+]”表示对本词条的词义、词性和联想词等进行添加和修改；\n"
         L"    “[X]”表示永久删除该词条；\n"
         L"    “[V]”表示临时删除该词条，不影响以后的翻译。\n"
         L"    2. 在按住Shift键的同时，点击某个释义，即可将其置顶。\n"
         L"    3. 在翻译过程中当选择某个释义时，点击该释义，\n即可将其选入译文区。\n"
         L"    4. 在翻译过程中当选择某个释义时，双击该释义，\n即可将其选入译文区，同时将其置顶。\n"
         L"    5. 当释义数量大于10时，会显示上下翻译页按钮。\n"
         L"    6. 点击右上角的关闭按钮，或按ESC键，即可关闭该弹出框。\n";
}

std::wstring ShortcutList() {
  return L"\n [快捷键列表]\n\n"
         L" 1. Ctrl+Alt+S  经典方案/简化方案 切换\n"
         L" 2. Ctrl+Alt+M  经典方案/最简方案 切换\n"
         L" 3. Ctrl+Alt+A  修改词条（按钮“[+]”功能）\n"
         L" 4. Ctrl+Alt+X  删除词条（按钮“[X]”功能）\n"
         L" 5. Ctrl+Alt+V  词组临时拆分（按钮“[V]”功能）\n"
         L" 6. Ctrl+Alt+D  向下翻页（当释义超过10个时使用）\n"
         L" 7. Ctrl+Alt+D  向下翻页（当释义超过10个时使用）\n"
         L" 8. Ctrl+Alt+D  关闭释义弹出框\n";
}

namespace {
// Shared ending of both method texts. Being a pointer and not a literal, it cannot be joined to
// them by adjacency, hence the std::wstring around their first part.
constexpr const wchar_t* kPhraseNote =
    L"\n  注：\n"
    L"  如果在译文区中选择了内容，该所选内容即被送入新词组的译文框。\n"
    L"  如果在译文区中未选择内容，该新词组的译文为每个词所显示释义的组合。\n";
}

// The yellow named in the steps is the interactive area's kMarkFill, so another mark colour needs
// new wording here and in PhraseMethod2.
std::wstring PhraseMethod1() {
  return std::wstring(L"\n  [交互区快速组词方法1]\n\n"
                      L"  1. 第一步，在交互区中右击要组词的第一个词，其底色变黄；\n"
                      L"  2. 第二步，在交互区中右击要组词的最后一个词，其底色变黄，\n"
                      L"     并弹出新增词条对话框；\n"
                      L"  3. 第三步，在弹出的新增词条对话框中，检查/修改译文，点击“确定”。\n") +
         kPhraseNote;
}

// Differs from the first method in how the words are marked: with the pop-up's {* and *} buttons
// instead of right clicks.
std::wstring PhraseMethod2() {
  return std::wstring(L"\n  [交互区快速组词方法2]\n\n"
                      L"  1. 第一步，将光标位于要组词的第一个词，点击弹出释义对话框中的按钮{*，该词底色变黄；\n"
                      L"  2. 第二步，将光标位于要组词的最后一个词，点击弹出释义对话框中的按钮*}，其底色变黄，\n"
                      L"     并弹出新增词条对话框；\n"
                      L"  3. 第三步，在弹出的新增词条对话框中，检查/修改译文，点击“确定”。\n") +
         kPhraseNote;
}

}  // namespace aids
