// The editor's client without an application: no frame (empty boxes, status texts that go
// nowhere, no current-sentence view), no menus, no target editor, no input-method engine, no
// dialogs, no source viewer's pop-up, no meaning pop-up's keys and no keyboard. The editor asks
// it until the application hands its own client over; a client that gives only some of these
// builds on it.
#pragma once
#include <memory>

#include "services/IEditorClient.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IImeEngine.h"
#include "services/editor/ISourceMeaningPopup.h"

namespace editor {

class FramelessClient : public IEditorClient {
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
  std::unique_ptr<IImeEngine> MakeImeEngine() override { return nullptr; }
  bool HasFindReplaceDialog() override { return false; }
  void ShowFindReplaceDialog(CVelumirView& view) override { (void)view; }
  bool ChooseFont(wxWindow* parent, FontChoice& choice) override {
    (void)parent;
    (void)choice;
    return false;
  }
  bool AltKeyDown() override { return false; }
  std::unique_ptr<ISourceMeaningPopup> MakeSourceMeaningPopup(wxWindow* grid) override {
    (void)grid;
    return nullptr;
  }
  IMeaningKeys* MeaningKeys() override { return nullptr; }
};

}  // namespace editor
