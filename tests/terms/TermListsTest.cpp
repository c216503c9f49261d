// The project, sentence and user term lists over a real dictionary member: the term file as
// other programs and our writer leave it, sorted adds and their merge modes, the dictionary
// tables each list keeps in step, and the commands with their messages.
#include "fakes/ScriptedClients.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "dict/CDict.h"
#include "dict/DictFiles.h"
#include "dict/DictTestSupport.h"
#include "document/DocGlobals.h"
#include "platform/Clipboard.h"
#include "platform/Paths.h"
#include "services/aids/AdjustMeansEntry.h"
#include "terms/TermTables.h"

namespace {

using dict_test::ReadBytes;
using dict_test::ValueOf;

// Empty columns still leave their carets, so a row with a source and a target only reads
// "abc^def^^^".
std::wstring Joined(const terms::TermRow& row) { return terms::JoinRow(row); }

// Fixture with a real dictionary under the three lists: the tables ask for it through a callback,
// and each test compares the rows, the dictionary tables and the bytes of the term file after one
// command. Messages and questions are read back from the scripted ui.
class TermListsTest : public dict_test::DictTest {
 protected:
  void SetUp() override {
    DictTest::SetUp();
    WriteSideLists();
    PackBnd(Prog(L"engkx.bnd"), {L"power^电源^|^n^|", L"valve^阀^|^n^|"});
    // A fatal failure here skips the test body, which matters because Member() dereferences what
    // Open fills in.
    ASSERT_TRUE(holder.Open(IndexPath(), common::Direction::FromCode(L"12")));
    // The callback hands out the address of holder, so the lists and the tests look at the same
    // dictionary tables.
    tables = std::make_unique<terms::TermTables>(terms::TermDictionary([this] { return &holder; }));
    tables->postShowTab = [this](int tab) { shownTabs.push_back(tab); };
  }
  void TearDown() override {
    // The lists go first, while the dictionary they point to and the base fixture are still whole.
    tables.reset();
    DictTest::TearDown();
  }

  terms::Terms& Project() { return tables->Project(); }
  terms::TermsSent& Sentence() { return tables->Sentence(); }
  terms::TermsUser& User() { return tables->User(); }
  // Valid only after SetUp has opened the holder.
  dict::IDict& Member() { return *holder.member; }

  // The rows of a list, each as its five columns joined.
  static std::vector<std::wstring> RowsOf(const terms::TermList& list) {
    std::vector<std::wstring> rows;
    for (const terms::TermRow& row : list.Rows()) rows.push_back(Joined(row));
    return rows;
  }
  // A project term file with these lines, bound and loaded.
  void OpenProject(const std::vector<std::wstring>& lines) {
    // The file is written as .ter but opened by the .vlp name, so each use also passes through the
    // change of extension. The ASSERT leaves this helper alone: the calling test runs on after a
    // failure.
    WriteUtf16(Kb(L"patent.ter"), lines);
    ASSERT_EQ(Project().OpenTermFile(Kb(L"patent.vlp")), 1);
  }
  // The entry dialog answers OK with these fields (and records what it was given).
  void EnterInDialog(terms::TermRow entered) {
    // The row is captured by value because the answer runs later, inside the command, when the
    // parameter is gone. The answer stays in force until the next call replaces it.
    entryDialog_.answer = [this, entered](aids::AdjustMeansEntry& entry) {
      // Recorded before the entry is overwritten, so given holds what the command offered, not
      // what was typed.
      given.push_back(entry.word + L"^" + entry.translation + L"^" + entry.association + L"^" +
                      entry.partOfSpeech + L"^" + entry.other);
      entry = {entered[0], entered[1], entered[2], entered[3], entered[4]};
      return true;
    };
  }

