// What the editor's views and windows ask of the application: the frame's format boxes, its
// status bar and its current-sentence view, the context menus registered at start-up, the
// target editor that a picked candidate goes to, the input method's engine, the find and
// font dialogs and the meaning pop-ups' keys. The application hands its client over at
// start-up; until then (and in tests that install none) the editor asks a client that has no
// frame: the boxes are empty, the status texts go nowhere, there is no current-sentence view,
// no menu, no target editor, no engine, no dialog and no pop-up.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/CommandItem.h"

namespace rt {
struct CharFormat;
struct ParaFormat;
}

class wxWindow;

namespace editor {

class ICurSent;    // services/editor/ICurSent.h
class IImeEngine;  // services/editor/IImeEngine.h
class IMeaningKeys;  // services/editor/IMeaningKeys.h
class ISourceMeaningPopup;  // services/editor/ISourceMeaningPopup.h
class CVelumirView;
struct FontChoice;  // editor/InPlaceRichEdit.h

class IEditorClient {
 public:
  virtual ~IEditorClient() = default;

  // The text of the frame's format box (font name and size boxes, match rate) by its command id;
  // "" for a box the frame does not have.
  virtual std::wstring FormatBoxText(int id) = 0;
  virtual void SetFormatBoxText(int id, std::wstring_view text) = 0;
  // The classic format bar follows the caret's format.
  virtual void SyncFormatControls(const rt::CharFormat& format,
                                  const rt::ParaFormat& paragraph) = 0;
  // Writes the frame's status pane.
  virtual void SetStatusText(int pane, std::wstring_view text) = 0;
  // The current-sentence view in its pane; null when there is none.
  virtual ICurSent* CurrentSentenceView() = 0;

  // The items of the context menu registered under the name; empty when none is.
  virtual std::vector<app::CommandItem> ContextMenuItems(std::wstring_view name) = 0;

  // Gives the target editor the focus and commits a candidate (app::kCommitCandidate) or
  // replaces its selection (app::kReplaceSelection); nothing for "" and " " or without one.
  virtual void InsertIntoTargetEditor(std::wstring_view text, int mode) = 0;

  // The engine of a new Chinese target editor's input method; null: it offers nothing.
  virtual std::unique_ptr<IImeEngine> MakeImeEngine() = 0;

  // Whether the find/replace/mark dialog exists; without it the find and replace commands are
  // disabled.
  virtual bool HasFindReplaceDialog() = 0;
  // Closes an open find/replace/mark dialog and opens one over the view.
  virtual void ShowFindReplaceDialog(CVelumirView& view) = 0;

  // The target editors' font dialog over parent with the choice shown: on OK the user's answer
  // is left in the choice and the answer is true. False, choosing nothing, without a dialog.
  virtual bool ChooseFont(wxWindow* parent, FontChoice& choice) = 0;

  // Whether the Alt key is held down now (a meaning taken with it goes in as plain text).
  virtual bool AltKeyDown() = 0;
  // The meaning pop-up of a source viewer, a child of the grid's window; null: the viewer
  // shows none.
  virtual std::unique_ptr<ISourceMeaningPopup> MakeSourceMeaningPopup(wxWindow* grid) = 0;
  // The keys of the meaning pop-ups and of the interactive area, which the target editors
  // route to; null: there are no pop-ups and no current word.
  virtual IMeaningKeys* MeaningKeys() = 0;
};

// Installs the client (not owned); nullptr puts the frameless one back. Returns the previous
// one (nullptr when that was the frameless one).
IEditorClient* SetEditorClient(IEditorClient* client);
// The client installed, or the frameless one.
IEditorClient& EditorClient();

}  // namespace editor
