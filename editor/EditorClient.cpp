// The one client the editor asks, and the frameless one it asks until the application hands
// its own over.
#include "services/EditorClient.h"

namespace editor {

namespace {

class FramelessClient final : public IEditorClient {
 public:
  std::wstring FormatBoxText(int id) override {
    (void)id;
    return {};
  }
  void SetFormatBoxText(int id, std::wstring_view text) override {
    (void)id;
    (void)text;
  }
  void SyncFormatControls(const rt::CharFormat& format, const rt::ParaFormat& paragraph) override {
    (void)format;
    (void)paragraph;
  }
  void SetStatusText(int pane, std::wstring_view text) override {
    (void)pane;
    (void)text;
  }
  ICurSent* CurrentSentenceView() override { return nullptr; }
  std::vector<app::CommandItem> ContextMenuItems(std::wstring_view name) override {
    (void)name;
    return {};
  }
  void InsertIntoTargetEditor(std::wstring_view text, int mode) override {
    (void)text;
    (void)mode;
  }
};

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
