// The cloud engine settings ("云翻译配置"): the installed engines, the ordered selection with
// what the balance buys, the level records, the switch boxes, the default engine and the
// account's pages.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

namespace cloud::ui {

// What the dialog runs outside itself: the document's switch toggles (each returns the three
// switches afterwards), and the account's windows.
struct TransCloudSetLinks {
  struct Switches {
    int giftTraffic = 0, f2 = 0, f2Terms = 0;
  };
  std::function<Switches()> toggleGiftTraffic, toggleF2, toggleF2Terms;
  std::function<void()> showPriceList, showRecharge, showTranslationRecords, showAccountPage;
  // The engines the account uses now: applies the saved selection (switch and pane 5).
  std::function<void(const std::wstring& names)> applySelection;
};

class CDlgTransCloudSet : public wxDialog {
 public:
  CDlgTransCloudSet(wxWindow* parent, TransCloudSetLinks links, int giftTraffic, int f2,
                    int f2Terms);

  void AddEngine(long row);
  void RemoveEngine(long row);
  void MoveSelected(int delta);
  void ResetSelection();
  void SaveSelection();
  void LoadSelectedEngines();
  void ShowBalance();
  // OK: asks to save a changed list, closes with OK.
  void ConfirmAndClose();
  void SortColumn(int column);

  std::vector<std::wstring> SelectionShown() const;
  wxListCtrl* Offered() const { return offered_; }
  wxListCtrl* Selected() const { return selected_; }
  wxListCtrl* Levels() const { return levels_; }
  wxChoice* DefaultEngine() const { return defaultEngine_; }
  wxCheckBox* GiftTrafficBox() const { return gift_; }
  wxCheckBox* F2Box() const { return f2_; }
  wxCheckBox* F2TermsBox() const { return f2Terms_; }
  wxStaticText* BalanceField() const { return balance_; }

 private:
  void BuildControls();
  void BindHandlers();
  void InitEngineLists();
  void LoadLevelList();
  void AppendSelected(const std::wstring& name);
  void ShowSwitches(const TransCloudSetLinks::Switches& switches);
  void OnDefaultEngineChanged();

  TransCloudSetLinks links_;
  wxListCtrl* offered_ = nullptr;
  wxListCtrl* selected_ = nullptr;
  wxListCtrl* levels_ = nullptr;
  wxChoice* defaultEngine_ = nullptr;
  wxCheckBox* gift_ = nullptr;
  wxCheckBox* f2_ = nullptr;
  wxCheckBox* f2Terms_ = nullptr;
  wxStaticText* balance_ = nullptr;
  std::wstring savedSelection_;
};

}  // namespace cloud::ui
