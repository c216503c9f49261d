/*
 * Turns a column spec into columns, keeps rows of cells with colours and states, and sorts the
 * rows by what their texts can be read as. Each row holds four vectors parallel to columns_, so
 * inserting or deleting a column changes every row too. Filters are tested by Matches against the
 * bit set that StateSet builds. Sort reads each cell of the column once into a CellSortKey, orders
 * row indexes by comparing keys, then moves the rows into that order. Setting a text or inserting
 * a row resets the sort state, while colour and state changes leave it alone.
 */
#include "common/ReportModel.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace common {
namespace {

// The parts are views into text, which must outlive them. ";a;;b;" gives "a" and "b".
std::vector<std::wstring_view> SplitNonEmpty(std::wstring_view text, wchar_t separator) {
  std::vector<std::wstring_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A decimal integer as the field starts (leading blanks and a sign allowed), 0 when none.
int LeadingInt(std::wstring_view field) {
  // The copy supplies the terminating null that wcstol needs, which a view may lack.
  const std::wstring s(field);
  return static_cast<int>(std::wcstol(s.c_str(), nullptr, 10));
}

std::optional<std::uint64_t> ReadHex(std::wstring_view t) {
  // Sixteen hex digits fill 64 bits exactly, so v cannot overflow below. No "0x" prefix, sign or
  // blank is accepted.
  if (t.empty() || t.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (wchar_t c : t) {
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  return v;
}

// A decimal floating-point number, optionally followed by one "%"; nothing else.
std::optional<double> ReadNumber(std::wstring_view t) {
  if (!t.empty() && t.back() == L'%') t.remove_suffix(1);
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == L'+' || t[i] == L'-')) ++i;
  while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') ++i, ++digits;
  if (i < t.size() && t[i] == L'.') {
    ++i;
    while (i < t.size() && t[i] >= L'0' && t[i] <= L'9') ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." pass and "." does
  // not.
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == L'e' || t[i] == L'E')) {
    size_t j = i + 1, expDigits = 0;
    if (j < t.size() && (t[j] == L'+' || t[j] == L'-')) ++j;
    while (j < t.size() && t[j] >= L'0' && t[j] <= L'9') ++j, ++expDigits;
    // An exponent needs a digit of its own: "1e" is no number.
    if (expDigits == 0) return std::nullopt;
    i = j;
  }
  if (i != t.size()) return std::nullopt;
  std::string narrow(t.begin(), t.end());  // only ASCII digits, signs, '.', 'e' get here
  const double v = std::strtod(narrow.c_str(), nullptr);
  // A value too large for a double, such as "1e999", is refused instead of sorting as infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Days from 1970-01-01 of a civil date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year; January and February
  // belong to the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days; subtracting 399 first makes the division round down for
  // negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era is 4, yoe 369 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// "Name,120;Size,80,2" gives Name, 120 wide and left-aligned, and Size, 80 wide and right-aligned.
// Blanks around a caption are kept.
std::vector<ReportColumn> ParseColumnSpec(std::wstring_view spec) {
  std::vector<ReportColumn> columns;
  for (std::wstring_view part : SplitNonEmpty(spec, L';')) {
    const std::vector<std::wstring_view> fields = SplitNonEmpty(part, L',');
    if (fields.empty()) continue;
    ReportColumn c;
    c.caption = std::wstring(fields[0]);
    // Empty fields are already gone, so later ones move up: in "Name,,2" the 2 is the width. A
    // width that is present but has no leading number becomes 0, not 100.
    c.width = fields.size() > 1 ? LeadingInt(fields[1]) : 100;
    const int align = fields.size() > 2 ? LeadingInt(fields[2]) : 0;
    c.align = align == 1 ? ColumnAlign::Centre : align == 2 ? ColumnAlign::Right : ColumnAlign::Left;
    columns.push_back(std::move(c));
  }
  return columns;
}

wchar_t AlignChar(ColumnAlign align) {
  return align == ColumnAlign::Centre ? L'1' : align == ColumnAlign::Right ? L'2' : L'0';
}

// The order matters, as ReadDate takes the first format that fits: the locale's forms come first
// and settle whether day or month leads. If no locale can be loaded, just the fixed forms remain.
std::vector<std::string> UserDateFormats() {
  std::vector<std::string> formats;
  // The user's locale is read, never made the process's own.
  if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    // These strings belong to loc, so they are copied before freelocale.
    const std::string dt = nl_langinfo_l(D_T_FMT, loc);
    const std::string d = nl_langinfo_l(D_FMT, loc);
    const std::string t = nl_langinfo_l(T_FMT, loc);
    freelocale(loc);
    for (const std::string& f : {dt, d + " " + t, d + " %H:%M", d}) {
      if (f.empty() || f == " ") continue;
      formats.push_back(f);
      // Two-digit years in the locale's format also accept four digits.
      if (std::string four = f; four.find("%y") != std::string::npos) {
        // Ends because "%Y" no longer matches the search for "%y".
        for (size_t p; (p = four.find("%y")) != std::string::npos;) four.replace(p, 2, "%Y");
        formats.push_back(four);
      }
    }
  }
  for (const char* f : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d", "%Y/%m/%d %H:%M:%S",
                        "%Y/%m/%d %H:%M", "%Y/%m/%d", "%H:%M:%S", "%H:%M"})
    formats.push_back(f);
  return formats;
}

