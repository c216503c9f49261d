// Dialog 1546 "创建知识库(目录和文件)" over its presenter: OK refuses an empty name and a folder
// in which nothing can be created, keeping the dialog open with the fields as typed.
#pragma once
#include "document/ui/LibFormDialog.h"

namespace doc::ui {

class DlgLibNew : public LibFormDialog {
 public:
  // The presenter has run OnInitDialog.
  DlgLibNew(wxWindow* parent, LibNewPresenter& presenter);

 private:
  void OnSourceChanged(int position) override { presenter_.OnSelchangeSource(position); }
  void OnTargetChanged(int position) override { presenter_.OnSelchangeTarget(position); }
  void OnNameChanged(const std::wstring& name) override { presenter_.OnChangeName(name); }
  void OnOk();

  LibNewPresenter& presenter_;
};

}  // namespace doc::ui
