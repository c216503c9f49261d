// The making of a document's project, silently at the first sentence command or with the
// names and choices of the creation dialog: the project's files written from the document, its
// information, term and library files, the document left on the bilingual file, and after a
// failure the document and the project open before put back; then the runs the dialog chose.
// Binding an opened file to its project goes through it too. The document makes one whenever
// it needs it; the creation works on the document through IProjectDocument and starts the
// document's runs through IProjectRuns.
#pragma once
#include <string>

#include "common/Direction.h"
#include "document/Projects.h"

namespace memory {
class TransLocal;
}
namespace terms {
class ITerms;
}
namespace word {
class IWordFormView;
}

namespace doc {

// What a project creation needs of its document.
class IProjectDocument {
 public:
  virtual ~IProjectDocument() = default;
  // The document's file, "" while it is untitled.
  virtual std::wstring GetPathName() const = 0;
  // The document's file as the user's: made absolute, and put in the recent files when asked.
  virtual void SetPathName(const std::wstring& path, bool addToRecent) = 0;
  // A path the document had before, put back as it was.
  virtual void PutBackPathName(const std::wstring& path) = 0;
  // Loads (storing false) or stores the document at path by its type.
  virtual bool Serialize(const std::wstring& path, bool storing) = 0;
  // File Save: to the document's path, or save-as when it has none.
  virtual bool SaveCurrentDocument() = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // Work mode "Doc", and its Word view (null when there is none).
  virtual bool InDocMode() const = 0;
  virtual word::IWordFormView* WordView() const = 0;
  // The open knowledge base, whose library holds the project's pairs.
  virtual memory::TransLocal& Knowledge() = 0;
  virtual terms::ITerms* ProjectTerms() const = 0;
  virtual void ShowProjectTitle() = 0;
  // Full path of the file last opened or created.
  virtual const std::wstring& CurrentFilePath() const = 0;
  virtual void SetCurrentFilePath(const std::wstring& path) = 0;
  // Turns the sentences of the open file into empty pairs.
  virtual bool FormBilingualPairs(const std::wstring& path) = 0;
  virtual bool OpenKnowledgeBaseFile(common::Direction direction,
                                     const std::wstring& indexPath) = 0;
  // Makes the file's project the open one, or closes the open project for a file without a
  // marker.
  virtual bool BindProjectToFile(const std::wstring& path) = 0;
};

class ProjectCreation {
 public:
  ProjectCreation(IProjectDocument& document, IProjectRuns& runs)
      : doc_(document), runs_(runs) {}
  ProjectCreation(const ProjectCreation&) = delete;
  ProjectCreation& operator=(const ProjectCreation&) = delete;

  // The project of the document at path under the names it gets, made without a question: a
  // project made before keeps its bilingual and target files. False when the names do not fit
  // or a file could not be written, and then nothing of the creation is left.
  bool MakeSilently(const std::wstring& path);
  // The dialog's road: the files in folder under the names given, each one that exists
  // replaced only when the user agrees; the document is left on the bilingual file. False as
  // above. Complete() ends the creation, after the runs it starts.
  bool MakeAsking(const std::wstring& folder, const std::wstring& source,
                  const std::wstring& bilingual, const std::wstring& target);
  // Names the system would refuse (too long a name or path) shown and refused before anything
  // of the project is made; true when the names can be used.
  bool NamesFit(const ProjectFileNames& names);
  // The runs the dialog chose on the open file (statistics, the pre-translation with the
  // engines that are on, the project terms), or the pairs formed without an engine; each road
  // ends with its message while the bilingual file is open.
  void RunFollowUps(bool preForm, bool statistics, bool projectTerms);
  // Status text, the term list bound to the project, [PROJECT] ProjectType.
  void Complete();

  // The project sentence library beside the bilingual file: the library of another project
  // open before is saved and emptied, the library's files are made (an existing one keeps its
  // pairs). False when a file could not be made.
  bool MakeLibrary(const std::wstring& bilingualPath);
  // A project file made from the document: the bytes of original when given (and of the same
  // extension), else the document written out; our writer would drop what it does not model.
  bool WriteProjectCopy(const std::wstring& original, const std::wstring& path);

  // ---- the open project
  // The kind of the opened file, the knowledge base of its project's direction when the user
  // agrees to switch to it, and the file's project bound.
  void BindOpenedFile(const std::wstring& path);
  // The open project's library and term file written.
  void SaveOpenProject();
  // The project pairs of the knowledge base's library dropped.
  void EmptyLibrary();

 private:
  // What a creation that failed halfway puts back: the document's path and the project that
  // was open before it.
  struct State {
    std::wstring path, info, terms, libraryKey;
  };
  State CurrentState() const;
  void Restore(const State& state);
  // Project name, information, the open file's kind, title and path.
  void NoteProjectFile(const std::wstring& bilingualName);
  void WriteProjectInformation();
  bool WriteFilesSilently(const std::wstring& folder, const std::wstring& source,
                          const std::wstring& bilingual, const std::wstring& target);
  bool WriteFilesAsking(const std::wstring& folder, const std::wstring& source,
                        const std::wstring& bilingual, const std::wstring& target);
  bool WriteDocumentTo(const std::wstring& path);
  // The document's own file while the document holds it unchanged, else "".
  std::wstring UnchangedDocumentFile() const;
  // The document's copy in the project folder under its own name (cut to fit), made unless it
  // is there, and made the document's path; false when it could not be written.
  bool CopyDocumentInto(const std::wstring& original, const std::wstring& folder);
  bool CreateInfoFiles(const std::wstring& infoPath, bool replaceInfo, bool replaceTerms);
  // False when the bilingual file could not be written or read.
  bool LeaveBilingualOpen(const std::wstring& bilingual);

  IProjectDocument& doc_;
  IProjectRuns& runs_;
};

}  // namespace doc
