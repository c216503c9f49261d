// The rule-based dictionary of one source language: its tables, the paths of the knowledge
// base's user and update files, and the operations every language member implements. Other
// subsystems reach the open member through CDict::member and may read and write baseTable,
// userFlagTable and projectTermTable directly.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"
#include "common/StringUtil.h"
#include "dict/DictTable.h"

namespace dict {

// Bucket counts reserved when each table is made.
inline constexpr std::size_t kApsBuckets = 501;
inline constexpr std::size_t kBaseBuckets = 200001;
inline constexpr std::size_t kUserFlagBuckets = 500001;
inline constexpr std::size_t kTermFileBuckets = 20001;
inline constexpr std::size_t kProjectTermBuckets = 10001;
inline constexpr std::size_t kSaoBuckets = 1001;
inline constexpr std::size_t kUpdateBuckets = 20001;

// What the word tables say about one key, asked in the order project terms, term file, base.
struct WordProbe {
  enum class Kind { Absent, Prefix, Deleted, Miss, Match };
  enum class Source { None, ProjectTerms, TermFile, Base };
  Kind kind = Kind::Absent;
  Source source = Source::None;
  const std::wstring* value = nullptr;  // the stored value, for Match
  bool termPrefix = false;              // a term table holds the key as a prefix marker only
};

// A sentence as a member's translation cuts it, one element per unit in each list: the unit
// as the member writes it (a word that matched nothing may stand without its ending), the
// unit as the sentence holds it, and the unit's entry line ("head^value", or the unit with
// empty fields when nothing matched).
struct SentenceUnits {
  std::vector<std::wstring> units;
  std::vector<std::wstring> sourceUnits;
  std::vector<std::wstring> entries;
};

// What a member's phrase pass makes of a sentence: the phrase text (its units joined by
// blanks), and one element per unit in each list: the unit's phrase, the same phrase for the
// second pass, and the unit's entry line.
struct PhrasePass {
  std::wstring phraseText;
  std::vector<std::wstring> phrases;
  std::vector<std::wstring> secondPhrases;
  std::vector<std::wstring> entries;
};

// What a word look-up over the tables found: whether a candidate had a value; the result,
// "candidate^value" when one had, "word^" when none had, and where a hidden head or a
// remembered miss ended the search "" (or "candidate^" after a term table's prefix marker);
// and whether any table held a candidate at all.
struct WordLookup {
  bool matched = false;
  std::wstring result;
  bool known = false;
};

class IDict {
 public:
  IDict() = default;
  IDict(const IDict&) = delete;
  IDict& operator=(const IDict&) = delete;
  virtual ~IDict() = default;

  virtual bool Open(const std::wstring& indexPath, common::Direction direction) = 0;
  virtual void Close() = 0;
  virtual bool DeleteEntry(const std::wstring& head, bool keep) = 0;
  virtual bool LoadUpdateFile() = 0;
  virtual bool SaveUpdateFile() = 0;
  virtual void SaveUserFile() = 0;
  virtual void AddPhrasePrefixes(const std::wstring& head) = 0;
  virtual void AddUpdatePrefixes(const std::wstring& head) = 0;
  virtual std::wstring MergeValues(const std::wstring& first, const std::wstring& second) const = 0;
  virtual std::wstring NormalizeText(std::wstring text) const = 0;
  virtual std::wstring SpacePunctuation(const std::wstring& text) const = 0;
  virtual SentenceUnits TranslateSentence(const std::wstring& sentence) = 0;
  virtual WordLookup LookupWord(const std::wstring& word) = 0;
  virtual void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) = 0;
  virtual bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) = 0;
  virtual std::wstring SegmentText(const std::wstring& text) = 0;
  // kind 0 standard entries, 1 user entries; policy 0 first, 1 replace, 2 append.
  virtual void ImportWordList(const std::wstring& path, int kind, int policy) = 0;
  virtual void ImportStandardReplace(const std::wstring& path) = 0;
  virtual void ImportStandardFirst(const std::wstring& path) = 0;
  virtual void ImportStandardAppend(const std::wstring& path) = 0;
  virtual void ImportEditsReplace(const std::wstring& path) = 0;
  virtual void ImportEditsFirst(const std::wstring& path) = 0;
  virtual void ImportEditsAppend(const std::wstring& path) = 0;
  virtual bool LoadApsFile() = 0;
  virtual bool LoadSaoFile(const std::wstring& path) = 0;
  virtual bool LoadUserFile() = 0;
  virtual bool LoadBaseList(common::Direction direction) = 0;
  virtual PhrasePass MatchPhrases(const std::wstring& sentence) = 0;

  // LookupWord with the head taken off the result: value is the value fields alone.
  bool LookupValue(const std::wstring& word, std::wstring& value);
  // The base-form look-ups exclude no entry.
  bool IsEntryExcluded(const std::wstring& entry) const;
  // How the source language pairs small and capital letters in word forms and prefixes.
  virtual common::CaseMapping LetterCase() const { return common::CaseMapping::Unicode; }

  // One key through the word tables. A prefix marker in a term table does not hide what the
  // base table holds for the same key: the base table still answers (a remembered miss
  // included), with termPrefix set.
  WordProbe ProbeWordTables(std::wstring_view key, bool withProjectTerms = true) const;

  DictTablePtr apsTable;
  DictTablePtr baseTable;
  DictTablePtr userFlagTable;
  DictTablePtr termFileTable;
  DictTablePtr projectTermTable;
  DictTablePtr saoTable;
  DictTablePtr updateTable;
  std::wstring userFilePath;
  std::wstring updateFilePath;
  std::wstring sourceTag = L"FromClouds";
  // Set by callers that add user entries; they save and clear it.
  int modified = 0;
};

// The dictionary line of word ("head^value..."), or "" where no candidate had a value or no
// dictionary is given.
std::wstring MatchedLine(IDict* dict, const std::wstring& word);

}  // namespace dict
