/*
 * Turns the command tables into the menus, accelerators, ribbon and classic tool bars of the
 * frame, and keeps those in step with the program's state. Command ids too large for wx are mapped
 * to a reserved range on the way into menus and tools, and FromWxId maps them back when events
 * arrive; ribbon buttons keep the plain command id. After construction, Refresh asks the
 * CommandRouter for the state of the commands and writes it to the controls, while ShowLanguages
 * and SyncFormat push the languages and the caret's format. RibbonUi also remembers labels and
 * check states, which its own queries and comparisons rely on.
 */
#include "app/ui/CommandBars.h"

#include <algorithm>
#include <functional>

#include <wx/artprov.h>
#include <wx/aui/aui.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/CommandTables.h"
#include "app/ui/CommandIcons.h"
#include "app/ui/ModalDialogs.h"
#include "app/ui/WxText.h"
#include "common/CommandId.h"
#include "common/Convert.h"
#include "common/LangCodes.h"

namespace cmd = common::cmd;

namespace app::ui {

namespace {

wxArrayString Choices(const std::vector<std::wstring>& texts) {
  wxArrayString choices;
  for (const auto& text : texts) choices.Add(WxText(text));
  return choices;
}

wxArrayString FontNames() {
  wxArrayString names = wxFontEnumerator::GetFacenames();
  // The enumerator promises no order, so the names are sorted for the drop-down list.
  names.Sort();
  return names;
}

// Window ids must stay below 32767 in wx: a box takes one of wx's own and its events carry the
// command's id on their way to the frame.
wxComboBox* CommandBox(wxWindow* parent, int commandId, const wxSize& size,
                       const wxArrayString& choices) {
  auto* box = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, choices);
  // Skip lets the event travel on to the parent windows after its id is replaced; without it the
  // selection would end here and never reach the frame.
  box->Bind(wxEVT_COMBOBOX, [commandId](wxCommandEvent& event) {
    event.SetId(commandId);
    event.Skip();
  });
  return box;
}

// Box widths of the tables are dialog units of the old panels; about 2 pixels each here.
int BoxWidth(int units) { return std::max(50, units * 2); }

// Start of the range standing in for mapped ids. A command id that is passed on unmapped must not
// fall inside it, because FromWxId would take it for a mapped one, and the range must end below
// the wx limit of 32767.
constexpr int kFirstMappedId = 20000;

// Collects the commands that need a substitute id: table commands from 32767 up, and the
// recent-file commands after the first, whatever their size. The list is built once, and a
// command's position in it is its offset in the mapped range. Both directions of the mapping
// depend on it staying sorted and unchanged during the run.
const std::vector<int>& MappedCommands() {
  static const std::vector<int> ids = [] {
    std::vector<int> big;
    for (int id : AllTableCommands()) {
      if (id >= 0x7fff) big.push_back(id);
    }
    for (int n = 1; n < cmd::kRecentFileCommandCount; ++n) big.push_back(cmd::ID_FILE_MRU_FILE1 + n);
    std::sort(big.begin(), big.end());
    // A recent-file id may also be in the tables; removing repeats gives each command a single
    // position and so a single wx id.
    big.erase(std::unique(big.begin(), big.end()), big.end());
    return big;
  }();
  return ids;
}

}  // namespace

// Binary search in the sorted list; an id that is not in it passes through. If the list began with
// 33000 and 40000, then 40000 at position 1 would become 20001, while 57 would stay 57.
int ToWxId(int commandId) {
  const auto& ids = MappedCommands();
  auto it = std::lower_bound(ids.begin(), ids.end(), commandId);
  if (it == ids.end() || *it != commandId) return commandId;
  return kFirstMappedId + static_cast<int>(it - ids.begin());
}

// The inverse of ToWxId: the distance from 20000 is the position in the list, so 20001 gives the
// second entry. Ids below the range or past the end of the list, such as wx's own negative ones,
// come back unchanged.
int FromWxId(int wxId) {
  const auto& ids = MappedCommands();
  const int index = wxId - kFirstMappedId;
  return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : wxId;
}

