// The state of the input method's settings dialog and its click rules, apart from its window:
// choosing a scheme ticks all three of its methods and clears the other schemes' boxes;
// unticking the input method unticks the digit keys (ticking it again does not tick them).
#pragma once
#include "services/IChineseInputDialog.h"

namespace aids {

enum class ImeMethod { Abbreviated, Full, Wubi };

class ChineseInputSettings {
 public:
  // A new dialog: no scheme chosen, every box clear, five candidates.
  app::ChineseInputChoices choices;
  // "交互区内容优先": ticked at every opening; it changes nothing.
  bool interPartFirst = true;

  // Scheme 1 to 6.
  void OnSchemeRadio(int scheme);
  void OnMethodCheck(int scheme, ImeMethod method);
  void OnEnableCheck();
  void OnDigitsCheck() { choices.digitKeys = !choices.digitKeys; }
  void OnPunctuationCheck() { choices.punctuation = !choices.punctuation; }
  void OnSingleDirectCheck() { choices.singleCandidate = !choices.singleCandidate; }
  // Each chooses its own option, also when it is chosen already.
  void OnFiveCandidates() { choices.tenCandidates = false; }
  void OnTenCandidates() { choices.tenCandidates = true; }
  void OnInterPartFirstCheck() { interPartFirst = !interPartFirst; }

  static bool& Box(app::ImeSchemeBoxes& boxes, ImeMethod method);
};

// The help text of the input method, in the table folder.
std::wstring ChineseInputHelpPath();
// Opens it with the desktop's program for text; a missing file is reported in a box. False
// when it is missing or no program could be started.
bool OpenChineseInputHelp();

}  // namespace aids
