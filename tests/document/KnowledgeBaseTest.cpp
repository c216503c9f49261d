// Knowledge bases: direction names, the creation dialog's logic, the seven files of a new
// knowledge base, opening and remembering, and the start-up fallbacks.
#include <algorithm>
#include <functional>

#include "DocTestSupport.h"
#include "common/Direction.h"
#include "common/LangCodes.h"
#include "common/Settings.h"
#include "document/KnowledgeBaseNames.h"
#include "document/LibDialogs.h"
#include "platform/File.h"

namespace {

using doc::CVelumirDoc;
using platform::Answer;

// Gives the text as UTF-16 with the low byte first and without a byte order mark, so callers add
// the mark themselves. 中 (4E2D) becomes the bytes 2D 4E. Characters beyond 16 bits would be cut,
// and the texts here have none.
std::string Utf16(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
  }
  return out;
}

// Runs the creation and choice dialogs through client callbacks. A test that does not call
// AcceptCreation has no dialog to accept, which counts as a cancelled creation.
class KnowledgeBaseTest : public doc_test::DocTest {
 protected:
  ~KnowledgeBaseTest() override {
    // The callback from AcceptCreation captures this fixture, while the client belongs to the base
    // class and lives longer, so it is cleared here.
    client_.libNew = nullptr;
    client_.libSelect = nullptr;
  }
  // The creation dialog accepts with what edit did to its fields; counts its showings.
  void AcceptCreation(std::function<void(doc::LibNewPresenter&)> edit = {}) {
    // Holds its own copy of edit, because the dialog is shown long after AcceptCreation has
    // returned.
    client_.libNew = [this, edit](doc::LibNewPresenter& dialog) {
      // Counted before edit runs, so an edit sees 1 at the first showing and can act differently
      // at the next.
      ++dialogShown_;
      if (edit) edit(dialog);
      return true;
    };
  }
  // A knowledge base's folder and files share one name. The result is relative; Path() turns it
  // into the full path that the configuration is expected to hold.
  std::wstring KbFile(const std::wstring& name, const std::wstring& extension) const {
    return L"KnowledgeLibs/" + name + L"/" + name + extension;
  }
  int dialogShown_ = 0;
};

TEST_F(KnowledgeBaseTest, DirectionNamesCodesAndSuffixes) {
  EXPECT_EQ(doc::DirectionName(L"12"), L"英中");
  EXPECT_EQ(doc::DirectionName(L"2U"), L"中土");
  // The code comes from the leading characters. "英文资料" yields just "1", as its second character
  // names no language, "项目" yields nothing, and a lone "英" counts for both sides.
  const std::pair<std::wstring, std::wstring> names[] = {
      {L"中英", L"21"}, {L"项目", L""}, {L"英文资料", L"1"}, {L"英", L"11"}, {L"日中", L"32"}};
  for (const auto& [name, code] : names) EXPECT_EQ(doc::DirectionCodeFromName(name), code) << name;
  // Language B has no suffix: as the source it leaves "-CN" with its dash, as the target it leaves
  // "EN" without one. A code with a single side gives no suffix at all.
  const std::pair<std::wstring, std::wstring> suffixes[] = {
      {L"12", L"EN-CN"}, {L"1Y", L"EN-AR"}, {L"1", L""}, {L"B2", L"-CN"}, {L"1B", L"EN"}};
  for (const auto& [code, suffix] : suffixes)
    EXPECT_EQ(common::LanguageSuffix(common::Direction::FromCode(code), 1), suffix) << code;
  EXPECT_EQ(doc::GrandparentFolderName(L"/p/VelumirProjects/英中/report/report_Bil.rtf"),
            L"英中");
  // With one folder in the path there is no grandparent, and that folder's name is returned
  // instead.
  EXPECT_EQ(doc::GrandparentFolderName(L"report/a.rtf"), L"report");
}

