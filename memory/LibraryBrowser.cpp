// The library browser's views: record pages, the word search and the sentence match, and the
// save of a corrected target.
#include "memory/LibraryBrowser.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/IDict.h"
#include "dict/SpacedText.h"
#include "memory/MatchPopup.h"
#include "memory/Scoring.h"
#include "memory/SentLib.h"
#include "platform/ui.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {

// One limit serves the whole sentence match: it goes to the candidate collection, the length
// filters and the unit score, and a record scoring below it is dropped.
constexpr float kMatchThreshold = 0.6f;
// SaveTarget finds the blocks of a page by searching for these two labels, blank included, so the
// rendered text and the search must go on sharing them.
constexpr std::wstring_view kSourceLabel = L"[原文] ";
constexpr std::wstring_view kTargetLabel = L"[译文] ";
constexpr std::wstring_view kUserLibrary = L"UserLib";
constexpr std::wstring_view kPickWordPrompt = L"可从上面句子中选择想查找的单词";
constexpr std::wstring_view kWordPrompt = L"[待查单词或词组]";
constexpr std::wstring_view kUnchanged = L"当前句的译文没有变化，无需保存更新";
// The order is that of the marks array in SaveTarget, which picks the question by the same index.
constexpr std::wstring_view kBrokenMarkup[3] = {
    L"在当前句的译文中发现可能有多余的“{\\”符或智能化格式被破坏，要继续保存吗？",
    L"在当前句的译文中发现可能有多余的“/}”符或智能化格式被破坏，要继续保存吗？",
    L"在当前句的译文中发现可能有多余的“|”符或智能化格式被破坏，要继续保存吗？"};
// The groups of word-search references, shown in this order: the word's own lists, the ten
// buckets of the phrase parts, then the lists of the phrase's single words.
constexpr std::size_t kOwnGroup = 0, kFirstBucket = 1, kBuckets = 10,
                      kWordGroup = kFirstBucket + kBuckets;

// The blank line at the end is part of the format: SaveTarget reads an edited target up to the
// next "\n\n".
std::wstring Block(std::wstring_view source, std::wstring_view target) {
  std::wstring block(kSourceLabel);
  block.append(source).append(L"\n").append(kTargetLabel).append(target).append(L"\n\n");
  return block;
}

std::wstring WithoutBlanks(std::wstring text) {
  std::erase(text, L' ');
  return text;
}

// The hint texts shown in place of a word count as no word, just like an empty one.
bool IsWordPrompt(std::wstring_view word) {
  return word.empty() || word == kPickWordPrompt || word == kWordPrompt;
}

// The references of a "|"-separated list with the record each names; "o" and other tokens
// outside the notation name none and are left out.
template <typename Fn>
void ForEachReference(std::wstring_view list, Fn fn) {
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t bar = list.find(L'|', start);
    if (bar == npos) bar = list.size();
    // Two bars in a row or a bar at the end leave an empty token, which is skipped before
    // decoding.
    if (bar > start) {
      const std::wstring_view token = list.substr(start, bar - start);
      const long long number = SentLib::DecodeSentenceIndex(token);
      if (number >= 0) fn(number);
    }
    start = bar + 1;
  }
}

// The rests of the spaced-out search text as the two word-dropping roads leave them (front road
// first), each without its blanks and with its bucket: the words dropped so far less one.
std::vector<std::pair<std::wstring, std::size_t>> RoadRests(const std::wstring& search) {
  // For "a b c d" the front road gives "bcd", "cd", "d" and the back road "abc", "ab", "a", in
  // buckets 0, 1 and 2 each time. Rests with ten or more words dropped share the last bucket, 9.
  std::vector<std::pair<std::wstring, std::size_t>> rests;
  for (bool front : {true, false}) {
    std::wstring rest = search;
    // The search for a blank starts at 1, so a leading blank alone does not count as another word
    // to drop. The last word left ends the road and is never dropped itself.
    for (std::size_t dropped = 1; rest.find(L' ', 1) != npos; ++dropped) {
      if (front) {
        common::PopToken(rest, L' ');
      } else {
        common::PopLastToken(rest, L' ');
      }
      rests.emplace_back(WithoutBlanks(rest), std::min(dropped - 1, kBuckets - 1));
    }
  }
  return rests;
}

