// What the document and the frame need of the bilingual view: its sentence finder, pair writer
// and whole-text transforms. RTF is held as wide text, as the rich-edit control family streams
// it. The editor's view implements it; the document finds it through the main frame's panes and
// casts (dynamic_cast) to it.
#pragma once
#include <string>
#include <string_view>

#include "richtext/segments/NextSentence.h"

namespace editor {

// Markup colour of the bilingual views, RGB.
inline constexpr unsigned kMarkupRed = 188, kMarkupGreen = 60, kMarkupBlue = 188;

// The own bilingual rich-text view. Its control shows the document's bilingual text; selection
// and content are the document's editor, so only what the view adds is here.
class IVelumirView {
 public:
  virtual ~IVelumirView() = default;
  // The pair when a segment begins at the caret (Segment), else the sentence cut by the
  // sentence rules (RawSentence); EndOfText at the end of the text. Selects what it found and
  // stores its range in rt::seg::LastSelStart() / rt::seg::LastSelEnd().
  virtual rt::seg::FoundSentence GetNextSentence(bool withRtf) = 0;
  // Removes the protected-word marks around the caret; the caret stays on the same text.
  virtual void RemoveProtectMarks() = 0;
  // Writes "{0>" source "<}" matchField "{>" target "<0}" around the current sentence, or
  // replaces the target of the existing pair.
  virtual bool ConfirmSegment(const std::wstring& targetRtf, std::wstring_view matchField,
                              bool caretOnPair, bool protect) = 0;
  // Joins the current sentence or pair with the next one, asking before a paragraph mark.
  virtual void MergeWithNextSentence() = 0;
  // The four layouts; false (after "双语格式有问题，请回到双语状态检查并纠正错误后再试。") on
  // broken markup.
  virtual bool ConvertToLinePairs() = 0;
  virtual bool ConvertToStackedLines() = 0;
  virtual bool ConvertToParagraphSegments() = 0;
  virtual bool ConvertToStackedParagraphs() = 0;
  // Copies the "_Bil." file to its "_Tar." name and strips sources and markup there.
  virtual bool UpdateTargetFile(const std::wstring& bilingualPath) = 0;
  virtual bool ShowSourceOnly() = 0;
  virtual bool ShowTargetOnly(bool adjustBlanks) = 0;
  virtual void InsertGuideSentence() = 0;
  // 1 when text before the current sentence was edited since the sentence was found.
  virtual bool EditedBeforeSentence() const = 0;
  virtual void SetEditedBeforeSentence(bool edited) = 0;
  // 0 while the document empties the view, 1 otherwise.
  virtual void SetChangeFlag(int flag) = 0;
  // Gives the view the keyboard focus and makes it the frame's active view.
  virtual void Activate() = 0;
  // Scrolls the current sentence (the selection's end) into sight, also once the panes around
  // the view have changed its size.
  virtual void ShowCurrentSentence() = 0;
};

}  // namespace editor
