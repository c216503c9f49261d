// Dialog 13120 "选用知识库" over its presenter: the default knowledge base of the direction the
// lists make, the button 1108 "新建", and OK reading "新建" while that direction has none.
#pragma once
#include "document/ui/LibFormDialog.h"

class wxButton;

namespace doc::ui {

class DlgLibSelect : public LibFormDialog {
 public:
  static constexpr int kNewButtonId = 1108;
  // The presenter has run OnInitDialog.
  DlgLibSelect(wxWindow* parent, LibSelectPresenter& presenter);

 private:
  void ShowForm() override;
  void OnSourceChanged(int position) override { presenter_.OnSelchangeSource(position); }
  void OnTargetChanged(int position) override { presenter_.OnSelchangeTarget(position); }
  void OnNameChanged(const std::wstring& name) override { presenter_.OnChangeName(name); }

  LibSelectPresenter& presenter_;
  wxButton* ok_ = nullptr;
};

}  // namespace doc::ui
