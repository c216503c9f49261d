// The record of the lexicon entry dialog that the aids and the term lists fill and the
// application's dialog shows.
#pragma once
#include <string>

namespace aids {

// The five fields of the lexicon entry dialog (CAdjustMeansDlg) and the unit of the current
// sentence it shows (-1 none), as the aids' and the term lists' clients open it.
struct AdjustMeansEntry {
  std::wstring word;
  std::wstring translation;
  std::wstring association;
  std::wstring partOfSpeech;
  std::wstring other;
  int unitIndex = -1;
  // Set by a caller before the dialog opens: the source-conversion button copies the source
  // without blanks to the clipboard instead of lower-casing it.
  bool copyMode = false;
};

}  // namespace aids
