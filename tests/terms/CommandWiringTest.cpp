// The document as the application wires it (its own table with the term and cloud commands
// added, and the file table made around it) serves every command the command tables leave to
// the document.
#include "TermsTestSupport.h"
#include "app/CommandTables.h"
#include "document/CloudRequests.h"
#include "document/FileCommandTable.h"
#include "terms/EntryEditing.h"
#include "terms/TermExtraction.h"
#include "terms/TermFileChoice.h"

namespace {

class CommandWiringTest : public terms_test::TermsDocTest {};

TEST_F(CommandWiringTest, TheWiredDocumentServesEveryCommandLeftToIt) {
  doc::CVelumirDoc& document = QcDoc();
  terms::AddEntryCommands(document.Commands());
  terms::AddTermFileChoiceCommands(document.Commands());
  terms::AddTermExtractionCommands(document.Commands());
  doc::CloudRequests requests(document);
  requests.AddCommands(document.Commands());
  doc::FileCommandTable files(document, [](int) { return false; });
  for (int id : app::DocumentTableCommands())
    EXPECT_TRUE(document.Commands().Serves(id) || files.Serves(id)) << id;
}

}  // namespace
