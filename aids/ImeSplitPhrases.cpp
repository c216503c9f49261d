// Full pinyin that the phrase table does not hold whole ("bianhuanqi"): the code is split into
// its syllables and offered as the sentence of the table's phrases from the left, then as the
// phrases of its leading syllables, longest first, which stand for those syllables alone.
#include <string>

#include "aids/ImeVelumir.h"

namespace aids {
namespace {

// A code this splitting serves: small letters only.
bool IsLetterCode(std::wstring_view code) {
  if (code.empty()) return false;
  for (wchar_t c : code)
    if (c < L'a' || c > L'z') return false;
  return true;
}

// The words of one "key TAB |w1|w2|" line, in order.
std::vector<std::wstring> LineWords(std::wstring_view line) {
  std::vector<std::wstring> words;
  const std::size_t tab = line.find(L'\t');
  if (tab == std::wstring_view::npos) return words;
  std::wstring_view rest = line.substr(tab + 1);
  while (!rest.empty()) {
    const std::size_t bar = rest.find(L'|');
    const std::wstring_view word = rest.substr(0, bar);
    if (!word.empty() && word.find_first_of(L"\r\n") == std::wstring_view::npos)
      words.emplace_back(word);
    if (bar == std::wstring_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return words;
}

std::wstring Joined(const std::vector<std::wstring>& syllables, std::size_t from, std::size_t to) {
  std::wstring key;
  for (std::size_t k = from; k < to; ++k) key += syllables[k];
  return key;
}

constexpr std::size_t kMaxSplitSyllables = 12;

}  // namespace

std::wstring CImeVelumir::SplitPinyinPhrases(std::wstring_view code, int max) {
  if (!m_tables->pinyinPhrases || !IsLetterCode(code)) return {};
  const std::vector<std::wstring> syllables = SplitSyllables(code, kMaxSplitSyllables + 1);
  if (syllables.size() < 2 || syllables.size() > kMaxSplitSyllables) return {};
  for (const std::wstring& syllable : syllables)
    if (FindSyllable(syllable).empty()) return {};
  const auto wordsOf = [&](const std::wstring& key) {
    return LineWords(LookupPhrases(m_tables->pinyinPhrases.get(), key, max, false));
  };
  // The sentence: from the left, the first word of the longest run of syllables the table holds.
  std::wstring sentence;
  for (std::size_t from = 0; from < syllables.size();) {
    std::size_t to = syllables.size();
    std::vector<std::wstring> words;
    for (; to > from; --to) {
      words = wordsOf(Joined(syllables, from, to));
      if (!words.empty()) break;
    }
    if (to == from) {
      sentence.clear();
      break;
    }
    sentence += words.front();
    from = to;
  }
  std::wstring lines;
  if (!sentence.empty()) lines = std::wstring(code) + L"\t|" + sentence + L"|";
  // Then the phrases of the leading syllables, each standing for the letters it covers.
  std::size_t letters = code.size();
  for (std::size_t to = syllables.size() - 1; to >= 1; --to) {
    letters -= syllables[to].size();
    const std::wstring key = Joined(syllables, 0, to);
    const std::vector<std::wstring> words = wordsOf(key);
    if (words.empty()) continue;
    if (!lines.empty()) lines += L"\r\n";
    lines += key + L"\t|";
    for (const std::wstring& word : words) {
      lines += word + L"|";
      m_partCandidates.try_emplace(word, letters);
    }
  }
  m_partCandidates.erase(sentence);
  return lines;
}

std::size_t CImeVelumir::CodeLettersOf(std::wstring_view candidate) const {
  const auto it = m_partCandidates.find(std::wstring(candidate));
  return it == m_partCandidates.end() ? std::wstring_view::npos : it->second;
}

}  // namespace aids
