// The source statistics run (command ID_ORI_STASTATIC): walks every sentence of the open document,
// counts its words and units, finds the sentences that repeat earlier ones through the
// project's statistics library, lists the units by frequency and writes the project's
// statistics files, then shows the project view. A source document comes out as a bilingual
// working file of empty pairs that the user may keep as the "_Bil." file.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CommandId.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "services/ICloudServices.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "common/TextHelpers.h"
#include "dict/IDict.h"
#include "document/DocGlobals.h"
#include "document/KnowledgeBaseNames.h"
#include "document/PreTranslate.h"
#include "document/ProjectDialogs.h"
#include "document/RunWatch.h"
#include "document/Projects.h"
#include "document/SourceStatisticsRun.h"
#include "document/Statistics.h"
#include "document/VelumirDoc.h"
#include "memory/TransLocal.h"
#include "memory/WordIndex.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "terms/TermFile.h"
#include "services/terms/ITerms.h"
#include "services/word/IWordFormView.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

constexpr std::size_t kStatisticsNpos = std::wstring::npos;
// The two bytes that mark a file as UTF-16 little-endian. They are kept as narrow bytes because
// they go in front of text already converted to bytes.
constexpr std::string_view kStatisticsBom = "\xFF\xFE";

bool Contains(const std::wstring& text, std::wstring_view part) {
  return text.find(part) != kStatisticsNpos;
}

// Each marker shrinks to its dot, so "a_Bil.rtf" and "a_Ori.rtf" both become "a.rtf" and share one
// set of report files. The whole path is searched, not just the file name.
std::wstring WithoutMarkers(std::wstring path) {
  for (std::wstring_view marker : {L"_Bil.", L"_Tar.", L"_Ori."})
    common::ReplaceAllWide(path, marker, L".");
  return path;
}

// The report named from the document: the markers removed, the extension replaced by
// "_sat.txt"; a name without "." stays as it is.
std::wstring ReportPathOf(const std::wstring& documentPath) {
  std::wstring name = WithoutMarkers(documentPath);
  const std::size_t dot = name.rfind(L'.');
  if (dot != kStatisticsNpos) name = name.substr(0, dot) + L"_sat.txt";
  return name;
}

// The project folder's place and name from a file in it: the text before the last separator
// but one and the part between the last two; a path with fewer separators gives itself.
void SplitProjectFolder(const std::wstring& path, ProjectViewForm& form) {
  const std::size_t last = path.find_last_of(L"/\\");
  // A separator at index 0 has nothing before it, and last - 1 would wrap to npos and find that
  // same separator again. Both cases therefore count as having too few separators.
  const std::size_t before = last == kStatisticsNpos || last == 0 ? kStatisticsNpos : path.find_last_of(L"/\\", last - 1);
  if (before == kStatisticsNpos) {
    form.location = form.subfolder = path;
    return;
  }
  form.location = path.substr(0, before);
  // The length leaves out both separators. For "D:\jobs\p1\x.txt" before is 7 and last is 10, so
  // two characters from index 8 give "p1" and the location is "D:\jobs".
  form.subfolder = path.substr(before + 1, last - before - 1);
}

