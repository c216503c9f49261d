// The gate of the sentence commands, the operations that differ by work mode, and the two
// selection operations.
#include "DocTestSupport.h"
#include "common/AppSettings.h"

namespace {

using doc_test::DocTest;

// The question for a document that already has a file. Tests compare it whole, line breaks
// included, so a change of wording in the program has to be repeated here.
const std::wstring kFileQuestion =
    L"当前翻译方向为：英中；\n\n是您想要的吗？\n\nTip：点击“源语言”或“目标语言”按钮可更改翻译方向；\n"
    L"或通过“知识库”->“选用”菜单来选择所需的翻译方向（知识库）。";
// The variant for a document without a file: it calls the buttons “原文” and “译文” and breaks the
// line after "Tip: ". The ribbon wording is derived from it by replacing the two button names.
const std::wstring kUntitledQuestion =
    L"当前翻译方向为：英中；\n\n是您想要的吗？\n\nTip: \n点击“原文”或“译文”按钮可更改翻译方向；\n"
    L"或通过“知识库”->“选用”菜单来选择所需的翻译方向（知识库）。";

// Checks when a document may be translated. The gate looks at the open file's name, may ask about
// the translation direction, and then hands the path to a project creation hook. The installed
// hook creates nothing: it records each request and returns a fixed answer, so a test can tell a
// refusal before creation from a failure in it. Without InstallHook the real creation runs, which
// the last gate test relies on.
class GateTest : public DocTest {
 protected:
  void Open(const std::wstring& name) {
    WriteBytes(name, "{\\rtf1 text\\par}");
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with the
    // document it had.
    ASSERT_TRUE(Doc().OnOpenDocument(Path(name)));
  }
  // The projects asked for by the gate, and the answer the hook gives.
  void InstallHook(bool result) {
    Doc().SetCreateProjectHook([this, result](const std::wstring& path, std::wstring_view marker) {
      // Path and marker are joined by a blank, so one string shows both, such as a path followed
      // by " _Bil".
      projects_.push_back(path + L" " + std::wstring(marker));
      return result;
    });
  }
  std::vector<std::wstring> projects_;
};

TEST_F(GateTest, ProjectFilesOtherThanTheBilingualOneAreRefused) {
  // With a hook that would succeed, a refusal can only come from the gate, and the bilingual file
  // has to pass without asking for a project.
  InstallHook(true);
  struct Case {
    const wchar_t* name;
    bool passes;
    const wchar_t* message;  // nullptr: none
  } cases[] = {
      {L"p_Ori.rtf", false, L"原文状态不允许翻译，请回到双语状态再翻译。"},
      {L"p_Tar.rtf", false, L"译文状态不允许翻译，请回到双语状态再翻译。"},
      {L"p_Ref.rtf", false, L"双语参考对照格式状态不允许翻译，请回到双语状态再翻译。"},
      {L"p_Bil.rtf", true, nullptr},
  };
  for (const Case& c : cases) {
    Open(c.name);
    // Opening comes first and the record is cleared after it, so only the gate's own messages are
    // compared.
    ui_.Clear();
    EXPECT_EQ(Doc().CheckTranslatableDocument(), c.passes) << platform::WideToUtf8(c.name);
    EXPECT_EQ(ui_.Texts(), c.message ? std::vector<std::wstring>{c.message}
                                     : std::vector<std::wstring>{});
  }
  EXPECT_TRUE(projects_.empty());
  // Inside Word the gate lets everything through.
  Open(L"p_Tar.rtf");
  // The target file was just refused in the other mode, so the work mode alone lets it pass now.
  common::TheSettings().workMode = common::WorkMode::Doc;
  ui_.Clear();
  EXPECT_TRUE(Doc().CheckTranslatableDocument());
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(GateTest, AnyOtherFileBecomesAProjectAfterTheDirectionQuestion) {
  InstallHook(true);
  Open(L"report.rtf");
  ui_.Clear();
  ui_.answers = {platform::Answer::No};
  EXPECT_FALSE(Doc().CheckTranslatableDocument());
  // The size is asserted because the next lines index the first message; it also proves the
  // question is asked just once.
  ASSERT_EQ(ui_.shown.size(), 1u);
  EXPECT_EQ(ui_.shown[0].text, kFileQuestion);
  EXPECT_EQ(ui_.shown[0].caption, L"温馨提示");
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui_.shown[0].icon, platform::Icon::Question);
  // Answering No ends the gate before the hook is reached.
  EXPECT_TRUE(projects_.empty());

  ui_.answers = {platform::Answer::Yes};
  EXPECT_TRUE(Doc().CheckTranslatableDocument());
  EXPECT_EQ(projects_, std::vector<std::wstring>{Path(L"report.rtf") + L" _Bil"});
  // The hook's failure is the gate's.
  InstallHook(false);
  ui_.answers = {platform::Answer::Yes};
  EXPECT_FALSE(Doc().CheckTranslatableDocument());
}

TEST_F(GateTest, AnUntitledDocumentIsSavedUnderTheProjectsFolderFirst) {
  InstallHook(true);
  // The text is set without opening a file, so the document has no path.
  SetText(L"untitled text");
  ui_.answers = {platform::Answer::No};
  EXPECT_FALSE(Doc().CheckTranslatableDocument());
  EXPECT_EQ(ui_.LastText(), kUntitledQuestion);

  // From a ribbon command the buttons carry their ribbon names.
  Doc().SetRibbonCommand(true);
  ui_.answers = {platform::Answer::Yes};
  ASSERT_TRUE(Doc().CheckTranslatableDocument());
  std::wstring ribbonQuestion = kUntitledQuestion;
  // The length 4 covers the two quotation marks and the two characters between them; the new names
  // are longer, so the second position is searched for after the first replacement.
  ribbonQuestion.replace(ribbonQuestion.find(L"“原文”"), 4, L"“源语言”");
  ribbonQuestion.replace(ribbonQuestion.find(L"“译文”"), 4, L"“目标语言”");
  EXPECT_EQ(ui_.LastText(), ribbonQuestion);
  // The name is built from the direction, 英中, and the word for untitled.
  const std::wstring saved = Path(L"VelumirProjects/英中-无标题.rtf");
  EXPECT_EQ(projects_, std::vector<std::wstring>{saved + L" _Bil"});
  // The hook only records, so the document keeps the path it was saved under; real creation would
  // move it on to the _Bil file.
  EXPECT_EQ(Doc().GetPathName(), saved);
  ASSERT_TRUE(platform::FileExists(saved));
  EXPECT_NE(ReadBytes(L"VelumirProjects/英中-无标题.rtf").find("untitled text"), std::string::npos);
}

// No hook is installed here, so the gate runs the real creation: report.rtf gets a folder of its
// own below the direction's folder, and the document moves to the _Bil file in it.
TEST_F(GateTest, ThePlainDocumentBecomesABilingualProjectFile) {
  Open(L"report.rtf");
  ui_.answers = {platform::Answer::Yes};
  EXPECT_TRUE(Doc().CheckTranslatableDocument());
  EXPECT_EQ(Doc().GetPathName(), Path(L"VelumirProjects/英中/report/report_Bil.rtf"));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_TRUE(platform::FileExists(Path(L"VelumirProjects/英中/report/report.vlp")));
}

// Runs the same document operations in each work mode. The rich text and the fake Word view are
// filled with different texts and selections, so each result shows which side was used, and the
// call counters show that the other side was left alone. Word's view is linked from the start, so
// the mode decides and not a missing link.
class ModesTest : public DocTest {
 protected:
  void SetUp() override {
    // The text is 21 characters long, and the selection 2 to 5 holds "234".
    SetText(L"0123456789 abcdefghij");
    Select(2, 5);
    word_.text = L"Word holds this text.";
    word_.selStart = 5;
    word_.selEnd = 10;
    Doc().Links().wordView = &word_;
  }
  fakes::FakeWordView word_;
};

TEST_F(ModesTest, RichTextModeWorksOnTheBilingualText) {
  rt::Pos start = -1, end = -1;
  EXPECT_EQ(Doc().GetSelectedText(), L"234");
  EXPECT_EQ(Doc().GetSelectionAndText(start, end), L"234");
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
  // The end, 21, equals the length of the text and is still accepted; 22 is refused as a whole and
  // not cut down to fit.
  Doc().RestoreSelection(11, 21);  // may end at the end of the text
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{11, 21}));
  Doc().RestoreSelection(1, 22);  // beyond it: left alone
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{11, 21}));
  Doc().MoveCaretToStart();
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{0, 0}));
  Doc().LeaveSegmentMarks();
  EXPECT_EQ(view_.removeProtectMarksCalls, 1);
  // The finder plays the view's search and returns its sentence through the first argument.
  view_.finder = [](std::wstring& s, std::wstring&, bool) {
    s = L"found";
    return rt::seg::NextSentence::RawSentence;
  };
  EXPECT_EQ(Doc().FindSentenceAtCaret(true).kind, rt::seg::NextSentence::RawSentence);
  EXPECT_TRUE(view_.lastWithRtf);
  // The same search is used, but this call asks for no RTF, which the recorded flag shows.
  const std::wstring source = Doc().FindNextSentence().sentence;
  EXPECT_FALSE(view_.lastWithRtf);
  EXPECT_EQ(source, L"found");
  Doc().SaveWorkingFile(Path(L"w.rtf"));
  EXPECT_TRUE(platform::FileExists(Path(L"w.rtf")));
  EXPECT_EQ(word_.findCalls + word_.saves + word_.leaves, 0);
}

