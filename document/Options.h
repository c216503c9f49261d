// The switches of the sentence cycle that the option commands flip: the local memory with its
// repair levels TM+ and VU++, the exact-match filter and the lowest match rate, the splitting
// choices (paragraph as delimiter, the user's delimiters and non-delimiters, the line break and
// the tab as breaks), the direct look-up of single words and the cloud translation of new words.
// Each transition changes the process-wide value or the document's flag and writes its
// config.ini key at once where it has one; the document's other flags live only for the run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace doc {

class CVelumirDoc;

class CycleOptions {
 public:
  explicit CycleOptions(CVelumirDoc& doc) : doc_(doc) {}

  // TM: on or off for [LIB] TM and [PRETRANS] LOCALTM; off takes TM+ and VU++ with it.
  void ToggleLocalTm();
  // TM+ and VU++ switch TM on for the run; only [LIB] TM follows, LOCALTM keeps the stored value.
  void ToggleTmPlus();
  void ToggleTmPlusPlus();
  void ToggleMatchOnly100();
  // The lowest match rate from the text of the ribbon's box; the classic interface has no box.
  void SetMatchRate(const std::wstring& text);
  // Paragraph mode and the user's delimiters exclude each other.
  void ToggleParagraphMode();
  void ToggleCustomDelimiters();
  void ToggleNonDelimiters();
  void ToggleWordDirect();
  void ToggleNewWordCloud();

  // The delimiter dialog's check boxes: "Yes" and "No" in turn, written to [RQX60] SlashL and
  // SlashT (which nothing reads back: both start as "Yes" at every start).
  static void ToggleLineBreakDelimiter();
  static void ToggleTabDelimiter();

 private:
  CVelumirDoc& doc_;
};

// The user's delimiters as one text, each item preceded by "|".
std::wstring DelimiterListText(const std::vector<std::wstring>& items);
// The items of such a text in their order: "|" separates them, empty pieces are dropped and the
// blanks of an item belong to it (", wherein").
std::vector<std::wstring> DelimiterItems(std::wstring_view listText);

}  // namespace doc
