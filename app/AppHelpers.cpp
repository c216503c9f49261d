/*
 * Routes words to whichever target editor is active, looked up anew on every call, and holds the
 * manual lookup and the fixed text of the shortcut list. The two functions that hand over words
 * share one path: blank words are turned away first, then TargetInputEditor picks the view by
 * table mode, and both return 1 when either step yields nothing.
 */
#include "app/AppHelpers.h"

#include "app/FrameSettingsCommands.h"
#include "services/IMainFrame.h"
#include "services/IPaneView.h"
#include "services/TargetInsertModes.h"
#include "services/editor/ICurSent.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "services/editor/IPopupWindow.h"
#include "services/table/IMyGridView.h"

namespace app {

namespace {

// Exactly one space counts as blank; two spaces or a tab pass as text.
bool IsBlankWord(std::wstring_view text) { return text.empty() || text == L" "; }

}  // namespace

void HidePopups(editor::PopupSlots slots) { editor::HidePopups(slots); }

editor::IInPlaceRichEdit* TargetInputEditor() {
  if (InTableMode()) {
    // The cast gives null for a missing pane as well as for one of another type. Table mode then
    // has no target editor; it does not fall back to the current-sentence view.
    auto* table = dynamic_cast<table::IMyGridView*>(MainFrame().GetPane(PaneKind::TableView));
    return table ? table->InPlaceEditor() : nullptr;
  }
  auto* curSent = dynamic_cast<editor::ICurSent*>(MainFrame().GetPane(PaneKind::CurrentSentence));
  return curSent ? curSent->TargetEditor() : nullptr;
}

int SetPreferredInputWords(std::wstring_view words) {
  if (IsBlankWord(words)) return 1;
  editor::IInPlaceRichEdit* target = TargetInputEditor();
  return target ? target->SetPreferredWords(words) : 1;
}

int InsertIntoTargetEditor(std::wstring_view text, int mode) {
  if (IsBlankWord(text)) return 1;
  editor::IInPlaceRichEdit* target = TargetInputEditor();
  if (!target) return 1;
  target->Focus();
  if (mode == kCommitCandidate) {
    target->CommitCandidate(text);
  } else if (mode == kReplaceSelection) {
    target->ReplaceSelection(text);
  } else {
    return 1;
  }
  return 0;
}

std::wstring ManualPath(const std::wstring& programFolder, const std::wstring& exeFileName) {
  // A case-sensitive substring decides, so extra text around the edition's name in the file name
  // does no harm.
  if (exeFileName.find(L"Velumir-JUX 6.0") != std::wstring::npos) {
    return programFolder + L"/澄澜智能JUX 5.0使用说明书.chm";
  }
  if (exeFileName.find(L"Velumir-QEV 6.0") != std::wstring::npos) {
    return programFolder + L"/澄澜智能QEV 60使用说明书.chm";
  }
  return programFolder;
}

// Built on the first call and kept for the whole run; the views point at literals, so they stay
// valid too. The numbers restart at 1 in each group, so a row is not identified by its number
// alone.
const std::vector<ShortcutRow>& ShortcutListRows() {
  static const std::vector<ShortcutRow> rows = {
      {L"1", L"打开（文档", L"ctrl+o", L"打开要翻译的文档"},
      {L"2", L"创建/查看项目", L"", L"基于当前文件创建新项目，或查看当前项目属性"},
      {L"3", L"保存（文件）", L"ctrl+s", L"保存当前文件"},
      {L"4", L"保存项目文件", L"", L"保存项目文件（原文、双语、译文等文件"},
      {L"5", L"另存为", L"", L"将当前文档另存为..."},
      {L"", L"", L"", L""},
      {L"1", L"翻译当前句", L"ctrl+j", L"将光标放在要翻译的句子开始或双语格式中的原文部分内"},
      {L"2", L"增加翻译内容", L"ctrl+m", L"在翻译当前句基础上增加翻译内容"},
      {L"3", L"确认当前句", L"ctrl+k", L"将当前翻译结果保存到双语文件中（并写入到记忆库中）"},
      {L"4", L"确认当前译文并翻译下一句", L"ctrl+enter",
       L"将当前翻译结果保存到双语文件中（并写入到记忆库中）并翻译下一句"},
      {L"5", L"翻译下一句", L"ctrl+L", L"跳到下一句进行翻译"},
      {L"", L"", L"", L""},
      {L"1", L"查看原文", L"", L"打开项目中的原文文档（_Ori."},
      {L"2", L"双语翻译", L"", L"打开项目中的双语文档（_Bil.），进行翻译作业"},
      {L"3", L"查看译文", L"", L"打开项目中的译文文档（_Tar."},
      {L"4", L"导出译文", L"", L"从双语文档（状态）导出译文（以及相关处理）"},
      {L"5", L"双语格式变换", L"", L"根据需要将双语格式文档重新排列成所选择的格式并另存为..."},
  };
  return rows;
}

}  // namespace app
