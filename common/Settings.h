// The keys of config.ini and of the program's other profile stores, as data in one place: section,
// name, value form, reader's buffer size and default. Readers read the file at their point of use
// and writers write their one key at once; nothing is cached between calls.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class ProfileFile;
}

namespace common::settings {

enum class Store {
  Config,  // config.ini in the program folder (ConfigFilePath)
  F2Api,   // F2Api.ini in the program folder
  Given,   // a file the caller names: a knowledge base's .idx, a project's .vlp
};

enum class Form {
  Text,        // text read into a buffer of bufferSize characters
  Number,      // decimal text read with the integer reader
  UpperYesNo,  // "YES" / "NO"
  CapYesNo,    // "Yes" / "No"
  OneZero,     // "1" / "0", read with the integer reader
};

struct Key {
  Store store;
  std::wstring_view section;
  // Empty for [SP] and [NSP]: there the key is the code character of the direction's source.
  std::wstring_view name;
  Form form;
  std::size_t bufferSize;  // text forms: the longest value read is bufferSize - 1
  std::wstring_view defaultText;
  int defaultNumber;
};

namespace keys {
constexpr Store C = Store::Config;
constexpr Form T = Form::Text, N = Form::Number, UYN = Form::UpperYesNo, CYN = Form::CapYesNo,
               B = Form::OneZero;

// [RQX60]
inline constexpr Key S2T{C, L"RQX60", L"S2T", T, 21, L"", 0};
inline constexpr Key Ribbon{C, L"RQX60", L"RIBBON", T, 21, L"", 0};
inline constexpr Key Lib{C, L"RQX60", L"Lib", T, 500, L"", 0};
inline constexpr Key Term{C, L"RQX60", L"Term", T, 500, L"", 0};
inline constexpr Key MatchRate{C, L"RQX60", L"MatchRate", T, 20, L"80", 0};
inline constexpr Key AutoPopMatch{C, L"RQX60", L"AUTOPOPMATCH", N, 0, L"", 1};
inline constexpr Key Qc{C, L"RQX60", L"QC", UYN, 20, L"NO", 0};
inline constexpr Key ProofMark{C, L"RQX60", L"ProofMark", UYN, 20, L"NO", 0};
inline constexpr Key QaBarPrompt{C, L"RQX60", L"QABARPROMPT", N, 0, L"", 1};
inline constexpr Key Pws12{C, L"RQX60", L"PWS12", T, 26, L"P", 0};
inline constexpr Key Pws21{C, L"RQX60", L"PWS21", T, 26, L"P", 0};
inline constexpr Key CloudReplace{C, L"RQX60", L"CLOUDREPLACE", N, 0, L"", 0};
inline constexpr Key ToBilFile{C, L"RQX60", L"TOBILFILE", N, 0, L"", 1};
inline constexpr Key F2{C, L"RQX60", L"F2", B, 0, L"", 0};
// The same key as the cloud settings dialog reads it for its initial state.
inline constexpr Key F2DialogInitial{C, L"RQX60", L"F2", B, 0, L"", 1};
inline constexpr Key F2Term{C, L"RQX60", L"F2TERM", B, 0, L"", 0};
inline constexpr Key SlashL{C, L"RQX60", L"SlashL", CYN, 20, L"", 0};
inline constexpr Key SlashT{C, L"RQX60", L"SlashT", CYN, 20, L"", 0};

// [WORDMODE]
inline constexpr Key Mode{C, L"WORDMODE", L"Mode", T, 20, L"Rtf", 0};
inline constexpr Key OriHide{C, L"WORDMODE", L"OriHide", UYN, 20, L"NO", 0};
inline constexpr Key OldWord{C, L"WORDMODE", L"OldWord", T, 20, L"", 0};

// [LIB]
inline constexpr Key Tm{C, L"LIB", L"TM", B, 0, L"", 0};
inline constexpr Key TmPlus{C, L"LIB", L"TM+", B, 0, L"", 1};
inline constexpr Key VuPlusPlus{C, L"LIB", L"VU++", B, 0, L"", 1};
inline constexpr Key MatchOnly100{C, L"LIB", L"MatchOnly100", B, 0, L"", 0};
inline constexpr Key LibEc{C, L"LIB", L"Lib-EC", T, 500, L"", 0};
inline constexpr Key LibCe{C, L"LIB", L"Lib-CE", T, 500, L"", 0};

// [PRETRANS], [QORVANT], [CLOUDS]
inline constexpr Key LocalTm{C, L"PRETRANS", L"LOCALTM", B, 0, L"", 0};
inline constexpr Key TermNew{C, L"PRETRANS", L"TermNew", N, 0, L"", 0};
inline constexpr Key Term2Agi{C, L"QORVANT", L"Term2Agi", N, 0, L"", 0};
inline constexpr Key TermNewAgi{C, L"QORVANT", L"TermNewAgi", N, 0, L"", 0};
inline constexpr Key Api{C, L"CLOUDS", L"API", B, 0, L"", 1};
inline constexpr Key Traffic{C, L"CLOUDS", L"Traffic", B, 0, L"", 1};
// A CA file trusted beside the system's certificates; empty for the system's alone.
inline constexpr Key CaFile{C, L"CLOUDS", L"CaFile", T, 1024, L"", 0};
// Triple-DES key of the engine credentials as 32 hexadecimal digits; empty (or not 32 digits)
// for the built-in kEngineCredentialKey.
inline constexpr Key CredentialKey{C, L"CLOUDS", L"CredentialKey", T, 64, L"", 0};
// The account server's base address (https when no scheme is written); empty: none is known
// and nothing is sent.
inline constexpr Key ServerUrl{C, L"CLOUDS", L"ServerUrl", T, 1024, L"", 0};
// A page that echoes the caller's public address; empty: no outside page is asked.
inline constexpr Key IpEchoUrl{C, L"CLOUDS", L"IpEchoUrl", T, 1024, L"", 0};
// Seconds a cloud request waits for its engine jobs; a job still running then counts as timed out.
// The public key (Base64 of 32 bytes) that every downloaded engine plug-in must be signed with;
// empty: no download is accepted.
inline constexpr Key PluginSignKey{C, L"CLOUDS", L"PluginSignKey", T, 64, L"", 0};
inline constexpr Key JobTimeout{C, L"CLOUDS", L"JobTimeout", N, 0, L"", 300};

// [QC]
inline constexpr Key DigitalCheck{C, L"QC", L"DigitalCheck", UYN, 20, L"NO", 0};
inline constexpr Key NoTargetUnit{C, L"QC", L"NoTargetUnit", UYN, 20, L"NO", 0};
inline constexpr Key SpaceAuto{C, L"QC", L"SpaceAuto", UYN, 20, L"NO", 0};
inline constexpr Key SmallBig{C, L"QC", L"SmallBig", N, 0, L"", 0};
inline constexpr Key TargetUnits{C, L"QC", L"TargetUnits", UYN, 20, L"NO", 0};
inline constexpr Key TermConsistancy{C, L"QC", L"TermConsistancy", UYN, 20, L"NO", 0};
inline constexpr Key TermMissing{C, L"QC", L"TermMissing", UYN, 20, L"NO", 0};
inline constexpr Key TemplateMissing{C, L"QC", L"TemplateMissing", UYN, 20, L"NO", 0};
inline constexpr Key ClickPrompt{C, L"QC", L"ClickPrompt", UYN, 20, L"NO", 0};

// [CURSNET], [INTERPART]
inline constexpr Key CurSentFontSize{C, L"CURSNET", L"FontSize", N, 0, L"", 12};
inline constexpr Key InterPartFontSize{C, L"INTERPART", L"FontSize", N, 0, L"", 12};
// The same key as the ribbon's font-size box reads it.
inline constexpr Key InterPartFontSizeRibbon{C, L"INTERPART", L"FontSize", N, 0, L"", 10};
inline constexpr Key SetTop{C, L"INTERPART", L"SetTop", UYN, 20, L"NO", 0};
inline constexpr Key TermOnly{C, L"INTERPART", L"TermOnly", UYN, 20, L"NO", 0};

// [RIBBON]
inline constexpr Key Category{C, L"RIBBON", L"CATEGORY", N, 0, L"", 0};
inline constexpr Key QaToolbar{C, L"RIBBON", L"QATOOLBAR", N, 0, L"", 0};
inline constexpr Key InterPartView{C, L"RIBBON", L"INTERPARTVIEW", N, 0, L"", 0};
inline constexpr Key CurSentView{C, L"RIBBON", L"CURSENTVIEW", N, 0, L"", 0};

// [CHINESEINPUT], [ENGLISEINPUT]
inline constexpr Key ImeEnable{C, L"CHINESEINPUT", L"ENABLE", CYN, 20, L"Yes", 0};
inline constexpr Key ImeOption{C, L"CHINESEINPUT", L"OPTION", T, 20, L"Option1", 0};
inline constexpr Key ImeQp{C, L"CHINESEINPUT", L"QP", CYN, 20, L"Yes", 0};
inline constexpr Key ImeJp{C, L"CHINESEINPUT", L"JP", CYN, 20, L"Yes", 0};
inline constexpr Key ImeWb{C, L"CHINESEINPUT", L"WB", CYN, 20, L"Yes", 0};
inline constexpr Key ImeDigits{C, L"CHINESEINPUT", L"DIGITS", CYN, 20, L"No", 0};
inline constexpr Key ImeSymbolDefault{C, L"CHINESEINPUT", L"SYMBOLDEFAULT", CYN, 20, L"No", 0};
inline constexpr Key ImeSingleIn{C, L"CHINESEINPUT", L"SINGLEIN", CYN, 20, L"No", 0};
inline constexpr Key ImeFiveTen{C, L"CHINESEINPUT", L"FIVETEN", N, 0, L"", 5};
inline constexpr Key EnglishPrompt{C, L"ENGLISEINPUT", L"PROMPT", B, 0, L"", 1};

// [SP], [NSP]: "|"-prefixed lists per source language.
inline constexpr Key SentenceDelimiters{C, L"SP", L"", T, 1001, L"", 0};
inline constexpr Key NonDelimiters{C, L"NSP", L"", T, 1001, L"", 0};

// [PROJECT], [SOFTWARE]
inline constexpr Key ProjectType{C, L"PROJECT", L"ProjectType", T, 20, L"rtf", 0};
inline constexpr Key SoftVersion{C, L"SOFTWARE", L"SoftVersion", T, 20, L"", 0};

// [USER]. UserKey holds the saved login code in its protected form only.
inline constexpr Key UserName{C, L"USER", L"UserName", T, 26, L"", 0};
inline constexpr Key UserCode{C, L"USER", L"UserCode", T, 26, L"", 0};
inline constexpr Key NickName{C, L"USER", L"NickName", T, 26, L"", 0};
inline constexpr Key NickNameOld{C, L"USER", L"NickNameOld", T, 26, L"", 0};
inline constexpr Key MobilePhone{C, L"USER", L"MobilePhone", T, 26, L"", 0};
inline constexpr Key UserKey{C, L"USER", L"UserKey", T, 26, L"", 0};
// The code the login dialog puts into its code field for "获取验证码"; none by default.
inline constexpr Key LoginVerifyCode{C, L"USER", L"VerifyCode", T, 7, L"", 0};

// F2Api.ini: the default engine's code.
inline constexpr Key F2Api{Store::F2Api, L"TYPE", L"F2Api", T, 21, L"", 0};

// A knowledge base's index file (.idx, UTF-16LE).
inline constexpr Key IndexVersion{Store::Given, L"KX-Lib", L"Version", T, 50, L"", 0};
inline constexpr Key IndexDirection{Store::Given, L"KX-Lib", L"Direction", T, 50, L"", 0};
inline constexpr Key IndexLibName{Store::Given, L"KX-Lib", L"LibName", T, 500, L"", 0};
inline constexpr Key IndexComment{Store::Given, L"KX-Lib", L"Comment", T, 500, L"", 0};

// A project's information file (.vlp, UTF-16LE).
inline constexpr Key ProjectCreator{Store::Given, L"PROJECT", L"CREATOR", T, 500, L"", 0};
inline constexpr Key ProjectCreateTime{Store::Given, L"PROJECT", L"CREATETIME", T, 500, L"", 0};
inline constexpr Key ProjectTitle{Store::Given, L"PROJECT", L"TITLE", T, 500, L"", 0};
inline constexpr Key ProjectDirection{Store::Given, L"PROJECT", L"DIRECTION", T, 500, L"", 0};
inline constexpr Key LastPos{Store::Given, L"BIL", L"LASTPOS", N, 0, L"", 0};
}  // namespace keys

// Every key above, config.ini's first.
std::span<const Key* const> AllKeys();

// The file of a key: config.ini or F2Api.ini in the program folder, or path for Store::Given.
// Empty for a Given key without a path.
std::wstring StorePath(const Key& key, std::wstring_view path = {});
// The key's name in the file ("" for [SP]/[NSP] while there is no direction).
std::wstring KeyName(const Key& key);

// The on and off texts of a switch form ("YES"/"NO", "Yes"/"No", "1"/"0").
std::wstring_view OnText(Form form);
std::wstring_view OffText(Form form);

// path names the file of a Given key and is ignored for the others. A missing file or key
// gives the key's default.
std::wstring ReadText(const Key& key, std::wstring_view path = {});
int ReadNumber(const Key& key, std::wstring_view path = {});
// The yes/no forms are on exactly for their on text; "1"/"0" and numbers for any value but 0.
bool ReadSwitch(const Key& key, std::wstring_view path = {});

// The same readers on a file already loaded, for several keys of one file.
std::wstring ReadText(const Key& key, const platform::ProfileFile& file);
int ReadNumber(const Key& key, const platform::ProfileFile& file);

// False when the file could not be written (or a Given key has no path). A failed write of
// config.ini is told to the user, once for a run of failures.
bool WriteText(const Key& key, std::wstring_view value, std::wstring_view path = {});
bool WriteNumber(const Key& key, int value, std::wstring_view path = {});
bool WriteSwitch(const Key& key, bool on, std::wstring_view path = {});

// The message of a failed write of config.ini at path; reason: the system's words.
std::wstring UnwrittenSettingsMessage(std::wstring_view path, std::wstring_view reason);
// For a caller that told the user already that config.ini cannot be written (the start-up's
// check of the program folder): the failures until the next successful write are not told.
void NoteConfigFailureTold();

// [TYPE] F2Api of F2Api.ini, at most 20 characters; empty when missing.
std::wstring ReadF2ApiType();
bool WriteF2ApiType(std::wstring_view code);

}  // namespace common::settings
