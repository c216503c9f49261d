// The knowledge-base and project dialogs on screen: each opened through its command, filled
// with xdotool, accepted (or cancelled) with the keyboard, then what the document did and what
// lies on disk. A screenshot of each goes to build/screenshots/.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "common/Direction.h"
#include "document/DocTestSupport.h"
#include "app/gui/GuiTestSupport.h"
#include "app/ui/DocumentDialogs.h"
#include "app/ui/ModalDialogs.h"
#include "document/FileCommandTable.h"
#include "document/LibDialogs.h"
#include "memory/TransLocal.h"
#include "document/FileCommands.h"
#include "document/ui/DlgProjectView.h"
#include "platform/File.h"
// Last: the X11 headers behind it define words such as None.
#include "app/gui/GuiInput.h"

namespace {

using namespace std::chrono_literals;
using platform::Answer;

constexpr wchar_t kPatentBase[] = L"英中专利智能知识库";

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// The modal dialog with that title while it is on screen.
wxDialog* ModalDialog(const wxString& title) {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal() && dialog->IsShownOnScreen() && dialog->GetTitle() == title)
      return dialog;
  }
  return nullptr;
}

class DocumentDialogsTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    if (!app_test::EnsureWx()) GTEST_SKIP() << "no display";
    app::ui::ResetCloseRequest();
    gui_.UseDocConverter(&app::ui::ProgramDocConverter());
    // The dictionary's own lists, empty, as the program folder holds them.
    for (const wchar_t* file : {L"KXtrans.APS", L"KX-EngAOI.sao", L"KX-ChnAOI.sao"})
      WriteBytes(file, "\xFF\xFE");
    table_ = std::make_unique<doc::FileCommandTable>(Doc(), [](int) { return false; });
  }
  void TearDown() override {
    gui_.UseDocConverter(nullptr);
    if (wxTheApp) app_test::Pump();
  }

  // Runs the command; once its dialog is on screen, act fills and closes it. A dialog still
  // open after act is cancelled as a failure, so no test waits forever.
  void RunCommand(int id, const wxString& title, const std::function<void(wxDialog&)>& act) {
    bool acted = false;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxDialog* dialog = ModalDialog(title);
      if (!acted) {
        if (!dialog || app_test::XidOf(dialog) == 0) return;
        acted = true;  // first: act handles events, this timer's among them
        app_test::Xdotool("windowfocus --sync " + std::to_string(app_test::XidOf(dialog)));
        act(*dialog);
        if (!app_test::WaitFor([&] { return ModalDialog(title) != dialog; })) {
          ADD_FAILURE() << "the dialog \"" << title.utf8_str() << "\" stayed open";
          dialog->EndModal(wxID_CANCEL);
        }
      } else if (dialog && std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the dialog came back";
        dialog->EndModal(wxID_CANCEL);
      }
    });
    timer.Start(30);
    EXPECT_TRUE(table_->OnCommand(id));
    timer.Stop();
    EXPECT_TRUE(acted) << "the dialog never showed";
  }

  template <typename Control = wxTextCtrl>
  static Control* Find(wxDialog& dialog, int id) {
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  static std::wstring TextOf(wxDialog& dialog, int id) {
    auto* edit = Find(dialog, id);
    return edit ? edit->GetValue().ToStdWstring() : L"<none>";
  }
  // The pointer to the window's centre. A synced move waits until the pointer moves, so it
  // starts from a point beside the centre: the pointer may be there already.
  static std::string MoveToCentre(wxWindow* window) {
    const wxRect r = window->GetScreenRect();
    const int x = r.x + r.width / 2;
    const int y = r.y + r.height / 2;
    return "mousemove " + std::to_string(x - 3) + " " + std::to_string(y) + " mousemove --sync " +
           std::to_string(x) + " " + std::to_string(y);
  }
  static void Click(wxWindow* window) { app_test::Xdotool(MoveToCentre(window) + " click 1"); }
  static void Keys(const std::string& keys) { app_test::Xdotool("key --delay 30 " + keys); }
  static void Type(const std::wstring& text) {
    app_test::Xdotool("type --delay 15 '" + Utf8(text) + "'");
  }
  // Replaces an edit's text by typing, as a user would.
  static void Retype(wxTextCtrl* edit, const std::wstring& text) {
    Click(edit);
    Keys("ctrl+a BackSpace");
    if (!text.empty()) Type(text);
    EXPECT_TRUE(app_test::WaitFor([&] { return edit->GetValue().ToStdWstring() == text; }))
        << Utf8(edit->GetValue().ToStdWstring());
  }
  // Turns the mouse wheel over a drop-down list: each notch selects the next (down) or the
  // previous entry.
  static void Wheel(wxChoice* list, int notches) {
    const int target = list->GetSelection() + notches;
    app_test::Xdotool(MoveToCentre(list) + " click --repeat " +
                      std::to_string(std::abs(notches)) + " " + (notches > 0 ? "5" : "4"));
    EXPECT_TRUE(app_test::WaitFor([&] { return list->GetSelection() == target; }));
  }
  static void Toggle(wxCheckBox* box) {
    const bool before = box->GetValue();
    Click(box);
    EXPECT_TRUE(app_test::WaitFor([&] { return box->GetValue() != before; }));
  }
  // Presses Enter on a dialog whose OK must refuse, and waits for the refusal.
  void RefusedOk(wxDialog& dialog, const std::wstring& message) {
    const size_t before = ui_.shown.size();
    Keys("Return");
    ASSERT_TRUE(app_test::WaitFor([&] { return ui_.shown.size() > before; }));
    EXPECT_EQ(ui_.LastText(), message);
    EXPECT_TRUE(dialog.IsModal());
  }

  std::wstring KbBase(const std::wstring& name) const {
    return Path(L"KnowledgeLibs/" + name + L"/" + name);
  }
  // An empty knowledge base as creation writes it.
  void MakeKnowledgeBase(const std::wstring& name, const std::wstring& direction,
                         const std::wstring& comment) {
    ASSERT_TRUE(platform::CreateFolders(platform::FolderOf(KbBase(name))));
    ASSERT_TRUE(Doc().Bases().WriteFiles(KbBase(name), direction, name, comment));
  }
  std::wstring IndexKey(const std::wstring& index, const wchar_t* key) const {
    return platform::ReadProfileString(L"KX-Lib", key, L"<missing>", 500, index);
  }

  std::unique_ptr<doc::FileCommandTable> table_;
  // The GUI program's client, over the fixture's frame: its dialogs are the program's own.
  struct GuiClient : app::ui::GuiDocumentClient {
    explicit GuiClient(app::IMainFrame& frame) : frame(frame) {}
    app::IMainFrame& Frame() override { return frame; }
    app::IMainFrame& frame;
  } gui_{frame_};
  fakes::ScopedDocumentClient guiInstalled_{gui_};
};

