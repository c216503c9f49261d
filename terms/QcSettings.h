// The QC switches of config.ini [QC], read when the document is made and changed by the options
// dialog, and the memory of the prompt that asks whether a translation with findings is saved.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "common/Settings.h"

namespace terms {

// In the order of the options dialog, which is also the order the keys are written in.
enum class QcSwitch {
  DigitalCheck,     // numbers of the source missing from the target
  NoTargetUnit,     // special words kept from the source
  SpaceAuto,        // misplaced blanks
  SmallBig,         // capitals after punctuation (an integer key)
  TargetUnits,      // empty or short target
  TermConsistancy,  // stored and shown only
  TermMissing,      // terms
  TemplateMissing,  // templates
  ClickPrompt,      // read by the interactive area
};
inline constexpr std::size_t kQcSwitchCount = 9;

struct QcSwitches {
  std::array<bool, kQcSwitchCount> on{};
  bool operator[](QcSwitch s) const { return on[static_cast<std::size_t>(s)]; }
  bool& operator[](QcSwitch s) { return on[static_cast<std::size_t>(s)]; }
  bool operator==(const QcSwitches&) const = default;
};

// One switch as the options dialog shows it.
struct QcOptionRow {
  QcSwitch which;
  const common::settings::Key& key;
  int controlId;
  std::wstring_view text;
};
const std::array<QcOptionRow, kQcSwitchCount>& QcOptionRows();

// The process-wide switches; all off until they are loaded.
const QcSwitches& QcSettings();
void UseQcSettings(const QcSwitches& switches);
void SetQcSwitch(QcSwitch which, bool on);

// The nine keys as config.ini holds them: a text switch is on exactly when it is "YES",
// SmallBig when its number is not 0; missing keys are off.
QcSwitches ReadQcSwitches();
// QcSettings from config.ini.
void LoadQcSettings();
// Makes the switches the process-wide ones and writes the nine keys in dialog order ("YES" or
// "NO"; SmallBig "1" or "0").
void SaveQcSettings(const QcSwitches& switches);

// What the prompt after findings remembers for the life of the process; never stored.
struct QcPromptMemory {
  bool rememberChoice = false;  // the prompt's check box "记住我的选择，不再提示"
  bool doNotSave = false;       // the answer given at the last prompt
};
const QcPromptMemory& QcPrompt();
void SetQcPrompt(QcPromptMemory memory);
void SetQcRememberChoice(bool remember);
void SetQcDoNotSave(bool doNotSave);

}  // namespace terms
