/*
 * Converts between RTF and Word files in both directions: read the source, convert, write the
 * result. Each function returns -1 at the first step that fails, and pane 0 then keeps the text of
 * the last step that succeeded.
 */
#include "document/Export.h"

#include <cerrno>

#include "common/TextHelpers.h"
#include "document/DocConverter.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/ui.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"

namespace doc {

namespace {

void ShowFileError(std::wstring_view text, const std::wstring& path) {
  platform::ShowMessage(std::wstring(text) + path, {}, platform::Buttons::Ok,
                        platform::Icon::Error);
}

}  // namespace

int ConvertRtfToDoc(const std::wstring& rtfPath, const std::wstring& docPath) {
  std::string rtf;
  const auto existing = platform::FindExistingFile(rtfPath);
  if (!existing || !platform::ReadFileBytes(*existing, rtf)) {
    ShowFileError(L"无法打开文件：", rtfPath);
    return -1;
  }
  Client().Frame().SetStatusText(0, L"RtfOpened");
  // The converter has already shown its reason, so no second message follows.
  if (!Client().DocConverter().FromRtf(rtf, docPath)) return -1;
  Client().Frame().SetStatusText(0, L"DocSaved");
  return 1;
}

int ConvertDocToRtf(const std::wstring& docPath, const std::wstring& rtfPath) {
  const auto rtf = Client().DocConverter().ToRtf(docPath);
  if (!rtf) return -1;
  Client().Frame().SetStatusText(0, L"DocOpened");
  // Nothing is written until the whole document is converted, so a failed conversion leaves an
  // existing RTF file untouched.
  if (!platform::WriteFileAtomic(platform::ExistingFileOr(rtfPath), *rtf)) {
    // errno must be read before any other call can change it.
    platform::ShowMessage(common::CannotWriteFileText(rtfPath, errno), {}, platform::Buttons::Ok,
                          platform::Icon::Error);
    return -1;
  }
  Client().Frame().SetStatusText(0, L"RtfSaved");
  return 1;
}

}  // namespace doc
