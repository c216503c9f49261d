#include "terms/QcChecks.h"

#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/DictGlobals.h"
#include "memory/SentLib.h"
#include "platform/CharCase.h"
#include "terms/TermFile.h"

namespace terms {

namespace {

constexpr std::size_t kQcNpos = std::wstring::npos;
// The characters the blank and capital checks look for, by their index.
constexpr std::wstring_view kMarks = L" .,;:-%";
constexpr wchar_t kBell = L'\x07';

enum class Variant { Cloud, Current, Pair };

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != kQcNpos; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The first occurrence of part at or after from whose neighbours are not joined, by the test,
// to it (a part that begins or ends with such a character needs none there).
template <class Joined>
std::size_t FindBounded(std::wstring_view text, std::wstring_view part, std::size_t from,
                        Joined joined) {
  if (part.empty()) return text.find(part, from);
  for (std::size_t at = text.find(part, from); at != kQcNpos; at = text.find(part, at + 1)) {
    const std::size_t end = at + part.size();
    const bool openLeft = at == 0 || !joined(text[at - 1]) || !joined(part.front());
    const bool openRight = end >= text.size() || !joined(text[end]) || !joined(part.back());
    if (openLeft && openRight) return at;
  }
  return kQcNpos;
}

// A whole word of a text written with blanks: no letter or digit right before or after it.
std::size_t FindWord(std::wstring_view text, std::wstring_view part, std::size_t from = 0) {
  return FindBounded(text, part, from, [](wchar_t c) { return platform::IsAlnumChar(c); });
}

// A whole number: no digit right before or after it, so "1" is not found in "10".
std::size_t FindNumber(std::wstring_view text, std::wstring_view part) {
  return FindBounded(text, part, 0, IsDigit);
}

// The abbreviations after which a full stop ends no sentence: the source language's list and
// the English one, since the capital checks read English targets.
bool IsNoSplitWord(std::wstring_view word) {
  if (word.empty()) return false;
  for (const std::wstring& item : dict::NspList())
    if (item == word) return true;
  std::wstring_view list = dict::kEnglishNoSplitWords;
  for (std::size_t at = list.find(word); at != kQcNpos; at = list.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if (at > 0 && list[at - 1] == L'|' && end < list.size() && list[end] == L'|') return true;
  }
  return false;
}

std::wstring Number(std::size_t n) { return std::to_wstring(n); }

// Punctuation of both widths: what a sentence is built with, not a symbol of its content
// ("%", "°", "±" and the like stay special words).
constexpr std::wstring_view kPunctuation =
    L"!\"'(),-./:;?[]{}`\u2018\u2019\u201C\u201D\u2026\u2014\u2013"
    L"\u3001\u3002\u300A\u300B\u300C\u300D\u300E\u300F\u3010\u3011\u3014\u3015"
    L"\uFF01\uFF02\uFF07\uFF08\uFF09\uFF0C\uFF0D\uFF0E\uFF0F\uFF1A\uFF1B\uFF1F"
    L"\uFF3B\uFF3D\uFF5B\uFF5D";

bool IsPunctuationOnly(std::wstring_view text) {
  if (text.empty()) return false;
  for (wchar_t c : text)
    if (kPunctuation.find(c) == kQcNpos && c != L' ') return false;
  return true;
}

// The words that carry no content of their own, in the two languages of the claims: left
// untranslated by the dictionary they are no special words.
constexpr std::wstring_view kFunctionWords =
    L"|a|an|the|is|are|was|were|be|been|being|am|of|to|in|on|at|by|for|with|from|as|into|onto|"
    L"upon|and|or|but|nor|that|which|who|whom|whose|this|these|those|it|its|there|then|than|"
    L"so|such|if|not|no|do|does|did|has|have|had|can|may|will|shall|would|should|could|must|"
    L"的|地|得|了|着|过|之|所|而|与|及|和|或|在|是|被|把|将|对|于|以|由|为|其|该|并|也|又|等|";

bool IsFunctionWord(const common::CDictEntry& unit) {
  if (HasFunctionMark(unit.partOfSpeech, kTermFunctionMarks)) return true;
  const std::wstring word = L"|" + common::ToLowerText(unit.head) + L"|";
  return kFunctionWords.find(word) != kQcNpos;
}

// The text with each punctuation mark and full-width character in its half-width form, so a
// source's "," meets a Chinese target's "，" and a Chinese source's "％" an English "%".
std::wstring HalfWidthMarks(std::wstring_view text) {
  std::wstring out = common::ToHalfWidth(text);
  for (wchar_t& c : out) {
    switch (c) {
      case L'\u3002': c = L'.'; break;
      case L'\u3001': c = L','; break;
      case L'\u3010': case L'\u3014': case L'\u300C': case L'\u300E': c = L'['; break;
      case L'\u3011': case L'\u3015': case L'\u300D': case L'\u300F': c = L']'; break;
      case L'\u300A': c = L'<'; break;
      case L'\u300B': c = L'>'; break;
      case L'\u201C': case L'\u201D': c = L'"'; break;
      case L'\u2018': case L'\u2019': c = L'\''; break;
      default: break;
    }
  }
  return out;
}

// The alternatives of a translation field; the first is the preferred one (empty when the
// field is).
std::vector<std::wstring> Alternatives(std::wstring_view field) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = field.find(L'|', start);
    parts.emplace_back(field.substr(start, bar == kQcNpos ? kQcNpos : bar - start));
    if (bar == kQcNpos) return parts;
    start = bar + 1;
  }
}

