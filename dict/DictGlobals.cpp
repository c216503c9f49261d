#include "dict/DictGlobals.h"

#include <utility>

#include "common/StringUtil.h"

namespace dict {
namespace {

PreferredInputWordsHandler& InstalledHandler() {
  static PreferredInputWordsHandler handler;
  return handler;
}

}  // namespace

PreferredInputWordsHandler SetPreferredInputWordsHandler(PreferredInputWordsHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

void SetPreferredInputWords(std::wstring_view words) {
  if (common::TrimmedWhiteSpace(words).empty()) return;
  if (const auto& handler = InstalledHandler()) handler(words);
}

}  // namespace dict
