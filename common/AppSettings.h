// The program's settings as the program uses them: switches as bool, counts as int. Each is read
// from its key at start-up and written back by the command that changes it; the text of a key is
// touched only here and in Settings.h.
#pragma once
#include <string>
#include <string_view>

#include "common/Settings.h"

namespace common {

// A yes/no setting bound to its key. It keeps the text the key held when it was read, so that a
// value the program does not take for its own on or off text (a hand edit such as "yes" for QC)
// reads the way the key's form reads it and goes back to the file as it stood until the user
// changes the setting.
class Switch {
 public:
  Switch(const settings::Key& key, bool on);

  bool On() const { return on_; }
  const settings::Key& Key() const { return *key_; }
  // The text the key is written with: the form's on or off text once set, else the text read.
  const std::wstring& Text() const { return text_; }
  // The text is one the key's form writes ("YES"/"NO", "Yes"/"No", "1"/"0").
  bool Understood() const;

  // Reads the key: on as the form reads it (see settings::ReadSwitch).
  void Load();
  // A changed value takes the form's text; the same value keeps the text it has.
  void Set(bool on);
  // Writes the text to the key; false when the file could not be written.
  bool Save() const;
  // Set and Save.
  bool Put(bool on);
  bool Toggle() { return Put(!on_); }

 private:
  const settings::Key* key_;
  bool on_;
  std::wstring text_;
};

// The input method's options of [CHINESEINPUT]; all read again when its dialog opens.
struct InputMethodSettings {
  Switch enabled{settings::keys::ImeEnable, true};
  // The order of the three schemes, 1 to 6 as "Option1" to "Option6"; 0 for another text, which
  // chooses none (the candidates then come in a fixed order) and is not written back.
  int scheme = 1;
  Switch fullPinyin{settings::keys::ImeQp, true};
  Switch abbreviatedPinyin{settings::keys::ImeJp, true};
  Switch wubi{settings::keys::ImeWb, true};
  Switch digitKeys{settings::keys::ImeDigits, false};
  Switch punctuation{settings::keys::ImeSymbolDefault, false};
  Switch singleCandidate{settings::keys::ImeSingleIn, false};
  int candidateCount = 5;  // 5 or 10

  // Reads every key of [CHINESEINPUT].
  void Load();
  // Writes scheme as "Option1" to "Option6"; nothing for another number.
  bool SaveScheme() const;
};

// "Option1" to "Option6" give 1 to 6, anything else 0.
int ImeSchemeNumber(std::wstring_view text);

// [WORDMODE] Mode: the program's own rich-text view ("Rtf") or editing inside the hosted Word
// view ("Doc"). The key may hold another text (a hand edit, "doc" in lower case); the program
// is then in neither mode: the checks for Doc mode do not take it and neither do those for Rtf
// mode, and the Word-environment command leaves it for the rich-text view.
enum class WorkMode { Rtf, Doc, Other };

// "Rtf" and "Doc" exactly (the letter case too); any other text is WorkMode::Other.
WorkMode WorkModeOf(std::wstring_view text);
// The text Mode is written with; Other has none and is never written.
std::wstring_view WorkModeText(WorkMode mode);

// [RQX60] MatchRate: the lowest rate of a memory hit in per cent. The text stays as it was read
// or typed into the ribbon's box, since the box shows it and the file keeps it; the threshold is
// its whole number over 100 (80 gives 0.8, a text that is no number 0).
class MatchRate {
 public:
  const std::wstring& Text() const { return text_; }
  float Threshold() const { return threshold_; }

  // Reads the key (default "80").
  void Load();
  // The text and the threshold it gives.
  void Take(std::wstring text);
  // Take and write the text to the key; false when the file could not be written.
  bool Put(std::wstring text);
  // The text becomes the threshold's per cent, truncated, as the result panes show it when they
  // are cleared; the file is not written.
  void TextFromThreshold();
  // The threshold alone, for the memory's own callers that have no text.
  void SetThreshold(float threshold) { threshold_ = threshold; }

 private:
  std::wstring text_;
  float threshold_ = 0.0f;
};

// The account's identity and saved login of [USER], read at start-up, and the nickname the
// account server answered the login with. They are names and codes, kept as the files and the
// servers have them.
struct AccountSettings {
  std::wstring userName;       // [USER] UserName
  std::wstring userCode;       // [USER] UserCode
  std::wstring savedNickname;  // [USER] NickName as read at start-up
  std::wstring mobilePhone;    // [USER] MobilePhone
  std::wstring key;            // the protected form as stored, never shown or logged
  // Empty until a login succeeds; written to [USER] NickName when it differs from the file's.
  std::wstring nickname;
};

// [PROJECT] ProjectType: the file type of new projects, "doc" for Word's files, "rtf" (the
// default) for rich text. The text read goes back to the file as it stood until a type is
// chosen in the project dialog.
class ProjectType {
 public:
  const std::wstring& Text() const { return text_; }
  // Exactly "doc"; any other text is rich text.
  bool Word() const { return text_ == L"doc"; }

