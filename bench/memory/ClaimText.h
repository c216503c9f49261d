// Generated claim sentences of one technical field, the shape that makes matching slow: a small
// vocabulary (about 150 content words and their inflections), sentences of 10 to 25 words,
// so that every query shares most of its words with thousands of stored sentences and the
// word lists of the index are long. Sources are English as a TMX file holds them (capital
// first word, final point on the last word, commas on words); targets plain Chinese.
#pragma once
#include <cwctype>
#include <random>
#include <string>
#include <vector>

namespace bench_memory {

class ClaimText {
 public:
  explicit ClaimText(unsigned seed = 4711) : rng_(seed) {}

  // One sentence as its blank-separated words.
  std::vector<std::wstring> Words() {
    std::vector<std::wstring> words;
    const std::size_t goal = 10 + rng_() % 16;
    NounPhrase(words);
    while (words.size() < goal) {
      switch (rng_() % 4) {
        case 0:
          words.push_back(Pick(kVerbs));
          NounPhrase(words);
          break;
        case 1:
          words.push_back(Pick(kPrepositions));
          NounPhrase(words);
          break;
        case 2:
          words.emplace_back(L"wherein");
          NounPhrase(words);
          words.push_back(Pick(kVerbs));
          break;
        default:
          words.push_back(Pick(kConjunctions));
          NounPhrase(words);
          break;
      }
    }
    words = Split(std::move(words));
    if (rng_() % 3 == 0 && words.size() > 4) words[words.size() / 2] += L',';
    words.front()[0] = static_cast<wchar_t>(std::towupper(words.front()[0]));
    words.back() += L'.';
    return words;
  }

  // One word changed for another of its kind at a random place (the final point kept).
  void ChangeWord(std::vector<std::wstring>& words) {
    const std::size_t at = rng_() % words.size();
    std::wstring& word = words[at];
    const bool point = !word.empty() && word.back() == L'.';
    word = Pick(kNouns);
    if (rng_() % 2) word += L's';
    if (point) word += L'.';
  }

  static std::wstring Join(const std::vector<std::wstring>& words) {
    std::wstring text;
    for (const std::wstring& word : words) {
      if (!text.empty()) text += L' ';
      text += word;
    }
    return text;
  }

  // The Chinese of a sentence: two or three characters per word, the same every time.
  static std::wstring Translation(const std::vector<std::wstring>& words) {
    std::wstring out;
    for (const std::wstring& word : words) {
      std::size_t h = std::hash<std::wstring>{}(word);
      const int count = 1 + static_cast<int>(h % 3);
      for (int k = 0; k < count; ++k, h /= 7919) out += static_cast<wchar_t>(0x4E00 + h % 0x3000);
    }
    return out + L'。';
  }

  std::mt19937& Rng() { return rng_; }

 private:
  static constexpr const wchar_t* kNouns[] = {
      L"housing", L"frame", L"shaft", L"rotor", L"stator", L"winding", L"bearing", L"gear",
      L"sensor", L"controller", L"processor", L"memory", L"circuit", L"board", L"substrate",
      L"layer", L"electrode", L"terminal", L"cable", L"connector", L"plate", L"cover", L"wall",
      L"opening", L"channel", L"valve", L"pump", L"chamber", L"nozzle", L"outlet", L"inlet",
      L"spring", L"lever", L"arm", L"bracket", L"rail", L"guide", L"roller", L"belt", L"motor",
      L"battery", L"cell", L"module", L"unit", L"element", L"member", L"portion", L"surface",
      L"edge", L"end", L"side", L"region", L"groove", L"recess", L"protrusion", L"flange",
      L"seal", L"ring", L"sleeve", L"pin", L"screw", L"bolt", L"nut", L"washer", L"magnet",
      L"coil", L"core", L"antenna", L"signal", L"data", L"image", L"display", L"panel",
      L"lens", L"light", L"source", L"filter", L"film", L"coating", L"resin", L"fiber",
      L"wire", L"tube", L"pipe", L"tank", L"container", L"lid", L"base", L"support", L"stand",
      L"handle", L"button", L"switch", L"interface", L"network", L"server", L"terminal",
      L"vehicle", L"wheel", L"axle", L"brake", L"engine", L"piston", L"cylinder", L"blade",
      L"fan", L"heater", L"cooler", L"fluid", L"gas", L"liquid", L"powder", L"particle"};
  static constexpr const wchar_t* kAdjectives[] = {
      L"first", L"second", L"third", L"upper", L"lower", L"inner", L"outer", L"front",
      L"rear", L"main", L"auxiliary", L"flexible", L"rigid", L"conductive", L"insulating",
      L"annular", L"cylindrical", L"rectangular", L"transparent", L"elastic", L"adjacent",
      L"opposite", L"lateral", L"central", L"movable", L"fixed", L"electric", L"thermal"};
  static constexpr const wchar_t* kVerbs[] = {
      L"comprises", L"includes", L"is connected to", L"is coupled to", L"is mounted on",
      L"is disposed in", L"is attached to", L"surrounds", L"supports", L"receives",
      L"engages", L"covers", L"extends through", L"is configured to drive", L"controls",
      L"detects", L"transmits", L"is arranged between", L"is formed on", L"holds"};
  static constexpr const wchar_t* kPrepositions[] = {L"in", L"on", L"of", L"at", L"to",
                                                     L"from", L"with", L"along", L"between",
                                                     L"through", L"adjacent to", L"via"};
  static constexpr const wchar_t* kConjunctions[] = {L"and", L"and", L"or", L"such that",
                                                     L"so that", L"while"};

  template <std::size_t N>
  std::wstring Pick(const wchar_t* const (&words)[N]) {
    return words[rng_() % N];
  }

  void NounPhrase(std::vector<std::wstring>& words) {
    words.emplace_back(rng_() % 3 ? L"the" : L"a");
    if (rng_() % 2) words.push_back(Pick(kAdjectives));
    if (rng_() % 4 == 0) words.push_back(Pick(kAdjectives));
    std::wstring noun = Pick(kNouns);
    if (rng_() % 4 == 0) noun += L's';
    words.push_back(std::move(noun));
  }

  // Verbs and prepositions of several words become separate words.
  static std::vector<std::wstring> Split(std::vector<std::wstring> words) {
    std::vector<std::wstring> split;
    for (std::wstring& word : words) {
      std::size_t blank;
      while ((blank = word.find(L' ')) != std::wstring::npos) {
        split.push_back(word.substr(0, blank));
        word.erase(0, blank + 1);
      }
      split.push_back(std::move(word));
    }
    return split;
  }

  std::mt19937 rng_;
};

}  // namespace bench_memory
