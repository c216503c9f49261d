// The dictionary browser without its window: the user entries as lines and rows, the range and
// count texts, and the store of an edited row into the dictionary.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

class CDict;
class IDict;

inline constexpr std::wstring_view kDictCheckColumns =
    L"   原文, 230;   译文, 230; 联想, 80; 词性, 50; 备注, 50";
inline constexpr std::wstring_view kLargeUserDictionaryQuestion =
    L"用户词库超过了2万，显示时间较长，是否继续？";
inline constexpr std::wstring_view kRetranslateQuestion =
    L"您修改了词条内容，是否重新翻译当前句？";
// Above this many user entries the browser asks before it lists them.
inline constexpr std::size_t kLargeUserDictionary = 20000;

inline constexpr int kDictCheckColumnCount = 5;
using DictCheckRow = std::array<std::wstring, kDictCheckColumnCount>;

class DictCheckPresenter {
 public:
  // True when the member's user table is so large that listing it needs the user's consent.
  static bool AsksBeforeListing(const IDict* member);

  // The user entries of the holder's member as "head^value" lines, sorted by head; the entry
  // count text follows them.
  void LoadEntries(const CDict& dictionary);
  // Button 432: the count and range texts, and the rows of the entry lines whose value is not
  // empty (the first five "^" parts of each).
  void Fill();
  // Button 419: stores the value of columns 1 to 4 (and any fields past them that the row did
  // not show) under the head of column 0. A head that was no user entry becomes one (flag "n",
  // with its prefixes), so it outlives the dictionary's close. Marks the browser modified even
  // without a row (row -1); false when nothing was stored.
  bool SaveRow(IDict& member, int row, const DictCheckRow& cells);

  std::vector<std::wstring> entryLines;
  std::vector<DictCheckRow> rows;
  std::wstring countText;        // number of entry lines
  std::wstring rangeText;        // edit 418: "1-n/n", or "0/n"
  std::wstring informationText;  // edit 434
  std::wstring entryCountText;   // edit 435
  int modified = 0;

 private:
  // Per row, the "^" fields past the fifth part of its line, kept through a save.
  std::vector<std::wstring> hiddenTails_;
};

}  // namespace dict