std::optional<std::int64_t> ReadDate(std::wstring_view text, const std::vector<std::string>& formats) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::string narrow;
  for (wchar_t c : text) {
    // A null character would also cut the text short for strptime.
    if (c <= 0 || c > 0x7E) return std::nullopt;  // the numeric forms only
    narrow.push_back(static_cast<char>(c));
  }
  const bool hasDigit = std::any_of(narrow.begin(), narrow.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!hasDigit) return std::nullopt;
  for (const std::string& f : formats) {
    // A fresh tm for each format, since a failed attempt may leave fields behind. The preset of 1
    // January 1970 serves formats without a date, so "10:30" reads as 37800.
    std::tm tm{};
    tm.tm_mday = 1;
    tm.tm_year = 70;
    const char* end = strptime(narrow.c_str(), f.c_str(), &tm);
    // The format must use up the whole text; this is how "%y" fails on a four-digit year and
    // leaves it to the "%Y" variant.
    if (!end || *end != '\0') continue;
    const std::int64_t days = DaysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                                            static_cast<unsigned>(tm.tm_mday));
    // No time zone is applied: "1970-01-02 01:00" gives 86400 + 3600 = 90000.
    return days * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  }
  return std::nullopt;
}

// Every reading is tried because the other cell decides which one counts. The key keeps a view, so
// the text must outlive it. An empty text has no reading and compares as text, ahead of any other.
CellSortKey MakeSortKey(std::wstring_view text, const std::vector<std::string>& formats) {
  CellSortKey k;
  k.text = text;
  if (text.empty()) return k;
  k.hex = ReadHex(text);
  k.number = ReadNumber(text);  // a hex text may meet a number that is not hex
  k.date = ReadDate(text, formats);
  return k;
}

