// Counts the releases of keys other than the modifiers that the program handles: once a key's
// release has come, its press has been handled.
#pragma once
#include <wx/event.h>
#include <wx/eventfilter.h>

namespace app_test {

class KeyReleases : public wxEventFilter {
 public:
  KeyReleases() { wxEvtHandler::AddFilter(this); }
  ~KeyReleases() override { wxEvtHandler::RemoveFilter(this); }
  KeyReleases(const KeyReleases&) = delete;
  KeyReleases& operator=(const KeyReleases&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_KEY_UP) {
      const int code = static_cast<wxKeyEvent&>(event).GetKeyCode();
      if (code != WXK_CONTROL && code != WXK_ALT && code != WXK_SHIFT && code != WXK_RAW_CONTROL)
        ++count;
    }
    return Event_Skip;
  }
  int count = 0;
};

}  // namespace app_test