// wx reads what follows a tab in a menu label as an accelerator and binds it. A key that is merely
// shown, and not bound by the menu, is therefore set off with spaces, which leaves it plain text.
wxString MenuLabel(const CommandItem& item) {
  const MenuKeys keys = KeysOf(item);
  if (keys.text.empty()) return WxText(item.text);
  if (keys.bound) return WxText(item.text) + L"\t" + WxText(keys.text);
  return WxText(item.text) + L"    " + WxText(keys.text);
}

namespace {

// Numbers the entries from 1 with the digit as mnemonic, so the first file "a.txt" reads "&1
// a.txt". Files beyond the number of recent-file commands are left out, as there is no id for
// them.
void InsertRecentFiles(wxMenu* menu, size_t at, const std::vector<std::wstring>& files) {
  for (size_t n = 0; n < files.size() && n < cmd::kRecentFileCommandCount; ++n) {
    menu->Insert(at + n, ToWxId(cmd::ID_FILE_MRU_FILE1 + static_cast<int>(n)),
                 wxString::Format(L"&%zu %s", n + 1, WxText(files[n])));
  }
}

}  // namespace

// Replaces the block of recent files in place. The first recent-file command is the anchor: its
// index is taken before anything is removed, and the new entries go in at that index. False when
// the menu is null or does not hold the anchor directly; submenus are not searched.
bool RefreshRecentFiles(wxMenu* menu, const std::vector<std::wstring>& files) {
  size_t at = 0;
  if (!menu || !menu->FindChildItem(ToWxId(cmd::ID_FILE_MRU_FILE1), &at)) return false;
  for (int n = 0; n < cmd::kRecentFileCommandCount; ++n) {
    // The previous list may have been shorter than the maximum, so each id is looked up before it
    // is destroyed.
    if (menu->FindChildItem(ToWxId(cmd::ID_FILE_MRU_FILE1 + n))) {
      menu->Destroy(ToWxId(cmd::ID_FILE_MRU_FILE1 + n));
    }
  }
  // With no files, one placeholder under the first id must remain, or the next call would find no
  // anchor. Its label comes from the first classic menu, with the text given here as a fallback.
  if (files.empty()) {
    CommandItem place = Cmd(cmd::ID_FILE_MRU_FILE1, L"最近的文件");
    for (const CommandItem& item : ClassicMenu().front().items) {
      if (item.id == cmd::ID_FILE_MRU_FILE1) place = item;
    }
    menu->Insert(at, ToWxId(cmd::ID_FILE_MRU_FILE1), MenuLabel(place));
  } else {
    InsertRecentFiles(menu, at, files);
  }
  return true;
}

// Builds the menu recursively, and the order of the tests matters: an item without an id but with
// children must be caught as a submenu before the later test turns items without an id into
// disabled entries. The recent-file item expands into the list when there are files; otherwise it
// falls through to the ordinary branch and shows its own label. The caller gets the menu and
// attaches it to a bar, tool or parent menu.
wxMenu* BuildMenu(const std::vector<CommandItem>& items,
                  const std::vector<std::wstring>& recentFiles) {
  auto* menu = new wxMenu;
  for (const CommandItem& item : items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else if (item.IsSubmenu() || (item.id == 0 && !item.items.empty())) {
      menu->AppendSubMenu(BuildMenu(item.items, recentFiles), WxText(item.text));
    } else if (item.id == cmd::ID_FILE_MRU_FILE1 && !recentFiles.empty()) {
      InsertRecentFiles(menu, menu->GetMenuItemCount(), recentFiles);
    } else if (item.id == 0) {
      // Named in the tables without a command of its own.
      menu->Append(wxWindow::NewControlId(), WxText(item.text))->Enable(false);
    } else if (item.kind == ItemKind::CheckBox) {
      menu->AppendCheckItem(ToWxId(item.id), MenuLabel(item));
    } else {
      menu->Append(ToWxId(item.id), MenuLabel(item));
    }
  }
  return menu;
}