TEST_F(DocumentDialogsTest, NewKnowledgeBaseIsCreatedFromWhatWasTyped) {
  ui_.answers = {Answer::No};  // "新知识库已经创建好，是否打开它?"
  RunCommand(common::cmd::ID_LIB_NEW, L"创建知识库(目录和文件)", [&](wxDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, 1014), kPatentBase);
    EXPECT_EQ(TextOf(dialog, 1010), Path(L"KnowledgeLibs/英中专利智能知识库/"));
    EXPECT_EQ(Find<wxChoice>(dialog, 1008)->GetStringSelection(), L"英文");
    EXPECT_EQ(Find<wxChoice>(dialog, 1009)->GetStringSelection(), L"中文");
    // Typing at the end of the proposed name moves the folder and the file names with it.
    wxTextCtrl* name = Find(dialog, 1014);
    Click(name);
    Keys("End");
    Type(L"Test");
    ASSERT_TRUE(app_test::WaitFor([&] { return name->GetValue() == L"英中专利智能知识库Test"; }));
    EXPECT_EQ(TextOf(dialog, 1010), L"KnowledgeLibs/英中专利智能知识库Test/");
    EXPECT_EQ(TextOf(dialog, 1011), L"英中专利智能知识库Test.idx");
    EXPECT_EQ(TextOf(dialog, 1012), L"英中专利智能知识库Test.Usr");
    EXPECT_EQ(TextOf(dialog, 1013), L"英中专利智能知识库Test.Sat");
    Retype(Find(dialog, 1015), L"patent terms");
    app_test::Screenshot(&dialog, "lib-new");
    Keys("Return");
  });
  const std::wstring index = KbBase(L"英中专利智能知识库Test") + L".idx";
  EXPECT_EQ(IndexKey(index, L"LibName"), L"英中专利智能知识库Test");
  EXPECT_EQ(IndexKey(index, L"Direction"), L"12");
  EXPECT_EQ(IndexKey(index, L"Comment"), L"patent terms");
  for (const wchar_t* extension : {L".Kxd", L".Usr", L".Kxu", L".Bnd", L".pec", L".pws"})
    EXPECT_TRUE(platform::FileExists(KbBase(L"英中专利智能知识库Test") + extension)) << extension;
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{L"新知识库已经创建好，是否打开它?"});
  EXPECT_EQ(Config(L"RQX60", L"Lib"), L"<missing>");  // not opened: nothing remembered
}