// One run of the rules over one text.
class QcRun {
 public:
  QcRun(Variant variant, const QcUnits& units, const QcSwitches& switches,
        common::Direction direction, const std::wstring& target)
      : variant_(variant), units_(units), switches_(switches), direction_(direction),
        raw_(target) {
    text_ = target;
    common::TrimLeftChar(text_, kBell);
    common::TrimWhiteSpaceLeft(text_);
    RebuildSearch();
  }

  void Run() {
    if (switches_[QcSwitch::TargetUnits]) {
      if (CheckEmptyTarget()) return;
      CheckShortTarget();
    }
    CheckUnits();
    if (variant_ == Variant::Pair) return;
    if (switches_[QcSwitch::SpaceAuto]) CheckBlanks();
    if (switches_[QcSwitch::SmallBig] && direction_.Target() == common::Lang::English) {
      CheckCapitals();
    }
  }

  // The trimmed text with the repairs of the cloud variant.
  std::wstring text_;
  std::wstring qa_;

 private:
  // The cloud variant searches its own (repaired) text; the others the text, two line feeds
  // and the text with a small first letter, so a term that opens the sentence is found too.
  void RebuildSearch() {
    if (variant_ != Variant::Cloud) search_ = text_ + L"\n\n" + common::LowercaseFirst(text_);
  }
  const std::wstring& Search() const { return variant_ == Variant::Cloud ? text_ : search_; }
  bool Found(std::wstring_view part) const { return Contains(Search(), part); }
  // In a target written with blanks another translation counts only as a whole word, so
  // "board" is not found in "keyboard".
  bool SpacedTarget() const { return !direction_.TargetCjk(); }
  std::size_t FindAlternative(std::wstring_view text, std::wstring_view part,
                              std::size_t from = 0) const {
    return SpacedTarget() ? FindWord(text, part, from) : text.find(part, from);
  }
  bool FoundAlternative(std::wstring_view part) const {
    return FindAlternative(Search(), part) != kQcNpos;
  }

  // True when the empty target ends the check.
  bool CheckEmptyTarget() {
    if (!text_.empty() || units_.empty()) return false;
    if (variant_ == Variant::Pair) {
      qa_ += L"翻译结果为空！\n\n";
      return true;
    }
    if (units_.size() == 1) {
      const common::CDictEntry& unit = units_.front();
      qa_ += unit.head + L"的翻译结果为空！";
      if (variant_ == Variant::Cloud && !unit.translations.empty()) {
        text_ = Alternatives(unit.translations).front();
        qa_ += L"\n系统采用本地词库中的译文代替。";
      }
    } else {
      qa_ += L"本句（" + Number(units_.size()) + L"个单元）的翻译结果为空！";
    }
    return true;
  }

  // Compares twice the length of the searched text with the number of units, by the kinds of
  // writing of source and target.
  void CheckShortTarget() {
    const std::size_t n = units_.size();
    if (n <= 5 || text_.empty()) return;
    const std::size_t length = Search().size();
    const bool cjkSource = direction_.SourceCjk();
    const bool cjkTarget = direction_.TargetCjk();
    bool shortText;
    if (!cjkSource && cjkTarget) {
      shortText = 2 * length < 3 * n;
    } else if (cjkSource && !cjkTarget) {
      shortText = 3 * length < 2 * n;
    } else {
      shortText = 2 * length < n;
    }
    if (shortText) qa_ += L"译文长度不够，可能存在漏译\n\n";
  }

