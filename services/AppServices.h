// What every subsystem may ask of the application core, and what the application asks of
// the others: the panes and their views, the command router and its targets, the items of
// menus, the main frame's status bar, work view and auxiliary editors, the helpers on the target
// editor, the hooks that the subsystems install for the application's commands, and the
// application's state with what it needs of the cloud client and of the document.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace editor {  // services/EditorServices.h
enum class InputMethodSlot;
class PopupSlots;
}

// The views that live in the panes of the main frame, as the frame and the document see them.
// Each subsystem's view implements this; callers that need more cast to that subsystem's view
// interface (dynamic_cast), as they would cast the window of a pane.
namespace app {

enum class PaneKind {
  CurrentSentence,  // row 0 of the work column
  InteractiveArea,  // row 1 of the work column
  ResultPanes,      // row 0 of the result column
  TermTables,       // row 1 of the result column
  RichTextView,     // the work pane in the own rich-text mode
  WordView,         // the work pane hosting Word
  TableView,        // the work pane as a table of sentence pairs
};

// The views SwitchWorkView can put into the work pane.
enum class WorkViewKind { Word, Table, RichText };

class IPaneView {
 public:
  virtual ~IPaneView() = default;
  virtual PaneKind Kind() const = 0;
  // Runs once the view is in its pane and the document knows it.
  virtual void OnInitialUpdate() {}
  // The view's target editor drops its input aids and forgets the direction in that slot;
  // views without one ignore it.
  virtual void ResetInputMethod(std::wstring_view direction, editor::InputMethodSlot slot) {
    (void)direction;
    (void)slot;
  }
};

}  // namespace app

// Where a command goes: the main frame first, then the active work view, the document and the
// application, as each of them is reached at the time of the command. The first target that
// serves the id runs it; update queries go the same way and say whether an item is enabled,
// checked and what it shows. An id no target serves is disabled.
namespace app {

struct CommandState {
  bool enabled = false;
  bool checked = false;
  std::optional<std::wstring> text;  // a new text for the item, when set
};

class ICommandTarget {
 public:
  virtual ~ICommandTarget() = default;
  // True when this target serves the id (and has run it).
  virtual bool OnCommand(int id) = 0;
  // True when this target serves the id; it then fills the state (enabled is set true first).
  virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};

// A target made of a table of handlers, for the frame, the application and tests.
class CommandTable : public ICommandTarget {
 public:
  using Handler = std::function<void()>;
  using Updater = std::function<void(CommandState&)>;
  void Add(int id, Handler handler, Updater updater = {});
  bool Serves(int id) const;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  struct Entry {
    int id;
    Handler handler;
    Updater updater;
  };
  const Entry* Find(int id) const;
  std::vector<Entry> entries_;
};

class CommandRouter {
 public:
  // The current target of one link of the chain (null when there is none at the moment).
  using TargetSource = std::function<ICommandTarget*()>;
  void Append(TargetSource source) { chain_.push_back(std::move(source)); }

  // False when no target serves the id.
  bool Execute(int id);
  // checkedBefore is the check state the serving target's update starts from: an update that
  // leaves it as it was gives its item no check mark of its own.
  CommandState Update(int id, bool checkedBefore = false);
  bool Serves(int id);

 private:
  std::vector<TargetSource> chain_;
};

}  // namespace app

// The items of menus, ribbons and tool bars as data (the tables themselves are the application's).
namespace app {

enum class ItemKind {
  Command,    // a button or menu item
  Large,      // a large ribbon button
  CheckBox,   // a ribbon check box (a toggle button)
  Box,        // a drop-down box of texts
  FontBox,    // a drop-down box of font names
  Label,      // a ribbon label without a command
  Separator,
  Group,      // ribbon buttons drawn as one group
  Submenu,    // a menu of items, with its text
};

struct CommandItem {
  ItemKind kind = ItemKind::Separator;
  int id = 0;
  std::wstring text;
  int width = 0;                  // boxes, in the old dialog units of their panel
  std::vector<CommandItem> items;  // a submenu, a group, or a button's drop-down menu
  std::wstring keys;              // the keys a menu item shows ("Ctrl+N"); see MenuKeys

