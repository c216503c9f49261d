/*
 * Runs the Word layer for the Doc work view: starts the application, keeps its documents and the
 * display in step, and carries out commands by name. Command ids go through a table to handlers
 * that run a named command or change the selection's font, then repaint. Events come back from the
 * application: closing and switching documents are handled here, the others pass through the sink,
 * which calls the view again as its host. StartWord must succeed before commands have an effect,
 * since without an application they return at once. EndWord settles unsaved documents before it
 * detaches the view and quits.
 */
#include "word/WordFormView.h"

#include <string>

#include "common/CommandId.h"
#include "common/Convert.h"
#include "common/AppSettings.h"
#include "common/Globals.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/Editor.h"
#include "services/IMainFrame.h"
#include "services/editor/IPopupWindow.h"
#include "word/WordText.h"

namespace cmd = common::cmd;

namespace word {

namespace {

// Built on first use, so installing a factory does not depend on the order in which static objects
// are initialised.
ApplicationFactory& Factory() {
  static ApplicationFactory factory;
  return factory;
}

// Word's colour value of red (BGR).
constexpr int kRed = 255;

struct TableEntry {
  int id;
  std::wstring_view command;
};

// The names must be ones the application's Run knows: an unknown one throws WordError, which
// RunWordMacro swallows, so the command would silently do nothing. Two ids may share a name, as
// the superscript and subscript pairs do.
constexpr TableEntry kCommandTable[] = {
    {cmd::ID_EDIT_CUT, L"EditCut"},          {cmd::ID_EDIT_COPY, L"EditCopy"},
    {cmd::ID_EDIT_PASTE, L"EditPaste"},        {cmd::ID_EDIT_UNDO, L"EditUndo"},
    {cmd::ID_EDIT_REDO, L"EditRedo"},         {cmd::ID_EDIT_PASTE_SPECIAL, L"EditPasteSpecial"},
    {cmd::ID_EDIT_SELECT_ALL, L"EditSelectAll"},    {cmd::ID_EDIT_FIND, L"EditFind"},
    {cmd::ID_EDIT_REPLACE, L"EditReplace"},      {cmd::ID_CHAR_BOLD, L"Bold"},
    {cmd::ID_CHAR_ITALIC, L"Italic"},     {cmd::ID_CHAR_UNDERLINE, L"Underline"},
    {cmd::ID_CHAR_STRIKEOUT, L"Strickout"}, {cmd::ID_CHAR_HIGHLIGHT, L"Highlight"},
    {cmd::ID_CHAR_SUPERSCRIPT_WORD, L"Superscript"}, {cmd::ID_CHAR_SUBSCRIPT_WORD, L"Subscript"},
    {cmd::ID_CHAR_SUPERSCRIPT, L"Superscript"}, {cmd::ID_CHAR_SUBSCRIPT, L"Subscript"},
    {cmd::ID_PARA_LEFT, L"LeftPara"}, {cmd::ID_PARA_CENTER, L"CenterPara"},
    {cmd::ID_PARA_RIGHT, L"RightPara"},
};

bool IsFontSizeBox(int id) {
  return id == cmd::ID_COMBO_FONTSIZE_CLASSIC || id == cmd::ID_COMBO_FONTSIZE;
}

}  // namespace

// Returning the previous factory lets a caller put it back afterwards.
ApplicationFactory SetApplicationFactory(ApplicationFactory factory) {
  ApplicationFactory previous = std::move(Factory());
  Factory() = std::move(factory);
  return previous;
}

std::unique_ptr<IWordApplication> NewWordApplication() {
  return Factory() ? Factory()() : CreateWordApplication();
}

// The view returned points at a string literal, so it stays valid after the call.
std::wstring_view WordCommandOf(int id) {
  for (const TableEntry& e : kCommandTable)
    if (e.id == id) return e.command;
  return {};
}

WordFormView::WordFormView(IWordClient& client) : client_(client), sink_(*this) { AddCommands(); }

WordFormView::~WordFormView() {
  // The window ends the layer while it can still ask; this is for a view without one.
  if (app_) {
    // Members are destroyed in reverse order, sink_ before app_, so an application still attached
    // could send an event to a sink that is gone. EndWord is no substitute here: in a destructor
    // the virtual ReleaseDocument no longer reaches the derived window.
    app_->SetEvents(nullptr);
    app_->SetDialogs(nullptr);
  }
}

// ---------------------------------------------------------------- lifecycle

bool WordFormView::StartWord() {
  try {
    app_ = NewWordApplication();
    if (app_) app_->GetDocuments().Add();
  } catch (const WordError&) {
    // Also drops an application that started but could not add its empty document, so both
    // failures take the one path below.
    app_.reset();
  }
  if (!app_) {
    client_.ReportWordUnavailable();
    return false;
  }
  // Attached only after the empty document was added, so no event announces that document to the
  // view; the proof mode and the display are therefore set by hand below.
  app_->SetEvents(this);
  app_->SetDialogs(this);
  app_->SetVisible(true);
  FollowProofMode();
  ShowActiveDocument();
  common::TheSettings().workMode = common::WorkMode::Doc;
  common::TheSettings().wordStartFailed = false;
  shaded_ = 0;
  return true;
}

bool WordFormView::CloseDocuments(bool allowCancel) {
  if (!app_) return true;
  IWordDocuments& documents = app_->GetDocuments();
  // Counts down because closing document i renumbers only those after it. With three open, closing
  // number 3 leaves 1 and 2 where they were.
  for (int i = documents.GetCount(); i >= 1; --i) {
    IWordDocument& document = documents.Item(i);
    if (!document.Editor().IsModified()) continue;
    // Shows the user which document the question is about, and makes it the one that FileSaveAs,
    // which works on the active document, will save.
    document.Activate();
    const platform::Answer answer =
        platform::ShowMessage(SaveChangesQuestion(document.GetName()), {},
                              allowCancel ? platform::Buttons::YesNoCancel : platform::Buttons::YesNo,
                              platform::Icon::Question);
    if (answer == platform::Answer::No) {
      document.Close(SaveChanges::DoNotSave);
      continue;
    }
    // Giving up here does not undo earlier answers: documents already saved or closed in this loop
    // stay so.
    if (answer != platform::Answer::Yes) return false;
    try {
      if (document.GetPath().empty()) {
        app_->Run(L"FileSaveAs");
      } else {
        document.Save();
      }
    } catch (const WordError& e) {
      platform::ShowMessage(platform::Utf8ToWide(e.what()));
    }
    // Still unsaved (no name was given, or writing failed): asked again.
    if (document.Editor().IsModified()) ++i;
  }
  return true;
}

void WordFormView::EndWord() {
  if (!app_) return;
  CloseDocuments(false);
  // Detached only after the questions, since documents closed there must still be released through
  // events. From here Quit can no longer call the view, so ReleaseDocument is called directly
  // while the editor still exists.
  app_->SetEvents(nullptr);
  app_->SetDialogs(nullptr);
  ReleaseDocument();
  app_->Quit(SaveChanges::DoNotSave);  // nothing unsaved is left
  app_.reset();
}

// The editor belongs to its document and goes with it, so ask again after anything that may close
// or switch documents.
rt::Editor* WordFormView::ActiveEditor() {
  IWordDocument* document = app_ ? app_->GetActiveDocument() : nullptr;
  return document ? &document->Editor() : nullptr;
}

// An opened or new document: shown, ready for typing.
void WordFormView::RestyleWordWindow(bool resize) {
  (void)resize;
  // Set before the document is shown, so that revision tracking already matches the proof mode
  // when typing starts.
  FollowProofMode();
  ShowActiveDocument();
  TakeFocus();
}

void WordFormView::OnEvent(int dispatchId) {
  switch (dispatchId) {
    case event::DocumentBeforeClose:
      // Must happen during this event, the last moment at which the shown editor still exists.
      ReleaseDocument();
      break;
    case event::DocumentChange:
      ShowActiveDocument();
      break;
    default:
      sink_.OnEvent(dispatchId);
  }
}

// ---------------------------------------------------------------- commands

void WordFormView::RunWordMacro(std::wstring_view command) {
  if (!app_) return;
  TakeFocus();
  try {
    app_->Run(command);
  } catch (const WordError&) {
    // A command the document cannot carry out has no effect.
  }
  Redraw();
}

// Unlike RunWordMacro, a failure is shown to the user, because a file that was not opened or saved
// must not pass unnoticed.
void WordFormView::RunFileCommand(std::wstring_view command) {
  if (!app_) return;
  TakeFocus();
  try {
    app_->Run(command);
  } catch (const WordError& e) {
    platform::ShowMessage(platform::Utf8ToWide(e.what()));
  }
  Redraw();
}

void WordFormView::RunFileOpen() { RunFileCommand(L"FileOpen"); }
void WordFormView::RunFileSave() { RunFileCommand(L"FileSave"); }
void WordFormView::RunFileSaveAs() { RunFileCommand(L"FileSaveAs"); }

void WordFormView::NewDocument() {
  if (!app_) return;
  TakeFocus();
  // The user kept a document: no new one.
  if (!CloseDocuments(true)) return;
  app_->GetDocuments().Close(SaveChanges::DoNotSave);  // none has unsaved changes now
  RunWordMacro(L"FileNewDefault");
}

// Without a document the result is empty and both out parameters keep their old values. For an
// unsaved document the folder is empty, so the result is "/" and the name.
std::wstring WordFormView::GetDocumentPath(std::wstring& folder, std::wstring& name) {
  TakeFocus();
  IWordDocument* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document) return {};
  folder = document->GetPath();
  name = document->GetName();
  return folder + L"/" + name;
}

