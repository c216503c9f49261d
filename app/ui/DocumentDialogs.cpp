/*
 * Runs the document's dialogs as modal wx windows and hands their outcome back. The dialogs are
 * locals built over the caller's presenter, form or context, so they are gone when the call
 * returns and the results stay in what the caller owns. Where a yes or no is returned, wxID_OK
 * counts as true and every other ending as false. The settings and library dialogs also reach into
 * TheApp() for the current document or cloud client, which may be absent.
 */
#include "app/ui/DocumentDialogs.h"

#include <wx/app.h>
#include <wx/window.h>

#include "app/ui/ModalDialogs.h"
#include "app/ui/PreTransSettingDialog.h"
#include "document/PreTransSettingBoxes.h"
#include "document/VelumirDoc.h"
#include "document/ui/DlgDictCheck.h"
#include "document/ui/DlgDictImport.h"
#include "document/ui/DlgFileTypeSelect.h"
#include "document/ui/DlgSentSet.h"
#include "document/ui/FormControls.h"
#include "document/ui/ImportDialogsUi.h"
#include "memory/LibraryBrowser.h"
#include "memory/TransLocal.h"
#include "memory/ui/DlgSentLibCheck.h"
#include "terms/TermList.h"
#include "app/TheApp.h"
#include "document/DocConverter.h"
#include "document/LibreOfficeConverter.h"
#include "document/Lookup.h"
#include "document/Review.h"
#include "document/ui/DlgLibInfoShow.h"
#include "document/ui/DlgLibNew.h"
#include "document/ui/DlgLibSelect.h"
#include "document/ui/DlgNextPromptTrans.h"
#include "document/ui/DlgProjectCreate.h"
#include "document/ui/DlgProjectView.h"