TEST_F(ModesTest, DocModeWorksInWord) {
  common::TheSettings().workMode = common::WorkMode::Doc;
  word_.foundSource = L"Word holds";
  rt::Pos start = -1, end = -1;
  EXPECT_EQ(Doc().GetSelectedText(), L"holds");
  EXPECT_EQ(Doc().GetSelectionAndText(start, end), L"holds");
  // The positions are Word's own, 5 to 10 around "holds", not the 2 to 5 selected in the rich
  // text.
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 10);
  Doc().RestoreSelection(0, 4);
  EXPECT_EQ(word_.Selected(), L"Word");
  Doc().MoveCaretToStart();
  EXPECT_EQ(word_.selEnd, 0);
  const doc::SentenceAtCaret found = Doc().FindSentenceAtCaret(true);
  EXPECT_EQ(found.kind, rt::seg::NextSentence::RawSentence);
  EXPECT_EQ(found.source, L"Word holds");
  Doc().LeaveSegmentMarks();
  Doc().SaveWorkingFile(Path(L"w.rtf"));
  EXPECT_EQ(word_.leaves, 1);
  EXPECT_EQ(word_.saves, 1);
  // Saving went to Word's view, whose fake only counts the call. A file here would mean the rich
  // text had been written as well.
  EXPECT_FALSE(platform::FileExists(Path(L"w.rtf")));
  EXPECT_EQ(view_.finderCalls + view_.removeProtectMarksCalls, 0);
  // The rich text still has its selection from SetUp, although selections were restored and moved
  // in Word.
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{2, 5}));
  // An empty Word window keeps its selection.
  word_.text.clear();
  // The caret was moved to 0 before, and the request for 3 to 4 must not change that in an empty
  // text.
  Doc().RestoreSelection(3, 4);
  EXPECT_EQ(word_.selStart, 0);
}