  dict::CDict holder;
  // Declared after holder, so it is destroyed before it even if TearDown did not run.
  std::unique_ptr<terms::TermTables> tables;
  std::vector<int> shownTabs;
  // One element for each time the dialog was shown, its five fields joined by carets.
  std::vector<std::wstring> given;
  fakes::ScriptedTermsClient entryDialog_;
};

// ---------------------------------------------------------------- reading the file

struct LoadCase {
  const char* name;
  std::string bytes;
  // The expected rows, in file order; a line that gives no row is simply missing here.
  std::vector<std::wstring> rows;
  std::vector<std::pair<std::wstring, std::wstring>> table;  // key, value or "<absent>"
  // The direction under which the file is loaded; the default is the one SetUp opens the
  // dictionary with.
  std::wstring direction = L"12";
};

// Each case loads over the one before with append off, so the table must be emptied each time:
// "abc" is expected absent in the case without targets although earlier cases stored it.
TEST_F(TermListsTest, TermFilesAsTheyComeLoadIntoListAndProjectTable) {
  using dict_test::Utf16LeFile;
  const std::vector<std::wstring> two = {L"abc^def", L"xyz^uvw^a^S^o"};
  // The row is padded to five columns but the table is not: "abc^def" is listed as "abc^def^^^"
  // and stored as plain "def".
  const std::vector<std::wstring> twoRows = {L"abc^def^^^", L"xyz^uvw^a^S^o"};
  const std::vector<std::pair<std::wstring, std::wstring>> twoTable = {{L"abc", L"def"},
                                                                       {L"xyz", L"uvw^a^S^o"}};
  // List and table part ways in the later cases. A sixth field is dropped from the row but kept in
  // the table value. A source of two words also stores its first word with an empty value, as
  // "check" for "check valve". A source given twice keeps both rows, while the table merges them
  // with the later target in front, "y|x^|^^|". The Korean source is stored a second time without
  // its space.
  const LoadCase cases[] = {
      {"CR LF", Utf16LeFile(two, "\r\n"), twoRows, twoTable},
      {"LF", Utf16LeFile(two), twoRows, twoTable},
      {"no last line end", "\xFF\xFE" + platform::WideToUtf16LE(L"abc^def\nxyz^uvw^a^S^o"), twoRows,
       twoTable},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + platform::WideToUtf8(L"abc^def\r\nxyz^uvw^a^S^o\r\n"),
       twoRows, twoTable},
      {"lines without a target",
       Utf16LeFile({L"abc^^x", L"no caret", L"blank^ ^x", L"", L"ok^好"}),
       {L"ok^好^^^"},
       {{L"abc", L"<absent>"}, {L"blank", L"<absent>"}, {L"ok", L"好"}}},
      {"six fields",
       Utf16LeFile({L"check valve^止回阀^a^S^o^six"}),
       {L"check valve^止回阀^a^S^o"},
       {{L"check valve", L"止回阀^a^S^o^six"}, {L"check", L""}}},
      {"a source twice", Utf16LeFile({L"abc^x", L"abc^y"}), {L"abc^x^^^", L"abc^y^^^"},
       {{L"abc", L"y|x^|^^|"}}},
      {"Korean two-word source", Utf16LeFile({L"반도체 장치^semiconductor device^^S^"}),
       {L"반도체 장치^semiconductor device^^S^"},
       {{L"반도체 장치", L"semiconductor device^^S^"}, {L"반도체장치", L"semiconductor device^^S^"}},
       L"41"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the load, so that the file is read under the case's own direction.
    common::SetDirection(common::Direction::FromCode(c.direction));
    Write(Kb(L"case.ter"), c.bytes);
    ASSERT_TRUE(Project().LoadTermFile(Kb(L"case.ter"), false));
    EXPECT_EQ(RowsOf(Project()), c.rows);
    for (const auto& [key, value] : c.table) EXPECT_EQ(ValueOf(Member().projectTermTable, key), value) << key;
  }
  EXPECT_TRUE(ui.Texts().empty());
  // Loading also records the path globally, and the last case's file is the one left there.
  EXPECT_EQ(common::ProjectTermPath(), Kb(L"case.ter"));
}

// Appended rows keep their file order and are not sorted: "b" stays before "a", and both stand
// above "zz". The table keeps the entry of the earlier file as well.
TEST_F(TermListsTest, AppendPutsTheFileAboveTheListedRows) {
  OpenProject({L"zz^1"});
  WriteUtf16(Kb(L"more.ter"), {L"b^2", L"a^3"});
  ASSERT_TRUE(Project().LoadTermFile(Kb(L"more.ter"), true));
  EXPECT_EQ(RowsOf(Project()), (std::vector<std::wstring>{L"b^2^^^", L"a^3^^^", L"zz^1^^^"}));
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"zz"), L"1");
}

// A failed load reports once and must leave both the rows and the table as they were, so the old
// terms go on working.
TEST_F(TermListsTest, AnUnreadableFileChangesNothing) {
  OpenProject({L"abc^def"});
  EXPECT_FALSE(Project().LoadTermFile(Kb(L"missing.ter"), false));
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(terms::kTermFileError)});
  EXPECT_EQ(RowsOf(Project()), std::vector<std::wstring>{L"abc^def^^^"});
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"abc"), L"def");
}

TEST_F(TermListsTest, PathRules) {
  // The suffix is taken off the file name only; the same "_Bil" in the folder name stays.
  EXPECT_EQ(terms::DocumentTermPath(L"/p/a_Bil.x/patent_Bil.rtf"), L"/p/a_Bil.x/patent.ter");
  EXPECT_EQ(terms::DocumentTermPath(L"/p/patent_Ori.docx"), L"/p/patent.ter");
  // The dot belongs to the folder, so the name has no extension to replace and the result is
  // empty.
  EXPECT_EQ(terms::WithTermExtension(L"/p/x.y/noextension"), L"");
  // A dot with nothing before it does not count as an extension either.
  EXPECT_EQ(terms::WithTermExtension(L".vlp"), L"");
  EXPECT_EQ(Project().OpenTermFile(L""), 0);
  // A path that yields no term file name returns 0 and shows no tab, which the empty shownTabs
  // below confirms.
  EXPECT_EQ(Project().OpenTermFile(L"/p/x.y/noextension"), 0);
  EXPECT_TRUE(shownTabs.empty());
  // A term file without terms still opens, is bound, and brings its tab forward.
  OpenProject({});
  EXPECT_EQ(Project().BoundPath(), Kb(L"patent.ter"));
  EXPECT_EQ(shownTabs, std::vector<int>{terms::kProjectTermsTab});
}

