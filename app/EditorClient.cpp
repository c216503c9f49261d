/*
 * Carries the editor's calls to the frame that MainFrame() gives at that moment, to the
 * context-menu registry and to the target-editor function, keeping no state between calls.
 */
#include "app/EditorClient.h"

#include "services/ContextMenuSpec.h"
#include "services/editor/ICurSent.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/TargetInsertModes.h"

namespace app {

std::wstring EditorClient::FormatBoxText(int id) { return MainFrame().FormatBoxText(id); }

void EditorClient::SetFormatBoxText(int id, std::wstring_view text) {
  MainFrame().SetFormatBoxText(id, text);
}

void EditorClient::SyncFormatControls(const rt::CharFormat& format,
                                      const rt::ParaFormat& paragraph) {
  MainFrame().SyncFormatControls(format, paragraph);
}

void EditorClient::SetStatusText(int pane, std::wstring_view text) {
  MainFrame().SetStatusText(pane, text);
}

editor::ICurSent* EditorClient::CurrentSentenceView() {
  // Gives null when the pane is null or does not implement ICurSent, so callers must test the
  // result.
  return dynamic_cast<editor::ICurSent*>(MainFrame().GetPane(PaneKind::CurrentSentence));
}

std::vector<CommandItem> EditorClient::ContextMenuItems(std::wstring_view name) {
  // The items are copied, so a later registration does not disturb them; an unknown name gives an
  // empty list.
  if (const ContextMenuSpec* menu = FindContextMenu(name)) return menu->items;
  return {};
}

void EditorClient::InsertIntoTargetEditor(std::wstring_view text, int mode) {
  app::InsertIntoTargetEditor(text, mode);
}

}  // namespace app
