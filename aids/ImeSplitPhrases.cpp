// Full pinyin that the phrase table does not hold whole ("bianhuanqi"): the code is split into
// its syllables. The dictionary's words that read those syllables come first (变换器 before the
// sentence 变换其 of the table's phrases), then the sentence of the fewest table phrases and
// dictionary words, then the words of its leading syllables, longest first, which stand for
// those syllables alone.
#include <algorithm>
#include <functional>
#include <map>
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

void AppendOnce(std::vector<std::wstring>& words, const std::wstring& word) {
  if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
}

constexpr std::size_t kMaxSplitSyllables = 12;
// A dictionary word is looked for over at most this many syllables, with the characters a
// syllable's table line lists first (the table lists them likeliest first).
constexpr std::size_t kLongestWord = 6;
constexpr std::size_t kCharactersPerSyllable = 60;

// The code's syllables with what the phrase table and the dictionary give for each run of them.
class SplitCode {
 public:
  SplitCode(std::vector<std::wstring> syllables, const ImeWordList& dictionary,
            std::function<std::vector<std::wstring>(const std::wstring&)> lookup)
      : syllables_(std::move(syllables)), dictionary_(dictionary), lookup_(std::move(lookup)) {
    for (std::size_t from = 0; from < syllables_.size(); ++from) FindWords(from);
  }

  std::size_t Size() const { return syllables_.size(); }
  const std::vector<std::wstring>& Syllables() const { return syllables_; }

  // The table's words for syllables [from, to).
  const std::vector<std::wstring>& TableWords(std::size_t from, std::size_t to) {
    const auto key = std::make_pair(from, to);
    auto it = table_.find(key);
    if (it == table_.end()) it = table_.emplace(key, lookup_(Joined(syllables_, from, to))).first;
    return it->second;
  }

  // The dictionary's words whose characters read syllables [from, to) one by one, likeliest
  // characters first.
  std::vector<std::wstring> DictionaryWords(std::size_t from, std::size_t to) const {
    std::vector<std::wstring> words;
    const auto it = found_.find({from, to});
    if (it == found_.end()) return words;
    std::vector<std::pair<std::size_t, std::wstring>> ranked = it->second;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rank, word] : ranked) words.push_back(std::move(word));
    return words;
  }

  // The table's words, then the dictionary's, each once.
  std::vector<std::wstring> WordsOf(std::size_t from, std::size_t to) {
    std::vector<std::wstring> words = TableWords(from, to);
    for (const std::wstring& word : DictionaryWords(from, to)) AppendOnce(words, word);
    return words;
  }

  // The fewest words that cover the syllables, each the first of its run (the table's before
  // the dictionary's); the longer word from the left on a tie. Empty when a syllable has none.
  std::wstring Sentence() {
    const std::size_t n = syllables_.size();
    // fewest[i]: the fewest words covering syllables [i, n), and the end of the first of them.
    std::vector<std::size_t> fewest(n + 1, n + 1), end(n + 1, n);
    std::vector<std::wstring> first(n + 1);
    fewest[n] = 0;
    for (std::size_t from = n; from-- > 0;) {
      for (std::size_t to = n; to > from; --to) {
        if (fewest[to] > n || fewest[to] + 1 >= fewest[from]) continue;
        std::wstring word = FirstWord(from, to);
        if (word.empty()) continue;
        fewest[from] = fewest[to] + 1;
        end[from] = to;
        first[from] = std::move(word);
      }
    }
    if (fewest[0] > n) return {};
    std::wstring sentence;
    for (std::size_t at = 0; at < n; at = end[at]) sentence += first[at];
    return sentence;
  }

 private:
  std::wstring FirstWord(std::size_t from, std::size_t to) {
    const std::vector<std::wstring>& table = TableWords(from, to);
    if (!table.empty()) return table.front();
    const std::vector<std::wstring> words = DictionaryWords(from, to);
    return words.empty() ? std::wstring() : words.front();
  }

  // Every dictionary word that begins at syllable from, walking the syllables' characters
  // along the dictionary's word beginnings.
  void FindWords(std::size_t from) {
    if (dictionary_.words.empty()) return;
    const std::size_t last = std::min(syllables_.size(), from + kLongestWord);
    std::wstring word;
    Walk(from, from, last, word, 0);
  }

  void Walk(std::size_t from, std::size_t at, std::size_t last, std::wstring& word,
            std::size_t rank) {
    if (at == last) return;
    const std::vector<std::wstring>& characters = TableWords(at, at + 1);
    const std::size_t count = std::min(characters.size(), kCharactersPerSyllable);
    for (std::size_t r = 0; r < count; ++r) {
      if (characters[r].size() != 1) continue;
      word += characters[r];
      if (at > from && dictionary_.Holds(word)) found_[{from, at + 1}].emplace_back(rank + r, word);
      if (dictionary_.Begins(word)) Walk(from, at + 1, last, word, rank + r);
      word.pop_back();
    }
  }

  std::vector<std::wstring> syllables_;
  const ImeWordList& dictionary_;
  std::function<std::vector<std::wstring>(const std::wstring&)> lookup_;
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::wstring>> table_;
  // Dictionary words by the syllables they read, each with the sum of its characters' places.
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::pair<std::size_t, std::wstring>>>
      found_;
};

