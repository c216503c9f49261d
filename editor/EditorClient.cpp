// The one client the editor asks.
#include "services/IEditorClient.h"

#include "common/Slot.h"
#include "editor/FramelessClient.h"

namespace editor {

namespace {

FramelessClient frameless;
common::Slot<IEditorClient> installed;

}  // namespace

IEditorClient* SetEditorClient(IEditorClient* client) { return installed.Install(client); }

IEditorClient& EditorClient() { return installed.GetOr(frameless); }

}  // namespace editor