namespace {

class CommandBarsUi final : public IAppUi {
 public:
  // The ui:: prefix is needed in these methods: the member names hide the free functions, so an
  // unqualified call would resolve to the member itself.
  int ToWxId(int commandId) const override { return ui::ToWxId(commandId); }
  int FromWxId(int wxId) const override { return ui::FromWxId(wxId); }
  wxMenu* BuildMenu(const std::vector<CommandItem>& items) const override {
    return ui::BuildMenu(items);
  }
  int ShowModalDialog(wxDialog& dialog) override { return ui::ShowModalDialog(dialog); }
};

}  // namespace

IAppUi& TheAppUi() {
  static CommandBarsUi ui;
  return ui;
}

wxMenuBar* BuildMenuBar(const std::vector<std::wstring>& recentFiles) {
  auto* bar = new wxMenuBar;
  for (const CommandItem& top : ClassicMenu()) {
    bar->Append(BuildMenu(top.items, recentFiles), WxText(top.text));
  }
  return bar;
}

namespace {

// Function keys are consecutive in both numberings, so the offset carries over: kKeyF1 + 4 becomes
// WXK_F1 + 4, which is F5. The bound FunctionKey(25) is exclusive, and keys outside these cases
// pass unchanged.
int WxKeyOf(int key) {
  if (key == kKeyEnter) return WXK_RETURN;
  if (key >= kKeyF1 && key < FunctionKey(25)) return WXK_F1 + (key - kKeyF1);
  return key;
}

}  // namespace

