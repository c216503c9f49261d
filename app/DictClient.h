// The application's side of the dictionaries: the preferred words go to the input method of
// the program's target editor.
#pragma once

#include "services/IDictClient.h"

namespace app {

class DictClient final : public dict::IDictClient {
 public:
  void SetPreferredInputWords(std::wstring_view words) override;
};

// The one the program hands to the dictionaries.
DictClient& ProgramDictClient();

}  // namespace app
