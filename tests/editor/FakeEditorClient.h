// A client for the editor's tests, installed while it lives: the frame's format boxes by command
// id and the classic format bar's syncs; no status bar, current-sentence view, menu or target.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/EditorClient.h"

namespace editor_test {

// Installs the client while it lives and puts the previous one back.
class ScopedEditorClient {
 public:
  explicit ScopedEditorClient(editor::IEditorClient& client)
      : previous_(editor::SetEditorClient(&client)) {}
  ~ScopedEditorClient() { editor::SetEditorClient(previous_); }
  ScopedEditorClient(const ScopedEditorClient&) = delete;
  ScopedEditorClient& operator=(const ScopedEditorClient&) = delete;

 private:
  editor::IEditorClient* previous_;
};

class FakeEditorClient : public editor::IEditorClient {
 public:
  std::map<int, std::wstring> boxes;
  int classicSyncs = 0;

  std::wstring FormatBoxText(int id) override {
    const auto it = boxes.find(id);
    return it == boxes.end() ? std::wstring() : it->second;
  }
  void SetFormatBoxText(int id, std::wstring_view text) override { boxes[id] = std::wstring(text); }
  void SyncFormatControls(const rt::CharFormat&, const rt::ParaFormat&) override { ++classicSyncs; }
  void SetStatusText(int, std::wstring_view) override {}
  editor::ICurSent* CurrentSentenceView() override { return nullptr; }
  std::vector<app::CommandItem> ContextMenuItems(std::wstring_view) override { return {}; }
  void InsertIntoTargetEditor(std::wstring_view, int) override {}

 private:
  ScopedEditorClient installed_{*this};
};

}  // namespace editor_test