  bool IsSeparator() const { return kind == ItemKind::Separator; }
  bool IsSubmenu() const { return kind == ItemKind::Submenu; }
  CommandItem WithMenu(std::vector<CommandItem> menu) const {
    CommandItem copy = *this;
    copy.items = std::move(menu);
    return copy;
  }
};

CommandItem Cmd(int id, std::wstring text, std::wstring keys = {});
CommandItem Large(int id, std::wstring text);
CommandItem Check(int id, std::wstring text, std::wstring keys = {});
CommandItem Box(int id, std::wstring text, int width);
CommandItem FontBox(int id, std::wstring text, int width);
CommandItem Label();
CommandItem Sep();
CommandItem Group(std::vector<CommandItem> items);
CommandItem Sub(std::wstring text, std::vector<CommandItem> items);

}  // namespace app

// Pop-up menus that the application registers by name at start-up and that views show later
// (the edit menu 119 "编辑" of the bilingual view).
namespace app {

struct ContextMenuSpec {
  int resourceId = 0;
  std::wstring name;
  std::vector<CommandItem> items;
};

// Registers the menu under its name, replacing one registered before under that name.
void RegisterContextMenu(ContextMenuSpec menu);
// Null when no menu has that name.
const ContextMenuSpec* FindContextMenu(std::wstring_view name);
void ClearContextMenus();

}  // namespace app

namespace rt {
class CRichEditWnd;
struct CharFormat;
struct ParaFormat;
}

