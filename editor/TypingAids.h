// The typing aids of the in-place target editor: the built-in Chinese input method, whose
// typed code is offered as numbered candidates in a pop-up, and the word completion of targets
// written with spaces, which lists the current sentence's meanings that begin with the typed
// letters. Both pop-ups are list pop-ups that never take the focus; without a window (tests,
// the headless build) they are ListPopup, which measures text with fixed metrics.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"
#include "editor/InPlaceRichEdit.h"
#include "services/editor/IImeEngine.h"
#include "services/editor/IPopupWindow.h"

namespace editor {

// The widest row's text width and the line height of a list, pixels.
struct ListExtent {
  int widest = 0;
  int lineHeight = 0;
};

struct PopupRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PopupRect&) const = default;
};

// The window in screen coordinates; the number list and the row list in the window's.
struct PopupLayout {
  PopupRect window, numbers, list;
  bool operator==(const PopupLayout&) const = default;
};

enum class PopupKind { Candidates, Completion };

// A pop-up of rows, each with a label (the candidates' numbers; the completion has none).
class IListPopup : public IPopupWindow {
 public:
  virtual void Clear() = 0;
  virtual void AddRow(std::wstring text, std::wstring label) = 0;
  virtual int RowCount() const = 0;
  virtual std::wstring RowText(int row) const = 0;
  // The label standing at a visible position: the label list never scrolls.
  virtual std::wstring LabelText(int row) const = 0;
  virtual int Selection() const = 0;  // -1: none
  virtual void Select(int row) = 0;
  virtual int TopRow() const = 0;
  virtual void SetTopRow(int row) = 0;
  virtual ListExtent CalcListExtent() const = 0;
  virtual void Place(const PopupLayout& layout) = 0;
  // Shows the pop-up without taking the focus.
  virtual void Show() = 0;
  // Font height in pixels of the lists.
  virtual int FontHeight() const = 0;
  // A click on a row.
  std::function<void(int row)> onPick;
};

// The pop-up without a window: ASCII is half the font height wide, other characters the
// font height, a line the font height plus 4.
class ListPopup : public IListPopup {
 public:
  explicit ListPopup(int fontHeight) : fontHeight_(fontHeight) {}
  ~ListPopup() override { ForgetPopup(this); }
  bool IsVisible() const override { return visible_; }
  void Hide() override { visible_ = false; }
  void Clear() override;
  void AddRow(std::wstring text, std::wstring label) override;
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::wstring RowText(int row) const override;
  std::wstring LabelText(int row) const override;
  int Selection() const override { return selection_; }
  void Select(int row) override;
  int TopRow() const override { return top_; }
  void SetTopRow(int row) override;
  ListExtent CalcListExtent() const override;
  void Place(const PopupLayout& layout) override { layout_ = layout; }
  void Show() override { visible_ = true; }
  int FontHeight() const override { return fontHeight_; }
  const PopupLayout& Placed() const { return layout_; }

 private:
  std::vector<std::wstring> rows_, labels_;
  int selection_ = -1;
  int top_ = 0;
  int fontHeight_;
  bool visible_ = false;
  PopupLayout layout_;
};

// What the aids are made with, handed over when they are installed.
struct TypingAidSources {
  // Makes the pop-ups over their editor; the window layer gives its own. Empty: ListPopup.
  std::function<std::unique_ptr<IListPopup>(PopupKind kind, CInPlaceRichEdit* parent,
                                            int fontHeight)>
      popups;
  // The sentence entries the completion reads. Empty: the document's analysis of the current
  // sentence.
  std::function<const std::vector<common::CDictEntry>*()> entries;
};

