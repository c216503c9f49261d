#include "dict/DictGlobals.h"

#include <utility>

#include "common/StringUtil.h"
#include "services/IDictClient.h"

namespace dict {
namespace {

IDictClient* installedClient = nullptr;

}  // namespace

IDictClient* SetDictClient(IDictClient* client) { return std::exchange(installedClient, client); }

void SetPreferredInputWords(std::wstring_view words) {
  if (common::TrimmedWhiteSpace(words).empty()) return;
  if (installedClient) installedClient->SetPreferredInputWords(words);
}

}  // namespace dict
