/*
 * Exercises the rich edit control that takes and gives its content as wide strings holding RTF or
 * plain text, and loads and saves it as files. Input is read as RTF if it begins with {\rtf and is
 * longer than those five characters; otherwise it goes in as plain text. The formatting calls work
 * on the selection, so the tests place it first. Streaming in can also move the selection and
 * change the event mask, and both are checked besides the text.
 */
#include <gtest/gtest.h>

#include "RtTestSupport.h"
#include "RtfTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Fragment.h"
#include "richtext/OleRichEditCtrl.h"
#include "richtext/RtfWriter.h"

using namespace rt;

TEST(OleRichEditCtrl, StreamsInRtfOrTextByTheRtfTest) {
  struct Case {
    std::wstring text;
    std::wstring shown;  // after "ab"
  };
  const Case cases[] = {
      {L"{\\rtf", L"ab{\\rtf"},                   // exactly five characters: text
      {L"{\\rtf1 x}", L"abx"},                    // longer: RTF
      {L" {\\rtf1 x}", L"ab {\\rtf1 x}"},         // a leading blank: text
      {L"{\\rtf1 x\\par y\\par}", L"abx\ry\r"},   // every \par of the RTF makes a paragraph
      {L"", L"ab"},
  };
  for (const Case& c : cases) {
    COleRichEditCtrl e;
    e.SetRtf(L"ab");
    // The caret is put at the start to show that AppendRtf ignores it: the new content goes to the
    // end, and the caret finishes there, even when the appended string is empty.
    e.SetSel(0, 0);
    e.AppendRtf(c.text);
    EXPECT_EQ(e.Text(), c.shown) << rtftest::Escaped(c.text);
    EXPECT_EQ(e.GetSel(), (Range{e.TextLength(), e.TextLength()})) << rtftest::Escaped(c.text);
  }
}

TEST(OleRichEditCtrl, SetRtfReplacesEverythingAndTurnsLinkNoticesOn) {
  COleRichEditCtrl e;
  e.SetEventMask(ev::Change);
  e.SetRtf(L"{\\rtf1 {\\b old}\\par}");
  EXPECT_EQ(e.Text(), L"old");
  EXPECT_TRUE(e.Doc().FormatAt(0).Is(cf::Bold));
  e.SetRtf(L"new\r\ntext");
  EXPECT_EQ(e.Text(), L"new\rtext");
  EXPECT_FALSE(e.Doc().FormatAt(0).Is(cf::Bold));
  // SetRtf adds Link to the mask and leaves the Change bit that was set before.
  EXPECT_EQ(e.GetEventMask(), ev::Change | ev::Link);
  e.SetRtf(L"");
  EXPECT_EQ(e.TextLength(), 0);
}

TEST(OleRichEditCtrl, InsertRtfGoesAfterTheSelection) {
  COleRichEditCtrl e;
  e.SetRtf(L"one two");
  e.SetEventMask(ev::Change);
  e.SetSel(0, 3);
  // "one" stays although it is selected: the plus goes in at the selection's end, 3, and the caret
  // follows it to 4. This variant leaves the event mask alone, whereas InsertRtf below adds Link.
  e.InsertRtfKeepEvents(L"{\\rtf1 {\\i +}}");
  EXPECT_EQ(e.Text(), L"one+ two");
  EXPECT_TRUE(e.Doc().FormatAt(3).Is(cf::Italic));
  EXPECT_EQ(e.GetEventMask(), ev::Change);
  EXPECT_EQ(e.GetSel(), (Range{4, 4}));
  // After the insertion "two" is at 5-8, so the exclamation mark lands at 8.
  e.SetSel(5, 8);
  e.InsertRtf(L"!");
  EXPECT_EQ(e.Text(), L"one+ two!");
  EXPECT_EQ(e.GetEventMask(), ev::Change | ev::Link);
}

