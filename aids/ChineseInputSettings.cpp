/*
 * Applies the clicks of the input method's settings dialog to the choices member, and finds and
 * opens the help text. Schemes are counted from 1 while their boxes are stored from 0, so a scheme
 * number outside the list is ignored before it is used as an index.
 */
#include "aids/ChineseInputSettings.h"

#include "aids/ImeVelumir.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/ui.h"

namespace aids {

void ChineseInputSettings::OnSchemeRadio(int scheme) {
  if (scheme < 1 || scheme > static_cast<int>(choices.boxes.size())) return;
  choices.scheme = scheme;
  for (std::size_t k = 0; k < choices.boxes.size(); ++k) {
    const bool chosen = static_cast<int>(k) + 1 == scheme;
    choices.boxes[k] = {chosen, chosen, chosen};
  }
}

void ChineseInputSettings::OnMethodCheck(int scheme, ImeMethod method) {
  if (scheme < 1 || scheme > static_cast<int>(choices.boxes.size())) return;
  // Box returns a reference into the stored choices, so the toggle lands there; scheme 2 changes
  // boxes[1].
  bool& box = Box(choices.boxes[static_cast<std::size_t>(scheme - 1)], method);
  box = !box;
}

void ChineseInputSettings::OnEnableCheck() {
  if (choices.enabled) {
    choices.enabled = false;
    choices.digitKeys = false;
  } else {
    choices.enabled = true;
  }
}

bool& ChineseInputSettings::Box(app::ImeSchemeBoxes& boxes, ImeMethod method) {
  switch (method) {
    case ImeMethod::Abbreviated: return boxes.abbreviatedPinyin;
    case ImeMethod::Full: return boxes.fullPinyin;
    case ImeMethod::Wubi: break;
  }
  // Wubi leaves the switch to end here, so every path returns a box.
  return boxes.wubi;
}

namespace {
constexpr wchar_t kHelpName[] = L"澄澜输入法说明.txt";
}

std::wstring ChineseInputHelpPath() { return ImeTableFolder() + kHelpName; }

bool OpenChineseInputHelp() {
  const std::wstring path = ChineseInputHelpPath();
  // Checked first so that a missing file gets its own message instead of a failed start.
  if (!platform::FileExists(path)) {
    platform::ShowMessage(std::wstring(kHelpName) + L" 文件未能找到！", L"错误警告",
                          platform::Buttons::Ok, platform::Icon::Error);
    return false;
  }
  return platform::ShellOpen(path);
}

}  // namespace aids
