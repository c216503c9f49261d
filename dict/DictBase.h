// What every dictionary member shares: opening and closing with the loaders in their order,
// the user and update files, the SWL/APS and SAO lists, the base-list readers, value merging
// and entry deletion. A member adds its base list, its text preparation and its analysis, and
// overrides the hooks where its language differs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dict/IDict.h"

namespace dict {

// What one candidate of a member's sentence passes found. entry is "key^value" on a match and
// the candidate with "^" otherwise; status is 1 when a table knew a key at all, so a longer
// candidate is worth trying; key is the form of the candidate the pass writes (each member's
// look-up says which).
struct CandidateLookup {
  bool found = false;
  std::wstring entry;
  int status = 0;
  std::wstring key;
};

class DictBase : public IDict {
 public:
  // Members that override Close or SaveUserFile call Close in their own destructor.
  ~DictBase() override;

  bool Open(const std::wstring& indexPath, common::Direction direction) override;
  void Close() override;
  bool DeleteEntry(const std::wstring& head, bool keep) override;
  bool LoadUpdateFile() override;
  bool SaveUpdateFile() override;
  void SaveUserFile() override;
  std::wstring MergeValues(const std::wstring& first, const std::wstring& second) const override;
  std::wstring SegmentText(const std::wstring& text) override { return text; }
  bool LoadApsFile() override;
  bool LoadSaoFile(const std::wstring& path) override;
  bool LoadUserFile() override;

  // Analysis that a member brings with its engine; here the answers of a dictionary that
  // knows no word: no units, every word a miss, no base form, an import reads nothing.
  SentenceUnits TranslateSentence(const std::wstring& sentence) override;
  PhrasePass MatchPhrases(const std::wstring& sentence) override;
  WordLookup LookupWord(const std::wstring& word) override;
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override;
  bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) override;
  void ImportWordList(const std::wstring& path, int kind, int policy) override;
  // The six fixed-argument import variants run ImportWordList.
  void ImportStandardReplace(const std::wstring& path) override { ImportWordList(path, 0, 1); }
  void ImportStandardFirst(const std::wstring& path) override { ImportWordList(path, 0, 0); }
  void ImportStandardAppend(const std::wstring& path) override { ImportWordList(path, 0, 2); }
  void ImportEditsReplace(const std::wstring& path) override { ImportEdits(path, 1); }
  void ImportEditsFirst(const std::wstring& path) override { ImportEdits(path, 0); }
  void ImportEditsAppend(const std::wstring& path) override { ImportEdits(path, 2); }
  void ImportEdits(const std::wstring& path, int policy);

  // Stores one imported head (a head of a word list or of an entry editor) with value under
  // the duplicate policy: 0 first (imported items lead), 1 replace, 2 append (present items
  // lead). A head only remembered as a miss or hidden as deleted counts as new. Under first
  // and append value becomes the merged value, so later heads of the same line build on it.
  // The value is kept to one line; a head that the user file could not give back (empty, or
  // holding "^" or a line break) is refused: false, nothing stored.
  bool StoreUserEntry(const std::wstring& head, std::wstring& value, int policy);

  // One line of a word-list import in the standard form ("heads^value", TABs for carets
  // when it has no caret), stored under the duplicate policy. Each head of the "|" list is
  // trimmed and, for a language written without blanks, freed of them, else normalised; a
  // head holding " · " or " ． " is stored a second time with that mark as one blank.
  virtual void ImportLine(std::wstring line, int policy);

 protected:
  // The SAO list this member reads from the program folder.
  virtual std::wstring SaoFileName() const { return L"KX-ChnAOI.sao"; }
  // Whether a user entry's head registers its prefixes (a multiword head).
  virtual bool RegistersUserPrefixes(const std::wstring& head) const;
  // The forms of a base-list line: a text line "head^value", a flagged text line
  // ("n|m|o|d^head..."), a line of a scrambled block list.
  enum class BaseLine { Plain, Flagged, Block };
  // The key under which a base-list head is stored (the Chinese member drops blanks).
  virtual std::wstring BaseListKey(std::wstring head, BaseLine) const { return head; }
  // Whether every base-list and user-file head with blanks is stored a second time without
  // them (a language whose compounds are written either way).
  virtual bool StoresBlankFreeHeads() const { return false; }
  // The key under which an update-file head is stored.
  virtual std::wstring UpdateFileKey(std::wstring head) const { return head; }
  // The value of an update head met again in the update file.
  virtual std::wstring MergeRepeatedUpdate(const std::wstring& present,
                                           const std::wstring& added) const {
    return MergeValues(present, added);
  }

  // Makes baseTable and reads the first of "<stem>.txt", "<stem>.usr", "<stem>.bnd" of the
  // program folder that opens; values are forward only when direction is forward.
  void LoadStemBaseList(std::wstring_view stem, common::Direction forward,
                        common::Direction direction);
  // Makes baseTable (when missing) and reads a scrambled list; false when it cannot be opened.
  bool ReadScrambledList(const std::wstring& path, bool forward);
  // The text form ("n|m|o^head^value", "d^head", "head^value"); false when it cannot be opened.
  // With blankFreeHeads every head is stored without its blanks.
  bool ReadTextBaseList(const std::wstring& path, bool forward, bool blankFreeHeads = false);
  void MakeBaseTable();
  // Remembers a candidate that no table knows as a miss, in memory only; a head the user
  // file writes is never turned into one, so analysis cannot reach the file.
  void RememberMiss(const std::wstring& candidate);
  // The direction the member was opened with; empty before Open.
  common::Direction Pair() const { return pair_; }

 private:
  void StoreBaseEntry(const std::wstring& head, const std::wstring& value, bool forward);
  // The blank-free twin of a head with blanks, where the member keeps one.
  void StoreBlankFreeTwin(const std::wstring& head, std::wstring_view value);
  void StoreListLine(std::wstring_view line, bool forward);
  std::uint64_t UserEntriesDigest() const;
  // The value the user file writes for a head: a head hidden only until the next opening
  // keeps the value it had.
  const std::wstring* UserValueToWrite(const std::wstring& head) const;
  std::wstring UserFileLine(const std::wstring& head, const std::wstring& flag) const;

  // The direction the member was opened with.
  common::Direction pair_;
  // The index file as found; the side files are derived from it.
  std::wstring indexPath_;
  // Digest of the user entries as last loaded or saved; the file is rewritten only when the
  // entries differ from it.
  std::optional<std::uint64_t> savedUserDigest_;
  // Heads hidden by DeleteEntry without keep, with the value they had.
  std::unordered_map<std::wstring, std::wstring> hiddenUntilReopen_;
  // User-file lines of a flag this program does not know, written back as they were read.
  std::vector<std::wstring> foreignUserLines_;
  // The update table's "test" is still the built-in entry, which no save writes.
  bool builtInUpdateEntry_ = false;
  // An existing user file that could not be read, or did not read cleanly as text, is never
  // overwritten; the first save that keeps it says so.
  bool userFileProtected_ = false;
  bool userFileRefusalShown_ = false;
  // Set once a failed write of the user file was told; cleared by a write that succeeds.
  bool userFileWriteFailureShown_ = false;
  // Set while Close saves the user file for the last time.
  bool closing_ = false;
  // The same for the update file.
  bool updateFileProtected_ = false;
};

}  // namespace dict
