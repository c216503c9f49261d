// The built-in input method's settings dialog behind an interface: the aids' windows make it, the
// application's settings commands show it.
#pragma once
#include <array>
#include <functional>
#include <memory>

namespace app {

// The built-in input method's settings dialog, as the settings commands fill and read it. A
// new dialog holds its own defaults; schemes are numbered 1 to 6, 0 selects none.
struct ImeSchemeBoxes {
  bool abbreviatedPinyin = false;  // 简拼
  bool fullPinyin = false;         // 全拼
  bool wubi = false;               // 五笔
};
struct ChineseInputChoices {
  int scheme = 0;
  std::array<ImeSchemeBoxes, 6> boxes{};
  bool tenCandidates = false;  // "10个候选项", else "5个候选项"
  bool enabled = false;        // "启用澄澜中文输入法"
  bool digitKeys = false;      // "数字键"
  bool punctuation = false;    // "标点符号"
  bool singleCandidate = false;  // "单候直入"
};
class IChineseInputDialog {
 public:
  virtual ~IChineseInputDialog() = default;
  virtual ChineseInputChoices& Choices() = 0;
  // True when the user closed it with OK.
  virtual bool ShowModal() = 0;
};
// Makes the dialog; the aids' windows give the program one.
using ChineseInputDialogMaker = std::function<std::unique_ptr<IChineseInputDialog>()>;

}  // namespace app
