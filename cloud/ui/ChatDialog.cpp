/*
 * Builds the chat window and passes its input text, engine and language choices to RunChat or
 * RunChatTranslation. The result goes to the output box, and an answered call is also put on top
 * of the history, which can be saved on request. The engine is remembered by file name in
 * engineFile_: Prepare turns that name into a selection, and a chat or translation with a later
 * entry than the first stores its name back. SetEngineFile therefore has to come before Prepare.
 * The window is normally hidden rather than destroyed, so its contents last between openings.
 */
#include "cloud/ui/ChatDialog.h"

#include <ctime>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cloud/ChatSession.h"

namespace cloud::ui {

namespace {

constexpr const wchar_t* kLanguages[] = {L"英文", L"中文", L"日文", L"韩文", L"德文", L"法文",
                                         L"西班牙", L"意大利", L"俄文", L"葡萄牙", L"土耳其",
                                         L"阿拉伯"};

// The height also decides the stretching: editors above 40 pixels share the spare height, while
// the 28-pixel balance box keeps its size.
wxTextCtrl* MakeEditor(wxWindow* parent, wxSizer* sizer, const wchar_t* label, int height) {
  sizer->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxLEFT | wxTOP, 4);
  auto* editor = new wxTextCtrl(parent, wxID_ANY, L"", wxDefaultPosition, wxSize(520, height),
                                wxTE_MULTILINE);
  sizer->Add(editor, height > 40 ? 1 : 0, wxALL | wxEXPAND, 4);
  return editor;
}

wxButton* MakeButton(wxWindow* parent, wxSizer* sizer, const wchar_t* label) {
  auto* button = new wxButton(parent, wxID_ANY, label);
  sizer->Add(button, 0, wxALL, 4);
  return button;
}

}  // namespace

DlgChatGpt::DlgChatGpt(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, L"澄澜-ChatGPT", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* boxes = new wxBoxSizer(wxHORIZONTAL);
  // Both language boxes begin with an entry that is no language, so the languages have the same
  // positions in each: 英文 is 1 and 中文 is 2. RunChatTranslation gets these positions unchanged.
  source_ = new wxChoice(this, wxID_ANY);
  source_->Append(L"自动识别");
  target_ = new wxChoice(this, wxID_ANY);
  target_->Append(L"请选择");
  for (const wchar_t* language : kLanguages) {
    source_->Append(language);
    target_->Append(language);
  }
  engine_ = new wxChoice(this, wxID_ANY);
  // Filled in the order of ChatEngines(), because the handlers use the selection directly as an
  // index into that table.
  for (const ChatEngine& row : ChatEngines()) engine_->Append(std::wstring(row.boxText));
  for (wxChoice* box : {source_, target_, engine_}) {
    box->SetSelection(0);
    boxes->Add(box, 0, wxALL, 4);
  }
  top->Add(boxes);
  input_ = MakeEditor(this, top, L"输入 (Input) ： 原文", 80);
  output_ = MakeEditor(this, top, L"输出 (Output)：  目标", 80);
  history_ = MakeEditor(this, top, L"会话历史", 120);
  balance_ = MakeEditor(this, top, L"云账户余额：", 28);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  MakeButton(this, buttons, L"翻译")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTranslate(); });
  MakeButton(this, buttons, L"聊天")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChat(); });
  MakeButton(this, buttons, L"保存会话历史")
      ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveHistory(); });
  buttons->Add(new wxCheckBox(this, wxID_ANY, L"自动保存"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  auto* ok = new wxButton(this, wxID_ANY, L"确定");
  ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); });
  buttons->Add(ok, 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_RIGHT);
  SetSizerAndFit(top);
  engine_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnEngineChanged(); });
  // Closing keeps the window for the next opening.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    // A close that cannot be vetoed, such as a forced one, has to go on to the default handling;
    // hiding would not satisfy it.
    if (event.CanVeto()) {
      event.Veto();
      Hide();
    } else {
      event.Skip();
    }
  });
}

// Each index is checked by itself, so a bad one leaves its own box unchanged and the other is
// still set. With 13 entries in a box, 0 to 12 are accepted.
void DlgChatGpt::SelectLanguages(int sourceIndex, int targetIndex) {
  if (sourceIndex >= 0 && sourceIndex < static_cast<int>(source_->GetCount()))
    source_->SetSelection(sourceIndex);
  if (targetIndex >= 0 && targetIndex < static_cast<int>(target_->GetCount()))
    target_->SetSelection(targetIndex);
}

void DlgChatGpt::SetText(const std::wstring& text) { input_->SetValue(text); }

void DlgChatGpt::Prepare() {
  engine_->SetSelection(ChatEngineIndexForFile(engineFile_));
  balance_->SetValue(L"0");
  output_->Clear();
}

// The shown answer came from the engine selected before, so it is removed.
void DlgChatGpt::OnEngineChanged() { output_->Clear(); }

// Puts the newest entry first. No separator is added here, so an entry must bring its own line
// breaks.
void DlgChatGpt::Record(const std::wstring& entry) {
  history_->SetValue(entry + history_->GetValue().ToStdWstring());
}

void DlgChatGpt::OnChat() {
  output_->Clear();
  const int index = engine_->GetSelection();
  // Entry 0 and "no selection" (-1) leave the remembered engine as it was; the test also keeps -1
  // from being used as an index.
  if (index > 0) engineFile_ = std::wstring(ChatEngines()[index].file);
  const std::wstring input = input_->GetValue().ToStdWstring();
  const ChatOutcome outcome = RunChat(index, input);
  // Without a call the output box stays empty, as cleared above. A call that was made but not
  // answered still shows its output, yet leaves no trace in the history.
  if (!outcome.called) return;
  output_->SetValue(outcome.output);
  if (outcome.answered) Record(ChatHistoryEntry(index, input, outcome.output));
}

void DlgChatGpt::OnTranslate() {
  output_->Clear();
  const int index = engine_->GetSelection();
  // Done before the call because the history entry below takes its file name from engineFile_.
  if (index > 0) engineFile_ = std::wstring(ChatEngines()[index].file);
  const std::wstring input = input_->GetValue().ToStdWstring();
  const ChatOutcome outcome =
      RunChatTranslation(index, input, source_->GetSelection(), target_->GetSelection());
  if (!outcome.called) return;
  output_->SetValue(outcome.output);
  if (outcome.answered)
    Record(TranslationHistoryEntry(index, engineFile_, input, outcome.output));
}

void DlgChatGpt::OnSaveHistory() {
  // The local time is broken down here, and SaveChatHistory receives it together with the whole
  // history text.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SaveChatHistory(history_->GetValue().ToStdWstring(), local);
}

}  // namespace cloud::ui
