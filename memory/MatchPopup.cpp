// What the example-match pop-up shows: the best hit's source and target headed by the score,
// with the words the repair found different coloured pair by pair in both panes.
#include "memory/MatchPopup.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/StringUtil.h"
#include "memory/SentLib.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {


std::wstring Replaced(std::wstring text, std::wstring_view from, std::wstring_view to) {
  common::ReplaceAllWide(text, from, to);
  return text;
}

// Only double brackets go: the score prefix's single ones stay, so "[85%] [[big]] dog" becomes
// "[85%] big dog".
std::wstring WithoutRepairBrackets(std::wstring text) {
  return Replaced(Replaced(std::move(text), L"[[", L""), L"]]", L"");
}

// Any language other than Chinese gets the English text.
std::wstring NoMatchText(common::Lang language) {
  return language == common::Lang::Chinese ? L"没有匹配句子" : L"No Matched Sentence";
}

// Colours a range as the pane does: an entry with a colour of its own gets it; a later one
// takes the format at the caret, which stands at the end of the last range coloured.
class RangeColourer {
 public:
  // entry is the index in the difference list, not the number of ranges so far, so a skipped
  // difference doesn't shift the colours of later ones. From entry 16 on, the colour of the last
  // range added is used; if there is none yet, nothing is coloured. An empty range leaves the
  // caret's colour as it was.
  void Add(long start, long end, std::size_t entry) {
    std::optional<PopupColour> colour = caret_;
    if (entry < kPopupColours.size()) colour = kPopupColours[entry];
    if (colour && end > start) {
      ranges_.push_back({start, end, *colour});
      caret_ = colour;
    }
  }
  std::vector<ColourRange> Take() { return std::move(ranges_); }

 private:
  std::optional<PopupColour> caret_;
  std::vector<ColourRange> ranges_;
};

}  // namespace

const std::array<PopupColour, 16> kPopupColours = {{
    {215, 50, 50}, {50, 150, 215}, {150, 215, 50}, {215, 50, 215},
    {50, 215, 150}, {215, 150, 50}, {215, 215, 50}, {50, 215, 215},
    {215, 50, 50}, {50, 150, 215}, {150, 215, 50}, {215, 50, 215},
    {50, 215, 150}, {215, 150, 50}, {215, 215, 50}, {50, 215, 215},
}};

bool SplitHitRecord(std::wstring_view record, std::wstring& source, std::wstring& target) {
  source.clear();
  target.clear();
  // The header ends at the first blank. Without a blank the body is empty, so the result is false
  // with both parts empty.
  const std::size_t blank = record.find(L' ');
  const std::wstring_view body = blank == npos ? std::wstring_view() : record.substr(blank + 1);
  std::size_t separator = body.find(L"|^|");
  if (separator == npos) separator = body.find(L'^');
  if (separator == npos) {
    // Segment markup is looked for only when the body has neither separator.
    if (body.find(L"{0>") == npos && body.find(L"{*>") == npos) return false;
    const SentLib::RecordFields fields = SentLib::GetRecordFields(record);
    source = fields.source;
    target = fields.target;
    return true;
  }
  source = body.substr(0, separator);
  std::wstring_view rest = body.substr(separator);
  // If only "|" and "^" follow the source, the search gives npos; the min turns that into the
  // whole rest, leaving an empty target.
  rest.remove_prefix(std::min(rest.find_first_not_of(L"|^"), rest.size()));
  target = rest;
  return true;
}


std::wstring ScoreLabel(float score) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(score));
  std::wstring label(buffer, buffer + std::char_traits<char>::length(buffer));
  // The score is cut to two decimals, not rounded: 0.996 gives "0.99" and so "99%". The six
  // decimals of "%f" have already absorbed the float's error, so 0.29f still gives "29%".
  label.resize(std::min<std::size_t>(label.size(), 4));
  common::ReplaceAllWide(label, L"0.", L"");
  common::ReplaceAllWide(label, L".", L"");
  return label + L"%";
}

std::wstring FlattenUnits(std::wstring_view text) {
  std::wstring flat(text);
  if (flat.find(L"{\\") == npos) return flat;
  // Each round turns one unit's head, up to its second "|", into a blank: "{\ab|3|xyz/}" becomes "
  // xyz/}", and the last replacement makes it " xyz ". A head without two bars after it ends the
  // loop and stays in the text.
  for (std::size_t round = 0, rounds = flat.size(); round < rounds; ++round) {
    const std::size_t head = flat.find(L"{\\");
    if (head == npos) break;
    const std::size_t first = flat.find(L'|', head + 2);
    if (first == npos) break;
    const std::size_t second = flat.find(L'|', first + 1);
    if (second == npos) break;
    flat.replace(head, second + 1 - head, L" ");
  }
  common::ReplaceAllWide(flat, L"/}", L" ");
  return flat;
}

