// The one client the editor asks.
#include "services/IEditorClient.h"

#include "editor/FramelessClient.h"

namespace editor {

namespace {

FramelessClient frameless;
IEditorClient* installed = nullptr;

}  // namespace

IEditorClient* SetEditorClient(IEditorClient* client) {
  IEditorClient* previous = installed;
  installed = client;
  return previous;
}

IEditorClient& EditorClient() { return installed ? *installed : frameless; }

}  // namespace editor
