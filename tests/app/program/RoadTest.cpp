// The translator's road through the program itself: the real application object started with
// its own start-up (no settings, real windows and message boxes), driven by key and mouse
// events from a second thread while this thread runs the program's event loops. From a first
// start to a knowledge base made and filled, an RTF of another program translated sentence by
// sentence (memory hit, engine answer, typed target, edited pair), saved, and, in a second
// start of the program, found again and exported as target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "StartedProgram.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "app/TheApp.h"
#include "services/IMainFrame.h"
#include "app/ui/CommandBars.h"
#include "common/Direction.h"
#include "common/Settings.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"
#include "services/editor/ITargets.h"
#include "platform/Profile.h"
#include "platform/Utf.h"
#include "richtext/RtfFile.h"
#include "richtext/PlainText.h"
#include "richtext/ui/EditView.h"
#include "richtext/ui/RichEditCtrl.h"
#include "platform/PlatformTestSupport.h"
#include "support/FakeHttpServer.h"
#include "support/ProgramDocument.h"
#include "support/x11/XWindow.h"
#include <gtk/gtk.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kChatPath[] = "/api/v3/chat/completions";
constexpr char kHomeVariable[] = "VELUMIR_ROAD_HOME";

const std::wstring kSources[] = {
    L"The sensor layer is mounted on the cooling plate.",
    L"The sensor layer receives signals from the cooling channel through the connector.",
    L"The housing is closed by a cover.",
    L"The cover carries a seal.",
};
const std::wstring kStored = L"该传感器层安装在冷却板上。";
const std::wstring kEngine2 = L"该传感器层通过连接件从冷却通道接收信号。";
const std::wstring kEngine3 = L"壳体由盖封闭。";
const std::wstring kTyped3 = L"Typed target three.";
const std::wstring kEngine4 = L"该盖带有密封件。";
const std::wstring kEdited4 = L"该盖带有密封件edited。";

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ChatAnswer(const std::wstring& text) {
  return "{\"id\":\"x\",\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":\"" +
         Utf8(text) + "\"}}],\"usage\":{\"total_tokens\":3}}";
}

// ---------------------------------------------------------------- the driving thread's tools

// A failed step of the road: the drive ends there and the test reports it.
struct RoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool condition, const std::string& what) {
  if (!condition) throw RoadFailure(what);
}

// How long a step waits for what it waits for: generous, since a loaded two-core machine may
// take many times longer than a quiet one, and a condition that holds returns at once.
constexpr std::chrono::seconds kLimit = 90s;

// Work done on the main thread, which runs the program and every modal loop in it.
template <typename Work>
auto OnMain(Work work) -> decltype(work()) {
  using Result = decltype(work());
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
  std::future<Result> result = task->get_future();
  wxTheApp->CallAfter([task] { (*task)(); });
  Require(result.wait_for(kLimit) == std::future_status::ready,
          "the program stopped answering: its main thread did not take a call within " +
              std::to_string(kLimit.count()) + " s");
  return result.get();
}

