// What the bilingual editor, the term lists, QC, the interactive aids, the grid and the Word
// layer need of the one document: its links to the views and panes, its knowledge base and
// text, the fields of the current-sentence record they read and write, and the few document
// steps they run. The document implements it; the program hands it to them where it wires its
// services, so none of them includes the document's class (what the application itself asks of
// the document is app::IDocumentServices, in services/IDocumentServices.h).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/document/IStatisticsRun.h"

namespace memory {
class TransLocal;
class IRefSmartShowPopup;
}
namespace rt {
class COleRichEditCtrl;
}
namespace rt::seg {
class SentenceSettings;
}
namespace editor {
class IVelumirView;
class ICurSent;
class ITargets;
}
namespace terms {
class ITerms;
class ITermTables;
class ITermsSent;
class IQualityControl;
class ISentenceTerms;
class INewTermMining;
}
namespace aids {
class IInterPart;
}
namespace table {
class IMyGridView;
}
namespace cloud {
class ICloudServices;
}
namespace word {
class IWordFormView;
}

namespace doc {

// A translation's result as a table row takes it: its match field and target.
struct StoredMatch {
  std::wstring matchField, target;
};

// The neighbours the document works through; none is owned. The view pointers are refilled by
// OnNewDocument from the attached views and the frame's panes; the services are given.
struct DocumentLinks {
  editor::IVelumirView* view = nullptr;
  editor::ICurSent* curSent = nullptr;
  editor::ITargets* targets = nullptr;
  terms::ITermsSent* termsSent = nullptr;
  aids::IInterPart* interPart = nullptr;
  table::IMyGridView* gridView = nullptr;
  // The Word view of work mode "Doc"; null takes the frame's work view when it is one.
  word::IWordFormView* wordView = nullptr;
  // The project term list; null takes the term tables' project list.
  terms::ITerms* terms = nullptr;
  terms::ITermTables* termTables = nullptr;
  terms::IQualityControl* qc = nullptr;
  cloud::ICloudServices* cloud = nullptr;
  memory::IRefSmartShowPopup* matchPopup = nullptr;
  terms::ISentenceTerms* sentenceTerms = nullptr;
  // The new-term mining of the whole-file runs; null mines nothing.
  terms::INewTermMining* termMining = nullptr;
};

// The units of a frequency list sorted out by their dictionary lines (SortFrequencyUnits).
struct FrequencyUnits {
  std::wstring knownText;
  std::wstring unknownText;
  std::vector<std::wstring> termLines;
};

class IDocServices {
 public:
  virtual ~IDocServices() = default;

  virtual DocumentLinks& Links() = 0;
  virtual memory::TransLocal& Knowledge() = 0;
  // The project term list: the given one, else the term tables' project list.
  virtual terms::ITerms* ProjectTerms() const = 0;
  // The open knowledge base analyses the text (an empty text empties the last analysis). keep
  // 1: the same sentence again, pending entries stay pending; refresh 1: the interactive area
  // lays the new analysis out and repaints (for keep 0 from its top).
  virtual void NormalizePhrase(std::wstring_view text, int keep = 0, int refresh = 0) = 0;
  // The bilingual text.
  virtual rt::COleRichEditCtrl& Text() = 0;
  // Full path of the open file, "" for an untitled document.
  virtual std::wstring GetPathName() const = 0;
  // The selection of the work view (nothing in table mode).
  virtual std::wstring GetSelectedText() = 0;
  virtual void MoveCaretToStart() = 0;
  virtual void CollapseSelectionToEnd() = 0;
  // Candidate phrases of the whole-file runs with their counts.
  virtual std::unordered_map<std::wstring, int>& StatisticsMap() = 0;
  // Counts the candidate term phrases of one analysed sentence into the statistics map.
  virtual void StripMatchNoise(const std::wstring& text) = 0;
  // The sentence at the caret analysed for a whole-file run; negative when none is left.
  virtual int TranslateSentenceForBatch(bool useLocal, bool useF2, bool useCloud) = 0;
  // The confirm step that stores the pair in the sentence libraries.
  virtual void SavePairToTM(const std::wstring& source, const std::wstring& target) = 0;
  // New-term mining over the statistics map while its switch is on.
  virtual void MineNewTerms() = 0;
  // The sentence rules of the direction, for the bilingual view's sentence finder.
  virtual const rt::seg::SentenceSettings& SentenceRules() const = 0;
  // The sentence-library browser looks the word up in the library beside the current
  // sentence; nothing while no browser is installed.
  virtual void LookUpInLibrary(const std::wstring& word) = 0;
  // Project creation of the document at path (kind "_Bil" for a bilingual file).
  virtual bool CreateProject(const std::wstring& path, std::wstring_view kind) = 0;
  // Command ID_TRANS_ASENT: translates the sentence at the caret (in table mode the current row's).
  virtual void OnTranslateCurrentSentence() = 0;
  // Marks the bilingual text changed, or saved (false).
  virtual void SetModified(bool modified) = 0;
  // The result the last translation of the current sentence left for its row: nothing when it
  // left none or an empty target.
  virtual std::optional<StoredMatch> StoredResult() const = 0;

  // Starts a statistics run (a term extraction).
  virtual std::unique_ptr<IStatisticsRun> BeginStatisticsRun() = 0;
  // One text per distinct unit: its count in decimal, "^" and the unit, by falling count.
  virtual void MatchRateDistribution(const std::vector<std::wstring>& units,
                                     std::vector<std::wstring>& list) const = 0;
  // The frequency list's units sorted out by their dictionary lines (lookup gives "" for a
  // unit the dictionary lacks), units whose part of speech holds one of the marks left out.
  virtual FrequencyUnits SortedFrequencyUnits(
      const std::vector<std::wstring>& frequencyList,
      const std::function<std::wstring(const std::wstring&)>& lookup,
      std::span<const std::wstring_view> functionMarks) const = 0;

  // ---- fields of the current-sentence record
  virtual std::wstring& CurSource() = 0;
  virtual std::wstring& CurWorkSource() = 0;
  virtual std::wstring& CurPair() = 0;
  virtual std::wstring& CurTarget() = 0;
  // Source and target with object placeholders.
  virtual std::wstring& CurSourceMasked() = 0;
  virtual std::wstring& CurTargetMasked() = 0;
  // The QC findings of the current sentence.
  virtual std::wstring& SentenceQaText() = 0;
  // The switches [PRETRANS] TermNew, [QORVANT] TermNewAgi and [QORVANT] Term2Agi.
  enum class TermSwitch { New, NewGen, ToGen };
  virtual bool TermSwitchOn(TermSwitch which) const = 0;
  virtual void SetTermSwitch(TermSwitch which, bool on) = 0;

  // ---- document helpers
  // The open project's file with ".vlp" in its name replaced by suffix; "" without a project.
  virtual std::wstring ProjectFile(std::wstring_view suffix) const = 0;
  // 1 source, 2 match field, 3 target of a pair; "格式错误" for broken marks.
  virtual std::wstring PairField(std::wstring_view pair, int field) const = 0;
};

}  // namespace doc
