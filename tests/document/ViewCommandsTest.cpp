// The source, bilingual and target views of a project and the export of the target: the files
// each command writes, the refusals with their messages and the update states.
#include <gtest/gtest.h>

#include <memory>

#include "ViewFilesTestSupport.h"
#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "document/Export.h"
#include "document/LibreOfficeConverter.h"
#include "document/ViewCommands.h"
#include "platform/PlatformTestSupport.h"

namespace {

using doc_test::kTwoPairs;
using platform::Answer;

// The view command leaves the blank that stood between the two pairs, so this text has a space
// after the first sentence. The export tests expect the same sentences without it, so the two
// texts can't share one constant.
constexpr wchar_t kTargetText[] = L"你好世界。 第二句。";

// Adds nothing to the shared fixture. A test opens a bilingual file, queues replies in ui_
// (answers for questions, files for the save dialog), runs a command id through the command table,
// then reads the messages, the files and the document's state.
class ViewCommandsTest : public doc_test::ViewFilesTest {};

TEST_F(ViewCommandsTest, ViewTargetWithYesWritesTheBackupAndATargetOnlyFile) {
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  const std::string bilingual = ReadBytes(L"a_Bil.rtf");
  // Queued after OpenFile, which ends by clearing ui_.
  ui_.answers = {Answer::Yes};
  ASSERT_TRUE(Run(common::cmd::ID_LANGUAGE_TAR));

  ASSERT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否更新译文？"});
  EXPECT_EQ(ui_.shown[0].caption, L"VELUMIR");
  EXPECT_EQ(ui_.shown[0].buttons, platform::Buttons::YesNo);
  // Both files are compared with the bytes read before the command ran. The backup must be an
  // exact copy, and the bilingual file itself must not be rewritten, not even with equal text in
  // other RTF.
  EXPECT_EQ(ReadBytes(L"a_Bil_Backup.rtf"), bilingual);
  EXPECT_EQ(ReadBytes(L"a_Bil.rtf"), bilingual);
  EXPECT_EQ(TextOf(L"a_Tar.rtf"), kTargetText);
  EXPECT_EQ(Doc().Text().Text(), kTargetText);
  // The document's path, the current file path and the frame title are checked one by one, because
  // a switch of view has to move all three to the new file.
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.rtf"));
  EXPECT_EQ(Doc().CurrentFilePath(), Path(L"a_Tar.rtf"));
  EXPECT_EQ(frame_.GetTitleText(), Path(L"a_Tar.rtf"));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
  // Cutting the pairs changes marked-up text, so this checks that protection is on again once the
  // command is done.
  EXPECT_EQ(rt::ProtectMarkup(), 1);
  EXPECT_FALSE(Doc().IsModified());
}

// The target file is written once, whole: while the pairs are cut (where a kill would stop the
// program) and when the cut text cannot be saved, the old target is as it was, never the pairs.
TEST_F(ViewCommandsTest, AnOldTargetStaysUntilTheNewTargetIsWrittenWhole) {
  struct Case {
    const char* name;
    bool diskFullDuringCut;
    std::wstring targetAfter;
    std::wstring documentAfter;
  } cases[] = {
      {"the cut target is saved", false, kTargetText, L"a_Tar.rtf"},
      {"the disk fills while the pairs are cut", true, L"Old target.", L"a_Bil.rtf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile(L"a_Bil.rtf", kTwoPairs);
    // Copied before the command runs, because the view cuts the document's own text. The failing
    // case compares the reopened document with this copy.
    const std::wstring bilingualText(Doc().Text().Text());
    // Written anew in each pass: the first case leaves a new target under this name, and the
    // second needs the old one back.
    WriteRtf(L"a_Tar.rtf", "Old target.");
    std::wstring duringCut;
    std::unique_ptr<platform_test::ScopedFileSizeLimit> full;
    // The hook runs inside ShowTargetOnly just before the cut, so what it reads is the target file
    // as it stands after the question was answered and before any new text exists.
    segmentView_.beforeTargetCut = [&] {
      duringCut = TextOf(L"a_Tar.rtf");
      // The limit of 16 bytes starts only here, so the setup and whatever the command wrote before
      // the cut are not held back by it. The save that follows the cut is.
      if (c.diskFullDuringCut) full = std::make_unique<platform_test::ScopedFileSizeLimit>(16);
    };
    ui_.answers = {Answer::Yes};
    Run(common::cmd::ID_LANGUAGE_TAR);
    // The limit is lifted before the checks and before the next pass, which has to write files of
    // its own.
    full.reset();
    // The hook holds references to duringCut and full, which end with this pass, while the view
    // that stores it lives as long as the fixture. It must not be left set.
    segmentView_.beforeTargetCut = nullptr;

    EXPECT_EQ(duringCut, L"Old target.");
    EXPECT_EQ(TextOf(L"a_Tar.rtf"), c.targetAfter);
    EXPECT_EQ(Doc().GetPathName(), Path(c.documentAfter));
    if (c.diskFullDuringCut) {
      // The first text is the update question and the second the failure. The assertion guards the
      // index used below.
      ASSERT_EQ(ui_.Texts().size(), 2u);
      // The writer tells why the target was not saved.
      EXPECT_TRUE(ui_.Texts()[1].starts_with(L"保存文档失败。")) << ui_.Texts()[1];
      EXPECT_NE(ui_.Texts()[1].find(L"File too large"), std::wstring::npos) << ui_.Texts()[1];
      EXPECT_EQ(Doc().Text().Text(), bilingualText) << "the bilingual file is open again";
    }
  }
}

TEST_F(ViewCommandsTest, ViewTargetWithNoOpensTheTargetFileOrOffersToWriteIt) {
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  // The first No declines the update. As no target file exists, a second question offers to write
  // one, and the second No declines that too, so the document stays where it was.
  ui_.answers = {Answer::No, Answer::No};
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{
                             L"是否更新译文？",
                             L"不存在相应的译文文件（*_Tar.*)，从双语文件中导出译文？"}));
  EXPECT_FALSE(Exists(L"a_Tar.rtf"));
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Bil.rtf"));
  EXPECT_EQ(rt::ProtectMarkup(), 1) << "the bilingual file stays protected";

