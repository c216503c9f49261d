/*
 * Checks that the command tables and the objects serving them agree, and that menus, ribbon, key
 * bindings and format buttons carry the expected data. ServedNow() builds one long-lived set of
 * command targets over do-nothing fakes and asks them about an id, so the coverage test needs no
 * window. The menu tests walk the nested item lists and compare the key texts with the
 * accelerators through ParseKey(). The router tests build short chains of their own and observe
 * which link a command reaches.
 */
#include "app/CommandTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/AccountCloudClient.h"
#include "app/AppCommands.h"
#include "app/CloudCommands.h"
#include "app/CommandRouter.h"
#include "app/NullDocument.h"
#include "app/FrameSettings.h"
#include "app/FrameSettingsCommands.h"
#include "app/LocalDatabase.h"
#include "app/MainFrameServices.h"
#include "fakes/FakeDocumentClient.h"
#include "common/CommandId.h"
#include "platform/Utf.h"
#include "services/AppCore.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/IMainFrame.h"

namespace cmd = common::cmd;

namespace {

using namespace app;

// Commands the frame serves itself, besides its settings commands and the application's.
const std::set<int> kFrameOwn = {cmd::ID_APP_EXIT, cmd::ID_CHECK_QATOOLBAR, cmd::IDC_STATIC_LOGIN,
                                 cmd::ID_VIEW_STATUS_BAR};

// A frame layout that does nothing: only which ids are served matters here.
class NoLayout : public IFrameLayout {
 public:
  bool RibbonInterface() const override { return true; }
  void ApplyRibbonScheme(RibbonScheme) override {}
  int ResultColumnWidth() const override { return 0; }
  void SetWorkColumnInfo(int, int) override {}
  int ScreenWidth() const override { return 0; }
  void SetPaneButton(int, int, std::wstring_view) override {}
};

// Status sink for the cloud client built below: it drops what is set and reads back empty, so no
// check here can depend on status text.
class NoStatus : public IStatusSink {
 public:
  void SetStatusText(int, std::wstring_view) override {}
  std::wstring GetStatusText(int) const override { return {}; }
};

// The application's table as the program wires it: its own commands and the cloud client's.
AppCommands& WiredAppCommands() {
  // The statics are built top to bottom on the first call, and later ones take references to
  // earlier ones, so this order has to stay. They last until the process ends, which lets callers
  // keep the returned reference.
  static AppCore core;
  static LocalDatabase database;
  static NoStatus status;
  static AccountCloudClient client(core, database, status);
  static NullMainFrame frame;
  static fakes::FrameClient document(frame);
  static AppCommands app(core, document);
  // The comma expression turns a call into an initialiser: the cloud commands are added on the
  // first pass only, however often this function is called.
  static const bool cloudAdded = (AddCloudCommands(app, client), true);
  (void)cloudAdded;
  return app;
}

// Asks every kind of server in turn and stops at the first yes. An id with two servers therefore
// counts the same as an id with one; overlaps are not detected here.
bool ServedNow(int id) {
  static AppCommands& app = WiredAppCommands();
  // The settings commands get a frame of their own, separate from the one inside
  // WiredAppCommands(). That is enough because only Serves() is called on them and no command
  // runs.
  static NullMainFrame frame;
  static NoLayout layout;
  static NullDocument document;
  static RibbonFlags flags;
  static FrameSettingsCommands settings(frame, layout, document, flags);
  return kFrameOwn.contains(id) || ServedByDocument(id) || ServedByViews(id) || app.Serves(id) ||
         settings.Serves(id);
}

TEST(CommandTables, EveryIdIsServedOrAwaitsItsHandlerOnPurpose) {
  for (int id : AllTableCommands()) {
    // Unequal booleans mean exactly one of the two holds. An id that gains a handler but stays on
    // the waiting list fails (true, true), and so does a new id that is in neither place (false,
    // false).
    EXPECT_NE(ServedNow(id), AwaitsHandler(id)) << id;
  }
  // Taken once and kept, so that begin and end below belong to the same list. The binary searches
  // rely on it being sorted.
  const auto all = AllTableCommands();
  // An id taken out of the tables must also leave these three lists, or the search below reports
  // it. Equal neighbours still count as sorted, so a repeated id passes.
  for (const auto* list : {&CommandsAwaitingHandlers(), &DocumentTableCommands(), &ViewTableCommands()}) {
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
    for (int id : *list)
      EXPECT_TRUE(std::binary_search(all.begin(), all.end(), id)) << id << " is in no table";
  }
}

TEST(CommandTables, RibbonHasItsSevenCategoriesInOrder) {
  // The order matters as well as the names, because panels refer to a category by its index in
  // this list.
  EXPECT_EQ(RibbonCategoryNames(),
            (std::vector<std::wstring>{L"开始", L"翻译", L"项目", L"知识库", L"术语表", L"设置",
                                       L"帮助"}));
  int last = 0;
  std::set<int> seen;
  for (const auto& panel : RibbonPanels()) {
    // Panels must be grouped by category in rising order: 0, 0, 1 passes, while 0, 2, 1 fails at
    // the last step. Starting from 0 also rules out a negative index.
    EXPECT_GE(panel.category, last) << panel.panelName;
    last = panel.category;
    EXPECT_EQ(panel.categoryName, RibbonCategoryNames().at(panel.category));
    seen.insert(panel.category);
  }
  // at() above throws for an index past the seven names, so seven distinct values mean that no
  // category is without a panel.
  EXPECT_EQ(seen.size(), 7u);
}

// Searches depth first, testing an item before its submenu, and returns the first match or
// nullptr. The pointer leads into the caller's list and holds only as long as that list is
// unchanged.
const CommandItem* FindIn(const std::vector<CommandItem>& items, std::wstring_view text) {
  for (const auto& item : items) {
    if (item.text == text) return &item;
    if (const CommandItem* inner = FindIn(item.items, text)) return inner;
  }
  return nullptr;
}

TEST(CommandTables, ClassicCopySourceAndTargetHaveIdsOfTheirOwn) {
  const auto& edit = ClassicMenu().at(2);
  // Stops the test if the top-level menus are reordered, so the searches below cannot run in the
  // wrong menu.
  ASSERT_EQ(edit.text, L"编辑(&E)");
  const CommandItem* source = FindIn(edit.items, L"复制原文");
  const CommandItem* target = FindIn(edit.items, L"复制译文");
  ASSERT_TRUE(source && target);
  EXPECT_EQ(source->id, cmd::ID_EDIT_COPY_SOURCE);
  EXPECT_EQ(target->id, cmd::ID_EDIT_COPY_TARGET);
  // The engine commands keep theirs on the ribbon.
  EXPECT_EQ(CommandText(cmd::ID_START_DEEPSEEK), L"DeepSeek");
  EXPECT_EQ(CommandText(cmd::ID_START_CHATGPT35), L"ChatGPT3.5");
}

TEST(CommandTables, MenusShowTheAcceleratorsAndBindNoOtherKey) {
  // Here text is what the menu shows beside the item, and bound tells whether an accelerator
  // stands behind it. The two are independent: Ctrl+C is shown but not bound, and the exit item
  // shows no key at all.
  const struct {
    int id;
    const wchar_t* text;
    bool bound;
  } cases[] = {
      {cmd::ID_TRANS_ASENT, L"Ctrl+J", true},      {cmd::ID_TRANS_ASENT_PLUS, L"Ctrl+M", true},
      {cmd::ID_TRANS_OK, L"Ctrl+K", true},         {cmd::ID_TRANS_GONEXT, L"Ctrl+L", true},
      {cmd::ID_TRANS_OKGONEXT, L"Ctrl+Enter", true}, {57600, L"Ctrl+N", true},
      {57601, L"Ctrl+O", true},                    {32940, L"Ctrl+S", true},
      {cmd::ID_QA_ASENT, L"Alt+J", true},          {cmd::ID_QA_OK, L"Alt+K", true},
      {cmd::ID_QA_OKGONEXT, L"Alt+Enter", true},   {cmd::ID_QA_GONEXT, L"Alt+L", true},
      {cmd::ID_SENTLIB_WORD, L"F9", true},         {cmd::ID_SENTLIB_SENT_MATCH, L"F10", true},
      {cmd::ID_EDIT_REPEAT, L"F3", true},          {cmd::ID_EDIT_FIND, L"Ctrl+F", true},
      {cmd::ID_CHAR_HIGHLIGHT, L"Shift+H", false},
      {cmd::ID_CHAR_COLOR, L"Shift+R", false},     {cmd::ID_EDIT_COPY, L"Ctrl+C", false},
      {cmd::ID_APP_EXIT, L"", false},
  };
  const auto& menus = ClassicMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const CommandItem* item = nullptr;
    // A stack of pointers to lists replaces recursion: each visited item pushes its submenu, and
    // the search ends when an item is found or no list is left. Nothing is copied, so item points
    // into the menu itself.
    std::vector<const std::vector<CommandItem>*> lists = {&menus};
    while (!lists.empty() && !item) {
      const auto* list = lists.back();
      lists.pop_back();
      for (const auto& i : *list) {
        if (i.id == c.id) item = &i;
        lists.push_back(&i.items);
      }
    }
    ASSERT_NE(item, nullptr);
    const MenuKeys keys = KeysOf(*item);
    EXPECT_EQ(keys.text, c.text);
    EXPECT_EQ(keys.bound, c.bound);
  }
}

