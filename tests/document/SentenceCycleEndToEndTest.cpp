// The sentence cycle end to end on the real dictionary, memory and segment rules: a knowledge
// base created through the document, an English RTF turned into a project, translate and
// confirm, memory hits for a repeat and a near repeat, the bilingual file and both libraries
// as they stand on disk after reopening.
#include <chrono>

#include "DocTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Convert.h"
#include "common/Settings.h"
#include "common/TextHelpers.h"
#include "dict/BaseListFormat.h"
#include "document/FileCommands.h"
#include "document/LibDialogs.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "richtext/RtfFile.h"
#include "richtext/segments/SegmentMarks.h"

namespace {

using platform::Answer;

const std::wstring kOne = L"The apparatus comprises a housing.";
const std::wstring kTwo = L"The lid covers the opening.";
const std::wstring kCycleNear = L"The device comprises a housing.";
const std::wstring kOneTarget = L"该装置包括一个外壳。";

class SentenceCycleEndToEndTest : public doc_test::DocTest {
 protected:
  SentenceCycleEndToEndTest() {
    common::TheSettings().localTmFirst.Set(true);
    common::TheSettings().tmPlus.Set(true);
    WriteDictionaryFiles();
    client_.libNew = [](doc::LibNewPresenter&) { return true; };
  }
  ~SentenceCycleEndToEndTest() override {
    doc_.reset();
    client_.libNew = nullptr;
    common::TheSettings().localTmFirst.Set(false);
    common::TheSettings().tmPlus.Set(false);
  }

  // The English base list and the side lists every dictionary opening reads.
  void WriteDictionaryFiles() {
    std::string bytes;
    std::wstring error;
    ASSERT_TRUE(dict::PackBaseList({L"apparatus^装置^|^n^|", L"device^设备^|^n^|",
                                    L"housing^外壳^|^n^|", L"comprises^包括^|^v^|",
                                    L"lid^盖^|^n^|", L"opening^开口^|^n^|"},
                                   bytes, &error));
    WriteBytes(L"engkx.bnd", bytes);
    for (const wchar_t* name : {L"KXtrans.APS", L"KX-ChnAOI.sao", L"KX-EngAOI.sao"})
      WriteBytes(name, "\xFF\xFE");
  }
  // A new knowledge base, opened; the program remembers it.
  void CreateKnowledgeBase() {
    ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
    ASSERT_EQ(ui_.LastText(), L"新建知识库成功并已打开。");
    ASSERT_NE(Doc().Knowledge().Library, nullptr);
  }
  // A new knowledge base, and the source RTF opened with the caret at its start.
  void OpenReportOverANewKnowledgeBase() {
    CreateKnowledgeBase();
    WriteSourceRtf();
    ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(L"report.rtf")));
    Doc().SetWorkViews(nullptr, nullptr);
    Select(0, 0);
  }
  // An English RTF as a word processor writes it: font and colour tables, a paragraph of four
  // sentences (the first repeated as the third), CR LF inside the text.
  void WriteSourceRtf() {
    // The line break inside the text is RTF white space, not a paragraph.
    const std::wstring body = kOne + L" " + kTwo + L" " + kOne + L"\r\n " + kCycleNear;
    WriteBytes(L"report.rtf",
               "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 "
               "Calibri;}}\r\n{\\colortbl ;\\red0\\green0\\blue0;}\r\n{\\*\\generator Riched20 "
               "10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 " +
                   platform::WideToUtf8(body) + "\\par\r\n}\r\n");
  }
  std::wstring Bilingual() const { return Path(L"VelumirProjects/英中/report/report_Bil.rtf"); }
  static std::wstring Pair(const std::wstring& source, const std::wstring& match,
                           const std::wstring& target) {
    return L"{0>" + source + L"<}" + match + L"{>" + target + L"<0}";
  }
  // The targets of the knowledge base's records and the project library's pairs.
  std::vector<std::wstring> RecordTargets() {
    std::vector<std::wstring> targets;
    for (const std::wstring& record : Doc().Knowledge().Library->Records)
      targets.push_back(memory::SentLib::GetRecordPart(record, 3));
    return targets;
  }
  std::vector<std::wstring> ProjectPairs() {
    std::vector<std::wstring> pairs;
    for (const std::wstring& line : Doc().Knowledge().Library->ProjectPairs)
      pairs.push_back(line.substr(line.find(L"| ") + 2));
    return pairs;
  }
};