  void Load();
  // A choice in the dialog always takes the program's own text.
  void Choose(bool word) { text_ = word ? L"doc" : L"rtf"; }
  // Writes the text to the key; false when the file could not be written.
  bool Save() const;

 private:
  std::wstring text_ = L"rtf";
};

struct AppSettings {
  // [RQX60] QC: quality control runs on each confirmed sentence.
  Switch qcOnConfirm{settings::keys::Qc, false};
  // [RQX60] SlashL and SlashT: a manual line break, a tab ends a sentence. Both are on at every
  // start: the file keeps the last choice for the user to see but is not read back.
  Switch lineBreakDelimiter{settings::keys::SlashL, true};
  Switch tabDelimiter{settings::keys::SlashT, true};

  // [PRETRANS] LOCALTM: the sentence cycle and the pre-translation ask the local memory before
  // the cloud. The menus show any number but 0 as on, and every reader takes it so.
  Switch localTmFirst{settings::keys::LocalTm, false};
  // [LIB] TM+ and VU++: fuzzy hits are repaired from the dictionary, and their units marked in
  // the editor. TM+ starts on at every start.
  Switch tmPlus{settings::keys::TmPlus, false};
  Switch tmPlusPlus{settings::keys::VuPlusPlus, false};

  // [RQX60] ProofMark: the proof mode marks the translator's changes in the target editors, and
  // Word tracks revisions in Doc mode.
  Switch proofMark{settings::keys::ProofMark, false};
  // [WORDMODE] OriHide: the Doc-mode view hides the source sentences it writes.
  Switch hideSourceInWord{settings::keys::OriHide, false};
  // [ENGLISEINPUT] PROMPT: words are offered while an English target is typed.
  Switch englishPrompt{settings::keys::EnglishPrompt, true};

  // The table's settings dialog, read at start-up and written at exit. [RQX60] CLOUDREPLACE: how
  // a cloud answer meets a row's target (the dialog's rule by number; one without a button is
  // kept). TOBILFILE: a replaced target is written to the bilingual file as well.
  int cloudReplace = 0;
  Switch tableToBilFile{settings::keys::ToBilFile, true};

  // [RQX60] AUTOPOPMATCH: the best match pops up by itself when a sentence is translated.
  Switch autoPopMatch{settings::keys::AutoPopMatch, true};

  InputMethodSettings inputMethod;

  // Read when the document is made, written when a project has been made.
  ProjectType projectType;

  AccountSettings account;
  // [TYPE] F2Api of F2Api.ini: the default engine's code, read at start-up and written by the
  // engine settings dialog.
  std::wstring defaultEngine;

  // Read when the document or a sentence library is made, written by the ribbon's box.
  MatchRate matchRate;

  // [WORDMODE] Mode, read when the main frame is made. The Word-environment command and the
  // start-up's fall-back write it; the Word view takes Doc mode when it has started Word.
  WorkMode workMode = WorkMode::Rtf;
  void LoadWorkMode();
  // Writes "Rtf" or "Doc"; false for Other or when the file could not be written.
  bool SaveWorkMode() const;
  bool InDocMode() const { return workMode == WorkMode::Doc; }
  bool InRtfMode() const { return workMode == WorkMode::Rtf; }
  // Word could not be started: the start-up sets it, the Word view clears it once Word runs and
  // sets it again when Word fails; Doc mode is then given up for Rtf.
  bool wordStartFailed = false;

  // The direction's guide sentence is still to go at the head of the text: set at start-up and
  // when the user asks for it after choosing another direction, cleared once the view has put
  // it in. Not written to any file.
  bool guideSentencePending = false;

  // [RQX60] RIBBON: "0" for the classic menus, another text ("11", "13", "14") for the ribbon.
  // Empty until start-up reads it; start-up asks once for an empty key and writes "11" or "0".
  std::wstring ribbonStyle;
  // The ribbon interface is in use: any text but "0", so also before the key is read.
  bool Ribbon() const { return ribbonStyle != L"0"; }

  // The main frame's views, set at start-up and by the View menu. The interactive area (row 1 of
  // the work area) opens at every start and follows [RIBBON] INTERPARTVIEW when the ribbon is
  // made; Word's own toolbars start hidden in Doc mode. Neither is written back.
  bool interactiveAreaShown = true;
  bool wordToolbarsShown = false;
  // The colour scheme's command id, kept as the workspace value "ApplicationLook".
  int applicationLook = 210;
};

// The one settings object of the process, on the main thread.
AppSettings& TheSettings();

}  // namespace common
