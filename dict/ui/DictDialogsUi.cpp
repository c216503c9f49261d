/*
 * Supplies the window side of two dictionary dialogs: the document code gets callbacks that build
 * a dialog over the main window and run it through the caller's showModal. The import callback
 * reports whether OK was chosen; the check callback does nothing without a dictionary. Install
 * before the document code asks for a dialog; removing puts empty callbacks back.
 */
#include "dict/ui/DictDialogsUi.h"

#include <wx/app.h>

#include "dict/CDict.h"
#include "dict/ui/DlgDictCheck.h"
#include "dict/ui/DlgDictImport.h"
#include "document/ImportDialogs.h"
#include "document/Lookup.h"
#include "editor/DocumentLink.h"
#include "services/DocumentServices.h"
#include "terms/TermList.h"

namespace dict::ui {
namespace {

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// The current sentence analysed again, its quality check shown.
void RetranslateCurrentSentence() {
  if (doc::IDocServices* document = editor::Document())
    terms::ReanalyseCurrentSentence(document->CurSource(), true);
}

}  // namespace

// Both callbacks keep their own copy of showModal, so they outlast this call.
void InstallDictDialogs(ShowModalFunction showModal) {
  doc::SetDictImportDialog(
      [showModal](doc::DictImportChoices& choices, const doc::DictImportStart& start) {
        DlgDictImport dialog(TopWindow(), choices, start);
        return showModal(dialog) == wxID_OK;
      });
  doc::SetDictCheckDialog([showModal](const doc::DictCheckContext& context) {
    if (!context.dictionary) return;
    DlgDictCheck dialog(TopWindow(), *context.dictionary, context.informationText,
                        RetranslateCurrentSentence);
    showModal(dialog);
  });
}

void RemoveDictDialogs() {
  doc::SetDictImportDialog({});
  doc::SetDictCheckDialog({});
}

}  // namespace dict::ui