// ---------------------------------------------------------------- writing it

TEST_F(TermListsTest, SaveWritesFiveFieldsALineAndAnEmptyListAsTheMarkAlone) {
  OpenProject({});
  ASSERT_EQ(Project().SaveTerms(), 1);
  // Only the two bytes of the UTF-16LE mark are left, with no empty line after them.
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")), "\xFF\xFE");
  Project().AddTerm(L"abc^def^^S^", terms::kMergeNewFirst, true, true);
  Project().AddTerm(L"check valve^止回阀", terms::kMergeNewFirst, true, true);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")),
            dict_test::Utf16LeFile({L"abc^def^^S^", L"check valve^止回阀^^^"}));
  // The save rebuilt the dictionary from the rows, prefixes included.
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"check valve"), L"止回阀^^^");
  // The prefix entry has an empty value, which differs from "<absent>": it tells that a longer
  // term begins with this word.
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"check"), L"");
}

TEST_F(TermListsTest, AFailedSaveKeepsTheTermsInTheDictionaryAndMakesNoFile) {
  OpenProject({L"abc^def"});
  // With the bound file gone the save has to fail; it must not create the file anew.
  platform::RemoveFile(Kb(L"patent.ter"));
  EXPECT_EQ(Project().SaveTerms(), 0);
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(terms::kTermFileError)});
  EXPECT_FALSE(platform::FileExists(Kb(L"patent.ter")));
  // The value was "def" after loading. The padded "def^^^" shows that the table was rebuilt from
  // the rows although the file could not be written.
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"abc"), L"def^^^");
}

// ---------------------------------------------------------------- adding

TEST_F(TermListsTest, AddKeepsCodeUnitOrderAndMergesByMode) {
  // One add to a list holding the single row "abc^x^^S^". The result is what AddTerm returns,
  // which is not always what the list holds afterwards.
  struct AddCase {
    const char* name;
    std::wstring line;
    // As the cases show, 1 puts the new alternatives first, 2 replaces the row and 3 puts the
    // existing alternatives first.
    int mode;
    std::wstring result;
    std::vector<std::wstring> rows;
  };
  // Order is by code unit, so "Abc" (0x41) comes before "abc" (0x61). In a merge, "abc^y" onto
  // "abc^x^^S^" under mode 1 gives "y|x", a bare "|" where both sides are empty, and a plain "S"
  // for the part of speech. Under mode 2 a line of three fields is handed back as given and the
  // row stays as it was.
  const AddCase cases[] = {
      {"capital first", L"Abc^A", 1, L"Abc^A", {L"Abc^A^^^", L"abc^x^^S^"}},
      {"after every row", L"abd^B", 1, L"abd^B", {L"abc^x^^S^", L"abd^B^^^"}},
      {"new alternatives first", L"abc^y", 1, L"abc^y|x^|^S^|", {L"abc^y|x^|^S^|"}},
      {"existing alternatives first", L"abc^y", 3, L"abc^x|y^|^S^|", {L"abc^x|y^|^S^|"}},
      {"replace", L"abc^y^^S^o", 2, L"abc^y^^S^o", {L"abc^y^^S^o"}},
      {"replace needs four fields", L"abc^y^z", 2, L"abc^y^z", {L"abc^x^^S^"}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenProject({L"abc^x^^S^"});
    // Cleared after the load, so a set flag can come only from the add that follows.
    Project().SetChanged(false);
    EXPECT_EQ(Project().AddTerm(c.line, c.mode, true, true), c.result);
    EXPECT_EQ(RowsOf(Project()), c.rows);
    // This holds for the refused replacement too: the flag is set and the file saved although no
    // row changed.
    EXPECT_TRUE(Project().IsChanged());
    EXPECT_EQ(dict_test::ReadUtf16LeLines(Kb(L"patent.ter")), c.rows);
  }
}

TEST_F(TermListsTest, AnAddThatChangesNothingIsNotSaved) {
  OpenProject({L"abc^x^^S^"});
  Project().SetChanged(false);
  platform::RemoveFile(Kb(L"patent.ter"));  // a save would say it cannot write
  // In turn: the row itself, the row short of its last caret, an empty source, an empty target,
  // and no caret at all. Each comes back unaltered.
  for (const wchar_t* line : {L"abc^x^^S^", L"abc^x^^S", L"^x", L"abc^^S", L"abc"})
    EXPECT_EQ(Project().AddTerm(line, terms::kMergeExistingFirst, true, true), line);
  EXPECT_FALSE(Project().IsChanged());
  EXPECT_TRUE(ui.Texts().empty());
  // Without the changed flag nothing is saved either.
  Project().AddTerm(L"new^n", terms::kMergeNewFirst, true, false);
  EXPECT_FALSE(Project().IsChanged());
  EXPECT_TRUE(ui.Texts().empty());
}

// ---------------------------------------------------------------- deleting

TEST_F(TermListsTest, DeleteGivesTheTermBackToTheBaseTableAsAnOrdinaryEntry) {
  // The base entry has fewer alternatives than the project's, so the merge on deletion can be
  // seen: "阀" and "阀|活门" become "阀|活门".
  Member().baseTable->Set(L"valve", L"阀^^SS|n^");
  OpenProject({L"valve^阀|活门^^SS|n^"});
  Sentence().AddTerm(L"valve^阀|活门^^SS|n^");
  Project().Select(0);
  // One scripted answer covers the first question; the second deletion finds none left and goes
  // ahead.
  ui.answers = {platform::Answer::No};
  Project().OnDeleteTerm();
  EXPECT_EQ(Project().RowCount(), 1);
  Project().OnDeleteTerm();
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[1].text, terms::kDeleteTermQuestion);
  EXPECT_EQ(ui.shown[1].caption, terms::kWarningCaption);
  // The term letters leave the part of speech and the rest stays: "SS|n" becomes "|n".
  EXPECT_EQ(ValueOf(Member().baseTable, L"valve"), L"阀|活门^^|n^");
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"valve"), L"m");
  // The user file holds the flag, the source and the new value on one line, so the change outlives
  // the session.
  EXPECT_EQ(dict_test::ReadUtf16LeLines(Kb(L"kb.usr")),
            std::vector<std::wstring>{L"m^valve^阀|活门^^|n^"});
  EXPECT_EQ(Project().RowCount(), 0);
  // Deleting from the project also takes the source out of the sentence list.
  EXPECT_EQ(Sentence().RowCount(), 0);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")), "\xFF\xFE");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"valve"), L"<absent>");
}

