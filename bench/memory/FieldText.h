// Generated sentence pairs of one narrow technical field, as a translator's memory of that field
// holds them: sentences built from a few dozen set phrases (about 150 words in all), so every
// record shares most of its words with tens of thousands of others and the index lists of those
// words are very long. Sources are English claim sentences, targets strings of Chinese
// characters. The queries are a third stored sentences, a third stored sentences with one or
// two words changed and a third sentences not stored. Everything comes from a fixed seed.
#pragma once
#include <cstddef>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench_memory {

class FieldText {
 public:
  enum class Kind { Exact, Edited, New };
  struct Query {
    std::wstring text;
    Kind kind;
  };
  struct Pair {
    std::wstring source, target;
  };

  explicit FieldText(unsigned seed = 4242) : rng_(seed) {}

  // count distinct pairs.
  std::vector<Pair> Pairs(std::size_t count) {
    std::vector<Pair> pairs;
    pairs.reserve(count);
    while (pairs.size() < count) {
      std::wstring s = Sentence();
      if (!seen_.insert(s).second) continue;
      pairs.push_back({s, Target(s)});
    }
    return pairs;
  }

  // Queries on the pairs made before.
  std::vector<Query> Queries(const std::vector<Pair>& pairs, int count) {
    std::vector<Query> queries;
    for (int q = 0; q < count; ++q) {
      switch (q % 3) {
        case 0:
          queries.push_back({pairs[rng_() % pairs.size()].source, Kind::Exact});
          break;
        case 1:
          queries.push_back({Edit(pairs[rng_() % pairs.size()].source), Kind::Edited});
          break;
        default: {
          std::wstring s = Sentence();
          while (seen_.contains(s)) s = Sentence();
          queries.push_back({std::move(s), Kind::New});
          break;
        }
      }
    }
    return queries;
  }

 private:
  template <std::size_t N>
  const wchar_t* Pick(const wchar_t* const (&words)[N]) {
    return words[rng_() % N];
  }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  std::wstring Clause() {
    return std::wstring(Pick(kSubjects)) + L" " + Pick(kVerbs) + L" " + Pick(kObjects);
  }

  std::wstring Sentence() {
    std::wstring s = Clause();
    const std::wstring tail = Pick(kTails);
    if (!tail.empty()) s += L" " + tail;
    if (Chance(0.4)) s += L" of claim " + std::to_wstring(1 + rng_() % 39);
    if (Chance(0.3)) s += L", wherein " + Clause();
    s[0] = static_cast<wchar_t>(s[0] - L'a' + L'A');
    return s + L".";
  }

  // One or two words of a sentence (its final point dropped) replaced, the point put back.
  std::wstring Edit(const std::wstring& sentence) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : sentence.substr(0, sentence.size() - 1)) {
      if (c == L' ') {
        words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    words.push_back(word);
    for (int n = 1 + static_cast<int>(rng_() % 2); n > 0; --n)
      words[rng_() % words.size()] = Pick(kEdits);
    std::wstring out;
    for (const std::wstring& w : words) out += (out.empty() ? L"" : L" ") + w;
    return out + L".";
  }

  // Characters of the field's Chinese, a third as many as the source has letters, the same
  // every time for one source.
  static std::wstring Target(const std::wstring& source) {
    unsigned sum = 0;
    for (wchar_t c : source) sum += static_cast<unsigned>(c);
    std::mt19937 rng(sum);
    const std::wstring chars = kTargetChars;
    std::wstring out;
    const std::size_t length = std::max<std::size_t>(6, source.size() / 3);
    for (std::size_t k = 0; k < length; ++k) out += chars[rng() % chars.size()];
    return out + L"。";
  }

  static constexpr const wchar_t* kSubjects[] = {
      L"the device", L"the apparatus", L"the control unit", L"a first electrode",
      L"the second layer", L"the housing", L"the sensor", L"the processor", L"a drive shaft",
      L"the valve body", L"the substrate", L"the light source", L"the battery module",
      L"a heat sink", L"the receiving antenna", L"the pump"};
  static constexpr const wchar_t* kVerbs[] = {
      L"is connected to", L"is disposed on", L"is fixed to", L"communicates with",
      L"is spaced apart from", L"surrounds", L"supports", L"is electrically coupled to",
      L"is mounted in", L"extends through", L"is integrally formed with",
      L"is configured to control", L"receives a signal from", L"covers"};
  static constexpr const wchar_t* kObjects[] = {
      L"the base plate", L"the first housing", L"an upper surface of the frame",
      L"the outer shell", L"the circuit board", L"a lower end of the rod", L"the display panel",
      L"the cooling channel", L"the motor", L"the transmission gear", L"the side wall",
      L"the sealing ring", L"the main body", L"the memory unit", L"the output terminal",
      L"the support bracket"};
  static constexpr const wchar_t* kTails[] = {
      L"", L"via a connecting member", L"by means of a bolt", L"according to claim 1",
      L"in a detachable manner", L"at a predetermined angle", L"along the longitudinal direction",
      L"when the switch is turned on", L"so as to reduce vibration", L"through the opening",
      L"in response to the control signal", L"at least partially", L"on both sides"};
  static constexpr const wchar_t* kEdits[] = {L"upper", L"lower", L"inner", L"outer",
                                              L"main", L"auxiliary", L"fixed"};
  static constexpr const wchar_t* kTargetChars =
      L"的装置设备控制单元第一电极二层壳体传感器处理器驱动轴阀体基板光源电池模块散热片接收天线泵"
      L"连接设置固定通信间隔包围支撑耦合安装延伸形成配置信号覆盖底板外壳电路显示冷却通道电机齿轮"
      L"侧壁密封圈主体存储输出端子支架";

  std::mt19937 rng_;
  std::unordered_set<std::wstring> seen_;
};

}  // namespace bench_memory
