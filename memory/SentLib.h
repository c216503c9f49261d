// The sentence-library engine of the open knowledge base. It holds three libraries, each a list
// of record lines with a word index over it: the knowledge-base library (<kb>.pec, <kb>.pws),
// the project library (<project>.tec, <project>.tws) and the statistics library of a source
// statistics run (<project>_sat.tec, <project>_sat.tws). A record's position in its list is
// its sentence number; the word indexes map a unit to the sentence numbers that hold it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"
#include "memory/MemoryState.h"
#include "memory/RecordKeys.h"
#include "memory/RecordList.h"
#include "memory/RecordForms.h"
#include "memory/Scoring.h"
#include "memory/WordIndex.h"

namespace dict {
class CDict;
class IDict;
}  // namespace dict

namespace memory {

struct ImportOutcome;

// Options of the last sentence-pair import, kept with the library (1 on, 0 off).
struct ImportSettings {
  int wordsApart = 1;
  int dedupe = 0;
  int normalise = 1;
  int vuPlusPlus = 0;
};

// The class of a unit for the number rules: -1 empty; 0 a unit with translations; for one
// without, 1 digits only, 2 digits with points (0 for a lone point), 3 with the letters A-Z,
// "a" or "b", 4 with any other character, and the totals 10 and 1000 as they are.
int ClassifyNumericToken(std::wstring_view unit, std::wstring_view translations);

// The best hit of a sentence match: its record line without the header, its sentence number
// and its score.
struct BestHit {
  std::wstring record;
  std::wstring number;
  float score = 0.0f;
};

// A fuzzy hit's target adapted to the current sentence, and the units of both sides, each
// after a blank, the differing ones between "[[" and "]]".
struct FuzzyRepair {
  std::wstring target;
  std::wstring markedNew;
  std::wstring markedHit;
};

class SentLib {
 public:
  // The knowledge-base files are rewritten by the confirm step and the library browser only up
  // to this many records; larger libraries are written when closed or after an import.
  static constexpr int kConfirmSaveLimit = 100000;

  // Reads the match rate into the settings' matchRate.
  SentLib();
  // Closes the library, which writes its files.
  ~SentLib();
  SentLib(const SentLib&) = delete;
  SentLib& operator=(const SentLib&) = delete;

  // The dictionary holder of the knowledge base, whose member the indexing and the
  // normalisation ask; not owned, may be null (then no dictionary is asked).
  void SetDictionary(dict::CDict* holder) { holder_ = holder; }
  // The open dictionary member, or nullptr.
  dict::IDict* Dictionary() const;

  // --- Libraries and their files ---

  // Loads <kb>.pec and <kb>.pws for the index file <kb>.idx and prepares an empty project
  // library. False when loading failed; the user has seen why. Files that read as damaged
  // (a broken or foreign block, an index naming more records than the .pec holds) leave the
  // library empty and are never written over: every save of it does nothing.
  bool OpenLibrary(std::wstring_view indexPath);
  bool LoadLibraryFiles(std::wstring_view indexPath);
  // Makes the records' own word lists that a lookup reads where the index dropped a word's
  // list, and the records' forms, so that the first lookup after opening or importing into a
  // large library does not make them; records added otherwise are taken in by the next lookup.
  void PrepareRecordWords();
  // Saves and empties the knowledge-base and project libraries; a second close writes nothing.
  void CloseLibrary();
  // Rewrites <kb>.pec and <kb>.pws; both must exist already. Each file is replaced whole,
  // so a crash leaves the old or the new file, never half of one.
  bool SaveLibrary();
  // The save of the confirm step and of the library browser: SaveLibrary while the library
  // holds at most kConfirmSaveLimit records; false when nothing was saved.
  bool SaveAfterConfirm();
  // projectPath is the project information file or a path formed from the bilingual file's
  // name; <folder>/<project>.tec and .tws are written (a "_Bil" in the file name is dropped).
  // Files whose opening failed with their pairs read (a missing or damaged .tws) are not
  // written over, so pairs that were there stay findable by a later opening.
  bool SaveProjectLibrary(std::wstring_view projectPath);
  bool OpenProjectLibrary(std::wstring_view projectPath);
  // The knowledge-base files read as damaged when the library was opened.
  bool IsDamaged() const { return state_ == State::Damaged; }
  bool SaveStatisticsLibrary(std::wstring_view projectPath);
  int GetPairCount() const { return static_cast<int>(Records.size()); }

  // --- Admission of new lines ---

