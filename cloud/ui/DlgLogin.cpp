/*
 * Shows the account identity read-only beside an editable phone number and code, and hands all
 * five texts back through Values. A code can be requested for the phone number, which fills the
 * code box, or saved from that box. The dialog is meant to run modally: its result tells the
 * caller whether the phone button was used, while "登录" does its work through the connect callback
 * before the dialog ends.
 */
#include "cloud/ui/DlgLogin.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cloud/LoginSteps.h"
#include "platform/ui.h"

namespace cloud::ui {

namespace {

wxTextCtrl* MakeEdit(wxWindow* parent, wxFlexGridSizer* grid, const wchar_t* label,
                     const std::wstring& value, long style = 0) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  auto* edit = new wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxSize(220, -1), style);
  grid->Add(edit, 1, wxEXPAND | wxALL, 4);
  return edit;
}

wxButton* MakeButton(wxWindow* parent, wxSizer* sizer, int id, const wchar_t* label) {
  auto* button = new wxButton(parent, id, label);
  sizer->Add(button, 0, wxALL, 4);
  return button;
}

}  // namespace

DlgLogin::DlgLogin(wxWindow* parent, const LoginValues& values, int mode,
                   std::function<void()> connect)
    : wxDialog(parent, wxID_ANY, L"用户登录"), connect_(std::move(connect)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Two columns with as many rows as needed: labels on the left, and edits on the right that take
  // the spare width.
  auto* grid = new wxFlexGridSizer(2);
  grid->AddGrowableCol(1);
  userName_ = MakeEdit(this, grid, L"用户名：", values.userName, wxTE_READONLY);
  userCode_ = MakeEdit(this, grid, L"用户码：", values.userCode, wxTE_READONLY);
  nickname_ = MakeEdit(this, grid, L"用户昵称：", values.nickname, wxTE_READONLY);
  phone_ = MakeEdit(this, grid, L"手机号：", values.mobilePhone);
  code_ = MakeEdit(this, grid, L"验证码/密码：", values.code, wxTE_PASSWORD);
  top->Add(grid, 0, wxEXPAND);
  auto* steps = new wxBoxSizer(wxHORIZONTAL);
  MakeButton(this, steps, wxID_ANY, L"获取验证码")
      ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRequestCode(); });
  MakeButton(this, steps, wxID_ANY, L"保存密码")
      ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveCode(); });
  MakeButton(this, steps, wxID_ANY, L"说明")->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
    platform::ShowMessage(L"在澄澜翻译平台注册的译员显示其平台昵称，其他用户显示软件用户昵称；"
                          L"建议您在平台上注册为译员。",
                          L"VELUMIR", platform::Buttons::Ok, platform::Icon::Information);
  });
  top->Add(steps);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  login_ = MakeButton(this, buttons, wxID_ANY, L"登录");
  login_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // An empty callback is allowed and only closes the dialog. The result is wxID_CANCEL, the same
    // as for "取消", so a caller cannot tell the two apart by it; wxID_OK is left to the phone
    // button.
    if (connect_) connect_();
    EndModal(wxID_CANCEL);
  });
  // wxID_OK and wxID_CANCEL need no handler here, since wxDialog itself ends the modal loop for
  // these ids.
  ok_ = MakeButton(this, buttons, wxID_OK, mode == 3 ? L"注册手机" : L"手机登录");
  MakeButton(this, buttons, wxID_CANCEL, L"取消");
  top->Add(buttons, 0, wxALIGN_RIGHT);
  if (mode == 2 || mode == 3) login_->Disable();
  if (mode == 3) SetTitle(L"手机升级");
  SetSizerAndFit(top);
}

void DlgLogin::OnRequestCode() {
  // When no code comes back, whatever the user has typed in the code box is kept.
  if (const auto code = RequestVerificationCode(phone_->GetValue().ToStdWstring()))
    code_->SetValue(*code);
}

void DlgLogin::OnSaveCode() { SaveLoginCode(code_->GetValue().ToStdWstring()); }

LoginValues DlgLogin::Values() const {
  // The order must follow the declaration of LoginValues. All five are strings, so swapped fields
  // would still compile.
  return {nickname_->GetValue().ToStdWstring(), userName_->GetValue().ToStdWstring(),
          userCode_->GetValue().ToStdWstring(), phone_->GetValue().ToStdWstring(),
          code_->GetValue().ToStdWstring()};
}

}  // namespace cloud::ui