TEST_F(SentenceCycleEndToEndTest, TranslateConfirmRepeatAndNearRepeatThenReopen) {
  ASSERT_NO_FATAL_FAILURE(OpenReportOverANewKnowledgeBase());
  ui_.Clear();

  // The first translate turns the document into a project (one question) and finds nothing.
  Doc().OnTranslateCurrentSentence();
  ASSERT_EQ(Doc().GetPathName(), Bilingual());
  EXPECT_EQ(ui_.Texts().size(), 1u);
  EXPECT_EQ(Doc().Sentence().curSource, kOne);
  EXPECT_EQ(Doc().Sentence().matchField, L"00");
  EXPECT_TRUE(curSent_.content.empty());

  curSent_.content = kOneTarget;
  Doc().OnConfirmAndContinue();
  EXPECT_EQ(Doc().Sentence().curSource, kTwo);
  EXPECT_EQ(Doc().Sentence().matchField, L"00");

  // The repeat: a 100 % hit fills the editor.
  Doc().OnTranslateNextSentence();
  EXPECT_EQ(Doc().Sentence().curSource, kOne);
  EXPECT_EQ(Doc().Sentence().matchField, L"100");
  EXPECT_EQ(curSent_.content, kOneTarget);
  EXPECT_EQ(targets_.memory.substr(0, 7), L"[100%] ");
  Doc().OnConfirmAndContinue();

  // The near repeat: a fuzzy hit with the changed word repaired from the dictionary.
  EXPECT_EQ(Doc().Sentence().curSource, kCycleNear);
  const int rate = common::StringToInt(Doc().Sentence().matchField);
  EXPECT_GE(rate, 60);
  EXPECT_LT(rate, 100);
  EXPECT_EQ(curSent_.content, L"该{\\device|1|设备/}包括一个外壳。");
  curSent_.content = L"该设备包括一个外壳。";
  ASSERT_TRUE(Doc().OnConfirmSentence());

  const std::wstring expected =
      Pair(kOne, L"00K", kOneTarget) + L" " + kTwo + L" " + Pair(kOne, L"100K", kOneTarget) + L" " +
      Pair(kCycleNear, Doc().Sentence().matchField, L"该设备包括一个外壳。");
  EXPECT_EQ(Doc().Text().Text(), expected);
  EXPECT_EQ(Doc().Sentence().matchField, std::to_wstring(rate) + L"K");

  // On disk: the same text with the markup in the markup format, the source words not.
  auto saved = rt::LoadDocumentFile(Bilingual());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Text(), expected);
  const rt::CharFormat markup = rt::seg::MarkupFormat();
  for (std::wstring_view mark : {L"{0>", L"<}00K{>", L"<0}", L"<}100K{>"}) {
    const rt::Pos at = static_cast<rt::Pos>(expected.find(mark));
    for (rt::Pos p = at; p < at + static_cast<rt::Pos>(mark.size()); ++p) {
      const rt::CharFormat& format = saved->FormatAt(p);
      EXPECT_TRUE(format.Is(rt::cf::Protected)) << p;
      EXPECT_EQ(format.face, markup.face) << p;
      EXPECT_EQ(format.color, markup.color) << p;
      EXPECT_EQ(format.height, markup.height) << p;
    }
  }
  EXPECT_FALSE(saved->FormatAt(3).Is(rt::cf::Protected));

  // Reopened by a new document: the knowledge base's records and the project's pairs.
  doc_.reset();
  doc::ResetDocumentGlobals();
  Doc().OpenLastKnowledgeBase(folder_.Wide(), L"Velumir");
  ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Bilingual()));
  EXPECT_EQ(Doc().Text().Text(), expected);
  EXPECT_EQ(RecordTargets(), (std::vector<std::wstring>{kOneTarget, L"该设备包括一个外壳。"}));
  // The repeat, confirmed unchanged from its own 100 % hit, adds no second pair.
  EXPECT_EQ(ProjectPairs(),
            (std::vector<std::wstring>{Pair(L"The apparatus comprises a housing .", L"00K", kOneTarget),
                                       Pair(L"The device comprises a housing .", std::to_wstring(rate) + L"K",
                                            L"该设备包括一个外壳。")}));
}