TEST_F(TermListsTest, DeletingAnUnlistedSourceStillTakesItOutOfTheTable) {
  OpenProject({L"abc^x"});
  // Put straight into the table, so the list knows nothing of it.
  Member().projectTermTable->Set(L"zzz", L"z");
  // The result is the index of the removed row, or -1 when no row had the source; the table entry
  // goes in both cases.
  EXPECT_EQ(Project().DeleteTerm(L"zzz"), -1);
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"zzz"), L"<absent>");
  EXPECT_EQ(Project().DeleteTerm(L"abc"), 0);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")), "\xFF\xFE");
}

TEST_F(TermListsTest, ClearAsksAndEmptiesFileAndTable) {
  OpenProject({L"abc^x", L"abd^y"});
  // The refusal must leave both rows; the second call asks the same question again and then
  // clears.
  ui.answers = {platform::Answer::No};
  Project().OnClearTerms();
  EXPECT_EQ(Project().RowCount(), 2);
  Project().OnClearTerms();
  EXPECT_EQ(ui.Texts(), (std::vector<std::wstring>(2, std::wstring(terms::kClearTermsQuestion))));
  EXPECT_EQ(Project().RowCount(), 0);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")), "\xFF\xFE");
  EXPECT_TRUE(Member().projectTermTable->Empty());
}

// ---------------------------------------------------------------- the entry commands

TEST_F(TermListsTest, AddCommandStoresTermListUserEntryAndTable) {
  OpenProject({L"valve^阀"});
  EnterInDialog({L"check valve", L"止回阀", L"", L"S", L"240101"});
  Project().OnAddTerm();
  // A new entry is offered empty except for the "S" that marks a term.
  EXPECT_EQ(given, std::vector<std::wstring>{L"^^^S^"});
  EXPECT_EQ(RowsOf(Project()), (std::vector<std::wstring>{L"check valve^止回阀^^S^240101", L"valve^阀^^^"}));
  EXPECT_EQ(ValueOf(Member().baseTable, L"check valve"), L"止回阀^^S^240101");
  // The flag is "n" because the dictionary had no such source; one it already had gets "m", as
  // when "valve" is modified.
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"check valve"), L"n");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"check valve"), L"止回阀^^S^240101");
  // A part of speech without "S" adds nothing.
  EnterInDialog({L"gate", L"闸", L"", L"n", L""});
  Project().OnAddTerm();
  EXPECT_EQ(Project().FindRow(L"gate"), -1);
  EXPECT_EQ(ValueOf(Member().baseTable, L"gate"), L"<absent>");
}

// Without "S" in the part of speech the entry is no longer a project term: its row and its project
// table value go, while the base table takes the new meaning in place of the old, not merged with
// it.
TEST_F(TermListsTest, ModifyThatDropsTheTermMarkLeavesTheProjectButNotTheDictionary) {
  OpenProject({L"valve^阀^^S^"});
  Project().Select(0);
  EnterInDialog({L"valve", L"阀门", L"", L"n", L""});
  Project().OnModifyTerm();
  EXPECT_EQ(given, std::vector<std::wstring>{L"valve^阀^^S^"});
  EXPECT_EQ(Project().RowCount(), 0);
  EXPECT_EQ(ValueOf(Member().baseTable, L"valve"), L"阀门^^n^");
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"valve"), L"m");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"valve"), L"<absent>");
}