// A reading counts only if both sides have it. "10" against "9" is 16 against 9 in hex, so 9 comes
// first, though as text it would not; "10" against "9.5" falls through to numbers. The text
// comparison goes by character code, not by the locale's order.
int CompareSortKeys(const CellSortKey& a, const CellSortKey& b) {
  if (a.hex && b.hex) return Order(*a.hex, *b.hex);
  if (a.number && b.number) return Order(*a.number, *b.number);
  if (a.date && b.date) return Order(*a.date, *b.date);
  const int c = a.text.compare(b.text);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Builds the format list on every call; for many cells, build it once and compare keys as Sort
// does.
int CompareCellTexts(std::wstring_view a, std::wstring_view b) {
  const std::vector<std::string> formats = UserDateFormats();
  return CompareSortKeys(MakeSortKey(a, formats), MakeSortKey(b, formats));
}

// ------------------------------------------------------------------ model

ReportModel::ReportModel(ReportColour textColour, ReportColour windowColour)
    : textColour_(textColour), windowColour_(windowColour) {}

// Affects cells created or set to the default colour from now on; existing cells hold resolved
// colours and keep them.
void ReportModel::SetSystemColours(ReportColour textColour, ReportColour windowColour) {
  textColour_ = textColour;
  windowColour_ = windowColour;
}

// Gives every vector one entry per column, the invariant that lets a valid cell index all four.
ReportRow ReportModel::NewRow() const {
  ReportRow r;
  const size_t n = columns_.size();
  r.texts.resize(n);
  r.textColours.assign(n, textColour_);
  r.backColours.assign(n, windowColour_);
  r.images.assign(n, -1);
  return r;
}

int ReportModel::InsertColumn(int position, ReportColumn column) {
  if (position < 0) return -1;
  position = std::min(position, ColumnCount());
  columns_.insert(columns_.begin() + position, std::move(column));
  for (ReportRow& r : rows_) {
    r.texts.insert(r.texts.begin() + position, std::wstring());
    r.textColours.insert(r.textColours.begin() + position, textColour_);
    r.backColours.insert(r.backColours.begin() + position, windowColour_);
    r.images.insert(r.images.begin() + position, -1);
  }
  return position;
}

// Rows stay even when the last column goes; their vectors are then empty.
bool ReportModel::DeleteColumn(int column) {
  if (column < 0 || column >= ColumnCount()) return false;
  columns_.erase(columns_.begin() + column);
  for (ReportRow& r : rows_) {
    r.texts.erase(r.texts.begin() + column);
    r.textColours.erase(r.textColours.begin() + column);
    r.backColours.erase(r.backColours.begin() + column);
    r.images.erase(r.images.begin() + column);
  }
  // Keeps the sort mark on the same column: sorted by 3, deleting 1 leaves it at 2. Deleting the
  // sorted column itself clears the mark.
  if (sortColumn_ == column) MarkUnsorted();
  else if (sortColumn_ > column) --sortColumn_;
  return true;
}

void ReportModel::DeleteAllColumns() {
  while (ColumnCount() > 0) DeleteColumn(ColumnCount() - 1);
}

bool ReportModel::SetColumnSpec(std::wstring_view spec) {
  // Cleared before the columns are added, so InsertColumn has no rows to widen.
  rows_.clear();
  columns_.clear();
  MarkUnsorted();
  for (ReportColumn& c : ParseColumnSpec(spec)) InsertColumn(ColumnCount(), std::move(c));
  return ColumnCount() > 0;
}

void ReportModel::SetColumnWidth(int column, int width) {
  if (column >= 0 && column < ColumnCount()) columns_[column].width = width;
}

int ReportModel::InsertRow(int position, std::wstring_view text) {
  // Without a column there is no texts[0] to take the text.
  if (position < 0 || ColumnCount() == 0) return -1;
  position = std::min(position, RowCount());
  MarkUnsorted();
  ReportRow r = NewRow();
  r.texts[0] = std::wstring(text);
  rows_.insert(rows_.begin() + position, std::move(r));
  return position;
}

bool ReportModel::DeleteRow(int row) {
  if (!ValidRow(row)) return false;
  rows_.erase(rows_.begin() + row);
  return true;
}

int ReportModel::DeleteRows(int filter) {
  const int before = RowCount();
  if (filter & kStateAll) {
    rows_.clear();
    return before;
  }
  int kept = 0;
  for (int i = 0; i < before; ++i)
    if (!Matches(filter, StateSet(i))) rows_[kept++] = std::move(rows_[i]);
  rows_.resize(kept);
  return before - kept;
}

// The shared empty string allows a reference for invalid cells too. A reference to a real cell
// lasts until the rows or columns change.
const std::wstring& ReportModel::Text(int row, int column) const {
  static const std::wstring empty;
  return ValidCell(row, column) ? rows_[row].texts[column] : empty;
}

bool ReportModel::SetText(int row, int column, std::wstring_view text) {
  if (!ValidCell(row, column)) return false;
  // Any column counts, not just the sorted one.
  MarkUnsorted();
  rows_[row].texts[column] = std::wstring(text);
  return true;
}

template <class F>
bool ReportModel::ForCells(int row, int column, F f) {
  // With row -1 and no rows the call still succeeds and touches nothing.
  if (row < -1 || row >= RowCount() || column < -1 || column >= ColumnCount()) return false;
  // The ranges are half open: row 2 and column -1 with three columns cover row 2, columns 0 to 2.
  const int r0 = row < 0 ? 0 : row, r1 = row < 0 ? RowCount() : row + 1;
  const int c0 = column < 0 ? 0 : column, c1 = column < 0 ? ColumnCount() : column + 1;
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) f(rows_[r], c);
  return true;
}

