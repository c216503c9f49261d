// The web view the cloud windows show, in a module of its own that the program loads when the
// first such window opens: the web engine and the many libraries it brings are then mapped and
// relocated only by a run that shows a page, not by every start.
#include <wx/webview.h>
#include <wx/window.h>

#include "cloud/ui/web/WebViewModule.h"

extern "C" {

__attribute__((visibility("default"))) wxWindow* VelumirWebViewNew(wxWindow* parent, int id) {
  if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
  return wxWebView::New(parent, id, wxWebViewDefaultURLStr);
}

__attribute__((visibility("default"))) void VelumirWebViewLoad(wxWindow* view, const wchar_t* address) {
  auto* web = dynamic_cast<wxWebView*>(view);
  if (!web) return;
  web->LoadURL(*address ? wxString(address) : wxString(wxWebViewDefaultURLStr));
}

}  // extern "C"