namespace app::ui {

namespace {

// The window a dialog opens over: the one that has the focus (the choice dialog for the
// creation it starts), else the program's top window.
wxWindow* DialogOwner() {
  // The focus can be inside a nested control, so its top-level window is taken as the owner. There
  // is no focus window while another program is in front; the application's top window then
  // serves.
  if (wxWindow* focus = wxWindow::FindFocus()) {
    if (wxWindow* top = wxGetTopLevelParent(focus)) return top;
  }
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// Only the dialog type has to be named, as the presenter type is deduced. The dialog needs a
// constructor taking the owner and the presenter, in that order.
template <typename Dialog, typename Presenter>
bool ShowOver(Presenter& presenter) {
  Dialog dialog(DialogOwner(), presenter);
  return ShowModalDialog(dialog) == wxID_OK;
}

}  // namespace

bool GuiDocumentClient::ShowLibNew(doc::LibNewPresenter& presenter) {
  return ShowOver<doc::ui::DlgLibNew>(presenter);
}

bool GuiDocumentClient::ShowLibSelect(doc::LibSelectPresenter& presenter) {
  return ShowOver<doc::ui::DlgLibSelect>(presenter);
}

void GuiDocumentClient::ShowLibInfo(const doc::LibInfoForm& form) {
  doc::ui::DlgLibInfoShow dialog(DialogOwner(), form);
  ShowModalDialog(dialog);
}

bool GuiDocumentClient::ShowProjectCreate(doc::ProjectCreatePresenter& presenter) {
  return ShowOver<doc::ui::DlgProjectCreate>(presenter);
}

// The form is passed on by reference and how the dialog ended is not reported.
void GuiDocumentClient::ShowProjectView(doc::ProjectViewForm& form) {
  doc::ui::DlgProjectView dialog(DialogOwner(), form);
  ShowModalDialog(dialog);
}

// The optional is always filled here: a refusal or a closed window comes back as false, not as an
// empty answer.
std::optional<bool> GuiDocumentClient::ShowNextPromptTrans(doc::DlgNextPromptTrans& prompt) {
  return ShowOver<doc::ui::DlgNextPromptTrans>(prompt);
}

bool GuiDocumentClient::ShowDlgSentSet(doc::DlgSentSetPresenter& presenter) {
  // Needs a running wxApp, since wxTheApp is used directly, unlike in DialogOwner.
  doc::ui::DlgSentSet dialog(wxTheApp->GetTopWindow(), presenter);
  return ShowModalDialog(dialog) == wxID_OK;
}

// The three callbacks capture nothing and ask TheApp() each time they run, so they see the
// document, cloud client and switches of that moment and not those at opening.
bool GuiDocumentClient::ShowPreTransSetting(doc::PreTransSettingForm& form) {
  DlgPreTransSetting dialog(
      wxTheApp->GetTopWindow(), form,
      [] {
        // Without a cloud client the request does nothing.
        if (TheApp().cloud) TheApp().cloud->ShowCloudEngineSettings();
      },
      [] { return TheApp().cloudSwitches.cloudApiEnabled != 0; },
      [](int box, doc::PreTransSettingForm& boxes) {
        // The cast gives null both when no document is open and when it is of another type, so the
        // handler can be passed a null document.
        doc::RunPreTransSettingBox(dynamic_cast<doc::CVelumirDoc*>(TheApp().document.get()), box,
                                   boxes);
      });
  return ShowModalDialog(dialog) == wxID_OK;
}

bool GuiDocumentClient::ShowDlgFileTypeSelect(doc::DlgFileTypeSelectPresenter& presenter) {
  doc::ui::DlgFileTypeSelect dialog(wxTheApp->GetTopWindow(), presenter);
  return ShowModalDialog(dialog) == wxID_OK;
}

// The kind is not looked at: every browser dialog is reported as available.
bool GuiDocumentClient::Has(doc::BrowserDialog) { return true; }

bool GuiDocumentClient::ShowSentImport(doc::SentImportPresenter& presenter) {
  doc::ui::DlgSentImportOptions dialog(doc::ui::TopWindow(), presenter);
  return ShowModalDialog(dialog) == wxID_OK;
}

bool GuiDocumentClient::ShowDictImport(
    doc::DictImportChoices& choices,
    const std::function<void(const doc::DictImportChoices&)>& start) {
  // The start function is given to the dialog and not called here; the return value tells only how
  // the dialog ended.
  doc::ui::DlgDictImport dialog(doc::ui::TopWindow(), choices, start);
  return ShowModalDialog(dialog) == wxID_OK;
}

void GuiDocumentClient::ShowDictCheck(const doc::DictCheckContext& context) {
  // The dictionary is dereferenced below, so a context without one shows nothing.
  if (!context.dictionary) return;
  // Closing after a save analyses the current sentence again and shows its quality check.
  doc::ui::DlgDictCheck dialog(doc::ui::TopWindow(), *context.dictionary, context.informationText,
                               terms::RefreshCurrentSentence);
  ShowModalDialog(dialog);
}

void GuiDocumentClient::ShowSentLibCheck(doc::SentLibBrowserFields& fields) {
  auto* document = dynamic_cast<doc::CVelumirDoc*>(TheApp().document.get());
  memory::TransLocal* knowledge = document ? &document->Knowledge() : nullptr;
  // One test covers three cases: no document, a document of another type, and a knowledge base
  // without a library. Past this line document is known to be non-null too, because knowledge is
  // only set from it.
  if (!knowledge || !knowledge->Library) return;
  // Declared before the dialog that works on it, so it is destroyed after the dialog. The fields
  // are copied in one direction; nothing is assigned back to them after closing.
  memory::LibraryBrowserModel model(*knowledge->Library, knowledge->Library->Dictionary());
  model.libraryTotal = fields.recordCount;
  model.sentence = fields.sentence;
  model.word = fields.word;
  model.mode = fields.mode;
  model.currentSources = {document->Sentence().curUnits, document->Sentence().curSource};
  memory::ui::DlgSentLibCheck dialog(wxTheApp->GetTopWindow(), model);
  ShowModalDialog(dialog);
}

// The caller owns the window, and releasing the pointer ends it.
std::unique_ptr<doc::IProgressWindow> GuiDocumentClient::MakeProgressWindow() {
  return doc::ui::NewProgressWindow();
}

doc::IDocConverter& ProgramDocConverter() {
  // Built at the first call and shared by all later ones, so the returned reference stays valid
  // until the program's statics are destroyed.
  static doc::LibreOfficeConverter converter;
  return converter;
}

}  // namespace app::ui