bool StatisticsAsk(std::wstring_view question, std::wstring_view caption = {}) {
  return platform::ShowMessage(question, caption, platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// An empty path fails without touching the disk, so callers can pass a path that could not be
// built. Empty text still writes a file holding just the two marker bytes.
bool WriteUtf16File(const std::wstring& path, const std::wstring& text) {
  return !path.empty() && platform::WriteFileAtomic(path, std::string(kStatisticsBom) + platform::WideToUtf16LE(text));
}

}  // namespace

// Chooses the kind of run from the marker in the document's name. A report that already exists can
// be shown again instead of being counted anew.
void CVelumirDoc::OnSourceStatistics() {
  if (common::TableMode()) return;
  const std::wstring path = GetPathName();
  const std::wstring report = ReportPathOf(path);
  if (report.find(L'.') == kStatisticsNpos && common::ProjectInfoPath().empty()) {
    platform::ShowMessage(L"请先创建项目。");
    return;
  }

  // Yes falls through to a new run, Cancel leaves everything as it is, and No fills the project
  // view from the files of the earlier run without walking the document.
  if (platform::FindExistingFile(report)) {
    const platform::Answer answer = platform::ShowMessage(
        L"统计文件（*_sat.txt）已经存在，是否重新统计？\n\n点击“否”可打开查看该文件。", L"VELUMIR",
        platform::Buttons::YesNoCancel, platform::Icon::Question);
    if (answer == platform::Answer::Cancel) return;
    if (answer == platform::Answer::No) {
      ProjectViewForm form;
      std::string bytes;
      platform::ReadFileBytes(*platform::FindExistingFile(report), bytes);
      // The view gets at most the first 800 bytes of the stored report. They are read as ANSI
      // because ShowReport writes the file that way.
      if (bytes.size() > 800) bytes.resize(800);
      form.statistics = platform::AnsiToWide(bytes);
      form.direction = DirectionName(common::TheDirection());
      SplitProjectFolder(memory::ProjectLibraryPath(), form);
      // The companion files differ from the report just in their marker: "a_sat.txt" gives
      // "a_fop.txt", "a_nep.txt" and "a_mds.txt".
      const auto named = [&](std::wstring_view marker) {
        std::wstring file = report;
        common::ReplaceAllWide(file, L"_sat.", marker);
        return file;
      };
      form.frequencyFile = named(L"_fop.");
      form.newPhraseFile = named(L"_nep.");
      form.repeatFile = named(L"_mds.");
      // The term file by the project's rule for every file type, not only ".rtf".
      form.termFile = terms::DocumentTermPath(path);
      common::SetProjectTermPath(form.termFile);
      ShowProjectViewForm(form);
      return;
    }
  }

  // The first marker found decides. A name with none of them needs a project first, and
  // CreateProject is reached only after a Yes; the run that follows treats the text as a source
  // document.
  if (Contains(path, L"_Bil.")) {
    RunSourceStatistics(true);
  } else if (Contains(path, L"_Ori.")) {
    RunSourceStatistics(false);
  } else if (Contains(path, L"_Tar.")) {
    platform::ShowMessage(L"请打开原文文件再进行该操作！");
  } else if (StatisticsAsk(L"需要先创建好项目再进行该操作，是否现在创建项目？") &&
             CreateProject(path, L"_Bil")) {
    RunSourceStatistics(false);
  }
}

// The run is a temporary that finishes within this statement, so the callback's captured document
// outlives it. The callback is used just for source runs; a bilingual run saves its own file.
void CVelumirDoc::RunSourceStatistics(bool bilingual) {
  SourceStatisticsRun(*this, OpenSentenceLibrary(), DictionaryMember(),
                      [this](const std::wstring& path) { KeepSourceRunResult(path); })
      .Run(bilingual);
}

// ---------------------------------------------------------------- the run

SourceStatisticsRun::SourceStatisticsRun(CVelumirDoc& document, memory::SentLib* library,
                                         dict::IDict* dictionary, KeepSourceText keepSourceText)
    : doc_(document),
      sentence_(document.Sentence()),
      library_(library),
      dictionary_(dictionary),
      keepSourceText_(std::move(keepSourceText)) {}

// The order matters: the output files are proved writable before the document is changed, and the
// text is kept before the lists are written, so a failed list ends the run without losing the
// pairs. The path is read first because keeping a source run can give the document a new name.
void SourceStatisticsRun::Run(bool bilingual) {
  const std::wstring path = doc_.GetPathName();
  doc_.MoveCaretToStart();
  // Its end clears the run flag and the wait cursor, whichever way the run leaves.
  StatisticsRunScope scope;
  if (!MakeEmptyFiles()) return;
  WalkSentences(bilingual, scope);
  KeepText(bilingual, path);
  std::wstring termPath;
  if (!WriteUnitLists(termPath)) return;
  ShowReport(termPath, scope);
}

// Empties what an earlier run left, so a run without repeats does not show old ones. The first
// file that cannot be written stops the run.
bool SourceStatisticsRun::MakeEmptyFiles() {
  // Kept as a member because KeepText writes the repeats to it and ShowReport hands it to the
  // project view.
  repeatPath_ = ProjectFilePath(L"_mds.txt");
  if (!WriteUtf16File(repeatPath_, L"")) {
    platform::ShowMessage(L"无法打开/创建当前项目库_mds文件，请检查磁盘。");
    return false;
  }
  const std::wstring satTec = ProjectFilePath(L"_sat.tec");
  if (!platform::WriteFileAtomic(satTec, kStatisticsBom)) {
    platform::ShowMessage(L"无法创建_sat.tec文件！");
    return false;
  }
  if (!platform::WriteFileAtomic(ProjectFilePath(L"_sat.tws"), "")) {
    platform::ShowMessage(L"无法创建_sat.tws文件！");
    return false;
  }
  return true;
}

void SourceStatisticsRun::WalkSentences(bool bilingual, StatisticsRunScope& scope) {
  memory::SentLib* library = library_;
  // Without a library the walk still counts words and units. With one, it starts from no pairs and
  // a fresh index, so leftovers of an earlier run cannot count as repeats.
  if (library) {
    library->StatisticsPairs.clear();
    library->StatisticsIndex = std::make_unique<memory::WordIndex>();
  }
  doc_.StatisticsMap().clear();
  if (cloud::ICloudServices* cloud = doc_.Links().cloud) cloud->HandleCloudTranslationFailure(L"", 0);
  memory::SetStatisticsSentenceNumber(-1);
  int n = -1;
  scope.watch = std::make_unique<RunWatch>(L"原文统计分析");
  const rt::COleRichEditCtrl& text = doc_.Text();
  const auto stopAsked = [&] { return scope.watch->StopAsked(CaretPercent(text), L"统计..."); };

  // A source run writes every sentence as an empty pair, so no engine is asked for it.
  while (doc_.TranslateSentenceForBatch(true, bilingual, bilingual) >= 0) {
    if (doc_.Switches().termNew) doc_.StripMatchNoise(sentence_.curWorkSource);
    // Asked before the sentence is written or counted, so a stop leaves the sentence in hand out
    // of the text and the totals, while those before it stay in both.
    if (stopAsked()) break;
    // Only a memory hit names an earlier sentence (its number); a one-word sentence that the
    // dictionary translates repeats nothing.
    const std::wstring hitSource =
        sentence_.batchBestHit.empty() || sentence_.batchHitExtraA.empty()
            ? L""
            : memory::SentLib::GetRecordPart(sentence_.batchBestHit, 1);
    if (sentence_.curSource.empty() && sentence_.curPair.empty()) break;
    SetCaretOnPairCopy(sentence_.caretOnPair);
    if (bilingual) {
      // A pair already at the caret keeps its target; a bare sentence gets the batch result
      // written as its target.
      if (sentence_.curPair.empty() || !sentence_.caretOnPair)
        doc_.WritePairTarget(sentence_.batchTarget);
      // Added after this sentence's own hit has been read, so it can be met by later sentences but
      // not as a repeat of itself.
      if (library)
        library->AddStatisticsPair(sentence_.curUnits, sentence_.matchField, sentence_.batchTarget);
    } else {
      // Field "00" with a single blank marks the pair as untranslated: ShowExistingTarget takes a
      // lone blank for no target, and TranslateInCloud goes on for "00".
      doc_.WritePairWithMatch(L"00", L" ");
      if (library) library->AddStatisticsPair(sentence_.curUnits, L"00", L" ");
    }
    totals_.words += sentence_.batchWordCount;
    totals_.units += sentence_.batchUnitCount;
    // Copied before the shared unit list is emptied at the end of the pass; WriteUnitLists needs
    // the units of the whole walk, duplicates included, to count them.
    units_.insert(units_.end(), memory::SentenceUnitList().begin(), memory::SentenceUnitList().end());
    ++totals_.sentences;
    // n starts at -1, so the first sentence gets number 0 and the repeat entry below carries this
    // sentence's own number.
    memory::SetStatisticsSentenceNumber(++n);
    if (!hitSource.empty()) {
      // A sentence without units gets no entry in the repeats file but still counts in the repeat
      // totals. The match value is a whole percentage, so a score of 0.85 arrives as 85.
      if (sentence_.batchUnitCount > 0) {
        repeats_ += RepeatedSentenceEntry(sentence_.batchHitExtraA, sentence_.batchMatchValue,
                                          hitSource, n, sentence_.curWorkSource,
                                          common::TheDirection().Source());
      }
      totals_.AddRepeat(sentence_.batchMatchValue, common::CountWords(sentence_.curWorkSource));
    }
    memory::SetSentenceUnitList({});
    doc_.CollapseSelectionToEnd();
  }
  scope.watch->Close();
}

void SourceStatisticsRun::KeepText(bool bilingual, const std::wstring& path) {
  // The library is saved before its pairs and index are dropped, since they serve this run alone.
  if (library_) {
    library_->SaveStatisticsLibrary(common::ProjectInfoPath());
    library_->StatisticsPairs.clear();
    library_->StatisticsIndex.reset();
  }
  // With no repeats the file stays as MakeEmptyFiles left it. A failure here is reported, but the
  // text is still kept.
  if (!repeats_.empty() && !WriteUtf16File(repeatPath_, repeats_))
    platform::ShowMessage(L"无法打开/创建当前项目库_mds文件，请检查磁盘。");

  if (bilingual) {
    doc_.SaveWorkingFile(path);
  } else {
    keepSourceText_(path);
  }
  if (memory::BatchRun()) {
    doc_.FocusWorkView();
    if (library_) library_->SaveProjectLibrary(path);
  }
}

bool SourceStatisticsRun::WriteUnitLists(std::wstring& termPath) {
  std::vector<std::wstring> frequency;
  BuildMatchRateDistribution(units_, frequency);
  // The list holds one entry per distinct unit, so its size is the count.
  totals_.distinctUnits = static_cast<long>(frequency.size());
  dict::IDict* dictionary = dictionary_;
  const FrequencyUnits sorted = SortFrequencyUnits(frequency, [&](const std::wstring& unit) {
    return dict::MatchedLine(dictionary, unit);
  });
  if (!WriteUtf16File(ProjectFilePath(L"_fop.txt"), sorted.unknownText + L"\n")) {
    platform::ShowMessage(L"无法打开/创建当前项目库.fop文件，请检查磁盘。");
    return false;
  }
  termPath = ProjectFilePath(L".ter");
  // Unlike the frequency file, a term file that fails does not end the run. The project's term
  // path changes only on success, and ShowReport later opens whatever that path then names.
  if (!termPath.empty() && WriteProjectTermFile(termPath, sorted.termLines)) {
    common::SetProjectTermPath(termPath);
  } else {
    platform::ShowMessage(L"无法打开/创建当前项目库.ter文件，请检查磁盘。");
  }
  return true;
}

void SourceStatisticsRun::ShowReport(const std::wstring& termPath, StatisticsRunScope& scope) {
  doc_.MineNewTerms();
  const std::wstring text = StatisticsReportText(totals_);

  doc_.MoveCaretToStart();
  // Ended before the project view opens instead of waiting for the scope to close, because the
  // user works in that form.
  scope.EndBusy();
  const std::wstring reportPath = ProjectFilePath(L"_sat.txt");
  if (reportPath.empty() || !platform::WriteFileAtomic(reportPath, platform::WideToAnsi(text)))
    platform::ShowMessage(L"无法打开/创建当前项目统计文件*_sat.txt，请检查磁盘。");

  ProjectViewForm form;
  form.statistics = text;
  form.direction = DirectionName(common::TheDirection());
  SplitProjectFolder(common::ProjectInfoPath(), form);
  form.frequencyFile = ProjectFilePath(L"_fop.txt");
  form.newPhraseFile = ProjectFilePath(L"_nep.txt");
  form.termFile = termPath;
  form.repeatFile = repeatPath_;
  ShowProjectViewForm(form);

  // Cleared before the term file is opened, ahead of the scope's own clearing when Run returns.
  memory::SetStatisticsRun(false);
  if (terms::ITerms* projectTerms = doc_.ProjectTerms(); projectTerms && !common::ProjectTermPath().empty())
    projectTerms->OpenTermFile(common::ProjectTermPath());
}

// ---------------------------------------------------------------- the source document kept

void CVelumirDoc::KeepSourceRunResult(const std::wstring& path) {
  std::wstring bilingual = path;
  common::ReplaceAllWide(bilingual, L"_Ori.", L"_Bil.");
  const bool keep = StatisticsAsk(L"双语格式已经准备好，是否保存到双语（_Bil.)文件?");
  const bool existed = platform::FindExistingFile(bilingual).has_value();
  // The second question comes up only when the user wants to keep the result and the file already
  // exists; otherwise the first answer settles it.
  const bool replace =
      keep && (!existed ||
               platform::ShowMessage(L"双语（_Bil.)文件已经存在，是否替换并打开？\n（如果之前有翻译结果，请不要替换）",
                                     L"Velumir", platform::Buttons::YesNo,
                                     platform::Icon::Question) == platform::Answer::Yes);
  const bool doc = InDocMode();
  word::IWordFormView* word = doc ? WordView() : nullptr;
  if (!replace) {
    // The pairs of the run are dropped and nothing is saved, in either work mode.
    if (!doc) {
      OnOpenDocument(path);
    } else if (word) {
      word->OpenDocument(path);
    }
    return;
  }
  if (!doc) {
    // A failed save returns before the path, file kind and title change, so the document keeps its
    // source identity.
    if (!OnSaveDocument(bilingual)) return;
  } else if (word) {
    if (existed)
      word->SaveDocumentCopy(bilingual);
    else
      word->SaveDocumentAs(bilingual);
  }
  // Path, kind, current file and title change together, so that later commands treat the document
  // as the bilingual file.
  SetPathName(bilingual, true);
  SetOpenFileKind(FileKind::Bilingual);
  currentFilePath_ = bilingual;
  Client().Frame().SetTitleText(bilingual);
}

void CVelumirDoc::AddStatisticsCommands() {
  commands_.Add(cmd::ID_ORI_STASTATIC, [this] { OnSourceStatistics(); },
                [](app::CommandState& state) { state.enabled = !common::TableMode(); });
}

}  // namespace doc
