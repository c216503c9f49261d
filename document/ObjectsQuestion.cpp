/*
 * Asks the user before a target is confirmed that lacks placeholders of its source; with none
 * missing it agrees without a message, and an answer other than Yes refuses.
 */
#include "document/ObjectsQuestion.h"

#include <string>
#include <vector>

#include "platform/ui.h"
#include "richtext/Placeholders.h"

namespace doc {

bool ConfirmWithoutObjects(std::wstring_view source, std::wstring_view target) {
  const std::vector<std::wstring> missing = rt::MissingPlaceholders(source, target);
  if (missing.empty()) return true;
  std::wstring list;
  // The separator goes before each item but the first, so A and B give "A、B".
  for (const std::wstring& placeholder : missing) list += (list.empty() ? L"" : L"、") + placeholder;
  return platform::ShowMessage(L"译文中没有原文的" + list +
                                   L"：确认后，它代表的脚注、图片、公式或域不会写入译文。\n仍然确认吗？",
                               L"VELUMIR", platform::Buttons::YesNo, platform::Icon::Warning) ==
         platform::Answer::Yes;
}

}  // namespace doc
