/*
 * Holds the process-wide paths and shared work values in function-local statics, reached through
 * plain getters and setters. Until InitProgramPaths or the single setters run, the path getters
 * return empty strings. The string getters hand out references to the stored strings, so a caller
 * that keeps one sees later changes. Nothing here locks, which suits use from one thread only.
 */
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

// The values of the document and its projects that the editor and the term lists share.
struct SharedWorkState {
  bool tableMode = false;
  std::wstring projectInfoPath;
  std::wstring projectTermPath;
  int lastViewKey = 0;
};

SharedWorkState& WorkState() {
  static SharedWorkState state;
  return state;
}

}  // namespace

const std::wstring& ModulePath() { return Paths().modulePath; }
const std::wstring& ProgramFolder() { return Paths().programFolder; }
const std::wstring& ExeFileName() { return Paths().exeFileName; }
const std::wstring& ConfigFilePath() { return Paths().configFilePath; }

void InitProgramPaths() {
  Paths().modulePath = platform::ModulePath();
  Paths().exeFileName = platform::ExeFileName();
  // Going through the setter keeps the config.ini path in step with the folder.
  SetProgramFolder(platform::ProgramFolder());
}

void SetProgramFolder(std::wstring folder) {
  Paths().programFolder = std::move(folder);
  // Joins from the stored folder, because the parameter has already been moved from and its
  // content is unspecified.
  Paths().configFilePath = platform::JoinPath(Paths().programFolder, L"config.ini");
}

void SetExeFileName(std::wstring name) { Paths().exeFileName = std::move(name); }

const std::wstring& WorkDocumentPath() { return WorkDocument(); }
void SetWorkDocumentPath(std::wstring path) { WorkDocument() = std::move(path); }

bool TableMode() { return WorkState().tableMode; }
void SetTableMode(bool on) { WorkState().tableMode = on; }
const std::wstring& ProjectInfoPath() { return WorkState().projectInfoPath; }
void SetProjectInfoPath(std::wstring path) { WorkState().projectInfoPath = std::move(path); }
const std::wstring& ProjectTermPath() { return WorkState().projectTermPath; }
void SetProjectTermPath(std::wstring path) { WorkState().projectTermPath = std::move(path); }
int LastViewKey() { return WorkState().lastViewKey; }
void SetLastViewKey(int key) { WorkState().lastViewKey = key; }

}  // namespace common
