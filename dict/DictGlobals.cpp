/*
 * Keeps the word list and the flag in one state object, created on first use, and the client in a
 * slot of its own. Setting the list replaces the former one whole. Preferred input words are not
 * stored but passed at once to the client then installed.
 */
#include "dict/DictGlobals.h"

#include <utility>

#include "common/Slot.h"
#include "common/StringUtil.h"
#include "services/IDictClient.h"

namespace dict {
namespace {

common::Slot<IDictClient> installedClient;

// The values the document sets for the dictionaries.
struct DictState {
  std::vector<std::wstring> nspList;
  bool reanalysis = false;
};

DictState& State() {
  static DictState state;
  return state;
}

}  // namespace

// The reference is to the live list, so a later SetNspList changes what its holder sees.
const std::vector<std::wstring>& NspList() { return State().nspList; }
void SetNspList(std::vector<std::wstring> words) { State().nspList = std::move(words); }
bool ReanalysisFlag() { return State().reanalysis; }
void SetReanalysisFlag(bool on) { State().reanalysis = on; }

IDictClient* SetDictClient(IDictClient* client) { return installedClient.Install(client); }

void SetPreferredInputWords(std::wstring_view words) {
  if (common::TrimmedWhiteSpace(words).empty()) return;
  if (IDictClient* client = installedClient.Get()) client->SetPreferredInputWords(words);
}

}  // namespace dict
