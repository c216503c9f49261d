// Process-wide state of the application core. The start-up fills it and the option commands
// change it; every subsystem reads it directly, on the main thread. The typed switches of
// config.ini are in AppSettings.h.
#pragma once
#include <string>

namespace common {

// Paths of the running program, set at start-up (InitProgramPaths) and read-only after it.
const std::wstring& ModulePath();      // the executable
const std::wstring& ProgramFolder();   // its folder (or VELUMIR_HOME), no trailing "/"
const std::wstring& ExeFileName();     // the executable's name without folder
const std::wstring& ConfigFilePath();  // ProgramFolder + "/config.ini"

// Values of the main frame: the path of the document the work view shows, as the view
// switches left it.
const std::wstring& WorkDocumentPath();
void SetWorkDocumentPath(std::wstring path);

// Values of the document and its projects that the editor and the term lists read and set as
// well (the document keeps them under the same names).
inline bool TableMode = false;                 // the table view is the work view
inline std::wstring ProjectInfoPath;           // the open project's .vlp, "" without one
inline std::wstring ProjectTermPath;           // the project term list's bound file
inline int LastViewKey = 0;                    // last key code in the views (27 stops a run)

// Fills ModulePath, ProgramFolder, ExeFileName and ConfigFilePath from the running program.
void InitProgramPaths();
// Sets ProgramFolder (and ConfigFilePath beside it) to folder; for tests and tools.
void SetProgramFolder(std::wstring folder);
// Sets ExeFileName; for tests.
void SetExeFileName(std::wstring name);

}  // namespace common
