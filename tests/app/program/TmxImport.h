// The program's own TMX import (导入TMX语料, both of its option dialogs answered as a translator
// answers them) for the tests that need a memory made as the translator makes it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/ui/MainFrame.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "document/Import.h"
#include "document/ui/ImportDialogsUi.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace app_test {

// Writes the pairs (source, target of the open direction) as a TMX 1.4 file in folder and
// imports it with the program's command: the options before the run with OK, the import dialog
// it offers after the run closed.
inline void ImportTmxPairs(app::ui::CMainFrame& frame, platform::RecordingUi& ui,
                           const std::filesystem::path& folder,
                           const std::vector<std::pair<std::wstring, std::wstring>>& pairs) {
  const bool english = common::TheDirection().IsEnglishToChinese();
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n<header "
      "creationtool=\"hand\" creationtoolversion=\"1\" segtype=\"sentence\" o-tmf=\"hand\" "
      "adminlang=\"en-US\" srclang=\"" +
      std::string(english ? "en-US" : "zh-CN") + "\" datatype=\"plaintext\"/>\n<body>\n";
  for (const auto& [source, target] : pairs) {
    const std::wstring& en = english ? source : target;
    const std::wstring& zh = english ? target : source;
    tmx += "<tu><tuv xml:lang=\"en-US\"><seg>" + platform::WideToUtf8(en) +
           "</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>" + platform::WideToUtf8(zh) +
           "</seg></tuv></tu>\n";
  }
  tmx += "</body>\n</tmx>\n";
  const std::filesystem::path path = folder / "abstract.tmx";
  std::ofstream(path, std::ios::binary) << tmx;
  ui.files.push_back(path.wstring());
  int dialogs = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<doc::ui::DlgSentImportOptions*>(window);
      if (!dialog || !dialog->IsModal() || !dialog->IsShown()) continue;
      dialog->EndModal(dialogs++ == 0 ? wxID_OK : wxID_CANCEL);
    }
  });
  timer.Start(20);
  ASSERT_TRUE(frame.ExecuteCommand(common::cmd::ID_SENT_IMPORT_TMX));
  timer.Stop();
  EXPECT_EQ(dialogs, 2);
  const std::vector<std::wstring> texts = ui.Texts();
  const std::wstring imported = L"句库导入成功，共导入句对：" + std::to_wstring(pairs.size());
  EXPECT_NE(std::find(texts.begin(), texts.end(), imported), texts.end())
      << platform::WideToUtf8(ui.LastText());
}

}  // namespace app_test
