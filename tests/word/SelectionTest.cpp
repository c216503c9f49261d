// Word's selection over the model: positions, Start/End, Text put, Find and Font, as the
// Doc-mode commands rely on them.
#include "WordTestSupport.h"
#include "richtext/Editor.h"

namespace {

using namespace word;
using word_test::WordTest;

// A hidden run, a line break, a picture and segment markup.
const std::string kFixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
    "{\\colortbl;\\red128\\green0\\blue128;}"
    "\\pard\\f0\\fs20 Ab{\\v hid}cd\\line ef{\\pict\\pngblip\\picw1\\pich1 89504e47}g"
    "{\\f1\\cf1\\sub <1>}tail\\par second\\par}";
//               0123456789...
// story: "Ab" "hid" "cd" VT "ef" OBJ "g" "<1>" "tail" CR "second"

TEST_F(WordTest, OnePositionPerCharacter) {
  // A position counts every character of the story, hidden ones included. The line break, the
  // picture and the paragraph end between the two paragraphs take one position each, so the
  // commands can use string offsets as selection positions.
  IWordSelection& sel = OpenRtf(kFixture);
  // A line break reads as \v, a picture as U+FFFC and a paragraph end as \r. The closing \par adds
  // no character, which makes the story 26 long.
  const std::wstring all = L"Abhidcd\vef\uFFFCg<1>tail\rsecond";
  // 1000 lies past the end and is cut to 26, so this selects the whole story without knowing its
  // length.
  Select(sel, 0, 1000);
  EXPECT_EQ(sel.GetText(), all);
  EXPECT_EQ(sel.GetEnd(), static_cast<long>(all.size()));
  struct Case {
    long start, end;
    std::wstring text;
  };
  const Case cases[] = {
      {2, 5, L"hid"}, {7, 8, L"\v"}, {10, 11, L"\uFFFC"}, {19, 20, L"\r"}, {12, 15, L"<1>"},
  };
  for (const Case& c : cases) {
    Select(sel, c.start, c.end);
    EXPECT_EQ(sel.GetText(), c.text) << c.start;
    // The formatted text carries the same plain characters here, the picture's placeholder
    // included.
    EXPECT_EQ(sel.GetFormattedText(), c.text);
  }
}

// The story has ten characters, so 0 to 10 are the valid positions. An end that passes the other
// one pushes it along, and Start never lies behind End.
TEST_F(WordTest, StartAndEndClampInBothOrders) {
  IWordSelection& sel = OpenRtf("{\\rtf1 0123456789\\par}");
  struct Case {
    const char* what;
    long start, end;  // set in this order
    long wantStart, wantEnd;
  };
  const Case cases[] = {
      {"plain", 2, 5, 2, 5},
      {"past the end", 8, 50, 8, 10},
      {"negative", -3, 4, 0, 4},
      {"end before start moves start", 6, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a caret at 0, because the result depends on the old ends. For 6 then
    // 3, SetStart(6) pushes End to 6, and SetEnd(3) then pulls Start back, giving 3 and 3.
    Select(sel, 0, 0);
    sel.SetStart(c.start);
    sel.SetEnd(c.end);
    EXPECT_EQ(sel.GetStart(), c.wantStart);
    EXPECT_EQ(sel.GetEnd(), c.wantEnd);
  }
  // End first, then a Start beyond it: End moves along.
  Select(sel, 1, 3);
  sel.SetStart(7);
  EXPECT_EQ(sel.GetStart(), 7);
  EXPECT_EQ(sel.GetEnd(), 7);
  // The clamp comes into play for both ends: 99 becomes 10, and End is pushed from 7 to 10 with
  // it. The selection is then an empty caret at the end of the story.
  sel.SetStart(99);
  EXPECT_EQ(sel.GetStart(), 10);
  EXPECT_EQ(sel.GetEnd(), 10);
  EXPECT_EQ(sel.GetText(), L"");
}

// Start stays where it was, and End becomes Start plus the length of what is really in the story,
// which can be shorter than the string put. With \r\n put at 4, one \r goes in and End is 5, not
// 6.
TEST_F(WordTest, TextPutSelectsTheInsertedTextInTheFormatBeforeIt) {
  struct Case {
    const char* what;
    long start, end;
    std::wstring put;
    std::wstring story;
    long wantEnd;
  };
  const Case cases[] = {
      {"replace", 0, 2, L"XY", L"XYcd\rsecond", 2},
      {"insert at a caret", 2, 2, L"--", L"ab--cd\rsecond", 4},
      {"CR LF is one paragraph end", 4, 4, L"\r\n", L"abcd\r\rsecond", 5},
      {"two CR LF are two", 4, 4, L"\r\n\r\n", L"abcd\r\r\rsecond", 6},
      {"a lone LF is a line break", 2, 2, L"x\ny", L"abx\vycd\rsecond", 5},
      {"empty text deletes and collapses", 1, 3, L"", L"ad\rsecond", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IWordSelection& sel = OpenRtf("{\\rtf1 ab{\\b cd}\\par second\\par}");
    Select(sel, c.start, c.end);
    sel.SetText(c.put);
    // The whole story is compared, so that damage to the text around the selection shows as well.
    EXPECT_EQ(app_->GetActiveDocument()->Editor().Text(), c.story);
    EXPECT_EQ(sel.GetStart(), c.start);
    EXPECT_EQ(sel.GetEnd(), c.wantEnd);
    // The edited document goes without a question, so the next case works on a freshly opened one.
    app_->GetActiveDocument()->Close(SaveChanges::DoNotSave);
  }
  // The inserted text takes the format of the character before it: bold after "c".
  IWordSelection& sel = OpenRtf("{\\rtf1 ab{\\b cd}ef\\par}");
  // In "abcdef" the letters c and d are bold. Position 3 lies between them, so Q becomes character
  // 3 and is bold like c.
  Select(sel, 3, 3);
  sel.SetText(L"Q");
  EXPECT_TRUE(app_->GetActiveDocument()->Editor().Doc().FormatAt(3).Is(rt::cf::Bold));
  // This caret tells the two neighbours apart: b before it is plain and c after it is bold. P
  // comes out plain, so the format is taken from the left side.
  Select(sel, 2, 2);
  sel.SetText(L"P");
  EXPECT_FALSE(app_->GetActiveDocument()->Editor().Doc().FormatAt(2).Is(rt::cf::Bold));
}

// In "one Two one two" the words start at 0, 4, 8 and 12. A hit becomes the selection, while a
// miss returns false and leaves the start where it was.
TEST_F(WordTest, FindGoesForwardFromTheSelectionStartAndWraps) {
  IWordSelection& sel = OpenRtf("{\\rtf1 one Two one two\\par}");
  IWordFind& find = sel.GetFind();
  find.ClearFormatting();
  struct Case {
    const char* what;
    long start, end;
    std::wstring text;
    // 1 goes on at the start of the story after its end is reached; 0 stops there.
    int wrap;
    bool matchCase;
    bool found;
    // For a search without a hit this is the start that was selected before it, which must be
    // unchanged.
    long hitStart;
  };
  const Case cases[] = {
      {"from the caret", 1, 1, L"one", 0, false, true, 8},
      {"a selection is searched first", 8, 11, L"one", 0, false, true, 8},
      {"case-blind finds Two", 0, 0, L"two", 0, false, true, 4},
      {"MatchCase skips Two", 0, 0, L"two", 0, true, true, 12},
      {"no wrap: not found behind", 13, 13, L"Two", 0, true, false, 13},
      {"wrap continues at the start", 13, 13, L"Two", 1, true, true, 4},
      {"absent", 0, 0, L"three", 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(sel, c.start, c.end);
    // The find object is shared by all the cases and keeps its settings, so text, wrap and case
    // matching are each set anew.
    find.SetText(c.text);
    find.SetWrap(c.wrap);
    find.SetMatchCase(c.matchCase);
    EXPECT_EQ(find.Execute(), c.found);
    EXPECT_EQ(sel.GetStart(), c.hitStart);
    if (c.found) EXPECT_EQ(sel.GetEnd(), c.hitStart + static_cast<long>(c.text.size()));
  }
  // Executing again from the hit goes on to the next one.
  Select(sel, 0, 0);
  find.SetText(L"one");
  find.SetWrap(0);
  find.SetMatchCase(true);
  ASSERT_TRUE(find.Execute());
  EXPECT_EQ(sel.GetStart(), 0);
  // The selection is still the hit at 0 to 3, yet the search moves on to 8. This differs from a
  // range set through SetStart and SetEnd, which is itself searched first, as the row for 8 to 11
  // shows.
  ASSERT_TRUE(find.Execute());
  EXPECT_EQ(sel.GetStart(), 8);
  // No third "one" follows the hit at 8, and with wrap off the search does not return to 0.
  EXPECT_FALSE(find.Execute());
}

// The first "<1>" is wholly hidden at 2 to 5, and a visible one follows at 11. The search stops at
// the hidden one and returns true, so a caller has to compare Start with End to learn whether any
// text was selected.
TEST_F(WordTest, FindInHiddenTextReportsFoundWithACollapsedSelection) {
  IWordSelection& sel = OpenRtf("{\\rtf1 ab{\\v <1>src}cd <1>\\par}");
  IWordFind& find = sel.GetFind();
  find.SetText(L"<1>");
  find.SetWrap(1);
  Select(sel, 0, 0);
  ASSERT_TRUE(find.Execute());
  EXPECT_EQ(sel.GetStart(), 2);
  EXPECT_EQ(sel.GetEnd(), 2);
  // Partly hidden text is selected as found.
  find.SetText(L"srccd");
  ASSERT_TRUE(find.Execute());
  EXPECT_EQ(sel.GetStart(), 5);
  EXPECT_EQ(sel.GetEnd(), 10);
}

TEST_F(WordTest, FontDescribesAndSetsTheSelection) {
  IWordSelection& sel = OpenRtf(kFixture);
  rt::Editor& editor = app_->GetActiveDocument()->Editor();
  Select(sel, 12, 15);  // the segment mark
  {
    auto font = sel.GetFont();
    EXPECT_EQ(font->GetName(), L"Courier New");
    // The layer gives sizes in points, while the fixture's \fs20 counts half points: 20 / 2 = 10.
    EXPECT_EQ(font->GetSize(), 10.0f);
    EXPECT_EQ(font->GetSubscript(), kTrue);
    EXPECT_EQ(font->GetHidden(), 0);
    EXPECT_EQ(font->GetColor(), 0x800080);
    EXPECT_EQ(font->GetSpacing(), 0.0f);
  }
  Select(sel, 0, 7);  // mixed: hidden and not
  // A property that differs within the selection reads as kUndefined. "Ab" and "cd" are visible
  // and "hid" is not, whereas subscript is off in all seven characters and so has a definite 0.
  EXPECT_EQ(sel.GetFont()->GetHidden(), kUndefined);
  EXPECT_EQ(sel.GetFont()->GetSubscript(), 0);

  // The program's mark format: violet Courier New 10 subscript.
  Select(sel, 15, 19);
  // GetFont gives a detached description. The setters below change that object alone, and the
  // document changes when SetFont hands it back.
  auto font = sel.GetFont();
  font->SetSize(10);
  font->SetName(L"Courier New");
  // 3 switches the effect on, as the check of the model's Subscript flag below confirms.
  font->SetSubscript(3);
  font->SetColor(0x800080);
  font->SetSpacing(0);
  EXPECT_EQ(font->GetColor(), 0x800080);
  // A second font read from the same selection still has the automatic colour, while the first
  // already holds the new one.
  EXPECT_EQ(sel.GetFont()->GetColor(), kColorAutomatic);  // not applied yet
  sel.SetFont(*font);
  const rt::CharFormat& f = editor.Doc().FormatAt(16);
  EXPECT_EQ(f.face, L"Courier New");
  // The model keeps heights in twips, twenty to the point, so 10 points become 200.
  EXPECT_EQ(f.height, 200);
  EXPECT_TRUE(f.Is(rt::cf::Subscript));
  EXPECT_EQ(rt::RedOf(f.color), 128u);
  EXPECT_EQ(rt::BlueOf(f.color), 128u);
  EXPECT_FALSE(f.Is(rt::cf::AutoColor));
  // The selection 15 to 19 ends before the paragraph end at 19, which must keep its own format.
  EXPECT_FALSE(editor.Doc().FormatAt(19).Is(rt::cf::Subscript));  // the paragraph end

  // Hidden 3 hides; hidden text can be selected and shown again.
  Select(sel, 20, 26);
  font = sel.GetFont();
  font->SetHidden(3);
  sel.SetFont(*font);
  EXPECT_TRUE(editor.Doc().AllHaveEffect(20, 26, rt::cf::Hidden));
  // Hidden text is not skipped: the ends stay at 20 and 26 and the text is still returned, so a
  // command can find it and show it again.
  Select(sel, 20, 26);
  EXPECT_EQ(sel.GetStart(), 20);
  EXPECT_EQ(sel.GetEnd(), 26);
  EXPECT_EQ(sel.GetText(), L"second");
  EXPECT_EQ(sel.GetFont()->GetHidden(), kTrue);
  font = sel.GetFont();
  font->SetHidden(0);
  // The layer's colour number holds red in its lowest byte, so 255 is pure red. The violet
  // 0x800080 could not show this, since its red and blue are equal.
  font->SetColor(255);
  sel.SetFont(*font);
  EXPECT_FALSE(editor.Doc().AnyHasEffect(20, 26, rt::cf::Hidden));
  EXPECT_EQ(editor.Doc().FormatAt(21).color, rt::Rgb(255, 0, 0));

  // Spacing other than normal is refused: the model keeps none.
  EXPECT_THROW(font->SetSpacing(1.5f), WordError);
}

// With nothing selected, SetFont changes no character. The format waits at the caret and is used
// by the next text put there.
TEST_F(WordTest, FontOnACaretSetsWhatIsTypedNext) {
  IWordSelection& sel = OpenRtf("{\\rtf1 abcd\\par}");
  rt::Editor& editor = app_->GetActiveDocument()->Editor();
  Select(sel, 2, 2);
  auto font = sel.GetFont();
  font->SetColor(255);
  font->SetHidden(3);
  sel.SetFont(*font);
  EXPECT_EQ(editor.Doc().FormatAt(1).color, editor.Doc().FormatAt(2).color);  // nothing changed
  sel.SetText(L"red");
  EXPECT_EQ(editor.Text(), L"abredcd");
  EXPECT_EQ(editor.Doc().FormatAt(3).color, rt::Rgb(255, 0, 0));
  EXPECT_TRUE(editor.Doc().FormatAt(3).Is(rt::cf::Hidden));
  // "red" fills positions 2 to 5, so 5 is the old c, which must not pick up the waiting format.
  EXPECT_FALSE(editor.Doc().FormatAt(5).Is(rt::cf::Hidden));
  EXPECT_EQ(sel.GetStart(), 2);
  EXPECT_EQ(sel.GetEnd(), 5);
}

// With tracking on, a replacement deletes nothing: the old text stays with the Deleted mark and
// the new text follows it with the Revised mark. The selection covers the new text alone, 3 to 6
// in "oldnew text".
TEST_F(WordTest, TrackRevisionsKeepsReplacedTextMarkedDeleted) {
  IWordSelection& sel = OpenRtf("{\\rtf1 old text\\par}");
  IWordDocument& doc = *app_->GetActiveDocument();
  EXPECT_FALSE(doc.GetTrackRevisions());
  doc.SetTrackRevisions(true);
  EXPECT_TRUE(doc.GetTrackRevisions());
  Select(sel, 0, 3);
  sel.SetText(L"new");
  const rt::Document& model = doc.Editor().Doc();
  EXPECT_EQ(doc.Editor().Text(), L"oldnew text");
  EXPECT_TRUE(model.AllHaveEffect(0, 3, rt::cf::Deleted));
  EXPECT_TRUE(model.AllHaveEffect(3, 6, rt::cf::Revised));
  EXPECT_FALSE(model.AnyHasEffect(3, 6, rt::cf::Deleted));
  EXPECT_EQ(sel.GetStart(), 3);
  EXPECT_EQ(sel.GetEnd(), 6);
  // Written as revision marks.
  doc.SaveAs(Path(L"rev.rtf"), format::Rtf);
  const std::string rtf = ReadBytes(L"rev.rtf");
  EXPECT_NE(rtf.find("\\deleted"), std::string::npos);
  EXPECT_NE(rtf.find("\\revised"), std::string::npos);
  doc.SetTrackRevisions(false);
  // In "oldnew text" the word "text" is at 7 to 11. With tracking off it is really replaced, while
  // the earlier marked "old" remains in the story.
  Select(sel, 7, 11);
  sel.SetText(L"t");
  EXPECT_EQ(doc.Editor().Text(), L"oldnew t");
}

// The view edits the document's editor itself: its typing, deleting, cutting and pasting are
// tracked as the layer's own edits are.
TEST_F(WordTest, TrackRevisionsTracksTheViewsOwnEdits) {
  IWordSelection& sel = OpenRtf("{\\rtf1 one two\\par}");
  IWordDocument& doc = *app_->GetActiveDocument();
  rt::Editor& editor = doc.Editor();
  doc.SetTrackRevisions(true);
  // The edits go to the editor directly, past the selection object, and must be marked all the
  // same. "!" is inserted at 3, and the deleted "o" stays in the text with its mark.
  editor.SetSel(3, 3);
  ASSERT_TRUE(editor.TypeText(L"!"));
  editor.SetSel(0, 1);
  ASSERT_TRUE(editor.DeleteBackward());
  EXPECT_EQ(editor.Text(), L"one! two");
  const rt::Document& model = editor.Doc();
  EXPECT_TRUE(model.AllHaveEffect(0, 1, rt::cf::Deleted));
  EXPECT_TRUE(model.AllHaveEffect(3, 4, rt::cf::Revised));
  EXPECT_FALSE(model.AnyHasEffect(4, 8, rt::cf::Deleted | rt::cf::Revised));
  // The menu's cut keeps the text, marked deleted.
  Select(sel, 5, 8);
  app_->Run(L"EditCut");
  EXPECT_EQ(editor.Text(), L"one! two");
  EXPECT_TRUE(model.AllHaveEffect(5, 8, rt::cf::Deleted));
  // Replacing the own insertion through the layer takes it out.
  Select(sel, 3, 4);
  sel.SetText(L"?");
  EXPECT_EQ(editor.Text(), L"one? two");
  EXPECT_TRUE(model.AllHaveEffect(3, 4, rt::cf::Revised));
  EXPECT_FALSE(model.AnyHasEffect(3, 4, rt::cf::Deleted));
  doc.SetTrackRevisions(false);
  editor.SetSel(4, 4);
  // The character before the caret is the marked "?". The typed "-" must not inherit its Revised
  // mark now that tracking is off.
  ASSERT_TRUE(editor.TypeText(L"-"));
  EXPECT_FALSE(model.AnyHasEffect(4, 5, rt::cf::Deleted | rt::cf::Revised));
}

// Both objects work on one selection, so a change made through either is read through the other at
// once, with no copying step between them.
TEST_F(WordTest, TheSelectionIsTheViewsSelection) {
  IWordSelection& sel = OpenRtf("{\\rtf1 abcdef\\par}");
  rt::Editor& editor = app_->GetActiveDocument()->Editor();
  Select(sel, 1, 3);
  EXPECT_EQ(editor.GetSel(), (rt::Range{1, 3}));
  editor.SetSel(4, 6);  // the user selects in the view
  EXPECT_EQ(sel.GetStart(), 4);
  EXPECT_EQ(sel.GetText(), L"ef");
}

}  // namespace
