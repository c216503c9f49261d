// The segments of the bilingual document behind the table view, as rows. Row N is the N-th
// well-formed segment "{0>" source "<}" value "{>" target "<0}" counted from the top; a
// malformed one is no row. Loading, the row writer and the structural edits all find their
// segment through one SegmentLocator, so they count alike whatever the file holds.
#pragma once
#include <string>
#include <vector>

#include "richtext/OleRichEditCtrl.h"
#include "richtext/segments/SegmentView.h"
#include "richtext/segments/SentenceSettings.h"

namespace table {

class SegmentLocator {
 public:
  explicit SegmentLocator(rt::Editor& editor) : editor_(editor), view_(editor, settings_) {}

  // The first well-formed segment whose "{0>" lies at or after from.
  bool NextFrom(rt::Pos from, rt::seg::FoundSegment& out);
  // The last well-formed segment whose "{0>" lies before before.
  bool PreviousBefore(rt::Pos before, rt::seg::FoundSegment& out);
  // The segment of row (1 the first), stepping from the row found last.
  bool Row(int row, rt::seg::FoundSegment& out);
  // Forgets the row found last: the next Row counts from the top (after a structural edit).
  void Reset() { cacheRow_ = 0; }

 private:
  bool ParseAt(rt::Pos p, rt::seg::FoundSegment& out);

  rt::Editor& editor_;
  rt::seg::FixedSentenceSettings settings_;
  rt::seg::SegmentView view_;
  int cacheRow_ = 0;
  rt::Pos cachePos_ = 0;
};

// One row as the table shows it: source and target as RTF with their objects masked and the
// revision marks in display form, the stored value as plain text (not shown).
struct SegmentRow {
  std::wstring source;
  std::wstring value;
  std::wstring target;
  // A line break lies between this segment and the next "{0>": the next row starts a paragraph.
  bool endsParagraph = false;
};

// The display form of a source range's RTF, and of a target range's given that source.
std::wstring SourceCellText(const std::wstring& sourceRtf);
std::wstring TargetCellText(const std::wstring& targetRtf, const std::wstring& sourceRtf);

// Every row of the document, top to bottom.
std::vector<SegmentRow> ReadSegmentRows(rt::COleRichEditCtrl& editor);

}  // namespace table
