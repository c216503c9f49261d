/*
 * Keeps the program's settings in memory and translates between their stored text and usable
 * values. The Load methods read through the settings functions, and the Save and Put methods write
 * back and return the result of the write. Types such as Switch and MatchRate keep the text beside
 * the derived value, so an unusual stored text can survive a save. TheSettings gives callers one
 * shared, writable instance.
 */
#include "common/AppSettings.h"

#include <utility>

#include "common/Convert.h"

namespace common {

namespace {

bool IsYesNo(settings::Form form) {
  return form == settings::Form::UpperYesNo || form == settings::Form::CapYesNo;
}

}  // namespace

// Keeps a pointer to the key, which must outlive the switch.
Switch::Switch(const settings::Key& key, bool on)
    : key_(&key), on_(on), text_(on ? settings::OnText(key.form) : settings::OffText(key.form)) {}

// False when the loaded text is neither of the form's two spellings; on_ still has a value then.
bool Switch::Understood() const {
  return text_ == settings::OnText(key_->form) || text_ == settings::OffText(key_->form);
}

void Switch::Load() {
  // The numeric forms are read with the integer reader, so their text is the number it gives.
  text_ = IsYesNo(key_->form) ? settings::ReadText(*key_)
                              : std::to_wstring(settings::ReadNumber(*key_));
  // The yes/no forms are on just for their exact on text, while a number is on unless it is 0, so
  // 2 counts as on.
  on_ = IsYesNo(key_->form) ? text_ == settings::OnText(key_->form) : text_ != L"0";
}

void Switch::Set(bool on) {
  // An unchanged state leaves the loaded text alone: after loading 2, Set(true) keeps 2 and does
  // not replace it with the standard text.
  if (on == on_) return;
  on_ = on;
  text_ = on ? settings::OnText(key_->form) : settings::OffText(key_->form);
}

bool Switch::Save() const { return settings::WriteText(*key_, text_); }

bool Switch::Put(bool on) {
  Set(on);
  return Save();
}

// Option3 gives 3; Option7, Option12 or option3 gives 0, meaning no known scheme.
int ImeSchemeNumber(std::wstring_view text) {
  if (text.size() == 7 && text.starts_with(L"Option") && text[6] >= L'1' && text[6] <= L'6') {
    return text[6] - L'0';
  }
  return 0;
}

void InputMethodSettings::Load() {
  namespace keys = settings::keys;
  enabled.Load();
  scheme = ImeSchemeNumber(settings::ReadText(keys::ImeOption));
  for (Switch* s : {&fullPinyin, &abbreviatedPinyin, &wubi, &digitKeys, &punctuation,
                    &singleCandidate}) {
    s->Load();
  }
  candidateCount = settings::ReadNumber(keys::ImeFiveTen);
}

bool InputMethodSettings::SaveScheme() const {
  // A scheme of 0 from an unknown text is not written, so the stored text stays as it is.
  if (scheme < 1 || scheme > 6) return false;
  return settings::WriteText(settings::keys::ImeOption, L"Option" + std::to_wstring(scheme));
}

void MatchRate::Load() { Take(settings::ReadText(settings::keys::MatchRate)); }

void MatchRate::Take(std::wstring text) {
  text_ = std::move(text);
  // The text is a percentage: 75 gives a threshold of 0.75.
  threshold_ = static_cast<float>(StringToInt(text_)) / 100.0f;
}

bool MatchRate::Put(std::wstring text) {
  Take(std::move(text));
  return settings::WriteText(settings::keys::MatchRate, text_);
}

// The cast drops the fraction, so 0.755 gives 75. Changes the text in memory without storing it.
void MatchRate::TextFromThreshold() { text_ = std::to_wstring(static_cast<int>(threshold_ * 100.0f)); }

void ProjectType::Load() { text_ = settings::ReadText(settings::keys::ProjectType); }

bool ProjectType::Save() const { return settings::WriteText(settings::keys::ProjectType, text_); }

// Compares with WorkModeText so that reading and writing share one spelling; unknown text becomes
// Other.
WorkMode WorkModeOf(std::wstring_view text) {
  if (text == WorkModeText(WorkMode::Rtf)) return WorkMode::Rtf;
  if (text == WorkModeText(WorkMode::Doc)) return WorkMode::Doc;
  return WorkMode::Other;
}

std::wstring_view WorkModeText(WorkMode mode) {
  switch (mode) {
    case WorkMode::Rtf:
      return L"Rtf";
    case WorkMode::Doc:
      return L"Doc";
    case WorkMode::Other:
      break;
  }
  return {};
}

void AppSettings::LoadWorkMode() { workMode = WorkModeOf(settings::ReadText(settings::keys::Mode)); }

bool AppSettings::SaveWorkMode() const {
  const std::wstring_view text = WorkModeText(workMode);
  // Other has no text of its own, so nothing is written and the stored mode is kept.
  if (text.empty()) return false;
  return settings::WriteText(settings::keys::Mode, text);
}

AppSettings& TheSettings() {
  // Built on the first call, so it can be used whatever the order in which other static objects
  // are initialised.
  static AppSettings settings;
  return settings;
}

}  // namespace common