// What the rest of the program may ask of the one main frame, without knowing its windows:
// the status bar, the work view, the title, the pane rows and the auxiliary rich-text editors.
// The GUI frame implements IMainFrame; until one exists (and in headless tests) a NullMainFrame
// keeps the pane texts, so core code can always write the status bar.
namespace app {

constexpr int kStatusPaneCount = 6;
// Window ids of the panes; a double-click on a pane sends its id as a command to the frame.
constexpr std::array<int, kStatusPaneCount> kStatusPaneIds = {0, 1, 2, 61203, 59139, 61211};
// Widths as a share of the primary screen's width.
constexpr std::array<double, kStatusPaneCount> kStatusPaneShares = {0.10, 0.20, 0.13,
                                                                     0.13, 0.13, 0.28};
constexpr int kServerPaneId = 61203;
constexpr int kBalancePaneId = 59139;
constexpr int kEnginePaneId = 61211;

// The auxiliary editors the frame owns for conversions and measuring, by their old child ids.
enum class AuxEditorId {
  Measure = 30,        // lays out and measures the table view's rich cells
  Convert = 31,        // placeholder masking and restoring, row conversions
  HiddenConvert = 32,  // RTF conversions of the grid, the table view and the rich-edit family
};

// Where status texts go.
class IStatusSink {
 public:
  virtual ~IStatusSink() = default;
  // Writes the text into the pane and shows it at once; pane 5 follows EnginePaneText.
  virtual void SetStatusText(int pane, std::wstring_view text) = 0;
  // "" for a pane that does not exist.
  virtual std::wstring GetStatusText(int pane) const = 0;
};

class IMainFrame : public IStatusSink {
 public:
  // Replaces the work pane by a view of the kind; false on failure.
  virtual bool SwitchWorkView(WorkViewKind kind) = 0;
  virtual IPaneView* GetWorkView() = 0;
  // The view of that kind in its pane (the result panes, the term tables, the current-sentence
  // view, the interactive area, or the work view when it is of that kind); null when none.
  virtual IPaneView* GetPane(PaneKind kind) = 0;
  // Window text: the name, " - " and the executable's name, shown from after the last folder
  // separator (TitleText).
  virtual void SetTitleText(std::wstring_view name) = 0;
  virtual std::wstring GetTitleText() const = 0;
  // Opens the current-sentence row / the result column when they are closed (20 px or less).
  virtual void ShowBottomPanes() = 0;
  virtual void ShowRightPane() = 0;
  // Has no effect of its own: the user button shows UserNickname by itself.
  virtual void ShowUserNickname(std::wstring_view nickname) { (void)nickname; }
  // Shows the direction on the language buttons; "" changes nothing.
  virtual void UpdateLanguageButtons(std::wstring_view direction) { (void)direction; }
  // The classic format bar follows the caret's format; the ribbon follows its update handlers.
  virtual void SyncFormatControls(const rt::CharFormat& format, const rt::ParaFormat& paragraph) {
    (void)format;
    (void)paragraph;
  }
  // The text of a format box (font name and size boxes, match rate, the two size boxes) by its
  // command id; "" and no effect for a box the interface does not have.
  virtual std::wstring FormatBoxText(int id) const {
    (void)id;
    return {};
  }
  virtual void SetFormatBoxText(int id, std::wstring_view text) {
    (void)id;
    (void)text;
  }
  // Rows of the work column (0 current sentence, 1 interactive area, 2 work pane): current
  // height, and the ideal/minimum pair that a closed row gets as (1, 0).
  virtual int GetWorkRowHeight(int row) const = 0;
  virtual void SetWorkRowInfo(int row, int ideal, int minimum) = 0;
  virtual void RecalcWorkLayout() = 0;
  // The height the interactive area wants; it writes this whenever it paints.
  virtual int InteractiveRowHeight() const = 0;
  virtual void SetInteractiveRowHeight(int height) = 0;
  // "YES-RIGHT": the result column is at the right (the only layout built).
  virtual std::wstring LayoutText() const { return L"YES-RIGHT"; }
  // The auxiliary editors (windowless, so a NullMainFrame has them too).
  virtual rt::CRichEditWnd& AuxEditor(AuxEditorId id) = 0;
};

// The one main frame (a NullMainFrame until the GUI installs its frame).
IMainFrame& MainFrame();
// Installs frame (not owned); nullptr puts the NullMainFrame back. Returns the previous one
// (nullptr when that was the NullMainFrame).
IMainFrame* SetMainFrame(IMainFrame* frame);
bool HasMainFrame();
// A status sink that always writes to whatever MainFrame() is at the time of the call.
IStatusSink& MainFrameStatus();

// Windows belong to the main thread: a worker thread hands its status and pane writes over.
// The GUI installs the dispatcher (from the main thread); without one, and on the main thread,
// the work runs at once.
using MainThreadDispatcher = std::function<void(std::function<void()>)>;
void SetMainThreadDispatcher(MainThreadDispatcher dispatcher);
bool HasMainThreadDispatcher();
bool IsMainThread();
void RunOnMainThread(std::function<void()> work);

// Pane 2: "《" + name with every "V5" removed + "》"; "《当前知识库》" for an empty name.
std::wstring KnowledgeBasePaneText(std::wstring_view libName);

}  // namespace app

namespace editor {
class IInPlaceRichEdit;
}

// Helpers that the editor, the interactive aids, the term lists and the Word view call on the
// application: hiding the meaning pop-ups and handing words to the active target editor.
namespace app {

// Hides the meaning pop-ups of the set (that of the interactive area, that of the source
// editor), each only while it is visible (its pointer is then cleared); other slots are ignored.
void HidePopups(editor::PopupSlots slots);

// The target editor: the table view's in-place editor in table mode, else the current-sentence
// view's; null when that view is not there.
editor::IInPlaceRichEdit* TargetInputEditor();

// Modes of InsertIntoTargetEditor.
inline constexpr int kCommitCandidate = 1;
inline constexpr int kReplaceSelection = 2;

// Hands the meanings to the target editor's input method; nonzero without any effect for ""
// and " " (and when there is no target editor).
int SetPreferredInputWords(std::wstring_view words);
// Gives the target editor the focus and commits a candidate (mode 1) or replaces the selection
// (mode 2); nonzero without any effect for "" and " ". Returns 0 once the editor took the text.
int InsertIntoTargetEditor(std::wstring_view text, int mode);

}  // namespace app