  // Appends the knowledge-base record of the current sentence (SentenceValueList) with this
  // target and indexes it, unless it repeats the best hit of the last match exactly.
  void AddPairRecord(float score, std::wstring_view target);
  // Appends a project pair "{0>" source "<}" rate "{>" target "<0}" and indexes it.
  void AddProjectPair(std::wstring_view source, std::wstring_view rate, std::wstring_view target);
  void AddStatisticsPair(std::wstring_view source, std::wstring_view rate,
                         std::wstring_view target);
  // Appends a record line to the knowledge-base list as it stands (line breaks become
  // blanks); the sentence number of the new record.
  int AppendRecord(std::wstring record);

  // The six-field header: "WWW-J|0|1|user|usercode|yymmdd", without blanks.
  static std::wstring MakeHeader(int wordCount, int joinCount);
  // The header's fields after the counts, "|0|1|user|usercode|yymmdd" without blanks, and the
  // header made with a tail read before: an import reads the account and the date once.
  static std::wstring HeaderTail();
  static std::wstring MakeHeader(int wordCount, int joinCount, std::wstring_view tail);
  // Units joined by single blanks as a record source, each unit's own blanks written as
  // U+0007, leading white space removed; adds the runs of U+0007 to joinCount.
  static std::wstring JoinUnits(const std::vector<std::wstring>& units, int& joinCount);
  // A record line never holds a line break (each CR LF, CR or LF becomes one blank) nor a 0
  // character: the files keep one record per line, and positions are sentence numbers.
  static std::wstring OneLine(std::wstring text) { return memory::OneLine(std::move(text)); }
  // A source as a record or a pair line keeps it: the reader ends a source at its first
  // "|^|", so each "|^|" in it becomes "^" (and a final "|^" too).
  static std::wstring WithoutSeparator(std::wstring source);
  // Source, separator and target of a knowledge-base record: "^", or "|^|" where "^" would
  // not be the separator the reader finds. Both texts read back as they are given, apart from
  // WithoutSeparator on the source.
  static std::wstring JoinRecordTexts(std::wstring_view source, std::wstring_view target);

  // Unit indexing: files the units under the newest line of the library.
  void IndexLibraryUnits(const std::vector<std::wstring>& units);
  void IndexProjectUnits(const std::vector<std::wstring>& units);
  void IndexStatisticsUnits(const std::vector<std::wstring>& units);
  void IndexProjectUnitsWhole(const std::vector<std::wstring>& units);
  void IndexStatisticsUnitsWhole(const std::vector<std::wstring>& units);
  // The word pass of spaced languages and of the others.
  void IndexUnitWords(WordIndex& index, std::wstring_view text, std::wstring_view code);
  void IndexUnitParts(std::wstring_view text, std::wstring_view code);
  // Adds the code to the key's list (the common step of every indexing); false when the list
  // held it already or the key cannot be one: blank, or holding "^" or a line break.
  static bool AddCodeToKey(WordIndex& index, std::wstring_view key, std::wstring_view code);
  // The same on the key's entry, found before; number is the code's number.
  static bool AddCodeToEntry(WordIndex::Entry& entry, std::wstring_view key,
                             std::wstring_view code, long long number);
  // Not blank and without "^" or a line break: a text the index files keep as a key.
  static bool CanBeKey(std::wstring_view key);
  // Empty or one to five blanks: never a key.
  static bool IsBlankText(std::wstring_view text);
  // The cap of a list that grew past 30000 characters: "o||" above 40000 or for a stop word.
  static std::wstring CapNumberList(std::wstring_view unit, std::wstring_view list);

  // For comparison: units of unspaced languages and multiword units split by the dictionary.
  void NormalizeUnitsForComparison(const std::vector<std::wstring>& units,
                                   std::vector<std::wstring>& out) const;
  // The same in place on the first count units. A matcher passes one memo for all its
  // candidates: the member segments each text once per lookup.
  using SegmentMemo = std::unordered_map<std::wstring, std::wstring>;
  void NormalizeUnitsForComparison(std::vector<std::wstring>& units, std::size_t count,
                                   SegmentMemo* memo = nullptr) const;

  // --- Sentence-pair import (PairImport.cpp) ---

  // A pair of an import file as a knowledge-base record, indexed at once; false when it is
  // refused (an empty side, or a repeat while the dedupe setting is on).
  bool AddImportedPair(std::wstring_view source, std::wstring_view target);
  // Imports a text file of pairs with the options the user confirms (PairImportHost) and saves
  // the library. pairCount, when 1 or more, is the number of pairs the caller announces; the
  // progress then follows the pairs imported, else the position in the file.
  ImportOutcome ImportPairFile(std::wstring_view path, int pairCount);
  // The target of a record line without its repair units; empty when it has none.
  static std::wstring GetRecordTarget(std::wstring_view record);

