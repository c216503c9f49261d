// The segment operations of the main bilingual view, on the view's editor: finding the next
// sentence or segment at the caret, confirming a segment with its translation, joining the next
// sentence, the source-only and target-only reductions, the removal of the working marks, the
// bilingual layouts and the target file. The view (and tests) construct one over the editor
// that holds the bilingual text; it keeps no state of its own between calls.
#pragma once
#include <string>
#include <string_view>

#include "richtext/Editor.h"
#include "richtext/segments/NextSentence.h"
#include "richtext/segments/SegmentMarks.h"
#include "richtext/segments/SentenceSettings.h"

namespace rt::seg {

// Process-wide range of the current sentence or segment in the view's text: set by
// GetNextSentence and the cuts, selected again by the document's confirm.
rt::Pos LastSelStart();
rt::Pos LastSelEnd();
void SetLastSelStart(rt::Pos start);
void SetLastSelEnd(rt::Pos end);

// A segment found by FindSegmentAt: [start, end) from its "{0>" through its "<0}"; the source
// is [sourceStart, valueStart - 2), the match value [valueStart, targetStart - 2), the target
// [targetStart, end - 3).
struct FoundSegment {
  rt::Pos start = 0;
  rt::Pos sourceStart = 0;
  rt::Pos valueStart = 0;
  rt::Pos targetStart = 0;
  rt::Pos end = 0;
  std::wstring text;  // the whole segment, marks included
  std::string rtf;    // its RTF, when asked for
};

// The white-space list of the sentence rules: CR, LF, VT, TAB, FF.
bool IsBreakSpace(wchar_t c);

// White space of the wide-character class: the ASCII controls TAB to CR, the blank, the
// no-break space, the ideographic space and the typographic spaces.
bool IsWideSpace(wchar_t c);
bool IsWhiteSpaceOnly(std::wstring_view text);

// The target file of a bilingual file: "_Bil." replaced by "_Tar." in the file name (never in
// the folders); empty when the file name holds no "_Bil.".
std::wstring TargetFilePath(std::wstring_view bilingualPath);

class SegmentView {
 public:
  SegmentView(rt::Editor& editor, const SentenceSettings& settings)
      : editor_(editor), settings_(settings) {}

  // ---- reading
  // The segment at or after position (blanks between are skipped) or around it, all its marks
  // before limit. Found: the segment is selected. Broken: its "{0>" is selected and, with
  // report, the missing mark is named in a message. Raw text at the position: false, no message.
  bool FindSegmentAt(rt::Pos position, rt::Pos limit, FoundSegment* found, bool wantRtf,
                     bool report);
  // Moves from the caret over what cannot begin a sentence and takes the segment there (its
  // pair text, Segment) or cuts the raw sentence there (RawSentence), from its own start when
  // the caret stands inside it; EndOfText at the end.
  // *rtf, when given, receives the RTF of what was found.
  FoundSentence GetNextSentence(std::string* rtf = nullptr);
  // The sentence from start by the sentence rules (start == end; a range given as start < end
  // is accepted unchanged). False when the cut text is empty or one blank. The cut is selected
  // and remembered as the current sentence.
  bool CutSentence(rt::Pos start, rt::Pos end, std::wstring& text, std::string* rtf = nullptr);
  // The same for a whole paragraph (paragraph mode).
  bool CutParagraph(rt::Pos start, rt::Pos end, std::wstring& text, std::string* rtf = nullptr);
  // True when the text does NOT end with an entry of the non-break list.
  bool EndsWithNonBreak(std::wstring_view text) const;
  // True when first is an opening bracket ("[", "【", "〖") and the text at p closes it ("] ",
  // "】", "〗").
  bool ClosesBracketPair(wchar_t first, rt::Pos p) const;
  // The selection as a complete RTF document (ends "\par\r\n}").
  std::string GetSelectionRtf() const;

  // ---- writing
  // Writes the selected sentence as a segment with the match value and the target (RTF or
  // plain text; made one paragraph in place), or, with pairFlag on a selected segment, replaces
  // its match value and target. The new segment ends selected.
  void ConfirmSegment(std::wstring& target, std::wstring_view matchValue, bool pairFlag);
  // Joins the current sentence or segment with the next one. False when declined or when
  // nothing follows.
  bool AppendNextSentence();
  // Pastes a target or text piece (RTF or plain, made one paragraph in place) at the caret,
  // unprotected. Returns the inserted range.
  rt::Range InsertRtfAtCaret(std::wstring& text);
  // White background for the selection and the words it touches.
  void ClearBackground();
  // Removes the markup of every well-formed translation unit in [start, end); end shrinks by
  // what was removed.
  void StripUnitMarkupInRange(rt::Pos& start, rt::Pos& end);

