/*
 * Holds the switches in use and the prompt memory as two process-wide values, and moves the
 * switches to and from the settings store through one table. Reading and saving both walk that
 * table, so a switch, its key and its dialog row are tied together in one place. Reading alone
 * changes nothing in use; loading and saving replace the switches in use.
 */
#include "terms/QcSettings.h"

namespace terms {

namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

QcSwitches switchesInUse;
QcPromptMemory promptMemory;

}  // namespace

const QcSwitches& QcSettings() { return switchesInUse; }
void UseQcSettings(const QcSwitches& switches) { switchesInUse = switches; }
void SetQcSwitch(QcSwitch which, bool on) { switchesInUse[which] = on; }

const QcPromptMemory& QcPrompt() { return promptMemory; }
void SetQcPrompt(QcPromptMemory memory) { promptMemory = memory; }
// Changes one field and keeps the last answer, which counts again once the choice is remembered.
void SetQcRememberChoice(bool remember) { promptMemory.rememberChoice = remember; }
void SetQcDoNotSave(bool doNotSave) { promptMemory.doNotSave = doNotSave; }

const std::array<QcOptionRow, kQcSwitchCount>& QcOptionRows() {
  // A row holds a reference to its key, so a table with a row left out does not compile.
  static const std::array<QcOptionRow, kQcSwitchCount> rows = {{
      {QcSwitch::DigitalCheck, keys::DigitalCheck, 1330, L"（阿拉伯）数字（漏译、错译）"},
      {QcSwitch::NoTargetUnit, keys::NoTargetUnit, 1331, L"保留原文的特殊词（缩写词、特殊符号等）"},
      {QcSwitch::SpaceAuto, keys::SpaceAuto, 1235, L"多空格（两个空格、. , ; : - %前的空格）"},
      {QcSwitch::SmallBig, keys::SmallBig, 1213, L"英文大小写（句子中的. , : ; 后）"},
      {QcSwitch::TargetUnits, keys::TargetUnits, 1234, L"翻译不完整（目标语明显不够）"},
      {QcSwitch::TermConsistancy, keys::TermConsistancy, 1328, L"术语一致性"},
      {QcSwitch::TermMissing, keys::TermMissing, 1329, L"术语漏译、错译"},
      {QcSwitch::TemplateMissing, keys::TemplateMissing, 1332, L"模板漏译、错译"},
      {QcSwitch::ClickPrompt, keys::ClickPrompt, 1236, L"点击单元提示（改变背景）"},
  }};
  return rows;
}

QcSwitches ReadQcSwitches() {
  QcSwitches switches;
  for (const QcOptionRow& row : QcOptionRows()) {
    // A SmallBig number of 2 reads as on and is saved back as 1.
    switches[row.which] = row.which == QcSwitch::SmallBig
                              ? settings::ReadNumber(row.key) != 0
                              : settings::ReadText(row.key) == L"YES";
  }
  return switches;
}

void LoadQcSettings() { UseQcSettings(ReadQcSwitches()); }

void SaveQcSettings(const QcSwitches& switches) {
  // The switches take effect before the writes, so the running process uses them whatever happens
  // to the file.
  UseQcSettings(switches);
  for (const QcOptionRow& row : QcOptionRows()) {
    const bool on = switches[row.which];
    if (row.which == QcSwitch::SmallBig) {
      settings::WriteNumber(row.key, on ? 1 : 0);
    } else {
      settings::WriteText(row.key, on ? L"YES" : L"NO");
    }
  }
}

}  // namespace terms
