// The project creation over a document of its own: the runs that the creation dialog's choices
// start, and a project file copied from the document's own file or written out from the text.
#include <fstream>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "app/TheApp.h"
#include "common/AppSettings.h"
#include "document/DocGlobals.h"
#include "document/ProjectCreation.h"
#include "memory/TransLocal.h"
#include "services/AppCore.h"
#include "services/terms/ITerms.h"

namespace {

// Keeps, in order, what the creation asked of the document, its runs and its term list.
using Events = std::vector<std::wstring>;

// Only the loading of a term file is logged, since that is the one call whose place in the order
// the tests check. The other methods return fixed answers or do nothing.
class LoggedTerms : public terms::ITerms {
 public:
  explicit LoggedTerms(Events& events) : events_(events) {}
  std::wstring BoundPath() const override { return {}; }
  void CloseTermFile() override {}
  int OpenTermFile(const std::wstring&) override { return 1; }
  bool LoadTermFile(const std::wstring& path, bool) override {
    events_.push_back(L"terms " + path);
    return true;
  }
  void SaveTermFile() override {}
  bool IsChanged() const override { return false; }
  void SetChanged(bool) override {}
  std::wstring AddTerm(const std::wstring& line, int, bool, bool) override { return line; }

 private:
  Events& events_;
};

// A document of the rich-text mode whose stored text is the bytes "written out".
class LoggedDocument : public doc::IProjectDocument {
 public:
  explicit LoggedDocument(Events& events) : events_(events), terms_(events) {}
  std::wstring GetPathName() const override { return path; }
  void SetPathName(const std::wstring& name, bool) override { path = name; }
  void PutBackPathName(const std::wstring& name) override { path = name; }
  // Storing leaves a real file behind, so a test can tell it from a byte copy by reading the file.
  // The flag returned is always true, and the modified flag is not touched here.
  bool Serialize(const std::wstring& name, bool storing) override {
    events_.push_back((storing ? L"store " : L"load ") + name);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the method returns.
    if (storing) std::ofstream(platform::WideToUtf8(name), std::ios::binary) << "written out";
    return true;
  }
  bool SaveCurrentDocument() override { return true; }
  bool IsModified() const override { return modified; }
  void SetModified(bool on) override { modified = on; }
  bool InDocMode() const override { return false; }
  word::IWordFormView* WordView() const override { return nullptr; }
  memory::TransLocal& Knowledge() override { return knowledge_; }
  terms::ITerms* ProjectTerms() const override { return &terms_; }
  void ShowProjectTitle() override {}
  const std::wstring& CurrentFilePath() const override { return current; }
  void SetCurrentFilePath(const std::wstring& name) override { current = name; }
  bool FormBilingualPairs(const std::wstring& name) override {
    events_.push_back(L"form " + name);
    return true;
  }
  bool OpenKnowledgeBaseFile(common::Direction, const std::wstring&) override { return true; }
  bool BindProjectToFile(const std::wstring&) override { return true; }

  // These are public so that a test can set the document's state before a call and read it back
  // afterwards.
  std::wstring path, current;
  bool modified = true;

 private:
  Events& events_;
  // ProjectTerms is const but hands out a pointer through which the list can be changed, so the
  // member has to be mutable.
  mutable LoggedTerms terms_;
  memory::TransLocal knowledge_;
};

class LoggedRuns : public doc::IProjectRuns {
 public:
  explicit LoggedRuns(Events& events) : events_(events) {}
  void RunProjectStatistics(const std::wstring& path) override {
    events_.push_back(L"statistics " + path);
  }
  void CheckSingleEngineSelection() override { events_.push_back(L"check engines"); }
  // The chosen engines are appended as words in a fixed order, so one string shows both the path
  // and the flags the creation passed.
  void PreTranslateProject(const std::wstring& path, bool localTmFirst, bool f2,
                           bool accountEngines) override {
    events_.push_back(L"pre-translate " + path + (localTmFirst ? L" local" : L"") +
                      (f2 ? L" f2" : L"") + (accountEngines ? L" account" : L""));
  }
  bool FormNextProjectPair() override { return false; }

