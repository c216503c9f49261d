/*
 * Registers two callbacks through which the document's dictionary commands open wx dialogs. Each
 * callback builds its dialog on the stack over the top window and runs it through its own copy of
 * showModal, so the dialog is gone when the callback returns.
 */
#include "document/ui/DictDialogsUi.h"

#include <wx/app.h>

#include "dict/CDict.h"
#include "document/ImportDialogs.h"
#include "document/Lookup.h"
#include "document/ui/DlgDictCheck.h"
#include "document/ui/DlgDictImport.h"
#include "document/ui/FormControls.h"
#include "terms/TermList.h"

namespace doc::ui {

void InstallDictDialogs(ShowModalFunction showModal) {
  doc::SetDictImportDialog(
      [showModal](doc::DictImportChoices& choices, const doc::DictImportStart& start) {
        DlgDictImport dialog(TopWindow(), choices, start);
        return showModal(dialog) == wxID_OK;
      });
  doc::SetDictCheckDialog([showModal](const doc::DictCheckContext& context) {
    // The dialog keeps a reference to the dictionary, so without one the request ends silently.
    if (!context.dictionary) return;
    // Closing after a save analyses the current sentence again and shows its quality check.
    DlgDictCheck dialog(TopWindow(), *context.dictionary, context.informationText,
                        terms::RefreshCurrentSentence);
    showModal(dialog);
  });
}

void RemoveDictDialogs() {
  doc::SetDictImportDialog({});
  doc::SetDictCheckDialog({});
}

}  // namespace doc::ui
