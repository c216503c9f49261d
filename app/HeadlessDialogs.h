// Runs without a person in front of the screen: every message box is answered with its safe
// button (No, Cancel; Ok where it is the only one) and its text goes to stderr, so an unattended
// run can never start the updater, delete anything or overwrite a file by answering "yes".
#pragma once
#include "platform/ui.h"

namespace app {

// The answer that changes nothing: Ok for a box with Ok alone, No for Yes/No, else Cancel.
platform::Answer SafeAnswer(platform::Buttons buttons);

// Writes "[caption] text" to stderr, the form in which unattended runs report their boxes.
void EchoMessage(std::wstring_view text, std::wstring_view caption);

// Message boxes as above; every other call goes to the interface it was made over.
class HeadlessDialogs : public platform::ForwardingUi {
 public:
  explicit HeadlessDialogs(platform::Ui& base) : ForwardingUi(base) {}

  platform::Answer MessageBox(std::wstring_view text, std::wstring_view caption,
                              platform::Buttons buttons, platform::Icon icon) override;
};

}  // namespace app