TEST_F(DocumentDialogsTest, NewKnowledgeBaseRefusesEmptyNameAndBlockedFolderThenCancels) {
  WriteBytes(L"blocker", "a file, not a folder");
  const std::wstring blocked = Path(L"blocker/kb/");
  RunCommand(common::cmd::ID_LIB_NEW, L"创建知识库(目录和文件)", [&](wxDialog& dialog) {
    Retype(Find(dialog, 1015), L"kept");
    Retype(Find(dialog, 1014), L"");
    RefusedOk(dialog, L"请输入知识库名称。");
    EXPECT_EQ(TextOf(dialog, 1015), L"kept");
    Retype(Find(dialog, 1014), L"ab");
    Retype(Find(dialog, 1010), blocked);
    RefusedOk(dialog, doc::FolderNotWritableMessage(blocked));
    EXPECT_EQ(TextOf(dialog, 1010), blocked);
    EXPECT_EQ(TextOf(dialog, 1014), L"ab");
    Keys("Escape");
  });
  EXPECT_EQ(ui_.shown.size(), 2u);
  EXPECT_FALSE(platform::FolderExists(Path(L"KnowledgeLibs")));
  EXPECT_EQ(platform::FileSize(Path(L"blocker")), 20);
}

TEST_F(DocumentDialogsTest, SelectKnowledgeBaseOfAnotherDirectionOpensIt) {
  MakeKnowledgeBase(L"中英专利智能知识库", L"21", L"Chinese to English");
  ui_.answers = {Answer::Ok, Answer::No};  // the success box, then no guide sentence
  RunCommand(common::cmd::ID_LIB_SELECT, L"选用知识库", [&](wxDialog& dialog) {
    // "英中" has no knowledge base yet: OK would create one.
    EXPECT_EQ(Find<wxButton>(dialog, wxID_OK)->GetLabel(), L"新建");
    EXPECT_EQ(TextOf(dialog, 1014), L"");
    Wheel(Find<wxChoice>(dialog, 1008), 1);   // 英文 -> 中文
    Wheel(Find<wxChoice>(dialog, 1009), -1);  // 中文 -> 英文
    EXPECT_EQ(TextOf(dialog, 1014), L"中英专利智能知识库");
    EXPECT_EQ(TextOf(dialog, 1015), L"Chinese to English");
    EXPECT_EQ(TextOf(dialog, 1010), Path(L"KnowledgeLibs/中英专利智能知识库"));
    EXPECT_EQ(Find<wxButton>(dialog, wxID_OK)->GetLabel(), L"确定");
    app_test::Screenshot(&dialog, "lib-select");
    Keys("Return");
  });
  EXPECT_EQ(common::TheDirection().Code(), L"21");
  EXPECT_EQ(Config(L"RQX60", L"S2T"), L"21");
  EXPECT_EQ(Config(L"RQX60", L"Lib"), KbBase(L"中英专利智能知识库") + L".idx");
  EXPECT_EQ(doc::LibDisplayName(), L"中英专利智能知识库");
  EXPECT_EQ(ui_.Texts(), (std::vector<std::wstring>{
                             L"选用的知识库已经成功打开。",
                             L"翻译方向改变了，是否在文章中插入相应的引导语？"}));
}

