// The grid's sentence commands (split, commit, confirm, next sentence, join) that the editors
// and the document call. They write through the table view and come with those commands; until
// then they leave the grid and the document as they are.
#include "table/ui/GridCtrl.h"

namespace table::ui {

void CGridCtrl::SplitSentenceAtCaret(const std::wstring&, const std::wstring&) {}
void CGridCtrl::CommitRowToDocument(const std::wstring&, const std::wstring&, const std::wstring&) {}
void CGridCtrl::CommitRowAndTranslate(const std::wstring&, const std::wstring&,
                                      const std::wstring&) {}
void CGridCtrl::ConfirmCurrentSentence(const std::wstring&, const std::wstring&,
                                       const std::wstring&) {}
void CGridCtrl::GoToNextSentence() {}
void CGridCtrl::OnMergeNextSentence() {}

}  // namespace table::ui