// What the application's own commands use of the subsystems, which install it: the dialogs,
// the project term list's commands, the definition of a term and the work modes.
namespace app {

// The dialogs these commands show, installed by the GUI and by the subsystems that build them;
// a command whose dialog is not installed is disabled.
struct AppDialogHooks {
  std::function<void()> showAbout;
  std::function<void()> showShortcutList;
  // The table-translation settings with their two choices; true on OK.
  std::function<bool(int& cloudReplace, int& tableToBilFile)> tableSettings;
  // Shows the pre-translation settings and applies them on OK.
  std::function<void()> preTranslationSettings;
};
AppDialogHooks& AppDialogs();

// The project term list's commands, carried out by the one term list object.
class ITermListCommands {
 public:
  virtual ~ITermListCommands() = default;
  virtual void OnSaveTermsAs() = 0;
  virtual void OnAddTerm() = 0;
  virtual void OnModifyTerm() = 0;
  virtual void OnDeleteTerm() = 0;
  virtual void OnCopySource() = 0;
  virtual void OnCopyTarget() = 0;
  virtual void OnCopyPreferredTarget() = 0;
  virtual void OnClearTerms() = 0;
};
// The term list while it exists; its commands are disabled while this is null.
inline ITermListCommands* TermListCommands = nullptr;

// Command 1045 (术语表 > 定义术语): the meaning pop-up makes the word it was last shown for a
// term. The pop-up installs itself; the command is disabled while none is there or it has no
// word of the current analysis.
class IDefineTermCommand {
 public:
  virtual ~IDefineTermCommand() = default;
  virtual bool HasWord() const = 0;
  virtual void OnDefineTerm() = 0;
};
inline IDefineTermCommand* DefineTermCommand = nullptr;

// Table mode and the opening of recent files, which work on the document in the view of the
// work mode; the document subsystem installs them. Until then the table-mode commands are
// disabled and a recent file is opened by the document alone.
class IWorkModes {
 public:
  virtual ~IWorkModes() = default;
  // Commands ID_BIL_TABLE and ID_BIL_TABLE_QA: into the table view or back to the view of the work
  // mode.
  virtual void ToggleTableMode() = 0;
  // A recent-file entry (ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE9); refused while the table view is
  // shown.
  virtual void OpenRecentFile(const std::wstring& path) = 0;
  virtual bool TableModeOn() const = 0;
  // The open file is a bilingual working file ("_Bil.").
  virtual bool BilingualFileOpen() const = 0;
};
inline IWorkModes* WorkModes = nullptr;

}  // namespace app