// The search text of a looked-up word: wide characters spaced out, blanks trimmed.
std::wstring SearchText(std::wstring_view word) {
  std::wstring search = dict::SpaceOutWideChars(word);
  common::TrimLeftChar(common::TrimRightChar(search, L' '), L' ');
  return search;
}

}  // namespace

// The dictionary may be null; the word search then works with the words as typed instead of their
// base forms.
LibraryBrowserModel::LibraryBrowserModel(SentLib& library, dict::IDict* dictionary)
    : library_(library), dictionary_(dictionary) {}

// The flag openedByCommand_ holds only during this call. While it is set, a word search without a
// word and a match without a hit fall back to the first library page; the same searches run
// directly report 0 sentences.
void LibraryBrowserModel::Open() {
  pageLoaded = false;
  if (mode == L"1") {
    ShowLibraryFirstPage();
  } else if (mode == L"2") {
    ShowSystemLibrary();
  } else if (mode == L"3") {
    openedByCommand_ = true;
    FindWord();
  } else if (mode == L"4") {
    openedByCommand_ = true;
    MatchSentence();
  }
  openedByCommand_ = false;
}

// Text, highlights and block records describe the same page and have to go together: highlights
// are offsets into pageText, and blockRecords_[k] is the record behind its k-th block.
void LibraryBrowserModel::ClearPage() {
  pageText.clear();
  highlights.clear();
  blockRecords_.clear();
}

// ---------------------------------------------------------------- library pages

void LibraryBrowserModel::LibraryLabel(std::size_t first, std::size_t last) {
  // Both bounds count from 1 and are inclusive. The total comes from total_, so that must be set
  // before the call.
  pageLabel = std::to_wstring(first) + L"-" + std::to_wstring(last) + L"/" + total_;
}

void LibraryBrowserModel::RenderLibraryPage(std::size_t start) {
  ClearPage();
  pageStart_ = start;
  if (libraryName_ != kUserLibrary) return;
  const bool spaced = common::TheDirection().SourceSpaced();
  std::wstring source, target;
  for (std::size_t i = start; i < library_.Records.size() && i < start + kPageSize; ++i) {
    // A record that cannot be split gets no block, so a page may show fewer than kPageSize. That
    // is why the record index is stored for each block and not worked out from the page start.
    if (!SplitHitRecord(library_.Records[i], source, target)) continue;
    std::replace(source.begin(), source.end(), kJoiner, L'_');
    // For a source language written without spaces the underscores just put in for joiners are
    // removed again, along with any the source had itself.
    if (!spaced) std::erase(source, L'_');
    pageText += Block(source, target);
    blockRecords_.push_back(i);
  }
}

// Also the fallback of the word search and the sentence match; it sets the mode to "1", so the
// browser is then no longer in the mode that was asked for.
void LibraryBrowserModel::ShowLibraryFirstPage() {
  mode = L"1";
  ClearPage();
  pageStart_ = 0;
  libraryName_ = kUserLibrary;
  total_ = libraryTotal;
  countLine = L"共 " + total_ + L" 句";
  const std::size_t n = library_.Records.size();
  if (n == 0) {
    pageLabel = L"0/" + total_;
  } else {
    LibraryLabel(1, std::min<std::size_t>(n, kPageSize));
    RenderLibraryPage(0);
  }
  pageLoaded = true;
}

void LibraryBrowserModel::ShowSystemLibrary() {
  mode = L"2";
  ClearPage();
  pageLoaded = true;
}

void LibraryBrowserModel::FirstPage() {
  if (!Paging() || pageStart_ == 0) return;
  const std::size_t n = library_.Records.size();
  // The total is counted afresh from the records here; the other three paging methods keep the one
  // they find.
  total_ = std::to_wstring(n);
  if (n == 0) {
    ClearPage();
    pageStart_ = 0;
    pageLabel = L"0/" + total_;
    return;
  }
  LibraryLabel(1, std::min<std::size_t>(n, kPageSize));
  RenderLibraryPage(0);
}

