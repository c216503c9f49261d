/*
 * Lays out the knowledge base's texts and figures once, in the constructor, and keeps no reference
 * to the form, so the form need not outlive that call.
 */
#include "document/ui/DlgLibInfoShow.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "document/ui/FormControls.h"

namespace doc::ui {

DlgLibInfoShow::DlgLibInfoShow(wxWindow* parent, const LibInfoForm& form)
    : wxDialog(parent, wxID_ANY, L"知识库信息") {
  wxFlexGridSizer* top = FieldGrid();
  ShowText(AddShownRow(this, top, kCommentId, L"说明:"), form.comment);
  ShowText(AddShownRow(this, top, kNameId, L"名称:"), form.name);
  // The recorded figures with the live ones beside them.
  auto* figures = new wxFlexGridSizer(4, wxSize(8, 6));
  figures->AddGrowableCol(1, 1);
  figures->AddGrowableCol(3, 1);
  // Four grid columns take two label and value pairs a row: pairs beside livePairs, then
  // vocabulary beside userEntries. The order of this table is thus the layout, and the growing
  // columns 1 and 3 are the values.
  const struct {
    int id;
    const wchar_t* label;
    const std::wstring& value;
  } rows[] = {{kPairsId, L"句对量：", form.pairs},
              {kLivePairsId, L"增量：", form.livePairs},
              {kVocabularyId, L"词汇量：", form.vocabulary},
              {kUserEntriesId, L"增量：", form.userEntries}};
  for (const auto& row : rows) ShowText(AddShownRow(this, figures, row.id, row.label, 12), row.value);
  wxFlexGridSizer* bottom = FieldGrid();
  ShowText(AddShownRow(this, bottom, kPathId, L"路径："), form.path);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  sizer->Add(figures, 0, wxEXPAND | wxALL, 10);
  sizer->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  auto* ok = new wxButton(this, wxID_OK, L"确定");
  ok->SetDefault();
  // Without a cancel button, Esc ends the dialog as the OK button does.
  SetEscapeId(wxID_OK);
  sizer->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(sizer);
}

}  // namespace doc::ui