// Gives the keys consecutive ids in the order of Accelerators(), not their command ids. The third
// key gets firstId + 2, so a handler finds the row by subtracting firstId; the order of the table
// must therefore not change between building and handling.
wxAcceleratorTable BuildAccelerators(int firstId) {
  std::vector<wxAcceleratorEntry> entries;
  int id = firstId;
  for (const Accelerator& key : Accelerators()) {
    int flags = 0;
    if (key.modifiers & kCtrl) flags |= wxACCEL_CTRL;
    if (key.modifiers & kShift) flags |= wxACCEL_SHIFT;
    if (key.modifiers & kAlt) flags |= wxACCEL_ALT;
    entries.emplace_back(flags, WxKeyOf(key.key), id++);
  }
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

// --- ribbon ------------------------------------------------------------------------------

namespace {

// A ribbon button's four pictures at the bar's scale: the bar takes single bitmaps, and its own
// greying of a disabled one would lose the scale.
struct RibbonIcons {
  // The bitmaps are rendered for the scale of the given bar, so that bar must exist first, and
  // icons made for one bar should not be reused for a bar at another scale.
  RibbonIcons(const wxBitmapBundle& largeIcon, const wxBitmapBundle& smallIcon, const wxWindow& bar)
      : large(BitmapFor(largeIcon, 32, bar)),
        small(BitmapFor(smallIcon, 16, bar)),
        largeDisabled(BitmapFor(largeIcon, 32, bar, true)),
        smallDisabled(BitmapFor(smallIcon, 16, bar, true)) {}
  wxBitmap large, small, largeDisabled, smallDisabled;
};

}  // namespace

// Builds the top row, then the ribbon beneath the same parent; placing the two is left to the
// caller. Pages come before the panels that sit on them, and Realize follows once the panels are
// filled, since it computes the layout from them. The quick-access tools come last because
// SetQuickAccess lays out the finished row.
RibbonUi::RibbonUi(wxWindow* parent) {
  row_ = new wxWindow(parent, wxID_ANY);
  // In place of the application button: its menu "文件" at the row's left end.
  auto* application = new wxToolBar(row_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxTB_TEXT |
                                        wxTB_NOICONS);
  // The drop-down button stands for no command, so it takes a fresh id from wx that cannot clash
  // with one.
  const int fileMenu = wxWindow::NewControlId();
  application->AddTool(fileMenu, L"文件", wxNullBitmap, wxNullBitmap, wxITEM_DROPDOWN);
  application->SetDropdownMenu(fileMenu, BuildMenu(ApplicationMenu()));
  application->Realize();
  quick_ = new wxToolBar(row_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
  // Must precede the adding of tools, which happens in SetQuickAccess.
  quick_->SetToolBitmapSize(wxSize(16, 16));
  side_ = new wxToolBar(row_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                        wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxTB_TEXT | wxTB_NOICONS);
  for (const CommandItem& item : TabSideItems()) {
    if (item.id != 0) {
      side_->AddTool(ToWxId(item.id), WxText(item.text), wxNullBitmap);
    } else {
      // The look menu: its button opens the menu.
      const int id = wxWindow::NewControlId();
      side_->AddTool(id, WxText(item.text), wxNullBitmap, wxNullBitmap, wxITEM_DROPDOWN);
      side_->SetDropdownMenu(id, BuildMenu(item.items));
    }
  }
  side_->Realize();
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(application, 0, wxEXPAND);
  // The one stretching element: it takes the spare width and so pushes the side items to the right
  // end of the row.
  sizer->Add(quick_, 1, wxEXPAND);
  sizer->Add(side_, 0, wxEXPAND);
  row_->SetSizer(sizer);

  bar_ = new wxRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxRIBBON_BAR_DEFAULT_STYLE & ~wxRIBBON_BAR_SHOW_PAGE_ICONS);
  std::vector<wxRibbonPage*> pages;
  for (const auto& name : RibbonCategoryNames()) {
    pages.push_back(new wxRibbonPage(bar_, wxID_ANY, WxText(name)));
  }
  // A panel's category is an index into the pages, in the order of the category names; at() throws
  // if a panel names a category that does not exist.
  for (const auto& panel : RibbonPanels()) BuildPanel(panel, pages.at(panel.category));
  bar_->Realize();
  SetQuickAccess(QuickAccessDefaults());
}

// Walks the panel's elements recursively and adds controls to one horizontal sizer. The walk
// shares the variable current, the button bar being filled: null means that the next button opens
// a new bar. Two buttons, a box and another button thus give a bar of two, the box, and a bar of
// one.
void RibbonUi::BuildPanel(const RibbonPanelSpec& spec, wxWindow* page) {
  auto* panel =
      new wxRibbonPanel(page, wxID_ANY, WxText(spec.panelName), wxNullBitmap, wxDefaultPosition,
                        wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  panel->SetSizer(sizer);
  // Buttons in a row share one button bar; a group, a box or a separator starts another.
  wxRibbonButtonBar* current = nullptr;
  // Held in a std::function so that the lambda can call itself for nested groups.
  std::function<void(const std::vector<CommandItem>&)> build =
      [&](const std::vector<CommandItem>& elements) {
        for (const CommandItem& element : elements) {
          switch (element.kind) {
            case ItemKind::Group:
              // Cleared on both sides of the recursion, so that a group's buttons join neither the
              // bar before them nor the one after.
              current = nullptr;
              build(element.items);
              current = nullptr;
              break;
            case ItemKind::Box:
            case ItemKind::FontBox: {
              if (!element.text.empty()) {
                sizer->Add(new wxStaticText(panel, wxID_ANY, WxText(element.text)), 0,
                           wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
              }
              // The font box lists the installed fonts. Other boxes choose by command id, and an
              // id not named here gets the ribbon's font sizes.
              const wxArrayString choices =
                  element.kind == ItemKind::FontBox                ? FontNames()
                  : element.id == cmd::ID_COMBO_MATCHFACTOR        ? Choices(MatchRates())
                  : element.id == cmd::ID_COMBO_FONTSIZE_DEFAULT2 ? Choices(InteractiveFontSizes())
                                                                   : Choices(RibbonFontSizes());
              wxComboBox* box =
                  CommandBox(panel, element.id, wxSize(BoxWidth(element.width), -1), choices);
              // Stored under the command's id for Box and Refresh; a second box with the same id
              // would replace the first in the map and no longer be refreshed.
              boxes_[element.id] = box;
              sizer->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
              current = nullptr;
              break;
            }
            case ItemKind::Separator:
            case ItemKind::Label:
              current = nullptr;
              break;
            default: {
              // The bar is made only when a button needs it, so separators in a row or at the end
              // leave no empty bar behind.
              if (!current) {
                current = new wxRibbonButtonBar(panel);
                sizer->Add(current, 0, wxALIGN_CENTER_VERTICAL);
              }
              // The check box test comes first: a check box with items of its own becomes a plain
              // toggle, and its items are not entered in menus_.
              const bool toggle = element.kind == ItemKind::CheckBox;
              const wxRibbonButtonKind kind = toggle ? wxRIBBON_BUTTON_TOGGLE
                                              : !element.items.empty() ? wxRIBBON_BUTTON_HYBRID
                                                                       : wxRIBBON_BUTTON_NORMAL;
              // Both sizes of icon: given one, the bar sizes its small buttons for an icon of
              // half that, and a column of 16-pixel buttons then draws its labels over each
              // other.
              const RibbonIcons icons(CommandIcon(element.id, 32), CommandIcon(element.id, 16),
                                      *current);
              // The button carries the command's id as it is, without ToWxId, and later calls on
              // the bar must address it by that same id.
              current->AddButton(element.id, WxText(element.text), icons.large, icons.small,
                                 icons.largeDisabled, icons.smallDisabled, kind);
              // A small button stays a row of icon and label.
              if (element.kind != ItemKind::Large)
                current->SetButtonMaxSizeClass(element.id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
              if (kind == wxRIBBON_BUTTON_HYBRID)
                menus_[element.id] = &element.items;  // the table's own, alive for the run
              // One entry per button, not per command, as a command may appear in several panels.
              // The label and check state kept here are what Refresh compares with and what
              // ButtonLabel and Toggled report.
              buttons_.push_back({current, element.id, toggle, WxText(element.text)});
              break;
            }
          }
        }
      };
  build(spec.elements);
}

wxComboBox* RibbonUi::Box(int id) const {
  auto it = boxes_.find(id);
  return it == boxes_.end() ? nullptr : it->second;
}

// Null for a button without a drop-down. The result points into the command tables, so the caller
// must not delete it.
const std::vector<CommandItem>* RibbonUi::DropDownMenu(int id) const {
  auto it = menus_.find(id);
  return it == menus_.end() ? nullptr : it->second;
}

void RibbonUi::SetQuickAccess(const std::vector<int>& ids) {
  // Kept so that Refresh knows which quick-access tools to enable or disable; it must match the
  // tools added below.
  quickAccess_ = ids;
  quick_->ClearTools();
  for (int id : ids) {
    quick_->AddTool(ToWxId(id), WxText(CommandText(id)), CommandIcon(id, 16),
                    WxText(CommandText(id)));
  }
  // Tools added after ClearTools take effect with Realize, and the row is laid out again because
  // the bar's size may have changed.
  quick_->Realize();
  row_->Layout();
}

// Needs both languages: if either is None, the icons and names already shown stay. The source and
// the target each have two commands, and all four get the flagless lookup by code character for
// their icon, while the name is written to ID_BN_SOURCE and ID_BN_TARGET alone.
void RibbonUi::ShowLanguages(common::Direction direction) {
  if (direction.Source() == common::Lang::None || direction.Target() == common::Lang::None) return;
  const wchar_t source = common::CodeChar(direction.Source());
  const wchar_t target = common::CodeChar(direction.Target());
  const std::pair<int, wchar_t> sides[] = {{cmd::ID_BN_SOURCE, source},
                                           {cmd::ID_BN_TARGET, target},
                                           {cmd::ID_LANGUAGE_ORI, source},
                                           {cmd::ID_LANGUAGE_TAR, target}};
  for (const auto& [id, code] : sides) {
    for (const Button& button : buttons_) {
      if (button.id != id) continue;
      const RibbonIcons icons(LanguageIcon(code, 32), LanguageIcon(code, 16), *button.bar);
      button.bar->SetButtonIcon(id, icons.large, icons.small, icons.largeDisabled,
                                icons.smallDisabled);
      if (id == cmd::ID_BN_SOURCE || id == cmd::ID_BN_TARGET) {
        button.bar->SetButtonText(id, WxText(common::LanguageNameAndCode(code, 2, 0)));
        // The stored labels must follow the text on the bar, because Refresh skips texts that
        // equal the stored one. This inner loop is needed to write, as the outer one holds its
        // buttons const.
        for (Button& b : buttons_) {
          if (b.id == id) b.label = WxText(common::LanguageNameAndCode(code, 2, 0));
        }
      }
    }
  }
  // New names can have another width, so the whole ribbon is laid out again.
  bar_->Realize();
}

// Pulls the state of the shown commands from the router into the controls; nothing here changes
// the program's state. A state without text leaves the label as it is, and a text is written only
// when it differs from the stored label.
void RibbonUi::Refresh(CommandRouter& router) {
  for (Button& button : buttons_) {
    const CommandState state = router.Update(button.id);
    button.bar->EnableButton(button.id, state.enabled);
    if (button.toggle) {
      button.bar->ToggleButton(button.id, state.checked);
      // Remembered because Toggled answers from this copy and not from the bar.
      button.checked = state.checked;
    }
    if (state.text && WxText(*state.text) != button.label) {
      button.bar->SetButtonText(button.id, WxText(*state.text));
      button.label = WxText(*state.text);
    }
  }
  for (const auto& [id, box] : boxes_) box->Enable(router.Update(id).enabled);
  for (int id : quickAccess_) quick_->EnableTool(ToWxId(id), router.Update(id).enabled);
  for (const CommandItem& item : TabSideItems()) {
    // The look menu has no command to ask about.
    if (item.id == 0) continue;
    const CommandState state = router.Update(item.id);
    const int wxId = ToWxId(item.id);
    side_->EnableTool(wxId, state.enabled);
    if (state.text && side_->FindById(wxId)->GetLabel() != WxText(*state.text)) {
      side_->FindById(wxId)->SetLabel(WxText(*state.text));
      // Realize gives the tool room for its new label; it runs only on a real change, which keeps
      // frequent refreshes cheap.
      side_->Realize();
    }
  }
}

namespace {

// The pictures behind the pane buttons' image numbers: 4 close the upper rows, 5 open them,
// 6 close the result column, 7 open it.
wxBitmapBundle PaneButtonImage(int image) {
  // Any number other than 4, 5 and 6 ends in the last case, so 7 is not tested for.
  const wxArtID art = image == 4   ? wxART_GO_UP
                      : image == 5 ? wxART_GO_DOWN
                      : image == 6 ? wxART_GO_FORWARD
                                   : wxART_GO_BACK;
  return wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR, wxSize(32, 32));
}

}  // namespace

void RibbonUi::SetButton(int id, int image, const wxString& text) {
  // Recorded even if no button has this id, so ButtonImage reports the number last set here and 0
  // for an id never set.
  images_[id] = image;
  for (Button& button : buttons_) {
    if (button.id != id) continue;
    const wxBitmapBundle picture = PaneButtonImage(image);
    button.bar->SetButtonIcon(id, BitmapFor(picture, 32, *button.bar), wxNullBitmap,
                              BitmapFor(picture, 32, *button.bar, true));
    button.bar->SetButtonText(id, text);
    // Keeps the stored label equal to the bar's text for the comparison in Refresh.
    button.label = text;
  }
  bar_->Realize();
}

int RibbonUi::ButtonImage(int id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : it->second;
}

void RibbonUi::SetColourScheme(int scheme) {
  // Blue, black, silver and aqua, as primary, secondary and tertiary colours.
  static const unsigned char colours[4][9] = {{194, 216, 241, 255, 223, 114, 216, 234, 255},
                                              {83, 83, 83, 255, 223, 114, 178, 178, 178},
                                              {208, 212, 221, 255, 223, 114, 236, 238, 242},
                                              {178, 222, 222, 255, 223, 114, 222, 244, 244}};
  // A scheme outside 0 to 3 falls back to row 0, blue. Scheme 1 takes 83, 83, 83 as primary, 255,
  // 223, 114 as secondary and 178, 178, 178 as tertiary colour.
  const unsigned char* c = colours[scheme < 0 || scheme > 3 ? 0 : scheme];
  bar_->GetArtProvider()->SetColourScheme(wxColour(c[0], c[1], c[2]), wxColour(c[3], c[4], c[5]),
                                          wxColour(c[6], c[7], c[8]));
  bar_->Refresh(true);
}

wxString RibbonUi::ButtonLabel(int id) const {
  for (const Button& button : buttons_) {
    // Answers for the first button with the id, and gives an empty string if the bar itself does
    // not know the button.
    if (button.id == id) return button.bar->GetItemById(id) ? button.label : wxString();
  }
  return {};
}

wxRibbonButtonBar* RibbonUi::ButtonBar(int id) const {
  for (const Button& button : buttons_) {
    if (button.id == id) return button.bar;
  }
  return nullptr;
}

// Reports the state stored by the last Refresh, so a click shows up here only after the next one.
// False for an unknown id or a button that is not a toggle.
bool RibbonUi::Toggled(int id) const {
  for (const Button& button : buttons_) {
    if (button.id == id && button.toggle) return button.checked;
  }
  return false;
}

std::vector<std::pair<int, wxString>> RibbonUi::Buttons() const {
  std::vector<std::pair<int, wxString>> shown;
  for (const Button& button : buttons_) shown.emplace_back(button.id, button.label);
  return shown;
}

// --- classic tool bars -------------------------------------------------------------------

ClassicBars::ClassicBars(wxFrame* frame, wxAuiManager& manager) {
  // The two boxes take a share of the screen's width: at 1920 pixels the font name gets 192 and
  // the font size 115, the fraction being cut off.
  const int screen = wxGetDisplaySize().GetWidth();
  wxAuiToolBar* previous = nullptr;
  int row = 0;
  for (const ToolBarSpec& spec : ClassicToolBars()) {
    auto* bar = new wxAuiToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetToolBitmapSize(wxSize(16, 16));
    for (int id : spec.buttons) {
      // Id 0 in a bar's list marks a separator. The two box commands become controls and are
      // remembered, as SyncFormat and Refresh treat them apart from tools.
      if (id == 0) {
        bar->AddSeparator();
      } else if (id == cmd::ID_COMBO_FONTNAME_CLASSIC) {
        fontName_ = CommandBox(bar, id, wxSize(static_cast<int>(screen * 0.1), -1), FontNames());
        bar->AddControl(fontName_);
      } else if (id == cmd::ID_COMBO_FONTSIZE_CLASSIC) {
        fontSize_ = CommandBox(bar, id, wxSize(static_cast<int>(screen * 0.06), -1),
                               Choices(ClassicFontSizes()));
        bar->AddControl(fontSize_);
      } else {
        const wxString text = WxText(CommandText(id));
        // The format buttons show the caret's format as pressed or released, the table
        // button whether the table view is on.
        const bool check = spec.name == L"标准" || id == cmd::ID_BIL_TABLE;
        // The check kind is what lets ToggleTool show a tool as pressed; it has no effect on a
        // normal one.
        bar->AddTool(ToWxId(id), text, CommandIcon(id, 16), text,
                     check ? wxITEM_CHECK : wxITEM_NORMAL);
      }
    }
    // Realize works out the bar's size from its tools, so it comes before the manager takes the
    // bar as a pane.
    bar->Realize();
    // The bars share row 0, and the number of bars added so far is the position: 0, 1, 2 and so
    // on, which is why the bar joins bars_ only afterwards. The manager's Update, which makes new
    // panes appear, is left to the caller.
    manager.AddPane(bar, wxAuiPaneInfo()
                             .Name(WxText(spec.name))
                             .Caption(WxText(spec.name))
                             .ToolbarPane()
                             .Top()
                             .Row(row)
                             .Position(static_cast<int>(bars_.size())));
    // Recognised by its name in the table; without such a bar the pointer is not set here and
    // ShowLanguages has nothing to change.
    if (spec.name == L"语言") languages_ = bar;
    bars_.push_back(bar);
    previous = bar;
  }
  (void)previous;
}

void ClassicBars::ShowLanguages(common::Direction direction) {
  if (!languages_ || direction.Source() == common::Lang::None ||
      direction.Target() == common::Lang::None)
    return;
  // The icons keep their size of 16, so a repaint is enough and the bar need not be realized
  // again.
  languages_->SetToolBitmap(ToWxId(cmd::ID_LANGUAGE_ORI),
                            LanguageIcon(common::CodeChar(direction.Source()), 16));
  languages_->SetToolBitmap(ToWxId(cmd::ID_LANGUAGE_BIL), DirectionIcon(direction, 16));
  languages_->SetToolBitmap(ToWxId(cmd::ID_LANGUAGE_TAR),
                            LanguageIcon(common::CodeChar(direction.Target()), 16));
  languages_->Refresh();
}

// Shows the caret's format in the boxes and format buttons. The buttons are looked for on the
// first bar, so the bar that holds them must stay first in ClassicToolBars().
void ClassicBars::SyncFormat(const rt::CharFormat& format, const rt::ParaFormat& paragraph) {
  if (bars_.empty()) return;
  wxAuiToolBar* main = bars_.front();
  if (fontSize_) fontSize_->SetValue(WxText(common::PointsText(format.height)));
  if (fontName_) {
    const int index = fontName_->FindString(WxText(format.face));
    // A face found in the list is selected there; one that is not, such as a font missing on this
    // machine, is still shown as free text.
    if (index != wxNOT_FOUND) {
      fontName_->SetSelection(index);
    } else {
      fontName_->SetValue(WxText(format.face));
    }
  }
  for (const FormatButtonState& state : FormatButtonStates(format, paragraph)) {
    // Three values: negative leaves the button as it is, 0 releases it and 1 presses it.
    if (state.pressed >= 0) main->ToggleTool(ToWxId(state.id), state.pressed == 1);
  }
  main->Refresh();
}

// Asks the router about each tool that is not a separator, after mapping its id back to the
// command. Differences are collected in changed, so a bar is repainted at most once per call and
// not at all when nothing moved.
void ClassicBars::Refresh(CommandRouter& router) {
  for (wxAuiToolBar* bar : bars_) {
    bool changed = false;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      if (!tool || tool->GetKind() == wxITEM_SEPARATOR) continue;
      const int id = tool->GetId();
      // A box is a control tool under its own window id: it follows its command.
      const wxWindow* control = tool->GetWindow();
      const int command = !control               ? FromWxId(id)
                          : control == fontName_ ? cmd::ID_COMBO_FONTNAME_CLASSIC
                          : control == fontSize_ ? cmd::ID_COMBO_FONTSIZE_CLASSIC
                                                 : FromWxId(id);
      const CommandState state = router.Update(command);
      const bool enabled = state.enabled;
      if (tool->GetWindow()) {
        // The box is a window and repaints itself when enabled or disabled, so changed stays as it
        // is.
        tool->GetWindow()->Enable(enabled);
      } else if (bar->GetToolEnabled(id) != enabled) {
        bar->EnableTool(id, enabled);
        changed = true;
      }
      // The format buttons follow the caret (SyncFormat); the table button its command.
      if (FromWxId(id) == cmd::ID_BIL_TABLE && bar->GetToolToggled(id) != state.checked) {
        bar->ToggleTool(id, state.checked);
        changed = true;
      }
    }
    if (changed) bar->Refresh();
  }
}

}  // namespace app::ui
