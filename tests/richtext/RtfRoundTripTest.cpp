/*
 * Checks that a document keeps its content on the way through the RTF reader and writer. Fixtures
 * are read, written and read again; the two models are compared through their text dumps, and
 * writing the second model must repeat the first output. Other tests look for the kept picture,
 * object and field groups in both source and output, send a document built in code through writer
 * and reader, and move a selection into another document as a fragment.
 */
#include <gtest/gtest.h>

#include "RtfTestSupport.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

using namespace rt;

namespace {

// The well-formed fixtures: documents as other programs and the old control wrote them.
const char* const kDocuments[] = {"gbk.rtf",     "unicode.rtf",   "picture.rtf", "object.rtf",
                                  "hyperlink.rtf", "table.rtf",   "protected.rtf", "hidden.rtf",
                                  "list.rtf",    "paragraphs.rtf", "lo-every-kind.rtf",
                                  "lo-header-footer.rtf", "lo-notes.rtf", "lo-bookmark-list.rtf",
                                  "lo-shaded-table.rtf", "lo-picture.rtf", "lo-sections.rtf"};

}  // namespace

TEST(RtfRoundTrip, ReadWriteReadGivesTheSameModel) {
  for (const char* name : kDocuments) {
    const Document first = ReadRtfDocument(rtftest::Fixture(name));
    const std::string written = WriteRtf(first);
    const Document second = ReadRtfDocument(written);
    // Equal bytes from two writes do not prove that nothing was lost, since the first write may
    // already have dropped something. Only the comparison with the model read from the fixture
    // shows that.
    EXPECT_EQ(rtftest::Describe(second), rtftest::Describe(first)) << name;
    EXPECT_EQ(WriteRtf(second), written) << name;
  }
}

TEST(RtfRoundTrip, KeepsPictureObjectAndFieldGroupsByteForByte) {
  for (const char* name : {"picture.rtf", "object.rtf", "hyperlink.rtf"}) {
    const std::string source = rtftest::Fixture(name);
    const Document first = ReadRtfDocument(source);
    const std::string written = WriteRtf(first);
    for (const ObjectId id : first.ObjectsIn(0, first.Length())) {
      const std::string& raw = first.FindObject(id)->raw;
      EXPECT_NE(source.find(raw), std::string::npos) << name << ": the group as it stood";
      EXPECT_NE(written.find(raw), std::string::npos) << name << ": the group as written";
    }
    for (const FieldId id : first.FieldsIn(0, first.Length())) {
      const std::string& raw = first.FindField(id)->rawInstruction;
      EXPECT_NE(source.find(raw), std::string::npos) << name;
      // The expected string also fixes the order: the field word, its \flddirty modifier, the
      // instruction group as it stood, then the result with a group of its own inside.
      EXPECT_NE(written.find("{\\field\\flddirty" + raw + "{\\fldrslt{"), std::string::npos) << name;
    }
  }
}

// Every attribute the writer knows, set in code, comes back from its RTF.
TEST(RtfRoundTrip, KeepsEveryAttributeSetInCode) {
  // Each entry starts from the default format and differs from it only in what its lambda sets, so
  // a difference in the dump leads straight to the attribute that got lost.
  const auto with = [](auto change) {
    CharFormat f = DefaultCharFormat();
    change(f);
    return f;
  };
  const CharFormat formats[] = {
      with([](CharFormat& f) { f.effects |= cf::Bold | cf::Italic; }),
      with([](CharFormat& f) { f.effects |= cf::Underline | cf::Strikeout; }),
      with([](CharFormat& f) { f.effects |= cf::Protected | cf::Hidden; }),
      with([](CharFormat& f) { f.effects |= cf::Subscript; }),
      with([](CharFormat& f) { f.effects |= cf::Superscript | cf::AllCaps; }),
      with([](CharFormat& f) { f.effects |= cf::SmallCaps | cf::Revised; }),
      with([](CharFormat& f) {
        f.effects |= cf::Deleted;
        f.revAuthor = 3;
        // The top bit is set, so the value lies beyond a signed 32-bit range and has to survive
        // being written as a number and read back.
        f.revTime = 0xA26C0C00u;
      }),
      with([](CharFormat& f) { f.height = 130; }),
      with([](CharFormat& f) { f.offset = -60; }),
      with([](CharFormat& f) { f.offset = 60; }),
      with([](CharFormat& f) {
        f.color = Rgb(238, 238, 238);
        f.effects &= ~cf::AutoColor;
      }),
      with([](CharFormat& f) {
        f.backColor = Rgb(246, 185, 77);
        f.effects &= ~cf::AutoBackColor;
      }),
      with([](CharFormat& f) {
        f.face = L"Courier New";
        f.charset = 0;
        f.pitchFamily = 0x31;
      }),
      with([](CharFormat& f) {
        f.face = L"ＭＳ 明朝";
        f.charset = 128;
        f.pitchFamily = 0x12;
      }),
  };
  ParaFormat para;
  para.alignment = Align::Right;
  para.firstLineIndent = -720;
  para.spaceBefore = 100;
  para.lineSpacing = -240;
  // Each stop is position, kind and leader, in the order the dump prints them.
  para.tabs = {{1000, 3, 5}, {2000, 1, 4}};
  para.extraWords = "\\rtlpar";
  ParaFormat row;
  row.inTable = true;
  // The two \cellx words match the two cell ends appended below.
  row.tableRow = "\\trowd\\trgaph108\\cellx3000\\cellx6000";

  Document d;
  // A blank in the default format follows each sample, so the writer has to switch each attribute
  // off again as well as on. The sample itself holds a tab and a character outside ASCII.
  for (const CharFormat& f : formats) {
    d.AppendText(L"x\tb\u4E2D", f);
    d.AppendText(L" ", DefaultCharFormat());
  }
  d.AppendParagraphMark(formats[0], para);
  // The tab is text inside the first cell and must not come back as a cell end.
  d.AppendText(L"cell\ttab", DefaultCharFormat());
  d.AppendCellEnd(DefaultCharFormat());
  d.AppendText(L"cell", DefaultCharFormat());
  d.AppendCellEnd(DefaultCharFormat());
  d.AppendParagraphMark(DefaultCharFormat(), row);
  d.AppendText(L"end", formats[2]);
  // The mark that ends the document is not appended like the others, so its format is set by a
  // call of its own. formats[7] is the entry with height 130.
  d.SetFinalMark(formats[7], para);
  EXPECT_EQ(rtftest::Describe(ReadRtfDocument(WriteRtf(d))), rtftest::Describe(d));
}

TEST(RtfRoundTrip, MovesASelectionIntoAnotherDocument) {
  const Document source = ReadRtfDocument(rtftest::Fixture("protected.rtf"));
  const Pos start = static_cast<Pos>(source.Text().find(L"<}95"));
  const Pos end = static_cast<Pos>(source.Text().find(L" Next"));
  Document target;
  target.AppendText(L"[]", DefaultCharFormat());
  // The range 1 to 1 is empty, so the fragment goes in between the brackets. "[" keeps position 0,
  // which is why the moved text is compared from 1 to 1 + end - start. A fragment that brought a
  // paragraph mark of its own would show up in the text before "]".
  target.Replace(1, 1, ReadRtfFragment(WriteRtf(source, start, end)));
  EXPECT_EQ(target.Text(), L"[<}95{>译文。<0}]");
  EXPECT_EQ(rtftest::Describe(target.Copy(1, 1 + end - start)),
            rtftest::Describe(source.Copy(start, end)));
}
