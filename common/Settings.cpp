/*
 * Turns each Key record into a file, section, name and value form, and reads or writes that one
 * entry. ReadText and ReadNumber exist both for a path and for a loaded ProfileFile, and each
 * hands over to the other when the key's form belongs to the other reader. The writers all end in
 * WriteText, which also tells the user when config.ini cannot be saved. The only changing state
 * here is an atomic flag that keeps a run of such failures to one message.
 */
#include "common/Settings.h"

#include <atomic>

#include "common/Direction.h"
#include "common/Globals.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Utf.h"
#include "platform/ui.h"

namespace common::settings {
namespace {

using namespace keys;

// clang-format off
constexpr const Key* kAllKeys[] = {
    &S2T, &Ribbon, &Lib, &Term, &MatchRate, &AutoPopMatch, &Qc, &ProofMark, &QaBarPrompt,
    &Pws12, &Pws21, &CloudReplace, &ToBilFile, &F2, &F2DialogInitial, &F2Term, &SlashL, &SlashT,
    &Mode, &OriHide, &OldWord,
    &Tm, &TmPlus, &VuPlusPlus, &MatchOnly100, &LibEc, &LibCe,
    &LocalTm, &TermNew, &Term2Agi, &TermNewAgi, &Api, &Traffic, &CaFile, &CredentialKey, &ServerUrl, &IpEchoUrl, &PluginSignKey, &JobTimeout,
    &DigitalCheck, &NoTargetUnit, &SpaceAuto, &SmallBig, &TargetUnits, &TermConsistancy,
    &TermMissing, &TemplateMissing, &ClickPrompt,
    &CurSentFontSize, &InterPartFontSize, &InterPartFontSizeRibbon, &SetTop, &TermOnly,
    &Category, &QaToolbar, &InterPartView, &CurSentView,
    &ImeEnable, &ImeOption, &ImeQp, &ImeJp, &ImeWb, &ImeDigits, &ImeSymbolDefault, &ImeSingleIn,
    &ImeFiveTen, &EnglishPrompt,
    &SentenceDelimiters, &NonDelimiters, &ProjectType, &SoftVersion,
    &UserName, &UserCode, &NickName, &NickNameOld, &MobilePhone, &UserKey, &LoginVerifyCode,
    &F2Api,
    &IndexVersion, &IndexDirection, &IndexLibName, &IndexComment,
    &ProjectCreator, &ProjectCreateTime, &ProjectTitle, &ProjectDirection, &LastPos,
};
// clang-format on

bool ReadsAsNumber(Form form) { return form == Form::Number || form == Form::OneZero; }

}  // namespace

// The span views a static array, so it stays valid. The array is filled by hand: a new key must be
// added there too. F2 and F2DialogInitial name the same entry, so a walk over the list meets it
// twice.
std::span<const Key* const> AllKeys() { return kAllKeys; }

std::wstring StorePath(const Key& key, std::wstring_view path) {
  switch (key.store) {
    case Store::Config:
      return ConfigFilePath();
    case Store::F2Api:
      return platform::JoinPath(ProgramFolder(), L"F2Api.ini");
    case Store::Given:
      return std::wstring(path);
  }
  return {};
}

std::wstring KeyName(const Key& key) {
  if (!key.name.empty()) return std::wstring(key.name);
  // An empty code gives an empty name, since substr at position 0 is valid on an empty string.
  return TheDirection().Code().substr(0, 1);
}

namespace {

struct SwitchTexts {
  std::wstring_view on, off;
};

SwitchTexts TextsOf(Form form) {
  if (form == Form::UpperYesNo) return {L"YES", L"NO"};
  if (form == Form::CapYesNo) return {L"Yes", L"No"};
  // Number and Text keys land here too, so WriteSwitch on AutoPopMatch stores "1" or "0".
  return {L"1", L"0"};
}

}  // namespace

std::wstring_view OnText(Form form) { return TextsOf(form).on; }

std::wstring_view OffText(Form form) { return TextsOf(form).off; }

// An empty path or name reads as a missing file or key, so the default comes back.
std::wstring ReadText(const Key& key, std::wstring_view path) {
  // The two readers test the same predicate with opposite results, so the hand-over ends after one
  // step. The default is then defaultNumber: a missing JobTimeout gives "300".
  if (ReadsAsNumber(key.form)) return std::to_wstring(ReadNumber(key, path));
  return platform::ReadProfileString(key.section, KeyName(key), key.defaultText, key.bufferSize,
                                     StorePath(key, path));
}

int ReadNumber(const Key& key, std::wstring_view path) {
  // Here the default comes from defaultText: a missing MatchRate is parsed from "80", and its
  // defaultNumber of 0 plays no part.
  if (!ReadsAsNumber(key.form)) return platform::ProfileLeadingInt(ReadText(key, path));
  return platform::ReadProfileInt(key.section, KeyName(key), key.defaultNumber,
                                  StorePath(key, path));
}

// key.store is not consulted, so the caller must pass the file that StorePath would name.
std::wstring ReadText(const Key& key, const platform::ProfileFile& file) {
  if (ReadsAsNumber(key.form)) return std::to_wstring(ReadNumber(key, file));
  return file.GetString(key.section, KeyName(key), key.defaultText, key.bufferSize);
}

int ReadNumber(const Key& key, const platform::ProfileFile& file) {
  if (!ReadsAsNumber(key.form)) return platform::ProfileLeadingInt(ReadText(key, file));
  return file.GetInt(key.section, KeyName(key), key.defaultNumber);
}

bool ReadSwitch(const Key& key, std::wstring_view path) {
  // The comparison is case-sensitive: "yes" in the file reads as off for both forms.
  if (key.form == Form::UpperYesNo || key.form == Form::CapYesNo)
    return ReadText(key, path) == OnText(key.form);
  return ReadNumber(key, path) != 0;
}

namespace {

// Set once a failed write of the program's settings file was told; cleared by a write that
// succeeds, so a run of failures is told once.
std::atomic<bool> configWriteFailureShown{false};

}  // namespace

void NoteConfigFailureTold() { configWriteFailureShown = true; }

std::wstring UnwrittenSettingsMessage(std::wstring_view path, std::wstring_view reason) {
  return L"设置未能保存到文件" + std::wstring(path) + L"：" + std::wstring(reason);
}

bool WriteText(const Key& key, std::wstring_view value, std::wstring_view path) {
  // An empty name or path fails in the profile writer.
  const std::wstring file = StorePath(key, path);
  const std::wstring name = KeyName(key);
  // Together these tell an update that never ran, a value that Set refused and a save that failed
  // afterwards apart.
  bool reached = false, accepted = false;
  std::string error;
  const bool written = platform::UpdateProfile(
      file,
      [&](platform::ProfileFile& f) {
        reached = true;
        accepted = f.Set(key.section, name, value);
        return accepted;
      },
      &error);
  // Failures in F2Api.ini or a Given file show no message, so their callers must check the result.
  if (key.store != Store::Config || file.empty()) return written;
  if (written) {
    // Fail, fail, succeed, fail therefore shows two messages.
    configWriteFailureShown = false;
  } else if (accepted || !reached) {
    // A file that cannot be read, or a value it takes but cannot keep, is a failed write; a
    // name or value the format refuses is the caller's to handle.
    if (!configWriteFailureShown.exchange(true))
      platform::ShowMessage(UnwrittenSettingsMessage(file, platform::Utf8ToWide(error)));
  }
  return written;
}

bool WriteNumber(const Key& key, int value, std::wstring_view path) {
  // The form is not checked: writing 1 to Qc stores "1", which ReadSwitch takes as off because it
  // expects "YES".
  return WriteText(key, std::to_wstring(value), path);
}

bool WriteSwitch(const Key& key, bool on, std::wstring_view path) {
  return WriteText(key, on ? OnText(key.form) : OffText(key.form), path);
}

std::wstring ReadF2ApiType() { return ReadText(keys::F2Api); }

// The length is not checked here, though the reader returns at most 20 characters.
bool WriteF2ApiType(std::wstring_view code) { return WriteText(keys::F2Api, code); }

}  // namespace common::settings