// What the application and the main frame need of the cloud translation client: its start with
// the status markers, the switches and engine selection read at start-up, the account actions
// behind the status panes, and the logout and version query of the exit. AccountCloudClient
// implements it. Every call must return in bounded time without a network: the exit waits for
// LogoutClose and GetSoftVersion.
namespace app {

// The cloud switches the start-up fills (0 or 1 each).
struct CloudSwitches {
  int cloudApiEnabled = 0;     // use the account engines
  int giftTrafficEnabled = 0;  // use the gift traffic
  int f2Enabled = 0;           // use the default (F2) engine
  int f2TermEnabled = 0;       // term list for the F2 engine
  int anyCloudEngineOn = 0;    // cloudApi or giftTraffic or f2, as set at start-up
};

class ICloudClient {
 public:
  virtual ~ICloudClient() = default;
  // Creates the cloud manager (which opens the log), opens the local database and, when that
  // succeeds, authenticates; writes "Datatc", then "Clouded" or "ServerConnected"/
  // "ServerConnectFailed" to pane 0. False only when the account server could not be reached.
  virtual bool StartCloudClient() = 0;
  // The same start with the account server asked off the main thread: the main loop goes on
  // meanwhile, and done gets StartCloudClient's result on the main thread once the server has
  // answered (at once when nothing is asked). A start still asking when the cloud manager is
  // deleted ends without calling done.
  virtual void BeginStartCloudClient(std::function<void(bool)> done) { done(StartCloudClient()); }
  // Deletes the cloud manager (closing the log); nothing when there is none.
  virtual void DeleteCloudManager() = 0;
  virtual double GetGiftTrafficBalance() = 0;
  // Names of the selected account engines joined by ","; "" when none.
  virtual std::wstring GetSelectedEngineNames() = 0;
  // Fills the four switches, clearing those whose engine or balance is missing.
  virtual void LoadCloudSwitches(CloudSwitches& switches) = 0;
  // Writes the four switches to config.ini (F2 terms off while F2 is off).
  virtual void SaveCloudSwitches(CloudSwitches& switches) = 0;
  // Sets the per-engine selection flags; returns the selected engines' names, "" when none.
  virtual std::wstring LoadEngineSelection() = 0;
  // Rebuilds the flags and [CLOUDS] API from the stored selection when text is that selection:
  // 1; 0 (with a message) when it is not.
  virtual int ApplyEngineSelection(const std::wstring& text) = 0;
  // Falls back to the own F1 engine as the only selected engine (none at a zero balance).
  virtual void SelectDefaultF1Engine() = 0;
  // False (after offering a recharge and dropping the selection) when the balance is 0.
  virtual bool CheckBalanceForEngine() = 0;
  // Authenticates again and shows the balance; false when the server did not answer.
  virtual bool RefreshCloudBalance() = 0;
  virtual void ShowCloudEngineSettings() = 0;
  // Opens the recharge dialog (modeless).
  virtual void ShowRecharge() = 0;
  // The logout notice; no result.
  virtual void LogoutClose() = 0;
  // Newest program version the account server knows; "" when the query fails.
  virtual std::wstring GetSoftVersion() = 0;
};

// The local database connection as the start of the cloud client sees it.
class ILocalDatabase {
 public:
  virtual ~ILocalDatabase() = default;
  // False when data.tc is missing or cannot be opened (it is never created).
  virtual bool OpenLocalDatabase() = 0;
  // Path of the database file, for messages.
  virtual std::wstring DatabasePath() const = 0;
  // True when data.tc is there, whether or not it opens as a database.
  virtual bool DatabaseFileExists() const = 0;
};

}  // namespace app

// The recent-file list: nine paths, most recent first, loaded from the registry stand-in at
// start, added to whenever the document takes a path, and saved back at exit.
namespace app {

class RecentFileList {
 public:
  void Load(const platform::Registry& registry) { files_ = registry.RecentFiles(); }
  bool Save(const platform::Registry& registry) const { return registry.SaveRecentFiles(files_); }

  // Puts the path first; an equal entry further down goes, and the list keeps nine.
  void Add(std::wstring_view path);
  void Remove(std::wstring_view path);
  void Clear() { files_.clear(); }

  const std::vector<std::wstring>& Files() const { return files_; }
  // Entry n (0 is the most recent); "" when the list is shorter.
  std::wstring Entry(int n) const;

 private:
  std::vector<std::wstring> files_;
};

}  // namespace app

// What the application and the main frame need of the one document: opening files and the last
// knowledge base, the status texts it owns, clearing the current sentence, and the pointers to
// the work view that shows it.
namespace app {

class IDocumentServices {
 public:
  virtual ~IDocumentServices() = default;
  // A new empty, untitled document; false when it cannot be made.
  virtual bool OnNewDocument() = 0;
  // Opens a file given on the command line; false (after saying why) when it cannot. A file
  // that opens goes to the front of the recent-file list.
  virtual bool OnOpenDocument(const std::wstring& path) = 0;
  // Asked before the main frame closes: offers to save unsaved changes; false when the user
  // cancels, and the frame stays open.
  virtual bool SaveModified() { return true; }
  // Full path of the open file, "" for an untitled document.
  virtual std::wstring GetPathName() const = 0;
  // Opens the knowledge base used last (or the edition's own); reports its own failures.
  virtual bool OpenLastKnowledgeBase(const std::wstring& programFolder,
                                     const std::wstring& exeFileName) = 0;
  // Refreshes status panes 1 (project) and 2 (knowledge base).
  virtual void ShowProjectTitle() = 0;
  virtual void ResetCurrentSentence() = 0;
  virtual void ClearResultPanes() = 0;
  // The open knowledge base analyses the text (an empty text empties the last analysis). keep
  // 1: the same sentence again, pending entries stay pending; refresh 1: the interactive area
  // lays the new analysis out and repaints (for keep 0 from its top).
  virtual void NormalizePhrase(std::wstring_view text, std::wstring_view direction, int keep = 0,
                               int refresh = 0) = 0;

