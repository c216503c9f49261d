// Generated patent-style sentence pairs for the memory benchmarks: English sources of about 180
// characters in units (a few of them multiword), Chinese targets of about 450 characters in
// translation-unit markup, a Zipf vocabulary whose head is the very common words of claims.
#pragma once
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace bench_memory {

// The head of the vocabulary, most common first, as claims and descriptions use it.
inline const std::vector<std::wstring>& CommonWords() {
  static const std::vector<std::wstring> words{
      L"the",        L"of",        L"a",          L"and",      L"said",      L"to",
      L"is",         L"in",        L"first",      L"second",   L"wherein",   L"which",
      L"at",         L"least",     L"one",        L"device",   L"portion",   L"configured",
      L"member",     L"unit",      L"surface",    L"an",       L"by",        L"with",
      L"from",       L"on",        L"for",        L"plurality", L"each",     L"layer",
      L"apparatus",  L"method",    L"signal",     L"control",  L"module",    L"between",
      L"connected",  L"end",       L"housing",    L"position", L"comprising", L"further",
      L"being",      L"such",      L"that",       L"data",     L"power",     L"supply",
      L"substrate",  L"electrode", L"circuit",    L"region",   L"direction", L"body",
      L"according",  L"claim",     L"embodiment", L"invention", L"provided", L"arranged"};
  return words;
}

class PatentText {
 public:
  static constexpr int kVocabulary = 30000;

  explicit PatentText(unsigned seed = 20240115) : rng_(seed) {
    words_ = CommonWords();
    static const char* const syllables[] = {"tra", "ven", "lo", "mi", "cor", "ex", "sta",
                                            "pli", "nu", "der", "gra", "tion", "al", "ic",
                                            "ph", "ro", "ther", "mo", "sen", "ate"};
    std::mt19937 names(7);
    while (words_.size() < kVocabulary) {
      std::string w;
      const int parts = 2 + static_cast<int>(names() % 3);
      for (int k = 0; k < parts; ++k) w += syllables[names() % 20];
      words_.push_back(std::wstring(w.begin(), w.end()) + std::to_wstring(words_.size() % 97));
    }
    std::vector<double> weights;
    for (int i = 1; i <= kVocabulary; ++i) weights.push_back(1.0 / std::pow(i, 1.05));
    zipf_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }

  const std::wstring& Word(int rank) const { return words_[rank]; }
  int RandomRank() { return zipf_(rng_); }
  std::mt19937& Rng() { return rng_; }

  // About 180 characters of units; one unit in eight joins two words.
  std::vector<std::wstring> Units() {
    std::vector<std::wstring> units;
    std::size_t length = 0;
    const std::size_t goal = 150 + rng_() % 60;
    while (length < goal) {
      std::wstring unit = words_[zipf_(rng_)];
      if (rng_() % 8 == 0) unit += L' ' + words_[zipf_(rng_)];
      length += unit.size() + 1;
      units.push_back(std::move(unit));
    }
    return units;
  }

  // The Chinese translation of one unit, the same every time.
  static std::wstring Translation(const std::wstring& unit) {
    std::size_t h = std::hash<std::wstring>{}(unit);
    std::wstring out;
    const int count = 2 + static_cast<int>(h % 3);
    for (int k = 0; k < count; ++k, h /= 7919) out += static_cast<wchar_t>(0x4E00 + h % 0x4000);
    return out;
  }

  // The units' translations in unit markup, most of them as units, some as plain text, with
  // the punctuation of a Chinese sentence.
  std::wstring Target(const std::vector<std::wstring>& units) {
    std::wstring target;
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (rng_() % 6 == 0) {
        target += Translation(units[i]);
      } else {
        target += L"{\\" + units[i] + L'|' + std::to_wstring(i) + L'|' + Translation(units[i]) +
                  L"/}";
      }
      if (rng_() % 9 == 0) target += L'，';
    }
    return target + L'。';
  }

 private:
  std::mt19937 rng_;
  std::vector<std::wstring> words_;
  std::discrete_distribution<int> zipf_;
};

}  // namespace bench_memory