TEST_F(KnowledgeBaseTest, KnowledgeBaseForDirectionTakesTheSettingsOnlyForTheirDirections) {
  EXPECT_EQ(doc::KnowledgeBaseForDirection(common::Direction::FromCode(L"12")),
            L"英中专利智能知识库/英中专利智能知识库.idx");
  // Lib-EC is read for direction 12 and Lib-CE for 21. Direction 31 below still gets its built-in
  // name although both are set.
  SetConfig(L"LIB", L"Lib-EC", L"mine/mine.idx");
  SetConfig(L"LIB", L"Lib-CE", L"back/back.idx");
  EXPECT_EQ(doc::KnowledgeBaseForDirection(common::Direction::FromCode(L"12")),
            L"mine/mine.idx");
  EXPECT_EQ(doc::KnowledgeBaseForDirection(common::Direction::FromCode(L"21")),
            L"back/back.idx");
  EXPECT_EQ(doc::KnowledgeBaseForDirection(common::Direction::FromCode(L"31")),
            L"日英专利智能知识库/日英专利智能知识库.idx");
}

TEST_F(KnowledgeBaseTest, CreationDialogFollowsListsAndName) {
  doc::LibNewPresenter dialog;
  dialog.OnInitDialog(common::Direction::FromCode(L"12"));
  EXPECT_EQ(dialog.form.name, L"英中专利智能知识库");
  EXPECT_EQ(dialog.form.folder, Path(L"KnowledgeLibs/英中专利智能知识库/"));
  EXPECT_EQ(dialog.form.sourcePosition, 1);
  EXPECT_EQ(dialog.form.targetPosition, 2);
  // One list change rebuilds all that derives from the direction: code, name, folder and the file
  // names.
  dialog.OnSelchangeSource(3);  // Japanese
  EXPECT_EQ(dialog.form.direction, L"32");
  EXPECT_EQ(dialog.form.name, L"日中专利智能知识库");
  EXPECT_EQ(dialog.form.folder, Path(L"KnowledgeLibs/日中专利智能知识库/"));
  EXPECT_EQ(dialog.form.indexFile, L"日中专利智能知识库.idx");
  EXPECT_EQ(dialog.form.userFile, L"日中专利智能知识库.Usr");
  EXPECT_EQ(dialog.form.libFile, L"日中专利智能知识库.Sat");
  // A typed name gives a folder relative to the program's, whereas the name the dialog proposed
  // came with a full path.
  dialog.OnChangeName(L"英中电子");
  EXPECT_EQ(dialog.form.folder, L"KnowledgeLibs/英中电子/");

  doc::LibNewPresenter unknown;
  // A code with one language is treated as no direction: the user is told and the form stays
  // empty.
  unknown.OnInitDialog(common::Direction::FromCode(L"1"));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"当前翻译方向不明！"});
  EXPECT_TRUE(unknown.form.name.empty());
}