void LibraryBrowserModel::PreviousPage() {
  if (!Paging() || pageStart_ == 0) return;
  const std::size_t start = pageStart_ >= kPageSize ? pageStart_ - kPageSize : 0;
  // A page that has another after it is full, so the upper bound is not checked against the record
  // count.
  LibraryLabel(start + 1, start + kPageSize);
  RenderLibraryPage(start);
}

void LibraryBrowserModel::NextPage() {
  const std::size_t n = library_.Records.size();
  // The comparison with pageStart_ comes first because the subtraction is unsigned and would wrap
  // if the start lay beyond the records.
  if (!Paging() || n <= pageStart_ || n - pageStart_ <= kPageSize) return;
  const std::size_t old = pageStart_, start = pageStart_ + kPageSize;
  // With pages of 10 and 25 records, going on from start 10 leaves 15, less than two pages, so the
  // label reads 21-25; with 30 or more it reads 21-30.
  LibraryLabel(start + 1, n - old < 2 * kPageSize ? n : start + kPageSize);
  RenderLibraryPage(start);
}

void LibraryBrowserModel::LastPage() {
  const std::size_t n = library_.Records.size();
  if (!Paging() || n <= pageStart_ || n - pageStart_ <= kPageSize) return;
  // The n - 1 keeps a full last page from being passed over: with pages of 10, 30 records give
  // start 20 and 31 give start 30.
  const std::size_t start = kPageSize * ((n - 1) / kPageSize);
  LibraryLabel(start + 1, n);
  RenderLibraryPage(start);
}

// ---------------------------------------------------------------- word search

void LibraryBrowserModel::CollectWordReferences(const std::wstring& search) {
  // Each group in record order, so that the results come the same way whatever the index.
  std::vector<std::set<long long>> groups(kWordGroup + 1);
  // The sets sort the numbers and drop repeats within a group; repeats across groups are dropped
  // at the end.
  auto add = [&](std::size_t group, std::wstring_view list) {
    ForEachReference(list, [&](long long number) { groups[group].insert(number); });
  };
  std::vector<std::wstring> forms;
  if (dictionary_) dictionary_->GetBaseForms(lookedUp_, forms);
  // Without a dictionary, or when it knows no base form, the word itself is the only form, so the
  // list is never empty below.
  if (forms.empty()) forms.push_back(lookedUp_);
  const WordIndex* index = library_.LibraryIndex.get();
  if (index) {
    for (const std::wstring& form : forms)
      if (const std::wstring* list = index->Find(form)) add(kOwnGroup, *list);
    // Worked out once, before the walk over the whole index, since the rests are the same for
    // every key.
    const auto rests = RoadRests(search);
    index->ForEach([&](const std::wstring& key, const std::wstring& list) {
      // Here a key matches when the form occurs anywhere inside it, unlike the exact lookup above.
      // An empty form would be found in every key and bring in the whole library, hence the test;
      // the rests are guarded likewise.
      for (const std::wstring& form : forms)
        if (!form.empty() && key.find(form) != npos) add(kOwnGroup, list);
      for (const auto& [rest, bucket] : rests)
        if (!rest.empty() && key.find(rest) != npos) add(kFirstBucket + bucket, list);
    });
    std::wstring words = search;
    while (!words.empty()) {
      const std::wstring single = common::PopToken(words, L' ');
      // An empty token, as two blanks in a row would give, ends the walk over the single words.
      if (single.empty()) break;
      std::vector<std::wstring> singleForms;
      if (dictionary_) dictionary_->GetBaseForms(single, singleForms);
      if (singleForms.empty()) singleForms.push_back(single);
      for (const std::wstring& form : singleForms)
        if (const std::wstring* list = index->Find(form)) add(kWordGroup, *list);
    }
  }
  // This set spans all groups, so a record is listed once, at the place of the first group that
  // names it.
  std::unordered_set<long long> seen;
  for (const std::set<long long>& group : groups) {
    for (long long number : group) {
      if (!seen.insert(number).second) continue;
      results_.push_back(SentLib::EncodeSentenceNumber(number));
    }
  }
}

