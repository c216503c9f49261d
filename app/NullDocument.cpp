#include <filesystem>
#include <fstream>

#include "app/MainFrameServices.h"
#include "app/NullDocument.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "app/TheApp.h"
#include "services/IMainFrame.h"

namespace app {

bool NullDocument::OnNewDocument() {
  path_.clear();
  MainFrame().SetTitleText(L"无标题");
  return true;
}

namespace {

// A regular file that this process may read; folders and unreadable files are refused too.
bool CanReadFile(const std::wstring& path) {
  if (!platform::FileExists(path)) return false;
  std::ifstream in(platform::NativePath(path), std::ios::binary);
  return in.is_open();
}

}  // namespace

bool NullDocument::OnOpenDocument(const std::wstring& path) {
  if (!CanReadFile(path)) {
    platform::ShowMessage(L"无法打开文件：" + path, {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return false;
  }
  std::error_code error;
  const auto full = std::filesystem::absolute(platform::NativePath(path), error);
  path_ = error ? path : platform::Utf8ToWide(full.lexically_normal().string());
  TheApp().recentFiles.Add(path_);
  MainFrame().SetTitleText(path_);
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