// A changed source acts as an add: the new row is sorted in and the row that was selected stays.
TEST_F(TermListsTest, ModifyToANewSourceKeepsTheOldRow) {
  OpenProject({L"valve^阀^^S^"});
  Project().Select(0);
  EnterInDialog({L"ball valve", L"球阀", L"", L"S", L""});
  Project().OnModifyTerm();
  EXPECT_EQ(RowsOf(Project()), (std::vector<std::wstring>{L"ball valve^球阀^^S^", L"valve^阀^^S^"}));
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"ball valve"), L"n");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"ball valve"), L"球阀^^S^");
}

TEST_F(TermListsTest, CommandsWithoutASelectionOrAFileSayWhy) {
  struct MessageCase {
    int command;
    std::wstring_view message;
  };
  // No file is opened in this test, so nothing is selected and no path is bound. Copying and
  // inserting share the message of the modify command.
  const MessageCase cases[] = {
      {common::cmd::ID_PROJECT_TERM_MODIFY, terms::kSelectTermToModify},
      {common::cmd::ID_PROJECT_TERM_DELETE, terms::kSelectTermToDelete},
      {common::cmd::ID_PROJECT_TERM_COPY_SOURCE, terms::kSelectTermToModify},
      {common::cmd::ID_PROJECT_TERM_COPY_TARGET, terms::kSelectTermToModify},
      {common::cmd::ID_PROJECT_TERM_COPY_PREFERRED, terms::kSelectTermToModify},
      {common::cmd::ID_PROJECT_TERM_INSERT, terms::kSelectTermToModify},
      {common::cmd::ID_PROJECT_TERM_ADD, terms::kNoTermFileToAdd},
      {common::cmd::ID_PROJECT_TERM_SAVE_AS, terms::kNoProjectTermFile},
  };
  for (terms::TermList* list : {static_cast<terms::TermList*>(&Project()),
                                static_cast<terms::TermList*>(&User())}) {
    for (const MessageCase& c : cases) {
      // The other commands of the table are skipped for the user list.
      const bool userHasIt = c.command == common::cmd::ID_PROJECT_TERM_MODIFY ||
                             c.command == common::cmd::ID_PROJECT_TERM_DELETE ||
                             c.command == common::cmd::ID_PROJECT_TERM_ADD ||
                             c.command == common::cmd::ID_PROJECT_TERM_SAVE_AS;
      if (list == &User() && !userHasIt) continue;
      // Cleared for each command, so that the comparison sees this command's message alone.
      ui.Clear();
      // A command that only shows a message still counts as handled.
      EXPECT_TRUE(list->OnCommand(c.command));
      EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(c.message)}) << c.command;
    }
  }
  ui.Clear();
  // With no sentence terms there is nothing to confirm, so a message appears in place of the
  // question.
  Sentence().OnRemoveAllTerms();
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{std::wstring(terms::kNoSentenceTerms)});
}

TEST_F(TermListsTest, CopiesGoToTheClipboard) {
  OpenProject({L"valve^阀|活门", L"vane^|叶片"});
  platform::Clipboard& clipboard = platform::GetClipboard();
  auto clip = [&] {
    clipboard.Open();
    std::wstring text = clipboard.GetText().value_or(L"<none>");
    clipboard.Close();
    return text;
  };
  Project().Select(0);
  Project().OnCopySource();
  EXPECT_EQ(clip(), L"valve");
  Project().OnCopyTarget();
  EXPECT_EQ(clip(), L"阀|活门");
  Project().OnCopyPreferredTarget();
  EXPECT_EQ(clip(), L"阀");
  Project().Select(1);
  Project().OnCopyPreferredTarget();  // the target begins with "|": nothing preferred
  // The empty string replaces the "阀" copied before; leaving the old text would paste the wrong
  // term.
  EXPECT_EQ(clip(), L"");
  EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(TermListsTest, SaveAsCopiesTheTermFileWhateverTheExtension) {
  OpenProject({L"valve^阀"});
  // The names are taken in turn by the two saves: "copy.doc" is kept as it is, and "plain" gets
  // ".txt".
  ui.files = {Kb(L"copy.doc"), Kb(L"plain")};
  Project().OnSaveTermsAs();
  Project().OnSaveTermsAs();
  // The line comes back as it was read.
  EXPECT_EQ(ReadBytes(Kb(L"copy.doc")), dict_test::Utf16LeFile({L"valve^阀"}));
  EXPECT_EQ(ReadBytes(Kb(L"plain.txt")), ReadBytes(Kb(L"patent.ter")));
}

// A copy that cannot be written says so, and why, on a line of its own.
TEST_F(TermListsTest, SaveAsOntoAFolderTellsTheSystemsReason) {
  OpenProject({L"valve^阀"});
  // A folder of that name makes the write fail whatever rights the tests run with.
  ASSERT_TRUE(platform::CreateFolders(Kb(L"copy.doc")));
  ui.files = {Kb(L"copy.doc")};
  Project().OnSaveTermsAs();
  EXPECT_EQ(ui.Texts(),
            std::vector<std::wstring>{L"无法写入文件：" + Kb(L"copy.doc") + L"\nIs a directory"});
}

// ---------------------------------------------------------------- the sentence list

TEST_F(TermListsTest, SentenceListTakesEachSourceOnceInArrivalOrder) {
  // AddTerm tells whether the list changed. The repeated "valve" does not change it, a new target
  // for "valve" replaces the row in its old place, and lines without a caret or a target are
  // refused.
  terms::TermsSent& list = Sentence();
  EXPECT_TRUE(list.AddTerm(L"valve^阀^^S^"));
  EXPECT_TRUE(list.AddTerm(L"abc^x^^S^"));
  EXPECT_FALSE(list.AddTerm(L"valve^阀^^S^"));
  EXPECT_TRUE(list.AddTerm(L"valve^活门^^S^"));
  EXPECT_FALSE(list.AddTerm(L"no caret"));
  EXPECT_FALSE(list.AddTerm(L"gate^^S"));
  EXPECT_EQ(RowsOf(list), (std::vector<std::wstring>{L"valve^活门^^S^", L"abc^x^^S^"}));
  // The row index is returned, then -1 once the source is gone.
  EXPECT_EQ(list.RemoveTerm(L"abc"), 1);
  EXPECT_EQ(list.RemoveTerm(L"abc"), -1);
}

TEST_F(TermListsTest, RemovingTheSentenceTermsTakesThemOutOfTheProject) {
  Member().baseTable->Set(L"valve", L"阀^^S^");
  // "gate" is not among the sentence's terms and must survive in both the list and the file.
  OpenProject({L"abc^x^^S^", L"gate^闸^^S^", L"valve^阀^^S^"});
  Sentence().AddTerm(L"valve^阀^^S^");
  Sentence().AddTerm(L"abc^x^^S^");
  ui.answers = {platform::Answer::Yes};
  Sentence().OnRemoveAllTerms();
  EXPECT_EQ(ui.shown.at(0).text, terms::kRemoveSentenceTermsQuestion);
  EXPECT_EQ(Sentence().RowCount(), 0);
  EXPECT_EQ(RowsOf(Project()), std::vector<std::wstring>{L"gate^闸^^S^"});
  EXPECT_EQ(dict_test::ReadUtf16LeLines(Kb(L"patent.ter")), std::vector<std::wstring>{L"gate^闸^^S^"});
  // Only the term mark goes: "阀^^S^" becomes "阀^^^", and the meaning stays in the dictionary.
  EXPECT_EQ(ValueOf(Member().baseTable, L"valve"), L"阀^^^");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"valve"), L"<absent>");
}