  // The document is still on the bilingual file, and now a target exists. The same No then opens
  // that file as it is: one question only, and the old text rather than the one the pairs would
  // give.
  WriteRtf(L"a_Tar.rtf", "Old target.");
  ui_.Clear();
  ui_.answers = {Answer::No};
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否更新译文？"});
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.rtf"));
  EXPECT_EQ(Doc().Text().Text(), L"Old target.");
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
}

TEST_F(ViewCommandsTest, ViewSourceWritesTheSourceFileAndTheBilingualCommandGoesBack) {
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  ui_.answers = {Answer::Yes};
  Run(common::cmd::ID_LANGUAGE_ORI);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否更新原文文件？"});
  // From each pair only the part before the "<}" mark is left, and the blank between the pairs
  // stays: "Hello world." and "Second one." are joined by one space.
  EXPECT_EQ(TextOf(L"a_Ori.rtf"), L"Hello world. Second one.");
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Ori.rtf"));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Source);

  // Cleared so that the next check proves the way back asks nothing.
  ui_.Clear();
  Run(common::cmd::ID_LANGUAGE_BIL);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Bil.rtf"));
  // The source view held no translations, so the complete pairs can only have come from reading
  // the bilingual file again.
  EXPECT_EQ(Doc().Text().Text(), kTwoPairs);
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Bilingual);
  EXPECT_EQ(rt::ProtectMarkup(), 1);
}

TEST_F(ViewCommandsTest, ViewSourceInATargetFileGoesBackToTheBilingualFileFirst) {
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  ui_.answers = {Answer::Yes};
  Run(common::cmd::ID_LANGUAGE_TAR);
  ASSERT_EQ(Doc().GetPathName(), Path(L"a_Tar.rtf"));

  // Drops the question of the target view, so that the list below holds just what the second
  // command asked.
  ui_.Clear();
  ui_.answers = {Answer::Yes};
  Run(common::cmd::ID_LANGUAGE_ORI);
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"是否更新原文文件？"});
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Ori.rtf"));
  // The target file holds no English text. Getting both source sentences here shows that the cut
  // was made on the pairs of a_Bil.rtf and not on the text that was open.
  EXPECT_EQ(TextOf(L"a_Ori.rtf"), L"Hello world. Second one.");
}

