// The two functions of the web view module (web/VelumirWebView.so beside the program), by name
// and type; cloud/ui/WebDialogs.cpp loads the module and finds them with dlsym.
#pragma once

class wxWindow;

namespace cloud::ui {

inline constexpr char kWebViewFolder[] = "web";  // beside the program
inline constexpr char kWebViewModule[] = "VelumirWebView.so";
inline constexpr char kWebViewNew[] = "VelumirWebViewNew";
inline constexpr char kWebViewLoad[] = "VelumirWebViewLoad";

// A web view child of parent, or nullptr where the platform has no web view backend.
using WebViewNewProc = wxWindow* (*)(wxWindow* parent, int id);
// Loads the address (the empty page for an empty one) into a view WebViewNewProc made.
using WebViewLoadProc = void (*)(wxWindow* view, const wchar_t* address);

}  // namespace cloud::ui
