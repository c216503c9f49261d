// The application's file, project and knowledge-base commands with their update handlers: new,
// open, save, save as, the project files and views, the two language buttons, the reference
// format and table buttons, the choice, creation and figures of knowledge bases, and the views
// of the source, bilingual and target files with the bilingual format transform. The frame
// puts the table into its command chain.
#pragma once
#include <functional>

#include "services/CommandTarget.h"

namespace doc {

class CVelumirDoc;

inline constexpr int kSourceLanguageButton = 33253;
inline constexpr int kTargetLanguageButton = 33257;
inline constexpr int kReferenceFormatCommand = 33163;
inline constexpr int kTableButtonCommand = 33164;
inline constexpr int kSelectKnowledgeBaseCommand = 32853;
inline constexpr int kNewKnowledgeBaseCommand = 32896;
inline constexpr int kKnowledgeBaseInfoCommand = 32956;
// Commands of other parts that these buttons run.
inline constexpr int kTableModeCommand = 32811;
inline constexpr int kBilingualFormatCommand = 32836;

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

// 32867: asks for the document to translate, opens it and creates or shows its project.
void NewProject(CVelumirDoc& doc);
// 33277: 57601 for the ribbon button.
void OpenDocumentToTranslate(CVelumirDoc& doc);
// 33253, 33257: the knowledge-base choice for the ribbon button.
void ChooseLanguages(CVelumirDoc& doc);
// 33163: the bilingual file's reference format; a target or reference file first goes back to
// its bilingual file.
void ReferenceFormat(CVelumirDoc& doc, const RunCommand& runCommand);

}  // namespace doc