  // --- Record text ---

  // Parts of a record line: 0 header, 1 source, 2 rate, 3 target, 13 source LF target,
  // 123 source LF rate LF target, 213 rate LF source LF target; any other the whole line.
  static std::wstring GetRecordPart(std::wstring_view record, int part);
  // The rate a project pair was stored with when its target was never confirmed (a confirmed
  // pair's rate ends "K"): its engine code or match value, "00" when it has none; empty for a
  // confirmed pair and for a knowledge-base record. record may begin with its header.
  static std::wstring UnconfirmedRate(std::wstring_view record);
  // Whether a hit of the last match scored 1 on a project pair that was never confirmed.
  static bool HoldsUnconfirmedExactHit();
  // Parts 0 to 3 of a record line as views into it, each as GetRecordPart gives it.
  struct RecordFields {
    std::wstring_view header, source, rate, target;
  };
  static RecordFields GetRecordFields(std::wstring_view record);

  // Sentence numbers in the word indexes: a character for each pair of decimal digits.
  // An empty decimal text leaves out unchanged.
  static void EncodeSentenceNumber(std::wstring_view decimal, std::wstring& out);
  static std::wstring EncodeSentenceNumber(long long number);
  // The decimal text of a token; "" for a token with a character outside the notation.
  static std::wstring DecodeSentenceNumber(std::wstring_view token);
  // The number of a token; -1 for a token outside the notation or too long for a number.
  static long long DecodeSentenceIndex(std::wstring_view token);

  // Counts of a record header's first field "W-J": the unit count W - J.
  static int GetRecordUnitCount(std::wstring_view header, std::wstring& count);
  static int GetRecordCounts(std::wstring_view header, std::wstring& words, std::wstring& units);
  // The words of a record source; U+0007 becomes a blank (spaced sources) or goes.
  static void SplitSourceWords(std::wstring_view source, std::vector<std::wstring>& words);
  // The same into words[at], words[at + 1], ..., reusing the strings there; the count of words
  // in use after the call (strings past it are left over).
  static std::size_t FillSourceWords(std::wstring_view source, std::vector<std::wstring>& words,
                                     std::size_t at);
  // Words and units (two lists) of a text whose units are separated by blanks; joins after
  // the call.
  static int SplitWordsAndUnits(std::wstring_view text, std::vector<std::wstring>& words,
                                std::vector<std::wstring>& units, int joins);

  // --- Sentence matching (Matching.cpp) ---

  // Library passes: -1 statistics, 0 project, 1 knowledge base.
  static constexpr int kStatisticsPass = -1, kProjectPass = 0, kLibraryPass = 1;

  // Searches the libraries for the working source of the current sentence (units separated by
  // blanks, U+0007 inside multiword units) and SentenceUnitList, by the run flags of the
  // document; fills LastMatchResult. The best hit when it passed the threshold; nothing
  // otherwise, and the hits that scored below it stay in LastMatchResult.
  std::optional<BestHit> MatchSentence(std::wstring_view source);
  // One sentence-number list per unit from the word index of the pass, "|" for a unit it
  // lacks; nothing for a project or statistics index that is not open. Also kept as
  // LastMatchResult.unitIndexLists.
  void LookupWordIndex(const std::vector<std::wstring>& units, std::vector<std::wstring>& lists,
                       int pass);
  // LastMatchResult.unitIndexLists of this library's last lookup. A match keeps only where the
  // lists are and copies their texts in here when they are asked for: the lists of a field's
  // common words are long, and the matchers mostly read their numbers.
  const std::vector<std::wstring>& IndexLists();
  // The matcher on dictionary units, and the one on words of space-delimited sources. Each
  // ranks its candidates into LastMatchResult and writes the overall best hit into best (also
  // when that hit stays below the threshold and the matcher answers false; the caller's best
  // of an earlier pass is then overwritten).
  bool MatchByUnits(const std::vector<std::wstring>& units, BestHit& best, float threshold,
                    int pass);
  bool MatchByWords(std::wstring_view source, BestHit& best, float threshold, int pass);
  // One pass of the search, the same on the translator's road and in a batch run: a source
  // language written with blanks by its words, then by its units (a record stored as words,
  // as an import stores it, meets the sentence whole although the analysis joins some of its
  // words into units); Chinese, Japanese and Korean by their units; any other language only
  // in a batch run, by its units.
  bool MatchPass(std::wstring_view source, BestHit& best, float threshold, int pass);
  // Puts a scored record into the three best hits of result. Among equal scores the later
  // candidate stands higher; one that repeats the source and target of a hit of the same
  // score is not kept twice.
  static void RankHit(MatchResult& result, float score, std::wstring record, std::wstring number);

