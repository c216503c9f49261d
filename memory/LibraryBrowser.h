// The sentence-library browser (dialog 383) without its window: the pages of ten records that
// it shows of the open knowledge base's library, the word search through the word index, the
// sentence match at a fixed 60, and the save of a target corrected in the page. The wx dialog
// shows what this model holds and passes the user's clicks and the page's text back to it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dict {
class IDict;
}

namespace memory {

class SentLib;

// How a stretch of the page is highlighted.
enum class BrowserMark {
  Word,        // the looked-up word and the parts of a phrase: bold, RGB(200, 0, 0)
  UnitTarget,  // a translation the library's units give the word: RGB(0, 0, 250)
  Label,       // "[原文]" and "[译文]": black
};

struct BrowserHighlight {
  long start = 0;
  long end = 0;
  BrowserMark mark = BrowserMark::Word;
  bool operator==(const BrowserHighlight&) const = default;
};

class LibraryBrowserModel {
 public:
  static constexpr int kPageSize = 10;

  // dictionary: the knowledge base's member, for the base forms of a looked-up word; may be
  // null (then a word is its only form).
  LibraryBrowserModel(SentLib& library, dict::IDict* dictionary);

  // --- What the opener sets ---
  std::wstring libraryTotal;  // the library's record count, in decimal
  std::wstring sentence;      // the sentence box
  std::wstring word;          // the word box
  std::wstring mode;          // "1" library, "2" system library, "3" word search, "4" match
  // The current sentence's source texts: a sentence box equal to one of them is matched with
  // the units of its analysis (SentenceValueList).
  std::vector<std::wstring> currentSources;

  // --- What the dialog shows ---
  std::wstring pageText;   // blocks separated by "\n"
  std::wstring pageLabel;  // first "-" last "/" total
  std::wstring countLine;
  std::vector<BrowserHighlight> highlights;
  // Set once a library page was shown; only then do edits of the page enable the save.
  bool pageLoaded = false;

  // The view of the opening mode, as the dialog's initialisation runs it.
  void Open();

  void ShowLibraryFirstPage();
  void ShowSystemLibrary();
  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();
  void FindWord();
  void MatchSentence();
  // Saves the target of the block under the caret of the page as the user left it ("\r" or
  // "\n" line breaks); true when the record changed.
  bool SaveTarget(long caret, std::wstring_view page);

  // The record references of the last word search, or the sentence numbers of the last match.
  const std::vector<std::wstring>& Results() const { return results_; }
  // The record each block of the page shows, in page order.
  const std::vector<std::size_t>& BlockRecords() const { return blockRecords_; }

 private:
  bool Paging() const { return mode == L"1" || mode == L"2"; }
  void ClearPage();
  void RenderLibraryPage(std::size_t start);
  void LibraryLabel(std::size_t first, std::size_t last);
  void CollectWordReferences(const std::wstring& search);
  void RenderWordResults();
  void HighlightEvery(std::wstring_view what, BrowserMark mark);
  void HighlightWordAndRests();
  // The record a result reference names, or npos.
  std::size_t RecordOfReference(std::wstring_view reference) const;

  SentLib& library_;
  dict::IDict* dictionary_;
  std::vector<std::wstring> results_;
  std::vector<std::size_t> blockRecords_;
  std::wstring lookedUp_;
  std::wstring total_;
  std::size_t pageStart_ = 0;
  std::wstring libraryName_;
  bool openedByCommand_ = false;
  std::vector<std::wstring> unitTargets_;
};

}  // namespace memory