std::wstring WordFormView::WindowText() {
  IWordDocument* document = app_ ? app_->GetActiveDocument() : nullptr;
  return document ? document->GetName() : std::wstring();
}

void WordFormView::SetRedText() {
  IWordSelection* selection = app_ ? app_->GetSelection() : nullptr;
  if (!selection) return;
  try {
    std::unique_ptr<IWordFont> font = selection->GetFont();
    // Changes only the font object; the document takes the colour at SetFont.
    font->SetColor(kRed);
    selection->SetFont(*font);
  } catch (const WordError&) {
    // A refused change leaves the text as it was.
  }
  Redraw();
}

void WordFormView::ApplyFontBox(int id) {
  TakeFocus();
  IWordSelection* selection = app_ ? app_->GetSelection() : nullptr;
  // A caret alone is ignored, unlike in SetRedText.
  if (!selection || selection->GetStart() == selection->GetEnd()) return;
  const bool size = IsFontSizeBox(id);
  const bool ribbon = common::TheSettings().Ribbon();
  // The id tells only size from name; which box is read depends on the ribbon setting, whichever
  // of the two sent the command.
  const int box = size ? (ribbon ? cmd::ID_COMBO_FONTSIZE : cmd::ID_COMBO_FONTSIZE_CLASSIC)
                       : (ribbon ? cmd::ID_COMBO_FONTNAME : cmd::ID_COMBO_FONTNAME_CLASSIC);
  const std::wstring text = client_.Frame().FormatBoxText(box);
  try {
    std::unique_ptr<IWordFont> font = selection->GetFont();
    if (size) {
      // The ribbon's box holds points ("10.5"), the classic one gives twips.
      const int twips = ribbon ? common::TwipsOfPointsText(text) : common::StringToInt(text);
      if (twips <= 0) return;
      // A point is 20 twips: 210 twips give 10.5 points. Zero or negative sizes were turned away
      // above, before the selection was touched.
      font->SetSize(static_cast<float>(twips) / 20.0f);
    } else {
      if (text.empty()) return;
      font->SetName(text);
    }
    selection->SetFont(*font);
  } catch (const WordError&) {
    // A refused change leaves the text as it was.
  }
  Redraw();
}

void WordFormView::OnUserInput() {
  client_.HidePopups(editor::PopupSlot::InterPartMeaning);
}

// Every command is enabled and none checked: the document's own format state is not shown.
void WordFormView::AddCommands() {
  for (const TableEntry& e : kCommandTable) {
    const std::wstring command(e.command);
    commands_.Add(e.id, [this, command] { RunWordMacro(command); });
  }
  commands_.Add(cmd::ID_CHAR_COLOR, [this] { SetRedText(); });
  for (int id : {cmd::ID_COMBO_FONTNAME_CLASSIC, cmd::ID_COMBO_FONTSIZE_CLASSIC,
                 cmd::ID_COMBO_FONTNAME, cmd::ID_COMBO_FONTSIZE}) {
    // The id is captured by value because the loop variable is gone when the handler runs.
    // Capturing this is sound since the view cannot be copied and owns the table.
    commands_.Add(id, [this, id] { ApplyFontBox(id); });
  }
}

}  // namespace word
