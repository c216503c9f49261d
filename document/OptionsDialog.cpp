/*
 * Edits a copy of the delimiter list held in the form: adding and deleting change the items and
 * then rebuild the list text from them, so that list and text stay in step. The two break switches
 * bypass the form and flip the process-wide values at once.
 */
#include "document/OptionsDialog.h"

#include "document/DocGlobals.h"
#include "document/Options.h"
#include "platform/ui.h"

namespace doc {

void DlgSentSetPresenter::OnInitDialog() {
  form.items = SentenceDelimiters();
  form.selection = -1;
  RebuildListText();
  form.paragraph = true;
}

void DlgSentSetPresenter::RebuildListText() { form.listText = DelimiterListText(form.items); }

bool DlgSentSetPresenter::OnAdd() {
  if (form.entry.empty()) return false;
  form.items.push_back(form.entry);
  form.entry.clear();
  RebuildListText();
  return true;
}

bool DlgSentSetPresenter::OnDelete() {
  // The index is checked at both ends before the erase and reset after it, because the items
  // behind the deleted one have moved up.
  if (form.selection < 0 || form.selection >= static_cast<int>(form.items.size())) return false;
  form.items.erase(form.items.begin() + form.selection);
  form.selection = -1;
  RebuildListText();
  return true;
}

void DlgSentSetPresenter::OnLineBreakClicked() { CycleOptions::ToggleLineBreakDelimiter(); }
void DlgSentSetPresenter::OnTabClicked() { CycleOptions::ToggleTabDelimiter(); }

void DlgSentSetPresenter::OnHelp() {
  platform::ShowMessage(kDlgSentSetHelp, L"温馨提示", platform::Buttons::Ok,
                        platform::Icon::Information);
}

}  // namespace doc
