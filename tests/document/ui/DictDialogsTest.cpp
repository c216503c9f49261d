// The word-list import dialog and the dictionary browser as the started program opens them from
// the knowledge-base menu, over the build's own English-Chinese knowledge base.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/program/StartedProgram.h"
#include "app/ui/MainFrame.h"
#include "common/Direction.h"
#include "common/ReportModel.h"
#include "dict/CDict.h"
#include "dict/DictCheck.h"
#include "dict/DictGlobals.h"
#include "dict/IDict.h"
#include "document/VelumirDoc.h"
#include "document/ui/DlgDictCheck.h"
#include "document/ui/DlgDictImport.h"
#include "memory/TransLocal.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/ui/ReportCtrl.h"
#include "app/TheApp.h"
// Last: the X headers it brings define names such as None.
#include "app/gui/GuiInput.h"

namespace {

namespace fs = std::filesystem;

// The dialog as drawn on the screen: once the window system shows it and has painted a frame
// after the last change.
void Shot(wxWindow& dialog, const std::string& name) {
  GdkWindow* window = nullptr;
  ASSERT_TRUE(app_test::WaitFor([&] {
    window = gtk_widget_get_window(dialog.GetHandle());
    return window && gdk_window_is_viewable(window);
  }));
  int painted = 0;
  GdkFrameClock* clock = gdk_window_get_frame_clock(window);
  const gulong handler = g_signal_connect_swapped(
      clock, "after-paint", G_CALLBACK(+[](int* count) { ++*count; }), &painted);
  gtk_widget_queue_draw(dialog.GetHandle());
  EXPECT_TRUE(app_test::WaitFor([&] { return painted >= 1; }));
  g_signal_handler_disconnect(clock, handler);
  gdk_display_sync(gdk_display_get_default());
  app_test::Screenshot(&dialog, name);
}
using doc::ui::DlgDictCheck;
using doc::ui::DlgDictImport;

std::wstring ValueOf(const dict::DictTablePtr& table, const std::wstring& key) {
  const std::wstring* value = table ? table->Find(key) : nullptr;
  return value ? *value : L"<absent>";
}

template <typename T>
T& Control(wxWindow& dialog, int id) {
  auto* control = dynamic_cast<T*>(dialog.FindWindow(id));
  EXPECT_NE(control, nullptr) << id;
  return *control;
}

void Click(wxWindow& dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

void ChooseRadio(wxWindow& dialog, int id) {
  auto& radio = Control<wxRadioButton>(dialog, id);
  radio.SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(&radio);
  event.SetInt(1);
  radio.GetEventHandler()->ProcessEvent(event);
}

void PressKey(wxWindow& target, int key, bool ctrl = false) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = key;
  event.m_controlDown = ctrl;
  event.SetEventObject(&target);
  target.GetEventHandler()->ProcessEvent(event);
}

class DictDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(app_test::StartOverBuiltKnowledgeBase(program));
    frame = dynamic_cast<app::ui::CMainFrame*>(wxTheApp->GetTopWindow());
    document = dynamic_cast<doc::CVelumirDoc*>(app::TheApp().document.get());
    ASSERT_TRUE(frame && document);
    ASSERT_TRUE(document->Knowledge().Dictionary && document->Knowledge().Dictionary->member);
    member = document->Knowledge().Dictionary->member.get();
    // After the start-up, which installs the program's own message boxes and choosers.
    ui.emplace();
    // A radio button's dot fades in otherwise, and the screenshots would miss it.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }

  // Runs the command; act works the modal dialog of type T it opens.
  template <typename T>
  bool WithModalDialog(int command, const std::function<void(T&)>& act) {
    return app_test::WithModalDialog<T>([&] { return frame->ExecuteCommand(command); }, act);
  }

  std::wstring WriteFile(const std::string& name, const std::string& bytes) {
    const std::wstring path = platform::Utf8ToWide((program.Home() / name).string());
    EXPECT_TRUE(platform::WriteFileAtomic(path, bytes));
    return path;
  }

  std::vector<std::wstring> UserLines() const {
    std::vector<std::wstring> lines;
    document->Knowledge().Dictionary->ListUserEntries(lines);
    return lines;
  }

  // The first row of the list whose head is the text, or -1.
  static int RowOf(rt::ui::CReportCtrl& list, const std::wstring& head) {
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (list.GetItemText(row, 0) == head) return row;
    return -1;
  }

  app_test::StartedProgram program;
  app::ui::CMainFrame* frame = nullptr;
  doc::CVelumirDoc* document = nullptr;
  dict::IDict* member = nullptr;
  std::optional<platform::ScopedRecordingUi> ui;
};

