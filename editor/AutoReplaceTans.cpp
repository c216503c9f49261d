/*
 * Translates the two stored table settings into radio-button states and back; 5 and 5, for
 * example, check no button.
 */
#include "editor/AutoReplaceTans.h"

namespace editor {

TableSettingButtons ButtonsForTableSettings(int cloudReplace, int toBilFile) {
  TableSettingButtons b;
  b.replaceEveryTime = cloudReplace == 0;
  b.replaceYes = cloudReplace == 1;
  b.replaceNo = cloudReplace == 2;
  b.saveNo = toBilFile == 0;
  b.saveYes = toBilFile == 1;
  return b;
}

void ReadTableSettingButtons(const TableSettingButtons& b, int& cloudReplace, int& toBilFile) {
  if (b.replaceEveryTime) cloudReplace = 0;
  if (b.replaceYes) cloudReplace = 1;
  if (b.replaceNo) cloudReplace = 2;
  // With both save buttons checked, "否" wins and the result is 0.
  toBilFile = !b.saveNo && b.saveYes ? 1 : 0;
}

}  // namespace editor