  // --- Fuzzy-match repair (Repair.cpp) ---

  // The analysis entries of the current sentence (TransLocal::Entries), one per unit of
  // SentenceUnitList; not owned, may be null (then every new unit is its own translation).
  void SetAnalysisEntries(const std::vector<common::CDictEntry>* entries) { entries_ = entries; }

  // The best hit's target adapted to the current sentence (SentenceUnitList): the translations
  // of the hit units that differ replaced by translations of the new units, with the units of
  // both sides as they were compared (a side stays empty where it was not); LastRepairState
  // records the differences. When the sentences differ too much, or the
  // rewriting gives up, the hit's target comes back without its unit heads.
  FuzzyRepair RepairFuzzyMatch(std::wstring_view hitRecord, float factor);
  // The same repair under the name of the TM+ switch.
  FuzzyRepair RepairFuzzyMatchPlus(std::wstring_view hitRecord, float factor);
  // Appends the positions of listA's units without an equal unit of listB in their window to
  // diffA, and those of listB without a partner in listA to diffB.
  static void AlignUnits(const std::vector<std::wstring>& listA,
                         const std::vector<std::wstring>& listB, std::vector<unsigned>& diffA,
                         std::vector<unsigned>& diffB, float factor);
  // The hit's target with the position fields of its units rewritten to the positions of the
  // equal units of newUnits.
  static std::wstring RenumberTargetUnits(std::wstring_view hitRecord,
                                          const std::vector<std::wstring>& newUnits,
                                          float factor);
  // The text without unit heads "{\" ... "|" ... "|" and without "/}".
  static std::wstring StripRepairUnits(std::wstring_view text);
  // The renumbered hit target rewritten for the new sentence; "" when it gives up (every unit
  // of a side differs, the hit differs in more units than the new sentence allows, or a new
  // unit finds no place in the target, which would then lack its word).
  std::wstring RewriteHitTarget(std::wstring_view target, const std::vector<std::wstring>& hitUnits,
                                const std::vector<unsigned>& hitDiffs,
                                const std::vector<std::wstring>& newUnits,
                                const std::vector<unsigned>& newDiffs, float factor) const;

  // Unit markup put back on plain translations of the differing hit units (their texts and
  // positions in the hit), found by their dictionary alternatives or, for numbers and codes,
  // by their own text. Given the hit's units, a number is wrapped only where it stands for the
  // differing unit: the same occurrence, counted from the front, in the target as in the hit
  // ("48 °C ... (50)" for the 50 of the temperature), and nowhere when the two hold the number
  // a different number of times.
  std::wstring MarkPlainTranslations(std::wstring_view target, const std::vector<std::wstring>& units,
                                     const std::vector<unsigned>& positions,
                                     const std::vector<std::wstring>* hitUnits = nullptr) const;
  // 1 when the alternative found at position at is unit k's, 0 when another differing unit
  // (values: the dictionary values of all of them) claims it.
  static int IsOwnTranslation(std::wstring_view target, std::wstring_view alternative,
                              std::size_t at, const std::vector<std::wstring>& values,
                              std::size_t k);
  // Wrap one occurrence of the alternative in target into a unit; 1 when one was wrapped.
  static int WrapTranslation(std::wstring& target, std::wstring_view unit,
                             std::wstring_view positionText, std::wstring_view alternative,
                             std::wstring_view partOfSpeech);
  static int WrapWordTranslation(std::wstring& target, std::wstring_view unit,
                                 std::wstring_view positionText, std::wstring_view alternative,
                                 std::wstring_view partOfSpeech);
  // The target with the occurrences of a number or code unit's own text wrapped.
  static std::wstring WrapNumber(std::wstring_view target, std::wstring_view unit,
                                 std::wstring_view positionText, std::wstring_view translations,
                                 std::wstring_view partOfSpeech);
  static std::wstring WrapCompoundNumber(std::wstring_view target, std::wstring_view unit,
                                         std::wstring_view positionText,
                                         std::wstring_view translations,
                                         std::wstring_view partOfSpeech);
  // The target with the one occurrence of a number that stands for the hit's unit at position
  // wrapped (see MarkPlainTranslations); unchanged when it cannot be told.
  static std::wstring WrapNumberOccurrence(std::wstring_view target, std::wstring_view unit,
                                           std::wstring_view positionText,
                                           const std::vector<std::wstring>& hitUnits,
                                           std::size_t position);

