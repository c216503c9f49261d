// The texts of one row of the segment grid, what a write of a row into the bilingual document
// did, and the translator's notice of a row the document did not take.
#pragma once
#include <string>

namespace table {

// The texts of a sentence row: its source, match field and target (columns 1, 2, 3).
struct SegmentTexts {
  std::wstring source, matchField, target;
};

// What a write of one row into the bilingual document did.
enum class SegmentUpdate {
  Unchanged,  // nothing needed writing
  Written,
  Failed,     // the document did not take the row: the grid keeps it as changed
};

// The translator's notice of a row the document did not take.
inline std::wstring RowNotWrittenMessage(int row) {
  return L"第" + std::to_wstring(row) + L"句未能写入双语文件，表格中的修改仍保留，请检查文件后再保存。";
}

}  // namespace table
