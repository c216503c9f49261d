#include "services/IDocumentClient.h"

#include "common/Slot.h"
#include "document/DocConverter.h"
#include "document/ImportDialogs.h"
#include "services/AppCore.h"
#include "services/StandInFrame.h"

namespace doc {

namespace {

// Until the application hands its frame over (and in tests that make a document alone) the
// document reports to a stand-in frame.
class DetachedClient : public IDocumentClient {
 public:
  app::IMainFrame& Frame() override { return frame_; }
  app::AppCore& App() override { return core_; }
  void ShowKnowledgeBaseName(std::wstring_view libName) override {
    // The knowledge base's name belongs in status pane 2; the file conversions report in pane 0.
    frame_.SetStatusText(2, libName);
  }
  bool ShowRechargeModal() override { return false; }
  bool ShowLibNew(LibNewPresenter&) override { return false; }
  bool ShowLibSelect(LibSelectPresenter&) override { return false; }
  void ShowLibInfo(const LibInfoForm&) override {}
  bool ShowProjectCreate(ProjectCreatePresenter&) override { return false; }
  void ShowProjectView(ProjectViewForm&) override {}
  // An empty optional means no answer at all, which a caller can tell apart from an answer of
  // false.
  std::optional<bool> ShowNextPromptTrans(DlgNextPromptTrans&) override { return std::nullopt; }
  bool ShowDlgSentSet(DlgSentSetPresenter&) override { return false; }
  bool ShowPreTransSetting(PreTransSettingForm&) override { return false; }
  bool ShowDlgFileTypeSelect(DlgFileTypeSelectPresenter&) override { return false; }
  bool Has(BrowserDialog) override { return false; }
  bool ShowSentImport(SentImportPresenter&) override { return false; }
  // The callback is not invoked, so no import choices reach the caller.
  bool ShowDictImport(DictImportChoices&,
                      const std::function<void(const DictImportChoices&)>&) override {
    return false;
  }
  void ShowDictCheck(const DictCheckContext&) override {}
  void ShowSentLibCheck(SentLibBrowserFields&) override {}
  // Callers must test the pointer, as a run can be without a progress window.
  std::unique_ptr<IProgressWindow> MakeProgressWindow() override { return nullptr; }
  void HideMeaningPopups() override {}
  app::IWorkModes* WorkModes() override { return nullptr; }
  IDocConverter& DocConverter() override { return NoDocConverter(); }

 private:
  app::StandInFrame frame_;
  app::AppCore core_;
};

DetachedClient& Detached() {
  // Lives until the program ends, so references from Frame() and App() do not dangle between
  // calls.
  static DetachedClient client;
  return client;
}

common::Slot<IDocumentClient> installed;

}  // namespace

IDocumentClient* SetDocumentClient(IDocumentClient* client) { return installed.Install(client); }

IDocumentClient& Client() { return installed.GetOr(Detached); }

}  // namespace doc
