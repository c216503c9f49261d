// Project folders and file names: the markers that tell a project's files apart, the names a
// document's project gets, and the runs that project creation starts of the other parts of the
// document (statistics, engine checks, pre-translation, pair forming).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Direction.h"

namespace doc {

// Kinds of the open file by its project marker. The Word layer hands the kind back as a number
// (0 after it wrote a reference layout), hence the values.
enum class FileKind : int {
  Other = 0,
  Source = 1,      // "_Ori."
  Target = 2,      // "_Tar."
  Bilingual = 12,  // "_Bil."
};

// The project's files made from one document.
struct ProjectFileNames {
  std::wstring folder;  // <ProgramFolder>/VelumirProjects/<direction name>/<stem>
  std::wstring source;     // <stem>_Ori.<ext>
  std::wstring bilingual;  // <stem>_Bil.<ext>
  std::wstring target;     // <stem>_Tar.<ext>
};

// The names of the project of the document at path for the direction; false for a path
// without a folder. A name without "." takes "rtf" as its extension. The folder and the files
// are named with the document's stem cut to fit (FittedFolderName, FittedStem).
bool ProjectNamesFromPath(const std::wstring& path, common::Direction direction,
                          ProjectFileNames& names);

// The longest file name the system takes, in bytes of its UTF-8 spelling (a Chinese character
// takes three), and the longest whole path (its closing zero not counted).
inline constexpr std::size_t kNameBytesMax = 255;
inline constexpr std::size_t kPathBytesMax = 4095;

// The stem a project names its files with, for a document of that stem and extension (with
// its dot): the stem itself while every name made from it fits in a file name (the longest is
// the bilingual file's backup "<stem>_Bil_Backup<ext>", with room for a Word extension a
// conversion puts on); else the stem cut on a character boundary with "~" and eight hex
// digits of the whole stem after it, so that two stems alike at the start stay apart and one
// stem always gives the same name. "" when not even one character fits (an extension too
// long).
std::wstring FittedStem(std::wstring_view stem, std::wstring_view extension);
// The project folder's name for a stem: the stem while it fits in a file name, else cut in the
// same way.
std::wstring FittedFolderName(std::wstring_view stem);
// The name a copy of the document takes in its project folder: the name itself while it fits,
// else the fitted stem and the extension.
std::wstring FittedDocumentName(std::wstring_view name);
// Why the project cannot be made with these names ("" when it can): a name (or one made from
// the bilingual file's) longer than a file name may be, or a path in the folder longer than a
// path may be. documentName is the name the document's copy takes in the folder.
std::wstring ProjectNamesRefusal(const ProjectFileNames& names, std::wstring_view documentName);

// The folder without the blanks and separators at its end.
std::wstring TrimmedFolder(std::wstring folder);

// What a project creation made on the disk, taken away again unless the creation is kept: the
// files in the project folder that were not there before, then the folders it made, so that a
// creation that fails halfway leaves no half-made project behind.
class ProjectCreationUndo {
 public:
  explicit ProjectCreationUndo(std::wstring folder);
  ~ProjectCreationUndo();
  ProjectCreationUndo(const ProjectCreationUndo&) = delete;
  ProjectCreationUndo& operator=(const ProjectCreationUndo&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::wstring folder_;
  std::vector<std::wstring> before_;       // the folder's entries before the creation
  std::vector<std::wstring> madeFolders_;  // the folders the creation makes, deepest first
  bool kept_ = false;
};

// Bilingual "_Bil.", Source "_Ori.", Target "_Tar." (the first found in this order), else Other.
FileKind FileKindOf(std::wstring_view path);
// The same markers tested so that a later one wins: "_Tar." over "_Ori." over "_Bil.".
FileKind LastMarkerKindOf(std::wstring_view path);
// True when the file name holds "_Bil.", "_Ori.", "_Tar." or "_Ref." after its first character.
bool IsProjectFileName(std::wstring_view path);
// Where an untitled document is saved before it becomes a project: "<direction name>-无标题.rtf"
// in the projects folder, with 2, 3, ... after "无标题" while a file of that name or its
// project folder exists, so that a second untitled document never takes the first one's.
std::wstring UntitledDocumentPath(common::Direction direction);
// The path with the file name's project marker replaced by "." and the extension by
// extension (without the dot): report_Bil.rtf -> report.vlp.
std::wstring ProjectSiblingPath(std::wstring_view path, std::wstring_view extension);
// The project sentence library's path without its extension for a project file: the folder and
// the name without its marker ("_Bil.", "_Ori.", "_Tar.") and extension; "" for a name without
// an extension.
std::wstring ProjectLibraryStem(std::wstring_view path);
// A file of the open project: its information file with ".vlp" in the file name replaced by
// suffix ("_fop.txt", ".ter"); "" when no project is open.
std::wstring ProjectFilePath(std::wstring_view suffix);

// The runs a project creation starts once the project is made, which the document owns; the
// document carries them out on itself unless it was handed others.
class IProjectRuns {
 public:
  virtual ~IProjectRuns() = default;
  // The source statistics run of the open file.
  virtual void RunProjectStatistics(const std::wstring& path) = 0;
  // Offers the pre-translation settings once when more than one kind of engine is on.
  virtual void CheckSingleEngineSelection() = 0;
  // The bilingual pre-translation of the open file.
  virtual void PreTranslateProject(const std::wstring& path, bool localTmFirst, bool f2,
                                   bool accountEngines) = 0;
  // Turns the next sentence after the caret into an empty pair; true when it formed one. The
  // pre-translation forms its pairs through the same step.
  virtual bool FormNextProjectPair() = 0;
};

}  // namespace doc
