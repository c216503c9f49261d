/*
 * Answers message boxes without a user: the text is echoed to stderr first, then SafeAnswer picks
 * the reply from the button set alone.
 */
#include "app/HeadlessDialogs.h"

#include <cstdio>

#include "platform/Utf.h"

namespace app {

platform::Answer SafeAnswer(platform::Buttons buttons) {
  switch (buttons) {
    case platform::Buttons::Ok: return platform::Answer::Ok;
    case platform::Buttons::YesNo: return platform::Answer::No;
    case platform::Buttons::OkCancel:
    case platform::Buttons::YesNoCancel:
    case platform::Buttons::RetryCancel: return platform::Answer::Cancel;
  }
  // Reached when the value is none of the enumerators; it gets Cancel as well.
  return platform::Answer::Cancel;
}

void EchoMessage(std::wstring_view text, std::wstring_view caption) {
  std::fprintf(stderr, "[%s] %s\n", platform::WideToUtf8(caption).c_str(),
               platform::WideToUtf8(text).c_str());
  // Flushed at once so the message is out even if the process ends abruptly.
  std::fflush(stderr);
}

platform::Answer HeadlessDialogs::MessageBox(std::wstring_view text, std::wstring_view caption,
                                             platform::Buttons buttons, platform::Icon) {
  EchoMessage(text, caption);
  return SafeAnswer(buttons);
}

}  // namespace app