std::vector<ColourRange> ColourSourceDifferences(std::wstring_view text,
                                                 const std::vector<unsigned>& differences) {
  RangeColourer colourer;
  if (text.empty()) return colourer.Take();
  for (std::size_t i = 0; i < differences.size(); ++i) {
    // The score prefix is word -1: word n starts after n + 1 blanks, a run counting once.
    std::size_t blanks = 0, start = npos;
    for (std::size_t k = 0; k < text.size(); ++k) {
      // Only the last blank of a run is counted. In "[85%] the big dog" difference 1 needs two
      // blanks, so "big" is found at [10, 13).
      if (text[k] != L' ' || (k + 1 < text.size() && text[k + 1] == L' ')) continue;
      if (++blanks == differences[i] + std::size_t{1}) {
        start = k + 1;
        break;
      }
    }
    if (start == npos) continue;
    if (start >= text.size()) break;
    std::size_t end = text.find(L' ', start);
    if (end == npos) end = text.size();
    colourer.Add(static_cast<long>(start), static_cast<long>(end), i);
  }
  return colourer.Take();
}

std::vector<ColourRange> ColourTargetDifferences(std::wstring_view text,
                                                 const std::vector<unsigned>& differences) {
  RangeColourer colourer;
  if (text.empty()) return colourer.Take();
  for (std::size_t i = 0; i < differences.size(); ++i) {
    const std::wstring marker = L"|" + std::to_wstring(differences[i]) + L"|";
    const std::size_t at = text.find(marker);
    if (at == npos) continue;
    const std::size_t markerEnd = at + marker.size();
    const std::size_t close = text.find(L"/}", markerEnd);
    if (close == npos) continue;
    // Flattening the text up to the marker's end gives the offset in the shown pane, as earlier
    // units shrink in the same way. For "[85%] {\ab|3|xyz/}" and difference 3 that is 6 + 1 = 7,
    // and the range is [7, 10).
    const long start = static_cast<long>(FlattenUnits(text.substr(0, markerEnd)).size());
    colourer.Add(start, start + static_cast<long>(close - markerEnd), i);
  }
  return colourer.Take();
}

PopupContent BuildPopupContent(const MatchResult& match, const RepairState& repair,
                               common::Direction direction) {
  PopupContent content;
  const std::wstring& record = match.hits[0].record;
  // An empty record in the first place means there is no hit; each pane then gets the message in
  // its own language.
  if (record.empty()) {
    content.source = NoMatchText(direction.Source());
    content.target = NoMatchText(direction.Target());
    return content;
  }
  const std::wstring prefix = L"[" + ScoreLabel(match.hits[0].score) + L"] ";
  std::wstring source, target;
  SplitHitRecord(record, source, target);
  // Blanks separate the words that the colouring counts, so here each part of a joined unit counts
  // as a word. Otherwise the joiner is shown as "_" and the unit remains one word.
  if (repair.wordByWord) std::replace(source.begin(), source.end(), kJoiner, L' ');
  if (!source.empty()) {
    std::replace(source.begin(), source.end(), kJoiner, L'_');
    source.insert(0, prefix);
  }
  content.source = WithoutRepairBrackets(source);

  if (!target.empty()) target.insert(0, prefix);
  // target itself keeps its markup, because ColourTargetDifferences finds the units by their
  // position fields.
  content.target = FlattenUnits(target);

  std::wstring coloured = content.source;
  if (!repair.wordByWord && !repair.wordText.empty()) {
    // The words are counted in the repair's own text, given the same prefix and the same joiner
    // and bracket replacements as the shown source, since the ranges are offsets into that pane.
    coloured = prefix + repair.wordText;
    std::replace(coloured.begin(), coloured.end(), kJoiner, L'_');
    coloured = WithoutRepairBrackets(std::move(coloured));
  }
  content.sourceColours = ColourSourceDifferences(coloured, repair.hitDifferences);
  content.targetColours = ColourTargetDifferences(target, repair.hitDifferences);
  return content;
}

}  // namespace memory