// A key text as modifiers and key: {modifiers, key}, or {-1, 0} when it names no key.
std::pair<int, int> ParseKey(std::wstring_view text) {
  // Strips one modifier per pass and adds its bit. For "Ctrl+Shift+L" the first pass leaves
  // "Shift+L", the second leaves "L", and the result is {kCtrl | kShift, 'L'}.
  int modifiers = 0;
  for (;;) {
    const std::size_t plus = text.find(L'+');
    // A plus at the very end is not a separator. "Ctrl++" becomes "+", leaves the loop here and
    // ends as {-1, 0}, so the plus key has to be written Oemplus.
    if (plus == std::wstring_view::npos || plus + 1 == text.size()) break;
    const std::wstring_view part = text.substr(0, plus);
    if (part == L"Ctrl") modifiers |= kCtrl;
    else if (part == L"Shift") modifiers |= kShift;
    else if (part == L"Alt") modifiers |= kAlt;
    else return {-1, 0};
    text.remove_prefix(plus + 1);
  }
  // Only a single capital letter counts, so "Ctrl+j" or a digit gives {-1, 0}.
  if (text.size() == 1 && text[0] >= L'A' && text[0] <= L'Z') return {modifiers, text[0]};
  if (text == L"Enter") return {modifiers, kKeyEnter};
  if (text == L"Oemplus") return {modifiers, L'='};
  if (text.size() >= 2 && text[0] == L'F') {
    const int n = std::stoi(std::wstring(text.substr(1)));
    // "F9" gives 9 and is accepted, while F0 and F25 lie outside the range and fall through to
    // {-1, 0}.
    if (n >= 1 && n <= 24) return {modifiers, FunctionKey(n)};
  }
  return {-1, 0};
}

