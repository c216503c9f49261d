// Dialog 322 "项目管理（查看）": where the project lies, its direction and the start of its
// statistics report, with buttons that open the project's reports and information file.
#pragma once
#include <wx/dialog.h>

#include "document/ProjectDialogs.h"

namespace doc::ui {

// wx window ids end below 32767: the controls numbered 33001 and up take their number less
// 30000.
class DlgProjectView : public wxDialog {
 public:
  static constexpr int kLocationId = 3001;
  static constexpr int kSubfolderId = 3002;
  static constexpr int kDirectionId = 1002;
  static constexpr int kStatisticsId = 3003;
  static constexpr int kFrequencyButtonId = 3004;
  static constexpr int kTermsButtonId = 3005;
  static constexpr int kRepeatsButtonId = 3006;
  static constexpr int kInformationButtonId = 3296;
  DlgProjectView(wxWindow* parent, const ProjectViewForm& form);

 private:
  const ProjectViewForm& form_;
};

}  // namespace doc::ui
