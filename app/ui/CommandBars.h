// The command surfaces built from the tables of app/CommandTables.h: the classic menu bar and
// tool bars, the ribbon with its quick-access row, and the accelerators. Every item carries its
// command id; the frame routes the events and refreshes the items' states.
#pragma once
#include <map>
#include <string>
#include <vector>

#include <wx/accel.h>
#include <wx/string.h>

#include "app/CommandRouter.h"
#include "app/CommandTables.h"
#include "common/Direction.h"
#include "services/CommandItem.h"
#include "services/ICommandTarget.h"
#include "services/ui/IAppUi.h"

class wxAuiManager;
class wxAuiToolBar;
class wxComboBox;
class wxFrame;
class wxMenu;
class wxMenuBar;
class wxRibbonBar;
class wxRibbonButtonBar;
class wxToolBar;
class wxWindow;

namespace app::ui {

// wx wants menu and window ids below 32767 and most command ids lie above: those get a wx id of
// their own from a fixed range, and events come back to the command id through FromWxId.
int ToWxId(int commandId);
int FromWxId(int wxId);

// recentFiles fill the place of the recent-file item (ID_FILE_MRU_FILE1).
wxMenu* BuildMenu(const std::vector<CommandItem>& items,
                  const std::vector<std::wstring>& recentFiles = {});

// The GUI's ids, menus and modal runner as the subsystems' windows use them.
IAppUi& TheAppUi();

// The text of a menu item with the keys it shows: a bound key after a tab (wx binds it), any
// other key as plain text after the name, so it catches no typed key.
wxString MenuLabel(const CommandItem& item);
wxMenuBar* BuildMenuBar(const std::vector<std::wstring>& recentFiles);
// Puts the list as it is now in the place of the recent-file entries of a menu built so; false
// when the menu has no such place.
bool RefreshRecentFiles(wxMenu* menu, const std::vector<std::wstring>& files);
// The frame's keys: the key of Accelerators()[n] sends the menu event firstId + n, which the frame
// runs as a key (its command only while enabled) rather than as a menu item.
wxAcceleratorTable BuildAccelerators(int firstId);

// The ribbon, the quick-access row above it (wx's ribbon has no quick-access bar) with the user
// and look buttons at its right end.
class RibbonUi {
 public:
  explicit RibbonUi(wxWindow* parent);

  wxRibbonBar* Bar() const { return bar_; }
  wxWindow* QuickAccessRow() const { return row_; }
  wxComboBox* Box(int id) const;
  // The drop-down menu of a button, null when it has none.
  const std::vector<CommandItem>* DropDownMenu(int id) const;

  void SetQuickAccess(const std::vector<int>& ids);
  const std::vector<int>& QuickAccess() const { return quickAccess_; }
  // Shows the direction's languages on ID_BN_SOURCE/ID_BN_TARGET (texts and tiles) and
  // ID_LANGUAGE_ORI/ID_LANGUAGE_TAR.
  void ShowLanguages(common::Direction direction);
  // Enables and checks every button and box as the router says.
  void Refresh(CommandRouter& router);
  // A button's new text and large picture (the pane buttons' images 4 to 7).
  void SetButton(int id, int image, const wxString& text);
  // The large image number a pane button shows now (0 before the first change).
  int ButtonImage(int id) const;
  // The bar's colours: one of the four schemes of the ribbon's looks, drawn at once.
  void SetColourScheme(int scheme);
  // The label the first ribbon button of the id shows ("" when the id has none).
  wxString ButtonLabel(int id) const;
  // Every ribbon button in the order of the tables, with its label.
  std::vector<std::pair<int, wxString>> Buttons() const;
  // The bar and the check state the last refresh gave a toggle button of the id (null, false
  // when there is none): the bar itself does not tell.
  wxRibbonButtonBar* ButtonBar(int id) const;
  bool Toggled(int id) const;

 private:
  struct Button {
    wxRibbonButtonBar* bar;
    int id;
    bool toggle;
    wxString label;
    bool checked = false;
  };
  void BuildPanel(const RibbonPanelSpec& spec, wxWindow* page);

  wxWindow* row_ = nullptr;
  wxToolBar* quick_ = nullptr;
  wxToolBar* side_ = nullptr;
  wxRibbonBar* bar_ = nullptr;
  std::vector<Button> buttons_;
  std::map<int, wxComboBox*> boxes_;
  std::map<int, const std::vector<CommandItem>*> menus_;
  std::vector<int> quickAccess_;
  std::map<int, int> images_;
};

// The classic tool bars, docked by wxAuiManager above the client area.
class ClassicBars {
 public:
  ClassicBars(wxFrame* frame, wxAuiManager& manager);
  wxComboBox* FontNameBox() const { return fontName_; }
  wxComboBox* FontSizeBox() const { return fontSize_; }
  // The "语言" bar: source, direction and target pictures through the language table.
  void ShowLanguages(common::Direction direction);
  // The caret's format on the main bar: the two boxes and the pressed buttons.
  void SyncFormat(const rt::CharFormat& format, const rt::ParaFormat& paragraph);
  void Refresh(CommandRouter& router);
  std::vector<wxAuiToolBar*> Bars() const { return bars_; }

 private:
  std::vector<wxAuiToolBar*> bars_;
  wxAuiToolBar* languages_ = nullptr;
  wxComboBox* fontName_ = nullptr;
  wxComboBox* fontSize_ = nullptr;
};

}  // namespace app::ui
