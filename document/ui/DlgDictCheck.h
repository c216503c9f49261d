// Dialog 384 "词库查看": the user entries of the open dictionary in the report list, corrected
// in place and saved row by row; closing after a save offers to translate the current sentence
// again with the corrected dictionary.
#pragma once
#include <functional>
#include <string>

#include <wx/dialog.h>

#include "dict/DictCheck.h"

class wxTextCtrl;

namespace dict {
class CDict;
}

namespace rt::ui {
class CReportCtrl;
}

namespace doc::ui {

class DlgDictCheck : public wxDialog {
 public:
  static constexpr int kListId = 1225, kFillId = 432, kSaveId = 419, kRangeId = 418,
                       kInformationId = 434, kCountId = 435;
  // Shown without an action of their own.
  static constexpr int kPreviousId = 414, kNextId = 415, kFirstPageId = 416, kLastPageId = 417,
                       kSystemDictionaryId = 433, kNoteId = 1081;

  // retranslate analyses the current sentence again (the re-analysis flag is set around it).
  DlgDictCheck(wxWindow* parent, dict::CDict& dictionary, std::wstring informationText,
               std::function<void()> retranslate);

  // Set-up: prepares the list and, unless the user declines a very large list, fills it.
  void OnInitDialog();
  // Button 432.
  void OnViewUserDictionary();
  // Button 419 and Ctrl+S: the selected row into the dictionary.
  void OnSaveEntry();
  // Column 0 is not edited in place: a double click asks for the head instead.
  void EditHead(int row);

  rt::ui::CReportCtrl& List() const { return *list_; }
  const dict::DictCheckPresenter& Presenter() const { return presenter_; }

 private:
  void PushTexts();
  void FillList();
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  dict::CDict& dictionary_;
  std::wstring informationText_;
  std::function<void()> retranslate_;
  dict::DictCheckPresenter presenter_;
  rt::ui::CReportCtrl* list_ = nullptr;
  wxTextCtrl* range_ = nullptr;
  wxTextCtrl* information_ = nullptr;
  wxTextCtrl* count_ = nullptr;
};

}  // namespace doc::ui
