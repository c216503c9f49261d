// The interface part every in-place editor of the segment grid has.
#pragma once

namespace table {

// The interface part of an in-place editor; EndEdit ends the edit.
class IInPlaceEdit {
 public:
  IInPlaceEdit() = default;
  virtual ~IInPlaceEdit() = default;
  virtual void EndEdit() = 0;
};

}  // namespace table
