/*
 * Forwards preferred words to the free function; the app:: qualifier prevents the member calling
 * itself.
 */
#include "app/DictClient.h"

#include "services/TargetInsertModes.h"

namespace app {

void DictClient::SetPreferredInputWords(std::wstring_view words) {
  app::SetPreferredInputWords(words);
}

DictClient& ProgramDictClient() {
  static DictClient client;
  return client;
}

}  // namespace app
