/*
 * Ties the wx application object to the program's start-up and exit. OnInit chooses the dialog
 * back end, builds the services and the document, publishes them through module-wide pointers, and
 * then runs the start-up sequence with this object as its host. The frame's close handler runs the
 * exit steps; OnExit runs them if that has not happened, then clears the published pointers and
 * destroys the document. Most of those pointers are raw, so the order of building and of clearing
 * matters. Signals and the test timer share one path to closing the frame.
 */
#include "app/ui/VelumirApp.h"

#include <glib-unix.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "aids/DocumentLink.h"
#include "aids/ui/AdjustMeansDlg.h"
#include "aids/ui/DlgVelumirChineseInput.h"
#include "aids/ui/InterPartWindow.h"
#include "aids/ui/MeanPopupWindow.h"
#include "app/AccountCloudClient.h"
#include "app/AppCommands.h"
#include "app/AppHelpers.h"
#include "app/MainFrameServices.h"
#include "app/ui/PaneFactory.h"
#include "common/AppSettings.h"
#include "app/TheApp.h"
#include "app/AppWindows.h"
#include "app/CloudWindows.h"
#include "services/ICommandTarget.h"
#include "services/aids/AdjustMeansEntry.h"
#include "services/aids/IInterPart.h"
#include "services/aids/IMeaningPopup.h"
#include "services/IMainFrame.h"
#include "app/MainThread.h"
#include "services/IPaneView.h"
#include "services/TargetInsertModes.h"
#include "services/IWorkModes.h"
#include "app/CloudCommands.h"
#include "app/FrameSettingsCommands.h"
#include "app/LocalDatabase.h"
#include "app/AidsClient.h"
#include "app/DictClient.h"
#include "app/TermsClient.h"
#include "app/WordClient.h"
#include "app/ui/AppWindows.h"
#include "app/ui/CloudWindows.h"
#include "app/ui/CommandBars.h"
#include "app/ui/DesktopLanguage.h"
#include "app/ui/DocumentDialogs.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/Screenshot.h"
#include "app/ui/SmallDialogs.h"
#include "app/ui/WxUi.h"
#include "common/Globals.h"
#include "dict/DictGlobals.h"
#include "document/CloudRequests.h"
#include "document/DocGlobals.h"
#include "document/FileCommandTable.h"
#include "document/FileCommands.h"
#include "document/VelumirDoc.h"
#include "richtext/ui/RichEditCtrl.h"
#include "editor/DocumentLink.h"
#include "services/editor/IPopupWindow.h"
#include "document/OptionsDialog.h"
#include "document/Lookup.h"
#include "memory/SentLib.h"
#include "memory/TransLocal.h"
#include "memory/ui/DlgRefSmartShowPopup.h"
#include "editor/ui/AppUi.h"
#include "editor/ui/AutoReplaceTansDlg.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "editor/ui/OriginalRichEditWindow.h"
#include "editor/ui/RichTextReplaceDlg.h"
#include "common/LocalDb.h"
#include "platform/System.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "table/DocumentLink.h"
#include "terms/QualityControl.h"
#include "terms/EntryEditing.h"
#include "terms/TermFileChoice.h"
#include "terms/NewTermMining.h"
#include "terms/TermExtraction.h"
#include "terms/SentenceTerms.h"
#include "terms/ui/QcDialogs.h"
#include "table/ui/MyGridView.h"
#include "word/DocumentLink.h"
#include "word/ui/WordFormViewWindow.h"