// In Word the translate command puts the sentence it found between the working marks, which
// the confirm expects; a segment found stays as it is.
TEST_F(ModesTest, DocModeTranslateWrapsANewSentenceInTheWorkingMarks) {
  struct Case {
    const char* name;
    std::wstring source, pair;
    std::wstring text;  // Word's text afterwards
    rt::Pos start, end;
  };
  // "Two words here." covers 5 to 20. The opening mark {*] adds three characters in front, so the
  // recorded selection becomes 8 to 23. For a found segment nothing is inserted and 5 to 20 stays.
  const Case cases[] = {
      {"a new sentence", L"Two words here. ", L"", L"One. {*]Two words here.[*} Three.", 8, 23},
      {"an existing segment", L"", L"{0>Two<}00{>Zwei<0}", L"One. Two words here. Three.", 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common::TheSettings().workMode = common::WorkMode::Doc;
    word_.text = L"One. Two words here. Three.";
    // The caret is a bare position inside "Two", so there is no selection to translate instead.
    word_.selStart = word_.selEnd = 7;
    // The fake is shared by both cases, so its macro list must start empty for the check below.
    word_.macros.clear();
    word_.foundSource = c.source;
    word_.foundPair = c.pair;
    word_.foundStart = 5;
    word_.foundEnd = 20;  // the range keeps the full stop, not the blank
    Doc().OnTranslateCurrentSentence();
    EXPECT_EQ(word_.text, c.text);
    EXPECT_EQ(rt::seg::LastSelStart(), c.start);
    EXPECT_EQ(rt::seg::LastSelEnd(), c.end);
    if (c.pair.empty()) {
      EXPECT_EQ(word_.Selected(), L"Two words here.");
      // The found source ends in a blank, but the held sentence doesn't: it matches the text
      // between the marks.
      EXPECT_EQ(Doc().Sentence().curSource, L"Two words here.");
      EXPECT_EQ(word_.macros, std::vector<std::wstring>{L"DefaultCharShading"});
    } else {
      // From a segment only the source part is held: {0>Two<}00{>Zwei<0} gives "Two".
      EXPECT_EQ(Doc().Sentence().curSource, L"Two");
      EXPECT_TRUE(word_.macros.empty());
    }
  }
}

// Where nothing is asked (table mode, "Doc" mode without Word's view) the record says so, and
// the sentence the document held stays: the sentence commands go on with it as they did.
TEST_F(ModesTest, WhereNothingIsAskedTheHeldSentenceStays) {
  struct Case {
    const char* name;
    bool tableMode, wordView, asked;
  };
  common::TheSettings().workMode = common::WorkMode::Doc;
  word_.foundSource = L"Word holds";
  // The last case keeps Word's view linked and "Doc" mode on, so table mode alone stops the
  // search.
  for (const Case& c : {Case{"Doc mode with Word's view", false, true, true},
                        Case{"Doc mode without Word's view", false, false, false},
                        Case{"table mode", true, true, false}}) {
    SCOPED_TRACE(c.name);
    common::SetTableMode(c.tableMode);
    Doc().Links().wordView = c.wordView ? &word_ : nullptr;
    const doc::SentenceAtCaret at = Doc().FindSentenceAtCaret(false);
    EXPECT_EQ(at.asked, c.asked);
    // An empty source alone could also mean that nothing was found; the asked flag tells the two
    // apart.
    EXPECT_EQ(at.source, c.asked ? L"Word holds" : L"");
  }
  common::SetTableMode(false);
  Doc().Links().wordView = nullptr;
  Doc().Sentence().curSource = L"held";
  // The call succeeds although no search took place, and the held sentence becomes the working
  // source.
  EXPECT_TRUE(Doc().GetASentOrPair(false, false));
  EXPECT_EQ(Doc().Sentence().curWorkSource, L"held");
}

TEST_F(ModesTest, TableModeDoesNothing) {
  common::SetTableMode(true);
  rt::Pos start = -1, end = -1;
  EXPECT_EQ(Doc().GetSelectedText(), L"");
  EXPECT_EQ(Doc().GetSelectionAndText(start, end), L"");
  // The output arguments are left untouched, so a caller must not read positions after an empty
  // result unless it set them first.
  EXPECT_EQ(start, -1);
  Doc().RestoreSelection(7, 8);
  Doc().MoveCaretToStart();
  Doc().LeaveSegmentMarks();
  Doc().SaveWorkingFile(Path(L"w.rtf"));
  // End of text is the kind reported when no search is made.
  EXPECT_EQ(Doc().FindSentenceAtCaret(false).kind, rt::seg::NextSentence::EndOfText);
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{2, 5}));
  EXPECT_FALSE(platform::FileExists(Path(L"w.rtf")));
  EXPECT_EQ(view_.finderCalls + view_.removeProtectMarksCalls, 0);
  EXPECT_EQ(word_.findCalls + word_.saves + word_.leaves, 0);
}

