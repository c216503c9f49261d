/*
 * Turns the two dictionary texts into the bytes of the table files, wholly in memory. ReadEntries
 * filters and counts the lines of one dictionary, and BuildImeTables then gathers the accepted
 * entries under their keys in ordered maps. The maps give the sorted keys that a phrase look-up
 * through a sparse index depends on, and PhraseTable writes one line for each key. Character files
 * come in pairs whose lines match by number, so both files of a pair are filled in the same loop.
 */
#include "aids/ImeTableBuilder.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "aids/ImeVelumir.h"
#include "aids/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace aids {
namespace {

// One accepted line; gbk keeps the bytes made by the conversion check, so the phrase tables need
// no second conversion.
struct Entry {
  std::wstring text;
  std::string gbk;
  std::string code;
  long long weight = 0;
};

struct Candidate {
  long long weight;
  std::size_t order;
  std::string gbk;
};

using PhraseMap = std::map<std::string, std::vector<Candidate>>;

// Reads digits up to the first other character, so "12.5" gives 12 and an empty text gives 0. The
// test against 2^50 comes before the multiplication, so the value cannot overflow.
long long LeadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > (1LL << 50)) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Accepts keys from 'a' to last, with single blanks between them if blanks is set. The first test
// rules out a leading blank, which makes code[i - 1] valid below, and a second blank in a row
// fails the range test. So "ni hao" passes and "ni  hao" does not, and no syllable cut from an
// accepted code is empty.
bool CodeOf(std::string_view code, char last, bool blanks) {
  if (code.empty() || code.front() == ' ' || code.back() == ' ') return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == ' ' && blanks && code[i - 1] != ' ') continue;
    if (c < 'a' || c > last) return false;
  }
  return true;
}

// The GBK bytes of a text the tables can carry, or false.
bool ToGbk(const std::wstring& text, std::string& gbk) {
  gbk = platform::WideToCodePage(text, kImeCodePage);
  // A character the code page lacks does not survive the way back, so comparing the round trip
  // detects it.
  return platform::CodePageToWide(gbk, kImeCodePage) == text;
}

bool ReadEntries(std::string_view yaml, std::wstring_view name, char lastKey, bool blanks,
                 std::vector<Entry>& entries, ImeBuildCounts& counts, std::wstring* error) {
  auto lines = SplitLines(yaml);
  auto body = std::find(lines.begin(), lines.end(), std::string_view("..."));
  if (body == lines.end()) {
    if (error) *error = std::wstring(name) + L": no dictionary body after \"...\"";
    return false;
  }
  for (auto it = body + 1; it != lines.end(); ++it) {
    std::string_view line = *it;
    if (line.empty() || line.front() == '#') continue;
    ++counts.entries;
    std::size_t tab1 = line.find('\t');
    // Without this check npos + 1 would wrap to 0 and the search would start again at the line's
    // beginning.
    std::size_t tab2 = tab1 == line.npos ? line.npos : line.find('\t', tab1 + 1);
    Entry entry;
    entry.text = platform::Utf8ToWide(line.substr(0, tab1));
    if (tab1 != line.npos) entry.code = line.substr(tab1 + 1, tab2 == line.npos ? line.npos : tab2 - tab1 - 1);
    if (tab2 != line.npos) entry.weight = LeadingNumber(line.substr(tab2 + 1));
    // The text may not contain the characters that separate words, keys and lines in the tables. A
    // missing weight is no fault; it stays 0.
    bool usable = tab1 != line.npos && !entry.text.empty() && CodeOf(entry.code, lastKey, blanks) &&
                  entry.text.find_first_of(L"|\t\r ") == std::wstring::npos;
    if (!usable) {
      ++counts.unusable;
    } else if (!ToGbk(entry.text, entry.gbk)) {
      ++counts.notInGbk;
    } else {
      entries.push_back(std::move(entry));
    }
  }
  return true;
}

void Add(PhraseMap& map, const std::string& key, const Entry& entry, std::size_t order) {
  map[key].push_back({entry.weight, order, entry.gbk});
}

// "key TAB w1|w2 CR LF" by key, the words of a key by weight; a line never reaches 2560 bytes.
std::string PhraseTable(PhraseMap& map, long long& wordsCut) {
  std::string table;
  for (auto& [key, candidates] : map) {
    // The sort is stable, so words of equal weight stay in dictionary order, and the heaviest copy
    // of a repeated word is the one kept.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    std::string line = key + "\t";
    std::set<std::string> seen;
    bool first = true;
    for (const Candidate& c : candidates) {
      if (!seen.insert(c.gbk).second) continue;
      // Counts the separator, the word and the closing CR LF. After "ni", a tab and one two-byte
      // word the line has 5 bytes, so a second such word gives 5 + 1 + 2 + 2 = 10.
      std::size_t grown = line.size() + (first ? 0 : 1) + c.gbk.size() + 2;
      if (grown > kMaxPhraseLine) {
        // The loop goes on after a cut, because a shorter word of lower weight may still fit.
        ++wordsCut;
        continue;
      }
      if (!first) line += '|';
      line += c.gbk;
      first = false;
    }
    table += line + "\r\n";
  }
  return table;
}

