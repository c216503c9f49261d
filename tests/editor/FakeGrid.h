// A segment grid and table view that keep every call an in-place editor makes, in order, and
// answer from fields a test sets.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/table/IEditGrid.h"
#include "services/table/IEditGridView.h"
#include "services/table/SegmentUpdate.h"

namespace editor_test {

// Plays both interfaces of the grid for one editor, so a test passes the same object as grid and
// as view. Writes, commits, timers and confirmations append one line of text to the shared log,
// which tests read whole or through a prefix. Reads leave no line, and unsaved flags and focus
// requests go to their own fields, so an empty log doesn't prove that the editor asked for
// nothing. Cell texts live in one map keyed by row and column, which the test fills and the
// editor's writes change.
class FakeGrid : public table::IEditGrid, public table::IEditGridView {
 public:
  std::vector<std::wstring> calls;
  std::map<std::pair<int, int>, std::wstring> cells;
  std::map<std::pair<int, int>, int> neededHeights;
  int currentRow = 1;
  int unsavedFlags = 0;
  int focused = 0;
  bool confirmPasses = true;
  table::SegmentUpdate updateResult = table::SegmentUpdate::Written;

  // The lookup adds an empty entry for a cell not set before, so an unset cell reads as empty text
  // and the method can't be const.
  std::wstring GetItemText(int row, int column) override { return cells[{row, column}]; }
  std::wstring GetCurrentRowText(int column) override { return cells[{currentRow, column}]; }
  void SetItemText(int row, int column, const std::wstring& text) override {
    cells[{row, column}] = text;
    Log(L"SetItemText " + Cell(row, column) + L" " + text);
  }
  // Answers -1 for a cell whose height the test has not set.
  int CellNeededHeight(int row, int column) override {
    const auto it = neededHeights.find({row, column});
    return it == neededHeights.end() ? -1 : it->second;
  }
  void SetRowHeight(int row, int height) override {
    Log(L"SetRowHeight " + std::to_wstring(row) + L" " + std::to_wstring(height));
  }
  void SplitSentenceAtCaret(const std::wstring& before, const std::wstring& after) override {
    Log(L"Split " + before + L" | " + after);
  }
  void CommitRowToDocument(const std::wstring& source, const std::wstring& matchValue,
                           const std::wstring& target) override {
    Log(L"Commit [" + source + L"] [" + matchValue + L"] [" + target + L"]");
  }
  void CommitRowAndTranslate(const std::wstring& source, const std::wstring& matchValue,
                             const std::wstring& target) override {
    Log(L"CommitAndTranslate [" + source + L"] [" + matchValue + L"] [" + target + L"]");
  }
  void ClearMouseFlag() override { Log(L"ClearMouseFlag"); }
  void AddUnsavedFlags(int bits) override { unsavedFlags |= bits; }
  void SetTimer(int id, int milliseconds) override {
    Log(L"SetTimer " + std::to_wstring(id) + L" " + std::to_wstring(milliseconds));
  }
  void TakeFocus() override { ++focused; }

  // Only logs and answers; the cell map stays as it was, even when the result is a failure.
  table::SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchValue,
                    const std::wstring& target, int row, std::wstring_view fields,
                    int flag) override {
    Log(L"UpdateSegment [" + source + L"] [" + matchValue + L"] [" + target + L"] " +
        std::to_wstring(row) + L" " + std::wstring(fields) + L" " + std::to_wstring(flag));
    return updateResult;
  }
  std::optional<table::SegmentTexts> ConfirmCurrentSentence(const std::wstring& matchValue,
                                                            int row) override {
    // Logged before the outcome is decided, so a refused confirmation shows in the log too.
    Log(L"Confirm " + matchValue + L" " + std::to_wstring(row));
    if (!confirmPasses) return std::nullopt;
    return table::SegmentTexts{cells[{row, 1}], matchValue, cells[{row, 3}]};
  }

  // The calls whose text begins with prefix.
  std::vector<std::wstring> CallsOf(std::wstring_view prefix) const {
    std::vector<std::wstring> out;
    for (const std::wstring& c : calls) {
      // A longer call name matches its shorter beginning: "Commit" also finds the
      // "CommitAndTranslate" lines, while "Commit [" does not.
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    }
    return out;
  }

 private:
  static std::wstring Cell(int row, int column) {
    return std::to_wstring(row) + L"," + std::to_wstring(column);
  }
  void Log(std::wstring call) { calls.push_back(std::move(call)); }
};

}  // namespace editor_test
