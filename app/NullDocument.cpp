#include "app/DocumentServices.h"
#include "app/MainFrameServices.h"
#include "platform/Paths.h"
#include "platform/ui.h"

namespace app {

bool NullDocument::OnNewDocument() {
  path_.clear();
  MainFrame().SetTitleText(L"无标题");
  return true;
}

bool NullDocument::OnOpenDocument(const std::wstring& path) {
  if (!platform::FileExists(path)) {
    platform::ShowMessage(L"无法打开文件：" + path, {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return false;
  }
  path_ = path;
  MainFrame().SetTitleText(path);
  return true;
}

bool NullDocument::OpenLastKnowledgeBase(const std::wstring& programFolder,
                                         const std::wstring& exeFileName) {
  (void)programFolder;
  (void)exeFileName;
  // No knowledge base can be opened before the document subsystem exists: say so in its pane.
  MainFrame().SetStatusText(2, L"《未打开知识库》");
  return true;
}

void NullDocument::ShowProjectTitle() { MainFrame().SetStatusText(1, L"当前项目："); }

}  // namespace app
