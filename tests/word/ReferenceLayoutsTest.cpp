// The reference layouts of the bilingual document open in the Doc-mode view, and the pairs it
// gives the TMX export: each layout over small bilingual documents against the text it must
// leave, the reference file beside the bilingual one in the document's own format, the
// refusals, and the failures that must leave the bilingual file and document as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "ViewFilesTest.h"
#include "word/WordFormView.h"

namespace {

namespace fs = std::filesystem;
using word::WordFormView;

constexpr wchar_t kBroken[] = L"双语格式有问题，请回到双语状态检查并纠正错误后再试。";
constexpr int kBilingualKind = 12;

class ReferenceLayoutTest : public word_test::ViewFilesTest {};

enum Layout { SingleLine, TwoLine, ParagraphSegment, TwoParagraph };

void Convert(WordFormView& view, Layout layout, int& kind) {
  switch (layout) {
    case SingleLine: return view.ConvertToSingleLineLayout(kind);
    case TwoLine: return view.ConvertToTwoLineLayout(kind);
    case ParagraphSegment: return view.ConvertToParagraphSegmentLayout(kind);
    case TwoParagraph: return view.ConvertToTwoParagraphLayout(kind);
  }
}

// Bilingual fixtures: CR a paragraph mark, VT a line break.
constexpr wchar_t kOneSegment[] = L"Title\r{0>A.<}100{>甲。<0}";
constexpr wchar_t kLayoutTwoSegments[] = L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。<0}";
constexpr wchar_t kThreeOverTwoParagraphs[] =
    L"{0>A.<}50{>甲。<0} {0>B.<}00{>乙。<0} {0>C.<}00{>丙。<0}\rEnd {0>D.<}100{>丁。<0}";
constexpr wchar_t kLineBreak[] = L"{0>A.<}00{>甲。<0}\v{0>B.<}00{>乙。<0}";
constexpr wchar_t kTab[] = L"{0>A.<}00{>甲。<0}\t{0>B.<}00{>乙。<0}";
constexpr wchar_t kLastUnclosed[] = L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。";
constexpr wchar_t kFirstUnclosed[] = L"{0>A.<}00{>甲。 {0>B.<}00{>乙。<0}";
constexpr wchar_t kEmptyTarget[] = L"{0>A.<}00{><0}";
constexpr wchar_t kNoSegments[] = L"Plain text.";

