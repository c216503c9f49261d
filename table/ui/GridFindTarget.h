// The find dialog's target over the segment grid.
#pragma once
#include <memory>

#include "editor/GridFind.h"

namespace table::ui {

class CGridCtrl;

// Follows the grid while it lives; once it is gone the target finds and writes nothing.
std::unique_ptr<editor::GridFindTarget> MakeGridFindTarget(CGridCtrl& grid);

}  // namespace table::ui
