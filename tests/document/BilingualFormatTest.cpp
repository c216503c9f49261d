// The bilingual format transform: the reference layouts beside or over the bilingual file,
// broken markup that writes nothing, the TMX export read back by the TMX reader, the ribbon's
// reference command and the rules of the layout dialog.
#include <gtest/gtest.h>

#include "ViewFilesTestSupport.h"
#include "common/CommandId.h"
#include "document/BilingualFormat.h"
#include "memory/ParseFile.h"
#include "richtext/segments/SegmentMarks.h"

namespace {

using doc::BilingualLayout;
using doc_test::kTwoPairs;
using platform::Answer;

// Each test runs the transform through its command and then looks at the files on disk, the
// messages shown and the document's state. A function in client_ stands for the dialog, so it has
// to be installed before ID_BIL_FORMAT_TRANSFORM runs.
class BilingualFormatTest : public doc_test::ViewFilesTest {
 protected:
  ~BilingualFormatTest() override { client_.dlgFileTypeSelect = nullptr; }

  // The dialog answers OK with the radio button clicked and the check box as given.
  void ChooseInDialog(int radioId, bool replace) {
    // The lambda runs only when the command opens the dialog, after this method has returned, so
    // it captures by value. The check box is set after the click because a click on a TMX button
    // clears it; in the other order a replace of true would be lost.
    client_.dlgFileTypeSelect = [=](doc::DlgFileTypeSelectPresenter& presenter) {
      presenter.OnRadioClicked(radioId);
      presenter.form.replace = replace ? 1 : 0;
      return true;
    };
  }
  // The pairs of a TMX file as the TMX import reads them.
  std::vector<std::wstring> TmxPairs(const std::wstring& name) {
    // Imports the TMX into a scratch file and returns its lines, each as source|^|target. The
    // scratch file is UTF-16LE and substr(2) steps over its byte order mark; with fewer than two
    // bytes it would throw.
    memory::CParseFile reader;
    int count = 0;
    EXPECT_TRUE(reader.ImportTmx(Path(name), Path(L"read_Kx.txt"), count));
    const std::string bytes = ReadBytes(L"read_Kx.txt");
    const std::wstring text = platform::Utf16LEToWide(bytes.substr(2));
    std::vector<std::wstring> lines;
    // Only text ended by a line feed counts as a line; a last piece without one is dropped.
    for (std::size_t start = 0, lf; (lf = text.find(L'\n', start)) != std::wstring::npos;
         start = lf + 1)
      lines.push_back(text.substr(start, lf - start));
    return lines;
  }
};

TEST_F(BilingualFormatTest, LinePairLayoutGoesBesideOrOverTheBilingualFile) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "beside");
    // Without this the replace pass would find the reference file that the first pass wrote.
    platform::RemoveFile(Path(L"x_Ref.rtf"));
    OpenFile(L"x_Bil.rtf", kTwoPairs);
    const std::string bilingual = ReadBytes(L"x_Bil.rtf");
    ChooseInDialog(1077, replace);
    Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);

    const std::wstring written = TextOf(replace ? L"x_Bil.rtf" : L"x_Ref.rtf");
    EXPECT_NE(written.find(L"Hello world.|^|你好世界。"), std::wstring::npos) << written;
    EXPECT_NE(written.find(L"Second one.|^|第二句。"), std::wstring::npos) << written;
    EXPECT_EQ(written.find(L"{0>"), std::wstring::npos);
    EXPECT_TRUE(ui_.shown.empty());
    EXPECT_EQ(rt::ProtectMarkup(), 1);
    if (replace) {
      EXPECT_FALSE(Exists(L"x_Ref.rtf"));
      EXPECT_EQ(Doc().GetPathName(), Path(L"x_Bil.rtf"));
    } else {
      // The bilingual file keeps its exact bytes, while path, current file and window title all
      // move on to the reference file.
      EXPECT_EQ(ReadBytes(L"x_Bil.rtf"), bilingual);
      EXPECT_EQ(Doc().GetPathName(), Path(L"x_Ref.rtf"));
      EXPECT_EQ(Doc().CurrentFilePath(), Path(L"x_Ref.rtf"));
      EXPECT_EQ(frame_.GetTitleText(), Path(L"x_Ref.rtf"));
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Other);
    }
  }
}

TEST_F(BilingualFormatTest, BrokenMarkupWritesNothingAndLeavesTheBilingualFile) {
  // The closing mark after "stray" belongs to no pair, which breaks the markup although the pairs
  // on both sides are complete.
  OpenFile(L"x_Bil.rtf", L"{0>One.<}00{>一。<0} stray <} {0>Two.<}00{>二。<0}");
  const std::string bilingual = ReadBytes(L"x_Bil.rtf");
  // The document is opened once for both passes, so the second one relies on the first having
  // changed neither file, path nor text.
  for (bool replace : {true, false}) {
    SCOPED_TRACE(replace ? "replace" : "beside");
    ui_.Clear();
    ChooseInDialog(1078, replace);
    Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{std::wstring(rt::seg::msg::kLayoutBroken)});
    EXPECT_EQ(ReadBytes(L"x_Bil.rtf"), bilingual);
    EXPECT_FALSE(Exists(L"x_Ref.rtf"));
    EXPECT_EQ(Doc().GetPathName(), Path(L"x_Bil.rtf"));
    EXPECT_EQ(rt::ProtectMarkup(), 1);
  }
}

