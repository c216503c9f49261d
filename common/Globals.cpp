#include "common/Globals.h"

#include "platform/Paths.h"

namespace common {

void InitProgramPaths() {
  ModulePath = platform::ModulePath();
  ExeFileName = platform::ExeFileName();
  SetProgramFolder(platform::ProgramFolder());
}

void SetProgramFolder(std::wstring folder) {
  ProgramFolder = std::move(folder);
  ConfigFilePath = platform::JoinPath(ProgramFolder, L"config.ini");
}

}  // namespace common
