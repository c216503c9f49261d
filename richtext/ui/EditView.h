// What an editing window does with an rt::Editor, without the window: the layout kept up with
// every change, the selection with its anchor (the editor orders its ends), caret motion that
// never stops inside a hidden run, the scroll position with the paragraph at the top held in
// place while estimated heights become exact, the bands of the view a change made stale, and
// painting into any cairo context. The wx control feeds it events; benchmarks drive it
// offscreen.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/Editor.h"
#include "richtext/layout/Layout.h"

namespace rt::ui {

enum class Motion {
  Left, Right, WordLeft, WordRight, Up, Down, LineStart, LineEnd, DocStart, DocEnd,
  PageUp, PageDown,
};

// A stretch of the document's y axis, [top, bottom), that must be painted again.
struct Band {
  int top = 0;
  int bottom = 0;
};

struct ViewStyle {
  ColorRef text = Rgb(0, 0, 0);
  ColorRef background = Rgb(255, 255, 255);
  ColorRef selectionBack = Rgb(173, 214, 255);
  ColorRef caret = Rgb(0, 0, 0);
  bool showCaret = true;  // focused and in the visible phase of its blink
};

class EditView {
 public:
  explicit EditView(Editor& editor, LayoutOptions options = {});
  ~EditView();
  EditView(const EditView&) = delete;
  EditView& operator=(const EditView&) = delete;

  Editor& GetEditor() { return editor_; }
  Layout& GetLayout() { return layout_; }

  // ---- geometry (pixels; margins in twips)
  void SetViewSize(int width, int height);
  int ViewWidth() const { return width_; }
  int ViewHeight() const { return height_; }
  void SetMargins(int left, int top, int right, int bottom);
  void SetWordWrap(bool wrap);
  int ContentHeight() { return layout_.TotalHeight(); }
  // Wider than the view only with wrapping off.
  int ContentWidth() const { return layout_.ContentWidth(); }

  // ---- scrolling: the document's y at the view's top, x at its left (0 unless wrap is off)
  int ViewTop() const { return top_; }
  int ViewLeft() const { return left_; }
  void ScrollTo(int top);  // clamped to the content
  void ScrollToX(int left);
  // Scrolls the least that shows the caret; true when the view moved.
  bool ScrollToCaret();
  // Some of the caret is between the view's top and bottom.
  bool CaretInSight();
  // Lays out estimated paragraphs for about budget, keeping the paragraph at the view's top
  // where it is on screen. True while some are still estimated.
  bool Refine(std::chrono::microseconds budget);

  // ---- selection: anchor and caret (the end that moves)
  Pos Anchor() const { return anchor_; }
  Pos Caret() const { return caret_; }
  void Select(Pos anchor, Pos caret);
  void Move(Motion motion, bool extend);
  void ClickAt(int x, int y, bool extend);  // view coordinates
  void DragTo(int x, int y);                // extends from the anchor
  void SelectWordAt(int x, int y);
  void SelectAll();
  Pos HitTest(int x, int y);  // view coordinates
  Rect CaretRect();           // document coordinates
  Range WordAt(Pos p) const;

  // ---- the user's edits; false when the editor refused (read-only, protection, limit)
  bool Type(std::wstring_view text);
  bool Backspace();
  bool Delete();
  bool Undo();
  bool Redo();
  // A dragged selection dropped at a position: moved there (or copied, leaving it), the removal
  // and the insertion each passing the editor's protection and paste hooks; the dropped text
  // ends selected. False when refused or when dropped into itself (nothing changes).
  bool DropRange(Range from, Pos at, bool copy);

  // ---- the input method's composition: drawn at the caret, underlined, with the rest of the
  // caret's line moved aside to make room; never part of the document or its undo history.
  // cursor: the composition's own caret, in characters of text; attrs (may be null): how the
  // input method marks its parts, over the underline. Empty text ends it.
  void SetPreedit(std::wstring_view text, int cursor = -1, PangoAttrList* attrs = nullptr);
  const std::wstring& Preedit() const { return preedit_; }
  // Where the composition is drawn (document coordinates); empty without one.
  Rect PreeditRect();
  // The caret as drawn: inside the composition while there is one, else CaretRect().
  Rect ShownCaretRect();

  // ---- painting, in document coordinates ([top, bottom) of the document's y)
  void Paint(cairo_t* cr, int top, int bottom, const ViewStyle& style);
  // Bands made stale since the last call (document coordinates).
  std::vector<Band> TakeDirty();
  // True once after the scroll position moved by itself (Refine, ScrollToCaret).
  bool TakeScrolled();

 private:
  void OnChange(const ChangeEvent& change);
  void OnSelection(Range sel);
  void Dirty(int top, int bottom);
  void DirtyRange(Pos a, Pos b);
  void DirtyAll() { Dirty(0, 1 << 30); }
  bool Hidden(Pos p) const;
  Pos Clamp(Pos p) const;
  Pos StepRight(Pos p) const;
  Pos StepLeft(Pos p) const;
  Pos WordRight(Pos p) const;
  Pos WordLeft(Pos p) const;
  Pos Target(Motion motion);
  int GoalX();
  bool Edited(bool ok);
  void ApplyOptions();
  // The composition laid out in the typing format with its marks (unref it), null without one.
  PangoLayout* PreeditLayout();
  struct PreeditPlace {
    Rect box;    // the composition
    Rect caret;  // its caret
    int rowTop = 0;
    int rowBottom = 0;  // the line and the composition together
    int right = 0;      // the column's right end
  };
  PreeditPlace PlacePreedit(PangoLayout* layout);
  void PaintPreedit(cairo_t* cr, const PaintStyle& ps, const ViewStyle& style);

  Editor& editor_;
  LayoutOptions options_;
  Layout layout_;
  Editor::ListenerId listener_ = 0;
  Pos anchor_ = 0;
  Pos caret_ = 0;
  Range shown_;       // the selection as last painted
  bool selecting_ = false;
  int goalX_ = -1;    // the x that Up and Down keep; -1: take the caret's
  int width_ = 0;
  int height_ = 0;
  int top_ = 0;
  int left_ = 0;
  bool scrolled_ = false;
  std::vector<Band> dirty_;
  std::wstring preedit_;
  std::string preeditUtf8_;
  int preeditCursor_ = 0;  // bytes into preeditUtf8_
  PangoAttrList* preeditAttrs_ = nullptr;
};

}  // namespace rt::ui