bool ReportModel::SetBackColour(int row, int column, ReportColour colour) {
  // The default is resolved before storing, so no cell holds kDefaultColour through this path.
  const ReportColour v = Resolve(colour, windowColour_);
  return ForCells(row, column, [v](ReportRow& r, int c) { r.backColours[c] = v; });
}

bool ReportModel::SetTextColour(int row, int column, ReportColour colour) {
  const ReportColour v = Resolve(colour, textColour_);
  return ForCells(row, column, [v](ReportRow& r, int c) { r.textColours[c] = v; });
}

ReportColour ReportModel::BackColour(int row, int column) const {
  return ValidCell(row, column) ? rows_[row].backColours[column] : windowColour_;
}

ReportColour ReportModel::TextColour(int row, int column) const {
  return ValidCell(row, column) ? rows_[row].textColours[column] : textColour_;
}

bool ReportModel::SetImage(int row, int column, int image) {
  if (!ValidCell(row, column)) return false;
  rows_[row].images[column] = image;
  return true;
}

int ReportModel::Image(int row, int column) const {
  return ValidCell(row, column) ? rows_[row].images[column] : -1;
}

// A valid row sets exactly one bit of each pair: selected, never checked and not focused gives 2 +
// 0x10 + 0x40 = 0x52. An invalid row gives 0.
int ReportModel::StateSet(int row) const {
  if (!ValidRow(row)) return 0;
  const ReportRow& r = rows_[row];
  return (r.selected ? kStateSelected : kStateNotSelected) |
         (r.check > 0 ? kStateChecked : kStateNotChecked) |
         (r.focused ? kStateFocused : kStateNotFocused);
}

// All bits of the filter must be present: 2 + 8 finds rows both selected and checked, and 2 + 4
// finds none. A filter of 0 matches nothing.
bool ReportModel::Matches(int filter, int stateSet) {
  return filter != 0 && ((filter & kStateAll) || (filter & stateSet) == filter);
}

int ReportModel::CountRows(int filter) const {
  if (filter & kStateAll) return RowCount();
  int n = 0;
  for (int i = 0; i < RowCount(); ++i) n += Matches(filter, StateSet(i));
  return n;
}

// The start row itself is skipped, so passing the last result back walks through all matches.
int ReportModel::NextRow(int filter, int start) const {
  for (int i = std::max(start + 1, 0); i < RowCount(); ++i)
    if (Matches(filter, StateSet(i))) return i;
  return -1;
}

void ReportModel::PaintRowFromCheck(int row) {
  if (!ValidRow(row)) return;
  ReportRow& r = rows_[row];
  // Overwrites colours set through SetBackColour. A check never set paints white, whatever the
  // window colour.
  std::fill(r.backColours.begin(), r.backColours.end(), r.check > 0 ? kSelectedRowColour : kWhite);
}