// Waits (asking the main thread) until done holds.
bool Until(const std::function<bool()>& done, std::chrono::seconds limit = kLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!OnMain(done)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The road's steps on stderr: a failure in CI shows how far it came.
void Trace(const std::string& step) { std::fprintf(stderr, "road: %s\n", step.c_str()); }

void Xdotool(const std::string& args) {
  Trace("xdotool " + args);
  // A --sync wait for a window that never comes is stopped at the limit.
  const std::string limit = std::to_string(kLimit.count());
  Require(std::system(("timeout -s KILL " + limit + " xdotool " + args).c_str()) == 0,
          "xdotool " + args + " failed or did not end within " + limit + " s");
}

std::string Quoted(const std::wstring& text) {
  std::string quoted = "'";
  for (char c : Utf8(text)) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

unsigned long XidOf(wxWindow* window) {
  return x11_test::XWindowOf(gtk_widget_get_window(window->GetHandle()));
}

// The pointer to a point of the screen and a click there; a synced move waits until the pointer
// moved, so it starts beside the point.
void ClickAt(wxPoint at, int button = 1) {
  Xdotool("mousemove " + std::to_string(at.x - 3) + " " + std::to_string(at.y) +
          " mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click " +
          std::to_string(button));
}

void Click(wxWindow* window) {
  const wxRect r = OnMain([window] { return window->GetScreenRect(); });
  ClickAt({r.x + r.width / 2, r.y + r.height / 2});
}

void Keys(const std::string& keys) { Xdotool("key --delay 40 " + keys); }

void Type(const std::wstring& text) { Xdotool("type --delay 30 " + Quoted(text)); }

// Keyboard input goes to the top-level window of window.
void FocusTop(wxWindow* window) {
  const unsigned long xid = OnMain([window] { return XidOf(wxGetTopLevelParent(window)); });
  Xdotool("windowfocus --sync " + std::to_string(xid));
}

// Keys and text for the main window; its own focus decides which of its views takes them.
void FrameKeys(const std::string& keys) {
  FocusTop(OnMain([] { return wxTheApp->GetTopWindow(); }));
  Keys(keys);
}

void FrameType(const std::wstring& text) {
  FocusTop(OnMain([] { return wxTheApp->GetTopWindow(); }));
  Type(text);
}

// The middle of a menu title's or a menu item's widget on the screen; none while it is unmapped.
wxPoint MiddleOf(GtkWidget* widget) {
  if (!widget || !gtk_widget_get_mapped(widget)) return {};
  GtkAllocation box;
  gtk_widget_get_allocation(widget, &box);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  return {x + box.x + box.width / 2, y + box.y + box.height / 2};
}

// Runs a command of the classic menus as the user does: a click on the menu's title, then one on
// the item.
void MenuCommand(const std::wstring& title, int id) {
  const auto menuBar = [] {
    auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    return frame ? frame->GetMenuBar() : nullptr;
  };
  const wxPoint at = OnMain([&] {
    wxMenuBar* bar = menuBar();
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? wxPoint() : MiddleOf(bar->GetMenu(static_cast<size_t>(index))->m_owner);
  });
  Require(at != wxPoint(), "no menu " + Utf8(title));
  FocusTop(OnMain([] { return wxTheApp->GetTopWindow(); }));
  ClickAt(at);
  wxPoint item;
  Require(Until([&] {
            wxMenuBar* bar = menuBar();
            wxMenuItem* found = bar ? bar->FindItem(app::ui::ToWxId(id)) : nullptr;
            item = found ? MiddleOf(found->GetMenuItem()) : wxPoint();
            return item != wxPoint();
          }),
          "the menu " + Utf8(title) + " shows no item " + std::to_string(id));
  ClickAt(item);
}

// ---------------------------------------------------------------- what is on the screen

template <typename T>
void CollectDescendants(wxWindow* window, std::vector<T*>& found) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* match = dynamic_cast<T*>(child)) found.push_back(match);
    CollectDescendants(child, found);
  }
}

template <typename T>
std::vector<T*> Descendants(wxWindow* window) {
  std::vector<T*> found;
  if (window) CollectDescendants(window, found);
  return found;
}

// The innermost modal dialog, null when none is open.
wxDialog* ModalDialog() {
  wxDialog* last = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal() && dialog->IsShown() && XidOf(dialog)) last = dialog;
  }
  return last;
}

std::wstring TextsOf(wxWindow* window) {
  std::wstring texts = window->GetLabel().ToStdWstring();
  for (wxStaticText* text : Descendants<wxStaticText>(window))
    texts += L"\n" + text->GetLabel().ToStdWstring();
  return texts;
}

// Waits for a modal dialog whose texts hold part; the dialog.
wxDialog* AwaitDialog(const std::wstring& part, std::chrono::seconds limit = kLimit) {
  Trace("awaiting \"" + Utf8(part) + "\"");
  wxDialog* found = nullptr;
  const bool shown = Until(
      [&] {
        wxDialog* dialog = ModalDialog();
        if (dialog && TextsOf(dialog).find(part) != std::wstring::npos) found = dialog;
        return found != nullptr;
      },
      limit);
  Require(shown, "no dialog with \"" + Utf8(part) + "\"; on the screen: " +
                     OnMain([] {
                       wxDialog* d = ModalDialog();
                       return d ? Utf8(TextsOf(d)) : std::string("no dialog");
                     }));
  return found;
}

