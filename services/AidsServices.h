// What the document and the frame need of the interactive translation aids: the interactive
// area under the current sentence and the meaning pop-ups. The aids implement these.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/editor/PopupWindow.h"

namespace aids {

// A meaning pop-up (of the interactive area or of the source editor).
using IMeaningPopup = editor::IPopupWindow;

// The interactive area's and the source editor's meaning pop-ups while they are open: their
// slots of the visible pop-up record; whoever hides one may clear its pointer.
inline IMeaningPopup*& InterPartMeaningPopup = editor::PopupIn(editor::PopupSlot::InterPartMeaning);
inline IMeaningPopup*& SourceMeaningPopup = editor::PopupIn(editor::PopupSlot::SourceMeaning);

// Opens the interactive area's meaning pop-up for word n of the last analysis with its top-left
// corner at the screen point, and returns it (the area puts it into its slot); installed
// by the meaning pop-up, while none is the area shows none.
inline std::function<IMeaningPopup*(int word, int screenX, int screenY)> ShowInterPartPopup;

// The interactive word-by-word area.
class IInterPart {
 public:
  virtual ~IInterPart() = default;
  // Reads [INTERPART] FontSize (default 12) and recreates the area's fonts.
  virtual void LoadFontSettings() = 0;
  // Font height in points.
  virtual int FontHeight() const = 0;
  virtual void SetFontHeight(int points) = 0;
  // Lays the words out again on the next paint.
  virtual void ResetLayout() = 0;
  // After an analysis that asked for it: measures and lays the words out again and repaints;
  // for a new sentence also scrolls back to the top and fits its row to the words again.
  virtual void RefreshAfterAnalysis(bool newSentence) = 0;
  // Sets the first compound mark to the word (-1 clears it) and repaints; the meaning pop-up's
  // head-unit and tail-unit buttons use it.
  virtual void MarkCompoundHead(int word) = 0;
  // The keys' road (digit picks, the meaning list with Alt): the word delta words from the last
  // hovered one, its pop-up opened again with meaning row `meaning` chosen; an area without
  // words to move through ignores it.
  virtual void MoveSelection(int delta, int meaning) {
    (void)delta;
    (void)meaning;
  }
};

// The five fields of the lexicon entry dialog (CAdjustMeansDlg) and the unit of the current
// sentence it shows (-1 none), as the aids' and the term lists' clients open it.
struct AdjustMeansEntry {
  std::wstring word;
  std::wstring translation;
  std::wstring association;
  std::wstring partOfSpeech;
  std::wstring other;
  int unitIndex = -1;
  // Set by a caller before the dialog opens: the source-conversion button copies the source
  // without blanks to the clipboard instead of lower-casing it.
  bool copyMode = false;
};

}  // namespace aids

namespace app {

// The built-in input method's settings dialog, as the settings commands fill and read it. A
// new dialog holds its own defaults; schemes are numbered 1 to 6, 0 selects none.
struct ImeSchemeBoxes {
  bool abbreviatedPinyin = false;  // 简拼
  bool fullPinyin = false;         // 全拼
  bool wubi = false;               // 五笔
};
struct ChineseInputChoices {
  int scheme = 0;
  std::array<ImeSchemeBoxes, 6> boxes{};
  bool tenCandidates = false;  // "10个候选项", else "5个候选项"
  bool enabled = false;        // "启用澄澜中文输入法"
  bool digitKeys = false;      // "数字键"
  bool punctuation = false;    // "标点符号"
  bool singleCandidate = false;  // "单候直入"
};
class IChineseInputDialog {
 public:
  virtual ~IChineseInputDialog() = default;
  virtual ChineseInputChoices& Choices() = 0;
  // True when the user closed it with OK.
  virtual bool ShowModal() = 0;
};
// Makes the dialog; the aids' windows give the program one.
using ChineseInputDialogMaker = std::function<std::unique_ptr<IChineseInputDialog>()>;

}  // namespace app
