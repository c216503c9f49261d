// The segment grid's image list.
#pragma once
#include "services/table/GridTypes.h"

typedef struct _cairo cairo_t;

namespace table {

// The grid's image list: images of one size, drawn unscaled.
class IGridImageList {
 public:
  virtual ~IGridImageList() = default;
  virtual int GetImageCount() const = 0;
  virtual CellSize GetImageSize() const = 0;
  virtual void Draw(cairo_t* cr, int index, int x, int y) = 0;
};

}  // namespace table