// The dialog may be gone by now: it is read only while it is still the one open.
void AwaitClosed(wxDialog* dialog) {
  if (Until([dialog] { return ModalDialog() != dialog; })) return;
  const std::string texts = OnMain([dialog] {
    return ModalDialog() == dialog ? Utf8(TextsOf(dialog)) : std::string("(closed just now)");
  });
  throw RoadFailure("the dialog \"" + texts + "\" stayed open for " + std::to_string(kLimit.count()) + " s");
}

// Answers the message box that says part with the button of that id.
void Answer(const std::wstring& part, int buttonId) {
  wxDialog* box = AwaitDialog(part);
  wxWindow* button = OnMain([box, buttonId] { return box->FindWindow(buttonId); });
  Require(button != nullptr, "the box \"" + Utf8(part) + "\" has no such button");
  Click(button);
  AwaitClosed(box);
}

// Closes the notes that open within a second (the start-up's, a knowledge base's), and says no
// to the offer of a guide sentence; any other question fails the road.
void DismissNotes() {
  for (;;) {
    wxDialog* box = nullptr;
    if (!Until([&] { return (box = ModalDialog()) != nullptr; }, 1s)) return;
    const std::wstring texts = OnMain([box] { return TextsOf(box); });
    const int id = texts.find(L"引导语") != std::wstring::npos ? wxID_NO : wxID_OK;
    wxWindow* button = OnMain([box, id] { return box->FindWindow(id); });
    Require(button != nullptr, "an unexpected question: " + Utf8(texts));
    Click(button);
    AwaitClosed(box);
  }
}

// The start-up has run to its end ("Started"), its notes closed on the way.
void AwaitStarted() {
  const auto end = std::chrono::steady_clock::now() + kLimit;
  for (;;) {
    DismissNotes();
    if (OnMain([] {
          return app::HasMainFrame() && !ModalDialog() &&
                 app::MainFrame().GetStatusText(0) == L"Started";
        })) {
      return;
    }
    Require(std::chrono::steady_clock::now() < end, "the start-up did not end");
    std::this_thread::sleep_for(100ms);
  }
}

template <typename Control = wxWindow>
Control* ControlOf(wxDialog* dialog, int id) {
  auto* control = OnMain([dialog, id] { return dynamic_cast<Control*>(dialog->FindWindow(id)); });
  Require(control != nullptr, "control " + std::to_string(id) + " is missing");
  return control;
}

// Picks an entry of a drop-down list with the mouse wheel over it.
void Choose(wxChoice* list, const wxString& entry) {
  const int target = OnMain([list, entry] { return list->FindString(entry); });
  Require(target >= 0, "no entry " + Utf8(entry.ToStdWstring()));
  const int now = OnMain([list] { return list->GetSelection(); });
  if (now == target) return;
  const wxRect r = OnMain([list] { return list->GetScreenRect(); });
  Xdotool("mousemove --sync " + std::to_string(r.x + r.width / 2) + " " +
          std::to_string(r.y + r.height / 2) + " click --repeat " +
          std::to_string(std::abs(target - now)) + " --delay 60 " + (target > now ? "5" : "4"));
  Require(Until([list, target] { return list->GetSelection() == target; }),
          "the list did not move to " + Utf8(entry.ToStdWstring()));
}

// The GTK file chooser the program shows (no wx window of its own); 0 while none is open.
unsigned long FileChooserXid() {
  unsigned long xid = 0;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (GTK_IS_FILE_CHOOSER(window) && gtk_widget_get_visible(window) &&
        gtk_widget_get_window(window)) {
      xid = x11_test::XWindowOf(gtk_widget_get_window(window));
    }
  }
  g_list_free(windows);
  return xid;
}

// Types into the file chooser once it is open (keys first, then the text), then Enter.
void FillFileChooser(const std::string& keys, const std::wstring& text) {
  unsigned long xid = 0;
  Require(Until([&] { return (xid = FileChooserXid()) != 0; }), "no file chooser");
  Xdotool("windowfocus --sync " + std::to_string(xid));
  Keys(keys);
  Type(text);
  Keys("Return");
  Require(Until([] { return FileChooserXid() == 0; }), "the file chooser stayed open");
}

// A file chosen by its path, typed into the chooser's location field.
void ChooseFile(const fs::path& path) {
  Trace("choosing " + path.string());
  FillFileChooser("ctrl+l", platform::Utf8ToWide(path.string()));
}

