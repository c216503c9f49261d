// A start of the program, its start-up question answered, writes no GTK warning or critical.
#include <gtest/gtest.h>

#include <glib.h>

#include <mutex>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/ui/MainFrame.h"

namespace {

std::mutex logLock;
std::vector<std::string> toolkitComplaints;

GLogWriterOutput Collect(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string text;
    for (gsize i = 0; i < count; ++i)
      if (std::string(fields[i].key) == "MESSAGE" && fields[i].length < 0)
        text = static_cast<const char*>(fields[i].value);
    std::lock_guard guard(logLock);
    toolkitComplaints.push_back(text);
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

TEST(StartupLogTest, AStartWritesNoToolkitWarningOrCritical) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  g_log_set_writer_func(Collect, nullptr, nullptr);
  app_test::StartedProgram program;
  ASSERT_TRUE(program.Start());
  auto* frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(app_test::WaitFor([&] { return frame->IsShownOnScreen(); }));
  // The frame's first layouts run while the loop turns.
  for (int round = 0; round < 20; ++round) {
    program.Settle();
    wxYield();
  }
  std::lock_guard guard(logLock);
  EXPECT_TRUE(toolkitComplaints.empty()) << toolkitComplaints.size() << " complaints, first: "
                                         << toolkitComplaints.front();
}

}  // namespace
