#include "app/MainFrameServices.h"

#include <mutex>
#include <thread>

#include "app/AppWindows.h"
#include "common/Slot.h"
#include "common/StringUtil.h"
#include "app/MainThread.h"

namespace app {

namespace {

NullMainFrame& DefaultFrame() {
  static NullMainFrame frame;
  return frame;
}

common::Slot<IMainFrame> installedFrame;

// The windows are read under the lock: a worker thread hands its work over through them.
struct Dispatch {
  std::mutex lock;
  IAppWindows* windows = nullptr;
  // Until SetAppWindows runs, the thread that first calls TheDispatch counts as the main one.
  std::thread::id mainThread = std::this_thread::get_id();
};

Dispatch& TheDispatch() {
  static Dispatch dispatch;
  return dispatch;
}

}  // namespace

IMainFrame& MainFrame() { return installedFrame.GetOr(DefaultFrame); }

IMainFrame* SetMainFrame(IMainFrame* frame) { return installedFrame.Install(frame); }

bool HasMainFrame() { return installedFrame.Get() != nullptr; }

// The forwarder asks for MainFrame() at each call, so a sink kept by a caller follows a later
// change of frame.
IStatusSink& MainFrameStatus() {
  struct Forwarder : IStatusSink {
    void SetStatusText(int pane, std::wstring_view text) override {
      MainFrame().SetStatusText(pane, text);
    }
    std::wstring GetStatusText(int pane) const override { return MainFrame().GetStatusText(pane); }
  };
  static Forwarder forwarder;
  return forwarder;
}

// Call it on the main thread, also when passing null: the calling thread is recorded as the main
// one.
IAppWindows* SetAppWindows(IAppWindows* windows) {
  Dispatch& d = TheDispatch();
  std::lock_guard guard(d.lock);
  IAppWindows* previous = d.windows;
  d.windows = windows;
  d.mainThread = std::this_thread::get_id();
  return previous;
}

IAppWindows* AppWindows() {
  Dispatch& d = TheDispatch();
  std::lock_guard guard(d.lock);
  return d.windows;
}

bool IsMainThread() {
  Dispatch& d = TheDispatch();
  std::lock_guard guard(d.lock);
  return std::this_thread::get_id() == d.mainThread;
}

// Posts the work when called from another thread with windows present; otherwise runs it right
// here, even on a worker.
void RunOnMainThread(std::function<void()> work) {
  Dispatch& d = TheDispatch();
  IAppWindows* windows = nullptr;
  {
    // The lock ends before the work starts: work that calls AppWindows() would otherwise lock the
    // same mutex twice.
    std::lock_guard guard(d.lock);
    if (std::this_thread::get_id() != d.mainThread) windows = d.windows;
  }
  if (windows) {
    windows->PostToMainThread(std::move(work));
  } else {
    work();
  }
}

void NullMainFrame::SetStatusText(int pane, std::wstring_view text) {
  StandInFrame::SetStatusText(pane, StatusPaneText(pane, text));
}

// Adds the hint to the bare engine label in pane 5; a label followed by an engine name stays
// unchanged.
std::wstring StatusPaneText(int pane, std::wstring_view text) {
  constexpr int kEnginePane = 5;
  if (pane == kEnginePane &&
      (text == L"云翻译引擎：" || text == L"云翻译引擎:" || text == L"云翻译引擎: ")) {
    return std::wstring(text) + L"双击配置";
  }
  return std::wstring(text);
}

// "LawV5" gives "《Law》".
std::wstring KnowledgeBasePaneText(std::wstring_view libName) {
  if (libName.empty()) return L"《当前知识库》";
  std::wstring name(libName);
  common::ReplaceAllWide(name, L"V5", L"");
  return L"《" + name + L"》";
}

std::array<std::wstring, kStatusPaneCount> InitialStatusTexts(std::wstring_view nickname,
                                                              std::wstring_view libName) {
  // The position in the list is the pane number.
  return {L"",
          L"当前项目：",
          KnowledgeBasePaneText(libName),
          L"澄澜服务器：" + std::wstring(nickname),
          L"云翻译余额：",
          L"云翻译引擎：（双击配置）"};
}

std::array<int, kStatusPaneCount> StatusPaneWidths(int screenWidth) {
  std::array<int, kStatusPaneCount> widths{};
  for (int i = 0; i < kStatusPaneCount; ++i) {
    // The cast drops fractions, so the widths can add up to slightly less than the shares.
    widths[i] = static_cast<int>(screenWidth * kStatusPaneShares[i]);
  }
  return widths;
}

std::wstring TitleText(std::wstring_view name, std::wstring_view exeFileName) {
  std::wstring exe(exeFileName);
  common::ReplaceAllWide(exe, L".exe", L"");
  std::wstring title = std::wstring(name) + L" - " + exe;
  // Cuts the joined text, so "C:\docs\a.rtf" and "App.exe" give "a.rtf - App". The exe name must
  // come without a folder, or the document name is cut off too.
  const auto cut = title.find_last_of(L"/\\");
  return cut == std::wstring::npos ? title : title.substr(cut + 1);
}

// The server and balance panes react while their text carries the hint; the engine pane reacts
// whatever it shows.
PaneAction StatusPaneAction(int paneId, std::wstring_view paneText) {
  switch (paneId) {
    case kServerPaneId:
      return paneText.find(L"双击重连") != std::wstring_view::npos ? PaneAction::RefreshCloudBalance
                                                                   : PaneAction::None;
    case kBalancePaneId:
      return paneText.find(L"双击充值") != std::wstring_view::npos ? PaneAction::ShowRecharge
                                                                   : PaneAction::None;
    case kEnginePaneId:
      return PaneAction::ShowCloudEngineSettings;
    default:
      return PaneAction::None;
  }
}

int RibbonCategoryNumber(std::wstring_view categoryName) {
  if (categoryName == L"开始") return 0;
  if (categoryName == L"翻译") return 1;
  if (categoryName == L"项目") return 2;
  return 3;
}

}  // namespace app