// ---- the ribbon

// The tab row's hit test is the bar's own.
struct TabProbe : wxRibbonBar {
  using wxRibbonBar::HitTestTabs;
};

wxRibbonBar* Ribbon() {
  auto bars = Descendants<wxRibbonBar>(wxTheApp->GetTopWindow());
  return bars.empty() ? nullptr : bars.front();
}

// Clicks the ribbon button of the command, on its tab.
void ClickCommand(int id) {
  struct Place {
    int page = -1;
    wxRibbonButtonBar* buttons = nullptr;
    wxPoint tab;
  };
  const Place place = OnMain([id] {
    Place p;
    wxRibbonBar* bar = Ribbon();
    if (!bar) return p;
    for (size_t i = 0; i < bar->GetPageCount() && !p.buttons; ++i) {
      for (wxRibbonButtonBar* buttons : Descendants<wxRibbonButtonBar>(bar->GetPage(i))) {
        if (!buttons->GetItemById(id)) continue;
        p.page = static_cast<int>(i);
        p.buttons = buttons;
        break;
      }
    }
    auto* probe = static_cast<TabProbe*>(bar);
    for (int y = 2; y < 40 && p.tab == wxPoint(); y += 3) {
      for (int x = 0; x < bar->GetClientSize().GetWidth(); x += 4) {
        int index = -1;
        if (probe->HitTestTabs(wxPoint(x, y), &index) && index == p.page) {
          p.tab = bar->ClientToScreen(wxPoint(x + 6, y));
          break;
        }
      }
    }
    return p;
  });
  Require(place.buttons != nullptr, "no ribbon button for command " + std::to_string(id));
  if (OnMain([page = place.page] { return Ribbon()->GetActivePage() != page; })) {
    Require(place.tab != wxPoint(), "no tab for command " + std::to_string(id));
    ClickAt(place.tab);
    Require(Until([page = place.page] { return Ribbon()->GetActivePage() == page; }),
            "the tab did not open");
  }
  wxRect r;
  const auto onScreen = [&] {
    r = place.buttons->GetItemRect(id);
    r.SetPosition(place.buttons->ClientToScreen(r.GetPosition()));
    return place.buttons->IsShownOnScreen() && r.width > 0;
  };
  Require(Until(onScreen), "the button of " + std::to_string(id) + " is not on the screen");
  Require(r.x + 12 < OnMain([] { return wxGetDisplaySize().GetWidth(); }),
          "the button of " + std::to_string(id) + " lies beyond the screen");
  ClickAt({r.x + std::min(r.width / 2, 12), r.y + r.height / 2});
}

// ---- the document and its views

doc::CVelumirDoc& Document() { return *test_support::ProgramDocument(); }

std::wstring DocumentText() { return OnMain([] { return std::wstring(Document().Text().Text()); }); }

rt::ui::RichEditCtrl* WorkView() {
  return dynamic_cast<rt::ui::RichEditCtrl*>(app::MainFrame().GetWorkView());
}

// The screen point of a text position in the bilingual view, a little left of its caret.
wxPoint ScreenPointOf(rt::Pos position) {
  return OnMain([position] {
    rt::ui::RichEditCtrl* view = WorkView();
    const rt::Rect caret = view->GetView().GetLayout().CaretRect(position);
    return view->ClientToScreen(
        wxPoint(caret.x - 2, caret.y - view->GetView().ViewTop() + caret.height / 2));
  });
}

std::wstring Pair(const std::wstring& source, const std::wstring& match, const std::wstring& target) {
  return L"{0>" + source + L"<}" + match + L"{>" + target + L"<0}";
}

bool HoldsPair(const std::wstring& text, const std::wstring& source, const std::wstring& target) {
  const std::size_t at = text.find(L"{0>" + source + L"<}");
  if (at == std::wstring::npos) return false;
  const std::size_t open = text.find(L"{>", at);
  return open != std::wstring::npos && text.compare(open, target.size() + 5, L"{>" + target + L"<0}") == 0;
}

// ---------------------------------------------------------------- running the program

