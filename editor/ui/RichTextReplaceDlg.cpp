/*
 * Puts one set of controls in front of either of two searches: own_ over the bilingual view or
 * table_ over a grid, depending on the constructor used. A button copies the controls into that
 * search, runs its handler and copies the fields back, so the search object holds the working
 * state between clicks. Build creates the controls and so comes before any step that reads or
 * fills them. The functions at the end keep g_open on the dialog now open and close it before they
 * make another.
 */
#include "editor/ui/RichTextReplaceDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/VelumirView.h"

namespace editor::ui {

namespace {

// Not an owner: wx deletes the dialog, through Destroy or with its parent, and the destructor
// clears this pointer if it still names that dialog.
CRichTextReplaceDlg* g_open = nullptr;

// The view class need not be a window itself, so the cast looks for a window in the actual object;
// otherwise the application's top window serves, or null without an application.
wxWindow* ParentFor(CVelumirView& view) {
  if (auto* window = dynamic_cast<wxWindow*>(&view)) return wxGetTopLevelParent(window);
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

}  // namespace

// grid_ is set before Build runs, because Build tests it to enable the scope radios and to choose
// which radio handlers to bind.
CRichTextReplaceDlg::CRichTextReplaceDlg(wxWindow* parent,
                                         std::unique_ptr<editor::GridFindTarget> grid)
    : wxDialog(parent, wxID_ANY, L"查找/替换/标记", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      grid_(std::move(grid)) {
  Build();
  OpenOverTable();
}

CRichTextReplaceDlg::CRichTextReplaceDlg(wxWindow* parent, CVelumirView& view)
    : wxDialog(parent, wxID_ANY, L"查找/替换/标记", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      own_(std::make_unique<RichTextReplace>(view)) {
  Build();
  own_->Open();
  ShowFields();
  // ShowFields leaves the direction radios alone, so the starting one is set here. SetValue sends
  // no radio event, so OnAllDirection does not run.
  all_->SetValue(true);
}

CRichTextReplaceDlg::~CRichTextReplaceDlg() {
  // Destroy is deferred, so a closed dialog can die when g_open already names its successor; the
  // comparison keeps that one registered.
  if (g_open == this) g_open = nullptr;
  // Needed for CloseFindReplaceDialog, which destroys the dialog without a close event. After a
  // normal close this is a second call on the same table_.
  if (table_) table_->Close();
}

void CRichTextReplaceDlg::Build() {
  auto* fields = new wxFlexGridSizer(2, 4, 6);
  fields->AddGrowableCol(1);
  fields->Add(new wxStaticText(this, wxID_ANY, L"查找内容："), 0, wxALIGN_CENTER_VERTICAL);
  find_ = new wxTextCtrl(this, kFindField, {}, wxDefaultPosition, wxSize(260, -1));
  find_->SetMaxLength(kFindFieldLimit);
  fields->Add(find_, 1, wxEXPAND);
  fields->Add(new wxStaticText(this, wxID_ANY, L"替换为："), 0, wxALIGN_CENTER_VERTICAL);
  replace_ = new wxTextCtrl(this, kReplaceField);
  replace_->SetMaxLength(kFindFieldLimit);
  fields->Add(replace_, 1, wxEXPAND);

  auto* direction = new wxStaticBoxSizer(wxHORIZONTAL, this, L"方向");
  wxWindow* box = direction->GetStaticBox();
  // wxRB_GROUP starts a group and the radios after it join, so exactly this first one carries the
  // flag.
  up_ = new wxRadioButton(box, kUp, L"向上", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  down_ = new wxRadioButton(box, kDown, L"向下");
  all_ = new wxRadioButton(box, kAll, L"全部");
  for (wxRadioButton* radio : {up_, down_, all_}) direction->Add(radio, 0, wxALL, 3);

  // The scope belongs to the table; over the bilingual view it searches the whole text.
  auto* scope = new wxStaticBoxSizer(wxHORIZONTAL, this, L"对象");
  box = scope->GetStaticBox();
  // The order is relied on twice: the first entry starts the radio group, and the positions 0, 1,
  // 2 in scopes_ are the ones OpenOverTable picks for columns 1, 2, 3.
  const std::pair<int, const wchar_t*> scopes[] = {
      {kScopeSource, L"原文"}, {kScopeMode, L"模式"}, {kScopeTarget, L"译文"}};
  int n = 0;
  for (const auto& [id, label] : scopes) {
    auto* radio = new wxRadioButton(box, id, label, wxDefaultPosition, wxDefaultSize,
                                    id == kScopeSource ? wxRB_GROUP : 0);
    radio->Enable(grid_ != nullptr);
    scope->Add(radio, 0, wxALL, 3);
    scopes_[n++] = radio;
  }

  auto* options = new wxBoxSizer(wxHORIZONTAL);
  wholeWord_ = new wxCheckBox(this, kWholeWord, L"全字匹配(&W)");
  matchCase_ = new wxCheckBox(this, kMatchCase, L"区分大小写");
  options->Add(wholeWord_, 0, wxRIGHT, 12);
  options->Add(matchCase_);
  status_ = new wxTextCtrl(this, kStatus, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(fields, 0, wxEXPAND | wxBOTTOM, 6);
  auto* groups = new wxBoxSizer(wxHORIZONTAL);
  groups->Add(direction, 0, wxRIGHT, 6);
  groups->Add(scope);
  left->Add(groups, 0, wxBOTTOM, 6);
  left->Add(options, 0, wxBOTTOM, 6);
  left->Add(status_, 0, wxEXPAND);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  const std::pair<int, const wchar_t*> commands[] = {
      {kFindNext, L"查找下一个(&F)"}, {kReplace, L"替换(&R)"}, {kReplaceAll, L"全部替换(&A)"},
      {kMark, L"标记(&M)"},           {kMarkAll, L"全部标记"},  {wxID_CANCEL, L"取消"}};
  for (const auto& [id, label] : commands) buttons->Add(new wxButton(this, id, label), 0,
                                                        wxEXPAND | wxBOTTOM, 4);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(left, 1, wxALL | wxEXPAND, 8);
  top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);
  // Escape acts as a click on the cancel button and so takes the same path through Close.
  SetEscapeId(wxID_CANCEL);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); }, kFindNext);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplace(); }, kReplace);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceAll(); }, kReplaceAll);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMark(); }, kMark);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMarkAll(); }, kMarkAll);
  // The default handling of cancel would only hide a modeless dialog; Close leads to the handler
  // below, which also destroys it.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
  // g_open is cleared here and not left to the destructor, which runs later: OpenFindReplaceDialog
  // returns null as soon as the dialog is closed.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    if (g_open == this) g_open = nullptr;
    if (table_) table_->Close();
    Hide();
    Destroy();
  });
  // Tests grid_, as table_ does not exist until OpenOverTable. The handlers look table_ up when
  // clicked, by which time it is set.
  if (grid_) {
    const std::pair<int, int> columns[] = {{kScopeSource, 1}, {kScopeMode, 2}, {kScopeTarget, 3}};
    for (const auto& [id, column] : columns)
      Bind(wxEVT_RADIOBUTTON, [this, c = column](wxCommandEvent&) { table_->OnScope(c); }, id);
    const std::pair<int, editor::GridFindDirection> directions[] = {
        {kUp, editor::GridFindDirection::Up},
        {kDown, editor::GridFindDirection::Down},
        {kAll, editor::GridFindDirection::All}};
    for (const auto& [id, way] : directions)
      Bind(wxEVT_RADIOBUTTON, [this, w = way](wxCommandEvent&) { table_->OnDirection(w); }, id);
    return;
  }
  // Over the view only the change to "全部" is reported at once; up and down are picked up by
  // ReadControls at the next button.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { own_->OnAllDirection(); }, kAll);
}