// Both lists start at "请选择" when there is no direction; each choice is combined with what
// the other list shows, in either order.
TEST_F(KnowledgeBaseTest, FromNoDirectionChoosingBothLanguagesCompletesTheDirection) {
  const std::wstring unknown = L"当前翻译方向不明！";
  for (const bool sourceFirst : {true, false}) {
    SCOPED_TRACE(sourceFirst ? "source first" : "target first");
    // Step 0 picks the source when sourceFirst is true and the target otherwise, and step 1 picks
    // the other list. Both rounds thus make the same two choices in opposite order.
    auto choose = [sourceFirst](auto& dialog, int step) {
      if ((step == 0) == sourceFirst) dialog.OnSelchangeSource(1);  // 英文
      else dialog.OnSelchangeTarget(2);                              // 中文
    };
    common::SetDirection({});
    ui_.Clear();
    std::vector<std::wstring> created;
    // The callback that would create the knowledge base just notes the direction, so the test sees
    // when and with what it is called.
    doc::LibSelectPresenter select([&](const std::wstring& d) { created.push_back(d); });
    select.OnInitDialog(common::Direction());
    choose(select, 0);
    // The half choice stays shown; "新建" refuses it.
    EXPECT_EQ(sourceFirst ? select.form.sourcePosition : select.form.targetPosition,
              sourceFirst ? 1 : 2);
    select.OnNew();
    EXPECT_TRUE(created.empty());
    // Opening without a direction, the half choice and the refused "新建" have brought the message
    // three times by now. The completing choice must not add a fourth.
    EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{unknown, unknown, unknown}));
    choose(select, 1);
    EXPECT_EQ(ui_.Texts().size(), 3u);
    EXPECT_EQ(select.form.direction, L"12");
    EXPECT_EQ(select.form.sourcePosition, 1);
    EXPECT_EQ(select.form.targetPosition, 2);
    // No knowledge base exists for direction 12 yet, so the dialog offers creation instead of a
    // plain OK.
    EXPECT_EQ(select.OkLabel(), L"新建");
    select.OnNew();
    EXPECT_EQ(created, std::vector<std::wstring>{L"12"});
    EXPECT_EQ(ui_.Texts().size(), 3u);

    doc::LibNewPresenter create;
    create.OnInitDialog(common::Direction());
    choose(create, 0);
    choose(create, 1);
    EXPECT_EQ(create.form.direction, L"12");
    EXPECT_EQ(create.form.name, L"英中专利智能知识库");
    EXPECT_EQ(create.form.folder, Path(L"KnowledgeLibs/英中专利智能知识库/"));
    EXPECT_EQ(create.form.indexFile, L"英中专利智能知识库.idx");
  }
}

TEST_F(KnowledgeBaseTest, CreationWithoutADirectionTakesTheTwoChosenLanguages) {
  common::SetDirection({});
  // The target is chosen before the source, so the direction is complete only after the second
  // call.
  AcceptCreation([](doc::LibNewPresenter& dialog) {
    dialog.OnSelchangeTarget(2);
    dialog.OnSelchangeSource(1);
  });
  // With true as the second argument the new knowledge base is opened at once; with false the user
  // is asked first.
  ASSERT_TRUE(Doc().Bases().Create(common::Direction(), true));
  EXPECT_EQ(dialogShown_, 1);
  EXPECT_EQ(ui_.LastText(), L"新建知识库成功并已打开。");
  // Opening also makes the direction chosen in the dialog the current one, although Create was
  // called with none.
  EXPECT_EQ(common::TheDirection().Code(), L"12");
  EXPECT_EQ(Config(L"RQX60", L"Lib"), Path(KbFile(L"英中专利智能知识库", L".idx")));
}

TEST_F(KnowledgeBaseTest, NewKnowledgeBaseHasItsSevenFilesAndOpens) {
  AcceptCreation([](doc::LibNewPresenter& dialog) { dialog.form.comment = L"说明"; });
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
  const std::wstring name = L"英中专利智能知识库";
  // The index is a profile file in UTF-16 with a byte order mark, and its Comment is what was
  // entered in the dialog.
  EXPECT_EQ(ReadBytes(KbFile(name, L".idx")),
            "\xFF\xFE" + Utf16(L"[KX-Lib]\r\nVersion=V6.0\r\nDirection=12\r\nLibName=" + name +
                               L"\r\nComment=说明\r\n"));
  // The six files beside the index. The text files start with just a byte order mark; .Bnd and
  // .pec are created empty.
  const std::pair<std::wstring, std::string> others[] = {
      {L".Kxd", "\xFF\xFE"}, {L".Usr", "\xFF\xFE"}, {L".Kxu", "\xFF\xFE"},
      {L".Bnd", ""},         {L".pec", ""},         {L".pws", "\xFF\xFE"}};
  for (const auto& [extension, bytes] : others) {
    EXPECT_TRUE(platform::FileExists(Path(KbFile(name, extension)))) << extension;
    EXPECT_EQ(ReadBytes(KbFile(name, extension)), bytes) << extension;
  }
  EXPECT_EQ(ui_.LastText(), L"新建知识库成功并已打开。");
  EXPECT_EQ(common::TheDirection().Code(), L"12");
  // Opening leaves its traces in several places that have to agree: the remembered path and
  // direction, the display name and the status pane.
  EXPECT_EQ(Config(L"RQX60", L"Lib"), Path(KbFile(name, L".idx")));
  EXPECT_EQ(Config(L"RQX60", L"S2T"), L"12");
  EXPECT_EQ(doc::LibDisplayName(), name);
  EXPECT_EQ(frame_.GetStatusText(2), L"《" + name + L"》");
}

