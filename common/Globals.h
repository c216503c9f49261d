// Process-wide state of the application core. The start-up fills it and the option commands
// change it; every subsystem reads it directly, on the main thread. The typed switches of
// config.ini are in AppSettings.h.
#pragma once
#include <string>

namespace common {

// Paths of the running program.
inline std::wstring ModulePath;      // the executable
inline std::wstring ProgramFolder;   // its folder (or VELUMIR_HOME), no trailing "/"
inline std::wstring ExeFileName;     // the executable's name without folder
inline std::wstring ConfigFilePath;  // ProgramFolder + "/config.ini"

// Start-up state.
inline std::wstring DirectionCode;  // [RQX60] S2T: source and target language characters

// Values of the main frame.
inline std::wstring WorkDocumentPath;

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

}  // namespace common