namespace app::ui {

namespace {

// The document the start-up made and owns (null before it and after the exit).
doc::CVelumirDoc* ProgramDocument() {
  // TheApp() holds the document through a base type, so the result is also null for a document of
  // another type; the drop handler tests for that.
  return dynamic_cast<doc::CVelumirDoc*>(TheApp().document.get());
}

}  // namespace

// The first argument that matches no switch becomes the file to open and later ones are dropped:
// {"velumir", "--screenshot=a.png", "x", "y"} gives screenshotPath "a.png" and fileToOpen "x".
CommandLine ParseCommandLine(const std::vector<std::wstring>& args) {
  CommandLine line;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (arg.starts_with(L"--exit-after-start-ms=")) {
      // The number starts after the '='. Text without leading digits gives 0, which ArmTestClose
      // takes as no timed close.
      line.exitAfterStartMs = std::wcstol(arg.c_str() + arg.find(L'=') + 1, nullptr, 10);
    } else if (arg.starts_with(L"--screenshot=")) {
      // Cut at the first '=', so a path that has one itself stays whole: "--screenshot=a=b.png"
      // gives "a=b.png".
      line.screenshotPath = arg.substr(arg.find(L'=') + 1);
    } else if (arg == L"--headless-dialogs") {
      line.headlessDialogs = true;
    } else if (line.fileToOpen.empty()) {
      line.fileToOpen = arg;
    }
  }
  return line;
}

CVelumirApp::CVelumirApp() {
  SetAppName(L"Velumir");
  // Binding does not start the timer; ArmTestClose does that after a successful start.
  closeTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RequestCloseMainFrame(); });
}

// Defined here and not in the header, because the unique_ptr members need the full types that the
// header only declares forward.
CVelumirApp::~CVelumirApp() = default;

// Returning false makes wx leave without entering the main loop. The dialogs, clipboard and
// services must be in place before the start-up sequence runs.
bool CVelumirApp::OnInit() {
  UseDesktopLanguage();
  std::vector<std::wstring> args;
  for (int i = 0; i < argc; ++i) args.push_back(argv[i].ToStdWstring());
  commandLine_ = ParseCommandLine(args);
  if (commandLine_.headlessDialogs) {
    // The headless dialogs are built around the Ui installed at this moment, so they must be made
    // before SetUi puts them in its place.
    headless_ = std::make_unique<HeadlessDialogs>(platform::GetUi());
    platform::SetUi(headless_.get());
  } else {
    ui_ = std::make_unique<WxUi>();
    platform::SetUi(ui_.get());
  }
  clipboard_ = std::make_unique<WxClipboard>();
  platform::SetClipboard(clipboard_.get());
  InstallAppWindows();
  // CreateMainFrame dereferences the document and the cloud client made here, so this comes before
  // the start-up sequence.
  WireServices();
  // A session end, a kill or Ctrl+C in the terminal asks for a clean close; the main loop (or
  // an open dialog's loop) runs the handler, not the signal.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // The handler is a plain C callback and cannot capture, so the application object travels as
    // its data pointer.
    g_unix_signal_add(
        signal,
        [](gpointer self) -> gboolean {
          auto* app = static_cast<CVelumirApp*>(self);
          // Set before the request, because RunExitSteps reads it to decide on the time limit.
          app->closeBySignal_ = true;
          app->RequestCloseMainFrame();
          // Keeps the source installed, so a later signal is handled here too instead of being
          // lost.
          return G_SOURCE_CONTINUE;
        },
        this);
  }

  StartupOptions options;
  options.fileToOpen = commandLine_.fileToOpen;
  // The host interfaces are private bases: the conversion is allowed in this member function but
  // not inside make_unique.
  IAppHost& host = *this;
  startup_ = std::make_unique<StartupSequence>(host, TheApp());
  // started_ stays false while the sequence runs, so a frame closed during it triggers no exit
  // steps.
  started_ = startup_->Run(options);
  if (!started_) {
    // wx windows are removed with Destroy, not delete. A top-level window may be deleted only
    // later, so the pointer is dropped at once.
    if (frame_) frame_->Destroy();
    frame_ = nullptr;
    return false;
  }
  ArmTestClose();
  return true;
}