TEST_F(DictDialogs, StartImportsWithTheChoicesOfThatMomentAndTheDialogStaysOpen) {
  for (int id : {32839, 32840, 32910}) EXPECT_TRUE(frame->Router().Update(id).enabled) << id;
  // A standard list another editor saved in the Chinese code page with CR LF, and a user list
  // of another installation in UTF-16 with its mark and the knowledge bases' ".Usr"; their
  // words are none of the program's own knowledge base, so each comes in as a new entry.
  const std::wstring standard = WriteFile(
      "terms-gbk.txt", platform::WideToCodePage(L"fuel lift pump^燃油泵\r\nvalve seat insert^阀座圈\r\n", 936));
  const std::wstring users = WriteFile(
      "other.Usr", "\xFF\xFE" + platform::WideToUtf16LE(L"n^fuel lift pump^燃料泵\r\nn^check ring^止回环\r\n"));
  ui->files = {standard, users};
  const bool seen = WithModalDialog<DlgDictImport>(32839, [&](DlgDictImport& dialog) {
    EXPECT_EQ(dialog.GetTitle(), L"导入词条");
    EXPECT_TRUE(Control<wxRadioButton>(dialog, 1075).GetValue());
    EXPECT_FALSE(Control<wxRadioButton>(dialog, 1076).GetValue());
    EXPECT_FALSE(Control<wxRadioButton>(dialog, 1079).GetValue());
    EXPECT_FALSE(Control<wxTextCtrl>(dialog, 1077).IsEditable());
    // Before a file is chosen the import says it cannot open one.
    Click(dialog, 1050);
    EXPECT_EQ(ui->LastText(), L"无法打开指定文件!");
    Click(dialog, 1078);
    EXPECT_EQ(Control<wxTextCtrl>(dialog, 1077).GetValue(), standard);
    Click(dialog, 1050);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(ValueOf(member->baseTable, L"fuel lift pump"), L"燃油泵");
    EXPECT_EQ(ValueOf(member->userFlagTable, L"valve seat insert"), L"n");
    // The policy of the moment: replace, with the second file.
    ChooseRadio(dialog, 1076);
    EXPECT_EQ(dialog.Choices().FirstChoice, 1);
    EXPECT_EQ(dialog.Choices().ReplaceChoice, 0);
    EXPECT_EQ(dialog.Choices().AppendChoice, 1);
    Click(dialog, 1078);
    EXPECT_EQ(Control<wxTextCtrl>(dialog, 1077).GetValue(), users);
    Shot(dialog, "dict-import");
    Click(dialog, 1050);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(ValueOf(member->baseTable, L"fuel lift pump"), L"燃料泵");
    EXPECT_EQ(ValueOf(member->baseTable, L"check ring"), L"止回环");
    Click(dialog, wxID_CANCEL);
    EXPECT_FALSE(dialog.IsModal());
  });
  EXPECT_TRUE(seen);
  // Every start saved the entries into the knowledge base's user file.
  std::string saved;
  ASSERT_TRUE(platform::ReadFileBytes(member->userFilePath, saved));
  const std::wstring text = platform::Utf16LEToWide(std::string_view(saved).substr(2));
  EXPECT_NE(text.find(L"fuel lift pump^燃料泵"), std::wstring::npos);
  EXPECT_NE(text.find(L"valve seat insert^阀座圈"), std::wstring::npos);
}

TEST_F(DictDialogs, BrowserCorrectsAnEntryAndTranslatesTheSentenceAgain) {
  member->ImportWordList(WriteFile("list.txt", "fuel pump^燃油泵\nvalve seat insert^阀座圈\n"), 0, 1);
  EXPECT_EQ(ui->Texts(), (std::vector<std::wstring>{L"标准词条导入成功，共导入词条：2"}));
  ui->Clear();
  document->Sentence().curSource = L"The fuel pump is on.";
  const std::vector<std::wstring> lines = UserLines();
  const std::wstring count = std::to_wstring(lines.size());
  ui->answers = {platform::Answer::Yes};
  EXPECT_TRUE(frame->Router().Update(32843).enabled);
  const bool seen = WithModalDialog<DlgDictCheck>(32843, [&](DlgDictCheck& dialog) {
    EXPECT_EQ(dialog.GetTitle(), L"词库查看");
    EXPECT_EQ(Control<wxTextCtrl>(dialog, 418).GetValue(), L"1-" + count + L"/" + count);
    EXPECT_EQ(Control<wxTextCtrl>(dialog, 435).GetValue(), count);
    rt::ui::CReportCtrl& list = dialog.List();
    EXPECT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.GetItemCount(), static_cast<int>(dialog.Presenter().rows.size()));
    const int row = RowOf(list, L"fuel pump");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.GetItemText(row, 1), L"燃油泵");
    // Clicking the fill button again shows each entry once.
    const int rows = list.GetItemCount();
    Click(dialog, 432);
    EXPECT_EQ(list.GetItemCount(), rows);
    // The translator corrects the translation in place and presses Ctrl+S in the cell.
    list.SetItemStates(row, common::kStateSelected);
    ASSERT_TRUE(list.StartEdit(row, 1));
    list.GetEditControl()->SetValue(L"燃料泵");
    Shot(dialog, "dict-check");
    PressKey(*list.GetEditControl(), 'S', true);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(ValueOf(member->baseTable, L"fuel pump"), L"燃料泵^^^");
    // The close box asks whether to translate the sentence again.
    dialog.Close();
    EXPECT_FALSE(dialog.IsModal());
  });
  EXPECT_TRUE(seen);
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].text, L"您修改了词条内容，是否重新翻译当前句？");
  EXPECT_EQ(ui->shown[0].caption, L"VELUMIR");
  EXPECT_EQ(ui->shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(dict::ReanalysisFlag(), 0);
  // The sentence was analysed again with the corrected entry.
  bool corrected = false;
  for (const common::CDictEntry& entry : document->Knowledge().Entries)
    corrected = corrected || entry.translations.find(L"燃料泵") != std::wstring::npos;
  EXPECT_TRUE(corrected) << platform::WideToUtf8(document->Sentence().curUnits);
}