TEST_F(ModesTest, CollapseSelectionToEnd) {
  Select(5, 9);
  Doc().CollapseSelectionToEnd();
  EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{9, 9}));
  common::TheSettings().workMode = common::WorkMode::Doc;
  Doc().CollapseSelectionToEnd();
  // Word's selection from SetUp, 5 to 10, collapses to its own end and not to the rich text's 9.
  EXPECT_EQ(word_.selStart, 10);
  EXPECT_EQ(word_.selEnd, 10);
}

TEST_F(ModesTest, TrimSelectionTextNarrowsTheSelection) {
  SetText(L"0123456789  abc\r\nand more text here");
  // The new range is counted from the characters trimmed off the given text, not read from the
  // document. "  abc" with CR LF over 10 to 17 loses two in front and two behind, giving 12 to 15.
  // Text of blanks only is trimmed from the front alone: three blanks move 3 to 6, and the end
  // stays at 8.
  struct Case {
    const wchar_t* text;
    rt::Pos start, end;
    const wchar_t* trimmed;
    rt::Pos trimmedStart, trimmedEnd;
  } cases[] = {
      {L"  abc\r\n", 10, 17, L"abc", 12, 15},  // a line end given as CR LF
      {L"  abc\r", 10, 16, L"abc", 12, 15},    // a paragraph mark of the text
      {L"abc", 12, 15, L"abc", 12, 15},
      {L"", 12, 15, L"", 12, 15},
      {L"   ", 3, 8, L"", 6, 8},
  };
  for (const Case& c : cases) {
    // Each case selects anew, since the call before has narrowed the selection.
    Select(c.start, c.end);
    EXPECT_EQ(Doc().TrimSelectionText(c.text), c.trimmed);
    EXPECT_EQ(Doc().Text().GetSel(), (rt::Range{c.trimmedStart, c.trimmedEnd}))
        << platform::WideToUtf8(c.text);
  }
}

}  // namespace
