// The table view behind the segment grid, as its in-place editors see it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "services/table/SegmentUpdate.h"

namespace table {

// The table view behind the grid.
class IEditGridView {
 public:
  virtual ~IEditGridView() = default;
  // Writes one row back into the bilingual document (fields: the digits of the texts to write,
  // "23" match value and target; flag 1 saves the file).
  virtual SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& matchValue,
                            const std::wstring& target, int row, std::wstring_view fields,
                            int flag) = 0;
  // Confirms the row with that match value through the grid's confirm step and gives the
  // confirmed texts back; nullopt when the quality-control prompt stopped it.
  virtual std::optional<SegmentTexts> ConfirmCurrentSentence(const std::wstring& matchValue,
                                                             int row) = 0;
};

}  // namespace table