std::wstring PhraseLine(std::wstring_view key, const std::vector<std::wstring>& words) {
  std::wstring line = std::wstring(key) + L"\t|";
  for (const std::wstring& word : words) line += word + L"|";
  return line;
}

}  // namespace

std::wstring CImeVelumir::SplitPinyinPhrases(std::wstring_view code, int max) {
  if (!m_tables->pinyinPhrases || !IsLetterCode(code)) return {};
  std::vector<std::wstring> syllables = SplitSyllables(code, kMaxSplitSyllables + 1);
  if (syllables.size() > kMaxSplitSyllables) return {};
  // Letters still being typed after the last whole syllable ("zhuanhuanqish") begin a syllable:
  // the code's whole syllables are offered, each word standing for its letters alone.
  std::size_t whole = 0;
  while (whole < syllables.size() && !FindSyllable(syllables[whole]).empty()) ++whole;
  std::wstring rest = Joined(syllables, whole, syllables.size());
  if (!rest.empty()) {
    const auto next = m_tables->syllables.lower_bound(rest);
    if (whole == 0 || next == m_tables->syllables.end() || !next->starts_with(rest)) return {};
    syllables.resize(whole);
  } else if (syllables.size() < 2) {
    return {};
  }
  SplitCode split(std::move(syllables), m_tables->Words(), [&](const std::wstring& key) {
    return LineWords(LookupPhrases(m_tables->pinyinPhrases.get(), key, max, false));
  });
  const std::size_t n = split.Size();
  // The whole code: the dictionary's words that read it, then the sentence.
  std::vector<std::wstring> wholeCode;
  if (rest.empty()) {
    wholeCode = split.DictionaryWords(0, n);
    const std::wstring sentence = split.Sentence();
    if (!sentence.empty()) AppendOnce(wholeCode, sentence);
  }
  std::wstring lines;
  if (!wholeCode.empty()) lines = PhraseLine(code, wholeCode);
  // Then the words of the leading syllables, each standing for the letters it covers.
  for (std::size_t to = rest.empty() ? n - 1 : n; to >= 1; --to) {
    const std::vector<std::wstring> words = split.WordsOf(0, to);
    if (words.empty()) continue;
    const std::wstring key = Joined(split.Syllables(), 0, to);
    if (!lines.empty()) lines += L"\r\n";
    lines += PhraseLine(key, words);
    for (const std::wstring& word : words) m_partCandidates.try_emplace(word, key.size());
  }
  for (const std::wstring& word : wholeCode) m_partCandidates.erase(word);
  return lines;
}

std::size_t CImeVelumir::CodeLettersOf(std::wstring_view candidate) const {
  const auto it = m_partCandidates.find(std::wstring(candidate));
  return it == m_partCandidates.end() ? std::wstring_view::npos : it->second;
}

}  // namespace aids
