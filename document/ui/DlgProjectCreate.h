// Dialog 321 "创建项目(目录和项目文件)" over its presenter: the folder and file names, the two
// language lists, the file type and the checks whose clicks switch the engines at once. OK
// refuses an empty folder and one in which nothing can be created, keeping the fields as typed.
#pragma once
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "document/ProjectDialogs.h"

namespace doc::ui {

class DlgProjectCreate : public wxDialog {
 public:
  static constexpr int kFolderId = 1000;
  static constexpr int kSourceNameId = 1001;
  static constexpr int kBilingualNameId = 1002;
  static constexpr int kTargetNameId = 1005;
  static constexpr int kSourceListId = 1008;
  static constexpr int kTargetListId = 1009;
  static constexpr int kRtfId = 1019;
  static constexpr int kDocId = 1020;
  static constexpr int kPreFormId = 1021;
  static constexpr int kProjectTermsId = 1014;
  static constexpr int kStatisticsId = 1015;
  static constexpr int kAccountEnginesId = 1018;
  static constexpr int kF2Id = 1016;
  static constexpr int kGiftTrafficId = 1022;
  static constexpr int kLocalTmId = 1017;
  static constexpr int kParagraphId = 1023;
  static constexpr int kWordDirectId = 1024;
  static constexpr int kDelimitersId = 1048;
  static constexpr int kBrowseId = 1110;

  // The presenter has run OnInitDialog.
  DlgProjectCreate(wxWindow* parent, ProjectCreatePresenter& presenter);

 private:
  wxSizer* BuildNames();
  wxSizer* BuildOptions();
  wxCheckBox* AddCheck(wxSizer* sizer, int id, const wchar_t* label);
  void BindHandlers();
  // The presenter's handler with the edits as typed, then its fields back into the controls.
  template <typename Handler>
  void Change(Handler handler) {
    ReadEdits();
    handler();
    ShowForm();
  }
  void ShowForm();
  void ReadEdits();
  void OnBrowse();
  void OnOk();

  ProjectCreatePresenter& presenter_;
  ProjectCreateForm& form_;
  wxTextCtrl* folder_ = nullptr;
  wxTextCtrl* source_ = nullptr;
  wxTextCtrl* bilingual_ = nullptr;
  wxTextCtrl* target_ = nullptr;
  wxChoice* sourceList_ = nullptr;
  wxChoice* targetList_ = nullptr;
  wxRadioButton* rtf_ = nullptr;
  wxRadioButton* doc_ = nullptr;
  struct Check {
    wxCheckBox* box;
    bool ProjectCreateForm::*value;
  };
  std::vector<Check> checks_;
};

}  // namespace doc::ui
