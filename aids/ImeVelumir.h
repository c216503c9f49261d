// The data side of the built-in Chinese input method: the character, syllable and phrase tables
// of "VLinput/" among the program's own files, and the preferred words of the current sentence
// with the codes under which they are offered.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "aids/ImePhraseTable.h"
#include "services/editor/IImeEngine.h"

namespace aids {

// The tables that come with the program are GBK, whatever the ANSI code page is.
constexpr int kImeCodePage = 936;

// The Chinese words of the program's own dictionary, against which the readings of a code the
// phrase table does not hold whole are held: words of two to eight Chinese characters and the
// leading parts of each.
struct ImeWordList {
  std::unordered_set<std::wstring> words;
  std::unordered_set<std::wstring> prefixes;  // each word's leading parts, shorter than it
  bool Holds(const std::wstring& word) const { return words.count(word) != 0; }
  bool Begins(const std::wstring& part) const { return prefixes.count(part) != 0; }
};
// The words of a base list (.bnd, "head^value" lines); empty when the file cannot be read.
std::shared_ptr<const ImeWordList> LoadImeWordList(const std::wstring& path);

// What the engines read from the table folder. Loaded once and shared read-only by every
// engine; the phrase tables share their read buffers, so look-ups stay on the main thread.
struct ImeTables {
  std::wstring folder;  // ends in "/", or empty: the names alone
  std::map<std::wstring, std::wstring> charPinyin;  // character -> readings separated by blanks
  std::map<std::wstring, std::wstring> charWubi;    // character -> wubi code
  std::set<std::wstring> syllables;
  std::unique_ptr<CImePhraseTable> pinyinPhrases;   // pyhb
  std::unique_ptr<CImePhraseTable> jianpinPhrases;  // jphb
  std::unique_ptr<CImePhraseTable> wubiPhrases;     // wbhb
  // The dictionary's word list, read from wordListPath on the first code that needs it.
  std::wstring wordListPath;
  const ImeWordList& Words() const;

 private:
  mutable std::shared_ptr<const ImeWordList> m_words;
};

// "VLinput/" among the program's own files (platform::ProgramDataFolder).
std::wstring ImeTableFolder();
// Loads the tables of a folder, each missing character or syllable file reported in a box;
// wordListPath names the dictionary's Chinese base list (empty: none).
std::shared_ptr<const ImeTables> LoadImeTables(std::wstring_view folder,
                                               std::wstring wordListPath = {});
// The tables of ImeTableFolder() with the program's "chnkx.bnd", loaded (and missing files
// reported) on the first call only.
std::shared_ptr<const ImeTables> SharedImeTables();

// The engine of every in-place target editor with a Chinese target. Candidate lists are the
// text "|" followed by each candidate and "|"; "|" alone has none, empty text refuses the code.
class CImeVelumir : public editor::IImeEngine {
 public:
  // On the process's shared tables.
  CImeVelumir();
  explicit CImeVelumir(std::shared_ptr<const ImeTables> tables);

  // Words separated by blanks become the preferred words, replacing the last ones.
  void SetPreferredWords(std::wstring_view text) override;

  // The preferred words under a code: full pinyin (refused at five syllables), abbreviated
  // pinyin (its first four letters) and wubi (refused from five keys); a single blank is refused.
  std::wstring GetPreferredQuanpinCandidates(std::wstring_view code) override;
  std::wstring GetPreferredJianpinCandidates(std::wstring_view code) override;
  std::wstring GetPreferredWubiCandidates(std::wstring_view code) override;
  // The fixed row of the code's first key; "|" for a key without one.
  std::wstring GetPinyinKeyCandidates(std::wstring_view code) override;
  std::wstring GetWubiKeyCandidates(std::wstring_view code) override;
  // Lines of the pinyin or wubi phrase table ("key TAB value", joined by CR LF), at most max
  // from each block read; prefix: every key that begins with the code, else the key itself.
  // A code of full pinyin that no key begins with is split into its syllables (see
  // SplitPinyinPhrases).
  std::wstring LookupPinyinPhrases(std::wstring_view code, int max, bool prefix);
  std::wstring LookupWubiPhrases(std::wstring_view code, int max, bool prefix);
  // The phrase lines of a code of two or more listed syllables that the table does not hold
  // whole. First "code TAB |words|": the dictionary's words whose characters read the code's
  // syllables one by one, likeliest characters first, then the sentence of the fewest words
  // (table phrases or dictionary words, the longer from the left on a tie). Then the lines of
  // the code's leading syllables, longest first: the table's words (at most max lines looked
  // up) and the dictionary's. Empty for a code of another kind.
  std::wstring SplitPinyinPhrases(std::wstring_view code, int max);
  // How many leading letters of the last looked-up pinyin code a candidate stands for: npos
  // for the whole code, fewer for a phrase of its leading syllables.
  std::size_t CodeLettersOf(std::wstring_view candidate) const override;
  std::wstring LookupPinyinPhrases(std::wstring_view code, int max) override {
    return LookupPinyinPhrases(code, max, true);
  }
  std::wstring LookupWubiPhrases(std::wstring_view code, int max) override {
    return LookupWubiPhrases(code, max, true);
  }