// [PRETRANS] LOCALTM as a hand edit may leave it: any number but 0 is on, as the menus show it,
// and the cycle then asks the local memory for the repeat.
TEST_F(SentenceCycleEndToEndTest, AnyLocalMemoryNumberButZeroFindsTheRepeat) {
  ASSERT_NO_FATAL_FAILURE(OpenReportOverANewKnowledgeBase());
  Doc().OnTranslateCurrentSentence();
  ASSERT_EQ(Doc().Sentence().curSource, kOne);
  curSent_.content = kOneTarget;
  Doc().OnConfirmAndContinue();
  ASSERT_EQ(Doc().Sentence().curSource, kTwo);

  const struct {
    const wchar_t* stored;
    bool menuChecked;
    const wchar_t* match;
  } cases[] = {{L"1", true, L"100"}, {L"2", true, L"100"}, {L"0", false, L"00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.stored));
    SetConfig(L"PRETRANS", L"LOCALTM", c.stored);
    common::TheSettings().localTmFirst.Load();
    app::CommandState state;
    ASSERT_TRUE(Doc().OnUpdateCommand(cmd::ID_MATCH_TM, state));
    EXPECT_EQ(state.checked, c.menuChecked);
    // From the second sentence to the repeat of the first, which nothing confirmed yet.
    const auto second = static_cast<rt::Pos>(Doc().Text().Text().find(kTwo));
    Select(second, second);
    Doc().OnTranslateCurrentSentence();
    ASSERT_EQ(Doc().Sentence().curSource, kTwo);
    curSent_.content.clear();
    Doc().OnTranslateNextSentence();
    ASSERT_EQ(Doc().Sentence().curSource, kOne);
    EXPECT_EQ(Doc().Sentence().matchField, c.match);
    EXPECT_EQ(curSent_.content, c.menuChecked ? kOneTarget : L"");
  }
}

// A library above the rewrite limit keeps its files after a confirm; the bilingual file holds
// the confirmed pair at once, and the library is written when it is closed.
TEST_F(SentenceCycleEndToEndTest, ConfirmWithALargeLibrarySavesTheBilingualFileAtOnce) {
  CreateKnowledgeBase();
  memory::SentLib& library = *Doc().Knowledge().Library;
  const std::wstring header = memory::SentLib::MakeHeader(3, 0);
  library.Records.reserve(100002);
  for (int i = 0; i < 100001; ++i)
    library.AppendRecord(header + L"| filler sentence" + std::to_wstring(i) + L" .|^|填充。");
  ASSERT_EQ(library.GetPairCount(), 100001);
  const std::wstring pec = L"KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.pec";
  const std::string pecBefore = ReadBytes(pec);

  WriteSourceRtf();
  ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(L"report.rtf")));
  Doc().SetWorkViews(nullptr, nullptr);
  Select(0, 0);
  Doc().OnTranslateCurrentSentence();
  ASSERT_EQ(Doc().Sentence().curSource, kOne);
  curSent_.content = kOneTarget;
  ASSERT_TRUE(Doc().OnConfirmSentence());

  EXPECT_EQ(library.GetPairCount(), 100002);
  EXPECT_EQ(ReadBytes(pec), pecBefore);
  auto saved = rt::LoadDocumentFile(Bilingual());
  ASSERT_TRUE(saved);
  const std::wstring pair = Pair(kOne, L"00K", kOneTarget);
  EXPECT_EQ(saved->Text().substr(0, pair.size()), pair);

  doc_.reset();
  EXPECT_GT(ReadBytes(pec).size(), pecBefore.size() + 100001 * 10);
}

