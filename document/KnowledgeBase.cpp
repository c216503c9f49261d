// The document's side of its knowledge bases: the overrides its interfaces ask for, which its
// KnowledgeBases answers, and the title that names the open knowledge base and project.
#include <string>

#include "document/DocGlobals.h"
#include "document/KnowledgeBaseNames.h"
#include "document/KnowledgeBases.h"
#include "document/VelumirDoc.h"
#include "memory/TransLocal.h"
#include "platform/Paths.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"

namespace doc {

bool CVelumirDoc::OpenLastKnowledgeBase(const std::wstring& programFolder,
                                        const std::wstring& exeFileName) {
  return knowledgeBases_.OpenLast(programFolder, exeFileName);
}

bool CVelumirDoc::OpenKnowledgeBaseFile(common::Direction direction,
                                        const std::wstring& indexPath) {
  return knowledgeBases_.OpenFile(direction, indexPath);
}

void CVelumirDoc::ShowProjectTitle() {
  IDocumentClient& client = Client();
  app::IMainFrame& frame = client.Frame();
  client.ShowKnowledgeBaseName(LibDisplayName().empty() ? DirectionName(common::TheDirection())
                                                      : LibDisplayName());
  if (memory::ProjectLibraryPath().empty()) {
    frame.SetStatusText(1, L"当前项目：");
    return;
  }
  const std::wstring folder = platform::FolderOf(memory::ProjectLibraryPath());
  const std::wstring above = platform::FolderOf(folder);
  if (folder.empty() || above.empty()) return;
  frame.SetStatusText(1, L"项目：" + platform::FileNameOf(above) + L"/" +
                             platform::FileNameOf(folder));
}

}  // namespace doc