TEST_F(KnowledgeBaseTest, RelativeFolderAndChangedDirectionAreUsed) {
  // Swaps the languages one list at a time, passing through a moment with the same position in
  // both. The direction from the dialog must win over the 12 given to Create.
  AcceptCreation([](doc::LibNewPresenter& dialog) {
    dialog.OnSelchangeSource(2);
    dialog.OnSelchangeTarget(1);
  });
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
  EXPECT_EQ(platform::ReadProfileString(L"KX-Lib", L"Direction", L"", 50,
                                        Path(KbFile(L"中英专利智能知识库", L".idx"))),
            L"21");
  EXPECT_EQ(common::TheDirection().Code(), L"21");

  // The changed name puts a relative folder into the form, and the file is expected below the
  // test's own folder.
  AcceptCreation([](doc::LibNewPresenter& dialog) { dialog.OnChangeName(L"中英电子"); });
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"21"), false));
  EXPECT_TRUE(platform::FileExists(Path(KbFile(L"中英电子", L".idx"))));
}

TEST_F(KnowledgeBaseTest, NameOfAnotherDirectionIsRefusedAndTheDialogReturns) {
  AcceptCreation([this](doc::LibNewPresenter& dialog) {
    EXPECT_EQ(dialog.form.direction, L"12");
    // Sets the field directly and only at the first showing. Doing so each time would have the
    // name refused again and again.
    if (dialogShown_ == 1) dialog.form.name = L"日中专利";
  });
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  EXPECT_EQ(dialogShown_, 2);
  EXPECT_EQ(ui_.Texts().front(), L"知识库文件名与所选翻译方向不符");
  // The refusal comes before anything is written, so no folder with the wrong name is left behind.
  EXPECT_FALSE(platform::FolderExists(Path(L"KnowledgeLibs/日中专利")));
}

TEST_F(KnowledgeBaseTest, ExistingKnowledgeBaseKeepsItsRecordsAndUserEntries) {
  const std::wstring name = L"英中专利智能知识库";
  AcceptCreation();
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  // Contents that a fresh knowledge base would not have, so overwriting either file would show.
  const std::string records = "records of many sentences";
  const std::string user = "\xFF\xFE" + Utf16(L"word^词\r\n");
  WriteBytes(KbFile(name, L".pec"), records);
  WriteBytes(KbFile(name, L".Usr"), user);

  ui_.Clear();
  // No to the existing index stops there, yet Create still returns true: the knowledge base is
  // present, and that is not a cancellation.
  ui_.answers = {Answer::No};
  EXPECT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"该知识库索引文件已经存在，是否继续？"});

  // Yes continues over the existing index, No then declines to open it. Records and user entries
  // must come through byte for byte.
  ui_.answers = {Answer::Yes, Answer::No};
  EXPECT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  EXPECT_EQ(ReadBytes(KbFile(name, L".pec")), records);
  EXPECT_EQ(ReadBytes(KbFile(name, L".Usr")), user);
  EXPECT_EQ(ui_.LastText(), L"新知识库已经创建好，是否打开它?");
}

TEST_F(KnowledgeBaseTest, CancelledCreationChangesNothing) {
  // False together with the missing folder shows that the dialog comes before any writing.
  EXPECT_FALSE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
  EXPECT_FALSE(platform::FolderExists(Path(L"KnowledgeLibs")));
}

