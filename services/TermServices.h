// What the document needs of the terminology and QC subsystem: the QC checks of a translated
// sentence with their prompt, the term helpers of the current sentence, and the three term
// lists with their tab view. The term subsystem implements these; the document reaches them
// through the main frame's panes and the pointers it is given.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"

namespace terms {

// The QC checks (the document's QC operations).
class IQualityControl {
 public:
  virtual ~IQualityControl() = default;
  // Reads the [QC] switches.
  virtual void LoadQcSettings() = 0;
  // Checks a machine translation before it is taken: true with the findings in qaText, false
  // with qaText = "未发现质量问题". repaired always gets the result after the repairs (the
  // dictionary's translation for an empty one-unit result, preferred terms in place of others).
  virtual bool QcCloudResult(const std::vector<common::CDictEntry>& units,
                             const std::wstring& result, std::wstring& repaired,
                             std::wstring& qaText) = 0;
  // Checks the target against the units of the analysis: true with the findings in qaText,
  // false with qaText = "未发现质量问题". The target is read only.
  virtual bool QcCurrentSentence(const std::vector<common::CDictEntry>& units,
                                 const std::wstring& target, std::wstring& qaText) = 0;
  // The check on confirm; shows its findings in the QA pane; true when it found problems.
  virtual bool QcSentencePair(const std::vector<common::CDictEntry>& units,
                              const std::wstring& target) = 0;
  // The prompt after findings (DlgNextPromptQc): true means save the pair anyway. It keeps
  // its remember-the-choice flag and answer between calls.
  virtual bool AskSaveDespiteFindings() = 0;
  // The whole QC step of a confirm: true when confirming goes on (QC on confirm off, no
  // findings, or the translator chose to save), false when the pair must not be stored.
  virtual bool ConfirmWithQc(const std::vector<common::CDictEntry>& units,
                             const std::wstring& target) = 0;
  // Checks the document's current sentence and shows the outcome in the QA pane.
  virtual void ShowSentenceQc() = 0;
};

// The term helpers of the current sentence (the document's term operations).
class ISentenceTerms {
 public:
  virtual ~ISentenceTerms() = default;
  // Refills the term list of the current sentence from the term-tagged units of the analysis.
  virtual void FillSentenceTerms() = 0;
  // The term-tagged units as "unit = preferred translation, " entries, one per unit text
  // ("" when none); out gets the same text.
  virtual std::wstring GetSentenceTermList(std::wstring& out) = 0;
  // The source with each term unit wrapped in a numbered marker; marks gets what
  // RestoreMarkedTerms needs ("" when no term was marked).
  virtual std::wstring MarkTermsInSource(const std::wstring& source, std::wstring& marks) = 0;
  virtual std::wstring RestoreMarkedTerms(const std::wstring& text, const std::wstring& marks) = 0;
};

// New-term mining over the document's statistics map, for an English or a Chinese source.
class INewTermMining {
 public:
  virtual ~INewTermMining() = default;
  virtual void MineNewTermsEnglish() = 0;
  virtual void MineNewTermsChinese() = 0;
};

// The project term list.
class ITerms {
 public:
  virtual ~ITerms() = default;
  // The bound .ter file; "" when none.
  virtual std::wstring BoundPath() const = 0;
  // Unbinds the file and deletes every row of the list (the project was closed).
  virtual void CloseTermFile() = 0;
  // Binds the list to path with its extension replaced by ".ter", brings its tab forward and
  // loads it; an empty path or a bare ".ter" does nothing and returns 0.
  virtual int OpenTermFile(const std::wstring& path) = 0;
  // Reads the term lines into the list (append false empties it first) and into the open
  // dictionary's project-term table; false after "无法打开当前项目库术语文件.ter文件，请检查磁盘。".
  virtual bool LoadTermFile(const std::wstring& path, bool append) = 0;
  // Rewrites the bound term file from the list.
  virtual void SaveTermFile() = 0;
  // Set when the list changed since it was loaded or saved.
  virtual bool IsChanged() const = 0;
  virtual void SetChanged(bool changed) = 0;
  // Adds the term line "source^target^association^part of speech^other": mode 1 merges with
  // the new alternatives first, 2 replaces the row, 3 merges with the existing ones first. With
  // changed the list counts as modified and, with save as well, is saved. Returns the line the
  // list holds for the source afterwards.
  virtual std::wstring AddTerm(const std::wstring& line, int mode, bool save, bool changed) = 0;
  // Takes the source out of the dictionary's project terms and the first row with exactly
  // this source out of the list, then saves; the row's index, or -1 when no row had it.
  virtual int DeleteTerm(const std::wstring& source) {
    (void)source;
    return -1;
  }
};

// Modes of ITerms::AddTerm.
inline constexpr int kMergeNewFirst = 1;
inline constexpr int kReplaceTerm = 2;
inline constexpr int kMergeExistingFirst = 3;

// The terms of the current sentence.
class ITermsSent {
 public:
  virtual ~ITermsSent() = default;
  virtual void Clear() = 0;
  // Adds a row from "source^target^association^part of speech^other" unless it is there;
  // true when a row took the term.
  virtual bool AddTerm(const std::wstring& line) = 0;
  // Deletes the first row with exactly this source; its index, or -1 when none had it.
  virtual int RemoveTerm(const std::wstring& source) {
    (void)source;
    return -1;
  }
};

// Tabs of the term tab view.
inline constexpr int kProjectTermsTab = 0;
inline constexpr int kSentenceTermsTab = 1;
inline constexpr int kUserTermsTab = 2;

class ITermTables {
 public:
  virtual ~ITermTables() = default;
  virtual void PostShowTab(int tab) = 0;
  virtual ITerms* ProjectTerms() = 0;
  virtual ITermsSent* SentenceTerms() = 0;
};

}  // namespace terms