TEST_F(ViewCommandsTest, BilingualCommandSavesAnUntitledDocumentUnderTheDirectionName) {
  // Set before the command because the direction takes part in the name: with code 12 the untitled
  // document is saved with the prefix 英中. No file dialog reply is queued, as the name is not asked
  // for.
  common::SetDirection(common::Direction::FromCode(L"12"));
  SetText(L"Some text.");
  Run(common::cmd::ID_LANGUAGE_BIL);
  const std::wstring saved = L"VelumirProjects/英中-无标题.rtf";
  EXPECT_EQ(TextOf(saved), L"Some text.");
  EXPECT_EQ(Doc().GetPathName(), Path(saved));
}

// The chosen name of the export decides what is written: a Word format by its extension
// (".doc" when there is none), anything else as the document saves it.
TEST_F(ViewCommandsTest, ExportWritesTheTargetInTheFormatOfTheChosenName) {
  struct Case {
    std::wstring chosen;
    std::wstring wordFile;  // what the converter writes; "" for none
  };
  // For example, "out" has no extension and becomes out.doc through the converter, while "out.txt"
  // leaves wordFile empty and takes the branch that expects no conversion at all.
  const Case cases[] = {{L"out.doc", L"out.doc"},
                        {L"out.docx", L"out.docx"},
                        {L"out", L"out.doc"},
                        {L"out.txt", L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The converter's list grows with each call and ui_.Clear does not touch it, so it is emptied
    // for each case.
    converter_.written.clear();
    OpenFile(L"a_Bil.rtf", kTwoPairs);
    ui_.files = {Path(c.chosen)};
    Run(common::cmd::ID_FILE_OUTPUT_TAR);
    // The dialog proposes the target and opens on its format; the Word formats are offered.
    ASSERT_EQ(ui_.saveOffers.size(), 1u);
    EXPECT_EQ(ui_.saveOffers[0].proposed, Path(L"a_Tar.rtf"));
    std::vector<std::wstring> patterns;
    for (const auto& filter : ui_.saveOffers[0].filters) patterns.push_back(filter.patterns);
    EXPECT_EQ(patterns, (std::vector<std::wstring>{L"*.rtf", L"*.doc", L"*.docx", L"*.txt"}));
    // The target of the project is written whatever name was chosen; the chosen file comes in
    // addition to it.
    EXPECT_EQ(TextOf(L"a_Tar.rtf"), L"你好世界。第二句。");
    if (!c.wordFile.empty()) {
      EXPECT_EQ(converter_.written, std::vector<std::wstring>{Path(c.wordFile)});
      // The recording converter stores the RTF it is given unchanged, which is why a file named
      // .doc or .docx can be read back here as text.
      EXPECT_EQ(TextOf(c.wordFile), L"你好世界。第二句。");
      EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"已另存为Doc文件，您可用相关软件打开它。"});
      // After a Word export the document stays on the RTF target. After a plain text export it
      // moves to the chosen file, and its kind becomes Other.
      EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.rtf"));
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
    } else {
      EXPECT_TRUE(converter_.written.empty());
      const std::string bytes = ReadBytes(c.chosen);
      EXPECT_FALSE(bytes.empty());
      EXPECT_FALSE(bytes.starts_with("{\\rtf")) << "plain text";
      EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Other);
      EXPECT_EQ(Doc().CurrentFilePath(), Path(c.chosen));
      EXPECT_EQ(frame_.GetTitleText(), Path(c.chosen));
    }
  }
}

// The bilingual file of a Word document is a Word file, and so is its target: the export's
// dialog opens on that format, and the target saved under its own name or another of its
// format is that file or its copy, not converted once more.
TEST_F(ViewCommandsTest, AWordTargetSavedInItsOwnFormatIsNotConvertedAgain) {
  // The first name is the proposed target itself, the second another file of the same format,
  // which has to be made by copying.
  for (const wchar_t* chosen : {L"a_Tar.docx", L"copy.docx"}) {
    SCOPED_TRACE(chosen);
    SetText(kTwoPairs);
    ASSERT_TRUE(Doc().OnSaveDocument(Path(L"a_Bil.docx")));
    // The path and the kind are set by hand in place of OpenFile, since the recording converter's
    // ToRtf gives nothing back for a Word file.
    Doc().SetPathName(Path(L"a_Bil.docx"), true);
    doc::SetOpenFileKind(doc::FileKind::Bilingual);
    // Cleared after the setup's own save, so the a_Bil.docx expected below is the save the export
    // command makes, not the one above.
    converter_.written.clear();
    ui_.Clear();
    ui_.files = {Path(chosen)};
    Run(common::cmd::ID_FILE_OUTPUT_TAR);

    ASSERT_EQ(ui_.saveOffers.size(), 1u);
    EXPECT_EQ(ui_.saveOffers[0].proposed, Path(L"a_Tar.docx"));
    EXPECT_EQ(ui_.saveOffers[0].filters.front().patterns, L"*.docx");
    // With copy.docx chosen the list is still these two paths. A third entry would mean the copy
    // went through the converter again.
    EXPECT_EQ(converter_.written, (std::vector<std::wstring>{Path(L"a_Bil.docx"), Path(L"a_Tar.docx")}))
        << "the bilingual file saved, the target written once";
    EXPECT_EQ(TextOf(chosen), L"你好世界。第二句。");
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"已另存为Doc文件，您可用相关软件打开它。"});
    EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.docx"));
  }
}