// Takes things down from the outside in: exit steps while everything still works, then the clients
// and handlers, then what refers to the document, the document itself, and last the services it
// can still use while it is destroyed.
int CVelumirApp::OnExit() {
  RunExitSteps();  // when the frame went without closing (the display went away)
  documentClient_.UseWorkModes(nullptr);
  documentClient_.UseDocConverter(nullptr);
  editor::ui::CloseFindReplaceDialog();
  aids::SetAidsClient(nullptr);
  terms::SetTermsClient(nullptr);
  dict::SetDictClient(nullptr);
  SetAppWindows(nullptr);
  rt::ui::SetFileDropHandler({});
  SetCloudWindows(nullptr);
  // The document saves its libraries as it goes: here, while every process-wide object it
  // writes through still exists (static destruction would run in an unknown order).
  fileCommands_.reset();
  // These modules were given the bare document pointer in WireServices; it is withdrawn before the
  // document is destroyed, so none is left dangling.
  editor::UseDocument(nullptr);
  aids::UseDocument(nullptr);
  table::UseDocument(nullptr);
  word::UseDocument(nullptr);
  TheApp().document.reset();
  doc::SetDocumentClient(nullptr);
  // The document's links point at this pop-up, so it goes after the document.
  matchPopup_.reset();
  memory::SetMemoryHost(nullptr);
  editor::SetEditorClient(nullptr);
  common::CloseLocalDatabase();
  platform::SetUi(nullptr);
  platform::SetClipboard(nullptr);
  return wxApp::OnExit();
}

// Called from the frame's close handler and again from OnExit; the second call finds the flag set
// and returns. A failed start has nothing to run.
void CVelumirApp::RunExitSteps() {
  if (!started_ || exitStepsDone_) return;
  // Set before the sequence runs, so a call that arrives while it is running does not start it
  // again.
  exitStepsDone_ = true;
  ExitSequence exit(*this, TheApp());
  if (closeBySignal_) exit.LimitRequestsTo(kSignalExitRequestTime);
  exit.Run();
}

// Each step hands pointers or references to later ones, so an object is made after those its
// constructor takes. Whatever needs the main frame gets a function that looks it up later, since
// the frame does not exist yet.
void CVelumirApp::WireServices() {
  // Before any window is made: their menus, ids and dialogs go through it.
  editor::ui::UseAppUi(ui::TheAppUi());
  editor::SetEditorClient(&editorClient_);
  AppCore& core = TheApp();
  // Made before the cloud client, which takes a reference to it.
  core.database = std::make_unique<LocalDatabase>();
  auto cloudClient = std::make_unique<AccountCloudClient>(core, *core.database, MainFrameStatus());
  // Moving the unique_ptr into the core does not move the client, so this reference stays valid
  // for AddCloudCommands below.
  AccountCloudClient& cloud = *cloudClient;
  core.cloud = std::move(cloudClient);
  doc::SetDocumentClient(&documentClient_);
  // The document reads its switches from config.ini when it is made.
  common::InitProgramPaths();
  // The document is looked up at each drop rather than captured, so a drop while there is none
  // returns false.
  rt::ui::SetFileDropHandler([](const std::vector<std::wstring>& paths) {
    doc::CVelumirDoc* document = ProgramDocument();
    return document && doc::OpenDroppedFiles(*document, paths);
  });
  qualityControl_ = std::make_unique<terms::QualityControl>();
  sentenceTerms_ = std::make_unique<terms::SentenceTerms>();
  // The pop-up stands below the interactive area's window while there is one.
  matchPopup_ = std::make_unique<memory::ui::MatchPopup>(common::TheSettings().autoPopMatch, [] {
    auto* area = dynamic_cast<wxWindow*>(app::MainFrame().GetPane(app::PaneKind::InteractiveArea));
    return area && area->IsShownOnScreen() ? area->GetScreenRect() : wxRect();
  });
  // Holds the services that exist before the document. The term mining and cloud links need the
  // document itself and are filled in after it is made.
  doc::DocumentLinks links;
  links.matchPopup = matchPopup_.get();
  links.qc = qualityControl_.get();
  links.sentenceTerms = sentenceTerms_.get();
  auto document = std::make_unique<doc::CVelumirDoc>(links);
  editor::UseDocument(document.get());
  aids::UseDocument(document.get());
  table::UseDocument(document.get());
  word::UseDocument(document.get());
  terms::AddQcCommands(document->Commands(), [] {
    return dynamic_cast<aids::IInterPart*>(MainFrame().GetPane(PaneKind::InteractiveArea));
  });
  terms::AddEntryCommands(document->Commands());
  terms::AddTermFileChoiceCommands(document->Commands());
  terms::AddTermExtractionCommands(document->Commands());
  // Takes the document by reference, so it can be linked only once the document exists; the cloud
  // requests below follow the same pattern.
  newTermMining_ = std::make_unique<terms::NewTermMining>(*document);
  document->Links().termMining = newTermMining_.get();
  doc::CVelumirDoc* documentPtr = document.get();
  cloudRequests_ = std::make_unique<doc::CloudRequests>(*document);
  document->Links().cloud = cloudRequests_.get();
  cloudRequests_->AddCommands(document->Commands());
  cloudRequests_->SetChatWindow(&ChatWindow());
  doc::CloudRequests* requests = cloudRequests_.get();
  // The callbacks run after this method has returned, so they copy the pointer; a reference to the
  // local variable would dangle.
  requests->SetFailurePromptOpener([requests](const std::wstring& text) {
    OpenFailurePrompt(text, {// A run stops at its next sentence on the Esc code.
                             [] { common::SetLastViewKey(27); },
                             [requests] { requests->FailurePromptClosed(); },
                             [requests](bool off) { requests->SetFailurePromptOff(off); },
                             {}});
  });
  wordListHost_ = std::make_unique<doc::CloudWordListHost>(*cloudRequests_, documentPtr);
  memory::SetMemoryHost(wordListHost_.get());
  workModes_ = std::make_unique<doc::WorkModes>(*document);
  documentClient_.UseWorkModes(workModes_.get());
  // The local pointer is empty from here on. Code below uses documentPtr, which still points to
  // the same object.
  core.document = std::move(document);
  // Before the frame is made: it makes the interactive area at construction.
  RegisterPaneFactory(PaneKind::InteractiveArea, [](wxWindow* parent) {
    // The frame is passed as a getter because it is not made until CreateMainFrame.
    return aids::ui::NewInteractiveArea(parent, []() -> IMainFrame& { return MainFrame(); });
  });
  InstallAidsClients();
  RegisterPaneFactory(PaneKind::WordView, [](wxWindow* parent) {
    return word::ui::NewWordView(parent, ProgramWordClient());
  });
  RegisterPaneFactory(PaneKind::TableView, table::ui::NewTableView);
  // The frame receives this table in CreateMainFrame, after the cloud commands have been added to
  // it.
  appCommands_ = std::make_unique<AppCommands>(core, documentClient_);
  AddCloudCommands(*appCommands_, cloud);
  InstallCloudWindows(documentPtr);
  documentClient_.UseDocConverter(&ProgramDocConverter());
  InstallInputMethod();
}

