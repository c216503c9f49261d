// Random operations with fixed seeds: whatever the arguments, the document stays sound and
// every undoable change is undone and redone exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "RtTestSupport.h"
#include "richtext/Editor.h"

using namespace rt;

namespace {

// Turns a document into one string so that two states can be compared with ==. It holds the story,
// each run's start, effects, height, face and object data, and each paragraph's alignment. Run
// starts are included, so the same text split into other runs counts as different. An attribute
// that a new random operation changes has to be added here to be compared.
std::wstring Signature(const Document& d) {
  std::wstring s(d.Story());
  for (std::size_t i = 0; i < d.RunCount(); ++i) {
    const RunInfo r = d.Run(i);
    s += L"|" + std::to_wstring(r.start) + L":" + std::to_wstring(r.format->effects) + L":" +
         std::to_wstring(r.format->height) + r.format->face;
    if (const Object* o = d.FindObject(r.object)) s += std::wstring(o->raw.begin(), o->raw.end());
  }
  for (std::size_t i = 0; i < d.ParagraphCount(); ++i)
    s += L"#" + std::to_wstring(static_cast<int>(d.Paragraph(i).format->alignment));
  return s;
}

// Drives one Editor with operations drawn from a seeded generator and keeps a second document as a
// source of fragments with protected text, hidden text, an object and a field. All draws share the
// generator, so adding or reordering one changes everything after it. C++ leaves the evaluation
// order of function arguments open, so a seed may run differently under another compiler.
class RandomEditing {
 public:
  explicit RandomEditing(unsigned seed) : rng_(seed) {
    other_.AppendText(L"{0>", rttest::WithEffects(cf::Protected));
    other_.AppendText(L"hid\r", rttest::WithEffects(cf::Hidden));
    other_.AppendObject(rttest::Picture("obj"), DefaultCharFormat());
    other_.AppendText(L"x", DefaultCharFormat(), other_.AddField(Field{L"HYPERLINK", "", ""}));
  }

  // Mixes valid and invalid positions. With a length of 10 the cases give -1, 11, 10 to 14, or -4
  // to 0, and two draws in six give 0 to 10.
  Pos AnyPos() {
    const Pos len = e.TextLength();
    switch (Below(6)) {
      case 0: return -1;
      case 1: return len + 1;
      case 2: return len + Below(5);
      case 3: return -Below(5);
      default: return Below(static_cast<int>(len) + 1);
    }
  }

  // Returns 0 to n - 1. The distribution needs its upper bound to be no lower than its lower one,
  // so max turns an n of 0 into the result 0.
  int Below(int n) { return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng_); }

  std::wstring AnyText() {
    static const std::wstring alphabet = L"ab \r\n\v\t中文.";
    std::wstring t;
    // The length is 0 to 5, so empty text is drawn as well.
    for (int n = Below(6); n > 0; --n) t += alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))];
    return t;
  }

  // One random operation; canUndo selects undoable variants only.
  void Step(bool undoableOnly) {
    const bool canUndo = undoableOnly || Below(2) == 0;
    // With undoableOnly the draw stops at case 7. Cases 8 to 10 undo, redo, replace the content or
    // change the limit, which would upset a test that expects one undoable step for each change.
    switch (Below(undoableOnly ? 8 : 11)) {
      case 0: e.SetSel(AnyPos(), AnyPos()); break;
      case 1: e.ReplaceSel(AnyText(), canUndo); break;
      case 2: {
        const Document frag = Below(2) ? e.CopyFragment(AnyPos(), AnyPos())
                                       : other_.Copy(AnyPos(), AnyPos());
        e.InsertFragment(frag, canUndo);
        break;
      }
      case 3: {
        static const std::uint32_t masks[] = {cf::Bold, cf::Hidden, cf::Protected, cf::Size,
                                              cf::Face | cf::Link, cf::All};
        CharFormat f = DefaultCharFormat();
        f.mask = masks[Below(6)];
        // The effect bits are drawn independently of the mask, and the height runs from -50 to
        // 349, so the editor also meets heights that are zero or negative.
        f.effects = static_cast<std::uint32_t>(Below(1 << 13));
        f.height = Below(400) - 50;
        f.face = Below(2) ? L"Arial" : L"Courier New";
        static const FormatScope scopes[] = {FormatScope::Selection, FormatScope::Word,
                                             FormatScope::All};
        e.SetCharFormat(f, scopes[Below(3)], canUndo);
        break;
      }
      case 4: {
        ParaFormat p;
        p.mask = pf::Alignment;
        p.alignment = static_cast<Align>(Below(6));
        e.SetParaFormat(p, canUndo);
        break;
      }
      case 5: e.TypeText(AnyText()); break;
      case 6: Below(2) ? e.DeleteBackward() : e.DeleteForward(); break;
      case 7: e.FindText(AnyPos(), AnyPos(), AnyText(), static_cast<std::uint32_t>(Below(8))); break;
      case 8: Below(2) ? e.Undo() : e.Redo(); break;
      case 9: e.SetContent(other_.Copy(AnyPos(), AnyPos())); break;
      // Two draws in three lift the limit; the third sets it to 0 to 39, which may be less than
      // the text already there.
      default: e.SetLimitText(Below(3) ? kNoTextLimit : Below(40)); break;
    }
  }

  Editor e;

 private:
  std::mt19937 rng_;
  Document other_;
};

void ExpectSound(const Editor& e, int step) {
  ASSERT_EQ(e.Doc().CheckInvariants(), "") << "step " << step;
  const Range s = e.GetSel();
  ASSERT_LE(0, s.start) << step;
  ASSERT_LE(s.start, s.end) << step;
  ASSERT_LE(s.end, e.TextLength() + 1) << step;
  // A selection may end one past the text length to take in the final mark, but a caret may not
  // stand behind that mark.
  if (s.Empty()) {
    ASSERT_LE(s.end, e.TextLength()) << step;
  }
}

}  // namespace

TEST(RandomEditing, InvariantsHoldWhateverTheArguments) {
  RandomEditing r(20240611);
  int calls = 0;
  // Answers false on calls 3, 6, 9 and so on, so edits of protected text meet both answers within
  // one run.
  r.e.SetProtectionHook([&](const ProtectionRequest&) { return ++calls % 3 != 0; });
  for (int i = 0; i < 4000; ++i) {
    r.Step(false);
    ExpectSound(r.e, i);
  }
}

TEST(RandomEditing, EveryUndoableChangeIsUndoneAndRedoneExactly) {
  RandomEditing r(7);
  // Larger than the 1500 steps of the loop, so no step is dropped by the limit.
  r.e.SetUndoLimit(10000);
  for (int i = 0; i < 1500; ++i) {
    // Keeps typed text from merging into the previous step; otherwise one Undo would go back
    // further than the state held in before.
    r.e.StopGroupTyping();
    const std::wstring before = Signature(r.e.Doc());
    r.Step(true);
    const std::wstring after = Signature(r.e.Doc());
    ExpectSound(r.e, i);
    // Moving the selection, searching or an edit without effect leaves the signature alone. An
    // Undo here could then take back an earlier change.
    if (after == before) continue;
    ASSERT_TRUE(r.e.Undo()) << i;
    ASSERT_EQ(Signature(r.e.Doc()), before) << i;
    // Redo also puts the document back to the state after the step, from which the next round goes
    // on.
    ASSERT_TRUE(r.e.Redo()) << i;
    ASSERT_EQ(Signature(r.e.Doc()), after) << i;
  }
}