TEST_F(ReferenceLayoutTest, EachLayoutOfEachDocument) {
  struct Case {
    const wchar_t* fixture;
    Layout layout;
    const wchar_t* expected;  // nullptr: broken, no reference file
  };
  const Case cases[] = {
      {kOneSegment, SingleLine, L"Title\rA.|^|甲。\r"},
      {kOneSegment, TwoLine, L"Title\rA.\r甲。\r\r"},
      {kOneSegment, ParagraphSegment, kOneSegment},  // one segment keeps its value 100
      {kOneSegment, TwoParagraph, L"Title\rA.\r甲。\r\r"},
      {kLayoutTwoSegments, SingleLine, L"A.|^|甲。\r B.|^|乙。\r"},
      {kLayoutTwoSegments, TwoLine, L"A.\r甲。\r\r B.\r乙。\r\r"},
      {kLayoutTwoSegments, ParagraphSegment, L"{0>A. B.<}00{>甲。乙。<0}"},
      {kLayoutTwoSegments, TwoParagraph, L"A. B.\r甲。乙。\r\r"},
      {kThreeOverTwoParagraphs, SingleLine,
       L"A.|^|甲。\r B.|^|乙。\r C.|^|丙。\r\rEnd D.|^|丁。\r"},
      {kThreeOverTwoParagraphs, TwoLine,
       L"A.\r甲。\r\r B.\r乙。\r\r C.\r丙。\r\r\rEnd D.\r丁。\r\r"},
      {kThreeOverTwoParagraphs, ParagraphSegment,
       L"{0>A. B. C.<}00{>甲。乙。丙。<0}\rEnd {0>D.<}100{>丁。<0}"},
      {kThreeOverTwoParagraphs, TwoParagraph, L"A. B. C.\r甲。乙。丙。\r\r\rEnd D.\r丁。\r\r"},
      // A line break or a tab between two segments keeps them in one paragraph.
      {kLineBreak, SingleLine, L"A.|^|甲。\r\vB.|^|乙。\r"},
      {kLineBreak, ParagraphSegment, L"{0>A.\vB.<}00{>甲。乙。<0}"},
      {kLineBreak, TwoParagraph, L"A.\vB.\r甲。乙。\r\r"},
      {kTab, TwoLine, L"A.\r甲。\r\r\tB.\r乙。\r\r"},
      {kTab, ParagraphSegment, L"{0>A.\tB.<}00{>甲。乙。<0}"},
      {kTab, TwoParagraph, L"A.\tB.\r甲。乙。\r\r"},
      // A segment without its "<0}": the sentence layouts leave its end as it is, the
      // paragraph layouts stop with the message and write nothing.
      {kLastUnclosed, SingleLine, L"A.|^|甲。\r B.|^|乙。"},
      {kLastUnclosed, TwoLine, L"A.\r甲。\r\r B.\r乙。"},
      {kLastUnclosed, ParagraphSegment, nullptr},
      {kLastUnclosed, TwoParagraph, nullptr},
      {kFirstUnclosed, SingleLine, L"A.|^|甲。 B.|^|乙。\r"},
      {kFirstUnclosed, TwoParagraph, nullptr},
      {kEmptyTarget, SingleLine, L"A.|^|\r"},
      {kEmptyTarget, TwoLine, L"A.\r\r\r"},
      {kEmptyTarget, ParagraphSegment, kEmptyTarget},
      {kEmptyTarget, TwoParagraph, L"A.\r\r\r"},
      {kNoSegments, SingleLine, kNoSegments},
      {kNoSegments, TwoParagraph, kNoSegments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.fixture) + " layout " + std::to_string(c.layout));
    fs::remove(platform::WideToUtf8(Path(L"abc_Ref.rtf")));
    const std::string bilingual = word_test::Rtf(c.fixture);
    OpenFile(L"abc_Bil.rtf", bilingual);
    ui_.Clear();
    int kind = kBilingualKind;
    Convert(*view_, static_cast<Layout>(c.layout), kind);
    // The bilingual file holds what it held before.
    EXPECT_EQ(Bytes(L"abc_Bil.rtf"), bilingual);
    if (c.expected) {
      EXPECT_TRUE(ui_.Texts().empty());
      EXPECT_EQ(kind, 0);
      EXPECT_EQ(Active().GetName(), L"abc_Ref.rtf");
      EXPECT_EQ(Active().Editor().Text(), c.expected);
      EXPECT_FALSE(Active().Editor().IsModified());
      EXPECT_EQ(FileText(L"abc_Ref.rtf"), c.expected);
      EXPECT_EQ(view_->Application()->GetSelection()->GetStart(), 0);
      EXPECT_EQ(view_->Application()->GetSelection()->GetEnd(), 0);
    } else {
      EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{kBroken});
      EXPECT_EQ(kind, kBilingualKind);
      EXPECT_FALSE(Exists(L"abc_Ref.rtf"));
      // The bilingual document again, unchanged, so that a save cannot write a layout over it.
      EXPECT_EQ(Active().GetName(), L"abc_Bil.rtf");
      EXPECT_EQ(Active().Editor().Text(), c.fixture);
      EXPECT_FALSE(Active().Editor().IsModified());
    }
    CloseAll();
  }
}

TEST_F(ReferenceLayoutTest, SeparatorsAndJoinedTargetsTakeTheTextsFormatNotTheMarks) {
  // The marks in Courier New, the texts in Times New Roman.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}\\f0 "
      "{\\f1 \\{0>}A.{\\f1 <\\}00\\{>}X{\\f1 <0\\}} {\\f1 \\{0>}B.{\\f1 <\\}00\\{>}Y{\\f1 <0\\}}\\par}";
  for (Layout layout : {SingleLine, TwoLine, ParagraphSegment, TwoParagraph}) {
    SCOPED_TRACE(layout);
    OpenFile(L"f_Bil.rtf", rtf);
    int kind = kBilingualKind;
    Convert(*view_, layout, kind);
    ASSERT_EQ(Active().GetName(), L"f_Ref.rtf");
    const rt::Editor& text = Active().Editor();
    const std::wstring all = text.Text();
    // The marks and values left in the paragraph-segment layout aside, every character is
    // the texts'.
    for (rt::Pos p = 0; p < text.TextLength(); ++p) {
      if (std::wstring_view(L"{}<>0\r").find(all[p]) != std::wstring_view::npos) continue;
      EXPECT_EQ(text.Doc().FormatAt(p).face, L"Times New Roman")
          << p << " in " << platform::WideToUtf8(all);
    }
    CloseAll();
  }
}