// ---------------------------------------------------------------- the user list

TEST_F(TermListsTest, UserSaveKeepsTheOtherField) {
  WriteUtf16(Kb(L"mine.ter"), {L"a^b^c^S^其它"});
  ASSERT_EQ(User().OpenTermFile(Kb(L"mine.txt")), 1);
  EXPECT_EQ(shownTabs, std::vector<int>{terms::kUserTermsTab});
  // Unlike the project's, this add takes no mode or flags, and it saves at once.
  User().AddTerm(L"b^x");
  EXPECT_EQ(dict_test::ReadUtf16LeLines(Kb(L"mine.ter")),
            (std::vector<std::wstring>{L"a^b^c^S^其它", L"b^x^^^"}));
  // The user list fills the term-file table, not the project's.
  EXPECT_EQ(ValueOf(Member().termFileTable, L"a"), L"b^c^S^其它");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"a"), L"<absent>");
}

TEST_F(TermListsTest, UserAddPlacesByTheListEvenWhenTheFileWasChangedBehindIt) {
  WriteUtf16(Kb(L"mine.ter"), {L"b^1", L"d^3"});
  ASSERT_EQ(User().OpenTermFile(Kb(L"mine.ter")), 1);
  // The file now disagrees with the list. The adds must go by the list, and saving then drops the
  // lines written here, such as "a^0" and "e^4".
  WriteUtf16(Kb(L"mine.ter"), {L"a^0", L"c^2", L"c2^2", L"e^4"});
  User().AddTerm(L"c^new");
  User().AddTerm(L"0^first");
  // An add to the user list replaces the target instead of merging: "d" ends as "three", not
  // "three|3".
  User().AddTerm(L"d^three");
  EXPECT_EQ(RowsOf(User()), (std::vector<std::wstring>{L"0^first^^^", L"b^1^^^", L"c^new^^^",
                                                       L"d^three^^^"}));
  // The row left as read keeps its line.
  EXPECT_EQ(dict_test::ReadUtf16LeLines(Kb(L"mine.ter")),
            (std::vector<std::wstring>{L"0^first^^^", L"b^1", L"c^new^^^", L"d^three^^^"}));
  EXPECT_EQ(ValueOf(Member().termFileTable, L"d"), L"three");
}