// Fills in the callbacks first and publishes each client afterwards, so no caller meets an unset
// one. The dialogs run through ShowModalDialog, where a close request can end them.
void CVelumirApp::InstallAidsClients() {
  AidsClient& aidsClient = ProgramAidsClient();
  aidsClient.adjustMeans = [](aids::AdjustMeansEntry& entry) {
    return aids::ui::RunAdjustMeansDlg(entry,
                                       [](wxDialog& dialog) { return ShowModalDialog(dialog); });
  };
  aidsClient.helpNote = [](const std::wstring& left, const std::wstring& right) {
    // The texts are set before the dialog is shown. It is only a note, so its result is ignored.
    DlgHelpSpecialNote dialog(wxTheApp->GetTopWindow());
    dialog.firstText = left;
    dialog.secondText = right;
    ShowModalDialog(dialog);
  };
  aids::SetAidsClient(&aidsClient);
  TermsClient& termsClient = ProgramTermsClient();
  termsClient.editQcOptions = [](terms::QcSwitches& switches) {
    return terms::ui::RunQcOptionsDialog(switches,
                                         [](wxDialog& dialog) { return ShowModalDialog(dialog); });
  };
  termsClient.askSave = [] {
    return terms::ui::RunQcPromptDialog([](wxDialog& dialog) { return ShowModalDialog(dialog); });
  };
  terms::SetTermsClient(&termsClient);
}

void CVelumirApp::InstallInputMethod() {
  // The meanings of each analysed sentence become the target editor's preferred words.
  dict::SetDictClient(&ProgramDictClient());
}