TEST_F(BilingualFormatTest, Tmx14ExportsThePairsWithTargetsAndKeepsTheirCarets) {
  // Five pairs, of which two are exported: the one with a blank target, the one with an empty
  // target and the one without its closing mark are left out. The message at the end carries that
  // 2.
  OpenFile(L"x_Bil.rtf",
           L"{0>a^b c.<}00{>甲^乙。<0} {0>Blank.<}00{> <0} {0>Empty.<}00{><0}\n"
           L"{0>Last.<}90{>末。<0} {0>Open.<}00{>开");
  ChooseInDialog(1089, true);
  Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);
  ASSERT_TRUE(Exists(L"x.tmx"));
  EXPECT_TRUE(ReadBytes(L"x.tmx").find("<tmx version=\"1.4\"") != std::string::npos);
  EXPECT_EQ(TmxPairs(L"x.tmx"), (std::vector<std::wstring>{L"a^b c.|^|甲^乙。", L"Last.|^|末。"}));
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_TRUE(ui_.shown[0].text.ends_with(L"2")) << ui_.shown[0].text;
  EXPECT_EQ(Doc().GetPathName(), Path(L"x_Bil.rtf")) << "a TMX export leaves the document";
}

TEST_F(BilingualFormatTest, TmxExportKeepsSeparatorsInsideThePairsTexts) {
  OpenFile(L"x_Bil.rtf", L"{0>Use a |^| b.<}00{>| 乙^丙<0} {0>x^y z.<}00{>^甲<0}");
  ChooseInDialog(1089, true);
  Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);
  const std::string tmx = ReadBytes(L"x.tmx");
  // The raw segments are searched instead of calling TmxPairs, whose lines join the two texts with
  // |^|: a source that holds |^| itself would make such a line ambiguous.
  for (const char* seg : {"<seg>Use a |^| b.</seg>", "<seg>| 乙^丙</seg>", "<seg>x^y z.</seg>",
                          "<seg>^甲</seg>"})
    EXPECT_NE(tmx.find(seg), std::string::npos) << seg << "\n" << tmx;
}

TEST_F(BilingualFormatTest, CancelledDialogWritesNothing) {
  OpenFile(L"x_Bil.rtf", kTwoPairs);
  client_.dlgFileTypeSelect = [](doc::DlgFileTypeSelectPresenter&) { return false; };
  Run(common::cmd::ID_BIL_FORMAT_TRANSFORM);
  EXPECT_FALSE(Exists(L"x_Ref.rtf"));
  EXPECT_FALSE(Exists(L"x.tmx"));
  EXPECT_EQ(Doc().Text().Text(), kTwoPairs);
}

// The ribbon's reference format with a reference file of the project already there.
TEST_F(BilingualFormatTest, RibbonReferenceCommandOffersTheExistingReferenceFile) {
  struct Case {
    Answer answer;
    std::wstring document;  // the document's file afterwards
    bool rewritten;         // the reference file holds the new layout
  };
  const Case cases[] = {{Answer::Yes, L"x_Ref.rtf", false},
                        {Answer::No, L"x_Ref.rtf", true},
                        {Answer::Cancel, L"x_Bil.rtf", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // Both files are set up anew for each answer, because No rewrites the reference and both Yes
    // and No leave the document on it.
    OpenFile(L"x_Bil.rtf", kTwoPairs);
    ASSERT_EQ(common::ProjectInfoPath(), Path(L"x.vlp"));
    WriteRtf(L"x_Ref.rtf", "Reference as it was.");
    ui_.answers = {c.answer};
    Run(common::cmd::ID_START_BIL);
    ASSERT_FALSE(ui_.shown.empty());
    EXPECT_EQ(ui_.shown[0].text,
              L"参考格式文件(_Ref.)已经存在，\n点击“是”直接打开；\n点击“否”继续进行双语格式变换。");
    EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(Doc().GetPathName(), Path(c.document));
    const std::wstring reference = TextOf(L"x_Ref.rtf");
    if (c.rewritten) {
      EXPECT_NE(reference.find(L"Hello world."), std::wstring::npos) << reference;
      EXPECT_NE(reference.find(L"你好世界。"), std::wstring::npos) << reference;
      EXPECT_EQ(reference.find(L"{0>"), std::wstring::npos);
    } else {
      EXPECT_EQ(reference, L"Reference as it was.");
    }
    EXPECT_FALSE(Doc().RibbonCommand());
  }
}

TEST(FileTypeSelect, TmxClearsTheCheckBoxAndTextLayoutsKeepIt) {
  doc::DlgFileTypeSelectPresenter presenter;
  presenter.form.replace = 1;
  // Opening the dialog drops a check mark set beforehand, so replace has to be set after it.
  presenter.OnInitDialog();
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::StackedParagraphs);
  EXPECT_EQ(presenter.form.replace, 0);

  presenter.form.replace = 1;
  EXPECT_TRUE(presenter.OnRadioClicked(1077));
  // The chosen button is 0 and the others are 1, so 1077 is the first of the seven.
  EXPECT_EQ(presenter.form.radios, (std::array<int, 7>{0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(presenter.form.replace, 1);
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::LinePairs);

  EXPECT_TRUE(presenter.OnRadioClicked(1090));
  EXPECT_EQ(presenter.form.replace, 0);
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::Tmx14b);
  // An id that is no layout button is refused and leaves the choice as it was.
  EXPECT_FALSE(presenter.OnRadioClicked(1213));
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::Tmx14b);

  // The entries at index 2 and 3 are both 0, and Chosen takes index 2.
  presenter.form.radios = {1, 1, 0, 0, 1, 1, 1};
  EXPECT_EQ(presenter.Chosen(), BilingualLayout::ParagraphSegments) << "the first chosen counts";
}

}  // namespace