TEST_F(TermListsTest, AUserTermIsFoundAfterAddAndNotAfterDelete) {
  WriteUtf16(Kb(L"mine.ter"), {});
  ASSERT_EQ(User().OpenTermFile(Kb(L"mine.ter")), 1);
  EnterInDialog({L"flux capacitor", L"通量电容", L"", L"S", L""});
  User().OnAddTerm();
  dict::WordProbe probe = Member().ProbeWordTables(L"flux capacitor");
  EXPECT_EQ(probe.kind, dict::WordProbe::Kind::Match);
  // The source tells which table matched, so the probe cannot pass on a hit in the base
  // dictionary.
  EXPECT_EQ(probe.source, dict::WordProbe::Source::TermFile);
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"flux capacitor"), L"n");
  User().Select(0);
  User().OnDeleteTerm();
  EXPECT_EQ(Member().ProbeWordTables(L"flux capacitor").kind, dict::WordProbe::Kind::Absent);
  // The flag goes from "n" to "d" on deletion; the source is not just forgotten.
  EXPECT_EQ(ValueOf(Member().userFlagTable, L"flux capacitor"), L"d");
  EXPECT_EQ(User().RowCount(), 0);
  EXPECT_EQ(ReadBytes(Kb(L"mine.ter")), "\xFF\xFE");
}

// ---------------------------------------------------------------- the file as another editor left it

enum class Form { Utf16LeMark, Utf16Le, Utf16BeMark, Utf16Be, Utf8Mark, Utf8, Narrow };

// Turns UTF-16LE bytes into UTF-16BE and back. The bound i + 1 < size() also covers empty input
// and leaves an odd last byte alone.
std::string Swapped(std::string bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// The bytes of a text as an editor would save it in the given form; codePage counts for Narrow
// alone.
std::string InForm(const std::wstring& text, Form form, int codePage) {
  switch (form) {
    case Form::Utf16LeMark: return "\xFF\xFE" + platform::WideToUtf16LE(text);
    case Form::Utf16Le: return platform::WideToUtf16LE(text);
    case Form::Utf16BeMark: return "\xFE\xFF" + Swapped(platform::WideToUtf16LE(text));
    case Form::Utf16Be: return Swapped(platform::WideToUtf16LE(text));
    case Form::Utf8Mark: return "\xEF\xBB\xBF" + platform::WideToUtf8(text);
    case Form::Utf8: return platform::WideToUtf8(text);
    case Form::Narrow: return platform::WideToCodePage(text, codePage);
  }
  // No enumerator gets here; the switch has no default, so the function still needs a value at its
  // end.
  return {};
}

struct RoundTripCase {
  const char* name;
  Form form;
  int codePage;            // of the narrow form
  std::wstring direction;  // whose code pages read a narrow file
  std::wstring text;       // the file; its line "check valve^..." is edited
  // The target before and after the edit; the expected file is made by exchanging these two in the
  // text.
  std::wstring targetWas, targetNow;
  std::vector<std::wstring> rows;
  bool rewrittenAsUtf16 = false;  // the edit needs characters the file's code page lacks
};

// Seven lines, of which four give rows: the remark and the third line have no caret, and the
// second has an empty target. The fourth has blanks round its fields, two lines have a sixth
// field, and the last has no line end, so all of these must survive a save.
const std::wstring kChineseFile =
    L"// 项目术语，另一个编辑器写的\r\n源^^^S^\r\n只有原文\r\n  压紧弹簧 ^ pressing spring ^\r\n"
    L"check valve^止回阀^a^S^o^six\r\nnote^x^^S^见^附录\r\nvalve^阀";
// The rows after the edit: blanks are trimmed, and the sixth fields "six" and "附录" are not shown.
const std::vector<std::wstring> kChineseRows = {L"压紧弹簧^pressing spring^^^", L"check valve^单向阀^a^S^o",
                                                L"note^x^^S^见", L"valve^阀^^^"};

TEST_F(TermListsTest, ATermFileComesBackAsItWasReadSaveTheEditedLine) {
  const std::wstring latin = L"# lexique\nclé à molette^wrench\npièce^^^S^\ncheck valve^clapet^a^S^o^six\n";
  // The narrow files pair a code page with a direction that can read it. In the last case "止回阀"
  // has no bytes in code page 1252, so the whole file moves to UTF-16LE with its mark rather than
  // lose characters.
  const RoundTripCase cases[] = {
      {"UTF-16LE with its mark", Form::Utf16LeMark, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"UTF-16LE without a mark", Form::Utf16Le, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"UTF-16BE with its mark", Form::Utf16BeMark, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"UTF-16BE without a mark", Form::Utf16Be, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"UTF-8 with its mark", Form::Utf8Mark, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"UTF-8 without a mark", Form::Utf8, 0, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"GBK", Form::Narrow, 936, L"12", kChineseFile, L"止回阀", L"单向阀", kChineseRows},
      {"French in 1252", Form::Narrow, 1252, L"61", latin, L"clapet", L"clapet anti-retour",
       {L"clé à molette^wrench^^^", L"check valve^clapet anti-retour^a^S^o"}},
      {"French in 1252, Chinese target", Form::Narrow, 1252, L"62", latin, L"clapet", L"clapet à bille",
       {L"clé à molette^wrench^^^", L"check valve^clapet à bille^a^S^o"}},
      {"Russian in 1251", Form::Narrow, 1251, L"91",
       L"ключ^wrench\r\ncheck valve^клапан^a^S^o^six\r\n", L"клапан", L"обратный клапан",
       {L"ключ^wrench^^^", L"check valve^обратный клапан^a^S^o"}},
      {"Turkish in 1254", Form::Narrow, 1254, L"U1", L"şişe^bottle\ncheck valve^çek valf^a^S^o^six",
       L"çek valf", L"geri dönüşsüz valf", {L"şişe^bottle^^^", L"check valve^geri dönüşsüz valf^a^S^o"}},
      {"a character the code page lacks", Form::Narrow, 1252, L"61", latin, L"clapet", L"止回阀",
       {L"clé à molette^wrench^^^", L"check valve^止回阀^a^S^o"}, true},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    common::SetDirection(common::Direction::FromCode(c.direction));
    ui.shown.clear();
    Write(Kb(L"patent.ter"), InForm(c.text, c.form, c.codePage));
    ASSERT_EQ(Project().OpenTermFile(Kb(L"patent.vlp")), 1);
    const int row = Project().FindRow(L"check valve");
    ASSERT_GE(row, 0);
    Project().Select(row);
    // Only the target differs from the file's line. The dialog has no sixth field, so "six" has to
    // be carried over from the line as it was read.
    EnterInDialog({L"check valve", c.targetNow, L"a", L"S", L"o"});
    Project().OnModifyTerm();
    EXPECT_EQ(RowsOf(Project()), c.rows);
    std::wstring edited = c.text;
    // The search takes in the source and both carets, so nothing but that one field can change in
    // the expected text.
    common::ReplaceAllWide(edited, L"check valve^" + c.targetWas + L"^", L"check valve^" + c.targetNow + L"^");
    // Comparing whole files in bytes also checks the mark, the line ends and the lines that gave
    // no row.
    EXPECT_EQ(ReadBytes(Kb(L"patent.ter")),
              c.rewrittenAsUtf16 ? InForm(edited, Form::Utf16LeMark, 0) : InForm(edited, c.form, c.codePage));
    EXPECT_TRUE(ui.Texts().empty());
  }
}

TEST_F(TermListsTest, FieldsAreTrimmedAndTheDictionaryKeepsTheFieldsWithoutAColumn) {
  Write(Kb(L"patent.ter"), InForm(kChineseFile, Form::Utf16LeMark, 0));
  ASSERT_EQ(Project().OpenTermFile(Kb(L"patent.vlp")), 1);
  EXPECT_EQ(Project().Row(0)[0], L"压紧弹簧");
  // The table keeps all that follows the first caret, blanks and closing caret included; the key
  // and the row's columns are trimmed.
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"压紧弹簧"), L" pressing spring ^");
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"note"), L"x^^S^见^附录");
  // A separator list keeps its own rule: the text before a separator is not trimmed.
  std::vector<std::wstring> parts;
  common::SplitToArray(L"a ^ b", L"^", parts, 1);
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"a ", L"b"}));
}