TEST_F(ReferenceLayoutTest, ReferenceNames) {
  struct Case {
    const wchar_t* path;
    const wchar_t* reference;
  };
  const Case cases[] = {
      {L"/p/abc_Bil.rtf", L"/p/abc_Ref.rtf"},
      {L"/w/report.docx", L"/w/report_Ref.docx"},
      {L"/p/A_Bil.B_Bil.doc", L"/p/A_Ref.B_Bil.doc"},
      {L"/x_Bil.y/r.rtf", L"/x_Bil.y/r_Ref.rtf"},
      {L"/x_Bil.y/report", L""},
      {L"/p/report", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(word::ReferencePathOf(c.path), c.reference) << platform::WideToUtf8(c.path);
}

TEST_F(ReferenceLayoutTest, SourceAndTargetDocumentsAreRefused) {
  struct Case {
    const wchar_t* name;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"abc_Tar.rtf", L"请先返回到双语对照状态下再进行此操作！"},
      {L"abc_Ori.rtf", L"请先返回到双语对照状态下再再进行此操作！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.name));
    const std::string rtf = word_test::Rtf(kLayoutTwoSegments);
    OpenFile(c.name, rtf);
    ui_.Clear();
    int kind = 5;
    view_->ConvertToTwoParagraphLayout(kind);
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(Active().Editor().Text(), kLayoutTwoSegments);
    EXPECT_EQ(Bytes(c.name), rtf);
    EXPECT_FALSE(Exists(L"abc_Ref.rtf"));
  }
}

TEST_F(ReferenceLayoutTest, AReferenceFileThatCannotBeWrittenLeavesTheBilingualDocumentOpenUnchanged) {
  // A folder where the reference file would go: writing it fails.
  fs::create_directory(platform::WideToUtf8(Path(L"abc_Ref.rtf")));
  const std::string rtf = word_test::Rtf(kLayoutTwoSegments);
  OpenFile(L"abc_Bil.rtf", rtf);
  ui_.Clear();
  int kind = kBilingualKind;
  view_->ConvertToSingleLineLayout(kind);
  ASSERT_EQ(ui_.Texts().size(), 1u);
  EXPECT_NE(ui_.Texts()[0].find(L"abc_Ref.rtf"), std::wstring::npos);
  EXPECT_EQ(kind, kBilingualKind);
  EXPECT_EQ(view_->Application()->GetDocuments().GetCount(), 2);  // the start's empty one too
  EXPECT_EQ(Active().GetName(), L"abc_Bil.rtf");
  EXPECT_EQ(Active().Editor().Text(), kLayoutTwoSegments);
  // The next save writes the bilingual document, not the layout.
  ui_.Clear();
  view_->RunFileSave();
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(FileText(L"abc_Bil.rtf"), kLayoutTwoSegments);
}

TEST_F(ReferenceLayoutTest, ANeverSavedDocumentIsNamedFirst) {
  struct Case {
    const char* name;
    std::vector<std::wstring> files;  // what the save chooser answers
    bool converted;
  };
  const Case cases[] = {
      {"a name given", {L"new_Bil.rtf"}, true},
      {"the name not given", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view_->NewDocument();
    view_->Application()->GetSelection()->SetText(L"{0>A.<}00{>甲。<0}");
    ui_.Clear();
    for (const std::wstring& f : c.files) ui_.files.push_back(Path(f));
    int kind = kBilingualKind;
    view_->ConvertToSingleLineLayout(kind);
    EXPECT_TRUE(ui_.Texts().empty());
    EXPECT_EQ(kind, c.converted ? 0 : kBilingualKind);
    if (c.converted) {
      EXPECT_EQ(FileText(L"new_Bil.rtf"), L"{0>A.<}00{>甲。<0}");
      EXPECT_EQ(FileText(L"new_Ref.rtf"), L"A.|^|甲。\r");
    } else {
      EXPECT_EQ(Active().GetPath(), L"");
      EXPECT_EQ(Active().Editor().Text(), L"{0>A.<}00{>甲。<0}");
    }
  }
}

TEST_F(ReferenceLayoutTest, AWordFileGetsItsReferenceInItsOwnFormat) {
  word_test::ScopedLibreOffice converter;
  if (!converter.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  // A DOCX bilingual file as the converter writes it.
  WriteFile(L"src.rtf", word_test::Rtf(kLayoutTwoSegments));
  {
    auto app = word::CreateWordApplication();
    app->GetDocuments().Open(Path(L"src.rtf")).SaveAs(Path(L"abc_Bil.docx"), word::format::Docx);
  }
  ui_.files.push_back(Path(L"abc_Bil.docx"));
  view_->RunFileOpen();
  int kind = kBilingualKind;
  view_->ConvertToTwoParagraphLayout(kind);
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(Bytes(L"abc_Ref.docx").substr(0, 2), "PK");
  EXPECT_EQ(Active().GetSaveFormat(), word::format::Docx);
  EXPECT_NE(FileText(L"abc_Ref.docx").find(L"A. B.\r甲。乙。\r"), std::wstring::npos);
}

// ---------------------------------------------------------------- the pairs for TMX

TEST_F(ReferenceLayoutTest, PairsOfEveryWholeSegmentOnce) {
  struct Case {
    const char* name;
    const wchar_t* text;
    std::vector<std::wstring> pairs;
    bool whole;
    std::vector<std::wstring> messages;
  };
  const std::vector<std::wstring> none;
  const Case cases[] = {
      {"two segments", kLayoutTwoSegments, {L"A.|^|甲。", L"B.|^|乙。"}, true, {}},
      {"one segment", L"{0>A.<}00{>甲。<0}", {L"A.|^|甲。"}, true, {}},
      {"over paragraphs", kThreeOverTwoParagraphs,
       {L"A.|^|甲。", L"B.|^|乙。", L"C.|^|丙。", L"D.|^|丁。"}, true, {}},
      {"empty and blank targets and an empty source",
       L"{0>A.<}00{><0} {0>B.<}00{> <0} {0><}00{>丙。<0} {0>D.<}00{>丁。<0}", {L"D.|^|丁。"}, true, {}},
      {"no segments", kNoSegments, {}, true, {}},
      {"a segment without its end", kFirstUnclosed, {L"B.|^|乙。"}, true, {}},
      {"the last segment without its end", kLastUnclosed, {L"A.|^|甲。"}, true, {}},
      {"a hidden opening mark", L"{0>A.<}00{>甲。<0} \x01{0>B.<}00{>\x02乙。\x01<0}\x02",
       {L"A.|^|甲。"}, false, {L"此文件中存在隐藏内容，不能进行此操作！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile(L"p_Bil.rtf", word_test::Rtf(c.text));
    word::IWordSelection& selection = *view_->Application()->GetSelection();
    selection.SetStart(3);
    selection.SetEnd(4);
    ui_.Clear();
    std::vector<word::WordSegmentPair> pairs{{L"kept", L"", L""}};
    EXPECT_EQ(view_->CollectSegmentPairs(pairs), c.whole);
    std::vector<std::wstring> joined;
    for (const word::WordSegmentPair& pair : pairs)
      joined.push_back(pair.target.empty() ? pair.source : pair.source + L"|^|" + pair.target);
    std::vector<std::wstring> expected{L"kept"};
    expected.insert(expected.end(), c.pairs.begin(), c.pairs.end());
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(ui_.Texts(), c.messages);
    // The document and the user's selection stay as they were.
    EXPECT_FALSE(Active().Editor().IsModified());
    EXPECT_EQ(selection.GetStart(), 3);
    EXPECT_EQ(selection.GetEnd(), 4);
    CloseAll();
  }
}

// Each pair comes with its value, which tells a confirmed pair from one a run wrote.
TEST_F(ReferenceLayoutTest, PairsCarryTheirValues) {
  OpenFile(L"p_Bil.rtf", word_test::Rtf(L"{0>A.<}00K{>甲。<0} {0>B.<}M88{>乙。<0}"));
  std::vector<word::WordSegmentPair> pairs;
  ASSERT_TRUE(view_->CollectSegmentPairs(pairs));
  EXPECT_EQ(pairs, (std::vector<word::WordSegmentPair>{{L"A.", L"甲。", L"00K"}, {L"B.", L"乙。", L"M88"}}));
}

}  // namespace