// Making the project again from the user's file keeps the translated bilingual and target
// files: the second Ctrl+D goes on with the translation instead of starting it over.
TEST_F(SentenceCycleEndToEndTest, MakingTheProjectAgainKeepsTheTranslatedFiles) {
  ASSERT_NO_FATAL_FAILURE(OpenReportOverANewKnowledgeBase());
  Doc().OnTranslateCurrentSentence();
  ASSERT_EQ(Doc().GetPathName(), Bilingual());
  curSent_.content = kOneTarget;
  ASSERT_TRUE(Doc().OnConfirmSentence());
  const std::string bilingual = ReadBytes(L"VelumirProjects/英中/report/report_Bil.rtf");
  const std::string target = ReadBytes(L"VelumirProjects/英中/report/report_Tar.rtf");
  ASSERT_NE(bilingual.find("{0>"), std::string::npos);

  ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(L"report.rtf")));
  Select(0, 0);
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  Doc().OnTranslateCurrentSentence();
  EXPECT_EQ(ui_.Texts().size(), 1u);  // the direction question
  EXPECT_EQ(Doc().GetPathName(), Bilingual());
  EXPECT_EQ(ReadBytes(L"VelumirProjects/英中/report/report_Bil.rtf"), bilingual);
  EXPECT_EQ(ReadBytes(L"VelumirProjects/英中/report/report_Tar.rtf"), target);
  // The document is the translated bilingual file.
  EXPECT_EQ(Doc().Text().Text().find(Pair(kOne, L"00K", kOneTarget)), 0u);
}

// An untitled document becomes a project under a path of its own: confirming saves the
// bilingual file without a Save As, the gate does not ask again, the source copy holds no pair
// markup, and a second untitled document makes a second project.
TEST_F(SentenceCycleEndToEndTest, AnUntitledDocumentsProjectIsSavedAndKeptApart) {
  CreateKnowledgeBase();
  const std::wstring first = L"VelumirProjects/英中/英中-无标题/英中-无标题";
  const std::wstring second = L"VelumirProjects/英中/英中-无标题2/英中-无标题2";
  struct Round {
    std::wstring text, target, project;
  } rounds[] = {{kOne + L" " + kTwo, kOneTarget, first}, {kTwo, L"盖子盖住开口。", second}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(platform::WideToUtf8(round.project));
    ASSERT_TRUE(Doc().OnNewDocument());
    Doc().SetWorkViews(nullptr, nullptr);
    SetText(round.text);
    Doc().Text().SetModified(true);
    Select(0, 0);
    ui_.Clear();
    ui_.answers = {Answer::Yes};
    Doc().OnTranslateCurrentSentence();
    ASSERT_EQ(Doc().GetPathName(), Path(round.project + L"_Bil.rtf"));
    ASSERT_EQ(Doc().Sentence().curSource, round.text.substr(0, round.text.find(L'.') + 1));
    curSent_.content = round.target;
    ASSERT_TRUE(Doc().OnConfirmSentence());
    // The one question was the direction; nothing asked for a file name.
    EXPECT_EQ(ui_.Texts().size(), 1u);
    auto saved = rt::LoadDocumentFile(Path(round.project + L"_Bil.rtf"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Text().substr(0, 3), L"{0>");
    EXPECT_EQ(ReadBytes(round.project + L"_Ori.rtf").find("{0>"), std::string::npos);
    // The next sentence command passes the gate without a question.
    ui_.Clear();
    Doc().OnTranslateCurrentSentence();
    EXPECT_TRUE(ui_.Texts().empty());
    EXPECT_EQ(Doc().GetPathName(), Path(round.project + L"_Bil.rtf"));
  }
  auto kept = rt::LoadDocumentFile(Path(first + L"_Bil.rtf"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Text().substr(0, 3 + kOne.size()), L"{0>" + kOne);
  EXPECT_TRUE(platform::FileExists(Path(L"VelumirProjects/英中-无标题.rtf")));
  EXPECT_TRUE(platform::FileExists(Path(L"VelumirProjects/英中-无标题2.rtf")));
}

}  // namespace
