// The notifications the segment grid sends: the header, the item and the end of a cell edit.
#pragma once
#include <cstdint>
#include <string>

namespace table {

// The header and item of the grid's notifications.
struct GridNotifyHeader {
  const void* window = nullptr;  // the window that sends it
  int id = 0;                    // its control identifier
  int code = 0;
};
inline constexpr unsigned GVIF_TEXT = 0x001;
inline constexpr unsigned GVIF_PARAM = 0x004;
inline constexpr int GVN_ENDLABELEDIT = -176;

struct GridItem {
  int row = 0;
  int col = 0;
  unsigned mask = 0;
  std::wstring text;
  std::intptr_t lParam = 0;
};
struct GridDispInfo {
  GridNotifyHeader hdr;
  GridItem item;
};

}  // namespace table