// The grid's opener left the column to search in its find settings (the target when none).
void CRichTextReplaceDlg::OpenOverTable() {
  // The column is settled before Open: a highlight column of 1 to 3 is kept and anything else
  // becomes 3. Column 2 thus checks scopes_[1], while column 0 or 4 gives column 3 and scopes_[2].
  table_ = std::make_unique<editor::GridFind>(*grid_, kMarkColor);
  const int column = grid_->Highlight().column;
  table_->scopeColumn = column >= 1 && column <= 3 ? column : 3;
  table_->Open(NewestInHistory(FindHistory()), NewestInHistory(ReplaceHistory()));
  ShowTableFields();
  // Set by hand because ShowTableFields does not touch the direction; no event follows, and table_
  // receives the value when ReadTableControls next runs.
  down_->SetValue(true);
  const int pick = table_->scopeColumn == 1 ? 0 : table_->scopeColumn == 2 ? 1 : 2;
  scopes_[pick]->SetValue(true);
}

// Falls back to All when neither up nor down is checked.
FindDirection CRichTextReplaceDlg::ChosenDirection() const {
  if (up_->GetValue()) return FindDirection::Up;
  return down_->GetValue() ? FindDirection::Down : FindDirection::All;
}

// Needs table_, so it serves the grid only. The two options are also stored through
// SetLastFindOptions at each button press, not just when the dialog closes.
void CRichTextReplaceDlg::ReadTableControls() {
  table_->findText = find_->GetValue().ToStdWstring();
  table_->replaceText = replace_->GetValue().ToStdWstring();
  table_->direction = ChosenDirection();
  table_->wholeWord = wholeWord_->GetValue();
  table_->matchCase = matchCase_->GetValue();
  SetLastFindOptions({table_->wholeWord, table_->matchCase});
}

// ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
// typing.
void CRichTextReplaceDlg::ShowTableFields() {
  find_->ChangeValue(table_->findText);
  replace_->ChangeValue(table_->replaceText);
  wholeWord_->SetValue(table_->wholeWord);
  matchCase_->SetValue(table_->matchCase);
  status_->ChangeValue(table_->statusText);
}

// The counterpart for the view: own_ is null over a grid, so the button handlers test table_
// before they come here.
void CRichTextReplaceDlg::ReadControls() {
  own_->findText = find_->GetValue().ToStdWstring();
  own_->replaceText = replace_->GetValue().ToStdWstring();
  own_->direction = ChosenDirection();
  own_->wholeWord = wholeWord_->GetValue();
  own_->matchCase = matchCase_->GetValue();
  SetLastFindOptions({own_->wholeWord, own_->matchCase});
}

void CRichTextReplaceDlg::ShowFields() {
  find_->ChangeValue(own_->findText);
  replace_->ChangeValue(own_->replaceText);
  wholeWord_->SetValue(own_->wholeWord);
  matchCase_->SetValue(own_->matchCase);
  status_->ChangeValue(own_->statusText);
}

// Reading first makes the handler work on what is typed now; showing last brings back the texts,
// options and status it changed.
template <typename F>
void CRichTextReplaceDlg::Run(F handler) {
  ReadControls();
  // Every button empties the last count first, before any message of its own shows.
  status_->ChangeValue({});
  handler();
  ShowFields();
}

// The search text is remembered for each button, the replacement only when replacing is true, so a
// find or mark leaves the replacement history as it was. Both are stored before the handler runs.
template <typename F>
void CRichTextReplaceDlg::RunOverTable(F handler, bool replacing) {
  ReadTableControls();
  status_->ChangeValue({});
  RememberFind(table_->findText);
  if (replacing) RememberReplacement(table_->replaceText);
  handler(*table_);
  ShowTableFields();
}

// As in the other four handlers, a set table_ means the dialog is over a grid and the view's
// search is not touched.
void CRichTextReplaceDlg::OnFindNext() {
  if (table_) return RunOverTable([](editor::GridFind& t) { t.OnFindNext(); }, false);
  Run([this] { own_->OnFindNext(); });
}
void CRichTextReplaceDlg::OnReplace() {
  if (table_) return RunOverTable([](editor::GridFind& t) { t.OnReplace(); }, true);
  Run([this] { own_->OnReplace(); });
}
void CRichTextReplaceDlg::OnReplaceAll() {
  if (table_) return RunOverTable([](editor::GridFind& t) { t.OnReplaceAll(); }, true);
  Run([this] { own_->OnReplaceAll(); });
}
void CRichTextReplaceDlg::OnMark() {
  if (table_) return RunOverTable([](editor::GridFind& t) { t.OnMark(); }, false);
  Run([this] { own_->OnMark(); });
}
void CRichTextReplaceDlg::OnMarkAll() {
  if (table_) return RunOverTable([](editor::GridFind& t) { t.OnMarkAll(); }, false);
  Run([this] { own_->OnMarkAll(); });
}

CRichTextReplaceDlg* OpenFindReplaceDialog() { return g_open; }

// g_open is cleared first so that no caller gets the dying dialog; Hide takes it off the screen at
// once, while Destroy may delete it later.
void CloseFindReplaceDialog() {
  if (!g_open) return;
  CRichTextReplaceDlg* open = g_open;
  g_open = nullptr;
  open->Hide();
  open->Destroy();
}

// A null parent is accepted and gives a dialog without an owner window. The dialog takes over the
// grid target.
CRichTextReplaceDlg* ShowFindReplaceDialog(wxWindow* parent,
                                           std::unique_ptr<editor::GridFindTarget> grid) {
  CloseFindReplaceDialog();
  g_open = new CRichTextReplaceDlg(parent ? wxGetTopLevelParent(parent) : nullptr,
                                   std::move(grid));
  g_open->Show();
  return g_open;
}

CRichTextReplaceDlg* ShowFindReplaceDialog(CVelumirView& view) {
  CloseFindReplaceDialog();
  g_open = new CRichTextReplaceDlg(ParentFor(view), view);
  if (auto* window = dynamic_cast<wxWindow*>(&view)) {
    CRichTextReplaceDlg* dialog = g_open;
    // Destroy events of child windows travel up to the view's window too, so the event's object is
    // checked. The captured dialog is only compared, not used, as it may be gone by then.
    window->Bind(wxEVT_DESTROY, [window, dialog](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == window && g_open == dialog) CloseFindReplaceDialog();
      event.Skip();
    });
  }
  g_open->Show();
  return g_open;
}

}  // namespace editor::ui
