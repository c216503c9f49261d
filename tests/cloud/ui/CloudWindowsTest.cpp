/*
 * Drives the cloud failure prompt, the chat window and the login dialog by calling their handlers
 * directly, without waiting for timers or real clicks. The prompt is judged by the order in which
 * it calls its links; the other two by their control states and by the last message caught by the
 * recording UI.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/gui/GuiTestSupport.h"
#include "cloud/ui/ChatDialog.h"
#include "cloud/ui/CloudErrPrompt.h"
#include "cloud/ui/DlgLogin.h"
#include "platform/RecordingUi.h"

namespace {

using Texts = std::vector<std::wstring>;

TEST(CloudErrPromptWindow, TimerAnswersNoAndYesCancelsTheRun) {
  VELUMIR_REQUIRE_DISPLAY();
  // The links capture this vector by reference, so it has to outlive both prompts.
  Texts events;
  cloud::FailurePromptLinks links{[&] { events.push_back(L"cancel"); },
                                  [&] { events.push_back(L"rearm"); },
                                  [&](bool off) { events.push_back(off ? L"off" : L"on"); },
                                  {}};
  auto* prompt = new cloud::ui::DlgCloudErrPormp(L"云翻译失败", links);
  EXPECT_TRUE(prompt->IsShown());
  EXPECT_TRUE(prompt->Notice()->IsShown());
  EXPECT_TRUE(prompt->Timer().IsRunning());
  prompt->Timer().Notify();  // two seconds later
  EXPECT_FALSE(prompt->Notice()->IsShown());
  EXPECT_FALSE(prompt->IsShown());
  // The timer's answer is a no: the links run without a cancel.
  EXPECT_EQ(events, (Texts{L"rearm", L"on", L"off"}));
  wxTheApp->ProcessPendingEvents();

  events.clear();
  auto* second = new cloud::ui::DlgCloudErrPormp(L"云翻译失败", links);
  second->Prompt().ToggleDontShowAgain();
  second->Prompt().Answer(true);
  // Here the toggle reports first, and the yes then cancels before it rearms.
  EXPECT_EQ(events, (Texts{L"off", L"cancel", L"rearm", L"off"}));
  EXPECT_FALSE(second->Timer().IsRunning());
  wxTheApp->ProcessPendingEvents();
}

TEST(ChatWindow, PrepareSelectsTheEngineAndKeepsTheWindowOnClose) {
  VELUMIR_REQUIRE_DISPLAY();
  platform::ScopedRecordingUi ui;
  auto* chat = new cloud::ui::DlgChatGpt(nullptr);
  chat->SetEngineFile(L"Orlin_Chat_40.dll");
  chat->SelectLanguages(1, 12);
  chat->SetText(L"The gear.");
  chat->Prepare();
  chat->Show();
  EXPECT_EQ(chat->EngineBox()->GetSelection(), 2);
  EXPECT_EQ(chat->SourceBox()->GetStringSelection(), L"英文");
  EXPECT_EQ(chat->TargetBox()->GetStringSelection(), L"阿拉伯");
  EXPECT_EQ(chat->Input()->GetValue(), L"The gear.");
  // With the first entry selected, sending stops at the message asking for an API.
  chat->EngineBox()->SetSelection(0);
  chat->OnChat();
  EXPECT_EQ(ui.LastText(), L"请选择API后再试");
  // Closing only hides this window, so the test has to destroy it itself.
  chat->Close();
  EXPECT_FALSE(chat->IsShown());
  chat->Destroy();
}

TEST(LoginWindow, PhoneUpgradeModeAndAShortNumber) {
  VELUMIR_REQUIRE_DISPLAY();
  platform::ScopedRecordingUi ui;
  cloud::ui::DlgLogin dialog(nullptr, {L"李明", L"u", L"1", L"", L""}, 3, {});
  EXPECT_EQ(dialog.GetTitle(), L"手机升级");
  EXPECT_EQ(dialog.OkButton()->GetLabel(), L"注册手机");
  EXPECT_FALSE(dialog.LoginButton()->IsEnabled());
  // Ten digits, one short of the required eleven, so asking for a code ends in the message.
  dialog.PhoneEdit()->SetValue(L"1380000000");
  dialog.OnRequestCode();
  EXPECT_EQ(ui.LastText(), L"请输入11位的手机号");
  EXPECT_EQ(dialog.Values().nickname, L"李明");
}

}  // namespace
