// Rules of the segment grid's sentence commands that need no window: the replace rule for a
// translation arriving for a row, the unsaved bits a row write stands for, and the QC stop flag
// of the grid's confirm.
#pragma once
#include <string_view>

#include "services/table/GridTypes.h"

namespace table {

class GridModel;

// The background of the row's number cell: consecutive rows with the same one are a paragraph.
Colour ParagraphColour(GridModel& model, int row);

// Set by a confirm the QC prompt stopped, cleared when a confirm goes past the check; the
// table view's confirm and the grid's confirm command read it right after the confirm.
int QcStopFlag();  // 0 at start
void SetQcStopFlag(int flag);

enum class ResultReplace { Replace, Keep, Ask };

// A translation for a row whose present target is blank replaces it; otherwise the table
// settings' choice decides ([RQX60] CLOUDREPLACE, as its dialog labels it): 1 "是" replaces,
// 2 "否" keeps, 0 "每次提示" and any other value ask.
ResultReplace ReplaceRuleFor(std::wstring_view presentTarget, int cloudReplace);

// The grid's unsaved bits that a row write of these field digits stands for ("1" source,
// "2" and "3" the target side).
int UnsavedBitsOf(std::wstring_view fields);

// The question before a translation replaces a row's target.
inline constexpr std::wstring_view kReplaceTargetQuestion = L"译文框中有内容，是否替换？";
// The refusal of a join across paragraphs.
inline constexpr std::wstring_view kMergeAcrossParagraphs = L"由于上下两句不在同一段落，拒绝合并！";
// The values of rows the grid makes and of cloud results.
inline constexpr std::wstring_view kNewRowValue = L"00";
inline constexpr std::wstring_view kNoChanging = L"[[no changing]]";

}  // namespace table
