/*
 * Translates between language numbers, direction-code characters, display names and engine codes,
 * mostly by scanning small constant tables. CodeCharToLanguageNumber turns a code character into a
 * number, and LanguageNameAndCode finds the table row with that number. LanguageSuffix works from
 * its own list, whose short names partly differ from the table's. Unknown input falls back to an
 * empty text, an unchanged number or "AT" instead of an error.
 */
#include "common/LangCodes.h"

#include <array>
#include <cstdio>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "platform/CodePage.h"
#include "platform/System.h"

namespace common {
namespace {

// number must equal what CodeCharToLanguageNumber gives for the language's code character, or the
// row is never found: "U" is 85, so Turkish is 85 - 55 = 30.
struct LanguageNames {
  int number;
  const wchar_t* englishName;
  const wchar_t* englishCode;
  const wchar_t* chineseName;
  const wchar_t* chineseCode;
  const wchar_t* japaneseName;
  const wchar_t* japaneseCode;
};

// German's English name is "Germany" and the codes of Spanish and Portuguese are "SP" and
// "PU": these texts appear in file names and direction names as they stand.
constexpr std::array<LanguageNames, 12> kLanguages{{
    {1, L"English", L"EN", L"英文", L"英", L"英語", L"英"},
    {2, L"Chinese", L"CN", L"中文", L"中", L"中国語", L"中"},
    {3, L"Japanese", L"JP", L"日文", L"日", L"日本語", L"日"},
    {4, L"Korean", L"KR", L"韩文", L"韩", L"韓国語", L"韩"},
    {5, L"Germany", L"DE", L"德文", L"德", L"ドイツ語", L"德"},
    {6, L"French", L"FR", L"法文", L"法", L"フランス語", L"法"},
    {7, L"Spanish", L"SP", L"西文", L"西", L"スペイン語", L"西"},
    {8, L"Italian", L"IT", L"意文", L"意", L"イタリア語", L"意"},
    {9, L"Russian", L"RU", L"俄文", L"俄", L"ロシア語", L"俄"},
    {10, L"Portuguese", L"PU", L"萄文", L"萄", L"萄語", L"萄"},
    {30, L"Turkish", L"TR", L"土文", L"土", L"土語", L"土"},
    {34, L"Arabic", L"AR", L"阿文", L"阿", L"阿語", L"阿"},
}};

struct EngineCode {
  const wchar_t* name;
  const wchar_t* code;
};

constexpr std::array<EngineCode, 19> kEngineCodes{{
    {L"Google", L"GG"},    {L"google", L"GG"},    {L"谷歌", L"GG"},
    {L"小牛", L"XN"},      {L"墨川远帆", L"YF"},  {L"墨远", L"YF"},
    {L"墨远川帆", L"YF"},  {L"搜狗", L"SG"},      {L"澄澜", L"VL"},
    {L"澄澜F1", L"VL"},    {L"百度", L"BD"},      {L"Orlin_3.5", L"G3"},
    {L"Orlin_35", L"G3"},  {L"Orlin_4.0", L"G4"}, {L"Orlin_40", L"G4"},
    {L"DeepL", L"DL"},     {L"DeepSeek", L"DS"},  {L"DouBao", L"DB"},
    {L"澄澜GAI", L"GA"},
}};

// Removed in this order, each in one pass, before every remaining "=msg".
constexpr std::array<const wchar_t*, 15> kEngineMessagePrefixes{
    L"google=msg:", L"Google=msg:",   L"百度=msg:",     L"小牛=msg:",     L"墨远川帆=msg:",
    L"墨川远帆=msg:", L"搜狗=msg:",   L"澄澜=msg:",     L"澄澜F1=msg:",   L"Orlin_35=msg:",
    L"Orlin_40=msg:", L"DeepL=msg:",  L"DeepSeek=msg:", L"DouBao=msg:",   L"澄澜GAI=msg:",
};

}  // namespace

std::vector<int> NarrowFileCodePages(Direction direction) {
  int own = 0;
  switch (direction.Source()) {
    case Lang::German: case Lang::French: case Lang::Spanish: case Lang::Italian:
    case Lang::Portuguese: own = 1252; break;
    case Lang::Russian: own = 1251; break;
    case Lang::Turkish: own = 1254; break;
    // Sources without a page of their own, English and Arabic among them, end here whatever the
    // target.
    default: return {};
  }
  // German into Chinese gives the ANSI page, then 1252; German into English gives 1252 alone.
  if (direction.TargetCjk()) return {platform::AnsiCodePage(), own};
  return {own};
}

int LanguageListIndexToNumber(int index) {
  if (index == 11) return 30;
  if (index == 12) return 34;
  // Positions 0 to 10 equal their numbers, and any other value passes through unchecked.
  return index;
}

int LanguageNumberToListIndex(int number) {
  if (number == 30) return 11;
  if (number == 34) return 12;
  return number;
}

std::wstring LanguageNumberToCodeChar(int number) {
  if (number >= 1 && number <= 9) return std::wstring(1, static_cast<wchar_t>(L'0' + number));
  if (number == 10) return L"A";
  if (number == 30) return L"U";
  if (number == 34) return L"Y";
  return {};
}

int CodeCharToLanguageNumber(wchar_t codeChar) {
  const int value = static_cast<int>(codeChar);
  // The tests run from high codes to low, so each line can assume the ranges above it are gone:
  // "a" is 97 and gives 35, "A" is 65 and gives 10.
  if (value > 96) return value - 62;
  if (value >= 65) return value - 55;
  if (value < 48) return value;
  return value - 48;
}

std::wstring LanguageNameAndCode(wchar_t codeChar, int style, int flag) {
  const int number = CodeCharToLanguageNumber(static_cast<wchar_t>(codeChar & 0xFF));
  for (const auto& language : kLanguages) {
    if (language.number != number) continue;
    if (style == 2) return flag ? language.chineseCode : language.chineseName;
    if (style == 3) return flag ? language.japaneseCode : language.japaneseName;
    return flag ? language.englishCode : language.englishName;
  }
  return {};
}

std::wstring FormatYymmdd(const std::tm& date) {
  wchar_t text[16];
  // tm_year counts from 1900 and tm_mon from 0, so a year of 124, month 2 and day 5 give "240305".
  std::swprintf(text, 16, L"%02d%02d%02d", (date.tm_year + 1900) % 100, date.tm_mon + 1,
                date.tm_mday);
  return text;
}

std::wstring TodayYymmdd() { return FormatYymmdd(platform::LocalTimeNow()); }

std::wstring EngineNameToCode(std::wstring_view displayName) {
  for (const auto& engine : kEngineCodes) {
    if (displayName == engine.name) return engine.code;
  }
  return L"AT";
}

std::wstring StripEngineMessagePrefix(std::wstring_view answer) {
  std::wstring text(answer);
  // The full prefixes go first: taking "=msg" out of "DeepL=msg:text" beforehand would leave
  // "DeepL:text", which no prefix matches. Matches are removed anywhere in the answer, not only at
  // its start.
  for (const wchar_t* prefix : kEngineMessagePrefixes) ReplaceAllWide(text, prefix, L"");
  ReplaceAllWide(text, L"=msg", L"");
  return text;
}

std::wstring LanguageSuffix(Direction direction, int form) {
  if (form != 1 || direction.Source() == Lang::None || direction.Target() == Lang::None) return {};
  if (CodeCharToLanguageNumber(CodeChar(direction.Source())) > 61) return {};
  auto code = [](wchar_t c) -> std::wstring {
    static constexpr std::wstring_view chars = L"123456789AUY";
    // These stand in the same order as chars, since the position found there is the index here.
    // German is "GE" in this list but "DE" in kLanguages.
    static constexpr std::wstring_view names[] = {L"EN", L"CN", L"JP", L"KR", L"GE", L"FR",
                                                  L"SP", L"IT", L"RU", L"PU", L"TR", L"AR"};
    const std::size_t at = chars.find(c);
    return at == std::wstring_view::npos ? L"" : std::wstring(names[at]);
  };
  // A target that is not in the list drops the hyphen as well, leaving the source name alone.
  const std::wstring target = code(CodeChar(direction.Target()));
  return code(CodeChar(direction.Source())) + (target.empty() ? L"" : L"-" + target);
}

}  // namespace common
