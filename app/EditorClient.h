// The editor's client over the running program: the main frame (whichever is installed at the
// time of each call, so it can be handed over before the frame is made), the context menus
// registered at start-up and the target editor of the current work mode. Without windows there
// is no input-method engine and no dialog; the program's windows give them
// (app/ui/ProgramEditorClient.h).
#pragma once
#include "editor/FramelessClient.h"

namespace app {

class EditorClient : public editor::FramelessClient {
 public:
  std::wstring FormatBoxText(int id) override;
  void SetFormatBoxText(int id, std::wstring_view text) override;
  void SyncFormatControls(const rt::CharFormat& format, const rt::ParaFormat& paragraph) override;
  void SetStatusText(int pane, std::wstring_view text) override;
  editor::ICurSent* CurrentSentenceView() override;
  std::vector<CommandItem> ContextMenuItems(std::wstring_view name) override;
  void InsertIntoTargetEditor(std::wstring_view text, int mode) override;
};

}  // namespace app
