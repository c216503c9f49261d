/*
 * Loads the input method's tables and derives the codes under which a user's preferred words can
 * be found. The decoded tables are immutable once loaded and shared between engines, while each
 * engine has its own preferred words and code lists. SetPreferredWords only splits the text and
 * marks the lists stale; Built rebuilds them when they are next wanted. The codes come from the
 * character tables, and a missing table file is reported to the user without stopping the load.
 */
#include "aids/ImeVelumir.h"

#include <algorithm>
#include <unordered_set>

#include "aids/TextLines.h"
#include "dict/BaseListFormat.h"
#include "dict/DictFiles.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace aids {
namespace {

constexpr int kPhraseStep = 100;
constexpr std::size_t kPreferredRoom = 100;

void ReportMissing(std::wstring_view name) {
  platform::ShowMessage(std::wstring(name) + L" 文件未能找到！", L"错误警告", platform::Buttons::Ok,
                        platform::Icon::Error);
}

// The decoded text of a table file; false when it cannot be read.
bool ReadTable(const std::wstring& folder, std::wstring_view name, std::wstring& text) {
  std::string bytes;
  if (!platform::ReadFileBytes(folder + std::wstring(name), bytes)) return false;
  text = platform::CodePageToWide(bytes, kImeCodePage);
  return true;
}

// Two parallel line files: line i of the first is a character, line i of the second its value.
// A character listed twice keeps its first value.
void LoadPair(const std::wstring& folder, std::wstring_view first, std::wstring_view second,
              std::map<std::wstring, std::wstring>& map) {
  std::wstring keys, values;
  // Both files are tried before giving up, so the user hears of each one that is missing.
  bool haveKeys = ReadTable(folder, first, keys);
  if (!haveKeys) ReportMissing(first);
  bool haveValues = ReadTable(folder, second, values);
  if (!haveValues) ReportMissing(second);
  if (!haveKeys || !haveValues) return;
  auto keyLines = SplitLines(std::wstring_view(keys));
  auto valueLines = SplitLines(std::wstring_view(values));
  for (std::size_t i = 0; i < keyLines.size(); ++i) {
    // An empty key line is skipped but still counts, which keeps the later lines of the two files
    // in step. If the second file is shorter, the remaining characters get an empty value.
    if (keyLines[i].empty()) continue;
    std::wstring_view value = i < valueLines.size() ? valueLines[i] : std::wstring_view();
    map.emplace(keyLines[i], value);
  }
}

// With build false the index file is only read, so the .idx must already lie beside its .lxm.
std::unique_ptr<CImePhraseTable> OpenPhrases(const std::wstring& folder, std::wstring_view stem) {
  std::wstring base = folder + std::wstring(stem);
  return std::make_unique<CImePhraseTable>(base + L".lxm", base + L".idx", kPhraseStep, false);
}

// The pointer leads into the map itself and is valid as long as the tables live; nullptr means
// that the character is not listed.
const std::wstring* Lookup(const std::map<std::wstring, std::wstring>& map, wchar_t character) {
  auto it = map.find(std::wstring(1, character));
  return it == map.end() ? nullptr : &it->second;
}

// The basic block of CJK ideographs and Extension A; characters outside these two ranges count as
// not Chinese.
bool IsChineseCharacter(wchar_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF);
}

constexpr std::size_t kLongestListedWord = 8;

}  // namespace

// The closing slash is needed because file names are appended to the folder directly.
std::wstring ImeTableFolder() {
  std::wstring folder = platform::ProgramDataFolder();
  if (folder.empty()) return folder;
  return platform::JoinPath(folder, L"VLinput") + L"/";
}

// Takes the part of each line before '^', without blanks. One character that is not Chinese drops
// the whole line, as does a length outside 2 to 8. The result is never null; an empty path gives
// an empty list.
std::shared_ptr<const ImeWordList> LoadImeWordList(const std::wstring& path) {
  auto list = std::make_shared<ImeWordList>();
  if (path.empty()) return list;
  dict::ReadBaseListLines(dict::ExistingOrSame(path), [&](std::wstring_view line) {
    std::wstring word;
    for (wchar_t c : line.substr(0, line.find(L'^'))) {
      if (c == L' ') continue;
      if (!IsChineseCharacter(c)) return;
      word += c;
    }
    if (word.size() < 2 || word.size() > kLongestListedWord) return;
    // Stores the word's beginnings from the longest down. Once one is already present its shorter
    // ones are too, so the loop can stop: after 变换器 has added 变换 and 变, a word 变换机 stops at 变换.
    for (std::size_t length = word.size() - 1; length >= 1; --length) {
      if (!list->prefixes.insert(word.substr(0, length)).second) break;
    }
    list->words.insert(std::move(word));
  });
  return list;
}

