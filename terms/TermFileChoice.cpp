/*
 * Registers two commands: one empties the open dictionary's term-file table and fills it from a
 * chosen file, the other flips the document's switch for new terms and writes the new state to the
 * settings. The handlers look up the dictionary or document at each call and keep no pointer, so
 * they do nothing when none is open.
 */
#include "terms/TermFileChoice.h"

#include "common/CommandId.h"
#include "common/Globals.h"
#include "common/Settings.h"
#include "dict/CDict.h"
#include "editor/DocumentLink.h"
#include "platform/ui.h"
#include "services/document/IDocServices.h"
#include "terms/TermDictionary.h"

namespace cmd = common::cmd;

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
      {}, {{L"术语文件(*.ter)", L"*.ter"}}, common::ProgramFolder() + L"/");
  if (chosen && !chosen->empty()) UseTermFile(*chosen);
}

}  // namespace

bool UseTermFile(const std::wstring& path) {
  if (!DictionaryOpen()) return false;
  dict::CDict* holder = DocumentDictionary();
  // The old entries go before the load is tried, so nothing here brings them back when it returns
  // false.
  holder->member->termFileTable->Clear();
  return holder->LoadTermFile(path);
}

void AddTermFileChoiceCommands(app::CommandTable& commands) {
  commands.Add(cmd::ID_TERM_SELECT, [] { ChooseTermFile(); },
               [](app::CommandState& state) { state.enabled = DictionaryOpen(); });
  commands.Add(
      cmd::ID_CHECK_TERM_NEW,
      [] {
        doc::IDocServices* document = editor::Document();
        if (!document) return;
        using TermSwitch = doc::IDocServices::TermSwitch;
        // The document is the source of the state; the setting only receives the flipped value.
        const bool on = !document->TermSwitchOn(TermSwitch::New);
        document->SetTermSwitch(TermSwitch::New, on);
        common::settings::WriteNumber(keys::TermNew, on ? 1 : 0);
      },
      [](app::CommandState& state) {
        doc::IDocServices* document = editor::Document();
        state.checked = document && document->TermSwitchOn(doc::IDocServices::TermSwitch::New);
      });
}

}  // namespace terms