  void CheckUnits() {
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const common::CDictEntry& unit = units_[i];
      const std::wstring number = Number(i + 1);
      if (switches_[QcSwitch::TemplateMissing] && !CheckTemplate(unit, number)) continue;
      if (switches_[QcSwitch::TermMissing] && !CheckTerm(unit, number)) continue;
      if (switches_[QcSwitch::DigitalCheck] && !CheckNumber(unit, number)) continue;
      if (switches_[QcSwitch::NoTargetUnit]) CheckSpecialWord(unit, number);
    }
  }

  bool FoundAsWrittenOrCapitalized(const std::wstring& text) const {
    return Found(text) || Found(common::CapitalizeFirst(text));
  }

  // Each check returns false when the unit's remaining checks are skipped.
  bool CheckTemplate(const common::CDictEntry& unit, const std::wstring& number) {
    if (!Contains(unit.partOfSpeech, L"Tem")) return true;
    const std::vector<std::wstring> alternatives = Alternatives(unit.translations);
    if (FoundAsWrittenOrCapitalized(alternatives.front())) return true;
    const std::wstring head = L"第" + number + L"单元的模板 \"" + unit.head + L"\" ";
    bool any = false;
    for (std::size_t k = 1; k < alternatives.size(); ++k) {
      if (alternatives[k].empty() || !FoundAsWrittenOrCapitalized(alternatives[k])) continue;
      qa_ += head + L"的译文不是首选释义\n\n";
      any = true;
    }
    if (!any) qa_ += head + L"未找到相应的译文\n\n";
    return any;
  }

  bool PreferredFound(const std::wstring& preferred) const {
    if (Found(preferred)) return true;
    if (variant_ == Variant::Pair) return false;
    return Found(common::ToLowerText(preferred)) || Found(common::ToUpperText(preferred)) ||
           Found(common::CapitalizeFirst(preferred));
  }

  bool CheckTerm(const common::CDictEntry& unit, const std::wstring& number) {
    const bool fileTerm = Contains(unit.partOfSpeech, L"ST");
    if (!fileTerm && !Contains(unit.partOfSpeech, L"S")) return true;
    const std::vector<std::wstring> alternatives = Alternatives(unit.translations);
    const std::wstring& preferred = alternatives.front();
    if (PreferredFound(preferred)) return true;
    const std::wstring head = L"第" + number + L"单元的" +
                              (fileTerm ? L"（由术语表定义的）" : L"（由词库定义的）") + L"术语 \"" +
                              unit.head + L"\" ";
    const bool repair = variant_ == Variant::Cloud && !fileTerm;
    bool any = false;
    for (std::size_t k = 1; k < alternatives.size(); ++k) {
      const std::wstring& other = alternatives[k];
      if (other.empty()) continue;
      if (repair) {
        any = ReplaceByPreferred(head, other, preferred) || any;
      } else if (FoundAlternative(other)) {
        qa_ += OtherTranslationText(head, fileTerm, other, preferred);
        any = true;
      }
    }
    if (!any) {
      qa_ += variant_ == Variant::Pair ? head + L"未找到相应的译文\n\n"
                                       : head + L"未找到相应的译文（" + preferred + L"）\n\n";
      return false;
    }
    return !repair;
  }

  std::wstring OtherTranslationText(const std::wstring& head, bool fileTerm,
                                    const std::wstring& other,
                                    const std::wstring& preferred) const {
    if (variant_ == Variant::Pair) return head + L"的译文不是首选词\n\n";
    if (fileTerm) return head + L"的译文（" + other + L"\" ）不是首选词" + preferred + L"）\n\n";
    return head + L"的译文（" + other + L"）不是首选词（" + preferred + L"）\n\n";
  }

  // Every occurrence of other becomes preferred, one finding each; the search goes on after
  // the inserted text, so a preferred text that holds other is not replaced again.
  bool ReplaceByPreferred(const std::wstring& head, const std::wstring& other,
                          const std::wstring& preferred) {
    bool any = false;
    for (std::size_t at = FindAlternative(text_, other); at != kQcNpos;
         at = FindAlternative(text_, other, at + preferred.size())) {
      text_.replace(at, other.size(), preferred);
      qa_ += head + L"的译文（" + other + L"）不是首选词（" + preferred + L"）\n系统已经将该非首选项（" +
             other + L"）替换成首选项（" + preferred + L"）；\n\n";
      any = true;
    }
    return any;
  }

  bool CheckNumber(const common::CDictEntry& unit, const std::wstring& number) {
    const int kind = memory::ClassifyNumericToken(unit.head, unit.translations);
    if (kind < 1 || kind > 3) return true;
    if (FindNumber(Search(), unit.head) == kQcNpos) {
      qa_ += L"第" + number + (kind == 3 ? L"单元的数字字母 \"" : L"单元的数字 \"") + unit.head +
             L"\" 在译文中未找到\n\n";
    }
    return false;
  }

  // Only a unit the dictionary leaves untranslated can be one; punctuation and function words
  // never are, and a mark is found in either width.
  void CheckSpecialWord(const common::CDictEntry& unit, const std::wstring& number) {
    if (!unit.translations.empty() || Found(unit.head)) return;
    if (IsPunctuationOnly(unit.head) || IsFunctionWord(unit)) return;
    if (Contains(HalfWidthMarks(Search()), HalfWidthMarks(unit.head))) return;
    qa_ += L"第" + number + L"单元的特殊词 \"" + unit.head + L"\" 在译文中未找到\n\n";
  }

  // The character two after p, or 0 past the end of the text.
  wchar_t SecondAfter(std::size_t p) const { return p + 2 < raw_.size() ? raw_[p + 2] : 0; }

  void CheckBlanks() {
    static constexpr std::wstring_view kBefore[] = {
        L"个字符处出现双空格",       L"个字符（句号）前出现空格",   L"个字符（逗号）前出现空格",
        L"个字符（封号）前出现空格", L"个字符（冒号）前出现空格",   L"个字符（连字符）前出现空格",
        L"个字符（百分比）前出现空格"};
    const bool spacedTarget = !direction_.TargetCjk();
    for (std::size_t p = 0; p + 1 < raw_.size(); ++p) {
      const wchar_t next = raw_[p + 1];
      if (raw_[p] == L' ' && spacedTarget) {
        if (next == L'°') {
          const wchar_t scale = SecondAfter(p);
          if (scale == L'C' || scale == L'F') {
            qa_ += L"第" + Number(p + 1) + L"个字符（温度符°" + scale + L"）前出现空格";
          }
        } else if (const std::size_t index = kMarks.find(next); index != kQcNpos) {
          qa_ += L"第" + Number(p + 1) + std::wstring(kBefore[index]) + L"\n\n";
        }
      } else if (raw_[p] == L'-' && next == L' ') {
        qa_ += L"第" + Number(p) + L"个字符（连字符）后出现空格\n\n";
      }
    }
  }

  // The blank-free word of the raw target that ends at end (exclusive) or starts at start.
  std::wstring_view WordEndingAt(std::size_t end) const {
    const std::size_t blank = std::wstring_view(raw_).substr(0, end).find_last_of(L' ');
    const std::size_t start = blank == kQcNpos ? 0 : blank + 1;
    return std::wstring_view(raw_).substr(start, end - start);
  }
  std::wstring_view WordStartingAt(std::size_t start) const {
    const std::wstring_view rest = std::wstring_view(raw_).substr(std::min(start, raw_.size()));
    return rest.substr(0, rest.find(L' '));
  }

  // An abbreviation of the no-split list is no sentence end and no new sentence: "FIG. 1,
  // FIG. 2" and "e.g. a valve" are written so.
  void CheckCapitals() {
    for (std::size_t p = 0; p + 1 < raw_.size(); ++p) {
      const std::size_t index = kMarks.find(raw_[p]);
      if (index == kQcNpos || index < 1 || index > 4 || raw_[p + 1] != L' ') continue;
      const wchar_t letter = SecondAfter(p);
      if (index == 1 && IsNoSplitWord(WordEndingAt(p + 1))) continue;
      if (index > 1 && IsNoSplitWord(WordStartingAt(p + 2))) continue;
      if (index == 1 && letter >= L'a' && letter <= L'z') {
        qa_ += L"第" + Number(p) + L"个字符处（句号）后面第一个为字母为小字\n\n";
      } else if (index > 1 && letter >= L'A' && letter <= L'Z') {
        qa_ += L"第" + Number(p) + L"个字符处（逗号、封号或冒号）后面第一个为字母为大字\n\n";
      }
    }
  }

  Variant variant_;
  const QcUnits& units_;
  const QcSwitches& switches_;
  common::Direction direction_;
  const std::wstring& raw_;
  std::wstring search_;
};

bool Finish(const QcRun& run, std::wstring& qaText) {
  qaText = run.qa_.empty() ? std::wstring(kQcClean) : run.qa_;
  return !run.qa_.empty();
}

}  // namespace

bool QcCloudResult(const QcUnits& units, const std::wstring& result, std::wstring& repaired,
                   std::wstring& qaText, const QcSwitches& switches, common::Direction direction) {
  QcRun run(Variant::Cloud, units, switches, direction, result);
  run.Run();
  repaired = run.text_;
  return Finish(run, qaText);
}

bool QcCurrentSentence(const QcUnits& units, const std::wstring& target, std::wstring& qaText,
                       const QcSwitches& switches, common::Direction direction) {
  QcRun run(Variant::Current, units, switches, direction, target);
  run.Run();
  return Finish(run, qaText);
}

bool QcSentencePair(const QcUnits& units, const std::wstring& target, std::wstring& qaText,
                    const QcSwitches& switches, common::Direction direction) {
  QcRun run(Variant::Pair, units, switches, direction, target);
  run.Run();
  return Finish(run, qaText);
}

}  // namespace terms
