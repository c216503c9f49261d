#include "terms/TermFileChoice.h"

#include "common/Globals.h"
#include "common/Settings.h"
#include "dict/CDict.h"
#include "document/VelumirDoc.h"
#include "platform/ui.h"
#include "terms/TermDictionary.h"

namespace terms {

namespace {

namespace keys = common::settings::keys;

bool DictionaryOpen() {
  dict::CDict* holder = DocumentDictionary();
  return holder && holder->member && holder->member->termFileTable;
}

void ChooseTermFile() {
  if (!DictionaryOpen()) return;
  const std::optional<std::wstring> chosen = platform::GetUi().ChooseOpenFile(
      {}, {{L"术语文件(*.ter)", L"*.ter"}}, common::ProgramFolder + L"/");
  if (chosen && !chosen->empty()) UseTermFile(*chosen);
}

}  // namespace

bool UseTermFile(const std::wstring& path) {
  if (!DictionaryOpen()) return false;
  dict::CDict* holder = DocumentDictionary();
  holder->member->termFileTable->Clear();
  return holder->LoadTermFile(path);
}

void AddTermFileChoiceCommands(app::CommandTable& commands) {
  commands.Add(kChooseTermFileCommand, [] { ChooseTermFile(); },
               [](app::CommandState& state) { state.enabled = DictionaryOpen(); });
  commands.Add(
      kTermMiningCommand,
      [] {
        doc::CVelumirDoc* document = doc::TheDocument();
        if (!document) return;
        document->termNew = document->termNew == 1 ? 0 : 1;
        common::settings::WriteNumber(keys::TermNew, document->termNew);
      },
      [](app::CommandState& state) {
        doc::CVelumirDoc* document = doc::TheDocument();
        state.checked = document && document->termNew == 1;
      });
}

}  // namespace terms