  // ---- reductions
  bool ShowSourceOnly();
  bool ShowTargetOnly(bool adjustBlanks);
  // Reduces the first segment from p (before limit) to its target, or to its source when the
  // target is empty or blank. *resume, when given, is where the next search starts (also after
  // a broken segment, which is reported and left as it is); -1 when no segment is left.
  bool ReduceSegmentToTarget(rt::Pos p, rt::Pos limit, bool report, rt::Pos* resume = nullptr);
  // Removes the first pair of working marks "{*]" "[*}" and keeps the caret on the same text.
  void RemoveProtectMarks();

  // ---- layouts (the text is rewritten in place; false with a message when the markup is
  // broken, and the text is then as it was)
  bool ConvertToLinePairs();
  bool ConvertToStackedLines();
  bool ConvertToParagraphSegments();
  bool ConvertToStackedParagraphs();
  // Writes the target file of a saved bilingual file: 1 written, 0 refused or failed.
  int UpdateTargetFile(std::wstring_view path);

 private:
  rt::Pos Find(std::wstring_view what, rt::Pos from, rt::Pos limit = -1) const;
  rt::Pos FindLastBefore(std::wstring_view what, rt::Pos p) const;
  bool HiddenAt(rt::Pos p) const;
  bool IsHiddenRun(rt::Pos p, rt::Pos n) const;
  bool TextAt(rt::Pos p, std::wstring_view what) const;
  bool ParseSegmentFrom(rt::Pos s, rt::Pos position, rt::Pos limit, FoundSegment& out,
                        bool report);
  void ReportBroken(rt::Pos s, std::wstring_view message, bool report);
  rt::Pos SkipToSentenceStart(rt::Pos p) const;
  rt::Pos ScanSentenceEnd(rt::Pos start) const;
  bool HasLineBreak(rt::Pos a, rt::Pos b) const;
  rt::Pos ScanParagraphEnd(rt::Pos start) const;
  rt::Pos ApplyUserDelimiters(rt::Pos start, rt::Pos end) const;
  rt::Pos SentenceCutEnd(rt::Pos start) const;
  rt::Pos CutEnd(rt::Pos start) const;
  bool IsCutBoundary(rt::Pos q) const;
  rt::Pos SentenceStartAt(rt::Pos p) const;
  void NoteCutEnd(rt::Pos start, rt::Pos end) const;
  bool FinishCut(rt::Pos start, rt::Pos end, std::wstring& text, std::string* rtf);
  bool IsEndMark(wchar_t c) const;
  bool OpensWithNumber(rt::Pos start, rt::Pos end) const;

  // Edits without undo.
  void Erase(rt::Pos a, rt::Pos b);
  void InsertText(rt::Pos p, std::wstring_view text);
  void ReplaceText(rt::Pos a, rt::Pos b, std::wstring_view text);
  void ReplaceInRun(rt::Pos a, rt::Pos b, std::wstring_view text);
  rt::Range InsertFragmentAt(rt::Pos p, const rt::Document& fragment);
  rt::Range PasteAt(rt::Pos p, const rt::Document& fragment);
  void ApplyFormat(rt::Pos a, rt::Pos b, const rt::CharFormat& format);
  struct Snapshot {
    rt::Document text;
    bool modified = false;
  };
  Snapshot TakeSnapshot() const;
  void Restore(const Snapshot& snapshot);

  bool RewriteSegment(rt::Pos a, std::wstring& target, std::wstring_view matchValue);
  void WriteNewSegment(rt::Pos a, rt::Pos b, std::wstring& target, std::wstring_view matchValue);
  void FormatMarks(rt::Pos a);
  void SelectCurrent(rt::Pos a, rt::Pos b);
  bool DropAfterSources(std::wstring_view open, std::wstring_view close);
  bool AdjustBlanksAt(std::wstring_view find, bool addBlank);
  bool AdjustBlanksBetweenSegments();
  bool ConvertToLines(std::wstring_view middle, std::wstring_view close);
  void AddTarget(rt::Document& joined, const rt::Document& target) const;
  bool ConvertToParagraphs(bool stacked);
  void ReduceForTargetFile();
  rt::Pos KeepTargetOrSource(rt::Pos s, rt::Pos c, rt::Pos v, rt::Pos t);
  bool JoinAfterSegment(const FoundSegment& g1);
  bool JoinAfterRawSentence(rt::Pos a);

  rt::Editor& editor_;
  const SentenceSettings& settings_;
};

}  // namespace rt::seg