// A copy the command cannot write is named with the system's reason on a line of its own, and
// what was open stays open: the target view's backup and the export of a Word target in its own
// format, each onto a name that is a folder.
TEST_F(ViewCommandsTest, ACopyThatCannotBeWrittenTellsTheSystemsReason) {
  struct Case {
    const char* name;
    int command;
    std::wstring bilingual;
    std::wstring blocked;  // the folder standing where the copy goes
  };
  const Case cases[] = {
      {"the target view's backup", common::cmd::ID_LANGUAGE_TAR, L"a_Bil.rtf",
       L"a_Bil_Backup.rtf"},
      {"the export of a Word target", common::cmd::ID_FILE_OUTPUT_TAR, L"b_Bil.docx",
       L"copy.docx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bilingual.ends_with(L".rtf")) {
      OpenFile(c.bilingual, kTwoPairs);
    } else {
      // A Word file's bilingual file, as the converter writes it.
      SetText(kTwoPairs);
      ASSERT_TRUE(Doc().OnSaveDocument(Path(c.bilingual)));
      Doc().SetPathName(Path(c.bilingual), true);
      doc::SetOpenFileKind(doc::FileKind::Bilingual);
    }
    // A folder under the copy's name makes opening it for writing fail on any account, and gives a
    // known system reason to look for in the message.
    ASSERT_TRUE(platform::CreateFolders(Path(c.blocked)));
    ui_.Clear();
    // Both kinds of reply are queued for both cases: the target view asks a question, the export
    // asks for a file name.
    ui_.answers = {Answer::Yes};
    ui_.files = {Path(c.blocked)};
    Run(c.command);
    ASSERT_FALSE(ui_.Texts().empty());
    // Only the last text is compared, because the view command shows its update question before
    // the failure.
    EXPECT_EQ(ui_.Texts().back(), L"无法写入文件：" + Path(c.blocked) + L"\nIs a directory");
    EXPECT_EQ(ui_.shown.back().icon, platform::Icon::Error);
  }
}

TEST_F(ViewCommandsTest, ExportWithAConverterThatCannotRunKeepsTheTargetAndGoesOn) {
  converter_.fails = true;
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  ui_.files = {Path(L"out.docx")};
  Run(common::cmd::ID_FILE_OUTPUT_TAR);
  // The converter's own message is the only one: the text that reports a finished export must not
  // follow a failed conversion.
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"converter missing"});
  // Called directly, the conversion reports the failure as -1. This call comes after the texts
  // were compared, since the converter shows its message again.
  EXPECT_EQ(doc::ConvertRtfToDoc(Path(L"a_Tar.rtf"), Path(L"again.doc")), -1);
  EXPECT_EQ(TextOf(L"a_Tar.rtf"), L"你好世界。第二句。");
  EXPECT_FALSE(Exists(L"out.docx"));
  // The target was written before the conversion, so it stays valid and open although out.docx was
  // never made.
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.rtf"));
}

