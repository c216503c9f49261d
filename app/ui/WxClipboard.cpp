/*
 * Puts Unicode text on the system clipboard and reads it back through wx's global clipboard
 * object. SetText works only between Open and Close, while GetText opens the clipboard itself when
 * the caller has not.
 */
#include "app/ui/WxClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace app::ui {

bool WxClipboard::Open() { return wxTheClipboard->Open(); }

void WxClipboard::Close() {
  if (wxTheClipboard->IsOpened()) wxTheClipboard->Close();
}

bool WxClipboard::SetText(std::wstring_view text) {
  if (!wxTheClipboard->IsOpened()) return false;
  // The clipboard takes ownership of the data object.
  return wxTheClipboard->SetData(new wxTextDataObject(wxString(text.data(), text.size())));
}

std::optional<std::wstring> WxClipboard::GetText() {
  // Only an open made here is closed again, so a read inside the caller's own Open and Close does
  // not end that session. Without Unicode text the result is nullopt.
  const bool wasOpen = wxTheClipboard->IsOpened();
  if (!wasOpen && !wxTheClipboard->Open()) return std::nullopt;
  std::optional<std::wstring> text;
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = data.GetText().ToStdWstring();
  }
  if (!wasOpen) wxTheClipboard->Close();
  return text;
}

}  // namespace app::ui