  // The code's syllables, longest leading syllable first; a letter that begins no listed
  // syllable comes out alone. Stops after limit syllables.
  std::vector<std::wstring> SplitSyllables(std::wstring_view code, std::size_t limit = 5) const;
  // Removes the longest leading syllable of code (or its first letter) and returns it.
  std::wstring TakeSyllable(std::wstring_view& code) const;

  // A character's line of "quanpin.pin" or "wb.code"; empty when it is not listed.
  std::wstring GetCharPinyin(std::wstring_view character) const;
  std::wstring GetCharWubi(std::wstring_view character) const;
  // The text itself when it is a listed syllable, else empty.
  std::wstring FindSyllable(std::wstring_view text) const;

  // Between wide text and the tables' code page.
  std::string ToAnsi(std::wstring_view text) const;
  std::wstring ToWide(std::string_view bytes) const;

  const ImeTables& Tables() const { return *m_tables; }
  const std::wstring& TableFolder() const { return m_tables->folder; }
  const std::vector<std::wstring>& PreferredWords() const { return m_preferredWords; }
  // The preferred words' codes, built when first asked for after the words changed.
  const std::vector<std::wstring>& QuanpinCodes() const { return Built().m_quanpinCodes; }
  const std::vector<std::wstring>& QuanpinWords() const { return Built().m_quanpinWords; }
  const std::vector<std::wstring>& JianpinCodes() const { return Built().m_jianpinCodes; }
  const std::vector<std::wstring>& JianpinWords() const { return Built().m_jianpinWords; }
  const std::vector<std::wstring>& WubiCodes() const { return Built().m_wubiCodes; }
  const std::vector<std::wstring>& WubiWords() const { return Built().m_wubiWords; }

  // "1" to "4" for character positions 1 to 4, "0" for any other.
  static std::wstring PositionTag(int position);

 private:
  // The code tables of the preferred words: every sentence's analysis sets the words (a run
  // over a whole file thousands of times), while only typing reads their codes.
  const CImeVelumir& Built() const;
  void RebuildPreferredTables() const;
  void SplitWords(std::wstring_view text);
  // Full code "1zhong12guo2" and initials code "1z12g2" of the first four characters.
  void BuildPinyinCodes(std::wstring_view word, std::wstring& full, std::wstring& initials) const;
  // Empty when a character has no wubi code.
  std::wstring BuildWubiCode(std::wstring_view word) const;
  // tag, letter, tag for each of the first four letters: "1z1", "2g2".
  std::vector<std::wstring> BuildInitialTags(std::wstring_view code) const;
  std::wstring LookupPhrases(CImePhraseTable* table, std::wstring_view code, int max, bool prefix);

  mutable std::vector<std::wstring> m_quanpinCodes, m_quanpinWords;
  mutable std::vector<std::wstring> m_jianpinCodes, m_jianpinWords;
  mutable std::vector<std::wstring> m_wubiCodes, m_wubiWords;
  mutable bool m_tablesStale = false;
  std::vector<std::wstring> m_preferredWords;
  int m_codePage = kImeCodePage;
  std::shared_ptr<const ImeTables> m_tables;
  std::size_t m_longestSyllable = 0;
  // The candidates of the last split code that stand for its leading letters, with their count.
  std::map<std::wstring, std::size_t> m_partCandidates;
};

}  // namespace aids
