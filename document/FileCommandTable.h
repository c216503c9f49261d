// The application's file, project and knowledge-base commands with their update handlers: new,
// open, save, save as, the project files and views, the two language buttons, the reference
// format and table buttons, the choice, creation and figures of knowledge bases, and the views
// of the source, bilingual and target files with the bilingual format transform. The frame
// puts the table into its command chain.
#pragma once
#include <functional>

#include "services/ICommandTarget.h"

namespace doc {

class CVelumirDoc;

// runCommand runs another command of the program as its menu item would; false when nothing
// serves it.
using RunCommand = std::function<bool(int id)>;

class FileCommandTable : public app::CommandTable {
 public:
  FileCommandTable(CVelumirDoc& doc, RunCommand runCommand);

 private:
  void AddFileCommands(CVelumirDoc& doc);
  void AddProjectCommands(CVelumirDoc& doc);
  void AddKnowledgeBaseCommands(CVelumirDoc& doc);
  RunCommand run_;
};

// ID_FILE_OPEN_PROJECT: asks for the document to translate, opens it and creates or shows its
// project.
void NewProject(CVelumirDoc& doc);
// ID_FILE_OPEN_START: ID_FILE_OPEN for the ribbon button.
void OpenDocumentToTranslate(CVelumirDoc& doc);
// ID_BN_SOURCE, ID_BN_TARGET: the knowledge-base choice for the ribbon button.
void ChooseLanguages(CVelumirDoc& doc);
// ID_START_BIL: the bilingual file's reference format; a target or reference file first goes back
// to its bilingual file.
void ReferenceFormat(CVelumirDoc& doc, const RunCommand& runCommand);

}  // namespace doc