TEST_F(KnowledgeBaseTest, OpeningARememberedPathDoesNotReopen) {
  // No such file is created here. The call succeeds because the path equals the remembered one,
  // which is compared before any attempt to open.
  SetConfig(L"RQX60", L"Lib", L"/kb/a.idx");
  EXPECT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(L"12"), L"/kb/a.idx"));
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"该知识库已打开!"});
}

TEST_F(KnowledgeBaseTest, FailedOpenOffersCreation) {
  // Ok acknowledges the failed opening and No declines the offer to create. The call then returns
  // false and the configuration stays untouched.
  ui_.answers = {Answer::Ok, Answer::No};
  EXPECT_FALSE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(L"12"),
                                           Path(L"none/none.idx")));
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{L"无法打开指定知识库文件",
                                                    L"未能打开指定知识库，新建？"}));
  EXPECT_EQ(Config(L"RQX60", L"Lib"), L"<missing>");
}

TEST_F(KnowledgeBaseTest, LongPathIsUsedButNotRemembered) {
  // The path has 506 characters: the slash, 501 letters and ".idx". The empty name makes the
  // display fall back to the direction, here "中英方向".
  Doc().Bases().Remember(common::Direction::FromCode(L"21"),
                              L"", L"/" + std::wstring(501, L'a') + L".idx");
  EXPECT_EQ(ui_.LastText(), L"知识库路径名太长，不能正确记忆");
  EXPECT_EQ(doc::LibDisplayName(), L"中英方向");
  EXPECT_EQ(common::TheDirection().Code(), L"21");
  // Just the remembering is skipped; the direction and the display name above were still set for
  // this session.
  EXPECT_EQ(Config(L"RQX60", L"Lib"), L"<missing>");
}

TEST_F(KnowledgeBaseTest, FirstStartTakesTheEditionKnowledgeBaseEvenWhileItIsMissing) {
  struct Case {
    const wchar_t* exe;
    const wchar_t* lib;
  };
  // The program's name selects the edition. Of these three, the one with "JUX" leads to a
  // different knowledge base.
  for (const Case& c : {Case{L"Velumir", L"英中专利智能知识库"},
                        Case{L"Velumir-QEV 6.0", L"英中专利智能知识库"},
                        Case{L"Velumir-JUX 6.0", L"英中科技智能知识库"}}) {
    SCOPED_TRACE(c.exe);
    ui_.Clear();
    // Every round leaves a direction and a remembered path behind, so they are cleared to make the
    // next one a first start again.
    common::SetDirection({});
    SetConfig(L"RQX60", L"Lib", L"");
    SetConfig(L"RQX60", L"S2T", L"");
    Doc().OpenLastKnowledgeBase(folder_.Wide(), c.exe);
    EXPECT_EQ(common::TheDirection().Code(), L"12");
    // The path is remembered although nothing exists there, and the user is told that it could not
    // be opened.
    EXPECT_EQ(Config(L"RQX60", L"Lib"),
              Path(L"KnowledgeLibs/" + std::wstring(c.lib) + L"/" + c.lib + L".idx"));
    EXPECT_EQ(Config(L"RQX60", L"S2T"), L"12");
    ASSERT_GE(ui_.Texts().size(), 2u);
    EXPECT_EQ(ui_.Texts().back().substr(0, 14), L"未能打开本软件自带英中知识库");
  }
}

TEST_F(KnowledgeBaseTest, AFailedRememberedKnowledgeBaseFallsBackToTheEditionOne) {
  AcceptCreation();
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  // The remembered path leads nowhere and its direction differs from the edition's, so the checks
  // below can tell which of the two was used.
  SetConfig(L"RQX60", L"Lib", Path(L"gone/gone.idx"));
  SetConfig(L"RQX60", L"S2T", L"21");
  ui_.Clear();
  Doc().OpenLastKnowledgeBase(folder_.Wide(), L"Velumir");
  const auto texts = ui_.Texts();
  EXPECT_TRUE(std::ranges::any_of(texts, [](const std::wstring& text) {
    return text.starts_with(L"未能打开上次使用的知识库");
  }));
  // The edition's knowledge base was created above and opens, so the second failure message must
  // not appear.
  EXPECT_FALSE(std::ranges::any_of(texts, [](const std::wstring& text) {
    return text.starts_with(L"未能打开本软件自带英中知识库");
  }));
  // The direction follows the knowledge base that was opened, not the remembered 21.
  EXPECT_EQ(common::TheDirection().Code(), L"12");
  EXPECT_EQ(doc::LibDisplayName(), L"英中专利智能知识库");
  EXPECT_EQ(Config(L"RQX60", L"Lib"),
            Path(L"KnowledgeLibs/英中专利智能知识库/英中专利智能知识库.idx"));
}