// "1".."9", "0" for the tenth, then "11", "12"...
std::wstring CandidateLabel(int n);
// A code between "0" and "9" by whole-text comparison: every code that begins with "0" to "8",
// and "9" itself.
bool IsDigitCode(std::wstring_view code);
// The keys "(", ")", "[", "]", "{" and "}".
bool IsBracketKey(wchar_t c);
// A code of a letter key: pinyin or wubi, whose candidates the digit keys pick.
bool HoldsLetter(std::wstring_view code);
// The Chinese mark a punctuation code becomes at once, or empty.
std::wstring_view PunctuationAtOnce(std::wstring_view code);
// A full stop typed after a digit is a decimal point or the full stop of a claim's number
// ("1.5", "1. "): it stays as typed. before is the text in front of the typed key.
bool KeepsFullStop(std::wstring_view before, wchar_t key);
// The closing bracket a key ")", "]" or "}" writes: the one of the same width as the last
// bracket in before that it closes ("PCB(70)", "（10）"), or 0 when it closes none.
wchar_t ClosingBracketFor(std::wstring_view before, wchar_t key);
// The engine's answers for a code, joined in the order of the scheme setting, each followed by
// "\n" (the switched-off schemes give empty parts).
std::wstring JoinCandidateSources(IImeEngine& engine, std::wstring_view code);
// The candidates of a joined answer in order, each once.
std::vector<std::wstring> SplitCandidates(std::wstring_view joined, std::wstring_view code);
// The meanings of the entries (third field, joined by "|") that begin with the word, in order;
// duplicates stay.
std::vector<std::wstring> CompletionsOf(const std::vector<common::CDictEntry>& entries,
                                        std::wstring_view word);
// The font height of the candidate lists: the current-sentence view's font size, else
// [CURSNET] FontSize.
int CandidateFontHeight();

// The input method of a Chinese target; its state lives in the editor's fields.
class CChineseInput : public IInputAid {
 public:
  CChineseInput(CInPlaceRichEdit& editor, std::shared_ptr<const TypingAidSources> sources);
  ~CChineseInput() override;
  bool PopupVisible() const override { return popup_ && popup_->IsVisible(); }
  void MoveSelection(int delta) override;
  bool Page(bool down) override;
  bool Pick(int index) override;
  void CommitSelection() override;
  void AfterChar(wchar_t c) override;
  int SetPreferredWords(std::wstring_view words) override;

  void ComposeCandidates(std::wstring_view code);
  void SelectPreviousCandidate();
  void SelectNextCandidate();
  void PageCandidatesUp();
  void PageCandidatesDown();
  IListPopup* Popup() { return popup_.get(); }
  IImeEngine* Engine() { return engine_.get(); }

  // Puts the candidate in place of the code; one that stands for the code's leading letters
  // only replaces those, and the rest stays the code with its own candidates (true then).
  bool TakeCandidate(const std::wstring& text);

 private:
  void EndComposition();
  void PlaceAtCaret(int rows, int numbersWidth);
  bool StandsForPart(const std::wstring& text) const;
  void TakePartsOnClick();

  CInPlaceRichEdit& editor_;
  std::shared_ptr<const TypingAidSources> sources_;
  std::unique_ptr<IImeEngine> engine_;
  std::unique_ptr<IListPopup> popup_;
};

// The word completion of a target written with spaces.
class CWordCompletion : public IInputAid {
 public:
  CWordCompletion(CInPlaceRichEdit& editor, std::shared_ptr<const TypingAidSources> sources);
  ~CWordCompletion() override;
  bool PopupVisible() const override { return popup_ && popup_->IsVisible(); }
  void MoveSelection(int delta) override;
  void CommitSelection() override;
  void AfterChar(wchar_t c) override;

  void ShowCompletions(std::wstring_view word);
  IListPopup* Popup() { return popup_.get(); }

 private:
  void Reset();

  CInPlaceRichEdit& editor_;
  std::shared_ptr<const TypingAidSources> sources_;
  std::unique_ptr<IListPopup> popup_;
};

// Hands the target editors the two aids (UseInputAids), made with the sources.
void InstallTypingAids(TypingAidSources sources = {});

}  // namespace editor