// The list is read on the first call and then kept, so engines sharing these tables share it too,
// and nothing is read until a word is wanted.
const ImeWordList& ImeTables::Words() const {
  if (!m_words) m_words = LoadImeWordList(wordListPath);
  return *m_words;
}

// The tables are returned even when files are missing; the maps concerned are then simply empty.
std::shared_ptr<const ImeTables> LoadImeTables(std::wstring_view folder,
                                               std::wstring wordListPath) {
  auto tables = std::make_shared<ImeTables>();
  tables->folder = folder;
  tables->wordListPath = std::move(wordListPath);
  LoadPair(tables->folder, L"quanpin.hzi", L"quanpin.pin", tables->charPinyin);
  LoadPair(tables->folder, L"wb.achr", L"wb.code", tables->charWubi);
  std::wstring syllables;
  if (ReadTable(tables->folder, L"pinyintable.txt", syllables)) {
    for (auto line : SplitLines(std::wstring_view(syllables))) {
      if (!line.empty()) tables->syllables.emplace(line);
    }
  } else {
    ReportMissing(L"pinyintable.txt");
  }
  tables->pinyinPhrases = OpenPhrases(tables->folder, L"pyhb");
  tables->jianpinPhrases = OpenPhrases(tables->folder, L"jphb");
  tables->wubiPhrases = OpenPhrases(tables->folder, L"wbhb");
  return tables;
}

// Loads on the first call and keeps the result until the program ends, so later changes to the
// files are not noticed.
std::shared_ptr<const ImeTables> SharedImeTables() {
  // Every editor's engine used to reload the tables and repeat the missing-file boxes.
  static const std::shared_ptr<const ImeTables> tables =
      LoadImeTables(ImeTableFolder(), dict::ProgramFile(L"chnkx.bnd"));
  return tables;
}

CImeVelumir::CImeVelumir() : CImeVelumir(SharedImeTables()) {}

// The tables must not be null, since their syllables are walked at once to find the longest.
CImeVelumir::CImeVelumir(std::shared_ptr<const ImeTables> tables) : m_tables(std::move(tables)) {
  for (auto* list : {&m_quanpinCodes, &m_quanpinWords, &m_jianpinCodes, &m_jianpinWords,
                     &m_wubiCodes, &m_wubiWords, &m_preferredWords}) {
    list->reserve(kPreferredRoom);
  }
  for (const std::wstring& syllable : m_tables->syllables) {
    m_longestSyllable = std::max(m_longestSyllable, syllable.size());
  }
}

std::wstring CImeVelumir::PositionTag(int position) {
  return position >= 1 && position <= 4 ? std::wstring(1, static_cast<wchar_t>(L'0' + position))
                                        : L"0";
}

// Replaces the earlier words. Several calls in a row cost a single rebuild, because the codes are
// made only when Built is called.
void CImeVelumir::SetPreferredWords(std::wstring_view text) {
  SplitWords(std::wstring(text) + L" ");
  m_tablesStale = true;
}

// Read the code lists through this call; read directly, they may still belong to the previous
// preferred words.
const CImeVelumir& CImeVelumir::Built() const {
  if (m_tablesStale) RebuildPreferredTables();
  return *this;
}

void CImeVelumir::SplitWords(std::wstring_view text) {
  m_preferredWords.clear();
  // Holds views into text, which outlives this call's use of them; the words kept are copies.
  std::unordered_set<std::wstring_view> seen;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t blank = text.find(L' ', start);
    if (blank == std::wstring_view::npos) blank = text.size();
    std::wstring_view word = text.substr(start, blank - start);
    // Only an exact repeat is dropped; a word inside an earlier word stays.
    if (!word.empty() && seen.insert(word).second) m_preferredWords.emplace_back(word);
    start = blank + 1;
  }
}

// Code i and word i of each pair of lists belong together. Every word enters the pinyin lists, but
// one without a wubi code is left out of the wubi lists, which is why those keep their own words.
void CImeVelumir::RebuildPreferredTables() const {
  m_tablesStale = false;
  for (auto* list : {&m_quanpinCodes, &m_quanpinWords, &m_jianpinCodes, &m_jianpinWords,
                     &m_wubiCodes, &m_wubiWords}) {
    list->clear();
  }
  std::wstring full, initials;
  for (const std::wstring& word : m_preferredWords) {
    BuildPinyinCodes(word, full, initials);
    m_quanpinCodes.push_back(full);
    m_quanpinWords.push_back(word);
    m_jianpinCodes.push_back(initials);
    m_jianpinWords.push_back(word);
    std::wstring wubi = BuildWubiCode(word);
    if (!wubi.empty()) {
      m_wubiCodes.push_back(std::move(wubi));
      m_wubiWords.push_back(word);
    }
  }
}

