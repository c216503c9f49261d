// The login dialog ("用户登录"): the account identity, the phone number with its verification
// code or password, the saved login code, and a connection to the account server.
#pragma once
#include <functional>
#include <string>

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

namespace cloud::ui {

struct LoginValues {
  std::wstring nickname, userName, userCode, mobilePhone, code;
};

class DlgLogin : public wxDialog {
 public:
  // mode 2 disables "登录"; mode 3 also makes it the phone upgrade. connect runs "登录".
  DlgLogin(wxWindow* parent, const LoginValues& values, int mode, std::function<void()> connect);

  void OnRequestCode();
  void OnSaveCode();
  LoginValues Values() const;

  wxTextCtrl* PhoneEdit() const { return phone_; }
  wxTextCtrl* CodeEdit() const { return code_; }
  wxButton* LoginButton() const { return login_; }
  wxButton* OkButton() const { return ok_; }

 private:
  std::function<void()> connect_;
  wxTextCtrl* userName_ = nullptr;
  wxTextCtrl* userCode_ = nullptr;
  wxTextCtrl* nickname_ = nullptr;
  wxTextCtrl* phone_ = nullptr;
  wxTextCtrl* code_ = nullptr;
  wxButton* login_ = nullptr;
  wxButton* ok_ = nullptr;
};

}  // namespace cloud::ui
