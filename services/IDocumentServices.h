// What the application and the main frame need of the one document: opening files and the last
// knowledge base, the status texts it owns, clearing the current sentence, and the pointers to
// the work view that shows it.
#pragma once
#include <string>
#include <string_view>

#include "services/IPaneView.h"

namespace app {

class IDocumentServices {
 public:
  virtual ~IDocumentServices() = default;
  // A new empty, untitled document; false when it cannot be made.
  virtual bool OnNewDocument() = 0;
  // Opens a file given on the command line; false (after saying why) when it cannot. A file
  // that opens goes to the front of the recent-file list.
  virtual bool OnOpenDocument(const std::wstring& path) = 0;
  // Asked before the main frame closes: offers to save unsaved changes; false when the user
  // cancels, and the frame stays open.
  virtual bool SaveModified() { return true; }
  // Full path of the open file, "" for an untitled document.
  virtual std::wstring GetPathName() const = 0;
  // Opens the knowledge base used last (or the edition's own); reports its own failures.
  virtual bool OpenLastKnowledgeBase(const std::wstring& programFolder,
                                     const std::wstring& exeFileName) = 0;
  // Refreshes status panes 1 (project) and 2 (knowledge base).
  virtual void ShowProjectTitle() = 0;
  virtual void ResetCurrentSentence() = 0;
  virtual void ClearResultPanes() = 0;
  // The open knowledge base analyses the text (an empty text empties the last analysis). keep
  // 1: the same sentence again, pending entries stay pending; refresh 1: the interactive area
  // lays the new analysis out and repaints (for keep 0 from its top).
  virtual void NormalizePhrase(std::wstring_view text, int keep = 0, int refresh = 0) = 0;

  // The views attached to the document, and its two work-view pointers; they always name the
  // view in the work pane, or none.
  virtual void DetachAllViews() = 0;
  virtual void AttachView(IPaneView* view) = 0;
  virtual IPaneView* RichTextView() const = 0;
  virtual IPaneView* TableView() const = 0;
  virtual void SetWorkViews(IPaneView* richTextView, IPaneView* tableView) = 0;
};

}  // namespace app