// Zero or a negative delay leaves the timer off.
void CVelumirApp::ArmTestClose() {
  if (commandLine_.exitAfterStartMs > 0) {
    closeTimer_.StartOnce(static_cast<int>(commandLine_.exitAfterStartMs));
  }
}

void CVelumirApp::RequestCloseMainFrame() {
  // The close is passed on as a callback because a signal or the timer can arrive inside an open
  // dialog's loop.
  RequestClose([this] { CloseMainFrame(); });
}

void CVelumirApp::CloseMainFrame() {
  // Without a frame there is no window whose closing would end the main loop, so it is ended
  // directly.
  if (!frame_) {
    ExitMainLoop();
    return;
  }
  // Taken while the window still exists. A failed picture is reported but does not stop the close.
  if (!commandLine_.screenshotPath.empty()) {
    std::string error;
    if (!SaveWindowImage(*frame_, commandLine_.screenshotPath, &error)) {
      std::fprintf(stderr, "Velumir: no screenshot: %s\n", error.c_str());
    }
    // Cleared even after a failure, so a second close request takes no further picture.
    commandLine_.screenshotPath.clear();
  }
  // The argument forces the close: handlers cannot veto it.
  frame_->Close(true);
  // The frame goes at the next idle time; outside a wx event nothing else would bring one.
  WakeUpIdle();
}

// Three outcomes: lock acquired, start; not acquired and no error text, another instance has it,
// so refuse; error text, warn and start. The lock sits in a member so that it lasts as long as the
// application object.
bool CVelumirApp::AcquireSingleInstance(std::wstring_view name) {
  instanceLock_ = std::make_unique<platform::SingleInstanceLock>(name);
  if (instanceLock_->Acquired()) return true;
  if (instanceLock_->Error().empty()) return false;
  // The guard itself is broken (no runtime folder): say so, and run rather than refuse to start.
  std::fprintf(stderr, "Velumir: single-instance guard unavailable: %s\n",
               instanceLock_->Error().c_str());
  platform::ShowMessage(L"The single-instance guard is unavailable: " +
                            platform::Utf8ToWide(instanceLock_->Error()),
                        {}, platform::Buttons::Ok, platform::Icon::Warning);
  return true;
}

// Needs WireServices to have run, as the document and cloud client are dereferenced unchecked. The
// caller gets a pointer it does not own.
IMainFrame* CVelumirApp::CreateMainFrame() {
  AppCore& core = TheApp();
  frame_ = new CMainFrame(*core.document, *core.cloud, core.registryKey);
  frame_->SetCloseHandler([this] { RunExitSteps(); });
  frame_->SetAppCommands(appCommands_.get());
  // The file, project and knowledge-base commands come last; the buttons among them that run
  // another command run it through the frame's chain.
  if (auto* document = dynamic_cast<doc::CVelumirDoc*>(core.document.get())) {
    // The command table lasts until OnExit, longer than the frame can, so the callback tests
    // frame_ before using it.
    fileCommands_ = std::make_unique<doc::FileCommandTable>(
        *document, [this](int id) { return frame_ && frame_->ExecuteCommand(id); });
    // The router gets a getter, which returns null once OnExit has reset the table.
    frame_->Router().Append([this]() -> ICommandTarget* { return fileCommands_.get(); });
  }
  frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    // Destroy events of child windows also travel up to the frame; without this test the first
    // child to go would clear frame_.
    if (event.GetEventObject() == frame_) {
      frame_ = nullptr;
      if (matchPopup_) matchPopup_->DestroyWindow();
    }
    // Lets the remaining handlers see the event too.
    event.Skip();
  });
  // Dialogs that ask wx for the top window as their owner get this frame.
  SetTopWindow(frame_);
  return frame_;
}

// Valid only after CreateMainFrame, since frame_ is not tested.
void CVelumirApp::ShowMainFrame() { frame_->InitialUpdateFrame(); }

void CVelumirApp::UpdateMainFrame() { frame_->Update(); }

bool CVelumirApp::StartProgram(const std::wstring& path, const std::vector<std::wstring>& args) {
  return platform::StartProgram(path, args);
}

void CVelumirApp::EndProcessNow(int code) { platform::EndProcessNow(code); }

}  // namespace app::ui
