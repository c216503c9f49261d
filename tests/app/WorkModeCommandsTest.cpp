// The application's table-mode and recent-file commands reach the installed work modes.
#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "app/CommandRouter.h"
#include "common/CommandId.h"
#include "services/AppCore.h"
#include "services/ICommandTarget.h"
#include "services/IWorkModes.h"
#include "app/MainFrameServices.h"
#include "fakes/FakeDocumentClient.h"

namespace cmd = common::cmd;

namespace {

using namespace app;

// Logs the calls that reach the work modes and answers the two state queries from flags the test
// sets. The queries leave no event, so updating a command does not disturb the list compared at
// the end.
class FakeWorkModes : public IWorkModes {
 public:
  void ToggleTableMode() override { events.push_back(L"toggle"); }
  void OpenRecentFile(const std::wstring& path) override { events.push_back(L"open " + path); }
  bool TableModeOn() const override { return tableMode; }
  bool BilingualFileOpen() const override { return bilingual; }
  std::vector<std::wstring> events;
  bool tableMode = false;
  bool bilingual = false;
};

TEST(WorkModeCommands, TableModeAndRecentFilesGoToTheWorkModes) {
  AppCore core;
  // The list puts the latest file first, so b_Ori becomes the first recent-file command and a_Bil
  // the second.
  core.recentFiles.Add(L"/p/a_Bil.rtf");
  core.recentFiles.Add(L"/p/b_Ori.rtf");
  NullMainFrame frame;
  fakes::FrameClient client(frame);
  AppCommands commands(core, client);
  CommandRouter router;
  router.Append([&]() -> ICommandTarget* { return &commands; });

  // Not installed: the table commands are disabled and do nothing.
  for (int id : {cmd::ID_BIL_TABLE, cmd::ID_BIL_TABLE_QA}) {
    // The commands are still claimed when no work modes are installed; they are merely disabled,
    // and executing one must cope with the missing object.
    EXPECT_TRUE(router.Serves(id));
    EXPECT_FALSE(router.Update(id).enabled);
    EXPECT_FALSE(router.Update(id).checked);
    router.Execute(id);
  }

  FakeWorkModes modes;
  client.UseWorkModes(&modes);
  // The two flags are independent: {false, true} gives a command that is disabled yet checked.
  struct State {
    bool bilingual, tableMode;
  } states[] = {{false, false}, {true, false}, {true, true}, {false, true}};
  for (const State& s : states) {
    modes.bilingual = s.bilingual;
    modes.tableMode = s.tableMode;
    for (int id : {cmd::ID_BIL_TABLE, cmd::ID_BIL_TABLE_QA}) {
      EXPECT_EQ(router.Update(id).enabled, s.bilingual) << id;
      EXPECT_EQ(router.Update(id).checked, s.tableMode) << id;
    }
  }
  router.Execute(cmd::ID_BIL_TABLE);
  router.Execute(cmd::ID_BIL_TABLE_QA);
  router.Execute(cmd::ID_FILE_MRU_FILE1);
  router.Execute(cmd::ID_FILE_MRU_FILE2);
  router.Execute(cmd::ID_FILE_MRU_FILE3);  // no third entry
  // Both table commands end in the same ToggleTableMode call, hence two equal events.
  EXPECT_EQ(modes.events, (std::vector<std::wstring>{L"toggle", L"toggle", L"open /p/b_Ori.rtf",
                                                     L"open /p/a_Bil.rtf"}));
}

}  // namespace
