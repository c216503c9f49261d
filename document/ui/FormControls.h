// Small helpers the document's dialogs share: text conversion, labelled rows of a two-column
// grid, the 13-entry language lists and the button row with Enter and Esc bound.
#pragma once
#include <string>
#include <string_view>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace doc::ui {

// The program's main window, the parent of the dialogs the commands open; null without an
// application.
wxWindow* TopWindow();

inline wxString Wx(std::wstring_view text) { return wxString(text.data(), text.size()); }
inline std::wstring Text(const wxTextCtrl* edit) { return edit->GetValue().ToStdWstring(); }
// Sets the text without the change event that the user's typing gives.
void ShowText(wxTextCtrl* edit, const std::wstring& text);

// A two-column grid whose second column stretches.
wxFlexGridSizer* FieldGrid();
// An edit with its label as a row of grid; width in characters of the system font.
wxTextCtrl* AddTextRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                       long style = 0, int width = 40);
// A read-only edit, as the dialogs show figures and file names.
wxTextCtrl* AddShownRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                        int width = 40);
// An edit for a folder with a chooser button (id buttonId, "浏览...") beside it.
wxTextCtrl* AddFolderRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                         int buttonId);
// A drop-down list of the 13 language entries with its label as a row of grid.
wxChoice* AddLanguageRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label);

// The OK and Cancel row: OK is the default button (Enter), Cancel answers Esc.
wxSizer* OkCancelRow(wxDialog* dialog, std::wstring_view okLabel = L"确定");

}  // namespace doc::ui