TEST_F(ViewCommandsTest, ExportThroughLibreOfficeWritesTheFormatTheNameAsksFor) {
  doc::LibreOfficeConverter office;
  if (!office.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  client_.UseDocConverter(&office);
  OpenFile(L"a_Bil.rtf", kTwoPairs);
  ui_.files = {Path(L"out.docx")};
  Run(common::cmd::ID_FILE_OUTPUT_TAR);
  EXPECT_EQ(ui_.LastText(), L"已另存为Doc文件，您可用相关软件打开它。");
  // A .docx file is a zip archive, and those start with the letters PK. RTF saved under the wrong
  // extension would fail here.
  EXPECT_TRUE(ReadBytes(L"out.docx").starts_with("PK")) << "an Office Open XML package";
  // The converter above is local and ends before the fixture does, so the client must not keep
  // pointing to it. The fixture's destructor later puts back the one from before the test.
  client_.UseDocConverter(&converter_);
}

TEST_F(ViewCommandsTest, CommandsRefuseWithTheirMessages) {
  struct Case {
    std::wstring file;
    doc::FileKind kind;
    bool tableMode;
    int command;
    std::wstring message;
    std::wstring caption;
  };
  // Table mode is refused with one shared text for all four commands, whatever else would allow
  // them.
  const std::wstring backToTable = doc::kBackToSingleColumnMessage;
  const Case cases[] = {
      {L"a_Bil.rtf", doc::FileKind::Bilingual, true, common::cmd::ID_LANGUAGE_ORI, backToTable, L""},
      {L"a_Bil.rtf", doc::FileKind::Bilingual, true, common::cmd::ID_LANGUAGE_TAR, backToTable, L""},
      {L"a_Bil.rtf", doc::FileKind::Bilingual, true, common::cmd::ID_FILE_OUTPUT_TAR, backToTable, L""},
      {L"a_Bil.rtf", doc::FileKind::Bilingual, true, common::cmd::ID_BIL_FORMAT_TRANSFORM, backToTable,
       L""},
      {L"a_Ori.rtf", doc::FileKind::Source, false, common::cmd::ID_FILE_OUTPUT_TAR,
       L"请先返回到双语对照状态下再显示/导出译文！", L"温馨提示"},
      {L"a_Tar.rtf", doc::FileKind::Target, false, common::cmd::ID_BIL_FORMAT_TRANSFORM,
       L"请先返回到双语对照状态下再进行此操作！", L"温馨提示"},
      {L"a_Ori.rtf", doc::FileKind::Source, false, common::cmd::ID_BIL_FORMAT_TRANSFORM,
       L"请先返回到双语对照状态下再进行此操作！", L"温馨提示"},
      {L"plain.rtf", doc::FileKind::Other, false, common::cmd::ID_BIL_FORMAT_TRANSFORM,
       L"当前文档不是双语文件（*_Bil.*）,不能执行此操作", L""},
      {L"a_Tar.rtf", doc::FileKind::Target, false, common::cmd::ID_LANGUAGE_BIL,
       L"双语文件不存在，请从原文状态创建相应的双语文件（*_Bil.rtf）", L"温馨提示"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_wstring(c.command) + L" " + c.file);
    ui_.Clear();
    // Only the state is set and no file is written, as the refusals depend on the kind and the
    // mode. The last case even needs a_Bil.rtf to be absent: from a_Tar.rtf the command looks for
    // it and reports that it does not exist.
    Doc().SetPathName(Path(c.file), false);
    doc::SetOpenFileKind(c.kind);
    common::SetProjectInfoPath(Path(L"a.vlp"));
    common::SetTableMode(c.tableMode);
    // A refused command still counts as handled, so the result is true; the message is what tells
    // a refusal from success.
    EXPECT_TRUE(Run(c.command));
    ASSERT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
    EXPECT_EQ(ui_.shown[0].caption, c.caption);
    // A refusal must leave markup protection on and the document on its file.
    EXPECT_EQ(rt::ProtectMarkup(), 1);
    EXPECT_EQ(Doc().GetPathName(), Path(c.file));
  }
  EXPECT_FALSE(Exists(L"a_Bil.rtf"));
  EXPECT_FALSE(Exists(L"a_Tar.rtf"));
}

TEST_F(ViewCommandsTest, UpdateStatesFollowTheFileKindAndTheTableMode) {
  struct Case {
    doc::FileKind kind;
    bool tableMode;
    bool source, bilingual, target, exported;  // 32804, 32805, 32802, 32959
  };
  // A view's own command is off while that view is shown. The export is on for the bilingual and
  // the target file but off for the source. In table mode only the bilingual command is on,
  // although the kind is Bilingual there too.
  const Case cases[] = {
      {doc::FileKind::Bilingual, false, true, false, true, true},
      {doc::FileKind::Target, false, false, true, false, true},
      {doc::FileKind::Source, false, false, true, false, false},
      {doc::FileKind::Bilingual, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.tableMode ? " table" : ""));
    doc::SetOpenFileKind(c.kind);
    common::SetTableMode(c.tableMode);
    EXPECT_EQ(Enabled(common::cmd::ID_LANGUAGE_ORI), c.source);
    EXPECT_EQ(Enabled(common::cmd::ID_LANGUAGE_BIL), c.bilingual);
    EXPECT_EQ(Enabled(common::cmd::ID_LANGUAGE_TAR), c.target);
    EXPECT_EQ(Enabled(common::cmd::ID_FILE_OUTPUT_TAR), c.exported);
  }
}