  // The views attached to the document, and its two work-view pointers; they always name the
  // view in the work pane, or none.
  virtual void DetachAllViews() = 0;
  virtual void AttachView(IPaneView* view) = 0;
  virtual IPaneView* RichTextView() const = 0;
  virtual IPaneView* TableView() const = 0;
  virtual void SetWorkViews(IPaneView* richTextView, IPaneView* tableView) = 0;
};

}  // namespace app

// The application's own state that every subsystem may reach: the services it owns (the cloud
// client, the local database, the document stand-in), the ten per-engine selection flags, the
// cloud switches filled at start-up, the registry key chosen from the executable's name and
// the recent-file list.
namespace app {

struct AppCore {
  std::unique_ptr<ILocalDatabase> database;
  std::unique_ptr<ICloudClient> cloud;
  std::unique_ptr<IDocumentServices> document;
  // Selected account engines, in the cloud client's order.
  std::array<std::int32_t, 10> engineSelection{};
  CloudSwitches cloudSwitches;
  std::wstring registryKey = platform::kDefaultRegistryKey;
  RecentFileList recentFiles;

  platform::Registry Registry() const { return platform::Registry(registryKey); }
};

// The one application state of the process.
AppCore& TheApp();

}  // namespace app

namespace cloud {
class ICloudServices;
}

// The windows of the cloud client's commands, installed by the GUI; without them their commands
// are disabled.
namespace app {

// What the login dialog is handed: the stored [USER] values and the saved (protected) login.
struct LoginFields {
  std::wstring nickname, userName, userCode, mobilePhone, userKey;
};

// The account page's record: user name and user code as NUL-terminated UTF-8, at most 63 bytes.
struct AccountPageFields {
  char userName[64] = {};
  char userCode[64] = {};
};
static_assert(sizeof(AccountPageFields) == 128);

struct CloudDialogHooks {
  std::function<void()> showRecharge;       // recharge dialog, modeless, a new one each time
  std::function<void()> showRechargeModal;  // the same dialog, modal
  std::function<void()> showRechargeRecords;
  std::function<void()> showTranslationRecords;
  // The engine settings with the stored gift-traffic, F2 and F2-terms switches.
  std::function<void(int giftTraffic, int f2, int f2Terms)> showCloudSettings;
  // The login dialog, modal; true on OK.
  std::function<bool(const LoginFields& fields, int mode)> login;
  // A local page in the HTML dialog, modal.
  std::function<void(const std::wstring& control, const std::wstring& path)> showHtmlFile;
  std::function<void()> showPricePage;  // the price web page, modeless
  std::function<void(const AccountPageFields& fields)> showAccountPage;  // modeless
  // The document's cloud services (its switch toggles); null while it has none.
  std::function<cloud::ICloudServices*()> documentCloud;
};
CloudDialogHooks& CloudDialogs();

}  // namespace app

namespace app {

// What the Doc-mode view does when its document layer cannot start: tells the user, sets
// WordStartFailed and stores "Rtf" as the work mode.
inline constexpr wchar_t kDocModeUnavailable[] = L"启动文档编辑服务失败，已改用RTF模式。";
void ReportWordUnavailable();

}  // namespace app