// An information block as the knowledge base's .Kxd holds it: four scrambled fields.
std::string InfoBlock(const std::wstring& name, const std::wstring& notes,
                      const std::wstring& vocabulary, const std::wstring& pairs) {
  std::string block(memory::kInfoBlockSize, '\0');
  auto put = [&](std::size_t offset, std::size_t length, const std::wstring& text) {
    std::string field = Utf8(text);
    field.resize(length, '\0');
    memory::ScrambleInfoField(reinterpret_cast<unsigned char*>(field.data()), field.size());
    block.replace(offset, length, field);
  };
  put(memory::kInfoNameOffset, memory::kInfoNameLength, name);
  put(memory::kInfoDescriptionOffset, memory::kInfoDescriptionLength, notes);
  put(memory::kInfoVocabularyOffset, memory::kInfoVocabularyLength, vocabulary);
  put(memory::kInfoPairsOffset, memory::kInfoPairsLength, pairs);
  return block;
}

TEST_F(DocumentDialogsTest, KnowledgeBaseInformationShowsTheOpenBasesFigures) {
  const std::wstring base = KbBase(kPatentBase);
  MakeKnowledgeBase(kPatentBase, L"12", L"");
  ASSERT_TRUE(platform::WriteFileAtomic(
      base + L".Kxd", InfoBlock(L"专利库", L"Description: patents", L"1200", L"345")));
  ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(L"12"), base + L".idx"));
  ui_.Clear();
  RunCommand(common::cmd::ID_LIB_SHOW, L"知识库信息", [&](wxDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, 1014), L"专利库");
    EXPECT_EQ(TextOf(dialog, 1015), L"patents");  // the notes after their 13-character head
    EXPECT_EQ(TextOf(dialog, 404), L"1200");
    EXPECT_EQ(TextOf(dialog, 405), L"345");
    EXPECT_EQ(TextOf(dialog, 406), L"0");
    EXPECT_EQ(TextOf(dialog, 407), L"0");
    EXPECT_EQ(TextOf(dialog, 408), base + L".Kxd");
    EXPECT_FALSE(Find(dialog, 405)->IsEditable());
    app_test::Screenshot(&dialog, "lib-info");
    Keys("Return");
  });
  EXPECT_TRUE(ui_.shown.empty());
}

TEST_F(DocumentDialogsTest, ProjectIsCreatedInTheTypedFolderAfterABlockedOne) {
  WriteRtf(L"docs/report.rtf", "One sentence. Two sentences.");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(L"docs/report.rtf")));
  WriteBytes(L"blocker", "x");
  const std::wstring blocked = Path(L"blocker/sub");
  const std::wstring folder = Path(L"work/report");
  ui_.Clear();
  RunCommand(common::cmd::ID_PROJECT_CREAT, L"创建项目(目录和项目文件)", [&](wxDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, 1000), Path(L"VelumirProjects/英中/report"));
    EXPECT_EQ(TextOf(dialog, 1001), L"report_Ori.rtf");
    EXPECT_EQ(TextOf(dialog, 1002), L"report_Bil.rtf");
    EXPECT_FALSE(Find(dialog, 1002)->IsEnabled());
    EXPECT_FALSE(Find(dialog, 1005)->IsEnabled());
    auto* preForm = Find<wxCheckBox>(dialog, 1021);
    auto* localTm = Find<wxCheckBox>(dialog, 1017);
    EXPECT_TRUE(preForm->GetValue());
    EXPECT_TRUE(localTm->GetValue());
    Toggle(preForm);  // clears the checks that need the bilingual format
    EXPECT_FALSE(localTm->GetValue());
    Toggle(Find<wxCheckBox>(dialog, 1023));  // paragraph mode at once
    EXPECT_TRUE(Doc().Switches().paragraphMode);
    Retype(Find(dialog, 1000), blocked);
    RefusedOk(dialog, doc::FolderNotWritableMessage(blocked));
    EXPECT_EQ(TextOf(dialog, 1000), blocked);
    Retype(Find(dialog, 1000), folder);
    app_test::Screenshot(&dialog, "project-create");
    Keys("Return");
  });
  for (const wchar_t* file : {L"report_Ori.rtf", L"report_Bil.rtf", L"report_Tar.rtf",
                              L"report.vlp", L"report.ter", L"report.tec", L"report.tws"})
    EXPECT_TRUE(platform::FileExists(folder + L"/" + file)) << Utf8(file);
  EXPECT_FALSE(platform::FolderExists(Path(L"VelumirProjects/英中/report")));
  EXPECT_EQ(Doc().GetPathName(), folder + L"/report_Bil.rtf");
  EXPECT_EQ(common::ProjectInfoPath(), folder + L"/report.vlp");
  EXPECT_EQ(platform::ReadProfileString(L"PROJECT", L"TITLE", L"", 100, folder + L"/report.vlp"),
            L"report");
  EXPECT_FALSE(common::TheSettings().localTmFirst.On());
  ASSERT_FALSE(ui_.shown.empty());
  EXPECT_EQ(ui_.Texts().front(), doc::FolderNotWritableMessage(blocked));
  EXPECT_TRUE(ui_.LastText().starts_with(L"项目创建成功！")) << Utf8(ui_.LastText());
}

