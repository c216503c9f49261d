// The one document of the program: the bilingual working text (a rich-edit control that the
// bilingual view shows), the current-sentence record, the open knowledge base and the links to the views
// and panes through which every sentence command works. It loads and saves the working file by
// its type, keeps the sentence-delimiter lists of the direction, finds the sentence or pair the
// caret or the selection designates, and hides the difference between the work modes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Direction.h"
#include "document/BilingualLayouts.h"
#include "document/CurrentSentence.h"
#include "document/IConfirmDocument.h"
#include "document/KnowledgeBases.h"
#include "document/ProjectCreation.h"
#include "document/SentenceConfirmation.h"
#include "document/Projects.h"
#include "document/DocSwitches.h"
#include "document/ISentenceDocument.h"
#include "document/ReviewState.h"
#include "document/SentenceTranslation.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/segments/NextSentence.h"
#include "richtext/segments/SentenceSettings.h"
#include "services/IDocumentServices.h"
#include "services/ICommandTarget.h"
#include "services/IPaneView.h"
#include "services/document/IDocServices.h"
#include "services/document/IStatisticsRun.h"

namespace memory {
class SentLib;
}
namespace dict {
class IDict;
}

namespace doc {

struct ProjectFileNames;
struct ReviewPick;
class PreTranslateRun;

// Hook of the gate: turns the document at path into a project silently (the marker is
// "_Bil"); its result is the gate's. Until projects are built it refuses.
using CreateProjectHook = std::function<bool(const std::wstring& path, std::wstring_view marker)>;

// What FindSentenceAtCaret found: the raw sentence or the whole pair and its kind. Where
// nothing was asked (table mode, "Doc" mode without Word's view or selection) asked is false,
// the kind is EndOfText and the caller keeps the sentence and pair it held.
struct SentenceAtCaret {
  rt::seg::NextSentence kind = rt::seg::NextSentence::EndOfText;
  std::wstring source, pair;
  bool asked = false;
};

class CVelumirDoc : public app::IDocumentServices,
                    public IDocServices,
                    public ISentenceDocument,
                    public app::ICommandTarget,
                    public IProjectRuns,
                    public IProjectDocument,
                    public ILayoutDocument,
                    public IKnowledgeBaseDocument,
                    public IConfirmDocument,
                    public rt::seg::SentenceSettings {
 public:
  static constexpr std::wstring_view lineBreakChars = L"\r\n\v\t\f";
  static constexpr std::wstring_view symbolChars =
      L"𝑞𝜆𝑐|αβγδεζηθικλμνξοπρστυφχψωΑΒΓΔΕ锌ΗΘΙΚΛΜＮΞΟΠΡΣΤΥΦΧΨΩ";
  static constexpr std::wstring_view sentenceEndsLatin = L".?!;:";
  static constexpr std::wstring_view sentenceEndsCjk = L"。？！；：";
  static const std::wstring& bracketPairs;

  // Reads the switches, creates the knowledge base object and registers the document as the
  // process-wide one.
  explicit CVelumirDoc(DocumentLinks links = {});
  ~CVelumirDoc() override;
  CVelumirDoc(const CVelumirDoc&) = delete;
  CVelumirDoc& operator=(const CVelumirDoc&) = delete;

  // ---- the bilingual text, the links, the knowledge base
  rt::COleRichEditCtrl& Text() override { return text_; }
  const rt::COleRichEditCtrl& Text() const { return text_; }
  DocumentLinks& Links() override { return links_; }
  memory::TransLocal& Knowledge() override { return *transLocal_; }
  std::unordered_map<std::wstring, int>& StatisticsMap() override { return statisticsMap_; }
  void SetCreateProjectHook(CreateProjectHook hook) { createProject_ = std::move(hook); }
  // The document's command table, for the subsystems whose commands the document serves.
  app::CommandTable& Commands() { return commands_; }
  // The project term list: the given one, else the term tables' project list.
  terms::ITerms* ProjectTerms() const override;

  // ---- application services
  bool OnNewDocument() override;
  // Loads the file (by its type) and makes it the document's path.
  bool OnOpenDocument(const std::wstring& path) override;
  // Loads the file copy as the document at path, which the document is then bound to as if
  // opened from there; path itself is neither read nor written until the document is saved.
  bool OpenCopyAs(const std::wstring& copy, const std::wstring& path);
  // Asks whether to save a modified document: Yes saves (false when that fails), Cancel false.
  // In table mode the table asks about its rows instead.
  bool SaveModified() override;
  std::wstring GetPathName() const override { return pathName_; }
  bool OpenLastKnowledgeBase(const std::wstring& programFolder,
                             const std::wstring& exeFileName) override;
  void ShowProjectTitle() override;
  void ResetCurrentSentence() override;
  void ClearResultPanes() override;
  void NormalizePhrase(std::wstring_view text, int keep = 0, int refresh = 0) override;
  void DetachAllViews() override { views_.clear(); }
  void AttachView(app::IPaneView* view) override;
  app::IPaneView* RichTextView() const override { return richTextView_; }
  app::IPaneView* TableView() const override { return tableView_; }
  void SetWorkViews(app::IPaneView* richTextView, app::IPaneView* tableView) override;

  // ---- commands
  bool OnCommand(int id) override { return commands_.OnCommand(id); }
  bool OnUpdateCommand(int id, app::CommandState& state) override {
    return commands_.OnUpdateCommand(id, state);
  }

  // ---- what the sentence rules read
  common::Direction TranslationDirection() const override;
  bool ParagraphMode() const override { return switches_.paragraphMode; }
  bool UserDelimitersOn() const override { return switches_.customDelimiters; }
  bool NonBreakOn() const override { return switches_.useNonDelimiters; }
  std::vector<std::wstring> UserDelimiters() const override;
  std::vector<std::wstring> NonBreakList() const override;

  // ---- files
  // Loads (storing false) or stores the working file at path by its type: ".txt" and unknown
  // names plain text, ".rtf" RTF, ".doc"/".docx" through the Word converter. Storing writes
  // the caret into the open project's [BIL] LASTPOS first. In table mode nothing is streamed.
  bool Serialize(const std::wstring& path, bool storing) override;
  // Saves to path and clears the modified flag.
  bool OnSaveDocument(const std::wstring& path) override;
  // File Save: to the document's path, or save-as when it has none.
  bool SaveCurrentDocument() override;
  // Save-as with a default name "<ProgramFolder>/Velumir Doc<N>".
  bool SaveDocumentAs();
  // The name save-as proposes for the document's path.
  std::wstring DefaultSaveAsPath() const;
  void SetPathName(const std::wstring& path, bool addToRecent) override;
  void SetModified(bool modified) override { text_.SetModified(modified); }
  bool IsModified() const override { return text_.IsModified(); }

  // Fills SentenceDelimiters() and dict::NspList() for the current direction's source language.
  void LoadSentenceDelimiters() override;

  // ---- the current sentence
  bool GetASentOrPair(bool refusePlainSelection, bool withRtf) override;
  bool CheckTranslatableDocument() override;
  bool CheckSelectedPairMarkup(const std::wstring& text) override;
  static bool IsWholePair(std::wstring_view text);
  // 1 source, 2 match field, 3 target; "格式错误" for broken marks or another field.
  static std::wstring GetPairField(std::wstring_view pair, int field);
  // Commands ID_CURSENT_COPY_SOURCE and ID_CURSENT_COPY_TARGET.
  void CopySourceToClipboard();
  void CopyTargetToClipboard();

  // ---- the sentence cycle (SentenceCycle.cpp)
  // Command ID_TRANS_ASENT (and ID_TRANS_ASENT_COMP): translate the sentence or pair at the caret.
  void OnTranslateCurrentSentence() override { translation_.TranslateCurrentSentence(); }
  std::optional<StoredMatch> StoredResult() const override { return translation_.StoredResult(); }
  // Memory lookup of curWorkSource; nothing when nothing passed the threshold.
  std::optional<TmLookup> LookupTm() { return translation_.LookupTm(); }
  // The code written into a pair's match field for a result source (index 10: the "K" suffix).
  static std::wstring GetRateCode(const std::wstring& text, int index) {
    return SentenceTranslation::GetRateCode(text, index);
  }
  void OnShowExampleMatch() { translation_.ShowExampleMatch(); }
  void OnTmMatchTranslate() { translation_.TranslateFromMemoryAgain(); }
  // The confirm half, a SentenceConfirmation of the document's. Command ID_TRANS_OK; false
  // when the confirm was refused and nothing was stored.
  bool OnConfirmSentence() { return confirmation_.OnConfirmSentence(); }
  void OnTranslateNextSentence() { confirmation_.OnTranslateNextSentence(); }
  void OnConfirmAndContinue() { confirmation_.OnConfirmAndContinue(); }
  void OnAddContent() { confirmation_.OnAddContent(); }
  void SavePairToTM(const std::wstring& source, const std::wstring& target) override {
    confirmation_.SavePairToTM(source, target);
  }
  // Writers of the whole-file runs, each through a PairWriter: the found sentence becomes a
  // pair (or the found pair gets the target) with matchField or the given match field.
  void WritePairTarget(const std::wstring& target) { confirmation_.WritePairTarget(target); }
  void WritePairWithMatch(const std::wstring& match, const std::wstring& target) {
    confirmation_.WritePairWithMatch(match, target);
  }

  // ---- option commands (OptionCommands.cpp) and table mode (WorkModes.cpp)
  // Command ID_TRANS_PARAGRAPH: the current paragraph as one sentence, through command
  // ID_TRANS_ASENT.
  void OnTranslateCurrentParagraph();
  // Commands ID_SENT_END_CLASSIC and ID_SENT_END: the delimiter dialog; OK stores the source
  // language's list.
  void ShowSentenceDelimiterSettings();
  // Puts the table view into the work pane; true when table mode is on afterwards.
  bool EnterTableMode();

  // ---- pre-translation (PreTranslate.cpp)
  // Counts the candidate term phrases of one analysed sentence into the statistics map.
  void StripMatchNoise(const std::wstring& text) override;
  // Turns the next sentence into an empty pair (or takes the next pair as it is); 1 when the
  // record holds a sentence or pair afterwards. pairText gets a new pair's text.
  int FormNextPair(std::wstring& pairText);
  // Toggles the local memory first and writes [PRETRANS] LOCALTM.
  void ToggleLocalTmPriority();
  // Offers the pre-translation settings once when more than one kind of engine is on.
  void CheckSingleEngineSelection() override;
  // The runs a project creation starts (IProjectRuns): the statistics run, the pre-translation
  // of the document and the next pair step, on this document.
  void RunProjectStatistics(const std::wstring& path) override;
  void PreTranslateProject(const std::wstring& path, bool localTmFirst, bool f2,
                           bool accountEngines) override;
  bool FormNextProjectPair() override;
  // The runs this document's project creation and pair forming start: its own, unless others
  // were handed over (nullptr gives its own back).
  IProjectRuns& ProjectRuns() { return *projectRuns_; }
  void UseProjectRuns(IProjectRuns* runs);
  // The per-sentence steps (PreTranslateSteps.cpp); the results are doc::kStep... codes.
  // The next sentence after the caret, for the rich-text and Word runs; the run writes it.
  int PreTranslateNextSentence(bool localFirst, bool useF2, bool useCloud);
  // Grid row (1 and up) of the table runs; writes the row and the document behind it.
  int PreTranslateTableRow(int row, bool localFirst, bool useF2, bool useCloud);
  // The sentence at the caret for the statistics and the term extraction; writes nothing and
  // asks no engine for an existing pair.
  int TranslateSentenceForBatch(bool useLocal, bool useF2, bool useCloud) override;
  // The runs' entry points (PreTranslateCommands.cpp), each a PreTranslateRun: 1 when run to
  // the end, 0 when not started, interrupted or the record file could not be written.
  int PreTranslateDocument(const std::wstring& path, bool localFirst, bool useF2, bool useCloud);
  int PreTranslateTable(const std::wstring& path, bool localFirst, bool useF2, bool useCloud);
  int ContinuePreTranslateDocument(const std::wstring& path, bool localFirst, bool useF2,
                                   bool useCloud);
  int ContinuePreTranslateTable(const std::wstring& path, bool localFirst, bool useF2,
                                bool useCloud);
  // New-term mining at the end of a whole-file run while the switch is on: the English or the
  // Chinese variant by the source language; other sources are not mined.
  void MineNewTerms() override;
  void OnPreTranslate();            // ID_BIL_PRETRANS
  void OnContinuousPreTranslate();  // ID_BIL_TRANS_BLOCK
  void OnFullTextPreTranslate();    // ID_START_TRANS

  // ---- review (Review.cpp); the picks return what they found, the commands walk the whole
  // file through a ReviewRun
  ReviewPick ReviewCaretSentence(bool show);
  ReviewPick ReviewGridRow(int row, bool show);
  void OnReviewCurrentSentence();  // ID_QA_ASENT, ID_QA_CURRENT
  void OnReviewNextSentence();     // ID_QA_GONEXT
  void OnReviewConfirm();          // ID_QA_OK
  void OnReviewConfirmNext();      // ID_QA_OKGONEXT
  void OnReviewAll();              // ID_QA_ALLSENTS
  void OnMergeTableParagraphs();   // ID_TABLE_MERGE_PARAGRAPHS
  // Writes the last walk's report to the project's <stem>.qat and opens it.
  void WriteReviewReport();
  // What the review commands keep between two commands.
  const ReviewState& Review() const { return review_; }
  // The prompt's "translate without asking" box.
  void SetReviewAutoTranslate(bool on) { review_.autoTranslate = on; }

  // ---- source statistics (SourceStatistics.cpp)
  // Command ID_ORI_STASTATIC: counts, repeated sentences, unit frequencies and terms of the open
  // document, written into the project's statistics files and shown in the project view.
  void OnSourceStatistics();

  // ---- mode operations (table mode does nothing, "Doc" goes to Word, "Rtf" to the view)
  void LeaveSegmentMarks() override;
  std::wstring GetSelectedText() override;
  std::wstring GetSelectionAndText(rt::Pos& start, rt::Pos& end) override;
  void RestoreSelection(rt::Pos start, rt::Pos end) override;
  void MoveCaretToStart() override;
  void SaveWorkingFile(const std::wstring& path);
  // What follows the caret in the work view: nothing in table mode (nor in "Doc" mode without
  // Word's view).
  rt::seg::FoundSentence FindNextSentence();
  // The same, with the RTF of what was found when asked for.
  SentenceAtCaret FindSentenceAtCaret(bool withRtf);
  // Gives the work view the keyboard focus and makes it the frame's active view (the
  // bilingual view in "Rtf" mode; nothing in table mode or inside Word).
  void FocusWorkView() override;

  // ---- selection operations
  void CollapseSelectionToEnd() override;
  std::wstring TrimSelectionText(std::wstring text) override;
  // The RTF of the bilingual text's selection.
  std::wstring GetSelectionRtf() const;

  // ---- knowledge bases (KnowledgeBase.cpp), a KnowledgeBases of the document's
  bool OpenKnowledgeBaseFile(common::Direction direction, const std::wstring& indexPath) override;
  KnowledgeBases& Bases() { return knowledgeBases_; }
  const KnowledgeBases& Bases() const { return knowledgeBases_; }

  // ---- projects (Projects.cpp, ProjectCreate.cpp, FileCommands.cpp); the creation's steps
  // are a ProjectCreation's, which works on the document as its IProjectDocument
  bool CreateProject(const std::wstring& path, std::wstring_view kind) override;
  bool CreateProjectSilently(const std::wstring& path, std::wstring_view kind);
  // Makes the file's project the open one, or closes the open project for a file without a
  // marker; true when a project was bound.
  bool BindProjectToFile(const std::wstring& path) override;
  bool FormBilingualPairs(const std::wstring& path) override;
  // The caret at [BIL] LASTPOS of the open project (0 when missing).
  void RestoreLastPosition();

  // ---- knowledge-base browsers (Lookup.cpp), through a LibraryLookups
  void LookUpInLibrary(const std::wstring& word) override;

  // ---- bilingual format transform (BilingualFormat.cpp), through a BilingualLayouts
  // Command ID_BIL_FORMAT_TRANSFORM.
  void OnBilingualFormat();
  // The layouts and TMX exports over this document's text and views.
  BilingualLayouts Layouts();

  // ---- the switches (four read at creation) and the file last opened
  const DocSwitches& Switches() const { return switches_; }
  void SetSwitch(bool DocSwitches::*which, bool on) { switches_.*which = on; }
  // The memory's "new words through the cloud" switch, on for every new document.
  bool NewWordCloud() const;
  void SetNewWordCloud(bool on);
  // The ribbon flag: set while a command runs as its ribbon button runs it; the steps it
  // reaches ask less.
  bool RibbonCommand() const override { return ribbonCommand_; }
  void SetRibbonCommand(bool on) { ribbonCommand_ = on; }
  // Full path of the file last opened or created.
  const std::wstring& CurrentFilePath() const override { return currentFilePath_; }
  void SetCurrentFilePath(const std::wstring& path) override { currentFilePath_ = path; }

  // ---- the current-sentence record
  CurrentSentence& Sentence() { return sentence_; }
  const CurrentSentence& Sentence() const { return sentence_; }

  // ---- the neighbours' view of the record and the process-wide values
  std::wstring& CurSource() override { return sentence_.curSource; }
  std::wstring& CurWorkSource() override { return sentence_.curWorkSource; }
  std::wstring& CurPair() override { return sentence_.curPair; }
  std::wstring& CurTarget() override { return sentence_.curTarget; }
  std::wstring& CurSourceMasked() override { return sentence_.curSourceMasked; }
  std::wstring& CurTargetMasked() override { return sentence_.curTargetMasked; }
  std::wstring& SentenceQaText() override { return sentenceQaText_; }
  bool TermSwitchOn(TermSwitch which) const override;
  void SetTermSwitch(TermSwitch which, bool on) override;
  std::wstring ProjectFile(std::wstring_view suffix) const override;
  const rt::seg::SentenceSettings& SentenceRules() const override { return *this; }
  std::unique_ptr<IStatisticsRun> BeginStatisticsRun() override;
  void MatchRateDistribution(const std::vector<std::wstring>& units,
                             std::vector<std::wstring>& list) const override;
  FrequencyUnits SortedFrequencyUnits(
      const std::vector<std::wstring>& frequencyList,
      const std::function<std::wstring(const std::wstring&)>& lookup,
      std::span<const std::wstring_view> functionMarks) const override;
  std::wstring PairField(std::wstring_view pair, int field) const override {
    return GetPairField(pair, field);
  }

 private:
  void ReadSettings();
  void AddCommands();
  void AddSentenceCycleCommands();
  void AddOptionCommands();
  void AddPreTranslateCommands();
  // walk's result over a run on the open knowledge base and the new-term switch as it stands.
  int RunPreTranslation(const std::function<int(PreTranslateRun&)>& walk, bool localFirst,
                        bool useF2, bool useCloud);
  void AddReviewCommands();
  void AddStatisticsCommands();
  // The steps of the statistics run after its questions; bilingual tells the run's kind.
  void RunSourceStatistics(bool bilingual);
  // The saving or reloading of the document after a source run.
  void KeepSourceRunResult(const std::wstring& path);
  std::optional<std::wstring> TranslateForReview(bool show, const std::wstring& typedRtf);
  void ListSentenceTerms();
  ReviewPick CheckReviewTarget(bool show);
  void FindViews();
  word::IWordFormView* WordView() const override;
  bool InDocMode() const override;
  void PutBackPathName(const std::wstring& path) override { pathName_ = path; }
  void RunFileSave() override;
  void RunFileSaveAs() override;
  rt::seg::FoundSentence FindInRichText(bool withRtf);
  bool LoadFile(const std::wstring& path);
  bool StoreFile(const std::wstring& path);
  void WriteLastPosition();
  void TakePairFields(const std::wstring& pair);
  bool AcceptPlainSelection();
  bool TakeSelectedPair(const std::wstring& selection);
  void FillSourceRtf();
  void FillPairRtf();
  bool FillWordPairRtf();
  // The RTF of [start, end) of Word's document (start -1: its selection) when the range holds
  // an object; "" otherwise.
  std::wstring WordRangeRtfWithObjects(rt::Pos start = -1, rt::Pos end = -1);
  bool AskDirection(std::wstring_view tip);
  // Another document in the window: the sentence editor, the result panes and the interactive
  // area drop what they showed of the last one's sentence.
  void ForgetLastDocumentsSentence();
  void CopyToClipboard(const std::wstring& text, std::wstring_view missingMessage);
  // The import commands (Import.cpp), each through a KnowledgeImports.
  void AddImportCommands();
  void AddLookupCommands();
  dict::IDict* DictionaryMember() const;
  // The knowledge-base library when one is open, else null.
  memory::SentLib* OpenSentenceLibrary() const;

  DocumentLinks links_;
  IProjectRuns* projectRuns_ = this;
  rt::COleRichEditCtrl text_;
  CurrentSentence sentence_;
  SentenceConfirmation confirmation_{*this, sentence_, text_, links_};
  DocSwitches switches_;
  // The translate half of the sentence cycle, on the record, the links and the switches.
  SentenceTranslation translation_{*this, sentence_, links_, switches_};
  ReviewState review_;
  std::wstring sentenceQaText_;
  std::wstring currentFilePath_;
  bool ribbonCommand_ = false;
  std::unique_ptr<memory::TransLocal> transLocal_;
  KnowledgeBases knowledgeBases_{*this, *transLocal_, links_};
  std::unordered_map<std::wstring, int> statisticsMap_;
  std::wstring pathName_;
  std::vector<app::IPaneView*> views_;
  app::IPaneView* richTextView_ = nullptr;
  app::IPaneView* tableView_ = nullptr;
  app::CommandTable commands_;
  CreateProjectHook createProject_;
  bool refusePlainSelectionNow_ = false;
  // A file the document could read only in part (cut-short RTF, characters that did not
  // decode, text under an RTF name): its first save over it asks first.
  std::wstring partlyReadFile_;
  // What of that file the model cannot keep: told once, before its first save over it.
  std::wstring droppedNotice_;
};

}  // namespace doc
