// Pre-translation of whole files: the record file and its counts, the phrase counter of the
// new-term mining, the next-pair step shared with the forming of empty pairs, and the engine
// switch operations the runs and the project creation call.
#include "document/PreTranslate.h"

#include <chrono>
#include <thread>

#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "common/StringUtil.h"
#include "document/DocGlobals.h"
#include "document/ProjectDialogs.h"
#include "document/Projects.h"
#include "document/VelumirDoc.h"
#include "memory/MemoryState.h"
#include "platform/File.h"
#include "platform/Utf.h"
#include "services/AppCore.h"
#include "services/ICloudClient.h"
#include "services/IDocumentClient.h"

namespace doc {
namespace {

namespace keys = common::settings::keys;

// The sleeper is made at the first call and handed out by reference, so that SetRunSleeper can
// replace it in place and RunSleep uses the new one.
RunSleeper& Sleeper() {
  static RunSleeper sleeper = [](int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  return sleeper;
}

bool IsOneOf(const std::wstring& token, std::initializer_list<std::wstring_view> list) {
  for (std::wstring_view item : list)
    if (token == item) return true;
  return false;
}

// The count comes as text so that RecordText can leave it blank while the words still show. A
// count of 12 with 340 words gives the label followed by "12句（340字/词）".
std::wstring Piece(std::wstring_view label, const std::wstring& count, int words) {
  return std::wstring(label) + count + L"句（" + std::to_wstring(words) + L"字/词）";
}

}  // namespace

// ---------------------------------------------------------------- counts and record file

bool PreTranslateCounts::CountBand(int matchValue, int wordCount) {
  int slot = -1;
  // Tested from the top down, so each value lands in the highest band it reaches: 95 fails the
  // first test and goes to slot 1, 100 and above go to slot 0. 59 finds no slot, and then neither
  // counter changes.
  if (matchValue >= 100) slot = 0;
  else if (matchValue >= 90) slot = 1;
  else if (matchValue >= 80) slot = 2;
  else if (matchValue >= 70) slot = 3;
  else if (matchValue >= 60) slot = 4;
  if (slot < 0) return false;
  ++band[slot];
  words[slot] += wordCount;
  return true;
}

int PreTranslateCounts::MemoryWords() const {
  int sum = 0;
  for (int w : words) sum += w;
  return sum;
}

std::wstring PreTranslateCounts::RecordText(bool blank70, bool blank60) const {
  const auto n = [](int value) { return std::to_wstring(value); };
  std::wstring text = Piece(L"句子总数: ", n(TotalCount()), TotalWords());
  text += Piece(L"\r\n已有译文句子数: ", n(alreadyCount), alreadyWords);
  text += Piece(L"\r\n没有译文句子数: ", n(untranslatedCount), untranslatedWords);
  text += Piece(L"\r\n\r\nTM匹配句子数: ", n(memoryCount), MemoryWords());
  text += Piece(L"\r\n其中，100%重复句子: ", n(band[0]), words[0]);
  text += Piece(L"\r\n      90%重复句子: ", n(band[1]), words[1]);
  text += Piece(L"\r\n      80%重复句子: ", n(band[2]), words[2]);
  text += Piece(L"\r\n      70%重复句子: ", blank70 ? L"" : n(band[3]), words[3]);
  text += Piece(L"\r\n      60%重复句子: ", blank60 ? L"" : n(band[4]), words[4]);
  return text;
}

bool WritePreTranslateRecord(const std::wstring& projectInfoPath, const std::wstring& text) {
  std::wstring path = projectInfoPath;
  common::ReplaceAllWide(path, L".vlp", L"_PreTrans.txt");
  // A path without ".vlp" comes back unchanged, and writing to it would put the record over that
  // very file, so it is refused like an empty path. "Pump.vlp" becomes "Pump_PreTrans.txt".
  if (projectInfoPath.empty() || path == projectInfoPath) return false;
  return platform::WriteFileAtomic(path, "\xFF\xFE" + platform::WideToUtf16LE(text));
}

RunSleeper SetRunSleeper(RunSleeper sleeper) {
  // The replaced sleeper is returned so that a caller can install it again; an empty one brings
  // back the real sleep, so RunSleep has something to call.
  RunSleeper previous = Sleeper();
  Sleeper() = sleeper ? std::move(sleeper) : RunSleeper([](int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
  return previous;
}

void RunSleep(int milliseconds) { Sleeper()(milliseconds); }

// ---------------------------------------------------------------- settings and switches

void ShowPreTranslationSettings(CVelumirDoc* document) {
  app::CloudSwitches& cloud = Client().App().cloudSwitches;
  PreTransSettingForm form;
  form.wordDirect = document && document->Switches().wordDirect;
  form.localTm = common::TheSettings().localTmFirst.On();
  form.f2 = cloud.f2Enabled != 0;
  form.f2Term = cloud.f2TermEnabled != 0;
  form.giftTraffic = cloud.giftTrafficEnabled != 0;
  form.accountEngines = cloud.cloudApiEnabled != 0;
  // The dialog works on the form alone, so leaving it without OK changes no switch and writes no
  // key.
  if (!Client().ShowPreTransSetting(form)) return;
  cloud.cloudApiEnabled = form.accountEngines;
  cloud.giftTrafficEnabled = form.giftTraffic;
  cloud.f2Enabled = form.f2;
  cloud.f2TermEnabled = form.f2Term;
  common::settings::WriteNumber(keys::Api, cloud.cloudApiEnabled);
  common::settings::WriteNumber(keys::Traffic, cloud.giftTrafficEnabled);
  common::settings::WriteNumber(keys::F2, cloud.f2Enabled);
  // The stored F2 term key depends on F2: with F2 off it is written as 0 even when its box is
  // checked, while the switch in memory keeps the box's value.
  common::settings::WriteNumber(keys::F2Term, cloud.f2Enabled ? cloud.f2TermEnabled : 0);
  common::TheSettings().localTmFirst.Put(form.localTm);
  if (document) document->SetSwitch(&DocSwitches::wordDirect, form.wordDirect);
}

void CVelumirDoc::ToggleLocalTmPriority() {
  common::TheSettings().localTmFirst.Toggle();
}

void CVelumirDoc::CheckSingleEngineSelection() {
  const app::CloudSwitches& cloud = Client().App().cloudSwitches;
  // Each comparison gives 0 or 1, so the sum is the number of engine groups switched on. From two
  // on, the settings are shown once; what the user leaves there is not checked again.
  const int on = (cloud.cloudApiEnabled != 0) + (cloud.giftTrafficEnabled != 0) +
                 (cloud.f2Enabled != 0);
  if (on > 1) ShowPreTranslationSettings(this);
}

void CVelumirDoc::RunProjectStatistics(const std::wstring&) { OnSourceStatistics(); }

void CVelumirDoc::PreTranslateProject(const std::wstring& path, bool localTmFirst, bool f2,
                                      bool accountEngines) {
  PreTranslateDocument(path, localTmFirst, f2, accountEngines);
}

bool CVelumirDoc::FormNextProjectPair() {
  std::wstring pair;
  return FormNextPair(pair) == 1;
}

// Null puts the document itself back as the runner, so projectRuns_ points to an object after each
// call.
void CVelumirDoc::UseProjectRuns(IProjectRuns* runs) { projectRuns_ = runs ? runs : this; }

// ---------------------------------------------------------------- phrase counter

void CVelumirDoc::StripMatchNoise(const std::wstring& text) {
  const common::Lang source = common::TheDirection().Source();
  std::vector<std::wstring> tokens;
  if (source == common::Lang::English) {
    for (std::size_t start = 0; start <= text.size();) {
      // A missing blank counts as the end of the text, which closes the last token and then ends
      // the loop. Blanks in a row give no empty tokens.
      const std::size_t blank = std::min(text.find(L' ', start), text.size());
      if (blank > start) tokens.push_back(text.substr(start, blank - start));
      start = blank + 1;
    }
  } else if (source == common::Lang::Chinese) {
    tokens = memory::SentenceUnitList();
  } else {
    return;
  }
  const bool english = source == common::Lang::English;
  const std::wstring_view marks = english ? std::wstring_view(L",.?!;:'\"")
                                          : std::wstring_view(L"，。？！；：‘’“”");
  // Each phrase is counted once where it grows, so a count is the number of its occurrences.
  std::wstring phrase;
  // Outside a phrase a word is ignored. "the drive roller 21." counts "the drive", "the drive
  // roller" and "the drive roller 21"; the opening word alone is not counted.
  const auto grow = [&](std::wstring_view word) {
    if (phrase.empty()) return;
    phrase.append(L" ").append(word);
    ++statisticsMap_[phrase];
  };
  for (const std::wstring& token : tokens) {
    const bool start = english ? IsOneOf(token, {L"the", L"The", L"THE"})
                               : IsOneOf(token, {L"该", L"所述", L"这些", L"前述", L"上述"});
    if (start) {
      phrase = token;
    } else if (token.find_first_not_of(marks) == std::wstring::npos) {
      // A token made up of marks alone ends the phrase, so that no phrase runs across punctuation.
      phrase.clear();
    } else if (const std::size_t end = token.find_last_not_of(marks);
               end != std::wstring::npos && end + 1 < token.size()) {
      // A mark written against the word ("roller 21.") ends the phrase after the word.
      grow(std::wstring_view(token).substr(0, end + 1));
      phrase.clear();
    } else {
      grow(token);
    }
  }
}

// ---------------------------------------------------------------- next pair

int CVelumirDoc::FormNextPair(std::wstring& pairText) {
  pairText.clear();
  sentence_.curSource.clear();
  sentence_.curWorkSource.clear();
  sentence_.curPair.clear();
  sentence_.curWorkPair.clear();
  SetSelectedPairText({});
  const std::wstring selected = GetSelectedText();
  if (selected.empty()) {
    rt::seg::FoundSentence next = FindNextSentence();
    sentence_.curSource = std::move(next.sentence);
    sentence_.curPair = std::move(next.pair);
    // No sentence but a pair means that the search met an existing pair; its source is taken from
    // field 1 and nothing is written.
    if (sentence_.curSource.empty()) {
      if (sentence_.curPair.empty()) return 0;
      sentence_.curWorkPair = sentence_.curPair;
      sentence_.curSource = GetPairField(sentence_.curPair, 1);
      sentence_.curWorkSource = sentence_.curSource;
      SetCaretOnPairCopy(true);
      return 1;
    }
    sentence_.curWorkSource = sentence_.curSource;
    SetCaretOnPairCopy(false);
  } else {
    if (!CheckSelectedPairMarkup(selected)) return 0;
    if (selected.find(L"{0>") != std::wstring::npos && selected.find(L"<0}") != std::wstring::npos) {
      sentence_.curPair = selected;
      // curPair keeps the selection as it stands, while the work copy is the trimmed one.
      sentence_.curWorkPair = TrimSelectionText(selected);
      SetSelectedPairText(selected);
      sentence_.curSource = GetPairField(selected, 1);
      sentence_.curWorkSource = sentence_.curSource;
      // A pair whose source is empty or a single blank has nothing to translate.
      if (sentence_.curSource.empty() || sentence_.curSource == L" ") return 0;
      SetCaretOnPairCopy(true);
      return 1;
    }
    sentence_.curSource = selected;
    sentence_.curWorkSource = sentence_.curSource;
    // PairWriter goes by this flag: off, it wraps the sentence in new marks; on, it fills the pair
    // that is there. It has to be off before the write below.
    SetCaretOnPairCopy(false);
  }
  if (sentence_.curSource.empty()) return 0;
  // The pair text below is put together by hand and not read back from the document, so its "00"
  // and blank target must match this field and the written target.
  sentence_.matchField = L"00";
  WritePairTarget(L" ");
  // The pair as written: a single blank as its target.
  pairText = L"{0>" + sentence_.curSource + L"<}00{> <0}";
  SetSelectedPairText(pairText);
  sentence_.curPair = pairText;
  return 1;
}

}  // namespace doc