// Visits a parent before its children, and submenu headings are visited too, so the callback has
// to cope with items that have no key.
void EveryMenuItem(const std::vector<CommandItem>& items,
                   const std::function<void(const CommandItem&)>& visit) {
  for (const auto& item : items) {
    visit(item);
    EveryMenuItem(item.items, visit);
  }
}

// Every key a menu names is a key, spelled as one, and runs the item's command; only the keys
// the focused editor handles itself stay text.
TEST(CommandTables, EveryKeyAMenuNamesIsBoundSaveTheEditorsOwn) {
  const std::set<std::wstring> editorKeys = {
      L"Ctrl+Z", L"Ctrl+X", L"Ctrl+C", L"Ctrl+V", L"Ctrl+A", L"Ctrl+B", L"Ctrl+I", L"Ctrl+U",
      L"Ctrl+Shift+Oemplus", L"Ctrl+Oemplus", L"Shift+H", L"Shift+R", L"Ctrl+Shift+L",
      L"Ctrl+Shift+C", L"Ctrl+Shift+R"};
  EveryMenuItem(ClassicMenu(), [&](const CommandItem& item) {
    if (item.keys.empty()) return;
    SCOPED_TRACE(item.id);
    EXPECT_NE(ParseKey(item.keys).first, -1) << platform::WideToUtf8(item.keys);
    // The editor's list is consulted only for ids without an accelerator; those must show one of
    // its keys exactly as spelled there.
    if (FindAccelerator(item.id)) return;
    EXPECT_TRUE(editorKeys.contains(item.keys)) << platform::WideToUtf8(item.keys);
  });
  std::set<std::pair<int, int>> keys;
  for (const Accelerator& key : Accelerators()) {
    SCOPED_TRACE(key.id);
    EXPECT_EQ(ParseKey(key.text), (std::pair<int, int>{key.modifiers, key.key}));
    // insert() reports false when the pair is already present, so two commands on the same
    // modifiers and key fail even if their texts differ.
    EXPECT_TRUE(keys.insert({key.modifiers, key.key}).second) << "bound twice";
  }
}

