/*
 * Turns a dictionary's user entries into display rows and writes an edited row back into the
 * member's tables. LoadEntries must run before Fill, which splits the lines it left. Fill adds to
 * rows and hiddenTails_ together, so one index serves both, and SaveRow relies on that to find the
 * fields the row did not show.
 */
#include "dict/DictCheck.h"

#include <utility>

#include "common/StringUtil.h"
#include "dict/CDict.h"
#include "dict/IDict.h"

namespace dict {

bool DictCheckPresenter::AsksBeforeListing(const IDict* member) {
  return member && member->userFlagTable &&
         member->userFlagTable->Count() > kLargeUserDictionary;
}

void DictCheckPresenter::LoadEntries(const CDict& dictionary) {
  entryLines.clear();
  dictionary.ListUserEntries(entryLines);
  entryCountText = std::to_wstring(entryLines.size());
}

void DictCheckPresenter::Fill() {
  countText = std::to_wstring(entryLines.size());
  if (entryLines.empty()) {
    rangeText = L"0/" + countText;
    return;
  }
  rangeText = L"1-" + countText + L"/" + countText;
  rows.clear();
  hiddenTails_.clear();
  rows.reserve(entryLines.size());
  hiddenTails_.reserve(entryLines.size());
  std::vector<std::wstring> parts;
  for (const std::wstring& line : entryLines) {
    common::SplitToArray(line, L"^", parts, 1);
    // A line skipped here still counts in countText, so there can be fewer rows than the range
    // text says.
    if (parts.size() < 2 || parts[1].empty()) continue;
    DictCheckRow& row = rows.emplace_back();
    for (std::size_t i = 0; i < row.size() && i < parts.size(); ++i) row[i] = std::move(parts[i]);
    std::wstring& tail = hiddenTails_.emplace_back();
    // For "a^b^c^d^e^f^g" the cells take a to e and the tail becomes "^f^g", ready to be appended
    // to a value.
    for (std::size_t i = row.size(); i < parts.size(); ++i) tail.append(L"^").append(parts[i]);
  }
}

bool DictCheckPresenter::SaveRow(IDict& member, int row, const DictCheckRow& cells) {
  modified = 1;
  if (row < 0 || !member.baseTable) return false;
  const std::wstring& head = cells[0];
  if (head.empty()) return false;
  std::wstring value = cells[1];
  // Empty cells keep their separator so that later fields hold their place: "b" with three empty
  // cells gives "b^^^".
  for (std::size_t i = 2; i < cells.size(); ++i) value.append(L"^").append(cells[i]);
  // Fields the list does not show would otherwise be lost by the save.
  if (static_cast<std::size_t>(row) < hiddenTails_.size()) value += hiddenTails_[row];
  member.baseTable->Set(head, value);
  const std::wstring* flag = member.userFlagTable ? member.userFlagTable->Find(head) : nullptr;
  // Only a head without a flag, or with "d", is changed to "n"; any other flag stays.
  if (member.userFlagTable && (!flag || *flag == L"d")) {
    member.userFlagTable->Set(head, L"n");
    member.AddPhrasePrefixes(head);
    member.modified = 1;
  }
  return true;
}

}  // namespace dict
