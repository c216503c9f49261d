#pragma once
// Which way a find runs from the caret or the last hit: shared by the text views' and the
// table's find.

namespace common {

enum class FindDirection { Up, Down, All };

}  // namespace common