// The program started in this process with the real message boxes; drive runs on its own
// thread meanwhile. The first failure of the drive is reported.
void RunProgram(app_test::StartedProgram& program, const std::function<void()>& drive) {
  std::atomic<bool> done{false};
  std::string failure;
  std::thread driver([&] {
    try {
      // The application object comes with the start; its events run from then on.
      const auto end = std::chrono::steady_clock::now() + kLimit;
      while (!wxTheApp && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
      Require(wxTheApp != nullptr, "the program never started");
      drive();
    } catch (const std::exception& error) {
      failure = error.what();
      // A road that ended early leaves no dialog running its loop on the main thread.
      for (int i = 0; i < 50; ++i) {
        try {
          if (!OnMain([] { return ModalDialog() != nullptr || FileChooserXid() != 0; })) break;
        } catch (const std::exception&) {
        }
        wxTheApp->CallAfter([] {
          if (wxDialog* dialog = ModalDialog()) dialog->EndModal(wxID_CANCEL);
        });
        try {
          if (const unsigned long xid = OnMain(FileChooserXid))
            Xdotool("windowfocus " + std::to_string(xid) + " key Escape");
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(200ms);
      }
    }
    done = true;
  });
  // wx starts here; until then the driver waits for it.
  const bool started = program.Start();
  while (!done) {
    for (int i = 0; i < 50 && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(5ms);
  }
  driver.join();
  EXPECT_TRUE(started);
  EXPECT_EQ(failure, "");
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the road

// A program folder as the program is installed (its data files and the built chat engine
// beside it), the default engine set to that engine at the fake service, and its key among the
// user's credentials.
void PrepareProgramFolder(const fs::path& home, const std::wstring& endpoint) {
  const auto copyAll = [](const fs::path& from, const fs::path& to) {
    std::error_code ignored;
    if (fs::exists(from)) {
      fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing, ignored);
    }
  };
  copyAll(fs::path(VELUMIR_SOURCE_DIR) / "resources/home", home);
  const fs::path built = fs::path(VELUMIR_BUILD_DIR) / "app";
  for (const char* name : {"VLinput", "KnowledgeLibs", "engkx.bnd", "chnkx.bnd"})
    copyAll(built / name, home / name);
  fs::copy_file(CHAT_PLUGIN, home / "MarbeckDS.so", fs::copy_options::overwrite_existing);
  WriteAll(home / "MarbeckDS.ini", "[Service]\nEndpoint=" + Utf8(endpoint) +
                                      "\nCaFile=" + test_support::LocalhostCertificate().certificate +
                                      "\n");
  WriteAll(home / "F2Api.ini", "[TYPE]\r\nF2Api=HSDS\r\n");
  const fs::path credentials = home / "user/velumir/credentials.ini";
  WriteAll(credentials, "[ENGINES]\r\nHSDS=road-key\r\n");
  fs::permissions(credentials, fs::perms::owner_read | fs::perms::owner_write);
}

// The current sentence's editor as plain text; on the main thread.
std::wstring EditorText() {
  std::wstring text;
  if (editor::ICurSent* curSent = Document().Links().curSent) curSent->GetTranslation(text, false);
  return text;
}

// Ctrl+K in the editor or the view, and the pair written.
void Confirm(const std::wstring& source, const std::wstring& target) {
  FrameKeys("ctrl+k");
  Require(Until([&] { return HoldsPair(std::wstring(Document().Text().Text()), source, target); }),
          "no pair for \"" + Utf8(source) + "\": " + Utf8(DocumentText()));
}

// Ctrl+J or Ctrl+L, and the candidate in the current sentence's editor.
void TranslateInto(const std::string& key, const std::wstring& candidate) {
  FrameKeys(key);
  Require(Until([&] { return EditorText() == candidate; }),
          "the editor holds \"" + Utf8(OnMain(EditorText)) + "\", not \"" + Utf8(candidate) + "\"");
}

// A switch of the ribbon turned to the state wanted.
void Switch(int id, const std::function<bool()>& isOn, bool on) {
  if (OnMain(isOn) == on) return;
  ClickCommand(id);
  Require(Until([&] { return isOn() == on; }), "the switch " + std::to_string(id) + " did not turn");
}

// The main window closed as the user closes it; nothing may be left to save by then.
void CloseProgram() {
  wxTheApp->CallAfter([] {
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(false);
  });
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (OnMain([] { return wxTheApp->GetTopWindow() != nullptr; })) {
    if (wxDialog* box = OnMain(ModalDialog)) {
      throw RoadFailure("closing asks: " + OnMain([box] { return Utf8(TextsOf(box)); }));
    }
    Require(std::chrono::steady_clock::now() < end, "the program did not close");
    std::this_thread::sleep_for(100ms);
  }
}

void FirstRoad(const fs::path& home, const fs::path& tmx, const fs::path& rtf) {
  // A first start: the interface question, then the notes of the start-up.
  Answer(L"Ribbon", wxID_YES);
  AwaitStarted();

  // Both languages in the choice dialog.
  ClickCommand(32853);
  wxDialog* choice = AwaitDialog(L"选用知识库");
  Choose(ControlOf<wxChoice>(choice, 1008), L"英文");
  Choose(ControlOf<wxChoice>(choice, 1009), L"中文");
  Click(ControlOf(choice, wxID_OK));
  AwaitClosed(choice);
  DismissNotes();
  Require(OnMain([] { return common::TheDirection().Code(); }) == L"12", "the direction is not 12");

  // A knowledge base of our own through the creation dialog, opened at once.
  ClickCommand(32896);
  wxDialog* creation = AwaitDialog(L"创建知识库");
  auto* name = ControlOf<wxTextCtrl>(creation, 1014);
  FocusTop(creation);
  Click(name);
  Keys("End");
  Type(L"Road");
  Require(Until([name] { return name->GetValue().EndsWith("Road"); }), "the name was not typed");
  Click(ControlOf(creation, wxID_OK));
  Answer(L"新知识库已经创建好", wxID_YES);
  DismissNotes();
  const std::wstring library =
      OnMain([] { return common::settings::ReadText(common::settings::keys::Lib); });
  Require(library.ends_with(L"Road.idx"), "the new knowledge base is not open: " + Utf8(library));

  // A small TMX into its library, and the memory switched on before the engines.
  ClickCommand(32848);
  Answer(L"建议您先导入相关词汇", wxID_YES);
  ChooseFile(tmx);
  wxDialog* options = AwaitDialog(L"句库导入");
  Click(ControlOf(options, wxID_OK));
  AwaitClosed(options);
  Answer(L"句库导入成功，共导入句对：2", wxID_OK);
  // The memory is still off: the import offers it; the road turns it on from the ribbon instead.
  Answer(L"本地翻译记忆（TM）尚未开启", wxID_NO);
  wxDialog* more = AwaitDialog(L"句库导入");
  Click(ControlOf(more, wxID_CANCEL));
  AwaitClosed(more);
  // The memory's switch (33103) also stands as 本地TM among the pre-translation settings, which
  // a 1280-pixel screen shows.
  Switch(1067, [] { return common::TheSettings().localTmFirst.On(); }, true);
  Switch(1213, [] { return app::TheApp().cloudSwitches.f2Enabled != 0; }, true);
  // Latin letters go straight into the editor.
  Switch(1214, [] { return common::TheSettings().inputMethod.enabled.On(); }, false);

  // The RTF another program wrote, opened; the caret at its start.
  ClickCommand(33277);
  ChooseFile(rtf);
  Require(Until([&] { return Document().GetPathName() == platform::Utf8ToWide(rtf.string()); }),
          "the RTF did not open");
  FocusTop(OnMain([] { return wxTheApp->GetTopWindow(); }));
  Click(OnMain([] { return dynamic_cast<wxWindow*>(WorkView()); }));
  FrameKeys("ctrl+Home");

  // 1: the stored source at 100 %, after the question that makes the project.
  FrameKeys("ctrl+j");
  Answer(L"是您想要的吗", wxID_YES);
  Require(Until([] { return EditorText() == kStored; }), "no memory hit in the editor");
  Require(OnMain([] { return Document().Links().targets->MemoryText(); }).find(L"[100%]") == 0,
          "the memory pane shows no 100 % hit");
  Confirm(kSources[0], kStored);
  Require(DocumentText().find(Pair(kSources[0], L"100K", kStored)) != std::wstring::npos,
          "the hit's pair is not 100K");
  // 2: the default engine's answer.
  TranslateInto("ctrl+l", kEngine2);
  Require(OnMain([] { return Document().Links().targets->CloudText(); }).find(kEngine2) !=
              std::wstring::npos,
          "the cloud pane does not show the answer");
  Confirm(kSources[1], kEngine2);
  // 3: a target typed over the engine's.
  TranslateInto("ctrl+l", kEngine3);
  FrameKeys("ctrl+a");
  FrameType(kTyped3);
  Require(Until([] { return EditorText() == kTyped3; }),
          "the editor holds \"" + Utf8(OnMain(EditorText)) + "\", not the typed target");
  Confirm(kSources[2], kTyped3);
  // 4: confirmed, then its target edited in the view and confirmed again.
  TranslateInto("ctrl+l", kEngine4);
  Confirm(kSources[3], kEngine4);
  TranslateInto("ctrl+j", kEngine4);
  const auto stop = static_cast<rt::Pos>(DocumentText().rfind(L"。<0}"));
  FocusTop(OnMain([] { return wxTheApp->GetTopWindow(); }));
  ClickAt(ScreenPointOf(stop));
  FrameType(L"edited");
  Require(Until([] { return std::wstring(Document().Text().Text()).find(kEdited4) != std::wstring::npos; }),
          "the edit did not reach the pair");
  FrameKeys("ctrl+k");
  Answer(L"继续保存吗", wxID_YES);
  Require(Until([] { return HoldsPair(std::wstring(Document().Text().Text()), kSources[3], kEdited4); }),
          "the edited pair was not confirmed: " + Utf8(DocumentText()));

  // Saved with Ctrl+S, and the program closed.
  // A confirm has written the file already; marked changed, the key has something to save.
  OnMain([] { Document().SetModified(true); });
  FrameKeys("ctrl+s");
  // Out of the way of the next start's first box: one that opens under a resting pointer
  // ignores a click without a window manager.
  Xdotool("mousemove 0 0");
  Require(Until([] { return !Document().IsModified(); }), "Ctrl+S did not save the file");
  CloseProgram();
  (void)home;
}

// The second start with the bilingual file, in the classic interface: its four pairs, then the
// pairs exported as TMX and the target exported.
void SecondRoad(const fs::path& bilingual, const fs::path& target, const fs::path& tmx) {
  AwaitStarted();
  Require(Until([&] { return Document().GetPathName() == platform::Utf8ToWide(bilingual.string()); }),
          "the bilingual file did not open");
  const std::wstring text = DocumentText();
  const std::wstring targets[] = {kStored, kEngine2, kTyped3, kEdited4};
  for (int i = 0; i < 4; ++i)
    Require(HoldsPair(text, kSources[i], targets[i]), "pair " + std::to_string(i + 1) + " is missing");

  // The pairs as TMX 1.4: the classic menu's 项目 - 双语格式变换, whose layout dialog offers TMX.
  MenuCommand(L"项目(&P)", 32836);
  wxDialog* layouts = AwaitDialog(L"双语输出格式选择");
  Click(OnMain([layouts] { return layouts->FindWindow(1089); }));
  Click(OnMain([layouts] { return layouts->FindWindow(wxID_OK); }));
  AwaitClosed(layouts);
  Answer(L"导出TMX格式文件成功，此次共导出句对：4", wxID_OK);
  Require(Until([&] { return fs::exists(tmx); }), "the TMX was not written");

  // The translation exported under a name of the user's: 项目 - 导出译文.
  MenuCommand(L"项目(&P)", 32959);
  FillFileChooser("ctrl+a", platform::Utf8ToWide(target.filename().string()));
  Require(Until([&] { return fs::exists(target); }), "the export was not written");
  CloseProgram();
}

constexpr char kSecondStartTest[] = "TranslatorsRoad.SecondStartOfTheProgram";

// This test program again, running only the second start over the same program folder.
int StartAgain(const fs::path& home, const fs::path& output) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string filter = std::string("--gtest_filter=") + kSecondStartTest;
  const pid_t child = fork();
  if (child == 0) {
    setenv(kHomeVariable, home.c_str(), 1);
    // One open file for both, so the buffered test output does not overwrite the driver's trace.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

fs::path ProjectFolder(const fs::path& home) { return home / "VelumirProjects" / "英中" / "road"; }

std::wstring PlainTextOf(const fs::path& rtf) {
  auto loaded = rt::LoadDocumentFile(platform::Utf8ToWide(rtf.string()));
  return loaded ? rt::DocumentToPlainText(*loaded) : L"<unreadable>";
}

TEST(TranslatorsRoad, FromAFirstStartToTheExportedTarget) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  if (std::getenv(kHomeVariable)) GTEST_SKIP() << "the second start runs on its own";
  using test_support::Reply;
  test_support::FakeHttpServer engine(test_support::LocalhostCertificate());
  for (const std::wstring& answer : {kEngine2, kEngine3, kEngine4})
    engine.Script(kChatPath, Reply::Json(ChatAnswer(answer)));

  platform_test::ScratchFolder folder;
  const fs::path home = folder.Path();
  PrepareProgramFolder(home, engine.Url(kChatPath));
  const fs::path tmx = home / "road.tmx";
  fs::copy_file(fs::path(VELUMIR_FIXTURES) / "app/road.tmx", tmx);
  const fs::path rtf = home / "documents/road.rtf";
  fs::create_directories(rtf.parent_path());
  fs::copy_file(fs::path(VELUMIR_FIXTURES) / "rtf/libreoffice-road.rtf", rtf);
  const std::string original = ReadAll(rtf);
  {
    app_test::StartedProgram program({}, home);
    RunProgram(program, [&] { FirstRoad(home, tmx, rtf); });
  }
  if (HasFailure()) return;

  // The engine was asked for sentences 2 to 4 only, with the key.
  const auto requests = engine.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].Header("Authorization"), "Bearer road-key");
    EXPECT_NE(requests[i].body.find(Utf8(kSources[i + 1])), std::string::npos) << requests[i].body;
  }
  // The user's own file is as LibreOffice wrote it.
  EXPECT_EQ(ReadAll(rtf), original);

  // The second start takes the classic menus, where the bilingual file's TMX export is.
  ASSERT_TRUE(platform::WriteProfileString(L"RQX60", L"RIBBON", L"0",
                                           platform::Utf8ToWide((home / "config.ini").string())));
  const fs::path output = home / "second-start.txt";
  const int code = StartAgain(home, output);
  EXPECT_EQ(code, 0) << ReadAll(output);

  const fs::path project = ProjectFolder(home);
  const std::wstring targets[] = {kStored, kEngine2, kTyped3, kEdited4};
  // The target files hold the targets and no segment markup.
  for (const fs::path& file : {project / "road_Tar.rtf", project / "road_out.rtf"}) {
    const std::wstring text = PlainTextOf(file);
    for (const std::wstring& mark : {L"{0>", L"<}", L"{>", L"<0}"})
      EXPECT_EQ(text.find(mark), std::wstring::npos) << file << ": " << Utf8(text);
    for (const std::wstring& t : targets) EXPECT_NE(text.find(t), std::wstring::npos) << file;
    for (const std::wstring& s : kSources) EXPECT_EQ(text.find(s), std::wstring::npos) << file;
  }
  // The TMX holds the four pairs, each in a unit of its own.
  const std::string exported = ReadAll(project / "road.tmx");
  std::size_t units = 0;
  for (std::size_t at = exported.find("<tu"); at != std::string::npos; at = exported.find("<tu", at + 3))
    if (exported[at + 3] == '>' || exported[at + 3] == ' ') ++units;
  EXPECT_EQ(units, 4u) << exported;
  for (int i = 0; i < 4; ++i) {
    const std::size_t source = exported.find("<seg>" + Utf8(kSources[i]) + "</seg>");
    const std::size_t target = exported.find("<seg>" + Utf8(targets[i]) + "</seg>", source);
    EXPECT_NE(source, std::string::npos) << i << ": " << exported;
    EXPECT_NE(target, std::string::npos) << i << ": " << exported;
    EXPECT_GT(exported.find("</tu>", source), target) << i << ": not in one unit";
  }
}

TEST(TranslatorsRoad, SecondStartOfTheProgram) {
  const char* home = std::getenv(kHomeVariable);
  if (!home) GTEST_SKIP() << "started by FromAFirstStartToTheExportedTarget";
  const fs::path bilingual = ProjectFolder(home) / "road_Bil.rtf";
  app_test::StartedProgram program({bilingual.string()}, home);
  RunProgram(program, [&] {
    SecondRoad(bilingual, ProjectFolder(home) / "road_out.rtf", ProjectFolder(home) / "road.tmx");
  });
}

}  // namespace