TEST_F(TermListsTest, DeletedAndClearedTermsLeaveTheLinesTheListDoesNotUse) {
  Write(Kb(L"patent.ter"), InForm(kChineseFile, Form::Utf16LeMark, 0));
  ASSERT_EQ(Project().OpenTermFile(Kb(L"patent.vlp")), 1);
  // Row 0 is the fourth line of the file, so taking out the row must remove that line and not the
  // first.
  ASSERT_EQ(Project().DeleteTerm(L"压紧弹簧"), 0);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")),
            InForm(L"// 项目术语，另一个编辑器写的\r\n源^^^S^\r\n只有原文\r\n"
                   L"check valve^止回阀^a^S^o^six\r\nnote^x^^S^见^附录\r\nvalve^阀",
                   Form::Utf16LeMark, 0));
  Project().AddTerm(L"zz^新", terms::kMergeNewFirst, true, true);
  ui.answers = {platform::Answer::Yes};
  // Clearing removes the lines of all listed terms, the added "zz" among them, and keeps the three
  // that never gave a row.
  Project().OnCommand(common::cmd::ID_PROJECT_TERM_CLEAR);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")),
            InForm(L"// 项目术语，另一个编辑器写的\r\n源^^^S^\r\n只有原文\r\n", Form::Utf16LeMark, 0));
}

TEST_F(TermListsTest, AFileThatDidNotReadCleanlyIsNotWrittenOver) {
  // Latin-1 bytes in a Chinese-English project: no GBK, no UTF-8.
  const std::string bytes = platform::WideToCodePage(L"clé à molette^wrench\ncheck valve^clapet\n", 1252);
  Write(Kb(L"patent.ter"), bytes);
  // The open still succeeds, so the terms that could be read are usable.
  ASSERT_EQ(Project().OpenTermFile(Kb(L"patent.vlp")), 1);
  // This add tries to save and brings the message; the explicit save after it fails again without
  // a second one.
  Project().AddTerm(L"zz^新", terms::kMergeNewFirst, true, true);
  EXPECT_EQ(Project().SaveTerms(), 0);
  EXPECT_EQ(ReadBytes(Kb(L"patent.ter")), bytes);
  // Said once, not at every save.
  EXPECT_EQ(ui.Texts(), std::vector<std::wstring>{dict::KeptUnreadFileMessage(Kb(L"patent.ter"))});
  // The terms still work in the translation.
  EXPECT_EQ(ValueOf(Member().projectTermTable, L"zz"), L"新^^^");
}

}  // namespace
