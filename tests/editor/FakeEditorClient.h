// A client for the editor's tests, installed while it lives: the frame's format boxes by command
// id and the classic format bar's syncs, the input method's engine and the find dialog the test
// gives; nothing else (editor/FramelessClient.h).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "editor/FramelessClient.h"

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

class FakeEditorClient : public editor::FramelessClient {
 public:
  std::map<int, std::wstring> boxes;
  int classicSyncs = 0;
  // Makes the engine of each new Chinese target editor; empty: no engine.
  std::function<std::unique_ptr<editor::IImeEngine>()> imeEngine;
  // Stands for the find/replace/mark dialog; empty: there is none.
  std::function<void(editor::CVelumirView&)> findReplace;

  std::wstring FormatBoxText(int id) override {
    const auto it = boxes.find(id);
    return it == boxes.end() ? std::wstring() : it->second;
  }
  void SetFormatBoxText(int id, std::wstring_view text) override { boxes[id] = std::wstring(text); }
  void SyncFormatControls(const rt::CharFormat&, const rt::ParaFormat&) override { ++classicSyncs; }
  std::unique_ptr<editor::IImeEngine> MakeImeEngine() override {
    return imeEngine ? imeEngine() : nullptr;
  }
  bool HasFindReplaceDialog() override { return static_cast<bool>(findReplace); }
  void ShowFindReplaceDialog(editor::CVelumirView& view) override { findReplace(view); }

 private:
  ScopedEditorClient installed_{*this};
};

}  // namespace editor_test