TEST(OleRichEditCtrl, InsertRtfAtLeavesTheSelectionAndItsListenersAlone) {
  COleRichEditCtrl e;
  e.SetRtf(L"abcdef");
  e.SetSel(2, 4);
  int heard = 0;
  e.AddSelectionListener([&](Range) { ++heard; });
  // Two characters put in at 1 shift the selection from 2-4 to 4-6. Its numbers change but its
  // text does not, so the listener must not be called.
  const auto in = e.InsertRtfAt(1, L"{\\rtf1 {\\b XY}}");
  ASSERT_TRUE(in);
  EXPECT_EQ(*in, (Range{1, 3}));
  EXPECT_EQ(e.Text(), L"aXYbcdef");
  EXPECT_TRUE(e.Doc().FormatAt(1).Is(cf::Bold));
  EXPECT_EQ(e.GetSel(), (Range{4, 6}));  // the same text stays selected
  EXPECT_EQ(e.GetSelText(), L"cd");
  EXPECT_EQ(heard, 0);
  // Plain text takes the format typed text would get there.
  ASSERT_TRUE(e.InsertRtfAt(3, L"z"));
  EXPECT_EQ(e.Text(), L"aXYzbcdef");
  // The z went in at 3, right behind the bold Y at 2, and takes its format from there.
  EXPECT_TRUE(e.Doc().FormatAt(3).Is(cf::Bold));
}

TEST(OleRichEditCtrl, StreamsOutTheWholeContentOrTheSelection) {
  COleRichEditCtrl e;
  std::wstring out = L"stale";
  // The call replaces what the string held before. An empty control still gives a full RTF
  // document with one closing \par, while its plain text is empty.
  e.GetRtf(out, true);
  EXPECT_EQ(out.substr(0, 6), L"{\\rtf1");
  EXPECT_EQ(out.substr(out.size() - 7), L"\\par\r\n}");
  e.GetRtf(out, false);
  EXPECT_EQ(out, L"");

  // Characters outside the ANSI code page survive plain text.
  e.SetRtf(L"가나 ğ\r\nشكرا");
  e.GetRtf(out, false);
  EXPECT_EQ(out, L"가나 ğ\r\nشكرا");
  e.SetSel(0, 2);
  e.GetSelectedRtf(out, false);
  EXPECT_EQ(out, L"가나");
  // The selection 0-2 lies inside a paragraph, so its RTF carries no \par. SelectAll further down
  // takes in the final mark, and then the RTF ends with one.
  e.GetSelectedRtf(out, true);
  EXPECT_EQ(out.back(), L'}');
  EXPECT_EQ(out.find(L"\\par\r\n"), std::wstring::npos);
  EXPECT_EQ(ReadFragment(out, DefaultCharFormat()).Text(), L"가나");
  e.SelectAll();
  e.GetSelectedRtf(out, true);
  EXPECT_EQ(out.substr(out.size() - 7), L"\\par\r\n}");
}

TEST(OleRichEditCtrl, FontSizeAndNameGoToTheSelectionOrTheWordAtTheCaret) {
  COleRichEditCtrl e;
  e.SetRtf(L"alpha beta");
  e.SetSel(7, 7);  // inside "beta"
  // The size is given in points and stored in twips, 20 to the point, so 12 becomes 240. The caret
  // at 7 selects nothing, so the whole word at 6-9 changes and the blank at 5 does not.
  e.SetFontSize(12);
  EXPECT_EQ(e.Doc().FormatAt(6).height, 240);
  EXPECT_EQ(e.Doc().FormatAt(9).height, 240);
  EXPECT_EQ(e.Doc().FormatAt(5).height, DefaultCharFormat().height);
  EXPECT_EQ(e.Doc().FormatAt(0).height, DefaultCharFormat().height);

  const std::wstring longFace(40, L'F');
  e.SetSel(0, 2);
  // A face name of 40 characters is cut to 31. With a real selection the change stops at its end,
  // even inside a word: position 2 keeps the default face.
  e.SetFontName(longFace);
  EXPECT_EQ(e.Doc().FormatAt(0).face, longFace.substr(0, 31));
  EXPECT_EQ(e.Doc().FormatAt(2).face, DefaultCharFormat().face);
}

TEST(OleRichEditCtrl, ColoursOfTheSelection) {
  COleRichEditCtrl e;
  e.SetRtf(L"colour");
  e.SetSel(0, 3);
  // Setting a colour must also clear the automatic colour effect on the selected characters. For
  // the background the second argument chooses: false sets the given colour, true switches back to
  // automatic.
  e.SetTextColor(Rgb(255, 0, 0));
  EXPECT_EQ(e.Doc().FormatAt(0).color, Rgb(255, 0, 0));
  EXPECT_FALSE(e.Doc().FormatAt(0).Is(cf::AutoColor));
  EXPECT_TRUE(e.Doc().FormatAt(3).Is(cf::AutoColor));
  EXPECT_TRUE(e.SetBackColor(Rgb(246, 185, 77), false));
  EXPECT_EQ(e.Doc().FormatAt(2).backColor, Rgb(246, 185, 77));
  EXPECT_FALSE(e.Doc().FormatAt(2).Is(cf::AutoBackColor));
  EXPECT_TRUE(e.SetBackColor(0, true));
  EXPECT_TRUE(e.Doc().FormatAt(2).Is(cf::AutoBackColor));
}