// Puts the character's position on both sides of each reading, for the first four characters.
// Readings "zhong" and "guo" give "1zhong12guo2" in full and "1z12g2" in initials; a first
// character read "chang zhang" gives "1chang11zhang1".
void CImeVelumir::BuildPinyinCodes(std::wstring_view word, std::wstring& full,
                                   std::wstring& initials) const {
  full.clear();
  initials.clear();
  for (std::size_t k = 0; k < word.size() && k < 4; ++k) {
    const std::wstring tag = PositionTag(static_cast<int>(k) + 1);
    const std::wstring* line = Lookup(m_tables->charPinyin, word[k]);
    bool any = false;
    std::wstring_view readings = line ? std::wstring_view(*line) : std::wstring_view();
    std::size_t start = 0;
    while (start < readings.size()) {
      std::size_t blank = readings.find(L' ', start);
      if (blank == std::wstring_view::npos) blank = readings.size();
      std::wstring_view reading = readings.substr(start, blank - start);
      if (!reading.empty()) {
        full.append(tag).append(reading).append(tag);
        initials.append(tag).append(1, reading[0]).append(tag);
        any = true;
      }
      start = blank + 1;
    }
    // A character without a reading leaves an empty pair of tags, such as "22", so its position is
    // still present in the code.
    if (!any) {
      full.append(tag).append(tag);
      initials.append(tag).append(tag);
    }
  }
}

// Takes at most four keys from a word of several characters: two and two, or one, one and two, or
// one each from the first three and the last. Codes "abcd", "efgh" and "ijkl" give "aeij". A
// single character keeps its whole code.
std::wstring CImeVelumir::BuildWubiCode(std::wstring_view word) const {
  const std::size_t n = word.size();
  if (n == 0) return {};
  auto code = [&](std::size_t i) -> std::wstring_view {
    const std::wstring* line = Lookup(m_tables->charWubi, word[i]);
    return line ? std::wstring_view(*line) : std::wstring_view();
  };
  // Which characters give keys, and how many keys each.
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  if (n == 1) {
    parts = {{0, std::wstring_view::npos}};
  } else if (n == 2) {
    parts = {{0, 2}, {1, 2}};
  } else if (n == 3) {
    parts = {{0, 1}, {1, 1}, {2, 2}};
  } else if (n == 4) {
    parts = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
  } else {
    parts = {{0, 1}, {1, 1}, {2, 1}, {n - 1, 1}};
  }
  std::wstring result;
  for (auto [index, keys] : parts) {
    std::wstring_view c = code(index);
    // One character without a code makes the whole word's code empty, and RebuildPreferredTables
    // then skips the word.
    if (c.empty()) return {};
    // A one-key code stands for both keys of a two-character word.
    if (n == 2 && c.size() == 1) {
      result.append(2, c[0]);
    } else {
      result.append(c.substr(0, keys));
    }
  }
  return result;
}

// Gives the character's readings as one text separated by blanks, or an empty text if it is not
// listed.
std::wstring CImeVelumir::GetCharPinyin(std::wstring_view character) const {
  auto it = m_tables->charPinyin.find(std::wstring(character));
  return it == m_tables->charPinyin.end() ? std::wstring() : it->second;
}

std::wstring CImeVelumir::GetCharWubi(std::wstring_view character) const {
  auto it = m_tables->charWubi.find(std::wstring(character));
  return it == m_tables->charWubi.end() ? std::wstring() : it->second;
}

// Matches whole syllables only, and returns the text itself so that an empty result means no
// match; SplitPinyinPhrases counts its whole syllables this way.
std::wstring CImeVelumir::FindSyllable(std::wstring_view text) const {
  return m_tables->syllables.count(std::wstring(text)) ? std::wstring(text) : std::wstring();
}

// Uses the engine's own m_codePage, whereas the table files above are decoded with kImeCodePage.
std::string CImeVelumir::ToAnsi(std::wstring_view text) const {
  return platform::WideToCodePage(text, m_codePage);
}

std::wstring CImeVelumir::ToWide(std::string_view bytes) const {
  return platform::CodePageToWide(bytes, m_codePage);
}

}  // namespace aids