TEST(CommandTables, QuickAccessSetsPerCategory) {
  const struct {
    const wchar_t* category;
    bool afterToggle;
    std::vector<int> ids;
    bool keep;
  } cases[] = {
      {L"开始", false, {33292, 32792, 32795, 1203, 33601}, false},
      {L"开始", true, {33292, 32792, 32795, 33312, 33314}, false},
      {L"翻译", false, {57600, 57601, 32940, 32869, 32870, 32959}, false},
      {L"项目", false, {}, false},
      {L"帮助", true, {}, false},
      {L"设置", false, {}, true},
      {L"设置", true, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.category) + (c.afterToggle ? L" toggle" : L" change"));
    // Tells apart the two kinds of empty result: 项目 returns no ids with keep false, while 设置
    // without a toggle returns no ids with keep true. Starting from false shows that the call
    // itself sets it.
    bool keep = false;
    EXPECT_EQ(QuickAccessCommands(c.category, c.afterToggle, &keep), c.ids);
    EXPECT_EQ(keep, c.keep);
  }
}

TEST(CommandTables, BoxesOfferTheirTexts) {
  EXPECT_EQ(MatchRates(), (std::vector<std::wstring>{L"60", L"70", L"80", L"90", L"100", L"101"}));
  EXPECT_EQ(RibbonFontSizes().size(), 13u);
  // The two ends of the range come from separate calls, so ClassicFontSizes() has to hand out the
  // same vector each time rather than a fresh copy.
  EXPECT_EQ(std::count(ClassicFontSizes().begin(), ClassicFontSizes().end(), L"8"), 0);
  EXPECT_EQ(std::count(ClassicFontSizes().begin(), ClassicFontSizes().end(), L"14"), 0);
  EXPECT_EQ(InteractiveFontSizes().front(), L"5");
  EXPECT_EQ(InteractiveFontSizes().back(), L"22");
}

// A link of the chain that notes what reaches it.
struct NotingTarget : CommandTable {
  NotingTarget(std::vector<std::string>& log, std::string name, std::vector<int> ids) {
    for (int id : ids) {
      // The handlers outlive this constructor, so name and id are captured by value. The log is
      // held by reference and must live longer than the target. The second handler marks even ids
      // as checked and leaves enabled alone.
      Add(id, [&log, name, id] { log.push_back(name + " " + std::to_string(id)); },
          [id](CommandState& state) { state.checked = id % 2 == 0; });
    }
  }
};