TEST_F(DocumentDialogsTest, ProjectViewShowsTheProjectAndOpensItsFiles) {
  const std::wstring project = L"VelumirProjects/英中/report/";
  WriteRtf(project + L"report_Bil.rtf", "One sentence.");
  WriteBytes(project + L"report_sat.txt", "Words: 12\r\nSentences: 2");
  WriteBytes(project + L"report.vlp", "\xFF\xFE");
  ASSERT_TRUE(Doc().OnOpenDocument(Path(project + L"report_Bil.rtf")));
  // The desktop's opener, as the shell open starts it: it notes what it was given.
  std::filesystem::create_directories(folder_.Path() / "bin");
  WriteBytes(L"bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + Utf8(Path(L"opened.txt")) + "'\n");
  ::chmod(Utf8(Path(L"bin/xdg-open")).c_str(), 0755);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (Utf8(Path(L"bin")) + ":" + path).c_str(), 1);
  ui_.Clear();
  RunCommand(common::cmd::ID_PROJECT_CREAT, L"项目管理（查看）", [&](wxDialog& dialog) {
    EXPECT_EQ(TextOf(dialog, doc::ui::DlgProjectView::kLocationId), Path(L"VelumirProjects/英中"));
    EXPECT_EQ(TextOf(dialog, doc::ui::DlgProjectView::kSubfolderId), L"report");
    EXPECT_EQ(TextOf(dialog, 1002), L"英中");
    const std::wstring statistics = TextOf(dialog, doc::ui::DlgProjectView::kStatisticsId);
    EXPECT_NE(statistics.find(L"Words: 12"), std::wstring::npos);
    EXPECT_NE(statistics.find(L"Sentences: 2"), std::wstring::npos);
    Click(dialog.FindWindow(doc::ui::DlgProjectView::kInformationButtonId));
    Click(dialog.FindWindow(doc::ui::DlgProjectView::kFrequencyButtonId));
    app_test::Screenshot(&dialog, "project-view");
    Click(dialog.FindWindow(wxID_OK));  // Enter would press the button that has the focus
  });
  setenv("PATH", path.c_str(), 1);
  // Both files reached the opener (each start runs on its own, in either order).
  const std::string information = Utf8(Path(project + L"report.vlp")) + "\n";
  const std::string frequency = Utf8(Path(project + L"report_fop.txt")) + "\n";
  EXPECT_TRUE(app_test::WaitFor(
      [&] { return ReadBytes(L"opened.txt").size() == information.size() + frequency.size(); }));
  const std::string opened = ReadBytes(L"opened.txt");
  EXPECT_NE(opened.find(information), std::string::npos) << opened;
  EXPECT_NE(opened.find(frequency), std::string::npos) << opened;
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