TEST_F(DictDialogs, ANewHeadTypedInTheFirstColumnOutlivesTheKnowledgeBasesClose) {
  member->ImportWordList(WriteFile("list.txt", "fuel pump^燃油泵\n"), 0, 1);
  ui->Clear();
  ui->texts = {L"fuel pump seal"};
  const bool seen = WithModalDialog<DlgDictCheck>(32843, [&](DlgDictCheck& dialog) {
    rt::ui::CReportCtrl& list = dialog.List();
    const int row = RowOf(list, L"fuel pump");
    ASSERT_GE(row, 0);
    list.SetItemStates(row, common::kStateSelected);
    wxGridEvent click(list.GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, &list, row, 0);
    list.GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(app_test::WaitFor([&] { return list.GetItemText(row, 0) == L"fuel pump seal"; }));
    list.SetItemText(row, 1, L"燃油泵密封");
    Click(dialog, 419);
    // Esc closes without the question.
    PressKey(dialog, WXK_ESCAPE);
    EXPECT_FALSE(dialog.IsModal());
  });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(ui->shown.empty());
  EXPECT_EQ(ValueOf(member->userFlagTable, L"fuel pump seal"), L"n");
  dict::CDict& holder = *document->Knowledge().Dictionary;
  holder.Close();
  ASSERT_TRUE(holder.Open(document->Bases().Path(), common::TheDirection()));
  EXPECT_EQ(ValueOf(holder.member->baseTable, L"fuel pump seal"), L"燃油泵密封^^^");
  EXPECT_EQ(ValueOf(holder.member->userFlagTable, L"fuel pump seal"), L"n");
  EXPECT_EQ(ValueOf(holder.member->baseTable, L"fuel pump"), L"燃油泵");
}

TEST_F(DictDialogs, AVeryLargeUserDictionaryIsListedOnlyWithConsent) {
  for (int i = 0; i <= 20000; ++i) member->userFlagTable->Set(L"w" + std::to_wstring(i), L"n");
  ui->answers = {platform::Answer::No};
  const bool seen = WithModalDialog<DlgDictCheck>(32843, [&](DlgDictCheck& dialog) {
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_EQ(dialog.List().GetColumnCount(), 5);
    for (int id : {418, 434, 435}) EXPECT_EQ(Control<wxTextCtrl>(dialog, id).GetValue(), L"") << id;
    // Even after a save, Enter outside a cell edit closes without the question.
    Click(dialog, 419);
    PressKey(dialog, WXK_RETURN);
    EXPECT_FALSE(dialog.IsModal());
  });
  EXPECT_TRUE(seen);
  ASSERT_EQ(ui->shown.size(), 1u);
  EXPECT_EQ(ui->shown[0].text, L"用户词库超过了2万，显示时间较长，是否继续？");
  EXPECT_EQ(ui->shown[0].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(ui->shown[0].icon, platform::Icon::Question);
}

TEST_F(DictDialogs, TheCloseBoxAsksOnlyAfterASaveEvenOfNoRow) {
  member->ImportWordList(WriteFile("list.txt", "fuel pump^燃油泵\n"), 0, 1);
  struct Case {
    bool save;
    std::vector<std::wstring> asked;
  };
  const Case cases[] = {
      {false, {}},
      {true, {L"您修改了词条内容，是否重新翻译当前句？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    ui->Clear();
    ui->answers = {platform::Answer::No};
    document->Sentence().curUnits = L"unchanged";
    const bool seen = WithModalDialog<DlgDictCheck>(32843, [&](DlgDictCheck& dialog) {
      ASSERT_EQ(dialog.List().GetNextItem(common::kStateSelected), -1);
      if (c.save) PressKey(dialog, 'S', true);
      dialog.Close();
      EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(ui->Texts(), c.asked);
    // No: the sentence is not analysed again.
    EXPECT_EQ(document->Sentence().curUnits, L"unchanged");
    EXPECT_EQ(ValueOf(member->baseTable, L"fuel pump"), L"燃油泵");
  }
}

}  // namespace