void ReportModel::SetSelected(int row, bool selected) {
  if (ValidRow(row)) rows_[row].selected = selected;
}

// An invalid row simply clears the selection.
void ReportModel::SelectOnly(int row) {
  for (ReportRow& r : rows_) r.selected = false;
  SetSelected(row, true);
}

void ReportModel::SetFocusRow(int row) {
  for (ReportRow& r : rows_) r.focused = false;
  if (ValidRow(row)) rows_[row].focused = true;
}

// If both states of a pair are given, the "not" state is applied later and wins.
bool ReportModel::SetRowStates(int row, int states) {
  if (!ValidRow(row)) return false;
  ReportRow& r = rows_[row];
  if (states & kStateSelected) r.selected = true;
  if (states & kStateNotSelected) r.selected = false;
  if (states & kStateChecked) r.check = 1;
  if (states & kStateNotChecked) r.check = 0;
  if (states & kStateFocused) {
    for (ReportRow& other : rows_) other.focused = false;  // one focused row at most
    r.focused = true;
  }
  if (states & kStateNotFocused) r.focused = false;
  // Runs even when the check state was not among the states, so a change of selection alone also
  // resets the row's background.
  PaintRowFromCheck(row);
  return true;
}

int ReportModel::SetStates(int filter, int states) {
  // Matches are collected before anything changes, since focusing one row takes the focus from
  // another and could alter what matches. When the states include kStateFocused, the last matching
  // row ends up focused.
  std::vector<int> matching;
  for (int i = 0; i < RowCount(); ++i)
    if (Matches(filter, StateSet(i))) matching.push_back(i);
  for (int i : matching) SetRowStates(i, states);
  return static_cast<int>(matching.size());
}

void ReportModel::MarkUnsorted() {
  sortColumn_ = -1;
  ascending_ = true;
}

// True for a new column or one sorted descending, so repeated clicks alternate.
bool ReportModel::NextSortAscending(int column) const {
  return column != sortColumn_ || !ascending_;
}

bool ReportModel::Sort(int column, bool ascending) {
  if (column < 0 || column >= ColumnCount()) return false;
  sortColumn_ = column;
  ascending_ = ascending;
  const int n = RowCount();
  const std::vector<std::string> formats = UserDateFormats();
  std::vector<CellSortKey> keys;
  keys.reserve(n);
  // Keys are built once per row, not per comparison. They view the row texts, so rows_ must stay
  // untouched while sorting.
  for (const ReportRow& r : rows_) keys.push_back(MakeSortKey(r.texts[column], formats));
  const int sign = ascending ? 1 : -1;
  auto compare = [&](int a, int b) {
    // Ascending puts unchecked rows first; a check never set counts as unchecked.
    if (column == 0) {
      // The check state first; equal states (a list without checks) by the texts.
      const int checked = Order(rows_[a].check > 0, rows_[b].check > 0);
      if (checked != 0) return sign * checked;
    }
    return sign * CompareSortKeys(keys[a], keys[b]);
  };
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // The comparison picks its reading pair by pair, so a mixed column need not give the strict weak
  // ordering that std::sort requires; this sort bounds its scans by lo and hi. It is not stable:
  // rows that compare equal may change places.
  MiddlePivotQuickSort(order, 0, n - 1, compare);
  std::vector<ReportRow> sorted;
  sorted.reserve(n);
  // An order of {2, 0, 1} puts old row 2 first. Each row moves whole, so selection, focus and
  // check go with it.
  for (int i : order) sorted.push_back(std::move(rows_[i]));
  keys.clear();  // they view the texts just moved
  // The rows keep the colours they were given: a sort never repaints them.
  rows_ = std::move(sorted);
  return true;
}

}  // namespace common
