#include "services/DocumentClient.h"

#include <array>
#include <map>

#include "document/ImportDialogs.h"
#include "richtext/RichEditWnd.h"
#include "services/AppCore.h"
#include "services/MainFrame.h"

namespace doc {

namespace {

// Until the application hands its frame over (and in tests that make a document alone): the
// pane texts and the title stay in memory, and there is no view to switch to.
class DetachedFrame : public app::IMainFrame {
 public:
  void SetStatusText(int pane, std::wstring_view text) override {
    if (ValidPane(pane)) panes_[pane] = std::wstring(text);
  }
  std::wstring GetStatusText(int pane) const override {
    return ValidPane(pane) ? panes_[pane] : std::wstring();
  }
  bool SwitchWorkView(app::WorkViewKind) override { return false; }
  app::IPaneView* GetWorkView() override { return nullptr; }
  app::IPaneView* GetPane(app::PaneKind) override { return nullptr; }
  void SetTitleText(std::wstring_view name) override { title_ = std::wstring(name); }
  std::wstring GetTitleText() const override { return title_; }
  void ShowBottomPanes() override {}
  void ShowRightPane() override {}
  int GetWorkRowHeight(int) const override { return 0; }
  void SetWorkRowInfo(int, int, int) override {}
  void RecalcWorkLayout() override {}
  int InteractiveRowHeight() const override { return 0; }
  void SetInteractiveRowHeight(int) override {}
  rt::CRichEditWnd& AuxEditor(app::AuxEditorId id) override { return auxEditors_[id]; }

 private:
  static bool ValidPane(int pane) { return pane >= 0 && pane < app::kStatusPaneCount; }
  std::array<std::wstring, app::kStatusPaneCount> panes_;
  std::wstring title_;
  std::map<app::AuxEditorId, rt::CRichEditWnd> auxEditors_;
};

class DetachedClient : public IDocumentClient {
 public:
  app::IMainFrame& Frame() override { return frame_; }
  app::AppCore& App() override { return core_; }
  void ShowKnowledgeBaseName(std::wstring_view libName) override {
    frame_.SetStatusText(2, libName);
  }
  bool ShowRechargeModal() override { return false; }
  bool ShowLibNew(LibNewPresenter&) override { return false; }
  bool ShowLibSelect(LibSelectPresenter&) override { return false; }
  void ShowLibInfo(const LibInfoForm&) override {}
  bool ShowProjectCreate(ProjectCreatePresenter&) override { return false; }
  void ShowProjectView(ProjectViewForm&) override {}
  std::optional<bool> ShowNextPromptTrans(DlgNextPromptTrans&) override { return std::nullopt; }
  bool ShowDlgSentSet(DlgSentSetPresenter&) override { return false; }
  bool ShowPreTransSetting(PreTransSettingForm&) override { return false; }
  bool ShowDlgFileTypeSelect(DlgFileTypeSelectPresenter&) override { return false; }
  bool Has(BrowserDialog) override { return false; }
  bool ShowSentImport(SentImportPresenter&) override { return false; }
  bool ShowDictImport(DictImportChoices&,
                      const std::function<void(const DictImportChoices&)>&) override {
    return false;
  }
  void ShowDictCheck(const DictCheckContext&) override {}
  void ShowSentLibCheck(SentLibBrowserFields&) override {}
  std::unique_ptr<IProgressWindow> MakeProgressWindow() override { return nullptr; }
  app::IWorkModes* WorkModes() override { return nullptr; }

 private:
  DetachedFrame frame_;
  app::AppCore core_;
};

DetachedClient& Detached() {
  static DetachedClient client;
  return client;
}

IDocumentClient* g_client = nullptr;

}  // namespace

IDocumentClient* SetDocumentClient(IDocumentClient* client) {
  IDocumentClient* previous = g_client;
  g_client = client;
  return previous;
}

IDocumentClient& Client() { return g_client ? *g_client : Detached(); }

}  // namespace doc
