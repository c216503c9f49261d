// Installs the document's dialogs (knowledge-base choice, creation and figures, project
// creation and view) and the Word-file converter for the GUI program.
#pragma once

namespace app::ui {

void InstallDocumentDialogs();
// Takes them away again (the program's end, tests).
void RemoveDocumentDialogs();

}  // namespace app::ui
