#include "terms/NewTermMining.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/StringUtil.h"
#include "common/TextClass.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "editor/DocumentLink.h"
#include "memory/TransLocal.h"
#include "platform/Profile.h"
#include "platform/ui.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "services/terms/ITerms.h"
#include "terms/TermFile.h"

namespace terms {

struct NewTermMining::Variant {
  // First words that stay although their part of speech would drop the candidate.
  std::vector<std::wstring_view> openings;
  // Characters cut from the front of a candidate to give its phrase; 0 cuts the first word
  // and its blank.
  std::size_t cut = 0;
};

std::wstring MiningRecordPath() {
  doc::IDocServices* document = editor::Document();
  return document ? document->ProjectFile(L"_new.ter") : L"";
}

namespace {

constexpr std::size_t kMiningNpos = std::wstring::npos;

std::vector<std::wstring> Words(const std::wstring& text) {
  std::vector<std::wstring> words;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t blank = std::min(text.find(L' ', start), text.size());
    if (blank > start) words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// A part of speech that no mined term may carry in any of its words.
bool ExcludedForMining(std::wstring_view partOfSpeech) {
  return partOfSpeech == L"v" || HasFunctionMark(partOfSpeech, kTermFunctionMarks);
}

// An engine answer as one field of a term line: the line format has no room for line breaks
// or "^" inside a field.
std::wstring AsTermField(std::wstring answer) {
  answer = common::ToOneLine(std::move(answer));
  std::replace(answer.begin(), answer.end(), L'^', L' ');
  return common::TrimmedWhiteSpace(answer);
}

// One mining pass: the dictionary, the project list, the cloud and the record it works with.
class Miner {
 public:
  Miner(doc::IDocServices& document, std::vector<std::wstring_view> openings, std::size_t cut)
      : openings_(std::move(openings)), cut_(cut), terms_(document.ProjectTerms()),
        cloud_(document.Links().cloud) {
    if (dict::CDict* holder = document.Knowledge().Dictionary.get()) member_ = holder->member.get();
    recordPath_ = MiningRecordPath();
    if (!recordPath_.empty()) record_.Load(recordPath_);
  }

  void Take(const std::wstring& candidate, int n) {
    if (candidate.find(L'(') != kMiningNpos || n <= 2) return;
    const std::vector<std::wstring> words = Words(candidate);
    if (words.empty() || ExcludedForMining(PartOfSpeech(words.back()))) return;
    for (std::size_t i = words.size(); i-- > 0;) {
      if (!ExcludedForMining(PartOfSpeech(words[i]))) continue;
      if (i == 0 && IsOpening(words[0])) continue;
      return;
    }
    std::wstring phrase = PhraseOf(candidate);
    // A lone opening word leaves nothing to record.
    if (phrase.empty()) return;
    if (common::ClassifyCodeToken(words.back()) == 1) phrase = AddNumberedTerm(phrase, words.back(), n);
    if (phrase.empty()) return;
    const std::size_t blank = phrase.find(L' ');
    const std::wstring section = blank == kMiningNpos ? std::wstring(kSingleWordSection) : phrase.substr(0, blank);
    // The record's failures are not reported: it is a by-product of the run.
    SetRecord(section, phrase, n);
  }

  // The list and the record are written once, after every candidate.
  void Finish() {
    if (terms_) terms_->SaveTermFile();
    if (recorded_ && !recordPath_.empty()) record_.SaveAs(recordPath_);
    if (mined_ > 0)
      platform::ShowMessage(L"本次共挖掘并翻译" + std::to_wstring(mined_) +
                                L"条新术语；\n请参见术语表中带“FromCloud”的术语",
                            L"温馨提示", platform::Buttons::Ok, platform::Icon::Information);
  }

 private:
  // The dictionary line of a word; "" when the dictionary does not know it.
  const std::wstring& Line(const std::wstring& word) {
    auto [it, added] = lines_.try_emplace(word);
    if (added) it->second = dict::MatchedLine(member_, word);
    return it->second;
  }
  void SetRecord(std::wstring_view section, const std::wstring& key, int value) {
    recorded_ = record_.Set(section, key, std::to_wstring(value)) || recorded_;
  }
  std::wstring PartOfSpeech(const std::wstring& word) { return common::GetCaretField4(Line(word)); }
  bool IsOpening(const std::wstring& word) const {
    return std::find(openings_.begin(), openings_.end(), word) != openings_.end();
  }
  std::wstring PhraseOf(const std::wstring& candidate) const {
    if (cut_ > 0) return candidate.size() > cut_ ? candidate.substr(cut_) : L"";
    const std::size_t blank = candidate.find(L' ');
    return blank == kMiningNpos ? L"" : candidate.substr(blank + 1);
  }

  // Counts the numbered phrase in the record and adds its term (the phrase without the
  // numeral) to the project list; returns the term.
  std::wstring AddNumberedTerm(const std::wstring& phrase, const std::wstring& numeral, int n) {
    const int total = record_.GetInt(kNumberedSection, phrase, 0) + n;
    SetRecord(kNumberedSection, phrase, total);
    std::wstring term = phrase;
    while (!term.empty() && numeral.find(term.back()) != kMiningNpos) term.pop_back();
    common::TrimWhiteSpaceRight(term);
    if (term.empty()) return term;

    const std::wstring line = Line(term);
    const std::wstring count = common::GetCaretField5(line) + std::to_wstring(total);
    std::wstring row;
    if (line.empty()) {
      std::wstring answer = Translate(term);
      if (answer.empty()) answer = kUntranslatedTerm;
      row = CloudRow(term, answer, count);
      ++mined_;
    } else {
      const std::wstring translation = common::GetCaretField2(line);
      const std::wstring partOfSpeech = common::GetCaretField4(line);
      if (!IsTermPartOfSpeech(partOfSpeech)) {
        row = term + L"^" + translation + L"^" + common::GetCaretField3(line) + L"^" +
              partOfSpeech + L"|S^" + count;
      } else if (translation == kUntranslatedTerm) {
        if (const std::wstring answer = Translate(term); !answer.empty())
          row = CloudRow(term, answer, count);
      } else {
        row = line;
      }
    }
    if (!row.empty() && terms_) terms_->AddTerm(row, kMergeExistingFirst, false, true);
    return term;
  }

  static std::wstring CloudRow(const std::wstring& term, const std::wstring& answer,
                               const std::wstring& count) {
    return term + L"^" + answer + L"^" + std::wstring(kCloudTermTag) + L"^S^" + count;
  }

  std::wstring Translate(const std::wstring& term) {
    if (!cloud_) return {};
    std::wstring phrase = term;
    std::wstring answer;
    cloud_->CloudTranslatePhrase(phrase, answer, 0);
    return AsTermField(std::move(answer));
  }

  std::vector<std::wstring_view> openings_;
  std::size_t cut_;
  ITerms* terms_;
  cloud::ICloudServices* cloud_;
  dict::IDict* member_ = nullptr;
  std::wstring recordPath_;
  platform::ProfileFile record_;
  std::unordered_map<std::wstring, std::wstring> lines_;
  bool recorded_ = false;
  int mined_ = 0;
};

}  // namespace

void NewTermMining::MineNewTermsEnglish() { Mine({{L"the"}, 4}); }

void NewTermMining::MineNewTermsChinese() { Mine({{L"该", L"所述"}, 0}); }

void NewTermMining::Mine(const Variant& variant) {
  // In the order of the phrases, so that a run's record and list do not depend on hashing;
  // most phrases are counted once or twice and never mined, so they are not copied.
  std::vector<std::pair<std::wstring_view, int>> candidates;
  for (const auto& [phrase, n] : document_.StatisticsMap())
    if (n > 2) candidates.emplace_back(phrase, n);
  std::sort(candidates.begin(), candidates.end());
  Miner miner(document_, variant.openings, variant.cut);
  for (const auto& [candidate, n] : candidates) miner.Take(std::wstring(candidate), n);
  miner.Finish();
}

}  // namespace terms