// Gives npos for a token that does not decode or a number past the last record; callers skip
// those. The sign is tested before the cast, which would turn a negative number into a huge one.
std::size_t LibraryBrowserModel::RecordOfReference(std::wstring_view reference) const {
  const long long number = SentLib::DecodeSentenceIndex(reference);
  if (number < 0 || static_cast<unsigned long long>(number) >= library_.Records.size()) return npos;
  return static_cast<std::size_t>(number);
}

void LibraryBrowserModel::RenderWordResults() {
  const std::wstring head = L"{\\" + lookedUp_ + L"|";
  std::wstring source, target;
  // Only the first kPageSize results are looked at. One that is skipped is not replaced by a later
  // one, and results_ keeps the full list for the count.
  for (std::size_t r = 0; r < results_.size() && r < kPageSize; ++r) {
    const std::size_t i = RecordOfReference(results_[r]);
    if (i == npos) continue;
    const std::wstring record = library_.Records[i];
    if (!SplitHitRecord(record, source, target)) continue;
    // Joiners become blanks here, not underscores as on the library pages, so a phrase typed with
    // blanks can be found in the page text when it is highlighted.
    std::replace(source.begin(), source.end(), kJoiner, L' ');
    pageText += Block(source, SentLib::StripRepairUnits(target));
    blockRecords_.push_back(i);
    // The translations the record's units give the word.
    for (std::size_t at = record.find(head); at != npos; at = record.find(head, at + 1)) {
      // For the word "cat" and a unit "{\cat|x|y/}" the head ends after the first bar, second is
      // the bar after x, and the text taken is "y".
      const std::size_t second = record.find(L'|', at + head.size());
      if (second == npos) break;
      const std::size_t end = record.find(L"/}", second);
      if (end == npos) break;
      std::wstring text = record.substr(second + 1, end - second - 1);
      common::TrimLeftChar(text, L'|');
      if (!text.empty() && std::find(unitTargets_.begin(), unitTargets_.end(), text) == unitTargets_.end())
        unitTargets_.push_back(std::move(text));
    }
  }
}

void LibraryBrowserModel::FindWord() {
  mode = L"3";
  ClearPage();
  results_.clear();
  unitTargets_.clear();
  pageStart_ = 0;
  total_.clear();
  libraryName_ = kUserLibrary;
  // The search works on a copy of the word, which the rendering and highlighting below use as
  // well.
  lookedUp_ = word;
  if (IsWordPrompt(lookedUp_)) {
    if (openedByCommand_) {
      ShowLibraryFirstPage();
    } else {
      pageLabel = L"0/0";
      countLine = L"查找到 0 句";
    }
    return;
  }
  const std::wstring search = SearchText(lookedUp_);
  CollectWordReferences(search);
  total_ = std::to_wstring(results_.size());
  if (results_.empty()) {
    pageLabel = L"0/" + total_;
    countLine = L"查找到 0 句";
    return;
  }
  pageLabel = L"1-" + std::to_wstring(std::min<std::size_t>(results_.size(), kPageSize)) + L"/" +
              total_;
  // Rendering comes before the highlighting because it fills both pageText, which the highlights
  // point into, and unitTargets_, which is marked further down.
  RenderWordResults();
  countLine = L"查找到 " + total_ + L" 句";
  HighlightEvery(lookedUp_, BrowserMark::Word);
  for (const auto& rest : RoadRests(search)) HighlightEvery(rest.first, BrowserMark::Word);
  for (const std::wstring& text : unitTargets_) HighlightEvery(text, BrowserMark::UnitTarget);
  HighlightEvery(L"[原文]", BrowserMark::Label);
  HighlightEvery(L"[译文]", BrowserMark::Label);
}

