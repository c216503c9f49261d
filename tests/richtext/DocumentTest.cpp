#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "richtext/Document.h"

using namespace rt;
using rttest::WithEffects;

TEST(Document, EmptyDocumentHoldsOnlyTheFinalMark) {
  Document d;
  EXPECT_EQ(d.Length(), 0);
  EXPECT_EQ(d.Story(), L"\r");
  EXPECT_EQ(d.ParagraphCount(), 1u);
  EXPECT_EQ(d.FormatAt(0).face, L"宋体");
  EXPECT_EQ(d.CheckInvariants(), "");
}

TEST(Document, ToParagraphMarksTurnsEveryLineEndIntoOneMark) {
  struct Case { std::wstring in, out; };
  const Case cases[] = {
      {L"a\r\nb", L"a\rb"}, {L"a\nb", L"a\rb"}, {L"a\rb", L"a\rb"},
      {L"a\r\n\r\nb", L"a\r\rb"}, {L"a\n\rb", L"a\r\rb"}, {L"a\vb\fc\td", L"a\vb\fc\td"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToParagraphMarks(c.in), c.out) << c.in.size();
}

TEST(Document, AppendMergesEqualRunsAndSplitsParagraphs) {
  Document d;
  d.AppendText(L"ab", WithEffects(0));
  d.AppendText(L"c\rd", WithEffects(0));
  d.AppendText(L"E", WithEffects(cf::Bold));
  EXPECT_EQ(d.Text(), L"abc\rdE");
  EXPECT_EQ(d.RunCount(), 3u);  // "abc\rd", "E", final mark
  EXPECT_EQ(d.ParagraphCount(), 2u);
  EXPECT_EQ(d.Paragraph(1).start, 4);
  EXPECT_EQ(d.Paragraph(1).mark, 6);
  EXPECT_TRUE(d.FormatAt(5).Is(cf::Bold));
  EXPECT_EQ(d.CheckInvariants(), "");
}

// Appending takes a road of its own at the end of the story; it must build the model that
// replacing the empty range before the final mark builds.
TEST(Document, AppendingGivesTheModelOfReplacingAtTheEnd) {
  struct Step {
    std::wstring text;
    std::uint32_t effects;
  };
  const std::vector<std::vector<Step>> cases = {
      {{L"a", 0}},                                  // the final mark's own format
      {{L"a", cf::Bold}, {L"b", cf::Bold}},         // merges with the run before
      {{L"a", cf::Bold}, {L"b", 0}, {L"c", cf::Bold}},
      {{L"one\rtwo\r", 0}, {L"\r", cf::Italic}},  // marks inside the text and alone
      {{L"\r", 0}, {L"x", cf::Bold}, {L"\r\r", cf::Bold}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Document appended, replaced;
    for (const Step& step : cases[i]) {
      appended.AppendText(step.text, WithEffects(step.effects));
      replaced.ReplaceText(replaced.Length(), replaced.Length(), step.text, WithEffects(step.effects));
    }
    ASSERT_EQ(appended.CheckInvariants(), "") << i;
    EXPECT_EQ(appended.Story(), replaced.Story()) << i;
    ASSERT_EQ(appended.RunCount(), replaced.RunCount()) << i;
    for (std::size_t r = 0; r < appended.RunCount(); ++r) {
      EXPECT_EQ(appended.Run(r).start, replaced.Run(r).start) << i << " run " << r;
      EXPECT_EQ(*appended.Run(r).format, *replaced.Run(r).format) << i << " run " << r;
    }
    ASSERT_EQ(appended.ParagraphCount(), replaced.ParagraphCount()) << i;
    for (std::size_t p = 0; p < appended.ParagraphCount(); ++p)
      EXPECT_EQ(appended.Paragraph(p).mark, replaced.Paragraph(p).mark) << i << " paragraph " << p;
  }
  // Objects, cell ends and marks of their own format, one after another.
  Document d;
  ParaFormat row;
  row.inTable = true;
  d.AppendCellEnd(WithEffects(0));
  d.AppendCellEnd(WithEffects(0));
  d.AppendParagraphMark(WithEffects(0), row);
  const ObjectId first = d.AppendObject(Object{}, WithEffects(0));
  const ObjectId second = d.AppendObject(Object{}, WithEffects(0));
  EXPECT_EQ(d.Story(), L"\t\t\r\uFFFC\uFFFC\r");
  EXPECT_EQ(d.CheckInvariants(), "");
  EXPECT_TRUE(d.IsCellEnd(1));
  EXPECT_TRUE(d.ParaFormatAt(0).inTable);
  EXPECT_FALSE(d.ParaFormatAt(3).inTable);
  EXPECT_EQ(d.ObjectAt(3), first);
  EXPECT_EQ(d.ObjectAt(4), second);
}

// Appending remembers the styles it used last; text of one format must still keep its field,
// its cell ends and its objects apart, and a format given with a mask or an over-long face is
// the one stored without them.
TEST(Document, AppendedStylesKeepFieldsCellEndsAndObjectsApart) {
  Document d;
  const FieldId field = d.AddField(Field{L"HYPERLINK \"x\"", "", ""});
  const CharFormat plain = WithEffects(0);
  CharFormat masked = plain;
  masked.mask = cf::All;
  CharFormat longFace = plain, cutFace = plain;
  longFace.face = std::wstring(40, L'F');
  cutFace.face = std::wstring(cf::kMaxFaceLength, L'F');
  d.AppendText(L"a", plain, field);
  d.AppendText(L"b", plain);
  d.AppendCellEnd(plain);
  d.AppendText(L"c", plain);
  d.AppendCellEnd(plain, field);
  d.AppendObject(Object{}, plain);
  d.AppendObject(Object{}, plain);
  d.AppendText(L"d", masked);
  d.AppendText(L"e", longFace);
  d.AppendText(L"f", cutFace);
  d.AppendText(L"g", plain, field);
  ASSERT_EQ(d.CheckInvariants(), "");
  EXPECT_EQ(d.Text(), L"ab\tc\t\uFFFC\uFFFCdefg");
  struct Want {
    Pos at;
    FieldId field;
    bool cellEnd;
    bool object;
  };
  const Want wants[] = {{0, field, false, false}, {1, 0, false, false}, {2, 0, true, false},
                        {3, 0, false, false},     {4, field, true, false}, {5, 0, false, true},
                        {6, 0, false, true},      {7, 0, false, false},  {10, field, false, false}};
  for (const Want& w : wants) {
    EXPECT_EQ(d.FieldAt(w.at), w.field) << w.at;
    EXPECT_EQ(d.IsCellEnd(w.at), w.cellEnd) << w.at;
    EXPECT_EQ(d.ObjectAt(w.at) != 0, w.object) << w.at;
  }
  EXPECT_NE(d.ObjectAt(5), d.ObjectAt(6));
  // "c" and "d" share the plain format, the masked one stored without its mask; "e" and "f"
  // share the cut face.
  EXPECT_EQ(d.Run(d.RunIndexAt(7)).start, 7);
  EXPECT_EQ(d.Run(d.RunIndexAt(8)).start, 8);
  EXPECT_EQ(d.Run(d.RunIndexAt(8)).end, 10);
  EXPECT_EQ(d.FormatAt(9).face, cutFace.face);
  EXPECT_EQ(d.FormatAt(7).mask, 0u);
  // An object's own style changes with a format and back, and the object stays where it is.
  const ObjectId first = d.ObjectAt(5), second = d.ObjectAt(6);
  for (const bool bold : {true, false}) {
    CharFormat change;
    change.mask = cf::Bold;
    change.effects = bold ? cf::Bold : 0;
    d.FormatRange(4, 8, change);
    ASSERT_EQ(d.CheckInvariants(), "") << bold;
    EXPECT_EQ(d.ObjectAt(5), first);
    EXPECT_EQ(d.ObjectAt(6), second);
    EXPECT_EQ(d.FormatAt(6).Is(cf::Bold), bold);
  }
}

// Room reserved ahead takes the story as it stands, the gap of an edit closed, and the text
// appended within it stays where it was put.
TEST(Document, ReservedRoomKeepsTheStoryAndTakesAppendsInPlace) {
  for (const bool edited : {false, true}) {
    Document d;
    d.AppendText(L"one two\rthree", WithEffects(0));
    if (edited) d.ReplaceText(3, 4, L"-", WithEffects(cf::Bold));
    const std::wstring before = d.Story();
    d.Reserve(1000, 50, 20);
    ASSERT_EQ(d.CheckInvariants(), "") << edited;
    EXPECT_EQ(d.Story(), before) << edited;
    EXPECT_GE(d.StoryCapacity(), 1000u);
    const wchar_t* const buffer = d.Story().data();
    for (int i = 0; i < 60; ++i) d.AppendText(i % 2 ? L"ab\rc" : L"xyz", WithEffects(i % 3 ? 0 : cf::Italic));
    EXPECT_EQ(d.Story().data(), buffer) << edited;
    // Less room than the story holds changes nothing.
    d.Reserve(10, 1, 1);
    EXPECT_EQ(d.Story().data(), buffer) << edited;
    EXPECT_EQ(d.CheckInvariants(), "") << edited;
    EXPECT_EQ(d.Text().substr(0, before.size() - 1), before.substr(0, before.size() - 1)) << edited;
  }
}

// An edit leaves its gap in the story; the readers that do not close it must see the text as
// a plain string would hold it, also for a match that runs across the gap.
TEST(Document, ReadersSeeTheTextAcrossTheGapOfTheLastEdit) {
  struct Step {
    Pos a, b;
    std::wstring text;
  };
  const std::wstring start = L"one two three four five six seven eight nine ten";
  const std::vector<Step> steps = {
      {4, 4, L"{0>"},                     // an insert opens the gap
      {10, 10, L"<}100{>x<0}"},           // the next one further on moves it forward
      {2, 5, L""},                        // a deletion behind it moves it back
      {0, 0, std::wstring(3000, L'w')},   // more than the gap holds
      {3005, 3006, L"bc"},                // "bc" and what follows meet across the gap
      {40, 3000, L"{"},                   // a long deletion
      {41, 41, L"0>"},
  };
  Document d;
  d.AppendText(start, WithEffects(0));
  std::wstring model = start;
  const std::vector<std::wstring> needles = {L"{0>", L"<0}", L"bc", L"ww", L"w{0", L"ten", L"one"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    d.ReplaceText(step.a, step.b, step.text, WithEffects(0));
    model.replace(static_cast<std::size_t>(step.a), static_cast<std::size_t>(step.b - step.a),
                  step.text);
    ASSERT_EQ(d.Length(), static_cast<Pos>(model.size())) << i;
    EXPECT_EQ(d.TextRange(0, d.Length()), model) << i;
    for (Pos p = 0; p < d.Length(); p += 7)
      ASSERT_EQ(d.CharAt(p), model[static_cast<std::size_t>(p)]) << i << " at " << p;
    EXPECT_EQ(d.CharAt(d.Length()), kParagraphMark) << i;
    // The text on both sides of where the edit ended, where its gap now lies.
    std::vector<std::wstring> around = needles;
    const std::size_t end = static_cast<std::size_t>(step.a) + step.text.size();
    if (end >= 2 && end + 2 <= model.size()) around.push_back(model.substr(end - 2, 4));
    for (const std::wstring& needle : around) {
      for (Pos from = 0; from < d.Length(); from += 5) {
        const std::size_t q = model.find(needle, static_cast<std::size_t>(from));
        const Pos want = q == std::wstring::npos ? -1 : static_cast<Pos>(q);
        ASSERT_EQ(d.FindForward(needle, from, -1), want) << i << " " << needle << " from " << from;
        if (want >= 0) {
          EXPECT_TRUE(d.Matches(want, needle));
          // A window that ends inside the match does not hold it.
          EXPECT_EQ(d.FindForward(needle, from, want + static_cast<Pos>(needle.size()) - 1), -1);
        }
      }
    }
  }
  EXPECT_EQ(d.Text(), model);
  EXPECT_EQ(d.Story(), model + L"\r");
  EXPECT_EQ(d.CheckInvariants(), "");
}

TEST(Document, DeletingAMarkJoinsIntoTheFollowingParagraphsFormat) {
  Document d;
  ParaFormat centred;
  centred.alignment = Align::Center;
  d.AppendText(L"one", WithEffects(0));
  d.AppendParagraphMark(WithEffects(0), centred);
  d.AppendText(L"two", WithEffects(0));
  ASSERT_EQ(d.ParaFormatAt(0).alignment, Align::Center);
  d.Replace(3, 4, Document());
  EXPECT_EQ(d.Text(), L"onetwo");
  EXPECT_EQ(d.ParagraphCount(), 1u);
  EXPECT_EQ(d.ParaFormatAt(0).alignment, Align::Left);
  EXPECT_EQ(d.CheckInvariants(), "");
}

TEST(Document, FragmentsCarryFormatsObjectsAndFieldsByValue) {
  CharFormat courier = WithEffects(cf::Protected);
  courier.face = L"Courier New";
  courier.color = Rgb(188, 60, 188);
  courier.effects &= ~cf::AutoColor;
  Document src;
  src.AppendText(L"{0>", courier);
  const ObjectId pic = src.AppendObject(rttest::Picture("p1"), WithEffects(0));
  const FieldId link = src.AddField(Field{L"HYPERLINK \"http://x\"", "", ""});
  src.AppendText(L"site", WithEffects(cf::Link | cf::Underline), link);

  CharFormat other = DefaultCharFormat();
  other.face = L"Arial";
  Document dst(other);
  dst.AppendText(L"[]", other);
  const Range r = dst.Replace(1, 1, src.Copy(0, src.Length()));
  EXPECT_EQ(r, (Range{1, 9}));
  EXPECT_EQ(dst.Text(), L"[{0>\uFFFCsite]");
  EXPECT_EQ(dst.FormatAt(1).face, L"Courier New");
  EXPECT_EQ(dst.FormatAt(1).color, Rgb(188, 60, 188));
  EXPECT_TRUE(dst.FormatAt(2).Is(cf::Protected));
  const ObjectId copied = dst.ObjectAt(4);
  ASSERT_NE(dst.FindObject(copied), nullptr);
  EXPECT_EQ(dst.FindObject(copied)->raw, src.FindObject(pic)->raw);
  ASSERT_NE(dst.FindField(dst.FieldAt(5)), nullptr);
  EXPECT_EQ(dst.FindField(dst.FieldAt(5))->instruction, L"HYPERLINK \"http://x\"");
  EXPECT_EQ(dst.FieldAt(5), dst.FieldAt(8));  // one field, not one per run
  EXPECT_EQ(dst.FormatAt(9).face, L"Arial");
  EXPECT_EQ(dst.CheckInvariants(), "");
}

TEST(Document, CopyOfTheWholeStoryKeepsTheFinalMarkAsAParagraph) {
  Document d = rttest::Build({{L"ab"}});
  const Document all = d.Copy(0, d.StoryLength());
  EXPECT_EQ(all.Text(), L"ab\r");
  Document target;
  target.Replace(0, 0, all);
  EXPECT_EQ(target.Text(), L"ab\r");
  EXPECT_EQ(target.ParagraphCount(), 2u);
  EXPECT_TRUE(target.FoldTrailingParagraphMark());
  EXPECT_EQ(target.Text(), L"ab");
  EXPECT_FALSE(target.FoldTrailingParagraphMark());
  EXPECT_EQ(target.CheckInvariants(), "");
}

TEST(Document, DeletedObjectsLeaveTheTableAndIdsAreNotReused) {
  Document d;
  const ObjectId first = d.AppendObject(rttest::Picture("a"), WithEffects(0));
  d.Replace(0, 1, Document());
  EXPECT_EQ(d.ObjectCount(), 0u);
  const ObjectId second = d.AppendObject(rttest::Picture("b"), WithEffects(0));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(d.CheckInvariants(), "");
}

TEST(Document, FormatRangeSplitsAndMergesRuns) {
  Document d = rttest::Build({{L"abcdef"}});
  CharFormat bold;
  bold.mask = cf::Bold;
  bold.effects = cf::Bold;
  d.FormatRange(2, 4, bold);
  EXPECT_EQ(d.RunCount(), 3u);  // "ab", "cd", "ef" with the final mark
  bold.effects = 0;
  d.FormatRange(0, 6, bold);
  EXPECT_EQ(d.RunCount(), 1u);
  EXPECT_EQ(d.CheckInvariants(), "");
}

TEST(Document, UniformFormatReportsOnlySharedAttributes) {
  Document d = rttest::Build({{L"ab", cf::Bold}, {L"cd", cf::Bold | cf::Italic}});
  const CharFormat f = d.UniformFormat(0, 4);
  EXPECT_TRUE(f.Has(cf::Bold));
  EXPECT_TRUE(f.Is(cf::Bold));
  EXPECT_FALSE(f.Has(cf::Italic));
  EXPECT_TRUE(f.Has(cf::Face | cf::Size | cf::Color));
}

// The layout caches these pointers: new formats must not move the old ones.
TEST(Document, FormatPointersOutliveLaterFormatting) {
  Document d;
  d.AppendText(std::wstring(300, L'x'), DefaultCharFormat());
  const CharFormat* run = d.Run(0).format;
  const CharFormat* at = &d.FormatAt(0);
  const ParaFormat* para = d.Paragraph(0).format;
  const std::int32_t height = run->height;
  for (int i = 0; i < 200; ++i) {
    CharFormat change;
    change.mask = cf::Size;
    change.height = 100 + i;
    d.FormatRange(i, i + 1, change);
    ParaFormat indent;
    indent.mask = pf::StartIndent;
    indent.startIndent = i;
    d.FormatParagraphs(0, 0, indent);
  }
  EXPECT_EQ(run->height, height);
  EXPECT_EQ(at->height, height);
  EXPECT_EQ(para->startIndent, 0);
  EXPECT_EQ(d.FormatAt(5).height, 105);
}