std::string Line(const std::wstring& text) {
  return platform::WideToCodePage(text, kImeCodePage) + "\r\n";
}

}  // namespace

bool BuildImeTables(std::string_view pinyinYaml, std::string_view wubiYaml,
                    std::map<std::wstring, std::string>& files, ImeBuildReport& report,
                    std::wstring* error) {
  files.clear();
  report = {};
  std::vector<Entry> pinyin, wubi;
  // The wubi text is not read if the pinyin one fails; either way files stays empty.
  if (!ReadEntries(pinyinYaml, L"pinyin dictionary", 'z', true, pinyin, report.pinyin, error) ||
      !ReadEntries(wubiYaml, L"wubi dictionary", 'y', false, wubi, report.wubi, error)) {
    return false;
  }

  // Pinyin: readings of each character by weight, the syllables, full and initials phrases.
  struct Reading {
    long long weight;
    std::size_t order;
    std::wstring text;
  };
  std::map<wchar_t, std::vector<Reading>> readings;
  std::set<std::string> syllables;
  PhraseMap full, initials;
  for (std::size_t i = 0; i < pinyin.size(); ++i) {
    const Entry& e = pinyin[i];
    std::string key, letters;
    std::size_t start = 0;
    // The last syllable ends at the code's size, which puts start one past it and ends the loop.
    // "ni hao" gives the key "nihao" and the letters "nh".
    while (start <= e.code.size()) {
      std::size_t blank = std::min(e.code.find(' ', start), e.code.size());
      std::string syllable = e.code.substr(start, blank - start);
      key += syllable;
      letters += syllable[0];
      syllables.insert(syllable);
      start = blank + 1;
    }
    if (e.text.size() == 1) readings[e.text[0]].push_back({e.weight, i, platform::Utf8ToWide(e.code)});
    Add(full, key, e, i);
    Add(initials, letters, e, i);
  }
  std::string hzi, pin, table;
  // Line i of one file must belong to line i of the other, so each character adds exactly one line
  // to both.
  for (auto& [character, list] : readings) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Reading& a, const Reading& b) { return a.weight > b.weight; });
    std::wstring line;
    std::set<std::wstring> seen;
    for (const Reading& r : list) {
      if (!seen.insert(r.text).second) continue;
      if (!line.empty()) line += L' ';
      line += r.text;
    }
    hzi += Line(std::wstring(1, character));
    pin += Line(line);
  }
  for (const std::string& s : syllables) table += s + "\r\n";
  files[L"quanpin.hzi"] = std::move(hzi);
  files[L"quanpin.pin"] = std::move(pin);
  files[L"pinyintable.txt"] = std::move(table);
  files[L"pyhb.lxm"] = PhraseTable(full, report.wordsCut);
  files[L"jphb.lxm"] = PhraseTable(initials, report.wordsCut);

  // Wubi: a character's full code is its longest (short codes only save keys), then by weight.
  std::map<wchar_t, std::tuple<std::size_t, long long, std::string>> codes;
  PhraseMap byCode;
  for (std::size_t i = 0; i < wubi.size(); ++i) {
    const Entry& e = wubi[i];
    if (e.text.size() == 1) {
      auto [it, added] = codes.try_emplace(e.text[0], e.code.size(), e.weight, e.code);
      auto& [length, weight, code] = it->second;
      // A longer code wins whatever its weight: "gggg" of weight 5 replaces "g" of weight 900.
      // With equal length and weight the earlier entry stays.
      if (!added && (e.code.size() > length || (e.code.size() == length && e.weight > weight))) {
        it->second = {e.code.size(), e.weight, e.code};
      }
    }
    // Short codes are kept here, unlike in the character table, so a word can be found under each
    // of its codes.
    Add(byCode, e.code, e, i);
  }
  std::string achr, code;
  for (const auto& [character, best] : codes) {
    achr += Line(std::wstring(1, character));
    code += std::get<2>(best) + "\r\n";
  }
  files[L"wb.achr"] = std::move(achr);
  files[L"wb.code"] = std::move(code);
  files[L"wbhb.lxm"] = PhraseTable(byCode, report.wordsCut);
  return true;
}

}  // namespace aids
