// The chat window ("澄澜-ChatGPT"): a free chat with a language-model engine or a translation
// through it, the last answer, the conversation history and its record file.
#pragma once
#include <string>

#include <wx/dialog.h>

#include "cloud/ChatWindow.h"

class wxChoice;
class wxTextCtrl;

namespace cloud::ui {

class DlgChatGpt : public wxDialog, public cloud::IChatWindow {
 public:
  explicit DlgChatGpt(wxWindow* parent);

  // cloud::IChatWindow
  void SetEngineFile(const std::wstring& file) override { engineFile_ = file; }
  void SelectLanguages(int sourceIndex, int targetIndex) override;
  void SetText(const std::wstring& text) override;
  void Prepare() override;
  void Show() override { wxDialog::Show(true); }
  void Hide() override { wxDialog::Show(false); }

  void OnChat();
  void OnTranslate();
  void OnSaveHistory();
  void OnEngineChanged();

  const std::wstring& EngineFile() const { return engineFile_; }
  wxTextCtrl* Input() const { return input_; }
  wxTextCtrl* Output() const { return output_; }
  wxTextCtrl* History() const { return history_; }
  wxChoice* SourceBox() const { return source_; }
  wxChoice* TargetBox() const { return target_; }
  wxChoice* EngineBox() const { return engine_; }

 private:
  void Record(const std::wstring& entry);

  std::wstring engineFile_;
  wxTextCtrl* input_ = nullptr;
  wxTextCtrl* output_ = nullptr;
  wxTextCtrl* history_ = nullptr;
  wxTextCtrl* balance_ = nullptr;
  wxChoice* source_ = nullptr;
  wxChoice* target_ = nullptr;
  wxChoice* engine_ = nullptr;
};

}  // namespace cloud::ui
