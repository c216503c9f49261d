/*
 * Runs the term extraction command from its first question to the reloading of the edited term
 * file. The questions decide whether to go on, then the open file's name decides between
 * extracting, a message and the offer to create a project. The extraction walks the document
 * sentence by sentence, gathers the analysed units, sorts them with the dictionary's help, writes
 * the frequency file and only then fills and saves the project term list. The steps share the
 * document's caret and the statistics sentence number, so their order matters.
 */
#include "terms/TermExtraction.h"

#include <memory>

#include "common/CommandId.h"
#include "common/Globals.h"
#include "dict/CDict.h"
#include "editor/DocumentLink.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/System.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "services/ICloudServices.h"
#include "services/document/IDocServices.h"
#include "services/document/IStatisticsRun.h"
#include "services/terms/ITerms.h"
#include "terms/TermFile.h"

namespace cmd = common::cmd;

namespace terms {

namespace {

constexpr std::size_t kExtractionNpos = std::wstring::npos;
constexpr wchar_t kTip[] = L"温馨提示";

using platform::Answer;
using platform::Buttons;
using platform::Icon;

dict::IDict* ExtractionMember(doc::IDocServices& document) {
  dict::CDict* holder = document.Knowledge().Dictionary.get();
  return holder ? holder->member.get() : nullptr;
}

bool Contains(const std::wstring& text, std::wstring_view part) { return text.find(part) != kExtractionNpos; }

// The project's term file: the one the list is bound to, else the project's own.
std::wstring TermFileOf(doc::IDocServices& document) {
  // The bound path wins because the list may be bound to a file other than the one named after the
  // project; a missing or unbound list falls back to that name.
  ITerms* terms = document.ProjectTerms();
  if (terms && !terms->BoundPath().empty()) return terms->BoundPath();
  return document.ProjectFile(L".ter");
}

// The questions before the extraction; false when the command ends there.
bool ExtractionWanted(doc::IDocServices& document) {
  ITerms* terms = document.ProjectTerms();
  const std::wstring bound = terms ? terms->BoundPath() : L"";
  // A missing list counts as unbound. Then an open project is enough to start without a question,
  // and only the lack of one ends the command.
  if (bound.empty()) {
    if (!common::ProjectInfoPath().empty()) return true;
    platform::ShowMessage(kCreateProjectFirst);
    return false;
  }
  const Answer answer =
      platform::ShowMessage(kExtractAgainQuestion, L"Velumir", Buttons::YesNoCancel, Icon::Question);
  if (answer == Answer::Yes) return true;
  // "No" shows the existing file instead of extracting, and like "Cancel" it ends the command, so
  // the later offer to open the file is not made either.
  if (answer == Answer::No) platform::ShellOpen(bound);
  return false;
}

// The units of every sentence from the caret on, until the end or a stop.
std::vector<std::wstring> CollectUnits(doc::IDocServices& document, doc::IStatisticsRun& run) {
  std::vector<std::wstring> units;
  // The number starts at -1 and is raised after a sentence's units are taken, so the first
  // sentence taken becomes number 0.
  memory::SetStatisticsSentenceNumber(-1);
  int sentence = -1;
  while (document.TranslateSentenceForBatch(false, false, false) >= 0) {
    if (document.TermSwitchOn(doc::IDocServices::TermSwitch::New))
      document.StripMatchNoise(document.CurWorkSource());
    // The stop is checked after the analysis but before the units are taken: the sentence at hand
    // is dropped, while those gathered before it are still returned and processed.
    if (run.StopAsked(L"术语提取...")) break;
    // A result of 0 or more is not enough to go on; when source and pair are both empty, there is
    // nothing left to count.
    if (document.CurSource().empty() && document.CurPair().empty()) break;
    units.insert(units.end(), memory::SentenceUnitList().begin(), memory::SentenceUnitList().end());
    memory::SetStatisticsSentenceNumber(++sentence);
    // Moves the caret behind the selection, since the next round works from the caret on; without
    // this step the walk could not be relied on to advance.
    document.CollapseSelectionToEnd();
  }
  return units;
}

// The extraction proper; false when the frequency file could not be written.
bool ExtractTerms(doc::IDocServices& document) {
  const std::unique_ptr<doc::IStatisticsRun> run = document.BeginStatisticsRun();
  document.MoveCaretToStart();
  document.StatisticsMap().clear();
  if (cloud::ICloudServices* cloud = document.Links().cloud)
    cloud->HandleCloudTranslationFailure(L"", 0);
  run->Watch(L"术语提取加工");
  const std::vector<std::wstring> units = CollectUnits(document, *run);
  run->CloseWatch();

  // The file first: when it cannot be written, no term goes into the list either.
  const ExtractedUnits extracted = ExtractUnits(document, units, ExtractionMember(document));
  const std::wstring path = FrequencyFilePath();
  // An empty path means that no document or project names the file, and it is reported like a
  // failed write. The two bytes in front are the UTF-16LE byte order mark.
  if (path.empty() ||
      !platform::WriteFileAtomic(path, "\xFF\xFE" + platform::WideToUtf16LE(extracted.frequencyText))) {
    platform::ShowMessage(kFrequencyFileError);
    // False also keeps the caller from offering the term file, as nothing was added to it.
    return false;
  }
  ITerms* terms = document.ProjectTerms();
  if (terms) {
    for (const std::wstring& row : extracted.termRows)
      terms->AddTerm(row, kMergeExistingFirst, false, true);
  }
  if (!extracted.termRows.empty())
    platform::ShowMessage(L"本次从本地词库中提取" + std::to_wstring(extracted.termRows.size()) + L"条术语；",
                          kTip, Buttons::Ok, Icon::Information);
  // The save follows the whole loop, not the single rows, and comes before the mining. It runs
  // even when no row was extracted.
  if (terms) terms->SaveTermFile();

  document.MoveCaretToStart();
  document.MineNewTerms();
  return true;
}

// The extraction when the open file is a project's source or bilingual file; the others get
// their message or the offer to make a project. False when the command ends here.
bool ExtractFromOpenFile(doc::IDocServices& document) {
  // In table mode nothing is extracted here, but true still leads to the offer to open the term
  // file.
  if (common::TableMode()) return true;
  const std::wstring path = document.GetPathName();
  if (Contains(path, L"_Bil.") || Contains(path, L"_Ori.")) return ExtractTerms(document);
  if (Contains(path, L"_Tar.")) {
    platform::ShowMessage(kOpenSourceFirst);
  } else if (platform::ShowMessage(kCreateProjectQuestion, {}, Buttons::YesNo, Icon::Question) ==
             Answer::Yes) {
    document.CreateProject(path, L"_Bil");
  }
  // The message and the project question end in true whatever the answer, so only a failed
  // extraction suppresses the offer that follows.
  return true;
}

void OfferTermFile(doc::IDocServices& document) {
  if (platform::ShowMessage(kOpenTermFileQuestion, kTip, Buttons::YesNo, Icon::Question) != Answer::Yes)
    return;
  // The path is fixed once, so the file read back is the one that was opened, even if the list's
  // binding changes in between.
  const std::wstring path = TermFileOf(document);
  platform::ShellOpen(path);
  if (platform::ShowMessage(kReloadTermFileQuestion, {}, Buttons::YesNo, Icon::Question) != Answer::Yes)
    return;
  if (ITerms* terms = document.ProjectTerms()) terms->OpenTermFile(path);
}

}  // namespace

std::wstring FrequencyFilePath() {
  doc::IDocServices* document = editor::Document();
  return document ? document->ProjectFile(L"_fop.txt") : L"";
}

ExtractedUnits ExtractUnits(const doc::IDocServices& document, const std::vector<std::wstring>& units,
                            dict::IDict* dictionary) {
  std::vector<std::wstring> frequency;
  document.MatchRateDistribution(units, frequency);
  // The callback gives the sorting the dictionary's line for a unit, which is what separates known
  // from unknown units. The dictionary may be null here, so the lookup gets it unchecked.
  doc::FrequencyUnits sorted = document.SortedFrequencyUnits(
      frequency,
      [dictionary](const std::wstring& unit) { return dict::MatchedLine(dictionary, unit); },
      kTermFunctionMarks);
  return {sorted.knownText + sorted.unknownText, std::move(sorted.termLines)};
}

void RunTermExtraction(doc::IDocServices& document) {
  if (!ExtractionWanted(document)) return;
  if (ExtractFromOpenFile(document)) OfferTermFile(document);
}

void AddTermExtractionCommands(app::CommandTable& commands) {
  commands.Add(cmd::ID_ORI_TERMS_PICKUP, [] {
    // The document is looked up when the command runs, not when it is registered, so the command
    // follows the document open at that time and does nothing without one.
    if (doc::IDocServices* document = editor::Document()) RunTermExtraction(*document);
  });
}

}  // namespace terms
