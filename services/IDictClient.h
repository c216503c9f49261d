// What the dictionaries need of the application: the target editor's input method, which takes
// the preferred translations of each analysed sentence as its first candidates. The
// application hands one over at start-up.
#pragma once
#include <string_view>

namespace dict {

class IDictClient {
 public:
  virtual ~IDictClient() = default;
  // Hands a blank-separated word list to the input method of the target editor in use.
  virtual void SetPreferredInputWords(std::wstring_view words) = 0;
};

// Installs the client (null: none, and the words are dropped); returns the previous one.
IDictClient* SetDictClient(IDictClient* client);

}  // namespace dict