void LibraryBrowserModel::HighlightEvery(std::wstring_view what, BrowserMark mark) {
  // An empty needle is found everywhere and would not move the search on, so the loop below would
  // not end.
  if (what.empty()) return;
  const std::wstring page = common::ToLowerText(pageText);
  const std::wstring needle = common::ToLowerText(what);
  // Both texts are lowered, so case is ignored; the offsets are used for pageText, which relies on
  // lowering keeping the length. Hits do not overlap: "aa" in "aaa" is marked once, at 0.
  for (std::size_t at = page.find(needle); at != npos; at = page.find(needle, at + needle.size()))
    highlights.push_back({static_cast<long>(at), static_cast<long>(at + needle.size()), mark});
}

void LibraryBrowserModel::HighlightWordAndRests() {
  if (word.empty()) return;
  HighlightEvery(word, BrowserMark::Word);
  for (const auto& rest : RoadRests(SearchText(word))) HighlightEvery(rest.first, BrowserMark::Word);
}

// ---------------------------------------------------------------- sentence match

void LibraryBrowserModel::MatchSentence() {
  mode = L"4";
  ClearPage();
  // An empty sentence shows the library whether or not a command opened the browser; the fallback
  // below depends on that.
  if (sentence.empty()) {
    ShowLibraryFirstPage();
    return;
  }
  platform::BusyCursor busy;
  auto nothing = [this] {
    if (openedByCommand_) {
      ShowLibraryFirstPage();
    } else {
      countLine = L"匹配到 0 句";
    }
  };
  std::vector<std::wstring> words, units;
  SentLib::SplitWordsAndUnits(sentence, words, units, 0);
  if (words.empty()) return nothing();
  // For a sentence among the current sources the units come from SentenceValueList and replace
  // those of the split; the words stay.
  if (std::find(currentSources.begin(), currentSources.end(), sentence) != currentSources.end())
    units = SentenceValueList();
  // The box's own sentence is looked up: the lists of the last lookup may belong to another
  // sentence, or to the project library. The document's lists stay as they were.
  std::vector<std::wstring> lists, candidates;
  // The copy is taken before the lookup and put back straight after it, ahead of the returns that
  // follow, so no way out leaves the lists changed.
  const std::vector<std::wstring> keptLists = library_.IndexLists();
  library_.LookupWordIndex(units, lists, SentLib::kLibraryPass);
  LastMatchResult().unitIndexLists = keptLists;
  if (!CollectCandidates(lists, candidates, kMatchThreshold)) return nothing();
  total_.clear();
  pageStart_ = 0;
  results_.clear();
  std::vector<float> shownScores;
  std::vector<std::wstring> recordWords, recordUnits;
  for (const std::wstring& token : candidates) {
    const std::size_t i = RecordOfReference(token);
    if (i == npos) continue;
    const std::wstring record = library_.Records[i];
    // A record is dropped only if its length fits neither the unit count nor the word count.
    if (!LengthFilterStrict(record, static_cast<int>(units.size()), kMatchThreshold) &&
        !LengthFilterStrict(record, static_cast<int>(words.size()), kMatchThreshold))
      continue;
    SentLib::SplitWordsAndUnits(SentLib::GetRecordPart(record, 1), recordWords, recordUnits, 0);
    const std::wstring wordCount = std::to_wstring(recordWords.size());
    const std::wstring unitCount = std::to_wstring(recordUnits.size());
    const float shown = std::max(ScoreWords(wordCount, words, recordWords, 0.8f),
                                 ScoreWords(unitCount, units, recordUnits, 0.8f));
    // The unit score can only help a record over the threshold. The label shows the score without
    // it, so a listed record may display less than the threshold.
    const float score = std::max(shown, ScoreUnits(unitCount, units, recordUnits, kMatchThreshold));
    if (score < kMatchThreshold) continue;
    // The three lists grow together, so one index r means the same match in each. Matches stay in
    // the order of the candidates; nothing sorts them by score.
    results_.push_back(SentLib::DecodeSentenceNumber(token));
    shownScores.push_back(shown);
    blockRecords_.push_back(i);
  }
  total_ = std::to_wstring(results_.size());
  if (results_.empty()) {
    blockRecords_.clear();
    return nothing();
  }
  const std::size_t count = results_.size();
  // One match gives "1/1", seven give "1-7/7" and 23 give "1-10/23".
  pageLabel = count == 1 ? L"1/" + total_
              : count < kPageSize ? L"1-" + total_ + L"/" + total_
                                  : L"1-10/" + total_;
  // The match page has no labels to save by.
  std::vector<std::size_t> shownRecords;
  std::wstring source, target;
  for (std::size_t r = 0; r < count && r < kPageSize; ++r) {
    if (!SplitHitRecord(library_.Records[blockRecords_[r]], source, target)) continue;
    std::replace(source.begin(), source.end(), kJoiner, L'_');
    const std::wstring label = L"[" + ScoreLabel(shownScores[r]) + L"] ";
    pageText += label + source + L"\n" + label + target + L"\n" + std::wstring(56, L'=') + L"\n";
    shownRecords.push_back(blockRecords_[r]);
  }
  // Until here blockRecords_ held every match; from now on it holds only the records with a block
  // on the page.
  blockRecords_ = std::move(shownRecords);
  countLine = L"匹配到 " + total_ + L" 句";
  HighlightWordAndRests();
}

