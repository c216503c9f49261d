// Project folders and file names: the markers that tell a project's files apart, the names a
// document's project gets, and the hooks through which project creation starts the runs that
// other parts of the document own (statistics, engine checks, pre-translation, pair forming).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace doc {

// The project's files made from one document.
struct ProjectFileNames {
  std::wstring folder;  // <ProgramFolder>/VelumirProjects/<direction name>/<stem>
  std::wstring source;     // <stem>_Ori.<ext>
  std::wstring bilingual;  // <stem>_Bil.<ext>
  std::wstring target;     // <stem>_Tar.<ext>
};

// The names of the project of the document at path for the direction; false for a path
// without a folder. A name without "." takes "rtf" as its extension.
bool ProjectNamesFromPath(const std::wstring& path, std::wstring_view direction,
                          ProjectFileNames& names);

// 12 "_Bil.", 1 "_Ori.", 2 "_Tar." (the first found in this order), else 0.
int FileKindOf(std::wstring_view path);
// The same markers tested so that a later one wins: "_Tar." over "_Ori." over "_Bil.".
int LastMarkerKindOf(std::wstring_view path);
// True when the file name holds "_Bil.", "_Ori.", "_Tar." or "_Ref." after its first character.
bool IsProjectFileName(std::wstring_view path);
// Where an untitled document is saved before it becomes a project: "<direction name>-无标题.rtf"
// in the projects folder, with 2, 3, ... after "无标题" while a file of that name or its
// project folder exists, so that a second untitled document never takes the first one's.
std::wstring UntitledDocumentPath(std::wstring_view direction);
// The path with the file name's project marker replaced by "." and the extension by
// extension (without the dot): report_Bil.rtf -> report.vlp.
std::wstring ProjectSiblingPath(std::wstring_view path, std::wstring_view extension);
// A file of the open project: its information file with ".vlp" in the file name replaced by
// suffix ("_fop.txt", ".ter"); "" when no project is open.
std::wstring ProjectFilePath(std::wstring_view suffix);

// What project creation calls of the runs and switches that other parts of the document own.
// Each is empty until its owner installs it; an empty hook does nothing (formNextPair forms
// no pair).
struct ProjectHooks {
  // The source statistics run of the open file.
  std::function<void(const std::wstring& path)> runStatistics;
  std::function<void()> checkSingleEngineSelection;
  std::function<void()> toggleLocalTmPriority;
  // The bilingual pre-translation of the open file.
  std::function<void(const std::wstring& path, bool localTmFirst, bool f2, bool accountEngines)>
      preTranslate;
  // Turns the next sentence after the caret into an empty pair; true when it formed one. The
  // pre-translation forms its pairs through the same step.
  std::function<bool()> formNextPair;
};
ProjectHooks& GetProjectHooks();

}  // namespace doc
