// Dialog 171 "导入词条": a word-list file, a duplicate policy and "开始", which imports the file
// into the open dictionary and leaves the dialog open for the next file.
#pragma once
#include <vector>

#include <wx/dialog.h>

#include "document/ImportDialogs.h"
#include "platform/ui.h"

class wxGauge;
class wxRadioButton;
class wxTextCtrl;

namespace doc::ui {

// The chooser's filters: the word-list extensions in the letter cases files come with.
std::vector<platform::FileFilter> WordListFilters();

class DlgDictImport : public wxDialog {
 public:
  static constexpr int kStartId = 1050, kFirstId = 1075, kReplaceId = 1076, kAppendId = 1079,
                       kBrowseId = 1078, kPathId = 1077, kProgressId = 1049;

  DlgDictImport(wxWindow* parent, doc::DictImportChoices& choices, doc::DictImportStart start);

  // Shows the member values; the dialog never reads its controls back.
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override { return true; }

  void OnBrowse();
  // The policy buttons: the own choice 0, the other two 1.
  void OnFirst() { Choose(0, 1, 1); }
  void OnReplace() { Choose(1, 0, 1); }
  void OnAppend() { Choose(1, 1, 0); }
  // Runs the import with the choices of the moment; the dialog stays open.
  void OnStart();

  const doc::DictImportChoices& Choices() const { return choices_; }

 private:
  void OnInit(wxInitDialogEvent& event);
  void Choose(int first, int replace, int append);

  doc::DictImportChoices& choices_;
  doc::DictImportStart start_;
  wxTextCtrl* path_ = nullptr;
  wxRadioButton* radios_[3] = {};
  wxGauge* bar_ = nullptr;
};

}  // namespace doc::ui