TEST_F(ViewCommandsTest, WithoutAProjectTheViewCommandsOfferTheKnowledgeBases) {
  Doc().SetPathName(Path(L"a_Bil.rtf"), false);
  // An empty path means that no project is bound. Neither view command may then write a file
  // beside the document.
  common::SetProjectInfoPath({});
  Run(common::cmd::ID_LANGUAGE_ORI);
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_FALSE(Exists(L"a_Ori.rtf"));
  EXPECT_FALSE(Exists(L"a_Tar.rtf"));
  // Other messages may be shown here; the update question must not be among them.
  for (const auto& shown : ui_.shown) EXPECT_NE(shown.text, L"是否更新译文？");
}

// Word's view shows the target file and the document follows Word's document.
class WordTargetView : public fakes::FakeWordView {
 public:
  // Changes only what Word reports as its document. The test then expects the command to take path
  // and kind from there.
  void ShowTargetFile() override {
    documentFolder = folder;
    documentName = L"a_Tar.doc";
  }
  std::wstring folder;
};

TEST_F(ViewCommandsTest, InWordModeTheTargetIsWordsTargetDocument) {
  WordTargetView word;
  word.folder = platform::FolderOf(Path(L"a_Bil.doc"));
  Doc().Links().wordView = &word;
  // From here on the target command goes to the Word view and not to the segment view.
  common::TheSettings().workMode = common::WorkMode::Doc;
  Doc().SetPathName(Path(L"a_Bil.doc"), false);
  doc::SetOpenFileKind(doc::FileKind::Bilingual);
  common::SetProjectInfoPath(Path(L"a.vlp"));
  Run(common::cmd::ID_LANGUAGE_TAR);
  EXPECT_EQ(Doc().GetPathName(), Path(L"a_Tar.doc"));
  EXPECT_EQ(Doc().CurrentFilePath(), Path(L"a_Tar.doc"));
  EXPECT_EQ(doc::OpenFileKind(), doc::FileKind::Target);
  // In this mode nothing is asked before the switch.
  EXPECT_TRUE(ui_.shown.empty());
}

TEST(DerivedNames, MarkersAreReplacedInTheFileNameOnly) {
  // The folder x_Bil.d holds the marker too and must stay as it is: only the part after the last
  // slash is changed.
  EXPECT_EQ(doc::ReplaceNameMarker(L"/p/x_Bil.d/a_Bil.rtf", L"_Bil.", L"_Tar."),
            L"/p/x_Bil.d/a_Tar.rtf");
  // Without the marker in the file name the result is empty, even though the folder has one.
  // Callers can tell by this that no name was derived.
  EXPECT_EQ(doc::ReplaceNameMarker(L"/p/x_Bil.d/a.rtf", L"_Bil.", L"_Tar."), L"");
  EXPECT_EQ(doc::InsertNameMarker(L"/p/v1.2/a.txt", L"_Bil"), L"/p/v1.2/a_Bil.txt");
  // The dot in v1.2 belongs to the folder and is no extension. A name without an extension gets
  // .rtf, while the .txt above is kept.
  EXPECT_EQ(doc::InsertNameMarker(L"/p/v1.2/a", L"_Tar"), L"/p/v1.2/a_Tar.rtf");
  // A _Ref or _Ori marker is replaced by _Bil; a name with neither gets _Bil inserted before its
  // extension.
  EXPECT_EQ(doc::BilingualNameOf(L"/p/a_Ref.rtf"), L"/p/a_Bil.rtf");
  EXPECT_EQ(doc::BilingualNameOf(L"/p/a_Ori.doc"), L"/p/a_Bil.doc");
  EXPECT_EQ(doc::BilingualNameOf(L"/p/a.doc"), L"/p/a_Bil.doc");
}

}  // namespace
