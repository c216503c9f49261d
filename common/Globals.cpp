#include "common/Globals.h"

#include "platform/Paths.h"

namespace common {

namespace {

struct ProgramPaths {
  std::wstring modulePath;
  std::wstring programFolder;
  std::wstring exeFileName;
  std::wstring configFilePath;
};

ProgramPaths& Paths() {
  static ProgramPaths paths;
  return paths;
}

std::wstring& WorkDocument() {
  static std::wstring path;
  return path;
}

}  // namespace

const std::wstring& ModulePath() { return Paths().modulePath; }
const std::wstring& ProgramFolder() { return Paths().programFolder; }
const std::wstring& ExeFileName() { return Paths().exeFileName; }
const std::wstring& ConfigFilePath() { return Paths().configFilePath; }

void InitProgramPaths() {
  Paths().modulePath = platform::ModulePath();
  Paths().exeFileName = platform::ExeFileName();
  SetProgramFolder(platform::ProgramFolder());
}

void SetProgramFolder(std::wstring folder) {
  Paths().programFolder = std::move(folder);
  Paths().configFilePath = platform::JoinPath(Paths().programFolder, L"config.ini");
}

void SetExeFileName(std::wstring name) { Paths().exeFileName = std::move(name); }

const std::wstring& WorkDocumentPath() { return WorkDocument(); }
void SetWorkDocumentPath(std::wstring path) { WorkDocument() = std::move(path); }

}  // namespace common