 private:
  Events& events_;
};

class ProjectCreationTest : public doc_test::DocTest {
 protected:
  // The document and the runs log into the same list, which is what makes the order between them
  // visible. Members are built in the order they are declared, so events_ must stay above those
  // that keep a reference to it, and creation_ below the two it works on.
  ProjectCreationTest() : document_(events_), runs_(events_), creation_(document_, runs_) {}
  // The tests write to the application's global switches and settings, so these go back to off for
  // whatever runs next.
  ~ProjectCreationTest() override {
    app::TheApp().cloudSwitches = {};
    common::TheSettings().localTmFirst.Put(false);
  }
  Events events_;
  LoggedDocument document_;
  LoggedRuns runs_;
  doc::ProjectCreation creation_;
};

// Statistics come first when chosen; the project terms are read only after statistics; with
// no engine on, the sentences become empty pairs, unless pair forming was switched off.
TEST_F(ProjectCreationTest, TheDialogsChoicesStartTheirRunsInOrder) {
  struct Case {
    const char* what;
    bool preForm, statistics, projectTerms;
    bool localTm, f2, account, gift;
    Events expected;
  };
  // Every path in the expected events follows from this one. The term file is found by dropping
  // _Bil and changing the extension: /p/claims_Bil.rtf gives /p/claims.ter.
  const std::wstring open = L"/p/claims_Bil.rtf";
  // With pair forming off nothing at all happens, even with every other choice on. Otherwise the
  // engine check always runs, after statistics and before any pre-translation. Pairs are formed
  // only when no engine is on and no statistics were asked for: "statistics alone" ends at the
  // check. Gift traffic counts as the account engines being on.
  const Case cases[] = {
      {"no pairs formed", false, true, true, true, true, true, true, {}},
      {"no engine", true, false, false, false, false, false, false,
       {L"check engines", L"form " + open}},
      {"terms without statistics", true, false, true, false, false, false, false,
       {L"check engines", L"form " + open}},
      {"local memory", true, false, false, true, false, false, false,
       {L"check engines", L"pre-translate " + open + L" local"}},
      {"gift traffic asks the account engines", true, false, false, false, false, false, true,
       {L"check engines", L"pre-translate " + open + L" account"}},
      {"statistics alone", true, true, false, false, false, false, false,
       {L"statistics " + open, L"check engines"}},
      {"statistics, F2 and terms", true, true, true, false, true, false, false,
       {L"statistics " + open, L"check engines", L"pre-translate " + open + L" f2",
        L"terms /p/claims.ter"}},
      {"statistics, account engines", true, true, false, false, false, true, false,
       {L"statistics " + open, L"check engines", L"pre-translate " + open + L" account"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    // RunFollowUps takes no path, so it learns the project file from the document's current path.
    document_.current = open;
    auto& cloud = app::TheApp().cloudSwitches;
    // All switches are set again for each case, so a choice made in one row cannot leak into the
    // next.
    cloud.f2Enabled = c.f2 ? 1 : 0;
    cloud.cloudApiEnabled = c.account ? 1 : 0;
    cloud.giftTrafficEnabled = c.gift ? 1 : 0;
    common::TheSettings().localTmFirst.Put(c.localTm);
    creation_.RunFollowUps(c.preForm, c.statistics, c.projectTerms);
    // The whole list is compared, so an extra event or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(events_, c.expected);
  }
}

// The document's own file lends its bytes to a project file of the same extension (its letter
// case aside); anything else is the document written out, which clears its modified flag.
TEST_F(ProjectCreationTest, AProjectFileIsTheOriginalsBytesOnlyUnderItsOwnExtension) {
  WriteBytes(L"claims.rtf", "original bytes");
  // This name contains RTF but ends in .txt, so it shows that only the last extension counts.
  WriteBytes(L"claims.RTF.txt", "text bytes");
  struct Case {
    const char* what;
    std::wstring original, copy;
    std::string bytes;
  };
  // Bytes are copied when .rtf meets .rtf or .RTF. The last row names a file that was never
  // written: a missing original falls back to writing the document out and still succeeds.
  const Case cases[] = {
      {"same extension", Path(L"claims.rtf"), Path(L"a_Ori.rtf"), "original bytes"},
      {"extension in capitals", Path(L"claims.rtf"), Path(L"b_Ori.RTF"), "original bytes"},
      {"no original", L"", Path(L"c_Ori.rtf"), "written out"},
      {"another extension", Path(L"claims.RTF.txt"), Path(L"d_Ori.rtf"), "written out"},
      {"original gone", Path(L"gone.rtf"), Path(L"e_Ori.rtf"), "written out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    // A written-out copy in an earlier row clears the flag, so it has to be set again before each
    // call.
    document_.modified = true;
    ASSERT_TRUE(creation_.WriteProjectCopy(c.original, c.copy));
    // The copy is read back in binary, so the comparison covers its exact bytes with no line-end
    // conversion.
    std::ifstream in(platform::WideToUtf8(c.copy), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
    const bool writtenOut = c.bytes == "written out";
    // A byte copy must not go through Serialize, so its event list stays empty, while writing out
    // stores exactly once under the copy's name.
    EXPECT_EQ(events_, writtenOut ? Events{L"store " + c.copy} : Events{});
    // The logged document's Serialize leaves the flag alone, so a cleared flag comes from
    // WriteProjectCopy itself. After a byte copy the document's own changes are still unsaved, and
    // the flag stays set.
    EXPECT_EQ(document_.modified, !writtenOut);
  }
}

}  // namespace
