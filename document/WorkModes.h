// The application's work-mode operations over the document: the table view in the work pane
// and back to the view of the work mode, and a recent file opened in the view of the work mode
// with the caret put back where work stopped. The program hands one to the document's client.
#pragma once
#include <string>

#include "services/IWorkModes.h"

namespace word {
class IWordFormView;
}

namespace doc {

class CVelumirDoc;

inline constexpr wchar_t kNotBilingualMessage[] = L"请先回到双语文件再试。";
inline constexpr wchar_t kTableFailedMessage[] = L"未能进入双语表格模式！";
inline constexpr wchar_t kTableSaveQuestion[] = L"双语表格内容已经被修改是否保存？";
inline constexpr wchar_t kWordViewFailedMessage[] = L"未能进入Word工作模式（环境）！";
inline constexpr wchar_t kRichTextViewFailedMessage[] = L"未能进入Rtf工作模式（环境)！";
inline constexpr wchar_t kRecentInTableMessage[] = L"请回到双语单栏状态，再打开此文档";

class WorkModes : public app::IWorkModes {
 public:
  explicit WorkModes(CVelumirDoc& doc) : doc_(doc) {}

  // Refused off a bilingual working file; leaving asks to keep the table's changes first.
  void ToggleTableMode() override;
  // 1 when the work pane left the table view, 0 when table mode was off or the view of the
  // work mode could not be shown.
  int LeaveTableMode();
  void OpenRecentFile(const std::wstring& path) override;
  // 1 only when Word opened the file in work mode "Doc", 0 otherwise (also after a good opening
  // in "Rtf").
  int OpenRecentDocument(const std::wstring& path);
  bool TableModeOn() const override;
  bool BilingualFileOpen() const override;

 private:
  // The table's save question before leaving; false when a Yes could not write the rows (the
  // writer has said why), and the table stays.
  bool KeepTableChanges();
  int LeaveToWordView();
  int LeaveToRichTextView();
  int OpenInRichTextView(const std::wstring& path);
  int OpenInWordView(const std::wstring& path);
  word::IWordFormView* WordView() const;

  CVelumirDoc& doc_;
};

}  // namespace doc
