/*
 * Carries out the option commands and keeps switches that depend on each other in step. Some
 * values live in the application settings, others in the document, and a handler flips its own
 * before it adjusts the related ones. TM+ and VU++ need the local memory, so switching either on
 * switches it on and switching it off clears both; paragraph mode and custom delimiters put each
 * other out. The last two functions turn the delimiter list into "|" text and back.
 */
#include "document/Options.h"

#include "common/AppSettings.h"
#include "common/Convert.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"

namespace doc {
namespace settings = common::settings;
namespace keys = common::settings::keys;

namespace {

// Flips a switch of the document and writes it under key.
void Flip(CVelumirDoc& doc, bool DocSwitches::*which, const settings::Key& key) {
  // Read once before the change, so the document and the stored setting get the same value.
  const bool on = !(doc.Switches().*which);
  doc.SetSwitch(which, on);
  settings::WriteSwitch(key, on);
}

// The local memory switched on for TM+ and VU++: [LIB] TM is written, [PRETRANS] LOCALTM keeps
// the value the user chose for it.
void LocalTmOnForRepair() {
  common::TheSettings().localTmFirst.Set(true);
  settings::WriteSwitch(keys::Tm, true);
}

}  // namespace

void CycleOptions::ToggleLocalTm() {
  common::AppSettings& s = common::TheSettings();
  s.localTmFirst.Set(!s.localTmFirst.On());
  // The state is stored in two places: here under the Tm key, then by Save under the switch's own.
  // LocalTmOnForRepair writes only the first.
  settings::WriteSwitch(keys::Tm, s.localTmFirst.On());
  s.localTmFirst.Save();
  // Switching on leaves TM+ and VU++ as they are; only switching off has to clear them.
  if (s.localTmFirst.On()) return;
  s.tmPlus.Put(false);
  s.tmPlusPlus.Put(false);
}

// Switching TM+ off again leaves the local memory on.
void CycleOptions::ToggleTmPlus() {
  common::Switch& tmPlus = common::TheSettings().tmPlus;
  tmPlus.Toggle();
  if (tmPlus.On()) LocalTmOnForRepair();
}

void CycleOptions::ToggleTmPlusPlus() {
  common::AppSettings& s = common::TheSettings();
  s.tmPlusPlus.Toggle();
  // From all three off, this leaves VU++, the local memory and TM+ on; a second call takes back
  // only VU++.
  if (s.tmPlusPlus.On()) {
    LocalTmOnForRepair();
    s.tmPlus.Put(true);
  } else if (editor::ICurSent* curSent = doc_.Links().curSent) {
    // Without VU++ the unit markup it put into the editor means nothing.
    curSent->StripUnitMarkup();
  }
}

void CycleOptions::ToggleMatchOnly100() { Flip(doc_, &DocSwitches::matchOnly100, keys::MatchOnly100); }

void CycleOptions::SetMatchRate(const std::wstring& text) {
  // Without the ribbon the text is ignored and the stored rate stays.
  if (!common::TheSettings().Ribbon()) return;
  common::TheSettings().matchRate.Put(text);
}

void CycleOptions::ToggleParagraphMode() {
  const bool on = !doc_.Switches().paragraphMode;
  doc_.SetSwitch(&DocSwitches::paragraphMode, on);
  // Only switching on touches the other mode; switching off does not bring custom delimiters back.
  // ToggleCustomDelimiters mirrors this.
  if (on) doc_.SetSwitch(&DocSwitches::customDelimiters, false);
}

void CycleOptions::ToggleCustomDelimiters() {
  const bool on = !doc_.Switches().customDelimiters;
  doc_.SetSwitch(&DocSwitches::customDelimiters, on);
  if (on) doc_.SetSwitch(&DocSwitches::paragraphMode, false);
}

void CycleOptions::ToggleNonDelimiters() {
  doc_.SetSwitch(&DocSwitches::useNonDelimiters, !doc_.Switches().useNonDelimiters);
}
void CycleOptions::ToggleWordDirect() {
  doc_.SetSwitch(&DocSwitches::wordDirect, !doc_.Switches().wordDirect);
}
void CycleOptions::ToggleNewWordCloud() { doc_.SetNewWordCloud(!doc_.NewWordCloud()); }

void CycleOptions::ToggleLineBreakDelimiter() {
  common::TheSettings().lineBreakDelimiter.Toggle();
}

void CycleOptions::ToggleTabDelimiter() { common::TheSettings().tabDelimiter.Toggle(); }

// Each item gets a bar in front: "a" and "b" give "|a|b", and no items give an empty text.
std::wstring DelimiterListText(const std::vector<std::wstring>& items) {
  std::wstring text;
  for (const std::wstring& item : items) text += L"|" + item;
  return text;
}

std::vector<std::wstring> DelimiterItems(std::wstring_view listText) {
  std::vector<std::wstring> items;
  std::size_t start = 0;
  while (start < listText.size()) {
    std::size_t end = listText.find(L'|', start);
    if (end == std::wstring_view::npos) end = listText.size();
    // Empty pieces are dropped, which also takes care of the leading bar: "|a||b" gives "a" and
    // "b". An item that itself contains a bar would come back as two.
    if (end > start) items.emplace_back(listText.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace doc