TEST(CommandRouter, FirstServingLinkRunsTheCommandAndAnUnservedIdIsDisabled) {
  std::vector<std::string> log;
  NotingTarget frame(log, "frame", {1});
  NotingTarget view(log, "view", {2, 3});
  NotingTarget document(log, "document", {3, 4});
  ICommandTarget* currentView = nullptr;
  CommandRouter router;
  router.Append([&]() -> ICommandTarget* { return &frame; });
  // The link is a function, not a pointer, so the router sees the view of the moment. While it
  // yields null, the router passes on to the next link.
  router.Append([&] { return currentView; });
  router.Append([&]() -> ICommandTarget* { return &document; });

  EXPECT_TRUE(router.Execute(3));  // no view: the document serves it
  currentView = &view;
  // Both view and document serve 3; the view now wins because it was appended earlier.
  EXPECT_TRUE(router.Execute(3));
  EXPECT_TRUE(router.Execute(1));
  EXPECT_FALSE(router.Execute(5));
  EXPECT_EQ(log, (std::vector<std::string>{"document 3", "view 3", "frame 1"}));

  // The handler for 2 writes only checked, so enabled is true merely because some link serves the
  // id.
  EXPECT_TRUE(router.Update(2).enabled);
  EXPECT_TRUE(router.Update(2).checked);
  EXPECT_FALSE(router.Update(5).enabled);
}

TEST(AppCommands, RecentEntriesOpenTheirFileAndAreDisabledWhenMissing) {
  AppCore core;
  struct Doc : NullDocument {
    std::vector<std::wstring> opened;
    bool OnOpenDocument(const std::wstring& path) override {
      opened.push_back(path);
      return true;
    }
  };
  auto doc = std::make_unique<Doc>();
  // Ownership moves to core on the next line; this plain pointer stays usable because core keeps
  // the document until the test ends.
  Doc* document = doc.get();
  core.document = std::move(doc);
  core.recentFiles.Add(L"/p/a_Bil.rtf");
  // The newest file goes to the front, so entry 1 is b and entry 2 is a. With two files stored,
  // entry 3 has nothing to open.
  core.recentFiles.Add(L"/p/b_Bil.rtf");
  NullMainFrame frame;
  fakes::FrameClient client(frame);
  AppCommands commands(core, client);
  CommandRouter router;
  router.Append([&]() -> ICommandTarget* { return &commands; });
  EXPECT_TRUE(router.Update(cmd::ID_FILE_MRU_FILE2).enabled);
  EXPECT_FALSE(router.Update(cmd::ID_FILE_MRU_FILE3).enabled);
  router.Execute(cmd::ID_FILE_MRU_FILE2);
  EXPECT_EQ(document->opened, std::vector<std::wstring>{L"/p/a_Bil.rtf"});
}

}  // namespace

namespace {

TEST(FormatButtons, FollowTheCaretsFormat) {
  rt::CharFormat format;
  format.effects = rt::cf::Bold | rt::cf::Underline | rt::cf::Superscript;
  format.color = rt::Rgb(255, 0, 0);
  rt::ParaFormat paragraph;
  paragraph.alignment = rt::Align::Center;
  // The order counts too: the checks further down reach 32827 as element 6 and 32828 as element 7.
  const std::vector<std::pair<int, int>> expected = {
      {32821, 1}, {32822, 0}, {32826, 1}, {32823, 0}, {32824, 1},
      {32825, 0}, {32827, 1}, {32828, 1}, {33007, 1}, {33008, 0}};
  std::vector<std::pair<int, int>> states;
  for (const auto& s : app::FormatButtonStates(format, paragraph)) states.emplace_back(s.id, s.pressed);
  EXPECT_EQ(states, expected);

  // Automatic colours: highlight and colour released; another colour leaves the button alone.
  format.effects = rt::cf::AutoColor | rt::cf::AutoBackColor;
  EXPECT_EQ(app::FormatButtonStates(format, paragraph)[6].pressed, 0);
  EXPECT_EQ(app::FormatButtonStates(format, paragraph)[7].pressed, 0);
  format.effects = 0;
  // With the automatic flag gone the colour itself decides. Button 32828 thus shows three results
  // in this test: red gives 1, automatic gives 0 and blue gives -1.
  format.color = rt::Rgb(0, 0, 255);
  EXPECT_EQ(app::FormatButtonStates(format, paragraph)[7].pressed, -1);
}

}  // namespace
