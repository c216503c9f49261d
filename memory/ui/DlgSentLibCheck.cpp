/*
 * Puts a library browser model on screen and passes the user's actions back to it. The searching
 * and paging commands take one path, Run: the sentence and word fields are copied into the model,
 * one model method is called, and the page, label, count and mode are redrawn from the result.
 * Saving goes past that path and hands the edited page text straight to the model. The dialog only
 * refers to the model, which must outlive it.
 */
#include "memory/ui/DlgSentLibCheck.h"

#include <string_view>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/StringUtil.h"
#include "memory/ui/PaneFormat.h"
#include "richtext/ui/RichEditCtrl.h"

namespace memory::ui {
namespace {

wxString Wx(std::wstring_view text) { return wxString(text.data(), text.size()); }

rt::CharFormat HighlightFormat(BrowserMark mark) {
  rt::CharFormat change;
  switch (mark) {
    case BrowserMark::Word:
      change = ColourChange(200, 0, 0);
      // Or-ed in, so that the bits ColourChange has already set stay and the colour still applies.
      change.mask |= rt::cf::Bold;
      change.effects |= rt::cf::Bold;
      break;
    case BrowserMark::UnitTarget: change = ColourChange(0, 0, 250); break;
    case BrowserMark::Label: change = ColourChange(0, 0, 0); break;
  }
  // Every mark, labels included, is also made protected text.
  change.mask |= rt::cf::Protected;
  change.effects |= rt::cf::Protected;
  return change;
}

}  // namespace

DlgSentLibCheck::DlgSentLibCheck(wxWindow* parent, LibraryBrowserModel& model)
    : wxDialog(parent, wxID_ANY, L"句库查看", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      model_(model) {
  BuildControls();
  sentence_->GetEditor().SetEventMask(rt::ev::All);
  page_->GetEditor().SetEventMask(rt::ev::All);
  SetPaneText(sentence_->GetEditor(), model_.sentence);
  word_->ChangeValue(Wx(model_.word));
  save_->Disable();
  // The model is opened and shown before the listeners below are attached, so this first fill
  // cannot reach them.
  model_.Open();
  ShowModel();
  // A selection in the sentence becomes the word to look up.
  sentence_->GetEditor().AddSelectionListener([this](rt::Range range) {
    // A selection collapsing to a caret leaves the word box as it was.
    if (range.Empty()) return;
    word_->ChangeValue(Wx(common::TrimmedWhiteSpace(sentence_->GetEditor().GetSelText())));
  });
  page_->GetEditor().AddChangeListener([this](const rt::ChangeEvent& change) {
    // Only edits of user origin on a loaded page enable saving; text the program puts in does not
    // count.
    if (change.origin == rt::Origin::User && model_.pageLoaded) save_->Enable();
  });
  // The hook sees keys before the focused child handles them, so the shortcuts work from any
  // field.
  Bind(wxEVT_CHAR_HOOK, &DlgSentLibCheck::OnCharHook, this);
}

void DlgSentLibCheck::BuildControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  sentence_ = new rt::ui::RichEditCtrl(this, kSentenceId, nullptr, wxDefaultPosition,
                                       ConvertDialogToPixels(wxSize(448, 34)));
  top->Add(sentence_, 0, wxEXPAND | wxALL, 4);

  auto* tools = new wxBoxSizer(wxHORIZONTAL);
  word_ = new wxTextCtrl(this, kWordId, wxEmptyString, wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(137, 13)));
  tools->Add(word_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* find = new wxButton(this, kFindId, L"查找单词");
  tools->Add(find, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
  // wxRB_GROUP starts a new group; the system library button below lacks the style and so joins
  // this one.
  userLibrary_ = new wxRadioButton(this, kUserLibraryId, L"用户句库", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
  userLibrary_->SetValue(true);
  tools->Add(userLibrary_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  count_ = new wxTextCtrl(this, kCountId, wxEmptyString, wxDefaultPosition,
                          ConvertDialogToPixels(wxSize(51, 12)), wxTE_CENTER | wxTE_READONLY);
  tools->Add(count_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  // A system library is not part of this program.
  auto* systemLibrary = new wxRadioButton(this, kSystemLibraryId, L"系统句库");
  systemLibrary->Disable();
  tools->Add(systemLibrary, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
  // Takes up the spare width, which pushes the match button to the right edge.
  tools->AddStretchSpacer();
  auto* match = new wxButton(this, kMatchId, L"匹配句子^");
  tools->Add(match, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(tools, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

  page_ = new rt::ui::RichEditCtrl(this, kPageId, nullptr, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(451, 270)));
  // The page is the only row with a proportion, so it gets all the extra height when the dialog
  // grows.
  top->Add(page_, 1, wxEXPAND | wxALL, 4);

  auto* pager = new wxBoxSizer(wxHORIZONTAL);
  mode_ = new wxTextCtrl(this, kModeId, wxEmptyString, wxDefaultPosition,
                         ConvertDialogToPixels(wxSize(14, 12)), wxTE_CENTER | wxTE_READONLY);
  pager->Add(mode_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 20);
  auto button = [&](int id, const wchar_t* text) {
    auto* b = new wxButton(this, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    pager->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    return b;
  };
  button(kFirstId, L"<<");
  button(kPreviousId, L"<");
  label_ = new wxTextCtrl(this, kLabelId, wxEmptyString, wxDefaultPosition,
                          ConvertDialogToPixels(wxSize(61, 13)), wxTE_CENTER | wxTE_READONLY);
  pager->Add(label_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  button(kNextId, L">");
  button(kLastId, L">>");
  pager->AddSpacer(20);
  save_ = button(kSaveId, L"保存当前句译文修改(Ctrl+S)");
  top->Add(pager, 0, wxEXPAND | wxALL, 4);
  // Also makes the fitted size the minimum, so the user cannot shrink the dialog below its
  // controls.
  SetSizerAndFit(top);

  find->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&LibraryBrowserModel::FindWord); });
  match->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&LibraryBrowserModel::MatchSentence); });
  userLibrary_->Bind(wxEVT_RADIOBUTTON,
                     [this](wxCommandEvent&) { Run(&LibraryBrowserModel::ShowLibraryFirstPage); });
  const std::pair<int, void (LibraryBrowserModel::*)()> pages[] = {
      {kFirstId, &LibraryBrowserModel::FirstPage},
      {kPreviousId, &LibraryBrowserModel::PreviousPage},
      {kNextId, &LibraryBrowserModel::NextPage},
      {kLastId, &LibraryBrowserModel::LastPage}};
  for (const auto& [id, view] : pages) {
    // Button events travel up to the dialog, so binding by id here needs no pointers to the pager
    // buttons. view is captured by copy because pages ends with this method.
    Bind(wxEVT_BUTTON, [this, view](wxCommandEvent&) { Run(view); }, id);
  }
  save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveTarget(); });
}

void DlgSentLibCheck::ReadControls() {
  model_.sentence = sentence_->GetEditor().Text();
  model_.word = word_->GetValue().ToStdWstring();
}

// The fields are read first so that the model method works on what is typed now. Edits in the page
// are not read here; they reach the model only through OnSaveTarget, and ShowModel then fills the
// page anew.
void DlgSentLibCheck::Run(void (LibraryBrowserModel::*view)()) {
  ReadControls();
  (model_.*view)();
  ShowModel();
}

void DlgSentLibCheck::ShowModel() {
  rt::Editor& page = page_->GetEditor();
  // The text goes in before the highlights, whose start and end are positions in it.
  SetPaneText(page, model_.pageText);
  for (const BrowserHighlight& highlight : model_.highlights)
    FormatRange(page, highlight.start, highlight.end, HighlightFormat(highlight.mark));
  page.SetSel(0, 0);
  page_->Sync();
  page_->Refresh();
  // ChangeValue, unlike SetValue, sends no text event.
  label_->ChangeValue(Wx(model_.pageLabel));
  count_->ChangeValue(Wx(model_.countLine));
  mode_->ChangeValue(Wx(model_.mode));
}

void DlgSentLibCheck::OnSaveTarget() {
  const rt::Editor& page = page_->GetEditor();
  // The model gets the start of the selection along with the whole page text, so where the caret
  // stands matters. Run is not used, so the page is not refilled and the caret stays put.
  model_.SaveTarget(page.GetSel().start, page.Text());
}

void DlgSentLibCheck::OnCharHook(wxKeyEvent& event) {
  // The key the save button names.
  if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'S') {
    // Ctrl+S is used up even while saving is disabled, so it never reaches the focused field.
    if (save_->IsEnabled()) OnSaveTarget();
    return;
  }
  // The browser has no cancel button that would take Esc: Esc ends it as cancelled, from
  // whichever of its fields has the focus.
  if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_ESCAPE) {
    // EndModal is valid only during ShowModal; a modeless dialog is closed through its close event
    // instead.
    if (IsModal()) {
      EndModal(wxID_CANCEL);
    } else {
      Close();
    }
    return;
  }
  // Without Skip no other key would get through to the fields.
  event.Skip();
}

}  // namespace memory::ui