TEST_F(KnowledgeBaseTest, StartUpOpensTheRememberedKnowledgeBase) {
  AcceptCreation();
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
  // Creation has already set the display name. It is cleared so that the last check can pass only
  // if the start opens the knowledge base again.
  doc::SetLibDisplayName({});
  ui_.Clear();
  Doc().OpenLastKnowledgeBase(folder_.Wide(), L"Velumir");
  // These four characters begin the failure messages for both the remembered and the edition's
  // knowledge base, so neither may appear.
  for (const auto& text : ui_.Texts()) EXPECT_NE(text.substr(0, 4), L"未能打开") << text;
  EXPECT_EQ(doc::LibDisplayName(), L"英中专利智能知识库");
}

TEST_F(KnowledgeBaseTest, StatusPanesShowKnowledgeBaseAndProject) {
  // The version ending "V5" is left out of the status pane.
  doc::SetLibDisplayName(L"英中专利智能知识库V5");
  Doc().ShowProjectTitle();
  EXPECT_EQ(frame_.GetStatusText(2), L"《英中专利智能知识库》");
  EXPECT_EQ(frame_.GetStatusText(1), L"当前项目：");
  doc::SetLibDisplayName({});
  common::SetDirection(common::Direction::FromCode(L"21"));
  // The project pane is built from the two folders above the library file, "中英" and "report". With
  // the display name empty, the other pane falls back to "中英".
  memory::SetProjectLibraryPath(L"/p/VelumirProjects/中英/report/report.idx");
  Doc().ShowProjectTitle();
  EXPECT_EQ(frame_.GetStatusText(2), L"《中英》");
  EXPECT_EQ(frame_.GetStatusText(1), L"项目：中英/report");
}

TEST_F(KnowledgeBaseTest, ChoiceDialogOffersCreationWithoutADefault) {
  doc::LibSelectPresenter dialog;
  dialog.OnInitDialog(common::Direction::FromCode(L"12"));
  EXPECT_TRUE(dialog.newFlag);
  EXPECT_EQ(dialog.OkLabel(), L"新建");
  EXPECT_TRUE(dialog.form.name.empty());
  // Position 0 is the prompt and no language: the user is told, and the direction chosen before
  // stays in the form.
  dialog.OnSelchangeSource(0);
  EXPECT_EQ(ui_.LastText(), L"当前翻译方向不明！");
  EXPECT_EQ(dialog.form.direction, L"12");

  AcceptCreation();
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), false));
  // Opening the dialog again looks for the knowledge base afresh; now that one exists for 12, it
  // is offered and the button becomes a plain OK.
  dialog.OnInitDialog(common::Direction::FromCode(L"12"));
  EXPECT_FALSE(dialog.newFlag);
  EXPECT_EQ(dialog.OkLabel(), L"确定");
  EXPECT_EQ(dialog.form.name, L"英中专利智能知识库");
}

TEST_F(KnowledgeBaseTest, ChoosingTheOpenDirectionIsRefused) {
  AcceptCreation();
  ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
  // Accepts the dialog unchanged. Its selection is then the knowledge base in use, so the command
  // reports that instead of opening it twice.
  client_.libSelect = [](doc::LibSelectPresenter&) { return true; };
  ui_.Clear();
  Doc().Bases().OnSelect();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"该知识库已经打开正在使用。"});
}

}  // namespace
