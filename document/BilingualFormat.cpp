// The bilingual format transform's dialog rules, and the document's side of the transform:
// the command's entry point and what its BilingualLayouts asks of the document.
#include "document/BilingualFormat.h"

#include <algorithm>

#include "document/BilingualLayouts.h"
#include "document/FileCommands.h"
#include "document/VelumirDoc.h"
#include "services/IDocumentClient.h"

namespace doc {

// ---------------------------------------------------------------- the dialog's rules

void DlgFileTypeSelectPresenter::OnInitDialog() { form = DlgFileTypeSelectForm{}; }

bool DlgFileTypeSelectPresenter::OnRadioClicked(int id) {
  const auto at = std::find(kLayoutRadioIds.begin(), kLayoutRadioIds.end(), id);
  if (at == kLayoutRadioIds.end()) return false;
  const auto chosen = static_cast<std::size_t>(at - kLayoutRadioIds.begin());
  for (std::size_t i = 0; i < form.radios.size(); ++i) form.radios[i] = i == chosen ? 0 : 1;
  if (IsTmx(static_cast<BilingualLayout>(chosen))) form.replace = 0;
  return true;
}

std::optional<BilingualLayout> DlgFileTypeSelectPresenter::Chosen() const {
  for (std::size_t i = 0; i < form.radios.size(); ++i)
    if (form.radios[i] == 0) return static_cast<BilingualLayout>(i);
  return std::nullopt;
}

// ---------------------------------------------------------------- the command

BilingualLayouts CVelumirDoc::Layouts() { return BilingualLayouts(*this, text_, links_.view, Client()); }

void CVelumirDoc::OnBilingualFormat() { Layouts().Transform(ribbonCommand_); }

void CVelumirDoc::RunFileSave() { FileSave(*this); }
void CVelumirDoc::RunFileSaveAs() { FileSaveAs(*this); }

}  // namespace doc
