// What the document and the frame need of the work view of mode "Doc" (word::WordFormView,
// our own editor on the Word layer of word/WordAutomation.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/CharFormat.h"

namespace word {

// Limit of the Word view's sentence finder.
inline constexpr int kSentenceLimit = 2000;

// One segment of Word's document as the TMX export takes it: its source, its target and the
// value between "<}" and "{>" (a confirmed pair's ends in "K").
struct WordSegmentPair {
  std::wstring source;
  std::wstring target;
  std::wstring value;
  bool operator==(const WordSegmentPair&) const = default;
};

// What the sentence finder took at Word's selection: the raw sentence (source) or the whole
// segment with its marks (pair), the other empty; both empty at the end of the document.
struct SentenceAtSelection {
  std::wstring source;
  std::wstring pair;
};

class IWordFormView {
 public:
  virtual ~IWordFormView() = default;
  // Opens the file in the hosted Word; false after saying why it could not ("没有找到此文件！"
  // when it is missing), and then the caller stops.
  virtual bool OpenDocument(const std::wstring& path) = 0;
  // Full path of Word's active document with its folder and name; "" when none.
  virtual std::wstring GetDocumentPath(std::wstring& folder, std::wstring& name) = 0;
  virtual void ShowWordToolbars(bool show) = 0;
  // Before the view goes: asks about each document with unsaved changes; false when the user
  // cancelled, and then the view is to stay.
  virtual bool QueryCloseDocuments() { return true; }
  virtual void ToggleProofMode() = 0;
  // Finds and selects the sentence or segment at Word's selection; stores its range in
  // rt::seg::LastSelStart() / rt::seg::LastSelEnd(). Empty while Word has no selection.
  virtual std::optional<SentenceAtSelection> FindCurrentSentence(
      const std::vector<std::wstring>& delimiters, const std::vector<std::wstring>& nonDelimiters,
      int limit) = 0;
  virtual void LeaveCurrentSegment() = 0;
  // Word's selected text, "" for a collapsed selection.
  virtual std::wstring GetSelectedText() = 0;
  virtual std::wstring GetSelectedTextAndRange(rt::Pos& start, rt::Pos& end) = 0;
  virtual void SetSelectionRange(rt::Pos start, rt::Pos end) = 0;
  virtual void CollapseSelectionToEnd() = 0;
  // The window text of the hosted document (empty while Word shows none).
  virtual std::wstring WindowText() = 0;
  virtual void RunFileSave() = 0;
  // False when nothing was written (a working mark missing, after saying so; a segment whose
  // marks are broken): the confirm then stores nothing either.
  virtual bool ConfirmSentence(const std::wstring& targetRtf, std::wstring_view matchField,
                               bool caretOnPair, bool protect) = 0;
  // 1 when "{*]" and "[*}" follow the cursor; another value after reporting the broken format.
  virtual int CheckTranslationFormatMarks(const std::wstring& pair) = 0;
  virtual void ExtendSentence(std::wstring& text, const std::vector<std::wstring>& delimiters,
                              const std::vector<std::wstring>& nonDelimiters, int limit) = 0;
  virtual void RunWordMacro(std::wstring_view command) = 0;
  virtual bool FindText(const std::wstring& text, rt::Pos& start, rt::Pos& end) = 0;
  virtual bool ReplaceSelection(const std::wstring& text) = 0;
  virtual void WriteSegmentTranslation(const std::wstring& target, std::wstring_view matchField,
                                       bool caretOnPair, bool protect) = 0;
  // The four layouts saved as "<folder>/<base>_Ref<ext>"; set fileKind to 0.
  virtual void ConvertToSingleLineLayout(int& fileKind) = 0;
  virtual void ConvertToTwoLineLayout(int& fileKind) = 0;
  virtual void ConvertToParagraphSegmentLayout(int& fileKind) = 0;
  virtual void ConvertToTwoParagraphLayout(int& fileKind) = 0;
  // Appends each pair with a source and a target; refuses a document with hidden content.
  virtual bool CollectSegmentPairs(std::vector<WordSegmentPair>& pairs) = 0;
  virtual void SaveDocumentCopy(const std::wstring& path) = 0;
  // False when the document was not saved under path (cancelled, or Word said why).
  virtual bool SaveDocumentAs(const std::wstring& path) = 0;
  virtual void NewDocument() = 0;
  virtual void RunFileOpen() = 0;
  virtual void RunFileSaveAs() = 0;
  // Writes "<base>_Tar<ext>" beside the bilingual file from what is saved of it; false after
  // telling why it was not written (an old target file is then left as it was).
  virtual bool UpdateTargetFile(const std::wstring& bilingualPath) = 0;
  virtual void GoToTranslationMark() = 0;
  virtual void ShowSourceFile() = 0;
  virtual void ShowBilingualFile() = 0;
  virtual void ShowTargetFile() = 0;
  // Whether Word's active document holds a segment pair, shown or hidden: whatever its name,
  // it is then the bilingual document its source and target are made from.
  virtual bool HoldsPairs() = 0;
  // The RTF of [start, end) of Word's active document, its footnotes, bookmarks and pictures
  // with it; "" when there is none.
  virtual std::wstring GetRangeRtf(rt::Pos start, rt::Pos end) = 0;
};

}  // namespace word