  // --- Fields ---

  std::wstring LibraryPath;    // <kb>.idx; empty until OpenLibrary
  std::wstring WordIndexPath;  // <kb>.pws
  std::unique_ptr<WordIndex> LibraryIndex;
  RecordList Records;
  // The matchers' forms of Records, kept up to date by the matchers themselves.
  RecordForms libraryForms_;
  // Absent until OpenLibrary succeeds.
  std::unique_ptr<WordIndex> ProjectIndex;
  // Exists only during a source statistics run, which creates and destroys it.
  std::unique_ptr<WordIndex> StatisticsIndex;
  std::vector<std::wstring> ProjectPairs;
  std::vector<std::wstring> StatisticsPairs;
  // Set by the matchers when the project pass finds a hit of score exactly 1.
  bool ExactHit = false;
  ImportSettings importSettings;
  // What the dedupe of an import compares new pairs with.
  RecordKeyIndex importKeys;

 private:
  enum class State { Closed, Loaded, Missing, Damaged };

  bool LoadWordIndex(const std::wstring& flag);
  // The word index made again from Records, for an index that a cut-off save left behind.
  void RebuildLibraryIndex();
  // Shows why the library's files are not used and leaves it empty.
  void RefuseDamaged(std::wstring_view message);
  void AppendPair(std::vector<std::wstring>& pairs, std::wstring_view source,
                  std::wstring_view rate, std::wstring_view target);
  void IndexPairUnits(WordIndex* index, const std::vector<std::wstring>& pairs,
                      const std::vector<std::wstring>& units);
  void IndexPairUnitsWhole(WordIndex* index, const std::vector<std::wstring>& pairs,
                           const std::vector<std::wstring>& units);
  // The record of sentence i of a pass when its header passes the length filter for n units
  // or words, else "" (also for an i outside the list). A knowledge-base record is widened
  // from its stored bytes into buffer only once its header passed; the view is valid until
  // buffer or the pass's list changes.
  std::wstring_view FetchCandidate(int pass, long long i, int n, float threshold,
                                   std::wstring& buffer) const;
  // LookupWordIndex into LastMatchResult.unitIndexLists alone, the lists the matchers read.
  void LookupWordIndex(const std::vector<std::wstring>& units, int pass);
  // Where the knowledge-base index dropped the lists of common words (a library of hundreds of
  // thousands of records of one field drops nearly all) and its lists gave no candidate: the
  // candidates collected on the records' own word lists instead, for the library pass.
  bool CollectFromRecordWords(const std::vector<std::wstring>& texts, int pass, float threshold,
                              std::vector<std::uint32_t>& candidates);
  // The candidates of the lists of the last lookup (of texts, in the pass), as numbers: from
  // the lists' numbers, or their texts where a list holds a token that is no number's own
  // code, or from the records' words where the dropped lists left none.
  bool CollectFor(const std::vector<std::wstring>& texts, int pass, float threshold,
                  std::vector<std::uint32_t>& candidates);
  // The forms of the knowledge-base records, up to date, for the library pass; else null.
  RecordForms* LibraryForms(int pass);
  // The matchers' common end: the best hit into best; false when it has no text (best then
  // keeps its number and score, its record is emptied).
  bool WriteBestHit(BestHit& best) const;
  // Whether CapNumberList drops a list of this length.
  static bool ListIsDropped(std::wstring_view unit, std::size_t listLength);
  // A multiword unit the dictionary lacks becomes a user entry to be edited.
  void AddUnknownPhrase(const std::wstring& phrase);
  std::wstring IndexKeyFor(const WordIndex& index, const std::wstring& unit, bool& isBaseForm,
                           bool& skip) const;
  bool WritePairFiles(const std::wstring& tecPath, const std::wstring& twsPath,
                      const std::vector<std::wstring>& pairs, const WordIndex& index,
                      std::wstring_view tecMessage, std::wstring_view twsMessage);

  // The entries of the lists of the last lookup (null for a unit the index lacks), and the
  // counts of the candidate collection.
  std::vector<const WordIndex::Entry*> lookedUp_;
  bool listsPending_ = false;  // LastMatchResult.unitIndexLists is still to be copied
  RecordCounts counts_;
  dict::CDict* holder_ = nullptr;
  const std::vector<common::CDictEntry>* entries_ = nullptr;
  State state_ = State::Closed;
  // <folder>/<project> of a project library whose files must not be written over.
  std::wstring keptProjectBase_;
};

}  // namespace memory