// ---------------------------------------------------------------- save

bool LibraryBrowserModel::SaveTarget(long caret, std::wstring_view page) {
  std::wstring text(page);
  // Carriage returns are replaced one for one, not removed, so the caret still points at the same
  // character.
  std::replace(text.begin(), text.end(), L'\r', L'\n');
  const std::size_t at = static_cast<std::size_t>(std::max(caret, 0L));
  // The caret must have a blank line at or after it; behind the end of the last block there is
  // nothing to save.
  if (text.empty() || at > text.size() || text.find(L"\n\n", at) == npos) return false;
  if (mode == L"4") return false;
  std::size_t block = npos, blockStart = 0, counted = 0;
  // Counts source labels up to the caret; the last one counted is the block it stands in. With
  // labels at 0, 40 and 90 and the caret at 55, block is 1 and blockStart 40.
  for (std::size_t p = text.find(kSourceLabel); p != npos && p <= at && counted < kPageSize;
       p = text.find(kSourceLabel, p + 1), ++counted) {
    block = counted;
    blockStart = p;
  }
  if (block == npos || block >= blockRecords_.size()) return false;
  const std::size_t label = text.find(kTargetLabel, blockStart);
  if (label == npos) return false;
  const std::size_t from = label + kTargetLabel.size();
  const std::size_t end = text.find(L"\n\n", from);
  const std::wstring edited = text.substr(from, end == npos ? npos : end - from);
  const std::size_t i = blockRecords_[block];
  if (i >= library_.Records.size()) return false;
  const std::wstring record = library_.Records[i];
  if (edited == SentLib::GetRecordTarget(record)) {
    platform::ShowMessage(kUnchanged);
    return false;
  }
  // Well-formed units are taken out first, so a mark that is still there belongs to none of them.
  const std::wstring stripped = SentLib::StripRepairUnits(edited);
  const std::wstring_view marks[3] = {L"{\\", L"/}", L"|"};
  for (int k = 0; k < 3; ++k) {
    if (stripped.find(marks[k]) == npos) continue;
    if (platform::ShowMessage(kBrokenMarkup[k], {}, platform::Buttons::YesNo,
                              platform::Icon::Question) != platform::Answer::Yes)
      return false;
    // One question at most: after a yes the remaining marks are not asked about.
    break;
  }
  // The separator is sought from the first blank on, "|^|" before a plain "^". All in front of it
  // is kept and the new target always follows "|^|": with "d" typed in, both "a b|^|c" and "a b^c"
  // become "a b|^|d".
  const std::size_t blank = record.find(L' ');
  std::size_t separator = record.find(L"|^|", blank == npos ? 0 : blank);
  if (separator == npos) separator = record.find(L'^', blank == npos ? 0 : blank);
  if (separator == npos) return false;
  library_.Records.Set(i, SentLib::OneLine(record.substr(0, separator) + L"|^|" + edited));
  library_.SaveAfterConfirm();
  return true;
}

}  // namespace memory