TEST(OleRichEditCtrl, EffectSwitchesLeaveAPartlyMarkedSelectionAlone) {
  struct Case {
    std::uint32_t effect;
    // The three setters share one signature, so a member pointer lets the same sequence run on
    // each of them.
    void (COleRichEditCtrl::*set)(bool);
  };
  const Case cases[] = {{cf::Underline, &COleRichEditCtrl::SetUnderline},
                        {cf::Strikeout, &COleRichEditCtrl::SetStrikeout},
                        {cf::Protected, &COleRichEditCtrl::SetProtected}};
  for (const Case& c : cases) {
    COleRichEditCtrl e;
    // Half of the text carries the effect from the start, which gives the partly marked selection
    // that the first call needs.
    ASSERT_TRUE(e.SetContent(rttest::Build({{L"ab", c.effect}, {L"cd", 0}})));
    const auto marked = [&](Pos p) { return e.Doc().FormatAt(p).Is(c.effect); };
    e.SetSel(0, 4);
    (e.*c.set)(false);  // partly marked: off changes nothing
    EXPECT_TRUE(marked(0) && marked(1) && !marked(2) && !marked(3)) << c.effect;
    (e.*c.set)(true);  // on marks all of it
    EXPECT_TRUE(marked(0) && marked(3)) << c.effect;
    (e.*c.set)(true);
    EXPECT_TRUE(marked(0) && marked(3)) << c.effect;
    (e.*c.set)(false);  // all marked: off clears it
    EXPECT_FALSE(marked(0) || marked(3)) << c.effect;
  }
}

TEST(OleRichEditCtrl, ObjectsGetStorageNamesThatAreNeverReused) {
  COleRichEditCtrl e;
  e.SetRtf(L"{\\rtf1 a{\\pict\\pngblip 0102}b\\par}");
  const ObjectId first = e.Doc().ObjectAt(1);
  EXPECT_EQ(COleRichEditCtrl::StorageName(first), L"REOLEStorage1");
  e.SetSel(1, 2);
  // The first picture is gone before the second arrives. A number taken from the objects present
  // would be 1 again; the expected 2 needs a count that goes on after a deletion.
  e.Clear();
  e.AppendRtf(L"{\\rtf1 {\\pict\\pngblip 0304}}");
  EXPECT_EQ(COleRichEditCtrl::StorageName(e.Doc().ObjectAt(e.TextLength() - 1)),
            L"REOLEStorage2");
}

TEST(OleRichEditCtrl, FilesLoadAndSaveAndFailuresKeepTheContent) {
  platform_test::ScratchFolder folder;
  // Collects the messages the control would show, so that the two failing calls below can be
  // checked by their texts, one message each in the order of the calls.
  platform::ScopedRecordingUi ui;
  COleRichEditCtrl e;
  e.SetRtf(L"{\\rtf1 {\\b kept}\\par}");
  const std::wstring path = folder.Wide(L"out.rtf");
  ASSERT_TRUE(e.SaveFile(path, true));
  EXPECT_FALSE(e.LoadFile(folder.Wide(L"missing.rtf")));
  EXPECT_FALSE(e.SaveFile(folder.Wide(L"no/such/out.rtf"), true));
  ASSERT_EQ(ui.Texts().size(), 2u);
  EXPECT_EQ(ui.Texts()[0], L"文件名不正确。");
  EXPECT_TRUE(ui.Texts()[1].starts_with(L"保存文档失败。\n")) << platform::WideToUtf8(ui.Texts()[1]);
  EXPECT_EQ(e.Text(), L"kept");
  COleRichEditCtrl other;
  ASSERT_TRUE(other.LoadFile(path));
  EXPECT_EQ(other.Text(), L"kept");
  EXPECT_TRUE(other.Doc().FormatAt(0).Is(cf::Bold));
  // The same file is overwritten as plain text, so loading it again gives the word without its
  // bold.
  ASSERT_TRUE(e.SaveFile(path, false));
  ASSERT_TRUE(other.LoadFile(path));
  EXPECT_FALSE(other.Doc().FormatAt(0).Is(cf::Bold));
}
