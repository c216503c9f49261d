// The work modes, which the application's commands switch and the document subsystem carries
// out on the document in the view of the work mode.
#pragma once
#include <string>

namespace app {

// Table mode and the opening of recent files, which work on the document in the view of the
// work mode; the document subsystem makes them and the document's client hands them on. Until
// then the table-mode commands are disabled and a recent file is opened by the document alone.
class IWorkModes {
 public:
  virtual ~IWorkModes() = default;
  // Commands ID_BIL_TABLE and ID_BIL_TABLE_QA: into the table view or back to the view of the work
  // mode.
  virtual void ToggleTableMode() = 0;
  // A recent-file entry (ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE9); refused while the table view is
  // shown.
  virtual void OpenRecentFile(const std::wstring& path) = 0;
  virtual bool TableModeOn() const = 0;
  // The open file is a bilingual working file ("_Bil.").
  virtual bool BilingualFileOpen() const = 0;
};

}  // namespace app
