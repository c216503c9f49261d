// The bilingual-table settings ("双语表格设置项") as the dialog's radio buttons show them: the
// cloud-result replace choice ([RQX60] CLOUDREPLACE: 0 the hidden "每次提示", 1 "是", 2 "否")
// and the save-to-bilingual choice ([RQX60] TOBILFILE: 0 "否", 1 "是"). A value without a
// button of its own checks none of its set.
#pragma once

namespace editor {

struct TableSettingButtons {
  bool replaceEveryTime = false;  // 1216, hidden and disabled
  bool replaceYes = false;        // 1212
  bool replaceNo = false;         // 1214
  bool saveNo = false;            // 1056
  bool saveYes = false;           // 1057
  bool operator==(const TableSettingButtons&) const = default;
};

TableSettingButtons ButtonsForTableSettings(int cloudReplace, int toBilFile);

// OK: the replace choice from the first set (unchanged while none of it is checked), the save
// choice 1 exactly when "是" is checked.
void ReadTableSettingButtons(const TableSettingButtons& buttons, int& cloudReplace,
                             int& toBilFile);

}  // namespace editor
