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
// The table view is the work view.
bool TableMode();
void SetTableMode(bool on);
// The open project's .vlp, "" without one.
const std::wstring& ProjectInfoPath();
void SetProjectInfoPath(std::wstring path);
// The project term list's bound file.
const std::wstring& ProjectTermPath();
void SetProjectTermPath(std::wstring path);
// The last key code in the views (27 stops a run).
int LastViewKey();
void SetLastViewKey(int key);

// Fills ModulePath, ProgramFolder, ExeFileName and ConfigFilePath from the running program.
void InitProgramPaths();
// Sets ProgramFolder (and ConfigFilePath beside it) to folder; for tests and tools.
void SetProgramFolder(std::wstring folder);
// Sets ExeFileName; for tests.
void SetExeFileName(std::wstring name);

}  // namespace common
