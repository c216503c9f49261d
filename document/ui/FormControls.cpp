/*
 * Builds the labelled rows, language lists and button row from which dialogs are put together.
 * Each row function creates its control as a child of the given window, places a label in the left
 * column and the control in the right one, and returns the control for the dialog to keep. Windows
 * belong to their parent and sizers to the sizer or window that holds them, so nothing here is
 * deleted by hand.
 */
#include "document/ui/FormControls.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include "document/LibDialogs.h"

namespace doc::ui {

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

void ShowText(wxTextCtrl* edit, const std::wstring& text) {
  // An equal text is left alone, because setting it again would send the caret back to the start
  // while the user is typing.
  if (edit->GetValue().ToStdWstring() != text) edit->ChangeValue(Wx(text));
}

wxFlexGridSizer* FieldGrid() {
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1, 1);
  return grid;
}

namespace {

void AddRow(wxWindow* parent, wxFlexGridSizer* grid, std::wstring_view label, wxWindow* control) {
  grid->Add(new wxStaticText(parent, wxID_ANY, Wx(label)), 0,
            wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
  grid->Add(control, 1, wxEXPAND);
}

}  // namespace

wxTextCtrl* AddTextRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                       long style, int width) {
  auto* edit = new wxTextCtrl(parent, id, L"", wxDefaultPosition, wxDefaultSize, style);
  // Wide enough for a knowledge-base folder at the system font.
  edit->SetMinSize(wxSize(edit->GetCharWidth() * width, -1));
  AddRow(parent, grid, label, edit);
  return edit;
}

wxTextCtrl* AddShownRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                        int width) {
  return AddTextRow(parent, grid, id, label, wxTE_READONLY, width);
}

wxTextCtrl* AddFolderRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label,
                         int buttonId) {
  auto* edit = new wxTextCtrl(parent, id);
  edit->SetMinSize(wxSize(edit->GetCharWidth() * 40, -1));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
  // The edit takes the spare width and the button just what its label needs; a sizer of their own
  // lets both share one grid cell.
  row->Add(new wxButton(parent, buttonId, L"浏览...", wxDefaultPosition, wxDefaultSize,
                        wxBU_EXACTFIT),
           0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
  grid->Add(new wxStaticText(parent, wxID_ANY, Wx(label)), 0,
            wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
  grid->Add(row, 1, wxEXPAND);
  return edit;
}

wxChoice* AddLanguageRow(wxWindow* parent, wxFlexGridSizer* grid, int id, std::wstring_view label) {
  auto* list = new wxChoice(parent, id);
  for (int position = 0; position < kLanguageListSize; ++position)
    list->Append(Wx(LanguageListEntry(position)));
  list->SetSelection(0);
  AddRow(parent, grid, label, list);
  return list;
}

wxSizer* OkCancelRow(wxDialog* dialog, std::wstring_view okLabel) {
  auto* row = new wxStdDialogButtonSizer;
  auto* ok = new wxButton(dialog, wxID_OK, Wx(okLabel));
  ok->SetDefault();
  row->AddButton(ok);
  row->AddButton(new wxButton(dialog, wxID_CANCEL, L"取消"));
  // Realize arranges the added buttons in the platform's order, so it comes after the last
  // AddButton.
  row->Realize();
  dialog->SetAffirmativeId(wxID_OK);
  dialog->SetEscapeId(wxID_CANCEL);
  return row;
}

}  // namespace doc::ui
